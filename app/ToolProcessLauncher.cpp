/*
 * Runs build tools as separate processes. A hidden run sends standard output and error into an
 * inheritable temporary file and registers its callback under a fresh id. A detached thread waits
 * for the process, reads the file and posts the outcome to a message-only window. That window's
 * procedure runs on the thread that constructed the launcher, which removes the id and calls the
 * callback there. A shown run gets a new console and is not tracked.
 */
#include "ToolProcessLauncher.h"

#include <memory>
#include <thread>
#include <vector>

namespace {

const char kWindowClass[] = "LantroveToolLauncher";
const UINT kToolEndedMessage = WM_APP + 1;
// Output past this is dropped: a build's messages never come near it.
constexpr DWORD kMaxOutputSize = 4u << 20;

// Carries the outcome from the worker thread to the window; posted as a raw pointer, and owned by
// whoever receives it.
struct ToolEnded
{
    unsigned id = 0;
    ToolOutcome outcome;
};

// A file of the temporary folder that the child writes its output to; the
// child's inherited handle shares the file position with ours.
HANDLE CreateOutputFile(std::string& path)
{
    char folder[MAX_PATH + 1] = {};
    char name[MAX_PATH + 1] = {};
    DWORD length = GetTempPathA(sizeof(folder), folder);
    // GetTempPathA returns the needed size when the buffer is too small, so a length above
    // MAX_PATH means failure.
    if (length == 0 || length > MAX_PATH || !GetTempFileNameA(folder, "ltt", 0, name))
        return INVALID_HANDLE_VALUE;
    path = name;
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    // GetTempFileNameA has already created the file; CREATE_ALWAYS opens it again, emptied, with a
    // handle the child can inherit.
    return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
}

std::string ReadOutput(HANDLE file)
{
    LARGE_INTEGER size = {};
    // The child's writes leave the shared position at the end, so the reader seeks back to 0
    // first.
    if (!GetFileSizeEx(file, &size) || SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return "";
    // Larger output is cut to the first 4 MiB.
    DWORD wanted = size.QuadPart > kMaxOutputSize ? kMaxOutputSize : static_cast<DWORD>(size.QuadPart);
    std::string text(wanted, '\0');
    DWORD read = 0;
    if (wanted && !ReadFile(file, text.data(), wanted, &read, nullptr))
        read = 0;
    // Trimmed to the bytes actually read; a failed read gives an empty string.
    text.resize(read);
    return text;
}

// Waits on the worker thread; the result reaches the launcher's window, or
// is dropped when the window is gone.
void WaitForTool(HWND hWnd, unsigned id, HANDLE process, HANDLE output, std::string outputPath)
{
    // Takes ownership of the process and output handles and of the file at `outputPath`.
    auto ended = std::make_unique<ToolEnded>();
    ended->id = id;
    ended->outcome.started = true;
    WaitForSingleObject(process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    ended->outcome.exitCode = code;
    ended->outcome.output = ReadOutput(output);
    CloseHandle(process);
    CloseHandle(output);
    DeleteFileA(outputPath.c_str());
    // When the post fails, `ended` still owns the outcome and frees it; after a successful post,
    // the window procedure owns it.
    if (PostMessageA(hWnd, kToolEndedMessage, 0, reinterpret_cast<LPARAM>(ended.get())))
        ended.release();
}

bool RegisterLauncherClass()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kWindowClass;
    // An existing class counts as success, so a second launcher can register again.
    return RegisterClassA(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

ToolProcessLauncher::ToolProcessLauncher()
{
    if (!RegisterLauncherClass())
        return;
    m_hWnd = CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr),
                             nullptr);
    if (!m_hWnd)
        return;
    // The pointer is stored before the procedure is replaced, so WindowProc finds its launcher
    // from its first message.
    SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ToolProcessLauncher::WindowProc));
}

ToolProcessLauncher::~ToolProcessLauncher()
{
    if (m_hWnd)
        DestroyWindow(m_hWnd);
    // Results already posted die with the queue's window: drop them.
    // A quit, which the system hands out whatever the filter, is posted
    // again for the loop that ends the program.
    MSG message;
    while (PeekMessageA(&message, nullptr, kToolEndedMessage, kToolEndedMessage, PM_REMOVE))
    {
        if (message.message == WM_QUIT)
        {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (message.hwnd == m_hWnd)
            delete reinterpret_cast<ToolEnded*>(message.lParam);
    }
}

LRESULT CALLBACK ToolProcessLauncher::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kToolEndedMessage)
        return DefWindowProcA(hWnd, message, wParam, lParam);
    // Takes ownership of the posted outcome, so it is freed after the callback or when no launcher
    // is attached.
    std::unique_ptr<ToolEnded> ended(reinterpret_cast<ToolEnded*>(lParam));
    auto* launcher = reinterpret_cast<ToolProcessLauncher*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (launcher)
        launcher->OnToolEnded(ended->id, ended->outcome);
    return 0;
}

void ToolProcessLauncher::OnToolEnded(unsigned id, const ToolOutcome& outcome)
{
    auto run = m_running.find(id);
    if (run == m_running.end())
        return;
    // Removed before the call, so the callback may start another run without the map entry going
    // away under it.
    Done done = std::move(run->second);
    m_running.erase(run);
    // An id not in the map, such as one already handled, is ignored above.
    done(outcome);
}

bool ToolProcessLauncher::StartHidden(const std::string& commandLine, const std::string& folder, Done done)
{
    // Without the window no result could be delivered, so nothing starts.
    if (!m_hWnd)
        return false;
    std::string outputPath;
    HANDLE output = CreateOutputFile(outputPath);
    if (output == INVALID_HANDLE_VALUE)
        return false;
    // No input: a tool that asks a question gets end of file instead of waiting.
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE input = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                               nullptr);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = output;
    // CreateProcessA may write into its command line, so a writable copy is passed.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    PROCESS_INFORMATION process = {};
    // Handles are inherited so the child gets NUL and the output file; an empty folder makes the
    // child use the current directory.
    BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                  folder.empty() ? nullptr : folder.c_str(), &startup, &process);
    if (input != INVALID_HANDLE_VALUE)
        CloseHandle(input);
    if (!started)
    {
        CloseHandle(output);
        DeleteFileA(outputPath.c_str());
        return false;
    }
    CloseHandle(process.hThread);
    unsigned id = m_nNextId++;
    // Registered before the wait starts, so the result always finds its callback.
    m_running.emplace(id, std::move(done));
    // The thread takes the process handle, the output handle and the file; nothing here closes
    // them.
    std::thread(WaitForTool, m_hWnd, id, process.hProcess, output, outputPath).detach();
    return true;
}

bool ToolProcessLauncher::StartShown(const std::string& commandLine, const std::string& folder)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    PROCESS_INFORMATION process = {};
    // No handles are inherited and nothing waits; both handles are closed at once.
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}
