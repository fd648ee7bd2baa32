// Times start-up to the main window: the program against a bare Win32 window
// (BareWindow.c), each started in turn as a process of its own: the time from
// CreateProcess until a visible top-level window of the process exists, and
// until the process first waits for input. Prints the medians of the runs and
// their ratios. Run by hand under Wine with a display (not a test):
//   startup_timing.exe [runs] [program] [bare window program]
// The programs default to Lantrove.exe and bare_window.exe beside it.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point start, Clock::time_point stop)
{
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Search
{
    DWORD processId = 0;
    HWND found = nullptr;
};

// A shown top-level window of the process; null when it has none yet.
HWND ShownWindowOf(DWORD processId)
{
    Search search;
    search.processId = processId;
    ::EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(hWnd, &owner);
            if (owner != s->processId || !::IsWindowVisible(hWnd) || ::GetWindow(hWnd, GW_OWNER))
                return TRUE;
            s->found = hWnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct Start
{
    double shown_ms = 0;  // until the main window is visible
    double idle_ms = 0;   // until the process first waits for input
};

// Starts the program, waits for its window and its first wait for input,
// then closes it. False when it showed no window within 60 s.
bool TimeStart(const std::string& path, Start* start)
{
    std::string line = "\"" + path + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    const Clock::time_point begin = Clock::now();
    if (!::CreateProcessA(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process))
        return false;
    HWND hWnd = nullptr;
    while (!(hWnd = ShownWindowOf(process.dwProcessId)) && Milliseconds(begin, Clock::now()) < 60000)
        ::Sleep(1);
    start->shown_ms = Milliseconds(begin, Clock::now());
    ::WaitForInputIdle(process.hProcess, 60000);
    start->idle_ms = Milliseconds(begin, Clock::now());
    if (hWnd)
        ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0)
        ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return hWnd != nullptr;
}

std::string Beside(const char* name)
{
    char path[MAX_PATH];
    DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of("\\/") + 1) + name;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 7;
    const std::string program = argc > 2 ? argv[2] : Beside("Lantrove.exe");
    const std::string bare = argc > 3 ? argv[3] : Beside("bare_window.exe");
    std::vector<double> shown, idle, bareShown, bareIdle;
    for (int run = 0; run < runs; ++run)
    {
        Start s, b;
        if (!TimeStart(program, &s) || !TimeStart(bare, &b))
        {
            std::printf("a program showed no window: %s, %s\n", program.c_str(), bare.c_str());
            return 1;
        }
        shown.push_back(s.shown_ms);
        idle.push_back(s.idle_ms);
        bareShown.push_back(b.shown_ms);
        bareIdle.push_back(b.idle_ms);
    }
    std::printf("main window shown: %.0f ms, bare window %.0f ms (ratio %.2f)\n", Median(shown), Median(bareShown),
                Median(shown) / Median(bareShown));
    std::printf("waiting for input: %.0f ms, bare window %.0f ms (ratio %.2f)\n", Median(idle), Median(bareIdle),
                Median(idle) / Median(bareIdle));
    return 0;
}
