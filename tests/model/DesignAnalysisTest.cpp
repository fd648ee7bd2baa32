/*
 * Checks that AnalyseDesign finds the first header field of each length and packet-type role,
 * tells whether the header and each packet carry TLV fields, and tells whether the header is fixed
 * and the design is one packet of fixed layout. A table of cases edits a fresh copy of the base
 * design, compares every result and confirms the project itself is unchanged. A second test checks
 * that RoleField points into the project's header at the first field of the asked role, or gives
 * null when no header field has it.
 */
#include "DesignAnalysis.h"

#include "ModelFixtures.h"
#include "ProtocolCodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A packet-type and a body-length field in the header, two packets.
ProjectRecord Base()
{
    // Kind is head[0] with the packet-type role and Len is head[1] with the body-length role, so
    // the base case expects packet_type_index 0 and body_length_index 1; Logout has no fields.
    return Project("Proto",
                   {IntField("Kind", "unsigned char", "1", FIELD_PACKET_TYPE),
                    IntField("Len", "unsigned int", "4", FIELD_BODY_LENGTH)},
                   {Packet("Login", "0x00000001", {IntField("Id", "unsigned int", "4")}), Packet("Logout", "0x00000002")});
}

}  // namespace

TEST(DesignAnalysis, RolesTlvAndFixedLayouts)
{
    struct Values
    {
        // -1 stands for a role that no header field carries.
        int header_length_index, body_length_index, total_length_index, packet_type_index;
        bool header_has_tlv, header_fixed, single_fixed_packet;
        // One entry per packet, in packet order, so its size follows the packet count.
        std::vector<bool> packet_has_tlv;
    };
    struct Case
    {
        const char* what;
        std::function<void(ProjectRecord&)> change;
        Values values;
    };
    const Case cases[] = {
        {"no fields and no packets",
         [](ProjectRecord& p) {
             // With no packets left, the expected packet_has_tlv is empty and single_fixed_packet
             // is still true.
             p.head.clear();
             p.packets.clear();
         },
         {-1, -1, -1, -1, false, true, true, {}}},
        {"the base design", [](ProjectRecord&) {}, {-1, 1, -1, 0, false, true, false, {false, false}}},
        {"every role, TLV in the header and a packet",
         [](ProjectRecord& p) {
             EnableTlv(p, "unsigned short int", "unsigned char");
             // After these pushes the header is Kind, Len, Total, HLen, Opt, giving total length
             // index 2 and header length index 3; the TLV field Opt makes header_has_tlv true and
             // header_fixed false.
             p.head.push_back(IntField("Total", "unsigned int", "4", FIELD_TOTAL_LENGTH));
             p.head.push_back(IntField("HLen", "unsigned char", "1", FIELD_HEADER_LENGTH));
             p.head.push_back(TlvField("Opt", "unsigned int", "4", "0x01"));
             // Only packets[1], Logout, gets a TLV field, hence the expected {false, true}.
             p.packets[1].fields.push_back(TlvField("Note", "unsigned int", "4", "0x01"));
         },
         {3, 1, 2, 0, true, false, false, {false, true}}},
        {"a variable header field", [](ProjectRecord& p) { p.head.push_back(CharArray("S", "8", ATTRIBUTE_VARIANT_LENGTH)); },
         {-1, 1, -1, 0, false, false, false, {false, false}}},
        {"a fixed string leaves the header fixed", [](ProjectRecord& p) { p.head.push_back(CharArray("S", "8")); },
         {-1, 1, -1, 0, false, true, false, {false, false}}},
        {"one packet with a variable field",
         [](ProjectRecord& p) {
             // Dropping Logout leaves one packet; its variable field makes single_fixed_packet
             // false while the header stays fixed.
             p.packets.pop_back();
             p.packets[0].fields.push_back(CharArray("S", "8", ATTRIBUTE_VARIANT_LENGTH));
         },
         {-1, 1, -1, 0, false, true, false, {false}}},
        {"one packet with a TLV field",
         [](ProjectRecord& p) {
             p.packets.pop_back();
             // A TLV field also stops the one remaining packet from counting as fixed.
             p.packets[0].fields.push_back(TlvField("T", "unsigned int", "4", "0x01"));
         },
         {-1, 1, -1, 0, false, true, false, {true}}},
        {"one fixed packet", [](ProjectRecord& p) { p.packets.pop_back(); }, {-1, 1, -1, 0, false, true, true, {false}}},
        // The checks refuse a role given twice; the analysis names the first.
        {"a role given twice counts by its first field",
         [](ProjectRecord& p) { p.head.push_back(IntField("Len2", "unsigned int", "4", FIELD_BODY_LENGTH)); },
         {-1, 1, -1, 0, false, true, false, {false, false}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case starts from its own base, so one case's edits never reach the next.
        ProjectRecord project = Base();
        c.change(project);
        // Kept to prove the analysis leaves the project as it found it.
        const ProjectRecord before = project;
        const DesignAnalysis design = AnalyseDesign(project);
        const Values& v = c.values;
        EXPECT_EQ(design.header_length_index, v.header_length_index);
        EXPECT_EQ(design.body_length_index, v.body_length_index);
        EXPECT_EQ(design.total_length_index, v.total_length_index);
        EXPECT_EQ(design.packet_type_index, v.packet_type_index);
        EXPECT_EQ(design.header_has_tlv, v.header_has_tlv);
        EXPECT_EQ(design.header_fixed, v.header_fixed);
        EXPECT_EQ(design.single_fixed_packet, v.single_fixed_packet);
        EXPECT_EQ(design.packet_has_tlv, v.packet_has_tlv);
        EXPECT_EQ(project, before) << "the analysis changes nothing";
    }
}

TEST(DesignAnalysis, RoleFieldIsTheFirstOfItsRole)
{
    ProjectRecord project = Base();
    // Len2 lands at head[2], after Kind and Len.
    project.head.push_back(IntField("Len2", "unsigned int", "4", FIELD_BODY_LENGTH));
    const DesignAnalysis design = AnalyseDesign(project);
    // RoleField returns a pointer into project.head, so the check is by address: head[1] wins over
    // the later head[2].
    EXPECT_EQ(design.RoleField(project, FIELD_BODY_LENGTH), &project.head[1]);
    EXPECT_EQ(design.RoleField(project, FIELD_PACKET_TYPE), &project.head[0]);
    EXPECT_EQ(design.RoleField(project, FIELD_HEADER_LENGTH), nullptr);
    EXPECT_EQ(design.RoleField(project, FIELD_TOTAL_LENGTH), nullptr);
    // Every header field here carries a role, so even normal data finds no field.
    EXPECT_EQ(design.RoleField(project, FIELD_NORMAL_DATA), nullptr);
}
