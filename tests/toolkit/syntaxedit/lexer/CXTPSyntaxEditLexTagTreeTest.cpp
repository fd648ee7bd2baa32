/*
 * Exercises the tag trees that a value list builds from its strings and character classes. A table
 * of cases drives FindTag through prefix, case, limit and class rules; other tests check the
 * bucket counts of nested levels and a 200000-level tree that is built, searched and released
 * within a time limit. Each level maps a character to a node, whose m_ptrNext leads to the next
 * level and whose flagTagEnd marks the end of a complete tag. Tests that build trees first attach
 * a class tree to keep the pools alive.
 */
#include "CXTPSyntaxEditLexTagTree.h"

#include "CXTPSyntaxEditLexClassTree.h"
#include "CXTPSyntaxEditLexGlobalState.h"
#include "CXTPSyntaxEditLexValue.h"
#include "LexerTestHelpers.h"
#include "TestTimeLimit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Values as a scheme writes them: 'text' is a string, @name a class.
CXTPSyntaxEditLexValueList Values(std::initializer_list<const char*> parts)
{
    // Builds one value per part, in the given order. A part starting with '@' is passed whole to
    // SetCharClass, so '@' and any ":not" stay in the name. Any other part becomes a one-string
    // value.
    CXTPSyntaxEditLexValueList list;
    for (const char* part : parts)
    {
        CXTPSyntaxEditLexValue* value = new CXTPSyntaxEditLexValue;
        if (part[0] == '@')
        {
            value->SetCharClass(part);
        }
        else
        {
            value->SetStrings();
            value->GetStrings().Add(part);
        }
        list.Add(value);
        // Drops the reference that new gave, so from here the value lives by the list's hold on
        // it.
        value->InternalRelease();
    }
    return list;
}

// One FindTag case. The tags fill the list through Values, buildLower goes to BuildTagTrees, and
// shortest, lowerMode and bothCase go to FindTag. found and out are the expected return value and
// output text.
struct SearchCase
{
    const char* name;
    std::initializer_list<const char*> tags;
    BOOL buildLower;
    const char* text;
    BOOL shortest;
    BOOL lowerMode;
    BOOL bothCase;
    BOOL found;
    const char* out;
    int limit;  // 0: the text's length
};

// For "ifdx" the search keeps the longest tag that ends before the text stops matching, which
// gives "if"; with shortest set it stops at the first tag end. With limit 3 only "ifd" is read, so
// "ifdef" cannot fit and "if" is returned; with limit 1 only "i" is read and nothing matches. In
// lower mode the text is lowered before matching, yet out keeps the text's own case ("IF"). An
// upper-case tag is then unreachable unless buildLower lowered the tree as well.
const SearchCase kSearches[] = {
    {"longest of a prefix pair", {"if", "ifdef"}, FALSE, "ifdx", FALSE, FALSE, FALSE, TRUE, "if", 0},
    {"longest whole", {"if", "ifdef"}, FALSE, "ifdef", FALSE, FALSE, FALSE, TRUE, "ifdef", 0},
    {"shortest", {"if", "ifdef"}, FALSE, "ifdef", TRUE, FALSE, FALSE, TRUE, "if", 0},
    {"no match leaves out empty", {"if", "ifdef"}, FALSE, "i", FALSE, FALSE, FALSE, FALSE, "", 0},
    {"other text", {"if", "ifdef"}, FALSE, "else", FALSE, FALSE, FALSE, FALSE, "", 0},
    {"case-sensitive misses upper case", {"if"}, FALSE, "IF", FALSE, FALSE, FALSE, FALSE, "", 0},
    {"both cases find IF", {"if"}, FALSE, "IF", FALSE, FALSE, TRUE, TRUE, "IF", 0},
    {"both cases find If", {"if", "ifdef"}, FALSE, "IfDeF", FALSE, FALSE, TRUE, TRUE, "IfDeF", 0},
    {"lower mode lowers the text", {"if"}, FALSE, "IF", FALSE, TRUE, FALSE, TRUE, "IF", 0},
    {"lower mode misses upper-case tags", {"IF"}, FALSE, "IF", FALSE, TRUE, FALSE, FALSE, "", 0},
    {"lower-cased tree and lower mode", {"BEGIN"}, TRUE, "Begin", TRUE, TRUE, FALSE, TRUE, "Begin", 0},
    {"limit cuts the longest", {"if", "ifdef"}, FALSE, "ifdef", FALSE, FALSE, FALSE, TRUE, "if", 3},
    {"limit below the shortest", {"if", "ifdef"}, FALSE, "ifdef", FALSE, FALSE, FALSE, FALSE, "", 1},
    {"negated class matches a letter", {"@digit:not"}, FALSE, "a1", FALSE, FALSE, FALSE, TRUE, "a", 0},
    {"negated class refuses a digit", {"@digit:not"}, FALSE, "1a", FALSE, FALSE, FALSE, FALSE, "", 0},
    {"class with strings", {"@digit", "0x"}, FALSE, "0x1", FALSE, FALSE, FALSE, TRUE, "0x", 0},
    {"single character of a class", {"@digit", "0x"}, FALSE, "7", FALSE, FALSE, FALSE, TRUE, "7", 0},
    {"high byte in no class", {"@alpha"}, FALSE, "\xE9", FALSE, FALSE, FALSE, FALSE, "", 0},
    {"many tags", {"<", "<!--", "<?", "<?xml", "<!"}, FALSE, "<!-x", FALSE, FALSE, FALSE, TRUE, "<!", 0},
    // Levels with more first characters than a level holds in itself.
    {"many first characters", {"and", "break", "case", "double", "do", "else", "for", "goto", "if", "int"}, FALSE,
     "into", FALSE, FALSE, FALSE, TRUE, "int", 0},
    {"a tag ending inside a longer one", {"and", "break", "case", "double", "do", "else", "for", "goto", "if", "int"},
     FALSE, "dox", FALSE, FALSE, FALSE, TRUE, "do", 0},
    {"the longer one", {"and", "break", "case", "double", "do", "else", "for", "goto", "if", "int"}, FALSE,
     "doubles", FALSE, FALSE, FALSE, TRUE, "double", 0},
    {"a first character added before the others", {"and", "break", "case", "double", "do", "else", "for", "goto"},
     FALSE, "and", FALSE, FALSE, FALSE, TRUE, "and", 0},
    {"many first characters in both cases", {"and", "break", "case", "double", "do", "else", "for", "goto", "if"},
     FALSE, "GoTo", FALSE, FALSE, TRUE, TRUE, "GoTo", 0},
    {"a character none begins with", {"and", "break", "case", "double", "do", "else", "for", "goto", "if"}, FALSE,
     "xor", FALSE, FALSE, FALSE, FALSE, "", 0},
    {"many second characters", {"x0", "x1", "x2", "x3", "x4", "x5", "x6", "x7", "x"}, FALSE, "x7y", TRUE, FALSE, FALSE,
     TRUE, "x", 0},
    {"many second characters, longest", {"x0", "x1", "x2", "x3", "x4", "x5", "x6", "x7", "x"}, FALSE, "x7y", FALSE,
     FALSE, FALSE, TRUE, "x7", 0},
};

TEST(LexTagTreePair, FindsLongestOrShortestTagWithCaseRules)
{
    CLexClassTreeRef classTree;  // counts a user of the pools
    classTree.Attach(new CXTPSyntaxEditLexClassTree);
    for (const SearchCase& test : kSearches)
    {
        SCOPED_TRACE(test.name);
        CXTPSyntaxEditLexValueList list = Values(test.tags);
        list.BuildTagTrees(test.buildLower);
        // Seeded with "stale" so each case also checks that FindTag rewrites out, to the empty
        // string on a miss.
        CString out = "stale";
        // A zero limit means the whole text, e.g. 5 for "ifdef".
        int limit = test.limit ? test.limit : static_cast<int>(std::strlen(test.text));
        EXPECT_EQ(test.found, list.GetTagTrees().FindTag(test.shortest, test.text, out, limit, test.lowerMode,
                                                         test.bothCase));
        EXPECT_STREQ(test.out, out);
    }
}

// An empty list yields empty trees, and a search over them fails even with both cases allowed.
TEST(LexTagTreePair, EmptyListBuildsNoTrees)
{
    CXTPSyntaxEditLexValueList list;
    list.BuildTagTrees(FALSE);
    EXPECT_TRUE(list.GetTagTrees().IsEmpty());
    CString out;
    EXPECT_FALSE(list.GetTagTrees().FindTag(FALSE, "x", out, 1, FALSE, TRUE));
}

TEST(LexTagTreePair, DeepLevelsShrinkTheirBucketCounts)
{
    CLexClassTreeRef classTree;
    classTree.Attach(new CXTPSyntaxEditLexClassTree);
    CXTPSyntaxEditLexValue* value = new CXTPSyntaxEditLexValue;
    value->SetStrings();
    for (int i = 0; i < 250; ++i)
        value->GetStrings().Add(("k" + std::to_string(i)).c_str());
    CXTPSyntaxEditLexValueList list;
    list.Add(value);
    value->InternalRelease();
    list.BuildTagTrees(FALSE);

    const CXTPSyntaxEditLexTagTree* root = list.GetTagTrees().m_ptrPositive;
    ASSERT_TRUE(root);
    // All 250 tags "k0".."k249" share the first character 'k', and the root holds 29 buckets.
    EXPECT_EQ(29u, root->GetBucketCount());
    const CXTPSyntaxEditLexTagNode* k = root->Lookup('k');
    ASSERT_TRUE(k && k->m_ptrNext);
    // The 'k' level is expected to size from its parent: 29/4 is 7 in integer division, and 7 is
    // passed to GetLexPrimeSize. The level after '1' is then half of that result, again passed
    // through GetLexPrimeSize.
    EXPECT_EQ(GetLexPrimeSize(29 / 4), k->m_ptrNext->GetBucketCount());
    const CXTPSyntaxEditLexTagNode* one = k->m_ptrNext->Lookup('1');
    ASSERT_TRUE(one && one->m_ptrNext);
    EXPECT_EQ(GetLexPrimeSize(GetLexPrimeSize(29 / 4) / 2), one->m_ptrNext->GetBucketCount());
    // "k1" is itself a tag, so the '1' node ends a tag while also leading on to "k10".."k199".
    EXPECT_TRUE(one->m_wFlags & CXTPSyntaxEditLexTagNode::flagTagEnd);
}

// A tag is one level per character: adding, searching and releasing a very
// long one must not recurse once per level (the stack of the thread that
// loads a scheme would run out).
TEST(LexTagTreePair, AVeryLongTagIsAddedSearchedAndReleasedWithoutRecursingPerCharacter)
{
    RunWithinTime("a tree of a 200000-character tag", std::chrono::seconds(120), [] {
        CLexClassTreeRef classTree;  // keeps the pools alive
        classTree.Attach(new CXTPSyntaxEditLexClassTree);
        const std::string tag(200000, 'k');
        CArray<CString> strings;
        strings.Add(tag.c_str());
        CXTPSyntaxEditLexTagTreeRef root;
        BuildTagTree(root, strings, FALSE);
        ASSERT_TRUE(root);
        int nLevels = 0;
        const CXTPSyntaxEditLexTagNode* last = nullptr;
        // Walks one level per character and counts them, so last ends as the node for the tag's
        // final 'k'.
        for (const CXTPSyntaxEditLexTagTree* level = root; level; ++nLevels)
        {
            last = level->Lookup('k');
            ASSERT_TRUE(last);
            level = last->m_ptrNext;
        }
        EXPECT_EQ(200000, nLevels);
        EXPECT_TRUE(last->m_wFlags & CXTPSyntaxEditLexTagNode::flagTagEnd);
        // A search reads 1024 bytes: the tag never fits.
        CXTPSyntaxEditLexTagTreePair pair;
        pair.m_ptrPositive = root;
        CString out;
        // Only the first 1024 characters are read, so the 200000-character tag never ends inside
        // the limit and out must come back empty.
        EXPECT_FALSE(pair.FindTag(FALSE, tag.c_str(), out, 1024, FALSE, TRUE));
        EXPECT_STREQ("", out);
        // Both holds on the root are dropped inside the timed body, so freeing the 200000 levels
        // counts toward the time limit.
        pair.Clear();
        root.Release();
    });
}

} // namespace
