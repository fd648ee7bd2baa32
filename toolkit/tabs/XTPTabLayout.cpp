/*
 * Pure layout arithmetic for a tab strip, fed numbers measured elsewhere, with no drawing or
 * window state. Margins stated for a top strip are rotated to the strip's side. Item lengths are
 * compressed into the available length or split into rows and justified. Row fitting first tries a
 * memoized recursive search and falls back to a greedy split when the search fails. Scroll offsets
 * are corrected or moved so an item shows, and captions are shortened in the middle through a
 * caller-supplied width function.
 */
#include "XTPTabLayout.h"

#include <algorithm>
#include <numeric>

void XTPInflateRectByPosition(CRect& rc, int nLeft, int nTop, int nRight, int nBottom, int nPosition)
{
    switch (nPosition)
    {
    // A left strip turns the top margin into the left side, so each margin moves a quarter turn; a
    // bottom strip swaps top and bottom instead.
    case xtpTabPositionLeft:
        rc.InflateRect(nTop, nLeft, nBottom, nRight);
        break;
    case xtpTabPositionBottom:
        rc.InflateRect(nLeft, nBottom, nRight, nTop);
        break;
    case xtpTabPositionRight:
        rc.InflateRect(nBottom, nLeft, nTop, nRight);
        break;
    default:
        rc.InflateRect(nLeft, nTop, nRight, nBottom);
        break;
    }
}

void XTPDeflateRectByPosition(CRect& rc, int nLeft, int nTop, int nRight, int nBottom, int nPosition)
{
    XTPInflateRectByPosition(rc, -nLeft, -nTop, -nRight, -nBottom, nPosition);
}

void XTPCompressItems(std::vector<int>& lengths, int nAvailable)
{
    const int nCount = static_cast<int>(lengths.size());
    const int nTotal = std::accumulate(lengths.begin(), lengths.end(), 0);
    if (nCount == 0 || nTotal <= nAvailable)
        return;
    if (nCount == 1)
    {
        lengths[0] = nAvailable;
        return;
    }
    // Indexes sorted from longest to shortest. The sort stays valid because the leading k items
    // are only ever lowered together to the next length.
    std::vector<int> order(lengths.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return lengths[a] > lengths[b]; });

    // Example {50,30,20} into 70: excess 30, so item 0 is cut by 20 to 30 (excess 10), then the
    // two 30s lose 5 each, giving {25,25,20}.
    int nExcess = nTotal - nAvailable;
    int k = 1;
    while (true)
    {
        const int nLongest = lengths[order[0]];
        // k counts the items that share the current longest length.
        while (k < nCount && lengths[order[k]] == nLongest)
            k++;
        if (k == nCount)
        {
            for (int& nLength : lengths)
                nLength = nAvailable / nCount;
            return;
        }
        const int nDifference = nLongest - lengths[order[k]];
        if (k * nDifference >= nExcess)
        {
            for (int i = 0; i < k; i++)
                lengths[order[i]] -= nExcess / k;
            return;
        }
        for (int i = 0; i < k; i++)
            lengths[order[i]] -= nDifference;
        nExcess -= k * nDifference;
    }
}

int XTPCountRows(const std::vector<int>& lengths, int nWidth)
{
    int nRows = 1;
    int nRowLength = 0;
    bool bRowEmpty = true;
    for (int nLength : lengths)
    {
        // A row breaks only when it already holds an item, so an item longer than nWidth still
        // takes a row by itself. For example, {40,40,40} in 100 gives 2 rows.
        if (!bRowEmpty && nRowLength + nLength > nWidth)
        {
            nRows++;
            nRowLength = 0;
        }
        nRowLength += nLength;
        bRowEmpty = false;
    }
    return nRows;
}

namespace {

// The recursive row fitting. A row's outcome depends only on the row and
// its first item (the remaining total follows from the first item), so
// failures are remembered and every (row, first item) pair is tried once.
class CRowFitter
{
public:
    CRowFitter(const std::vector<int>& lengths, int nWidth, int nRows, bool bJustify)
        : m_lengths(lengths), m_nWidth(nWidth), m_nRows(nRows), m_bJustify(bJustify),
          m_rows(static_cast<size_t>(nRows)),
          m_failed(static_cast<size_t>(nRows) * (lengths.size() + 1), false)
    {
    }

    bool Fit(int nRow, int nFirst, int nRemaining)
    {
        // One flag per (row, first item) pair; first can equal the item count when the earlier
        // rows took every item.
        const size_t nKey = static_cast<size_t>(nRow) * (m_lengths.size() + 1) + static_cast<size_t>(nFirst);
        if (m_failed[nKey])
            return false;
        ++m_nExpanded;
        // With justify, the row aims at an equal share of what is left. For example, {30,30,30,30}
        // in 2 rows of 100 gives 120/2 = 60, so the rows are (0,1) and (2,3).
        const int nTarget = m_bJustify ? std::min(nRemaining / (m_nRows - nRow), m_nWidth) : m_nWidth;
        const int nCount = static_cast<int>(m_lengths.size());
        int nRowLength = 0;
        m_rows[nRow] = XTPTabRowRange(nFirst, nFirst - 1);
        for (int i = nFirst; i < nCount; i++)
        {
            const int nLength = m_lengths[i];
            // Zero-length items never force a break, and an empty row always takes its first item.
            if (nRowLength + nLength > nTarget && nRowLength > 0 && nLength > 0)
            {
                if (nRow == m_nRows - 1)
                    return Fail(nKey);
                // First try to start the next row at i. If that fails, the current row may
                // overshoot its target as long as it stays within nWidth.
                if (Fit(nRow + 1, i, nRemaining - nRowLength))
                    return true;
                if (nRowLength + nLength > m_nWidth)
                    return Fail(nKey);
            }
            nRowLength += nLength;
            m_rows[nRow] = XTPTabRowRange(nFirst, i);
        }
        // Success leaves the later rows empty, placed after the last item.
        for (int r = nRow + 1; r < m_nRows; r++)
            m_rows[r] = XTPTabRowRange(nCount, nCount - 1);
        return true;
    }

    const std::vector<XTPTabRowRange>& Rows() const { return m_rows; }
    int Expanded() const { return m_nExpanded; }

private:
    bool Fail(size_t nKey)
    {
        m_failed[nKey] = true;
        return false;
    }

    const std::vector<int>& m_lengths;
    int m_nWidth;
    int m_nRows;
    bool m_bJustify;
    std::vector<XTPTabRowRange> m_rows;
    std::vector<bool> m_failed;
    int m_nExpanded = 0;
};

// Rows filled greedily up to nWidth, the last row taking the rest.
std::vector<XTPTabRowRange> GreedyRows(const std::vector<int>& lengths, int nWidth, int nRows)
{
    const int nCount = static_cast<int>(lengths.size());
    std::vector<XTPTabRowRange> rows(static_cast<size_t>(nRows), XTPTabRowRange(nCount, nCount - 1));
    int nRow = 0;
    int nRowLength = 0;
    for (int i = 0; i < nCount; i++)
    {
        // Only a non-empty row can break, and the last row never breaks, so it takes every
        // remaining item whatever its length.
        if (rows[nRow].second >= rows[nRow].first && nRowLength + lengths[i] > nWidth && nRow < nRows - 1)
        {
            nRow++;
            nRowLength = 0;
        }
        if (rows[nRow].second < rows[nRow].first)
            rows[nRow] = XTPTabRowRange(i, i - 1);
        rows[nRow].second = i;
        nRowLength += lengths[i];
    }
    return rows;
}

} // namespace

std::vector<XTPTabRowRange> XTPFitRows(const std::vector<int>& lengths, int nWidth, int nRows, bool bJustify,
                                       int* pnStates)
{
    if (pnStates)
        *pnStates = 0;
    if (nRows <= 0)
        return {};
    CRowFitter fitter(lengths, nWidth, nRows, bJustify);
    const int nTotal = std::accumulate(lengths.begin(), lengths.end(), 0);
    const bool bFitted = fitter.Fit(0, 0, nTotal);
    if (pnStates)
        *pnStates = fitter.Expanded();
    // Greedy rows are the fallback when the search finds no split within nWidth.
    return bFitted ? fitter.Rows() : GreedyRows(lengths, nWidth, nRows);
}

void XTPJustifyRow(std::vector<int>& lengths, int nWidth)
{
    int nFree = nWidth;
    int nRest = std::accumulate(lengths.begin(), lengths.end(), 0);
    const int nCount = static_cast<int>(lengths.size());
    for (int i = 0; i < nCount; i++)
    {
        const int nLength = lengths[i];
        // Each item gets an equal share of the space still free. For example, {10,10,10} in 40
        // gives 13, 13 and 14.
        lengths[i] = nLength + (nFree - nRest) / (nCount - i);
        nFree -= lengths[i];
        nRest -= nLength;
    }
}

int XTPCorrectScrollOffset(int nOffset, int nItemsLength, int nAvailable)
{
    // For example, offset -50 with 300 of items in 400 gives 0; with 420 of items it gives -20, so
    // the last item ends at the edge.
    if (nOffset < 0 && nOffset + nItemsLength < nAvailable)
        return std::min(0, nAvailable - nItemsLength);
    return nOffset;
}

int XTPOffsetToShowItem(int nOffset, int nHeaderStart, int nHeaderEnd, int nItemStart, int nItemEnd,
                        int nMarginStart)
{
    // An item before the header is moved right by its overhang plus nMarginStart; one past the end
    // is moved left by its overhang.
    if (nItemStart < nHeaderStart)
        return nOffset + nMarginStart + nHeaderStart - nItemStart;
    if (nItemEnd > nHeaderEnd)
        return nOffset + nHeaderEnd - nItemEnd;
    return nOffset;
}

CString XTPMiddleEllipsisText(const CString& strCaption, int nAvailable,
                              const std::function<int(const CString&)>& textWidth)
{
    const CString strDots("...");
    const int nDots = textWidth(strDots);
    const int nText = textWidth(strCaption);
    if (nText <= nAvailable)
        return strCaption;
    if (nDots >= nAvailable || nText <= 0)
        return strDots;
    const int nLength = strCaption.GetLength();
    const int nRoom = nAvailable - nDots;
    // Keeps k characters, with the extra one on the left when k is odd.
    auto parts = [&](int k) { return strCaption.Left(k - k / 2) + strCaption.Right(k / 2); };
    // First guess from the average character width. The 64-bit product keeps nLength * nRoom from
    // overflowing. For example, 20 characters, room 60 and width 200 give k = 6.
    int k = static_cast<int>(static_cast<long long>(nLength) * nRoom / nText);
    k = std::max(0, std::min(k, nLength));
    // Grow while the text is narrower than the room, then shrink until it fits; k = 0 leaves only
    // the dots.
    while (k < nLength && textWidth(parts(k)) < nRoom)
        k++;
    while (k > 0 && textWidth(parts(k)) > nRoom)
        k--;
    return strCaption.Left(k - k / 2) + strDots + strCaption.Right(k / 2);
}
