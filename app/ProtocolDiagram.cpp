/*
 * Produces the text of the protocol diagram and puts it into the project's diagram tab.
 * DiagramWriter assembles each line from pieces placed at fixed columns: name at 1, size at 26,
 * type at 38, description at 50, and bars at 25, 37, 49 and 149. FormatProtocolDiagram writes the
 * header's table, then one titled table per packet, each field line followed by a rule of dashes.
 * RunDiagramCommand writes the solution files first and then fills the open tab.
 */
#include "ProtocolDiagram.h"

#include "CommandHost.h"
#include "EditorTabs.h"
#include "ProtocolCodes.h"

#include <string_view>

namespace {

constexpr std::size_t kLastColumn = 149;

// Builds the diagram line by line, placing pieces at 1-based columns of the
// current line: a column past the end pads the line with blanks, a column
// inside it inserts the piece there and shifts the rest right.
class DiagramWriter
{
public:
    void Place(std::size_t column, std::string_view piece)
    {
        // Example: Place(25, "|") on a 12-character line appends 12 blanks and then the bar at
        // index 24. On a 30-character line it inserts the bar at index 24 and shifts the last 6
        // characters right.
        std::size_t at = column - 1;
        if (m_line.size() < at)
            m_line.append(at - m_line.size(), ' ');
        m_line.insert(at, piece);
    }
    // Ends the line at column 150: padded to 149 columns, and a longer line
    // keeps its text whole before the break.
    void EndTableLine()
    {
        // A line already 149 characters or longer is left as it is.
        if (m_line.size() < kLastColumn)
            m_line.append(kLastColumn - m_line.size(), ' ');
        EndLine();
    }
    // A title starts an empty line and ends at once.
    void Title(std::string_view text)
    {
        Place(1, text);
        EndLine();
    }
    void Rule(char c)
    {
        // 149 copies of the character, so a rule fills the width exactly.
        Place(1, std::string(kLastColumn, c));
        EndTableLine();
    }
    // Returns the finished lines only. A line not yet ended is not included.
    std::string Take() { return std::move(m_text); }

private:
    void EndLine()
    {
        m_text += m_line;
        m_text += "\r\n";
        m_line.clear();
    }

    std::string m_text;
    std::string m_line;
};

void WriteColumnHeading(DiagramWriter& out)
{
    out.Rule('=');
    out.Place(1, "|Field Name");
    out.Place(25, "|");
    out.Place(26, "Size");
    out.Place(37, "|");
    out.Place(38, "Type");
    out.Place(49, "|");
    out.Place(50, "Description");
    // A description longer than 99 characters reaches past index 148, so this bar is inserted
    // inside it, as Place does.
    out.Place(149, "|");
    out.EndTableLine();
    out.Rule('=');
}

const char* TypeText(const FieldRecord& field)
{
    if (field.datatype == kCharArrayType)
        return "String";
    if (field.datatype == kCharPointerType)
        return "Pointer";
    return "Integer";
}

void WriteFieldLine(DiagramWriter& out, const FieldRecord& field)
{
    out.Place(1, "|" + field.name.str());
    out.Place(25, "|");
    // Example: size 4 in bytes gives "4(byte)". Every unit other than byte, TLV included, gets
    // "(bit)".
    out.Place(26, field.size.str() + (field.unit == UNIT_BYTE ? "(byte)" : "(bit)"));
    out.Place(37, "|");
    out.Place(38, TypeText(field));
    out.Place(49, "|");
    out.Place(50, DiagramFieldDescription(field));
    out.Place(149, "|");
    out.EndTableLine();
    out.Rule('-');
}

void WriteAttributePart(std::string& text, const FieldRecord& field)
{
    // Fix length adds only the attribute. Variant length also adds its separator. Any other
    // attribute adds nothing.
    if (field.attribute == ATTRIBUTE_FIX_LENGTH)
    {
        text += ", Attribute:fix length";
        return;
    }
    if (field.attribute != ATTRIBUTE_VARIANT_LENGTH)
        return;
    text += ", Attribute:variant length";
    switch (field.variant)
    {
    case VARIANT_BINARY_ZERO:
        text += ", Separated:0";
        break;
    case VARIANT_RELATED_FIELD:
        // Example: related_len "len" gives ", Separated:len", and with the zero variant ",
        // Separated:len,plus 0".
        text += ", Separated:" + field.related_len.str();
        break;
    case VARIANT_RELATED_FIELD_AND_ZERO:
        text += ", Separated:" + field.related_len.str() + ",plus 0";
        break;
    default:
        break;
    }
}

}  // namespace

std::string DiagramFieldDescription(const FieldRecord& field)
{
    const bool isArray = field.datatype == kCharArrayType;
    const bool isPointer = field.datatype == kCharPointerType;
    // Integer fields show only "TLV" for a TLV unit, and nothing otherwise.
    if (!isArray && !isPointer)
        return field.unit == UNIT_TLV ? "TLV" : "";
    std::string text = "MaxLen:" + field.size.str();
    // Example: a pointer of size 20, max 5, related count "cnt" gives "MaxLen:20, MaxCount:5,
    // RelateCount:cnt".
    if (isPointer)
        text += ", MaxCount:" + field.max_number.str() + ", RelateCount:" + field.related_count.str();
    WriteAttributePart(text, field);
    if (field.unit == UNIT_TLV)
        text += ", TLV";
    return text;
}

std::string FormatProtocolDiagram(const ProjectRecord& project)
{
    DiagramWriter out;
    out.Title("Header:");
    WriteColumnHeading(out);
    for (const FieldRecord& field : project.head)
        WriteFieldLine(out, field);
    for (const PacketRecord& packet : project.packets)
    {
        // The last rule has just cleared the line, so this ends an empty line padded to 149 blanks
        // before each packet's title.
        out.EndTableLine();
        out.Title(packet.name.str() + ":");
        WriteColumnHeading(out);
        for (const FieldRecord& field : packet.fields)
            WriteFieldLine(out, field);
    }
    return out.Take();
}

void RunDiagramCommand(CommandHost& host, EditorTabs& tabs)
{
    ProjectRecord* project = host.CurrentProject();
    if (!project)
        return;
    // The count is taken before the solution files are written, and FindTabOfFile searches that
    // many tabs.
    const int count = tabs.GetItemCount();
    for (ProjectRecord* each : host.Projects())
        host.WriteSolutionFile(*each);
    // Without an open diagram tab nothing more happens, although the solution files have already
    // been written.
    int index = FindTabOfFile(tabs, count, project->name.str() + ".diagram");
    if (index < 0)
        return;
    tabs.SelectItem(index);
    if (EditorText* editor = tabs.GetItemEditor(index))
        ReplaceWholeText(*editor, FormatProtocolDiagram(*project));
}
