#include "SourceWriters.h"

#include "ApiGenerator.h"
#include "FieldDecoders.h"
#include "GeneratedNames.h"
#include "PackedBits.h"
#include "ProtocolCodes.h"
#include "SizeAnalysis.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

// What the text written so far has received of the message over TCP.
enum class Received {
    Nothing,   // fields are received one by one
    Header,    // the header whole: fixed, or through a header-length field
    Message    // the whole message, through a total-length field
};

// Over TCP, when a total-length field is the first length field of a header
// whose every field has a fixed size, the rest of the message after the
// bytes up to that field goes straight into the packet's body array: the
// header's last bytes stand at its start, the body after them. Returns how
// many header bytes stand there, or -1 when the body arrives otherwise.
long long BodyOffsetInPlace(const ProjectRecord& project)
{
    const std::vector<FieldRecord>& head = project.head;
    if (project.protocol_based != PROTOCOL_TCP || !FollowAlignment(head).aligned)
        return -1;
    long long bytes = 0, upToLength = -1;
    for (std::size_t i = 0; i < head.size();)
    {
        std::size_t next = i;
        long long count = FixedWireBytes(head, i, 0, next);
        if (count < 0)
            return -1;
        bytes += count;
        for (std::size_t j = i; j < next && upToLength < 0; ++j)
        {
            if (head[j].type == FIELD_HEADER_LENGTH)
                return -1;
            if (head[j].type == FIELD_TOTAL_LENGTH)
                upToLength = bytes;
        }
        i = next;
    }
    return upToLength < 0 ? -1 : bytes - upToLength;
}

}  // namespace

long long ReceivedBodyOffset(const ProjectRecord& project) { return std::max(0LL, BodyOffsetInPlace(project)); }

namespace {

// Writes read_packet while walking the header fields; the walk decides, field
// by field, when the generated code receives how many bytes.
class ReadPacketText
{
public:
    ReadPacketText(TextBuffer& out, const ProjectRecord& project, const DesignAnalysis& design)
        : out(out), m_project(project), m_design(design), m_sizes(design.sizes),
          m_form(project, nullptr, "pk->pk_head."),
          m_tcp(project.protocol_based == PROTOCOL_TCP), m_P(UpperName(project.name)),
          m_aligned(FollowAlignment(project.head).aligned)
    {
        UpdateFailure();
    }

    void Write()
    {
        WriteHeadAndLocals();
        if (!m_tcp)
            WriteDatagramReceive();
        else if (ReceivesFixedHeaderWhole())
            WriteFixedHeaderReceive();
        out.Line();
        std::size_t stop = WriteHeaderWalk();
        out.Line();
        if (HasHeaderTlv() && stop < m_project.head.size())
            WriteHeaderTlvSection(stop);
        WriteHeaderLengthCheck();
        WriteBodyLength();
        WriteBody();
        out.Line();
        out.Line(1, "return 0;");
        out.Line(0, "}");
    }

private:
    std::string MaxPacket() const { return m_P + "_MAX_PK_SIZE"; }
    long long MaxPacketSize() const { return m_sizes.max_message_capacity; }
    std::string Member(const FieldRecord& field) const { return m_form.Member(field.name); }
    bool HasHeaderTlv() const { return m_project.tlv_support && m_design.header_has_tlv; }
    // buf_len counts the message's bytes in buf, which the decoders stay within.
    bool TracksBufferLength() const { return !m_project.head.empty() || !m_tcp; }
    bool UsesBuffer() const { return TracksBufferLength(); }

    // Until the whole message is off the stream, a message refused leaves the
    // stream out of step: the caller must be able to tell that apart.
    void UpdateFailure()
    {
        m_form.SetFailure(m_tcp && m_received != Received::Message ? FramingErrorName(m_project) : "-1");
    }

    // The header fields the walk decodes one by one: those before the first
    // TLV field.
    std::size_t WalkEnd() const
    {
        std::size_t end = 0;
        while (end < m_project.head.size() && m_project.head[end].unit != UNIT_TLV)
            ++end;
        return end;
    }

    void WriteHeadAndLocals()
    {
        const std::string name = m_project.name.str();
        bool loop = false, search = false;
        for (std::size_t i = 0; i < WalkEnd(); ++i)
        {
            loop = loop || UsesLoopIndex(m_project.head[i]);
            search = search || SearchesTerminator(m_project.head[i]);
        }
        out.Line(0, "static int read_packet(" + name + "_trans *trans, " + name +
                        "_packet *pk, int timeout, int *body_len)");
        out.Line(0, "{");
        out.Line(1, "int result = 0;");
        if (UsesBuffer())
            out.Line(1, m_tcp ? "char buf[sizeof(" + name + "_packet)];" : std::string("char buf[65536];"));
        out.Line(1, "int len = 0;");
        if (UsesBuffer())
            out.Line(1, "int cur_bits = 0;");
        if (loop)
            out.Line(1, "int i = 0;");
        if (search)
        {
            out.Line(1, "const char *text_end = NULL;");
            out.Line(1, "int text_len = 0;");
        }
        if (HasHeaderTlv())
            out.Line(1, m_project.tag_datatype.str() + " tag;");
        if (TracksBufferLength())
            out.Line(1, "int buf_len = 0;");
        out.Line();
        out.Line(1, "assert(trans != NULL);");
        out.Line(1, "assert(pk != NULL);");
        out.Line();
        // Fields that start inside a byte rely on the bytes around them being 0;
        // otherwise every byte read has been received first.
        if (UsesBuffer() && !m_aligned)
            out.Line(1, "memset(buf, 0, sizeof(buf));");
        out.Line(1, "timeout = timeout*WENDREL_USEC_PER_SEC;");
        out.Line();
    }

    void WriteDatagramReceive()
    {
        out.Line(1, "len = sizeof(buf);");
        out.Line(1, "result = wendrel_socket_udp_recv(trans->socket, buf, (wendrel_size_t *)&len, timeout, "
                    "trans->src_ip, &trans->src_port);");
        out.Line(1, "if(result != 0)");
        out.Line(2, "return result;");
        // No message of the design is longer; a longer datagram is not one.
        out.Line(1, "if(len > " + MaxPacket() + ")");
        out.Line(2, "return -1;");
        out.Line(1, "buf_len = len;");
        m_received = Received::Message;
        UpdateFailure();
    }

    // A fixed header without length fields arrives in one receive of its
    // packed size, when every message sends the same number of bytes there.
    bool ReceivesFixedHeaderWhole() const
    {
        return m_design.header_fixed && !m_design.HasHeaderLength() && !m_design.HasTotalLength() &&
               m_sizes.header_wire.constant;
    }

    void WriteFixedHeaderReceive()
    {
        long long bytes = m_sizes.header_wire.SentBytes();
        // A design without header fields has no header bytes to wait for
        // (and no buffer to take them).
        if (bytes == 0 && !UsesBuffer())
        {
            m_received = Received::Header;
            return;
        }
        out.Line(1, "result = wendrel_socket_recv_all(trans->socket, buf, " + std::to_string(bytes) +
                        ", &len, timeout);");
        out.Line(1, "if(result != 0)");
        out.Line(2, "return result;");
        if (TracksBufferLength())
            out.Line(1, "buf_len = " + std::to_string(bytes) + ";");
        out.Line();
        m_received = Received::Header;
    }

    void WriteReceive(const std::string& count)
    {
        out.Line(1, "result = wendrel_socket_recv_all(trans->socket, buf+cur_bits/8, " + count + ", &len, timeout);");
        out.Line(1, "if(result != 0)");
        out.Line(2, "return result;");
        out.Line(1, "buf_len = cur_bits/8+" + count + ";");
    }

    void WriteFailWhen(const std::string& condition)
    {
        out.Line(1, "if(" + condition + ")");
        out.Line(2, "return " + m_form.Failure() + ";");
    }

    // The receive of one byte field over TCP. Counts that come from the
    // message are checked before they are used; the largest valid header
    // fits buf, so every count in range does.
    void WriteFieldReceive(const FieldRecord& field)
    {
        std::string stem = m_form.Stem(field);
        switch (ClassifyField(field))
        {
        case KIND_CHAR_ARRAY:
            WriteReceive(stem + "_MAX_LEN");
            return;
        case KIND_STRING_ARRAY:
        {
            std::string count = m_form.Member(field.related_count);
            if (CanExceed(m_form.DatatypeOf(field.related_count), FieldMaxNumber(field)))
                WriteFailWhen(AboveMaximum(count, stem + "_MAX_COUNT"));
            WriteReceive("(int)" + count + "*" + stem + "_MAX_UNIT_LEN");
            return;
        }
        default:
            WriteReceive(std::to_string(FieldSize(field)));
            return;
        }
    }

    // The rest of the header (header length) or of the message (total
    // length), up to the length the field holds.
    void WriteRestReceive(const FieldRecord& lengthField)
    {
        std::string length = Member(lengthField);
        out.Line();
        std::string shorter = "(wendrel_uint64_t)" + length + " < (wendrel_uint64_t)(cur_bits/8)";
        WriteFailWhen(CanExceed(lengthField.datatype, MaxPacketSize()) ? shorter + " || " + AboveMaximum(length, MaxPacket())
                                                                    : shorter);
        long long offset = lengthField.type == FIELD_TOTAL_LENGTH ? BodyOffsetInPlace(m_project) : -1;
        out.Line(1, "if((" + length + "-cur_bits/8) != 0){");
        if (offset < 0)
        {
            out.Line(2, "result = wendrel_socket_recv_all(trans->socket, buf+cur_bits/8, " + length +
                            "-cur_bits/8, &len, timeout);");
            out.Line(2, "if(result != 0)");
            out.Line(3, "return result;");
            out.Line(1, "}");
        }
        else
        {
            // Straight into place; the header's last bytes come back into buf.
            out.Line(2, "result = wendrel_socket_recv_all(trans->socket, pk->pk_body, " + length +
                            "-cur_bits/8, &len, timeout);");
            out.Line(2, "if(result != 0)");
            out.Line(3, "return result;");
            // Bytes copied beyond those received stay unread: buf_len bounds the decoders.
            if (offset > 0)
                out.Line(2, "memcpy(buf+cur_bits/8, pk->pk_body, " + std::to_string(offset) + ");");
            out.Line(1, "}");
            m_bodyInPlace = true;
        }
        out.Line(1, "buf_len = " + length + ";");
        out.Line();
        m_received = lengthField.type == FIELD_TOTAL_LENGTH ? Received::Message : Received::Header;
        UpdateFailure();
    }

    // The bytes a field receives on its own when that count is known before
    // the fields ahead of it are decoded; -1 for a string array, whose count
    // is a value of the message.
    long long ConstantReceive(const FieldRecord& field) const
    {
        switch (ClassifyField(field))
        {
        case KIND_CHAR_ARRAY:
        case KIND_INTEGER:
            return FieldSize(field);
        default:
            return -1;
        }
    }

    // In a header of whole bytes, the fields from first on whose counts are
    // known, up to and including a header- or total-length field, arrive in
    // one receive; returns the end of that group (first when there is none).
    std::size_t WriteGroupReceive(std::size_t first)
    {
        const std::vector<FieldRecord>& head = m_project.head;
        long long bytes = 0;
        std::size_t end = first;
        bool lengthField = false;
        int elements = 0;
        while (end < WalkEnd() && !lengthField)
        {
            std::size_t next = end + 1;
            long long count = ConstantReceive(head[end]);
            if (head[end].unit == UNIT_BIT)
            {
                next = BitRunEnd(head, end);
                count = BitRunBits(head, end, next) / 8;
            }
            if (count < 0)
                break;
            for (std::size_t i = end; i < next; ++i)
                lengthField = lengthField || head[i].type == FIELD_HEADER_LENGTH || head[i].type == FIELD_TOTAL_LENGTH;
            bytes += count;
            end = next;
            ++elements;
        }
        if (elements < 2)
            return first;
        out.Line(1, "//the next " + std::to_string(bytes) +
                        " bytes of fixed fields arrive in one receive: one time-out covers them together");
        WriteReceive(std::to_string(bytes));
        out.Line();
        return end;
    }

    bool ReceivesFieldByField() const { return m_tcp && m_received == Received::Nothing; }

    // Returns the index of the first TLV field, where the walk stops.
    std::size_t WriteHeaderWalk()
    {
        const std::vector<FieldRecord>& head = m_project.head;
        std::size_t grouped = 0;  // fields before this one have been received together
        int remainder = 0;
        for (std::size_t i = 0; i < head.size(); ++i)
        {
            const FieldRecord& field = head[i];
            if (field.unit == UNIT_TLV)
            {
                m_form.SetRoomKnown(false);
                return i;
            }
            if (i >= grouped && ReceivesFieldByField() && m_aligned)
                grouped = WriteGroupReceive(i);
            bool received = i < grouped;
            m_form.SetRoomKnown(received);
            if (field.unit == UNIT_BYTE)
            {
                if (ReceivesFieldByField() && !received)
                    WriteFieldReceive(field);
                WriteByteDecoder(out, m_form, field);
                out.Line();
                bool lengthRole = field.type == FIELD_HEADER_LENGTH || field.type == FIELD_TOTAL_LENGTH;
                if (lengthRole && ReceivesFieldByField())
                    WriteRestReceive(field);
                continue;
            }
            // A run of bit fields: received whole (its whole bytes), decoded
            // whole; the rest follows its first header- or total-length field.
            std::size_t end = BitRunEnd(head, i);
            long long runBits = BitRunBits(head, i, end);
            const FieldRecord* runLengthField = nullptr;
            for (std::size_t j = i; j < end; ++j)
                if (!runLengthField && (head[j].type == FIELD_HEADER_LENGTH || head[j].type == FIELD_TOTAL_LENGTH))
                    runLengthField = &head[j];
            if (ReceivesFieldByField() && !received)
            {
                WriteReceive(std::to_string(runBits / 8));
                out.Line();
            }
            WriteBitRunDecoder(out, m_form, head, i, end, remainder);
            remainder = static_cast<int>((remainder + runBits) % 8);
            if (runLengthField && ReceivesFieldByField())
                WriteRestReceive(*runLengthField);
            i = end - 1;
        }
        m_form.SetRoomKnown(false);
        return head.size();
    }

    // The header's TLV elements run up to the header's end: the header length,
    // or the total length less the body length. That bound is checked
    // against the bytes received before it is used.
    void WriteHeaderTlvSection(std::size_t first)
    {
        const FieldRecord* headerLength = m_design.RoleField(m_project, FIELD_HEADER_LENGTH);
        const FieldRecord* totalLength = m_design.RoleField(m_project, FIELD_TOTAL_LENGTH);
        const FieldRecord* bodyLength = m_design.RoleField(m_project, FIELD_BODY_LENGTH);
        if (headerLength)
        {
            std::string hl = Member(*headerLength);
            WriteFailWhen(AboveMaximum(hl, "(wendrel_uint64_t)buf_len"));
            // Checked against buf_len above, so it fits the int cursor's sign.
            out.Line(1, "while(cur_bits < 8*(int)" + hl + "){");
        }
        else if (totalLength && bodyLength)
        {
            std::string tl = Member(*totalLength);
            std::string bl = Member(*bodyLength);
            WriteFailWhen(AboveMaximum(tl, "(wendrel_uint64_t)buf_len") + " || " +
                          AboveMaximum(bl, "(wendrel_uint64_t)" + tl));
            out.Line(1, "while(cur_bits < 8*(int)(" + tl + "-" + bl + ")){");
        }
        else
        {
            // Nothing bounds the header's elements: the design checks refuse this.
            return;
        }
        WriteTlvLoopBody(out, m_project, m_sizes.tlv, m_form, m_project.head, first);
    }

    // A header-length field must hold the length of the header just decoded.
    void WriteHeaderLengthCheck()
    {
        const FieldRecord* headerLength = m_design.RoleField(m_project, FIELD_HEADER_LENGTH);
        if (!headerLength)
            return;
        WriteFailWhen("(wendrel_uint64_t)(cur_bits/8) != (wendrel_uint64_t)" + Member(*headerLength));
    }

    void WriteBodyLength()
    {
        for (const FieldRecord& field : m_project.head)
        {
            std::string length = Member(field);
            if (field.type == FIELD_TOTAL_LENGTH)
            {
                WriteFailWhen("(wendrel_uint64_t)" + length + " < (wendrel_uint64_t)(cur_bits/8) || (wendrel_uint64_t)" +
                              length + "-cur_bits/8 > " + MaxPacket());
                out.Line(1, "*body_len = " + length + " - cur_bits/8;");
                break;
            }
            if (field.type == FIELD_BODY_LENGTH)
            {
                if (CanExceed(field.datatype, MaxPacketSize()))
                    WriteFailWhen(AboveMaximum(length, MaxPacket()));
                out.Line(1, "*body_len = " + length + ";");
                break;
            }
        }
        // A single fixed packet's body is as long as its packed fields.
        if (m_design.single_fixed_packet && !m_design.HasBodyLength() && !m_design.HasTotalLength())
        {
            long long bytes = m_sizes.body_wire.empty() ? 0 : m_sizes.body_wire.front().SentBytes();
            out.Line(1, "*body_len = " + std::to_string(bytes) + ";");
        }
    }

    // The body is in buf when the datagram or the total length brought the
    // whole message; then buf must hold header and body exactly.
    void WriteBody()
    {
        out.Line();
        if (m_received == Received::Message)
        {
            WriteFailWhen("cur_bits/8+*body_len != buf_len");
            if (!m_bodyInPlace)
                out.Line(1, "memcpy(pk->pk_body, buf+cur_bits/8, *body_len);");
            else if (ReceivedBodyOffset(m_project) > 0)
                out.Line(1, "*body_len += " + std::to_string(ReceivedBodyOffset(m_project)) +
                                ";\t//the body follows the header's last bytes");
            return;
        }
        out.Line(1, "if(*body_len != 0){");
        out.Line(2, "result = wendrel_socket_recv_all(trans->socket, pk->pk_body, *body_len, &len, timeout);");
        out.Line(2, "if(result != 0)");
        out.Line(3, "return result;");
        out.Line(1, "}");
    }

    TextBuffer& out;
    const ProjectRecord& m_project;
    const DesignAnalysis& m_design;
    const SizeAnalysis& m_sizes;
    FieldForm m_form;
    bool m_tcp = true;
    std::string m_P;
    bool m_aligned = true;  // every header field starts on a byte boundary
    bool m_bodyInPlace = false;  // the rest of the message went into pk->pk_body
    Received m_received = Received::Nothing;
};

}  // namespace

void WriteReadPacketFunction(TextBuffer& out, const ProjectRecord& project, const DesignAnalysis& design)
{
    ReadPacketText(out, project, design).Write();
}
