#include "ReferenceEncoder.h"

#include "ProtocolCodes.h"

#include <algorithm>

namespace {

bool IsBigEndianWidth(long long n) { return n == 1 || n == 2 || n == 4 || n == 8; }

// A zero-filled message buffer with a bit cursor.
class MessageBuffer
{
public:
    long long cursor = 0;  // bits from the start of the message

    // n bytes at the byte the cursor is in; the cursor moves 8 bits a byte.
    void PutBytes(const std::string& bytes)
    {
        Overwrite(cursor / 8, bytes);
        cursor += 8 * static_cast<long long>(bytes.size());
    }
    void PutNumber(std::uint64_t value, long long n)
    {
        PutBytes(BigEndian(value, n));
    }
    void Overwrite(long long at, const std::string& bytes)
    {
        Reserve(at + static_cast<long long>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), m_bytes.begin() + at);
    }
    // The low count bits of the value at the bit position, most significant first.
    void SetBits(long long position, long long count, std::uint64_t value)
    {
        if (count < 1 || count > 32)
            return;
        Reserve((position + count + 7) / 8);
        for (long long i = 0; i < count; ++i)
        {
            long long bit = position + i;
            std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (bit % 8));
            if ((value >> (count - 1 - i)) & 1)
                m_bytes[bit / 8] |= mask;
            else
                m_bytes[bit / 8] &= static_cast<std::uint8_t>(~mask);
        }
    }
    // The bytes sent: an incomplete last byte is not.
    std::vector<std::uint8_t> Sent()
    {
        Reserve(cursor / 8);
        return std::vector<std::uint8_t>(m_bytes.begin(), m_bytes.begin() + cursor / 8);
    }

    static std::string BigEndian(std::uint64_t value, long long n)
    {
        std::string bytes;
        for (long long i = n - 1; i >= 0; --i)
            bytes += static_cast<char>(i < 8 ? (value >> (8 * i)) & 0xff : 0);
        return bytes;
    }

private:
    void Reserve(long long size)
    {
        if (static_cast<long long>(m_bytes.size()) < size)
            m_bytes.resize(static_cast<std::size_t>(size), 0);
    }
    std::vector<std::uint8_t> m_bytes;
};

class Encoder
{
public:
    Encoder(const ProjectRecord& project) : m_project(project) {}

    // Packs one list of fields; returns each field's starting bit.
    std::vector<long long> Pack(const std::vector<FieldRecord>& fields, const std::vector<FieldValue>& values)
    {
        std::vector<long long> starts;
        for (std::size_t i = 0; i < fields.size(); ++i)
        {
            starts.push_back(buffer.cursor);
            PackField(fields, values, i);
        }
        return starts;
    }

    MessageBuffer buffer;

private:
    // The value of the count or length field of that name in the same list, as its member holds it.
    static long long Related(const std::vector<FieldRecord>& fields, const std::vector<FieldValue>& values,
                             std::string_view name)
    {
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].name == name)
                return static_cast<long long>(values[i].number);
        return 0;
    }

    void PackField(const std::vector<FieldRecord>& fields, const std::vector<FieldValue>& values, std::size_t i)
    {
        const FieldRecord& field = fields[i];
        const FieldValue& value = values[i];
        long long n = LeadingNumber(field.size);
        bool variable = field.attribute != ATTRIBUTE_FIX_LENGTH;
        bool related = variable && field.variant != VARIANT_BINARY_ZERO;
        bool zeroAfter = variable && field.variant == VARIANT_RELATED_FIELD_AND_ZERO;
        if (field.unit == UNIT_BIT)
        {
            buffer.SetBits(buffer.cursor, n, value.number);
            buffer.cursor += n;
            return;
        }
        if (field.unit != UNIT_BYTE)
        {
            PackTlv(field, value, n);
            return;
        }
        if (field.datatype == "char []")
        {
            if (!variable)
                buffer.PutBytes(Padded(value.text, n));
            else if (!related)
                buffer.PutBytes(value.text + '\0');
            else
                buffer.PutBytes(Padded(value.text, Related(fields, values, field.related_len)) +
                                (zeroAfter ? std::string(1, '\0') : std::string()));
            return;
        }
        if (field.datatype == "char *")
        {
            // The elements are those in the memory the field points to; its
            // count field says how many (in a valid message, all of them).
            long long length = related ? Related(fields, values, field.related_len) : n;
            std::string bytes;
            for (const std::string& element : value.elements)
                bytes += variable && !related ? element + '\0' : Padded(element, length);
            if (zeroAfter)
                bytes += '\0';
            buffer.PutBytes(bytes);
            return;
        }
        // An integer of another width is sent as that many zero bytes.
        buffer.PutBytes(IsBigEndianWidth(n) ? MessageBuffer::BigEndian(value.number, n)
                                            : std::string(static_cast<std::size_t>(n), '\0'));
    }

    void PackTlv(const FieldRecord& field, const FieldValue& value, long long n)
    {
        if (!value.present)
            return;
        long long tagSize = IntegerTypeSize(m_project.tag_datatype);
        long long lengthSize = IntegerTypeSize(m_project.length_datatype);
        if (IsBigEndianWidth(tagSize))
            buffer.PutNumber(value.tag, tagSize);
        if (IsBigEndianWidth(lengthSize))
            buffer.PutNumber(value.length, lengthSize);
        // The value's bytes: as many as the length says, or the whole text
        // when the length says more (a malformed element).
        if (field.datatype == "char []")
            buffer.PutBytes(value.length < value.text.size() ? value.text.substr(0, value.length) : value.text);
        else if (IsBigEndianWidth(n))
            buffer.PutNumber(value.number, n);
    }

    const ProjectRecord& m_project;
};

}  // namespace

EncodedMessage EncodeMessage(const ProjectRecord& project, std::size_t packet, const MessageValues& values)
{
    const PacketRecord& record = project.packets[packet];
    Encoder encoder(project);
    std::vector<long long> starts = encoder.Pack(project.head, values.head);
    long long headerLength = encoder.buffer.cursor / 8;
    encoder.Pack(record.fields, values.body);
    encoder.buffer.PutBytes(values.trailing);
    long long totalLength = encoder.buffer.cursor / 8;

    EncodedMessage message;
    std::map<int, std::uint64_t> computed = {{FIELD_HEADER_LENGTH, headerLength},
                                             {FIELD_BODY_LENGTH, totalLength - headerLength},
                                             {FIELD_TOTAL_LENGTH, totalLength}};
    if (!record.ptype.empty())
        computed[FIELD_PACKET_TYPE] = PacketTypeValue(record);
    for (int role : {FIELD_PACKET_TYPE, FIELD_HEADER_LENGTH, FIELD_BODY_LENGTH, FIELD_TOTAL_LENGTH})
    {
        auto field = std::find_if(project.head.begin(), project.head.end(),
                                  [role](const FieldRecord& f) { return f.type == role; });
        if (field == project.head.end() || !computed.count(role))
            continue;
        auto forced = values.role_values.find(role);
        std::uint64_t value = forced != values.role_values.end() ? forced->second : computed[role];
        message.role_values[role] = value;
        long long start = starts[static_cast<std::size_t>(field - project.head.begin())];
        long long n = LeadingNumber(field->size);
        if (field->unit != UNIT_BYTE)
            encoder.buffer.SetBits(start, n, value);
        else if (field->datatype != "char []" && field->datatype != "char *" && n >= 1 && n <= 8)
            encoder.buffer.Overwrite(start / 8, MessageBuffer::BigEndian(value, n));  // any width, first byte most significant
    }
    message.bytes = encoder.buffer.Sent();
    return message;
}
