#include "SolutionFile.h"

#include "ProtocolCodes.h"
#include "XcfgTree.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

const char kInvalidProjectFile[] = "invalid project file!";
const char kInvalidProtocolName[] = "invalid protocol name, please reenter again!";

bool IsProtocolName(std::string_view name)
{
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (name.empty() || name.size() > kProtocolNameMaxLength || !letter(name[0]))
        return false;
    for (char c : name.substr(1))
        if (!letter(c) && !digit(c))
            return false;
    return true;
}

std::string ProjectExistsMessage(std::string_view name)
{
    std::string message = "the ";
    message += name;
    message += " protocol already exist in the current projects!";
    return message;
}

namespace {

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The integer codes a file stores, with the largest value each may hold (the
// smallest is 0): what the writer writes, the reader takes back.
struct CodeRange
{
    const char* attribute;
    int max;
};
const CodeRange kProjectCodes[] = {
    {"library_type", LIBRARY_STATIC},
    {"protocol_based", PROTOCOL_UDP},
    {"target_platform", PLATFORM_UNIX},
    {"tlv_support", 1},
};
const CodeRange kHasBody = {"hasbody", std::numeric_limits<int>::max()};
const CodeRange kUnit = {"unit", UNIT_TLV};
const CodeRange kType = {"type", FIELD_PACKET_TYPE};
const CodeRange kAttribute = {"attribute", ATTRIBUTE_VARIANT_LENGTH};
const CodeRange kVariant = {"variant", VARIANT_RELATED_FIELD_AND_ZERO};

int ProjectCode(const ProjectRecord& project, int index)
{
    const int codes[] = {project.library_type, project.protocol_based, project.target_platform, project.tlv_support};
    return codes[index];
}

bool InRange(int value, const CodeRange& range) { return value >= 0 && value <= range.max; }

std::string ProjectPlace(std::string_view name) { return "project " + std::string(name); }

std::string FieldPlace(const FieldRecord& field, const PacketRecord* packet)
{
    std::string place = "field " + field.name.str();
    return packet ? place + " in packet " + packet->name.str() : place + " in header";
}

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

// "the unit of field Id in packet Login is 77, ..." for a code the reader
// would refuse; "" when the code is one a file stores.
std::string UnstorableCode(int value, const CodeRange& range, const std::string& place)
{
    if (InRange(value, range))
        return {};
    return "the " + std::string(range.attribute) + " of " + place + " is " + std::to_string(value) +
           ", a project file stores 0 to " + std::to_string(range.max) + " only, the project is not saved!";
}

std::string UnstorableFieldCodes(const FieldRecord& field, const PacketRecord* packet)
{
    const std::string place = FieldPlace(field, packet);
    for (const auto& [value, range] : {std::pair{field.unit, kUnit}, std::pair{field.type, kType},
                                      std::pair{field.attribute, kAttribute}, std::pair{field.variant, kVariant}})
        if (std::string message = UnstorableCode(value, range, place); !message.empty())
            return message;
    return {};
}

// ---- reader ----------------------------------------------------------------

// Reads the attributes of one element after another and keeps, for the
// first that is wrong, the reason: what is wrong with which value where.
class ElementReader
{
public:
    std::string reason;

    template <std::size_t N>
    bool Text(const XcfgNode* node, const char* name, BoundedText<N>& out, const std::string& place)
    {
        std::string_view text;
        const int result = XcfgGetText(node, name, &text, N);
        if (result == XCFG_OK)
        {
            out = text;
            return true;
        }
        if (result == XCFG_NOT_FOUND)
            return Fail(name, place, "is missing");
        return Fail(name, place, "is longer than " + std::to_string(N - 1) + " characters");
    }

    bool Code(const XcfgNode* node, const CodeRange& range, int& out, const std::string& place)
    {
        XcfgAttribute attribute;
        if (XcfgFindAttribute(node, range.attribute, &attribute) != XCFG_OK)
            return Fail(range.attribute, place, "is missing");
        int value = 0;
        if (XcfgGetInt(node, range.attribute, &value) != XCFG_OK)
            return Fail(range.attribute, place, "is not a number from 0 to 2147483647");
        if (!InRange(value, range))
            return Fail(range.attribute, place,
                        "is " + std::to_string(value) + ", not one of 0 to " + std::to_string(range.max));
        out = value;
        return true;
    }

    bool Child(const XcfgNode* node, const char* name, const XcfgNode** child, const std::string& place)
    {
        if (XcfgFindChild(child, node, 1, name) == XCFG_OK)
            return true;
        reason = place + " has no " + name + " element";
        return false;
    }

private:
    bool Fail(const char* name, const std::string& place, const std::string& what)
    {
        reason = "the " + std::string(name) + " of " + place + " " + what;
        return false;
    }
};

bool ReadField(ElementReader& in, const XcfgNode* node, FieldRecord& field, const PacketRecord* packet)
{
    // The field's name first: the other values' messages name the field.
    const std::string unnamed = packet ? "a field in packet " + packet->name.str() : "a field in header";
    if (!in.Text(node, "name", field.name, unnamed))
        return false;
    const std::string place = FieldPlace(field, packet);
    return in.Text(node, "size", field.size, place) && in.Text(node, "max_number", field.max_number, place) &&
           in.Code(node, kUnit, field.unit, place) && in.Text(node, "datatype", field.datatype, place) &&
           in.Code(node, kType, field.type, place) && in.Text(node, "related_count", field.related_count, place) &&
           in.Code(node, kVariant, field.variant, place) && in.Code(node, kAttribute, field.attribute, place) &&
           in.Text(node, "related_len", field.related_len, place) && in.Text(node, "tag", field.tag, place);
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
bool ReadFields(ElementReader& in, const XcfgNode* parent, std::vector<FieldRecord>& fields,
                const PacketRecord* packet)
{
    const XcfgNode* node = nullptr;
    fields.reserve(fields.size() + CountChildren(parent, "field", &node));
    for (; node; node = node->next_sibling)
    {
        if (node->name != "field")
            continue;
        if (!ReadField(in, node, fields.emplace_back(), packet))
            return false;
    }
    return true;
}

bool ReadPackets(ElementReader& in, const XcfgNode* body, std::vector<PacketRecord>& packets)
{
    const XcfgNode* node = nullptr;
    packets.reserve(packets.size() + CountChildren(body, "packet", &node));
    for (; node; node = node->next_sibling)
    {
        if (node->name != "packet")
            continue;
        PacketRecord& packet = packets.emplace_back();
        if (!in.Text(node, "name", packet.name, "a packet"))
            return false;
        const std::string place = "packet " + packet.name.str();
        if (!in.Text(node, "ptype", packet.ptype, place) || !in.Code(node, kHasBody, packet.hasbody, place) ||
            !ReadFields(in, node, packet.fields, &packet))
            return false;
    }
    return true;
}

// Everything of one project element but its name.
bool ReadProjectBody(ElementReader& in, const XcfgNode* element, ProjectRecord& project)
{
    const std::string place = ProjectPlace(project.name);
    int* const codes[] = {&project.library_type, &project.protocol_based, &project.target_platform,
                          &project.tlv_support};
    for (std::size_t i = 0; i < std::size(kProjectCodes); ++i)
        if (!in.Code(element, kProjectCodes[i], *codes[i], place))
            return false;
    if (!in.Text(element, "tag_datatype", project.tag_datatype, place) ||
        !in.Text(element, "length_datatype", project.length_datatype, place))
        return false;
    const XcfgNode* head = nullptr;
    const XcfgNode* body = nullptr;
    return in.Child(element, "head", &head, place) && ReadFields(in, head, project.head, nullptr) &&
           in.Child(element, "body", &body, place) && ReadPackets(in, body, project.packets);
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

// Why the file at `path` cannot be read as a file at all; "" when it can be
// opened. A folder or a device is no solution file, and opening one could
// block.
std::string UnopenableReason(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return "the file does not exist";
    if (!error && status.type() != std::filesystem::file_type::regular)
        return "it is not a file";
    return {};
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

std::string UnstorableProjectMessage(const ProjectRecord& project)
{
    if (!IsProtocolName(project.name))
        return "the project name " + project.name.str() + " is not a protocol name, the project is not saved!";
    const std::pair<const char*, std::string_view> texts[] = {
        {"name of the project", project.name},
        {"tag data type of the project", project.tag_datatype},
        {"length data type of the project", project.length_datatype},
    };
    for (const auto& [what, text] : texts)
        if (HasUnstorableByte(text))
            return UnstorableMessage(what);
    for (std::size_t i = 0; i < std::size(kProjectCodes); ++i)
        if (std::string message = UnstorableCode(ProjectCode(project, static_cast<int>(i)), kProjectCodes[i],
                                                 ProjectPlace(project.name));
            !message.empty())
            return message;
    for (const FieldRecord& field : project.head)
        if (std::string message = UnstorableFieldText(field, nullptr) + UnstorableFieldCodes(field, nullptr);
            !message.empty())
            return message;
    for (const PacketRecord& packet : project.packets)
    {
        if (HasUnstorableByte(packet.name))
            return UnstorableMessage("name of packet " + packet.name.str());
        if (HasUnstorableByte(packet.ptype))
            return UnstorableMessage("packet type of packet " + packet.name.str());
        if (std::string message = UnstorableCode(packet.hasbody, kHasBody, "packet " + packet.name.str());
            !message.empty())
            return message;
        for (const FieldRecord& field : packet.fields)
            if (std::string message = UnstorableFieldText(field, &packet) + UnstorableFieldCodes(field, &packet);
                !message.empty())
                return message;
    }
    return {};
}

std::string SaveSolutionFile(const ProjectRecord& project, const std::string& path)
{
    if (std::string message = UnstorableProjectMessage(project); !message.empty())
        return message;
    const std::string text = FormatSolutionFile(project);
    // The old file stays whole until the new one is complete beside it.
    const std::string temporary = SolutionTemporaryPath(path);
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

std::string SolutionTemporaryPath(const std::string& path)
{
    return path + ".tmp";
}

SolutionLoad LoadSolutionFile(const std::string& path, const std::vector<std::string>& open_names)
{
    // A save that was cut short may have left its temporary: the file it
    // would have replaced is whole, the temporary is of no use.
    std::error_code ignored;
    std::filesystem::remove(SolutionTemporaryPath(path), ignored);
    SolutionLoad load;
    XcfgTree tree;
    std::string reason = UnopenableReason(path);
    if (reason.empty())
    {
        const int result = XcfgLoadFile(&tree, path.c_str());
        if (result == XCFG_PARSE_FAILED && tree.error_line > 0)
            reason = "line " + std::to_string(tree.error_line) + ", column " + std::to_string(tree.error_column) +
                     ": " + tree.error_text;
        else if (result == XCFG_PARSE_FAILED)
            reason = "it cannot be read as XML";
        else if (result != XCFG_OK)
            reason = "it cannot be read: " + std::string(std::strerror(result));
    }
    if (reason.empty())
        load = LoadSolutionTree(tree, SolutionFolder(path), open_names);
    else
        load.error = kInvalidProjectFile;
    if (!reason.empty() || !load.reason.empty())
        load.error += "\r\n" + path + ": " + (reason.empty() ? load.reason : reason);
    return load;
}

SolutionLoad LoadSolutionTree(const XcfgTree& tree, const std::string& folder,
                              const std::vector<std::string>& open_names)
{
    SolutionLoad load;
    const XcfgNode* element = nullptr;
    if (XcfgCheckRootName(&tree, "solution") != XCFG_OK)
    {
        load.error = kInvalidProjectFile;
        load.reason = "its root element is not solution";
        return load;
    }
    if (XcfgFindChild(&element, tree.root, 1, "project") != XCFG_OK)
    {
        load.error = kInvalidProjectFile;
        load.reason = "it holds no project element";
        return load;
    }
    for (; element; element = element->next_sibling)
    {
        if (element->name != "project")
            continue;
        // A fresh record per element: nothing of an earlier project carries over.
        auto project = std::make_unique<ProjectRecord>();
        ElementReader in;
        if (!in.Text(element, "name", project->name, "a project"))
        {
            load.error = kInvalidProjectFile;
            load.reason = in.reason;
            break;
        }
        // Paths are made of the name: only a name the New Project dialog
        // takes is a name at all.
        if (!IsProtocolName(project->name))
        {
            load.error = kInvalidProtocolName;
            load.reason = "the project name " + project->name.str() +
                          " is not a letter followed by up to 14 letters or digits";
            break;
        }
        if (NameTaken(project->name, open_names, load.projects))
        {
            load.error = ProjectExistsMessage(project->name);
            break;
        }
        if (!ReadProjectBody(in, element, *project))
        {
            load.error = kInvalidProjectFile;
            load.reason = in.reason;
            break;
        }
        project->location = folder;
        load.projects.push_back(std::move(project));
    }
    return load;
}
