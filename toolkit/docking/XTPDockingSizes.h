#pragma once

#include <vector>

// The arithmetic of splitter containers, free of windows: how a length is
// shared between the children along a splitter's axis, where each child
// lands, and how dragging a bar moves the docking sizes of its neighbours.

// One child as the sharing rule sees it: its docking size along the axis and
// its track limits along the axis.
struct XTPDockingShareChild
{
    int nDockingSize = 0;
    int nMinTrack = 0;
    int nMaxTrack = 32000;
    bool bClient = false;  // holds the frame's client area (at most one child)
};

// The result of the sharing rule: per child a preferred length (> 0 shared
// proportionally, < 0 fixed at minus that value, 0 no room), the running
// total of the shared lengths and the length still available for them.
struct XTPDockingShare
{
    std::vector<int> preferred;
    int nTotal = 0;
    int nAvailable = 0;
    int nClient = -1;  // index of the client child, -1 if none
};

// Shares nLength between the children, nSplitterSize apart. The client
// child takes what the others leave; the rest is scaled in proportion to
// the docking sizes, and a child that would leave its limits is fixed at
// the limit it crossed.
XTPDockingShare XTPShareSizes(const std::vector<XTPDockingShareChild>& children, int nLength, int nSplitterSize);

// Start and end of each child along the axis, from nStart to nEnd, children
// nSplitterSize apart; the last child reaches nEnd. No span reaches beyond
// nEnd or ends before it starts.
struct XTPDockingSpan
{
    int nStart = 0;
    int nEnd = 0;
};
std::vector<XTPDockingSpan> XTPPlaceChildren(const XTPDockingShare& share, int nStart, int nEnd, int nSplitterSize);

// New docking sizes of the two children beside a dragged bar: the bar's
// start and the span of both children along the axis decide the first
// child's share of their sum (the bar included); in a right-to-left site
// the horizontal share is mirrored. Nothing changes for an empty span.
void XTPApplyDrag(bool bHorizontal, bool bRightToLeft, int nSplitterSize, int nBarStart, int nUnionStart, int nUnionEnd,
                  int& nFirst, int& nSecond);
