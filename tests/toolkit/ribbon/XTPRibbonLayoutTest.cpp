/*
 * Tests the ribbon layout functions. XTPLayoutRibbonGroups reduces groups until they fit, places
 * them, and works out the scroll offset and which scroll buttons show. XTPPlaceRibbonGroup and
 * XTPSpreadRibbonColumn position controls within a group. Smaller helpers work out scroll steps,
 * scrolling a control into view, fitting context headers, the tab popup rectangle and a tab's
 * image part. FakeGroup implements the group interface from a table of widths so that each
 * reduction's result is known. LyingGroup checks that the layout ends even when a group
 * misreports. Expected values are worked out by hand from RibbonInput's margins and heights.
 */
#include "XTPRibbonLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A group whose width after each reduction is given: widths[0] is the full
// width, widths[k] the width after the reductions at levels 0 to k - 1,
// taken one level at a time.
class FakeGroup : public XTPRibbonLayoutGroup
{
public:
    // The widths must not be empty, because GetWidth indexes them by the number of reductions
    // taken.
    explicit FakeGroup(std::vector<int> widths) : m_widths(std::move(widths)) {}

    BOOL IsLayoutVisible() override { return m_bVisible; }
    // Resets the reductions, so each layout call in the scrolling test starts again from the full
    // width.
    void PrepareLayout() override { m_nReduced = 0; }
    int GetWidth() override { return m_widths[m_nReduced]; }
    BOOL Reduce(int nLevel) override
    {
        // Accepts only the next level in order, and only while a narrower width remains, so
        // m_nReduced never passes the last index.
        if (nLevel != m_nReduced || m_nReduced + 1 >= static_cast<int>(m_widths.size()))
            return FALSE;
        ++m_nReduced;
        return TRUE;
    }
    // Counted so tests can check that each visible group is finished once and a hidden group not
    // at all.
    void FinishLayout() override { ++m_nFinished; }
    BOOL IsCenteredColumns() override { return m_bCentered; }
    std::vector<XTPRibbonLayoutRecord>& GetLayoutRecords() override { return m_records; }
    void SetLayoutRect(const CRect& rc) override { m_rc = rc; }

    std::vector<int> m_widths;
    int m_nReduced = 0;
    int m_nFinished = 0;
    BOOL m_bVisible = TRUE;
    BOOL m_bCentered = FALSE;
    CRect m_rc;
    std::vector<XTPRibbonLayoutRecord> m_records;
};

// Claims every reduction but never gets narrower, or narrows by one pixel
// at every call; gives up after many calls so a looping layout fails
// instead of hanging.
class LyingGroup : public FakeGroup
{
public:
    // The base table gets only one width, which is never read because GetWidth is overridden.
    LyingGroup(int nWidth, BOOL bCreep) : FakeGroup({nWidth}), m_nWidth(nWidth), m_bCreep(bCreep) {}
    void PrepareLayout() override {}
    int GetWidth() override { return m_nWidth; }
    BOOL Reduce(int) override
    {
        // Refuses after 10000 calls, so a layout that keeps asking ends instead of hanging.
        if (++m_nCalls > 10000)
            return FALSE;
        if (m_bCreep)
            --m_nWidth;
        return TRUE;
    }
    int m_nWidth;
    BOOL m_bCreep;
    int m_nCalls = 0;
};

// The ribbon's margins and a ribbon of the smallest theme metrics: group
// caption 17, ribbon height 17 + 3 x 22 + 10 = 93.
XTPRibbonGroupsLayoutInput RibbonInput(int nWidth, int nScrollerOffset = 0)
{
    XTPRibbonGroupsLayoutInput input;
    input.nWidth = nWidth;
    input.margins.nLeft = 4;
    input.margins.nTop = 3;
    input.margins.nRight = 6;
    input.margins.nBottom = 3;
    input.nScrollerOffset = nScrollerOffset;
    input.nCaptionHeight = 17;
    // 93 - 7 = 86, the group height the placement tests also pass in.
    input.nGroupHeight = 93 - 7;
    return input;
}

// The pointers point into the vector, so the vector must not grow and must outlive the layout
// call.
std::vector<XTPRibbonLayoutGroup*> Pointers(std::vector<FakeGroup>& groups)
{
    std::vector<XTPRibbonLayoutGroup*> result;
    for (FakeGroup& group : groups)
        result.push_back(&group);
    return result;
}
}  // namespace

TEST(XTPRibbonLayout, GroupsThatFitExactlyAreNotReduced)
{
    // 200 + 7 + 150 + 7 + 100 = 464; the available width is width - 10.
    for (int nWidth : {474, 473})
    {
        SCOPED_TRACE(nWidth);
        std::vector<FakeGroup> groups = {FakeGroup({200, 180}), FakeGroup({150, 120}), FakeGroup({100, 60})};
        XTPRibbonGroupsLayoutResult result = XTPLayoutRibbonGroups(Pointers(groups), RibbonInput(nWidth), TRUE);
        EXPECT_EQ(groups[0].m_nReduced, 0);
        EXPECT_EQ(groups[1].m_nReduced, 0);
        // At 473 the available width is 463, one short of 464. Only the last group is reduced,
        // from 100 to 60.
        EXPECT_EQ(groups[2].m_nReduced, nWidth == 474 ? 0 : 1);
        EXPECT_EQ(result.nScrollOffset, 0);
        EXPECT_FALSE(result.bShowLeft);
        EXPECT_FALSE(result.bShowRight);
        // Placed from x 4 with gaps of 7, each 5 wider than its content.
        EXPECT_EQ(groups[0].m_rc, CRect(4, 3, 209, 89));
        EXPECT_EQ(groups[1].m_rc, CRect(211, 3, 366, 89));
        EXPECT_EQ(groups[2].m_rc.left, 368);
        EXPECT_EQ(groups[2].m_rc.Width(), nWidth == 474 ? 105 : 65);
        for (const FakeGroup& group : groups)
            EXPECT_EQ(group.m_nFinished, 1);
    }
}

TEST(XTPRibbonLayout, ReductionStopsOnceTheGroupsFitOrNothingReducesAnyMore)
{
    // Sweeps widths from 300 to 1200 in steps of 7. The requested offset of 100000 is far past any
    // extent, so the clamp is always tested.
    for (int nWidth = 300; nWidth <= 1200; nWidth += 7)
    {
        SCOPED_TRACE(nWidth);
        std::vector<FakeGroup> groups = {FakeGroup({300, 260, 200, 120, 50}), FakeGroup({250, 200, 150, 90, 50}),
                                         FakeGroup({200, 170, 120, 80, 50}), FakeGroup({150, 100, 90, 70, 50})};
        XTPRibbonGroupsLayoutResult result =
            XTPLayoutRibbonGroups(Pointers(groups), RibbonInput(nWidth, 100000), TRUE);
        // Starts at -7 because the gaps fall only between groups: the total is the sum of (width +
        // 7), minus 7.
        int nTotal = -7;
        BOOL bAllSmallest = TRUE;
        for (const FakeGroup& group : groups)
        {
            nTotal += group.m_widths[group.m_nReduced] + 7;
            bAllSmallest = bAllSmallest && group.m_nReduced == 4;
        }
        const int nAvailable = nWidth - 10;
        // After layout the groups fit, or every group is at its smallest width.
        EXPECT_TRUE(nTotal <= nAvailable || bAllSmallest);
        // A reduction is taken only when the groups did not fit before it.
        if (result.nReduceSteps > 0)
        {
            EXPECT_TRUE(nTotal < nAvailable || bAllSmallest);
        }
        // Asked for far too much, the offset stops at the extent.
        EXPECT_GE(result.nScrollOffset, 0);
        // Clamped to the overflow, the extent minus the available width, and 0 when the groups
        // fit.
        EXPECT_EQ(result.nScrollOffset, nTotal > nAvailable ? nTotal - nAvailable : 0);
        EXPECT_EQ(result.bShowLeft, result.nScrollOffset > 0);
        EXPECT_FALSE(result.bShowRight);
        // Every group is shifted left by the offset, starting from the left margin of 4.
        EXPECT_EQ(groups[0].m_rc.left, 4 - result.nScrollOffset);
    }
}

// The extent is 3 x 60 + 2 x 7 = 194 and the available width is 150 - 10 = 140, so the largest
// offset is 54.
TEST(XTPRibbonLayout, ScrollingMovesFortyPixelsAndStopsAtTheExtent)
{
    // Three groups of 60 in 150: extent 194, available 140.
    std::vector<FakeGroup> groups = {FakeGroup({60}), FakeGroup({60}), FakeGroup({60})};
    struct Step
    {
        BOOL bLeft;
        int nExpected;
        BOOL bShowLeft;
        BOOL bShowRight;
    };
    const Step steps[] = {
        {FALSE, 40, TRUE, TRUE},   // right: both buttons
        {FALSE, 54, TRUE, FALSE},  // right again: 80 clamped to E - A
        {TRUE, 14, TRUE, TRUE},
        {TRUE, 0, FALSE, TRUE},    // never below 0
        {TRUE, 0, FALSE, TRUE},
    };
    XTPRibbonGroupsLayoutResult result = XTPLayoutRibbonGroups(Pointers(groups), RibbonInput(150), TRUE);
    EXPECT_EQ(result.nScrollOffset, 0);
    EXPECT_FALSE(result.bShowLeft);
    EXPECT_TRUE(result.bShowRight);
    for (const Step& step : steps)
    {
        // XTPRibbonScrollOffset moves the current offset by 40 either way, and the layout clamps
        // the request. 40 + 40 = 80 becomes 54, 54 - 40 = 14, and 14 - 40 becomes 0.
        const int nAsked = XTPRibbonScrollOffset(result.nScrollOffset, step.bLeft);
        result = XTPLayoutRibbonGroups(Pointers(groups), RibbonInput(150, nAsked), TRUE);
        SCOPED_TRACE(nAsked);
        EXPECT_EQ(result.nScrollOffset, step.nExpected);
        EXPECT_EQ(result.bShowLeft, step.bShowLeft);
        EXPECT_EQ(result.bShowRight, step.bShowRight);
        EXPECT_EQ(groups[0].m_rc.left, 4 - step.nExpected);
    }
}

TEST(XTPRibbonLayout, NoGroupsHidesBothScrollButtons)
{
    // With no groups the requested 40 is dropped and both buttons are hidden.
    XTPRibbonGroupsLayoutResult result = XTPLayoutRibbonGroups({}, RibbonInput(100, 40), TRUE);
    EXPECT_EQ(result.nScrollOffset, 0);
    EXPECT_FALSE(result.bShowLeft);
    EXPECT_FALSE(result.bShowRight);
}

TEST(XTPRibbonLayout, HiddenGroupsTakeNoSpace)
{
    std::vector<FakeGroup> groups = {FakeGroup({100}), FakeGroup({500}), FakeGroup({100})};
    groups[1].m_bVisible = FALSE;
    XTPLayoutRibbonGroups(Pointers(groups), RibbonInput(300), TRUE);
    // The hidden group adds neither its width nor a gap: 4 + 100 + 7.
    EXPECT_EQ(groups[2].m_rc.left, 4 + 107);
    EXPECT_EQ(groups[1].m_nFinished, 0);
}

TEST(XTPRibbonLayout, AGroupThatClaimsToReduceCannotLoopTheLayout)
{
    for (BOOL bCreep : {FALSE, TRUE})
    {
        SCOPED_TRACE(bCreep);
        LyingGroup lying(400, bCreep);
        FakeGroup other({300});
        // 300 + 7 + 400 is far more than the 290 available, and the real group cannot shrink, so
        // every reduction falls to the lying group.
        XTPRibbonGroupsLayoutResult result = XTPLayoutRibbonGroups({&other, &lying}, RibbonInput(300), TRUE);
        // Far under LyingGroup's own cap of 10000, so the layout limits its own calls.
        EXPECT_LE(lying.m_nCalls, 100);
        // Without narrowing nothing counts; creeping stops after 4 x 2 steps.
        EXPECT_EQ(result.nReduceSteps, bCreep ? 8 : 0);
        EXPECT_EQ(lying.m_nWidth, bCreep ? 392 : 400);
        // The groups still overflow, so the right scroll button shows.
        EXPECT_TRUE(result.bShowRight);
    }
}

TEST(XTPRibbonLayout, ACentredColumnGetsEqualGaps)
{
    // Column height 86 - 17 - 3 = 66; three controls of 16 leave 18: gaps
    // of 4 above and between, the rounding below.
    FakeGroup group({60});
    group.m_bCentered = TRUE;
    group.m_records.resize(5);
    group.m_records[0].rcControl.SetRect(0, 0, 40, 16);
    group.m_records[1].rcControl.SetRect(0, 16, 40, 32);
    group.m_records[2].rcControl.SetRect(0, 32, 40, 48);
    group.m_records[3].rcControl.SetRect(40, 0, 60, 60);  // a second column, full enough
    group.m_records[4].rcControl.SetRect(70, 0, 80, 10);
    group.m_records[4].bSkip = TRUE;                      // stays where it was
    // The group is placed at x 100 and top 3, with width 60, height 86 and caption 17. The rows
    // span 86 - 17 = 69 and the group rectangle is 5 wider, ending at 165.
    XTPPlaceRibbonGroup(group, 100, 3, 60, 86, 17);

    // Controls move 2 right of the group's left and 2 below its top.
    const int nTop = 3 + 2;
    EXPECT_EQ(group.m_records[0].rcControl, CRect(102, nTop + 4, 142, nTop + 20));
    EXPECT_EQ(group.m_records[1].rcControl, CRect(102, nTop + 24, 142, nTop + 40));
    EXPECT_EQ(group.m_records[2].rcControl, CRect(102, nTop + 44, 142, nTop + 60));
    // 60 of 66 in a column with the skipped record: (66 - 60) / 3 = 2.
    EXPECT_EQ(group.m_records[3].rcControl, CRect(142, nTop + 2, 162, nTop + 62));
    // The skipped record keeps its own rectangle and gets no row.
    EXPECT_EQ(group.m_records[4].rcControl, CRect(70, 0, 80, 10));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(group.m_records[i].rcRow, CRect(100, 3, 160, 3 + 86 - 17));
    EXPECT_EQ(group.m_rc, CRect(100, 3, 165, 89));
}

TEST(XTPRibbonLayout, UncentredColumnsOnlyMove)
{
    FakeGroup group({60});
    group.m_records.resize(1);
    group.m_records[0].rcControl.SetRect(0, 0, 40, 16);
    XTPPlaceRibbonGroup(group, 10, 3, 60, 86, 17);
    // An uncentred record only moves by the same 2 pixels in x and y, keeping its size.
    EXPECT_EQ(group.m_records[0].rcControl, CRect(12, 5, 52, 21));
}

TEST(XTPRibbonLayout, ASkippedRecordCountsInTheGapsOfItsColumn)
{
    std::vector<XTPRibbonLayoutRecord> records(3);
    records[0].rcControl.SetRect(0, 0, 10, 10);
    records[1].bSkip = TRUE;
    records[2].rcControl.SetRect(0, 10, 10, 20);
    // Spreads records 0 to 2 in a column of height 60.
    XTPSpreadRibbonColumn(records, 0, 2, 60);
    // (60 - 20) / 4 = 10 for the first and 20 for the second.
    EXPECT_EQ(records[0].rcControl.top, 10);
    EXPECT_EQ(records[2].rcControl.top, 30);
}

TEST(XTPRibbonLayout, EnsureVisibleScrollsTheControlIntoTheGroups)
{
    const CRect rcGroups(0, 26, 400, 119);
    struct Case
    {
        int nOffset;
        int nLeft, nRight;
        BOOL bLeftVisible, bRightVisible;
        int nExpected;
    };
    // Each case gives the current offset, the control's left and right, which scroll buttons show,
    // and the expected offset. The figures imply a button width of 12.
    const Case cases[] = {
        {80, 5, 40, TRUE, TRUE, 73},       // under the left button: 80 + 5 - 12
        {80, 5, 40, FALSE, TRUE, 80},      // no left button: unchanged
        {0, 350, 420, TRUE, TRUE, 32},     // past the right: 0 + 420 - 400 + 12
        {0, 350, 420, TRUE, FALSE, 0},     // no right button
        {5, -50, 0, TRUE, TRUE, 0},        // clamped at 0
        {40, 100, 200, TRUE, TRUE, 40},    // already visible
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nOffset * 1000 + c.nLeft);
        // Moves only toward a side whose scroll button is visible, and never returns a negative
        // offset.
        EXPECT_EQ(XTPRibbonEnsureVisibleOffset(c.nOffset, rcGroups, c.nLeft, c.nRight, c.bLeftVisible,
                                               c.bRightVisible),
                  c.nExpected);
    }
}

TEST(XTPRibbonLayout, HeadersKeepFortyPixelsOrAllGo)
{
    struct Case
    {
        std::vector<CRect> headers;
        int nFreeLeft, nFreeRight;
        BOOL bFits;
        std::vector<CRect> expected;
    };
    // Headers are kept at least 40 wide inside the free span. They are pushed right past the left
    // end and past the header before them, and pulled left at the right end. If they cannot all
    // fit, the result is FALSE.
    const Case cases[] = {
        // Room enough: unchanged.
        {{CRect(100, 4, 200, 26)}, 50, 600, TRUE, {CRect(100, 4, 200, 26)}},
        // A narrow header grows to 40.
        {{CRect(100, 4, 120, 26)}, 50, 600, TRUE, {CRect(100, 4, 140, 26)}},
        // Left of the free area: pushed right.
        {{CRect(10, 4, 80, 26)}, 50, 600, TRUE, {CRect(50, 4, 90, 26)}},
        // Past the right end: pulled left, keeping 40.
        {{CRect(560, 4, 640, 26)}, 50, 600, TRUE, {CRect(560, 4, 600, 26)}},
        {{CRect(590, 4, 610, 26)}, 50, 600, TRUE, {CRect(560, 4, 600, 26)}},
        // Two narrow ones in a row: the second pushed past the first.
        {{CRect(100, 4, 110, 26), CRect(110, 4, 120, 26)}, 50, 600, TRUE,
         {CRect(100, 4, 140, 26), CRect(140, 4, 180, 26)}},
        // Two that cannot both have 40 pixels in 70.
        {{CRect(60, 4, 80, 26), CRect(80, 4, 100, 26)}, 50, 120, FALSE, {}},
        {{}, 50, 60, TRUE, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nFreeRight);
        std::vector<CRect> headers = c.headers;
        EXPECT_EQ(XTPFitRibbonHeaders(headers, c.nFreeLeft, c.nFreeRight), c.bFits);
        // On failure the headers' contents are left unchecked.
        if (!c.bFits)
            continue;
        ASSERT_EQ(headers.size(), c.expected.size());
        for (size_t i = 0; i < headers.size(); ++i)
            EXPECT_EQ(headers[i], c.expected[i]) << i;
    }
}

TEST(XTPRibbonLayout, TheTabPopupGoesBelowTheTabAboveItOrNowhere)
{
    // A ribbon 800 wide at x 100, its tab at y 50..74, groups 93 high.
    const CRect rcRibbon(100, 20, 900, 200);
    // The popup is 93 high: below the tab it runs from 74 to 167, and above it from 50 - 93 = -43
    // to 50.
    const CRect rcTab(120, 50, 170, 74);
    struct Case
    {
        const char* name;
        CRect rcWork;
        CRect expected;
    };
    // The right edge is clipped 4 inside the work area, for example 700 - 4 = 696. With a right of
    // 104, 104 - 4 = 100 leaves no width, which gives an empty rectangle, as does a ribbon wholly
    // outside the work area.
    const Case cases[] = {
        {"room below", CRect(0, 0, 1280, 1000), CRect(100, 74, 900, 167)},
        {"no room below: above the tab", CRect(0, 0, 1280, 160), CRect(100, -43, 900, 50)},
        {"exactly room below", CRect(0, 0, 1280, 167), CRect(100, 74, 900, 167)},
        {"clipped at the right, 4 inside", CRect(0, 0, 700, 1000), CRect(100, 74, 696, 167)},
        {"starts at the work area's left", CRect(300, 0, 1280, 1000), CRect(300, 74, 900, 167)},
        {"ribbon right of the work area", CRect(0, 0, 90, 1000), CRect()},
        {"ribbon left of the work area", CRect(950, 0, 1280, 1000), CRect()},
        {"four pixels short", CRect(0, 0, 104, 1000), CRect()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CRect rc = XTPRibbonTabPopupRect(rcRibbon, rcTab, c.rcWork, 93);
        EXPECT_EQ(rc, c.expected);
    }
}

TEST(XTPRibbonLayout, ATabsImagePartFollowsItsState)
{
    struct Case
    {
        BOOL context, selected, focused, hot, pressed;
        int part;
    };
    // For ordinary tabs, hot gives 1 and hot plus pressed gives 2. Selected gives 3, plus hot 4,
    // and plus focused 5, whatever the hot and pressed states. Context tabs stay at 1 when
    // pressed, and turn selected tabs to 4 when focused or hot. A tab neither hot nor selected
    // gets -1.
    const Case cases[] = {
        // context selected focused hot pressed -> part
        {FALSE, FALSE, FALSE, FALSE, FALSE, -1},
        {FALSE, FALSE, TRUE, FALSE, TRUE, -1},
        {FALSE, FALSE, FALSE, TRUE, FALSE, 1},
        {FALSE, FALSE, FALSE, TRUE, TRUE, 2},
        {FALSE, TRUE, FALSE, FALSE, FALSE, 3},
        {FALSE, TRUE, FALSE, TRUE, FALSE, 4},
        {FALSE, TRUE, TRUE, FALSE, FALSE, 5},
        {FALSE, TRUE, TRUE, TRUE, TRUE, 5},
        {TRUE, FALSE, FALSE, FALSE, FALSE, -1},
        {TRUE, FALSE, FALSE, TRUE, FALSE, 1},
        {TRUE, FALSE, FALSE, TRUE, TRUE, 1},
        {TRUE, TRUE, FALSE, FALSE, FALSE, 3},
        {TRUE, TRUE, TRUE, FALSE, FALSE, 4},
        {TRUE, TRUE, FALSE, TRUE, FALSE, 4},
    };
    for (const Case& c : cases)
    {
        XTPRibbonTabState state;
        state.bContext = c.context;
        state.bSelected = c.selected;
        state.bFocused = c.focused;
        state.bHot = c.hot;
        state.bPressed = c.pressed;
        // The trace prints the five states in table order.
        EXPECT_EQ(XTPRibbonTabPart(state), c.part)
            << c.context << c.selected << c.focused << c.hot << c.pressed;
    }
}
