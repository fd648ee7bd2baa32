// Writing and reading a solution grow linearly with its fields.

#include "SolutionFile.h"

#include "ModelFixtures.h"
#include "XcfgTree.h"

#include <benchmark/benchmark.h>

namespace {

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
        XcfgTree tree;
        XcfgLoadBuffer(&tree, text.data(), text.size());
        SolutionLoad load = LoadSolutionTree(tree, "", {});
        if (load.projects.size() != 1)
            state.SkipWithError("the solution did not read back");
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(WriteSolution)->RangeMultiplier(2)->Range(1250, 10000)->Complexity(benchmark::oN);
BENCHMARK(ReadSolution)->RangeMultiplier(2)->Range(1250, 10000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
