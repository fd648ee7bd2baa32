/*
 * Table-driven tests of the pure rectangle functions behind docking: keeping a frame on its work
 * area, normalising stored rectangles, finding the edge near a point, rolling heights, and
 * snapping moved or sized frames. R builds rectangles from four coordinates, and Text formats them
 * as "l,t,r,b" so a whole rectangle compares against one expected string. Each table row carries a
 * name that is attached to failure messages. Edge codes in the expectations are 0 for left, 1 for
 * right, 2 for top, 3 for bottom and -1 for none.
 */
#include "XTPDockingGeometry.h"

#include <gtest/gtest.h>

namespace
{
XTPDockingRect R(int l, int t, int r, int b)
{
    XTPDockingRect rc;
    rc.left = l;
    rc.top = t;
    rc.right = r;
    rc.bottom = b;
    return rc;
}

std::string Text(const XTPDockingRect& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}
}  // namespace

TEST(XTPDockingGeometry, AFrameKeepsTenPixelsOnItsWorkArea)
{
    // The work area spans 0 to 1000 across and 0 to 700 down.
    const XTPDockingRect work = R(0, 0, 1000, 700);
    const struct
    {
        const char* name;
        XTPDockingRect rc;
        const char* expected;
    } cases[] = {
        {"inside stays", R(100, 100, 300, 300), "100,100,300,300"},
        {"exactly ten inside on the right", R(990, 100, 1190, 300), "990,100,1190,300"},
        {"nine inside on the right", R(991, 100, 1191, 300), "990,100,1190,300"},
        {"far off to the right and below", R(5000, 5000, 5200, 5300), "990,690,1190,990"},
        {"far off to the left and above", R(-5000, -5000, -4800, -4700), "-190,-290,10,10"},
        {"nine inside at the top", R(100, -291, 300, 9), "100,-290,300,10"},
        {"ten inside at the left", R(-190, 100, 10, 300), "-190,100,10,300"},
    };
    // Only position changes, never size: for "nine inside on the right", left 991 is moved to 990,
    // so exactly ten pixels stay on the work area.
    for (const auto& c : cases)
    {
        XTPDockingRect rc = c.rc;
        XTPKeepInWorkArea(rc, work);
        EXPECT_EQ(Text(rc), c.expected) << c.name;
    }
}

TEST(XTPDockingGeometry, StoredFrameRectanglesAreMadeFitForAWindow)
{
    const XTPDockingRect work = R(0, 0, 1000, 700);
    const struct
    {
        const char* name;
        XTPDockingRect rc;
        const char* expected;
    } cases[] = {
        {"sound", R(100, 100, 300, 400), "100,100,300,400"},
        {"inverted", R(300, 400, 100, 100), "100,100,300,400"},
        {"empty", R(100, 100, 100, 100), "100,100,300,300"},
        {"wider and taller than the work area", R(0, 0, 5000, 4000), "0,0,1000,700"},
        {"oversized and off screen", R(-9000, -9000, 9000, 9000), "-990,-690,10,10"},
    };
    // Inverted corners are swapped, an empty rectangle grows to 200 by 200 from its top-left, and
    // an oversized one shrinks to the work area's 1000 by 700. It is then moved so ten pixels stay
    // on, giving -990,-690,10,10.
    for (const auto& c : cases)
        EXPECT_EQ(Text(XTPNormaliseFrameRect(c.rc, work)), c.expected) << c.name;
}

TEST(XTPDockingGeometry, TheEdgeNearAPointWithinTwentyPixels)
{
    // The rectangle spans 100 to 500 across and 100 to 400 down, so a point at y = 119 is 19 below
    // the top.
    const XTPDockingRect rc = R(100, 100, 500, 400);
    const struct
    {
        const char* name;
        int x, y;
        bool bInside;
        int expected;
    } cases[] = {
        {"19 below the top", 300, 119, true, 2},
        {"20 below the top", 300, 120, true, -1},
        {"21 below the top", 300, 121, true, -1},
        {"19 above the bottom", 300, 381, true, 3},
        {"20 above the bottom", 300, 380, true, -1},
        {"19 right of the left", 119, 250, true, 0},
        {"20 right of the left", 120, 250, true, -1},
        {"19 left of the right", 481, 250, true, 1},
        {"21 left of the right", 479, 250, true, -1},
        {"a corner goes to the nearer edge", 105, 115, true, 0},
        {"a tie keeps the earlier edge", 110, 110, true, 2},
        {"outside the rectangle when inside asked", 90, 250, true, -1},
        {"outside: 19 left of the left", 81, 250, false, 0},
        {"outside: 20 left of the left", 80, 250, false, -1},
        {"outside: 19 above the top", 300, 81, false, 2},
        {"outside: 19 below the bottom", 300, 419, false, 3},
        {"outside: 19 right of the right", 519, 250, false, 1},
        {"outside: 21 right of the right", 521, 250, false, -1},
        {"outside: a point inside is on the wrong side", 300, 110, false, -1},
    };
    // The 20-pixel reach is exclusive: 19 matches and 20 does not. At (105, 115) the left edge is
    // 5 away and the top 15, so left wins. At (110, 110) both are 10 away and the top is chosen.
    for (const auto& c : cases)
        EXPECT_EQ(XTPFindDockingEdge(rc, c.x, c.y, c.bInside, 20.0, 1.0), c.expected) << c.name;
}

TEST(XTPDockingGeometry, WithoutFloatingEveryPointInsideFindsAnEdgeByTheRatio)
{
    // 400 wide, 300 high: horizontal distances count 0.75.
    const XTPDockingRect rc = R(100, 100, 500, 400);
    // Horizontal distances are scaled by 0.75, the height over the width.
    const double dRatio = 300.0 / 400.0;
    const struct
    {
        const char* name;
        int x, y;
        int expected;
    } cases[] = {
        {"the centre goes to the top", 300, 250, 2},
        {"nearer the left by the ratio", 280, 250, 0},
        {"below centre goes to the bottom", 300, 260, 3},
        {"right of centre", 330, 250, 1},
    };
    // With a reach of 32000 every inside point finds some edge. At the centre (300, 250) the left
    // distance is 200 * 0.75 = 150, which ties with the top's 150, and the top wins. At x = 280
    // the left scores 180 * 0.75 = 135, below 150. At (330, 250) the right scores 170 * 0.75 =
    // 127.5.
    for (const auto& c : cases)
        EXPECT_EQ(XTPFindDockingEdge(rc, c.x, c.y, true, 32000.0, dRatio), c.expected) << c.name;
    // An empty rectangle yields -1 even with the large reach.
    EXPECT_EQ(XTPFindDockingEdge(R(0, 0, 0, 0), 0, 0, true, 32000.0, 1.0), -1);
}

TEST(XTPDockingGeometry, RollHeightsStepDownToTheCaption)
{
    const struct
    {
        int nStep;
        int expected;
    } cases[] = {{8, 400}, {7, 350}, {4, 200}, {1, 50}, {0, 26}};
    // Heights step linearly from the full 400 over 8 steps, 50 per step, so step 7 gives 350. Step
    // 0 gives 26, the floor with an 18-pixel caption here.
    for (const auto& c : cases)
        EXPECT_EQ(XTPRollHeight(c.nStep, 8, 400, 18), c.expected) << c.nStep;
    // A short frame never rolls below the caption.
    EXPECT_EQ(XTPRollHeight(8, 8, 10, 18), 26);
}

TEST(XTPDockingGeometry, AMovedFrameSnapsToTheWorkAreaAndToNearbyWindowsByEdge)
{
    const XTPDockingRect work = R(0, 0, 1000, 700);
    const struct
    {
        const char* name;
        XTPDockingRect rc;
        const char* expected;
    } toWork[] = {
        {"14 from the top snaps up", R(100, 14, 300, 214), "100,0,300,200"},
        {"15 from the top stays", R(100, 15, 300, 215), "100,15,300,215"},
        {"14 from the bottom snaps down", R(100, 486, 300, 686), "100,500,300,700"},
        {"14 from the right snaps right", R(686, 100, 986, 300), "700,100,1000,300"},
        {"14 from the left snaps left", R(14, 100, 214, 300), "0,100,200,300"},
        {"in the middle stays", R(400, 300, 500, 400), "400,300,500,400"},
    };
    // A snap moves the whole rectangle and keeps its size: bottom 686 lies 14 from 700, so the
    // rectangle shifts 14 down to 500..700. A distance of exactly 15 does not snap.
    for (const auto& c : toWork)
    {
        SCOPED_TRACE(c.name);
        XTPDockingRect rc = c.rc;
        XTPSnapToWorkArea(rc, work, 15);
        EXPECT_EQ(Text(rc), c.expected);
    }

    const XTPDockingRect w = R(400, 300, 600, 500);
    const struct
    {
        const char* name;
        XTPDockingRect rc;
        const char* expected;
    } toWindow[] = {
        {"top near the window's bottom, lefts aligned", R(410, 510, 510, 610), "400,500,500,600"},
        {"bottom near the window's top, then lefts aligned", R(410, 150, 510, 290), "400,160,500,300"},
        {"right near the window's left, tops aligned", R(250, 305, 390, 405), "260,300,400,400"},
        {"left near the window's right", R(612, 380, 712, 420), "600,380,700,420"},
        {"too far below: more than 15 away", R(410, 516, 510, 616), "410,516,510,616"},
        {"far to the side: nothing", R(100, 100, 200, 200), "100,100,200,200"},
    };
    // Snapping to a window joins facing edges and then aligns a near parallel edge: top 510 meets
    // the window's bottom 500, and left 410 aligns to 400. With left 612 the top 380 is 80 from
    // the window's top 300 and stays.
    for (const auto& c : toWindow)
    {
        SCOPED_TRACE(c.name);
        XTPDockingRect rc = c.rc;
        XTPSnapToWindow(rc, w, 15);
        EXPECT_EQ(Text(rc), c.expected);
    }
}

TEST(XTPDockingGeometry, ASizedFrameSnapsOnlyTheEdgesBeingSized)
{
    const XTPDockingRect w = R(400, 300, 600, 500);
    const struct
    {
        const char* name;
        XTPDockingRect rc;
        int nEdge;
        const char* expected;
    } cases[] = {
        {"top onto the window's bottom", R(410, 510, 590, 700), SizingTop, "410,500,590,700"},
        {"bottom onto the window's top", R(410, 100, 590, 290), SizingBottom, "410,100,590,300"},
        {"left onto the window's left", R(410, 510, 590, 700), SizingLeft, "400,510,590,700"},
        {"right onto the window's right", R(410, 510, 590, 700), SizingRight, "410,510,600,700"},
        {"bottom-right: right only, the bottom is far", R(410, 510, 590, 700), SizingBottomRight,
         "410,510,600,700"},
        {"top-left: both", R(410, 510, 590, 700), SizingTopLeft, "400,500,590,700"},
        {"an edge not sized stays", R(410, 510, 590, 700), SizingBottom, "410,510,590,700"},
        {"out of reach", R(410, 520, 590, 700), SizingTop, "410,520,590,700"},
    };
    // Only the sized edges move, and the size changes with them: SizingTop takes top 510 onto the
    // window's bottom 500. Bottom 700 has nothing within 15, and top 520 is 20 away, so both stay.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        XTPDockingRect rc = c.rc;
        XTPSnapSizingEdges(rc, w, c.nEdge, 15);
        EXPECT_EQ(Text(rc), c.expected);
    }
}
