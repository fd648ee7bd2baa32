/*
 * Tests the line marks manager through its public calls. Marks of named types are set per row and
 * read back in row order. They are shifted or dropped when rows are inserted or removed, found by
 * walking from a row, replaced, toggled and removed. A pointer value's free function is checked to
 * run only after its last holder lets go. MarkRows lists one type's rows by walking its positions.
 */
#include "CXTPSyntaxEditLineMarksManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<int> MarkRows(const CXTPSyntaxEditLineMarksManager& marks, LPCTSTR lpszType)
{
    std::vector<int> rows;
    POSITION pos = marks.GetFirstMarkPosition(lpszType);
    while (pos)
        rows.push_back(marks.GetNextMark(pos, lpszType)->nRow);
    return rows;
}

struct AdjustCase
{
    const char* name;
    std::vector<int> before;
    int firstRow, lastRow, action;
    std::vector<int> after;
};

TEST(CXTPSyntaxEditLineMarksManager, AdjustRowsShiftsAndDropsMarks)
{
    // The shift is lastRow - firstRow. Inserting 5..8 moves 5 to 8 and 7 to 10, and 4 stays.
    // Removing 5..8 keeps row 5, drops 6, 7 and 8, and moves 12 to 9. Reversed bounds act as 5..8.
    const AdjustCase cases[] = {
        {"three rows inserted at row 5", {4, 5, 7}, 5, 8, xtpEditLMA_RowsInserted, {4, 8, 10}},
        {"rows 5 to 8 removed", {4, 5, 6, 7, 8, 12}, 5, 8, xtpEditLMA_RowsRemoved, {4, 5, 9}},
        {"rows given in reverse order", {4, 9}, 8, 5, xtpEditLMA_RowsRemoved, {4, 6}},
        {"nothing after the change", {1, 2}, 5, 6, xtpEditLMA_RowsInserted, {1, 2}},
        {"one row removed", {3, 4}, 3, 4, xtpEditLMA_RowsRemoved, {3}},
    };
    for (const AdjustCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CXTPSyntaxEditLineMarksManager marks;
        for (int nRow : c.before)
        {
            marks.SetMark(nRow, xtpEditLMT_Bookmark);
            // The same rows go under two types, so the check can show that both move.
            marks.SetMark(nRow, xtpEditLMT_Breakpoint);
        }
        marks.AdjustRows(c.firstRow, c.lastRow, c.action);
        EXPECT_EQ(MarkRows(marks, xtpEditLMT_Bookmark), c.after);
        EXPECT_EQ(MarkRows(marks, xtpEditLMT_Breakpoint), c.after) << "every type moves";
    }
}

TEST(CXTPSyntaxEditLineMarksManager, FindWalksTheSortedMarks)
{
    CXTPSyntaxEditLineMarksManager marks;
    for (int nRow : {10, 3, 7})
        marks.SetMark(nRow, xtpEditLMT_Bookmark);
    // Marks sorted are 3, 7, 10. Find returns the 1-based place of the mark found and writes its
    // row back: from 4 the next is 7, the second.
    int nRow = 4;
    EXPECT_EQ(marks.FindNextMark(nRow, xtpEditLMT_Bookmark), 2);
    EXPECT_EQ(nRow, 7);
    nRow = 7;
    // Searching back from 7 finds the mark on 7 itself.
    EXPECT_EQ(marks.FindPrevMark(nRow, xtpEditLMT_Bookmark), 2);
    EXPECT_EQ(nRow, 7);
    nRow = 2;
    EXPECT_EQ(marks.FindPrevMark(nRow, xtpEditLMT_Bookmark), 0);
    // Nothing found returns 0 and sets the row to -1.
    EXPECT_EQ(nRow, -1);
    nRow = 11;
    EXPECT_EQ(marks.FindNextMark(nRow, xtpEditLMT_Bookmark), 0);
    EXPECT_EQ(nRow, -1);
    EXPECT_EQ(marks.FindLastMark(xtpEditLMT_Bookmark), 3);
    // GetMarkAt counts from 1, so 1 is row 3 and 4 is past the three marks.
    EXPECT_EQ(marks.GetMarkAt(1, xtpEditLMT_Bookmark)->nRow, 3);
    EXPECT_EQ(marks.GetMarkAt(4, xtpEditLMT_Bookmark), nullptr);
    EXPECT_EQ(marks.GetMarkCount("bookmark"), 0) << "names compare exactly";
    nRow = 1;
    EXPECT_EQ(marks.FindNextMark(nRow, "Missing"), 0);
    EXPECT_EQ(marks.GetFirstMarkPosition("Missing"), nullptr);
}

TEST(CXTPSyntaxEditLineMarksManager, SetReplacesAndToggleRemoves)
{
    CXTPSyntaxEditLineMarksManager marks;
    CXTPSyntaxEditLineMarkValue one, two, out;
    one.SetInt(1);
    two.SetInt64(0x100000002LL);
    marks.SetMark(5, xtpEditLMT_Breakpoint, &one);
    // Setting the same row and type again replaces the value; the count stays 1.
    marks.SetMark(5, xtpEditLMT_Breakpoint, &two);
    EXPECT_EQ(marks.GetMarkCount(xtpEditLMT_Breakpoint), 1);
    ASSERT_TRUE(marks.HasMark(5, xtpEditLMT_Breakpoint, &out));
    // 0x100000002 needs more than 32 bits, so it must come back as the 64-bit kind.
    EXPECT_EQ(out.GetKind(), CXTPSyntaxEditLineMarkValue::kindInt64);
    EXPECT_EQ(out.GetInt64(), 0x100000002LL);

    marks.ToggleMark(6, xtpEditLMT_Breakpoint, &one);
    // Two toggles with the same value add the mark and then remove it.
    marks.ToggleMark(6, xtpEditLMT_Breakpoint, &one);
    EXPECT_FALSE(marks.HasMark(6, xtpEditLMT_Breakpoint));
    // Row -1 matches no mark, so the mark on row 5 stays.
    marks.RemoveMark(-1, xtpEditLMT_Breakpoint);
    EXPECT_EQ(marks.GetMarkCount(xtpEditLMT_Breakpoint), 1);
    marks.RemoveAllMarks(xtpEditLMT_Breakpoint);
    EXPECT_EQ(marks.GetMarkCount(xtpEditLMT_Breakpoint), 0);
}

// Counts calls to CountFree, so the test can see when the int is freed.
int s_nFreed = 0;
void CountFree(void* p)
{
    ++s_nFreed;
    delete static_cast<int*>(p);
}

// The value, each mark and a copy read out share one pointer; CountFree runs once, only after the
// last holder lets go.
TEST(CXTPSyntaxEditLineMarksManager, PointerValueIsFreedOnceByTheLastMark)
{
    s_nFreed = 0;
    {
        CXTPSyntaxEditLineMarksManager marks;
        CXTPSyntaxEditLineMarkValue value;
        value.SetPtr(new int(7), CountFree);
        marks.SetMark(1, xtpEditLMT_Collapsed, &value);
        marks.SetMark(2, xtpEditLMT_Collapsed, &value);
        value.SetInt(0);  // the value lets go of its share
        marks.RemoveMark(1, xtpEditLMT_Collapsed);
        EXPECT_EQ(s_nFreed, 0);
        CXTPSyntaxEditLineMarkValue out;
        ASSERT_TRUE(marks.HasMark(2, xtpEditLMT_Collapsed, &out));
        EXPECT_EQ(*static_cast<int*>(out.GetPtr()), 7);
        marks.RemoveMark(2, xtpEditLMT_Collapsed);
        EXPECT_EQ(s_nFreed, 0) << "the copy read out still holds it";
    }
    EXPECT_EQ(s_nFreed, 1);

    CXTPSyntaxEditLineMarkValue typed;
    typed.SetPtr(new std::vector<int>(3, 1));  // freed with delete of its type
    EXPECT_NE(typed.GetPtr(), nullptr);
}
}  // namespace
