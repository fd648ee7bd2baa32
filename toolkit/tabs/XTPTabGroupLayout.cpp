/*
 * Window-free arithmetic for MDI tab groups: it lays groups out along one axis by their shares and
 * updates shares when a group is split, removed, or its splitter dragged. Shares are in pixel
 * units; layout scales them to the space left after splitters, and the other functions add or
 * remove splitter widths as groups come and go, so shares plus splitters keep their total unless a
 * value is clamped at 0.
 */
#include "XTPTabGroupLayout.h"

#include <cstddef>

namespace
{

CRect NonInverted(int left, int top, int right, int bottom)
{
    // Clamps right and bottom so a rect is never inverted; too little room gives an empty rect at
    // its start.
    return CRect(left, top, right < left ? left : right, bottom < top ? top : bottom);
}

} // namespace

std::vector<XTPTabGroupPlace> XTPLayoutTabGroups(const std::vector<double>& shares, int nWidth, int nHeight,
                                                  int nSplitterWidth, bool bStacked)
{
    std::vector<XTPTabGroupPlace> places(shares.size());
    if (shares.empty())
        return places;
    double dTotal = 0;
    for (double dShare : shares)
        dTotal += dShare;
    // A total whose integer part is 0 counts as 1, which avoids dividing by zero.
    if (static_cast<int>(dTotal) == 0)
        dTotal = 1.0;
    const int nGroups = static_cast<int>(shares.size());
    // Each group ends at its cumulative share fraction of nAvailable plus the splitters before it.
    // Example: shares 1 and 3, width 404, splitter 4: nAvailable 400, first group ends at p = 400
    // / 4 * 1 = 100, splitter 100 to 104, second group 104 to 404.
    const int nAvailable = (bStacked ? nHeight : nWidth) - nSplitterWidth * (nGroups - 1);

    int x = 0;
    int y = 0;
    double dSum = 0;
    for (int i = 0; i < nGroups; ++i)
    {
        XTPTabGroupPlace& place = places[static_cast<std::size_t>(i)];
        // The last group takes everything up to the client edge, absorbing rounding.
        if (i == nGroups - 1)
        {
            place.rcGroup = NonInverted(x, y, nWidth, nHeight);
            place.rcSplitter = CRect(0, 0, 0, 0);
            break;
        }
        dSum += shares[static_cast<std::size_t>(i)];
        int p = static_cast<int>(nAvailable / dTotal * dSum) + nSplitterWidth * i;
        // A client smaller than its splitters would move p back before
        // this group's start.
        const int nStart = bStacked ? y : x;
        if (p < nStart)
            p = nStart;
        if (bStacked)
        {
            place.rcGroup = NonInverted(x, y, nWidth, p);
            place.rcSplitter = NonInverted(x, p, nWidth, p + nSplitterWidth);
            y = p + nSplitterWidth;
        }
        else
        {
            place.rcGroup = NonInverted(x, y, p, nHeight);
            place.rcSplitter = NonInverted(p, y, p + nSplitterWidth, nHeight);
            x = p + nSplitterWidth;
        }
    }
    return places;
}

void XTPSplitGroupShare(double dSource, int nSplitterWidth, double* pdSource, double* pdNew)
{
    // Example: dSource 100 with splitter 4 gives the new group 48 and the source keeps 48.
    double dNew = (dSource - nSplitterWidth) * 0.5;
    if (dNew < 0)
        dNew = 0;
    double dKept = dSource - dNew - nSplitterWidth;
    if (dKept < 0)
        dKept = 0;
    *pdSource = dKept;
    *pdNew = dNew;
}

void XTPRemoveGroupShare(std::vector<double>& shares, int nIndex, int nSplitterWidth)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(shares.size()))
        return;
    // The heir is the previous group, or the second group for index 0.
    const int nHeir = nIndex > 0 ? nIndex - 1 : 1;
    if (nHeir < static_cast<int>(shares.size()))
        shares[static_cast<std::size_t>(nHeir)] += shares[static_cast<std::size_t>(nIndex)] + nSplitterWidth;
    shares.erase(shares.begin() + nIndex);
}

bool XTPApplySplitterShares(double* pdShareA, double* pdShareB, int nSplitterStart, int nBoundsStart,
                            int nBoundsEnd, int nSplitterWidth, bool bRightToLeft)
{
    if (nBoundsEnd <= nBoundsStart)
        return false;
    const double dTotal = nSplitterWidth + *pdShareA + *pdShareB;
    // Total scaled by the splitter's position within the bounds. Example: shares 48 and 48,
    // splitter 4, total 100, bounds 0 to 200, splitter at 50: dA 25, dB 71.
    double dA = dTotal * (nSplitterStart - nBoundsStart) / (nBoundsEnd - nBoundsStart);
    if (bRightToLeft)
        dA = dTotal - dA - nSplitterWidth;
    if (dA > dTotal - nSplitterWidth)
        dA = dTotal - nSplitterWidth;
    if (dA < 0)
        dA = 0;
    *pdShareA = dA;
    *pdShareB = dTotal - dA - nSplitterWidth;
    return true;
}

bool XTPIsWorkspaceCommandEnabled(unsigned nID, int nGroup, int nGroups, int nTabsInGroup, bool bStacked)
{
    switch (nID)
    {
    case XTP_ID_WORKSPACE_MOVEPREVIOUS:
        // Moving needs a group on that side; a new group needs at least two tabs here and, after
        // the first split, must follow the existing direction.
        return nGroup > 0;
    case XTP_ID_WORKSPACE_MOVENEXT:
        return nGroup < nGroups - 1;
    case XTP_ID_WORKSPACE_NEWHORIZONTAL:
        return nTabsInGroup > 1 && (nGroups == 1 || bStacked);
    case XTP_ID_WORKSPACE_NEWVERTICAL:
        return nTabsInGroup > 1 && (nGroups == 1 || !bStacked);
    default:
        return true;
    }
}
