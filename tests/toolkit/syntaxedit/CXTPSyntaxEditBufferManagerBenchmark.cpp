#include "CXTPSyntaxEditBufferManager.h"
#include "SyntaxEditTestHelpers.h"

#include <benchmark/benchmark.h>

namespace
{
// A generated C source of about nBytes bytes, CR LF breaks.
std::string GeneratedSource(size_t nBytes)
{
    std::string text;
    text.reserve(nBytes + 128);
    for (int i = 0; text.size() < nBytes; ++i)
    {
        text += "static int field_" + std::to_string(i) + " = decode(buffer, " + std::to_string(i % 97) +
                ");\t/* field */\r\n";
        if (i % 8 == 7)
            text += "\r\n";
    }
    return text;
}

const size_t k5KiB = 5 * 1024;
const size_t k5MiB = 5 * 1024 * 1024;

void BM_Load5MiB(benchmark::State& state)
{
    std::string file = GeneratedSource(k5MiB);
    for (auto _ : state)
    {
        BufferPtr pBuffer = MakeBuffer();
        LoadBytes(*pBuffer, file);
        benchmark::DoNotOptimize(pBuffer->GetRowCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_Load5MiB)->Unit(benchmark::kMillisecond);

void BM_Save5MiB(benchmark::State& state)
{
    BufferPtr pBuffer = MakeBuffer();
    LoadBytes(*pBuffer, GeneratedSource(k5MiB));
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveBytes(*pBuffer).size());
}
BENCHMARK(BM_Save5MiB)->Unit(benchmark::kMillisecond);

// One character typed and deleted again, both with undo records, at the
// start, the middle or the end of the text. Arguments: text size, place
// (0 start, 1 middle, 2 end).
void BM_CharEdit(benchmark::State& state)
{
    BufferPtr pBuffer = MakeBuffer();
    LoadBytes(*pBuffer, GeneratedSource(static_cast<size_t>(state.range(0))));
    int nRows = pBuffer->GetRowCount();
    int nRow = state.range(1) == 0 ? 1 : state.range(1) == 1 ? nRows / 2 : nRows - 1;
    int nPos = 5;
    CXTPSyntaxEditUndoHistory* pHistory = pBuffer->GetUndoHistory();
    int nSteps = 0;
    for (auto _ : state)
    {
        pBuffer->InsertText("x", nRow, nPos);
        pBuffer->DeleteText(nRow, nPos, nRow, nPos + 1);
        // The history grows with every edit; the same trim for every size.
        if (++nSteps == 4096)
        {
            pHistory->Clear();
            nSteps = 0;
        }
    }
}
BENCHMARK(BM_CharEdit)
    ->ArgsProduct({{static_cast<int64_t>(k5KiB), static_cast<int64_t>(k5MiB)}, {0, 1, 2}})
    ->ArgNames({"bytes", "place"});

// A line break typed and deleted again in the middle: the rows after it move.
void BM_BreakEdit(benchmark::State& state)
{
    BufferPtr pBuffer = MakeBuffer();
    LoadBytes(*pBuffer, GeneratedSource(static_cast<size_t>(state.range(0))));
    int nRow = pBuffer->GetRowCount() / 2;
    int nSteps = 0;
    for (auto _ : state)
    {
        pBuffer->InsertText("\r\n", nRow, 5);
        pBuffer->DeleteText(nRow, 5, nRow + 1, 1);
        if (++nSteps == 4096)
        {
            pBuffer->GetUndoHistory()->Clear();
            nSteps = 0;
        }
    }
}
BENCHMARK(BM_BreakEdit)->Arg(static_cast<int64_t>(k5KiB))->Arg(static_cast<int64_t>(k5MiB))->ArgName("bytes");

void BM_Delete50000RowsFromTheMiddle(benchmark::State& state)
{
    std::string file = GeneratedSource(k5MiB);
    for (auto _ : state)
    {
        state.PauseTiming();
        BufferPtr pBuffer = MakeBuffer();
        LoadBytes(*pBuffer, file);
        int nFirst = pBuffer->GetRowCount() / 2 - 25000;
        state.ResumeTiming();
        pBuffer->DeleteText(nFirst, 3, nFirst + 50000, 3);
        state.PauseTiming();
        pBuffer.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Delete50000RowsFromTheMiddle)->Unit(benchmark::kMillisecond);
}  // namespace
