#pragma once

#include "CWnd.h"

#include <map>

class CXTPDockingPaneManager;
class CXTPDockingPaneWindowSelect;

// The keyboard hook of one thread, shared by every docking-pane manager of
// that thread: it opens the window switcher for Ctrl+Tab and Alt+F7 and
// turns Alt+F6 and Alt+'-' into system commands of the manager window. The
// WH_KEYBOARD hook exists exactly while a manager is registered.
class CXTPDockingPaneKeyboardHook
{
public:
    // The thread's hook object, made on first use.
    static CXTPDockingPaneKeyboardHook* GetThreadHook();

    void SetupKeyboardHook(CXTPDockingPaneManager* pManager, BOOL bSetup);
    CXTPDockingPaneManager* FindFocusedManager() const;
    static LRESULT CALLBACK KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam);

    HHOOK GetHookHandle() const { return m_hHook; }
    CXTPDockingPaneWindowSelect* GetOpenSwitcher() const { return m_pOpenSwitcher; }

private:
    // Runs the switcher of the manager's class; the result of its DoModal.
    BOOL OpenSwitcher(CXTPDockingPaneManager* pManager, BOOL bPanesFirst);

    HHOOK m_hHook = nullptr;
    std::map<HWND, CXTPDockingPaneManager*> m_mapManagers;  // by site window
    CXTPDockingPaneWindowSelect* m_pOpenSwitcher = nullptr;
    // The key press that opened the switcher, until its release: a platform
    // that calls the hook again from the switcher's loop offers it once more.
    WPARAM m_wOpeningKey = 0;
    LPARAM m_lOpeningKeyData = 0;
};
