/*
 * Lays out command bar controls. Wrap marks row breaks for a width, MeasureInPlace turns them into
 * rectangles and a content size, AdjustRows moves them inside the borders and centres them, and
 * AlignAndStretch moves right-aligned controls to the end and widens stretched ones.
 * CalcDynamicSize runs these in that order, taking the width from the dock mode or from searches
 * that wrap and measure repeatedly. CalcPopupSize lays out menus in columns, and PlaceGroupPanel
 * shrinks button styles until a panel fits. The items' bWrap, bHidden and rcControl fields carry
 * results between steps, and dwMode gains LM_STRETCH when breaks occur.
 */
#include "XTPControlLayout.h"

#include <algorithm>

namespace
{
// A wrap width wide enough that no row breaks, used as the wide bound of the searches.
const int kWideWrap = 32767;
// The content size of a bar with no visible controls, borders excluded.
const int kEmptyBarWidth = 23;
const int kEmptyBarHeight = 22;
// The content size of a popup menu with nothing placed; the width is also the popup's minimum
// width.
const int kEmptyPopupWidth = 24;
const int kEmptyPopupHeight = 22;
// The gap before each group in a group panel.
const int kPanelGroupGap = 6;

// A bisection that does not narrow its bounds any more is stopped after this
// many rounds; real bars settle in far fewer.
const int kMaxSearchRounds = 64;
}

int CXTPControlLayout::Extent(const CXTPControlLayoutItem& item, BOOL bVert) const
{
    // The size along a row: the height in vertical layouts, otherwise the width.
    return bVert ? item.szControl.cy : item.szControl.cx;
}

// Breaks the items into rows of at most nWidth; returns the number of rows.
int CXTPControlLayout::Wrap(int nWidth, DWORD& dwMode)
{
    // In vertical layouts a row is a column, so the separator's height is the gap between groups.
    const int nGap = m_bVert ? m_szSeparator.cy : m_szSeparator.cx;
    const int nCount = static_cast<int>(m_items.size());
    for (CXTPControlLayoutItem& item : m_items)
    {
        // Every call starts with no item hidden or wrapped, so repeated trial wraps do not pile
        // up.
        item.bHidden = FALSE;
        item.bWrap = FALSE;
    }

    int nRows = 1;
    int x = 0;
    BOOL bFirst = TRUE;
    int nFirstVisible = -1;
    for (int i = 0; i < nCount;)
    {
        CXTPControlLayoutItem& item = m_items[i];
        if (!item.bVisible)
        {
            ++i;
            continue;
        }
        if (nFirstVisible < 0)
            nFirstVisible = i;

        // An item that opens a group adds the separator gap unless it starts the bar. With widths
        // 30, 30 (group start) and 30, a gap of 6 and a width of 70, the running lengths are 30
        // and 66; 96 then overflows, so the break moves back to the second item, giving rows of 30
        // and 60.
        const int d = Extent(item, m_bVert) + (item.bBeginGroup && !bFirst ? nGap : 0);
        // In popup mode, each group start after the first forces a new row even when it fits.
        const BOOL bMustWrap = x + d > nWidth || ((dwMode & LM_POPUP) && item.bBeginGroup && !bFirst);

        // A forced row start wraps, and the new row's length restarts at its extent without any
        // gap.
        if (item.dwFlags & xtpFlagWrapRow)
        {
            item.bWrap = TRUE;
            x = Extent(item, m_bVert);
            ++nRows;
        }
        else if (bMustWrap && (dwMode & LM_HIDEWRAP) && !bFirst)
        {
            // Hide up to the next control that starts a row of its own.
            int nNext = i;
            // Layout resumes at the next forced row start. When none is left, the loop ends with
            // everything from the overflow onward hidden.
            while (nNext < nCount && (nNext == i || !(m_items[nNext].dwFlags & xtpFlagWrapRow)))
                m_items[nNext++].bHidden = TRUE;
            // Hiding changes the bar's shape, so the bar is marked to stretch.
            dwMode |= LM_STRETCH;
            if (nNext >= nCount)
                break;
            i = nNext;
            continue;
        }
        else if (bMustWrap)
        {
            // Break at the nearest group start of this row, else here. The
            // first item's group start has no separator and cannot break.
            int nBreak = i;
            // The backward walk ends at an item already marked as a row start, which bounds the
            // current row.
            for (int k = i; k > nFirstVisible && !m_items[k].bWrap; --k)
            {
                if (m_items[k].bVisible && m_items[k].bBeginGroup)
                {
                    nBreak = k;
                    break;
                }
            }
            m_items[nBreak].bWrap = TRUE;
            x = Extent(m_items[nBreak], m_bVert);
            ++nRows;
            // Outside hide-wrap mode, any break marks the bar to stretch to its length.
            if (!(dwMode & LM_HIDEWRAP))
                dwMode |= LM_STRETCH;
            bFirst = FALSE;
            // Items between the break and the overflowing item are laid out again on the new row.
            i = nBreak + 1;
            continue;
        }
        else
        {
            x += d;
        }
        bFirst = FALSE;
        ++i;
    }
    return nRows;
}

// The size of the wrapped arrangement, placing every shown item; vertical
// layouts build their columns to the left of x = 0.
CSize CXTPControlLayout::MeasureInPlace(BOOL bVert)
{
    CSize size;
    int x = 0;
    int y = 0;
    int nThickness = 0;
    BOOL bFirst = TRUE;
    for (CXTPControlLayoutItem& item : m_items)
    {
        if (!item.bVisible || item.bHidden)
            continue;
        const CSize sz = item.szControl;
        if (!bVert)
        {
            // Within a row, a group start is preceded by the separator width; on a new row the
            // separator height is added to the row step instead. Items 20 and 30 wide, the second
            // opening a group, with a separator width of 6, span 0–20 and 26–56.
            if (item.bBeginGroup && !item.bWrap && !bFirst)
                x += m_szSeparator.cx;
            if (item.bWrap)
            {
                x = 0;
                // The next row starts below the tallest item of the row just ended.
                y += nThickness + (item.bBeginGroup && !bFirst ? m_szSeparator.cy : 0);
                nThickness = 0;
            }
            item.rcControl = CRect(x, y, x + sz.cx, y + sz.cy);
            nThickness = std::max<int>(nThickness, sz.cy);
            size.cx = std::max<LONG>(size.cx, item.rcControl.right);
            size.cy = std::max<LONG>(size.cy, item.rcControl.bottom);
            x = item.rcControl.right;
        }
        else
        {
            // Vertical layouts mirror this: the gap along a column uses the separator width, and
            // each new column moves left by the widest item of the previous one.
            if (item.bBeginGroup && !item.bWrap && !bFirst)
                y += m_szSeparator.cx;
            if (item.bWrap)
            {
                y = 0;
                x -= nThickness + (item.bBeginGroup && !bFirst ? m_szSeparator.cy : 0);
                nThickness = 0;
            }
            // Rectangles grow leftwards from x, so their lefts are negative and the width of the
            // size is the magnitude of the most negative left.
            item.rcControl = CRect(x - sz.cx, y, x, y + sz.cy);
            nThickness = std::max<int>(nThickness, sz.cx);
            size.cx = std::max<LONG>(size.cx, -item.rcControl.left);
            size.cy = std::max<LONG>(size.cy, item.rcControl.bottom);
            y = item.rcControl.bottom;
        }
        bFirst = FALSE;
    }
    return size;
}

CSize CXTPControlLayout::Measure(BOOL bVert) const
{
    // Although the method is const, it rewrites every shown item's rcControl through
    // MeasureInPlace.
    return const_cast<CXTPControlLayout*>(this)->MeasureInPlace(bVert);
}

// Popup toolbars that came out too tall: the narrowest arrangement that is
// not taller than wide.
void CXTPControlLayout::SquareSearch(DWORD& dwMode)
{
    // Wrapping at width 0 gives the narrowest shape and wrapping at kWideWrap gives the widest;
    // these are the bounds.
    Wrap(0, dwMode);
    CSize szNarrow = MeasureInPlace(FALSE);
    Wrap(kWideWrap, dwMode);
    CSize szWide = MeasureInPlace(FALSE);
    for (int nRound = 0; szNarrow.cx < szWide.cx && nRound < kMaxSearchRounds; ++nRound)
    {
        // Bisects on width. A trial taller than wide replaces the narrow bound, one wider than
        // tall replaces the wide bound, and a square one ends the search. A trial equal to the
        // bound it would replace also ends it. The items keep the wrap of the last trial.
        Wrap((szNarrow.cx + szWide.cx) / 2, dwMode);
        const CSize sz = MeasureInPlace(FALSE);
        if (sz.cy > sz.cx)
        {
            if (sz == szNarrow)
                break;
            szNarrow = sz;
        }
        else if (sz.cx > sz.cy)
        {
            if (sz == szWide)
                break;
            szWide = sz;
        }
        else
        {
            break;
        }
    }
}

void CXTPControlLayout::FloatingSearch(int nLength, DWORD& dwMode)
{
    // The trial wraps of the search set the stretch bit; a floating bar is
    // as wide as its arrangement, never stretched to the length (with the
    // most-recently-used width unset that would be 32767 pixels, and a
    // length that is a height is no width at all).
    const DWORD dwGivenStretch = dwMode & LM_STRETCH;
    FloatingSearchWraps(nLength, dwMode);
    dwMode = (dwMode & ~static_cast<DWORD>(LM_STRETCH)) | dwGivenStretch;
}

void CXTPControlLayout::FloatingSearchWraps(int nLength, DWORD& dwMode)
{
    // With LM_LENGTHY the length is a height and the search is on width.
    if (dwMode & LM_LENGTHY)
    {
        // The narrowest arrangement that is not taller than the length.
        Wrap(0, dwMode);
        CSize szNarrow = MeasureInPlace(FALSE);
        Wrap(kWideWrap, dwMode);
        CSize szWide = MeasureInPlace(FALSE);
        for (int nRound = 0; szNarrow.cx < szWide.cx && nRound < kMaxSearchRounds; ++nRound)
        {
            Wrap((szNarrow.cx + szWide.cx) / 2, dwMode);
            const CSize sz = MeasureInPlace(FALSE);
            // A trial that is too tall raises the narrow bound, one shorter than the length lowers
            // the wide bound, and an exact height stops the search. When a too-tall trial equals
            // the narrow bound, the wide bound's width is wrapped again before stopping.
            if (sz.cy > nLength)
            {
                if (sz == szNarrow)
                {
                    Wrap(szWide.cx, dwMode);
                    break;
                }
                szNarrow = sz;
            }
            else if (sz.cy < nLength)
            {
                if (sz == szWide)
                    break;
                szWide = sz;
            }
            else
            {
                break;
            }
        }
        return;
    }

    // The narrowest width that keeps the number of rows the length gives.
    const int nRows = Wrap(nLength, dwMode);
    // If the narrowest wrap gives the same row count, the length itself is used. Otherwise a
    // bisection finds the smallest width in (0, nLength] that keeps at most nRows. For nLength
    // 100, the trial at 50 becomes the new upper or lower bound, and the loop ends once the bounds
    // are adjacent, wrapping at the upper one.
    if (nLength > 0 && Wrap(0, dwMode) != nRows)
    {
        int nLow = 0;
        int nHigh = nLength;
        for (int nRound = 0; nRound < kMaxSearchRounds; ++nRound)
        {
            const int nMid = (nLow + nHigh) / 2;
            if (nMid == nLow)
                break;
            if (Wrap(nMid, dwMode) <= nRows)
                nHigh = nMid;
            else
                nLow = nMid;
        }
        Wrap(nHigh, dwMode);
    }
    else
    {
        Wrap(nLength, dwMode);
    }
    // The bar is wrapped again at its measured width, so the breaks match the width the bar will
    // actually have.
    const CSize sz = MeasureInPlace(FALSE);
    Wrap(sz.cx, dwMode);
}

// Moves the items inside the borders, gives them their row rectangles and
// centres them across their rows; returns the size with the borders.
CSize CXTPControlLayout::AdjustRows(CSize szContent, const CRect& rcBorder, BOOL bVert, BOOL bGroupPanel)
{
    std::vector<int> arrShown;
    arrShown.reserve(m_items.size());
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
    {
        CXTPControlLayoutItem& item = m_items[i];
        if (!item.bVisible || item.bHidden)
            continue;
        // Vertical rectangles were built left of x = 0, so adding the content width moves them
        // into [0, width] before the border offset is applied.
        item.rcControl.OffsetRect(rcBorder.left + (bVert ? szContent.cx : 0), rcBorder.top);
        arrShown.push_back(i);
    }

    // A row starts at the first shown item and at each item marked bWrap.
    int nRowCount = 0;
    for (size_t n = 0; n < arrShown.size(); ++n)
        if (n == 0 || m_items[arrShown[n]].bWrap)
            ++nRowCount;

    for (size_t nStart = 0; nStart < arrShown.size();)
    {
        size_t nEnd = nStart + 1;
        while (nEnd < arrShown.size() && !m_items[arrShown[nEnd]].bWrap)
            ++nEnd;

        int nThickness = 0;
        // A single row spans the whole content thickness, which may exceed its tallest item after
        // the minimum-thickness or stretch growth. When there are several rows, each takes the
        // thickness of its own thickest item.
        if (nRowCount == 1)
        {
            nThickness = bVert ? szContent.cx : szContent.cy;
        }
        else
        {
            for (size_t n = nStart; n < nEnd; ++n)
                nThickness = std::max(nThickness, Extent(m_items[arrShown[n]], !bVert));
        }

        for (size_t n = nStart; n < nEnd; ++n)
        {
            CXTPControlLayoutItem& item = m_items[arrShown[n]];
            CRect& rc = item.rcControl;
            if (!bVert)
            {
                // The row rectangle spans the full content length across the row's thickness. The
                // control is centred in it: a thickness of 26 and a height of 22 move it down 2.
                // Group panels keep their controls where they were placed.
                item.rcRow = CRect(rcBorder.left, rc.top, rcBorder.left + szContent.cx, rc.top + nThickness);
                if (!bGroupPanel)
                    rc.OffsetRect(0, (nThickness - rc.Height()) / 2);
            }
            else
            {
                item.rcRow = CRect(rc.right - nThickness, rcBorder.top, rc.right, rcBorder.top + szContent.cy);
                if (!bGroupPanel)
                    rc.OffsetRect(-((nThickness - rc.Width()) / 2), 0);
            }
        }
        nStart = nEnd;
    }

    return CSize(szContent.cx + rcBorder.left + rcBorder.right, szContent.cy + rcBorder.top + rcBorder.bottom);
}

// Right-aligned controls of the last row go to its far end; stretched
// controls share the free space of their rows.
void CXTPControlLayout::AlignAndStretch(CSize szBar, const CRect& rcBorder, BOOL bVert)
{
    // nEnd and nLead are the content's far and near edges along the rows, inside the borders.
    const int nEnd = bVert ? szBar.cy - rcBorder.bottom : szBar.cx - rcBorder.right;
    const int nLead = bVert ? rcBorder.top : rcBorder.left;
    auto leadEdge = [bVert](const CRect& rc) { return bVert ? rc.top : rc.left; };
    auto farEdge = [bVert](const CRect& rc) { return bVert ? rc.bottom : rc.right; };
    auto shift = [bVert](CRect& rc, int d) { bVert ? rc.OffsetRect(0, d) : rc.OffsetRect(d, 0); };

    std::vector<int> arrShown;
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
        if (m_items[i].bVisible && !m_items[i].bHidden)
            arrShown.push_back(i);
    if (arrShown.empty())
        return;

    // Right alignment: the run at the end of the last row.
    std::vector<BOOL> arrAligned(m_items.size(), FALSE);
    int nPos = nEnd;
    // Walks back from the last shown item while items are right-aligned, packing each against the
    // end. The walk stops at the first item that is not right-aligned, when the next item would
    // cross the leading edge, or after the item that starts the last row, so only the last row is
    // aligned.
    for (int n = static_cast<int>(arrShown.size()) - 1; n >= 0; --n)
    {
        CXTPControlLayoutItem& item = m_items[arrShown[n]];
        if (!(item.dwFlags & xtpFlagRightAlign))
            break;
        const int nExtent = farEdge(item.rcControl) - leadEdge(item.rcControl);
        if (nPos - nExtent < nLead)
            break;
        shift(item.rcControl, nPos - nExtent - leadEdge(item.rcControl));
        nPos -= nExtent;
        arrAligned[arrShown[n]] = TRUE;
        if (item.bWrap)
            break;
    }

    // Stretching, row by row from the last.
    size_t nRowEnd = arrShown.size();
    while (nRowEnd > 0)
    {
        // Scans back to the row's first item, which is the one marked bWrap or the first shown
        // item.
        size_t nRowStart = nRowEnd - 1;
        while (nRowStart > 0 && !m_items[arrShown[nRowStart]].bWrap)
            --nRowStart;
        const BOOL bLastRow = nRowEnd == arrShown.size();

        int nFarEdge = nLead;
        int nStretched = 0;
        for (size_t n = nRowStart; n < nRowEnd; ++n)
        {
            const CXTPControlLayoutItem& item = m_items[arrShown[n]];
            if (arrAligned[arrShown[n]])
                continue;
            // nFarEdge ends as the far edge of the row's last item that was not right-aligned.
            nFarEdge = farEdge(item.rcControl);
            if (item.dwFlags & xtpFlagControlStretched)
                ++nStretched;
        }
        // On the last row, the free space ends where the right-aligned run begins.
        int nFree = (bLastRow ? nPos : nEnd) - nFarEdge;
        if (nStretched > 0 && nFree > 0)
        {
            int nShift = 0;
            for (size_t n = nRowStart; n < nRowEnd; ++n)
            {
                CXTPControlLayoutItem& item = m_items[arrShown[n]];
                if (arrAligned[arrShown[n]])
                    continue;
                shift(item.rcControl, nShift);
                if (item.dwFlags & xtpFlagControlStretched)
                {
                    // Each stretched item takes the remaining free space divided by the number of
                    // stretched items left, so the last one takes the remainder: 10 pixels over 3
                    // items gives 3, 3 and 4. Each later item in the row moves by the space
                    // already handed out before it.
                    const int nShare = nFree / nStretched--;
                    (bVert ? item.rcControl.bottom : item.rcControl.right) += nShare;
                    nShift += nShare;
                    nFree -= nShare;
                }
            }
        }
        nRowEnd = nRowStart;
    }
}

CSize CXTPControlLayout::CalcDynamicSize(int nLength, DWORD& dwMode, const CRect& rcBorder, int nMinThickness,
                                         int nMRUWidth, GroupPanel* pGroupPanel)
{
    // m_bVert is set from the dock mode before anything reads it.
    m_bVert = (dwMode & LM_VERTDOCK) != 0;
    if (std::none_of(m_items.begin(), m_items.end(), [](const CXTPControlLayoutItem& item) { return item.bVisible; }))
        return EmptyBarSize(dwMode, rcBorder, nMinThickness);
    if (dwMode & LM_MRUWIDTH)
        nLength = nMRUWidth;

    CSize size;
    if (pGroupPanel)
    {
        // The panel gets the length minus the borders along its axis.
        const int nBorders = m_bVert ? rcBorder.top + rcBorder.bottom : rcBorder.left + rcBorder.right;
        size = PlaceGroupPanel(nLength - nBorders, dwMode, *pGroupPanel, m_bVert);
    }
    else
    {
        if (dwMode & LM_POPUP)
        {
            // Popups are wrapped horizontally at the most-recently-used width and then wrapped
            // again at their measured width. A result more than three times taller than wide, with
            // no MRU width, goes to SquareSearch instead. m_bVert is restored afterwards for the
            // measurement below.
            m_bVert = FALSE;
            Wrap(nMRUWidth, dwMode);
            const CSize sz = MeasureInPlace(FALSE);
            if (sz.cy > 3 * sz.cx && nMRUWidth <= 0)
                SquareSearch(dwMode);
            else
                Wrap(sz.cx, dwMode);
            m_bVert = (dwMode & LM_VERTDOCK) != 0;
        }
        else if (dwMode & LM_HORZDOCK)
        {
            Wrap(nLength - rcBorder.right - rcBorder.left, dwMode);
        }
        else if (dwMode & LM_VERTDOCK)
        {
            Wrap(nLength - rcBorder.bottom - rcBorder.top, dwMode);
        }
        else
        {
            // A floating bar's length is a height when LM_LENGTHY is set, so the matching pair of
            // borders is taken off.
            FloatingSearch(nLength - ((dwMode & LM_LENGTHY) ? rcBorder.bottom + rcBorder.top
                                                             : rcBorder.right + rcBorder.left),
                           dwMode);
        }
        size = MeasureInPlace(m_bVert);
    }

    // nMinThickness includes the borders, so they are taken off before it is compared with the
    // content thickness. Horizontal docks grow in height; all others grow in width.
    if (nMinThickness > 0)
    {
        if (dwMode & LM_HORZDOCK)
            size.cy = std::max<LONG>(size.cy, nMinThickness - rcBorder.bottom - rcBorder.top);
        else
            size.cx = std::max<LONG>(size.cx, nMinThickness - rcBorder.right - rcBorder.left);
    }
    // A stretched bar's content grows to the length, less the borders, along its axis.
    if (dwMode & LM_STRETCH)
    {
        if (dwMode & LM_VERTDOCK)
            size.cy = std::max<LONG>(size.cy, nLength - rcBorder.bottom - rcBorder.top);
        else
            size.cx = std::max<LONG>(size.cx, nLength - rcBorder.right - rcBorder.left);
    }

    size = AdjustRows(size, rcBorder, m_bVert, pGroupPanel != nullptr);
    // Alignment and stretching change rectangles only on the committing pass, and never for group
    // panels.
    if ((dwMode & LM_COMMIT) && !pGroupPanel)
        AlignAndStretch(size, rcBorder, m_bVert);
    return size;
}

CSize CXTPControlLayout::EmptyBarSize(DWORD dwMode, const CRect& rcBorder, int nMinThickness)
{
    // Unlike CalcDynamicSize, this compares the minimum thickness with the size including borders.
    CSize size(rcBorder.left + rcBorder.right + kEmptyBarWidth, rcBorder.top + rcBorder.bottom + kEmptyBarHeight);
    if (dwMode & LM_HORZDOCK)
        size.cy = std::max<LONG>(size.cy, nMinThickness);
    else
        size.cx = std::max<LONG>(size.cx, nMinThickness);
    return size;
}

void CXTPControlLayout::SetColumnWidth(int nFirst, int nEnd, int nWidth)
{
    // Gives every visible item in [nFirst, nEnd) the column's width, so the items of one menu
    // column are equally wide. Indices out of range are clamped.
    for (int i = std::max(nFirst, 0); i < nEnd && i < static_cast<int>(m_items.size()); ++i)
        if (m_items[i].bVisible)
            m_items[i].rcControl.right = m_items[i].rcControl.left + nWidth;
}

CSize CXTPControlLayout::CalcPopupSize(int nMaxHeight, const CRect& rcBorder, int nWorkAreaRight, BOOL& bMultiColumn)
{
    bMultiColumn = FALSE;
    // No item is wider than a third of the work area's right edge, for example 640 for 1920.
    const int nWidthCap = static_cast<int>(nWorkAreaRight / 3.0);
    int x = rcBorder.left;
    int y = rcBorder.top;
    int nColumnWidth = 0;
    int nColumnStart = 0;
    int nTallest = 0;
    BOOL bFirst = TRUE;
    const int nCount = static_cast<int>(m_items.size());
    for (int i = 0; i < nCount; ++i)
    {
        CXTPControlLayoutItem& item = m_items[i];
        if (!item.bVisible)
            continue;
        item.bWrap = FALSE;
        const CSize sz = item.szControl;
        // A column is never left empty: the first item stays where it is
        // even when it is taller than the maximum height.
        const BOOL bNewColumn = !bFirst && ((item.dwFlags & xtpFlagWrapRow) ||
                                            (nMaxHeight > 0 && y + sz.cy > nMaxHeight - rcBorder.bottom));
        // A limit of 0 or less means a new column starts only where items force one. The limit
        // counts from the popup's top edge: with 2-pixel borders, a limit of 100 and 22-pixel
        // items, items land at 2, 24, 46 and 68, and the fifth would end at 112, past 98, so it
        // opens a new column.
        if (bNewColumn)
        {
            SetColumnWidth(nColumnStart, i, nColumnWidth);
            nTallest = std::max(nTallest, y - static_cast<int>(rcBorder.top));
            y = rcBorder.top;
            // A new column starts to the right of the previous column's width, with the separator
            // width added when it opens a group. Within a column, a group start adds the separator
            // height.
            x += nColumnWidth + (item.bBeginGroup ? m_szSeparator.cx : 0);
            item.bWrap = TRUE;
            bMultiColumn = TRUE;
            nColumnWidth = 0;
            nColumnStart = i;
        }
        else if (item.bBeginGroup && !bFirst)
        {
            y += m_szSeparator.cy;
        }
        const int nWidth = std::min<int>(sz.cx, nWidthCap);
        item.rcControl = CRect(x, y, x + nWidth, y + sz.cy);
        y += sz.cy;
        nColumnWidth = std::max(nColumnWidth, nWidth);
        bFirst = FALSE;
    }
    SetColumnWidth(nColumnStart, nCount, nColumnWidth);
    nTallest = std::max(nTallest, y - static_cast<int>(rcBorder.top));

    // The content width is the last column's left edge plus its width.
    int nContentWidth = x - rcBorder.left + nColumnWidth;
    // Each item's row rectangle is its column, as tall as the tallest column.
    for (CXTPControlLayoutItem& item : m_items)
        if (item.bVisible)
            item.rcRow = CRect(item.rcControl.left, rcBorder.top, item.rcControl.right, rcBorder.top + nTallest);

    nContentWidth = std::max(nContentWidth, kEmptyPopupWidth);
    // With nothing placed, the popup takes the empty height, and its width never drops below the
    // empty width.
    const int nContentHeight = nTallest == 0 ? kEmptyPopupHeight : nTallest;
    return CSize(nContentWidth + rcBorder.left + rcBorder.right, nContentHeight + rcBorder.top + rcBorder.bottom);
}

// One placement of the group panel in its current styles, built as for a
// horizontal bar in (along, across) coordinates and turned for vertical bars.
CSize CXTPControlLayout::PlacePanelOnce(GroupPanel& panel, std::vector<int>& arrStyle, BOOL bVert)
{
    const int nColumnHeight = panel.nColumnHeight;
    int nColumnLeft = 0;
    int nColumnRight = 0;
    int nPrevBottom = 0;
    int nHeight = 0;
    BOOL bFirst = TRUE;
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
    {
        CXTPControlLayoutItem& item = m_items[i];
        if (!item.bVisible || item.bHidden)
            continue;
        // An item is re-measured only when its wanted style differs from its current one and a
        // callback is given. The new style is recorded so that later passes skip the item.
        if (static_cast<int>(item.dwStyle) != arrStyle[i] && panel.pfnRemeasure)
        {
            item.szControl = panel.pfnRemeasure(i, arrStyle[i]);
            item.dwStyle = arrStyle[i];
        }
        const int nAlong = bVert ? item.szControl.cy : item.szControl.cx;
        const int nAcross = bVert ? item.szControl.cx : item.szControl.cy;

        // A column starts at the first item, at each group start, at each large button (caption
        // below), and when an item would pass the column height.
        const BOOL bNewColumn = bFirst || item.bBeginGroup || arrStyle[i] == xtpButtonIconAndCaptionBelow ||
                                nPrevBottom + nAcross > nColumnHeight;
        int x = nColumnLeft;
        int y = nPrevBottom;
        if (bNewColumn)
        {
            // A new column begins at the far edge of everything placed so far, plus a 6-pixel gap
            // before a group.
            x = nColumnRight + (item.bBeginGroup && !bFirst ? kPanelGroupGap : 0);
            y = 0;
            nColumnLeft = x;
            nHeight = std::max(nHeight, nAcross);
        }
        // Vertical panels run along y and stack across to the left of x = 0.
        item.rcControl = bVert ? CRect(-(y + nAcross), x, -y, x + nAlong) : CRect(x, y, x + nAlong, y + nAcross);
        nColumnRight = std::max(nColumnRight, x + nAlong);
        nPrevBottom = y + nAcross;
        bFirst = FALSE;
    }
    // The panel is at least the column height across, even when its columns are shorter.
    nHeight = std::max(nHeight, nColumnHeight);
    return bVert ? CSize(nHeight, nColumnRight) : CSize(nColumnRight, nHeight);
}

// One reduction step; FALSE when nothing is left to reduce.
BOOL CXTPControlLayout::ReducePanel(std::vector<int>& arrStyle, BOOL bVert)
{
    // Candidates: three consecutive visible items of which the later two
    // begin no group, the latest at index 2 or higher; listed from the end.
    std::vector<int> arrShown;
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
        if (m_items[i].bVisible)
            arrShown.push_back(i);
    std::vector<std::vector<int>> arrCandidates;
    for (int n = static_cast<int>(arrShown.size()) - 1; n >= 2; --n)
    {
        const int a = arrShown[n - 2], b = arrShown[n - 1], c = arrShown[n];
        if (c >= 2 && !m_items[b].bBeginGroup && !m_items[c].bBeginGroup)
            arrCandidates.push_back({a, b, c});
    }

    auto countStyle = [&arrStyle](const std::vector<int>& cand, int nStyle) {
        return std::count_if(cand.begin(), cand.end(), [&](int i) { return arrStyle[i] == nStyle; });
    };
    auto setStyle = [&arrStyle](const std::vector<int>& cand, int nStyle) {
        for (int i : cand)
            arrStyle[i] = nStyle;
    };

    // Three passes in priority order, each trying candidates from the end so that later items
    // shrink first. A triple of large buttons becomes icon-and-caption; failing that, any triple
    // containing a large button does; failing that, an icon-and-caption triple sharing one lead
    // edge, stacked in one column, becomes icon-only. The first match makes one change and
    // returns.
    for (const std::vector<int>& cand : arrCandidates)
    {
        if (countStyle(cand, xtpButtonIconAndCaptionBelow) == 3)
        {
            setStyle(cand, xtpButtonIconAndCaption);
            return TRUE;
        }
    }
    for (const std::vector<int>& cand : arrCandidates)
    {
        if (countStyle(cand, xtpButtonIconAndCaptionBelow) > 0)
        {
            setStyle(cand, xtpButtonIconAndCaption);
            return TRUE;
        }
    }
    for (const std::vector<int>& cand : arrCandidates)
    {
        auto edge = [&](int i) { return bVert ? m_items[i].rcControl.top : m_items[i].rcControl.left; };
        if (countStyle(cand, xtpButtonIconAndCaption) == 3 && edge(cand[0]) == edge(cand[1]) &&
            edge(cand[1]) == edge(cand[2]))
        {
            setStyle(cand, xtpButtonIcon);
            return TRUE;
        }
    }
    // No candidate matched, so this step cannot make the styles any smaller.
    return FALSE;
}

CSize CXTPControlLayout::PlaceGroupPanel(int nLength, DWORD& dwMode, GroupPanel& panel, BOOL bVert)
{
    std::vector<int> arrStyle(m_items.size(), xtpButtonAutomatic);
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        CXTPControlLayoutItem& item = m_items[i];
        item.bWrap = FALSE;
        item.bHidden = FALSE;
        // Items marked large start with the caption below. All others, including items past the
        // end of the large-image list, start with icon and caption.
        const BOOL bLarge = i < panel.arrLargeImage.size() && panel.arrLargeImage[i];
        arrStyle[i] = bLarge ? xtpButtonIconAndCaptionBelow : xtpButtonIconAndCaption;
    }

    auto along = [bVert](CSize sz) { return bVert ? sz.cy : sz.cx; };
    CSize size = PlacePanelOnce(panel, arrStyle, bVert);
    BOOL bReduced = FALSE;
    // Reduces one step at a time and places the panel again until it fits along its length.
    while (along(size) > nLength)
    {
        bReduced = TRUE;
        if (!ReducePanel(arrStyle, bVert))
        {
            // With no reduction left, hide-wrap mode hides every visible item after the first
            // whose far edge from the last placement passes the length, sets it to icon-only, and
            // places the panel once more. Without hide-wrap mode the panel stays too long.
            if (dwMode & LM_HIDEWRAP)
            {
                BOOL bFirst = TRUE;
                for (size_t i = 0; i < m_items.size(); ++i)
                {
                    CXTPControlLayoutItem& item = m_items[i];
                    if (!item.bVisible)
                        continue;
                    const int nFar = bVert ? item.rcControl.bottom : item.rcControl.right;
                    if (!bFirst && nFar > nLength)
                    {
                        arrStyle[i] = xtpButtonIcon;
                        item.bHidden = TRUE;
                    }
                    bFirst = FALSE;
                }
                size = PlacePanelOnce(panel, arrStyle, bVert);
            }
            break;
        }
        size = PlacePanelOnce(panel, arrStyle, bVert);
    }
    // Any reduction marks the bar to stretch.
    if (bReduced)
        dwMode |= LM_STRETCH;
    // The styles reached are what the controls show.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].bVisible)
            m_items[i].dwStyle = arrStyle[i];
    return size;
}
