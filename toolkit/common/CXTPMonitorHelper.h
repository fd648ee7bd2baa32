#pragma once

#include "CRect.h"
#include "CXTPDllHandle.h"

// Tells which screen rectangle or work area holds a point, a rectangle or a
// window. The multi-monitor functions are bound from User32 at construction;
// when one is missing, or a monitor is not found, every query falls back to
// the single screen: the system work area, or (0, 0, screen width, height).
class CXTPMonitorHelper
{
public:
    // The library name is there for tests; the toolkit binds User32.
    explicit CXTPMonitorHelper(LPCSTR lpszUser32 = "User32.dll");
    CXTPMonitorHelper(const CXTPMonitorHelper&) = delete;
    CXTPMonitorHelper& operator=(const CXTPMonitorHelper&) = delete;

    // All five functions were found.
    BOOL IsMultiMonitorBound() const { return m_pfnGetMonitorInfo != nullptr; }

    CRect GetMonitorRect(HMONITOR hMonitor) const;
    CRect GetMonitorRect(POINT point) const;
    CRect GetMonitorRect(const RECT* lpRect) const;
    CRect GetWorkRect(HMONITOR hMonitor) const;
    CRect GetWorkRect(POINT point) const;
    CRect GetWorkRect(const RECT* lpRect) const;
    // A null window asks for a null handle: the fallback.
    CRect GetWorkRect(HWND hWnd) const;
    CRect GetWorkRectAtCursor() const;

private:
    BOOL GetMonitorInfo(HMONITOR hMonitor, MONITORINFO* pInfo) const;

    int(WINAPI* m_pfnGetSystemMetrics)(int) = nullptr;
    HMONITOR(WINAPI* m_pfnMonitorFromWindow)(HWND, DWORD) = nullptr;
    HMONITOR(WINAPI* m_pfnMonitorFromRect)(LPCRECT, DWORD) = nullptr;
    HMONITOR(WINAPI* m_pfnMonitorFromPoint)(POINT, DWORD) = nullptr;
    BOOL(WINAPI* m_pfnGetMonitorInfo)(HMONITOR, LPMONITORINFO) = nullptr;
    CXTPDllHandle m_dllUser32;
};

// The process-wide helper, made on first use and destroyed at exit.
CXTPMonitorHelper* GetMonitorHelper();
