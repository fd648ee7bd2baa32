#pragma once

#include "CProcessLocal.h"

#include <commctrl.h>

#include <memory>
#include <unordered_map>

class CDC;
class CGdiObject;
class CImageList;
class CMenu;
class CWnd;

// The handle maps of one thread. Permanent objects are the ones that own
// or subclass their handle (a window made by CWnd::CreateEx); they stay
// mapped until they detach. Temporary wrappers are objects the framework
// makes for handles that no C++ object holds (the previous font of a DC, a
// foreign window), so that callers can treat every handle as an object. A
// wrapper never destroys its handle; it lives until AfxDeleteTempMaps,
// which the message loop runs when idle, so callers must not keep it beyond
// the current message.
template <class CWrapper, class HANDLE_T>
class CHandleMap
{
public:
    CHandleMap() = default;
    CHandleMap(const CHandleMap&) = delete;
    CHandleMap& operator=(const CHandleMap&) = delete;
    ~CHandleMap() { DeleteTemp(); }

    // The permanent object of hHandle, else its wrapper, made by pfnNew
    // (which attaches the handle) when there is none yet; null for a null
    // handle.
    CWrapper* FromHandle(HANDLE_T hHandle, CWrapper* (*pfnNew)(HANDLE_T))
    {
        if (!hHandle)
            return nullptr;
        if (CWrapper* pPermanent = LookupPermanent(hHandle))
            return pPermanent;
        std::unique_ptr<CWrapper>& pWrapper = m_temporary[hHandle];
        if (!pWrapper)
            pWrapper.reset(pfnNew(hHandle));
        return pWrapper.get();
    }
    CWrapper* LookupPermanent(HANDLE_T hHandle) const
    {
        auto it = m_permanent.find(hHandle);
        return it == m_permanent.end() ? nullptr : it->second;
    }
    void SetPermanent(HANDLE_T hHandle, CWrapper* pObject) { m_permanent[hHandle] = pObject; }
    // Unmaps hHandle when pObject is its permanent object.
    void RemovePermanent(HANDLE_T hHandle, const CWrapper* pObject)
    {
        auto it = m_permanent.find(hHandle);
        if (it != m_permanent.end() && it->second == pObject)
            m_permanent.erase(it);
    }
    // Detaches every wrapper from its handle and deletes it.
    void DeleteTemp()
    {
        for (auto& entry : m_temporary)
            entry.second->Detach();
        m_temporary.clear();
    }
    size_t GetCount() const { return m_temporary.size(); }
    size_t GetPermanentCount() const { return m_permanent.size(); }

private:
    std::unordered_map<HANDLE_T, std::unique_ptr<CWrapper>> m_temporary;
    std::unordered_map<HANDLE_T, CWrapper*> m_permanent;
};

// The handle maps of one thread, one per kind of handle.
class CHandleMapState : public CNoTrackObject
{
public:
    CHandleMapState();
    ~CHandleMapState() override;

    CHandleMap<CGdiObject, HGDIOBJ> m_gdiObjects;
    CHandleMap<CDC, HDC> m_dcs;
    CHandleMap<CWnd, HWND> m_windows;
    CHandleMap<CImageList, HIMAGELIST> m_imageLists;
    CHandleMap<CMenu, HMENU> m_menus;
};

CHandleMapState* AfxGetHandleMapState();
// Deletes this thread's temporary wrappers (run at idle time).
void AfxDeleteTempMaps();
