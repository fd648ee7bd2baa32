#pragma once

#include "CRect.h"

// The message pump of the strip's tracking loops, which hold the mouse
// captured for the host window.

// Takes the next message. FALSE ends the loop: on WM_QUIT (reposted with
// its exit code), on a failure, and when the capture moved to another
// window (the message is dispatched first).
BOOL XTPGetTrackingMessage(HWND hWnd, MSG& msg);
// Like XTPGetTrackingMessage, but waits at most nTimeout ms; FALSE with
// bTimedOut set when nothing came.
BOOL XTPPeekTrackingMessage(HWND hWnd, MSG& msg, DWORD nTimeout, BOOL& bTimedOut);
// The client point of a mouse message (signed coordinates).
CPoint XTPMessagePoint(const MSG& msg);
// Dispatches the waiting WM_PAINT messages. FALSE when a WM_QUIT came with
// them (reposted with its exit code): the caller's loop then ends.
BOOL XTPDispatchPendingPaint();
