/*
 * Tests CXTPRibbonSkinTheme: the metrics it derives from the menu font and the font-height option,
 * the fallback colours for a look that lacks the ribbon's keys, the names of context colours, how
 * it sets up its tab paint manager, and the window region and shading of a keyboard tip. The
 * fixture installs FakeMenuFont as the theme's menu-font seam, so each case chooses the menu font
 * height the theme reads. SetUp resets that height before it creates the theme. TearDown releases
 * the theme before it removes the seam. The popup test builds its own theme on the stack and does
 * not use the fixture.
 */
#include "CXTPRibbonSkinTheme.h"

#include "CXTPOffice2007Resources.h"
#include "CXTPTabAppearanceSet.h"
#include "CXTPTabColorSet.h"
#include "CXTPTabPaintManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{
// The height FakeMenuFont writes into the menu font. Tests set it before calling RefreshFonts, and
// SetUp puts back -11 so that every test starts from the smallest metrics.
LONG g_lMenuFontHeight = -11;

// Forwards to SystemParametersInfoA and changes only the result of SPI_GETNONCLIENTMETRICS. If the
// real call fails, it returns FALSE and writes nothing.
BOOL WINAPI FakeMenuFont(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni)
{
    if (!::SystemParametersInfoA(uiAction, uiParam, pvParam, fWinIni))
        return FALSE;
    // For this action the Win32 API requires pvParam to point to a NONCLIENTMETRICSA, so the cast
    // matches what the caller passed.
    if (uiAction == SPI_GETNONCLIENTMETRICS)
        static_cast<NONCLIENTMETRICSA*>(pvParam)->lfMenuFont.lfHeight = g_lMenuFontHeight;
    return TRUE;
}

class RibbonSkinThemeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CXTPRibbonSkinTheme::SetMenuFontSeam(FakeMenuFont);
        g_lMenuFontHeight = -11;
        // Created after the seam and height are set, so any font reading done during construction
        // already sees the fake height.
        m_pTheme = new CXTPRibbonSkinTheme();
    }
    void TearDown() override
    {
        // Released through its reference count instead of being deleted, and while the seam is
        // still installed.
        m_pTheme->InternalRelease();
        CXTPRibbonSkinTheme::SetMenuFontSeam(nullptr);
    }
    CXTPRibbonSkinTheme* m_pTheme = nullptr;
};
}  // namespace

TEST_F(RibbonSkinThemeTest, MetricsFollowTheMenuFontAndTheFontHeightOption)
{
    struct Case
    {
        LONG lMenu;
        int nFontHeight;
        int nControlRow, nTabRow, nGroupCaption, nControl, nSplit;
    };
    // Each row gives the menu font height, the option, and the five metrics expected. Heights up
    // to 12 give the smallest set. For example, -16 gives rows of 32 and 34, a caption of 24,
    // controls of 30 and a split width of 15.
    const Case cases[] = {
        {-11, 0, 22, 23, 17, 22, 12},
        {-8, 0, 22, 23, 17, 22, 12},   // small fonts raised to 11
        {-12, 0, 22, 23, 17, 22, 12},  // 12 counts as 11
        {11, 0, 22, 23, 17, 22, 12},   // a positive height is taken by size
        {-16, 0, 32, 34, 24, 30, 15},
        {-16, 11, 32, 34, 24, 30, 15},  // an option of 11 is ignored
        {-11, 16, 32, 34, 24, 30, 15},  // a larger option wins over the menu font
        {-20, 0, 40, 42, 30, 36, 18},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.lMenu) + " option " + std::to_string(c.nFontHeight));
        g_lMenuFontHeight = c.lMenu;
        // The option is set before RefreshFonts because only that call reads it again. A value of
        // 0 leaves the choice to the menu font.
        m_pTheme->m_nFontHeight = c.nFontHeight;
        m_pTheme->RefreshFonts();
        EXPECT_EQ(m_pTheme->m_nControlRowHeight, c.nControlRow);
        EXPECT_EQ(m_pTheme->m_nTabRowHeight, c.nTabRow);
        EXPECT_EQ(m_pTheme->m_nGroupCaptionHeight, c.nGroupCaption);
        EXPECT_EQ(m_pTheme->m_nControlHeight, c.nControl);
        EXPECT_EQ(m_pTheme->m_nSplitDropDownWidth, c.nSplit);
        EXPECT_EQ(m_pTheme->GetControlHeight(), c.nControl);
        // For the smallest metrics this is 17 + 3 x 22 + 10 = 93, the ribbon height the layout
        // tests assume.
        EXPECT_EQ(m_pTheme->GetRibbonHeight(), c.nGroupCaption + 3 * c.nControlRow + 10);
        // The ribbon font is 120/96 of the chosen height.
        LOGFONTA lf = {};
        m_pTheme->GetRibbonFont()->GetLogFont(&lf);
        // The chosen height: an option above 11 wins; otherwise the magnitude of the menu height,
        // where anything up to 12 counts as 11. For example, -16 with option 0 gives 16, and 16 x
        // 120 / 96 = 20, so lfHeight is -20. The value 11 gives 1320 / 96, truncated to 13.
        const int h = c.nFontHeight > 11 ? c.nFontHeight : (std::abs(c.lMenu) <= 12 ? 11 : std::abs(c.lMenu));
        EXPECT_EQ(lf.lfHeight, -(h * 120 / 96));
    }
}

TEST_F(RibbonSkinThemeTest, ColoursALookLacksComeFromTheTable)
{
    // A look without the ribbon's keys (the application's module has none).
    CXTPOffice2007Resources emptyLook;
    // Points the theme at a local look with no keys. It is set back to nullptr at the end so that
    // the theme does not keep the address of the local look once it goes out of scope.
    m_pTheme->resources = &emptyLook;
    m_pTheme->RefreshMetrics();
    struct Case
    {
        const char* name;
        COLORREF value;
        int table;
    };
    // The values are read once, after RefreshMetrics. Each must be set and must equal the theme's
    // own GetColor for its system colour index.
    const Case cases[] = {
        {"face", m_pTheme->m_clrRibbonFace, COLOR_BTNFACE},
        {"text", m_pTheme->m_clrRibbonText, COLOR_BTNTEXT},
        {"group caption", m_pTheme->m_clrGroupCaptionText, COLOR_BTNTEXT},
        {"tab normal", m_pTheme->m_clrTabNormalText, COLOR_BTNTEXT},
        {"tab selected", m_pTheme->m_clrTabSelectedText, COLOR_BTNTEXT},
        {"edit", m_pTheme->m_clrEditNormal, COLOR_WINDOW},
        {"edge highlight", m_pTheme->m_clrMinimizedFrameEdgeHighLight, COLOR_BTNHIGHLIGHT},
        {"edge shadow", m_pTheme->m_clrMinimizedFrameEdgeShadow, COLOR_BTNSHADOW},
    };
    for (const Case& c : cases)
    {
        EXPECT_NE(c.value, XTP_COLOR_UNSET) << c.name;
        EXPECT_EQ(c.value, m_pTheme->GetColor(c.table)) << c.name;
    }
    m_pTheme->resources = nullptr;
}

TEST_F(RibbonSkinThemeTest, ContextColoursHaveNames)
{
    // Indices 1 to 7 have names. Index 0, index 8 and the negative index checked below all give an
    // empty string.
    const char* const expected[] = {"", "BLUE", "YELLOW", "GREEN", "RED", "PURPLE", "CYAN", "ORANGE", ""};
    for (int i = 0; i <= 8; ++i)
        EXPECT_STREQ(CXTPRibbonSkinTheme::GetContextColorName(i).GetString(), expected[i]);
    EXPECT_STREQ(CXTPRibbonSkinTheme::GetContextColorName(-1).GetString(), "");
}

// The ribbon's strip: a header one pixel taller than the tab row (here the
// smallest metrics, 23), the margins of the strip and of the captions, the
// drawing variant 1, and the tab text colours of the look (the XP scheme's
// otherwise) in the colour set.
TEST_F(RibbonSkinThemeTest, TheTabPaintManagerIsSetUpForTheRibbon)
{
    m_pTheme->RefreshMetrics();
    CXTPTabPaintManager* pManager = m_pTheme->GetTabPaintManager();
    ASSERT_NE(pManager, nullptr);
    EXPECT_EQ(m_pTheme->GetWorkspaceTabStyle(), 6);
    EXPECT_EQ(pManager->m_nExtraItemLength, 21);
    EXPECT_EQ(pManager->m_nToolTipMode, 2);
    EXPECT_EQ(pManager->GetLayout(), 1);
    EXPECT_EQ(pManager->m_nDrawVariant, 1);
    EXPECT_EQ(pManager->m_rcControlMargin, CRect(0, 2, 0, 2));
    EXPECT_EQ(pManager->m_rcButtonMargin, CRect(4, 0, 4, 0));
    CXTPTabAppearanceSet* pAppearance = pManager->GetAppearanceSet();
    ASSERT_NE(pAppearance, nullptr);
    EXPECT_EQ(pAppearance->GetHeaderMargin(), CRect(0, 1, 0, 0));
    // The header check below depends on this row height. The header is 23 + 1 = 24 high, so a
    // rectangle starting at top 5 ends at 29.
    ASSERT_EQ(m_pTheme->m_nTabRowHeight, 23);
    EXPECT_EQ(pAppearance->GetHeaderRect(CRect(10, 5, 300, 100), nullptr), CRect(10, 5, 300, 5 + 24));
    EXPECT_TRUE(pManager->m_bHotTracking);
    EXPECT_FALSE(pManager->m_bFillBackground);
    EXPECT_FALSE(pManager->m_bEndEllipsis);
    EXPECT_FALSE(pManager->m_bNoPrefix);
    EXPECT_FALSE(pManager->m_bShowFocusRect);
    EXPECT_TRUE(pManager->m_bClearTypeText);
    EXPECT_FALSE(pManager->m_bClipToHeader);

    // The tab colours are changed on the theme, and the manager's RefreshMetrics copies them into
    // its colour set. Inactive tabs take the normal text colour.
    m_pTheme->m_clrTabNormalText = RGB(1, 2, 3);
    m_pTheme->m_clrTabSelectedText = RGB(4, 5, 6);
    pManager->RefreshMetrics();
    CXTPTabColorSet* pColors = pManager->GetColorSet();
    EXPECT_NE(dynamic_cast<CXTPTabColorSetXPScheme*>(pColors), nullptr);
    EXPECT_EQ(pColors->m_clrNormalText.GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(pColors->m_clrInactiveText.GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(pColors->m_clrSelectedText.GetColor(), RGB(4, 5, 6));
}

// Uses a stack theme without the fixture. The tip is a 20 x 16 popup window, so its corner pixels
// are at x 0 and 19 and y 0 and 15.
TEST(RibbonSkinThemePopups, PopupBarsAndTipsLoseTheirCornerPixels)
{
    CXTPRibbonSkinTheme theme;
    theme.RefreshMetrics();
    HWND hTip = ::CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "H", WS_POPUP, 10, 10, 20, 16, nullptr, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hTip, nullptr);
    CWnd* pTip = CWnd::FromHandle(hTip);
    // Called with a null DC and TRUE, the test checks only the window region that the call leaves
    // on the tip.
    theme.DrawKeyboardTip(nullptr, pTip, TRUE);
    HRGN hRegion = ::CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn copies the tip's region into hRegion and returns ERROR when the window has
    // none.
    ASSERT_NE(::GetWindowRgn(hTip, hRegion), ERROR);
    struct Case
    {
        int x, y;
        BOOL bInside;
    };
    // Each corner is outside while its neighbours one pixel in are inside, so exactly one pixel is
    // cut from each corner.
    const Case cases[] = {{0, 0, FALSE}, {19, 0, FALSE}, {0, 15, FALSE}, {19, 15, FALSE},
                          {1, 0, TRUE},  {0, 1, TRUE},   {18, 15, TRUE}, {10, 8, TRUE}};
    for (const Case& c : cases)
        EXPECT_EQ(::PtInRegion(hRegion, c.x, c.y) != FALSE, c.bInside) << c.x << "," << c.y;
    ::DeleteObject(hRegion);

    // Drawn: the border, the light colour at the top and the dark at the
    // bottom, sampled away from the text.
    HDC hScreen = ::GetDC(nullptr);
    HDC hMemory = ::CreateCompatibleDC(hScreen);
    // The bitmap has the tip's size, so the pixel coordinates below match the window's.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 20, 16);
    HGDIOBJ hOld = ::SelectObject(hMemory, hBitmap);
    theme.DrawKeyboardTip(CDC::FromHandle(hMemory), pTip, FALSE);
    // Column 0 at mid height lies on the border and away from the text.
    EXPECT_EQ(::GetPixel(hMemory, 0, 8), theme.m_clrTooltipBorder);
    // Every channel lies between the dark and the light colour, and the top
    // row is the lighter one.
    auto between = [](int v, int a, int b) { return v >= std::min(a, b) && v <= std::max(a, b); };
    const COLORREF clrLight = theme.m_clrTooltipLight;
    const COLORREF clrDark = theme.m_clrTooltipDark;
    auto sum = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
    // Rows 1 and 14 are just inside the top and bottom border. Column 1 keeps the samples clear of
    // the centred text.
    for (int y : {1, 14})
    {
        const COLORREF clr = ::GetPixel(hMemory, 1, y);
        EXPECT_TRUE(between(GetRValue(clr), GetRValue(clrLight), GetRValue(clrDark)) &&
                    between(GetGValue(clr), GetGValue(clrLight), GetGValue(clrDark)) &&
                    between(GetBValue(clr), GetBValue(clrLight), GetBValue(clrDark)))
            << y;
    }
    // The sum of the channels serves as brightness: the top row must be brighter than the bottom.
    EXPECT_GT(sum(::GetPixel(hMemory, 1, 1)), sum(::GetPixel(hMemory, 1, 14)));
    ::SelectObject(hMemory, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMemory);
    ::ReleaseDC(nullptr, hScreen);
    ::DestroyWindow(hTip);
}
