/*
 * Tests CXTPSplitDragTracker, which draws a split bar by inverting pixels and runs a modal drag
 * loop on a window's message queue. Most tests post their mouse moves, key presses, WM_APP or quit
 * messages first and only then call RunDragLoop, so the loop consumes them in order and returns on
 * its own. The loop returns TRUE on a button release, with the clamped bar rectangle written back,
 * and FALSE on Escape or a quit message. Screen pixels sampled before and after each loop show
 * that the bar and the extra rectangle are erased. The last test covers the mouse monitor that
 * swallows a click outside a window and gives the focus to its owner.
 */
#include "CXTPSplitDragTracker.h"
#include "XTPMouseMonitor.h"

#include "CWnd.h"
#include "CommonTestHelpers.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

// Drawing the same rectangle twice must restore the canvas, because inverting a pixel twice gives
// back its colour.
TEST(CXTPSplitDragTracker, DrawingTwiceLeavesNoTrace)
{
    for (BOOL bSolid : {TRUE, FALSE})
    {
        CTestCanvas canvas(16, 16, RGB(0x20, 0x40, 0x60));
        CXTPSplitDragTracker tracker(bSolid);
        tracker.DrawTrackerRect(CRect(2, 2, 10, 10));  // no DC: nothing
        // Without a tracking DC the previous call drew nothing; here the canvas DC is assigned
        // directly.
        tracker.m_pTrackingDC = canvas.GetDC();
        // Each colour byte is inverted: 0x20 becomes 0xDF, 0x40 becomes 0xBF and 0x60 becomes
        // 0x9F.
        tracker.DrawTrackerRect(CRect(2, 2, 10, 10));
        // The halftone inverts every other pixel.
        EXPECT_EQ(canvas.Pixel(3, 2), RGB(0xDF, 0xBF, 0x9F)) << bSolid;
        // Pixel (2, 2) is inverted only by the solid bar; the halftone pattern skips it while it
        // inverts (3, 2).
        EXPECT_EQ(canvas.Pixel(2, 2), bSolid ? RGB(0xDF, 0xBF, 0x9F) : RGB(0x20, 0x40, 0x60)) << bSolid;
        // Pixel (1, 1) lies outside the rectangle and keeps its colour.
        EXPECT_EQ(canvas.Pixel(1, 1), RGB(0x20, 0x40, 0x60));
        // The second drawing inverts the same pixels back.
        tracker.DrawTrackerRect(CRect(2, 2, 10, 10));
        EXPECT_EQ(canvas.Pixel(3, 2), RGB(0x20, 0x40, 0x60)) << bSolid;
    }
}

namespace {

// The screen's pixels in a rectangle.
std::vector<COLORREF> ScreenPixels(const CRect& rc)
{
    // Samples every third pixel in both directions: the 300 by 200 area used here gives 100
    // columns by 67 rows, 6700 values.
    HDC hScreen = ::GetDC(nullptr);
    std::vector<COLORREF> pixels;
    for (int y = rc.top; y < rc.bottom; y += 3)
    {
        for (int x = rc.left; x < rc.right; x += 3)
            pixels.push_back(::GetPixel(hScreen, x, y));
    }
    ::ReleaseDC(nullptr, hScreen);
    return pixels;
}

class DragTrackerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A popup without a border at (100, 100), so a client point maps to the screen by adding
        // 100 to each coordinate.
        ASSERT_TRUE(m_wnd.CreateEx(0, TestWindowClass(), "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                                   nullptr));
        // Handles the messages the new window queued, before a test posts its own for the drag
        // loop.
        PumpUntilIdle();
    }
    void TearDown() override
    {
        m_wnd.DestroyWindow();
        PumpUntilIdle();
    }
    // Posted, not sent, so the move waits in the queue until RunDragLoop reads it.
    void PostMove(int xClient, int yClient)
    {
        m_wnd.PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(xClient, yClient));
    }

    CWnd m_wnd;
};

} // namespace

TEST_F(DragTrackerTest, ReleasingTheButtonKeepsTheClampedPosition)
{
    for (BOOL bSolid : {TRUE, FALSE})
    {
        CXTPSplitDragTracker tracker(bSolid);
        CRect rcTracker(200, 100, 204, 300);       // a vertical bar, screen coordinates
        CRect rcBounds(150, 100, 350, 300);
        // The pointer starts at screen x 200 and moves to 250, so the bar moves 50 pixels to x
        // 250.
        PostMove(150, 50);                         // screen x 250
        // Client x 500 is screen x 600, past the bounds' right edge of 350.
        PostMove(500, 50);                         // beyond the bounds
        m_wnd.PostMessage(WM_LBUTTONUP);
        EXPECT_TRUE(tracker.RunDragLoop(&m_wnd, rcBounds, rcTracker, CPoint(200, 150), TRUE));
        // The bar's left edge is clamped to 350, the bounds' right edge, and the 4-pixel width is
        // kept.
        EXPECT_EQ(rcTracker, CRect(350, 100, 354, 300));
        // The loop releases the mouse capture on its way out.
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

namespace {

// A window that runs a step when WM_APP reaches it: the drag loop
// dispatches it while the bar is up.
class CSteppedWnd : public CWnd
{
public:
    std::function<void()> m_step;

protected:
    // Runs the step before the default handling, while the loop still has the bar drawn.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP && m_step)
            m_step();
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

COLORREF Inverted(COLORREF clr)
{
    // XOR with 0xFFFFFF flips each of the three colour bytes, matching what the inverted drawing
    // does to a plain background.
    return clr ^ 0xFFFFFF;
}

} // namespace

TEST(CXTPSplitDragTracker, TheBarIsDrawnWhereThePointerTakesIt)
{
    CSteppedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, TestWindowClass(), "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr));
    PumpUntilIdle();
    for (BOOL bSolid : {TRUE, FALSE})
    {
        SCOPED_TRACE(bSolid ? "solid" : "halftone");
        // The bar starts at x 200 and follows the pointer to x 230; the
        // extra rectangle is drawn with it.
        const CRect rcMoved(230, 100, 234, 300), rcExtra(120, 120, 140, 140);
        const CRect rcStart(200, 100, 204, 300);
        std::vector<COLORREF> before = ScreenPixels(CRect(100, 100, 400, 300));
        HDC hScreen = ::GetDC(nullptr);
        // The reference colour is read at (250, 250), inside the window and clear of the bar and
        // the extra rectangle.
        const COLORREF clrPaper = ::GetPixel(hScreen, 250, 250);
        ::ReleaseDC(nullptr, hScreen);

        std::vector<COLORREF> moved, extra, start;
        // Samples 2 rows by 4 columns, 8 pixels, at the moved bar, at the extra rectangle and at
        // the start position while the loop runs.
        wnd.m_step = [&] {
            HDC hDC = ::GetDC(nullptr);
            for (int y = 150; y < 152; ++y)
            {
                for (int x = 0; x < 4; ++x)
                {
                    moved.push_back(::GetPixel(hDC, rcMoved.left + x, y));
                    extra.push_back(::GetPixel(hDC, rcExtra.left + x, rcExtra.top + y - 150));
                    start.push_back(::GetPixel(hDC, rcStart.left + x, y));
                }
            }
            ::ReleaseDC(nullptr, hDC);
            WriteScreenPng(bSolid ? "drag-bar-solid.png" : "drag-bar-halftone.png", CRect(100, 100, 400, 300));
        };
        CXTPSplitDragTracker tracker(bSolid);
        tracker.m_rcExtra = rcExtra;
        CRect rcTracker = rcStart;
        // Client x 130 is screen x 230: the pointer moves 30 pixels from 200, so the bar moves
        // from 200 to 230.
        wnd.PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(130, 50));  // screen x 230
        // Queued after the move, so the step sees the bar at its new place; the Escape behind it
        // then ends the loop.
        wnd.PostMessage(WM_APP);
        wnd.PostMessage(WM_KEYDOWN, VK_ESCAPE);
        EXPECT_FALSE(tracker.RunDragLoop(&wnd, CRect(100, 100, 400, 300), rcTracker, CPoint(200, 150), TRUE));
        // Eight values show the step ran exactly once in this pass.
        ASSERT_EQ(moved.size(), 8u);

        // Solid: every pixel of the bar inverted; halftone: every other one.
        for (const std::vector<COLORREF>* pDrawn : {&moved, &extra})
        {
            long nInverted = std::count(pDrawn->begin(), pDrawn->end(), Inverted(clrPaper));
            long nUntouched = std::count(pDrawn->begin(), pDrawn->end(), clrPaper);
            // The solid bar inverts all 8 sampled pixels; the halftone inverts 4 and leaves 4.
            EXPECT_EQ(nInverted, bSolid ? 8 : 4);
            EXPECT_EQ(nUntouched, bSolid ? 0 : 4);
        }
        // Where the bar started it was erased when it moved.
        EXPECT_EQ(std::count(start.begin(), start.end(), clrPaper), 8);
        // After the loop the whole sampled area equals the snapshot taken before it.
        EXPECT_EQ(ScreenPixels(CRect(100, 100, 400, 300)), before);
    }
    wnd.DestroyWindow();
}

TEST_F(DragTrackerTest, EscapeCancelsAndLeavesNoTraceOnTheScreen)
{
    CRect rcArea(100, 100, 400, 300);
    std::vector<COLORREF> before = ScreenPixels(rcArea);
    CXTPSplitDragTracker tracker(FALSE);
    // The extra rectangle must be erased on cancel as well as the bar.
    tracker.m_rcExtra = CRect(120, 120, 140, 140);
    CRect rcTracker(200, 100, 204, 300);
    PostMove(130, 50);
    m_wnd.PostMessage(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_FALSE(tracker.RunDragLoop(&m_wnd, CRect(100, 100, 400, 300), rcTracker, CPoint(200, 150), TRUE));
    EXPECT_EQ(ScreenPixels(rcArea), before);
}

TEST_F(DragTrackerTest, QuitEndsTheLoopAndIsPostedAgain)
{
    CXTPSplitDragTracker tracker(TRUE);
    CRect rcTracker(200, 100, 204, 300);
    ::PostQuitMessage(4);
    // The loop stops on WM_QUIT and returns FALSE, as on Escape.
    EXPECT_FALSE(tracker.RunDragLoop(&m_wnd, CRect(100, 100, 400, 300), rcTracker, CPoint(200, 150), TRUE));
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // The loop posts WM_QUIT again with the same exit code, so an outer message loop still sees
    // it.
    EXPECT_EQ(msg.wParam, 4u);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(DragTrackerTest, MouseMonitorGivesTheFocusAwayOnAClickOutside)
{
    class CClickWnd : public CWnd
    {
    public:
        int m_nPresses = 0;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_LBUTTONDOWN)
                ++m_nPresses;
            return CWnd::WindowProc(message, wParam, lParam);
        }
    };
    CClickWnd list;
    // The list window is owned by m_wnd and sits at (500, 500), away from the owner's area.
    ASSERT_TRUE(list.CreateEx(0, TestWindowClass(), "", WS_POPUP | WS_VISIBLE, 500, 500, 50, 50, m_wnd.m_hWnd,
                              nullptr));
    ::SetForegroundWindow(list.m_hWnd);
    list.SetFocus();
    // The monitor is set for the list while the list has the focus.
    SetMouseMonitor(&list);
    EXPECT_TRUE(IsMouseMonitorActive());

    ::SetCursorPos(520, 520);  // inside: left alone
    // One press and one release, sent as real input at the cursor position.
    INPUT clicks[2] = {};
    clicks[0].type = clicks[1].type = INPUT_MOUSE;
    clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, clicks, sizeof(INPUT));
    PumpUntilIdle();
    // A click inside the monitored window reaches it once and the focus stays there.
    EXPECT_EQ(list.m_nPresses, 1);
    EXPECT_EQ(::GetFocus(), list.m_hWnd);

    ::SetCursorPos(150, 150);  // over the owner: swallowed, the owner takes the focus
    ::SendInput(2, clicks, sizeof(INPUT));
    PumpUntilIdle();
    // Screen (150, 150) is over the owner: the click does not reach the list and the focus moves
    // to the owner.
    EXPECT_EQ(::GetFocus(), m_wnd.m_hWnd);

    // Passing nullptr clears the monitor.
    SetMouseMonitor(nullptr);
    EXPECT_FALSE(IsMouseMonitorActive());
    list.DestroyWindow();
}
