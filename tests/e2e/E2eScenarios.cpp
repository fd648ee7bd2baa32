// The scenarios, most valuable first.
#include "E2eApp.h"
#include "E2eSupport.h"

#include "ApiGenerator.h"
#include "DesignAnalysis.h"
#include "SolutionFile.h"

#include <oleacc.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace e2e {

namespace {

std::string Join(const std::vector<std::string>& items, const char* separator = ", ")
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : separator) + item;
    return text;
}

std::vector<std::string> Names(const std::vector<AccessibleItem>& items)
{
    std::vector<std::string> names;
    for (const AccessibleItem& item : items)
        names.push_back(item.name);
    return names;
}

// The item's name up to a tab (its shortcut).
std::string Label(const std::string& name) { return name.substr(0, name.find('\t')); }

// Prints what the program shows, to find one's way when a scenario is new.
void Explore(const Settings& settings)
{
    App app(settings);
    const bool started = app.Start();
    Log("started: " + std::to_string(started) + " screen " + std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" +
        std::to_string(GetSystemMetrics(SM_CYSCREEN)));
    if (app.Frame())
        Log(DescribeTree(app.Frame()));
    for (HWND hWnd : TopWindows(app.ProcessId()))
        Log("top: " + ClassOf(hWnd) + " \"" + TextOf(hWnd) + "\"");
    {
        DWORD t0 = GetTickCount();
        for (int i = 0; i < 5; ++i)
            app.MenuItems();
        DWORD t1 = GetTickCount();
        for (int i = 0; i < 5; ++i)
        {
            IAccessible* acc = nullptr;
            AccessibleObjectFromWindow(app.MenuBar(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&acc));
            if (acc)
                acc->Release();
        }
        DWORD t2 = GetTickCount();
        for (int i = 0; i < 5; ++i)
            TextOf(app.Frame());
        DWORD t3 = GetTickCount();
        std::vector<AccessibleItem> full;
        AccessibleChildren(app.MenuBar(), full);
        DWORD t4 = GetTickCount();
        Log("5 menu reads " + std::to_string(t1 - t0) + " ms, 5 objects " + std::to_string(t2 - t1) +
            " ms, 5 texts " + std::to_string(t3 - t2) + " ms, one full read " + std::to_string(t4 - t3) + " ms");
    }
    for (const AccessibleItem& item : app.MenuItems())
        Log("menu: " + item.name + " state " + std::to_string(item.state));
    std::vector<AccessibleItem> items;
    if (app.ToolBar() && AccessibleChildren(app.ToolBar(), items))
        for (const AccessibleItem& item : items)
            Log("button: " + item.name + " state " + std::to_string(item.state) + " role " +
                std::to_string(item.role));
    HWND popup = nullptr;
    if (app.OpenMenu("File", items, &popup))
    {
        for (const AccessibleItem& item : items)
            Log("file item: " + item.name + " state " + std::to_string(item.state));
        Log("popup: " + ClassOf(popup));
        app.Picture("explore-file-menu");
        app.CloseMenus();
    }
    app.Picture("explore");
    app.Kill();
}

// (1) The frame, its bars and panes, and which commands are open with nothing loaded.
void StartUp(const Settings& settings)
{
    App app(settings);
    E2E_REQUIRE(app.Start(), "the frame with its bars and panes shows");
    E2E_CHECK(TextOf(app.Frame()) == "Lantrove", TextOf(app.Frame()));
    app.Picture("startup");

    const std::vector<std::string> menus = Names(app.MenuItems());
    const std::vector<std::string> expectedMenus = {"File",    "Edit",  "Packet", "Field",
                                                    "Project", "Build", "Tools",  "Help"};
    E2E_CHECK(menus == expectedMenus, Join(menus));

    std::vector<AccessibleItem> buttons;
    E2E_CHECK(AccessibleChildren(app.ToolBar(), buttons), "the toolbar answers");
    // The bar's own "Toolbar Options" button is no command.
    std::vector<std::string> enabledButtons;
    int pushButtons = 0;
    for (const AccessibleItem& button : buttons)
    {
        if (button.name == "Toolbar Options")
            continue;
        pushButtons += button.role == ROLE_SYSTEM_PUSHBUTTON;
        if (button.Enabled())
            enabledButtons.push_back(Label(button.name));
    }
    E2E_CHECK(pushButtons == 19, std::to_string(pushButtons) + " buttons: " + Join(Names(buttons)));

    // The three panes: the solution tree, the settings grid and the output window.
    E2E_CHECK(app.Tree() != nullptr, "the solution tree");
    E2E_CHECK(app.Output() != nullptr, "the output window");
    E2E_CHECK(app.Grid() != nullptr, "the settings grid");

    // Each menu opened by a click: which of its items are enabled.
    std::vector<std::string> enabled;
    for (const std::string& menu : expectedMenus)
    {
        std::vector<AccessibleItem> items;
        E2E_CHECK(app.OpenMenu(menu, items), menu + " opens");
        // Sub-menus ("Advanced") are no commands.
        for (const AccessibleItem& item : items)
            if (item.Enabled() && !item.name.empty() && !(item.state & STATE_SYSTEM_HASPOPUP))
                enabled.push_back(menu + ">" + Label(item.name));
        if (menu == "File")
            app.Picture("startup-file-menu");
        app.CloseMenus();
    }
    const std::vector<std::string> expectedEnabled = {
        "File>New",        "File>Open...",           "File>Load Example Project",
        "File>Exit",       "Tools>Option",           "Help>Help Topics",
        "Help>Lantrove WebPage...", "Help>About"};
    E2E_CHECK(enabled == expectedEnabled, Join(enabled));
    E2E_CHECK(enabledButtons == std::vector<std::string>({"New Project", "Open", "Help Topics"}),
              Join(enabledButtons));
    app.Kill();
}

HWND DialogItem(HWND dialog, int id)
{
    return FindChild(dialog, [id](HWND child) { return GetDlgCtrlID(child) == id; });
}

// Types into an edit box of a dialog after a click into it; what was there goes.
void TypeInto(HWND dialog, int id, const std::string& text)
{
    HWND edit = DialogItem(dialog, id);
    BringToFront(dialog);
    FocusByTab(edit);
    Keys({VK_END});
    for (int i = 0; i < 40; ++i)
        Keys({VK_BACK});
    Type(text);
}

// Chooses the entry of a drop-down list by keys.
bool ChooseInList(HWND dialog, int id, const std::string& text)
{
    HWND combo = DialogItem(dialog, id);
    DWORD_PTR index = 0;
    if (!combo || !SendMessageTimeoutA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000, &index) ||
        static_cast<LRESULT>(index) == CB_ERR)
    {
        Log("  no entry \"" + text + "\" in list " + std::to_string(id));
        return false;
    }
    // A closed list takes Home and Down as choices (Enter would press OK).
    BringToFront(dialog);
    FocusByTab(combo);
    Keys({VK_HOME});
    for (DWORD_PTR i = 0; i < index; ++i)
        Keys({VK_DOWN});
    return WaitFor([&] { return TextOf(combo) == text; }, 3000);
}

// Picks a folder in the folder browser by keys: from the tree's first item,
// Down until each level's item is selected, then Right to open it. Its edit
// box would not do: the browser returns its tree's selection whatever is typed.
HWND FolderBrowser(App& app)
{
    for (HWND dialog : app.Dialogs())
        if (FindChild(dialog, [](HWND child) { return ClassOf(child) == "SysTreeView32"; }))
            return dialog;
    return nullptr;
}

bool PickFolder(App& app, const std::vector<std::string>& levels)
{
    HWND browser = nullptr;
    WaitFor([&] { return (browser = FolderBrowser(app)) != nullptr; }, 10000);
    if (!browser)
    {
        Log("  no folder browser");
        return false;
    }
    HWND tree = FindChild(browser, [](HWND child) { return ClassOf(child) == "SysTreeView32"; });
    BringToFront(browser);
    if (!FocusByTab(tree))
        Log("  the tree does not take the focus");
    Keys({VK_HOME});
    WaitFor([&] { return TreeSelectionText(tree) == "Desktop"; }, 3000);
    for (size_t level = 0; level < levels.size(); ++level)
    {
        if (level > 0)
        {
            Keys({VK_RIGHT});
            Sleep(200);
            Keys({VK_DOWN});
        }
        bool found = WaitFor([&] { return TreeSelectionText(tree) == levels[level]; }, 500);
        for (int step = 0; step < 40 && !found; ++step)
        {
            Keys({VK_DOWN});
            found = WaitFor([&] { return TreeSelectionText(tree) == levels[level]; }, 300);
        }
        if (!found)
        {
            Log("  no folder \"" + levels[level] + "\" in the browser; it shows:\n    " +
                Join(TreeItems(tree), "\n    "));
            app.PictureOf(browser, "folder-browser");
            return false;
        }
    }
    app.PictureOf(browser, "folder-browser");
    // Enter presses the default button, OK.
    Keys({VK_RETURN});
    return WaitFor([&] { return !IsWindow(browser); }, 5000);
}

// Fills the New Project dialog and presses OK; the project goes into the
// folder picked through the browser.
bool NewProject(App& app, const std::string& name, const std::vector<std::string>& folder,
                const std::string& platform = "")
{
    if (!app.Command("File", "New", [&] { return FindTop(app.ProcessId(), "#32770", "New Project"); }))
        return false;
    HWND dialog = app.WaitForWindow("#32770", "New Project");
    if (!dialog)
    {
        Log("  no New Project dialog");
        for (HWND hWnd : TopWindows(app.ProcessId()))
            Log("  shows: " + ClassOf(hWnd) + " \"" + TextOf(hWnd) + "\"");
        app.Picture("no-new-project");
        return false;
    }
    HWND edit = FindChild(dialog, [](HWND child) { return GetDlgCtrlID(child) == 1003 && ClassOf(child) == "Edit"; });
    app.PictureOf(dialog, "new-project");
    if (!app.PressUntil(dialog, "explore", [&] { return FolderBrowser(app) != nullptr; }) ||
        !PickFolder(app, folder))
        return false;
    BringToFront(dialog);
    if (!edit || !FocusByTab(edit))
        return false;
    Type(name);
    if (!platform.empty() && !ChooseInList(dialog, 1002, platform))
        return false;
    app.PictureOf(dialog, "new-project-filled");
    return app.PressUntil(dialog, "OK", [&] { return !IsWindow(dialog); });
}

const int kFieldTypeList = 1010;

// The message box showing now with this caption.
HWND WaitForMessageBox(App& app, const std::string& caption, DWORD timeoutMs = 5000)
{
    return app.WaitForWindow("#32770", caption, timeoutMs);
}

std::string MessageText(HWND box)
{
    HWND text = FindChild(box, [](HWND child) { return GetDlgCtrlID(child) == 0xFFFF && ClassOf(child) == "Static" &&
                                                       !TextOf(child).empty(); });
    return text ? TextOf(text) : std::string();
}

// Answers a message box by its button and waits for it to go.
bool Answer(App& app, HWND box, const std::string& button)
{
    return app.ClickButton(box, button) && WaitFor([&] { return !IsWindow(box); }, 5000);
}

// Packet > Add Packet with the packet folder of the project selected.
HWND AddPacket(App& app, const std::string& name, const std::string& type)
{
    if (!app.SelectTreeItem("Packet") ||
        !app.Command("Packet", "Add Packet", [&] { return FindTop(app.ProcessId(), "#32770", "Add Packet"); }))
        return nullptr;
    HWND dialog = app.WaitForWindow("#32770", "Add Packet");
    if (!dialog)
        return nullptr;
    TypeInto(dialog, 1003, name);
    // The type box shows its "0x" itself and takes hex digits only: the
    // digits are typed after it (an "0x" typed too would take a digit's place).
    TypeInto(dialog, 1004, type.compare(0, 2, "0x") == 0 ? type.substr(2) : type);
    app.PictureOf(dialog, "add-packet-" + name);
    E2E_CHECK(TextOf(DialogItem(dialog, 1004)) == type, "the packet type box: " + TextOf(DialogItem(dialog, 1004)));
    app.ClickButton(dialog, "OK");
    return dialog;
}

// Field > Add Field under the selected tree item; the data type and the
// field's type are chosen in their lists, a max length typed when given.
HWND AddField(App& app, const std::string& parent, const std::string& name, const std::string& dataType,
              const std::string& fieldType, const std::string& maxLength = "")
{
    if (!app.SelectTreeItem(parent) ||
        !app.Command("Field", "Add Field", [&] { return FindTop(app.ProcessId(), "#32770", "Add Field"); }))
        return nullptr;
    HWND dialog = app.WaitForWindow("#32770", "Add Field");
    if (!dialog)
        return nullptr;
    TypeInto(dialog, 1003, name);
    if (!ChooseInList(dialog, 1006, dataType) || !ChooseInList(dialog, kFieldTypeList, fieldType))
        return dialog;
    if (!maxLength.empty())
        TypeInto(dialog, 1004, maxLength);
    app.PictureOf(dialog, "add-field-" + name);
    app.ClickButton(dialog, "OK");
    return dialog;
}

// The solution tree's top item.
const char* const kRoot = "'Lantrove': Project(s)";

// The folder the scenarios work in, as the folder browser shows it.
const std::vector<std::string> kWorkFolder = {"My Computer", " (C:)", "e2e"};

// (2) New "demo": five empty files and the support library beside them; the
// project's four editor windows open on selecting it.
void NewDemo(const Settings& settings)
{
    App app(settings);
    E2E_REQUIRE(app.Start(), "the frame shows");
    E2E_REQUIRE(NewProject(app, "demo", kWorkFolder), "New Project makes demo");
    const std::string folder = settings.work + "\\";
    for (const char* suffix : {".apb", "_api.h", "_api.c", "_api_demo.c", ".diagram"})
    {
        const std::string path = folder + "demo" + suffix;
        E2E_CHECK(WaitFor([&] { return FileExists(path); }, 5000), path);
        E2E_CHECK(ReadFile(path).empty(), path + " is empty");
    }
    // The support library is copied after the five files are made.
    for (const char* library : {"lib\\include", "lib\\bin\\win32"})
        E2E_CHECK(WaitFor([&] { return FolderExists(folder + library); }, 5000), library);
    Log("  tree: " + Join(TreeItems(app.Tree()), " | "));
    E2E_REQUIRE(app.SelectTreeItem("demo"), "the project shows in the tree");
    const std::vector<std::string> expected = {"demo_api.h", "demo_api.c", "demo_api_demo.c", "demo.diagram"};
    E2E_CHECK(WaitFor([&] { return app.EditorCaptions().size() == 4; }), Join(app.EditorCaptions()));
    E2E_CHECK(app.EditorCaptions() == expected, Join(app.EditorCaptions()));
    app.Picture("new-demo");
    app.Kill();
}

// What the generators make of the project saved in the solution file:
// header, source and demonstration program; empty when it cannot be read.
std::vector<std::string> GeneratorsTexts(const std::string& solutionFile)
{
    SolutionLoad load = LoadSolutionFile(solutionFile, {});
    if (load.projects.empty())
        return {};
    const ProjectRecord& project = *load.projects[0];
    const DesignAnalysis design = AnalyseDesign(project);
    g_HeaderBuffer.Clear();
    if (GenerateApiHeader(project, design) != GENERATION_OK)
        return {};
    g_SourceBuffer.Clear();
    g_DemoBuffer.Clear();
    if (GenerateApiSource(project, design) != GENERATION_OK)
        return {};
    return {std::string(g_HeaderBuffer.View()), std::string(g_SourceBuffer.View()),
            std::string(g_DemoBuffer.View())};
}

std::vector<std::string> GeneratedFiles(const std::string& folder, const std::string& name)
{
    return {ReadFile(folder + name + "_api.h"), ReadFile(folder + name + "_api.c"),
            ReadFile(folder + name + "_api_demo.c")};
}

// The grid's row with this name; false when it does not show.
bool GridRow(App& app, const std::string& name, AccessibleItem& row)
{
    HWND grid = app.Grid();
    std::vector<AccessibleItem> rows;
    if (!grid || !AccessibleChildren(grid, rows, kAskName | kAskLocation | kAskValue))
        return false;
    for (const AccessibleItem& each : rows)
        if (each.name == name)
        {
            row = each;
            return true;
        }
    return false;
}

// The design of the scenarios: packet Login 0x00000001, header fields for the
// packet type and the total length, and a "char []" field in Login.
bool MakeDesign(App& app)
{
    HWND dialog = AddPacket(app, "Login", "0x00000001");
    if (!dialog || !WaitFor([&] { return !IsWindow(dialog); }))
        return false;
    dialog = AddField(app, "Head", "MsgType", "unsigned int", "packet type");
    if (!dialog || !WaitFor([&] { return !IsWindow(dialog); }))
        return false;
    dialog = AddField(app, "Head", "TotalLen", "unsigned int", "total length");
    if (!dialog || !WaitFor([&] { return !IsWindow(dialog); }))
        return false;
    dialog = AddField(app, "Login", "UserName", "char []", "normal data", "16");
    return dialog && WaitFor([&] { return !IsWindow(dialog); });
}

// Starts the program, makes "demo" by New Project, gives it the design and
// selects it; the step that fails is reported.
bool StartWithDesign(App& app)
{
    auto step = [](bool ok, const char* what) {
        if (!ok)
            ::e2e::Fail(__FILE__, __LINE__, what);
        return ok;
    };
    return step(app.Start(), "the frame shows") &&
           step(NewProject(app, "demo", kWorkFolder), "New Project makes demo") &&
           step(app.SelectTreeItem("demo"), "demo in the tree") && step(MakeDesign(app), "the design is made") &&
           step(app.SelectTreeItem("demo"), "demo selected");
}

const char* const kGenerated = "Start Generating...\r\nSuccessfully Generated!\r\n";

// (3) A packet and fields through their dialogs, a value edited in the grid,
// a duplicate refused.
void Design(const Settings& settings)
{
    App app(settings);
    E2E_REQUIRE(app.Start(), "the frame shows");
    E2E_REQUIRE(NewProject(app, "demo", kWorkFolder), "New Project makes demo");
    E2E_REQUIRE(app.SelectTreeItem("demo"), "demo in the tree");
    E2E_REQUIRE(MakeDesign(app), "the packet and the fields are added");
    const std::vector<std::string> tree = TreeItems(app.Tree());
    const std::vector<std::string> expectedTree = {kRoot,         "  demo",      "    Head",   "      MsgType",
                                                   "      TotalLen", "    Packet", "      Login", "        UserName"};
    E2E_CHECK(tree == expectedTree, Join(tree, " | "));

    // Max Length of UserName edited in the grid.
    E2E_REQUIRE(app.SelectTreeItem("UserName"), "the field selected");
    AccessibleItem row;
    E2E_REQUIRE(WaitFor([&] { return GridRow(app, "Max Length", row); }, 5000), "the grid shows Max Length");
    E2E_CHECK(row.value == "16", row.value);
    app.Picture("design-grid");
    ClickAt({row.location.right - 20, (row.location.top + row.location.bottom) / 2});
    Sleep(200);
    ClickAt({row.location.right - 20, (row.location.top + row.location.bottom) / 2});
    Keys({VK_END});
    for (int i = 0; i < 5; ++i)
        Keys({VK_BACK});
    Type("40");
    Keys({VK_RETURN});
    E2E_CHECK(WaitFor([&] { return GridRow(app, "Max Length", row) && row.value == "40"; }, 5000), row.value);
    // The value reached the design: it shows again after another item was selected.
    E2E_REQUIRE(app.SelectTreeItem("Login"), "the packet selected");
    E2E_REQUIRE(app.SelectTreeItem("UserName"), "the field selected again");
    E2E_CHECK(WaitFor([&] { return GridRow(app, "Max Length", row) && row.value == "40"; }, 5000), row.value);

    // The same name again in Login is refused and the dialog stays.
    HWND dialog = AddField(app, "Login", "UserName", "unsigned int", "normal data");
    E2E_REQUIRE(dialog, "Add Field opens again");
    HWND box = WaitForMessageBox(app, "ERROR!");
    E2E_REQUIRE(box, "the duplicate is refused with a message");
    E2E_CHECK(MessageText(box) == "field UserName already exist in packet Login, please reenter again!", MessageText(box));
    app.PictureOf(box, "design-duplicate");
    E2E_CHECK(Answer(app, box, "OK"), "the message goes");
    E2E_CHECK(IsWindow(dialog), "Add Field stays after the refusal");
    E2E_CHECK(app.ClickButton(dialog, "CANCEL") && WaitFor([&] { return !IsWindow(dialog); }), "Add Field cancelled");
    E2E_CHECK(TreeItems(app.Tree()) == expectedTree, Join(TreeItems(app.Tree()), " | "));
    app.Kill();
}

// Save All by its key, Ctrl+S.
bool SaveAll(App& app)
{
    BringToFront(app.Frame());
    Keys({VK_CONTROL, 'S'});
    return app.WaitIdle();
}

// Build > Generate Code and the output it leaves.
bool Generate(App& app)
{
    if (!app.Command("Build", "Generate Code"))
        return false;
    // The command runs on the program's thread, which may answer questions
    // while it works: the output is taken once it has more than its first
    // line and has stopped changing.
    std::string text;
    return app.WaitIdle() && WaitForSettledText(
                                 app.Output(),
                                 [](const std::string& now) {
                                     return now.size() > 21 && now.compare(0, 21, "Start Generating...\r\n") == 0;
                                 },
                                 text);
}

// (4) Generate Code: the output's exact text, and the tabs hold the
// generators' texts (compared through the files Save All writes). A design
// that fails its checks shows one message and changes no tab.
void GenerateCode(const Settings& settings)
{
    App app(settings);
    E2E_REQUIRE(StartWithDesign(app), "demo made with its design and selected");
    E2E_REQUIRE(Generate(app), "Generate Code runs");
    E2E_CHECK(WaitFor([&] { return TextOf(app.Output()) == kGenerated; }, 5000), TextOf(app.Output()));
    app.Picture("generate");
    E2E_REQUIRE(SaveAll(app), "Save All");
    const std::string folder = settings.work + "\\";
    const std::vector<std::string> expected = GeneratorsTexts(folder + "demo.apb");
    E2E_REQUIRE(expected.size() == 3, "the generators read the saved solution");
    E2E_CHECK(WaitFor([&] { return GeneratedFiles(folder, "demo") == expected; }, 10000),
              "the saved tabs hold the generators' texts");
    E2E_CHECK(!expected[0].empty() && expected[0].find("Login") != std::string::npos, "the header names Login");

    app.Kill();
}

// (4) A design that fails its checks: one message, no tab changed.
void GenerateFailingDesign(const Settings& settings)
{
    App app(settings);
    E2E_REQUIRE(StartWithDesign(app), "demo made with its design and selected");
    E2E_REQUIRE(Generate(app), "Generate Code runs");
    E2E_REQUIRE(SaveAll(app), "Save All");
    const std::string folder = settings.work + "\\";
    const std::vector<std::string> expected = GeneratorsTexts(folder + "demo.apb");
    E2E_REQUIRE(expected.size() == 3, "the generators read the saved solution");
    E2E_REQUIRE(WaitFor([&] { return GeneratedFiles(folder, "demo") == expected; }, 10000), "generated and saved");
    // Without the header's packet type field a second packet fails the
    // checks: the field is deleted (after its question), Logout added.
    E2E_REQUIRE(app.SelectTreeItem("MsgType") && app.Command("Field", "Delete Field"), "Delete Field");
    HWND question = WaitForMessageBox(app, "WARNING!");
    E2E_REQUIRE(question, "Delete Field asks");
    E2E_CHECK(MessageText(question) == "Do you sure delete MsgType field?", MessageText(question));
    E2E_REQUIRE(Answer(app, question, "OK"), "the question answered");
    HWND dialog = AddPacket(app, "Logout", "0x00000002");
    if (!dialog || !WaitFor([&] { return !IsWindow(dialog); }))
    {
        for (HWND each : app.Dialogs())
            Log("  shows: " + TextOf(each) + ": " + MessageText(each));
        if (dialog)
            Log(DescribeTree(dialog));
        Log("  tree: " + Join(TreeItems(app.Tree()), " | ") + "; selected " + TreeSelectionText(app.Tree()));
        app.Picture("logout-failed");
    }
    E2E_REQUIRE(dialog && WaitFor([&] { return !IsWindow(dialog); }), "Logout added");
    E2E_REQUIRE(app.SelectTreeItem("demo"), "demo selected");
    E2E_REQUIRE(Generate(app), "Generate Code runs on the failing design");
    const std::string text = TextOf(app.Output());
    E2E_CHECK(text.compare(0, 21, "Start Generating...\r\n") == 0, text);
    E2E_CHECK(text.find("Successfully") == std::string::npos, text);
    E2E_CHECK(text.find("Error:there are more than one packe") == 21, text);
    size_t lines = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++lines;
    E2E_CHECK(lines == 2, "one message: " + text);
    app.Picture("generate-failed");
    // The message shows whole: each of its characters lies within the
    // output's width, and its last one on the screen.
    RECT client = {};
    GetClientRect(app.Output(), &client);
    const auto position = [&](size_t index) {
        DWORD_PTR packed = 0;
        SendMessageTimeoutA(app.Output(), EM_POSFROMCHAR, index, 0, SMTO_ABORTIFHUNG, 5000, &packed);
        return POINT{static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
    };
    size_t outside = 0;
    for (size_t i = 21; i + 2 < text.size(); ++i)
        outside += position(i).x >= client.right;
    E2E_CHECK(outside == 0, std::to_string(outside) + " characters of the message lie past the output's right edge");
    const POINT last = position(text.size() - 3);
    E2E_CHECK(last.y >= 0 && last.y < client.bottom, "the message's end is on the screen");
    E2E_REQUIRE(SaveAll(app), "Save All");
    E2E_CHECK(WaitFor([&] { return ReadFile(folder + "demo.apb").find("Logout") != std::string::npos; }, 5000),
              "Save All wrote the solution");
    E2E_CHECK(GeneratedFiles(folder, "demo") == expected, "no tab changed");
    app.Kill();
}

// Opens a solution through File > Open... by typing its path into the file
// dialog's name box.
bool OpenSolution(App& app, const std::string& path)
{
    BringToFront(app.Frame());
    Keys({VK_CONTROL, 'O'});
    HWND dialog = nullptr;
    WaitFor(
        [&] {
            for (HWND each : app.Dialogs())
                if (TextOf(each) == "Open")
                    dialog = each;
            return dialog != nullptr;
        },
        10000);
    if (!dialog)
        return false;
    HWND name = FindChild(dialog, [](HWND child) {
        return ClassOf(child) == "Edit" && IsWindowVisible(child) && (GetDlgCtrlID(child) == 1152 ||
                                                                      GetDlgCtrlID(GetParent(child)) == 1148);
    });
    if (!name)
    {
        Log(DescribeTree(dialog));
        return false;
    }
    BringToFront(dialog);
    FocusByTab(name);
    Type(path);
    app.PictureOf(dialog, "open-dialog");
    Keys({VK_RETURN});
    return WaitFor([&] { return !IsWindow(dialog); }, 10000);
}

// (5) Save All, Close, Open and the recent file: the same tree, the saved
// texts in the tabs, and Generate again gives the same files.
void SaveCloseOpen(const Settings& settings)
{
    App app(settings);
    E2E_REQUIRE(StartWithDesign(app), "demo made with its design and selected");
    E2E_REQUIRE(Generate(app), "Generate Code runs");
    E2E_REQUIRE(SaveAll(app), "Save All");
    const std::string folder = settings.work + "\\";
    const std::vector<std::string> tree = TreeItems(app.Tree());
    std::vector<std::string> saved;
    E2E_REQUIRE(WaitFor([&] {
                    saved = GeneratedFiles(folder, "demo");
                    return !saved[0].empty() && !saved[1].empty() && !saved[2].empty();
                }),
                "Save All wrote the generated texts");

    for (int way = 0; way < 2; ++way)
    {
        E2E_REQUIRE(app.SelectTreeItem("demo") && app.Command("File", "Close"), "Close");
        E2E_CHECK(WaitFor([&] { return TreeItems(app.Tree()) == std::vector<std::string>{kRoot}; }, 5000),
                  Join(TreeItems(app.Tree()), " | "));
        E2E_CHECK(WaitFor([&] { return app.EditorCaptions().empty(); }, 5000), Join(app.EditorCaptions()));
        if (way == 0)
        {
            E2E_REQUIRE(OpenSolution(app, folder + "demo.apb"), "File > Open");
        }
        else
        {
            // The entry is clicked where it shows, so its place is asked for.
            std::vector<AccessibleItem> items;
            HWND popup = nullptr;
            E2E_REQUIRE(app.OpenMenu("File", items, &popup, kAskName | kAskLocation), "the File menu");
            std::vector<std::string> names = Names(items);
            app.Picture("recent-file-menu");
            auto recent = std::find_if(items.begin(), items.end(), [](const AccessibleItem& item) {
                return item.name.find("demo.apb") != std::string::npos;
            });
            E2E_REQUIRE(recent != items.end(), "the recent file shows: " + Join(names));
            E2E_REQUIRE(!IsRectEmpty(&recent->location), "the recent file's place on screen");
            ClickAt({(recent->location.left + recent->location.right) / 2,
                     (recent->location.top + recent->location.bottom) / 2});
            E2E_CHECK(WaitFor([&] { return !IsWindowVisible(popup); }, 3000), "the menu takes the click");
            MovePointerAway();
        }
        if (!WaitFor([&] { return TreeItems(app.Tree()) == tree; }, 10000))
        {
            for (HWND box : app.Dialogs())
                Log("  shows: " + TextOf(box) + ": " + MessageText(box));
            app.Picture("reopen-failed");
        }
        const char* const how = way == 0 ? "File > Open: " : "the recent file: ";
        E2E_CHECK(TreeItems(app.Tree()) == tree, how + Join(TreeItems(app.Tree()), " | "));
        E2E_REQUIRE(app.SelectTreeItem("demo"), how + std::string("demo selected after opening"));
        E2E_CHECK(WaitFor([&] { return app.EditorCaptions().size() == 4; }), Join(app.EditorCaptions()));
        E2E_REQUIRE(Generate(app), "Generate Code runs again");
        E2E_CHECK(TextOf(app.Output()) == kGenerated, TextOf(app.Output()));
        E2E_REQUIRE(SaveAll(app), "Save All");
        app.WaitIdle();
        E2E_CHECK(GeneratedFiles(folder, "demo") == saved, "Generate again gives the same texts");
    }
    app.Picture("reopened");
    app.Kill();
}

// The processes running the program of this file name.
std::vector<DWORD> ProcessesNamed(const std::string& exeName)
{
    std::vector<DWORD> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return found;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (_stricmp(entry.szExeFile, exeName.c_str()) == 0)
            found.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);
    return found;
}

// Waits for a build command's result in the output window: the tools have
// ended once the pane says how (success, or "Compile failed" followed by the
// tools' output), and the result is taken when it has stopped changing.
std::string BuildResult(App& app, DWORD timeoutMs = 120000)
{
    std::string text;
    WaitForSettledText(
        app.Output(),
        [](const std::string& now) {
            return now == "Successfully Compiled" || now.compare(0, 15, "Compile failed:") == 0;
        },
        text, 500, timeoutMs);
    return text;
}

// (6) Compile, Compile Demo and Run Demo with the stand-in tools, Diagram,
// and a Unix project's Makefile and Make.rules.
void BuildCommandsRun(const Settings& settings)
{
    App app(settings);
    E2E_REQUIRE(StartWithDesign(app), "demo made with its design and selected");
    E2E_REQUIRE(Generate(app), "Generate Code runs");
    E2E_REQUIRE(TextOf(app.Output()) == kGenerated, TextOf(app.Output()));
    const std::string folder = settings.work + "\\";

    E2E_REQUIRE(app.Command("Build", "Compile"), "Compile");
    std::string result = BuildResult(app);
    E2E_CHECK(result == "Successfully Compiled", result);
    E2E_CHECK(FileExists(folder + "demo.dll") && FileExists(folder + "demo.lib"), "the library and its import library");
    app.Picture("compiled");

    E2E_REQUIRE(app.Command("Build", "Compile Demo"), "Compile Demo");
    result = BuildResult(app);
    E2E_CHECK(result == "Successfully Compiled", result);
    E2E_REQUIRE(FileExists(folder + "demo_demo.exe"), "the demonstration program");

    E2E_REQUIRE(app.Command("Build", "Run Demo"), "Run Demo");
    std::vector<DWORD> demos;
    E2E_CHECK(WaitFor([&] { return !(demos = ProcessesNamed("demo_demo.exe")).empty(); }, 20000),
              "the demonstration program runs");
    app.Picture("run-demo");
    for (DWORD id : demos)
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id))
        {
            TerminateProcess(process, 0);
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }

    // The diagram goes into its tab; Save All writes it.
    BringToFront(app.Frame());
    E2E_REQUIRE(app.SelectTreeItem("demo") && app.Command("Build", "Generate Protocol Struct Diagram"), "Diagram");
    app.WaitIdle();
    E2E_REQUIRE(SaveAll(app), "Save All");
    std::string diagram;
    E2E_CHECK(WaitFor([&] { return (diagram = ReadFile(folder + "demo.diagram")).find("Login") != std::string::npos; },
                      5000),
              "the diagram names Login: " + diagram.substr(0, 200));

    // A Unix project: Generate Makefile writes the Makefile and the rules.
    E2E_REQUIRE(NewProject(app, "nix", kWorkFolder, "Unix(Linux)"), "New Project makes nix");
    E2E_REQUIRE(app.SelectTreeItem("nix") && app.Command("Build", "Generate Makefile"), "Generate Makefile");
    const std::string generated = "Start Generating Makefile...\r\n" + folder + "Makefile Successfully be Generated.";
    std::string makefile;
    E2E_CHECK(WaitForSettledText(
                  app.Output(), [&](const std::string& now) { return now.compare(0, generated.size(), generated) == 0; },
                  makefile),
              makefile);
    E2E_CHECK(makefile == generated, makefile);
    E2E_CHECK(FileExists(folder + "Makefile") && FileExists(folder + "Make.rules"), "Makefile and Make.rules");
    E2E_CHECK(ReadFile(folder + "Makefile").find("nix") != std::string::npos, "the Makefile names nix");
    app.Kill();
}

// The C keywords of the shipped scheme.
const char* const kKeywords[] = {"auto",   "break",  "case",     "char",   "const",    "continue", "default",
                                 "do",     "double", "else",     "enum",   "extern",   "float",    "for",
                                 "goto",   "if",     "inline",   "int",    "long",     "register", "restrict",
                                 "return", "short",  "signed",   "sizeof", "static",   "struct",   "switch",
                                 "typedef", "union", "unsigned", "void",   "volatile", "while"};

// What a row of generated C shows in the keyword colour: 1 a keyword
// outside a comment or preprocessor line, -1 nothing (a comment or a
// preprocessor line), 0 not known (no keyword, or a row of other text).
int KeywordExpected(const std::string& row)
{
    const size_t first = row.find_first_not_of(" \t");
    if (first == std::string::npos)
        return 0;
    if (row[first] == '#' || row.compare(first, 2, "//") == 0)
        return -1;
    auto word = [](char ch) { return isalnum(static_cast<unsigned char>(ch)) || ch == '_'; };
    for (size_t i = 0; i < row.size();)
    {
        if (!word(row[i]))
        {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < row.size() && word(row[end]))
            ++end;
        const std::string token = row.substr(i, end - i);
        for (const char* keyword : kKeywords)
            if (token == keyword)
                return 1;
        i = end;
    }
    return 0;
}

// The rows of a text as the editor holds them: a text that ends in a line
// break has an empty last row.
std::vector<std::string> EditorRows(const std::string& text)
{
    std::vector<std::string> rows(1);
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        {
            rows.emplace_back();
            ++i;
        }
        else
            rows.back().push_back(text[i]);
    }
    return rows;
}

// The keyword colour of the theme the program reads beside itself.
COLORREF ThemeKeywordColour(const std::string& program)
{
    const std::string theme = program.substr(0, program.find_last_of('\\') + 1) + "config\\Themes\\Default.ini";
    char value[16] = {};
    GetPrivateProfileStringA("Keywords", "colorFG", "", value, sizeof(value), theme.c_str());
    const unsigned long rgb = std::strtoul(value, nullptr, 16);
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The editor font's row height (its height and the one spare pixel) and
// character width, as the program measures the same font in this prefix.
SIZE EditorCell()
{
    LOGFONTA lf = {};
    lf.lfHeight = -13;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpyA(lf.lfFaceName, "Courier");
    HFONT font = CreateFontIndirectA(&lf);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return {tm.tmAveCharWidth, tm.tmHeight + 1};
}

// The rows of one screen of an editor that do not show as they must: a
// keyword row without the keyword colour, a comment or preprocessor row
// with it. The screen shows rows from `top` on, one band of the row height
// each.
std::string MiscolouredRows(HWND editor, const std::vector<std::string>& rows, int top, COLORREF keyword)
{
    const SIZE cell = EditorCell();
    RECT client;
    GetClientRect(editor, &client);
    POINT origin = {0, 0};
    ClientToScreen(editor, &origin);
    RECT screen = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    ScreenImage image;
    if (!CaptureScreen(screen, image))
        return "no picture";
    const uint32_t blue = (static_cast<uint32_t>(GetRValue(keyword)) << 16) | (GetGValue(keyword) << 8) |
                          GetBValue(keyword);
    std::string wrong;
    const int lines = client.bottom / cell.cy;
    for (int line = 0; line < lines; ++line)
    {
        const int row = top + line;
        if (row > static_cast<int>(rows.size()))
            break;
        const int expected = KeywordExpected(rows[static_cast<size_t>(row - 1)]);
        if (expected == 0)
            continue;
        bool coloured = false;
        for (int y = line * cell.cy; y < (line + 1) * cell.cy && !coloured; ++y)
            for (int x = 0; x < image.width && !coloured; ++x)
                coloured = image.pixels[static_cast<size_t>(y) * image.width + x] == blue;
        if (coloured != (expected > 0))
            wrong += " " + std::to_string(row);
    }
    return wrong;
}

// (8) Paging down a generated header with the keyboard: each screen shows
// its rows at once, keywords in the theme's colour, comments and
// preprocessor lines without it.
void PageColours(const Settings& settings)
{
    App app(settings);
    E2E_REQUIRE(StartWithDesign(app), "demo made with its design and selected");
    E2E_REQUIRE(Generate(app), "Generate Code runs");
    const std::vector<std::string> texts = GeneratorsTexts(settings.work + "\\demo.apb");
    E2E_REQUIRE(texts.size() == 3, "the generators read the saved solution");
    const std::vector<std::string> rows = EditorRows(texts[0]);
    const COLORREF keyword = ThemeKeywordColour(settings.program);
    E2E_REQUIRE(keyword == RGB(0, 0, 255), "the theme's keyword colour");

    // The header's window in front (Ctrl+F6 goes round the editor windows).
    BringToFront(app.Frame());
    auto front = [&] { return GetWindow(app.MdiClient(), GW_CHILD); };
    for (int i = 0; i < 4 && TextOf(front()).rfind("demo_api.h", 0) != 0; ++i)
    {
        Keys({VK_CONTROL, VK_F6});
        app.WaitIdle();
    }
    E2E_REQUIRE(TextOf(front()).rfind("demo_api.h", 0) == 0, "the header's window in front: " + TextOf(front()));
    HWND editor = FindChild(front(), [](HWND child) { return ClassOf(child) == "ZelkorSyntaxEditor"; });
    E2E_REQUIRE(editor, "the header's editor");
    ClickWindow(editor);
    Keys({VK_CONTROL, VK_HOME});
    app.WaitIdle();

    RECT client;
    GetClientRect(editor, &client);
    const int page = client.bottom / EditorCell().cy;
    const int rowCount = static_cast<int>(rows.size());
    E2E_REQUIRE(page > 10 && rowCount > 2 * page, "a header of more than two screens: " + std::to_string(rowCount) +
                                                      " rows, " + std::to_string(page) + " a screen");
    const int lastTop = rowCount - page + 1;
    int top = 1;
    for (int screen = 1;; ++screen)
    {
        std::string wrong;
        // Coloured at once: the screen's own parse colours it as it paints
        // (the bound leaves room for a loaded machine).
        const bool right = WaitFor([&] { return (wrong = MiscolouredRows(editor, rows, top, keyword)).empty(); },
                                   5000);
        app.PictureOf(editor, "page-colours-" + std::to_string(screen));
        E2E_CHECK(right, "screen " + std::to_string(screen) + " from row " + std::to_string(top) +
                             ", rows not as the scheme colours them:" + wrong);
        if (top == lastTop)
            break;
        Keys({VK_NEXT});
        app.WaitIdle();
        top = std::min(top + page, lastTop);
    }
    app.Kill();
}

// Types into the front editor window; the name of its file (caption
// without " *").
std::string TypeInFrontEditor(App& app, const std::string& text)
{
    HWND client = app.MdiClient();
    HWND child = client ? GetWindow(client, GW_CHILD) : nullptr;
    if (!child)
        return {};
    std::string file = TextOf(child);
    if (file.size() > 2 && file.compare(file.size() - 2, 2, " *") == 0)
        file.resize(file.size() - 2);
    HWND view = GetWindow(child, GW_CHILD);
    BringToFront(app.Frame());
    ClickWindow(view ? view : child);
    Keys({VK_CONTROL, VK_HOME});
    Type(text);
    Keys({VK_RETURN});
    return file;
}

// (7) Alt+F4 with two projects, a typed edit and a new field: no question,
// exit code 0 within 10 s, everything saved.
void ExitSavesAll(const Settings& settings)
{
    App app(settings);
    E2E_REQUIRE(app.Start(), "the frame shows");
    E2E_REQUIRE(NewProject(app, "demo", kWorkFolder), "New Project makes demo");
    E2E_REQUIRE(NewProject(app, "second", kWorkFolder), "New Project makes second");
    E2E_REQUIRE(app.SelectTreeItem("demo"), "demo selected");
    E2E_REQUIRE(WaitFor([&] { return app.EditorCaptions().size() == 4; }), Join(app.EditorCaptions()));
    const std::string typed = "int typed_before_exit;";
    const std::string file = TypeInFrontEditor(app, typed);
    E2E_REQUIRE(!file.empty(), "an editor window in front");
    E2E_CHECK(WaitFor([&] { return TextOf(GetWindow(app.MdiClient(), GW_CHILD)) == file + " *"; }, 3000),
              "the caption marks the change: " + TextOf(GetWindow(app.MdiClient(), GW_CHILD)));
    // The new packet goes to demo's packet folder, the first in the tree.
    HWND dialog = AddPacket(app, "Hello", "0x00000007");
    E2E_REQUIRE(dialog && WaitFor([&] { return !IsWindow(dialog); }), "Hello added to demo");
    app.Picture("exit-before");

    BringToFront(app.Frame());
    const DWORD start = GetTickCount();
    Keys({VK_MENU, VK_F4});
    const long code = app.WaitForExit(10000);
    const DWORD took = GetTickCount() - start;
    E2E_CHECK(code == 0, "exit code " + std::to_string(code) + " after " + std::to_string(took) + " ms");
    if (code < 0)
    {
        for (HWND box : app.Dialogs())
            Log("  shows: " + TextOf(box) + ": " + MessageText(box));
        app.Picture("exit-stuck");
    }
    const std::string folder = settings.work + "\\";
    E2E_CHECK(ReadFile(folder + file).find(typed) != std::string::npos, file + " holds the typed text");
    E2E_CHECK(ReadFile(folder + "demo.apb").find("Hello") != std::string::npos, "demo.apb holds the packet");
    for (const char* suffix : {"_api.h", "_api.c", "_api_demo.c", ".diagram"})
        E2E_CHECK(FileExists(folder + "second" + suffix), std::string("second") + suffix);
}

// New where a file of the project's name exists: refused, the file keeps
// its text, nothing joins the tree.
void NewOverExistingFiles(const Settings& settings)
{
    const std::string folder = settings.work + "\\";
    E2E_REQUIRE(WriteText(folder + "demo_api.h", "kept text\r\n"), "a file of an earlier project");
    App app(settings);
    E2E_REQUIRE(app.Start(), "the frame shows");
    E2E_REQUIRE(app.Command("File", "New", [&] { return FindTop(app.ProcessId(), "#32770", "New Project"); }),
                "File > New");
    HWND dialog = app.WaitForWindow("#32770", "New Project");
    E2E_REQUIRE(dialog, "New Project shows");
    E2E_REQUIRE(app.PressUntil(dialog, "explore", [&] { return FolderBrowser(app) != nullptr; }) &&
                    PickFolder(app, kWorkFolder),
                "the folder picked");
    BringToFront(dialog);
    FocusByTab(DialogItem(dialog, 1003));
    Type("demo");
    E2E_REQUIRE(app.ClickButton(dialog, "OK"), "OK");
    HWND box = WaitForMessageBox(app, "ERROR!");
    E2E_REQUIRE(box, "New refuses");
    E2E_CHECK(MessageText(box) ==
                  "the demo protocol already exist in this location, please change the name or the location!",
              MessageText(box));
    E2E_CHECK(Answer(app, box, "OK"), "the message goes");
    E2E_CHECK(IsWindow(dialog), "New Project stays");
    E2E_CHECK(app.ClickButton(dialog, "CANCEL") && WaitFor([&] { return !IsWindow(dialog); }), "cancelled");
    E2E_CHECK(ReadFile(folder + "demo_api.h") == "kept text\r\n", ReadFile(folder + "demo_api.h"));
    E2E_CHECK(!FileExists(folder + "demo.apb"), "no solution file made");
    E2E_CHECK(TreeItems(app.Tree()) == std::vector<std::string>{kRoot}, Join(TreeItems(app.Tree()), " | "));
    app.Kill();
}

// Generate Code after a tab was closed with Ctrl+F4: the tab opens again and
// gets its text, and success is reported.
void GenerateAfterClosedTab(const Settings& settings)
{
    App app(settings);
    E2E_REQUIRE(StartWithDesign(app), "demo made with its design and selected");
    E2E_REQUIRE(WaitFor([&] { return app.EditorCaptions().size() == 4; }), Join(app.EditorCaptions()));
    const std::string closed = app.EditorCaptions()[0];
    HWND front = GetWindow(app.MdiClient(), GW_CHILD);
    BringToFront(app.Frame());
    ClickWindow(GetWindow(front, GW_CHILD));
    Keys({VK_CONTROL, VK_F4});
    E2E_REQUIRE(WaitFor([&] { return app.EditorCaptions().size() == 3; }), Join(app.EditorCaptions()));
    E2E_REQUIRE(app.SelectTreeItem("demo"), "demo selected");
    E2E_REQUIRE(Generate(app), "Generate Code runs");
    E2E_CHECK(TextOf(app.Output()) == kGenerated, TextOf(app.Output()));
    E2E_CHECK(WaitFor([&] { return app.EditorCaptions().size() == 4; }), "the closed tab " + closed + " opened again: " +
                                                                            Join(app.EditorCaptions()));
    E2E_REQUIRE(SaveAll(app), "Save All");
    const std::string folder = settings.work + "\\";
    const std::vector<std::string> expected = GeneratorsTexts(folder + "demo.apb");
    E2E_REQUIRE(expected.size() == 3, "the generators read the saved solution");
    E2E_CHECK(WaitFor([&] { return GeneratedFiles(folder, "demo") == expected; }, 10000),
              "every file holds the generators' text");
    app.Kill();
}

// Clears the folder's immutable flag when the scenario ends, however it
// ends: a flag left behind would keep the folder from being removed.
class ImmutableFolder
{
public:
    explicit ImmutableFolder(std::string folder) : m_folder(std::move(folder)) {}
    ~ImmutableFolder() { Set(false); }
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;

    bool Set(bool immutable)
    {
        if (immutable == m_set)
            return true;
        const bool done = SetFolderImmutable(m_folder, immutable);
        m_set = immutable ? done : !done;
        return done;
    }

private:
    std::string m_folder;
    bool m_set = false;
};

// Alt+F4 when one project cannot be saved: one question, which names what
// failed and nothing else, and asks whether to exit anyway.
HWND ExitQuestion(App& app, const std::string& picture)
{
    BringToFront(app.Frame());
    Keys({VK_MENU, VK_F4});
    HWND box = WaitForMessageBox(app, "WARNING!", 10000);
    if (!box)
        return nullptr;
    const std::string text = MessageText(box);
    E2E_CHECK(text.rfind("These could not be saved:", 0) == 0 && text.find("lost") != std::string::npos &&
                  text.find("demo") == std::string::npos && text.find("Exit anyway?") != std::string::npos,
              text);
    app.PictureOf(box, picture);
    return box;
}

// Exit with a project whose folder takes no files: first read-only (the
// immutable flag, which stops root too), then gone. One question names the
// failure; No keeps the program with the other project saved, Yes ends it.
void ExitWhenSavesFail(const Settings& settings)
{
    const std::string folder = settings.work + "\\";
    const std::string lostFolder = folder + "lost";
    E2E_REQUIRE(CreateDirectoryA(lostFolder.c_str(), nullptr), "a folder for the second project");
    ImmutableFolder readOnly(lostFolder);
    App app(settings);
    E2E_REQUIRE(app.Start(), "the frame shows");
    E2E_REQUIRE(NewProject(app, "demo", kWorkFolder), "New Project makes demo");
    std::vector<std::string> inLost = kWorkFolder;
    inLost.push_back("lost");
    E2E_REQUIRE(NewProject(app, "lost", inLost), "New Project makes lost in its folder");
    E2E_REQUIRE(app.SelectTreeItem("demo"), "demo selected");
    HWND dialog = AddPacket(app, "Kept", "0x00000003");
    E2E_REQUIRE(dialog && WaitFor([&] { return !IsWindow(dialog); }), "a packet added to demo");

    const std::string lostSolution = ReadFile(lostFolder + "\\lost.apb");
    E2E_REQUIRE(readOnly.Set(true), "the folder of lost made read-only (chattr +i)");
    HWND box = ExitQuestion(app, "exit-read-only-question");
    E2E_REQUIRE(box, "exit asks about the read-only folder");
    E2E_CHECK(Answer(app, box, "&No"), "No");
    E2E_CHECK(app.WaitForExit(1000) == -1, "the program stays");
    E2E_CHECK(ReadFile(folder + "demo.apb").find("Kept") != std::string::npos, "demo was saved all the same");
    E2E_CHECK(ReadFile(lostFolder + "\\lost.apb") == lostSolution, "lost.apb as it was");
    E2E_REQUIRE(readOnly.Set(false), "the folder writable again");

    E2E_REQUIRE(MoveFileA(lostFolder.c_str(), (folder + "moved").c_str()), "the folder taken away");
    box = ExitQuestion(app, "exit-folder-gone-question");
    E2E_REQUIRE(box, "exit asks about the folder gone");
    E2E_CHECK(Answer(app, box, "&Yes"), "Yes");
    E2E_CHECK(app.WaitForExit(10000) == 0, "exit code 0");
}

// A damaged solution file opened: its message, and nothing joins the tree.
void OpenDamagedSolution(const Settings& settings)
{
    const std::string folder = settings.work + "\\";
    E2E_REQUIRE(WriteText(folder + "broken.apb", "<solution><project name=\"x\"><head>\x01\x02"), "a damaged file");
    App app(settings);
    E2E_REQUIRE(app.Start(), "the frame shows");
    E2E_REQUIRE(OpenSolution(app, folder + "broken.apb"), "File > Open");
    HWND box = WaitForMessageBox(app, "ERROR!");
    E2E_REQUIRE(box, "the damage is reported");
    Log("  damaged file: " + MessageText(box));
    E2E_CHECK(!MessageText(box).empty(), "the message says why");
    app.PictureOf(box, "damaged-solution");
    E2E_CHECK(Answer(app, box, "OK"), "the message goes");
    E2E_CHECK(TreeItems(app.Tree()) == std::vector<std::string>{kRoot}, Join(TreeItems(app.Tree()), " | "));
    // The program goes on: New works after it.
    E2E_CHECK(NewProject(app, "after", kWorkFolder), "New after the damaged file");
    BringToFront(app.Frame());
    Keys({VK_MENU, VK_F4});
    E2E_CHECK(app.WaitForExit(10000) == 0, "exit code 0");
}


// The settings grid's edit over the selected row's value.
HWND InplaceEdit(App& app)
{
    HWND grid = app.Grid();
    return grid ? FindChild(grid, [](HWND child) { return ClassOf(child) == "Edit"; }) : nullptr;
}

// Clicks the value of the grid's row and waits until the edit over it has
// the keys; false when it never gets them.
bool ClickGridValue(App& app, const std::string& name, int fromRight)
{
    AccessibleItem row;
    if (!GridRow(app, name, row))
        return false;
    BringToFront(app.Frame());
    ClickAt({row.location.right - fromRight, (row.location.top + row.location.bottom) / 2});
    if (WaitFor([&] { return InplaceEdit(app) && FocusOf(app.Frame()) == InplaceEdit(app); }, 3000))
        return true;
    HWND focus = FocusOf(app.Frame());
    POINT cursor = {};
    GetCursorPos(&cursor);
    Log("  the keys go to " + ClassOf(focus) + " \"" + TextOf(focus) + "\"; the pointer is at " +
        std::to_string(cursor.x) + "," + std::to_string(cursor.y));
    app.Picture("grid-click-" + name);
    return false;
}

// A field renamed in the settings grid by single clicks on its Name value:
// the click gives the edit the keys with the caret after the name, the
// mask's empty places never reach the name, and a click on another tree item
// ends the edit for the field it was typed for. The edit stays inside the
// grid. A length that is no number is refused at once.
void GridEdits(const Settings& settings)
{
    App app(settings);
    E2E_REQUIRE(StartWithDesign(app), "demo made with its design and selected");
    E2E_REQUIRE(app.SelectTreeItem("MsgType"), "the field selected");
    AccessibleItem row;
    E2E_REQUIRE(WaitFor([&] { return GridRow(app, "Name", row) && row.value == "MsgType"; }, 5000), row.value);

    // Near the right end of the value, past the name: typed text follows the name.
    E2E_CHECK(ClickGridValue(app, "Name", 6), "one click gives the edit the keys");
    app.Picture("grid-name-editing");
    HWND edit = InplaceEdit(app);
    RECT editRect = {}, listRect = {};
    GetWindowRect(edit, &editRect);
    GetClientRect(app.Grid(), &listRect);
    MapWindowPoints(app.Grid(), nullptr, reinterpret_cast<POINT*>(&listRect), 2);
    E2E_CHECK(editRect.right <= listRect.right && editRect.left >= listRect.left,
              "the edit (" + std::to_string(editRect.left) + ".." + std::to_string(editRect.right) +
                  ") lies in the grid (" + std::to_string(listRect.left) + ".." + std::to_string(listRect.right) +
                  ")");
    Type("Z");
    Keys({VK_RETURN});
    E2E_CHECK(WaitFor([&] { return GridRow(app, "Name", row) && row.value == "MsgTypeZ"; }, 5000), row.value);
    E2E_CHECK(WaitFor([&] { return TreeSelectionText(app.Tree()) == "MsgTypeZ"; }, 3000),
              TreeSelectionText(app.Tree()));

    // The keys of the edit stay in it: End moves its caret, not the tree's selection.
    E2E_CHECK(ClickGridValue(app, "Name", 60), "a click in the middle of the name");
    Keys({VK_END});
    Type("Y");
    Keys({VK_RETURN});
    E2E_CHECK(WaitFor([&] { return GridRow(app, "Name", row) && row.value == "MsgTypeZY"; }, 5000), row.value);
    E2E_CHECK(TreeSelectionText(app.Tree()) == "MsgTypeZY", TreeSelectionText(app.Tree()));

    // Typed, then another field chosen in the tree: the text goes to the
    // field it was typed for, and the grid shows the other field alone.
    E2E_CHECK(ClickGridValue(app, "Name", 6), "the edit again");
    Type("Q");
    E2E_REQUIRE(app.SelectTreeItem("TotalLen"), "another field selected");
    E2E_CHECK(WaitFor([&] { return GridRow(app, "Name", row) && row.value == "TotalLen"; }, 5000), row.value);
    HWND stale = InplaceEdit(app);
    E2E_CHECK(!stale || !IsWindowVisible(stale) || TextOf(stale).compare(0, 8, "TotalLen") == 0,
              "the edit shows " + TextOf(stale));
    app.Picture("grid-name-other-field");
    const std::vector<std::string> tree = TreeItems(app.Tree());
    E2E_CHECK(std::find(tree.begin(), tree.end(), "      MsgTypeZYQ") != tree.end(), Join(tree, " | "));

    // A max length that is no number is refused at once with the design
    // checks' message, and the old length stays.
    E2E_REQUIRE(app.SelectTreeItem("UserName"), "the string field selected");
    E2E_REQUIRE(WaitFor([&] { return GridRow(app, "Max Length", row) && row.value == "16"; }, 5000), row.value);
    E2E_CHECK(ClickGridValue(app, "Max Length", 6), "the length's edit");
    for (int i = 0; i < 4; ++i)
        Keys({VK_BACK});
    Type("abc");
    Keys({VK_RETURN});
    HWND box = WaitForMessageBox(app, "ERROR!");
    E2E_REQUIRE(box, "the length is refused");
    E2E_CHECK(MessageText(box) == "Error:the max length of field UserName int the packet Login should be larger then "
                                  "0,please redesign your protocol!",
              MessageText(box));
    app.PictureOf(box, "grid-length-refused");
    E2E_CHECK(Answer(app, box, "OK"), "the message goes");
    E2E_CHECK(WaitFor([&] { return GridRow(app, "Max Length", row) && row.value == "16"; }, 5000), row.value);

    E2E_REQUIRE(SaveAll(app), "Save All");
    const std::string saved = ReadFile(settings.work + "\\demo.apb");
    E2E_CHECK(saved.find("name=\"MsgTypeZYQ\"") != std::string::npos && saved.find("MsgType_") == std::string::npos,
              saved.substr(0, 600));
    E2E_CHECK(saved.find("name=\"UserName\" size=\"16\"") != std::string::npos, saved.substr(0, 900));
    app.Kill();
}

// The list of a combo box showing now, when one shows.
HWND OpenComboList(App& app)
{
    for (HWND hWnd : TopWindows(app.ProcessId()))
        if (ClassOf(hWnd) == "ComboLBox")
            return hWnd;
    return nullptr;
}

LRESULT Ask(HWND hWnd, UINT message)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutA(hWnd, message, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
    return static_cast<LRESULT>(result);
}

// Opens the dialog's list by a click on its button and checks that it shows
// its entries, up to eight rows, with no entry cut off; the list stays open.
HWND OpenAndMeasureList(App& app, HWND dialog, int id, const std::string& name)
{
    HWND combo = DialogItem(dialog, id);
    BringToFront(dialog);
    if (!combo)
    {
        Fail(__FILE__, __LINE__, std::string("no list ") + name);
        return nullptr;
    }
    RECT button;
    GetWindowRect(combo, &button);
    ClickAt({button.right - 8, (button.top + button.bottom) / 2});
    HWND list = nullptr;
    if (!WaitFor([&] { return (list = OpenComboList(app)) != nullptr; }, 3000))
    {
        Fail(__FILE__, __LINE__, name + "'s list opens");
        return nullptr;
    }
    RECT rc = {};
    GetClientRect(list, &rc);
    const long count = static_cast<long>(Ask(combo, CB_GETCOUNT));
    const long rowHeight = static_cast<long>(Ask(combo, CB_GETITEMHEIGHT));
    const long rows = std::min(count, 8L);
    E2E_CHECK(rowHeight > 0 && rc.bottom >= rows * rowHeight,
              name + ": a list " + std::to_string(rc.bottom) + " pixels tall for " + std::to_string(count) +
                  " entries of " + std::to_string(rowHeight));
    app.PictureOf(dialog, "add-field-list-" + name);
    return list;
}

// Add Field's drop-down lists show their entries when they open, and Enter
// in an open list chooses the entry and closes the list without pressing OK.
// A name with underscores is typed as it is.
void AddFieldLists(const Settings& settings)
{
    App app(settings);
    E2E_REQUIRE(app.Start(), "the frame shows");
    E2E_REQUIRE(NewProject(app, "demo", kWorkFolder), "New Project makes demo");
    E2E_REQUIRE(app.SelectTreeItem("Head") &&
                    app.Command("Field", "Add Field", [&] { return FindTop(app.ProcessId(), "#32770", "Add Field"); }),
                "Field > Add Field");
    HWND dialog = app.WaitForWindow("#32770", "Add Field");
    E2E_REQUIRE(dialog, "Add Field shows");
    TypeInto(dialog, 1003, "command_length");
    E2E_CHECK(TextOf(DialogItem(dialog, 1003)).compare(0, 15, "command_length_") == 0,
              TextOf(DialogItem(dialog, 1003)));

    struct ListCase
    {
        int id;
        const char* name;
    };
    for (const ListCase& list : {ListCase{1002, "unit"}, ListCase{kFieldTypeList, "type"}})
    {
        if (OpenAndMeasureList(app, dialog, list.id, list.name))
            Keys({VK_ESCAPE});
        WaitFor([&] { return !OpenComboList(app); }, 3000);
    }

    // Enter in the open Data Type list takes "char []" and leaves the dialog open.
    HWND dataType = DialogItem(dialog, 1006);
    HWND open = OpenAndMeasureList(app, dialog, 1006, "data-type");
    E2E_REQUIRE(open, "the data types show");
    Keys({VK_HOME});
    for (int i = 0; i < 10 && TextOf(dataType) != "char []"; ++i)
    {
        Keys({VK_DOWN});
        WaitFor([&] { return TextOf(dataType) == "char []"; }, 300);
    }
    Keys({VK_RETURN});
    E2E_CHECK(WaitFor([&] { return !OpenComboList(app); }, 3000), "Enter closes the list");
    E2E_CHECK(TextOf(dataType) == "char []", TextOf(dataType));
    Sleep(500);
    E2E_CHECK(IsWindow(dialog) && IsWindowVisible(dialog), "the dialog stays open after Enter in the list");
    E2E_CHECK(!FindTop(app.ProcessId(), "#32770", "ERROR!"), "no message: OK was not pressed");
    E2E_REQUIRE(IsWindow(dialog), "the dialog is there");

    // "char []" opens the attribute; "variant length" the variant.
    HWND attribute = DialogItem(dialog, 1014);
    E2E_CHECK(WaitFor([&] { return IsWindowEnabled(attribute) != FALSE; }, 3000), "Attribute enabled");
    if (OpenAndMeasureList(app, dialog, 1014, "attribute"))
    {
        Keys({VK_END});
        Keys({VK_RETURN});
        E2E_CHECK(WaitFor([&] { return !OpenComboList(app); }, 3000), "Enter closes the attribute list");
    }
    E2E_CHECK(TextOf(attribute) == "variant length", TextOf(attribute));
    HWND variant = DialogItem(dialog, 1015);
    E2E_CHECK(WaitFor([&] { return IsWindowEnabled(variant) != FALSE; }, 3000), "Variant enabled");
    if (OpenAndMeasureList(app, dialog, 1015, "variant"))
    {
        Keys({VK_ESCAPE});
        WaitFor([&] { return !OpenComboList(app); }, 3000);
    }
    E2E_CHECK(IsWindow(dialog), "the dialog is still open");
    if (!IsWindow(dialog))
        return;

    // The field goes in with its name as typed.
    E2E_REQUIRE(ChooseInList(dialog, 1014, "fix length"), "fix length again");
    TypeInto(dialog, 1004, "16");
    E2E_REQUIRE(app.PressUntil(dialog, "OK", [&] { return !IsWindow(dialog); }), "OK closes the dialog");
    const std::vector<std::string> tree = TreeItems(app.Tree());
    E2E_CHECK(std::find(tree.begin(), tree.end(), "      command_length") != tree.end(), Join(tree, " | "));
    app.Kill();
}

// What the program says when something cannot be done: a file on the
// command line it cannot open and a missing help file are named in an
// "ERROR!" box; the editor's search reports in a box captioned with the
// program's title.
void Messages(const Settings& settings)
{
    const std::string missing = settings.work + "\\missing.apb";
    {
        App app(settings);
        E2E_REQUIRE(app.Start(missing), "the frame shows");
        HWND box = WaitForMessageBox(app, "ERROR!");
        E2E_REQUIRE(box, "the file that cannot be opened is reported");
        E2E_CHECK(MessageText(box) == "cannot open the file " + missing + "!", MessageText(box));
        app.PictureOf(box, "command-line-missing");
        E2E_CHECK(Answer(app, box, "OK"), "the message goes");
        E2E_CHECK(TreeItems(app.Tree()) == std::vector<std::string>{kRoot}, Join(TreeItems(app.Tree()), " | "));
        app.Kill();
    }

    App app(settings);
    E2E_REQUIRE(app.Start(), "the frame shows");
    E2E_REQUIRE(app.Command("Help", "Help Topics", [&] { return FindTop(app.ProcessId(), "#32770", "ERROR!"); }),
                "Help > Help Topics");
    HWND box = WaitForMessageBox(app, "ERROR!");
    E2E_REQUIRE(box, "Help Topics says that there is no help file");
    const std::string program = settings.program.substr(0, settings.program.find_last_of('\\') + 1);
    E2E_CHECK(MessageText(box) == "cannot find the help file " + program + "help.chm!", MessageText(box));
    E2E_CHECK(Answer(app, box, "OK"), "the message goes");

    // Find in an editor tab of a new project: nothing found.
    E2E_REQUIRE(NewProject(app, "demo", kWorkFolder), "New Project makes demo");
    E2E_REQUIRE(app.SelectTreeItem("demo"), "demo selected");
    E2E_REQUIRE(WaitFor([&] { return app.EditorCaptions().size() == 4; }), Join(app.EditorCaptions()));
    E2E_REQUIRE(!TypeInFrontEditor(app, "int x;").empty(), "an editor window in front");
    Keys({VK_CONTROL, 'F'});
    HWND find = app.WaitForWindow("#32770", "Find");
    E2E_REQUIRE(find, "Ctrl+F shows Find");
    BringToFront(find);
    Type("nowhere");
    Keys({VK_RETURN});
    HWND finished = nullptr;
    E2E_CHECK(WaitFor(
                  [&] {
                      for (HWND dialog : app.Dialogs())
                          if (MessageText(dialog) == "Finished searching!")
                              finished = dialog;
                      return finished != nullptr;
                  },
                  5000),
              "the search reports its end");
    if (finished)
    {
        E2E_CHECK(TextOf(finished) == "Lantrove", "the message's caption: " + TextOf(finished));
        app.PictureOf(finished, "find-finished");
        Answer(app, finished, "OK");
    }
    app.Kill();
}

// Whether the window lies centred on its owner, or as near as the screen
// lets it; the check is logged with the positions.
void CheckCentredOn(HWND window, HWND owner, const std::string& name)
{
    RECT rc = {}, over = {};
    GetWindowRect(window, &rc);
    GetWindowRect(owner, &over);
    const int cx = rc.right - rc.left;
    const int cy = rc.bottom - rc.top;
    const int screenX = GetSystemMetrics(SM_CXSCREEN);
    const int screenY = GetSystemMetrics(SM_CYSCREEN);
    const int x = std::max(0, std::min(static_cast<int>(over.left + over.right - cx) / 2, screenX - cx));
    const int y = std::max(0, std::min(static_cast<int>(over.top + over.bottom - cy) / 2, screenY - cy));
    E2E_CHECK(std::abs(static_cast<int>(rc.left) - x) <= 1 && std::abs(static_cast<int>(rc.top) - y) <= 1,
              name + " at " + std::to_string(rc.left) + "," + std::to_string(rc.top) + ", centred it would be at " +
                  std::to_string(x) + "," + std::to_string(y));
}

// The dialog with this caption, once it shows and stays where it is.
HWND SettledDialog(App& app, const std::string& caption)
{
    HWND dialog = app.WaitForWindow("#32770", caption);
    if (dialog)
        WaitUntilStill(dialog, 150);
    return dialog;
}

// Every dialog opens centred on its owner: the frame's dialogs on the frame,
// the folder browser on New Project. A click into New Project's empty name
// puts the caret at the name's start.
void DialogsCentred(const Settings& settings)
{
    App app(settings);
    E2E_REQUIRE(app.Start(), "the frame shows");
    struct MenuDialog
    {
        const char* menu;
        const char* item;
        const char* caption;
        const char* closeWith;
    };
    auto check = [&](const MenuDialog& d) {
        E2E_REQUIRE(app.Command(d.menu, d.item, [&] { return FindTop(app.ProcessId(), "#32770", d.caption); }),
                    std::string(d.menu) + " > " + d.item);
        HWND dialog = SettledDialog(app, d.caption);
        E2E_REQUIRE(dialog, std::string(d.caption) + " shows");
        CheckCentredOn(dialog, app.Frame(), d.caption);
        app.Picture(std::string("centred-") + d.caption);
        E2E_CHECK(app.PressUntil(dialog, d.closeWith, [&] { return !IsWindow(dialog); }), d.caption);
    };
    check({"Help", "About", "About", "OK"});
    check({"Tools", "Option", "Options", "CANCEL"});

    // File > Open: the system's dialog.
    BringToFront(app.Frame());
    Keys({VK_CONTROL, 'O'});
    HWND open = SettledDialog(app, "Open");
    E2E_REQUIRE(open, "Open shows");
    CheckCentredOn(open, app.Frame(), "Open");
    app.Picture("centred-open");
    BringToFront(open);
    Keys({VK_ESCAPE});
    E2E_CHECK(WaitFor([&] { return !IsWindow(open); }), "Open cancelled");

    // New Project, and its folder browser over it.
    E2E_REQUIRE(app.Command("File", "New", [&] { return FindTop(app.ProcessId(), "#32770", "New Project"); }),
                "File > New");
    HWND newProject = SettledDialog(app, "New Project");
    E2E_REQUIRE(newProject, "New Project shows");
    CheckCentredOn(newProject, app.Frame(), "New Project");
    // A click in the middle of the empty name puts the caret at its start.
    HWND name = DialogItem(newProject, 1003);
    BringToFront(newProject);
    ClickWindow(name);
    Type("mid");
    E2E_CHECK(TextOf(name) == "mid____________", TextOf(name));
    E2E_REQUIRE(app.PressUntil(newProject, "explore", [&] { return FolderBrowser(app) != nullptr; }),
                "the folder browser");
    HWND browser = FolderBrowser(app);
    Sleep(300);
    CheckCentredOn(browser, newProject, "the folder browser");
    app.Picture("centred-folder-browser");
    BringToFront(browser);
    Keys({VK_ESCAPE});
    E2E_CHECK(WaitFor([&] { return !IsWindow(browser); }), "the browser cancelled");
    E2E_CHECK(app.PressUntil(newProject, "CANCEL", [&] { return !IsWindow(newProject); }), "New Project cancelled");

    // Add Packet and Add Field, with a project; the editor's options with an editor window.
    E2E_REQUIRE(NewProject(app, "demo", kWorkFolder), "New Project makes demo");
    E2E_REQUIRE(app.SelectTreeItem("Packet"), "the packet folder selected");
    check({"Packet", "Add Packet", "Add Packet", "CANCEL"});
    E2E_REQUIRE(app.SelectTreeItem("Head"), "the header folder selected");
    check({"Field", "Add Field", "Add Field", "CANCEL"});
    E2E_REQUIRE(app.SelectTreeItem("demo"), "demo selected");
    E2E_REQUIRE(WaitFor([&] { return app.EditorCaptions().size() == 4; }), Join(app.EditorCaptions()));
    E2E_REQUIRE(!TypeInFrontEditor(app, "").empty(), "an editor window in front");
    E2E_REQUIRE(app.Command("Tools", "Syntax Option",
                            [&] {
                                for (HWND dialog : app.Dialogs())
                                    if (FindChild(dialog, [](HWND child) { return ClassOf(child) == "SysTabControl32"; }))
                                        return true;
                                return false;
                            }),
                "Tools > Syntax Option");
    HWND sheet = nullptr;
    for (HWND dialog : app.Dialogs())
        if (FindChild(dialog, [](HWND child) { return ClassOf(child) == "SysTabControl32"; }))
            sheet = dialog;
    E2E_REQUIRE(sheet, "the editor's options show");
    Sleep(300);
    CheckCentredOn(sheet, app.Frame(), "the editor's options (" + TextOf(sheet) + ")");
    app.Picture("centred-editor-options");
    app.Kill();
}

// The tooltip windows of the program showing now.
std::vector<HWND> Tooltips(App& app)
{
    std::vector<HWND> tips;
    for (HWND hWnd : TopWindows(app.ProcessId()))
        if (ClassOf(hWnd) == "tooltips_class32" || ClassOf(hWnd).find("ToolTip") != std::string::npos)
            tips.push_back(hWnd);
    return tips;
}

// The editor tabs' tooltips, with the frame maximized and the project in a
// folder of a long name: each tip lies on the screen's work area and is no
// taller than its one line of text needs.
void TabTooltips(const Settings& settings)
{
    const std::string longName = "a folder with a rather long name so that the tips are wide";
    E2E_REQUIRE(CreateDirectoryA((settings.work + "\\" + longName).c_str(), nullptr), "a folder of a long name");
    App app(settings);
    E2E_REQUIRE(app.Start(), "the frame shows");
    std::vector<std::string> folder = kWorkFolder;
    folder.push_back(longName);
    E2E_REQUIRE(NewProject(app, "demo", folder), "New Project makes demo");
    E2E_REQUIRE(app.SelectTreeItem("demo"), "demo selected");
    E2E_REQUIRE(WaitFor([&] { return app.EditorCaptions().size() == 4; }), Join(app.EditorCaptions()));
    ShowWindow(app.Frame(), SW_MAXIMIZE);
    app.WaitIdle();
    BringToFront(app.Frame());
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    const int lineHeight = std::abs(static_cast<int>(metrics.lfStatusFont.lfHeight));
    RECT client = {};
    GetWindowRect(app.MdiClient(), &client);
    // Along the tab row from the right: each tab's tip as it shows.
    std::vector<std::string> seen;
    for (int x = client.right - 4; x > client.left && seen.size() < 4; x -= 20)
    {
        MovePointerTo({x, client.top + 10});
        HWND tip = nullptr;
        WaitFor(
            [&] {
                for (HWND each : Tooltips(app))
                    if (IsWindowVisible(each) && !TextOf(each).empty())
                        tip = each;
                return tip != nullptr;
            },
            1500);
        if (!tip || std::find(seen.begin(), seen.end(), TextOf(tip)) != seen.end())
            continue;
        seen.push_back(TextOf(tip));
        RECT rc = {};
        GetWindowRect(tip, &rc);
        const std::string where = TextOf(tip) + " at " + std::to_string(rc.left) + "," + std::to_string(rc.top) +
                                  ".." + std::to_string(rc.right) + "," + std::to_string(rc.bottom);
        E2E_CHECK(rc.left >= work.left && rc.right <= work.right && rc.top >= work.top && rc.bottom <= work.bottom,
                  where + " lies on the work area");
        E2E_CHECK(rc.bottom - rc.top <= 2 * lineHeight + 8, where + " is no taller than its text");
        WriteScreenPng(settings.pictures + "\\tab-tip-" + std::to_string(seen.size()) + ".png", rc);
    }
    E2E_CHECK(seen.size() == 4, "the tips of the four tabs: " + Join(seen));
    app.Picture("tab-tips");
    app.Kill();
}

} // namespace

const std::vector<Scenario>& Scenarios()
{
    static const std::vector<Scenario> scenarios = {
        {"startup", StartUp},
        {"new", NewDemo},
        {"design", Design},
        {"generate", GenerateCode},
        {"generate-failing", GenerateFailingDesign},
        {"reopen", SaveCloseOpen},
        {"build", BuildCommandsRun},
        {"exit", ExitSavesAll},
        {"new-over-existing", NewOverExistingFiles},
        {"generate-after-close", GenerateAfterClosedTab},
        {"exit-save-fails", ExitWhenSavesFail},
        {"open-damaged", OpenDamagedSolution},
        {"page-colours", PageColours},
        {"grid-edits", GridEdits},
        {"add-field-lists", AddFieldLists},
        {"messages", Messages},
        {"dialogs-centred", DialogsCentred},
        {"tab-tooltips", TabTooltips},
        {"explore", Explore, true},
        {"storm", RandomInputStorm, true},
    };
    return scenarios;
}

} // namespace e2e
