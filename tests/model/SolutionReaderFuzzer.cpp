// Feeds arbitrary bytes to the XML tree reader and the solution reader. Every
// project that loads must write out and read back equal to itself.

#include "SolutionFile.h"
#include "XcfgTree.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    XcfgTree tree;
    if (XcfgLoadBuffer(&tree, reinterpret_cast<const char*>(data), size) != XCFG_OK)
        return 0;
    int value = 0;
    char text[64];
    XcfgGetInt(tree.root, nullptr, &value);
    XcfgGetString(tree.root, nullptr, text, sizeof text);

    SolutionLoad load = LoadSolutionTree(tree, "", {});
    for (const auto& project : load.projects)
    {
        if (!UnstorableProjectMessage(*project).empty())
            std::abort();  // what was read must save again
        const std::string written = FormatSolutionFile(*project);
        XcfgTree again;
        if (XcfgLoadBuffer(&again, written.data(), written.size()) != XCFG_OK)
            std::abort();
        SolutionLoad reload = LoadSolutionTree(again, "", {});
        if (!reload.error.empty() || reload.projects.size() != 1 || *reload.projects[0] != *project)
            std::abort();
    }
    return 0;
}
