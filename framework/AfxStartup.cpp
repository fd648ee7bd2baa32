/*
 * Runs a program's start-up. AfxWinMain stores the command line and show command in file-level
 * globals, then sets the application's instance and name. It then runs InitInstance, followed by
 * either the message loop or the exit path, and ends OLE only if AfxOleInit started it. The OLE
 * start and the shell call go through replaceable function objects held in function-local statics,
 * so a test can install its own and get the previous one back.
 */
#include "AfxStartup.h"

#include "CModuleState.h"
#include "CWinThread.h"
#include "CWnd.h"

#include <ole2.h>
#include <shellapi.h>

namespace {

AfxOleInitFunc& OleInitSeam()
{
    static AfxOleInitFunc s_func;
    return s_func;
}

AfxShellExecuteFunc& ShellExecuteSeam()
{
    static AfxShellExecuteFunc s_func;
    return s_func;
}

int g_nCmdShow = SW_SHOWDEFAULT;
// Set only by the system OleInitialize path, so a replaced OLE start never leads AfxWinMain to
// call OleUninitialize.
BOOL g_bOleStarted = FALSE;
CString g_strCmdLine;

CString ModuleTitle()
{
    char szPath[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, szPath, sizeof(szPath));
    CString strPath(szPath);
    CString strName = strPath.Mid(strPath.ReverseFind('\\') + 1);
    int nDot = strName.ReverseFind('.');
    return nDot > 0 ? strName.Left(nDot) : strName;
}

// String 57344 names the application when it was made without a name (the
// framework then took the program's file name).
void TakeNameFromResource(CWinApp* pApp)
{
    const UINT kAppNameString = 57344;
    char szName[256] = "";
    if (::LoadStringA(AfxGetResourceHandle(), kAppNameString, szName, sizeof(szName)) <= 0)
        return;
    // Only a name equal to the file title is replaced, so a name the application chose itself
    // stays.
    if (pApp->m_strAppName != ModuleTitle())
        return;
    // Tested before the name changes: a profile App.INI that follows App takes the new name, and
    // any other profile is kept.
    const BOOL bProfileByName = pApp->m_strProfileName == pApp->m_strAppName + ".INI";
    pApp->m_strAppName = szName;
    if (bProfileByName)
        pApp->m_strProfileName = pApp->m_strAppName + ".INI";
}

} // namespace

BOOL AfxOleInit()
{
    if (OleInitSeam())
        return OleInitSeam()();
    // A call after a successful start does not initialise again. After a failure the flag stays
    // FALSE, so the next call retries.
    if (g_bOleStarted)
        return TRUE;
    g_bOleStarted = SUCCEEDED(::OleInitialize(nullptr));
    return g_bOleStarted;
}

AfxOleInitFunc AfxSetOleInit(AfxOleInitFunc func)
{
    AfxOleInitFunc previous = OleInitSeam();
    OleInitSeam() = std::move(func);
    return previous;
}

void AfxEnableControlContainer()
{
}

HINSTANCE AfxShellExecute(HWND hWnd, LPCTSTR lpszOperation, LPCTSTR lpszFile, LPCTSTR lpszParameters,
                          LPCTSTR lpszDirectory, int nShowCmd)
{
    if (ShellExecuteSeam())
        return ShellExecuteSeam()(hWnd, lpszOperation, lpszFile, lpszParameters, lpszDirectory, nShowCmd);
    return ::ShellExecuteA(hWnd, lpszOperation, lpszFile, lpszParameters, lpszDirectory, nShowCmd);
}

AfxShellExecuteFunc AfxSetShellExecute(AfxShellExecuteFunc func)
{
    AfxShellExecuteFunc previous = ShellExecuteSeam();
    ShellExecuteSeam() = std::move(func);
    return previous;
}

void AfxParseCommandLine(LPCTSTR lpszCommandLine, CCommandLineInfo& rCmdInfo)
{
    // A null line reads as empty. Each pass skips blanks, then gathers one argument up to an
    // unquoted blank. Quote marks toggle grouping and are dropped, so -x "my file.txt" b yields my
    // file.txt and ignores b.
    const char* p = lpszCommandLine ? lpszCommandLine : "";
    while (*p)
    {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (!*p)
            break;
        CString strArgument;
        BOOL bQuoted = FALSE;
        for (; *p && (bQuoted || (*p != ' ' && *p != '\t')); ++p)
        {
            if (*p == '"')
                bQuoted = !bQuoted;
            else
                strArgument += *p;
        }
        // Switches and the empty argument from a bare pair of quotes are skipped. Once FileOpen is
        // set, later plain arguments fail the test.
        const BOOL bSwitch = !strArgument.IsEmpty() && (strArgument[0] == '/' || strArgument[0] == '-');
        if (!bSwitch && !strArgument.IsEmpty() && rCmdInfo.m_nShellCommand != CCommandLineInfo::FileOpen)
        {
            rCmdInfo.m_nShellCommand = CCommandLineInfo::FileOpen;
            rCmdInfo.m_strFileName = strArgument;
        }
    }
}

BOOL AfxProcessShellCommand(CWinApp* pApp, const CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand)
    {
    case CCommandLineInfo::FileOpen:
        return pApp->OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::FileNew:
        // A new document through the first template, when there is one.
        if (pApp->GetDocTemplateCount() > 0)
            return pApp->OpenDocumentFile(nullptr) != nullptr;
        return TRUE;
    default:
        return TRUE;
    }
}

void AfxSetStartupArguments(LPCTSTR lpszCmdLine, int nCmdShow)
{
    g_nCmdShow = nCmdShow;
    g_strCmdLine = lpszCmdLine ? lpszCmdLine : "";
}

int AfxGetCmdShow()
{
    return g_nCmdShow;
}

LPCTSTR AfxGetCmdLine()
{
    return g_strCmdLine;
}

BOOL AfxWinInit(HINSTANCE hInstance, LPTSTR lpCmdLine, int nCmdShow)
{
    // Stored before the application check, so AfxGetCmdLine and AfxGetCmdShow hold the arguments
    // even when this returns FALSE.
    AfxSetStartupArguments(lpCmdLine, nCmdShow);
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return FALSE;
    pApp->m_hInstance = hInstance;
    TakeNameFromResource(pApp);
    return TRUE;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow)
{
    if (!AfxWinInit(hInstance, lpCmdLine, nCmdShow))
        return -1;
    CWinApp* pApp = AfxGetApp();
    int nResult = 0;
    if (!pApp->InitInstance())
    {
        // The exit path runs without the loop; a window left over is destroyed.
        if (pApp->m_pMainWnd && ::IsWindow(pApp->m_pMainWnd->GetSafeHwnd()))
            pApp->m_pMainWnd->DestroyWindow();
        nResult = pApp->ExitInstance();
    }
    else
    {
        nResult = pApp->Run();
    }
    // Ended after both paths, so exit code still runs with OLE up. Clearing the flag lets a later
    // AfxOleInit start it again.
    if (g_bOleStarted)
        ::OleUninitialize();
    g_bOleStarted = FALSE;
    return nResult;
}
