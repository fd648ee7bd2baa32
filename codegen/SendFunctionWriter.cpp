#include "SourceWriters.h"

#include "ApiGenerator.h"
#include "FieldForm.h"
#include "PackedBits.h"
#include "ProtocolCodes.h"
#include "SendBackPatchWriter.h"
#include "SendFieldEncoders.h"
#include "SizeAnalysis.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

// Messages up to this many bytes are packed in a buffer on the stack; only
// designs whose longest message is larger take one from the heap.
constexpr long long kStackBufferLimit = 65536;

// The bytes the longest message of the packet (the index-th) can occupy
// while it is packed: every field at its capacity, or its packed bits where
// a bit field is wider than its capacity counts, and the incomplete byte a
// bit run may end in. The header's sizes are the analysis's, once per design.
long long LongestMessage(const SizeAnalysis& sizes, const PacketRecord& packet, std::size_t index)
{
    long long capacity = sizes.header_capacity + FieldsCapacity(packet.fields, sizes.tlv);
    long long bits = sizes.header_wire.max_bits + sizes.body_wire[index].max_bits;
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

SendFrame PlanSendFunction(const ProjectRecord& project, const DesignAnalysis& design, const PacketRecord& packet,
                           std::size_t index)
{
    const TlvSizes& tlv = design.sizes.tlv;
    SendFrame frame;
    frame.bufferSize = LongestMessage(design.sizes, packet, index);
    frame.heap = frame.bufferSize > kStackBufferLimit;
    BitAlignment header = FollowAlignment(project.head);
    frame.clear = !FollowAlignment(packet.fields, header).aligned;
    for (const std::vector<FieldRecord>* fields : {&project.head, &packet.fields})
        for (const FieldRecord& field : *fields)
        {
            NoteEncoderLocals(tlv, field, frame.locals);
            bool patched = fields == &project.head && IsBackPatchedInteger(project, design, packet, field);
            frame.readsPacket = frame.readsPacket || (EncoderReadsMember(field) && !patched);
        }
    NoteBackPatchLocals(project, design, packet, frame.locals);
    return frame;
}

// The string array's pointer must be set before anything is packed.
void WriteStringArrayAssert(TextBuffer& out, const FieldForm& form, const FieldRecord& field)
{
    out.Line(1, "assert(" + form.Member(field.name) + "!=NULL);");
}

// The fields of one list, bit runs packed whole; remainder is where the
// cursor stands in its byte, and is where it stands after them on return.
void WriteFieldEncoders(TextBuffer& out, const ProjectRecord& project, const DesignAnalysis& design,
                        const PacketRecord& packet, const FieldForm& form, const std::vector<FieldRecord>& fields,
                        const SendFrame& frame, int& remainder)
{
    for (std::size_t i = 0; i < fields.size();)
    {
        const FieldRecord& field = fields[i];
        // A role field's bytes are written once, with the value computed below.
        if (form.IsHeader() && IsBackPatchedInteger(project, design, packet, field))
        {
            out.Line(1, "cur_bits += " + std::to_string(FieldSize(field)) + "*8;\t//written below");
            out.Line();
            out.Line();
            ++i;
            continue;
        }
        switch (ClassifyField(field))
        {
        case KIND_CHAR_ARRAY:
            WriteCharArrayEncoder(out, form, field, frame.heap);
            out.Line();
            out.Line();
            break;
        case KIND_STRING_ARRAY:
            WriteStringArrayEncoder(out, form, field, frame.heap);
            out.Line();
            out.Line();
            break;
        case KIND_INTEGER:
            WriteIntegerEncoder(out, form, field);
            out.Line();
            out.Line();
            break;
        case KIND_TLV:
            WriteTlvEncoder(out, project, design.sizes.tlv, form, field, frame.heap);
            out.Line();
            break;
        case KIND_BITS:
        {
            std::size_t end = BitRunEnd(fields, i);
            WriteBitRunStore(out, form, fields, i, end, remainder, 1);
            out.Line();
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
        out.Line(1, "unsigned char dw1 = 0;");
    if (use.staging[2])
        out.Line(1, "unsigned short int dw2 = 0;");
    if (use.staging[4])
        out.Line(1, "unsigned int dw4 = 0;");
    if (use.staging[8])
        out.Line(1, "wendrel_int64_t dw8 = 0;");
    out.Line(1, "int len = 0;");
    if (use.loop)
        out.Line(1, "int i = 0;");
    if (use.bitOffset)
        out.Line(1, "int bit_offset = 0;");
    out.Line(1, "int cur_bits = 0;");
    out.Line(1, "int result = 0;");
    if (use.headerLen)
        out.Line(1, "int header_len = 0;");
    if (use.bodyLen)
        out.Line(1, "int body_len = 0;");
    out.Line();
    if (frame.heap)
        out.Line(1, "char *buf = NULL;");
    else
        out.Line(1, "char buf[" + std::to_string(frame.bufferSize) + "];\t//the longest message of the packet");
    out.Line();
    out.Line(1, "assert(trans != NULL);");
    if (!frame.readsPacket)
        out.Line(1, "(void)pk;");
    out.Line();
}

// The send function of the index-th packet.
void WriteSendFunction(TextBuffer& out, const ProjectRecord& project, const DesignAnalysis& design,
                       const PacketRecord& packet, std::size_t index)
{
    const std::string name = project.name.str();
    const std::string packetName = packet.name.str();
    FieldForm headForm(project, nullptr, "pk->head.");
    FieldForm packetForm(project, &packet, "pk->");
    SendFrame frame = PlanSendFunction(project, design, packet, index);
    const std::string bufferSize = std::to_string(frame.bufferSize);

    out.Line(0, "int WINAPI " + name + "_" + packetName + "_send(" + name + "_trans *trans, " + name + "_" +
                    packetName + " *pk, int timeout)");
    out.Line(0, "{");
    WriteLocals(out, frame);

    for (const FieldRecord& field : project.head)
        if (field.datatype == kCharPointerType)
            WriteStringArrayAssert(out, headForm, field);
    out.Line();
    for (const FieldRecord& field : packet.fields)
        if (field.datatype == kCharPointerType)
            WriteStringArrayAssert(out, packetForm, field);
    out.Line();
    if (frame.heap)
    {
        out.Line(1, "buf = (char *)malloc(" + bufferSize + ");");
        out.Line(1, "if(buf == NULL)");
        out.Line(2, "return ENOMEM;");
        out.Line();
    }
    // Fields that start inside a byte rely on the bytes around them being 0.
    if (frame.clear)
    {
        out.Line(1, "memset(buf, 0, " + bufferSize + ");");
        out.Line();
    }

    int remainder = 0;
    out.Line(1, "//handle protocol head");
    WriteFieldEncoders(out, project, design, packet, headForm, project.head, frame, remainder);
    out.Line();
    if (frame.locals.headerLen)
    {
        out.Line(1, "header_len = cur_bits/8;");
        out.Line();
    }

    out.Line(1, "//handle protocol packet");
    WriteFieldEncoders(out, project, design, packet, packetForm, packet.fields, frame, remainder);
    out.Line();
    out.Line();
    if (frame.locals.bodyLen)
    {
        out.Line(1, "body_len = cur_bits/8-header_len;");
        out.Line();
    }

    WriteBackPatchSections(out, project, design, packet);

    out.Line(1, "//send data");
    out.Line(1, "timeout = timeout*WENDREL_USEC_PER_SEC;");
    if (project.protocol_based == PROTOCOL_TCP)
        out.Line(1, "result = wendrel_socket_send_all(trans->socket, buf, cur_bits/8, &len, timeout);");
    else
        out.Line(1, "result = wendrel_socket_udp_send_all(trans->socket, buf, cur_bits/8, &len, timeout, "
                    "trans->dest_ip, trans->dest_port);");
    out.Line();
    if (frame.heap)
    {
        out.Line(1, "free(buf);");
        out.Line();
    }
    out.Line(1, "if(result != 0)");
    out.Line(2, "return result;");
    out.Line();
    out.Line(1, "return 0;");
    out.Line(0, "}");
    out.Line();
}

}  // namespace

void WriteSendFunctions(TextBuffer& out, const ProjectRecord& project, const DesignAnalysis& design)
{
    for (std::size_t i = 0; i < project.packets.size(); ++i)
        WriteSendFunction(out, project, design, project.packets[i], i);
}
