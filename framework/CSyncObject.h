#pragma once

#include "FrameworkTypes.h"

#ifndef _WIN32
#include <mutex>
#endif

// Synchronisation objects. A CSyncObject is locked and unlocked through its
// virtuals, so that code can take "the lock" of an object without knowing
// its kind; CSingleLock holds one for a scope. The critical section is
// portable (recursive, like its Win32 original); events and mutexes are
// kernel objects that the Win32 waits (WaitForSingleObject,
// WaitForMultipleObjects) take by handle.
class CSyncObject
{
public:
    explicit CSyncObject(LPCTSTR lpszName = nullptr) : m_lpszName(lpszName) {}
    virtual ~CSyncObject() = default;
    CSyncObject(const CSyncObject&) = delete;
    CSyncObject& operator=(const CSyncObject&) = delete;

    // Waits at most dwTimeout ms (INFINITE_WAIT: for ever); TRUE when taken.
    virtual BOOL Lock(DWORD dwTimeout = INFINITE_WAIT) = 0;
    virtual BOOL Unlock() = 0;

    // The name given at construction, null for none.
    LPCTSTR GetName() const { return m_lpszName; }

    static constexpr DWORD INFINITE_WAIT = 0xFFFFFFFFu;

private:
    LPCTSTR m_lpszName = nullptr;
};

// A lock that never waits: for objects that are used by one thread only but
// share code with thread-safe ones.
class CEmptySyncObject : public CSyncObject
{
public:
    explicit CEmptySyncObject(LPCTSTR lpszName = nullptr) : CSyncObject(lpszName) {}
    BOOL Lock(DWORD = INFINITE_WAIT) override { return TRUE; }
    BOOL Unlock() override { return TRUE; }
};

// A recursive lock of one process. Lock ignores its time-out: a critical
// section is always waited for.
class CCriticalSection : public CSyncObject
{
public:
    CCriticalSection();
    ~CCriticalSection() override;

    BOOL Lock(DWORD dwTimeout = INFINITE_WAIT) override;
    BOOL Unlock() override;
    // Takes the lock only when it is free (or already this thread's).
    BOOL TryLock();

private:
#ifdef _WIN32
    CRITICAL_SECTION m_cs;
#else
    std::recursive_mutex m_mutex;
#endif
};

// Holds a lock from construction (when bInitialLock) until Unlock or the
// end of the scope.
class CSingleLock
{
public:
    explicit CSingleLock(CSyncObject* pObject, BOOL bInitialLock = FALSE);
    ~CSingleLock() { Unlock(); }
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    BOOL Lock(DWORD dwTimeout = CSyncObject::INFINITE_WAIT);
    BOOL Unlock();
    BOOL IsLocked() const { return m_bAcquired; }

private:
    CSyncObject* m_pObject = nullptr;
    BOOL m_bAcquired = FALSE;
};

#ifdef _WIN32
// A kernel object with a handle that the Win32 waits accept.
class CKernelSyncObject : public CSyncObject
{
public:
    ~CKernelSyncObject() override;
    HANDLE GetHandle() const { return m_hObject; }
    operator HANDLE() const { return m_hObject; }  // NOLINT: implicit by design
    BOOL Lock(DWORD dwTimeout = INFINITE_WAIT) override;

protected:
    explicit CKernelSyncObject(LPCTSTR lpszName) : CSyncObject(lpszName) {}
    HANDLE m_hObject = nullptr;
};

// A Win32 event, manual- or auto-reset. Lock waits for it to be signalled
// (and, for an auto-reset event, resets it); Unlock does nothing.
class CEvent : public CKernelSyncObject
{
public:
    explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE, LPCTSTR lpszName = nullptr,
                    LPSECURITY_ATTRIBUTES lpsaAttribute = nullptr);

    BOOL SetEvent() { return ::SetEvent(m_hObject); }
    BOOL ResetEvent() { return ::ResetEvent(m_hObject); }
    BOOL PulseEvent() { return ::PulseEvent(m_hObject); }
    BOOL Unlock() override { return TRUE; }
    // TRUE when signalled now, without waiting (consumes an auto-reset event).
    BOOL IsSignalled() { return ::WaitForSingleObject(m_hObject, 0) == WAIT_OBJECT_0; }
};

// A Win32 mutex: recursive, owned by the thread that locked it, usable
// across processes by name.
class CMutex : public CKernelSyncObject
{
public:
    explicit CMutex(BOOL bInitiallyOwn = FALSE, LPCTSTR lpszName = nullptr,
                    LPSECURITY_ATTRIBUTES lpsaAttribute = nullptr);
    BOOL Unlock() override { return ::ReleaseMutex(m_hObject); }
};
#endif
