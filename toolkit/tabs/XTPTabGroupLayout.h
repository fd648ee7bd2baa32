#pragma once

#include "CRect.h"
#include "XTPResourceIds.h"

#include <vector>

// The arithmetic of MDI tab groups, free of windows: groups share the
// client area by relative weights ("shares"), one above another (stacked)
// or side by side, with a splitter bar between neighbours. The tab client
// measures its client area and hands the numbers here.

// One group's place: its rectangle and the splitter bar after it (empty for
// the last group). Never inverted: a client too small for its splitters
// gives empty rectangles.
struct XTPTabGroupPlace
{
    CRect rcGroup;
    CRect rcSplitter;
};

// Places the groups of the shares in a client of nWidth x nHeight. A total
// share below 1 counts as 1.
std::vector<XTPTabGroupPlace> XTPLayoutTabGroups(const std::vector<double>& shares, int nWidth, int nHeight,
                                                  int nSplitterWidth, bool bStacked);

// Splitting a group of dSource pixels: the new group's share and what the
// source keeps; neither falls below 0.
void XTPSplitGroupShare(double dSource, int nSplitterWidth, double* pdSource, double* pdNew);

// A group leaves: its share and the splitter width go to the group before
// it, or for the first group to the second; the only group hands on
// nothing. The share is removed from the array.
void XTPRemoveGroupShare(std::vector<double>& shares, int nIndex, int nSplitterWidth);

// The shares of two neighbours after their splitter moved to nSplitterStart
// within [nBoundsStart, nBoundsEnd) along the axis; bRightToLeft mirrors
// side-by-side groups. FALSE (shares unchanged) for empty bounds.
bool XTPApplySplitterShares(double* pdShareA, double* pdShareB, int nSplitterStart, int nBoundsStart,
                            int nBoundsEnd, int nSplitterWidth, bool bRightToLeft);

// Whether a tab-group command may run for the active tab, which lies in
// group nGroup of nGroups holding nTabsInGroup tabs. Other ids: TRUE.
bool XTPIsWorkspaceCommandEnabled(unsigned nID, int nGroup, int nGroups, int nTabsInGroup, bool bStacked);
