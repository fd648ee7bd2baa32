#include "E2eApp.h"

#include <oleacc.h>

#include <algorithm>
#include <cctype>

namespace e2e {

namespace {

// The popup bar of the menu showing now (any menu for an empty name).
HWND OpenPopup(DWORD processId, const std::string& menu)
{
    for (HWND hWnd : TopWindows(processId))
    {
        if (ClassOf(hWnd) != "XTPPopupBar")
            continue;
        std::string title = TextOf(hWnd);
        title.erase(std::remove(title.begin(), title.end(), '&'), title.end());
        if (menu.empty() || title == menu)
            return hWnd;
    }
    return nullptr;
}

POINT Center(const RECT& rc) { return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

App::~App()
{
    if (m_process.hProcess)
    {
        if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT)
            Kill();
        CloseHandle(m_process.hProcess);
        CloseHandle(m_process.hThread);
    }
}

bool App::Start(const std::string& argument)
{
    std::string commandLine = "\"" + m_settings.program + "\"";
    if (!argument.empty())
        commandLine += " \"" + argument + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    const std::string folder = FolderOf(m_settings.program);
    if (!CreateProcessA(m_settings.program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &m_process))
    {
        Log("  cannot start " + m_settings.program + ": error " + std::to_string(GetLastError()));
        return false;
    }
    WaitForInputIdle(m_process.hProcess, 10000);
    if (!WaitFor([this] { return (m_frame = FindTop(ProcessId(), "", "Lantrove")) != nullptr; }, 20000))
        return false;
    // The bars are toolbars titled by their names.
    WaitFor(
        [this] {
            for (HWND child : Descendants(m_frame))
            {
                if (!IsWindowVisible(child) || ClassOf(child) != "XTPToolBar")
                    continue;
                const std::string title = TextOf(child);
                if (title == "Menu Bar")
                    m_menuBar = child;
                else if (title == "Standard")
                    m_toolBar = child;
            }
            return m_menuBar && m_toolBar && Tree() && Output();
        },
        20000);
    return m_menuBar && m_toolBar;
}

long App::WaitForExit(DWORD timeoutMs)
{
    if (!m_process.hProcess || WaitForSingleObject(m_process.hProcess, timeoutMs) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(m_process.hProcess, &code);
    return static_cast<long>(code);
}

bool App::IsRunning() const
{
    return m_process.hProcess && WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT;
}

void App::Kill()
{
    if (m_process.hProcess)
    {
        TerminateProcess(m_process.hProcess, 99);
        WaitForSingleObject(m_process.hProcess, 10000);
    }
}

bool App::WaitIdle() const
{
    Sleep(150);
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(m_frame, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &result) != 0;
}

HWND App::Tree() const
{
    return FindChild(m_frame, [](HWND child) { return ClassOf(child) == "SysTreeView32" && IsWindowVisible(child); });
}

HWND App::Output() const
{
    return FindChild(m_frame, [](HWND child) {
        return ClassOf(child) == "Edit" && (GetWindowLongA(child, GWL_STYLE) & ES_MULTILINE) &&
               (GetWindowLongA(child, GWL_STYLE) & ES_READONLY);
    });
}

HWND App::Grid() const
{
    return FindChild(m_frame, [](HWND child) {
        return IsWindowVisible(child) && ClassOf(child) == "ListBox" && ClassOf(GetParent(child)) == "XTPPropertyGrid";
    });
}

HWND App::MdiClient() const
{
    return FindChild(m_frame, [](HWND child) { return ClassOf(child) == "MDIClient"; });
}

std::vector<AccessibleItem> App::MenuItems() const
{
    // Read each time: with an editor window maximized the bar starts with
    // that window's menu.
    std::vector<AccessibleItem> items;
    AccessibleChildren(m_menuBar, items, kAskName);
    return items;
}

// Menus open by keys: Alt selects the bar's first menu, Right moves on and
// Enter opens; a click on the bar only selects under Wine when the press and
// the release come together.
bool App::OpenMenu(const std::string& menu, std::vector<AccessibleItem>& items, HWND* popupOut, unsigned ask)
{
    items.clear();
    CloseMenus();
    const std::vector<AccessibleItem> menus = MenuItems();
    size_t index = 0;
    while (index < menus.size() && menus[index].name != menu)
        ++index;
    if (index == menus.size())
        return false;
    BringToFront(m_frame);
    // Alt and the menu's letter reach the bar whichever window has the keys.
    // A letter that two menus share selects the first; the letter again
    // moves on, and Down opens.
    const WORD letter = static_cast<WORD>(toupper(static_cast<unsigned char>(menu[0])));
    size_t earlier = 0, sharing = 0;
    for (size_t i = 0; i < menus.size(); ++i)
        if (!menus[i].name.empty() && toupper(static_cast<unsigned char>(menus[i].name[0])) == letter)
        {
            ++sharing;
            earlier += i < index;
        }
    Keys({VK_MENU, letter});
    if (sharing > 1)
    {
        for (size_t i = 0; i < earlier; ++i)
            Keys({letter});
        Keys({VK_DOWN});
    }
    HWND popup = nullptr;
    WaitFor([&] { return (popup = OpenPopup(ProcessId(), menu)) != nullptr; }, 5000);
    if (!popup)
    {
        std::string names;
        for (const AccessibleItem& each : menus)
            names += "[" + each.name + "]";
        Log("  menus " + names + " index " + std::to_string(index));
        for (HWND hWnd : TopWindows(ProcessId()))
            Log("  shows: " + ClassOf(hWnd) + " \"" + TextOf(hWnd) + "\"");
        Picture("no-popup-" + menu);
        Keys({VK_ESCAPE});
        return false;
    }
    // The popup may still be placed or animated: its items are read once it
    // stays where it is.
    WaitUntilStill(popup, 100);
    // The items are laid out once the popup has shown.
    AccessibleChildren(popup, items, ask);
    if (popupOut)
        *popupOut = popup;
    return !items.empty();
}

void App::CloseMenus()
{
    // Escape closes the popups one by one, then once more takes the bar out
    // of its keyboard mode.
    bool closed = false;
    for (int i = 0; i < 5 && OpenPopup(ProcessId(), ""); ++i)
    {
        Keys({VK_ESCAPE});
        WaitFor([this] { return !OpenPopup(ProcessId(), ""); }, 500);
        closed = true;
    }
    if (closed)
        Keys({VK_ESCAPE});
}

// The item is taken by a click: Enter would leave its character in the
// queue, and a dialog the command opens would take it for its OK button.
bool App::Command(const std::string& menu, const std::string& item, const std::function<bool()>& done)
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (!ClickMenuItem(menu, item))
            continue;
        if (!done || WaitFor(done, 4000))
            return true;
        Log("  " + menu + " > " + item + ": no effect, again");
    }
    return false;
}

bool App::ClickMenuItem(const std::string& menu, const std::string& item)
{
    std::vector<AccessibleItem> items;
    HWND popup = nullptr;
    if (!OpenMenu(menu, items, &popup, kAskName | kAskLocation))
    {
        Log("  menu " + menu + " does not open");
        return false;
    }
    size_t target = 0;
    while (target < items.size() && !StartsWith(items[target].name, item))
        ++target;
    if (target == items.size())
    {
        Log("  " + menu + " > " + item + " is missing");
        CloseMenus();
        return false;
    }
    const RECT& rc = items[target].location;
    ClickAt({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    const bool taken = WaitFor([&] { return !IsWindowVisible(popup); }, 3000);
    // The pointer goes out of the frame, where it raises no tooltip.
    MovePointerAway();
    if (!taken)
    {
        Log("  " + menu + " > " + item + " does not take the click");
        CloseMenus();
        return false;
    }
    return true;
}

HWND App::WaitForWindow(const std::string& className, const std::string& caption, DWORD timeoutMs) const
{
    HWND found = nullptr;
    WaitFor([&] { return (found = FindTop(ProcessId(), className, caption)) != nullptr; }, timeoutMs);
    return found;
}

std::vector<HWND> App::Dialogs() const
{
    std::vector<HWND> dialogs;
    for (HWND hWnd : TopWindows(ProcessId()))
        if (ClassOf(hWnd) == "#32770")
            dialogs.push_back(hWnd);
    return dialogs;
}

// Buttons are pressed by keys: Tab to the button, then Space. Clicks are
// now and then lost under Wine right after a window shows.
bool App::ClickButton(HWND dialog, const std::string& text) const
{
    HWND button = ChildByClassAndText(dialog, "Button", text);
    if (!button || !IsVisibleEnabled(button))
        return false;
    BringToFront(dialog);
    if (!FocusByTab(button))
        return false;
    Keys({VK_SPACE});
    return true;
}

bool App::SelectTreeItem(const std::string& text) const
{
    HWND tree = Tree();
    if (!tree)
        return false;
    // A lost click is given again.
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        RECT rc;
        BringToFront(m_frame);
        if (!TreeItemRect(tree, text, rc))
        {
            // A collapsed item: the top item chosen, then the keypad's * opens
            // everything under it.
            if (!TreeItemRect(tree, "", rc))
                return false;
            ClickAt(Center(rc));
            Keys({VK_MULTIPLY});
            WaitFor([&] { return TreeItemRect(tree, text, rc); }, 1500);
            continue;
        }
        ClickAt(Center(rc));
        if (WaitFor([&] { return TreeSelectionText(tree) == text; }, 1500))
        {
            MovePointerAway();
            return WaitIdle();
        }
    }
    return false;
}

bool App::PressUntil(HWND dialog, const std::string& text, const std::function<bool()>& condition) const
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        HWND button = ChildByClassAndText(dialog, "Button", text);
        if (!button || !IsVisibleEnabled(button))
            return condition();
        ClickButton(dialog, text);
        if (WaitFor(condition, 3000))
            return true;
    }
    return false;
}

std::vector<std::string> App::EditorCaptions() const
{
    std::vector<std::string> captions;
    HWND client = MdiClient();
    if (!client)
        return captions;
    for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        captions.push_back(TextOf(child));
    return captions;
}

void App::Picture(const std::string& name) const { PictureOf(m_frame, name); }

void App::PictureOf(HWND hWnd, const std::string& name) const
{
    // The picture waits for the program's thread and then for a frame that
    // stays: right after a command the program may still be painting, with
    // parts of a layout it passed through on the screen.
    WaitIdle();
    RECT rc;
    GetWindowRect(hWnd, &rc);
    ScreenImage image;
    if (!CaptureSettledScreen(rc, image))
        Log("  the picture " + name + " did not settle: the last frame is kept");
    WritePng(m_settings.pictures + "\\" + name + ".png", image);
}

} // namespace e2e
