#include "CXTPSyntaxEditHighlightSchema.h"
#include "CXTPSyntaxEditTextStream.h"
#include "LexerTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A schema that sets its own break event when a given number of blocks has
// been made: a parse broken off at an arbitrary step.
class CBreakingSchema : public CXTPSyntaxEditHighlightSchema
{
public:
    CXTPSyntaxEditParsedBlock* CreateBlock() override
    {
        if (m_nBreakAfter > 0 && --m_nBreakAfter == 0)
            GetBreakEvent()->SetEvent();
        return CXTPSyntaxEditHighlightSchema::CreateBlock();
    }
    int m_nBreakAfter = 0;
};

typedef CXTPSyntaxEditRefT<CBreakingSchema> CBreakingSchemaRef;

CBreakingSchemaRef MakeBreakingSchema()
{
    CBreakingSchemaRef schema;
    schema.Attach(new CBreakingSchema);
    // Without the scheme (read from the working folder) every chain is
    // empty and agrees with every other.
    std::string scheme = ShippedCScheme();
    EXPECT_FALSE(scheme.empty()) << "the shipped C scheme was not found";
    EXPECT_TRUE(schema->BuildRules(ParseScheme(scheme)));
    return schema;
}

// Everything the editor reads from a parsed chain: the blocks, every row's
// runs and the fold blocks.
std::string Snapshot(CXTPSyntaxEditHighlightSchema& schema, CXTPSyntaxEditBufferManager& buffer)
{
    std::string out = DescribeChain(schema);
    CStreamRef stream = MakeStream(buffer);
    CXTPSyntaxEditTextStyle defaultStyle;
    for (int nRow = 1; nRow <= buffer.GetRowCount(); ++nRow)
    {
        CArray<CXTPSyntaxEditTextStyle> runs;
        schema.GetRowColors(stream, nRow, 0, 0, defaultStyle, runs, nullptr, nullptr);
        int nPos = 0;
        for (INT_PTR i = 0; i < runs.GetSize(); ++i)
        {
            EXPECT_EQ(runs[i].nStart, nPos) << "row " << nRow << " runs " << DescribeRuns(runs);
            EXPECT_LT(runs[i].nStart, runs[i].nEnd) << "row " << nRow;
            nPos = runs[i].nEnd;
        }
        EXPECT_EQ(nPos, buffer.GetLineTextLength(nRow)) << "row " << nRow;
        out += "row " + std::to_string(nRow) + ": " + DescribeRuns(runs) + "\n";
    }
    CArray<CXTPSyntaxEditFoldBlock> folds;
    schema.GetCollapsableBlocks(-1, folds, nullptr);
    for (INT_PTR i = 0; i < folds.GetSize(); ++i)
        out += "fold " + std::to_string(folds[i].nStartRow) + ":" + std::to_string(folds[i].nStartCol) + "-" +
               std::to_string(folds[i].nEndRow) + ":" + std::to_string(folds[i].nEndCol) + " " +
               std::string(folds[i].strCollapsedText) + "\n";
    return out;
}

std::string FullParseSnapshot(CXTPSyntaxEditBufferManager& buffer)
{
    CSchemaRef fresh = MakeSchema(ShippedCScheme());
    ParseAll(*fresh, buffer);
    return Snapshot(*fresh, buffer);
}

// One edit in the lexer's coordinates: the text inserted at S, or the text
// between S and E deleted.
struct CEdit
{
    int nRow;
    int nCol;
    int nEndRow;  // deletions
    int nEndCol;
    std::string text;  // insertions
    int nBreakAfter;   // 0: the parse runs through

    std::string Describe() const
    {
        std::ostringstream out;
        if (text.empty())
            out << "delete " << nRow << ":" << nCol << "-" << nEndRow << ":" << nEndCol;
        else
        {
            std::string shown;
            for (char ch : text)
                shown += ch == '\r' ? std::string("\\r") : ch == '\n' ? std::string("\\n") : std::string(1, ch);
            out << "insert \"" << shown << "\" at " << nRow << ":" << nCol;
        }
        if (nBreakAfter)
            out << " (broken off after " << nBreakAfter << " blocks)";
        return out.str();
    }
};

// Applies the edit to the buffer and the schema as the parse engine does:
// the adjustment, then the incremental parse of the edited range, resumed
// after a break until it is done.
void ApplyEdit(CBreakingSchema& schema, CXTPSyntaxEditBufferManager& buffer, const CEdit& edit)
{
    CXTPSyntaxEditRowCol posStart(edit.nRow, edit.nCol);
    CXTPSyntaxEditRowCol posEnd;
    int nAction = 0;
    if (!edit.text.empty())
    {
        CXTPSyntaxEditRowCol after;
        ASSERT_TRUE(buffer.InsertText(edit.text.c_str(), edit.nRow, edit.nCol + 1, FALSE, &after));
        posEnd = CXTPSyntaxEditRowCol(after.nLine, after.nCol - 1);
        nAction = 1;
    }
    else
    {
        ASSERT_TRUE(buffer.DeleteText(edit.nRow, edit.nCol + 1, edit.nEndRow, edit.nEndCol + 1, FALSE));
        posEnd = CXTPSyntaxEditRowCol(edit.nEndRow, edit.nEndCol);
        nAction = 2;
    }
    schema.OnTextChanged(posStart, posEnd, nAction);
    if (std::getenv("LANTROVE_LEXER_VERBOSE"))
        std::cout << "adjusted\n" << DescribeChain(schema);
    CXTPSyntaxEditRowCol parseEnd = nAction == 1 ? posEnd : posStart;
    schema.m_nBreakAfter = edit.nBreakAfter;
    for (int nPass = 0; nPass < 50; ++nPass)
    {
        CStreamRef stream = MakeStream(buffer);
        int nResult = schema.RunParse(1, stream, &posStart, &parseEnd, FALSE);
        schema.GetBreakEvent()->ResetEvent();
        if (std::getenv("LANTROVE_LEXER_VERBOSE"))
            std::cout << "parsed " << std::hex << nResult << std::dec << "\n" << DescribeChain(schema);
        schema.m_nBreakAfter = 0;
        if (!(nResult & 0x400))
            return;
    }
    ADD_FAILURE() << "the parse never finished";
}

// Replays the edits on the text; after each, the chain, the runs and the
// fold blocks must equal those of a whole parse of the same text.
void CheckEdits(const std::string& text, const std::vector<CEdit>& edits, const std::string& trace)
{
    BufferPtr buffer = MakeTextBuffer(text);
    CBreakingSchemaRef schema = MakeBreakingSchema();
    ParseAll(*schema, *buffer);
    ASSERT_EQ(Snapshot(*schema, *buffer), FullParseSnapshot(*buffer)) << trace << "whole parse";
    std::string done;
    for (const CEdit& edit : edits)
    {
        done += "  " + edit.Describe() + "\n";
        if (std::getenv("LANTROVE_LEXER_VERBOSE"))
            std::cout << "before " << edit.Describe() << "\n" << DescribeChain(*schema) << TextOf(*buffer) << "\n";
        ApplyEdit(*schema, *buffer, edit);
        ASSERT_EQ(Snapshot(*schema, *buffer), FullParseSnapshot(*buffer)) << trace << "after the edits\n" << done;
    }
}

// Texts -------------------------------------------------------------------------

std::string GeneratedSource(std::mt19937& random, int nLines)
{
    static const char* const kLines[] = {
        "#include <stdio.h>", "#define SIZE 16 /* bytes */", "extern \"C\" {", "}", "int f(int a) {",
        "    return a + 0x10; // hex", "    char c = '\\'';", "    const char* s = \"a \\\"quoted\\\" b\";",
        "/* a comment", "   over rows */", "  if (a) { b = 1; } else { b = 2; }", "", "  \t  # pragma x",
        "typedef struct { unsigned int n; } T;", "static void g(void) { for (;;) { } }"};
    std::string text;
    std::uniform_int_distribution<size_t> pick(0, sizeof(kLines) / sizeof(kLines[0]) - 1);
    for (int i = 0; i < nLines; ++i)
        text += std::string(kLines[pick(random)]) + "\r\n";
    return text;
}

CEdit RandomEdit(std::mt19937& random, CXTPSyntaxEditBufferManager& buffer)
{
    static const char* const kSnippets[] = {"a",  " ",  "\r\n", "\"", "'",  "/*", "*/", "//", "{",
                                            "}",  "#",  "if",   "0",  "\\", "\t", "x\r\ny", "int "};
    CEdit edit{};
    int nRows = std::max(buffer.GetRowCount(), 1);
    edit.nRow = std::uniform_int_distribution<int>(1, nRows)(random);
    int nLength = buffer.GetLineTextLength(edit.nRow);
    edit.nCol = std::uniform_int_distribution<int>(0, nLength)(random);
    if (std::uniform_int_distribution<int>(0, 3)(random) == 0 && !std::getenv("LANTROVE_LEXER_NOBREAK"))
        edit.nBreakAfter = std::uniform_int_distribution<int>(1, 6)(random);
    if (std::uniform_int_distribution<int>(0, 2)(random) > 0 || (nRows == 1 && nLength == 0))
    {
        edit.text = kSnippets[std::uniform_int_distribution<size_t>(0, sizeof(kSnippets) / sizeof(kSnippets[0]) - 1)(random)];
        return edit;
    }
    // Delete a few characters, or up to the next row.
    edit.nEndRow = edit.nRow;
    edit.nEndCol = edit.nCol + std::uniform_int_distribution<int>(1, 4)(random);
    if (edit.nEndCol > nLength)
    {
        if (edit.nRow < nRows)
        {
            edit.nEndRow = edit.nRow + 1;
            edit.nEndCol = std::min(buffer.GetLineTextLength(edit.nRow + 1), edit.nEndCol - nLength - 1);
        }
        else
        {
            edit.nEndCol = nLength;
            if (edit.nCol == nLength)
            {
                edit.nCol = std::max(nLength - 1, 0);
                if (edit.nCol == edit.nEndCol)
                {
                    edit.text = "a";
                    return edit;
                }
            }
        }
    }
    return edit;
}

// An edit and what it must leave: the old blocks (by their index in the
// chain before it) that are the same objects afterwards, and the adjusted
// chain before the re-parse for the cases that show the adjustment. The
// parse resumes at the block before the edit (at most 64 columns back, for
// tags that reach into it) and re-creates the blocks up to the first one
// past the edit and past that block's end.
struct EditCase
{
    const char* name;
    std::string text;
    CEdit edit;
    std::vector<int> kept;
    std::string adjusted;  // empty: not checked
};

// GCC 12 at -O3 takes the strings of the case table's clean-up path for
// uninitialised; they are all constructed.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
TEST(IncrementalParse, EditsReparseWhatTheyChange)
{
    const std::string longRow(5000, 'x');
    const EditCase cases[] = {
        {"typing in a block comment re-parses from it and stops at the next unchanged block",
         "int a;\r\n/* abc\r\n def */\r\nint b;\r\nint c;\r\n", {2, 4, 0, 0, "x", 0}, {0, 3, 4}, ""},
        {"deleting the opening tag breaks the block and the parse replaces it", "a /* c */ int b;",
         {1, 2, 1, 4, "", 0}, {0, 2},
         "c 1:0-2:0 0/0 ^-1\nCommentML 1:2-1:1 2/1 ^0\nKeywords 1:8-1:10 3/2 ^0\n"},
        {"text after a block's end tag moves only the later blocks of the row", "/* a */ int b; int c;",
         {1, 7, 0, 0, "xx", 0}, {0, 2, 3},
         "c 1:0-2:0 0/0 ^-1\nCommentML 1:0-1:6 2/1 ^0\nKeywords 1:10-1:12 3/2 ^0\nKeywords 1:17-1:19 3/2 ^0\n"},
        {"a line break at the top moves every block a row down", "int a;\r\nint b;\r\n/* c */\r\n",
         {1, 0, 0, 0, "\r\n", 0}, {0, 2, 3},
         "c 1:0-6:0 0/0 ^-1\nKeywords 2:0-2:2 3/2 ^0\nKeywords 3:0-3:2 3/2 ^0\nCommentML 4:0-4:6 2/1 ^0\n"},
        {"typing inside a block ending on a later row leaves its end", "{\r\n a;\r\n}", {2, 1, 0, 0, "x", 0},
         {0}, "c 1:0-4:0 0/0 ^-1\nCurlyBlock 1:0-3:0 1/0 ^0\n"},
        {"typing inside a block ending on the row moves its end", "{ a; }", {1, 2, 0, 0, "x", 0}, {0},
         "c 1:0-2:0 0/0 ^-1\nCurlyBlock 1:0-1:6 1/0 ^0\n"},
        {"columns past 4095 move as their own", longRow + " int a; int b;", {1, 904, 0, 0, "y", 0}, {0, 2},
         "c 1:0-2:0 0/0 ^-1\nKeywords 1:5002-1:5004 3/2 ^0\nKeywords 1:5009-1:5011 3/2 ^0\n"},
        {"a deletion on a row past 4095 columns", longRow + " int a; int b;", {1, 904, 1, 906, "", 0}, {0, 2},
         "c 1:0-2:0 0/0 ^-1\nKeywords 1:4999-1:5001 3/2 ^0\nKeywords 1:5006-1:5008 3/2 ^0\n"},
    };
    for (const EditCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        BufferPtr buffer = MakeTextBuffer(c.text);
        CBreakingSchemaRef schema = MakeBreakingSchema();
        ParseAll(*schema, *buffer);
        std::vector<CXTPSyntaxEditBlockRef> old;  // held, so that no address is given again
        for (CXTPSyntaxEditParsedBlock* p : ChainBlocks(*schema))
            old.emplace_back(p);
        if (!c.adjusted.empty())
        {
            // The adjustment alone, on a twin schema.
            CBreakingSchemaRef twin = MakeBreakingSchema();
            BufferPtr twinBuffer = MakeTextBuffer(c.text);
            ParseAll(*twin, *twinBuffer);
            CXTPSyntaxEditRowCol posStart(c.edit.nRow, c.edit.nCol);
            CXTPSyntaxEditRowCol posEnd(c.edit.nEndRow, c.edit.nEndCol);
            if (!c.edit.text.empty())
            {
                CXTPSyntaxEditRowCol after;
                twinBuffer->InsertText(c.edit.text.c_str(), c.edit.nRow, c.edit.nCol + 1, FALSE, &after);
                posEnd = CXTPSyntaxEditRowCol(after.nLine, after.nCol - 1);
            }
            twin->OnTextChanged(posStart, posEnd, c.edit.text.empty() ? 2 : 1);
            EXPECT_EQ(DescribeChain(*twin), c.adjusted);
        }
        ApplyEdit(*schema, *buffer, c.edit);
        EXPECT_EQ(Snapshot(*schema, *buffer), FullParseSnapshot(*buffer));
        std::set<CXTPSyntaxEditParsedBlock*> now;
        for (CXTPSyntaxEditParsedBlock* p : ChainBlocks(*schema))
            now.insert(p);
        std::vector<int> kept;
        for (size_t i = 0; i < old.size(); ++i)
        {
            if (now.count(old[i]))
                kept.push_back(static_cast<int>(i));
        }
        EXPECT_EQ(kept, c.kept) << DescribeChain(*schema);
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Edits on which the randomised test once found the incremental parse
// disagreeing with a whole parse; each is checked against a whole parse.
TEST(IncrementalParse, FoundDisagreementsAgreeWithAWholeParse)
{
    struct Found
    {
        const char* name;
        std::string text;
        std::vector<CEdit> edits;
    };
    const Found cases[] = {
        {"a keyword loses the separator after it", "{ int a; }\r\nint b;\r\n", {{2, 3, 2, 4, "", 0}}},
        {"a start tag forms across the deleted text", "x*/i\\f///", {{1, 3, 1, 7, "", 0}}},
        {"the text after a deleted closing brace belongs to the reopened block",
         "{ '{{\r\n\"onx\r\nring\r\n#x\r\n}y\"", {{5, 0, 5, 2, "", 0}}},
        {"the text's own block loses its first character", "{ { {\r\n\"open string\r\n",
         {{1, 5, 0, 0, "}", 0}, {1, 0, 1, 1, "", 0}}},
        {"a deleted opening brace hands the closing braces to the blocks around",
         "a {\r\n{ b {\r\n} c\r\n}\r\nint d;\r\n", {{2, 0, 2, 1, "", 0}}},
        {"a deletion over a row break leaves a broken block in order", "int a;\r\nstatic int b;\r\nint c;\r\n",
         {{1, 0, 2, 1, "", 0}}},
        {"a parse broken off after a block ended elsewhere", "{ {\r\n{ a\r\n#x\r\n b\r\n}\r\nint c;\r\n",
         {{4, 0, 0, 0, "}", 4}}},
        {"a parse broken off leaves text without blocks", "{ 'a' \"b\"\r\nint x; /* c */\r\n}\r\nint y;\r\n",
         {{1, 0, 0, 0, "/*", 2}, {1, 0, 1, 2, "", 1}}},
        {"a block closed past where an edit's broken-off parse stopped, parsed again from the edit",
         " /**/ { int a; }\r\n", {{1, 0, 0, 0, "\"", 0}, {1, 1, 0, 0, "x\r\ny", 5}}},
        {"an edit takes a block's closing brace and its parse is broken off past it",
         "extern \"C\" {\r\nextern \"C\" {\r\n  # x\r\n}\r\n}\r\n    char c = 'a';\r\n  if (a) { b = 1; }",
         {{5, 0, 0, 0, "#", 6}}},
        {"a parse broken off past the end a block had leaves it open for the parse that goes on",
         "{//\r\n}void{for} }", {{2, 0, 0, 0, "{", 6}}},
        {"a block dropped before where a parse was broken off hands its closing brace to the block around",
         "{int\r\nchar'\r\n{\r\n/**/void{}}", {{2, 5, 3, 0, "", 6}}},
        {"a block a broken-off parse opened and did not close takes no end from the block around",
         "{{{{}}\r\n}1}", {{2, 0, 2, 1, "", 5}}},
        {"a block a broken-off parse opened keeps no end when the closing brace before a keyword goes",
         "{{\r\n#\r\n}typedef }", {{3, 0, 3, 1, "", 4}}},
        {"a closing brace typed before where a broken-off parse stopped: the next brace closes the block around",
         "{{\r\n\r\n#\r\nconst\r\n#\r\n}", {{2, 0, 0, 0, "}", 4}}},
    };
    for (const Found& c : cases)
    {
        SCOPED_TRACE(c.name);
        CheckEdits(c.text, c.edits, std::string(c.name) + "\n");
    }
}

// The seeds a run of the random edit tests uses: LANTROVE_LEXER_SEED names
// one ("random" draws one), else a fixed few, so that every run checks the
// same sequences.
std::vector<uint32_t> SeedsOfThisRun()
{
    const char* pSeed = std::getenv("LANTROVE_LEXER_SEED");
    if (pSeed == nullptr)
        return {1, 2, 3, 4};
    if (std::string(pSeed) == "random")
        return {std::random_device{}()};
    return {static_cast<uint32_t>(std::stoul(pSeed))};
}

void CheckRandomEdits(uint32_t nSeed)
{
    std::mt19937 random(nSeed);
    std::string trace = "seed " + std::to_string(nSeed) + " (LANTROVE_LEXER_SEED replays it)\n";

    const std::vector<std::string> handMade = {
        "/* never closed\r\nint a;\r\n",
        "{ { {\r\n\"open string\r\n",
        std::string(5000, 'x') + " /* long */ " + std::string(200, ' ') + "{ int a; }\r\nint b;\r\n",
        "",
    };
    // The last texts are long enough that look-ups far from the last go
    // through the chain's index, and the last has thousands of blocks, so
    // that moving rows crosses runs of blocks that the index moves together.
    for (int nText = 0; nText < 10; ++nText)
    {
        std::string text = nText < static_cast<int>(handMade.size()) ? handMade[nText]
                           : nText < 8                               ? GeneratedSource(random, 30)
                                                                     : GeneratedSource(random, nText == 8 ? 300 : 600);
        BufferPtr buffer = MakeTextBuffer(text);
        std::vector<CEdit> edits;
        for (int i = 0; i < (nText < 8 ? 40 : nText == 8 ? 15 : 6); ++i)
        {
            CEdit edit = RandomEdit(random, *buffer);
            edits.push_back(edit);
            // Replays the edits on a copy of the buffer when checking.
            if (!edit.text.empty())
            {
                CXTPSyntaxEditRowCol after;
                buffer->InsertText(edit.text.c_str(), edit.nRow, edit.nCol + 1, FALSE, &after);
            }
            else
            {
                buffer->DeleteText(edit.nRow, edit.nCol + 1, edit.nEndRow, edit.nEndCol + 1, FALSE);
            }
        }
        SCOPED_TRACE("text " + std::to_string(nText));
        CheckEdits(text, edits, trace);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

TEST(IncrementalParse, RandomEditsAgreeWithAWholeParse)
{
    for (uint32_t nSeed : SeedsOfThisRun())
    {
        CheckRandomEdits(nSeed);
        if (HasFatalFailure())
            return;
    }
}

}  // namespace

namespace {

// The engine's way with a whole parse that edits break off: the whole parse
// stops after a number of blocks, each edit's range is parsed (itself broken
// off when the edit says so, then parsed again), and what is left is parsed
// afterwards from the last block kept ("the rest": no start, no end). Then the chain,
// runs and folds must equal a whole parse's.
void CheckEditsDuringABrokenOffParse(const std::string& text, int nWholeBreak, const std::vector<CEdit>& edits,
                                     const std::string& trace)
{
    BufferPtr buffer = MakeTextBuffer(text);
    CBreakingSchemaRef schema = MakeBreakingSchema();
    CXTPSyntaxEditRowCol top(1, 0);
    schema->m_nBreakAfter = nWholeBreak;
    {
        CStreamRef stream = MakeStream(*buffer);
        schema->RunParse(1, stream, &top, nullptr, FALSE);
        schema->GetBreakEvent()->ResetEvent();
    }
    std::string done = "  whole parse broken off after " + std::to_string(nWholeBreak) + " blocks\n";
    for (const CEdit& edit : edits)
    {
        done += "  " + edit.Describe() + "\n";
        CXTPSyntaxEditRowCol posStart(edit.nRow, edit.nCol);
        CXTPSyntaxEditRowCol posEnd;
        int nAction = 0;
        if (!edit.text.empty())
        {
            CXTPSyntaxEditRowCol after;
            ASSERT_TRUE(buffer->InsertText(edit.text.c_str(), edit.nRow, edit.nCol + 1, FALSE, &after));
            posEnd = CXTPSyntaxEditRowCol(after.nLine, after.nCol - 1);
            nAction = 1;
        }
        else
        {
            ASSERT_TRUE(buffer->DeleteText(edit.nRow, edit.nCol + 1, edit.nEndRow, edit.nEndCol + 1, FALSE));
            posEnd = CXTPSyntaxEditRowCol(edit.nEndRow, edit.nEndCol);
            nAction = 2;
        }
        schema->m_nBreakAfter = 0;
        schema->OnTextChanged(posStart, posEnd, nAction);
        CXTPSyntaxEditRowCol parseEnd = nAction == 1 ? posEnd : posStart;
        // An edit's range broken off is parsed again (the engine keeps it
        // queued) before the next edit.
        schema->m_nBreakAfter = edit.nBreakAfter;
        int nEditResult = xtpLexRunBroken;
        for (int nPass = 0; nPass < 50 && (nEditResult & xtpLexRunBroken); ++nPass)
        {
            CStreamRef stream = MakeStream(*buffer);
            nEditResult = schema->RunParse(1, stream, &posStart, &parseEnd, FALSE);
            schema->GetBreakEvent()->ResetEvent();
            schema->m_nBreakAfter = 0;
        }
    }
    schema->m_nBreakAfter = 0;
    int nResult = xtpLexRunBroken;
    for (int nPass = 0; nPass < 50 && (nResult & xtpLexRunBroken); ++nPass)
    {
        CStreamRef stream = MakeStream(*buffer);
        CXTPSyntaxEditRowCol rest(2147483647, 0);
        nResult = schema->RunParse(1, stream, &rest, nullptr, FALSE);
        schema->GetBreakEvent()->ResetEvent();
    }
    EXPECT_FALSE(nResult & xtpLexRunBroken) << trace << done;
    ASSERT_EQ(Snapshot(*schema, *buffer), FullParseSnapshot(*buffer)) << trace << "after\n" << done;
}

}  // namespace

// Edits that arrive while a whole parse is broken off, at the top, inside
// blocks the broken-off parse left open, and past where it stopped.
TEST(IncrementalParse, EditsWhileAWholeParseIsBrokenOffAgreeWithAWholeParse)
{
    std::string nested = "extern \"C\" {\r\n";
    for (int i = 0; i < 12; ++i)
        nested += "/* c */ int a" + std::to_string(i) + ";\r\nstatic int f(int b) { return b; }\r\n";
    nested += "}\r\nint z;\r\n";
    struct Case
    {
        const char* name;
        int nWholeBreak;
        std::vector<CEdit> edits;
    };
    const Case cases[] = {
        {"keystrokes at the top inside the open block", 8, {{3, 0, 0, 0, "a", 0}, {3, 1, 0, 0, "a", 0}}},
        {"keystrokes each broken off in turn", 8, {{3, 0, 0, 0, "a", 3}, {3, 1, 0, 0, "a", 2}, {3, 2, 0, 0, "a", 0}}},
        {"a comment opened at the top", 10, {{2, 0, 0, 0, "/*", 0}}},
        {"a comment opened and closed again", 10, {{2, 0, 0, 0, "/*", 0}, {2, 0, 2, 2, "", 0}}},
        {"the open block closed early", 6, {{2, 0, 0, 0, "}", 0}}},
        {"the opening brace deleted", 6, {{1, 11, 1, 12, "", 0}}},
        {"rows inserted before where it stopped", 12, {{2, 0, 0, 0, "int q;\r\nint r;\r\n", 0}}},
        {"rows deleted over where it stopped", 12, {{3, 0, 6, 0, "", 0}}},
        {"an edit past where it stopped", 5, {{20, 0, 0, 0, "/*", 0}}},
        {"an edit at the very end", 5, {{27, 0, 0, 0, "{", 0}}},
        {"a string opened before where it stopped", 14, {{4, 3, 0, 0, "\"", 0}, {9, 0, 0, 0, "x", 2}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CheckEditsDuringABrokenOffParse(nested, c.nWholeBreak, c.edits, std::string(c.name) + "\n");
    }
}

void CheckRandomEditsDuringABrokenOffParse(uint32_t nSeed)
{
    std::mt19937 random(nSeed);
    std::string trace = "seed " + std::to_string(nSeed) + " (LANTROVE_LEXER_SEED replays it)\n";
    for (int nText = 0; nText < 12; ++nText)
    {
        std::string text = GeneratedSource(random, 40);
        BufferPtr buffer = MakeTextBuffer(text);
        int nWholeBreak = std::uniform_int_distribution<int>(1, 60)(random);
        std::vector<CEdit> edits;
        int nEdits = std::uniform_int_distribution<int>(1, 8)(random);
        for (int i = 0; i < nEdits; ++i)
        {
            CEdit edit = RandomEdit(random, *buffer);
            edits.push_back(edit);
            if (!edit.text.empty())
            {
                CXTPSyntaxEditRowCol after;
                buffer->InsertText(edit.text.c_str(), edit.nRow, edit.nCol + 1, FALSE, &after);
            }
            else
            {
                buffer->DeleteText(edit.nRow, edit.nCol + 1, edit.nEndRow, edit.nEndCol + 1, FALSE);
            }
        }
        SCOPED_TRACE("text " + std::to_string(nText));
        CheckEditsDuringABrokenOffParse(text, nWholeBreak, edits, trace);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

TEST(IncrementalParse, RandomEditsWhileAWholeParseIsBrokenOffAgreeWithAWholeParse)
{
    for (uint32_t nSeed : SeedsOfThisRun())
    {
        CheckRandomEditsDuringABrokenOffParse(nSeed);
        if (HasFatalFailure())
            return;
    }
}
