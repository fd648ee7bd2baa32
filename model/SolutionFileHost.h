#pragma once

#include "ProtocolRecords.h"

#include <memory>
#include <string>
#include <vector>

// What reading a solution file needs of the application: the names of the
// open projects, a place for each loaded project (the solution list and its
// items in the solution tree), the recent-file list and the message box.
class SolutionFileHost
{
public:
    virtual ~SolutionFileHost() = default;

    virtual std::vector<std::string> OpenProjectNames() const = 0;
    // Appends the project, read from the solution file `file`, to the
    // solution and its items to the tree.
    virtual void AddLoadedProject(std::unique_ptr<ProjectRecord> project, const std::string& file) = 0;
    virtual void AddToRecentFileList(const std::string& path) = 0;
    // A modal "ERROR!" message box.
    virtual void ShowError(const std::string& message) = 0;
};

// Reads every project of the file into the host: each one read before a
// failure is added and puts the path on the recent-file list; a failure is
// shown once, and nothing after it is read.
void ReadSolutionFile(const std::string& path, SolutionFileHost& host);
