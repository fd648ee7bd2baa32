#pragma once

#include "CString.h"

#include <memory>
#include <vector>

// The rows of a buffer: row r at index r, index 0 unused. The size is the
// row count plus one, or 0 for a text that never held a row. Rows hold no
// line breaks; a row is a pointer to its text, null for an empty row that
// was never written, so moving rows moves pointers only. Ranges of rows are inserted and removed in one move each, so
// edits of many rows cost one shift of the rows after them.
class CXTPSyntaxEditLineArray
{
public:
    int GetSize() const { return static_cast<int>(m_rows.size()); }
    int GetRowCount() const { return m_rows.empty() ? 0 : GetSize() - 1; }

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
    void RemoveAll() { m_rows.clear(); }

    // Deletes nCount bytes at nOffset of the row: FALSE for a row outside
    // the array, a negative offset, a count below 1 or an offset at or past
    // the row's end; the count is cut to the row's end.
    BOOL DeleteBytes(int nIndex, int nOffset, int nCount);
    // Inserts text at nOffset of the row. Past the row's end, a non-zero
    // chFill pads the row up to nOffset; a zero chFill inserts at the end.
    BOOL InsertWithFill(int nIndex, int nOffset, LPCTSTR lpszText, TCHAR chFill);

private:
    std::vector<std::unique_ptr<CString>> m_rows;
};
