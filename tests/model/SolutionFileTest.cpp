/*
 * Tests the solution file format end to end: FormatSolutionFile turns a ProjectRecord into exact
 * text, LoadSolutionText and LoadSolutionFile parse text or a file back into a SolutionLoad, and
 * SaveSolutionFile writes through a temporary file beside the target. A SolutionLoad carries a
 * short error message, a reason naming where the input went wrong, and the projects read before
 * any failure. UnstorableProjectMessage and IsProtocolName decide what may be saved, and the same
 * limits are checked again on load. The helpers in the unnamed namespaces build XML fragments in
 * the writer's own layout, so cases can change one attribute of an otherwise valid file.
 * ReadSolutionFile drives a SolutionFileHost, adding each read project in turn and showing the
 * first failure.
 */
#include "SolutionFile.h"
#include "SolutionFileHost.h"

#include "ModelFixtures.h"
#include "ProtocolCodes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Every text is read as if it came from the folder "C:\work\", which becomes each project's
// location. open_names are the names of projects already open, against which duplicates are
// refused.
SolutionLoad LoadText(const std::string& text, const std::vector<std::string>& open_names = {})
{
    return LoadSolutionText(text, "C:\\work\\", open_names);
}

// The line the writer produces for a header field named Kind, made with UNIT_BYTE and
// FIELD_PACKET_TYPE, as WriterProducesTheExactBytes expects. Its codes are all 0 except type 4 and
// its texts are empty, so it is a valid baseline that cases alter one attribute at a time.
const char kFieldLine[] =
    "<field name=\"Kind\" size=\"1\" max_number=\"\" unit=\"0\" datatype=\"unsigned char\" "
    "type=\"4\" related_count=\"\" attribute=\"0\" variant=\"0\" related_len=\"\" tag=\"\" />\r\n";

// Builds a project element whose codes are all 0 and whose data types are empty. The caller's
// inner text must supply the head and body. The space before ">" and the CRLF endings match the
// writer byte for byte, which EmptyProjectKeepsItsElementsOnTheirOwnLines relies on when it
// compares with equality.
std::string ProjectElement(const std::string& name, const std::string& inner)
{
    return "<project name=\"" + name +
           "\" library_type=\"0\" protocol_based=\"0\" target_platform=\"0\" tlv_support=\"0\" "
           "tag_datatype=\"\" length_datatype=\"\" >\r\n" +
           inner + "</project>\r\n";
}

// from must occur in text: with npos, std::string::replace throws std::out_of_range.
std::string replace_once(std::string text, const std::string& from, const std::string& to)
{
    return text.replace(text.find(from), from.size(), to);
}

// Nothing follows the closing root tag, as in the writer's output, so "</solution>" is the last
// line of a built file.
std::string Solution(const std::string& projects)
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<solution>\r\n" + projects +
           "</solution>";
}

} // namespace

TEST(SolutionFile, WriterProducesTheExactBytes)
{
    ProjectRecord project;
    project.name = "Msg";
    project.library_type = LIBRARY_STATIC;
    project.target_platform = PLATFORM_UNIX;
    project.tlv_support = 1;
    project.tag_datatype = "unsigned char";
    project.length_datatype = "unsigned short int";
    // The location has no trailing separator, yet SolutionFilePath below still gives
    // "C:\work\Msg.apb", so the path builder adds one.
    project.location = "C:\\work";
    project.head.push_back(MakeField("Kind", "unsigned char", "1", UNIT_BYTE, FIELD_PACKET_TYPE));
    PacketRecord hello;
    hello.name = "Hello";
    hello.ptype = "0x00000001";
    // FormatSolutionFile writes -3 as it stands. Range checks belong to UnstorableProjectMessage
    // and SaveSolutionFile, as RefusalNamesTheValue shows.
    hello.hasbody = -3;
    FieldRecord text = MakeField("Text", "char *", "10", UNIT_TLV);
    text.max_number = "4";
    text.related_count = "Count";
    text.attribute = ATTRIBUTE_VARIANT_LENGTH;
    text.variant = VARIANT_RELATED_FIELD_AND_ZERO;
    text.related_len = "Len";
    text.tag = "0x0A";
    // The field element has no attribute for this member, so it does not appear in the expected
    // text.
    text.reinterpret_name = "not stored";
    hello.fields.push_back(text);
    project.packets.push_back(hello);
    // A packet left at its defaults is still written, with ptype "" and hasbody "0", and its start
    // and end tags on lines of their own.
    PacketRecord empty;
    empty.name = "Empty";
    project.packets.push_back(empty);

    // The codes are written as numbers: LIBRARY_STATIC and PLATFORM_UNIX as 1, UNIT_TLV as 2,
    // ATTRIBUTE_VARIANT_LENGTH as 1, VARIANT_RELATED_FIELD_AND_ZERO as 2, and an unset field type
    // as 0. The project's location is not written at all.
    EXPECT_EQ(FormatSolutionFile(project),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
              "<solution>\r\n"
              "<project name=\"Msg\" library_type=\"1\" protocol_based=\"0\" target_platform=\"1\" "
              "tlv_support=\"1\" tag_datatype=\"unsigned char\" length_datatype=\"unsigned short int\" >\r\n"
              "<head>\r\n" +
                  std::string(kFieldLine) +
                  "</head>\r\n"
                  "<body>\r\n"
                  "<packet name=\"Hello\" ptype=\"0x00000001\" hasbody=\"-3\" >\r\n"
                  "<field name=\"Text\" size=\"10\" max_number=\"4\" unit=\"2\" datatype=\"char *\" "
                  "type=\"0\" related_count=\"Count\" attribute=\"1\" variant=\"2\" related_len=\"Len\" "
                  "tag=\"0x0A\" />\r\n"
                  "</packet>\r\n"
                  "<packet name=\"Empty\" ptype=\"\" hasbody=\"0\" >\r\n"
                  "</packet>\r\n"
                  "</body>\r\n"
                  "</project>\r\n"
                  "</solution>");
    EXPECT_EQ(SolutionFilePath(project), "C:\\work\\Msg.apb");
}

// A project with no fields and no packets still gets head and body elements. Reading those back
// gives empty lists, not a missing-element error.
TEST(SolutionFile, EmptyProjectKeepsItsElementsOnTheirOwnLines)
{
    ProjectRecord project;
    project.name = "Bare";
    EXPECT_EQ(FormatSolutionFile(project), Solution(ProjectElement("Bare", "<head>\r\n</head>\r\n<body>\r\n</body>\r\n")));
    SolutionLoad load = LoadText(FormatSolutionFile(project));
    ASSERT_EQ(load.error, "");
    ASSERT_EQ(load.projects.size(), 1u);
    EXPECT_TRUE(load.projects[0]->head.empty());
    EXPECT_TRUE(load.projects[0]->packets.empty());
}

// The writer stores no location, so the read record can only equal the sample if its location
// matches the folder handed to LoadSolutionText.
TEST(SolutionFile, ReadsBackWhatItWrote)
{
    const ProjectRecord sample = SampleProject();
    SolutionLoad load = LoadText(FormatSolutionFile(sample));
    ASSERT_EQ(load.error, "");
    ASSERT_EQ(load.projects.size(), 1u);
    const ProjectRecord& read = *load.projects[0];
    EXPECT_EQ(read, sample);
    EXPECT_EQ(read.location, "C:\\work\\");
}

// The expected substring shows that <, >, & and " are escaped while the apostrophe is not. The tab
// and line breaks come back unchanged, so they cannot be written literally: an XML parser turns
// literal tabs and line breaks in attribute values into spaces.
TEST(SolutionFile, SpecialCharactersAndHighBytesSurviveARoundTrip)
{
    ProjectRecord project = SampleProject();
    project.packets[1].name = "A<B>&\"C\"'";
    project.head[0].name = "tab\there\r\nline";
    // High bytes survive because the file declares ISO-8859-1, where every byte from 0x80 to 0xFF
    // is one character.
    project.packets[0].ptype = "caf\xE9 \x80\xFF";
    // A text that already looks like an entity is escaped once more and reads back as these five
    // characters.
    project.packets[0].fields[0].related_len = "&amp;";
    const std::string text = FormatSolutionFile(project);
    EXPECT_NE(text.find("name=\"A&lt;B&gt;&amp;&quot;C&quot;'\""), std::string::npos);
    SolutionLoad load = LoadText(text);
    ASSERT_EQ(load.error, "");
    ASSERT_EQ(load.projects.size(), 1u);
    EXPECT_EQ(*load.projects[0], project);
}

namespace {

// Every stored text of a project, with its width, and how to set it.
struct TextSlot
{
    // Label for SCOPED_TRACE.
    const char* what;
    // One more than the longest text the reader accepts; for example, 50 pairs with the load error
    // "longer than 49 characters".
    std::size_t width;
    // Puts the text into the matching member of a SampleProject copy.
    std::function<void(ProjectRecord&, std::string_view)> set;
};

// The setters index fixed places in SampleProject: head[0], packets[0] and that packet's
// fields[2]. SampleProject must keep those for the test to run.
std::vector<TextSlot> StoredTexts()
{
    // SampleProject's first packet is Login and has fields; its header has fields.
    auto field = [](ProjectRecord& p) -> FieldRecord& { return p.packets[0].fields[2]; };
    return {
        {"tag data type", 50, [](ProjectRecord& p, std::string_view t) { p.tag_datatype = t; }},
        {"length data type", 50, [](ProjectRecord& p, std::string_view t) { p.length_datatype = t; }},
        {"header field name", 256, [](ProjectRecord& p, std::string_view t) { p.head[0].name = t; }},
        {"packet name", 256, [](ProjectRecord& p, std::string_view t) { p.packets[0].name = t; }},
        {"packet type", 256, [](ProjectRecord& p, std::string_view t) { p.packets[0].ptype = t; }},
        {"field name", 256, [=](ProjectRecord& p, std::string_view t) { field(p).name = t; }},
        {"field size", 50, [=](ProjectRecord& p, std::string_view t) { field(p).size = t; }},
        {"field max number", 30, [=](ProjectRecord& p, std::string_view t) { field(p).max_number = t; }},
        {"field data type", 50, [=](ProjectRecord& p, std::string_view t) { field(p).datatype = t; }},
        {"field related count", 256, [=](ProjectRecord& p, std::string_view t) { field(p).related_count = t; }},
        {"field related length", 256, [=](ProjectRecord& p, std::string_view t) { field(p).related_len = t; }},
        {"field tag", 256, [=](ProjectRecord& p, std::string_view t) { field(p).tag = t; }},
    };
}

// Of the bytes below 0x20, XML 1.0 allows only tab, line feed and carriage return as characters.
// Every byte from 0x20 up maps to an ISO-8859-1 character the parser accepts.
bool XmlCarries(unsigned char byte) { return byte >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r'; }

} // namespace

// Every project the writer accepts reads back equal; every other one is
// refused before anything is written, with a message naming the text.
TEST(SolutionFile, EveryTextAtEveryLengthAndByteRoundTrips)
{
    // The folder, and the file in it, go away when the test ends.
    TempFolder folder;
    const std::string path = folder.File("Round.apb");
    for (const TextSlot& slot : StoredTexts())
    {
        SCOPED_TRACE(slot.what);
        std::vector<std::string> texts;
        // Only lengths below the width are kept. For a width of 30 that leaves 1 and 29; for 256
        // it leaves all six.
        for (std::size_t length : {std::size_t{1}, std::size_t{127}, std::size_t{128}, std::size_t{129},
                                   std::size_t{200}, slot.width - 1})
            if (length < slot.width)
                texts.push_back(std::string(length, 'x'));
        // The longest accepted text, ending in a byte the writer escapes. For width 50 it is 48
        // y's and "&", 49 characters, which become 53 in the file, so the limit counts characters
        // after unescaping.
        texts.push_back(std::string(slot.width - 2, 'y') + "&");  // escaped at the limit
        // One three-byte probe "a?b" for every byte value from 1 to 255.
        for (int byte = 1; byte < 256; ++byte)
            texts.push_back("a" + std::string(1, static_cast<char>(byte)) + "b");

        for (const std::string& text : texts)
        {
            ProjectRecord project = SampleProject();
            slot.set(project, text);
            // Only the probes are three bytes long; every other text is at least 1 or 29 long and
            // never 3, and is traced with 'x', which XmlCarries accepts.
            const auto byte = static_cast<unsigned char>(text.size() == 3 ? text[1] : 'x');
            SCOPED_TRACE("length " + std::to_string(text.size()) + ", byte " + std::to_string(byte));
            if (!XmlCarries(byte))
            {
                // Clearing any earlier file lets the exists check show that a refused save creates
                // nothing. A failed remove of an absent file is ignored.
                std::remove(path.c_str());
                std::string message = SaveSolutionFile(project, path);
                EXPECT_NE(message.find("holds a control character"), std::string::npos) << message;
                EXPECT_FALSE(std::filesystem::exists(path));
                continue;
            }
            // Accepted texts must also pass the writer's own check, not just round-trip.
            EXPECT_EQ(UnstorableProjectMessage(project), "");
            SolutionLoad load = LoadText(FormatSolutionFile(project));
            ASSERT_EQ(load.error, "");
            ASSERT_EQ(load.projects.size(), 1u);
            EXPECT_EQ(*load.projects[0], project);
        }
    }
}

// Each message names the member, its owner ("field X in packet Y", "field X in header" or "project
// X"), the bad value and the stored range. The ranges are: unit and variant 0 to 2, type 0 to 4,
// attribute and the project codes 0 to 1, hasbody 0 to 2147483647. Count, Kind, Version, Flags,
// Reason, Login, Ping and Quit are the names SampleProject holds at the indexed places.
TEST(SolutionFile, RefusalNamesTheValue)
{
    struct RefusalCase
    {
        const char* what;
        std::function<void(ProjectRecord&)> damage;
        const char* message;
    };
    const RefusalCase cases[] = {
        {"control character", [](ProjectRecord& p) { p.packets[0].fields[1].tag = "0x\x01"; },
         "the tag of field Count in packet Login holds a control character that a project file cannot "
         "store, the project is not saved!"},
        {"control character in header", [](ProjectRecord& p) { p.head[2].size = "\x1F"; },
         "the size of field Kind in header holds a control character that a project file cannot store, "
         "the project is not saved!"},
        {"negative code", [](ProjectRecord& p) { p.packets[0].fields[1].unit = -1; },
         "the unit of field Count in packet Login is -1, a project file stores 0 to 2 only, the project is not "
         "saved!"},
        {"type 77", [](ProjectRecord& p) { p.head[0].type = 77; },
         "the type of field Version in header is 77, a project file stores 0 to 4 only, the project is not saved!"},
        {"attribute", [](ProjectRecord& p) { p.head[1].attribute = 2; },
         "the attribute of field Flags in header is 2, a project file stores 0 to 1 only, the project is not "
         "saved!"},
        {"variant", [](ProjectRecord& p) { p.packets[2].fields[0].variant = 3; },
         "the variant of field Reason in packet Quit is 3, a project file stores 0 to 2 only, the project is not "
         "saved!"},
        {"project code", [](ProjectRecord& p) { p.protocol_based = 2; },
         "the protocol_based of project Chat is 2, a project file stores 0 to 1 only, the project is not saved!"},
        {"TLV setting", [](ProjectRecord& p) { p.tlv_support = -5; },
         "the tlv_support of project Chat is -5, a project file stores 0 to 1 only, the project is not saved!"},
        {"has body", [](ProjectRecord& p) { p.packets[1].hasbody = -1; },
         "the hasbody of packet Ping is -1, a project file stores 0 to 2147483647 only, the project is not "
         "saved!"},
        {"project name", [](ProjectRecord& p) { p.name = "..\\..\\evil"; },
         "the project name ..\\..\\evil is not a protocol name, the project is not saved!"},
    };
    for (const RefusalCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        ProjectRecord project = SampleProject();
        c.damage(project);
        EXPECT_EQ(c.message, UnstorableProjectMessage(project));
    }
    // The undamaged sample must pass, so every refusal above comes from its one change.
    EXPECT_EQ("", UnstorableProjectMessage(SampleProject()));
}

// The names the New Project dialog takes, and no others: a path is built of
// the name.
TEST(SolutionFile, ProtocolNamesAreALetterAndUpTo14LettersOrDigits)
{
    // An ASCII letter followed by up to 14 ASCII letters or digits, 15 characters in all:
    // "Z23456789012345" has 15 and is accepted, "a234567890123456" has 16 and is refused.
    // Underscores, separators, spaces, colons and bytes above ASCII are refused.
    const std::pair<const char*, bool> names[] = {
        {"a", true},        {"Chat", true},      {"smpp33", true},     {"Z23456789012345", true},
        {"", false},        {"3com", false},     {"_chat", false},     {"chat_2", false},
        {"a234567890123456", false}, {"..\\..\\evil", false}, {"a/b", false}, {"caf\xE9", false},
        {"two words", false}, {"x:", false},
    };
    // FormatSolutionFile writes any name. It is the loader that refuses, with kInvalidProtocolName
    // and a reason, keeping no project.
    for (const auto& [name, valid] : names)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(valid, IsProtocolName(name));
        ProjectRecord project;
        project.name = name;
        SolutionLoad load = LoadText(FormatSolutionFile(project));
        EXPECT_EQ(valid ? "" : kInvalidProtocolName, load.error);
        EXPECT_EQ(valid ? 1u : 0u, load.projects.size());
        if (!valid)
        {
            EXPECT_EQ("the project name " + std::string(name) + " is not a letter followed by up to 14 letters or digits",
                      load.reason);
        }
    }
}

// The unknown <other/> element between projects is skipped without an error. The second project's
// empty head and packets show that nothing carries over from the first record.
TEST(SolutionFile, SeveralProjectsEachGetAFreshRecord)
{
    const std::string first = ProjectElement(
        "One", "<head>\r\n" + std::string(kFieldLine) +
                   "</head>\r\n<body>\r\n<packet name=\"P\" ptype=\"\" hasbody=\"0\" >\r\n</packet>\r\n</body>\r\n");
    const std::string second = ProjectElement("Two", "<head>\r\n</head>\r\n<body>\r\n</body>\r\n");
    SolutionLoad load = LoadText(Solution(first + "<other/>\r\n" + second));
    ASSERT_EQ(load.error, "");
    ASSERT_EQ(load.projects.size(), 2u);
    EXPECT_EQ(load.projects[0]->head.size(), 1u);
    EXPECT_EQ(load.projects[0]->packets.size(), 1u);
    EXPECT_EQ(load.projects[1]->name, "Two");
    EXPECT_TRUE(load.projects[1]->head.empty());
    EXPECT_TRUE(load.projects[1]->packets.empty());
}

TEST(SolutionFile, MalformedFilesAreRefusedKeepingWhatCameBefore)
{
    const std::string good = ProjectElement("Good", "<head>\r\n</head>\r\n<body>\r\n</body>\r\n");
    const std::string valid = Solution(good);
    // Cases that fail in the second project check that the first, "Good", is kept.
    auto with_second = [&](const std::string& second) { return Solution(good + second); };
    auto replace = [&](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    const std::string field_project =
        ProjectElement("Bad", "<head>\r\n" + std::string(kFieldLine) + "</head>\r\n<body>\r\n</body>\r\n");
    // Names are compared without regard to ASCII case. The message quotes the name as the refused
    // project spells it, and its reason is empty.
    const std::string exists = "the GOOD protocol already exist in the current projects!";

    const std::string packet_project = ProjectElement(
        "Bad", "<head>\r\n</head>\r\n<body>\r\n<packet name=\"Ping\" ptype=\"\" hasbody=\"1\" >\r\n" +
                   std::string(kFieldLine) + "</packet>\r\n</body>\r\n");
    const std::string unit = "the unit of field Kind in header ";

    struct Case { const char* what; std::string text; std::size_t kept; std::string error; std::string reason; };
    // Integers are checked in two steps: the text must be a number from 0 to 2147483647, so "-1"
    // and "2147483648" fail there, and only then is the code's range checked, so "2147483647"
    // parses but is not a unit. A missing name is reported as "a field", since there is no name to
    // quote. The limits count characters: 50 nines exceed 49, and 256 k's exceed 255.
    const Case cases[] = {
        // The last line is "</solution>": its first five characters are left.
        {"truncated", valid.substr(0, valid.size() - 5), 0, kInvalidProjectFile, "line 9, column 1: unclosed token"},
        {"non-XML bytes", "\x89PNG\r\n\x1A\n\0\0", 0, kInvalidProjectFile,
         "line 1, column 1: not well-formed (invalid token)"},
        {"wrong root", replace(replace(valid, "<solution>", "<solutions>"), "</solution>", "</solutions>"), 0,
         kInvalidProjectFile, "its root element is not solution"},
        {"no project", Solution(""), 0, kInvalidProjectFile, "it holds no project element"},
        {"bad integer", with_second(replace(field_project, "unit=\"0\"", "unit=\"-1\"")), 1, kInvalidProjectFile,
         unit + "is not a number from 0 to 2147483647"},
        {"integer too large", with_second(replace(field_project, "type=\"4\"", "type=\"2147483648\"")), 1,
         kInvalidProjectFile, "the type of field Kind in header is not a number from 0 to 2147483647"},
        {"unit out of range", with_second(replace(field_project, "unit=\"0\"", "unit=\"2147483647\"")), 1,
         kInvalidProjectFile, unit + "is 2147483647, not one of 0 to 2"},
        {"unit 7", with_second(replace(field_project, "unit=\"0\"", "unit=\"7\"")), 1, kInvalidProjectFile,
         unit + "is 7, not one of 0 to 2"},
        {"type 77", with_second(replace(field_project, "type=\"4\"", "type=\"77\"")), 1, kInvalidProjectFile,
         "the type of field Kind in header is 77, not one of 0 to 4"},
        {"variant in a packet", with_second(replace(packet_project, "variant=\"0\"", "variant=\"3\"")), 1,
         kInvalidProjectFile, "the variant of field Kind in packet Ping is 3, not one of 0 to 2"},
        {"project code", with_second(replace(field_project, "target_platform=\"0\"", "target_platform=\"2\"")), 1,
         kInvalidProjectFile, "the target_platform of project Bad is 2, not one of 0 to 1"},
        {"missing attribute", with_second(replace(field_project, " tag=\"\"", "")), 1, kInvalidProjectFile,
         "the tag of field Kind in header is missing"},
        {"missing field name", with_second(replace(field_project, "name=\"Kind\" ", "")), 1, kInvalidProjectFile,
         "the name of a field in header is missing"},
        {"missing head", with_second(replace(replace(field_project, "<head>", "<heads>"), "</head>", "</heads>")), 1,
         kInvalidProjectFile, "project Bad has no head element"},
        {"missing body", with_second(replace(field_project, "<body>\r\n</body>", "<bod/>")), 1,
         kInvalidProjectFile, "project Bad has no body element"},
        {"over-long value", with_second(replace(field_project, "size=\"1\"", "size=\"" + std::string(50, '9') + "\"")),
         1, kInvalidProjectFile, "the size of field Kind in header is longer than 49 characters"},
        {"value cut by the reader", with_second(replace(field_project, "name=\"Kind\"", "name=\"" + std::string(256, 'k') + "\"")),
         1, kInvalidProjectFile, "the name of a field in header is longer than 255 characters"},
        {"name that is a path", with_second(replace(good, "Good", "..\\..\\evil")), 1, kInvalidProtocolName,
         "the project name ..\\..\\evil is not a letter followed by up to 14 letters or digits"},
        {"duplicate name in the file", with_second(replace(good, "Good", "GOOD")), 1, exists, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SolutionLoad load = LoadText(c.text);
        EXPECT_EQ(load.error, c.error);
        EXPECT_EQ(load.reason, c.reason);
        // kept counts the projects read before the failing one.
        ASSERT_EQ(load.projects.size(), c.kept);
        if (c.kept)
        {
            EXPECT_EQ(load.projects[0]->name, "Good");
        }
    }

    // An already open project clashes the same way, with a case-insensitive match ("gOoD" against
    // "Good"), and then nothing from the file is kept.
    SolutionLoad load = LoadText(valid, {"other", "gOoD"});
    EXPECT_EQ(load.error, "the Good protocol already exist in the current projects!");
    EXPECT_TRUE(load.projects.empty());
}

// The file is read element by element as it is parsed, but the result is
// that of reading the project in its own order: the head before the body
// wherever they stand, only the first of each, elements elsewhere ignored,
// and an error of the XML itself before any wrong value.
TEST(SolutionFile, ReadsInTheRecordsOrderWhateverTheFilesOrder)
{
    const std::string field = kFieldLine;
    const std::string badUnit = replace_once(field, "unit=\"0\"", "unit=\"7\"");
    // Both attribute and variant are wrong. Which one is reported depends on where the field
    // stands, as the last two field cases show.
    const std::string badBoth = replace_once(replace_once(field, "variant=\"0\"", "variant=\"3\""), "attribute=\"0\"",
                                             "attribute=\"2\"");
    // A field element with child field and packet elements. The children are ignored, so it reads
    // as a plain Kind field.
    const std::string nested = replace_once(field, "/>\r\n", "><field/><packet/></field>\r\n");
    auto head = [](const std::string& inner) { return "<head>\r\n" + inner + "</head>\r\n"; };
    auto body = [](const std::string& inner) { return "<body>\r\n" + inner + "</body>\r\n"; };
    auto packet = [](const std::string& inner) {
        return "<packet name=\"Ping\" ptype=\"\" hasbody=\"1\" >\r\n" + inner + "</packet>\r\n";
    };
    auto bad = [](const std::string& inner) { return Solution(ProjectElement("Bad", inner)); };
    // The reason carries the platform's strerror text for EILSEQ, so it is built the same way here
    // rather than spelled out.
    const std::string unreadable = "it cannot be read: " + std::string(std::strerror(EILSEQ));

    struct Case
    {
        const char* what;
        std::string text;
        std::string reason;  // "" for a project that loads
        std::size_t headFields;
        std::size_t packets;
    };
    // In "body first, both wrong" the header error wins because the head is read first. In "a
    // second head and body" only the first head and body count, so the wrong copies are never
    // checked. In "elements elsewhere", fields straight under body, packets inside head and
    // elements after body are all skipped.
    const Case cases[] = {
        {"body first, both wrong", bad(body(packet(badUnit)) + head(badUnit)),
         "the unit of field Kind in header is 7, not one of 0 to 2", 0, 0},
        {"body first and wrong", bad(body(packet(badUnit)) + head(field)),
         "the unit of field Kind in packet Ping is 7, not one of 0 to 2", 0, 0},
        {"wrong body, no head", bad(body(packet(badUnit))), "project Bad has no head element", 0, 0},
        {"body first, all well", bad(body(packet(field)) + head(field + field)), "", 2, 1},
        {"a second head and body", bad(head(field) + body("") + head(badUnit) + body(packet(badUnit))), "", 1, 0},
        {"elements elsewhere", bad(head(field + packet(badUnit)) + body(badUnit + packet(nested)) + "<field/>"), "",
         1, 1},
        {"packet field: attribute before variant", bad(head("") + body(packet(badBoth))),
         "the attribute of field Kind in packet Ping is 2, not one of 0 to 1", 0, 0},
        {"header field: variant before attribute", bad(head(badBoth) + body("")),
         "the variant of field Kind in header is 3, not one of 0 to 2", 0, 0},
        // Line 10 is "<a></b>": the name of the end tag is at column 6.
        {"broken XML after a wrong value", Solution(ProjectElement("Bad", head(badUnit) + body("")) + "<a></b>\r\n"),
         "line 10, column 6: mismatched tag", 0, 0},
        {"a character with no byte, in a text", bad(head("") + body("") + "<note>&#x4E2D;</note>"), unreadable, 0, 0},
        {"a character with no byte, in a value", bad(head("") + body("") + "<note n=\"&#x4E2D;\"/>"), unreadable, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SolutionLoad load = LoadText(c.text);
        EXPECT_EQ(load.reason, c.reason);
        // A non-empty reason means the whole project is dropped and the short message is
        // kInvalidProjectFile.
        if (!c.reason.empty())
        {
            EXPECT_EQ(load.error, kInvalidProjectFile);
            EXPECT_TRUE(load.projects.empty());
            continue;
        }
        ASSERT_EQ(load.error, "");
        ASSERT_EQ(load.projects.size(), 1u);
        EXPECT_EQ(load.projects[0]->head.size(), c.headFields);
        ASSERT_EQ(load.projects[0]->packets.size(), c.packets);
        // Every field kept in these cases comes from kFieldLine, so each packet's one field equals
        // the header's first.
        for (const PacketRecord& read : load.projects[0]->packets)
        {
            ASSERT_EQ(read.fields.size(), 1u);
            EXPECT_EQ(read.fields[0], load.projects[0]->head[0]);
        }
    }
}

TEST(SolutionFile, SavesAndLoadsThroughTheFileSystem)
{
    TempFolder folder;
    ProjectRecord project = SampleProject();
    const std::string path = folder.File("Chat.apb");
    ASSERT_EQ(SaveSolutionFile(project, path), "");
    EXPECT_EQ(ReadBytes(path), FormatSolutionFile(project));
    project.head.clear();
    // Saving over an existing file replaces it.
    ASSERT_EQ(SaveSolutionFile(project, path), "") << "an existing file is replaced";
    EXPECT_EQ(ReadBytes(path), FormatSolutionFile(project));
    // The temporary beside the target is renamed away once the save succeeds.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    const std::string missing = folder.File("no-such-folder/Chat.apb");
    // A folder that does not exist gives this message, with the path as given.
    EXPECT_EQ(SaveSolutionFile(project, missing), "cannot write the file " + missing + "!");

    // A refused save leaves the file that was there.
    ProjectRecord bad = project;
    // A control character in the name is refused before anything is written, so the earlier file
    // stays as it was.
    bad.name = "Chat\x07";
    EXPECT_NE(SaveSolutionFile(bad, path), "");
    EXPECT_EQ(ReadBytes(path), FormatSolutionFile(project));

    SolutionLoad load = LoadSolutionFile(path, {});
    ASSERT_EQ(load.error, "");
    ASSERT_EQ(load.projects.size(), 1u);
    EXPECT_EQ(*load.projects[0], project);
    // The location is the folder part of the path the file was loaded from.
    EXPECT_EQ(load.projects[0]->location, SolutionFolder(path));

    // A code the reader would refuse is refused by the writer: the file stays.
    ProjectRecord negative = project;
    negative.packets[0].fields[0].unit = -1;
    EXPECT_NE(SaveSolutionFile(negative, path), "");
    EXPECT_EQ(ReadBytes(path), FormatSolutionFile(project));
}

// Every failure to open keeps the message "invalid project file!" and names,
// on a second line, the file and what is wrong with it.
TEST(SolutionFile, OpenFailuresNameTheFileAndTheReason)
{
    TempFolder folder;
    const std::string good = Solution(ProjectElement("Good", "<head>\r\n</head>\r\n<body>\r\n</body>\r\n"));
    const std::string bad_xml = "<?xml version=\"1.0\"?>\r\n<solution>\r\n<project name=\"A\" <\r\n";
    const std::string bad_code = Solution(ProjectElement(
        "Bad", "<head>\r\n" + replace_once(kFieldLine, "type=\"4\"", "type=\"77\"") + "</head>\r\n<body>\r\n</body>\r\n"));
    // A directory with the file's name gives "it is not a file", not a parse error.
    std::filesystem::create_directory(folder.File("folder.apb"));
    WriteBytes(folder.File("broken.apb"), bad_xml);
    WriteBytes(folder.File("code.apb"), bad_code);
    WriteBytes(folder.File("empty.apb"), "");
    const std::string invalid = std::string(kInvalidProjectFile) + "\r\n";
    const std::pair<const char*, std::string> cases[] = {
        {"missing.apb", "the file does not exist"},
        {"folder.apb", "it is not a file"},
        {"broken.apb", "line 3, column 19: not well-formed (invalid token)"},
        {"empty.apb", "line 1, column 1: no element found"},
        {"code.apb", "the type of field Kind in header is 77, not one of 0 to 4"},
    };
    for (const auto& [file, reason] : cases)
    {
        SCOPED_TRACE(file);
        const std::string path = folder.File(file);
        SolutionLoad load = LoadSolutionFile(path, {});
        // The first line is kInvalidProjectFile, then CRLF, then the path, ": " and the reason.
        EXPECT_EQ(invalid + path + ": " + reason, load.error);
        EXPECT_TRUE(load.projects.empty());
    }
    // A name that is no protocol name: the New Project dialog's message.
    WriteBytes(folder.File("evil.apb"), replace_once(good, "\"Good\"", "\"..\\..\\evil\""));
    EXPECT_EQ(std::string(kInvalidProtocolName) + "\r\n" + folder.File("evil.apb") +
                  ": the project name ..\\..\\evil is not a letter followed by up to 14 letters or digits",
              LoadSolutionFile(folder.File("evil.apb"), {}).error);
}

// A save cut short between writing its temporary and the rename leaves the
// temporary beside the file: the next load removes it, the next save
// replaces it.
TEST(SolutionFile, AStaleTemporaryGoesWithTheNextLoadOrSave)
{
    TempFolder folder;
    const ProjectRecord project = SampleProject();
    const std::string path = folder.File("Chat.apb");
    ASSERT_EQ(SaveSolutionFile(project, path), "");
    // The temporary is the target's path with ".tmp" appended.
    EXPECT_EQ(SolutionTemporaryPath(path), path + ".tmp");
    WriteBytes(path + ".tmp", "<solution>half");
    // The stale temporary is removed and the load still succeeds, since the real file is intact.
    SolutionLoad load = LoadSolutionFile(path, {});
    EXPECT_EQ(load.error, "");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    WriteBytes(path + ".tmp", "<solution>half");
    // A save replaces the leftover temporary before renaming it over the file.
    ASSERT_EQ(SaveSolutionFile(project, path), "");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_EQ(ReadBytes(path), FormatSolutionFile(project));
}

TEST(SolutionFile, FolderAndNameRules)
{
    // The folder keeps its trailing separator, either backslash or slash. A bare file name gives
    // "".
    EXPECT_EQ(SolutionFolder("C:\\a\\b.apb"), "C:\\a\\");
    EXPECT_EQ(SolutionFolder("C:/a/b.apb"), "C:/a/");
    EXPECT_EQ(SolutionFolder("b.apb"), "");
    // Only ASCII letters are folded when names are compared.
    EXPECT_TRUE(SameProjectName("ChatServer2", "cHATsERVER2"));
    EXPECT_FALSE(SameProjectName("Chat", "Chats"));
    EXPECT_FALSE(SameProjectName("caf\xE9", "caf\xC9")) << "bytes above ASCII compare as they are";
}

namespace {

// Records each host call in order. m_open starts with "Old", so a project named "old" clashes with
// it. Each added project's name joins m_open, so later projects from the same file are checked
// against it too.
class RecordingHost : public SolutionFileHost
{
public:
    std::vector<std::string> OpenProjectNames() const override { return m_open; }
    void AddLoadedProject(std::unique_ptr<ProjectRecord> project, const std::string&) override
    {
        m_events.push_back("add " + project->name.str());
        m_open.push_back(project->name.str());
    }
    void AddToRecentFileList(const std::string&) override { m_events.push_back("recent"); }
    void ShowError(const std::string& message) override { m_events.push_back("error " + message); }

    std::vector<std::string> m_open = {"Old"};
    std::vector<std::string> m_events;
};

} // namespace

TEST(SolutionFileHost, AddsEachProjectThenShowsTheFailure)
{
    TempFolder folder;
    const std::string body = "<head>\r\n</head>\r\n<body>\r\n</body>\r\n";
    const std::string path = folder.File("two.apb");
    WriteBytes(path, Solution(ProjectElement("A", body) + ProjectElement("B", body) + ProjectElement("old", body)));
    RecordingHost host;
    // Each project is added and then followed by one recent-list entry. The third project clashes
    // with "Old" and is shown as an error, while A and B, already added, stay.
    ReadSolutionFile(path, host);
    EXPECT_EQ(host.m_events, (std::vector<std::string>{
                                 "add A", "recent", "add B", "recent",
                                 "error the old protocol already exist in the current projects!"}));
}
