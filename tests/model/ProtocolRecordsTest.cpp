/*
 * Tests BoundedText<N>: stores cut to N - 1 characters, TryAssign refusing text that would be cut,
 * the end at the first zero byte, stores from a part of its own value, and copies and moves, with
 * lengths on both sides of the 15 characters held in place. It then checks that copying a
 * ProjectRecord takes everything except location, and that the ProtocolCodes lookups match data
 * type names exactly and give null text for codes outside their tables.
 */
#include "ProtocolCodes.h"
#include "ProtocolRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

TEST(BoundedText, StoresAreBoundedToWidthMinusOne)
{
    // A width of 5 keeps at most 4 characters.
    BoundedText<5> text;
    // Plain assignment cuts "abcdefgh" to "abcd"; TryAssign instead refuses the 5-character
    // "vwxyz" and keeps the old text.
    text = "abcdefgh";
    EXPECT_EQ(text, "abcd");
    EXPECT_FALSE(text.TryAssign("vwxyz"));
    EXPECT_EQ(text, "abcd") << "a refused store keeps the old text";
    EXPECT_TRUE(text.TryAssign("wxyz"));
    EXPECT_EQ(text, "wxyz");
    text = "";
    EXPECT_TRUE(text.empty());
}

// Texts of every length around the 15 characters held in place and around
// the width: each reads back whole, or cut to width - 1, and zero-terminated.
TEST(BoundedText, EveryLengthReadsBackCutToTheWidth)
{
    struct Case
    {
        std::size_t length;
        std::size_t kept;  // of a width of 20
    };
    // A width of 20 keeps at most 19, so lengths 20 and 300 are cut to 19, while 14, 15 and 16
    // straddle the in-place limit.
    const Case cases[] = {{0, 0}, {1, 1}, {14, 14}, {15, 15}, {16, 16}, {19, 19}, {20, 19}, {300, 19}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.length);
        std::string source;
        for (std::size_t i = 0; i < c.length; ++i)
            source += static_cast<char>('a' + i % 26);
        BoundedText<20> text(source);
        EXPECT_EQ(text.size(), c.kept);
        EXPECT_EQ(text.str(), source.substr(0, c.kept));
        EXPECT_EQ(std::strlen(text.c_str()), c.kept);
        EXPECT_EQ(text.empty(), c.kept == 0);
    }
}

// Each store replaces the last, whether either is kept in place or not.
TEST(BoundedText, StoresOverEachOtherAcrossBothForms)
{
    const std::string longText(200, 'L');
    // Short and long texts alternate, so the stores move between the in-place and block forms;
    // "sixteen chars ok" has 16 characters, "fifteen chars!!" 15, and longText + 50 is 150
    // characters.
    const char* const texts[] = {"short", longText.c_str(), "sixteen chars ok", "", "fifteen chars!!", longText.c_str(),
                                 longText.c_str() + 50, "x"};
    BoundedText<256> text;
    for (const char* each : texts)
    {
        SCOPED_TRACE(each);
        text = each;
        EXPECT_EQ(text, std::string_view(each));
    }
}

TEST(BoundedText, EndsAtTheFirstZeroByte)
{
    std::string withZero = "name rest of it, long enough to leave the place";
    // The std::string keeps its full length past the zero byte; only the text stops there.
    withZero[4] = '\0';
    BoundedText<256> text(withZero);
    EXPECT_EQ(text, "name");
    EXPECT_EQ(text.size(), 4u);
}

// A part of the text's own value, in place and in its own block.
TEST(BoundedText, TakesAPartOfItself)
{
    BoundedText<256> text("abcdefghij");
    // The view points into the text's own storage, which the store writes over.
    text = text.view().substr(3);
    EXPECT_EQ(text, "defghij");
    text = "the first part of a long text that lives in a block of its own";
    // The long text lives in a block of its own, and substr(4, 5) is "first".
    text = text.view().substr(4, 5);
    EXPECT_EQ(text, "first");
    text = "the first part of a long text that lives in a block of its own";
    text = text.view().substr(20);
    EXPECT_EQ(text, "long text that lives in a block of its own");
    const BoundedText<256>& same = text;
    // Assigning the text to itself through a reference must leave it unchanged.
    text = same;
    EXPECT_EQ(text, "long text that lives in a block of its own");
}

TEST(BoundedText, CopiesAndMovesLeaveTheSourceAsSaid)
{
    for (std::string value : {std::string("short"), std::string(100, 'w')})
    {
        SCOPED_TRACE(value.size());
        BoundedText<256> source(value);
        BoundedText<256> copy(source);
        EXPECT_EQ(copy, value);
        EXPECT_EQ(source, value) << "a copy keeps its source";
        // Even the short text gets storage of its own in the copy.
        EXPECT_NE(copy.c_str(), source.c_str());

        BoundedText<256> moved(std::move(source));
        EXPECT_EQ(moved, value);
        EXPECT_TRUE(source.empty()) << "a moved-from text is empty";  // NOLINT: checked on purpose

        // The target starts with a long text of its own, which the move replaces.
        BoundedText<256> assigned("something else entirely, long enough for a block");
        assigned = std::move(moved);
        EXPECT_EQ(assigned, value);
        EXPECT_TRUE(moved.empty());  // NOLINT: checked on purpose
        assigned = copy;
        EXPECT_EQ(assigned, value);
    }
}

TEST(ProjectRecord, CopyTakesEverythingButTheFolder)
{
    ProjectRecord source;
    source.name = "chat";
    source.protocol_based = PROTOCOL_UDP;
    source.tlv_support = 1;
    source.tag_datatype = "unsigned short int";
    source.library_type = LIBRARY_STATIC;
    source.location = "C:\\work\\chat";
    FieldRecord field;
    field.name = "kind";
    field.datatype = "unsigned char";
    source.head.push_back(field);
    PacketRecord packet;
    packet.name = "hello";
    packet.fields.push_back(field);
    source.packets.push_back(packet);

    ProjectRecord assigned;
    // The location set before the assignment must survive it.
    assigned.location = "D:\\mine";
    assigned = source;
    ProjectRecord constructed(source);

    for (const ProjectRecord* copy : {&assigned, &constructed})
    {
        EXPECT_EQ(copy->name, "chat");
        EXPECT_EQ(copy->protocol_based, PROTOCOL_UDP);
        EXPECT_EQ(copy->tag_datatype, "unsigned short int");
        EXPECT_EQ(copy->library_type, LIBRARY_STATIC);
        EXPECT_EQ(copy->head, source.head);
        EXPECT_EQ(copy->packets, source.packets);
    }
    EXPECT_EQ(assigned.location, "D:\\mine");
    // Copy construction leaves location empty.
    EXPECT_EQ(constructed.location, "");
}

TEST(ProtocolCodes, DataTypeNamesMatchExactly)
{
    // The index into the data type table, the size in bytes for integer types and 0 otherwise, and
    // whether the name is a string type.
    struct Case { const char* name; int index; int size; bool string; };
    const Case cases[] = {
        {"unsigned int", 0, 4, false},   {"signed char", 2, 1, false},
        {"unsigned short int", 5, 2, false}, {"signed int64", 6, 8, false},
        {"char []", 8, 0, true},         {"char *", 9, 0, true},
        {"char[]", -1, 0, false},        {"char*", -1, 0, false},
        {"Unsigned int", -1, 0, false},  {"unsigned int ", -1, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DataTypeIndex(c.name), c.index);
        EXPECT_EQ(IntegerTypeSize(c.name), c.size);
        EXPECT_EQ(IsIntegerType(c.name), c.size != 0);
        EXPECT_EQ(IsStringType(c.name), c.string);
    }
}

TEST(ProtocolCodes, DisplayTextsAndRanges)
{
    EXPECT_STREQ(FieldUnitText(UNIT_TLV), "TLV");
    EXPECT_STREQ(FieldTypeText(FIELD_PACKET_TYPE), "packet type");
    EXPECT_STREQ(FieldVariantText(2), "select a related field,additional binary 0 at end");
    EXPECT_STREQ(TargetPlatformText(PLATFORM_UNIX), "Unix(Linux)");
    EXPECT_STREQ(LibraryTypeText(LIBRARY_STATIC), "static library");
    // Codes outside a table give null rather than text.
    EXPECT_EQ(FieldUnitText(3), nullptr);
    EXPECT_EQ(FieldAttributeText(-1), nullptr);
}
