#include "GenerateCodeRun.h"

#include "AppFakes.h"
#include "ApiGenerator.h"
#include "ModelFixtures.h"
#include "ProtocolCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ProjectRecord Design(const char* name)
{
    ProjectRecord project;
    project.name = name;
    project.location = std::string("C:\\") + name + "\\";
    project.head = {MakeField("kind", "unsigned char", "1", UNIT_BYTE, FIELD_PACKET_TYPE),
                    MakeField("len", "unsigned int", "4", UNIT_BYTE, FIELD_BODY_LENGTH)};
    PacketRecord login;
    login.name = "login";
    login.ptype = "0x00000001";
    login.fields = {MakeField("id", "unsigned int", "4")};
    project.packets = {login};
    return project;
}

class GenerateCodeRunTest : public testing::Test
{
protected:
    GenerateCodeRunTest()
    {
        m_demo = &m_host.Add(Design("demo"));
        m_host.Add(Design("other"));
    }

    Journal m_journal;
    FakeHost m_host{m_journal};
    FakeOutput m_output;
    FakeTabs m_tabs{m_journal};
    ProjectRecord* m_demo = nullptr;
};

}  // namespace

// Tabs are found by caption with or without the modified marker; the diagram
// tab and another project's tab are left alone; every solution file is
// written after the checks and before the tabs change.
TEST_F(GenerateCodeRunTest, SuccessReplacesTheTabsOfTheGeneratedFiles)
{
    m_tabs.Open("demo_api.h *");
    m_tabs.Open("demo_api.c");
    m_tabs.Open("demo.diagram");
    m_tabs.Open("other_api.h");
    m_tabs.Open("demo_api_demo.c*+");
    m_output.m_text = "earlier text";
    const ProjectRecord before = *m_demo;

    RunGenerateCode(m_host, m_output, m_tabs);

    const Journal expected = {
        "save demo",
        "write solution demo",
        "write solution other",
        "demo_api.h *: hold redraw",
        "demo_api.h *: select all",
        "demo_api.h *: delete selection",
        "demo_api.h *: insert at 1,1",
        "demo_api.h *: caret 1,1",
        "demo_api.h *: redraw",
        "demo_api.c: hold redraw",
        "demo_api.c: select all",
        "demo_api.c: delete selection",
        "demo_api.c: insert at 1,1",
        "demo_api.c: caret 1,1",
        "demo_api.c: redraw",
        "demo_api_demo.c*+: hold redraw",
        "demo_api_demo.c*+: select all",
        "demo_api_demo.c*+: delete selection",
        "demo_api_demo.c*+: insert at 1,1",
        "demo_api_demo.c*+: caret 1,1",
        "demo_api_demo.c*+: redraw",
        "refresh tabs",
    };
    EXPECT_EQ(m_journal, expected);
    EXPECT_EQ(m_output.m_text, "Start Generating...\r\nSuccessfully Generated!\r\n");
    // Each file's tab holds that file's text: the header's guard, the
    // source's prototype of its receive function, the demonstration
    // program's server thread of a Windows target.
    auto holds = [this](int tab, const std::string& piece) {
        return m_tabs.Editor(tab).m_text.find(piece) != std::string::npos;
    };
    EXPECT_EQ(m_tabs.Editor(0).m_text.rfind("#ifndef DEMO_API_H\r\n#define DEMO_API_H\r\n\r\n", 0), 0u);
    const std::string readPacket =
        "static int read_packet(demo_trans *trans, demo_packet *pk, int timeout, int *body_len);\r\n";
    const std::string serverThread = "unsigned int __stdcall server_thread_func( void * param )\r\n";
    EXPECT_TRUE(holds(1, "#include \"demo_api.h\"\r\n"));
    EXPECT_TRUE(holds(1, readPacket));
    EXPECT_FALSE(holds(1, serverThread));
    EXPECT_TRUE(holds(4, "#include \"demo_api.h\"\r\n"));
    EXPECT_TRUE(holds(4, serverThread));
    EXPECT_FALSE(holds(4, readPacket));
    EXPECT_FALSE(holds(0, readPacket));
    EXPECT_EQ(m_tabs.Editor(2).m_text, "old text");
    EXPECT_EQ(m_tabs.Editor(3).m_text, "old text");
    EXPECT_EQ(*m_demo, before) << "the run changes nothing in the design";
}

TEST_F(GenerateCodeRunTest, FailingCheckStopsWithItsOneMessage)
{
    m_tabs.Open("demo_api.h");
    m_demo->packets.push_back(m_demo->packets.front());  // the same packet name twice
    RunGenerateCode(m_host, m_output, m_tabs);

    EXPECT_EQ(m_journal, Journal{"save demo"});
    EXPECT_EQ(m_tabs.Editor(0).m_text, "old text");
    const std::string start = "Start Generating...\r\n";
    ASSERT_GT(m_output.m_text.size(), start.size());
    EXPECT_EQ(m_output.m_text.substr(0, start.size()), start);
    const std::string message = m_output.m_text.substr(start.size());
    // One line, and no success.
    EXPECT_EQ(message.find("\r\n"), message.size() - 2) << message;
    EXPECT_EQ(message.find("Successfully"), std::string::npos);
}

TEST_F(GenerateCodeRunTest, GeneratorFailureStopsWithItsMessage)
{
    m_tabs.Open("demo_api.c");
    ProjectRecord large = LargeProject(60000, 200);
    large.name = "demo";
    *m_demo = large;  // keeps the folder
    RunGenerateCode(m_host, m_output, m_tabs);
    EXPECT_EQ(m_journal, Journal{"save demo"});
    EXPECT_EQ(m_tabs.Editor(0).m_text, "old text");
    EXPECT_EQ(m_output.m_text, std::string("Start Generating...\r\n") + GenerationResultText(GENERATION_BUFFER_FULL));
}

TEST_F(GenerateCodeRunTest, NothingWithoutCurrentProject)
{
    m_host.m_pCurrent = nullptr;
    m_output.m_text = "kept";
    RunGenerateCode(m_host, m_output, m_tabs);
    EXPECT_TRUE(m_journal.empty());
    EXPECT_EQ(m_output.m_text, "kept");
}

// The run by itself: a generated file with no open tab (no editor in it) is
// named in the output and success is not claimed; the tabs that are open
// still get their text. The frame's command opens a closed tab first, so
// there a file goes unnamed unless its tab cannot be opened (EditorWindowsTest).
TEST_F(GenerateCodeRunTest, TheRunNamesAFileWithoutATabAndClaimsNoSuccess)
{
    struct Case
    {
        std::vector<const char*> open;
        std::string tail;
    };
    const Case cases[] = {
        {{"demo_api.h", "demo_api.c"}, NotGeneratedText("demo_api_demo.c")},
        {{"demo_api_demo.c", "other_api.h", "other_api.c"},
         NotGeneratedText("demo_api.h") + NotGeneratedText("demo_api.c")},
        {{}, NotGeneratedText("demo_api.h") + NotGeneratedText("demo_api.c") + NotGeneratedText("demo_api_demo.c")},
    };
    for (const Case& c : cases)
    {
        Journal journal;
        FakeTabs tabs{journal};
        for (const char* caption : c.open)
            tabs.Open(caption);
        FakeOutput output;
        RunGenerateCode(m_host, output, tabs);
        EXPECT_EQ(output.m_text, "Start Generating...\r\n" + c.tail);
        for (std::size_t i = 0; i < c.open.size(); ++i)
            EXPECT_EQ(tabs.Editor(static_cast<int>(i)).m_text != "old text",
                      std::string(c.open[i]).rfind("demo", 0) == 0)
                << c.open[i];
    }
}
