// Feeds arbitrary bytes to the XML tree reader and the solution reader, in
// memory and as a file read in chunks. The solution reader, which reads each
// element as the parse meets it, must give what a walk over the whole tree
// gives: the same message, reason and projects. Every project that loads must
// save to a file and read back equal to itself; a failed load says why.

#include "SolutionFile.h"
#include "XcfgTree.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Creates the folder once, on the first call, through a function-local static, and reuses it after
// that. The process id in the name keeps parallel fuzzing processes out of each other's files. The
// trailing slash lets callers append a bare file name.
const std::string& Folder()
{
    static const std::string s_folder = [] {
        auto folder = std::filesystem::temp_directory_path() / ("lantrove-solution-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        return folder.string() + "/";
    }();
    return s_folder;
}

// Aborts instead of returning an error, because the run cannot go on without the file. The size
// check skips fwrite for an empty input, which leaves a file of zero bytes.
void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}

// ---- the reference: the project read from the whole tree ------------------

struct TreeReader
{
    // Text of the last failure. LoadTree copies it into load.reason after each project, so an
    // empty reason means the last project read had no fault.
    std::string reason;

    // Builds "the <name> of <place> <what>". For example, Fail("size", "field len in header", "is
    // missing") gives "the size of field len in header is missing". It returns false so that
    // callers can return its result directly.
    bool Fail(const char* name, const std::string& place, const std::string& what)
    {
        reason = "the " + std::string(name) + " of " + place + " " + what;
        return false;
    }

    // Asks XcfgGetText for at most N bytes. Not found is reported as missing, and any other result
    // that is not OK is reported as too long. With BoundedText<16> the message reads "is longer
    // than 15 characters", which leaves room for the terminator.
    template <std::size_t N>
    bool Text(const XcfgNode* node, const char* name, BoundedText<N>& out, const std::string& place)
    {
        std::string_view text;
        const int result = XcfgGetText(node, name, &text, N);
        if (result == XCFG_NOT_FOUND)
            return Fail(name, place, "is missing");
        if (result != XCFG_OK)
            return Fail(name, place, "is longer than " + std::to_string(N - 1) + " characters");
        out = text;
        return true;
    }

    // Checks presence first so that an absent attribute reads "is missing" and not the number
    // message. XcfgGetInt refuses signs and other non-digits. A value above max names itself and
    // the range, so unit="3" with max 2 gives "is 3, not one of 0 to 2".
    bool Code(const XcfgNode* node, const char* name, int max, int& out, const std::string& place)
    {
        XcfgAttribute attribute;
        if (XcfgFindAttribute(node, name, &attribute) != XCFG_OK)
            return Fail(name, place, "is missing");
        int value = 0;
        if (XcfgGetInt(node, name, &value) != XCFG_OK)
            return Fail(name, place, "is not a number from 0 to 2147483647");
        if (value > max)
            return Fail(name, place, "is " + std::to_string(value) + ", not one of 0 to " + std::to_string(max));
        out = value;
        return true;
    }

    // The name is read first because every later message names the field. The first check that
    // fails sets the reason, and the fuzzer compares reasons exactly, so the order of checks
    // matters. Header fields read variant before attribute, and packet fields read attribute
    // before variant.
    bool Field(const XcfgNode* node, FieldRecord& f, const PacketRecord* packet)
    {
        if (!Text(node, "name", f.name, packet ? "a field in packet " + packet->name.str() : "a field in header"))
            return false;
        const std::string place =
            "field " + f.name.str() + (packet ? " in packet " + packet->name.str() : std::string(" in header"));
        if (!Text(node, "size", f.size, place) || !Text(node, "max_number", f.max_number, place) ||
            !Code(node, "unit", 2, f.unit, place) || !Text(node, "datatype", f.datatype, place) ||
            !Code(node, "type", 4, f.type, place) || !Text(node, "related_count", f.related_count, place))
            return false;
        const bool codes = packet ? Code(node, "attribute", 1, f.attribute, place) && Code(node, "variant", 2, f.variant, place)
                                  : Code(node, "variant", 2, f.variant, place) && Code(node, "attribute", 1, f.attribute, place);
        return codes && Text(node, "related_len", f.related_len, place) && Text(node, "tag", f.tag, place);
    }

    // A field record is appended before it is read, so after a failure the vector ends with a
    // partly filled record. With no field child, node stays null and the result is true with no
    // fields.
    bool Fields(const XcfgNode* parent, std::vector<FieldRecord>& fields, const PacketRecord* packet)
    {
        const XcfgNode* node = nullptr;
        XcfgFindChild(&node, parent, 1, "field");
        for (; node; node = node->next_sibling)
            if (node->name == "field" && !Field(node, fields.emplace_back(), packet))
                return false;
        return true;
    }

    // Reads the six project attributes, then the head fields, then each packet in the body. The
    // first failure stops the read.
    bool Project(const XcfgNode* element, ProjectRecord& p)
    {
        const std::string place = "project " + p.name.str();
        const XcfgNode* head = nullptr;
        const XcfgNode* body = nullptr;
        if (!Code(element, "library_type", 1, p.library_type, place) ||
            !Code(element, "protocol_based", 1, p.protocol_based, place) ||
            !Code(element, "target_platform", 1, p.target_platform, place) ||
            !Code(element, "tlv_support", 1, p.tlv_support, place) ||
            !Text(element, "tag_datatype", p.tag_datatype, place) ||
            !Text(element, "length_datatype", p.length_datatype, place))
            return false;
        if (XcfgFindChild(&head, element, 1, "head") != XCFG_OK)
        {
            reason = place + " has no head element";
            return false;
        }
        if (!Fields(head, p.head, nullptr))
            return false;
        if (XcfgFindChild(&body, element, 1, "body") != XCFG_OK)
        {
            reason = place + " has no body element";
            return false;
        }
        // Only children named "packet" are read. A packet is appended before its name is read, so
        // field messages can name the packet that holds them.
        const XcfgNode* node = nullptr;
        XcfgFindChild(&node, body, 1, "packet");
        for (; node; node = node->next_sibling)
        {
            if (node->name != "packet")
                continue;
            PacketRecord& packet = p.packets.emplace_back();
            // hasbody has INT_MAX as its limit, so any value XcfgGetInt accepts passes.
            if (!Text(node, "name", packet.name, "a packet") ||
                !Text(node, "ptype", packet.ptype, "packet " + packet.name.str()) ||
                !Code(node, "hasbody", 2147483647, packet.hasbody, "packet " + packet.name.str()) ||
                !Fields(node, packet.fields, &packet))
                return false;
        }
        return true;
    }
};

// Reference reader: it loads the whole tree and then walks it. The error is preset and cleared
// only when the parse succeeds, the root is solution and a project child exists. A syntax error
// gives "line L, column C: text", and any other nonzero result is a system error number shown
// through strerror.
SolutionLoad LoadTree(const std::uint8_t* data, std::size_t size)
{
    SolutionLoad load;
    XcfgTree tree;
    const int result = XcfgLoadBuffer(&tree, reinterpret_cast<const char*>(data), size);
    const XcfgNode* element = nullptr;
    load.error = kInvalidProjectFile;
    if (result == XCFG_PARSE_FAILED)
        load.reason = "line " + std::to_string(tree.error.line) + ", column " + std::to_string(tree.error.column) +
                      ": " + tree.error.text;
    else if (result != XCFG_OK)
        load.reason = "it cannot be read: " + std::string(std::strerror(result));
    else if (XcfgCheckRootName(&tree, "solution") != XCFG_OK)
        load.reason = "its root element is not solution";
    else if (XcfgFindChild(&element, tree.root, 1, "project") != XCFG_OK)
        load.reason = "it holds no project element";
    else
        load.error.clear();
    // The loop ends at the first project that sets an error, so later projects are neither read
    // nor checked.
    for (; element && load.error.empty(); element = element->next_sibling)
    {
        if (element->name != "project")
            continue;
        auto project = std::make_unique<ProjectRecord>();
        TreeReader in;
        if (!in.Text(element, "name", project->name, "a project"))
            load.error = kInvalidProjectFile;
        else if (!IsProtocolName(project->name))
        {
            load.error = kInvalidProtocolName;
            in.reason = "the project name " + project->name.str() +
                        " is not a letter followed by up to 14 letters or digits";
        }
        else
        {
            // A name that matches an earlier project under SameProjectName sets the exists message
            // and leaves in.reason empty. The duplicate is then neither read nor added.
            for (const auto& loaded : load.projects)
                if (SameProjectName(loaded->name, project->name))
                    load.error = ProjectExistsMessage(project->name);
            if (load.error.empty() && !in.Project(element, *project))
                load.error = kInvalidProjectFile;
        }
        load.reason = in.reason;
        if (load.error.empty())
            load.projects.push_back(std::move(project));
    }
    return load;
}

// Equal only when the error, the reason, the count and every project, compared in order by value,
// all match.
bool SameLoad(const SolutionLoad& a, const SolutionLoad& b)
{
    if (a.error != b.error || a.reason != b.reason || a.projects.size() != b.projects.size())
        return false;
    for (std::size_t i = 0; i < a.projects.size(); ++i)
        if (*a.projects[i] != *b.projects[i])
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    XcfgTree tree;
    if (XcfgLoadBuffer(&tree, reinterpret_cast<const char*>(data), size) == XCFG_OK)
    {
        int value = 0;
        char text[64];
        // These results are ignored: the calls only run on whatever root the input gives, under
        // the sanitizers.
        XcfgGetInt(tree.root, nullptr, &value);
        XcfgGetString(tree.root, nullptr, text, sizeof text);
    }

    const SolutionLoad inMemory = LoadSolutionText(std::string_view(reinterpret_cast<const char*>(data), size), "", {});
    if (!SameLoad(inMemory, LoadTree(data, size)))
        std::abort();  // the element-by-element read differs from the tree's

    // The file as Open reads it: in chunks, the failures with their reasons.
    const std::string path = Folder() + "input.apb";
    WriteFile(path, data, size);
    SolutionLoad load = LoadSolutionFile(path, {});
    // A load that produced no project must carry a line break in its error, unless the error is
    // the message for a project that already exists.
    if (load.projects.empty() && load.error.find('\n') == std::string::npos &&
        load.error.find("protocol already exist") == std::string::npos)
        std::abort();  // a failed open names the file and the reason
    // The error text is not compared here, because the file read adds the file to it. The reason
    // and the project count must match the read from memory.
    if (load.reason != inMemory.reason || load.projects.size() != inMemory.projects.size())
        std::abort();  // the file reads as its bytes in memory
    for (const auto& project : load.projects)
    {
        if (!UnstorableProjectMessage(*project).empty())
            std::abort();  // what was read must save again
        // Each project is saved under its own name, and the name check has already passed. The
        // file is removed after the check, while input.apb is overwritten by every run.
        const std::string saved = Folder() + project->name.str() + ".apb";
        if (!SaveSolutionFile(*project, saved).empty())
            std::abort();
        // The reloaded file must give no error and exactly one project, equal to the one that was
        // saved.
        SolutionLoad reload = LoadSolutionFile(saved, {});
        if (!reload.error.empty() || reload.projects.size() != 1 || *reload.projects[0] != *project)
            std::abort();
        std::filesystem::remove(saved);
    }
    return 0;
}
