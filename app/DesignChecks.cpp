/*
 * Validates a protocol design (header fields, packets and TLV settings) before code is generated
 * from it, and reports the first broken rule as one formatted error message. DesignChecker keeps
 * references to the project, its precomputed DesignAnalysis and the output sink. Its Run method
 * calls the rule checks in a fixed order and stops at the first failure. Each failure goes through
 * Fail, which fills the chosen message template with Format, appends it to the sink and returns
 * false. Later checks depend on earlier ones having passed: for example, related fields must
 * already have been found, and TLV fields must already sit last. The free functions
 * RunDesignChecks and FieldNumberTooSmallMessage are the entry points the rest of the program
 * uses.
 */
#include "DesignChecks.h"

#include "GeneratedNames.h"
#include "OutputSink.h"
#include "ProtocolCodes.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

// ---- message texts -----------------------------------------------------------
// {F} and {G} stand for field names, {P} and {Q} for packet names, {W} for
// the name of a setting. A pair holds the header's text and the packet's.

struct Names
{
    // These are views, not copies, so every text they view must stay alive until the Format call
    // that reads it has returned.
    std::string_view F, G, P, Q, W;
};

// The header variant is chosen when a FieldList has no packet, and the packet variant when it has
// one; FieldList::Text makes that choice.
struct RuleText
{
    const char* header;
    const char* packet;
};

const char kHeaderLengthTwice[] =
    "Error:the \"header length\" field redefineded in the header ,please redesign your protocol!\r\n";
const char kHeaderLengthNotInteger[] =
    "Error:the \"header length\" field's data type is not integer,please redesign your protocol!\r\n";
const char kBodyLengthTwice[] =
    "Error:the \"body length\" field redefineded in the header ,please redesign your protocol!\r\n";
const char kBodyLengthNotInteger[] =
    "Error:the \"body length\" field's data type is not integer,please redesign your protocol!\r\n";
const char kTotalLengthTwice[] =
    "Error:the \"total length\" field redefineded in the header ,please redesign your protocol!\r\n";
const char kTotalLengthNotInteger[] =
    "Error:the \"total length\" field's data type is not integer,please redesign your protocol!\r\n";
const char kPacketTypeTwice[] =
    "Error:the \"packet type\" field redefineded in the header ,please redesign your protocol!\r\n";
const char kPacketTypeNotInteger[] =
    "Error:the \"packet type\" field's data type is not integer,please redesign your protocol!\r\n";

// A header role and its two messages.
struct RoleRule
{
    // This is compared with FieldRecord::type; each entry pairs one header role with its duplicate
    // message and its wrong-type message.
    int type;
    const char* twice;
    const char* not_integer;
};

// CheckHeaderRoles tests every header field against each entry in this order, so a field of a
// listed role reports that role's messages.
const RoleRule kRoleRules[] = {
    {FIELD_HEADER_LENGTH, kHeaderLengthTwice, kHeaderLengthNotInteger},
    {FIELD_BODY_LENGTH, kBodyLengthTwice, kBodyLengthNotInteger},
    {FIELD_TOTAL_LENGTH, kTotalLengthTwice, kTotalLengthNotInteger},
    {FIELD_PACKET_TYPE, kPacketTypeTwice, kPacketTypeNotInteger},
};

const char kNoBodyLength[] =
    "Error:there is no \"body length\" or \"total length\" field in the header fields,can not figure "
    "out the protocol message body length when decoding, please redesign your protocol!\r\n";
const char kVariantBeforeHeaderLength[] =
    "Error:there is variant length field before \"header length\" field in the header fields,can not "
    "decode the protocol header when communicating,please redesign your protocol!\r\n";
const char kVariantWithoutLength[] =
    "Error:there is variant length field in the header fields,but there is not \"header length\" or "
    "\"total length\" field in the header fields,can not decode the protocol header when "
    "communicating,please redesign your protocol!\r\n";
const char kVariantBeforeTotalLength[] =
    "Error:there is variant length field before \"total length\" field in the header fields,can not "
    "decode the protocol header when communicating,please redesign your protocol!\r\n";

const RuleText kTlvWithoutSetting = {
    "Error:the field {F} in header,it's unit is TLV,please make TLV setting first by project menu!\r\n",
    "Error:the field {F} in packet {P},it's unit is TLV,please make TLV setting first by project "
    "menu!\r\n"};
const RuleText kTlvStringArray = {
    "Error:the field {F} in header,it's unit is TLV,the data type can not be \"char *\",please "
    "redesign your protocol!\r\n",
    "Error:the field {F} in packet {P},it's unit is TLV,the data type can not be \"char *\",please "
    "redesign your protocol!\r\n"};
const RuleText kTlvNotNormalData = {
    "Error:the field {F} in header,it's unit is TLV,the type must be \"normal data\",please redesign "
    "your protocol!\r\n",
    "Error:the field {F} in packet {P},it's unit is TLV,the type must be \"normal data\",please "
    "redesign your protocol!\r\n"};
const RuleText kTlvNotAtEnd = {
    "Error:the field {F} in header,it's unit is TLV,it must be appear at end of a PDU,please "
    "redesign your protocol!\r\n",
    "Error:the field {F} in packet {P},it's unit is TLV,it must be appear at end of a PDU,please "
    "redesign your protocol!\r\n"};
const char kTlvHeaderFraming[] =
    "Error:there is TLV field in header,protocol header must include header length field or both "
    "total length field and body length filed,please redesign your protocol!\r\n";
const RuleText kSameTag = {
    "Error:field {F} and field {G} in header have the same tag value,please redesign your "
    "protocol!\r\n",
    "Error:field {F} and field {G} in packet {P} have the same tag value,please redesign your "
    "protocol!\r\n"};
const char kPacketTypeMissing[] =
    "Error:there are more than one packe in the protocol,\"packet type\" field in the header must "
    "be gaven,please redesign your protocol!\r\n";

const RuleText kBitsOutOfRange = {
    "Error:the max length of field {F} in header fields is invalid,the right max length should be "
    "between 1 and 31,please redesign your protocol!\r\n",
    "Error:the max length of field {F} in the packet {P} is invalid,the right max length should be "
    "between 1 and 31,please redesign your protocol!\r\n"};
const RuleText kBitRunSum = {
    "Error:the max length count of field {F} in header fields and its neighbor fields is not "
    "right,the right max length count should be 8, 16 or 32,please redesign your protocol!\r\n",
    "Error:the max length count of field {F} in the packet {P} and its neighbor fields is not "
    "right,the right max length count should be 8, 16 or 32,please redesign your protocol!\r\n"};
const RuleText kMaxLengthZero = {
    "Error:the max length of field {F} in header fields should be larger then 0,please redesign "
    "your protocol!\r\n",
    "Error:the max length of field {F} int the packet {P} should be larger then 0,please redesign "
    "your protocol!\r\n"};
const RuleText kMaxCountZero = {
    "Error:the max count of field {F} in header fields should be larger then 0,please redesign your "
    "protocol!\r\n",
    "Error:the max count of field {F} in the packet {P} should be larger then 0,please redesign your "
    "protocol!\r\n"};
const RuleText kRelatedCountMissing = {
    "Error:the related count of field {F} in header fields is not founded,you must select a field "
    "as a related count field appearance before this field in the header,please redesign your "
    "protocol!\r\n",
    "Error:the related count of field {F}in the packet {P} is not founded,you must select a field "
    "as a related count field appearance before this field in the packet,please redesign your "
    "protocol!\r\n"};
const RuleText kRelatedLengthMissing = {
    "Error:the related length of field {F} in header fields is not founded,you must select a field "
    "as a related length field appearance before this field in the header,please redesign your "
    "protocol!\r\n",
    "Error:the related length of field {F} in the packet {P} is not founded,you must select a field "
    "as a related length field appearance before this field in the packet,please redesign your "
    "protocol!\r\n"};

// Rules that keep non-compiling or memory-unsafe code from being generated.
const char kProjectCodeInvalid[] =
    "Error:the {W} of the protocol is invalid,please redesign your protocol!\r\n";
const char kProjectNameInvalid[] =
    "Error:the protocol name {F} is not a valid C identifier,please redesign your protocol!\r\n";
const RuleText kFieldCodeInvalid = {
    "Error:the {W} of field {F} in header is invalid,please redesign your protocol!\r\n",
    "Error:the {W} of field {F} in packet {P} is invalid,please redesign your protocol!\r\n"};
const RuleText kFieldNameInvalid = {
    "Error:the name of field {F} in header is not a valid C identifier,please redesign your "
    "protocol!\r\n",
    "Error:the name of field {F} in packet {P} is not a valid C identifier,please redesign your "
    "protocol!\r\n"};
const RuleText kFieldNameKeyword = {
    "Error:the name of field {F} in header is a C keyword,please redesign your protocol!\r\n",
    "Error:the name of field {F} in packet {P} is a C keyword,please redesign your protocol!\r\n"};
const RuleText kFieldNameReserved = {
    "Error:the name of field {F} in header is used by the generated code,please redesign your protocol!\r\n",
    "Error:the name of field {F} in packet {P} is used by the generated code,please redesign your "
    "protocol!\r\n"};
const RuleText kSameFieldName = {
    "Error:field {F} and field {G} in header have the same name,please redesign your protocol!\r\n",
    "Error:field {F} and field {G} in packet {P} have the same name,please redesign your "
    "protocol!\r\n"};
const char kPacketNameInvalid[] =
    "Error:the name of packet {P} is not a valid C identifier,please redesign your protocol!\r\n";
const char kPacketNameKeyword[] =
    "Error:the name of packet {P} is a C keyword,please redesign your protocol!\r\n";
const char kPacketNameReserved[] =
    "Error:the name of packet {P} is used by the generated code,please redesign your protocol!\r\n";
const char kPacketNameIsTypeField[] =
    "Error:the name of packet {P} is the same as the \"packet type\" field in the header,please "
    "redesign your protocol!\r\n";
const char kSamePacketName[] =
    "Error:packet {P} and packet {Q} have the same name,please redesign your protocol!\r\n";
const char kTlvTypesNotInteger[] =
    "Error:the tag data type or the length data type of the TLV setting is not integer,please "
    "redesign your protocol!\r\n";
const RuleText kTagInvalid = {
    "Error:the tag value of field {F} in header is invalid or too large for the tag data "
    "type,please redesign your protocol!\r\n",
    "Error:the tag value of field {F} in packet {P} is invalid or too large for the tag data "
    "type,please redesign your protocol!\r\n"};
const RuleText kIntegerSizeInvalid = {
    "Error:the size of field {F} in header fields should be from 1 to the size of its data "
    "type,please redesign your protocol!\r\n",
    "Error:the size of field {F} in the packet {P} should be from 1 to the size of its data "
    "type,please redesign your protocol!\r\n"};
const RuleText kRelatedCountNotInteger = {
    "Error:the related count field of field {F} in header fields is not an integer field,please "
    "redesign your protocol!\r\n",
    "Error:the related count field of field {F} in the packet {P} is not an integer field,please "
    "redesign your protocol!\r\n"};
const RuleText kRelatedLengthNotInteger = {
    "Error:the related length field of field {F} in header fields is not an integer field,please "
    "redesign your protocol!\r\n",
    "Error:the related length field of field {F} in the packet {P} is not an integer field,please "
    "redesign your protocol!\r\n"};
const char kPacketTypeEmpty[] =
    "Error:the packet type of packet {P} is empty,please redesign your protocol!\r\n";
const char kPacketTypeInvalid[] =
    "Error:the packet type of packet {P} is invalid or too large for the \"packet type\" "
    "field,please redesign your protocol!\r\n";
const char kSamePacketType[] =
    "Error:packet {P} and packet {Q} have the same packet type value,please redesign your "
    "protocol!\r\n";
const char kMessageTooLarge[] =
    "Error:the max size of the protocol message is too large,please redesign your protocol!\r\n";

// One pass over the template, so that names holding braces stay as they are.
std::string Format(std::string_view text, const Names& names)
{
    std::string out;
    // The reservation assumes each placeholder appears at most once; a repeated placeholder just
    // lets the string grow past it.
    out.reserve(text.size() + names.F.size() + names.G.size() + names.P.size() + names.Q.size() +
                names.W.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // A placeholder is exactly three characters, such as "{F}", and the bound check keeps the
        // lookahead inside the text. For example, a lone "{" at the very end is copied as it is.
        if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}')
        {
            switch (text[i + 1])
            {
            case 'F': out += names.F; i += 2; continue;
            case 'G': out += names.G; i += 2; continue;
            case 'P': out += names.P; i += 2; continue;
            case 'Q': out += names.Q; i += 2; continue;
            case 'W': out += names.W; i += 2; continue;
            // Any other letter inside braces, such as "{X}", is not a placeholder and is copied
            // through unchanged.
            default: break;
            }
        }
        out += text[i];
    }
    return out;
}

// ---- reading the design --------------------------------------------------------

// The header's fields or one packet's, with what messages name them by.
struct FieldList
{
    const std::vector<FieldRecord>& fields;
    const PacketRecord* packet = nullptr;  // none for the header

    // For the header this returns the header wording, and for a packet it returns the wording that
    // names the packet through {P}.
    const char* Text(const RuleText& rule) const { return packet ? rule.packet : rule.header; }
    Names With(std::string_view f, std::string_view g = {}) const
    {
        // The list's packet name fills P (it is empty for the header), while Q and W stay empty;
        // callers that need W build their own Names.
        return {f, g, packet ? packet->name.view() : std::string_view(), {}, {}};
    }
};

// Numbers saturate above anything a rule accepts, so that no arithmetic here
// overflows whatever a design holds.
constexpr long long kNumberCap = 1LL << 31;

// The value of the leading decimal digits, 0 without any.
long long LeadingNumber(std::string_view text)
{
    long long value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            break;
        // Example: "12ab" yields 12, while "", "abc" and "-3" all yield 0, which the size and
        // count rules then reject as below 1.
        value = std::min(value * 10 + (c - '0'), kNumberCap);
    }
    return value;
}

// "0x" followed by hexadecimal digits whose value fits 64 bits.
bool ParseHex(std::string_view text, std::uint64_t* value)
{
    // The text must have "0x" or "0X" plus at least one digit, so "0x" alone and plain decimal
    // such as "1" are both refused.
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return false;
    std::uint64_t result = 0;
    for (char c : text.substr(2))
    {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        // When any of the top four bits are already set, another shift by 4 would lose them, so
        // the text is refused instead. Leading zeros never set those bits, so "0x0001" is accepted
        // with the value 1.
        if (digit < 0 || result >> 60)
            return false;
        result = result << 4 | static_cast<std::uint64_t>(digit);
    }
    *value = result;
    return true;
}

// The largest value an integer type holds; 0 for a name that is none.
std::uint64_t IntegerTypeMax(std::string_view datatype)
{
    // IntegerTypeSize gives a byte count, with 0 for a name that is not an integer type, so that
    // case returns 0 here.
    int bits = 8 * IntegerTypeSize(datatype);
    if (bits == 0)
        return 0;
    if (datatype.substr(0, 7) == "signed ")
        --bits;
    // A 64-bit unsigned type would need a shift by 64, which C++ does not define, so it takes
    // UINT64_MAX directly. A signed 2-byte type has 15 bits left and gives 32767.
    return bits == 64 ? UINT64_MAX : (std::uint64_t{1} << bits) - 1;
}

bool IsStringField(const FieldRecord& field) { return IsStringType(field.datatype); }
bool IsTlvField(const FieldRecord& field) { return field.unit == UNIT_TLV; }
bool IsBitField(const FieldRecord& field) { return field.unit == UNIT_BIT; }
// A value a generated length or count can be read from.
bool IsIntegerField(const FieldRecord& field)
{
    // A TLV field's value is not read as a plain integer, so it cannot supply a length or count
    // even when its data type is an integer.
    return IsIntegerType(field.datatype) && !IsTlvField(field);
}
bool NeedsRelatedLength(const FieldRecord& field)
{
    // This is true only for variable-length fields whose length comes from another field, with or
    // without a zero terminator.
    return field.attribute == ATTRIBUTE_VARIANT_LENGTH &&
           (field.variant == VARIANT_RELATED_FIELD || field.variant == VARIANT_RELATED_FIELD_AND_ZERO);
}

bool IsCIdentifier(std::string_view name)
{
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    // The first character must be a letter or underscore, and every character must be a letter,
    // digit or underscore, so "2x" and "" both fail.
    if (name.empty() || !letter(name[0]))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

bool IsCKeyword(std::string_view name)
{
    // Matching is exact and case-sensitive, so "Int" passes here; checks elsewhere compare
    // upper-cased names.
    static const char* const kKeywords[] = {
        "auto",     "break",    "case",     "char",       "const",     "continue", "default",
        "do",       "double",   "else",     "enum",       "extern",    "float",    "for",
        "goto",     "if",       "inline",   "int",        "long",      "register", "restrict",
        "return",   "short",    "signed",   "sizeof",     "static",    "struct",   "switch",
        "typedef",  "union",    "unsigned", "void",       "volatile",  "while",    "_Bool",
        "_Complex", "_Imaginary", "_Alignas", "_Alignof", "_Atomic",  "_Generic", "_Noreturn",
        "_Static_assert", "_Thread_local"};
    return std::any_of(std::begin(kKeywords), std::end(kKeywords),
                       [&](const char* keyword) { return name == keyword; });
}

// The related-field search of a list: the first field of each name, so that
// a search costs no scan of the fields before it.
class RelatedIndex
{
public:
    // The index keeps a reference to `fields`, so the vector must outlive the index and must not
    // change while the index is in use.
    explicit RelatedIndex(const std::vector<FieldRecord>& fields) : m_fields(fields)
    {
        for (std::size_t i = 0; i < fields.size(); ++i)
            m_first.emplace(fields[i].name.view(), i);
    }

    // The field named `name` at a position before i, or none.
    const FieldRecord* Find(std::string_view name, std::size_t i) const
    {
        auto found = m_first.find(name);
        // The map holds the earliest position of each name. If that position is not before i, then
        // no field of that name comes before i, and the result is null.
        return found != m_first.end() && found->second < i ? &m_fields[found->second] : nullptr;
    }

private:
    const std::vector<FieldRecord>& m_fields;
    std::unordered_map<std::string_view, std::size_t> m_first;
};

// Two tags are equal when their texts are, or when the hexadecimal numbers
// after their first two characters are: the key is the number's digits without
// leading zeros, in lower case, or else the text itself.
std::string TagKey(std::string_view tag)
{
    auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
    // The first two characters are skipped without being tested, so "0x1A", "0X01a" and even
    // "zz1a" all give "number:1a".
    std::string_view digits = tag.size() > 2 ? tag.substr(2) : std::string_view();
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), hex))
        return "text:" + std::string(tag);
    // find_first_not_of returns npos for all-zero digits, and min turns that into the full length.
    // That way "0x000" strips to nothing and gives "number:", the same key as "0x0".
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    std::string key = "number:";
    for (char c : digits)
        key += static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
    return key;
}

// ---- the checks ----------------------------------------------------------------

class DesignChecker
{
public:
    DesignChecker(const ProjectRecord& project, const DesignAnalysis& design, OutputSink& output)
        : m_project(project), m_design(design), m_output(output), m_header{project.head, nullptr}
    {
    }

    // The rules in their fixed order; the first that fails ends the run. The
    // checks added to keep the generated code sound run only when every rule
    // has passed, so that a design breaking a rule always reports that rule.
    bool Run()
    {
        // Header roles and framing are checked first, then the header's TLV placement. Only then
        // can the rule that a TLV header needs header length, or both total and body length, be
        // applied.
        if (!CheckHeaderRoles() || !CheckHeaderFraming() || !CheckTlvFields(m_header))
            return false;
        if (m_design.header_has_tlv && !m_design.HasHeaderLength() &&
            (!m_design.HasTotalLength() || !m_design.HasBodyLength()))
            return Fail(kTlvHeaderFraming);
        // All packets' TLV placement is checked before any packet's tags, which
        // CheckPacketTlvFields arranges.
        if (!CheckTags(m_header) || !CheckPacketTlvFields())
            return false;
        // A single packet needs no type field, but two or more do, because the receiver must tell
        // them apart.
        if (m_project.packets.size() > 1 && !m_design.HasPacketType())
            return Fail(kPacketTypeMissing);
        // Bit runs and sizes are checked for the header before any packet, and then packet by
        // packet in design order.
        if (!CheckBitRuns(m_header) || !CheckSizesAndRelatedFields(m_header))
            return false;
        for (const PacketRecord& packet : m_project.packets)
        {
            FieldList list{packet.fields, &packet};
            if (!CheckBitRuns(list) || !CheckSizesAndRelatedFields(list))
                return false;
        }
        // The && chain stops at the first failing check, so at most one message is written. Header
        // names are checked before packet names.
        return CheckAddedFieldValues() && CheckPacketTypes() && CheckProjectSettings() &&
               CheckFieldCodesAndNames(m_header) && CheckPacketNames() && CheckMessageSize();
    }

private:
    bool Fail(const char* text, const Names& names = {})
    {
        // Fail always returns false, so each check can end with `return Fail(...)`.
        m_output.AppendText(Format(text, names));
        return false;
    }

    bool CheckProjectSettings()
    {
        const ProjectRecord& p = m_project;
        // A falsy result from the lookup counts as an invalid code, and the W placeholder carries
        // the name of the setting that failed.
        if (!TargetPlatformText(p.target_platform))
            return Fail(kProjectCodeInvalid, {{}, {}, {}, {}, "target platform"});
        if (!ProtocolBasedText(p.protocol_based))
            return Fail(kProjectCodeInvalid, {{}, {}, {}, {}, "protocol base"});
        if (!LibraryTypeText(p.library_type))
            return Fail(kProjectCodeInvalid, {{}, {}, {}, {}, "library type"});
        // tlv_support is used as a flag elsewhere, and here it must be exactly 0 or 1.
        if (p.tlv_support != 0 && p.tlv_support != 1)
            return Fail(kProjectCodeInvalid, {{}, {}, {}, {}, "TLV setting"});
        if (!IsCIdentifier(p.name))
            return Fail(kProjectNameInvalid, {p.name, {}, {}, {}, {}});
        return true;
    }

    // Codes in range and names that the generated structures and macros can
    // carry: C identifiers, no keyword, none twice once upper-cased.
    bool CheckFieldCodesAndNames(const FieldList& list)
    {
        std::unordered_map<std::string, std::size_t> seen;
        for (std::size_t i = 0; i < list.fields.size(); ++i)
        {
            const FieldRecord& field = list.fields[i];
            // Only the first invalid code in the order unit, type, attribute, variant, data type
            // is reported.
            const char* code = !FieldUnitText(field.unit)             ? "unit"
                               : !FieldTypeText(field.type)           ? "type"
                               : !FieldAttributeText(field.attribute) ? "attribute"
                               : !FieldVariantText(field.variant)     ? "variant"
                               : DataTypeIndex(field.datatype) < 0    ? "data type"
                                                                      : nullptr;
            Names names = list.With(field.name);
            if (code)
                return Fail(list.Text(kFieldCodeInvalid), {names.F, {}, names.P, {}, code});
            if (!IsCIdentifier(field.name))
                return Fail(list.Text(kFieldNameInvalid), names);
            if (IsCKeyword(field.name))
                return Fail(list.Text(kFieldNameKeyword), names);
            // "head" is refused only inside packets; a header field may still take that name.
            if (list.packet && field.name == "head")
                return Fail(list.Text(kFieldNameReserved), names);
            // Keys are upper-cased, so "len" and "LEN" collide. The message names the earlier
            // field as F and the current one as G.
            auto [earlier, fresh] = seen.emplace(UpperName(field.name), i);
            if (!fresh)
                return Fail(list.Text(kSameFieldName), list.With(list.fields[earlier->second].name, field.name));
        }
        return true;
    }

    // Names the generated code spells with a packet's name as stored: the
    // type {name}_{packet}, beside the other generated types and the
    // functions {name}_read_packet and {name}_print_head.
    static bool IsReservedPacketName(std::string_view name)
    {
        // The comparison is exact against the stored name, so "Head" passes here; upper-case
        // clashes are caught by CheckGeneratedMacroNames.
        static const std::string_view kTypes[] = {"head", "packet", "trans", "upacket", "tlv_t", "read_packet",
                                                  "print_head"};
        return std::find(std::begin(kTypes), std::end(kTypes), name) != std::end(kTypes);
    }

    // The macros and enumerators a field gives the generated header, after
    // its stem: lengths and counts by data type, a tag for a TLV field.
    static void FieldMacroNames(const FieldRecord& field, const std::string& stem, std::vector<std::string>& out)
    {
        // Data types other than these two string types add no length macro, and a field that is
        // neither string nor TLV adds nothing.
        if (field.datatype == kCharArrayType)
            out.push_back(stem + "_MAX_LEN");
        else if (field.datatype == kCharPointerType)
        {
            out.push_back(stem + "_MAX_UNIT_LEN");
            out.push_back(stem + "_MAX_COUNT");
        }
        if (field.unit == UNIT_TLV)
            out.push_back(stem + "_TAG");
    }

    // Every macro and enumerator of the generated header, spelled upper-cased
    // after the common "{P}_", once: a name made twice would not compile (two
    // enumerators, or a macro that replaces an enumerator) or would change the
    // other's value. The name that comes second is refused.
    bool CheckGeneratedMacroNames()
    {
        // These names are seeded as already made, so a field or packet whose upper-cased name
        // produces one of them fails.
        std::unordered_set<std::string> made = {"API_H", "MAX_PK_SIZE", "MAX_TLV_BUFF_LEN"};
        std::vector<std::string> names;
        // Each name is moved into the set, and the first one already present ends the loop. The
        // caller fails at once, so the names left unmoved are never needed.
        auto fresh = [&]() {
            for (std::string& name : names)
                if (!made.insert(std::move(name)).second)
                    return false;
            return true;
        };
        for (const FieldRecord& field : m_project.head)
        {
            names.clear();
            // Example: a header char-pointer field "len" makes HEAD_LEN_MAX_UNIT_LEN and
            // HEAD_LEN_MAX_COUNT. A packet named "head_len_max_count" that has a type later
            // produces the same name and is refused as reserved.
            FieldMacroNames(field, "HEAD_" + UpperName(field.name), names);
            if (!fresh())
                return Fail(m_header.Text(kFieldNameReserved), m_header.With(field.name));
        }
        for (const PacketRecord& packet : m_project.packets)
        {
            const std::string upper = UpperName(packet.name);
            names.clear();
            // A packet adds its upper-cased name as an enumerator only when it has a packet type
            // to enumerate. That enumerator is checked before the packet's own field names.
            if (m_design.HasPacketType() && !packet.ptype.empty())
                names.push_back(upper);
            if (!fresh())
                return Fail(kPacketNameReserved, {{}, {}, packet.name, {}, {}});
            const FieldList list{packet.fields, &packet};
            for (const FieldRecord& field : packet.fields)
            {
                names.clear();
                FieldMacroNames(field, upper + "_" + UpperName(field.name), names);
                if (!fresh())
                    return Fail(list.Text(kFieldNameReserved), list.With(field.name));
            }
        }
        return true;
    }

    // A packet whose type name is another packet's function: {name}_{K}_send
    // or {name}_print_{K}.
    bool CheckPacketFunctionNames()
    {
        // This map is built from every packet name, so a packet is tested against all packets,
        // including those after it.
        std::unordered_map<std::string_view, std::size_t> names;
        for (std::size_t i = 0; i < m_project.packets.size(); ++i)
            names.emplace(m_project.packets[i].name.view(), i);
        for (const PacketRecord& packet : m_project.packets)
        {
            std::string_view name = packet.name.view();
            constexpr std::string_view kSend = "_send", kPrint = "print_";
            // Example: with packets "login" and "login_send", the second fails; "print_login"
            // would fail too. The strict size tests keep a bare "_send" or "print_" from being
            // stripped down to an empty name.
            bool clash = (name.size() > kSend.size() && name.substr(name.size() - kSend.size()) == kSend &&
                          names.count(name.substr(0, name.size() - kSend.size()))) ||
                         (name.size() > kPrint.size() && name.substr(0, kPrint.size()) == kPrint &&
                          names.count(name.substr(kPrint.size())));
            if (clash)
                return Fail(kPacketNameReserved, {{}, {}, name, {}, {}});
        }
        return true;
    }

    bool CheckPacketNames()
    {
        // This stays empty without a packet-type field. Every empty packet name has already failed
        // IsCIdentifier before the comparison at 575, so that comparison cannot match then.
        std::string_view type_field;
        for (const FieldRecord& field : m_project.head)
            if (field.type == FIELD_PACKET_TYPE)
            {
                type_field = field.name;
                break;
            }
        std::unordered_map<std::string, std::size_t> seen;
        for (std::size_t i = 0; i < m_project.packets.size(); ++i)
        {
            const PacketRecord& packet = m_project.packets[i];
            Names names{{}, {}, packet.name, {}, {}};
            if (!IsCIdentifier(packet.name))
                return Fail(kPacketNameInvalid, names);
            if (IsCKeyword(packet.name))
                return Fail(kPacketNameKeyword, names);
            // The name is upper-cased once and later moved into `seen`, so duplicates are found
            // regardless of case.
            std::string upper = UpperName(packet.name);
            if (IsReservedPacketName(packet.name))
                return Fail(kPacketNameReserved, names);
            if (packet.name == type_field)
                return Fail(kPacketNameIsTypeField, names);
            auto [earlier, fresh] = seen.emplace(std::move(upper), i);
            if (!fresh)
                return Fail(kSamePacketName, {{}, {}, m_project.packets[earlier->second].name, packet.name, {}});
            // Each packet's field names are checked right after its own name, so an error in an
            // early packet's fields is reported before a later packet's name.
            if (!CheckFieldCodesAndNames({packet.fields, &packet}))
                return false;
        }
        // These two run only after every packet name is known to be a distinct identifier.
        return CheckPacketFunctionNames() && CheckGeneratedMacroNames();
    }

    // Stage of the header roles: each role at most once, and an integer.
    bool CheckHeaderRoles()
    {
        for (const FieldRecord& field : m_project.head)
        {
            for (const RoleRule& role : kRoleRules)
            {
                if (field.type != role.type)
                    continue;
                // Any field of a role other than the one the analysis assigned to that role
                // reports the role as defined twice.
                if (m_design.RoleField(m_project, role.type) != &field)
                    return Fail(role.twice);
                // Only string data types fail here as not integer.
                if (IsStringField(field))
                    return Fail(role.not_integer);
            }
        }
        return true;
    }

    // Without a length field a receiver knows the body's length only from the
    // design: one fixed packet, and no "char *", whose count * unit bytes vary.
    bool SinglePacketHasConstantSize() const
    {
        if (!m_design.single_fixed_packet)
            return false;
        // With no packets at all there is no body whose size could vary.
        if (m_project.packets.empty())
            return true;
        const std::vector<FieldRecord>& fields = m_project.packets[0].fields;
        return std::none_of(fields.begin(), fields.end(), [](const FieldRecord& field) {
            // A byte-unit "char *" field's size depends on its count, so one such field makes the
            // single packet's size variable.
            return field.unit == UNIT_BYTE && field.datatype == kCharPointerType;
        });
    }

    // Is some variable header field at a position before `end`?
    bool VariableHeaderFieldBefore(std::size_t end) const
    {
        // The end is clamped to the header's size so the iterator arithmetic below stays inside
        // the vector.
        end = std::min(end, m_project.head.size());
        return std::any_of(m_project.head.begin(), m_project.head.begin() + static_cast<std::ptrdiff_t>(end),
                           IsVariableField);
    }

    bool CheckHeaderFraming()
    {
        const DesignAnalysis& d = m_design;
        // The body's length must come from a body-length or total-length field, or else be fixed
        // by the design itself.
        if (!d.HasBodyLength() && !d.HasTotalLength() && !SinglePacketHasConstantSize())
            return Fail(kNoBodyLength);
        // Example: with header length at position 2, a variable field at position 0 or 1 fails,
        // because the header length could not be found at a known offset.
        if (d.HasHeaderLength() && VariableHeaderFieldBefore(static_cast<std::size_t>(d.header_length_index)))
            return Fail(kVariantBeforeHeaderLength);
        // Without a header-length or total-length field, a variable field anywhere in the header
        // leaves its end unknown.
        if (!d.HasHeaderLength() && !d.HasTotalLength() && VariableHeaderFieldBefore(m_project.head.size()))
            return Fail(kVariantWithoutLength);
        // Total length locates the header's end only when it sits at a fixed offset, so no
        // variable field may come before it.
        if (d.HasTotalLength() && !d.HasHeaderLength() &&
            VariableHeaderFieldBefore(static_cast<std::size_t>(d.total_length_index)))
            return Fail(kVariantBeforeTotalLength);
        return true;
    }

    // TLV fields: each allowed here, and none but TLV fields after the first.
    bool CheckTlvFields(const FieldList& list)
    {
        const FieldRecord* first_tlv = nullptr;
        for (const FieldRecord& field : list.fields)
        {
            if (!IsTlvField(field))
            {
                // Example: for fields [tlvA, plain], once tlvA passes its own checks, plain fails
                // with a message naming tlvA, the first TLV field.
                if (first_tlv)
                    return Fail(list.Text(kTlvNotAtEnd), list.With(first_tlv->name));
                continue;
            }
            if (!first_tlv)
                first_tlv = &field;
            // A TLV field's own checks run when it is reached, so a bad leading TLV field is
            // reported before any misplaced field after it.
            const Names names = list.With(field.name);
            if (!m_project.tlv_support)
                return Fail(list.Text(kTlvWithoutSetting), names);
            if (field.datatype == kCharPointerType)
                return Fail(list.Text(kTlvStringArray), names);
            if (field.type != FIELD_NORMAL_DATA)
                return Fail(list.Text(kTlvNotNormalData), names);
        }
        return true;
    }

    // The TLV setting's types are integers and every tag is a number the tag
    // type carries.
    bool CheckTagValues(const FieldList& list, bool has_tlv)
    {
        if (!has_tlv)
            return true;
        // IntegerTypeMax returns 0 for a non-integer type, so the types are proven to be integers
        // before any tag is compared against the max.
        if (!IsIntegerType(m_project.tag_datatype) || !IsIntegerType(m_project.length_datatype))
            return Fail(kTlvTypesNotInteger);
        for (const FieldRecord& field : list.fields)
        {
            std::uint64_t tag = 0;
            // Example: with a one-byte unsigned tag type the max is 255, so "0x100" fails, and so
            // does "256", which has no 0x prefix.
            if (IsTlvField(field) && (!ParseHex(field.tag, &tag) || tag > IntegerTypeMax(m_project.tag_datatype)))
                return Fail(list.Text(kTagInvalid), list.With(field.name));
        }
        return true;
    }

    bool CheckPacketTlvFields()
    {
        for (const PacketRecord& packet : m_project.packets)
            if (!CheckTlvFields({packet.fields, &packet}))
                return false;
        for (const PacketRecord& packet : m_project.packets)
            if (!CheckTags({packet.fields, &packet}))
                return false;
        return true;
    }

    // The tag and field values the generated code relies on, header first,
    // once every rule has passed.
    bool CheckAddedFieldValues()
    {
        if (!CheckTagValues(m_header, m_design.header_has_tlv))
            return false;
        for (std::size_t i = 0; i < m_project.packets.size(); ++i)
        {
            const PacketRecord& packet = m_project.packets[i];
            // packet_has_tlv is indexed by the packet's position in the design.
            if (!CheckTagValues({packet.fields, &packet}, m_design.packet_has_tlv[i]))
                return false;
        }
        // All tag values are checked before any field values, so a tag error in any list is
        // reported first.
        if (!CheckFieldValues(m_header))
            return false;
        for (const PacketRecord& packet : m_project.packets)
            if (!CheckFieldValues({packet.fields, &packet}))
                return false;
        return true;
    }

    // Among the TLV fields, which all come last by now, the first field whose
    // tag comes again fails, named with the field that repeats it first.
    bool CheckTags(const FieldList& list)
    {
        std::unordered_map<std::string, std::size_t> first;
        std::size_t failing = list.fields.size(), repeat = 0;
        for (std::size_t i = 0; i < list.fields.size(); ++i)
        {
            if (!IsTlvField(list.fields[i]))
                continue;
            // TagKey makes "0x01" and "0x1" one key, so they count as the same tag.
            auto [earlier, fresh] = first.emplace(TagKey(list.fields[i].tag), i);
            if (fresh)
                continue;
            // The pair whose first field comes earliest is reported. Example: for tags A,B,B,A at
            // 0 to 3, position 2 first sets failing=1 and repeat=2. Then position 3 repeats A from
            // 0, and since 0<1 the result becomes failing=0, repeat=3.
            if (earlier->second < failing)
            {
                failing = earlier->second;
                repeat = i;
            }
            // Setting the entry to the list size means it is never less than `failing`, so a third
            // use of the same tag cannot replace the pair already found.
            earlier->second = list.fields.size();  // later repeats cannot come first
        }
        // `failing` stays at the list size only when no tag repeated.
        if (failing == list.fields.size())
            return true;
        return Fail(list.Text(kSameTag), list.With(list.fields[failing].name, list.fields[repeat].name));
    }

    // Every run of neighbouring bit fields: each 1 to 31 bits, 8, 16 or 32 together.
    bool CheckBitRuns(const FieldList& list)
    {
        const auto& fields = list.fields;
        for (std::size_t i = 0; i < fields.size();)
        {
            if (!IsBitField(fields[i]))
            {
                ++i;
                continue;
            }
            const std::size_t start = i;
            long long sum = 0;
            // A run ends at the first field that is not a bit field, and the next bit field starts
            // a new run with a sum of zero.
            for (; i < fields.size() && IsBitField(fields[i]); ++i)
            {
                long long bits = LeadingNumber(fields[i].size);
                // A size such as "0", "" or "32" fails; LeadingNumber ignores anything after the
                // digits, so "5bits" counts as 5.
                if (bits < 1 || bits > 31)
                    return Fail(list.Text(kBitsOutOfRange), list.With(fields[i].name));
                sum += bits;
            }
            // Example: 3+5=8 passes, but 3+4=7 fails, naming the run's first field rather than the
            // field where the run ended.
            if (sum != 8 && sum != 16 && sum != 32)
                return Fail(list.Text(kBitRunSum), list.With(fields[start].name));
        }
        return true;
    }

    bool CheckSizesAndRelatedFields(const FieldList& list)
    {
        // The index is built once per list, so each related-field lookup is a hash search instead
        // of a scan of the earlier fields.
        const RelatedIndex index(list.fields);
        for (std::size_t i = 0; i < list.fields.size(); ++i)
        {
            const FieldRecord& field = list.fields[i];
            const Names names = list.With(field.name);
            // This covers both string types, whose size is a maximum length that must be at least
            // 1.
            if (IsStringField(field) && LeadingNumber(field.size) < 1)
                return Fail(list.Text(kMaxLengthZero), names);
            if (field.datatype == kCharPointerType)
            {
                if (LeadingNumber(field.max_number) < 1)
                    return Fail(list.Text(kMaxCountZero), names);
                // The related count must be a field before this one in the same list; a field
                // named later, or in another list, is not found.
                if (!index.Find(field.related_count, i))
                    return Fail(list.Text(kRelatedCountMissing), names);
            }
            if (IsStringField(field) && NeedsRelatedLength(field) && !index.Find(field.related_len, i))
                return Fail(list.Text(kRelatedLengthMissing), names);
        }
        return true;
    }

    // Integers fit their type, and related fields hold integers a length or
    // count is read from (the related-field rules have found them).
    bool CheckFieldValues(const FieldList& list)
    {
        const RelatedIndex index(list.fields);
        for (std::size_t i = 0; i < list.fields.size(); ++i)
        {
            const FieldRecord& field = list.fields[i];
            const Names names = list.With(field.name);
            // Only byte-unit integers are checked here; bit-unit sizes were already bounded by
            // CheckBitRuns.
            if (field.unit == UNIT_BYTE && IsIntegerType(field.datatype) && !IsIntegerSizeValid(field))
                return Fail(list.Text(kIntegerSizeInvalid), names);
            // Find cannot return null here. Run called CheckSizesAndRelatedFields on every list
            // first, and that check fails on the same condition when no earlier field was found.
            if (field.datatype == kCharPointerType && !IsIntegerField(*index.Find(field.related_count, i)))
                return Fail(list.Text(kRelatedCountNotInteger), names);
            // This is the same condition as in CheckSizesAndRelatedFields, so the related-length
            // field has already been found before it is dereferenced.
            if (IsStringField(field) && NeedsRelatedLength(field) &&
                !IsIntegerField(*index.Find(field.related_len, i)))
                return Fail(list.Text(kRelatedLengthNotInteger), names);
        }
        return true;
    }

    // A byte-unit integer takes its size in bytes on the wire (sizes other
    // than 1, 2, 4 and 8 stay zero bytes); more than its member holds would
    // overrun the member when decoded.
    static bool IsIntegerSizeValid(const FieldRecord& field)
    {
        // Example: for a type whose IntegerTypeSize is 2, a size of "2" passes, while "4" and "0"
        // fail; a non-integer type gives 0 and always fails.
        long long n = LeadingNumber(field.size);
        return n >= 1 && n <= IntegerTypeSize(field.datatype);
    }

    // The largest packet type the header's packet-type field carries.
    std::uint64_t PacketTypeMax() const
    {
        for (const FieldRecord& field : m_project.head)
        {
            if (field.type != FIELD_PACKET_TYPE)
                continue;
            std::uint64_t max = IntegerTypeMax(field.datatype);
            long long n = LeadingNumber(field.size);
            if (field.unit == UNIT_BIT)
                return std::min(max, (std::uint64_t{1} << n) - 1);
            // A byte field given fewer bytes than its type carries only that many bytes. Example:
            // a 4-byte type with size "2" has a max of 65535; CheckFieldValues has already bounded
            // n to at least 1.
            if (n < IntegerTypeSize(field.datatype))
                return std::min(max, (std::uint64_t{1} << (8 * n)) - 1);
            return max;
        }
        // This is reached only without a packet-type field, and CheckPacketTypes never calls it in
        // that case.
        return 0;
    }

    // With a packet-type field, every packet needs a type of its own that the
    // field can carry: the dispatcher has one case per packet.
    bool CheckPacketTypes()
    {
        if (!m_design.HasPacketType())
            return true;
        const std::uint64_t max = PacketTypeMax();
        std::unordered_map<std::uint64_t, std::size_t> seen;
        for (std::size_t i = 0; i < m_project.packets.size(); ++i)
        {
            const PacketRecord& packet = m_project.packets[i];
            const Names names{{}, {}, packet.name, {}, {}};
            std::uint64_t type = 0;
            if (packet.ptype.empty())
                return Fail(kPacketTypeEmpty, names);
            // The type must be "0x" hexadecimal within the field's range, so with a one-byte field
            // "0x1FF" fails, and so does "5", which has no prefix.
            if (!ParseHex(packet.ptype, &type) || type > max)
                return Fail(kPacketTypeInvalid, names);
            // Duplicates are compared by value, so "0x01" and "0x1" count as the same type. The
            // message names the earlier packet first.
            auto [earlier, fresh] = seen.emplace(type, i);
            if (!fresh)
                return Fail(kSamePacketType, {{}, {}, m_project.packets[earlier->second].name, packet.name, {}});
        }
        return true;
    }

    // The generators' own size analysis: the design passes only when the
    // generated code can count its largest message, terminators included.
    bool CheckMessageSize()
    {
        // Only the flag set by the analysis is read here; this check computes no sizes itself.
        if (m_design.sizes.too_large)
            return Fail(kMessageTooLarge);
        return true;
    }

    const ProjectRecord& m_project;
    const DesignAnalysis& m_design;
    OutputSink& m_output;
    // This wraps project.head with no packet; the constructor builds it.
    FieldList m_header;
};

} // namespace

// This builds the header or packet message for a max length or max count below 1, without its
// trailing line break, for callers that place the text themselves.
std::string FieldNumberTooSmallMessage(FieldNumber which, std::string_view field, const PacketRecord* packet)
{
    const RuleText& rule = which == FieldNumber::MaxLength ? kMaxLengthZero : kMaxCountZero;
    std::string text = Format(packet ? rule.packet : rule.header,
                              {field, {}, packet ? packet->name.view() : std::string_view(), {}, {}});
    // Only one trailing "\r\n" is removed, and a text that does not end with it is returned
    // unchanged.
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        text.resize(text.size() - 2);
    return text;
}

bool RunDesignChecks(const ProjectRecord& project, const DesignAnalysis& design, OutputSink& output)
{
    // A temporary checker runs once; its references point to the caller's objects only for the
    // duration of Run.
    return DesignChecker(project, design, output).Run();
}

bool RunDesignChecks(const ProjectRecord& project, OutputSink& output)
{
    // The analysis returned by AnalyseDesign is a temporary that lives until the end of this full
    // expression, so the checker's reference to it stays valid throughout Run.
    return RunDesignChecks(project, AnalyseDesign(project), output);
}
