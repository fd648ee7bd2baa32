#include "CommandRules.h"

#include "ProtocolCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ProjectRecord WithTarget(int target)
{
    ProjectRecord project;
    project.name = "Proto";
    project.target_platform = target;
    return project;
}

const ProjectRecord kWindows = WithTarget(PLATFORM_WINDOWS);
const ProjectRecord kUnix = WithTarget(PLATFORM_UNIX);

// The states the frame can be in, one column each in the table below.
const std::vector<std::pair<const char*, CommandState>> kStates = {
    {"no pane windows, Windows project, packet selected", {false, &kWindows, TREE_PACKET}},
    {"no current project", {true, nullptr, -1}},
    {"no current project, folder selected", {true, nullptr, TREE_PACKET_FOLDER}},
    {"Windows project, nothing selected", {true, &kWindows, -1}},
    {"Unix project, nothing selected", {true, &kUnix, -1}},
    {"Windows project, root selected", {true, &kWindows, TREE_ROOT}},
    {"Windows project, project item", {true, &kWindows, TREE_PROJECT}},
    {"Windows project, Head folder", {true, &kWindows, TREE_HEAD_FOLDER}},
    {"Windows project, header field", {true, &kWindows, TREE_HEAD_FIELD}},
    {"Windows project, Packet folder", {true, &kWindows, TREE_PACKET_FOLDER}},
    {"Windows project, packet", {true, &kWindows, TREE_PACKET}},
    {"Unix project, packet field", {true, &kUnix, TREE_PACKET_FIELD}},
};

struct CommandCase
{
    std::uint32_t id;
    const char* name;
    // One letter per state above: Y enabled, n disabled.
    const char* expected;
};

//                                         states: 0 1 2 3 4 5 6 7 8 9 A B
const CommandCase kCommands[] = {
    {32795, "New", /*                        */ "YYYYYYYYYYYY"},
    {32796, "Open", /*                       */ "YYYYYYYYYYYY"},
    {32820, "Load Example", /*               */ "YYYYYYYYYYYY"},
    {32813, "Save", /*                       */ "nnnYYYYYYYYY"},
    {32815, "Save All", /*                   */ "nnnYYYYYYYYY"},
    {32812, "Close", /*                      */ "nnnYYYYYYYYY"},
    {32816, "Close All", /*                  */ "nnnYYYYYYYYY"},
    {57665, "Exit", /*                       */ "YYYYYYYYYYYY"},
    {32774, "Add Packet", /*                 */ "nnnnnnnnnYnn"},
    {32776, "Delete Packet", /*              */ "nnnnnnnnnnYn"},
    {32777, "Add Field", /*                  */ "nnnnnnnYnnYn"},
    {32779, "Delete Field", /*               */ "nnnnnnnnYnnY"},
    {32794, "Properties", /*                 */ "nnnYYYYYYYYY"},
    {32821, "TLV Setting", /*                */ "nnnYYYYYYYYY"},
    {32810, "Diagram", /*                    */ "nnnYYYYYYYYY"},
    {32817, "Generate Makefile", /*          */ "nnnnYnnnnnnY"},
    {32782, "Generate Code", /*              */ "nnnYYYYYYYYY"},
    {32783, "Compile", /*                    */ "nnnYnYYYYYYn"},
    {32819, "Compile Demo", /*               */ "nnnYnYYYYYYn"},
    {32818, "Run Demo", /*                   */ "nnnYnYYYYYYn"},
    {32784, "Option", /*                     */ "YYYYYYYYYYYY"},
    {32786, "Help Topics", /*                */ "YYYYYYYYYYYY"},
    {32787, "WebPage", /*                    */ "YYYYYYYYYYYY"},
    {32790, "About", /*                      */ "YYYYYYYYYYYY"},
};

} // namespace

TEST(CommandRules, EveryCommandInEveryState)
{
    for (const CommandCase& command : kCommands)
    {
        ASSERT_EQ(std::string(command.expected).size(), kStates.size()) << command.name;
        for (size_t i = 0; i < kStates.size(); ++i)
        {
            SCOPED_TRACE(std::string(command.name) + " / " + kStates[i].first);
            EXPECT_EQ(IsCommandEnabled(command.id, kStates[i].second), command.expected[i] == 'Y');
        }
    }
}

TEST(CommandRules, CommandsOfTheViewAndTheFrameworkAreNotTheFrames)
{
    const CommandState anything{true, &kWindows, TREE_PACKET};
    // Editor commands, the view's Syntax Option, the recent files, the
    // framework's own New/Open/Save ids.
    for (std::uint32_t id : {57643u, 57634u, 57636u, 32798u, 32800u, 32804u, 32805u, 32808u, 57616u, 57631u,
                             57600u, 57601u, 57603u, 32771u})
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(CommandEnableRule(id), EnableRule::NotFrame);
        EXPECT_FALSE(IsCommandEnabled(id, anything));
    }
}

TEST(CommandRules, ATargetOutsideTheCodesEnablesNeitherBuildFamily)
{
    ProjectRecord odd = WithTarget(7);
    const CommandState state{true, &odd, -1};
    EXPECT_TRUE(IsCommandEnabled(32782u, state));
    EXPECT_FALSE(IsCommandEnabled(32783u, state));
    EXPECT_FALSE(IsCommandEnabled(32817u, state));
}
