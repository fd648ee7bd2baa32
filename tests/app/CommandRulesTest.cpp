/*
 * Compares IsCommandEnabled with a hand-written table. kStates lists frame states by description,
 * and kCommands gives each command id a string with one Y or n per state; the first test walks
 * every id against every state. The second test takes ids the frame does not handle and expects
 * CommandEnableRule to report NotFrame and IsCommandEnabled to return false. The third gives a
 * project a target platform value other than the Windows and Unix codes and checks which build
 * commands follow it.
 */
#include "CommandRules.h"

#include "ProtocolCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sets only the name and the target platform; every other member keeps ProjectRecord's default.
// kWindows and kUnix are built with it and kStates refers to them by address, so they need
// namespace-scope lifetime that outlasts the table.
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
    {"Windows project, project item, a build running", {true, &kWindows, TREE_PROJECT, true}},
};

// One row of the table: the id passed to IsCommandEnabled, a name used only in failure traces, and
// the expected letters, indexed like kStates. Reading a row: Generate Makefile is Y only at 4 and
// B, the two Unix states. Compile is n at C, where a build is running, while Run Demo stays Y
// there.
struct CommandCase
{
    std::uint32_t id;
    const char* name;
    // One letter per state above: Y enabled, n disabled.
    const char* expected;
};

//                                         states: 0 1 2 3 4 5 6 7 8 9 A B C
const CommandCase kCommands[] = {
    {32795, "New", /*                        */ "YYYYYYYYYYYYY"},
    {32796, "Open", /*                       */ "YYYYYYYYYYYYY"},
    {32820, "Load Example", /*               */ "YYYYYYYYYYYYY"},
    {32813, "Save", /*                       */ "nnnYYYYYYYYYY"},
    {32815, "Save All", /*                   */ "nnnYYYYYYYYYY"},
    {32812, "Close", /*                      */ "nnnYYYYYYYYYY"},
    {32816, "Close All", /*                  */ "nnnYYYYYYYYYY"},
    {57665, "Exit", /*                       */ "YYYYYYYYYYYYY"},
    {32774, "Add Packet", /*                 */ "nnnnnnnnnYnnn"},
    {32776, "Delete Packet", /*              */ "nnnnnnnnnnYnn"},
    {32777, "Add Field", /*                  */ "nnnnnnnYnnYnn"},
    {32779, "Delete Field", /*               */ "nnnnnnnnYnnYn"},
    {32794, "Properties", /*                 */ "nnnYYYYYYYYYY"},
    {32821, "TLV Setting", /*                */ "nnnYYYYYYYYYY"},
    {32810, "Diagram", /*                    */ "nnnYYYYYYYYYY"},
    {32817, "Generate Makefile", /*          */ "nnnnYnnnnnnYn"},
    {32782, "Generate Code", /*              */ "nnnYYYYYYYYYY"},
    {32783, "Compile", /*                    */ "nnnYnYYYYYYnn"},
    {32819, "Compile Demo", /*               */ "nnnYnYYYYYYnn"},
    {32818, "Run Demo", /*                   */ "nnnYnYYYYYYnY"},
    {32784, "Option", /*                     */ "YYYYYYYYYYYYY"},
    {32786, "Help Topics", /*                */ "YYYYYYYYYYYYY"},
    {32787, "WebPage", /*                    */ "YYYYYYYYYYYYY"},
    {32790, "About", /*                      */ "YYYYYYYYYYYYY"},
};

} // namespace

TEST(CommandRules, EveryCommandInEveryState)
{
    for (const CommandCase& command : kCommands)
    {
        // Stops the test if a row's letter count differs from the number of states. Otherwise the
        // inner loop would index expected past its end or ignore trailing letters.
        ASSERT_EQ(std::string(command.expected).size(), kStates.size()) << command.name;
        for (size_t i = 0; i < kStates.size(); ++i)
        {
            // Names the command and the state, so a failure points at one cell of the table.
            SCOPED_TRACE(std::string(command.name) + " / " + kStates[i].first);
            EXPECT_EQ(IsCommandEnabled(command.id, kStates[i].second), command.expected[i] == 'Y');
        }
    }
}

TEST(CommandRules, CommandsOfTheViewAndTheFrameworkAreNotTheFrames)
{
    // A Windows project with a packet selected enables 21 of the 24 frame commands in the table,
    // so a disabled result here comes from the id alone.
    const CommandState anything{true, &kWindows, TREE_PACKET};
    // Editor commands, the view's Syntax Option, the recent files, the
    // framework's own New/Open/Save ids.
    for (std::uint32_t id : {57643u, 57634u, 57636u, 32798u, 32800u, 32804u, 32805u, 32808u, 57616u, 57631u,
                             57600u, 57601u, 57603u, 32771u})
    {
        SCOPED_TRACE(id);
        // Checks both the classification and the result: these ids stay off even in a state where
        // most frame commands are on.
        EXPECT_EQ(CommandEnableRule(id), EnableRule::NotFrame);
        EXPECT_FALSE(IsCommandEnabled(id, anything));
    }
}

TEST(CommandRules, ATargetOutsideTheCodesEnablesNeitherBuildFamily)
{
    // The test takes 7 as a target that matches neither platform code, with nothing selected (-1).
    ProjectRecord odd = WithTarget(7);
    const CommandState state{true, &odd, -1};
    // Generate Code does not depend on the target. Compile, which follows the Windows states, and
    // Generate Makefile, which follows the Unix ones, both stay off.
    EXPECT_TRUE(IsCommandEnabled(32782u, state));
    EXPECT_FALSE(IsCommandEnabled(32783u, state));
    EXPECT_FALSE(IsCommandEnabled(32817u, state));
}
