#include "SourceWriters.h"

#include "ApiGenerator.h"
#include "FieldForm.h"
#include "GeneratedNames.h"
#include "PackedBits.h"
#include "SizeAnalysis.h"
#include "ProtocolCodes.h"

#include <string>

namespace {

// Releases the string arrays of a field list reached through the path, and
// with reset also clears the pointers the caller keeps.
void WriteRelease(TextBuffer& out, const std::vector<FieldRecord>& fields, const std::string& path, int depth,
                  bool reset)
{
    for (const FieldRecord& field : fields)
        if (IsAllocatedStringArray(field))
        {
            out << Tabs(depth) << "free(" << path << field.name << ");\r\n";
            if (reset)
                out << Tabs(depth) << path << field.name << " = NULL;\r\n";
        }
}

// The body is received into place and read only as far as it arrived, so
// the packet needs no clearing; its header does when a member may stay
// unset: a TLV element that is absent, a field after the header's TLV
// fields, an integer of a size that carries no value, a string array's
// pointer that a failed receive releases.
bool HeaderNeedsClearing(const ProjectRecord& project)
{
    for (const FieldRecord& field : project.head)
    {
        int n = FieldSize(field);
        FieldKind kind = ClassifyField(field);
        if (kind == KIND_TLV || kind == KIND_STRING_ARRAY ||
            (kind == KIND_INTEGER && !IsWireIntegerSize(n) && !IsOddIntegerWidth(n)))
            return true;
    }
    return false;
}

bool HasStringArray(const std::vector<FieldRecord>& fields)
{
    for (const FieldRecord& field : fields)
        if (IsAllocatedStringArray(field))
            return true;
    return false;
}

// The header goes into the packet's structure and its body to the parse
// function; what a failed parse allocated is released before the result
// returns, so that only a decoded packet owns memory.
void WriteParseCall(TextBuffer& out, const ProjectRecord& project, const PacketRecord& packet, int depth)
{
    std::string call = "parse_" + packet.name.str() + "(trans, &pk, &(upk->" + packet.name.str() + "), body_len);\r\n";
    if (!HasStringArray(project.head) && !HasStringArray(packet.fields))
    {
        out << Tabs(depth) << "return " << call;
        return;
    }
    std::string owner = "upk->" + packet.name.str() + ".";
    out << Tabs(depth) << "result = " << call;
    out << Tabs(depth) << "if(result != 0){\r\n";
    WriteRelease(out, project.head, owner + "head.", depth + 1, true);
    WriteRelease(out, packet.fields, owner, depth + 1, true);
    out << Tabs(depth) << "}\r\n";
    out << Tabs(depth) << "return result;\r\n";
}

}  // namespace

void WriteReadPacketDispatcher(TextBuffer& out, const ProjectRecord& project)
{
    const auto& name = project.name;
    bool headerArrays = HasStringArray(project.head);
    out << "int WINAPI " << name << "_read_packet(" << name << "_trans *trans, " << name
        << "_upacket *upk, int timeout)\r\n" << "{\r\n" << "\tint result = 0;\r\n"
        << "\tint body_len = 0;\r\n\t" << name << "_packet pk;\r\n" << "\r\n"
        << (HeaderNeedsClearing(project) ? "\tmemset(&pk.pk_head, 0, sizeof(pk.pk_head));\r\n" : "")
        << "\r\n" << "\tresult = read_packet(trans, &pk, timeout, &body_len);\r\n";
    if (headerArrays)
    {
        out << "\tif(result != 0){\r\n";
        WriteRelease(out, project.head, "pk.pk_head.", 2, false);
        out << "\t\treturn result;\r\n" << "\t}\r\n\r\n";
    }
    else
    {
        out << "\tif(result != 0)\r\n\t\treturn result;\r\n\r\n";
    }

    const FieldRecord* typeField = FindRoleField(project.head, FIELD_PACKET_TYPE);
    bool switched = project.has_packet_type && typeField;
    // A packet no message is taken for (one without a type value) keeps its
    // parse function; it is named here so that it counts as used.
    bool anyCase = false;
    for (const PacketRecord& packet : project.packets)
        if (switched && packet.ptype.empty())
            out << "\t(void)parse_" << packet.name << ";\r\n";
        else
            anyCase = true;
    if (!anyCase)
        out << "\t(void)upk;\r\n";
    if (switched)
    {
        std::string type = typeField->name.str();
        out << "\tswitch(pk.pk_head." << type << "){\r\n";
        for (const PacketRecord& packet : project.packets)
        {
            // A packet without a type value has no case: no message is taken for it.
            if (packet.ptype.empty())
                continue;
            out << "\tcase " << PacketTypeConstant(project, packet) << ":\r\n";
            out << "\t\tupk->" << packet.name << ".head = pk.pk_head;\r\n";
            out << "\t\tupk->" << type << " = pk.pk_head." << type << ";\r\n";
            WriteParseCall(out, project, packet, 2);
            out << "\t\tbreak;\r\n";
        }
        out << "\tdefault:\r\n";
        // A message no packet takes still leaves the header's arrays.
        WriteRelease(out, project.head, "pk.pk_head.", 2, false);
        out << "\t\tbreak;\r\n" << "\t}\r\n";
    }
    else
    {
        for (const PacketRecord& packet : project.packets)
        {
            out << "\tupk->" << packet.name << ".head = pk.pk_head;\r\n";
            WriteParseCall(out, project, packet, 1);
        }
        if (project.packets.empty())
            WriteRelease(out, project.head, "pk.pk_head.", 1, false);
    }
    out << "\r\n" << "\treturn 0;\r\n" << "}\r\n";
}
