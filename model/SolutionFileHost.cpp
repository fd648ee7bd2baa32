/*
 * Adds each project read from a solution file to the host, then shows any failure once.
 */
#include "SolutionFileHost.h"

#include "SolutionFile.h"

void ReadSolutionFile(const std::string& path, SolutionFileHost& host)
{
    SolutionLoad load = LoadSolutionFile(path, host.OpenProjectNames());
    for (auto& project : load.projects)
    {
        host.AddLoadedProject(std::move(project), path);
        host.AddToRecentFileList(path);
    }
    // Projects read before a failure stay added.
    if (!load.error.empty())
        host.ShowError(load.error);
}
