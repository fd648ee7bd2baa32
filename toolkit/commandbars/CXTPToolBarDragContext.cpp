/*
 * Runs the modal mouse drag of a toolbar. Move and Resize set the mode and the starting
 * rectangles, then Track captures the mouse and pumps messages, handing each new mouse position to
 * MoveStep or ResizeStep (ResizeDialogBarStep for a dialog bar). MoveStep asks the command bars
 * for a dock bar under the mouse and docks there when the bar's flags allow that edge; otherwise
 * it floats the bar and keeps it partly on the work area. The docked edge and rectangle written
 * through SetDocked, and the floating position recorded after each drag, let ToggleDocking switch
 * between the two states later.
 */
#include "CXTPToolBarDragContext.h"

#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPDialogBar.h"
#include "CXTPDockBar.h"
#include "CXTPMonitorHelper.h"
#include "CXTPMouseTracker.h"
#include "CXTPToolBar.h"
#include "XTPControlLayout.h"

namespace
{
const DWORD kFlagFloat = 0x10;
const int kOnScreen = 10;  // pixels of a floating bar kept inside the work area

// A rectangle shifted so that it holds the point (by the distance from the
// nearer edge on each axis).
CRect ShiftToHold(CRect rc, CPoint point)
{
    // Example: rc (100,0,200,20) and point.x 250 gives 250 >= 200, so the shift is 250-200+1 = 51,
    // moving rc to (151,0,251,20) with the point on its last column. A point already inside leaves
    // rc unchanged.
    if (point.x < rc.left)
        rc.OffsetRect(point.x - rc.left, 0);
    else if (point.x >= rc.right)
        rc.OffsetRect(point.x - rc.right + 1, 0);
    if (point.y < rc.top)
        rc.OffsetRect(0, point.y - rc.top);
    else if (point.y >= rc.bottom)
        rc.OffsetRect(0, point.y - rc.bottom + 1);
    return rc;
}

CRect WindowRect(HWND hWnd)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    return rc;
}

// Whether the drag goes on: the bar holds the capture. Moving its window
// between docked and floating drops the capture, under Wine also a while
// after the step that moved it; the bar takes it back while the button is
// held or its release still waits in the queue. Another window that took
// the capture ends the drag.
BOOL KeepCapture(HWND hWnd)
{
    HWND hCapture = ::GetCapture();
    if (hCapture == hWnd)
        return TRUE;
    // When another window holds the capture, or the bar's window is gone, the drag ends without
    // retaking the capture.
    if (hCapture || !::IsWindow(hWnd))
        return FALSE;
    MSG msg;
    // A release found by PeekMessage is left in the queue, so Track still receives it and ends the
    // loop.
    if (!(::GetAsyncKeyState(VK_LBUTTON) & 0x8000) &&
        !::PeekMessageA(&msg, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE))
        return FALSE;
    ::SetCapture(hWnd);
    return TRUE;
}
} // namespace

CXTPToolBarDragContext::CXTPToolBarDragContext(CXTPToolBar* pBar) : m_pBar(pBar)
{
}

// Example with work area (0,0,1000,800): a rect whose top is 795 lies below 790, so it moves up by
// 5. An axis is pushed back only when the rect is about to leave; the rect is not clamped fully
// inside.
CRect CXTPToolBarDragContext::KeepOnScreen(CRect rc, const CRect& rcWork)
{
    if (rc.top > rcWork.bottom - kOnScreen)
        rc.OffsetRect(0, rcWork.bottom - kOnScreen - rc.top);
    if (rc.bottom < rcWork.top + kOnScreen)
        rc.OffsetRect(0, rcWork.top + kOnScreen - rc.bottom);
    if (rc.left > rcWork.right - kOnScreen)
        rc.OffsetRect(rcWork.right - kOnScreen - rc.left, 0);
    if (rc.right < rcWork.left + kOnScreen)
        rc.OffsetRect(rcWork.left + kOnScreen - rc.right, 0);
    return rc;
}

void CXTPToolBarDragContext::Move(CPoint point)
{
    // These are saved before the drag because docking steps during it go through the container,
    // which may rewrite them through SetDocked.
    const int nDockPosition = m_nDockPosition;
    const CRect rcDocked = m_rcDocked;
    // Mode 1 makes Track route each step to MoveStep.
    m_nMode = 1;
    const BOOL bFloatingAtStart = m_pBar->GetPosition() == xtpBarFloating;

    m_ptLast = point;
    // Both rectangles start as the window rectangle shifted under the mouse, so the point lies
    // inside the bar even when the press came from outside it.
    m_rcDocking = m_rcFloating = ShiftToHold(WindowRect(m_pBar->GetSafeHwnd()), point);
    ::SetCursor(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32646)));  // IDC_SIZEALL

    CXTPMouseTracker* pTracker = GetMouseTracker();
    // The tracker's lock count is raised only for the length of the loop.
    ++pTracker->m_nLock;
    Track();
    --pTracker->m_nLock;

    // The window may have been destroyed during the loop, so it is tested before it is read.
    if (m_pBar->GetSafeHwnd() && m_pBar->GetPosition() == xtpBarFloating)
    {
        m_ptFloating = WindowRect(m_pBar->GetSafeHwnd()).TopLeft();
        // These are restored only after a tear-off, so the dock steps made during this drag do not
        // replace them.
        if (!bFloatingAtStart)
        {
            // A later double click returns the bar to where it was torn off.
            m_nDockPosition = nDockPosition;
            m_rcDocked = rcDocked;
        }
    }
}

void CXTPToolBarDragContext::MoveStep(CPoint point)
{
    // Both rectangles follow the mouse by the same delta, so the pointer keeps its offset within
    // the bar.
    const CSize offset = point - m_ptLast;
    m_rcDocking.OffsetRect(offset);
    m_rcFloating.OffsetRect(offset);
    CXTPCommandBars* pCommandBars = m_pBar->GetCommandBars();
    if (!pCommandBars)
        return;

    CXTPDockBar* pBefore = m_pBar->GetDockBar();
    CXTPDockBar* pDockBar = pCommandBars->FindDockBarAt(point, pBefore);
    // A dock bar counts only when the bar's flags have the bit numbered by that dock bar's
    // position.
    if (pDockBar && (m_pBar->GetFlags() & (1u << pDockBar->GetPosition())))
    {
        pCommandBars->DockCommandBar(m_pBar, m_rcDocking, pDockBar);
        // The frame is laid out again only when the dock bar changed or the bar still reports
        // floating. m_rcDocking then takes the laid-out window rectangle, so later deltas start
        // from there.
        if (pDockBar != pBefore || m_pBar->GetPosition() == xtpBarFloating)
        {
            pCommandBars->RecalcFrameLayout(FALSE);
            m_rcDocking = WindowRect(m_pBar->GetSafeHwnd());
        }
        m_ptLast = point;
        return;
    }
    // Away from any allowed dock bar, the bar floats only with the float flag; otherwise it stays
    // put and only m_ptLast advances.
    if (m_pBar->GetFlags() & kFlagFloat)
    {
        if (m_pBar->GetPosition() != xtpBarFloating)
        {
            pCommandBars->FloatCommandBar(m_pBar);
            // On tear-off the size comes from the most recently used width, and the rectangle
            // keeps its top-left but is shifted to hold the pointer.
            const CSize size = m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH | LM_COMMIT);
            m_rcFloating = ShiftToHold(CRect(m_rcFloating.TopLeft(), size), point);
        }
        // The work area is the one of the monitor under the cursor, so the bar can be dragged
        // across monitors.
        m_rcFloating = KeepOnScreen(m_rcFloating, GetMonitorHelper()->GetWorkRectAtCursor());
        ::MoveWindow(m_pBar->GetSafeHwnd(), m_rcFloating.left, m_rcFloating.top, m_rcFloating.Width(),
                     m_rcFloating.Height(), TRUE);
    }
    m_ptLast = point;
}

void CXTPToolBarDragContext::Resize(int nHitCode, CPoint point)
{
    // The hit code becomes the mode, which sends Track's steps to ResizeStep.
    m_nMode = nHitCode;
    m_ptLast = point;
    m_rcFloating = WindowRect(m_pBar->GetSafeHwnd());
    Track();
    if (!m_pBar->GetSafeHwnd())
        return;
    m_rcFloating = WindowRect(m_pBar->GetSafeHwnd());
    if (m_pBar->GetPosition() == xtpBarFloating)
        m_ptFloating = m_rcFloating.TopLeft();
    // The final width becomes the most recently used width, which MoveStep and ToggleDocking apply
    // through LM_MRUWIDTH when the bar floats again.
    m_pBar->SetMRUWidth(m_rcFloating.Width());
}

void CXTPToolBarDragContext::ResizeStep(CPoint point)
{
    if (m_pBar->IsDialogBar())
    {
        ResizeDialogBarStep(point);
        return;
    }
    const CSize offset = point - m_ptLast;
    int nLength = 0;
    DWORD dwMode = 0;
    switch (m_nMode)
    {
    case HTLEFT:
        m_rcFloating.left += offset.cx;
        nLength = m_rcFloating.Width();
        dwMode = LM_HORZ | LM_COMMIT;
        break;
    case HTRIGHT:
        m_rcFloating.right += offset.cx;
        nLength = m_rcFloating.Width();
        dwMode = LM_HORZ | LM_COMMIT;
        break;
    case HTTOP:
        m_rcFloating.top += offset.cy;
        nLength = m_rcFloating.Height();
        dwMode = LM_HORZ | LM_COMMIT | LM_LENGTHY;
        break;
    // Any other hit code, corners included, resizes by the bottom edge.
    default:
        m_rcFloating.bottom += offset.cy;
        nLength = m_rcFloating.Height();
        dwMode = LM_HORZ | LM_COMMIT | LM_LENGTHY;
        break;
    }
    // Dragging an edge past the opposite one gives a negative length, which is clamped to 0 before
    // the layout call.
    if (nLength < 0)
        nLength = 0;
    m_ptLast = point;

    // The layout picks the real size for the requested length. m_rcFloating keeps following the
    // mouse, so the window changes only when the layout result differs from its size.
    const CSize size = m_pBar->CalcDynamicLayout(nLength, dwMode);
    CRect rcWindow = WindowRect(m_pBar->GetSafeHwnd());
    if (size == rcWindow.Size())
        return;
    // Anchored by the edge opposite the dragged one.
    switch (m_nMode)
    {
    // Example: window (100,100,300,140), layout 150x60 while dragging HTLEFT gives
    // (150,100,300,160) with the right edge fixed.
    case HTLEFT:
        rcWindow = CRect(rcWindow.right - size.cx, rcWindow.top, rcWindow.right, rcWindow.top + size.cy);
        break;
    case HTTOP:
        rcWindow = CRect(rcWindow.left, rcWindow.bottom - size.cy, rcWindow.left + size.cx, rcWindow.bottom);
        break;
    default:
        rcWindow = CRect(rcWindow.TopLeft(), size);
        break;
    }
    const CRect rcWork = GetMonitorHelper()->GetWorkRect(m_pBar->GetSafeHwnd());
    CRect rcCommon;
    // Only a window wholly off the work area is moved back to touch it. Example: with work left 0,
    // a window from -300 to -100 moves by 300 so that it starts at 0.
    if (!rcCommon.IntersectRect(rcWindow, rcWork))
    {
        if (rcWindow.right <= rcWork.left)
            rcWindow.OffsetRect(rcWork.left - rcWindow.left, 0);
        else if (rcWindow.left >= rcWork.right)
            rcWindow.OffsetRect(rcWork.right - rcWindow.right, 0);
        if (rcWindow.bottom <= rcWork.top)
            rcWindow.OffsetRect(0, rcWork.top - rcWindow.top);
        else if (rcWindow.top >= rcWork.bottom)
            rcWindow.OffsetRect(0, rcWork.bottom - rcWindow.bottom);
    }
    ::MoveWindow(m_pBar->GetSafeHwnd(), rcWindow.left, rcWindow.top, rcWindow.Width(), rcWindow.Height(), TRUE);
    m_pBar->Redraw();
}

// A dialog bar takes the rectangle as it follows the mouse, by every edge
// the hit code names; the bar refuses sizes below its minimum, so the
// rectangle can shrink past it and the bar grows again only when the mouse
// comes back.
void CXTPToolBarDragContext::ResizeDialogBarStep(CPoint point)
{
    const CSize offset = point - m_ptLast;
    m_ptLast = point;
    // Two switches handle the horizontal and the vertical edges, so a corner code moves one edge
    // on each axis.
    switch (m_nMode)
    {
    case HTLEFT:
    case HTTOPLEFT:
    case HTBOTTOMLEFT:
        m_rcFloating.left += offset.cx;
        break;
    case HTRIGHT:
    case HTTOPRIGHT:
    case HTBOTTOMRIGHT:
        m_rcFloating.right += offset.cx;
        break;
    default:
        break;
    }
    switch (m_nMode)
    {
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
        m_rcFloating.top += offset.cy;
        break;
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        m_rcFloating.bottom += offset.cy;
        break;
    default:
        break;
    }
    CXTPDialogBar* pDialogBar = dynamic_cast<CXTPDialogBar*>(m_pBar);
    // Nothing is applied when the size is unchanged, as with a pointer sliding along the dragged
    // edge.
    if (!pDialogBar || m_rcFloating.Size() == WindowRect(m_pBar->GetSafeHwnd()).Size())
        return;
    CRect rcCommon;
    // A rectangle with no part on the work area is not applied, yet m_rcFloating keeps the change
    // for later steps.
    if (!rcCommon.IntersectRect(m_rcFloating, GetMonitorHelper()->GetWorkRect(m_pBar->GetSafeHwnd())))
        return;
    pDialogBar->SetSizeFromRect(m_rcFloating, m_nMode);
    m_pBar->Redraw();
}

void CXTPToolBarDragContext::Track()
{
    HWND hWnd = m_pBar->GetSafeHwnd();
    // No loop starts when the bar has no window or another window already holds the capture.
    if (!hWnd || ::GetCapture())
        return;
    ::SetCapture(hWnd);
    CXTPCommandBars* pCommandBars = m_pBar->GetCommandBars();
    if (!pCommandBars)
    {
        ::ReleaseCapture();
        return;
    }
    // No mouse message is expected to carry this point, so the first move is handled as new.
    CPoint ptLastMove(-32768, -32768);
    while (KeepCapture(hWnd))
    {
        MSG msg;
        // Pending paints are dispatched first so the bar and frame redraw between steps.
        while (::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
            ::DispatchMessageA(&msg);
        if (!::GetMessageA(&msg, nullptr, 0, 0))
        {
            // The program is ending: the quit stays for its own loop.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // The release ends the drag where the last step left the bar; Escape ends it the same way,
        // and other keys are swallowed.
        if (msg.message == WM_LBUTTONUP)
            break;
        if (msg.message == WM_KEYDOWN)
        {
            if (msg.wParam == VK_ESCAPE)
                break;
            continue;
        }
        if (msg.message == WM_MOUSEMOVE)
        {
            const CPoint point(msg.pt);
            // A repeated position is dispatched as an ordinary message instead of running another
            // step.
            if (point == ptLastMove)
            {
                ::DispatchMessageA(&msg);
            }
            else
            {
                ptLastMove = point;
                if (m_nMode == 1)
                    MoveStep(point);
                else
                    ResizeStep(point);
            }
        }
        else
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        // A step or a dispatched message may have destroyed the window.
        if (!::IsWindow(hWnd))
            break;
        // The pending layout is forced on every pass, so the frame shows the step before the next
        // message.
        pCommandBars->RecalcLayoutNow();
    }
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    // The layout is marked changed even after a cancelled or empty drag.
    pCommandBars->GetOptions()->bDirtyState = TRUE;
}

BOOL CXTPToolBarDragContext::ToggleDocking()
{
    CXTPCommandBars* pCommandBars = m_pBar->GetCommandBars();
    if (!pCommandBars || !m_pBar->GetSafeHwnd())
        return FALSE;
    if (m_pBar->GetPosition() == xtpBarFloating)
    {
        // A floating bar docks back only if one of the four lowest flag bits is set.
        if (!(m_pBar->GetFlags() & 0x0F))
            return FALSE;
        // The rectangle from SetDocked is in the dock bar's client coordinates and is mapped to
        // the screen for DockCommandBar.
        CXTPDockBar* pDockBar = pCommandBars->GetDockBar(m_nDockPosition);
        if (!pDockBar || !pDockBar->GetSafeHwnd())
            return FALSE;
        CRect rc = m_rcDocked;
        ::MapWindowPoints(pDockBar->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rc), 2);
        pCommandBars->DockCommandBar(m_pBar, rc, pDockBar);
        pCommandBars->RecalcFrameLayout(FALSE);
    }
    else
    {
        if (!(m_pBar->GetFlags() & kFlagFloat) || !pCommandBars->GetOptions()->bDblClickFloat)
            return FALSE;
        CPoint point = m_ptFloating;
        // A coordinate at or below 0, as in the (0,0) before the first float, falls back to the
        // docked rectangle's top-left mapped through the parent window.
        if (point.x <= 0 || point.y <= 0)
        {
            point = m_rcDocked.TopLeft();
            ::ClientToScreen(::GetParent(m_pBar->GetSafeHwnd()), &point);
        }
        pCommandBars->FloatCommandBar(m_pBar);
        const CSize size = m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH | LM_COMMIT);
        ::MoveWindow(m_pBar->GetSafeHwnd(), point.x, point.y, size.cx, size.cy, TRUE);
    }
    pCommandBars->GetOptions()->bDirtyState = TRUE;
    return TRUE;
}
