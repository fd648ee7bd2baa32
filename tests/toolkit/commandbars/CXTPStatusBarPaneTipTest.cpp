/*
 * Checks that the status bar's tooltip hit test finds its panes. Under the XP theme, the fixture
 * loads a test main frame and makes it the test thread's main window. It then creates a status bar
 * with four indicator panes, sizes and shows the frame, and pumps messages so the pane rectangles
 * are laid out. The test gives tooltips to panes 1 and 3 and probes each pane's centre with
 * OnToolHitTest. It then hides a pane and also probes a point off the bar.
 */
#include "CXTPStatusBar.h"

#include "CWinThread.h"
#include "CXTPPaintManager.h"
#include "CXTPToolTipController.h"
#include "CommandBarsFrameFixture.h"
#include "FrameworkTestHelpers.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

const UINT kIndicators[] = {0, 59137, 59138, 59139};

class StatusBarPaneTipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CXTPPaintManager::SetTheme(xtpThemeXPScheme);
        m_pFrame = new CTestMainFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(128, WS_OVERLAPPEDWINDOW));
        GetTestThread()->m_pMainWnd = m_pFrame;
        m_pStatus = new CXTPStatusBar;
        ASSERT_TRUE(m_pStatus->Create(m_pFrame));
        ASSERT_TRUE(m_pStatus->SetIndicators(kIndicators, 4));
        ::SetWindowPos(*m_pFrame, nullptr, 40, 40, 640, 400, SWP_NOZORDER);
        m_pFrame->ShowWindow(SW_SHOW);
        m_pFrame->RecalcLayout();
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // The main window slot is cleared only if it still points at this fixture's frame, and
        // this is done before the frame is destroyed.
        if (GetTestThread()->m_pMainWnd == m_pFrame)
            GetTestThread()->m_pMainWnd = nullptr;
        if (m_pFrame && ::IsWindow(*m_pFrame))
            m_pFrame->DestroyWindow();
        // The status bar object is deleted only after its window has gone with the frame.
        delete m_pStatus;
        CXTPPaintManager::SetTheme(0);
    }
    CRect Item(int nIndex) const
    {
        CRect rc;
        m_pStatus->GetItemRect(nIndex, &rc);
        return rc;
    }
    CTestMainFrame* m_pFrame = nullptr;
    CXTPStatusBar* m_pStatus = nullptr;
};

TEST_F(StatusBarPaneTipTest, APaneWithATooltipIsTheToolUnderThePoint)
{
    ASSERT_NE(m_pStatus->GetToolTipContext(), nullptr);
    m_pStatus->GetPane(1)->SetTooltip("Caps Lock");
    m_pStatus->GetPane(3)->SetTooltip("Scroll Lock");
    struct Case
    {
        const char* name;
        int nPane;
        // nHit is the pane's indicator ID for a pane that has a tooltip, and -1 for one that has
        // none.
        INT_PTR nHit;
        const char* tip;
    } cases[] = {
        {"the prompt pane has no tooltip", 0, -1, nullptr},
        {"CAP", 1, 59137, "Caps Lock"},
        {"NUM has no tooltip", 2, -1, nullptr},
        {"SCRL", 3, 59139, "Scroll Lock"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CRect rcPane = Item(c.nPane);
        ASSERT_FALSE(rcPane.IsRectEmpty());
        TTTOOLINFOA ti = {};
        ti.cbSize = TTTOOLINFOA_V1_SIZE;
        EXPECT_EQ(m_pStatus->OnToolHitTest(rcPane.CenterPoint(), &ti), c.nHit);
        if (!c.tip)
            continue;
        // For a hit, the tool rectangle is the whole pane, the tool window is the bar and uId is
        // the indicator ID.
        EXPECT_EQ(CRect(ti.rect), rcPane);
        EXPECT_EQ(ti.hwnd, m_pStatus->GetSafeHwnd());
        EXPECT_EQ(ti.uId, static_cast<UINT_PTR>(c.nHit));
        ASSERT_NE(ti.lpszText, nullptr);
        EXPECT_EQ(std::string(ti.lpszText), c.tip);
        // The test owns the returned text and releases it with std::free.
        std::free(ti.lpszText);
    }

    // A hidden pane is no tool; nor is a point off every pane.
    CXTPStatusBarPane* pScroll = m_pStatus->GetPane(3);
    const CPoint ptScroll = Item(3).CenterPoint();
    // UpdateAllPanes lays the panes out again after the visibility change. A null TOOLINFO is
    // passed, so only the return value is checked.
    pScroll->m_bVisible = FALSE;
    m_pStatus->UpdateAllPanes(TRUE, FALSE);
    EXPECT_EQ(m_pStatus->OnToolHitTest(ptScroll, nullptr), -1);
    EXPECT_EQ(m_pStatus->OnToolHitTest(CPoint(-5, -5), nullptr), -1);
}

} // namespace
