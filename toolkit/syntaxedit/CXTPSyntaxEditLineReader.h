#pragma once

#include "FrameworkTypes.h"

#include <string>

class CFile;

// End-of-line kinds: 0 "\r\n" (also a lone "\r"), 1 "\n\r", 2 "\n"; -1 for
// a line that ended without a break (the end of the text).
enum XTPSyntaxEditEOLKind
{
    xtpEditEOLNone = -1,
    xtpEditEOLCrLf = 0,
    xtpEditEOLLfCr = 1,
    xtpEditEOLLf = 2
};

// The text of an end-of-line kind; a kind outside 0..2 reads as 0.
LPCTSTR XTPSyntaxEditEOLText(int nKind);

// Splits text into lines: up to the first CR or LF; the break is classified
// by its character and the one after it (CR LF and a lone CR: kind 0; LF
// CR: kind 1; a lone LF: kind 2) and consumed. A NUL is a character of its
// line like any other, so that a file is saved as it was read. Reads
// multi-byte text from memory or
// a file, or UTF-16 little-endian text from a file, in large blocks, so
// loading stays linear in the file's size.
class CXTPSyntaxEditLineReader
{
public:
    // Text in memory, n bytes (-1: up to its terminating zero).
    CXTPSyntaxEditLineReader(LPCTSTR lpszText, int n = -1);
    // A file from its current position; UTF-16 lines are converted to
    // multi-byte text in nCodePage.
    CXTPSyntaxEditLineReader(CFile* pFile, BOOL bUnicode, UINT nCodePage = 0);

    // The next line, without its break; FALSE when no line is left. A last
    // line is given only when it holds at least one character.
    BOOL ReadLine(std::string& strLine, int& nEOLKind);

    // TRUE once a UTF-16 character was met that the code page cannot hold
    // (it was replaced by the code page's default character).
    BOOL HasLostCharacters() const { return m_bLost; }

private:
    // Makes at least nUnits units available after m_nPos, when the source has them.
    void Fill(size_t nUnits);
    unsigned Unit(size_t nIndex) const;

    CFile* m_pFile = nullptr;
    BOOL m_bUnicode = FALSE;
    UINT m_nCodePage = 0;
    BOOL m_bEnd = FALSE;     // the file has no more bytes to give
    BOOL m_bLost = FALSE;
    std::string m_buffer;    // raw bytes read and not yet consumed
    size_t m_nPos = 0;       // byte offset of the next unit in m_buffer
    const char* m_pMemory = nullptr;
    size_t m_nMemory = 0;
};
