#include "SendBackPatchWriter.h"

#include "ApiGenerator.h"
#include "FieldForm.h"
#include "GeneratedNames.h"
#include "PackedBits.h"
#include "ProtocolCodes.h"
#include "SizeAnalysis.h"

#include <string>
#include <vector>

namespace {

struct Section
{
    int role;
    const char* heading;
    bool reset;         // the section starts bit_offset again at 0
    std::string value;  // the value written, as C text; empty when there is none
};

std::vector<Section> Sections(const ProjectRecord& project, const PacketRecord& packet)
{
    std::string typeConstant = packet.ptype.empty() ? std::string() : PacketTypeConstant(project, packet);
    return {
        {FIELD_PACKET_TYPE, "\t//assign packet type\r\n", false, typeConstant},
        {FIELD_HEADER_LENGTH, "\t//assign packet header length\r\n", true, "header_len"},
        {FIELD_BODY_LENGTH, "\t//assign packet body length\r\n", true, "body_len"},
        {FIELD_TOTAL_LENGTH, "\t//assign packet total length\r\n", true, "cur_bits/8"},
    };
}

bool SectionEnabled(const ProjectRecord& project, int role)
{
    switch (role)
    {
    case FIELD_PACKET_TYPE: return project.has_packet_type != 0;
    case FIELD_HEADER_LENGTH: return project.has_header_length != 0;
    case FIELD_BODY_LENGTH: return project.has_body_length != 0;
    default: return project.has_total_length != 0;
    }
}

// Whether a value goes into the role field: integers of 1 to 8 bytes, bit
// and TLV fields; strings and other sizes keep what packing wrote.
bool Assignable(const FieldRecord& field)
{
    int n = FieldSize(field);
    switch (ClassifyField(field))
    {
    case KIND_CHAR_ARRAY:
    case KIND_STRING_ARRAY:
        return false;
    case KIND_INTEGER:
        return IsWireIntegerSize(n) || IsOddIntegerWidth(n);
    default:
        return true;
    }
}

// The role field the section writes, or null when it writes nothing.
const FieldRecord* Target(const ProjectRecord& project, const Section& section)
{
    if (!SectionEnabled(project, section.role) || section.value.empty())
        return nullptr;
    const FieldRecord* field = FindRoleField(project.head, section.role);
    return field && Assignable(*field) ? field : nullptr;
}

// Adds a header field's wire size to bit_offset (TLV fields count their size in bits).
void WriteOffsetStep(TextBuffer& out, const FieldForm& form, const FieldRecord& field)
{
    std::string member = form.Member(field.name);
    std::string stem = form.Stem(field);
    switch (ClassifyField(field))
    {
    case KIND_STRING_ARRAY:
    {
        std::string count = form.Member(field.related_count);
        if (!IsVariableField(field))
            out << "\tbit_offset += " << stem << "_MAX_UNIT_LEN" << "*" << count << "*8;\r\n";
        else if (field.variant == VARIANT_BINARY_ZERO)
            out << "\tfor(len = 0, i = 0; i < " << LoopCount(form, field) << "; i++){\r\n"
                << "\t\tbit_offset += strlen(" << member << "+len)*8+1*8;\r\n"
                << "\t\tlen += strlen(" << member << "+len)+1;\r\n" << "\t}\r\n";
        else
            out << "\tbit_offset += " << count << "*" << form.Member(field.related_len) << "*8;\r\n";
        if (IsVariableField(field) && field.variant == VARIANT_RELATED_FIELD_AND_ZERO)
            out << "\tbit_offset += 1*8;\r\n";
        return;
    }
    case KIND_CHAR_ARRAY:
        if (!IsVariableField(field))
            out << "\tbit_offset += " << stem << "_MAX_LEN" << "*8;\r\n";
        else if (field.variant == VARIANT_BINARY_ZERO)
            out << "\tbit_offset += strlen(" << member << ")*8+1*8;\r\n";
        else
            out << "\tbit_offset += " << form.Member(field.related_len) << "*8;\r\n";
        if (IsVariableField(field) && field.variant == VARIANT_RELATED_FIELD_AND_ZERO)
            out << "\tbit_offset += 1*8;\r\n";
        return;
    case KIND_INTEGER:
        out << "\tbit_offset += " << FieldSize(field) << "*8;\r\n";
        return;
    case KIND_BITS:
    case KIND_TLV:
        out << "\tbit_offset += " << FieldSize(field) << ";\r\n";
        return;
    }
}

// Writes the value over the role field at bit_offset.
void WriteAssignment(TextBuffer& out, const FieldRecord& field, const std::string& value)
{
    int n = FieldSize(field);
    switch (ClassifyField(field))
    {
    case KIND_CHAR_ARRAY:
    case KIND_STRING_ARRAY:
        return;
    case KIND_BITS:
    case KIND_TLV:
        out << "\twendrel_set_bits(buf, bit_offset, " << n << ", " << value << ");\r\n";
        return;
    case KIND_INTEGER:
        break;
    }
    if (IsOddIntegerWidth(n))
    {
        WriteOddIntegerStore(out, 1, n, "bit_offset/8", value);
        return;
    }
    const char* staging = n == 8 ? "dw8" : n == 4 ? "dw4" : n == 2 ? "dw2" : "dw1";
    switch (n)
    {
    case 8: out << "\tdw8 = htonll(" << value << ");\r\n"; break;
    case 4: out << "\tdw4 = htonl(" << value << ");\r\n"; break;
    case 2: out << "\tdw2 = htons(" << value << ");\r\n"; break;
    case 1: out << "\tdw1 = " << value << ";\r\n"; break;
    default: return;
    }
    out << "\tmemcpy((void *)&buf[bit_offset/8], &" << staging << ", " << n << ");\r\n";
}

void WriteSection(TextBuffer& out, const ProjectRecord& project, const Section& section)
{
    FieldForm form(project, nullptr, "pk->head.");
    out << section.heading;
    const FieldRecord* target = Target(project, section);
    if (!target)
        return;
    if (section.reset)
        out << "\tbit_offset = 0;\r\n";
    for (const FieldRecord& field : project.head)
    {
        if (&field == target)
            break;
        WriteOffsetStep(out, form, field);
    }
    WriteAssignment(out, *target, section.value);
}

}  // namespace

void WriteBackPatchSections(TextBuffer& out, const ProjectRecord& project, const PacketRecord& packet)
{
    for (const Section& section : Sections(project, packet))
    {
        if (SectionEnabled(project, section.role))
            WriteSection(out, project, section);
        out << "\r\n";
    }
}

bool IsBackPatchedInteger(const ProjectRecord& project, const PacketRecord& packet, const FieldRecord& field)
{
    if (ClassifyField(field) != KIND_INTEGER)
        return false;
    for (const Section& section : Sections(project, packet))
        if (Target(project, section) == &field)
            return true;
    return false;
}

void NoteBackPatchLocals(const ProjectRecord& project, const PacketRecord& packet, SendLocals& locals)
{
    for (const Section& section : Sections(project, packet))
    {
        const FieldRecord* target = Target(project, section);
        if (!target)
            continue;
        locals.bitOffset = true;
        if (ClassifyField(*target) == KIND_INTEGER)
            locals.UseStaging(FieldSize(*target));
        locals.headerLen = locals.headerLen || section.role == FIELD_HEADER_LENGTH || section.role == FIELD_BODY_LENGTH;
        locals.bodyLen = locals.bodyLen || section.role == FIELD_BODY_LENGTH;
        for (const FieldRecord& field : project.head)
        {
            if (&field == target)
                break;
            if (ClassifyField(field) == KIND_STRING_ARRAY && IsVariableField(field) &&
                field.variant == VARIANT_BINARY_ZERO)
                locals.loop = true;
        }
    }
}
