#pragma once

#include "CRect.h"

#include <vector>

// The arithmetic of the ribbon's group layout, free of drawing: the groups
// of one tab are reduced one step at a time until they fit the available
// width, scrolled when even their smallest forms do not, and placed side by
// side with their controls' layout records moved into place. The ribbon's
// group type measures with a DC and answers through XTPRibbonLayoutGroup.

// A control's place inside its group: group-relative before placement, in
// the display bar's client coordinates after it.
struct XTPRibbonLayoutRecord
{
    CRect rcControl;
    CRect rcRow;
    BOOL bSkip = FALSE;  // takes no part in placement
};

// What the layout asks of a group.
class XTPRibbonLayoutGroup
{
public:
    virtual ~XTPRibbonLayoutGroup() = default;
    virtual BOOL IsLayoutVisible() = 0;
    // Returns to the full size before the width search.
    virtual void PrepareLayout() = 0;
    virtual int GetWidth() = 0;
    // TRUE when the group became narrower at nLevel (0 to 3).
    virtual BOOL Reduce(int nLevel) = 0;
    virtual void FinishLayout() = 0;
    // Columns are spread vertically (centre columns on, no centring off).
    virtual BOOL IsCenteredColumns() = 0;
    virtual std::vector<XTPRibbonLayoutRecord>& GetLayoutRecords() = 0;
    virtual void SetLayoutRect(const CRect& rc) = 0;
};

// Space between two groups.
constexpr int kRibbonGroupGap = 7;
// Pixels a scroll-button press moves the groups.
constexpr int kRibbonScrollStep = 40;
// Width of a groups scroll button.
constexpr int kRibbonScrollButtonWidth = 12;

struct XTPRibbonGroupsMargins
{
    int nLeft = 0;     // x where the first group starts
    int nTop = 0;      // y of the groups
    int nRight = 0;    // reserve at the right
    int nBottom = 0;
};

struct XTPRibbonGroupsLayoutInput
{
    int nWidth = 0;
    XTPRibbonGroupsMargins margins;
    int nScrollerOffset = 0;   // what the scroller last asked for
    int nCaptionHeight = 17;   // theme group caption height (K)
    int nGroupHeight = 0;      // ribbon height - 7 (H)
};

struct XTPRibbonGroupsLayoutResult
{
    int nScrollOffset = 0;     // stored in the groups collection
    BOOL bShowLeft = FALSE;
    BOOL bShowRight = FALSE;
    int nReduceSteps = 0;      // reductions that narrowed a group
};

// Lays out the groups of one tab; with bCommit FALSE only the widths and the
// scroll state are computed.
XTPRibbonGroupsLayoutResult XTPLayoutRibbonGroups(const std::vector<XTPRibbonLayoutGroup*>& groups,
                                                  const XTPRibbonGroupsLayoutInput& input, BOOL bCommit);

// Places one group of width nWidth at (x, y).
void XTPPlaceRibbonGroup(XTPRibbonLayoutGroup& group, int x, int y, int nWidth, int nGroupHeight,
                         int nCaptionHeight);

// Spreads records [nFirst, nLast] down in nHeight with equal gaps above,
// between and below them.
void XTPSpreadRibbonColumn(std::vector<XTPRibbonLayoutRecord>& records, int nFirst, int nLast, int nHeight);

// The offset a scroll-button press asks for: 40 pixels left (not below 0)
// or right of nOffset; the next layout clamps it to the extent.
int XTPRibbonScrollOffset(int nOffset, BOOL bLeft);

// The offset that shows a control spanning [nLeft, nRight) in the groups
// rectangle, given which scroll buttons are visible.
int XTPRibbonEnsureVisibleOffset(int nOffset, const CRect& rcGroups, int nLeft, int nRight, BOOL bLeftVisible,
                                 BOOL bRightVisible);

// Smallest width of a tab-group header.
constexpr int kRibbonHeaderMinWidth = 40;

// Fits the headers (left to right, each over its run of tabs) between
// nFreeLeft and nFreeRight: a pass from the left pushes each past the one
// before, a pass from the right pulls each before the one after, both
// keeping 40 pixels. FALSE when they cannot share the room.
BOOL XTPFitRibbonHeaders(std::vector<CRect>& headers, int nFreeLeft, int nFreeRight);

// Where the popup of a minimised ribbon's tab goes, in screen coordinates:
// from the ribbon's left edge (not left of the work area) to its right edge
// (kept 4 pixels inside the work area), nHeight high, below the tab or above
// it when there is no room below. An empty rectangle when the ribbon lies
// outside the work area and no width is left.
CRect XTPRibbonTabPopupRect(const CRect& rcRibbon, const CRect& rcTab, const CRect& rcWork, int nHeight);

// The part of a ribbon tab's image for its state: a context tab (image
// "CONTEXTTAB<colour>", 5 parts) that is selected or hot, another tab
// ("RIBBONTAB", 6 parts) that is selected or hot; -1 when the tab draws no
// image.
struct XTPRibbonTabState
{
    BOOL bContext = FALSE;
    BOOL bSelected = FALSE;
    BOOL bFocused = FALSE;  // the strip has the keyboard focus
    BOOL bHot = FALSE;
    BOOL bPressed = FALSE;
};
int XTPRibbonTabPart(const XTPRibbonTabState& state);
