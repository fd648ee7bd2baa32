#pragma once

#include "CCmdTarget.h"
#include "CList.h"
#include "CString.h"

#include <map>
#include <memory>
#include <vector>

// Mark types of the editor.
#define xtpEditLMT_Bookmark "Bookmark"
#define xtpEditLMT_Breakpoint "Breakpoint"
#define xtpEditLMT_Collapsed "Collapsed"

// AdjustRows actions.
enum XTPSyntaxEditLineMarksAction
{
    xtpEditLMA_RowsInserted = 1,
    xtpEditLMA_RowsRemoved = 2
};

// The value a mark carries: nothing, a 32- or 64-bit number, or a pointer
// shared by every mark that was given the value; the pointer is freed once,
// when the last value holding it goes.
class CXTPSyntaxEditLineMarkValue
{
public:
    enum Kind
    {
        kindNone = 0,
        kindInt32 = 1,
        kindInt64 = 2,
        kindPointer = 3
    };
    typedef void (*FreeFunction)(void* pData);

    CXTPSyntaxEditLineMarkValue() = default;
    CXTPSyntaxEditLineMarkValue(const CXTPSyntaxEditLineMarkValue& other) { Assign(other); }
    CXTPSyntaxEditLineMarkValue& operator=(const CXTPSyntaxEditLineMarkValue& other)
    {
        Assign(other);
        return *this;
    }

    void Assign(const CXTPSyntaxEditLineMarkValue& other);
    void SetInt(int nValue);
    void SetInt64(LONGLONG nValue);
    // A pointer freed by pfnFree when the last value holding it goes. NULL
    // leaves the value of kind kindPointer without a pointer.
    void SetPtr(void* pData, FreeFunction pfnFree);
    // The same, freed with delete.
    template <class T>
    void SetPtr(T* pData)
    {
        SetPtr(pData, [](void* p) { delete static_cast<T*>(p); });
    }
    void* GetPtr() const;

    Kind GetKind() const { return m_nKind; }
    int GetInt() const { return static_cast<int>(m_nNumber); }
    LONGLONG GetInt64() const { return m_nNumber; }

private:
    struct PtrOwner;

    Kind m_nKind = kindNone;
    LONGLONG m_nNumber = 0;
    std::shared_ptr<PtrOwner> m_pOwner;
};

// One mark: its row and value.
struct CXTPSyntaxEditLineMark
{
    int nRow = 0;
    CXTPSyntaxEditLineMarkValue value;
};

// The marks of one type, sorted by row, at most one per row.
class CXTPSyntaxEditLineMarkList : public CCmdTarget
{
public:
    std::vector<CXTPSyntaxEditLineMark> m_marks;

    // Index of the first mark at or after nRow (size when none).
    size_t LowerBound(int nRow) const;
};

// The marks of a buffer, by type. Indexes count from 1 within a type's
// list, 0 meaning none.
class CXTPSyntaxEditLineMarksManager : public CCmdTarget
{
    DECLARE_DYNAMIC(CXTPSyntaxEditLineMarksManager)

public:
    CXTPSyntaxEditLineMarksManager() = default;
    ~CXTPSyntaxEditLineMarksManager() override;

    void SetMark(int nRow, LPCTSTR lpszType, const CXTPSyntaxEditLineMarkValue* pValue = nullptr);
    void RemoveMark(int nRow, LPCTSTR lpszType);
    BOOL HasMark(int nRow, LPCTSTR lpszType, CXTPSyntaxEditLineMarkValue* pValue = nullptr) const;
    void ToggleMark(int nRow, LPCTSTR lpszType, const CXTPSyntaxEditLineMarkValue* pValue = nullptr);

    // The last mark at or before nRow / the first at or after it: nRow gets
    // its row (-1 when none) and the result is its index (0 when none).
    int FindPrevMark(int& nRow, LPCTSTR lpszType) const;
    int FindNextMark(int& nRow, LPCTSTR lpszType) const;
    int FindLastMark(LPCTSTR lpszType) const;

    // Walks a type's marks: null when the type has no list.
    POSITION GetFirstMarkPosition(LPCTSTR lpszType) const;
    // The mark at pos; pos moves on and becomes null after the last mark.
    const CXTPSyntaxEditLineMark* GetNextMark(POSITION& pos, LPCTSTR lpszType) const;

    const CXTPSyntaxEditLineMark* GetMarkAt(int nIndex, LPCTSTR lpszType) const;
    int GetMarkCount(LPCTSTR lpszType) const;
    void RemoveAllMarks(LPCTSTR lpszType);

    // Shifts the marks of every type after rows nFirstRow..nLastRow were
    // inserted (xtpEditLMA_RowsInserted) or removed (xtpEditLMA_RowsRemoved).
    virtual void AdjustRows(int nFirstRow, int nLastRow, int nAction);

    // Grows with every change of any mark (set, removed, moved), so that a
    // reader can keep an index of the marks and know when it is stale.
    UINT GetVersion() const { return m_nVersion; }

private:
    CXTPSyntaxEditLineMarkList* FindList(LPCTSTR lpszType) const;
    CXTPSyntaxEditLineMarkList* GetOrCreateList(LPCTSTR lpszType);

    struct ListRelease
    {
        void operator()(CXTPSyntaxEditLineMarkList* pList) const { pList->InternalRelease(); }
    };
    std::map<CString, std::unique_ptr<CXTPSyntaxEditLineMarkList, ListRelease>> m_lists;
    UINT m_nVersion = 0;
};
