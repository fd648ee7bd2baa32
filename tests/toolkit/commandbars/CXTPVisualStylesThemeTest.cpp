#include "CXTPClassicTheme.h"
#include "CXTPVisualStylesTheme.h"
#include "CXTPControlEdit.h"
#include "CXTPControls.h"
#include "CXTPFontGuard.h"
#include "CXTPCommandBars.h"
#include "CXTPDockBar.h"
#include "CXTPToolBar.h"
#include "CommandBarsFrameFixture.h"
#include "ThemeTestHelpers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

const COLORREF kBack = RGB(1, 2, 3);

// The number of pixels in which two surfaces of one size differ.
int DifferingPixels(CDibSurface& a, CDibSurface& b)
{
    int n = 0;
    for (int y = 0; y < a.m_nHeight; y++)
        for (int x = 0; x < a.m_nWidth; x++)
            n += a.Pixel(x, y) != b.Pixel(x, y);
    return n;
}

// Visual-style functions from a library that does not exist: every style
// stays closed, as with visual styles switched off.
CXTPUxThemeFunctions* StylesOffFunctions()
{
    static CXTPUxThemeFunctions s_functions("lantrove_no_such_library.dll", 0x60000);
    return &s_functions;
}

// The recording style library of the tests: every class is open.
CXTPUxThemeFunctions* RecordingFunctions()
{
    static CXTPUxThemeFunctions s_functions("lantrove_cbars_recordingstyle.dll", 0x60000);
    return &s_functions;
}

// One background the recording library was asked to draw.
struct StyleCall
{
    int theme;  // 1 REBAR, 2 TOOLBAR, 3 COMBOBOX, 4 WINDOW, 5 SPIN
    int part;
    int state;
    CRect rc;
    bool operator==(const StyleCall& o) const
    {
        return theme == o.theme && part == o.part && state == o.state && rc == o.rc;
    }
};

std::ostream& operator<<(std::ostream& os, const StyleCall& c)
{
    return os << "{" << c.theme << "," << c.part << "," << c.state << ", (" << c.rc.left << "," << c.rc.top << ","
              << c.rc.right << "," << c.rc.bottom << ")}";
}

// Reads and forgets what the recording library was asked to draw.
std::vector<StyleCall> TakeStyleCalls()
{
    HMODULE hModule = ::GetModuleHandleA("lantrove_cbars_recordingstyle.dll");
    auto pfnCount = reinterpret_cast<int (*)()>(reinterpret_cast<void (*)()>(::GetProcAddress(hModule, "RecordedCount")));
    auto pfnCall = reinterpret_cast<void (*)(int, int*, int*, int*, RECT*)>(
        reinterpret_cast<void (*)()>(::GetProcAddress(hModule, "RecordedCall")));
    auto pfnClear = reinterpret_cast<void (*)()>(reinterpret_cast<void (*)()>(::GetProcAddress(hModule, "ClearRecorded")));
    std::vector<StyleCall> calls;
    if (!pfnCount || !pfnCall || !pfnClear)
        return calls;
    for (int i = 0; i < pfnCount(); i++)
    {
        StyleCall c;
        RECT rc;
        pfnCall(i, &c.theme, &c.part, &c.state, &rc);
        c.rc = rc;
        calls.push_back(c);
    }
    pfnClear();
    return calls;
}

// Reads and forgets the text and buffered-paint calls of the recording
// library, one line each.
std::string TakeStyleEvents()
{
    HMODULE hModule = ::GetModuleHandleA("lantrove_cbars_recordingstyle.dll");
    auto pfnTake = reinterpret_cast<int (*)(char*, int)>(reinterpret_cast<void (*)()>(::GetProcAddress(hModule, "TakeEvents")));
    if (!pfnTake)
        return "no recording library";
    std::string events(static_cast<size_t>(pfnTake(nullptr, 0)) + 1, '\0');
    pfnTake(&events[0], static_cast<int>(events.size()));
    events.resize(events.size() - 1);
    return events;
}

// An edit control whose selected and pressed states a test sets.
class CSpinEdit : public CXTPControlEdit
{
public:
    void SetStates(int nSelected, int nPressed)
    {
        m_bSelected = nSelected;
        m_bPressed = nPressed;
    }
};

// A split button popup whose enabled state a test sets (3: the drop-down
// part disabled).
class CSplitControl : public CStateControl
{
public:
    CSplitControl() : CStateControl(xtpControlSplitButtonPopup) {}
    void SetEnabledState(int nEnabled) { m_bEnabled = nEnabled; }
    void SetCheckedState(int nChecked) { m_bChecked = nChecked; }
};

struct RectangleCase
{
    const char* name;
    BOOL selected, pressed, enabled, checked, popuped;
    int state;  // the "TOOLBAR" button state the theme must draw
};

const RectangleCase kRectangleCases[] = {
    {"normal", FALSE, FALSE, TRUE, FALSE, FALSE, 1},
    {"hot", TRUE, FALSE, TRUE, FALSE, FALSE, 2},
    {"pressed", TRUE, TRUE, TRUE, FALSE, FALSE, 3},
    {"popup open", FALSE, FALSE, TRUE, FALSE, TRUE, 3},
    {"checked", FALSE, FALSE, TRUE, TRUE, FALSE, 5},
    {"checked hot", TRUE, FALSE, TRUE, TRUE, FALSE, 6},
    {"checked hot pressed", TRUE, TRUE, TRUE, TRUE, FALSE, 3},
    {"indeterminate hot", TRUE, FALSE, TRUE, 2, FALSE, 2},
    {"disabled", FALSE, FALSE, FALSE, FALSE, FALSE, 4},
    {"checked disabled", FALSE, FALSE, FALSE, TRUE, FALSE, 3},
};

template <class Theme>
Theme* Refreshed(Theme* pTheme)
{
    pTheme->RefreshMetrics();
    return pTheme;
}

// Draws the same set of operations through a theme into a surface.
void DrawSampler(CXTPClassicTheme* pTheme, CDibSurface& s)
{
    int x = 2;
    for (const RectangleCase& c : kRectangleCases)
    {
        for (XTPBarType type : {xtpBarTypeNormal, xtpBarTypePopup})
            pTheme->DrawRectangle(s.DC(), CRect(x, type == xtpBarTypeNormal ? 2 : 28, x + 24, type == xtpBarTypeNormal ? 24 : 50),
                                  c.selected, c.pressed, c.enabled, c.checked, c.popuped, type, xtpBarTop);
        x += 26;
    }
    CSplitControl split;
    split.SetRect(CRect(2, 56, 42, 78));
    split.SetStates(TRUE, FALSE);
    pTheme->DrawSplitButtonFrame(s.DC(), &split, split.GetRect());
    pTheme->DrawEditFrame(s.DC(), CRect(50, 56, 110, 76), TRUE, TRUE);
    pTheme->DrawComboButton(s.DC(), CRect(112, 56, 127, 76), TRUE, TRUE, FALSE);
    pTheme->DrawComboButton(s.DC(), CRect(130, 56, 145, 76), TRUE, FALSE, TRUE);
}

TEST(VisualStylesTheme, StylesOffDrawsAsTheClassicTheme)
{
    CXTPVisualStylesTheme* pTheme = Refreshed(new CXTPVisualStylesTheme(StylesOffFunctions()));
    CXTPClassicTheme* pClassic = Refreshed(new CXTPClassicTheme());
    ASSERT_FALSE(pTheme->IsStylesOpen());

    CDibSurface styled(280, 84, kBack), classic(280, 84, kBack);
    DrawSampler(pTheme, styled);
    DrawSampler(pClassic, classic);
    EXPECT_EQ(DifferingPixels(styled, classic), 0);
    styled.WritePng("theme3_styles_off.png");

    // Bars and dock bars fill as the classic theme does.
    const XTPBarPosition positions[] = {xtpBarTop, xtpBarLeft, xtpBarFloating, xtpBarPopup};
    for (XTPBarPosition pos : positions)
    {
        SCOPED_TRACE(pos);
        CWindowBar bar(pos == xtpBarPopup ? xtpBarTypePopup : xtpBarTypeNormal, pos, 60, 30);
        CDibSurface a(60, 30, kBack), b(60, 30, kBack);
        pTheme->FillCommandBar(a.DC(), &bar);
        pClassic->FillCommandBar(b.DC(), &bar);
        EXPECT_EQ(DifferingPixels(a, b), 0);
        EXPECT_EQ(pTheme->DrawFloatingBarCaption(a.DC(), &bar, FALSE),
                  pClassic->DrawFloatingBarCaption(b.DC(), &bar, FALSE));
    }

    // Only the constructor values differ: menu text colour for unselected
    // popup items, faded icons, the status and button styles asked for.
    EXPECT_EQ(pTheme->GetRectangleTextColor(FALSE, FALSE, TRUE, FALSE, FALSE, xtpBarTypePopup, xtpBarPopup),
              pTheme->GetColor(COLOR_MENUTEXT));
    EXPECT_EQ(pClassic->GetRectangleTextColor(FALSE, FALSE, TRUE, FALSE, FALSE, xtpBarTypePopup, xtpBarPopup),
              pClassic->GetColor(COLOR_BTNTEXT));
    EXPECT_TRUE(pTheme->UseFadedIcons);
    EXPECT_FALSE(pClassic->UseFadedIcons);
    EXPECT_TRUE(pTheme->useStatusStyle && pTheme->useButtonStyle);
    EXPECT_EQ(pTheme->GetWorkspaceTabStyle(), 3);
    pClassic->InternalRelease();
    pTheme->InternalRelease();
}

class VisualStylesOn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        theme = Refreshed(new CXTPVisualStylesTheme(RecordingFunctions()));
        ASSERT_TRUE(theme->IsStylesOpen());
        TakeStyleCalls();
    }
    void TearDown() override
    {
        if (theme)
            theme->InternalRelease();
    }

    CXTPVisualStylesTheme* theme = nullptr;
};

TEST_F(VisualStylesOn, ToolbarButtonStatesAreTheStylesParts)
{
    const CRect rc(0, 0, 24, 22);
    for (const RectangleCase& c : kRectangleCases)
    {
        SCOPED_TRACE(c.name);
        CDibSurface s(24, 22, kBack);
        theme->DrawRectangle(s.DC(), rc, c.selected, c.pressed, c.enabled, c.checked, c.popuped, xtpBarTypeNormal,
                             xtpBarTop);
        const std::vector<StyleCall> expected = {{2, 1, c.state, rc}};
        EXPECT_EQ(TakeStyleCalls(), expected);
    }
}

TEST_F(VisualStylesOn, PopupItemsUseTheMenuHighlight)
{
    CDibSurface s(30, 20, kBack);
    theme->DrawRectangle(s.DC(), CRect(0, 0, 30, 20), TRUE, FALSE, TRUE, FALSE, FALSE, xtpBarTypePopup, xtpBarPopup);
    EXPECT_EQ(ColorText(s.Pixel(15, 10)), ColorText(theme->GetColor(COLOR_MENUHILIGHT)));
    EXPECT_EQ(ColorText(s.Pixel(0, 10)), ColorText(theme->GetColor(COLOR_HIGHLIGHT)));
    CDibSurface idle(30, 20, kBack);
    theme->DrawRectangle(idle.DC(), CRect(0, 0, 30, 20), FALSE, FALSE, TRUE, FALSE, FALSE, xtpBarTypePopup,
                         xtpBarPopup);
    EXPECT_EQ(ColorText(idle.Pixel(15, 10)), ColorText(kBack));
    EXPECT_TRUE(TakeStyleCalls().empty());
    // A checked popup item still takes the toolbar button.
    theme->DrawRectangle(idle.DC(), CRect(0, 0, 30, 20), FALSE, FALSE, TRUE, TRUE, FALSE, xtpBarTypePopup,
                         xtpBarPopup);
    const std::vector<StyleCall> expected = {{2, 1, 5, CRect(0, 0, 30, 20)}};
    EXPECT_EQ(TakeStyleCalls(), expected);
}

TEST_F(VisualStylesOn, SplitButtonDropDownFollowsTheEnabledState)
{
    const struct
    {
        const char* name;
        BOOL selected;
        int pressed;
        int enabledState;
        BOOL checked;
        BOOL popuped;
        int buttonState, dropState;
    } cases[] = {
        {"normal", FALSE, 0, 1, FALSE, FALSE, 1, 1},
        {"hot", TRUE, 0, 1, FALSE, FALSE, 2, 2},
        {"pressed", TRUE, 1, 1, FALSE, FALSE, 3, 3},
        {"checked", FALSE, 0, 1, TRUE, FALSE, 5, 5},
        {"open", FALSE, 0, 1, FALSE, TRUE, 2, 3},
        {"drop-down disabled", TRUE, 0, 3, FALSE, FALSE, 2, 4},
        {"disabled", TRUE, 0, 0, FALSE, FALSE, 4, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSplitControl split;
        split.SetEnabledState(c.enabledState);
        split.SetCheckedState(c.checked);
        split.SetStates(c.selected, c.pressed, c.popuped);
        CDibSurface s(40, 22, kBack);
        theme->DrawSplitButtonFrame(s.DC(), &split, CRect(0, 0, 40, 22));
        const std::vector<StyleCall> expected = {{2, 3, c.buttonState, CRect(0, 0, 28, 22)},
                                                 {2, 4, c.dropState, CRect(28, 0, 40, 22)}};
        EXPECT_EQ(TakeStyleCalls(), expected);
    }
}

// The frame of the application with the visual-styles theme over the
// recording style library, and a toolbar on each of the other three sides.
class VisualStylesFrame : public CommandBarsFrameTest
{
protected:
    void SetUp() override
    {
        CommandBarsFrameTest::SetUp();
        m_pTheme = new CXTPVisualStylesTheme(RecordingFunctions());
        m_pBars->SetPaintManager(m_pTheme);
        ASSERT_TRUE(m_pTheme->IsStylesOpen());
        for (int nSide : {xtpBarBottom, xtpBarLeft, xtpBarRight})
        {
            CXTPToolBar* pBar = m_pBars->Add("Side", nSide);
            ASSERT_NE(pBar, nullptr);
            const UINT ids[] = {kNew, kOpen};
            pBar->SetButtons(ids, 2);
        }
        Settle();
        TakeStyleCalls();
    }
    CXTPVisualStylesTheme* m_pTheme = nullptr;  // the container's
};

// What the recording library fills for a part.
COLORREF RecordedFill(int nTheme, int nPart, int nState)
{
    return RGB(40 * nTheme, 20 * nPart, 30 * nState);
}

TEST_F(VisualStylesFrame, OnlyTheTopDockBarShowsTheRebarBackground)
{
    for (int nSide : {xtpBarTop, xtpBarBottom, xtpBarLeft, xtpBarRight})
    {
        SCOPED_TRACE(nSide);
        CXTPDockBar* pDockBar = m_pBars->GetDockBar(nSide);
        const CRect rc = ClientOf(pDockBar);
        ASSERT_FALSE(rc.IsRectEmpty());
        CDibSurface drawn(rc.Width(), rc.Height(), kBack);
        ::SendMessageA(pDockBar->GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(drawn.DC()->GetSafeHdc()),
                       PRF_CLIENT);
        const std::vector<StyleCall> calls = TakeStyleCalls();
        const COLORREF clrExpected =
            nSide == xtpBarTop ? RecordedFill(1, 0, 0) : m_pTheme->GetColor(COLOR_BTNFACE);
        if (nSide == xtpBarTop)
            EXPECT_EQ(calls, std::vector<StyleCall>({{1, 0, 0, rc}}));
        else
            EXPECT_TRUE(calls.empty());
        for (CPoint pt : {CPoint(0, 0), CPoint(rc.Width() - 1, rc.Height() - 1), rc.CenterPoint()})
            EXPECT_EQ(ColorText(drawn.Pixel(pt.x, pt.y)), ColorText(clrExpected)) << pt.x << "," << pt.y;
    }
}

// A bar of the top dock bar draws the rebar background over the dock bar's
// whole window, so that the bars of the dock bar share one background.
TEST_F(VisualStylesFrame, BarsOnTheTopDockBarShareItsBackground)
{
    const CRect rcBar = WindowOf(m_pToolBar);
    CRect rcDock = WindowOf(m_pBars->GetDockBar(xtpBarTop));
    rcDock.OffsetRect(-rcBar.left, -rcBar.top);
    ASSERT_NE(rcDock.TopLeft(), CPoint(0, 0));  // the menu bar's row is above
    CDibSurface s(rcBar.Width(), rcBar.Height(), kBack);
    PrintBar(m_pToolBar, s);
    const std::vector<StyleCall> calls = TakeStyleCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], (StyleCall{1, 0, 0, rcDock}));
    EXPECT_EQ(calls[1], (StyleCall{1, 3, 0, CRect(CPoint(0, 0), rcBar.Size())}));
    // A bar of another side fills with the button face, then its band.
    CXTPToolBar* pLeft = m_pBars->GetAt(m_pBars->GetCount() - 2);
    ASSERT_EQ(pLeft->GetPosition(), xtpBarLeft);
    const CSize szLeft = WindowOf(pLeft).Size();
    CDibSurface left(szLeft.cx, szLeft.cy, kBack);
    PrintBar(pLeft, left);
    const std::vector<StyleCall> leftCalls = TakeStyleCalls();
    ASSERT_FALSE(leftCalls.empty());
    EXPECT_EQ(leftCalls[0], (StyleCall{1, 3, 0, CRect(CPoint(0, 0), szLeft)}));
}

TEST_F(VisualStylesOn, MetricsComeFromTheStyles)
{
    // The recording library answers colour (theme x 10, part, property & 0xFF).
    EXPECT_EQ(ColorText(theme->bandShadowColor), ColorText(RGB(10, 3, 3806 & 0xFF)));
    EXPECT_EQ(ColorText(theme->bandHighlightColor), ColorText(RGB(10, 3, 3805 & 0xFF)));
    EXPECT_EQ(ColorText(theme->GetColor(COLOR_BTNTEXT)), ColorText(RGB(20, 0, 3803 & 0xFF)));
}

TEST_F(VisualStylesOn, ComboAndSpinParts)
{
    CDibSurface s(60, 30, kBack);
    theme->DrawComboButton(s.DC(), CRect(40, 0, 55, 20), TRUE, TRUE, FALSE);
    theme->DrawComboButton(s.DC(), CRect(40, 0, 55, 20), FALSE, TRUE, TRUE);
    // The spin buttons take the edit's button rectangle (right - 18, top + 1,
    // right - 1, bottom - 1), split in two halves.
    CSpinEdit spin;
    spin.ShowSpinButtons(TRUE);
    spin.SetRect(CRect(0, 0, 50, 20));
    spin.SetStates(3, 3);  // the up half selected and pressed
    theme->DrawSpinButtons(s.DC(), &spin);
    spin.SetStates(4, 0);  // the down half hot
    theme->DrawSpinButtons(s.DC(), &spin);
    const std::vector<StyleCall> expected = {
        {3, 1, 2, CRect(38, 1, 54, 19)}, {3, 1, 4, CRect(38, 1, 54, 19)},
        {5, 1, 3, CRect(32, 1, 49, 10)}, {5, 2, 1, CRect(32, 10, 49, 19)},
        {5, 1, 1, CRect(32, 1, 49, 10)}, {5, 2, 2, CRect(32, 10, 49, 19)},
    };
    EXPECT_EQ(TakeStyleCalls(), expected);
}

// Text on glass is asked of the "GLOBALS" style: composited, in the DC's
// text colour, drawn into a buffered paint of the rectangle; text not asked
// to glow, or without the style, is plain GDI text.
TEST_F(VisualStylesOn, GlowTextGoesThroughTheGlobalsStyleWhenAsked)
{
    const COLORREF clrText = RGB(10, 20, 30);
    const CRect rc(2, 3, 118, 27);
    const UINT nFormat = DT_CENTER | DT_SINGLELINE | DT_VCENTER;
    auto textPixels = [clrText](CDibSurface& s) {
        int n = 0;
        for (int y = 0; y < s.m_nHeight; y++)
            for (int x = 0; x < s.m_nWidth; x++)
                n += s.Pixel(x, y) == clrText;
        return n;
    };
    TakeStyleEvents();
    {
        CDibSurface s(120, 30, RGB(255, 255, 255));
        CXTPFontGuard font(s.DC(), &theme->regularFont, clrText);
        s.DC()->SetBkMode(TRANSPARENT);
        theme->DrawGlowText(s.DC(), "Lantrove", rc, nFormat, TRUE);
        EXPECT_EQ(TakeStyleEvents(), "begin format 2 at 2,3,118,27\n"
                                     "text 6 0 0 \"Lantrove\" format 25 options 2001 colour 1e140a at 2,3,118,27\n"
                                     "end update 1\n");
        EXPECT_GT(textPixels(s), 10);
    }
    {
        CDibSurface s(120, 30, RGB(255, 255, 255));
        CXTPFontGuard font(s.DC(), &theme->regularFont, clrText);
        s.DC()->SetBkMode(TRANSPARENT);
        theme->DrawGlowText(s.DC(), "Lantrove", rc, nFormat, FALSE);
        EXPECT_EQ(TakeStyleEvents(), "");
        EXPECT_GT(textPixels(s), 10);
    }
    CXTPVisualStylesTheme* pOff = Refreshed(new CXTPVisualStylesTheme(StylesOffFunctions()));
    {
        CDibSurface s(120, 30, RGB(255, 255, 255));
        CXTPFontGuard font(s.DC(), &pOff->regularFont, clrText);
        s.DC()->SetBkMode(TRANSPARENT);
        pOff->DrawGlowText(s.DC(), "Lantrove", rc, nFormat, TRUE);
        EXPECT_EQ(TakeStyleEvents(), "");
        EXPECT_GT(textPixels(s), 10);
    }
    pOff->InternalRelease();
}

// A control's caption glows where the control meets that caption.
TEST_F(VisualStylesOn, ControlCaptionsInTheRibbonCaptionGlow)
{
    CGlassCaptionBar bar(CRect(0, 0, 200, 20));
    theme->InternalAddRef();
    bar.SetPaintManager(theme);
    CStateControl* pControl = new CStateControl(xtpControlButton);
    bar.GetControls()->InsertAt(pControl, 0);
    pControl->SetCaption("Quick");
    CDibSurface s(200, 50, RGB(255, 255, 255));
    TakeStyleEvents();
    pControl->SetRect(CRect(10, 2, 60, 18));
    EXPECT_TRUE(pControl->IsInRibbonCaption());
    theme->DrawControlCaption(s.DC(), pControl, pControl->GetRect(), TRUE, FALSE, FALSE, FALSE);
    EXPECT_NE(TakeStyleEvents().find("text 6 0 0 \"Quick\""), std::string::npos);
    pControl->SetRect(CRect(10, 20, 60, 36));
    EXPECT_FALSE(pControl->IsInRibbonCaption());
    theme->DrawControlCaption(s.DC(), pControl, pControl->GetRect(), TRUE, FALSE, FALSE, FALSE);
    EXPECT_EQ(TakeStyleEvents(), "");
    bar.GetControls()->RemoveAll();
}

// The sampler's picture: each toolbar state is the "TOOLBAR" button part
// in its state, as the style library paints it (the recording library
// fills a part with (40 x style, 20 x part, 30 x state)); in popups an
// unchecked hot item is the menu highlight, an idle one is left alone and a
// checked one is the toolbar button again.
TEST_F(VisualStylesOn, PictureOfTheStates)
{
    const COLORREF kWhite = RGB(255, 255, 255);
    CDibSurface styled(280, 84, kWhite);
    DrawSampler(theme, styled);
    styled.WritePng("theme3_styles_on.png");
    TakeStyleCalls();
    auto button = [](int nState) { return ColorText(RGB(40 * 2, 20 * 1, 30 * nState)); };
    int x = 2;
    for (const RectangleCase& c : kRectangleCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColorText(styled.Pixel(x + 12, 13)), button(c.state));
        // An indeterminate check counts as none.
        const std::string strPopup = ColorText(styled.Pixel(x + 12, 39));
        if (c.checked == 1)
        {
            EXPECT_EQ(strPopup, button(c.state));
        }
        else if (c.selected || c.pressed)
        {
            EXPECT_EQ(strPopup, ColorText(theme->GetColor(COLOR_MENUHILIGHT)));
        }
        else
        {
            EXPECT_EQ(strPopup, ColorText(kWhite));
        }
        x += 26;
    }
}

}  // namespace
