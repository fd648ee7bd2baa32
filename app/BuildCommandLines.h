#pragma once

#include "ProtocolRecords.h"

#include <string>
#include <string_view>
#include <vector>

// The command lines of the build commands. V is the path of vcvars32.bat, L
// the project folder (ending in a backslash), N the project name. Every path
// is quoted and none ends in a backslash before its closing quote, so the
// standard argument rules read each one whole, blanks included; a path built
// as L, "\" and a file name holds a doubled backslash, which the file system
// accepts. The lines run through the command processor, which runs
// vcvars32.bat and then the tools chained with "&".

struct BuildJob
{
    std::string commandLine;
    std::vector<std::string> deletes;  // old outputs, deleted before the build (a missing one is no error)
    std::string output;                // the file a successful build leaves
};

// cl.exe /c to L\NS.obj, then lib.exe to L\NS.lib.
BuildJob StaticLibraryJob(std::string_view compilerPath, const ProjectRecord& project);
// cl.exe to L\N.dll with its import library L\N.lib.
BuildJob DllJob(std::string_view compilerPath, const ProjectRecord& project);
// The project's library: static for library_type 1, a DLL otherwise.
BuildJob LibraryJob(std::string_view compilerPath, const ProjectRecord& project);
// cl.exe to L\N_demo.exe from the source and the demonstration program.
BuildJob DemoJob(std::string_view compilerPath, const ProjectRecord& project);
// "L\N_demo.exe", quoted.
std::string RunDemoCommandLine(const ProjectRecord& project);

// A folder path as a quoted argument: without its trailing backslashes.
std::string QuotedFolder(std::string_view folder);
