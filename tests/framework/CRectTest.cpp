/*
 * Tests CRect against the Win32 rectangle rules: intersection and union over a table of cases,
 * then size, hit-testing, in-place edits and operator arithmetic on one rectangle traced step by
 * step.
 */
#include "CRect.h"

#include <gtest/gtest.h>

TEST(CRect, IntersectAndUnionFollowWin32)
{
    struct Case
    {
        CRect a;
        CRect b;
        CRect intersection;
        BOOL bIntersects;
        CRect unionRect;
    };
    // Rectangles that only touch have no intersection, and an empty operand leaves the union equal
    // to the other one. Two empty rectangles give an all-zero union and FALSE.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, TRUE, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, FALSE, {0, 0, 20, 10}},  // touching edges
        {{0, 0, 10, 10}, {3, 3, 3, 8}, {0, 0, 0, 0}, FALSE, {0, 0, 10, 10}},     // empty ignored
        {{5, 5, 5, 5}, {1, 1, 1, 1}, {0, 0, 0, 0}, FALSE, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        CRect result;
        EXPECT_EQ(result.IntersectRect(&c.a, &c.b), c.bIntersects);
        EXPECT_EQ(result, c.intersection);
        CRect united;
        // UnionRect returns TRUE exactly when its result is non-empty, so the expected flag comes
        // from the expected rectangle.
        EXPECT_EQ(united.UnionRect(&c.a, &c.b), !c.unionRect.IsRectEmpty());
        EXPECT_EQ(united, c.unionRect);
    }
}

TEST(CRect, EdgesGeometryAndArithmetic)
{
    CRect rect(10, 20, 30, 60);
    EXPECT_EQ(rect.Width(), 20);
    EXPECT_EQ(rect.Height(), 40);
    EXPECT_EQ(rect.CenterPoint(), CPoint(20, 40));
    // PtInRect counts the left and top edges as inside and the right and bottom edges as outside,
    // so (30,20) and (10,60) miss.
    EXPECT_TRUE(rect.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(rect.PtInRect(CPoint(30, 20)));
    EXPECT_FALSE(rect.PtInRect(CPoint(10, 60)));
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());

    rect.InflateRect(1, 2);
    EXPECT_EQ(rect, CRect(9, 18, 31, 62));
    // From (9,18,31,62): left 9+1=10, top 18+2=20, right 31-3=28, bottom 62-4=58.
    rect.DeflateRect(1, 2, 3, 4);
    EXPECT_EQ(rect, CRect(10, 20, 28, 58));
    rect.OffsetRect(CSize(-10, -20));
    EXPECT_EQ(rect, CRect(0, 0, 18, 38));
    // MoveToXY keeps the 18 by 38 size, giving (5, 6, 5+18, 6+38).
    rect.MoveToXY(5, 6);
    EXPECT_EQ(rect, CRect(5, 6, 23, 44));
    CRect flipped(10, 10, 0, 0);
    flipped.NormalizeRect();
    EXPECT_EQ(flipped, CRect(0, 0, 10, 10));

    EXPECT_EQ(CPoint(5, 7) - CPoint(2, 3), CSize(3, 4));
    EXPECT_EQ(CPoint(1, 1) + CSize(2, 3), CPoint(3, 4));
    EXPECT_EQ(CRect(0, 0, 4, 4) + CPoint(1, 2), CRect(1, 2, 5, 6));
    EXPECT_EQ(CRect(0, 0, 4, 4) & CRect(2, 2, 8, 8), CRect(2, 2, 4, 4));
    EXPECT_EQ(CRect(CPoint(1, 2), CSize(3, 4)), CRect(1, 2, 4, 6));
}
