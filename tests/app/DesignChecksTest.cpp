/*
 * Drives RunDesignChecks with designs made from Base by one small change each, and compares the
 * single message it writes, or none, with the case's expectation. RunCases supplies a fresh Base
 * per case, and CheckDesign holds the checks to their contract: a pass writes nothing and a
 * failure writes one line. The cases cover framing roles, TLV rules, bit runs and sizes, ranges
 * and names that keep generated C compilable, which rule wins when two are broken, and the size
 * limit. Two tests also run the generators, clearing the global output buffers first.
 */
#include "DesignChecks.h"

#include "ApiGenerator.h"
#include "ModelFixtures.h"
#include "OutputSink.h"
#include "ProtocolCodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Stores each AppendText call as its own line, so CheckDesign can count the messages a run writes.
class RecordingOutput : public OutputSink
{
public:
    void AppendText(std::string_view text) override { m_lines.emplace_back(text); }
    std::vector<std::string> m_lines;
};

// A design that passes every rule: a packet-type and a body-length field in
// the header, two packets.
ProjectRecord Base()
{
    // The header is Kind (head[0], 1 byte) then Len (head[1], 4 bytes), 5 bytes in all. packets[0]
    // is Login with the 4-byte Id, and packets[1] is Logout with no fields. The cases index these
    // positions directly, so reordering Base changes what each case alters.
    return Project("Proto",
                   {IntField("Kind", "unsigned char", "1", FIELD_PACKET_TYPE),
                    IntField("Len", "unsigned int", "4", FIELD_BODY_LENGTH)},
                   {Packet("Login", "0x00000001", {IntField("Id", "unsigned int", "4")}), Packet("Logout", "0x00000002")},
                   PLATFORM_WINDOWS);
}

// The TLV setting of most cases: 2-byte tags, 1-byte lengths.
void UseTlv(ProjectRecord& p) { EnableTlv(p, "unsigned short int", "unsigned char"); }

std::string CheckDesign(ProjectRecord& project)
{
    RecordingOutput output;
    bool passed = RunDesignChecks(project, output);
    // The pass result must match the output: true with no line, false with at least one. The next
    // check caps the count at one.
    EXPECT_EQ(passed, output.m_lines.empty());
    EXPECT_LE(output.m_lines.size(), 1u) << "one message at most";
    // Returns the lone message, or an empty string for a pass, so one string comparison covers
    // both outcomes.
    return output.m_lines.empty() ? std::string() : output.m_lines[0];
}

struct Case
{
    const char* what;
    std::function<void(ProjectRecord&)> change;
    std::string message;  // "" when every rule passes
};

// Each case builds its own Base, so no change carries into the next case. SCOPED_TRACE labels a
// mismatch with the case text.
void RunCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ProjectRecord project = Base();
        c.change(project);
        EXPECT_EQ(CheckDesign(project), c.message);
    }
}

// The tail most messages share. Messages whose tail reads ", please redesign" with a space, such
// as the missing-length one, are written out whole instead.
const std::string kRedesign = ",please redesign your protocol!\r\n";

} // namespace

TEST(DesignChecks, HeaderRolesAndFraming)
{
    RunCases({
        {"the base design passes", [](ProjectRecord&) {}, ""},
        {"two header lengths, both integers",
         [](ProjectRecord& p) {
             // Both fields are integers, so only the duplicate rule can fail. The message names
             // the role, not H1 or H2.
             p.head.push_back(IntField("H1", "unsigned int", "4", FIELD_HEADER_LENGTH));
             p.head.push_back(IntField("H2", "unsigned int", "4", FIELD_HEADER_LENGTH));
         },
         "Error:the \"header length\" field redefineded in the header " + kRedesign},
        {"a string header length",
         [](ProjectRecord& p) {
             // A char array given the header-length role. The role is set after construction, so
             // the field stays a string.
             p.head.push_back(CharArray("H", "8"));
             p.head.back().type = FIELD_HEADER_LENGTH;
         },
         "Error:the \"header length\" field's data type is not integer" + kRedesign},
        {"two body lengths", [](ProjectRecord& p) { p.head.push_back(IntField("B", "unsigned int", "4", FIELD_BODY_LENGTH)); },
         "Error:the \"body length\" field redefineded in the header " + kRedesign},
        {"a string body length stops before later fields",
         [](ProjectRecord& p) {
             // Len becomes a string body length and an integer one follows it. Only the type error
             // appears, so the check stops at the first bad body-length field before it counts the
             // duplicate.
             p.head[1] = CharArray("Len", "8");
             p.head[1].type = FIELD_BODY_LENGTH;
             p.head.push_back(IntField("Len2", "unsigned int", "4", FIELD_BODY_LENGTH));
         },
         "Error:the \"body length\" field's data type is not integer" + kRedesign},
        {"two total lengths",
         [](ProjectRecord& p) {
             p.head.push_back(IntField("T1", "unsigned int", "4", FIELD_TOTAL_LENGTH));
             p.head.push_back(IntField("T2", "unsigned int", "4", FIELD_TOTAL_LENGTH));
         },
         "Error:the \"total length\" field redefineded in the header " + kRedesign},
        {"a string total length",
         [](ProjectRecord& p) {
             // A string array with the total-length role. It is counted by Len, which precedes it,
             // so only the type rule fails.
             FieldRecord total = StringArray("T", "10", "4", "Len");
             total.type = FIELD_TOTAL_LENGTH;
             p.head.push_back(total);
         },
         "Error:the \"total length\" field's data type is not integer" + kRedesign},
        {"two packet types", [](ProjectRecord& p) { p.head.push_back(IntField("K2", "unsigned char", "1", FIELD_PACKET_TYPE)); },
         "Error:the \"packet type\" field redefineded in the header " + kRedesign},
        {"a string packet type",
         [](ProjectRecord& p) { p.head[0].datatype = "char []"; },
         "Error:the \"packet type\" field's data type is not integer" + kRedesign},
        {"no body or total length with two packets",
         [](ProjectRecord& p) { p.head.pop_back(); },
         "Error:there is no \"body length\" or \"total length\" field in the header fields,can not figure "
         "out the protocol message body length when decoding, please redesign your protocol!\r\n"},
        {"no length with one fixed packet", [](ProjectRecord& p) { p.head.pop_back(); p.packets.pop_back(); }, ""},
        // A fixed "char *" sends count * unit bytes: the body's length varies.
        {"no length with one packet of a string array",
         [](ProjectRecord& p) {
             // Dropping Len and Logout leaves one packet and no length field, which passes while
             // Login's body is fixed. The string array added next is what makes the design fail.
             p.head.pop_back();
             p.packets.pop_back();
             p.packets[0].fields.push_back(StringArray("S", "10", "4", "Id"));
         },
         "Error:there is no \"body length\" or \"total length\" field in the header fields,can not figure "
         "out the protocol message body length when decoding, please redesign your protocol!\r\n"},
        {"a variable field before the header length",
         [](ProjectRecord& p) {
             // V varies in size and sits before H, so the header length cannot be reached without
             // first knowing V's size.
             p.head.push_back(CharArray("V", "8", ATTRIBUTE_VARIANT_LENGTH));
             p.head.push_back(IntField("H", "unsigned short int", "2", FIELD_HEADER_LENGTH));
         },
         "Error:there is variant length field before \"header length\" field in the header fields,can not "
         "decode the protocol header when communicating" + kRedesign},
        {"a variable field without header or total length",
         [](ProjectRecord& p) { p.head.push_back(CharArray("V", "8", ATTRIBUTE_VARIANT_LENGTH)); },
         "Error:there is variant length field in the header fields,but there is not \"header length\" or "
         "\"total length\" field in the header fields,can not decode the protocol header when "
         "communicating" + kRedesign},
        {"a variable field after the total length passes",
         [](ProjectRecord& p) {
             // The total length comes first, so this order passes.
             p.head.push_back(IntField("T", "unsigned int", "4", FIELD_TOTAL_LENGTH));
             p.head.push_back(CharArray("V", "8", ATTRIBUTE_VARIANT_LENGTH));
         },
         ""},
        {"a variable field before the total length",
         [](ProjectRecord& p) {
             // The same two fields swapped fail, so the check depends on order, not just on
             // presence.
             p.head.push_back(CharArray("V", "8", ATTRIBUTE_VARIANT_LENGTH));
             p.head.push_back(IntField("T", "unsigned int", "4", FIELD_TOTAL_LENGTH));
         },
         "Error:there is variant length field before \"total length\" field in the header fields,can not "
         "decode the protocol header when communicating" + kRedesign},
    });
}

TEST(DesignChecks, TlvFields)
{
    // Turns TLV on and puts a header-length field first, which meets the header-TLV framing rule.
    // The cases using it can then isolate one other TLV rule.
    auto with_header_tlv = [](ProjectRecord& p) {
        UseTlv(p);
        p.head.insert(p.head.begin(), IntField("HLen", "unsigned short int", "2", FIELD_HEADER_LENGTH));
    };
    RunCases({
        {"a header TLV field without the TLV setting",
         [](ProjectRecord& p) { p.head.push_back(TlvField("Opt", "unsigned int", "4", "0x01")); },
         "Error:the field Opt in header,it's unit is TLV,please make TLV setting first by project menu!\r\n"},
        {"a header TLV string array",
         [&](ProjectRecord& p) { with_header_tlv(p); p.head.push_back(TlvField("Opt", "char *", "4", "0x01")); },
         "Error:the field Opt in header,it's unit is TLV,the data type can not be \"char *\"" + kRedesign},
        {"a header TLV field with a role",
         [&](ProjectRecord& p) {
             // The role is set after construction. With the TLV setting and the header length in
             // place, only the normal-data rule is left to fail.
             with_header_tlv(p);
             p.head.push_back(TlvField("Opt", "unsigned int", "4", "0x01"));
             p.head.back().type = FIELD_TOTAL_LENGTH;
         },
         "Error:the field Opt in header,it's unit is TLV,the type must be \"normal data\"" + kRedesign},
        {"a byte field after header TLV fields names the first TLV field",
         [&](ProjectRecord& p) {
             // Two TLV fields followed by a plain field. The message names Opt, the first TLV
             // field, not More, the one right before After.
             with_header_tlv(p);
             p.head.push_back(TlvField("Opt", "unsigned int", "4", "0x01"));
             p.head.push_back(TlvField("More", "unsigned int", "4", "0x02"));
             p.head.push_back(IntField("After", "unsigned int", "4"));
         },
         "Error:the field Opt in header,it's unit is TLV,it must be appear at end of a PDU" + kRedesign},
        {"a header TLV field with only a body length",
         [](ProjectRecord& p) { UseTlv(p); p.head.push_back(TlvField("Opt", "unsigned int", "4", "0x01")); },
         "Error:there is TLV field in header,protocol header must include header length field or both "
         "total length field and body length filed" + kRedesign},
        {"a header TLV field with total and body length passes",
         [](ProjectRecord& p) {
             // There is no header length, but this total length plus Base's body length satisfy
             // the other branch of the header-TLV rule.
             UseTlv(p);
             p.head.push_back(IntField("Total", "unsigned int", "4", FIELD_TOTAL_LENGTH));
             p.head.push_back(TlvField("Opt", "unsigned int", "4", "0x01"));
         },
         ""},
        {"header tags equal as numbers",
         [&](ProjectRecord& p) {
             // Read as hex numbers these are 10, 16, 11, 16 and 11, so B and D clash, and so do C
             // and E. Letter case and leading zeros make no difference, and only the B and D pair
             // is reported.
             with_header_tlv(p);
             p.head.push_back(TlvField("A", "unsigned int", "4", "0x000A"));
             p.head.push_back(TlvField("B", "unsigned int", "4", "0x0010"));
             p.head.push_back(TlvField("C", "unsigned int", "4", "0x0000000b"));
             p.head.push_back(TlvField("D", "unsigned int", "4", "0x00000010"));
             p.head.push_back(TlvField("E", "unsigned int", "4", "0xB"));
         },
         "Error:field B and field D in header have the same tag value" + kRedesign},
        {"a packet TLV field without the TLV setting",
         [](ProjectRecord& p) { p.packets[0].fields.push_back(TlvField("Note", "unsigned int", "4", "0x01")); },
         "Error:the field Note in packet Login,it's unit is TLV,please make TLV setting first by project menu!\r\n"},
        {"a packet TLV string array",
         [](ProjectRecord& p) { UseTlv(p); p.packets[1].fields.push_back(TlvField("Note", "char *", "4", "0x01")); },
         "Error:the field Note in packet Logout,it's unit is TLV,the data type can not be \"char *\"" + kRedesign},
        {"a packet TLV field with a role",
         [](ProjectRecord& p) {
             // FIELD_PACKET_TYPE on a packet TLV field trips the normal-data rule in the packet
             // branch.
             UseTlv(p);
             p.packets[0].fields.push_back(TlvField("Note", "unsigned int", "4", "0x01"));
             p.packets[0].fields.back().type = FIELD_PACKET_TYPE;
         },
         "Error:the field Note in packet Login,it's unit is TLV,the type must be \"normal data\"" + kRedesign},
        {"a packet field after its TLV fields",
         [](ProjectRecord& p) {
             UseTlv(p);
             p.packets[0].fields.push_back(TlvField("Note", "unsigned int", "4", "0x01"));
             p.packets[0].fields.push_back(IntField("After", "unsigned int", "4"));
         },
         "Error:the field Note in packet Login,it's unit is TLV,it must be appear at end of a PDU" + kRedesign},
        {"packet tags are checked after every packet's TLV fields",
         [](ProjectRecord& p) {
             // Login's A and B share tag 1, yet the expected message is Logout's char * error. So
             // the TLV field rules run over all packets before any packet's tags are compared.
             UseTlv(p);
             p.packets[0].fields.push_back(TlvField("A", "unsigned int", "4", "0x01"));
             p.packets[0].fields.push_back(TlvField("B", "unsigned int", "4", "0x0001"));
             p.packets[1].fields.push_back(TlvField("C", "char *", "4", "0x01"));
         },
         "Error:the field C in packet Logout,it's unit is TLV,the data type can not be \"char *\"" + kRedesign},
        {"equal packet tags",
         [](ProjectRecord& p) {
             // 0x01 and 0x0001 are both 1, and the message names the packet, Logout.
             UseTlv(p);
             p.packets[1].fields.push_back(TlvField("A", "unsigned int", "4", "0x01"));
             p.packets[1].fields.push_back(TlvField("B", "unsigned int", "4", "0x0001"));
         },
         "Error:field A and field B in packet Logout have the same tag value" + kRedesign},
        {"two packets and no packet type",
         [](ProjectRecord& p) { p.head.erase(p.head.begin()); },
         "Error:there are more than one packe in the protocol,\"packet type\" field in the header must be "
         "gaven" + kRedesign},
    });
}

TEST(DesignChecks, BitRunsSizesAndRelatedFields)
{
    // Sizes are text: "x8" and an empty count are refused as not above 0, just like "0". Related
    // count and length fields must come earlier in the same section, so a packet field counted by
    // the header's Len is reported as not found.
    RunCases({
        {"header bits 3 and 5 then a byte field pass",
         [](ProjectRecord& p) {
             // 3 + 5 = 8 bits make one valid run, which the byte field C then closes.
             p.head.push_back(BitField("A", "3"));
             p.head.push_back(BitField("B", "5"));
             p.head.push_back(IntField("C", "unsigned int", "4"));
         },
         ""},
        {"header bits of 32",
         [](ProjectRecord& p) { p.head.push_back(BitField("A", "32")); },
         "Error:the max length of field A in header fields is invalid,the right max length should be between 1 "
         "and 31" + kRedesign},
        {"header bits 3 and 4 name the run's first field",
         [](ProjectRecord& p) {
             // 3 + 4 = 7 bits, which is not 8, 16 or 32. The message names A, the first field of
             // the run.
             p.head.push_back(BitField("A", "3"));
             p.head.push_back(BitField("B", "4"));
         },
         "Error:the max length count of field A in header fields and its neighbor fields is not right,the right "
         "max length count should be 8, 16 or 32" + kRedesign},
        {"a header string of length 0",
         [](ProjectRecord& p) { p.head.push_back(CharArray("S", "x8")); },
         "Error:the max length of field S in header fields should be larger then 0" + kRedesign},
        {"a header string array of count 0",
         [](ProjectRecord& p) { p.head.push_back(StringArray("S", "10", "0", "Len")); },
         "Error:the max count of field S in header fields should be larger then 0" + kRedesign},
        {"a header string array counted by itself",
         [](ProjectRecord& p) { p.head.push_back(StringArray("S", "10", "4", "S")); },
         "Error:the related count of field S in header fields is not founded,you must select a field as a related "
         "count field appearance before this field in the header" + kRedesign},
        {"a header string array counted by a later field",
         [](ProjectRecord& p) {
             // N exists but comes after S, and that counts as not found.
             p.head.push_back(StringArray("S", "10", "4", "N"));
             p.head.push_back(IntField("N", "unsigned int", "4"));
         },
         "Error:the related count of field S in header fields is not founded,you must select a field as a related "
         "count field appearance before this field in the header" + kRedesign},
        {"a header string with a missing related length",
         [](ProjectRecord& p) {
             // Putting the total length first keeps the variable S within the framing rules. That
             // leaves only its related length L, which names no field.
             p.head.push_back(IntField("T", "unsigned int", "4", FIELD_TOTAL_LENGTH));
             p.head.push_back(CharArray("S", "8", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD, "L"));
         },
         "Error:the related length of field S in header fields is not founded,you must select a field as a "
         "related length field appearance before this field in the header" + kRedesign},
        {"packet bits of 0",
         [](ProjectRecord& p) { p.packets[1].fields.push_back(BitField("A", "0")); },
         "Error:the max length of field A in the packet Logout is invalid,the right max length should be between "
         "1 and 31" + kRedesign},
        {"packet bits 4 and 4 and 4",
         [](ProjectRecord& p) {
             // 4 + 4 + 4 = 12 bits, and again the run's first field, A, is named.
             for (const char* name : {"A", "B", "C"})
                 p.packets[0].fields.push_back(BitField(name, "4"));
         },
         "Error:the max length count of field A in the packet Login and its neighbor fields is not right,the "
         "right max length count should be 8, 16 or 32" + kRedesign},
        {"a packet string of length 0",
         [](ProjectRecord& p) { p.packets[0].fields.push_back(CharArray("S", "0")); },
         "Error:the max length of field S int the packet Login should be larger then 0" + kRedesign},
        {"a packet string array of count 0",
         [](ProjectRecord& p) { p.packets[0].fields.push_back(StringArray("S", "10", "", "Id")); },
         "Error:the max count of field S in the packet Login should be larger then 0" + kRedesign},
        {"a packet string array counted by a header field",
         [](ProjectRecord& p) { p.packets[0].fields.push_back(StringArray("S", "10", "4", "Len")); },
         "Error:the related count of field Sin the packet Login is not founded,you must select a field as a "
         "related count field appearance before this field in the packet" + kRedesign},
        {"a packet string array with a missing related length",
         [](ProjectRecord& p) {
             // Makes the string array variable, with a related length that names no field. Its
             // count field Id precedes it, so only the length is missing.
             FieldRecord s = StringArray("S", "10", "4", "Id");
             s.attribute = ATTRIBUTE_VARIANT_LENGTH;
             s.variant = VARIANT_RELATED_FIELD_AND_ZERO;
             s.related_len = "Nothing";
             p.packets[0].fields.push_back(s);
         },
         "Error:the related length of field S in the packet Login is not founded,you must select a field as a "
         "related length field appearance before this field in the packet" + kRedesign},
        {"related fields before the field pass",
         [](ProjectRecord& p) {
             // N is an integer placed before S, and Id counts S, so both related fields are found
             // and the design passes.
             p.packets[0].fields.push_back(IntField("N", "unsigned char", "1"));
             FieldRecord s = StringArray("S", "10", "4", "Id");
             s.attribute = ATTRIBUTE_VARIANT_LENGTH;
             s.variant = VARIANT_RELATED_FIELD;
             s.related_len = "N";
             p.packets[0].fields.push_back(s);
         },
         ""},
    });
}

TEST(DesignChecks, RulesThatKeepGeneratedCodeSound)
{
    // Kind is a 1-byte unsigned char, so packet type 0x00000100 (256) does not fit. "2" lacks the
    // hex form, and "0x1" equals Login's 0x00000001. Integer sizes run from 1 to the type's size,
    // and trailing blanks are allowed. Names are compared upper-cased, so Login and LOGIN clash,
    // while a header field and a packet field may share a name. Size limit: INT_MAX / 8 is
    // 268435455, and 5 + 4 + n + 10 stays within it up to n = 268435436.
    RunCases({
        {"target platform out of range", [](ProjectRecord& p) { p.target_platform = 2; },
         "Error:the target platform of the protocol is invalid" + kRedesign},
        {"protocol base out of range", [](ProjectRecord& p) { p.protocol_based = -1; },
         "Error:the protocol base of the protocol is invalid" + kRedesign},
        {"library type out of range", [](ProjectRecord& p) { p.library_type = 7; },
         "Error:the library type of the protocol is invalid" + kRedesign},
        {"TLV setting out of range", [](ProjectRecord& p) { p.tlv_support = 2; },
         "Error:the TLV setting of the protocol is invalid" + kRedesign},
        {"a protocol name that is no C identifier", [](ProjectRecord& p) { p.name = "my proto"; },
         "Error:the protocol name my proto is not a valid C identifier" + kRedesign},
        {"a header field unit out of range", [](ProjectRecord& p) { p.head[1].unit = 3; },
         "Error:the unit of field Len in header is invalid" + kRedesign},
        {"a header field role out of range",
         [](ProjectRecord& p) { p.head.push_back(IntField("Extra", "unsigned int", "4", 5)); },
         "Error:the type of field Extra in header is invalid" + kRedesign},
        {"a packet field attribute out of range", [](ProjectRecord& p) { p.packets[0].fields[0].attribute = -1; },
         "Error:the attribute of field Id in packet Login is invalid" + kRedesign},
        {"a packet field variant out of range", [](ProjectRecord& p) { p.packets[0].fields[0].variant = 3; },
         "Error:the variant of field Id in packet Login is invalid" + kRedesign},
        {"a data type that is none of the ten", [](ProjectRecord& p) { p.head[1].datatype = "char[]"; },
         "Error:the data type of field Len in header is invalid" + kRedesign},
        {"a header field name that is no identifier", [](ProjectRecord& p) { p.head[1].name = "2nd"; },
         "Error:the name of field 2nd in header is not a valid C identifier" + kRedesign},
        {"a packet field named by a keyword", [](ProjectRecord& p) { p.packets[0].fields[0].name = "int"; },
         "Error:the name of field int in packet Login is a C keyword" + kRedesign},
        {"a packet field named head", [](ProjectRecord& p) { p.packets[0].fields[0].name = "head"; },
         "Error:the name of field head in packet Login is used by the generated code" + kRedesign},
        {"header fields equal once upper-cased", [](ProjectRecord& p) { p.head.push_back(IntField("len", "unsigned int", "4")); },
         "Error:field Len and field len in header have the same name" + kRedesign},
        {"packet fields of one name",
         [](ProjectRecord& p) { p.packets[0].fields.push_back(IntField("Id", "unsigned int", "4")); },
         "Error:field Id and field Id in packet Login have the same name" + kRedesign},
        {"the same field name in header and packet passes",
         [](ProjectRecord& p) { p.packets[0].fields.push_back(IntField("Len", "unsigned int", "4")); }, ""},
        {"a packet name that is no identifier", [](ProjectRecord& p) { p.packets[1].name = "Log-out"; },
         "Error:the name of packet Log-out is not a valid C identifier" + kRedesign},
        {"a packet named by a keyword", [](ProjectRecord& p) { p.packets[1].name = "case"; },
         "Error:the name of packet case is a C keyword" + kRedesign},

        {"a packet named like the packet-type field", [](ProjectRecord& p) { p.packets[1].name = "Kind"; },
         "Error:the name of packet Kind is the same as the \"packet type\" field in the header" + kRedesign},
        {"packets equal once upper-cased", [](ProjectRecord& p) { p.packets[1].name = "LOGIN"; },
         "Error:packet Login and packet LOGIN have the same name" + kRedesign},
        {"TLV fields with a tag type that is no integer",
         [](ProjectRecord& p) {
             // TLV is on and the length type stays an integer. Only the tag type is "char []",
             // which fails the integer rule.
             UseTlv(p);
             p.tag_datatype = "char []";
             p.packets[0].fields.push_back(TlvField("Note", "unsigned int", "4", "0x01"));
         },
         "Error:the tag data type or the length data type of the TLV setting is not integer" + kRedesign},
        {"an empty tag",
         [](ProjectRecord& p) { UseTlv(p); p.packets[0].fields.push_back(TlvField("Note", "unsigned int", "4", "")); },
         "Error:the tag value of field Note in packet Login is invalid or too large for the tag data type" +
             kRedesign},
        {"a tag beyond the tag type",
         [](ProjectRecord& p) { UseTlv(p); p.packets[0].fields.push_back(TlvField("Note", "unsigned int", "4", "0x00010000")); },
         "Error:the tag value of field Note in packet Login is invalid or too large for the tag data type" +
             kRedesign},
        {"a tag beyond a signed tag type",
         [](ProjectRecord& p) {
             // A signed char holds up to 0x7F, so 0x80 is refused. With UseTlv's unsigned short,
             // 0x0000FFFF passes and 0x00010000 fails.
             UseTlv(p);
             p.tag_datatype = "signed char";
             p.packets[0].fields.push_back(TlvField("Note", "unsigned int", "4", "0x80"));
         },
         "Error:the tag value of field Note in packet Login is invalid or too large for the tag data type" +
             kRedesign},
        {"the largest tag of the type passes",
         [](ProjectRecord& p) { UseTlv(p); p.packets[0].fields.push_back(TlvField("Note", "unsigned int", "4", "0x0000FFFF")); }, ""},
        {"a related count that is a string",
         [](ProjectRecord& p) {
             // C comes before S, so it is found, but as a string it fails the integer rule for a
             // count.
             p.packets[0].fields.push_back(CharArray("C", "8"));
             p.packets[0].fields.push_back(StringArray("S", "10", "4", "C"));
         },
         "Error:the related count field of field S in the packet Login is not an integer field" + kRedesign},
        {"a related length that is a string",
         [](ProjectRecord& p) {
             // T is inserted at the front after the pushes, which gives the variable S a total
             // length before it. C is then found, but it is a string.
             p.head.push_back(CharArray("C", "8"));
             p.head.push_back(CharArray("S", "8", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD, "C"));
             p.head.insert(p.head.begin(), IntField("T", "unsigned int", "4", FIELD_TOTAL_LENGTH));
         },
         "Error:the related length field of field S in header fields is not an integer field" + kRedesign},
        {"an integer larger than its type", [](ProjectRecord& p) { p.head[0].size = "2"; },
         "Error:the size of field Kind in header fields should be from 1 to the size of its data type" +
             kRedesign},
        {"an integer of 0 bytes", [](ProjectRecord& p) { p.packets[0].fields[0].size = "0"; },
         "Error:the size of field Id in the packet Login should be from 1 to the size of its data type" +
             kRedesign},
        {"an integer of 3 bytes passes", [](ProjectRecord& p) { p.packets[0].fields[0].size = "3"; }, ""},
        {"an integer size with blanks passes", [](ProjectRecord& p) { p.packets[0].fields[0].size = "4 "; }, ""},
        {"a packet without a packet type", [](ProjectRecord& p) { p.packets[1].ptype = ""; },
         "Error:the packet type of packet Logout is empty" + kRedesign},
        {"a packet type the field cannot carry", [](ProjectRecord& p) { p.packets[1].ptype = "0x00000100"; },
         "Error:the packet type of packet Logout is invalid or too large for the \"packet type\" field" + kRedesign},
        {"a packet type that is no hexadecimal number", [](ProjectRecord& p) { p.packets[1].ptype = "2"; },
         "Error:the packet type of packet Logout is invalid or too large for the \"packet type\" field" + kRedesign},
        {"two packets of one type", [](ProjectRecord& p) { p.packets[1].ptype = "0x1"; },
         "Error:packet Login and packet Logout have the same packet type value" + kRedesign},
        // Header 5 bytes, body 4 + Big bytes, 10 more: at most INT_MAX / 8 in all.
        {"a message beyond what an int counts in bits",
         [](ProjectRecord& p) { p.packets[0].fields.push_back(CharArray("Big", "268435437")); },
         "Error:the max size of the protocol message is too large" + kRedesign},
        {"a message just within it",
         [](ProjectRecord& p) { p.packets[0].fields.push_back(CharArray("Big", "268435436")); }, ""},
        {"a string array whose product would overflow an int",
         [](ProjectRecord& p) {
             // A count of 4294967296 and a size of twenty nines: their product exceeds any int.
             // The case expects the size-limit message for it.
             p.packets[0].fields.push_back(StringArray("S", "10", "4294967296", "Id"));
             p.packets[0].fields.back().size = "99999999999999999999";
         },
         "Error:the max size of the protocol message is too large" + kRedesign},
    });
}

TEST(DesignChecks, RunsAgainAlikeAndChangeNothing)
{
    // Uses TLV in the setting and in a packet, so those paths run too. Both runs must pass, and
    // the record must still equal the copy taken before, compared with ProjectRecord's ==.
    ProjectRecord project = Base();
    UseTlv(project);
    // HLen is the last header field, after the fixed Kind and Len, so nothing variable precedes
    // it.
    project.head.push_back(IntField("HLen", "unsigned char", "1", FIELD_HEADER_LENGTH));
    project.packets[0].fields.push_back(TlvField("Note", "unsigned int", "4", "0x01"));
    const ProjectRecord before = project;
    EXPECT_EQ(CheckDesign(project), "");
    EXPECT_EQ(CheckDesign(project), "");
    EXPECT_EQ(project, before);
}

// Each check added for the generated code's sake comes after the rule it
// covers: a design that breaks it and an earlier rule reports the rule.
TEST(DesignChecks, AddedChecksFollowTheRulesTheyCover)
{
    // Each kRule string is the message of an older rule that one or more cases below pair with a
    // newer check.
    const std::string kRule1 = "Error:the \"header length\" field redefineded in the header " + kRedesign;
    const std::string kRule24 = "Error:there are more than one packe in the protocol,\"packet type\" field in the header "
                                "must be gaven" + kRedesign;
    // Breaks the duplicate header-length rule with two 1-byte integers, so the type rule stays
    // satisfied.
    auto two_header_lengths = [](ProjectRecord& p) {
        p.head.push_back(IntField("H1", "unsigned char", "1", FIELD_HEADER_LENGTH));
        p.head.push_back(IntField("H2", "unsigned char", "1", FIELD_HEADER_LENGTH));
    };
    // Adds a zero-length string to Logout; kRule33 is its message.
    auto packet_string_of_length_0 = [](ProjectRecord& p) { p.packets[1].fields.push_back(CharArray("Z", "0")); };
    const std::string kRule33 = "Error:the max length of field Z int the packet Logout should be larger then 0" + kRedesign;
    // Case names list the newer check first and the older rule second. The expected message is the
    // older rule's, even where the newer check's field lies earlier in the design.
    RunCases({
        {"target platform out of range, two header lengths",
         [&](ProjectRecord& p) { p.target_platform = 5; two_header_lengths(p); }, kRule1},
        {"TLV setting out of range, two header lengths",
         [&](ProjectRecord& p) { p.tlv_support = 3; two_header_lengths(p); }, kRule1},
        {"protocol base out of range, two header lengths",
         [&](ProjectRecord& p) { p.protocol_based = 2; two_header_lengths(p); }, kRule1},
        {"library type out of range, two header lengths",
         [&](ProjectRecord& p) { p.library_type = -1; two_header_lengths(p); }, kRule1},
        {"header field named by a keyword, a header TLV field without the TLV setting",
         [](ProjectRecord& p) {
             // "char" is a C keyword on the first header field, yet the TLV-setting message for
             // the later Opt is the one reported.
             p.head[0].name = "char";
             p.head.push_back(TlvField("Opt", "unsigned int", "4", "0x01"));
         },
         "Error:the field Opt in header,it's unit is TLV,please make TLV setting first by project menu!\r\n"},
        {"header fields of one name, a header TLV field with only a body length",
         [](ProjectRecord& p) {
             // "len" clashes with Len once upper-cased. The header has a body length but no header
             // or total length, and the TLV framing rule is what reports.
             UseTlv(p);
             p.head.push_back(IntField("len", "unsigned char", "1"));
             p.head.push_back(TlvField("Opt", "unsigned int", "4", "0x01"));
         },
         "Error:there is TLV field in header,protocol header must include header length field or both total "
         "length field and body length filed" + kRedesign},
        {"packet name no identifier, a packet TLV field with a role",
         [](ProjectRecord& p) {
             // "Log out" holds a space; the role given to Note is what is reported.
             UseTlv(p);
             p.packets[1].name = "Log out";
             p.packets[0].fields.push_back(TlvField("Note", "unsigned int", "4", "0x01"));
             p.packets[0].fields.back().type = FIELD_BODY_LENGTH;
         },
         "Error:the field Note in packet Login,it's unit is TLV,the type must be \"normal data\"" + kRedesign},
        {"packet type beyond its field, packet bits of 3 and 4",
         [](ProjectRecord& p) {
             // 0x00000100 does not fit the 1-byte Kind, yet Logout's 3 + 4 bits are what is
             // reported.
             p.packets[0].ptype = "0x00000100";
             p.packets[1].fields.push_back(BitField("A", "3"));
             p.packets[1].fields.push_back(BitField("B", "4"));
         },
         "Error:the max length count of field A in the packet Logout and its neighbor fields is not right,the "
         "right max length count should be 8, 16 or 32" + kRedesign},
        {"packets of one type, a packet string array of count 0",
         [](ProjectRecord& p) {
             // 0x01 equals Login's type. The zero count is what is reported, even though None
             // names no field.
             p.packets[1].ptype = "0x01";
             p.packets[1].fields.push_back(StringArray("S", "10", "0", "None"));
         },
         "Error:the max count of field S in the packet Logout should be larger then 0" + kRedesign},
        {"protocol name no identifier, no length field",
         [](ProjectRecord& p) { p.name = "a b"; p.head.pop_back(); },
         "Error:there is no \"body length\" or \"total length\" field in the header fields,can not figure out the "
         "protocol message body length when decoding, please redesign your protocol!\r\n"},
        {"field unit out of range, a string body length",
         [](ProjectRecord& p) {
             // Id's unit goes out of range and Len takes the char array type; the body-length type
             // rule reports.
             p.packets[0].fields[0].unit = 3;
             p.head[1].datatype = kCharArrayType;
         },
         "Error:the \"body length\" field's data type is not integer" + kRedesign},
        {"header field no identifier, a variable field before the header length",
         [](ProjectRecord& p) {
             // "1st" starts with a digit; V before H is what is reported.
             p.head[0].name = "1st";
             p.head.push_back(CharArray("V", "8", ATTRIBUTE_VARIANT_LENGTH));
             p.head.push_back(IntField("H", "unsigned char", "1", FIELD_HEADER_LENGTH));
         },
         "Error:there is variant length field before \"header length\" field in the header fields,can not decode "
         "the protocol header when communicating" + kRedesign},
        {"TLV types not integers, header tags equal",
         [](ProjectRecord& p) {
             // The tag type is not an integer, yet the tags 0x01 and 0x0001 compare equal, and
             // that is what is reported.
             UseTlv(p);
             p.tag_datatype = "char []";
             p.head.push_back(IntField("HLen", "unsigned char", "1", FIELD_HEADER_LENGTH));
             p.head.push_back(TlvField("A", "unsigned int", "4", "0x01"));
             p.head.push_back(TlvField("B", "unsigned int", "4", "0x0001"));
         },
         "Error:field A and field B in header have the same tag value" + kRedesign},
        {"header tag beyond its type, header tags equal",
         [](ProjectRecord& p) {
             // 0x10000 exceeds unsigned short, but both tags read as the same number, so the
             // equality rule reports.
             UseTlv(p);
             p.head.push_back(IntField("HLen", "unsigned char", "1", FIELD_HEADER_LENGTH));
             p.head.push_back(TlvField("A", "unsigned int", "4", "0x10000"));
             p.head.push_back(TlvField("B", "unsigned int", "4", "0x010000"));
         },
         "Error:field A and field B in header have the same tag value" + kRedesign},
        {"unparsable tags equal as texts",
         [](ProjectRecord& p) {
             // "tag" is no number, so the two tags compare as equal texts.
             UseTlv(p);
             p.packets[0].fields.push_back(TlvField("A", "unsigned int", "4", "tag"));
             p.packets[0].fields.push_back(TlvField("B", "unsigned int", "4", "tag"));
         },
         "Error:field A and field B in packet Login have the same tag value" + kRedesign},
        {"TLV types not integers, a packet field after its TLV fields",
         [](ProjectRecord& p) {
             // The length type, not the tag type, is the non-integer one here.
             UseTlv(p);
             p.length_datatype = "char *";
             p.packets[0].fields.push_back(TlvField("Note", "unsigned int", "4", "0x01"));
             p.packets[0].fields.push_back(IntField("After", "unsigned char", "1"));
         },
         "Error:the field Note in packet Login,it's unit is TLV,it must be appear at end of a PDU" + kRedesign},
        {"packet tag beyond its type, a later packet's TLV string array",
         [](ProjectRecord& p) {
             UseTlv(p);
             // 0x123456 is too large for unsigned short, yet the char * TLV field in the later
             // packet Logout is what is reported.
             p.packets[0].fields.push_back(TlvField("Note", "unsigned int", "4", "0x123456"));
             p.packets[1].fields.push_back(TlvField("List", "char *", "4", "0x02"));
         },
         "Error:the field List in packet Logout,it's unit is TLV,the data type can not be \"char *\"" + kRedesign},
        {"packet type empty, no packet-type field",
         [](ProjectRecord& p) {
             // Erasing head[0] drops Kind, leaving two packets and no packet-type field. Logout's
             // empty type value is not the message.
             p.head.erase(p.head.begin());
             p.packets[1].ptype = "";
         },
         kRule24},
        {"packet name reserved, no packet-type field",
         [](ProjectRecord& p) {
             // "trans" is refused as a packet name in the reserved-names test below.
             p.head.erase(p.head.begin());
             p.packets[1].name = "trans";
         },
         kRule24},
        {"packets of one name, no packet-type field",
         [](ProjectRecord& p) {
             p.head.erase(p.head.begin());
             p.packets[1].name = "Login";
         },
         kRule24},
        {"packet named by a keyword, header bits of 9",
         [](ProjectRecord& p) {
             // "while" is a keyword, and a lone 9-bit field is no 8, 16 or 32 run.
             p.packets[1].name = "while";
             p.head.push_back(BitField("B", "9"));
         },
         "Error:the max length count of field B in header fields and its neighbor fields is not right,the right "
         "max length count should be 8, 16 or 32" + kRedesign},
        {"integer larger than its type, a later header string of length 0",
         [](ProjectRecord& p) {
             // Kind's size 2 exceeds unsigned char, yet the zero-length S is what is reported.
             p.head[0].size = "2";
             p.head.push_back(CharArray("S", "0"));
         },
         "Error:the max length of field S in header fields should be larger then 0" + kRedesign},
        {"header related length a string, a later header string of length 0",
         [&](ProjectRecord& p) {
             // T first lets the variable S pass the framing rules. S's related length C is a
             // string, yet the later zero-length Z is what is reported.
             p.head.insert(p.head.begin(), IntField("T", "unsigned int", "4", FIELD_TOTAL_LENGTH));
             p.head.push_back(CharArray("C", "8"));
             p.head.push_back(CharArray("S", "8", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD, "C"));
             p.head.push_back(CharArray("Z", "0"));
         },
         "Error:the max length of field Z in header fields should be larger then 0" + kRedesign},
        {"packet related count a string, a later packet's string of length 0",
         [&](ProjectRecord& p) {
             // S is counted by the string C; the zero-length Z in Logout is what is reported.
             p.packets[0].fields.push_back(CharArray("C", "8"));
             p.packets[0].fields.push_back(StringArray("S", "10", "4", "C"));
             packet_string_of_length_0(p);
         },
         kRule33},
        {"packet field named head, packet bits of 40",
         [](ProjectRecord& p) {
             // "head" is reserved, and 40 bits is outside 1 to 31.
             p.packets[0].fields[0].name = "head";
             p.packets[1].fields.push_back(BitField("B", "40"));
         },
         "Error:the max length of field B in the packet Logout is invalid,the right max length should be between 1 "
         "and 31" + kRedesign},
        {"packet named like the packet-type field, a packet string array counted by nothing",
         [](ProjectRecord& p) {
             // Login takes Kind, the packet-type field's name. Logout's S is counted by None,
             // which names no field.
             p.packets[0].name = "Kind";
             p.packets[1].fields.push_back(StringArray("S", "10", "4", "None"));
         },
         "Error:the related count of field Sin the packet Logout is not founded,you must select a field as a "
         "related count field appearance before this field in the packet" + kRedesign},
        {"packet named like another's send function, a packet string with no related length",
         [](ProjectRecord& p) {
             // Login_send is Login's name with _send after it, refused in the reserved-names test.
             // X names no field.
             p.packets[1].name = "Login_send";
             p.packets[1].fields.push_back(CharArray("S", "8", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD, "X"));
         },
         "Error:the related length of field S in the packet Login_send is not founded,you must select a field as a "
         "related length field appearance before this field in the packet" + kRedesign},
        {"message too large, a packet string of length 0",
         [&](ProjectRecord& p) {
             // 999999999 bytes is far above 268435455, yet the zero-length Z is what is reported.
             p.packets[0].fields.push_back(CharArray("Big", "999999999"));
             packet_string_of_length_0(p);
         },
         kRule33},
        {"header integer larger than its type, packet bits of 40",
         [](ProjectRecord& p) {
             // Kind's 2 bytes exceed its type; the 40 bits are what is reported.
             p.head[0].size = "2";
             p.packets[1].fields.push_back(BitField("B", "40"));
         },
         "Error:the max length of field B in the packet Logout is invalid,the right max length should be between 1 "
         "and 31" + kRedesign},
        {"header related count a string, packet bits of 3 and 4",
         [](ProjectRecord& p) {
             // The header S is counted by the string C; Logout's 3 + 4 bits are what is reported.
             p.head.push_back(CharArray("C", "8"));
             p.head.push_back(StringArray("S", "10", "4", "C"));
             p.packets[1].fields.push_back(BitField("A", "3"));
             p.packets[1].fields.push_back(BitField("B", "4"));
         },
         "Error:the max length count of field A in the packet Logout and its neighbor fields is not right,the "
         "right max length count should be 8, 16 or 32" + kRedesign},
        {"header tag beyond its type, no packet-type field",
         [](ProjectRecord& p) {
             // Kind is removed and HLen added, so header-TLV framing passes. Tag 0x10000 is too
             // large for unsigned short, but the missing packet type is what is reported.
             UseTlv(p);
             p.head.erase(p.head.begin());
             p.head.push_back(IntField("HLen", "unsigned char", "1", FIELD_HEADER_LENGTH));
             p.head.push_back(TlvField("A", "unsigned int", "4", "0x10000"));
         },
         kRule24},
        {"packet tag beyond its type, no packet-type field",
         [](ProjectRecord& p) {
             // The same with the oversized tag in Login; Base's body length is the only length
             // field.
             UseTlv(p);
             p.head.erase(p.head.begin());
             p.packets[0].fields.push_back(TlvField("A", "unsigned int", "4", "0x10000"));
         },
         kRule24},
        {"TLV types not integers, a header string of length 0",
         [](ProjectRecord& p) {
             // The tag type is not an integer while Login has a TLV field; the header's
             // zero-length S is what is reported.
             UseTlv(p);
             p.tag_datatype = "char []";
             p.packets[0].fields.push_back(TlvField("A", "unsigned int", "4", "0x01"));
             p.head.push_back(CharArray("S", "0"));
         },
         "Error:the max length of field S in header fields should be larger then 0" + kRedesign},
        {"packet tag beyond its type, a packet string of length 0",
         [&](ProjectRecord& p) {
             UseTlv(p);
             p.packets[0].fields.push_back(TlvField("A", "unsigned int", "4", "0x10000"));
             packet_string_of_length_0(p);
         },
         kRule33},
    });
}

TEST(DesignChecks, ReservedPacketNamesCompareAsGenerated)
{
    const std::string reserved = " is used by the generated code" + kRedesign;
    struct NameCase
    {
        const char* name;
        bool refused;
    };
    // Types are spelled {name}_{packet} as stored; the packet-type
    // enumerators {P}_{PACKET} upper-cased, beside {P}_MAX_PK_SIZE and the like.
    const NameCase cases[] = {
        {"head", true},         {"packet", true},      {"trans", true},        {"upacket", true},
        {"tlv_t", true},        {"read_packet", true}, {"print_head", true},   {"Head", false},
        {"Packet", false},      {"Trans", false},      {"UPACKET", false},     {"Tlv_T", false},
        {"Read_Packet", false}, {"max_pk_size", true}, {"Max_Tlv_Buff_Len", true}, {"api_h", true},
        {"API", false},         {"Login_send", true},  {"print_Login", true},  {"Login_sender", false},
        {"print_login", false}, {"_send", false},
    };
    // Logout is renamed each time while Login stays, so names built from Login count. Type-like
    // names match as spelled: head is refused and Head passes. Enumerator-like names match once
    // upper-cased, so max_pk_size and Max_Tlv_Buff_Len are refused. Login_send and print_Login are
    // refused, while Login_sender, print_login and _send pass.
    for (const NameCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProjectRecord project = Base();
        project.packets[1].name = c.name;
        EXPECT_EQ(CheckDesign(project),
                  c.refused ? "Error:the name of packet " + std::string(c.name) + reserved : "");
    }
}

namespace {

// A whole generation run, as Generate Code makes it after the checks.
GenerationResult Generate(ProjectRecord& project)
{
    // The three buffers are globals shared with other runs, so each is emptied first.
    g_HeaderBuffer.Clear();
    g_SourceBuffer.Clear();
    g_DemoBuffer.Clear();
    // The analysis is made once and passed to both generators. The source is generated only if the
    // header succeeded, and the first failure is returned.
    const DesignAnalysis design = AnalyseDesign(project);
    GenerationResult result = GenerateApiHeader(project, design);
    return result != GENERATION_OK ? result : GenerateApiSource(project, design);
}

} // namespace

// What the checks accept, the generators generate: around the largest message
// the generated code counts, each kind of field grows by one byte at a time,
// and every design that passes generates.
TEST(DesignChecks, EveryDesignThatPassesGenerates)
{
    struct Growing
    {
        const char* what;
        std::function<void(ProjectRecord&, const std::string&)> add;
    };
    // Six field kinds, each added to Login at 41 sizes ending at kLargest.
    const Growing kinds[] = {
        {"fixed char []", [](ProjectRecord& p, const std::string& n) { p.packets[0].fields.push_back(CharArray("S", n)); }},
        {"char [] ended by a binary 0",
         [](ProjectRecord& p, const std::string& n) {
             p.packets[0].fields.push_back(CharArray("S", n, ATTRIBUTE_VARIANT_LENGTH, VARIANT_BINARY_ZERO));
         }},
        {"char [] of a related length and a binary 0",
         [](ProjectRecord& p, const std::string& n) {
             p.packets[0].fields.push_back(
                 CharArray("S", n, ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD_AND_ZERO, "Id"));
         }},
        {"char * of one element, each ended by a binary 0",
         [](ProjectRecord& p, const std::string& n) {
             p.packets[0].fields.push_back(StringArray("S", n, "1", "Id", ATTRIBUTE_VARIANT_LENGTH));
         }},
        {"char * of n elements of one byte and a binary 0 at the end",
         [](ProjectRecord& p, const std::string& n) {
             p.packets[0].fields.push_back(
                 StringArray("S", "1", n, "Id", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD_AND_ZERO, "Id"));
         }},
        {"TLV char []",
         [](ProjectRecord& p, const std::string& n) {
             UseTlv(p);
             p.packets[0].fields.push_back(TlvField("S", "char []", n, "0x01"));
         }},
    };
    constexpr long long kLargest = 0x7fffffff / 8;  // message bytes whose bits an int counts
    for (const Growing& kind : kinds)
    {
        SCOPED_TRACE(kind.what);
        int passed = 0, refused = 0;
        // n runs from 268435415 to 268435455. The two checks after the loop require the limit to
        // fall inside this range for each kind. For example, fixed char [] passes up to 268435436:
        // 5 header bytes, Id's 4, and 10 more.
        for (long long n = kLargest - 40; n <= kLargest; ++n)
        {
            ProjectRecord project = Base();
            kind.add(project, std::to_string(n));
            RecordingOutput output;
            // A refusal must be the size message alone, so any other rule firing here shows as a
            // mismatch.
            if (!RunDesignChecks(project, output))
            {
                ++refused;
                EXPECT_EQ(output.m_lines, std::vector<std::string>{
                                              "Error:the max size of the protocol message is too large" + kRedesign});
                continue;
            }
            ++passed;
            // The size passed the checks, so the generators must accept it too.
            EXPECT_EQ(Generate(project), GENERATION_OK) << n;
        }
        EXPECT_GT(passed, 0) << "the largest accepted size lies in the range";
        EXPECT_GT(refused, 0);
    }

    // A 4-byte body length and one variable "char []": 4 + n + 1 + 10 bytes.
    auto lone_text = [](const char* n) {
        // Lone has only Len and one packet with no type value, so no packet-type field is needed.
        // 4 + n + 1 + 10 ≤ 268435455 gives n ≤ 268435440, the size tested next; 268435441 is one
        // byte over.
        return Project("Lone", {IntField("Len", "unsigned int", "4", FIELD_BODY_LENGTH)},
                       {Packet("Text", "", {CharArray("Text", n, ATTRIBUTE_VARIANT_LENGTH)})});
    };
    ProjectRecord largest = lone_text("268435440");
    EXPECT_EQ(CheckDesign(largest), "");
    EXPECT_EQ(Generate(largest), GENERATION_OK);
    ProjectRecord beyond = lone_text("268435441");
    EXPECT_EQ(CheckDesign(beyond), "Error:the max size of the protocol message is too large" + kRedesign);
}

// Macros and enumerators of the generated header are spelled upper-cased
// after the project's prefix: a name made twice is refused where it comes second.
TEST(DesignChecks, GeneratedMacroNamesAreMadeOnce)
{
    RunCases({
        {"a packet Head whose string shares a header string's name",
         [](ProjectRecord& p) {
             // Both S fields are strings. The header's S and packet Head's S spell one upper-cased
             // macro name, so the packet's field is refused.
             p.head.push_back(CharArray("S", "8"));
             p.packets[1].name = "Head";
             p.packets[1].fields.push_back(CharArray("S", "4"));
         },
         "Error:the name of field S in packet Head is used by the generated code" + kRedesign},
        {"a packet Head whose integer shares a header integer's name passes",
         [](ProjectRecord& p) {
             // The same clash made with integers passes, so in these cases only string fields give
             // rise to it.
             p.packets[1].name = "Head";
             p.packets[1].fields.push_back(IntField("Len", "unsigned int", "4"));
         },
         ""},
        {"packet A_B's field C and packet A's field B_C, both strings",
         [](ProjectRecord& p) {
             // Packet A_B with field C and packet A with field B_C both join to A_B_C. B_C comes
             // second and is refused; N is added so B_C has an earlier count field.
             p.packets[0].name = "A_B";
             p.packets[0].fields.push_back(StringArray("C", "4", "2", "Id"));
             p.packets[1].name = "A";
             p.packets[1].fields.push_back(IntField("N", "unsigned char", "1"));
             p.packets[1].fields.push_back(StringArray("B_C", "4", "2", "N"));
         },
         "Error:the name of field B_C in packet A is used by the generated code" + kRedesign},
        {"a packet-type enumerator that is a header string's macro",
         [](ProjectRecord& p) {
             // Upper-cased, this packet name spells the macro made for the header string S, so the
             // packet is refused.
             p.head.push_back(CharArray("S", "8"));
             p.packets[1].name = "head_s_max_len";
         },
         "Error:the name of packet head_s_max_len is used by the generated code" + kRedesign},
        {"a packet-type enumerator that is the message size macro",
         [](ProjectRecord& p) { p.packets[1].name = "Max_Pk_Size"; },
         "Error:the name of packet Max_Pk_Size is used by the generated code" + kRedesign},
        {"a packet without a type value gives no enumerator",
         [](ProjectRecord& p) {
             // With Kind removed and one packet with no type value, no enumerator is made. API_H
             // passes here, though api_h is refused in the reserved-names test, where the packet
             // has a type.
             p.head.erase(p.head.begin());
             p.packets.pop_back();
             p.packets[0].name = "API_H";
             p.packets[0].ptype = "";
         },
         ""},
        {"TLV tags of a packet Head and of the header",
         [](ProjectRecord& p) {
             // The header's Opt and packet HEAD's Opt clash the way header and packet Head strings
             // do, so the packet field is refused.
             UseTlv(p);
             p.head.insert(p.head.begin(), IntField("HLen", "unsigned char", "1", FIELD_HEADER_LENGTH));
             p.head.push_back(TlvField("Opt", "unsigned int", "4", "0x01"));
             p.packets[1].name = "HEAD";
             p.packets[1].fields.push_back(TlvField("Opt", "unsigned int", "4", "0x02"));
         },
         "Error:the name of field Opt in packet HEAD is used by the generated code" + kRedesign},
    });
}
