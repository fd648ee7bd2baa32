#include "XTPTrackInput.h"

bool XTPIsPrimaryButtonDown()
{
    return ::GetAsyncKeyState(::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) < 0;
}

bool XTPWaitForTrackMessage(bool bHeld)
{
    for (;;)
    {
        // Input still queued goes first: its moves and release are the loop's.
        // Timers and paints do not hold the check off.
        if (bHeld && HIWORD(::GetQueueStatus(QS_INPUT)) == 0 && !XTPIsPrimaryButtonDown())
            return false;
        MSG msg;
        if (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
            return true;
        ::MsgWaitForMultipleObjectsEx(0, nullptr, 50, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}
