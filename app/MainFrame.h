#pragma once

#include "ProtocolSettingsPane.h"

#include "CImageList.h"
#include "CXTPDockingPaneManager.h"
#include "CXTPMDIFrameWnd.h"
#include "CXTPTabClientWnd.h"
#include "CommandRules.h"
#include "OutputEdit.h"
#include "SolutionPane.h"
#include "CXTPStatusBar.h"

#include <string>
#include <vector>

class CCmdUI;
class CXTPDockingPane;

// The one top-level window: menu bar, toolbar, status bar, the three panes
// and the MDI client of the editor windows. It owns the solution and
// decides when each command is enabled.
//
// Lifecycle: constructed by start-up, OnCreate builds the bars and panes,
// pane windows appear when a pane is first shown, DestroyWindow saves
// everything before the window goes.
class CMainFrame : public CXTPMDIFrameWnd
{
    DECLARE_DYNCREATE(CMainFrame)

public:
    CMainFrame() = default;
    ~CMainFrame() override;

    BOOL DestroyWindow() override;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

    // The state the enable rules look at, from the panes and the tree.
    [[nodiscard]] CommandState GetCommandState() const;

    // Adds one 16 x 16 image per bitmap of the module, white being
    // transparent. A bitmap that cannot be loaded, or whose image cannot be
    // added, shows "load bmp error" (both for one bitmap that is missing)
    // and the next one is tried.
    static void AddTreeBitmaps(CImageList& images, HINSTANCE hModule, const UINT* pIDs, int nCount);

    // Save All; Application III saves the projects and their editor tabs.
    void OnFileSaveAll();

    // The members in the order of their construction.
    CXTPTabClientWnd m_wndTabClient;  // the editor windows as tabs
    CProtocolSettingsPane m_paneProperties;
    CSolutionPane m_paneSolution;
    int m_bAutoFlag = 0;
    std::string m_strCompilerPath;
    CImageList m_imlTree;
    std::vector<ProjectRecord*> m_Solution;  // owned
    CXTPStatusBar m_wndStatusBar;
    CXTPDockingPaneManager m_paneManager;
    COutputEdit m_wndOutput;

protected:
    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnClose();
    LRESULT OnDockingPaneNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetCommandBars(WPARAM wParam, LPARAM lParam);
    void OnUpdateFrameCommand(CCmdUI* pCmdUI);
    void OnHelpTopics();
    void OnHelpWebPage();
    void OnHelpAbout();
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateStatusBar();
    BOOL CreateCommandBars();
    void CreateTreeImages();
    void CreatePanes();
    void AttachTabClient();
    void LoadConfig();
    BOOL AttachPaneWindow(CXTPDockingPane* pPane);
};
