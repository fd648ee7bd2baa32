/*
 * Writes the generated print functions, one for the header and one for each packet, which printf
 * every member under a DDD: label. WriteLocals writes the opening brace of each function and
 * declares only the index, offset and copy buffer its string arrays need. WriteFieldPrint then
 * sends each field, by unit and data type, to a TLV, string, string-array or numeric print, and
 * the caller closes the brace.
 */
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
    // Example: the label pk.seq with %d gives printf("DDD:pk.seq is %d\n", pk->seq);.
    out.Line(1, "printf(\"DDD:" + label + " is " + std::string(format) + "\\n\", " + std::string(cast) + value + ");");
}

void WriteTlvPrint(TextBuffer& out, const ProjectRecord& project, const FieldForm& form, const std::string& label,
                   const FieldRecord& field)
{
    std::string member = form.Member(field.name);
    // The tag and length print with the conversions of the project-wide tag and length types, so
    // 64-bit ones get %lld or %llu with a cast.
    PrintConversion tag = PrintConversionOf(project.tag_datatype);
    PrintConversion length = PrintConversionOf(project.length_datatype);
    WritePrintLine(out, label + ".tag", tag.format, member + ".tag", tag.cast);
    WritePrintLine(out, label + ".length", length.format, member + ".length", length.cast);
    if (field.datatype == kCharArrayType)
    {
        WritePrintLine(out, label + ".value.buff", "%s", member + ".value.buff");
        return;
    }
    // A TLV value that is not a char array prints from the dw member of its size; any size other
    // than 1, 2, 4 or 8 prints no value line.
    switch (FieldSize(field))
    {
    // Eight bytes always print as %lld with a long long cast, whatever the signedness.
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
        out.Line(1, "for(i = 0; i < " + LoopCount(form, field) + "; i++){");
        // Element i starts at member+i*unitLen, and the %.*s precision stops at unitLen bytes:
        // with a unit length of 4, the elements are at offsets 0, 4 and 8.
        out.Line(2, "printf(\"DDD:" + label + "[%d] is %.*s\\n\", i, " + unitLen + ", " + member + "+i*" + unitLen +
                        ");");
        out.Line(1, "}");
        return;
    }
    if (field.variant == VARIANT_BINARY_ZERO)
    {
        // Elements are stored end to end, each followed by its 0, so len moves on by strlen+1: for
        // "ab\0cde\0" the offsets are 0 and 3.
        out.Line(1, "for(len = 0, i = 0; i < " + LoopCount(form, field) + "; i++){");
        out.Line(2, "printf(\"DDD:" + label + "[%d] is %s\\n\", i, " + member + "+len);");
        out.Line(2, "len += strlen(" + member + "+len)+1;");
        out.Line(1, "}");
        return;
    }
    // Related-length elements carry no terminator: each is copied into temp,
    // at most as much as temp holds with its terminator.
    std::string length = form.Member(field.related_len);
    out.Line(1, "for(i = 0; i < " + LoopCount(form, field) + "; i++){");
    out.Line(2, "memset(temp, 0, sizeof(temp));");
    out.Line(2, "len = " + length + ";");
    // The copy is capped at 1023 bytes of the 1024-byte temp, so the memset leaves room for a
    // terminator. A zero or negative length copies nothing and prints an empty string.
    out.Line(2, "if(len > (int)sizeof(temp)-1)");
    out.Line(3, "len = sizeof(temp)-1;");
    out.Line(2, "if(len > 0)");
    out.Line(3, "strncpy(temp, " + member + "+i*" + length + ", len);");
    out.Line(2, "printf(\"DDD:" + label + "[%d] is %s\\n\", i, temp);");
    out.Line(1, "}");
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
    // TLV fields are handled first, so these type tests see only byte and bit fields. Every type
    // other than the two string types goes to PrintConversionOf, which uses %d for everything that
    // is not 64-bit.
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
        // The test matches the path that reaches WriteStringArrayPrint: non-TLV char pointer
        // fields. The locals that function uses are declared here only when some field needs them.
        if (field.unit == UNIT_TLV || field.datatype != kCharPointerType)
            continue;
        index = true;
        length = length || IsVariableField(field);
        copy = copy || (IsVariableField(field) && field.variant != VARIANT_BINARY_ZERO);
    }
    out.Line(0, "{");
    if (index)
        out.Line(1, "int i = 0;");
    if (length)
        out.Line(1, "int len = 0;");
    if (copy)
        out.Line(1, "char temp[1024];");
    out.Line();
}

}  // namespace

void WritePrintHeadFunction(TextBuffer& out, const ProjectRecord& project)
{
    const std::string name = project.name.str();
    FieldForm form(project, nullptr, "head->");
    out.Line(0, "void WINAPI " + name + "_print_head(" + name + "_head *head)");
    WriteLocals(out, project.head);
    // An empty header prints nothing, and the cast keeps the compiler from warning about an unused
    // parameter.
    if (project.head.empty())
        out.Line(1, "(void)head;");
    for (const FieldRecord& field : project.head)
        WriteFieldPrint(out, project, form, "head.", field);
    out.Line(0, "}");
}

void WritePrintPacketFunctions(TextBuffer& out, const ProjectRecord& project)
{
    const std::string name = project.name.str();
    for (const PacketRecord& packet : project.packets)
    {
        FieldForm form(project, &packet, "pk->");
        const std::string packetName = packet.name.str();
        out.Line(0, "void WINAPI " + name + "_print_" + packetName + "(" + name + "_" + packetName + " *pk)");
        WriteLocals(out, packet.fields);
        if (packet.fields.empty())
            out.Line(1, "(void)pk;");
        for (const FieldRecord& field : packet.fields)
            WriteFieldPrint(out, project, form, "pk.", field);
        out.Line(0, "}");
    }
}
