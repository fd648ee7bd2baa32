// The application's resources against what the frame, its panes and its
// dialogs rely on: read back through the system, as the program loads them.
#include "AppResourceIds.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads an entry's text by position, including any tab and key text. The zeroed buffer gives an
// empty string when the call writes nothing, and text past 255 characters is cut.
std::string MenuText(HMENU menu, int position)
{
    char text[256] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof(text), MF_BYPOSITION);
    return text;
}

// One line per entry: its text and id, "-" for a separator, "> text" for a sub-menu.
std::vector<std::string> MenuLines(HMENU menu)
{
    std::vector<std::string> lines;
    // The count is read again on each pass. A popup is tested before the separator flag, so a
    // sub-menu yields a line such as "> &Edit (19)" with its own item count instead of an id.
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
    {
        // A sub-menu's state carries its item count in the high byte.
        if (HMENU sub = GetSubMenu(menu, i))
            lines.push_back("> " + MenuText(menu, i) + " (" + std::to_string(GetMenuItemCount(sub)) + ")");
        else if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR)
            lines.push_back("-");
        else
            lines.push_back(MenuText(menu, i) + " " + std::to_string(GetMenuItemID(menu, i)));
    }
    return lines;
}

// Loads a string from the running module. The zeroed buffer gives an empty string for an id with
// no string, and longer texts are cut to 511 characters.
std::string LoadText(UINT id)
{
    char text[512] = {};
    LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof(text));
    return text;
}

} // namespace

TEST(AppResources, MenuBarHasItsMenusInOrderWithEditSecond)
{
    // Resources come from the test program's own module, so the application's resources must be
    // linked into it.
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
    ASSERT_NE(menu, nullptr);
    // Each line is a top menu's caption and its item count, where separators and sub-menus count
    // as items, such as the 19 entries of Edit.
    const std::vector<std::string> top = {"> &File (11)",   "> &Edit (19)",  "> &Packet (2)", "> &Field (2)",
                                          "> &Project (2)", "> &Build (6)", "> &Tools (2)",  "> &Help (3)"};
    EXPECT_EQ(MenuLines(menu), top);
    DestroyMenu(menu);
}

TEST(AppResources, EachMenuListsItsCommandsAndSeparators)
{
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
    ASSERT_NE(menu, nullptr);
    struct Case
    {
        int position;
        std::vector<std::string> lines;
    };
    // Each case pairs a top menu's position with all its lines in order, separators included as
    // "-".
    const Case cases[] = {
        {0,
         {"&New\tCtrl+N 32795", "&Open...\tCtrl+O 32796", "&Load Example Project 32820", "&Save 32813",
          "&Save All\tCtrl+S 32815", "&Close 32812", "Close All 32816", "-", "Recent File 57616", "-",
          "E&xit 57665"}},
        {1,
         {"&Undo\tCtrl+Z 57643", "&Redo 57644", "-", "Cu&t\tCtrl+X 57635", "&Copy\tCtrl+C 57634",
          "&Paste\tCtrl+V 57637", "&Delete\tDel 57632", "-", "Select A&ll\tCtrl+A 57642", "-", "&Find\tCtrl+F 57636",
          "R&eplace\tCtrl+H 57641", "&Go To...\tCtrl+G 32798", "-", "> &Advanced (5)", "-",
          "Toggle &Bookmark\tCtrl+F2 32804", "Ne&xt Bookmark\tF2 32805", "Pre&v Bookmark\tShift+F2 32806"}},
        {2, {"&Add Packet 32774", "&Delete Packet 32776"}},
        {3, {"&Add Field 32777", "&Delete Field 32779"}},
        {4, {"&Properties 32794", "&TLV Setting 32821"}},
        {5,
         {"Generate Protocol Struct &Diagram 32810", "Generate &Makefile 32817", "&Generate Code 32782",
          "&Compile 32783", "Compile &Demo 32819", "&Run Demo 32818"}},
        {6, {"&Option 32784", "&Syntax Option 32808"}},
        {7, {"Help &Topics 32786", "&Lantrove WebPage... 32787", "&About 32790"}},
    };
    for (const Case& c : cases)
    {
        // The position appears in the failure output, so a mismatch names the menu.
        SCOPED_TRACE(c.position);
        EXPECT_EQ(MenuLines(GetSubMenu(menu, c.position)), c.lines);
    }
    const std::vector<std::string> advanced = {"Make Selection Uppercase\tCtrl+Shift+U 32800",
                                               "Make Selection Lowercase\tCtrl+U 32801", "-", "&Collapse All 32802",
                                               "&Expand All 32803"};
    // Counting every entry of Edit from 0, separators included, position 14 is the Advanced
    // sub-menu.
    EXPECT_EQ(MenuLines(GetSubMenu(GetSubMenu(menu, 1), 14)), advanced);
    DestroyMenu(menu);
}

// Every key the menu shows, and the classic editing keys, reach the command
// of their menu item.
TEST(AppResources, AcceleratorsSendEachShownKeyToItsMenuCommand)
{
    HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
    ASSERT_NE(table, nullptr);
    // With a null buffer, CopyAcceleratorTableA returns the entry count; that count sizes the
    // vector for the second call, which copies the entries.
    std::vector<ACCEL> entries(static_cast<size_t>(CopyAcceleratorTableA(table, nullptr, 0)));
    CopyAcceleratorTableA(table, entries.data(), static_cast<int>(entries.size()));

    struct Key
    {
        const char* name;
        BYTE modifiers;  // FCONTROL, FSHIFT, FALT
        WORD key;
        WORD command;
    };
    const Key keys[] = {
        {"Ctrl+N", FCONTROL, 'N', 32795},          {"Ctrl+O", FCONTROL, 'O', 32796},
        {"Ctrl+S", FCONTROL, 'S', 32815},          {"Ctrl+G", FCONTROL, 'G', 32798},
        {"Ctrl+Shift+U", FCONTROL | FSHIFT, 'U', 32800}, {"Ctrl+U", FCONTROL, 'U', 32801},
        {"Ctrl+F2", FCONTROL, VK_F2, 32804},       {"F2", 0, VK_F2, 32805},
        {"Shift+F2", FSHIFT, VK_F2, 32806},        {"Ctrl+A", FCONTROL, 'A', 57642},
        {"Ctrl+F", FCONTROL, 'F', 57636},          {"Ctrl+H", FCONTROL, 'H', 57641},
        {"Ctrl+Z", FCONTROL, 'Z', 57643},          {"Ctrl+X", FCONTROL, 'X', 57635},
        {"Ctrl+C", FCONTROL, 'C', 57634},          {"Ctrl+V", FCONTROL, 'V', 57637},
        {"Alt+Backspace", FALT, VK_BACK, 57643},   {"Shift+Delete", FSHIFT, VK_DELETE, 57635},
        {"Ctrl+Insert", FCONTROL, VK_INSERT, 57634}, {"Shift+Insert", FSHIFT, VK_INSERT, 57637},
        {"F6", 0, VK_F6, 57680},                   {"Shift+F6", FSHIFT, VK_F6, 57681},
    };
    for (const Key& k : keys)
    {
        SCOPED_TRACE(k.name);
        int found = 0;
        for (const ACCEL& a : entries)
        {
            // Only virtual-key entries match, and only the three modifier bits are compared, so
            // Ctrl+U and Ctrl+Shift+U are told apart.
            if ((a.fVirt & FVIRTKEY) && a.key == k.key && (a.fVirt & (FCONTROL | FSHIFT | FALT)) == k.modifiers)
            {
                EXPECT_EQ(a.cmd, k.command);
                ++found;
            }
        }
        // Exactly one entry per key is required, so a second binding of the same key fails here
        // even if it sends the same command.
        EXPECT_EQ(found, 1);
    }
    // The framework's own New, Open and Save ids are not used: nothing serves them.
    for (const ACCEL& a : entries)
        EXPECT_TRUE(a.cmd != 57600 && a.cmd != 57601 && a.cmd != 57603) << a.cmd;
    // Each of the 22 keys was found once, so an equal entry count means the table holds no other
    // key.
    EXPECT_EQ(entries.size(), sizeof(keys) / sizeof(keys[0]));
}

TEST(AppResources, ToolbarsAreSixteenBitWordsWithAnImagePerButton)
{
    struct Case
    {
        UINT id;
        std::vector<WORD> words;  // version, width, height, count, ids
        int bitmapWidth, bitmapHeight;
    };
    // The main toolbar has 24 ids after its four header words, and five of them are 0 for
    // separators, which leaves 19 buttons. Its bitmap is 19 images 17 pixels wide, 323 in all, and
    // 16 high.
    const Case cases[] = {
        {IDR_MAINFRAME,
         {1, 17, 16, 24, 32795, 32796, 32813, 32815, 0, 57635, 57634, 57637, 57643, 57644, 32804, 32805, 32806, 0,
          32774, 32776, 0, 32777, 32779, 0, 32782, 32783, 0, 32786},
         19 * 17, 16},
        {IDR_PANE_PROPERTIES, {1, 16, 16, 3, 32771, 32772, 32773}, 3 * 16, 16},
    };
    HINSTANCE module = GetModuleHandleA(nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // The toolbar words are read raw from resource type 241 under the same id as the bitmap.
        HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(c.id), MAKEINTRESOURCEA(241));
        ASSERT_NE(resource, nullptr);
        // The size is checked first so the words read below lie inside the resource; the main
        // toolbar's 28 words are 56 bytes.
        ASSERT_EQ(SizeofResource(module, resource), c.words.size() * 2);
        const WORD* words = static_cast<const WORD*>(LockResource(LoadResource(module, resource)));
        EXPECT_EQ(std::vector<WORD>(words, words + c.words.size()), c.words);

        HBITMAP bitmap = LoadBitmapA(module, MAKEINTRESOURCEA(c.id));
        ASSERT_NE(bitmap, nullptr);
        BITMAP info = {};
        GetObjectA(bitmap, sizeof(info), &info);
        EXPECT_EQ(info.bmWidth, c.bitmapWidth);
        EXPECT_EQ(info.bmHeight, c.bitmapHeight);
        DeleteObject(bitmap);
    }
}

TEST(AppResources, PicturesHaveTheirSizes)
{
    struct Case
    {
        UINT id;
        int width, height;
    };
    // Id 131 is a strip of seven 16-pixel images, 112 pixels wide; 155 is 400 by 50, and the
    // others are single 16-by-16 pictures.
    const Case cases[] = {{154, 16, 16}, {153, 16, 16}, {150, 16, 16}, {152, 16, 16},
                          {151, 16, 16}, {549, 16, 16}, {131, 7 * 16, 16}, {155, 400, 50}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(c.id));
        ASSERT_NE(bitmap, nullptr);
        BITMAP info = {};
        GetObjectA(bitmap, sizeof(info), &info);
        EXPECT_EQ(info.bmWidth, c.width);
        EXPECT_EQ(info.bmHeight, c.height);
        DeleteObject(bitmap);
    }
    // The main frame's icon has to load at both 32 and 16 pixels.
    for (int size : {32, 16})
    {
        HANDLE icon = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON, size, size, 0);
        EXPECT_NE(icon, nullptr) << size;
        DestroyIcon(static_cast<HICON>(icon));
    }
}

TEST(AppResources, StringsCarryTheSystemsTexts)
{
    struct Case
    {
        UINT id;
        const char* text;
    };
    const Case cases[] = {
        {57344, "tessel"},
        {128, "Lantrove"},
        {701, "Solution Explorer"},
        {702, "Properties"},
        {703, "OutPut"},
        {57345, "Ready"},
        {59137, "CAP"},
        {59138, "NUM"},
        {59139, "SCRL"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadText(c.id), c.text) << c.id;
    // Only presence is checked for this string, not its wording.
    EXPECT_FALSE(LoadText(IDS_OLE_INIT_FAILED).empty());

    // Grid items: the caption before the line break.
    const Case captions[] = {
        {704, "Name"},      {705, "Based Protocol"}, {706, "Target Platform"}, {707, "Location"},
        {708, "Library Type"}, {709, "Packet Settings"}, {710, "Name"},        {711, "Type"},
        {712, "Field Settings"}, {713, "Name"},      {714, "Unit"},            {715, "Data Type"},
        {716, "Max Length"}, {717, "Max Count"},     {718, "Related Count"},   {719, "Type"},
        {721, "Attribute"}, {722, "Variant"},        {723, "Related Length"},  {724, "Tag"},
    };
    for (const Case& c : captions)
    {
        std::string text = LoadText(c.id);
        size_t lineBreak = text.find('\n');
        // ASSERT ends the test at the first caption without a line break, since the substr below
        // depends on it.
        ASSERT_NE(lineBreak, std::string::npos) << c.id;
        EXPECT_EQ(text.substr(0, lineBreak), c.text) << c.id;
        // At least one character has to follow the break, such as "Name" followed by its
        // description.
        EXPECT_GT(text.size(), lineBreak + 1) << c.id << ": a description follows";
    }
}

// Each command of the menu and the toolbars has a prompt and a tooltip.
TEST(AppResources, EveryCommandHasAPromptAndATooltip)
{
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
    ASSERT_NE(menu, nullptr);
    // The properties pane's toolbar ids are seeded by hand, the same three as its toolbar case
    // above, since no menu item carries them.
    std::vector<UINT> ids = {32771, 32772, 32773};
    // A stack walks the menu tree depth first, so commands of nested sub-menus such as Advanced
    // are collected too.
    std::vector<HMENU> pending = {menu};
    while (!pending.empty())
    {
        HMENU current = pending.back();
        pending.pop_back();
        for (int i = 0; i < GetMenuItemCount(current); ++i)
        {
            if (HMENU sub = GetSubMenu(current, i))
                pending.push_back(sub);
            else if (GetMenuItemID(current, i) != 0)
                ids.push_back(GetMenuItemID(current, i));
        }
    }
    for (UINT id : ids)
    {
        std::string text = LoadText(id);
        size_t lineBreak = text.find('\n');
        // The prompt before the break and the tooltip after it both have to be non-empty, so texts
        // like "\nTip" or "Prompt\n" fail.
        EXPECT_TRUE(lineBreak != std::string::npos && lineBreak > 0 && lineBreak + 1 < text.size())
            << id << ": \"" << text << "\"";
    }
    DestroyMenu(menu);
}

namespace {

// Returning TRUE for WM_INITDIALOG lets the dialog manager set the default focus; every other
// message gets default handling.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

struct TemplateControl
{
    int id;
    const char* className;
    DWORD style;       // bits the control must have
    DWORD notStyle;    // bits it must not have
    RECT units;        // x, y, right, bottom in dialog units; all 0 when the position is free
};

struct TemplateCase
{
    UINT id;
    const char* caption;
    SIZE units;  // the dialog's client size in dialog units
    std::vector<TemplateControl> controls;
};

// CBS_DROPDOWNLIST fills both low style bits, the bits the test compares as a combo box's kind.
const DWORD kDropList = CBS_DROPDOWNLIST;

} // namespace

// Each dialog template, created hidden: its controls' ids, classes, styles
// and, where the dialog fixes them, their positions.
TEST(AppResources, DialogTemplatesHoldTheirControls)
{
    // An empty units rect skips the position check. A bottom of 0 keeps the left, top and width
    // checks but skips the height.
    const TemplateCase cases[] = {
        {IDD_ABOUTBOX, "About", {267, 132},
         {{IDOK, "Button", BS_DEFPUSHBUTTON, 0, {227, 74, 265, 90}},
          {IDC_ABOUT_MAIL, "Static", SS_NOTIFY, 0, {23, 112, 115, 120}},
          {IDC_ABOUT_WEB, "Static", SS_NOTIFY, 0, {132, 112, 265, 120}}}},
        {IDD_NEW_PROJECT, "New Project", {319, 183},
         {{1000, "Button", BS_AUTORADIOBUTTON, 0, {}},
          {1001, "Button", BS_AUTORADIOBUTTON, 0, {}},
          {1002, "ComboBox", kDropList | CBS_SORT, 0, {}},
          {1006, "ComboBox", kDropList | CBS_SORT, 0, {}},
          {1003, "Edit", 0, ES_READONLY, {}},
          {1004, "Edit", ES_READONLY, 0, {}},
          {1005, "Button", 0, 0, {}},
          {IDOK, "Button", 0, 0, {}},
          {IDCANCEL, "Button", 0, 0, {}}}},
        {IDD_PROJECT_PROPERTIES, "Project Properties", {314, 166},
         {{1000, "Button", BS_AUTORADIOBUTTON, 0, {}},
          {1001, "Button", BS_AUTORADIOBUTTON, 0, {}},
          {1002, "ComboBox", kDropList | CBS_SORT, 0, {}},
          {1006, "ComboBox", kDropList | CBS_SORT, 0, {}},
          {1003, "Edit", ES_READONLY, 0, {}},
          {1004, "Edit", ES_READONLY, 0, {}},
          {IDOK, "Button", 0, 0, {}},
          {IDCANCEL, "Button", 0, 0, {}}}},
        {IDD_TLV_SETTING, "TLV Setting", {262, 105},
         {{1013, "Button", BS_AUTOCHECKBOX, 0, {}},
          {1002, "ComboBox", kDropList | CBS_SORT, 0, {}},
          {1006, "ComboBox", kDropList | CBS_SORT, 0, {}},
          {IDOK, "Button", 0, 0, {}},
          {IDCANCEL, "Button", 0, 0, {}}}},
        {IDD_ADD_FIELD, "Add Field", {288, 284},
         {{1003, "Edit", 0, WS_DISABLED, {7, 30, 272, 44}},
          {1002, "ComboBox", kDropList | CBS_SORT, WS_DISABLED, {7, 72, 126, 0}},
          {1006, "ComboBox", kDropList | CBS_SORT, WS_DISABLED, {152, 72, 272, 0}},
          {1004, "Edit", WS_DISABLED, 0, {7, 112, 59, 126}},
          {1007, "Edit", WS_DISABLED, 0, {71, 112, 127, 126}},
          {1009, "ComboBox", kDropList | CBS_SORT | WS_DISABLED, 0, {151, 112, 271, 0}},
          {1014, "ComboBox", kDropList | CBS_SORT | WS_DISABLED, 0, {7, 159, 61, 0}},
          {1015, "ComboBox", kDropList | CBS_SORT | WS_DISABLED, 0, {71, 159, 127, 0}},
          {1016, "ComboBox", kDropList | CBS_SORT | WS_DISABLED, 0, {151, 159, 272, 0}},
          {1010, "ComboBox", kDropList | CBS_SORT, WS_DISABLED, {7, 233, 272, 0}},
          {1023, "Edit", WS_DISABLED, 0, {7, 196, 270, 210}},
          {IDOK, "Button", BS_DEFPUSHBUTTON, 0, {74, 263, 124, 277}},
          {IDCANCEL, "Button", 0, 0, {155, 263, 205, 277}}}},
        {IDD_ADD_PACKET, "Add Packet", {211, 164},
         {{1003, "Edit", 0, 0, {7, 28, 195, 42}},
          {1004, "Edit", 0, 0, {7, 90, 195, 104}},
          {IDOK, "Button", BS_DEFPUSHBUTTON, 0, {46, 143, 96, 157}},
          {IDCANCEL, "Button", 0, 0, {113, 143, 163, 157}}}},
        {IDD_OPTIONS, "Options", {277, 156},
         {{1012, "SysTabControl32", 0, 0, {}}, {IDOK, "Button", 0, 0, {}}, {IDCANCEL, "Button", 0, 0, {}}}},
        {IDD_GLOBAL_OPTIONS, "", {225, 93},
         {{1013, "Button", BS_AUTOCHECKBOX, WS_VISIBLE, {}},
          {1003, "Edit", ES_READONLY | ES_AUTOHSCROLL, 0, {}},
          {1005, "Button", 0, 0, {}}}},
    };
    // The owner is a popup that is never shown, so the dialogs made under it stay off screen while
    // they are checked.
    HWND host = CreateWindowExA(0, "STATIC", "host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    for (const TemplateCase& c : cases)
    {
        SCOPED_TRACE(c.caption);
        // PlainDialogProc only answers WM_INITDIALOG, so the dialog shows nothing but its
        // template.
        HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(c.id), host, PlainDialogProc, 0);
        ASSERT_NE(dialog, nullptr);
        // A template carrying WS_VISIBLE would appear at once, so each one must come up hidden.
        EXPECT_FALSE(IsWindowVisible(dialog));
        char caption[64] = "";
        GetWindowTextA(dialog, caption, sizeof(caption));
        EXPECT_STREQ(caption, c.caption);
        // MapDialogRect converts dialog units to pixels with this dialog's own font, so the
        // expected client size follows whatever font the template sets.
        RECT size = {0, 0, c.units.cx, c.units.cy};
        MapDialogRect(dialog, &size);
        RECT client;
        GetClientRect(dialog, &client);
        EXPECT_EQ(client.right, size.right);
        EXPECT_EQ(client.bottom, size.bottom);
        for (const TemplateControl& control : c.controls)
        {
            SCOPED_TRACE(control.id);
            HWND item = GetDlgItem(dialog, control.id);
            ASSERT_NE(item, nullptr);
            char className[32] = "";
            GetClassNameA(item, className, sizeof(className));
            EXPECT_STREQ(className, control.className);
            // The style is read from the created control, with any bits the control class adds on
            // creation.
            const DWORD style = static_cast<DWORD>(GetWindowLongA(item, GWL_STYLE));
            // Combo box kinds share bits: compare the kind, then the rest.
            if (std::string(control.className) == "ComboBox")
            {
                EXPECT_EQ(style & 3u, control.style & 3u);
            }
            // Every other expected bit must be set; the low two bits are left out of this check.
            EXPECT_EQ(style & control.style & ~3u, control.style & ~3u);
            // None of the forbidden bits may be set, such as WS_VISIBLE on the global options
            // checkbox.
            EXPECT_EQ(style & control.notStyle, 0u);
            // A right of 0 marks a control whose position the template leaves free.
            if (control.units.right == 0)
                continue;
            // The dialog manager maps the position and the size each on its own.
            RECT origin = {control.units.left, control.units.top, 0, 0};
            MapDialogRect(dialog, &origin);
            RECT extent = {0, 0, control.units.right - control.units.left, control.units.bottom - control.units.top};
            MapDialogRect(dialog, &extent);
            RECT actual;
            GetWindowRect(item, &actual);
            // The RECT's two corners are converted as two POINTs from screen to dialog client
            // coordinates in one call.
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
            EXPECT_EQ(actual.left, origin.left);
            EXPECT_EQ(actual.top, origin.top);
            EXPECT_EQ(actual.right - actual.left, extent.right);
            if (control.units.bottom != 0)  // a combo box's height is its list's
            {
                EXPECT_EQ(actual.bottom - actual.top, extent.bottom);
            }
        }
        // Each dialog is destroyed before the next is created, and the host is destroyed last
        // because it owns them.
        DestroyWindow(dialog);
    }
    DestroyWindow(host);
}
