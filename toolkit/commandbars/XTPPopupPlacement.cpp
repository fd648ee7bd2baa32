/*
 * Computes a popup bar's screen rectangle and writes the outcome back into the placement record:
 * ptPopup gets the chosen corner, nFlags may gain or lose flagLeft or lose flagDropDown, and
 * bScroll or bRelayout report a bar too tall for the work area. The vertical placement runs first
 * because it may swap rcExclude for rcExcludeBeside, which the horizontal placement then reads.
 */
#include "XTPPopupPlacement.h"

#include <algorithm>

CRect XTPCalcPopupRect(XTPPopupPlacement& p, CSize size)
{
    p.bScroll = FALSE;
    p.bRelayout = FALSE;
    CRect rcWork = p.rcWork;
    // A point over the taskbar: the whole monitor serves.
    if (p.rcExclude.IsRectEmpty() && p.rcMonitor.PtInRect(p.ptPopup) && !rcWork.PtInRect(p.ptPopup))
        rcWork = p.rcMonitor;
    rcWork.bottom -= 5;

    int x = p.ptPopup.x;
    int y = p.ptPopup.y;
    const int w = size.cx;
    int h = size.cy;
    const BOOL bZeroHeight = p.rcExclude.Height() == 0;
    const int nWorkMiddle = (rcWork.top + rcWork.bottom) / 2;

    if (bZeroHeight && rcWork.bottom < y)
    {
        y -= h;
    }
    else if (y + h > rcWork.bottom)
    {
        if (bZeroHeight)
        {
            // Too tall below a point: in the upper half the popup ends at the work bottom, in the
            // lower half at the point; with bottom 1035 and height 800, y 300 gives 235 and y 700
            // gives -100, raised to 0 below.
            y = (y < nWorkMiddle ? rcWork.bottom : y) - h;
        }
        else if (p.nFlags & XTPPopupPlacement::flagDropDown)
        {
            y = p.rcExclude.top - h;  // above the control
            if (y < rcWork.top)
            {
                // Fits neither below nor above: a covering bar becomes a beside bar at
                // rcExcludeBeside, bottom-aligned, and the cleared flagDropDown sends it down the
                // beside branches of the horizontal step.
                if (p.bCover)
                {
                    p.nFlags &= ~XTPPopupPlacement::flagDropDown;
                    p.rcExclude = p.rcExcludeBeside;
                    if (!(p.nFlags & XTPPopupPlacement::flagLeft))
                        x = p.rcExclude.right;
                    y = rcWork.bottom - h;
                }
                else if (p.rcExclude.CenterPoint().y > nWorkMiddle)
                {
                    // Otherwise the bar is cut to the space above a control whose centre lies
                    // below the middle, else to the space below it, and scrolls.
                    p.bScroll = TRUE;
                    y = rcWork.top;
                    h = p.rcExclude.top - rcWork.top;
                }
                else
                {
                    p.bScroll = TRUE;
                    y = p.rcExclude.bottom;
                    h = rcWork.bottom - p.rcExclude.bottom;
                }
            }
        }
        else
        {
            y = rcWork.bottom - h;
        }
        y = std::max(y, static_cast<int>(rcWork.top));
        // A bar still too tall is cut and scrolls, or with bCover keeps its height and asks for a
        // new layout.
        if (y + h > rcWork.bottom)
        {
            if (!p.bCover)
            {
                h = rcWork.bottom - y;
                p.bScroll = TRUE;
            }
            else
            {
                p.bRelayout = TRUE;
            }
        }
    }

    const BOOL bHasWidth = p.rcExclude.Width() > 0;
    const BOOL bDropDown = (p.nFlags & XTPPopupPlacement::flagDropDown) != 0;
    if (p.nFlags == (XTPPopupPlacement::flagLeft | XTPPopupPlacement::flagDropDown) && bHasWidth)
        x = p.rcExclude.right - w;
    else if (p.nFlags & XTPPopupPlacement::flagLeft)
        x = bHasWidth ? p.rcExclude.left - w : x - w;
    if (x + w > rcWork.right)
    {
        if (!bHasWidth && x > rcWork.right)
        {
            x -= w;
        }
        else if (bHasWidth)
        {
            x = bDropDown ? rcWork.right - w : p.rcExclude.left - w;
            p.nFlags |= XTPPopupPlacement::flagLeft;
        }
        else
        {
            x = rcWork.right - w;
        }
        x = std::max(x, static_cast<int>(rcWork.left));
    }
    if (x < rcWork.left)
    {
        if (bHasWidth)
        {
            x = bDropDown ? static_cast<int>(rcWork.left) : static_cast<int>(p.rcExclude.right);
            p.nFlags &= ~XTPPopupPlacement::flagLeft;
        }
        else if (p.nFlags & XTPPopupPlacement::flagLeft)
        {
            x = rcWork.left;
            p.nFlags &= ~XTPPopupPlacement::flagLeft;
        }
    }
    p.ptPopup = CPoint(x, y);
    return CRect(x, y, x + w, y + h);
}
