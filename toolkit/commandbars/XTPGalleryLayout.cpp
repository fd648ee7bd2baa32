/*
 * Lays out gallery items in wrapping rows under full-width labels, and moves the hot item by key
 * or by caption search over the rectangles that Layout assigns. Layout must run first, because the
 * navigation reads rcItem and bBeginRow. Labels, hidden labels and items with empty rectangles are
 * never selectable. The scroll helpers work in content coordinates, measured from the items' top.
 */
#include "XTPGalleryLayout.h"

#include <algorithm>
#include <cstdlib>

namespace
{

BOOL IsSelectable(const XTPGalleryLayoutItem& item)
{
    return !item.bLabel && !item.rcItem.IsRectEmpty();
}

// The row number of every item, counted from the begins-row marks.
std::vector<int> RowNumbers(const std::vector<XTPGalleryLayoutItem>& items)
{
    std::vector<int> rows(items.size(), -1);
    int nRow = -1;
    for (size_t i = 0; i < items.size(); i++)
    {
        if (items[i].bBeginRow)
            nRow++;
        rows[i] = nRow;
    }
    return rows;
}

// In the nearest row after (nDirection 1) or before (-1) the hot item's row
// that holds a selectable item: the item with the hot item's left edge,
// else the one whose left edge is closest.
int MoveByRow(const std::vector<XTPGalleryLayoutItem>& items, int nHot, int nDirection)
{
    const std::vector<int> rows = RowNumbers(items);
    const int nCount = static_cast<int>(items.size());
    int nTargetRow = -1;
    // The target row is the first row met in the direction that holds a selectable item. Rows that
    // hold only labels or empty items are skipped, and -1 means there is no such row.
    for (int i = nHot + nDirection; i >= 0 && i < nCount; i += nDirection)
    {
        if (IsSelectable(items[i]) && rows[i] != rows[nHot])
        {
            nTargetRow = rows[i];
            break;
        }
    }
    if (nTargetRow == -1)
        return -1;
    const int nLeft = items[nHot].rcItem.left;
    int nBest = -1;
    for (int i = 0; i < nCount; i++)
    {
        if (rows[i] != nTargetRow || !IsSelectable(items[i]))
            continue;
        // The strict comparison keeps the earliest item on a tie.
        if (nBest == -1 || std::abs(items[i].rcItem.left - nLeft) < std::abs(items[nBest].rcItem.left - nLeft))
            nBest = i;
    }
    return nBest;
}

// The item of the hot item's column about a page away; the farthest one
// in the direction when the page reaches beyond the column's end; the hot
// item when nothing lies in that direction.
int MoveByPage(const std::vector<XTPGalleryLayoutItem>& items, int nHot, int nDirection, int nViewHeight)
{
    const CRect& rcHot = items[nHot].rcItem;
    // The page is at least 1 pixel. With tops 0, 20, 40 and 60, a view of 50 and the hot item at
    // 0, the target is 50. Items at 20 and 40 are within the page, so 40 is chosen.
    const int nTarget = rcHot.top + nDirection * std::max(1, nViewHeight);
    int nBest = nHot;
    for (int i = 0; i < static_cast<int>(items.size()); i++)
    {
        const CRect& rc = items[i].rcItem;
        // Only items with the hot item's left edge count as its column.
        if (!IsSelectable(items[i]) || rc.left != rcHot.left)
            continue;
        const BOOL bBeyondHot = nDirection > 0 ? rc.top > rcHot.top : rc.top < rcHot.top;
        const BOOL bWithinPage = nDirection > 0 ? rc.top <= nTarget : rc.top >= nTarget;
        if (!bBeyondHot)
            continue;
        const CRect& rcBest = items[nBest].rcItem;
        if (nBest == nHot)
        {
            nBest = i;
            continue;
        }
        const BOOL bBestWithin = nDirection > 0 ? rcBest.top <= nTarget : rcBest.top >= nTarget;
        // Prefer the farthest item within the page; beyond it, the nearest.
        if (bWithinPage && (!bBestWithin || (nDirection > 0 ? rc.top > rcBest.top : rc.top < rcBest.top)))
            nBest = i;
        else if (!bWithinPage && !bBestWithin && (nDirection > 0 ? rc.top < rcBest.top : rc.top > rcBest.top))
            nBest = i;
    }
    return nBest;
}

}  // namespace

int CXTPGalleryLayout::Layout(std::vector<XTPGalleryLayoutItem>& items, const CRect& rcItems, BOOL bShowLabels)
{
    int x = rcItems.left;
    int y = rcItems.top;
    int h = 0;
    BOOL bRowOpen = FALSE;
    BOOL bForceRow = TRUE;
    for (XTPGalleryLayoutItem& item : items)
    {
        item.bBeginRow = FALSE;
        if (item.bLabel)
        {
            // A hidden label gets an empty rectangle and does not break the row. Items after it
            // continue the current row.
            if (!bShowLabels)
            {
                item.rcItem = CRect();
                continue;
            }
            // The open row's height is added before the label goes below it.
            if (bRowOpen)
                y += h;
            item.rcItem = CRect(rcItems.left, y, rcItems.right, y + kLabelHeight);
            item.bBeginRow = TRUE;
            y += kLabelAdvance;
            x = rcItems.left;
            h = 0;
            bRowOpen = FALSE;
            bForceRow = TRUE;
            continue;
        }
        // A width of 0 stretches the item over the whole item area.
        const int cx = item.szItem.cx == 0 ? rcItems.Width() : item.szItem.cx;
        const int cy = item.szItem.cy;
        // bForceRow starts a row at the first item and after each shown label. Even then y moves
        // down only by the open row's height, which is 0 at the start.
        if (bForceRow || x + cx > rcItems.right)
        {
            y += h;
            x = rcItems.left;
            h = 0;
            item.bBeginRow = TRUE;
            bForceRow = FALSE;
        }
        item.rcItem = CRect(x, y, x + cx, y + cy);
        h = std::max(h, cy);
        x += cx;
        bRowOpen = TRUE;
    }
    // The result is the content height, including the last open row.
    return y + (bRowOpen ? h : 0) - rcItems.top;
}

int CXTPGalleryLayout::ClampScrollPos(int nPos, int nContentHeight, int nViewHeight)
{
    // With content 300 and a view of 100, positions are clamped to 0 to 200. Content that fits the
    // view clamps to 0.
    const int nMax = std::max(0, nContentHeight - nViewHeight);
    return std::max(0, std::min(nPos, nMax));
}

int CXTPGalleryLayout::EnsureVisiblePos(const std::vector<XTPGalleryLayoutItem>& items, int nItem, int nScrollPos,
                                        int nViewHeight, int nTop)
{
    if (nItem < 0 || nItem >= static_cast<int>(items.size()) || items[nItem].rcItem.IsRectEmpty())
        return nScrollPos;
    const CRect& rc = items[nItem].rcItem;
    const int nItemTop = rc.top - nTop;
    const int nItemBottom = rc.bottom - nTop;
    if (nItemTop < nScrollPos)
    {
        // Scrolling up, the nearest shown label before the item is brought into view with it when
        // the label top to item bottom span fits the view. Only that first label is tried.
        for (int j = nItem - 1; j >= 0; j--)
        {
            if (!items[j].bLabel || items[j].rcItem.IsRectEmpty())
                continue;
            const int nLabelTop = items[j].rcItem.top - nTop;
            if (nItemBottom - nLabelTop <= nViewHeight)
                return nLabelTop;
            break;
        }
        return nItemTop;
    }
    if (nItemBottom > nScrollPos + nViewHeight)
        return nItemBottom - nViewHeight;
    return nScrollPos;
}

int CXTPGalleryLayout::NextSelectable(const std::vector<XTPGalleryLayoutItem>& items, int nStart, int nDirection,
                                      BOOL bWrap)
{
    const int nCount = static_cast<int>(items.size());
    if (nCount == 0)
        return -1;
    int i = nStart;
    // At most nCount steps are taken. With bWrap the walk may come back to nStart, and the result
    // is -1 only when nothing is selectable.
    for (int nStep = 0; nStep < nCount; nStep++)
    {
        i += nDirection;
        if (i < 0 || i >= nCount)
        {
            if (!bWrap)
                return -1;
            // A start of -1 or nCount lets the first step land on the first or last item.
            i = i < 0 ? nCount - 1 : 0;
        }
        if (IsSelectable(items[i]))
            return i;
    }
    return -1;
}

int CXTPGalleryLayout::MoveByKey(const std::vector<XTPGalleryLayoutItem>& items, int nHot, XTPGalleryKey key,
                                 int nViewHeight, int nViewWidth, BOOL bRightToLeft)
{
    const int nCount = static_cast<int>(items.size());
    // In right-to-left layout the arrow keys swap, so Left still moves towards the visual left.
    if (bRightToLeft && key == xtpGalleryKeyLeft)
        key = xtpGalleryKeyRight;
    else if (bRightToLeft && key == xtpGalleryKeyRight)
        key = xtpGalleryKeyLeft;
    const BOOL bHot = nHot >= 0 && nHot < nCount && IsSelectable(items[nHot]);
    switch (key)
    {
    case xtpGalleryKeyTab:
        // Tab and Shift+Tab do not wrap and return -1 past either end.
        return NextSelectable(items, bHot ? nHot : -1, +1, FALSE);
    case xtpGalleryKeyShiftTab:
        return NextSelectable(items, bHot ? nHot : nCount, -1, FALSE);
    case xtpGalleryKeyHome:
        return NextSelectable(items, -1, +1, FALSE);
    case xtpGalleryKeyEnd:
        return NextSelectable(items, nCount, -1, FALSE);
    default:
        break;
    }
    if (!bHot)
    {
        const BOOL bForward = key == xtpGalleryKeyDown || key == xtpGalleryKeyRight || key == xtpGalleryKeyPageDown;
        // With no valid hot item, forward keys select the first selectable item and the others
        // select the last.
        return bForward ? NextSelectable(items, -1, +1, FALSE) : NextSelectable(items, nCount, -1, FALSE);
    }
    switch (key)
    {
    case xtpGalleryKeyLeft:
    case xtpGalleryKeyRight:
    {
        const int cx = items[nHot].rcItem.Width();
        // Arrows move only when the view holds at least two of the hot item's widths. With a width
        // of 40 and a view of 70, 70 / 40 is 1, so the hot item stays.
        if (cx <= 0 || nViewWidth / cx < 2)
            return nHot;
        const int nNext = NextSelectable(items, nHot, key == xtpGalleryKeyRight ? +1 : -1, FALSE);
        return nNext == -1 ? nHot : nNext;
    }
    case xtpGalleryKeyUp:
        // Up and Down return -1 when no row lies in that direction.
        return MoveByRow(items, nHot, -1);
    case xtpGalleryKeyDown:
        return MoveByRow(items, nHot, +1);
    case xtpGalleryKeyPageUp:
        return MoveByPage(items, nHot, -1, nViewHeight);
    case xtpGalleryKeyPageDown:
        return MoveByPage(items, nHot, +1, nViewHeight);
    default:
        return nHot;
    }
}

int CXTPGalleryLayout::FindItem(const std::vector<XTPGalleryLayoutItem>& items, int nStart, const CString& strText,
                                BOOL bExact, const CompareFunc& compare)
{
    const int nCount = static_cast<int>(items.size());
    const int nLength = strText.GetLength();
    if (nLength == 0 || nCount == 0)
        return -1;
    const BOOL bInRange = nStart >= 0 && nStart < nCount;
    // The search starts after nStart and wraps around, so nStart itself is tried last. An
    // out-of-range start begins at item 0.
    const int nFirst = bInRange ? nStart + 1 : 0;
    for (int nStep = 0; nStep < nCount; nStep++)
    {
        const int i = (nFirst + nStep) % nCount;
        const CString& strCaption = items[i].strCaption;
        if (bExact)
        {
            // An exact match needs equal length. Otherwise the caption must be at least as long as
            // the text, and compare checks its first nLength characters.
            if (strCaption.GetLength() == nLength && compare(strCaption, strText, nLength))
                return i;
        }
        else if (strCaption.GetLength() >= nLength && compare(strCaption, strText, nLength))
            return i;
    }
    return -1;
}
