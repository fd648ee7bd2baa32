#pragma once

#include <utility>
#include <vector>

// The window switcher's arrangement and keys, free of windows: where each
// entry sits, which entry is selected when the switcher opens, how large
// the window is, and which entry a key selects.

enum XTPSwitcherEntryKind
{
    SwitcherEntryPane = 0,
    SwitcherEntryChild = 1,  // an MDI child window
    SwitcherEntryFrame = 2   // the site frame itself (not an MDI frame)
};

struct XTPSwitcherEntry
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int column = 0;
    int row = 0;
    int kind = SwitcherEntryPane;
};

struct XTPSwitcherLayout
{
    std::vector<XTPSwitcherEntry> entries;     // panes first, then documents
    std::vector<std::pair<int, int>> columns;  // first and last entry index, left to right
    int nFirstDocument = 0;                    // Tab counts the frame entry with the panes
    int nPaneCount = 0;
    int nSelected = -1;                        // -1 if none
    int nWidth = 0;
    int nHeight = 0;
};

struct XTPSwitcherSource
{
    int nPanes = 0;            // enabled panes, in pane-list order
    int nActivePane = -1;      // index among them of the manager's active pane, -1 if none
    bool bMDI = true;          // the site is an MDI frame with a client
    int nChildren = 0;         // visible, enabled MDI children from the active one down the z-order
    bool bActiveChildFirst = false;  // the first of them is the active child
    bool bPanesFirst = false;  // opened by Alt+F7
    bool bShift = false;       // Shift held while opening
    int nEntryHeight = 20;     // pixels
};

XTPSwitcherLayout XTPBuildSwitcherLayout(const XTPSwitcherSource& source);

enum XTPSwitcherKey
{
    SwitcherKeyTab,
    SwitcherKeyShiftTab,
    SwitcherKeyDown,
    SwitcherKeyUp,
    SwitcherKeyLeft,
    SwitcherKeyRight
};

// The entry index the key selects from the current selection; -1 if none
// (the selection is then cleared).
int XTPSwitcherNextIndex(const XTPSwitcherLayout& layout, int nKey);
