#pragma once

#include "FrameworkTypes.h"

#include <cstdarg>
#include <string>

// An 8-bit text with value semantics. Positions and lengths are in bytes;
// case operations and case-insensitive comparison treat ASCII letters only.
// A CString never passes through "..." (Format's arguments take LPCTSTR).
class CString
{
public:
    CString() = default;
    CString(LPCTSTR lpsz) : m_str(lpsz ? lpsz : "") {}  // NOLINT: implicit by design
    CString(LPCTSTR lpch, int nLength);
    explicit CString(TCHAR ch, int nRepeat = 1);

    CString& operator=(LPCTSTR lpsz);
    CString& operator=(TCHAR ch);

    int GetLength() const { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }

    TCHAR GetAt(int nIndex) const;
    void SetAt(int nIndex, TCHAR ch);
    TCHAR operator[](int nIndex) const { return GetAt(nIndex); }
    operator LPCTSTR() const { return m_str.c_str(); }  // NOLINT: implicit by design
    LPCTSTR GetString() const { return m_str.c_str(); }

    CString& operator+=(const CString& str);
    CString& operator+=(LPCTSTR lpsz);
    CString& operator+=(TCHAR ch);
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, LPCTSTR b);
    friend CString operator+(LPCTSTR a, const CString& b);
    friend CString operator+(const CString& a, TCHAR b);
    friend CString operator+(TCHAR a, const CString& b);

    // <0, 0 or >0 as strcmp; CompareNoCase folds ASCII letters.
    int Compare(LPCTSTR lpsz) const;
    int CompareNoCase(LPCTSTR lpsz) const;

    // Out-of-range positions and counts are clamped to the text.
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // Each returns the number of replacements or removals.
    int Replace(TCHAR chOld, TCHAR chNew);
    int Replace(LPCTSTR lpszOld, LPCTSTR lpszNew);
    int Remove(TCHAR ch);
    // Both return the new length.
    int Insert(int nIndex, TCHAR ch);
    int Insert(int nIndex, LPCTSTR lpsz);
    int Delete(int nIndex, int nCount = 1);

    // Without arguments: spaces, tabs, carriage returns and line feeds.
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    CString& TrimLeft(TCHAR chTarget);
    CString& TrimRight(TCHAR chTarget);
    CString& TrimLeft(LPCTSTR lpszTargets);
    CString& TrimRight(LPCTSTR lpszTargets);

    // Zero-based position, or -1.
    int Find(TCHAR ch, int nStart = 0) const;
    int Find(LPCTSTR lpszSub, int nStart = 0) const;
    int ReverseFind(TCHAR ch) const;
    int FindOneOf(LPCTSTR lpszCharSet) const;

    void Format(LPCTSTR lpszFormat, ...) __attribute__((format(LANTROVE_PRINTF_FORMAT, 2, 3)));
    void AppendFormat(LPCTSTR lpszFormat, ...) __attribute__((format(LANTROVE_PRINTF_FORMAT, 2, 3)));
    void FormatV(LPCTSTR lpszFormat, va_list args);

    // Room for at least nMinBufLength characters and a terminator; until
    // ReleaseBuffer sets the real length (-1: up to the first zero byte) the
    // length is the buffer's.
    LPTSTR GetBuffer(int nMinBufLength = 0);
    LPTSTR GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);

#ifdef _WIN32
    // The string resource from the framework's resource handle; on failure
    // the text is left empty and the result is FALSE.
    BOOL LoadString(UINT nID);
    BOOL LoadString(HINSTANCE hInstance, UINT nID);
#endif

private:
    void AppendFormatV(LPCTSTR lpszFormat, va_list args);

    std::string m_str;
};

inline bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
inline bool operator==(const CString& a, LPCTSTR b) { return a.Compare(b) == 0; }
inline bool operator==(LPCTSTR a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
inline bool operator!=(const CString& a, LPCTSTR b) { return a.Compare(b) != 0; }
inline bool operator!=(LPCTSTR a, const CString& b) { return b.Compare(a) != 0; }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, LPCTSTR b) { return a.Compare(b) < 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator>(const CString& a, LPCTSTR b) { return a.Compare(b) > 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
