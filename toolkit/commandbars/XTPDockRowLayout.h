#pragma once

#include <vector>

// One bar of a dock-bar row during its layout, along the row only (a
// vertical row reads its tops and heights here).
struct XTPDockRowItem
{
    int nStored = 0;     // the bar's index in the row as stored
    int nWanted = 0;     // where the bar was last dropped along the row
    int nExtent = 0;     // its size along the row for the whole row length
    int nMinExtent = 0;  // the smallest size it can take
    // Results.
    int nStart = 0;
    int nEnd = 0;
    bool bMoved = false;  // the layout moved it from where it wanted to be
};

// Lays the bars of one row out along [0, nLength]: each as near to where it
// wants to be as the row allows, overlapping bars pushed apart (bars in
// place keep their place against bars stored after them), and, when the row
// is too long, bars squeezed from the last towards their minima. The items
// come back ordered by position. Returns -1 when the row holds its bars,
// else the index (in the returned order) of the bar that must leave the row
// for a further line.
int XTPLayoutDockRow(std::vector<XTPDockRowItem>& items, int nLength);
