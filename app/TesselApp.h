#pragma once

#include "AfxStartup.h"
#include "CWinThread.h"

#include <memory>

class CMainFrame;
class CMultiDocTemplate;
class CView;

// The application object: start-up (common controls, OLE, profile, the
// template of the generated files' editor windows, the main frame).
class CtesselApp : public CWinApp
{
public:
    // Connects the toolkit's replaceable calls: its links open through the
    // framework's shell call (one replaceable function for every shell call
    // of the program), and the tab client's menus show as command-bar popups.
    CtesselApp();
    ~CtesselApp() override;

    BOOL InitInstance() override;
    // Closes the editor documents left (their buffers and parser threads
    // end with them) and deletes the template.
    int ExitInstance() override;
    // The first step of start-up: the syntax editor's lexer and the ribbon's
    // classes are registered by call, since a static library drops
    // registrars that nothing refers to.
    static void RegisterToolkitClasses();
    // Only paths that contain ".apb" (case-sensitive) join the list.
    void AddToRecentFileList(LPCTSTR lpszPathName) override;
    // Every editor view of the template's documents but the sender (which
    // changed them) takes the changed options (hint 2).
    void NotifyEditorOptionsChanged(CView* pSender);
    // Recent entry nID - 57616: read as a solution; a file that cannot be
    // opened loses its entry, silently.
    BOOL OnOpenRecentFile(UINT nID);

    // The template of the generated files' editor windows: kept here, never
    // registered, so the framework's New, Open and document list do not know it.
    CMultiDocTemplate* m_pGeneratedFileTemplate = nullptr;
    // The file named on the command line, opened as a solution once the
    // main frame shows; empty when none.
    CString m_strStartupSolution;

protected:
    // Reads the command line's file as Open does; a file that is no
    // solution file or cannot be opened is reported with its name.
    void OpenStartupSolution(CMainFrame& frame);
    // "E&xit": closes the main frame as its system menu would (the
    // framework has no handler of its own for it yet).
    void OnAppExit();
    DECLARE_MESSAGE_MAP()
};

extern CtesselApp theApp;
// The folder the Load Example command starts in; set while the main frame is created.
extern CString g_ExampleFolder;
