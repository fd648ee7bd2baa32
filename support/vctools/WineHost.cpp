/*
 * Runs host commands from a Windows program under Wine. Windows paths get their host form from
 * Wine's wine_get_unix_file_name, which is looked up at run time in kernel32. RunHostCommand
 * writes the command into a shell script in a new temporary job folder and starts the host's
 * /bin/sh on it. Since there is no process handle to wait on, it then polls for a status file that
 * the script moves into place only after writing the exit code. RunToolCommand prints the captured
 * output and reports failures of its own as exit code 2.
 */
#include "WineHost.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// Wine's exports for path conversion; absent on Windows itself.
using UnixNameFunction = char*(CDECL*)(const WCHAR*);
using DosNameFunction = WCHAR*(CDECL*)(const char*);

// Null when kernel32 has no such export, as on Windows itself, which is how callers tell whether
// they run under Wine.
template <typename Function>
Function WineExport(const char* name)
{
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name)));
}

std::wstring Widen(const std::string& text, UINT codePage)
{
    // With a length of -1 the size includes the terminating null, which the final resize removes;
    // a conversion error gives an empty string.
    int length = MultiByteToWideChar(codePage, 0, text.c_str(), -1, nullptr, 0);
    if (length <= 0)
        return L"";
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(codePage, 0, text.c_str(), -1, wide.data(), length);
    wide.resize(length - 1);
    return wide;
}

std::string FullPath(const std::string& path)
{
    // The first call gives the size needed including the null; the second returns the length
    // written without it, which resize keeps.
    DWORD length = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return "";
    std::string full(length, '\0');
    length = GetFullPathNameA(path.c_str(), length, full.data(), nullptr);
    full.resize(length);
    return full;
}

// A text as one word of the shell.
std::string ShellQuoted(const std::string& text)
{
    // Inside single quotes the shell takes every character literally, so a quote is closed,
    // escaped and reopened: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A build's messages never come near this; more is dropped.
constexpr std::size_t kMaxLogSize = 4u << 20;

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads at most kMaxLogSize bytes into a preallocated buffer, then shrinks it to the bytes
    // read; a missing file gives an empty string.
    std::string text(kMaxLogSize, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// A new empty folder in the temporary folder; "" if none could be made.
std::string MakeJobFolder()
{
    char temp[MAX_PATH + 1] = {};
    // When the buffer is too small, GetTempPathA returns the size it needs, so a length above
    // MAX_PATH means the path did not fit.
    DWORD length = GetTempPathA(sizeof(temp), temp);
    if (length == 0 || length > MAX_PATH)
        return "";
    for (unsigned attempt = 0; attempt < 100; ++attempt)
    {
        // The process id, tick count and attempt number make the name. If the folder already
        // exists, CreateDirectoryA fails and the next attempt number is tried.
        std::string folder = std::string(temp) + "vctool-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(GetTickCount()) + "-" + std::to_string(attempt);
        if (CreateDirectoryA(folder.c_str(), nullptr))
            return folder;
    }
    return "";
}

void RemoveJobFolder(const std::string& folder)
{
    // Deletes each file a job can leave behind, so that RemoveDirectoryA can then remove the empty
    // folder.
    for (const char* name : {"\\job.sh", "\\log", "\\status", "\\status.tmp"})
        DeleteFileA((folder + name).c_str());
    RemoveDirectoryA(folder.c_str());
}

}  // namespace

std::string WineToolPaths::HostPath(const std::string& windowsPath)
{
    // The host name Wine returns is copied and then released with HeapFree; a path that cannot be
    // made full gives an empty result.
    auto toUnix = WineExport<UnixNameFunction>("wine_get_unix_file_name");
    std::string full = FullPath(windowsPath);
    if (!toUnix || full.empty())
        return "";
    char* unixName = toUnix(Widen(full, CP_ACP).c_str());
    if (!unixName)
        return "";
    std::string result = unixName;
    HeapFree(GetProcessHeap(), 0, unixName);
    return result;
}

bool WineToolPaths::FileExists(const std::string& windowsPath)
{
    DWORD attributes = GetFileAttributesA(windowsPath.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

HostRun RunHostCommand(const std::vector<std::string>& argv, unsigned long timeoutMs)
{
    HostRun run;
    // Without Wine's export there is no host to run the command on.
    auto toDos = WineExport<DosNameFunction>("wine_get_dos_file_name");
    WineToolPaths paths;
    if (!toDos)
    {
        run.error = "the compiler host is reached only under Wine";
        return run;
    }
    std::string folder = MakeJobFolder();
    if (folder.empty())
    {
        run.error = "can not make a folder in the temporary folder";
        return run;
    }
    std::string hostFolder = paths.HostPath(folder);
    std::string hostCurrent = paths.HostPath(".");
    std::string command;
    for (const std::string& word : argv)
        command += ShellQuoted(word) + " ";
    const std::string log = ShellQuoted(hostFolder + "/log");
    const std::string status = ShellQuoted(hostFolder + "/status");
    // The script runs the command in the host form of the current folder, with output and errors
    // going to log and input from /dev/null. It then writes the exit code to status.tmp and
    // renames that file to status, so status appears only when it is complete.
    std::ofstream(folder + "\\job.sh", std::ios::binary)
        << "( cd " << ShellQuoted(hostCurrent) << " && exec " << command << ") > " << log << " 2>&1 < /dev/null\n"
        << "echo $? > " << ShellQuoted(hostFolder + "/status.tmp") << "\n"
        << "mv " << ShellQuoted(hostFolder + "/status.tmp") << " " << status << "\n";

    WCHAR* shell = toDos("/bin/sh");
    if (!shell)
    {
        run.error = "no /bin/sh on the host";
        RemoveJobFolder(folder);
        return run;
    }
    std::wstring line = L"\"" + std::wstring(shell) + L"\" \"" + Widen(hostFolder + "/job.sh", CP_UTF8) + L"\"";
    HeapFree(GetProcessHeap(), 0, shell);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &process))
    {
        run.error = "can not start /bin/sh (error " + std::to_string(GetLastError()) + ")";
        RemoveJobFolder(folder);
        return run;
    }
    // Wine gives no handles for a host process; close any it gives.
    if (process.hThread)
        CloseHandle(process.hThread);
    if (process.hProcess)
        CloseHandle(process.hProcess);

    const std::string statusFile = folder + "\\status";
    const DWORD start = GetTickCount();
    // Polls every 20 ms; the unsigned tick difference stays correct when GetTickCount wraps
    // around.
    while (GetFileAttributesA(statusFile.c_str()) == INVALID_FILE_ATTRIBUTES)
    {
        if (GetTickCount() - start > timeoutMs)
        {
            run.error = "the compiler host did not answer in " + std::to_string(timeoutMs / 1000) + " s";
            run.output = ReadWhole(folder + "\\log");
            return run;  // the folder stays for the command still running
        }
        Sleep(20);
    }
    run.exitCode = std::atoi(ReadWhole(statusFile).c_str());
    run.output = ReadWhole(folder + "\\log");
    RemoveJobFolder(folder);
    return run;
}

// Returns 2 when the command could not be built or run, and otherwise the host command's own exit
// code. Output is written even after a time-out, so partial messages are not lost.
int RunToolCommand(const char* tool, const HostCommand& command)
{
    if (!command.error.empty())
    {
        std::fprintf(stderr, "%s: %s\n", tool, command.error.c_str());
        return 2;
    }
    // Ten minutes: far beyond any build of generated code.
    HostRun run = RunHostCommand(command.argv, 600000);
    std::fwrite(run.output.data(), 1, run.output.size(), stdout);
    std::fflush(stdout);
    if (!run.error.empty())
    {
        std::fprintf(stderr, "%s: %s\n", tool, run.error.c_str());
        return 2;
    }
    return run.exitCode;
}
