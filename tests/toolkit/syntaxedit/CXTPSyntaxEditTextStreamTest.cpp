/*
 * Checks the stream that reads a buffer as one run of characters: each row followed by CR LF, plus
 * one more CR LF after the last row. EnsureBuffered returns the current character, Advance moves
 * on and may load more ahead, and SetOffset and PeekByte look around the current position. SeekTo,
 * PrevPos and NextPos work in row and column positions, with columns counting from 0. Tests cover
 * a bounded look-behind on long text, seeking across rows, peeking, and whether steps of any
 * length agree with single steps. They also cover CXTPSyntaxEditRowCol ordering and its key.
 */
#include "CXTPSyntaxEditTextStream.h"
#include "SyntaxEditTestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The deleter is a plain function pointer, so the stream is ended with InternalRelease rather than
// delete.
typedef std::unique_ptr<CXTPSyntaxEditTextStream, void (*)(CXTPSyntaxEditTextStream*)> StreamPtr;

StreamPtr MakeStream(CXTPSyntaxEditBufferManager* pBuffer)
{
    // A lambda without captures converts to the function-pointer deleter type.
    return StreamPtr(new CXTPSyntaxEditTextStream(pBuffer), [](CXTPSyntaxEditTextStream* p) { p->InternalRelease(); });
}

// Reads the stream to its end, one character at a time.
std::string ReadAll(CXTPSyntaxEditTextStream& stream)
{
    std::string text;
    // Reading starts from the first character; a null pointer or EOF ends the loop.
    const char* p = stream.EnsureBuffered(1);
    while (!stream.IsEOF() && p)
    {
        text.push_back(*p);
        // Moves one character and asks for 16 more to be loaded ahead.
        p = stream.Advance(1, 16);
    }
    return text;
}

TEST(CXTPSyntaxEditTextStream, ReadsRowsWithBreaksAndOneMoreBreak)
{
    BufferPtr pBuffer = MakeBuffer({"ab"});
    StreamPtr pStream = MakeStream(pBuffer.get());
    // One row "ab" reads as "ab\r\n\r\n": its own break, then the extra one.
    EXPECT_EQ(ReadAll(*pStream), "ab\r\n\r\n");
    EXPECT_TRUE(pStream->IsEOF());

    BufferPtr pEmpty = MakeBuffer();
    // With no rows, the stream is at EOF right away.
    EXPECT_TRUE(MakeStream(pEmpty.get())->IsEOF());
}

TEST(CXTPSyntaxEditTextStream, KeepsOnlyTheLookBehindOfALongText)
{
    std::vector<std::string> rows;
    for (int i = 0; i < 2000; ++i)
        rows.push_back("row " + std::to_string(i));
    BufferPtr pBuffer = MakeBuffer(rows);
    StreamPtr pStream = MakeStream(pBuffer.get());
    std::string text = ReadAll(*pStream);
    // 2000 rows are read whole, with the extra break at the end.
    std::string expected = TextOf(*pBuffer) + "\r\n\r\n";
    EXPECT_EQ(text, expected);
    // The look-behind stays at 100 characters, however much has been read.
    EXPECT_EQ(pStream->GetMaxBackOffset(), 100);
    // An offset of -1000 is clamped, and the test only expects it not to go below -612.
    EXPECT_GE(pStream->SetOffset(-1000), -100 - 512) << "not before the window's start";
}

struct SeekCase
{
    const char* name;
    CXTPSyntaxEditRowCol target;
    BOOL result;
    char current;  // the character at the position reached, 0 to skip
};

TEST(CXTPSyntaxEditTextStream, SeekForwardsAndBackwardsAcrossRows)
{
    std::vector<std::string> rows;
    // Row i+1 is a letter cycling from 'a' plus "0123456789", so 11 characters. Row 12 starts with
    // 'l', and column 11 of any row is its '\r'.
    for (int i = 0; i < 300; ++i)
        rows.push_back(std::string(1, static_cast<char>('a' + i % 26)) + "0123456789");
    BufferPtr pBuffer = MakeBuffer(rows);
    StreamPtr pStream = MakeStream(pBuffer.get());
    const SeekCase cases[] = {
        {"start", {1, 0}, TRUE, 'a'},
        {"far row", {250, 3}, TRUE, '2'},
        {"back to an earlier row", {12, 0}, TRUE, 'l'},
        {"the row's break", {40, 11}, TRUE, '\r'},
        {"past the row's end", {3, 40}, FALSE, 0},
        {"forward again", {299, 10}, TRUE, '9'},
        {"the break after the text", {301, 0}, TRUE, '\r'},
        {"past the text", {302, 0}, FALSE, 0},
    };
    for (const SeekCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pStream->SeekTo(c.target), c.result);
        // Failed seeks are not checked for position or character.
        if (!c.current)
            continue;
        EXPECT_EQ(pStream->GetCurPos(), c.target);
        EXPECT_EQ(*pStream->EnsureBuffered(1), c.current);
    }
    // The callback is polled during the seek, and TRUE makes it stop and return FALSE.
    EXPECT_FALSE(pStream->SeekTo({200, 0}, [] { return TRUE; })) << "a break stops the seek";
}

TEST(CXTPSyntaxEditTextStream, PositionsStepThroughRowLengths)
{
    BufferPtr pBuffer = MakeBuffer({"abc", "de", "f"});
    StreamPtr pStream = MakeStream(pBuffer.get());
    pStream->EnsureBuffered(100);
    CXTPSyntaxEditRowCol pos(3, 0);
    // Row 2 "de" is 4 characters with CR LF, so the position before (3,0) is (2,3). Before (1,0)
    // there is nothing, and the position stays put.
    pStream->PrevPos(pos);
    EXPECT_EQ(pos, CXTPSyntaxEditRowCol(2, 3)) << "row 2 is 4 characters with its break";
    pos = CXTPSyntaxEditRowCol(1, 0);
    pStream->PrevPos(pos);
    EXPECT_EQ(pos, CXTPSyntaxEditRowCol(1, 0));
    pos = CXTPSyntaxEditRowCol(1, 3);
    // From (1,3), the '\r' of "abc", four steps go through (1,4), (2,0) and (2,1) to (2,2).
    pStream->NextPos(pos, 4);
    EXPECT_EQ(pos, CXTPSyntaxEditRowCol(2, 2));
    EXPECT_EQ(pStream->GetRowLength(2, TRUE), 4);
    EXPECT_EQ(pStream->GetRowLength(2, FALSE), 2);
    // A row past the end has length 0.
    EXPECT_EQ(pStream->GetRowLength(9, TRUE), 0);
    // 8197 is 2 × 4096 + 5. The last check below shows the key cannot tell column 4096 from column
    // 0.
    EXPECT_EQ(CXTPSyntaxEditRowCol(2, 5).GetKey(), 8197u);
}

TEST(CXTPSyntaxEditTextStream, PeekOffsetLooksAheadAndBack)
{
    BufferPtr pBuffer = MakeBuffer({"abcdef"});
    StreamPtr pStream = MakeStream(pBuffer.get());
    pStream->SeekTo({1, 2});
    // From 'c' at (1,2), offset 2 shows 'e' and offset -2 shows 'a' without moving the position.
    EXPECT_EQ(pStream->SetOffset(2), 2);
    EXPECT_EQ(*pStream->EnsureBuffered(1), 'e');
    EXPECT_EQ(pStream->SetOffset(-2), -2);
    EXPECT_EQ(*pStream->EnsureBuffered(1), 'a');
    // PeekByte(1) gives the character under the current offset; after Advance(1), that is 'd'.
    EXPECT_EQ(pStream->PeekByte(1), 'a');
    pStream->SetOffset(0);
    EXPECT_EQ(*pStream->Advance(1), 'd');
    EXPECT_EQ(pStream->PeekByte(1), 'd');
    pStream->SeekTo({1, 6});
    // From the row's '\r' at (1,6), four steps pass its CR LF and the extra CR LF, which reaches
    // EOF.
    pStream->Advance(4, 16);
    EXPECT_TRUE(pStream->IsEOF());
    EXPECT_EQ(pStream->PeekByte(16), -1) << "nothing after the text";
}

// Steps of several characters reach the characters and positions that
// single steps reach, whatever is loaded ahead, across rows and breaks; a
// step without preload that uses up the loaded rows is not the text's end.
TEST(CXTPSyntaxEditTextStream, StepsOfAnyLengthReachWhatSingleStepsReach)
{
    // An empty row, a 701-character row and 40 more rows make steps cross breaks, empty rows and
    // long loads.
    std::vector<std::string> rows = {"ab", "", "cdefghijklmnop", "q"};
    rows.push_back(std::string(700, 'x') + "y");
    for (int i = 0; i < 40; ++i)
        rows.push_back("row " + std::to_string(i));
    BufferPtr pBuffer = MakeBuffer(rows);

    struct Seen
    {
        CXTPSyntaxEditRowCol pos;
        char ch;
    };
    // The reference: the position and character reached by each single step.
    std::vector<Seen> single;
    {
        StreamPtr pStream = MakeStream(pBuffer.get());
        // Without preload: each step loads no more than the step.
        for (const char* p = pStream->EnsureBuffered(1); !pStream->IsEOF() && p; p = pStream->Advance(1))
            single.push_back({pStream->GetCurPos(), *p});
    }
    // Every step length is tried with every preload, and each checks every nStep-th entry of the
    // reference.
    for (int nStep : {1, 2, 3, 5, 17, 64, 600})
    {
        for (int nPreload : {0, 16, 1024})
        {
            SCOPED_TRACE("step " + std::to_string(nStep) + " preload " + std::to_string(nPreload));
            StreamPtr pStream = MakeStream(pBuffer.get());
            const char* p = pStream->EnsureBuffered(1);
            for (size_t at = 0; at < single.size(); at += static_cast<size_t>(nStep))
            {
                ASSERT_FALSE(pStream->IsEOF()) << "at " << at;
                EXPECT_EQ(pStream->GetCurPos(), single[at].pos) << "at " << at;
                EXPECT_EQ(*p, single[at].ch) << "at " << at;
                p = pStream->Advance(nStep, nPreload);
            }
            // The step past the last entry must land on EOF, not stop early because the loaded
            // rows ran out.
            EXPECT_TRUE(pStream->IsEOF());
        }
    }
}

TEST(CXTPSyntaxEditRowCol, ComparesRowFirst)
{
    // Rows are compared first, so (2,9) is less than (3,1) despite its larger column.
    CXTPSyntaxEditRowCol a(2, 9), b(3, 1);
    EXPECT_TRUE(a.IsLess(b));
    EXPECT_TRUE(b.IsGreater(a));
    EXPECT_TRUE(a.IsLessOrEqual(a));
    EXPECT_TRUE(b.IsGreaterOrEqual(b));
    // A default position is not set.
    EXPECT_FALSE(CXTPSyntaxEditRowCol().IsSet());
    EXPECT_EQ(CXTPSyntaxEditRowCol(1, 4096).GetKey(), CXTPSyntaxEditRowCol(1, 0).GetKey());
}
}  // namespace
