// Storing and loading through an archive over a memory file grows linearly
// with the values, as do replacing in a long text and filling a map.

#include "CArchive.h"
#include "CMap.h"
#include "CMemFile.h"

#include <benchmark/benchmark.h>

namespace {

void StoreAndLoadTexts(benchmark::State& state)
{
    const int nTexts = static_cast<int>(state.range(0));
    // Each iteration stores nTexts texts of 300 characters, each followed by its index, and then
    // loads them all back from the same memory file.
    const CString strText('t', 300);
    for (auto _ : state)
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            for (int i = 0; i < nTexts; ++i)
                ar << strText << LONG(i);
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        CString strLoaded;
        LONG nValue = 0;
        for (int i = 0; i < nTexts; ++i)
            ar >> strLoaded >> nValue;
        benchmark::DoNotOptimize(nValue);
    }
    state.SetComplexityN(state.range(0));
}

void ReplaceInLongText(benchmark::State& state)
{
    CString strText;
    for (int i = 0; i < state.range(0); ++i)
        strText += "a&b";
    for (auto _ : state)
    {
        // Each iteration replaces in a fresh copy, so every pass starts from the original text.
        CString strCopy(strText);
        benchmark::DoNotOptimize(strCopy.Replace("&", "&&"));
    }
    state.SetComplexityN(state.range(0));
}

void FillSizedMap(benchmark::State& state)
{
    const UINT nKeys = static_cast<UINT>(state.range(0));
    for (auto _ : state)
    {
        CMap<UINT, UINT, int, int> map;
        // The table is sized to about a quarter of the key count plus 17. For example, 1000 keys
        // give 267 buckets, which is near four keys per bucket.
        map.InitHashTable(nKeys / 4 + 17);
        for (UINT nKey = 0; nKey < nKeys; ++nKey)
            map[nKey * 16] = 1;
        benchmark::DoNotOptimize(map.GetCount());
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

// RangeMultiplier and Range give the sizes 2000, 4000, 8000 and 16000 here, and 1000 up to 64000
// in steps of four below. SetComplexityN passes each size so that a linear fit can be checked.
BENCHMARK(StoreAndLoadTexts)->RangeMultiplier(2)->Range(2000, 16000)->Complexity(benchmark::oN);
BENCHMARK(ReplaceInLongText)->RangeMultiplier(4)->Range(1000, 64000)->Complexity(benchmark::oN);
BENCHMARK(FillSizedMap)->RangeMultiplier(4)->Range(1000, 64000)->Complexity(benchmark::oN);
