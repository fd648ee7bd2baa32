/*
 * Tests XTPLayoutDockRow, which places bars along a row of a given length from each bar's wanted
 * start, full extent and minimum extent. The call writes nStart and nEnd into each item and sorts
 * the vector by position. It returns a non-negative index when even the minima do not fit, and
 * that index names the bar that must leave. Layout turns each table case into items and renders
 * the result as one string, so every case is a single comparison.
 */
#include "XTPDockRowLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// One bar's input: where it wants to start, how long it is, and how short it may be cut.
struct Bar
{
    int nWanted;
    int nExtent;
    int nMinExtent;
};

// The bars in position order as "stored:start-end", or the stored index of
// the bar that must leave the row.
std::string Layout(const std::vector<Bar>& bars, int nLength)
{
    std::vector<XTPDockRowItem> items;
    for (size_t i = 0; i < bars.size(); ++i)
    {
        XTPDockRowItem item;
        // The call reorders the vector, so the stored index is the only way to tell the bars apart
        // afterwards.
        item.nStored = static_cast<int>(i);
        item.nWanted = bars[i].nWanted;
        item.nExtent = bars[i].nExtent;
        item.nMinExtent = bars[i].nMinExtent;
        items.push_back(item);
    }
    // The returned index points into the reordered vector, which is why it is mapped back through
    // nStored.
    const int nOverflow = XTPLayoutDockRow(items, nLength);
    if (nOverflow >= 0)
        return "leaves: " + std::to_string(items[static_cast<size_t>(nOverflow)].nStored);
    std::string text;
    for (const XTPDockRowItem& item : items)
        text += (text.empty() ? "" : " ") + std::to_string(item.nStored) + ":" + std::to_string(item.nStart) + "-" +
                std::to_string(item.nEnd);
    return text;
}

// In "pushed back", the row is 300 long and bar 1 wants 250-350, so it is moved to 200-300. That
// pushes bar 0 from 150-250 back to 100-200. In "down to its minimum", bar 1 needs at least 60 of
// the 120, so it takes 60-120 and bar 0 keeps 0-60, which is still above its minimum of 40.
TEST(DockRowLayout, BarsTakeTheirWantedPlacesAsFarAsTheRowAllows)
{
    struct Case
    {
        const char* name;
        int nLength;
        std::vector<Bar> bars;
        const char* expected;
    };
    const Case cases[] = {
        {"room for both where they were dropped", 800, {{0, 100, 40}, {300, 80, 30}}, "0:0-100 1:300-380"},
        {"ordered by position, not by storage", 800, {{300, 80, 30}, {0, 100, 40}}, "1:0-100 0:300-380"},
        {"docked without a place: one after the other", 800, {{0, 100, 40}, {0, 80, 30}, {0, 60, 20}},
         "0:0-100 1:100-180 2:180-240"},
        {"an overlapping bar stored later moves on", 800, {{0, 100, 40}, {50, 100, 40}}, "0:0-100 1:100-200"},
        {"a bar stored later and in place holds one stored earlier, which pushes it back only to the row's start",
         800,
         {{50, 100, 40}, {0, 100, 40}}, "1:0-100 0:100-200"},
        {"past the end: moved back to end at the row's end", 500, {{0, 100, 40}, {450, 100, 40}},
         "0:0-100 1:400-500"},
        {"pushed back, the one before gives way too", 300, {{150, 100, 40}, {250, 100, 40}}, "0:100-200 1:200-300"},
        {"too long: a bar keeps its wanted start and is cut at the row's end", 250, {{0, 100, 40}, {100, 200, 60}}, "0:0-100 1:100-250"},
        {"too long: down to its minimum, and the one before keeps what is left", 120, {{0, 100, 40}, {100, 100, 60}},
         "0:0-60 1:60-120"},
        {"a single bar too long keeps the row", 50, {{0, 100, 80}}, "0:0-50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Layout(c.bars, c.nLength), c.expected) << c.name;
}

// The minima 40 + 60 fill exactly 100. At 99 the bar last by position leaves. A minimum of 150
// fills the whole row, so any second bar leaves.
TEST(DockRowLayout, WhenEvenTheMinimaDoNotFitTheLastBarLeavesTheRow)
{
    struct Case
    {
        const char* name;
        int nLength;
        std::vector<Bar> bars;
        const char* expected;
    };
    const Case cases[] = {
        {"minima exactly fit", 100, {{0, 100, 40}, {100, 100, 60}}, "0:0-40 1:40-100"},
        {"one pixel short", 99, {{0, 100, 40}, {100, 100, 60}}, "leaves: 1"},
        {"the last by position, not by storage", 99, {{100, 100, 60}, {0, 100, 40}}, "leaves: 0"},
        {"a bar that cannot hide its controls has the row length as minimum", 150,
         {{0, 100, 150}, {100, 100, 40}}, "leaves: 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Layout(c.bars, c.nLength), c.expected) << c.name;
}

} // namespace
