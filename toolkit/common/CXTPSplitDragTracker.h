#pragma once

#include "CDC.h"

class CWnd;

// The modal drag of a splitter bar: while the mouse is captured, the bar is
// drawn on the desktop by inverting its rectangle (solid) or through a
// halftone pattern, together with an optional extra rectangle, following
// the pointer along one axis within bounds.
class CXTPSplitDragTracker
{
public:
    explicit CXTPSplitDragTracker(BOOL bSolid) : m_bSolid(bSolid) {}

    // TRUE when the user released the left button (rcTracker then holds the
    // final position, in screen coordinates); FALSE for Escape, a capture
    // taken by another window, or WM_QUIT, which is posted again for the
    // caller's loop.
    BOOL RunDragLoop(CWnd* pWnd, CRect rcBounds, CRect& rcTracker, CPoint ptStart, BOOL bHorz);
    // Draws or, drawn a second time, erases the bar on the tracking DC.
    void DrawTrackerRect(const CRect& rc);

    // The desktop window's DC while the drag loop runs, null otherwise.
    CDC* m_pTrackingDC = nullptr;
    // Drawn with the bar when not empty; set by the caller before the loop.
    CRect m_rcExtra;

private:
    // The bar and the extra rectangle.
    void DrawBar(const CRect& rcTracker);

    BOOL m_bSolid = FALSE;
};
