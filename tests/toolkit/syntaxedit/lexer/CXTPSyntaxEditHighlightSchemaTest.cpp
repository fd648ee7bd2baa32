/*
 * Builds highlight schemas from scheme text with the test helpers, parses buffers into them, and
 * reads back what the editor would draw. Each check follows the same order: make the schema, parse
 * the text, then ask for a row's colour runs, folds or cached blocks. Runs are compared as strings
 * of "start-end:colour" spans, with the end column exclusive and colours written in 0x00BBGGRR
 * order. Other tests cover themes, the parse notices and their block cache, private screen chains
 * that free themselves, and the refusal of schemes that are too large.
 */
#include "CXTPSyntaxEditHighlightSchema.h"
#include "CXTPSyntaxEditTextStream.h"
#include "LexerTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>

namespace {

// Colours of the shipped C scheme as the runs report them (0x00BBGGRR).
const char* const kBlack = "000000";
const char* const kGreen = "008000";   // comments
const char* const kBlue = "FF0000";    // keywords (0x0000FF written)
const char* const kString = "1515A3";  // strings
const char* const kNumber = "588609";  // numbers
const char* const kPreprocessor = "8A006F";

// One row to check: the whole text is parsed, row nRow (1-based) is read from column nFirstOffset,
// and the result must equal runs, spans joined by single spaces.
struct RowCase
{
    const char* name;
    std::string text;
    int nRow;
    int nFirstOffset;
    std::string runs;
};

// Opens a new stream on every call, so no read depends on where an earlier one stopped. pStart
// null reads the schema's own chain; a screen head reads that private chain instead, as the screen
// tests compare.
std::string RowRuns(CXTPSyntaxEditHighlightSchema& schema, CXTPSyntaxEditBufferManager& buffer, int nRow,
                    int nFirstOffset = 0, CXTPSyntaxEditParsedBlock* pStart = nullptr)
{
    CStreamRef stream = MakeStream(buffer);
    CXTPSyntaxEditTextStyle defaultStyle;
    CArray<CXTPSyntaxEditTextStyle> runs;
    schema.GetRowColors(stream, nRow, nFirstOffset, 0, defaultStyle, runs, nullptr, pStart);
    return DescribeRuns(runs);
}

// Joins the parts with one space between them and none in front; an empty list gives "", which is
// what a row with no runs describes.
std::string Runs(std::initializer_list<std::string> parts)
{
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : " ") + part;
    return out;
}

// Parses each case's text with the shipped C scheme and compares its row's runs.
template <size_t N>
void ExpectRunsOfTheCScheme(const RowCase (&cases)[N])
{
    // One schema serves every case; each case parses its own buffer into it before its row is
    // read.
    CSchemaRef schema = MakeSchema(ShippedCScheme());
    for (const RowCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        BufferPtr buffer = MakeTextBuffer(c.text);
        ParseAll(*schema, *buffer);
        // On failure the chain's description shows which blocks the parse produced.
        EXPECT_EQ(RowRuns(*schema, *buffer, c.nRow, c.nFirstOffset), c.runs) << DescribeChain(*schema);
    }
}

TEST(HighlightSchemaRowColors, RunsCoverTheRowInTheStylesOfItsBlocks)
{
    // Spans end one past their last column: in "{ int }" the keyword covers columns 2 to 4, so it
    // reads 2-5 with black on either side. In the last case the first offset 4 falls inside the
    // string that opens at column 2, yet the string is still painted from column 0.
    const RowCase cases[] = {
        {"an empty row has no runs", "int a;\r\n\r\nint b;", 2, 0, ""},
        {"a row without blocks is one run in the text's style", "a = b;", 1, 0,
         Runs({std::string("0-6:") + kBlack})},
        {"a block ending on the row colours through its last column", "/* c */ x", 1, 0,
         Runs({std::string("0-7:") + kGreen, std::string("7-9:") + kBlack})},
        {"a nested block splits the run around it into three", "{ int }", 1, 0,
         Runs({std::string("0-2:") + kBlack, std::string("2-5:") + kBlue, std::string("5-7:") + kBlack})},
        {"a comment over rows starts its row at column 0", "x /* a\r\nb */ y", 2, 0,
         Runs({std::string("0-4:") + kGreen, std::string("4-6:") + kBlack})},
        {"a block before the first offset is painted from column 0", "  \"abc\" x", 1, 4,
         Runs({std::string("0-7:") + kString, std::string("7-9:") + kBlack})},
    };
    ExpectRunsOfTheCScheme(cases);
}

std::string Span(int nStart, int nEnd, const char* lpszColour)
{
    return std::to_string(nStart) + "-" + std::to_string(nEnd) + ":" + lpszColour;
}

// Each class of the shipped C scheme where its start, token, separator and
// previous-character rules let it open and where they do not.
TEST(HighlightSchemaRowColors, EachClassOfTheCSchemeColoursWhereItsRulesLetItOpen)
{
    // Cases for each kind of class. In "  #define X 1" the directive runs 2-12 over "#define X "
    // and the number 1 takes 12-13. In c = '\''; the character literal spans 4-8, so the escaped
    // quote does not end it.
    const RowCase cases[] = {
        {"no keyword inside a name", "xint = intx;", 1, 0, Runs({Span(0, 12, kBlack)})},
        {"a keyword between brackets", "(int)x", 1, 0,
         Runs({Span(0, 1, kBlack), Span(1, 4, kBlue), Span(4, 6, kBlack)})},
        {"a keyword between bytes above 0x7F and spaces", "\xE9 int \xE9", 1, 0,
         Runs({Span(0, 2, kBlack), Span(2, 5, kBlue), Span(5, 7, kBlack)})},
        {"no number inside a name, one after a space", "x42 = 1;", 1, 0,
         Runs({Span(0, 6, kBlack), Span(6, 7, kNumber), Span(7, 8, kBlack)})},
        {"a directive after spaces at the row's start, with a number in it", "  #define X 1", 1, 0,
         Runs({Span(0, 2, kBlack), Span(2, 12, kPreprocessor), Span(12, 13, kNumber)})},
        {"no directive after other text", "x #define", 1, 0, Runs({Span(0, 9, kBlack)})},
        {"a character with an escaped quote", "c = '\\'';", 1, 0,
         Runs({Span(0, 4, kBlack), Span(4, 8, kString), Span(8, 9, kBlack)})},
        {"a keyword inside a string", "s = \"int\";", 1, 0,
         Runs({Span(0, 4, kBlack), Span(4, 9, kString), Span(9, 10, kBlack)})},
        {"a keyword inside a line comment", "a; // int", 1, 0, Runs({Span(0, 3, kBlack), Span(3, 9, kGreen)})},
        {"a comment closing at the text's last character", "a /* b */", 1, 0,
         Runs({Span(0, 2, kBlack), Span(2, 9, kGreen)})},
    };
    ExpectRunsOfTheCScheme(cases);
}

TEST(HighlightSchemaRowColors, AnOpenBlockIsNotPaintedUntilClosed)
{
    CSchemaRef schema = MakeSchema(ShippedCScheme());
    BufferPtr buffer = MakeTextBuffer("x /* c */ y");
    ParseAll(*schema, *buffer);
    // Index 0 is the block of the whole text and index 1 is the comment.
    CXTPSyntaxEditParsedBlock* pComment = ChainBlocks(*schema).at(1);
    pComment->SetEnd(CXTPSyntaxEditRowCol());  // as a running parse leaves it
    // With its end cleared, the comment is skipped and the whole row falls back to one run in the
    // text's style.
    EXPECT_EQ(RowRuns(*schema, *buffer, 1), std::string("0-11:") + kBlack);
}

TEST(HighlightSchemaRowColors, ABusyChainGivesTheDefaultRun)
{
    CSchemaRef schema = MakeSchema(ShippedCScheme());
    BufferPtr buffer = MakeTextBuffer("/* c */ x");
    ParseAll(*schema, *buffer);
    // The holder thread takes the chain lock and keeps it until bDone is set. The main thread
    // waits for bHeld, so the lock is surely held before the reads that follow.
    std::atomic<bool> bHeld{false}, bDone{false};
    std::thread holder([&]() {
        CSingleLock lock(schema->GetChainLock(), TRUE);
        bHeld = true;
        while (!bDone)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (!bHeld)
        std::this_thread::yield();
    // These reads must return without waiting for the lock; otherwise the test would never reach
    // bDone and would hang. A busy chain gives one "-" run over the row and no folds.
    EXPECT_EQ(RowRuns(*schema, *buffer, 1), "0-9:-");
    CArray<CXTPSyntaxEditFoldBlock> folds;
    schema->GetCollapsableBlocks(-1, folds, nullptr);
    EXPECT_EQ(folds.GetSize(), 0);
    bDone = true;
    holder.join();
}

TEST(HighlightSchemaFolds, MultiRowCollapsibleBlocksWithTheirTexts)
{
    // A small scheme with one collapsible class, P, between parentheses. P names no CollapsedText,
    // and its fold reads "[..]".
    const std::string classes =
        "lexClass:\n\tname = t\n\tparent:file = <*.t>\n"
        "lexClass:\n\tname = P\n\tparent = t\n\tstart:tag = '('\n\tend:tag = ')'\n\tCollapsable = 1\n";
    CSchemaRef plain = MakeSchema(classes);
    CSchemaRef c = MakeSchema(ShippedCScheme());
    struct
    {
        CXTPSyntaxEditHighlightSchema* pSchema;
        const char* ext;
        std::string text;
        std::string folds;
    } cases[] = {
        {c, ".c", "{ a; }", ""},
        {c, ".c", "{\r\n a;\r\n}", "1:0-3:0 {...}|"},
        {c, ".c", "/* a\r\n */ { x\r\n}", "1:0-2:2 /*...*/|2:4-3:0 {...}|"},
        {plain, ".t", "(a\r\n)", "1:0-2:0 [..]|"},
    };
    for (const auto& t : cases)
    {
        SCOPED_TRACE(t.text);
        BufferPtr buffer = MakeTextBuffer(t.text, t.ext);
        ParseAll(*t.pSchema, *buffer);
        CArray<CXTPSyntaxEditFoldBlock> folds;
        t.pSchema->GetCollapsableBlocks(-1, folds, nullptr);
        std::string out;
        for (INT_PTR i = 0; i < folds.GetSize(); ++i)
            out += std::to_string(folds[i].nStartRow) + ":" + std::to_string(folds[i].nStartCol) + "-" +
                   std::to_string(folds[i].nEndRow) + ":" + std::to_string(folds[i].nEndCol) + " " +
                   std::string(folds[i].strCollapsedText) + "|";
        EXPECT_EQ(out, t.folds);
        // One row asks only for the blocks touching it.
        t.pSchema->GetCollapsableBlocks(2, folds, nullptr);
        for (INT_PTR i = 0; i < folds.GetSize(); ++i)
            EXPECT_TRUE(folds[i].nStartRow <= 2 && folds[i].nEndRow >= 2);
    }
}

TEST(HighlightSchemaTheme, ThemeColoursAreReadAsRgbAndFallBackToTheScheme)
{
    CSchemaRef schema = MakeSchema(ShippedCScheme());
    BufferPtr buffer = MakeTextBuffer("int a;");
    ParseAll(*schema, *buffer);
    CXTPSyntaxEditTheme theme;
    CXTPSyntaxEditThemeSection section;
    // The theme's "FF0000" is read as RGB (red), so the keyword run reports it in BBGGRR order as
    // 0000FF.
    section.Add(std::make_pair(CString("colorFG"), CString("FF0000")));
    theme.SetSection("keywords", section);
    schema->ApplyTheme(&theme);
    EXPECT_EQ(RowRuns(*schema, *buffer, 1), Runs({"0-3:0000FF", std::string("3-6:") + kBlack}));
    // Without a theme the scheme's own colours come back.
    schema->ApplyTheme(nullptr);
    EXPECT_EQ(RowRuns(*schema, *buffer, 1), Runs({std::string("0-3:") + kBlue, std::string("3-6:") + kBlack}));
}

// A subscriber that keeps the keys of announced blocks and, when asked,
// takes each block at once, as the GUI thread does when it keeps up.
class CBlockSink : public CXTPNotificationSink
{
public:
    void OnEvent(XTP_NOTIFY_CODE code, WPARAM wParam, LPARAM, DWORD) override
    {
        // Notices other than parsed blocks are only recorded, so the test can check which ones
        // came and in what order.
        if (code != xtpEditOnTextBlockParsed)
        {
            m_codes.push_back(code);
            return;
        }
        // The key is the block's address. When a schema is set, the block is taken from its cache
        // at once and kept with its reference.
        m_keys.push_back(wParam);
        if (!m_pTakeFrom)
            return;
        CXTPSyntaxEditBlockRef ptrBlock;
        ptrBlock.Attach(m_pTakeFrom->TakeCachedBlock(wParam));
        m_taken.push_back(ptrBlock);
    }
    CXTPSyntaxEditHighlightSchema* m_pTakeFrom = nullptr;
    std::vector<WPARAM> m_keys;
    std::vector<int> m_codes;
    std::vector<CXTPSyntaxEditBlockRef> m_taken;
};

TEST(HighlightSchemaBlockCache, AnnouncedBlocksAreTakenByTheirWholeAddress)
{
    CSchemaRef schema = MakeSchema(ShippedCScheme());
    std::string text;
    // Each row holds a keyword and a comment, so 3000 rows give 6000 blocks, plus the block of the
    // whole text, which makes 6001 notices.
    for (int i = 0; i < 3000; ++i)
        text += "int a; /* c */\r\n";
    BufferPtr buffer = MakeTextBuffer(text);
    CBlockSink sink;
    sink.m_pTakeFrom = schema;
    sink.Advise(schema->GetConnection(), xtpEditOnParserStarted);
    sink.Advise(schema->GetConnection(), xtpEditOnTextBlockParsed);
    sink.Advise(schema->GetConnection(), xtpEditOnParserEnded);
    CStreamRef stream = MakeStream(*buffer);
    CXTPSyntaxEditRowCol start(1, 0);
    EXPECT_TRUE(schema->RunParse(1, stream, &start, nullptr, TRUE) & 0x200);
    EXPECT_EQ(sink.m_codes, (std::vector<int>{1, 3}));
    // Taken as soon as announced, every block (and the text's own) has a
    // notice of its own, keyed by its whole address.
    ASSERT_EQ(sink.m_keys.size(), 6001u);
    ASSERT_EQ(sink.m_taken.size(), 6001u);
    std::set<CXTPSyntaxEditParsedBlock*> chain;
    for (CXTPSyntaxEditParsedBlock* p : ChainBlocks(*schema))
        chain.insert(p);
    for (size_t i = 0; i < sink.m_keys.size(); ++i)
    {
        ASSERT_TRUE(sink.m_taken[i]);
        EXPECT_EQ(reinterpret_cast<WPARAM>(sink.m_taken[i].GetInterface()), sink.m_keys[i]);
        EXPECT_TRUE(chain.count(sink.m_taken[i]));
    }
    // Every announced block was taken, so nothing is left waiting in the cache.
    EXPECT_EQ(schema->GetCachedBlockCount(), 0u);
    CXTPSyntaxEditBlockRef ptrLast;
    ptrLast.Attach(schema->TakeCachedBlock(0));
    EXPECT_TRUE(ptrLast);
    // A key that was never given, or was taken, finds nothing.
    EXPECT_EQ(schema->TakeCachedBlock(sink.m_keys.front()), nullptr);
}

TEST(HighlightSchemaBlockCache, WhileANoticeWaitsNoOtherIsSentAndItCarriesTheLowestStart)
{
    CSchemaRef schema = MakeSchema(ShippedCScheme());
    std::string text;
    // No sink takes blocks here, so the first notice stays unanswered for the rest of the parse.
    for (int i = 0; i < 3000; ++i)
        text += "int a; /* c */\r\n";
    BufferPtr buffer = MakeTextBuffer(text);
    CBlockSink sink;
    sink.Advise(schema->GetConnection(), xtpEditOnTextBlockParsed);
    CStreamRef stream = MakeStream(*buffer);
    CXTPSyntaxEditRowCol start(1, 0);
    EXPECT_TRUE(schema->RunParse(1, stream, &start, nullptr, TRUE) & 0x200);
    // Nobody took the first notice: it is the only one, and the cache holds
    // one block, the one starting first among all parsed (the first row's).
    ASSERT_EQ(sink.m_keys.size(), 1u);
    EXPECT_EQ(schema->GetCachedBlockCount(), 1u);
    CXTPSyntaxEditBlockRef ptrBlock;
    ptrBlock.Attach(schema->TakeCachedBlock(sink.m_keys.front()));
    ASSERT_TRUE(ptrBlock);
    EXPECT_EQ(ptrBlock->GetStart(), CXTPSyntaxEditRowCol(1, 0));

    // Once taken, the next block parsed is announced again.
    CXTPSyntaxEditRowCol edit(2000, 0);
    CXTPSyntaxEditRowCol after;
    ASSERT_TRUE(buffer->InsertText("/* x */", 2000, 1, FALSE, &after));
    // The end passed on is one column before the position after the inserted text.
    CXTPSyntaxEditRowCol editEnd(after.nLine, after.nCol - 1);
    schema->OnTextChanged(edit, editEnd, 1);
    CStreamRef again = MakeStream(*buffer);
    schema->RunParse(1, again, &edit, &editEnd, TRUE);
    ASSERT_EQ(sink.m_keys.size(), 2u);
    ptrBlock.Attach(schema->TakeCachedBlock(sink.m_keys.back()));
    ASSERT_TRUE(ptrBlock);
    // The reparse may start a row before the edit, so the announced block starts on row 1999 or
    // 2000.
    EXPECT_LE(ptrBlock->GetStart().nLine, 2000);
    EXPECT_GE(ptrBlock->GetStart().nLine, 1999);
}

// Blocks that count themselves, so that a test sees what was freed.
std::atomic<int> g_nLiveBlocks{0};
class CCountedBlock : public CXTPSyntaxEditParsedBlock
{
public:
    CCountedBlock() { ++g_nLiveBlocks; }
    ~CCountedBlock() override { --g_nLiveBlocks; }
};
class CCountingSchema : public CXTPSyntaxEditHighlightSchema
{
public:
    // Every block the schema creates is counted, so the frees of both its chain and its screen
    // chains show in g_nLiveBlocks.
    CXTPSyntaxEditParsedBlock* CreateBlock() override { return new CCountedBlock; }
};

TEST(HighlightSchemaScreen, AScreenChainIsFreedWithItsHeadAndLeavesTheSchemasChainAlone)
{
    CXTPSyntaxEditRefT<CCountingSchema> schema;
    schema.Attach(new CCountingSchema);
    ASSERT_TRUE(schema->BuildRules(ParseScheme(ShippedCScheme())));
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "{ int a; /* c */ }\r\n";
    BufferPtr buffer = MakeTextBuffer(text);
    ParseAll(*schema, *buffer);
    std::string before = DescribeChain(*schema);
    // The count of blocks after the full parse; each screen parse must add to it, and releasing
    // its head must bring it back.
    int nChainBlocks = g_nLiveBlocks;
    for (int nFirst : {1, 50, 199})
    {
        SCOPED_TRACE(nFirst);
        CStreamRef stream = MakeStream(*buffer);
        CXTPSyntaxEditBlockRef ptrHead;
        ASSERT_TRUE(schema->ParseScreen(stream, nFirst, nFirst + 1, ptrHead));
        ASSERT_TRUE(ptrHead);
        EXPECT_GT(g_nLiveBlocks, nChainBlocks);
        // The private chain colours the rows as the schema's own does.
        EXPECT_EQ(RowRuns(*schema, *buffer, nFirst, 0, ptrHead), RowRuns(*schema, *buffer, nFirst));
        // Releasing the head alone frees the whole private chain; the count check that follows
        // proves it.
        ptrHead.Release();
        EXPECT_EQ(g_nLiveBlocks, nChainBlocks);
    }
    EXPECT_EQ(DescribeChain(*schema), before);
    // Dropping the schema's blocks must leave no counted block alive.
    schema->DropBlocks();
    EXPECT_EQ(g_nLiveBlocks, 0);
}

TEST(HighlightSchemaScreen, OnScreenClassesColourTheVisibleRowsOnly)
{
    // Marks are coloured only on screen: the background parse leaves them.
    std::string scheme = ShippedCScheme() +
                         "\nlexClass:\n\tname = Mark\n\tparent = c\n\tParseOnScreen = 1\n\tstart:tag = '@'\n"
                         "\tend:separators = @eol\n\ttxt:colorFG = 0x00FF00\n";
    CSchemaRef schema = MakeSchema(scheme);
    BufferPtr buffer = MakeTextBuffer("int a;\r\n@ mark\r\nint b;\r\n");
    ParseAll(*schema, *buffer);
    // The background parse leaves the marks out of the schema's chain.
    EXPECT_EQ(DescribeChain(*schema).find("Mark"), std::string::npos);
    CStreamRef stream = MakeStream(*buffer);
    CXTPSyntaxEditBlockRef ptrHead;
    ASSERT_TRUE(schema->ParseScreen(stream, 1, 3, ptrHead));
    // The screen chain's blocks follow its head, so it is described from the head's next block.
    EXPECT_NE(DescribeChain(ptrHead->m_ptrNext).find("Mark 2:0"), std::string::npos) << DescribeChain(ptrHead->m_ptrNext);
    // The six characters of "@ mark" become one run, coloured by the Mark class to the end of the
    // row.
    EXPECT_EQ(RowRuns(*schema, *buffer, 2, 0, ptrHead), "0-6:00FF00");
    EXPECT_EQ(DescribeChain(*schema).find("Mark"), std::string::npos);
}

TEST(HighlightSchemaScreen, AnEmptyChainStartsFromTheFirstTopLevelBlock)
{
    CSchemaRef schema = MakeSchema(ShippedCScheme());
    // Nothing is parsed first, so the schema's chain is empty when the screen parse starts.
    BufferPtr buffer = MakeTextBuffer("int a; /* c */\r\nx\r\n");
    CStreamRef stream = MakeStream(*buffer);
    CXTPSyntaxEditBlockRef ptrHead;
    ASSERT_TRUE(schema->ParseScreen(stream, 1, 1, ptrHead));
    EXPECT_NE(DescribeChain(ptrHead->m_ptrNext).find("CommentML 1:7-1:13"), std::string::npos);
    EXPECT_FALSE(schema->ParseScreen(stream, 2, 2, ptrHead));  // no chain below row 1
    // Row 0 is refused as a first row.
    EXPECT_FALSE(schema->ParseScreen(stream, 0, 2, ptrHead));
}

TEST(HighlightSchemaRules, BuildCloneAndFindTheClassOfAFile)
{
    BOOL bBuilt = FALSE;
    CSchemaRef schema = MakeSchema(ShippedCScheme(), &bBuilt);
    EXPECT_TRUE(bBuilt);
    for (const char* name : {".c", ".H"})
        EXPECT_TRUE(schema->ContainsRefItem(name)) << name;
    EXPECT_FALSE(schema->ContainsRefItem(".txt"));
    CSchemaRef clone;
    clone.Attach(schema->Clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetName(), schema->GetName());
    // A clone copies the rules and the name but none of the parsed blocks.
    EXPECT_EQ(clone->GetFirstBlock(), nullptr);
    BufferPtr buffer = MakeTextBuffer("int a; /* c */");
    ParseAll(*schema, *buffer);
    ParseAll(*clone, *buffer);
    // Parsed on the same text, the clone builds the same chain as the original.
    EXPECT_EQ(DescribeChain(*clone), DescribeChain(*schema));
}

}  // namespace

// What a scheme's classes must not be, refused with the line of the scheme
// file: a tag longer than a search reads (each character a tree level), and
// classes nested deeper than the parse goes.
TEST(HighlightSchemaBuild, OverlongTagsAndTooDeepClassesAreRefusedNamingTheirLine)
{
    const std::string fileClass = "lexClass:\n\tname = t\n\tparent:file = <*.t>\n//:lexClass\n";  // lines 1-4
    struct TagCase
    {
        const char* key;
        int length;
        const char* error;
    };
    const TagCase cases[] = {
        {"start:tag", 1024, ""},
        {"start:tag", 1025, "line 8, class L: a tag of 1025 characters; a tag may have at most 1024"},
        {"token:tag", 100000, "line 8, class L: a tag of 100000 characters; a tag may have at most 1024"},
        {"end:separators", 2000, "line 8, class L: a tag of 2000 characters; a tag may have at most 1024"},
        {"CollapsedText", 5000, ""},  // no tag
    };
    for (const TagCase& test : cases)
    {
        SCOPED_TRACE(std::string(test.key) + " " + std::to_string(test.length));
        BOOL built = FALSE;
        CSchemaRef schema = MakeSchema(fileClass + "lexClass:\n\tname = L\n\tparent = t\n\t" + test.key + " = '" +
                                           std::string(static_cast<std::size_t>(test.length), 'q') + "'\n",
                                       &built);
        // A build succeeds exactly when the case expects no error text.
        EXPECT_EQ(*test.error == 0, built != FALSE);
        EXPECT_STREQ(test.error, schema->GetBuildError());
    }
    // Three lines a class: C257's block starts on line 4 + 3 * 256 + 1.
    std::string chain = fileClass;
    for (int i = 1; i <= 300; ++i)
        chain += "lexClass:\n\tname = C" + std::to_string(i) + "\n\tparent = " +
                 (i == 1 ? std::string("t") : "C" + std::to_string(i - 1)) + "\n";
    // built starts as TRUE, so the FALSE that follows can only have been written by the build.
    BOOL built = TRUE;
    CSchemaRef schema = MakeSchema(chain, &built);
    EXPECT_FALSE(built);
    EXPECT_STREQ("line 773, class C257: the classes nest more than 256 levels deep", schema->GetBuildError());
}
