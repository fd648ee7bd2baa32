/*
 * Keeps one keyboard hook object per thread, whose two thread hooks are installed when AddSink is
 * first called and removed once the last sink leaves. KeyboardProc turns each key press into a
 * walk over the sinks through ProcessKeyboardSinks. Alt presses, and the application losing
 * activation as seen by CallWndProc, go to the thread's mouse tracker, which closes every tracked
 * popup. Exceptions thrown inside either callback are caught and passed to
 * AfxProcessWndProcException instead of unwinding through the system's hook chain.
 */
#include "CXTPKeyboardHook.h"

#include "CModuleState.h"
#include "CThreadState.h"
#include "CWnd.h"
#include "CXTPMouseTracker.h"
#include "CXTPWindowHookRegistry.h"

#include <vector>

namespace {

// One instance per thread: the hooks are installed for the current thread id, and each callback
// looks up the calling thread's instance.
CThreadLocal<CXTPKeyboardHook> s_keyboardHook;

// Bits of the key message's lParam: bit 31 is set on release, bit 30 when the key was already down
// (auto-repeat), and bit 29 while Alt is held.
const LPARAM kKeyReleased = 0x80000000;
const LPARAM kKeyRepeated = 0x40000000;
const LPARAM kAltDown = 0x20000000;

} // namespace

// Creates this thread's instance on first call; the hook procedures use GetDataNA and handle a
// null result.
CXTPKeyboardHook* GetKeyboardHook()
{
    return s_keyboardHook.GetData();
}

CXTPKeyboardHook::~CXTPKeyboardHook()
{
    Unhook();
}

void CXTPKeyboardHook::Unhook()
{
    // Both handles are cleared afterwards, so a later AddSink installs fresh hooks.
    if (m_hCallWndProcHook)
        ::UnhookWindowsHookEx(m_hCallWndProcHook);
    if (m_hKeyboardHook)
        ::UnhookWindowsHookEx(m_hKeyboardHook);
    m_hCallWndProcHook = nullptr;
    m_hKeyboardHook = nullptr;
}

void CXTPKeyboardHook::AddSink(CXTPWindowHookSink* pSink)
{
    // The hooks belong to the calling thread, so AddSink must run on the thread whose keys are to
    // be captured.
    DWORD dwThreadId = ::GetCurrentThreadId();
    if (!m_hKeyboardHook)
        m_hKeyboardHook = ::SetWindowsHookExA(WH_KEYBOARD, &KeyboardProc, AfxGetInstanceHandle(), dwThreadId);
    if (!m_hCallWndProcHook)
        m_hCallWndProcHook = ::SetWindowsHookExA(WH_CALLWNDPROC, &CallWndProc, AfxGetInstanceHandle(), dwThreadId);
    // A sink added twice is kept once, so one RemoveSink takes it off.
    if (!m_sinks.Find(pSink))
        m_sinks.AddTail(pSink);
}

void CXTPKeyboardHook::RemoveSink(CXTPWindowHookSink* pSink)
{
    if (POSITION pos = m_sinks.Find(pSink))
        m_sinks.RemoveAt(pos);
    // The list may already be empty when an unknown sink is removed; it is unhooked all the same.
    if (m_sinks.IsEmpty())
        Unhook();
}

BOOL CXTPKeyboardHook::ProcessKeyboardSinks(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Copies the list first, because a sink's answer may remove sinks and so invalidate a position
    // in the live list.
    std::vector<void*> snapshot;
    for (POSITION pos = m_sinks.GetHeadPosition(); pos;)
        snapshot.push_back(m_sinks.GetNext(pos));
    // AddSink appends at the tail, so walking the copy backwards asks the newest sink first.
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
    {
        auto* pSink = static_cast<CXTPWindowHookSink*>(*it);
        // A sink that closed the popups took the others off the list: they
        // may be gone already.
        if (!m_sinks.Find(pSink))
            continue;
        LRESULT lResult = 0;
        int nAnswer = pSink->OnHookMessage(nullptr, message, wParam, lParam, lResult);
        // An answer of 2 yields FALSE, which lets KeyboardProc pass the key to the next hook.
        if (nAnswer != 0)
            return nAnswer != 2;
    }
    return TRUE;
}

LRESULT CALLBACK CXTPKeyboardHook::KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    CXTPKeyboardHook* pHook = s_keyboardHook.GetDataNA();
    HHOOK hHook = pHook ? pHook->m_hKeyboardHook : nullptr;
    // Releases, non-action codes and an empty sink list go straight down the chain.
    if (nCode != HC_ACTION || !pHook || pHook->m_sinks.IsEmpty() || (lParam & kKeyReleased))
        return ::CallNextHookEx(hHook, nCode, wParam, lParam);
    try
    {
        // Alt while the tracker's m_nLock is not positive: the first press closes the popups and
        // is swallowed, while repeats go on down the chain.
        if ((lParam & kAltDown) && wParam == VK_MENU && GetMouseTracker()->m_nLock <= 0)
        {
            if (lParam & kKeyRepeated)
                return ::CallNextHookEx(hHook, nCode, wParam, lParam);
            GetMouseTracker()->CloseAllTrackedPopups();
            return 1;
        }
        // Returning 1 swallows the key, so the focused window does not receive it.
        if (pHook->ProcessKeyboardSinks(WM_KEYDOWN, wParam, lParam))
            return 1;
    }
    catch (...)
    {
        // The hook has no window, so a WM_KEYDOWN with a null window is rebuilt for the exception
        // handler.
        MSG msg = {nullptr, WM_KEYDOWN, wParam, lParam, 0, {0, 0}};
        AfxProcessWndProcException(msg);
        return 1;
    }
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

LRESULT CALLBACK CXTPKeyboardHook::CallWndProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    CXTPKeyboardHook* pHook = s_keyboardHook.GetDataNA();
    const CWPSTRUCT* pMessage = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // WM_ACTIVATEAPP with wParam zero means this application is being deactivated.
    if (nCode == HC_ACTION && pMessage->message == WM_ACTIVATEAPP && !pMessage->wParam)
    {
        try
        {
            GetMouseTracker()->CloseAllTrackedPopups();
        }
        catch (...)
        {
            MSG msg = {pMessage->hwnd, pMessage->message, pMessage->wParam, pMessage->lParam, 0, {0, 0}};
            AfxProcessWndProcException(msg);
        }
    }
    return ::CallNextHookEx(pHook ? pHook->m_hCallWndProcHook : nullptr, nCode, wParam, lParam);
}
