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
#include "SolutionFileHost.h"
#include "SolutionSelection.h"

#include <memory>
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
class CMainFrame : public CXTPMDIFrameWnd, public SolutionFileHost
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

    // ---- The solution tree, the settings pane and the design commands
    // (MainFrameDesign.cpp).
public:
    // Reading a solution file (ReadSolutionFile(path, frame)): a read
    // project joins m_Solution and its items the tree; failures show in an
    // "ERROR!" box.
    std::vector<std::string> OpenProjectNames() const override;
    void AddLoadedProject(std::unique_ptr<ProjectRecord> project) override;
    void AddToRecentFileList(const std::string& path) override;
    void ShowError(const std::string& message) override;
    // Writes the project's solution file (beside it first, then renamed
    // over it); an "ERROR!" box says why nothing was written.
    void WriteSolutionFile(const ProjectRecord& project);
    // A project that closes: the settings pane and the tree forget it.
    void ForgetProject(const ProjectRecord* pProject);
    // The editor tabs the tree brings a project's files to the front in.
    ProjectTabs& GetProjectTabs();
    // Until the editor windows come: the files a selection asked to open.
    RecordingProjectTabs m_projectTabsStandIn;

protected:
    void OnPacketAddPacket();
    void OnPacketDeletePacket();
    void OnFieldAddField();
    void OnFieldDeleteField();
    void OnProjectProperties();
    void OnProjectTlvSetting();

private:
    // The tree shows its selection in the settings pane and the tabs.
    void ConnectDesignPanes();
    // The tree's selected item when the command's enable rule holds; else nullptr.
    HTREEITEM SelectedItemFor(UINT nCommand) const;
};
