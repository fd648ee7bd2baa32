/*
 * Builds a static CSplitterWnd of CScrollPane views inside a popup parent and checks its shared
 * scroll bars: where they sit, how a pane's scroll calls reach them, and which panes get each
 * bar's messages. The SplitterTest fixture creates the parent, the splitter and the panes, and
 * finds each shared bar as a splitter child by its id. The last test presses bar arrows with
 * synthesized mouse input, so it brings the parent to the foreground first. Each pane logs the
 * scroll codes it receives, to compare with an expected list.
 */
#include "CSplitterWnd.h"

#include "CView.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A pane that records the scroll codes it receives.
class CScrollPane : public CView
{
    DECLARE_DYNCREATE(CScrollPane)

public:
    // Holds the message in the high 16 bits and the scroll code in the low bits; Code packs
    // expected values the same way so the vectors compare equal.
    std::vector<int> m_codes;  // (message << 16) | scroll code

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The code is recorded before the base class sees the message, so the log does not depend
        // on how the base class handles it.
        if (message == WM_HSCROLL || message == WM_VSCROLL)
            m_codes.push_back(static_cast<int>((message << 16) | LOWORD(wParam)));
        return CView::WindowProc(message, wParam, lParam);
    }
};

IMPLEMENT_DYNCREATE(CScrollPane, CView)

int Code(UINT message, int nCode)
{
    return static_cast<int>((message << 16) | static_cast<UINT>(nCode));
}

// Absolute mouse input at a screen point.
INPUT MouseInput(POINT point, DWORD dwFlags)
{
    int cxScreen = ::GetSystemMetrics(SM_CXSCREEN), cyScreen = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // Absolute coordinates run from 0 to 65535 across the screen. Dividing by cx-1 puts the last
    // pixel at 65535, and adding cx-2 first rounds the quotient up. For example, with cx=1920 and
    // x=1919: (1919*65535+1918)/1919 = 65535.
    in.mi.dx = (point.x * 65535 + (cxScreen - 2)) / (cxScreen - 1);
    in.mi.dy = (point.y * 65535 + (cyScreen - 2)) / (cyScreen - 1);
    in.mi.dwFlags = dwFlags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return in;
}

// The placement of a child in its parent's client coordinates.
CRect Placement(HWND hWnd)
{
    CRect rect;
    ::GetWindowRect(hWnd, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Open must run before any helper is used; destroying the parent also destroys the splitter, the
// panes and the bars, which are its descendants.
class SplitterTest : public ::testing::Test
{
protected:
    void Open(int nRows, int nCols, DWORD dwScroll)
    {
        ASSERT_TRUE(m_parent.CreateEx(0, TestWindowClass(), "Splitter", WS_POPUP | WS_VISIBLE, 40, 40, 400, 300, nullptr,
                                      nullptr));
        // The scroll style passed here decides which shared bars the splitter creates.
        ASSERT_TRUE(m_splitter.CreateStatic(&m_parent, nRows, nCols, WS_CHILD | WS_VISIBLE | dwScroll));
        for (int row = 0; row < nRows; ++row)
            for (int col = 0; col < nCols; ++col)
                ASSERT_TRUE(m_splitter.CreateView(row, col, RUNTIME_CLASS(CScrollPane), SIZE{0, 0}, nullptr));
        // Lets creation and layout messages settle before the tests measure placements.
        PumpUntilIdle();
    }
    // TearDown can run twice for one test, because the last test calls it for each case. The
    // GetSafeHwnd check makes a second call skip the destroyed parent.
    void TearDown() override
    {
        if (m_parent.GetSafeHwnd())
            m_parent.DestroyWindow();
        PumpUntilIdle();
    }
    CScrollPane* Pane(int row, int col) { return static_cast<CScrollPane*>(m_splitter.GetPane(row, col)); }
    // Shared horizontal bars have ids AFX_IDW_HSCROLL_FIRST plus their column, and vertical bars
    // AFX_IDW_VSCROLL_FIRST plus their row. GetDlgItem returns null when no such bar exists.
    HWND HorzBar(int col) { return ::GetDlgItem(m_splitter, static_cast<int>(AFX_IDW_HSCROLL_FIRST) + col); }
    HWND VertBar(int row) { return ::GetDlgItem(m_splitter, static_cast<int>(AFX_IDW_VSCROLL_FIRST) + row); }
    // Every pane can scroll 100 positions by pages of 10.
    void GiveEveryPaneARange()
    {
        for (int row = 0; row < m_splitter.GetRowCount(); ++row)
            for (int col = 0; col < m_splitter.GetColumnCount(); ++col)
            {
                // Sets nMin 0, nMax 99, nPage 10 and nPos 0, so the position can go up to 99-10+1
                // = 90.
                SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
                Pane(row, col)->SetScrollInfo(SB_VERT, &si);
                Pane(row, col)->SetScrollInfo(SB_HORZ, &si);
            }
    }

    CWnd m_parent;
    CSplitterWnd m_splitter;
};

} // namespace

// For a 2x2 grid, each column's horizontal bar must span that column along the splitter's bottom
// edge, and each row's vertical bar must span that row along the right edge. Exactly two bars of
// each kind exist.
TEST_F(SplitterTest, SharedBarsLieAlongTheirColumnsAndRows)
{
    Open(2, 2, WS_HSCROLL | WS_VSCROLL);
    CRect rcClient;
    m_splitter.GetClientRect(rcClient);
    const int cxBar = ::GetSystemMetrics(SM_CXVSCROLL), cyBar = ::GetSystemMetrics(SM_CYHSCROLL);
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_NE(HorzBar(i), nullptr);
        ASSERT_NE(VertBar(i), nullptr);
        // Column i's bar runs below that column, row i's bar right of that row.
        CRect rcColumn = Placement(Pane(1, i)->GetSafeHwnd());
        // The bottom-row pane gives the column's left and right edges; the right-column pane gives
        // the row's top and bottom.
        CRect rcRow = Placement(Pane(i, 1)->GetSafeHwnd());
        EXPECT_EQ(RectText(Placement(HorzBar(i))),
                  RectText(CRect(rcColumn.left, rcClient.bottom - cyBar, rcColumn.right, rcClient.bottom)));
        EXPECT_EQ(RectText(Placement(VertBar(i))),
                  RectText(CRect(rcClient.right - cxBar, rcRow.top, rcClient.right, rcRow.bottom)));
    }
    EXPECT_EQ(HorzBar(2), nullptr);
    EXPECT_EQ(VertBar(2), nullptr);
    PumpUntilIdle();
    WriteWindowPng(m_parent, "splitter-shared-bars.png");

    // Without the horizontal style its bars go and the panes reach the bottom.
    m_splitter.SetScrollStyle(WS_VSCROLL);
    // SetScrollStyle relayouts at once: the horizontal bars go while the vertical ones stay.
    // Clearing both styles then frees the right edge as well.
    EXPECT_EQ(HorzBar(0), nullptr);
    EXPECT_NE(VertBar(1), nullptr);
    EXPECT_EQ(Placement(Pane(1, 0)->GetSafeHwnd()).bottom, rcClient.bottom);
    EXPECT_EQ(Placement(Pane(1, 1)->GetSafeHwnd()).right, rcClient.right - cxBar);
    m_splitter.SetScrollStyle(0);
    EXPECT_EQ(VertBar(0), nullptr);
    EXPECT_EQ(Placement(Pane(1, 1)->GetSafeHwnd()).right, rcClient.right);
}

// A pane without scroll styles of its own gets its row's shared vertical bar and its column's
// shared horizontal bar from GetScrollBarCtrl. Scroll calls made on the pane land on those bars.
TEST_F(SplitterTest, APaneWithoutBarsOfItsOwnDrivesTheSharedOnes)
{
    Open(2, 2, WS_HSCROLL | WS_VSCROLL);
    CScrollPane* pPane = Pane(0, 1);
    ASSERT_NE(pPane->GetScrollBarCtrl(SB_VERT), nullptr);
    EXPECT_EQ(pPane->GetScrollBarCtrl(SB_VERT)->GetSafeHwnd(), VertBar(0));
    EXPECT_EQ(pPane->GetScrollBarCtrl(SB_HORZ)->GetSafeHwnd(), HorzBar(1));

    SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 30, 0};
    pPane->SetScrollInfo(SB_VERT, &si);
    SCROLLINFO read = {sizeof(read), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(::GetScrollInfo(VertBar(0), SB_CTL, &read));
    EXPECT_EQ(read.nMax, 99);
    EXPECT_EQ(read.nPos, 30);
    EXPECT_EQ(pPane->GetScrollPos(SB_VERT), 30);
    // Pane (1,0) reads row 1's bar, which still holds 0, so the 30 set on row 0 stays on that
    // row's bar.
    EXPECT_EQ(Pane(1, 0)->GetScrollPos(SB_VERT), 0);  // the other row's bar
    // The pane never grows a bar of its own.
    EXPECT_EQ(pPane->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);

    // Hiding a shared bar disables it in its place; a range that fits the
    // page does the same.
    pPane->ShowScrollBar(SB_VERT, FALSE);
    EXPECT_TRUE(::IsWindowVisible(VertBar(0)));
    EXPECT_FALSE(::IsWindowEnabled(VertBar(0)));
    pPane->ShowScrollBar(SB_VERT, TRUE);
    EXPECT_TRUE(::IsWindowEnabled(VertBar(0)));
    SCROLLINFO fits = {sizeof(fits), SIF_RANGE | SIF_PAGE, 0, 5, 10, 0, 0};
    pPane->SetScrollInfo(SB_VERT, &fits);
    EXPECT_TRUE(::IsWindowVisible(VertBar(0)));
    EXPECT_EQ(pPane->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);

    // A pane with a bar of its own keeps it.
    pPane->ModifyStyle(0, WS_VSCROLL);
    // Once the pane has WS_VSCROLL, GetScrollBarCtrl returns null for that direction, while the
    // horizontal direction still uses the shared bar.
    EXPECT_EQ(pPane->GetScrollBarCtrl(SB_VERT), nullptr);
    EXPECT_NE(pPane->GetScrollBarCtrl(SB_HORZ), nullptr);
}

// Pressing one arrow of a shared bar must deliver the line code and then SB_ENDSCROLL to exactly
// the panes of that bar's row or column, and nothing to the other panes.
TEST_F(SplitterTest, ABarsMessagesReachThePanesOfItsRowOrColumn)
{
    const int cxBar = ::GetSystemMetrics(SM_CXVSCROLL), cyBar = ::GetSystemMetrics(SM_CYHSCROLL);
    struct Case
    {
        const char* name;
        bool bVertical;
        int nIndex;  // row or column of the bar
        int nCode;
    } cases[] = {
        {"row 0's down arrow", true, 0, SB_LINEDOWN},
        {"row 1's up arrow", true, 1, SB_LINEUP},
        {"column 1's right arrow", false, 1, SB_LINERIGHT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh splitter, so every pane's log starts empty.
        Open(2, 2, WS_HSCROLL | WS_VSCROLL);
        GiveEveryPaneARange();
        // Room for the up arrow to act.
        for (int i = 0; i < 2; ++i)
        {
            // Position 50, inside the range 0 to 90, gives both the backward and forward arrows
            // room to move.
            Pane(i, 0)->SetScrollPos(SB_VERT, 50);
            Pane(0, i)->SetScrollPos(SB_HORZ, 50);
        }
        HWND hBar = c.bVertical ? VertBar(c.nIndex) : HorzBar(c.nIndex);
        CRect rcBar;
        ::GetWindowRect(hBar, &rcBar);
        POINT point;
        // Aims 3 pixels inside the arrow end of the bar, centred across its thickness; the
        // horizontal case only targets the right arrow.
        if (c.bVertical)
            point = {rcBar.left + cxBar / 2, c.nCode == SB_LINEDOWN ? rcBar.bottom - 3 : rcBar.top + 3};
        else
            point = {rcBar.right - 3, rcBar.top + cyBar / 2};
        ::SetForegroundWindow(m_parent);
        // The bar tracks the press in a loop of its own: the release goes in
        // with it.
        INPUT inputs[] = {MouseInput(point, 0), MouseInput(point, MOUSEEVENTF_LEFTDOWN),
                          MouseInput(point, MOUSEEVENTF_LEFTUP)};
        ::SendInput(3, inputs, sizeof(INPUT));
        // Delivers the synthesized input, and the scroll messages it causes, before the logs are
        // read.
        PumpUntilIdle();
        UINT message = c.bVertical ? WM_VSCROLL : WM_HSCROLL;
        // One click gives a single line code, followed by SB_ENDSCROLL on release.
        const std::vector<int> expected = {Code(message, c.nCode), Code(message, SB_ENDSCROLL)};
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 2; ++col)
            {
                SCOPED_TRACE(testing::Message() << "pane " << row << ", " << col);
                // A vertical bar reaches the panes whose row equals its index; a horizontal bar
                // reaches the panes whose column does.
                bool bReached = c.bVertical ? row == c.nIndex : col == c.nIndex;
                EXPECT_EQ(Pane(row, col)->m_codes, bReached ? expected : std::vector<int>());
            }
        // Destroys this case's windows so the next Open can create the parent again; the later
        // automatic call is tolerated by the GetSafeHwnd check.
        TearDown();
    }
}
