/*
 * Builds and inspects the small objects that command-bar tests use: a fixed-size control,
 * windowless bars, buttons, control lists, and a hidden site window that records what controls
 * send it. RefCount adds and releases one reference around its reading; Ids and InvariantFault
 * only read.
 */
#include "CommandBarsTestHelpers.h"

#include "CXTPControlButton.h"

IMPLEMENT_DYNCREATE(CSizedControl, CXTPControl)

LONG RefCount(CCmdTarget* pTarget)
{
    // InternalAddRef returns the count after adding, so one is taken off: an object holding one
    // reference gives 2 - 1 = 1, and the release restores it.
    const LONG nCount = static_cast<LONG>(pTarget->InternalAddRef()) - 1;
    pTarget->InternalRelease();
    return nCount;
}

CXTPControl* NewButton(int nId, const char* lpszCaption)
{
    CXTPControl* pControl = new CXTPControlButton;
    pControl->SetID(nId);
    pControl->SetCaption(lpszCaption);
    return pControl;
}

std::vector<int> Ids(const CXTPControls* pControls)
{
    std::vector<int> ids;
    for (int i = 0; i < pControls->GetCount(); ++i)
        ids.push_back(pControls->GetAt(i)->GetID());
    return ids;
}

std::string InvariantFault(const CXTPControls* pControls)
{
    for (int i = 0; i < pControls->GetCount(); ++i)
    {
        const CXTPControl* pControl = pControls->GetAt(i);
        // The checks run in the order index, collection, bar, and stop at the first mismatch; an
        // empty collection yields the empty string.
        if (pControl->GetIndex() != i)
            return "control " + std::to_string(i) + " has index " + std::to_string(pControl->GetIndex());
        if (pControl->GetControls() != pControls)
            return "control " + std::to_string(i) + " names another collection";
        if (pControl->GetParent() != pControls->GetParent())
            return "control " + std::to_string(i) + " names another bar";
    }
    return std::string();
}

namespace
{
const char kSiteClass[] = "LantroveCommandBarsTestSite";
}

CRecordingSite::CRecordingSite()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &CRecordingSite::WindowProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = kSiteClass;
    ::RegisterClassA(&wc);
    // The user-data pointer is set only after creation, so messages arriving during
    // CreateWindowExA find no site and go to DefWindowProcA.
    m_hWnd = ::CreateWindowExA(0, kSiteClass, "site", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                               wc.hInstance, this);
    ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CRecordingSite::~CRecordingSite()
{
    ::DestroyWindow(m_hWnd);
}

LRESULT CALLBACK CRecordingSite::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CRecordingSite* pSite = reinterpret_cast<CRecordingSite*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (pSite && message == XTPWM_CONTROLNOTIFY)
    {
        const NMXTPCONTROL* pRecord = reinterpret_cast<const NMXTPCONTROL*>(lParam);
        pSite->m_messages.push_back({message, wParam, pRecord->hdr.code});
        return pSite->m_lNotifyAnswer;
    }
    if (pSite && message == WM_COMMAND)
    {
        pSite->m_messages.push_back({message, wParam, 0});
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}
