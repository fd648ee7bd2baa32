/*
 * Finds where a control dragged in customize mode lands among a bar's candidates, and the marker
 * rectangle that shows it. XTPFindDropPosition picks the candidate nearest the point along the
 * bar's direction, then sets the side and marker from that candidate and its follower.
 * XTPSelfDropChangesGroup settles a drop onto the dragged control itself.
 */
#include "XTPDropPosition.h"

#include <cstdlib>

namespace
{
const int kMarker = 6;
} // namespace

XTPDropPosition XTPFindDropPosition(const std::vector<XTPDropCandidate>& candidates, CPoint point, BOOL bVertical,
                                    BOOL bDropByRows, const CRect& rcClient, BOOL bRibbon)
{
    XTPDropPosition result;
    result.bVertical = bVertical;
    int nBest = -1;
    int nBestDistance = 0;
    for (int k = 0; k < static_cast<int>(candidates.size()); ++k)
    {
        const XTPDropCandidate& c = candidates[static_cast<size_t>(k)];
        // Rows mode skips every control outside the point's band across the bar: x for vertical
        // bars, whose rows are columns.
        if (bDropByRows)
        {
            const BOOL bInRow = bVertical ? (point.x >= c.rc.left && point.x < c.rc.right)
                                          : (point.y >= c.rc.top && point.y < c.rc.bottom);
            if (!bInRow)
                continue;
        }
        else if (c.bWrap)
        {
            const BOOL bBefore = bVertical ? point.x < c.rc.left : point.y < c.rc.top;
            // A point before a wrapping control's row lies in an earlier row, so the search ends.
            // Otherwise nBest is reset so this row's controls compete anew.
            if (bBefore)
                break;
            nBest = -1;
        }
        const CPoint centre((c.rc.left + c.rc.right) / 2, (c.rc.top + c.rc.bottom) / 2);
        const int nDistance = bVertical ? std::abs(point.y - centre.y) : std::abs(point.x - centre.x);
        // The strict comparison keeps the earlier control on a tie.
        if (nBest == -1 || nDistance < nBestDistance)
        {
            nBest = k;
            nBestDistance = nDistance;
        }
    }

    if (nBest == -1)
    {
        if (!bRibbon)
        {
            // The fallback marker is 6 pixels thick, inset 2 pixels from the client area's leading
            // edge.
            result.rcMarker = bVertical ? CRect(rcClient.left + 2, rcClient.top + 2, rcClient.right - 2, rcClient.top + 8)
                                        : CRect(rcClient.left + 2, rcClient.top + 2, rcClient.left + 8, rcClient.bottom - 2);
        }
        return result;
    }

    const XTPDropCandidate& c = candidates[static_cast<size_t>(nBest)];
    result.nIndex = c.nIndex;
    const CPoint centre((c.rc.left + c.rc.right) / 2, (c.rc.top + c.rc.bottom) / 2);
    result.bAfter = bVertical ? centre.y < point.y : centre.x < point.x;
    if (c.bDragged)
    {
        result.bSelf = TRUE;
        return result;
    }
    const XTPDropCandidate* pNext =
        nBest + 1 < static_cast<int>(candidates.size()) ? &candidates[static_cast<size_t>(nBest + 1)] : nullptr;
    // The marker stays inside the control's trailing edge when nothing follows it, the next
    // control starts a group, or a horizontal bar wraps there. Otherwise it starts at the edge and
    // covers the gap before the next control.
    const BOOL bInside = !result.bAfter || !pNext || pNext->bBeginGroup || (!bVertical && pNext->bWrap);
    if (bVertical)
    {
        int nTop = result.bAfter ? (bInside ? c.rc.bottom - kMarker : c.rc.bottom) : c.rc.top;
        result.rcMarker = CRect(c.rc.left, nTop, c.rc.right, nTop + kMarker);
    }
    else
    {
        int nLeft = result.bAfter ? (bInside ? c.rc.right - kMarker : c.rc.right) : c.rc.left;
        result.rcMarker = CRect(nLeft, c.rc.top, nLeft + kMarker, c.rc.bottom);
    }
    return result;
}

BOOL XTPSelfDropChangesGroup(CPoint ptDrop, CPoint ptStart, BOOL bAfter, BOOL bFirst, BOOL& bBeginGroup)
{
    // A move of at most 4 pixels in both x and y leaves the group unchanged.
    if (std::abs(ptDrop.x - ptStart.x) <= 4 && std::abs(ptDrop.y - ptStart.y) <= 4)
        return FALSE;
    bBeginGroup = bAfter && !bFirst;
    return TRUE;
}
