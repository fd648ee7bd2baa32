/*
 * Drives another process's windows from outside for end-to-end tests: logging with a failure
 * count, polling waits, window text and window search, keyboard and mouse input through SendInput,
 * Active Accessibility reads, tree-view reads, file helpers, a chattr switch under Wine, and
 * screen capture to PNG. The waits poll conditions built from the window and screen queries, and
 * each restarts its quiet clock whenever the watched text or pixels change. Tree-view messages
 * take pointers, so those reads go through RemoteBuffer, memory committed in the tree's own
 * process. CaptureScreen fills a ScreenImage that WritePng turns into an RGB file.
 */
#include "E2eSupport.h"

#include <commctrl.h>
#include <oleacc.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace e2e {

namespace {
// Failures reported through Fail since the process started; FailureCount reads it and nothing here
// resets it.
int g_failures = 0;
}

void Log(const std::string& text)
{
    // Flushed after every line, so a line already logged is not lost when the run is killed or
    // ends abruptly.
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

void Fail(const char* file, int line, const std::string& what)
{
    ++g_failures;
    // Keeps only the file name: a '/' is looked for first, then a '\\', so
    // "tests/e2e/E2eStorm.cpp" is logged as "E2eStorm.cpp:LINE: what".
    const char* name = std::strrchr(file, '/');
    if (!name)
        name = std::strrchr(file, '\\');
    Log(std::string("  FAILED ") + (name ? name + 1 : file) + ":" + std::to_string(line) + ": " + what);
}

int FailureCount() { return g_failures; }

// The condition is checked before any time is counted, so one that already holds returns true at
// once, even with a timeout of 0. Unsigned tick subtraction stays right across the tick counter's
// wrap. The polls are 30 ms apart.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (!condition())
    {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(30);
    }
    return true;
}

// Still means two window rectangles read intervalMs apart are equal. Each read is compared with
// the one before it, so one equal pair after any amount of movement is enough. With intervalMs
// 100, a window moving until 150 ms passes at about 300 ms. The wait gives up after 3 s.
bool WaitUntilStill(HWND hWnd, DWORD intervalMs)
{
    RECT before = {}, now = {};
    GetWindowRect(hWnd, &before);
    return WaitFor(
        [&] {
            Sleep(intervalMs);
            GetWindowRect(hWnd, &now);
            const bool still = EqualRect(&before, &now);
            before = now;
            return still;
        },
        3000);
}

// Succeeds once complete(text) holds and the text has not changed for quietMs; any change restarts
// that clock. With quietMs 500 and changes at 0 and 300 ms, it returns at about 800 ms. On
// timeout, text still holds the last read.
bool WaitForSettledText(HWND hWnd, const std::function<bool(const std::string&)>& complete, std::string& text,
                        DWORD quietMs, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    text = TextOf(hWnd);
    DWORD since = GetTickCount();
    for (;;)
    {
        const DWORD now = GetTickCount();
        if (complete(text) && now - since >= quietMs)
            return true;
        if (now - start > timeoutMs)
            return false;
        Sleep(30);
        std::string again = TextOf(hWnd);
        if (again != text)
        {
            text = std::move(again);
            since = GetTickCount();
        }
    }
}

// ---- Windows -----------------------------------------------------------------

std::string TextOf(HWND hWnd)
{
    // The length and the text are two questions: a text that changes between
    // them (a longer one set meanwhile) would come back cut to the old
    // length. The text is asked with room to spare and taken once the
    // length asked before and after it agree (an ANSI text may copy fewer
    // bytes than its length says, never more).
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        DWORD_PTR length = 0;
        // A hung window, one that takes more than 5 s, or one that is gone yields an empty string
        // rather than blocking the test.
        if (!SendMessageTimeoutA(hWnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
            return {};
        // WM_GETTEXT takes the full buffer size, terminator included, and returns the count copied
        // without it. The 64 spare bytes hold a text that grew a little before the copy; the
        // second length question then rejects it.
        std::string text(length + 64, '\0');
        DWORD_PTR copied = 0;
        if (!SendMessageTimeoutA(hWnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]), SMTO_ABORTIFHUNG,
                                 5000, &copied))
            return {};
        DWORD_PTR after = 0;
        if (!SendMessageTimeoutA(hWnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &after))
            return {};
        if (after == length && copied <= length)
        {
            text.resize(copied);
            return text;
        }
    }
    // After 20 rounds in which the length kept changing, the result is empty, the same as for a
    // window that did not answer.
    return {};
}

std::string ClassOf(HWND hWnd)
{
    // Longer class names are cut to 127 characters; a failed call leaves the string empty.
    char name[128] = "";
    GetClassNameA(hWnd, name, sizeof(name));
    return name;
}

bool IsVisibleEnabled(HWND hWnd) { return IsWindowVisible(hWnd) && IsWindowEnabled(hWnd); }

// Visible top-level windows of the process, in the order EnumWindows reports them. Hidden windows
// are skipped; disabled ones are kept.
std::vector<HWND> TopWindows(DWORD processId)
{
    struct Search
    {
        DWORD processId;
        std::vector<HWND> found;
    } search{processId, {}};
    EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            DWORD owner = 0;
            GetWindowThreadProcessId(hWnd, &owner);
            if (owner == s->processId && IsWindowVisible(hWnd))
                s->found.push_back(hWnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Gives the first match in TopWindows order. An empty class name or caption matches any window, so
// FindTop(id, "", "") is the first visible window. Gives null when nothing matches.
HWND FindTop(DWORD processId, const std::string& className, const std::string& caption)
{
    for (HWND hWnd : TopWindows(processId))
        if ((className.empty() || ClassOf(hWnd) == className) && (caption.empty() || TextOf(hWnd) == caption))
            return hWnd;
    return nullptr;
}

// EnumChildWindows also walks children of children, so FindChild and ChildByClassAndText reach
// controls at any depth.
std::vector<HWND> Descendants(HWND hWnd)
{
    std::vector<HWND> found;
    EnumChildWindows(
        hWnd,
        [](HWND child, LPARAM lParam) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND FindChild(HWND parent, const std::function<bool(HWND)>& match)
{
    for (HWND child : Descendants(parent))
        if (match(child))
            return child;
    return nullptr;
}

// Both comparisons are exact and case-sensitive.
HWND ChildByClassAndText(HWND parent, const std::string& className, const std::string& text)
{
    return FindChild(parent, [&](HWND child) { return ClassOf(child) == className && TextOf(child) == text; });
}

// One line per window, indented two spaces per level, giving the handle, class, text cut to 60
// characters, control id, visibility and screen rectangle. Hidden windows are included. The walk
// follows GW_CHILD and GW_HWNDNEXT, so siblings come in child Z order.
std::string DescribeTree(HWND hWnd)
{
    std::string out;
    std::function<void(HWND, int)> add = [&](HWND w, int depth) {
        RECT rc;
        GetWindowRect(w, &rc);
        char line[512];
        // "%*s" with an empty string prints depth * 2 spaces; snprintf cuts a line longer than 511
        // characters.
        std::snprintf(line, sizeof(line), "%*s%p %s \"%.60s\" id=%d %s (%ld,%ld %ldx%ld)\n", depth * 2, "",
                      static_cast<void*>(w), ClassOf(w).c_str(), TextOf(w).c_str(), GetDlgCtrlID(w),
                      IsWindowVisible(w) ? "visible" : "hidden", rc.left, rc.top, rc.right - rc.left,
                      rc.bottom - rc.top);
        out += line;
        for (HWND child = GetWindow(w, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            add(child, depth + 1);
    };
    add(hWnd, 0);
    return out;
}

// ---- Input -----------------------------------------------------------------------

namespace {
// Both the virtual key and its scan code are sent. The navigation keys share scan codes with the
// numeric keypad, so without KEYEVENTF_EXTENDEDKEY a receiver reading the scan code would see the
// keypad key.
INPUT KeyInput(WORD vk, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    if (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN || vk == VK_HOME || vk == VK_END ||
        vk == VK_DELETE || vk == VK_INSERT || vk == VK_PRIOR || vk == VK_NEXT)
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    return input;
}

void Send(std::vector<INPUT> inputs)
{
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    // Gives the target's queue a moment: the next input may depend on what
    // this one opened.
    Sleep(40);
}
} // namespace

// Presses every key in order, then releases them in reverse, all in one batch: Keys({VK_CONTROL,
// 'S'}) sends Ctrl down, S down, S up, Ctrl up.
void Keys(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> inputs;
    for (WORD vk : keys)
        inputs.push_back(KeyInput(vk, false));
    for (auto it = keys.end(); it != keys.begin();)
        inputs.push_back(KeyInput(*--it, true));
    Send(inputs);
}

// Each character is its own chord. Bit 0 of VkKeyScanA's high byte means Shift, so a capital
// letter goes out as Shift plus its key. The other modifier bits are not pressed.
void Type(const std::string& text)
{
    for (char c : text)
    {
        const SHORT scan = VkKeyScanA(c);
        const WORD vk = LOBYTE(scan);
        if (HIBYTE(scan) & 1)
            Keys({VK_SHIFT, vk});
        else
            Keys({vk});
    }
}

// Puts the pointer on the point and waits until it stays there. Absolute
// moves of SendInput land off the point under Wine (it maps them onto the X
// screen, which can be larger than the virtual desktop the program sees), and
// the X server's late answer to an earlier move can put the pointer back
// where that move left it: the pointer is placed by its own coordinates and
// must stay on the point a while before a press may follow.
void MovePointerTo(POINT screen)
{
    // True only when the cursor sits exactly on the point.
    const auto there = [&] {
        POINT now;
        return GetCursorPos(&now) && now.x == screen.x && now.y == screen.y;
    };
    // Up to 10 placements; each must read back on the point three times, 50 ms apart. If the
    // pointer never stays, it falls through after about 1.5 s with no error, and the click lands
    // wherever the pointer is.
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        SetCursorPos(screen.x, screen.y);
        bool stayed = true;
        for (int check = 0; check < 3 && stayed; ++check)
        {
            Sleep(50);
            stayed = there();
        }
        if (stayed)
            return;
    }
}

// The button events carry neither coordinates nor MOUSEEVENTF_MOVE, so they act where
// MovePointerTo left the pointer. Each Send waits 40 ms, so a double click is four events 40 ms
// apart.
void ClickAt(POINT screen, bool right, bool twice)
{
    MovePointerTo(screen);
    INPUT down = {}, up = {};
    down.type = up.type = INPUT_MOUSE;
    down.mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    up.mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    // Press and release as separate events, as a hand makes them: a press
    // may start a loop of its own that must see the release come later.
    Send({down});
    Send({up});
    if (twice)
    {
        Send({down});
        Send({up});
    }
}

// Absolute (65535, 65535) puts the pointer at the bottom-right corner of the primary screen.
void MovePointerAway()
{
    INPUT move = {};
    move.type = INPUT_MOUSE;
    move.mi.dx = 65535;
    move.mi.dy = 65535;
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    Send({move});
}

// Offsets count screen pixels from the window's top-left corner, and a negative offset means the
// middle of that axis. A window at (100,200)-(300,260) with dx -1 and dy 5 is clicked at
// (200,205).
void ClickWindow(HWND hWnd, int dx, int dy)
{
    RECT rc;
    GetWindowRect(hWnd, &rc);
    POINT point = {dx < 0 ? (rc.left + rc.right) / 2 : rc.left + dx, dy < 0 ? (rc.top + rc.bottom) / 2 : rc.top + dy};
    ClickAt(point);
}

// Keyboard focus belongs to a thread, so the question goes to the GUI thread that owns the given
// window. Gives null when the call fails or no window of that thread has focus.
HWND FocusOf(HWND anyWindowOfThread)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetWindowThreadProcessId(anyWindowOfThread, nullptr), &info) ? info.hwndFocus : nullptr;
}

// Presses Tab up to 16 times, checking the focus before each press. It then waits up to 500 ms,
// since focus may arrive only after the last Tab has been handled.
bool FocusByTab(HWND control)
{
    const auto focused = [&] { return FocusOf(control) == control; };
    for (int i = 0; i < 16 && !focused(); ++i)
        Keys({VK_TAB});
    return WaitFor(focused, 500);
}

// SetForegroundWindow may be refused, so the result is whether the window really became foreground
// within 3 s.
bool BringToFront(HWND hWnd)
{
    if (GetForegroundWindow() != hWnd)
        SetForegroundWindow(hWnd);
    return WaitFor([hWnd] { return GetForegroundWindow() == hWnd; }, 3000);
}

// ---- Accessible objects -----------------------------------------------------------

namespace {
// The text of a string the object made; frees it.
std::string Narrow(BSTR text)
{
    // With -1 the length includes the terminator. The string is made that large and the terminator
    // is cut off, so a failed conversion (length 0) gives a one-byte buffer and an empty result.
    const int length = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(length > 0 ? static_cast<size_t>(length) : 1, '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, &narrow[0], length, nullptr, nullptr);
    narrow.resize(narrow.size() - 1);
    // The BSTR is owned by the caller and freed here, so callers must not free it again.
    SysFreeString(text);
    return narrow;
}
} // namespace

// Asks the window's client accessible object (the bar) about each child id from 1 to its child
// count, one AccessibleItem each. The ask bits choose the properties. A property whose question
// fails keeps its default. Returns false only when there is no accessible object; items is cleared
// first in either case.
bool AccessibleChildren(HWND hWnd, std::vector<AccessibleItem>& items, unsigned ask)
{
    items.clear();
    IAccessible* bar = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hWnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&bar))) ||
        !bar)
        return false;
    long count = 0;
    // A failed count leaves 0, giving an empty list and true.
    bar->get_accChildCount(&count);
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    // Child objects are fetched only for these questions; the name, the location and the bar's
    // state can be answered by the bar through the child id.
    const bool objects = ask & (kAskObjectState | kAskRole | kAskValue);
    for (long i = 1; i <= count; ++i)
    {
        VARIANT id;
        VariantInit(&id);
        id.vt = VT_I4;
        id.lVal = i;
        AccessibleItem item;
        BSTR text = nullptr;
        VARIANT value;
        IDispatch* dispatch = nullptr;
        IAccessible* child = nullptr;
        if (objects && SUCCEEDED(bar->get_accChild(id, &dispatch)) && dispatch)
            dispatch->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&child));
        // A child object answers for itself; a bar answers for its children by id.
        IAccessible* asked = child ? child : bar;
        const VARIANT& which = child ? self : id;
        if ((ask & kAskName) && SUCCEEDED(asked->get_accName(which, &text)) && text)
            item.name = Narrow(text);
        long x = 0, y = 0, cx = 0, cy = 0;
        if ((ask & kAskLocation) && SUCCEEDED(asked->accLocation(&x, &y, &cx, &cy, which)))
            item.location = {x, y, x + cx, y + cy};
        VariantInit(&value);
        if ((ask & kAskBarState) && SUCCEEDED(bar->get_accState(id, &value)) && value.vt == VT_I4)
            item.state = value.lVal;
        if (child)
        {
            VariantInit(&value);
            // When both state bits are asked, the object's own state replaces the one the bar
            // gave.
            if ((ask & kAskObjectState) && SUCCEEDED(child->get_accState(self, &value)) && value.vt == VT_I4)
                item.state = value.lVal;
            VariantInit(&value);
            if ((ask & kAskRole) && SUCCEEDED(child->get_accRole(self, &value)) && value.vt == VT_I4)
                item.role = value.lVal;
            text = nullptr;
            if ((ask & kAskValue) && SUCCEEDED(child->get_accValue(self, &text)) && text)
                item.value = Narrow(text);
            // The child reference came from QueryInterface and is released apart from the
            // IDispatch reference.
            child->Release();
        }
        if (dispatch)
            dispatch->Release();
        items.push_back(item);
    }
    bar->Release();
    return true;
}

// One child's state, asked of the bar by id; id CHILDID_SELF asks about the bar itself. Gives 0
// both for a state of 0 and on any failure.
long AccessibleChildState(HWND hWnd, long child)
{
    IAccessible* bar = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hWnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&bar))) ||
        !bar)
        return 0;
    VARIANT id;
    VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = child;
    VARIANT value;
    VariantInit(&value);
    long state = 0;
    if (SUCCEEDED(bar->get_accState(id, &value)) && value.vt == VT_I4)
        state = value.lVal;
    bar->Release();
    return state;
}

// ---- Tree views of another process ------------------------------------------------------

namespace {
// A block of memory in the tree's process for the messages that take a pointer.
class RemoteBuffer
{
public:
    // Tree-view messages hand over pointers that the tree's process reads in its own address
    // space, so the message structures must be placed there. The constructor opens the process
    // with memory rights and commits size read-write bytes; Valid is false if either step failed.
    // The destructor frees both, and copying is deleted so they are freed once.
    RemoteBuffer(HWND hWnd, size_t size) : m_size(size)
    {
        DWORD processId = 0;
        GetWindowThreadProcessId(hWnd, &processId);
        m_process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
        if (m_process)
            m_address = VirtualAllocEx(m_process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteBuffer()
    {
        if (m_address)
            VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
        if (m_process)
            CloseHandle(m_process);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    bool Valid() const { return m_address != nullptr; }
    char* Address() const { return static_cast<char*>(m_address); }
    // offset counts bytes from the start of the block.
    bool Write(const void* data, size_t size, size_t offset = 0)
    {
        return WriteProcessMemory(m_process, Address() + offset, data, size, nullptr);
    }
    bool Read(void* data, size_t size, size_t offset = 0)
    {
        return ReadProcessMemory(m_process, Address() + offset, data, size, nullptr);
    }

private:
    HANDLE m_process = nullptr;
    void* m_address = nullptr;
    size_t m_size;
};

// Gives null when there is no such item, and also when the message times out, since result stays
// 0.
HTREEITEM Next(HWND tree, UINT code, HTREEITEM item)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutA(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item), SMTO_ABORTIFHUNG, 5000,
                        &result);
    return reinterpret_cast<HTREEITEM>(result);
}

// Layout: a TVITEMA at offset 0 with its text buffer right after it, room for 511 characters and a
// terminator. Freshly committed memory is zero-filled, so a failed message reads back an empty
// text. The 511 bytes read land in a zeroed 512-byte array, so the string always ends.
std::string ItemText(HWND tree, HTREEITEM item)
{
    RemoteBuffer buffer(tree, sizeof(TVITEMA) + 512);
    if (!buffer.Valid())
        return {};
    TVITEMA tvi = {};
    tvi.mask = TVIF_TEXT;
    tvi.hItem = item;
    tvi.pszText = buffer.Address() + sizeof(TVITEMA);
    tvi.cchTextMax = 511;
    buffer.Write(&tvi, sizeof(tvi));
    DWORD_PTR result = 0;
    SendMessageTimeoutA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(buffer.Address()), SMTO_ABORTIFHUNG, 5000,
                        &result);
    char text[512] = "";
    buffer.Read(text, 511, sizeof(TVITEMA));
    return text;
}
} // namespace

// Depth-first, each item before its children, indented two spaces per level. TVGN_CHILD returns
// children of collapsed items too, so the whole tree is listed: a root A with child B, followed by
// C, gives "A", "  B", "C".
std::vector<std::string> TreeItems(HWND tree)
{
    std::vector<std::string> items;
    std::function<void(HTREEITEM, int)> add = [&](HTREEITEM item, int depth) {
        for (; item; item = Next(tree, TVGN_NEXT, item))
        {
            items.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + ItemText(tree, item));
            add(Next(tree, TVGN_CHILD, item), depth + 1);
        }
    };
    add(Next(tree, TVGN_ROOT, nullptr), 0);
    return items;
}

// TVGN_CARET is the selected item; the result is empty when nothing is selected.
std::string TreeSelectionText(HWND tree)
{
    HTREEITEM item = Next(tree, TVGN_CARET, nullptr);
    return item ? ItemText(tree, item) : std::string();
}

// Walks only items not hidden inside a collapsed parent, starting with the first one shown at the
// top of the control. An empty text takes the first such item. Only the first item with the text
// is tried: if its rectangle fails, the result is false without looking further.
bool TreeItemRect(HWND tree, const std::string& text, RECT& screen)
{
    for (HTREEITEM item = Next(tree, TVGN_FIRSTVISIBLE, nullptr); item; item = Next(tree, TVGN_NEXTVISIBLE, item))
    {
        if (!text.empty() && ItemText(tree, item) != text)
            continue;
        RemoteBuffer buffer(tree, sizeof(RECT));
        RECT rc = {};
        *reinterpret_cast<HTREEITEM*>(&rc) = item;
        buffer.Write(&rc, sizeof(rc));
        DWORD_PTR result = 0;
        SendMessageTimeoutA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(buffer.Address()),
                            SMTO_ABORTIFHUNG, 5000, &result);
        if (!result || !buffer.Read(&rc, sizeof(rc)))
            return false;
        // The rectangle comes in tree client coordinates; mapping its two corners as points turns
        // it into screen coordinates.
        MapWindowPoints(tree, nullptr, reinterpret_cast<POINT*>(&rc), 2);
        screen = rc;
        return true;
    }
    return false;
}

// ---- Files -----------------------------------------------------------------------

std::string FolderOf(const std::string& path)
{
    // Only a backslash separates: "C:\\run\\app.exe" gives "C:\\run", and a bare name gives ".".
    const size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string ReadFile(const std::string& path)
{
    std::string text;
    // The wide share flags let this read a file that the program still has open for writing or
    // deleting. An unopenable file gives the same empty result as an empty one.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char buffer[65536];
    DWORD read = 0;
    while (::ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read)
        text.append(buffer, read);
    CloseHandle(file);
    return text;
}

bool FileExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool WriteText(const std::string& path, const std::string& text)
{
    // CREATE_ALWAYS replaces an existing file. A short write counts as failure.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                    written == text.size();
    CloseHandle(file);
    return ok;
}

// Depth-first removal. Attributes are reset to normal on each entry first, so a read-only file or
// folder does not refuse deletion. Failures are not reported; whatever could not be removed stays.
void RemoveTree(const std::string& folder)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE)
    {
        do
        {
            const std::string name = found.cFileName;
            // Inside do-while, continue still runs FindNextFileA; skipping "." and ".." keeps the
            // recursion from looping on the folder itself or its parent.
            if (name == "." || name == "..")
                continue;
            const std::string path = folder + "\\" + name;
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryA(folder.c_str());
}

bool FolderTakesNewFiles(const std::string& folder)
{
    // Each probe has a name of its own: one made just before the folder
    // turned immutable cannot be removed, and must not be taken later for
    // a file the folder refuses.
    static unsigned probes = 0;
    // Probe names look like "e2e-probe-3.tmp". CREATE_NEW fails if the name already exists.
    const std::string probe = folder + "\\e2e-probe-" + std::to_string(++probes) + ".tmp";
    HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Any refusal reads as false: an immutable folder, a missing one, or no access.
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    DeleteFileA(probe.c_str());
    return true;
}

namespace {

// The Unix path Wine gives a Windows path; empty outside Wine.
std::string UnixPath(const std::string& path)
{
    using ToUnix = char*(CDECL*)(LPCWSTR);
    // Wine's kernel32 exports this function; under Windows GetProcAddress gives null and the
    // result is empty. The returned string is allocated on the process heap and freed after it is
    // copied.
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix)
        return {};
    // Each ANSI byte yields at most one UTF-16 unit, so path.size() + 1 units hold the path and
    // its terminator. The resize keeps the count converted, terminator included.
    std::wstring wide(path.size() + 1, L'\0');
    wide.resize(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &wide[0],
                                                        static_cast<int>(wide.size()))));
    char* unix = toUnix(wide.c_str());
    if (!unix)
        return {};
    std::string result = unix;
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

} // namespace

// Runs chattr through Z:, the drive Wine maps to the Unix root. A path with a double quote is
// refused because it would break the quoting. The result is true only when FolderTakesNewFiles
// flips to the asked state within 5 s.
bool SetFolderImmutable(const std::string& folder, bool immutable)
{
    const std::string unix = UnixPath(folder);
    if (unix.empty() || unix.find('"') != std::string::npos)
        return false;
    // A Unix program started from here gives no process handle back: its
    // effect is waited for instead, through a probe file.
    std::string commandLine = std::string("Z:\\usr\\bin\\chattr ") + (immutable ? "+i" : "-i") + " \"" + unix + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    {
        Log("  cannot start chattr: error " + std::to_string(GetLastError()));
        return false;
    }
    if (process.hProcess)
        CloseHandle(process.hProcess);
    if (process.hThread)
        CloseHandle(process.hThread);
    if (!WaitFor([&] { return FolderTakesNewFiles(folder) != immutable; }, 5000))
        return false;
    if (!immutable)
    {
        // Probes left behind while the flag came on go now.
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder + "\\e2e-probe-*.tmp").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE)
        {
            do
                DeleteFileA((folder + "\\" + found.cFileName).c_str());
            while (FindNextFileA(search, &found));
            FindClose(search);
        }
    }
    return true;
}

// A negative height makes the DIB top-down, so row 0 is the top row, and 32 bits per pixel gives
// one uint32 per pixel, 0x00RRGGBB after masking. An empty or inverted rectangle gives false, and
// image is left untouched when the copy fails.
bool CaptureScreen(const RECT& screen, ScreenImage& image)
{
    const int cx = screen.right - screen.left, cy = screen.bottom - screen.top;
    if (cx <= 0 || cy <= 0)
        return false;
    BITMAPINFOHEADER header = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap =
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return false;
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HDC hScreen = GetDC(nullptr);
    const BOOL copied = BitBlt(memory, 0, 0, cx, cy, hScreen, screen.left, screen.top, SRCCOPY);
    ReleaseDC(nullptr, hScreen);
    // The copy must be finished before its bits are read directly through the DIB pointer.
    GdiFlush();
    if (copied)
    {
        image.width = cx;
        image.height = cy;
        const auto* pixels = static_cast<const uint32_t*>(bits);
        image.pixels.assign(pixels, pixels + static_cast<size_t>(cx) * cy);
        // The fourth byte is not colour and comes back undefined.
        for (uint32_t& pixel : image.pixels)
            pixel &= 0x00FFFFFFu;
    }
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return copied != FALSE;
}

// Like WaitForSettledText for pixels: true once the captured area has not changed for quietMs,
// with image holding the last capture. A failed capture or a timeout gives false.
bool CaptureSettledScreen(const RECT& screen, ScreenImage& image, DWORD quietMs, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    if (!CaptureScreen(screen, image))
        return false;
    DWORD since = GetTickCount();
    for (;;)
    {
        const DWORD now = GetTickCount();
        if (now - since >= quietMs)
            return true;
        if (now - start > timeoutMs)
            return false;
        Sleep(50);
        ScreenImage again;
        if (!CaptureScreen(screen, again))
            return false;
        if (again.pixels != image.pixels)
        {
            image = std::move(again);
            since = GetTickCount();
        }
    }
}

bool WritePng(const std::string& path, const ScreenImage& image)
{
    const int cx = image.width, cy = image.height;
    if (cx <= 0 || cy <= 0 || image.pixels.size() != static_cast<size_t>(cx) * cy)
        return false;
    bool ok = false;
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::vector<png_byte> row(static_cast<size_t>(cx) * 3);
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png ? png_create_info_struct(png) : nullptr;
        // libpng reports errors by longjmp to this point, making setjmp return nonzero: ok stays
        // false, while the structs are still destroyed and the file closed below.
        if (info && !setjmp(png_jmpbuf(png)))
        {
            png_init_io(png, file);
            png_set_IHDR(png, info, cx, cy, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                         PNG_FILTER_TYPE_DEFAULT);
            png_write_info(png, info);
            for (int y = 0; y < cy; ++y)
            {
                for (int x = 0; x < cx; ++x)
                {
                    const uint32_t bgra = image.pixels[static_cast<size_t>(y) * cx + x];
                    // A pixel 0x00336699 gives the bytes 0x33, 0x66, 0x99, red, green and blue in
                    // PNG order.
                    row[x * 3] = static_cast<png_byte>(bgra >> 16);
                    row[x * 3 + 1] = static_cast<png_byte>(bgra >> 8);
                    row[x * 3 + 2] = static_cast<png_byte>(bgra);
                }
                png_write_row(png, row.data());
            }
            png_write_end(png, nullptr);
            ok = true;
        }
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(file);
    }
    return ok;
}

// One capture with no wait for the screen to settle.
bool WriteScreenPng(const std::string& path, const RECT& screen)
{
    ScreenImage image;
    return CaptureScreen(screen, image) && WritePng(path, image);
}

} // namespace e2e
