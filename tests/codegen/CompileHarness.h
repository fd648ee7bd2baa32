#pragma once

#include "ProtocolRecords.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// Builds and runs generated C code in a fresh temporary folder, for the tests
// of the native preset: gcc with -Wall -Wextra and AddressSanitizer and
// UBSan for Linux, mingw for Windows, whose programs run under Wine
// (scripts/wine-run.sh). The support library's stand-in (support/) is
// compiled into every program. Typical use:
//
//     CompileHarness build("loopback");
//     build.WriteGeneratedFiles(project);          // after GenerateApiHeader/Source
//     build.WriteFile("driver.c", driverText);
//     ToolResult made = build.Build(Compiler::Gcc, {"Chat_api.c", "driver.c"}, "driver");
//     ASSERT_TRUE(made.ok()) << made;              // prints the command and the compiler's messages
//     ToolResult ran = build.Run(Compiler::Gcc, "driver", {"arg"});
//     EXPECT_EQ(ran.exit_code, 0) << ran;
//
// Builds are slow (mingw parses windows.h each time): RunInParallel runs
// independent jobs, each on a harness of its own, on all cores.
//
// The folder is removed when the harness goes, unless the environment sets
// LANTROVE_KEEP_GENERATED (then its path is printed).

enum class Compiler { Gcc, Mingw };

struct ToolResult
{
    std::string command;  // the command line, for messages
    int exit_code = -1;   // the program's; 124 when the time-out ended it
    std::string output;   // standard output and standard error, in order
    bool ok() const { return exit_code == 0; }
};
// Writes the command, the exit code and the output, for assertion messages.
std::ostream& operator<<(std::ostream& out, const ToolResult& result);

struct BuildOptions
{
    std::vector<std::string> flags;  // extra compiler flags (-D..., -O2, ...)
    bool sanitize = true;            // gcc only: AddressSanitizer and UBSan
    bool with_support = true;        // compile the stand-in's sources in
    bool support_headers = true;     // the stand-in's headers; else only the folder's own
};

class CompileHarness
{
public:
    explicit CompileHarness(std::string_view label);
    ~CompileHarness();
    CompileHarness(const CompileHarness&) = delete;
    CompileHarness& operator=(const CompileHarness&) = delete;

    const std::string& Folder() const { return m_folder; }
    std::string PathOf(std::string_view file) const;

    void WriteFile(std::string_view name, std::string_view text);
    // {project}_api.h, _api.c and _api_demo.c from the generator's buffers.
    void WriteGeneratedFiles(const ProjectRecord& project);
    // Lays out lib/ (headers and static libraries) in the folder and puts
    // Make.rules beside it, as the Makefile command does in a project folder.
    ToolResult InstallSupportLibrary();

    // Compiles a source file of the folder to an object, without linking.
    ToolResult CompileOnly(Compiler compiler, std::string_view source, const BuildOptions& options = {});
    // Compiles and links sources of the folder into the program exe (".exe"
    // is added for mingw).
    ToolResult Build(Compiler compiler, const std::vector<std::string>& sources, std::string_view exe,
                     const BuildOptions& options = {});
    // Runs a program built here, natively or under Wine, in the folder. The
    // limit only stops a hang: under Wine on a loaded machine a run that
    // passes may take well over half a minute.
    ToolResult Run(Compiler compiler, std::string_view exe, const std::vector<std::string>& args = {},
                   int timeout_seconds = 120);
    // Runs any command in the folder (make, for example).
    ToolResult RunCommand(const std::vector<std::string>& argv, int timeout_seconds = 60);

private:
    std::vector<std::string> CompilerCommand(Compiler compiler, const BuildOptions& options, bool link) const;
    std::string ProgramName(Compiler compiler, std::string_view exe) const;

    std::string m_folder;
    int m_nCommands = 0;  // numbers the output files of the commands
};

// Runs the jobs on up to as many threads as there are cores and returns their
// results in the jobs' order. Jobs must not touch the generator's buffers.
std::vector<ToolResult> RunInParallel(const std::vector<std::function<ToolResult()>>& jobs);
