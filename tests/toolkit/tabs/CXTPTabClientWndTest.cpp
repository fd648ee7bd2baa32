/*
 * Drives a CXTPTabClientWnd attached to a test MDI frame through real window messages and
 * synthetic mouse and keyboard input: children become tabs, tabs are grouped into workspaces, and
 * the frame routes the workspace commands. The TabClientTest fixture supplies the frame, AddChild,
 * Captions, the drag helpers, and a record of popup menus with a preset choice. Tests wait on the
 * message queue with PumpUntil and PumpUntilIdle because the client's click, drag and splitter
 * loops run there. Other cases cover theme switches, navigate buttons, tooltips, painting, the
 * workspace toolbar control, the Active Files list, quits during tracking and the plain mode
 * without groups.
 */
#include "CXTPTabClientWnd.h"

#include "CCmdUI.h"
#include "CXTPControlTabWorkspace.h"
#include "CXTPControls.h"
#include "CXTPToolBar.h"
#include "CDocument.h"
#include "CView.h"
#include "CXTPCommandBars.h"
#include "CXTPPaintManager.h"
#include "CXTPTabAppearanceSet.h"
#include "CXTPTabColorSet.h"
#include "CXTPTabPaintManager.h"
#include "FrameworkTestHelpers.h"
#include "TabClientTestHelpers.h"
#include "TabTestHelpers.h"
#include "XTPTabTracking.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace
{

// Records what the update handler decided.
class CEnableCmdUI : public CCmdUI
{
public:
    // Records both the value and the fact that a handler called Enable at all, so a command nobody
    // handles can be told apart from a disabled one.
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bSet = TRUE;
    }
    BOOL m_bEnabled = FALSE;
    BOOL m_bSet = FALSE;
};

// Sends CN_UPDATE_COMMAND_UI for the ID through the frame's command routing with the recording
// CCmdUI. A command counts as enabled only when some handler called Enable(TRUE), so an unhandled
// ID reads as disabled.
BOOL IsCommandEnabled(CFrameWnd* pFrame, UINT nID)
{
    CEnableCmdUI state;
    state.m_nID = nID;
    pFrame->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
    return state.m_bSet && state.m_bEnabled;
}

} // namespace

// Each new child's tab goes first, so children added as a.c, b.h and c.c * read back in reverse
// order, all in one group, with the last one selected.
TEST_F(TabClientTest, ChildrenGetTabsFirstWithTheirCaptions)
{
    ASSERT_NE(AddChild("a.c"), nullptr);
    ASSERT_NE(AddChild("b.h"), nullptr);
    CTabTestChild* pModified = AddChild("c.c *");
    ASSERT_NE(pModified, nullptr);
    EXPECT_EQ(Captions(), "c.c *|b.h|a.c");
    EXPECT_EQ(Client().GetWorkspaceCount(), 1);
    // The frame hears of each new tab once it has its child.
    ASSERT_EQ(m_pFrame->m_createdTabs.size(), 3u);
    EXPECT_EQ(m_pFrame->m_createdTabs[2], pModified->m_hWnd);
    // A skinning layer is told to leave the grouped client's frame alone.
    EXPECT_EQ(::SendMessageA(MDIClient(), ::RegisterWindowMessageA("WM_SKINFRAMEWORK_QUERYSTATE"), 0, 0), 1);
    EXPECT_EQ(Client().FindItem(pModified->m_hWnd), Client().GetItem(0));
    EXPECT_TRUE(Client().GetItem(0)->IsSelected());

    // The child's own answer wins over its window text.
    pModified->m_strTabCaption = "custom";
    // SynchronizeTabs asks each child for its caption again, so the custom answer shows without
    // re-creating the tab.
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

// Each row gives a new-tab position, which of five tabs is active, and the index the sixth tab
// must get. Right puts it after all five whatever is active, LeftMost puts it first, and
// NextToActive with tab 2 active puts it at 3.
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
        // Reset to Right before the five are added, so they lie 1 to 5 in order and index
        // c.nSelected names a known tab.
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
        // Every child is destroyed so that the next row starts with no tabs.
        for (CTabTestChild* pChild : children)
            pChild->DestroyWindow();
        PumpUntilIdle();
        EXPECT_EQ(Client().GetItemCount(), 0);
    }
}

// The five children are added in reverse so that, with new tabs going first, they read a to e.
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

    // Overall indexes count through the groups in order, 0 to 2 in the first group and 3 and 4 in
    // the second; -1 and 5 are out of range and give null.
    EXPECT_EQ(Client().GetItemCount(), 5);
    EXPECT_EQ(Client().GetItem(3), Client().GetWorkspace(1)->GetItem(0));
    EXPECT_EQ(Client().GetItem(-1), nullptr);
    EXPECT_EQ(Client().GetItem(5), nullptr);
    EXPECT_EQ(Client().FindWorkspaceIndex(Client().GetWorkspace(1)), 1);
    bool bThrown = false;
    // An out-of-range group index throws a CInvalidArgException pointer, which is freed with
    // Delete as MFC exceptions are.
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

// Three tabs are split into two stacked groups and then closed one by one with WM_CLOSE, pumping
// after each so the client can drop an emptied group before the next close.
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

// Checks the command-update answers and that WM_COMMAND sent to the frame reaches the client. A
// vertical split moves the active tab a into a new side-by-side group, after which only moving
// back is enabled, and moving back merges the groups again.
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

// The client starts slanted with colour style 16, a static frame and no hot tracking, and
// SynchronizeTabs picks up a theme set through CXTPPaintManager::SetTheme. Theme 2 turns on item
// colours and hot tracking and drops the static frame; theme 4 brings the frame back with client
// frame 1 and no item colours.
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

// Each row gives the modes the scroll, close and Active Files buttons must take under one set of
// flags, with the left and right scroll buttons sharing a mode. SetFlags is applied to a group
// that already exists, so its buttons change in place.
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
    // Checked by position in the button list, so at least four buttons must exist.
    ASSERT_GE(buttons.size(), 4u);
    EXPECT_EQ(buttons[2]->GetId(), static_cast<UINT>(xtpTabNavigateButtonActiveFiles));
    EXPECT_EQ(buttons[3]->GetId(), static_cast<UINT>(xtpTabNavigateButtonClose));

    // These flags are checked on the item close buttons after a further child is added.
    Client().SetFlags(0x30);
    AddChild("b");
    EXPECT_EQ(pWorkspace->GetItemCloseButtonMode(), ButtonAutomatic);
}

namespace
{

// A view and a document opened from a file, for the tab's tooltip.
class CTabTestView : public CView
{
    // Lets the create context construct the view from its runtime class.
    DECLARE_DYNCREATE(CTabTestView)

public:
    void OnDraw(CDC*) override {}
};

IMPLEMENT_DYNCREATE(CTabTestView, CView)

class CTabTestDocument : public CDocument
{
    DECLARE_DYNCREATE(CTabTestDocument)
};

IMPLEMENT_DYNCREATE(CTabTestDocument, CDocument)

} // namespace

// The child is created with a create context naming the document, so its tab can report the
// document's path as its tooltip.
TEST_F(TabClientTest, AFilesTooltipIsItsPath)
{
    CTabTestDocument* pDocument = new CTabTestDocument;
    // Kept alive when its last view goes away, so the test deletes it itself after the child is
    // destroyed.
    pDocument->m_bAutoDelete = FALSE;
    pDocument->SetPathName("C:\\work\\proto\\chat.c", FALSE);
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTabTestView);
    context.m_pCurrentDoc = pDocument;
    CTabTestChild* pChild = new CTabTestChild;
    ASSERT_TRUE(pChild->Create(nullptr, "chat.c", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                               CFrameWnd::rectDefault, m_pFrame, &context));
    pChild->InitialUpdateFrame(pDocument, TRUE);
    PumpUntilIdle();
    CTabTestChild* pPlain = AddChild("plain");

    CXTPTabManagerItem* pItem = Client().FindItem(pChild->m_hWnd);
    ASSERT_NE(pItem, nullptr);
    EXPECT_STREQ(Client().GetWorkspace(0)->GetItemTooltip(pItem), "C:\\work\\proto\\chat.c");
    // Without a document the tooltip is empty; an item's own tooltip wins.
    CXTPTabManagerItem* pPlainItem = Client().FindItem(pPlain->m_hWnd);
    EXPECT_STREQ(Client().GetDocumentTooltip(pPlainItem), "");
    pPlainItem->SetTooltip("own");
    EXPECT_STREQ(Client().GetDocumentTooltip(pPlainItem), "own");

    pChild->DestroyWindow();
    PumpUntilIdle();
    delete pDocument;
}

// Real mouse input clicks a's tab while b is active. m_onTabClick marks that the frame saw the
// click, and the wait lasts until a is also the active child.
TEST_F(TabClientTest, AClickActivatesAndFocusesItsChild)
{
    CTabTestChild* pA = AddChild("a");
    CTabTestChild* pB = AddChild("b");
    ASSERT_EQ(m_pFrame->MDIGetActive(), pB);
    bool bPressed = false;
    m_pFrame->m_onTabClick = [&] { bPressed = true; };
    CPoint pt = TabCentre(Client().FindItem(pA->m_hWnd));
    SendMouseInput(MOUSEEVENTF_MOVE, pt);
    SendMouseInput(MOUSEEVENTF_LEFTDOWN);
    SendMouseInput(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return bPressed && m_pFrame->MDIGetActive() == pA; }));
    HWND hFocus = ::GetFocus();
    EXPECT_TRUE(hFocus == pA->m_hWnd || ::IsChild(pA->m_hWnd, hFocus));
    EXPECT_TRUE(Client().FindItem(pA->m_hWnd)->IsSelected());
    EXPECT_EQ(Captions(), "b|a");  // a click is no drag

    // A frame that answers the click message takes the click away.
    m_pFrame->m_nTabClickAnswer = 1;
    bPressed = false;
    pt = TabCentre(Client().FindItem(pB->m_hWnd));
    SendMouseInput(MOUSEEVENTF_MOVE, pt);
    SendMouseInput(MOUSEEVENTF_LEFTDOWN);
    SendMouseInput(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return bPressed; }));
    PumpUntilIdle();
    // b stayed inactive because the answered click did not activate it.
    EXPECT_EQ(m_pFrame->MDIGetActive(), pA);
}

// Drags the first tab of a lone group of two to a point above the group's
// bottom edge.
TEST_F(TabClientTest, ATabDroppedNearTheBottomEdgeSplitsItsGroup)
{
    // Each row gives the drop point's distance above the group's bottom edge, the groups expected
    // afterwards and the popup menus shown. At 29 pixels the drop splits off a stacked group with
    // no menu; at 30 a menu is shown and the group stays whole.
    struct Case
    {
        int nAboveBottom;
        int nGroups;
        size_t nMenus;
    };
    const Case cases[] = {{29, 2, 0}, {30, 1, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nAboveBottom);
        m_popups.clear();
        CTabTestChild* pB = AddChild("b");
        CTabTestChild* pA = AddChild("a");
        CXTPTabClientWorkspace* pGroup = Client().GetWorkspace(0);
        bool bPressed = false;
        m_pFrame->m_onTabClick = [&] { bPressed = true; };
        const CRect rcControl = pGroup->GetControlRect();
        const CPoint ptTo = ClientToScreenPoint(CPoint(rcControl.CenterPoint().x, rcControl.bottom - c.nAboveBottom));
        Drag(TabCentre(Client().FindItem(pA->m_hWnd)), ptTo);
        // The drag is over once the frame has seen the click and the capture is released.
        ASSERT_TRUE(PumpUntil([&] { return bPressed && ::GetCapture() == nullptr; }));
        PumpUntilIdle();
        EXPECT_EQ(Client().GetWorkspaceCount(), c.nGroups);
        EXPECT_EQ(m_popups.size(), c.nMenus);
        EXPECT_EQ(m_pFrame->MDIGetActive(), pA);
        if (c.nGroups == 2)
        {
            EXPECT_TRUE(Client().IsStackedGroups());
            EXPECT_EQ(Client().GetWorkspace(1)->GetItem(0)->GetHandle(), pA->m_hWnd);
        }
        m_pFrame->m_onTabClick = nullptr;
        // Both children go so that the next row starts from an empty client.
        pA->DestroyWindow();
        pB->DestroyWindow();
        PumpUntilIdle();
        ASSERT_EQ(Client().GetWorkspaceCount(), 0);
    }
}

// Dropping a on the centre of the group's page shows a popup with plain flags listing the split
// commands enabled for a group of two, then Cancel. The preset choice of a vertical split is
// carried out, putting a alone in a new side-by-side group.
TEST_F(TabClientTest, ATabDroppedOnThePageOffersTheEnabledCommands)
{
    AddChild("b");
    CTabTestChild* pA = AddChild("a");
    bool bPressed = false;
    m_pFrame->m_onTabClick = [&] { bPressed = true; };
    m_nPopupChoice = XTP_ID_WORKSPACE_NEWVERTICAL;
    const CRect rcPage = Client().GetWorkspace(0)->GetClientRect();
    Drag(TabCentre(Client().FindItem(pA->m_hWnd)), ClientToScreenPoint(rcPage.CenterPoint()));
    ASSERT_TRUE(PumpUntil([&] { return bPressed && ::GetCapture() == nullptr && !m_popups.empty(); }));
    PumpUntilIdle();
    ASSERT_EQ(m_popups.size(), 1u);
    EXPECT_EQ(m_popups[0].nFlags, 0u);
    const std::vector<int> ids = {XTP_ID_WORKSPACE_NEWHORIZONTAL, XTP_ID_WORKSPACE_NEWVERTICAL,
                                  XTP_ID_WORKSPACE_CANCEL};
    EXPECT_EQ(m_popups[0].ids, ids);
    // The chosen command went through the frame's routing.
    ASSERT_EQ(Client().GetWorkspaceCount(), 2);
    EXPECT_FALSE(Client().IsStackedGroups());
    EXPECT_EQ(Client().GetWorkspace(1)->GetItem(0)->GetHandle(), pA->m_hWnd);
}

// Splits the three tabs so that a is alone in the second group, then drags c onto that group's
// header near its right end. c joins the group after a as its second tab and becomes active,
// leaving b alone in the first group.
TEST_F(TabClientTest, ATabDroppedOnAnotherStripMovesThere)
{
    CTabTestChild* pC = AddChild("c");
    AddChild("b");
    AddChild("a");
    m_pFrame->SendMessage(WM_COMMAND, XTP_ID_WORKSPACE_NEWVERTICAL);  // a goes right
    PumpUntilIdle();
    ASSERT_EQ(Client().GetWorkspaceCount(), 2);
    bool bPressed = false;
    m_pFrame->m_onTabClick = [&] { bPressed = true; };
    const CRect rcHeader = Client().GetWorkspace(1)->GetHeaderRect();
    const CPoint ptTo = ClientToScreenPoint(CPoint(rcHeader.right - 10, rcHeader.CenterPoint().y));
    Drag(TabCentre(Client().FindItem(pC->m_hWnd)), ptTo);
    ASSERT_TRUE(PumpUntil([&] { return bPressed && ::GetCapture() == nullptr; }));
    PumpUntilIdle();
    EXPECT_EQ(Client().GetWorkspace(0)->GetItemCount(), 1);
    ASSERT_EQ(Client().GetWorkspace(1)->GetItemCount(), 2);
    EXPECT_EQ(Client().GetWorkspace(1)->GetItem(1)->GetHandle(), pC->m_hWnd);
    EXPECT_EQ(m_pFrame->MDIGetActive(), pC);
}

// Each row ends a drag still in progress (Drag is called with FALSE) either by Escape or by a
// right press and release. Afterwards no menu must have been shown and the groups must be
// unchanged.
TEST_F(TabClientTest, EscapeOrARightPressEndsATabDragWithoutAMove)
{
    struct Case
    {
        const char* name;
        std::vector<DWORD> ends;  // mouse flags; 0 stands for Escape
    };
    const Case cases[] = {{"escape", {0}}, {"right press", {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP}}};
    AddChild("b");
    CTabTestChild* pA = AddChild("a");
    CTabTestChild* pC = AddChild("c");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_popups.clear();
        bool bPressed = false;
        m_pFrame->m_onTabClick = [&] { bPressed = true; };
        const CRect rcPage = Client().GetWorkspace(0)->GetClientRect();
        Drag(TabCentre(Client().FindItem(pA->m_hWnd)), ClientToScreenPoint(rcPage.CenterPoint()), FALSE);
        for (DWORD dw : c.ends)
        {
            if (dw)
                SendMouseInput(dw);
            else
                TypeKeys({VK_ESCAPE});
        }
        ASSERT_TRUE(PumpUntil([&] { return bPressed && ::GetCapture() == nullptr; }));
        // Releases the left button that the unfinished drag left down before the next row.
        SendMouseInput(MOUSEEVENTF_LEFTUP);
        PumpUntilIdle();
        EXPECT_TRUE(m_popups.empty());
        EXPECT_EQ(Client().GetWorkspaceCount(), 1);
        EXPECT_EQ(m_pFrame->MDIGetActive(), pA);  // the dragged tab stays activated
        // The desktop's update lock was given back.
        EXPECT_TRUE(::LockWindowUpdate(::GetDesktopWindow()));
        ::LockWindowUpdate(nullptr);
        // c is activated between rows so that the next row shows again that the drag activates a.
        m_pFrame->MDIActivate(pC);
        PumpUntilIdle();
    }
}

// A quit posted while a drag runs ends the drag; the quit stays queued with
// its code, and the capture and the desktop lock are given back.
TEST_F(TabClientTest, AQuitEndsTheTabDragAndTheLiveSplitterDrag)
{
    AddChild("c");
    AddChild("b");
    CTabTestChild* pA = AddChild("a");
    m_pFrame->SendMessage(WM_COMMAND, XTP_ID_WORKSPACE_NEWHORIZONTAL);
    PumpUntilIdle();
    ASSERT_EQ(Client().GetWorkspaceCount(), 2);
    // With the tracker off, the splitter case drags live.
    Client().m_bUseSplitterTracker = FALSE;

    struct Case
    {
        const char* name;
        std::function<CPoint()> from;
        int nCode;
    };
    // Each row names where the button goes down and which quit code to post; the codes differ so
    // that each row sees its own quit.
    const Case cases[] = {
        {"tab drag", [&] { return TabCentre(Client().GetWorkspace(0)->GetItem(0)); }, 7},
        {"live splitter", [&] { return ClientToScreenPoint(Client().GetWorkspace(0)->m_rcSplitter.CenterPoint()); },
         9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CPoint ptFrom = c.from();
        SendMouseInput(MOUSEEVENTF_MOVE, ptFrom);
        SendMouseInput(MOUSEEVENTF_LEFTDOWN);
        // Queued with the button held, so the loop started by the button-down finds a move to
        // follow.
        SendMouseInput(MOUSEEVENTF_MOVE, CPoint(ptFrom.x + 5, ptFrom.y + 80));
        MSG msg;
        // TakeButtonDown removes the button-down from the queue so that the quit can be posted
        // before it is dispatched; the tracking loop the dispatch starts then meets the quit.
        ASSERT_TRUE(TakeButtonDown(msg));
        ::PostQuitMessage(c.nCode);
        ::DispatchMessageA(&msg);
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_EQ(TakeQuitMessage(), c.nCode);
        EXPECT_TRUE(::LockWindowUpdate(::GetDesktopWindow()));
        ::LockWindowUpdate(nullptr);
        SendMouseInput(MOUSEEVENTF_LEFTUP);
        PumpUntilIdle();
        // The quit ended the drag without a move or a split, so both groups remain.
        EXPECT_EQ(Client().GetWorkspaceCount(), 2);
    }
    EXPECT_NE(pA, nullptr);
}

// For the tracker and for the live splitter in turn, dragging the splitter between two stacked
// groups 40 pixels up shrinks the top group by 40, give or take one, and the splitter stays 5
// pixels tall.
TEST_F(TabClientTest, SplitterDragsResizeTheGroups)
{
    AddChild("b");
    AddChild("a");
    m_pFrame->SendMessage(WM_COMMAND, XTP_ID_WORKSPACE_NEWHORIZONTAL);
    PumpUntilIdle();
    ASSERT_EQ(Client().GetWorkspaceCount(), 2);
    for (BOOL bTracker : {TRUE, FALSE})
    {
        SCOPED_TRACE(bTracker ? "tracker" : "live");
        Client().m_bUseSplitterTracker = bTracker;
        const CRect rcSplitter = Client().GetWorkspace(0)->m_rcSplitter;
        const int nHeight = Client().GetWorkspace(0)->GetControlRect().Height();
        bool bPressed = false;
        m_pFrame->m_onTabClick = [&] { bPressed = true; };
        const CPoint ptFrom = ClientToScreenPoint(rcSplitter.CenterPoint());
        Drag(ptFrom, CPoint(ptFrom.x, ptFrom.y - 40));
        ASSERT_TRUE(PumpUntil([&] { return bPressed && ::GetCapture() == nullptr; }));
        PumpUntilIdle();
        EXPECT_NEAR(Client().GetWorkspace(0)->GetControlRect().Height(), nHeight - 40, 1);
        EXPECT_EQ(Client().GetWorkspace(0)->m_rcSplitter.Height(), 5);
    }
}

// The client painted into a DIB section: tabs, header, splitter and the
// empty workspace in the colours the colour set and the theme report.
TEST_F(TabClientTest, PaintsGroupsInTheColoursTheThemeReports)
{
    AddChild("c");
    AddChild("b");
    AddChild("a");
    m_pFrame->SendMessage(WM_COMMAND, XTP_ID_WORKSPACE_NEWHORIZONTAL);
    PumpUntilIdle();
    ASSERT_EQ(Client().GetWorkspaceCount(), 2);
    CRect rcClient;
    ::GetClientRect(MDIClient(), &rcClient);
    CTabCanvas canvas(rcClient.Width(), rcClient.Height());
    // Paints the whole client area straight into the canvas, then saves it and a capture of the
    // real frame as PNG files.
    Client().PaintTabArea(canvas.GetDC(), rcClient);
    EXPECT_TRUE(canvas.SavePng("tab-client-groups-painted.png"));
    EXPECT_TRUE(WriteWindowPng(m_pFrame->m_hWnd, "tab-client-groups.png"));

    CXTPTabColorSet* pColors = Client().GetPaintManager()->GetColorSet();
    CXTPTabClientWorkspace* pTop = Client().GetWorkspace(0);
    CXTPTabManagerItem* pSelected = pTop->GetSelectedItem();
    ASSERT_NE(pSelected, nullptr);
    const CRect rcTab = pSelected->GetRect();
    // The colour the set gives each item; the two tabs of the top group must differ, and samples
    // near each tab's top right may be off by at most 2.
    const COLORREF clrFace = pColors->GetItemColor(pSelected);
    EXPECT_LE(ColorDistance(canvas.Pixel(rcTab.right - 3, rcTab.top + 5), clrFace), 2);
    ASSERT_EQ(pTop->GetItemCount(), 2);
    CXTPTabManagerItem* pNormal = pTop->GetItem(0) == pSelected ? pTop->GetItem(1) : pTop->GetItem(0);
    const CRect rcNormal = pNormal->GetRect();
    const COLORREF clrNormal = pColors->GetItemColor(pNormal);
    EXPECT_NE(clrNormal, clrFace);
    EXPECT_LE(ColorDistance(canvas.Pixel(rcNormal.right - 3, rcNormal.top + 5), clrNormal), 2);

    const CRect rcHeader = pTop->GetHeaderRect();
    // The header is checked at the start colour of its gradient, a few pixels inside its top
    // right.
    EXPECT_EQ(canvas.Pixel(rcHeader.right - 4, rcHeader.top + 3), static_cast<COLORREF>(pColors->m_clrHeaderFace.clrStart));

    const CRect rcSplitter = pTop->m_rcSplitter;
    // The splitter's top row is the control face and its last row the frame border.
    EXPECT_EQ(canvas.Pixel(rcSplitter.CenterPoint().x, rcSplitter.top + 1), static_cast<COLORREF>(pColors->m_clrControlFace));
    EXPECT_EQ(canvas.Pixel(rcSplitter.CenterPoint().x, rcSplitter.bottom - 1),
              static_cast<COLORREF>(pColors->m_clrFrameBorder));

    // With no document left the workspace shows the theme's colour 12.
    for (int i = Client().GetItemCount() - 1; i >= 0; --i)
        ::SendMessageA(Client().GetItem(i)->GetHandle(), WM_CLOSE, 0, 0);
    // The children were closed from the last index down so that each index still named a tab;
    // pumping lets the client drop the emptied groups.
    PumpUntilIdle();
    ASSERT_EQ(Client().GetWorkspaceCount(), 0);
    Client().PaintTabArea(canvas.GetDC(), rcClient);
    EXPECT_EQ(canvas.Pixel(rcClient.CenterPoint().x, rcClient.CenterPoint().y),
              m_pFrame->GetCommandBars()->GetPaintManager()->GetColor(COLOR_APPWORKSPACE));
}

// A CXTPControlTabWorkspace on a left toolbar acts as a plain button until a tab client is bound
// to its strip. Its size and tooltip match a button with the same width, caption and tooltip.
TEST_F(TabClientTest, AWorkspaceControlIsAButtonUntilBound)
{
    CXTPToolBar* pBar = m_pFrame->GetCommandBars()->Add("Tabs", xtpBarLeft);
    ASSERT_NE(pBar, nullptr);
    CXTPControlTabWorkspace* pControl = static_cast<CXTPControlTabWorkspace*>(
        pBar->GetControls()->Add(new CXTPControlTabWorkspace, 100));
    CXTPControl* pButton = pBar->GetControls()->Add(xtpControlButton, 101);
    pButton->SetWidth(220);
    for (CXTPControl* p : {static_cast<CXTPControl*>(pControl), pButton})
    {
        p->SetCaption("Documents");
        p->SetTooltip("The documents");
    }
    m_pFrame->RecalcLayout();
    PumpUntilIdle();
    CClientDC dc(pBar);
    EXPECT_EQ(pControl->GetWidth(), 220);
    EXPECT_EQ(pControl->GetFlags(), 0x12u);
    EXPECT_FALSE(pControl->IsBound());
    EXPECT_EQ(pControl->GetSize(&dc), pButton->GetSize(&dc));
    CPoint pt(1, 1);
    EXPECT_STREQ(pControl->GetTooltip(&pt), pButton->GetTooltip(&pt));

    // Creatable by name for stored bars, and cloned as its own class.
    CRuntimeClass* pClass = CRuntimeClass::FromName("CXTPControlTabWorkspace");
    ASSERT_NE(pClass, nullptr);
    EXPECT_EQ(pClass->m_wSchema, 0x80000017u);
    // The clone must keep the control's class and caption, and it is released through its
    // reference count.
    CXTPControl* pClone = pControl->Clone();
    EXPECT_NE(dynamic_cast<CXTPControlTabWorkspace*>(pClone), nullptr);
    EXPECT_STREQ(pClone->GetCaption(), "Documents");
    pClone->InternalRelease();

    // Bound by the host, as the system leaves it to hosts.
    CXTPControlTabWorkspaceStrip* pStrip = pControl->GetStrip();
    pStrip->m_pTabClientWnd = &Client();
    Client().m_pControlWorkspace = pStrip;
    CTabTestChild* pA = AddChild("a");
    AddChild("b");
    Client().SynchronizeTabs();
    ASSERT_TRUE(pControl->IsBound());
    EXPECT_EQ(Client().GetWorkspaceCount(), 1);
    EXPECT_EQ(pStrip->GetItemCount(), 2);
    EXPECT_EQ(pStrip->GetPosition(), static_cast<int>(xtpTabPositionLeft));
    const int nHeader = Client().GetPaintManager()->GetAppearanceSet()->GetHeaderHeight(pStrip);
    ASSERT_TRUE(Client().GetPaintManager()->m_bStaticFrame);
    // With a static frame the control is the header height plus 2 across and its width of 220
    // along the bar.
    EXPECT_EQ(pControl->GetSize(&dc), CSize(nHeader + 2, 220));

    // A tab's own tooltip shows over it under tooltip mode 1.
    m_pFrame->RecalcLayout();
    // SetRect with its own rectangle lays the strip out again after the frame's layout.
    pControl->SetRect(pControl->GetRect());
    CXTPTabManagerItem* pItem = pStrip->FindItem(pA->m_hWnd);
    pItem->SetTooltip("a's path");
    CPoint ptTab = pItem->GetRect().CenterPoint();
    INT_PTR nHit = 0;
    CRect rcTip;
    EXPECT_STREQ(pControl->GetTooltip(&ptTab, &rcTip, &nHit), "a's path");
    // The hit code is the item's index plus one, and the tip rectangle is the whole item.
    EXPECT_EQ(nHit, pItem->GetIndex() + 1);
    EXPECT_EQ(rcTip, pItem->GetRect());

    // Under "truncated only" a whole tab shows no tip and a cut one does,
    // judged along the strip: on this left bar that is a tab's height, not
    // its width (the strip's thickness, less than the whole tab's caption).
    CTabTestChild* pWhole = AddChild("whole.c");
    CTabTestChild* pLong = AddChild("a document with a long name.c");
    Client().SynchronizeTabs();
    CXTPTabManagerItem* pWholeItem = pStrip->FindItem(pWhole->m_hWnd);
    CXTPTabManagerItem* pLongItem = pStrip->FindItem(pLong->m_hWnd);
    ASSERT_NE(pWholeItem, nullptr);
    ASSERT_NE(pLongItem, nullptr);
    pWholeItem->SetTooltip("the whole one's path");
    pLongItem->SetTooltip("the long one's path");
    Client().SetToolTipMode(xtpTabToolTipTruncatedOnly);
    Client().GetPaintManager()->SetLayout(xtpTabLayoutCompressed);
    // A narrower control with compressed layout cuts the long tab while the short one keeps room
    // for its content.
    pControl->SetWidth(180);
    m_pFrame->RecalcLayout();
    PumpUntilIdle();
    pControl->SetRect(pControl->GetRect());
    // These asserts pin the setup: the short tab's length covers its content while its width does
    // not, and the long tab's length falls short of its content.
    ASSERT_GE(pWholeItem->GetLength(), pWholeItem->GetContentLength());
    ASSERT_LT(pWholeItem->GetRect().Width(), pWholeItem->GetContentLength());
    ASSERT_LT(pLongItem->GetLength(), pLongItem->GetContentLength());
    ptTab = pWholeItem->GetRect().CenterPoint();
    EXPECT_STREQ(pControl->GetTooltip(&ptTab, &rcTip, &nHit), "");
    CPoint ptLong = pLongItem->GetRect().CenterPoint();
    EXPECT_STREQ(pControl->GetTooltip(&ptLong, &rcTip, &nHit), "the long one's path");
    EXPECT_EQ(rcTip, pLongItem->GetRect());

    // Taken off its bar, the control unbinds itself; the tabs return to a
    // group of the client.
    pBar->GetControls()->Remove(pControl);
    EXPECT_EQ(Client().m_pControlWorkspace, nullptr);
    Client().SynchronizeTabs();
    ASSERT_EQ(Client().GetWorkspaceCount(), 1);
    // All four children come back into the group: a, b, whole.c and the long one.
    EXPECT_EQ(Client().GetItemCount(), 4);
}

// With the Active Files button always shown, a click opens a popup with one command per tab,
// numbered from 1 in tab order, and choosing 3 activates c.c. Ampersands in the captions are
// doubled in the menu so that b&more.h shows literally rather than as a mnemonic.
TEST_F(TabClientTest, TheActiveFilesListActivatesTheChosenTab)
{
    AddChild("c.c");
    AddChild("b&more.h");
    AddChild("a.c");
    Client().SetFlags(0xB | xtpWorkspaceShowActiveFiles);
    CXTPTabClientWorkspace* pWorkspace = Client().GetWorkspace(0);
    CXTPTabNavigateButton* pButton = pWorkspace->FindNavigateButton(xtpTabNavigateButtonActiveFiles);
    ASSERT_NE(pButton, nullptr);
    EXPECT_EQ(pButton->GetMode(), ButtonAlways);
    EXPECT_STREQ(pButton->GetTooltip(), "Active Files");
    m_nPopupChoice = 3;  // the third tab: c.c
    pButton->PerformClick(MDIClient(), pButton->GetRect().CenterPoint());
    ASSERT_EQ(m_popups.size(), 1u);
    // The menu is tracked so that it returns the chosen command instead of sending it, sends no
    // notifications and accepts the right button.
    EXPECT_EQ(m_popups[0].nFlags, static_cast<UINT>(TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON));
    const std::vector<int> ids = {1, 2, 3};
    EXPECT_EQ(m_popups[0].ids, ids);
    const std::vector<std::string> captions = {"a.c", "b&&more.h", "c.c"};
    EXPECT_EQ(m_popups[0].captions, captions);
    PumpUntilIdle();
    EXPECT_EQ(Captions(), "a.c|b&more.h|c.c");
    EXPECT_TRUE(Client().GetItem(2)->IsSelected());
    EXPECT_EQ(m_pFrame->MDIGetActive()->m_hWnd, Client().GetItem(2)->GetHandle());
    // The button no longer shows pressed once the popup has closed.
    EXPECT_FALSE(pButton->IsPressed());
}

namespace
{
// EnumThreadWindows callback: at the first visible window whose class name starts with the 11
// characters XTPPopupBar, it sets the atomic flag passed in lParam and stops the enumeration.
BOOL CALLBACK FindShownPopupBar(HWND hWnd, LPARAM lParam)
{
    char szClass[64] = "";
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    if (::IsWindowVisible(hWnd) && std::strncmp(szClass, "XTPPopupBar", 11) == 0)
    {
        reinterpret_cast<std::atomic<bool>*>(lParam)->store(true);
        return FALSE;
    }
    return TRUE;
}
}  // namespace

// Without a replacement tracker the Active Files button shows the command
// bars' own popup bar; Escape closes it and the active tab stays.
TEST_F(TabClientTest, TheActiveFilesButtonShowsTheCommandBarsPopupByDefault)
{
    AddChild("c.c");
    AddChild("a.c");
    Client().SetFlags(0xB | xtpWorkspaceShowActiveFiles);
    // With no replacement tracker set, PerformClick shows the command bars' popup bar and blocks
    // in its loop until the popup closes.
    CXTPTabClientWnd::SetTrackPopupBar(nullptr);
    CXTPTabNavigateButton* pButton = Client().GetWorkspace(0)->FindNavigateButton(xtpTabNavigateButtonActiveFiles);
    ASSERT_NE(pButton, nullptr);
    HWND hActive = m_pFrame->MDIGetActive()->m_hWnd;
    // Taken here so that the helper thread can enumerate this thread's windows and post to it.
    const DWORD dwThread = ::GetCurrentThreadId();
    std::atomic<bool> bShown{false};
    std::atomic<bool> bDone{false};
    // Polls up to 3000 times at 10 ms for the popup, presses Escape whether or not it was found,
    // then waits as long again for PerformClick to return before posting WM_QUIT with code 77.
    std::thread closer([&] {
        // Waits for the popup, presses Escape, and ends the loop with a quit
        // should the key not close it, so the test cannot hang.
        for (int i = 0; i < 3000 && !bShown; ++i)
        {
            ::EnumThreadWindows(dwThread, FindShownPopupBar, reinterpret_cast<LPARAM>(&bShown));
            if (!bShown)
                ::Sleep(10);
        }
        INPUT keys[2] = {};
        keys[0].type = INPUT_KEYBOARD;
        keys[0].ki.wVk = VK_ESCAPE;
        keys[1] = keys[0];
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(2, keys, sizeof(INPUT));
        for (int i = 0; i < 3000 && !bDone; ++i)
            ::Sleep(10);
        if (!bDone)
            ::PostThreadMessageA(dwThread, WM_QUIT, 77, 0);
    });
    pButton->PerformClick(MDIClient(), pButton->GetRect().CenterPoint());
    // Set as soon as the click returns, so the helper stops waiting and posts no quit.
    bDone = true;
    closer.join();
    EXPECT_TRUE(bShown);
    MSG msg;
    // A WM_QUIT left in the queue would mean the helper had to end the popup loop itself.
    EXPECT_FALSE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "Escape closed the popup";
    PumpUntilIdle();
    EXPECT_EQ(m_pFrame->MDIGetActive()->m_hWnd, hActive);
}

// A paint-only message filter still hands out WM_QUIT: the helper that
// dispatches paints before the drop feedback reposts it and says so.
TEST(TabTracking, APendingPaintDispatchKeepsAQuit)
{
    CTabTestWnd wnd;
    ASSERT_TRUE(wnd.CreateTestWindow(TRUE));
    ::InvalidateRect(wnd.m_hWnd, nullptr, TRUE);
    ::PostQuitMessage(12);
    // The first call finds the posted quit, returns FALSE and reposts it with code 12. The second,
    // with only the invalid region pending, paints it and returns TRUE, leaving no update region.
    EXPECT_FALSE(XTPDispatchPendingPaint());
    EXPECT_EQ(TakeQuitMessage(), 12);
    ::InvalidateRect(wnd.m_hWnd, nullptr, TRUE);
    EXPECT_TRUE(XTPDispatchPendingPaint());
    EXPECT_FALSE(::GetUpdateRect(wnd.m_hWnd, nullptr, FALSE));
    wnd.DestroyWindow();
}

// Without groups one strip lies in a window of its own above the MDI
// client, which is shrunk to the area below it.
TEST(TabClientPlainMode, TheStripWindowSitsAboveTheMDIClient)
{
    // Theme 4 is set for this test and set back to 0 at its end.
    CXTPPaintManager::SetTheme(4);
    CTabTestFrame* pFrame = new CTabTestFrame;
    ASSERT_TRUE(pFrame->Create(nullptr, "Plain", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(0, 0, 500, 400)));
    ASSERT_TRUE(pFrame->InitCommandBars());
    CXTPTabClientWnd& client = pFrame->m_wndTabClient;
    // Attached without groups, so the single strip lives in a CXTPTabClientWorkspaceWnd of its
    // own.
    ASSERT_TRUE(client.Attach(pFrame, FALSE));
    EXPECT_FALSE(client.Attach(pFrame, FALSE));  // a second attach fails
    pFrame->ShowWindow(SW_SHOW);
    for (LPCTSTR lpsz : {"one", "two"})
    {
        CTabTestChild* pChild = new CTabTestChild;
        ASSERT_TRUE(pChild->Create(nullptr, lpsz, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                                   pFrame));
        pFrame->MDIActivate(pChild);
    }
    PumpUntilIdle();
    ASSERT_EQ(client.GetWorkspaceCount(), 1);
    EXPECT_EQ(client.GetItemCount(), 2);
    CXTPTabClientWorkspaceWnd* pStrip = dynamic_cast<CXTPTabClientWorkspaceWnd*>(client.GetWorkspace(0));
    ASSERT_NE(pStrip, nullptr);
    ASSERT_TRUE(::IsWindowVisible(pStrip->m_hWnd));
    CRect rcStrip;
    CRect rcClient;
    ::GetWindowRect(pStrip->m_hWnd, &rcStrip);
    ::GetWindowRect(pFrame->m_hWndMDIClient, &rcClient);
    // The MDI client's top must equal the strip window's top plus the top of the strip's tab
    // client rectangle, which lies below the tab row.
    EXPECT_EQ(rcClient.top, rcStrip.top + pStrip->CXTPTabManager::GetClientRect().top);
    EXPECT_GT(rcClient.top, rcStrip.top);
    EXPECT_TRUE(client.IsWorkspaceCommandEnabled(XTP_ID_WORKSPACE_NEWVERTICAL) == FALSE);  // no groups

    pFrame->DestroyWindow();
    PumpUntilIdle();
    CXTPPaintManager::SetTheme(0);
}

// Each row gives the tab closed while active and the caption of the child that must become active
// next. With tabs a, b, c, closing b gives c, closing c gives b, and closing a gives b.
TEST_F(TabClientTest, WithTabCloseOrderTheRightNeighbourComesNext)
{
    struct Case
    {
        int nClosed;
        const char* next;
    };
    // The neighbour to the right, or to the left for the last tab.
    const Case cases[] = {{1, "c"}, {2, "b"}, {0, "b"}};
    Client().m_bDelayLock = FALSE;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nClosed);
        for (LPCTSTR lpsz : {"c", "b", "a"})
            AddChild(lpsz);
        ASSERT_EQ(Captions(), "a|b|c");
        HWND hClosed = Client().GetItem(c.nClosed)->GetHandle();
        m_pFrame->MDIActivate(CWnd::FromHandle(hClosed));
        PumpUntilIdle();
        ::SendMessageA(hClosed, WM_CLOSE, 0, 0);
        PumpUntilIdle();
        CWnd* pActive = m_pFrame->MDIGetActive();
        ASSERT_NE(pActive, nullptr);
        CString strTitle;
        pActive->GetWindowText(strTitle);
        EXPECT_STREQ(strTitle, c.next);
        // Closing item 0 repeatedly empties the client before the next row.
        while (Client().GetItemCount() > 0)
        {
            ::SendMessageA(Client().GetItem(0)->GetHandle(), WM_CLOSE, 0, 0);
            PumpUntilIdle();
        }
    }
}
