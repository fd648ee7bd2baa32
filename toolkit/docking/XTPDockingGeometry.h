#pragma once

// Rectangle arithmetic of floating frames and of the drag context, free of
// windows: keeping a rectangle on its work area, finding the edge a point
// is near, and the height of a rolling frame.

struct XTPDockingRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Moves rc so that it overlaps work by at least nMargin pixels in each
// direction (a rectangle wholly off the work area comes back by the least
// distance that gives that overlap).
void XTPKeepInWorkArea(XTPDockingRect& rc, const XTPDockingRect& work, int nMargin = 10);

// The stored rectangle of a floating frame made fit to be a window: an
// inverted rectangle is put in order, an empty or oversized one gets the
// work area's size at most and nDefault at least, and the result is kept on
// the work area. A zero-sized work area leaves the size alone.
XTPDockingRect XTPNormaliseFrameRect(XTPDockingRect rc, const XTPDockingRect& work, int nDefault = 200);

// The side of rc that pt is near: 0 left, 1 right, 2 top, 3 bottom (the
// docking directions), or -1. Inside, pt must lie within rc and the
// distance is measured inward; outside, pt must lie within rc inflated by
// 20 and outside the edge. dLimit is the nearness limit, dRatio scales the
// horizontal distances (left and right). Top is tried first, then bottom,
// left and right, each only when strictly nearer than the best so far.
int XTPFindDockingEdge(const XTPDockingRect& rc, int x, int y, bool bInside, double dLimit, double dRatio);

// Height of a rolling frame at nStep of nSteps: the share of the expanded
// height, never below the caption height plus 8.
int XTPRollHeight(int nStep, int nSteps, int nExpandedHeight, int nCaptionHeight);

// Snapping of floating frames (d: the snap distance in pixels; edges snap
// when closer than d).
// Moves rc onto the work area's edges: top, bottom, right, then left.
void XTPSnapToWorkArea(XTPDockingRect& rc, const XTPDockingRect& work, int d);
// Moves rc onto the edges of another window w, only when rc lies within d
// of w on all sides; each test on the rectangle as moved so far: top to
// w's bottom, bottom to w's top, right to w's left, left to w's right, then
// left, right, bottom and top to w's own.
void XTPSnapToWindow(XTPDockingRect& rc, const XTPDockingRect& w, int d);

// The edge being sized, numbered as WM_SIZING gives it.
enum XTPSizingEdge
{
    SizingLeft = 1,
    SizingRight = 2,
    SizingTop = 3,
    SizingTopLeft = 4,
    SizingTopRight = 5,
    SizingBottom = 6,
    SizingBottomLeft = 7,
    SizingBottomRight = 8
};
// Moves the sized edges of rc onto w's edges (top onto w's bottom, bottom
// onto w's top, left onto w's left then right, right onto w's left then
// right), only when rc lies within d of w on all sides.
void XTPSnapSizingEdges(XTPDockingRect& rc, const XTPDockingRect& w, int nEdge, int d);
