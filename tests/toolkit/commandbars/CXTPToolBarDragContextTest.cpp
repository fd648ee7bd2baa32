/*
 * Tests how toolbars and dialog bars move and resize. ToolBarDragTest plays real mouse and
 * keyboard input against a frame from CommandBarsFrameTest to cover tearing a toolbar off, docking
 * it back with a double click, Escape, a WM_QUIT posted during a move, and resizing by the left
 * edge; it also checks dock-bar lookup near a point and KeepOnScreen's clamping.
 * DialogBarResizeTest skips the capture loop: it subclasses the drag context to set the resize
 * state directly and calls ResizeStep once per point, on floating and docked dialog bars.
 */
#include "CXTPToolBarDragContext.h"

#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPDialogBar.h"
#include "CXTPDockBar.h"
#include "CXTPMenuBar.h"
#include "CXTPMonitorHelper.h"
#include "CXTPMouseTracker.h"
#include "CXTPToolBar.h"
#include "CommandBarsFrameFixture.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace
{

// Adds m_pTop, the top dock bar; the frame provides the toolbar and the command bars.
class ToolBarDragTest : public CommandBarsFrameTest
{
protected:
    void SetUp() override
    {
        CommandBarsFrameTest::SetUp();
        ::SetForegroundWindow(*m_pFrame);
        m_pTop = m_pBars->GetDockBar(xtpBarTop);
    }
    // A point on the docked toolbar's gripper, away from every control.
    CPoint GripperPoint() const
    {
        // Three pixels in from the bar's left window edge, at mid height.
        const CRect rc = WindowOf(m_pToolBar);
        return CPoint(rc.left + 3, rc.CenterPoint().y);
    }
    // Presses at the start, moves along the path and releases (or presses
    // Escape first and moves on after it). Each step waits until the test
    // thread has taken the move: a late echo of an earlier pointer position
    // would otherwise move the bar back between the last move and the
    // release or Escape.
    void Drag(CPoint ptStart, std::vector<CPoint> path, bool bEscape = false, CPoint ptAfterEscape = CPoint())
    {
        // The lambda captures by value, so it is handed pointers to these locals. PlayInput must
        // return only after the lambda has run, because bSettled is read right after it.
        CTestThreadProbe probe;
        const CTestThreadProbe* pProbe = &probe;
        bool bSettled = true;
        bool* pSettled = &bSettled;
        ASSERT_TRUE(PlayInput([=] {
            SendMouse(MOUSEEVENTF_MOVE, ptStart.x, ptStart.y);
            *pSettled = pProbe->WaitSettledAt(ptStart) && *pSettled;
            SendMouse(MOUSEEVENTF_LEFTDOWN);
            for (CPoint pt : path)
            {
                SendMouse(MOUSEEVENTF_MOVE, pt.x, pt.y);
                *pSettled = pProbe->WaitSettledAt(pt) && *pSettled;
            }
            if (bEscape)
            {
                // Escape is pressed and released while the button is still held. The move that
                // follows shows whether the bar still tracks the pointer, and the button is
                // released last.
                SendKey(VK_ESCAPE, FALSE);
                SendKey(VK_ESCAPE, TRUE);
                SendMouse(MOUSEEVENTF_MOVE, ptAfterEscape.x, ptAfterEscape.y);
            }
            SendMouse(MOUSEEVENTF_LEFTUP);
        }));
        EXPECT_TRUE(bSettled) << "a move was not taken within the bound";
    }
    // Sends the double click synchronously in client coordinates, then lets pending layout and
    // paint messages run.
    void DoubleClickAt(CPoint ptClient)
    {
        ::SendMessageA(m_pToolBar->GetSafeHwnd(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(ptClient.x, ptClient.y));
        Settle();
    }

    // Set in SetUp.
    CXTPDockBar* m_pTop = nullptr;
};

TEST_F(ToolBarDragTest, ATornOffToolbarFloatsUnderTheMouseAndADoubleClickReturnsItToItsRow)
{
    // The toolbar starts in row 1 of the top dock bar.
    ASSERT_EQ(m_pTop->FindRow(m_pToolBar), 1);
    const CRect rcDocked = WindowOf(m_pToolBar);
    const CPoint ptStart = GripperPoint();
    const CPoint ptEnd(300, 260);
    // The first step, 40 pixels down, pulls the bar off its dock before it travels to ptEnd.
    Drag(ptStart, {CPoint(ptStart.x + 10, ptStart.y + 40), CPoint(250, 200), ptEnd});
    Settle();

    EXPECT_EQ(m_pToolBar->GetPosition(), xtpBarFloating);
    EXPECT_EQ(m_pToolBar->GetDockBar(), nullptr);
    // Only one row remains on the top dock bar once the torn-off toolbar's row is gone.
    EXPECT_EQ(m_pTop->GetRowCount(), 1);
    EXPECT_TRUE(m_pToolBar->GetStyle() & WS_POPUP);
    const CRect rcFloating = WindowOf(m_pToolBar);
    EXPECT_TRUE(rcFloating.PtInRect(ptEnd)) << RectText(rcFloating);
    // The drag context remembers the floating bar's top-left, which a later float can reuse.
    EXPECT_EQ(m_pToolBar->GetDragContext()->GetFloatingPosition(), rcFloating.TopLeft());
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_TRUE(m_pBars->GetOptions()->bDirtyState);
    WriteFramePng("commandbars-toolbar-floating.png");

    // The caption strip has no control: a double click docks the bar again.
    DoubleClickAt(CPoint(4, 4));
    EXPECT_EQ(m_pToolBar->GetPosition(), xtpBarTop);
    EXPECT_EQ(m_pToolBar->GetDockBar(), m_pTop);
    EXPECT_EQ(m_pTop->FindRow(m_pToolBar), 1);
    // It comes back to the same row at exactly the same top-left as before.
    EXPECT_EQ(WindowOf(m_pToolBar).TopLeft(), rcDocked.TopLeft());
}

TEST_F(ToolBarDragTest, ADoubleClickFloatsADockedToolbarOnlyWhenTheOptionSaysSo)
{
    // FALSE runs first. The bar stays docked then, so the TRUE iteration also double-clicks a
    // docked bar.
    for (BOOL bDblClickFloat : {FALSE, TRUE})
    {
        m_pBars->GetOptions()->bDblClickFloat = bDblClickFloat;
        const CRect rc = ClientOf(m_pToolBar);
        DoubleClickAt(CPoint(3, rc.CenterPoint().y));
        EXPECT_EQ(m_pToolBar->GetPosition() == xtpBarFloating, bDblClickFloat != FALSE) << bDblClickFloat;
    }
    // Without a remembered floating position it floats where it was docked.
    EXPECT_EQ(WindowOf(m_pToolBar).left, WindowOf(m_pTop).left);
}

TEST_F(ToolBarDragTest, EscapeEndsTheMoveWithTheToolbarWhereItIsThen)
{
    const CPoint ptStart = GripperPoint();
    const CPoint ptEscape(300, 260);
    // Escape is pressed at ptEscape and the mouse then moves on to (450, 330). The bar must stay
    // where it was when Escape was pressed.
    Drag(ptStart, {CPoint(250, 200), ptEscape}, true, CPoint(450, 330));
    Settle();
    EXPECT_EQ(m_pToolBar->GetPosition(), xtpBarFloating);
    const CRect rc = WindowOf(m_pToolBar);
    EXPECT_TRUE(rc.PtInRect(ptEscape)) << RectText(rc);
    EXPECT_FALSE(rc.PtInRect(CPoint(450, 330))) << RectText(rc);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ToolBarDragTest, AQuitPostedDuringAMoveEndsTheLoopAndIsKept)
{
    const CPoint ptStart = GripperPoint();
    // The player thread posts WM_QUIT to this thread, which runs the move loop.
    const DWORD dwThread = ::GetCurrentThreadId();
    std::atomic<bool> bCaptured(false);
    std::thread player([=, &bCaptured] {
        SendMouse(MOUSEEVENTF_MOVE, ptStart.x, ptStart.y);
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        SendMouse(MOUSEEVENTF_MOVE, 300, 260);
        // The quit is posted only once this thread holds the capture, so it arrives while the move
        // loop is running. Exit code 9 is what identifies it afterwards.
        bCaptured = WaitForCapture(dwThread, true);
        ::PostThreadMessageA(dwThread, WM_QUIT, 9, 0);
        // The button is released only after the capture has gone, so the release cannot be what
        // ends the loop.
        WaitForCapture(dwThread, false);
        SendMouse(MOUSEEVENTF_LEFTUP);
    });
    // Every message is taken here, as the program's loop would: a helper
    // pump that dispatches (and so drops) WM_QUIT must not run while the
    // move loop may hand the quit back.
    int nExitCode = -1;
    const DWORD dwStart = ::GetTickCount();
    // DWORD subtraction stays correct across a GetTickCount wrap. The 20-second bound only keeps a
    // hung loop from blocking the test.
    while (nExitCode == -1 && ::GetTickCount() - dwStart < 20000)  // generous: the loop ends at the quit
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (msg.message == WM_QUIT)
            {
                // Receiving WM_QUIT here means the move loop put the quit back in the queue; its
                // wParam must still be 9.
                nExitCode = static_cast<int>(msg.wParam);
                break;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(5);
    }
    player.join();
    EXPECT_TRUE(bCaptured);
    EXPECT_EQ(nExitCode, 9);
    EXPECT_EQ(::GetCapture(), nullptr);
    // The mouse tracker's lock count must be back to zero once the loop has ended.
    EXPECT_EQ(GetMouseTracker()->m_nLock, 0);
    // Lets messages still pending from the test run before teardown.
    PumpFor(50);
}

TEST_F(ToolBarDragTest, ResizingAFloatingToolbarByItsLeftEdgeKeepsItsRightEdge)
{
    ASSERT_TRUE(m_pBars->FloatCommandBar(m_pToolBar));
    ::SetWindowPos(m_pToolBar->GetSafeHwnd(), nullptr, 200, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    const CRect rcBefore = WindowOf(m_pToolBar);
    ASSERT_GT(rcBefore.Width(), 100);
    const CPoint ptEdge(rcBefore.left + 1, rcBefore.CenterPoint().y);
    // Precondition: one pixel inside the left edge must hit-test as HTLEFT, or the drag would move
    // the bar instead of resizing it.
    EXPECT_EQ(::SendMessageA(m_pToolBar->GetSafeHwnd(), WM_NCHITTEST, 0, MAKELPARAM(ptEdge.x, ptEdge.y)), HTLEFT);
    // The left edge is dragged right by half the bar's width, so the bar's width shrinks while its
    // right edge should stay put.
    Drag(ptEdge, {CPoint(ptEdge.x + 20, ptEdge.y), CPoint(ptEdge.x + rcBefore.Width() / 2, ptEdge.y)});
    Settle();
    const CRect rcAfter = WindowOf(m_pToolBar);
    EXPECT_EQ(rcAfter.right, rcBefore.right) << RectText(rcAfter);
    EXPECT_LT(rcAfter.Width(), rcBefore.Width());
    EXPECT_GT(rcAfter.Height(), rcBefore.Height()) << RectText(rcBefore) << RectText(rcAfter);  // the buttons wrapped
    // The width reached by the resize becomes the most-recently-used width.
    EXPECT_EQ(m_pToolBar->GetMRUWidth(), rcAfter.Width());
    EXPECT_EQ(m_pToolBar->GetDragContext()->GetMode(), HTLEFT);
}

TEST_F(ToolBarDragTest, TheDockBarNearAPointIsTheCurrentOneFirst)
{
    CXTPDockBar* pLeft = m_pBars->GetDockBar(xtpBarLeft);
    const CRect rcTop = WindowOf(m_pTop);
    const CRect rcLeft = WindowOf(pLeft);
    // Within 20 pixels of both the top and the left dock bar.
    const CPoint ptBoth(rcLeft.left + 5, rcTop.bottom + 5);
    struct Case
    {
        CPoint point;
        CXTPDockBar* pPreferred;
        CXTPDockBar* pExpected;
    };
    // Without a preference the top bar wins; a preferred bar that is also near wins instead. At 19
    // pixels below the top bar it is still found, but at 20 pixels nothing is found, even when the
    // left bar is preferred.
    const Case cases[] = {
        {ptBoth, nullptr, m_pTop},
        {ptBoth, pLeft, pLeft},
        {CPoint(rcTop.CenterPoint().x, rcTop.bottom + 19), nullptr, m_pTop},
        {CPoint(rcTop.CenterPoint().x, rcTop.bottom + 20), nullptr, nullptr},
        {CPoint(rcTop.CenterPoint().x, rcTop.bottom + 20), pLeft, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_pBars->FindDockBarAt(c.point, c.pPreferred), c.pExpected) << c.point.x << "," << c.point.y;
}

// KeepOnScreen keeps the rectangle's size and shifts it so that at least 10 pixels overlap the
// work area on each axis. For example, 1275..1375 on a 1280-wide area moves to 1270..1370, and
// -300..-200 moves to -90..10. A rectangle already exactly 10 pixels in stays as it is.
TEST(ToolBarDragContextTest, AFloatingRectangleKeepsTenPixelsOnTheWorkArea)
{
    const CRect rcWork(0, 0, 1280, 1000);
    struct Case
    {
        CRect rc;
        CRect expected;
    };
    const Case cases[] = {
        {CRect(100, 100, 200, 130), CRect(100, 100, 200, 130)},
        {CRect(1275, 100, 1375, 130), CRect(1270, 100, 1370, 130)},
        {CRect(100, 995, 200, 1025), CRect(100, 990, 200, 1020)},
        {CRect(100, -50, 200, -20), CRect(100, -20, 200, 10)},
        {CRect(-300, 100, -200, 130), CRect(-90, 100, 10, 130)},
        {CRect(1270, 990, 1370, 1020), CRect(1270, 990, 1370, 1020)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RectText(CXTPToolBarDragContext::KeepOnScreen(c.rc, rcWork)), RectText(c.expected)) << RectText(c.rc);
}

} // namespace

// The resize step of dialog bars, driven step by step without the capture
// loop (the loop is the toolbars' one, tested above).

namespace
{

// Exposes the drag context's resize state so a test can start a resize without the capture loop.
class CResizeProbe : public CXTPToolBarDragContext
{
public:
    using CXTPToolBarDragContext::CXTPToolBarDragContext;
    // As Resize starts: the mode, the point and the window's rectangle.
    void Begin(int nHitCode, CPoint point)
    {
        // Sets the mode, the last point and the floating rectangle, taken from the window's
        // current rectangle, before any ResizeStep is called.
        m_nMode = nHitCode;
        m_ptLast = point;
        ::GetWindowRect(m_pBar->GetSafeHwnd(), &m_rcFloating);
    }
};

class DialogBarResizeTest : public CommandBarsFrameTest
{
protected:
    CXTPDialogBar* AddDialogBar(int nPosition)
    {
        // Adds a bar created from the dialog-bar runtime class. Its layout is only computed when
        // the add succeeds; callers check for null.
        auto* pBar = static_cast<CXTPDialogBar*>(m_pBars->Add("Dialog", nPosition, RUNTIME_CLASS(CXTPDialogBar)));
        if (pBar)
            pBar->OnRecalcLayout();
        return pBar;
    }
    // Resizes by the hit code from a point through the offsets, one step
    // each.
    void Steps(CXTPDialogBar* pBar, int nHitCode, std::vector<CSize> offsets)
    {
        // Every call makes a fresh probe starting at (600, 500). Offsets add up within one call
        // but not across calls.
        CResizeProbe probe(pBar);
        CPoint point(600, 500);
        probe.Begin(nHitCode, point);
        for (CSize offset : offsets)
        {
            point += offset;
            probe.ResizeStep(point);
        }
    }
};

TEST_F(DialogBarResizeTest, AFloatingDialogBarFollowsEveryEdgeTheHitCodeNames)
{
    CXTPDialogBar* pBar = AddDialogBar(xtpBarFloating);
    ASSERT_NE(pBar, nullptr);
    struct Case
    {
        int nHitCode;
        CSize offset;
        CRect change;  // added to the window rectangle's edges
    };
    // Each hit code moves only the edges it names. For example, HTLEFT with (-25, 60) moves the
    // left edge by -25 and ignores the vertical 60.
    const Case cases[] = {
        {HTBOTTOMRIGHT, CSize(40, 30), CRect(0, 0, 40, 30)},
        {HTTOPLEFT, CSize(20, 10), CRect(20, 10, 0, 0)},
        {HTLEFT, CSize(-25, 60), CRect(-25, 0, 0, 0)},
        {HTBOTTOM, CSize(50, 15), CRect(0, 0, 0, 15)},
        {HTTOPRIGHT, CSize(-30, -12), CRect(0, -12, -30, 0)},
        {HTBOTTOMLEFT, CSize(5, -7), CRect(5, 0, 0, -7)},
        {HTTOP, CSize(9, 9), CRect(0, 9, 0, 0)},
        {HTRIGHT, CSize(11, 11), CRect(0, 0, 11, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nHitCode);
        ::SetWindowPos(pBar->GetSafeHwnd(), nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        const CRect rcBefore = WindowOf(pBar);
        const CSize szClient = pBar->GetFloatingClientSize();
        Steps(pBar, c.nHitCode, {c.offset});
        const CRect rcAfter = WindowOf(pBar);
        const CRect expected(rcBefore.left + c.change.left, rcBefore.top + c.change.top,
                             rcBefore.right + c.change.right, rcBefore.bottom + c.change.bottom);
        EXPECT_EQ(RectText(rcAfter), RectText(expected));
        // The client size changes by exactly as much as the window size does.
        EXPECT_EQ(pBar->GetFloatingClientSize(), szClient + (expected.Size() - rcBefore.Size()));
    }
}

TEST_F(DialogBarResizeTest, ACornerDraggedPastTheMinimumStopsAndComesBackWithTheMouse)
{
    CXTPDialogBar* pBar = AddDialogBar(xtpBarFloating);
    ASSERT_NE(pBar, nullptr);
    ::SetWindowPos(pBar->GetSafeHwnd(), nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const CRect rcStart = WindowOf(pBar);
    CResizeProbe probe(pBar);
    CPoint point(600, 500);
    probe.Begin(HTBOTTOMRIGHT, point);
    // Moves the mouse 400 pixels up and left in 40 steps of 10, well past the point where the bar
    // stops shrinking.
    for (int i = 0; i < 40; ++i)  // 400 pixels up and left
        probe.ResizeStep(point += CSize(-10, -10));
    // The last size with both sides at least 50 stays.
    const CRect rc = WindowOf(pBar);
    EXPECT_EQ(rc.TopLeft(), rcStart.TopLeft());
    EXPECT_GE(rc.Width(), 50);
    EXPECT_GE(rc.Height(), 50);
    // The bar shrinks in 10-pixel steps, so where it stops the smaller side is under 60.
    EXPECT_LT(std::min(rc.Width(), rc.Height()), 60);
    // Width and height shrink by the same amount, so both stop on the same step.
    EXPECT_EQ(rcStart.Width() - rc.Width(), rcStart.Height() - rc.Height());

    // Back out along the same way: the bar grows only once the mouse passes
    // the place where it stopped, and ends as it began.
    for (int i = 0; i < 40; ++i)
    {
        probe.ResizeStep(point += CSize(10, 10));
        // For the first 20 steps back the mouse has not yet returned past the point where the bar
        // stopped, so nothing may change.
        if (i < 20)
        {
            EXPECT_EQ(RectText(WindowOf(pBar)), RectText(rc)) << i;
        }
    }
    EXPECT_EQ(RectText(WindowOf(pBar)), RectText(rcStart));
}

TEST_F(DialogBarResizeTest, ARectangleOffTheWorkAreaIsRefused)
{
    CXTPDialogBar* pBar = AddDialogBar(xtpBarFloating);
    ASSERT_NE(pBar, nullptr);
    // The bar is placed so that its right edge lies 100 pixels left of the work area.
    const CRect rcWork = GetMonitorHelper()->GetWorkRect(pBar->GetSafeHwnd());
    const CSize size = WindowOf(pBar).Size();
    ::SetWindowPos(pBar->GetSafeHwnd(), nullptr, rcWork.left - size.cx - 100, 200, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const CRect rcBefore = WindowOf(pBar);
    // A 40-pixel step leaves the bar still outside the work area, so it is refused and the window
    // is unchanged.
    Steps(pBar, HTRIGHT, {CSize(40, 0)});
    EXPECT_EQ(RectText(WindowOf(pBar)), RectText(rcBefore));
    // Reaching into the work area it is taken.
    Steps(pBar, HTRIGHT, {CSize(140, 0)});
    EXPECT_EQ(WindowOf(pBar).right, rcBefore.right + 140);
}

TEST_F(DialogBarResizeTest, ADockedDialogBarTakesTheHeightFromItsBottomEdge)
{
    // Docked at the top, so only the bottom edge can resize it.
    CXTPDialogBar* pBar = AddDialogBar(xtpBarTop);
    ASSERT_NE(pBar, nullptr);
    Settle();
    const CRect rcBefore = WindowOf(pBar);
    const CSize szClient = pBar->GetDockedClientSize();
    Steps(pBar, HTBOTTOM, {CSize(30, 25)});
    // The 30-pixel horizontal part of the step is ignored; only the docked client height grows, by
    // 25.
    EXPECT_EQ(pBar->GetDockedClientSize(), CSize(szClient.cx, szClient.cy + 25));
    Settle();
    EXPECT_EQ(WindowOf(pBar).Height(), rcBefore.Height() + 25);
    // The top edge stays put; the bar grows downward.
    EXPECT_EQ(WindowOf(pBar).top, rcBefore.top);
}

} // namespace
