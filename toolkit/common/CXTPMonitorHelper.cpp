/*
 * Binds the multi-monitor functions at construction through the DLL handle, then maps each point,
 * rectangle or window query to a monitor handle and that handle through GetMonitorInfo to a
 * rectangle. A null handle, from a missing function or from a point off every screen, makes
 * GetMonitorRect return the primary screen size and GetWorkRect the system work area. Every query
 * ends in one of the two HMONITOR overloads, so the fallback is decided only there.
 */
#include "CXTPMonitorHelper.h"

namespace {

// No default monitor: a point or rectangle off every screen finds none.
const DWORD kMonitorDefaultToNull = 0;

CRect SystemWorkArea()
{
    CRect rcWork;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    return rcWork;
}

CRect PrimaryScreen()
{
    // The origin is fixed at 0, 0; a 1920 by 1080 screen gives (0, 0, 1920, 1080).
    return CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

} // namespace

CXTPMonitorHelper::CXTPMonitorHelper(LPCSTR lpszUser32) : m_dllUser32(lpszUser32)
{
    // Each is looked up only when the one before was found; one missing
    // leaves all five unset.
    if ((m_pfnGetSystemMetrics = m_dllUser32.GetProcAddress<decltype(m_pfnGetSystemMetrics)>("GetSystemMetrics")) &&
        (m_pfnMonitorFromWindow = m_dllUser32.GetProcAddress<decltype(m_pfnMonitorFromWindow)>("MonitorFromWindow")) &&
        (m_pfnMonitorFromRect = m_dllUser32.GetProcAddress<decltype(m_pfnMonitorFromRect)>("MonitorFromRect")) &&
        (m_pfnMonitorFromPoint = m_dllUser32.GetProcAddress<decltype(m_pfnMonitorFromPoint)>("MonitorFromPoint")) &&
        (m_pfnGetMonitorInfo = m_dllUser32.GetProcAddress<decltype(m_pfnGetMonitorInfo)>("GetMonitorInfoA")))
    {
        return;
    }
    // Clearing all five lets IsMultiMonitorBound, which tests only one pointer, stand for all of
    // them.
    m_pfnGetSystemMetrics = nullptr;
    m_pfnMonitorFromWindow = nullptr;
    m_pfnMonitorFromRect = nullptr;
    m_pfnMonitorFromPoint = nullptr;
    m_pfnGetMonitorInfo = nullptr;
}

BOOL CXTPMonitorHelper::GetMonitorInfo(HMONITOR hMonitor, MONITORINFO* pInfo) const
{
    // Failure here is what the callers turn into the single-screen fallback.
    if (!hMonitor || !m_pfnGetMonitorInfo)
        return FALSE;
    // cbSize must be set before the call so the function knows which structure it fills.
    pInfo->cbSize = sizeof(MONITORINFO);
    return m_pfnGetMonitorInfo(hMonitor, pInfo);
}

CRect CXTPMonitorHelper::GetMonitorRect(HMONITOR hMonitor) const
{
    MONITORINFO info;
    return GetMonitorInfo(hMonitor, &info) ? CRect(info.rcMonitor) : PrimaryScreen();
}

CRect CXTPMonitorHelper::GetMonitorRect(POINT point) const
{
    return GetMonitorRect(m_pfnMonitorFromPoint ? m_pfnMonitorFromPoint(point, kMonitorDefaultToNull) : nullptr);
}

CRect CXTPMonitorHelper::GetMonitorRect(const RECT* lpRect) const
{
    return GetMonitorRect(m_pfnMonitorFromRect ? m_pfnMonitorFromRect(lpRect, kMonitorDefaultToNull) : nullptr);
}

CRect CXTPMonitorHelper::GetWorkRect(HMONITOR hMonitor) const
{
    MONITORINFO info;
    return GetMonitorInfo(hMonitor, &info) ? CRect(info.rcWork) : SystemWorkArea();
}

CRect CXTPMonitorHelper::GetWorkRect(POINT point) const
{
    return GetWorkRect(m_pfnMonitorFromPoint ? m_pfnMonitorFromPoint(point, kMonitorDefaultToNull) : nullptr);
}

CRect CXTPMonitorHelper::GetWorkRect(const RECT* lpRect) const
{
    return GetWorkRect(m_pfnMonitorFromRect ? m_pfnMonitorFromRect(lpRect, kMonitorDefaultToNull) : nullptr);
}

CRect CXTPMonitorHelper::GetWorkRect(HWND hWnd) const
{
    return GetWorkRect(m_pfnMonitorFromWindow ? m_pfnMonitorFromWindow(hWnd, kMonitorDefaultToNull) : nullptr);
}

CRect CXTPMonitorHelper::GetWorkRectAtCursor() const
{
    // Starts at 0, 0, so a failed GetCursorPos asks for the monitor at the origin.
    POINT point = {0, 0};
    ::GetCursorPos(&point);
    return GetWorkRect(point);
}

CXTPMonitorHelper* GetMonitorHelper()
{
    static CXTPMonitorHelper s_helper;
    return &s_helper;
}
