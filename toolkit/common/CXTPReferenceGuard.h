#pragma once

#include "CCmdTarget.h"

// Holds one reference on a counted object (none for null) for a scope, so
// that the object outlives whatever the scope does to its holders.
class CXTPReferenceGuard
{
public:
    explicit CXTPReferenceGuard(CCmdTarget* pObject) : m_pObject(pObject)
    {
        if (m_pObject)
            m_pObject->InternalAddRef();
    }
    ~CXTPReferenceGuard()
    {
        if (m_pObject)
            m_pObject->InternalRelease();
    }
    CXTPReferenceGuard(const CXTPReferenceGuard&) = delete;
    CXTPReferenceGuard& operator=(const CXTPReferenceGuard&) = delete;

private:
    CCmdTarget* m_pObject;
};
