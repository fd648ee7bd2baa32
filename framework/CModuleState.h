#pragma once

#include "FrameworkTypes.h"

// The module's instance handle and the handle resources are loaded from.
// Both start as the executable's; the resource handle can be switched (to a
// resource DLL, or for the length of one load) and switched back.
class CModuleState
{
public:
    CModuleState();

    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    HINSTANCE m_hCurrentResourceHandle = nullptr;
};

CModuleState* AfxGetModuleState();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);

// The module that holds the resource: the resource handle, else the
// instance handle; null when neither has it.
HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);
// The same for the string table block that holds string nID.
HINSTANCE AfxFindStringResourceHandle(UINT nID);

// Loads "RICHED32.DLL", which rich-edit windows need, once per process; it
// stays loaded. TRUE when it is there.
BOOL AfxInitRichEdit();
