/*
 * Checks how Windows-style compiler and librarian arguments become host compiler and ar command
 * lines. CompilerCommand and LibrarianCommand take the arguments, a ToolPaths that maps Windows
 * paths to host paths and answers whether a file exists, and ToolSettings naming the host tools.
 * They return a HostCommand holding argv, the Windows path of the output and an error. In every
 * refusal case tested, error is set and argv is empty.
 */
#include "VcToolArguments.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Drive C: is the host's /c; relative paths are in C:\p.
class FakePaths : public ToolPaths
{
public:
    std::string HostPath(const std::string& windowsPath) override
    {
        std::string full = windowsPath;
        if (full.rfind("C:\\", 0) != 0)
            full = "C:\\p\\" + (full == "./" ? std::string() : full);
        // An empty result marks a path the host cannot reach, which CompilerCommand reports as
        // "can not reach" followed by the path.
        if (full.find("unreachable") != std::string::npos)
            return "";
        // Dropping "C:\" and turning each backslash into a slash keeps doubled backslashes
        // doubled: "C:\My p\\N.dll" becomes "/c/My p//N.dll".
        std::string host = "/c/" + full.substr(3);
        for (char& c : host)
            if (c == '\\')
                c = '/';
        return host;
    }
    bool FileExists(const std::string& windowsPath) override { return m_existing.count(windowsPath) != 0; }

    std::set<std::string> m_existing;
};

// The compiler and archiver paths, which the expected commands show as argv[0].
const ToolSettings kSettings{"/usr/bin/cc", "/usr/bin/ar"};

using Args = std::vector<std::string>;

}  // namespace

// The arguments of the build commands' lines, as the standard rules split
// them, become one cross-compiler command each.
TEST(VcToolArguments, CompilerCommands)
{
    FakePaths paths;
    // With this library present, the expected commands pass it as -l:wendrelMTD.lib, while
    // wsock32.lib, absent here, becomes -lwsock32.
    paths.m_existing.insert("C:\\My p\\\\lib\\bin\\win32\\wendrelMTD.lib");
    // In the expected output /MD vanishes, /W3 becomes -Wall, /D values become -D and each /I
    // folder becomes -I with its host path.
    const Args common = {"/MD", "/W3", "/I", "./", "/I", "C:\\My p\\\\lib\\include", "/O2", "/D", "WIN32", "/D_DEBUG"};
    auto with = [&](Args more) {
        Args args = common;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    struct Case
    {
        const char* label;
        Args args;
        Args argv;
        std::string output;
    };
    Args dll = with({"/D_USRDLL", "/FeC:\\My p\\\\N.dll", "C:\\My p\\\\N_api.c", "/link", "/nologo", "/DLL",
                     "/subsystem:windows", "/incremental:no", "/machine:I386", "/LIBPATH:C:\\My p\\\\lib\\bin\\win32",
                     "wendrelMTD.lib", "wsock32.lib"});
    // The output is the Windows path of what gets built; with no /Fe the program is named after
    // its source, relative like it, as "x.exe".
    const Case cases[] = {
        {"object", {"/c", "/MD", "/W3", "/I", "./", "/O2", "/D", "WIN32", "/D_LIB", "/FoC:\\My p\\\\NS.obj", "C:\\My p\\\\N_api.c"},
         {"/usr/bin/cc", "-c", "-Wall", "-O2", "-DWIN32", "-D_LIB", "-I/c/p/", "-o", "/c/My p//NS.obj", "/c/My p//N_api.c"},
         "C:\\My p\\\\NS.obj"},
        {"dll", dll,
         {"/usr/bin/cc", "-Wall", "-O2", "-DWIN32", "-D_DEBUG", "-D_USRDLL", "-I/c/p/", "-I/c/My p//lib/include", "-o",
          "/c/My p//N.dll", "/c/My p//N_api.c", "-shared", "-Wl,--out-implib,/c/My p//N.lib",
          "-L/c/My p//lib/bin/win32", "-l:wendrelMTD.lib", "-lwsock32", "-lws2_32", "-static"},
         "C:\\My p\\\\N.dll"},
        {"console program", with({"/FeC:\\My p\\\\N_demo.exe", "C:\\My p\\\\N_api.c", "C:\\My p\\\\N_api_demo.c", "/link",
                                  "/subsystem:console", "/LIBPATH:C:\\My p\\\\lib\\bin\\win32", "wendrelMTD.lib"}),
         {"/usr/bin/cc", "-Wall", "-O2", "-DWIN32", "-D_DEBUG", "-I/c/p/", "-I/c/My p//lib/include", "-o",
          "/c/My p//N_demo.exe", "/c/My p//N_api.c", "/c/My p//N_api_demo.c", "-L/c/My p//lib/bin/win32",
          "-l:wendrelMTD.lib", "-static"},
         "C:\\My p\\\\N_demo.exe"},
        {"windows program named by its source", with({"x.c"}),
         {"/usr/bin/cc", "-Wall", "-O2", "-DWIN32", "-D_DEBUG", "-I/c/p/", "-I/c/My p//lib/include", "-o", "/c/p/x.exe",
          "/c/p/x.c", "-static"},
         "x.exe"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        HostCommand command = CompilerCommand(c.args, paths, kSettings);
        EXPECT_EQ(command.error, "");
        EXPECT_EQ(command.argv, c.argv);
        EXPECT_EQ(command.output, c.output);
    }
}

TEST(VcToolArguments, CompilerRefusals)
{
    FakePaths paths;
    struct Case
    {
        const char* label;
        Args args;
        const char* error;
    };
    // Each case carries one fault only, so the error text shows which check refused it.
    const Case cases[] = {
        {"no source", {"/c", "/O2"}, "no source file"},
        {"unknown option", {"/Zi", "a.c"}, "unknown option /Zi"},
        {"unknown linker option", {"a.c", "/link", "/LTCG"}, "unknown linker option /LTCG"},
        {"option without value", {"a.c", "/I"}, "/I needs a folder"},
        {"unreachable path", {"C:\\unreachable\\a.c"}, "can not reach C:\\unreachable\\a.c"},
        {"one object for two sources", {"/c", "/Foa.obj", "a.c", "b.c"}, "/Fo names one object for one source file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        HostCommand command = CompilerCommand(c.args, paths, kSettings);
        EXPECT_EQ(command.error, c.error);
        EXPECT_TRUE(command.argv.empty());
    }
}

TEST(VcToolArguments, LibrarianCommands)
{
    FakePaths paths;
    struct Case
    {
        const char* label;
        Args args;
        Args argv;
        std::string output;
        std::string error;
    };
    // Without /OUT the library takes the first object's path with .lib in place of .obj; relative
    // objects resolve under C:\p.
    const Case cases[] = {
        {"beside the object", {"C:\\My p\\\\NS.obj"}, {"/usr/bin/ar", "rcs", "/c/My p//NS.lib", "/c/My p//NS.obj"},
         "C:\\My p\\\\NS.lib", ""},
        {"named", {"/nologo", "/OUT:C:\\l\\x.lib", "a.obj", "b.obj"},
         {"/usr/bin/ar", "rcs", "/c/l/x.lib", "/c/p/a.obj", "/c/p/b.obj"}, "C:\\l\\x.lib", ""},
        {"no object", {"/nologo"}, {}, "", "no object file"},
        {"unknown option", {"/LTCG", "a.obj"}, {}, "", "unknown option /LTCG"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        HostCommand command = LibrarianCommand(c.args, paths, kSettings);
        EXPECT_EQ(command.error, c.error);
        EXPECT_EQ(command.argv, c.argv);
        EXPECT_EQ(command.output, c.output);
    }
}
