/*
 * Helpers that the generated-code writers share for checks and printing, plus the out-of-line
 * members of FieldForm. The constructor takes the packet's fields, or the header fields when
 * packet is null, and maps each field name to its data type once, so that DatatypeOf is a single
 * lookup.
 */
#include "FieldForm.h"

#include "GeneratedNames.h"
#include "ProtocolCodes.h"
#include "SizeAnalysis.h"

FieldForm::FieldForm(const ProjectRecord& project, const PacketRecord* packet, std::string access)
    : m_pPacket(packet), m_access(std::move(access))
{
    m_stemPrefix = MacroStemPrefix(project, packet);
    const std::vector<FieldRecord>& fields = packet ? packet->fields : project.head;
    m_datatypes.reserve(fields.size());
    // emplace leaves an existing key alone, so a repeated name keeps the data type of its first
    // field.
    for (const FieldRecord& field : fields)
        m_datatypes.emplace(field.name.view(), field.datatype.view());
}

std::string FieldForm::Stem(const FieldRecord& field) const { return m_stemPrefix + UpperName(field.name); }

std::string_view FieldForm::DatatypeOf(std::string_view name) const
{
    auto found = m_datatypes.find(name);
    return found == m_datatypes.end() ? std::string_view() : found->second;
}

bool IsWireIntegerSize(int n) { return n == 1 || n == 2 || n == 4 || n == 8; }

std::string AboveMaximum(std::string_view value, std::string_view maximum)
{
    return "(wendrel_uint64_t)" + std::string(value) + " > " + std::string(maximum);
}

bool CanExceed(std::string_view datatype, long long maximum)
{
    int size = IntegerTypeSize(datatype);
    // Signed types, unknown types (size 0) and 8-byte types are taken to be able to exceed;
    // returning here also keeps the shift below from reaching 64.
    if (datatype.substr(0, 8) != "unsigned" || size == 0 || size >= 8)
        return true;
    // An unsigned type of size bytes holds at most 2^(8*size)-1: for one byte that is 255, so a
    // maximum of 255 gives false and a maximum of 100 gives true.
    return (1LL << (8 * size)) - 1 > maximum;
}

std::string LoopCount(const FieldForm& form, const FieldRecord& field)
{
    std::string_view datatype = form.DatatypeOf(field.related_count);
    int size = IntegerTypeSize(datatype);
    // Types of 1 or 2 bytes promote to int, and signed int already is int, so these need no cast.
    bool promoted = size == 1 || size == 2 || datatype == "signed int";
    return (promoted ? "" : "(int)") + form.Member(field.related_count);
}

bool IsAllocatedStringArray(const FieldRecord& field) { return ClassifyField(field) == KIND_STRING_ARRAY; }

PrintConversion PrintConversionOf(std::string_view datatype)
{
    if (datatype == "signed int64")
        return {"%lld", "(long long)"};
    if (datatype == "unsigned int64")
        return {"%llu", "(unsigned long long)"};
    return {"%d", ""};
}
