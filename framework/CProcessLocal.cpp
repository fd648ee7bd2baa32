#include "CProcessLocal.h"

#include <memory>
#include <unordered_map>

namespace {

struct ThreadSlots;
// Trivially destructible, so still readable while a thread's objects go.
thread_local ThreadSlots* t_pSlots = nullptr;

// This thread's objects, by holder; deleted when the thread ends.
struct ThreadSlots
{
    ThreadSlots() { t_pSlots = this; }
    ~ThreadSlots() { t_pSlots = nullptr; }

    std::unordered_map<const CThreadLocalObject*, std::unique_ptr<CNoTrackObject>> objects;
};

ThreadSlots& Slots()
{
    thread_local ThreadSlots s_slots;
    return s_slots;
}

} // namespace

CThreadLocalObject::~CThreadLocalObject()
{
    // A holder that goes while its thread lives takes that thread's object
    // with it; static holders go at exit, after the main thread's slots.
    if (t_pSlots)
        t_pSlots->objects.erase(this);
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
    if (!t_pSlots)
        return nullptr;
    auto it = t_pSlots->objects.find(this);
    return it == t_pSlots->objects.end() ? nullptr : it->second.get();
}
