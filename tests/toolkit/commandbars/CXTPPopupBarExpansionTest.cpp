#include "CXTPPopupBar.h"

#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPControl.h"
#include "CXTPControlPopup.h"
#include "CXTPControls.h"
#include "CXTPGradientXPSchemeTheme.h"
#include "CXTPMenuBar.h"
#include "CXTPMouseTracker.h"
#include "CXTPToolBar.h"
#include "CommandBarsFrameFixture.h"

#include <gtest/gtest.h>

namespace
{

// The application's theme, recording how the expansion is animated.
class CExpansionRecordingTheme : public CXTPGradientXPSchemeTheme
{
public:
    int AnimateExpansion(CXTPCommandBar* pBar, CDC* pDestDC, CDC* pSrcDC, BOOL bDownward) override
    {
        ++m_nCalls;
        m_bDownward = bDownward;
        ::GetWindowRect(pBar->GetSafeHwnd(), &m_rcWindow);
        m_bVisible = ::IsWindowVisible(pBar->GetSafeHwnd()) != FALSE;
        for (int i = 0; i < pBar->GetControlCount(); ++i)
            if (pBar->GetControl(i)->IsExpandCandidate() && pBar->GetControl(i)->IsVisible())
                ++m_nGrowing;
        return CXTPGradientXPSchemeTheme::AnimateExpansion(pBar, pDestDC, pSrcDC, bDownward);
    }
    int m_nCalls = 0;
    BOOL m_bDownward = FALSE;
    CRect m_rcWindow;
    bool m_bVisible = false;
    int m_nGrowing = 0;
};

class ExpansionTest : public CommandBarsFrameTest
{
protected:
    void SetUp() override
    {
        CommandBarsFrameTest::SetUp();
        m_pTheme = new CExpansionRecordingTheme;
        m_pTheme->animationDuration = 20;
        m_pBars->SetPaintManager(m_pTheme);
        CXTPCommandBarsOptions* pOptions = m_pBars->GetOptions();
        pOptions->bAlwaysShowFullMenus = FALSE;
        for (UINT nID : {57601u, 57603u})
            pOptions->m_mapHiddenCommands.SetAt(nID, TRUE);
        Settle();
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
    CExpansionRecordingTheme* m_pTheme = nullptr;
};

TEST_F(ExpansionTest, AnExpandingMenuGrowsItsHiddenRowsInWhenMenusAnimate)
{
    struct Case
    {
        const char* name;
        int nAnimation;
        bool bAnimates;
    } cases[] = {{"slide", 3, true}, {"fade", 4, true}, {"unfold", 2, true}, {"none", 5, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GetMouseTracker()->CloseAllTrackedPopups();
        m_pBars->GetOptions()->nAnimationType = c.nAnimation;
        m_pTheme->m_nCalls = 0;
        m_pTheme->m_nGrowing = 0;
        CXTPPopupBar* pFile = File();
        ASSERT_TRUE(m_pMenuBar->SetPopuped(0, TRUE));
        ASSERT_TRUE(pFile->IsVisible());
        ASSERT_TRUE(pFile->HasHiddenCommands());
        CRect rcCollapsed;
        ::GetWindowRect(pFile->GetSafeHwnd(), &rcCollapsed);

        pFile->ExpandBar();
        CRect rcExpanded;
        ::GetWindowRect(pFile->GetSafeHwnd(), &rcExpanded);
        EXPECT_TRUE(pFile->IsExpanded());
        EXPECT_GT(rcExpanded.Height(), rcCollapsed.Height());
        EXPECT_TRUE(pFile->IsVisible());
        EXPECT_EQ(m_pTheme->m_nCalls, c.bAnimates ? 1 : 0);
        if (c.bAnimates)
        {
            // The window stood at its new place when the rows grew in: the
            // menu drops below File, so it grew downwards.
            EXPECT_EQ(m_pTheme->m_rcWindow, rcExpanded);
            EXPECT_TRUE(m_pTheme->m_bVisible);
            EXPECT_TRUE(m_pTheme->m_bDownward);
            EXPECT_EQ(m_pTheme->m_nGrowing, 2);  // Open and Save
        }
        if (c.nAnimation == 3)
        {
            PumpFor(50);
            WriteFramePng("commandbars-menu-expanded.png");
        }
        // A second layout of the same size animates nothing.
        pFile->OnRecalcLayout();
        EXPECT_EQ(m_pTheme->m_nCalls, c.bAnimates ? 1 : 0);
    }
}

TEST_F(ExpansionTest, ARedrawWaitsForTheLastUnlock)
{
    m_pToolBar->LockRedraw();
    m_pToolBar->LockRedraw();
    m_pToolBar->Redraw();
    EXPECT_TRUE(m_pToolBar->GetIdleFlags() & CXTPCommandBar::xtpIdleRedraw);
    m_pToolBar->UnlockRedraw();
    EXPECT_EQ(m_pToolBar->GetRedrawLock(), 1);
    EXPECT_TRUE(m_pToolBar->GetIdleFlags() & CXTPCommandBar::xtpIdleRedraw);
    m_pToolBar->UnlockRedraw();
    EXPECT_EQ(m_pToolBar->GetRedrawLock(), 0);
    EXPECT_FALSE(m_pToolBar->GetIdleFlags() & CXTPCommandBar::xtpIdleRedraw);
    // An unlock too many leaves the lock at 0.
    m_pToolBar->UnlockRedraw();
    EXPECT_EQ(m_pToolBar->GetRedrawLock(), 0);
}

} // namespace
