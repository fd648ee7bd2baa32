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

// The reader takes each element as the parse meets it and keeps no tree of
// the file: a field's values go straight into its record. It still finds and
// reports what a walk over the whole tree would: the same checks in the same
// order, the first failure stopping the read, and any error of the XML
// itself before all of them.

// An element's attributes looked up by the names a record reads, each the
// first of its name; none where missing.
template <std::size_t N>
struct AttributeSlots
{
    const XcfgAttribute* found[N] = {};

    AttributeSlots(const std::string_view (&names)[N], const XcfgAttribute* attributes, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const std::string_view name = attributes[i].name;
            for (std::size_t slot = 0; slot < N; ++slot)
                if (!found[slot] && name == names[slot])
                {
                    found[slot] = &attributes[i];
                    break;
                }
        }
    }
};

// Keeps, for the first value that is wrong, the reason: what is wrong with
// which value where. The place is worked out only then.
class ElementReader
{
public:
    std::string reason;

    template <std::size_t N, class Place>
    bool Text(const XcfgAttribute* value, const char* name, BoundedText<N>& out, const Place& place)
    {
        if (!value)
            return Fail(name, place(), "is missing");
        // A value cut on load is longer than any width.
        if (value->value_cut || value->value.size() >= N)
            return Fail(name, place(), "is longer than " + std::to_string(N - 1) + " characters");
        out = value->value;
        return true;
    }

    template <class Place>
    bool Code(const XcfgAttribute* value, const CodeRange& range, int& out, const Place& place)
    {
        if (!value)
            return Fail(range.attribute, place(), "is missing");
        int number = 0;
        if (XcfgTextToInt(value->value, value->value_cut, &number) != XCFG_OK)
            return Fail(range.attribute, place(), "is not a number from 0 to 2147483647");
        if (!InRange(number, range))
            return Fail(range.attribute, place(),
                        "is " + std::to_string(number) + ", not one of 0 to " + std::to_string(range.max));
        out = number;
        return true;
    }

private:
    bool Fail(const char* name, const std::string& place, const std::string& what)
    {
        reason = "the " + std::string(name) + " of " + place + " " + what;
        return false;
    }
};

constexpr std::string_view kFieldAttributes[] = {"name",          "size",    "max_number", "unit",
                                                 "datatype",      "type",    "related_count", "variant",
                                                 "attribute",     "related_len", "tag"};
enum FieldSlot { F_NAME, F_SIZE, F_MAX_NUMBER, F_UNIT, F_DATATYPE, F_TYPE, F_RELATED_COUNT, F_VARIANT,
                 F_ATTRIBUTE, F_RELATED_LEN, F_TAG };

bool ReadField(ElementReader& in, const XcfgAttribute* attributes, int count, FieldRecord& field,
               const PacketRecord* packet)
{
    const AttributeSlots values(kFieldAttributes, attributes, count);
    const auto* const* at = values.found;
    // The field's name first: the other values' messages name the field.
    auto unnamed = [&] { return packet ? "a field in packet " + packet->name.str() : std::string("a field in header"); };
    if (!in.Text(at[F_NAME], "name", field.name, unnamed))
        return false;
    auto place = [&] { return FieldPlace(field, packet); };
    if (!in.Text(at[F_SIZE], "size", field.size, place) ||
        !in.Text(at[F_MAX_NUMBER], "max_number", field.max_number, place) ||
        !in.Code(at[F_UNIT], kUnit, field.unit, place) ||
        !in.Text(at[F_DATATYPE], "datatype", field.datatype, place) ||
        !in.Code(at[F_TYPE], kType, field.type, place) ||
        !in.Text(at[F_RELATED_COUNT], "related_count", field.related_count, place))
        return false;
    // A packet's field reads its attribute before its variant, a header
    // field after.
    const bool variantFirst = packet == nullptr;
    if (variantFirst && !in.Code(at[F_VARIANT], kVariant, field.variant, place))
        return false;
    if (!in.Code(at[F_ATTRIBUTE], kAttribute, field.attribute, place))
        return false;
    if (!variantFirst && !in.Code(at[F_VARIANT], kVariant, field.variant, place))
        return false;
    return in.Text(at[F_RELATED_LEN], "related_len", field.related_len, place) &&
           in.Text(at[F_TAG], "tag", field.tag, place);
}

constexpr std::string_view kPacketAttributes[] = {"name", "ptype", "hasbody"};

bool ReadPacket(ElementReader& in, const XcfgAttribute* attributes, int count, PacketRecord& packet)
{
    const AttributeSlots values(kPacketAttributes, attributes, count);
    if (!in.Text(values.found[0], "name", packet.name, [] { return std::string("a packet"); }))
        return false;
    auto place = [&] { return "packet " + packet.name.str(); };
    return in.Text(values.found[1], "ptype", packet.ptype, place) &&
           in.Code(values.found[2], kHasBody, packet.hasbody, place);
}

constexpr std::string_view kProjectAttributes[] = {"name",        "library_type", "protocol_based", "target_platform",
                                                   "tlv_support", "tag_datatype", "length_datatype"};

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


// Reads every project element of a solution as the parse hands it over.
// Depths: the root is 1, its projects 2, their head and body 3, the head's
// fields and the body's packets 4, a packet's fields 5.
class SolutionReader final : public XcfgElementHandler
{
public:
    SolutionReader(const std::string& folder, const std::vector<std::string>& open_names)
        : m_folder(folder), m_openNames(open_names)
    {
    }

    void OnStartElement(int depth, std::string_view name, const XcfgAttribute* attributes, int count) override
    {
        if (m_stopped)
            return;
        if (depth == 1)
            return StartRoot(name);
        if (depth == 2 && name == "project")
            return StartProject(attributes, count);
        if (!m_project)
            return;
        if (depth == 3)
            return StartSection(name);
        if (depth == 4 && m_section == &m_head && name == "field" && m_head.reason.empty())
            return ReadInto(attributes, count, m_head, nullptr);
        if (depth == 4 && m_section == &m_body && name == "packet" && m_body.reason.empty())
        {
            PacketRecord& packet = m_project->packets.emplace_back();
            m_packetOpen = ReadPacket(m_body, attributes, count, packet);
            return;
        }
        if (depth == 5 && m_packetOpen && name == "field" && m_body.reason.empty())
            ReadInto(attributes, count, m_body, &m_project->packets.back());
    }

    void OnEndElement(int depth) override
    {
        if (m_stopped || !m_project)
            return;
        if (depth == 4 && m_packetOpen)
        {
            TakeFields(m_project->packets.back().fields);
            m_packetOpen = false;
        }
        else if (depth == 3 && m_section)
        {
            if (m_section == &m_head)
                TakeFields(m_project->head);
            m_section = nullptr;
        }
        else if (depth == 2)
            EndProject();
    }

    // What was read, once the parse has ended with `result`.
    SolutionLoad Finish(int result, const XcfgSyntaxError& syntax)
    {
        SolutionLoad load;
        if (result == XCFG_PARSE_FAILED)
        {
            load.error = kInvalidProjectFile;
            load.reason = syntax.line > 0 ? "line " + std::to_string(syntax.line) + ", column " +
                                                std::to_string(syntax.column) + ": " + syntax.text
                                          : "it cannot be read as XML";
            return load;
        }
        if (result != XCFG_OK)
        {
            load.error = kInvalidProjectFile;
            load.reason = "it cannot be read: " + std::string(std::strerror(result));
            return load;
        }
        if (!m_stopped && !m_sawProject)
            Stop(kInvalidProjectFile, "it holds no project element");
        load.projects = std::move(m_loaded);
        load.error = std::move(m_error);
        load.reason = std::move(m_reason);
        return load;
    }

private:
    void Stop(std::string error, std::string reason)
    {
        m_stopped = true;
        m_error = std::move(error);
        m_reason = std::move(reason);
    }

    void StartRoot(std::string_view name)
    {
        if (name != "solution")
            Stop(kInvalidProjectFile, "its root element is not solution");
    }

    void StartProject(const XcfgAttribute* attributes, int count)
    {
        m_sawProject = true;
        // A fresh record per element: nothing of an earlier project carries over.
        auto project = std::make_unique<ProjectRecord>();
        const AttributeSlots values(kProjectAttributes, attributes, count);
        ElementReader in;
        if (!in.Text(values.found[0], "name", project->name, [] { return std::string("a project"); }))
            return Stop(kInvalidProjectFile, in.reason);
        // Paths are made of the name: only a name the New Project dialog
        // takes is a name at all.
        if (!IsProtocolName(project->name))
            return Stop(kInvalidProtocolName, "the project name " + project->name.str() +
                                                  " is not a letter followed by up to 14 letters or digits");
        if (NameTaken(project->name, m_openNames, m_loaded))
            return Stop(ProjectExistsMessage(project->name), "");
        auto place = [&] { return ProjectPlace(project->name); };
        int* const codes[] = {&project->library_type, &project->protocol_based, &project->target_platform,
                              &project->tlv_support};
        for (std::size_t i = 0; i < std::size(kProjectCodes); ++i)
            if (!in.Code(values.found[1 + i], kProjectCodes[i], *codes[i], place))
                return Stop(kInvalidProjectFile, in.reason);
        if (!in.Text(values.found[5], "tag_datatype", project->tag_datatype, place) ||
            !in.Text(values.found[6], "length_datatype", project->length_datatype, place))
            return Stop(kInvalidProjectFile, in.reason);
        m_project = std::move(project);
        m_head = {};
        m_body = {};
        m_sawHead = m_sawBody = false;
    }

    // Only the first head and the first body of a project are read.
    void StartSection(std::string_view name)
    {
        if (name == "head" && !m_sawHead)
        {
            m_sawHead = true;
            m_section = &m_head;
        }
        else if (name == "body" && !m_sawBody)
        {
            m_sawBody = true;
            m_section = &m_body;
        }
    }

    void ReadInto(const XcfgAttribute* attributes, int count, ElementReader& in, const PacketRecord* packet)
    {
        ReadField(in, attributes, count, m_fields.emplace_back(), packet);
    }

    // The fields read since the list began, moved into a list of their own
    // size: the working list keeps its room for the next one.
    void TakeFields(std::vector<FieldRecord>& fields)
    {
        fields.reserve(fields.size() + m_fields.size());
        std::move(m_fields.begin(), m_fields.end(), std::back_inserter(fields));
        m_fields.clear();
    }

    // The head is read before the body: its failure, or its absence, is
    // the project's, wherever the body stands in the file.
    void EndProject()
    {
        std::unique_ptr<ProjectRecord> project = std::move(m_project);
        const std::string place = ProjectPlace(project->name);
        if (!m_head.reason.empty())
            return Stop(kInvalidProjectFile, m_head.reason);
        if (!m_sawHead)
            return Stop(kInvalidProjectFile, place + " has no head element");
        if (!m_body.reason.empty())
            return Stop(kInvalidProjectFile, m_body.reason);
        if (!m_sawBody)
            return Stop(kInvalidProjectFile, place + " has no body element");
        project->location = m_folder;
        m_loaded.push_back(std::move(project));
    }

    const std::string& m_folder;
    const std::vector<std::string>& m_openNames;
    std::vector<std::unique_ptr<ProjectRecord>> m_loaded;
    std::string m_error;
    std::string m_reason;
    bool m_stopped = false;
    bool m_sawProject = false;

    // The project element being read, and its sections.
    std::unique_ptr<ProjectRecord> m_project;
    ElementReader m_head;
    ElementReader m_body;
    bool m_sawHead = false;
    bool m_sawBody = false;
    ElementReader* m_section = nullptr;  // the section open now, if it is read
    bool m_packetOpen = false;           // a packet of the body is open and was read
    std::vector<FieldRecord> m_fields;   // the open list's fields
};

template <class Parse>
SolutionLoad ReadSolution(const std::string& folder, const std::vector<std::string>& open_names, Parse parse)
{
    SolutionReader reader(folder, open_names);
    XcfgSyntaxError syntax;
    const int result = parse(&reader, &syntax);
    return reader.Finish(result, syntax);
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
    if (std::string reason = UnopenableReason(path); !reason.empty())
    {
        load.error = kInvalidProjectFile;
        load.reason = std::move(reason);
    }
    else
        load = ReadSolution(SolutionFolder(path), open_names, [&](XcfgElementHandler* reader, XcfgSyntaxError* syntax) {
            return XcfgReadFile(reader, path.c_str(), syntax);
        });
    if (!load.reason.empty())
        load.error += "\r\n" + path + ": " + load.reason;
    return load;
}

SolutionLoad LoadSolutionText(std::string_view text, const std::string& folder,
                              const std::vector<std::string>& open_names)
{
    return ReadSolution(folder, open_names, [&](XcfgElementHandler* reader, XcfgSyntaxError* syntax) {
        return XcfgReadBuffer(reader, text.data(), text.size(), syntax);
    });
}
