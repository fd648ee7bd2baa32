#pragma once

#include "CRect.h"

// The arithmetic of a window-less scroll bar drawn inside a control: where
// its arrows, page areas and thumb lie, which part a point hits, and which
// position a thumb coordinate stands for. Portable; the gallery scroll bar
// keeps one of these and tracks the mouse over it.

// Hit codes of the parts (0: outside the bar).
enum XTPScrollHit
{
    xtpScrollHitNone = 0,
    xtpScrollHitUpArrow = 60,
    xtpScrollHitDownArrow = 61,
    xtpScrollHitPageUp = 62,
    xtpScrollHitPageDown = 63,
    xtpScrollHitThumb = 64,
    xtpScrollHitPopup = 65
};

// Scroll codes given to the owner's DoScroll.
enum XTPScrollCode
{
    xtpScrollLineUp = 0,
    xtpScrollLineDown = 1,
    xtpScrollPageUp = 2,
    xtpScrollPageDown = 3,
    xtpScrollThumbPosition = 4,
    xtpScrollThumbTrack = 5,
    xtpScrollTop = 6,
    xtpScrollBottom = 7,
    xtpScrollEnd = 8
};

// What the owner scrolls: the range, the page and the position.
struct XTPScrollRange
{
    int nMin = 0;
    int nMax = 0;
    int nPage = 0;
    int nPos = 0;
};

// The calculated bar, in pixels along the axis unless said.
struct XTPScrollBarInfo
{
    XTPScrollRange range;
    int pxStart = 0;          // the bar's start and end
    int pxEnd = 0;
    int pxCrossStart = 0;     // across the axis
    int pxCrossEnd = 0;
    int pxArrowSize = 0;
    int pxUpArrowEnd = 0;     // end of the first arrow
    int pxDownArrowStart = 0; // start of the second arrow
    int pxThumbStart = 0;
    int pxThumbEnd = 0;
    int pxPopupStart = 0;     // the popup button (button look only), else 0
    int pxTrackLength = 0;    // how far the thumb can travel
    int pxTrackStart = 0;
    CRect rc;
    int nHotPart = 0;
    int nPressedPart = 0;
};

class CXTPScrollBarGeometry
{
public:
    // Win32's MulDiv: a * b / c rounded to the nearest integer, halves away
    // from zero; -1 when c is 0.
    static int MulDiv(int a, int b, int c);

    // The standard bar: two arrows of nArrowSize at the ends and the thumb
    // between them. A bar shorter than its arrows, or a page above the
    // range, leaves empty parts instead of inverted ones.
    static void CalcScrollBarInfo(const CRect& rc, const XTPScrollRange& range, int nArrowSize, BOOL bVertical,
                                  XTPScrollBarInfo& info);

    // The button look of a gallery with its own popup: up, down and popup
    // buttons stacked in a column; no track.
    static void CalcButtonsInfo(const CRect& rc, const XTPScrollRange& range, int nButtonHeight,
                                XTPScrollBarInfo& info);

    // The part under the point (an XTPScrollHit).
    static int HitTest(const XTPScrollBarInfo& info, CPoint point, BOOL bVertical);

    // The position that a thumb start at coordinate v along the axis stands
    // for.
    static int PositionFromThumb(const XTPScrollBarInfo& info, int v);

    // The rectangle of a part along the axis within the bar.
    static CRect PartRect(const XTPScrollBarInfo& info, int nHit, BOOL bVertical);
};
