#pragma once

#include "FrameworkTypes.h"

class CWnd;

// Watches one window (the property grid's drop-down list while it is open):
// a mouse button pressed outside it gives the focus to its owner (or parent)
// and is swallowed. A window installs the thread's WH_MOUSE hook; null
// removes it.
void SetMouseMonitor(CWnd* pWnd);
BOOL IsMouseMonitorActive();
