#pragma once

#include "CObject.h"
#include "CString.h"

#include <cstdio>

class CFileException;

// A binary file on disk, and the base of the framework's other files (the
// archive reads and writes through this interface). Failures throw a
// CFileException, except Open, which reports through its result.
class CFile : public CObject
{
    DECLARE_DYNAMIC(CFile)

public:
    enum OpenFlags
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareDenyNone = 0x0040,    // sharing flags are accepted and not enforced
        modeCreate = 0x1000,       // create, or truncate unless modeNoTruncate
        modeNoTruncate = 0x2000,
        typeText = 0x4000,         // CStdioFile: line ends translated on Windows
        typeBinary = 0x8000
    };
    enum SeekPosition
    {
        begin = 0,
        current = 1,
        end = 2
    };

    CFile() = default;
    // Opens or throws a CFileException.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;

    // FALSE on failure, with the cause in *pError when given.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    // Returns the bytes read; fewer than asked only at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    ULONGLONG SeekToBegin() { return Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void Flush();
    // Close throws on a failed close; Abort closes and never throws.
    virtual void Close();
    virtual void Abort();

    CString GetFilePath() const { return m_strFileName; }

protected:
    // Throws the CFileException that errno stands for.
    [[noreturn]] void ThrowErrno() const;
    std::FILE* Stream() const;

    std::FILE* m_pStream = nullptr;
    CString m_strFileName;
};
