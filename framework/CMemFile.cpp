/*
 * Implements a file held in a byte buffer. The buffer has a capacity (m_nBufferSize), a data size
 * (m_nFileSize) and a position (m_nPosition), and the position may lie past the size. Reads stop
 * at the size. Writes and SetLength grow the buffer through GrowTo and zero any gap between the
 * old size and the new data. m_bOwnsBuffer decides whether Close frees the buffer and whether
 * GrowTo reallocates it or copies the data out of an attached buffer.
 */
#include "CMemFile.h"

#include "CException.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes)
{
}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile()
{
    Close();
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    Close();
    m_lpBuffer = lpBuffer;
    m_nBufferSize = nBufferSize;
    // With a growth step of 0, the whole buffer is data to read; otherwise the file starts empty
    // over it.
    m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
    m_nGrowBytes = nGrowBytes;
    m_bOwnsBuffer = false;
}

BYTE* CMemFile::Detach()
{
    BYTE* lpBuffer = m_lpBuffer;
    m_lpBuffer = nullptr;
    // The pointer is cleared first, so Close frees nothing; the ownership flag leaves the file
    // like a new one.
    m_bOwnsBuffer = true;
    Close();
    return lpBuffer;
}

BOOL CMemFile::Open(LPCTSTR, UINT, CFileException* pError)
{
    // A memory file has no name to open.
    if (pError)
        pError->m_cause = CFileException::genericException;
    return FALSE;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    if (m_nPosition >= m_nFileSize)
        return 0;
    // For example, with size 10, position 7 and a request for 5 bytes, 3 bytes are read.
    size_t nRead = std::min<size_t>(nCount, m_nFileSize - m_nPosition);
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, nRead);
    m_nPosition += nRead;
    return static_cast<UINT>(nRead);
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    size_t nEnd = m_nPosition + nCount;
    if (nEnd > m_nBufferSize)
        GrowTo(nEnd);
    // For example, with size 4, a seek to 10 and a 2-byte write, bytes 4 to 9 are zeroed and the
    // size becomes 12.
    if (m_nPosition > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = nEnd;
    m_nFileSize = std::max(m_nFileSize, nEnd);
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG nBase = nFrom == begin ? 0 : nFrom == current ? static_cast<LONGLONG>(m_nPosition)
                                                            : static_cast<LONGLONG>(m_nFileSize);
    // Any origin above end, or a result below 0, throws badSeek; a position past the end is
    // accepted.
    if (nFrom > end || nBase + lOff < 0)
        AfxThrowFileException(CFileException::badSeek);
    m_nPosition = static_cast<size_t>(nBase + lOff);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG nNewLen)
{
    if (nNewLen > m_nBufferSize)
        GrowTo(static_cast<size_t>(nNewLen));
    if (nNewLen > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, static_cast<size_t>(nNewLen) - m_nFileSize);
    m_nFileSize = static_cast<size_t>(nNewLen);
    // Truncation pulls the position back to the new end.
    m_nPosition = std::min(m_nPosition, m_nFileSize);
}

void CMemFile::Close()
{
    if (m_bOwnsBuffer)
        std::free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bOwnsBuffer = true;
}

void CMemFile::GrowTo(size_t nNewCapacity)
{
    // A growth step of 0 makes the buffer fixed in size.
    if (m_nGrowBytes == 0)
        AfxThrowFileException(CFileException::diskFull);
    size_t nStep = m_nGrowBytes;
    // The size is rounded up to the step but is at least double the old capacity. For example,
    // with step 1024, capacity 1500 and 1600 bytes needed, the rounded size 2048 loses to 3000.
    nNewCapacity = std::max((nNewCapacity + nStep - 1) / nStep * nStep, m_nBufferSize * 2);
    // An attached buffer is not reallocated; its data is copied into new memory the file owns.
    void* pNew = m_bOwnsBuffer ? std::realloc(m_lpBuffer, nNewCapacity) : std::malloc(nNewCapacity);
    BYTE* lpNew = static_cast<BYTE*>(pNew);
    if (!lpNew)
        AfxThrowMemoryException();
    if (!m_bOwnsBuffer && m_nFileSize)
        std::memcpy(lpNew, m_lpBuffer, m_nFileSize);
    m_lpBuffer = lpNew;
    m_nBufferSize = nNewCapacity;
    m_bOwnsBuffer = true;
}
