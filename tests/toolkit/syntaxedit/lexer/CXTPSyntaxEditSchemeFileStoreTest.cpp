/*
 * Tests the scheme text reader, the escaping of values, the writer that saves edited class blocks
 * back into an existing scheme file, and the store's loading and cache. The reader cases render
 * ParseScheme's result through DescribeBlocks, which shows block line ranges, values, value lines
 * and value lengths. The writer fixture writes a sample to a temporary file, loads it with caching
 * into a list marked modified, edits that list and saves it. It then compares the bytes on disk.
 * Further tests cover failed loads and saves, the per-path cache and concurrent loads.
 */
#include "CXTPSyntaxEditSchemeFileStore.h"

#include "LexerTestHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// One reader case: scheme text in, and the DescribeBlocks rendering of what ParseScheme made of
// it.
struct ParseCase
{
    const char* name;
    const char* text;
    const char* expected;  // DescribeBlocks
};

// Blocks: name[first line-last line], then key=values@line/value length.
const ParseCase kParseCases[] = {
    {"plain block", "lexClass:\r\n\tname = c\r\n\tstart:tag = '/*', '//'\r\n",
     "c[1-3] start:tag='/*'|'//'@3/10;\n"},
    {"comma right after a closing quote", "lexClass:\n name = c\n t:tag = 'a','b' , 'c'\n",
     "c[1-3] t:tag='a'|'b'|'c'@3/13;\n"},
    {"backslash and quote give one quote", "lexClass:\n name = c\n t:tag = '\\''\n", "c[1-3] t:tag='''@3/4;\n"},
    {"escaped quote inside a quoted value", "lexClass:\n name = c\n t:tag = 'a\\'b'\n",
     "c[1-3] t:tag='a'b'@3/6;\n"},
    {"escaped backslash before the closing quote", "lexClass:\n name = c\n t:tag = '\\\\', 'x'\n",
     "c[1-3] t:tag='\\'|'x'@3/9;\n"},
    {"comment after the values and the block end", "lexClass:\n name = c\n k = 1 // one\n//:lexClass\n",
     "c[1-3] k=1@3/1;\n"},
    {"other letter case opens no block", "LexClass:\n name = c\n k = 1\n", ""},
    {"blank before the colon opens no block", "lexClass :\n name = c\n", ""},
    {"block without a name is dropped", "lexClass:\n k = 1\nlexClass:\n name = d\n", "d[3-3]\n"},
    {"text before the first block is ignored", "name = x\nk = 1\nlexClass:\n name = c\n", "c[3-3]\n"},
    {"last value without a final line break", "lexClass:\n name = c\n k = 12", "c[1-3] k=12@3/2;\n"},
    {"closing quote directly before LF", "lexClass:\n name = c\n a = 'x'\n b = 2\n",
     "c[1-4] a='x'@3/3; b=2@4/1;\n"},
    {"closing quote directly before CR LF", "lexClass:\r\n name = c\r\n a = 'x'\r\n b = 2\r\n",
     "c[1-4] a='x'@3/3; b=2@4/1;\n"},
    {"unclosed quote ends at the line end", "lexClass:\n name = c\n a = 'x\n b = 2\n",
     "c[1-4] a='x@3/2; b=2@4/1;\n"},
    {"colon inside a word value splits it", "lexClass:\n name = c\n k = a:b\n", "c[1-3] k=a|b@3/3;\n"},
    {"class value with a qualifier stays whole", "lexClass:\n name = c\n e:tag = @digit:not\n",
     "c[1-3] e:tag=@digit:not@3/10;\n"},
    {"three name parts", "lexClass:\n name = c\n previous:tag:separators = ' '\n",
     "c[1-3] previous:tag:separators=' '@3/3;\n"},
    {"property without values is left out", "lexClass:\n name = c\n children =\n k = 1\n",
     "c[1-4] k=1@4/1;\n"},
    {"quoted class name kept as written", "lexClass:\n name = 'c'\n", "'c'[1-1]\n"},
    {"two blocks", "lexClass:\n name = a\n k = 1\n\nlexClass:\n name = b\n", "a[1-3] k=1@3/1;\nb[5-5]\n"},
};

TEST(SchemeTextReader, ReadsBlocksPropertiesLinesAndValueLengths)
{
    for (const ParseCase& test : kParseCases)
    {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.expected, DescribeBlocks(ParseScheme(test.text)));
    }
}

struct EscapeCase
{
    const char* text;
    // When TRUE, surrounding blanks and one pair of quotes are removed, so "  'a'  " decodes to
    // "a" and "   " to the empty string.
    BOOL strip;
    const char* decoded;
};

// Known escapes decode to their characters, and "\\\\n" gives a backslash followed by n. An
// unknown escape such as \q is left as written, and a 0x01 byte comes out as a quote.
const EscapeCase kDecodeCases[] = {
    {"  'a'  ", TRUE, "a"},
    {"'a'", FALSE, "'a'"},
    {"a\\tb", FALSE, "a\tb"},
    {"\\a\\b\\f\\n\\r\\t\\v", FALSE, "\a\b\f\n\r\t\v"},
    {"\\\\n", FALSE, "\\n"},
    {"\\'", FALSE, "'"},
    {"x\x01y", FALSE, "x'y"},
    {"\\q", FALSE, "\\q"},
    {"   ", TRUE, ""},
};

TEST(SchemeTextReader, DecodesEscapes)
{
    for (const EscapeCase& test : kDecodeCases)
    {
        SCOPED_TRACE(test.text);
        EXPECT_STREQ(test.decoded, CXTPSyntaxEditSchemeFileStore::DecodeSchemeValue(test.text, test.strip));
    }
}

// Encoding adds a backslash escape to tab, backslash, quote and the other control characters. The
// 0x01 byte still comes out as a quote, and strip removes the surrounding blanks and quotes.
const EscapeCase kEncodeCases[] = {
    {"a\tb", FALSE, "a\\tb"},
    {"\\", FALSE, "\\\\"},
    {"'", FALSE, "\\'"},
    {"\a\b\f\n\r\v", FALSE, "\\a\\b\\f\\n\\r\\v"},
    {"x\x01y", FALSE, "x'y"},
    {" 'q' ", TRUE, "q"},
};

TEST(SchemeTextReader, EncodesEscapesAndDecodesThemBack)
{
    for (const EscapeCase& test : kEncodeCases)
    {
        SCOPED_TRACE(test.text);
        EXPECT_STREQ(test.decoded, CXTPSyntaxEditSchemeFileStore::EncodeSchemeValue(test.text, test.strip));
    }
    // For each of these texts, decoding the encoded form gives back the input, including CR LF and
    // doubled backslashes.
    for (const char* text : {"a\\b", "it's", "tab\there", "\\\\", "line\r\nend", "\a\b\f\v"})
    {
        SCOPED_TRACE(text);
        CString encoded = CXTPSyntaxEditSchemeFileStore::EncodeSchemeValue(text, FALSE);
        EXPECT_STREQ(text, CXTPSyntaxEditSchemeFileStore::DecodeSchemeValue(encoded, FALSE));
    }
}

// A scheme file with everything the writer must keep: text before the first
// block, comments, blank lines, aligned keys, trailing comments, quoted tags.
const char kSample[] =
    "// Sample scheme\n"
    "\n"
    "lexClass:\n"
    "\tname\t\t= c\n"
    "\tparent:file\t= <*.c|*.h>\n"
    "\ttxt:colorFG\t= 0x000000\n"
    "//:lexClass\n"
    "\n"
    "lexClass:\n"
    "\tname\t\t= Comment\n"
    "\tparent\t\t= c\n"
    "\tstart:tag\t= '/*'\n"
    "\tend:tag\t\t= '*/'  // closes it\n"
    "\ttxt:colorFG\t= 0x008000   // green\n"
    "//:lexClass\n"
    "\n"
    "lexClass:\n"
    "\tname = Bare\n"
    "//:lexClass\n"
    "// end of scheme";

// Replaces each LF with the given line end, so the sample can be tried with "\r\n" as well as
// "\n".
std::string WithLineEnds(const std::string& text, const char* lineEnd)
{
    std::string out;
    for (char ch : text)
    {
        if (ch == '\n')
            out += lineEnd;
        else
            out += ch;
    }
    return out;
}

class SchemeFileWriter : public ::testing::Test
{
protected:
    // Writes the text, reads it into a modified list the way the colour page does.
    CXTPSyntaxEditSchemeClassList Load(const std::string& text)
    {
        WriteBytes(m_path, text);
        CXTPSyntaxEditSchemeClassList list;
        EXPECT_TRUE(m_store.LoadFile(m_path.c_str(), TRUE, &list));
        // Marked modified because Save refuses an unmodified list, as UnmodifiedListIsNotSaved
        // checks.
        list.m_nModified = 1;
        return list;
    }
    // Finds a block's property by key, ignoring letter case. It records a test failure and returns
    // null when the block or the key is missing.
    CXTPSyntaxEditSchemeProperty* Find(CXTPSyntaxEditSchemeClassList& list, const char* block, const char* key)
    {
        CXTPSyntaxEditSchemeClassBlock* pBlock = list.FindBlock(block);
        for (INT_PTR i = 0; pBlock && i < pBlock->m_arProperties.GetSize(); ++i)
        {
            if (pBlock->m_arProperties[i].GetKey().CompareNoCase(key) == 0)
                return &pBlock->m_arProperties[i];
        }
        ADD_FAILURE() << "no " << block << " " << key;
        return nullptr;
    }
    BOOL Save(CXTPSyntaxEditSchemeClassList& list, CString* error = nullptr)
    {
        return m_store.SaveFile(m_path.c_str(), list, error);
    }

    CLexerTempFolder m_folder;
    // Declared after m_folder, which is therefore constructed first, so PathOf runs on a live
    // folder.
    std::string m_path = m_folder.PathOf("sample.schclass");
    CXTPSyntaxEditSchemeFileStore m_store;
};

TEST_F(SchemeFileWriter, SavingUnchangedBlocksKeepsTheFileByteForByte)
{
    for (const char* lineEnd : {"\n", "\r\n"})
    {
        for (const char* finalBreak : {"", "\n"})
        {
            SCOPED_TRACE(std::string("line end ") + (lineEnd[1] ? "CRLF" : "LF") + (*finalBreak ? " with" : " without") +
                         " final break");
            // Four variants: LF or CR LF, with or without a line break after "// end of scheme". A
            // save with no value changed must reproduce each one exactly, comments and tab
            // alignment included.
            std::string text = WithLineEnds(std::string(kSample) + finalBreak, lineEnd);
            CXTPSyntaxEditSchemeClassList list = Load(text);
            CString error;
            ASSERT_TRUE(Save(list, &error)) << error.GetString();
            EXPECT_EQ(text, ReadBytes(m_path));
        }
    }
}

TEST_F(SchemeFileWriter, ChangedColourRewritesOnlyItsValueText)
{
    const std::string text = WithLineEnds(kSample, "\r\n");
    CXTPSyntaxEditSchemeClassList list = Load(text);
    Find(list, "Comment", "txt:colorFG")->m_arValues[0] = "0x123456";
    ASSERT_TRUE(Save(list));

    std::string expected = text;
    // Only the eight characters of the old colour change; the "// green" comment and the alignment
    // stay.
    expected.replace(expected.find("0x008000"), 8, "0x123456");
    EXPECT_EQ(expected, ReadBytes(m_path));
    CXTPSyntaxEditSchemeClassList reread = Load(ReadBytes(m_path));
    EXPECT_STREQ("'/*'", Find(reread, "Comment", "start:tag")->m_arValues[0]);
    EXPECT_STREQ("0x123456", Find(reread, "Comment", "txt:colorFG")->m_arValues[0]);
}

TEST_F(SchemeFileWriter, ChangedQuotedValuesKeepTheirQuotes)
{
    CXTPSyntaxEditSchemeClassList list = Load(kSample);
    CXTPSyntaxEditSchemeProperty* startTag = Find(list, "Comment", "start:tag");
    startTag->m_arValues[0] = "'/*'";
    startTag->m_arValues.Add("'//'");
    startTag->m_arValues.Add("'it''s'");
    ASSERT_TRUE(Save(list));

    // Stored values keep their quotes and are joined with ", ". The quotes inside 'it''s' are
    // written as \' escapes and read back as they were.
    EXPECT_NE(std::string::npos, ReadBytes(m_path).find("\tstart:tag\t= '/*', '//', 'it\\'\\'s'\n"));
    CXTPSyntaxEditSchemeClassList reread = Load(ReadBytes(m_path));
    CXTPSyntaxEditSchemeProperty* rereadTag = Find(reread, "Comment", "start:tag");
    ASSERT_EQ(3, rereadTag->m_arValues.GetSize());
    EXPECT_STREQ("'//'", rereadTag->m_arValues[1]);
    EXPECT_STREQ("'it''s'", rereadTag->m_arValues[2]);
}

TEST_F(SchemeFileWriter, NewPropertyOfANameOnlyBlockFollowsItsOpeningLine)
{
    CXTPSyntaxEditSchemeClassList list = Load(kSample);
    list.FindBlock("Bare")->m_arProperties.Add(MakeProperty("txt:colorFG", {"0xFF0000"}));
    ASSERT_TRUE(Save(list));
    // A name-only block has no property to follow, so the new one goes straight after "lexClass:",
    // with one tab and " = ", ahead of the name line.
    EXPECT_NE(std::string::npos,
              ReadBytes(m_path).find("lexClass:\n\ttxt:colorFG = 0xFF0000\n\tname = Bare\n//:lexClass\n"));
}

TEST_F(SchemeFileWriter, NewPropertyOfABlockFollowsItsLastPropertyWithItsIndent)
{
    CXTPSyntaxEditSchemeClassList list = Load(kSample);
    list.FindBlock("Comment")->m_arProperties.Add(MakeProperty("txt:Bold", {"1"}));
    ASSERT_TRUE(Save(list));
    // The new property follows the last property's line, after its trailing comment, with that
    // line's tab indent.
    EXPECT_NE(std::string::npos, ReadBytes(m_path).find("// green\n\ttxt:Bold = 1\n//:lexClass\n"));
}

TEST_F(SchemeFileWriter, RemovedPropertyAndRemovedClassLeaveTheFile)
{
    CXTPSyntaxEditSchemeClassList list = Load(kSample);
    CXTPSyntaxEditSchemeClassBlock* comment = list.FindBlock("Comment");
    // The last property of Comment is txt:colorFG.
    comment->m_arProperties.RemoveAt(comment->m_arProperties.GetUpperBound());  // txt:colorFG
    // Index 0 is the c block, the first in the file.
    list.m_arBlocks.RemoveAt(0);                                                 // c
    ASSERT_TRUE(Save(list));

    const std::string saved = ReadBytes(m_path);
    EXPECT_EQ(std::string::npos, saved.find("0x008000"));
    EXPECT_EQ(std::string::npos, saved.find("<*.c|*.h>"));
    // Parsing the saved text shows that Comment and Bare keep their remaining properties in order.
    EXPECT_EQ("Comment[5-9] parent=c@7/1; start:tag='/*'@8/4; end:tag='*/'@9/4;\nBare[12-12]\n",
              DescribeBlocks(ParseScheme(saved)));
}

TEST_F(SchemeFileWriter, NewClassIsAppendedAndReadsBack)
{
    CXTPSyntaxEditSchemeClassList list = Load(kSample);
    CXTPSyntaxEditSchemeClassBlock added;
    added.m_strClassName = "Number";
    added.m_arProperties.Add(MakeProperty("start:tag", {"@digit"}));
    added.m_arProperties.Add(MakeProperty("DisplayName", {"'Number'"}));
    list.m_arBlocks.Add(added);
    ASSERT_TRUE(Save(list));

    // ParseScheme checks the saved text alone; the new class comes fourth, after c, Comment and
    // Bare.
    CXTPSyntaxEditSchemeClassList reread = ParseScheme(ReadBytes(m_path));
    ASSERT_EQ(4, reread.GetSize());
    EXPECT_STREQ("Number", reread.GetAt(3).m_strClassName);
    EXPECT_STREQ("@digit", Find(reread, "Number", "start:tag")->m_arValues[0]);
    EXPECT_STREQ("'Number'", Find(reread, "Number", "DisplayName")->m_arValues[0]);
}

TEST_F(SchemeFileWriter, FailedSaveKeepsTheOldFileTheFlagAndReportsWhy)
{
    // The save goes through a temporary file at the path plus ".tmp". When that cannot be written,
    // Save returns FALSE with a message, the list stays marked modified and the original file is
    // left untouched.
    CXTPSyntaxEditSchemeClassList list = Load(kSample);
    Find(list, "c", "txt:colorFG")->m_arValues[0] = "0xFFFFFF";
    // A folder where the temporary file must go makes the save fail.
    std::filesystem::create_directories(m_path + ".tmp/blocker");

    CString error;
    EXPECT_FALSE(Save(list, &error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(1, list.m_nModified);
    EXPECT_EQ(std::string(kSample), ReadBytes(m_path));
}

TEST_F(SchemeFileWriter, UnmodifiedListIsNotSaved)
{
    CXTPSyntaxEditSchemeClassList list = Load(kSample);
    list.m_nModified = 0;
    Find(list, "c", "txt:colorFG")->m_arValues[0] = "0xFFFFFF";
    // With m_nModified at 0, Save returns FALSE and writes nothing, even though a value changed.
    EXPECT_FALSE(Save(list));
    EXPECT_EQ(std::string(kSample), ReadBytes(m_path));
}

TEST_F(SchemeFileWriter, SaveOfAMissingFileFailsAndCreatesNothing)
{
    CXTPSyntaxEditSchemeClassList list = Load(kSample);
    std::filesystem::remove(m_path);
    CString error;
    // Save only rewrites an existing file; when the file is gone it fails with a message instead
    // of creating one.
    EXPECT_FALSE(Save(list, &error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(m_path));
}

TEST(SchemeFileStore, MissingFileOrFolderChangesNothing)
{
    CLexerTempFolder folder;
    CXTPSyntaxEditSchemeFileStore store;
    store.ParseText("lexClass:\n name = kept\n");
    EXPECT_FALSE(store.LoadFile(folder.PathOf("missing.schclass").c_str(), TRUE));
    std::filesystem::create_directories(folder.PathOf("folder.schclass"));
    EXPECT_FALSE(store.LoadFile(folder.PathOf("folder.schclass").c_str(), TRUE));
    // The blocks from the earlier ParseText survive both failed loads, of a missing file and of a
    // folder.
    EXPECT_EQ("kept[1-1]\n", DescribeBlocks(store.GetClassBlocks()));
}

TEST(SchemeFileStore, CacheKeepsTheLastReadingPerLowerCasedPath)
{
    CLexerTempFolder folder;
    std::string path = folder.PathOf("Scheme.SCHCLASS");
    CXTPSyntaxEditSchemeFileStore store;
    WriteBytes(path, "lexClass:\n name = first\n");
    ASSERT_TRUE(store.LoadFile(path.c_str(), TRUE));
    WriteBytes(path, "lexClass:\n name = second\n");
    ASSERT_TRUE(store.LoadFile(path.c_str(), TRUE));
    ASSERT_TRUE(store.LoadFile(path.c_str(), FALSE));  // not cached

    CXTPSyntaxEditSchemeClassListMap copies;
    store.CopyCacheTo(copies);
    ASSERT_EQ(1, copies.GetCount());
    CString key(path.c_str());
    // The cache is keyed by the lower-cased path, so "Scheme.SCHCLASS" is found under its
    // lower-case form, holding the second cached reading.
    key.MakeLower();
    CXTPSyntaxEditSchemeClassList* cached = nullptr;
    ASSERT_TRUE(copies.Lookup(key, cached));
    EXPECT_EQ("second[1-1]\n", DescribeBlocks(*cached));
    CXTPSyntaxEditSchemeFileStore::FreeClassListMap(copies);
    // Freeing the copies leaves the map empty.
    EXPECT_EQ(0, copies.GetCount());
}

TEST(SchemeFileStore, ReadsUpToTheFirstZeroByte)
{
    CLexerTempFolder folder;
    std::string path = folder.PathOf("zero.schclass");
    // The first part is exactly the 20 characters of block a. Everything after the zero byte is
    // ignored, so block b never appears.
    WriteBytes(path, std::string("lexClass:\n name = a\n", 20) + std::string(1, '\0') + "lexClass:\n name = b\n");
    CXTPSyntaxEditSchemeFileStore store;
    ASSERT_TRUE(store.LoadFile(path.c_str(), FALSE));
    EXPECT_EQ("a[1-1]\n", DescribeBlocks(store.GetClassBlocks()));
}

TEST(SchemeFileStore, LoadsAndCopiesTheCacheFromSeveralThreads)
{
    CLexerTempFolder folder;
    std::vector<std::string> paths;
    for (int i = 0; i < 4; ++i)
    {
        paths.push_back(folder.PathOf(("s" + std::to_string(i) + ".schclass").c_str()));
        WriteBytes(paths.back(), WithLineEnds(kSample, "\r\n"));
    }
    CXTPSyntaxEditSchemeFileStore store;
    std::vector<std::thread> threads;
    for (const std::string& path : paths)
    {
        // Four threads each load their own file 50 times with caching, copying and freeing the
        // whole cache in every round, so their loads and copies overlap. Each load must see the
        // sample's three blocks, and the cache ends with one entry per path.
        threads.emplace_back([&store, path] {
            for (int n = 0; n < 50; ++n)
            {
                CXTPSyntaxEditSchemeClassList blocks;
                store.LoadFile(path.c_str(), TRUE, &blocks);
                EXPECT_EQ(3, blocks.GetSize());
                CXTPSyntaxEditSchemeClassListMap copies;
                store.CopyCacheTo(copies);
                CXTPSyntaxEditSchemeFileStore::FreeClassListMap(copies);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    CXTPSyntaxEditSchemeClassListMap copies;
    store.CopyCacheTo(copies);
    EXPECT_EQ(4, copies.GetCount());
    CXTPSyntaxEditSchemeFileStore::FreeClassListMap(copies);
}

} // namespace
