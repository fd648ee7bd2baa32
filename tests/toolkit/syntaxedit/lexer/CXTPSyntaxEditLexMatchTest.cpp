#include "CXTPSyntaxEditHighlightSchema.h"
#include "CXTPSyntaxEditTextStream.h"
#include "LexerTestHelpers.h"
#include "TestTimeLimit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A scheme of one file class for ".t" files and the classes given.
std::string SchemeWith(const std::string& classes)
{
    return "lexClass:\n\tname = t\n\tparent:file = <*.t>\n\tCaseSensitive = 1\n" + classes;
}

std::string ParsedChain(const std::string& classes, const std::string& text, const char* lpszExtension = ".t")
{
    CSchemaRef schema = MakeSchema(SchemeWith(classes));
    BufferPtr buffer = MakeTextBuffer(text, lpszExtension);
    ParseAll(*schema, *buffer);
    return DescribeChain(*schema);
}

struct MatchCase
{
    const char* name;
    const char* classes;
    const char* text;
    const char* chain;  // the blocks after the file class's own
};

const char* const kComment = "lexClass:\n\tname = C\n\tparent = t\n\tstart:tag = '/*'\n\tend:tag = '*/'\n";
const char* const kString =
    "lexClass:\n\tname = S\n\tparent = t\n\tstart:tag = '\"'\n\tskip:tag = '\\\\\"'\n\tend:tag = '\"'\n";
const char* const kTokensNoCase =
    "lexClass:\n\tname = K\n\tparent = t\n\tCaseSensitive = 0\n\ttoken:tag = 'if', 'ifdef'\n"
    "\ttoken:end:separators = @alpha:not\n";
const char* const kDotTokens =
    "lexClass:\n\tname = M\n\tparent = t\n\ttoken:tag = 'x'\n\ttoken:start:separators = '.', @eol\n";
const char* const kAfterEquals =
    "lexClass:\n\tname = V\n\tparent = t\n\tprevious:tag = '='\n\tprevious:tag:separators = ' '\n"
    "\tstart:tag = 'v'\n\tend:separators = @eol\n";
const char* const kBegin = "lexClass:\n\tname = B\n\tparent = t\n\tstart:tag = 'BEGIN'\n\tend:tag = 'END'\n";

TEST(LexMatch, StartEndSkipTokensSeparatorsAndCase)
{
    const MatchCase cases[] = {
        {"a comment starts at its slash and ends on the closing slash", kComment, "/* a */ b",
         "C 1:0-1:6 2/1 ^0\n"},
        {"an escaped quote does not end a string", kString, "\"a\\\"b\" c", "S 1:0-1:5 1/0 ^0\n"},
        {"the longest token of a case-insensitive class", kTokensNoCase, "IFDEF", "K 1:0-1:4 5/4 ^0\n"},
        {"a letter after the token is no end separator", kTokensNoCase, "ifx", ""},
        {"a bracket after the token is one", kTokensNoCase, "if(", "K 1:0-1:1 2/1 ^0\n"},
        {"a token after another character than a full stop", kDotTokens, "ax", ""},
        {"a token after a full stop", kDotTokens, "a.x", "M 1:2-1:2 1/0 ^0\n"},
        {"a token at the very start of the text follows the line break before it", kDotTokens, "x",
         "M 1:0-1:0 1/0 ^0\n"},
        {"a class after an equals sign and three spaces", kAfterEquals, "a =   v", "V 1:6-1:6 1/-1 ^0\n"},
        {"no class after an equals sign and a letter", kAfterEquals, "a =b v", ""},
        {"a case-sensitive start tag does not start on other letters", kBegin, "begin x end", ""},
        {"a case-sensitive start tag starts on its own letters", kBegin, "BEGIN x END", "B 1:0-1:10 5/2 ^0\n"},
    };
    for (const MatchCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string chain = ParsedChain(c.classes, c.text);
        std::string withoutFile = chain.substr(chain.find('\n') + 1);
        EXPECT_EQ(withoutFile, c.chain);
    }
}

TEST(LexMatch, AClassWithoutStartOrTokensOpensWhereItIsOffered)
{
    CSchemaRef schema = MakeSchema(SchemeWith("lexClass:\n\tname = A\n\tparent = t\n"));
    BufferPtr buffer = MakeTextBuffer("abc", ".t");
    CStreamRef stream = MakeStream(*buffer);
    stream->SeekTo(CXTPSyntaxEditRowCol(1, 1));
    CXTPSyntaxEditRuleRefArray* pClasses = schema->GetClassTree()->GetClassList(FALSE);
    CXTPSyntaxEditLexRule* pA = pClasses->GetAt(0)->GetChildList()->GetAt(0);
    CXTPSyntaxEditBlockRef ptrBlock;
    EXPECT_EQ(pA->Match(stream, schema, ptrBlock, nullptr), 0x11);
    ASSERT_TRUE(ptrBlock);
    EXPECT_EQ(ptrBlock->GetStart(), CXTPSyntaxEditRowCol(1, 1));
    EXPECT_EQ(stream->GetCurPos(), CXTPSyntaxEditRowCol(1, 1));
}

// A class that opens where it stands and ends before its end separators
// opens and closes at once in front of a separator: the parse passes over
// the separator instead of opening the same empty block there for ever.
TEST(LexMatch, AClassOpenedAndClosedWhereItStandsLetsTheParseMoveOn)
{
    const char* const kWords = "lexClass:\n\tname = W\n\tparent = t\n\tend:separators = ' '\n";
    std::string chain;
    RunWithinTime("parsing words between separators", std::chrono::seconds(60),
                  [&] { chain = ParsedChain(kWords, "ab cd  e"); });
    chain = chain.substr(chain.find('\n') + 1);
    // "ab" ends before the blank (its end one back, the separator's width
    // -1); at the blank the block opens and ends at once, one back again.
    EXPECT_EQ(chain.rfind("W 1:0-1:1 0/-1 ^0\nW 1:2-1:1 0/-1 ^0\n", 0), 0u) << chain;
    // No two blocks start at one place.
    std::set<std::string> starts;
    std::size_t nBlocks = 0;
    for (std::size_t at = 0; at < chain.size(); at = chain.find('\n', at) + 1, ++nBlocks)
        EXPECT_TRUE(starts.insert(chain.substr(at, chain.find('-', at) - at)).second) << chain;
    EXPECT_LE(nBlocks, 8u);
}

// A class that ends its block and does not restart the class loop hands the
// text where it stopped to the classes after it, before those before it.
TEST(LexMatch, ClassesAfterOneThatDoesNotRestartAreOfferedTheTextWhereItStopped)
{
    const char* const kXY =
        "lexClass:\n\tname = A\n\tparent = t\n\tRestartRunLoop = 0\n\ttoken:tag = 'x', 'y'\n"
        "lexClass:\n\tname = B\n\tparent = t\n\ttoken:tag = 'y'\n";
    const MatchCase cases[] = {
        {"the second class takes the text the first stopped at", kXY, "xy", "A 1:0-1:0 1/0 ^0\nB 1:1-1:1 1/0 ^0\n"},
        {"the first class takes the text again after a step of the loop", kXY, "x.y",
         "A 1:0-1:0 1/0 ^0\nA 1:2-1:2 1/0 ^0\n"},
    };
    for (const MatchCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string chain = ParsedChain(c.classes, c.text);
        EXPECT_EQ(chain.substr(chain.find('\n') + 1), c.chain);
    }
}

TEST(LexMatch, FileClassesByExtension)
{
    CSchemaRef schema = MakeSchema(SchemeWith(""));
    CXTPSyntaxEditLexRule* pFile = schema->GetClassTree()->GetClassList(FALSE)->GetAt(0);
    struct
    {
        const char* extension;
        int nOpen;
    } cases[] = {{".t", 0x11}, {".T", 0x11}, {".h", 0}, {"", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.extension);
        BufferPtr buffer = MakeTextBuffer("ab", c.extension);
        CStreamRef stream = MakeStream(*buffer);
        CXTPSyntaxEditBlockRef ptrBlock;
        EXPECT_EQ(pFile->Match(stream, schema, ptrBlock, nullptr), c.nOpen);
        EXPECT_EQ(ptrBlock.IsNull(), c.nOpen == 0);
    }
    // At the end of the text the open block ends there.
    BufferPtr buffer = MakeTextBuffer("ab", ".t");
    CStreamRef stream = MakeStream(*buffer);
    CXTPSyntaxEditBlockRef ptrBlock;
    pFile->Match(stream, schema, ptrBlock, nullptr);
    stream->Advance(100);
    EXPECT_TRUE(stream->IsEOF());
    EXPECT_EQ(pFile->Match(stream, schema, ptrBlock, nullptr) & 0x12, 0x02);
    EXPECT_EQ(ptrBlock->GetEnd(), stream->GetCurPos());
}

TEST(LexMatch, EndClassOfAnotherParentDoesNotEndTheBlock)
{
    // O ends with the end of an I block; with End:Class:Parent this only an
    // I inside O itself counts.
    const std::string classes =
        "lexClass:\n\tname = O\n\tparent = t\n\tstart:tag = '('\n\tend:class = I\n"
        "\tEnd:Class:Parent = this\n"
        "lexClass:\n\tname = I\n\tparent = O\n\tstart:tag = '['\n\tend:tag = ']'\n";
    std::string chain = ParsedChain(classes, "( [x] y");
    EXPECT_NE(chain.find("O 1:0-1:4"), std::string::npos) << chain;
}

// Bounds: what matching may read of the stream's window.
TEST(LexMatch, TagsAreComparedWithLoadedTextOnly)
{
    struct BoundCase
    {
        const char* name;
        std::string text;
        std::string expected;
    };
    const std::string blanks(3000, ' ');
    const std::string longTag(600, 'q');
    std::string longScheme = "lexClass:\n\tname = L\n\tparent = t\n\tstart:tag = '" + longTag + "'\n";
    // A text that ends in the first characters of a tag: no tag is found in
    // what lies after the text.
    CSchemaRef comment = MakeSchema(SchemeWith(kComment));
    for (const char* text : {"/", "a /", "x\r\n/"})
    {
        SCOPED_TRACE(text);
        BufferPtr buffer = MakeTextBuffer(text, ".t");
        ParseAll(*comment, *buffer);
        EXPECT_EQ(DescribeChain(*comment).find("C "), std::string::npos);
    }
    // A preprocessor '#' after more blanks than the look-behind: the blanks
    // are passed over only as far as the window reaches, never before it.
    CSchemaRef c = MakeSchema(ShippedCScheme());
    BufferPtr farText = MakeTextBuffer("int a;\r\n" + blanks + "#define X 1\r\n");
    ParseAll(*c, *farText);
    EXPECT_EQ(DescribeChain(*c).find("Preprocessor"), std::string::npos) << "found beyond the look-behind";
    BufferPtr nearText = MakeTextBuffer("int a;\r\n   #define X 1\r\n");
    ParseAll(*c, *nearText);
    EXPECT_NE(DescribeChain(*c).find("Preprocessor 2:3"), std::string::npos);
    // A tag longer than 512 bytes is found when the text holds it whole, and
    // not when the text ends inside it.
    CSchemaRef lng = MakeSchema(SchemeWith(longScheme));
    BufferPtr whole = MakeTextBuffer("a " + longTag + " b", ".t");
    ParseAll(*lng, *whole);
    EXPECT_NE(DescribeChain(*lng).find("L 1:2"), std::string::npos) << DescribeChain(*lng);
    BufferPtr cut = MakeTextBuffer("a " + longTag.substr(0, 550), ".t");
    ParseAll(*lng, *cut);
    EXPECT_EQ(DescribeChain(*lng).find("L "), std::string::npos);
}

TEST(LexMatch, DeepNestingStopsOpeningBlocksAtTheLimit)
{
    // Braces nest as their own children; a hundred thousand of them would
    // recurse once per open block.
    CSchemaRef c = MakeSchema(ShippedCScheme());
    BufferPtr buffer = MakeTextBuffer(std::string(100000, '{') + "\r\n");
    EXPECT_TRUE(ParseAll(*c, *buffer) & 0x200);
    int nCurly = 0, nDepth = 0;
    for (CXTPSyntaxEditParsedBlock* p : ChainBlocks(*c))
    {
        if (p->m_ptrClass && p->m_ptrClass->GetName() == "CurlyBlock")
            ++nCurly;
        nDepth = std::max(nDepth, p->m_nDepth);
    }
    EXPECT_EQ(nDepth, CXTPSyntaxEditHighlightSchema::kMaxNestingDepth);
    EXPECT_EQ(nCurly, CXTPSyntaxEditHighlightSchema::kMaxNestingDepth);
}

}  // namespace
