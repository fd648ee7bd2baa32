#pragma once

#include "VcToolArguments.h"

#include <string>
#include <vector>

// The compiler host as the stand-ins reach it under Wine: Windows paths turn
// into the host's through Wine's own path conversion, and host commands run
// as programs of the host. A Windows program gets no handle of a host
// process, so it cannot wait for one or read its exit code: the command runs
// in a shell script that writes its output to a log and then its exit code
// to a status file, in a fresh folder of the temporary folder, and the
// stand-in waits for the status file.
class WineToolPaths : public ToolPaths
{
public:
    std::string HostPath(const std::string& windowsPath) override;
    bool FileExists(const std::string& windowsPath) override;
};

struct HostRun
{
    int exitCode = -1;
    std::string output;  // the command's standard output and error
    std::string error;   // why the command could not be run
};

// Runs the host command in the current folder and waits for its status, at
// most `timeoutMs`.
HostRun RunHostCommand(const std::vector<std::string>& argv, unsigned long timeoutMs);

// Runs the translated command of a stand-in and reports as the tool does:
// its output on standard output, a failure on standard error; the exit code.
int RunToolCommand(const char* tool, const HostCommand& command);
