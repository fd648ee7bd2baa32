/*
 * Tests how the command-bar paint managers draw and colour controls, by painting into a small
 * in-memory surface and checking chosen pixels against colour-table entries or fixed colours.
 * ThemeDrawingTest builds each theme through Make, which refreshes its metrics first. TearDown
 * releases every theme made that way and puts the colour table back to the automatic XP scheme, so
 * a scheme one test selects does not leak into the next. The State, With and InPopup helpers
 * describe one control state and its bar. CheckFrameFill and CheckTextColors then compare
 * table-driven cases, each under a SCOPED_TRACE of the state.
 */
#include "CXTPClassicTheme.h"
#include "CXTPColorTable.h"
#include "CXTPControls.h"
#include "CXTPFlatTheme.h"
#include "CXTPGradientTheme.h"
#include "CXTPGradientXPSchemeTheme.h"
#include "CXTPPaintManager.h"
#include "CXTPImageManagerIcon.h"
#include "CXTPImageManager.h"
#include "ThemeTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// An unusual colour that no theme is expected to paint, so a pixel that still holds it after a
// draw shows that the draw left it untouched.
const COLORREF kBackground = RGB(1, 2, 3);

// Splits a 0xRRGGBB literal into a COLORREF, e.g. HEX(0x123456) gives RGB(0x12, 0x34, 0x56). It is
// written in that order because COLORREF stores red in its low byte.
#define HEX(v) RGB(((v) >> 16) & 0xFF, ((v) >> 8) & 0xFF, (v) & 0xFF)

// One control state and the bar it sits on.
struct State
{
    int nSelected;
    int nPressed;
    BOOL bEnabled;
    int nChecked;
    BOOL bPopuped;
    XTPBarType barType;
    XTPBarPosition barPosition;
};

// Prints the seven fields as one integer vector for SCOPED_TRACE, so a failing case names the
// state it came from. BOOLs and enums convert to int.
std::string StateText(const State& s)
{
    return testing::PrintToString(std::vector<int>{s.nSelected, s.nPressed, s.bEnabled, s.nChecked, s.bPopuped,
                                                   s.barType, s.barPosition});
}

// Makes and refreshes a theme; puts the colour table's scheme back after.
class ThemeDrawingTest : public ::testing::Test
{
protected:
    // Each theme is refreshed before use and kept in m_themes for TearDown. Themes built with new
    // elsewhere are not released by the fixture.
    template <class Theme>
    Theme* Make()
    {
        Theme* pTheme = new Theme();
        pTheme->RefreshMetrics();
        m_themes.emplace_back(pTheme);
        return pTheme;
    }
    // release() gives up the unique_ptr's hold before InternalRelease, so the pointer is not also
    // deleted when m_themes is destroyed. The scheme reset needs RefreshColorTable to take effect.
    void TearDown() override
    {
        for (auto& p : m_themes)
            p.release()->InternalRelease();
        GetColorTable()->SetXPScheme(xpAutomatic);
        RefreshColorTable();
    }
    // Draws the state rectangle over the whole 20 x 16 surface.
    void DrawState(CXTPPaintManager* pTheme, const State& s)
    {
        // Refilling first means a state that paints nothing leaves every pixel at kBackground,
        // which is what an expected index of -1 checks for.
        m_surface.Fill(kBackground);
        pTheme->DrawRectangle(m_surface.DC(), CRect(0, 0, 20, 16), s.nSelected, s.nPressed, s.bEnabled, s.nChecked,
                              s.bPopuped, s.barType, s.barPosition);
    }

    std::vector<std::unique_ptr<CXTPPaintManager>> m_themes;
    // 20 x 16 pixels. CheckFrameFill's sample points (0, 0), (19, 15) and (10, 8) are its two
    // opposite corners and roughly its centre.
    CDibSurface m_surface{20, 16, kBackground};
};

// Frame (corner pixels) and fill (centre) by colour index; -1: untouched.
struct FrameFillCase
{
    State state;
    int nFrameTopLeft;
    int nFrameBottomRight;
    int nFill;
};

void CheckFrameFill(CDibSurface& surface, CXTPPaintManager* pTheme, const FrameFillCase& c)
{
    // An index of -1 stands for "not painted" and maps to kBackground; any other index is looked
    // up in the theme's own colour table.
    auto expected = [&](int nIndex) { return nIndex == -1 ? kBackground : pTheme->GetColor(nIndex); };
    EXPECT_EQ(ColorText(surface.Pixel(0, 0)), ColorText(expected(c.nFrameTopLeft)));
    EXPECT_EQ(ColorText(surface.Pixel(19, 15)), ColorText(expected(c.nFrameBottomRight)));
    EXPECT_EQ(ColorText(surface.Pixel(10, 8)), ColorText(expected(c.nFill)));
}

// Channel distance, for colours read from a gradient one pixel in.
int Distance(COLORREF a, COLORREF b)
{
    // The largest of the three channel differences, e.g. RGB(10, 20, 30) against RGB(14, 18, 30)
    // gives 4. Gradient tests accept up to 24 because they sample one pixel inside the ends.
    return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                     std::abs(GetBValue(a) - GetBValue(b))});
}

// An enabled, unselected, unpressed, unchecked control on a normal bar docked at the top; the base
// that the cases change.
const State kToolbarIdle{0, 0, TRUE, 0, FALSE, xtpBarTypeNormal, xtpBarTop};

// Keeps the bar type and position of s and replaces only the five control-state fields. Defaults
// give an enabled, unchecked, not-popuped state.
State With(State s, int nSelected, int nPressed, BOOL bEnabled = TRUE, int nChecked = 0, BOOL bPopuped = FALSE)
{
    s.nSelected = nSelected;
    s.nPressed = nPressed;
    s.bEnabled = bEnabled;
    s.nChecked = nChecked;
    s.bPopuped = bPopuped;
    return s;
}

State InPopup(State s)
{
    // Both the type and the position change. ClassicTextColours builds a separate state that
    // changes only the position, to tell the two apart.
    s.barType = xtpBarTypePopup;
    s.barPosition = xtpBarPopup;
    return s;
}

TEST_F(ThemeDrawingTest, ClassicStateRectangles)
{
    CXTPClassicTheme* pTheme = Make<CXTPClassicTheme>();
    // H and S are system colour indices; the classic frame is judged by which of the two lands on
    // the top-left and which on the bottom-right corner.
    const int H = COLOR_BTNHIGHLIGHT, S = COLOR_BTNSHADOW;
    // The fill is -1 in every toolbar case, so the classic theme is expected to leave the centre
    // alone there. Only the hot popup item is filled throughout.
    const FrameFillCase cases[] = {
        {kToolbarIdle, -1, -1, -1},
        {With(kToolbarIdle, 1, 0), H, S, -1},             // hot: raised
        {With(kToolbarIdle, 0, 1), H, S, -1},             // pressed, mouse off: raised
        {With(kToolbarIdle, 1, 1), S, H, -1},             // pressed: sunken
        {With(kToolbarIdle, 0, 2), S, H, -1},             // pressed from the keyboard
        {With(kToolbarIdle, 0, 0, TRUE, 0, TRUE), S, H, -1},  // popup open
        {With(kToolbarIdle, 1, 0, TRUE, 1), S, H, -1},    // checked and hot: sunken only
        {With(kToolbarIdle, 0, 0, FALSE), -1, -1, -1},    // disabled idle
        {With(kToolbarIdle, 0, 0, FALSE, 1), S, H, -1},   // disabled checked
        {With(kToolbarIdle, 2, 0, FALSE), S, H, -1},      // disabled, keyboard selection
        {With(kToolbarIdle, 1, 0, FALSE), -1, -1, -1},    // disabled, mouse selection
        {InPopup(With(kToolbarIdle, 1, 0)), COLOR_HIGHLIGHT, COLOR_HIGHLIGHT, COLOR_HIGHLIGHT},
        {InPopup(kToolbarIdle), -1, -1, -1},
    };
    for (const FrameFillCase& c : cases)
    {
        SCOPED_TRACE(StateText(c.state));
        DrawState(pTheme, c.state);
        CheckFrameFill(m_surface, pTheme, c);
    }

    // An idle checked button: sunken frame over the dithered pattern.
    DrawState(pTheme, With(kToolbarIdle, 0, 0, TRUE, 1));
    // The idle checked state gets a sunken frame like the other checked cases, but its centre is a
    // two-colour pattern instead of untouched.
    EXPECT_EQ(m_surface.Pixel(0, 0), pTheme->GetColor(S));
    // a and b are horizontal neighbours. The test accepts either phase of the pattern, but they
    // must be button face and highlight, one each.
    const COLORREF a = m_surface.Pixel(5, 5), b = m_surface.Pixel(6, 5);
    EXPECT_NE(a, kBackground);
    EXPECT_TRUE((a == pTheme->GetColor(COLOR_BTNFACE) && b == pTheme->GetColor(H)) ||
                (b == pTheme->GetColor(COLOR_BTNFACE) && a == pTheme->GetColor(H)));
    // The pixel below a equals the pixel to its right, so the pattern alternates both across and
    // down, like a checkerboard.
    EXPECT_EQ(m_surface.Pixel(5, 6), b);
}

struct TextCase
{
    State state;
    int nColor;
};

// Asks GetRectangleTextColor for each state and compares it, as text, with the theme's colour for
// the expected index.
void CheckTextColors(CXTPPaintManager* pTheme, std::initializer_list<TextCase> cases)
{
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(StateText(c.state));
        const State& s = c.state;
        EXPECT_EQ(ColorText(pTheme->GetRectangleTextColor(s.nSelected, s.nPressed, s.bEnabled, s.nChecked, s.bPopuped,
                                                          s.barType, s.barPosition)),
                  ColorText(pTheme->GetColor(c.nColor)));
    }
}

TEST_F(ThemeDrawingTest, ClassicTextColours)
{
    CXTPClassicTheme* pTheme = Make<CXTPClassicTheme>();
    // A normal bar type at the popup position, used to show which of type and position the text
    // colour follows.
    State onPopupPosition = kToolbarIdle;
    onPopupPosition.barPosition = xtpBarPopup;
    CheckTextColors(pTheme, {
                                {kToolbarIdle, COLOR_BTNTEXT},
                                {With(kToolbarIdle, 1, 1), COLOR_BTNTEXT},
                                {With(kToolbarIdle, 1, 0, FALSE), COLOR_GRAYTEXT},
                                {InPopup(kToolbarIdle), COLOR_BTNTEXT},
                                {InPopup(With(kToolbarIdle, 1, 0)), COLOR_HIGHLIGHTTEXT},
                                {InPopup(With(kToolbarIdle, 1, 0, FALSE)), COLOR_GRAYTEXT},
                                {onPopupPosition, COLOR_BTNTEXT},
                            });
    // With this index changed, both popup states switch to menu text. The top toolbar keeps button
    // text, so only popup states read selectedTextColorIndex.
    pTheme->selectedTextColorIndex = COLOR_MENUTEXT;
    CheckTextColors(pTheme, {{InPopup(kToolbarIdle), COLOR_MENUTEXT}, {onPopupPosition, COLOR_MENUTEXT},
                             {kToolbarIdle, COLOR_BTNTEXT}});
}

// Expected frame and fill entries of the flat theme's colour table. FlatStateRectangles uses them,
// and the gradient test without a scheme reuses them, except the popup-open case.
const FrameFillCase kFlatCases[] = {
    {kToolbarIdle, -1, -1, -1},
    {With(kToolbarIdle, 1, 0), 32, 32, 31},
    {With(kToolbarIdle, 0, 1), 32, 32, 31},  // pressed with the mouse off: the hot look
    {With(kToolbarIdle, 1, 1), 50, 50, 33},
    {With(kToolbarIdle, 0, 3), 50, 50, 33},
    {With(kToolbarIdle, 0, 0, TRUE, 1), 37, 37, 36},
    {With(kToolbarIdle, 0, 0, TRUE, 2), 37, 37, 51},
    {With(kToolbarIdle, 1, 0, TRUE, 2), 50, 50, 33},
    {With(kToolbarIdle, 1, 0, TRUE, 1), 50, 50, 33},
    {With(kToolbarIdle, 0, 0, TRUE, 0, TRUE), 43, 43, 30},
    {With(kToolbarIdle, 0, 0, FALSE), -1, -1, -1},
    {With(kToolbarIdle, 0, 0, FALSE, 1), 58, 58, 36},
    {InPopup(With(kToolbarIdle, 0, 0, FALSE, 1)), 58, 58, -1},
    {With(kToolbarIdle, 2, 0, FALSE), 32, 32, 31},
    {With(kToolbarIdle, 2, 0, FALSE, 1), 32, 32, 33},
    {InPopup(With(kToolbarIdle, 3, 0, FALSE)), 32, 32, 41},
    {InPopup(With(kToolbarIdle, 1, 0)), 32, 32, 31},
};

TEST_F(ThemeDrawingTest, FlatStateRectangles)
{
    CXTPFlatTheme* pTheme = Make<CXTPFlatTheme>();
    for (const FrameFillCase& c : kFlatCases)
    {
        SCOPED_TRACE(StateText(c.state));
        DrawState(pTheme, c.state);
        CheckFrameFill(m_surface, pTheme, c);
    }
}

TEST_F(ThemeDrawingTest, FlatTextColours)
{
    CXTPFlatTheme* pTheme = Make<CXTPFlatTheme>();
    State onPopupPosition = kToolbarIdle;
    onPopupPosition.barPosition = xtpBarPopup;
    CheckTextColors(pTheme, {
                                {InPopup(With(kToolbarIdle, 0, 0, FALSE)), 35},
                                {InPopup(With(kToolbarIdle, 1, 0)), 45},
                                {InPopup(kToolbarIdle), 44},
                                {With(kToolbarIdle, 1, 0, FALSE), 60},
                                {With(kToolbarIdle, 1, 0, TRUE, 0, TRUE), 46},
                                {With(kToolbarIdle, 0, 0, TRUE, 1), 45},
                                {With(kToolbarIdle, 0, 2), 47},
                                {With(kToolbarIdle, 0, 1), 45},
                                {kToolbarIdle, 46},
                                {onPopupPosition, 44},
                                {With(kToolbarIdle, 1, 1), 47},
                                {With(kToolbarIdle, 1, 0, TRUE, 1), 47},
                                {With(kToolbarIdle, 1, 0), 45},
                            });
}

// Under xpNone the gradient theme must match the flat expectations for every state but the open
// popup, which gets its own gradient.
TEST_F(ThemeDrawingTest, GradientWithoutASchemeIsFlatExceptForOpenPopups)
{
    GetColorTable()->SetXPScheme(xpNone);
    CXTPGradientTheme* pTheme = Make<CXTPGradientTheme>();
    ASSERT_FALSE(pTheme->highlightGradients);
    for (const FrameFillCase& c : kFlatCases)
    {
        // Open-popup states are skipped here and checked below against buttonGradient instead of a
        // flat fill.
        if (c.state.bPopuped)
            continue;
        SCOPED_TRACE(StateText(c.state));
        DrawState(pTheme, c.state);
        CheckFrameFill(m_surface, pTheme, c);
    }
    DrawState(pTheme, With(kToolbarIdle, 0, 0, TRUE, 0, TRUE));
    EXPECT_EQ(m_surface.Pixel(0, 0), pTheme->GetColor(43));
    // Rows 1 and 14 are the first and last rows inside the frame of the 16-high surface, so they
    // sit near the gradient's start and end.
    EXPECT_LE(Distance(m_surface.Pixel(10, 1), pTheme->buttonGradient.clrStart), 24);
    EXPECT_LE(Distance(m_surface.Pixel(10, 14), pTheme->buttonGradient.clrEnd), 24);
}

// Under xpSilver, highlightGradients is on and checked, hot and pressed states are drawn as
// vertical gradients with fixed colours.
TEST_F(ThemeDrawingTest, GradientUnderSilverHighlightsWithOrangeGradients)
{
    GetColorTable()->SetXPScheme(xpSilver);
    CXTPGradientTheme* pTheme = Make<CXTPGradientTheme>();
    ASSERT_TRUE(pTheme->highlightGradients);
    struct Case
    {
        State state;
        COLORREF clrFrame, clrTop, clrBottom;
    };
    const Case cases[] = {
        {With(kToolbarIdle, 0, 0, TRUE, 1), HEX(0x4B4B6F), HEX(0xFFD58C), HEX(0xFFAD55)},
        {With(kToolbarIdle, 1, 0), HEX(0x4B4B6F), HEX(0xFFF2C8), HEX(0xFFD497)},
        {With(kToolbarIdle, 1, 1), pTheme->GetColor(50), HEX(0xFE8E4B), HEX(0xFFCF8B)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(StateText(c.state));
        DrawState(pTheme, c.state);
        EXPECT_EQ(ColorText(m_surface.Pixel(0, 0)), ColorText(c.clrFrame));
        // The streamed ColorText shows the actual pixel when the distance check fails.
        EXPECT_LE(Distance(m_surface.Pixel(10, 1), c.clrTop), 24) << ColorText(m_surface.Pixel(10, 1));
        EXPECT_LE(Distance(m_surface.Pixel(10, 14), c.clrBottom), 24) << ColorText(m_surface.Pixel(10, 14));
    }
    // Two table entries that the silver scheme sets to fixed values.
    EXPECT_EQ(pTheme->GetColor(35), HEX(0x8D8D8D));
    EXPECT_EQ(pTheme->GetColor(61), HEX(0x7A7999));
}

TEST_F(ThemeDrawingTest, SchemeThemeTakesTheFixedSetOfEachScheme)
{
    struct Case
    {
        int nScheme;
        COLORREF clrToolBarStart, clrToolBarEnd, clrBarStart, clrBarEnd;
        COLORREF clr47;
    };
    // One row per scheme, giving the toolbar and bar gradient ends and entry 47. XTP_COLOR_UNSET
    // marks a row whose entry 47 is not checked.
    const Case cases[] = {
        {xpBlue, HEX(0xFAF9F5), HEX(0xC0C0A8), HEX(0xF7F5F9), HEX(0x7A7999), XTP_COLOR_UNSET},
        {xpOlive, HEX(0xFAF9F5), HEX(0xC0C0A8), HEX(0xECE9D8), HEX(0xACA899), HEX(0xFFFFFF)},
        {xpSilver, HEX(0xF3F4FA), HEX(0x9997B5), HEX(0xF7F5F9), HEX(0x7A7999), HEX(0x000000)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nScheme);
        // The scheme must be set before Make, because RefreshMetrics reads it. Every theme made in
        // the loop is released by TearDown.
        GetColorTable()->SetXPScheme(c.nScheme);
        CXTPGradientXPSchemeTheme* pTheme = Make<CXTPGradientXPSchemeTheme>();
        EXPECT_FALSE(pTheme->highlightGradients);
        EXPECT_TRUE(pTheme->singleSeparator);
        EXPECT_EQ(ColorText(pTheme->toolBarGradient.clrStart), ColorText(c.clrToolBarStart));
        EXPECT_EQ(ColorText(pTheme->toolBarGradient.clrEnd), ColorText(c.clrToolBarEnd));
        EXPECT_EQ(ColorText(pTheme->barGradient.clrStart), ColorText(c.clrBarStart));
        EXPECT_EQ(ColorText(pTheme->barGradient.clrEnd), ColorText(c.clrBarEnd));
        if (c.clr47 != XTP_COLOR_UNSET)
        {
            EXPECT_EQ(ColorText(pTheme->GetColor(47)), ColorText(c.clr47));
        }
        // Highlights are the flat theme's, in the scheme's colours.
        DrawState(pTheme, With(kToolbarIdle, 1, 0));
        EXPECT_EQ(m_surface.Pixel(0, 0), pTheme->GetColor(32));
        EXPECT_EQ(m_surface.Pixel(10, 8), pTheme->GetColor(31));
    }
}

TEST_F(ThemeDrawingTest, SwitchingFromOliveToSilverChangesTheSchemeColoursOfTheSameTheme)
{
    GetColorTable()->SetXPScheme(xpOlive);
    CXTPGradientXPSchemeTheme* pTheme = Make<CXTPGradientXPSchemeTheme>();
    EXPECT_EQ(pTheme->GetColor(47), HEX(0xFFFFFF));
    EXPECT_EQ(pTheme->barGradient.clrStart.GetColor(), HEX(0xECE9D8));
    // Changing the scheme alone is not enough; RefreshMetrics re-reads it, and after that the same
    // object reports the silver colours.
    GetColorTable()->SetXPScheme(xpSilver);
    pTheme->RefreshMetrics();
    EXPECT_EQ(pTheme->GetColor(47), HEX(0x000000));
    EXPECT_EQ(pTheme->barGradient.clrStart.GetColor(), HEX(0xF7F5F9));
    EXPECT_EQ(pTheme->barGradient.clrEnd.GetColor(), HEX(0x7A7999));
    EXPECT_EQ(pTheme->tearOffColor.GetColor(), HEX(0xC0C0D3));
}

TEST_F(ThemeDrawingTest, TheGlyphImageShadesTheKnobBetweenTheGradientColours)
{
    GetColorTable()->SetXPScheme(xpSilver);
    CXTPGradientXPSchemeTheme* pTheme = Make<CXTPGradientXPSchemeTheme>();
    // The test reads image 0 of glyphImages, which must exist once the theme is refreshed under a
    // scheme.
    ASSERT_NE(pTheme->glyphImages, nullptr);
    m_surface.Fill(kBackground);
    // ILD_TRANSPARENT lets the background show through where the image is transparent, which the
    // kBackground checks at (0, 0) and (15, 15) rely on.
    ImageList_Draw(pTheme->glyphImages, 0, m_surface.DC()->GetSafeHdc(), 0, 0, ILD_TRANSPARENT);
    const COLORREF clrStart = HEX(0xE8E8F1), clrEnd = HEX(0xB0AEC5);
    EXPECT_EQ(m_surface.Pixel(0, 0), kBackground);       // shade 255: transparent
    EXPECT_EQ(m_surface.Pixel(15, 15), kBackground);
    EXPECT_EQ(ColorText(m_surface.Pixel(13, 12)), ColorText(clrEnd));  // shade 0
    // Shade 252 at (4, 1): nearly the start colour.
    EXPECT_LE(Distance(m_surface.Pixel(4, 1), clrStart), 1);
    // Shade 126 at (1, 10): half way, per channel end - (end - start) * 126 / 255.
    const COLORREF clrHalf = RGB(0xB0 - (0xB0 - 0xE8) * 126 / 255, 0xAE - (0xAE - 0xE8) * 126 / 255,
                                 0xC5 - (0xC5 - 0xF1) * 126 / 255);
    EXPECT_EQ(ColorText(m_surface.Pixel(1, 10)), ColorText(clrHalf));
}

TEST_F(ThemeDrawingTest, CheckMarkArrowsAndBullet)
{
    CXTPClassicTheme* pTheme = Make<CXTPClassicTheme>();
    // An arbitrary colour, so the mark's pixels can be told apart from any table entry.
    const COLORREF clr = RGB(200, 10, 20);
    // Check mark centred at (10, 8).
    m_surface.Fill(kBackground);
    pTheme->DrawCheckMark(m_surface.DC(), CRect(0, 0, 20, 16), clr);
    // Points on both strokes of the mark. (6, 7) and (6, 8) show that the short stroke is at least
    // two pixels thick.
    for (const CPoint& pt : {CPoint(6, 7), CPoint(8, 9), CPoint(6, 8), CPoint(8, 10), CPoint(12, 5)})
        EXPECT_EQ(m_surface.Pixel(pt.x, pt.y), clr) << pt.x << "," << pt.y;
    EXPECT_EQ(m_surface.Pixel(13, 4), kBackground);  // the end pixel is left out
    EXPECT_EQ(m_surface.Pixel(10, 12), kBackground);
    // The bold mark repeats one pixel lower.
    pTheme->boldCheckMark = TRUE;
    m_surface.Fill(kBackground);
    pTheme->DrawCheckMark(m_surface.DC(), CRect(0, 0, 20, 16), clr);
    EXPECT_EQ(m_surface.Pixel(8, 11), clr);
    pTheme->boldCheckMark = FALSE;

    // Drop-down arrow in a 16-wide rectangle: f = 4, base at y = cy - 2.
    m_surface.Fill(kBackground);
    pTheme->DrawDropDownArrow(m_surface.DC(), CRect(0, 0, 16, 16), clr);
    // Centre x is 8, so f = 4 gives a base from x 4 to 12 on row 6. The apex is at (8, 10), four
    // rows down.
    EXPECT_EQ(m_surface.Pixel(4, 6), clr);
    EXPECT_EQ(m_surface.Pixel(12, 6), clr);
    EXPECT_EQ(m_surface.Pixel(8, 10), clr);
    // (8, 5) is one row above the base and (4, 9) is outside the narrowing triangle; both must
    // stay background.
    EXPECT_EQ(m_surface.Pixel(8, 5), kBackground);
    EXPECT_EQ(m_surface.Pixel(4, 9), kBackground);

    // Popup arrow: downward triangle at (10, 8) in the toolbar text colour.
    m_surface.Fill(kBackground);
    // Only the centre point (10, 8) is given. Row 7 is wider than row 9, since (8, 7) is painted
    // but only (10, 9) is checked, and row 11 is below the tip.
    pTheme->DrawPopupArrow(m_surface.DC(), nullptr, 10, 8, FALSE, FALSE, TRUE, FALSE);
    EXPECT_EQ(m_surface.Pixel(8, 7), pTheme->GetColor(COLOR_BTNTEXT));
    EXPECT_EQ(m_surface.Pixel(10, 9), pTheme->GetColor(COLOR_BTNTEXT));
    EXPECT_EQ(m_surface.Pixel(10, 11), kBackground);

    // Radio bullet: a disc of radius 2.25 round the centre of a 6 x 6 square.
    m_surface.Fill(RGB(255, 255, 255));
    pTheme->DrawRadioBullet(m_surface.DC(), CRect(0, 0, 10, 10), RGB(0, 0, 0));
    EXPECT_EQ(m_surface.Pixel(4, 4), RGB(0, 0, 0));
    EXPECT_EQ(m_surface.Pixel(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(m_surface.Pixel(0, 0), RGB(255, 255, 255));
    const COLORREF clrEdge = m_surface.Pixel(7, 5);  // distance 2.55: a blend
    EXPECT_GT(GetRValue(clrEdge), 0);
    EXPECT_LT(GetRValue(clrEdge), 255);
}

// The gripper's lines run along diagonals x + y = w + h - d. Walking the
// pixels at x = w - 2 upwards crosses them in turn: two shadow lines, one
// highlight line and a gap, three times, then nothing.
TEST_F(ThemeDrawingTest, StatusBarGripperLinesAndKeyboardTip)
{
    // useStatusStyle is switched off so that the line gripper below is drawn.
    CXTPClassicTheme* pTheme = Make<CXTPClassicTheme>();
    pTheme->useStatusStyle = FALSE;
    const int w = 20, h = 16;
    m_surface.Fill(kBackground);
    pTheme->DrawStatusBarGripper(m_surface.DC(), CRect(0, 0, w, h));
    const int S = COLOR_BTNSHADOW, H = COLOR_BTNHIGHLIGHT, N = -1;
    // Entry i is the diagonal d = 5 + i. The pixel checked is (w - 2, h - d + 2), whose x + y = 18
    // + 16 - d + 2 = w + h - d. For d = 5 that is (18, 13).
    const int expected[] = {S, S, H, N, S, S, H, N, S, S, H, N, N};  // d = 5 ... 17
    for (int i = 0; i < static_cast<int>(sizeof(expected) / sizeof(expected[0])); i++)
    {
        const int d = 5 + i;
        SCOPED_TRACE("diagonal " + std::to_string(d));
        const COLORREF clr = expected[i] == N ? kBackground : pTheme->GetColor(expected[i]);
        // ColorText comparisons print both colours on failure, alongside the diagonal number from
        // the trace.
        EXPECT_EQ(ColorText(m_surface.Pixel(w - 2, h - d + 2)), ColorText(clr));
    }
    // Each line leaves out its end pixel on the right edge; the bottom row
    // and the right column stay untouched.
    EXPECT_EQ(m_surface.Pixel(w - 1, h - 4), kBackground);
    EXPECT_EQ(m_surface.Pixel(w - 3, h - 1), kBackground);

    // A keyboard tip: the client area in the info colours, framed in the
    // system's shadow colour; grey text while the tip is disabled.
    HWND hTip = ::CreateWindowExA(0, "STATIC", "W", WS_POPUP, 0, 0, w, h, nullptr, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hTip, nullptr);
    CWnd tip;
    tip.Attach(hTip);
    // Counts pixels of one colour inside the one-pixel border, i.e. 18 x 14 = 252 pixels of the 20
    // x 16 surface.
    auto countInside = [&](COLORREF clr) {
        int n = 0;
        for (int y = 1; y < h - 1; y++)
            for (int x = 1; x < w - 1; x++)
                n += m_surface.Pixel(x, y) == clr;
        return n;
    };
    m_surface.Fill(kBackground);
    // With TRUE the call only measures: it returns a zero size here and leaves every inner pixel
    // at kBackground.
    EXPECT_EQ(pTheme->DrawKeyboardTip(m_surface.DC(), &tip, TRUE), CSize(0, 0));
    EXPECT_EQ(countInside(kBackground), (w - 2) * (h - 2)) << "measuring draws nothing";
    pTheme->DrawKeyboardTip(m_surface.DC(), &tip, FALSE);
    // The frame is compared with GetSysColor directly, while the inside uses the theme's table.
    EXPECT_EQ(m_surface.Pixel(0, 0), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(m_surface.Pixel(w - 1, h - 1), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(m_surface.Pixel(1, 1), pTheme->GetColor(COLOR_INFOBK));
    EXPECT_GT(countInside(pTheme->GetColor(COLOR_INFOTEXT)), 3);
    ::EnableWindow(hTip, FALSE);
    m_surface.Fill(kBackground);
    pTheme->DrawKeyboardTip(m_surface.DC(), &tip, FALSE);
    EXPECT_GT(countInside(pTheme->GetColor(COLOR_GRAYTEXT)), 3);
    // If the two entries share a colour, the absence of info text cannot be told from the presence
    // of grey text, so that check is only made when they differ.
    if (pTheme->GetColor(COLOR_GRAYTEXT) != pTheme->GetColor(COLOR_INFOTEXT))
    {
        EXPECT_EQ(countInside(pTheme->GetColor(COLOR_INFOTEXT)), 0);
    }
    // Detaching before DestroyWindow leaves the CWnd without the handle when it goes out of scope;
    // the window is destroyed explicitly.
    tip.Detach();
    ::DestroyWindow(hTip);
}

TEST_F(ThemeDrawingTest, FlatRadioMarksAreSmoothDiscs)
{
    CXTPFlatTheme* pTheme = Make<CXTPFlatTheme>();
    m_surface.Fill(RGB(255, 255, 255));
    // A checked, enabled mark in a 13 x 13 cell. Column 6 is its middle, so (6, 0) is the top of
    // the outline and (6, 6) is the centre.
    pTheme->DrawRadioButtonMark(m_surface.DC(), CRect(0, 0, 13, 13), TRUE, FALSE, FALSE, 1, TRUE);
    EXPECT_EQ(m_surface.Pixel(6, 0), pTheme->GetColor(52));            // outline
    EXPECT_EQ(m_surface.Pixel(6, 6), pTheme->GetColor(COLOR_BTNTEXT));  // the checked dot
    EXPECT_EQ(m_surface.Pixel(6, 3), pTheme->GetColor(COLOR_WINDOW));   // fill
    EXPECT_EQ(m_surface.Pixel(0, 0), RGB(255, 255, 255));                // outside the disc
    // A disabled mark takes the disabled entries.
    m_surface.Fill(RGB(255, 255, 255));
    // The same geometry unchecked and disabled: the outline takes entry 35 and the centre entry
    // 51, with no dot in the button-text colour.
    pTheme->DrawRadioButtonMark(m_surface.DC(), CRect(0, 0, 13, 13), TRUE, FALSE, FALSE, 0, FALSE);
    EXPECT_EQ(m_surface.Pixel(6, 0), pTheme->GetColor(35));
    EXPECT_EQ(m_surface.Pixel(6, 6), pTheme->GetColor(51));
}

}  // namespace

#include "CXTPPopupBar.h"

namespace {

// A popup bar with a hidden window at a screen place.
class CWindowPopupBar : public CXTPPopupBar
{
public:
    // The type and position are set before the window is attached. WS_POPUP without WS_VISIBLE
    // keeps the window hidden at the given screen rectangle.
    explicit CWindowPopupBar(const CRect& rcScreen)
    {
        SetType(xtpBarTypePopup);
        SetBarPosition(xtpBarPopup);
        Attach(::CreateWindowExA(0, "STATIC", "", WS_POPUP, rcScreen.left, rcScreen.top, rcScreen.Width(),
                                 rcScreen.Height(), nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr));
    }
    // Detach returns the handle only if one is still attached, so a popup whose window creation
    // failed destroys nothing.
    ~CWindowPopupBar() override
    {
        if (HWND hWnd = Detach())
            ::DestroyWindow(hWnd);
    }
};

TEST_F(ThemeDrawingTest, AFlatPopupOpensItsBorderWhereItTouchesItsMenuItem)
{
    CXTPFlatTheme* pTheme = Make<CXTPFlatTheme>();
    // The menu bar is moved to screen (100, 100). The item at x 10..50 then spans 40 pixels and
    // starts at screen x 110, the popup's left edge.
    CWindowBar menuBar(xtpBarTypeMenuBar, xtpBarTop, 200, 24);
    ::SetWindowPos(menuBar, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    menuBar.SetControls(new CXTPControls());
    CStateControl* pItem = new CStateControl(xtpControlPopup);
    menuBar.GetControls()->InsertAt(pItem, 0);
    pItem->SetRect(CRect(10, 2, 50, 22));

    CWindowPopupBar popup(CRect(110, 121, 190, 181));
    popup.SetControlPopup(pItem);
    CDibSurface surface(80, 60, kBackground);
    // FillCommandBar reads where the popup sits relative to its control's item to decide where the
    // top border opens.
    pTheme->FillCommandBar(surface.DC(), &popup);
    EXPECT_EQ(surface.Pixel(0, 0), pTheme->GetColor(43));   // the border beside the joint
    // The opening runs from x 1 to 38, which is the item's 40-pixel width minus one border pixel
    // at each end. Pixels 0 and 39 keep the border entry.
    EXPECT_EQ(surface.Pixel(1, 0), pTheme->GetColor(30));   // the joint
    EXPECT_EQ(surface.Pixel(38, 0), pTheme->GetColor(30));
    EXPECT_EQ(surface.Pixel(39, 0), pTheme->GetColor(43));
    EXPECT_EQ(surface.Pixel(60, 0), pTheme->GetColor(43));
    // An inner pixel is filled with entry 41.
    EXPECT_EQ(surface.Pixel(20, 30), pTheme->GetColor(41));

    // A popup away from its item keeps its whole border.
    ::SetWindowPos(popup, nullptr, 110, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pTheme->FillCommandBar(surface.DC(), &popup);
    EXPECT_EQ(surface.Pixel(10, 0), pTheme->GetColor(43));
    // The popup's link to the item and the bar's controls are cleared before the locals are
    // destroyed.
    popup.SetControlPopup(nullptr);
    menuBar.SetControls(nullptr);
}

// A 16 x 16 image for the command id in the process's image manager: a
// square of the colour from (1, 1) to (14, 14) inside a transparent border
// (the top-left pixel's colour is the transparent one).
void AddSquareImage(UINT nID, COLORREF clr)
{
    CBitmap bitmap;
    // The 1 is the border width that leaves the square at 1..14. Each test uses its own command id
    // because the image manager is shared by the process.
    bitmap.Attach(CreateSquareBitmap(RGB(255, 0, 255), clr, 1));
    GetImageManager()->AddImagesFromBitmap(&bitmap, &nID, 1, CSize(16, 16));
}

// The icon column of a flat menu item: with the double gripper a check cell
// and then an image cell (the check mark shows even beside an image);
// without a gripper the cell moves right by half the column gap and a
// label's background starts at the item's left edge.
TEST_F(ThemeDrawingTest, FlatMenuItemColumnsFollowTheGripperKind)
{
    const UINT kImageId = 41001;
    const COLORREF kImage = RGB(200, 30, 40);
    AddSquareImage(kImageId, kImage);
    CXTPFlatTheme* pTheme = Make<CXTPFlatTheme>();
    // W is the icon column width: the image size plus 4, or the control height plus 4 if larger.
    // E.g. with a control height of 22, W is 26 and a centred image starts at (26 - 16) / 2 = 5.
    const int W = std::max(16 + 4, pTheme->controlHeight + 4);
    // The item is at least 24 high and never lower than the column is wide.
    const int nHeight = std::max(24, W);
    const int nGap = pTheme->popupTextGap / 2;
    struct Case
    {
        const char* name;
        BOOL bDoubleGripper;
        BOOL bGripper;
        XTPControlType type;
        int nImageLeft;     // the image's left edge
        BOOL bCheckMark;
        int nCheckCentreX;  // centre of the check box
    };
    const Case cases[] = {
        {"single gripper: image over the checked box", FALSE, TRUE, xtpControlButton, (W - 16) / 2, FALSE, W / 2},
        {"double gripper: mark in the first cell, image in the second", TRUE, TRUE, xtpControlButton,
         W + (W - 16) / 2, TRUE, W / 2},
        {"no gripper: the cell moves by half the gap", FALSE, FALSE, xtpControlButton, nGap + (W - 16) / 2, FALSE,
         nGap + W / 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CXTPPopupBar* pBar = CXTPPopupBar::CreatePopupBar(nullptr);
        pBar->SetDoubleGripper(c.bDoubleGripper);
        pBar->SetShowGripper(c.bGripper);
        CStateControl* pItem = new CStateControl(c.type);
        pBar->GetControls()->InsertAt(pItem, 0);
        pItem->SetID(static_cast<int>(kImageId));
        pItem->SetIconId(static_cast<int>(kImageId));
        pItem->SetCaption("Item");
        pItem->SetChecked(1);
        pItem->SetRect(CRect(0, 0, 200, nHeight));
        CDibSurface surface(200, nHeight, kBackground);
        pTheme->DrawPopupBarControl(surface.DC(), pItem, TRUE);
        const int y = nHeight / 2;
        // The image's border pixel keeps the transparent look, the square covers offsets 1 to 14,
        // and offset 15 is outside it again. These four probes pin the image's left edge exactly.
        EXPECT_NE(surface.Pixel(c.nImageLeft, y), kImage);
        EXPECT_EQ(surface.Pixel(c.nImageLeft + 1, y), kImage);
        EXPECT_EQ(surface.Pixel(c.nImageLeft + 14, y), kImage);
        EXPECT_NE(surface.Pixel(c.nImageLeft + 15, y), kImage);
        // Writes one PNG per case, numbered by its index in cases, to inspect the drawing.
        surface.WritePng((std::string("flat_menu_item_") + std::to_string(&c - cases) + ".png").c_str());
        // The mark's stroke below its centre (-2, +1), in black.
        EXPECT_EQ(surface.Pixel(c.nCheckCentreX - 2, y + 1) == RGB(0, 0, 0), c.bCheckMark != FALSE);
        // Popup bars from CreatePopupBar are released here by reference count, not through
        // m_themes.
        pBar->InternalRelease();
    }

    // A label: its background (entry 56) starts after the column, or at its
    // left edge when the bar shows no gripper.
    for (const BOOL bGripper : {TRUE, FALSE})
    {
        SCOPED_TRACE(bGripper ? "label under a gripper" : "label without a gripper");
        CXTPPopupBar* pBar = CXTPPopupBar::CreatePopupBar(nullptr);
        pBar->SetShowGripper(bGripper);
        CStateControl* pLabel = new CStateControl(xtpControlLabel);
        pBar->GetControls()->InsertAt(pLabel, 0);
        pLabel->SetCaption("Label");
        pLabel->SetRect(CRect(0, 0, 200, nHeight));
        CDibSurface surface(200, nHeight, kBackground);
        pTheme->DrawPopupBarControl(surface.DC(), pLabel, TRUE);
        // W + 1 lies past the icon column in both cases, so the label background is always there.
        EXPECT_EQ(surface.Pixel(W + 1, 1), pTheme->GetColor(56));
        // At x 1, inside the column, the label background shows only without a gripper.
        EXPECT_EQ(surface.Pixel(1, 1), bGripper ? kBackground : pTheme->GetColor(56));
        pBar->InternalRelease();
    }
}

// An indeterminate (checked state 2) enabled image is drawn as a disabled
// one, and only its being an alpha image decides between the silhouette
// (entry 40) and the disabled image: the disabled-icons setting does not.
TEST_F(ThemeDrawingTest, AnIndeterminateImageIsASilhouetteUnlessItIsAnAlphaImage)
{
    const UINT kImageId = 41002;
    AddSquareImage(kImageId, RGB(20, 160, 60));
    CXTPImageManagerIcon* pIcon = GetImageManager()->GetImage(kImageId, 16);
    ASSERT_NE(pIcon, nullptr);
    // The silhouette rule applies only to non-alpha images, so the test first checks that the
    // added bitmap is not one.
    ASSERT_FALSE(pIcon->IsAlphaIcon());
    CXTPFlatTheme* pTheme = Make<CXTPFlatTheme>();
    for (const BOOL bDisabledIcons : {FALSE, TRUE})
    {
        SCOPED_TRACE(bDisabledIcons);
        // Both values of UseDisabledIcons must give the same silhouette colour (entry 40) at the
        // image's centre.
        pTheme->UseDisabledIcons = bDisabledIcons;
        m_surface.Fill(kBackground);
        // The control is enabled with checked state 2. The centre (10, 8) lies inside the square
        // drawn from x 2.
        pTheme->DrawImage(m_surface.DC(), CPoint(2, 0), CSize(16, 16), pIcon, FALSE, FALSE, TRUE, 2, FALSE, FALSE);
        EXPECT_EQ(ColorText(m_surface.Pixel(10, 8)), ColorText(pTheme->GetColor(40)));
    }
}

TEST_F(ThemeDrawingTest, DisabledCaptionsAreEmbossedAndMnemonicsFollowTheCues)
{
    // Built with new instead of Make and handed to the bar, so it is not in m_themes and TearDown
    // does not release it.
    CXTPClassicTheme* pTheme = new CXTPClassicTheme();
    CWindowBar bar(xtpBarTypeNormal, xtpBarTop, 100, 24);
    bar.SetPaintManager(pTheme);
    ASSERT_EQ(bar.GetPaintManager(), pTheme);
    bar.SetControls(new CXTPControls());
    CStateControl* pButton = new CStateControl(xtpControlButton);
    bar.GetControls()->InsertAt(pButton, 0);
    pButton->SetCaption("Wide Caption");
    pButton->SetStyle(1);
    // The surface starts in button face, so count only sees pixels the caption drawing changes to
    // other colours.
    CDibSurface surface(100, 24, pTheme->GetColor(COLOR_BTNFACE));
    // The button's own size is used as its rectangle, so count scans just the button.
    const CSize sz = pButton->GetSize(surface.DC());
    pButton->SetRect(CRect(0, 0, sz.cx, sz.cy));
    auto count = [&](COLORREF clr) {
        int n = 0;
        for (int y = 0; y < sz.cy; y++)
            for (int x = 0; x < sz.cx; x++)
                n += surface.Pixel(x, y) == clr;
        return n;
    };
    const COLORREF clrHighlight = pTheme->GetColor(COLOR_BTNHIGHLIGHT);
    pButton->SetEnabled(FALSE);
    pButton->Draw(surface.DC());
    // More than ten highlight pixels, next to grey text, are taken as the embossed copy of the
    // disabled caption.
    EXPECT_GT(count(clrHighlight), 10);
    EXPECT_GT(count(pTheme->GetColor(COLOR_GRAYTEXT)), 10);

    // With embossing off the disabled caption draws no highlight pixels at all.
    pTheme->embossDisabledText = FALSE;
    surface.Fill(pTheme->GetColor(COLOR_BTNFACE));
    pButton->Draw(surface.DC());
    EXPECT_EQ(count(clrHighlight), 0);

    // An underlined mnemonic only while the cues are shown: the underline
    // adds a run of text pixels along the caption's baseline.
    pButton->SetEnabled(TRUE);
    pButton->SetCaption("&Wide Caption");
    // keyboardCues 0 hides the mnemonic underline and 1 shows it. The difference in button-text
    // pixels is the underline's run.
    pTheme->keyboardCues = 0;
    surface.Fill(pTheme->GetColor(COLOR_BTNFACE));
    pButton->Draw(surface.DC());
    const int nHidden = count(pTheme->GetColor(COLOR_BTNTEXT));
    pTheme->keyboardCues = 1;
    surface.Fill(pTheme->GetColor(COLOR_BTNFACE));
    pButton->Draw(surface.DC());
    const int nShown = count(pTheme->GetColor(COLOR_BTNTEXT));
    EXPECT_GT(nShown, nHidden + 3);
    bar.SetControls(nullptr);
}

TEST_F(ThemeDrawingTest, PopupAnimationsDrawNothingWithoutStepsAndTheFadeNoIntermediateFrameInOneStep)
{
    CXTPClassicTheme* pTheme = Make<CXTPClassicTheme>();
    // A zero duration. The steps count alone then decides what reaches dest.
    pTheme->animationDuration = 0;
    CDibSurface dest(16, 16, RGB(255, 255, 255));
    CDibSurface source(16, 16, RGB(0, 0, 0));
    // Zero steps must leave dest white for unfold, slide and fade alike.
    pTheme->animationSteps = 0;
    for (int nKind : {xtpAnimateUnfold, xtpAnimateSlide, xtpAnimateFade})
    {
        pTheme->AnimatePopupBar(dest.DC(), source.DC(), CRect(0, 0, 16, 16), nKind);
        EXPECT_EQ(dest.Pixel(8, 8), RGB(255, 255, 255)) << nKind;
    }
    pTheme->animationSteps = 1;
    // A single fade step also leaves dest white: no intermediate frame is drawn.
    pTheme->AnimatePopupBar(dest.DC(), source.DC(), CRect(0, 0, 16, 16), xtpAnimateFade);
    EXPECT_EQ(dest.Pixel(8, 8), RGB(255, 255, 255));
    // Two fade steps: one frame half way.
    pTheme->animationSteps = 2;
    pTheme->AnimatePopupBar(dest.DC(), source.DC(), CRect(0, 0, 16, 16), xtpAnimateFade);
    // Two steps give one frame half way from white to black: 128 * 255 / 256 = 127 in each
    // channel.
    EXPECT_EQ(dest.Pixel(8, 8), RGB(128 * 255 / 256, 128 * 255 / 256, 128 * 255 / 256));
    // One unfold step copies the whole source.
    pTheme->animationSteps = 1;
    // dest is refilled because the fade above left it grey; unfold then must cover the far corner
    // (15, 15) in one step.
    dest.Fill(RGB(255, 255, 255));
    pTheme->AnimatePopupBar(dest.DC(), source.DC(), CRect(0, 0, 16, 16), xtpAnimateUnfold);
    EXPECT_EQ(dest.Pixel(15, 15), RGB(0, 0, 0));
}

TEST_F(ThemeDrawingTest, ExpandButtonsSitAtTheBarsEnd)
{
    CXTPClassicTheme* pTheme = Make<CXTPClassicTheme>();
    struct Case
    {
        XTPBarPosition position;
        CRect rcExpected;
    };
    // On a 24 x 100 bar, left and popup positions put the expand button across the bar's end. A
    // top position yields a different rectangle.
    const Case cases[] = {{xtpBarLeft, CRect(2, 87, 22, 98)},
                          {xtpBarPopup, CRect(2, 87, 22, 98)},
                          {xtpBarTop, CRect(11, 2, 22, 98)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.position);
        CWindowBar bar(xtpBarTypeNormal, c.position, 24, 100);
        CStateControl button;
        button.InternalAddRef();
        CSize szBar(24, 100);
        // DrawSpecialControl places the button by setting its rectangle, which the test reads back
        // with GetRect.
        pTheme->DrawSpecialControl(m_surface.DC(), xtpButtonExpandToolbar, &button, &bar, FALSE, &szBar);
        EXPECT_EQ(button.GetRect(), c.rcExpected);
        // The base caption belongs to floating bars only.
        EXPECT_EQ(pTheme->CXTPPaintManager::DrawFloatingBarCaption(m_surface.DC(), &bar, FALSE), CSize(0, 0));
    }
}

}  // namespace
