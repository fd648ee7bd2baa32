// Writes the generated code of the designs that the fuzzer and the benchmarks
// compile in, the fuzzer's glue for each fuzzed design (FuzzDesigns.c, see
// FuzzDesigns.h) and seed messages for the fuzzer, into a folder: the build
// runs it, so the code they test is always the generator's current output.
//
// Usage: codegen_design_sources <folder> <fuzzed project name>...
// A fuzzed project is RichTcp, RichUdp or a loopback design's project.

#include "ApiGenerator.h"
#include "CodegenTestHelpers.h"
#include "GeneratedNames.h"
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

// Binary mode with truncation makes a rerun replace the earlier file byte for byte; the stream's
// state is false if the open or any write failed.
bool WriteFile(const fs::path& path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}

// Generation fills the shared buffers g_HeaderBuffer, g_SourceBuffer and g_DemoBuffer. All three
// files must therefore be written before the next project is generated. A non-empty refusal text
// is printed, and then nothing is written.
bool WriteProject(const fs::path& folder, ProjectRecord project)
{
    const std::string refusal = GenerateProjectTexts(project);
    if (!refusal.empty())
    {
        std::fprintf(stderr, "%s: %s", project.name.c_str(), refusal.c_str());
        return false;
    }
    std::string name = project.name.str();
    // The demonstration program is written as {name}_demo.c here.
    return WriteFile(folder / (name + "_api.h"), g_HeaderBuffer.View()) &&
           WriteFile(folder / (name + "_api.c"), g_SourceBuffer.View()) &&
           WriteFile(folder / (name + "_demo.c"), g_DemoBuffer.View());
}

FuzzTransport TransportOf(const ProjectRecord& project)
{
    // Every protocol other than TCP is fuzzed as UDP.
    return project.protocol_based == PROTOCOL_TCP ? FuzzTransport::Tcp : FuzzTransport::Udp;
}

// Every message of the design, each alone and all in one input; for UDP also
// an empty datagram.
bool WriteSeeds(const fs::path& folder, const ProjectRecord& project, std::size_t design)
{
    const FuzzTransport transport = TransportOf(project);
    std::vector<std::vector<std::uint8_t>> messages;
    // There are three seeds per packet, ordered packet by packet and then Minimum, Maximum, Mixed.
    // For example, a design of two packets gives the files prefix-0 to prefix-5.
    for (std::size_t packet = 0; packet < project.packets.size(); ++packet)
        for (Fill fill : {Fill::Minimum, Fill::Maximum, Fill::Mixed})
            messages.push_back(EncodeMessage(project, packet, MakeMessageValues(project, packet, fill)).bytes);
    const std::string prefix = project.name.str() + "-";
    for (std::size_t i = 0; i < messages.size(); ++i)
        if (!WriteFile(folder / (prefix + std::to_string(i)), FuzzInputOf(design, transport, {messages[i]})))
            return false;
    // A single empty message gives the design byte followed by the size bytes 00 00, which is one
    // empty datagram.
    if (transport == FuzzTransport::Udp && !WriteFile(folder / (prefix + "empty"), FuzzInputOf(design, transport, {{}})))
        return false;
    // The last seed puts every message in one input, so the fuzzer also starts from several
    // messages read one after another.
    return WriteFile(folder / (prefix + "all"), FuzzInputOf(design, transport, messages));
}

// Only byte-unit fields of the char-pointer type get free() in the release functions.
bool IsStringArray(const FieldRecord& field) { return field.unit == UNIT_BYTE && field.datatype == kCharPointerType; }

// The glue of one design: static functions named after the project.
std::string DesignGlue(const ProjectRecord& project)
{
    const std::string name = project.name.str();
    const std::string upper = UpperName(name);
    std::string c;
    for (const PacketRecord& packet : project.packets)
    {
        // "(void)pk" keeps the release function free of an unused-parameter warning when neither
        // the head nor the packet has a string field.
        c += "static void " + name + "_fuzz_release_" + packet.name.str() + "(" + name + "_" + packet.name.str() +
             " *pk)\n{\n";
        for (const FieldRecord& field : project.head)
            if (IsStringArray(field))
                c += "    free(pk->head." + field.name.str() + ");\n";
        for (const FieldRecord& field : packet.fields)
            if (IsStringArray(field))
                c += "    free(pk->" + field.name.str() + ");\n";
        c += "    (void)pk;\n}\n\n";
    }
    c += "static int " + name + "_fuzz_receive(int *packet, int *send_result)\n{\n";
    c += "    " + name + "_trans trans;\n    " + name + "_upacket upk;\n    int result;\n";
    // Zeroing upk first makes every pointer field null, so the release call frees only what the
    // decoder set.
    c += "    memset(&trans, 0, sizeof(trans));\n    memset(&upk, 0, sizeof(upk));\n";
    // The caller sees packet -1 and send result 0 whenever the read fails or no case matches.
    c += "    *packet = -1;\n    *send_result = 0;\n";
    c += "    result = " + name + "_read_packet(&trans, &upk, 1);\n";
    c += "    if (result != 0)\n        return result;\n";
    // The calls run in this order: record the index, print the head and the body, send the packet
    // again, and then free its strings. The release comes last because the send still reads those
    // fields.
    auto handle = [&](std::size_t i, const std::string& indent) {
        const std::string k = project.packets[i].name.str();
        std::string text = indent + "*packet = " + std::to_string(i) + ";\n";
        text += indent + name + "_print_head(&upk." + k + ".head);\n";
        text += indent + name + "_print_" + k + "(&upk." + k + ");\n";
        text += indent + "*send_result = " + name + "_" + k + "_send(&trans, &upk." + k + ", 1);\n";
        text += indent + name + "_fuzz_release_" + k + "(&upk." + k + ");\n";
        return text;
    };
    // The first head field of the packet-type kind chooses the decoded packet.
    const FieldRecord* type_field = nullptr;
    for (const FieldRecord& field : project.head)
        if (field.type == FIELD_PACKET_TYPE)
        {
            type_field = &field;
            break;
        }
    if (type_field)
    {
        c += "    switch (upk." + type_field->name.str() + ") {\n";
        for (std::size_t i = 0; i < project.packets.size(); ++i)
            if (!project.packets[i].ptype.empty())
                c += "    case " + upper + "_" + UpperName(project.packets[i].name) + ":\n" + handle(i, "        ") +
                     "        break;\n";
        c += "    default:\n        break;\n    }\n";
    }
    else if (!project.packets.empty())
        c += handle(0, "    ");
    c += "    return result;\n}\n\n";
    return c;
}

// The table keeps the order of the fuzzed designs, which is the index main passes to WriteSeeds as
// the design byte. This way each seed's first byte selects its own design's glue.
std::string FuzzDesignsText(const std::vector<ProjectRecord>& designs)
{
    std::string c = "/* Made by codegen_design_sources: the receive fuzzer's glue. */\n";
    c += "#include \"FuzzDesigns.h\"\n\n";
    for (const ProjectRecord& project : designs)
        c += "#include \"" + project.name.str() + "_api.h\"\n";
    c += "\n#include <stdlib.h>\n#include <string.h>\n\n";
    for (const ProjectRecord& project : designs)
        c += DesignGlue(project);
    c += "const struct fuzz_design fuzz_designs[] = {\n";
    for (const ProjectRecord& project : designs)
        c += "    {\"" + project.name.str() + "\", " + (TransportOf(project) == FuzzTransport::Udp ? "1" : "0") + ", " +
             project.name.str() + "_fuzz_receive},\n";
    c += "};\nconst int fuzz_design_count = " + std::to_string(designs.size()) + ";\n";
    return c;
}

// The design whose project has that name, among the rich designs and the
// loopback designs.
bool FindDesign(std::string_view name, ProjectRecord* found)
{
    // Every call builds all known designs; the first match by name is moved into *found, and on no
    // match *found is left as it was.
    std::vector<ProjectRecord> known = {RichDesign("RichTcp", PROTOCOL_TCP), RichDesign("RichUdp", PROTOCOL_UDP)};
    for (NamedDesign& design : LoopbackDesigns())
        known.push_back(std::move(design.project));
    for (ProjectRecord& project : known)
        if (project.name == name)
        {
            *found = std::move(project);
            return true;
        }
    return false;
}

}  // namespace

// Exits with 2 on bad usage and 1 on an unknown name or a failed write; the corpus folder is made
// before anything is written.
int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s <folder> <fuzzed project name>...\n", argv[0]);
        return 2;
    }
    fs::path folder = argv[1];
    fs::create_directories(folder / "corpus");
    std::vector<ProjectRecord> fuzzed;
    for (int i = 2; i < argc; ++i)
    {
        ProjectRecord project;
        if (!FindDesign(argv[i], &project))
        {
            std::fprintf(stderr, "no design of the project %s\n", argv[i]);
            return 1;
        }
        fuzzed.push_back(std::move(project));
    }
    // The typical design is always written, even when no fuzzed names are given.
    bool written = WriteProject(folder, TypicalDesign());
    // The loop stops at the first failure; i is both the design's place in fuzz_designs and its
    // seeds' first byte.
    for (std::size_t i = 0; written && i < fuzzed.size(); ++i)
        written = WriteProject(folder, fuzzed[i]) && WriteSeeds(folder / "corpus", fuzzed[i], i);
    written = written && WriteFile(folder / "FuzzDesigns.c", FuzzDesignsText(fuzzed));
    if (!written)
    {
        std::fprintf(stderr, "cannot generate the designs into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
