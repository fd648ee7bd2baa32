#include "SendBackPatchWriter.h"

#include "ApiGenerator.h"
#include "FieldForm.h"
#include "GeneratedNames.h"
#include "ProtocolCodes.h"
#include "SizeAnalysis.h"

#include <string>

namespace {

struct Section
{
    int role;
    const char* heading;  // with the reset of bit_offset where the section has one
    std::string value;    // the value written, as C text
};

// Adds a header field's wire size to bit_offset (TLV fields count their size in bits).
void WriteOffsetStep(const FieldForm& form, const FieldRecord& field)
{
    TextBuffer& out = g_SourceBuffer;
    std::string member = form.Member(field.name);
    std::string stem = form.Stem(field);
    switch (ClassifyField(field))
    {
    case KIND_STRING_ARRAY:
    {
        std::string count = form.Member(field.related_count);
        if (!IsVariableLength(field))
            out << "\tbit_offset += " << stem << "_MAX_UNIT_LEN" << "*" << count << "*8;\r\n";
        else if (field.variant == VARIANT_BINARY_ZERO)
            out << "\tfor(len = 0, i = 0; i < " << count << "; i++){\r\n"
                << "\t\tbit_offset += strlen(" << member << "+len)*8+1*8;\r\n"
                << "\t\tlen += strlen(" << member << "+len)+1;\r\n" << "\t}\r\n";
        else
            out << "\tbit_offset += " << count << "*" << form.Member(field.related_len) << "*8;\r\n";
        if (IsVariableLength(field) && field.variant == VARIANT_RELATED_FIELD_AND_ZERO)
            out << "\tbit_offset += 1*8;\r\n";
        return;
    }
    case KIND_CHAR_ARRAY:
        if (!IsVariableLength(field))
            out << "\tbit_offset += " << stem << "_MAX_LEN" << "*8;\r\n";
        else if (field.variant == VARIANT_BINARY_ZERO)
            out << "\tbit_offset += strlen(" << member << ")*8+1*8;\r\n";
        else
            out << "\tbit_offset += " << form.Member(field.related_len) << "*8;\r\n";
        if (IsVariableLength(field) && field.variant == VARIANT_RELATED_FIELD_AND_ZERO)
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
void WriteAssignment(const FieldRecord& field, const std::string& value)
{
    TextBuffer& out = g_SourceBuffer;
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

void WriteSection(const ProjectRecord& project, const Section& section)
{
    FieldForm form(project, nullptr, "pk->head.");
    g_SourceBuffer << section.heading;
    for (const FieldRecord& field : project.head)
    {
        if (field.type == section.role)
        {
            // A packet without a type value has no constant to write: it
            // keeps the type its structure holds.
            if (!section.value.empty())
                WriteAssignment(field, section.value);
            return;
        }
        WriteOffsetStep(form, field);
    }
}

}  // namespace

void WriteBackPatchSections(const ProjectRecord& project, const PacketRecord& packet)
{
    TextBuffer& out = g_SourceBuffer;
    std::string typeConstant = packet.ptype.empty() ? std::string() : PacketTypeConstant(project, packet);
    const Section sections[] = {
        {FIELD_PACKET_TYPE, "\t//assign packet type\r\n", typeConstant},
        {FIELD_HEADER_LENGTH, "\t//assign packet header length\r\n\tbit_offset = 0;\r\n", "header_len"},
        {FIELD_BODY_LENGTH, "\t//assign packet body length\r\n\tbit_offset = 0;\r\n", "body_len"},
        {FIELD_TOTAL_LENGTH, "\t//assign packet total length\r\n\tbit_offset = 0;\r\n", "cur_bits/8"},
    };
    const int enabled[] = {project.has_packet_type, project.has_header_length, project.has_body_length,
                           project.has_total_length};
    for (int i = 0; i < 4; ++i)
    {
        if (enabled[i])
            WriteSection(project, sections[i]);
        out << "\r\n";
    }
}
