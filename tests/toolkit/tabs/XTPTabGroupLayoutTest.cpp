/*
 * Table-driven tests for the tab-group layout functions. Each table row names its case, and
 * SCOPED_TRACE tags failures with it. The functions cover splitting a client area among weighted
 * groups separated by 5-pixel splitters, halving a share when a group is split, handing a closing
 * group's share to a neighbour, and turning a dragged splitter position back into two shares.
 * Rectangles are compared as "left,top,right,bottom" strings, so a failure prints readable
 * coordinates. The last test checks which workspace commands are enabled for a group's position,
 * the group and tab counts, and whether groups are stacked or side by side.
 */
#include "XTPTabGroupLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

// Formats a rectangle as "left,top,right,bottom", the same form the expected strings in the tables
// use.
std::string Describe(const CRect& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

} // namespace

TEST(XTPTabGroupLayout, GroupsShareTheClientBetweenTheirSplitters)
{
    struct Case
    {
        const char* name;
        // Relative weights of the groups; the rows show that when the weights sum to less than one
        // the divisor is one, so 0.25 yields a quarter of the space.
        std::vector<double> shares;
        int nWidth;
        int nHeight;
        // True lays the groups out top to bottom, false left to right.
        bool bStacked;
        std::vector<std::string> groups;     // left,top,right,bottom
        // One splitter follows each group except the last, so the last place's splitter is the
        // empty rectangle.
        std::vector<std::string> splitters;  // the last is always empty
    };
    // Two equal stacked groups in 405: 405 - 5 = 400 of group space, 200 each, and the splitter
    // fills [200, 205). For 197.5 each in 400, the first group ends at 197 and the last runs to
    // 400, taking the 198 the truncation left. For 0.25 and 0.25 in 105, the first group is 100 *
    // 0.25 = 25 high and the last takes the rest, 30 to 105.
    const Case cases[] = {
        {"two equal stacked groups in 405", {100, 100}, 300, 405, true,
         {"0,0,300,200", "0,205,300,405"}, {"0,200,300,205", "0,0,0,0"}},
        {"two equal side by side in 405", {100, 100}, 405, 300, false,
         {"0,0,200,300", "205,0,405,300"}, {"200,0,205,300", "0,0,0,0"}},
        {"a split of 400 kept as pixel shares", {197.5, 197.5}, 300, 400, true,
         {"0,0,300,197", "0,202,300,400"}, {"0,197,300,202", "0,0,0,0"}},
        {"three groups by weight", {100, 200, 100}, 410, 50, false,
         {"0,0,100,50", "105,0,305,50", "310,0,410,50"}, {"100,0,105,50", "305,0,310,50", "0,0,0,0"}},
        {"one group takes everything", {3}, 120, 80, true, {"0,0,120,80"}, {"0,0,0,0"}},
        {"shares below one count as one", {0.25, 0.25}, 100, 105, true,
         {"0,0,100,25", "0,30,100,105"}, {"0,25,100,30", "0,0,0,0"}},
        // A client smaller than its splitters: empty, never inverted, rectangles.
        {"three stacked in 6 pixels", {1, 1, 1}, 50, 6, true,
         {"0,0,50,0", "0,5,50,5", "0,10,50,10"}, {"0,0,50,5", "0,5,50,10", "0,0,0,0"}},
        {"two side by side in 0 pixels", {1, 1}, 0, 30, false, {"0,0,0,30", "5,0,5,30"},
         {"0,0,5,30", "0,0,0,0"}},
    };
    // Each case runs with a 5-pixel splitter.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<XTPTabGroupPlace> places = XTPLayoutTabGroups(c.shares, c.nWidth, c.nHeight, 5, c.bStacked);
        // Stops the case before indexing the expected vectors when the count of places differs.
        ASSERT_EQ(places.size(), c.groups.size());
        for (size_t i = 0; i < places.size(); ++i)
        {
            EXPECT_EQ(Describe(places[i].rcGroup), c.groups[i]) << "group " << i;
            EXPECT_EQ(Describe(places[i].rcSplitter), c.splitters[i]) << "splitter " << i;
            // The tiny-client rows need these: with 6 pixels and two 5-pixel splitters, groups
            // become zero-sized rather than inverted, and splitters may reach past the client
            // edge.
            EXPECT_LE(places[i].rcGroup.left, places[i].rcGroup.right);
            EXPECT_LE(places[i].rcGroup.top, places[i].rcGroup.bottom);
        }
    }
}

// XTPSplitGroupShare takes the splitter width out of the source share and gives each half what
// remains.
TEST(XTPTabGroupLayout, SplittingAGroupHalvesWhatTheSplitterLeaves)
{
    struct Case
    {
        double dSource;
        double dKept;
        double dNew;
    };
    // 400 gives (400 - 5) / 2 = 197.5 each, and 15 gives 5 each. A source of 5, 3 or 0 leaves
    // nothing, so both halves get 0; a source of 3 does not produce -1.
    const Case cases[] = {
        {400, 197.5, 197.5},
        {5, 0, 0},
        {3, 0, 0},  // narrower than the splitter: no negative share
        {0, 0, 0},
        {15, 5, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dSource);
        // Preset to -1 so that an output the call fails to write cannot match an expected 0.
        double dKept = -1;
        double dNew = -1;
        XTPSplitGroupShare(c.dSource, 5, &dKept, &dNew);
        EXPECT_DOUBLE_EQ(dKept, c.dKept);
        EXPECT_DOUBLE_EQ(dNew, c.dNew);
    }
}

// When a group leaves, its share plus the splitter that separated it goes to one neighbour, and
// its entry is removed.
TEST(XTPTabGroupLayout, ALeavingGroupHandsItsShareToItsNeighbour)
{
    struct Case
    {
        const char* name;
        std::vector<double> shares;
        int nIndex;
        std::vector<double> expected;
    };
    // Removing 100 from {100, 200, 300} gives the second 200 + 100 + 5 = 305. Removing the middle
    // 200 gives the first 100 + 200 + 5 = 305. Removing the last gives 200 + 300 + 5 = 505 to the
    // one before it.
    const Case cases[] = {
        {"the first of three gives to the second", {100, 200, 300}, 0, {305, 300}},
        {"a middle group gives to the one before", {100, 200, 300}, 1, {305, 300}},
        {"the last gives to the one before", {100, 200, 300}, 2, {100, 505}},
        {"the only group hands on nothing", {100}, 0, {}},
        {"an index out of range changes nothing", {100, 50}, 2, {100, 50}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<double> shares = c.shares;
        XTPRemoveGroupShare(shares, c.nIndex, 5);
        EXPECT_EQ(shares, c.expected);
    }
}

// XTPApplySplitterShares turns a dragged splitter's start into the two shares around it, within
// the pixel span the pair occupies; it returns whether the drag applied.
TEST(XTPTabGroupLayout, TheSplitterPositionBecomesTheShares)
{
    struct Case
    {
        const char* name;
        int nSplitterStart;
        int nBoundsStart;
        int nBoundsEnd;
        bool bRightToLeft;
        bool bApplied;
        // Expected shares after the call; both start at 200 in every case.
        double dA;
        double dB;
    };
    // Shares 200 and 200 with a splitter of 5: the total weight is 405.
    const Case cases[] = {
        {"in the middle", 200, 0, 405, false, true, 200, 200},
        {"a quarter down", 100, 0, 405, false, true, 100, 300},
        {"bounds not at 0", 150, 50, 455, false, true, 100, 300},
        {"right to left mirrors", 100, 0, 405, true, true, 300, 100},
        {"beyond the end is clamped", 500, 0, 405, false, true, 400, 0},
        {"before the start is clamped", -20, 0, 405, false, true, 0, 400},
        {"empty bounds: no drag", 10, 30, 30, false, false, 200, 200},
        {"inverted bounds: no drag", 10, 30, 20, false, false, 200, 200},
    };
    // Covers offset bounds, where 150 - 50 = 100, and right-to-left mirroring. A position past
    // either end clamps, giving 400 and 0 or 0 and 400.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        double dA = 200;
        double dB = 200;
        // With empty or inverted bounds the call returns false and leaves both shares at 200.
        EXPECT_EQ(XTPApplySplitterShares(&dA, &dB, c.nSplitterStart, c.nBoundsStart, c.nBoundsEnd, 5, c.bRightToLeft),
                  c.bApplied);
        // Guards against a NaN reaching the shares, as dividing by an empty span could produce.
        EXPECT_FALSE(std::isnan(dA));
        EXPECT_DOUBLE_EQ(dA, c.dA);
        EXPECT_DOUBLE_EQ(dB, c.dB);
    }
}

// Checks the enabled state of each workspace command for a group's index, the group count, the tab
// count in that group, and the stacking flag.
TEST(XTPTabGroupLayout, WorkspaceCommandsFollowTheArrangement)
{
    struct Case
    {
        const char* name;
        int nGroup;
        int nGroups;
        int nTabs;
        bool bStacked;
        bool previous, next, horizontal, vertical;
    };
    // In these rows, move-previous needs a group before this one and move-next one after it.
    // Either new split needs at least two tabs in the group. With several groups, only the split
    // that matches the arrangement is offered; a single group offers both.
    const Case cases[] = {
        {"one group, one tab", 0, 1, 1, true, false, false, false, false},
        {"one group, two tabs: both splits", 0, 1, 2, true, false, false, true, true},
        {"one group side by side flag: both splits", 0, 1, 2, false, false, false, true, true},
        {"first of two stacked", 0, 2, 2, true, false, true, true, false},
        {"second of two stacked", 1, 2, 3, true, true, false, true, false},
        {"side by side: only vertical", 0, 2, 2, false, false, true, false, true},
        {"middle of three, lone tab", 1, 3, 1, false, true, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(XTPIsWorkspaceCommandEnabled(XTP_ID_WORKSPACE_MOVEPREVIOUS, c.nGroup, c.nGroups, c.nTabs, c.bStacked),
                  c.previous);
        EXPECT_EQ(XTPIsWorkspaceCommandEnabled(XTP_ID_WORKSPACE_MOVENEXT, c.nGroup, c.nGroups, c.nTabs, c.bStacked),
                  c.next);
        EXPECT_EQ(XTPIsWorkspaceCommandEnabled(XTP_ID_WORKSPACE_NEWHORIZONTAL, c.nGroup, c.nGroups, c.nTabs,
                                               c.bStacked),
                  c.horizontal);
        EXPECT_EQ(XTPIsWorkspaceCommandEnabled(XTP_ID_WORKSPACE_NEWVERTICAL, c.nGroup, c.nGroups, c.nTabs, c.bStacked),
                  c.vertical);
        // Cancel is expected enabled in every row, whatever the arrangement.
        EXPECT_TRUE(XTPIsWorkspaceCommandEnabled(XTP_ID_WORKSPACE_CANCEL, c.nGroup, c.nGroups, c.nTabs, c.bStacked));
    }
}
