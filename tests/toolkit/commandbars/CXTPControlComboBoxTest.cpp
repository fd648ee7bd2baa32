#include "CXTPControlComboBox.h"

#include "CArchive.h"
#include "CXTPControlAction.h"
#include "CXTPControlEdit.h"
#include "CXTPControlGallery.h"
#include "CXTPCommandBars.h"
#include "CXTPMenuBar.h"
#include "CXTPPopupBar.h"
#include "CXTPToolTipController.h"
#include "CommandBarsFrameFixture.h"
#include "CXTPPropExchangeArchive.h"
#include "FrameworkTestHelpers.h"
#include "CXTPControls.h"
#include "CXTPKeyboardHook.h"
#include "CXTPMouseTracker.h"
#include "CXTPPaintManager.h"
#include "HostedControlsTestHelpers.h"
#include "ThemeTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <richedit.h>
#include <string>
#include <vector>

namespace
{

// A toolbar with a drop-down combo (a field) and a list-only combo.
class ComboTest : public ::testing::Test, public CHostedBarFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NE(m_bar.GetSafeHwnd(), nullptr);
        m_pCombo = static_cast<CXTPControlComboBox*>(m_bar.GetControls()->Add(xtpControlComboBox, 600));
        ASSERT_NE(m_pCombo, nullptr);
        m_pCombo->SetDropDown(TRUE);
        m_pCombo->SetWidth(150);
        m_pList = static_cast<CXTPControlComboBox*>(m_bar.GetControls()->Add(xtpControlComboBox, 601));
        m_pSite->m_textOf = [](CXTPControl* pControl) {
            CXTPControlComboBox* pCombo = dynamic_cast<CXTPControlComboBox*>(pControl);
            return pCombo ? std::string(pCombo->GetEditTextNoHint().GetString()) : std::string();
        };
    }
    HWND EditWnd() const { return m_pCombo->GetEditCtrl() ? m_pCombo->GetEditCtrl()->GetSafeHwnd() : nullptr; }
    // A key as the window sees it: its press, then its character.
    void Type(char ch)
    {
        ::SendMessageA(EditWnd(), WM_KEYDOWN, static_cast<WPARAM>(::toupper(ch)), 1);
        ::SendMessageA(EditWnd(), WM_CHAR, static_cast<WPARAM>(ch), 1);
    }
    void Backspace()
    {
        ::SendMessageA(EditWnd(), WM_KEYDOWN, VK_BACK, 1);
        ::SendMessageA(EditWnd(), WM_CHAR, VK_BACK, 1);
    }
    std::pair<int, int> Selection()
    {
        DWORD dwStart = 0;
        DWORD dwEnd = 0;
        ::SendMessageA(EditWnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
        return {static_cast<int>(dwStart), static_cast<int>(dwEnd)};
    }

    CXTPControlComboBox* m_pCombo = nullptr;
    CXTPControlComboBox* m_pList = nullptr;
};

// Completion takes the first item that begins with the typed text, the
// first item of the list included.
TEST_F(ComboTest, AutoCompleteFillsTheFirstFoundItemAndBackspaceDoesNotCompleteAgain)
{
    struct Case
    {
        std::vector<const char*> items;
        const char* lpszTyped;
        const char* lpszField;
        std::pair<int, int> selection;
        int nCurSel;
    } cases[] = {
        {{"a", "ab"}, "a", "a", {1, 1}, 0},
        {{"apex", "apple"}, "ap", "apex", {2, 4}, 0},
        {{"beta", "alpha"}, "al", "alpha", {2, 5}, 1},
        {{"one", "two"}, "x", "x", {1, 1}, -1},
    };
    m_pCombo->SetAutoComplete(TRUE);
    Layout();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lpszTyped);
        m_pCombo->ResetContent();
        for (const char* lpszItem : c.items)
            m_pCombo->AddString(lpszItem);
        m_pCombo->SetEditText("");
        m_pCombo->SetFocused(TRUE);
        ASSERT_TRUE(WaitFor([&] { return ::GetFocus() == EditWnd(); }));
        Pump();
        for (const char* p = c.lpszTyped; *p; ++p)
            Type(*p);
        EXPECT_EQ(WindowTextOf(EditWnd()), c.lpszField);
        EXPECT_EQ(Selection(), c.selection);
        EXPECT_EQ(m_pCombo->GetCurSel(), c.nCurSel);
        m_pCombo->SetFocused(FALSE);
        ASSERT_TRUE(WaitFor([&] { return ::GetFocus() != EditWnd(); }));
    }
    // Backspace takes the completed part away and completes nothing.
    m_pCombo->ResetContent();
    m_pCombo->AddString("apex");
    m_pCombo->AddString("apple");
    m_pCombo->SetEditText("");
    m_pCombo->SetFocused(TRUE);
    ASSERT_TRUE(WaitFor([&] { return ::GetFocus() == EditWnd(); }));
    Pump();
    Type('a');
    Type('p');
    EXPECT_EQ(WindowTextOf(EditWnd()), "apex");
    Backspace();
    EXPECT_EQ(WindowTextOf(EditWnd()), "ap");
    EXPECT_EQ(m_pCombo->GetCurSel(), -1);
    EXPECT_GE(m_pSite->Count(XTP_CBN_EDITCHANGE), 3);
    m_pCombo->SetFocused(FALSE);
}

TEST_F(ComboTest, EscapeRestoresTextAndSelection)
{
    for (const char* lpsz : {"one", "two", "three"})
        m_pCombo->AddString(lpsz);
    Layout();
    m_pCombo->SetCurSel(0);
    EXPECT_EQ(WindowTextOf(EditWnd()), "one");
    m_pCombo->SetFocused(TRUE);
    EXPECT_EQ(m_pCombo->OnFocusedKeyDown(VK_DOWN, 0), 1);
    EXPECT_EQ(m_pCombo->OnFocusedKeyDown(VK_DOWN, 0), 1);
    EXPECT_EQ(m_pCombo->GetCurSel(), 2);
    EXPECT_EQ(WindowTextOf(EditWnd()), "three");
    EXPECT_EQ(m_pCombo->OnFocusedKeyDown(VK_ESCAPE, 0), 0);
    EXPECT_EQ(m_pCombo->GetCurSel(), 0);
    EXPECT_EQ(WindowTextOf(EditWnd()), "one");
    EXPECT_FALSE(m_pCombo->IsFocused());
    const std::vector<UINT> codes = m_pSite->Codes();
    EXPECT_EQ(m_pSite->Count(XTP_CBN_SELCHANGE), 3);
    EXPECT_EQ(m_pSite->Count(XTP_CBN_SETFOCUS), 1);
    EXPECT_EQ(m_pSite->Count(XTP_CBN_KILLFOCUS), 1);
}

// The application's frame with a list-only combo box on its toolbar.
class ComboWheelTest : public CommandBarsFrameTest
{
protected:
    void SetUp() override
    {
        CommandBarsFrameTest::SetUp();
        m_pList = static_cast<CXTPControlComboBox*>(m_pToolBar->GetControls()->Add(xtpControlComboBox, kNew));
        ASSERT_NE(m_pList, nullptr);
        m_pList->SetDropDownItemCount(5);
        for (int i = 0; i < 30; ++i)
            m_pList->AddString(("item " + std::to_string(i)).c_str());
        m_pToolBar->OnRecalcLayout();
        Settle();
        ::SetForegroundWindow(*m_pFrame);
    }
    void TearDown() override
    {
        GetMouseTracker()->CloseAllTrackedPopups();
        CommandBarsFrameTest::TearDown();
    }
    // A wheel turn over the combo, as the mouse gives it, through the
    // program's message loop (the frame's pre-translation).
    void Wheel(int nDelta)
    {
        const CPoint pt = ScreenCentre(m_pToolBar, m_pList);
        ASSERT_TRUE(PlayInput([pt, nDelta] {
            SendMouse(MOUSEEVENTF_MOVE, pt.x, pt.y);
            INPUT input = {};
            input.type = INPUT_MOUSE;
            input.mi.dwFlags = MOUSEEVENTF_WHEEL;
            input.mi.mouseData = static_cast<DWORD>(nDelta);
            ::SendInput(1, &input, sizeof(input));
        }));
    }
    CXTPControlComboBox* m_pList = nullptr;
};

// The wheel over a focused, closed combo box moves its selection, one item a
// notch, towards the user down; with its list open the list scrolls and the
// selection stays.
TEST_F(ComboWheelTest, WheelOnAFocusedClosedComboMovesTheSelection)
{
    m_pList->SetCurSel(0);
    m_pList->SetFocused(TRUE);
    ASSERT_TRUE(m_pList->IsFocused());
    Wheel(-WHEEL_DELTA);
    EXPECT_EQ(m_pList->GetCurSel(), 1);
    EXPECT_EQ(m_pList->GetText(), "item 1");
    Wheel(WHEEL_DELTA);
    EXPECT_EQ(m_pList->GetCurSel(), 0);

    ASSERT_TRUE(m_pList->SetPopup(TRUE));
    CXTPControlComboBoxList* pList = dynamic_cast<CXTPControlComboBoxList*>(m_pList->GetCommandBar());
    ASSERT_NE(pList, nullptr);
    ASSERT_TRUE(::IsWindowVisible(pList->GetSafeHwnd()));
    const LRESULT nTop = ::SendMessageA(pList->GetSafeHwnd(), LB_GETTOPINDEX, 0, 0);
    Wheel(-WHEEL_DELTA);
    EXPECT_GT(::SendMessageA(pList->GetSafeHwnd(), LB_GETTOPINDEX, 0, 0), nTop);
    EXPECT_EQ(m_pList->GetCurSel(), 0);
    m_pList->SetFocused(FALSE);
}

TEST_F(ComboTest, HintIsGreyGoneOnFocusAndNeverTheText)
{
    m_pCombo->AddString("red");
    m_pCombo->SetEditHint("Colour");
    Layout();
    EXPECT_EQ(WindowTextOf(EditWnd()), "Colour");
    EXPECT_EQ(m_pCombo->GetEditTextNoHint(), "");
    EXPECT_EQ(m_pCombo->GetText(), "");
    if (m_pCombo->GetEditCtrl()->IsRichEdit())
    {
        CHARFORMAT2A cf = {};
        cf.cbSize = sizeof(cf);
        ::SendMessageA(EditWnd(), EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
        EXPECT_EQ(cf.crTextColor, m_pCombo->GetPaintManager()->GetColor(COLOR_GRAYTEXT));
    }
    m_pCombo->SetFocused(TRUE);
    ASSERT_TRUE(WaitFor([&] { return ::GetFocus() == EditWnd(); }));
    EXPECT_EQ(WindowTextOf(EditWnd()), "");
    m_pCombo->SetFocused(FALSE);
    ASSERT_TRUE(WaitFor([&] { return ::GetFocus() != EditWnd(); }));
    EXPECT_EQ(WindowTextOf(EditWnd()), "Colour");
    EXPECT_EQ(m_pCombo->GetCurSel(), -1);
}

TEST_F(ComboTest, FocusedComboRemovedGivesTheLockAndTheCountBack)
{
    Layout();
    const int nLock = GetMouseTracker()->m_nLock;
    m_pList->SetFocused(TRUE);
    m_pCombo->SetFocused(TRUE);
    EXPECT_EQ(GetMouseTracker()->m_nLock, nLock + 1 + (m_pList->IsFocused() ? 1 : 0));
    m_bar.GetControls()->Remove(m_pList);
    m_bar.GetControls()->Remove(m_pCombo);
    EXPECT_EQ(GetMouseTracker()->m_nLock, nLock);
    EXPECT_EQ(XTPFocusedControlCount(), 0);
}

TEST_F(ComboTest, FocusedComboWithItsBarDestroyedGivesTheLockBack)
{
    Layout();
    const int nLock = GetMouseTracker()->m_nLock;
    m_pCombo->SetFocused(TRUE);
    ASSERT_TRUE(WaitFor([&] { return ::GetFocus() == EditWnd(); }));
    m_bar.DestroyWindow();
    EXPECT_EQ(GetMouseTracker()->m_nLock, nLock);
    EXPECT_EQ(XTPFocusedControlCount(), 0);
}

// SetCurSel of the index the list already shows, set last time too, sends
// nothing; any other (the list moved meanwhile, or -1) selects and sends 1.
TEST_F(ComboTest, SetCurSelNotifiesOnlyAChange)
{
    for (const char* lpsz : {"one", "two", "three"})
        m_pCombo->AddString(lpsz);
    Layout();
    struct Step
    {
        int nListMovedTo;  // -2: the list is left alone
        int nSet;
        int nNotified;
        const char* lpszField;
    };
    const Step steps[] = {{-2, 1, 1, "two"}, {-2, 1, 0, "two"}, {2, 1, 1, "two"}, {-2, -1, 1, ""}, {-2, -1, 0, ""}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.nSet);
        if (step.nListMovedTo != -2)
            m_pCombo->GetList()->SetCurSel(step.nListMovedTo);
        m_pSite->m_records.clear();
        m_pCombo->SetCurSel(step.nSet);
        EXPECT_EQ(m_pSite->Count(XTP_CBN_SELCHANGE), step.nNotified);
        EXPECT_EQ(m_pCombo->GetCurSel(), step.nSet);
        EXPECT_EQ(m_pCombo->GetEditTextNoHint(), step.lpszField);
    }
}

// The action's hint, enabled state and visibility reach the field as the
// action changes them (the action tells its controls before and after).
TEST_F(ComboTest, ActionChangesReachTheField)
{
    CXTPControlAction* pAction = new CXTPControlAction(nullptr, 600);
    m_pCombo->SetAction(pAction);
    Layout();
    auto changeHint = [&](LPCTSTR lpszHint) {
        m_pCombo->OnActionChanging(CXTPControlAction::xtpActionEditHint);
        pAction->SetEditHint(lpszHint);
        m_pCombo->OnActionChanged(CXTPControlAction::xtpActionEditHint);
    };
    struct HintCase
    {
        const char* lpszTyped;
        const char* lpszHint;
        const char* lpszShown;
    };
    // A shown old hint goes before the new one shows; typed text stays.
    const HintCase cases[] = {{"", "Find", "Find"}, {"", "Look up", "Look up"}, {"", "", ""},
                              {"abc", "Find", "abc"}, {"", "Find", "Find"}};
    for (const HintCase& c : cases)
    {
        SCOPED_TRACE(c.lpszHint);
        m_pCombo->SetEditTextOrHint(c.lpszTyped);
        changeHint(c.lpszHint);
        EXPECT_EQ(WindowTextOf(EditWnd()), c.lpszShown);
        EXPECT_EQ(m_pCombo->GetEditTextNoHint(), c.lpszTyped);
    }
    // A focused field shows no hint.
    m_pCombo->SetFocused(TRUE);
    ASSERT_TRUE(WaitFor([&] { return ::GetFocus() == EditWnd(); }));
    changeHint("Other");
    EXPECT_EQ(WindowTextOf(EditWnd()), "");
    m_pCombo->SetFocused(FALSE);
    ASSERT_TRUE(WaitFor([&] { return ::GetFocus() != EditWnd(); }));
    EXPECT_EQ(WindowTextOf(EditWnd()), "Other");

    pAction->SetEnabled(FALSE);
    m_pCombo->OnActionChanged(CXTPControlAction::xtpActionEnabled);
    EXPECT_FALSE(::IsWindowEnabled(EditWnd()));
    pAction->SetEnabled(TRUE);
    m_pCombo->OnActionChanged(CXTPControlAction::xtpActionEnabled);
    EXPECT_TRUE(::IsWindowEnabled(EditWnd()));

    pAction->SetVisible(FALSE);
    m_pCombo->OnActionChanged(CXTPControlAction::xtpActionVisible);
    EXPECT_FALSE(::IsWindowVisible(EditWnd()));
    pAction->SetVisible(TRUE);
    m_pCombo->OnActionChanged(CXTPControlAction::xtpActionVisible);
    EXPECT_TRUE(::IsWindowVisible(EditWnd()));

    m_pCombo->SetAction(nullptr);
    pAction->InternalRelease();
}

const UINT kFieldIcon = 35901;
const UINT kMissingIcon = 35902;
const COLORREF kFieldIconColor = RGB(20, 160, 60);

// The field window starts right of the icon (its width + 2); an id
// without a picture moves nothing.
TEST_F(ComboTest, EditIconMovesTheFieldWindow)
{
    AddSolidIcon(kFieldIcon, kFieldIconColor);
    struct Case
    {
        UINT nIconId;
        int nShift;
    };
    const Case cases[] = {{0, 0}, {kFieldIcon, 18}, {kMissingIcon, 0}, {kFieldIcon, 18}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nIconId);
        m_pCombo->SetEditIconId(static_cast<int>(c.nIconId));
        Layout();
        CRect rcWindow;
        ::GetWindowRect(EditWnd(), &rcWindow);
        ::MapWindowPoints(nullptr, m_bar.GetSafeHwnd(), reinterpret_cast<POINT*>(&rcWindow), 2);
        EXPECT_EQ(rcWindow.left, m_pCombo->GetRect().left + m_pCombo->GetLabelWidth() + 4 + c.nShift);
    }
}

// A field placed where a ribbon's glass caption is gets made opaque after
// painting; elsewhere, or on an ordinary bar, it is left as painted.
TEST_F(ComboTest, AFieldInTheRibbonsGlassCaptionIsMadeOpaque)
{
    CGlassCaptionBar glassBar(CRect(0, 0, 400, 22));  // its top 22 pixels
    ASSERT_TRUE(glassBar.CreateToolBar(WS_CHILD | WS_VISIBLE, m_pSite->Wnd()));
    CXTPControlComboBox* pGlassCombo =
        static_cast<CXTPControlComboBox*>(glassBar.GetControls()->Add(xtpControlComboBox, 602));
    pGlassCombo->SetDropDown(TRUE);
    struct Case
    {
        CXTPControlComboBox* pCombo;
        CRect rc;
        BOOL bOnGlass;
    };
    const Case cases[] = {
        {pGlassCombo, CRect(10, 0, 160, 22), TRUE},    // inside the caption
        {pGlassCombo, CRect(10, 30, 160, 52), FALSE},  // below it
        {pGlassCombo, CRect(10, 21, 160, 43), TRUE},   // one row inside
        {pGlassCombo, CRect(10, 22, 160, 44), FALSE},  // just below
        {m_pCombo, CRect(10, 0, 160, 22), FALSE},      // an ordinary bar
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rc.top);
        c.pCombo->SetRect(c.rc);
        ASSERT_NE(c.pCombo->GetEditCtrl()->GetSafeHwnd(), nullptr);
        EXPECT_EQ(c.pCombo->GetEditCtrl()->m_bOnGlass, c.bOnGlass);
    }
    glassBar.DestroyWindow();
}

// The icon is drawn at the left of the field, vertically centred; the
// disabled picture while the control is disabled.
TEST(ComboDrawTextTest, EditIconAtTheLeftOfTheField)
{
    AddSolidIcon(kFieldIcon, kFieldIconColor);
    CWindowBar bar(xtpBarTypeNormal, xtpBarTop, 120, 30);
    CXTPControlComboBox* pCombo = static_cast<CXTPControlComboBox*>(bar.GetControls()->Add(xtpControlComboBox, 1));
    pCombo->SetEditIconId(static_cast<int>(kFieldIcon));
    const COLORREF clrPaper = RGB(1, 2, 3);
    CDibSurface surface(60, 24, clrPaper);
    pCombo->DrawEditText(surface.DC(), CRect(2, 0, 58, 24));
    // The icon spans 2..17 across and 4..19 down; its border is masked.
    EXPECT_EQ(ColorText(surface.Pixel(9, 12)), ColorText(kFieldIconColor));
    EXPECT_EQ(ColorText(surface.Pixel(2, 12)), ColorText(clrPaper));
    EXPECT_EQ(ColorText(surface.Pixel(9, 2)), ColorText(clrPaper));
    pCombo->SetEnabled(FALSE);
    CDibSurface disabled(60, 24, clrPaper);
    pCombo->DrawEditText(disabled.DC(), CRect(2, 0, 58, 24));
    EXPECT_NE(ColorText(disabled.Pixel(9, 12)), ColorText(kFieldIconColor));
    EXPECT_NE(ColorText(disabled.Pixel(9, 12)), ColorText(clrPaper));
    bar.GetControls()->RemoveAll();
}

// The drop-down: the list opened through its popup bar by real clicks.
class ComboDropDownTest : public ComboTest
{
protected:
    void SetUp() override
    {
        ComboTest::SetUp();
        m_nLock = GetMouseTracker()->m_nLock;
    }
    void TearDown() override
    {
        m_bar.SetPopuped(-1);
        if (m_pCombo && m_pCombo->IsFocused())
            m_pCombo->SetFocused(FALSE);
        m_bar.SetTrackingMode(FALSE);
        EXPECT_EQ(GetMouseTracker()->m_nLock, m_nLock);
    }
    HWND ListWnd(CXTPControlComboBox* pCombo) const { return pCombo->GetList()->GetSafeHwnd(); }
    void Click(CPoint ptScreen)
    {
        SendHostMouse(MOUSEEVENTF_MOVE, ptScreen);
        SendHostMouse(MOUSEEVENTF_LEFTDOWN);
        SendHostMouse(MOUSEEVENTF_LEFTUP);
    }
    // A click on the drop-down button of the combo.
    void ClickButton(CXTPControlComboBox* pCombo)
    {
        const CRect rc = pCombo->GetRect();
        Click(Screen(CPoint(rc.right - 4, rc.CenterPoint().y)));
    }
    void Open(CXTPControlComboBox* pCombo)
    {
        // The site active first: a later activation change would close the
        // list as the application's deactivation does.
        ::SetForegroundWindow(m_pSite->m_hWnd);
        ASSERT_TRUE(WaitFor([&] { return ::GetActiveWindow() == m_pSite->m_hWnd; }));
        Pump();
        ClickButton(pCombo);
        ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(ListWnd(pCombo)) != FALSE; }));
        Pump();
    }
    CPoint ItemCentre(CXTPControlComboBox* pCombo, int nItem)
    {
        RECT rc = {};
        ::SendMessageA(ListWnd(pCombo), LB_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&rc));
        CPoint pt = CRect(rc).CenterPoint();
        ::ClientToScreen(ListWnd(pCombo), &pt);
        return pt;
    }
    // A key as the thread's keyboard hook offers it to the tracking bars.
    void Key(UINT nChar, BOOL bAlt = FALSE)
    {
        BYTE state[256] = {};
        ::GetKeyboardState(state);
        const BYTE saved = state[VK_MENU];
        state[VK_MENU] = bAlt ? 0x80 : 0;
        ::SetKeyboardState(state);
        GetKeyboardHook()->ProcessKeyboardSinks(WM_KEYDOWN, nChar, 1);
        state[VK_MENU] = saved;
        ::SetKeyboardState(state);
    }
    std::vector<UINT> DropDownCodes() const
    {
        std::vector<UINT> codes;
        for (UINT nCode : m_pSite->Codes())
            if (nCode == XTP_CBN_SELCHANGE || (nCode >= XTP_CBN_DROPDOWN && nCode <= XTP_CBN_SELENDCANCEL) ||
                nCode == WM_COMMAND)
                codes.push_back(nCode);
        return codes;
    }
    int m_nLock = 0;
};

// Opened by its button and closed by a click elsewhere, for a field and a
// list-only combo: 7, then 8 and 10; nothing confirmed, no command.
TEST_F(ComboDropDownTest, OpenedAndClosedWithoutChoosing)
{
    for (CXTPControlComboBox* pCombo : {m_pCombo, m_pList})
        for (const char* lpsz : {"one", "two", "three"})
            pCombo->AddString(lpsz);
    Layout();
    for (CXTPControlComboBox* pCombo : {m_pCombo, m_pList})
    {
        SCOPED_TRACE(pCombo->GetDropDown() ? "field" : "list only");
        m_pSite->m_records.clear();
        pCombo->SetCurSel(1);
        Open(pCombo);
        EXPECT_TRUE(pCombo->GetPopupOpen());
        EXPECT_EQ(GetMouseTracker()->m_nLock, m_nLock + 1 + (pCombo->IsFocused() ? 1 : 0));
        if (pCombo->GetDropDown())
        {
            EXPECT_EQ(::GetFocus(), EditWnd());
        }
        Click(CPoint(kHostOrigin.x + 500, kHostOrigin.y + 140));
        ASSERT_TRUE(WaitFor([&] { return !::IsWindowVisible(ListWnd(pCombo)); }));
        Pump();
        EXPECT_FALSE(pCombo->GetPopupOpen());
        std::vector<UINT> codes = DropDownCodes();
        codes.erase(std::remove(codes.begin(), codes.end(), static_cast<UINT>(XTP_CBN_SELCHANGE)), codes.end());
        ASSERT_EQ(codes.size(), 3u);
        EXPECT_EQ(codes[0], static_cast<UINT>(XTP_CBN_DROPDOWN));
        EXPECT_EQ(std::count(codes.begin(), codes.end(), static_cast<UINT>(XTP_CBN_CLOSEUP)), 1);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), static_cast<UINT>(XTP_CBN_SELENDCANCEL)), 1);
        EXPECT_EQ(pCombo->GetCurSel(), 1);
        EXPECT_EQ(pCombo->GetList()->GetSafeHwnd() != nullptr, true);  // hidden, not destroyed
        if (pCombo->IsFocused())
            pCombo->SetFocused(FALSE);
    }
}

// A click on an item: 1, 9, then one command; the field shows the item.
TEST_F(ComboDropDownTest, ItemClickedChoosesAndExecutesOnce)
{
    for (CXTPControlComboBox* pCombo : {m_pCombo, m_pList})
        for (const char* lpsz : {"one", "two", "three"})
            pCombo->AddString(lpsz);
    Layout();
    for (CXTPControlComboBox* pCombo : {m_pCombo, m_pList})
    {
        SCOPED_TRACE(pCombo->GetDropDown() ? "field" : "list only");
        Open(pCombo);
        m_pSite->m_records.clear();
        Click(ItemCentre(pCombo, 2));
        ASSERT_TRUE(WaitFor([&] { return m_pSite->Count(WM_COMMAND) > 0; }));
        Pump();
        EXPECT_FALSE(::IsWindowVisible(ListWnd(pCombo)));
        EXPECT_FALSE(pCombo->GetPopupOpen());
        EXPECT_EQ(pCombo->GetCurSel(), 2);
        EXPECT_EQ(pCombo->GetText(), "three");
        if (pCombo->GetDropDown())
        {
            EXPECT_EQ(WindowTextOf(EditWnd()), "three");
        }
        const std::vector<UINT> codes = DropDownCodes();
        const std::vector<UINT> chosen = {XTP_CBN_SELCHANGE, XTP_CBN_SELENDOK};
        ASSERT_GE(codes.size(), 2u);
        EXPECT_EQ(std::vector<UINT>(codes.begin(), codes.begin() + 2), chosen);
        EXPECT_EQ(m_pSite->Count(WM_COMMAND), 1);
        EXPECT_EQ(m_pSite->Count(XTP_CBN_SELENDCANCEL), 0);
        EXPECT_EQ(m_pSite->Count(XTP_CBN_CLOSEUP), 1);
        if (pCombo->IsFocused())
            pCombo->SetFocused(FALSE);
    }
}

// The list is as many items high as it holds (at most the drop-down count,
// at least one) plus 4, as wide as the combo, below it.
TEST_F(ComboDropDownTest, ListHeightAndPlacement)
{
    struct Case
    {
        int nItems;
        int nDropDownCount;
        int nRows;
    };
    const Case cases[] = {{3, 12, 3}, {0, 12, 1}, {20, 12, 12}, {20, 5, 5}};
    Layout();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nItems);
        m_pList->ResetContent();
        for (int i = 0; i < c.nItems; i++)
            m_pList->AddString(("item " + std::to_string(i)).c_str());
        m_pList->SetDropDownItemCount(c.nDropDownCount);
        Open(m_pList);
        const int nItemHeight = static_cast<int>(::SendMessageA(ListWnd(m_pList), LB_GETITEMHEIGHT, 0, 0));
        ASSERT_GT(nItemHeight, 0);
        CRect rcWindow;
        ::GetWindowRect(ListWnd(m_pList), &rcWindow);
        EXPECT_EQ(rcWindow.Height(), nItemHeight * c.nRows + 4);
        EXPECT_EQ(rcWindow.Width(), m_pList->GetWidth());
        const CRect rc = m_pList->GetRect();
        EXPECT_EQ(rcWindow.TopLeft(), Screen(CPoint(rc.left, rc.bottom)));
        ClickButton(m_pList);
        ASSERT_TRUE(WaitFor([&] { return !::IsWindowVisible(ListWnd(m_pList)); }));
        Pump();
    }
}

// In a focused field Alt+Down and F4 open the list and close it again;
// Up and Down move the open list's selection into the field; Enter
// confirms it and executes the control once.
TEST_F(ComboDropDownTest, KeysOpenCloseMoveAndChoose)
{
    for (const char* lpsz : {"one", "two", "three"})
        m_pCombo->AddString(lpsz);
    Layout();
    m_pCombo->SetCurSel(0);
    m_pCombo->SetFocused(TRUE);
    ASSERT_TRUE(WaitFor([&] { return ::GetFocus() == EditWnd(); }));
    Pump();
    struct Toggle
    {
        UINT nChar;
        BOOL bAlt;
    };
    for (const Toggle& t : {Toggle{VK_DOWN, TRUE}, Toggle{VK_F4, FALSE}, Toggle{VK_UP, TRUE}})
    {
        SCOPED_TRACE(t.nChar);
        m_pSite->m_records.clear();
        Key(t.nChar, t.bAlt);
        EXPECT_TRUE(m_pCombo->GetPopupOpen());
        EXPECT_TRUE(::IsWindowVisible(ListWnd(m_pCombo)));
        EXPECT_TRUE(m_pCombo->IsFocused());
        Key(t.nChar, t.bAlt);
        EXPECT_FALSE(m_pCombo->GetPopupOpen());
        EXPECT_FALSE(::IsWindowVisible(ListWnd(m_pCombo)));
        EXPECT_TRUE(m_pCombo->IsFocused());
        const std::vector<UINT> expected = {XTP_CBN_DROPDOWN, XTP_CBN_SELENDCANCEL, XTP_CBN_CLOSEUP};
        EXPECT_EQ(DropDownCodes(), expected);
        EXPECT_EQ(m_pCombo->GetCurSel(), 0);
    }
    Key(VK_F4);
    ASSERT_TRUE(m_pCombo->GetPopupOpen());
    m_pSite->m_records.clear();
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(m_pCombo->GetCurSel(), 2);
    EXPECT_EQ(WindowTextOf(EditWnd()), "three");
    EXPECT_TRUE(m_pCombo->GetPopupOpen());
    Key(VK_RETURN);
    Pump();
    EXPECT_FALSE(m_pCombo->GetPopupOpen());
    const std::vector<UINT> expected = {XTP_CBN_SELCHANGE, XTP_CBN_SELCHANGE, XTP_CBN_SELENDOK, XTP_CBN_CLOSEUP,
                                        WM_COMMAND};
    EXPECT_EQ(DropDownCodes(), expected);
}

// A list-only combo focused from the keyboard: the bar hands its keys to
// the combo, Down moves the selection without opening the list, Enter
// confirms it (9) and executes once.
TEST_F(ComboDropDownTest, BarPassesKeysToAFocusedListOnlyCombo)
{
    for (const char* lpsz : {"one", "two", "three"})
        m_pList->AddString(lpsz);
    Layout();
    m_pList->SetCurSel(0);
    m_pList->OnClick(TRUE);
    ASSERT_TRUE(m_pList->IsFocused());
    m_pSite->m_records.clear();
    Key(VK_DOWN);
    EXPECT_EQ(m_pList->GetCurSel(), 1);
    EXPECT_FALSE(m_pList->GetPopupOpen());
    Key(VK_RETURN);
    Pump();
    const std::vector<UINT> expected = {XTP_CBN_SELCHANGE, XTP_CBN_SELENDOK, WM_COMMAND};
    EXPECT_EQ(DropDownCodes(), expected);
    EXPECT_EQ(m_pList->GetText(), "two");
}

// The open list of the field combo, with its frame, as a picture.
TEST_F(ComboDropDownTest, OpenListPicture)
{
    for (const char* lpsz : {"apex", "apple", "pear"})
        m_pCombo->AddString(lpsz);
    Layout();
    m_pCombo->SetCurSel(1);
    Open(m_pCombo);
    ::RedrawWindow(ListWnd(m_pCombo), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    Pump();
    EXPECT_TRUE(WriteWindowPng(ListWnd(m_pCombo), "combo-open-list.png"));
    CRect rcWindow;
    ::GetWindowRect(ListWnd(m_pCombo), &rcWindow);
    HDC hDC = ::GetWindowDC(ListWnd(m_pCombo));
    EXPECT_EQ(::GetPixel(hDC, 0, rcWindow.Height() / 2), m_pCombo->GetPaintManager()->GetColor(43));
    EXPECT_EQ(::GetPixel(hDC, 1, rcWindow.Height() / 2), m_pCombo->GetPaintManager()->GetColor(COLOR_WINDOW));
    ::ReleaseDC(ListWnd(m_pCombo), hDC);
}

int g_nFakeSuggestClicks = 0;

LRESULT CALLBACK FakeSuggestProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONUP)
        g_nFakeSuggestClicks++;
    if (message == WM_MOUSEACTIVATE)
        return MA_NOACTIVATE;
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// A shell suggestion window shown while the list is open closes the list;
// a click in it keeps the field focused and its bar tracking. Without the
// shell library the field has no auto-completer.
TEST_F(ComboDropDownTest, ShellSuggestionsCloseTheListAndKeepTheMenus)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FakeSuggestProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "Auto-Suggest Dropdown";
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    ::RegisterClassA(&wc);
    for (const char* lpsz : {"one", "two"})
        m_pCombo->AddString(lpsz);
    Layout();

    CXTPShellAutoComplete::SetLibrarySeam("no-such-shell-library.dll");
    m_pCombo->SetShellAutoComplete(1);
    EXPECT_EQ(m_pCombo->GetAutoCompleteHelper(), nullptr);
    CXTPShellAutoComplete::SetLibrarySeam(nullptr);
    m_pCombo->SetShellAutoComplete(1);
    ASSERT_NE(m_pCombo->GetAutoCompleteHelper(), nullptr);

    m_pCombo->SetFocused(TRUE);
    ASSERT_TRUE(WaitFor([&] { return ::GetFocus() == EditWnd(); }));
    Pump();
    EXPECT_TRUE(m_pCombo->GetAutoCompleteHelper()->IsInstalled());
    Key(VK_F4);
    ASSERT_TRUE(m_pCombo->GetPopupOpen());
    const HWND hWndFake = ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "Auto-Suggest Dropdown", "",
                                            WS_POPUP, kHostOrigin.x + 350, kHostOrigin.y + 60, 120, 60, m_pSite->m_hWnd,
                                            nullptr, wc.hInstance, nullptr);
    ASSERT_NE(hWndFake, nullptr);
    ::SetWindowPos(hWndFake, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    EXPECT_EQ(m_pCombo->GetAutoCompleteHelper()->GetDropdown(), hWndFake);
    ASSERT_TRUE(WaitFor([&] { return !m_pCombo->GetPopupOpen(); }));
    EXPECT_FALSE(::IsWindowVisible(ListWnd(m_pCombo)));
    g_nFakeSuggestClicks = 0;
    Click(CPoint(kHostOrigin.x + 400, kHostOrigin.y + 90));
    ASSERT_TRUE(WaitFor([&] { return g_nFakeSuggestClicks > 0; }));
    Pump();
    EXPECT_TRUE(m_pCombo->IsFocused());
    EXPECT_TRUE(m_bar.IsTrackingMode());
    ::ShowWindow(hWndFake, SW_HIDE);
    EXPECT_EQ(m_pCombo->GetAutoCompleteHelper()->GetDropdown(), nullptr);
    ::DestroyWindow(hWndFake);
    m_pCombo->SetFocused(FALSE);
    ASSERT_TRUE(WaitFor([&] { return ::GetFocus() != EditWnd(); }));
    EXPECT_FALSE(m_pCombo->GetAutoCompleteHelper()->IsInstalled());
}

// A combo removed while its list is open: the list stops tracking and is
// hidden, the tracker's lock and the focus count come back.
TEST_F(ComboDropDownTest, RemovedWhileOpenEndsTheList)
{
    for (CXTPControlComboBox* pCombo : {m_pCombo, m_pList})
        pCombo->AddString("one");
    Layout();
    for (CXTPControlComboBox* pCombo : {m_pCombo, m_pList})
    {
        SCOPED_TRACE(pCombo->GetDropDown() ? "field" : "list only");
        Open(pCombo);
        CXTPControlComboBoxList* pList = pCombo->GetList();
        pList->InternalAddRef();
        m_bar.GetControls()->Remove(pCombo);
        EXPECT_FALSE(pList->IsTrackingMode());
        EXPECT_FALSE(::IsWindowVisible(pList->GetSafeHwnd()));
        pList->InternalRelease();
        EXPECT_EQ(GetMouseTracker()->m_nLock, m_nLock);
        EXPECT_EQ(XTPFocusedControlCount(), 0);
    }
    m_pCombo = m_pList = nullptr;
}

// Esc in the field with the list open closes it and brings back the text
// and the selection the field had when it got the focus.
TEST_F(ComboDropDownTest, EscapeWithTheListOpenClosesAndRestores)
{
    for (const char* lpsz : {"one", "two", "three"})
        m_pCombo->AddString(lpsz);
    Layout();
    m_pCombo->SetCurSel(0);
    m_pCombo->SetFocused(TRUE);
    ASSERT_TRUE(WaitFor([&] { return ::GetFocus() == EditWnd(); }));
    Key(VK_F4);
    Key(VK_DOWN);
    EXPECT_EQ(WindowTextOf(EditWnd()), "two");
    Key(VK_ESCAPE);
    EXPECT_FALSE(m_pCombo->GetPopupOpen());
    EXPECT_FALSE(::IsWindowVisible(ListWnd(m_pCombo)));
    EXPECT_FALSE(m_pCombo->IsFocused());
    EXPECT_EQ(m_pCombo->GetCurSel(), 0);
    EXPECT_EQ(WindowTextOf(EditWnd()), "one");
    EXPECT_EQ(m_pSite->Count(XTP_CBN_SELENDCANCEL), 1);
}

// A combo whose drop-down is a gallery: the gallery's items answer the
// combo's list requests and its hot item is the combo's selection.
class ComboGalleryDropDownTest : public ComboDropDownTest
{
protected:
    void SetUp() override
    {
        ComboDropDownTest::SetUp();
        m_pItems = new CXTPControlGalleryItems;
        m_pItems->SetItemSize(CSize(60, 20));
        for (const char* lpsz : {"apex", "apple", "banana", "cherry"})
            m_pItems->AddItem(0, lpsz);
        m_pDropDown = new CXTPControlComboBoxGalleryPopupBar;
        m_pGallery = static_cast<CXTPControlGallery*>(m_pDropDown->GetControls()->Add(xtpControlGallery, 650));
        ASSERT_NE(m_pGallery, nullptr);
        m_pGallery->SetWidth(160);  // two items a row beside the scroll bar
        m_pGallery->SetHeight(50);
        m_pGallery->SetItems(m_pItems);
        m_pCombo->SetCommandBar(m_pDropDown);
        m_pDropDown->InternalRelease();
        m_pSite->m_records.clear();
    }
    void TearDown() override
    {
        ComboDropDownTest::TearDown();
        m_pItems->InternalRelease();
    }
    HWND DropDownWnd() const { return m_pDropDown->GetSafeHwnd(); }
    void OpenGallery()
    {
        ::SetForegroundWindow(m_pSite->m_hWnd);
        ASSERT_TRUE(WaitFor([&] { return ::GetActiveWindow() == m_pSite->m_hWnd; }));
        Pump();
        ClickButton(m_pCombo);
        ASSERT_TRUE(WaitFor([&] { return DropDownWnd() && ::IsWindowVisible(DropDownWnd()); }));
        Pump();
    }
    CPoint ItemOnScreen(int nItem) const
    {
        CPoint pt = m_pGallery->GetItemRect(nItem).CenterPoint();
        ::ClientToScreen(DropDownWnd(), &pt);
        return pt;
    }
    CXTPControlGalleryItems* m_pItems = nullptr;
    CXTPControlComboBoxGalleryPopupBar* m_pDropDown = nullptr;
    CXTPControlGallery* m_pGallery = nullptr;
};

// The list requests through the gallery's items: prefix and exact
// searches start after the start item and wrap; texts of absent items are
// empty; the selection is the hot item.
TEST_F(ComboGalleryDropDownTest, ListRequestsAnsweredByTheGallery)
{
    EXPECT_EQ(m_pCombo->GetDropDownBar(), m_pDropDown);
    // A saved layout names the drop-down's class: it is creatable by name.
    CRuntimeClass* pClass = CRuntimeClass::FromName("CXTPControlComboBoxGalleryPopupBar");
    ASSERT_NE(pClass, nullptr);
    EXPECT_TRUE(pClass->IsDerivedFrom(RUNTIME_CLASS(CXTPControlComboBoxPopupBar)));
    struct Find
    {
        int nStart;
        const char* lpszText;
        BOOL bExact;
        int nFound;
    };
    const Find finds[] = {{0, "ap", FALSE, 1},  {1, "ap", FALSE, 0}, {0, "APEX", TRUE, 0},
                          {0, "ap", TRUE, -1},  {0, "zz", FALSE, -1}, {-1, "b", FALSE, 2}};
    for (const Find& f : finds)
    {
        SCOPED_TRACE(f.lpszText);
        EXPECT_EQ(f.bExact ? m_pDropDown->FindStringExact(f.nStart, f.lpszText)
                           : m_pDropDown->FindString(f.nStart, f.lpszText),
                  f.nFound);
    }
    CString strText;
    m_pDropDown->GetText(2, strText);
    EXPECT_EQ(strText, "banana");
    m_pDropDown->GetText(9, strText);
    EXPECT_EQ(strText, "");
    EXPECT_EQ(m_pDropDown->SetTopIndex(9), -1);
    m_pCombo->SetCurSel(3);
    EXPECT_EQ(m_pGallery->GetHotItem(), 3);
    EXPECT_EQ(m_pCombo->GetText(), "cherry");
}

// Opened by its button: the gallery is selected, the field's text makes
// its item hot, 7 is sent. An item clicked: the field takes it (1), the
// combo confirms (9) and executes once, the drop-down closes (8); the
// gallery's own command is not sent.
TEST_F(ComboGalleryDropDownTest, ItemClickedChoosesAndExecutesTheCombo)
{
    Layout();
    m_pCombo->SetEditText("banana");
    OpenGallery();
    EXPECT_TRUE(m_pCombo->GetPopupOpen());
    EXPECT_EQ(m_pDropDown->GetSelectedIndex(), m_pGallery->GetIndex());
    EXPECT_EQ(m_pCombo->GetCurSel(), 2);
    ASSERT_FALSE(DropDownCodes().empty());
    EXPECT_EQ(DropDownCodes().front(), static_cast<UINT>(XTP_CBN_DROPDOWN));
    m_pSite->m_records.clear();
    m_pSite->m_commands.clear();

    SendHostMouse(MOUSEEVENTF_MOVE, ItemOnScreen(3));
    ASSERT_TRUE(WaitFor([&] { return m_pGallery->GetHotItem() == 3; }));
    SendHostMouse(MOUSEEVENTF_LEFTDOWN);
    SendHostMouse(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(WaitFor([&] { return !m_pCombo->GetPopupOpen(); }));
    Pump();
    const std::vector<UINT> expected = {XTP_CBN_SELCHANGE, XTP_CBN_SELENDOK, XTP_CBN_CLOSEUP, WM_COMMAND};
    EXPECT_EQ(DropDownCodes(), expected);
    const std::vector<UINT> commands = {600};
    EXPECT_EQ(m_pSite->m_commands, commands);
    EXPECT_EQ(WindowTextOf(EditWnd()), "cherry");
}

// Keys in a focused field with the gallery open: Right moves the hot item
// and the field follows; Enter confirms and executes the combo.
TEST_F(ComboGalleryDropDownTest, KeysMoveTheHotItemAndEnterExecutes)
{
    Layout();
    m_pCombo->SetEditText("apex");
    m_pCombo->SetFocused(TRUE);
    ASSERT_TRUE(WaitFor([&] { return ::GetFocus() == EditWnd(); }));
    ::SetForegroundWindow(m_pSite->m_hWnd);
    ASSERT_TRUE(WaitFor([&] { return ::GetActiveWindow() == m_pSite->m_hWnd; }));
    Pump();
    Key(VK_F4);
    ASSERT_TRUE(m_pCombo->GetPopupOpen());
    EXPECT_EQ(m_pCombo->GetCurSel(), 0);
    m_pSite->m_records.clear();
    Key(VK_RIGHT);
    EXPECT_EQ(m_pGallery->GetHotItem(), 1);
    EXPECT_EQ(WindowTextOf(EditWnd()), "apple");
    Key(VK_RETURN);
    Pump();
    EXPECT_FALSE(m_pCombo->GetPopupOpen());
    const std::vector<UINT> expected = {XTP_CBN_SELCHANGE, XTP_CBN_SELENDOK, XTP_CBN_CLOSEUP, WM_COMMAND};
    EXPECT_EQ(DropDownCodes(), expected);
    const std::vector<UINT> commands = {600};
    EXPECT_EQ(m_pSite->m_commands, commands);
}

// The open gallery drop-down, as a picture to look at: the hot item is
// the combo's current one.
TEST_F(ComboGalleryDropDownTest, OpenGalleryPicture)
{
    Layout();
    m_pCombo->SetEditText("apple");
    OpenGallery();
    ::RedrawWindow(DropDownWnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    Pump();
    EXPECT_EQ(m_pGallery->GetHotItem(), 1);
    EXPECT_TRUE(WriteWindowPng(DropDownWnd(), "combo-gallery-dropdown.png"));
}

// A list-only combo draws its text: highlighted while focused.
TEST(ComboDrawTextTest, ListOnlyFieldText)
{
    CWindowBar bar(xtpBarTypeNormal, xtpBarTop, 120, 30);
    CXTPControlComboBox* pCombo = static_cast<CXTPControlComboBox*>(bar.GetControls()->Add(xtpControlComboBox, 1));
    pCombo->AddString("Wide");
    pCombo->SetCurSel(0);
    CXTPPaintManager* pPaintManager = pCombo->GetPaintManager();
    CDibSurface surface(60, 20, RGB(1, 2, 3));
    pCombo->DrawEditText(surface.DC(), CRect(2, 0, 58, 20));
    EXPECT_EQ(ColorText(surface.Pixel(20, 1)), ColorText(RGB(1, 2, 3)));
    pCombo->SetFocused(TRUE);
    pCombo->DrawEditText(surface.DC(), CRect(2, 0, 58, 20));
    EXPECT_EQ(ColorText(surface.Pixel(1, 1)), ColorText(pPaintManager->GetColor(COLOR_HIGHLIGHT)));
    EXPECT_EQ(ColorText(surface.Pixel(56, 18)), ColorText(pPaintManager->GetColor(COLOR_HIGHLIGHT)));
    pCombo->SetFocused(FALSE);
    bar.GetControls()->RemoveAll();
}

}  // namespace

namespace
{

TEST(ComboPersistenceTest, KeysRoundTripAndCopiesKeepTheirOwnList)
{
    CXTPControlComboBox* pSource = new CXTPControlComboBox;
    pSource->SetDropDown(FALSE);
    pSource->SetWidth(140);
    pSource->SetComboStyle(1);
    pSource->SetEditHint("Font");
    pSource->SetAutoComplete(TRUE);
    pSource->SetEditIconId(7);
    pSource->SetDropDownItemCount(5);
    pSource->SetEditStyle(ES_UPPERCASE);
    pSource->SetShellAutoComplete(0x10);  // kept; applied once a field window exists
    pSource->AddString("Tahoma");
    const Bytes stored = StoreBytes([&](CArchive& ar) {
        CXTPPropExchangeArchive px(ar);
        pSource->DoPropExchange(&px);
    });
    CXTPControlComboBox* pLoaded = new CXTPControlComboBox;
    pLoaded->SetDropDown(TRUE);
    ASSERT_EQ(LoadBytes(stored,
                        [&](CArchive& ar) {
                            CXTPPropExchangeArchive px(ar);
                            pLoaded->DoPropExchange(&px);
                        }),
              CArchiveException::none);
    EXPECT_FALSE(pLoaded->GetDropDown());
    EXPECT_EQ(pLoaded->GetWidth(), 140);
    EXPECT_EQ(pLoaded->GetComboStyle(), 1);
    EXPECT_EQ(pLoaded->GetEditHint(), "Font");
    EXPECT_TRUE(pLoaded->GetAutoComplete());
    EXPECT_EQ(pLoaded->GetEditIconId(), 7);
    EXPECT_EQ(pLoaded->GetDropDownItemCount(), 5);
    EXPECT_EQ(pLoaded->GetEditStyle(), static_cast<DWORD>(ES_UPPERCASE));
    EXPECT_EQ(pLoaded->GetShellAutoComplete(), 0x10u);

    CXTPControl* pClone = pSource->Clone();
    CXTPControlComboBox* pComboClone = dynamic_cast<CXTPControlComboBox*>(pClone);
    ASSERT_NE(pComboClone, nullptr);
    EXPECT_NE(pComboClone->GetList(), pSource->GetList());
    EXPECT_EQ(pComboClone->GetCommandBar(), pComboClone->GetList());
    EXPECT_EQ(pComboClone->GetCount(), 1);
    EXPECT_EQ(pComboClone->GetEditHint(), "Font");
    pClone->InternalRelease();
    pLoaded->InternalRelease();
    pSource->InternalRelease();
}

}  // namespace

namespace
{

TEST(ComboListPersistenceTest, ItemsRoundTripAndCopy)
{
    CXTPControlComboBoxList* pSource = new CXTPControlComboBoxList;
    for (const char* lpsz : {"alpha", "beta", "gamma"})
        pSource->AddString(lpsz);
    const Bytes stored = StoreBytes([&](CArchive& ar) {
        CXTPPropExchangeArchive px(ar);
        pSource->DoPropExchange(&px);
    });
    CXTPControlComboBoxList* pLoaded = new CXTPControlComboBoxList;
    pLoaded->AddString("old");
    ASSERT_EQ(LoadBytes(stored,
                        [&](CArchive& ar) {
                            CXTPPropExchangeArchive px(ar);
                            pLoaded->DoPropExchange(&px);
                        }),
              CArchiveException::none);
    ASSERT_EQ(pLoaded->GetCount(), 3);
    CString strItem;
    pLoaded->GetText(2, strItem);
    EXPECT_EQ(strItem, "gamma");

    CXTPControlComboBoxList* pCopy = new CXTPControlComboBoxList;
    pCopy->Copy(pSource);
    ASSERT_EQ(pCopy->GetCount(), 3);
    pCopy->GetText(0, strItem);
    EXPECT_EQ(strItem, "alpha");
    for (CXTPControlComboBoxList* pList : {pSource, pLoaded, pCopy})
    {
        pList->DestroyWindow();
        pList->InternalRelease();
    }
}

}  // namespace

namespace
{

// A combo with a field on the frame's "Standard" toolbar, under the
// frame's command bars (menu bar, access keys, actions).
class ComboFrameTest : public CommandBarsFrameTest
{
protected:
    void SetUp() override
    {
        CommandBarsFrameTest::SetUp();
        m_pCombo = static_cast<CXTPControlComboBox*>(m_pToolBar->GetControls()->Add(xtpControlComboBox, 35700));
        ASSERT_NE(m_pCombo, nullptr);
        m_pCombo->SetDropDown(TRUE);
        m_pCombo->SetWidth(120);
        // The frame has no handler for the id: the idle update would disable it.
        m_pCombo->SetFlags(m_pCombo->GetFlags() | 0x08);
        Settle();
        ASSERT_NE(EditWnd(), nullptr);
        // The frame active first: its activation would take the focus back.
        ::SetForegroundWindow(*m_pFrame);
        ASSERT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == m_pFrame->GetSafeHwnd(); }));
        PumpUntilIdle();
        m_nLock = GetMouseTracker()->m_nLock;
    }
    void TearDown() override
    {
        if (m_pCombo->IsFocused())
            m_pCombo->SetFocused(FALSE);
        m_pBars->CloseAllPopups();
        EXPECT_EQ(GetMouseTracker()->m_nLock, m_nLock);
        EXPECT_EQ(XTPFocusedControlCount(), 0);
        CommandBarsFrameTest::TearDown();
    }
    HWND EditWnd() const { return m_pCombo->GetEditCtrl() ? m_pCombo->GetEditCtrl()->GetSafeHwnd() : nullptr; }
    void Focus()
    {
        m_pCombo->SetFocused(TRUE);
        ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == EditWnd(); }));
    }
    // A key as the thread's keyboard hook offers it, with Alt held.
    void AltKey(UINT nChar)
    {
        BYTE state[256] = {};
        ::GetKeyboardState(state);
        const BYTE saved = state[VK_MENU];
        state[VK_MENU] = 0x80;
        ::SetKeyboardState(state);
        GetKeyboardHook()->ProcessKeyboardSinks(WM_KEYDOWN, nChar, 0x20000001);
        state[VK_MENU] = saved;
        ::SetKeyboardState(state);
    }
    CXTPControl* MenuControl(LPCTSTR lpszCaption) const
    {
        for (int i = 0; i < m_pMenuBar->GetControlCount(); i++)
            if (m_pMenuBar->GetControl(i)->GetCaption() == lpszCaption)
                return m_pMenuBar->GetControl(i);
        return nullptr;
    }

    CXTPControlComboBox* m_pCombo = nullptr;
    int m_nLock = 0;
};

// Alt+Z in a focused field is an access key of the command bars: the
// toolbar's "&Zoom" button is selected and runs, the field gives its focus,
// lock and count back; Alt+Down still opens the combo's own list.
TEST_F(ComboFrameTest, AltLetterInAFocusedFieldIsAnAccessKey)
{
    CXTPControl* pZoom = m_pToolBar->GetControls()->Add(xtpControlButton, kNew);
    pZoom->SetCaption("&Zoom");
    pZoom->SetStyle(xtpButtonCaption);
    Settle();
    Focus();
    EXPECT_EQ(GetMouseTracker()->m_nLock, m_nLock + 1);
    AltKey('Z');
    PumpUntilIdle();
    EXPECT_EQ(m_pFrame->m_nNew, 1);
    EXPECT_FALSE(m_pCombo->IsFocused());
    EXPECT_EQ(GetMouseTracker()->m_nLock, m_nLock);
    EXPECT_EQ(XTPFocusedControlCount(), 0);
    m_pToolBar->SetTrackingMode(FALSE);

    m_pCombo->AddString("one");
    Focus();
    AltKey(VK_DOWN);
    EXPECT_TRUE(m_pCombo->GetPopupOpen());
    EXPECT_TRUE(m_pCombo->IsFocused());
    AltKey(VK_DOWN);
    EXPECT_FALSE(m_pCombo->GetPopupOpen());
    EXPECT_EQ(m_pFrame->m_nNew, 1);
}

// A combo named by an access key takes the focus; its list stays closed.
TEST_F(ComboFrameTest, AccessKeyOfTheComboFocusesItsField)
{
    m_pCombo->SetCaption("&Quick");
    m_pCombo->SetComboStyle(1);
    m_pCombo->AddString("one");
    Settle();
    ASSERT_TRUE(m_pBars->SetToolBarFocus(m_pToolBar));
    EXPECT_TRUE(m_pBars->ProcessAccessKey('Q'));
    EXPECT_TRUE(m_pCombo->IsFocused());
    EXPECT_FALSE(m_pCombo->GetPopupOpen());
    EXPECT_TRUE(PumpUntil([&] { return ::GetFocus() == EditWnd(); }));
    m_pCombo->SetFocused(FALSE);
    m_pToolBar->SetTrackingMode(FALSE);
}

// The field's mouse messages reach the bar's tooltips: the first one makes
// the tip window (gone before, by a style change). A message sent while some
// program holds a mouse button is ignored by the tooltips: sent again until
// taken.
TEST_F(ComboFrameTest, FieldMouseMessagesReachTheBarTooltips)
{
    m_pCombo->SetTooltip("Font name");
    CXTPToolTipController* pToolTips = m_pBars->GetToolTipContext();
    pToolTips->ModifyToolTipStyle(0, xtpToolTipNoShadow);
    ASSERT_EQ(pToolTips->GetToolTipWnd(), nullptr);
    EXPECT_TRUE(PumpUntil([&] {
        ::SendMessageA(EditWnd(), WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
        return pToolTips->GetToolTipWnd() != nullptr;
    }));
}

// A focused combo removed from its toolbar, or its toolbar hidden, gives
// the lock and the focused-control count back: the Alt key alone then gives
// the menu bar the keyboard (the menu bar wants the lock at 0).
TEST_F(ComboFrameTest, FocusedComboGoneLetsAltOpenTheMenuBar)
{
    for (int nCase = 0; nCase < 2; nCase++)
    {
        SCOPED_TRACE(nCase == 0 ? "removed" : "bar hidden");
        CXTPControlComboBox* pCombo =
            static_cast<CXTPControlComboBox*>(m_pToolBar->GetControls()->Add(xtpControlComboBox, 35701));
        pCombo->SetDropDown(TRUE);
        pCombo->SetFlags(pCombo->GetFlags() | 0x08);
        m_pToolBar->SetVisible(TRUE);
        Settle();
        pCombo->SetFocused(TRUE);
        ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == pCombo->GetEditCtrl()->GetSafeHwnd(); }));
        EXPECT_EQ(GetMouseTracker()->m_nLock, m_nLock + 1);
        EXPECT_EQ(XTPFocusedControlCount(), 1);
        if (nCase == 0)
            m_pToolBar->GetControls()->Remove(pCombo);
        else
            m_pToolBar->SetVisible(FALSE);
        Settle();
        // With the lock raised the frame's own menu loop would run.
        ASSERT_EQ(GetMouseTracker()->m_nLock, m_nLock);
        ASSERT_LE(m_nLock, 0);
        EXPECT_EQ(XTPFocusedControlCount(), 0);
        ::SendMessageA(*m_pFrame, WM_SYSCOMMAND, SC_KEYMENU, 0);
        EXPECT_TRUE(m_pMenuBar->IsTrackingMode());
        m_pMenuBar->SetTrackingMode(FALSE);
        m_pToolBar->SetTrackingMode(FALSE);
        if (nCase == 1)
            m_pToolBar->GetControls()->Remove(pCombo);
    }
    m_pToolBar->SetVisible(TRUE);
}

// A right click in the field shows Cut, Copy and Paste (with the edit
// commands' strings present), Cut and Copy enabled by the selection (the
// focus's pending select-all is done first); the lock is lowered while the
// menu runs. Closing it runs no command.
TEST_F(ComboFrameTest, FieldMenuStatesFollowTheSelection)
{
    CEditStringsModule strings;
    ASSERT_TRUE(strings.IsLoaded());
    struct Case
    {
        BOOL bCaretOnly;  // the select-all done, then a caret without selection
        BOOL bCutCopy;
    };
    for (const Case& c : {Case{FALSE, TRUE}, Case{TRUE, FALSE}})
    {
        SCOPED_TRACE(c.bCaretOnly);
        m_pCombo->SetEditText("apple");
        // Focused without dispatching: the select-all stays queued.
        m_pCombo->SetFocused(TRUE);
        ASSERT_EQ(::GetFocus(), EditWnd());
        if (c.bCaretOnly)
        {
            PumpUntilIdle();
            ::SendMessageA(EditWnd(), EM_SETSEL, 2, 2);
        }
        std::vector<UINT> ids;
        std::vector<BOOL> enabled;
        int nLockInMenu = 0;
        CLoopAction action;
        action.Post([&] {
            CXTPPopupBar* pPopup = NewestTrackedPopup();
            if (!pPopup)
                return;
            for (int i = 0; i < pPopup->GetControlCount(); i++)
            {
                ids.push_back(static_cast<UINT>(pPopup->GetControl(i)->GetID()));
                enabled.push_back(pPopup->GetControl(i)->GetEnabled());
            }
            nLockInMenu = GetMouseTracker()->m_nLock;
            pPopup->EndTracking();
        });
        ::SendMessageA(EditWnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(4, 4));
        EXPECT_TRUE(action.HasRun());
        const std::vector<UINT> expectedIds = {57635, 57634, 57637};
        EXPECT_EQ(ids, expectedIds);
        ASSERT_EQ(enabled.size(), 3u);
        EXPECT_EQ(enabled[0], c.bCutCopy);
        EXPECT_EQ(enabled[1], c.bCutCopy);
        EXPECT_EQ(nLockInMenu, m_nLock);  // the focus's +1 lowered for the menu
        EXPECT_EQ(GetMouseTracker()->m_nLock, m_nLock + 1);
        EXPECT_TRUE(m_pCombo->IsFocused());
        EXPECT_EQ(WindowTextOf(EditWnd()), "apple");
        m_pCombo->SetFocused(FALSE);
        PumpUntilIdle();
    }
}

// Without the edit commands' strings the field keeps the window's own menu.
TEST_F(ComboFrameTest, NoStringsNoToolkitMenu)
{
    Focus();
    EXPECT_FALSE(m_pCombo->GetEditCtrl()->ShowContextMenu(m_pCombo, CPoint(100, 100)));
    EXPECT_EQ(NewestTrackedPopup(), nullptr);
}

}  // namespace
