// Times the read of a solution file against expat's own parse of the same
// file, cold (the first read in a fresh process, whose memory is not yet
// faulted in) and warm (the same read again in that process), and measures
// what the read project holds and the most the read needs at once, for
// designs of about 0.2, 1.5 and 6 MB. Prints the medians of the runs and
// their ratios. Run by hand, natively or under Wine; not a test:
//   solution_load_timing [runs]
// Each measurement runs in a process of its own: the program starts itself
// with "--child program|expat <file> <result file>".

#include "SolutionFile.h"

#include "ExpatBaseline.h"
#include "ModelFixtures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

// ---- live bytes of operator new ----------------------------------------------

namespace {

std::size_t g_live = 0;
std::size_t g_peak = 0;
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Counted(std::size_t size)
{
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block)
        throw std::bad_alloc();
    std::memcpy(block, &size, sizeof size);
    g_live += size;
    g_peak = std::max(g_peak, g_live);
    return block + kHeader;
}

void Uncounted(void* p) noexcept
{
    if (!p)
        return;
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    std::size_t size;
    std::memcpy(&size, block, sizeof size);
    g_live -= size;
    std::free(block);
}

} // namespace

void* operator new(std::size_t size) { return Counted(size); }
void* operator new[](std::size_t size) { return Counted(size); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncounted(p); }

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWarmRuns = 5;

double Microseconds(Clock::time_point start, Clock::time_point stop)
{
    return std::chrono::duration<double, std::micro>(stop - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The bytes of the process's pages that are in memory.
std::size_t ResidentBytes()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return counters.WorkingSetSize;
#else
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
#endif
}

struct Measure
{
    double cold_us = 0;
    double warm_us = 0;
    double held = 0;       // bytes of operator new the read project keeps
    double peak = 0;       // the most bytes of operator new the read needed at once
    double resident = 0;   // the growth of the process's pages in memory while the project is kept, or
                           // after expat's parse
};

// One read, timed; false when it failed. The clock stops when the project
// is read, as for the cold read: letting it go again is not part of a load.
bool ReadOnce(bool program, const std::string& path, double* us)
{
    const Clock::time_point start = Clock::now();
    if (program)
    {
        SolutionLoad load = LoadSolutionFile(path, {});
        *us = Microseconds(start, Clock::now());
        return load.projects.size() == 1;
    }
    const bool ok = ExpatParseFile(path) > 0;
    *us = Microseconds(start, Clock::now());
    return ok;
}

int RunChild(bool program, const std::string& path, const std::string& resultPath)
{
    Measure m;
    const std::size_t liveBefore = g_live;
    const std::size_t residentBefore = ResidentBytes();
    g_peak = g_live;
    if (program)
    {
        const Clock::time_point start = Clock::now();
        SolutionLoad load = LoadSolutionFile(path, {});
        m.cold_us = Microseconds(start, Clock::now());
        if (load.projects.size() != 1)
            return 1;
        m.held = static_cast<double>(g_live - liveBefore);
        m.peak = static_cast<double>(g_peak - liveBefore);
        m.resident = static_cast<double>(ResidentBytes()) - static_cast<double>(residentBefore);
    }
    else
    {
        if (!ReadOnce(false, path, &m.cold_us))
            return 1;
        m.resident = static_cast<double>(ResidentBytes()) - static_cast<double>(residentBefore);
    }
    std::vector<double> warm;
    for (int i = 0; i < kWarmRuns; ++i)
    {
        double us = 0;
        if (!ReadOnce(program, path, &us))
            return 1;
        warm.push_back(us);
    }
    m.warm_us = Median(warm);
    std::ofstream(resultPath) << m.cold_us << ' ' << m.warm_us << ' ' << m.held << ' ' << m.peak << ' '
                              << m.resident << '\n';
    return 0;
}

std::string OwnPath()
{
#ifdef _WIN32
    char path[MAX_PATH];
    DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, length);
#else
    char path[4096];
    ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
#endif
}

// Starts this program with the arguments and waits for it; true when it
// ended with 0.
bool RunSelf(const std::vector<std::string>& arguments)
{
    const std::string self = OwnPath();
#ifdef _WIN32
    std::string line = "\"" + self + "\"";
    for (const std::string& argument : arguments)
        line += " \"" + argument + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessA(self.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process))
        return false;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return code == 0;
#else
    std::vector<std::string> all = {self};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& each : all)
        argv.push_back(each.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

bool MeasureInChild(bool program, const std::string& path, const std::string& resultPath, Measure* m)
{
    if (!RunSelf({"--child", program ? "program" : "expat", path, resultPath}))
        return false;
    std::ifstream in(resultPath);
    return static_cast<bool>(in >> m->cold_us >> m->warm_us >> m->held >> m->peak >> m->resident);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(std::strcmp(argv[2], "program") == 0, argv[3], argv[4]);
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 5;

    TempFolder folder;
    const std::string resultPath = folder.File("result.txt");
    std::printf("%9s %7s | %9s %9s %6s | %9s %9s %6s | %6s %6s %6s %9s\n", "file", "fields", "cold us", "expat us",
                "ratio", "warm us", "expat us", "ratio", "held", "peak", "rss", "expat rss");
    // About 0.2, 1.5 and 6 MB of file.
    for (int fields : {1400, 10500, 42000})
    {
        const std::string path = folder.File("design" + std::to_string(fields) + ".apb");
        if (!SaveSolutionFile(LargeProject(fields, 100), path).empty())
            return 1;
        const double fileBytes = static_cast<double>(ReadBytes(path).size());
        std::vector<double> cold, coldExpat, warm, warmExpat, held, peak, resident, residentExpat;
        for (int run = 0; run < runs; ++run)
        {
            Measure program, expat;
            if (!MeasureInChild(true, path, resultPath, &program) || !MeasureInChild(false, path, resultPath, &expat))
            {
                std::printf("a measurement failed\n");
                return 1;
            }
            cold.push_back(program.cold_us);
            coldExpat.push_back(expat.cold_us);
            warm.push_back(program.warm_us);
            warmExpat.push_back(expat.warm_us);
            held.push_back(program.held / fileBytes);
            peak.push_back(program.peak / fileBytes);
            resident.push_back(program.resident / fileBytes);
            residentExpat.push_back(expat.resident / fileBytes);
        }
        std::printf("%9.0f %7d | %9.0f %9.0f %6.2f | %9.0f %9.0f %6.2f | %6.2f %6.2f %6.2f %9.2f\n", fileBytes,
                    fields, Median(cold), Median(coldExpat), Median(cold) / Median(coldExpat), Median(warm),
                    Median(warmExpat), Median(warm) / Median(warmExpat), Median(held), Median(peak),
                    Median(resident), Median(residentExpat));
    }
    std::printf("ratio: the program's read over expat's parse; held, peak and rss: bytes over the file's;\n"
                "expat rss: the growth of the pages in memory over a first parse by expat alone, over the file's\n");
    return 0;
}
