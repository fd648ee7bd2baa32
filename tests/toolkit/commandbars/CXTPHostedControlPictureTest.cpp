/*
 * Builds a toolbar holding each kind of hosted control and renders it in the four themes as PNG
 * pictures for a person to look at, with a few pixel read-backs as checks. The first test places
 * the controls on the fixture's bar, switches themes, lays out and captures the site window, then
 * samples the bar's window DC for the combo field, an icon and text colours. The second test draws
 * a gallery in a popup bar with one checked and one hot item and a button below, onto a DIB
 * surface, and samples each item state. Item lists come from NewColourItems and are released by
 * the test that made them.
 */
#include "CXTPControlComboBox.h"
#include "CXTPControlCustom.h"
#include "CXTPControlEdit.h"
#include "CXTPControlGallery.h"

#include "CXTPControls.h"
#include "CXTPPaintManager.h"
#include "FrameworkTestHelpers.h"
#include "HostedControlsTestHelpers.h"
#include "ThemeTestHelpers.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

namespace
{

// One label row followed by 14 items, each 24 by 20, with ids 100 to 113 and captions "0" to "13".
// The label is item 0, so id 100 + k sits at index k + 1: id 103 is index 4 and id 105 is index 6,
// which are the indices the popup test samples. The caller owns the returned reference.
CXTPControlGalleryItems* NewColourItems()
{
    CXTPControlGalleryItems* pItems = new CXTPControlGalleryItems;
    pItems->SetItemSize(CSize(24, 20));
    pItems->AddLabel("Recent");
    for (int i = 0; i < 14; i++)
        pItems->AddItem(100 + i, std::to_string(i).c_str());
    return pItems;
}

// The toolbar with each hosted control, in the four themes, as pictures for
// a person to look at.
class HostedPictureTest : public ::testing::Test, public CHostedBarFixture
{
};

// The controls get ids 8 to 14 on the fixture's bar: a drop-down combo with a hint, a list-only
// combo showing a solid red icon, a labelled edit with spin buttons, a hint-only edit, a custom
// control wrapping a progress window, a bordered gallery and a plain button.
TEST_F(HostedPictureTest, ToolbarInFourThemes)
{
    CXTPControlGalleryItems* pItems = NewColourItems();
    CXTPControlComboBox* pCombo = static_cast<CXTPControlComboBox*>(m_bar.GetControls()->Add(xtpControlComboBox, 8));
    pCombo->SetDropDown(TRUE);
    pCombo->SetEditHint("Font");
    pCombo->SetWidth(80);
    CXTPControlComboBox* pListOnly = static_cast<CXTPControlComboBox*>(m_bar.GetControls()->Add(xtpControlComboBox, 9));
    pListOnly->AddString("Normal");
    pListOnly->SetCurSel(0);
    AddSolidIcon(35903, RGB(200, 60, 40));
    pListOnly->SetEditIconId(35903);
    pListOnly->SetWidth(90);
    CXTPControlEdit* pEdit = static_cast<CXTPControlEdit*>(m_bar.GetControls()->Add(xtpControlEdit, 10));
    pEdit->SetCaption("Size");
    pEdit->SetHasLabel(TRUE);
    pEdit->ShowSpinButtons(TRUE);
    pEdit->SetEditText("12");
    CXTPControlEdit* pHint = static_cast<CXTPControlEdit*>(m_bar.GetControls()->Add(xtpControlEdit, 11));
    pHint->SetEditHint("Search");
    pHint->SetWidth(90);
    CXTPControlCustom* pCustom = static_cast<CXTPControlCustom*>(m_bar.GetControls()->Add(xtpControlCustom, 12));
    // A real progress-bar child of the site window at 60 percent, hosted by the custom control
    // with borders of 2 by 4.
    HWND hProgress = ::CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 0, 0, 60, 14, m_pSite->m_hWnd,
                                       nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ::SendMessageA(hProgress, PBM_SETPOS, 60, 0);
    pCustom->SetControl(hProgress);
    pCustom->SetBorders(CRect(2, 4, 2, 4));
    CXTPControlGallery* pGallery = static_cast<CXTPControlGallery*>(m_bar.GetControls()->Add(xtpControlGallery, 13));
    pGallery->SetWidth(100);
    pGallery->SetHeight(46);
    pGallery->SetItems(pItems);
    pGallery->ShowBorders(TRUE);
    m_bar.GetControls()->Add(xtpControlButton, 14)->SetCaption("Apply");
    // Each pass attaches a fresh theme and notifies the edit and combo controls. It then lays out
    // and pumps before writing the picture and reading pixels back from the bar's window.
    for (int nTheme : {xtpThemeClassic, xtpThemeFlat, xtpThemeGradient, xtpThemeXPScheme})
    {
        CXTPPaintManager* pTheme = CXTPPaintManager::CreateTheme(nTheme);
        pTheme->RefreshMetrics();
        m_bar.SetPaintManager(pTheme);
        pEdit->OnThemeChanged();
        pCombo->OnThemeChanged();
        pHint->OnThemeChanged();
        Layout();
        Pump();
        const std::string strName = "hosted-toolbar-theme-" + std::to_string(nTheme) + ".png";
        EXPECT_TRUE(WriteWindowPng(m_pSite->m_hWnd, strName.c_str()));
        SCOPED_TRACE(strName);
        // Read back from the bar's window: the drop-down combo's field in
        // the window colour, the list-only combo's icon, and the captions of
        // the label and the button in their text colours.
        HDC hDC = ::GetDC(m_bar.GetSafeHwnd());
        auto pixel = [hDC](CPoint pt) { return ::GetPixel(hDC, pt.x, pt.y); };
        // Counts the pixels in rc that exactly equal clr, with the right and bottom edges
        // excluded. For example, the 24 left columns of the list-only combo must hold more than 50
        // red icon pixels.
        auto count = [hDC](const CRect& rc, COLORREF clr) {
            int n = 0;
            for (int y = rc.top; y < rc.bottom; y++)
                for (int x = rc.left; x < rc.right; x++)
                    n += ::GetPixel(hDC, x, y) == clr;
            return n;
        };
        const CRect rcCombo = pCombo->GetRect();
        // The centre of the drop-down combo must show the theme's window colour, that is, its edit
        // field.
        EXPECT_EQ(ColorText(pixel(CPoint(rcCombo.left + rcCombo.Width() / 2, rcCombo.CenterPoint().y))),
                  ColorText(pTheme->GetColor(COLOR_WINDOW)));
        const CRect rcList = pListOnly->GetRect();
        EXPECT_GT(count(CRect(rcList.left, rcList.top, rcList.left + 24, rcList.bottom), RGB(200, 60, 40)), 50);
        const CRect rcSize = pEdit->GetRect();
        // The "Size" label lies in the edit's first 30 columns, so more than 10 pixels there must
        // be in the theme's text colour for that control.
        EXPECT_GT(count(CRect(rcSize.left, rcSize.top, rcSize.left + 30, rcSize.bottom),
                        pTheme->GetControlTextColor(pEdit)),
                  10);
        CXTPControl* pApply = m_bar.GetControls()->FindControl(14);
        EXPECT_GT(count(pApply->GetRect(), pTheme->GetControlTextColor(pApply)), 10);
        ::ReleaseDC(m_bar.GetSafeHwnd(), hDC);
    }
    pItems->InternalRelease();
}

// A gallery in a popup bar without borders, with a button after it (its
// separator), drawn by the flat theme.
TEST(HostedPicture, GalleryInAPopup)
{
    CXTPControlGalleryItems* pItems = NewColourItems();
    // A 160 by 120 popup bar on the flat theme. The gallery takes the top 87 pixels, and the
    // button sits below it with a one-pixel gap.
    CWindowBar bar(xtpBarTypePopup, xtpBarPopup, 160, 120);
    CXTPPaintManager* pTheme = CXTPPaintManager::CreateTheme(xtpThemeFlat);
    pTheme->RefreshMetrics();
    bar.SetPaintManager(pTheme);
    CXTPControlGallery* pGallery = new CXTPControlGallery;
    bar.GetControls()->Add(pGallery, 1);
    pGallery->SetItems(pItems);
    pGallery->SetRect(CRect(3, 3, 157, 90));
    pGallery->SetCheckedItem(103);
    CXTPControl* pButton = bar.GetControls()->Add(xtpControlButton, 2);
    pButton->SetCaption("More Colours...");
    pButton->SetRect(CRect(3, 92, 157, 114));
    pGallery->SetSelected(2);
    pGallery->SetHotItem(6);
    // The surface starts in the button-face colour. The bar is then filled before the gallery and
    // the button are drawn over it, in that order.
    CDibSurface surface(160, 120, pTheme->GetColor(COLOR_BTNFACE));
    pTheme->FillCommandBar(surface.DC(), &bar);
    pGallery->Draw(surface.DC());
    pButton->Draw(surface.DC());
    EXPECT_TRUE(surface.WritePng("hosted-gallery-popup.png"));
    // Sampled at the flat theme's entries: the gallery's face 41, the label
    // row 56 over its line 52, the checked item (103) framed 37 and filled
    // 36, the hot one (105) framed 32 and filled 31, captions in 44.
    auto at = [&surface](CPoint pt) { return ColorText(surface.Pixel(pt.x, pt.y)); };
    auto colour = [pTheme](int n) { return ColorText(pTheme->GetColor(n)); };
    // Index 0 is the label row, so its top is the face and its bottom row is the line below it.
    const CRect rcLabel = pGallery->GetItemRect(0);
    EXPECT_EQ(at(CPoint(rcLabel.right - 3, rcLabel.top + 2)), colour(56));
    EXPECT_EQ(at(CPoint(rcLabel.right - 3, rcLabel.bottom - 1)), colour(52));
    const CRect rcChecked = pGallery->GetItemRect(4);
    EXPECT_EQ(at(rcChecked.TopLeft()), colour(37));
    EXPECT_EQ(at(rcChecked.TopLeft() + CPoint(2, 2)), colour(36));
    const CRect rcHot = pGallery->GetItemRect(6);
    EXPECT_EQ(at(rcHot.TopLeft()), colour(32));
    EXPECT_EQ(at(rcHot.TopLeft() + CPoint(2, 2)), colour(31));
    const CRect rcPlain = pGallery->GetItemRect(2);
    EXPECT_EQ(at(rcPlain.TopLeft() + CPoint(2, 2)), colour(41));
    // More than 20 pixels of the button's rectangle must be in entry 44, its caption colour.
    int nText = 0;
    const CRect rcButton = pButton->GetRect();
    for (int y = rcButton.top; y < rcButton.bottom; y++)
        for (int x = rcButton.left; x < rcButton.right; x++)
            nText += surface.Pixel(x, y) == pTheme->GetColor(44);
    EXPECT_GT(nText, 20);
    pGallery->SetSelected(0);
    bar.GetControls()->RemoveAll();
    pItems->InternalRelease();
}

}  // namespace
