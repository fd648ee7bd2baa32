#include "XTPTabLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(XTPTabLayout, CompressItemsTakesTheExcessFromTheLongestFirst)
{
    struct Case
    {
        std::vector<int> lengths;
        int nAvailable;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{100, 80, 60}, 200, {70, 70, 60}},   // 100 cut to 80, then both 80s lose 10
        {{50, 50}, 60, {30, 30}},             // all equal: the available length shared
        {{120}, 80, {80}},                    // a single item takes the available length
        {{30, 40}, 100, {30, 40}},            // they fit: unchanged
        {{100, 100, 40}, 200, {80, 80, 40}},  // two longest lose 20 each
        {{90, 60, 30}, 90, {30, 30, 30}},     // cut down through every length
        {{10, 10, 10}, 20, {6, 6, 6}},        // 20 / 3, truncated
        {{60, 100, 80}, 200, {60, 70, 70}},   // order of the items kept
        {{}, 10, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.lengths) + " in " + std::to_string(c.nAvailable));
        std::vector<int> lengths = c.lengths;
        XTPCompressItems(lengths, c.nAvailable);
        EXPECT_EQ(lengths, c.expected);
    }
}

TEST(XTPTabLayout, MarginsTurnWithThePosition)
{
    struct Case
    {
        int nPosition;
        CRect expected;
    };
    // Margins left 1, top 2, right 3, bottom 4 given for a top strip; "top"
    // is always the side away from the client area.
    const Case cases[] = {
        {xtpTabPositionTop, CRect(99, 198, 303, 404)},
        {xtpTabPositionLeft, CRect(98, 199, 304, 403)},
        {xtpTabPositionBottom, CRect(99, 196, 303, 402)},
        {xtpTabPositionRight, CRect(96, 199, 302, 403)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nPosition);
        CRect rc(100, 200, 300, 400);
        XTPInflateRectByPosition(rc, 1, 2, 3, 4, c.nPosition);
        EXPECT_EQ(rc, c.expected);
        XTPDeflateRectByPosition(rc, 1, 2, 3, 4, c.nPosition);
        EXPECT_EQ(rc, CRect(100, 200, 300, 400));
    }
}

TEST(XTPTabLayout, RowsBreakBeforeAnItemThatDoesNotFit)
{
    struct Case
    {
        std::vector<int> lengths;
        int nWidth;
        int nRows;
    };
    const Case cases[] = {
        {{50, 50, 50}, 120, 2}, {{50, 50, 50}, 150, 1}, {{200}, 100, 1},
        {{60, 70, 80}, 100, 3}, {{0, 100, 0, 100}, 100, 2}, {{}, 100, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.lengths) + " in " + std::to_string(c.nWidth));
        EXPECT_EQ(XTPCountRows(c.lengths, c.nWidth), c.nRows);
    }
}

TEST(XTPTabLayout, FitRowsBalancesJustifiedRowsAndFillsOthersGreedily)
{
    struct Case
    {
        std::vector<int> lengths;
        int nWidth;
        int nRows;
        bool bJustify;
        std::vector<XTPTabRowRange> expected;
    };
    const Case cases[] = {
        // Greedy: three in the first row, the last alone.
        {{40, 40, 40, 40}, 130, 2, false, {{0, 2}, {3, 3}}},
        // Justified: each row aims at half the total.
        {{40, 40, 40, 40}, 130, 2, true, {{0, 1}, {2, 3}}},
        // An item longer than the target still fits its row when the
        // rest cannot be placed otherwise.
        {{90, 10, 10, 90}, 100, 2, true, {{0, 1}, {2, 3}}},
        {{30, 30, 30, 30, 30, 30}, 100, 3, true, {{0, 1}, {2, 3}, {4, 5}}},
        // More rows than items need: the last rows stay empty.
        {{50, 50}, 100, 3, false, {{0, 1}, {2, 1}, {2, 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.lengths) + (c.bJustify ? " justified" : ""));
        EXPECT_EQ(XTPFitRows(c.lengths, c.nWidth, c.nRows, c.bJustify), c.expected);
    }
}

// The row search tries each (row, first item) state at most once: at most
// rows x items states, where trying every split again would take tens of
// thousands (the second strip, narrow rows of mixed items, takes about
// thirty thousand without the remembered failures).
TEST(XTPTabLayout, FitRowsStaysPolynomialOnLongStrips)
{
    struct Case
    {
        const char* name;
        std::vector<int> lengths;
        int nWidth;
    };
    std::vector<int> equal(400, 7);
    equal.push_back(95);
    const Case cases[] = {
        {"many equal items and a long one", equal, 100},
        {"narrow rows of mixed items",
         {30, 12, 39, 31, 12, 34, 12, 27, 22, 21, 27, 15, 36, 17, 30, 14, 41,
          37, 7,  39, 8,  39, 6,  31, 19, 28, 18, 36, 40, 20, 44, 20, 35, 15},
         49},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int nRows = XTPCountRows(c.lengths, c.nWidth);
        const int nItems = static_cast<int>(c.lengths.size());
        int nStates = 0;
        const std::vector<XTPTabRowRange> rows = XTPFitRows(c.lengths, c.nWidth, nRows, true, &nStates);
        EXPECT_GT(nStates, 0);
        EXPECT_LE(nStates, nRows * nItems);
        ASSERT_EQ(static_cast<int>(rows.size()), nRows);
        EXPECT_EQ(rows.front().first, 0);
        EXPECT_EQ(rows.back().second, nItems - 1);
        for (size_t i = 1; i < rows.size(); i++)
            EXPECT_EQ(rows[i].first, rows[i - 1].second + 1) << i;
    }
}

TEST(XTPTabLayout, JustifiedRowsFillTheWidthAndTheLastItemTakesTheRounding)
{
    struct Case
    {
        std::vector<int> lengths;
        int nWidth;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{30, 40}, 100, {45, 55}},
        {{10, 10, 10}, 32, {10, 11, 11}},
        {{50}, 80, {80}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.lengths));
        std::vector<int> lengths = c.lengths;
        XTPJustifyRow(lengths, c.nWidth);
        EXPECT_EQ(lengths, c.expected);
    }
}

TEST(XTPTabLayout, ScrollOffsetLeavesNoGapAfterTheLastItem)
{
    struct Case
    {
        int nOffset;
        int nItemsLength;
        int nAvailable;
        int nExpected;
    };
    const Case cases[] = {
        {-50, 300, 280, -20},  // a gap of 30 after the last item: raised
        {-50, 200, 280, 0},    // the items fit: back to 0
        {-10, 300, 200, -10},  // no gap: kept
        {0, 100, 50, 0},       // not scrolled: kept
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nOffset);
        EXPECT_EQ(XTPCorrectScrollOffset(c.nOffset, c.nItemsLength, c.nAvailable), c.nExpected);
    }
}

TEST(XTPTabLayout, OffsetToShowAnItemBringsItsEndsIntoTheHeader)
{
    // Header [10, 110), start margin 2.
    EXPECT_EQ(XTPOffsetToShowItem(0, 10, 110, 120, 150, 2), -40);   // past the end
    EXPECT_EQ(XTPOffsetToShowItem(-40, 10, 110, 0, 30, 2), -28);    // before the start
    EXPECT_EQ(XTPOffsetToShowItem(-40, 10, 110, 20, 60, 2), -40);   // inside
}

TEST(XTPTabLayout, MiddleEllipsisKeepsStartAndEndThatFit)
{
    // One pixel per character.
    auto width = [](const CString& str) { return str.GetLength(); };
    struct Case
    {
        const char* caption;
        int nAvailable;
        const char* expected;
    };
    const Case cases[] = {
        {"abcdefghij", 20, "abcdefghij"},
        {"abcdefghij", 10, "abcdefghij"},
        {"abcdefghij", 7, "ab...ij"},
        {"abcdefghij", 8, "abc...ij"},
        {"abcdefghij", 3, "..."},
        {"abcdefghij", 1, "..."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nAvailable);
        const CString strText = XTPMiddleEllipsisText(c.caption, c.nAvailable, width);
        EXPECT_STREQ(strText, c.expected);
        if (c.nAvailable >= 3)
        {
            EXPECT_LE(strText.GetLength(), c.nAvailable);
        }
    }
}
