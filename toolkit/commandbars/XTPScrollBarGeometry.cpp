/*
 * Computes the pixel layout of a window-less scroll bar into an XTPScrollBarInfo, then answers hit
 * tests, thumb positions and part rectangles from that record alone. CalcScrollBarInfo or
 * CalcButtonsInfo must fill it first. Lengths run along the axis chosen by bVertical, and the
 * cross fields span the other.
 */
#include "XTPScrollBarGeometry.h"

#include <algorithm>
#include <cstdint>

int CXTPScrollBarGeometry::MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The product is taken in 64 bits so it cannot overflow; adding half the divisor before
    // dividing the absolute values rounds halves away from zero: 7*1/2 gives 4, -7*1/2 gives -4.
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const bool bNegative = (product < 0) != (c < 0);
    const std::int64_t absProduct = product < 0 ? -product : product;
    const std::int64_t absDivisor = c < 0 ? -static_cast<std::int64_t>(c) : c;
    const std::int64_t quotient = (absProduct + absDivisor / 2) / absDivisor;
    return static_cast<int>(bNegative ? -quotient : quotient);
}

void CXTPScrollBarGeometry::CalcScrollBarInfo(const CRect& rc, const XTPScrollRange& range, int nArrowSize,
                                              BOOL bVertical, XTPScrollBarInfo& info)
{
    info.range = range;
    info.rc = rc;
    info.pxStart = bVertical ? rc.top : rc.left;
    info.pxEnd = bVertical ? rc.bottom : rc.right;
    info.pxCrossStart = bVertical ? rc.left : rc.top;
    info.pxCrossEnd = bVertical ? rc.right : rc.bottom;
    info.pxPopupStart = 0;

    const int nLength = std::max(0, info.pxEnd - info.pxStart);
    // Arrows take at most half the bar each, so they never overlap: length 20 with arrows of 17
    // gives 10.
    const int a = std::max(0, std::min(nArrowSize, nLength / 2));
    info.pxArrowSize = a;
    info.pxUpArrowEnd = info.pxStart + a;
    info.pxDownArrowStart = info.pxEnd - a;

    // Room between the arrows; the thumb never grows beyond it.
    const int nRoom = std::max(0, nLength - 2 * a);
    const int nRange = range.nMax - range.nMin + 1;
    int t = a;
    if (range.nPage != 0 && nRange > 0)
        t = std::max(MulDiv(nRoom, range.nPage, nRange), a / 2);
    t = std::min(t, nRoom);

    const int s = info.pxStart + a;
    info.pxTrackStart = s;
    // The thumb start travels over the room less the thumb: 102 - 26 = 76.
    info.pxTrackLength = std::max(0, info.pxEnd - t - s - a);

    const int nPage = range.nPage == 0 ? 1 : range.nPage;
    if (nRange <= nPage)
    {
        // Everything fits: the thumb fills the track.
        info.pxThumbStart = s;
        info.pxThumbEnd = s + nRoom;
        info.pxTrackLength = 0;
        return;
    }
    // Clamped to nMin .. nMax - nPage + 1, the last position whose page still ends within the
    // range.
    const int nPos = std::max(range.nMin, std::min(range.nPos, range.nMax - nPage + 1));
    // Position 30 over 75 positions (100 - 25) on a track of 76 gives MulDiv(30, 76, 75) = 30
    // pixels past the track start.
    info.pxThumbStart = s + MulDiv(nPos - range.nMin, info.pxTrackLength, nRange - nPage);
    info.pxThumbEnd = info.pxThumbStart + t;
}

void CXTPScrollBarGeometry::CalcButtonsInfo(const CRect& rc, const XTPScrollRange& range, int nButtonHeight,
                                            XTPScrollBarInfo& info)
{
    info.range = range;
    info.rc = rc;
    info.pxStart = rc.top;
    info.pxEnd = rc.bottom;
    info.pxCrossStart = rc.left;
    info.pxCrossEnd = rc.right;
    const int nLength = std::max(0, rc.Height());
    // Buttons take at most a third of the height so all three fit; a zero-length thumb and track
    // leave HitTest no page or thumb part.
    const int h = std::max(0, std::min(nButtonHeight, nLength / 3));
    info.pxArrowSize = h;
    info.pxUpArrowEnd = rc.top + h;
    info.pxDownArrowStart = rc.top + h;
    info.pxPopupStart = info.pxDownArrowStart + h;
    info.pxThumbStart = info.pxThumbEnd = info.pxUpArrowEnd;
    info.pxTrackStart = info.pxUpArrowEnd;
    info.pxTrackLength = 0;
}

int CXTPScrollBarGeometry::HitTest(const XTPScrollBarInfo& info, CPoint point, BOOL bVertical)
{
    if (!info.rc.PtInRect(point))
        return xtpScrollHitNone;
    const int v = bVertical ? point.y : point.x;
    if (v < info.pxUpArrowEnd)
        return xtpScrollHitUpArrow;
    // Tested before the down arrow because in the button look the down arrow starts first; a
    // pxPopupStart of 0 means no popup button.
    if (info.pxPopupStart > 0 && v >= info.pxPopupStart)
        return xtpScrollHitPopup;
    if (v >= info.pxDownArrowStart)
        return xtpScrollHitDownArrow;
    if (v < info.pxThumbStart)
        return xtpScrollHitPageUp;
    if (v < info.pxThumbEnd)
        return xtpScrollHitThumb;
    return xtpScrollHitPageDown;
}

int CXTPScrollBarGeometry::PositionFromThumb(const XTPScrollBarInfo& info, int v)
{
    const XTPScrollRange& r = info.range;
    if (v < info.pxTrackStart || info.pxTrackLength <= 0)
        return r.nMin;
    if (v > info.pxTrackStart + info.pxTrackLength)
        return r.nPage > 0 ? r.nMax - r.nPage + 1 : r.nMax;
    const int nSpan = r.nMax - r.nMin - (r.nPage > 0 ? r.nPage - 1 : 0);
    // The inverse of the thumb placement: 30 pixels into a 76-pixel track with 75 positions gives
    // MulDiv(75, 30, 76) = 30.
    return r.nMin + MulDiv(nSpan, v - info.pxTrackStart, info.pxTrackLength);
}

CRect CXTPScrollBarGeometry::PartRect(const XTPScrollBarInfo& info, int nHit, BOOL bVertical)
{
    int a = 0;
    int b = 0;
    switch (nHit)
    {
    case xtpScrollHitUpArrow: a = info.pxStart; b = info.pxUpArrowEnd; break;
    case xtpScrollHitDownArrow:
        a = info.pxDownArrowStart;
        b = info.pxPopupStart > 0 ? info.pxPopupStart : info.pxEnd;
        break;
    case xtpScrollHitPageUp: a = info.pxUpArrowEnd; b = info.pxThumbStart; break;
    case xtpScrollHitThumb: a = info.pxThumbStart; b = info.pxThumbEnd; break;
    case xtpScrollHitPageDown: a = info.pxThumbEnd; b = info.pxDownArrowStart; break;
    case xtpScrollHitPopup: a = info.pxPopupStart; b = info.pxEnd; break;
    default: return CRect();
    }
    // A part whose end precedes its start comes out empty, not inverted.
    b = std::max(a, b);
    return bVertical ? CRect(info.pxCrossStart, a, info.pxCrossEnd, b) : CRect(a, info.pxCrossStart, b, info.pxCrossEnd);
}
