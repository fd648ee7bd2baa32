#pragma once

#include "CString.h"

#include <memory>
#include <vector>

// The rows of a buffer: row r at index r, index 0 unused. The size is the
// row count plus one, or 0 for a text that never held a row. Rows hold no
// line breaks; a row is a pointer to its text, null for an empty row that
// was never written. The pointers lie in a gap buffer: rows are inserted
// and removed at a gap that moves to the place of the edit, so edits near
// each other cost no shift of the rest of the text, and a range of rows
// moves in one step.
class CXTPSyntaxEditLineArray
{
public:
    int GetSize() const { return static_cast<int>(m_slots.size() - GapLength()); }
    int GetRowCount() const { return GetSize() == 0 ? 0 : GetSize() - 1; }

    // The row's text, empty when missing.
    const CString& GetRowText(int nIndex) const;
    // The row for writing; the array grows to hold it.
    CString& GetRowForWrite(int nIndex);
    void SetRow(int nIndex, const CString& strText) { GetRowForWrite(nIndex) = strText; }
    // Inserts rows before nIndex, moving the later rows down; an index
    // outside the array sets the rows from there instead.
    void InsertRows(int nIndex, std::vector<CString>&& rows);
    void InsertRow(int nIndex, const CString& strText);
    // Removes nCount rows from nIndex (cut to the array).
    void RemoveRows(int nIndex, int nCount);
    void RemoveAll();

    // Deletes nCount bytes at nOffset of the row: FALSE for a row outside
    // the array, a negative offset, a count below 1 or an offset at or past
    // the row's end; the count is cut to the row's end.
    BOOL DeleteBytes(int nIndex, int nOffset, int nCount);
    // Inserts text at nOffset of the row. Past the row's end, a non-zero
    // chFill pads the row up to nOffset; a zero chFill inserts at the end.
    BOOL InsertWithFill(int nIndex, int nOffset, const CString& strText, TCHAR chFill);

private:
    typedef std::unique_ptr<CString> RowPtr;

    size_t GapLength() const { return m_nGapEnd - m_nGapStart; }
    RowPtr& Slot(size_t nIndex) { return m_slots[nIndex < m_nGapStart ? nIndex : nIndex + GapLength()]; }
    const RowPtr& Slot(size_t nIndex) const
    {
        return m_slots[nIndex < m_nGapStart ? nIndex : nIndex + GapLength()];
    }
    // Moves the gap to lie before index nIndex.
    void MoveGapTo(size_t nIndex);
    // Makes the gap at least nCount slots long.
    void EnsureGap(size_t nCount);
    // Appends nCount empty rows.
    void Grow(size_t nCount);

    std::vector<RowPtr> m_slots;  // rows, with the gap's empty slots among them
    size_t m_nGapStart = 0;
    size_t m_nGapEnd = 0;
};
