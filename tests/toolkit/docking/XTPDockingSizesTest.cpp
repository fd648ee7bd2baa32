/*
 * Table-driven tests of two pure functions and a drag rule. XTPShareSizes splits a length among
 * children after subtracting splitter gaps, and XTPPlaceChildren turns that share into start and
 * end spans. XTPApplyDrag turns a splitter bar's position into two new docking sizes. Each share
 * case checks both steps in order, because the spans come from the share the first step returned.
 */
#include "XTPDockingSizes.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
XTPDockingShareChild Child(int nDocking, int nMin = 0, int nMax = 32000, bool bClient = false)
{
    XTPDockingShareChild child;
    child.nDockingSize = nDocking;
    child.nMinTrack = nMin;
    child.nMaxTrack = nMax;
    child.bClient = bClient;
    return child;
}

// One row: the children and length go in; the preferred sizes, available and proportional totals,
// client index and spans are expected.
struct ShareCase
{
    const char* name;
    std::vector<XTPDockingShareChild> children;
    int nLength;
    std::vector<int> preferred;  // after sharing
    int nAvailable;
    int nTotal;   // the preferred lengths still shared in proportion
    int nClient;  // index of the client child, -1 if none
    std::vector<std::pair<int, int>> spans;  // placed from 0 to nLength
};
}  // namespace

TEST(XTPDockingSizes, SharesTheLengthByTheSplitterRule)
{
    const int kSplitter = 4;
    // Two 4-pixel splitters leave 1000 - 8 = 992 available, and the client takes 992 - 230 - 180 =
    // 582. In the proportional case 796 is shared by 1200: 600 * 796 / 1200 = 398. A negative
    // preferred entry marks a child fixed at its limit. In the third row 804 - 4 = 800 less the
    // fixed 300 leaves 500 for the first child.
    const ShareCase cases[] = {
        {"two panes beside the client", {Child(230), Child(180), Child(0, 60, 32000, true)}, 1000, {230, 180, 582},
         992, 992, 2, {{0, 230}, {234, 414}, {418, 1000}}},
        {"too long without a client: proportional", {Child(600), Child(600)}, 800, {600, 600}, 796, 1200, -1,
         {{0, 398}, {402, 800}}},
        {"a child pushed below its minimum is fixed there", {Child(700), Child(100, 300)}, 804, {700, -300}, 500, 700,
         -1, {{0, 500}, {504, 804}}},
        {"a child above its maximum is fixed there", {Child(200, 0, 100), Child(300)}, 1004, {-100, 300}, 900, 300, -1,
         {{0, 100}, {104, 1004}}},
        {"minimums that do not fit: the overflow is cut, nothing overlaps", {Child(100, 300), Child(100, 300)}, 404,
         {-300, -100}, 0, 0, -1, {{0, 300}, {304, 404}}},
        // The second child would start past the far edge: it keeps no room there.
        {"no room at all: nothing is scaled and nothing is inverted", {Child(10), Child(10)}, 2, {10, 10}, -2, 20, -1,
         {{0, 0}, {2, 2}}},
        {"an empty docking size takes no room", {Child(0), Child(200), Child(0, 60, 32000, true)}, 500, {0, 200, 292},
         492, 492, 2, {{0, 0}, {4, 204}, {208, 500}}},
    };
    for (const ShareCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const XTPDockingShare share = XTPShareSizes(c.children, c.nLength, kSplitter);
        EXPECT_EQ(share.preferred, c.preferred);
        EXPECT_EQ(share.nAvailable, c.nAvailable);
        EXPECT_EQ(share.nTotal, c.nTotal);
        EXPECT_EQ(share.nClient, c.nClient);
        const std::vector<XTPDockingSpan> spans = XTPPlaceChildren(share, 0, c.nLength, kSplitter);
        ASSERT_EQ(spans.size(), c.spans.size());
        for (size_t i = 0; i < spans.size(); i++)
        {
            EXPECT_EQ(spans[i].nStart, c.spans[i].first) << "child " << i;
            EXPECT_EQ(spans[i].nEnd, c.spans[i].second) << "child " << i;
        }
    }
}

TEST(XTPDockingSizes, DraggingABarMovesTheDockingSizesAlongEitherAxis)
{
    struct DragCase
    {
        const char* name;
        bool bHorizontal;
        bool bRightToLeft;
        int nBar;
        int nUnionStart;
        int nUnionEnd;
        int nFirst;
        int nSecond;
        int nNewFirst;
        int nNewSecond;
    };
    // The bar's offset inside the union becomes the first size and the sum is kept. Bar 150 in a
    // union starting at 100 gives a first size of 50, and the second gets 200 - 50 = 150. Right to
    // left measures the horizontal bar from the far end: bar 100 gives 300 and 100.
    const DragCase cases[] = {
        {"horizontal, bar in the middle", true, false, 200, 0, 404, 100, 300, 200, 200},
        // Vertical bars share like horizontal ones: their own sum, and the
        // quotient in floating point (an integer quotient would be 0).
        {"vertical, bar in the middle", false, false, 200, 0, 404, 100, 300, 200, 200},
        {"vertical, offset union", false, false, 150, 100, 304, 80, 120, 50, 150},
        {"vertical, bar at the start", false, false, 100, 100, 304, 80, 120, 0, 200},
        {"horizontal right to left", true, true, 100, 0, 404, 100, 300, 300, 100},
        {"vertical ignores right to left", false, true, 100, 0, 404, 100, 300, 100, 300},
        {"empty union: nothing changes", false, false, 10, 50, 50, 70, 30, 70, 30},
    };
    for (const DragCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        int nFirst = c.nFirst;
        int nSecond = c.nSecond;
        // Sizes are passed by reference and updated in place; an empty union leaves them
        // unchanged.
        XTPApplyDrag(c.bHorizontal, c.bRightToLeft, 4, c.nBar, c.nUnionStart, c.nUnionEnd, nFirst, nSecond);
        EXPECT_EQ(nFirst, c.nNewFirst);
        EXPECT_EQ(nSecond, c.nNewSecond);
    }
}
