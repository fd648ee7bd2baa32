#include "XTPDockRowLayout.h"

#include <algorithm>

namespace
{

void MoveTo(XTPDockRowItem& item, int nStart)
{
    if (nStart == item.nStart)
        return;
    item.nEnd += nStart - item.nStart;
    item.nStart = nStart;
    item.bMoved = true;
}

// A bar that comes later in the stored order and was not moved holds its
// place against the bar beside it.
bool HoldsItsPlace(const XTPDockRowItem& other, const XTPDockRowItem& item)
{
    return other.nStored > item.nStored && !other.bMoved;
}

void PushForward(std::vector<XTPDockRowItem>& items, bool bRespectOrder)
{
    for (size_t i = 1; i < items.size(); ++i)
    {
        const XTPDockRowItem& previous = items[i - 1];
        if (items[i].nStart >= previous.nEnd)
            continue;
        if (bRespectOrder && HoldsItsPlace(previous, items[i]))
            continue;
        MoveTo(items[i], previous.nEnd);
    }
}

// The last forward pass also keeps the first bar from starting before the
// row: a bar pushed back past the row's start by one that holds its place
// would hang off the dock bar.
void PushForwardFromStart(std::vector<XTPDockRowItem>& items)
{
    if (!items.empty() && items.front().nStart < 0)
        MoveTo(items.front(), 0);
    PushForward(items, false);
}

void PushBack(std::vector<XTPDockRowItem>& items, int nLength)
{
    int nLimit = nLength;
    for (size_t i = items.size(); i-- > 0;)
    {
        XTPDockRowItem& item = items[i];
        if (item.nEnd > nLimit && !(i + 1 < items.size() && HoldsItsPlace(items[i + 1], item)))
            MoveTo(item, nLimit - (item.nEnd - item.nStart));
        nLimit = item.nStart;
    }
}

// Squeezes the bars from the last one back; -1, or the index of the last
// bar when even the minima do not fit.
int Squeeze(std::vector<XTPDockRowItem>& items, int nLength)
{
    std::vector<int> minBefore(items.size(), 0);
    for (size_t i = 1; i < items.size(); ++i)
        minBefore[i] = minBefore[i - 1] + items[i - 1].nMinExtent;
    int c = nLength;
    for (size_t i = items.size(); i-- > 0;)
    {
        XTPDockRowItem& item = items[i];
        int nStart = std::min(item.nStart, item.nWanted);
        nStart = std::max(nStart, c - item.nExtent);
        nStart = std::max(nStart, minBefore[i]);
        if (c - nStart < item.nMinExtent)
            nStart = c - item.nMinExtent;
        if ((c - nStart < item.nMinExtent || nStart < minBefore[i]) && items.size() > 1)
            return static_cast<int>(items.size()) - 1;
        item.bMoved = item.bMoved || nStart != item.nStart || c != item.nEnd;
        item.nStart = std::max(nStart, 0);
        item.nEnd = c;
        c = item.nStart;
    }
    return -1;
}

} // namespace

int XTPLayoutDockRow(std::vector<XTPDockRowItem>& items, int nLength)
{
    for (XTPDockRowItem& item : items)
    {
        item.nStart = item.nWanted;
        item.nEnd = item.nWanted + item.nExtent;
        item.bMoved = false;
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const XTPDockRowItem& a, const XTPDockRowItem& b) { return a.nStart < b.nStart; });
    PushForward(items, true);
    PushBack(items, nLength);
    PushForwardFromStart(items);
    if (!items.empty() && items.back().nEnd > nLength)
        return Squeeze(items, nLength);
    return -1;
}
