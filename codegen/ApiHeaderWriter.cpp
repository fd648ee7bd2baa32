/*
 * Writes the text of the generated C header into a TextBuffer, one part per function: include
 * guard and platform words, size macros, packet-type and TLV tag enumerations, structures, API
 * prototypes and the closing lines. The parts must run in the order GenerateApiHeader calls them,
 * because later parts use the macros and types that earlier ones define, such as the _MAX_LEN
 * macros in array bounds and the _tlv_t type in members. Each field's stem is MacroStemPrefix plus
 * the upper-case field name, so one stem names the field's length macros, its array bound and its
 * TLV tag.
 */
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
    // A char array gets one length macro, a char pointer gets a unit length and a maximum count,
    // and any other data type gets none. For example, an array with stem P_NAME and size 32 gives
    // "#define P_NAME_MAX_LEN 32".
    if (field.datatype == kCharArrayType)
    {
        out.Line(0, "#define " + stem + "_MAX_LEN " + std::to_string(FieldSize(field)));
    }
    else if (field.datatype == kCharPointerType)
    {
        out.Line(0, "#define " + stem + "_MAX_UNIT_LEN " + std::to_string(FieldSize(field)));
        out.Line(0, "#define " + stem + "_MAX_COUNT " + std::to_string(FieldMaxNumber(field)));
    }
}

bool HasNamedPacketType(const ProjectRecord& project)
{
    // True when any packet has a non-empty ptype, so the packet-type enumeration would have at
    // least one entry.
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
    // Both the head fields and every packet's fields are searched.
    return HasTlvField(project.head) ||
           std::any_of(project.packets.begin(), project.packets.end(),
                       [](const PacketRecord& packet) { return HasTlvField(packet.fields); });
}

void WriteTlvValueType(TextBuffer& out, const ProjectRecord& project, const std::string& P)
{
    const std::string name = project.name.str();
    out.Line(0, "typedef struct " + name + "_tlv_t{");
    // The tag and length members take the project's own data types, written out as they are
    // stored.
    out.Line(1, project.tag_datatype.str() + " tag;");
    out.Line(1, project.length_datatype.str() + " length;");
    out.Line(1, "union{");
    out.Line(2, "unsigned char dw1;");
    out.Line(2, "unsigned short int dw2;");
    out.Line(2, "unsigned int dw4;");
    out.Line(2, "wendrel_int64_t dw8;");
    // The buffer is one byte longer than _MAX_TLV_BUFF_LEN, just as the char arrays are one byte
    // longer than their _MAX_LEN.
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
    const std::string name = field.name.str();
    // The TLV test comes first, so a TLV field is always the _tlv_t structure, whatever its data
    // type.
    if (field.unit == UNIT_TLV)
        out.Line(1, project.name.str() + "_tlv_t " + name + ";");
    else if (field.datatype == kCharArrayType)
        out.Line(1, "char " + name + "[" + stem + "_MAX_LEN+1];");
    else if (packetForm && field.datatype == "signed int64")
        out.Line(1, "wendrel_int64_t " + name + ";");
    else if (packetForm && field.datatype == "unsigned int64")
        out.Line(1, "wendrel_uint64_t " + name + ";");
    else
        out.Line(1, field.datatype.str() + " " + name + ";");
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
    // Only a non-Windows target gets empty WINAPI and _declspec words. _declspec is a
    // one-parameter macro here, so every _declspec(dllexport) in the prototypes expands to
    // nothing.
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
        // For a Windows target, the mapping onto __declspec applies only when the compiler does
        // not define _MSC_VER and _declspec is not already a macro.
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
    // The extern "C" block keeps the API names unmangled when the header is included from C++.
    // WriteHeaderEpilogue closes it.
    out.Line(0, "#ifdef __cplusplus");
    out.Line(0, "extern \"C\"{");
    out.Line(0, "#endif");
    out.Line();
    out.Line();
}

void WriteHeaderDefines(TextBuffer& out, const ProjectRecord& project, const SizeAnalysis& sizes)
{
    std::string P = UpperName(project.name);

    // The TLV buffer macro is written only with TLV support, the same condition under which
    // WriteHeaderTypedefs writes the _tlv_t type that uses it.
    if (project.tlv_support)
    {
        out.Line(0, "#define " + P + "_MAX_TLV_BUFF_LEN " + std::to_string(sizes.tlv.buffer_length));
    }
    // A null packet gives the stem prefix for the head; each packet below passes itself.
    const std::string headStem = MacroStemPrefix(project, nullptr);
    for (const FieldRecord& field : project.head)
        WriteFieldDefines(out, headStem + UpperName(field.name), field);
    out.Line();

    for (const PacketRecord& packet : project.packets)
    {
        const std::string packetStem = MacroStemPrefix(project, &packet);
        for (const FieldRecord& field : packet.fields)
            WriteFieldDefines(out, packetStem + UpperName(field.name), field);
        out.Line();
    }

    out.Line();
    // _MAX_PK_SIZE sets the size of pk_body in the _packet structure, and the read prototype's
    // comment names it as the framing bound.
    out.Line(0, "#define " + P + "_MAX_PK_SIZE " + std::to_string(sizes.max_message_capacity));
    out.Line();
}

void WriteTlvTagEnum(TextBuffer& out, const ProjectRecord& project, const DesignAnalysis& design)
{
    // Packets with an empty ptype get no constant. When no packet has a ptype, the whole
    // enumeration is left out.
    if (design.HasPacketType() && HasNamedPacketType(project))
    {
        out.Line(0, "enum{");
        for (const PacketRecord& packet : project.packets)
            if (!packet.ptype.empty())
                out.Line(1, PacketTypeConstant(project, packet) + " = " + packet.ptype.str() + ",");
        out.Line(0, "};");
        out.Line();
    }
    // Both conditions must hold, so this enumeration always has at least one entry and an empty
    // enum{} is never written.
    if (project.tlv_support && ProjectHasTlvField(project))
    {
        out.Line(0, "//TLV type tag");
        out.Line(0, "enum{");
        const std::string headStem = MacroStemPrefix(project, nullptr);
        for (const FieldRecord& field : project.head)
            if (field.unit == UNIT_TLV)
                out.Line(1, headStem + UpperName(field.name) + "_TAG = " + field.tag.str() + ",");
        for (const PacketRecord& packet : project.packets)
        {
            const std::string packetStem = MacroStemPrefix(project, &packet);
            for (const FieldRecord& field : packet.fields)
                if (field.unit == UNIT_TLV)
                    out.Line(1, packetStem + UpperName(field.name) + "_TAG = " + field.tag.str() + ",");
        }
        out.Line(0, "};");
        out.Line();
    }
}

void WriteHeaderTypedefs(TextBuffer& out, const ProjectRecord& project)
{
    std::string P = UpperName(project.name);
    const std::string name = project.name.str();

    if (project.tlv_support)
        WriteTlvValueType(out, project, P);

    out.Line(0, "typedef struct " + name + "_head{");
    const std::string headStem = MacroStemPrefix(project, nullptr);
    for (const FieldRecord& field : project.head)
        WriteMember(out, project, headStem + UpperName(field.name), field, false);
    out.Line(0, "}" + name + "_head;");
    out.Line();

    out.Line(0, "typedef struct " + name + "_packet{");
    out.Line(1, name + "_head pk_head;");
    // pk_body is one byte longer than _MAX_PK_SIZE.
    out.Line(1, "char pk_body[" + P + "_MAX_PK_SIZE+1];");
    out.Line(0, "}" + name + "_packet;");
    out.Line();

    for (const PacketRecord& packet : project.packets)
    {
        const std::string packetType = name + "_" + packet.name.str();
        out.Line(0, "typedef struct " + packetType + "{");
        // Each packet structure starts with a full copy of the head structure as its first member.
        out.Line(1, name + "_head head;");
        const std::string packetStem = MacroStemPrefix(project, &packet);
        for (const FieldRecord& field : packet.fields)
            WriteMember(out, project, packetStem + UpperName(field.name), field, true);
        out.Line(0, "}" + packetType + ";");
        out.Line();
    }

    // Any transport but TCP is UDP, as in the send functions that use these members.
    out.Line(0, "typedef struct " + name + "_trans{");
    out.Line(1, "wendrel_socket_t socket;");
    // A TCP transport holds only the socket. The address and port members are written for every
    // other transport.
    if (project.protocol_based != PROTOCOL_TCP)
    {
        out.Line(1, "char dest_ip[256];//destination ip");
        out.Line(1, "wendrel_port_t dest_port;//destination port");
        out.Line(1, "char src_ip[256];//source ip");
        out.Line(1, "wendrel_port_t src_port;//source port");
    }
    out.Line(0, "}" + name + "_trans;");
    out.Line();

    out.Line(0, "typedef struct " + name + "_upacket{");
    // find_if takes the first head field marked FIELD_PACKET_TYPE. With none, the upacket holds
    // only the union.
    auto typeField = std::find_if(project.head.begin(), project.head.end(),
                                  [](const FieldRecord& field) { return field.type == FIELD_PACKET_TYPE; });
    if (typeField != project.head.end())
        out.Line(1, typeField->datatype.str() + " " + typeField->name.str() + ";");
    out.Line(1, "union{");
    for (const PacketRecord& packet : project.packets)
        out.Line(2, name + "_" + packet.name.str() + " " + packet.name.str() + ";");
    // The union has no name, so each packet's member is reached directly by the packet's name.
    out.Line(1, "};");
    out.Line(0, "}" + name + "_upacket;");
    out.Line();
    out.Line();
}

void WriteApiPrototypes(TextBuffer& out, const ProjectRecord& project)
{
    const std::string name = project.name.str();
    std::string P = UpperName(project.name);
    out.Line(0, "//timeout:waitting seconds when sending or reading message");
    out.Line(0, "//message type field and message length field will be set auto by the interface,"
                "others fields should be set by api user");
    for (const PacketRecord& packet : project.packets)
    {
        const std::string packetType = name + "_" + packet.name.str();
        // There is one send prototype per packet, taking a pointer to that packet's own structure.
        out.Line(0, "_declspec(dllexport) int WINAPI " + packetType + "_send(" + name + "_trans *trans, " + packetType +
                        " *pk, int timeout);");
    }
    out.Line();
    out.Line(0, "//" + name + "_read_packet returns 0, a transport failure, ENOMEM, or -1 for a message refused");
    out.Line(0, "//whole (a failed check, an unknown TLV tag): the next message can be read. Over TCP it returns");
    out.Line(0, "//" + FramingErrorName(project) + " when a message cannot be framed (a length beyond " + P +
                    "_MAX_PK_SIZE or below");
    out.Line(0, "//the header, a check failing before the message's end is known): the stream is out of step and");
    out.Line(0, "//the connection must be closed.");
    // The framing error is -2 and is defined right after the comment that explains it. It is kept
    // apart from the -1 of a message refused whole.
    out.Line(0, "#define " + FramingErrorName(project) + " (-2)");
    out.Line(0, "_declspec(dllexport) int WINAPI " + name + "_read_packet(" + name + "_trans *trans, " + name +
                    "_upacket *pk, int timeout);");
    out.Line();
    out.Line(0, "_declspec(dllexport) void WINAPI " + name + "_print_head(" + name + "_head *head);");
    out.Line();
    for (const PacketRecord& packet : project.packets)
    {
        const std::string packetType = name + "_" + packet.name.str();
        out.Line(0, "_declspec(dllexport) void WINAPI " + name + "_print_" + packet.name.str() + "(" + packetType +
                        " *pk);");
    }
    out.Line();
}

void WriteHeaderEpilogue(TextBuffer& out)
{
    // This closes the extern "C" block and the include guard that WriteHeaderPrologue opened, so
    // it must be the last part written.
    out.Line();
    out.Line(0, "#ifdef __cplusplus");
    out.Line(0, "}");
    out.Line(0, "#endif");
    out.Line();
    out.Line(0, "#endif");  // the include guard
    out.Line();
    out.Line();
}
