#pragma once

#include "AfxStartup.h"
#include "CWinThread.h"

#include <memory>

class CMultiDocTemplate;

// The application object: start-up (common controls, OLE, profile, the
// template of the generated files' editor windows, the main frame).
class CtesselApp : public CWinApp
{
public:
    CtesselApp() = default;
    ~CtesselApp() override;

    BOOL InitInstance() override;
    void AddToRecentFileList(LPCTSTR lpszPathName) override;

    // The template of the generated files' editor windows: kept here, never
    // registered, so the framework's New, Open and document list do not know it.
    CMultiDocTemplate* m_pGeneratedFileTemplate = nullptr;
    // A solution file named on the command line, kept for the solution
    // commands to open; empty when none.
    CString m_strStartupSolution;

protected:
    // "E&xit": closes the main frame as its system menu would (the
    // framework has no handler of its own for it yet).
    void OnAppExit();
    DECLARE_MESSAGE_MAP()
};

extern CtesselApp theApp;
// The folder the Load Example command starts in; set while the main frame is created.
extern CString g_ExampleFolder;
