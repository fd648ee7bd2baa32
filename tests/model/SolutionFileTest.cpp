#include "SolutionFile.h"
#include "SolutionFileHost.h"

#include "ModelFixtures.h"
#include "ProtocolCodes.h"
#include "XcfgTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

SolutionLoad LoadText(const std::string& text, const std::vector<std::string>& open_names = {})
{
    XcfgTree tree;
    if (XcfgLoadBuffer(&tree, text.data(), text.size()) != XCFG_OK)
    {
        SolutionLoad load;
        load.error = kInvalidProjectFile;
        return load;
    }
    return LoadSolutionTree(tree, "C:\\work\\", open_names);
}

const char kFieldLine[] =
    "<field name=\"Kind\" size=\"1\" max_number=\"\" unit=\"0\" datatype=\"unsigned char\" "
    "type=\"4\" related_count=\"\" attribute=\"0\" variant=\"0\" related_len=\"\" tag=\"\" />\r\n";

std::string ProjectElement(const std::string& name, const std::string& inner)
{
    return "<project name=\"" + name +
           "\" library_type=\"0\" protocol_based=\"0\" target_platform=\"0\" tlv_support=\"0\" "
           "tag_datatype=\"\" length_datatype=\"\" >\r\n" +
           inner + "</project>\r\n";
}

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
    project.location = "C:\\work";
    project.head.push_back(MakeField("Kind", "unsigned char", "1", UNIT_BYTE, FIELD_PACKET_TYPE));
    PacketRecord hello;
    hello.name = "Hello";
    hello.ptype = "0x00000001";
    hello.hasbody = -3;
    FieldRecord text = MakeField("Text", "char *", "10", UNIT_TLV);
    text.max_number = "4";
    text.related_count = "Count";
    text.attribute = ATTRIBUTE_VARIANT_LENGTH;
    text.variant = VARIANT_RELATED_FIELD_AND_ZERO;
    text.related_len = "Len";
    text.tag = "0x0A";
    text.reinterpret_name = "not stored";
    hello.fields.push_back(text);
    project.packets.push_back(hello);
    PacketRecord empty;
    empty.name = "Empty";
    project.packets.push_back(empty);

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

TEST(SolutionFile, SpecialCharactersAndHighBytesSurviveARoundTrip)
{
    ProjectRecord project = SampleProject();
    project.name = "A<B>&\"C\"'";
    project.head[0].name = "tab\there\r\nline";
    project.packets[0].ptype = "caf\xE9 \x80\xFF";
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
    const char* what;
    std::size_t width;
    std::function<void(ProjectRecord&, std::string_view)> set;
};

std::vector<TextSlot> StoredTexts()
{
    // SampleProject's first packet is Login and has fields; its header has fields.
    auto field = [](ProjectRecord& p) -> FieldRecord& { return p.packets[0].fields[2]; };
    return {
        {"project name", 256, [](ProjectRecord& p, std::string_view t) { p.name = t; }},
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

bool XmlCarries(unsigned char byte) { return byte >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r'; }

} // namespace

// Every project the writer accepts reads back equal; every other one is
// refused before anything is written, with a message naming the text.
TEST(SolutionFile, EveryTextAtEveryLengthAndByteRoundTrips)
{
    TempFolder folder;
    const std::string path = folder.File("Round.apb");
    for (const TextSlot& slot : StoredTexts())
    {
        SCOPED_TRACE(slot.what);
        std::vector<std::string> texts;
        for (std::size_t length : {std::size_t{1}, std::size_t{127}, std::size_t{128}, std::size_t{129},
                                   std::size_t{200}, slot.width - 1})
            if (length < slot.width)
                texts.push_back(std::string(length, 'x'));
        texts.push_back(std::string(slot.width - 2, 'y') + "&");  // escaped at the limit
        for (int byte = 1; byte < 256; ++byte)
            texts.push_back("a" + std::string(1, static_cast<char>(byte)) + "b");

        for (const std::string& text : texts)
        {
            ProjectRecord project = SampleProject();
            slot.set(project, text);
            const auto byte = static_cast<unsigned char>(text.size() == 3 ? text[1] : 'x');
            SCOPED_TRACE("length " + std::to_string(text.size()) + ", byte " + std::to_string(byte));
            if (!XmlCarries(byte))
            {
                std::remove(path.c_str());
                std::string message = SaveSolutionFile(project, path);
                EXPECT_NE(message.find("holds a control character"), std::string::npos) << message;
                EXPECT_FALSE(std::filesystem::exists(path));
                continue;
            }
            EXPECT_EQ(UnstorableTextMessage(project), "");
            SolutionLoad load = LoadText(FormatSolutionFile(project));
            ASSERT_EQ(load.error, "");
            ASSERT_EQ(load.projects.size(), 1u);
            EXPECT_EQ(*load.projects[0], project);
        }
    }
}

TEST(SolutionFile, RefusalNamesTheText)
{
    ProjectRecord project = SampleProject();
    project.packets[0].fields[1].tag = "0x\x01";
    EXPECT_EQ(UnstorableTextMessage(project),
              "the tag of field Count in packet Login holds a control character that a project file cannot "
              "store, the project is not saved!");
    project = SampleProject();
    project.head[2].size = "\x1F";
    EXPECT_EQ(UnstorableTextMessage(project),
              "the size of field Kind in header holds a control character that a project file cannot store, "
              "the project is not saved!");
}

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
    auto with_second = [&](const std::string& second) { return Solution(good + second); };
    auto replace = [&](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    const std::string field_project =
        ProjectElement("Bad", "<head>\r\n" + std::string(kFieldLine) + "</head>\r\n<body>\r\n</body>\r\n");
    const std::string exists = "the GOOD protocol already exist in the current projects!";

    struct Case { const char* what; std::string text; std::size_t kept; std::string error; };
    const Case cases[] = {
        {"truncated", valid.substr(0, valid.size() - 5), 0, kInvalidProjectFile},
        {"non-XML bytes", "\x89PNG\r\n\x1A\n\0\0", 0, kInvalidProjectFile},
        {"wrong root", replace(replace(valid, "<solution>", "<solutions>"), "</solution>", "</solutions>"), 0,
         kInvalidProjectFile},
        {"no project", Solution(""), 0, kInvalidProjectFile},
        {"bad integer", with_second(replace(field_project, "unit=\"0\"", "unit=\"-1\"")), 1, kInvalidProjectFile},
        {"integer too large", with_second(replace(field_project, "type=\"4\"", "type=\"2147483648\"")), 1,
         kInvalidProjectFile},
        {"missing attribute", with_second(replace(field_project, " tag=\"\"", "")), 1, kInvalidProjectFile},
        {"missing head", with_second(replace(replace(field_project, "<head>", "<heads>"), "</head>", "</heads>")), 1, kInvalidProjectFile},
        {"missing body", with_second(replace(field_project, "<body>\r\n</body>", "<bod/>")), 1,
         kInvalidProjectFile},
        {"over-long value", with_second(replace(field_project, "size=\"1\"", "size=\"" + std::string(50, '9') + "\"")),
         1, kInvalidProjectFile},
        {"value cut by the reader", with_second(replace(field_project, "name=\"Kind\"", "name=\"" + std::string(256, 'k') + "\"")),
         1, kInvalidProjectFile},
        {"duplicate name in the file", with_second(replace(good, "Good", "GOOD")), 1, exists},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SolutionLoad load = LoadText(c.text);
        EXPECT_EQ(load.error, c.error);
        ASSERT_EQ(load.projects.size(), c.kept);
        if (c.kept)
        {
            EXPECT_EQ(load.projects[0]->name, "Good");
        }
    }

    SolutionLoad load = LoadText(with_second(replace(field_project, "unit=\"0\"", "unit=\"7\"")));
    ASSERT_EQ(load.projects.size(), 2u) << "codes are stored as read";
    EXPECT_EQ(load.projects[1]->head[0].unit, 7);

    load = LoadText(valid, {"other", "gOoD"});
    EXPECT_EQ(load.error, "the Good protocol already exist in the current projects!");
    EXPECT_TRUE(load.projects.empty());
}

TEST(SolutionFile, SavesAndLoadsThroughTheFileSystem)
{
    TempFolder folder;
    ProjectRecord project = SampleProject();
    const std::string path = folder.File("Chat.apb");
    ASSERT_EQ(SaveSolutionFile(project, path), "");
    EXPECT_EQ(ReadBytes(path), FormatSolutionFile(project));
    project.head.clear();
    ASSERT_EQ(SaveSolutionFile(project, path), "") << "an existing file is replaced";
    EXPECT_EQ(ReadBytes(path), FormatSolutionFile(project));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    const std::string missing = folder.File("no-such-folder/Chat.apb");
    EXPECT_EQ(SaveSolutionFile(project, missing), "cannot write the file " + missing + "!");

    // A refused save leaves the file that was there.
    ProjectRecord bad = project;
    bad.name = "Chat\x07";
    EXPECT_NE(SaveSolutionFile(bad, path), "");
    EXPECT_EQ(ReadBytes(path), FormatSolutionFile(project));

    SolutionLoad load = LoadSolutionFile(path, {});
    ASSERT_EQ(load.error, "");
    ASSERT_EQ(load.projects.size(), 1u);
    EXPECT_EQ(*load.projects[0], project);
    EXPECT_EQ(load.projects[0]->location, SolutionFolder(path));
    EXPECT_EQ(LoadSolutionFile(folder.File("missing.apb"), {}).error, kInvalidProjectFile);
}

TEST(SolutionFile, FolderAndNameRules)
{
    EXPECT_EQ(SolutionFolder("C:\\a\\b.apb"), "C:\\a\\");
    EXPECT_EQ(SolutionFolder("C:/a/b.apb"), "C:/a/");
    EXPECT_EQ(SolutionFolder("b.apb"), "");
    EXPECT_TRUE(SameProjectName("ChatServer2", "cHATsERVER2"));
    EXPECT_FALSE(SameProjectName("Chat", "Chats"));
    EXPECT_FALSE(SameProjectName("caf\xE9", "caf\xC9")) << "bytes above ASCII compare as they are";
}

namespace {

class RecordingHost : public SolutionFileHost
{
public:
    std::vector<std::string> OpenProjectNames() const override { return m_open; }
    void AddLoadedProject(std::unique_ptr<ProjectRecord> project) override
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
    ReadSolutionFile(path, host);
    EXPECT_EQ(host.m_events, (std::vector<std::string>{
                                 "add A", "recent", "add B", "recent",
                                 "error the old protocol already exist in the current projects!"}));
}
