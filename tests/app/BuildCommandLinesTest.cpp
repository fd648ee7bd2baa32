/*
 * Checks the command lines that BuildCommandLines builds for each job: the exact text for a plain
 * location and for one with blanks, and the job chosen by library type. It also checks the files
 * each job deletes before it runs and the output whose presence marks success. ParseCommandLine
 * models the command processor's split at "&" and the standard argument rules, so the lines can be
 * checked argument by argument. The test that uses it shows that every path survives whole.
 */
#include "BuildCommandLines.h"

#include "ProtocolCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Defaults to a DLL project; the job functions tested below are called directly, so for them the
// type only matters to LibraryJob.
ProjectRecord Project(const char* name, const char* location, int libraryType = LIBRARY_DLL)
{
    ProjectRecord project;
    project.name = name;
    project.location = location;
    project.library_type = libraryType;
    return project;
}

// The command processor's split at "&" outside quotes, then the standard
// argument rules of each part: 2n backslashes before a quote give n and the
// quote toggles quoting, 2n+1 give n and a literal quote, other backslashes
// are literal.
std::vector<std::vector<std::string>> ParseCommandLine(const std::string& line)
{
    // Starts with one empty command, so a line without "&" gives a single entry.
    std::vector<std::vector<std::string>> commands(1);
    std::string arg;
    bool inArg = false, quoted = false;
    // An argument is pushed only when something started it, so a quoted "" gives an empty argument
    // while runs of blanks give none.
    auto endArg = [&] {
        if (inArg)
            commands.back().push_back(arg);
        arg.clear();
        inArg = false;
    };
    for (std::size_t i = 0; i < line.size(); ++i)
    {
        char c = line[i];
        if (c == '\\')
        {
            // Counts the whole run of backslashes; i ends on the first other character.
            std::size_t n = 0;
            while (i < line.size() && line[i] == '\\')
                ++n, ++i;
            inArg = true;
            if (i < line.size() && line[i] == '"')
            {
                // For example, two backslashes then a quote give one backslash and toggle quoting;
                // three give one backslash and a literal quote.
                arg.append(n / 2, '\\');
                if (n % 2)
                    arg += '"';
                else
                    quoted = !quoted;
            }
            else
            {
                // With no quote following, all backslashes are kept; "C:\p\\lib" stays as written,
                // with both backslashes.
                arg.append(n, '\\');
                // Steps back so the loop's increment lands on the character after the run, which
                // is then read normally.
                --i;
            }
        }
        else if (c == '"')
            quoted = !quoted, inArg = true;
        else if (!quoted && (c == ' ' || c == '\t'))
            endArg();
        else if (!quoted && c == '&')
        {
            endArg();
            commands.emplace_back();
        }
        else
            arg += c, inArg = true;
    }
    // Flushes the last argument, which no blank or "&" ended.
    endArg();
    return commands;
}

}  // namespace

TEST(BuildCommandLines, ExactLines)
{
    // room is a DLL project, yet StaticLibraryJob still gives static lines for it, which shows
    // each job function ignores the library type.
    const ProjectRecord chat = Project("Chat", "C:\\p\\", LIBRARY_STATIC);
    const ProjectRecord room = Project("Room", "C:\\My Projects\\chat room\\");
    const std::string vc = "C:\\VC\\bin\\vcvars32.bat";
    const std::string vcBlanks = "C:\\Program Files\\Compiler Tools\\Bin\\VCVARS32.BAT";
    struct Case
    {
        const char* label;
        std::string line;
        std::string expected;
    };
    // The doubled backslash in each path is the location's own trailing backslash followed by the
    // separator the builder adds.
    const Case cases[] = {
        {"static library", StaticLibraryJob(vc, chat).commandLine,
         R"("C:\VC\bin\vcvars32.bat" & cl.exe  /c /MD /W3 /I "./" /I "C:\p\\lib\include" /O2 /D "WIN32" /D"_DEBUG" /D"_WINDOWS" /D"_LIB"  /D"MBCS" /Fo"C:\p\\ChatS.obj" "C:\p\\Chat_api.c"  & lib.exe "C:\p\\ChatS.obj" )"},
        {"dll", DllJob(vc, chat).commandLine,
         R"("C:\VC\bin\vcvars32.bat" & cl.exe  /MD /W3 /I "./" /I "C:\p\\lib\include" /O2 /D "WIN32" /D"_DEBUG" /D"_WINDOWS" /D "_USRDLL" /D "API_EXPORTS"  /D"MBCS" /Fe"C:\p\\Chat.dll" "C:\p\\Chat_api.c"  /link /nologo /DLL /subsystem:windows /incremental:no /machine:I386  /LIBPATH:"C:\p\\lib\bin\win32" wendrelMTD.lib wsock32.lib)"},
        {"demo", DemoJob(vc, chat).commandLine,
         R"("C:\VC\bin\vcvars32.bat" & cl.exe  /MD /W3 /I "./" /I "C:\p\\lib\include" /O2 /D "WIN32" /D"_DEBUG" /D"_CONSOLE"  /D"MBCS" /Fe"C:\p\\Chat_demo.exe" "C:\p\\Chat_api.c" "C:\p\\Chat_api_demo.c"  /link /nologo /subsystem:console /incremental:no /machine:I386  /LIBPATH:"C:\p\\lib\bin\win32" wendrelMTD.lib wsock32.lib)"},
        {"static library, blanks", StaticLibraryJob(vcBlanks, room).commandLine,
         R"("C:\Program Files\Compiler Tools\Bin\VCVARS32.BAT" & cl.exe  /c /MD /W3 /I "./" /I "C:\My Projects\chat room\\lib\include" /O2 /D "WIN32" /D"_DEBUG" /D"_WINDOWS" /D"_LIB"  /D"MBCS" /Fo"C:\My Projects\chat room\\RoomS.obj" "C:\My Projects\chat room\\Room_api.c"  & lib.exe "C:\My Projects\chat room\\RoomS.obj" )"},
        {"dll, blanks", DllJob(vcBlanks, room).commandLine,
         R"("C:\Program Files\Compiler Tools\Bin\VCVARS32.BAT" & cl.exe  /MD /W3 /I "./" /I "C:\My Projects\chat room\\lib\include" /O2 /D "WIN32" /D"_DEBUG" /D"_WINDOWS" /D "_USRDLL" /D "API_EXPORTS"  /D"MBCS" /Fe"C:\My Projects\chat room\\Room.dll" "C:\My Projects\chat room\\Room_api.c"  /link /nologo /DLL /subsystem:windows /incremental:no /machine:I386  /LIBPATH:"C:\My Projects\chat room\\lib\bin\win32" wendrelMTD.lib wsock32.lib)"},
        {"demo, blanks", DemoJob(vcBlanks, room).commandLine,
         R"("C:\Program Files\Compiler Tools\Bin\VCVARS32.BAT" & cl.exe  /MD /W3 /I "./" /I "C:\My Projects\chat room\\lib\include" /O2 /D "WIN32" /D"_DEBUG" /D"_CONSOLE"  /D"MBCS" /Fe"C:\My Projects\chat room\\Room_demo.exe" "C:\My Projects\chat room\\Room_api.c" "C:\My Projects\chat room\\Room_api_demo.c"  /link /nologo /subsystem:console /incremental:no /machine:I386  /LIBPATH:"C:\My Projects\chat room\\lib\bin\win32" wendrelMTD.lib wsock32.lib)"},
        {"run demo", RunDemoCommandLine(room), R"("C:\My Projects\chat room\\Room_demo.exe")"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.line, c.expected);
    }
}

TEST(BuildCommandLines, LibraryTypeChoosesTheJob)
{
    const std::string vc = "v.bat";
    // The static choice appends S to the name; the DLL choice does not.
    EXPECT_EQ(LibraryJob(vc, Project("N", "C:\\p\\", LIBRARY_STATIC)).output, "C:\\p\\NS.lib");
    EXPECT_EQ(LibraryJob(vc, Project("N", "C:\\p\\", LIBRARY_DLL)).output, "C:\\p\\N.dll");
}

// deletes lists the earlier outputs removed before a build; output is the file that must exist
// afterwards for success.
TEST(BuildCommandLines, OldOutputsAndTheOutputMade)
{
    const ProjectRecord p = Project("N", "C:\\p\\");
    struct Case
    {
        const char* label;
        BuildJob job;
        std::vector<std::string> deletes;
        std::string output;
    };
    const Case cases[] = {
        {"static", StaticLibraryJob("v", p), {"C:\\p\\NS.lib", "C:\\p\\NS.obj"}, "C:\\p\\NS.lib"},
        {"dll", DllJob("v", p), {"C:\\p\\N.dll", "C:\\p\\N.lib", "C:\\p\\N.exp", "C:\\p\\N_api.obj"}, "C:\\p\\N.dll"},
        {"demo", DemoJob("v", p), {"C:\\p\\N_demo.exe"}, "C:\\p\\N_demo.exe"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.job.deletes, c.deletes);
        EXPECT_EQ(c.job.output, c.output);
    }
}

// The standard rules read every path of the lines whole: no quote is escaped
// by a folder's trailing backslash, and blanks stay inside their argument.
TEST(BuildCommandLines, StandardArgumentRulesReadEveryPathWhole)
{
    const ProjectRecord room = Project("Room", "C:\\My Projects\\chat room\\", LIBRARY_STATIC);
    const std::string vc = "C:\\Program Files\\VC\\vcvars32.bat";

    // Three commands: the environment batch file, the compiler, and the librarian.
    auto staticLine = ParseCommandLine(StaticLibraryJob(vc, room).commandLine);
    ASSERT_EQ(staticLine.size(), 3u);
    // The batch file path with blanks comes back as one argument.
    EXPECT_EQ(staticLine[0], std::vector<std::string>{vc});
    // Quotes are dropped where they toggle quoting: /D"_DEBUG" reads as /D_DEBUG and /Fo"C:\My
    // Projects\..." as one argument.
    const std::vector<std::string> compile = {
        "cl.exe", "/c", "/MD", "/W3", "/I", "./", "/I", "C:\\My Projects\\chat room\\\\lib\\include", "/O2",
        "/D", "WIN32", "/D_DEBUG", "/D_WINDOWS", "/D_LIB", "/DMBCS", "/FoC:\\My Projects\\chat room\\\\RoomS.obj",
        "C:\\My Projects\\chat room\\\\Room_api.c"};
    EXPECT_EQ(staticLine[1], compile);
    EXPECT_EQ(staticLine[2], (std::vector<std::string>{"lib.exe", "C:\\My Projects\\chat room\\\\RoomS.obj"}));

    auto demoLine = ParseCommandLine(DemoJob(vc, room).commandLine);
    ASSERT_EQ(demoLine.size(), 2u);
    const std::vector<std::string> link = {"/link", "/nologo", "/subsystem:console", "/incremental:no",
                                           "/machine:I386", "/LIBPATH:C:\\My Projects\\chat room\\\\lib\\bin\\win32",
                                           "wendrelMTD.lib", "wsock32.lib"};
    ASSERT_GE(demoLine[1].size(), link.size());
    // Only the last link.size() arguments are compared, since the source files come before the
    // link options.
    EXPECT_EQ(std::vector<std::string>(demoLine[1].end() - link.size(), demoLine[1].end()), link);
}

TEST(BuildCommandLines, QuotedFolderDropsTrailingBackslashes)
{
    // Every trailing backslash is removed before the closing quote; by the rules above, a
    // backslash right before that quote would make it literal.
    EXPECT_EQ(QuotedFolder("C:\\a b\\"), "\"C:\\a b\"");
    EXPECT_EQ(QuotedFolder("C:\\a\\\\"), "\"C:\\a\"");
    EXPECT_EQ(QuotedFolder("C:\\a"), "\"C:\\a\"");
}
