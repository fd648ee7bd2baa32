/*
 * Works out, from a project record, how many bytes each field reserves and how many bits it puts
 * on the wire, and adds these up for the header, for each packet and for the whole message.
 * ClassifyField picks a field's layout, and FieldCapacity and FieldWireSize branch on that kind.
 * TLV fields take their sizes from a TlvSizes that ComputeTlvSizes has to fill first, and
 * AnalyseSizes runs the steps in that order. Sums and products stop at kSaturation instead of
 * wrapping around.
 */
#include "SizeAnalysis.h"

#include "ProtocolCodes.h"

#include <algorithm>
#include <climits>

namespace {

// Sums and products stay below this, so that no arithmetic here overflows
// whatever numbers a design holds; anything this large is refused anyway.
constexpr long long kSaturation = 1LL << 60;

long long Capped(long long value) { return std::min(value, kSaturation); }
// Both operands are at most 2^60 after capping, so a + b is at most 2^61 and cannot overflow
// before it is capped.
long long Add(long long a, long long b) { return Capped(a + b); }

long long Multiply(long long a, long long b)
{
    long long product = 0;
    // The builtin reports overflow instead of wrapping, and saturates the result. A product that
    // fits in a long long but passes 2^60 is still capped below.
    if (__builtin_mul_overflow(a, b, &product))
        return kSaturation;
    return Capped(product);
}

bool IsWireIntegerSize(int n) { return n == 1 || n == 2 || n == 4 || n == 8; }

}  // namespace

FieldKind ClassifyField(const FieldRecord& field)
{
    if (field.unit == UNIT_BYTE)
    {
        if (field.datatype == kCharArrayType)
            return KIND_CHAR_ARRAY;
        if (field.datatype == kCharPointerType)
            return KIND_STRING_ARRAY;
        return KIND_INTEGER;
    }
    return field.unit == UNIT_BIT ? KIND_BITS : KIND_TLV;
}

int ReadDecimalNumber(std::string_view text)
{
    long long value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            break;
        // Each step is clamped, so "99999999999" gives 2147483647. value * 10 stays near 2.1e10 at
        // most, which a long long holds.
        value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(value);
}

bool IsVariableField(const FieldRecord& field)
{
    // A "fix length" string counts as fixed whatever its variant.
    return IsStringType(field.datatype) && field.attribute != ATTRIBUTE_FIX_LENGTH;
}

bool HasFixedLayout(const std::vector<FieldRecord>& fields)
{
    return std::none_of(fields.begin(), fields.end(), [](const FieldRecord& field) {
        return field.unit == UNIT_TLV || IsVariableField(field);
    });
}

bool HasSingleFixedPacket(const ProjectDesign& project)
{
    if (project.packets.size() > 1)
        return false;
    return project.packets.empty() || HasFixedLayout(project.packets[0].fields);
}

TlvSizes ComputeTlvSizes(const ProjectRecord& project)
{
    TlvSizes tlv;
    if (!project.tlv_support)
        return tlv;
    tlv.tag_size = IntegerTypeSize(project.tag_datatype);
    tlv.length_size = IntegerTypeSize(project.length_datatype);
    auto consider = [&tlv](const std::vector<FieldRecord>& fields) {
        for (const FieldRecord& field : fields)
            if (field.unit == UNIT_TLV && field.datatype == kCharArrayType)
                tlv.buffer_length = std::max<long long>(tlv.buffer_length, FieldSize(field));
    };
    consider(project.head);
    for (const PacketRecord& packet : project.packets)
        consider(packet.fields);
    // The value part is never below 8 bytes. For example, tag 2, length 2 and a largest char [] of
    // 20 give 24. With no TLV char [] they give 2 + 2 + 8 = 12.
    tlv.unit_size = tlv.tag_size + tlv.length_size + std::max<long long>(tlv.buffer_length, 8);
    return tlv;
}

long long FieldCapacity(const FieldRecord& field, const TlvSizes& tlv)
{
    long long n = FieldSize(field);
    switch (ClassifyField(field))
    {
    case KIND_INTEGER:
        return n;
    case KIND_CHAR_ARRAY:
        // Variants 0 and 2 send a terminator after the text.
        return IsVariableField(field) && field.variant != VARIANT_RELATED_FIELD ? n + 1 : n;
    case KIND_STRING_ARRAY:
    {
        long long count = FieldMaxNumber(field);
        if (!IsVariableField(field))
            return Multiply(count, n);
        // For 3 elements of 10 bytes this gives 33. The other variable variants give 31, and the
        // related-field variant gives 30.
        if (field.variant == VARIANT_BINARY_ZERO)
            return Multiply(count, n + 1);  // a terminator per element
        long long bytes = Multiply(count, n);
        return field.variant == VARIANT_RELATED_FIELD ? bytes : Add(bytes, 1);
    }
    case KIND_BITS:
        // Bit widths round up to a storage unit: 5 bits give 1 byte, 12 give 2, and 20 or more
        // give 4.
        return n <= 8 ? 1 : n <= 16 ? 2 : 4;
    case KIND_TLV:
        break;
    }
    return tlv.unit_size;
}

long long FieldsCapacity(const std::vector<FieldRecord>& fields, const TlvSizes& tlv)
{
    long long total = 0;
    for (const FieldRecord& field : fields)
        total = Add(total, FieldCapacity(field, tlv));
    return total;
}

WireSize FieldWireSize(const FieldRecord& field, const TlvSizes& tlv)
{
    long long n = FieldSize(field);
    FieldKind kind = ClassifyField(field);
    WireSize wire;
    switch (kind)
    {
    case KIND_INTEGER:
    case KIND_CHAR_ARRAY:
    case KIND_STRING_ARRAY:
        // Byte fields send at most their capacity; only integers and fixed
        // character arrays have one size in every message (a string array's
        // bytes follow its count).
        wire.max_bits = Multiply(FieldCapacity(field, tlv), 8);
        wire.constant = kind == KIND_INTEGER || (kind == KIND_CHAR_ARRAY && !IsVariableField(field));
        return wire;
    case KIND_BITS:
        wire.max_bits = n;
        return wire;
    case KIND_TLV:
        break;
    }
    // A TLV element is present or absent; its value is at most the field's own
    // length for "char []", exactly n bytes for an integer of 1, 2, 4 or 8.
    long long value = field.datatype == kCharArrayType ? n : IsWireIntegerSize(static_cast<int>(n)) ? n : 0;
    // For example, tag 1, length 2 and char [16] give (1 + 2 + 16) * 8 = 152 bits.
    wire.max_bits = Multiply(Add(Add(tlv.tag_size, tlv.length_size), value), 8);
    wire.constant = false;
    return wire;
}

WireSize FieldsWireSize(const std::vector<FieldRecord>& fields, const TlvSizes& tlv)
{
    WireSize total;
    for (const FieldRecord& field : fields)
    {
        WireSize wire = FieldWireSize(field, tlv);
        total.max_bits = Add(total.max_bits, wire.max_bits);
        // A list is constant only if every one of its fields is constant. An empty list stays
        // constant with 0 bits.
        total.constant = total.constant && wire.constant;
    }
    return total;
}

SizeAnalysis AnalyseSizes(const ProjectRecord& project)
{
    SizeAnalysis sizes;
    sizes.tlv = ComputeTlvSizes(project);
    sizes.header_capacity = FieldsCapacity(project.head, sizes.tlv);
    sizes.header_wire = FieldsWireSize(project.head, sizes.tlv);
    sizes.body_wire.reserve(project.packets.size());
    for (const PacketRecord& packet : project.packets)
    {
        sizes.max_body_capacity = std::max(sizes.max_body_capacity, FieldsCapacity(packet.fields, sizes.tlv));
        sizes.body_wire.push_back(FieldsWireSize(packet.fields, sizes.tlv));
    }
    // The message capacity is the header plus the largest body plus 10 bytes. For example, 12 + 40
    // gives 62.
    sizes.max_message_capacity = Add(Add(sizes.header_capacity, sizes.max_body_capacity), 10);
    // The buffer length is checked on its own, since a large TLV array might not raise the message
    // capacity enough to pass the limit.
    sizes.too_large = sizes.max_message_capacity > kMaxGeneratedSize ||
                      sizes.tlv.buffer_length > kMaxGeneratedSize;
    return sizes;
}
