/*
 * Converts the editor's multi-byte text to and from UTF-16, measures a character's bytes and
 * changes case in place. It uses the Win32 code-page calls on Windows and, elsewhere, a portable
 * form that ignores the code page. The converters append to the caller's string, and the lost flag
 * is only ever raised, never cleared.
 */
#include "XTPSyntaxEditCodePage.h"

#include <cctype>

#ifdef _WIN32

int XTPCharByteLength(const char* p, const char* pEnd)
{
    // A lead byte that is the last byte before pEnd counts as 1, so a cut pair is never read past
    // its end.
    return (p + 1 < pEnd && ::IsDBCSLeadByte(static_cast<BYTE>(*p))) ? 2 : 1;
}

void XTPMultiByteToWide(UINT nCodePage, const char* pText, int n, std::u16string& strOut)
{
    if (n <= 0)
        return;
    // The first call only measures; the second fills the space just added after the existing text.
    int nWide = ::MultiByteToWideChar(nCodePage, 0, pText, n, nullptr, 0);
    if (nWide <= 0)
        return;
    size_t nOld = strOut.size();
    strOut.resize(nOld + static_cast<size_t>(nWide));
    ::MultiByteToWideChar(nCodePage, 0, pText, n, reinterpret_cast<LPWSTR>(&strOut[nOld]), nWide);
}

void XTPWideToMultiByte(UINT nCodePage, const char16_t* pText, int n, std::string& strOut, BOOL* pbLost)
{
    if (n <= 0)
        return;
    auto pWide = reinterpret_cast<LPCWSTR>(pText);
    BOOL bUsedDefault = FALSE;
    int nBytes = ::WideCharToMultiByte(nCodePage, WC_NO_BEST_FIT_CHARS, pWide, n, nullptr, 0, nullptr, nullptr);
    if (nBytes <= 0)
        return;
    size_t nOld = strOut.size();
    strOut.resize(nOld + static_cast<size_t>(nBytes));
    ::WideCharToMultiByte(nCodePage, WC_NO_BEST_FIT_CHARS, pWide, n, &strOut[nOld], nBytes, nullptr, &bUsedDefault);
    if (bUsedDefault && pbLost)
        *pbLost = TRUE;
}

void XTPChangeCase(char* pText, int n, BOOL bUpper)
{
    if (n <= 0)
        return;
    if (bUpper)
        ::CharUpperBuffA(pText, static_cast<DWORD>(n));
    else
        ::CharLowerBuffA(pText, static_cast<DWORD>(n));
}

#else

int XTPCharByteLength(const char*, const char*) { return 1; }

void XTPMultiByteToWide(UINT, const char* pText, int n, std::u16string& strOut)
{
    for (int i = 0; i < n; ++i)
        strOut.push_back(static_cast<char16_t>(static_cast<unsigned char>(pText[i])));
}

void XTPWideToMultiByte(UINT, const char16_t* pText, int n, std::string& strOut, BOOL* pbLost)
{
    for (int i = 0; i < n; ++i)
    {
        // Each UTF-16 unit is tested alone, so a surrogate pair gives two '?'.
        if (pText[i] > 0xFF)
        {
            strOut.push_back('?');
            if (pbLost)
                *pbLost = TRUE;
            continue;
        }
        strOut.push_back(static_cast<char>(pText[i]));
    }
}

void XTPChangeCase(char* pText, int n, BOOL bUpper)
{
    for (int i = 0; i < n; ++i)
    {
        auto ch = static_cast<unsigned char>(pText[i]);
        // Bytes from 0x80 up are left alone, so only ASCII letters change.
        if (ch < 0x80)
            pText[i] = static_cast<char>(bUpper ? std::toupper(ch) : std::tolower(ch));
    }
}

#endif
