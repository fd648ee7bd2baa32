/*
 * Loads the library by name in the constructor and resolves each entry point on first request,
 * caching both the address and a looked-up flag, so a missing function is not searched for again;
 * RefreshModule rebinds to whatever handle the library has now.
 */
#include "CXTPLibraryFunctions.h"

CXTPLibraryFunctions::CXTPLibraryFunctions(LPCSTR lpszLibrary, const LPCSTR* lpszNames, int nCount)
    : m_strLibrary(lpszLibrary), m_lpszNames(lpszNames), m_nCount(nCount), m_hLibrary(::LoadLibraryA(lpszLibrary))
{
    ASSERT(nCount <= static_cast<int>(sizeof(m_procs) / sizeof(m_procs[0])));
}

FARPROC CXTPLibraryFunctions::GetProc(int nIndex)
{
    ASSERT(nIndex >= 0 && nIndex < m_nCount);
    if (!m_bLookedUp[nIndex])
    {
        m_procs[nIndex] = m_hLibrary ? ::GetProcAddress(m_hLibrary, m_lpszNames[nIndex]) : nullptr;
        m_bLookedUp[nIndex] = true;
    }
    return m_procs[nIndex];
}

void CXTPLibraryFunctions::RefreshModule()
{
    // GetModuleHandleA only finds a library that is already loaded; it loads nothing.
    HMODULE hModule = ::GetModuleHandleA(m_strLibrary);
    if (hModule == m_hLibrary)
        return;
    m_hLibrary = hModule;
    for (int i = 0; i < m_nCount; ++i)
    {
        m_procs[i] = nullptr;
        m_bLookedUp[i] = false;
    }
}
