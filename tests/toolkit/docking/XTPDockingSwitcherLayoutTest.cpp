/*
 * Checks the docking switcher's layout logic. XTPBuildSwitcherLayout turns an XTPSwitcherSource,
 * which describes the panes, the documents and the opening key, into entries with pixel
 * rectangles, columns and a first selection. XTPSwitcherNextIndex then moves that selection for
 * one key. The tests build a layout once and then overwrite nSelected to try moves from chosen
 * starting points, so navigation depends only on the layout and its selection. Entries are indexed
 * with panes first, then the frame entry if there is one, then documents, and nFirstDocument marks
 * where the documents start.
 */
#include "XTPDockingSwitcherLayout.h"

#include <gtest/gtest.h>

namespace
{
// Builds a source with a fixed entry height of 20 pixels; bActiveChildFirst is true exactly when
// there are children, and bMDI is left as XTPSwitcherSource sets it.
XTPSwitcherSource Source(int nPanes, int nActivePane, int nChildren, bool bPanesFirst = false, bool bShift = false)
{
    XTPSwitcherSource source;
    source.nPanes = nPanes;
    source.nActivePane = nActivePane;
    source.nChildren = nChildren;
    source.bActiveChildFirst = nChildren > 0;
    source.bPanesFirst = bPanesFirst;
    source.bShift = bShift;
    source.nEntryHeight = 20;
    return source;
}
}  // namespace

TEST(XTPDockingSwitcherLayout, OpeningSelectsThePreviousDocumentOrTheNextPane)
{
    // Each case gives nSelected as it stands right after building. With panes, documents start at
    // index nPanes, so Source(2, 0, 3) puts documents at 2 to 4 and expects 3, the second of them.
    const struct
    {
        const char* name;
        XTPSwitcherSource source;
        int nSelected;
    } cases[] = {
        {"Ctrl+Tab, three children, no panes: the second child", Source(0, -1, 3), 1},
        {"Ctrl+Shift+Tab: the last child", Source(0, -1, 3, false, true), 2},
        {"Ctrl+Tab with a single child keeps it", Source(0, -1, 1), 0},
        {"Ctrl+Tab with panes: the document after the active one", Source(2, 0, 3), 3},
        {"Alt+F7: the pane after the active one", Source(3, 1, 2, true), 2},
        {"Alt+F7 from the last pane wraps to the first", Source(3, 2, 2, true), 0},
        {"Alt+Shift+F7: the previous pane", Source(3, 1, 2, true, true), 0},
        {"Alt+Shift+F7 from the first pane wraps to the last", Source(3, 0, 2, true, true), 2},
        {"Alt+F7 with no active pane: the first pane", Source(3, -1, 2, true), 0},
        {"Alt+F7 without panes behaves as Ctrl+Tab", Source(0, -1, 3, true), 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(XTPBuildSwitcherLayout(c.source).nSelected, c.nSelected);
    }
}

TEST(XTPDockingSwitcherLayout, SixteenChildrenFillTwoColumnsAndRightClampsTheRow)
{
    // A column holds 15 rows, so sixteen children need two columns. Each column is a (first, last)
    // entry index pair: 0 to 14, then 15 alone.
    XTPSwitcherLayout layout = XTPBuildSwitcherLayout(Source(0, -1, 16));
    ASSERT_EQ(layout.columns.size(), 2u);
    EXPECT_EQ(layout.columns[0], std::make_pair(0, 14));
    EXPECT_EQ(layout.columns[1], std::make_pair(15, 15));
    // Columns are 175 pixels apart, and entry 15 shares row 0 with entry 0.
    EXPECT_EQ(layout.entries[15].left, layout.entries[0].left + 175);
    EXPECT_EQ(layout.entries[15].top, layout.entries[0].top);
    // The width is two columns plus 4, which is 354.
    EXPECT_EQ(layout.nWidth, 2 * 175 + 4);
    // The height is the 20-pixel top, plus 21 pixels for each of the 15 rows of the taller column,
    // plus the fixed 123: 20 + 315 + 123 = 458.
    EXPECT_EQ(layout.nHeight, 20 + 21 * 15 + 123);
    // Row 3 of the first column: Right goes to the single entry of the next.
    layout.nSelected = 3;
    EXPECT_EQ(XTPSwitcherNextIndex(layout, SwitcherKeyRight), 15);
    // From there Right wraps to the first column, keeping row 0.
    layout.nSelected = 15;
    EXPECT_EQ(XTPSwitcherNextIndex(layout, SwitcherKeyRight), 0);
    // Left from entry 15 also reaches column 0 at row 0, because there are only two columns.
    EXPECT_EQ(XTPSwitcherNextIndex(layout, SwitcherKeyLeft), 0);
}

TEST(XTPDockingSwitcherLayout, GeometryOfPanesDocumentsAndTheFrameEntry)
{
    // A single child without panes: two columns' width at least.
    const XTPSwitcherLayout single = XTPBuildSwitcherLayout(Source(0, -1, 1));
    // Even a single entry gets the width of two 175-pixel columns plus 4.
    EXPECT_EQ(single.nWidth, 354);
    // Each entry is 163 pixels wide and starts 9 pixels into its column; the first row's top is
    // 33, which is the 20-pixel top plus 13.
    EXPECT_EQ(single.entries[0].left, 9);
    EXPECT_EQ(single.entries[0].right, 9 + 163);
    EXPECT_EQ(single.entries[0].top, 20 + 13);

    // Panes in column 0 from x 9 to 172, documents from x 184.
    const XTPSwitcherLayout mixed = XTPBuildSwitcherLayout(Source(3, 0, 2));
    EXPECT_EQ(mixed.entries[1].left, 9);
    EXPECT_EQ(mixed.entries[1].right, 172);
    // Row 1 sits one 21-pixel pitch below row 0, and its bottom adds the 20-pixel entry height.
    EXPECT_EQ(mixed.entries[1].top, 20 + 13 + 21);
    EXPECT_EQ(mixed.entries[1].bottom, 20 + 13 + 21 + 20);
    // Documents start one column over, at 9 + 175 = 184.
    EXPECT_EQ(mixed.entries[3].left, 184);
    EXPECT_EQ(mixed.entries[3].column, 1);
    EXPECT_EQ(mixed.nFirstDocument, 3);
    // The three pane rows outnumber the two document rows, so the height counts 3 rows.
    EXPECT_EQ(mixed.nHeight, 20 + 21 * 3 + 123);

    // Not an MDI frame: one entry for the frame, counted with the panes for
    // Tab and not as a row.
    XTPSwitcherSource frame = Source(2, -1, 0);
    frame.bMDI = false;
    const XTPSwitcherLayout framed = XTPBuildSwitcherLayout(frame);
    // The entries are panes 0 and 1, then the frame at 2. With no children, nFirstDocument is 3,
    // one past the last entry, and the frame starts selected.
    ASSERT_EQ(framed.entries.size(), 3u);
    EXPECT_EQ(framed.entries[2].kind, SwitcherEntryFrame);
    EXPECT_EQ(framed.nSelected, 2);
    EXPECT_EQ(framed.nFirstDocument, 3);
    // The height counts only the two pane rows; the frame adds none.
    EXPECT_EQ(framed.nHeight, 20 + 21 * 2 + 123);
}

TEST(XTPDockingSwitcherLayout, KeysCycleInsideTheirGroupOrRunThroughAll)
{
    // Three panes (0-2) and three documents (3-5).
    XTPSwitcherLayout layout = XTPBuildSwitcherLayout(Source(3, 0, 3));
    const struct
    {
        const char* name;
        int nFrom;
        int nKey;
        int nTo;
    } cases[] = {
        {"Tab from the last pane goes to the first pane", 2, SwitcherKeyTab, 0},
        {"Tab from the last document goes to the first document", 5, SwitcherKeyTab, 3},
        {"Tab inside the documents", 3, SwitcherKeyTab, 4},
        {"Tab with nothing selected", -1, SwitcherKeyTab, 0},
        {"Shift+Tab from the first pane goes to the last pane", 0, SwitcherKeyShiftTab, 2},
        {"Shift+Tab from the first document goes to the last document", 3, SwitcherKeyShiftTab, 5},
        {"Shift+Tab with nothing selected", -1, SwitcherKeyShiftTab, 5},
        {"Down from the last pane goes to the first document", 2, SwitcherKeyDown, 3},
        {"Down from the last entry wraps", 5, SwitcherKeyDown, 0},
        {"Up from the first entry wraps", 0, SwitcherKeyUp, 5},
        {"Up with nothing selected", -1, SwitcherKeyUp, 5},
        {"Right from pane row 1 to document row 1", 1, SwitcherKeyRight, 4},
        {"Left from document row 2 to pane row 2", 5, SwitcherKeyLeft, 2},
        {"Left from the first column wraps to the last", 0, SwitcherKeyLeft, 3},
    };
    // The same layout is reused for every case; only nSelected changes between cases.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        layout.nSelected = c.nFrom;
        EXPECT_EQ(XTPSwitcherNextIndex(layout, c.nKey), c.nTo);
    }
    // Without panes the documents are the only group.
    XTPSwitcherLayout documents = XTPBuildSwitcherLayout(Source(0, -1, 3));
    documents.nSelected = 0;
    // Shift+Tab from 0 wraps to 2, the last of the three documents.
    EXPECT_EQ(XTPSwitcherNextIndex(documents, SwitcherKeyShiftTab), 2);
    documents.nSelected = 2;
    EXPECT_EQ(XTPSwitcherNextIndex(documents, SwitcherKeyTab), 0);
}
