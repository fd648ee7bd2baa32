#include "XTPDropPosition.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Three buttons 20 x 22 in a row from x = 4, the second starting a group.
std::vector<XTPDropCandidate> Row(int nTop = 2, int nFirstIndex = 0)
{
    std::vector<XTPDropCandidate> row;
    for (int i = 0; i < 3; ++i)
    {
        XTPDropCandidate c;
        c.nIndex = nFirstIndex + i;
        c.rc = CRect(4 + 20 * i, nTop, 24 + 20 * i, nTop + 22);
        c.bBeginGroup = i == 1;
        row.push_back(c);
    }
    return row;
}

// The same buttons stacked in a column from y = 4.
std::vector<XTPDropCandidate> Column()
{
    std::vector<XTPDropCandidate> column;
    for (int i = 0; i < 3; ++i)
    {
        XTPDropCandidate c;
        c.nIndex = i;
        c.rc = CRect(2, 4 + 20 * i, 24, 24 + 20 * i);
        column.push_back(c);
    }
    return column;
}

// Two rows: the second wraps (starts a new row) at y = 26.
std::vector<XTPDropCandidate> TwoRows()
{
    std::vector<XTPDropCandidate> rows = Row(2, 0);
    std::vector<XTPDropCandidate> second = Row(26, 3);
    second[0].bWrap = TRUE;
    second[1].bBeginGroup = FALSE;
    rows.insert(rows.end(), second.begin(), second.end());
    return rows;
}

struct DropCase
{
    const char* name;
    std::vector<XTPDropCandidate> candidates;
    CPoint point;
    BOOL bVertical;
    BOOL bDropByRows;
    int nIndex;
    BOOL bAfter;
    CRect rcMarker;
};

TEST(XTPDropPosition, FindsTheNearestControlAndPlacesTheMarker)
{
    const CRect rcClient(0, 0, 200, 26);
    const DropCase cases[] = {
        // Horizontal: before the first control, at its leading edge.
        {"before the first", Row(), CPoint(6, 10), FALSE, FALSE, 0, FALSE, CRect(4, 2, 10, 24)},
        // After the first: the next control begins a group, so the marker
        // stays inside the first one's trailing edge.
        {"after, next begins a group", Row(), CPoint(20, 10), FALSE, FALSE, 0, TRUE, CRect(18, 2, 24, 24)},
        // After the second: the third does not begin a group, so the
        // marker lies just outside.
        {"after, plain next", Row(), CPoint(40, 10), FALSE, FALSE, 1, TRUE, CRect(44, 2, 50, 24)},
        // After the last control: inside its trailing edge.
        {"after the last", Row(), CPoint(90, 10), FALSE, FALSE, 2, TRUE, CRect(58, 2, 64, 24)},
        // Equal distance to the centres 14 and 34: the earlier one stays.
        {"tie keeps the earlier", Row(), CPoint(24, 10), FALSE, FALSE, 0, TRUE, CRect(18, 2, 24, 24)},
        // Vertical bar: compared by y; the marker lies across the bar.
        {"vertical before", Column(), CPoint(10, 25), TRUE, FALSE, 1, FALSE, CRect(2, 24, 24, 30)},
        {"vertical after the last", Column(), CPoint(10, 60), TRUE, FALSE, 2, TRUE, CRect(2, 58, 24, 64)},
        // Wrapped rows: a point in the second row forgets the first row.
        {"wrapped, second row", TwoRows(), CPoint(6, 30), FALSE, FALSE, 3, FALSE, CRect(4, 26, 10, 48)},
        // Wrapped rows: a point above the wrapped control ends the search
        // in the first row; the next control wraps, so the marker stays
        // inside the last one of the row.
        {"wrapped, first row", TwoRows(), CPoint(60, 10), FALSE, FALSE, 2, TRUE, CRect(58, 2, 64, 24)},
        // By rows: only controls whose vertical span holds the point compete.
        {"by rows, second row", TwoRows(), CPoint(60, 30), FALSE, TRUE, 5, TRUE, CRect(58, 26, 64, 48)},
        {"by rows, between rows", TwoRows(), CPoint(60, 25), FALSE, TRUE, -1, FALSE, CRect(2, 2, 8, 24)},
        // Nothing to drop near: the leading edge of the client area.
        {"empty horizontal", {}, CPoint(50, 10), FALSE, FALSE, -1, FALSE, CRect(2, 2, 8, 24)},
        {"empty vertical", {}, CPoint(50, 10), TRUE, FALSE, -1, FALSE, CRect(2, 2, 198, 8)},
    };
    for (const DropCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const XTPDropPosition position = XTPFindDropPosition(c.candidates, c.point, c.bVertical, c.bDropByRows, rcClient);
        EXPECT_EQ(position.nIndex, c.nIndex);
        EXPECT_EQ(position.bAfter, c.bAfter);
        EXPECT_EQ(position.rcMarker, c.rcMarker);
        EXPECT_EQ(position.bVertical, c.bVertical);
        EXPECT_FALSE(position.bSelf);
    }
}

TEST(XTPDropPosition, ARibbonWithoutCandidatesShowsNoMarker)
{
    const XTPDropPosition position = XTPFindDropPosition({}, CPoint(5, 5), FALSE, FALSE, CRect(0, 0, 100, 30), TRUE);
    EXPECT_EQ(position.nIndex, -1);
    EXPECT_TRUE(position.rcMarker.IsRectEmpty());
}

TEST(XTPDropPosition, ADropOnItselfShowsNoMarkerAndRegroupsOnlyAfterMoving)
{
    std::vector<XTPDropCandidate> row = Row();
    row[1].bDragged = TRUE;
    const XTPDropPosition position = XTPFindDropPosition(row, CPoint(36, 10), FALSE, FALSE, CRect(0, 0, 200, 26));
    EXPECT_TRUE(position.bSelf);
    EXPECT_EQ(position.nIndex, 1);
    EXPECT_TRUE(position.bAfter);
    EXPECT_TRUE(position.rcMarker.IsRectEmpty());

    struct Case
    {
        const char* name;
        CPoint ptDrop;
        BOOL bAfter;
        BOOL bFirst;
        BOOL bChanges;
        BOOL bBeginGroup;
    };
    const CPoint ptStart(30, 10);
    const Case cases[] = {
        {"3 pixels: a click", CPoint(33, 13), TRUE, FALSE, FALSE, FALSE},
        {"5 pixels after its centre", CPoint(35, 10), TRUE, FALSE, TRUE, TRUE},
        {"5 pixels before its centre", CPoint(25, 10), FALSE, FALSE, TRUE, FALSE},
        {"5 pixels down, the first control", CPoint(30, 15), TRUE, TRUE, TRUE, FALSE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BOOL bBeginGroup = 2;
        EXPECT_EQ(XTPSelfDropChangesGroup(c.ptDrop, ptStart, c.bAfter, c.bFirst, bBeginGroup), c.bChanges);
        if (c.bChanges)
        {
            EXPECT_EQ(bBeginGroup, c.bBeginGroup);
        }
    }
}

} // namespace
