// The end-to-end suite: starts the packaged program as its own process and
// drives it with real mouse and key input only, checking what shows in its
// windows, what lands on disk, and pictures of the screen.
//
//   lantrove_e2e <program> <work folder> <picture folder> [scenario...]
//
// <program> is the packaged Lantrove.exe; the work folder is emptied and
// holds the projects the scenarios make. Exit code 0 when every check held.
#include "E2eApp.h"
#include "E2eSupport.h"

#include <objbase.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace e2e;

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: lantrove_e2e <program> <work folder> <picture folder> [scenario...]\n");
        return 2;
    }
    Settings settings;
    settings.program = argv[1];
    settings.work = argv[2];
    settings.pictures = argv[3];
    std::vector<std::string> only(argv + 4, argv + argc);

    CoInitialize(nullptr);
    int ran = 0;
    for (const Scenario& scenario : Scenarios())
    {
        bool chosen = only.empty() && !scenario.onlyByName;
        for (const std::string& name : only)
            chosen = chosen || name == scenario.name;
        if (!chosen)
            continue;
        const int before = FailureCount();
        const DWORD start = GetTickCount();
        Log("[ RUN  ] " + std::string(scenario.name));
        RemoveTree(settings.work);
        CreateDirectoryA(settings.work.c_str(), nullptr);
        scenario.run(settings);
        Log(std::string(FailureCount() == before ? "[  OK  ] " : "[FAILED] ") + scenario.name + " (" +
            std::to_string((GetTickCount() - start) / 1000.0).substr(0, 4) + " s)");
        ++ran;
    }
    CoUninitialize();
    if (!ran)
    {
        Log("no scenario chosen");
        return 2;
    }
    Log(FailureCount() ? "E2E FAILED: " + std::to_string(FailureCount()) + " failed checks" : "E2E PASSED");
    return FailureCount() ? 1 : 0;
}
