/*
 * Tests the command-bar themes: a factory that builds a theme object from a number, a process-wide
 * current theme that is created on first use and replaced by SetTheme, and the fonts and sizes
 * each theme derives from the system's menu font. A replaceable system-parameters function (the
 * seam) lets cases record or fake what the theme reads while it refreshes. The fixture clears that
 * seam and restores the classic theme after each fixture case, so no case leaks its theme into the
 * next. The measuring cases fix the regular font at Arial -13 and take expected sizes from that
 * font's text extents on a small DIB surface. The last cases cover image options saved with the
 * container's options and colour lookups with and without system metrics.
 */
#include "CXTPClassicTheme.h"
#include "CXTPCommandBars.h"
#include "CXTPControl.h"
#include "CXTPControls.h"
#include "CXTPFlatTheme.h"
#include "CXTPFontGuard.h"
#include "CXTPGradientTheme.h"
#include "CXTPGradientXPSchemeTheme.h"
#include "CXTPPaintManager.h"
#include "CXTPImageManager.h"
#include "CXTPPopupBar.h"
#include "CXTPToolBar.h"
#include "CommandBarsTestHelpers.h"
#include "ThemeTestHelpers.h"
#include "CArchive.h"
#include "CException.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace {

// Restores the process-wide theme and the system seam after each case.
class PaintManagerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The seam is cleared before the theme is reset, so the refresh that SetTheme runs no
        // longer goes through a case's fake or failing function.
        CXTPPaintManager::SetSystemParametersSeam(nullptr);
        CXTPPaintManager::SetTheme(xtpThemeClassic);
    }
};

TEST_F(PaintManagerTest, TheFactoryMakesTheThemeOfEachNumberAndKeepsUnknownNumbers)
{
    struct Case
    {
        int nTheme;
        const std::type_info& type;
        int nTabStyle;
    };
    // Numbers 0, 1, 2, 4 and 6 each give their own class, and the tab style equals the number.
    // Unknown numbers such as 9 and -1 fall back to the classic class with tab style 0, yet
    // themeId still keeps the number that was asked for.
    const Case cases[] = {
        {0, typeid(CXTPClassicTheme), 0},
        {1, typeid(CXTPFlatTheme), 1},
        {2, typeid(CXTPGradientTheme), 2},
        {4, typeid(CXTPGradientXPSchemeTheme), 4},
        {6, typeid(CXTPRibbonPlaceholderTheme), 6},
        {9, typeid(CXTPClassicTheme), 0},
        {-1, typeid(CXTPClassicTheme), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nTheme);
        // The caller holds one reference to the new object and drops it with InternalRelease at
        // the end of each iteration.
        CXTPPaintManager* pTheme = CXTPPaintManager::CreateTheme(c.nTheme);
        EXPECT_EQ(typeid(*pTheme), c.type);
        EXPECT_EQ(pTheme->themeId, c.nTheme);
        EXPECT_EQ(pTheme->GetWorkspaceTabStyle(), c.nTabStyle);
        // Not refreshed: no fonts yet.
        EXPECT_EQ(pTheme->regularFont.GetSafeHandle(), nullptr);
        pTheme->InternalRelease();
    }
}

// Starts at -1, so a refresh that never called the seam cannot pass as id 7.
int g_nThemeIdDuringRefresh = -1;

// Records which theme is current at the moment the refresh asks for system metrics, then forwards
// to the real call so the refresh still gets real values.
BOOL WINAPI RecordingSystemParameters(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni)
{
    if (CXTPPaintManager* pTheme = CXTPPaintManager::PeekCurrentTheme())
        g_nThemeIdDuringRefresh = pTheme->themeId;
    return ::SystemParametersInfoA(uiAction, uiParam, pvParam, fWinIni);
}

TEST_F(PaintManagerTest, TheSelectorRefreshesTheNewThemeUnderNumberSeven)
{
    CXTPPaintManager::SetSystemParametersSeam(RecordingSystemParameters);
    CXTPPaintManager::SetTheme(9);
    EXPECT_EQ(g_nThemeIdDuringRefresh, 7);
    CXTPPaintManager* pTheme = CXTPPaintManager::GetCurrentTheme();
    EXPECT_EQ(typeid(*pTheme), typeid(CXTPClassicTheme));
    EXPECT_EQ(pTheme->themeId, 9);
    EXPECT_NE(pTheme->regularFont.GetSafeHandle(), nullptr);
    EXPECT_GE(pTheme->GetControlHeight(), 22);
}

TEST_F(PaintManagerTest, WithoutACurrentThemeTheClassicOneIsMadeOnFirstUse)
{
    // With the process-wide theme dropped, GetPaintManager on a control that has no container must
    // build one. It installs a classic theme with id 0 as current.
    CXTPPaintManager::ReleaseCurrentTheme();
    ASSERT_EQ(CXTPPaintManager::PeekCurrentTheme(), nullptr);
    CXTPControl* pControl = NewButton(1, "Go");
    CXTPPaintManager* pTheme = pControl->GetPaintManager();
    ASSERT_NE(pTheme, nullptr);
    EXPECT_EQ(pTheme, CXTPPaintManager::PeekCurrentTheme());
    EXPECT_EQ(typeid(*pTheme), typeid(CXTPClassicTheme));
    EXPECT_EQ(pTheme->themeId, 0);
    pControl->InternalRelease();
}

TEST_F(PaintManagerTest, AContainerKeepsItsThemeAliveWhenTheSelectorMovesOn)
{
    CXTPPaintManager::SetTheme(xtpThemeGradient);
    CXTPPaintManager* pGradient = CXTPPaintManager::GetCurrentTheme();
    CXTPCommandBars* pCommandBars = new CXTPCommandBars();
    EXPECT_EQ(pCommandBars->GetPaintManager(), pGradient);  // the process-wide one
    // SetPaintManager takes over a reference. The extra AddRef gives the container its own
    // reference apart from the selector's.
    pGradient->InternalAddRef();
    pCommandBars->SetPaintManager(pGradient);

    CXTPPaintManager::SetTheme(xtpThemeFlat);
    EXPECT_NE(CXTPPaintManager::GetCurrentTheme(), pGradient);
    EXPECT_EQ(pCommandBars->GetPaintManager(), pGradient);
    // The selector dropped its reference when it moved to the flat theme, so the only one left is
    // the container's.
    EXPECT_EQ(RefCount(pGradient), 1);
    EXPECT_EQ(pGradient->GetWorkspaceTabStyle(), 2);  // still a working object

    // A bar attached to the container reports the container's theme, not the current one. It is
    // detached at 121 before the container is released.
    CTestBar bar;
    bar.SetCommandBars(pCommandBars);
    EXPECT_EQ(bar.GetPaintManager(), pGradient);
    bar.SetCommandBars(nullptr);
    pCommandBars->InternalRelease();
}

TEST_F(PaintManagerTest, DefaultIconSizesFollowTheFontOnlyWhenAsked)
{
    struct Case
    {
        BOOL bFontScaled;
        int nControlHeight;
        BOOL bLarge;
        int nExpected;
    };
    // Without font scaling the sizes are a fixed 16 or 32. With scaling they follow controlHeight:
    // at 30 the small size is 24 and the large 48; at 44 the small size is 40. At 10 they never
    // fall below the unscaled 16 and 32.
    const Case cases[] = {
        {FALSE, 30, FALSE, 16}, {FALSE, 30, TRUE, 32}, {TRUE, 30, TRUE, 48},
        {TRUE, 10, TRUE, 32},   {TRUE, 30, FALSE, 24}, {TRUE, 10, FALSE, 16},
        {TRUE, 44, FALSE, 40},
    };
    CXTPClassicTheme theme;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bFontScaled << " " << c.nControlHeight << " " << c.bLarge);
        theme.fontScaledIcons = c.bFontScaled;
        theme.controlHeight = c.nControlHeight;
        EXPECT_EQ(theme.GetDefaultIconSize(c.bLarge), CSize(c.nExpected, c.nExpected));
    }
    theme.InternalAddRef();  // stack object: keep the count from reaching 0
}

// Read by FakeSystemParameters on each call, so a case sets them before it calls RefreshFonts.
LONG g_lMenuFontHeight = 0;
const char* g_lpszMenuFace = "Arial";

// Calls the real function first so that every other field is valid, and fails as it fails. Then it
// overwrites only the menu font's height and face in the non-client metrics.
BOOL WINAPI FakeSystemParameters(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni)
{
    if (!::SystemParametersInfoA(uiAction, uiParam, pvParam, fWinIni))
        return FALSE;
    if (uiAction == SPI_GETNONCLIENTMETRICS)
    {
        NONCLIENTMETRICSA* pMetrics = static_cast<NONCLIENTMETRICSA*>(pvParam);
        pMetrics->lfMenuFont.lfHeight = g_lMenuFontHeight;
        std::strcpy(pMetrics->lfMenuFont.lfFaceName, g_lpszMenuFace);
    }
    return TRUE;
}

TEST_F(PaintManagerTest, SmallMenuFontsAreRaisedToElevenPixels)
{
    CXTPPaintManager::SetSystemParametersSeam(FakeSystemParameters);
    struct Case
    {
        LONG lMenu;
        LONG lExpected;
    };
    // Negative heights of a smaller magnitude than 11 (-8, -1, -10) become -11. Larger magnitudes
    // and the non-negative values 0 and 12 pass through unchanged.
    const Case cases[] = {{-8, -11}, {-1, -11}, {-10, -11}, {-11, -11}, {-13, -13}, {0, 0}, {12, 12}};
    CXTPClassicTheme theme;
    // A single AddRef keeps the stack object's count from reaching zero during the refreshes.
    theme.InternalAddRef();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lMenu);
        g_lMenuFontHeight = c.lMenu;
        theme.RefreshFonts();
        LOGFONTA lf = {};
        theme.regularFont.GetLogFont(&lf);
        EXPECT_EQ(lf.lfHeight, c.lExpected);
        theme.boldFont.GetLogFont(&lf);
        EXPECT_EQ(lf.lfHeight, c.lExpected);
        EXPECT_EQ(lf.lfWeight, FW_BOLD);
        theme.verticalFont.GetLogFont(&lf);
        // lfEscapement and lfOrientation are in tenths of a degree, so the vertical font's
        // escapement is 270 degrees.
        EXPECT_EQ(lf.lfEscapement, 2700);
        EXPECT_EQ(lf.lfOrientation, 900);
    }
}

TEST_F(PaintManagerTest, ATahomaFontMakesLaterRefreshesPreferTahoma)
{
    CXTPPaintManager::SetSystemParametersSeam(FakeSystemParameters);
    g_lMenuFontHeight = -12;
    g_lpszMenuFace = "Arial";
    CXTPClassicTheme theme;
    theme.InternalAddRef();
    theme.RefreshFonts();
    // An Arial menu font leaves preferTahoma off.
    EXPECT_FALSE(theme.preferTahoma);

    LOGFONTA lf = {};
    lf.lfHeight = -12;
    std::strcpy(lf.lfFaceName, "tahoma");
    // The face is given in lower case and still sets preferTahoma, so the face check ignores case.
    theme.SetFontIndirect(&lf, TRUE);
    EXPECT_TRUE(theme.preferTahoma);

    theme.RefreshFonts();
    LOGFONTA lfNow = {};
    theme.regularFont.GetLogFont(&lfNow);
    // The later refresh takes Tahoma only when that face is installed; otherwise the menu font's
    // Arial stays.
    EXPECT_STREQ(lfNow.lfFaceName, CXTPPaintManager::FontExists("Tahoma") ? "Tahoma" : "Arial");

    // Without the standard face the LOGFONT's own face stays.
    std::strcpy(lf.lfFaceName, "Arial");
    theme.SetFontIndirect(&lf, FALSE);
    theme.regularFont.GetLogFont(&lfNow);
    EXPECT_STREQ(lfNow.lfFaceName, "Arial");
    // Passing FALSE at 217 means the fonts no longer come from the menu font.
    EXPECT_FALSE(theme.fontsFromMenuFont);
    // Restores the shared face for the cases that run after this one.
    g_lpszMenuFace = "Arial";
}

TEST(SplitCaption, SplitsAtTheSpaceNearestTheMiddle)
{
    struct Case
    {
        const char* lpszText;
        const char* lpszLine1;
        const char* lpszLine2;
    };
    const Case cases[] = {
        {"Paste Special", "Paste", "Special"},
        {"Open", "Open", ""},
        {" Open", " Open", ""},
        {"", "", ""},
        {"A B", "A", "B"},
        {"New Blank Document", "New Blank", "Document"},
        {"Insert a Table Here", "Insert a", "Table Here"},
        {"ab  cd", "ab ", "cd"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lpszText);
        CString strLine1, strLine2;
        CXTPPaintManager::SplitCaption(c.lpszText, strLine1, strLine2);
        EXPECT_STREQ(strLine1, c.lpszLine1);
        EXPECT_STREQ(strLine2, c.lpszLine2);
    }
}

// Control sizes measured with a fixed font: the expected sizes come from
// the text extents of that font, never from fixed widths.
class MeasureTest : public PaintManagerTest
{
protected:
    void SetUp() override
    {
        // Each measuring case starts from a fresh classic theme whose font does not depend on the
        // system's menu font. SetFontIndirect is passed FALSE, as at 217.
        CXTPPaintManager::SetTheme(xtpThemeClassic);
        m_pTheme = CXTPPaintManager::GetCurrentTheme();
        LOGFONTA lf = {};
        lf.lfHeight = -13;
        std::strcpy(lf.lfFaceName, "Arial");
        m_pTheme->SetFontIndirect(&lf, FALSE);
        m_bar.SetType(xtpBarTypeNormal);
        m_bar.SetBarPosition(xtpBarTop);
    }
    void TearDown() override
    {
        // Drops the controls collection that Add created before the base class restores the theme
        // and seam.
        m_bar.SetControls(nullptr);
        PaintManagerTest::TearDown();
    }
    CSize Extent(const char* lpszText)
    {
        // The guard selects the theme's regular font into the surface's DC, so the extents match
        // the font that the controls measure with.
        CXTPFontGuard font(m_surface.DC(), &m_pTheme->regularFont);
        return m_surface.DC()->GetTextExtent(lpszText, static_cast<int>(std::strlen(lpszText)));
    }
    CXTPControl* Add(XTPControlType type, const char* lpszCaption, int nStyle = 0)
    {
        // The collection is created on the first Add, each control is appended at the end, and a
        // style of 0 leaves the control's default style.
        CXTPControl* pControl = new CStateControl(type);
        pControl->SetCaption(lpszCaption);
        if (nStyle)
            pControl->SetStyle(nStyle);
        if (!m_bar.GetControls())
            m_bar.SetControls(new CXTPControls());
        m_bar.GetControls()->InsertAt(pControl, m_bar.GetControls()->GetCount());
        return pControl;
    }

    CXTPPaintManager* m_pTheme = nullptr;
    CTestBar m_bar;
    // The 8 x 8 white surface only supplies a DC for measuring text.
    CDibSurface m_surface{8, 8, RGB(255, 255, 255)};
};

TEST_F(MeasureTest, ToolbarControlsAreAsWideAsTheirCaptionsPlusTheirMargins)
{
    const CSize szFile = Extent("File");
    const CSize szSave = Extent("Save As");
    const int nButtonHeight = static_cast<int>(m_bar.GetButtonSize().cy);

    CXTPControl* pMenu = Add(xtpControlPopup, "&File");
    // The ampersand is not measured, so the width is the extent of "File" plus 10 plus 6, and the
    // height is the text height plus 6.
    EXPECT_EQ(pMenu->GetSize(m_surface.DC()), CSize(szFile.cx + 10 + 6, szFile.cy + 6));

    CXTPControl* pButton = Add(xtpControlButton, "Save As", 1);
    EXPECT_EQ(pButton->GetSize(m_surface.DC()),
              CSize(szSave.cx + 8, std::max(nButtonHeight, static_cast<int>(szSave.cy) + 6)));

    CXTPControl* pSplit = Add(xtpControlSplitButtonPopup, "Save As", 1);
    EXPECT_EQ(pSplit->GetSize(m_surface.DC()),
              CSize(szSave.cx + 8 + m_pTheme->splitDropWidth, std::max(22, static_cast<int>(szSave.cy) + 6)));

    pButton->SetWidth(77);
    // A width set on the control overrides the measured width.
    EXPECT_EQ(pButton->GetSize(m_surface.DC()).cx, 77);

    m_pTheme->narrowDropArrows = TRUE;
    // Narrow drop arrows take the popup's margin from 10 down to 8.
    EXPECT_EQ(pMenu->GetSize(m_surface.DC()).cx, szFile.cx + 8 + 6);
    m_pTheme->narrowDropArrows = FALSE;
}

TEST_F(MeasureTest, CaptionsBelowIconsTakeTwoLinesOfTheCaption)
{
    CXTPControl* pControl = Add(xtpControlButton, "Paste Special", 4);
    const CSize sz = pControl->GetSize(m_surface.DC());
    const int d = m_pTheme->GetDoubledExtent();
    // Style 4 puts the caption below the icon: 32, plus the theme's doubled extent for the caption
    // lines, plus 7.
    EXPECT_EQ(sz.cy, 32 + d + 7);
    // The width is the largest of 2 * control height - 3, 42, and each caption line's width plus
    // 5.
    EXPECT_EQ(sz.cx, std::max({2 * m_pTheme->GetControlHeight() - 3, 42, static_cast<int>(Extent("Paste").cx) + 5,
                               static_cast<int>(Extent("Special").cx) + 5}));
    m_pTheme->fixedRowHeight = 20;
    // A fixed row height replaces the computed height; with 20 the case expects 60.
    EXPECT_EQ(pControl->GetSize(m_surface.DC()).cy, 60);
    m_pTheme->fixedRowHeight = 0;
}

TEST_F(MeasureTest, SplitDropDownRectanglesLeaveTheArrowPart)
{
    CXTPControl* pControl = Add(xtpControlSplitButtonPopup, "Go");
    pControl->SetRect(CRect(10, 0, 60, 40));
    // On a normal bar the drop part takes splitDropWidth plus one pixel off the right edge.
    EXPECT_EQ(m_pTheme->GetSplitDropDownRect(pControl), CRect(10, 0, 60 - m_pTheme->splitDropWidth - 1, 40));
    pControl->SetStyle(4);
    // With style 4 the drop part is at the bottom instead, and the rectangle loses the doubled
    // extent there.
    EXPECT_EQ(m_pTheme->GetSplitDropDownRect(pControl), CRect(10, 0, 60, 40 - m_pTheme->GetDoubledExtent()));
    m_bar.SetType(xtpBarTypePopup);
    // On a popup bar the right-hand popupSplitDropWidth is removed even though style 4 is still
    // set, with no extra pixel.
    EXPECT_EQ(m_pTheme->GetSplitDropDownRect(pControl), CRect(10, 0, 60 - m_pTheme->popupSplitDropWidth, 40));
}

// A bar that shows captions below icons lays its buttons out so, whatever
// the options say: the icon's row, then the caption.
TEST_F(MeasureTest, ABarsOwnTextBelowIconsSettingPlacesTheCaptionBelow)
{
    // A 16 x 16 icon for the id 7101.
    HDC hScreen = ::GetDC(nullptr);
    // A blank 16 x 16 bitmap, registered under 7101, gives the button an icon, so its button size
    // includes an icon row.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 16, 16);
    ::ReleaseDC(nullptr, hScreen);
    CBitmap bitmap;
    bitmap.Attach(hBitmap);
    const UINT nIconId = 7101;
    GetImageManager()->AddImagesFromBitmap(&bitmap, &nIconId, 1, CSize(16, 16));
    CXTPControl* pButton = Add(xtpControlButton, "Open");
    pButton->SetIconId(static_cast<int>(nIconId));
    pButton->SetStyle(xtpButtonIconAndCaption);
    const CSize szButton = pButton->GetButtonSize();
    const CSize szBeside = pButton->GetSize(m_surface.DC());
    m_bar.SetShowTextBelowIcons(1);
    // The bar's own setting of 1 moves the caption below the icon, although the button's style
    // asks for icon and caption.
    const CSize szBelow = pButton->GetSize(m_surface.DC());
    CRect rcCaption(0, 0, 0, 0);
    {
        CXTPFontGuard font(m_surface.DC(), &m_pTheme->regularFont);
        m_surface.DC()->DrawText(CString("Open"), &rcCaption, DT_SINGLELINE | DT_CALCRECT);
    }
    // The width is the larger of the icon button's width and the caption width plus 10. The height
    // is the button's height plus one caption line.
    EXPECT_EQ(szBelow, CSize(std::max(static_cast<int>(szButton.cx), static_cast<int>(rcCaption.Width()) + 10),
                             szButton.cy + rcCaption.Height()));
    EXPECT_NE(szBelow, szBeside);
    m_bar.SetShowTextBelowIcons(2);
}

TEST_F(MeasureTest, SeparatorsAndBordersComeFromTheTheme)
{
    struct Case
    {
        int nTheme;
        XTPBarType type;
        CSize szSeparator;
    };
    // On normal bars themes 0 and 1 both give 6 x 6 separators. On popups the classic theme gives
    // 8 and themes 1 and 4 give 3.
    const Case cases[] = {
        {0, xtpBarTypeNormal, CSize(6, 6)}, {0, xtpBarTypePopup, CSize(8, 8)},
        {1, xtpBarTypeNormal, CSize(6, 6)}, {1, xtpBarTypePopup, CSize(3, 3)},
        {4, xtpBarTypePopup, CSize(3, 3)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nTheme);
        CXTPPaintManager::SetTheme(c.nTheme);
        m_bar.SetType(c.type);
        EXPECT_EQ(CXTPPaintManager::GetCurrentTheme()->DrawCommandBarSeparator(m_surface.DC(), &m_bar, nullptr, FALSE),
                  c.szSeparator);
        // The popup gripper width is zero exactly when the bar is not a popup.
        EXPECT_EQ(m_bar.GetPaintManager()->GetPopupBarGripperWidth(&m_bar) == 0, c.type != xtpBarTypePopup);
    }
}

// A docked toolbar's borders are the theme's plus, with the gripper style,
// the gripper place the theme measures: the classic gripper is 6 wide or 8
// high, the gradient theme's 6 wide or 9 high; a floating bar has 3 all round.
TEST_F(MeasureTest, ToolbarBordersAddTheGripperPlaceOfTheirTheme)
{
    struct Case
    {
        int nTheme;
        XTPBarPosition position;
        BOOL bGripper;
        CRect rcBorders;
    };
    // Theme 4 keeps a left border of 4, not 2, even without a gripper. Bottom and right positions
    // measure like top and left.
    const Case cases[] = {
        {0, xtpBarTop, TRUE, CRect(2 + 6, 2, 2, 2)},     {0, xtpBarLeft, TRUE, CRect(2, 2 + 8, 2, 2)},
        {0, xtpBarTop, FALSE, CRect(2, 2, 2, 2)},        {0, xtpBarFloating, TRUE, CRect(3, 3, 3, 3)},
        {4, xtpBarTop, TRUE, CRect(4 + 6, 2, 2, 2)},     {4, xtpBarBottom, TRUE, CRect(4 + 6, 2, 2, 2)},
        {4, xtpBarLeft, TRUE, CRect(2, 2 + 9, 2, 2)},    {4, xtpBarRight, TRUE, CRect(2, 2 + 9, 2, 2)},
        {4, xtpBarTop, FALSE, CRect(4, 2, 2, 2)},        {4, xtpBarFloating, TRUE, CRect(3, 3, 3, 3)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "theme " << c.nTheme << ", position " << c.position << ", gripper "
                                        << c.bGripper);
        CXTPPaintManager::SetTheme(c.nTheme);
        // Each case builds its own toolbar under the theme just selected, and releases it after
        // reading the borders.
        CXTPToolBar* pBar = new CXTPToolBar;
        pBar->SetBarPosition(c.position);
        pBar->SetShowGripper(c.bGripper);
        EXPECT_EQ(pBar->GetBorders(), c.rcBorders);
        pBar->InternalRelease();
    }
}

// The popup gripper is one icon cell and a pixel wide, two cells with a
// double gripper; the classic cell is the icon width plus 4 or the control
// height, the other themes' the larger of both plus 4.
TEST_F(MeasureTest, APopupGripperIsOneOrTwoIconCellsWide)
{
    for (int nTheme : {0, 4})
    {
        SCOPED_TRACE(nTheme);
        CXTPPaintManager::SetTheme(nTheme);
        CXTPPaintManager* pTheme = CXTPPaintManager::GetCurrentTheme();
        const int h = pTheme->controlHeight;
        // For example, with a control height of 22 the classic cell is max(22, 20) = 22, so the
        // gripper is 23. The other theme's cell is max(22, 16) + 4 = 26, so its gripper is 27.
        const int nCell = nTheme == 0 ? std::max(h, 16 + 4) : std::max(h, 16) + 4;
        CXTPPopupBar* pPopup = CXTPPopupBar::CreatePopupBar(nullptr);
        EXPECT_EQ(pTheme->GetPopupBarGripperWidth(pPopup), nCell + 1);
        pPopup->SetDoubleGripper(TRUE);
        EXPECT_EQ(pTheme->GetPopupBarGripperWidth(pPopup), 2 * nCell + 1);
        pPopup->InternalRelease();
    }
}

}  // namespace

namespace {

TEST_F(PaintManagerTest, TheThemesImageSettingsTravelWithTheContainersOptions)
{
    CXTPCommandBars* pSaved = new CXTPCommandBars();
    // Each theme is handed to its container, and no separate release follows for either one.
    CXTPPaintManager* pSavedTheme = CXTPPaintManager::CreateTheme(xtpThemeClassic);
    pSaved->SetPaintManager(pSavedTheme);
    pSavedTheme->IconsWithShadow = TRUE;
    pSavedTheme->UseDisabledIcons = FALSE;
    pSavedTheme->UseFadedIcons = TRUE;
    const Bytes bytes = StoreBytes([&](CArchive& ar) { pSaved->SerializeOptions(ar); });

    CXTPCommandBars* pLoaded = new CXTPCommandBars();
    CXTPPaintManager* pLoadedTheme = CXTPPaintManager::CreateTheme(xtpThemeFlat);
    pLoaded->SetPaintManager(pLoadedTheme);
    // The flat theme starts with disabled icons on, so loading must visibly turn them off.
    ASSERT_TRUE(pLoadedTheme->UseDisabledIcons);
    ASSERT_EQ(LoadBytes(bytes, [&](CArchive& ar) { pLoaded->SerializeOptions(ar); }), CArchiveException::none);
    EXPECT_TRUE(pLoadedTheme->IconsWithShadow);
    EXPECT_FALSE(pLoadedTheme->UseDisabledIcons);
    EXPECT_TRUE(pLoadedTheme->UseFadedIcons);

    // A stream cut short leaves the theme's settings as they were.
    pLoadedTheme->UseDisabledIcons = TRUE;
    // Half of the saved bytes, so the load has to fail part-way.
    const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    EXPECT_NE(LoadBytes(cut, [&](CArchive& ar) { pLoaded->SerializeOptions(ar); }), CArchiveException::none);
    EXPECT_TRUE(pLoadedTheme->UseDisabledIcons);

    pSaved->InternalRelease();
    pLoaded->InternalRelease();
}

}  // namespace

namespace {

// Always fails, so that RefreshFonts has to take its path for a system that gives no metrics.
BOOL WINAPI FailingSystemParameters(UINT, UINT, PVOID, UINT)
{
    return FALSE;
}

TEST_F(PaintManagerTest, ColoursByIndexOrValueAndFontsWithoutTheSystemsAnswer)
{
    CXTPClassicTheme* pTheme = new CXTPClassicTheme();
    pTheme->RefreshMetrics();
    EXPECT_EQ(pTheme->GetColor(-1), XTP_COLOR_UNSET);  // no read before the table
    // A system colour index reads the shared colour table while the theme has no value of its own.
    EXPECT_EQ(pTheme->GetColor(COLOR_BTNFACE), GetColorTable()->GetColor(COLOR_BTNFACE));
    EXPECT_EQ(pTheme->GetColor(0x00FF00), 0x00FF00u);  // above 62: the colour itself
    // A custom value on the theme's entry takes precedence over the table.
    pTheme->colors[COLOR_BTNFACE].SetCustomValue(RGB(1, 2, 3));
    EXPECT_EQ(pTheme->GetColor(COLOR_BTNFACE), RGB(1, 2, 3));

    // When the system gives no metrics the GUI font stands in.
    CXTPPaintManager::SetSystemParametersSeam(FailingSystemParameters);
    pTheme->RefreshFonts();
    LOGFONTA lf = {};
    ASSERT_NE(pTheme->regularFont.GetSafeHandle(), nullptr);
    pTheme->regularFont.GetLogFont(&lf);
    EXPECT_NE(lf.lfFaceName[0], '\0');
    EXPECT_GE(pTheme->GetControlHeight(), 22);
    pTheme->InternalRelease();
}

}  // namespace
