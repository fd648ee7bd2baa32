/*
 * Swallows mouse presses made outside one watched window, using a WH_MOUSE hook on the current
 * thread. SetMouseMonitor installs the hook for the first window and removes it when given null.
 * The hook procedure reads the watched window from the shared statics.
 */
#include "XTPMouseMonitor.h"

#include "CWnd.h"

namespace {

CWnd* s_pWndMonitor = nullptr;
HHOOK s_hMouseMonitorHook = nullptr;

BOOL IsButtonPress(WPARAM message)
{
    switch (message)
    {
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT CALLBACK MouseMonitorProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    // Only button-down messages with HC_ACTION are examined; moves and releases pass on to the
    // next hook.
    if (nCode == HC_ACTION && s_pWndMonitor && IsButtonPress(wParam))
    {
        HWND hWnd = s_pWndMonitor->GetSafeHwnd();
        RECT rc;
        ::GetWindowRect(hWnd, &rc);
        if (!::PtInRect(&rc, reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam)->pt))
        {
            // Focus goes to the owner, falling back to the parent. Returning 1 keeps the press
            // from reaching its target.
            HWND hWndOwner = ::GetWindow(hWnd, GW_OWNER);
            ::SetFocus(hWndOwner ? hWndOwner : ::GetParent(hWnd));
            return 1;
        }
    }
    return ::CallNextHookEx(s_hMouseMonitorHook, nCode, wParam, lParam);
}

} // namespace

void SetMouseMonitor(CWnd* pWnd)
{
    if (pWnd && !s_hMouseMonitorHook)
        s_hMouseMonitorHook = ::SetWindowsHookExA(WH_MOUSE, &MouseMonitorProc, nullptr, ::GetCurrentThreadId());
    if (!pWnd && s_hMouseMonitorHook)
    {
        ::UnhookWindowsHookEx(s_hMouseMonitorHook);
        s_hMouseMonitorHook = nullptr;
    }
    // Passing another window while hooked only changes the target; the hook is not installed
    // again.
    s_pWndMonitor = pWnd;
}

BOOL IsMouseMonitorActive()
{
    return s_pWndMonitor != nullptr;
}
