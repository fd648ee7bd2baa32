/*
 * Checks CXTPControlLayout's sizing and placement: small control descriptions become layout items,
 * CalcDynamicSize or CalcPopupSize runs over them, and the test compares the returned size, each
 * item's rectangle or hidden state, and the mode flags left after the call with tables. Docked
 * toolbar rows, floating and popup toolbars, popup menu columns and group panels each have a case
 * table or standalone tests. Every test builds a fresh items vector and a layout over it, and
 * reads the results back from those items.
 */
#include "XTPControlLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// One control of a case: its measured size, group start, Flags word and
// visibility.
struct Ctl
{
    int cx;
    int cy;
    BOOL bGroup = FALSE;
    DWORD dwFlags = 0;
    BOOL bVisible = TRUE;
};

// One item per Ctl, in order; the rectangles and the hidden state are left for the layout to fill.
std::vector<CXTPControlLayoutItem> Items(const std::vector<Ctl>& controls)
{
    std::vector<CXTPControlLayoutItem> items;
    for (const Ctl& c : controls)
    {
        CXTPControlLayoutItem item;
        item.szControl = CSize(c.cx, c.cy);
        item.bBeginGroup = c.bGroup;
        item.dwFlags = c.dwFlags;
        item.bVisible = c.bVisible;
        items.push_back(item);
    }
    return items;
}

// Formats a rectangle as "(left,top,right,bottom)", the form the case tables use.
std::string Describe(const CRect& rc)
{
    return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom) + ")";
}

// The rectangles of the shown items; hidden ones read "hidden".
std::vector<std::string> Placed(const std::vector<CXTPControlLayoutItem>& items)
{
    std::vector<std::string> out;
    for (const CXTPControlLayoutItem& item : items)
    {
        // Invisible items were never offered for layout, while bHidden marks a shown item that the
        // layout dropped for lack of room.
        if (!item.bVisible)
            out.push_back("invisible");
        else if (item.bHidden)
            out.push_back("hidden");
        else
            out.push_back(Describe(item.rcControl));
    }
    return out;
}

// Added at each group start after the first: in "a group start adds the separator" the second
// button starts at 25 + 6 = 31.
const CSize kSeparator(6, 6);
// With these borders, three 23-wide buttons make a bar 2 + 69 + 2 = 73 wide and 2 + 22 + 2 = 26
// high.
const CRect kBorders(2, 2, 2, 2);
const Ctl kButton{23, 22};
const Ctl kGroupButton{23, 22, TRUE};

// One CalcDynamicSize case: the length and mode passed in, the minimum thickness, the expected
// size and placement (an empty placement skips that check), and whether LM_STRETCH is set in the
// mode after the call.
struct RowCase
{
    const char* name;
    std::vector<Ctl> controls;
    int nLength;
    DWORD dwMode;
    int nMinThickness;
    CSize szExpected;
    std::vector<std::string> placed;
    BOOL bStretchSet;
};

class RowLayout : public ::testing::TestWithParam<RowCase>
{
};

TEST_P(RowLayout, PlacesTheControlsAndSizesTheBar)
{
    const RowCase& c = GetParam();
    std::vector<CXTPControlLayoutItem> items = Items(c.controls);
    CXTPControlLayout layout(items, kSeparator);
    // The mode goes in by reference, and the layout may set LM_STRETCH in it, which the last check
    // reads.
    DWORD dwMode = c.dwMode;
    // No group panel is passed, so every control keeps its measured size.
    const CSize size = layout.CalcDynamicSize(c.nLength, dwMode, kBorders, c.nMinThickness, 32767, nullptr);
    EXPECT_EQ(size, c.szExpected) << size.cx << " x " << size.cy;
    if (!c.placed.empty())
    {
        EXPECT_EQ(Placed(items), c.placed);
    }
    // In the table, LM_STRETCH ends up set whenever a control wraps or is hidden, and stays clear
    // when everything fits one row or column and the flag was not passed in.
    EXPECT_EQ((dwMode & LM_STRETCH) != 0, c.bStretchSet != FALSE);
}

// LM_COMMIT is needed for alignment and stretching, as the "without commit" case shows.
const DWORD kHorz = LM_HORZDOCK | LM_COMMIT;

// The numbers follow from 23 x 22 buttons, 2-pixel borders and 6-pixel separators. In the wrap
// without a group start, length 104 leaves x 2 to 102: four buttons end at 94 and a fifth would
// end at 117, so it starts a row at y 24, and the bar is 2 + 22 + 22 + 2 = 48 high. Breaking at a
// group start puts a separator between the rows instead, so the second row starts at 30 and the
// bar is 54 high.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowLayout,
    ::testing::Values(
        RowCase{"one row that fits", {kButton, kButton, kButton}, 200, kHorz, 0, CSize(73, 26),
                {"(2,2,25,24)", "(25,2,48,24)", "(48,2,71,24)"}, FALSE},
        RowCase{"a group start adds the separator", {kButton, kGroupButton}, 200, kHorz, 0, CSize(56, 26),
                {"(2,2,25,24)", "(31,2,54,24)"}, FALSE},
        // E does not fit: the row breaks at C, the last group start, and the
        // bar stretches to the length.
        RowCase{"wraps at the last group start",
                {kButton, kButton, kGroupButton, kButton, kButton}, 104, kHorz, 0, CSize(104, 54),
                {"(2,2,25,24)", "(25,2,48,24)", "(2,30,25,52)", "(25,30,48,52)", "(48,30,71,52)"}, TRUE},
        RowCase{"wraps at the overflowing control without a group start",
                {kButton, kButton, kButton, kButton, kButton}, 104, kHorz, 0, CSize(104, 48),
                {"(2,2,25,24)", "(25,2,48,24)", "(48,2,71,24)", "(71,2,94,24)", "(2,24,25,46)"}, TRUE},
        RowCase{"hides what does not fit",
                {kButton, kButton, kGroupButton, kButton, kButton}, 104, kHorz | LM_HIDEWRAP, 0, CSize(104, 26),
                {"(2,2,25,24)", "(25,2,48,24)", "(54,2,77,24)", "(77,2,100,24)", "hidden"}, TRUE},
        RowCase{"hides up to the next control that starts a row",
                {kButton, kButton, kButton, kButton, kButton, Ctl{23, 22, FALSE, xtpFlagWrapRow}}, 80,
                kHorz | LM_HIDEWRAP, 0, CSize(80, 48),
                {"(2,2,25,24)", "(25,2,48,24)", "(48,2,71,24)", "hidden", "hidden", "(2,24,25,46)"}, TRUE},
        // The first control's group start has no separator and is no break point.
        RowCase{"the first group start does not break", {kGroupButton, kButton, kButton}, 54, kHorz, 0,
                CSize(54, 48), {"(2,2,25,24)", "(25,2,48,24)", "(2,24,25,46)"}, TRUE},
        RowCase{"a zero length puts every control in its own row", {kButton, kButton}, 0, kHorz, 0, CSize(27, 48),
                {"(2,2,25,24)", "(2,24,25,46)"}, TRUE},
        RowCase{"controls are centred across their row", {Ctl{23, 22}, Ctl{40, 30}}, 200, kHorz, 0, CSize(67, 34),
                {"(2,6,25,28)", "(25,2,65,32)"}, FALSE},
        RowCase{"a minimum thickness centres a single row", {kButton, kButton}, 200, kHorz, 40, CSize(50, 40),
                {"(2,9,25,31)", "(25,9,48,31)"}, FALSE},
        RowCase{"right alignment on the last row",
                {kButton, Ctl{23, 22, FALSE, xtpFlagRightAlign}}, 204, kHorz | LM_STRETCH, 0, CSize(204, 26),
                {"(2,2,25,24)", "(179,2,202,24)"}, TRUE},
        RowCase{"a stretched control fills up to the right-aligned one",
                {kButton, Ctl{23, 22, FALSE, xtpFlagControlStretched}, Ctl{23, 22, FALSE, xtpFlagRightAlign}}, 204,
                kHorz | LM_STRETCH, 0, CSize(204, 26), {"(2,2,25,24)", "(25,2,179,24)", "(179,2,202,24)"}, TRUE},
        RowCase{"two stretched controls share the free space",
                {Ctl{20, 22, FALSE, xtpFlagControlStretched}, Ctl{20, 22, FALSE, xtpFlagControlStretched}}, 105,
                kHorz | LM_STRETCH, 0, CSize(105, 26), {"(2,2,52,24)", "(52,2,103,24)"}, TRUE},
        RowCase{"without commit nothing is aligned or stretched",
                {kButton, Ctl{23, 22, FALSE, xtpFlagRightAlign}}, 204, LM_HORZDOCK | LM_STRETCH, 0, CSize(204, 26),
                {"(2,2,25,24)", "(25,2,48,24)"}, TRUE},
        RowCase{"vertical docking lays out columns", {kButton, kButton, kButton}, 200, LM_VERTDOCK | LM_COMMIT, 0,
                CSize(27, 70), {"(2,2,25,24)", "(2,24,25,46)", "(2,46,25,68)"}, FALSE},
        RowCase{"vertical columns wrap to the left", {Ctl{23, 22}, Ctl{23, 22}, Ctl{30, 22}}, 48,
                LM_VERTDOCK | LM_COMMIT, 0, CSize(57, 48), {"(32,2,55,24)", "(32,24,55,46)", "(2,2,32,24)"}, TRUE},
        RowCase{"invisible controls take no place", {kButton, Ctl{23, 22, FALSE, 0, FALSE}, kButton}, 200, kHorz, 0,
                CSize(50, 26), {"(2,2,25,24)", "invisible", "(25,2,48,24)"}, FALSE},
        RowCase{"an empty toolbar is 23 x 22 and its borders", {Ctl{23, 22, FALSE, 0, FALSE}}, 200, kHorz, 0,
                CSize(27, 26), {}, FALSE},
        RowCase{"an empty toolbar takes the minimum thickness", {}, 200, kHorz, 40, CSize(27, 40), {}, FALSE},
        RowCase{"an empty vertical toolbar takes it as width", {}, 200, LM_VERTDOCK, 40, CSize(40, 26), {}, FALSE}),
    [](const ::testing::TestParamInfo<RowCase>& info) {
        // Test names allow only letters, digits and underscores, so every other character of the
        // case name becomes '_'.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// Floating bars: the narrowest width that keeps the rows the length gives.
TEST(FloatingLayout, NarrowsToTheRowsOfTheLength)
{
    std::vector<CXTPControlLayoutItem> items = Items({kButton, kButton, kButton, kButton, kButton});
    CXTPControlLayout layout(items, kSeparator);
    DWORD dwMode = LM_COMMIT;
    // Length 64 leaves x 2 to 62: two buttons end at 48 and a third would end at 71, so five
    // buttons make rows of two, two and one.
    layout.CalcDynamicSize(64, dwMode, kBorders, 0, 32767, nullptr);
    EXPECT_EQ(Placed(items), (std::vector<std::string>{"(2,2,25,24)", "(25,2,48,24)", "(2,24,25,46)",
                                                       "(25,24,48,46)", "(2,46,25,68)"}));
}

TEST(FloatingLayout, AHeightPicksTheNarrowestArrangementNotTallerThanIt)
{
    std::vector<CXTPControlLayoutItem> items = Items({kButton, kButton, kButton, kButton, kButton, kButton});
    CXTPControlLayout layout(items, kSeparator);
    DWORD dwMode = LM_LENGTHY | LM_COMMIT;
    // LM_LENGTHY makes the length a height: 48 leaves 44 inside the borders, room for two 22-high
    // rows, so six buttons go three to a row and the fourth starts the second row at (2,24).
    const CSize size = layout.CalcDynamicSize(48, dwMode, kBorders, 0, 32767, nullptr);
    EXPECT_EQ(size.cy, 48);
    EXPECT_EQ(Placed(items)[3], "(2,24,25,46)");
}

// The trial wraps of the search do not stretch the bar: with the unset
// most-recently-used width (32767) a floating bar is one row of its
// buttons, not 32767 pixels wide.
TEST(FloatingLayout, IsAsWideAsItsArrangement)
{
    struct Case
    {
        DWORD dwMode;
        int nLength;
        LONG nWidth;
    };
    // With LM_MRUWIDTH and the unset width, all five buttons stay in one row, 115 + 4 = 119 wide;
    // length 64 gives two per row, 50 wide; a height of 400 takes all five in one column, 27 wide.
    const Case cases[] = {
        {LM_MRUWIDTH | LM_COMMIT, -1, 5 * 23 + kBorders.left + kBorders.right},
        {LM_COMMIT, 64, 2 * 23 + kBorders.left + kBorders.right},
        {LM_LENGTHY | LM_COMMIT, 400, 23 + kBorders.left + kBorders.right},  // one column fits the height
    };
    for (const Case& c : cases)
    {
        std::vector<CXTPControlLayoutItem> items = Items({kButton, kButton, kButton, kButton, kButton});
        CXTPControlLayout layout(items, kSeparator);
        DWORD dwMode = c.dwMode;
        // Streaming the mode names the case that failed.
        EXPECT_EQ(layout.CalcDynamicSize(c.nLength, dwMode, kBorders, 0, 32767, nullptr).cx, c.nWidth) << c.dwMode;
    }
}

// A popup toolbar that is too tall for its width is made near square.
TEST(PopupToolBarLayout, TooTallBarsSearchForASquare)
{
    std::vector<CXTPControlLayoutItem> items = Items({kButton, kButton, kButton, kButton, kButton, kButton});
    CXTPControlLayout layout(items, kSeparator);
    DWORD dwMode = LM_POPUP | LM_COMMIT;
    // Zero borders and zero length: the result is three rows of two buttons, 2 x 23 = 46 wide and
    // 3 x 22 = 66 high.
    const CSize size = layout.CalcDynamicSize(0, dwMode, CRect(0, 0, 0, 0), 0, 0, nullptr);
    EXPECT_EQ(size, CSize(46, 66));
}

TEST(PopupToolBarLayout, EveryGroupStartsARow)
{
    std::vector<CXTPControlLayoutItem> items = Items({kButton, kButton, kGroupButton, kButton});
    CXTPControlLayout layout(items, kSeparator);
    DWORD dwMode = LM_POPUP | LM_COMMIT;
    // The group start at the third button opens a second row whose top is 22 + 6 = 28.
    layout.CalcDynamicSize(0, dwMode, CRect(0, 0, 0, 0), 0, 32767, nullptr);
    EXPECT_EQ(Placed(items),
              (std::vector<std::string>{"(0,0,23,22)", "(23,0,46,22)", "(0,28,23,50)", "(23,28,46,50)"}));
}

// One CalcPopupSize case: the maximum column height, the work area's right edge, the expected size
// and placement (empty skips that check), and the multi-column answer.
struct PopupCase
{
    const char* name;
    std::vector<Ctl> controls;
    int nMaxHeight;
    int nWorkAreaRight;
    CSize szExpected;
    std::vector<std::string> placed;
    BOOL bMultiColumn;
};

class PopupColumns : public ::testing::TestWithParam<PopupCase>
{
};

TEST_P(PopupColumns, StacksTheItems)
{
    const PopupCase& c = GetParam();
    std::vector<CXTPControlLayoutItem> items = Items(c.controls);
    // Popups here use an 8 x 8 separator and borders of 2 at the sides and 3 at top and bottom, so
    // two 20-high items give 3 + 40 + 3 = 46.
    CXTPControlLayout layout(items, CSize(8, 8));
    // Starts at -1, neither TRUE nor FALSE, so the last check fails unless the call writes the
    // flag.
    BOOL bMultiColumn = -1;
    const CSize size = layout.CalcPopupSize(c.nMaxHeight, CRect(2, 3, 2, 3), c.nWorkAreaRight, bMultiColumn);
    EXPECT_EQ(size, c.szExpected) << size.cx << " x " << size.cy;
    if (!c.placed.empty())
    {
        EXPECT_EQ(Placed(items), c.placed);
    }
    EXPECT_EQ(bMultiColumn, c.bMultiColumn);
}

// In "a maximum height breaks into columns" the limit 50 holds two 20-high rows, 3 to 43; the
// third item would end at 63, so it opens a column at x 102 as wide as its widest item, 60, making
// the popup 2 + 100 + 60 + 2 = 164 wide. In "cut to a third of the work area" a right edge of 301
// limits items to 100, so the 150-wide item is placed 100 wide.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopupColumns,
    ::testing::Values(
        PopupCase{"one column as wide as its widest item", {Ctl{80, 20}, Ctl{100, 20}}, 0, 1280, CSize(104, 46),
                  {"(2,3,102,23)", "(2,23,102,43)"}, FALSE},
        PopupCase{"a group start adds the separator height", {Ctl{80, 20}, Ctl{80, 20, TRUE}}, 0, 1280,
                  CSize(84, 54), {"(2,3,82,23)", "(2,31,82,51)"}, FALSE},
        PopupCase{"a maximum height breaks into columns",
                  {Ctl{100, 20}, Ctl{100, 20}, Ctl{60, 20}, Ctl{60, 20}}, 50, 1280, CSize(164, 46),
                  {"(2,3,102,23)", "(2,23,102,43)", "(102,3,162,23)", "(102,23,162,43)"}, TRUE},
        PopupCase{"a column break at a group start adds the separator width",
                  {Ctl{100, 20}, Ctl{100, 20}, Ctl{60, 20, TRUE}}, 50, 1280, CSize(172, 46),
                  {"(2,3,102,23)", "(2,23,102,43)", "(110,3,170,23)"}, TRUE},
        PopupCase{"a first item taller than the maximum opens no empty column", {Ctl{100, 60}, Ctl{100, 20}}, 50,
                  1280, CSize(204, 66), {"(2,3,102,63)", "(102,3,202,23)"}, TRUE},
        PopupCase{"a row-start flag starts a column with room left",
                  {Ctl{100, 20}, Ctl{60, 20, FALSE, xtpFlagWrapRow}}, 0, 1280, CSize(164, 26),
                  {"(2,3,102,23)", "(102,3,162,23)"}, TRUE},
        PopupCase{"the row-start flag of the first item is ignored", {Ctl{100, 20, FALSE, xtpFlagWrapRow}}, 0, 1280,
                  CSize(104, 26), {}, FALSE},
        PopupCase{"items are cut to a third of the work area", {Ctl{150, 20}, Ctl{50, 20}}, 0, 301, CSize(104, 46),
                  {"(2,3,102,23)", "(2,23,102,43)"}, FALSE},
        PopupCase{"an empty popup is 24 x 22 and its borders", {Ctl{80, 20, FALSE, 0, FALSE}}, 0, 1280,
                  CSize(28, 28), {"invisible"}, FALSE},
        PopupCase{"a narrow popup is at least 24 wide", {Ctl{10, 20}}, 0, 1280, CSize(28, 26), {}, FALSE}),
    [](const ::testing::TestParamInfo<PopupCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(PopupColumns, RowRectanglesSpanTheContentHeight)
{
    std::vector<CXTPControlLayoutItem> items = Items({Ctl{100, 20}, Ctl{100, 20}, Ctl{60, 20}});
    CXTPControlLayout layout(items, CSize(8, 8));
    BOOL bMultiColumn = FALSE;
    layout.CalcPopupSize(50, CRect(2, 3, 2, 3), 1280, bMultiColumn);
    // Each column's row spans the whole content height, 3 to 43, and is as wide as that column:
    // the second runs from 102 to 162.
    EXPECT_EQ(items[0].rcRow, CRect(2, 3, 102, 43));
    EXPECT_EQ(items[2].rcRow, CRect(102, 3, 162, 43));
}

// Group panels: sizes by style of a control that has a large image.
CSize PanelSize(int nStyle)
{
    // Sizes returned by the remeasure callback: caption below is 40 x 66, the full column height;
    // icon and caption is 60 x 22; any other style is 22 x 22.
    switch (nStyle)
    {
    case xtpButtonIconAndCaptionBelow:
        return CSize(40, 66);
    case xtpButtonIconAndCaption:
        return CSize(60, 22);
    default:
        return CSize(22, 22);
    }
}

// nItems zero-sized controls, a large-image flag for each, and the expected style of each item
// after the call, with 0 for a hidden item.
struct PanelCase
{
    const char* name;
    int nItems;
    std::vector<BOOL> largeImages;
    int nLength;
    DWORD dwMode;
    CSize szExpected;
    std::vector<DWORD> styles;
    BOOL bStretchSet;
};

class GroupPanel : public ::testing::TestWithParam<PanelCase>
{
};

TEST_P(GroupPanel, ReducesStylesUntilThePanelFits)
{
    const PanelCase& c = GetParam();
    // The controls are zero-sized, so every size comes from pfnRemeasure for the style the layout
    // tries.
    std::vector<CXTPControlLayoutItem> items = Items(std::vector<Ctl>(c.nItems, Ctl{0, 0}));
    CXTPControlLayout::GroupPanel panel;
    // A 66-high column holds one caption-below item or three 22-high items.
    panel.nColumnHeight = 66;
    panel.arrLargeImage = c.largeImages;
    // The item index is ignored, so every item measures the same for a given style.
    panel.pfnRemeasure = [](int, int nStyle) { return PanelSize(nStyle); };
    for (CXTPControlLayoutItem& item : items)
        item.dwStyle = 0xFFFF;  // not measured in any panel style yet
    CXTPControlLayout layout(items, kSeparator);
    DWORD dwMode = c.dwMode;
    // Zero borders, so the size is that of the panel alone.
    const CSize size = layout.CalcDynamicSize(c.nLength, dwMode, CRect(0, 0, 0, 0), 0, 32767, &panel);
    EXPECT_EQ(size, c.szExpected) << size.cx << " x " << size.cy;
    std::vector<DWORD> styles;
    for (const CXTPControlLayoutItem& item : items)
        styles.push_back(item.bHidden ? 0 : item.dwStyle);
    EXPECT_EQ(styles, c.styles);
    EXPECT_EQ((dwMode & LM_STRETCH) != 0, c.bStretchSet != FALSE);
}

// With room, three caption-below items sit side by side, 3 x 40 = 120 wide; shorter lengths step
// the styles down (4, then 3, then 2 in the table), and the bar takes the length as its width with
// LM_STRETCH set. Six 22 x 22 items fill one column of three; a second column would need 44 > 30,
// so the last three are hidden.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupPanel,
    ::testing::Values(
        PanelCase{"large items side by side when there is room", 3, {TRUE, TRUE, TRUE}, 200, LM_HORZDOCK,
                  CSize(120, 66), {4, 4, 4}, FALSE},
        PanelCase{"three large items become one column of three", 3, {TRUE, TRUE, TRUE}, 100, LM_HORZDOCK,
                  CSize(100, 66), {3, 3, 3}, TRUE},
        PanelCase{"then icons only", 3, {TRUE, TRUE, TRUE}, 50, LM_HORZDOCK, CSize(50, 66), {2, 2, 2}, TRUE},
        PanelCase{"items without a large image start as icon and caption", 3, {FALSE, FALSE, FALSE}, 200,
                  LM_HORZDOCK, CSize(60, 66), {3, 3, 3}, FALSE},
        PanelCase{"what still does not fit is hidden with the hide mode", 6, {FALSE, FALSE, FALSE, FALSE, FALSE, FALSE},
                  30, LM_HORZDOCK | LM_HIDEWRAP, CSize(30, 66), {2, 2, 2, 0, 0, 0}, TRUE}),
    [](const ::testing::TestParamInfo<PanelCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// Vertical bars build the panel turned by a quarter: columns run down the
// bar and grow to the left.
TEST(GroupPanelLayout, VerticalBarsTurnThePanel)
{
    std::vector<CXTPControlLayoutItem> items = Items(std::vector<Ctl>(3, Ctl{0, 0}));
    CXTPControlLayout::GroupPanel panel;
    panel.nColumnHeight = 66;
    panel.arrLargeImage = {TRUE, TRUE, TRUE};
    panel.pfnRemeasure = [](int, int nStyle) { return PanelSize(nStyle); };
    CXTPControlLayout layout(items, kSeparator);
    DWORD dwMode = LM_VERTDOCK | LM_COMMIT;
    // The column is 66 wide, each 40 x 66 item sits against its right edge from x 26 to 66, and
    // the three run down the bar, 3 x 66 = 198 high.
    EXPECT_EQ(layout.CalcDynamicSize(200, dwMode, CRect(0, 0, 0, 0), 0, 32767, &panel), CSize(66, 198));
    EXPECT_EQ(Placed(items), (std::vector<std::string>{"(26,0,66,66)", "(26,66,66,132)", "(26,132,66,198)"}));
}

} // namespace
