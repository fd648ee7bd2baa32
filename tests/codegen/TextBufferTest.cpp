#include "TextBuffer.h"

#include <gtest/gtest.h>

#include <string>

TEST(TextBuffer, AppendsLinesWithCrLf)
{
    TextBuffer buffer(64);
    buffer.AppendLine("#ifndef A_H");
    buffer.AppendFormat("#define %s_MAX %d", "A", 5);
    buffer.AppendLine();
    EXPECT_EQ(buffer.View(), "#ifndef A_H\r\n#define A_MAX 5\r\n");
    EXPECT_EQ(buffer.Text()[buffer.Length()], '\0');
    EXPECT_FALSE(buffer.Overflowed());
}

TEST(TextBuffer, FillsExactlyToCapacity)
{
    TextBuffer buffer(6);
    buffer.Append("abc");
    buffer.AppendFormat("%s", "def");
    EXPECT_EQ(buffer.View(), "abcdef");
    EXPECT_FALSE(buffer.Overflowed());
}

// Text that does not fit is refused whole and sticks as an overflow until the
// buffer is cleared; nothing is written past the capacity.
TEST(TextBuffer, OverflowIsReportedAndNeverWritesPastCapacity)
{
    struct Case { const char* name; void (*append)(TextBuffer&); };
    const Case cases[] = {
        {"plain", [](TextBuffer& b) { b.Append("12345"); }},
        {"line end", [](TextBuffer& b) { b.AppendLine("123"); }},
        {"formatted", [](TextBuffer& b) { b.AppendFormat("%05d", 42); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TextBuffer buffer(8);
        buffer.Append("abcd");
        c.append(buffer);
        EXPECT_TRUE(buffer.Overflowed());
        EXPECT_EQ(buffer.View(), "abcd");
        buffer.Append("x");
        EXPECT_EQ(buffer.View(), "abcd") << "appends after an overflow are dropped";
        buffer.Clear();
        EXPECT_FALSE(buffer.Overflowed());
        EXPECT_EQ(buffer.Length(), 0u);
    }
}
