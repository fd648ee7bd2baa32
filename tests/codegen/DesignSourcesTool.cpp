// Writes the generated code of the designs that the fuzzer and the benchmarks
// compile in, and seed messages for the fuzzer, into a folder: the build runs
// it, so the code they test is always the generator's current output.
//
// Usage: codegen_design_sources <folder>

#include "ApiGenerator.h"
#include "CodegenTestHelpers.h"
#include "FuzzInput.h"
#include "MessageValues.h"
#include "ReferenceEncoder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool WriteFile(const fs::path& path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}

bool WriteProject(const fs::path& folder, ProjectRecord project)
{
    if (GenerateProjectTexts(project) != GENERATION_OK)
        return false;
    std::string name = project.name.str();
    return WriteFile(folder / (name + "_api.h"), g_HeaderBuffer.View()) &&
           WriteFile(folder / (name + "_api.c"), g_SourceBuffer.View());
}

// Every message of the design, each alone and all in one input.
bool WriteSeeds(const fs::path& folder, const ProjectRecord& project, FuzzTransport transport)
{
    std::vector<std::vector<std::uint8_t>> messages;
    for (std::size_t packet = 0; packet < project.packets.size(); ++packet)
        for (Fill fill : {Fill::Minimum, Fill::Maximum, Fill::Mixed})
            messages.push_back(EncodeMessage(project, packet, MakeMessageValues(project, packet, fill)).bytes);
    std::string prefix = transport == FuzzTransport::Tcp ? "tcp-" : "udp-";
    for (std::size_t i = 0; i < messages.size(); ++i)
        if (!WriteFile(folder / (prefix + std::to_string(i)), FuzzInputOf(transport, {messages[i]})))
            return false;
    return WriteFile(folder / (prefix + "all"), FuzzInputOf(transport, messages));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    fs::path folder = argv[1];
    fs::create_directories(folder / "corpus");
    ProjectRecord tcp = RichDesign("RichTcp", PROTOCOL_TCP);
    ProjectRecord udp = RichDesign("RichUdp", PROTOCOL_UDP);
    bool written = WriteProject(folder, tcp) && WriteProject(folder, udp) && WriteProject(folder, TypicalDesign()) &&
                   WriteSeeds(folder / "corpus", tcp, FuzzTransport::Tcp) &&
                   WriteSeeds(folder / "corpus", udp, FuzzTransport::Udp);
    if (!written)
    {
        std::fprintf(stderr, "cannot generate the designs into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
