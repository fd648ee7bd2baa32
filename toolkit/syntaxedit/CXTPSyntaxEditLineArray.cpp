/*
 * Keeps the rows as owned string pointers in m_slots, where the slots from m_nGapStart to
 * m_nGapEnd form the gap and Slot maps a row index at or past the gap start onto the slots after
 * it. Each structural edit first calls MoveGapTo to bring the gap to the edit's index, then
 * EnsureGap to widen it, and then fills the gap from its start or widens it over removed rows.
 * Slots in the gap hold null pointers, which is what lets Grow turn gap slots into empty rows just
 * by advancing m_nGapStart.
 */
#include "CXTPSyntaxEditLineArray.h"

#include <algorithm>
#include <iterator>

namespace
{
// Returned by reference for rows outside the array or never written, so readers always get a valid
// string without any allocation.
const CString s_strEmpty;
}  // namespace

void CXTPSyntaxEditLineArray::MoveGapTo(size_t nIndex)
{
    if (nIndex < m_nGapStart)
    {
        // The rows between the index and the gap move behind the gap.
        size_t nCount = m_nGapStart - nIndex;
        // For example, with the gap at slots 3..5 and nIndex 1, the rows in slots 1 and 2 move to
        // slots 3 and 4 and the gap becomes 1..3; moved-from pointers are null, so the new gap
        // holds no rows.
        std::move_backward(m_slots.begin() + static_cast<std::ptrdiff_t>(nIndex),
                           m_slots.begin() + static_cast<std::ptrdiff_t>(m_nGapStart),
                           m_slots.begin() + static_cast<std::ptrdiff_t>(m_nGapEnd));
        m_nGapStart -= nCount;
        m_nGapEnd -= nCount;
    }
    else if (nIndex > m_nGapStart)
    {
        // The rows after the gap up to the index move before it.
        size_t nCount = nIndex - m_nGapStart;
        // For example, with the gap at slots 3..5 and nIndex 5, slots 5 and 6 move to 3 and 4 and
        // the gap becomes 5..7; nIndex must not exceed GetSize.
        std::move(m_slots.begin() + static_cast<std::ptrdiff_t>(m_nGapEnd),
                  m_slots.begin() + static_cast<std::ptrdiff_t>(m_nGapEnd + nCount),
                  m_slots.begin() + static_cast<std::ptrdiff_t>(m_nGapStart));
        m_nGapStart += nCount;
        m_nGapEnd += nCount;
    }
}

void CXTPSyntaxEditLineArray::EnsureGap(size_t nCount)
{
    if (GapLength() >= nCount)
        return;
    // Grow geometrically: the rows after the gap move once per doubling.
    size_t nSize = static_cast<size_t>(GetSize());
    // For example, 10 rows needing 1 slot get a gap of 64, 100 rows get 100, and a request for 500
    // gets 500.
    size_t nNewGap = std::max(nCount, std::max<size_t>(nSize, 64));
    size_t nAfter = m_slots.size() - m_nGapEnd;
    std::vector<RowPtr> slots(nSize + nNewGap);
    // Rows before the gap go to the front and rows after it go to the back, so the gap start is
    // unchanged and only its end moves.
    std::move(m_slots.begin(), m_slots.begin() + static_cast<std::ptrdiff_t>(m_nGapStart), slots.begin());
    std::move(m_slots.begin() + static_cast<std::ptrdiff_t>(m_nGapEnd), m_slots.end(),
              slots.end() - static_cast<std::ptrdiff_t>(nAfter));
    m_slots.swap(slots);
    m_nGapEnd = m_nGapStart + nNewGap;
}

void CXTPSyntaxEditLineArray::Grow(size_t nCount)
{
    // Moving the gap to the end first makes the appended rows come from the head of the gap.
    MoveGapTo(static_cast<size_t>(GetSize()));
    EnsureGap(nCount);
    m_nGapStart += nCount;  // gap slots are empty rows
}

void CXTPSyntaxEditLineArray::RemoveAll()
{
    m_slots.clear();
    m_nGapStart = m_nGapEnd = 0;
}

const CString& CXTPSyntaxEditLineArray::GetRowText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetSize())
        return s_strEmpty;
    const RowPtr& pRow = Slot(static_cast<size_t>(nIndex));
    return pRow ? *pRow : s_strEmpty;
}

CString& CXTPSyntaxEditLineArray::GetRowForWrite(int nIndex)
{
    ASSERT(nIndex >= 0);
    // For example, a size of 3 and nIndex 5 grow the array by 3 to a size of 6, leaving rows 3 and
    // 4 unwritten.
    if (nIndex >= GetSize())
        Grow(static_cast<size_t>(nIndex) + 1 - static_cast<size_t>(GetSize()));
    RowPtr& pRow = Slot(static_cast<size_t>(nIndex));
    if (!pRow)
        pRow = std::make_unique<CString>();
    return *pRow;
}

void CXTPSyntaxEditLineArray::InsertRows(int nIndex, std::vector<CString>&& rows)
{
    if (rows.empty() || nIndex < 0)
        return;
    size_t nAt = static_cast<size_t>(nIndex);
    // For example, a size of 4, nIndex 6 and two rows give a size of 8: rows 4 and 5 stay
    // unwritten and rows 6 and 7 get the text.
    if (nIndex >= GetSize())
    {
        // Outside the array: the rows are set from the index on.
        size_t nEnd = nAt + rows.size();
        if (nEnd > static_cast<size_t>(GetSize()))
            Grow(nEnd - static_cast<size_t>(GetSize()));
        for (size_t i = 0; i < rows.size(); ++i)
            Slot(nAt + i) = std::make_unique<CString>(std::move(rows[i]));
        return;
    }
    // The gap then lies before nIndex and is filled in order, so the first new row takes nIndex
    // and the old row at nIndex follows the last new one.
    MoveGapTo(nAt);
    EnsureGap(rows.size());
    for (CString& strRow : rows)
        m_slots[m_nGapStart++] = std::make_unique<CString>(std::move(strRow));
}

void CXTPSyntaxEditLineArray::InsertRow(int nIndex, const CString& strText)
{
    std::vector<CString> rows(1, strText);
    InsertRows(nIndex, std::move(rows));
}

void CXTPSyntaxEditLineArray::RemoveRows(int nIndex, int nCount)
{
    if (nIndex < 0 || nIndex >= GetSize() || nCount < 1)
        return;
    // For example, a size of 10, nIndex 8 and nCount 5 remove 2 rows.
    size_t nRemove = std::min(static_cast<size_t>(nCount), static_cast<size_t>(GetSize() - nIndex));
    MoveGapTo(static_cast<size_t>(nIndex));
    // With the gap just before nIndex, the removed rows are the first slots after it; freeing them
    // and then widening the gap absorbs them.
    for (size_t i = 0; i < nRemove; ++i)
        m_slots[m_nGapEnd + i].reset();
    m_nGapEnd += nRemove;
}

BOOL CXTPSyntaxEditLineArray::DeleteBytes(int nIndex, int nOffset, int nCount)
{
    if (nIndex < 0 || nIndex >= GetSize())
        return FALSE;
    // An unwritten row becomes an allocated empty row here, and its length of 0 makes any offset
    // fail the next test.
    CString& strRow = GetRowForWrite(nIndex);
    if (nOffset < 0 || nCount < 1 || nOffset >= strRow.GetLength())
        return FALSE;
    strRow.Delete(nOffset, nCount);  // cut to the row's end
    return TRUE;
}

BOOL CXTPSyntaxEditLineArray::InsertWithFill(int nIndex, int nOffset, const CString& strText, TCHAR chFill)
{
    if (nIndex < 0 || nOffset < 0)
        return FALSE;
    // A row past the end makes the array grow to hold it.
    CString& strRow = GetRowForWrite(nIndex);
    if (nOffset > strRow.GetLength())
    {
        // For example, a row "ab", offset 5, fill '.' and text "X" give "ab...X"; with a zero fill
        // the result is "abX".
        if (chFill)
            strRow += CString(chFill, nOffset - strRow.GetLength());
        nOffset = strRow.GetLength();
    }
    strRow = strRow.Left(nOffset) + strText + strRow.Mid(nOffset);
    return TRUE;
}
