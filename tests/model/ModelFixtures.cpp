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

FieldRecord MakeField(const char* name, const char* datatype, const char* size, int unit, int type)
{
    FieldRecord field;
    field.name = name;
    field.datatype = datatype;
    field.size = size;
    field.unit = unit;
    field.type = type;
    return field;
}

ProjectRecord SampleProject()
{
    ProjectRecord project;
    project.name = "Chat";
    project.target_platform = PLATFORM_UNIX;
    project.protocol_based = PROTOCOL_UDP;
    project.library_type = LIBRARY_STATIC;
    project.tlv_support = 1;
    project.tag_datatype = "unsigned short int";
    project.length_datatype = "unsigned int";

    project.head.push_back(MakeField("Version", "unsigned char", "1", UNIT_BIT));
    project.head.back().size = "4";
    project.head.push_back(MakeField("Flags", "unsigned char", "4", UNIT_BIT));
    project.head.push_back(MakeField("Kind", "unsigned short int", "2", UNIT_BYTE, FIELD_PACKET_TYPE));
    project.head.push_back(
        MakeField("HeadLen", "unsigned int", "4", UNIT_BYTE, FIELD_HEADER_LENGTH));
    project.head.push_back(MakeField("BodyLen", "signed int64", "8", UNIT_BYTE, FIELD_BODY_LENGTH));
    FieldRecord session = MakeField("Session", "char []", "32");
    session.attribute = ATTRIBUTE_VARIANT_LENGTH;
    session.variant = VARIANT_RELATED_FIELD_AND_ZERO;
    session.related_len = "HeadLen";
    project.head.push_back(session);
    FieldRecord option = MakeField("Option", "char []", "16", UNIT_TLV);
    option.tag = "0x0000000A";
    project.head.push_back(option);

    PacketRecord login;
    login.name = "Login";
    login.ptype = "0x00000001";
    login.hasbody = 1;
    login.fields.push_back(MakeField("UserLen", "unsigned char", "1"));
    login.fields.push_back(MakeField("Count", "signed short int", "2"));
    FieldRecord users = MakeField("Users", "char *", "20");
    users.max_number = "8";
    users.related_count = "Count";
    users.attribute = ATTRIBUTE_VARIANT_LENGTH;
    users.variant = VARIANT_RELATED_FIELD;
    users.related_len = "UserLen";
    login.fields.push_back(users);
    FieldRecord note = MakeField("Note", "unsigned int", "4", UNIT_TLV);
    note.tag = "0x00000002";
    login.fields.push_back(note);
    project.packets.push_back(login);

    PacketRecord ping;
    ping.name = "Ping";
    ping.ptype = "";
    project.packets.push_back(ping);

    PacketRecord quit;
    quit.name = "Quit";
    quit.ptype = "0x00000003";
    quit.fields.push_back(MakeField("Reason", "signed char", "1"));
    project.packets.push_back(quit);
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
    const int groups = per_packet * 9 / 100;  // ten fields a group; a tenth of the fields are TLV
    const int tlv_fields = per_packet - groups * 10;
    char text[32];
    for (int made = 0; made < fields; made += per_packet)
    {
        PacketRecord& packet = project.packets.emplace_back();
        std::snprintf(text, sizeof text, "P%d", static_cast<int>(project.packets.size()));
        packet.name = text;
        std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(project.packets.size()));
        packet.ptype = text;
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
            names.related_count = f.back().name;
            f.push_back(names);
            f.push_back(named("Len", g, MakeField("", "unsigned short int", "2")));
            FieldRecord chars = named("Text", g, MakeField("", "char []", "16"));
            chars.attribute = ATTRIBUTE_VARIANT_LENGTH;
            chars.variant = VARIANT_RELATED_FIELD;
            chars.related_len = f.back().name;
            f.push_back(chars);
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
    static std::atomic<int> serial{0};
    for (;;)
    {
        fs::path path = fs::temp_directory_path() /
                        ("lantrove-model-" + std::to_string(std::random_device{}()) + "-" +
                         std::to_string(serial++));
        if (fs::create_directory(path))
        {
            m_path = path.string();
            return;
        }
    }
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

std::string TempFolder::File(const std::string& name) const
{
    return (fs::path(m_path) / name).string();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---- allocation failure ------------------------------------------------------

namespace {

std::atomic<bool> g_bFailing{false};
std::atomic<int> g_nCallsBeforeFailure{0};
std::atomic<int> g_nCalls{0};

bool NextNothrowCallFails()
{
    if (!g_bFailing)
        return false;
    return g_nCalls++ >= g_nCallsBeforeFailure;
}

} // namespace

NothrowAllocationFailure::NothrowAllocationFailure(int calls_before_failure)
{
    g_nCalls = 0;
    g_nCallsBeforeFailure = calls_before_failure;
    g_bFailing = true;
}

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
