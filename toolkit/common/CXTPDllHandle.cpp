#include "CXTPDllHandle.h"

CXTPDllHandle::CXTPDllHandle(LPCSTR lpszName)
{
    if (!Attach(lpszName))
        Load(lpszName);
}

CXTPDllHandle::~CXTPDllHandle()
{
    Release();
}

BOOL CXTPDllHandle::Attach(LPCSTR lpszName)
{
    return Hold(lpszName, modeAttached);
}

BOOL CXTPDllHandle::Load(LPCSTR lpszName)
{
    return Hold(lpszName, modeLoaded);
}

BOOL CXTPDllHandle::Hold(LPCSTR lpszName, Mode nMode)
{
    // Released first: attaching to the DLL this holder loaded would
    // otherwise find the copy about to be freed.
    Release();
    m_hModule = nMode == modeAttached ? ::GetModuleHandleA(lpszName) : ::LoadLibraryA(lpszName);
    if (!m_hModule)
        return FALSE;
    m_nMode = nMode;
    m_strName = lpszName;
    return TRUE;
}

void CXTPDllHandle::Release()
{
    if (m_hModule && m_nMode == modeLoaded)
        ::FreeLibrary(m_hModule);
    m_hModule = nullptr;
    m_nMode = modeNone;
    m_strName.Empty();
}
