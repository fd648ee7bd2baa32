/*
 * Tests TextBuffer, which appends text up to a fixed capacity. Line writes one tab per depth, the
 * text and CR LF, and operator<< appends strings, characters and integers as given. Text that does
 * not fit is refused whole, and the overflow holds until Clear.
 */
#include "TextBuffer.h"

#include <gtest/gtest.h>

#include <string>

TEST(TextBuffer, WritesLinesAtTheirDepthWithCrLf)
{
    TextBuffer buffer(64);
    buffer.Line(0, "#ifndef A_H");
    buffer.Line(2, "return -1;");
    buffer.Line();
    // A '\n' given through << stays bare; only Line adds CR LF.
    buffer << "#define A_MAX " << 5 << '\n' << 'x' << -7LL;
    EXPECT_EQ(buffer.View(), "#ifndef A_H\r\n\t\treturn -1;\r\n\r\n#define A_MAX 5\nx-7");
    EXPECT_EQ(buffer.Text()[buffer.Length()], '\0');
    EXPECT_FALSE(buffer.Overflowed());
}

TEST(TextBuffer, FillsExactlyToCapacity)
{
    // Capacity 7 is the exact length of "abcd\r\nf" (3 + 1 + 2 + 1), so the buffer fills without
    // overflowing.
    TextBuffer buffer(7);
    buffer.Append("abc");
    buffer.Line(0, "d");
    buffer << 'f';
    EXPECT_EQ(buffer.View(), "abcd\r\nf");
    EXPECT_FALSE(buffer.Overflowed());
    buffer << 'g';
    EXPECT_TRUE(buffer.Overflowed()) << "one character past the capacity";
    EXPECT_EQ(buffer.View(), "abcd\r\nf");
}

// Text that does not fit is refused whole and sticks as an overflow until the
// buffer is cleared; nothing is written past the capacity.
TEST(TextBuffer, OverflowIsReportedAndNeverWritesPastCapacity)
{
    struct Case { const char* name; void (*append)(TextBuffer&); };
    const Case cases[] = {
        {"plain", [](TextBuffer& b) { b.Append("12345"); }},
        {"line end", [](TextBuffer& b) { b.Line(0, "123"); }},
        {"indent", [](TextBuffer& b) { b.Line(3, "1"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TextBuffer buffer(8);
        // Four of eight characters are used, and each case needs five or more: three tabs, "1" and
        // CR LF make six.
        buffer.Append("abcd");
        c.append(buffer);
        EXPECT_TRUE(buffer.Overflowed());
        EXPECT_EQ(buffer.View(), "abcd");
        buffer.Append("x");
        EXPECT_EQ(buffer.View(), "abcd") << "appends after an overflow are dropped";
        buffer.Line(3, "y");
        EXPECT_EQ(buffer.View(), "abcd") << "a line after an overflow writes not even its indent";
        buffer.Clear();
        EXPECT_FALSE(buffer.Overflowed());
        EXPECT_EQ(buffer.Length(), 0u);
    }
}
