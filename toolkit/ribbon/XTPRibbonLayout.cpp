/*
 * Carries out the group layout declared in the header, along with the standalone ribbon
 * calculations beside it. XTPLayoutRibbonGroups restores and measures the visible groups, narrows
 * them through ReduceGroups and derives the scroll state from what still overflows. On commit it
 * places each group with XTPPlaceRibbonGroup, which may spread that group's columns, and then lets
 * the groups finish.
 */
#include "XTPRibbonLayout.h"

#include <algorithm>

namespace
{
// The reduction total: the widths and a gap after every measured group but
// the last.
int ReductionTotal(const std::vector<int>& widths)
{
    int nTotal = 0;
    for (size_t i = 0; i < widths.size(); ++i)
    {
        // Example: widths {100, 0, 50} total 100 + 7 + 50 = 157, since the hidden group adds no
        // gap.
        nTotal += widths[i];
        if (i + 1 < widths.size() && widths[i] != 0)
            nTotal += kRibbonGroupGap;
    }
    return nTotal;
}

// Reduces groups, the last first and the lowest level first, until the total
// falls below nAvailable. Only a reduction that made the group narrower
// counts and restarts the search; at most four per group are taken, so a
// group that claims to reduce without narrowing cannot loop the layout.
int ReduceGroups(const std::vector<XTPRibbonLayoutGroup*>& groups, std::vector<int>& widths, int nAvailable)
{
    if (ReductionTotal(widths) <= nAvailable)
        return 0;
    const int nMaxSteps = 4 * static_cast<int>(groups.size());
    int nSteps = 0;
    BOOL bReduced = TRUE;
    while (bReduced && nSteps < nMaxSteps)
    {
        bReduced = FALSE;
        // A narrowing ends both loops, so the next pass restarts at level 0 with the last group; a
        // pass that narrows nothing ends the search. Three groups allow at most 12 steps.
        for (int nLevel = 0; nLevel <= 3 && !bReduced; ++nLevel)
        {
            for (int i = static_cast<int>(groups.size()) - 1; i >= 0 && !bReduced; --i)
            {
                if (!groups[i]->IsLayoutVisible() || !groups[i]->Reduce(nLevel))
                    continue;
                const int nWidth = groups[i]->GetWidth();
                // A TRUE from Reduce without a smaller width is ignored.
                if (nWidth >= widths[i])
                    continue;
                widths[i] = nWidth;
                ++nSteps;
                if (ReductionTotal(widths) < nAvailable)
                    return nSteps;
                bReduced = TRUE;
            }
        }
    }
    return nSteps;
}

BOOL IsSameColumn(const std::vector<XTPRibbonLayoutRecord>& records, int i, int nFirst)
{
    return records[i].rcControl.left == records[nFirst].rcControl.left;
}
}  // namespace

XTPRibbonGroupsLayoutResult XTPLayoutRibbonGroups(const std::vector<XTPRibbonLayoutGroup*>& groups,
                                                  const XTPRibbonGroupsLayoutInput& input, BOOL bCommit)
{
    XTPRibbonGroupsLayoutResult result;
    if (groups.empty())
        return result;

    std::vector<int> widths(groups.size(), 0);
    // Every visible group returns to full size before widths are read, so earlier reductions do
    // not carry over.
    for (XTPRibbonLayoutGroup* pGroup : groups)
    {
        if (pGroup->IsLayoutVisible())
            pGroup->PrepareLayout();
    }
    for (size_t i = 0; i < groups.size(); ++i)
        widths[i] = groups[i]->IsLayoutVisible() ? groups[i]->GetWidth() : 0;

    const int nAvailable = input.nWidth - (input.margins.nRight + input.margins.nLeft);
    result.nReduceSteps = ReduceGroups(groups, widths, nAvailable);

    // Starting at minus one gap leaves n - 1 gaps: widths 200 and 150 give -7 + 207 + 157 = 357.
    int nExtent = -kRibbonGroupGap;
    for (size_t i = 0; i < groups.size(); ++i)
    {
        if (groups[i]->IsLayoutVisible())
            nExtent += widths[i] + kRibbonGroupGap;
    }
    // The request is clamped to [0, extent - available]: with 300 available and an extent of 357,
    // a request of 100 becomes 57, which shows the left button but not the right (357 - 57 - 300 =
    // 0).
    if (nAvailable < nExtent)
        result.nScrollOffset = std::max(0, std::min(input.nScrollerOffset, nExtent - nAvailable));
    result.bShowLeft = result.nScrollOffset > 0;
    result.bShowRight = nExtent - result.nScrollOffset - nAvailable > 0;

    if (!bCommit)
        return result;
    // Hidden groups neither get placed nor advance x.
    int x = input.margins.nLeft - result.nScrollOffset;
    for (size_t i = 0; i < groups.size(); ++i)
    {
        if (!groups[i]->IsLayoutVisible())
            continue;
        XTPPlaceRibbonGroup(*groups[i], x, input.margins.nTop, widths[i], input.nGroupHeight, input.nCaptionHeight);
        x += widths[i] + kRibbonGroupGap;
    }
    for (XTPRibbonLayoutGroup* pGroup : groups)
    {
        if (pGroup->IsLayoutVisible())
            pGroup->FinishLayout();
    }
    return result;
}

void XTPPlaceRibbonGroup(XTPRibbonLayoutGroup& group, int x, int y, int nWidth, int nGroupHeight,
                         int nCaptionHeight)
{
    std::vector<XTPRibbonLayoutRecord>& records = group.GetLayoutRecords();
    for (XTPRibbonLayoutRecord& record : records)
    {
        if (record.bSkip)
            continue;
        // Controls sit 2 pixels in from the group's corner; the row spans the group width and the
        // group height less the caption.
        record.rcControl.OffsetRect(x + 2, y + 2);
        record.rcRow.SetRect(x, y, x + nWidth, y + nGroupHeight - nCaptionHeight);
    }
    if (group.IsCenteredColumns())
    {
        const int nColumnHeight = nGroupHeight - nCaptionHeight - 3;
        int nFirst = -1;
        for (int i = 0; i < static_cast<int>(records.size()); ++i)
        {
            if (records[i].bSkip)
                continue;
            // A new left edge closes the run begun at nFirst; skipped records open no run.
            if (nFirst >= 0 && !IsSameColumn(records, i, nFirst))
            {
                XTPSpreadRibbonColumn(records, nFirst, i - 1, nColumnHeight);
                nFirst = -1;
            }
            if (nFirst < 0)
                nFirst = i;
        }
        if (nFirst >= 0)
            XTPSpreadRibbonColumn(records, nFirst, static_cast<int>(records.size()) - 1, nColumnHeight);
    }
    group.SetLayoutRect(CRect(x, y, x + nWidth + 5, y + nGroupHeight));
}

void XTPSpreadRibbonColumn(std::vector<XTPRibbonLayoutRecord>& records, int nFirst, int nLast, int nHeight)
{
    int nSum = 0;
    for (int i = nFirst; i <= nLast; ++i)
    {
        if (!records[i].bSkip)
            nSum += records[i].rcControl.Height();
    }
    if (nSum >= nHeight)
        return;
    // The divisor counts every record in the range, skipped ones too, plus one. Two 22-pixel
    // records in 66 give (66 - 44) / 3 = 7, so they move down 7 and 14.
    const int nGap = (nHeight - nSum) / (nLast - nFirst + 2);
    int k = 0;
    for (int i = nFirst; i <= nLast; ++i)
    {
        if (!records[i].bSkip)
            records[i].rcControl.OffsetRect(0, ++k * nGap);
    }
}

int XTPRibbonScrollOffset(int nOffset, BOOL bLeft)
{
    return bLeft ? std::max(0, nOffset - kRibbonScrollStep) : nOffset + kRibbonScrollStep;
}

int XTPRibbonEnsureVisibleOffset(int nOffset, const CRect& rcGroups, int nLeft, int nRight, BOOL bLeftVisible,
                                 BOOL bRightVisible)
{
    // Example: nLeft 5, offset 40 and the left button shown give 40 + 5 - 12 = 33.
    if (nLeft < kRibbonScrollButtonWidth && bLeftVisible)
        nOffset += nLeft - kRibbonScrollButtonWidth;
    else if (rcGroups.right < nRight && bRightVisible)
        nOffset += rcGroups.left + nRight - rcGroups.right + kRibbonScrollButtonWidth;
    return std::max(0, nOffset);
}

BOOL XTPFitRibbonHeaders(std::vector<CRect>& headers, int nFreeLeft, int nFreeRight)
{
    int nPrevious = nFreeLeft;
    for (CRect& rc : headers)
    {
        rc.left = std::max(static_cast<int>(rc.left), nPrevious);
        rc.right = std::max(static_cast<int>(rc.right), static_cast<int>(rc.left) + kRibbonHeaderMinWidth);
        nPrevious = rc.right;
    }
    // The right pass may push the first header left of nFreeLeft: headers [10, 30] and [20, 60] in
    // 0 to 60 become [10, 50] and [50, 90], then [20, 60] and [-20, 20], so the result is FALSE.
    int nLimit = nFreeRight;
    for (auto it = headers.rbegin(); it != headers.rend(); ++it)
    {
        it->right = std::min(static_cast<int>(it->right), nLimit);
        it->left = std::min(static_cast<int>(it->left), static_cast<int>(it->right) - kRibbonHeaderMinWidth);
        nLimit = it->left;
    }
    return headers.empty() || headers.front().left >= nFreeLeft;
}

CRect XTPRibbonTabPopupRect(const CRect& rcRibbon, const CRect& rcTab, const CRect& rcWork, int nHeight)
{
    const int x = std::max(rcRibbon.left, rcWork.left);
    int nWidth = rcRibbon.right - x;
    if (x + nWidth > rcWork.right)
        nWidth = rcWork.right - x - 4;
    if (nWidth <= 0)
        return CRect();
    // The popup goes above the tab only when placing it below would pass the work area's bottom.
    const int y = rcTab.bottom + nHeight > rcWork.bottom ? rcTab.top - nHeight : rcTab.bottom;
    return CRect(x, y, x + nWidth, y + nHeight);
}

int XTPRibbonTabPart(const XTPRibbonTabState& state)
{
    if (!state.bSelected && !state.bHot)
        return -1;
    if (state.bContext)
    {
        // Context tabs use parts 1, 3 and 4; other tabs add 2 for a pressed hot tab and 5 for a
        // focused selected one.
        if (state.bSelected)
            return state.bFocused || state.bHot ? 4 : 3;
        return 1;
    }
    if (state.bSelected)
        return state.bFocused ? 5 : state.bHot ? 4 : 3;
    return state.bPressed ? 2 : 1;
}
