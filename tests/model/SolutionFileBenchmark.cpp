// Writing and reading a solution grow linearly with its fields. Reading a
// file is measured against expat's own parse of the same file, read from the
// file in the same chunks, which is the least a read of it can cost.

#include "SolutionFile.h"

#include "ExpatBaseline.h"
#include "ModelFixtures.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

void WriteSolution(benchmark::State& state)
{
    const ProjectRecord project = LargeProject(static_cast<int>(state.range(0)), 100);
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatSolutionFile(project));
    state.SetComplexityN(state.range(0));
}

void ReadSolution(benchmark::State& state)
{
    const std::string text = FormatSolutionFile(LargeProject(static_cast<int>(state.range(0)), 100));
    for (auto _ : state)
    {
        SolutionLoad load = LoadSolutionText(text, "", {});
        if (load.projects.size() != 1)
            state.SkipWithError("the solution did not read back");
    }
    state.SetComplexityN(state.range(0));
}

// The program's read of a solution file against expat's parse of it, timed
// in turns; counters program_us, expat_us and ratio (the program's time over
// expat's).
void LoadSolutionFileAgainstExpat(benchmark::State& state)
{
    TempFolder folder;
    const std::string path = folder.File("large.apb");
    if (!SaveSolutionFile(LargeProject(static_cast<int>(state.range(0)), 100), path).empty())
    {
        state.SkipWithError("the solution could not be saved");
        return;
    }
    Clock::duration program{}, expat{};
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        SolutionLoad load = LoadSolutionFile(path, {});
        Clock::time_point middle = Clock::now();
        long events = ExpatParseFile(path);
        Clock::time_point stop = Clock::now();
        if (load.projects.size() != 1 || events <= 0)
        {
            state.SkipWithError("the solution did not read back");
            return;
        }
        program += middle - start;
        expat += stop - middle;
    }
    double runs = static_cast<double>(state.iterations());
    double programUs = std::chrono::duration<double, std::micro>(program).count() / runs;
    double expatUs = std::chrono::duration<double, std::micro>(expat).count() / runs;
    state.counters["program_us"] = programUs;
    state.counters["expat_us"] = expatUs;
    state.counters["ratio"] = expatUs > 0 ? programUs / expatUs : 0;
}

} // namespace

BENCHMARK(WriteSolution)->RangeMultiplier(2)->Range(1250, 10000)->Complexity(benchmark::oN);
BENCHMARK(ReadSolution)->RangeMultiplier(2)->Range(1250, 10000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LoadSolutionFileAgainstExpat)->RangeMultiplier(2)->Range(1250, 10000)->Unit(benchmark::kMillisecond);
