#pragma once

#include "BuildCommandLines.h"
#include "ToolLauncher.h"

#include <string>

class CommandHost;
class FileOperations;
class OutputPane;

// The Build menu's commands on the current project (nothing happens without
// one). Compile and Compile Demo need the compiler path: without it they show
// "vc++ file vcvars32.bat must be located before compile! " and touch
// nothing. They delete the old outputs, save the project, set the output pane
// to "Start Compiling...\r\n" and start the tools hidden without waiting; when
// the tools end, the pane says "Successfully Compiled" only for exit code 0
// with the output file made, otherwise why the build failed, followed by the
// tools' own output.
class BuildCommands
{
public:
    BuildCommands(CommandHost& host, OutputPane& output, FileOperations& files, ToolLauncher& tools)
        : m_host(host), m_output(output), m_files(files), m_tools(tools)
    {
    }

    // The project's library: L\NS.lib (static) or L\N.dll with L\N.lib.
    void OnBuildCompile();
    // L\N_demo.exe.
    void OnBuildCompileDemo();
    // Starts L\N_demo.exe shown; the output pane says so when it cannot be
    // started (a missing program), and nothing otherwise.
    void OnBuildRunDemo();
    // Writes L\Makefile and copies the program's make\Make.rules beside it.
    void OnBuildGenerateMakefile();

    // A build started and not yet reported; Compile and Compile Demo are
    // disabled meanwhile (its outputs are being written).
    bool IsBuilding() const { return m_bBuilding; }

private:
    bool CheckCompilerPath();
    // false (with the pane saying why) when an old output stays: a failed
    // build must not leave it to pass for new.
    bool DeleteOldOutputs(const BuildJob& job);
    void StartBuild(const BuildJob& job, const std::string& folder);

    CommandHost& m_host;
    OutputPane& m_output;
    FileOperations& m_files;
    ToolLauncher& m_tools;
    bool m_bBuilding = false;
};

// The message of a build command without a compiler path.
extern const char kNoCompilerPathMessage[];

// The output pane's text when a build's tools have ended.
std::string BuildOutcomeText(const ToolOutcome& outcome, const std::string& outputFile, bool outputMade);

// Copies the program's "lib" folder (the support library's headers and
// libraries) into a new project's folder as "lib". "" on success, otherwise
// the message of the failure.
std::string CopySupportLibrary(FileOperations& files, const std::string& programFolder,
                               const std::string& projectFolder);
