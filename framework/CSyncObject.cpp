/*
 * Implements the lock types. The critical section wraps a Win32 CRITICAL_SECTION or, elsewhere, a
 * std::recursive_mutex, and both ignore the time-out. CSingleLock takes and releases any
 * CSyncObject through its virtuals and remembers whether it holds it. On Win32, events and mutexes
 * are waited for by handle, and their handle is closed when the object is destroyed.
 */
#include "CSyncObject.h"

#ifdef _WIN32

CCriticalSection::CCriticalSection() : CSyncObject(nullptr) { ::InitializeCriticalSection(&m_cs); }
CCriticalSection::~CCriticalSection() { ::DeleteCriticalSection(&m_cs); }

BOOL CCriticalSection::Lock(DWORD)
{
    ::EnterCriticalSection(&m_cs);
    return TRUE;
}

BOOL CCriticalSection::Unlock()
{
    ::LeaveCriticalSection(&m_cs);
    return TRUE;
}

BOOL CCriticalSection::TryLock() { return ::TryEnterCriticalSection(&m_cs); }

#else

CCriticalSection::CCriticalSection() : CSyncObject(nullptr) {}
CCriticalSection::~CCriticalSection() = default;

BOOL CCriticalSection::Lock(DWORD)
{
    m_mutex.lock();
    return TRUE;
}

BOOL CCriticalSection::Unlock()
{
    m_mutex.unlock();
    return TRUE;
}

BOOL CCriticalSection::TryLock() { return m_mutex.try_lock() ? TRUE : FALSE; }

#endif

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock) : m_pObject(pObject)
{
    if (bInitialLock)
        Lock();
}

BOOL CSingleLock::Lock(DWORD dwTimeout)
{
    // A held CSingleLock does not call the object again, so a second Lock never stacks a recursive
    // take that one Unlock would not release.
    if (!m_pObject || m_bAcquired)
        return m_bAcquired;
    m_bAcquired = m_pObject->Lock(dwTimeout);
    return m_bAcquired;
}

BOOL CSingleLock::Unlock()
{
    if (m_bAcquired && m_pObject)
        m_bAcquired = !m_pObject->Unlock();
    return !m_bAcquired;
}

#ifdef _WIN32

CKernelSyncObject::~CKernelSyncObject()
{
    if (m_hObject)
        ::CloseHandle(m_hObject);
}

BOOL CKernelSyncObject::Lock(DWORD dwTimeout)
{
    DWORD dwResult = ::WaitForSingleObject(m_hObject, dwTimeout);
    // WAIT_ABANDONED counts as taken, because the mutex passes to this thread even though its
    // previous owner ended without releasing it. A time-out or a failed wait gives FALSE.
    return dwResult == WAIT_OBJECT_0 || dwResult == WAIT_ABANDONED;
}

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCTSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute)
    : CKernelSyncObject(lpszName)
{
    m_hObject = ::CreateEventA(lpsaAttribute, bManualReset, bInitiallyOwn, lpszName);
}

CMutex::CMutex(BOOL bInitiallyOwn, LPCTSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute)
    : CKernelSyncObject(lpszName)
{
    m_hObject = ::CreateMutexA(lpsaAttribute, bInitiallyOwn, lpszName);
}

#endif
