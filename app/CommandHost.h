#pragma once

#include "ProtocolRecords.h"

#include <string>
#include <vector>

// What the generation and build commands need of the main frame: the
// solution, the Save command, the solution-file writer, the message box and
// the two folders and the compiler path it knows.
class CommandHost
{
public:
    virtual ~CommandHost() = default;

    // The solution tree's current project; nullptr when there is none.
    virtual ProjectRecord* CurrentProject() = 0;
    // Every project of the solution, in list order.
    virtual std::vector<ProjectRecord*> Projects() = 0;
    // The Save command: the current project's solution file and its visible tabs.
    virtual void SaveCurrentProject() = 0;
    virtual void WriteSolutionFile(const ProjectRecord& project) = 0;
    // A modal message box captioned "ERROR!" with the error icon.
    virtual void ShowError(const std::string& message) = 0;
    // The folder of the program, ending in its separator.
    virtual std::string ProgramFolder() const = 0;
    // The configured path of vcvars32.bat; empty when none is set.
    virtual std::string CompilerPath() const = 0;
};
