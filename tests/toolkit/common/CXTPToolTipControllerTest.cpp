/*
 * Tests CXTPToolTipController in plain style through CTestController, which builds a
 * CTestTipWindow whose clock the test moves by hand, so every delay is measured on m_dwNowMs and
 * not on real time. CToolOwner answers hit tests with two tools; MoveTo puts the real cursor on a
 * point of the owner and passes the move through FilterToolTipMessage, which creates the tip
 * window on first use and selects the tool under the point. The show timer is never waited for:
 * FireShowTimer sends WM_TIMER with kShowTimer straight to the tip. ShownTool reports the tool of
 * a visible tip, or 0, and the tests compare it after each step.
 */
#include "CXTPToolTipController.h"
#include "CXTPToolTipWindow.h"

#include "AfxWindowMessages.h"
#include "CXTPImageManagerIcon.h"
#include "CommonTestHelpers.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <memory>

namespace {

// A tip window with a clock the test sets.
class CTestTipWindow : public CXTPToolTipWindow
{
public:
    // The tip window is built in plain style.
    explicit CTestTipWindow(CXTPToolTipController* pController) : CXTPToolTipWindow(pController, xtpToolTipPlain) {}

    // Exposes CalcTipSize so a test can measure a tool it builds itself.
    CSize Measure(XTP_TOOLTIP_TOOL& tool) { return CalcTipSize(tool); }
    // Starts at a fixed value and only changes when a test adds to it.
    DWORD m_dwNowMs = 100000;

protected:
    // Replaces the real tick count, so the elapsed time is exactly what a test adds to m_dwNowMs.
    DWORD GetTickCount() const override { return m_dwNowMs; }
};

class CTestController : public CXTPToolTipController
{
public:
    // The cast holds only while the controller's style is plain; other styles build another window
    // class.
    CTestTipWindow* GetTip() const { return static_cast<CTestTipWindow*>(GetToolTipWnd()); }

protected:
    CWnd* CreateToolTipWindow(CWnd* pParent) override
    {
        // Any other style goes to the controller's own window creation.
        if (m_nStyle != xtpToolTipPlain)
            return CXTPToolTipController::CreateToolTipWindow(pParent);
        // The unique_ptr deletes the window if CreateTipWindow fails; on success release hands it
        // to the caller.
        auto pWnd = std::make_unique<CTestTipWindow>(this);
        return pWnd->CreateTipWindow(pParent) ? pWnd.release() : nullptr;
    }
};

// Two tools side by side: 1 at (10, 10)-(60, 40), 2 at (60, 10)-(110, 40).
class CToolOwner : public CWnd
{
public:
    CString m_strText = "Open &file";
    CString m_strTitle;
    CString m_strDescription;

    // Tool n covers x from 10 + 50(n - 1) to 60 + 50(n - 1): tool 1 is (10, 10)-(60, 40), tool 2
    // is (60, 10)-(110, 40); x 60 falls in tool 2 because PtInRect excludes the right edge.
    // Returns the tool's id, or -1 off both tools.
    INT_PTR OnToolHitTest(CPoint point, TTTOOLINFOA* pTI) const override
    {
        for (int nTool = 1; nTool <= 2; ++nTool)
        {
            CRect rc(10 + (nTool - 1) * 50, 10, 60 + (nTool - 1) * 50, 40);
            if (!rc.PtInRect(point))
                continue;
            FillToolInfoEx(pTI, m_hWnd, rc, static_cast<UINT_PTR>(nTool), m_strText, m_strTitle, m_strDescription,
                           nullptr);
            return nTool;
        }
        return -1;
    }
};

class ToolTipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the first move, so the first tip window is a CTestTipWindow.
        m_controller.m_nStyle = xtpToolTipPlain;
        ASSERT_TRUE(m_frame.CreateEx(0, TestWindowClass(), "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                                     nullptr));
        // The owner is a child at the frame's client origin, so its client points are the frame's
        // client points.
        ASSERT_TRUE(m_owner.Create(TestWindowClass(), "", WS_VISIBLE, CRect(0, 0, 200, 60), &m_frame, 1));
        ::SetForegroundWindow(m_frame.m_hWnd);
        PumpUntilIdle();
    }
    void TearDown() override
    {
        m_frame.DestroyWindow();
        PumpUntilIdle();
    }
    // The cursor to a point of the owner, and a move through the filter.
    void MoveTo(int x, int y, UINT message = WM_MOUSEMOVE)
    {
        POINT pt = {x, y};
        m_owner.ClientToScreen(&pt);
        ::SetCursorPos(pt.x, pt.y);
        // The message carries the point in owner client coordinates, the form a mouse message
        // would have.
        m_controller.FilterToolTipMessage(&m_owner, message, 0, MAKELPARAM(x, y));
    }
    // Sending WM_TIMER makes the show happen now, with no wait on a real timer.
    void FireShowTimer() { m_controller.GetTip()->SendMessage(WM_TIMER, CXTPToolTipWindow::kShowTimer); }
    UINT_PTR ShownTool() const
    {
        CTestTipWindow* pTip = m_controller.GetTip();
        // 0 when no tip exists or it is hidden, else the id of the tool it shows.
        return pTip && pTip->IsWindowVisible() ? pTip->GetCurrentTool().uId : 0;
    }

    CTestController m_controller;
    CWnd m_frame;
    CToolOwner m_owner;
};

} // namespace

TEST_F(ToolTipTest, ATipWaitsItsDelayButANeighbourWithinTheReshowDelayShowsAtOnce)
{
    MoveTo(20, 20);
    CTestTipWindow* pTip = m_controller.GetTip();
    ASSERT_NE(pTip, nullptr);
    EXPECT_TRUE(pTip->IsActive());
    EXPECT_EQ(ShownTool(), 0u);
    // The first move only marks tool 1 as pending; nothing is shown before the timer.
    EXPECT_EQ(pTip->GetPendingTool().uId, 1u);
    FireShowTimer();
    EXPECT_EQ(ShownTool(), 1u);

    // 150 ms after tool 1 was shown, a move onto tool 2 shows it at once without a timer.
    pTip->m_dwNowMs += 150;
    MoveTo(70, 20);
    EXPECT_EQ(ShownTool(), 2u);  // at once

    MoveTo(150, 50);             // off every tool: hidden
    EXPECT_EQ(ShownTool(), 0u);
    // After 1000 ms with no tip shown, a tool waits for the timer again.
    pTip->m_dwNowMs += 1000;
    MoveTo(20, 20);
    EXPECT_EQ(ShownTool(), 0u);  // waits again
    FireShowTimer();
    EXPECT_EQ(ShownTool(), 1u);
}

TEST_F(ToolTipTest, AClickHidesTheTipUntilTheCursorLeavesTheTool)
{
    MoveTo(20, 20);
    FireShowTimer();
    CTestTipWindow* pTip = m_controller.GetTip();
    ASSERT_EQ(ShownTool(), 1u);
    // A button press built by hand and relayed to the tip at tool 1's point.
    MSG msg = {m_owner.m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(20, 20), 0, {0, 0}};
    pTip->SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    EXPECT_EQ(ShownTool(), 0u);
    pTip->m_dwNowMs += 1000;
    MoveTo(25, 22);
    MoveTo(30, 25);
    // Further moves inside the clicked tool leave no tool pending, so the timer shows nothing.
    EXPECT_EQ(pTip->GetPendingTool().uId, 0u);
    FireShowTimer();
    EXPECT_EQ(ShownTool(), 0u);

    // Leaving the tool clears the block; coming back waits and shows as usual.
    MoveTo(150, 50);
    MoveTo(20, 20);
    FireShowTimer();
    EXPECT_EQ(ShownTool(), 1u);
}

TEST_F(ToolTipTest, AKeyOrAButtonPressDeactivatesTheTip)
{
    for (UINT message : {static_cast<UINT>(WM_KEYDOWN), static_cast<UINT>(WM_LBUTTONDOWN)})
    {
        MoveTo(20, 20);
        FireShowTimer();
        ASSERT_EQ(ShownTool(), 1u);
        // The press goes straight through the filter with no point, as a real key or button
        // message would.
        m_controller.FilterToolTipMessage(&m_owner, message, 0, 0);
        EXPECT_FALSE(m_controller.GetTip()->IsActive());
        EXPECT_EQ(ShownTool(), 0u);
        // Moving off every tool resets the state before the next message is tried.
        MoveTo(150, 50);
    }
}

TEST_F(ToolTipTest, AnInactiveApplicationGetsNoTips)
{
    MoveTo(20, 20);
    FireShowTimer();
    ASSERT_EQ(ShownTool(), 1u);
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, TestWindowClass(), "", WS_POPUP | WS_VISIBLE, 900, 900, 20, 20, nullptr, nullptr));
    ::SetForegroundWindow(other.m_hWnd);
    // Another application's window is in the foreground while the cursor reaches tool 2.
    MoveTo(70, 20);
    EXPECT_FALSE(m_controller.GetTip()->IsActive());
    EXPECT_EQ(ShownTool(), 0u);
    // Only tool 1, added before the switch, is known to the tip.
    EXPECT_EQ(m_controller.GetTip()->GetToolCount(), 1);  // the new tool was not added
    other.DestroyWindow();
}

TEST_F(ToolTipTest, AStyleChangeRemakesTheTipWindow)
{
    MoveTo(20, 20);
    ASSERT_NE(m_controller.GetToolTipWnd(), nullptr);
    // A change that changes nothing keeps the existing tip window.
    m_controller.ModifyToolTipStyle(0, 0);
    EXPECT_NE(m_controller.GetToolTipWnd(), nullptr);
    // Adding a style destroys the tip window; the next move builds a new one.
    m_controller.ModifyToolTipStyle(0, xtpToolTipNoShadow);
    EXPECT_EQ(m_controller.GetToolTipWnd(), nullptr);
    MoveTo(70, 20);
    EXPECT_NE(m_controller.GetToolTipWnd(), nullptr);

    // The system's own control for style 0.
    m_controller.m_nStyle = xtpToolTipStandard;
    // With the standard style and no extra flags, the next move creates the system's tooltip
    // control.
    m_controller.ModifyToolTipStyle(xtpToolTipNoShadow, 0);
    MoveTo(20, 20);
    ASSERT_NE(m_controller.GetToolTipWnd(), nullptr);
    char szClass[32] = "";
    ::GetClassNameA(m_controller.GetToolTipWnd()->m_hWnd, szClass, sizeof(szClass));
    EXPECT_STREQ(szClass, TOOLTIPS_CLASSA);
}

TEST_F(ToolTipTest, ATitleEqualToTheDescriptionIsDropped)
{
    // Title and description are both shown, so the title comes from the tool's hit test.
    m_controller.m_bShowTitleAndDescription = TRUE;
    m_owner.m_strTitle = "Open";
    m_owner.m_strDescription = "Open";
    MoveTo(20, 20);
    EXPECT_TRUE(m_controller.GetTip()->GetTitle().IsEmpty());
    m_owner.m_strDescription = "Opens a file";
    // Moving to tool 2 reads the tool info again, now with a description that differs from the
    // title.
    MoveTo(70, 20);
    EXPECT_STREQ(m_controller.GetTip()->GetTitle(), "Open");
}

TEST_F(ToolTipTest, RelayingMovesLeavesNoTextCopiesBehind)
{
    // A 4000-character text makes each lost copy large enough to see in the heap total.
    m_owner.m_strText = CString('x', 4000);
    MoveTo(20, 20);  // the tip window and the first tool
    // Sums the sizes of all used CRT heap blocks found by _heapwalk.
    auto usedBytes = [] {
        size_t nUsed = 0;
        _HEAPINFO info = {};
        while (_heapwalk(&info) == _HEAPOK)
        {
            if (info._useflag == _USEDENTRY)
                nUsed += info._size;
        }
        return nUsed;
    };
    // Measured after the tip window and the first tool exist, so their own allocations are not
    // counted.
    size_t nBefore = usedBytes();
    for (int i = 0; i < 100; ++i)
        MoveTo(20 + i % 2, 20);  // the same tool: relayed
    for (int i = 0; i < 100; ++i)
        MoveTo(i % 2 ? 20 : 70, 20);  // another tool each time
    EXPECT_LT(usedBytes(), nBefore + 100000);  // 200 lost copies would be 800 000 bytes
}

TEST_F(ToolTipTest, ATipNearTheBottomOfTheWorkAreaGoesAboveTheCursor)
{
    CRect rcWork;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    // The frame's top-left is 150 pixels left of the work area's right edge and 45 above its
    // bottom.
    m_frame.SetWindowPos(nullptr, rcWork.right - 150, rcWork.bottom - 45, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Client (100, 30) is screen x right - 50 and y bottom - 15, in tool 2 and too low for a tip
    // below the cursor.
    MoveTo(100, 30);
    FireShowTimer();
    ASSERT_EQ(ShownTool(), 2u);
    CRect rcTip;
    m_controller.GetTip()->GetWindowRect(&rcTip);
    POINT ptCursor;
    ::GetCursorPos(&ptCursor);
    // The tip ends 3 pixels above the cursor.
    EXPECT_EQ(rcTip.bottom, ptCursor.y - 3);
    // The tip is kept at least 4 pixels inside the work area's right edge.
    EXPECT_LE(rcTip.right, rcWork.right - 4);
}

TEST_F(ToolTipTest, AToolWithoutTextShowsNothing)
{
    m_owner.m_strText = "";
    MoveTo(20, 20);
    FireShowTimer();
    // An empty text keeps the tip hidden even after the timer.
    EXPECT_EQ(ShownTool(), 0u);
}

TEST_F(ToolTipTest, AnImageWidensTheTipByItsWidthAndAGap)
{
    MoveTo(20, 20);
    CTestTipWindow* pTip = m_controller.GetTip();
    XTP_TOOLTIP_TOOL tool;
    tool.hwnd = m_owner.m_hWnd;
    tool.uId = 1;
    tool.strText = "Save the file";
    CSize szText = pTip->Measure(tool);
    // Icons without an icon set, used only for their sizes.
    CXTPImageManagerIcon small(1, 16, 16, static_cast<CXTPImageManagerIconSet*>(nullptr));
    CXTPImageManagerIcon large(2, 32, 32, static_cast<CXTPImageManagerIconSet*>(nullptr));
    pTip->SendMessage(XTP_TTM_SETIMAGE, 0, reinterpret_cast<LPARAM>(&small));
    // A 16-pixel image widens the tip by its width and a 3-pixel gap.
    EXPECT_EQ(pTip->Measure(tool).cx, szText.cx + 16 + 3);
    pTip->SendMessage(XTP_TTM_SETIMAGE, 0, reinterpret_cast<LPARAM>(&large));
    CSize szLarge = pTip->Measure(tool);
    // A 32-pixel image widens it by its width and a 5-pixel gap.
    EXPECT_EQ(szLarge.cx, szText.cx + 32 + 5);
    // The tip is at least as tall as the image.
    EXPECT_GE(szLarge.cy, 32);
    // A null image removes it from the tip.
    pTip->SendMessage(XTP_TTM_SETIMAGE, 0, 0);
}

TEST_F(ToolTipTest, ToolMessagesChangeTheDelaysToolsAndTitle)
{
    MoveTo(20, 20);
    CTestTipWindow* pTip = m_controller.GetTip();
    ASSERT_NE(pTip, nullptr);
    ASSERT_EQ(pTip->GetToolCount(), 1);
    // The delay is the low word of lParam: 700 ms before the first show.
    pTip->SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(700, 0));
    pTip->SendMessage(TTM_SETDELAYTIME, TTDT_RESHOW, MAKELPARAM(50, 0));
    pTip->SendMessage(TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(9000, 0));  // not the window's
    EXPECT_EQ(pTip->m_nInitialDelayMs, 700);
    EXPECT_EQ(pTip->m_nReshowDelayMs, 50);

    TTTOOLINFOA ti = {};
    // The version 1 size, the smallest structure the tip accepts for these messages.
    ti.cbSize = TTTOOLINFOA_V1_SIZE;
    ti.hwnd = m_owner.m_hWnd;
    ti.uId = 1;
    ti.lpszText = const_cast<LPSTR>("Changed");
    // Changes the text of tool 1, found by its window and id.
    pTip->SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
    FireShowTimer();
    ASSERT_EQ(ShownTool(), 1u);
    EXPECT_STREQ(pTip->GetCurrentTool().strText, "Changed");
    // The picture is read from the tip's own drawing: under Wine the screen
    // need not show a window's last painting yet when it is read.
    pTip->UpdateWindow();
    CRect rcTip;
    pTip->GetClientRect(&rcTip);
    CClientDC dcTip(pTip);
    // Reads every pixel of the tip's client area into a PNG.
    WritePng("tooltip-plain.png", rcTip.Width(), rcTip.Height(), [&](int x, int y) { return dcTip.GetPixel(x, y); });

    pTip->SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    // Deleting the tool being shown hides the tip.
    EXPECT_EQ(ShownTool(), 0u);  // the tool shown goes with it
    EXPECT_EQ(pTip->GetToolCount(), 0);
    // Updating a tool that was deleted adds nothing.
    pTip->SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));  // no such tool: nothing
    EXPECT_EQ(pTip->GetToolCount(), 0);

    pTip->SendMessage(TTM_SETTITLEA, 1, reinterpret_cast<LPARAM>("Title"));
    EXPECT_STREQ(pTip->GetTitle(), "Title");
    // A null title clears it to an empty string.
    pTip->SendMessage(TTM_SETTITLEA, 0, 0);
    EXPECT_STREQ(pTip->GetTitle(), "");
}
