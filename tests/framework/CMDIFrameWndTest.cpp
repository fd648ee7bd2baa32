/*
 * Drives a multiple-document main frame with one document template through command routing, menu
 * updates, child activation, closing and file opening. Every class on the route carries the same
 * probe handlers, which report into the shared g_probe. A test fills g_probe.handlers and
 * g_probe.updates to decide who takes the command and how each update handler answers, then reads
 * the logs. The fixture builds a fresh application, template and main frame for each test and
 * resets g_probe. Any unexpected message box fails the test.
 */
#include "AfxWindowMessages.h"
#include "CDocTemplate.h"
#include "CDocument.h"
#include "CMDIFrameWnd.h"
#include "CView.h"
#include "FrameworkTestHelpers.h"
#include "resources/FrameworkTestIds.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The route cases use this id. ID_TEST_NOHANDLER is the id that no probe map entry names.
const UINT ID_PROBE = ID_TEST_THIRD;

// What each target of the route does with ID_PROBE in the current case:
// whether its command handler takes the command (else it declines, as an
// _EX handler returning FALSE), and what its update handler does.
enum class Update
{
    none,      // continues routing
    enable,
    disable
};

// All probe state for one test. SetUp replaces it with a default one, so logs and settings never
// carry over between tests.
struct Probe
{
    // Names of the targets whose command handler takes ID_PROBE; a target not listed declines.
    std::set<std::string> handlers;
    // Update behaviour per target name; a name missing here acts as Update::none.
    std::map<std::string, Update> updates;
    std::vector<std::string> updateLog;  // every update handler reached, in order
    std::vector<std::string> commandLog;  // the handlers that took the command
    std::vector<std::string> events;      // document, view and frame steps
};

// Handlers reached through message maps get no test context, so they all read and write this one
// instance.
Probe g_probe;

// A FALSE result tells the _EX dispatch that the command was not handled, so routing goes on to
// the next target. Only a listed target logs and stops the route.
BOOL ProbeCommand(const char* lpszTarget)
{
    if (!g_probe.handlers.count(lpszTarget))
        return FALSE;
    g_probe.commandLog.push_back(lpszTarget);
    return TRUE;
}

// Every visit is logged, including ones that go on routing, so updateLog shows the full path the
// query took.
void ProbeUpdate(const char* lpszTarget, CCmdUI* pCmdUI)
{
    g_probe.updateLog.push_back(lpszTarget);
    auto it = g_probe.updates.find(lpszTarget);
    if (it == g_probe.updates.end() || it->second == Update::none)
    {
        pCmdUI->ContinueRouting();
        return;
    }
    // Enabling or disabling answers the query here. The case "the first update handler wins" shows
    // later targets are then not asked.
    pCmdUI->Enable(it->second == Update::enable);
}

// One class per target of the route, each with the same two entries.
#define PROBE_MEMBERS(name)                                   \
    BOOL OnProbe(UINT) { return ProbeCommand(name); }         \
    void OnUpdateProbe(CCmdUI* pCmdUI) { ProbeUpdate(name, pCmdUI); }

// ON_COMMAND_EX lets OnProbe's BOOL result decide whether the command stops at this target.
#define PROBE_ENTRIES()                          \
    ON_COMMAND_EX(ID_PROBE, OnProbe)            \
    ON_UPDATE_COMMAND_UI(ID_PROBE, OnUpdateProbe)

class CProbeApp : public CWinApp
{
public:
    CProbeApp() : CWinApp("LantroveFrameworkTest") {}
    PROBE_MEMBERS("app")
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeApp, CWinApp)
    PROBE_ENTRIES()
END_MESSAGE_MAP()

class CProbeFrame : public CMDIFrameWnd
{
public:
    PROBE_MEMBERS("frame")
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeFrame, CMDIFrameWnd)
    PROBE_ENTRIES()
END_MESSAGE_MAP()

class CProbeChild : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CProbeChild)

public:
    // Records the showing of the child frame, which the file-opening test expects as the last
    // step.
    void ActivateFrame(int nCmdShow) override
    {
        g_probe.events.push_back("activate");
        CMDIChildWnd::ActivateFrame(nCmdShow);
    }
    PROBE_MEMBERS("child")
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CProbeChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(CProbeChild, CMDIChildWnd)
    PROBE_ENTRIES()
END_MESSAGE_MAP()

class CProbeView : public CView
{
    DECLARE_DYNCREATE(CProbeView)

public:
    // Records the view's initial update, expected after the document has read its file and set its
    // path.
    void OnInitialUpdate() override
    {
        g_probe.events.push_back("initial update");
        CView::OnInitialUpdate();
    }
    PROBE_MEMBERS("view")

protected:
    // Records creation of the view window. It comes after the document's constructor and before
    // the file is read.
    int OnCreate(LPCREATESTRUCTA lpcs)
    {
        g_probe.events.push_back("view");
        return CView::OnCreate(lpcs);
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CProbeView, CView)
BEGIN_MESSAGE_MAP(CProbeView, CView)
    ON_WM_CREATE()
    PROBE_ENTRIES()
END_MESSAGE_MAP()

class CProbeDoc : public CDocument
{
    DECLARE_DYNCREATE(CProbeDoc)

public:
    // The first event of each open, logged when the template creates the document object.
    CProbeDoc() { g_probe.events.push_back("document"); }
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override
    {
        g_probe.events.push_back("open");
        return CDocument::OnOpenDocument(lpszPathName);
    }
    // Logged after "open", when the opened file's path is given to the document.
    void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) override
    {
        g_probe.events.push_back("path");
        CDocument::SetPathName(lpszPathName, bAddToMRU);
    }
    PROBE_MEMBERS("document")
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CProbeDoc, CDocument)
BEGIN_MESSAGE_MAP(CProbeDoc, CDocument)
    PROBE_ENTRIES()
END_MESSAGE_MAP()

class CProbeTemplate : public CMultiDocTemplate
{
public:
    // Joins the probe document, child frame and view under one resource id. Its shared menu is the
    // one the frame shows while a child is active.
    CProbeTemplate()
        : CMultiDocTemplate(IDR_TEST_CHILD, RUNTIME_CLASS(CProbeDoc), RUNTIME_CLASS(CProbeChild),
                            RUNTIME_CLASS(CProbeView))
    {
    }
    PROBE_MEMBERS("template")
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeTemplate, CMultiDocTemplate)
    PROBE_ENTRIES()
END_MESSAGE_MAP()

// An application with an MDI main frame and one template; the main frame
// is the test thread's main window while the test runs.
class MDIFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh probe, so each test starts with no handlers, no update answers and empty logs.
        g_probe = Probe();
        // A box nobody expected fails the test instead of waiting for a person.
        AfxSetMessageBoxAnswer([](LPCTSTR lpszText, UINT) {
            ADD_FAILURE() << "message box: " << lpszText;
            return IDCANCEL;
        });
        m_pApp.reset(new CProbeApp);
        m_pTemplate = new CProbeTemplate;
        m_pApp->AddDocTemplate(m_pTemplate);
        m_pFrame = new CProbeFrame;
        // If loading fails, the ASSERT ends SetUp here, before the frame becomes anyone's main
        // window.
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TEST_FRAME));
        m_pApp->m_pMainWnd = m_pFrame;
        // Both the application and the test thread point at the frame. The closing test checks the
        // application's pointer and clears the thread's pointer itself.
        GetTestThread()->m_pMainWnd = m_pFrame;
        // A known starting size of 640 by 480. The resize test shrinks the frame to 600 and grows
        // it back to this width.
        m_pFrame->SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOZORDER);
        m_pFrame->ShowWindow(SW_SHOW);
        ::SetForegroundWindow(*m_pFrame);
        // Lets the pending show, activation and paint messages run before the test body starts.
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // Drops whatever answer the test installed, including lambdas that capture the test's
        // locals.
        AfxSetMessageBoxAnswer(nullptr);
        GetTestThread()->m_pMainWnd = nullptr;
        m_pApp->m_pMainWnd = nullptr;  // no quit message for the test thread
        // Documents close while the frame still exists, before it is destroyed below.
        m_pApp->CloseAllDocuments(FALSE);
        // The closing test destroys the frame itself and sets m_pFrame to null, so this only runs
        // when the frame is still alive.
        if (m_pFrame && m_pFrame->m_hWnd)
            m_pFrame->DestroyWindow();  // deletes the frame
        PumpUntilIdle();
        // The application goes last, after the pump has handled the messages left by the destroyed
        // windows.
        m_pApp.reset();
    }

    std::unique_ptr<CProbeApp> m_pApp;
    CProbeTemplate* m_pTemplate = nullptr;
    CProbeFrame* m_pFrame = nullptr;
};

} // namespace

TEST_F(MDIFrameTest, CommandsAndUpdatesFollowTheRouteFromTheActiveViewToTheApplication)
{
    // A null path makes a new untitled document, so the route has an active child frame, view and
    // document.
    ASSERT_NE(m_pApp->OpenDocumentFile(nullptr), nullptr);
    PumpUntilIdle();
    ASSERT_NE(m_pFrame->MDIGetActive(), nullptr);

    // With no update handler deciding, every target is asked in route order.
    g_probe.updates.clear();
    CTestCmdUI state;
    state.m_nID = ID_PROBE;
    // FALSE means a target without a handler is not disabled. With every update answer set to
    // none, the query walks the whole route.
    state.DoUpdate(m_pFrame, FALSE);
    // The route runs from the active view to its document, template, child frame and the
    // application, then to the main frame and the application again. So the application appears
    // twice.
    const std::vector<std::string> route = {"view", "document", "template", "child", "app", "frame", "app"};
    EXPECT_EQ(g_probe.updateLog, route);

    struct Case
    {
        const char* name;
        std::set<std::string> handlers;
        std::map<std::string, Update> updates;
        UINT nID;
        const char* runner;         // who runs the command from a menu, or "" for nobody
        BOOL bEnabledDisabling;     // DoUpdate(frame, TRUE)
        BOOL bEnabledNotDisabling;  // DoUpdate(frame, FALSE), from enabled
    };
    // handlers lists who takes the command; updates lists the update handlers that decide, and all
    // others continue routing. For example, in "an update handler that continues routing", the
    // view, document, template, child and app all pass the query on, and the frame disables the
    // command. So the app never runs it, although it would take it.
    const Case cases[] = {
        {"only the application handles", {"app"}, {}, ID_PROBE, "app", TRUE, TRUE},
        {"the view comes before the document", {"view", "document"}, {}, ID_PROBE, "view", TRUE, TRUE},
        {"a declining view passes on to the document", {"document", "frame"}, {}, ID_PROBE, "document", TRUE, TRUE},
        {"the child frame before the main frame", {"child", "frame"}, {}, ID_PROBE, "child", TRUE, TRUE},
        {"the main frame last", {"frame"}, {}, ID_PROBE, "frame", TRUE, TRUE},
        // Declining handlers are still handlers to the query: enabled, and nothing runs.
        {"every handler declines", {}, {}, ID_PROBE, "", TRUE, TRUE},
        {"no entry anywhere", {}, {}, ID_TEST_NOHANDLER, "", FALSE, TRUE},
        {"disabled by the template: not run", {"view"}, {{"template", Update::disable}}, ID_PROBE, "", FALSE, FALSE},
        {"the first update handler wins", {"app"}, {{"document", Update::enable}, {"child", Update::disable}},
         ID_PROBE, "app", TRUE, TRUE},
        {"an update handler that continues routing", {"app"},
         {{"view", Update::none}, {"frame", Update::disable}}, ID_PROBE, "", FALSE, FALSE},
        {"an enabling handler without a command handler", {}, {{"view", Update::enable}}, ID_PROBE, "", TRUE, TRUE},
    };
    // updateLog is not cleared between cases; only commandLog is compared per case.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        g_probe.handlers = test.handlers;
        g_probe.updates = test.updates;
        g_probe.commandLog.clear();

        // Each case is queried twice. An id with no map entry anywhere is grayed only when
        // disabling is on, while an id whose update handler disables it is grayed both ways.
        CTestCmdUI disabling;
        disabling.m_nID = test.nID;
        disabling.DoUpdate(m_pFrame, TRUE);
        EXPECT_EQ(disabling.m_bEnabled, test.bEnabledDisabling);
        CTestCmdUI notDisabling;
        notDisabling.m_nID = test.nID;
        notDisabling.DoUpdate(m_pFrame, FALSE);
        EXPECT_EQ(notDisabling.m_bEnabled, test.bEnabledNotDisabling);

        // As a menu command: its update handler first.
        m_pFrame->SendMessage(WM_COMMAND, test.nID, 0);
        // The expected log holds just the runner, or nothing when no one should run the command. A
        // command disabled by its update handler never reaches any command handler.
        std::vector<std::string> expected;
        if (*test.runner)
            expected.push_back(test.runner);
        EXPECT_EQ(g_probe.commandLog, expected);
    }

    // Id 0 is never asked about.
    g_probe.updateLog.clear();
    // m_nID is left at its default here. The update log then stays empty, and the item stays
    // enabled even with disabling on.
    CTestCmdUI zero;
    zero.DoUpdate(m_pFrame, TRUE);
    EXPECT_TRUE(g_probe.updateLog.empty());
    EXPECT_TRUE(zero.m_bEnabled);
}

TEST_F(MDIFrameTest, MenuItemsAreUpdatedWhenTheirMenuOpens)
{
    // Only the main frame takes the command, so the probe item has a handler while
    // ID_TEST_NOHANDLER has none.
    g_probe.handlers = {"frame"};
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, ID_PROBE, "Probe");
    popup.AppendMenu(MF_STRING, ID_TEST_NOHANDLER, "Nobody");
    popup.AppendMenu(MF_STRING, ID_TEST_FIRST, "First");
    g_probe.updates = {};
    // Opening the popup runs each item's update through the route with disabling on. The probe
    // item stays enabled, and the id with no entry is grayed.
    m_pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.m_hMenu), 0);
    EXPECT_EQ(popup.GetMenuState(ID_PROBE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(popup.GetMenuState(ID_TEST_NOHANDLER, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    // Now the frame's update handler disables, so the same item is grayed on the next open.
    g_probe.updates = {{"frame", Update::disable}};
    m_pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.m_hMenu), 0);
    EXPECT_EQ(popup.GetMenuState(ID_PROBE, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
}

TEST_F(MDIFrameTest, ActivatingAChildShowsItsMenuAndTheLastOneGoingBringsTheFrameMenuBack)
{
    // The menu loaded by LoadFrame; it must come back once no child remains.
    HMENU hFrameMenu = m_pFrame->m_hMenuDefault;
    ASSERT_NE(hFrameMenu, nullptr);
    EXPECT_EQ(::GetMenu(*m_pFrame), hFrameMenu);

    CDocument* pFirst = m_pApp->OpenDocumentFile(nullptr);
    ASSERT_NE(pFirst, nullptr);
    PumpUntilIdle();
    // While a child is active, the frame shows the template's shared menu in place of its own.
    EXPECT_EQ(::GetMenu(*m_pFrame), m_pTemplate->m_hMenuShared);
    CDocument* pSecond = m_pApp->OpenDocumentFile(nullptr);
    ASSERT_NE(pSecond, nullptr);
    PumpUntilIdle();
    EXPECT_EQ(::GetMenu(*m_pFrame), m_pTemplate->m_hMenuShared);
    // The child of the newest document is the active one.
    EXPECT_EQ(m_pFrame->GetActiveDocument(), pSecond);

    // Activating the first child by the MDI keys (Ctrl+F6) routes to its document.
    TypeKeys({VK_CONTROL, VK_F6});
    PumpUntilIdle();
    EXPECT_EQ(m_pFrame->GetActiveDocument(), pFirst);

    // Closing each document destroys its child. The frame menu returns only after the last child
    // is gone.
    pFirst->OnCloseDocument();
    pSecond->OnCloseDocument();
    PumpUntilIdle();
    EXPECT_EQ(m_pFrame->MDIGetActive(), nullptr);
    EXPECT_EQ(::GetMenu(*m_pFrame), hFrameMenu);
}

TEST_F(MDIFrameTest, CtrlF4ClosesTheActiveChildAfterAskingToSaveItsDocument)
{
    CDocument* pDocument = m_pApp->OpenDocumentFile(nullptr);
    ASSERT_NE(pDocument, nullptr);
    PumpUntilIdle();
    // Marked modified so that closing the child prompts. The prompt text names the new document's
    // default title.
    pDocument->SetModifiedFlag(TRUE);
    std::vector<std::string> prompts;

    struct Case
    {
        const char* name;
        int nAnswer;
        BOOL bClosed;
    };
    // The order matters: cancel must leave the child open so the second round can close the same
    // document.
    for (const Case& test : {Case{"cancel keeps it", IDCANCEL, FALSE}, Case{"no closes it", IDNO, TRUE}})
    {
        SCOPED_TRACE(test.name);
        prompts.clear();
        AfxSetMessageBoxAnswer([&](LPCTSTR lpszText, UINT) {
            prompts.push_back(lpszText);
            return test.nAnswer;
        });
        ::SetForegroundWindow(*m_pFrame);
        // Typed keys go to the foreground window, which is why the frame is brought forward just
        // before.
        TypeKeys({VK_CONTROL, VK_F4});
        PumpUntilIdle();
        EXPECT_EQ(prompts, std::vector<std::string>{"Save changes to Doc1?"});
        EXPECT_EQ(m_pFrame->MDIGetActive() == nullptr, test.bClosed);
    }
    // After IDNO the document closes without saving, leaving the template with no documents.
    EXPECT_EQ(m_pTemplate->GetDocumentCount(), 0);
}

// Closing the main frame asks to save each modified document first: a
// cancel keeps everything; otherwise the documents close, the frame goes
// (and deletes itself) and the program's loop is told to end.
TEST_F(MDIFrameTest, ClosingTheMainFrameAsksToSaveThenEndsTheProgram)
{
    CDocument* pDocument = m_pApp->OpenDocumentFile(nullptr);
    ASSERT_NE(pDocument, nullptr);
    PumpUntilIdle();
    pDocument->SetModifiedFlag(TRUE);
    // The handle is kept because m_pFrame is deleted with its window in the second round.
    const HWND hFrame = m_pFrame->m_hWnd;
    std::vector<std::string> prompts;
    int nAnswer = IDCANCEL;
    AfxSetMessageBoxAnswer([&](LPCTSTR lpszText, UINT) {
        prompts.push_back(lpszText);
        return nAnswer;
    });

    // The IDCANCEL round: the prompt appears, and the frame, the document and the main window
    // pointer all stay.
    m_pFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(prompts, std::vector<std::string>{"Save changes to Doc1?"});
    EXPECT_TRUE(::IsWindow(hFrame));
    EXPECT_EQ(m_pTemplate->GetDocumentCount(), 1);
    EXPECT_EQ(m_pApp->m_pMainWnd, m_pFrame);

    prompts.clear();
    nAnswer = IDNO;
    ::SendMessageA(hFrame, WM_CLOSE, 0, 0);
    EXPECT_EQ(prompts, std::vector<std::string>{"Save changes to Doc1?"});
    EXPECT_FALSE(::IsWindow(hFrame));
    m_pFrame = nullptr;  // deleted with its window
    // Cleared so that nothing, TearDown included, reaches the deleted frame through the thread.
    GetTestThread()->m_pMainWnd = nullptr;
    EXPECT_EQ(m_pTemplate->GetDocumentCount(), 0);
    EXPECT_EQ(m_pApp->m_pMainWnd, nullptr);
    MSG msg;
    // The quit is posted to this thread's queue, not handled by a loop, so it is taken off here,
    // and its exit code must be 0.
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "no quit for the program's loop";
    EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(MDIFrameTest, OpeningFourFilesInARowMakesEachDocumentThenItsFrameThenReadsIt)
{
    char szFolder[MAX_PATH];
    ::GetTempPathA(sizeof(szFolder), szFolder);
    std::vector<CString> paths;
    // Four empty files in the temp folder; only their names matter to the title checks.
    for (int i = 0; i < 4; ++i)
    {
        CString path;
        path.Format("%slantrove-open-%d.tst", szFolder, i);
        HANDLE hFile = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
        ::CloseHandle(hFile);
        paths.push_back(path);
    }
    m_pApp->LoadStdProfileSettings(0);
    // Order for each file: the document object is made, then its view window, then the file is
    // read and the path set, then the view's initial update, and the child frame is shown last.
    const std::vector<std::string> steps = {"document", "view", "open", "path", "initial update", "activate"};
    std::vector<CDocument*> documents;
    for (const CString& path : paths)
    {
        SCOPED_TRACE(static_cast<LPCTSTR>(path));
        g_probe.events.clear();
        CDocument* pDocument = m_pApp->OpenDocumentFile(path);
        ASSERT_NE(pDocument, nullptr);
        PumpUntilIdle();
        EXPECT_EQ(g_probe.events, steps);
        // The title is the part of the path after the last backslash, so a path ending in
        // \name.tst gives name.tst.
        EXPECT_STREQ(pDocument->GetTitle(), path.Mid(path.ReverseFind('\\') + 1));
        EXPECT_EQ(m_pFrame->GetActiveDocument(), pDocument);
        CString strChildTitle;
        // MDIGetActive is not null here because the document just opened is active, as checked
        // above.
        m_pFrame->MDIGetActive()->GetWindowText(strChildTitle);
        EXPECT_STREQ(strChildTitle, pDocument->GetTitle());
        documents.push_back(pDocument);
    }
    EXPECT_EQ(m_pTemplate->GetDocumentCount(), 4);
    // A file already open is activated, not opened again.
    EXPECT_EQ(m_pApp->OpenDocumentFile(paths[0]), documents[0]);
    // Activating the already open document made no new one.
    EXPECT_EQ(m_pTemplate->GetDocumentCount(), 4);

    // A missing file: told through the message box, nothing stays behind.
    std::vector<std::string> prompts;
    AfxSetMessageBoxAnswer([&](LPCTSTR lpszText, UINT) {
        prompts.push_back(lpszText);
        return IDOK;
    });
    EXPECT_EQ(m_pApp->OpenDocumentFile(CString(szFolder) + "lantrove-missing.tst"), nullptr);
    PumpUntilIdle();
    // Exactly one box for the failed open; its IDOK answer only closes it.
    EXPECT_EQ(prompts.size(), 1u);
    EXPECT_EQ(m_pTemplate->GetDocumentCount(), 4);
    // Writes an image of the frame with its four children for viewing; no expectation reads it.
    WriteWindowPng(*m_pFrame, "mdi-frame-four-documents.png");
    for (const CString& path : paths)
        ::DeleteFileA(path);
}

namespace {

// A bar that takes a strip across the top of its frame's layout.
class CTopStrip : public CWnd
{
public:
    // The strip's height, which is also the top the MDI client must have after every layout.
    static constexpr int kHeight = 30;

protected:
    // Answers the frame's layout pass by taking kHeight rows from the top of the still free
    // rectangle. It places itself there through AfxRepositionWindow and moves layout->rect.top
    // down, so the next part of the layout starts below it. A free rect with top 0 gives the strip
    // rows 0 to 30 and leaves the rest starting at 30.
    LRESULT OnSizeParent(WPARAM, LPARAM lParam)
    {
        auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        RECT rc = layout->rect;
        rc.bottom = rc.top + kHeight;
        AfxRepositionWindow(layout, m_hWnd, &rc);
        layout->rect.top += kHeight;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTopStrip, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

// The places (in the frame's client) the MDI client is moved to.
std::vector<RECT> g_clientPlaces;
// Only messages to this window are recorded; it is set to the MDI client before the hook is
// installed.
HWND g_hWndWatched = nullptr;

// Called for messages sent to windows of this thread. It records a WM_WINDOWPOSCHANGED of the
// watched window only when that change moved or sized it, and always passes the message on.
LRESULT CALLBACK RecordClientPlaces(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && info->hwnd == g_hWndWatched && info->message == WM_WINDOWPOSCHANGED)
    {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(info->lParam);
        // A change with both SWP_NOMOVE and SWP_NOSIZE set leaves the place as it was, so it is
        // not recorded.
        if ((pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
            g_clientPlaces.push_back({pos->x, pos->y, pos->x + pos->cx, pos->y + pos->cy});
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

// Resizing the frame moves the MDI client straight to the place its bars
// leave: never over the bars first, where children that paint while they
// are sized would show over the bars until these paint again.
TEST_F(MDIFrameTest, ResizingPutsTheClientBesideTheBarsOnly)
{
    CTopStrip strip;
    // Created with the toolbar id and then laid out by RecalcLayout, so the MDI client starts
    // below the strip.
    ASSERT_TRUE(strip.Create("Static", "strip", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), m_pFrame, AFX_IDW_TOOLBAR));
    m_pFrame->RecalcLayout();
    ASSERT_NE(m_pApp->OpenDocumentFile(nullptr), nullptr);
    PumpUntilIdle();

    g_hWndWatched = m_pFrame->m_hWndMDIClient;
    g_clientPlaces.clear();
    // The hook sees messages sent within this thread. SetWindowPos sends the size messages right
    // away, so every client move is recorded before the unhook.
    HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROC, RecordClientPlaces, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    // Shrinking and then growing back checks both directions; no recorded place may have a top
    // other than kHeight.
    for (const int width : {600, 640})
        m_pFrame->SetWindowPos(nullptr, 0, 0, width, 480, SWP_NOZORDER | SWP_NOMOVE);
    ::UnhookWindowsHookEx(hook);

    ASSERT_FALSE(g_clientPlaces.empty());
    for (const RECT& place : g_clientPlaces)
        EXPECT_EQ(place.top, CTopStrip::kHeight)
            << place.left << "," << place.top << " " << place.right - place.left << "x" << place.bottom - place.top;
    CRect client;
    m_pFrame->GetClientRect(&client);
    // The last place spans the full client width, so the strip took only height from the client.
    EXPECT_EQ(g_clientPlaces.back().right - g_clientPlaces.back().left, client.Width());
    strip.DestroyWindow();
}
