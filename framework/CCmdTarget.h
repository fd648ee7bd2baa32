#pragma once

#include "CObject.h"

#include <atomic>

// The base of objects that take commands and of the framework's shared,
// reference-counted objects. A new object holds one reference; the last
// InternalRelease calls OnFinalRelease, which deletes the object. Objects
// that live on the stack or as members are simply never released.
class CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget() = default;

    // Both return the new count; safe from any thread.
    DWORD InternalAddRef();
    DWORD InternalRelease();

protected:
    virtual void OnFinalRelease();

private:
    std::atomic<LONG> m_dwRef{1};
};
