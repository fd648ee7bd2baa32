/*
 * Fills CRect-derived rectangles from a window's client or screen rectangle, and leaves them as
 * constructed when the pointer or handle is null or names no window.
 */
#include "CXTPWindowClientRect.h"

#include "CWnd.h"

CXTPWindowClientRect::CXTPWindowClientRect(const CWnd* pWnd)
{
    if (pWnd && ::IsWindow(pWnd->m_hWnd))
        ::GetClientRect(pWnd->m_hWnd, this);
}

// Forwards the pointer's handle, or null for a null pointer, to the HWND constructor.
CXTPWindowScreenRect::CXTPWindowScreenRect(const CWnd* pWnd)
    : CXTPWindowScreenRect(pWnd ? pWnd->m_hWnd : static_cast<HWND>(nullptr))
{
}

CXTPWindowScreenRect::CXTPWindowScreenRect(HWND hWnd)
{
    if (hWnd && ::IsWindow(hWnd))
        ::GetWindowRect(hWnd, this);
}
