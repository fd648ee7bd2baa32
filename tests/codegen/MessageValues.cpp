/*
 * Builds deterministic field values for a project's header and for one of its packets, shaped by a
 * fill. ListValues first calls RelatedLimits to find each count and length field that string
 * fields name, with the smallest maximum those string fields accept. It scales each maximum to the
 * fill and then gives every field its value: count and length fields take the chosen number, other
 * integers take a byte pattern, strings take letters of the chosen length, and TLV elements are
 * present or absent by the fill. The exported helpers cut numbers to widths, pad text, and read C
 * numbers from a design's texts.
 */
#include "MessageValues.h"

#include "ProtocolCodes.h"
#include "SizeAnalysis.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Cycles through 'A' to 'Z', starting at seed*5 mod 26, so nearby fields get different text; for
// example, length 3 with seed 1 gives "FGH".
std::string Letters(std::size_t length, std::size_t seed)
{
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text += static_cast<char>('A' + (seed * 5 + i) % 26);
    return text;
}

// Only type names that begin with "signed" count as signed; every other type is treated as
// unsigned.
bool IsSigned(std::string_view datatype) { return datatype.substr(0, 6) == "signed"; }

// Names of count and length fields and the largest value the fields that
// name them accept.
std::map<std::string, long long> RelatedLimits(const std::vector<FieldRecord>& fields)
{
    std::map<std::string, long long> limits;
    auto limit = [&limits](const std::string& name, long long value) {
        auto found = limits.find(name);
        // When several fields name the same count or length field, the smallest limit wins, so the
        // chosen value fits every one of them.
        limits[name] = found == limits.end() ? value : std::min(found->second, value);
    };
    for (const FieldRecord& field : fields)
    {
        // Fields that are not byte-unit, not variable, or zero-terminated take no length from a
        // related field; a byte field of kCharPointerType among them still limits its count field.
        if (field.unit != UNIT_BYTE || !IsVariableField(field) || field.variant == VARIANT_BINARY_ZERO)
        {
            if (field.unit == UNIT_BYTE && field.datatype == kCharPointerType)
                limit(field.related_count.str(), FieldMaxNumber(field));
            continue;
        }
        limit(field.related_len.str(), FieldSize(field));
        if (field.datatype == kCharPointerType)
            limit(field.related_count.str(), FieldMaxNumber(field));
    }
    return limits;
}

long long Scaled(long long maximum, Fill fill)
{
    // Mixed takes half, rounded up: a maximum of 5 gives 3, and 0 gives 0.
    switch (fill)
    {
    case Fill::Minimum: return 0;
    case Fill::Maximum: return maximum;
    case Fill::Mixed: return (maximum + 1) / 2;
    }
    // Never reached for the three enumerators; it keeps every path returning.
    return 0;
}

// A value that sets every byte of an n-byte field, different per field.
std::uint64_t Pattern(std::size_t seed, Fill fill)
{
    std::uint64_t value = 0;
    // Builds eight bytes, most significant first, from the seed, the byte index and the fill, so
    // fields and fills differ; the mask keeps each term to one byte. Seed 0 with Minimum gives
    // 0x81 for the first byte and 0xae for the second.
    for (int i = 0; i < 8; ++i)
        value = value << 8 | ((0x81 + seed * 0x13 + i * 0x2d + static_cast<int>(fill) * 0x40) & 0xff);
    return value;
}

std::vector<FieldValue> ListValues(const std::vector<FieldRecord>& fields, Fill fill, std::size_t seedBase)
{
    std::map<std::string, long long> limits = RelatedLimits(fields);
    std::map<std::string, long long> related;  // chosen value of each count and length field
    for (const auto& [name, maximum] : limits)
        related[name] = Scaled(maximum, fill);

    std::vector<FieldValue> values(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i)
    {
        const FieldRecord& field = fields[i];
        FieldValue& value = values[i];
        // Header fields use seed base 0 and packet fields use 100+packet*50, so the same position
        // in different lists gets different values.
        std::size_t seed = seedBase + i;
        int n = FieldSize(field);
        auto relatedValue = [&related](const BoundedText<256>& name) {
            auto found = related.find(name.str());
            return found == related.end() ? 0LL : found->second;
        };
        switch (ClassifyField(field))
        {
        case KIND_INTEGER:
        case KIND_BITS:
        {
            // Role fields keep 0, because the send function computes them.
            if (field.type != FIELD_NORMAL_DATA)
                break;
            auto found = related.find(field.name.str());
            // A count or length field takes the value chosen for it, so the strings that name it
            // agree with it.
            std::uint64_t number = found != related.end() ? static_cast<std::uint64_t>(found->second)
                                                          : Pattern(seed, fill);
            // Bit fields are first cut to n bits; MemberValue then cuts the number to the member
            // type's width and sign-extends it.
            if (ClassifyField(field) == KIND_BITS)
                number = LowBits(number, n);
            value.number = MemberValue(field.datatype, number);
            break;
        }
        case KIND_CHAR_ARRAY:
        {
            // Variable fields with a related length take that field's chosen value. Fixed and
            // zero-terminated fields scale n by the fill, so Mixed on n=5 gives 3 letters.
            long long length = IsVariableField(field) && field.variant != VARIANT_BINARY_ZERO
                                   ? relatedValue(field.related_len)
                                   : Scaled(n, fill);
            value.text = Letters(static_cast<std::size_t>(length), seed);
            break;
        }
        case KIND_STRING_ARRAY:
        {
            long long count = relatedValue(field.related_count);
            // The element count comes from the related count field. Without a related length, each
            // element has n letters, or n-1 (never below 0) for Mixed. Each element is seeded
            // seed+e, so the elements differ.
            long long length = IsVariableField(field) && field.variant != VARIANT_BINARY_ZERO
                                   ? relatedValue(field.related_len)
                                   : fill == Fill::Mixed ? std::max(0, n - 1) : n;
            for (long long e = 0; e < count; ++e)
                value.elements.push_back(Letters(static_cast<std::size_t>(length), seed + e));
            break;
        }
        case KIND_TLV:
        {
            // With Mixed, only the TLV fields at even indexes are present.
            value.present = fill == Fill::Maximum || (fill == Fill::Mixed && i % 2 == 0);
            if (!value.present)
                break;
            value.tag = TagValue(field);
            if (field.datatype == kCharArrayType)
            {
                value.text = Letters(static_cast<std::size_t>(fill == Fill::Maximum ? n : 1), seed);
                value.length = value.text.size();
            }
            else
            {
                // An integer TLV keeps the low 8*min(n,8) bits of the pattern, and its length is
                // n.
                value.number = LowBits(Pattern(seed, fill), 8 * std::min(n, 8));
                value.length = static_cast<std::uint64_t>(n);
            }
            break;
        }
        }
    }
    return values;
}

}  // namespace

// Stops at the first non-digit: "4 " gives 4, while " 4" and "-3" give 0.
long long LeadingNumber(std::string_view text)
{
    long long value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Returns the whole value at 64 bits or more, because shifting 1ULL by 64 is undefined.
std::uint64_t LowBits(std::uint64_t value, long long bits) { return bits >= 64 ? value : value & ((1ULL << bits) - 1); }

std::string Padded(const std::string& text, long long length)
{
    // A negative length gives no bytes. Longer text is cut and shorter text is padded with '\0',
    // so ("ab", 4) gives "ab\0\0".
    std::size_t size = static_cast<std::size_t>(std::max(0LL, length));
    std::string bytes = text.substr(0, size);
    bytes.resize(size, '\0');
    return bytes;
}

std::uint64_t MemberValue(std::string_view datatype, std::uint64_t number)
{
    int bytes = IntegerTypeSize(datatype);
    // Types of unknown size (0) and 8-byte types pass the number through unchanged.
    if (bytes == 0 || bytes >= 8)
        return number;
    std::uint64_t value = LowBits(number, 8 * bytes);
    // For a 1-byte signed type, 0x1ff is cut to 0xff; its top bit is set, so every higher bit is
    // set too. An unsigned type would keep 0xff.
    bool negative = IsSigned(datatype) && (value >> (8 * bytes - 1)) != 0;
    return negative ? value | ~LowBits(~0ULL, 8 * bytes) : value;
}

// strtoull with base 0 reads "0x" as hex, a leading 0 as octal, and anything else as decimal; text
// that does not start with a number gives 0.
std::uint64_t PacketTypeValue(const PacketRecord& packet) { return std::strtoull(packet.ptype.c_str(), nullptr, 0); }

std::uint64_t TagValue(const FieldRecord& field) { return std::strtoull(field.tag.c_str(), nullptr, 0); }

MessageValues MakeMessageValues(const ProjectRecord& project, std::size_t packet, Fill fill)
{
    MessageValues values;
    const PacketRecord& record = project.packets[packet];
    const char* fillName = fill == Fill::Minimum ? "minimum" : fill == Fill::Maximum ? "maximum" : "mixed";
    // The label is the packet's name followed by the fill's name, for example "Login maximum".
    values.label = record.name.str() + " " + fillName;
    values.head = ListValues(project.head, fill, 0);
    values.body = ListValues(record.fields, fill, 100 + packet * 50);
    return values;
}
