/*
 * Subclasses windows so that several sink objects see their messages before the window's previous
 * procedure does. Each hooked window has a CXTPHookedWindow record in m_mapWindows, keyed by its
 * handle. SetHook installs HookWindowProc for the first sink, and HookWindowProc finds the record
 * through a static slot and hands the message to Dispatch. While any Dispatch runs,
 * m_nDispatchDepth is above zero, and deletions of sinks and records go to deferred lists that
 * FlushDeferred empties when the outermost dispatch returns. Removing a window's last sink
 * restores its procedure only while HookWindowProc is still the current one.
 */
#include "CXTPWindowHookRegistry.h"

#include "CThreadState.h"
#include "CWnd.h"

#include <vector>

namespace {

// Reads the procedure installed now, to test whether HookWindowProc is still on top of the
// window's chain.
WNDPROC CurrentProcedure(HWND hWnd)
{
    return reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
}

// Gives the static HookWindowProc, which has no this pointer, the live registry. The constructor
// sets it and the destructor clears it, so messages arriving afterwards go to DefWindowProcA.
CXTPWindowHookRegistry*& RegistrySlot()
{
    static CXTPWindowHookRegistry* s_pRegistry = nullptr;
    return s_pRegistry;
}

} // namespace

BOOL CXTPHookedWindow::Contains(CXTPWindowHookSink* pSink) const
{
    // A linear scan by pointer equality, so the cost grows with the number of sinks on the window.
    for (INT_PTR i = 0; i < GetSize(); ++i)
    {
        if (GetAt(i) == pSink)
            return TRUE;
    }
    return FALSE;
}

CXTPWindowHookRegistry* GetWindowHookRegistry()
{
    // One registry per process, built on the first call and also reachable through RegistrySlot.
    static CXTPWindowHookRegistry s_registry;
    return &s_registry;
}

CXTPWindowHookRegistry::CXTPWindowHookRegistry()
{
    // The hash table is sized before any insertion.
    m_mapWindows.InitHashTable(17);
    RegistrySlot() = this;
}

CXTPWindowHookRegistry::~CXTPWindowHookRegistry()
{
    // The slot is cleared first, so a message sent while windows are restored below no longer
    // reaches this registry.
    RegistrySlot() = nullptr;
    POSITION pos = m_mapWindows.GetStartPosition();
    while (pos)
    {
        void* hWnd = nullptr;
        void* pRecord = nullptr;
        m_mapWindows.GetNextAssoc(pos, hWnd, pRecord);
        auto* pHooked = static_cast<CXTPHookedWindow*>(pRecord);
        // A window gets its procedure back only if it still exists and ours is on top; otherwise
        // the procedures installed later are left in place.
        if (::IsWindow(pHooked->m_hWnd) && CurrentProcedure(pHooked->m_hWnd) == &HookWindowProc)
            ::SetWindowLongPtrA(pHooked->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pHooked->m_pfnPrevious));
        for (INT_PTR i = 0; i < pHooked->GetSize(); ++i)
        {
            auto* pSink = static_cast<CXTPWindowHookSink*>(pHooked->GetAt(i));
            // Sinks without m_bAutoDelete belong to their owners and are only forgotten.
            if (pSink->m_bAutoDelete)
                delete pSink;
        }
        delete pHooked;
    }
    m_mapWindows.RemoveAll();
    // Items deferred by earlier releases are deleted together with the registry.
    FlushDeferred();
}

CXTPHookedWindow* CXTPWindowHookRegistry::Lookup(HWND hWnd) const
{
    void* pRecord = nullptr;
    return m_mapWindows.Lookup(hWnd, pRecord) ? static_cast<CXTPHookedWindow*>(pRecord) : nullptr;
}

void CXTPWindowHookRegistry::SetHook(HWND hWnd, CXTPWindowHookSink* pSink)
{
    // The window is subclassed only for its first sink; later sinks join the existing record.
    CXTPHookedWindow* pRecord = Lookup(hWnd);
    if (!pRecord)
    {
        // An unknown handle that is not a window is ignored, and no record is made.
        if (!::IsWindow(hWnd))
            return;
        // SetWindowLongPtrA returns the replaced procedure. Dispatch calls it for messages no sink
        // handled, and ReleaseRecord puts it back.
        WNDPROC pfnPrevious = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HookWindowProc)));
        pRecord = new CXTPHookedWindow(hWnd, pfnPrevious);
        m_mapWindows.SetAt(hWnd, pRecord);
    }
    // Adding the same sink twice keeps a single entry, so it runs once per message.
    if (!pRecord->Contains(pSink))
        pRecord->Add(pSink);
}

void CXTPWindowHookRegistry::RemoveHook(HWND hWnd, CXTPWindowHookSink* pSink)
{
    if (CXTPHookedWindow* pRecord = Lookup(hWnd))
        RemoveFromRecord(pRecord, pSink);
}

void CXTPWindowHookRegistry::RemoveSinkEverywhere(CXTPWindowHookSink* pSink)
{
    // The records are copied out first because RemoveFromRecord can remove map entries, which
    // would disturb the iteration over the map.
    std::vector<CXTPHookedWindow*> records;
    POSITION pos = m_mapWindows.GetStartPosition();
    while (pos)
    {
        void* hWnd = nullptr;
        void* pRecord = nullptr;
        m_mapWindows.GetNextAssoc(pos, hWnd, pRecord);
        records.push_back(static_cast<CXTPHookedWindow*>(pRecord));
    }
    for (CXTPHookedWindow* pRecord : records)
        RemoveFromRecord(pRecord, pSink);
}

void CXTPWindowHookRegistry::RemoveFromRecord(CXTPHookedWindow* pRecord, CXTPWindowHookSink* pSink)
{
    // Only the first matching entry is removed; SetHook never stores duplicates.
    for (INT_PTR i = 0; i < pRecord->GetSize(); ++i)
    {
        if (pRecord->GetAt(i) != pSink)
            continue;
        pRecord->RemoveAt(i);
        if (pSink->m_bAutoDelete)
            DeleteSink(pSink);
        break;
    }
    // Checked even when the sink was not found, so an empty record is released either way.
    if (pRecord->IsEmpty())
        ReleaseRecord(pRecord, FALSE);
}

void CXTPWindowHookRegistry::ReleaseRecord(CXTPHookedWindow* pRecord, BOOL bDestroyed)
{
    // A destroyed window's procedure is left alone; a live window is restored only when ours is
    // current.
    if (!bDestroyed)
    {
        if (CurrentProcedure(pRecord->m_hWnd) != &HookWindowProc)
            return;  // a later procedure calls ours: stay, passing messages on
        ::SetWindowLongPtrA(pRecord->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pRecord->m_pfnPrevious));
    }
    // The map entry goes at once, so new messages for this handle no longer find the record while
    // its deletion waits.
    m_mapWindows.RemoveKey(pRecord->m_hWnd);
    for (INT_PTR i = 0; i < pRecord->GetSize(); ++i)
    {
        auto* pSink = static_cast<CXTPWindowHookSink*>(pRecord->GetAt(i));
        if (pSink->m_bAutoDelete)
            DeleteSink(pSink);
    }
    pRecord->RemoveAll();
    // Inside a dispatch the record is still in use, because Dispatch checks Contains on it after
    // each sink returns, so its deletion waits for FlushDeferred.
    if (m_nDispatchDepth > 0)
        m_deferredRecords.Add(pRecord);
    else
        delete pRecord;
}

void CXTPWindowHookRegistry::DeleteSink(CXTPWindowHookSink* pSink)
{
    // A sink may be removed from inside its own OnHookMessage, so the object must survive until
    // the outermost dispatch returns.
    if (m_nDispatchDepth > 0)
        m_deferredSinks.Add(pSink);
    else
        delete pSink;
}

void CXTPWindowHookRegistry::FlushDeferred()
{
    for (INT_PTR i = 0; i < m_deferredSinks.GetSize(); ++i)
        delete m_deferredSinks[i];
    m_deferredSinks.RemoveAll();
    for (INT_PTR i = 0; i < m_deferredRecords.GetSize(); ++i)
        delete m_deferredRecords[i];
    m_deferredRecords.RemoveAll();
}

LRESULT CALLBACK CXTPWindowHookRegistry::HookWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CThreadState* pState = AfxGetThreadState();
    // The thread's last sent message is saved and restored around the dispatch, so a nested
    // message leaves the outer one in place for AfxProcessWndProcException.
    MSG saved = pState->m_lastSentMsg;
    pState->m_lastSentMsg = {hWnd, message, wParam, lParam, 0, {0, 0}};
    CXTPWindowHookRegistry* pRegistry = RegistrySlot();
    CXTPHookedWindow* pRecord = pRegistry ? pRegistry->Lookup(hWnd) : nullptr;
    LRESULT lResult = pRecord ? pRegistry->Dispatch(pRecord, message, wParam, lParam)
                              : ::DefWindowProcA(hWnd, message, wParam, lParam);
    pState->m_lastSentMsg = saved;
    return lResult;
}

LRESULT CXTPWindowHookRegistry::Dispatch(CXTPHookedWindow* pRecord, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Copied first because a WM_NCDESTROY releases the record before the final CallWindowProcA.
    HWND hWnd = pRecord->m_hWnd;
    WNDPROC pfnPrevious = pRecord->m_pfnPrevious;
    // Raised before any sink runs, so every removal made during the message is deferred.
    ++m_nDispatchDepth;
    LRESULT lResult = 0;
    try
    {
        BOOL bHandled = FALSE;
        // After the release, bHandled stays FALSE, so the previous procedure still receives
        // WM_NCDESTROY.
        if (message == WM_NCDESTROY)
        {
            // Unhooked before the window's own procedure sees the message.
            ReleaseRecord(pRecord, TRUE);
        }
        else
        {
            // The copy keeps the iteration stable when sinks add or remove sinks, and walking it
            // backwards asks the newest sink first.
            std::vector<void*> snapshot(pRecord->GetData(), pRecord->GetData() + pRecord->GetSize());
            for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
            {
                auto* pSink = static_cast<CXTPWindowHookSink*>(*it);
                if (!pRecord->Contains(pSink))
                    continue;  // removed by an earlier sink
                int nAnswer = pSink->OnHookMessage(hWnd, message, wParam, lParam, lResult);
                // An answer of 1 marks the message handled and stops. Any other nonzero answer,
                // such as 2, stops without handling, so the previous procedure gets the message.
                if (nAnswer == 1)
                    bHandled = TRUE;
                if (nAnswer != 0)
                    break;
            }
        }
        if (!bHandled)
            lResult = ::CallWindowProcA(pfnPrevious, hWnd, message, wParam, lParam);
    }
    catch (...)
    {
        // An exception from a sink or the previous procedure is turned into a result here, and the
        // depth below is still lowered.
        lResult = AfxProcessWndProcException(AfxGetThreadState()->m_lastSentMsg);
    }
    // Only the outermost dispatch flushes, so a nested message cannot delete objects an outer loop
    // still touches.
    if (--m_nDispatchDepth == 0)
        FlushDeferred();
    return lResult;
}
