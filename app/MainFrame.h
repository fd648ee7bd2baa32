#pragma once

#include "ProtocolSettingsPane.h"

#include "BuildCommands.h"
#include "CImageList.h"
#include "CommandHost.h"
#include "CXTPDockingPaneManager.h"
#include "CXTPMDIFrameWnd.h"
#include "CXTPTabClientWnd.h"
#include "CommandRules.h"
#include "OutputEdit.h"
#include "SolutionPane.h"
#include "CXTPStatusBar.h"
#include "SolutionFileHost.h"
#include "SolutionSelection.h"

#include "TabClientTabs.h"
#include "ToolProcessLauncher.h"
#include "Win32FileOperations.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CCmdUI;
class CDocument;
class CXTPDockingPane;
class CXTPTabManagerItem;

// The one top-level window: menu bar, toolbar, status bar, the three panes
// and the MDI client of the editor windows. It owns the solution and
// decides when each command is enabled.
//
// Lifecycle: constructed by start-up, OnCreate builds the bars and panes,
// pane windows appear when a pane is first shown, DestroyWindow saves
// everything before the window goes.
class CMainFrame : public CXTPMDIFrameWnd, public SolutionFileHost, public CommandHost
{
    DECLARE_DYNCREATE(CMainFrame)

public:
    CMainFrame() = default;
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // While OnCreate builds the frame, which is not shown yet, a layout is
    // only noted; OnCreate lays the frame out once at its end.
    void RecalcLayout(BOOL bNotify = TRUE) override;

    // The state the enable rules look at, from the panes and the tree.
    [[nodiscard]] CommandState GetCommandState() const;

    // Adds one 16 x 16 image per bitmap of the module, white being
    // transparent. A bitmap that cannot be loaded, or whose image cannot be
    // added, shows "load bmp error" (both for one bitmap that is missing)
    // and the next one is tried.
    static void AddTreeBitmaps(CImageList& images, HINSTANCE hModule, const UINT* pIDs, int nCount);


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
    void OnDestroy();
    // A colouring scheme file the editor refused (posted from the thread
    // that loaded it; lParam an owned std::string of the message).
    LRESULT OnSchemeRefused(WPARAM wParam, LPARAM lParam);
    LRESULT OnDockingPaneNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetCommandBars(WPARAM wParam, LPARAM lParam);
    void OnUpdateFrameCommand(CCmdUI* pCmdUI);
    void OnHelpTopics();
    void OnHelpWebPage();
    void OnHelpAbout();
    DECLARE_MESSAGE_MAP()

private:
    int CreateParts(LPCREATESTRUCTA lpcs);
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
    void AddLoadedProject(std::unique_ptr<ProjectRecord> project, const std::string& file) override;
    void AddToRecentFileList(const std::string& path) override;
    void ShowError(const std::string& message) override;
    // Writes the project's solution file (beside it first, then renamed
    // over it); an "ERROR!" box says why nothing was written. A file there
    // that this run neither opened, created nor wrote (another project's,
    // when a project's file was renamed or copied) is replaced only when
    // the user says so.
    void WriteSolutionFile(const ProjectRecord& project) override;
    // A project that closes: the settings pane and the tree forget it.
    void ForgetProject(const ProjectRecord* pProject);
    // The editor tabs the tree brings a project's files to the front in.
    ProjectTabs& GetProjectTabs();
    // Gives the tree the items of the projects read before it existed.
    void ShowProjectsInTree();

    // ---- Solution, build and tool commands (MainFrameSolution.cpp).
public:
    // CommandHost: what the generation and build commands use of the frame.
    ProjectRecord* CurrentProject() override;
    std::vector<ProjectRecord*> Projects() override { return m_Solution; }
    void SaveCurrentProject() override { OnFileSave(); }
    std::string ProgramFolder() const override;
    std::string CompilerPath() const override { return m_strCompilerPath; }

    void OnFileNew();
    void OnFileOpen();
    void OnFileLoadExampleProject();
    // The current project's solution file and its visible tabs.
    void OnFileSave();
    // Every project's solution file and its own four tabs, into its own
    // folder; one "ERROR!" box names what could not be saved.
    void OnFileSaveAll();
    void OnFileClose();
    void OnFileCloseAll();
    // Deletes the subtree of the first project item so named.
    void RemoveProjectFromTree(const std::string& name);
    void OnBuildGenerateCode();
    void OnBuildGenerateProtocolStructDiagram();
    void OnBuildCompile();
    void OnBuildCompileDemo();
    void OnBuildRunDemo();
    void OnBuildGenerateMakefile();
    void OnToolsOption();

    // Saves every project and tab, each on its own; when any fails, one
    // message names the failures and asks whether to exit anyway (default:
    // stay). TRUE when the program may end; the documents are then closed
    // when asked (not at a session's end, which another program may cancel).
    BOOL SaveAllForExit(BOOL bCloseDocuments = TRUE);
    // The tab client's item of a tab index, and the document shown in it.
    CXTPTabManagerItem* TabItem(int nIndex) const;
    static CDocument* TabDocument(const CXTPTabManagerItem* pItem);
    // Opens the project's generated files that have no tab, as a selection
    // does (created empty when missing, opened, saved at once).
    void OpenMissingTabs(const ProjectRecord& project);
    // Activates the next (or previous) MDI child whose tab is shown.
    void ActivateNextShownChild(BOOL bPrevious);

    std::unique_ptr<Win32FileOperations> m_pFiles;
    std::unique_ptr<ToolProcessLauncher> m_pTools;
    std::unique_ptr<BuildCommands> m_pBuild;
    std::unique_ptr<CTabClientTabs> m_pTabs;

private:
    // The solution file each project was opened from or created as.
    std::map<const ProjectRecord*, std::string> m_projectFiles;
    // The solution files (SolutionFileKey) this run opened, created or wrote.
    std::set<std::string> m_knownFiles;

    // The solution's order without the project; its record is deleted.
    void DropProject(ProjectRecord* pProject);
    // Saves every project's solution file and its own tabs, each on its
    // own; what could not be saved, a line each ("" when all was).
    std::string SaveAllProjects();
    // Writes the project's solution file as WriteSolutionFile does; "" when
    // written or kept at the user's word, else why it failed.
    std::string SaveProjectFile(const ProjectRecord& project);
    // Whether the file may be written: one this run opened, created or
    // wrote, no file at all, or the user's Yes to the question naming it
    // and the file the project came from.
    BOOL MayReplaceSolutionFile(const ProjectRecord& project, const std::string& path);
    // The full, lower-cased path by which solution files are compared.
    static std::string SolutionFileKey(const std::string& path);
    // Saves the tab into the folder under its file name; FALSE (with the
    // reason in pError when given) when it could not be written.
    BOOL SaveTab(CXTPTabManagerItem* pItem, const std::string& folder, std::string* pError = nullptr);
    // Saves and closes the project's own tabs (at most its four files).
    void CloseProjectTabs(const ProjectRecord& project);
    // Removes the project from the tree with the tree's selection handling off.
    void RemoveProjectQuietly(const std::string& name);
    LRESULT OnQueryEndSession(WPARAM wParam, LPARAM lParam);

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

    BOOL m_bCreating = FALSE;  // inside OnCreate: layouts are only noted
};
