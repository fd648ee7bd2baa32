#include "SourceWriters.h"

#include "ApiGenerator.h"
#include "FieldForm.h"
#include "ProtocolCodes.h"
#include "SendBackPatchWriter.h"
#include "SendFieldEncoders.h"
#include "SizeAnalysis.h"

#include <algorithm>
#include <string>

namespace {

// Bytes the message takes beyond what sizeof counts for the structure's
// members: an integer whose size exceeds its type, a bit field wider than
// its member. Every other kind fits its member.
long long WireBeyondMembers(const std::vector<FieldRecord>& fields)
{
    long long extra = 0;
    for (const FieldRecord& field : fields)
    {
        long long member = IntegerTypeSize(field.datatype);
        long long n = FieldSize(field);
        FieldKind kind = ClassifyField(field);
        if (kind == KIND_INTEGER)
            extra += std::max(0LL, n - member);
        else if (kind == KIND_BITS)
            extra += std::max(0LL, (n + 7) / 8 - member);
    }
    return extra;
}

// Room for one "char *" field: its elements as they are sent, after the
// count is known to be in range (a variant-0 element carries its
// terminator, variant 2 one 0 byte after all elements).
void WriteStringArrayRoom(const FieldForm& form, const FieldRecord& field)
{
    TextBuffer& out = g_SourceBuffer;
    std::string count = form.Member(field.related_count);
    std::string stem = form.Stem(field);
    if (CanExceed(form.DatatypeOf(field.related_count), FieldMaxNumber(field)))
        out << "\tif(" << AboveMaximum(count, stem + "_MAX_COUNT") << ")\r\n" << "\t\treturn -1;\r\n";
    out << "\tbuf_size += " << count << "*";
    bool variable = ClassifyField(field) == KIND_STRING_ARRAY && IsVariableLength(field);
    if (variable && field.variant == VARIANT_BINARY_ZERO)
        out << "(" << stem << "_MAX_UNIT_LEN+1);\r\n";
    else if (variable && field.variant == VARIANT_RELATED_FIELD_AND_ZERO)
        out << stem << "_MAX_UNIT_LEN+1;\r\n";
    else
        out << stem << "_MAX_UNIT_LEN;\r\n";
    out << "\tassert(" << form.Member(field.name) << "!=NULL);\r\n";
}

void WriteFieldEncoder(const ProjectRecord& project, const FieldForm& form, const FieldRecord& field)
{
    switch (ClassifyField(field))
    {
    case KIND_CHAR_ARRAY:
        WriteCharArrayEncoder(form, field);
        g_SourceBuffer << "\r\n" << "\r\n";
        return;
    case KIND_STRING_ARRAY:
        WriteStringArrayEncoder(form, field);
        g_SourceBuffer << "\r\n" << "\r\n";
        return;
    case KIND_INTEGER:
        WriteIntegerEncoder(form, field);
        g_SourceBuffer << "\r\n" << "\r\n";
        return;
    case KIND_BITS:
        WriteBitFieldEncoder(form, field);
        g_SourceBuffer << "\r\n";
        return;
    case KIND_TLV:
        WriteTlvEncoder(project, form, field);
        g_SourceBuffer << "\r\n";
        return;
    }
}

void WriteSendFunction(const ProjectRecord& project, const PacketRecord& packet)
{
    TextBuffer& out = g_SourceBuffer;
    const auto& name = project.name;
    FieldForm headForm(project, nullptr, "pk->head.");
    FieldForm packetForm(project, &packet, "pk->");

    out << "int WINAPI " << name << "_" << packet.name << "_send(" << name << "_trans *trans, " << name << "_"
        << packet.name << " *pk, int timeout)\r\n" << "{\r\n";
    out << "\tunsigned char dw1 = 0;\r\n" << "\tunsigned short int dw2 = 0;\r\n" << "\tunsigned int dw4 = 0;\r\n"
        << "\twendrel_int64_t dw8 = 0;\r\n" << "\tint len = 0;\r\n" << "\tint i = 0;\r\n"
        << "\tint bit_offset = 0;\r\n" << "\tint cur_bits = 0;\r\n" << "\tint buf_size = 0;\r\n"
        << "\tint result = 0;\r\n" << "\tint header_len = 0;\r\n" << "\tint body_len = 0;\r\n" << "\r\n"
        << "\tchar *buf = NULL;\r\n" << "\r\n" << "\tassert(trans != NULL);\r\n" << "\r\n";

    out << "\tbuf_size += sizeof(" << name << "_" << packet.name << ");\r\n";
    for (const FieldRecord& field : project.head)
        if (field.datatype == kCharPointerType)
            WriteStringArrayRoom(headForm, field);
    out << "\r\n";
    for (const FieldRecord& field : packet.fields)
        if (field.datatype == kCharPointerType)
            WriteStringArrayRoom(packetForm, field);
    out << "\r\n" << "\tbuf_size += 1;\r\n";
    long long beyond = WireBeyondMembers(project.head) + WireBeyondMembers(packet.fields);
    if (beyond > 0)
        out << "\tbuf_size += " << beyond << ";\r\n";
    out << "\r\n" << "\tbuf = (char *)malloc(buf_size);\r\n" << "\tif(buf == NULL)\r\n\t\treturn ENOMEM;\r\n"
        << "\r\n" << "\tmemset(buf, 0, buf_size);\r\n" << "\r\n";

    out << "\t//handle protocol head\r\n";
    for (const FieldRecord& field : project.head)
        WriteFieldEncoder(project, headForm, field);
    out << "\r\n" << "\theader_len = cur_bits/8;\r\n" << "\r\n";

    out << "\t//handle protocol packet\r\n";
    for (const FieldRecord& field : packet.fields)
        WriteFieldEncoder(project, packetForm, field);
    out << "\r\n" << "\r\n" << "\tbody_len = cur_bits/8-header_len;\r\n" << "\r\n";

    WriteBackPatchSections(project, packet);

    out << "\t//send data\r\n" << "\ttimeout = timeout*WENDREL_USEC_PER_SEC;\r\n";
    if (project.protocol_based == PROTOCOL_TCP)
        out << "\tresult = wendrel_socket_send_all(trans->socket, buf, cur_bits/8, &len, timeout);\r\n";
    else
        out << "\tresult = wendrel_socket_udp_send_all(trans->socket, buf, cur_bits/8, &len, timeout, "
               "trans->dest_ip, trans->dest_port);\r\n";
    out << "\r\n" << "\tif(buf)\r\n\t\tfree(buf);\r\n" << "\r\n" << "\tif(result != 0)\r\n\t\treturn result;\r\n"
        << "\r\n" << "\treturn 0;\r\n" << "}\r\n" << "\r\n";
}

}  // namespace

void WriteSendFunctions(const ProjectRecord& project)
{
    for (const PacketRecord& packet : project.packets)
        WriteSendFunction(project, packet);
}
