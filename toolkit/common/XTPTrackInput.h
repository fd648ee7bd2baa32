#pragma once

#include <windows.h>

// Input checks shared by the loops that track the mouse while a button is
// held (drags, splitter moves, button presses).

// Whether the primary mouse button is down now, as the input has it (not as
// the messages taken so far have it).
bool XTPIsPrimaryButtonDown();

// Waits until a message is queued for a loop that tracks the mouse. A loop
// begun with the button down (bHeld) also ends when no input is queued and
// the button is found up: its release went to another window, as when it
// came before the loop took the capture or while another thread held the
// foreground, and would never arrive. Returns false then. Take the button
// state for bHeld before the capture, so that a release that comes at once
// still counts.
bool XTPWaitForTrackMessage(bool bHeld);
