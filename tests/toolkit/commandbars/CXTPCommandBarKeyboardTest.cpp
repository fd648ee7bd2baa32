#include "CXTPCommandBar.h"

#include "CXTPCommandBars.h"
#include "CXTPControl.h"
#include "CXTPControls.h"
#include "CXTPKeyboardHook.h"
#include "CXTPMenuBar.h"
#include "CXTPMouseTracker.h"
#include "CXTPToolBar.h"
#include "CommandBarsFrameFixture.h"
#include "CommandBarsTestHelpers.h"

#include <gtest/gtest.h>

namespace
{

TEST(CommandBarNavigationTest, KeysMapToCodesByOrientation)
{
    struct Case
    {
        XTPBarPosition position;
        XTPBarType type;
        int nLeft, nRight, nUp, nDown;
    };
    const Case cases[] = {
        {xtpBarTop, xtpBarTypeNormal, 1, 0, 2, 3},
        {xtpBarFloating, xtpBarTypeNormal, 1, 0, 2, 3},
        {xtpBarPopup, xtpBarTypeNormal, 1, 0, 2, 3},  // a popup toolbar runs across
        {xtpBarLeft, xtpBarTypeNormal, 2, 3, 1, 0},
        {xtpBarPopup, xtpBarTypePopup, 2, 3, 1, 0},   // a menu runs down
    };
    for (const Case& c : cases)
    {
        CTestBar bar;
        bar.SetBarPosition(c.position);
        bar.SetType(c.type);
        EXPECT_EQ(bar.NavigationCode(VK_LEFT), c.nLeft) << c.position << " " << c.type;
        EXPECT_EQ(bar.NavigationCode(VK_RIGHT), c.nRight) << c.position << " " << c.type;
        EXPECT_EQ(bar.NavigationCode(VK_UP), c.nUp) << c.position << " " << c.type;
        EXPECT_EQ(bar.NavigationCode(VK_DOWN), c.nDown) << c.position << " " << c.type;
        EXPECT_EQ(bar.NavigationCode(VK_HOME), 6);
        EXPECT_EQ(bar.NavigationCode(VK_END), 7);
        EXPECT_EQ(bar.NavigationCode('A'), -1);
    }
}

TEST(CommandBarNavigationTest, RightToLeftSwapsLeftAndRight)
{
    CTestBar bar;
    ASSERT_TRUE(bar.CreateEx(WS_EX_LAYOUTRTL, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    bar.SetType(xtpBarTypePopup);
    bar.SetBarPosition(xtpBarPopup);
    EXPECT_EQ(bar.NavigationCode(VK_LEFT), 3);   // opens the submenu
    EXPECT_EQ(bar.NavigationCode(VK_RIGHT), 2);  // closes it
    bar.SetBarPosition(xtpBarTop);
    bar.SetType(xtpBarTypeNormal);
    EXPECT_EQ(bar.NavigationCode(VK_LEFT), 0);
    EXPECT_EQ(bar.NavigationCode(VK_RIGHT), 1);
    bar.DestroyWindow();
}

// Up and Down on a bar laid out in rows (a floating bar, a popup toolbar)
// move to the adjacent row, near the selection's left edge. Rows, by the top
// of each control's row rectangle (left edges in brackets):
//   0: 0 [0], 1 [30], 2 [60]   30: 3 [0], 4 [40]   60: 5 [10], 6 [50]
TEST(CommandBarNavigationTest, UpAndDownMoveBetweenTheRowsOfAFloatingBar)
{
    struct Control
    {
        int nLeft, nTop;
    };
    const Control layout[] = {{0, 0}, {30, 0}, {60, 0}, {0, 30}, {40, 30}, {10, 60}, {50, 60}};
    struct Case
    {
        int nSelected;
        UINT nCode;  // 2 up, 3 down
        int nExpected;
    };
    const Case cases[] = {
        {1, 3, 3},   // the rightmost of the next row not right of 30
        {2, 3, 4},
        {4, 3, 5},
        {3, 3, 5},   // none not right of 0: the row's first control
        {5, 3, 0},   // from the last row round to the first
        {4, 2, 2},   // the leftmost of the row before not left of 40
        {3, 2, 0},
        {6, 2, 4},   // none not left of 50: the row's last control
        {0, 2, 5},   // from the first row round to the last
        {-1, 3, 0},  // without selection: the first control
        {-1, 2, 6},  // or the last
    };
    const XTPBarPosition positions[] = {xtpBarFloating, xtpBarPopup};
    for (XTPBarPosition position : positions)
    {
        CTestBar bar;
        ASSERT_TRUE(bar.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
        bar.SetBarPosition(position);
        bar.SetType(xtpBarTypeNormal);
        for (const Control& c : layout)
        {
            CXTPControl* pButton = NewButton(kNew);
            pButton->SetRect(CRect(c.nLeft, c.nTop, c.nLeft + 22, c.nTop + 22));
            pButton->SetRowRect(CRect(0, c.nTop, 100, c.nTop + 22));
            bar.GetControls()->Append(pButton);
        }
        for (const Case& c : cases)
        {
            bar.SetSelected(-1);
            bar.SetSelected(c.nSelected, 2);
            EXPECT_TRUE(bar.ProcessSpecialKey(c.nCode));
            EXPECT_EQ(bar.GetSelectedIndex(), c.nExpected) << position << " " << c.nSelected << " " << c.nCode;
            EXPECT_EQ(bar.GetControl(c.nExpected)->GetSelected(), c.nCode == 2 ? 3 : 2);
        }
        // A control without row rectangle is passed over; in a single row
        // the selection stays.
        bar.GetControl(3)->SetRowRect(CRect());
        bar.SetSelected(1, 2);
        EXPECT_TRUE(bar.ProcessSpecialKey(3));
        EXPECT_EQ(bar.GetSelectedIndex(), 4);
        for (int i = 0; i < bar.GetControlCount(); ++i)
            bar.GetControl(i)->SetRowRect(CRect(0, 0, 100, 22));
        bar.SetSelected(1, 2);
        EXPECT_TRUE(bar.ProcessSpecialKey(3));
        EXPECT_EQ(bar.GetSelectedIndex(), 1);
        bar.DestroyWindow();
    }

    // A docked toolbar has no rows to move between: Down opens, and a plain
    // button has nothing to open.
    CTestBar docked;
    ASSERT_TRUE(docked.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    docked.SetBarPosition(xtpBarTop);
    for (const Control& c : layout)
    {
        CXTPControl* pButton = NewButton(kNew);
        pButton->SetRect(CRect(c.nLeft, c.nTop, c.nLeft + 22, c.nTop + 22));
        pButton->SetRowRect(CRect(0, c.nTop, 100, c.nTop + 22));
        docked.GetControls()->Append(pButton);
    }
    docked.SetSelected(1, 2);
    EXPECT_FALSE(docked.ProcessSpecialKey(3));
    EXPECT_EQ(docked.GetSelectedIndex(), 1);
    docked.DestroyWindow();
}

class KeyboardTest : public CommandBarsFrameTest
{
protected:
    void SetUp() override
    {
        CommandBarsFrameTest::SetUp();
        ::SetForegroundWindow(*m_pFrame);
        ::SetFocus(*m_pFrame);
    }
    void TearDown() override
    {
        m_pMenuBar->EndTracking();
        CommandBarsFrameTest::TearDown();
    }
    void Press(WORD wVk)
    {
        ASSERT_TRUE(PlayInput([wVk] {
            SendKey(wVk, FALSE);
            SendKey(wVk, TRUE);
        }));
    }
};

TEST_F(KeyboardTest, TrackingTakesTheKeyboardAndLeavingGivesItBack)
{
    EXPECT_TRUE(m_pMenuBar->SetTrackingMode(1, TRUE, TRUE));
    EXPECT_FALSE(m_pMenuBar->SetTrackingMode(1, TRUE, TRUE));  // already tracking
    EXPECT_EQ(m_pMenuBar->GetSelectedIndex(), 0);
    EXPECT_TRUE(GetMouseTracker()->IsTracked(m_pMenuBar));
    EXPECT_TRUE(GetKeyboardHook()->IsHooked());

    // The keys reach the bar through the thread's keyboard hook.
    Press(VK_RIGHT);
    EXPECT_EQ(m_pMenuBar->GetSelectedIndex(), 1);
    Press(VK_END);
    EXPECT_EQ(m_pMenuBar->GetSelectedIndex(), 3);
    Press(VK_RIGHT);  // wraps round
    EXPECT_EQ(m_pMenuBar->GetSelectedIndex(), 0);
    Press(VK_LEFT);
    EXPECT_EQ(m_pMenuBar->GetSelectedIndex(), 3);
    // The letter of a menu opens it; Escape closes it and the bar tracks on
    // with the item selected; a second Escape leaves tracking.
    Press('E');  // "&Edit"
    EXPECT_EQ(m_pMenuBar->GetSelectedIndex(), 1);
    EXPECT_EQ(m_pMenuBar->GetPopupedIndex(), 1);
    Press(VK_ESCAPE);
    EXPECT_EQ(m_pMenuBar->GetPopupedIndex(), -1);
    EXPECT_EQ(m_pMenuBar->GetSelectedIndex(), 1);
    EXPECT_EQ(m_pMenuBar->GetTrackingMode(), 1);

    Press(VK_ESCAPE);
    EXPECT_FALSE(m_pMenuBar->IsTrackingMode());
    EXPECT_EQ(m_pMenuBar->GetSelectedIndex(), -1);
    EXPECT_FALSE(GetMouseTracker()->IsTracked(m_pMenuBar));
    EXPECT_FALSE(GetKeyboardHook()->IsHooked());
}

TEST_F(KeyboardTest, ALetterSharedByTwoItemsSelectsTheNextWithoutActivatingIt)
{
    CXTPToolBar* pBar = m_pBars->Add("Letters", xtpBarTop);
    ASSERT_NE(pBar, nullptr);
    CXTPControls* pControls = pBar->GetControls();
    pControls->Append(NewButton(kSave, "&Save"));
    pControls->Append(NewButton(kSave, "&Select"));
    pControls->Append(NewButton(kNew, "Open"));
    Settle();
    struct Case
    {
        int nSelectedBefore;
        UINT nKey;
        int nExpected;
        BOOL bShared;
    };
    const Case cases[] = {
        {-1, 'S', 0, TRUE}, {0, 'S', 1, TRUE}, {1, 'S', 0, TRUE}, {0, 'O', 2, FALSE}, {2, 'X', -1, FALSE},
    };
    for (const Case& c : cases)
    {
        pBar->SetSelected(c.nSelectedBefore, 2);
        BOOL bShared = FALSE;
        EXPECT_EQ(pBar->FindAccelerator(c.nKey, bShared), c.nExpected) << c.nSelectedBefore << " " << c.nKey;
        EXPECT_EQ(bShared, c.bShared) << c.nSelectedBefore << " " << c.nKey;
    }
    // Typed while tracking: the shared letter selects and runs nothing.
    pBar->SetTrackingMode(1, FALSE, TRUE);
    Press('S');
    EXPECT_EQ(pBar->GetSelectedIndex(), 0);
    EXPECT_EQ(m_pFrame->m_nSave, 0);
    Press('S');
    EXPECT_EQ(pBar->GetSelectedIndex(), 1);
    EXPECT_EQ(m_pFrame->m_nSave, 0);
    // A letter of one item runs it.
    Press('O');
    EXPECT_EQ(m_pFrame->m_nNew, 1);
    pBar->EndTracking();
}

TEST_F(KeyboardTest, SelectingTheSelectedControlAgainChangesNothing)
{
    EXPECT_TRUE(m_pToolBar->SetSelected(0));
    EXPECT_FALSE(m_pToolBar->SetSelected(0));
    EXPECT_EQ(GetMouseTracker()->m_pSelectedBar, static_cast<CXTPTrackedBar*>(m_pToolBar));
    EXPECT_TRUE(m_pToolBar->SetSelected(-1));
    // A disabled control cannot open.
    CXTPControl* pOpen = m_pToolBar->GetControls()->FindControl(kOpen);
    ASSERT_FALSE(pOpen->GetEnabled());
    EXPECT_FALSE(m_pToolBar->SetPopuped(pOpen->GetIndex()));
    EXPECT_EQ(m_pToolBar->GetPopupedIndex(), -1);
}

} // namespace
