/*
 * Tests the docking pane manager on a test frame with panes 701, 702 and 703 around a client
 * window. They cover sizes, themes, hiding and auto-hide sliding, vetoes from the owner, modal
 * loops that meet WM_QUIT, focus cycling, delivery of initial updates, recalculation for a site
 * that is not a frame, icons, track sizes, maximizing, accessibility and resource loading. The
 * fixture builds a fresh frame for each test, resizes its client area on request, and reports
 * which notifications the frame recorded. Where timing matters, the tests kill timers and send the
 * WM_TIMER or mouse messages themselves, so each step happens in a known order. Small helper
 * windows and structs in anonymous namespaces record the messages a test needs to count.
 */
#include "CModuleState.h"
#include "CXTPColorTable.h"
#include "CXTPDockingPaneAutoHidePanel.h"
#include "CXTPDockingPaneLayout.h"
#include "CXTPDockingPaneMiniWnd.h"
#include "CXTPDockingPanePaintManager.h"
#include "CXTPDockingPaneSplitterContainer.h"
#include "CXTPDockingPaneTabbedContainer.h"
#include "CXTPDockingPaneTheme.h"
#include "CXTPImageManagerIcon.h"
#include "CXTPTabManagerItem.h"
#include "DockingTestHelpers.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

namespace
{
class DockingManagerTest : public ::testing::Test
{
protected:
    // The frame is brought to the foreground, so focus changes made by the tests can happen in it.
    void SetUp() override
    {
        GetTestThread();
        m_pFrame = std::make_unique<CDockingTestFrame>();
        ASSERT_TRUE(m_pFrame->Build(CRect(20, 20, 1020, 720)));
        ::SetForegroundWindow(m_pFrame->GetSafeHwnd());
        PumpUntilIdle();
    }
    void TearDown() override
    {
        if (m_pFrame && m_pFrame->GetSafeHwnd())
            m_pFrame->DestroyWindow();
        m_pFrame.reset();
        PumpUntilIdle();
    }
    CXTPDockingPaneManager& Manager() { return m_pFrame->m_paneManager; }
    // AdjustWindowRectEx turns the wanted client size into the window size for the frame's style,
    // with no menu. The frame therefore ends up with exactly cx by cy of client area before its
    // layout is recalculated.
    void ResizeClientTo(int cx, int cy)
    {
        CRect rc(0, 0, cx, cy);
        ::AdjustWindowRectEx(&rc, m_pFrame->GetStyle(), FALSE, m_pFrame->GetExStyle());
        m_pFrame->SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height(), SWP_NOMOVE | SWP_NOZORDER);
        m_pFrame->RecalcLayout();
        PumpUntilIdle();
    }
    // m_actions holds the notification actions the frame received, in order. Heard only asks
    // whether an action appears at all.
    BOOL Heard(int nAction) const
    {
        return std::find(m_pFrame->m_actions.begin(), m_pFrame->m_actions.end(), nAction) != m_pFrame->m_actions.end();
    }

    std::unique_ptr<CDockingTestFrame> m_pFrame;
};
}  // namespace

TEST_F(DockingManagerTest, TheApplicationsThreePanesSitAroundTheClientAtEverySize)
{
    struct SizeCase
    {
        int cx;
        int cy;
        // Worked by hand from the docking sizes 230, 180 and 120 and the
        // 4-pixel bars; the narrow frame squeezes the two side panes in
        // proportion and leaves the client column its 60-pixel minimum.
        CRect rcSolution, rcProperties, rcClient, rcOutput;
    };
    // A worked example for 450 by 400: 450 - 60 for the client - 8 for two bars leaves 382. 230 *
    // 382 / 410 is about 214, and 180 * 382 / 410 is about 168. That gives 0..214, bar, 218..386,
    // bar, and 390..450.
    const SizeCase cases[] = {
        {1000, 700, {0, 0, 230, 700}, {234, 0, 414, 700}, {418, 0, 1000, 576}, {418, 580, 1000, 700}},
        {640, 480, {0, 0, 230, 480}, {234, 0, 414, 480}, {418, 0, 640, 356}, {418, 360, 640, 480}},
        {450, 400, {0, 0, 214, 400}, {218, 0, 386, 400}, {390, 0, 450, 276}, {390, 280, 450, 400}},
    };
    for (const SizeCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.cx) + "x" + std::to_string(c.cy));
        ResizeClientTo(c.cx, c.cy);
        EXPECT_EQ(RectText(m_pFrame->ChildRect(*m_pFrame->ContainerOf(701))), RectText(c.rcSolution));
        EXPECT_EQ(RectText(m_pFrame->ChildRect(*m_pFrame->ContainerOf(702))), RectText(c.rcProperties));
        EXPECT_EQ(RectText(m_pFrame->ChildRect(m_pFrame->m_wndClient)), RectText(c.rcClient));
        EXPECT_EQ(RectText(m_pFrame->ChildRect(*m_pFrame->ContainerOf(703))), RectText(c.rcOutput));
    }
    // The frame goes back to the first size before the panes' windows are checked.
    ResizeClientTo(1000, 700);
    // Every pane was shown once laid out, and got its window then.
    for (int nID : {701, 702, 703})
    {
        SCOPED_TRACE(nID);
        CXTPDockingPane* pPane = Manager().FindPane(nID);
        ASSERT_NE(pPane, nullptr);
        EXPECT_TRUE(pPane->IsWindowAttached());
        EXPECT_EQ(::GetParent(pPane->GetChildHandle()), m_pFrame->ContainerOf(nID)->GetSafeHwnd());
    }
    EXPECT_EQ(Manager().GetPaneDirection(Manager().FindPane(701)), DockLeft);
    EXPECT_EQ(Manager().GetPaneDirection(Manager().FindPane(702)), DockLeft);
    EXPECT_EQ(Manager().GetPaneDirection(Manager().FindPane(703)), DockBottom);
    // The client container reports -1, meaning no docking direction.
    EXPECT_EQ(Manager().GetPaneDirection(Manager().GetClientContainer()), -1);
    m_pFrame->RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(WriteWindowPng(m_pFrame->GetSafeHwnd(), "docking-application-frame.png"));
}

// Theme numbers 0, 11 and -1 are each expected to give the default theme class while keeping the
// number they were given.
TEST_F(DockingManagerTest, SetThemeGivesTheDefaultThemeForUnknownNumbers)
{
    CXTPDockingPaneTabbedContainer* pActive = m_pFrame->ContainerOf(701);
    CXTPDockingPaneTabbedContainer* pInactive = m_pFrame->ContainerOf(702);
    for (int nTheme : {0, 11, -1})
    {
        SCOPED_TRACE(nTheme);
        Manager().SetTheme(nTheme);
        m_pFrame->RecalcLayout();
        PumpUntilIdle();
        CXTPDockingPanePaintManager* pTheme = Manager().GetPaintManager();
        EXPECT_EQ(typeid(*pTheme), typeid(CXTPDockingPaneDefaultTheme));
        EXPECT_EQ(pTheme->m_nThemeNumber, nTheme);
        pActive->GetSelected()->SetFocus();
        Manager().CheckFocus();
        ASSERT_TRUE(pActive->IsActive());
        // Theme 0's caption: 2 pixels down, CaptionHeight - 1 high, in the
        // system's active or inactive caption colour.
        const int y = 2 + (pTheme->m_nCaptionHeight - 1) / 2;
        for (auto* pContainer : {pActive, pInactive})
        {
            pContainer->RedrawWindow(nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            HDC hDC = ::GetDC(pContainer->GetSafeHwnd());
            const COLORREF clr = ::GetPixel(hDC, 3, y);
            ::ReleaseDC(pContainer->GetSafeHwnd(), hDC);
            // The pixel at x = 3 must be the system's active caption colour on the focused
            // container and the inactive one on the other container.
            EXPECT_EQ(Hex(clr), Hex(::GetSysColor(pContainer == pActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION)));
        }
    }
    Manager().SetTheme(9);
    EXPECT_EQ(typeid(*Manager().GetPaintManager()), typeid(CXTPDockingPaneBorderedCaptionTheme));
    EXPECT_TRUE(Manager().m_bThemedStickers);
}

TEST_F(DockingManagerTest, CloseHidesThePaneAClickSlidesItOutAndLeavingSlidesItBack)
{
    CXTPDockingPaneTabbedContainer* pContainer = m_pFrame->ContainerOf(703);
    ASSERT_NE(pContainer, nullptr);
    // CaptionButtonPoint returns (-1, -1) when the container has no such button.
    const CPoint ptClose = CaptionButtonPoint(pContainer, CaptionButtonClose);
    ASSERT_NE(ptClose, CPoint(-1, -1));
    ClickAt(ptClose);
    m_pFrame->RecalcLayout();
    PumpUntilIdle();

    CXTPDockingPane* pOutput = Manager().FindPane(703);
    // The click leaves the pane hidden in an auto-hide panel at the bottom, not closed. The frame
    // must still have been told it is closing.
    ASSERT_FALSE(pOutput->IsClosed());
    EXPECT_TRUE(pOutput->IsHidden());
    EXPECT_TRUE(Heard(ActionClosing));
    CXTPDockingPaneAutoHidePanel* pPanel = Manager().GetLayout()->GetAutoHidePanel(DockBottom);
    ASSERT_NE(pPanel, nullptr);
    ASSERT_TRUE(pPanel->GetSafeHwnd());
    // The client now reaches down to the panel's strip.
    CRect rcClient;
    m_pFrame->GetClientRect(&rcClient);
    const CRect rcStrip = m_pFrame->ChildRect(*pPanel);
    EXPECT_EQ(rcStrip.bottom, rcClient.bottom);
    EXPECT_EQ(m_pFrame->ChildRect(m_pFrame->m_wndClient).bottom, rcStrip.top);
    EXPECT_FALSE(pContainer->GetSafeHwnd() && pContainer->IsWindowVisible());

    // A click on the tab opens the sliding window over the client's side.
    CSlowSlidingAnimation slow;
    ASSERT_FALSE(pPanel->GetGroups().empty());
    CRect rcTab = pPanel->GetGroups().front()->GetItem(0)->GetRect();
    CPoint ptTab = rcTab.CenterPoint();
    pPanel->ClientToScreen(&ptTab);
    ClickAt(ptTab);
    CXTPDockingPaneAutoHideWnd* pSliding = pPanel->GetSlidingWindow();
    ASSERT_NE(pSliding, nullptr);
    EXPECT_TRUE(Heard(ActionExpanding));
    // The test drives the timers itself.
    pSliding->KillTimer(CXTPDockingPaneAutoHideWnd::timerWatch);
    pSliding->KillTimer(CXTPDockingPaneAutoHideWnd::timerSlideOut);
    EXPECT_EQ(pSliding->GetStep(), 0);
    for (int i = 0; i < 8; i++)
        pSliding->SendMessage(WM_TIMER, CXTPDockingPaneAutoHideWnd::timerSlideOut);
    EXPECT_EQ(pSliding->GetStep(), 7);
    EXPECT_TRUE(Heard(ActionExpanded));
    CRect rcSliding = m_pFrame->ChildRect(*pSliding);
    EXPECT_EQ(rcSliding.Height(), 124);  // docking height 120 and the 4-pixel splitter
    EXPECT_EQ(rcSliding.bottom, rcStrip.top);
    m_pFrame->RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(WriteWindowPng(m_pFrame->GetSafeHwnd(), "docking-output-slid-out.png"));

    // Away with the pointer and the focus: six watch ticks start the slide-back.
    m_pFrame->ContainerOf(701)->GetSelected()->SetFocus();
    Manager().CheckFocus();
    // The focus moves to another pane and the pointer to a point far from the sliding window, so
    // the watch ticks find nothing holding the window open.
    MovePointerTo(CPoint(30, 30));
    // Five watch ticks bring the leave countdown down to 1 without collapsing; the sixth starts
    // the slide back.
    for (int i = 0; i < 5; i++)
        pSliding->SendMessage(WM_TIMER, CXTPDockingPaneAutoHideWnd::timerWatch);
    EXPECT_FALSE(pSliding->IsCollapsing());
    EXPECT_EQ(pSliding->GetLeaveCountdown(), 1);
    pSliding->SendMessage(WM_TIMER, CXTPDockingPaneAutoHideWnd::timerWatch);
    EXPECT_TRUE(pSliding->IsCollapsing());
    // The slide-back timer is killed as well. The loop sends at most eight ticks and stops as soon
    // as the panel has dropped its sliding window.
    pSliding->KillTimer(CXTPDockingPaneAutoHideWnd::timerSlideBack);
    for (int i = 0; i < 8 && pPanel->GetSlidingWindow(); i++)
        pSliding->SendMessage(WM_TIMER, CXTPDockingPaneAutoHideWnd::timerSlideBack);
    EXPECT_EQ(pPanel->GetSlidingWindow(), nullptr);
    EXPECT_TRUE(Heard(ActionCollapsed));
    PumpUntilIdle();
    EXPECT_TRUE(pOutput->IsHidden());
}

// m_nVetoAction makes the frame refuse that one action. With ActionExpanding refused, ExpandPane
// must not create a sliding window; with -1 nothing is refused and the window opens.
TEST_F(DockingManagerTest, AVetoOfExpandingKeepsEverySlidingWindowClosed)
{
    CXTPDockingPane* pOutput = Manager().FindPane(703);
    pOutput->Hide();
    m_pFrame->RecalcLayout();
    CXTPDockingPaneAutoHidePanel* pPanel = Manager().GetLayout()->GetAutoHidePanel(DockBottom);
    ASSERT_NE(pPanel, nullptr);
    m_pFrame->m_nVetoAction = ActionExpanding;
    pPanel->ExpandPane(pOutput, TRUE);
    EXPECT_EQ(pPanel->GetSlidingWindow(), nullptr);
    m_pFrame->m_nVetoAction = -1;
    pPanel->ExpandPane(pOutput, FALSE);
    EXPECT_NE(pPanel->GetSlidingWindow(), nullptr);
    pPanel->CloseSlidingWindow(FALSE);
    EXPECT_EQ(pPanel->GetSlidingWindow(), nullptr);
}

TEST_F(DockingManagerTest, ShowingAClosedPanePutsItBackIntoItsLastHolder)
{
    // Hide-on-close is turned off here, so ClosePane really closes the pane and ShowPane has to
    // bring it back from the closed state.
    m_pFrame->m_bHideOnClose = FALSE;
    CXTPDockingPane* pPane = Manager().FindPane(702);
    Manager().ClosePane(pPane);
    EXPECT_TRUE(pPane->IsClosed());
    Manager().ShowPane(pPane, FALSE);
    EXPECT_FALSE(pPane->IsClosed());
    EXPECT_EQ(::GetParent(pPane->GetChildHandle()), m_pFrame->ContainerOf(702)->GetSafeHwnd());
}

namespace
{
// A frame whose owner answers -1 to every close and does nothing else.
class CKeepingFrame : public CDockingTestFrame
{
protected:
    // Only close notifications get -1; every other notification goes to the base frame, which
    // still records it.
    LRESULT OnDockingPaneNotify(WPARAM wParam, LPARAM lParam)
    {
        if (wParam == PaneNotifyClose)
            return -1;
        return CDockingTestFrame::OnDockingPaneNotify(wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKeepingFrame, CDockingTestFrame)
    ON_MESSAGE(DockingPaneNotify, OnDockingPaneNotify)
END_MESSAGE_MAP()
}  // namespace

TEST_F(DockingManagerTest, AnOwnerAnsweringMinusOneKeepsAClosedPaneInPlace)
{
    // The fixture's frame is torn down and replaced by the refusing one. TearDown runs again at
    // the end and destroys this frame.
    TearDown();
    m_pFrame = std::make_unique<CKeepingFrame>();
    ASSERT_TRUE(m_pFrame->Build(CRect(20, 20, 1020, 720)));
    PumpUntilIdle();
    CXTPDockingPane* pPane = Manager().FindPane(702);
    CXTPDockingPaneTabbedContainer* pContainer = m_pFrame->ContainerOf(702);
    ASSERT_NE(pContainer, nullptr);
    // The Close button of its caption, and the manager's close.
    const CPoint ptClose = CaptionButtonPoint(pContainer, CaptionButtonClose);
    ASSERT_NE(ptClose, CPoint(-1, -1));
    // Both the caption button and a direct ClosePane are tried. Each must be refused, leaving the
    // pane visible in the same container.
    ClickAt(ptClose);
    Manager().ClosePane(pPane);
    m_pFrame->RecalcLayout();
    PumpUntilIdle();
    EXPECT_FALSE(pPane->IsClosed());
    EXPECT_FALSE(pPane->IsHidden());
    EXPECT_EQ(pPane->GetContainer(), pContainer);
    EXPECT_TRUE(::IsWindowVisible(pPane->GetChildHandle()));
    EXPECT_EQ(::GetParent(pPane->GetChildHandle()), pContainer->GetSafeHwnd());
}

// A quit message is posted before the press. Click must return FALSE, release the mouse capture
// and leave a WM_QUIT carrying 7 in the queue for the outer loop.
TEST_F(DockingManagerTest, ACaptionButtonPressEndsWithTheQuitMessagePostedAgain)
{
    CXTPDockingPaneTabbedContainer* pContainer = m_pFrame->ContainerOf(701);
    pContainer->UpdateWindow();
    CXTPDockingPaneCaptionButton* pClose = pContainer->FindCaptionButton(CaptionButtonClose);
    ::PostQuitMessage(7);
    EXPECT_FALSE(pClose->Click(pContainer, pClose->m_rcButton.CenterPoint()));
    EXPECT_EQ(::GetCapture(), nullptr);
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(DockingManagerTest, ALiveSplitterDragEndsWithTheQuitMessagePostedAgain)
{
    // The drag is started with a button-down at point (1, 10) in the bar's client area. As with
    // the caption button, the capture must be released and the quit code 9 posted again.
    Manager().m_bSplitterTracking = FALSE;
    auto* pTop = dynamic_cast<CXTPDockingPaneSplitterContainer*>(Manager().GetTopContainer());
    ASSERT_NE(pTop, nullptr);
    ASSERT_FALSE(pTop->GetSplitters().empty());
    CXTPDockingPaneSplitterWnd* pBar = pTop->GetSplitters().front().get();
    ::PostQuitMessage(9);
    pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 10));
    EXPECT_EQ(::GetCapture(), nullptr);
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 9u);
}

TEST_F(DockingManagerTest, PreviousWindowCyclesBackwardOverEnabledPanes)
{
    // The pane list holds 703, 701 and 702 in creation order.
    Manager().SendMessage(WM_SYSCOMMAND, SC_PREVWINDOW, 0);
    // With no pane focused, going backward starts at the last pane in the list, 702.
    EXPECT_EQ(::GetFocus(), Manager().FindPane(702)->GetChildHandle());
    Manager().CheckFocus();
    EXPECT_EQ(Manager().GetActivePane(), Manager().FindPane(702));
    // Once 701 is limited to PaneEnableActions, going backward from 702 must skip it and land on
    // 703, and going forward from 703 must skip it and return to 702.
    Manager().FindPane(701)->SetEnabled(PaneEnableActions);
    Manager().SendMessage(WM_SYSCOMMAND, SC_PREVWINDOW, 0);
    EXPECT_EQ(::GetFocus(), Manager().FindPane(703)->GetChildHandle());
    Manager().CheckFocus();
    Manager().SendMessage(WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
    EXPECT_EQ(::GetFocus(), Manager().FindPane(702)->GetChildHandle());
}

TEST_F(DockingManagerTest, APaneWithoutItsOwnTabColourTakesATintByItsId)
{
    // The pane's window does not answer the colour request.
    EXPECT_EQ(Manager().FindPane(701)->GetTabColor(), 0x1000000u + 5);
    // An explicit tab colour replaces the value derived from the id and is returned as it was set.
    Manager().FindPane(701)->SetTabColor(RGB(1, 2, 3));
    EXPECT_EQ(Manager().FindPane(701)->GetTabColor(), RGB(1, 2, 3));
}

namespace
{
// Counts the initial-update messages it receives.
class CInitialUpdateRecorder : public CWnd
{
public:
    int m_nUpdates = 0;

protected:
    LRESULT OnInitialUpdate(WPARAM, LPARAM)
    {
        m_nUpdates++;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CInitialUpdateRecorder, CWnd)
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdate)
END_MESSAGE_MAP()

// A pane's view: a window with one child that counts its initial updates.
struct CRecordingView
{
    // The child is created only if the outer window was, because && stops at the first failure.
    // The recorder is the child, so counts show whether the update reached the view's descendants.
    BOOL Create(CWnd* pParent)
    {
        return wnd.CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, 10, 10), pParent, 0) &&
               child.CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, 5, 5), &wnd, 0);
    }

    CWnd wnd;
    CInitialUpdateRecorder child;
};
}  // namespace

TEST_F(DockingManagerTest, WindowsAttachedAfterTheFramesInitialUpdateGetOneOfTheirOwn)
{
    CXTPDockingPane* pPane = Manager().FindPane(702);
    CRecordingView early;
    ASSERT_TRUE(early.Create(m_pFrame.get()));
    pPane->Attach(&early.wnd);
    // A view attached before the frame's initial update gets none of its own.
    EXPECT_EQ(early.child.m_nUpdates, 0);

    // After the frame's pass, IsInitialUpdateDone is TRUE. A view attached later must then get
    // exactly one update and be moved into the pane's container.
    m_pFrame->SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    EXPECT_TRUE(Manager().IsInitialUpdateDone());
    CRecordingView late;
    ASSERT_TRUE(late.Create(m_pFrame.get()));
    pPane->Attach(&late.wnd);
    EXPECT_EQ(late.child.m_nUpdates, 1);
    EXPECT_EQ(::GetParent(late.wnd.GetSafeHwnd()), m_pFrame->ContainerOf(702)->GetSafeHwnd());
}

TEST_F(DockingManagerTest, AFloatingPanesViewGetsTheFramesInitialUpdateOnce)
{
    CXTPDockingPane* pPane = Manager().FindPane(702);
    // Toggling docking floats the pane, so its site becomes a mini frame window that is not a
    // descendant of the main frame.
    Manager().ToggleDocking(pPane);
    m_pFrame->RecalcLayout();
    PumpUntilIdle();
    auto* pFloat = dynamic_cast<CXTPDockingPaneMiniWnd*>(pPane->GetDockingSite());
    ASSERT_NE(pFloat, nullptr);
    CRecordingView view;
    ASSERT_TRUE(view.Create(m_pFrame.get()));
    pPane->Attach(&view.wnd);
    ASSERT_EQ(view.child.m_nUpdates, 0);
    // The frame's own pass reaches its descendants; the manager passes it on
    // to the floating frame, which is none of them.
    m_pFrame->SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    EXPECT_EQ(view.child.m_nUpdates, 1);
    EXPECT_TRUE(::IsChild(pFloat->GetSafeHwnd(), view.wnd.GetSafeHwnd()));
}

TEST_F(DockingManagerTest, ColourAndSettingChangesRefreshTheThemeAndRepaint)
{
    const UINT messages[] = {WM_SYSCOLORCHANGE, WM_SETTINGCHANGE};
    for (UINT nMessage : messages)
    {
        SCOPED_TRACE(nMessage == WM_SYSCOLORCHANGE ? "WM_SYSCOLORCHANGE" : "WM_SETTINGCHANGE");
        auto* pTheme = dynamic_cast<CXTPDockingPaneFlatCaptionTheme*>(Manager().GetPaintManager());
        ASSERT_NE(pTheme, nullptr);
        CXTPDockingPaneTabbedContainer* pActive = m_pFrame->ContainerOf(701);
        pActive->GetSelected()->SetFocus();
        Manager().CheckFocus();
        ASSERT_TRUE(pActive->IsActive());
        const int nCaptionHeight = pTheme->m_nCaptionHeight;
        // The blue scheme comes in force while the theme still holds what it
        // read before; its caption height is spoilt too.
        GetColorTable()->SetXPScheme(xpBlue);
        // The caption height is overwritten with 99, and the caption is validated, so only the
        // sent message can restore the height and cause the repaint checked below.
        pTheme->m_nCaptionHeight = 99;
        ::ValidateRect(pActive->GetSafeHwnd(), nullptr);
        Manager().SendMessage(nMessage, 0, 0);
        // Theme 9 under the blue scheme: the active caption runs from
        // RGB(59, 128, 237) to RGB(49, 106, 197).
        EXPECT_EQ(Hex(pTheme->m_clrActiveCaption.clrStart), Hex(RGB(59, 128, 237)));
        EXPECT_EQ(pTheme->m_nCaptionHeight, nCaptionHeight);
        // The caption was invalidated and paints in the new colours.
        PumpUntilIdle();
        HDC hDC = ::GetDC(pActive->GetSafeHwnd());
        const COLORREF clr = ::GetPixel(hDC, 3, nCaptionHeight / 2);
        ::ReleaseDC(pActive->GetSafeHwnd(), hDC);
        // The caption is a gradient, so the sampled pixel only has to lie between the two end
        // colours.
        EXPECT_TRUE(Between(clr, RGB(59, 128, 237), RGB(49, 106, 197))) << Hex(clr);
        // The automatic scheme and theme 9 are restored, so the second message starts from the
        // same state as the first.
        GetColorTable()->SetXPScheme(xpAutomatic);
        RefreshColorTable();
        Manager().SetTheme(9);
    }
}

TEST_F(DockingManagerTest, AHiddenClientGivesItsPlaceToTheDockedPanes)
{
    ResizeClientTo(1000, 700);
    ASSERT_EQ(RectText(m_pFrame->ChildRect(m_pFrame->m_wndClient)), RectText(CRect(418, 0, 1000, 576)));
    // Hiding the client must give its whole column, 0 to 700, to the output pane. The client
    // window's rectangle becomes empty, and the left panes keep their places.
    Manager().HideClient(TRUE);
    m_pFrame->RecalcLayout();
    PumpUntilIdle();
    EXPECT_TRUE(Manager().IsClientHidden());
    // The client's column now belongs to the output pane, and the client
    // window has no room.
    EXPECT_EQ(RectText(m_pFrame->ChildRect(*m_pFrame->ContainerOf(703))), RectText(CRect(418, 0, 1000, 700)));
    EXPECT_TRUE(m_pFrame->ChildRect(m_pFrame->m_wndClient).IsRectEmpty());
    EXPECT_EQ(RectText(m_pFrame->ChildRect(*m_pFrame->ContainerOf(701))), RectText(CRect(0, 0, 230, 700)));
    Manager().HideClient(FALSE);
    m_pFrame->RecalcLayout();
    PumpUntilIdle();
    EXPECT_EQ(RectText(m_pFrame->ChildRect(m_pFrame->m_wndClient)), RectText(CRect(418, 0, 1000, 576)));
}

namespace
{
// A plain window as a site: records the sizes it is told.
class CSizeRecorder : public CWnd
{
public:
    std::vector<CSize> m_sizes;

protected:
    LRESULT OnSizeMessage(WPARAM, LPARAM lParam)
    {
        // In WM_SIZE, the low word of lParam is the client width and the high word the client
        // height.
        m_sizes.push_back(CSize(LOWORD(lParam), HIWORD(lParam)));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSizeRecorder, CWnd)
    ON_MESSAGE(WM_SIZE, OnSizeMessage)
END_MESSAGE_MAP()
}  // namespace

TEST_F(DockingManagerTest, ASiteThatIsNoFrameIsToldItsClientSize)
{
    CSizeRecorder site;
    // The popup is 300 by 200 and has no caption or border, so its client size equals its window
    // size.
    ASSERT_TRUE(site.CreateEx(0, TestWindowClass(), "", WS_POPUP, CRect(100, 100, 400, 300), nullptr, 0));
    CXTPDockingPaneManager manager;
    ASSERT_TRUE(manager.InstallDockingPanes(&site, TRUE));
    PumpUntilIdle();
    site.m_sizes.clear();
    // Now: sent at once.
    manager.RecalcFrameLayout(nullptr, FALSE);
    ASSERT_EQ(site.m_sizes.size(), 1u);
    EXPECT_EQ(site.m_sizes[0], CSize(300, 200));
    // Later, twice: one message is queued.
    manager.RecalcFrameLayout(nullptr, TRUE);
    manager.RecalcFrameLayout(nullptr, TRUE);
    EXPECT_EQ(site.m_sizes.size(), 1u);
    PumpUntilIdle();
    ASSERT_EQ(site.m_sizes.size(), 2u);
    EXPECT_EQ(site.m_sizes[1], CSize(300, 200));
    // The manager's window is destroyed before the site it was installed in.
    manager.DestroyWindow();
    site.DestroyWindow();
}

TEST_F(DockingManagerTest, AnIconIdChoosesThePanesIconAndTrackSizesBoundItsPlace)
{
    HICON hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
    ASSERT_NE(hIcon, nullptr);
    Manager().SetIcon(4000, hIcon);
    CXTPDockingPane* pSolution = Manager().FindPane(701);
    CXTPDockingPane* pProperties = Manager().FindPane(702);
    // Without an icon id the pane asks by its own id, under which there is none.
    EXPECT_EQ(pSolution->GetIconID(), -1);
    EXPECT_EQ(pSolution->GetPaneIcon(16), nullptr);
    pSolution->SetIconID(4000);
    EXPECT_EQ(pSolution->GetIconID(), 4000);
    EXPECT_EQ(pSolution->GetPaneIcon(16), Manager().GetIcon(4000, 16));
    EXPECT_NE(pSolution->GetPaneIcon(16), nullptr);

    // At least 300 wide, at most 100 wide: 230 and 180 give way.
    pSolution->SetMinTrackSize(CSize(300, 0));
    pProperties->SetMaxTrackSize(CSize(100, 32000));
    ResizeClientTo(1000, 700);
    const std::string strSolution = RectText(CRect(0, 0, 300, 700));
    const std::string strProperties = RectText(CRect(304, 0, 404, 700));
    const std::string strClient = RectText(CRect(408, 0, 1000, 576));
    EXPECT_EQ(RectText(m_pFrame->ChildRect(*m_pFrame->ContainerOf(701))), strSolution);
    EXPECT_EQ(RectText(m_pFrame->ChildRect(*m_pFrame->ContainerOf(702))), strProperties);
    EXPECT_EQ(RectText(m_pFrame->ChildRect(m_pFrame->m_wndClient)), strClient);

    // Both are kept with the layout (the panes are numbered 703, 701, 702).
    const CDockingTestExchange::CValues values = SaveLayoutNamed(Manager());
    EXPECT_EQ(values.at("Pane-2\\IconID"), "4000");
    EXPECT_EQ(values.at("Pane-2\\MinTrackX"), "300");
    EXPECT_EQ(values.at("Pane-3\\MaxTrackX"), "100");
    ASSERT_TRUE(LoadLayoutNamed(Manager(), values));
    ResizeClientTo(1000, 700);
    EXPECT_EQ(Manager().FindPane(701)->GetIconID(), 4000);
    EXPECT_EQ(RectText(m_pFrame->ChildRect(*m_pFrame->ContainerOf(701))), strSolution);
    EXPECT_EQ(RectText(m_pFrame->ChildRect(*m_pFrame->ContainerOf(702))), strProperties);
}

TEST_F(DockingManagerTest, MaximizingAContainerShrinksItsSiblingsUntilRestored)
{
    Manager().m_bShowMaximizeButton = TRUE;
    CXTPDockingPaneTabbedContainer* pSolution = m_pFrame->ContainerOf(701);
    CXTPDockingPaneTabbedContainer* pProperties = m_pFrame->ContainerOf(702);
    // 703 is alone beside the client's splitter, so it has nothing to take space from and cannot
    // be maximized.
    ASSERT_TRUE(pSolution->IsMaximizable());
    EXPECT_FALSE(m_pFrame->ContainerOf(703)->IsMaximizable());  // alone beside the client's splitter
    pSolution->Maximize();
    PumpUntilIdle();
    EXPECT_TRUE(pProperties->IsOtherMaximized());
    // While Solution is maximized, its sibling Properties shrinks to zero width. Restoring brings
    // back its docking width of 180.
    EXPECT_EQ(m_pFrame->ChildRect(*pProperties).Width(), 0);
    EXPECT_EQ(m_pFrame->ChildRect(*pSolution).Width(), 230);
    pSolution->Restore();
    PumpUntilIdle();
    EXPECT_EQ(m_pFrame->ChildRect(*pProperties).Width(), 180);
}

TEST_F(DockingManagerTest, AHiddenPaneReturnsIntoTheContainerItCameFrom)
{
    CXTPDockingPaneLayout* pLayout = Manager().GetLayout();
    CXTPDockingPane* pOutput = Manager().FindPane(703);
    CXTPDockingPaneTabbedContainer* pHome = m_pFrame->ContainerOf(703);
    const std::string strHome = RectText(m_pFrame->ChildRect(*pHome));
    pOutput->Hide();
    m_pFrame->RecalcLayout();
    ASSERT_TRUE(pOutput->IsHidden());
    // The emptied container is still the pane's docking holder: kept.
    const size_t nElements = pLayout->GetElementList().size();
    pLayout->Compact();
    EXPECT_EQ(pLayout->GetElementList().size(), nElements);
    EXPECT_EQ(Manager().GetPaneHolder(pOutput, FALSE), pHome);

    // Toggling docking on a hidden pane restores it into that same container and rectangle, with
    // both restoring notifications. The next compaction then releases the hidden group's own
    // container.
    Manager().ToggleDocking(pOutput);
    m_pFrame->RecalcLayout();
    PumpUntilIdle();
    EXPECT_FALSE(pOutput->IsHidden());
    EXPECT_EQ(pOutput->GetContainer(), pHome);
    EXPECT_EQ(RectText(m_pFrame->ChildRect(*pHome)), strHome);
    EXPECT_TRUE(Heard(ActionRestoring));
    EXPECT_TRUE(Heard(ActionRestored));
    // The hidden group's own container went with the compaction.
    EXPECT_EQ(pLayout->GetElementList().size(), nElements - 1);
}

namespace
{
VARIANT Child(long nChild)
{
    // The variant carries a child id of type VT_I4, the form IAccessible methods take for a child.
    VARIANT var;
    ::VariantInit(&var);
    var.vt = VT_I4;
    var.lVal = nChild;
    return var;
}

std::string Text(BSTR bstr)
{
    std::string text;
    // Each wide character is narrowed to one byte, which is enough for the ASCII names compared
    // here. A null BSTR gives an empty string and is still passed to SysFreeString.
    for (const WCHAR* p = bstr; p && *p; ++p)
        text += static_cast<char>(*p);
    ::SysFreeString(bstr);
    return text;
}

std::string NameOf(IAccessible* pAccessible, long nChild = CHILDID_SELF)
{
    BSTR bstr = nullptr;
    // A failed call gives "(failed)", so a comparison shows the failure instead of an empty name.
    return SUCCEEDED(pAccessible->get_accName(Child(nChild), &bstr)) ? Text(bstr) : std::string("(failed)");
}

long RoleOf(IAccessible* pAccessible)
{
    VARIANT var;
    ::VariantInit(&var);
    pAccessible->get_accRole(Child(CHILDID_SELF), &var);
    // Only lVal is read; the variant's type is not checked.
    return var.lVal;
}

long StateOf(IAccessible* pAccessible)
{
    VARIANT var;
    ::VariantInit(&var);
    pAccessible->get_accState(Child(CHILDID_SELF), &var);
    return var.lVal;
}

// The accessible object behind a dispatch a parent handed out.
IAccessible* AsAccessible(IDispatch* pDispatch)
{
    IAccessible* pAccessible = nullptr;
    if (pDispatch)
    {
        // The dispatch reference is released whether or not the query succeeds. The caller owns
        // the returned IAccessible, which is null if the dispatch was null or the query failed.
        pDispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&pAccessible));
        pDispatch->Release();
    }
    return pAccessible;
}
}  // namespace

TEST_F(DockingManagerTest, TheManagerItsContainersAndPanesAreAccessible)
{
    CXTPDockingPaneManager& manager = Manager();
    // The manager's accessible object is an interface embedded in the manager, so no reference has
    // to be released for it.
    IAccessible* pManager = &manager.m_xAccessible;
    EXPECT_EQ(NameOf(pManager), "XTPDockingPaneManager");
    EXPECT_EQ(RoleOf(pManager), ROLE_SYSTEM_PROPERTYPAGE);
    long nCount = 0;
    ASSERT_EQ(pManager->get_accChildCount(&nCount), S_OK);
    EXPECT_EQ(nCount, 3);
    // The panes in list order: 703, 701, 702, named by their tab captions.
    std::vector<std::string> names;
    for (long i = 1; i <= nCount; i++)
    {
        IDispatch* pDispatch = nullptr;
        ASSERT_EQ(pManager->get_accChild(Child(i), &pDispatch), S_OK);
        IAccessible* pPane = AsAccessible(pDispatch);
        ASSERT_NE(pPane, nullptr);
        names.push_back(NameOf(pPane));
        pPane->Release();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"OutPut", "Solution Explorer", "Properties"}));
    // WM_GETOBJECT for the client object must return a nonzero result.
    EXPECT_NE(manager.SendMessage(WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)), 0);

    // Two panes in one container: a page tab list of the selected window and both panes.
    manager.FindPane(702)->SetTitle("Properties\nProps");
    manager.AttachPane(manager.FindPane(702), manager.FindPane(701));
    m_pFrame->RecalcLayout();
    PumpUntilIdle();
    CXTPDockingPaneTabbedContainer* pContainer = m_pFrame->ContainerOf(701);
    ASSERT_EQ(pContainer, m_pFrame->ContainerOf(702));
    // The container's list has three children: child 1 is the selected window and children 2 and 3
    // are the two panes. Child 3 is therefore 702, whose name is the tab caption and whose
    // description is the full title.
    IAccessible* pList = &pContainer->m_xAccessible;
    EXPECT_EQ(NameOf(pList), "XTPDockingPaneTabbedContainer");
    EXPECT_EQ(RoleOf(pList), ROLE_SYSTEM_PAGETABLIST);
    ASSERT_EQ(pList->get_accChildCount(&nCount), S_OK);
    EXPECT_EQ(nCount, 3);
    IDispatch* pDispatch = nullptr;
    ASSERT_EQ(pList->get_accChild(Child(3), &pDispatch), S_OK);
    IAccessible* pProperties = AsAccessible(pDispatch);
    ASSERT_NE(pProperties, nullptr);
    EXPECT_EQ(NameOf(pProperties), "Props");
    BSTR bstr = nullptr;
    ASSERT_EQ(pProperties->get_accDescription(Child(CHILDID_SELF), &bstr), S_OK);
    EXPECT_EQ(Text(bstr), "Properties");
    ASSERT_EQ(pProperties->get_accDefaultAction(Child(CHILDID_SELF), &bstr), S_OK);
    EXPECT_EQ(Text(bstr), "Switch");
    EXPECT_EQ(RoleOf(pProperties), ROLE_SYSTEM_PAGETAB);

    // The default action selects the pane; its state follows.
    CXTPDockingPane* pSolution = manager.FindPane(701);
    // Selecting 701 without focus leaves 702 only selectable. Its default action, "Switch", must
    // then select it.
    pContainer->SelectPane(pSolution, FALSE, TRUE);
    EXPECT_EQ(StateOf(pProperties), STATE_SYSTEM_SELECTABLE);
    ASSERT_EQ(pProperties->accDoDefaultAction(Child(CHILDID_SELF)), S_OK);
    EXPECT_EQ(pContainer->GetSelected(), manager.FindPane(702));
    EXPECT_EQ(StateOf(pProperties), STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_SELECTED);

    // Hit tests: the caption is the list, a tab its pane, the rest the window.
    CRect rc;
    pContainer->GetWindowRect(&rc);
    VARIANT var;
    ::VariantInit(&var);
    // A point 3 pixels below the window's top falls in the caption and hits the list itself. A
    // tab's centre hits that pane's object, and the window's centre hits child 1.
    ASSERT_EQ(pList->accHitTest(rc.left + 20, rc.top + 3, &var), S_OK);
    EXPECT_EQ(var.vt, VT_I4);
    EXPECT_EQ(var.lVal, CHILDID_SELF);
    CRect rcTab = pContainer->GetItem(0)->GetRect();
    pContainer->ClientToScreen(&rcTab);
    ASSERT_EQ(pList->accHitTest(rcTab.CenterPoint().x, rcTab.CenterPoint().y, &var), S_OK);
    ASSERT_EQ(var.vt, VT_DISPATCH);
    IAccessible* pHit = AsAccessible(var.pdispVal);
    ASSERT_NE(pHit, nullptr);
    EXPECT_EQ(NameOf(pHit), "Solution Explorer");
    pHit->Release();
    ASSERT_EQ(pList->accHitTest(rc.CenterPoint().x, rc.CenterPoint().y, &var), S_OK);
    EXPECT_EQ(var.vt, VT_I4);
    EXPECT_EQ(var.lVal, 1);

    // A closed pane is invisible.
    m_pFrame->m_bHideOnClose = FALSE;
    // With hide-on-close off, the pane really closes, and its accessible state gains
    // STATE_SYSTEM_INVISIBLE.
    manager.ClosePane(manager.FindPane(702));
    EXPECT_EQ(StateOf(pProperties), STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_INVISIBLE);
    pProperties->Release();
}

namespace
{
// Makes a module the resource handle for a scope, then puts the old one back.
class CResourceHandleScope
{
public:
    // The handle in force on entry is kept and put back by the destructor. Copying is deleted, so
    // no second destructor restores the handle again.
    explicit CResourceHandleScope(HINSTANCE hModule) : m_hPrevious(AfxGetResourceHandle())
    {
        AfxSetResourceHandle(hModule);
    }
    ~CResourceHandleScope() { AfxSetResourceHandle(m_hPrevious); }
    CResourceHandleScope(const CResourceHandleScope&) = delete;
    CResourceHandleScope& operator=(const CResourceHandleScope&) = delete;

private:
    HINSTANCE m_hPrevious;
};
}  // namespace

TEST_F(DockingManagerTest, IconsAndTitlesComeFromTheResourceHandle)
{
    HMODULE hModule = ::LoadLibraryA("lantrove_docking_testmodule.dll");
    ASSERT_NE(hModule, nullptr);
    {
        CResourceHandleScope scope(hModule);
        const struct
        {
            const char* name;
            std::vector<int> ids;
            BOOL bResult;
            std::vector<int> stored;
            std::vector<int> notStored;
        } cases[] = {
            {"two ids for two pictures", {4000, 4001}, TRUE, {4000, 4001}, {}},
            {"three ids for two pictures: nothing", {5000, 5001, 5002}, FALSE, {}, {5000, 5001, 5002}},
            {"an id of 0 or less skips its picture", {0, 6001}, TRUE, {6001}, {0}},
            {"a negative id too", {6002, -1}, TRUE, {6002}, {-1}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            // Bitmap 130 in the module holds two pictures. Three ids for it fail and store none of
            // them, while an id of 0 or less skips its picture and the other ids are still stored.
            EXPECT_EQ(Manager().SetIcons(130, c.ids.data(), static_cast<int>(c.ids.size()), RGB(0, 255, 0)), c.bResult);
            for (int nID : c.stored)
                EXPECT_NE(Manager().GetIcon(nID, 16), nullptr) << nID;
            for (int nID : c.notStored)
                EXPECT_EQ(Manager().GetIcon(nID, 16), nullptr) << nID;
        }
        // The pictures themselves: a red and a blue square on the mask
        // colour, which became transparent.
        const struct
        {
            int nID;
            COLORREF clrSquare;
        } pictures[] = {{4000, RGB(200, 0, 0)}, {4001, RGB(0, 0, 200)}};
        for (const auto& p : pictures)
        {
            SCOPED_TRACE(p.nID);
            // The canvas is 16 by 16. The square's middle must show its colour, while a corner
            // shows the canvas colour, because the mask colour became transparent.
            CDibCanvas canvas(16, 16);
            Manager().GetIcon(p.nID, 16)->DrawNormal(canvas.DC(), 0, 0);
            EXPECT_EQ(Hex(canvas.Pixel(8, 8)), Hex(p.clrSquare));
            EXPECT_EQ(Hex(canvas.Pixel(1, 1)), Hex(RGB(255, 0, 255)));  // the canvas shows through
        }

        // A title of 300 characters comes whole.
        CXTPDockingPane* pPane = Manager().FindPane(701);
        // After the id changes to 9801, GetTitle returns a title of 300 characters from the
        // module's resources, beginning with "Pane title" and ending with "0123456789".
        pPane->SetID(9801);
        const std::string strTitle(pPane->GetTitle());
        EXPECT_EQ(strTitle.size(), 300u);
        EXPECT_EQ(strTitle.substr(0, 10), "Pane title");
        EXPECT_EQ(strTitle.substr(290), "0123456789");
    }
    // The test program has no such bitmap: with its own resources nothing loads.
    const int ids[] = {7000, 7001};
    // The scope has ended and the program's own resource handle is back, so the same bitmap number
    // finds nothing and no icon is stored.
    EXPECT_FALSE(Manager().SetIcons(130, ids, 2, RGB(0, 255, 0)));
    EXPECT_EQ(Manager().GetIcon(7000, 16), nullptr);
    ::FreeLibrary(hModule);
}
