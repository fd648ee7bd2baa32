/*
 * Checks editor views placed in a static splitter of a frame, all showing one document's buffer.
 * It covers where the panes sit and which of the splitter's shared scroll bars they use, and which
 * panes each NotifyParentUpdate flag moves. It also covers repainting and clearing selections when
 * typing in another pane, caret placement below a collapsed block, and scrolling every pane
 * through a shared bar or its thumb, with and without scroll bars. Real windows take synthetic
 * mouse and keyboard input through SendInput, and Pump drains the message queue after each step.
 * The fixture's Open builds the frame, splitter, views and 300-row text. TearDown destroys them,
 * and tests that loop call it themselves before the next Open.
 */
#include "CFrameWnd.h"
#include "CSplitterWnd.h"
#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditDoc.h"
#include "CXTPSyntaxEditParseEngine.h"
#include "CXTPSyntaxEditView.h"
#include "SyntaxEditTestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Writes a picture of the window to a PNG file; the tests expect it to return true.
bool WriteWindowPng(HWND hWnd, const std::string& path);

namespace
{
// Handles messages until three checks in a row, 10 ms apart, find the queue empty. Messages posted
// while handling others, such as repaints and scroll updates, are processed too.
void Pump()
{
    MSG msg;
    for (int nQuiet = 0; nQuiet < 3;)
    {
        if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            nQuiet = 0;
            continue;
        }
        ::Sleep(10);
        ++nQuiet;
    }
}

// The window's client pixels as they are on the screen.
std::vector<DWORD> ClientPixels(HWND hWnd)
{
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    int cx = rc.right, cy = rc.bottom;
    std::vector<DWORD> pixels;
    HDC hWndDC = ::GetDC(hWnd);
    HDC hMem = ::CreateCompatibleDC(hWndDC);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = cx;
    // A negative height makes the section top-down, so row 0 of the vector is the top row of
    // pixels.
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hWndDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    ::BitBlt(hMem, 0, 0, cx, cy, hWndDC, 0, 0, SRCCOPY);
    ::GdiFlush();
    const DWORD* p = static_cast<const DWORD*>(pBits);
    pixels.assign(p, p + static_cast<size_t>(cx) * cy);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    ::ReleaseDC(hWnd, hWndDC);
    return pixels;
}

// Absolute mouse input at a screen point.
INPUT MouseInput(POINT point, DWORD dwFlags)
{
    int cxScreen = ::GetSystemMetrics(SM_CXSCREEN), cyScreen = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // Absolute input runs from 0 to 65535 across the screen. Adding (cx - 2) to the division by
    // (cx - 1) rounds up, so x = 0 maps to 0 and the last pixel maps to 65535.
    in.mi.dx = (point.x * 65535 + (cxScreen - 2)) / (cxScreen - 1);
    in.mi.dy = (point.y * 65535 + (cyScreen - 2)) / (cyScreen - 1);
    // MOVE is added to every event, so each one places the cursor before any button change.
    in.mi.dwFlags = dwFlags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return in;
}

// A press and release at the point, in one batch: a scroll bar tracks the
// press in a loop of its own.
void ClickAt(POINT point)
{
    // The first input only moves the cursor, so the press lands on the point.
    INPUT inputs[] = {MouseInput(point, 0), MouseInput(point, MOUSEEVENTF_LEFTDOWN),
                      MouseInput(point, MOUSEEVENTF_LEFTUP)};
    ::SendInput(3, inputs, sizeof(INPUT));
    Pump();
}

class SplitterViewTest : public ::testing::Test
{
protected:
    // A frame split into rows x cols editor views of one new document with
    // 300 rows; row 10 is 200 characters wide.
    void Open(int nRows, int nCols)
    {
        // The document and frame are created here, and the views are attached to this document
        // through the create context.
        m_pDoc = new CXTPSyntaxEditDoc;
        m_pFrame = new CFrameWnd;
        RECT rc = {20, 20, 620, 420};
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Split", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rc, nullptr, nullptr, 0,
                                     nullptr));
        m_pSplitter = new CSplitterWnd;
        ASSERT_TRUE(m_pSplitter->CreateStatic(m_pFrame, nRows, nCols));
        CCreateContext context;
        // The create context makes every CreateView build an editor view of m_pDoc.
        context.m_pNewViewClass = RUNTIME_CLASS(CXTPSyntaxEditView);
        context.m_pCurrentDoc = m_pDoc;
        for (int row = 0; row < nRows; ++row)
            for (int col = 0; col < nCols; ++col)
                ASSERT_TRUE(m_pSplitter->CreateView(row, col, RUNTIME_CLASS(CXTPSyntaxEditView), SIZE{0, 0}, &context));
        // The new document is started only after all its views exist.
        ASSERT_TRUE(m_pDoc->OnNewDocument());
        m_pDoc->SetTitle("split.c");
        m_pFrame->RecalcLayout();
        m_pFrame->InitialUpdateFrame(m_pDoc, TRUE);
        std::string text;
        for (int i = 1; i <= 300; ++i)
            text += (i == 10 ? std::string(200, 'w') : "row " + std::to_string(i)) + (i < 300 ? "\r\n" : "");
        // The text goes in through the first pane only; the others must see it through the shared
        // buffer.
        Edit(0, 0).InsertString(text.c_str(), 1, 1, FALSE, FALSE);
        for (int row = 0; row < nRows; ++row)
            for (int col = 0; col < nCols; ++col)
            {
                // Each pane starts with its caret and top row at row 1, and is repainted.
                Edit(row, col).SetCurPos(1, 1, FALSE, FALSE);
                Edit(row, col).SetTopRow(1);
                Edit(row, col).Invalidate(FALSE);
            }
        Pump();
    }
    // Loop tests call TearDown themselves and gtest calls it again. The window check and the null
    // pointers make the second call do nothing harmful.
    void TearDown() override
    {
        if (m_pFrame && ::IsWindow(m_pFrame->GetSafeHwnd()))
            m_pFrame->DestroyWindow();
        m_pFrame = nullptr;
        // Pump lets the messages from the destroy finish before the splitter object is deleted.
        Pump();
        delete m_pSplitter;
        m_pSplitter = nullptr;
    }
    CXTPSyntaxEditView* View(int row, int col)
    {
        return static_cast<CXTPSyntaxEditView*>(m_pSplitter->GetPane(row, col));
    }
    CXTPSyntaxEditCtrl& Edit(int row, int col) { return View(row, col)->GetEditCtrl(); }
    // The splitter's bar for a row has the control ID AFX_IDW_VSCROLL_FIRST plus the row; the
    // result is null when there is no bar.
    HWND VertBar(int row) { return ::GetDlgItem(*m_pSplitter, static_cast<int>(AFX_IDW_VSCROLL_FIRST) + row); }
    HWND HorzBar(int col) { return ::GetDlgItem(*m_pSplitter, static_cast<int>(AFX_IDW_HSCROLL_FIRST) + col); }

    CXTPSyntaxEditDoc* m_pDoc = nullptr;
    CFrameWnd* m_pFrame = nullptr;
    CSplitterWnd* m_pSplitter = nullptr;
};
}  // namespace

TEST_F(SplitterViewTest, PanesShareTheBufferAndTheSplittersScrollBars)
{
    Open(2, 2);
    ASSERT_NE(View(1, 1), nullptr);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
        {
            int nRow = -1, nCol = -1;
            EXPECT_EQ(View(row, col)->GetParentSplitter(&nRow, &nCol), m_pSplitter);
            EXPECT_EQ(nRow, row);
            EXPECT_EQ(nCol, col);
            EXPECT_FALSE(View(row, col)->HasOwnScrollBars());
            EXPECT_EQ(Edit(row, col).GetEditBuffer(), m_pDoc->GetBufferManager());
        }
    // The cells fill the splitter, bars between them; the shared scroll
    // bars (on by default) take the right and bottom edges.
    RECT rcA, rcD, rcSplit;
    ::GetWindowRect(View(0, 0)->GetSafeHwnd(), &rcA);
    ::GetWindowRect(View(1, 1)->GetSafeHwnd(), &rcD);
    ::GetWindowRect(m_pSplitter->GetSafeHwnd(), &rcSplit);
    // By default, the splitter shows both shared scroll bars.
    EXPECT_EQ(m_pSplitter->GetScrollStyle(), static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL));
    EXPECT_EQ(rcA.left, rcSplit.left);
    EXPECT_EQ(rcA.top, rcSplit.top);
    // The lower-right pane stops short of the splitter's edges by the width and height of the
    // shared bars.
    EXPECT_EQ(rcD.right, rcSplit.right - ::GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(rcD.bottom, rcSplit.bottom - ::GetSystemMetrics(SM_CYHSCROLL));
    // The space between two panes is the splitter's gap.
    EXPECT_EQ(rcD.left - rcA.right, m_pSplitter->m_cxSplitterGap);
    // No pane has bars of its own.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
        {
            EXPECT_EQ(View(row, col)->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
            EXPECT_EQ(Edit(row, col).GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
            // The control answers with the bars of its pane's row and column.
            ASSERT_NE(Edit(row, col).GetScrollBarCtrl(SB_VERT), nullptr);
            EXPECT_EQ(Edit(row, col).GetScrollBarCtrl(SB_VERT)->GetSafeHwnd(), VertBar(row));
            EXPECT_EQ(Edit(row, col).GetScrollBarCtrl(SB_HORZ)->GetSafeHwnd(), HorzBar(col));
        }

    // The scroll-bar settings become the splitter's scroll style.
    EXPECT_TRUE(View(0, 1)->SetScrollBars(FALSE, TRUE, FALSE, TRUE));
    // The first call leaves only the vertical style, and the second brings both back.
    EXPECT_EQ(m_pSplitter->GetScrollStyle(), static_cast<DWORD>(WS_VSCROLL));
    EXPECT_TRUE(View(0, 1)->SetScrollBars(TRUE, TRUE, FALSE, FALSE));
    EXPECT_EQ(m_pSplitter->GetScrollStyle(), static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL));
}

TEST_F(SplitterViewTest, FlagsReachOnlyThePanesTheyConcern)
{
    // Per the table, flag 1 makes a pane in the same row take the source's top row. Flag 2 makes a
    // pane in the same column follow the source's column, and flag 4 changes neither. A diagonal
    // pane never changes, and flags 3 combine the first two.
    struct Case
    {
        const char* name;
        int nRows, nCols;
        int nFlags;
        int dstRow, dstCol;
        bool bTakesTopRow;
        bool bFollowsColumn;
    } cases[] = {
        {"1x2 flag 1, same row", 1, 2, 1, 0, 1, true, false},
        {"1x2 flag 2, same row", 1, 2, 2, 0, 1, false, false},
        {"1x2 flag 4, same row", 1, 2, 4, 0, 1, false, false},
        {"2x1 flag 1, same column", 2, 1, 1, 1, 0, false, false},
        {"2x1 flag 2, same column", 2, 1, 2, 1, 0, false, true},
        {"2x1 flag 4, same column", 2, 1, 4, 1, 0, false, false},
        {"2x2 flag 1, same row", 2, 2, 1, 0, 1, true, false},
        {"2x2 flag 1, same column", 2, 2, 1, 1, 0, false, false},
        {"2x2 flag 1, diagonal", 2, 2, 1, 1, 1, false, false},
        {"2x2 flag 2, same column", 2, 2, 2, 1, 0, false, true},
        {"2x2 flag 2, same row", 2, 2, 2, 0, 1, false, false},
        {"2x2 flag 4, diagonal", 2, 2, 4, 1, 1, false, false},
        {"2x2 flags 3, same row", 2, 2, 3, 0, 1, true, false},
        {"2x2 flags 3, same column", 2, 2, 3, 1, 0, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open(c.nRows, c.nCols);
        CXTPSyntaxEditCtrl& src = Edit(0, 0);
        CXTPSyntaxEditCtrl& dst = Edit(c.dstRow, c.dstCol);
        // Moving a caret tells the other panes itself (flags 3): the target
        // pane is put back to the top left after the source moved, and the
        // source's top row is set without a notification.
        src.SetCurPos(10, 180, FALSE, FALSE);
        dst.SetCurPos(1, 1, FALSE, FALSE);
        src.SetTopRow(100);
        ASSERT_EQ(src.GetCurCol(), 180);
        ASSERT_EQ(dst.GetTopRow(), 1);
        ASSERT_EQ(dst.GetFirstVisibleColumn(), 1);
        // Only the flags of this case are sent, and Pump lets any posted updates arrive.
        src.NotifyParentUpdate(c.nFlags);
        Pump();
        EXPECT_EQ(dst.GetTopRow(), c.bTakesTopRow ? 100 : 1);
        if (c.bFollowsColumn)
            EXPECT_GT(dst.GetFirstVisibleColumn(), 1);
        else
            EXPECT_EQ(dst.GetFirstVisibleColumn(), 1);
        // The source itself stays where it is.
        EXPECT_EQ(src.GetTopRow(), 100);
        // Each case builds a fresh splitter of its own shape, so the previous one is torn down
        // here.
        TearDown();
    }
}

TEST_F(SplitterViewTest, TypingInOnePaneRepaintsTheOthersAndClearsTheirSelection)
{
    Open(2, 1);
    CXTPSyntaxEditCtrl& src = Edit(0, 0);
    CXTPSyntaxEditCtrl& dst = Edit(1, 0);
    dst.SetSelection(2, 1, 3, 3, FALSE);
    ASSERT_TRUE(dst.HasSelection());
    dst.Invalidate(FALSE);
    Pump();
    // The second pane is captured while its selection is still drawn.
    std::vector<DWORD> before = ClientPixels(dst.GetSafeHwnd());

    // A real click into the first pane, then a typed character at row 1.
    ::SetForegroundWindow(m_pFrame->GetSafeHwnd());
    RECT rc;
    ::GetWindowRect(src.GetSafeHwnd(), &rc);
    ::SetCursorPos(rc.left + 60, rc.top + 5);
    INPUT click[2] = {};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, click, sizeof(INPUT));
    Pump();
    // Clicking into the first pane removes the other pane's selection.
    EXPECT_FALSE(dst.HasSelection());
    src.SetCurPos(1, 1, FALSE, FALSE);
    INPUT key[2] = {};
    key[0].type = key[1].type = INPUT_KEYBOARD;
    // 'Q' is sent without Shift, so the typed character is 'q'.
    key[0].ki.wVk = key[1].ki.wVk = 'Q';
    key[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, key, sizeof(INPUT));
    Pump();
    ASSERT_EQ(RowsOf(*src.GetEditBuffer())[0].substr(0, 1), "q");
    // The second pane shows row 1 too: it has been repainted with the change,
    // without anything invalidating it from outside.
    std::vector<DWORD> after = ClientPixels(dst.GetSafeHwnd());
    // The second pane's pixels changed with no outside invalidation between the two captures.
    EXPECT_NE(before, after);
    src.Invalidate(FALSE);
    dst.Invalidate(FALSE);
    Pump();
    // After a forced repaint, the pixels match, so the repaint triggered by the typing was
    // complete.
    EXPECT_EQ(after, ClientPixels(dst.GetSafeHwnd()));
    EXPECT_TRUE(WriteWindowPng(m_pFrame->GetSafeHwnd(), std::string(LANTROVE_PICTURE_DIR) + "/syntaxedit-splitter-2x1.png"));
}

TEST_F(SplitterViewTest, APaneReplacesItsCaretOnItsScreenLineBelowACollapsedBlock)
{
    Open(2, 1);
    CFakeScreenSchema schema;
    schema.m_pBuffer = m_pDoc->GetBufferManager();
    m_pDoc->GetBufferManager()->GetParseEngine()->SetScreenSchema(&schema);
    schema.AddBlock(3, 1, 8, 4);
    CXTPSyntaxEditCtrl& src = Edit(0, 0);
    CXTPSyntaxEditCtrl& dst = Edit(1, 0);
    dst.ToggleCollapse(3);
    ASSERT_EQ(dst.GetVisibleRowNumber(1, 12), 7);  // rows 4 to 8 hidden
    dst.SetCurPos(12, 2, FALSE, FALSE);
    ::SetForegroundWindow(m_pFrame->GetSafeHwnd());
    dst.SetFocus();
    Pump();
    // The caret belongs to the focused window, so GetCaretPos below reads the second pane's caret.
    ASSERT_EQ(::GetFocus(), dst.GetSafeHwnd());
    // The other pane of the column follows the source's caret column and
    // re-places its own caret.
    src.NotifyParentUpdate(2);
    POINT ptCaret = {};
    ::GetCaretPos(&ptCaret);
    EXPECT_EQ(ptCaret.y, 6 * dst.GetRowHeight());
    // The schema is a local object, so it is detached before it goes away.
    m_pDoc->GetBufferManager()->GetParseEngine()->SetScreenSchema(nullptr);
}

TEST_F(SplitterViewTest, ASharedBarShowsItsPanesAndScrollsAllOfThem)
{
    struct Case
    {
        const char* name;
        int nRows, nCols;
        bool bVertical;
    } cases[] = {
        {"1x2: the row's vertical bar", 1, 2, true},
        {"2x1: the column's horizontal bar", 2, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open(c.nRows, c.nCols);
        HWND hBar = c.bVertical ? VertBar(0) : HorzBar(0);
        ASSERT_NE(hBar, nullptr);
        SCROLLINFO si = {sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
        ASSERT_TRUE(::GetScrollInfo(hBar, SB_CTL, &si));
        // Screen lines count from 1, columns from 0.
        const int nFirst = c.bVertical ? 1 : 0;
        if (c.bVertical)
        {
            // The vertical range covers the 300 screen lines, and its page is the rows that fit in
            // a pane.
            EXPECT_EQ(si.nMax, 300);
            EXPECT_EQ(static_cast<int>(si.nPage), Edit(0, 0).GetRowsPerPage());
        }
        else
        {
            // The horizontal range must cover the 200-character row 10.
            EXPECT_GT(si.nMax, 200) << "the widest row counts";
        }
        EXPECT_EQ(si.nPos, nFirst);
        // Every pane knows the widest row, whichever pane the text came through.
        for (int row = 0; row < c.nRows; ++row)
            for (int col = 0; col < c.nCols; ++col)
                EXPECT_EQ(Edit(row, col).GetMaxRowWidth(), 200);

        // A click on the bar's far arrow moves every pane it serves.
        ::SetForegroundWindow(m_pFrame->GetSafeHwnd());
        CRect rcBar;
        ::GetWindowRect(hBar, &rcBar);
        // The point is 3 pixels inside the bar's far end, on the down or right arrow.
        POINT ptArrow = c.bVertical ? POINT{rcBar.CenterPoint().x, rcBar.bottom - 3}
                                    : POINT{rcBar.right - 3, rcBar.CenterPoint().y};
        ClickAt(ptArrow);
        for (int row = 0; row < c.nRows; ++row)
            for (int col = 0; col < c.nCols; ++col)
            {
                SCOPED_TRACE(testing::Message() << "pane " << row << ", " << col);
                // One arrow click moves every pane it serves by one line or one column.
                EXPECT_EQ(Edit(row, col).GetTopRow(), c.bVertical ? 2 : 1);
                EXPECT_EQ(Edit(row, col).GetFirstVisibleColumn(), c.bVertical ? 1 : 2);
            }
        ASSERT_TRUE(::GetScrollInfo(hBar, SB_CTL, &si));
        EXPECT_EQ(si.nPos, nFirst + 1);
        if (c.nRows == 2)
        {
            EXPECT_TRUE(WriteWindowPng(m_pFrame->GetSafeHwnd(),
                                       std::string(LANTROVE_PICTURE_DIR) + "/syntaxedit-splitter-2x1-scrolled.png"));
        }
        TearDown();
    }
}

TEST_F(SplitterViewTest, TheThumbOfASharedBarReachesTheLastRow)
{
    Open(1, 2);
    ::SetForegroundWindow(m_pFrame->GetSafeHwnd());
    SCROLLBARINFO sbi = {};
    sbi.cbSize = sizeof(sbi);
    ASSERT_TRUE(::GetScrollBarInfo(VertBar(0), OBJID_CLIENT, &sbi));
    // xyThumbTop and xyThumbBottom are relative to the bar's top, so they are added to
    // rcScrollBar.top to find the thumb's middle.
    POINT ptThumb = {(sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2,
                     sbi.rcScrollBar.top + (sbi.xyThumbTop + sbi.xyThumbBottom) / 2};
    std::vector<INPUT> inputs = {MouseInput(ptThumb, 0), MouseInput(ptThumb, MOUSEEVENTF_LEFTDOWN)};
    // Moving in 10-pixel steps keeps the drag within the bar's tracking, ending on its last pixel.
    for (LONG y = ptThumb.y; y < sbi.rcScrollBar.bottom; y += 10)
        inputs.push_back(MouseInput(POINT{ptThumb.x, y}, 0));
    POINT ptEnd = {ptThumb.x, sbi.rcScrollBar.bottom - 1};
    inputs.push_back(MouseInput(ptEnd, 0));
    inputs.push_back(MouseInput(ptEnd, MOUSEEVENTF_LEFTUP));
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Pump();
    // The last top row leaves a full page; for example, 20 rows per page gives top row 281,
    // showing rows 281 to 300.
    int nLastTop = 300 - Edit(0, 0).GetRowsPerPage() + 1;
    EXPECT_EQ(Edit(0, 0).GetTopRow(), nLastTop);
    EXPECT_EQ(Edit(0, 1).GetTopRow(), nLastTop);
}

TEST_F(SplitterViewTest, WithoutScrollBarsNoPaneGrowsBarsOfItsOwn)
{
    Open(2, 1);
    ASSERT_TRUE(View(0, 0)->SetScrollBars(FALSE, FALSE, FALSE, TRUE));
    // With both bars off, the splitter has no bar controls.
    EXPECT_EQ(VertBar(0), nullptr);
    EXPECT_EQ(HorzBar(0), nullptr);
    RECT rcPane, rcSplit;
    ::GetWindowRect(View(1, 0)->GetSafeHwnd(), &rcPane);
    ::GetWindowRect(m_pSplitter->GetSafeHwnd(), &rcSplit);
    // The pane then reaches the splitter's right and bottom edges.
    EXPECT_EQ(rcPane.right, rcSplit.right);
    EXPECT_EQ(rcPane.bottom, rcSplit.bottom);
    // Scrolling and a refresh still set no bar on a pane or its control.
    Edit(0, 0).ScrollBy(5, 3);
    m_pDoc->UpdateAllViews(nullptr, xtpEditHintRefresh, nullptr);
    Pump();
    // ScrollBy(5, 3) moved the top row from 1 to 6.
    EXPECT_EQ(Edit(0, 0).GetTopRow(), 6);
    for (int row = 0; row < 2; ++row)
    {
        EXPECT_EQ(View(row, 0)->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
        EXPECT_EQ(Edit(row, 0).GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    }
}
