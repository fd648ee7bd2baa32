#include "SourceWriters.h"

#include "ApiGenerator.h"
#include "FieldForm.h"
#include "PackedBits.h"
#include "ProtocolCodes.h"
#include "SendBackPatchWriter.h"
#include "SendFieldEncoders.h"
#include "SizeAnalysis.h"

#include <algorithm>
#include <string>

namespace {

// Messages up to this many bytes are packed in a buffer on the stack; only
// designs whose longest message is larger take one from the heap.
constexpr long long kStackBufferLimit = 65536;

// The bytes the longest message of the packet can occupy while it is packed:
// every field at its capacity, or its packed bits where a bit field is wider
// than its capacity counts, and the incomplete byte a bit run may end in.
long long LongestMessage(const ProjectRecord& project, const TlvSizes& tlv, const PacketRecord& packet)
{
    long long capacity = FieldsCapacity(project.head, tlv) + FieldsCapacity(packet.fields, tlv);
    long long bits = FieldsWireSize(project.head, tlv).max_bits + FieldsWireSize(packet.fields, tlv).max_bits;
    return std::max(capacity, (bits + 7) / 8) + 1;
}

struct SendFrame
{
    long long bufferSize = 0;
    bool heap = false;   // the buffer comes from malloc
    bool clear = false;  // some field starts inside a byte: bytes are cleared first
    bool readsPacket = false;
    SendLocals locals;
};

SendFrame PlanSendFunction(const ProjectRecord& project, const TlvSizes& tlv, const PacketRecord& packet)
{
    SendFrame frame;
    frame.bufferSize = LongestMessage(project, tlv, packet);
    frame.heap = frame.bufferSize > kStackBufferLimit;
    BitAlignment header = FollowAlignment(project.head);
    frame.clear = !FollowAlignment(packet.fields, header).aligned;
    for (const std::vector<FieldRecord>* fields : {&project.head, &packet.fields})
        for (const FieldRecord& field : *fields)
        {
            NoteEncoderLocals(tlv, field, frame.locals);
            bool patched = fields == &project.head && IsBackPatchedInteger(project, packet, field);
            frame.readsPacket = frame.readsPacket || (EncoderReadsMember(field) && !patched);
        }
    NoteBackPatchLocals(project, packet, frame.locals);
    return frame;
}

// The string array's pointer must be set before anything is packed.
void WriteStringArrayAssert(TextBuffer& out, const FieldForm& form, const FieldRecord& field)
{
    out << "\tassert(" << form.Member(field.name) << "!=NULL);\r\n";
}

// The fields of one list, bit runs packed whole; remainder is where the
// cursor stands in its byte, and is where it stands after them on return.
void WriteFieldEncoders(TextBuffer& out, const ProjectRecord& project, const TlvSizes& tlv, const PacketRecord& packet,
                        const FieldForm& form,
                        const std::vector<FieldRecord>& fields, const SendFrame& frame, int& remainder)
{
    for (std::size_t i = 0; i < fields.size();)
    {
        const FieldRecord& field = fields[i];
        // A role field's bytes are written once, with the value computed below.
        if (form.IsHeader() && IsBackPatchedInteger(project, packet, field))
        {
            out << "\tcur_bits += " << FieldSize(field) << "*8;\t//written below\r\n" << "\r\n" << "\r\n";
            ++i;
            continue;
        }
        switch (ClassifyField(field))
        {
        case KIND_CHAR_ARRAY:
            WriteCharArrayEncoder(out, form, field, frame.heap);
            out << "\r\n" << "\r\n";
            break;
        case KIND_STRING_ARRAY:
            WriteStringArrayEncoder(out, form, field, frame.heap);
            out << "\r\n" << "\r\n";
            break;
        case KIND_INTEGER:
            WriteIntegerEncoder(out, form, field);
            out << "\r\n" << "\r\n";
            break;
        case KIND_TLV:
            WriteTlvEncoder(out, project, tlv, form, field, frame.heap);
            out << "\r\n";
            break;
        case KIND_BITS:
        {
            std::size_t end = BitRunEnd(fields, i);
            WriteBitRunStore(out, form, fields, i, end, remainder, 1);
            out << "\r\n";
            remainder = static_cast<int>((remainder + BitRunBits(fields, i, end)) % 8);
            i = end;
            continue;
        }
        }
        ++i;
    }
}

void WriteLocals(TextBuffer& out, const SendFrame& frame)
{
    const SendLocals& use = frame.locals;
    if (use.staging[1])
        out << "\tunsigned char dw1 = 0;\r\n";
    if (use.staging[2])
        out << "\tunsigned short int dw2 = 0;\r\n";
    if (use.staging[4])
        out << "\tunsigned int dw4 = 0;\r\n";
    if (use.staging[8])
        out << "\twendrel_int64_t dw8 = 0;\r\n";
    out << "\tint len = 0;\r\n";
    if (use.loop)
        out << "\tint i = 0;\r\n";
    if (use.bitOffset)
        out << "\tint bit_offset = 0;\r\n";
    out << "\tint cur_bits = 0;\r\n" << "\tint result = 0;\r\n";
    if (use.headerLen)
        out << "\tint header_len = 0;\r\n";
    if (use.bodyLen)
        out << "\tint body_len = 0;\r\n";
    out << "\r\n";
    if (frame.heap)
        out << "\tchar *buf = NULL;\r\n";
    else
        out << "\tchar buf[" << frame.bufferSize << "];\t//the longest message of the packet\r\n";
    out << "\r\n" << "\tassert(trans != NULL);\r\n";
    if (!frame.readsPacket)
        out << "\t(void)pk;\r\n";
    out << "\r\n";
}

void WriteSendFunction(TextBuffer& out, const ProjectRecord& project, const TlvSizes& tlv, const PacketRecord& packet)
{
    const auto& name = project.name;
    FieldForm headForm(project, nullptr, "pk->head.");
    FieldForm packetForm(project, &packet, "pk->");
    SendFrame frame = PlanSendFunction(project, tlv, packet);

    out << "int WINAPI " << name << "_" << packet.name << "_send(" << name << "_trans *trans, " << name << "_"
        << packet.name << " *pk, int timeout)\r\n" << "{\r\n";
    WriteLocals(out, frame);

    for (const FieldRecord& field : project.head)
        if (field.datatype == kCharPointerType)
            WriteStringArrayAssert(out, headForm, field);
    out << "\r\n";
    for (const FieldRecord& field : packet.fields)
        if (field.datatype == kCharPointerType)
            WriteStringArrayAssert(out, packetForm, field);
    out << "\r\n";
    if (frame.heap)
        out << "\tbuf = (char *)malloc(" << frame.bufferSize << ");\r\n" << "\tif(buf == NULL)\r\n\t\treturn ENOMEM;\r\n"
            << "\r\n";
    // Fields that start inside a byte rely on the bytes around them being 0.
    if (frame.clear)
        out << "\tmemset(buf, 0, " << frame.bufferSize << ");\r\n" << "\r\n";

    int remainder = 0;
    out << "\t//handle protocol head\r\n";
    WriteFieldEncoders(out, project, tlv, packet, headForm, project.head, frame, remainder);
    out << "\r\n";
    if (frame.locals.headerLen)
        out << "\theader_len = cur_bits/8;\r\n" << "\r\n";

    out << "\t//handle protocol packet\r\n";
    WriteFieldEncoders(out, project, tlv, packet, packetForm, packet.fields, frame, remainder);
    out << "\r\n" << "\r\n";
    if (frame.locals.bodyLen)
        out << "\tbody_len = cur_bits/8-header_len;\r\n" << "\r\n";

    WriteBackPatchSections(out, project, packet);

    out << "\t//send data\r\n" << "\ttimeout = timeout*WENDREL_USEC_PER_SEC;\r\n";
    if (project.protocol_based == PROTOCOL_TCP)
        out << "\tresult = wendrel_socket_send_all(trans->socket, buf, cur_bits/8, &len, timeout);\r\n";
    else
        out << "\tresult = wendrel_socket_udp_send_all(trans->socket, buf, cur_bits/8, &len, timeout, "
               "trans->dest_ip, trans->dest_port);\r\n";
    out << "\r\n";
    if (frame.heap)
        out << "\tfree(buf);\r\n" << "\r\n";
    out << "\tif(result != 0)\r\n\t\treturn result;\r\n" << "\r\n" << "\treturn 0;\r\n" << "}\r\n" << "\r\n";
}

}  // namespace

void WriteSendFunctions(TextBuffer& out, const ProjectRecord& project, const SizeAnalysis& sizes)
{
    for (const PacketRecord& packet : project.packets)
        WriteSendFunction(out, project, sizes.tlv, packet);
}
