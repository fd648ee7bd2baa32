/*
 * Starts and stops the application. The constructor hooks the toolkit's shell and popup calls.
 * InitInstance registers toolkit classes, sets up OLE, the profile and recent-file list, creates
 * the unregistered editor template and loads the main frame. A command-line file is held back from
 * the framework and read as a solution after the frame shows. ExitInstance closes the template's
 * documents. The template is also the source of the editor views notified of option changes.
 */
#include "TesselApp.h"

#include "AppResourceIds.h"
#include "CDocTemplate.h"
#include "CXTHyperLink.h"
#include "CXTPCommandBars.h"
#include "CXTPRibbonBar.h"
#include "CXTPSyntaxEditLexSchemeRegistry.h"
#include "CXTPTabClientWnd.h"
#include "GeneratedFileWindows.h"
#include "MainFrame.h"
#include "CRecentFileList.h"
#include "CXTPSyntaxEditDoc.h"
#include "SolutionFileHost.h"
#include "AfxMessageMap.h"
#include "AppMessageBox.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* const kRegistryKey = "Morvane-Wendrel Applications";
const UINT kRecentFiles = 4;
const DWORD kFrameStyle = 0x00CF8000;  // an overlapped window that adds the document name to its title

} // namespace

// Handler signature: void ().
BEGIN_MESSAGE_MAP(CtesselApp, CWinApp)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 15, OnOpenRecentFile)
END_MESSAGE_MAP()

CtesselApp::CtesselApp()
{
    // Every toolkit hyperlink goes through AfxShellExecute, with its handle returned as an
    // integer.
    CXTHyperLink::SetShellExecute([](HWND hWnd, LPCTSTR lpszOperation, LPCTSTR lpszFile, LPCTSTR lpszParameters,
                                     LPCTSTR lpszDirectory, int nShowCmd) {
        return reinterpret_cast<INT_PTR>(
            AfxShellExecute(hWnd, lpszOperation, lpszFile, lpszParameters, lpszDirectory, nShowCmd));
    });
    // With TPM_RETURNCMD the chosen command, 0 for none.
    CXTPTabClientWnd::SetTrackPopupBar([](CXTPCommandBars*, CXTPPopupBar* pPopupBar, UINT nFlags, int x, int y,
                                          CWnd* pOwner, LPCRECT lpExclude) {
        // The popup's result becomes the tab client's return value.
        return static_cast<UINT>(CXTPCommandBars::TrackPopupBar(pPopupBar, nFlags, x, y, pOwner, lpExclude));
    });
}

CtesselApp::~CtesselApp()
{
    // ExitInstance has usually deleted the template and set it to nullptr, which makes this delete
    // do nothing.
    delete m_pGeneratedFileTemplate;
}

void CtesselApp::RegisterToolkitClasses()
{
    XTPSyntaxEditInstallLexer();
    XTPRegisterRibbonClasses();
}

BOOL CtesselApp::InitInstance()
{
    // Must run before any window that uses the lexer or the ribbon is created.
    RegisterToolkitClasses();
    // The framework's own initialisation has nothing to add for the GUI
    // thread of an application (its base answers FALSE for worker threads).
    ::InitCommonControls();
    // Without OLE the user is told and start-up ends.
    if (!AfxOleInit())
    {
        AfxMessageBox(IDS_OLE_INIT_FAILED);
        return FALSE;
    }
    AfxEnableControlContainer();
    // The profile is named by string 57344; once it is placed, the
    // application's name is the program's title, which the framework's
    // message boxes carry.
    m_strAppName.LoadString(IDS_APP_NAME);
    SetRegistryKey(kRegistryKey);
    m_strAppName.LoadString(IDR_MAINFRAME);
    // Keeps up to four recent files in the profile.
    LoadStdProfileSettings(kRecentFiles);
    // The editor keeps its settings in the same profile.
    static CAppSyntaxEditProfile s_editorProfile;
    XTPSetSyntaxEditProfile(&s_editorProfile);
    // Not passed to AddDocTemplate; see the member's comment.
    m_pGeneratedFileTemplate = new CMultiDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CtesselDoc),
                                                     RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CtesselView));

    CMainFrame* pMainFrame = new CMainFrame;
    // A frame that fails to load is deleted here, and start-up ends.
    if (!pMainFrame->LoadFrame(IDR_MAINFRAME, kFrameStyle, nullptr, nullptr))
    {
        delete pMainFrame;
        return FALSE;
    }
    // Set before the shell command runs, so the framework finds the main window.
    m_pMainWnd = pMainFrame;

    // An argument never ends start-up: no template is registered, so the
    // framework could not open it. The file is opened as a solution below.
    CCommandLineInfo cmdInfo;
    AfxParseCommandLine(AfxGetCmdLine(), cmdInfo);
    if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen)
    {
        m_strStartupSolution = cmdInfo.m_strFileName;
        cmdInfo.m_nShellCommand = CCommandLineInfo::FileNothing;
    }
    // With FileOpen turned into FileNothing, only the other shell commands reach the framework.
    if (!AfxProcessShellCommand(this, cmdInfo))
        return FALSE;

    pMainFrame->ShowWindow(AfxGetCmdShow());
    pMainFrame->UpdateWindow();
    // Read only after the frame is shown, so the error boxes and the loaded solution have a
    // visible owner.
    if (!m_strStartupSolution.IsEmpty())
        OpenStartupSolution(*pMainFrame);
    return TRUE;
}

void CtesselApp::OpenStartupSolution(CMainFrame& frame)
{
    const std::string path = static_cast<LPCTSTR>(m_strStartupSolution);
    // ".apb" may stand anywhere in the path and is case-sensitive; "x.apb.txt" passes.
    if (path.find(".apb") == std::string::npos)
    {
        ShowErrorBox(frame.GetSafeHwnd(), "the file " + path + " is not a solution file (*.apb)!");
        return;
    }
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    // A missing path and a folder are both reported as unopenable.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
    {
        ShowErrorBox(frame.GetSafeHwnd(), "cannot open the file " + path + "!");
        return;
    }
    ReadSolutionFile(path, frame);
}

int CtesselApp::ExitInstance()
{
    if (m_pGeneratedFileTemplate)
    {
        // TRUE closes the documents as at session end.
        m_pGeneratedFileTemplate->CloseAllDocuments(TRUE);
        delete m_pGeneratedFileTemplate;
        // Nulled so the destructor does not delete the template again.
        m_pGeneratedFileTemplate = nullptr;
    }
    return CWinApp::ExitInstance();
}

void CtesselApp::NotifyEditorOptionsChanged(CView* pSender)
{
    if (!m_pGeneratedFileTemplate)
        return;
    for (int i = 0; i < m_pGeneratedFileTemplate->GetDocumentCount(); ++i)
    {
        // Documents of another type are skipped.
        CXTPSyntaxEditDoc* pDoc = dynamic_cast<CXTPSyntaxEditDoc*>(m_pGeneratedFileTemplate->GetDocument(i));
        if (!pDoc)
            continue;
        pDoc->UpdateAllViews(pSender, 2, nullptr);
    }
}

BOOL CtesselApp::OnOpenRecentFile(UINT nID)
{
    const int nIndex = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    // The map routes 16 ids, but the list may be shorter; an id past its size is ignored.
    if (!m_pRecentFileList || nIndex < 0 || nIndex >= m_pRecentFileList->GetSize())
        return TRUE;
    const std::string path = static_cast<LPCTSTR>((*m_pRecentFileList)[nIndex]);
    // Opened only to prove the file is readable, then closed before the solution is read.
    FILE* pFile = std::fopen(path.c_str(), "rt");
    if (!pFile)
    {
        m_pRecentFileList->Remove(nIndex);
        return TRUE;
    }
    std::fclose(pFile);
    // Nothing is read when the main window is not a CMainFrame.
    if (CMainFrame* pFrame = dynamic_cast<CMainFrame*>(m_pMainWnd))
        ReadSolutionFile(path, *pFrame);
    // TRUE marks the command handled, so routing stops.
    return TRUE;
}

void CtesselApp::OnAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

void CtesselApp::AddToRecentFileList(LPCTSTR lpszPathName)
{
    // A null path is never added.
    if (lpszPathName && std::strstr(lpszPathName, ".apb"))
        CWinApp::AddToRecentFileList(lpszPathName);
}
