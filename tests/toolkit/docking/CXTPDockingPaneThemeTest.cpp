/*
 * Checks that each docking-pane theme, numbered 0 to 10, paints captions, close buttons, floating
 * frames and selected tabs in its expected colours. It draws containers and the floating frame
 * into off-screen canvases and samples their pixels. LookOf turns a theme number and an XP scheme
 * into a ThemeLook of expected colours. CheckTheme selects the theme with UseTheme, draws both
 * containers and the frame, and passes the canvases to CheckCaption and CheckFrame. SetUp floats
 * pane 703 so that a mini frame exists to draw, and TearDown puts the XP scheme back to automatic
 * so a forced scheme does not reach later tests.
 */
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
// A colour of the process-wide table by its number, read now.
COLORREF C(int nIndex)
{
    // The table is read on every call, so a colour taken after ForceScheme reflects the forced
    // scheme; a ThemeLook holds values taken when it was built and does not follow a later
    // refresh.
    return GetColorTable()->GetColor(static_cast<UINT>(nIndex));
}

// A run of colours a gradient takes: every channel between the two ends
// (the same colour twice for a solid fill).
struct ColourRun
{
    COLORREF a;
    COLORREF b;
};

// What a theme draws: the caption face near the caption's start, the
// close button's glyph and the title's text, for the active and the
// inactive caption, and the floating frame's outer line.
struct ThemeLook
{
    ColourRun activeFace, inactiveFace;
    COLORREF clrActiveGlyph, clrInactiveGlyph;
    COLORREF clrActiveText, clrInactiveText;
    COLORREF clrFrame;  // CLR_NONE: colour 31 while active, else 30
};

// By theme number and the XP scheme in force, worked out from the themes'
// colour numbers and RGB values.
ThemeLook LookOf(int nTheme, XPScheme scheme)
{
    // Solid runs accept only one colour; gradient2 and gradient3 accept anything between a caption
    // colour and its gradient end, the inactive end coming from the system colour
    // COLOR_GRADIENTINACTIVECAPTION.
    const ColourRun solid2{C(2), C(2)}, solid3{C(3), C(3)};
    const ColourRun gradient2{C(2), C(27)}, gradient3{C(3), ::GetSysColor(COLOR_GRADIENTINACTIVECAPTION)};
    const ColourRun band{C(15), C(15)};
    // Theme 2's scheme colours: the inactive caption gradient and colour 43.
    const ColourRun officeInactive[4] = {{CXTPColorTable::MixColors(C(15), C(5), 205), C(15)},
                                   {RGB(221, 236, 254), RGB(129, 169, 226)},
                                   {RGB(244, 247, 222), RGB(183, 198, 145)},
                                   {RGB(249, 249, 255), RGB(156, 155, 183)}};
    // office43 and officeInactive are indexed directly by the scheme, so scheme must convert to a
    // value from 0 to 3.
    const COLORREF office43[4] = {C(43), RGB(0, 45, 150), RGB(117, 141, 94), RGB(124, 124, 148)};
    // Themes 2 and 7 share this active face: table colour 36 when no scheme is forced, and one
    // fixed gradient for every forced scheme.
    const ColourRun officeActive = scheme == xpNone ? ColourRun{C(36), C(36)} : ColourRun{RGB(255, 213, 140), RGB(255, 166, 76)};
    switch (nTheme)
    {
    case 0:
        // Theme 0 fills both captions solid; both glyphs share colour 18, while the title text
        // differs between active (9) and inactive (19).
        return {solid2, solid3, C(18), C(18), C(9), C(19), C(15)};
    case 1:
        // Active: the gradient's first colour; inactive: an outline on the band.
        return {solid2, band, C(9), C(18), C(9), C(18), C(15)};
    case 2:
        return {officeActive, officeInactive[scheme], C(18), C(18), C(18), C(18), office43[scheme]};
    case 3:
        // Without visual styles: theme 1's colours as left-to-right gradients,
        // and the style-1 buttons.
        return {gradient2, gradient3, C(9), C(18), C(9), C(18), C(15)};
    case 4:
    case 8:
        // Themes 4 and 8 expect the same look: both captions on colour 15, with every glyph and
        // title in colour 18.
        return {band, band, C(18), C(18), C(18), C(18), C(15)};
    case 5:
        // Theme 5 uses colours 31 and 30 for the faces and black glyphs, and its frame colour
        // follows the mini frame's activity instead of being fixed.
        return {{C(31), C(31)}, {C(30), C(30)}, RGB(0, 0, 0), RGB(0, 0, 0), C(18), C(18), CLR_NONE};
    case 6: {
        // Theme 6 keeps the plain gradients when no scheme is forced; Silver has its own active
        // and inactive gradients, while Blue and Olive share one inactive gradient and keep
        // gradient2 as the active face.
        const ColourRun inactive = scheme == xpNone     ? gradient3
                             : scheme == xpSilver ? ColourRun{RGB(224, 224, 235), RGB(242, 242, 246)}
                                                  : ColourRun{RGB(216, 215, 198), RGB(238, 239, 229)};
        const ColourRun active = scheme == xpSilver ? ColourRun{RGB(160, 158, 186), RGB(224, 225, 235)} : gradient2;
        const COLORREF clrInactiveText = scheme == xpNone ? C(19) : RGB(0, 0, 0);
        return {active, inactive, C(9), clrInactiveText, C(9), clrInactiveText, C(15)};
    }
    case 7: {
        // Under a forced scheme, theme 7's inactive face is the table's first gradient entry and
        // its inactive text turns white; with no scheme, the face runs from a mix of colours 16
        // and 5 to colour 16.
        const ColourRun inactive = scheme == xpNone ? ColourRun{CXTPColorTable::MixColors(C(16), C(5), 205), C(16)}
                                              : ColourRun{GetColorTable()->grcGradient[0].clrStart,
                                                    GetColorTable()->grcGradient[0].clrEnd};
        const COLORREF clrInactiveText = scheme == xpNone ? C(18) : RGB(255, 255, 255);
        return {officeActive, inactive, C(18), clrInactiveText, C(18), clrInactiveText, office43[scheme]};
    }
    case 9: {
        // Theme 9 is indexed by scheme like theme 2; Blue and Olive share one solid inactive
        // colour, and only the first entries of each array use table colours.
        const ColourRun actives[4] = {solid2,
                                {RGB(59, 128, 237), RGB(49, 106, 197)},
                                {RGB(182, 195, 146), RGB(145, 160, 117)},
                                {RGB(211, 212, 221), RGB(166, 165, 191)}};
        const ColourRun inactives[4] = {solid3,
                                  {RGB(204, 199, 186), RGB(204, 199, 186)},
                                  {RGB(204, 199, 186), RGB(204, 199, 186)},
                                  {RGB(240, 240, 245), RGB(240, 240, 245)}};
        const COLORREF clrInactiveText = scheme == xpNone ? C(19) : RGB(0, 0, 0);
        return {actives[scheme], inactives[scheme], C(9), clrInactiveText, C(9), clrInactiveText, C(15)};
    }
    case 10:
        // Without the Office 2007 look resources: fixed blue colours.
        return {{RGB(255, 231, 162), RGB(255, 166, 76)},
                {RGB(227, 239, 255), RGB(175, 210, 255)},
                RGB(8, 55, 114),
                RGB(8, 55, 114),
                RGB(8, 55, 114),
                RGB(8, 55, 114),
                RGB(0, 45, 150)};
    // Any other theme number yields a zeroed look; no test asks for one, since every loop stops at
    // 10.
    default:
        return {};
    }
}

// Each test starts with a fresh docking test frame whose pane 703 floats, and m_pFloat is that
// pane's mini frame; a failed assert in SetUp skips the test body, so no check runs on a null
// frame.
class DockingThemeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTestThread();
        m_pFrame = std::make_unique<CDockingTestFrame>();
        ASSERT_TRUE(m_pFrame->Build(CRect(20, 20, 820, 620)));
        ::SetForegroundWindow(m_pFrame->GetSafeHwnd());
        // Set before the pane is floated below, so the mini frame is made while the setting is
        // already in force.
        Manager().m_bThemedFloatingFrames = TRUE;
        PumpUntilIdle();
        // The output pane floats, for the frame pictures.
        Manager().ToggleDocking(Manager().FindPane(703));
        m_pFrame->RecalcLayout();
        PumpUntilIdle();
        // The layout is recalculated and messages pumped before the docking site is read;
        // dynamic_cast yields null if the pane did not float, which the assert catches.
        m_pFloat = dynamic_cast<CXTPDockingPaneMiniWnd*>(Manager().FindPane(703)->GetDockingSite());
        ASSERT_NE(m_pFloat, nullptr);
    }
    void TearDown() override
    {
        // The scheme is reset and the table refreshed before the windows go, so a scheme forced by
        // one test does not carry into the next.
        GetColorTable()->SetXPScheme(xpAutomatic);
        RefreshColorTable();
        // DestroyWindow runs only on a frame whose window still exists; the object is then
        // released and the messages posted during destruction are pumped.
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
        // The layout and the pump let the new theme reach the windows before the focus moves;
        // CheckFocus then makes container 701 the active one, which CheckCaption asserts through
        // IsActive.
        m_pFrame->ContainerOf(701)->GetSelected()->SetFocus();
        Manager().CheckFocus();
        // The paint manager returned is the one now in force, so callers read the new theme's
        // metrics and colours from it.
        return Manager().GetPaintManager();
    }
    // Draws the container as its window would into a canvas.
    std::unique_ptr<CDibCanvas> DrawContainer(CXTPDockingPaneTabbedContainer* pContainer)
    {
        CRect rc;
        // The qualified call uses CWnd's own GetClientRect, so the canvas matches the window's
        // client area and the pane is painted with its origin at 0,0.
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
        // The frame is painted at the canvas origin and at its window size, so x = 0 on the canvas
        // is the frame's outer line, which CheckFrame samples.
        Manager().GetPaintManager()->DrawFloatingFrame(pCanvas->DC(), m_pFloat, CRect(0, 0, rc.Width(), rc.Height()));
        return pCanvas;
    }
    // Samples a container's caption drawn at origin of a canvas: its face,
    // its close button's glyph and some of its title's text.
    void CheckCaption(CDibCanvas& canvas, CPoint origin, CXTPDockingPaneTabbedContainer* pContainer, BOOL bActive,
                      const ThemeLook& look)
    {
        SCOPED_TRACE(bActive ? "active caption" : "inactive caption");
        ASSERT_EQ(pContainer->IsActive(), bActive);
        // y is just below the caption's middle; with a caption height of 20, y is 11, so the face
        // sample at x = 2 lands on the fill near the caption's start and away from its edges.
        const int y = Manager().GetPaintManager()->m_nCaptionHeight / 2 + 1;
        const ColourRun& face = bActive ? look.activeFace : look.inactiveFace;
        const COLORREF clrFace = canvas.Pixel(origin.x + 2, origin.y + y);
        EXPECT_TRUE(Between(clrFace, face.a, face.b)) << Hex(clrFace) << " not within " << Hex(face.a) << ".."
                                                      << Hex(face.b);
        // The close button's rectangle is set by drawing, so this container must have been drawn
        // under the current theme before it is read; the rectangle's centre is expected to show
        // the glyph rather than the face.
        CXTPDockingPaneCaptionButton* pClose = pContainer->FindCaptionButton(CaptionButtonClose);
        ASSERT_FALSE(pClose->m_rcButton.IsRectEmpty());
        const CPoint c = pClose->m_rcButton.CenterPoint();
        EXPECT_EQ(Hex(canvas.Pixel(origin.x + c.x, origin.y + c.y)),
                  Hex(bActive ? look.clrActiveGlyph : look.clrInactiveGlyph))
            << "close glyph";
        // The title starts 4 pixels in; the buttons stand at the right.
        const COLORREF clrText = bActive ? look.clrActiveText : look.clrInactiveText;
        // Counts exact matches of the text colour over every caption row, from x = 4 up to 20
        // pixels short of the close button; if the button starts within 24 pixels, the range is
        // empty and the check fails.
        int nText = 0;
        for (int yy = 1; yy < Manager().GetPaintManager()->m_nCaptionHeight; yy++)
            for (int x = 4; x < pClose->m_rcButton.left - 20; x++)
                nText += canvas.Pixel(origin.x + x, origin.y + yy) == clrText;
        EXPECT_GT(nText, 0) << "title pixels in " << Hex(clrText);
    }
    void CheckFrame(CDibCanvas& canvas, CPoint origin, const ThemeLook& look)
    {
        CRect rcFrame;
        m_pFloat->GetWindowRect(&rcFrame);
        const COLORREF clrFrame = look.clrFrame != CLR_NONE ? look.clrFrame : C(m_pFloat->IsActive() ? 31 : 30);
        // The outer line is sampled at the canvas's left edge, halfway down the frame's height.
        EXPECT_EQ(Hex(canvas.Pixel(origin.x, origin.y + rcFrame.Height() / 2)), Hex(clrFrame)) << "frame's outer line";
    }
    // Samples one theme's captions, close buttons and floating frame.
    void CheckTheme(int nTheme, XPScheme scheme)
    {
        UseTheme(nTheme);
        const ThemeLook look = LookOf(nTheme, scheme);
        // The active look is checked on container 701, which UseTheme focused, and the inactive
        // look on container 702.
        for (BOOL bActive : {TRUE, FALSE})
        {
            CXTPDockingPaneTabbedContainer* pContainer = m_pFrame->ContainerOf(bActive ? 701 : 702);
            std::unique_ptr<CDibCanvas> pCanvas = DrawContainer(pContainer);
            CheckCaption(*pCanvas, CPoint(0, 0), pContainer, bActive, look);
        }
        std::unique_ptr<CDibCanvas> pFrameCanvas = DrawFrame();
        CheckFrame(*pFrameCanvas, CPoint(0, 0), look);
    }
    // Forces a scheme (none included) for the rest of the test.
    static void ForceScheme(XPScheme scheme)
    {
        // The table is refreshed right after the scheme is set, so that colours read through C
        // from then on belong to the forced scheme.
        GetColorTable()->SetXPScheme(scheme);
        RefreshColorTable();
    }

    std::unique_ptr<CDockingTestFrame> m_pFrame;
    CXTPDockingPaneMiniWnd* m_pFloat = nullptr;
};
}  // namespace

TEST_F(DockingThemeTest, EachThemeDrawsCaptionsButtonsAndFramesInItsOwnColours)
{
    // With no scheme forced, LookOf's xpNone entries, built from table colours, apply to every
    // theme.
    ForceScheme(xpNone);
    for (int nTheme = 0; nTheme <= 10; nTheme++)
    {
        SCOPED_TRACE("theme " + std::to_string(nTheme));
        // LookOf describes theme 3 only without visual styles, so the theme is left out while they
        // are active.
        if (nTheme == 3 && Manager().GetPaintManager()->m_themeWindow.IsVisualStylesActive())
            continue;  // drawn by the visual style
        CheckTheme(nTheme, xpNone);
    }
}

TEST_F(DockingThemeTest, EachXPSchemeForcedGivesTheOfficeColours)
{
    // clrOfficeBackground is theme 2's expected background under each forced scheme.
    const struct
    {
        XPScheme scheme;
        COLORREF clrOfficeBackground;
    } cases[] = {
        {xpBlue, RGB(216, 231, 252)},
        {xpOlive, RGB(226, 231, 191)},
        {xpSilver, RGB(223, 223, 234)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("scheme " + std::to_string(c.scheme));
        ForceScheme(c.scheme);
        // Themes 2, 6, 7 and 9 take looks that depend on the scheme; theme 10's fixed look is
        // checked under each scheme as well.
        for (int nTheme : {2, 6, 7, 9, 10})
        {
            SCOPED_TRACE("theme " + std::to_string(nTheme));
            CheckTheme(nTheme, c.scheme);
        }
        // Theme 2 is selected again because theme 10 was the last one used, and then its
        // background and Luna flag are read.
        CXTPDockingPanePaintManager* pOffice = UseTheme(2);
        EXPECT_EQ(Hex(pOffice->m_clrBackground.GetColor()), Hex(c.clrOfficeBackground));
        EXPECT_TRUE(pOffice->m_bLunaColors);
    }
}

TEST_F(DockingThemeTest, ThemeSevenKeepsItsArialCaptionFontAcrossRefreshes)
{
    CXTPDockingPanePaintManager* pTheme = UseTheme(7);
    // The font is read once as chosen and once after a RefreshMetrics call, so a refresh that
    // switched to another font would fail the second pass.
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
    // The cast requires theme 10's paint manager to derive from CXTPDockingPaneFlatCaptionTheme.
    EXPECT_EQ(Hex(dynamic_cast<CXTPDockingPaneFlatCaptionTheme*>(pTheme)->m_clrActiveCaptionText.GetColor()),
              Hex(RGB(8, 55, 114)));
    EXPECT_EQ(pTheme->m_dwSplitterStyle, 0x8u);
    EXPECT_TRUE(pTheme->m_bLunaColors);
}

TEST_F(DockingThemeTest, APictureOfAllElevenThemes)
{
    ForceScheme(xpNone);
    const int nRowWidth = 760;
    const int nRowHeight = 150;
    // Each theme gets a 150-pixel row: the active container at x = 0, the inactive one at 250 and
    // the frame at 500. Row n starts at y = 150n, so theme 10 starts at 1500.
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
    // The sheet is written before any colour is checked, so the picture exists even when a check
    // fails.
    ASSERT_TRUE(sheet.WritePng("docking-themes.png"));
    // What the sheet shows, row by row.
    for (int nTheme = 0; nTheme <= 10; nTheme++)
    {
        SCOPED_TRACE("theme " + std::to_string(nTheme));
        if (nTheme == 3 && Manager().GetPaintManager()->m_themeWindow.IsVisualStylesActive())
            continue;
        UseTheme(nTheme);  // the buttons' places, as drawn
        // These drawings only set the close buttons' rectangles for this theme; the canvases are
        // dropped, and the pixels are read from the sheet drawn earlier.
        DrawContainer(m_pFrame->ContainerOf(701));
        DrawContainer(m_pFrame->ContainerOf(702));
        const ThemeLook look = LookOf(nTheme, xpNone);
        // The origins repeat the offsets each drawing was copied to, so the checks read the same
        // pixels as they would on the separate canvases.
        CheckCaption(sheet, CPoint(0, nTheme * nRowHeight), m_pFrame->ContainerOf(701), TRUE, look);
        CheckCaption(sheet, CPoint(250, nTheme * nRowHeight), m_pFrame->ContainerOf(702), FALSE, look);
        CheckFrame(sheet, CPoint(500, nTheme * nRowHeight), look);
    }
}

TEST_F(DockingThemeTest, EachThemesSelectedTabShowsItsColourSetsFace)
{
    // Attaching pane 702 to 701 puts two panes in container 701, so it shows the tab strip the
    // loop asserts.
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
        // The sample sits 4 pixels in from the selected tab's left and 3 down from its top, inside
        // its face.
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
        // Other themes must match each channel exactly; for themes 2 and 7, each channel may be
        // off by up to 4, so a face of (200, 220, 240) accepts a sample of (204, 216, 240).
        const int nTolerance = (nTheme == 2 || nTheme == 7) ? 4 : 0;
        EXPECT_LE(std::abs(GetRValue(clr) - GetRValue(clrFace)), nTolerance) << Hex(clr) << " for " << Hex(clrFace);
        EXPECT_LE(std::abs(GetGValue(clr) - GetGValue(clrFace)), nTolerance) << Hex(clr) << " for " << Hex(clrFace);
        EXPECT_LE(std::abs(GetBValue(clr) - GetBValue(clrFace)), nTolerance) << Hex(clr) << " for " << Hex(clrFace);
    }
    EXPECT_TRUE(sheet.WritePng("docking-themes-tabs.png"));
}
