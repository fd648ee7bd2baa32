#include "CXTPSyntaxEditSchemaSync.h"

#include <chrono>

BOOL CXTPSyntaxEditSchemaMutex::Lock(DWORD dwTimeout)
{
    if (dwTimeout == INFINITE_WAIT)
    {
        m_mutex.lock();
        return TRUE;
    }
    // No wait asked: a try. A timed try with no time still waits a scheduler
    // tick or more on some thread libraries, where the caller only meant to
    // see whether the lock is free.
    if (dwTimeout == 0)
        return m_mutex.try_lock() ? TRUE : FALSE;
    return m_mutex.try_lock_for(std::chrono::milliseconds(dwTimeout)) ? TRUE : FALSE;
}

BOOL CXTPSyntaxEditSchemaMutex::Unlock()
{
    m_mutex.unlock();
    return TRUE;
}
