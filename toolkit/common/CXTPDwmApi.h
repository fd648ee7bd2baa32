#pragma once

#include "CXTPLibraryFunctions.h"

// The two desktop-composition functions of dwmapi.dll, bound at run time.
class CXTPDwmFunctions : public CXTPLibraryFunctions
{
public:
    enum Function
    {
        fnDwmDefWindowProc,
        fnDwmExtendFrameIntoClientArea,
        fnCount
    };

    // The library name is there for tests.
    explicit CXTPDwmFunctions(LPCSTR lpszLibrary = "dwmapi.dll");
};

// The process-wide table.
CXTPDwmFunctions* GetDwmFunctions();

// A caller makes one on the stack and calls it; without the library or the
// function the calls fail harmlessly.
class CXTPDwmApi
{
public:
    explicit CXTPDwmApi(CXTPDwmFunctions* pFunctions = GetDwmFunctions()) : m_pFunctions(pFunctions) {}

    // TRUE when composition handled the message (*plResult then holds its
    // answer); FALSE when it did not or cannot.
    BOOL DwmDefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* plResult);
    // E_FAIL when unavailable.
    HRESULT DwmExtendFrameIntoClientArea(HWND hWnd, int nLeft, int nRight, int nTop, int nBottom);

private:
    CXTPDwmFunctions* m_pFunctions;
};
