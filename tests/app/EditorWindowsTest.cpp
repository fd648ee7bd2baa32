// The editor windows of generated files and the solution commands in the main
// frame under Wine: tabs that follow the tree's projects, Save, Close and
// Close All on disk, New, the recent files, the exit path, the editor view's
// commands and context menu, and Generate Code and Diagram into the tabs.
#include "AppResourceIds.h"
#include "BuildCommands.h"
#include "CCmdUI.h"
#include "CDocTemplate.h"
#include "CFileDialog.h"
#include "CMenu.h"
#include "CRecentFileList.h"
#include "CXTPSyntaxEditCtrl.h"
#include "CXTPSyntaxEditDrawManager.h"
#include "CXTPSyntaxEditLexSchemeRegistry.h"
#include "CXTPTabManagerItem.h"
#include "DialogScripts.h"
#include "FrameworkTestHelpers.h"
#include "GenerateCodeRun.h"
#include "GeneratedFileWindows.h"
#include "MainFrameFixture.h"
#include "ProtocolCodes.h"
#include "SolutionFile.h"
#include "TabClientTabs.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

CtesselApp theApp;

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string WindowTextOf(HWND hWnd)
{
    const int length = ::GetWindowTextLengthA(hWnd);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    ::GetWindowTextA(hWnd, &text[0], length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

bool Exists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Presses a button of the next dialog window the thread shows (one whose
// loop does not idle the way the framework's dialogs do): a thread timer,
// dispatched by whatever modal loop runs, looks for it.
class NextDialogAnswer
{
public:
    explicit NextDialogAnswer(int id)
    {
        s_id = id;
        s_answered = false;
        m_timer = ::SetTimer(nullptr, 0, 50, OnTimer);
    }
    ~NextDialogAnswer() { ::KillTimer(nullptr, m_timer); }
    static bool Answered() { return s_answered; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        if (s_answered)
            return;
        ::EnumThreadWindows(::GetCurrentThreadId(), [](HWND hWnd, LPARAM) -> BOOL {
            char className[16] = "";
            ::GetClassNameA(hWnd, className, sizeof(className));
            if (std::string(className) != "#32770" || !::IsWindowVisible(hWnd))
                return TRUE;
            s_answered = true;
            ::PostMessageA(hWnd, WM_COMMAND, static_cast<WPARAM>(s_id), 0);
            return FALSE;
        }, 0);
    }
    static inline int s_id = IDOK;
    static inline bool s_answered = false;
    UINT_PTR m_timer = 0;
};

ProjectRecord Small(const char* name)
{
    return Project(name, {IntField("Len", "unsigned int", "4", FIELD_HEADER_LENGTH)},
                   {Packet("Login", "0x1", {IntField("Id", "unsigned int", "4")})});
}

class EditorWindowsTest : public MainFrameFixture
{
protected:
    void TearDown() override
    {
        CtesselView::SetTrackContextMenu(nullptr);
        MainFrameFixture::TearDown();
        AfxSetFileDialogAnswer(nullptr);
    }

    // The folder of a project: a folder of its name in the test's folder.
    std::string Folder(const std::string& name)
    {
        const std::string folder = m_folder.Path() + "\\" + name;
        ::CreateDirectoryA(folder.c_str(), nullptr);
        return folder + "\\";
    }

    // A project written as its solution file into its folder, then read.
    ProjectRecord* Read(ProjectRecord design)
    {
        design.location = Folder(design.name.str());
        EXPECT_EQ(SaveSolutionFile(design, SolutionFilePath(design)), "");
        const size_t before = m_frame->m_Solution.size();
        ReadSolutionFile(SolutionFilePath(design), *m_frame);
        return m_frame->m_Solution.size() > before ? m_frame->m_Solution.back() : nullptr;
    }

    HTREEITEM ProjectItem(const std::string& name)
    {
        for (HTREEITEM hItem = Tree().GetChildItem(Root()); hItem; hItem = Tree().GetNextSiblingItem(hItem))
            if (std::string(Tree().GetItemText(hItem)) == name)
                return hItem;
        return nullptr;
    }

    void Command(UINT id)
    {
        m_frame->SendMessage(WM_COMMAND, id);
        theApp.PumpUntilIdle();
        theApp.OnIdle(0);
    }

    // The tabs in order, hidden ones marked.
    std::vector<std::string> Tabs()
    {
        std::vector<std::string> tabs;
        for (int i = 0; i < m_frame->m_wndTabClient.GetItemCount(); ++i)
        {
            CXTPTabManagerItem* item = m_frame->m_wndTabClient.GetItem(i);
            tabs.push_back(std::string(item->GetCaption()) + (item->IsVisible() ? "" : " (hidden)"));
        }
        return tabs;
    }

    CXTPTabManagerItem* Tab(const std::string& fileName)
    {
        for (int i = 0; i < m_frame->m_wndTabClient.GetItemCount(); ++i)
        {
            CXTPTabManagerItem* item = m_frame->m_wndTabClient.GetItem(i);
            if (CaptionFileName(static_cast<LPCTSTR>(item->GetCaption())) == fileName)
                return item;
        }
        return nullptr;
    }

    CXTPSyntaxEditCtrl* Editor(const std::string& fileName)
    {
        CXTPTabManagerItem* item = Tab(fileName);
        return item ? ChildEditCtrl(item->GetHandle()) : nullptr;
    }

    CtesselView* View(const std::string& fileName)
    {
        CXTPTabManagerItem* item = Tab(fileName);
        CFrameWnd* frame = item ? dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(item->GetHandle())) : nullptr;
        return frame ? dynamic_cast<CtesselView*>(frame->GetActiveView()) : nullptr;
    }

    // Types the text at the start of the file's editor, as the user would
    // through the control; the tab's caption follows when the loop idles.
    void Type(const std::string& fileName, const std::string& text)
    {
        CXTPSyntaxEditCtrl* edit = Editor(fileName);
        ASSERT_NE(edit, nullptr) << fileName;
        edit->InsertString(text.c_str(), 1, 1, FALSE, TRUE);
        theApp.PumpUntilIdle();
        // The loop's idle pass, which follows any input: the tabs take the captions.
        theApp.OnIdle(0);
    }

};

std::vector<std::string> Names(const std::string& name, std::initializer_list<const char*> suffixes,
                               const char* mark = "")
{
    std::vector<std::string> names;
    for (const char* suffix : suffixes)
        names.push_back(name + suffix + mark);
    return names;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

// Selecting a project opens its four files (".diagram" first, so "_api.h"
// ends leftmost), created empty where missing; another project's selection
// hides them and shows its own; an edited tab's caption carries " *" and
// still counts as the project's; the next-window keys skip hidden tabs.
TEST_F(EditorWindowsTest, TabsFollowTheSelectedProject)
{
    ASSERT_TRUE(Read(Small("abc")));
    ASSERT_TRUE(Read(Small("abcd")));
    EXPECT_TRUE(Tabs().empty());

    Select(ProjectItem("abc"));
    const auto order = {"_api.h", "_api.c", "_api_demo.c", ".diagram"};
    EXPECT_EQ(Tabs(), Names("abc", order));
    for (const std::string& file : Names("abc", order))
        EXPECT_TRUE(Exists(Folder("abc") + file)) << file;
    EXPECT_EQ(m_frame->MDIGetActive()->GetSafeHwnd(), Tab("abc_api.h")->GetHandle());

    Type("abc_api.c", "int x;\r\n");
    const std::vector<std::string> edited = {"abc_api.h", "abc_api.c *", "abc_api_demo.c", "abc.diagram"};
    EXPECT_EQ(Tabs(), edited);

    Select(ProjectItem("abcd"));
    EXPECT_EQ(Tabs(), Join(Names("abcd", order), {"abc_api.h (hidden)", "abc_api.c * (hidden)",
                                                    "abc_api_demo.c (hidden)", "abc.diagram (hidden)"}));
    // Within a project the selection leaves the tabs alone.
    Select(Tree().GetChildItem(ProjectItem("abcd")));
    EXPECT_EQ(Tabs().size(), 8u);

    // Next window: only abcd's four editors, in tab order, round.
    std::vector<HWND> visited;
    for (int i = 0; i < 5; ++i)
    {
        m_frame->ActivateNextShownChild(FALSE);
        visited.push_back(m_frame->MDIGetActive()->GetSafeHwnd());
    }
    const std::vector<HWND> expected = {Tab("abcd_api.c")->GetHandle(), Tab("abcd_api_demo.c")->GetHandle(),
                                        Tab("abcd.diagram")->GetHandle(), Tab("abcd_api.h")->GetHandle(),
                                        Tab("abcd_api.c")->GetHandle()};
    EXPECT_EQ(visited, expected);
    m_frame->ActivateNextShownChild(TRUE);
    EXPECT_EQ(m_frame->MDIGetActive()->GetSafeHwnd(), Tab("abcd_api.h")->GetHandle());

    Select(ProjectItem("abc"));
    EXPECT_EQ(Tabs(), Join(Names("abcd", order, " (hidden)"),
                           {"abc_api.h", "abc_api.c *", "abc_api_demo.c", "abc.diagram"}));
    EXPECT_EQ(m_frame->MDIGetActive()->GetSafeHwnd(), Tab("abc_api.h")->GetHandle());
    EXPECT_TRUE(TakeBoxes().empty());
    // The frame with abc's four tabs shown, for a look.
    theApp.OnIdle(0);
    ::RedrawWindow(m_frame->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(WriteWindowPng(m_frame->GetSafeHwnd(), "editor_tabs.png"));
}

// Save writes the current project's solution file and its visible tabs;
// Save All each project's own tabs into its own folder; Close saves and
// closes the current project's four tabs only; Close All the rest. "abc"
// and "abcd" never share a file.
TEST_F(EditorWindowsTest, SaveCloseAndCloseAllOnDisk)
{
    ProjectRecord* abc = Read(Small("abc"));
    ProjectRecord* abcd = Read(Small("abcd"));
    ASSERT_TRUE(abc && abcd);
    Select(ProjectItem("abcd"));
    Select(ProjectItem("abc"));
    Type("abc_api.h", "// abc header\r\n");
    Type("abcd_api.h", "// abcd header\r\n");  // a hidden tab, edited all the same
    abc->packets[0].name = "Hello";
    abcd->packets[0].name = "Bye";

    Command(ID_FILE_SAVE_PROJECT);
    EXPECT_EQ(FileText(Folder("abc") + "abc_api.h").rfind("// abc header", 0), 0u);
    EXPECT_NE(FileText(Folder("abc") + "abc.apb").find("Hello"), std::string::npos);
    EXPECT_EQ(FileText(Folder("abcd") + "abcd_api.h"), "") << "a hidden tab is not the current project's";
    EXPECT_EQ(FileText(Folder("abcd") + "abcd.apb").find("Bye"), std::string::npos);
    EXPECT_FALSE(Exists(Folder("abc") + "abcd_api.h"));
    EXPECT_EQ(std::string(Tab("abc_api.h")->GetCaption()), "abc_api.h");

    Command(ID_FILE_SAVE_ALL);
    EXPECT_EQ(FileText(Folder("abcd") + "abcd_api.h").rfind("// abcd header", 0), 0u);
    EXPECT_NE(FileText(Folder("abcd") + "abcd.apb").find("Bye"), std::string::npos);
    EXPECT_FALSE(Exists(Folder("abc") + "abcd_api.h"));
    EXPECT_FALSE(Exists(Folder("abcd") + "abc_api.h"));

    Type("abc_api.c", "/* abc source */\r\n");
    Command(ID_FILE_CLOSE_PROJECT);
    EXPECT_EQ(FileText(Folder("abc") + "abc_api.c").rfind("/* abc source */", 0), 0u);
    const auto order = {"_api.h", "_api.c", "_api_demo.c", ".diagram"};
    EXPECT_EQ(Tabs(), Names("abcd", order));
    ASSERT_EQ(m_frame->m_Solution.size(), 1u);
    EXPECT_EQ(m_frame->m_Solution[0]->name.str(), "abcd");
    EXPECT_EQ(Tree().m_pCurrentProject, m_frame->m_Solution[0]);
    EXPECT_EQ(ProjectItem("abc"), nullptr);

    Type("abcd.diagram", "layout\r\n");
    Command(ID_FILE_CLOSE_ALL);
    EXPECT_EQ(FileText(Folder("abcd") + "abcd.diagram").rfind("layout", 0), 0u);
    EXPECT_TRUE(Tabs().empty());
    EXPECT_TRUE(m_frame->m_Solution.empty());
    EXPECT_EQ(Tree().GetChildItem(Root()), nullptr);
    EXPECT_EQ(Tree().m_pCurrentProject, nullptr);
    EXPECT_EQ(theApp.m_pGeneratedFileTemplate->GetDocumentCount(), 0) << "closed tabs leave no documents";
    EXPECT_TRUE(TakeBoxes().empty());

    // Opened again through the file dialog after the last project went
    // (by Close All or Close), the project's item shows under the root.
    for (UINT nClose : {ID_FILE_CLOSE_ALL, ID_FILE_CLOSE_PROJECT})
    {
        const bool bRead = Read(Small("abcd")) != nullptr;
        for (const Box& box : TakeBoxes())
            ADD_FAILURE() << box.caption << ": " << box.text;
        ASSERT_TRUE(bRead) << nClose;
        Select(ProjectItem("abcd"));
        Command(nClose);
        ASSERT_TRUE(m_frame->m_Solution.empty());
        const std::string path = Folder("abcd") + "abcd.apb";
        AfxSetFileDialogAnswer([&](const CFileDialog&, CString& answer) {
            answer = path.c_str();
            return IDOK;
        });
        Command(ID_FILE_OPEN_SOLUTION);
        AfxSetFileDialogAnswer(nullptr);
        HTREEITEM hAgain = ProjectItem("abcd");
        ASSERT_NE(hAgain, nullptr) << nClose;
        RECT rcItem = {};
        EXPECT_TRUE(TreeView_GetItemRect(Tree().GetSafeHwnd(), hAgain, &rcItem, TRUE))
            << "the reopened project is visible after " << nClose;
        EXPECT_TRUE(TreeView_GetItemState(Tree().GetSafeHwnd(), Root(), TVIS_EXPANDED) & TVIS_EXPANDED) << nClose;
        Select(hAgain);
        Command(ID_FILE_CLOSE_ALL);
    }
}

// Close All removes the projects without handling the selection on the
// way: the next project's files are not opened (nor created) just before
// it closes.
TEST_F(EditorWindowsTest, CloseAllOpensNothingWhileRemoving)
{
    ASSERT_TRUE(Read(Small("one")));
    ASSERT_TRUE(Read(Small("two")));
    ASSERT_TRUE(Read(Small("three")));
    Select(Tree().GetChildItem(ProjectItem("one")));
    Command(ID_FILE_CLOSE_ALL);
    for (const char* name : {"two", "three"})
        for (const std::string& file : Names(name, {"_api.h", "_api.c", "_api_demo.c", ".diagram"}))
            EXPECT_FALSE(Exists(Folder(name) + file)) << file;
    EXPECT_TRUE(Tabs().empty());
    EXPECT_TRUE(m_frame->m_Solution.empty());
}

// New over a project's existing files is refused (nothing truncated);
// otherwise it makes the five files empty, copies the support library and
// adds the project, not selected. New then Close writes the solution file
// and leaves the five files. Files that cannot be made: "ERROR!", and
// neither the record nor its item is added.
TEST_F(EditorWindowsTest, NewCreatesFilesThenClose)
{
    DialogScripts scripts;
    auto fill = [](const std::string& location) {
        return [location](HWND hDlg) {
            ::SetDlgItemTextA(hDlg, IDC_NAME, "demo___________");
            ::SetDlgItemTextA(hDlg, IDC_EDIT_1004, location.c_str());
            Press(hDlg, IDOK);
            // A refused entry keeps the dialog: the test ends it.
            if (::IsWindow(hDlg))
                ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
        };
    };
    const std::string used = Folder("used");
    {
        std::ofstream keep(used + "demo_api.c", std::ios::binary);
        keep << "kept text";
    }
    scripts.Add(fill(used));
    Command(ID_FILE_NEW_SOLUTION);
    EXPECT_TRUE(m_frame->m_Solution.empty());
    EXPECT_EQ(FileText(used + "demo_api.c"), "kept text");
    EXPECT_FALSE(Exists(used + "demo.apb"));
    ASSERT_EQ(TakeBoxes().size(), 1u);

    const std::string folder = Folder("demo");
    scripts.Add(fill(folder));
    Command(ID_FILE_NEW_SOLUTION);
    for (const Box& box : TakeBoxes())
        ADD_FAILURE() << box.caption << ": " << box.text;
    ASSERT_EQ(m_frame->m_Solution.size(), 1u);
    EXPECT_EQ(m_frame->m_Solution[0]->location, folder);
    for (const char* suffix : {".apb", "_api.h", "_api.c", "_api_demo.c", ".diagram"})
    {
        EXPECT_TRUE(Exists(folder + "demo" + suffix)) << suffix;
        EXPECT_EQ(FileText(folder + "demo" + suffix), "") << suffix;
    }
    EXPECT_TRUE(Exists(folder + "lib\\include"));
    EXPECT_TRUE(Exists(folder + "lib\\bin\\win32"));
    EXPECT_NE(ProjectItem("demo"), nullptr);
    EXPECT_EQ(Tree().m_pCurrentProject, nullptr) << "the new project is not selected";
    EXPECT_TRUE(Tabs().empty());

    Select(ProjectItem("demo"));
    Command(ID_FILE_CLOSE_PROJECT);
    EXPECT_TRUE(m_frame->m_Solution.empty());
    EXPECT_EQ(ProjectItem("demo"), nullptr);
    EXPECT_NE(FileText(folder + "demo.apb").find("demo"), std::string::npos);
    for (const char* suffix : {"_api.h", "_api.c", "_api_demo.c", ".diagram"})
        EXPECT_TRUE(Exists(folder + "demo" + suffix)) << suffix;
    EXPECT_TRUE(TakeBoxes().empty());

    // A folder that does not exist (gone since it was chosen).
    const std::string gone = m_folder.Path() + "\\gone\\";
    scripts.Add(fill(gone));
    Command(ID_FILE_NEW_SOLUTION);
    EXPECT_TRUE(m_frame->m_Solution.empty());
    EXPECT_EQ(Tree().GetChildItem(Root()), nullptr);
    const std::vector<Box> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ERROR!");
    EXPECT_NE(boxes[0].text.find("demo_api.h"), std::string::npos);
}

// The recent-file list: Open adds a ".apb" path (case-sensitive, also in a
// folder name), keeps 4 entries; a recent entry whose file is gone is
// dropped and opens nothing; one that exists opens as a solution.
TEST_F(EditorWindowsTest, RecentFiles)
{
    CRecentFileList* recent = theApp.m_pRecentFileList;
    ASSERT_NE(recent, nullptr);
    while (recent->GetSize() > 0)
        recent->Remove(0);
    struct Case
    {
        const char* path;
        bool added;
    };
    const Case cases[] = {
        {"C:\\p\\demo.APB", false},
        {"C:\\p.apb\\notes.txt", true},
        {"C:\\p\\demo.apb", true},
    };
    for (const Case& c : cases)
    {
        const int before = recent->GetSize();
        theApp.AddToRecentFileList(c.path);
        EXPECT_EQ(recent->GetSize() > 0 && std::string((*recent)[0]) == c.path, c.added) << c.path;
        EXPECT_EQ(recent->GetSize(), before + (c.added ? 1 : 0)) << c.path;
    }
    for (const char* path : {"C:\\a.apb", "C:\\b.apb", "C:\\c.apb"})
        theApp.AddToRecentFileList(path);
    EXPECT_EQ(recent->GetSize(), 4);

    // Open through the file dialog puts the path first; a deleted file's entry goes.
    ProjectRecord design = Small("rec");
    design.location = Folder("rec");
    const std::string path = design.location + "rec.apb";
    ASSERT_EQ(SaveSolutionFile(design, path), "");
    AfxSetFileDialogAnswer([&](const CFileDialog& dlg, CString& answer) {
        EXPECT_TRUE(dlg.IsOpenDialog());
        answer = path.c_str();
        return IDOK;
    });
    Command(ID_FILE_OPEN_SOLUTION);
    ASSERT_EQ(m_frame->m_Solution.size(), 1u);
    EXPECT_EQ(std::string((*recent)[0]), path);
    Select(ProjectItem("rec"));
    Command(ID_FILE_CLOSE_ALL);
    ASSERT_TRUE(m_frame->m_Solution.empty());

    while (recent->GetSize() > 0)
        recent->Remove(0);
    theApp.AddToRecentFileList(path.c_str());
    theApp.AddToRecentFileList((design.location + "gone.apb").c_str());
    ASSERT_EQ(recent->GetSize(), 2);
    EXPECT_TRUE(theApp.OnOpenRecentFile(ID_FILE_MRU_FILE1));
    ASSERT_EQ(recent->GetSize(), 1);
    EXPECT_TRUE(m_frame->m_Solution.empty());
    EXPECT_EQ(std::string((*recent)[0]), path);
    EXPECT_TRUE(theApp.OnOpenRecentFile(ID_FILE_MRU_FILE1));
    ASSERT_EQ(m_frame->m_Solution.size(), 1u);
    EXPECT_EQ(m_frame->m_Solution[0]->name.str(), "rec");
    EXPECT_TRUE(TakeBoxes().empty());
}

// Exit saves each project and tab on its own: a failing one does not stop
// the others; one message names the failures and asks; "No" (the default)
// stays, "Yes" ends the program.
TEST_F(EditorWindowsTest, ExitSavesEachOnItsOwnAndAsksOnFailure)
{
    ProjectRecord* first = Read(Small("first"));
    ASSERT_TRUE(first && Read(Small("second")));
    Select(ProjectItem("first"));
    Select(ProjectItem("second"));
    Type("first_api.h", "// first\r\n");
    Type("second_api.h", "// second\r\n");
    // The first project's header cannot be written.
    const std::string locked = Folder("first") + "first_api.h";
    ASSERT_TRUE(::SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY));

    m_answer = IDNO;
    m_frame->SendMessage(WM_CLOSE);
    theApp.PumpUntilIdle();
    ASSERT_TRUE(::IsWindow(m_frame->GetSafeHwnd())) << "No keeps the program";
    std::vector<Box> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "WARNING!");
    EXPECT_EQ(boxes[0].type & (MB_TYPEMASK | MB_DEFMASK), static_cast<UINT>(MB_YESNO | MB_DEFBUTTON2))
        << "a question whose Enter keeps the program";
    EXPECT_NE(boxes[0].text.find("first_api.h"), std::string::npos);
    EXPECT_EQ(boxes[0].text.find("second"), std::string::npos);
    EXPECT_EQ(FileText(Folder("second") + "second_api.h").rfind("// second", 0), 0u) << "saved all the same";

    m_answer = IDYES;
    m_frame->SendMessage(WM_CLOSE);
    theApp.PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(m_frame->GetSafeHwnd()));
    EXPECT_EQ(TakeBoxes().size(), 1u);
    EXPECT_EQ(theApp.m_pGeneratedFileTemplate->GetDocumentCount(), 0);
    ::SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A solution file read under another name than its project's (case.apb
// holding Chat) saves as Chat.apb. A Chat.apb of another project, which this
// run neither opened, created nor wrote, is replaced only at the user's Yes
// to a question that names both files; No keeps it and saves nothing, and is
// no failure. Once written, the file is the run's own and asks no more.
TEST_F(EditorWindowsTest, ASolutionFileTheRunDidNotOpenIsReplacedOnlyWhenTheUserSaysSo)
{
    const std::string folder = Folder("shared");
    ProjectRecord other = Small("Chat");
    other.packets.push_back(Packet("Logout", "0x2", {}));
    other.packets.push_back(Packet("Ping", "0x3", {}));
    ASSERT_EQ(SaveSolutionFile(other, folder + "Chat.apb"), "");
    const std::string otherText = FileText(folder + "Chat.apb");
    ASSERT_EQ(SaveSolutionFile(Small("Chat"), folder + "case.apb"), "");
    ReadSolutionFile(folder + "case.apb", *m_frame);
    ASSERT_EQ(m_frame->m_Solution.size(), 1u);
    Select(ProjectItem("Chat"));
    ASSERT_TRUE(TakeBoxes().empty());

    m_answer = IDNO;
    Command(ID_FILE_SAVE_ALL);
    std::vector<Box> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u) << "a question, and no failure after No";
    EXPECT_EQ(boxes[0].caption, "WARNING!");
    EXPECT_EQ(boxes[0].type & (MB_TYPEMASK | MB_DEFMASK), static_cast<UINT>(MB_YESNO | MB_DEFBUTTON2));
    EXPECT_NE(boxes[0].text.find(folder + "case.apb"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("\\Chat.apb"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(FileText(folder + "Chat.apb"), otherText);

    m_answer = IDYES;
    Command(ID_FILE_SAVE_ALL);
    EXPECT_EQ(TakeBoxes().size(), 1u);
    EXPECT_EQ(FileText(folder + "Chat.apb"), FormatSolutionFile(Small("Chat")));

    // The file written in this run is its own: exit replaces it unasked.
    m_frame->m_Solution[0]->packets.clear();
    m_frame->SendMessage(WM_CLOSE);
    theApp.PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(m_frame->GetSafeHwnd()));
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_NE(FileText(folder + "Chat.apb").find("<body>\r\n</body>"), std::string::npos);
}

// The files this run opened or created are written unasked: the file read,
// a new project's.
TEST_F(EditorWindowsTest, TheFilesTheRunOpenedOrCreatedAreSavedUnasked)
{
    ProjectRecord* read = Read(Small("mine"));
    ASSERT_TRUE(read);
    Select(ProjectItem("mine"));
    read->packets.clear();
    Command(ID_FILE_SAVE_ALL);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(FileText(Folder("mine") + "mine.apb"), FormatSolutionFile(*read));
}

// A colouring scheme that the editor's registry refuses (here a tag longer
// than a search reads) is named to the user by the frame, in its "ERROR!"
// box, wherever the scheme was loaded.
TEST_F(EditorWindowsTest, ARefusedColouringSchemeIsNamedInAnErrorBox)
{
    const std::string folder = Folder("schemes");
    {
        std::ofstream scheme(folder + "c.sch", std::ios::binary);
        scheme << "lexClass:\n\tname = c\n\tparent:file = <*.c>\n//:lexClass\n"
                  "lexClass:\n\tname = Comment\n\tparent = c\n\tstart:tag = '"
               << std::string(5000, '/') << "'\n";
        std::ofstream settings(folder + "s.ini", std::ios::binary);
        settings << "[Schemes]\nC=c.sch\n";
    }
    CXTPSyntaxEditRefT<CXTPSyntaxEditLexSchemeRegistry> registry;
    registry.Attach(new CXTPSyntaxEditLexSchemeRegistry);
    registry->SetConfigFile((folder + "s.ini").c_str());
    ASSERT_TRUE(PumpUntil([this] { return !m_boxes.empty(); }));
    std::vector<Box> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ERROR!");
    EXPECT_EQ(boxes[0].text.rfind("the colouring scheme ", 0), 0u) << boxes[0].text;
    const std::string tail = "c.sch is not used: line 8, class Comment: a tag of 5000 characters; a tag may have at most 1024!";
    ASSERT_GE(boxes[0].text.size(), tail.size());
    EXPECT_EQ(boxes[0].text.substr(boxes[0].text.size() - tail.size()), tail);
    registry->Close();
}

// Exit with nothing failing asks nothing and saves everything.
TEST_F(EditorWindowsTest, ExitWithoutFailuresAsksNothing)
{
    ASSERT_TRUE(Read(Small("solo")));
    Select(ProjectItem("solo"));
    Type("solo_api_demo.c", "int main;\r\n");
    m_frame->SendMessage(WM_CLOSE);
    theApp.PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(m_frame->GetSafeHwnd()));
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(FileText(Folder("solo") + "solo_api_demo.c").rfind("int main;", 0), 0u);
}

// Generate Code after a tab was closed (Ctrl+F4) opens it again and fills
// every file; Diagram writes the current project's diagram tab even with
// the root selected.
TEST_F(EditorWindowsTest, GenerateAndDiagramReopenClosedTabs)
{
    ASSERT_TRUE(Read(Small("gen")));
    Select(ProjectItem("gen"));
    CXTPTabManagerItem* closing = Tab("gen_api.c");
    ASSERT_NE(closing, nullptr);
    ::SendMessageA(closing->GetHandle(), WM_CLOSE, 0, 0);
    theApp.PumpUntilIdle();
    ASSERT_EQ(Tab("gen_api.c"), nullptr);
    EXPECT_EQ(theApp.m_pGeneratedFileTemplate->GetDocumentCount(), 3) << "its document went with it";

    Command(ID_BUILD_GENERATE_CODE);
    EXPECT_EQ(WindowTextOf(m_frame->m_wndOutput.GetSafeHwnd()), "Start Generating...\r\nSuccessfully Generated!\r\n");
    for (const char* file : {"gen_api.h", "gen_api.c", "gen_api_demo.c"})
    {
        ASSERT_NE(Editor(file), nullptr) << file;
        EXPECT_GT(Editor(file)->GetRowCount(), 10) << file;
    }

    ::SendMessageA(Tab("gen.diagram")->GetHandle(), WM_CLOSE, 0, 0);
    theApp.PumpUntilIdle();
    Select(Root());
    Command(ID_BUILD_DIAGRAM);
    ASSERT_NE(Editor("gen.diagram"), nullptr);
    EXPECT_EQ(std::string(Editor("gen.diagram")->GetRowText(1)), "Header:");
    EXPECT_TRUE(TakeBoxes().empty());
}

namespace {

// Counts the paints a window receives, however they are delivered, while the
// counter lives.
class PaintCounter
{
public:
    explicit PaintCounter(HWND hWnd) : m_hWnd(hWnd)
    {
        s_count = 0;
        s_old = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaintCounter::Proc)));
    }
    ~PaintCounter() { ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_old)); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;
    static int Count() { return s_count; }

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_PAINT)
            ++s_count;
        return ::CallWindowProcA(s_old, hWnd, message, wParam, lParam);
    }
    HWND m_hWnd;
    static inline WNDPROC s_old = nullptr;
    static inline int s_count = 0;
};

// The pixels of the control's first row, right of its margins and of the
// caret at column 1, that are not the back colour, as the screen shows them.
int InkOnFirstRow(CXTPSyntaxEditCtrl& edit)
{
    CRect client;
    edit.GetClientRect(client);
    CPoint origin(0, 0);
    edit.ClientToScreen(&origin);
    const COLORREF back = GetSyntaxEditDrawManager()->GetColorBack();
    HDC hScreen = ::GetDC(nullptr);
    int ink = 0;
    for (int y = 0; y < edit.GetRowHeight(); ++y)
        for (int x = edit.GetTextLeft() + 3; x < client.right; ++x)
            ink += ::GetPixel(hScreen, origin.x + x, origin.y + y) != back;
    ::ReleaseDC(nullptr, hScreen);
    return ink;
}

} // namespace

// Generate Code puts each text in with painting held off: the active tab's
// control is not painted while its text is replaced, the view and the
// control are shown again afterwards, and the one paint that follows shows
// the new first row on the screen.
TEST_F(EditorWindowsTest, GenerateCodePaintsTheActiveTabOnceItsTextIsIn)
{
    ASSERT_TRUE(Read(Small("paint")));
    Select(ProjectItem("paint"));
    m_frame->MDIActivate(CWnd::FromHandle(Tab("paint_api.h")->GetHandle()));
    theApp.PumpUntilIdle();
    CXTPSyntaxEditCtrl* edit = Editor("paint_api.h");
    ASSERT_NE(edit, nullptr);
    ::RedrawWindow(m_frame->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_EQ(InkOnFirstRow(*edit), 0) << "the new file is empty";

    {
        PaintCounter paints(edit->GetSafeHwnd());
        m_frame->SendMessage(WM_COMMAND, ID_BUILD_GENERATE_CODE);
        EXPECT_EQ(PaintCounter::Count(), 0) << "no paint while the text is replaced";
        EXPECT_TRUE(edit->IsWindowVisible()) << "painting is let go again";
        theApp.PumpUntilIdle();
        EXPECT_GE(PaintCounter::Count(), 1);
    }
    ASSERT_GT(edit->GetRowCount(), 10);
    EXPECT_GT(InkOnFirstRow(*edit), 0) << "the first row of the generated header is on the screen";
    EXPECT_TRUE(WriteWindowPng(edit->GetSafeHwnd(), "generated_header.png"));
}

// At the command, a closed tab whose file cannot be opened again (a folder
// of its name) stays closed: Generate Code names the file and claims no
// success, and the diagram, without its tab, changes no editor.
TEST_F(EditorWindowsTest, AClosedTabWhoseFileCannotOpenIsNamed)
{
    ASSERT_TRUE(Read(Small("gen")));
    Select(ProjectItem("gen"));
    for (const char* file : {"gen_api_demo.c", "gen.diagram"})
    {
        ::SendMessageA(Tab(file)->GetHandle(), WM_CLOSE, 0, 0);
        theApp.PumpUntilIdle();
        const std::string path = Folder("gen") + file;
        ASSERT_TRUE(::DeleteFileA(path.c_str())) << file;
        ASSERT_TRUE(::CreateDirectoryA(path.c_str(), nullptr)) << file;
    }
    const std::string header = FileText(Folder("gen") + "gen_api.h");

    Command(ID_BUILD_GENERATE_CODE);
    EXPECT_EQ(WindowTextOf(m_frame->m_wndOutput.GetSafeHwnd()),
              "Start Generating...\r\ngen_api_demo.c was not generated: it has no open editor window.\r\n");
    EXPECT_EQ(Tab("gen_api_demo.c"), nullptr);
    EXPECT_GT(Editor("gen_api.h")->GetRowCount(), 10) << "the open tabs still get their text";

    Command(ID_BUILD_DIAGRAM);
    EXPECT_EQ(Tab("gen.diagram"), nullptr);
    EXPECT_EQ(FileText(Folder("gen") + "gen_api.h"), header) << "nothing but the solution file is written";
    EXPECT_TRUE(TakeBoxes().empty());
}

// The view's commands: bookmarks enable their moves; the context menu key
// opens the Edit menu 5 pixels inside the view's corner, a click at its point.
TEST_F(EditorWindowsTest, ViewCommandsAndContextMenu)
{
    ASSERT_TRUE(Read(Small("view")));
    Select(ProjectItem("view"));
    CtesselView* view = View("view_api.h");
    ASSERT_NE(view, nullptr);
    auto enabled = [&](UINT id) { return IsCommandEnabled(m_frame, id); };
    m_frame->MDIActivate(CWnd::FromHandle(Tab("view_api.h")->GetHandle()));
    theApp.PumpUntilIdle();
    EXPECT_FALSE(enabled(ID_EDIT_NEXT_BOOKMARK));
    EXPECT_FALSE(enabled(ID_EDIT_PREV_BOOKMARK));
    Command(ID_EDIT_TOGGLE_BOOKMARK);
    EXPECT_TRUE(enabled(ID_EDIT_NEXT_BOOKMARK));
    EXPECT_TRUE(enabled(ID_EDIT_PREV_BOOKMARK));

    Type("view_api.h", "abc def\r\n");
    view->GetEditCtrl().SelectAll();
    Command(ID_EDIT_UPPERCASE);
    EXPECT_EQ(std::string(view->GetEditCtrl().GetRowText(1)), "ABC DEF");
    Command(ID_EDIT_LOWERCASE);
    EXPECT_EQ(std::string(view->GetEditCtrl().GetRowText(1)), "abc def");

    struct Shown
    {
        CPoint point;
        std::string first;
    };
    std::vector<Shown> shown;
    CtesselView::SetTrackContextMenu([&](CMenu* popup, int x, int y, CWnd*) {
        char text[64] = "";
        ::GetMenuStringA(popup->GetSafeHmenu(), 0, text, sizeof(text), MF_BYPOSITION);
        shown.push_back({CPoint(x, y), text});
    });
    CWnd& edit = view->GetEditCtrl();
    edit.SetFocus();
    edit.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.GetSafeHwnd()), MAKELPARAM(-1, -1));
    CRect client;
    view->GetClientRect(client);
    view->ClientToScreen(client);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].point, CPoint(client.left + 5, client.top + 5));
    EXPECT_EQ(shown[0].first, "&Undo\tCtrl+Z");

    CRect window;
    edit.GetWindowRect(window);
    const CPoint inside(window.left + 20, window.top + 20);
    edit.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.GetSafeHwnd()), MAKELPARAM(inside.x, inside.y));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].point, inside);
}

// "&Syntax Option" closed with OK gives every other editor view hint 2
// (they read the settings again); Cancel gives none.
TEST_F(EditorWindowsTest, SyntaxOptionsOkReachEveryView)
{
    ASSERT_TRUE(Read(Small("opt")));
    Select(ProjectItem("opt"));
    CtesselView* sender = View("opt_api.h");
    ASSERT_NE(sender, nullptr);
    m_frame->MDIActivate(CWnd::FromHandle(Tab("opt_api.h")->GetHandle()));
    theApp.PumpUntilIdle();
    const auto others = {"opt_api.c", "opt_api_demo.c", "opt.diagram"};
    for (int answer : {IDCANCEL, IDOK})
    {
        // The profile says one thing, the other views show the other.
        const BOOL before = Editor("opt_api.c")->GetLineNumbers();
        ASSERT_TRUE(theApp.WriteProfileInt("Settings", "LineNumbers", before ? 0 : 1));
        for (const char* file : others)
            Editor(file)->SetLineNumbers(before, FALSE);
        NextDialogAnswer press(answer);
        Command(ID_TOOLS_SYNTAX_OPTION);
        EXPECT_TRUE(NextDialogAnswer::Answered());
        for (const char* file : others)
            EXPECT_EQ(Editor(file)->GetLineNumbers() != before, answer == IDOK)
                << file << " after " << answer;
    }
}

// Options: the page shows the compiler path with "Auto" hidden; OK stores
// the path and auto_flag 1 in the frame and the configuration file, Cancel
// changes neither.
TEST_F(EditorWindowsTest, OptionsOkWritesTheConfigurationCancelDoesNot)
{
    const std::string configFolder = std::string(GetModuleDirectory()) + "config";
    ::CreateDirectoryA(configFolder.c_str(), nullptr);
    const std::string config = configFolder + "\\config.ini";
    ::DeleteFileA(config.c_str());
    m_frame->m_strCompilerPath = "C:\\vc\\bin\\vcvars32.bat";
    m_frame->m_bAutoFlag = 0;

    struct Seen
    {
        bool autoVisible = true;
        std::string path;
        std::string tab;
    } seen;
    for (int answer : {IDCANCEL, IDOK})
    {
        DialogScripts scripts;
        scripts.Add([&seen, answer](HWND hDlg) {
            HWND hTab = ::GetDlgItem(hDlg, IDC_OPTIONS_TAB);
            char tab[64] = "";
            TCITEMA item = {};
            item.mask = TCIF_TEXT;
            item.pszText = tab;
            item.cchTextMax = sizeof(tab);
            ::SendMessageA(hTab, TCM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
            seen.tab = tab;
            HWND hPage = ::FindWindowExA(hTab, nullptr, "#32770", nullptr);
            seen.autoVisible = ::IsWindowVisible(::GetDlgItem(hPage, IDC_CHECK_1013)) != FALSE;
            seen.path = WindowTextOf(::GetDlgItem(hPage, IDC_NAME));
            ::SetWindowTextA(::GetDlgItem(hPage, IDC_NAME), "D:\\other\\vcvars32.bat");
            Press(hDlg, answer);
        });
        Command(ID_TOOLS_OPTION);
        EXPECT_EQ(scripts.Pending(), 0);
        EXPECT_EQ(seen.tab, "Global Options");
        EXPECT_FALSE(seen.autoVisible);
        if (answer == IDCANCEL)
        {
            EXPECT_EQ(seen.path, "C:\\vc\\bin\\vcvars32.bat");
            EXPECT_EQ(m_frame->m_strCompilerPath, "C:\\vc\\bin\\vcvars32.bat");
            EXPECT_FALSE(Exists(config));
        }
    }
    EXPECT_EQ(m_frame->m_strCompilerPath, "D:\\other\\vcvars32.bat");
    EXPECT_EQ(m_frame->m_bAutoFlag, 1);
    const std::string text = FileText(config);
    EXPECT_NE(text.find("compiler_path=D:\\other\\vcvars32.bat"), std::string::npos) << text;
    EXPECT_NE(text.find("auto_flag=1"), std::string::npos) << text;
    ::DeleteFileA(config.c_str());
    ::RemoveDirectoryA(configFolder.c_str());
}

// OK without a "config" folder makes it and writes the file there; a file
// that cannot be written (here a folder of its name) is named in one
// "ERROR!" box, and the frame still uses the new path.
TEST_F(EditorWindowsTest, OptionsOkMakesTheConfigFolderAndNamesAFileItCannotWrite)
{
    const std::string configFolder = std::string(GetModuleDirectory()) + "config";
    const std::string config = configFolder + "\\config.ini";
    ::DeleteFileA(config.c_str());
    ::RemoveDirectoryA(config.c_str());
    ::RemoveDirectoryA(configFolder.c_str());
    ASSERT_FALSE(Exists(configFolder));
    auto pressOkWith = [this](const char* path) {
        DialogScripts scripts;
        scripts.Add([path](HWND hDlg) {
            HWND hPage = ::FindWindowExA(::GetDlgItem(hDlg, IDC_OPTIONS_TAB), nullptr, "#32770", nullptr);
            ::SetWindowTextA(::GetDlgItem(hPage, IDC_NAME), path);
            Press(hDlg, IDOK);
        });
        Command(ID_TOOLS_OPTION);
        EXPECT_EQ(scripts.Pending(), 0);
    };

    pressOkWith("D:\\new\\vcvars32.bat");
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_NE(FileText(config).find("compiler_path=D:\\new\\vcvars32.bat"), std::string::npos);

    ASSERT_TRUE(::DeleteFileA(config.c_str()));
    ASSERT_TRUE(::CreateDirectoryA(config.c_str(), nullptr));
    pressOkWith("E:\\kept\\vcvars32.bat");
    const std::vector<Box> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ERROR!");
    EXPECT_EQ(boxes[0].text,
              "The options could not be saved in " + config + ".\r\nThey are used until the program ends.");
    EXPECT_EQ(m_frame->m_strCompilerPath, "E:\\kept\\vcvars32.bat");
    EXPECT_EQ(m_frame->m_bAutoFlag, 1);
    ::RemoveDirectoryA(config.c_str());
    ::RemoveDirectoryA(configFolder.c_str());
}

// Logoff and shutdown take the exit path: the session may end only when
// everything was saved or the user agreed.
TEST_F(EditorWindowsTest, SessionEndSavesLikeExit)
{
    ASSERT_TRUE(Read(Small("sess")));
    Select(ProjectItem("sess"));
    Type("sess_api.h", "// session\r\n");
    EXPECT_NE(m_frame->SendMessage(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 0);
    EXPECT_EQ(FileText(Folder("sess") + "sess_api.h").rfind("// session", 0), 0u);
    EXPECT_NE(Tab("sess_api.h"), nullptr) << "the session may still go on";
    EXPECT_TRUE(TakeBoxes().empty());
}

// The Build menu in the window: without a compiler path Compile shows its
// one "ERROR!" box; a build starts at once and its result shows in the
// output window when its tools end (here a tool script that fails), never
// "Successfully Compiled"; Generate Makefile of a Unix project writes the
// Makefile and says where.
TEST_F(EditorWindowsTest, BuildCommandsReportInTheOutputWindow)
{
    ProjectRecord windows = Small("win");
    windows.target_platform = PLATFORM_WINDOWS;
    ASSERT_TRUE(Read(windows));
    Select(ProjectItem("win"));
    const HWND hOutput = m_frame->m_wndOutput.GetSafeHwnd();
    ::SetWindowTextA(hOutput, "kept");
    m_frame->m_strCompilerPath.clear();
    Command(ID_BUILD_COMPILE);
    std::vector<Box> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ERROR!");
    EXPECT_EQ(boxes[0].text, kNoCompilerPathMessage);
    EXPECT_EQ(WindowTextOf(hOutput), "kept");

    const std::string failing = m_folder.File("vcvars32.bat");
    {
        std::ofstream bat(failing);
        bat << "@echo the compiler is missing\r\n@exit /b 1\r\n";
    }
    m_frame->m_strCompilerPath = failing;
    Command(ID_BUILD_COMPILE_DEMO);
    EXPECT_EQ(WindowTextOf(hOutput).rfind("Start Compiling...\r\n", 0), 0u);
    // While the tools run (a command processor takes far longer to start
    // than the command takes to return), neither build can start over the
    // outputs they write.
    ASSERT_TRUE(m_frame->m_pBuild->IsBuilding());
    EXPECT_FALSE(IsCommandEnabled(m_frame, ID_BUILD_COMPILE));
    EXPECT_FALSE(IsCommandEnabled(m_frame, ID_BUILD_COMPILE_DEMO));
    EXPECT_TRUE(IsCommandEnabled(m_frame, ID_BUILD_RUN_DEMO));
    ASSERT_TRUE(PumpUntil([&] { return !m_frame->m_pBuild->IsBuilding(); }));
    EXPECT_TRUE(IsCommandEnabled(m_frame, ID_BUILD_COMPILE));
    EXPECT_TRUE(IsCommandEnabled(m_frame, ID_BUILD_COMPILE_DEMO));
    const std::string result = WindowTextOf(hOutput);
    EXPECT_EQ(result.find("Successfully Compiled"), std::string::npos) << result;
    EXPECT_NE(result, "Start Compiling...\r\n");

    ProjectRecord unix = Small("nix");
    unix.target_platform = PLATFORM_UNIX;
    ProjectRecord* nix = Read(unix);
    ASSERT_TRUE(nix);
    Select(ProjectItem("nix"));
    Command(ID_BUILD_MAKEFILE);
    const std::string folder = nix->location;
    EXPECT_EQ(WindowTextOf(hOutput).rfind("Start Generating Makefile...\r\n" + folder +
                                              "Makefile Successfully be Generated.",
                                          0),
              0u)
        << WindowTextOf(hOutput);
    EXPECT_TRUE(Exists(Folder("nix") + "Makefile"));
    EXPECT_TRUE(Exists(Folder("nix") + "Make.rules"));
    EXPECT_TRUE(TakeBoxes().empty());
}

// Load Example starts its dialog in the program's "example" folder; the
// solution chosen opens and joins the recent files; Cancel opens nothing.
TEST_F(EditorWindowsTest, LoadExampleStartsInTheExampleFolder)
{
    ProjectRecord design = Small("ex");
    design.location = Folder("ex");
    const std::string path = design.location + "ex.apb";
    ASSERT_EQ(SaveSolutionFile(design, path), "");
    std::string initialDir = "(none)";
    AfxSetFileDialogAnswer([&](const CFileDialog& dlg, CString&) {
        initialDir = dlg.m_ofn.lpstrInitialDir ? dlg.m_ofn.lpstrInitialDir : "";
        return IDCANCEL;
    });
    Command(ID_FILE_LOAD_EXAMPLE);
    EXPECT_EQ(initialDir, std::string(GetModuleDirectory()) + "example");
    EXPECT_TRUE(m_frame->m_Solution.empty());

    AfxSetFileDialogAnswer([&](const CFileDialog&, CString& answer) {
        answer = path.c_str();
        return IDOK;
    });
    Command(ID_FILE_LOAD_EXAMPLE);
    ASSERT_EQ(m_frame->m_Solution.size(), 1u);
    EXPECT_EQ(m_frame->m_Solution[0]->name.str(), "ex");
    EXPECT_EQ(std::string((*theApp.m_pRecentFileList)[0]), path);
    EXPECT_TRUE(TakeBoxes().empty());
}
