#include "CXTPControlComboBox.h"

#include "CArchive.h"
#include "CXTPControlEdit.h"
#include "CXTPPropExchangeArchive.h"
#include "FrameworkTestHelpers.h"
#include "CXTPControls.h"
#include "CXTPMouseTracker.h"
#include "CXTPPaintManager.h"
#include "HostedControlsTestHelpers.h"
#include "ThemeTestHelpers.h"

#include <gtest/gtest.h>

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

// The prefix search starts at the second item and wraps, so "ap" finds
// "apple" before "apex".
TEST_F(ComboTest, AutoCompleteFillsTheFoundItemAndBackspaceDoesNotCompleteAgain)
{
    m_pCombo->AddString("apex");
    m_pCombo->AddString("apple");
    m_pCombo->SetAutoComplete(TRUE);
    Layout();
    m_pCombo->SetFocused(TRUE);
    ASSERT_TRUE(WaitFor([&] { return ::GetFocus() == EditWnd(); }));
    Pump();
    Type('a');
    Type('p');
    EXPECT_EQ(WindowTextOf(EditWnd()), "apple");
    EXPECT_EQ(Selection(), std::make_pair(2, 5));
    EXPECT_EQ(m_pCombo->GetCurSel(), 1);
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

TEST_F(ComboTest, WheelOnAFocusedClosedComboMovesTheSelection)
{
    for (const char* lpsz : {"one", "two", "three"})
        m_pList->AddString(lpsz);
    Layout();
    m_pList->SetCurSel(0);
    LRESULT lResult = 1;
    EXPECT_FALSE(m_pList->OnMouseWheel(0, -WHEEL_DELTA, CPoint(), lResult));
    m_pList->SetFocused(TRUE);
    EXPECT_TRUE(m_pList->OnMouseWheel(0, -WHEEL_DELTA, CPoint(), lResult));
    EXPECT_EQ(m_pList->GetCurSel(), 1);
    EXPECT_EQ(m_pList->GetText(), "two");
    EXPECT_TRUE(m_pList->OnMouseWheel(0, WHEEL_DELTA, CPoint(), lResult));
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
