#pragma once

#include "CRect.h"
#include "CString.h"

#include <functional>
#include <utility>
#include <vector>

// The arithmetic of tab strip layouts, free of drawing: margins turned by
// strip position, compression of items into a length, rows of a multi-row
// strip, justification, scroll correction and the middle ellipsis. The tab
// paint manager measures with a DC and hands the numbers here.

enum XTPTabPosition
{
    xtpTabPositionTop = 0,
    xtpTabPositionLeft = 1,
    xtpTabPositionBottom = 2,
    xtpTabPositionRight = 3
};

// A row of a multi-row strip: the indexes of its first and last item; an
// empty row has last = first - 1.
typedef std::pair<int, int> XTPTabRowRange;

// Margins are given for a top strip; their "top" is the side away from the
// client area and is turned with the position.
void XTPInflateRectByPosition(CRect& rc, int nLeft, int nTop, int nRight, int nBottom, int nPosition);
void XTPDeflateRectByPosition(CRect& rc, int nLeft, int nTop, int nRight, int nBottom, int nPosition);
inline void XTPDeflateRectByPosition(CRect& rc, const RECT& rcMargin, int nPosition)
{
    XTPDeflateRectByPosition(rc, rcMargin.left, rcMargin.top, rcMargin.right, rcMargin.bottom, nPosition);
}

// Shrinks the lengths so that they sum to at most nAvailable, taking the
// excess from the longest items first.
void XTPCompressItems(std::vector<int>& lengths, int nAvailable);

// Rows needed when items run left to right and a row breaks before an item
// that would make it longer than nWidth (a row holds at least one item).
int XTPCountRows(const std::vector<int>& lengths, int nWidth);

// Distributes the items into nRows rows: with bJustify each row aims at an
// equal share of the remaining length (at most nWidth), else at nWidth.
// Always succeeds for nRows >= XTPCountRows(lengths, nWidth). The search
// tries each (row, first item) state at most once; pnStates, when given,
// receives the number of states it tried, the measure of its cost.
std::vector<XTPTabRowRange> XTPFitRows(const std::vector<int>& lengths, int nWidth, int nRows, bool bJustify,
                                       int* pnStates = nullptr);

// Stretches the lengths of one row to fill nWidth; the last item takes the
// rounding.
void XTPJustifyRow(std::vector<int>& lengths, int nWidth);

// A negative offset that leaves room after the last item is raised so that
// the items end at the available length, or to 0 when they fit.
int XTPCorrectScrollOffset(int nOffset, int nItemsLength, int nAvailable);

// The offset that brings an item [nItemStart, nItemEnd) into the header
// [nHeaderStart, nHeaderEnd); nMarginStart keeps room before the first item.
int XTPOffsetToShowItem(int nOffset, int nHeaderStart, int nHeaderEnd, int nItemStart, int nItemEnd,
                        int nMarginStart);

// The caption shortened in the middle to fit nAvailable pixels with "..."
// between its start and its end, as measured by textWidth.
CString XTPMiddleEllipsisText(const CString& strCaption, int nAvailable,
                              const std::function<int(const CString&)>& textWidth);
