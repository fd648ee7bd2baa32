#include "SolutionFile.h"

#include "XcfgTree.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

const char kInvalidProjectFile[] = "invalid project file!";

std::string ProjectExistsMessage(std::string_view name)
{
    std::string message = "the ";
    message += name;
    message += " protocol already exist in the current projects!";
    return message;
}

namespace {

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// ---- writer ----------------------------------------------------------------

void AppendEscaped(std::string& out, std::string_view value)
{
    for (char c : value)
    {
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // Literal line ends and tabs would reach the reader as blanks.
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: out += c; break;
        }
    }
}

void AppendAttribute(std::string& out, std::string_view name, std::string_view value)
{
    out += name;
    out += "=\"";
    AppendEscaped(out, value);
    out += "\" ";
}

void AppendAttribute(std::string& out, std::string_view name, int value)
{
    AppendAttribute(out, name, std::to_string(value));
}

void AppendField(std::string& out, const FieldRecord& field)
{
    out += "<field ";
    AppendAttribute(out, "name", field.name);
    AppendAttribute(out, "size", field.size);
    AppendAttribute(out, "max_number", field.max_number);
    AppendAttribute(out, "unit", field.unit);
    AppendAttribute(out, "datatype", field.datatype);
    AppendAttribute(out, "type", field.type);
    AppendAttribute(out, "related_count", field.related_count);
    AppendAttribute(out, "attribute", field.attribute);
    AppendAttribute(out, "variant", field.variant);
    AppendAttribute(out, "related_len", field.related_len);
    AppendAttribute(out, "tag", field.tag);
    out += "/>\r\n";
}

// XML carries no control character but tab, line feed and carriage return,
// not even as a character reference: a value holding another one would make
// the file unreadable.
bool HasUnstorableByte(std::string_view value)
{
    for (char c : value)
    {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
            return true;
    }
    return false;
}

// What a refusal names: "the name of field Id in packet Login holds ...".
std::string UnstorableMessage(const std::string& what)
{
    return "the " + what + " holds a control character that a project file cannot store, the project is not saved!";
}

std::string FieldPlace(const FieldRecord& field, const PacketRecord* packet)
{
    std::string place = "field " + field.name.str();
    return packet ? place + " in packet " + packet->name.str() : place + " in header";
}

std::string UnstorableFieldText(const FieldRecord& field, const PacketRecord* packet)
{
    const std::pair<const char*, std::string_view> texts[] = {
        {"name", field.name},
        {"size", field.size},
        {"max number", field.max_number},
        {"data type", field.datatype},
        {"related count", field.related_count},
        {"related length", field.related_len},
        {"tag", field.tag},
    };
    for (const auto& [what, text] : texts)
        if (HasUnstorableByte(text))
            return UnstorableMessage(std::string(what) + " of " + FieldPlace(field, packet));
    return {};
}

// ---- reader ----------------------------------------------------------------

template <std::size_t N>
bool ReadText(const XcfgNode* node, const char* name, BoundedText<N>& out)
{
    std::string_view text;
    if (XcfgGetText(node, name, &text, N) != XCFG_OK)
        return false;
    out = text;
    return true;
}

bool ReadInt(const XcfgNode* node, const char* name, int& out)
{
    return XcfgGetInt(node, name, &out) == XCFG_OK;
}

bool ReadField(const XcfgNode* node, FieldRecord& field)
{
    return ReadText(node, "name", field.name) && ReadText(node, "size", field.size) &&
           ReadText(node, "max_number", field.max_number) && ReadInt(node, "unit", field.unit) &&
           ReadText(node, "datatype", field.datatype) && ReadInt(node, "type", field.type) &&
           ReadText(node, "related_count", field.related_count) &&
           ReadInt(node, "variant", field.variant) && ReadInt(node, "attribute", field.attribute) &&
           ReadText(node, "related_len", field.related_len) && ReadText(node, "tag", field.tag);
}

// The first child of that name and the number of its later siblings of the
// same name, so that records are laid out once, not copied as a list grows.
std::size_t CountChildren(const XcfgNode* parent, const char* name, const XcfgNode** first)
{
    std::size_t count = 0;
    if (XcfgFindChild(first, parent, 1, name) != XCFG_OK)
        return 0;
    const std::string_view wanted(name);
    for (const XcfgNode* node = *first; node; node = node->next_sibling)
        count += node->name == wanted;
    return count;
}

// Appends a record for each child of `parent` named "field".
bool ReadFields(const XcfgNode* parent, std::vector<FieldRecord>& fields)
{
    const XcfgNode* node = nullptr;
    fields.reserve(fields.size() + CountChildren(parent, "field", &node));
    for (; node; node = node->next_sibling)
    {
        if (node->name != "field")
            continue;
        if (!ReadField(node, fields.emplace_back()))
            return false;
    }
    return true;
}

bool ReadPackets(const XcfgNode* body, std::vector<PacketRecord>& packets)
{
    const XcfgNode* node = nullptr;
    packets.reserve(packets.size() + CountChildren(body, "packet", &node));
    for (; node; node = node->next_sibling)
    {
        if (node->name != "packet")
            continue;
        PacketRecord& packet = packets.emplace_back();
        if (!ReadText(node, "name", packet.name) || !ReadText(node, "ptype", packet.ptype) ||
            !ReadInt(node, "hasbody", packet.hasbody) || !ReadFields(node, packet.fields))
            return false;
    }
    return true;
}

// Everything of one project element but its name.
bool ReadProjectBody(const XcfgNode* element, ProjectRecord& project)
{
    if (!ReadInt(element, "library_type", project.library_type) ||
        !ReadInt(element, "protocol_based", project.protocol_based) ||
        !ReadInt(element, "target_platform", project.target_platform) ||
        !ReadInt(element, "tlv_support", project.tlv_support) ||
        !ReadText(element, "tag_datatype", project.tag_datatype) ||
        !ReadText(element, "length_datatype", project.length_datatype))
        return false;
    const XcfgNode* head = nullptr;
    if (XcfgFindChild(&head, element, 1, "head") != XCFG_OK || !ReadFields(head, project.head))
        return false;
    const XcfgNode* body = nullptr;
    return XcfgFindChild(&body, element, 1, "body") == XCFG_OK && ReadPackets(body, project.packets);
}

bool NameTaken(std::string_view name, const std::vector<std::string>& open_names,
               const std::vector<std::unique_ptr<ProjectRecord>>& loaded)
{
    for (const std::string& open : open_names)
        if (SameProjectName(name, open))
            return true;
    for (const auto& project : loaded)
        if (SameProjectName(name, project->name))
            return true;
    return false;
}

} // namespace

bool SameProjectName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    return true;
}

std::string FormatSolutionFile(const ProjectRecord& project)
{
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n";
    out += "<solution>\r\n";
    out += "<project ";
    AppendAttribute(out, "name", project.name);
    AppendAttribute(out, "library_type", project.library_type);
    AppendAttribute(out, "protocol_based", project.protocol_based);
    AppendAttribute(out, "target_platform", project.target_platform);
    AppendAttribute(out, "tlv_support", project.tlv_support);
    AppendAttribute(out, "tag_datatype", project.tag_datatype);
    AppendAttribute(out, "length_datatype", project.length_datatype);
    out += ">\r\n";
    out += "<head>\r\n";
    for (const FieldRecord& field : project.head)
        AppendField(out, field);
    out += "</head>\r\n<body>\r\n";
    for (const PacketRecord& packet : project.packets)
    {
        out += "<packet ";
        AppendAttribute(out, "name", packet.name);
        AppendAttribute(out, "ptype", packet.ptype);
        AppendAttribute(out, "hasbody", packet.hasbody);
        out += ">\r\n";
        for (const FieldRecord& field : packet.fields)
            AppendField(out, field);
        out += "</packet>\r\n";
    }
    out += "</body>\r\n</project>\r\n</solution>";
    return out;
}

std::string SolutionFilePath(const ProjectRecord& project)
{
    return project.location + "\\" + project.name.str() + ".apb";
}

std::string UnstorableTextMessage(const ProjectRecord& project)
{
    const std::pair<const char*, std::string_view> texts[] = {
        {"name of the project", project.name},
        {"tag data type of the project", project.tag_datatype},
        {"length data type of the project", project.length_datatype},
    };
    for (const auto& [what, text] : texts)
        if (HasUnstorableByte(text))
            return UnstorableMessage(what);
    for (const FieldRecord& field : project.head)
        if (std::string message = UnstorableFieldText(field, nullptr); !message.empty())
            return message;
    for (const PacketRecord& packet : project.packets)
    {
        if (HasUnstorableByte(packet.name))
            return UnstorableMessage("name of packet " + packet.name.str());
        if (HasUnstorableByte(packet.ptype))
            return UnstorableMessage("packet type of packet " + packet.name.str());
        for (const FieldRecord& field : packet.fields)
            if (std::string message = UnstorableFieldText(field, &packet); !message.empty())
                return message;
    }
    return {};
}

std::string SaveSolutionFile(const ProjectRecord& project, const std::string& path)
{
    if (std::string message = UnstorableTextMessage(project); !message.empty())
        return message;
    const std::string text = FormatSolutionFile(project);
    // The old file stays whole until the new one is complete beside it.
    const std::string temporary = path + ".tmp";
    const std::string failed = "cannot write the file " + path + "!";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return failed;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = std::fclose(file) == 0 && written;
    std::error_code error;
    if (written)
        std::filesystem::rename(temporary, path, error);
    if (!written || error)
    {
        std::filesystem::remove(temporary, error);
        return failed;
    }
    return {};
}

std::string SolutionFolder(std::string_view path)
{
    // Windows takes either separator.
    std::size_t last = path.find_last_of("\\/");
    return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

SolutionLoad LoadSolutionFile(const std::string& path, const std::vector<std::string>& open_names)
{
    XcfgTree tree;
    if (XcfgLoadFile(&tree, path.c_str()) != XCFG_OK)
    {
        SolutionLoad load;
        load.error = kInvalidProjectFile;
        return load;
    }
    return LoadSolutionTree(tree, SolutionFolder(path), open_names);
}

SolutionLoad LoadSolutionTree(const XcfgTree& tree, const std::string& folder,
                              const std::vector<std::string>& open_names)
{
    SolutionLoad load;
    const XcfgNode* element = nullptr;
    if (XcfgCheckRootName(&tree, "solution") != XCFG_OK ||
        XcfgFindChild(&element, tree.root, 1, "project") != XCFG_OK)
    {
        load.error = kInvalidProjectFile;
        return load;
    }
    for (; element; element = element->next_sibling)
    {
        if (element->name != "project")
            continue;
        // A fresh record per element: nothing of an earlier project carries over.
        auto project = std::make_unique<ProjectRecord>();
        if (!ReadText(element, "name", project->name))
        {
            load.error = kInvalidProjectFile;
            break;
        }
        if (NameTaken(project->name, open_names, load.projects))
        {
            load.error = ProjectExistsMessage(project->name);
            break;
        }
        if (!ReadProjectBody(element, *project))
        {
            load.error = kInvalidProjectFile;
            break;
        }
        project->location = folder;
        load.projects.push_back(std::move(project));
    }
    return load;
}
