/*
 * Tests CXTPScrollBarGeometry. CalcScrollBarInfo turns a bar rectangle, a scroll range, an arrow
 * length and an orientation into pixel positions of the arrows, thumb and track inside an
 * XTPScrollBarInfo. HitTest, PartRect and PositionFromThumb only read that filled info, so it must
 * be calculated first. CalcButtonsInfo fills the same structure with three stacked buttons
 * instead. MulDiv is the rounding arithmetic checked on its own.
 */
#include "XTPScrollBarGeometry.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// nMax is inclusive, so 0 .. 199 spans 200 units.
XTPScrollRange Range(int nMin, int nMax, int nPage, int nPos)
{
    XTPScrollRange r;
    r.nMin = nMin;
    r.nMax = nMax;
    r.nPage = nPage;
    r.nPos = nPos;
    return r;
}

// A vertical bar 16 x 100 with 16-pixel arrows unless a case says else.
struct GeometryCase
{
    const char* name;
    CRect rc;
    int nArrow;
    XTPScrollRange range;
    // The expected pixel positions along the axis, and how far the thumb can travel.
    int nUpEnd, nDownStart, nThumbStart, nThumbEnd, nTrackLength;
};

TEST(XTPScrollBarGeometryTest, PartsAlongTheAxis)
{
    // Worked example for position 75 of 150: 16 + 51 * 75 / 150 = 41.5, which rounds to 42. For a
    // page of 1 the thumb is 8 long, half of 16, leaving 60 to travel. For a page of 0 the thumb
    // is 16 long, leaving 52. A bar 20 long gives each arrow 10.
    const GeometryCase cases[] = {
        // 68 pixels between the arrows; thumb 68 * 50 / 200 = 17; travel 51.
        {"top", CRect(0, 0, 16, 100), 16, Range(0, 199, 50, 0), 16, 84, 16, 33, 51},
        {"bottom", CRect(0, 0, 16, 100), 16, Range(0, 199, 50, 150), 16, 84, 67, 84, 51},
        {"middle rounds", CRect(0, 0, 16, 100), 16, Range(0, 199, 50, 75), 16, 84, 42, 59, 51},
        {"position beyond the end", CRect(0, 0, 16, 100), 16, Range(0, 199, 50, 900), 16, 84, 67, 84, 51},
        {"offset bar", CRect(5, 20, 21, 120), 16, Range(0, 199, 50, 0), 36, 104, 36, 53, 51},
        // A tiny page: the thumb keeps half an arrow.
        {"thumb at least half an arrow", CRect(0, 0, 16, 100), 16, Range(0, 9999, 1, 0), 16, 84, 16, 24, 60},
        // No page: the thumb is an arrow long.
        {"no page", CRect(0, 0, 16, 100), 16, Range(0, 199, 0, 0), 16, 84, 16, 32, 52},
        // Everything fits: the thumb fills the track, nothing to travel.
        {"content fits", CRect(0, 0, 16, 100), 16, Range(0, 49, 50, 0), 16, 84, 16, 84, 0},
        {"page above the range", CRect(0, 0, 16, 100), 16, Range(0, 49, 80, 0), 16, 84, 16, 84, 0},
        // Shorter than two arrows: the arrows share the bar, the thumb is empty.
        {"bar shorter than its arrows", CRect(0, 0, 16, 20), 16, Range(0, 199, 50, 100), 10, 10, 10, 10, 0},
        {"empty bar", CRect(0, 0, 16, 0), 16, Range(0, 199, 50, 100), 0, 0, 0, 0, 0},
    };
    for (const GeometryCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        XTPScrollBarInfo info;
        CXTPScrollBarGeometry::CalcScrollBarInfo(c.rc, c.range, c.nArrow, TRUE, info);
        EXPECT_EQ(info.pxUpArrowEnd, c.nUpEnd);
        EXPECT_EQ(info.pxDownArrowStart, c.nDownStart);
        EXPECT_EQ(info.pxThumbStart, c.nThumbStart);
        EXPECT_EQ(info.pxThumbEnd, c.nThumbEnd);
        EXPECT_EQ(info.pxTrackLength, c.nTrackLength);
        // These orderings hold in every case, even when the bar is degenerate.
        EXPECT_LE(info.pxUpArrowEnd, info.pxThumbStart);
        EXPECT_LE(info.pxThumbStart, info.pxThumbEnd);
        EXPECT_LE(info.pxThumbEnd, info.pxDownArrowStart);
    }
}

TEST(XTPScrollBarGeometryTest, HorizontalBarUsesTheXAxis)
{
    XTPScrollBarInfo info;
    // These are the same numbers as the vertical "bottom" case, now taken along x.
    CXTPScrollBarGeometry::CalcScrollBarInfo(CRect(0, 0, 100, 16), Range(0, 199, 50, 150), 16, FALSE, info);
    EXPECT_EQ(info.pxThumbStart, 67);
    EXPECT_EQ(CXTPScrollBarGeometry::HitTest(info, CPoint(70, 8), FALSE), xtpScrollHitThumb);
    EXPECT_EQ(CXTPScrollBarGeometry::HitTest(info, CPoint(50, 8), FALSE), xtpScrollHitPageUp);
    EXPECT_EQ(CXTPScrollBarGeometry::PartRect(info, xtpScrollHitThumb, FALSE), CRect(67, 0, 84, 16));
}

TEST(XTPScrollBarGeometryTest, HitTestCodes)
{
    XTPScrollBarInfo info;
    CXTPScrollBarGeometry::CalcScrollBarInfo(CRect(0, 0, 16, 100), Range(0, 199, 50, 75), 16, TRUE, info);
    // Thumb at 42 .. 59.
    const struct
    {
        CPoint pt;
        int nHit;
    } cases[] = {
        {CPoint(8, 0), 60}, {CPoint(8, 15), 60}, {CPoint(8, 16), 62}, {CPoint(8, 41), 62},
        {CPoint(8, 42), 64}, {CPoint(8, 58), 64}, {CPoint(8, 59), 63}, {CPoint(8, 83), 63},
        {CPoint(8, 84), 61}, {CPoint(8, 99), 61}, {CPoint(8, 100), 0}, {CPoint(16, 50), 0},
        {CPoint(-1, 50), 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.pt.y));
        EXPECT_EQ(CXTPScrollBarGeometry::HitTest(info, c.pt, TRUE), c.nHit);
    }
}

TEST(XTPScrollBarGeometryTest, ButtonLookStacksUpDownAndPopup)
{
    XTPScrollBarInfo info;
    // With buttons 19 high, 0-18 is up, 19-37 is down, and the rest down to 59 is the popup button
    // (65).
    CXTPScrollBarGeometry::CalcButtonsInfo(CRect(100, 0, 116, 60), Range(0, 199, 50, 0), 19, info);
    const struct
    {
        int y;
        int nHit;
    } cases[] = {{0, 60}, {18, 60}, {19, 61}, {37, 61}, {38, 65}, {59, 65}, {60, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.y));
        EXPECT_EQ(CXTPScrollBarGeometry::HitTest(info, CPoint(108, c.y), TRUE), c.nHit);
    }
    // A column shorter than three buttons shares its height among them.
    CXTPScrollBarGeometry::CalcButtonsInfo(CRect(0, 0, 16, 30), Range(0, 199, 50, 0), 19, info);
    // A 30-pixel column is split into 10 pixels per button.
    EXPECT_EQ(CXTPScrollBarGeometry::HitTest(info, CPoint(8, 9), TRUE), 60);
    EXPECT_EQ(CXTPScrollBarGeometry::HitTest(info, CPoint(8, 10), TRUE), 61);
    EXPECT_EQ(CXTPScrollBarGeometry::HitTest(info, CPoint(8, 20), TRUE), 65);
}

// PositionFromThumb maps a thumb start coordinate to a position. For 42: (42 - 16) * 150 / 51 =
// 76.5, which gives 76. The result is clamped to 0 .. 150, that is nMax + 1 - nPage.
TEST(XTPScrollBarGeometryTest, PositionFromThumbCoordinate)
{
    XTPScrollBarInfo info;
    CXTPScrollBarGeometry::CalcScrollBarInfo(CRect(0, 0, 16, 100), Range(0, 199, 50, 0), 16, TRUE, info);
    // Track from 16, 51 long; positions 0 .. 150.
    const struct
    {
        int v;
        int nPos;
    } cases[] = {{-40, 0}, {15, 0}, {16, 0}, {42, 76}, {67, 150}, {68, 150}, {500, 150}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.v));
        EXPECT_EQ(CXTPScrollBarGeometry::PositionFromThumb(info, c.v), c.nPos);
    }
    // Without a page the end is the maximum.
    CXTPScrollBarGeometry::CalcScrollBarInfo(CRect(0, 0, 16, 100), Range(10, 209, 0, 10), 16, TRUE, info);
    EXPECT_EQ(CXTPScrollBarGeometry::PositionFromThumb(info, 500), 209);
    EXPECT_EQ(CXTPScrollBarGeometry::PositionFromThumb(info, 0), 10);
    // Nothing to travel: always the minimum.
    CXTPScrollBarGeometry::CalcScrollBarInfo(CRect(0, 0, 16, 100), Range(0, 49, 50, 0), 16, TRUE, info);
    EXPECT_EQ(CXTPScrollBarGeometry::PositionFromThumb(info, 50), 0);
}

TEST(XTPScrollBarGeometryTest, MulDivRoundsHalvesAwayFromZero)
{
    // 1.5 rounds to 2 and -1.5 to -2. A divisor of 0 gives -1. The product 6000000000 exceeds 32
    // bits, yet the result is still correct.
    EXPECT_EQ(CXTPScrollBarGeometry::MulDiv(3, 1, 2), 2);
    EXPECT_EQ(CXTPScrollBarGeometry::MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(CXTPScrollBarGeometry::MulDiv(5, 1, 3), 2);
    EXPECT_EQ(CXTPScrollBarGeometry::MulDiv(1, 1, 0), -1);
    EXPECT_EQ(CXTPScrollBarGeometry::MulDiv(2000000000, 3, 4), 1500000000);
}

}  // namespace
