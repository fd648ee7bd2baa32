#pragma once

#include "CRect.h"

#include <functional>
#include <vector>

class CXTPControl;

// Layout-mode bits that bars pass to the control layouts: the framework's
// dynamic-layout bits and two of the toolkit's.
enum XTPLayoutMode : DWORD
{
    LM_STRETCH = 0x01,      // stretch to the length (also set by wrapping or hiding)
    LM_HORZ = 0x02,         // horizontal (read by the dock bars, not here)
    LM_MRUWIDTH = 0x04,     // use the bar's most-recently-used width
    LM_HORZDOCK = 0x08,     // docked horizontally
    LM_VERTDOCK = 0x10,     // docked vertically: the layout runs in columns
    LM_LENGTHY = 0x20,      // the length is a height (floating bars)
    LM_COMMIT = 0x40,       // write the result into the controls
    LM_HIDEWRAP = 0x80,     // hide what does not fit instead of wrapping it
    LM_POPUP = 0x100        // popup toolbar: every group starts a row, near square
};

// Bits of a control's Flags word.
enum XTPControlFlags : DWORD
{
    xtpFlagRightAlign = 0x01,
    xtpFlagSkipFocus = 0x02,        // never takes the keyboard selection
    xtpFlagLeftPopup = 0x04,        // popup placement
    xtpFlagManualUpdate = 0x08,     // no command-UI update
    xtpFlagNoCustomize = 0x10,
    xtpFlagControlStretched = 0x20,
    xtpFlagWrapRow = 0x80           // always starts a row (a column in popups)
};

// Reasons for a control to be hidden (its HideFlags word).
enum XTPControlHideFlags : DWORD
{
    xtpHideGeneric = 0x01,          // SetVisible(FALSE)
    xtpHideWrap = 0x02,             // did not fit into the bar
    xtpHideRibbonGroup = 0x04,      // the ribbon group layout; the ribbon's tab layout uses the same bit
    xtpHideScroll = 0x08,           // scrolled out of a popup bar
    xtpHideCustomize = 0x10,        // hidden by the user
    xtpHideExpand = 0x20,           // rarely used command of a collapsed menu
    xtpHideDocTemplate = 0x40,      // not for the active document type
    xtpHideRibbon = 0x80
};

// Button styles (a control's Style, CustomStyle and DefaultStyle).
enum XTPButtonStyle
{
    xtpButtonAutomatic = 0,
    xtpButtonCaption = 1,
    xtpButtonIcon = 2,
    xtpButtonIconAndCaption = 3,
    xtpButtonIconAndCaptionBelow = 4,
    xtpButtonCaptionAndDescription = 5  // popup items: a bold caption over a wrapped description
};

// One working record per control for a run of the row layout.
struct CXTPControlLayoutItem
{
    CRect rcControl;            // the new rectangle; starts as the control's
    CRect rcRow;                // the rectangle of its row (column)
    CSize szControl;            // measured size
    BOOL bVisible = FALSE;      // visible ignoring the wrapped reason
    BOOL bWrap = FALSE;         // starts a row
    BOOL bHidden = FALSE;       // does not fit and is hidden
    BOOL bBeginGroup = FALSE;   // a separator precedes it
    DWORD dwStyle = 0;          // effective button style when measured
    CXTPControl* pControl = nullptr;
    DWORD dwFlags = 0;          // the control's Flags word
};

// The arithmetic of the control layouts over measured sizes: the row layout
// of toolbars and menu bars, the columns of popup bars and the group panel.
// It moves nothing but its items; CXTPControls builds the items from its
// controls and commits them.
class CXTPControlLayout
{
public:
    // Measures a control again in a new button style (group panels).
    typedef std::function<CSize(int nItem, int nStyle)> RemeasureFunc;

    struct GroupPanel
    {
        int nColumnHeight = 0;              // the theme's doubled extent + large icon height + 7
        std::vector<BOOL> arrLargeImage;    // per item: an image exists at the large-icon width
        RemeasureFunc pfnRemeasure;
    };

    CXTPControlLayout(std::vector<CXTPControlLayoutItem>& items, CSize szSeparator)
        : m_items(items), m_szSeparator(szSeparator) {}

    // Steps 5 to 10 of the row layout over built items; returns the bar size
    // with the borders. dwMode gains LM_STRETCH where wrapping asks for it.
    // Group panels pass their data; null otherwise.
    CSize CalcDynamicSize(int nLength, DWORD& dwMode, const CRect& rcBorder, int nMinThickness, int nMRUWidth,
                          GroupPanel* pGroupPanel);

    // A bar without a visible control: 23 x 22 and the borders, raised to
    // the minimum thickness.
    static CSize EmptyBarSize(DWORD dwMode, const CRect& rcBorder, int nMinThickness);

    // The popup columns; nWorkAreaRight caps item widths at a third of it.
    CSize CalcPopupSize(int nMaxHeight, const CRect& rcBorder, int nWorkAreaRight, BOOL& bMultiColumn);

    // The steps, public for the bars and the tests.
    int Wrap(int nWidth, DWORD& dwMode);
    CSize Measure(BOOL bVert) const;
    CSize MeasureInPlace(BOOL bVert);
    void SquareSearch(DWORD& dwMode);
    void FloatingSearch(int nLength, DWORD& dwMode);
    CSize AdjustRows(CSize szContent, const CRect& rcBorder, BOOL bVert, BOOL bGroupPanel);
    void AlignAndStretch(CSize szBar, const CRect& rcBorder, BOOL bVert);
    CSize PlaceGroupPanel(int nLength, DWORD& dwMode, GroupPanel& panel, BOOL bVert);
    void SetColumnWidth(int nFirst, int nEnd, int nWidth);

private:
    int Extent(const CXTPControlLayoutItem& item, BOOL bVert) const;
    void FloatingSearchWraps(int nLength, DWORD& dwMode);
    CSize PlacePanelOnce(GroupPanel& panel, std::vector<int>& arrStyle, BOOL bVert);
    BOOL ReducePanel(std::vector<int>& arrStyle, BOOL bVert);

    std::vector<CXTPControlLayoutItem>& m_items;
    CSize m_szSeparator;
    BOOL m_bVert = FALSE;
};
