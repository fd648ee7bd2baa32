#include "ToolProcessLauncher.h"

#include "Win32TestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

const std::string kStub = WindowsPathOf(LANTROVE_TOOL_STUB);

std::string StubLine(int exitCode, int delayMs, const std::string& text, const std::string& file = "")
{
    std::string line = "\"" + kStub + "\" " + std::to_string(exitCode) + " " + std::to_string(delayMs) + " \"" + text +
                       "\"";
    if (!file.empty())
        line += " \"" + file + "\"";
    return line;
}

}  // namespace

// The start returns while the tool still runs; the outcome arrives later
// through the thread's messages, with the exit code and the tool's output.
TEST(ToolProcessLauncher, HiddenRunReportsLaterWithExitCodeAndOutput)
{
    ToolProcessLauncher launcher;
    struct Case
    {
        int exitCode;
        const char* text;
    };
    for (const Case c : {Case{0, "all built"}, Case{3, "cl: error"}})
    {
        SCOPED_TRACE(c.text);
        std::optional<ToolOutcome> outcome;
        ASSERT_TRUE(launcher.StartHidden(StubLine(c.exitCode, 700, c.text), "",
                                         [&outcome](const ToolOutcome& o) { outcome = o; }));
        EXPECT_FALSE(outcome.has_value());
        EXPECT_EQ(launcher.RunningCount(), 1u);
        ASSERT_TRUE(PumpUntil([&] { return outcome.has_value(); }, 30000));
        EXPECT_TRUE(outcome->started);
        EXPECT_EQ(outcome->exitCode, static_cast<unsigned long>(c.exitCode));
        EXPECT_EQ(outcome->output, std::string(c.text) + "\r\n");
        EXPECT_EQ(launcher.RunningCount(), 0u);
    }
}

// A tool that asks a question reads end of input instead of waiting forever.
TEST(ToolProcessLauncher, QuestionsGetNoInput)
{
    ToolProcessLauncher launcher;
    std::optional<ToolOutcome> outcome;
    ASSERT_TRUE(launcher.StartHidden(StubLine(0, 0, "ask"), "", [&outcome](const ToolOutcome& o) { outcome = o; }));
    ASSERT_TRUE(PumpUntil([&] { return outcome.has_value(); }, 30000));
    EXPECT_NE(outcome->output.find("no input"), std::string::npos) << outcome->output;
}

TEST(ToolProcessLauncher, RunsInTheFolderGivenAndReportsStartFailures)
{
    TempProjectFolder folder;
    ToolProcessLauncher launcher;
    std::optional<ToolOutcome> outcome;
    ASSERT_TRUE(launcher.StartHidden(StubLine(0, 0, "made", "made.txt"), folder.Path(),
                                     [&outcome](const ToolOutcome& o) { outcome = o; }));
    ASSERT_TRUE(PumpUntil([&] { return outcome.has_value(); }, 30000));
    EXPECT_TRUE(PathExists(folder.Path() + "made.txt"));

    bool called = false;
    EXPECT_FALSE(launcher.StartHidden("\"" + folder.Path() + "missing.exe\"", "", [&](const ToolOutcome&) { called = true; }));
    EXPECT_FALSE(launcher.StartShown("\"" + folder.Path() + "missing.exe\"", ""));
    PumpUntil([] { return false; }, 200);
    EXPECT_FALSE(called);
}

// Run Demo's way: shown, in the project folder, not waited for.
TEST(ToolProcessLauncher, ShownRunStartsInTheFolder)
{
    TempProjectFolder folder;
    ToolProcessLauncher launcher;
    ASSERT_TRUE(launcher.StartShown(StubLine(0, 0, "shown", "shown.txt"), folder.Path()));
    EXPECT_EQ(launcher.RunningCount(), 0u);
    EXPECT_TRUE(PumpUntil([&] { return PathExists(folder.Path() + "shown.txt"); }, 30000));
    // The folder goes only once the program has let go of its file.
    PumpUntil([] { return false; }, 300);
}

// A launcher that goes while the program ends leaves the quit for the loop.
TEST(ToolProcessLauncher, DestructionKeepsAPendingQuit)
{
    {
        ToolProcessLauncher launcher;
        ::PostQuitMessage(3);
    }
    MSG quit = {};
    ASSERT_TRUE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 3u);
}
