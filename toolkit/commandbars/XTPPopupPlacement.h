#pragma once

#include "CRect.h"

// Where a popup bar goes on the screen: below or beside the control it
// drops from (the exclude rectangle), or at a point; flipped or shifted at
// the edges of the work area; scrolled, or laid out again to cover, when it
// is too tall.
struct XTPPopupPlacement
{
    enum
    {
        flagLeft = 1,     // opens towards the left
        flagDropDown = 2  // drops below the control instead of beside it
    };

    CRect rcWork;          // the monitor's work area
    CRect rcMonitor;       // the monitor's area
    CRect rcExclude;       // the control in screen coordinates; empty for a point
    CRect rcExcludeBeside; // the control's rectangle for opening beside it
    CPoint ptPopup;        // the wanted top-left corner
    int nFlags = 0;        // flagLeft, flagDropDown (updated)
    BOOL bCover = FALSE;   // a bar that does not fit may cover the control
    // Results.
    BOOL bScroll = FALSE;   // the bar is cut to the work area and scrolls
    BOOL bRelayout = FALSE; // the bar should be laid out again for the work height
};

// The screen rectangle of a popup of the size.
CRect XTPCalcPopupRect(XTPPopupPlacement& placement, CSize size);
