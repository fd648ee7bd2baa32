/*
 * Tests the masked-text helpers with tables of inputs and expected results, each row run under
 * SCOPED_TRACE so a failure names its input. The cases cover prompt underscores, hex comparison at
 * any width, decimal reading with clamping, and case-insensitive equality.
 */
#include "MaskedText.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

TEST(MaskedText, UntouchedEntriesAndPrompts)
{
    struct Case
    {
        // Untouched holds only for an empty or all-underscore text; cut drops trailing underscores
        // only, so "a_b___" becomes "a_b".
        const char* text;
        bool untouched;
        // "demo" has hex digits (d and e), while "0x" and "0x________" count as having none, so
        // the prefix's 0 is not counted.
        bool noHexDigit;
        const char* cut;
    } cases[] = {
        {"", true, true, ""},
        {"_______________", true, true, ""},
        {"demo___________", false, false, "demo"},
        {"demo", false, false, "demo"},
        {"0x________", false, true, "0x"},
        {"0x1A______", false, false, "0x1A"},
        {"0x", false, true, "0x"},
        {"a_b___", false, false, "a_b"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsUntouched(c.text), c.untouched);
        EXPECT_EQ(HasNoHexDigit(c.text), c.noHexDigit);
        EXPECT_EQ(CutPrompt(c.text), c.cut);
    }
}

TEST(MaskedText, HexValuesCompareByValueAtAnyWidth)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"0x1", "0x01", true},
        {"0x1A", "0x001A", true},
        {"0x1a", "0X001A", true},
        {"0xA", "0xB", false},
        {"0x10", "0x0010", true},
        {"0x0", "0x00000000", true},
        {"1A", "0x1A", true},  // a text without the prefix is all digits
        // Past 64 bits the digits still count: no wrap-around to a smaller value.
        {"0x10000000000000000", "0x0", false},
        {"0x10000000000000001", "0x1", false},
        {"0x0000000000000000000000001", "0x1", true},
        // No digits, or other characters, name no value.
        {"", "", false},
        {"0x", "0x0", false},
        {"0x", "0x", false},
        {"0xZZ", "0x0", false},
        {"0x1G", "0x1G", false},
    };
    // Each pair is checked in both orders, so the comparison must be symmetric.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(SameHexValue(c.a, c.b), c.same);
        EXPECT_EQ(SameHexValue(c.b, c.a), c.same);
    }
}

TEST(MaskedText, DecimalNumbersReadAsTheDialogsDo)
{
    struct Case
    {
        const char* text;
        // Leading spaces, a sign and trailing text are accepted, unreadable text gives 0, and
        // out-of-range input clamps to LLONG_MAX or LLONG_MIN.
        long long value;
        // Needs a non-empty text of decimal digits alone, so " 12", "-3" and "+7" fail although
        // they read as numbers.
        bool digitsOnly;
    } cases[] = {
        {"", 0, false},
        {"abc", 0, false},
        {"12", 12, true},
        {" 12", 12, false},
        {"12abc", 12, false},
        {"-3", -3, false},
        {"+7", 7, false},
        {"-", 0, false},
        {"007", 7, true},
        {"99999999999999999999999", LLONG_MAX, true},
        {"-99999999999999999999999", LLONG_MIN, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DecimalNumber(c.text), c.value);
        EXPECT_EQ(IsDigitsOnly(c.text), c.digitsOnly);
    }
}

TEST(MaskedText, EqualNoCase)
{
    EXPECT_TRUE(EqualNoCase("Login", "login"));
    EXPECT_TRUE(EqualNoCase("DEMO", "demo"));
    EXPECT_FALSE(EqualNoCase("demo", "demo1"));
    // Lengths must match and only letters fold, so '_' and '-' stay different.
    EXPECT_FALSE(EqualNoCase("a_", "a-"));
}
