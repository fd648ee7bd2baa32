#include "CXTPSyntaxEditLexClassTree.h"
#include "CXTPSyntaxEditSchemeFileStore.h"
#include "LexerTestHelpers.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

const std::string kCScheme = (std::filesystem::path(ShippedConfigFolder()) / "Schemes" / "C.schclass").string();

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
