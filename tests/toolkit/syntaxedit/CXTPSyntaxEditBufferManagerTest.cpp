/*
 * Checks the text buffer's editing and measuring through tables of cases. Each case builds its own
 * buffer with MakeBuffer and compares RowsOf with the expected rows. Rows and character positions
 * count from 1, display columns expand tabs, and the default tab size is 4. Edits are also checked
 * through the undo history: what an edit records, and that Undo and Redo give the text back.
 * Further tests cover copying ranges into a memory file, column blocks, case changes, notices to a
 * parse engine, scheme registry events and line breaks.
 */
#include "CMemFile.h"
#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditParseEngine.h"
#include "SyntaxEditTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
// Row texts without their breaks, as RowsOf gives them.
typedef std::vector<std::string> Rows;

// One InsertText case: the position is a 1-based row and character position, and end is where
// InsertText reports that the inserted text ends.
struct InsertCase
{
    const char* name;
    Rows before;
    const char* text;
    int row;
    int charPos;
    BOOL overwrite;
    Rows after;
    CXTPSyntaxEditRowCol end;
};

TEST(CXTPSyntaxEditBufferManager, InsertTextAcrossRowsAndColumns)
{
    // Padding: "abc" with "xy" at position 10 gets 6 spaces, so "xy" fills 10 and 11 and the end
    // is 12. "\n\r" counts as one break and a lone "\r" as another, so "a\n\rb\rc" gives three
    // rows. A multi-line overwrite replaces only "b" with "X"; the rest, "cd", follows "Y" on the
    // new row. Empty text succeeds and reports column 4, the end of "abc".
    const InsertCase cases[] = {
        {"padding past the row's end", {"abc"}, "xy", 1, 10, FALSE, {"abc      xy"}, {1, 12}},
        {"break inside a row", {"ab"}, "1\r\n2", 1, 2, FALSE, {"a1", "2b"}, {2, 2}},
        {"text ending in a break", {"ab"}, "x\n", 1, 2, FALSE, {"ax", "b"}, {2, 1}},
        {"LF CR and a lone CR split too", {""}, "a\n\rb\rc", 1, 1, FALSE, {"a", "b", "c"}, {3, 2}},
        {"row past the end creates empty rows", {"a"}, "z", 4, 1, FALSE, {"a", "", "", "z"}, {4, 2}},
        {"into an empty buffer", {}, "q", 1, 1, FALSE, {"q"}, {1, 2}},
        {"overwrite replaces the first line's length", {"abc"}, "XY", 1, 1, TRUE, {"XYc"}, {1, 3}},
        {"overwrite stops at the row's end", {"abc"}, "WXYZ", 1, 2, TRUE, {"aWXYZ"}, {1, 6}},
        {"overwrite of several lines replaces on the first row only", {"abcd"}, "X\r\nY", 1, 2, TRUE,
         {"aX", "Ycd"}, {2, 2}},
        {"tab kept as a byte", {"a\tb"}, "\t", 1, 3, FALSE, {"a\t\tb"}, {1, 4}},
        {"empty text changes nothing", {"abc"}, "", 1, 2, FALSE, {"abc"}, {1, 4}},
    };
    for (const InsertCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        BufferPtr pBuffer = MakeBuffer(c.before);
        pBuffer->SetOverwriteFlag(c.overwrite);
        CXTPSyntaxEditRowCol end;
        EXPECT_TRUE(pBuffer->InsertText(c.text, c.row, c.charPos, TRUE, &end));
        EXPECT_EQ(RowsOf(*pBuffer), c.after);
        EXPECT_EQ(end.nLine, c.end.nLine);
        EXPECT_EQ(end.nCol, c.end.nCol);
    }
}

TEST(CXTPSyntaxEditBufferManager, InsertRefusesPositionsBeforeTheText)
{
    // Row 0, position 0 and a null text are all refused, and a refusal leaves no undo record.
    BufferPtr pBuffer = MakeBuffer({"abc"});
    EXPECT_FALSE(pBuffer->InsertText("x", 0, 1));
    EXPECT_FALSE(pBuffer->InsertText("x", 1, 0));
    EXPECT_FALSE(pBuffer->InsertText(nullptr, 1, 1));
    EXPECT_EQ(RowsOf(*pBuffer), Rows({"abc"}));
    EXPECT_FALSE(pBuffer->GetUndoHistory()->CanUndo());
}

TEST(CXTPSyntaxEditBufferManager, OverwriteRecordsReplaceOnlyWhenTextWasReplaced)
{
    BufferPtr pBuffer = MakeBuffer({"abc"});
    pBuffer->SetOverwriteFlag(TRUE);
    // Overwriting "ab" records a grouped entry whose text reads "Multiple operationsXY", and a
    // single Undo takes the whole group back.
    pBuffer->InsertText("XY", 1, 1);
    EXPECT_EQ(pBuffer->GetUndoHistory()->GetUndoText(), "Multiple operationsXY");
    CXTPSyntaxEditRowCol first, last;
    pBuffer->GetUndoHistory()->Undo(first, last);
    EXPECT_EQ(RowsOf(*pBuffer), Rows({"abc"}));

    // Column 4 is just past "abc", so nothing is overwritten and a plain insert is recorded.
    pBuffer->InsertText("XY", 1, 4);  // at the row's end nothing is replaced
    EXPECT_EQ(pBuffer->GetUndoHistory()->GetUndoText(), "Insert: XY");
    EXPECT_TRUE(pBuffer->GetOverwriteFlag());
}

// With displayColumns the positions are tab-expanded columns, not character positions. deletedText
// null means the call must fail and record nothing.
struct DeleteCase
{
    const char* name;
    Rows before;
    int startRow, startPos, endRow, endPos;
    BOOL displayColumns;
    BOOL result;
    Rows after;
    const char* deletedText;  // the undo record's text
};

TEST(CXTPSyntaxEditBufferManager, DeleteTextAcrossRowsAndColumns)
{
    // Across three rows: (1,3) to (3,2) removes "cd", "efgh", "i" and two breaks, joining "ab" and
    // "jkl". Display column 3 of "\tx" lies inside the tab, so the deletion starts after the tab
    // and "x" goes. An end row past the text stops at the end of the last row.
    const DeleteCase cases[] = {
        {"across three rows", {"abcd", "efgh", "ijkl"}, 1, 3, 3, 2, FALSE, TRUE, {"abjkl"}, "cd\r\nefgh\r\ni"},
        {"inside one row", {"abcdef"}, 1, 2, 1, 5, FALSE, TRUE, {"aef"}, "bcd"},
        {"inverted ends are ordered", {"abcdef"}, 1, 5, 1, 2, FALSE, TRUE, {"aef"}, "bcd"},
        {"row break only", {"ab", "cd"}, 1, 3, 2, 1, FALSE, TRUE, {"abcd"}, "\r\n"},
        {"display column inside a tab", {"\tx", "yz"}, 1, 3, 2, 2, TRUE, TRUE, {"\tz"}, "x\r\ny"},
        {"end row past the text", {"ab", "cd"}, 1, 2, 5, 1, FALSE, TRUE, {"a"}, "b\r\ncd"},
        {"end row past the text in display columns", {"ab", "c\td"}, 1, 2, 5, 1, TRUE, TRUE, {"a"}, "b\r\nc\td"},
        {"start row past the text", {"ab"}, 3, 1, 4, 1, FALSE, FALSE, {"ab"}, nullptr},
        {"empty range", {"ab"}, 1, 2, 1, 2, FALSE, FALSE, {"ab"}, nullptr},
        {"start past the row's end", {"ab"}, 1, 5, 1, 7, FALSE, FALSE, {"ab"}, nullptr},
        {"position 0", {"ab"}, 1, 0, 1, 2, FALSE, FALSE, {"ab"}, nullptr},
    };
    for (const DeleteCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        BufferPtr pBuffer = MakeBuffer(c.before);
        EXPECT_EQ(pBuffer->DeleteText(c.startRow, c.startPos, c.endRow, c.endPos, TRUE, c.displayColumns), c.result);
        EXPECT_EQ(RowsOf(*pBuffer), c.after);
        CXTPSyntaxEditUndoHistory* pHistory = pBuffer->GetUndoHistory();
        // An undo record exists exactly when the case expects deleted text.
        EXPECT_EQ(pHistory->CanUndo(), c.deletedText != nullptr);
        if (!c.deletedText)
            continue;
        EXPECT_EQ(pHistory->GetUndoText(), CString("Delete: ") + c.deletedText);
        CXTPSyntaxEditRowCol first, last;
        pHistory->Undo(first, last);
        EXPECT_EQ(RowsOf(*pBuffer), c.before) << "undo gives the text back";
    }
}

// The column is a 1-based display column; offset is the 0-based character index it maps to.
struct ColumnCase
{
    const char* row;
    int tabSize;
    int column;
    int offset;  // ColumnToOffset(column)
};

TEST(CXTPSyntaxEditBufferManager, ColumnToOffsetExpandsTabs)
{
    // A column inside a tab maps forward, past the tab. In "\tx" with size 4, column 1 gives 0,
    // and columns 3 and 5 give 1. In "ab\tc" the tab fills columns 3 and 4, so columns 4 and 5
    // both give 3. Columns past the row are cut to its length.
    const ColumnCase cases[] = {
        {"\tx", 4, 1, 0}, {"\tx", 4, 3, 1}, {"\tx", 4, 5, 1}, {"\tx", 4, 6, 2}, {"\tx", 4, 40, 2},
        {"ab\tc", 4, 4, 3}, {"ab\tc", 4, 5, 3}, {"ab\tc", 8, 9, 3}, {"", 4, 3, 0},
    };
    for (const ColumnCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.row) + " column " + std::to_string(c.column));
        BufferPtr pBuffer = MakeBuffer({c.row});
        pBuffer->SetTabSize(c.tabSize);
        EXPECT_EQ(pBuffer->ColumnToOffset(1, c.column), c.offset);
    }
}

TEST(CXTPSyntaxEditBufferManager, OffsetToColumnExpandsTabs)
{
    BufferPtr pBuffer = MakeBuffer({"\tx", "ab\tc"});
    pBuffer->SetTabSize(4);
    // Offset 1 in "\tx" is past the tab, which ends at column 4, so it is column 5. In "ab\tc"
    // offset 3 ("c") is also column 5.
    EXPECT_EQ(pBuffer->OffsetToColumn(1, 0), 1);
    EXPECT_EQ(pBuffer->OffsetToColumn(1, 1), 5);
    EXPECT_EQ(pBuffer->OffsetToColumn(1, 2), 6);
    EXPECT_EQ(pBuffer->OffsetToColumn(1, 99), 6);  // cut to the row
    EXPECT_EQ(pBuffer->OffsetToColumn(2, 3), 5);
    EXPECT_EQ(pBuffer->OffsetToColumn(9, 3), 1);   // a missing row
}

TEST(CXTPSyntaxEditBufferManager, TabSizeOutsideWhatTheOptionsAllowIsRefused)
{
    BufferPtr pBuffer = MakeBuffer({"\tx"});
    // Sizes 0 and 65 are refused and leave the default 4.
    EXPECT_FALSE(pBuffer->SetTabSize(0));
    EXPECT_FALSE(pBuffer->SetTabSize(65));
    EXPECT_EQ(pBuffer->GetTabSize(), 4);
    EXPECT_EQ(pBuffer->OffsetToColumn(1, 1), 5);
    // The call reports FALSE, yet the new size 8 takes effect.
    EXPECT_FALSE(pBuffer->SetTabSize(8, TRUE)) << "no profile to write to";
    EXPECT_EQ(pBuffer->GetTabSize(), 8);
    EXPECT_TRUE(pBuffer->SetTabSize(64));
    // With size 64 the tab spans columns 1 to 64, so "x" is at 65.
    EXPECT_EQ(pBuffer->OffsetToColumn(1, 1), 65);
}

// A damaged profile: a tab size the options page would never write (1 to
// 64) gives the default, 4; a huge one would make every tab that many
// columns (and overflow the column count).
TEST(CXTPSyntaxEditBufferManager, TabSizeFromTheProfileOutsideTheOptionsIsTheDefault)
{
    struct ProfileCase
    {
        const char* name;
        int stored;
        int tabSize;
    };
    const ProfileCase cases[] = {
        {"smallest", 1, 1},    {"largest", 64, 64},  {"zero", 0, 4},
        {"too large", 65, 4}, {"negative", -8, 4}, {"damaged", 0x7fffffff, 4},
    };
    for (const ProfileCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        CMemoryProfile profile;
        // The scope makes the buffer created inside it read this stored tab size.
        profile.m_ints["Settings\\TabSize"] = test.stored;
        CProfileScope scope(&profile);
        BufferPtr pBuffer = MakeBuffer({"\t\tx"});
        EXPECT_EQ(test.tabSize, pBuffer->GetTabSize());
        // Offset 2 of "\t\tx" is past both tabs: with size 4 that is column 2 * 4 + 1 = 9.
        EXPECT_EQ(2 * test.tabSize + 1, pBuffer->OffsetToColumn(1, 2));
    }
}

// Copies a range into a memory file and reads it back as a string. Reading is skipped when nothing
// was written.
std::string GetTextOf(const CXTPSyntaxEditBufferManager& buffer, int startRow, int startColumn, int endRow,
                      int endColumn, BOOL bColumnMode, BOOL bForceCRLF = FALSE)
{
    CMemFile file;
    EXPECT_TRUE(buffer.GetText(startRow, startColumn, endRow, endColumn, &file, bColumnMode, bForceCRLF));
    std::string text(static_cast<size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    if (!text.empty())
        file.Read(&text[0], static_cast<UINT>(text.size()));
    return text;
}

TEST(CXTPSyntaxEditBufferManager, GetTextOfRangesAndColumnBlocks)
{
    BufferPtr pBuffer = MakeBuffer({"abcdef", "gh", "ijklmn"});
    // Within a row the end column is exclusive: (1,3) to (3,2) starts at "c" and takes only "i"
    // from row 3.
    EXPECT_EQ(GetTextOf(*pBuffer, 1, 3, 3, 2, FALSE), "cdef\r\ngh\r\ni");
    EXPECT_EQ(GetTextOf(*pBuffer, 3, 2, 1, 3, FALSE), "cdef\r\ngh\r\ni") << "ends swapped";
    EXPECT_EQ(GetTextOf(*pBuffer, 1, 5, 1, 2, FALSE), "bcd");
    // Column mode takes columns 2 and 3 of every row. "gh" has only "h" there, so a space pads it,
    // and every row, the last included, ends with a break.
    EXPECT_EQ(GetTextOf(*pBuffer, 1, 2, 3, 4, TRUE), "bc\r\nh \r\njk\r\n") << "column block padded";
    pBuffer->SetEOLKind(xtpEditEOLLf);
    EXPECT_EQ(GetTextOf(*pBuffer, 1, 6, 2, 2, FALSE), "f\ng");
    EXPECT_EQ(GetTextOf(*pBuffer, 1, 6, 2, 2, FALSE, TRUE), "f\r\ng");
}

TEST(CXTPSyntaxEditBufferManager, InsertTextBlockKeepsTheDisplayColumn)
{
    BufferPtr pBuffer = MakeBuffer({"\tabc", "x", "12345678"});
    CXTPSyntaxEditRowCol end;
    // Char position 2 of row 1 is display column 5.
    ASSERT_TRUE(pBuffer->InsertTextBlock("AA\r\nBB\r\nCC\r\nDD", 1, 2, TRUE, &end));
    EXPECT_EQ(RowsOf(*pBuffer), Rows({"\tAAabc", "x   BB", "1234CC5678", "    DD"}));
    EXPECT_EQ(end.nLine, 4);
    EXPECT_EQ(end.nCol, 7);
    CXTPSyntaxEditUndoHistory* pHistory = pBuffer->GetUndoHistory();
    EXPECT_EQ(pHistory->GetStepCount(), 1) << "one undo step";
    CXTPSyntaxEditRowCol first, last;
    pHistory->Undo(first, last);
    // The padding and the row made past the end go with the undo: the text
    // is the one before the insert (a save point there says "unmodified").
    EXPECT_EQ(RowsOf(*pBuffer), Rows({"\tabc", "x", "12345678"}));
    pHistory->Redo(first, last);
    EXPECT_EQ(RowsOf(*pBuffer), Rows({"\tAAabc", "x   BB", "1234CC5678", "    DD"}));
}

TEST(CXTPSyntaxEditBufferManager, ChangeCaseBetweenDisplayColumns)
{
    BufferPtr pBuffer = MakeBuffer({"\tabcDEF"});
    // In "\tabcDEF" the tab fills columns 1 to 4, so "a" is at 5 and "E" at 9. Columns 6 to 9
    // upper-case "b", "c" and the already upper "D"; the end column is exclusive.
    ASSERT_TRUE(pBuffer->ChangeCase(1, 6, 9, TRUE));
    EXPECT_EQ(RowsOf(*pBuffer), Rows({"\taBCDEF"}));
    // Swapped ends are put in order: columns 5 to 9 lower-case "aBCD" and leave "E" at 9. A row
    // that is missing gives FALSE.
    ASSERT_TRUE(pBuffer->ChangeCase(1, 9, 5, FALSE));
    EXPECT_EQ(RowsOf(*pBuffer), Rows({"\tabcdEF"}));
    EXPECT_FALSE(pBuffer->ChangeCase(2, 1, 3, TRUE));
    CXTPSyntaxEditRowCol first, last;
    pBuffer->GetUndoHistory()->Undo(first, last);
    pBuffer->GetUndoHistory()->Undo(first, last);
    EXPECT_EQ(RowsOf(*pBuffer), Rows({"\tabcDEF"}));
}

TEST(CXTPSyntaxEditBufferManager, EstimateTextSizeRoundsUpToKilobytes)
{
    BufferPtr pBuffer = MakeBuffer();
    // Each estimate is a whole number of 1024 bytes: one row gives 1024 whatever the second
    // argument, and 100 rows give 3072.
    EXPECT_EQ(pBuffer->EstimateTextSize(1, 1), 1024);
    EXPECT_EQ(pBuffer->EstimateTextSize(1, 35), 1024);
    EXPECT_EQ(pBuffer->EstimateTextSize(100, 1), 3072);
}

// An engine that records the edits it is told of.
class CRecordingEngine : public CXTPSyntaxEditParseEngine
{
public:
    void OnTextEdited(const CXTPSyntaxEditRowCol& start, const CXTPSyntaxEditRowCol& end, int nAction,
                      CXTPSyntaxEditBufferManager*) override
    {
        // Records the positions as the engine gets them, with no conversion.
        m_edits.push_back({start.nLine, start.nCol, end.nLine, end.nCol, nAction});
    }
    std::vector<std::vector<int>> m_edits;  // start row, column, end row, column, action
};

TEST(CXTPSyntaxEditBufferManager, UndoCommandsTellTheParseEngine)
{
    BufferPtr pBuffer = MakeBuffer({"abc"});
    auto* pEngine = new CRecordingEngine;
    pBuffer->SetParseEngine(pEngine);
    pBuffer->InsertText("x", 1, 2);
    // The undo history's own Undo and Redo are what reach the engine: Undo reports action 2 and
    // Redo action 1, over the same range.
    EXPECT_TRUE(pEngine->m_edits.empty()) << "the buffer's own edits are the control's to report";
    CXTPSyntaxEditRowCol first, last;
    pBuffer->GetUndoHistory()->Undo(first, last);
    pBuffer->GetUndoHistory()->Redo(first, last);
    // The engine counts columns from 0: "x" at char position 2 is (1, 1) to (1, 2).
    EXPECT_EQ(pEngine->m_edits, (std::vector<std::vector<int>>{{1, 1, 1, 2, 2}, {1, 1, 1, 2, 1}}));
}
}  // namespace

#include "CXTPSyntaxEditSchemeRegistry.h"

namespace
{
// Scheme registry events reach the buffer and are passed on to the buffer's
// subscribers only where they changed the buffer's colouring.
TEST(CXTPSyntaxEditBufferManager, RegistryEventsArePassedOn)
{
    // The sink listens on the buffer's codes 10, 11 and 12. The three registry events together
    // make the buffer resend 12 and then 10, and never 11.
    BufferPtr pBuffer = MakeBuffer({"x"});
    struct Resent
    {
        void On(XTP_NOTIFY_CODE code, WPARAM, LPARAM) { codes.push_back(code); }
        std::vector<int> codes;
    } resent;
    CXTPNotificationSinkImpl sink;
    for (int code : {10, 11, 12})
        sink.Advise(pBuffer->GetConnection(), code, &resent, &Resent::On);
    CXTPNotificationSource* pRegistryEvents = pBuffer->GetSchemeRegistry()->GetConnection();
    pRegistryEvents->SendEvent(xtpEditOnConfigReloaded, 0, 0);
    pRegistryEvents->SendEvent(xtpEditOnThemeReloaded, 0, 0);   // no schema: nothing
    pRegistryEvents->SendEvent(xtpEditOnSchemeReloaded, 0, 0);  // removed, and none serves the file
    EXPECT_EQ(resent.codes, std::vector<int>({12, 10}));
    // With colouring off the same registry event is not passed on.
    pBuffer->SetSyntaxColor(FALSE);
    pRegistryEvents->SendEvent(xtpEditOnConfigReloaded, 0, 0);
    EXPECT_EQ(resent.codes.size(), 2u) << "colouring off";
    pBuffer->SetConfigFile("SyntaxEdit.ini");
    EXPECT_EQ(pBuffer->GetConfigFile(), "SyntaxEdit.ini");
}

// The text core's own registry reads no files: it keeps the path and says
// that nothing was loaded.
TEST(CXTPSyntaxEditSchemeRegistry, TheCoresRegistryLoadsNoConfiguration)
{
    // Created with new and let go with InternalRelease at the end of the test.
    auto* pRegistry = new CXTPSyntaxEditSchemeRegistry;
    EXPECT_FALSE(pRegistry->SetConfigFile("SyntaxEdit.ini"));
    EXPECT_EQ(pRegistry->GetConfigFile(), "SyntaxEdit.ini");
    EXPECT_EQ(pRegistry->FindScheme(".c"), nullptr);
    pRegistry->InternalRelease();
}
}  // namespace

namespace
{
TEST(CXTPSyntaxEditBufferManager, LineTextWithItsBreak)
{
    BufferPtr pBuffer = MakeBuffer({"ab"});
    // GetLineText with TRUE adds the buffer's break, here LF CR. An explicit kind replaces it, and
    // a row past the text gives an empty string.
    pBuffer->SetEOLKind(xtpEditEOLLfCr);
    EXPECT_EQ(pBuffer->GetLineText(1, TRUE), "ab\n\r");
    EXPECT_EQ(pBuffer->GetLineText(1, TRUE, xtpEditEOLLf), "ab\n");
    EXPECT_EQ(pBuffer->GetLineText(1, TRUE, 7), "ab\n\r") << "a kind outside 0..2: the buffer's";
    EXPECT_EQ(pBuffer->GetLineText(5), "");
    // A kind outside the known ones falls back to CR LF.
    pBuffer->SetEOLKind(9);
    EXPECT_STREQ(pBuffer->GetEOLText(), "\r\n");

    const char text[] = "x\r\ny";
    // The CR at text + 1 counts as a break with FALSE, and the position just after the break, text
    // + 3, counts with TRUE. The LF inside the pair, taken alone with FALSE, does not.
    EXPECT_TRUE(pBuffer->IsEOLAt(text + 1, FALSE));
    EXPECT_TRUE(pBuffer->IsEOLAt(text + 3, TRUE));
    EXPECT_FALSE(pBuffer->IsEOLAt(text + 2, FALSE));
}
}  // namespace
