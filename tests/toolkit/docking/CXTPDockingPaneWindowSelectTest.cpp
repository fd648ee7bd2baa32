/*
 * Drives the docking-pane keyboard hook with synthesized keys and mouse clicks. Ctrl+Tab opens the
 * window switcher over an MDI frame's three children, and Alt+F6, Alt+minus and Alt+F7 cycle, move
 * and switch the panes of a docking test frame. Input is sent from inside RunWithPump's callback
 * while this thread pumps messages, so the hook and the switcher run here. probe.Run carries
 * checks back onto this thread while the switcher is open, and WaitFor conditions order each step
 * after the switcher opens or closes. Each fixture builds its frame and turns keyboard navigation
 * on in SetUp, and destroys the frame in TearDown.
 */
#include "CMDIFrameWnd.h"
#include "CXTPDockingPaneContext.h"
#include "CXTPDockingPaneKeyboardHook.h"
#include "CXTPDockingPaneMiniWnd.h"
#include "CXTPDockingPaneTabbedContainer.h"
#include "CXTPDockingPaneWindowSelect.h"
#include "DockingTestHelpers.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Read anew on every call; the tests look at its handle, which comes and goes as managers
// register.
CXTPDockingPaneKeyboardHook* Hook()
{
    return CXTPDockingPaneKeyboardHook::GetThreadHook();
}

// A press is a key-down followed by a key-up; a TRUE second argument to SendKeyEvent marks the
// release.
void Press(WORD wVk)
{
    SendKeyEvent(wVk, FALSE);
    SendKeyEvent(wVk, TRUE);
}

// An MDI frame with a docking-pane manager (no panes) and three children.
class CSwitcherTestFrame : public CMDIFrameWnd
{
public:
    CXTPDockingPaneManager m_paneManager;

protected:
    // Left empty because the fixture's unique_ptr owns and deletes the frame object.
    void PostNcDestroy() override {}
};

class DockingSwitcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTestThread();
        m_pFrame = std::make_unique<CSwitcherTestFrame>();
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Switcher", WS_POPUP | WS_CAPTION | WS_VISIBLE | WS_CLIPCHILDREN,
                                     CRect(40, 40, 740, 540)));
        // The panes are installed first so the manager has a site before keyboard navigation
        // registers it with the thread hook.
        ASSERT_TRUE(m_pFrame->m_paneManager.InstallDockingPanes(m_pFrame.get(), TRUE));
        // A nonzero value registers the manager with the hook; zero unregisters it, as the first
        // test shows.
        m_pFrame->m_paneManager.SetKeyboardNavigation(15);
        for (const char* pszTitle : {"First", "Second", "Third"})
        {
            // Only the handles are kept; the child windows are destroyed along with the frame's
            // window.
            auto* pChild = new CMDIChildWnd();
            ASSERT_TRUE(pChild->Create(nullptr, pszTitle, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                       CRect(10, 10, 300, 200), m_pFrame.get()));
            // Kept in creation order, First to Third; the tests use ZOrder instead when they need
            // the activation order.
            m_children.push_back(pChild->GetSafeHwnd());
        }
        m_pFrame->RecalcLayout();
        ::SetForegroundWindow(m_pFrame->GetSafeHwnd());
        // The last child made is active; the focus goes into it.
        ::SetFocus(m_children.back());
        PumpUntilIdle();
    }
    void TearDown() override
    {
        if (m_pFrame && m_pFrame->GetSafeHwnd())
            m_pFrame->DestroyWindow();
        m_pFrame.reset();
        PumpUntilIdle();
    }
    HWND ActiveChild() const
    {
        // WM_MDIGETACTIVE asks the MDI client for its active child, which is null when there is
        // none.
        return reinterpret_cast<HWND>(::SendMessageA(m_pFrame->m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0));
    }
    // Opens the switcher with Ctrl+Tab (and Shift), runs inSwitcher on this
    // thread while it is open, then ends it with endKeys (Ctrl still held)
    // before Ctrl is released.
    void CtrlTab(BOOL bShift, const std::function<void()>& inSwitcher, const std::vector<WORD>& endKeys = {})
    {
        RunWithPump([&](CMainThreadProbe& probe) {
            SendKeyEvent(VK_CONTROL, FALSE);
            if (bShift)
                SendKeyEvent(VK_SHIFT, FALSE);
            Press(VK_TAB);
            // The wait ends once the switcher is open and no input remains queued, so the Tab has
            // been taken before inSwitcher runs; inSwitcher is skipped if the switcher never
            // opens.
            const BOOL bOpen = probe.WaitFor(
                []() { return Hook()->GetOpenSwitcher() && HIWORD(::GetQueueStatus(QS_INPUT)) == 0; });
            if (bOpen && inSwitcher)
                probe.Run(inSwitcher);
            // endKeys go in while Ctrl and Shift are still held; releasing Ctrl then ends the
            // switcher, and the waits ensure it has closed and all input is taken before the
            // caller checks the result.
            for (WORD wVk : endKeys)
                Press(wVk);
            if (bShift)
                SendKeyEvent(VK_SHIFT, TRUE);
            SendKeyEvent(VK_CONTROL, TRUE);
            probe.WaitFor([]() { return Hook()->GetOpenSwitcher() == nullptr; });
            probe.WaitInputTaken();
        });
    }
    // The visible children from the active one down the z-order, as the
    // MDI client keeps them.
    std::vector<HWND> ZOrder() const
    {
        std::vector<HWND> order;
        // GW_HWNDNEXT walks from the active child to the siblings below it, so entry 0 is the
        // active child; with no active child the vector is empty.
        for (HWND hWnd = ActiveChild(); hWnd; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
            order.push_back(hWnd);
        return order;
    }
    static std::string Title(HWND hWnd)
    {
        // Titles longer than 63 characters are cut, and GetWindowTextA still ends the buffer with
        // a null.
        char sz[64] = {};
        ::GetWindowTextA(hWnd, sz, sizeof(sz));
        return sz;
    }
    std::string SelectedCaption()
    {
        CXTPDockingPaneWindowSelect* pSwitcher = Hook()->GetOpenSwitcher();
        // Yields "(none)" both when no switcher is open and when nothing is selected, so a title
        // comparison fails instead of crashing.
        return pSwitcher && pSwitcher->GetSelected()
                   ? std::string(pSwitcher->GetEntryCaption(pSwitcher->GetSelected()))
                   : std::string("(none)");
    }

    std::unique_ptr<CSwitcherTestFrame> m_pFrame;
    std::vector<HWND> m_children;  // in creation order
};
}  // namespace

TEST_F(DockingSwitcherTest, TheHookExistsExactlyWhileAManagerIsRegistered)
{
    EXPECT_NE(Hook()->GetHookHandle(), nullptr);
    CXTPDockingPaneManager& manager = m_pFrame->m_paneManager;
    // Zero unregisters the only manager, so the hook is removed; the value 8 registers it again.
    manager.SetKeyboardNavigation(0);
    EXPECT_EQ(Hook()->GetHookHandle(), nullptr);
    manager.SetKeyboardNavigation(8);
    EXPECT_NE(Hook()->GetHookHandle(), nullptr);
    // A second manager on its own site shares the hook.
    CDockingTestFrame other;
    ASSERT_TRUE(other.Build(CRect(60, 60, 400, 400)));
    other.m_paneManager.SetKeyboardNavigation(2);
    manager.SetKeyboardNavigation(0);
    EXPECT_NE(Hook()->GetHookHandle(), nullptr);
    // Destroying the last registered manager's window removes it.
    other.DestroyWindow();
    EXPECT_EQ(Hook()->GetHookHandle(), nullptr);
    // Turning navigation back on restores the hook, as TearDown expects from the fixture's usual
    // state.
    manager.SetKeyboardNavigation(15);
    EXPECT_NE(Hook()->GetHookHandle(), nullptr);
}

TEST_F(DockingSwitcherTest, CtrlTabSelectsThePreviousDocumentAndReleasingCtrlActivatesIt)
{
    // Taken before the switcher opens: order[0] is the active child, Third, and order[1] is the
    // one activated before it.
    const std::vector<HWND> order = ZOrder();
    ASSERT_EQ(order.size(), 3u);
    std::string strSelected;
    int nEntries = 0;
    CRect rcWindow;
    CtrlTab(FALSE, [&]() {
        CXTPDockingPaneWindowSelect* pSwitcher = Hook()->GetOpenSwitcher();
        strSelected = SelectedCaption();
        nEntries = static_cast<int>(pSwitcher->GetEntries().size());
        pSwitcher->GetWindowRect(&rcWindow);
        // The site frame is disabled while the switcher is open, and the check below expects it to
        // be enabled again afterwards.
        EXPECT_FALSE(m_pFrame->IsWindowEnabled());
        WriteWindowPng(pSwitcher->GetSafeHwnd(), "docking-window-switcher.png");
    });
    // The second in z-order: the document that was active before.
    EXPECT_EQ(strSelected, Title(order[1]));
    EXPECT_EQ(nEntries, 3);
    EXPECT_EQ(rcWindow.Width(), 354);
    // Releasing Ctrl activated the selected document, which moves it to the top of the z-order.
    EXPECT_EQ(ActiveChild(), order[1]);
    EXPECT_TRUE(m_pFrame->IsWindowEnabled());
    EXPECT_EQ(Hook()->GetOpenSwitcher(), nullptr);
}

TEST_F(DockingSwitcherTest, CtrlShiftTabSelectsTheLastDocument)
{
    const std::vector<HWND> order = ZOrder();
    ASSERT_EQ(order.size(), 3u);
    std::string strSelected;
    CtrlTab(TRUE, [&]() { strSelected = SelectedCaption(); });
    // With Shift, the selection moves backward from the active child, wrapping to the bottom of
    // the z-order.
    EXPECT_EQ(strSelected, Title(order[2]));
    EXPECT_EQ(ActiveChild(), order[2]);
}

TEST_F(DockingSwitcherTest, AFurtherTabMovesTheSelectionOnce)
{
    // Whether the hook or the switcher's own key message takes the Tab, and
    // though a platform may offer the opening press to the hook once more,
    // the selection moves once per press: second in z-order, then third.
    const std::vector<HWND> order = ZOrder();
    ASSERT_EQ(order.size(), 3u);
    std::vector<std::string> seen;
    RunWithPump([&](CMainThreadProbe& probe) {
        SendKeyEvent(VK_CONTROL, FALSE);
        Press(VK_TAB);
        probe.WaitFor([]() { return Hook()->GetOpenSwitcher() && HIWORD(::GetQueueStatus(QS_INPUT)) == 0; });
        probe.Run([&]() { seen.push_back(SelectedCaption()); });
        // After the second Tab, the test waits only until the input is taken and then reads the
        // selection while Ctrl is still held.
        Press(VK_TAB);
        probe.WaitInputTaken();
        probe.Run([&]() { seen.push_back(SelectedCaption()); });
        SendKeyEvent(VK_CONTROL, TRUE);
        probe.WaitFor([]() { return Hook()->GetOpenSwitcher() == nullptr; });
    });
    EXPECT_EQ(seen, (std::vector<std::string>{Title(order[1]), Title(order[2])}));
    EXPECT_EQ(ActiveChild(), order[2]);
}

TEST_F(DockingSwitcherTest, EscapeActivatesAClickOutsideCancelsAndGivesTheFocusBack)
{
    const std::vector<HWND> order = ZOrder();
    ASSERT_EQ(order.size(), 3u);
    // Escape, pressed before Ctrl is released, still leaves the selected order[1] active.
    CtrlTab(FALSE, nullptr, {VK_ESCAPE});
    EXPECT_EQ(ActiveChild(), order[1]);

    // The focus and active child after that first switch are what the cancelled switcher must give
    // back.
    const HWND hFocus = ::GetFocus();
    ASSERT_NE(hFocus, nullptr);
    const HWND hActive = ActiveChild();
    CRect rcFrame;
    m_pFrame->GetWindowRect(&rcFrame);
    // A real click outside the switcher (the capture brings it there).
    RunWithPump([&](CMainThreadProbe& probe) {
        SendKeyEvent(VK_CONTROL, FALSE);
        Press(VK_TAB);
        probe.WaitFor([]() { return Hook()->GetOpenSwitcher() && HIWORD(::GetQueueStatus(QS_INPUT)) == 0; });
        // The click lands near the frame's lower-left corner, outside the switcher; the wait for
        // the switcher to close comes before Ctrl is released, so the click alone ends it.
        SendAbsoluteMove(CPoint(rcFrame.left + 5, rcFrame.bottom - 5));
        SendMouseButton(MOUSEEVENTF_LEFTDOWN);
        SendMouseButton(MOUSEEVENTF_LEFTUP);
        probe.WaitFor([]() { return Hook()->GetOpenSwitcher() == nullptr; });
        SendKeyEvent(VK_CONTROL, TRUE);
        probe.WaitInputTaken();
    });
    EXPECT_EQ(ActiveChild(), hActive);
    EXPECT_EQ(::GetFocus(), hFocus);
}

TEST_F(DockingSwitcherTest, AQuitPostedInTheSwitcherEndsItAndEnablesTheSite)
{
    RunWithPump([&](CMainThreadProbe& probe) {
        SendKeyEvent(VK_CONTROL, FALSE);
        Press(VK_TAB);
        probe.WaitFor([]() { return Hook()->GetOpenSwitcher() != nullptr; });
        // The quit is posted on this thread while the switcher is open; the switcher must end
        // without consuming it.
        probe.Run([]() { ::PostQuitMessage(5); });
        probe.WaitFor([]() { return Hook()->GetOpenSwitcher() == nullptr; });
        SendKeyEvent(VK_CONTROL, TRUE);
    });
    EXPECT_TRUE(m_pFrame->IsWindowEnabled());
    MSG msg;
    // WM_QUIT must still be queued with exit code 5; it is removed here so it does not end later
    // pumping on the test thread.
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 5u);
    PumpUntilIdle();
}

namespace
{
// Builds the docking test frame with keyboard navigation on; the tests activate, cycle and move
// panes 701, 702 and 703.
class DockingKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTestThread();
        m_pFrame = std::make_unique<CDockingTestFrame>();
        ASSERT_TRUE(m_pFrame->Build(CRect(20, 20, 820, 620)));
        m_pFrame->m_paneManager.SetKeyboardNavigation(15);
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
    // The active pane once the focus change has been seen (the idle update
    // of a frame that is the program's main window would run CheckFocus).
    int ActiveID()
    {
        Manager().CheckFocus();
        // Gives 0 when no pane is active.
        return Manager().GetActivePane() ? Manager().GetActivePane()->GetID() : 0;
    }
    // Presses Alt (and Shift) with key; the posted command is handled.
    void AltKey(WORD wVk, BOOL bShift)
    {
        // Alt stays down around the key and is released before WaitInputTaken, and the pump
        // afterwards handles the command posted for the key.
        RunWithPump([&](CMainThreadProbe& probe) {
            SendKeyEvent(VK_MENU, FALSE);
            if (bShift)
                SendKeyEvent(VK_SHIFT, FALSE);
            Press(wVk);
            if (bShift)
                SendKeyEvent(VK_SHIFT, TRUE);
            SendKeyEvent(VK_MENU, TRUE);
            probe.WaitInputTaken();
        });
        PumpUntilIdle();
    }

    std::unique_ptr<CDockingTestFrame> m_pFrame;
};
}  // namespace

TEST_F(DockingKeysTest, AltF6AndAltShiftF6CycleThroughThePanesInListOrder)
{
    // The pane list: 703, 701, 702.
    Manager().ShowPane(Manager().FindPane(701));
    PumpUntilIdle();
    ASSERT_EQ(ActiveID(), 701);
    std::vector<int> forward;
    for (int i = 0; i < 3; i++)
    {
        AltKey(VK_F6, FALSE);
        forward.push_back(ActiveID());
    }
    // Forward from 701 through the list 703, 701, 702 wraps: 702, then 703, then back to 701.
    EXPECT_EQ(forward, (std::vector<int>{702, 703, 701}));
    std::vector<int> backward;
    for (int i = 0; i < 3; i++)
    {
        AltKey(VK_F6, TRUE);
        backward.push_back(ActiveID());
    }
    // Backward from 701 wraps to 703, then 702, then 701.
    EXPECT_EQ(backward, (std::vector<int>{703, 702, 701}));
}

TEST_F(DockingKeysTest, AltMinusOpensThePaneMenuWhoseMoveStartsAKeyboardMove)
{
    Manager().ShowPane(Manager().FindPane(702));
    PumpUntilIdle();
    ASSERT_EQ(ActiveID(), 702);
    CRect rcBefore;
    m_pFrame->ContainerOf(702)->GetWindowRect(&rcBefore);
    CXTPDockingPaneContext* pContext = Manager().GetDockingContext();
    RunWithPump([&](CMainThreadProbe& probe) {
        SendKeyEvent(VK_MENU, FALSE);
        Press(VK_OEM_MINUS);
        SendKeyEvent(VK_MENU, TRUE);
        probe.WaitFor([]() {
            // #32768 is the system's popup-menu window class; the wait ends once the pane menu is
            // shown.
            HWND hMenu = ::FindWindowA("#32768", nullptr);
            return hMenu && ::IsWindowVisible(hMenu);
        });
        // Down then Return picks the menu entry the test expects to start the move, and the
        // keyboard move then runs as a drag in the docking context.
        Press(VK_DOWN);
        Press(VK_RETURN);
        probe.WaitFor([pContext]() { return pContext->IsDragging(); });
        // Each press is taken before the next; two Right presses and one Down move the pane 20
        // pixels right and 10 down, as checked below, and Return ends the move.
        for (WORD wVk : {static_cast<WORD>(VK_RIGHT), static_cast<WORD>(VK_RIGHT), static_cast<WORD>(VK_DOWN)})
        {
            Press(wVk);
            probe.WaitInputTaken();
        }
        Press(VK_RETURN);
        probe.WaitFor([pContext]() { return !pContext->IsDragging(); });
    });
    PumpUntilIdle();
    // After the move the pane floats, so its docking site is a mini frame.
    auto* pFloat = dynamic_cast<CXTPDockingPaneMiniWnd*>(Manager().FindPane(702)->GetDockingSite());
    ASSERT_NE(pFloat, nullptr);
    CRect rcFloat;
    pFloat->GetWindowRect(&rcFloat);
    EXPECT_EQ(rcFloat.left, rcBefore.left + 20);
    EXPECT_EQ(rcFloat.top, rcBefore.top + 10);
}

TEST_F(DockingKeysTest, AltF7OpensTheSwitcherOnTheNextPane)
{
    Manager().ShowPane(Manager().FindPane(701));
    PumpUntilIdle();
    ASSERT_EQ(ActiveID(), 701);
    std::string strSelected;
    RunWithPump([&](CMainThreadProbe& probe) {
        SendKeyEvent(VK_MENU, FALSE);
        // Alt+F7 with 701 active opens the switcher with the next pane, Properties (702),
        // selected.
        Press(VK_F7);
        probe.WaitFor([]() { return Hook()->GetOpenSwitcher() && HIWORD(::GetQueueStatus(QS_INPUT)) == 0; });
        probe.Run([&]() {
            CXTPDockingPaneWindowSelect* pSwitcher = Hook()->GetOpenSwitcher();
            strSelected = pSwitcher->GetSelected() ? std::string(pSwitcher->GetEntryCaption(pSwitcher->GetSelected()))
                                                   : std::string();
            WriteWindowPng(pSwitcher->GetSafeHwnd(), "docking-window-switcher-panes.png");
        });
        // Releasing Alt (Ctrl is not held) activates the selection.
        SendKeyEvent(VK_MENU, TRUE);
        probe.WaitFor([]() { return Hook()->GetOpenSwitcher() == nullptr; });
    });
    PumpUntilIdle();
    // The caption was read while the switcher was open, and the activation that followed the
    // release of Alt is confirmed next.
    EXPECT_EQ(strSelected, "Properties");
    EXPECT_EQ(ActiveID(), 702);
}
