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

} // namespace
