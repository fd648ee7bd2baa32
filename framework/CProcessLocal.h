#pragma once

#include "FrameworkTypes.h"

#include <atomic>
#include <mutex>

// The base of process-local and thread-local data held by the holders below.
class CNoTrackObject
{
public:
    CNoTrackObject() = default;
    virtual ~CNoTrackObject() = default;
    CNoTrackObject(const CNoTrackObject&) = delete;
    CNoTrackObject& operator=(const CNoTrackObject&) = delete;
};

// Holds one TYPE for the process: made by the first GetData (from any
// thread), deleted by the holder's destructor at exit. Declare the holder as
// a static object.
template <class TYPE>
class CProcessLocal
{
public:
    CProcessLocal() = default;
    CProcessLocal(const CProcessLocal&) = delete;
    CProcessLocal& operator=(const CProcessLocal&) = delete;
    ~CProcessLocal() { delete m_pObject.exchange(nullptr); }

    TYPE* GetData()
    {
        if (TYPE* pObject = m_pObject.load(std::memory_order_acquire))
            return pObject;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_pObject.load(std::memory_order_relaxed))
            m_pObject.store(new TYPE, std::memory_order_release);
        return m_pObject.load(std::memory_order_relaxed);
    }
    TYPE* operator->() { return GetData(); }

private:
    std::atomic<TYPE*> m_pObject{nullptr};
    std::mutex m_mutex;
};

// The untyped side of CThreadLocal: one slot per holder and thread, filled
// by the first GetData on that thread and deleted when the thread ends.
class CThreadLocalObject
{
public:
    CThreadLocalObject() = default;
    CThreadLocalObject(const CThreadLocalObject&) = delete;
    CThreadLocalObject& operator=(const CThreadLocalObject&) = delete;
    ~CThreadLocalObject();

    // This thread's object, made with pfnCreate when there is none yet.
    CNoTrackObject* GetData(CNoTrackObject* (*pfnCreate)());
    // This thread's object, or null; never makes one.
    CNoTrackObject* GetDataNA() const;
};

// Holds one TYPE per thread. TYPE derives from CNoTrackObject.
template <class TYPE>
class CThreadLocal : public CThreadLocalObject
{
public:
    TYPE* GetData() { return static_cast<TYPE*>(CThreadLocalObject::GetData(&Create)); }
    TYPE* GetDataNA() const { return static_cast<TYPE*>(CThreadLocalObject::GetDataNA()); }
    TYPE* operator->() { return GetData(); }

private:
    static CNoTrackObject* Create() { return new TYPE; }
};
