/*
 * Tests for the toolbar edit control, which can have a hint and spin buttons. Most tests place it
 * in a hosted toolbar whose site records every notification and can veto it through a hook. The
 * tests cover the hint, Escape, arrow-key and held-button spinning, removal or quitting mid-spin,
 * the global focused-control count, theming, key routing, popups and persistence. A fake clock,
 * read through CXTPControlEdit's clock seam, makes the spin-repeat timing exact. Later fixtures
 * test the bare CXTPEdit window, and a frame-hosted edit whose box records commands instead of
 * running them.
 */
#include "CXTPControlEdit.h"

#include "CArchive.h"
#include "CCmdUI.h"
#include "CXTPCommandBars.h"
#include "CXTPControlAction.h"
#include "CXTPControls.h"
#include "CXTPKeyboardHook.h"
#include "CXTPMouseTracker.h"
#include "CXTPPopupBar.h"
#include "CommandBarsFrameFixture.h"
#include "CXTPPaintManager.h"
#include "CXTPPropExchangeArchive.h"
#include "CXTPToolBar.h"
#include "FrameworkTestHelpers.h"
#include "HostedControlsTestHelpers.h"
#include "ThemeTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <richedit.h>
#include <string>
#include <vector>

namespace
{

// Fake time in milliseconds, handed to the control through the clock seam; tests assign it to
// choose how long a spin button appears held.
DWORD s_dwNow = 0;
DWORD TestClock()
{
    return s_dwNow;
}

// A toolbar in the site with an edit control with spin buttons.
class EditTest : public ::testing::Test, public CHostedBarFixture
{
protected:
    void SetUp() override
    {
        // The seam goes in before any spin can start, and the clock is zeroed because the static
        // keeps its value from the previous test.
        CXTPControlEdit::SetClockSeam(&TestClock);
        s_dwNow = 0;
        ASSERT_NE(m_bar.GetSafeHwnd(), nullptr);
        // Lets the site store the edit's text with each recorded notification (read back as
        // Record::strText); any other control records an empty string.
        m_pSite->m_textOf = [](CXTPControl* pControl) {
            CXTPControlEdit* pEdit = dynamic_cast<CXTPControlEdit*>(pControl);
            return pEdit ? std::string(pEdit->GetEditText().GetString()) : std::string();
        };
        // The static_cast relies on Add returning a CXTPControlEdit for xtpControlEdit; only
        // non-null is checked.
        m_pEdit = static_cast<CXTPControlEdit*>(m_bar.GetControls()->Add(xtpControlEdit, 200));
        ASSERT_NE(m_pEdit, nullptr);
        m_pEdit->ShowSpinButtons(TRUE);
        m_pEdit->SetWidth(150);
        // A second control after the edit, so removing the edit still leaves one control on the
        // bar.
        m_bar.GetControls()->Add(xtpControlButton, 201);
    }
    void TearDown() override
    {
        // Both seams are cleared so a fake clock or a bad library path never leaks into later
        // tests.
        CXTPControlEdit::SetClockSeam(nullptr);
        CXTPShellAutoComplete::SetLibrarySeam(nullptr);
    }
    // Null until a Layout has placed the control and created its edit window.
    HWND EditWnd() const { return m_pEdit->GetEditCtrl() ? m_pEdit->GetEditCtrl()->GetSafeHwnd() : nullptr; }
    void PressSpin(BOOL bUp)
    {
        // Aims 3 pixels inside the top or bottom edge of the spin rectangle to pick the up or down
        // half; only the button-down is sent, so the caller must arrange the release.
        const CRect rc = m_pEdit->GetSpinButtonsRect();
        SendHostMouse(MOUSEEVENTF_MOVE, Screen(CPoint(rc.CenterPoint().x, bUp ? rc.top + 3 : rc.bottom - 3)));
        SendHostMouse(MOUSEEVENTF_LEFTDOWN);
    }
    COLORREF TextColor()
    {
        // Reads the default character format, which only a rich edit reports, so callers check
        // IsRichEdit first.
        CHARFORMAT2A cf = {};
        cf.cbSize = sizeof(cf);
        ::SendMessageA(EditWnd(), EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
        return cf.crTextColor;
    }

    CXTPControlEdit* m_pEdit = nullptr;
};

TEST_F(EditTest, HintIsGreyUntilTheBoxHasTheFocusAndNeverTheText)
{
    m_pEdit->SetEditHint("Search");
    Layout();
    ASSERT_NE(EditWnd(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(EditWnd()));
    EXPECT_EQ(WindowTextOf(EditWnd()), "Search");
    EXPECT_EQ(m_pEdit->GetEditText(), "");
    if (m_pEdit->GetEditCtrl()->IsRichEdit())
    {
        EXPECT_EQ(TextColor(), m_pEdit->GetPaintManager()->GetColor(COLOR_GRAYTEXT));
    }

    CRect rcEdit;
    ::GetWindowRect(EditWnd(), &rcEdit);
    SendHostMouse(MOUSEEVENTF_MOVE, rcEdit.CenterPoint());
    SendHostMouse(MOUSEEVENTF_LEFTDOWN);
    SendHostMouse(MOUSEEVENTF_LEFTUP);
    // Focus arrives only once the injected mouse messages are dispatched, hence the wait.
    ASSERT_TRUE(WaitFor([&] { return ::GetFocus() == EditWnd(); }));
    // Lets the focus handling finish clearing the hint before the window text is checked.
    Pump();
    EXPECT_EQ(WindowTextOf(EditWnd()), "");
    EXPECT_TRUE(m_pEdit->IsFocused());
    EXPECT_EQ(XTPFocusedControlCount(), 1);
    EXPECT_EQ(m_pSite->Count(XTP_EN_SETFOCUS), 1);
    if (m_pEdit->GetEditCtrl()->IsRichEdit())
    {
        EXPECT_EQ(TextColor(), m_pEdit->GetPaintManager()->GetColor(COLOR_WINDOWTEXT));
    }

    // Typing the hint itself leaves no text once the box lets the focus go.
    ::SetWindowTextA(EditWnd(), "Search");
    EXPECT_GE(m_pSite->Count(XTP_EN_CHANGE), 1);
    m_pEdit->SetFocused(FALSE);
    // The window text equals the hint, yet the control reports no text.
    EXPECT_EQ(m_pEdit->GetEditText(), "");
    EXPECT_EQ(XTPFocusedControlCount(), 0);
    EXPECT_EQ(m_pSite->Count(XTP_EN_KILLFOCUS), 1);
}

TEST_F(EditTest, EscapeRestoresTheTextOfFocusTime)
{
    Layout();
    // This text is captured when the box gains focus, and Escape restores it.
    m_pEdit->SetEditText("12");
    m_pEdit->SetFocused(TRUE);
    ASSERT_TRUE(WaitFor([&] { return ::GetFocus() == EditWnd(); }));
    ::SetWindowTextA(EditWnd(), "345");
    // GetEditText follows the window's live text, not the value captured at focus.
    EXPECT_EQ(m_pEdit->GetEditText(), "345");
    // On a toolbar the bar also sees Escape.
    EXPECT_EQ(m_pEdit->OnFocusedKeyDown(VK_ESCAPE, 0), 0);
    EXPECT_EQ(m_pEdit->GetEditText(), "12");
    EXPECT_FALSE(m_pEdit->IsFocused());
    EXPECT_NE(::GetFocus(), EditWnd());
    EXPECT_EQ(XTPFocusedControlCount(), 0);
}

TEST_F(EditTest, ArrowKeysSpinAFocusedBox)
{
    Layout();
    m_pEdit->SetEditText("7");
    m_pEdit->SetFocused(TRUE);
    // A return of 1 means the key was consumed; Up adds one step, 7 to 8, and the two Downs then
    // give 6.
    EXPECT_EQ(m_pEdit->OnFocusedKeyDown(VK_UP, 0), 1);
    EXPECT_EQ(m_pEdit->GetEditText(), "8");
    EXPECT_EQ(m_pEdit->OnFocusedKeyDown(VK_DOWN, 0), 1);
    EXPECT_EQ(m_pEdit->OnFocusedKeyDown(VK_DOWN, 0), 1);
    EXPECT_EQ(m_pEdit->GetEditText(), "6");
    EXPECT_EQ(m_pSite->Count(XTP_UDN_SPINUP), 1);
    EXPECT_EQ(m_pSite->Count(XTP_UDN_SPINDOWN), 2);
    // Tab and Return return 0, so they are left for the bar.
    EXPECT_EQ(m_pEdit->OnFocusedKeyDown(VK_TAB, 0), 0);
    EXPECT_EQ(m_pEdit->OnFocusedKeyDown(VK_RETURN, 0), 0);
    // Without spin buttons the box keeps the arrows.
    m_pEdit->ShowSpinButtons(FALSE);
    // Up is still consumed but no longer changes the value.
    EXPECT_EQ(m_pEdit->OnFocusedKeyDown(VK_UP, 0), 1);
    EXPECT_EQ(m_pEdit->GetEditText(), "6");
    m_pEdit->SetFocused(FALSE);
}

TEST_F(EditTest, SiteCancelsASpin)
{
    Layout();
    m_pEdit->SetEditText("7");
    // The hook's return of 1 for XTP_UDN_SPINUP vetoes upward spins only.
    m_pSite->m_hook = [](UINT nCode, CXTPControl*) -> LRESULT { return nCode == XTP_UDN_SPINUP ? 1 : 0; };
    // The vetoed spin returns FALSE, leaves "7" unchanged and sends no execute.
    EXPECT_FALSE(m_pEdit->OnSpin(1, +1));
    EXPECT_EQ(m_pEdit->GetEditText(), "7");
    EXPECT_EQ(m_pSite->Count(XTP_CN_EXECUTE), 0);
    EXPECT_TRUE(m_pEdit->OnSpin(5, -1));
    EXPECT_EQ(m_pEdit->GetEditText(), "0");
    // The vetoed XTP_UDN_SPINUP is still recorded, so each spin notifies first and executes only
    // if allowed.
    EXPECT_EQ(m_pSite->Codes(), (std::vector<UINT>{XTP_UDN_SPINUP, XTP_UDN_SPINDOWN, XTP_CN_EXECUTE}));
}

// The held button: each step's notification moves the clock and sends the
// next timer tick itself, so nothing waits for a real timer.
TEST_F(EditTest, HeldSpinButtonRepeatsWithGrowingSteps)
{
    Layout();
    m_pEdit->SetEditText("7");
    const HWND hWndBar = m_bar.GetSafeHwnd();
    // The clock readings for the five timer ticks, set just before each tick is posted; they
    // straddle the 2048 and 5120 boundaries where the step grows.
    const DWORD clock[] = {0, 2047, 2048, 5119, 5120};
    int nExecutes = 0;
    m_pSite->m_hook = [&](UINT nCode, CXTPControl*) -> LRESULT {
        if (nCode != XTP_CN_EXECUTE)
            return 0;
        ::KillTimer(hWndBar, CXTPControlEdit::kTimerSpin);
        if (nExecutes < 5)
        {
            s_dwNow = clock[nExecutes];
            ::PostMessageA(hWndBar, WM_TIMER, CXTPControlEdit::kTimerSpin, 0);
        }
        else
            SendHostMouse(MOUSEEVENTF_LEFTUP);
        nExecutes++;
        return 0;
    };
    PressSpin(TRUE);
    // Six executes: one for the press and five for the ticks.
    ASSERT_TRUE(WaitFor([&] { return nExecutes == 6 && ::GetCapture() == nullptr; }));
    std::vector<std::string> texts;
    for (const CHostSite::Record& r : m_pSite->m_records)
        if (r.nCode == XTP_CN_EXECUTE)
            texts.push_back(r.strText);
    // The step is 1 from 7 up to 10 (the press, then ticks at 0 and 2047), 5 at 2048 and 5119 (15,
    // 20), and 20 at 5120 (40).
    EXPECT_EQ(texts, (std::vector<std::string>{"8", "9", "10", "15", "20", "40"}));
    EXPECT_EQ(m_pSite->Count(XTP_UDN_SPINUP), 6);
    EXPECT_EQ(m_pEdit->GetPressed(), 0);
    // KillTimer failing shows that releasing the button already stopped the timer.
    EXPECT_FALSE(::KillTimer(hWndBar, CXTPControlEdit::kTimerSpin));
}

TEST_F(EditTest, QuitDuringASpinEndsItAndStaysQueued)
{
    Layout();
    m_pEdit->SetEditText("1");
    const HWND hWndBar = m_bar.GetSafeHwnd();
    int nExecutes = 0;
    m_pSite->m_hook = [&](UINT nCode, CXTPControl*) -> LRESULT {
        if (nCode != XTP_CN_EXECUTE)
            return 0;
        ::KillTimer(hWndBar, CXTPControlEdit::kTimerSpin);
        // The first execute (1 to 0) posts one tick, and the second (0 to -1) posts the quit.
        if (nExecutes++ == 0)
            ::PostMessageA(hWndBar, WM_TIMER, CXTPControlEdit::kTimerSpin, 0);
        else
            ::PostQuitMessage(17);
        return 0;
    };
    PressSpin(FALSE);
    ASSERT_TRUE(WaitFor([&] { return m_nQuitCode != -1; }));
    // The quit code reaches the fixture's loop, so the spin's own loop did not swallow the
    // WM_QUIT.
    EXPECT_EQ(m_nQuitCode, 17);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_FALSE(::KillTimer(hWndBar, CXTPControlEdit::kTimerSpin));
    EXPECT_EQ(m_pEdit->GetEditText(), "-1");
}

TEST_F(EditTest, ControlRemovedDuringASpinEndsIt)
{
    Layout();
    // An extra reference keeps the object alive after Remove so it can still be inspected; it is
    // released at the end.
    m_pEdit->InternalAddRef();
    const HWND hWndBar = m_bar.GetSafeHwnd();
    int nExecutes = 0;
    m_pSite->m_hook = [&](UINT nCode, CXTPControl* pControl) -> LRESULT {
        if (nCode != XTP_CN_EXECUTE)
            return 0;
        ::KillTimer(hWndBar, CXTPControlEdit::kTimerSpin);
        if (nExecutes++ == 0)
            ::PostMessageA(hWndBar, WM_TIMER, CXTPControlEdit::kTimerSpin, 0);
        else
            m_bar.GetControls()->Remove(pControl);
        return 0;
    };
    PressSpin(TRUE);
    ASSERT_TRUE(WaitFor([&] { return nExecutes == 2 && ::GetCapture() == nullptr; }));
    EXPECT_EQ(m_pEdit->GetParent(), nullptr);
    EXPECT_EQ(m_bar.GetControls()->GetCount(), 1);
    // Two up-steps from the initial empty text give "2".
    EXPECT_EQ(m_pEdit->GetEditText(), "2");
    m_pEdit->InternalRelease();
}

TEST_F(EditTest, FocusedBoxRemovedOrItsBarDestroyedGivesTheCountBack)
{
    Layout();
    m_pEdit->SetFocused(TRUE);
    EXPECT_EQ(XTPFocusedControlCount(), 1);
    // Removing a focused control gives its focus count back.
    m_bar.GetControls()->Remove(m_pEdit);
    EXPECT_EQ(XTPFocusedControlCount(), 0);

    m_pEdit = static_cast<CXTPControlEdit*>(m_bar.GetControls()->Add(xtpControlEdit, 202));
    Layout();
    m_pEdit->SetFocused(TRUE);
    ASSERT_TRUE(WaitFor([&] { return ::GetFocus() == EditWnd(); }));
    EXPECT_EQ(XTPFocusedControlCount(), 1);
    // Destroying the bar does the same and also clears the control's focused state.
    m_bar.DestroyWindow();
    EXPECT_EQ(XTPFocusedControlCount(), 0);
    EXPECT_FALSE(m_pEdit->IsFocused());
}

TEST_F(EditTest, HiddenWhileTheBarIsDockedVertically)
{
    Layout();
    ASSERT_TRUE(::IsWindowVisible(EditWnd()));
    // Vertical docking hides both the control and its edit window, and the next horizontal layout
    // shows them again.
    Layout(LM_VERTDOCK);
    EXPECT_FALSE(m_pEdit->IsVisible());
    EXPECT_FALSE(::IsWindowVisible(EditWnd()));
    Layout();
    EXPECT_TRUE(m_pEdit->IsVisible());
    EXPECT_TRUE(::IsWindowVisible(EditWnd()));
}

TEST_F(EditTest, ShellAutoCompleteNeedsTheLibrary)
{
    Layout();
    // With a library that cannot load, the requested flags are kept (Get returns 1) but no
    // autocomplete is attached.
    CXTPShellAutoComplete::SetLibrarySeam("lantrove-no-such-library.dll");
    m_pEdit->SetShellAutoComplete(1);
    EXPECT_FALSE(m_pEdit->HasShellAutoComplete());
    EXPECT_EQ(m_pEdit->GetShellAutoComplete(), 1u);
    CXTPShellAutoComplete::SetLibrarySeam(nullptr);
    // With the default library restored, setting the same flags again attaches it, and 0 detaches
    // it.
    m_pEdit->SetShellAutoComplete(1);
    EXPECT_TRUE(m_pEdit->HasShellAutoComplete());
    m_pEdit->SetShellAutoComplete(0);
    EXPECT_FALSE(m_pEdit->HasShellAutoComplete());
}

// In a popup bar the box keeps Escape for itself (the popup stays open).
// The action's hint, enabled state and visibility reach the box as the
// action changes them (the action tells its controls before and after).
TEST_F(EditTest, ActionChangesReachTheBox)
{
    // The test owns this action's reference; it is detached from the box before being released at
    // the end.
    CXTPControlAction* pAction = new CXTPControlAction(nullptr, 200);
    m_pEdit->SetAction(pAction);
    Layout();
    // Calls the changing/changed pair around the hint change, as the action would for each of its
    // controls.
    auto changeHint = [&](LPCTSTR lpszHint) {
        m_pEdit->OnActionChanging(CXTPControlAction::xtpActionEditHint);
        pAction->SetEditHint(lpszHint);
        m_pEdit->OnActionChanged(CXTPControlAction::xtpActionEditHint);
    };
    struct HintCase
    {
        const char* lpszTyped;
        const char* lpszHint;
        const char* lpszShown;
    };
    // The window shows the hint only while no text is typed; an empty hint shows nothing, and
    // typed text keeps the new hint hidden.
    const HintCase cases[] = {{"", "Find", "Find"}, {"", "Look up", "Look up"}, {"", "", ""},
                              {"12", "Find", "12"}, {"", "Find", "Find"}};
    for (const HintCase& c : cases)
    {
        SCOPED_TRACE(c.lpszHint);
        m_pEdit->SetEditText(c.lpszTyped);
        changeHint(c.lpszHint);
        EXPECT_EQ(WindowTextOf(EditWnd()), c.lpszShown);
        EXPECT_EQ(m_pEdit->GetEditText(), c.lpszTyped);
    }
    m_pEdit->SetFocused(TRUE);
    ASSERT_TRUE(WaitFor([&] { return ::GetFocus() == EditWnd(); }));
    changeHint("Other");
    // While focused, a hint change shows nothing, and the new hint appears once the focus leaves.
    EXPECT_EQ(WindowTextOf(EditWnd()), "");
    m_pEdit->SetFocused(FALSE);
    ASSERT_TRUE(WaitFor([&] { return ::GetFocus() != EditWnd(); }));
    EXPECT_EQ(WindowTextOf(EditWnd()), "Other");

    pAction->SetEnabled(FALSE);
    // Enabled and visible states reach the edit window only through OnActionChanged.
    m_pEdit->OnActionChanged(CXTPControlAction::xtpActionEnabled);
    EXPECT_FALSE(::IsWindowEnabled(EditWnd()));
    pAction->SetEnabled(TRUE);
    m_pEdit->OnActionChanged(CXTPControlAction::xtpActionEnabled);
    EXPECT_TRUE(::IsWindowEnabled(EditWnd()));
    pAction->SetVisible(FALSE);
    m_pEdit->OnActionChanged(CXTPControlAction::xtpActionVisible);
    EXPECT_FALSE(::IsWindowVisible(EditWnd()));
    pAction->SetVisible(TRUE);
    m_pEdit->OnActionChanged(CXTPControlAction::xtpActionVisible);
    EXPECT_TRUE(::IsWindowVisible(EditWnd()));

    m_pEdit->SetAction(nullptr);
    pAction->InternalRelease();
}

// The box is a rich edit, or a plain one without the library (seam); the
// hint works alike. The rich box's text is grey (17) for the hint and while
// disabled, else the window text (8); its background is the theme's edit
// background: the window colour (5) enabled, the button face (15) disabled.
TEST_F(EditTest, RichAndPlainBoxesColouredByTheTheme)
{
    CXTPPaintManager* pTheme = CXTPPaintManager::CreateTheme(0);
    pTheme->RefreshMetrics();
    const int entries[] = {COLOR_WINDOW, COLOR_BTNFACE, COLOR_WINDOWTEXT, COLOR_GRAYTEXT};
    for (int nEntry : entries)
        pTheme->colors[nEntry].SetCustomValue(RGB(30 + 40 * (nEntry % 5), 200 - 9 * nEntry, 90 + 7 * nEntry));
    m_bar.SetPaintManager(pTheme);
    auto backPixel = [&]() {
        ::RedrawWindow(EditWnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        CRect rc;
        ::GetClientRect(EditWnd(), &rc);
        HDC hDC = ::GetDC(EditWnd());
        // Samples 2 pixels in from the right edge at mid-height, past the short text, so the pixel
        // is background.
        const COLORREF clr = ::GetPixel(hDC, rc.right - 2, rc.Height() / 2);
        ::ReleaseDC(EditWnd(), hDC);
        return ColorText(clr);
    };
    for (BOOL bRich : {TRUE, FALSE})
    {
        SCOPED_TRACE(bRich ? "rich" : "plain");
        CXTPEdit::SetRichEditAllowed(bRich);
        m_pEdit->SetEditStyle(0);  // a new box at the next placement
        m_pEdit->SetEditText("");
        m_pEdit->SetEditHint("Search");
        m_pEdit->SetEnabled(TRUE);
        Layout();
        ASSERT_NE(EditWnd(), nullptr);
        EXPECT_EQ(m_pEdit->GetEditCtrl()->IsRichEdit(), bRich);
        EXPECT_EQ(WindowTextOf(EditWnd()), "Search");
        EXPECT_EQ(m_pEdit->GetEditText(), "");
        m_pEdit->SetEditText("12");
        EXPECT_EQ(m_pEdit->GetEditText(), "12");
        // The plain edit takes no character format, so the colour checks run only for the rich
        // box.
        if (!bRich)
            continue;
        EXPECT_EQ(TextColor(), pTheme->GetColor(COLOR_WINDOWTEXT));
        EXPECT_EQ(backPixel(), ColorText(pTheme->GetColor(COLOR_WINDOW)));
        m_pEdit->SetEditText("");
        EXPECT_EQ(TextColor(), pTheme->GetColor(COLOR_GRAYTEXT));
        m_pEdit->SetEditText("12");
        // Disabled, the text turns grey even though it is real text and not the hint.
        m_pEdit->SetEnabled(FALSE);
        EXPECT_EQ(TextColor(), pTheme->GetColor(COLOR_GRAYTEXT));
        EXPECT_EQ(backPixel(), ColorText(pTheme->GetColor(COLOR_BTNFACE)));
        m_pEdit->SetEnabled(TRUE);
    }
    // Rich edits are allowed again so later tests get the default box.
    CXTPEdit::SetRichEditAllowed(TRUE);
}

// While the bar owns the keyboard, editing keys offered by the thread's
// keyboard hook reach the focused box through its own key handling.
TEST_F(EditTest, EditingKeysReachTheBoxThroughTheBar)
{
    m_pEdit->ShowSpinButtons(FALSE);
    Layout();
    m_pEdit->SetEditText("12345");
    m_pEdit->SetFocused(TRUE);
    ASSERT_TRUE(WaitFor([&] { return ::GetFocus() == EditWnd(); }));
    Pump();
    struct KeyCase
    {
        int nCaret;
        UINT nChar;
        const char* lpszText;
    };
    // Delete at 0 removes '1'; Backspace at 4 removes the character before index 4, '5'; End
    // changes no text but moves the caret to 3.
    const KeyCase cases[] = {{0, VK_DELETE, "2345"}, {4, VK_BACK, "234"}, {1, VK_END, "234"}};
    for (const KeyCase& c : cases)
    {
        SCOPED_TRACE(c.nChar);
        ::SendMessageA(EditWnd(), EM_SETSEL, static_cast<WPARAM>(c.nCaret), c.nCaret);
        // An lParam of 1 is a repeat count of one.
        GetKeyboardHook()->ProcessKeyboardSinks(WM_KEYDOWN, c.nChar, 1);
        EXPECT_EQ(WindowTextOf(EditWnd()), c.lpszText);
    }
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    ::SendMessageA(EditWnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    EXPECT_EQ(dwStart, 3u);  // End moved the caret
    m_pEdit->SetFocused(FALSE);
}

TEST(ControlEditPopupTest, EscapeIsHandledInAPopupBar)
{
    CWindowBar bar(xtpBarTypePopup, xtpBarPopup, 200, 40);
    CXTPControlEdit* pEdit = static_cast<CXTPControlEdit*>(bar.GetControls()->Add(xtpControlEdit, 1));
    pEdit->SetRect(CRect(2, 2, 198, 24));
    ASSERT_NE(pEdit->GetEditCtrl()->GetSafeHwnd(), nullptr);
    pEdit->SetEditText("5");
    pEdit->SetFocused(TRUE);
    EXPECT_EQ(XTPFocusedControlCount(), 1);
    pEdit->GetEditCtrl()->SetWindowText("6");
    // In a popup, Escape is consumed (1), the focus-time "5" comes back and the focus count drops.
    EXPECT_EQ(pEdit->OnFocusedKeyDown(VK_ESCAPE, 0), 1);
    EXPECT_EQ(WindowTextOf(pEdit->GetEditCtrl()->GetSafeHwnd()), "5");
    EXPECT_EQ(XTPFocusedControlCount(), 0);
    // The bar lives on the stack, so its controls are removed before it goes.
    bar.GetControls()->RemoveAll();
}

TEST(ControlEditPersistenceTest, KeysRoundTrip)
{
    CXTPControlEdit* pSource = new CXTPControlEdit;
    pSource->SetHasLabel(TRUE);
    pSource->SetReadOnly(TRUE);
    pSource->SetEditHint("Find");
    pSource->SetEditStyle(ES_NUMBER);
    pSource->ShowSpinButtons(TRUE);
    pSource->SetWidth(140);
    // Stores the source's settings into bytes through a property exchange, and then loads them
    // into a fresh control.
    const Bytes stored = StoreBytes([&](CArchive& ar) {
        CXTPPropExchangeArchive px(ar);
        pSource->DoPropExchange(&px);
    });
    CXTPControlEdit* pLoaded = new CXTPControlEdit;
    ASSERT_EQ(LoadBytes(stored,
                        [&](CArchive& ar) {
                            CXTPPropExchangeArchive px(ar);
                            pLoaded->DoPropExchange(&px);
                        }),
              CArchiveException::none);
    EXPECT_TRUE(pLoaded->GetHasLabel());
    EXPECT_TRUE(pLoaded->GetReadOnly());
    EXPECT_EQ(pLoaded->GetEditHint(), "Find");
    EXPECT_EQ(pLoaded->GetEditStyle(), static_cast<DWORD>(ES_NUMBER));
    EXPECT_TRUE(pLoaded->IsSpinButtonsVisible());
    EXPECT_EQ(pLoaded->GetWidth(), 140);
    EXPECT_EQ(pLoaded->GetType(), xtpControlEdit);
    // A copy takes the same settings.
    CXTPControl* pClone = pLoaded->Clone();
    CXTPControlEdit* pEditClone = dynamic_cast<CXTPControlEdit*>(pClone);
    ASSERT_NE(pEditClone, nullptr);
    EXPECT_EQ(pEditClone->GetEditHint(), "Find");
    EXPECT_TRUE(pEditClone->IsSpinButtonsVisible());
    // The clone compares equal to the control it was copied from.
    EXPECT_TRUE(pLoaded->Compare(pEditClone));
    // Each of the three objects holds one reference, given back here.
    pClone->InternalRelease();
    pLoaded->InternalRelease();
    pSource->InternalRelease();
}

// The edit window alone: rich or plain, its colours and its commands.
class XTPEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A hidden popup window serves as parent for the bare edit windows.
        m_hParent = ::CreateWindowExA(0, TestWindowClass(), "", WS_POPUP, 0, 0, 200, 40, nullptr, nullptr,
                                      ::GetModuleHandleA(nullptr), nullptr);
    }
    void TearDown() override
    {
        CXTPEdit::SetRichEditAllowed(TRUE);
        ::DestroyWindow(m_hParent);
    }
    std::string ClassOf(HWND hWnd)
    {
        char sz[64] = {};
        ::GetClassNameA(hWnd, sz, sizeof(sz));
        return sz;
    }
    HWND m_hParent = nullptr;
};

TEST_F(XTPEditTest, RichOrPlainByTheLibrary)
{
    CXTPEdit rich;
    ASSERT_TRUE(rich.Create(WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 100, 20), CWnd::FromHandle(m_hParent), 1));
    EXPECT_TRUE(rich.IsRichEdit());
    // With rich edit allowed, the window is created with the rich edit class.
    EXPECT_EQ(ClassOf(rich.GetSafeHwnd()), "RichEdit20A");
    rich.ApplyCharFormat(RGB(10, 20, 30), RGB(200, 210, 220));
    CHARFORMAT2A cf = {};
    cf.cbSize = sizeof(cf);
    rich.SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
    EXPECT_EQ(cf.crTextColor, RGB(10, 20, 30));

    CXTPEdit::SetRichEditAllowed(FALSE);
    CXTPEdit plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 100, 20), CWnd::FromHandle(m_hParent), 2));
    EXPECT_FALSE(plain.IsRichEdit());
    EXPECT_EQ(ClassOf(plain.GetSafeHwnd()), "Edit");
    plain.ApplyCharFormat(RGB(10, 20, 30), RGB(200, 210, 220));  // no effect, no harm
}

// The clipboard is shared with other test programs: only the states that
// the selection decides are checked.
TEST_F(XTPEditTest, CutAndCopyFollowTheSelection)
{
    CXTPEdit::SetRichEditAllowed(FALSE);
    CXTPEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 100, 20), CWnd::FromHandle(m_hParent), 1));
    edit.SetWindowText("apple");
    auto enabled = [&](UINT nID) {
        CTestCmdUI cmdUI;
        cmdUI.m_nID = nID;
        // Runs the edit's update handler for the given command id and reports the enabled state it
        // set.
        cmdUI.DoUpdate(&edit, FALSE);
        return cmdUI.m_bEnabled;
    };
    edit.SetSel(0, 0);
    // With an empty selection, Copy and Cut are disabled.
    EXPECT_FALSE(enabled(CXTPEdit::ID_EDIT_COPY));
    EXPECT_FALSE(enabled(CXTPEdit::ID_EDIT_CUT));
    // Selecting the first three characters enables both.
    edit.SetSel(0, 3);
    EXPECT_TRUE(enabled(CXTPEdit::ID_EDIT_COPY));
    EXPECT_TRUE(enabled(CXTPEdit::ID_EDIT_CUT));
}

}  // namespace

namespace
{

// A box that records the commands it is sent instead of carrying them out
// (Cut and Paste would use the clipboard, which other programs share).
class CCommandRecordingBox : public CXTPControlEditCtrl
{
public:
    std::vector<UINT> m_commands;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // A WM_COMMAND with lParam 0 comes from a menu rather than a child control; its id is
        // recorded and swallowed, and every other message takes the normal path.
        if (message == WM_COMMAND && lParam == 0)
        {
            m_commands.push_back(LOWORD(wParam));
            *pResult = 0;
            return TRUE;
        }
        return CXTPControlEditCtrl::OnWndMsg(message, wParam, lParam, pResult);
    }
};

class CRecordingEdit : public CXTPControlEdit
{
public:
    // Every edit window created for this control is a recording box.
    CXTPControlEditCtrl* CreateEditWindowObject() override { return new CCommandRecordingBox; }
    // The cast holds because the factory above creates every box.
    CCommandRecordingBox* Box() const { return static_cast<CCommandRecordingBox*>(m_pEdit); }
};

// An edit control on the frame's "Standard" toolbar, under the frame's
// command bars.
class EditFrameTest : public CommandBarsFrameTest
{
protected:
    void SetUp() override
    {
        CommandBarsFrameTest::SetUp();
        m_pEdit = new CRecordingEdit;
        // Id 35800 with no handler in the frame.
        m_pToolBar->GetControls()->Add(m_pEdit, 35800);
        m_pEdit->SetWidth(120);
        // The frame has no handler for the id: the idle update would disable it.
        m_pEdit->SetFlags(m_pEdit->GetFlags() | 0x08);
        Settle();
        ASSERT_NE(EditWnd(), nullptr);
        ::SetForegroundWindow(*m_pFrame);
        // The frame must be active for focus and keyboard input to reach the box.
        ASSERT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == m_pFrame->GetSafeHwnd(); }));
        PumpUntilIdle();
        // The mouse tracker's lock at rest, which TearDown expects to see again.
        m_nLock = GetMouseTracker()->m_nLock;
    }
    void TearDown() override
    {
        // Focus is given back before popups close, so the focused count ends at zero.
        if (m_pEdit->IsFocused())
            m_pEdit->SetFocused(FALSE);
        m_pBars->CloseAllPopups();
        EXPECT_EQ(GetMouseTracker()->m_nLock, m_nLock);
        EXPECT_EQ(XTPFocusedControlCount(), 0);
        CommandBarsFrameTest::TearDown();
    }
    HWND EditWnd() const { return m_pEdit->GetEditCtrl() ? m_pEdit->GetEditCtrl()->GetSafeHwnd() : nullptr; }

    CRecordingEdit* m_pEdit = nullptr;
    int m_nLock = 0;
};

// Alt+Z in a focused box is an access key of the command bars: the
// toolbar's "&Zoom" button is selected and runs; the box gives its focus
// and the focused-control count back.
TEST_F(EditFrameTest, AltLetterInAFocusedBoxIsAnAccessKey)
{
    // Executing a kNew control is what m_nNew counts.
    CXTPControl* pZoom = m_pToolBar->GetControls()->Add(xtpControlButton, kNew);
    pZoom->SetCaption("&Zoom");
    pZoom->SetStyle(xtpButtonCaption);
    Settle();
    m_pEdit->SetFocused(TRUE);
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == EditWnd(); }));
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    // Marks Alt as down in the thread's key state so the hook sees Alt+Z; it is cleared right
    // after.
    state[VK_MENU] = 0x80;
    ::SetKeyboardState(state);
    // Bit 29 of the lParam is the context code set while Alt is held, and the low word is a repeat
    // count of 1.
    GetKeyboardHook()->ProcessKeyboardSinks(WM_KEYDOWN, 'Z', 0x20000001);
    state[VK_MENU] = 0;
    ::SetKeyboardState(state);
    PumpUntilIdle();
    EXPECT_EQ(m_pFrame->m_nNew, 1);
    EXPECT_FALSE(m_pEdit->IsFocused());
    EXPECT_EQ(XTPFocusedControlCount(), 0);
    // Ends the tracking mode that the access key left on the toolbar.
    m_pToolBar->SetTrackingMode(FALSE);
}

// A right click in the box shows Cut, Copy and Paste with the states of
// the selection (the focus's pending select-all done first) and the lock
// lowered while it runs; the chosen command goes to the box.
TEST_F(EditFrameTest, BoxMenuCarriesTheChosenCommandOut)
{
    // Loads the module holding the menu's strings; the test needs it.
    CEditStringsModule strings;
    ASSERT_TRUE(strings.IsLoaded());
    m_pEdit->SetEditText("12345");
    m_pEdit->SetFocused(TRUE);
    ASSERT_EQ(::GetFocus(), EditWnd());
    std::vector<BOOL> enabled;
    int nLockInMenu = 0;
    CLoopAction action;
    // Runs inside the box menu's loop, records each item's enabled state and the tracker's lock,
    // and then picks the second item.
    action.Post([&] {
        CXTPPopupBar* pPopup = NewestTrackedPopup();
        if (!pPopup)
            return;
        for (int i = 0; i < pPopup->GetControlCount(); i++)
            enabled.push_back(pPopup->GetControl(i)->GetEnabled());
        nLockInMenu = GetMouseTracker()->m_nLock;
        pPopup->GetControl(1)->OnExecute();  // Copy
    });
    ::SendMessageA(EditWnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(4, 4));
    EXPECT_TRUE(action.HasRun());
    ASSERT_EQ(enabled.size(), 3u);
    // Cut and Copy are enabled because focusing selected all of "12345".
    EXPECT_TRUE(enabled[0]);
    EXPECT_TRUE(enabled[1]);
    // The lock is one lower while the menu runs and back at its resting value afterwards.
    EXPECT_EQ(nLockInMenu, m_nLock - 1);
    EXPECT_EQ(GetMouseTracker()->m_nLock, m_nLock);
    const std::vector<UINT> expected = {CXTPEdit::ID_EDIT_COPY};
    // Only the chosen command reached the box, and the box keeps the focus.
    EXPECT_EQ(m_pEdit->Box()->m_commands, expected);
    EXPECT_TRUE(m_pEdit->IsFocused());
}

}  // namespace
