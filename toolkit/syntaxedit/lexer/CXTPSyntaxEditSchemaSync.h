#pragma once

#include "CSyncObject.h"

#include <atomic>
#include <mutex>

// The text schema's synchronisation objects, portable so that the schema
// builds and is tested without Windows: a recursive mutex whose Lock waits
// at most the given time (the chain lock is tried for 30 ms while drawing
// and 5000 ms after an edit), and a manual-reset event that a running parse
// tests between its steps.
class CXTPSyntaxEditSchemaMutex : public CSyncObject
{
public:
    explicit CXTPSyntaxEditSchemaMutex(LPCTSTR lpszName = nullptr) : CSyncObject(lpszName) {}

    BOOL Lock(DWORD dwTimeout = INFINITE_WAIT) override;
    BOOL Unlock() override;

private:
    std::recursive_timed_mutex m_mutex;
};

// Set by anyone, tested by the parse, reset by its owner; not signalled at
// construction.
class CXTPSyntaxEditBreakEvent
{
public:
    void SetEvent() { m_bSignalled.store(true, std::memory_order_release); }
    void ResetEvent() { m_bSignalled.store(false, std::memory_order_release); }
    BOOL IsSignalled() const { return m_bSignalled.load(std::memory_order_acquire) ? TRUE : FALSE; }

private:
    std::atomic<bool> m_bSignalled{false};
};
