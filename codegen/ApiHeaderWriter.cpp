#include "ApiHeaderWriter.h"

#include "ApiGenerator.h"
#include "GeneratedNames.h"
#include "ProtocolCodes.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

// The length and count macros of one field, by its data type whatever its unit.
void WriteFieldDefines(TextBuffer& out, const std::string& stem, const FieldRecord& field)
{
    if (field.datatype == kCharArrayType)
    {
        out << "#define " << stem << "_MAX_LEN" << " " << FieldSize(field) << "\r\n";
    }
    else if (field.datatype == kCharPointerType)
    {
        out << "#define " << stem << "_MAX_UNIT_LEN" << " " << FieldSize(field) << "\r\n";
        out << "#define " << stem << "_MAX_COUNT" << " " << FieldMaxNumber(field) << "\r\n";
    }
}

bool HasNamedPacketType(const ProjectRecord& project)
{
    return std::any_of(project.packets.begin(), project.packets.end(),
                       [](const PacketRecord& packet) { return !packet.ptype.empty(); });
}

bool HasTlvField(const std::vector<FieldRecord>& fields)
{
    return std::any_of(fields.begin(), fields.end(),
                       [](const FieldRecord& field) { return field.unit == UNIT_TLV; });
}

bool ProjectHasTlvField(const ProjectRecord& project)
{
    return HasTlvField(project.head) ||
           std::any_of(project.packets.begin(), project.packets.end(),
                       [](const PacketRecord& packet) { return HasTlvField(packet.fields); });
}

void WriteTlvValueType(TextBuffer& out, const ProjectRecord& project, const std::string& P)
{
    const std::string name = project.name.str();
    out.Line(0, "typedef struct " + name + "_tlv_t{");
    out.Line(1, project.tag_datatype.str() + " tag;");
    out.Line(1, project.length_datatype.str() + " length;");
    out.Line(1, "union{");
    out.Line(2, "unsigned char dw1;");
    out.Line(2, "unsigned short int dw2;");
    out.Line(2, "unsigned int dw4;");
    out.Line(2, "wendrel_int64_t dw8;");
    out.Line(2, "char buff[" + P + "_MAX_TLV_BUFF_LEN+1];");
    out.Line(1, "}value;");
    out.Line(0, "}" + name + "_tlv_t;");
    out.Line();
}

// A member of the header or of a packet structure. Only packet structures
// write the two 64-bit names as the support library's types; elsewhere the
// stored names stand, which wendrel_type.h makes usable.
void WriteMember(TextBuffer& out, const ProjectRecord& project, const std::string& stem, const FieldRecord& field,
                 bool packetForm)
{
    out << "\t";
    if (field.unit == UNIT_TLV)
        out << project.name << "_tlv_t " << field.name << ";\r\n";
    else if (field.datatype == kCharArrayType)
        out << "char " << field.name << "[" << stem << "_MAX_LEN+1];\r\n";
    else if (packetForm && field.datatype == "signed int64")
        out << "wendrel_int64_t" << " " << field.name << ";\r\n";
    else if (packetForm && field.datatype == "unsigned int64")
        out << "wendrel_uint64_t" << " " << field.name << ";\r\n";
    else
        out << field.datatype << " " << field.name << ";\r\n";
}

}  // namespace

void WriteHeaderPrologue(TextBuffer& out, const ProjectRecord& project)
{
    std::string P = UpperName(project.name);
    out.Line(0, "#ifndef " + P + "_API_H");
    out.Line(0, "#define " + P + "_API_H");
    out.Line();
    // The system's headers come first: a Unix target's empty words then stand
    // only where the system has not defined them, also when built for Windows.
    out.Line(0, "#ifdef _WIN32");
    out.Line(0, "#include <winsock2.h>");
    out.Line(0, "#endif");
    out.Line();
    if (project.target_platform != PLATFORM_WINDOWS)
    {
        out.Line(0, "#ifndef WINAPI");
        out.Line(0, "#define WINAPI ");
        out.Line(0, "#endif");
        out.Line(0, "#ifndef _declspec");
        out.Line(0, "#define _declspec(dllexport) ");
        out.Line(0, "#endif");
    }
    else  // compilers other than the one that knows _declspec spell it __declspec
    {
        out.Line(0, "#if defined(_WIN32) && !defined(_MSC_VER) && !defined(_declspec)");
        out.Line(0, "#define _declspec(x) __declspec(x)");
        out.Line(0, "#endif");
    }
    out.Line();
    out.Line(0, "#include <assert.h>");
    out.Line(0, "#include <errno.h>");
    out.Line();
    out.Line(0, "#include \"wendrel_type.h\"");
    out.Line();
    out.Line(0, "#ifdef __cplusplus");
    out.Line(0, "extern \"C\"{");
    out.Line(0, "#endif");
    out.Line();
    out.Line();
}

void WriteHeaderDefines(TextBuffer& out, const ProjectRecord& project, const SizeAnalysis& sizes)
{
    std::string P = UpperName(project.name);

    if (project.tlv_support)
    {
        out << "#define " << P << "_MAX_TLV_BUFF_LEN" << " " << sizes.tlv.buffer_length << "\r\n";
    }
    const std::string headStem = MacroStemPrefix(project, nullptr);
    for (const FieldRecord& field : project.head)
        WriteFieldDefines(out, headStem + UpperName(field.name), field);
    out << "\r\n";

    for (const PacketRecord& packet : project.packets)
    {
        const std::string packetStem = MacroStemPrefix(project, &packet);
        for (const FieldRecord& field : packet.fields)
            WriteFieldDefines(out, packetStem + UpperName(field.name), field);
        out << "\r\n";
    }

    out << "\r\n";
    out << "#define " << P << "_MAX_PK_SIZE " << sizes.max_message_capacity << "\r\n" << "\r\n";
}

void WriteTlvTagEnum(TextBuffer& out, const ProjectRecord& project)
{
    if (project.has_packet_type && HasNamedPacketType(project))
    {
        out << "enum{\r\n";
        for (const PacketRecord& packet : project.packets)
            if (!packet.ptype.empty())
                out << "\t" << PacketTypeConstant(project, packet) << " = " << packet.ptype << "," << "\r\n";
        out << "};" << "\r\n\r\n";
    }
    if (project.tlv_support && ProjectHasTlvField(project))
    {
        out << "//TLV type tag\r\n" << "enum{\r\n";
        const std::string headStem = MacroStemPrefix(project, nullptr);
        for (const FieldRecord& field : project.head)
            if (field.unit == UNIT_TLV)
                out << "\t" << headStem << UpperName(field.name) << "_TAG" << " = " << field.tag << "," << "\r\n";
        for (const PacketRecord& packet : project.packets)
        {
            const std::string packetStem = MacroStemPrefix(project, &packet);
            for (const FieldRecord& field : packet.fields)
                if (field.unit == UNIT_TLV)
                    out << "\t" << packetStem << UpperName(field.name) << "_TAG" << " = " << field.tag
                        << "," << "\r\n";
        }
        out << "};" << "\r\n\r\n";
    }
}

void WriteHeaderTypedefs(TextBuffer& out, const ProjectRecord& project)
{
    std::string P = UpperName(project.name);
    const auto& name = project.name;

    if (project.tlv_support)
        WriteTlvValueType(out, project, P);

    out << "typedef struct " << name << "_head{\r\n";
    const std::string headStem = MacroStemPrefix(project, nullptr);
    for (const FieldRecord& field : project.head)
        WriteMember(out, project, headStem + UpperName(field.name), field, false);
    out << "}" << name << "_head;\r\n" << "\r\n";

    out << "typedef struct " << name << "_packet{\r\n";
    out << "\t" << name << "_head pk_head;\r\n";
    out << "\t" << "char pk_body[" << P << "_MAX_PK_SIZE+1];\r\n";
    out << "}" << name << "_packet;\r\n" << "\r\n";

    for (const PacketRecord& packet : project.packets)
    {
        out << "typedef struct " << name << "_" << packet.name << "{\r\n";
        out << "\t" << name << "_head " << "head;\r\n";
        const std::string packetStem = MacroStemPrefix(project, &packet);
        for (const FieldRecord& field : packet.fields)
            WriteMember(out, project, packetStem + UpperName(field.name), field, true);
        out << "}" << name << "_" << packet.name << ";\r\n" << "\r\n";
    }

    // Any transport but TCP is UDP, as in the send functions that use these members.
    out.Line(0, "typedef struct " + name.str() + "_trans{");
    out.Line(1, "wendrel_socket_t socket;");
    if (project.protocol_based != PROTOCOL_TCP)
    {
        out.Line(1, "char dest_ip[256];//destination ip");
        out.Line(1, "wendrel_port_t dest_port;//destination port");
        out.Line(1, "char src_ip[256];//source ip");
        out.Line(1, "wendrel_port_t src_port;//source port");
    }
    out.Line(0, "}" + name.str() + "_trans;");
    out.Line();

    out << "typedef struct " << name << "_upacket{\r\n";
    auto typeField = std::find_if(project.head.begin(), project.head.end(),
                                  [](const FieldRecord& field) { return field.type == FIELD_PACKET_TYPE; });
    if (typeField != project.head.end())
        out << "\t" << typeField->datatype << " " << typeField->name << ";\r\n";
    out << "\t" << "union{\r\n";
    for (const PacketRecord& packet : project.packets)
        out << "\t\t" << name << "_" << packet.name << " " << packet.name << ";\r\n";
    out << "\t" << "};\r\n";
    out << "}" << name << "_upacket;\r\n" << "\r\n\r\n";
}

void WriteApiPrototypes(TextBuffer& out, const ProjectRecord& project)
{
    const auto& name = project.name;
    std::string P = UpperName(project.name);
    out << "//timeout:waitting seconds when sending or reading message\r\n";
    out << "//message type field and message length field will be set auto by the interface,"
           "others fields should be set by api user\r\n";
    for (const PacketRecord& packet : project.packets)
        out << "_declspec(dllexport) int WINAPI " << name << "_" << packet.name << "_send(" << name
            << "_trans *trans, " << name << "_" << packet.name << " *pk" << ", int timeout);\r\n";
    out << "\r\n";
    out << "//" << name << "_read_packet returns 0, a transport failure, ENOMEM, or -1 for a message refused\r\n"
        << "//whole (a failed check, an unknown TLV tag): the next message can be read. Over TCP it returns\r\n"
        << "//" << FramingErrorName(project) << " when a message cannot be framed (a length beyond " << P
        << "_MAX_PK_SIZE or below\r\n"
        << "//the header, a check failing before the message's end is known): the stream is out of step and\r\n"
        << "//the connection must be closed.\r\n"
        << "#define " << FramingErrorName(project) << " (-2)\r\n";
    out << "_declspec(dllexport) int WINAPI " << name << "_read_packet(" << name << "_trans *trans, " << name
        << "_upacket *pk, int timeout);\r\n";
    out << "\r\n";
    out << "_declspec(dllexport) void WINAPI " << name << "_print_head(" << name << "_head *head);\r\n";
    out << "\r\n";
    for (const PacketRecord& packet : project.packets)
        out << "_declspec(dllexport) void WINAPI " << name << "_print_" << packet.name << "(" << name << "_"
            << packet.name << " *pk);\r\n";
    out << "\r\n";
}

void WriteHeaderEpilogue(TextBuffer& out)
{
    out.Line();
    out.Line(0, "#ifdef __cplusplus");
    out.Line(0, "}");
    out.Line(0, "#endif");
    out.Line();
    out.Line(0, "#endif");  // the include guard
    out.Line();
    out.Line();
}
