#include "SourceWriters.h"

#include "ApiGenerator.h"
#include "FieldForm.h"
#include "ProtocolCodes.h"
#include "SizeAnalysis.h"

#include <string>
#include <vector>

namespace {

// One printf of a member: "DDD:" label " is " conversion, then the value.
void WritePrintLine(TextBuffer& out, const std::string& label, std::string_view format, const std::string& value,
                    std::string_view cast = {})
{
    out << "\tprintf(\"DDD:" << label << " is " << format << "\\n\", " << cast << value << ");\r\n";
}

void WriteTlvPrint(TextBuffer& out, const ProjectRecord& project, const FieldForm& form, const std::string& label,
                   const FieldRecord& field)
{
    std::string member = form.Member(field.name);
    PrintConversion tag = PrintConversionOf(project.tag_datatype);
    PrintConversion length = PrintConversionOf(project.length_datatype);
    WritePrintLine(out, label + ".tag", tag.format, member + ".tag", tag.cast);
    WritePrintLine(out, label + ".length", length.format, member + ".length", length.cast);
    if (field.datatype == kCharArrayType)
    {
        WritePrintLine(out, label + ".value.buff", "%s", member + ".value.buff");
        return;
    }
    switch (FieldSize(field))
    {
    case 8: WritePrintLine(out, label + ".value.dw8", "%lld", member + ".value.dw8", "(long long)"); break;
    case 4: WritePrintLine(out, label + ".value.dw4", "%d", member + ".value.dw4"); break;
    case 2: WritePrintLine(out, label + ".value.dw2", "%d", member + ".value.dw2"); break;
    case 1: WritePrintLine(out, label + ".value.dw1", "%d", member + ".value.dw1"); break;
    default: break;
    }
}

void WriteStringArrayPrint(TextBuffer& out, const FieldForm& form, const std::string& label, const FieldRecord& field)
{
    std::string member = form.Member(field.name);
    std::string count = form.Member(field.related_count);
    std::string unitLen = form.Stem(field) + "_MAX_UNIT_LEN";
    if (!IsVariableField(field))
    {
        // A fixed element that fills its length has no terminator of its own.
        out << "\tfor(i = 0; i < " << LoopCount(form, field) << "; i++){\r\n";
        out << "\t\tprintf(\"DDD:" << label << "[%d] is %.*s\\n\", i, " << unitLen << ", " << member << "+i*"
            << unitLen << ");\r\n";
        out << "\t}\r\n";
        return;
    }
    if (field.variant == VARIANT_BINARY_ZERO)
    {
        out << "\tfor(len = 0, i = 0; i < " << LoopCount(form, field) << "; i++){\r\n";
        out << "\t\tprintf(\"DDD:" << label << "[%d] is %s\\n\", i, " << member << "+len);\r\n";
        out << "\t\tlen += strlen(" << member << "+len)+1;\r\n";
        out << "\t}\r\n";
        return;
    }
    // Related-length elements carry no terminator: each is copied into temp,
    // at most as much as temp holds with its terminator.
    std::string length = form.Member(field.related_len);
    out << "\tfor(i = 0; i < " << LoopCount(form, field) << "; i++){\r\n";
    out << "\t\tmemset(temp, 0, sizeof(temp));\r\n";
    out << "\t\tlen = " << length << ";\r\n";
    out << "\t\tif(len > (int)sizeof(temp)-1)\r\n" << "\t\t\tlen = sizeof(temp)-1;\r\n";
    out << "\t\tif(len > 0)\r\n";
    out << "\t\t\tstrncpy(temp, " << member << "+i*" << length << ", len);\r\n";
    out << "\t\tprintf(\"DDD:" << label << "[%d] is %s\\n\", i, temp);\r\n";
    out << "\t}\r\n";
}

void WriteFieldPrint(TextBuffer& out, const ProjectRecord& project, const FieldForm& form,
                     const std::string& labelPrefix,
                     const FieldRecord& field)
{
    std::string label = labelPrefix + field.name.str();
    if (field.unit == UNIT_TLV)
    {
        WriteTlvPrint(out, project, form, label, field);
        return;
    }
    if (field.datatype == kCharArrayType)
    {
        WritePrintLine(out, label, "%s", form.Member(field.name));
        return;
    }
    if (field.datatype == kCharPointerType)
    {
        WriteStringArrayPrint(out, form, label, field);
        return;
    }
    PrintConversion conversion = PrintConversionOf(field.datatype);
    WritePrintLine(out, label, conversion.format, form.Member(field.name), conversion.cast);
}

// The locals only string arrays use: i for every one, len for variable
// ones, temp for those of a related length.
void WriteLocals(TextBuffer& out, const std::vector<FieldRecord>& fields)
{
    bool index = false, length = false, copy = false;
    for (const FieldRecord& field : fields)
    {
        if (field.unit == UNIT_TLV || field.datatype != kCharPointerType)
            continue;
        index = true;
        length = length || IsVariableField(field);
        copy = copy || (IsVariableField(field) && field.variant != VARIANT_BINARY_ZERO);
    }
    out << "{\r\n";
    if (index)
        out << "\tint i = 0;\r\n";
    if (length)
        out << "\tint len = 0;\r\n";
    if (copy)
        out << "\tchar temp[1024];\r\n";
    out << "\r\n";
}

}  // namespace

void WritePrintHeadFunction(TextBuffer& out, const ProjectRecord& project)
{
    const auto& name = project.name;
    FieldForm form(project, nullptr, "head->");
    out << "void WINAPI " << name << "_print_head(" << name << "_head *head)\r\n";
    WriteLocals(out, project.head);
    if (project.head.empty())
        out << "\t(void)head;\r\n";
    for (const FieldRecord& field : project.head)
        WriteFieldPrint(out, project, form, "head.", field);
    out << "}\r\n";
}

void WritePrintPacketFunctions(TextBuffer& out, const ProjectRecord& project)
{
    const auto& name = project.name;
    for (const PacketRecord& packet : project.packets)
    {
        FieldForm form(project, &packet, "pk->");
        out << "void WINAPI " << name << "_print_" << packet.name << "(" << name << "_" << packet.name
            << " *pk)\r\n";
        WriteLocals(out, packet.fields);
        if (packet.fields.empty())
            out << "\t(void)pk;\r\n";
        for (const FieldRecord& field : packet.fields)
            WriteFieldPrint(out, project, form, "pk.", field);
        out << "}\r\n";
    }
}
