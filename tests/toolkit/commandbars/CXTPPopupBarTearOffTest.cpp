#include "CXTPPopupBar.h"

#include "CXTPCommandBars.h"
#include "CXTPControl.h"
#include "CXTPControlPopup.h"
#include "CXTPControls.h"
#include "CXTPMenuBar.h"
#include "CXTPMouseTracker.h"
#include "CXTPPaintManager.h"
#include "CXTPToolBar.h"
#include "CommandBarsFrameFixture.h"
#include "ThemeTestHelpers.h"
#include "TimerFilter.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{

const UINT kTearOffBarID = 1001;

// The File menu with a tear-off strip that makes the toolbar "File".
class TearOffTest : public CommandBarsFrameTest
{
protected:
    void SetUp() override
    {
        CommandBarsFrameTest::SetUp();
        ::SetForegroundWindow(*m_pFrame);
        ::SetFocus(*m_pFrame);
        File()->SetTearOffPopup("File", kTearOffBarID, 200);
    }
    void TearDown() override
    {
        GetMouseTracker()->CloseAllTrackedPopups();
        CommandBarsFrameTest::TearDown();
    }
    CXTPPopupBar* File() const
    {
        return dynamic_cast<CXTPPopupBar*>(static_cast<CXTPControlPopup*>(m_pMenuBar->GetControl(0))->GetCommandBar());
    }
    CPoint FileItem() const { return ScreenCentre(m_pMenuBar, m_pMenuBar->GetControl(0)); }
    // The File menu opened by a click; the cursor rests on the item, where a
    // late pointer warp of an earlier close lands harmlessly.
    void OpenFile()
    {
        const CPoint pt = FileItem();
        ASSERT_TRUE(PlayInput([pt] { SendMouse(MOUSEEVENTF_MOVE, pt.x, pt.y); }));
        GetMouseTracker()->CloseAllTrackedPopups();
        ASSERT_TRUE(PlayInput([pt] {
            SendMouse(MOUSEEVENTF_MOVE, pt.x, pt.y);
            SendMouse(MOUSEEVENTF_LEFTDOWN);
            SendMouse(MOUSEEVENTF_LEFTUP);
        }));
        POINT ptCursor = {};
        ::GetCursorPos(&ptCursor);
        ASSERT_TRUE(File()->IsVisible()) << "cursor at " << ptCursor.x << "," << ptCursor.y << " for " << pt.x << ","
                                         << pt.y << "; the frame is foreground: "
                                         << (::GetForegroundWindow() == m_pFrame->GetSafeHwnd());
    }
    CPoint StripCentre() const
    {
        CRect rc = File()->GetTearOffRect();
        ::MapWindowPoints(File()->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rc), 2);
        return rc.CenterPoint();
    }
    void MoveTo(CPoint pt) { ASSERT_TRUE(PlayInput([pt] { SendMouse(MOUSEEVENTF_MOVE, pt.x, pt.y); })); }
    struct DragCase
    {
        bool bBack;     // a last move back onto the strip
        bool bEscape;   // Esc ends the drag before the release
        bool bTornOff;  // a floating toolbar stays
    };
    // Presses on the strip, drags away (and back) and releases.
    void Drag(const DragCase& c);
};

TEST_F(TearOffTest, TheStripSitsAboveTheItemsAndLightsWhileTheCursorIsOnIt)
{
    CRealTimerFilter filter({5003});
    ASSERT_TRUE(filter.IsInstalled());
    ASSERT_NO_FATAL_FAILURE(OpenFile());
    CXTPPopupBar* pFile = File();
    const CRect rcStrip = pFile->GetTearOffRect();
    const CRect rcBorders = pFile->GetBorders();
    CXTPPaintManager* pTheme = m_pBars->GetPaintManager();
    HDC hDC = ::GetDC(nullptr);
    const int nGripper = pTheme->DrawTearOffGripper(CDC::FromHandle(hDC), CRect(), FALSE, FALSE).cy;
    ::ReleaseDC(nullptr, hDC);
    ASSERT_GT(nGripper, 0);
    EXPECT_EQ(rcStrip, CRect(rcBorders.left, rcBorders.top, ClientOf(pFile).Width() - rcBorders.right,
                             rcBorders.top + nGripper));
    for (int i = 0; i < pFile->GetControlCount(); ++i)
    {
        if (pFile->GetControl(i)->IsVisible())
        {
            EXPECT_GE(pFile->GetControl(i)->GetRect().top, rcStrip.bottom) << i;
        }
    }
    CDibSurface idle(ClientOf(pFile).Width(), ClientOf(pFile).Height(), RGB(1, 2, 3));
    PrintBar(pFile, idle);
    const COLORREF clrIdle = idle.Pixel(rcStrip.left + 2, rcStrip.top + 2);

    // Resting on the strip starts its 80 ms timer; a tick lights it.
    ASSERT_NO_FATAL_FAILURE(MoveTo(StripCentre()));
    EXPECT_EQ(pFile->GetSelectedIndex(), -1);
    EXPECT_FALSE(pFile->IsTearOffHot());
    ::SendMessageA(pFile->GetSafeHwnd(), WM_TIMER, 5003, 0);
    EXPECT_TRUE(pFile->IsTearOffHot());
    CDibSurface hot(ClientOf(pFile).Width(), ClientOf(pFile).Height(), RGB(1, 2, 3));
    PrintBar(pFile, hot);
    EXPECT_NE(hot.Pixel(rcStrip.left + 2, rcStrip.top + 2), clrIdle);
    PumpFor(50);
    WriteFramePng("commandbars-menu-tear-off.png");

    // Off the strip the next tick puts it out and stops the timer.
    CRect rcNew = pFile->GetControl(0)->GetRect();
    ::MapWindowPoints(pFile->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcNew), 2);
    ASSERT_NO_FATAL_FAILURE(MoveTo(rcNew.CenterPoint()));
    EXPECT_TRUE(pFile->IsTearOffHot());
    ::SendMessageA(pFile->GetSafeHwnd(), WM_TIMER, 5003, 0);
    EXPECT_FALSE(pFile->IsTearOffHot());
    EXPECT_FALSE(::KillTimer(pFile->GetSafeHwnd(), 5003));
}

// One drag per test: the menu a tear-off closes puts the cursor where it is,
// a pointer warp that Wine may deliver late, so a following drag in the
// same test could be moved back by it.
void TearOffTest::Drag(const DragCase& c)
{
    ASSERT_NO_FATAL_FAILURE(OpenFile());
    CXTPPopupBar* pFile = File();
    const HWND hWndFile = pFile->GetSafeHwnd();
    const CPoint ptStrip = StripCentre();
    const CPoint ptAway(ptStrip.x + 150, ptStrip.y + 120);
    const bool bBack = c.bBack;
    const bool bEscape = c.bEscape;
    ASSERT_TRUE(PlayInput([ptStrip, ptAway, bBack, bEscape] {
        SendMouse(MOUSEEVENTF_MOVE, ptStrip.x, ptStrip.y);
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        ::Sleep(30);
        SendMouse(MOUSEEVENTF_MOVE, ptStrip.x + 20, ptStrip.y + 40);
        ::Sleep(30);
        SendMouse(MOUSEEVENTF_MOVE, ptAway.x, ptAway.y);
        ::Sleep(30);
        if (bBack)
        {
            SendMouse(MOUSEEVENTF_MOVE, ptStrip.x + 5, ptStrip.y);
            ::Sleep(30);
        }
        if (bEscape)
        {
            SendKey(VK_ESCAPE, FALSE);
            SendKey(VK_ESCAPE, TRUE);
            ::Sleep(30);
        }
        SendMouse(MOUSEEVENTF_LEFTUP);
    }));
    EXPECT_NE(::GetCapture(), hWndFile);
    CXTPToolBar* pBar = m_pBars->GetToolBar(kTearOffBarID);
    if (!c.bTornOff)
    {
        EXPECT_EQ(pBar, nullptr);
        EXPECT_TRUE(pFile->IsVisible());
        return;
    }
    ASSERT_NE(pBar, nullptr);
    EXPECT_FALSE(pFile->IsVisible());
    EXPECT_FALSE(m_pMenuBar->IsTrackingMode());
    EXPECT_EQ(pBar->GetPosition(), xtpBarFloating);
    EXPECT_TRUE(pBar->IsBarVisible());
    EXPECT_STREQ(static_cast<LPCTSTR>(pBar->GetTitle()), "File");
    EXPECT_EQ(pBar->GetMRUWidth(), 200);
    // The menu's items, without its expand button, none hidden (the
    // toolbar adds its own options and close buttons).
    std::vector<int> menuIds;
    for (int i = 0; i < pFile->GetControlCount(); ++i)
        if (pFile->GetControl(i)->GetID() != 9150)
            menuIds.push_back(pFile->GetControl(i)->GetID());
    std::vector<int> barIds;
    for (int i = 0; i < pBar->GetControlCount(); ++i)
    {
        CXTPControl* pControl = pBar->GetControl(i);
        if (pControl->GetID() == CXTPToolBar::ID_EXPAND || pControl->GetID() == CXTPToolBar::ID_CLOSE)
            continue;
        barIds.push_back(pControl->GetID());
        EXPECT_FALSE(pControl->GetHideFlags() & (xtpHideScroll | xtpHideExpand)) << i;
    }
    EXPECT_EQ(barIds, menuIds);
    // It followed the cursor: centred on it, 10 pixels above it.
    const CRect rcBar = WindowOf(pBar);
    EXPECT_EQ(rcBar.left, ptAway.x - rcBar.Width() / 2);
    EXPECT_EQ(rcBar.top, ptAway.y - 10);
}

TEST_F(TearOffTest, DraggingTheStripAwayMakesAFloatingToolbarOfTheMenu)
{
    Drag({false, false, true});
}

TEST_F(TearOffTest, DraggingTheStripBackIntoItsZoneTakesTheToolbarAway)
{
    Drag({true, false, false});
}

TEST_F(TearOffTest, EscapeEndsTheDragWithTheToolbarTornOff)
{
    Drag({false, true, true});
}

} // namespace
