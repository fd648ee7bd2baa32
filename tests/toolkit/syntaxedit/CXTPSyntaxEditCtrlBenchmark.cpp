// Speed of the edit control: painting one screen at the top and at the end
// of a small and a large text, scrolling by a page at the end, and the
// application's whole-text replace.
#include "CDC.h"
#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditCtrl.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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
}  // namespace
