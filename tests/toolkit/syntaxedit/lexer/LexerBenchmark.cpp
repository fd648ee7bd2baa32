#include "CXTPSyntaxEditLexClassTree.h"
#include "CXTPSyntaxEditSchemeFileStore.h"
#include "LexerTestHelpers.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

const std::string kCScheme = (std::filesystem::path(ShippedConfigFolder()) / "Schemes" / "C.schclass").string();

// The shipped configuration is found relative to the benchmark's build
// folder. Started elsewhere, the schema and engine benchmarks would time an
// empty scheme that parses nothing: the program stops instead.
const bool g_bSchemeFound = [] {
    if (std::filesystem::is_regular_file(kCScheme))
        return true;
    std::fprintf(stderr, "%s is missing: run the benchmarks from their build folder\n", kCScheme.c_str());
    std::exit(2);
}();

// Reading the shipped C scheme into class blocks.
void BM_LoadCScheme(benchmark::State& state)
{
    CXTPSyntaxEditSchemeFileStore store;
    if (!store.LoadFile(kCScheme.c_str(), FALSE))
        state.SkipWithError("the shipped C scheme is missing (run from the benchmark's folder)");
    for (auto _ : state)
    {
        CXTPSyntaxEditSchemeClassList blocks;
        benchmark::DoNotOptimize(store.LoadFile(kCScheme.c_str(), FALSE, &blocks));
    }
}
BENCHMARK(BM_LoadCScheme);

// Reading it and building its class tree, as a schema is built from it.
void BM_LoadAndBuildCScheme(benchmark::State& state)
{
    CXTPSyntaxEditSchemeFileStore store;
    for (auto _ : state)
    {
        CXTPSyntaxEditSchemeClassList blocks;
        if (!store.LoadFile(kCScheme.c_str(), FALSE, &blocks))
        {
            state.SkipWithError("the shipped C scheme is missing (run from the benchmark's folder)");
            break;
        }
        BOOL built = FALSE;
        CLexClassTreeRef tree = BuildClassTree(blocks, &built);
        benchmark::DoNotOptimize(built);
    }
}
BENCHMARK(BM_LoadAndBuildCScheme);

// Building alone, from blocks read once.
void BM_BuildCScheme(benchmark::State& state)
{
    CXTPSyntaxEditSchemeFileStore store;
    CXTPSyntaxEditSchemeClassList blocks;
    if (!store.LoadFile(kCScheme.c_str(), FALSE, &blocks))
        state.SkipWithError("the shipped C scheme is missing (run from the benchmark's folder)");
    for (auto _ : state)
    {
        BOOL built = FALSE;
        CLexClassTreeRef tree = BuildClassTree(blocks, &built);
        benchmark::DoNotOptimize(built);
    }
}
BENCHMARK(BM_BuildCScheme);

// A scheme of n classes: a file class, half its children and the other half
// each a child of an earlier class (a tree about log n deep), every class
// with a start and an end tag; every fiftieth class also names a parent
// that is no class, of which a dynamic class is the child, so that dynamic
// children are found through ancestors.
std::string ManyClassesScheme(int nClasses)
{
    std::string text = "lexClass:\n\tname = x\n\tparent:file = <*.x>\n";
    for (int i = 0; i < nClasses; ++i)
    {
        const std::string name = "K" + std::to_string(i);
        std::string parents = i < nClasses / 2 ? "x" : "K" + std::to_string(i - nClasses / 2);
        if (i % 50 == 0)
            parents += ", Q" + std::to_string(i);
        text += "lexClass:\n\tname = " + name + "\n\tparent = " + parents + "\n\tstart:tag = 'k" +
                std::to_string(i) + "'\n\tend:tag = ';'\n";
        if (i % 50 == 0)
            text += "lexClass:\n\tname = D" + std::to_string(i) + "\n\tparent:dyn = Q" + std::to_string(i) +
                    "\n\tstart:tag = 'd" + std::to_string(i) + "'\n";
    }
    return text;
}

// Building the class tree of n classes: the time per class should not grow
// with n (compare /1000 with /10000).
void BM_BuildManyClasses(benchmark::State& state)
{
    const CXTPSyntaxEditSchemeClassList blocks = ParseScheme(ManyClassesScheme(static_cast<int>(state.range(0))));
    for (auto _ : state)
    {
        BOOL built = FALSE;
        CLexClassTreeRef tree = BuildClassTree(blocks, &built);
        if (!built)
            state.SkipWithError("the classes were refused");
        benchmark::DoNotOptimize(built);
    }
}
BENCHMARK(BM_BuildManyClasses)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
