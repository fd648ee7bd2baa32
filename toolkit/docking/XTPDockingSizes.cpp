/*
 * Holds the splitter arithmetic in three independent steps. XTPShareSizes clamps each docking size
 * to its track limits and gives the first client child what the others leave. It then keeps fixing
 * any child whose proportional share crosses a limit and takes it out of the pool.
 * XTPPlaceChildren hands out the remaining length proportionally in child order and builds
 * consecutive spans. XTPApplyDrag splits a neighbour pair's combined size by where the bar sits in
 * their span.
 */
#include "XTPDockingSizes.h"

#include <algorithm>

XTPDockingShare XTPShareSizes(const std::vector<XTPDockingShareChild>& children, int nLength, int nSplitterSize)
{
    XTPDockingShare share;
    const int nCount = static_cast<int>(children.size());
    share.preferred.resize(children.size());
    for (int i = 0; i < nCount; i++)
    {
        const XTPDockingShareChild& child = children[static_cast<size_t>(i)];
        int nPreferred = std::max(std::min(child.nDockingSize, child.nMaxTrack), child.nMinTrack);
        // Only the first child marked bClient counts as the client. It starts at 0 so it takes no
        // part in the total.
        if (child.bClient && share.nClient < 0)
        {
            share.nClient = i;
            nPreferred = 0;
        }
        share.preferred[static_cast<size_t>(i)] = nPreferred;
        share.nTotal += nPreferred;
    }
    // Three children with nLength 500 and nSplitterSize 4 leave 492.
    share.nAvailable = nLength - (nCount > 0 ? (nCount - 1) * nSplitterSize : 0);

    if (share.nClient >= 0 && share.nTotal < share.nAvailable)
    {
        // When the others already fill the length, the client keeps 0. A nonzero nMinTrack can
        // still fix it below.
        share.preferred[static_cast<size_t>(share.nClient)] = share.nAvailable - share.nTotal;
        share.nTotal = share.nAvailable;
    }
    if (share.nAvailable <= 0)
        return share;

    // A child pushed outside its limits is fixed there and leaves the pool;
    // the scan starts again because the others' shares changed.
    bool bRestart = true;
    while (bRestart)
    {
        bRestart = false;
        // The nTotal test stops the division below from dividing by zero once every child is
        // fixed.
        for (int i = 0; i < nCount && share.nTotal != 0; i++)
        {
            int& nPreferred = share.preferred[static_cast<size_t>(i)];
            if (nPreferred < 0)
                continue;
            const XTPDockingShareChild& child = children[static_cast<size_t>(i)];
            // For example, nAvailable 300, nTotal 400 and nPreferred 100 give a target of 75. With
            // nMinTrack 90 the child is fixed at 90, leaving nAvailable 210 and nTotal 300.
            const long long nTarget = static_cast<long long>(share.nAvailable) * nPreferred / share.nTotal;
            int nFixed = 0;
            if (nTarget < child.nMinTrack)
                nFixed = child.nMinTrack;
            else if (nTarget > child.nMaxTrack)
                nFixed = child.nMaxTrack;
            else
                continue;
            share.nAvailable -= nFixed;
            share.nTotal -= nPreferred;
            nPreferred = -nFixed;
            if (share.nAvailable < 0)
            {
                // The child gets only what was still left, and nothing remains for the rest.
                nPreferred = -(nFixed + share.nAvailable);
                share.nAvailable = 0;
                return share;
            }
            bRestart = true;
            break;
        }
    }
    return share;
}

std::vector<XTPDockingSpan> XTPPlaceChildren(const XTPDockingShare& share, int nStart, int nEnd, int nSplitterSize)
{
    std::vector<XTPDockingSpan> spans(share.preferred.size());
    int nAvailable = share.nAvailable;
    int nTotal = share.nTotal;
    int nPos = nStart;
    for (size_t i = 0; i < spans.size(); i++)
    {
        const int nPreferred = share.preferred[i];
        int nLength = 0;
        if (nPreferred > 0 && nTotal > 0)
        {
            // Each share is taken from what is still left, so rounding losses move on to later
            // children instead of collecting at the end.
            nLength = std::max(0, static_cast<int>(static_cast<long long>(nAvailable) * nPreferred / nTotal));
            nAvailable = std::max(nAvailable - nLength, 0);
            nTotal -= nPreferred;
        }
        else if (nPreferred < 0)
        {
            nLength = -nPreferred;
        }
        // Children that find no room left stay at the far edge with no
        // length instead of reaching beyond it.
        spans[i].nStart = std::min(nPos, nEnd);
        // The last span always ends at nEnd and takes up any rounding remainder.
        spans[i].nEnd = (i + 1 == spans.size()) ? nEnd : std::min(nPos + nLength, nEnd);
        nPos = spans[i].nEnd + nSplitterSize;
    }
    return spans;
}

void XTPApplyDrag(bool bHorizontal, bool bRightToLeft, int nSplitterSize, int nBarStart, int nUnionStart, int nUnionEnd,
                  int& nFirst, int& nSecond)
{
    const int nExtent = nUnionEnd - nUnionStart;
    if (nExtent <= 0)
        return;
    const int nSum = nFirst + nSecond;
    // Floating point along both axes: an integer quotient taken first is 0
    // for every bar inside the span.
    int nNewFirst = static_cast<int>(static_cast<double>(nSum + nSplitterSize) * (nBarStart - nUnionStart) / nExtent);
    if (bHorizontal && bRightToLeft)
        nNewFirst = nSum - nNewFirst;
    nFirst = nNewFirst;
    nSecond = nSum - nNewFirst;
}
