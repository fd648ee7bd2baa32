// Speed of the edit control: painting one screen at the top and at the end
// of a small and a large text, scrolling by a page at the end, the
// application's whole-text replace, indenting every row and its undo,
// collapsing every block, and keys at the end of a text (also with many
// blocks collapsed), and the line-number column against none.
#include "CDC.h"
#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditCtrl.h"
#include "CXTPSyntaxEditParseEngine.h"
#include "CXTPSyntaxEditScreenSchema.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Rows of generated-looking C, about bytes long in all.
std::string MakeText(size_t bytes)
{
    static const char* const rows[] = {
        "typedef struct Chat_packet{",
        "    unsigned short int kind;     /* packet type */",
        "    unsigned int total;",
        "\tchar pk_body[CHAT_MAX_PK_SIZE+1];",
        "}Chat_packet;",
        "",
        "int Chat_send_Login(int sock, const Chat_Login *msg, unsigned int *sent);",
    };
    std::string text;
    text.reserve(bytes + 100);
    for (size_t i = 0; text.size() < bytes; ++i)
    {
        text += rows[i % (sizeof(rows) / sizeof(rows[0]))];
        text += "\r\n";
    }
    return text;
}

LPCSTR OwnerClass()
{
    static bool s_bRegistered = false;
    if (!s_bRegistered)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "LantroveEditBenchOwner";
        AfxRegisterClass(&wc);
        s_bRegistered = true;
    }
    return "LantroveEditBenchOwner";
}

// An owner (it answers 0 to every notification, so edits are allowed) with
// a 800 x 600 control over a text of the given size, and a memory DC of
// the control's size to paint into.
struct EditorFixture
{
    explicit EditorFixture(size_t bytes)
    {
        owner.CreateEx(0, OwnerClass(), "Bench", WS_POPUP | WS_VISIBLE, 0, 0, 820, 620, nullptr, nullptr);
        ctrl.Create(&owner, TRUE, TRUE, nullptr, 100);
        ctrl.MoveWindow(CRect(0, 0, 800, 600));
        ctrl.GetEditBuffer()->InsertText(MakeText(bytes).c_str(), 1, 1, FALSE);
        ctrl.UpdateScrollBars();
        CClientDC screen(nullptr);
        dc.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, 800, 600);
        pOldBitmap = dc.SelectObject(&bitmap);
    }
    ~EditorFixture()
    {
        dc.SelectObject(pOldBitmap);
        ctrl.DestroyWindow();
        owner.DestroyWindow();
    }
    void ShowLastPage()
    {
        int nTop = std::max(1, ctrl.GetRowCount() - ctrl.GetRowsPerPage() + 1);
        ctrl.SetTopRow(nTop);
    }

    CWnd owner;
    CXTPSyntaxEditCtrl ctrl;
    CDC dc;
    CBitmap bitmap;
    CBitmap* pOldBitmap = nullptr;
};

size_t SizeOf(const benchmark::State& state) { return static_cast<size_t>(state.range(0)) * 1024; }

void BM_PaintTop(benchmark::State& state)
{
    EditorFixture fixture(SizeOf(state));
    for (auto _ : state)
        fixture.ctrl.Draw(&fixture.dc);
}
BENCHMARK(BM_PaintTop)->Arg(5)->Arg(5 * 1024)->Unit(benchmark::kMicrosecond);

// One screen painted with the line numbers shown, and the same screen
// without them; the time is the paint with numbers, the counter ratio the
// one over the other (the column's dotted edge is one fill per row).
void BM_PaintLineNumbers(benchmark::State& state)
{
    EditorFixture fixture(SizeOf(state));
    double dWith = 0, dWithout = 0;
    for (auto _ : state)
    {
        fixture.ctrl.SetLineNumbers(TRUE, FALSE);
        auto t0 = std::chrono::steady_clock::now();
        fixture.ctrl.Draw(&fixture.dc);
        auto t1 = std::chrono::steady_clock::now();
        fixture.ctrl.SetLineNumbers(FALSE, FALSE);
        auto t2 = std::chrono::steady_clock::now();
        fixture.ctrl.Draw(&fixture.dc);
        auto t3 = std::chrono::steady_clock::now();
        double dOn = std::chrono::duration<double>(t1 - t0).count();
        dWith += dOn;
        dWithout += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(dOn);
    }
    fixture.ctrl.SetLineNumbers(TRUE, FALSE);
    state.counters["ratio"] = dWithout > 0 ? dWith / dWithout : 0;
}
BENCHMARK(BM_PaintLineNumbers)->Arg(5)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PaintEnd(benchmark::State& state)
{
    EditorFixture fixture(SizeOf(state));
    fixture.ShowLastPage();
    for (auto _ : state)
        fixture.ctrl.Draw(&fixture.dc);
}
BENCHMARK(BM_PaintEnd)->Arg(5)->Arg(5 * 1024)->Unit(benchmark::kMicrosecond);

// A page up and a page down at the text's end, each scroll with its
// scroll-bar update and a paint.
void BM_ScrollPageAtEnd(benchmark::State& state)
{
    EditorFixture fixture(SizeOf(state));
    fixture.ShowLastPage();
    int nPage = fixture.ctrl.GetRowsPerPage();
    for (auto _ : state)
    {
        fixture.ctrl.ScrollUp(nPage);
        fixture.ctrl.Draw(&fixture.dc);
        fixture.ctrl.ScrollDown(nPage);
        fixture.ctrl.Draw(&fixture.dc);
    }
}
BENCHMARK(BM_ScrollPageAtEnd)->Arg(5)->Arg(5 * 1024)->Unit(benchmark::kMicrosecond);

// Select all, delete, insert at row 1, column 1, caret to (1, 1), as
// Generate Code replaces a window's text.
void BM_WholeTextReplace(benchmark::State& state)
{
    EditorFixture fixture(SizeOf(state));
    std::string replacement = MakeText(SizeOf(state));
    for (auto _ : state)
    {
        fixture.ctrl.SelectAll();
        fixture.ctrl.DeleteSelection(TRUE);
        fixture.ctrl.InsertString(replacement.c_str(), 1, 1, FALSE, TRUE);
        fixture.ctrl.SetCurPos(1, 1, FALSE, TRUE);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(replacement.size()));
}
BENCHMARK(BM_WholeTextReplace)->Arg(512)->Arg(5 * 1024)->Unit(benchmark::kMillisecond);

// Select all and Tab (one indent of every row), then Undo; per row.
void BM_IndentAllAndUndo(benchmark::State& state)
{
    EditorFixture fixture(0);
    std::string text;
    for (int i = 0; i < state.range(0); ++i)
        text += "row text\r\n";
    fixture.ctrl.GetEditBuffer()->InsertText(text.c_str(), 1, 1, FALSE);
    for (auto _ : state)
    {
        fixture.ctrl.SelectAll();
        fixture.ctrl.IndentSelection();
        fixture.ctrl.Undo(1);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_IndentAllAndUndo)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// A schema whose collapsible blocks are rows 10k+1 .. 10k+5.
class CBlockSchema : public CXTPSyntaxEditScreenSchema
{
public:
    explicit CBlockSchema(int nBlocks)
    {
        for (int i = 0; i < nBlocks; ++i)
        {
            CXTPSyntaxEditFoldBlock block;
            block.nStartRow = i * 10 + 1;
            block.nEndRow = i * 10 + 5;
            block.strCollapsedText = "[..]";
            m_blocks.push_back(block);
        }
    }
    BOOL GetRowColors(CXTPSyntaxEditTextStream*, int, int, int, const CXTPSyntaxEditColorSet&,
                      std::vector<CXTPSyntaxEditTextStyle>&, CCmdTarget*) override
    {
        return FALSE;
    }
    CCmdTarget* ParseScreen(CXTPSyntaxEditTextStream*, int, int) override { return nullptr; }
    void RunParse(CXTPSyntaxEditTextStream*) override {}
    void GetCollapsableBlocks(int nRow, std::vector<CXTPSyntaxEditFoldBlock>& blocks) override
    {
        if (nRow == -1)
        {
            for (const CXTPSyntaxEditFoldBlock& block : m_blocks)
            {
                blocks.emplace_back();
                blocks.back().Copy(block);
            }
            return;
        }
        size_t i = static_cast<size_t>((nRow - 1) / 10);
        if (i < m_blocks.size() && m_blocks[i].nEndRow >= nRow)
        {
            blocks.emplace_back();
            blocks.back().Copy(m_blocks[i]);
        }
    }

private:
    std::vector<CXTPSyntaxEditFoldBlock> m_blocks;
};

// CollapseAll then ExpandAll; per block.
void BM_CollapseAll(benchmark::State& state)
{
    int nBlocks = static_cast<int>(state.range(0));
    EditorFixture fixture(0);
    std::string text;
    for (int i = 0; i < nBlocks * 10; ++i)
        text += "block row\r\n";
    fixture.ctrl.GetEditBuffer()->InsertText(text.c_str(), 1, 1, FALSE);
    CBlockSchema schema(nBlocks);
    fixture.ctrl.GetEditBuffer()->GetParseEngine()->SetScreenSchema(&schema);
    for (auto _ : state)
    {
        fixture.ctrl.CollapseAll();
        fixture.ctrl.ExpandAll();
    }
    fixture.ctrl.GetEditBuffer()->GetParseEngine()->SetScreenSchema(nullptr);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * nBlocks);
}
BENCHMARK(BM_CollapseAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Up and Down near the end, each key with its paint. Arguments: KiB of
// text, blocks of the schema, whether they are collapsed.
void KeysAtEnd(benchmark::State& state, UINT nKeyA, UINT nKeyB)
{
    EditorFixture fixture(SizeOf(state));
    std::unique_ptr<CBlockSchema> pSchema;
    if (state.range(1) > 0)
    {
        pSchema = std::make_unique<CBlockSchema>(static_cast<int>(state.range(1)));
        fixture.ctrl.GetEditBuffer()->GetParseEngine()->SetScreenSchema(pSchema.get());
        if (state.range(2))
            fixture.ctrl.CollapseAll();
    }
    int nRows = fixture.ctrl.GetRowCount();
    fixture.ctrl.SetCurPos(nRows - 1, 1);
    fixture.ctrl.SendMessage(WM_KEYDOWN, nKeyA, 0);
    for (auto _ : state)
    {
        fixture.ctrl.SendMessage(WM_KEYDOWN, nKeyB, 0);
        fixture.ctrl.Draw(&fixture.dc);
        fixture.ctrl.SendMessage(WM_KEYDOWN, nKeyA, 0);
        fixture.ctrl.Draw(&fixture.dc);
    }
    fixture.ctrl.GetEditBuffer()->GetParseEngine()->SetScreenSchema(nullptr);
}

void BM_KeyAtEnd(benchmark::State& state) { KeysAtEnd(state, VK_DOWN, VK_UP); }
BENCHMARK(BM_KeyAtEnd)->Args({5, 0, 0})->Args({5 * 1024, 0, 0})->Args({5 * 1024, 10000, 0})->Args({5 * 1024, 10000, 1})->Unit(benchmark::kMicrosecond);

void BM_PageAtEnd(benchmark::State& state) { KeysAtEnd(state, VK_NEXT, VK_PRIOR); }
BENCHMARK(BM_PageAtEnd)->Args({5, 0, 0})->Args({5 * 1024, 0, 0})->Args({5 * 1024, 10000, 0})->Args({5 * 1024, 10000, 1})->Unit(benchmark::kMicrosecond);
}  // namespace
