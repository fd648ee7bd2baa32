#include "CProcessLocal.h"

#include <memory>
#include <unordered_map>

namespace {

// This thread's objects, by holder; deleted when the thread ends.
struct ThreadSlots
{
    std::unordered_map<const CThreadLocalObject*, std::unique_ptr<CNoTrackObject>> objects;
};

#ifdef _WIN32
// The slots hang on a fiber-local index whose callback deletes them when
// the thread ends. The compiler's thread_local goes through the threads
// library's per-thread records, which can come back stale for a new thread
// after other threads ended under Wine; the system's own slots cannot.
DWORD SlotIndex();

// The objects going may look for their thread's objects: they find none.
void WINAPI DeleteSlots(void* pSlots)
{
    ::FlsSetValue(SlotIndex(), nullptr);
    delete static_cast<ThreadSlots*>(pSlots);
}

DWORD SlotIndex()
{
    static const DWORD s_nIndex = ::FlsAlloc(&DeleteSlots);
    return s_nIndex;
}

ThreadSlots* CurrentSlots()
{
    return static_cast<ThreadSlots*>(::FlsGetValue(SlotIndex()));
}

ThreadSlots& Slots()
{
    ThreadSlots* pSlots = CurrentSlots();
    if (!pSlots)
    {
        pSlots = new ThreadSlots;
        ::FlsSetValue(SlotIndex(), pSlots);
    }
    return *pSlots;
}
#else
struct ThreadSlotsHolder;
// Trivially destructible, so still readable while a thread's objects go.
thread_local ThreadSlots* t_pSlots = nullptr;

struct ThreadSlotsHolder
{
    ThreadSlotsHolder() { t_pSlots = &slots; }
    ~ThreadSlotsHolder() { t_pSlots = nullptr; }
    ThreadSlots slots;
};

ThreadSlots* CurrentSlots()
{
    return t_pSlots;
}

ThreadSlots& Slots()
{
    thread_local ThreadSlotsHolder s_holder;
    return s_holder.slots;
}
#endif

} // namespace

CThreadLocalObject::~CThreadLocalObject()
{
    // A holder that goes while its thread lives takes that thread's object
    // with it; static holders go at exit, after the main thread's slots.
    if (ThreadSlots* pSlots = CurrentSlots())
        pSlots->objects.erase(this);
}

CNoTrackObject* CThreadLocalObject::GetData(CNoTrackObject* (*pfnCreate)())
{
    std::unique_ptr<CNoTrackObject>& pSlot = Slots().objects[this];
    if (!pSlot)
        pSlot.reset(pfnCreate());
    return pSlot.get();
}

CNoTrackObject* CThreadLocalObject::GetDataNA() const
{
    ThreadSlots* pSlots = CurrentSlots();
    if (!pSlots)
        return nullptr;
    auto it = pSlots->objects.find(this);
    return it == pSlots->objects.end() ? nullptr : it->second.get();
}
