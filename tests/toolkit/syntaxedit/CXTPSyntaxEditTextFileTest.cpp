/*
 * Checks that raw bytes loaded into an edit buffer come back as the expected rows, line-break kind
 * and encoding, and that saving writes the expected bytes, including NULs, mixed breaks and UTF-16
 * with or without a byte-order mark. Each case loads through LoadBytes into a fresh buffer from
 * MakeBuffer and saves through SaveBytes. Further tests cover encoding detection on a memory file
 * and how load and save interact with the undo history's save point and the line marks. They also
 * cover the file name a load records, NULs through edits and undo, the refusal to save text that
 * lost characters, and the break used for edited rows.
 */
#include "CFile.h"
#include "CMemFile.h"
#include "CXTPSyntaxEditBufferManager.h"
#include "SyntaxEditTestHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
// Row texts in buffer order, as RowsOf returns them and the cases spell them.
typedef std::vector<std::string> Rows;

// One load-and-save case: the bytes read, the rows and flags the load must give, and the bytes a
// save must write.
struct RoundTripCase
{
    const char* name;
    std::string file;
    Rows rows;
    // In these cases 0 goes with a first break of CR LF, with a lone CR and with no break at all;
    // 1 goes with LF CR, and 2 with LF.
    int eolKind;
    BOOL unicode;
    std::string saved;  // what saving writes back
};

TEST(CXTPSyntaxEditTextFile, LoadAndSaveRoundTrips)
{
    // A final break adds an empty last row ("a\r\n" gives {"a", ""}), and an empty file gives no
    // rows. Mixed breaks are saved with the first break's kind: "a\r\nb\nc\rd" gives four rows,
    // kind 0, and saves as "a\r\nb\r\nc\r\nd". An odd length forces ANSI even with NULs inside.
    // UTF-16 found without a mark is saved with one, and a dangling byte after UTF-16 is dropped.
    const RoundTripCase cases[] = {
        {"CR LF with a final break", "a\r\n", {"a", ""}, 0, FALSE, "a\r\n"},
        {"LF", "a\nb", {"a", "b"}, 2, FALSE, "a\nb"},
        {"LF CR", "a\n\rb\n\r", {"a", "b", ""}, 1, FALSE, "a\n\rb\n\r"},
        {"mixed: the first break wins", "a\r\nb\nc\rd", {"a", "b", "c", "d"}, 0, FALSE, "a\r\nb\r\nc\r\nd"},
        {"a lone CR comes back as CR LF", "a\rb", {"a", "b"}, 0, FALSE, "a\r\nb"},
        {"a NUL is a character of its row", std::string("a\0b", 3), {std::string("a\0b", 3)}, 0, FALSE,
         std::string("a\0b", 3)},
        {"empty file", "", {}, 0, FALSE, ""},
        {"short even-length ASCII rows", "int a;\r\nint b;\r\nint c;", {"int a;", "int b;", "int c;"}, 0, FALSE,
         "int a;\r\nint b;\r\nint c;"},
        {"only a break", "\n", {"", ""}, 2, FALSE, "\n"},
        {"ANSI with bytes above 0x7F", "caf\xE9\r\nna\xEFve", {"caf\xE9", "na\xEFve"}, 0, FALSE,
         "caf\xE9\r\nna\xEFve"},
        {"odd length is ANSI", std::string("a\0\nb", 4) + "c", {std::string("a\0", 2), "bc"}, 2, FALSE,
         std::string("a\0\nbc", 5)},
        {"UTF-16 with a NUL character", Utf16(std::string("a\0b\r\n", 5), true), {std::string("a\0b", 3), ""}, 0,
         TRUE, Utf16(std::string("a\0b\r\n", 5), true)},
        {"UTF-16 with BOM", Utf16("ab\r\ncd", true), {"ab", "cd"}, 0, TRUE, Utf16("ab\r\ncd", true)},
        {"UTF-16 with BOM and bytes above 0x7F", Utf16("\xE9t\xE9\n", true), {"\xE9t\xE9", ""}, 2, TRUE,
         Utf16("\xE9t\xE9\n", true)},
        {"UTF-16 without BOM found by its break", Utf16("hello world, this is text\r\n", false),
         {"hello world, this is text", ""}, 0, TRUE, Utf16("hello world, this is text\r\n", true)},
        {"UTF-16 BOM alone", std::string("\xFF\xFE", 2), {}, 0, TRUE, std::string("\xFF\xFE", 2)},
        {"UTF-16 with a dangling byte", Utf16("ab", true) + "c", {"ab"}, 0, TRUE, Utf16("ab", true)},
    };
    // Each case gets its own buffer, so no rows, flags or history carry over between cases.
    for (const RoundTripCase& c : cases)
    {
        // Puts the case name into every failure message of this pass.
        SCOPED_TRACE(c.name);
        BufferPtr pBuffer = MakeBuffer();
        LoadBytes(*pBuffer, c.file);
        EXPECT_EQ(RowsOf(*pBuffer), c.rows);
        EXPECT_EQ(pBuffer->GetRowCount(), static_cast<int>(c.rows.size()));
        EXPECT_EQ(pBuffer->GetEOLKind(), c.eolKind);
        EXPECT_EQ(pBuffer->IsUnicode(), c.unicode);
        // A load by itself leaves the buffer unmodified.
        EXPECT_FALSE(pBuffer->IsModified());
        // The saved bytes can differ from the file: breaks become the first break's kind and a
        // byte-order mark is added.
        EXPECT_EQ(SaveBytes(*pBuffer), c.saved);
    }
}

// The bytes of one file and whether IsUnicodeFile must call them UTF-16.
struct DetectCase
{
    const char* name;
    std::string bytes;
    BOOL unicode;
};

TEST(CXTPSyntaxEditTextFile, EncodingDetection)
{
    // Each row is 40 bytes with its CR LF, so the 200 rows are far longer than the first kilobyte
    // and hold no zero byte.
    std::string longAnsi;
    for (int i = 0; i < 200; ++i)
        longAnsi += "int value = compute(a, b) + 42; // sum\r\n";
    // 602 characters and no break, so more than 1024 bytes as UTF-16 with no break for detection
    // to find.
    std::string longWide = Utf16(std::string(600, 'x') + "yz", false);
    // Even length with zero high bytes counts as UTF-16, while odd length, empty input and
    // even-length plain text count as ANSI. For example, "ab" is ANSI but "a\0b\0" is UTF-16.
    const DetectCase cases[] = {
        {"byte-order mark", std::string("\xFF\xFE", 2) + "ab", TRUE},
        {"a break with a zero high byte", std::string("x\0\n\0", 4), TRUE},
        {"short text with small high bytes", std::string("a\0b\0", 4), TRUE},
        {"short ASCII", "abcd", FALSE},
        {"long ASCII", longAnsi, FALSE},
        {"long UTF-16 without a break in the first kilobyte", longWide, TRUE},
        {"odd length", std::string("a\0b\0c", 5), FALSE},
        {"empty", "", FALSE},
        {"short even-length C rows", "int a;\r\nint b;\r\nint c;", FALSE},
        {"two letters", "ab", FALSE},
        {"short ANSI with high letters", "caf\xE9 na\xEFve", FALSE},
        {"ANSI rows of 1024 bytes and more", std::string(2048, 'q'), FALSE},
        {"short UTF-16 without a break", Utf16("int a;", false), TRUE},
        {"UTF-16 of Cyrillic without a break", std::string("\x10\x04\x11\x04\x12\x04\x13\x04", 8), TRUE},
    };
    for (const DetectCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // CMemFile takes a writable BYTE pointer, so each case works on its own copy of the bytes.
        std::string copy = c.bytes;
        // An empty case passes a null pointer with size 0 instead of indexing the empty string.
        CMemFile file(reinterpret_cast<BYTE*>(copy.empty() ? nullptr : &copy[0]), static_cast<UINT>(copy.size()));
        EXPECT_EQ(CXTPSyntaxEditBufferManager::IsUnicodeFile(&file), c.unicode);
    }
}

// A save moves the save point to the current step, so undoing the saved edit makes the buffer
// modified again.
TEST(CXTPSyntaxEditTextFile, SaveSetsTheSavePointAndUndoModifiesAgain)
{
    BufferPtr pBuffer = MakeBuffer({"abc"});
    pBuffer->InsertText("x", 1, 1);
    EXPECT_TRUE(pBuffer->IsModified());
    SaveBytes(*pBuffer);
    EXPECT_FALSE(pBuffer->IsModified());
    CXTPSyntaxEditRowCol first, last;
    pBuffer->GetUndoHistory()->Undo(first, last);
    EXPECT_TRUE(pBuffer->IsModified());
}

// A load replaces the rows, empties the undo history and clears the modified state, but the
// bookmark set on row 1 before it is still found on row 1.
TEST(CXTPSyntaxEditTextFile, LoadKeepsMarksAndEmptiesHistory)
{
    BufferPtr pBuffer = MakeBuffer({"abc"});
    pBuffer->InsertText("x", 1, 1);
    pBuffer->GetLineMarksManager()->SetMark(1, xtpEditLMT_Bookmark);
    LoadBytes(*pBuffer, "new\r\ntext");
    EXPECT_EQ(RowsOf(*pBuffer), Rows({"new", "text"}));
    EXPECT_FALSE(pBuffer->GetUndoHistory()->CanUndo());
    EXPECT_FALSE(pBuffer->IsModified());
    EXPECT_TRUE(pBuffer->GetLineMarksManager()->HasMark(1, xtpEditLMT_Bookmark));
}

// A name given to Load is kept whole, and no name with a memory file leaves it empty. With a disk
// file and no name, only the part from the last dot is kept.
TEST(CXTPSyntaxEditTextFile, FileNameBecomesTheExtension)
{
    BufferPtr pBuffer = MakeBuffer();
    CMemFile file;
    pBuffer->Load(&file, nullptr);
    EXPECT_EQ(pBuffer->GetFileName(), "");
    pBuffer->Load(&file, "given.name");
    EXPECT_EQ(pBuffer->GetFileName(), "given.name");

    // The name has two dots, so the expected ".c" shows the last dot is used.
    std::string path = ::testing::TempDir() + "syntaxedit-name.Test.c";
    {
        // The writer closes at the end of its scope, before the file is opened again for reading.
        CFile disk(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        disk.Write("x", 1);
    }
    CFile disk(path.c_str(), CFile::modeRead);
    pBuffer->Load(&disk, nullptr);
    EXPECT_EQ(pBuffer->GetFileName(), ".c");
    // The file is closed before std::remove so it is no longer held open.
    disk.Close();
    std::remove(path.c_str());
}

// A NUL of a file stays in its row through edits around it, their undo and
// a move of the text that holds it, and is saved as it was read.
TEST(CXTPSyntaxEditTextFile, NulBytesSurviveEditsUndoAndSave)
{
    BufferPtr pBuffer = MakeBuffer();
    const std::string file("ab\0cd\r\nef", 9);
    LoadBytes(*pBuffer, file);
    CXTPSyntaxEditRowCol first, last;
    // Columns count from 1, and the end column is not removed. From row 1 column 2 ('b') to row 2
    // column 2 ('f'), "ab\0cd" and "ef" join into "af".
    ASSERT_TRUE(pBuffer->DeleteText(1, 2, 2, 2, TRUE));
    EXPECT_EQ(RowsOf(*pBuffer), Rows({"af"}));
    pBuffer->GetUndoHistory()->Undo(first, last);
    EXPECT_EQ(RowsOf(*pBuffer), Rows({std::string("ab\0cd", 5), "ef"}));
    // Redo followed by Undo again checks that the redo path keeps the NUL as well.
    pBuffer->GetUndoHistory()->Redo(first, last);
    pBuffer->GetUndoHistory()->Undo(first, last);
    // The CString is built with length 3, so its NUL is part of the inserted text. Inserting at
    // row 2 column 2 turns "ef" into "ex\0yf".
    ASSERT_TRUE(pBuffer->InsertText(CString("x\0y", 3), 2, 2, TRUE));
    EXPECT_EQ(RowsOf(*pBuffer), Rows({std::string("ab\0cd", 5), std::string("ex\0yf", 5)}));
    // A block insert puts each line of the block at column 1 of the next row down: "1\0" goes to
    // row 1 and "2" to row 2.
    ASSERT_TRUE(pBuffer->InsertTextBlock(CString("1\0\r\n2", 5), 1, 1, TRUE));
    EXPECT_EQ(RowsOf(*pBuffer), Rows({std::string("1\0ab\0cd", 7), std::string("2ex\0yf", 6)}));
    // The two undos remove the block and the insert, so the save must give back the loaded bytes
    // exactly.
    pBuffer->GetUndoHistory()->Undo(first, last);
    pBuffer->GetUndoHistory()->Undo(first, last);
    EXPECT_EQ(SaveBytes(*pBuffer), file);
}

// A UTF-16 file with a character that the code page cannot hold: reading
// puts '?' in its place, and saving would make the loss permanent.
TEST(CXTPSyntaxEditTextFile, SaveRefusesTextThatLostCharacters)
{
    BufferPtr pBuffer = MakeBuffer();
    std::string file("\xFF\xFE" "a\0\x3B\x26" "b\0", 8);  // a, U+263B, b
    LoadBytes(*pBuffer, file);
    // The unrepresentable character is read as '?', and the buffer records that characters were
    // lost.
    EXPECT_TRUE(pBuffer->HasLostCharacters());
    EXPECT_EQ(RowsOf(*pBuffer), Rows({"a?b"}));
    bool bRefused = false;
    try
    {
        SaveBytes(*pBuffer);
    }
    catch (CXTPSyntaxEditEncodingException* e)
    {
        bRefused = true;
        EXPECT_NE(e->m_strMessage.Find("cannot represent"), -1);
        e->Delete();
    }
    EXPECT_TRUE(bRefused);

    // A new load without loss clears the flag, and saving works again.
    LoadBytes(*pBuffer, Utf16("ok", true));
    EXPECT_FALSE(pBuffer->HasLostCharacters());
    EXPECT_EQ(SaveBytes(*pBuffer), Utf16("ok", true));
}

TEST(CXTPSyntaxEditTextFile, EditedRowsAreSavedWithTheBufferBreak)
{
    BufferPtr pBuffer = MakeBuffer();
    // A final LF gives three rows, the last one empty, and LF becomes the buffer's break kind.
    LoadBytes(*pBuffer, "one\ntwo\n");
    // Inserting "1\n2" at the end of "two" splits that row. The save writes LF for the new break
    // as well, giving "one\ntwo1\n2\n".
    pBuffer->InsertText("1\n2", 2, 4);
    EXPECT_EQ(SaveBytes(*pBuffer), "one\ntwo1\n2\n");
}
}  // namespace
