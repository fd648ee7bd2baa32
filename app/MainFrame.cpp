/*
 * Creates and runs the application's MDI main frame. OnCreate sets m_bCreating while CreateParts
 * builds, in order, the base frame, the status and command bars, the docking panes, the tree
 * images, the tab, file, tool and build helpers, the tab client and the configuration. Layout
 * requests during that time are only deferred, and one RecalcLayout follows. Pane windows are
 * created when the docking manager first reports a pane as shown. Scheme load errors come from
 * other threads as a posted message that owns a heap string: OnSchemeRefused frees it after
 * showing it, and OnDestroy frees any still queued. Every update handler in the map asks
 * IsCommandEnabled with the state built by GetCommandState.
 */
#include "MainFrame.h"

#include "AboutDlg.h"
#include "AfxStartup.h"
#include "AppConfig.h"
#include "AppMessageBox.h"
#include "AfxWindowMessages.h"
#include "AppResourceIds.h"
#include "CCmdUI.h"
#include "CModuleState.h"
#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPControls.h"
#include "CXTPDockingPane.h"
#include "CXTPMenuBar.h"
#include "CXTPPaintManager.h"
#include "CXTPPopupBar.h"
#include "CXTPSyntaxEditCtrl.h"
#include "CXTPSyntaxEditLexSchemeRegistry.h"
#include "CXTPTabPaintManager.h"
#include "CXTPToolBar.h"
#include "CWinThread.h"
#include "PrivateProfile.h"
#include "ProtocolCodes.h"
#include "TabClientTabs.h"
#include "ToolProcessLauncher.h"
#include "Win32FileOperations.h"

// The folder of the example solutions, set while the frame is created.
CString g_ExampleFolder;

// Lets the framework create the frame from its runtime class, as document templates and
// DECLARE_DYNCREATE expect.
IMPLEMENT_DYNCREATE(CMainFrame, CXTPMDIFrameWnd)

namespace {

const DWORD kStatusBarStyle = 0x50008200;  // child, visible, docked at the bottom
const DWORD kMenuBarShowsChildSystemMenu = 0x2000;
const int kCommandBarTheme = 4;
const int kPaneTheme = 9;
const int kAllPaneKeys = 15;
const DWORD kPanesShowMenuButton = 0x10;
// The two pictures of bitmap IDB_PANE_ICONS, stored as the panes' icons
// under these ids, and the colour that is transparent in them.
const int kPaneIconIds[] = {4000, 4001};
const COLORREF kPaneIconMask = RGB(0, 255, 0);
const DWORD kPaneWindowStyle = 0x56000000;  // child, visible, clip siblings and children
// The navigation buttons of the tab rows: no arrows (not even when the tabs
// do not fit) and no close button.
const DWORD kTabClientFlags = xtpWorkspaceHideArrows | xtpWorkspaceHideClose | xtpWorkspaceHideArrowsAlways;
const char* const kWebPage = "https://www.example.org/lantrove";

// The 0 entry is the separator pane that holds message text. The other three show the Caps Lock,
// Num Lock and Scroll Lock states.
const UINT kIndicators[] = {0, IDS_INDICATOR_CAPS, IDS_INDICATOR_NUM, IDS_INDICATOR_SCRL};

// Posted by the editor's scheme registry when it refuses a scheme file.
const UINT kSchemeRefusedMessage = WM_APP + 1;

// The tree's images, in the order of their indexes.
const UINT kTreeBitmaps[] = {IDB_TREE_ROOT, IDB_TREE_PROJECT, IDB_TREE_HEAD,
                             IDB_TREE_PACKET_FOLDER, IDB_TREE_PACKET, IDB_TREE_FIELD};

} // namespace

// Handler signatures: int OnCreate(LPCREATESTRUCTA); void OnClose();
// LRESULT (WPARAM, LPARAM) for messages; void (CCmdUI*) for updates; void () for commands.
BEGIN_MESSAGE_MAP(CMainFrame, CXTPMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_MESSAGE(kSchemeRefusedMessage, OnSchemeRefused)
    ON_MESSAGE(XTPWM_DOCKINGPANE_NOTIFY, OnDockingPaneNotify)
    ON_MESSAGE(XTPWM_CREATECOMMANDBAR, OnGetCommandBars)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_PROJECT, OnUpdateFrameCommand)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_ALL, OnUpdateFrameCommand)
    ON_UPDATE_COMMAND_UI(ID_FILE_CLOSE_PROJECT, OnUpdateFrameCommand)
    ON_UPDATE_COMMAND_UI(ID_FILE_CLOSE_ALL, OnUpdateFrameCommand)
    ON_UPDATE_COMMAND_UI(ID_PACKET_ADD, OnUpdateFrameCommand)
    ON_UPDATE_COMMAND_UI(ID_PACKET_DELETE, OnUpdateFrameCommand)
    ON_UPDATE_COMMAND_UI(ID_FIELD_ADD, OnUpdateFrameCommand)
    ON_UPDATE_COMMAND_UI(ID_FIELD_DELETE, OnUpdateFrameCommand)
    ON_UPDATE_COMMAND_UI(ID_PROJECT_PROPERTIES, OnUpdateFrameCommand)
    ON_UPDATE_COMMAND_UI(ID_PROJECT_TLV_SETTING, OnUpdateFrameCommand)
    ON_UPDATE_COMMAND_UI(ID_BUILD_DIAGRAM, OnUpdateFrameCommand)
    ON_UPDATE_COMMAND_UI(ID_BUILD_MAKEFILE, OnUpdateFrameCommand)
    ON_UPDATE_COMMAND_UI(ID_BUILD_GENERATE_CODE, OnUpdateFrameCommand)
    ON_UPDATE_COMMAND_UI(ID_BUILD_COMPILE, OnUpdateFrameCommand)
    ON_UPDATE_COMMAND_UI(ID_BUILD_COMPILE_DEMO, OnUpdateFrameCommand)
    ON_UPDATE_COMMAND_UI(ID_BUILD_RUN_DEMO, OnUpdateFrameCommand)
    ON_MESSAGE(WM_QUERYENDSESSION, OnQueryEndSession)
    ON_COMMAND(ID_FILE_NEW_SOLUTION, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN_SOLUTION, OnFileOpen)
    ON_COMMAND(ID_FILE_LOAD_EXAMPLE, OnFileLoadExampleProject)
    ON_COMMAND(ID_FILE_SAVE_PROJECT, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_ALL, OnFileSaveAll)
    ON_COMMAND(ID_FILE_CLOSE_PROJECT, OnFileClose)
    ON_COMMAND(ID_FILE_CLOSE_ALL, OnFileCloseAll)
    ON_COMMAND(ID_BUILD_GENERATE_CODE, OnBuildGenerateCode)
    ON_COMMAND(ID_BUILD_DIAGRAM, OnBuildGenerateProtocolStructDiagram)
    ON_COMMAND(ID_BUILD_COMPILE, OnBuildCompile)
    ON_COMMAND(ID_BUILD_COMPILE_DEMO, OnBuildCompileDemo)
    ON_COMMAND(ID_BUILD_RUN_DEMO, OnBuildRunDemo)
    ON_COMMAND(ID_BUILD_MAKEFILE, OnBuildGenerateMakefile)
    ON_COMMAND(ID_TOOLS_OPTION, OnToolsOption)
    ON_COMMAND(ID_HELP_TOPICS, OnHelpTopics)
    ON_COMMAND(ID_HELP_WEBPAGE, OnHelpWebPage)
    ON_COMMAND(ID_HELP_ABOUT, OnHelpAbout)
    ON_COMMAND(ID_PACKET_ADD, OnPacketAddPacket)
    ON_COMMAND(ID_PACKET_DELETE, OnPacketDeletePacket)
    ON_COMMAND(ID_FIELD_ADD, OnFieldAddField)
    ON_COMMAND(ID_FIELD_DELETE, OnFieldDeleteField)
    ON_COMMAND(ID_PROJECT_PROPERTIES, OnProjectProperties)
    ON_COMMAND(ID_PROJECT_TLV_SETTING, OnProjectTlvSetting)
END_MESSAGE_MAP()

CMainFrame::~CMainFrame()
{
    // The records are raw pointers that the frame owns, so each is deleted here; the vector itself
    // goes afterwards.
    for (ProjectRecord* pProject : m_Solution)
        delete pProject;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs)
{
    return CXTPMDIFrameWnd::PreCreateWindow(cs);
}


int CMainFrame::OnCreate(LPCREATESTRUCTA lpcs)
{
    // Each bar, pane and the tab client asks for a layout as it comes
    // (ten of them, each placing every pane); nothing is shown yet, so the
    // frame is laid out once, when all of them are there.
    m_bCreating = TRUE;
    const int nResult = CreateParts(lpcs);
    m_bCreating = FALSE;
    // Clears the flags that the deferred layouts left, so no second layout runs at the next idle
    // time. On -1 the window is not laid out at all.
    m_nIdleFlags &= ~(idleLayout | idleNotify);
    if (nResult != -1)
        RecalcLayout();
    return nResult;
}

void CMainFrame::RecalcLayout(BOOL bNotify)
{
    if (m_bCreating)
    {
        // Only marks a layout as pending; OnCreate clears that mark again.
        DelayRecalcLayout(bNotify);
        return;
    }
    CXTPMDIFrameWnd::RecalcLayout(bNotify);
}

int CMainFrame::CreateParts(LPCREATESTRUCTA lpcs)
{
    // The base frame must exist before any bar or pane is attached to it; a failure stops creation
    // at once.
    if (CXTPMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!CreateStatusBar() || !CreateCommandBars())
        return -1;
    CXTPPaintManager::SetTheme(kCommandBarTheme);
    GetCommandBars()->GetOptions()->bAlwaysShowFullMenus = FALSE;

    // The docking manager must be installed before CreatePanes and the theme use it.
    m_paneManager.InstallDockingPanes(this, TRUE);
    m_paneManager.SetTheme(kPaneTheme);
    CreateTreeImages();
    CreatePanes();
    // BuildCommands keeps references to the output window, the file helper and the tool helper, so
    // m_pFiles and m_pTools are created before it.
    m_pTabs = std::make_unique<CTabClientTabs>(*this);
    m_pFiles = std::make_unique<Win32FileOperations>();
    m_pTools = std::make_unique<ToolProcessLauncher>();
    m_pBuild = std::make_unique<BuildCommands>(*this, m_wndOutput, *m_pFiles, *m_pTools);
    ConnectDesignPanes();
    AttachTabClient();
    LoadConfig();
    // No separator is added, as with help.chm below, so the module directory is used as
    // GetModuleDirectory returns it.
    g_ExampleFolder = GetModuleDirectory() + "example";
    // Scheme files load on the thread of the first editor or of the file
    // monitor: the message is shown by the frame, on its own thread.
    const HWND hFrame = GetSafeHwnd();
    CXTPSyntaxEditLexSchemeRegistry::SetLoadErrorHandler([hFrame](const CString& strPath, const CString& strError) {
        // The heap string belongs to the posted message. OnSchemeRefused or OnDestroy deletes it,
        // or it is deleted here when posting fails.
        auto* pText = new std::string("the colouring scheme " + std::string(strPath.GetString()) +
                                      " is not used: " + std::string(strError.GetString()) + "!");
        if (!::PostMessageA(hFrame, kSchemeRefusedMessage, 0, reinterpret_cast<LPARAM>(pText)))
            delete pText;
    });
    // Placed against the solution pane, so it comes after CreatePanes has made that pane.
    m_paneManager.CreatePane(IDP_PANE_PROPERTIES, CRect(0, 0, 180, 140), 1,
                             m_paneManager.FindPane(IDP_PANE_SOLUTION));
    return 0;
}

void CMainFrame::OnDestroy()
{
    // Unhooked first, so no new message can be posted while the queue is drained.
    CXTPSyntaxEditLexSchemeRegistry::SetLoadErrorHandler(nullptr);
    MSG msg;
    // The filter range takes only this message for this window; each lParam is a string that
    // OnSchemeRefused would otherwise have freed.
    while (::PeekMessageA(&msg, GetSafeHwnd(), kSchemeRefusedMessage, kSchemeRefusedMessage, PM_REMOVE))
        delete reinterpret_cast<std::string*>(msg.lParam);
    CXTPMDIFrameWnd::OnDestroy();
}

LRESULT CMainFrame::OnSchemeRefused(WPARAM, LPARAM lParam)
{
    // The unique_ptr frees the string even when ShowError throws.
    std::unique_ptr<std::string> pText(reinterpret_cast<std::string*>(lParam));
    ShowError(*pText);
    return 0;
}

BOOL CMainFrame::CreateStatusBar()
{
    // The count comes from the array, so all four indicator panes are set.
    if (!m_wndStatusBar.Create(this, kStatusBarStyle, IDC_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(sizeof(kIndicators) / sizeof(kIndicators[0]))))
        return FALSE;
    // The message pane starts with the idle text, as it shows after a prompt.
    SetMessageText(AFX_IDS_IDLEMESSAGE);
    return TRUE;
}

BOOL CMainFrame::CreateCommandBars()
{
    if (!InitCommandBars() || !GetCommandBars())
        return FALSE;
    // A missing menu bar or toolbar fails the frame's creation.
    CXTPMenuBar* pMenuBar = GetCommandBars()->SetMenu("Menu Bar", IDR_MAINFRAME);
    if (!pMenuBar)
        return FALSE;
    pMenuBar->SetFlags(kMenuBarShowsChildSystemMenu);
    CXTPToolBar* pToolBar = GetCommandBars()->Add("Standard", xtpBarTop);
    return pToolBar && pToolBar->LoadToolBar(IDR_MAINFRAME);
}

void CMainFrame::CreateTreeImages()
{
    // 16 x 16 images, 32-bit with a mask; the list starts with room for 7 and grows by 2.
    if (!m_imlTree.Create(16, 16, ILC_COLOR32 | ILC_MASK, 7, 2))
        return;
    AddTreeBitmaps(m_imlTree, AfxGetResourceHandle(), kTreeBitmaps,
                   static_cast<int>(sizeof(kTreeBitmaps) / sizeof(kTreeBitmaps[0])));
}

void CMainFrame::AddTreeBitmaps(CImageList& images, HINSTANCE hModule, const UINT* pIDs, int nCount)
{
    for (int i = 0; i < nCount; ++i)
    {
        CBitmap bitmap;
        // When LoadBitmapA fails, Attach gets a null handle and fails too, so bLoaded reports the
        // load.
        const BOOL bLoaded = bitmap.Attach(::LoadBitmapA(hModule, MAKEINTRESOURCEA(pIDs[i])));
        if (!bLoaded)
            AfxMessageBox("load bmp error");
        if (!bLoaded || images.Add(&bitmap, RGB(0xFF, 0xFF, 0xFF)) == -1)
            AfxMessageBox("load bmp error");
    }
}

void CMainFrame::CreatePanes()
{
    // The properties pane is not made here; CreateParts places it next to the solution pane later.
    m_paneManager.CreatePane(IDP_PANE_OUTPUT, CRect(0, 0, 150, 120), 3);
    m_paneManager.CreatePane(IDP_PANE_SOLUTION, CRect(0, 0, 230, 140), 0);
    m_paneManager.SetKeyboardNavigation(kAllPaneKeys);
    m_paneManager.SetIcons(IDB_PANE_ICONS, kPaneIconIds, static_cast<int>(sizeof(kPaneIconIds) / sizeof(kPaneIconIds[0])),
                           kPaneIconMask);
    m_paneManager.m_dwDefaultPaneOptions = kPanesShowMenuButton;
    m_paneManager.m_bAlphaDockingContext = TRUE;
    m_paneManager.m_bShowDockingStickers = TRUE;
    m_paneManager.m_bShowContentsWhileDragging = TRUE;
    m_paneManager.m_bThemedStickers = TRUE;
}

// The MDI client shows the editor windows as tabs in groups, new tabs first.
void CMainFrame::AttachTabClient()
{
    m_wndTabClient.Attach(this, TRUE);
    m_wndTabClient.SetToolTipMode(xtpTabToolTipAlways);
    m_wndTabClient.GetPaintManager()->m_bShowIcons = FALSE;
    m_wndTabClient.SetNewTabPosition(xtpWorkspaceNewTabLeftMost);
    m_wndTabClient.SetFlags(kTabClientFlags);
}

void CMainFrame::LoadConfig()
{
    // The configuration file sits in the module directory; only the auto flag and the compiler
    // path are kept on the frame.
    AppConfig config;
    PrivateProfile profile;
    ::LoadConfig(config, profile, ConfigFilePath(static_cast<LPCTSTR>(GetModuleDirectory())));
    m_bAutoFlag = config.m_bAutoFlag;
    m_strCompilerPath = config.m_strCompilerPath;
}

CommandState CMainFrame::GetCommandState() const
{
    CommandState state;
    // The tree exists only after the solution pane was first shown; until then the rules see a
    // default state.
    state.paneWindows = m_paneManager.GetSafeHwnd() && m_paneSolution.GetSafeHwnd() &&
                        m_paneSolution.m_wndTree.GetSafeHwnd();
    if (!state.paneWindows)
        return state;
    const COfficeTreeCtrl& tree = m_paneSolution.m_wndTree;
    state.currentProject = tree.m_pCurrentProject;
    if (const TreeItemData* pData = tree.GetData(tree.GetSelectedItem()))
        state.selectedKind = pData->kind;
    // m_pBuild is null until CreateParts has made it.
    state.building = m_pBuild && m_pBuild->IsBuilding();
    return state;
}

void CMainFrame::OnUpdateFrameCommand(CCmdUI* pCmdUI)
{
    // One handler serves every listed command; the command id picks the rule.
    pCmdUI->Enable(IsCommandEnabled(pCmdUI->m_nID, GetCommandState()));
}

LRESULT CMainFrame::OnDockingPaneNotify(WPARAM wParam, LPARAM lParam)
{
    // For these notifications lParam is the pane concerned.
    CXTPDockingPane* pPane = reinterpret_cast<CXTPDockingPane*>(lParam);
    switch (wParam)
    {
    case PaneNotifyShow:
        return AttachPaneWindow(pPane);
    case PaneNotifyClose:
        // Closing is turned into hiding, so the pane's window and its contents are kept.
        pPane->Hide();
        return -1;
    default:
        return 0;
    }
}

BOOL CMainFrame::AttachPaneWindow(CXTPDockingPane* pPane)
{
    // An attached pane already has its window, so each window is created at most once.
    if (pPane->IsWindowAttached())
        return TRUE;
    CWnd* pWindow = nullptr;
    switch (pPane->GetID())
    {
    case IDP_PANE_SOLUTION:
        if (!m_paneSolution.GetSafeHwnd())
        {
            // A zero-sized STATIC child; the pane gives it its size when the window is attached.
            m_paneSolution.CreateEx(0, "STATIC", nullptr, kPaneWindowStyle, CRect(0, 0, 0, 0), this, 0);
            // Set only when both exist, because CreateTreeImages may have failed to create the
            // list.
            if (m_paneSolution.m_wndTree.GetSafeHwnd() && m_imlTree.GetSafeHandle())
                m_paneSolution.m_wndTree.SetImageList(m_imlTree.GetSafeHandle(), TVSIL_NORMAL);
            // Projects read before the tree existed (a solution named on
            // the command line) get their items now.
            ShowProjectsInTree();
        }
        pWindow = &m_paneSolution;
        break;
    case IDP_PANE_PROPERTIES:
        if (!m_paneProperties.GetSafeHwnd())
            m_paneProperties.CreateEx(0, "STATIC", nullptr, kPaneWindowStyle, CRect(0, 0, 0, 0), this, 0);
        pWindow = &m_paneProperties;
        break;
    case IDP_PANE_OUTPUT:
        if (!m_wndOutput.GetSafeHwnd())
            m_wndOutput.CreateOutput(this);
        pWindow = &m_wndOutput;
        break;
    default:
        return TRUE;
    }
    // When creation failed the pane stays empty, and the next show tries again.
    if (pWindow->GetSafeHwnd())
        pPane->Attach(pWindow);
    return TRUE;
}

LRESULT CMainFrame::OnGetCommandBars(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    XTP_COMMANDBARS_CREATEBAR* pRequest = reinterpret_cast<XTP_COMMANDBARS_CREATEBAR*>(lParam);
    // A request with id 0 is refused with FALSE; any other id gets a new popup bar.
    if (!pRequest || pRequest->nID == 0)
        return FALSE;
    pRequest->pCommandBar = CXTPPopupBar::CreatePopupBar(GetCommandBars());
    return TRUE;
}

// A help file that is missing, or that the shell cannot open, is reported
// with its name.
void CMainFrame::OnHelpTopics()
{
    const CString strHelp = GetModuleDirectory() + ".\\help.chm";
    const std::string file = static_cast<LPCTSTR>(GetModuleDirectory() + "help.chm");
    // Checking first gives a missing file its own message. Win32 reports a ShellExecute failure as
    // a value of 32 or less.
    if (::GetFileAttributesA(strHelp) == INVALID_FILE_ATTRIBUTES)
    {
        ShowErrorBox(GetSafeHwnd(), "cannot find the help file " + file + "!");
        return;
    }
    const HINSTANCE hResult = AfxShellExecute(GetSafeHwnd(), "open", strHelp, nullptr, nullptr, SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(hResult) <= 32)
        ShowErrorBox(GetSafeHwnd(), "cannot open the help file " + file + "!");
}

void CMainFrame::OnHelpWebPage()
{
    AfxShellExecute(GetSafeHwnd(), "open", kWebPage, nullptr, nullptr, SW_SHOWNORMAL);
}

void CMainFrame::OnHelpAbout()
{
    CAboutDlg dlg(this);
    dlg.DoModal();
}
