/*
 * Tests a toolbar of the command-bar framework. They cover how a floating bar answers
 * WM_FLOATSTATUS activation requests and WM_MOUSEACTIVATE, when a bar counts as resetable, how
 * print preview hides bars and restores them, Tab handling in a plain child toolbar, controls tied
 * to document templates, and custom toolbars that become rebar bands. A subclass replaces the
 * foreground and focus queries with static handles that the tests set, and it logs each
 * WM_FLOATSTATUS wParam, so activation cases run without real activation. Each fixture builds its
 * extra bars and windows in SetUp and destroys them in TearDown. The cases are tables whose rows
 * are named by SCOPED_TRACE.
 */
#include "CMenu.h"
#include "CXTPToolBar.h"

#include "CMiniFrameWnd.h"
#include "CXTPAcceleratorManager.h"
#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPControls.h"
#include "CXTPMenuBar.h"
#include "CXTPReBar.h"
#include "CommandBarsFrameFixture.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// A toolbar that sees the foreground and focus windows the test chooses, and
// records the WM_FLOATSTATUS requests it gets. The choice is static because
// the container creates the bar, and the bar asks already while its window
// is being created.
class CChosenForegroundToolBar : public CXTPToolBar
{
    // Needed because the container builds this bar from RUNTIME_CLASS, so the class must be
    // dynamically creatable.
    DECLARE_DYNCREATE(CChosenForegroundToolBar)

public:
    // The wParam is logged before the base handles the message, so the log keeps the order of the
    // requests, including those sent during creation.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == WM_FLOATSTATUS)
            s_floatStatus.push_back(wParam);
        return CXTPToolBar::OnWndMsg(message, wParam, lParam, pResult);
    }

    // m_bCustomizable is set directly, so a test can lock a bar that has already been created.
    void SetCustomizableForTest(BOOL bCustomizable) { m_bCustomizable = bCustomizable; }

    // Static because the bar reads it during its own creation, before a test could reach the
    // instance. Each test sets it before the message it drives.
    static HWND s_hForeground;
    static HWND s_hFocus;
    // Shared by every instance of this class. Tests clear it before they look at a sequence.
    static std::vector<WPARAM> s_floatStatus;

protected:
    // Replaces the real foreground query, so the shared desktop's activation cannot change a
    // result.
    HWND GetForeground() const override { return s_hForeground; }
    HWND GetKeyFocus() const override { return s_hFocus; }
};

IMPLEMENT_DYNCREATE(CChosenForegroundToolBar, CXTPToolBar)

HWND CChosenForegroundToolBar::s_hForeground = nullptr;
HWND CChosenForegroundToolBar::s_hFocus = nullptr;
std::vector<WPARAM> CChosenForegroundToolBar::s_floatStatus;

namespace
{

using CBar = CChosenForegroundToolBar;

// The test frame with a floating toolbar that follows the frame's
// activation, and a visible window of another program's kind that can be
// the foreground instead of the frame. Nothing is pumped between a message
// and the check of its effect, so a real activation change on the shared
// display cannot step in.
class FloatingToolBarTest : public CommandBarsFrameTest
{
protected:
    void SetUp() override
    {
        CommandBarsFrameTest::SetUp();
        // The frame starts as the foreground, so the floating bar is created as if its frame were
        // active.
        CBar::s_hForeground = *m_pFrame;
        CBar::s_hFocus = nullptr;
        // The cast holds only because the bar is created from this class's runtime class.
        m_pFloating = static_cast<CBar*>(m_pBars->Add("Floating", xtpBarFloating, RUNTIME_CLASS(CChosenForegroundToolBar)));
        ASSERT_NE(m_pFloating, nullptr);
        ASSERT_TRUE(m_pFloating->LoadToolBar(128));
        ::SetWindowPos(m_pFloating->GetSafeHwnd(), nullptr, 420, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // m_hOther is shown with SW_SHOWNA, so it is visible but never takes activation. It can
        // stand as a visible foreground other than the frame.
        m_hOther = ::CreateWindowExA(0, TestWindowClass(), "other", WS_POPUP, 0, 0, 30, 30, nullptr, nullptr,
                                     ::GetModuleHandleA(nullptr), nullptr);
        ::ShowWindow(m_hOther, SW_SHOWNA);
        // Never shown, so it is a foreground window that fails the visibility check.
        m_hHidden = ::CreateWindowExA(0, TestWindowClass(), "hidden", WS_POPUP, 0, 0, 30, 30, nullptr, nullptr,
                                      ::GetModuleHandleA(nullptr), nullptr);
        // Pending messages are processed before synchronisation is switched on and the log is
        // cleared. Anything left over from creation therefore cannot leak into a test.
        Settle();
        m_pBars->GetOptions()->bSyncFloatingBars = TRUE;
        CBar::s_floatStatus.clear();
    }
    void TearDown() override
    {
        ::DestroyWindow(m_hOther);
        ::DestroyWindow(m_hHidden);
        CommandBarsFrameTest::TearDown();
    }
    LRESULT FloatStatus(CXTPToolBar* pBar, WPARAM wParam)
    {
        // SendMessage runs the handler before it returns, so the effect can be checked at once
        // without pumping.
        return ::SendMessageA(pBar->GetSafeHwnd(), WM_FLOATSTATUS, wParam, 0);
    }
    // Tests the window's real visibility. IsVisible, by contrast, keeps the user's choice and may
    // differ (see the deactivation test).
    BOOL Shown(CXTPToolBar* pBar) const { return ::IsWindowVisible(pBar->GetSafeHwnd()); }

    CBar* m_pFloating = nullptr;
    HWND m_hOther = nullptr;
    HWND m_hHidden = nullptr;
};

TEST_F(FloatingToolBarTest, DeactivationHidesTheBarOnlyWhenSynchronisedAndTheFrameIsNotForeground)
{
    struct Case
    {
        const char* name;
        BOOL bSync;
        bool bFrameForeground;
        BOOL bShownAfter;
    };
    const Case cases[] = {
        {"synchronised, another window foreground", TRUE, false, FALSE},
        {"synchronised, the frame still foreground", TRUE, true, TRUE},
        {"not synchronised", FALSE, false, TRUE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ::ShowWindow(m_pFloating->GetSafeHwnd(), SW_SHOWNA);
        m_pBars->GetOptions()->bSyncFloatingBars = c.bSync;
        // Example: in the row "synchronised, the frame still foreground", the foreground is the
        // frame, so the bar stays shown even though FS_DEACTIVATE arrived.
        CBar::s_hForeground = c.bFrameForeground ? m_pFrame->GetSafeHwnd() : m_hOther;
        // The deactivation request answers 0 in all three rows.
        EXPECT_EQ(FloatStatus(m_pFloating, FS_DEACTIVATE), 0);
        EXPECT_EQ(Shown(m_pFloating), c.bShownAfter);
        EXPECT_TRUE(m_pFloating->IsVisible());  // the user's choice stays
    }
}

TEST_F(FloatingToolBarTest, ActivationShowsTheBarAgainOnlyOverAVisibleForeground)
{
    // The bar is hidden first, through a deactivation while another window is foreground. The rows
    // are not reset, so their order matters: the first two rows leave it hidden, and the frame row
    // shows it again.
    CBar::s_hForeground = m_hOther;
    FloatStatus(m_pFloating, FS_DEACTIVATE);
    ASSERT_FALSE(Shown(m_pFloating));
    struct Case
    {
        const char* name;
        HWND hForeground;
        BOOL bShownAfter;
    };
    const Case cases[] = {
        {"no foreground window", nullptr, FALSE},
        {"a hidden foreground window", m_hHidden, FALSE},
        {"the frame", m_pFrame->GetSafeHwnd(), TRUE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CBar::s_hForeground = c.hForeground;
        FloatStatus(m_pFloating, FS_ACTIVATE);
        EXPECT_EQ(Shown(m_pFloating), c.bShownAfter);
    }
}

// The framework's frame tells its floating windows about its activation.
TEST_F(FloatingToolBarTest, TheFrameLosingAndRegainingActivationHidesAndShowsTheBar)
{
    // The foreground is set before the frame's WM_NCACTIVATE, because the bar reads it while
    // handling the forwarded request.
    CBar::s_hForeground = m_hOther;
    ::SendMessageA(*m_pFrame, WM_NCACTIVATE, FALSE, 0);
    EXPECT_FALSE(Shown(m_pFloating));
    EXPECT_TRUE(Shown(m_pToolBar));  // docked bars are the frame's children
    CBar::s_hForeground = *m_pFrame;
    ::SendMessageA(*m_pFrame, WM_NCACTIVATE, TRUE, 0);
    EXPECT_TRUE(Shown(m_pFloating));
    // Only m_pFloating logs here and SetUp cleared the log, so the frame forwarded exactly one
    // deactivation and then one activation.
    EXPECT_EQ(CBar::s_floatStatus, (std::vector<WPARAM>{FS_DEACTIVATE, FS_ACTIVATE}));
}

TEST_F(FloatingToolBarTest, ShowHideEnableDisableRequestsAndTheSyncAnswer)
{
    // With synchronisation off, the rows show that the hide, show, enable and disable bits still
    // act.
    m_pBars->GetOptions()->bSyncFloatingBars = FALSE;
    struct Case
    {
        WPARAM wParam;
        BOOL bShown;
        BOOL bEnabled;
        LRESULT result;
    };
    // The rows run in order, and each starts from the state the previous one left. For example,
    // the FS_ENABLE row expects enabled only because the FS_DISABLE row disabled the bar.
    // FS_SYNCACTIVE answers TRUE, alone or combined, and the combined hide-and-disable row is
    // undone by the last row.
    const Case cases[] = {
        {FS_HIDE, FALSE, TRUE, 0},
        {FS_SHOW, TRUE, TRUE, 0},
        {FS_DISABLE, TRUE, FALSE, 0},
        {FS_ENABLE, TRUE, TRUE, 0},
        {FS_SYNCACTIVE, TRUE, TRUE, TRUE},
        {FS_HIDE | FS_DISABLE | FS_SYNCACTIVE, FALSE, FALSE, TRUE},
        {FS_SHOW | FS_ENABLE, TRUE, TRUE, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.wParam);
        EXPECT_EQ(FloatStatus(m_pFloating, c.wParam), c.result);
        EXPECT_EQ(Shown(m_pFloating), c.bShown);
        EXPECT_EQ(::IsWindowEnabled(m_pFloating->GetSafeHwnd()), c.bEnabled);
    }
    // A docked bar and a bar the user hid take no part.
    EXPECT_EQ(FloatStatus(m_pToolBar, FS_HIDE | FS_SYNCACTIVE), 0);
    EXPECT_TRUE(Shown(m_pToolBar));
    // The user hides the bar. After that, a show request is refused, answers 0 and leaves the
    // window hidden.
    m_pFloating->SetVisible(FALSE);
    EXPECT_EQ(FloatStatus(m_pFloating, FS_SHOW | FS_SYNCACTIVE), 0);
    EXPECT_FALSE(Shown(m_pFloating));
}

TEST_F(FloatingToolBarTest, AMouseClickActivatesOnlyThroughADockedBar)
{
    // The docked bar uses the test class too, so its foreground and focus queries are controlled
    // as well.
    CBar* pDocked = static_cast<CBar*>(m_pBars->Add("Docked", xtpBarTop, RUNTIME_CLASS(CChosenForegroundToolBar)));
    ASSERT_NE(pDocked, nullptr);
    // A mini frame owned by the main frame, whose edit child serves as the focus in the "floating
    // frame" rows.
    CMiniFrameWnd* pMini = new CMiniFrameWnd;
    ASSERT_TRUE(pMini->Create(nullptr, "floating frame", WS_POPUP, CRect(0, 0, 80, 60), m_pFrame));
    HWND hInMini = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, pMini->GetSafeHwnd(),
                                     nullptr, ::GetModuleHandleA(nullptr), nullptr);
    struct Case
    {
        const char* name;
        CXTPToolBar* pBar;
        BOOL bCustomize;
        bool bFrameForeground;
        HWND hFocus;
        LRESULT answer;
    };
    // A floating bar never takes activation. A docked one takes it unless customize mode is on, or
    // unless the focus is in a floating frame while the main frame is foreground.
    const Case cases[] = {
        {"floating", m_pFloating, FALSE, true, nullptr, MA_NOACTIVATE},
        {"docked", pDocked, FALSE, true, nullptr, MA_ACTIVATE},
        {"docked in customize mode", pDocked, TRUE, true, nullptr, MA_NOACTIVATE},
        {"docked, focus in a floating frame", pDocked, FALSE, true, hInMini, MA_NOACTIVATE},
        {"docked, focus in a floating frame, frame not foreground", pDocked, FALSE, false, hInMini, MA_ACTIVATE},
        {"docked, focus in the frame", pDocked, FALSE, true, m_pFrame->GetSafeHwnd(), MA_ACTIVATE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Customize mode is set for each row and switched off after the loop, so it does not carry
        // into the checks that follow.
        m_pBars->SetCustomizeMode(c.bCustomize);
        CBar::s_hForeground = c.bFrameForeground ? m_pFrame->GetSafeHwnd() : m_hOther;
        CBar::s_hFocus = c.hFocus;
        // The wParam is the top-level window. The lParam packs the hit-test code with the mouse
        // message that caused the activation.
        EXPECT_EQ(::SendMessageA(c.pBar->GetSafeHwnd(), WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(m_pFrame->GetSafeHwnd()),
                                 MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
                  c.answer);
    }
    m_pBars->SetCustomizeMode(FALSE);
    // Activation draws nothing and is accepted.
    EXPECT_EQ(::SendMessageA(m_pFloating->GetSafeHwnd(), WM_NCACTIVATE, TRUE, 0), TRUE);
    // The edit is a child of the mini frame, so it goes with the mini frame's window.
    pMini->DestroyWindow();
}

TEST_F(FloatingToolBarTest, ANewBarAsksForTheFrameActivationWhileItsWindowIsCreated)
{
    struct Case
    {
        const char* name;
        bool bFrameForeground;
        WPARAM expected;
    };
    const Case cases[] = {
        {"frame foreground", true, FS_ACTIVATE},
        {"another window foreground", false, FS_DEACTIVATE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The log is cleared for each row, so front() is the first request of the bar added in
        // this row.
        CBar::s_hForeground = c.bFrameForeground ? m_pFrame->GetSafeHwnd() : m_hOther;
        CBar::s_floatStatus.clear();
        CXTPToolBar* pBar = m_pBars->Add("New", xtpBarTop, RUNTIME_CLASS(CChosenForegroundToolBar));
        ASSERT_NE(pBar, nullptr);
        // The bar sends its first request while its window is being created. The log can only have
        // caught it because the handles were static and set before Add.
        ASSERT_FALSE(CBar::s_floatStatus.empty());
        EXPECT_EQ(CBar::s_floatStatus.front(), c.expected);
        EXPECT_TRUE(Shown(pBar));  // not floating yet: nothing hidden
        // The bar is removed so that the next row can add a fresh bar under the same name.
        m_pBars->Remove(pBar);
    }
}

// IsResetable: a customizable bar whose controls differ from its original
// ones.
TEST_F(CommandBarsFrameTest, AToolbarIsResetableOnceItsButtonsDifferFromTheOriginal)
{
    // A toolbar just loaded still matches its original buttons.
    EXPECT_FALSE(m_pToolBar->IsResetable());
    struct Case
    {
        const char* name;
        std::function<void()> change;
        BOOL bResetable;
    };
    CXTPControls* pControls = m_pToolBar->GetControls();
    // Each row's change is undone by ResetToolBar at the end of the loop, so the rows are
    // independent. Hiding for wrap and adding a temporary button do not count as changes; hiding
    // by the user, adding a button or changing a caption do.
    const Case cases[] = {
        {"a button hidden for lack of room", [pControls] { pControls->GetAt(0)->SetHideFlag(xtpHideWrap, TRUE); },
         FALSE},
        {"a button hidden by the user", [pControls] { pControls->GetAt(0)->SetHideFlag(xtpHideCustomize, TRUE); },
         TRUE},
        {"a button added", [pControls] { pControls->Add(xtpControlButton, 4242); }, TRUE},
        {"a caption changed", [pControls] { pControls->GetAt(1)->SetCaption("Other"); }, TRUE},
        {"a temporary button added", [pControls] { pControls->Add(xtpControlButton, 4243, nullptr, -1, TRUE); },
         FALSE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(m_pToolBar->IsResetable(), c.bResetable);
        m_pToolBar->ResetToolBar(FALSE);
        EXPECT_FALSE(m_pToolBar->IsResetable());
    }
    // A bar that may not be customized is never resetable.
    CBar* pLocked = static_cast<CBar*>(m_pBars->Add("Locked", xtpBarTop, RUNTIME_CLASS(CChosenForegroundToolBar)));
    ASSERT_NE(pLocked, nullptr);
    ASSERT_TRUE(pLocked->LoadToolBar(128));
    // Adding a button makes this bar differ from its original ones, so it is resetable until it is
    // locked.
    pLocked->GetControls()->Add(xtpControlButton, 4244);
    EXPECT_TRUE(pLocked->IsResetable());
    pLocked->SetCustomizableForTest(FALSE);
    EXPECT_FALSE(pLocked->IsResetable());
    // Without original buttons any bar counts as changed.
    CXTPToolBar* pCustom = m_pBars->AddCustomToolBar("Custom", 300);
    ASSERT_NE(pCustom, nullptr);
    EXPECT_TRUE(pCustom->IsResetable());
}

class PrintPreviewTest : public CommandBarsFrameTest
{
protected:
    void SetUp() override
    {
        CommandBarsFrameTest::SetUp();
        // A bar the user hid. It must still be hidden after the preview ends.
        m_pHidden = m_pBars->Add("Hidden", xtpBarTop);
        ASSERT_NE(m_pHidden, nullptr);
        m_pHidden->SetVisible(FALSE);
        m_pCustom = m_pBars->AddCustomToolBar("Custom", 300, TRUE);  // removed when the user hides it
        ASSERT_NE(m_pCustom, nullptr);
        // Checked so that the test can show the preview hides this bar without removing it.
        ASSERT_TRUE(m_pCustom->GetRemoveWhenHidden());
        ::SetWindowPos(m_pCustom->GetSafeHwnd(), nullptr, 400, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // F5 runs New through the shortcut manager.
        ACCEL accel = {FVIRTKEY, VK_F5, kNew};
        // F5 is mapped to kNew, so ShortcutRuns can tell whether the preview blocks shortcuts.
        m_pBars->GetShortcutManager()->SetAcceleratorTable(::CreateAcceleratorTableA(&accel, 1));
        Settle();
        // The dirty flag is cleared after setup, so ExpectBarsAsBeforeThePreview can check that
        // the preview round trip leaves it clear.
        m_pBars->GetOptions()->bDirtyState = FALSE;
        // The toolbar's window rectangle before the preview, compared afterwards to catch any
        // change of layout.
        m_rcToolBar = WindowOf(m_pToolBar);
    }
    // Whether F5 reaches the frame as New.
    BOOL ShortcutRuns()
    {
        // The result is judged by whether the frame's New counter moved. The MSG fields are the
        // window, message, key, lParam, time and point.
        const int nBefore = m_pFrame->m_nNew;
        MSG msg = {*m_pFrame, WM_KEYDOWN, VK_F5, 0, 0, {0, 0}};
        m_pBars->GetShortcutManager()->TranslateAccelerator(*m_pFrame, &msg);
        return m_pFrame->m_nNew != nBefore;
    }
    void ExpectBarsAsBeforeThePreview()
    {
        EXPECT_TRUE(m_pMenuBar->IsBarVisible());
        EXPECT_TRUE(m_pToolBar->IsBarVisible());
        EXPECT_TRUE(m_pCustom->IsBarVisible());
        EXPECT_FALSE(m_pHidden->IsVisible());
        EXPECT_FALSE(m_pHidden->IsBarVisible());
        EXPECT_TRUE(::IsWindowVisible(m_pStatus->GetSafeHwnd()));
        EXPECT_EQ(RectText(WindowOf(m_pToolBar)), RectText(m_rcToolBar));
        // The frame keeps no native menu, because the menu bar stands in for it.
        EXPECT_EQ(::GetMenu(*m_pFrame), nullptr);
        EXPECT_TRUE(ShortcutRuns());
        EXPECT_FALSE(m_pBars->GetOptions()->bDirtyState);
    }

    CXTPToolBar* m_pHidden = nullptr;
    CXTPToolBar* m_pCustom = nullptr;
    CRect m_rcToolBar;
};

TEST_F(PrintPreviewTest, ThePreviewHidesEveryBarAndLeavingItBringsBackTheVisibleOnes)
{
    ASSERT_TRUE(ShortcutRuns());
    CPrintPreviewState state;
    m_pFrame->OnSetPreviewMode(TRUE, &state);
    Settle();
    EXPECT_TRUE(m_pBars->IsPreviewMode());
    // The user-hidden bar is checked too. It must also read as not shown during the preview.
    for (CXTPToolBar* pBar : {static_cast<CXTPToolBar*>(m_pMenuBar), m_pToolBar, m_pCustom, m_pHidden})
    {
        SCOPED_TRACE(pBar->GetTitle());
        EXPECT_FALSE(pBar->IsBarVisible());
    }
    EXPECT_FALSE(::IsWindowVisible(m_pStatus->GetSafeHwnd()));
    EXPECT_NE(m_pBars->FindIndex(m_pCustom), -1);  // hidden for the preview, not removed
    EXPECT_FALSE(ShortcutRuns());
    WriteFramePng("commandbars-print-preview.png");

    m_pFrame->OnSetPreviewMode(FALSE, &state);
    Settle();
    EXPECT_FALSE(m_pBars->IsPreviewMode());
    ExpectBarsAsBeforeThePreview();
}

TEST_F(PrintPreviewTest, RepeatedCallsChangeNothing)
{
    CPrintPreviewState state;
    // Leaving a preview that never began changes nothing.
    m_pFrame->OnSetPreviewMode(FALSE, &state);
    Settle();
    ExpectBarsAsBeforeThePreview();

    // Entering twice keeps what was visible before the first time.
    m_pFrame->OnSetPreviewMode(TRUE, &state);
    CPrintPreviewState again;
    // The second enter uses its own state object, and the leave uses the first one, which holds
    // what was visible before the first enter.
    m_pFrame->OnSetPreviewMode(TRUE, &again);
    m_pFrame->OnSetPreviewMode(FALSE, &state);
    Settle();
    ExpectBarsAsBeforeThePreview();
}

TEST_F(PrintPreviewTest, LeavingThePreviewTheMenuBarTakesTheFramesMenu)
{
    CMenu other;
    ASSERT_TRUE(other.LoadMenu(129));
    // The menu bar is switched to the menu of key 129. After the preview round trip, it must go
    // back to the frame's own menu, key 128.
    m_pMenuBar->SwitchMDIMenu(129, other.GetSafeHmenu());
    ASSERT_EQ(m_pMenuBar->GetCurrentMenuKey(), 129u);
    ASSERT_STREQ(static_cast<LPCTSTR>(m_pMenuBar->GetControl(0)->GetCaption()), "&Design");
    CPrintPreviewState state;
    m_pFrame->OnSetPreviewMode(TRUE, &state);
    m_pFrame->OnSetPreviewMode(FALSE, &state);
    EXPECT_EQ(m_pMenuBar->GetCurrentMenuKey(), 128u);
    EXPECT_EQ(::GetMenu(*m_pFrame), nullptr);
    ASSERT_GT(m_pMenuBar->GetControlCount(), 0);
    EXPECT_STREQ(static_cast<LPCTSTR>(m_pMenuBar->GetControl(0)->GetCaption()), "&File");
}

// A plain child toolbar in a window with tab stops before and after it.
class PlainChildToolBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hParent = ::CreateWindowExA(0, TestWindowClass(), "parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr,
                                      nullptr, ::GetModuleHandleA(nullptr), nullptr);
        // The edits are created before and after the bar, so the parent's child order puts the bar
        // between them for Tab and Shift+Tab.
        m_hBefore = Edit(0);
        ASSERT_TRUE(m_bar.CreateToolBar(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CWnd::FromHandle(m_hParent), 100));
        m_hAfter = Edit(70);
        m_bar.GetControls()->Add(xtpControlButton, 101)->SetCaption("&One");
        m_bar.GetControls()->Add(xtpControlButton, 102)->SetCaption("&Two");
        ::SetWindowPos(m_bar.GetSafeHwnd(), nullptr, 0, 30, 300, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void TearDown() override
    {
        // Tracking is ended before the window is destroyed, so no tracking state outlives the bar.
        m_bar.EndTracking();
        m_bar.DestroyWindow();
        ::DestroyWindow(m_hParent);
    }
    HWND Edit(int y)
    {
        return ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, y, 100, 20, m_hParent, nullptr,
                                 ::GetModuleHandleA(nullptr), nullptr);
    }
    // This changes only this thread's stored key state, with 0x80 marking the key as down. Code
    // that reads that state then sees Shift without real input being sent.
    void SetShift(bool bDown)
    {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = bDown ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }

    HWND m_hParent = nullptr;
    HWND m_hBefore = nullptr;
    HWND m_hAfter = nullptr;
    CXTPToolBar m_bar;
};

TEST_F(PlainChildToolBarTest, TakingTheFocusTracksFromTheFirstButtonAndTabMovesOn)
{
    struct Case
    {
        const char* name;
        bool bShift;
        HWND hNext;
    };
    const Case cases[] = {
        {"Tab", false, m_hAfter},
        {"Shift+Tab", true, m_hBefore},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ::SendMessageA(m_bar.GetSafeHwnd(), WM_SETFOCUS, reinterpret_cast<WPARAM>(m_hBefore), 0);
        EXPECT_EQ(m_bar.GetPreviousFocus(), m_hBefore);
        EXPECT_TRUE(m_bar.IsTrackingMode());
        EXPECT_EQ(m_bar.GetSelectedIndex(), 0);

        SetShift(c.bShift);
        // Tab is handled, so the bar answers 1, gives the focus to the next or previous tab stop
        // and leaves tracking.
        EXPECT_EQ(m_bar.OnHookKeyDown(VK_TAB, 0), 1);
        // Shift is released at once, so the next row and later tests do not see it held.
        SetShift(false);
        EXPECT_EQ(::GetFocus(), c.hNext);
        EXPECT_FALSE(m_bar.IsTrackingMode());
    }
}

// Without an MDI child the active template is the default menu, 128.
TEST_F(CommandBarsFrameTest, ControlsTiedToDocumentTemplatesShowOnlyForTheirs)
{
    ASSERT_EQ(m_pBars->GetActiveDocTemplate(), 128u);
    struct Case
    {
        const char* name;
        std::vector<UINT> assigned;
        std::vector<UINT> excluded;
        BOOL bShown;
    };
    const Case cases[] = {
        {"assigned to another template", {300}, {}, FALSE},
        {"assigned to the active one among others", {300, 128}, {}, TRUE},
        {"excluded from the active one", {}, {128}, FALSE},
        {"excluded from another one", {}, {300}, TRUE},
        {"assigned and excluded", {128}, {128}, FALSE},
    };
    CXTPControl* pControl = m_pToolBar->GetControl(0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both maps are emptied for each row, so the rows are independent.
        pControl->GetDocTemplatesAssigned().RemoveAll();
        pControl->GetDocTemplatesExcluded().RemoveAll();
        for (UINT n : c.assigned)
            pControl->GetDocTemplatesAssigned()[n] = TRUE;
        for (UINT n : c.excluded)
            pControl->GetDocTemplatesExcluded()[n] = TRUE;
        // The update pass runs here, so the hide flag and the layout reflect the new maps before
        // the checks.
        Settle();
        EXPECT_EQ((pControl->GetHideFlags() & xtpHideDocTemplate) == 0, c.bShown != FALSE);
        // The bar is laid out again without the hidden control.
        EXPECT_EQ(!pControl->GetRect().IsRectEmpty() && pControl->IsVisible(), c.bShown != FALSE);
    }
}

// With a rebar on the site, toolbars made by AddCustomToolBar become its
// bands; removing one deletes its band.
TEST_F(CommandBarsFrameTest, CustomToolbarsBecomeBandsOfTheSitesReBar)
{
    // The rebar must exist on the site before AddCustomToolBar, so that the custom bar becomes one
    // of its bands.
    CXTPReBar* pReBar = new CXTPReBar;
    ASSERT_TRUE(pReBar->Create(m_pFrame));
    CXTPToolBar* pCustom = m_pBars->AddCustomToolBar("Custom", 300);
    ASSERT_NE(pCustom, nullptr);
    EXPECT_EQ(pReBar->GetBandCount(), 1);
    EXPECT_EQ(pReBar->FindBand(pCustom), 0);
    EXPECT_EQ(pCustom->GetDockBar(), nullptr);
    // The band's bar is parented to the rebar instead of a dock bar.
    EXPECT_EQ(::GetParent(pCustom->GetSafeHwnd()), pReBar->GetSafeHwnd());
    // A built-in toolbar added the plain way stays in its dock bar.
    CXTPToolBar* pPlain = m_pBars->Add("Plain", xtpBarTop);
    ASSERT_NE(pPlain, nullptr);
    EXPECT_NE(pPlain->GetDockBar(), nullptr);
    EXPECT_EQ(pReBar->GetBandCount(), 1);

    m_pBars->Remove(pCustom);
    // Removing the bar deletes its band, so the count drops back to zero.
    EXPECT_EQ(pReBar->GetBandCount(), 0);
    // The window is destroyed before the object is deleted, since the test allocated the object
    // itself.
    pReBar->DestroyWindow();
    delete pReBar;
}

} // namespace
