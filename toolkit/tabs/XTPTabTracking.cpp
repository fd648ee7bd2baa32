/*
 * Message pumping for tracking loops that hold mouse capture for a window. Each fetched message
 * passes a shared check that reposts WM_QUIT and hands messages off once capture is gone. A TRUE
 * result leaves the message for the caller to handle. Paint messages can also be drained while
 * tracking.
 */
#include "XTPTabTracking.h"

namespace {

// A reposted WM_QUIT reaches the outer loop; a lost capture dispatches the message normally and
// ends tracking.
BOOL CheckTrackingMessage(HWND hWnd, MSG& msg)
{
    if (msg.message == WM_QUIT)
    {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return FALSE;
    }
    if (::GetCapture() != hWnd)
    {
        ::DispatchMessageA(&msg);
        return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL XTPGetTrackingMessage(HWND hWnd, MSG& msg)
{
    // GetMessage returns 0 on WM_QUIT, which falls through to the check below; only -1 is an
    // error.
    const BOOL bResult = ::GetMessageA(&msg, nullptr, 0, 0);
    if (bResult == -1)
        return FALSE;
    return CheckTrackingMessage(hWnd, msg);
}

BOOL XTPPeekTrackingMessage(HWND hWnd, MSG& msg, DWORD nTimeout, BOOL& bTimedOut)
{
    bTimedOut = FALSE;
    if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, nTimeout, QS_ALLINPUT);
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            bTimedOut = TRUE;
            return FALSE;
        }
    }
    return CheckTrackingMessage(hWnd, msg);
}

CPoint XTPMessagePoint(const MSG& msg)
{
    // The casts to short keep negative coordinates, such as points left of or above the window.
    return CPoint(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
}

BOOL XTPDispatchPendingPaint()
{
    MSG msg;
    // A message filter does not hold WM_QUIT back: it comes with the paints.
    while (::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return FALSE;
        }
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}
