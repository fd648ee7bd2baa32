/*
 * Runs the modal loop of a live splitter drag. It captures the mouse for hWnd, dispatches pending
 * paints, waits for input through XTPWaitForTrackMessage, and slides rcBar along one axis on each
 * mouse move, calling onMove only when the bar actually moved. A button release, Escape, a lost
 * capture, a false wait result or WM_QUIT ends it, and WM_QUIT is posted again.
 */
#include "XTPDockingHelpers.h"

#include "XTPTrackInput.h"

#include <algorithm>

void XTPDockingTrackLive(HWND hWnd, BOOL bHorz, int nOffset, int nMin, int nMax, CRect& rcBar,
                         const std::function<void()>& onMove)
{
    const bool bHeld = XTPIsPrimaryButtonDown();
    ::SetCapture(hWnd);
    while (::GetCapture() == hWnd)
    {
        MSG msg;
        // Pending paints first; a filtered peek still hands out WM_QUIT.
        BOOL bQuit = FALSE;
        while (!bQuit && ::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        {
            bQuit = msg.message == WM_QUIT;
            if (!bQuit)
                ::DispatchMessageA(&msg);
        }
        // A release that went to another window ends the move where it is.
        if (!bQuit && !XTPWaitForTrackMessage(bHeld))
            break;
        if (bQuit || !::GetMessageA(&msg, nullptr, 0, 0))
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_MOUSEMOVE)
        {
            // msg.pt is in screen coordinates, so nOffset, nMin, nMax and rcBar must be too. For
            // example, with bHorz, pt.x 150, nOffset 5, nMin 20 and nMax 100, the value 145 is
            // clamped to 100.
            const int nPos = std::max(std::min(static_cast<int>(bHorz ? msg.pt.x : msg.pt.y) - nOffset, nMax), nMin);
            if (nPos != (bHorz ? rcBar.left : rcBar.top))
            {
                if (bHorz)
                    rcBar.OffsetRect(nPos - rcBar.left, 0);
                else
                    rcBar.OffsetRect(0, nPos - rcBar.top);
                onMove();
            }
            continue;
        }
        if ((msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) || msg.message == WM_LBUTTONUP)
            break;
        ::DispatchMessageA(&msg);
    }
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
}
