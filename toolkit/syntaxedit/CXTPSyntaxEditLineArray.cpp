#include "CXTPSyntaxEditLineArray.h"

#include <iterator>

namespace
{
const CString s_strEmpty;
}  // namespace

const CString& CXTPSyntaxEditLineArray::GetRowText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetSize() || !m_rows[static_cast<size_t>(nIndex)])
        return s_strEmpty;
    return *m_rows[static_cast<size_t>(nIndex)];
}

CString& CXTPSyntaxEditLineArray::GetRowForWrite(int nIndex)
{
    ASSERT(nIndex >= 0);
    if (nIndex >= GetSize())
        m_rows.resize(static_cast<size_t>(nIndex) + 1);
    std::unique_ptr<CString>& pRow = m_rows[static_cast<size_t>(nIndex)];
    if (!pRow)
        pRow = std::make_unique<CString>();
    return *pRow;
}

void CXTPSyntaxEditLineArray::InsertRows(int nIndex, std::vector<CString>&& rows)
{
    if (rows.empty() || nIndex < 0)
        return;
    std::vector<std::unique_ptr<CString>> newRows;
    newRows.reserve(rows.size());
    for (CString& strRow : rows)
        newRows.push_back(std::make_unique<CString>(std::move(strRow)));
    if (nIndex >= GetSize())
    {
        if (static_cast<size_t>(nIndex) + newRows.size() > m_rows.size())
            m_rows.resize(static_cast<size_t>(nIndex) + newRows.size());
        for (size_t i = 0; i < newRows.size(); ++i)
            m_rows[static_cast<size_t>(nIndex) + i] = std::move(newRows[i]);
        return;
    }
    m_rows.insert(m_rows.begin() + nIndex, std::make_move_iterator(newRows.begin()),
                  std::make_move_iterator(newRows.end()));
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
    int nEnd = nCount > GetSize() - nIndex ? GetSize() : nIndex + nCount;
    m_rows.erase(m_rows.begin() + nIndex, m_rows.begin() + nEnd);
}

BOOL CXTPSyntaxEditLineArray::DeleteBytes(int nIndex, int nOffset, int nCount)
{
    if (nIndex < 0 || nIndex >= GetSize())
        return FALSE;
    CString& strRow = GetRowForWrite(nIndex);
    if (nOffset < 0 || nCount < 1 || nOffset >= strRow.GetLength())
        return FALSE;
    strRow.Delete(nOffset, nCount);  // cut to the row's end
    return TRUE;
}

BOOL CXTPSyntaxEditLineArray::InsertWithFill(int nIndex, int nOffset, LPCTSTR lpszText, TCHAR chFill)
{
    if (nIndex < 0 || nOffset < 0)
        return FALSE;
    CString& strRow = GetRowForWrite(nIndex);
    if (nOffset > strRow.GetLength())
    {
        if (chFill)
            strRow += CString(chFill, nOffset - strRow.GetLength());
        nOffset = strRow.GetLength();
    }
    strRow.Insert(nOffset, lpszText);
    return TRUE;
}
