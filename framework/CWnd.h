#pragma once

#include "CCmdTarget.h"
#include "CRect.h"

class CDC;

// A window handle and the queries the drawing code asks of it. The
// message routing, creation and the map of permanent window objects build
// on this class; until then every object wraps a handle it does not own.
class CWnd : public CCmdTarget
{
    DECLARE_DYNAMIC(CWnd)

public:
    CWnd() = default;

    // A temporary wrapper (see CHandleMap); null for a null handle.
    static CWnd* FromHandle(HWND hWnd);

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }  // NOLINT: implicit by design
    BOOL Attach(HWND hWnd);
    HWND Detach();

    BOOL IsWindow() const { return ::IsWindow(m_hWnd); }
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
    void GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
    void ScreenToClient(LPRECT lpRect) const;
    void ClientToScreen(LPRECT lpRect) const;
    CDC* GetDC();
    int ReleaseDC(CDC* pDC);

    HWND m_hWnd = nullptr;
};

// Registers the class unless a class of that name already exists in its
// instance (which also counts as success).
BOOL AfxRegisterClass(WNDCLASSA* lpWndClass);
// The parent of a child window, else its owner.
HWND AfxGetParentOwner(HWND hWnd);
