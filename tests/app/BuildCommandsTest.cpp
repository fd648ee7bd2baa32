/*
 * Unit tests of BuildCommands over fakes that write each action they see into one shared Journal.
 * FakeLauncher records command lines and leaves each job running until a test calls Finish with an
 * outcome, so the start of a build and its report are checked separately. The fixture registers
 * one project, "Chat" at C:\p\. The tests cover refusal without a compiler path, the order of
 * saving, deleting and starting, and when success is reported. They also cover one build at a
 * time, makefile generation and copying the support library.
 */
#include "BuildCommands.h"

#include "AppFakes.h"
#include "ModelFixtures.h"
#include "ProtocolCodes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class BuildCommandsTest : public testing::Test
{
protected:
    BuildCommandsTest()
    {
        ProjectRecord project;
        project.name = "Chat";
        project.location = "C:\\p\\";
        project.head = {MakeField("len", "unsigned short int", "2")};
        m_project = &m_host.Add(project);
    }

    Journal m_journal;
    FakeHost m_host{m_journal};
    FakeOutput m_output;
    FakeFiles m_files{m_journal};
    FakeLauncher m_tools{m_journal};
    BuildCommands m_commands{m_host, m_output, m_files, m_tools};
    ProjectRecord* m_project = nullptr;
};

}  // namespace

// Both compile commands stop at an error box: nothing is saved, deleted or started, and the output
// pane keeps its earlier text.
TEST_F(BuildCommandsTest, NoCompilerPathRefusesBeforeTouchingAnything)
{
    m_host.m_compilerPath.clear();
    m_output.m_text = "earlier";
    m_commands.OnBuildCompile();
    m_commands.OnBuildCompileDemo();
    const Journal expected = {"error box: vc++ file vcvars32.bat must be located before compile! ",
                              "error box: vc++ file vcvars32.bat must be located before compile! "};
    EXPECT_EQ(m_journal, expected);
    EXPECT_EQ(m_output.m_text, "earlier");
}

// Compiling saves first, then deletes the job's old outputs, then starts the tools hidden in the
// project folder.
TEST_F(BuildCommandsTest, CompileSavesDeletesAndStartsWithoutWaiting)
{
    struct Case
    {
        const char* label;
        int libraryType;
        Journal expected;
        std::string commandLine;
    };
    const Case cases[] = {
        {"static", LIBRARY_STATIC,
         {"save Chat", "delete C:\\p\\ChatS.lib", "delete C:\\p\\ChatS.obj", "start hidden in C:\\p\\"},
         R"("C:\VC\bin\vcvars32.bat" & cl.exe  /c /MD /W3 /I "./" /I "C:\p\\lib\include" /O2 /D "WIN32" /D"_DEBUG" /D"_WINDOWS" /D"_LIB"  /D"MBCS" /Fo"C:\p\\ChatS.obj" "C:\p\\Chat_api.c"  & lib.exe "C:\p\\ChatS.obj" )"},
        {"dll", LIBRARY_DLL,
         {"save Chat", "delete C:\\p\\Chat.dll", "delete C:\\p\\Chat.lib", "delete C:\\p\\Chat.exp",
          "delete C:\\p\\Chat_api.obj", "start hidden in C:\\p\\"},
         R"("C:\VC\bin\vcvars32.bat" & cl.exe  /MD /W3 /I "./" /I "C:\p\\lib\include" /O2 /D "WIN32" /D"_DEBUG" /D"_WINDOWS" /D "_USRDLL" /D "API_EXPORTS"  /D"MBCS" /Fe"C:\p\\Chat.dll" "C:\p\\Chat_api.c"  /link /nologo /DLL /subsystem:windows /incremental:no /machine:I386  /LIBPATH:"C:\p\\lib\bin\win32" wendrelMTD.lib wsock32.lib)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        m_journal.clear();
        m_project->library_type = c.libraryType;
        m_commands.OnBuildCompile();
        EXPECT_EQ(m_journal, c.expected);
        EXPECT_EQ(m_tools.m_commandLines.back(), c.commandLine);
        // The tools still run: nothing claims success yet.
        EXPECT_EQ(m_output.m_text, "Start Compiling...\r\n");
        // Ending the job here lets the next case start; a build still running would make the next
        // command be ignored.
        m_tools.Finish({true, 1, ""});
    }
}

TEST_F(BuildCommandsTest, CompileDemoDeletesTheOldProgramBeforeSaving)
{
    // The demonstration build deletes its old program before saving, the reverse of the library
    // build's order.
    m_commands.OnBuildCompileDemo();
    const Journal expected = {"delete C:\\p\\Chat_demo.exe", "save Chat", "start hidden in C:\\p\\"};
    EXPECT_EQ(m_journal, expected);
    EXPECT_EQ(m_tools.m_commandLines.back(),
              R"("C:\VC\bin\vcvars32.bat" & cl.exe  /MD /W3 /I "./" /I "C:\p\\lib\include" /O2 /D "WIN32" /D"_DEBUG" /D"_CONSOLE"  /D"MBCS" /Fe"C:\p\\Chat_demo.exe" "C:\p\\Chat_api.c" "C:\p\\Chat_api_demo.c"  /link /nologo /subsystem:console /incremental:no /machine:I386  /LIBPATH:"C:\p\\lib\bin\win32" wendrelMTD.lib wsock32.lib)");
}

// A demonstration program that cannot be started is named in the output
// pane.
TEST_F(BuildCommandsTest, RunDemoReportsAProgramThatCannotStart)
{
    m_tools.m_bRefuse = true;
    m_commands.OnBuildRunDemo();
    EXPECT_EQ(m_output.m_text, "Run Demo failed: C:\\p\\Chat_demo.exe could not be started.\r\n");
}

// Success needs exit code 0 and the output file; every failure shows why and
// the tools' own output.
TEST_F(BuildCommandsTest, OutcomeReportsSuccessOnlyForExitZeroWithTheOutputMade)
{
    // Success needs both exit code 0 and the output file; each failure message states its cause
    // and is followed by the tools' own output.
    struct Case
    {
        const char* label;
        ToolOutcome outcome;
        bool makeOutput;
        std::string expected;
    };
    const Case cases[] = {
        {"success", {true, 0, "compiled\r\n"}, true, "Successfully Compiled"},
        {"exit code", {true, 2, "Chat_api.c:3: error: expected ';'\r\n"}, true,
         "Compile failed: the build tools ended with exit code 2.\r\nChat_api.c:3: error: expected ';'\r\n"},
        {"no output", {true, 0, "done\r\n"}, false,
         "Compile failed: the build tools did not make C:\\p\\Chat_demo.exe.\r\ndone\r\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The file store is emptied before each run, so any program found at Finish was made
        // during that build.
        m_files.m_files.clear();
        m_commands.OnBuildCompileDemo();
        // The file is added after the command has started, so its old-output delete has already
        // run.
        if (c.makeOutput)
            m_files.m_files["C:\\p\\Chat_demo.exe"] = "MZ";
        m_tools.Finish(c.outcome);
        EXPECT_EQ(m_output.m_text, c.expected);
    }
}

// Outputs being written are not deleted by a second build.
TEST_F(BuildCommandsTest, OneBuildAtATime)
{
    // While a build runs, further compile commands do nothing: no journal entries and no new
    // command line.
    m_commands.OnBuildCompile();
    EXPECT_TRUE(m_commands.IsBuilding());
    m_journal.clear();
    m_commands.OnBuildCompile();
    m_commands.OnBuildCompileDemo();
    EXPECT_TRUE(m_journal.empty());
    EXPECT_EQ(m_tools.m_commandLines.size(), 1u);
    m_tools.Finish({true, 0, ""});
    EXPECT_FALSE(m_commands.IsBuilding());
    m_commands.OnBuildCompileDemo();
    EXPECT_EQ(m_tools.m_commandLines.size(), 2u);
}

TEST_F(BuildCommandsTest, ToolsThatCannotStartAreReported)
{
    // A launcher that refuses reports the failure at once and leaves no build in progress.
    m_tools.m_bRefuse = true;
    m_commands.OnBuildCompile();
    EXPECT_EQ(m_output.m_text, "Compile failed: the build tools could not be started.\r\n");
    EXPECT_FALSE(m_commands.IsBuilding());
}

// A stale output that cannot be deleted would pass for the new one.
TEST_F(BuildCommandsTest, AnOldOutputThatStaysStopsTheBuild)
{
    // The old program exists and cannot be deleted, so the tools are never started.
    m_files.m_files["C:\\p\\Chat_demo.exe"] = "old";
    m_files.m_failing.insert("C:\\p\\Chat_demo.exe");
    m_commands.OnBuildCompileDemo();
    EXPECT_TRUE(m_tools.m_commandLines.empty());
    EXPECT_EQ(m_output.m_text, "Compile failed: can not use C:\\p\\Chat_demo.exe\r\n");
}

TEST_F(BuildCommandsTest, RunDemoStartsTheProgramShown)
{
    // Running the demonstration needs no compiler path and leaves the output pane unchanged.
    m_host.m_compilerPath.clear();
    m_output.m_text = "kept";
    m_commands.OnBuildRunDemo();
    EXPECT_EQ(m_journal, Journal{"start shown in C:\\p\\"});
    // The command line is the quoted program path: location, separator and name, with the doubled
    // backslash.
    EXPECT_EQ(m_tools.m_commandLines, std::vector<std::string>{"\"C:\\p\\\\Chat_demo.exe\""});
    EXPECT_EQ(m_output.m_text, "kept");
}

TEST_F(BuildCommandsTest, GenerateMakefileWritesItAndCopiesTheRulesBesideIt)
{
    // The program folder of the fake host is C:\Program\; a second run shows that both files are
    // overwritten without a question.
    m_files.m_files["C:\\Program\\make\\Make.rules"] = "OBJ = o\n";
    m_host.m_compilerPath.clear();  // not needed
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        m_journal.clear();
        m_commands.OnBuildGenerateMakefile();
        const Journal expected = {"write C:\\p\\Makefile",
                                  "copy C:\\Program\\make\\Make.rules to C:\\p\\Make.rules"};
        EXPECT_EQ(m_journal, expected);
        EXPECT_EQ(m_output.m_text, "Start Generating Makefile...\r\nC:\\p\\Makefile Successfully be Generated.");
        EXPECT_NE(m_files.m_files["C:\\p\\Makefile"].find("Make.rules"), std::string::npos);
        EXPECT_EQ(m_files.m_files["C:\\p\\Make.rules"], "OBJ = o\n");
    }
}

TEST_F(BuildCommandsTest, GenerateMakefileFailuresAreReported)
{
    // A Makefile that cannot be written gives an error box and leaves only the start line in the
    // output.
    m_files.m_failing.insert("C:\\p\\Makefile");
    m_commands.OnBuildGenerateMakefile();
    EXPECT_EQ(m_output.m_text, "Start Generating Makefile...\r\n");
    EXPECT_EQ(m_journal.back(), "error box: can not use C:\\p\\Makefile");

    m_files.m_failing.clear();
    m_commands.OnBuildGenerateMakefile();  // no Make.rules in the program folder
    // Once the Makefile is written, the missing rules file is reported on its own line after the
    // success line.
    EXPECT_EQ(m_output.m_text, "Start Generating Makefile...\r\nC:\\p\\Makefile Successfully be Generated.\r\n"
                               "Error:no file C:\\Program\\make\\Make.rules\r\n");
}

TEST_F(BuildCommandsTest, CopySupportLibraryCopiesTheLibFolder)
{
    // An empty result means success; a folder that cannot be written gives the "can not use"
    // message instead.
    EXPECT_EQ(CopySupportLibrary(m_files, "C:\\Program\\", "C:\\p\\"), "");
    EXPECT_EQ(m_journal.back(), "copy folder C:\\Program\\lib to C:\\p\\lib");
    m_files.m_failing.insert("C:\\p\\lib");
    EXPECT_EQ(CopySupportLibrary(m_files, "C:\\Program\\", "C:\\p\\"), "can not use C:\\p\\lib");
}

TEST(ChildPath, JoinsWithTheFoldersSeparator)
{
    // A separator is added only when the folder does not already end in one; it follows the
    // folder's own style, and an empty folder gives the bare name.
    EXPECT_EQ(ChildPath("C:\\p\\", "Makefile"), "C:\\p\\Makefile");
    EXPECT_EQ(ChildPath("C:\\p", "make"), "C:\\p\\make");
    EXPECT_EQ(ChildPath("/tmp/p", "make"), "/tmp/p/make");
    EXPECT_EQ(ChildPath("/tmp/p/", "make"), "/tmp/p/make");
    EXPECT_EQ(ChildPath("", "make"), "make");
}
