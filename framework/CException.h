#pragma once

#include "CObject.h"
#include "CString.h"

// Framework exceptions are thrown by pointer to a heap object
// (AfxThrow...Exception) and the handler that catches one deletes it:
//
//     try { ... } catch (CArchiveException* e) { int cause = e->m_cause; e->Delete(); }
//
// Handlers may catch CException* to take any of them.
class CException : public CObject
{
    DECLARE_DYNAMIC(CException)

public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}

    // Deletes a heap exception; one built on the stack is left alone.
    void Delete();
    // A sentence for the user on why the operation failed; empty when the
    // exception has none to give.
    virtual CString GetReasonText() const { return CString(); }

    BOOL m_bAutoDelete = TRUE;
};

class CMemoryException : public CException
{
    DECLARE_DYNAMIC(CMemoryException)
};

class CArchiveException : public CException
{
    DECLARE_DYNAMIC(CArchiveException)

public:
    enum
    {
        none,
        genericException,
        readOnly,       // stored to a loading archive
        endOfFile,      // the stream ended inside a value
        writeOnly,      // loaded from a storing archive
        badIndex,       // an object or class reference to nothing read before
        badClass,       // unknown class, or not of the class asked for
        badSchema       // a stored schema this class cannot read
    };

    explicit CArchiveException(int cause = none, LPCTSTR lpszArchiveName = nullptr);

    int m_cause = none;
    CString m_strFileName;
};

class CFileException : public CException
{
    DECLARE_DYNAMIC(CFileException)

public:
    enum
    {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,     // an operation on a file that is not open
        badSeek,
        hardIO,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);

    // The cause that an errno value stands for.
    static int ErrnoToCause(int nErrno);
    // The system's text for the errno value, else one for the cause.
    CString GetReasonText() const override;

    int m_cause = none;
    LONG m_lOsError = -1;
    CString m_strFileName;
};

// Thrown to abandon an operation the user was already told about (a failed
// data validation); handlers show nothing more.
class CUserException : public CException
{
    DECLARE_DYNAMIC(CUserException)
};

// Thrown for an argument outside what an operation accepts (an index out
// of range).
class CInvalidArgException : public CException
{
    DECLARE_DYNAMIC(CInvalidArgException)
};

// Thrown when a system resource (a window, a resource of the module) cannot
// be made or found.
class CResourceException : public CException
{
    DECLARE_DYNAMIC(CResourceException)
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName = nullptr);
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);
