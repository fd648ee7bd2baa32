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
            out.Line(depth, "free(" + path + field.name.str() + ");");
            if (reset)
                out.Line(depth, path + field.name.str() + " = NULL;");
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
    std::string call = "parse_" + packet.name.str() + "(trans, &pk, &(upk->" + packet.name.str() + "), body_len);";
    if (!HasStringArray(project.head) && !HasStringArray(packet.fields))
    {
        out.Line(depth, "return " + call);
        return;
    }
    std::string owner = "upk->" + packet.name.str() + ".";
    out.Line(depth, "result = " + call);
    out.Line(depth, "if(result != 0){");
    WriteRelease(out, project.head, owner + "head.", depth + 1, true);
    WriteRelease(out, packet.fields, owner, depth + 1, true);
    out.Line(depth, "}");
    out.Line(depth, "return result;");
}

}  // namespace

void WriteReadPacketDispatcher(TextBuffer& out, const ProjectRecord& project, const DesignAnalysis& design)
{
    const std::string name = project.name.str();
    bool headerArrays = HasStringArray(project.head);
    out.Line(0, "int WINAPI " + name + "_read_packet(" + name + "_trans *trans, " + name +
                    "_upacket *upk, int timeout)");
    out.Line(0, "{");
    out.Line(1, "int result = 0;");
    out.Line(1, "int body_len = 0;");
    out.Line(1, name + "_packet pk;");
    out.Line();
    if (HeaderNeedsClearing(project))
        out.Line(1, "memset(&pk.pk_head, 0, sizeof(pk.pk_head));");
    out.Line();
    out.Line(1, "result = read_packet(trans, &pk, timeout, &body_len);");
    if (headerArrays)
    {
        out.Line(1, "if(result != 0){");
        WriteRelease(out, project.head, "pk.pk_head.", 2, false);
        out.Line(2, "return result;");
        out.Line(1, "}");
        out.Line();
    }
    else
    {
        out.Line(1, "if(result != 0)");
        out.Line(2, "return result;");
        out.Line();
    }

    const FieldRecord* typeField = design.RoleField(project, FIELD_PACKET_TYPE);
    bool switched = typeField != nullptr;
    // A packet no message is taken for (one without a type value) keeps its
    // parse function; it is named here so that it counts as used.
    bool anyCase = false;
    for (const PacketRecord& packet : project.packets)
        if (switched && packet.ptype.empty())
            out.Line(1, "(void)parse_" + packet.name.str() + ";");
        else
            anyCase = true;
    if (!anyCase)
        out.Line(1, "(void)upk;");
    if (switched)
    {
        std::string type = typeField->name.str();
        out.Line(1, "switch(pk.pk_head." + type + "){");
        for (const PacketRecord& packet : project.packets)
        {
            // A packet without a type value has no case: no message is taken for it.
            if (packet.ptype.empty())
                continue;
            out.Line(1, "case " + PacketTypeConstant(project, packet) + ":");
            out.Line(2, "upk->" + packet.name.str() + ".head = pk.pk_head;");
            out.Line(2, "upk->" + type + " = pk.pk_head." + type + ";");
            WriteParseCall(out, project, packet, 2);
            out.Line(2, "break;");
        }
        out.Line(1, "default:");
        // A message no packet takes still leaves the header's arrays.
        WriteRelease(out, project.head, "pk.pk_head.", 2, false);
        out.Line(2, "break;");
        out.Line(1, "}");
    }
    else
    {
        for (const PacketRecord& packet : project.packets)
        {
            out.Line(1, "upk->" + packet.name.str() + ".head = pk.pk_head;");
            WriteParseCall(out, project, packet, 1);
        }
        if (project.packets.empty())
            WriteRelease(out, project.head, "pk.pk_head.", 1, false);
    }
    out.Line();
    out.Line(1, "return 0;");
    out.Line(0, "}");
}
