// Speed of the text schema over generated C headers: a whole parse, one
// character typed and deleted (the edit adjustment and the incremental
// parse), a line break at the top, rows inserted and deleted in a large
// text against a small one, and what drawing asks for the last rows.
#include "CXTPSyntaxEditHighlightSchema.h"
#include "CXTPSyntaxEditTextStream.h"
#include "LexerTestHelpers.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>

namespace {

const int k5KiB = 5 * 1024;
const int k500KiB = 500 * 1024;
const int k5MiB = 5 * 1024 * 1024;

// A header as the code generator writes one: everything inside
// extern "C" { ... }, with comments, defines, structures and functions.
std::string GeneratedHeader(int nBytes)
{
    static const char* const kLines[] = {
        "/* Field of the packet: length in bytes */",
        "#define PACKET_HEADER_LENGTH 16 // fixed",
        "typedef struct {",
        "    unsigned int nLength; /* bytes */",
        "    const char* pName;",
        "} PacketHeader;",
        "static int ParsePacket(const char* pData, int nSize) {",
        "    if (nSize < 16) { return -1; }",
        "    return pData[0] == '\\x7f' ? 0 : \"bad\"[0];",
        "}",
    };
    std::string text = "#ifndef PROTOCOL_H\r\n#define PROTOCOL_H\r\nextern \"C\" {\r\n";
    for (size_t i = 0; static_cast<int>(text.size()) < nBytes; ++i)
        text += std::string(kLines[i % (sizeof(kLines) / sizeof(kLines[0]))]) + "\r\n";
    return text + "}\r\n#endif\r\n";
}

std::atomic<long> g_nBlocksMade{0};
class CCountingSchema : public CXTPSyntaxEditHighlightSchema
{
public:
    CXTPSyntaxEditParsedBlock* CreateBlock() override
    {
        ++g_nBlocksMade;
        return CXTPSyntaxEditHighlightSchema::CreateBlock();
    }
};
typedef CXTPSyntaxEditRefT<CCountingSchema> CCountingSchemaRef;

CCountingSchemaRef ParsedSchema(CXTPSyntaxEditBufferManager& buffer)
{
    CCountingSchemaRef schema;
    schema.Attach(new CCountingSchema);
    schema->BuildRules(ParseScheme(ShippedCScheme()));
    ParseAll(*schema, buffer);
    return schema;
}

void BM_FullParse(benchmark::State& state)
{
    BufferPtr buffer = MakeTextBuffer(GeneratedHeader(static_cast<int>(state.range(0))));
    CCountingSchemaRef schema = ParsedSchema(*buffer);
    long nBefore = g_nBlocksMade;
    for (auto _ : state)
    {
        state.PauseTiming();
        schema->DropBlocks();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ParseAll(*schema, *buffer));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.counters["blocks"] = static_cast<double>(g_nBlocksMade - nBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FullParse)->Arg(k5KiB)->Arg(k500KiB)->Arg(k5MiB)->Unit(benchmark::kMillisecond);

// Inserts the text at the position and parses the change, as the parse
// engine does after an edit; then deletes it again the same way.
void TypeAndDelete(CXTPSyntaxEditHighlightSchema& schema, CXTPSyntaxEditBufferManager& buffer, int nRow, int nCol,
                   const char* lpszText)
{
    CXTPSyntaxEditRowCol start(nRow, nCol);
    CXTPSyntaxEditRowCol after;
    buffer.InsertText(lpszText, nRow, nCol + 1, FALSE, &after);
    CXTPSyntaxEditRowCol end(after.nLine, after.nCol - 1);
    schema.OnTextChanged(start, end, 1);
    {
        CStreamRef stream = MakeStream(buffer);
        schema.RunParse(1, stream, &start, &end, FALSE);
    }
    buffer.DeleteText(nRow, nCol + 1, end.nLine, end.nCol + 1, FALSE);
    schema.OnTextChanged(start, end, 2);
    CStreamRef stream = MakeStream(buffer);
    schema.RunParse(1, stream, &start, &start, FALSE);
}

// range(0): text size; range(1): 0 top, 1 middle, 2 end.
void BM_TypeCharacter(benchmark::State& state)
{
    BufferPtr buffer = MakeTextBuffer(GeneratedHeader(static_cast<int>(state.range(0))));
    CCountingSchemaRef schema = ParsedSchema(*buffer);
    int nRows = buffer->GetRowCount();
    int nRow = state.range(1) == 0 ? 5 : state.range(1) == 1 ? nRows / 2 : nRows - 3;
    int nCol = buffer->GetLineTextLength(nRow) / 2;
    long nMadeBefore = g_nBlocksMade;
    for (auto _ : state)
        TypeAndDelete(*schema, *buffer, nRow, nCol, "a");
    state.counters["blocks_made"] =
        static_cast<double>(g_nBlocksMade - nMadeBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TypeCharacter)
    ->Args({k5KiB, 0})->Args({k5MiB, 0})
    ->Args({k5KiB, 1})->Args({k5MiB, 1})
    ->Args({k5KiB, 2})->Args({k5MiB, 2})
    ->Unit(benchmark::kMicrosecond);

// A line break typed at the top moves every later block a row down.
void BM_EnterAtTop(benchmark::State& state)
{
    BufferPtr buffer = MakeTextBuffer(GeneratedHeader(static_cast<int>(state.range(0))));
    CCountingSchemaRef schema = ParsedSchema(*buffer);
    double nBlocks = static_cast<double>(ChainBlocks(*schema).size());
    for (auto _ : state)
        TypeAndDelete(*schema, *buffer, 2, 0, "\r\n");
    state.counters["blocks"] = nBlocks;
    state.counters["per_block"] = benchmark::Counter(nBlocks * 2, benchmark::Counter::kIsIterationInvariantRate |
                                                                      benchmark::Counter::kInvert);
}
BENCHMARK(BM_EnterAtTop)->Arg(k5KiB)->Arg(k5MiB)->Unit(benchmark::kMicrosecond);

// Rows deleted and put back, each change with its adjustment and parse.
void DeleteAndRestoreRows(CXTPSyntaxEditHighlightSchema& schema, CXTPSyntaxEditBufferManager& buffer, int nRow,
                          int nRows)
{
    std::string text;
    for (int i = 0; i < nRows; ++i)
        text += std::string(buffer.GetLineText(nRow + i)) + "\r\n";
    CXTPSyntaxEditRowCol start(nRow, 0);
    CXTPSyntaxEditRowCol end(nRow + nRows, 0);
    buffer.DeleteText(nRow, 1, nRow + nRows, 1, FALSE);
    schema.OnTextChanged(start, end, 2);
    {
        CStreamRef stream = MakeStream(buffer);
        schema.RunParse(1, stream, &start, &start, FALSE);
    }
    buffer.InsertText(text.c_str(), nRow, 1, FALSE);
    schema.OnTextChanged(start, end, 1);
    CStreamRef stream = MakeStream(buffer);
    schema.RunParse(1, stream, &start, &end, FALSE);
}

// Rows inserted and deleted in 5 MiB against the same in 5 KiB: range(0)
// 0 a line break typed and taken back, 1 two rows (a comment and a define)
// deleted and put back; range(1) 0 at the top, 1 in the middle, 2 at the
// end. The time is the large text's; the counter ratio is large over small.
void BM_RowsChanged(benchmark::State& state)
{
    BufferPtr small = MakeTextBuffer(GeneratedHeader(k5KiB));
    BufferPtr large = MakeTextBuffer(GeneratedHeader(k5MiB));
    CCountingSchemaRef smallSchema = ParsedSchema(*small);
    CCountingSchemaRef largeSchema = ParsedSchema(*large);
    // A comment row: the header's three rows, then ten rows a repeat.
    auto rowOf = [&state](CXTPSyntaxEditBufferManager& buffer) {
        int nRows = buffer.GetRowCount();
        int nRow = state.range(1) == 0 ? 4 : state.range(1) == 1 ? nRows / 2 : nRows - 14;
        return nRow - (nRow - 4) % 10;
    };
    auto change = [&state, &rowOf](CXTPSyntaxEditHighlightSchema& schema, CXTPSyntaxEditBufferManager& buffer) {
        auto t0 = std::chrono::steady_clock::now();
        if (state.range(0) == 0)
            TypeAndDelete(schema, buffer, rowOf(buffer), 0, "\r\n");
        else
            DeleteAndRestoreRows(schema, buffer, rowOf(buffer), 2);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    double dSmall = 0, dLarge = 0;
    for (auto _ : state)
    {
        dSmall += change(*smallSchema, *small);
        double dTime = change(*largeSchema, *large);
        dLarge += dTime;
        state.SetIterationTime(dTime);
    }
    state.counters["ratio"] = dSmall > 0 ? dLarge / dSmall : 0;
}
BENCHMARK(BM_RowsChanged)
    ->Args({0, 0})->Args({0, 1})->Args({0, 2})
    ->Args({1, 0})->Args({1, 1})->Args({1, 2})
    ->UseManualTime()->Unit(benchmark::kMicrosecond);

// Look-ups far from the last one (an edit at the top while the end is
// drawn): the chain's index, not a walk from the last place.
void BM_FarLookup(benchmark::State& state)
{
    BufferPtr buffer = MakeTextBuffer(GeneratedHeader(static_cast<int>(state.range(0))));
    CCountingSchemaRef schema = ParsedSchema(*buffer);
    int nLast = buffer->GetRowCount();
    int nProbe = 0;
    for (auto _ : state)
    {
        CXTPSyntaxEditRowCol pos(++nProbe % 2 ? 3 + nProbe % 5 : nLast - 5 - nProbe % 7, 4);
        CXTPSyntaxEditBlockRef ptrBlock;
        ptrBlock.Attach(schema->FindBlockAt(pos));
        benchmark::DoNotOptimize(ptrBlock.GetInterface());
    }
}
BENCHMARK(BM_FarLookup)->Arg(k5KiB)->Arg(k5MiB)->Unit(benchmark::kMicrosecond);

// What the editor asks while drawing the last 60 rows.
void BM_DrawLastRows(benchmark::State& state)
{
    BufferPtr buffer = MakeTextBuffer(GeneratedHeader(static_cast<int>(state.range(0))));
    CCountingSchemaRef schema = ParsedSchema(*buffer);
    int nLast = buffer->GetRowCount();
    int nFirst = nLast - 59;
    CXTPSyntaxEditTextStyle defaultStyle;
    for (auto _ : state)
    {
        CStreamRef stream = MakeStream(*buffer);
        if (state.range(1) == 0)
        {
            CXTPSyntaxEditBlockRef ptrCached;
            for (int nRow = nFirst; nRow <= nLast; ++nRow)
            {
                CArray<CXTPSyntaxEditTextStyle> runs;
                schema->GetRowColors(stream, nRow, 0, 0, defaultStyle, runs, &ptrCached, nullptr);
                benchmark::DoNotOptimize(runs.GetSize());
            }
        }
        else if (state.range(1) == 1)
        {
            CXTPSyntaxEditBlockRef ptrCached;
            for (int nRow = nFirst; nRow <= nLast; ++nRow)
            {
                CArray<CXTPSyntaxEditFoldBlock> folds;
                schema->GetCollapsableBlocks(nRow, folds, &ptrCached);
                benchmark::DoNotOptimize(folds.GetSize());
            }
        }
        else
        {
            CXTPSyntaxEditBlockRef ptrHead;
            benchmark::DoNotOptimize(schema->ParseScreen(stream, nFirst, nLast, ptrHead));
        }
    }
}
BENCHMARK(BM_DrawLastRows)
    ->Args({k5KiB, 0})->Args({k5MiB, 0})
    ->Args({k5KiB, 1})->Args({k5MiB, 1})
    ->Args({k5KiB, 2})->Args({k5MiB, 2})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
