/*
 * Rectangle arithmetic for floating docking frames: keeping a frame reachable inside the work
 * area, normalising its size, choosing the edge nearest a point, computing roll-up heights, and
 * snapping a frame, or only the edges being dragged, to the work area or to another window within
 * a distance d.
 */
#include "XTPDockingGeometry.h"

#include <cstdlib>

#include <algorithm>
#include <cmath>

void XTPKeepInWorkArea(XTPDockingRect& rc, const XTPDockingRect& work, int nMargin)
{
    int dx = 0;
    int dy = 0;
    // Shifts the rectangle so that at least nMargin pixels of it stay inside the work area. With
    // work bottom 800, top 790 and margin 20, dy = 10 - 20 = -10. The first test on each axis
    // takes priority.
    if (work.bottom - rc.top < nMargin)
        dy = (work.bottom - rc.top) - nMargin;
    else if (rc.bottom - work.top < nMargin)
        dy = nMargin - (rc.bottom - work.top);
    if (work.right - rc.left < nMargin)
        dx = (work.right - rc.left) - nMargin;
    else if (rc.right - work.left < nMargin)
        dx = nMargin - (rc.right - work.left);
    rc.left += dx;
    rc.right += dx;
    rc.top += dy;
    rc.bottom += dy;
}

XTPDockingRect XTPNormaliseFrameRect(XTPDockingRect rc, const XTPDockingRect& work, int nDefault)
{
    // Swaps inverted coordinates first, so a rectangle given right-to-left becomes a normal one.
    if (rc.left > rc.right)
        std::swap(rc.left, rc.right);
    if (rc.top > rc.bottom)
        std::swap(rc.top, rc.bottom);
    const int nWorkWidth = work.right - work.left;
    const int nWorkHeight = work.bottom - work.top;
    // With a usable work area, empty sides take nDefault (capped at the work size) and every side
    // is capped at the work size. Without one, the size is left as it is.
    if (nWorkWidth > 0 && nWorkHeight > 0)
    {
        int cx = rc.right - rc.left;
        int cy = rc.bottom - rc.top;
        if (cx <= 0)
            cx = std::min(nDefault, nWorkWidth);
        if (cy <= 0)
            cy = std::min(nDefault, nWorkHeight);
        cx = std::min(cx, nWorkWidth);
        cy = std::min(cy, nWorkHeight);
        rc.right = rc.left + cx;
        rc.bottom = rc.top + cy;
    }
    XTPKeepInWorkArea(rc, work);
    return rc;
}

int XTPFindDockingEdge(const XTPDockingRect& rc, int x, int y, bool bInside, double dLimit, double dRatio)
{
    // Empty rectangles have no edge. The returned side is 0 left, 1 right, 2 top or 3 bottom, or
    // -1 when none is closer than dLimit.
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return -1;
    // Outside mode grows the hit area by 20 pixels and the sign flips, so only edges the point
    // lies beyond count.
    const int nGrow = bInside ? 0 : 20;
    if (x < rc.left - nGrow || x >= rc.right + nGrow || y < rc.top - nGrow || y >= rc.bottom + nGrow)
        return -1;
    const int nSign = bInside ? 1 : -1;
    int nSide = -1;
    double dBest = dLimit;
    if ((y - rc.top) * nSign >= 0 && std::abs(y - rc.top) < dBest)
    {
        dBest = std::abs(y - rc.top);
        nSide = 2;
    }
    if ((rc.bottom - y) * nSign >= 0 && std::abs(rc.bottom - y) < dBest)
    {
        dBest = std::abs(rc.bottom - y);
        nSide = 3;
    }
    // Horizontal distances are scaled by dRatio. With rc 0,0,100,50, point (10,30), inside, ratio
    // 1 and limit 50, top gives 30, bottom 20 and left 10, so 0 is returned.
    if ((x - rc.left) * nSign >= 0 && std::abs(x - rc.left) * dRatio < dBest)
    {
        dBest = std::abs(x - rc.left) * dRatio;
        nSide = 0;
    }
    if ((rc.right - x) * nSign >= 0 && std::abs(rc.right - x) * dRatio < dBest)
    {
        nSide = 1;
    }
    return nSide;
}

int XTPRollHeight(int nStep, int nSteps, int nExpandedHeight, int nCaptionHeight)
{
    // The product is widened to avoid int overflow. Step 3 of 10 at 200 pixels gives 60, and the
    // floor is the caption height plus 8.
    const int nShare = nSteps > 0 ? static_cast<int>(static_cast<long long>(nStep) * nExpandedHeight / nSteps) : 0;
    return std::max(nCaptionHeight + 8, nShare);
}

namespace
{
bool IsNear(int a, int b, int d)
{
    return std::abs(a - b) < d;
}

bool IsWithin(const XTPDockingRect& rc, const XTPDockingRect& w, int d)
{
    // True when rc overlaps w grown by d on each side.
    return rc.bottom >= w.top - d && rc.top <= w.bottom + d && rc.right >= w.left - d && rc.left <= w.right + d;
}

void Offset(XTPDockingRect& rc, int dx, int dy)
{
    rc.left += dx;
    rc.right += dx;
    rc.top += dy;
    rc.bottom += dy;
}
}  // namespace

void XTPSnapToWorkArea(XTPDockingRect& rc, const XTPDockingRect& work, int d)
{
    // Each test sees the rectangle as already moved, so when both edges are near, the bottom and
    // left snaps win.
    if (IsNear(work.top, rc.top, d))
        Offset(rc, 0, work.top - rc.top);
    if (IsNear(rc.bottom, work.bottom, d))
        Offset(rc, 0, work.bottom - rc.bottom);
    if (IsNear(work.right, rc.right, d))
        Offset(rc, work.right - rc.right, 0);
    if (IsNear(rc.left, work.left, d))
        Offset(rc, work.left - rc.left, 0);
}

void XTPSnapToWindow(XTPDockingRect& rc, const XTPDockingRect& w, int d)
{
    // Snaps only near w: first abutting w's far edges, then aligning matching edges; later moves
    // override earlier ones.
    if (!IsWithin(rc, w, d))
        return;
    if (IsNear(rc.top, w.bottom, d))
        Offset(rc, 0, w.bottom - rc.top);
    if (IsNear(rc.bottom, w.top, d))
        Offset(rc, 0, w.top - rc.bottom);
    if (IsNear(rc.right, w.left, d))
        Offset(rc, w.left - rc.right, 0);
    if (IsNear(rc.left, w.right, d))
        Offset(rc, w.right - rc.left, 0);
    if (IsNear(rc.left, w.left, d))
        Offset(rc, w.left - rc.left, 0);
    if (IsNear(rc.right, w.right, d))
        Offset(rc, w.right - rc.right, 0);
    if (IsNear(rc.bottom, w.bottom, d))
        Offset(rc, 0, w.bottom - rc.bottom);
    if (IsNear(rc.top, w.top, d))
        Offset(rc, 0, w.top - rc.top);
}

void XTPSnapSizingEdges(XTPDockingRect& rc, const XTPDockingRect& w, int nEdge, int d)
{
    if (!IsWithin(rc, w, d))
        return;
    // Only the edges being dragged move, and the other edges keep their place.
    const bool bTop = nEdge == SizingTop || nEdge == SizingTopLeft || nEdge == SizingTopRight;
    const bool bBottom = nEdge == SizingBottom || nEdge == SizingBottomLeft || nEdge == SizingBottomRight;
    const bool bLeft = nEdge == SizingLeft || nEdge == SizingTopLeft || nEdge == SizingBottomLeft;
    const bool bRight = nEdge == SizingRight || nEdge == SizingTopRight || nEdge == SizingBottomRight;
    if (bTop && IsNear(rc.top, w.bottom, d))
        rc.top = w.bottom;
    if (bBottom && IsNear(rc.bottom, w.top, d))
        rc.bottom = w.top;
    if (bLeft)
    {
        // A left edge near both of w's edges ends on w.right, because that test runs second; the
        // same applies to the right edge.
        if (IsNear(rc.left, w.left, d))
            rc.left = w.left;
        if (IsNear(rc.left, w.right, d))
            rc.left = w.right;
    }
    if (bRight)
    {
        if (IsNear(rc.right, w.left, d))
            rc.right = w.left;
        if (IsNear(rc.right, w.right, d))
            rc.right = w.right;
    }
}
