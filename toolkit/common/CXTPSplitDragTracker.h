#pragma once

#include "CDC.h"

// The bar a splitter shows while it is dragged: drawn by inverting its
// rectangle (solid) or through a halftone pattern, on the DC the drag loop
// holds, together with an optional extra rectangle.
class CXTPSplitDragTracker
{
public:
    explicit CXTPSplitDragTracker(BOOL bSolid) : m_bSolid(bSolid) {}

    // Draws or, drawn a second time, erases the bar on the tracking DC.
    void DrawTrackerRect(const CRect& rc);

    // The desktop window's DC while the drag loop runs, null otherwise.
    CDC* m_pTrackingDC = nullptr;
    // Drawn with the bar when not empty; set by the caller before the loop.
    CRect m_rcExtra;

private:
    BOOL m_bSolid = FALSE;
};
