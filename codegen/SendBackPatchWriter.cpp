/*
 * Emits the sections of a generated send function that, after packing, write the packet type and
 * the header, body and total lengths over their header fields. Sections fixes the four roles and
 * their C values. For each role the header has, WriteSection writes its heading. When Target finds
 * a field it can assign, WriteSection also writes code that sums the wire sizes of the header
 * fields before that field into bit_offset and stores the value there. IsBackPatchedInteger and
 * NoteBackPatchLocals use the same Target test, so packing and local declarations agree with what
 * the sections write.
 */
#include "SendBackPatchWriter.h"

#include "ApiGenerator.h"
#include "FieldForm.h"
#include "GeneratedNames.h"
#include "PackedBits.h"
#include "ProtocolCodes.h"
#include "DesignAnalysis.h"

#include <string>
#include <vector>

namespace {

struct Section
{
    // One of the FIELD_ role constants. SectionEnabled and Target look the header field up by it.
    int role;
    const char* heading;  // the comment line that opens the section
    bool reset;         // the section starts bit_offset again at 0
    std::string value;  // the value written, as C text; empty when there is none
};

// The order is fixed: packet type, header length, body length, total length. The values are names
// the generated function must have in scope. cur_bits/8 is the count of bytes packed so far, so it
// is the total length only once packing is done.
std::vector<Section> Sections(const ProjectRecord& project, const PacketRecord& packet)
{
    // A packet without ptype gets an empty value, so Target gives null and its section is the
    // heading alone.
    std::string typeConstant = packet.ptype.empty() ? std::string() : PacketTypeConstant(project, packet);
    return {
        {FIELD_PACKET_TYPE, "//assign packet type", false, typeConstant},
        {FIELD_HEADER_LENGTH, "//assign packet header length", true, "header_len"},
        {FIELD_BODY_LENGTH, "//assign packet body length", true, "body_len"},
        {FIELD_TOTAL_LENGTH, "//assign packet total length", true, "cur_bits/8"},
    };
}

// A section is written when the header has a field of its role.
bool SectionEnabled(const ProjectRecord& project, const DesignAnalysis& design, int role)
{
    return design.RoleField(project, role) != nullptr;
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
        // Any other integer width keeps the value that packing wrote, and no section assigns it.
        return IsWireIntegerSize(n) || IsOddIntegerWidth(n);
    default:
        return true;
    }
}

// The role field the section writes, or null when it writes nothing.
const FieldRecord* Target(const ProjectRecord& project, const DesignAnalysis& design, const Section& section)
{
    if (section.value.empty())
        return nullptr;
    // Even when the header has a field of this role, it is not assigned unless Assignable accepts
    // it.
    const FieldRecord* field = design.RoleField(project, section.role);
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
        // A fixed string array takes its unit maximum times the count field's value, in bytes,
        // turned into bits.
        if (!IsVariableField(field))
            out.Line(1, "bit_offset += " + stem + "_MAX_UNIT_LEN*" + count + "*8;");
        else if (field.variant == VARIANT_BINARY_ZERO)
        {
            // The strings lie back to back, each ending in a zero byte, and len moves to the next
            // one. For "ab\0c\0" with a count of 2, this adds 3*8 and then 2*8, so 40 bits.
            out.Line(1, "for(len = 0, i = 0; i < " + LoopCount(form, field) + "; i++){");
            out.Line(2, "bit_offset += strlen(" + member + "+len)*8+1*8;");
            out.Line(2, "len += strlen(" + member + "+len)+1;");
            out.Line(1, "}");
        }
        else
            out.Line(1, "bit_offset += " + count + "*" + form.Member(field.related_len) + "*8;");
        // This variant sends one terminator byte after its data, beyond its counted length.
        if (IsVariableField(field) && field.variant == VARIANT_RELATED_FIELD_AND_ZERO)
            out.Line(1, "bit_offset += 1*8;");
        return;
    }
    case KIND_CHAR_ARRAY:
        if (!IsVariableField(field))
            out.Line(1, "bit_offset += " + stem + "_MAX_LEN*8;");
        else if (field.variant == VARIANT_BINARY_ZERO)
            out.Line(1, "bit_offset += strlen(" + member + ")*8+1*8;");
        else
            out.Line(1, "bit_offset += " + form.Member(field.related_len) + "*8;");
        if (IsVariableField(field) && field.variant == VARIANT_RELATED_FIELD_AND_ZERO)
            out.Line(1, "bit_offset += 1*8;");
        return;
    case KIND_INTEGER:
        out.Line(1, "bit_offset += " + std::to_string(FieldSize(field)) + "*8;");
        return;
    case KIND_BITS:
    case KIND_TLV:
        // FieldSize of bit and TLV fields is already in bits, so no *8 here.
        out.Line(1, "bit_offset += " + std::to_string(FieldSize(field)) + ";");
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
        out.Line(1, "wendrel_set_bits(buf, bit_offset, " + std::to_string(n) + ", " + value + ");");
        return;
    case KIND_INTEGER:
        break;
    }
    // Widths that are not 1, 2, 4 or 8 bytes, such as 3, are stored byte by byte from
    // bit_offset/8.
    if (IsOddIntegerWidth(n))
    {
        WriteOddIntegerStore(out, 1, n, "bit_offset/8", value);
        return;
    }
    // These names must match the staging locals that NoteBackPatchLocals requests through
    // UseStaging for the same size.
    const char* staging = n == 8 ? "dw8" : n == 4 ? "dw4" : n == 2 ? "dw2" : "dw1";
    switch (n)
    {
    case 8: out.Line(1, "dw8 = htonll(" + value + ");"); break;
    case 4: out.Line(1, "dw4 = htonl(" + value + ");"); break;
    case 2: out.Line(1, "dw2 = htons(" + value + ");"); break;
    case 1: out.Line(1, "dw1 = " + value + ";"); break;
    default: return;
    }
    out.Line(1, "memcpy((void *)&buf[bit_offset/8], &" + (staging + (", " + std::to_string(n))) + ");");
}

void WriteSection(TextBuffer& out, const ProjectRecord& project, const DesignAnalysis& design, const Section& section)
{
    FieldForm form(project, nullptr, "pk->head.");
    out.Line(1, section.heading);
    const FieldRecord* target = Target(project, design, section);
    // The heading is still written when there is nothing to assign.
    if (!target)
        return;
    // Without reset, the walk adds its sizes to bit_offset as the generated code left it.
    if (section.reset)
        out.Line(1, "bit_offset = 0;");
    for (const FieldRecord& field : project.head)
    {
        // The comparison is by address, so the walk stops at the same record Target returned and
        // counts only the fields before it.
        if (&field == target)
            break;
        WriteOffsetStep(out, form, field);
    }
    WriteAssignment(out, *target, section.value);
}

}  // namespace

void WriteBackPatchSections(TextBuffer& out, const ProjectRecord& project, const DesignAnalysis& design,
                            const PacketRecord& packet)
{
    for (const Section& section : Sections(project, packet))
    {
        // The blank line follows every section, so the output has four of them even when a role is
        // absent.
        if (SectionEnabled(project, design, section.role))
            WriteSection(out, project, design, section);
        out.Line();
    }
}

bool IsBackPatchedInteger(const ProjectRecord& project, const DesignAnalysis& design, const PacketRecord& packet,
                          const FieldRecord& field)
{
    // Bit and TLV targets are written over too, but packing still writes them first.
    if (ClassifyField(field) != KIND_INTEGER)
        return false;
    for (const Section& section : Sections(project, packet))
        if (Target(project, design, section) == &field)
            return true;
    return false;
}

void NoteBackPatchLocals(const ProjectRecord& project, const DesignAnalysis& design, const PacketRecord& packet,
                         SendLocals& locals)
{
    for (const Section& section : Sections(project, packet))
    {
        const FieldRecord* target = Target(project, design, section);
        if (!target)
            continue;
        locals.bitOffset = true;
        if (ClassifyField(*target) == KIND_INTEGER)
            locals.UseStaging(FieldSize(*target));
        // The body-length section also sets headerLen.
        locals.headerLen = locals.headerLen || section.role == FIELD_HEADER_LENGTH || section.role == FIELD_BODY_LENGTH;
        locals.bodyLen = locals.bodyLen || section.role == FIELD_BODY_LENGTH;
        for (const FieldRecord& field : project.head)
        {
            if (&field == target)
                break;
            // Only a variable binary-zero string array before the target makes WriteOffsetStep
            // emit the len and i loop.
            if (ClassifyField(field) == KIND_STRING_ARRAY && IsVariableField(field) &&
                field.variant == VARIANT_BINARY_ZERO)
                locals.loop = true;
        }
    }
}
