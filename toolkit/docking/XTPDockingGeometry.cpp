#include "XTPDockingGeometry.h"

#include <algorithm>
#include <cmath>

void XTPKeepInWorkArea(XTPDockingRect& rc, const XTPDockingRect& work, int nMargin)
{
    int dx = 0;
    int dy = 0;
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
    if (rc.left > rc.right)
        std::swap(rc.left, rc.right);
    if (rc.top > rc.bottom)
        std::swap(rc.top, rc.bottom);
    const int nWorkWidth = work.right - work.left;
    const int nWorkHeight = work.bottom - work.top;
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
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return -1;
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
    const int nShare = nSteps > 0 ? static_cast<int>(static_cast<long long>(nStep) * nExpandedHeight / nSteps) : 0;
    return std::max(nCaptionHeight + 8, nShare);
}
