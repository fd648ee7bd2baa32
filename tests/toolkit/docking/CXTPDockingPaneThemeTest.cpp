#include "CXTPDockingPaneMiniWnd.h"
#include "CXTPDockingPaneTabbedContainer.h"
#include "CXTPDockingPaneTheme.h"
#include "CXTPTabColorSet.h"
#include "CXTPTabManagerItem.h"
#include "CXTPTabPaintManager.h"
#include "DockingTestHelpers.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace
{
// What a theme draws, by number: the caption face at a point near the
// caption's start, and the glyph colour of its caption buttons.
struct ThemeLook
{
    std::function<bool(CXTPDockingPanePaintManager*, BOOL bActive, COLORREF clr)> face;
    std::function<COLORREF(CXTPDockingPanePaintManager*, BOOL bActive)> glyph;
    int nFrameColor;  // colour index of the floating frame's outer line; -1: colour 31/30 by activity
};

CXTPDockingPaneFlatCaptionTheme* Flat(CXTPDockingPanePaintManager* p)
{
    return dynamic_cast<CXTPDockingPaneFlatCaptionTheme*>(p);
}

bool OnGradient(CXTPDockingPanePaintManager* p, BOOL bActive, COLORREF clr)
{
    const CXTPGradientValue& g = bActive ? Flat(p)->m_clrActiveCaption : Flat(p)->m_clrInactiveCaption;
    return Between(clr, g.clrStart, g.clrEnd);
}

COLORREF TextColor(CXTPDockingPanePaintManager* p, BOOL bActive)
{
    return bActive ? Flat(p)->m_clrActiveCaptionText.GetColor() : Flat(p)->m_clrInactiveCaptionText.GetColor();
}

ThemeLook LookOf(int nTheme)
{
    auto colour18 = [](CXTPDockingPanePaintManager* p, BOOL) { return p->GetColor(18); };
    auto background = [](CXTPDockingPanePaintManager* p, BOOL, COLORREF clr) {
        return clr == p->m_clrBackground.GetColor();
    };
    switch (nTheme)
    {
    case 0:
        return {[](CXTPDockingPanePaintManager* p, BOOL a, COLORREF c) { return c == p->GetColor(a ? 2 : 3); },
                colour18, 15};
    case 1:
        return {[](CXTPDockingPanePaintManager* p, BOOL a, COLORREF c) {
                    return a ? c == Flat(p)->m_clrActiveCaption.clrStart : c == p->m_clrBackground.GetColor();
                },
                TextColor, 15};
    case 4:
        return {background, colour18, 15};
    case 5:
        return {[](CXTPDockingPanePaintManager* p, BOOL a, COLORREF c) { return c == p->GetColor(a ? 31 : 30); },
                [](CXTPDockingPanePaintManager*, BOOL) { return RGB(0, 0, 0); }, -1};
    case 8:
        return {background, colour18, 15};
    case 2:
    case 7:
    case 10:
        return {OnGradient, TextColor, 43};
    default:  // 3 without visual styles, 6, 9
        return {OnGradient, TextColor, 15};
    }
}

class DockingThemeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTestThread();
        m_pFrame = std::make_unique<CDockingTestFrame>();
        ASSERT_TRUE(m_pFrame->Build(CRect(20, 20, 820, 620)));
        ::SetForegroundWindow(m_pFrame->GetSafeHwnd());
        Manager().m_bThemedFloatingFrames = TRUE;
        PumpUntilIdle();
        // The output pane floats, for the frame pictures.
        Manager().ToggleDocking(Manager().FindPane(703));
        m_pFrame->RecalcLayout();
        PumpUntilIdle();
        m_pFloat = dynamic_cast<CXTPDockingPaneMiniWnd*>(Manager().FindPane(703)->GetDockingSite());
        ASSERT_NE(m_pFloat, nullptr);
    }
    void TearDown() override
    {
        GetColorTable()->SetXPScheme(xpAutomatic);
        RefreshColorTable();
        if (m_pFrame && m_pFrame->GetSafeHwnd())
            m_pFrame->DestroyWindow();
        m_pFrame.reset();
        PumpUntilIdle();
    }
    CXTPDockingPaneManager& Manager() { return m_pFrame->m_paneManager; }
    // Chooses the theme and makes the Solution Explorer's container active.
    CXTPDockingPanePaintManager* UseTheme(int nTheme)
    {
        Manager().SetTheme(nTheme);
        m_pFrame->RecalcLayout();
        PumpUntilIdle();
        m_pFrame->ContainerOf(701)->GetSelected()->SetFocus();
        Manager().CheckFocus();
        return Manager().GetPaintManager();
    }
    // Draws the container as its window would into a canvas.
    std::unique_ptr<CDibCanvas> DrawContainer(CXTPDockingPaneTabbedContainer* pContainer)
    {
        CRect rc;
        pContainer->CWnd::GetClientRect(&rc);
        auto pCanvas = std::make_unique<CDibCanvas>(rc.Width(), rc.Height());
        Manager().GetPaintManager()->DrawPane(pCanvas->DC(), pContainer, rc);
        return pCanvas;
    }
    std::unique_ptr<CDibCanvas> DrawFrame()
    {
        CRect rc;
        m_pFloat->GetWindowRect(&rc);
        auto pCanvas = std::make_unique<CDibCanvas>(rc.Width(), rc.Height());
        Manager().GetPaintManager()->DrawFloatingFrame(pCanvas->DC(), m_pFloat, CRect(0, 0, rc.Width(), rc.Height()));
        return pCanvas;
    }
    // Samples one theme's captions, close buttons and floating frame.
    void CheckTheme(int nTheme)
    {
        CXTPDockingPanePaintManager* pTheme = UseTheme(nTheme);
        const ThemeLook look = LookOf(nTheme);
        const int y = pTheme->m_nCaptionHeight / 2 + 1;
        for (BOOL bActive : {TRUE, FALSE})
        {
            SCOPED_TRACE(bActive ? "active caption" : "inactive caption");
            CXTPDockingPaneTabbedContainer* pContainer = m_pFrame->ContainerOf(bActive ? 701 : 702);
            ASSERT_EQ(pContainer->IsActive(), bActive);
            std::unique_ptr<CDibCanvas> pCanvas = DrawContainer(pContainer);
            const COLORREF clrFace = pCanvas->Pixel(2, y);
            EXPECT_TRUE(look.face(pTheme, bActive, clrFace)) << Hex(clrFace);
            CXTPDockingPaneCaptionButton* pClose = pContainer->FindCaptionButton(CaptionButtonClose);
            ASSERT_FALSE(pClose->m_rcButton.IsRectEmpty());
            const CPoint c = pClose->m_rcButton.CenterPoint();
            EXPECT_EQ(Hex(pCanvas->Pixel(c.x, c.y)), Hex(look.glyph(pTheme, bActive))) << "close glyph";
        }
        std::unique_ptr<CDibCanvas> pFrameCanvas = DrawFrame();
        CRect rcFrame;
        m_pFloat->GetWindowRect(&rcFrame);
        const int nFrameColor = look.nFrameColor >= 0 ? look.nFrameColor : (m_pFloat->IsActive() ? 31 : 30);
        EXPECT_EQ(Hex(pFrameCanvas->Pixel(0, rcFrame.Height() / 2)), Hex(pTheme->GetColor(nFrameColor)))
            << "frame's outer line";
    }

    std::unique_ptr<CDockingTestFrame> m_pFrame;
    CXTPDockingPaneMiniWnd* m_pFloat = nullptr;
};
}  // namespace

TEST_F(DockingThemeTest, EachThemeDrawsCaptionsButtonsAndFramesInItsOwnColours)
{
    for (int nTheme = 0; nTheme <= 10; nTheme++)
    {
        SCOPED_TRACE("theme " + std::to_string(nTheme));
        if (nTheme == 3 && Manager().GetPaintManager()->m_themeWindow.IsVisualStylesActive())
            continue;  // drawn by the visual style
        CheckTheme(nTheme);
    }
}

TEST_F(DockingThemeTest, EachXPSchemeForcedGivesTheOfficeColours)
{
    const struct
    {
        XPScheme scheme;
        COLORREF clrOfficeBackground;
        COLORREF clrThemeNineActiveStart;
    } cases[] = {
        {xpBlue, RGB(216, 231, 252), RGB(59, 128, 237)},
        {xpOlive, RGB(226, 231, 191), RGB(182, 195, 146)},
        {xpSilver, RGB(223, 223, 234), RGB(211, 212, 221)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("scheme " + std::to_string(c.scheme));
        GetColorTable()->SetXPScheme(c.scheme);
        RefreshColorTable();
        for (int nTheme : {2, 6, 7, 9, 10})
        {
            SCOPED_TRACE("theme " + std::to_string(nTheme));
            CheckTheme(nTheme);
        }
        CXTPDockingPanePaintManager* pOffice = UseTheme(2);
        EXPECT_EQ(Hex(pOffice->m_clrBackground.GetColor()), Hex(c.clrOfficeBackground));
        EXPECT_TRUE(pOffice->m_bLunaColors);
        CXTPDockingPanePaintManager* pNine = UseTheme(9);
        EXPECT_EQ(Hex(Flat(pNine)->m_clrActiveCaption.clrStart), Hex(c.clrThemeNineActiveStart));
        // Theme 9's inactive text turns black under any scheme.
        EXPECT_EQ(Hex(Flat(pNine)->m_clrInactiveCaptionText.GetColor()), Hex(RGB(0, 0, 0)));
    }
}

TEST_F(DockingThemeTest, ThemeSevenKeepsItsArialCaptionFontAcrossRefreshes)
{
    CXTPDockingPanePaintManager* pTheme = UseTheme(7);
    for (int i = 0; i < 2; i++)
    {
        LOGFONTA lf = {};
        pTheme->GetCaptionFont()->GetLogFont(&lf);
        EXPECT_STREQ(lf.lfFaceName, "Arial");
        EXPECT_EQ(lf.lfWeight, FW_BOLD);
        EXPECT_FALSE(pTheme->m_bUseSystemFont);
        pTheme->RefreshMetrics();
    }
}

TEST_F(DockingThemeTest, ThemeTenFallsBackToItsBuiltInBlueLook)
{
    CXTPDockingPanePaintManager* pTheme = UseTheme(10);
    // No Office 2007 look resources in the test program.
    EXPECT_EQ(Hex(pTheme->GetColor(54)), Hex(RGB(101, 147, 207)));
    EXPECT_EQ(Hex(pTheme->GetColor(51)), Hex(RGB(191, 219, 255)));
    EXPECT_EQ(Hex(pTheme->m_clrBackground.GetColor()), Hex(RGB(216, 231, 252)));
    EXPECT_EQ(Hex(Flat(pTheme)->m_clrActiveCaptionText.GetColor()), Hex(RGB(8, 55, 114)));
    EXPECT_EQ(pTheme->m_dwSplitterStyle, 0x8u);
    EXPECT_TRUE(pTheme->m_bLunaColors);
}

TEST_F(DockingThemeTest, APictureOfAllElevenThemes)
{
    const int nRowWidth = 760;
    const int nRowHeight = 150;
    CDibCanvas sheet(nRowWidth, nRowHeight * 11);
    for (int nTheme = 0; nTheme <= 10; nTheme++)
    {
        UseTheme(nTheme);
        int x = 0;
        for (int nID : {701, 702})
        {
            std::unique_ptr<CDibCanvas> pCanvas = DrawContainer(m_pFrame->ContainerOf(nID));
            pCanvas->CopyTo(sheet, x, nTheme * nRowHeight);
            x += 250;
        }
        DrawFrame()->CopyTo(sheet, x, nTheme * nRowHeight);
    }
    EXPECT_TRUE(sheet.WritePng("docking-themes.png"));
}

TEST_F(DockingThemeTest, EachThemesSelectedTabShowsItsColourSetsFace)
{
    Manager().AttachPane(Manager().FindPane(702), Manager().FindPane(701));
    const int nRowHeight = 150;
    CDibCanvas sheet(260, nRowHeight * 11);
    for (int nTheme = 0; nTheme <= 10; nTheme++)
    {
        SCOPED_TRACE("theme " + std::to_string(nTheme));
        CXTPDockingPanePaintManager* pTheme = UseTheme(nTheme);
        CXTPDockingPaneTabbedContainer* pContainer = m_pFrame->ContainerOf(701);
        ASSERT_TRUE(pContainer->IsTabsVisible());
        std::unique_ptr<CDibCanvas> pCanvas = DrawContainer(pContainer);
        CXTPTabColorSet* pColors = pTheme->GetTabPaintManager()->GetColorSet();
        const CXTPTabManagerItem* pSelected = pContainer->GetSelectedItem();
        ASSERT_NE(pSelected, nullptr);
        const CRect rcTab = pSelected->GetRect();
        const COLORREF clr = pCanvas->Pixel(rcTab.left + 4, rcTab.top + 3);
        // The lower part of the container, with its tab strip, for the picture.
        pCanvas->CopyPartTo(sheet, CRect(0, std::max(0, static_cast<int>(rcTab.bottom) + 6 - nRowHeight), 260,
                                         rcTab.bottom + 6),
                            0, nTheme * nRowHeight);
        // Themes 3 and 10 draw their tabs in visual-style and Office 2007
        // looks of the tab strip's own; the picture shows them.
        if (nTheme == 3 || nTheme == 10)
            continue;
        // Themes 2 and 7 fill a gradient that starts at the face colour.
        const COLORREF clrFace = pColors->m_clrSelectedFace.GetColor();
        const int nTolerance = (nTheme == 2 || nTheme == 7) ? 4 : 0;
        EXPECT_LE(std::abs(GetRValue(clr) - GetRValue(clrFace)), nTolerance) << Hex(clr) << " for " << Hex(clrFace);
        EXPECT_LE(std::abs(GetGValue(clr) - GetGValue(clrFace)), nTolerance) << Hex(clr) << " for " << Hex(clrFace);
        EXPECT_LE(std::abs(GetBValue(clr) - GetBValue(clrFace)), nTolerance) << Hex(clr) << " for " << Hex(clrFace);
    }
    EXPECT_TRUE(sheet.WritePng("docking-themes-tabs.png"));
}
