/*
 * Installs one keyboard hook per thread and sends docking-pane shortcuts to the registered manager
 * that owns the focused window. Managers register by site window through SetupKeyboardHook. The
 * WH_KEYBOARD hook is installed with the first registration and removed when the map becomes
 * empty. KeyboardProc gets the thread's hook object and finds the focused manager through
 * FindFocusedManager. It then runs the modal switcher through OpenSwitcher, posts a WM_SYSCOMMAND
 * to the manager, or passes the event on. While the switcher runs, the opening key and its key
 * data are stored so that the same press offered again is swallowed.
 */
#include "CXTPDockingPaneKeyboardHook.h"

#include "CModuleState.h"
#include "CXTPDockingPane.h"
#include "CXTPDockingPaneManager.h"
#include "CXTPDockingPaneMiniWnd.h"
#include "CXTPDockingPaneWindowSelect.h"

#include <memory>

namespace
{
// Bits of a keyboard hook's key data.
const LPARAM kKeyReleased = 0x80000000;
// Bit 31 of the key data is the transition state, set on release; bit 29 is the context code, set
// while Alt is down.
const LPARAM kAltHeld = 0x20000000;

// A hook set for one thread id is called only on that thread, so the static callback reaches the
// object that installed it through this thread-local slot. The object is destroyed at thread exit.
thread_local std::unique_ptr<CXTPDockingPaneKeyboardHook> t_pHook;
}  // namespace

CXTPDockingPaneKeyboardHook* CXTPDockingPaneKeyboardHook::GetThreadHook()
{
    if (!t_pHook)
        t_pHook = std::make_unique<CXTPDockingPaneKeyboardHook>();
    return t_pHook.get();
}

void CXTPDockingPaneKeyboardHook::SetupKeyboardHook(CXTPDockingPaneManager* pManager, BOOL bSetup)
{
    // Managers are keyed by their site window handle. A manager without a site, or whose site has
    // no window yet, can be neither registered nor removed.
    HWND hSite = pManager && pManager->GetSite() ? pManager->GetSite()->GetSafeHwnd() : nullptr;
    if (!hSite)
        return;
    if (bSetup)
    {
        // Registering a site twice does nothing, so the first manager recorded for that site
        // stays.
        if (m_mapManagers.count(hSite))
            return;
        // Only the first registration on a thread installs the hook. If installation fails,
        // m_hHook stays null while the manager is still recorded, and the next new site tries
        // again.
        if (!m_hHook)
            m_hHook = ::SetWindowsHookExA(WH_KEYBOARD, KeyboardProc, AfxGetInstanceHandle(), ::GetCurrentThreadId());
        m_mapManagers[hSite] = pManager;
        return;
    }
    m_mapManagers.erase(hSite);
    // The hook lives exactly as long as at least one site is registered; removing a site that was
    // never registered leaves it in place.
    if (m_hHook && m_mapManagers.empty())
    {
        ::UnhookWindowsHookEx(m_hHook);
        m_hHook = nullptr;
    }
}

CXTPDockingPaneManager* CXTPDockingPaneKeyboardHook::FindFocusedManager() const
{
    // Walks from the focused window up through parent windows until it reaches a registered site
    // or a top-level window.
    HWND hWnd = ::GetFocus();
    while (hWnd)
    {
        auto it = m_mapManagers.find(hWnd);
        if (it != m_mapManagers.end())
            return ::IsWindowEnabled(hWnd) ? it->second : nullptr;
        if (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD)
        {
            hWnd = ::GetParent(hWnd);
            continue;
        }
        // A top-level window: a floating frame answers for its manager.
        if (!(::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW))
            return nullptr;
        // FromHandlePermanent yields only windows with a permanent MFC object, and the cast
        // rejects any tool window that is not a floating docking frame.
        auto* pFrame = dynamic_cast<CXTPDockingPaneMiniWnd*>(CWnd::FromHandlePermanent(hWnd));
        return pFrame ? pFrame->GetManager() : nullptr;
    }
    return nullptr;
}

BOOL CXTPDockingPaneKeyboardHook::OpenSwitcher(CXTPDockingPaneManager* pManager, BOOL bPanesFirst)
{
    // The switcher class comes from the manager. An object that is not a
    // CXTPDockingPaneWindowSelect is deleted and FALSE is returned, which lets the key reach the
    // next hook.
    CRuntimeClass* pClass = pManager->m_pWindowSelectClass;
    CObject* pObject = pClass ? pClass->CreateObject() : nullptr;
    auto* pSwitcher = dynamic_cast<CXTPDockingPaneWindowSelect*>(pObject);
    if (!pSwitcher)
    {
        delete pObject;
        return FALSE;
    }
    // Set only for the duration of DoModal's nested message loop; KeyboardProc reads it to send
    // later Ctrl+Tab or Alt+F7 presses to this switcher instead of opening a second one.
    m_pOpenSwitcher = pSwitcher;
    pSwitcher->m_pManager = pManager;
    pSwitcher->m_bPanesFirst = bPanesFirst;
    const BOOL bResult = pSwitcher->DoModal();
    delete pSwitcher;
    m_pOpenSwitcher = nullptr;
    return bResult;
}

LRESULT CALLBACK CXTPDockingPaneKeyboardHook::KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    CXTPDockingPaneKeyboardHook* pHook = GetThreadHook();
    // By the hook contract, any code other than HC_ACTION goes straight to the next hook without
    // being examined.
    if (nCode != HC_ACTION)
        return ::CallNextHookEx(pHook->m_hHook, nCode, wParam, lParam);
    // Releases are never swallowed; releasing the opening key ends the window in which its
    // repeated press is ignored.
    if (lParam & kKeyReleased)
    {
        if (wParam == pHook->m_wOpeningKey)
            pHook->m_wOpeningKey = 0;
        return ::CallNextHookEx(pHook->m_hHook, nCode, wParam, lParam);
    }
    // The opening press offered again from inside the switcher's loop.
    if (pHook->m_pOpenSwitcher && wParam == pHook->m_wOpeningKey && lParam == pHook->m_lOpeningKeyData)
        return 1;
    const BOOL bAlt = (lParam & kAltHeld) != 0;
    // GetKeyState is negative while the key is down; Alt alone is read from the hook's key data.
    const BOOL bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    const BOOL bShift = ::GetKeyState(VK_SHIFT) < 0;
    // Returns the focused manager only if its keyboard-navigation flags include the flag for this
    // shortcut.
    auto managerWith = [pHook](int nFlag) -> CXTPDockingPaneManager* {
        CXTPDockingPaneManager* pManager = pHook->FindFocusedManager();
        return pManager && (pManager->GetKeyboardNavigation() & nFlag) ? pManager : nullptr;
    };

    // Ctrl+Tab and Alt+F7: the switcher; while it is open, its Tab.
    const BOOL bCtrlTab = wParam == VK_TAB && bCtrl && !bAlt;
    // Each combination excludes the other modifier: Ctrl+Alt+Tab and Ctrl+Alt+F7 match neither.
    const BOOL bAltF7 = wParam == VK_F7 && bAlt && !bCtrl;
    if (bCtrlTab || bAltF7)
    {
        // While the switcher is open, either combination advances it as a Tab.
        if (pHook->m_pOpenSwitcher)
        {
            pHook->m_pOpenSwitcher->OnSwitcherKey(VK_TAB);
            return 1;
        }
        if (CXTPDockingPaneManager* pManager = managerWith(bCtrlTab ? KeyNavCtrlTab : KeyNavAltF7))
        {
            // Stored before DoModal and cleared after it, whatever it returns.
            pHook->m_wOpeningKey = wParam;
            pHook->m_lOpeningKeyData = lParam;
            // Alt+F7 passes TRUE as bPanesFirst and Ctrl+Tab passes FALSE.
            const BOOL bOpened = pHook->OpenSwitcher(pManager, bAltF7);
            pHook->m_wOpeningKey = 0;
            // When OpenSwitcher returns FALSE, because no switcher was created or DoModal returned
            // FALSE, the press goes on to the next hook.
            if (bOpened)
                return 1;
        }
    }
    else if (wParam == VK_F6 && bAlt && !bCtrl)
    {
        if (CXTPDockingPaneManager* pManager = managerWith(KeyNavAltF6))
        {
            // Shift reverses the direction: Alt+Shift+F6 posts SC_PREVWINDOW. OnSysCommandMessage
            // of the manager handles the posted command.
            pManager->PostMessage(WM_SYSCOMMAND, bShift ? SC_PREVWINDOW : SC_NEXTWINDOW, 0);
            return 1;
        }
    }
    else if ((wParam == VK_OEM_MINUS || wParam == VK_SUBTRACT) && bAlt && !bCtrl && !bShift)
    {
        // Both the main-keyboard minus and the numeric-pad subtract key count; Shift excludes the
        // shortcut.
        CXTPDockingPaneManager* pManager = managerWith(KeyNavAltMinus);
        if (CXTPDockingPane* pPane = pManager ? pManager->GetActivePane() : nullptr)
        {
            // The key is swallowed whenever there is an active pane; the menu command is posted
            // only if that pane is neither closed nor hidden.
            if (!pPane->IsClosed() && !pPane->IsHidden())
                pManager->PostMessage(WM_SYSCOMMAND, SC_KEYMENU, '-');
            return 1;
        }
    }
    // Unhandled presses and presses whose manager lacks the flag reach the next hook unchanged.
    return ::CallNextHookEx(pHook->m_hHook, HC_ACTION, wParam, lParam);
}
