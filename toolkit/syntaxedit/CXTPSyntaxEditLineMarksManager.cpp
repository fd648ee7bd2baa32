/*
 * Stores line marks per type string in a map of lists, each a vector kept sorted by row with at
 * most one mark per row, so every lookup is a LowerBound binary search. Mark values copy through
 * Assign: numbers by value, pointers by sharing one PtrOwner that calls its free function when the
 * last holder drops it. SetMark, RemoveMark, RemoveAllMarks and AdjustRows bump m_nVersion on
 * entry, even when they end up changing nothing. The Find methods, GetMarkAt and the POSITION walk
 * all use 1-based indexes into one type's list.
 */
#include "CXTPSyntaxEditLineMarksManager.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CXTPSyntaxEditLineMarksManager, CCmdTarget)

struct CXTPSyntaxEditLineMarkValue::PtrOwner
{
    // A null pfnFree leaves the pointer unfreed when the owner goes.
    PtrOwner(void* p, FreeFunction pfn) : pData(p), pfnFree(pfn) {}
    ~PtrOwner()
    {
        if (pfnFree)
            pfnFree(pData);
    }
    // Copying is deleted, so the pointer is shared only through the shared_ptr that holds the
    // owner.
    PtrOwner(const PtrOwner&) = delete;
    PtrOwner& operator=(const PtrOwner&) = delete;

    void* pData;
    FreeFunction pfnFree;
};

void CXTPSyntaxEditLineMarkValue::Assign(const CXTPSyntaxEditLineMarkValue& other)
{
    if (this == &other)
        return;
    m_nKind = other.m_nKind;
    switch (m_nKind)
    {
    case kindInt32:
        // A 32-bit value copies only the int part of the number.
        m_nNumber = static_cast<int>(other.m_nNumber);
        m_pOwner.reset();
        break;
    case kindInt64:
        m_nNumber = other.m_nNumber;
        m_pOwner.reset();
        break;
    case kindPointer:
        // Sharing the owner, not the pointer, means the data is freed once however many values
        // hold it.
        m_pOwner = other.m_pOwner;
        break;
    default:
        // Any other kind, such as kindNone, clears the number and the pointer.
        m_nNumber = 0;
        m_pOwner.reset();
        break;
    }
}

void CXTPSyntaxEditLineMarkValue::SetInt(int nValue)
{
    m_nKind = kindInt32;
    m_nNumber = nValue;
    m_pOwner.reset();
}

void CXTPSyntaxEditLineMarkValue::SetInt64(LONGLONG nValue)
{
    m_nKind = kindInt64;
    m_nNumber = nValue;
    m_pOwner.reset();
}

void CXTPSyntaxEditLineMarkValue::SetPtr(void* pData, FreeFunction pfnFree)
{
    m_nKind = kindPointer;
    // Null data leaves no owner, so GetPtr returns null even though the kind is kindPointer.
    m_pOwner = pData ? std::make_shared<PtrOwner>(pData, pfnFree) : nullptr;
}

void* CXTPSyntaxEditLineMarkValue::GetPtr() const
{
    return (m_nKind == kindPointer && m_pOwner) ? m_pOwner->pData : nullptr;
}

size_t CXTPSyntaxEditLineMarkList::LowerBound(int nRow) const
{
    // Binary search relies on the row order that SetMark and AdjustRows keep.
    auto it = std::lower_bound(m_marks.begin(), m_marks.end(), nRow,
                               [](const CXTPSyntaxEditLineMark& mark, int row) { return mark.nRow < row; });
    return static_cast<size_t>(it - m_marks.begin());
}

CXTPSyntaxEditLineMarksManager::~CXTPSyntaxEditLineMarksManager() = default;

CXTPSyntaxEditLineMarkList* CXTPSyntaxEditLineMarksManager::FindList(LPCTSTR lpszType) const
{
    auto it = m_lists.find(CString(lpszType));
    return it == m_lists.end() ? nullptr : it->second.get();
}

CXTPSyntaxEditLineMarkList* CXTPSyntaxEditLineMarksManager::GetOrCreateList(LPCTSTR lpszType)
{
    // operator[] inserts an empty entry for a new type, which is filled here; ListRelease later
    // releases the list through InternalRelease rather than delete.
    auto& pList = m_lists[CString(lpszType)];
    if (!pList)
        pList.reset(new CXTPSyntaxEditLineMarkList);
    return pList.get();
}

void CXTPSyntaxEditLineMarksManager::SetMark(int nRow, LPCTSTR lpszType, const CXTPSyntaxEditLineMarkValue* pValue)
{
    ++m_nVersion;
    CXTPSyntaxEditLineMarkList* pList = GetOrCreateList(lpszType);
    // A null pValue leaves the local value at kindNone, so setting a mark without a value also
    // clears the value of an existing mark.
    CXTPSyntaxEditLineMarkValue value;
    if (pValue)
        value.Assign(*pValue);
    size_t nIndex = pList->LowerBound(nRow);
    // A mark already on the row is updated in place, keeping one mark per row.
    if (nIndex < pList->m_marks.size() && pList->m_marks[nIndex].nRow == nRow)
    {
        pList->m_marks[nIndex].value.Assign(value);
        return;
    }
    CXTPSyntaxEditLineMark mark;
    mark.nRow = nRow;
    mark.value.Assign(value);
    // Inserting at the lower bound keeps the list sorted.
    pList->m_marks.insert(pList->m_marks.begin() + static_cast<std::ptrdiff_t>(nIndex), mark);
}

void CXTPSyntaxEditLineMarksManager::RemoveMark(int nRow, LPCTSTR lpszType)
{
    ++m_nVersion;
    CXTPSyntaxEditLineMarkList* pList = FindList(lpszType);
    // Negative rows are ignored here, though SetMark accepts them.
    if (!pList || nRow < 0)
        return;
    size_t nIndex = pList->LowerBound(nRow);
    if (nIndex < pList->m_marks.size() && pList->m_marks[nIndex].nRow == nRow)
        pList->m_marks.erase(pList->m_marks.begin() + static_cast<std::ptrdiff_t>(nIndex));
}

BOOL CXTPSyntaxEditLineMarksManager::HasMark(int nRow, LPCTSTR lpszType, CXTPSyntaxEditLineMarkValue* pValue) const
{
    CXTPSyntaxEditLineMarkList* pList = FindList(lpszType);
    if (!pList)
        return FALSE;
    size_t nIndex = pList->LowerBound(nRow);
    if (nIndex >= pList->m_marks.size() || pList->m_marks[nIndex].nRow != nRow)
        return FALSE;
    if (pValue)
        pValue->Assign(pList->m_marks[nIndex].value);
    return TRUE;
}

void CXTPSyntaxEditLineMarksManager::ToggleMark(int nRow, LPCTSTR lpszType, const CXTPSyntaxEditLineMarkValue* pValue)
{
    // HasMark is called without a value, so it only tests for the mark.
    if (HasMark(nRow, lpszType))
        RemoveMark(nRow, lpszType);
    else
        SetMark(nRow, lpszType, pValue);
}

int CXTPSyntaxEditLineMarksManager::FindPrevMark(int& nRow, LPCTSTR lpszType) const
{
    CXTPSyntaxEditLineMarkList* pList = FindList(lpszType);
    // The first mark after nRow, then one back.
    size_t nAfter = 0;
    if (pList)
    {
        // For example, with marks at rows 3, 7 and 9, nRow 7 gives LowerBound 1, stepped to 2 by
        // the match, so nRow becomes 7 and the result is 2; nRow 8 gives the same; nRow 2 gives
        // none.
        nAfter = pList->LowerBound(nRow);
        if (nAfter < pList->m_marks.size() && pList->m_marks[nAfter].nRow == nRow)
            ++nAfter;
    }
    if (nAfter == 0)
    {
        nRow = -1;
        return 0;
    }
    nRow = pList->m_marks[nAfter - 1].nRow;
    return static_cast<int>(nAfter);
}

int CXTPSyntaxEditLineMarksManager::FindNextMark(int& nRow, LPCTSTR lpszType) const
{
    CXTPSyntaxEditLineMarkList* pList = FindList(lpszType);
    size_t nIndex = pList ? pList->LowerBound(nRow) : 0;
    // A mark on row INT_MAX counts as none.
    if (!pList || nIndex >= pList->m_marks.size() || pList->m_marks[nIndex].nRow == INT_MAX)
    {
        nRow = -1;
        return 0;
    }
    nRow = pList->m_marks[nIndex].nRow;
    // Adds 1 to turn the vector index into the 1-based index.
    return static_cast<int>(nIndex + 1);
}

int CXTPSyntaxEditLineMarksManager::FindLastMark(LPCTSTR lpszType) const
{
    // Starts one below INT_MAX, so, as in FindNextMark, a mark on row INT_MAX is left out; marks
    // at 3 and 7 give 2.
    int nRow = 0x7FFFFFFE;
    return FindPrevMark(nRow, lpszType);
}

// A position is the 1-based index of the next mark, as a pointer value.
POSITION CXTPSyntaxEditLineMarksManager::GetFirstMarkPosition(LPCTSTR lpszType) const
{
    CXTPSyntaxEditLineMarkList* pList = FindList(lpszType);
    if (!pList || pList->m_marks.empty())
        return nullptr;
    // The position encodes the 1-based index as a pointer value, so null can mean the end.
    return reinterpret_cast<POSITION>(static_cast<UINT_PTR>(1));
}

const CXTPSyntaxEditLineMark* CXTPSyntaxEditLineMarksManager::GetNextMark(POSITION& pos, LPCTSTR lpszType) const
{
    CXTPSyntaxEditLineMarkList* pList = FindList(lpszType);
    auto nIndex = reinterpret_cast<UINT_PTR>(pos);
    // The index is checked against the list as it is now, so a position kept across changes
    // returns null rather than reading past the end.
    if (!pList || nIndex == 0 || nIndex > pList->m_marks.size())
    {
        pos = nullptr;
        return nullptr;
    }
    const CXTPSyntaxEditLineMark* pMark = &pList->m_marks[nIndex - 1];
    // For example, with 3 marks, position 3 returns the third mark and sets pos to null.
    pos = nIndex < pList->m_marks.size() ? reinterpret_cast<POSITION>(nIndex + 1) : nullptr;
    return pMark;
}

const CXTPSyntaxEditLineMark* CXTPSyntaxEditLineMarksManager::GetMarkAt(int nIndex, LPCTSTR lpszType) const
{
    CXTPSyntaxEditLineMarkList* pList = FindList(lpszType);
    if (!pList || nIndex < 1 || static_cast<size_t>(nIndex) > pList->m_marks.size())
        return nullptr;
    return &pList->m_marks[static_cast<size_t>(nIndex) - 1];
}

int CXTPSyntaxEditLineMarksManager::GetMarkCount(LPCTSTR lpszType) const
{
    CXTPSyntaxEditLineMarkList* pList = FindList(lpszType);
    return pList ? static_cast<int>(pList->m_marks.size()) : 0;
}

void CXTPSyntaxEditLineMarksManager::RemoveAllMarks(LPCTSTR lpszType)
{
    ++m_nVersion;
    if (CXTPSyntaxEditLineMarkList* pList = FindList(lpszType))
        pList->m_marks.clear();
}

void CXTPSyntaxEditLineMarksManager::AdjustRows(int nFirstRow, int nLastRow, int nAction)
{
    ++m_nVersion;
    // The range ends may be given in either order.
    int nFirst = std::min(nFirstRow, nLastRow);
    int nLast = std::max(nFirstRow, nLastRow);
    // For example, rows 5..8 give a shift of 3: inserting moves a mark at 5 to 8, and removing
    // drops a mark at 6 and moves marks at 8 and 10 to 5 and 7.
    int nShift = nLast - nFirst;
    if (nAction == xtpEditLMA_RowsRemoved)
        nShift = -nShift;
    for (auto& entry : m_lists)
    {
        std::vector<CXTPSyntaxEditLineMark>& marks = entry.second->m_marks;
        // One pass: marks below the range stay, marks on removed rows go,
        // the rest move; the order by row is kept.
        auto itOut = marks.begin();
        for (auto it = marks.begin(); it != marks.end(); ++it)
        {
            if (it->nRow >= nFirst)
            {
                if (nAction == xtpEditLMA_RowsRemoved && it->nRow < nLast)
                    continue;
                it->nRow += nShift;
            }
            // Kept marks are packed toward the front, and the leftover tail is erased after the
            // pass.
            if (itOut != it)
                *itOut = *it;
            ++itOut;
        }
        marks.erase(itOut, marks.end());
    }
}
