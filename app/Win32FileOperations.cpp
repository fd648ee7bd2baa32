/*
 * Carries out file work through the ANSI Win32 calls and turns each failure into one message in
 * m_strError, which Fail builds from the call's last error. RemoveFile treats a file that is
 * already gone as removed. CopyFileOver overwrites the target. CopyFolder recurses and stops at
 * the first failure. WriteWholeFile writes to a side file that then replaces the target.
 */
#include "Win32FileOperations.h"

#include <windows.h>

#include <algorithm>

namespace {

std::string SystemMessage(DWORD error)
{
    char* text = nullptr;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text and store its address
    // through the buffer argument, hence the cast of &text. The text must then be freed with
    // LocalFree.
    DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    // With no system text, an unknown code such as 1234 gives "error 1234".
    std::string message = length ? std::string(text, length) : "error " + std::to_string(error);
    if (text)
        LocalFree(text);
    // Trailing line breaks and spaces are trimmed so the text ends cleanly in Fail's one-line
    // message.
    while (!message.empty() && (message.back() == '\r' || message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}

// Closes the handle when the scope ends.
class HandleGuard
{
public:
    explicit HandleGuard(HANDLE handle) : m_handle(handle) {}
    ~HandleGuard()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    HandleGuard(const HandleGuard&) = delete;
    HandleGuard& operator=(const HandleGuard&) = delete;

private:
    HANDLE m_handle;
};

}  // namespace

bool Win32FileOperations::Fail(const char* what, const std::string& path)
{
    // GetLastError is read here, so every caller calls Fail right after the failing call, before
    // any other system call.
    m_strError = std::string(what) + " " + path + ": " + SystemMessage(GetLastError());
    return false;
}

bool Win32FileOperations::FileExists(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32FileOperations::RemoveFile(const std::string& path)
{
    if (DeleteFileA(path.c_str()))
        return true;
    DWORD error = GetLastError();
    // A missing file or folder counts as removed, so removing the same file twice succeeds.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return true;
    return Fail("can not delete", path);
}

bool Win32FileOperations::CopyFileOver(const std::string& from, const std::string& to)
{
    // FALSE for the fail-if-exists flag makes the copy replace an existing target.
    if (CopyFileA(from.c_str(), to.c_str(), FALSE))
        return true;
    return Fail("can not copy to", to + " from " + from);
}

bool Win32FileOperations::CopyFolder(const std::string& from, const std::string& to)
{
    // An existing target folder is reused, so a copy onto a folder merges into it and overwrites
    // files with the same names.
    if (!CreateDirectoryA(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return Fail("can not create the folder", to);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(ChildPath(from, "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return Fail("can not read the folder", from);
    bool copied = true;
    do
    {
        std::string name = found.cFileName;
        // The search also lists "." and "..", which would make the copy recurse forever. continue
        // jumps to the loop condition, so the next entry is still fetched.
        if (name == "." || name == "..")
            continue;
        // Each result replaces copied, and the loop condition stops at the first false, leaving
        // the remaining entries uncopied.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            copied = CopyFolder(ChildPath(from, name), ChildPath(to, name));
        else
            copied = CopyFileOver(ChildPath(from, name), ChildPath(to, name));
    } while (copied && FindNextFileA(search, &found));
    // The search handle is closed whether the copy succeeded or failed.
    FindClose(search);
    return copied;
}

bool Win32FileOperations::WriteWholeFile(const std::string& path, std::string_view text)
{
    // Because the text goes to path + ".new" first, a failed write leaves the old file as it was.
    const std::string temporary = path + ".new";
    {
        HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return Fail("can not create", path);
        // The guard closes the file at the end of this block, so the handle, opened with share
        // mode 0, is closed before MoveFileExA renames the file.
        HandleGuard guard(file);
        std::size_t done = 0;
        while (done < text.size())
        {
            // Each chunk is at most 1u << 30 bytes, which keeps the count within a DWORD. For
            // example, a 3 GiB text takes three writes.
            DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1u << 30));
            DWORD written = 0;
            // A write of zero bytes counts as a failure so the loop cannot spin forever.
            if (!::WriteFile(file, text.data() + done, chunk, &written, nullptr) || written == 0)
            {
                Fail("can not write", path);
                DeleteFileA(temporary.c_str());
                return false;
            }
            done += written;
        }
    }
    // MOVEFILE_REPLACE_EXISTING lets the renamed file take the target's place in one step.
    if (MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    Fail("can not replace", path);
    DeleteFileA(temporary.c_str());
    return false;
}
