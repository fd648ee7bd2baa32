/*
 * Reads text lines through the file's stdio stream and writes raw text through Write. ReadString
 * gathers fgets chunks until a line end, then strips "\n" and a preceding "\r".
 */
#include "CStdioFile.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

BOOL CStdioFile::ReadString(CString& rString)
{
    std::FILE* pStream = Stream();
    rString.Empty();
    char szChunk[256];
    bool bAny = false;
    // Lines longer than the chunk arrive in pieces; they are appended until a piece ends in a
    // newline or the stream runs out.
    while (std::fgets(szChunk, sizeof(szChunk), pStream))
    {
        bAny = true;
        size_t nLength = std::strlen(szChunk);
        bool bLineEnd = nLength && szChunk[nLength - 1] == '\n';
        rString += szChunk;
        if (bLineEnd)
            break;
    }
    // A read error throws rather than returning part of a line as success.
    if (std::ferror(pStream))
        ThrowErrno();
    int nLength = rString.GetLength();
    if (nLength && rString[nLength - 1] == '\n')
        rString.Delete(--nLength);
    if (nLength && rString[nLength - 1] == '\r')
        rString.Delete(--nLength);
    // A last line without a newline still returns TRUE; FALSE comes only when fgets read nothing.
    return bAny;
}

void CStdioFile::WriteString(LPCTSTR lpsz)
{
    // A null pointer writes nothing.
    if (lpsz)
        Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}
