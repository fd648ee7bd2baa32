#pragma once

#include "CString.h"

// An optional system library and some of its entry points, bound at run time:
// the library is loaded when the table is made (and never freed) and each
// function is looked up by name the first time it is asked for. Null stands
// for a missing library or function.
class CXTPLibraryFunctions
{
public:
    // lpszNames lists nCount function names; it must outlive the table.
    CXTPLibraryFunctions(LPCSTR lpszLibrary, const LPCSTR* lpszNames, int nCount);
    CXTPLibraryFunctions(const CXTPLibraryFunctions&) = delete;
    CXTPLibraryFunctions& operator=(const CXTPLibraryFunctions&) = delete;

    // Function nIndex of the name list as type FN, or null.
    template <class FN>
    FN Get(int nIndex)
    {
        return reinterpret_cast<FN>(reinterpret_cast<void (*)()>(GetProc(nIndex)));
    }
    // When the library's loaded handle is not the one bound, takes the new
    // one (possibly none) and forgets every entry point.
    void RefreshModule();

private:
    FARPROC GetProc(int nIndex);

    CString m_strLibrary;
    const LPCSTR* m_lpszNames;
    int m_nCount;
    HMODULE m_hLibrary = nullptr;
    FARPROC m_procs[16] = {};
    bool m_bLookedUp[16] = {};
};
