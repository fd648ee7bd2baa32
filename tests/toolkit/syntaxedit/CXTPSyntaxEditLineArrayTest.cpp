/*
 * Checks the row array against a plain std::vector model through thousands of seeded random
 * inserts, removals, writes and byte deletes. Indexes may lie beyond the end. A second test probes
 * the edges: reads past the end give empty text, and writes past the end grow the array with empty
 * rows. It also checks that byte deletes with bad arguments fail, and how filled inserts pad a
 * row.
 */
#include "CXTPSyntaxEditLineArray.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{
// Reads every slot up to GetSize, which the edge test shows can exceed GetRowCount.
std::vector<std::string> Contents(const CXTPSyntaxEditLineArray& lines)
{
    std::vector<std::string> rows;
    for (int i = 0; i < lines.GetSize(); ++i)
        rows.emplace_back(lines.GetRowText(i).GetString());
    return rows;
}

// Inserts, removals and writes at places spread over the array, checked
// against a plain array after every step: the gap moves back and forth and
// grows many times.
TEST(CXTPSyntaxEditLineArray, MatchesAPlainArrayThroughMixedEdits)
{
    CXTPSyntaxEditLineArray lines;
    std::vector<std::string> model;
    // A fixed seed, so a failing step repeats on every run.
    std::mt19937 random(1234);
    for (int step = 0; step < 3000; ++step)
    {
        int nSize = static_cast<int>(model.size());
        // Indexes up to two past the end are drawn, so every edit is also tried beyond the array.
        int nIndex = static_cast<int>(random() % static_cast<unsigned>(nSize + 3));
        std::string text = "r" + std::to_string(step);
        switch (random() % 4)
        {
        case 0:
        {
            int nCount = 1 + static_cast<int>(random() % 5);
            std::vector<CString> rows;
            for (int i = 0; i < nCount; ++i)
                rows.emplace_back((text + "." + std::to_string(i)).c_str());
            lines.InsertRows(nIndex, std::move(rows));
            // Inserting past the end pads the model with empty rows up to nIndex; the array must
            // pad the same way for the contents to match.
            if (nIndex >= nSize)
                model.resize(static_cast<size_t>(nIndex));
            for (int i = 0; i < nCount; ++i)
            {
                std::string row = text + "." + std::to_string(i);
                if (nIndex >= nSize)
                    model.push_back(row);
                else
                    model.insert(model.begin() + nIndex + i, row);
            }
            break;
        }
        case 1:
        {
            int nCount = 1 + static_cast<int>(random() % 4);
            lines.RemoveRows(nIndex, nCount);
            // Removal past the end changes nothing; a count that reaches past the end stops there,
            // e.g. size 5, index 3, count 4 erases rows 3 and 4 only.
            if (nIndex < nSize)
                model.erase(model.begin() + nIndex, model.begin() + std::min(nSize, nIndex + nCount));
            break;
        }
        case 2:
            lines.SetRow(nIndex, text.c_str());
            if (nIndex >= nSize)
                model.resize(static_cast<size_t>(nIndex) + 1);
            model[static_cast<size_t>(nIndex)] = text;
            break;
        default:
            // The model changes only when the delete succeeds; it fails on empty rows and rows
            // outside the array.
            if (lines.DeleteBytes(nIndex, 0, 1))
                model[static_cast<size_t>(nIndex)].erase(0, 1);
            break;
        }
        ASSERT_EQ(Contents(lines), model) << "step " << step;
    }
    lines.RemoveAll();
    EXPECT_EQ(lines.GetSize(), 0);
    EXPECT_EQ(lines.GetRowCount(), 0);
}

TEST(CXTPSyntaxEditLineArray, RowOperationsAtTheEdges)
{
    CXTPSyntaxEditLineArray lines;
    EXPECT_EQ(lines.GetRowText(3), "");
    EXPECT_FALSE(lines.DeleteBytes(1, 0, 1)) << "a row outside the array";
    // Writing row 2 of an empty array gives three slots, rows 0 and 1 empty: GetSize 3,
    // GetRowCount 2.
    lines.SetRow(2, "abc");
    EXPECT_EQ(lines.GetSize(), 3);
    EXPECT_EQ(lines.GetRowCount(), 2);
    EXPECT_FALSE(lines.DeleteBytes(2, 3, 1)) << "offset at the row's end";
    EXPECT_FALSE(lines.DeleteBytes(2, -1, 1));
    EXPECT_FALSE(lines.DeleteBytes(2, 0, 0));
    EXPECT_FALSE(lines.DeleteBytes(1, 0, 1)) << "an empty row";
    // A count past the row's end is cut to it: "abc" from offset 1 keeps "a".
    EXPECT_TRUE(lines.DeleteBytes(2, 1, 99));
    EXPECT_EQ(lines.GetRowText(2), "a");
    // Offset 4 lies beyond "a" (length 1), so three fill characters come before the text.
    EXPECT_TRUE(lines.InsertWithFill(2, 4, "x", '.'));
    EXPECT_EQ(lines.GetRowText(2), "a...x");
    EXPECT_TRUE(lines.InsertWithFill(2, 9, "y", '\0'));
    EXPECT_EQ(lines.GetRowText(2), "a...xy") << "no fill: at the row's end";
    // Row 5 lies outside the array, so it is created and filled with two spaces; row 4 between
    // stays empty.
    EXPECT_TRUE(lines.InsertWithFill(5, 2, "z", ' '));
    EXPECT_EQ(lines.GetRowText(5), "  z");
    EXPECT_EQ(lines.GetRowText(4), "");
}
}  // namespace
