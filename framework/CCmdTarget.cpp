/*
 * Looks up message-map entries along a class's chain of base maps, routes commands, update
 * requests and notifications to the matching handlers, ends a shared object's life on its last
 * release, and on Windows finds COM interface parts in the interface maps. Every walk stops at an
 * entry whose pfnCall or piid is null and climbs to the next map through pfnGetBaseMap until that
 * is null.
 */
#include "CCmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {

// The terminator row alone: the entry loops stop at the null pfnCall, so this map adds no
// handlers.
const AFX_MSGMAP_ENTRY s_noEntries[] = {{0, 0, 0, 0, nullptr, nullptr}};
const AFX_MSGMAP s_cmdTargetMap = {nullptr, s_noEntries};

BOOL IsNotifyKind(UINT nMessage)
{
    return nMessage == WM_NOTIFY || nMessage == WM_REFLECT_BASE + WM_NOTIFY;
}

} // namespace

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage)
{
    for (; pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr)
    {
        for (const AFX_MSGMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->pfnCall; ++pEntry)
        {
            // A registered message is compared by the value its pointer holds at lookup time.
            UINT nEntryMessage = pEntry->pnRegisteredMessage ? *pEntry->pnRegisteredMessage : pEntry->nMessage;
            if (nEntryMessage == nMessage)
                return pEntry;
        }
    }
    return nullptr;
}

const AFX_MSGMAP_ENTRY* AfxFindCommandEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode, UINT nID)
{
    for (; pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr)
    {
        for (const AFX_MSGMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->pfnCall; ++pEntry)
        {
            // Only the low word of the code is compared, and the id must fall in the entry's
            // inclusive range.
            if (pEntry->nMessage == nMessage && !pEntry->pnRegisteredMessage && LOWORD(pEntry->nCode) == LOWORD(nCode) &&
                nID >= pEntry->nID && nID <= pEntry->nLastID)
                return pEntry;
        }
    }
    return nullptr;
}

// Deletes the object, so an object whose count reaches zero must have been created with new.
void CCmdTarget::OnFinalRelease()
{
    delete this;
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    return &s_cmdTargetMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // An update request (code -1) looks for WM_COMMAND entries of code 0xFFFF.
    UINT nMessage = (HIWORD(nCode) && nCode != -1) ? HIWORD(nCode) : WM_COMMAND;
    UINT nEntryCode = LOWORD(nCode);
    // Every entry for the id is tried, most derived first: an _EX handler
    // or an update handler that declines lets the search go on.
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr)
    {
        for (const AFX_MSGMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->pfnCall; ++pEntry)
        {
            if (pEntry->nMessage != nMessage || pEntry->pnRegisteredMessage || LOWORD(pEntry->nCode) != nEntryCode ||
                nID < pEntry->nID || nID > pEntry->nLastID)
                continue;
            // With handler info the first match is reported and nothing is called.
            if (pHandlerInfo)
            {
                pHandlerInfo->pTarget = this;
                pHandlerInfo->pEntry = pEntry;
                return TRUE;
            }
            if (CallCommandEntry(pEntry, nID, nCode, nMessage, pExtra))
                return TRUE;
        }
    }
    return FALSE;
}

BOOL CCmdTarget::CallCommandEntry(const AFX_MSGMAP_ENTRY* pEntry, UINT nID, int nCode, UINT nMessage, void* pExtra)
{
    if (IsNotifyKind(nMessage))
    {
        AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
        // Notification handlers get the NMHDR and write their result through the caller's pointer.
        return pEntry->pfnCall(this, nID, reinterpret_cast<LPARAM>(pNotify->pNMHDR), pNotify->pResult);
    }
    LRESULT lResult = 0;
    if (LOWORD(nCode) == 0xFFFF)  // an update request: the CCmdUI
        return pEntry->pfnCall(this, nID, reinterpret_cast<LPARAM>(pExtra), &lResult);
    // A plain command's result lands in a local and is discarded.
    return pEntry->pfnCall(this, nID, 0, &lResult);
}

#ifdef _WIN32
namespace {

const AFX_INTERFACEMAP_ENTRY s_noInterfaces[] = {{nullptr, nullptr}};
const AFX_INTERFACEMAP s_cmdTargetInterfaces = {nullptr, s_noInterfaces};

} // namespace

const AFX_INTERFACEMAP* CCmdTarget::GetThisInterfaceMap()
{
    return &s_cmdTargetInterfaces;
}

const AFX_INTERFACEMAP* CCmdTarget::GetInterfaceMap() const
{
    return GetThisInterfaceMap();
}

void* CCmdTarget::GetInterface(REFIID iid)
{
    BOOL bUnknown = IsEqualIID(iid, IID_IUnknown);
    for (const AFX_INTERFACEMAP* pMap = GetInterfaceMap(); pMap;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr)
    {
        for (const AFX_INTERFACEMAP_ENTRY* pEntry = pMap->pEntries; pEntry->piid; ++pEntry)
        {
            // For IUnknown the first entry found in the chain is returned, whatever its id.
            if (bUnknown || IsEqualIID(iid, *pEntry->piid))
                return pEntry->pfnGetPart(this);
        }
    }
    return nullptr;
}

HRESULT CCmdTarget::ExternalQueryInterface(REFIID iid, void** ppvObj)
{
    if (!ppvObj)
        return E_POINTER;
    *ppvObj = GetInterface(iid);
    // Failure leaves *ppvObj null; success adds a reference the caller must release with
    // ExternalRelease.
    if (!*ppvObj)
        return E_NOINTERFACE;
    ExternalAddRef();
    return S_OK;
}
#endif
