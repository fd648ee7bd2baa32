/*
 * Keeps per thread a mouse hook, the list of popup bars being tracked and a list of safe windows
 * that do not close them. MouseProc sees every mouse message of the thread; while popups are
 * tracked it hands each one to FilterMouse, which checks whether the point lies in a tracked
 * popup, a safe window or elsewhere. Elsewhere, a press closes all popups and a move reaches each
 * unlocked popup. Popups join through AddTrackedPopup and leave through RemoveTrackedPopup, which
 * EndTracking is expected to reach. The mouse-leave watch runs apart from this on a 50 ms timer
 * for one window.
 */
#include "CXTPMouseTracker.h"

#include "CWnd.h"
#include "CXTPDrawKit.h"

#include <vector>

namespace {

// One tracker per thread, because its hook is installed for the thread that creates it.
CThreadLocal<CXTPMouseTracker> s_mouseTracker;

// The last position the mouse hook saw, for every thread.
POINT s_ptLastMouse = {0, 0};

BOOL IsButtonPress(UINT message)
{
    switch (message)
    {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL IsMove(UINT message)
{
    return message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE;
}

} // namespace

CXTPMouseTracker* GetMouseTracker()
{
    return s_mouseTracker.GetData();
}

// Installed as a thread hook with no module; a failed install leaves the handle null, and the
// destructor then has nothing to remove.
CXTPMouseTracker::CXTPMouseTracker()
    : m_hMouseHook(::SetWindowsHookExA(WH_MOUSE, &MouseProc, nullptr, ::GetCurrentThreadId()))
{
}

CXTPMouseTracker::~CXTPMouseTracker()
{
    if (m_hMouseHook)
        ::UnhookWindowsHookEx(m_hMouseHook);
}

BOOL CXTPMouseTracker::IsTracked(CXTPTrackedBar* pPopup) const
{
    for (INT_PTR i = 0; i < m_trackedPopups.GetSize(); ++i)
    {
        if (m_trackedPopups[i] == pPopup)
            return TRUE;
    }
    return FALSE;
}

void CXTPMouseTracker::AddTrackedPopup(CXTPTrackedBar* pPopup)
{
    // Only the first popup to open clears the selection of a selected bar, and only when that bar
    // is not the popup itself.
    if (m_trackedPopups.IsEmpty() && m_pSelectedBar && m_pSelectedBar != pPopup)
        m_pSelectedBar->ClearSelected();
    // A popup added twice is kept once.
    if (!IsTracked(pPopup))
        m_trackedPopups.Add(pPopup);
}

void CXTPMouseTracker::RemoveTrackedPopup(CXTPTrackedBar* pPopup)
{
    for (INT_PTR i = 0; i < m_trackedPopups.GetSize(); ++i)
    {
        if (m_trackedPopups[i] != pPopup)
            continue;
        m_trackedPopups.RemoveAt(i);
        if (m_trackedPopups.IsEmpty())
        {
            POINT pt;
            ::GetCursorPos(&pt);
            ::SetCursorPos(pt.x, pt.y);
        }
        break;
    }
    // Cleared on every call, even when the popup was not in the list.
    m_bSwallowButtonUp = FALSE;
}

void CXTPMouseTracker::CloseAllTrackedPopups()
{
    while (!m_trackedPopups.IsEmpty())
    {
        // Ends from the front; EndTracking removes the popup and may remove others with it.
        CXTPTrackedBar* pFirst = m_trackedPopups[0];
        pFirst->EndTracking();
        // A popup that did not leave the list would be ended forever.
        if (!m_trackedPopups.IsEmpty() && m_trackedPopups[0] == pFirst)
            RemoveTrackedPopup(pFirst);
    }
}

void CXTPMouseTracker::LockTrackedPopups(BOOL bLock)
{
    // Each call adds or subtracts one for every popup, so locks nest: two locks need two unlocks.
    for (INT_PTR i = 0; i < m_trackedPopups.GetSize(); ++i)
        m_trackedPopups[i]->m_nLockCount += bLock ? 1 : -1;
}

void CXTPMouseTracker::CloseUnlockedPopups()
{
    // Acts only when the first, oldest popup is locked.
    if (m_trackedPopups.IsEmpty() || m_trackedPopups[0]->m_nLockCount <= 0)
        return;
    // Copied because EndTracking changes the list; IsTracked skips popups already gone.
    std::vector<CXTPTrackedBar*> snapshot(m_trackedPopups.GetData(),
                                          m_trackedPopups.GetData() + m_trackedPopups.GetSize());
    for (CXTPTrackedBar* pPopup : snapshot)
    {
        if (IsTracked(pPopup) && pPopup->m_nLockCount == 0)
            pPopup->EndTracking();
    }
}

void CXTPMouseTracker::RemoveSafeWindow(HWND hWnd)
{
    for (INT_PTR i = 0; i < m_safeWindows.GetSize(); ++i)
    {
        if (m_safeWindows[i] == hWnd)
        {
            m_safeWindows.RemoveAt(i);
            return;
        }
    }
}

BOOL CXTPMouseTracker::IsMouseBlocked(CXTPTrackedBar* pBar) const
{
    if (m_trackedPopups.IsEmpty())
        return FALSE;
    return !pBar || pBar->m_nLockCount > 0 || !IsTracked(pBar);
}

BOOL CXTPMouseTracker::IsTopParentActive(HWND hWnd)
{
    return IsTopLevelOwnerActive(hWnd);
}

void CXTPMouseTracker::TrackMouseLeave(HWND hWnd)
{
    // The same window again means its timer is already running.
    if (hWnd == m_hwndMouseLeave)
        return;
    // The previous window is told at once, by a sent message, that the mouse left it.
    if (m_hwndMouseLeave && ::IsWindow(m_hwndMouseLeave))
        ::SendMessageA(m_hwndMouseLeave, WM_MOUSELEAVE, 0, 0);
    m_hwndMouseLeave = hWnd;
    ::SetTimer(hWnd, kMouseLeaveTimer, 50, &MouseLeaveTimerProc);
}

void CXTPMouseTracker::StopMouseLeave()
{
    if (::IsWindow(m_hwndMouseLeave))
        ::KillTimer(m_hwndMouseLeave, kMouseLeaveTimer);
    m_hwndMouseLeave = nullptr;
}

void CXTPMouseTracker::OnMouseLeaveTimer()
{
    HWND hWnd = m_hwndMouseLeave;
    if (!hWnd)
        return;
    if (!::IsWindow(hWnd))
    {
        StopMouseLeave();
        return;
    }
    // Top-level and popup windows count as active; other child windows only while their top-level
    // owner is active.
    BOOL bActive = !::GetParent(hWnd) || (::GetWindowLongA(hWnd, GWL_STYLE) & WS_POPUP) || IsTopParentActive(hWnd);
    POINT pt;
    ::GetCursorPos(&pt);
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    // Still inside and active: keep watching.
    if (::PtInRect(&rc, pt) && bActive)
        return;
    // Stopped before posting, so each watched window gets one WM_MOUSELEAVE.
    StopMouseLeave();
    ::PostMessageA(hWnd, WM_MOUSELEAVE, 0, 0);
}

void CALLBACK CXTPMouseTracker::MouseLeaveTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    try
    {
        GetMouseTracker()->OnMouseLeaveTimer();
    }
    catch (...)
    {
        MSG msg = {nullptr, WM_TIMER, kMouseLeaveTimer, 0, 0, {0, 0}};
        AfxProcessWndProcException(msg);
    }
}

LRESULT CALLBACK CXTPMouseTracker::MouseProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    CXTPMouseTracker* pTracker = s_mouseTracker.GetDataNA();
    HHOOK hHook = pTracker ? pTracker->m_hMouseHook : nullptr;
    if (nCode != HC_ACTION || !pTracker)
        return ::CallNextHookEx(hHook, nCode, wParam, lParam);
    UINT message = static_cast<UINT>(wParam);
    POINT pt = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam)->pt;
    // A new left or right press cancels a pending swallow left from earlier.
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)
        pTracker->m_bSwallowButtonUp = FALSE;
    // While m_bSwallowButtonUp is set, the next left-button up is eaten once and the flag cleared.
    if ((message == WM_LBUTTONUP || message == WM_NCLBUTTONUP) && pTracker->m_bSwallowButtonUp)
    {
        pTracker->m_bSwallowButtonUp = FALSE;
        return 1;
    }
    BOOL bTracking = !pTracker->m_trackedPopups.IsEmpty();
    // The system repeats moves when windows change under a still cursor.
    if (bTracking && IsMove(message) && pt.x == s_ptLastMouse.x && pt.y == s_ptLastMouse.y)
        return 1;
    // Recorded for every message that gets this far, whether popups are tracked or not.
    s_ptLastMouse = pt;
    if (bTracking)
    {
        try
        {
            pTracker->FilterMouse(message, pt);
        }
        catch (...)
        {
            MSG msg = {nullptr, message, 0, MAKELPARAM(pt.x, pt.y), 0, pt};
            AfxProcessWndProcException(msg);
        }
    }
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

void CXTPMouseTracker::FilterMouse(UINT message, POINT pt)
{
    // First pass, newest popup first: a point inside any tracked popup ends the filtering.
    HWND hWndUnder = ::WindowFromPoint(pt);
    for (INT_PTR i = m_trackedPopups.GetUpperBound(); i >= 0; --i)
    {
        CXTPTrackedBar* pPopup = m_trackedPopups[i];
        HWND hWndPopup = pPopup->GetTrackedHwnd();
        if (!hWndPopup)
            continue;
        int nHit = pPopup->PtInBar(pt);
        // The popup is skipped on -2, or when the hit is not 1 and the window under the point is
        // not its child.
        if (nHit != 1 && (nHit == -2 || !::IsChild(hWndPopup, hWndUnder)))
            continue;
        // A click, not a move, in a locked popup closes the unlocked ones; the last point is reset
        // so the next move is not taken for a repeat.
        if (pPopup->m_nLockCount > 0 && !IsMove(message) && !m_bSwallowButtonUp)
        {
            CloseUnlockedPopups();
            s_ptLastMouse = {0, 0};
        }
        return;
    }
    // A visible safe window under the point also ends the filtering.
    for (INT_PTR i = 0; i < m_safeWindows.GetSize(); ++i)
    {
        RECT rc;
        HWND hWndSafe = m_safeWindows[i];
        if (::IsWindow(hWndSafe) && ::IsWindowVisible(hWndSafe) && ::GetWindowRect(hWndSafe, &rc) && ::PtInRect(&rc, pt))
            return;
    }
    // The point is outside every popup and safe window; copied because closing changes the list.
    std::vector<CXTPTrackedBar*> snapshot(m_trackedPopups.GetData(),
                                          m_trackedPopups.GetData() + m_trackedPopups.GetSize());
    for (CXTPTrackedBar* pPopup : snapshot)
    {
        if (!IsTracked(pPopup))
            continue;  // closed by an earlier one
        if (IsMove(message))
        {
            // Locked popups get no moves from outside.
            if (pPopup->m_nLockCount > 0)
                continue;
            POINT ptClient = pt;
            ::ScreenToClient(pPopup->GetTrackedHwnd(), &ptClient);
            // Flags are 0 because the hook supplies no key state.
            pPopup->OnMouseMove(0, ptClient);
        }
        else if (IsButtonPress(message) || ((message == WM_LBUTTONUP || message == WM_NCLBUTTONUP) && m_nLock <= 0))
        {
            // Any press, or a left-button up while m_nLock is not positive, closes every popup
            // once and ends the walk.
            CloseAllTrackedPopups();
            return;
        }
    }
}
