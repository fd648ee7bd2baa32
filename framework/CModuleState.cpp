/*
 * Keeps the process's instance and resource handles in one lazily built CModuleState, reached only
 * through AfxGetModuleState. The Afx functions read or switch these handles and search both for
 * resources.
 */
#include "CModuleState.h"

#include <initializer_list>

CModuleState::CModuleState()
    : m_hCurrentInstanceHandle(::GetModuleHandleA(nullptr)), m_hCurrentResourceHandle(m_hCurrentInstanceHandle)
{
}

CModuleState* AfxGetModuleState()
{
    static CModuleState s_moduleState;
    return &s_moduleState;
}

HINSTANCE AfxGetInstanceHandle()
{
    return AfxGetModuleState()->m_hCurrentInstanceHandle;
}

HINSTANCE AfxGetResourceHandle()
{
    return AfxGetModuleState()->m_hCurrentResourceHandle;
}

void AfxSetResourceHandle(HINSTANCE hInstResource)
{
    AfxGetModuleState()->m_hCurrentResourceHandle = hInstResource;
}

HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType)
{
    CModuleState* pState = AfxGetModuleState();
    // The resource handle is tried first, so a switched resource DLL overrides the executable; a
    // null handle is skipped.
    for (HINSTANCE hModule : {pState->m_hCurrentResourceHandle, pState->m_hCurrentInstanceHandle})
    {
        if (hModule && ::FindResourceA(hModule, lpszName, lpszType))
            return hModule;
    }
    return nullptr;
}

HINSTANCE AfxFindStringResourceHandle(UINT nID)
{
    // Strings are stored in blocks of 16, block n + 1 holding ids 16n to 16n + 15.
    return AfxFindResourceHandle(MAKEINTRESOURCEA((nID >> 4) + 1), RT_STRING);
}

BOOL AfxInitRichEdit()
{
    static const HMODULE s_hRichEdit = ::LoadLibraryA("RICHED32.DLL");
    return s_hRichEdit != nullptr;
}
