// Feeds arbitrary bytes to the XML tree reader and the solution reader, in
// memory and as a file read in chunks. Every project that loads must save to
// a file and read back equal to itself; a failed load says why.

#include "SolutionFile.h"
#include "XcfgTree.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const std::string& Folder()
{
    static const std::string s_folder = [] {
        auto folder = std::filesystem::temp_directory_path() / ("lantrove-solution-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        return folder.string() + "/";
    }();
    return s_folder;
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    XcfgTree tree;
    if (XcfgLoadBuffer(&tree, reinterpret_cast<const char*>(data), size) == XCFG_OK)
    {
        int value = 0;
        char text[64];
        XcfgGetInt(tree.root, nullptr, &value);
        XcfgGetString(tree.root, nullptr, text, sizeof text);
    }

    // The file as Open reads it: in chunks, the failures with their reasons.
    const std::string path = Folder() + "input.apb";
    WriteFile(path, data, size);
    SolutionLoad load = LoadSolutionFile(path, {});
    if (load.projects.empty() && load.error.find('\n') == std::string::npos &&
        load.error.find("protocol already exist") == std::string::npos)
        std::abort();  // a failed open names the file and the reason
    for (const auto& project : load.projects)
    {
        if (!UnstorableProjectMessage(*project).empty())
            std::abort();  // what was read must save again
        const std::string saved = Folder() + project->name.str() + ".apb";
        if (!SaveSolutionFile(*project, saved).empty())
            std::abort();
        SolutionLoad reload = LoadSolutionFile(saved, {});
        if (!reload.error.empty() || reload.projects.size() != 1 || *reload.projects[0] != *project)
            std::abort();
        std::filesystem::remove(saved);
    }
    return 0;
}
