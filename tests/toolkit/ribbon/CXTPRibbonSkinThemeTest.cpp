#include "CXTPRibbonSkinTheme.h"

#include "CXTPTabPaintManager.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
LONG g_lMenuFontHeight = -11;

BOOL WINAPI FakeMenuFont(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni)
{
    if (!::SystemParametersInfoA(uiAction, uiParam, pvParam, fWinIni))
        return FALSE;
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
        m_pTheme = new CXTPRibbonSkinTheme();
    }
    void TearDown() override
    {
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
        m_pTheme->m_nFontHeight = c.nFontHeight;
        m_pTheme->RefreshFonts();
        EXPECT_EQ(m_pTheme->m_nControlRowHeight, c.nControlRow);
        EXPECT_EQ(m_pTheme->m_nTabRowHeight, c.nTabRow);
        EXPECT_EQ(m_pTheme->m_nGroupCaptionHeight, c.nGroupCaption);
        EXPECT_EQ(m_pTheme->m_nControlHeight, c.nControl);
        EXPECT_EQ(m_pTheme->m_nSplitDropDownWidth, c.nSplit);
        EXPECT_EQ(m_pTheme->GetControlHeight(), c.nControl);
        EXPECT_EQ(m_pTheme->GetRibbonHeight(), c.nGroupCaption + 3 * c.nControlRow + 10);
        // The ribbon font is 120/96 of the chosen height.
        LOGFONTA lf = {};
        m_pTheme->GetRibbonFont()->GetLogFont(&lf);
        const int h = c.nFontHeight > 11 ? c.nFontHeight : (std::abs(c.lMenu) <= 12 ? 11 : std::abs(c.lMenu));
        EXPECT_EQ(lf.lfHeight, -(h * 120 / 96));
    }
}

TEST_F(RibbonSkinThemeTest, ContextColoursHaveNames)
{
    const char* const expected[] = {"", "BLUE", "YELLOW", "GREEN", "RED", "PURPLE", "CYAN", "ORANGE", ""};
    for (int i = 0; i <= 8; ++i)
        EXPECT_STREQ(CXTPRibbonSkinTheme::GetContextColorName(i).GetString(), expected[i]);
    EXPECT_STREQ(CXTPRibbonSkinTheme::GetContextColorName(-1).GetString(), "");
}

TEST_F(RibbonSkinThemeTest, TheTabPaintManagerIsSetUpForTheRibbon)
{
    CXTPTabPaintManager* pManager = m_pTheme->GetTabPaintManager();
    ASSERT_NE(pManager, nullptr);
    EXPECT_EQ(m_pTheme->GetWorkspaceTabStyle(), 6);
    EXPECT_EQ(pManager->m_nExtraItemLength, 21);
    EXPECT_EQ(pManager->m_nToolTipMode, 2);
    EXPECT_TRUE(pManager->m_bHotTracking);
    EXPECT_FALSE(pManager->m_bFillBackground);
    EXPECT_FALSE(pManager->m_bNoPrefix);
    EXPECT_FALSE(pManager->m_bShowFocusRect);
    EXPECT_FALSE(pManager->m_bClipToHeader);
}
