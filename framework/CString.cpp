/*
 * Implements CString over a std::string, with null text pointers treated as empty through Safe.
 * Positions and counts are clamped or checked before they reach std::string; GetAt and SetAt rely
 * on an ASSERT alone. Formatting measures with vsnprintf, grows the string, then writes in place.
 * GetBuffer and ReleaseBuffer let callers fill the storage directly.
 */
#include "CString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include "CModuleState.h"
#endif

namespace {

// The set the argument-less trims remove.
const char kWhitespace[] = " \t\r\n";

// Only ASCII letters change; bytes above 127 pass through unchanged.
char ToUpperAscii(char ch)
{
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

char ToLowerAscii(char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// Lets every method take a null pointer as empty text.
LPCTSTR Safe(LPCTSTR lpsz)
{
    return lpsz ? lpsz : "";
}

} // namespace

CString::CString(LPCTSTR lpch, int nLength)
{
    // A null pointer or non-positive length gives an empty string; otherwise nLength bytes are
    // copied, zero bytes included.
    if (lpch && nLength > 0)
        m_str.assign(lpch, static_cast<size_t>(nLength));
}

CString::CString(TCHAR ch, int nRepeat)
{
    if (nRepeat > 0)
        m_str.assign(static_cast<size_t>(nRepeat), ch);
}

CString& CString::operator=(LPCTSTR lpsz)
{
    m_str = Safe(lpsz);
    return *this;
}

CString& CString::operator=(TCHAR ch)
{
    m_str.assign(1, ch);
    return *this;
}

TCHAR CString::GetAt(int nIndex) const
{
    // The ASSERT is the only range check, and operator[] goes through here too.
    ASSERT(nIndex >= 0 && nIndex < GetLength());
    return m_str[static_cast<size_t>(nIndex)];
}

void CString::SetAt(int nIndex, TCHAR ch)
{
    ASSERT(nIndex >= 0 && nIndex < GetLength());
    m_str[static_cast<size_t>(nIndex)] = ch;
}

CString& CString::operator+=(const CString& str)
{
    m_str += str.m_str;
    return *this;
}

CString& CString::operator+=(LPCTSTR lpsz)
{
    m_str += Safe(lpsz);
    return *this;
}

CString& CString::operator+=(TCHAR ch)
{
    m_str += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b)
{
    CString result(a);
    // Each operator+ copies its left side and appends, so the null handling stays in +=.
    return result += b;
}

CString operator+(const CString& a, LPCTSTR b)
{
    CString result(a);
    return result += b;
}

CString operator+(LPCTSTR a, const CString& b)
{
    CString result(a);
    return result += b;
}

CString operator+(const CString& a, TCHAR b)
{
    CString result(a);
    return result += b;
}

CString operator+(TCHAR a, const CString& b)
{
    CString result(a);
    return result += b;
}

int CString::Compare(LPCTSTR lpsz) const
{
    // strcmp stops at the first zero byte, so text after an embedded zero is not compared.
    return std::strcmp(m_str.c_str(), Safe(lpsz));
}

int CString::CompareNoCase(LPCTSTR lpsz) const
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_str.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(Safe(lpsz));
    for (;; ++a, ++b)
    {
        // Bytes compare as unsigned, so bytes above 127 sort after ASCII. Example: "abc" against
        // "ABD" folds to 'c' and 'd' and returns -1.
        int ca = static_cast<unsigned char>(ToLowerAscii(static_cast<char>(*a)));
        int cb = static_cast<unsigned char>(ToLowerAscii(static_cast<char>(*b)));
        // The loop ends at the first difference, or when both reach the terminator together.
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

CString CString::Mid(int nFirst) const
{
    // Passing the whole length as the count takes the rest after nFirst once clamped.
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const
{
    int nLength = GetLength();
    // Example: on a text of length 5, Mid(3, 10) clamps the count to 2, and Mid(-2, 3) starts at
    // 0.
    nFirst = std::clamp(nFirst, 0, nLength);
    nCount = std::clamp(nCount, 0, nLength - nFirst);
    return CString(m_str.c_str() + nFirst, nCount);
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    // Clamping first means a count past the length returns the whole text rather than starting at
    // a negative position.
    nCount = std::clamp(nCount, 0, GetLength());
    return Mid(GetLength() - nCount, nCount);
}

CString& CString::MakeUpper()
{
    std::transform(m_str.begin(), m_str.end(), m_str.begin(), ToUpperAscii);
    return *this;
}

CString& CString::MakeLower()
{
    std::transform(m_str.begin(), m_str.end(), m_str.begin(), ToLowerAscii);
    return *this;
}

CString& CString::MakeReverse()
{
    // Bytes are reversed, so a multibyte character comes out with its bytes reversed.
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

int CString::Replace(TCHAR chOld, TCHAR chNew)
{
    int nCount = 0;
    for (char& ch : m_str)
    {
        if (ch == chOld)
        {
            ch = chNew;
            ++nCount;
        }
    }
    return nCount;
}

int CString::Replace(LPCTSTR lpszOld, LPCTSTR lpszNew)
{
    size_t nOld = lpszOld ? std::strlen(lpszOld) : 0;
    // A null or empty pattern replaces nothing; without this, the search would match at every
    // position.
    if (nOld == 0)
        return 0;
    // One pass into a new text: linear in the length whatever the sizes.
    std::string result;
    int nCount = 0;
    size_t nFrom = 0;
    // The search resumes after each match, so matches never overlap: replacing "aa" in "aaa"
    // counts 1.
    for (size_t nAt; (nAt = m_str.find(lpszOld, nFrom, nOld)) != std::string::npos; nFrom = nAt + nOld)
    {
        result.append(m_str, nFrom, nAt - nFrom);
        // A null new text removes the matches.
        result += Safe(lpszNew);
        ++nCount;
    }
    // With no match, the text and its storage are left untouched.
    if (nCount)
    {
        result.append(m_str, nFrom, std::string::npos);
        m_str.swap(result);
    }
    return nCount;
}

int CString::Remove(TCHAR ch)
{
    size_t nBefore = m_str.size();
    // std::remove packs the kept bytes forward, and the count is the drop in size.
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return static_cast<int>(nBefore - m_str.size());
}

int CString::Insert(int nIndex, TCHAR ch)
{
    // A zero ch inserts nothing, because the text overload stops at the zero byte.
    return Insert(nIndex, CString(ch));
}

int CString::Insert(int nIndex, LPCTSTR lpsz)
{
    // A position past either end inserts at that end.
    nIndex = std::clamp(nIndex, 0, GetLength());
    m_str.insert(static_cast<size_t>(nIndex), Safe(lpsz));
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    int nLength = GetLength();
    // An index outside the text or a count of zero or less changes nothing; a count running past
    // the end is cut there.
    if (nIndex >= 0 && nIndex < nLength && nCount > 0)
        m_str.erase(static_cast<size_t>(nIndex), static_cast<size_t>(std::min(nCount, nLength - nIndex)));
    return GetLength();
}

CString& CString::Trim()
{
    return TrimRight().TrimLeft();
}

CString& CString::TrimLeft()
{
    return TrimLeft(kWhitespace);
}

CString& CString::TrimRight()
{
    return TrimRight(kWhitespace);
}

CString& CString::TrimLeft(TCHAR chTarget)
{
    // A zero chTarget makes the set empty, so nothing is trimmed.
    const char targets[2] = {chTarget, '\0'};
    return TrimLeft(targets);
}

CString& CString::TrimRight(TCHAR chTarget)
{
    const char targets[2] = {chTarget, '\0'};
    return TrimRight(targets);
}

CString& CString::TrimLeft(LPCTSTR lpszTargets)
{
    // When every byte is a target, find_first_not_of gives npos and the whole text is erased.
    m_str.erase(0, m_str.find_first_not_of(Safe(lpszTargets)));
    return *this;
}

CString& CString::TrimRight(LPCTSTR lpszTargets)
{
    size_t nLast = m_str.find_last_not_of(Safe(lpszTargets));
    // npos means every byte is a target, so erasing starts at 0.
    m_str.erase(nLast == std::string::npos ? 0 : nLast + 1);
    return *this;
}

int CString::Find(TCHAR ch, int nStart) const
{
    // nStart equal to the length is allowed: it finds no character, and an empty substring is
    // found there.
    if (nStart < 0 || nStart > GetLength())
        return -1;
    size_t nAt = m_str.find(ch, static_cast<size_t>(nStart));
    return nAt == std::string::npos ? -1 : static_cast<int>(nAt);
}

int CString::Find(LPCTSTR lpszSub, int nStart) const
{
    if (nStart < 0 || nStart > GetLength())
        return -1;
    size_t nAt = m_str.find(Safe(lpszSub), static_cast<size_t>(nStart));
    return nAt == std::string::npos ? -1 : static_cast<int>(nAt);
}

int CString::ReverseFind(TCHAR ch) const
{
    size_t nAt = m_str.rfind(ch);
    return nAt == std::string::npos ? -1 : static_cast<int>(nAt);
}

int CString::FindOneOf(LPCTSTR lpszCharSet) const
{
    size_t nAt = m_str.find_first_of(Safe(lpszCharSet));
    return nAt == std::string::npos ? -1 : static_cast<int>(nAt);
}

void CString::Format(LPCTSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    FormatV(lpszFormat, args);
    va_end(args);
}

void CString::AppendFormat(LPCTSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    AppendFormatV(lpszFormat, args);
    va_end(args);
}

void CString::FormatV(LPCTSTR lpszFormat, va_list args)
{
    m_str.clear();
    AppendFormatV(lpszFormat, args);
}

void CString::AppendFormatV(LPCTSTR lpszFormat, va_list args)
{
    va_list measure;
    va_copy(measure, args);
    // A null buffer only measures. Measuring consumes a va_list, so a copy is used and args stays
    // intact for the real write.
    int nAdd = std::vsnprintf(nullptr, 0, Safe(lpszFormat), measure);
    va_end(measure);
    // Nothing is appended on an empty result or a format error, which gives a negative count.
    if (nAdd <= 0)
        return;
    size_t nOld = m_str.size();
    // Example: "%d" with 42 measures 2, so the string grows by 2 and the write gets a size of 3,
    // counting the zero.
    m_str.resize(nOld + static_cast<size_t>(nAdd));
    // The string's own terminator slot takes the formatter's zero byte.
    std::vsnprintf(&m_str[nOld], static_cast<size_t>(nAdd) + 1, Safe(lpszFormat), args);
}

LPTSTR CString::GetBuffer(int nMinBufLength)
{
    // Never shrinks; a smaller request keeps the current text.
    if (nMinBufLength > GetLength())
        m_str.resize(static_cast<size_t>(nMinBufLength));
    // The caller may write up to GetLength bytes.
    return &m_str[0];
}

LPTSTR CString::GetBufferSetLength(int nNewLength)
{
    // A negative length becomes 0.
    m_str.resize(static_cast<size_t>(std::max(nNewLength, 0)));
    return &m_str[0];
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = static_cast<int>(std::strlen(m_str.c_str()));
    // The min means this only shortens; a larger nNewLength keeps the buffer's length.
    m_str.resize(static_cast<size_t>(std::min(nNewLength, GetLength())));
}

#ifdef _WIN32

BOOL CString::LoadString(UINT nID)
{
    return LoadString(AfxFindStringResourceHandle(nID), nID);
}

BOOL CString::LoadString(HINSTANCE hInstance, UINT nID)
{
    // Clearing first leaves the text empty on every failure path.
    m_str.clear();
    if (!hInstance)
        return FALSE;
    // With a zero buffer size LoadStringW hands out a read-only pointer to the
    // stored UTF-16 text (not terminated) and its length, so a string of any
    // length converts whole, as LoadStringA would convert it.
    LPCWSTR lpText = nullptr;
    int nLength = ::LoadStringW(hInstance, nID, reinterpret_cast<LPWSTR>(&lpText), 0);
    if (nLength <= 0 || !lpText)
        return FALSE;
    // The first call measures the bytes in the process code page and the second fills the resized
    // string; the source length is given explicitly, so no terminator is converted.
    int nBytes = ::WideCharToMultiByte(CP_ACP, 0, lpText, nLength, nullptr, 0, nullptr, nullptr);
    if (nBytes <= 0)
        return FALSE;
    m_str.resize(static_cast<size_t>(nBytes));
    ::WideCharToMultiByte(CP_ACP, 0, lpText, nLength, &m_str[0], nBytes, nullptr, nullptr);
    return TRUE;
}

#endif
