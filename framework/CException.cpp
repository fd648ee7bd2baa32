/*
 * Defines the framework's exceptions, which the AfxThrow functions throw as heap pointers. A catch
 * block frees one through Delete, which deletes only objects whose m_bAutoDelete is set. File
 * errors carry a cause code and an OS error: ErrnoToCause maps C errno values to causes, and
 * GetReasonText turns either one into the message text shown to users.
 */
#include "CException.h"

#include <cerrno>
#include <cstring>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)

void CException::Delete()
{
    // An object with m_bAutoDelete off survives Delete, so catch blocks call Delete and never
    // delete directly.
    if (m_bAutoDelete)
        delete this;
}

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName)
{
}

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName)
{
}

// Several errno values share one cause; for example, EEXIST and EISDIR both become accessDenied. 0
// gives none, and any value not listed gives genericException.
int CFileException::ErrnoToCause(int nErrno)
{
    switch (nErrno)
    {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case ESPIPE:
        return badSeek;
    case EIO:
        return hardIO;
    case ENOSPC:
        return diskFull;
    default:
        return genericException;
    }
}

void AfxThrowMemoryException()
{
    // Thrown by pointer, so the catch block must take CException* and call Delete.
    throw new CMemoryException;
}

void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}

IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)

void AfxThrowResourceException()
{
    throw new CResourceException;
}

void AfxThrowUserException()
{
    throw new CUserException;
}

void AfxThrowInvalidArgException()
{
    throw new CInvalidArgException;
}

CString CFileException::GetReasonText() const
{
    // A positive OS error wins and is read as an errno value for strerror. Otherwise the cause
    // decides; for example, cause diskFull with error 0 gives "The disk is full."
    if (m_lOsError > 0)
        return CString(std::strerror(static_cast<int>(m_lOsError)));
    switch (m_cause)
    {
    case fileNotFound:
        return "The file was not found.";
    case badPath:
        return "The path is not valid.";
    case accessDenied:
        return "Access is denied.";
    case diskFull:
        return "The disk is full.";
    case endOfFile:
        return "The file ended unexpectedly.";
    default:
        return "A file operation failed.";
    }
}
