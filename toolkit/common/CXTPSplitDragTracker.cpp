/*
 * Runs a modal drag of a splitter bar by inverting pixels on the desktop DC. RunDragLoop captures
 * the mouse, locks desktop updates and pumps messages itself. Each mouse move erases the bar,
 * moves it and draws it again. Escape, button release, lost capture or WM_QUIT end the loop. Every
 * drawing is an inversion, so drawing the same rectangles twice restores the screen, and the loop
 * depends on that pairing.
 */
#include "CXTPSplitDragTracker.h"

#include "CWnd.h"

#include <algorithm>

BOOL CXTPSplitDragTracker::RunDragLoop(CWnd* pWnd, CRect rcBounds, CRect& rcTracker, CPoint ptStart, BOOL bHorz)
{
    HWND hWnd = pWnd->GetSafeHwnd();
    ::SetCapture(hWnd);
    HWND hWndDesktop = ::GetDesktopWindow();
    // Locking keeps other windows from painting over the inverted bar while it is shown. The DC
    // asks for DCX_LOCKWINDOWUPDATE only when the lock succeeded, and the unlock at the end is
    // guarded the same way.
    BOOL bLocked = ::LockWindowUpdate(hWndDesktop);
    DWORD dwFlags = DCX_WINDOW | DCX_CACHE | (bLocked ? DCX_LOCKWINDOWUPDATE : 0);
    CDC dc;
    dc.Attach(::GetDCEx(hWndDesktop, nullptr, dwFlags));
    m_pTrackingDC = &dc;

    // Keeps the pointer's distance from the bar's leading edge, so the bar does not jump to the
    // pointer. Example: a bar whose left edge is 100, pressed at x 104, gives an offset of -4, and
    // a move to x 150 puts the left edge at 146.
    CSize szOffset = bHorz ? CSize(rcTracker.left - ptStart.x, 0) : CSize(0, rcTracker.top - ptStart.y);
    DrawBar(rcTracker);

    BOOL bAccepted = FALSE;
    MSG msg;
    while (::GetCapture() == hWnd)
    {
        int nGot = ::GetMessageA(&msg, nullptr, 0, 0);
        if (nGot <= 0)
        {
            // WM_QUIT belongs to the caller's loop.
            if (nGot == 0)
                ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_MOUSEMOVE)
        {
            // The coordinates are signed 16-bit client values, negative left of or above the
            // window, and are converted to screen coordinates to match rcTracker.
            CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            ::ClientToScreen(hWnd, &pt);
            pt += szOffset;
            // Both axes are clamped to rcBounds, but only the axis chosen by bHorz moves the bar.
            pt.x = std::max<LONG>(rcBounds.left, std::min<LONG>(pt.x, rcBounds.right));
            pt.y = std::max<LONG>(rcBounds.top, std::min<LONG>(pt.y, rcBounds.bottom));
            int nDelta = bHorz ? pt.x - rcTracker.left : pt.y - rcTracker.top;
            // A zero move skips a needless erase and redraw.
            if (nDelta != 0)
            {
                // Erases at the old place, moves the rectangle, then draws at the new place.
                DrawBar(rcTracker);
                rcTracker.OffsetRect(bHorz ? nDelta : 0, bHorz ? 0 : nDelta);
                DrawBar(rcTracker);
            }
            // Mouse moves are consumed here and never dispatched.
            continue;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            break;
        if (msg.message == WM_LBUTTONUP)
        {
            bAccepted = TRUE;
            break;
        }
        ::DispatchMessageA(&msg);
    }

    // Erases the last drawing. Every exit from the loop passes here, so the bar does not stay on
    // screen.
    DrawBar(rcTracker);
    // Capture may already have been taken by another window.
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    if (bLocked)
        ::LockWindowUpdate(nullptr);
    ::ReleaseDC(hWndDesktop, dc.Detach());
    m_pTrackingDC = nullptr;
    return bAccepted;
}

void CXTPSplitDragTracker::DrawBar(const CRect& rcTracker)
{
    if (!m_rcExtra.IsRectEmpty())
        DrawTrackerRect(m_rcExtra);
    DrawTrackerRect(rcTracker);
}

void CXTPSplitDragTracker::DrawTrackerRect(const CRect& rc)
{
    if (!m_pTrackingDC)
        return;
    if (m_bSolid)
    {
        // A plain inversion is its own inverse.
        m_pTrackingDC->InvertRect(rc);
        return;
    }
    // A monochrome pattern takes the DC's colours: black leaves a pixel, white inverts it.
    COLORREF clrOldText = m_pTrackingDC->SetTextColor(RGB(0, 0, 0));
    COLORREF clrOldBk = m_pTrackingDC->SetBkColor(RGB(0xFF, 0xFF, 0xFF));
    CBrush* pOldBrush = m_pTrackingDC->SelectObject(CDC::GetHalftoneBrush());
    // PATINVERT combines the pattern by XOR, so a second call on the same rectangle undoes the
    // first.
    m_pTrackingDC->PatBlt(rc.left, rc.top, rc.Width(), rc.Height(), PATINVERT);
    m_pTrackingDC->SelectObject(pOldBrush);
    m_pTrackingDC->SetTextColor(clrOldText);
    m_pTrackingDC->SetBkColor(clrOldBk);
}
