#pragma once

#include "CFile.h"

// A text file read and written by lines.
class CStdioFile : public CFile
{
    DECLARE_DYNAMIC(CStdioFile)

public:
    CStdioFile() = default;
    // Opens or throws a CFileException.
    CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) : CFile(lpszFileName, nOpenFlags) {}

    // The next line without its line end ("\n" or "\r\n"); FALSE at the end
    // of the file when nothing was left to read.
    BOOL ReadString(CString& rString);
    // Writes the text as it is; line ends are the caller's.
    void WriteString(LPCTSTR lpsz);
};
