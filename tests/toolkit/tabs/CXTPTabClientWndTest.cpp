#include "CXTPTabClientWnd.h"

#include "CCmdUI.h"
#include "CXTPCommandBars.h"
#include "CXTPPaintManager.h"
#include "CXTPTabAppearanceSet.h"
#include "CXTPTabColorSet.h"
#include "CXTPTabPaintManager.h"
#include "FrameworkTestHelpers.h"
#include "TabClientTestHelpers.h"
#include "TabTestHelpers.h"

#include <gtest/gtest.h>

namespace
{

// Records what the update handler decided.
class CEnableCmdUI : public CCmdUI
{
public:
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bSet = TRUE;
    }
    BOOL m_bEnabled = FALSE;
    BOOL m_bSet = FALSE;
};

BOOL IsCommandEnabled(CFrameWnd* pFrame, UINT nID)
{
    CEnableCmdUI state;
    state.m_nID = nID;
    pFrame->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
    return state.m_bSet && state.m_bEnabled;
}

} // namespace

TEST_F(TabClientTest, ChildrenGetTabsFirstWithTheirCaptions)
{
    ASSERT_NE(AddChild("a.c"), nullptr);
    ASSERT_NE(AddChild("b.h"), nullptr);
    CTabTestChild* pModified = AddChild("c.c *");
    ASSERT_NE(pModified, nullptr);
    EXPECT_EQ(Captions(), "c.c *|b.h|a.c");
    EXPECT_EQ(Client().GetWorkspaceCount(), 1);
    EXPECT_EQ(Client().FindItem(pModified->m_hWnd), Client().GetItem(0));
    EXPECT_TRUE(Client().GetItem(0)->IsSelected());

    // The child's own answer wins over its window text.
    pModified->m_strTabCaption = "custom";
    Client().SynchronizeTabs();
    EXPECT_EQ(Captions(), "custom|b.h|a.c");

    // A hidden child loses its tab; shown again it comes back first.
    CWnd* pB = CWnd::FromHandle(Client().GetItem(1)->GetHandle());
    pB->ShowWindow(SW_HIDE);
    Client().SynchronizeTabs();
    EXPECT_EQ(Captions(), "custom|a.c");
    pB->ShowWindow(SW_SHOW);
    Client().SynchronizeTabs();
    EXPECT_EQ(Captions(), "b.h|custom|a.c");
}

TEST_F(TabClientTest, NewTabPositions)
{
    struct Case
    {
        int nPosition;
        int nSelected;  // of five
        int nExpected;  // index of the sixth tab
    };
    const Case cases[] = {{xtpWorkspaceNewTabRight, 0, 5}, {xtpWorkspaceNewTabLeftMost, 3, 0},
                          {xtpWorkspaceNewTabNextToActive, 2, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nPosition);
        Client().SetNewTabPosition(xtpWorkspaceNewTabRight);
        std::vector<CTabTestChild*> children;
        for (LPCTSTR lpsz : {"1", "2", "3", "4", "5"})
            children.push_back(AddChild(lpsz));
        CXTPTabClientWorkspace* pWorkspace = Client().GetWorkspace(0);
        m_pFrame->MDIActivate(CWnd::FromHandle(pWorkspace->GetItem(c.nSelected)->GetHandle()));
        PumpUntilIdle();
        ASSERT_EQ(pWorkspace->GetCurSel(), c.nSelected);
        Client().SetNewTabPosition(c.nPosition);
        CTabTestChild* pNew = AddChild("new");
        EXPECT_EQ(Client().FindItem(pNew->m_hWnd)->GetIndex(), c.nExpected);
        children.push_back(pNew);
        for (CTabTestChild* pChild : children)
            pChild->DestroyWindow();
        PumpUntilIdle();
        EXPECT_EQ(Client().GetItemCount(), 0);
    }
}

TEST_F(TabClientTest, ItemsCountOverGroupsInOrder)
{
    for (LPCTSTR lpsz : {"e", "d", "c", "b", "a"})
        AddChild(lpsz);
    ASSERT_EQ(Captions(), "a|b|c|d|e");
    // d and e move into a new group beside the first.
    Client().MoveItemToWorkspace(Client().GetItem(3), Client().GetWorkspace(0), xtpDropNewSideBySide);
    Client().MoveItemToWorkspace(Client().GetItem(3), Client().GetWorkspace(1), xtpDropMove);
    ASSERT_EQ(Client().GetWorkspaceCount(), 2);
    EXPECT_EQ(Client().GetWorkspace(0)->GetItemCount(), 3);
    EXPECT_EQ(Client().GetWorkspace(1)->GetItemCount(), 2);
    EXPECT_FALSE(Client().IsStackedGroups());

    EXPECT_EQ(Client().GetItemCount(), 5);
    EXPECT_EQ(Client().GetItem(3), Client().GetWorkspace(1)->GetItem(0));
    EXPECT_EQ(Client().GetItem(-1), nullptr);
    EXPECT_EQ(Client().GetItem(5), nullptr);
    EXPECT_EQ(Client().FindWorkspaceIndex(Client().GetWorkspace(1)), 1);
    bool bThrown = false;
    try
    {
        Client().GetWorkspace(2);
    }
    catch (CInvalidArgException* e)
    {
        bThrown = true;
        e->Delete();
    }
    EXPECT_TRUE(bThrown);
}

TEST_F(TabClientTest, ClosingEveryChildDropsTheLastGroupWithoutAnHeir)
{
    std::vector<CTabTestChild*> children;
    for (LPCTSTR lpsz : {"a", "b", "c"})
        children.push_back(AddChild(lpsz));
    Client().MoveItemToWorkspace(Client().GetItem(0), Client().GetWorkspace(0), xtpDropNewStacked);
    ASSERT_EQ(Client().GetWorkspaceCount(), 2);
    for (CTabTestChild* pChild : children)
    {
        ::SendMessageA(pChild->m_hWnd, WM_CLOSE, 0, 0);
        PumpUntilIdle();
    }
    EXPECT_EQ(Client().GetWorkspaceCount(), 0);
    EXPECT_EQ(Client().GetItemCount(), 0);
    // A new child starts a group again.
    AddChild("again");
    EXPECT_EQ(Client().GetWorkspaceCount(), 1);
    EXPECT_EQ(Captions(), "again");
}

TEST_F(TabClientTest, WorkspaceCommandsRouteThroughTheFrame)
{
    AddChild("b");
    CTabTestChild* pA = AddChild("a");
    ASSERT_EQ(Captions(), "a|b");
    // One group of two tabs: both splits, no moves.
    EXPECT_FALSE(IsCommandEnabled(m_pFrame, XTP_ID_WORKSPACE_MOVEPREVIOUS));
    EXPECT_FALSE(IsCommandEnabled(m_pFrame, XTP_ID_WORKSPACE_MOVENEXT));
    EXPECT_TRUE(IsCommandEnabled(m_pFrame, XTP_ID_WORKSPACE_NEWHORIZONTAL));
    EXPECT_TRUE(IsCommandEnabled(m_pFrame, XTP_ID_WORKSPACE_NEWVERTICAL));

    m_pFrame->SendMessage(WM_COMMAND, XTP_ID_WORKSPACE_NEWVERTICAL);
    PumpUntilIdle();
    ASSERT_EQ(Client().GetWorkspaceCount(), 2);
    EXPECT_FALSE(Client().IsStackedGroups());
    EXPECT_EQ(Client().GetWorkspace(1)->GetItem(0)->GetHandle(), pA->m_hWnd);
    // The active tab now stands alone in the second group.
    EXPECT_TRUE(IsCommandEnabled(m_pFrame, XTP_ID_WORKSPACE_MOVEPREVIOUS));
    EXPECT_FALSE(IsCommandEnabled(m_pFrame, XTP_ID_WORKSPACE_MOVENEXT));
    EXPECT_FALSE(IsCommandEnabled(m_pFrame, XTP_ID_WORKSPACE_NEWHORIZONTAL));
    EXPECT_FALSE(IsCommandEnabled(m_pFrame, XTP_ID_WORKSPACE_NEWVERTICAL));
    // A disabled command does nothing.
    m_pFrame->SendMessage(WM_COMMAND, XTP_ID_WORKSPACE_MOVENEXT);
    EXPECT_EQ(Client().GetWorkspaceCount(), 2);

    m_pFrame->SendMessage(WM_COMMAND, XTP_ID_WORKSPACE_MOVEPREVIOUS);
    PumpUntilIdle();
    EXPECT_EQ(Client().GetWorkspaceCount(), 1);
    EXPECT_EQ(Client().GetItemCount(), 2);
}

TEST_F(TabClientTest, ThemeChangesSwitchTheTabLook)
{
    CXTPTabPaintManager* pm = Client().GetPaintManager();
    AddChild("a");
    EXPECT_EQ(pm->GetAppearance(), xtpTabAppearanceSlanted);
    EXPECT_EQ(pm->GetColor(), xtpTabColorStyle16);
    EXPECT_TRUE(pm->m_bStaticFrame);
    EXPECT_FALSE(pm->m_bHotTracking);

    CXTPPaintManager::SetTheme(2);
    Client().SynchronizeTabs();
    EXPECT_EQ(pm->GetAppearance(), xtpTabAppearanceSlanted);
    EXPECT_TRUE(pm->m_bUseItemColors);
    EXPECT_TRUE(pm->m_bHotTracking);
    EXPECT_FALSE(pm->m_bStaticFrame);

    // The same theme again changes nothing.
    pm->m_bHotTracking = FALSE;
    Client().SynchronizeTabs();
    EXPECT_FALSE(pm->m_bHotTracking);

    CXTPPaintManager::SetTheme(4);
    Client().SynchronizeTabs();
    EXPECT_EQ(pm->GetColor(), xtpTabColorStyle16);
    EXPECT_TRUE(pm->m_bStaticFrame);
    EXPECT_FALSE(pm->m_bUseItemColors);
    EXPECT_EQ(pm->m_nClientFrame, 1);
}

TEST_F(TabClientTest, FlagsMapOntoTheNavigateButtons)
{
    AddChild("a");
    CXTPTabClientWorkspace* pWorkspace = Client().GetWorkspace(0);
    struct Case
    {
        DWORD dwFlags;
        TabButtonVisibility scroll, close, activeFiles;
    };
    const Case cases[] = {
        {0x0, ButtonAlways, ButtonAutomatic, ButtonHidden},
        {0x9, ButtonHidden, ButtonAutomatic, ButtonHidden},
        {0x8, ButtonAlways, ButtonAutomatic, ButtonHidden},
        {0x1, ButtonAutomatic, ButtonAutomatic, ButtonHidden},
        {0x6, ButtonAlways, ButtonHidden, ButtonAlways},
        {0xB, ButtonHidden, ButtonHidden, ButtonHidden},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dwFlags);
        Client().SetFlags(c.dwFlags);
        EXPECT_EQ(pWorkspace->FindNavigateButton(xtpTabNavigateButtonLeft)->GetMode(), c.scroll);
        EXPECT_EQ(pWorkspace->FindNavigateButton(xtpTabNavigateButtonRight)->GetMode(), c.scroll);
        EXPECT_EQ(pWorkspace->FindNavigateButton(xtpTabNavigateButtonClose)->GetMode(), c.close);
        EXPECT_EQ(pWorkspace->FindNavigateButton(xtpTabNavigateButtonActiveFiles)->GetMode(), c.activeFiles);
    }
    // The Active Files button sits before the close button.
    const auto& buttons = pWorkspace->GetNavigateButtons();
    ASSERT_GE(buttons.size(), 4u);
    EXPECT_EQ(buttons[2]->GetId(), static_cast<UINT>(xtpTabNavigateButtonActiveFiles));
    EXPECT_EQ(buttons[3]->GetId(), static_cast<UINT>(xtpTabNavigateButtonClose));

    Client().SetFlags(0x30);
    AddChild("b");
    EXPECT_EQ(pWorkspace->GetItemCloseButtonMode(), ButtonAutomatic);
}
