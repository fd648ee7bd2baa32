#include "CXTPSyntaxEditSchemaSync.h"

#include <chrono>

BOOL CXTPSyntaxEditSchemaMutex::Lock(DWORD dwTimeout)
{
    if (dwTimeout == INFINITE_WAIT)
    {
        m_mutex.lock();
        return TRUE;
    }
    return m_mutex.try_lock_for(std::chrono::milliseconds(dwTimeout)) ? TRUE : FALSE;
}

BOOL CXTPSyntaxEditSchemaMutex::Unlock()
{
    m_mutex.unlock();
    return TRUE;
}
