#include "ProtocolCodes.h"
#include "ProtocolRecords.h"

#include <gtest/gtest.h>

#include <string>

TEST(FixedText, StoresAreBoundedToWidthMinusOne)
{
    FixedText<5> text;
    text = "abcdefgh";
    EXPECT_EQ(text, "abcd");
    EXPECT_FALSE(text.TryAssign("vwxyz"));
    EXPECT_EQ(text, "abcd") << "a refused store keeps the old text";
    EXPECT_TRUE(text.TryAssign("wxyz"));
    EXPECT_EQ(text, "wxyz");
    text = "";
    EXPECT_TRUE(text.empty());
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
    EXPECT_EQ(constructed.location, "");
}

TEST(ProtocolCodes, DataTypeNamesMatchExactly)
{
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
    EXPECT_EQ(FieldUnitText(3), nullptr);
    EXPECT_EQ(FieldAttributeText(-1), nullptr);
}
