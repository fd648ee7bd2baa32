/*
 * Looks up the two desktop-composition functions by name and forwards calls to them. When a
 * function cannot be found, each call returns a fixed result instead: FALSE from DwmDefWindowProc
 * and E_FAIL from DwmExtendFrameIntoClientArea.
 */
#include "CXTPDwmApi.h"

#include <uxtheme.h>

namespace {

// The names must stay in the order of the Function enum, because each name is looked up by its
// index.
const LPCSTR kFunctionNames[CXTPDwmFunctions::fnCount] = {"DwmDefWindowProc", "DwmExtendFrameIntoClientArea"};

} // namespace

CXTPDwmFunctions::CXTPDwmFunctions(LPCSTR lpszLibrary) : CXTPLibraryFunctions(lpszLibrary, kFunctionNames, fnCount)
{
}

CXTPDwmFunctions* GetDwmFunctions()
{
    static CXTPDwmFunctions s_functions;
    return &s_functions;
}

BOOL CXTPDwmApi::DwmDefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* plResult)
{
    auto pfn = m_pFunctions->Get<BOOL(WINAPI*)(HWND, UINT, WPARAM, LPARAM, LRESULT*)>(
        CXTPDwmFunctions::fnDwmDefWindowProc);
    // Missing means "not handled": E_FAIL would read as TRUE.
    return pfn ? pfn(hWnd, message, wParam, lParam, plResult) : FALSE;
}

HRESULT CXTPDwmApi::DwmExtendFrameIntoClientArea(HWND hWnd, int nLeft, int nRight, int nTop, int nBottom)
{
    auto pfn = m_pFunctions->Get<HRESULT(WINAPI*)(HWND, const MARGINS*)>(
        CXTPDwmFunctions::fnDwmExtendFrameIntoClientArea);
    if (!pfn)
        return E_FAIL;
    // MARGINS fields run left, right, top, bottom, the same order as the parameters.
    MARGINS margins = {nLeft, nRight, nTop, nBottom};
    return pfn(hWnd, &margins);
}
