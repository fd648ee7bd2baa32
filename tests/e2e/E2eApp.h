#pragma once

// The program under test as the scenarios see it: a process of its own, its
// main frame and the parts of it the scenarios read and click.
#include "E2eSupport.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace e2e {

struct Settings
{
    std::string program;   // the packaged Lantrove.exe
    std::string work;      // the scenarios' own folder, emptied before each
    std::string pictures;  // where the screen pictures go
};

struct Scenario
{
    const char* name;
    void (*run)(const Settings&);
    bool onlyByName = false;  // run only when named on the command line
};
const std::vector<Scenario>& Scenarios();
// Random input for a long while (scripts/storm.sh); not in the suite.
void RandomInputStorm(const Settings& settings);

class App
{
public:
    explicit App(const Settings& settings) : m_settings(settings) {}
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Starts the program (with an optional argument) and waits for its frame
    // with the three panes' windows.
    bool Start(const std::string& argument = "");
    // Waits for the process to end; its exit code, or -1 after the time-out.
    long WaitForExit(DWORD timeoutMs);
    bool IsRunning() const;
    void Kill();
    // Waits until the program's thread has handled the input sent so far.
    bool WaitIdle() const;

    DWORD ProcessId() const { return m_process.dwProcessId; }
    HWND Frame() const { return m_frame; }
    HWND MenuBar() const { return m_menuBar; }
    HWND ToolBar() const { return m_toolBar; }
    HWND Tree() const;
    HWND Output() const;
    HWND MdiClient() const;
    // The settings grid showing now (its list of rows).
    HWND Grid() const;

    // The texts of the menu bar's items, without their ampersands.
    std::vector<AccessibleItem> MenuItems() const;
    // Opens a menu of the bar by a click and returns the items of its popup.
    bool OpenMenu(const std::string& menu, std::vector<AccessibleItem>& items, HWND* popup = nullptr,
                  unsigned ask = kAskName | kAskObjectState);
    void CloseMenus();
    // Clicks "menu" then its item whose name starts with "item"; false when
    // either is missing or the item is disabled.
    // A click under Wine is now and then lost right after a popup shows: with
    // `done`, the command is given again (up to three times) until it holds.
    bool Command(const std::string& menu, const std::string& item, const std::function<bool()>& done = {});

    // A visible top-level window of the program other than the frame.
    HWND WaitForWindow(const std::string& className, const std::string& caption, DWORD timeoutMs = 10000) const;
    // The texts of the message boxes that show now ("caption: text").
    std::vector<HWND> Dialogs() const;
    // Presses a dialog's button by a click.
    bool ClickButton(HWND dialog, const std::string& text) const;
    // Clicks the button until the condition holds (a click that came before
    // the dialog took input is lost): at most three times, while the button shows.
    bool PressUntil(HWND dialog, const std::string& text, const std::function<bool()>& condition) const;

    // Selects the tree item with this text by a click; false when none shows.
    bool SelectTreeItem(const std::string& text) const;
    // The captions of the editor windows, front to back: each new one
    // opens in front, so the newest comes first.
    std::vector<std::string> EditorCaptions() const;

    // A picture of the program's frame under the picture folder, taken once
    // the program's thread answers and the screen there has settled.
    void Picture(const std::string& name) const;
    void PictureOf(HWND hWnd, const std::string& name) const;

    const Settings& settings() const { return m_settings; }

private:
    bool ClickMenuItem(const std::string& menu, const std::string& item);

    const Settings& m_settings;
    PROCESS_INFORMATION m_process = {};
    HWND m_frame = nullptr;
    HWND m_menuBar = nullptr;
    HWND m_toolBar = nullptr;
};

} // namespace e2e
