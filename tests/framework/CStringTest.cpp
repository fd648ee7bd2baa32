/*
 * Exercises CString as a value type. It covers independent copies, construction from null, from a
 * count or from repeated characters, comparisons, clamped extraction, search and replace, in-place
 * edits, trimming, formatting beyond any fixed size, and direct buffer access through
 * ReleaseBuffer.
 */
#include "CString.h"

#include <gtest/gtest.h>

#include <string>

TEST(CString, ValueSemantics)
{
    CString a("text");
    CString b = a;
    // Writing the copy must not show through the original.
    b.SetAt(0, 'n');
    EXPECT_STREQ(a, "text");
    EXPECT_STREQ(b, "next");
    CString fromNull(static_cast<LPCTSTR>(nullptr));
    EXPECT_TRUE(fromNull.IsEmpty());
    EXPECT_EQ(CString("ab", 1), "a");
    EXPECT_EQ(CString('x', 3), "xxx");
    EXPECT_EQ(CString("a") + 'b' + "c" + CString("d"), "abcd");
    EXPECT_EQ('z' + CString("y"), "zy");
}

TEST(CString, Comparisons)
{
    EXPECT_EQ(CString("abc").Compare("abd") < 0, true);
    EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
    EXPECT_LT(CString("ABC").CompareNoCase("abd"), 0);
    EXPECT_GT(CString("b").CompareNoCase("A"), 0);
    EXPECT_TRUE(CString("x") == "x");
    EXPECT_TRUE("x" != CString("y"));
    EXPECT_TRUE(CString("a") < CString("b"));
    // A null argument compares equal to empty text.
    EXPECT_EQ(CString("").Compare(nullptr), 0);
}

TEST(CString, ExtractionClampsToTheText)
{
    struct Case
    {
        int nFirst;
        int nCount;
        const char* expected;
    };
    // A negative start becomes 0 but keeps its count, so (-2,2) gives "ab". A count past the end
    // stops at the end, so (2,10) gives "cdef". A start at or past the length, or a negative
    // count, gives empty text.
    const Case cases[] = {{0, 3, "abc"}, {2, 10, "cdef"}, {-2, 2, "ab"}, {6, 1, ""}, {9, 1, ""}, {1, -1, ""}};
    CString text("abcdef");
    for (const Case& c : cases)
        EXPECT_EQ(text.Mid(c.nFirst, c.nCount), c.expected) << c.nFirst << "," << c.nCount;
    EXPECT_EQ(text.Mid(4), "ef");
    EXPECT_EQ(text.Left(2), "ab");
    EXPECT_EQ(text.Left(99), "abcdef");
    EXPECT_EQ(text.Right(2), "ef");
    EXPECT_EQ(text.Right(-1), "");
}

TEST(CString, FindAndReplace)
{
    CString text("a.b.c");
    EXPECT_EQ(text.Find('.'), 1);
    EXPECT_EQ(text.Find('.', 2), 3);
    EXPECT_EQ(text.Find('.', 9), -1);
    EXPECT_EQ(text.Find("b.c"), 2);
    EXPECT_EQ(text.Find("x"), -1);
    EXPECT_EQ(text.ReverseFind('.'), 3);
    EXPECT_EQ(text.FindOneOf("cb"), 2);

    struct Case
    {
        const char* text;
        const char* old;
        const char* replacement;
        int nCount;
        const char* expected;
    };
    // The replacement text is not scanned again, so "c" to "cc" replaces once; Replace returns the
    // number of replacements.
    const Case cases[] = {
        {"aaaa", "aa", "b", 2, "bb"},          // no overlapping matches
        {"x&&y&", "&&", "&", 1, "x&y&"},
        {"abc", "", "z", 0, "abc"},            // an empty pattern replaces nothing
        {"abab", "ab", "", 2, ""},
        {"abc", "c", "cc", 1, "abcc"},
    };
    for (const Case& c : cases)
    {
        CString s(c.text);
        EXPECT_EQ(s.Replace(c.old, c.replacement), c.nCount) << c.text;
        EXPECT_EQ(s, c.expected) << c.text;
    }
    CString chars("a-b-c");
    EXPECT_EQ(chars.Replace('-', '+'), 2);
    EXPECT_EQ(chars, "a+b+c");
    EXPECT_EQ(chars.Remove('+'), 2);
    EXPECT_EQ(chars, "abc");
}

TEST(CString, EditingAndCase)
{
    CString s("ace");
    // Insert returns the new length, and an index past the end appends, so inserting at 99 adds
    // "f" at the end.
    EXPECT_EQ(s.Insert(1, 'b'), 4);
    EXPECT_EQ(s.Insert(3, "d"), 5);
    EXPECT_EQ(s.Insert(99, "f"), 6);
    EXPECT_EQ(s, "abcdef");
    // Delete returns the new length. A count past the end stops at the end, so removing 99 from
    // index 4 of "abcdef" leaves "abcd". A negative index deletes nothing.
    EXPECT_EQ(s.Delete(4, 99), 4);
    EXPECT_EQ(s.Delete(-1, 1), 4);
    EXPECT_EQ(s, "abcd");
    EXPECT_EQ(s.MakeUpper(), "ABCD");
    EXPECT_EQ(s.MakeReverse(), "DCBA");
    EXPECT_EQ(s.MakeLower(), "dcba");
}

TEST(CString, Trim)
{
    CString s(" \t x y \r\n");
    EXPECT_EQ(CString(s).TrimLeft(), "x y \r\n");
    EXPECT_EQ(CString(s).TrimRight(), " \t x y");
    EXPECT_EQ(s.Trim(), "x y");
    EXPECT_EQ(CString("__a__").TrimLeft('_'), "a__");
    // Strips trailing characters found in the set: "ab_ba" loses "a" and "b" and stops at "_".
    EXPECT_EQ(CString("ab_ba").TrimRight("ab"), "ab_");
    EXPECT_EQ(CString("   ").Trim(), "");
}

TEST(CString, FormatGrowsToAnyLength)
{
    CString s;
    s.Format("%s=%d", "id", 42);
    EXPECT_EQ(s, "id=42");
    // Appends to the existing text; %05.1f pads 2.5 to five characters, "002.5".
    s.AppendFormat(" %05.1f", 2.5);
    EXPECT_EQ(s, "id=42 002.5");
    std::string longText(10000, 'q');
    // The 10000 characters plus the two brackets give 10002, with nothing truncated.
    s.Format("[%s]", longText.c_str());
    EXPECT_EQ(s.GetLength(), 10002);
    EXPECT_EQ(s.Right(2), "q]");
}

TEST(CString, BufferAccess)
{
    CString s("old");
    char* p = s.GetBuffer(10);
    std::snprintf(p, 11, "%s", "new text");
    // Without a length, ReleaseBuffer takes the length from the terminating NUL written into the
    // buffer.
    s.ReleaseBuffer();
    EXPECT_EQ(s, "new text");
    EXPECT_EQ(s.GetLength(), 8);

    p = s.GetBufferSetLength(3);
    p[0] = 'N';
    s.ReleaseBuffer(3);
    EXPECT_EQ(s, "New");
    // GetBuffer(0) keeps the existing characters, so ReleaseBuffer(1) keeps only the first, "N".
    s.GetBuffer(0);
    s.ReleaseBuffer(1);
    EXPECT_EQ(s, "N");
}
