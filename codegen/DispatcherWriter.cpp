#include "SourceWriters.h"

#include "ApiGenerator.h"
#include "FieldForm.h"
#include "GeneratedNames.h"
#include "ProtocolCodes.h"

#include <string>

namespace {

// Releases the string arrays of a field list reached through the path, and
// with reset also clears the pointers the caller keeps.
void WriteRelease(const std::vector<FieldRecord>& fields, const std::string& path, int depth, bool reset)
{
    TextBuffer& out = g_SourceBuffer;
    for (const FieldRecord& field : fields)
        if (IsAllocatedStringArray(field))
        {
            out << Tabs(depth) << "free(" << path << field.name << ");\r\n";
            if (reset)
                out << Tabs(depth) << path << field.name << " = NULL;\r\n";
        }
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
void WriteParseCall(const ProjectRecord& project, const PacketRecord& packet, int depth)
{
    TextBuffer& out = g_SourceBuffer;
    std::string call = "parse_" + packet.name.str() + "(trans, &pk, &(upk->" + packet.name.str() + "), body_len);\r\n";
    if (!HasStringArray(project.head) && !HasStringArray(packet.fields))
    {
        out << Tabs(depth) << "return " << call;
        return;
    }
    std::string owner = "upk->" + packet.name.str() + ".";
    out << Tabs(depth) << "result = " << call;
    out << Tabs(depth) << "if(result != 0){\r\n";
    WriteRelease(project.head, owner + "head.", depth + 1, true);
    WriteRelease(packet.fields, owner, depth + 1, true);
    out << Tabs(depth) << "}\r\n";
    out << Tabs(depth) << "return result;\r\n";
}

}  // namespace

void WriteReadPacketDispatcher(const ProjectRecord& project)
{
    TextBuffer& out = g_SourceBuffer;
    const auto& name = project.name;
    bool headerArrays = HasStringArray(project.head);
    out << "int WINAPI " << name << "_read_packet(" << name << "_trans *trans, " << name
        << "_upacket *upk, int timeout)\r\n" << "{\r\n" << "\tint result = 0;\r\n"
        << "\tint body_len = 0;\r\n\t" << name << "_packet pk;\r\n" << "\r\n" << "\tmemset(&pk, 0, sizeof(pk));\r\n"
        << "\r\n" << "\tresult = read_packet(trans, &pk, timeout, &body_len);\r\n";
    if (headerArrays)
    {
        out << "\tif(result != 0){\r\n";
        WriteRelease(project.head, "pk.pk_head.", 2, false);
        out << "\t\treturn result;\r\n" << "\t}\r\n\r\n";
    }
    else
    {
        out << "\tif(result != 0)\r\n\t\treturn result;\r\n\r\n";
    }

    const FieldRecord* typeField = FindRoleField(project.head, FIELD_PACKET_TYPE);
    if (project.has_packet_type && typeField)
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
            WriteParseCall(project, packet, 2);
            out << "\t\tbreak;\r\n";
        }
        out << "\tdefault:\r\n";
        // A message no packet takes still leaves the header's arrays.
        WriteRelease(project.head, "pk.pk_head.", 2, false);
        out << "\t\tbreak;\r\n" << "\t}\r\n";
    }
    else
    {
        for (const PacketRecord& packet : project.packets)
        {
            out << "\tupk->" << packet.name << ".head = pk.pk_head;\r\n";
            WriteParseCall(project, packet, 1);
        }
        if (project.packets.empty())
            WriteRelease(project.head, "pk.pk_head.", 1, false);
    }
    out << "\r\n" << "\treturn 0;\r\n" << "}\r\n";
}
