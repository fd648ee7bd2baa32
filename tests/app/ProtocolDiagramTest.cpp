/*
 * Tests the text diagram of a protocol. FormatProtocolDiagram lays out a "Header:" table and one
 * table per packet, each 149 characters wide, with lines joined by CRLF. DiagramFieldDescription
 * builds the text of a field's description column. RunDiagramCommand writes each project's
 * solution file and then rewrites the diagram tab, through host and tab fakes that record each
 * step in a Journal. Expected lines are built from explicit widths, so every column position is
 * checked.
 */
#include "ProtocolDiagram.h"

#include "AppFakes.h"
#include "ModelFixtures.h"
#include "ProtocolCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kEquals(149, '=');
const std::string kDashes(149, '-');
// The column bars sit at indexes 0, 24, 36, 48 and 148. For example, "|Field Name" plus 13 blanks
// is 24 characters, so "|Size" starts at 24.
const std::string kHeading = "|Field Name" + std::string(13, ' ') + "|Size" + std::string(7, ' ') + "|Type" +
                             std::string(7, ' ') + "|Description" + std::string(88, ' ') + "|";

// Splits on CRLF only. Text that ends in CRLF yields a final empty element, which the tests expect
// after every diagram.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    lines.push_back(text.substr(at));  // after the last line break
    return lines;
}

FieldRecord Field(const char* name, const char* datatype, const char* size, int unit = UNIT_BYTE)
{
    return MakeField(name, datatype, size, unit);
}

// Fills every string-related member (max count 4, related count "cnt", related length "len"), so
// each description case shows which of them appear.
FieldRecord Chars(const char* datatype, int attribute, int variant, int unit = UNIT_BYTE)
{
    FieldRecord field = MakeField("s", datatype, "16", unit);
    field.max_number = "4";
    field.related_count = "cnt";
    field.attribute = attribute;
    field.variant = variant;
    field.related_len = "len";
    return field;
}

}  // namespace

TEST(ProtocolDiagram, EmptyProjectIsTheHeaderTableAlone)
{
    ProjectRecord project;
    project.name = "demo";
    const std::vector<std::string> expected = {"Header:", kEquals, kHeading, kEquals, ""};
    EXPECT_EQ(Lines(FormatProtocolDiagram(project)), expected);
}

TEST(ProtocolDiagram, FieldLinesPlaceEachPieceAtItsColumn)
{
    struct Case
    {
        const char* label;
        FieldRecord field;
        std::string line;
    };
    // In the long-name case, the 30-character name fills indexes 1 to 23. "|2(byte)" is then
    // inserted at 24 and shifts "xyz0123" right, so "xyz0" ends just before the bar at 36 and "123
    // " follows "Integer" up to the bar at 48.
    const Case cases[] = {
        {"integer", Field("len", "unsigned short int", "2"),
         "|len" + std::string(20, ' ') + "|2(byte)" + std::string(4, ' ') + "|Integer" + std::string(4, ' ') + "|" +
             std::string(99, ' ') + "|"},
        {"bits", Field("ver", "unsigned char", "3", UNIT_BIT),
         "|ver" + std::string(20, ' ') + "|3(bit)" + std::string(5, ' ') + "|Integer" + std::string(4, ' ') + "|" +
             std::string(99, ' ') + "|"},
        {"TLV integer", Field("t", "unsigned int", "4", UNIT_TLV),
         "|t" + std::string(22, ' ') + "|4(bit)" + std::string(5, ' ') + "|Integer" + std::string(4, ' ') + "|TLV" +
             std::string(96, ' ') + "|"},
        {"string", Chars("char []", ATTRIBUTE_FIX_LENGTH, VARIANT_BINARY_ZERO),
         "|s" + std::string(22, ' ') + "|16(byte)" + std::string(3, ' ') + "|String" + std::string(5, ' ') +
             "|MaxLen:16, Attribute:fix length" + std::string(68, ' ') + "|"},
        // The separator at 25 lands inside a long name and pushes the rest
        // right; every later piece goes where its column now falls.
        {"long name", Field("abcdefghijklmnopqrstuvwxyz0123", "int", "2"),
         "|abcdefghijklmnopqrstuvw|2(byte)xyz0|Integer123 |" + std::string(99, ' ') + "|"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        ProjectRecord project;
        project.head = {c.field};
        std::vector<std::string> lines = Lines(FormatProtocolDiagram(project));
        // The seven lines are the four header-table lines, the field line, the dashed rule and the
        // empty element after the final CRLF.
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[4], c.line);
        EXPECT_EQ(lines[5], kDashes);
        EXPECT_EQ(lines[6], "");
    }
}

TEST(ProtocolDiagram, Descriptions)
{
    struct Case
    {
        const char* label;
        FieldRecord field;
        const char* description;
    };
    // As the cases show, an integer gets a description only as "TLV". "char []" lists MaxLen and
    // Attribute, and "char *" adds MaxCount and RelateCount. "Separated:" appears only for variant
    // length, as 0, the related length name, or that name plus ",plus 0". TLV always comes last.
    const Case cases[] = {
        {"integer", Field("n", "unsigned int", "4"), ""},
        {"integer bits", Field("n", "unsigned char", "3", UNIT_BIT), ""},
        {"TLV integer", Field("n", "unsigned int", "4", UNIT_TLV), "TLV"},
        {"string, fixed", Chars("char []", ATTRIBUTE_FIX_LENGTH, VARIANT_BINARY_ZERO), "MaxLen:16, Attribute:fix length"},
        {"string, zero end", Chars("char []", ATTRIBUTE_VARIANT_LENGTH, VARIANT_BINARY_ZERO),
         "MaxLen:16, Attribute:variant length, Separated:0"},
        {"string, related length", Chars("char []", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD),
         "MaxLen:16, Attribute:variant length, Separated:len"},
        {"string, related length and zero", Chars("char []", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD_AND_ZERO),
         "MaxLen:16, Attribute:variant length, Separated:len,plus 0"},
        {"TLV string", Chars("char []", ATTRIBUTE_FIX_LENGTH, VARIANT_BINARY_ZERO, UNIT_TLV),
         "MaxLen:16, Attribute:fix length, TLV"},
        {"string array", Chars("char *", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD_AND_ZERO),
         "MaxLen:16, MaxCount:4, RelateCount:cnt, Attribute:variant length, Separated:len,plus 0"},
        {"string array, fixed", Chars("char *", ATTRIBUTE_FIX_LENGTH, VARIANT_BINARY_ZERO),
         "MaxLen:16, MaxCount:4, RelateCount:cnt, Attribute:fix length"},
        {"TLV string array", Chars("char *", ATTRIBUTE_FIX_LENGTH, VARIANT_BINARY_ZERO, UNIT_TLV),
         "MaxLen:16, MaxCount:4, RelateCount:cnt, Attribute:fix length, TLV"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(DiagramFieldDescription(c.field), c.description);
    }
}

// Each packet follows a line of 149 blanks, also when the header has no
// fields; its title carries no padding.
TEST(ProtocolDiagram, PacketTablesFollowTheHeader)
{
    for (bool withHeaderField : {true, false})
    {
        SCOPED_TRACE(withHeaderField);
        ProjectRecord project;
        if (withHeaderField)
            project.head = {Field("len", "unsigned short int", "2")};
        PacketRecord login;
        login.name = "login";
        login.fields = {Field("id", "unsigned int", "4")};
        PacketRecord bye;
        bye.name = "bye";
        project.packets = {login, bye};

        std::vector<std::string> lines = Lines(FormatProtocolDiagram(project));
        std::vector<std::string> expected = {"Header:", kEquals, kHeading, kEquals};
        if (withHeaderField)
            expected.insert(expected.end(), {lines[4], kDashes});
        const std::string blank(149, ' ');
        const std::string id = "|id" + std::string(21, ' ') + "|4(byte)" + std::string(4, ' ') + "|Integer" +
                               std::string(4, ' ') + "|" + std::string(99, ' ') + "|";
        // Packet "bye" has no fields, so its table ends right after the closing "=" rule, with no
        // dashed line.
        expected.insert(expected.end(), {blank, "login:", kEquals, kHeading, kEquals, id, kDashes, blank, "bye:",
                                         kEquals, kHeading, kEquals, ""});
        EXPECT_EQ(lines, expected);
    }
}

// A description past column 149 holds the closing bar inside it and keeps
// its whole text on its own line; the next line is the rule.
TEST(ProtocolDiagram, LongDescriptionStaysOnItsLine)
{
    FieldRecord field = Chars("char *", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD_AND_ZERO);
    // A 60-character related count pushes the description past the 99 blank columns between the
    // bars at 48 and 148.
    field.related_count = std::string(60, 'c');
    ProjectRecord project;
    project.head = {field};
    std::vector<std::string> lines = Lines(FormatProtocolDiagram(project));
    ASSERT_EQ(lines.size(), 7u);
    const std::string description = DiagramFieldDescription(field);
    ASSERT_GT(description.size(), 99u);
    const std::string& line = lines[4];
    // The length is 49 characters up to and including the bar at 48, then the whole description,
    // plus the single bar placed at 148 inside it.
    EXPECT_EQ(line.size(), 49 + description.size() + 1);
    EXPECT_EQ(line.substr(49, 99) + line.substr(149), description);
    EXPECT_EQ(line[148], '|');
    EXPECT_EQ(lines[5], kDashes);
}

TEST(ProtocolDiagramCommand, WritesEverySolutionFileAndReplacesTheDiagramTab)
{
    Journal journal;
    FakeHost host(journal);
    FakeTabs tabs(journal);
    ProjectRecord demo;
    demo.name = "demo";
    demo.head = {Field("len", "unsigned short int", "2")};
    host.Add(demo);
    ProjectRecord other;
    other.name = "other";
    host.Add(other);
    tabs.Open("other.diagram");
    tabs.Open("demo_api.h");
    // The second argument is the tab's text. Editor(0) is opened without one and still reads "old
    // text" at the end.
    tabs.Open("demo.diagram *", "the previous diagram");

    // The command runs twice to show that a second run repeats exactly the same steps instead of
    // adding to the tab's text.
    RunDiagramCommand(host, tabs);
    RunDiagramCommand(host, tabs);

    // Every project's solution file is written first. Then only "demo.diagram *" is selected, and
    // its text is replaced while redraw is held: select all, delete, insert at 1,1, caret back to
    // 1,1, redraw.
    Journal once = {"write solution demo",
                    "write solution other",
                    "select tab demo.diagram *",
                    "demo.diagram *: hold redraw",
                    "demo.diagram *: select all",
                    "demo.diagram *: delete selection",
                    "demo.diagram *: insert at 1,1",
                    "demo.diagram *: caret 1,1",
                    "demo.diagram *: redraw"};
    Journal expected = once;
    expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(journal, expected);
    const std::string lenLine = "|len" + std::string(20, ' ') + "|2(byte)" + std::string(4, ' ') + "|Integer" +
                                std::string(4, ' ') + "|" + std::string(99, ' ') + "|";
    // The replaced text of "demo.diagram *" is demo's full diagram ending in CRLF, with nothing
    // left of "the previous diagram".
    EXPECT_EQ(tabs.Editor(2).m_text,
              "Header:\r\n" + kEquals + "\r\n" + kHeading + "\r\n" + kEquals + "\r\n" + lenLine + "\r\n" + kDashes + "\r\n");
    // "other.diagram" is open as well, but its text is not touched.
    EXPECT_EQ(tabs.Editor(0).m_text, "old text");
}

// The run by itself; the frame's command opens a closed diagram tab first,
// so there this holds only for a diagram file that cannot be opened
// (EditorWindowsTest).
TEST(ProtocolDiagramCommand, TheRunWithoutADiagramTabWritesOnlySolutionFiles)
{
    Journal journal;
    FakeHost host(journal);
    FakeTabs tabs(journal);
    ProjectRecord demo;
    demo.name = "demo";
    host.Add(demo);
    tabs.Open("demo_api.h");
    // A tab named "demo.diagramx" does not count as the diagram tab, so nothing but the solution
    // write is recorded.
    tabs.Open("demo.diagramx");
    RunDiagramCommand(host, tabs);
    EXPECT_EQ(journal, Journal{"write solution demo"});
}
