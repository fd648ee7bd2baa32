/*
 * Tests the lexer's shared character-class tables, the helpers that size its hash tables, and the
 * global state whose memory pools live as long as class trees or tag trees use them. Byte
 * membership, expansion order and name lookup are checked against fixed tables. The pool tests
 * count tree users, live objects and pool blocks through GetLexGlobalState before and after scopes
 * end, and start by asserting that no tree user exists yet. The last test builds and searches tag
 * trees on four threads at once and then expects the pools to be empty.
 */
#include "CXTPSyntaxEditLexGlobalState.h"

#include "CXTPSyntaxEditLexClassTree.h"
#include "CXTPSyntaxEditLexValue.h"
#include "LexerTestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

struct MembershipCase
{
    int charClass;
    BOOL negated;
    unsigned char ch;
    BOOL member;
};

// Bytes above 0x7F never match. Negating xtpLexCharClassNone, or the number 7, still yields no
// match.
const MembershipCase kMembership[] = {
    {xtpLexCharClassAlpha, FALSE, 'a', TRUE},      {xtpLexCharClassAlpha, FALSE, 'Z', TRUE},
    {xtpLexCharClassAlpha, FALSE, '0', FALSE},     {xtpLexCharClassAlpha, FALSE, 0xE9, FALSE},
    {xtpLexCharClassAlpha, TRUE, '0', TRUE},       {xtpLexCharClassAlpha, TRUE, 'q', FALSE},
    {xtpLexCharClassDigit, FALSE, '9', TRUE},      {xtpLexCharClassDigit, FALSE, 'a', FALSE},
    {xtpLexCharClassDigit, FALSE, 0xB2, FALSE},    {xtpLexCharClassHexDigit, FALSE, 'f', TRUE},
    {xtpLexCharClassHexDigit, FALSE, 'F', TRUE},   {xtpLexCharClassHexDigit, FALSE, 'g', FALSE},
    {xtpLexCharClassSpecs, FALSE, '_', TRUE},      {xtpLexCharClassSpecs, FALSE, '~', TRUE},
    {xtpLexCharClassSpecs, FALSE, '?', TRUE},      {xtpLexCharClassSpecs, FALSE, '\'', TRUE},
    {xtpLexCharClassSpecs, FALSE, ' ', FALSE},     {xtpLexCharClassSpecs, FALSE, 'a', FALSE},
    {xtpLexCharClassSpecs, FALSE, 0xA7, FALSE},    {xtpLexCharClassSpecs, FALSE, 0xFF, FALSE},
    {xtpLexCharClassEol, FALSE, '\r', TRUE},       {xtpLexCharClassEol, FALSE, '\n', TRUE},
    {xtpLexCharClassEol, FALSE, ' ', FALSE},       {xtpLexCharClassNone, FALSE, 'a', FALSE},
    {xtpLexCharClassNone, TRUE, 'a', FALSE},       {7, TRUE, 'a', FALSE},
};

TEST(LexCharClass, MembershipByByteWithNothingAbove0x7F)
{
    for (const MembershipCase& test : kMembership)
    {
        SCOPED_TRACE(std::to_string(test.charClass) + (test.negated ? " not " : " ") + std::to_string(test.ch));
        EXPECT_EQ(test.member, MatchCharClass(test.charClass, test.negated, test.ch));
    }
    // Sweeps every byte from 0x80 to 0xFF against each class from Alpha through Eol, without
    // negation.
    for (int ch = 0x80; ch <= 0xFF; ++ch)
    {
        for (int charClass = xtpLexCharClassAlpha; charClass <= xtpLexCharClassEol; ++charClass)
            EXPECT_FALSE(MatchCharClass(charClass, FALSE, static_cast<unsigned char>(ch))) << ch << " " << charClass;
    }
}

// Concatenates the expanded characters in the order ExpandCharClass returns them, so the tests
// below check that order as well.
std::string Joined(int charClass)
{
    CArray<CString> chars;
    ExpandCharClass(charClass, chars);
    std::string out;
    for (INT_PTR i = 0; i < chars.GetSize(); ++i)
        out += chars[i].GetString();
    return out;
}

TEST(LexCharClass, ExpandsInTableOrder)
{
    EXPECT_EQ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", Joined(xtpLexCharClassAlpha));
    EXPECT_EQ("0123456789", Joined(xtpLexCharClassDigit));
    EXPECT_EQ("0123456789abcdefABCDEF", Joined(xtpLexCharClassHexDigit));
    EXPECT_EQ("~`!@#$%^&*()_-+=\\|{}[];:'\",.<>/?", Joined(xtpLexCharClassSpecs));
    EXPECT_EQ("\r\n", Joined(xtpLexCharClassEol));
    // Class number 6 expands to nothing.
    EXPECT_EQ("", Joined(6));
}

TEST(LexCharClass, LooksNamesUpWithoutRegardToCase)
{
    EXPECT_EQ(xtpLexCharClassAlpha, LookupCharClass("@ALPHA"));
    EXPECT_EQ(xtpLexCharClassHexDigit, LookupCharClass("@HexDigit"));
    EXPECT_EQ(xtpLexCharClassEol, LookupCharClass("@eol"));
    // An unknown name such as "@space" maps to None, and so does a known name without its leading
    // '@'.
    EXPECT_EQ(xtpLexCharClassNone, LookupCharClass("@space"));
    EXPECT_EQ(xtpLexCharClassNone, LookupCharClass("alpha"));

    CXTPSyntaxEditLexCharClass charClass;
    // The ":NOT" suffix sets negation. A failed Parse leaves m_nClass at 0.
    EXPECT_TRUE(charClass.Parse("@Digit:NOT"));
    EXPECT_EQ(xtpLexCharClassDigit, charClass.m_nClass);
    EXPECT_TRUE(charClass.IsNegated());
    EXPECT_FALSE(charClass.Parse("@letters"));
    EXPECT_EQ(0, charClass.m_nClass);
}

TEST(LexTagTreeSizes, HashAndPrimeSizes)
{
    // Element counts map to table sizes in steps, for example 10 to 3 and 11 to 7. A count of 0
    // still gives 1.
    const std::pair<int, UINT> hashSizes[] = {{0, 1},   {1, 3},   {10, 3},   {11, 7},   {30, 7},   {31, 11},
                                              {60, 11}, {61, 17}, {100, 17}, {101, 23}, {200, 23}, {201, 29}};
    for (const auto& [count, size] : hashSizes)
        EXPECT_EQ(size, GetLexHashSize(count)) << count;
    // 4 rounds up to 5, and 48 and 49 both to 53, while 50 and 77 come back unchanged.
    const std::pair<UINT, UINT> primeSizes[] = {{0, 1},   {1, 1},   {2, 2},   {4, 5},   {8, 11},
                                                {24, 29}, {48, 53}, {49, 53}, {50, 50}, {77, 77}};
    for (const auto& [n, size] : primeSizes)
        EXPECT_EQ(size, GetLexPrimeSize(n)) << n;
}

CXTPSyntaxEditLexValueList TagList(std::initializer_list<const char*> tags)
{
    // The value is released right after the list takes it, so the returned list is what keeps the
    // tags.
    CXTPSyntaxEditLexValue* value = new CXTPSyntaxEditLexValue;
    value->SetStrings();
    for (const char* tag : tags)
        value->GetStrings().Add(tag);
    CXTPSyntaxEditLexValueList list;
    list.Add(value);
    value->InternalRelease();
    return list;
}

TEST(LexGlobalState, PoolsAreFreedWhenTheLastClassTreeAndTagTreeHaveGone)
{
    CXTPSyntaxEditLexGlobalState* state = GetLexGlobalState();
    // The counts checked below assume that no class tree is alive when the test starts.
    ASSERT_EQ(0, state->GetTreeUserCount());
    {
        CLexClassTreeRef classTree;
        // The live class tree counts as a tree user, and the pools stay allocated while one
        // exists.
        classTree.Attach(new CXTPSyntaxEditLexClassTree);
        CXTPSyntaxEditLexValueList tags = TagList({"if", "ifdef", "else", "while"});
        tags.BuildTagTrees(FALSE);
        EXPECT_GT(state->GetPoolBlockCount(), 0);
        EXPECT_GT(state->GetLiveObjectCount(), 0);
        // Emptying the list frees every pooled object, but the blocks stay for reuse.
        tags.RemoveAll();
        EXPECT_EQ(0, state->GetLiveObjectCount());
        EXPECT_GT(state->GetPoolBlockCount(), 0);  // kept for reuse while a class tree lives
    }
    EXPECT_EQ(0, state->GetTreeUserCount());
    // The last tree user went with the scope, so the pool blocks are freed.
    EXPECT_EQ(0, state->GetPoolBlockCount());

    // A tag tree that outlives the last class tree keeps its memory.
    CXTPSyntaxEditLexValueList survivor = TagList({"alpha", "beta"});
    {
        CLexClassTreeRef classTree;
        classTree.Attach(new CXTPSyntaxEditLexClassTree);
        survivor.BuildTagTrees(FALSE);
    }
    CString out;
    EXPECT_TRUE(survivor.GetTagTrees().FindTag(FALSE, "beta", out, 4, FALSE, FALSE));
    EXPECT_STREQ("beta", out);
    survivor.RemoveAll();
    // Removing the surviving tag trees frees the last blocks, even with no tree user left.
    EXPECT_EQ(0, state->GetPoolBlockCount());
    // A release with no registered user leaves the count at 0.
    GetLexGlobalState()->ReleaseTreeUser();  // not counted in: does nothing
    EXPECT_EQ(0, state->GetTreeUserCount());
}

TEST(LexGlobalState, TreesAreBuiltAndReleasedOnSeveralThreads)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        // Each of the four threads makes 40 rounds. Every round builds its own class tree and 60
        // thread-specific tags, then looks up one of them.
        threads.emplace_back([t] {
            for (int n = 0; n < 40; ++n)
            {
                CLexClassTreeRef classTree;
                classTree.Attach(new CXTPSyntaxEditLexClassTree);
                CXTPSyntaxEditLexValue* value = new CXTPSyntaxEditLexValue;
                value->SetStrings();
                for (int i = 0; i < 60; ++i)
                    value->GetStrings().Add(("tag" + std::to_string(t) + "_" + std::to_string(i)).c_str());
                CXTPSyntaxEditLexValueList list;
                list.Add(value);
                value->InternalRelease();
                list.BuildTagTrees(TRUE);
                CString out;
                std::string probe = "tag" + std::to_string(t) + "_42";
                EXPECT_TRUE(list.GetTagTrees().FindTag(FALSE, probe.c_str(), out, 1024, FALSE, FALSE));
                EXPECT_EQ(probe, out.GetString());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Once all threads have joined, nothing may remain pooled, whichever thread allocated it.
    EXPECT_EQ(0, GetLexGlobalState()->GetLiveObjectCount());
    EXPECT_EQ(0, GetLexGlobalState()->GetPoolBlockCount());
}

} // namespace
