/*
 * Tests that records in a project are found and erased by a position that must agree with a label,
 * so a position alone never picks a record of another name. TwinProject gives twin names in the
 * head list, in one packet's fields and among the packets, so only the position tells twins apart.
 * Any mismatch, position out of range or case difference yields null or false and leaves the
 * project as it was.
 */
#include "RecordLookup.h"

#include "ModelFixtures.h"

#include <gtest/gtest.h>

namespace {

// A file may hold two fields of one name in a list.
ProjectRecord TwinProject()
{
    // The head holds two "Len" fields, packet 0 holds two "A" fields and a "B", and both packets
    // are named "Login" with types 0x1 and 0x2.
    return Project("Proto", {IntField("Len", "unsigned int", "4"), IntField("Len", "unsigned char", "1")},
                   {Packet("Login", "0x1", {IntField("A", "unsigned int", "4"), IntField("A", "signed char", "1"),
                                            IntField("B", "unsigned int", "4")}),
                    Packet("Login", "0x2")});
}

} // namespace

TEST(RecordLookup, PositionFindsTheRecordWhenTheLabelNamesIt)
{
    ProjectRecord p = TwinProject();
    // A case passes only if position and label both agree: position 2 holds "B", so "A" there
    // fails, and "b" fails because names compare with case.
    struct Case
    {
        const char* what;
        int position;
        const char* label;
        const FieldRecord* expected;
    } cases[] = {
        {"first of two", 0, "A", &p.packets[0].fields[0]},
        {"second of two", 1, "A", &p.packets[0].fields[1]},
        {"third", 2, "B", &p.packets[0].fields[2]},
        {"label of another record", 2, "A", nullptr},
        {"past the end", 3, "B", nullptr},
        {"negative", -1, "A", nullptr},
        {"case differs", 2, "b", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FieldAt(p.packets[0].fields, c.position, c.label), c.expected);
    }
    EXPECT_EQ(PacketAt(p, 1, "Login"), &p.packets[1]);
    EXPECT_EQ(PacketAt(p, 2, "Login"), nullptr);
    // Position -1 with an empty label stands for the project's head list rather than a packet's
    // field list.
    EXPECT_EQ(FieldListAt(p, -1, ""), &p.head);
    EXPECT_EQ(FieldListAt(p, 1, "Login"), &p.packets[1].fields);
    EXPECT_EQ(FieldListAt(p, 1, "Logout"), nullptr);
}

TEST(RecordLookup, EraseRemovesOnlyTheOneRecord)
{
    ProjectRecord p = TwinProject();
    // Position 1 is the signed char "A"; its unsigned int twin at 0 stays, and "B" moves up to
    // position 1.
    ASSERT_TRUE(EraseFieldAt(p.packets[0].fields, 1, "A"));
    ASSERT_EQ(p.packets[0].fields.size(), 2u);
    EXPECT_EQ(p.packets[0].fields[0].datatype, "unsigned int");
    EXPECT_EQ(p.packets[0].fields[1].name, "B");
    // The other item of that name still finds its record.
    EXPECT_EQ(FieldAt(p.packets[0].fields, 0, "A"), &p.packets[0].fields[0]);

    // Head position 0 is the unsigned int "Len", so the unsigned char twin is what remains.
    ASSERT_TRUE(EraseFieldAt(p.head, 0, "Len"));
    ASSERT_EQ(p.head.size(), 1u);
    EXPECT_EQ(p.head[0].datatype, "unsigned char");

    // Both packets are "Login"; position 0 removes the one with type 0x1.
    ASSERT_TRUE(ErasePacketAt(p, 0, "Login"));
    ASSERT_EQ(p.packets.size(), 1u);
    EXPECT_EQ(p.packets[0].ptype, "0x2");
}

TEST(RecordLookup, AMismatchChangesNothing)
{
    ProjectRecord p = TwinProject();
    const ProjectRecord before = p;
    // Position 0 holds "A", so label "B" is refused, as are position 5 past the end, -1, an absent
    // packet name and packet position 2.
    EXPECT_FALSE(EraseFieldAt(p.packets[0].fields, 0, "B"));
    EXPECT_FALSE(EraseFieldAt(p.packets[0].fields, 5, "A"));
    EXPECT_FALSE(EraseFieldAt(p.head, -1, "Len"));
    EXPECT_FALSE(ErasePacketAt(p, 0, "Logout"));
    EXPECT_FALSE(ErasePacketAt(p, 2, "Login"));
    // The copy is compared through its ProjectDesign base, so only what that type's equality
    // covers is checked.
    EXPECT_EQ(static_cast<const ProjectDesign&>(p), static_cast<const ProjectDesign&>(before));
}
