#include "SourceWriters.h"

#include "ApiGenerator.h"
#include "FieldDecoders.h"
#include "ProtocolCodes.h"

#include <cstddef>

namespace {

bool HasTlvSection(const ProjectRecord& project, const PacketRecord& packet)
{
    return project.tlv_support && packet.has_tlv;
}

void WriteParseFunction(const ProjectRecord& project, const PacketRecord& packet)
{
    TextBuffer& out = g_SourceBuffer;
    const auto& name = project.name;
    FieldForm form(project, &packet, "pk->");

    out << "static int parse_" << packet.name << "(" << name << "_trans *trans, " << name << "_packet *hpk, "
        << name << "_" << packet.name << " *pk, int body_len)\r\n" << "{\r\n";
    out << "\tint result = 0;\r\n" << "\tint len = 0;\r\n" << "\tint cur_bits = 0;\r\n" << "\tint i = 0;\r\n";
    // The tag exists only where a TLV setting gives it a type.
    if (HasTlvSection(project, packet))
        out << "\t" << project.tag_datatype << " tag;\r\n";
    out << "\r\n" << "\tassert(trans != NULL);\r\n" << "\tassert(pk != NULL);\r\n" << "\r\n";

    // String arrays start empty, so that the receive function can release
    // what a failed parse has allocated.
    bool anyArray = false;
    for (const FieldRecord& field : packet.fields)
        if (IsAllocatedStringArray(field))
        {
            out << "\t" << form.Member(field.name) << " = NULL;\r\n";
            anyArray = true;
        }
    if (anyArray)
        out << "\r\n";

    const std::vector<FieldRecord>& fields = packet.fields;
    for (std::size_t i = 0; i < fields.size(); ++i)
    {
        const FieldRecord& field = fields[i];
        bool lastField = false;
        if (field.unit == UNIT_BYTE)
        {
            WriteByteDecoder(form, field);
            out << "\r\n";
        }
        else if (field.unit == UNIT_BIT)
        {
            WriteBitDecoder(form, field);
        }
        else if (HasTlvSection(project, packet))
        {
            // The TLV loop takes every field from here to the end.
            out << "\twhile(cur_bits < body_len*8){\r\n";
            WriteTlvLoopBody(project, form, fields, i);
            lastField = true;
        }
        out << "\tif(cur_bits/8 > body_len)\r\n" << "\t\treturn -1;\r\n" << "\r\n";
        if (lastField)
            break;
    }

    out << "\tif(cur_bits/8 != body_len){\r\n" << "\t\t//invalid packet\r\n" << "\t\treturn -1;\r\n" << "\t}\r\n"
        << "\r\n" << "\treturn 0;\r\n" << "}\r\n";
}

}  // namespace

void WriteParseFunctions(const ProjectRecord& project)
{
    for (const PacketRecord& packet : project.packets)
        WriteParseFunction(project, packet);
}
