#pragma once

#include "FrameworkTypes.h"

// One Win32 critical section for the object's lifetime.
class CXTPCriticalSection
{
public:
    CXTPCriticalSection() { ::InitializeCriticalSection(&m_cs); }
    ~CXTPCriticalSection() { ::DeleteCriticalSection(&m_cs); }
    CXTPCriticalSection(const CXTPCriticalSection&) = delete;
    CXTPCriticalSection& operator=(const CXTPCriticalSection&) = delete;

    operator CRITICAL_SECTION*() { return &m_cs; }  // NOLINT: implicit by design

private:
    CRITICAL_SECTION m_cs;
};

// Enters a critical section for a scope.
class CXTPLockGuard
{
public:
    explicit CXTPLockGuard(CRITICAL_SECTION* pCriticalSection) : m_pCriticalSection(pCriticalSection)
    {
        ::EnterCriticalSection(m_pCriticalSection);
    }
    ~CXTPLockGuard() { ::LeaveCriticalSection(m_pCriticalSection); }
    CXTPLockGuard(const CXTPLockGuard&) = delete;
    CXTPLockGuard& operator=(const CXTPLockGuard&) = delete;

private:
    CRITICAL_SECTION* m_pCriticalSection;
};
