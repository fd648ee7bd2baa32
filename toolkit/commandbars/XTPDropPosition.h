#pragma once

#include "CRect.h"

#include <vector>

// Where a control dragged in customize mode lands in a bar: the control it
// goes before or after, and the 6-pixel marker that shows it.
struct XTPDropCandidate
{
    int nIndex = 0;          // the control's index in its bar
    CRect rc;                // its rectangle in the bar's client area
    BOOL bWrap = FALSE;      // it starts a new row
    BOOL bBeginGroup = FALSE;
    BOOL bDragged = FALSE;   // it is the control being dragged
};

struct XTPDropPosition
{
    int nIndex = -1;         // the control's index; -1 when none
    CRect rcMarker;          // empty when nothing is shown
    BOOL bAfter = FALSE;     // the drop goes after the control
    BOOL bVertical = FALSE;  // the bar is vertical (the marker lies across it)
    BOOL bSelf = FALSE;      // the dragged control is the nearest
};

// The candidates are the bar's visible, customizable controls in order.
// bDropByRows: only controls of the point's row (column) compete; without
// it a control starting a new row ends the search above (left of) it or
// starts it again. Ties keep the earlier control. Without a candidate the
// marker lies at the client area's leading edge (empty for a ribbon).
XTPDropPosition XTPFindDropPosition(const std::vector<XTPDropCandidate>& candidates, CPoint point, BOOL bVertical,
                                    BOOL bDropByRows, const CRect& rcClient, BOOL bRibbon = FALSE);

// A control dropped on itself: TRUE when it moved more than 4 pixels from
// the start in x or y; bBeginGroup then tells whether it starts a group
// (dropped after its own centre and not the first control).
BOOL XTPSelfDropChangesGroup(CPoint ptDrop, CPoint ptStart, BOOL bAfter, BOOL bFirst, BOOL& bBeginGroup);
