#pragma once

#include "CFile.h"

// A file held in memory. Its own buffer grows as it is written (at least by
// the growth step, and geometrically, so long writes stay linear). An
// attached buffer is used in place; with a growth step of 0 it cannot grow
// and a write past its end throws CFileException diskFull; with a step, the
// first growth moves the data into a buffer of the file's own.
class CMemFile : public CFile
{
    DECLARE_DYNAMIC(CMemFile)

public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    // Reads the nBufferSize bytes in place (growth step 0), or writes into the
    // buffer from an empty file (growth step above 0).
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Hands the data out and leaves the file empty and closed. A buffer the
    // file allocated comes from malloc and is the caller's to free().
    BYTE* Detach();

    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    // Seeking past the end is allowed; a write there fills the gap with zeros.
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    ULONGLONG GetLength() const override { return m_nFileSize; }
    void SetLength(ULONGLONG nNewLen);
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }

private:
    void GrowTo(size_t nNewCapacity);

    BYTE* m_lpBuffer = nullptr;
    size_t m_nBufferSize = 0;   // capacity
    size_t m_nFileSize = 0;
    size_t m_nPosition = 0;
    UINT m_nGrowBytes = 1024;
    bool m_bOwnsBuffer = true;
};
