#pragma once

// The end-to-end driver's means: the program started as a separate process,
// real input through SendInput, and what can be read from outside: window
// texts and classes, accessible objects, files and the screen.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

// ---- Results ----------------------------------------------------------------

// Records a failed check with where it was made; the scenario goes on.
void Fail(const char* file, int line, const std::string& what);
int FailureCount();
void Log(const std::string& text);

#define E2E_CHECK(condition, what)                                                                                     \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
            ::e2e::Fail(__FILE__, __LINE__, std::string(#condition) + ": " + (what));                                  \
    } while (0)

// A check the rest of a scenario cannot do without: on failure the scenario ends.
#define E2E_REQUIRE(condition, what)                                                                                   \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
        {                                                                                                              \
            ::e2e::Fail(__FILE__, __LINE__, std::string(#condition) + ": " + (what));                                  \
            return;                                                                                                    \
        }                                                                                                              \
    } while (0)

// Polls the condition until it holds; false after the time-out.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = 10000);
// Waits until the window's rectangle is the same at two looks `intervalMs`
// apart (a window still being placed or animated moves); false after 3 s.
bool WaitUntilStill(HWND hWnd, DWORD intervalMs);
// Polls the window's text until it is complete and has not changed for
// `quietMs`: a text still being written is never taken for the result. The
// last text read comes back in `text`; false after the time-out.
bool WaitForSettledText(HWND hWnd, const std::function<bool(const std::string&)>& complete, std::string& text,
                        DWORD quietMs = 500, DWORD timeoutMs = 10000);

// ---- Windows of another process ----------------------------------------------

std::string TextOf(HWND hWnd);
std::string ClassOf(HWND hWnd);
bool IsVisibleEnabled(HWND hWnd);
// The visible top-level windows of the process (the virtual desktop's children).
std::vector<HWND> TopWindows(DWORD processId);
// The first visible top-level window of the process with this class (empty:
// any) and caption (empty: any).
HWND FindTop(DWORD processId, const std::string& className, const std::string& caption);
// The descendants of a window, depth first.
std::vector<HWND> Descendants(HWND hWnd);
HWND FindChild(HWND parent, const std::function<bool(HWND)>& match);
HWND ChildByClassAndText(HWND parent, const std::string& className, const std::string& text);
// One line a window of the tree, for the log when a scenario fails.
std::string DescribeTree(HWND hWnd);

// ---- Input --------------------------------------------------------------------

// Key presses and releases of virtual keys: the modifiers are held while the
// last key is pressed.
void Keys(std::initializer_list<WORD> keys);
// Printable text, one character at a time, as typed.
void Type(const std::string& text);
void ClickAt(POINT screen, bool right = false, bool twice = false);
void ClickWindow(HWND hWnd, int dx = -1, int dy = -1);
// Puts the pointer on the point and waits until it stays there.
void MovePointerTo(POINT screen);
// Moves the pointer to the screen's bottom right corner.
void MovePointerAway();
// The window that has the keyboard focus in the thread of the given window.
HWND FocusOf(HWND anyWindowOfThread);
// Tab until the control has the keyboard focus; false when it never does.
bool FocusByTab(HWND control);
// Brings the window to the front and waits until it is there.
bool BringToFront(HWND hWnd);

// ---- Accessible objects ---------------------------------------------------------

struct AccessibleItem
{
    std::string name;
    std::string value;
    long role = 0;
    long state = 0;
    RECT location = {};
    bool Enabled() const { return (state & 0x1) == 0; }  // STATE_SYSTEM_UNAVAILABLE
};
// What AccessibleChildren asks of each child. Every question crosses to the
// program's process (tens of milliseconds under Wine): ask only what is needed.
enum AccessibleAsk : unsigned
{
    kAskName = 1,
    kAskLocation = 2,
    kAskBarState = 4,      // the state the parent gives by child id (selection)
    kAskObjectState = 8,   // the child's own state: enabled, sub-menu
    kAskRole = 16,
    kAskValue = 32,
};
// The children of the window's client object; false when the window does not answer.
bool AccessibleChildren(HWND hWnd, std::vector<AccessibleItem>& items,
                        unsigned ask = kAskName | kAskLocation | kAskObjectState | kAskRole);
// The state the window's client object gives of one child (by id, from 1).
long AccessibleChildState(HWND hWnd, long child);

// ---- Controls read across processes -----------------------------------------------

// The texts of a tree view's items from the root down, indented two blanks a level.
std::vector<std::string> TreeItems(HWND tree);
std::string TreeSelectionText(HWND tree);
// The screen rectangle of the tree item with this text (the first one found,
// expanded items only; the top one for an empty text); false when none shows.
bool TreeItemRect(HWND tree, const std::string& text, RECT& screen);

// ---- Files and pictures ---------------------------------------------------------

// The folder of a path, without its last backslash ("." for none).
std::string FolderOf(const std::string& path);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
bool WriteText(const std::string& path, const std::string& text);
void RemoveTree(const std::string& folder);
// Whether a new file can be made in the folder (one is made and removed).
bool FolderTakesNewFiles(const std::string& folder);
// Sets or clears the folder's immutable flag through chattr (Wine runs the
// Unix program): with it set not even root makes or renames files in it,
// where read-only bits do not stop root. True once the folder behaves so.
bool SetFolderImmutable(const std::string& folder, bool immutable);
// The pixels of a screen area, row by row (0x00RRGGBB).
struct ScreenImage
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};
bool CaptureScreen(const RECT& screen, ScreenImage& image);
// Captures the area until it has stayed the same for `quietMs`: a window
// still painting is not taken. False (with the last capture) after the time-out.
bool CaptureSettledScreen(const RECT& screen, ScreenImage& image, DWORD quietMs = 300, DWORD timeoutMs = 5000);
bool WritePng(const std::string& path, const ScreenImage& image);
// Writes the screen area as a PNG.
bool WriteScreenPng(const std::string& path, const RECT& screen);

} // namespace e2e
