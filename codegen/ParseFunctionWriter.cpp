#include "SourceWriters.h"

#include "ApiGenerator.h"
#include "FieldDecoders.h"
#include "PackedBits.h"
#include "ProtocolCodes.h"
#include "SizeAnalysis.h"

#include <cstddef>

namespace {

bool HasTlvSection(const ProjectRecord& project, const PacketRecord& packet)
{
    return project.tlv_support && packet.has_tlv;
}

// The fields the parse function decodes field by field: up to the first TLV
// field when a TLV loop takes the rest, every field but the TLV ones otherwise.
std::vector<const FieldRecord*> DecodedFields(const ProjectRecord& project, const PacketRecord& packet)
{
    std::vector<const FieldRecord*> decoded;
    for (const FieldRecord& field : packet.fields)
    {
        if (field.unit == UNIT_BYTE || field.unit == UNIT_BIT)
            decoded.push_back(&field);
        else if (HasTlvSection(project, packet))
            break;
    }
    return decoded;
}

// Whether the decoder of a field reads the body's bytes (and writes its member).
bool ReadsBytes(const FieldRecord& field)
{
    int n = FieldSize(field);
    switch (ClassifyField(field))
    {
    case KIND_INTEGER:
        return IsWireIntegerSize(n) || IsOddIntegerWidth(n);
    case KIND_BITS:
        return n >= 1 && n <= 32;
    default:
        return true;
    }
}

// Fields of a fixed size in a row are checked for room once, before the
// first of them: the check fails exactly when one of theirs would. Returns
// the end of the group (first when it is less than two elements).
std::size_t WriteGroupRoomCheck(TextBuffer& out, const std::vector<FieldRecord>& fields, std::size_t first,
                                int remainder)
{
    long long bytes = 0;
    int elements = 0;
    std::size_t end = first;
    while (end < fields.size())
    {
        std::size_t next = end;
        long long count = FixedWireBytes(fields, end, remainder, next);
        if (count < 0)
            break;
        bytes += count;
        end = next;
        ++elements;
    }
    if (elements < 2)
        return first;
    out << "\tif(cur_bits/8+" << bytes << " > body_len)\r\n" << "\t\treturn -1;\r\n";
    return end;
}

void WriteParseLocals(TextBuffer& out, const ProjectRecord& project, const PacketRecord& packet)
{
    bool loop = false, offset = false, search = false, reads = false, writes = HasTlvSection(project, packet);
    for (const FieldRecord* field : DecodedFields(project, packet))
    {
        loop = loop || UsesLoopIndex(*field);
        offset = offset || UsesStringOffset(*field);
        search = search || SearchesTerminator(*field);
        reads = reads || ReadsBytes(*field);
        writes = writes || ReadsBytes(*field) || field->unit == UNIT_BIT;
    }
    reads = reads || HasTlvSection(project, packet);
    if (offset)
        out << "\tint len = 0;\r\n";
    long long bodyOffset = ReceivedBodyOffset(project);
    if (bodyOffset > 0)
        out << "\tint cur_bits = " << bodyOffset << "*8;\t//the body follows the header's last bytes\r\n";
    else
        out << "\tint cur_bits = 0;\r\n";
    if (loop)
        out << "\tint i = 0;\r\n";
    if (search)
        out << "\tconst char *text_end = NULL;\r\n" << "\tint text_len = 0;\r\n";
    // The tag exists only where a TLV setting gives it a type.
    if (HasTlvSection(project, packet))
        out << "\t" << project.tag_datatype << " tag;\r\n";
    out << "\r\n" << "\tassert(trans != NULL);\r\n" << "\tassert(pk != NULL);\r\n";
    // The transport is passed for the interface's sake; an empty body reads nothing.
    out << "\t(void)trans;\r\n";
    if (!reads)
        out << "\t(void)hpk;\r\n";
    if (!writes)
        out << "\t(void)pk;\r\n";
    out << "\r\n";
}

void WriteParseFunction(TextBuffer& out, const ProjectRecord& project, const TlvSizes& tlv, const PacketRecord& packet)
{
    const auto& name = project.name;
    FieldForm form(project, &packet, "pk->");

    out << "static int parse_" << packet.name << "(" << name << "_trans *trans, " << name << "_packet *hpk, "
        << name << "_" << packet.name << " *pk, int body_len)\r\n" << "{\r\n";
    WriteParseLocals(out, project, packet);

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
    int remainder = 0;
    std::size_t checkedEnd = 0;  // fields before it are covered by one room check
    for (std::size_t i = 0; i < fields.size(); ++i)
    {
        const FieldRecord& field = fields[i];
        bool lastField = false;
        if (i >= checkedEnd && field.unit != UNIT_TLV)
            checkedEnd = WriteGroupRoomCheck(out, fields, i, remainder);
        form.SetRoomKnown(i < checkedEnd);
        if (field.unit == UNIT_BYTE)
        {
            WriteByteDecoder(out, form, field);
            out << "\r\n";
        }
        else if (field.unit == UNIT_BIT)
        {
            std::size_t end = BitRunEnd(fields, i);
            WriteBitRunDecoder(out, form, fields, i, end, remainder);
            remainder = static_cast<int>((remainder + BitRunBits(fields, i, end)) % 8);
            i = end - 1;
        }
        else if (HasTlvSection(project, packet))
        {
            // The TLV loop takes every field from here to the end.
            out << "\twhile(cur_bits < body_len*8){\r\n";
            WriteTlvLoopBody(out, project, tlv, form, fields, i);
            lastField = true;
        }
        if (!form.RoomKnown())
            out << "\tif(cur_bits/8 > body_len)\r\n" << "\t\treturn -1;\r\n" << "\r\n";
        if (lastField)
            break;
    }

    out << "\tif(cur_bits/8 != body_len){\r\n" << "\t\t//invalid packet\r\n" << "\t\treturn -1;\r\n" << "\t}\r\n"
        << "\r\n" << "\treturn 0;\r\n" << "}\r\n";
}

}  // namespace

void WriteParseFunctions(TextBuffer& out, const ProjectRecord& project, const SizeAnalysis& sizes)
{
    for (const PacketRecord& packet : project.packets)
        WriteParseFunction(out, project, sizes.tlv, packet);
}
