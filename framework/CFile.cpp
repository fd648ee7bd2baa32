/*
 * Wraps a C stdio stream as the framework's disk file and turns each stdio failure into a
 * CFileException. Open maps the CFile open flags to an fopen mode string. Read, Write, Seek,
 * GetPosition, GetLength and Flush all get the stream through Stream(), so calling them on a
 * closed file throws invalidFile. The destructor calls Abort, so dropping a CFile closes its
 * stream without throwing, while Close reports a failed close. The helper functions pick 64-bit
 * seek and tell calls, so offsets beyond 2 GB work on both Windows and POSIX.
 */
#include "CFile.h"

#include "CException.h"

#include <cerrno>
#include <string>

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

// The fopen mode of the open flags (modeNoTruncate is handled by Open).
std::string StreamMode(UINT nOpenFlags)
{
    // Examples: modeCreate|modeReadWrite gives "w+"; modeWrite alone gives "r+", because C has no
    // mode that writes without truncating; a flag of zero gives "r". On Windows a "t" or "b" is
    // added to each of these.
    bool bUpdate = (nOpenFlags & CFile::modeReadWrite) != 0;
    std::string mode;
    if (nOpenFlags & CFile::modeCreate)
        mode = bUpdate ? "w+" : "w";
    else if (nOpenFlags & (CFile::modeWrite | CFile::modeReadWrite))
        mode = "r+";
    else
        mode = "r";
#ifdef _WIN32
    mode += (nOpenFlags & CFile::typeText) ? "t" : "b";
#endif
    return mode;
}

int SeekStream(std::FILE* pStream, LONGLONG lOff, int nOrigin)
{
#ifdef _WIN32
    return _fseeki64(pStream, lOff, nOrigin);
#else
    return fseeko(pStream, lOff, nOrigin);
#endif
}

LONGLONG TellStream(std::FILE* pStream)
{
#ifdef _WIN32
    return _ftelli64(pStream);
#else
    return ftello(pStream);
#endif
}

} // namespace

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags)
{
    // Open fills a local exception, and its fields are then thrown as a heap exception, because
    // handlers delete what they catch.
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile()
{
    Abort();
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Reopening an open CFile first closes the old stream, and this never throws.
    Abort();
    // The name is stored before any attempt, so both the error record and later exceptions carry
    // it.
    m_strFileName = lpszFileName;
    // Keeping an existing file's contents: open it for update, and create it
    // only when it is missing ("a" would force every write to the end).
    if ((nOpenFlags & modeCreate) && (nOpenFlags & modeNoTruncate))
    {
        UINT nUpdate = (nOpenFlags & ~(modeCreate | modeNoTruncate)) | modeReadWrite;
        m_pStream = std::fopen(m_strFileName, StreamMode(nUpdate).c_str());
        // When the update open fails, the file is taken to be missing and is created empty with
        // "w+".
        if (!m_pStream)
            m_pStream = std::fopen(m_strFileName, StreamMode(nUpdate | modeCreate).c_str());
    }
    else
    {
        m_pStream = std::fopen(m_strFileName, StreamMode(nOpenFlags).c_str());
    }
    if (m_pStream)
        return TRUE;
    if (pError)
    {
        // errno is read straight after the failed fopen, before anything else can change it.
        pError->m_cause = CFileException::ErrnoToCause(errno);
        pError->m_lOsError = errno;
        pError->m_strFileName = m_strFileName;
    }
    return FALSE;
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    std::FILE* pStream = Stream();
    size_t nRead = std::fread(lpBuf, 1, nCount, pStream);
    // A short read without a stream error is the end of the file and is returned as a count.
    if (nRead < nCount && std::ferror(pStream))
        ThrowErrno();
    return static_cast<UINT>(nRead);
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (std::fwrite(lpBuf, 1, nCount, Stream()) != nCount)
        ThrowErrno();
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    static const int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // nFrom indexes kOrigins, so a value above end is rejected before the array is read.
    if (nFrom > end)
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    if (SeekStream(Stream(), lOff, kOrigins[nFrom]) != 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return GetPosition();
}

ULONGLONG CFile::GetPosition() const
{
    LONGLONG nPosition = TellStream(Stream());
    if (nPosition < 0)
        ThrowErrno();
    return static_cast<ULONGLONG>(nPosition);
}

ULONGLONG CFile::GetLength() const
{
    std::FILE* pStream = Stream();
    LONGLONG nPosition = TellStream(pStream);
    // The current position is saved first and restored after the end is measured, so GetLength
    // leaves the position as it was.
    if (nPosition < 0 || SeekStream(pStream, 0, SEEK_END) != 0)
        ThrowErrno();
    LONGLONG nLength = TellStream(pStream);
    SeekStream(pStream, nPosition, SEEK_SET);
    if (nLength < 0)
        ThrowErrno();
    return static_cast<ULONGLONG>(nLength);
}

void CFile::Flush()
{
    if (m_pStream && std::fflush(m_pStream) != 0)
        ThrowErrno();
}

void CFile::Close()
{
    if (!m_pStream)
        return;
    int nResult = std::fclose(m_pStream);
    // The pointer is cleared before the throw, so the destructor's Abort does not close the stream
    // a second time.
    m_pStream = nullptr;
    if (nResult != 0)
        ThrowErrno();
}

void CFile::Abort()
{
    if (m_pStream)
        std::fclose(m_pStream);
    m_pStream = nullptr;
}

void CFile::ThrowErrno() const
{
    // errno is read once, so the cause and the stored OS error come from the same value.
    int nErrno = errno;
    AfxThrowFileException(CFileException::ErrnoToCause(nErrno), nErrno, m_strFileName);
}

std::FILE* CFile::Stream() const
{
    if (!m_pStream)
        AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
    return m_pStream;
}
