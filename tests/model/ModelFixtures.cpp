/*
 * Builds protocol records for tests: each field builder lays its settings over MakeField or
 * another builder, and Packet and Project gather fields into packets and a project. SampleProject
 * and LargeProject give whole designs, TempFolder gives a folder of a unique name removed with its
 * contents, and WriteBytes and ReadBytes move raw bytes. A guard object makes the replaced nothrow
 * operator new fail after a set number of calls, through process-wide atomic counters that the
 * guard resets and switches.
 */
#include "ModelFixtures.h"

#include "ProtocolCodes.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <random>
#include <sstream>

FieldRecord MakeField(std::string_view name, std::string_view datatype, std::string_view size, int unit,
                      int role)
{
    FieldRecord field;
    field.name = name;
    field.datatype = datatype;
    field.size = size;
    field.unit = unit;
    // The role is kept in the field's type member.
    field.type = role;
    return field;
}

FieldRecord IntField(std::string_view name, std::string_view datatype, std::string_view size, int role)
{
    return MakeField(name, datatype, size, UNIT_BYTE, role);
}

FieldRecord BitField(std::string_view name, std::string_view bits, int role)
{
    return MakeField(name, "unsigned int", bits, UNIT_BIT, role);
}

FieldRecord CharArray(std::string_view name, std::string_view size, int attribute, int variant,
                      std::string_view related_len)
{
    // Starts as a byte-unit field of normal role, then the string settings are laid on top.
    FieldRecord field = IntField(name, kCharArrayType, size);
    field.attribute = attribute;
    field.variant = variant;
    field.related_len = related_len;
    return field;
}

FieldRecord StringArray(std::string_view name, std::string_view size, std::string_view max_number,
                        std::string_view count_field, int attribute, int variant, std::string_view related_len)
{
    FieldRecord field = CharArray(name, size, attribute, variant, related_len);
    // Only the datatype changes from the CharArray it starts as, so size, attribute, variant and
    // related_len carry over.
    field.datatype = kCharPointerType;
    field.max_number = max_number;
    field.related_count = count_field;
    return field;
}

FieldRecord TlvField(std::string_view name, std::string_view datatype, std::string_view size, std::string_view tag)
{
    // The role stays at its default of normal data.
    FieldRecord field = MakeField(name, datatype, size, UNIT_TLV);
    field.tag = tag;
    return field;
}

PacketRecord Packet(std::string_view name, std::string_view ptype, std::vector<FieldRecord> fields)
{
    PacketRecord packet;
    packet.name = name;
    packet.ptype = ptype;
    packet.fields = std::move(fields);
    return packet;
}

ProjectRecord Project(std::string_view name, std::vector<FieldRecord> head, std::vector<PacketRecord> packets,
                      int platform, int transport)
{
    ProjectRecord project;
    project.name = name;
    project.target_platform = platform;
    project.protocol_based = transport;
    project.head = std::move(head);
    project.packets = std::move(packets);
    return project;
}

void EnableTlv(ProjectRecord& project, std::string_view tag_datatype, std::string_view length_datatype)
{
    project.tlv_support = 1;
    project.tag_datatype = tag_datatype;
    project.length_datatype = length_datatype;
}

ProjectRecord SampleProject()
{
    ProjectRecord project = Project(
        "Chat",
        {MakeField("Version", "unsigned char", "4", UNIT_BIT), MakeField("Flags", "unsigned char", "4", UNIT_BIT),
         IntField("Kind", "unsigned short int", "2", FIELD_PACKET_TYPE),
         IntField("HeadLen", "unsigned int", "4", FIELD_HEADER_LENGTH),
         IntField("BodyLen", "signed int64", "8", FIELD_BODY_LENGTH),
         CharArray("Session", "32", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD_AND_ZERO, "HeadLen"),
         TlvField("Option", "char []", "16", "0x0000000A")},
        {Packet("Login", "0x00000001",
                {IntField("UserLen", "unsigned char", "1"), IntField("Count", "signed short int", "2"),
                 StringArray("Users", "20", "8", "Count", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD,
                             "UserLen"),
                 TlvField("Note", "unsigned int", "4", "0x00000002")}),
         Packet("Ping", ""), Packet("Quit", "0x00000003", {IntField("Reason", "signed char", "1")})},
        PLATFORM_UNIX, PROTOCOL_UDP);
    // Project sets neither the library type nor TLV, so both are set afterwards.
    project.library_type = LIBRARY_STATIC;
    EnableTlv(project, "unsigned short int", "unsigned int");
    // Only Login is marked as having a body.
    project.packets[0].hasbody = 1;
    return project;
}

ProjectRecord LargeProject(int fields, int per_packet)
{
    ProjectRecord project;
    project.name = "Large";
    project.tlv_support = 1;
    project.tag_datatype = "unsigned short int";
    project.length_datatype = "unsigned short int";
    project.head.push_back(MakeField("Kind", "unsigned short int", "2", UNIT_BYTE, FIELD_PACKET_TYPE));
    project.head.push_back(MakeField("Len", "unsigned int", "4", UNIT_BYTE, FIELD_BODY_LENGTH));
    // With per_packet 100 this gives 9 groups of 10 fields and 100 - 90 = 10 TLV fields; with
    // per_packet 50 it gives 4 groups (450 / 100) and 10 TLV fields.
    const int groups = per_packet * 9 / 100;  // ten fields a group; a tenth of the fields are TLV
    const int tlv_fields = per_packet - groups * 10;
    char text[32];
    // Whole packets are added until made reaches fields, so the count rounds up: fields 1250 with
    // per_packet 100 runs made 0 to 1200, 13 packets and 1300 fields; fields 0 adds no packet.
    for (int made = 0; made < fields; made += per_packet)
    {
        PacketRecord& packet = project.packets.emplace_back();
        // Read after emplace_back, so names and codes run from P1 and 0x00000001.
        std::snprintf(text, sizeof text, "P%d", static_cast<int>(project.packets.size()));
        packet.name = text;
        std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(project.packets.size()));
        packet.ptype = text;
        // Takes the field by value, names it through the shared 32-byte buffer and returns the
        // copy; a longer name would be cut by snprintf.
        auto named = [&](const char* stem, int index, FieldRecord field) {
            std::snprintf(text, sizeof text, "%s%d", stem, index);
            field.name = text;
            return field;
        };
        for (int g = 0; g < groups; ++g)
        {
            auto& f = packet.fields;
            f.push_back(named("Count", g, MakeField("", "unsigned char", "1")));
            FieldRecord names = named("Names", g, MakeField("", "char *", "8"));
            names.max_number = "4";
            // The count field is the one just pushed, so Names<g> is tied to Count<g> by name.
            names.related_count = f.back().name;
            f.push_back(names);
            f.push_back(named("Len", g, MakeField("", "unsigned short int", "2")));
            FieldRecord chars = named("Text", g, MakeField("", "char []", "16"));
            chars.attribute = ATTRIBUTE_VARIANT_LENGTH;
            chars.variant = VARIANT_RELATED_FIELD;
            // As above, Text<g> takes its length from the Len<g> just pushed.
            chars.related_len = f.back().name;
            f.push_back(chars);
            // The three bit fields of one "unsigned char" add up to 2 + 3 + 3 = 8 bits.
            f.push_back(named("A", g, MakeField("", "unsigned char", "2", UNIT_BIT)));
            f.push_back(named("B", g, MakeField("", "unsigned char", "3", UNIT_BIT)));
            f.push_back(named("C", g, MakeField("", "unsigned char", "3", UNIT_BIT)));
            f.push_back(named("Value", g, MakeField("", "unsigned int", "4")));
            f.push_back(named("Flag", g, MakeField("", "signed char", "1")));
            f.push_back(named("Wide", g, MakeField("", "signed int64", "8")));
        }
        for (int t = 0; t < tlv_fields; ++t)
        {
            FieldRecord tlv = named("Opt", t, MakeField("", "unsigned int", "4", UNIT_TLV));
            // Tags run from 0x0001 upwards within a packet and repeat in every packet.
            std::snprintf(text, sizeof text, "0x%04X", t + 1);
            tlv.tag = text;
            packet.fields.push_back(tlv);
        }
    }
    return project;
}

namespace fs = std::filesystem;

TempFolder::TempFolder()
{
    // Shared by all folders; with the random part it makes each name tried differ from the last.
    static std::atomic<int> serial{0};
    for (;;)
    {
        fs::path path = fs::temp_directory_path() /
                        ("lantrove-model-" + std::to_string(std::random_device{}()) + "-" +
                         std::to_string(serial++));
        // Returns false when the path already exists, and the loop tries a new name; other
        // failures throw out of the constructor.
        if (fs::create_directory(path))
        {
            m_path = path.string();
            return;
        }
    }
}

TempFolder::~TempFolder()
{
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

std::string TempFolder::File(const std::string& name) const
{
    return (fs::path(m_path) / name).string();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream writes the bytes and closes at the end of the statement.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---- allocation failure ------------------------------------------------------

namespace {

std::atomic<bool> g_bFailing{false};
std::atomic<int> g_nCallsBeforeFailure{0};
std::atomic<int> g_nCalls{0};

bool NextNothrowCallFails()
{
    // While no guard is active, calls are not counted.
    if (!g_bFailing)
        return false;
    // Post-increment: with calls_before_failure 2, calls 0 and 1 pass and call 2 and every later
    // one fail.
    return g_nCalls++ >= g_nCallsBeforeFailure;
}

} // namespace

NothrowAllocationFailure::NothrowAllocationFailure(int calls_before_failure)
{
    // Count and threshold are set before the switch turns on, so the first counted call sees the
    // new threshold.
    g_nCalls = 0;
    g_nCallsBeforeFailure = calls_before_failure;
    g_bFailing = true;
}

// The count is left as it was, so Calls still reads it after the guard goes.
NothrowAllocationFailure::~NothrowAllocationFailure() { g_bFailing = false; }

int NothrowAllocationFailure::Calls() { return g_nCalls; }

// The replacements forward to the throwing forms, so that every allocation
// still pairs with the library's own operator delete.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (NextNothrowCallFails())
        return nullptr;
    try
    {
        return ::operator new(size);
    }
    catch (...)
    {
        // The throwing form's failure becomes a null return, as the nothrow form promises.
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    if (NextNothrowCallFails())
        return nullptr;
    try
    {
        return ::operator new[](size);
    }
    catch (...)
    {
        return nullptr;
    }
}
