/*
 * Lays out the window switcher and answers its keys. XTPBuildSwitcherLayout puts the enabled panes
 * in column 0 and the documents in further columns of up to 15 rows. In a non-MDI site it adds one
 * frame entry instead of the documents. It records each column's index range and picks the initial
 * selection from the opening keys. XTPSwitcherNextIndex then reads those ranges, nFirstDocument
 * and nSelected to move the selection: Tab cycles within a group, the arrow keys move through rows
 * and across columns.
 */
#include "XTPDockingSwitcherLayout.h"

#include <algorithm>

namespace
{
const int kColumnWidth = 175;    // pixels from one column to the next
const int kRowsPerColumn = 15;   // document rows before a new column starts
const int kPaneLeft = 9;
const int kPaneRight = 172;
const int kDocumentWidth = 163;

XTPSwitcherEntry MakeEntry(int x, int right, int top, int h, int column, int row, int kind)
{
    XTPSwitcherEntry entry;
    entry.left = x;
    entry.right = right;
    entry.top = top;
    entry.bottom = top + h;
    entry.column = column;
    entry.row = row;
    entry.kind = kind;
    return entry;
}
}  // namespace

XTPSwitcherLayout XTPBuildSwitcherLayout(const XTPSwitcherSource& source)
{
    XTPSwitcherLayout layout;
    const int h = source.nEntryHeight;
    bool bPanesFirst = source.bPanesFirst;

    // The enabled panes in the first column; the active one selected.
    for (int i = 0; i < source.nPanes; i++)
    {
        // Rows step by h+1 below a header of h+13. With h 20, the first row's top is 33 and the
        // second's is 54.
        layout.entries.push_back(MakeEntry(kPaneLeft, kPaneRight, h + 13 + i * (h + 1), h, 0, i, SwitcherEntryPane));
        if (i == source.nActivePane)
            layout.nSelected = i;
    }
    layout.nPaneCount = source.nPanes;

    // Alt+F7 moves on to the next pane (the previous one with Shift).
    if (bPanesFirst && layout.nPaneCount > 0)
    {
        const int n = layout.nPaneCount;
        if (layout.nSelected >= 0)
            layout.nSelected = source.bShift ? (layout.nSelected + n - 1) % n : (layout.nSelected + 1) % n;
        else
            layout.nSelected = source.bShift ? n - 1 : 0;
    }

    if (layout.nPaneCount > 0)
        layout.columns.emplace_back(0, layout.nPaneCount - 1);
    else
        bPanesFirst = false;
    layout.nFirstDocument = static_cast<int>(layout.entries.size());

    // The documents in columns of 15 to the right.
    int column = layout.nPaneCount > 0 ? 1 : 0;
    // Documents start in the second column when panes exist, or in the first column's place when
    // there are none.
    int x = layout.nPaneCount > 0 ? 184 : kPaneLeft;
    int row = 0;
    int columnStart = layout.nFirstDocument;
    if (source.bMDI)
    {
        for (int i = 0; i < source.nChildren; i++)
        {
            // The sixteenth child closes the current column's range and starts row 0 of a new
            // column 175 pixels further right.
            if (row == kRowsPerColumn)
            {
                layout.columns.emplace_back(columnStart, static_cast<int>(layout.entries.size()) - 1);
                columnStart = static_cast<int>(layout.entries.size());
                column++;
                x += kColumnWidth;
                row = 0;
            }
            layout.entries.push_back(
                MakeEntry(x, x + kDocumentWidth, h + 13 + row * (h + 1), h, column, row, SwitcherEntryChild));
            // When the active child is first and the panes were not opened first, it is selected.
            // The Ctrl+Tab step below can override this.
            if (i == 0 && source.bActiveChildFirst && !bPanesFirst)
                layout.nSelected = static_cast<int>(layout.entries.size()) - 1;
            row++;
        }
    }
    else
    {
        layout.entries.push_back(MakeEntry(x, x + kDocumentWidth, h + 13, h, column, 0, SwitcherEntryFrame));
        if (layout.nSelected < 0)
            layout.nSelected = static_cast<int>(layout.entries.size()) - 1;
        // The frame entry goes with the panes for Tab.
        layout.nFirstDocument++;
    }
    if (static_cast<int>(layout.entries.size()) > columnStart)
        layout.columns.emplace_back(columnStart, static_cast<int>(layout.entries.size()) - 1);

    // Ctrl+Tab selects the document that was active before this one.
    const int n = static_cast<int>(layout.entries.size());
    // This applies only with at least two documents. The second document (the one active before)
    // is selected, or the last with Shift.
    if (!bPanesFirst && layout.nFirstDocument < n - 1)
        layout.nSelected = source.bShift ? n - 1 : layout.nFirstDocument + 1;

    int nRows = layout.nPaneCount;
    for (const XTPSwitcherEntry& entry : layout.entries)
    {
        if (entry.kind == SwitcherEntryChild)
            nRows = std::max(nRows, entry.row + 1);
    }
    const int nColumns = std::max(2, static_cast<int>(layout.columns.size()));
    // The width counts at least two columns: 2*175+4 = 354.
    layout.nWidth = nColumns * kColumnWidth + 4;
    // With h 20 and 3 rows, the height is 20+63+123 = 206.
    layout.nHeight = h + (h + 1) * nRows + 123;
    return layout;
}

int XTPSwitcherNextIndex(const XTPSwitcherLayout& layout, int nKey)
{
    const int n = static_cast<int>(layout.entries.size());
    const int d = layout.nFirstDocument;
    const int s = layout.nSelected;
    int i = -1;
    switch (nKey)
    {
    case SwitcherKeyTab:
        // Cycles inside the group of the selection.
        i = s < 0 ? 0 : s + 1;
        if (i < n)
            i = i == d ? 0 : i;
        else
            i = d == n ? 0 : d;
        return i;
    case SwitcherKeyShiftTab:
        // Stepping back from 0 goes to the last pane (d-1). Stepping back from the first document
        // (s == d) goes to the last entry. Either way the selection stays in its group.
        i = s < 0 ? n - 1 : s - 1;
        if (i < 0)
            i = d > 0 ? d - 1 : n - 1;
        else if (i == d - 1 && s == d)
            i = n - 1;
        return i;
    case SwitcherKeyDown:
        i = s < 0 ? 0 : s + 1;
        return i >= n ? 0 : i;
    case SwitcherKeyUp:
        i = s - 1;
        return (s < 0 || i < 0) ? n - 1 : i;
    case SwitcherKeyLeft:
    case SwitcherKeyRight:
    {
        const int nColumns = static_cast<int>(layout.columns.size());
        // With one column, or no valid selection, left and right keep the selection as it is.
        if (nColumns < 2 || s < 0 || s >= n)
            return s;
        const XTPSwitcherEntry& entry = layout.entries[static_cast<size_t>(s)];
        int column = entry.column;
        if (nKey == SwitcherKeyLeft)
            column = column == 0 ? nColumns - 1 : column - 1;
        else
            column = column == nColumns - 1 ? 0 : column + 1;
        const std::pair<int, int>& range = layout.columns[static_cast<size_t>(column)];
        // The row is kept, but a shorter target column clamps it to that column's last entry.
        return std::min(range.first + entry.row, range.second);
    }
    default:
        return s;
    }
}
