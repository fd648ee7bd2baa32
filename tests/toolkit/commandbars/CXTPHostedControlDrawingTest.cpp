/*
 * Checks, pixel by pixel, how the toolbar themes paint hosted edit fields with spin buttons, combo
 * boxes and galleries on a bar window. HostedDrawingTest builds a bar of the requested kind and
 * gives it a theme whose colour table entries all differ. It places each control at one fixed
 * rectangle, paints it into an off-screen DIB surface and compares sampled pixels, as colour text,
 * with a table entry or the background. Small subclasses write protected state directly (selected,
 * pressed, the pressed scroll part), so a test sets a state without any mouse input. Use must come
 * before Add. Loops over themes call TearDown themselves, so each pass starts with a fresh bar and
 * no controls.
 */
#include "CXTPControlEdit.h"

#include "CXTPControlGallery.h"
#include "CXTPControlGalleryPaintManager.h"
#include "CXTPControls.h"

#include "CXTPClassicTheme.h"
#include "CXTPColorTable.h"
#include "CXTPPaintManager.h"
#include "ThemeTestHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Fill colour of the surface before every draw; Expected(-1) stands for it. Its red value 1 is not
// a multiple of 4, so it cannot equal any entry MakeTheme sets, and an untouched pixel can be told
// apart from a drawn one.
const COLORREF kBackground = RGB(1, 2, 3);
// The one rectangle every control gets, 100 by 22. Pixel tables give surface coordinates: x = 10
// is the control's left column, x = 109 its right one (CRect excludes the right edge), and y = 15
// lies about halfway down.
const CRect kControl(10, 4, 110, 26);

// A theme whose colour entries are all different, so that a pixel names
// the entry it was drawn with.
CXTPPaintManager* MakeTheme(int nTheme)
{
    // Metrics are refreshed before the colours are overridden. The loop then gives entry i the
    // colour RGB(4i, 250 - 3i, 60 + i). For example, entry 5 becomes RGB(20, 235, 65) and entry 41
    // becomes RGB(164, 127, 101).
    CXTPPaintManager* pTheme = CXTPPaintManager::CreateTheme(nTheme);
    pTheme->RefreshMetrics();
    for (int i = 0; i < CXTPColorTable::kColorCount; i++)
        pTheme->colors[i].SetCustomValue(RGB(4 * i, 250 - 3 * i, 60 + i));
    // The caller hands the theme to a bar, which keeps the reference; nothing here releases it.
    return pTheme;
}

// A control on a bar window of the chosen kind, drawn by one theme into a
// DIB section.
class HostedDrawingTest : public ::testing::Test
{
protected:
    // Replaces any earlier bar, since resetting the unique_ptr destroys the old one. A popup type
    // also gets the popup position, and every other type is placed at the top. The bar window is
    // 120 by 30. A new distinct-colour theme is attached each time.
    void Use(int nTheme, XTPBarType type = xtpBarTypeNormal)
    {
        m_pBar.reset(new CWindowBar(type, type == xtpBarTypePopup ? xtpBarPopup : xtpBarTop, 120, 30));
        m_pTheme = MakeTheme(nTheme);
        m_pBar->SetPaintManager(m_pTheme);
    }
    // Controls are detached and released before the bar is destroyed. The list is cleared and the
    // pointer reset, so the second call that gtest makes after a test has already called TearDown
    // itself releases nothing twice.
    void TearDown() override
    {
        for (CXTPControl* pControl : m_controls)
        {
            pControl->SetParent(nullptr);
            pControl->InternalRelease();
        }
        m_controls.clear();
        m_pBar.reset();
    }
    // Takes over one reference to the control so that TearDown releases it, parents it to the
    // current bar and gives it kControl. Use must already have created the bar.
    template <class T>
    T* Add(T* pControl)
    {
        m_controls.push_back(pControl);
        pControl->SetParent(m_pBar.get());
        pControl->SetRect(kControl);
        return pControl;
    }
    // The background is refilled first, so pixels the control leaves alone read as entry -1. The
    // FALSE pass comes first, as in LabelWidthFollowsTheCaption, where that pass returns the size
    // and sets the label width. The TRUE pass then paints.
    void Draw(CXTPControl* pControl)
    {
        m_surface.Fill(kBackground);
        m_pTheme->DrawControl(m_surface.DC(), pControl, FALSE);
        m_pTheme->DrawControl(m_surface.DC(), pControl, TRUE);
    }
    // A negative index means the untouched background; any other index is read from the theme.
    // Both sides become text, so a failure prints readable colours.
    std::string Expected(int nIndex) { return ColorText(nIndex < 0 ? kBackground : m_pTheme->GetColor(nIndex)); }
    std::string At(int x, int y) { return ColorText(m_surface.Pixel(x, y)); }

    // Recreated by every Use call, so a test that loops over themes gets a new bar each time.
    std::unique_ptr<CWindowBar> m_pBar;
    CXTPPaintManager* m_pTheme = nullptr;  // the bar holds the reference
    // Only controls added through Add, which TearDown releases; galleries added through the bar's
    // own collection are not listed here.
    std::vector<CXTPControl*> m_controls;
    // 80 pixels high, more than the bar's 30, so the gallery's rectangle (y 4 to 76) fits on it.
    CDibSurface m_surface{120, 80, kBackground};
};

// An edit control whose selected and pressed states a test sets.
class CStateEdit : public CXTPControlEdit
{
public:
    // Writes the protected members as they are given. The values are not limited to 0 and 1: the
    // tables below pass 2 and 3, and their case names say which look each pair yields, for example
    // (3, 3) for the upper spin pressed.
    void SetStates(int nSelected, int nPressed)
    {
        m_bSelected = nSelected;
        m_bPressed = nPressed;
    }
};

// One drawing state and up to four samples. A sample at (0, 0) marks an unused slot and is
// skipped, so pixel (0, 0) itself can never be checked.
struct PixelCase
{
    const char* name;
    int nSelected;
    int nPressed;
    BOOL bEnabled;
    struct
    {
        int x, y, nIndex;
    } pixels[4];
};

class EditDrawingTest : public HostedDrawingTest
{
protected:
    // Each sample gets its own trace with its coordinates, so a failure names both the case and
    // the pixel.
    void CheckPixels(const PixelCase& c)
    {
        for (const auto& p : c.pixels)
        {
            if (p.x == 0 && p.y == 0)
                continue;
            SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
            EXPECT_EQ(At(p.x, p.y), Expected(p.nIndex));
        }
    }
};

// Classic theme. The idle field has a frame inset from the control's edge (x = 10 stays
// background, x = 11 is entry 15), and the spin column lies at the right. Hot and pressed states
// swap which edges take entries 16 and 20. Disabling also disables the spin arrow (entry 17
// instead of 18).
TEST_F(EditDrawingTest, ClassicFieldFrameAndSpinButtons)
{
    Use(xtpThemeClassic);
    CStateEdit* pEdit = Add(new CStateEdit);
    pEdit->ShowSpinButtons(TRUE);
    pEdit->SetRect(kControl);
    // Field (10, 4, 110, 26); spins (92, 5, 109, 25), halves split at 15;
    // the upper half's button (93, 6, 108, 14) with its arrow at (100, 10).
    const PixelCase cases[] = {
        {"idle", 0, 0, TRUE, {{10, 15, -1}, {11, 15, 15}, {14, 15, COLOR_WINDOW}, {93, 10, COLOR_WINDOW}}},
        {"idle spins", 0, 0, TRUE, {{95, 7, 15}, {100, 10, 18}, {93, 20, COLOR_WINDOW}, {0, 0, 0}}},
        {"hot: sunken field, raised spins", 1, 0, TRUE, {{10, 15, 16}, {109, 15, 20}, {93, 10, 5}, {107, 12, 16}}},
        {"upper spin pressed", 3, 3, TRUE, {{93, 10, 16}, {107, 12, 5}, {93, 20, 5}, {107, 22, 16}}},
        {"disabled", 0, 0, FALSE, {{11, 15, 20}, {14, 15, -1}, {100, 10, 17}, {10, 15, -1}}},
        {"disabled from the keyboard", 2, 0, FALSE, {{11, 15, 16}, {108, 15, 20}, {0, 0, 0}, {0, 0, 0}}},
    };
    // One edit serves every case. Enabled state and both flags are set afresh each time, so no
    // case inherits the previous one's state.
    for (const PixelCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        pEdit->SetEnabled(c.bEnabled);
        pEdit->SetStates(c.nSelected, c.nPressed);
        Draw(pEdit);
        CheckPixels(c);
    }
}

// The three flat-style themes must agree on every sample. Each theme gets its own bar and edit,
// and the explicit TearDown at the end of the pass releases the edit before the next Use replaces
// the bar.
TEST_F(EditDrawingTest, FlatThemesFieldFrameAndSpinButtons)
{
    for (int nTheme : {xtpThemeFlat, xtpThemeGradient, xtpThemeXPScheme})
    {
        SCOPED_TRACE(nTheme);
        Use(nTheme);
        CStateEdit* pEdit = Add(new CStateEdit);
        pEdit->ShowSpinButtons(TRUE);
        pEdit->SetRect(kControl);
        const PixelCase cases[] = {
            // No frame on a toolbar until the control is hot.
            {"idle", 0, 0, TRUE, {{10, 15, -1}, {14, 15, 5}, {92, 8, 5}, {95, 7, -1}}},
            {"hot", 1, 0, TRUE, {{10, 15, 32}, {109, 15, 32}, {95, 7, 31}, {92, 8, 32}}},
            {"upper spin pressed", 3, 3, TRUE, {{95, 7, 33}, {95, 20, 31}, {96, 15, 32}, {100, 10, 18}}},
            {"disabled", 0, 0, FALSE, {{11, 15, 40}, {14, 15, 15}, {100, 10, 17}, {0, 0, 0}}},
            {"disabled from the keyboard", 2, 0, FALSE, {{11, 15, 32}, {14, 15, 15}, {0, 0, 0}, {0, 0, 0}}},
        };
        for (const PixelCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            pEdit->SetEnabled(c.bEnabled);
            pEdit->SetStates(c.nSelected, c.nPressed);
            Draw(pEdit);
            CheckPixels(c);
        }
        // Needed inside the loop: without it the edit from this pass would stay parented to a bar
        // that the next Use destroys.
        TearDown();
    }
}

// In a popup bar the flat field is framed in entry 53 even when idle, whereas on a toolbar the
// idle field has no frame (x = 10 stays background in the flat test). The hot frame is entry 32 in
// both.
TEST_F(EditDrawingTest, FlatEditInAPopupBarIsAlwaysFramed)
{
    Use(xtpThemeFlat, xtpBarTypePopup);
    CStateEdit* pEdit = Add(new CStateEdit);
    pEdit->SetCaption("Find");
    m_pTheme->DrawControl(m_surface.DC(), pEdit, FALSE);
    // The first FALSE pass computes the label width from the caption. SetHasLabel is not called
    // here, yet the test expects the caption alone to give a positive width.
    const int nField = kControl.left + pEdit->GetLabelWidth();
    EXPECT_GT(pEdit->GetLabelWidth(), 0);
    Draw(pEdit);
    EXPECT_EQ(At(nField, 15), Expected(53));
    EXPECT_EQ(At(nField + 4, 15), Expected(5));
    pEdit->SetStates(1, 0);
    Draw(pEdit);
    EXPECT_EQ(At(nField, 15), Expected(32));
}

// Without a caption there is no label, and the customize minimum width is 10. With a labelled
// caption, the measuring pass returns the control's width of 100, and the minimum grows by the
// label width; a 30-pixel label, for instance, would give 40.
TEST_F(EditDrawingTest, LabelWidthFollowsTheCaption)
{
    Use(xtpThemeClassic);
    CStateEdit* pEdit = Add(new CStateEdit);
    m_pTheme->DrawControl(m_surface.DC(), pEdit, FALSE);
    EXPECT_EQ(pEdit->GetLabelWidth(), 0);
    EXPECT_EQ(pEdit->GetCustomizeMinWidth(), 10);
    pEdit->SetCaption("Find");
    pEdit->SetHasLabel(TRUE);
    const CSize sz = m_pTheme->DrawControl(m_surface.DC(), pEdit, FALSE);
    EXPECT_EQ(sz.cx, 100);
    const int nLabel = pEdit->GetLabelWidth();
    EXPECT_GT(nLabel, 5);
    EXPECT_EQ(pEdit->GetCustomizeMinWidth(), nLabel + 10);
    // The field starts after the label.
    pEdit->SetRect(kControl);
    Draw(pEdit);
    // The field begins after the label: one pixel past it is the field's frame (entry 15), and
    // three further pixels are the window-colour interior.
    EXPECT_EQ(At(kControl.left + nLabel + 1, 15), Expected(15));
    EXPECT_EQ(At(kControl.left + nLabel + 4, 15), Expected(COLOR_WINDOW));
}

// Groups the combo tests; it adds nothing to the base fixture.
class ComboDrawingTest : public HostedDrawingTest
{
};

TEST_F(ComboDrawingTest, ClassicFieldAndButton)
{
    Use(xtpThemeClassic);
    // Classic combo. Hot raises the 15-pixel button (its right edge turns entry 16) and frames the
    // field. Dropped sinks the button and shifts the arrow one pixel right and down. Disabled
    // leaves the button face unfilled, but the arrow keeps entry 18.
    CStateControl* pCombo = Add(new CStateControl(xtpControlComboBox));
    // A 15-pixel button at (95, 4, 110, 26); its face (96, 6, 108, 24), the
    // arrow at (102, 15) or, dropped, (103, 16).
    const struct
    {
        const char* name;
        int nSelected;
        BOOL bDropped;
        BOOL bEnabled;
        struct
        {
            int x, y, nIndex;
        } pixels[4];
    } cases[] = {
        {"idle", 0, FALSE, TRUE, {{96, 15, 20}, {107, 15, 20}, {99, 10, 15}, {102, 15, 18}}},
        {"hot: raised", 1, FALSE, TRUE, {{96, 15, 20}, {107, 15, 16}, {10, 15, 16}, {14, 15, COLOR_WINDOW}}},
        {"dropped: sunken, arrow moved", 1, TRUE, TRUE, {{96, 15, 16}, {107, 15, 20}, {103, 16, 18}, {11, 15, 15}}},
        {"disabled", 0, FALSE, FALSE, {{11, 15, 20}, {14, 15, -1}, {99, 10, -1}, {102, 15, 18}}},
    };
    // Unlike CheckPixels, this loop skips no slot, so all four samples of each case must be real
    // pixels.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        pCombo->SetEnabled(c.bEnabled);
        pCombo->SetStates(c.nSelected, 0, c.bDropped);
        Draw(pCombo);
        for (const auto& p : c.pixels)
        {
            SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
            EXPECT_EQ(At(p.x, p.y), Expected(p.nIndex));
        }
    }
}

// Every case runs under all three flat-style themes, 15 drawings in all. The arrow's entry marks
// the state: 46 idle, 45 hot, 47 dropped, 40 disabled. A popup bar frames the idle combo in entry
// 53.
TEST_F(ComboDrawingTest, FlatBoxButtonAndArrowColours)
{
    // The button (95, 4, 110, 26), shrunk to (96, 5, 109, 25); the arrow at
    // its centre (102, 15).
    const struct
    {
        const char* name;
        XTPBarType barType;
        int nSelected;
        BOOL bDropped;
        BOOL bEnabled;
        struct
        {
            int x, y, nIndex;
        } pixels[4];
    } cases[] = {
        {"idle", xtpBarTypeNormal, 0, FALSE, TRUE, {{10, 15, -1}, {14, 15, 5}, {96, 15, 5}, {102, 15, 46}}},
        {"hot", xtpBarTypeNormal, 1, FALSE, TRUE, {{10, 15, 32}, {14, 15, 5}, {95, 15, 32}, {102, 15, 45}}},
        {"dropped", xtpBarTypeNormal, 1, TRUE, TRUE, {{10, 15, 32}, {102, 15, 47}, {0, 0, 0}, {0, 0, 0}}},
        {"in a popup", xtpBarTypePopup, 0, FALSE, TRUE, {{10, 15, 53}, {98, 8, 53}, {96, 15, 5}, {102, 15, 46}}},
        {"disabled", xtpBarTypeNormal, 0, FALSE, FALSE, {{11, 15, 40}, {14, 15, 15}, {102, 15, 40}, {0, 0, 0}}},
    };
    for (int nTheme : {xtpThemeFlat, xtpThemeGradient, xtpThemeXPScheme})
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::to_string(nTheme) + " " + c.name);
            // The bar type differs per case, so Use runs inside the inner loop and TearDown closes
            // each pass.
            Use(nTheme, c.barType);
            CStateControl* pCombo = Add(new CStateControl(xtpControlComboBox));
            pCombo->SetEnabled(c.bEnabled);
            pCombo->SetStates(c.nSelected, 0, c.bDropped);
            Draw(pCombo);
            for (const auto& p : c.pixels)
            {
                if (p.x == 0 && p.y == 0)
                    continue;
                SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
                EXPECT_EQ(At(p.x, p.y), Expected(p.nIndex));
            }
            TearDown();
        }
    }
}

}  // namespace

namespace
{

// A gallery whose pressed scroll-bar part a test sets.
class CPressedGallery : public CXTPControlGallery
{
public:
    // Sets the pressed scroll-bar part directly, so the next paint shows that part pressed without
    // any mouse input.
    void PressPart(int nHit) { m_info.nPressedPart = nHit; }
};

// Galleries are added through the bar's control collection, and their item list is owned by the
// fixture. This Draw hides the base one: it calls the gallery's own Draw instead of the theme's
// two DrawControl passes.
class GalleryDrawingTest : public HostedDrawingTest
{
protected:
    // Items are 20 by 20 and numbered from 1 with empty captions. With 40 of them the content is
    // far taller than the 72-pixel rectangle, which the scroll-bar tests need; with 0 nothing
    // scrolls. The gallery is added with id 1 and does not go through Add, so TearDown's control
    // loop does not release it.
    CPressedGallery* AddGallery(int nItems)
    {
        m_pItems = new CXTPControlGalleryItems;
        m_pItems->SetItemSize(CSize(20, 20));
        for (int i = 0; i < nItems; i++)
            m_pItems->AddItem(i + 1, "");
        CPressedGallery* pGallery = new CPressedGallery;
        m_pBar->GetControls()->Add(pGallery, 1);
        pGallery->SetItems(m_pItems);
        pGallery->SetRect(CRect(10, 4, 110, 76));
        return pGallery;
    }
    void Draw(CXTPControl* pGallery)
    {
        m_surface.Fill(kBackground);
        pGallery->Draw(m_surface.DC());
    }
    // Runs the base clean-up first, then drops the fixture's reference to the items and clears the
    // pointer, so that a second call does nothing.
    void TearDown() override
    {
        HostedDrawingTest::TearDown();
        if (m_pItems)
            m_pItems->InternalRelease();
        m_pItems = nullptr;
    }
    CXTPControlGalleryItems* m_pItems = nullptr;
};

// A label row on its own, drawn straight by the gallery painter of the flat theme. The face (entry
// 56) fills the row up to y = 17, the bottom row y = 18 is the line (entry 52), and y = 19 lies
// outside the 19-pixel rectangle and stays background.
TEST_F(GalleryDrawingTest, LabelRow)
{
    Use(xtpThemeFlat);
    CXTPControlGalleryItem label;
    label.SetLabel(TRUE);
    label.SetCaption("Recent colours");
    m_surface.Fill(kBackground);
    m_pTheme->gallery->DrawLabel(m_surface.DC(), &label, CRect(0, 0, 120, 19));
    EXPECT_EQ(At(2, 2), Expected(56));
    EXPECT_EQ(At(117, 9), Expected(56));
    EXPECT_EQ(At(60, 18), Expected(52));
    EXPECT_EQ(At(60, 19), Expected(-1));
}

// Fill of an empty gallery in a popup with a button after it. Without borders, the bottom pixel
// row is face (entry 41) and the row above it is a separator (entry 39), but only while a visible
// control follows. With borders, a frame (entry 52) runs round the edge and no separator is drawn.
TEST_F(GalleryDrawingTest, BackgroundFrameAndSeparatorInAPopup)
{
    Use(xtpThemeFlat, xtpBarTypePopup);
    CPressedGallery* pGallery = AddGallery(0);
    CXTPControl* pAfter = m_pBar->GetControls()->Add(xtpControlButton, 2);
    const CRect rc = pGallery->GetRect();
    auto fill = [&]() {
        m_surface.Fill(kBackground);
        m_pTheme->gallery->FillControl(m_surface.DC(), pGallery, rc);
    };
    fill();
    EXPECT_EQ(At(50, rc.bottom - 2), Expected(39));
    EXPECT_EQ(At(50, rc.bottom - 1), Expected(41));
    EXPECT_EQ(At(rc.left, 10), Expected(41));
    // No visible control after it: no separator.
    pAfter->SetVisible(FALSE);
    fill();
    EXPECT_EQ(At(50, rc.bottom - 2), Expected(41));
    // With borders a frame instead.
    pAfter->SetVisible(TRUE);
    pGallery->ShowBorders(TRUE);
    fill();
    EXPECT_EQ(At(rc.left, 10), Expected(52));
    EXPECT_EQ(At(50, rc.bottom - 1), Expected(52));
    EXPECT_EQ(At(50, rc.bottom - 2), Expected(41));
}

// The classic theme gives the gallery a flat scroll-bar look. A raised part has its highlight on
// the left and its shadow on the right, with a button-face interior. Pressing the up arrow swaps
// highlight and shadow.
TEST_F(GalleryDrawingTest, FlatScrollBarOfTheClassicTheme)
{
    Use(xtpThemeClassic);
    CPressedGallery* pGallery = AddGallery(40);
    ASSERT_EQ(m_pTheme->gallery->GetScrollBarLook(pGallery), xtpScrollLookFlat);
    Draw(pGallery);
    const XTPScrollBarInfo& info = pGallery->GetScrollBarInfo();
    const CRect rcUp = CXTPScrollBarGeometry::PartRect(info, xtpScrollHitUpArrow, TRUE);
    const CRect rcThumb = CXTPScrollBarGeometry::PartRect(info, xtpScrollHitThumb, TRUE);
    ASSERT_FALSE(rcUp.IsRectEmpty());
    ASSERT_GT(rcThumb.Height(), 4);
    EXPECT_EQ(At(rcUp.left, rcUp.top + 1), Expected(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(At(rcUp.right - 1, rcUp.top + 1), Expected(COLOR_BTNSHADOW));
    EXPECT_EQ(At(rcUp.left + 1, rcUp.bottom - 2), Expected(COLOR_BTNFACE));
    EXPECT_EQ(At(rcThumb.left, rcThumb.top + 2), Expected(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(At(rcThumb.left + 3, rcThumb.top + 3), Expected(COLOR_BTNFACE));
    // A pressed arrow is sunken.
    pGallery->PressPart(xtpScrollHitUpArrow);
    Draw(pGallery);
    EXPECT_EQ(At(rcUp.left, rcUp.top + 1), Expected(COLOR_BTNSHADOW));
    EXPECT_EQ(At(rcUp.right - 1, rcUp.top + 1), Expected(COLOR_BTNHIGHLIGHT));
}

// With every entry unset and no visual style open, the flat-style themes fall back to the classic
// scroll bar even when the themed look is asked for. When a style handle is open the pass is
// skipped, since the themed look applies then.
TEST_F(GalleryDrawingTest, ClassicScrollBarWhenNoVisualStyleIsOpen)
{
    for (int nTheme : {xtpThemeFlat, xtpThemeGradient, xtpThemeXPScheme})
    {
        SCOPED_TRACE(nTheme);
        Use(nTheme);
        // The frame controls draw in the system's colours.
        for (int i = 0; i < CXTPColorTable::kColorCount; i++)
            m_pTheme->colors[i].SetCustomValue(XTP_COLOR_UNSET);
        CPressedGallery* pGallery = AddGallery(40);
        if (m_pTheme->gallery->scrollBarStyle.GetThemeHandle())
            continue;  // a visual style is open: the themed look
        EXPECT_EQ(m_pTheme->gallery->GetScrollBarLook(pGallery), xtpScrollLookClassic);
        pGallery->SetLook(xtpScrollLookThemed);
        EXPECT_EQ(m_pTheme->gallery->GetScrollBarLook(pGallery), xtpScrollLookClassic);
        Draw(pGallery);
        const XTPScrollBarInfo& info = pGallery->GetScrollBarInfo();
        const CRect rcDown = CXTPScrollBarGeometry::PartRect(info, xtpScrollHitDownArrow, TRUE);
        EXPECT_EQ(At(rcDown.left + 2, rcDown.bottom - 4), Expected(COLOR_BTNFACE));
        // The outer dark shadow corner is compared with the system colour directly, since no table
        // entry is named for it.
        EXPECT_EQ(At(rcDown.right - 1, rcDown.bottom - 1), ColorText(::GetSysColor(COLOR_3DDKSHADOW)));
        TearDown();
    }
}

// With no items there is nothing to scroll, so the scroll bar's rectangle shows only the entry 41
// fill, with no arrows or thumb.
TEST_F(GalleryDrawingTest, NothingScrollsNoBar)
{
    Use(xtpThemeClassic);
    CPressedGallery* pGallery = AddGallery(0);
    Draw(pGallery);
    const CRect rcBar = pGallery->GetScrollBarRect();
    EXPECT_EQ(At(rcBar.left + 2, rcBar.top + 3), Expected(41));
}

}  // namespace
