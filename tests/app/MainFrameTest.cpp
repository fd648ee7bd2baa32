// Start-up and the main frame under Wine: the application object runs its
// InitInstance as the entry point would, with the OLE start, the shell and
// the message boxes answered by the test.
#include "AboutDlg.h"
#include "AfxStartup.h"
#include "AppResourceIds.h"
#include "CCmdUI.h"
#include "CDocTemplate.h"
#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPControl.h"
#include "CXTPControls.h"
#include "CXTPDockingPane.h"
#include "CXTPImageManagerIcon.h"
#include "CXTPMenuBar.h"
#include "CXTPMouseTracker.h"
#include "CXTPPopupBar.h"
#include "CXTPPropertyGridItem.h"
#include "CXTPPropertyGridView.h"
#include "CXTPPaintManager.h"
#include "CXTPToolBar.h"
#include "CXTPTabClientWnd.h"
#include "CXTPTabManagerItem.h"
#include "CXTPTabPaintManager.h"
#include "FrameworkTestHelpers.h"
#include "GeneratedFileWindows.h"
#include "MainFrame.h"
#include "AppMessageBox.h"
#include "ProtocolCodes.h"
#include "SolutionFile.h"
#include "TesselApp.h"
#include "TestTimeLimit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

CtesselApp theApp;

namespace {

struct ShellCall
{
    std::string verb;
    std::string file;
    int show;
};

class MainFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AfxSetMessageBoxAnswer([this](LPCTSTR text, UINT) {
            m_boxes.emplace_back(text);
            return IDOK;
        });
        AfxSetShellExecute([this](HWND, LPCTSTR verb, LPCTSTR file, LPCTSTR, LPCTSTR, int show) {
            m_shell.push_back({verb ? verb : "", file ? file : "", show});
            return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
        });
        AppSetMessageBoxAnswer([this](const std::string& text, const std::string& caption, UINT) {
            m_boxes.push_back(caption + ": " + text);
            return IDOK;
        });
        AfxSetStartupArguments("", SW_HIDE);
    }

    void TearDown() override
    {
        if (theApp.m_pMainWnd && ::IsWindow(theApp.m_pMainWnd->GetSafeHwnd()))
            theApp.m_pMainWnd->DestroyWindow();
        theApp.m_pMainWnd = nullptr;
        delete theApp.m_pGeneratedFileTemplate;
        theApp.m_pGeneratedFileTemplate = nullptr;
        theApp.m_strStartupSolution.Empty();
        // The frame's destruction asked the loop to end; the next test starts anew.
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        {
        }
        AfxSetOleInit(nullptr);
        AfxSetShellExecute(nullptr);
        AfxSetMessageBoxAnswer(nullptr);
        AppSetMessageBoxAnswer(nullptr);
    }

    CMainFrame* StartUp()
    {
        if (!theApp.InitInstance())
            return nullptr;
        return static_cast<CMainFrame*>(theApp.m_pMainWnd);
    }

    // Runs the loop's work until the three pane windows exist.
    static bool PumpUntilPanes(CMainFrame* frame)
    {
        for (int pass = 0; pass < 200; ++pass)
        {
            theApp.PumpUntilIdle();
            if (frame->m_wndOutput.GetSafeHwnd() && frame->m_paneSolution.GetSafeHwnd() &&
                frame->m_paneProperties.GetSafeHwnd())
                return true;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        return false;
    }

    std::vector<std::string> m_boxes;
    std::vector<ShellCall> m_shell;
};

// A help file beside the test program, as the installed program has one;
// removed when the object goes.
class HelpFileBesideTheProgram
{
public:
    HelpFileBesideTheProgram() : m_path(ProgramFolder() + "help.chm")
    {
        HANDLE file = ::CreateFileA(m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            ::CloseHandle(file);
    }
    ~HelpFileBesideTheProgram() { ::DeleteFileA(m_path.c_str()); }
    HelpFileBesideTheProgram(const HelpFileBesideTheProgram&) = delete;
    HelpFileBesideTheProgram& operator=(const HelpFileBesideTheProgram&) = delete;

    static std::string ProgramFolder()
    {
        char path[MAX_PATH] = "";
        ::GetModuleFileNameA(nullptr, path, sizeof(path));
        std::string folder = path;
        return folder.substr(0, folder.find_last_of('\\') + 1);
    }

private:
    std::string m_path;
};

std::string WindowText(HWND hWnd)
{
    char text[256] = "";
    ::GetWindowTextA(hWnd, text, sizeof(text));
    return text;
}

} // namespace

TEST_F(MainFrameTest, StartUpBuildsTheFramesBarsAndPanes)
{
    CMainFrame* frame = StartUp();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(WindowText(frame->GetSafeHwnd()), "Lantrove");
    EXPECT_EQ(CXTPPaintManager::GetCurrentTheme()->themeId, 4);

    CXTPCommandBars* bars = frame->GetCommandBars();
    ASSERT_NE(bars, nullptr);
    ASSERT_NE(bars->GetMenuBar(), nullptr);
    EXPECT_EQ(std::string(bars->GetMenuBar()->GetTitle()), "Menu Bar");
    EXPECT_FALSE(bars->GetOptions()->bAlwaysShowFullMenus);
    bool standard = false;
    for (int i = 0; i < bars->GetCount(); ++i)
        standard = standard || std::string(bars->GetAt(i)->GetTitle()) == "Standard";
    EXPECT_TRUE(standard);

    CXTPStatusBar& status = frame->m_wndStatusBar;
    ASSERT_TRUE(status.GetSafeHwnd());
    EXPECT_EQ(status.GetDlgCtrlID(), 0xE801);
    const char* const panes[] = {"Ready", "CAP", "NUM", "SCRL"};
    ASSERT_EQ(status.GetPaneCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::string(status.GetPaneText(i)), panes[i]);

    struct PaneCase
    {
        int id;
        const char* title;
    };
    for (const PaneCase& c : {PaneCase{701, "Solution Explorer"}, PaneCase{702, "Properties"}, PaneCase{703, "OutPut"}})
    {
        CXTPDockingPane* pane = frame->m_paneManager.FindPane(c.id);
        ASSERT_NE(pane, nullptr) << c.id;
        EXPECT_EQ(std::string(pane->GetTitle()), c.title);
    }
    // The dragged pane's frame follows the mouse; the two pictures of bitmap
    // 130 are the icons 4000 and 4001, their green background transparent.
    EXPECT_TRUE(frame->m_paneManager.m_bShowContentsWhileDragging);
    EXPECT_TRUE(frame->m_paneManager.m_bAlphaDockingContext);
    EXPECT_TRUE(frame->m_paneManager.m_bShowDockingStickers);
    for (int id : {4000, 4001})
    {
        CXTPImageManagerIcon* icon = frame->m_paneManager.GetIcon(id, 16);
        ASSERT_NE(icon, nullptr) << id;
        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 16, 16);
        ::ReleaseDC(nullptr, screen);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        const RECT all = {0, 0, 16, 16};
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        CDC wrapper;
        wrapper.Attach(dc);
        icon->DrawNormal(&wrapper, 0, 0);
        wrapper.Detach();
        EXPECT_EQ(::GetPixel(dc, 0, 0), RGB(255, 255, 255)) << id << ": the mask colour shows what is behind";
        // Both pictures have a black outline through (3, 1).
        EXPECT_EQ(::GetPixel(dc, 3, 1), RGB(0, 0, 0)) << id;
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
    }
    EXPECT_EQ(frame->m_imlTree.GetImageCount(), 6);
    const std::string example(g_ExampleFolder);
    EXPECT_EQ(example.substr(example.size() - 8), "\\example");
}

TEST_F(MainFrameTest, PaneWindowsAppearWhenShownAndClosingHidesTheOutput)
{
    CMainFrame* frame = StartUp();
    ASSERT_NE(frame, nullptr);
    frame->ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntilPanes(frame));

    COfficeTreeCtrl& tree = frame->m_paneSolution.m_wndTree;
    ASSERT_TRUE(tree.GetSafeHwnd());
    EXPECT_EQ(tree.GetDlgCtrlID(), 255);
    HTREEITEM root = tree.GetRootItem();
    ASSERT_NE(root, nullptr);
    char label[64] = "";
    TVITEMA item = {};
    item.mask = TVIF_TEXT;
    item.hItem = root;
    item.pszText = label;
    item.cchTextMax = sizeof(label);
    tree.SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(label, "'Lantrove': Project(s)");
    ASSERT_NE(tree.GetData(root), nullptr);
    EXPECT_EQ(tree.GetData(root)->kind, TREE_ROOT);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(tree.SendMessage(TVM_GETIMAGELIST, TVSIL_NORMAL)),
              frame->m_imlTree.GetSafeHandle());

    CProtocolSettingsPane& properties = frame->m_paneProperties;
    EXPECT_FALSE(properties.GetGrid(CProtocolSettingsPane::GridProject).IsWindowVisible());
    EXPECT_TRUE(properties.GetGrid(CProtocolSettingsPane::GridEmpty).IsWindowVisible());

    // The solution pane at the whole left (docked after the output), the
    // properties to its right, the MDI client beside them and the output
    // pane below the client.
    RECT solution, props, client, out;
    ::GetWindowRect(frame->m_paneSolution.GetSafeHwnd(), &solution);
    ::GetWindowRect(frame->m_paneProperties.GetSafeHwnd(), &props);
    ::GetWindowRect(frame->m_hWndMDIClient, &client);
    ::GetWindowRect(frame->m_wndOutput.GetSafeHwnd(), &out);
    EXPECT_LE(solution.right, props.left);
    EXPECT_LE(props.right, client.left);
    EXPECT_LE(client.bottom, out.top);
    EXPECT_GE(out.left, solution.right);
    EXPECT_GT(solution.right - solution.left, props.right - props.left) << "230 against 180 wide";

    CXTPDockingPane* output = frame->m_paneManager.FindPane(IDP_PANE_OUTPUT);
    const HWND outputWindow = frame->m_wndOutput.GetSafeHwnd();
    frame->m_wndOutput.Replace("Start Generating...\r\n");
    EXPECT_EQ(frame->SendMessage(XTPWM_DOCKINGPANE_NOTIFY, PaneNotifyClose, reinterpret_cast<LPARAM>(output)), -1);
    theApp.PumpUntilIdle();
    EXPECT_FALSE(output->IsClosed());
    EXPECT_TRUE(output->IsHidden()) << "in the bottom auto-hide panel";
    frame->m_paneManager.ShowPane(output);
    theApp.PumpUntilIdle();
    EXPECT_EQ(frame->m_wndOutput.GetSafeHwnd(), outputWindow);
    EXPECT_EQ(WindowText(outputWindow), "Start Generating...\r\n");

    // The MDI client is the tab client, in groups, tooltips always, no
    // icons, new tabs first, no navigation buttons in the tab rows.
    CXTPTabClientWnd& tabs = frame->m_wndTabClient;
    EXPECT_EQ(tabs.GetSafeHwnd(), frame->m_hWndMDIClient);
    EXPECT_TRUE(tabs.IsGroupsEnabled());
    EXPECT_EQ(tabs.GetPaintManager()->m_nToolTipMode, 1);
    EXPECT_FALSE(tabs.GetPaintManager()->m_bShowIcons);
    EXPECT_EQ(tabs.GetFlags(), 0xBu);
    for (const char* title : {"first.c", "second.h"})
    {
        CChildFrame* child = new CChildFrame;
        ASSERT_TRUE(child->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                                  frame));
        frame->MDIActivate(child);
    }
    theApp.PumpUntilIdle();
    ASSERT_EQ(tabs.GetItemCount(), 2);
    EXPECT_EQ(std::string(tabs.GetItem(0)->GetCaption()), "second.h") << "the newer tab first";
    EXPECT_EQ(std::string(tabs.GetItem(1)->GetCaption()), "first.c");
    EXPECT_TRUE(tabs.GetItem(0)->IsSelected());
    ASSERT_EQ(tabs.GetWorkspaceCount(), 1);
    for (const auto& button : tabs.GetWorkspace(0)->GetNavigateButtons())
        EXPECT_TRUE(button->GetRect().IsRectEmpty()) << "button " << button->GetId() << " shows";

    WriteWindowPng(frame->GetSafeHwnd(), "main-window.png");
}

namespace {

struct GridItemCase
{
    UINT id;
    const char* caption;
    const char* value;
    std::vector<std::string> choices;
    const char* mask;  // "" when none
};

std::vector<std::string> Choices(CXTPPropertyGridItem* item)
{
    std::vector<std::string> choices;
    for (int i = 0; i < item->GetConstraints()->GetCount(); ++i)
        choices.emplace_back(item->GetConstraints()->GetAt(i));
    return choices;
}

void ExpectCategory(CXTPPropertyGrid& grid, const char* caption, const std::vector<GridItemCase>& items)
{
    SCOPED_TRACE(caption);
    CXTPPropertyGridItems* categories = grid.GetGridView().GetCategories();
    ASSERT_EQ(categories->GetCount(), 1);
    CXTPPropertyGridItem* category = categories->GetAt(0);
    EXPECT_EQ(std::string(category->GetCaption()), caption);
    EXPECT_TRUE(category->IsExpanded());
    ASSERT_EQ(category->GetChilds()->GetCount(), static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size(); ++i)
    {
        const GridItemCase& c = items[i];
        SCOPED_TRACE(c.caption);
        CXTPPropertyGridItem* item = category->GetChilds()->GetAt(static_cast<int>(i));
        EXPECT_EQ(item->GetID(), c.id);
        EXPECT_EQ(std::string(item->GetCaption()), c.caption);
        EXPECT_EQ(std::string(item->GetValue()), c.value);
        EXPECT_EQ(Choices(item), c.choices);
        // Lists take a typed value or a choice.
        if (!c.choices.empty() || c.id == 718 || c.id == 723)
        {
            EXPECT_EQ(item->GetFlags(), 5u);
        }
        EXPECT_EQ(std::string(item->IsMasked() ? item->GetMask() : CString()), c.mask);
    }
}

} // namespace

// The property pane's four grids with every item, choice and mask; the empty
// one is shown.
TEST_F(MainFrameTest, ThePropertyGridsHoldTheirItems)
{
    CMainFrame* frame = StartUp();
    ASSERT_NE(frame, nullptr);
    frame->ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntilPanes(frame));
    CProtocolSettingsPane& pane = frame->m_paneProperties;
    const char* name = "LAAAAAAAAAAAAAAAAAAAAAAAA";
    const char* hex = "0xHHHHHHHH";
    ExpectCategory(pane.GetGrid(CProtocolSettingsPane::GridProject), "Protocol Settings",
                   {{704, "Name", "", {}, ""},
                    {705, "Based Protocol", "TCP", {"TCP", "UDP"}, ""},
                    {706, "Target Platform", "Windows", {"Windows", "Unix(Linux)"}, ""},
                    {708, "Library Type", "dll library", {"dll library", "static library"}, ""},
                    {707, "Location", "", {}, ""}});
    ExpectCategory(pane.GetGrid(CProtocolSettingsPane::GridPacket), "Packet Settings",
                   {{710, "Name", "", {}, name}, {711, "Type", "", {}, hex}});
    ExpectCategory(pane.GetGrid(CProtocolSettingsPane::GridField), "Field Settings",
                   {{713, "Name", "", {}, name},
                    {714, "Unit", "byte", {"byte", "bit", "TLV"}, ""},
                    {715, "Data Type", "unsigned int",
                     {"unsigned int", "signed int", "signed char", "unsigned char", "signed short int",
                      "unsigned short int", "signed int64", "unsigned int64", "char []", "char *"},
                     ""},
                    {716, "Max Length", "", {}, ""},
                    {717, "Max Count", "", {}, ""},
                    {718, "Related Count", "", {}, ""},
                    {721, "Attribute", "fix length", {"fix length", "variant length"}, ""},
                    {722, "Variant", "separated by binary 0",
                     {"separated by binary 0", "select a related field",
                      "select a related field,additional binary 0 at end"},
                     ""},
                    {723, "Related Length", "", {}, ""},
                    {719, "Type", "normal data",
                     {"normal data", "header length", "body length", "total length", "packet type"}, ""},
                    {724, "Tag", "", {}, hex}});
    ExpectCategory(pane.GetGrid(CProtocolSettingsPane::GridEmpty), "", {});
    EXPECT_EQ(pane.GetToolBar().GetControlCount(), 3);
    EXPECT_EQ(pane.GetToolBar().GetDlgCtrlID(), 0xE800);
    for (int grid = 0; grid < CProtocolSettingsPane::GridCount; ++grid)
    {
        CXTPPropertyGrid& window = pane.GetGrid(static_cast<CProtocolSettingsPane::Grid>(grid));
        EXPECT_EQ(window.IsWindowVisible() != FALSE, grid == CProtocolSettingsPane::GridEmpty) << grid;
        EXPECT_EQ(window.GetOwner(), &pane) << grid << ": the pane hears the grid's notifications";
        EXPECT_EQ(window.GetCurrentTheme(), 6) << grid;
    }
}

// A missing bitmap is reported twice (it cannot be loaded, its image cannot
// be added) and the others still become images.
TEST_F(MainFrameTest, AMissingTreeBitmapIsReportedAndTheRestGoOn)
{
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 7, 2));
    const UINT ids[] = {IDB_TREE_ROOT, 9999, IDB_TREE_PROJECT};
    CMainFrame::AddTreeBitmaps(images, ::GetModuleHandleA(nullptr), ids, 3);
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"load bmp error", "load bmp error"}));
    EXPECT_EQ(images.GetImageCount(), 2);
}

// The command bars ask the frame for a popup bar for a menu; nothing when
// the request names none.
TEST_F(MainFrameTest, ARequestForAMenusPopupBarGetsOne)
{
    CMainFrame* frame = StartUp();
    ASSERT_NE(frame, nullptr);
    XTP_COMMANDBARS_CREATEBAR request = {};
    request.bPopup = TRUE;
    request.nID = IDR_MAINFRAME;
    EXPECT_EQ(frame->SendMessage(XTPWM_CREATECOMMANDBAR, 0, reinterpret_cast<LPARAM>(&request)), TRUE);
    ASSERT_NE(request.pCommandBar, nullptr);
    EXPECT_EQ(request.pCommandBar->GetCommandBars(), frame->GetCommandBars());
    request.pCommandBar->InternalRelease();

    XTP_COMMANDBARS_CREATEBAR none = {};
    EXPECT_EQ(frame->SendMessage(XTPWM_CREATECOMMANDBAR, 0, reinterpret_cast<LPARAM>(&none)), FALSE);
    EXPECT_EQ(none.pCommandBar, nullptr);
}

namespace {

// What a window saw of the tracked popups when its posted message came
// through the popup's loop; it then ends the loop with a quit.
HWND g_trackedPopup = nullptr;
bool g_popupBar = false;

LRESULT CALLBACK ProbeTracking(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_APP)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    CXTPMouseTracker* tracker = GetMouseTracker();
    if (tracker->GetTrackedCount() > 0)
    {
        CXTPTrackedBar* tracked = tracker->GetTrackedPopup(0);
        g_trackedPopup = tracked->GetTrackedHwnd();
        g_popupBar = dynamic_cast<CXTPPopupBar*>(tracked) != nullptr;
        ::PostQuitMessage(0);
    }
    return 0;
}

} // namespace

// The tab client's group drop menu runs as a popup bar of the frame's
// command bars, in a loop of its own that a quit ends.
TEST_F(MainFrameTest, TheTabClientsMenuShowsAsAPopupBar)
{
    CMainFrame* frame = StartUp();
    ASSERT_NE(frame, nullptr);
    frame->ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntilPanes(frame));
    for (const char* title : {"first.c", "second.h"})
    {
        CChildFrame* child = new CChildFrame;
        ASSERT_TRUE(child->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                                  frame));
    }
    theApp.PumpUntilIdle();

    HWND probe = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(probe, nullptr);
    ::SetWindowLongPtrA(probe, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ProbeTracking));
    g_trackedPopup = nullptr;
    g_popupBar = false;
    bool quitPassedOn = false;
    // Another test's window taking the activation may close the popup before
    // the probe comes through; the menu is then shown again.
    for (int attempt = 0; attempt < 5 && !g_popupBar; ++attempt)
    {
        ::PostMessageA(probe, WM_APP, 0, 0);
        frame->m_wndTabClient.ShowGroupDropMenu(CPoint(40, 40));
        MSG msg;
        quitPassedOn = ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
        theApp.PumpUntilIdle();
    }
    EXPECT_TRUE(g_popupBar);
    EXPECT_NE(g_trackedPopup, nullptr);
    EXPECT_TRUE(quitPassedOn);
    EXPECT_EQ(GetMouseTracker()->GetTrackedCount(), 0) << "the quit ended the popup";
    ::DestroyWindow(probe);
}

TEST_F(MainFrameTest, OleFailingShowsString100AndEndsStartUp)
{
    AfxSetOleInit([] { return FALSE; });
    EXPECT_EQ(StartUp(), nullptr);
    char expected[256] = "";
    ::LoadStringA(::GetModuleHandleA(nullptr), IDS_OLE_INIT_FAILED, expected, sizeof(expected));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], expected);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
}

// A file named on the command line never ends start-up: a solution file
// that exists opens; one that cannot be opened, or a file that is no
// solution file, is reported in one "ERROR!" box that names it; switches
// are left alone.
TEST_F(MainFrameTest, AnArgumentDoesNotEndStartUp)
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(sizeof(temp), temp);
    const std::string folder = std::string(temp) + "lantrove-startup\\";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    ProjectRecord design;
    design.name = "Start";
    design.location = folder;
    const std::string existing = folder + "Start.apb";
    ASSERT_EQ(SaveSolutionFile(design, existing), "");
    struct Case
    {
        std::string commandLine;
        std::string kept;
        std::vector<std::string> boxes;
        std::size_t projects;
    };
    const Case cases[] = {
        {"\"Z:\\tmp\\my protocol\\demo.apb\"", "Z:\\tmp\\my protocol\\demo.apb",
         {"ERROR!: cannot open the file Z:\\tmp\\my protocol\\demo.apb!"}, 0},
        {"\"" + folder + "\"", folder, {"ERROR!: the file " + folder + " is not a solution file (*.apb)!"}, 0},
        {"\"" + existing + "\"", existing, {}, 1},
        {"notes.txt", "notes.txt", {"ERROR!: the file notes.txt is not a solution file (*.apb)!"}, 0},
        {"/switch", "", {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.commandLine);
        AfxSetStartupArguments(c.commandLine.c_str(), SW_HIDE);
        CMainFrame* frame = StartUp();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(std::string(theApp.m_strStartupSolution), c.kept);
        EXPECT_EQ(m_boxes, c.boxes);
        EXPECT_EQ(frame->m_Solution.size(), c.projects);
        m_boxes.clear();
        TearDown();
        SetUp();
    }
    ::DeleteFileA(existing.c_str());
    ::RemoveDirectoryA(folder.c_str());
}

// The update handlers apply the enable rules to the frame's real state: with
// no pane windows yet every rule but "always" disables.
TEST_F(MainFrameTest, UpdateHandlersFollowThePanesAndTheTree)
{
    CMainFrame* frame = StartUp();
    ASSERT_NE(frame, nullptr);
    auto enabled = [frame](UINT id) { return IsCommandEnabled(frame, id); };
    EXPECT_FALSE(enabled(ID_PACKET_ADD));
    EXPECT_FALSE(enabled(ID_BUILD_GENERATE_CODE));

    frame->ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntilPanes(frame));
    EXPECT_FALSE(enabled(ID_BUILD_GENERATE_CODE));

    ProjectRecord project;
    project.target_platform = PLATFORM_UNIX;
    COfficeTreeCtrl& tree = frame->m_paneSolution.m_wndTree;
    tree.m_pCurrentProject = &project;
    TreeItemData data;
    data.kind = TREE_PACKET_FOLDER;
    data.project = &project;
    HTREEITEM folder = tree.InsertItemWithData("Packet", 3, frame->m_paneSolution.m_hRoot, data);
    EXPECT_FALSE(enabled(ID_PACKET_ADD)) << "nothing selected";
    tree.SelectItem(folder);
    EXPECT_TRUE(enabled(ID_PACKET_ADD));
    EXPECT_FALSE(enabled(ID_PACKET_DELETE));
    EXPECT_TRUE(enabled(ID_BUILD_MAKEFILE));
    EXPECT_FALSE(enabled(ID_BUILD_COMPILE));

    // The toolbar's buttons take the same states at idle time.
    CXTPCommandBars* bars = frame->GetCommandBars();
    CXTPToolBar* standard = nullptr;
    for (int i = 0; i < bars->GetCount(); ++i)
        if (std::string(bars->GetAt(i)->GetTitle()) == "Standard")
            standard = bars->GetAt(i);
    ASSERT_NE(standard, nullptr);
    frame->PostMessage(WM_NULL);  // a message that earns an idle pass
    theApp.PumpUntilIdle();
    struct ButtonCase
    {
        UINT id;
        BOOL enabled;
    };
    for (const ButtonCase& c : {ButtonCase{ID_FILE_SAVE_ALL, TRUE}, ButtonCase{ID_PACKET_ADD, TRUE}, ButtonCase{ID_PACKET_DELETE, FALSE},
                                ButtonCase{ID_FIELD_DELETE, FALSE}, ButtonCase{ID_BUILD_COMPILE, FALSE},
                                ButtonCase{ID_HELP_TOPICS, TRUE}})
    {
        CXTPControl* button = standard->GetControls()->FindControl(static_cast<int>(c.id));
        ASSERT_NE(button, nullptr) << c.id;
        EXPECT_EQ(button->GetEnabled() != FALSE, c.enabled != FALSE) << c.id;
    }
    tree.m_pCurrentProject = nullptr;
}

TEST_F(MainFrameTest, HelpCommandsReachTheShell)
{
    HelpFileBesideTheProgram helpFile;
    CMainFrame* frame = StartUp();
    ASSERT_NE(frame, nullptr);
    frame->SendMessage(WM_COMMAND, ID_HELP_TOPICS);
    frame->SendMessage(WM_COMMAND, ID_HELP_WEBPAGE);
    ASSERT_EQ(m_shell.size(), 2u);
    EXPECT_EQ(m_shell[0].verb, "open");
    const std::string help = m_shell[0].file;
    EXPECT_EQ(help.substr(help.size() - 11), "\\.\\help.chm");
    EXPECT_EQ(m_shell[0].show, SW_SHOWNORMAL);
    EXPECT_EQ(m_shell[1].verb, "open");
    EXPECT_EQ(m_shell[1].file, "https://www.example.org/lantrove");
    EXPECT_TRUE(m_boxes.empty());
}

// Help Topics says what went wrong, naming the help file: when the file is
// not beside the program (the shell is not asked) and when the shell cannot
// open it.
TEST_F(MainFrameTest, HelpTopicsReportsAHelpFileItCannotShow)
{
    const std::string file = HelpFileBesideTheProgram::ProgramFolder() + "help.chm";
    struct Case
    {
        bool present;
        INT_PTR shellResult;
        std::size_t shellCalls;
        std::string box;
    };
    const Case cases[] = {
        {false, 42, 0, "ERROR!: cannot find the help file " + file + "!"},
        {true, SE_ERR_NOASSOC, 1, "ERROR!: cannot open the help file " + file + "!"},
        {true, 42, 1, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.box);
        std::unique_ptr<HelpFileBesideTheProgram> helpFile;
        if (c.present)
            helpFile = std::make_unique<HelpFileBesideTheProgram>();
        AfxSetShellExecute([&](HWND, LPCTSTR, LPCTSTR lpszFile, LPCTSTR, LPCTSTR, int) {
            m_shell.push_back({"open", lpszFile, SW_SHOWNORMAL});
            return reinterpret_cast<HINSTANCE>(c.shellResult);
        });
        CMainFrame* frame = StartUp();
        ASSERT_NE(frame, nullptr);
        frame->SendMessage(WM_COMMAND, ID_HELP_TOPICS);
        EXPECT_EQ(m_shell.size(), c.shellCalls);
        EXPECT_EQ(m_boxes, c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
        m_shell.clear();
        m_boxes.clear();
        TearDown();
        SetUp();
    }
}

TEST_F(MainFrameTest, AboutHasItsControlsAndItsLinksReachTheShell)
{
    CAboutDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_ABOUTBOX));
    struct ControlCase
    {
        int id;
        const char* className;
        RECT dialogUnits;
    };
    const ControlCase controls[] = {
        {IDOK, "Button", {227, 74, 227 + 38, 74 + 16}},
        {IDC_ABOUT_MAIL, "Static", {23, 112, 23 + 92, 112 + 8}},
        {IDC_ABOUT_WEB, "Static", {132, 112, 132 + 133, 112 + 8}},
    };
    for (const ControlCase& c : controls)
    {
        SCOPED_TRACE(c.id);
        HWND control = ::GetDlgItem(dlg.GetSafeHwnd(), c.id);
        ASSERT_NE(control, nullptr);
        char className[32] = "";
        ::GetClassNameA(control, className, sizeof(className));
        EXPECT_STREQ(className, c.className);
        // The dialog manager maps the position and the size each on its own.
        RECT origin = {c.dialogUnits.left, c.dialogUnits.top, 0, 0};
        ::MapDialogRect(dlg.GetSafeHwnd(), &origin);
        RECT extent = {0, 0, c.dialogUnits.right - c.dialogUnits.left, c.dialogUnits.bottom - c.dialogUnits.top};
        ::MapDialogRect(dlg.GetSafeHwnd(), &extent);
        RECT actual;
        ::GetWindowRect(control, &actual);
        ::MapWindowPoints(nullptr, dlg.GetSafeHwnd(), reinterpret_cast<POINT*>(&actual), 2);
        EXPECT_EQ(actual.left, origin.left);
        EXPECT_EQ(actual.top, origin.top);
        EXPECT_EQ(actual.right - actual.left, extent.right);
        EXPECT_EQ(actual.bottom - actual.top, extent.bottom);
    }
    EXPECT_EQ(WindowText(dlg.GetSafeHwnd()), "About");

    // A link opens only when the pointer is over its text; the pointer is
    // shared with the other tests on the display, so a click that found it
    // moved away is made again.
    for (CXTHyperLink* link : {&dlg.m_linkMail, &dlg.m_linkWeb})
    {
        const size_t before = m_shell.size();
        for (int attempt = 0; attempt < 20 && m_shell.size() == before; ++attempt)
        {
            POINT pt = {2, 2};
            ::ClientToScreen(link->GetSafeHwnd(), &pt);
            ::SetCursorPos(pt.x, pt.y);
            link->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
            link->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        }
    }
    ASSERT_EQ(m_shell.size(), 2u);
    EXPECT_EQ(m_shell[0].verb, "open");
    EXPECT_EQ(m_shell[0].file, "mailto:support@example.org");
    EXPECT_EQ(m_shell[1].file, "https://www.example.org/lantrove");
    EXPECT_TRUE(dlg.m_linkMail.GetVisited());
    EXPECT_TRUE(dlg.m_linkWeb.GetVisited());

    dlg.ShowWindow(SW_SHOW);
    dlg.UpdateWindow();
    theApp.PumpUntilIdle();
    WriteWindowPng(dlg.GetSafeHwnd(), "about.png");
    dlg.DestroyWindow();
}

namespace {

// Counts the destructions of one window.
HWND g_watched = nullptr;
int g_destroyed = 0;

LRESULT CALLBACK CountDestroy(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_DESTROYWND && reinterpret_cast<HWND>(wParam) == g_watched)
        ++g_destroyed;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The frame shown, in front and with the focus, its panes made.
CMainFrame* ShowInFront(CMainFrame* frame)
{
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    ::SetForegroundWindow(frame->GetSafeHwnd());
    ::SetFocus(frame->GetSafeHwnd());
    theApp.PumpUntilIdle();
    return frame;
}

void ClickAt(POINT screen)
{
    const int width = ::GetSystemMetrics(SM_CXSCREEN) - 1;
    const int height = ::GetSystemMetrics(SM_CYSCREEN) - 1;
    INPUT inputs[3] = {};
    for (INPUT& input : inputs)
    {
        input.type = INPUT_MOUSE;
        input.mi.dx = screen.x * 65535 / width;
        input.mi.dy = screen.y * 65535 / height;
        input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE;
    }
    inputs[0].mi.dwFlags |= MOUSEEVENTF_MOVE;
    inputs[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    ::SendInput(3, inputs, sizeof(INPUT));
}

// Runs the loop's work until the condition holds or 20 s passed (a bound
// in time, generous for a loaded machine: a count of passes ran out early
// whenever messages kept the wait short).
bool PumpFor(const std::function<bool()>& condition)
{
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < 20000)
    {
        if (condition())
            return true;
        if (!theApp.PumpUntilIdle())
            return condition();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return condition();
}

CXTPControl* MenuBarControl(CMainFrame* frame, int index)
{
    return frame->GetCommandBars()->GetMenuBar()->GetControl(index);
}

} // namespace

TEST_F(MainFrameTest, AClickOnHelpOpensItsMenu)
{
    CMainFrame* frame = StartUp();
    ASSERT_NE(frame, nullptr);
    ShowInFront(frame);
    CXTPControl* help = MenuBarControl(frame, 7);
    ASSERT_NE(help, nullptr);
    CRect rc = help->GetRect();
    POINT point = {rc.CenterPoint().x, rc.CenterPoint().y};
    ::ClientToScreen(frame->GetCommandBars()->GetMenuBar()->GetSafeHwnd(), &point);
    ClickAt(point);
    EXPECT_TRUE(PumpFor([help] { return help->GetPopupOpen() != FALSE; }));
    frame->GetCommandBars()->GetMenuBar()->SetPopuped(-1);
    frame->GetCommandBars()->GetMenuBar()->EndTracking();
    theApp.PumpUntilIdle();
}

// The menus show each command's shortcut beside its caption, as the frame's
// accelerators give it: File's New, Open and Save All with Ctrl+N, O and S;
// Close, which has none, shows none.
TEST_F(MainFrameTest, TheFileMenuShowsTheShortcutsOfItsCommands)
{
    CMainFrame* frame = StartUp();
    ASSERT_NE(frame, nullptr);
    ShowInFront(frame);
    CXTPMenuBar* bar = frame->GetCommandBars()->GetMenuBar();
    CXTPControl* file = MenuBarControl(frame, 0);
    ASSERT_EQ(std::string(file->GetCaption()), "&File");
    CRect rcFile = file->GetRect();
    POINT point = {rcFile.CenterPoint().x, rcFile.CenterPoint().y};
    ::ClientToScreen(bar->GetSafeHwnd(), &point);
    ClickAt(point);
    ASSERT_TRUE(PumpFor([file] { return file->GetPopupOpen() != FALSE; }));
    CXTPPopupBar* menu = dynamic_cast<CXTPPopupBar*>(file->GetCommandBar());
    ASSERT_NE(menu, nullptr);
    const struct
    {
        int id;
        const char* shortcut;
    } items[] = {{ID_FILE_NEW_SOLUTION, "Ctrl+N"}, {ID_FILE_OPEN_SOLUTION, "Ctrl+O"}, {ID_FILE_SAVE_ALL, "Ctrl+S"},
                 {ID_FILE_CLOSE_PROJECT, ""}};
    for (const auto& item : items)
    {
        SCOPED_TRACE(item.id);
        CXTPControl* control = menu->GetControls()->FindControl(item.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(std::string(control->GetShortcutText()), item.shortcut);
    }

    // The menu as it shows: text in the items' colour right of the caption,
    // where the shortcut is drawn (right-aligned, 19 pixels from the edge).
    CRect rcMenu;
    ::GetClientRect(menu->GetSafeHwnd(), &rcMenu);
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, rcMenu.Width(), rcMenu.Height());
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    ::SendMessageA(menu->GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hMem), PRF_CLIENT);
    auto textPixels = [&](int id) {
        CXTPControl* control = menu->GetControls()->FindControl(id);
        const COLORREF text = menu->GetPaintManager()->GetControlTextColor(control);
        const CRect rc = control->GetRect();
        int count = 0;
        for (int y = rc.top; y < rc.bottom; y++)
            for (int x = rc.right - 19 - 30; x < rc.right - 19; x++)
                count += ::GetPixel(hMem, x, y) == text;
        return count;
    };
    EXPECT_GT(textPixels(ID_FILE_NEW_SOLUTION), 5);
    EXPECT_GT(textPixels(ID_FILE_SAVE_ALL), 5);
    EXPECT_EQ(textPixels(ID_FILE_CLOSE_PROJECT), 0);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    WriteWindowPng(menu->GetSafeHwnd(), "file-menu-shortcuts.png");

    bar->SetPopuped(-1);
    bar->EndTracking();
    // The pointer leaves the menu bar: the next frame's File would be hot.
    ::SetCursorPos(1, ::GetSystemMetrics(SM_CYSCREEN) - 2);
    theApp.PumpUntilIdle();
}

// Alt and a letter through real keys. "&File" and "&Field" share the letter
// F, so Alt+F selects "&File" without opening it and F again moves on to
// "&Field", which Enter opens; H belongs to "&Help" alone and opens its
// popup at once.
TEST_F(MainFrameTest, AltAndALetterReachTheMenus)
{
    CMainFrame* frame = StartUp();
    ASSERT_NE(frame, nullptr);
    ShowInFront(frame);
    CXTPMenuBar* bar = frame->GetCommandBars()->GetMenuBar();
    ASSERT_EQ(std::string(MenuBarControl(frame, 0)->GetCaption()), "&File");
    ASSERT_EQ(std::string(MenuBarControl(frame, 3)->GetCaption()), "&Field");
    CXTPControl* help = MenuBarControl(frame, 7);
    ASSERT_EQ(std::string(help->GetCaption()), "&Help");

    // Keys go to the foreground window: the frame is brought back before each
    // key when another program took the front.
    auto typeInFront = [frame](std::initializer_list<WORD> keys) {
        if (::GetForegroundWindow() != frame->GetSafeHwnd())
            ::SetForegroundWindow(frame->GetSafeHwnd());
        TypeKeys(keys);
    };
    typeInFront({VK_MENU, 'F'});
    EXPECT_TRUE(PumpFor([bar] { return bar->IsTrackingMode() && bar->GetSelectedIndex() == 0; }));
    EXPECT_EQ(bar->GetPopupedIndex(), -1);
    typeInFront({'F'});
    EXPECT_TRUE(PumpFor([bar] { return bar->GetSelectedIndex() == 3; }));
    EXPECT_EQ(bar->GetPopupedIndex(), -1);
    typeInFront({VK_RETURN});
    EXPECT_TRUE(PumpFor([bar] { return bar->GetPopupedIndex() == 3; }));
    EXPECT_TRUE(MenuBarControl(frame, 3)->GetPopupOpen());
    typeInFront({VK_ESCAPE});
    typeInFront({VK_ESCAPE});
    EXPECT_TRUE(PumpFor([bar] { return !bar->IsTrackingMode(); }));

    typeInFront({VK_MENU, 'H'});
    EXPECT_TRUE(PumpFor([help] { return help->GetPopupOpen() != FALSE; }));
    bar->SetPopuped(-1);
    bar->EndTracking();
    theApp.PumpUntilIdle();
}

TEST_F(MainFrameTest, HelpTopicsOnTheToolbarReachesTheShellOnce)
{
    HelpFileBesideTheProgram helpFile;
    CMainFrame* frame = StartUp();
    ASSERT_NE(frame, nullptr);
    ShowInFront(frame);
    CXTPCommandBars* bars = frame->GetCommandBars();
    CXTPToolBar* standard = nullptr;
    for (int i = 0; i < bars->GetCount(); ++i)
        if (std::string(bars->GetAt(i)->GetTitle()) == "Standard")
            standard = bars->GetAt(i);
    ASSERT_NE(standard, nullptr);
    CXTPControl* button = standard->GetControls()->FindControl(ID_HELP_TOPICS);
    ASSERT_NE(button, nullptr);
    theApp.PumpUntilIdle();

    CRect rc = button->GetRect();
    POINT point = {rc.CenterPoint().x, rc.CenterPoint().y};
    ::ClientToScreen(standard->GetSafeHwnd(), &point);
    ClickAt(point);
    EXPECT_TRUE(PumpFor([this] { return !m_shell.empty(); }));
    theApp.PumpUntilIdle();
    ASSERT_EQ(m_shell.size(), 1u);
    const std::string help = m_shell[0].file;
    EXPECT_EQ(help.substr(help.size() - 11), "\\.\\help.chm");
}

// Alt+F4 (with the frame's focus, or the solution tree's, which takes the
// system key itself) and "E&xit" close the frame through DestroyWindow once
// and end the loop with exit code 0.
TEST_F(MainFrameTest, AltF4AndExitCloseTheFrameOnce)
{
    const char* const ways[] = {"Alt+F4", "Alt+F4 in the solution tree", "Exit"};
    for (int way = 0; way < 3; ++way)
    {
        SCOPED_TRACE(ways[way]);
        CMainFrame* frame = StartUp();
        ASSERT_NE(frame, nullptr);
        ShowInFront(frame);
        const HWND hwnd = frame->GetSafeHwnd();
        if (way == 1)
        {
            ASSERT_TRUE(PumpUntilPanes(frame));
            const HWND hTree = frame->m_paneSolution.m_wndTree.GetSafeHwnd();
            ::SetFocus(hTree);
            ASSERT_TRUE(PumpFor([hTree] { return ::GetFocus() == hTree; }));
        }
        g_watched = hwnd;
        g_destroyed = 0;
        HHOOK hook = ::SetWindowsHookExA(WH_CBT, CountDestroy, nullptr, ::GetCurrentThreadId());
        if (way < 2)
            TypeKeys({VK_MENU, VK_F4});
        else
            frame->PostMessage(WM_COMMAND, ID_APP_EXIT);
        EXPECT_TRUE(PumpFor([hwnd] { return !::IsWindow(hwnd); }));
        ::UnhookWindowsHookEx(hook);
        EXPECT_EQ(g_destroyed, 1);
        MSG quit = {};
        EXPECT_TRUE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(quit.wParam, 0u);
        TearDown();
        SetUp();
    }
}

// The modal loop of About sees WM_QUIT, ends and passes it on.
TEST_F(MainFrameTest, QuitWhileAboutIsOpenEndsTheProgram)
{
    CMainFrame* frame = StartUp();
    ASSERT_NE(frame, nullptr);
    ShowInFront(frame);
    const DWORD guiThread = ::GetCurrentThreadId();
    HANDLE poster = ::CreateThread(
        nullptr, 0,
        [](LPVOID parameter) -> DWORD {
            const DWORD thread = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(parameter));
            for (int i = 0; i < 1000; ++i)
            {
                HWND about = ::FindWindowA(nullptr, "About");
                if (about && ::IsWindowVisible(about))
                {
                    ::PostThreadMessageA(thread, WM_QUIT, 7, 0);
                    return 0;
                }
                ::Sleep(10);
            }
            // No dialog: end the modal wait anyway, so the test fails instead of hanging.
            ::PostThreadMessageA(thread, WM_QUIT, 99, 0);
            return 1;
        },
        reinterpret_cast<LPVOID>(static_cast<UINT_PTR>(guiThread)), 0, nullptr);
    ASSERT_NE(poster, nullptr);
    frame->SendMessage(WM_COMMAND, ID_HELP_ABOUT);
    ::WaitForSingleObject(poster, 15000);
    DWORD posterResult = 2;
    ::GetExitCodeThread(poster, &posterResult);
    ::CloseHandle(poster);
    EXPECT_EQ(posterResult, 0u) << "the About dialog appeared";
    EXPECT_EQ(::FindWindowA(nullptr, "About"), nullptr);
    MSG quit = {};
    EXPECT_TRUE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 7u);
}

namespace {

// Presses Escape, as the user would, once the window of that caption is
// shown in front: a modal loop runs on the test's thread meanwhile.
DWORD WINAPI EscapeWhenShown(LPVOID parameter)
{
    const char* caption = static_cast<const char*>(parameter);
    for (int i = 0; i < 1000; ++i)
    {
        HWND hWnd = ::FindWindowA(nullptr, caption);
        if (hWnd && ::IsWindowVisible(hWnd) && ::GetForegroundWindow() == hWnd)
        {
            TypeKeys({VK_ESCAPE});
            return 0;
        }
        ::Sleep(10);
    }
    return 1;
}

POINT CentreOf(HWND hWnd)
{
    RECT rc = {};
    ::GetWindowRect(hWnd, &rc);
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

} // namespace

// A floating bar follows the frame's activation: it hides while another
// program is active and shows again with the frame. With the menu bar and
// the toolbar floating, a modal dialog opened and closed with the keyboard
// and clicks between the bars and the frame, the frame and its bars must
// not activate each other without end: the loop comes back, the bars show.
TEST_F(MainFrameTest, FloatingBarsAndAModalDialogDoNotActivateEachOtherWithoutEnd)
{
    CMainFrame* frame = StartUp();
    ASSERT_NE(frame, nullptr);
    ShowInFront(frame);
    ASSERT_TRUE(PumpUntilPanes(frame));
    CXTPCommandBars* bars = frame->GetCommandBars();
    CXTPToolBar* menuBar = bars->GetMenuBar();
    CXTPToolBar* standard = bars->GetAt(1);
    ASSERT_TRUE(menuBar && standard && standard != menuBar);
    ASSERT_TRUE(bars->FloatCommandBar(menuBar));
    ASSERT_TRUE(bars->FloatCommandBar(standard));
    theApp.PumpUntilIdle();
    ASSERT_TRUE(::IsWindowVisible(menuBar->GetSafeHwnd()) && ::IsWindowVisible(standard->GetSafeHwnd()));

    CHangGuard guard("the frame and its floating bars", std::chrono::seconds(120));
    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE(round);
        static char s_caption[] = "About";
        HANDLE escape = ::CreateThread(nullptr, 0, EscapeWhenShown, s_caption, 0, nullptr);
        ASSERT_NE(escape, nullptr);
        frame->SendMessage(WM_COMMAND, ID_HELP_ABOUT);
        ::WaitForSingleObject(escape, 15000);
        DWORD escaped = 2;
        ::GetExitCodeThread(escape, &escaped);
        ::CloseHandle(escape);
        EXPECT_EQ(escaped, 0u) << "About came up in front and Escape closed it";
        for (HWND hWnd : {menuBar->GetSafeHwnd(), frame->GetSafeHwnd(), standard->GetSafeHwnd()})
        {
            ClickAt(CentreOf(hWnd));
            EXPECT_TRUE(PumpFor([] { return ::GetForegroundWindow() != nullptr; }));
            theApp.PumpUntilIdle();
        }
    }
    EXPECT_TRUE(PumpFor([&] {
        return ::IsWindowVisible(menuBar->GetSafeHwnd()) && ::IsWindowVisible(standard->GetSafeHwnd());
    }));
}

namespace {

// What the solution tree is sent while it is destroyed.
HWND g_tree = nullptr;
HWND g_treeParent = nullptr;
int g_itemQuestions = 0;
std::vector<LPARAM> g_deletedData;

LRESULT CALLBACK CountTreeMessages(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->hwnd == g_tree &&
        (sent->message == TVM_GETNEXTITEM || sent->message == TVM_GETITEMA || sent->message == TVM_SETITEMA))
        ++g_itemQuestions;
    if (code == HC_ACTION && sent->hwnd == g_treeParent && sent->message == WM_NOTIFY)
    {
        const auto* notify = reinterpret_cast<const NMTREEVIEWA*>(sent->lParam);
        if (notify->hdr.hwndFrom == g_tree && notify->hdr.code == TVN_DELETEITEMA)
            g_deletedData.push_back(notify->itemOld.lParam);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

// The tree's items own their data, released as the control deletes each
// item (its TVN_DELETEITEM): closing a large design asks the tree nothing
// per item (under Wine each question searches every item, and 200,000
// fields took most of a minute to close).
TEST_F(MainFrameTest, ClosingReleasesTheTreesDataAsTheControlDeletesItsItems)
{
    CMainFrame* frame = StartUp();
    ASSERT_NE(frame, nullptr);
    ShowInFront(frame);
    ASSERT_TRUE(PumpUntilPanes(frame));
    auto project = std::make_unique<ProjectRecord>();
    project->name = "Many";
    for (int p = 0; p < 100; ++p)
    {
        PacketRecord& packet = project->packets.emplace_back();
        packet.name = "P" + std::to_string(p);
        for (int f = 0; f < 5; ++f)
            packet.fields.emplace_back().name = "F" + std::to_string(f);
    }
    frame->AddLoadedProject(std::move(project), "C:\\nowhere\\Many.apb");
    COfficeTreeCtrl& tree = frame->m_paneSolution.m_wndTree;
    // The root, the project, its two folders, 100 packets and their 500 fields.
    const int items = static_cast<int>(::SendMessageA(tree.GetSafeHwnd(), TVM_GETCOUNT, 0, 0));
    ASSERT_EQ(604, items);
    g_tree = tree.GetSafeHwnd();
    g_treeParent = ::GetParent(g_tree);
    g_itemQuestions = 0;
    g_deletedData.clear();
    HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROC, CountTreeMessages, nullptr, ::GetCurrentThreadId());
    frame->DestroyWindow();
    ::UnhookWindowsHookEx(hook);
    EXPECT_EQ(0, g_itemQuestions);
    ASSERT_EQ(static_cast<std::size_t>(items), g_deletedData.size());
    for (LPARAM data : g_deletedData)
        EXPECT_NE(0, data) << "each item is deleted with its data, which goes with it";
}

// Save All and exit save every project through one pass that goes on past a
// failure and collects them: one box names what could not be saved (a
// project whose folder is gone) and nothing else, the other project is
// written all the same; at exit the box asks, and anything but Yes keeps
// the program.
TEST_F(MainFrameTest, SaveAllAndExitSaveEveryProjectAndNameEachFailureOnce)
{
    char szTemp[MAX_PATH] = "";
    ASSERT_NE(::GetTempPathA(sizeof(szTemp), szTemp), 0u);
    const std::string folder = std::string(szTemp) + "lantrove-save-all-" + std::to_string(::GetCurrentProcessId());
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS);
    const std::string kept = folder + "\\Kept.apb";
    const std::string lost = folder + "\\gone\\Lost.apb";
    ::DeleteFileA(kept.c_str());

    CMainFrame* frame = StartUp();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(PumpUntilPanes(frame));
    for (const char* name : {"Lost", "Kept"})
    {
        auto project = std::make_unique<ProjectRecord>();
        project->name = name;
        project->location = std::string(name) == "Kept" ? folder : folder + "\\gone";
        project->packets.emplace_back().name = "Hello";
        frame->AddLoadedProject(std::move(project), "");
    }
    // Save All is there while a project is selected.
    COfficeTreeCtrl& tree = frame->m_paneSolution.m_wndTree;
    tree.SelectItem(tree.GetChildItem(frame->m_paneSolution.m_hRoot));
    theApp.PumpUntilIdle();
    ASSERT_NE(tree.m_pCurrentProject, nullptr);

    for (const char* way : {"Save All", "exit"})
    {
        SCOPED_TRACE(way);
        m_boxes.clear();
        ::DeleteFileA(kept.c_str());
        if (std::string(way) == "Save All")
            frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_ALL);
        else
            frame->SendMessage(WM_CLOSE);
        ASSERT_EQ(m_boxes.size(), 1u);
        const std::string& box = m_boxes[0];
        const std::string expected = std::string(way) == "Save All"
                                         ? "ERROR!: These could not be saved:\r\ncannot write the file " + lost + "!"
                                         : "WARNING!: These could not be saved:\r\ncannot write the file " + lost +
                                               "!\r\n\r\nExit anyway?";
        EXPECT_EQ(box, expected);
        EXPECT_NE(::GetFileAttributesA(kept.c_str()), INVALID_FILE_ATTRIBUTES) << "Kept was saved all the same";
        EXPECT_TRUE(::IsWindow(frame->GetSafeHwnd()));
    }
    ::DeleteFileA(kept.c_str());
    ::RemoveDirectoryA(folder.c_str());
}
