/*
 * Tests the static helpers of CXTPGalleryLayout. Layout places items and labels in rows inside a
 * rectangle, writes rcItem and bBeginRow into each item, and returns the content height.
 * EnsureVisiblePos and MoveByKey read those rectangles, so Layout must run on the same vector
 * first. ClampScrollPos bounds a scroll position by content and view height. FindItem searches
 * captions through a comparison the caller passes in. Items builds input from short specs, and
 * Describe renders the laid-out rectangles for comparison.
 */
#include "XTPGalleryLayout.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace
{

// "L" is a label; "WxH" an item of that size.
std::vector<XTPGalleryLayoutItem> Items(const std::vector<std::string>& specs)
{
    // A spec other than "L" must hold a number on each side of the 'x'. std::stoi throws on
    // anything else.
    std::vector<XTPGalleryLayoutItem> items;
    for (const std::string& spec : specs)
    {
        XTPGalleryLayoutItem item;
        if (spec == "L")
            item.bLabel = TRUE;
        else
        {
            const size_t x = spec.find('x');
            item.szItem = CSize(std::stoi(spec.substr(0, x)), std::stoi(spec.substr(x + 1)));
        }
        items.push_back(item);
    }
    return items;
}

std::string Describe(const std::vector<XTPGalleryLayoutItem>& items)
{
    std::string s;
    for (const XTPGalleryLayoutItem& item : items)
    {
        const CRect& rc = item.rcItem;
        // A "|" marks each item that begins a row, and every rectangle ends in a space. An empty
        // vector gives "".
        s += (item.bBeginRow ? "|" : "") + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," +
             std::to_string(rc.right) + "," + std::to_string(rc.bottom) + " ";
    }
    return s;
}

// Worked example: in a width of 100, two 40-wide items fill 80, and a third would end at 120, so
// it wraps. A label is 19 high and the next row starts one pixel lower. A trailing label at 30-49
// therefore makes the content 50. With labels off, a label gets an empty rectangle, does not start
// a row, and the items around it share one row.
TEST(XTPGalleryLayoutTest, RowsLabelsAndContentHeight)
{
    const struct
    {
        const char* name;
        std::vector<std::string> items;
        BOOL bShowLabels;
        const char* layout;
        int nContent;
    } cases[] = {
        {"rows wrap at the right edge", {"40x30", "40x30", "40x30"}, TRUE,
         "|0,0,40,30 40,0,80,30 |0,30,40,60 ", 60},
        {"the tallest item sets the row", {"40x30", "40x50", "40x10"}, TRUE,
         "|0,0,40,30 40,0,80,50 |0,50,40,60 ", 60},
        {"width 0 fills a row", {"0x20", "0x20", "40x30"}, TRUE, "|0,0,100,20 |0,20,100,40 |0,40,40,70 ", 70},
        {"width 0 after items starts a row", {"40x30", "0x20"}, TRUE, "|0,0,40,30 |0,30,100,50 ", 50},
        {"labels 19 high and one blank pixel", {"L", "40x30", "40x30", "L", "40x30"}, TRUE,
         "|0,0,100,19 |0,20,40,50 40,20,80,50 |0,50,100,69 |0,70,40,100 ", 100},
        {"a trailing label", {"40x30", "L"}, TRUE, "|0,0,40,30 |0,30,100,49 ", 50},
        {"labels off take no space", {"L", "30x30", "30x30", "L", "30x30"}, FALSE,
         "0,0,0,0 |0,0,30,30 30,0,60,30 0,0,0,0 60,0,90,30 ", 30},
        {"nothing", {}, TRUE, "", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<XTPGalleryLayoutItem> items = Items(c.items);
        // The return value is checked against the content height; the same call fills the
        // rectangles that Describe reads.
        EXPECT_EQ(CXTPGalleryLayout::Layout(items, CRect(0, 0, 100, 200), c.bShowLabels), c.nContent);
        EXPECT_EQ(Describe(items), c.layout);
    }
}

TEST(XTPGalleryLayoutTest, LayoutStartsAtTheItemsRectangle)
{
    std::vector<XTPGalleryLayoutItem> items = Items({"L", "40x30", "40x30", "40x30"});
    // The rows run from y 1 to 81, and 80 is returned, so the height is measured from the
    // rectangle's top rather than from 0.
    EXPECT_EQ(CXTPGalleryLayout::Layout(items, CRect(1, 1, 101, 61), TRUE), 80);
    EXPECT_EQ(Describe(items), "|1,1,101,20 |1,21,41,51 41,21,81,51 |1,51,41,81 ");
}

TEST(XTPGalleryLayoutTest, ScrollPositionStaysWithinTheContent)
{
    // The position stays within 0 .. content - view. For example, 300 - 100 gives 200 for a
    // request of 250.
    EXPECT_EQ(CXTPGalleryLayout::ClampScrollPos(50, 300, 100), 50);
    EXPECT_EQ(CXTPGalleryLayout::ClampScrollPos(250, 300, 100), 200);
    EXPECT_EQ(CXTPGalleryLayout::ClampScrollPos(-5, 300, 100), 0);
    // Content shorter than the view: never a negative range.
    EXPECT_EQ(CXTPGalleryLayout::ClampScrollPos(40, 60, 100), 0);
    EXPECT_EQ(CXTPGalleryLayout::ClampScrollPos(-40, 60, 100), 0);
}

TEST(XTPGalleryLayoutTest, EnsureVisibleScrollsToTheItemOrItsLabel)
{
    std::vector<XTPGalleryLayoutItem> items = Items({"L", "40x30", "40x30", "L", "40x30"});
    // Worked numbers: item 4 ends at 100, so in a view of 40 it needs position 60. A view of 60
    // holds item 1 together with its label at 0, so it scrolls to 0. A view of 50 at position 80
    // holds label 50 and item 4 down to 100, so it scrolls to 50. Item 1 already lies in view at
    // 15, so the position stays. An index past the end also leaves the position unchanged.
    CXTPGalleryLayout::Layout(items, CRect(0, 10, 100, 50), TRUE);
    // Items at 20..50 (1, 2) and 70..100 (4); labels at 0 and 50.
    EXPECT_EQ(CXTPGalleryLayout::EnsureVisiblePos(items, 4, 0, 40, 10), 60);
    EXPECT_EQ(CXTPGalleryLayout::EnsureVisiblePos(items, 1, 60, 40, 10), 20);
    EXPECT_EQ(CXTPGalleryLayout::EnsureVisiblePos(items, 1, 60, 60, 10), 0);
    EXPECT_EQ(CXTPGalleryLayout::EnsureVisiblePos(items, 4, 80, 40, 10), 70);
    EXPECT_EQ(CXTPGalleryLayout::EnsureVisiblePos(items, 4, 80, 50, 10), 50);
    EXPECT_EQ(CXTPGalleryLayout::EnsureVisiblePos(items, 1, 15, 40, 10), 15);
    EXPECT_EQ(CXTPGalleryLayout::EnsureVisiblePos(items, 9, 15, 40, 10), 15);
}

// MoveByKey returns the new hot index, or -1 when focus leaves the gallery.
TEST(XTPGalleryLayoutTest, KeysMoveTheHotItem)
{
    // Three 40 x 30 items a row in 120 pixels: rows {0 1 2} {3 4 5} {6}.
    std::vector<XTPGalleryLayoutItem> grid = Items({"40x30", "40x30", "40x30", "40x30", "40x30", "40x30", "40x30"});
    // A width of 120 holds exactly three 40-wide items, so each row has three.
    CXTPGalleryLayout::Layout(grid, CRect(0, 0, 120, 90), TRUE);
    // A label between two groups: {L} {0 1} {L} {2}.
    std::vector<XTPGalleryLayoutItem> grouped = Items({"L", "40x30", "40x30", "L", "40x30"});
    // Rows here are {L} {0 1} {L} {2}, so vertical moves must skip the label rows.
    CXTPGalleryLayout::Layout(grouped, CRect(0, 0, 120, 90), TRUE);
    // One item a row.
    std::vector<XTPGalleryLayoutItem> column = Items({"80x30", "80x30", "80x30"});
    CXTPGalleryLayout::Layout(column, CRect(0, 0, 120, 90), TRUE);

    const struct
    {
        const char* name;
        std::vector<XTPGalleryLayoutItem>* pItems;
        int nHot;
        XTPGalleryKey key;
        BOOL bRtl;
        int nResult;
    } cases[] = {
        {"down keeps the column", &grid, 1, xtpGalleryKeyDown, FALSE, 4},
        {"down to a shorter row takes the nearest", &grid, 5, xtpGalleryKeyDown, FALSE, 6},
        {"down on the last row leaves", &grid, 6, xtpGalleryKeyDown, FALSE, -1},
        {"up on the first row leaves", &grid, 2, xtpGalleryKeyUp, FALSE, -1},
        {"up", &grid, 4, xtpGalleryKeyUp, FALSE, 1},
        {"right goes on to the next row", &grid, 2, xtpGalleryKeyRight, FALSE, 3},
        {"left at the first item stays", &grid, 0, xtpGalleryKeyLeft, FALSE, 0},
        {"right to left swaps left", &grid, 1, xtpGalleryKeyLeft, TRUE, 2},
        {"right to left swaps right", &grid, 1, xtpGalleryKeyRight, TRUE, 0},
        {"home", &grid, 4, xtpGalleryKeyHome, FALSE, 0},
        {"end", &grid, 1, xtpGalleryKeyEnd, FALSE, 6},
        {"tab", &grid, 1, xtpGalleryKeyTab, FALSE, 2},
        {"tab after the last leaves", &grid, 6, xtpGalleryKeyTab, FALSE, -1},
        {"shift tab before the first leaves", &grid, 0, xtpGalleryKeyShiftTab, FALSE, -1},
        {"no hot item: down takes the first", &grid, -1, xtpGalleryKeyDown, FALSE, 0},
        {"no hot item: up takes the last", &grid, -1, xtpGalleryKeyUp, FALSE, 6},
        {"tab skips a label", &grouped, 2, xtpGalleryKeyTab, FALSE, 4},
        {"down skips a label row", &grouped, 1, xtpGalleryKeyDown, FALSE, 4},
        {"up skips a label row", &grouped, 4, xtpGalleryKeyUp, FALSE, 1},
        {"home skips a label", &grouped, 4, xtpGalleryKeyHome, FALSE, 1},
        {"one a row: right stays", &column, 0, xtpGalleryKeyRight, FALSE, 0},
        {"one a row: down moves", &column, 0, xtpGalleryKeyDown, FALSE, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The 90 and 120 passed here match the layout rectangle's height and width.
        EXPECT_EQ(CXTPGalleryLayout::MoveByKey(*c.pItems, c.nHot, c.key, 90, 120, c.bRtl), c.nResult);
    }
}

// A view of 90 holds three rows, so paging keeps the column and moves three rows. From 1 (row 0)
// it goes to 10 (row 3). From 25 (row 8) it can only reach the last row, giving 28. From 5 paging
// up stops at row 0, giving 2.
TEST(XTPGalleryLayoutTest, PageKeysMoveAPageInTheColumn)
{
    // Ten rows of three items 30 high, a view of 90.
    std::vector<std::string> specs(30, "40x30");
    std::vector<XTPGalleryLayoutItem> items = Items(specs);
    CXTPGalleryLayout::Layout(items, CRect(0, 0, 120, 90), TRUE);
    EXPECT_EQ(CXTPGalleryLayout::MoveByKey(items, 1, xtpGalleryKeyPageDown, 90, 120, FALSE), 10);
    EXPECT_EQ(CXTPGalleryLayout::MoveByKey(items, 25, xtpGalleryKeyPageDown, 90, 120, FALSE), 28);
    EXPECT_EQ(CXTPGalleryLayout::MoveByKey(items, 28, xtpGalleryKeyPageDown, 90, 120, FALSE), 28);
    EXPECT_EQ(CXTPGalleryLayout::MoveByKey(items, 13, xtpGalleryKeyPageUp, 90, 120, FALSE), 4);
    EXPECT_EQ(CXTPGalleryLayout::MoveByKey(items, 5, xtpGalleryKeyPageUp, 90, 120, FALSE), 2);
}

// Compares the first nLength characters without regard to case. FindItem calls it as its matching
// rule.
BOOL IgnoreCase(const CString& strCaption, const CString& strText, int nLength)
{
    for (int i = 0; i < nLength; i++)
    {
        if (std::tolower(static_cast<unsigned char>(strCaption.GetString()[i])) !=
            std::tolower(static_cast<unsigned char>(strText.GetString()[i])))
            return FALSE;
    }
    return TRUE;
}

// The search begins after nStart and wraps. Starting at -1 or 99 gives item 0. Starting at 0 with
// exact "apex" comes back round to 0 itself. An exact match needs the whole caption, so "app"
// fails. An empty text finds nothing.
TEST(XTPGalleryLayoutTest, FindItemSearchesAfterTheStartAndWraps)
{
    std::vector<XTPGalleryLayoutItem> items;
    for (const char* lpsz : {"apex", "Apple", "banana", "apricot"})
    {
        XTPGalleryLayoutItem item;
        item.strCaption = lpsz;
        items.push_back(item);
    }
    const struct
    {
        int nStart;
        const char* lpszText;
        BOOL bExact;
        int nResult;
    } cases[] = {
        {-1, "ap", FALSE, 0},  {0, "ap", FALSE, 1},   {1, "ap", FALSE, 3},    {3, "ap", FALSE, 0},
        {99, "ap", FALSE, 0},  {0, "AP", FALSE, 1},   {-1, "APPLE", TRUE, 1}, {1, "apple", TRUE, 1},
        {-1, "app", TRUE, -1}, {-1, "apexes", FALSE, -1}, {-1, "", FALSE, -1}, {-1, "zz", FALSE, -1},
        {0, "apex", TRUE, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.nStart) + " " + c.lpszText);
        EXPECT_EQ(CXTPGalleryLayout::FindItem(items, c.nStart, c.lpszText, c.bExact, IgnoreCase), c.nResult);
    }
}

}  // namespace
