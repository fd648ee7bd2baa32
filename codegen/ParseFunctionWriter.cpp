#include "SourceWriters.h"

#include "ApiGenerator.h"
#include "FieldDecoders.h"
#include "PackedBits.h"
#include "ProtocolCodes.h"
#include "SizeAnalysis.h"

#include <cstddef>
#include <string>

namespace {

// The fields the parse function decodes field by field: up to the first TLV
// field when a TLV loop (tlvSection) takes the rest, every field but the TLV
// ones otherwise.
std::vector<const FieldRecord*> DecodedFields(const PacketRecord& packet, bool tlvSection)
{
    std::vector<const FieldRecord*> decoded;
    for (const FieldRecord& field : packet.fields)
    {
        if (field.unit == UNIT_BYTE || field.unit == UNIT_BIT)
            decoded.push_back(&field);
        else if (tlvSection)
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
    out.Line(1, "if(cur_bits/8+" + std::to_string(bytes) + " > body_len)");
    out.Line(2, "return -1;");
    return end;
}

void WriteParseLocals(TextBuffer& out, const ProjectRecord& project, const PacketRecord& packet, bool tlvSection)
{
    bool loop = false, offset = false, search = false, reads = false, writes = tlvSection;
    for (const FieldRecord* field : DecodedFields(packet, tlvSection))
    {
        loop = loop || UsesLoopIndex(*field);
        offset = offset || UsesStringOffset(*field);
        search = search || SearchesTerminator(*field);
        reads = reads || ReadsBytes(*field);
        writes = writes || ReadsBytes(*field) || field->unit == UNIT_BIT;
    }
    reads = reads || tlvSection;
    if (offset)
        out.Line(1, "int len = 0;");
    long long bodyOffset = ReceivedBodyOffset(project);
    if (bodyOffset > 0)
        out.Line(1, "int cur_bits = " + std::to_string(bodyOffset) + "*8;\t//the body follows the header's last bytes");
    else
        out.Line(1, "int cur_bits = 0;");
    if (loop)
        out.Line(1, "int i = 0;");
    if (search)
    {
        out.Line(1, "const char *text_end = NULL;");
        out.Line(1, "int text_len = 0;");
    }
    // The tag exists only where a TLV setting gives it a type.
    if (tlvSection)
        out.Line(1, project.tag_datatype.str() + " tag;");
    out.Line();
    out.Line(1, "assert(trans != NULL);");
    out.Line(1, "assert(pk != NULL);");
    // The transport is passed for the interface's sake; an empty body reads nothing.
    out.Line(1, "(void)trans;");
    if (!reads)
        out.Line(1, "(void)hpk;");
    if (!writes)
        out.Line(1, "(void)pk;");
    out.Line();
}

// tlvSection: the packet's TLV fields are decoded, in a loop after its other
// fields.
void WriteParseFunction(TextBuffer& out, const ProjectRecord& project, const TlvSizes& tlv, const PacketRecord& packet,
                        bool tlvSection)
{
    const std::string name = project.name.str();
    const std::string packetName = packet.name.str();
    FieldForm form(project, &packet, "pk->");

    out.Line(0, "static int parse_" + packetName + "(" + name + "_trans *trans, " + name + "_packet *hpk, " + name +
                    "_" + packetName + " *pk, int body_len)");
    out.Line(0, "{");
    WriteParseLocals(out, project, packet, tlvSection);

    // String arrays start empty, so that the receive function can release
    // what a failed parse has allocated.
    bool anyArray = false;
    for (const FieldRecord& field : packet.fields)
        if (IsAllocatedStringArray(field))
        {
            out.Line(1, form.Member(field.name) + " = NULL;");
            anyArray = true;
        }
    if (anyArray)
        out.Line();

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
            out.Line();
        }
        else if (field.unit == UNIT_BIT)
        {
            std::size_t end = BitRunEnd(fields, i);
            WriteBitRunDecoder(out, form, fields, i, end, remainder);
            remainder = static_cast<int>((remainder + BitRunBits(fields, i, end)) % 8);
            i = end - 1;
        }
        else if (tlvSection)
        {
            // The TLV loop takes every field from here to the end.
            out.Line(1, "while(cur_bits < body_len*8){");
            WriteTlvLoopBody(out, project, tlv, form, fields, i);
            lastField = true;
        }
        if (!form.RoomKnown())
        {
            out.Line(1, "if(cur_bits/8 > body_len)");
            out.Line(2, "return -1;");
            out.Line();
        }
        if (lastField)
            break;
    }

    out.Line(1, "if(cur_bits/8 != body_len){");
    out.Line(2, "//invalid packet");
    out.Line(2, "return -1;");
    out.Line(1, "}");
    out.Line();
    out.Line(1, "return 0;");
    out.Line(0, "}");
}

}  // namespace

void WriteParseFunctions(TextBuffer& out, const ProjectRecord& project, const DesignAnalysis& design)
{
    for (std::size_t i = 0; i < project.packets.size(); ++i)
        WriteParseFunction(out, project, design.sizes.tlv, project.packets[i],
                           project.tlv_support && design.packet_has_tlv[i]);
}
