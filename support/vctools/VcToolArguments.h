#pragma once

#include <string>
#include <vector>

// The stand-ins of the compiler (cl.exe) and the librarian (lib.exe) turn
// their arguments, as the standard rules split a command line, into one
// command of the compiler host: the mingw cross compiler or archiver, with
// the host's own paths.

// Where the stand-ins find files: Windows paths, relative to the current
// folder or full, in the host's form.
class ToolPaths
{
public:
    virtual ~ToolPaths() = default;
    // "" when the path cannot be reached from the host.
    virtual std::string HostPath(const std::string& windowsPath) = 0;
    virtual bool FileExists(const std::string& windowsPath) = 0;
};

struct ToolSettings
{
    std::string compiler;  // the cross compiler driver, a host path
    std::string archiver;  // its archiver
};

struct HostCommand
{
    std::vector<std::string> argv;  // program first, host paths
    std::string output;             // the Windows path of the file the command makes
    std::string error;              // why the arguments cannot be built; argv is then empty
};

// cl.exe: /c, /I, /D, /O1, /O2, /Ox, /Od, /W0 to /W4, /MD, /MT, /nologo,
// /Fo, /Fe, source and object files, and after /link: /DLL, /OUT:,
// /LIBPATH:, /subsystem:, /nologo, /incremental:, /machine:, /debug and
// libraries. A DLL gets its import library beside it (the DLL's name with
// ".lib"). A library found in a /LIBPATH: folder is linked by its file name;
// others are the host's system libraries, named without ".lib".
HostCommand CompilerCommand(const std::vector<std::string>& args, ToolPaths& paths, const ToolSettings& settings);

// lib.exe: objects, /OUT:, /nologo, /machine:. Without /OUT: the library is
// the first object's path with ".lib". The caller deletes an old library
// first: the archiver would keep its members.
HostCommand LibrarianCommand(const std::vector<std::string>& args, ToolPaths& paths, const ToolSettings& settings);
