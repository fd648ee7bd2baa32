/*
 * Holds the state of the property grid that shows a project, a packet or a field, and applies the
 * user's edits to those records. The Show methods fill each item's value, read-only flag and
 * choices from a record, and remember the record by pointer, index and name. The Shown lookups
 * find the record again from that index and name. OnGridNotify routes a changed value to
 * EditProject, EditPacket or EditField. Each of these either writes the record and the item, or
 * returns a refusal carrying a message and the value to put back. After a field edit,
 * FillDependentItems recomputes the items that depend on the unit and the data type.
 */
#include "ProtocolSettingsModel.h"

#include "DesignChecks.h"
#include "DialogChecks.h"
#include "MaskedText.h"
#include "ProtocolCodes.h"
#include "RecordLookup.h"

#include <algorithm>

using namespace SettingsItem;

namespace {

// Record texts that receive item values hold this many characters.
constexpr std::size_t kNameMaxLength = BoundedText<256>::kMaxLength;
constexpr std::size_t kSizeMaxLength = BoundedText<50>::kMaxLength;
constexpr std::size_t kMaxCountMaxLength = BoundedText<30>::kMaxLength;

// Collects the texts for codes 0, 1, 2 and onward until the function returns null, so code order
// becomes choice order.
std::vector<std::string> Texts(const char* (*text)(int))
{
    std::vector<std::string> texts;
    for (int code = 0; text(code); ++code)
        texts.emplace_back(text(code));
    return texts;
}

// A null text becomes an empty string, so an unknown code shows blank.
std::string TextOr(const char* text) { return text ? text : ""; }

// The choice equal to the value ignoring case; nullptr when none is.
const std::string* FindChoice(const std::vector<std::string>& choices, std::string_view value)
{
    // The stored choice is returned, so an accepted value takes the choice's own case: "udp" finds
    // "UDP", and "UDP" is what is kept.
    for (const std::string& choice : choices)
        if (EqualNoCase(choice, value))
            return &choice;
    return nullptr;
}

void AddChoice(std::vector<std::string>& choices, std::string_view choice)
{
    // A choice already present is skipped, so repeated calls add it only once.
    if (std::find(choices.begin(), choices.end(), choice) == choices.end())
        choices.emplace_back(choice);
}

void RemoveChoice(std::vector<std::string>& choices, std::string_view choice)
{
    // Removes every copy; a choice that is absent changes nothing.
    choices.erase(std::remove(choices.begin(), choices.end(), choice), choices.end());
}

// Every refusal asks the grid to put back the given old value.
GridNotifyResult Refusal(std::string message, std::string putBackValue)
{
    GridNotifyResult result;
    result.message = std::move(message);
    result.putBack = true;
    result.putBackValue = std::move(putBackValue);
    return result;
}

int CodeOf(const char* (*text)(int), std::string_view value)
{
    // An exact comparison, returning -1 when nothing matches. A choice from RefuseUnlessChoice
    // comes from the same text function, so it finds its code.
    for (int code = 0; text(code); ++code)
        if (value == text(code))
            return code;
    return -1;
}

// The bit-field data type of a bit count.
const char* BitDataType(long long bits)
{
    // Example: 8 bits or fewer gives unsigned char, 9 to 16 gives unsigned short int, and 17 to 31
    // gives unsigned int.
    if (bits <= 8)
        return "unsigned char";
    if (bits <= 16)
        return "unsigned short int";
    return "unsigned int";
}

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

} // namespace

ProtocolSettingsModel::ProtocolSettingsModel()
{
    // Items with a choice list start editable, at a default value. The data-type list comes from
    // the fixed table of type names rather than from a code-to-text function.
    At(kBasedProtocol) = {"TCP", false, Texts(ProtocolBasedText)};
    At(kTargetPlatform) = {"Windows", false, Texts(TargetPlatformText)};
    At(kLibraryType) = {"dll library", false, Texts(LibraryTypeText)};
    At(kProjectName);
    At(kProjectLocation);
    At(kPacketName);
    At(kPacketType);
    At(kFieldName);
    At(kUnit) = {"byte", false, Texts(FieldUnitText)};
    At(kDataType) = {"unsigned int", false, std::vector<std::string>(kDataTypeNames, kDataTypeNames + kDataTypeCount)};
    At(kMaxLength);
    At(kMaxCount);
    At(kRelatedCount);
    At(kAttribute) = {"fix length", false, Texts(FieldAttributeText)};
    At(kVariant) = {"separated by binary 0", false, Texts(FieldVariantText)};
    At(kRelatedLength);
    At(kFieldType) = {"normal data", false, Texts(FieldTypeText)};
    At(kTag);
}

const std::vector<int>& ProtocolSettingsModel::ItemIds(SettingsGrid grid)
{
    // The empty grid has no items. OnGridNotify uses these lists to ignore notifications for items
    // that are not on the visible grid.
    static const std::vector<int> kNone;
    static const std::vector<int> kProject = {kProjectName, kBasedProtocol, kTargetPlatform, kLibraryType,
                                              kProjectLocation};
    static const std::vector<int> kPacket = {kPacketName, kPacketType};
    static const std::vector<int> kField = {kFieldName,    kUnit,      kDataType, kMaxLength,     kMaxCount, kRelatedCount,
                                            kAttribute,    kVariant,   kRelatedLength, kFieldType, kTag};
    switch (grid)
    {
    case SettingsGrid::Project: return kProject;
    case SettingsGrid::Packet: return kPacket;
    case SettingsGrid::Field: return kField;
    case SettingsGrid::Empty: break;
    }
    return kNone;
}

const GridItemState& ProtocolSettingsModel::Item(int id) const
{
    // An unknown id gets a shared default item, and nothing is added to the map.
    static const GridItemState kNoItem;
    auto it = m_items.find(id);
    return it == m_items.end() ? kNoItem : it->second;
}

// ---- showing a record -------------------------------------------------------

void ProtocolSettingsModel::ShowEmpty()
{
    // Each Show method starts here, so the pointer, indexes and names of the previous record do
    // not carry over.
    m_visible = SettingsGrid::Empty;
    m_project = nullptr;
    m_packetIndex = m_fieldIndex = -1;
    m_packetName.clear();
    m_fieldName.clear();
}

void ProtocolSettingsModel::ShowProject(ProjectRecord& project)
{
    ShowEmpty();
    m_visible = SettingsGrid::Project;
    m_project = &project;
    // Name and location are read-only. The other three items show code 0 as the first text and any
    // other code as the second.
    At(kProjectName) = {project.name.str(), true, {}};
    At(kBasedProtocol).value = project.protocol_based == 0 ? "TCP" : "UDP";
    At(kTargetPlatform).value = project.target_platform == 0 ? "Windows" : "Unix(Linux)";
    At(kLibraryType).value = project.library_type == 0 ? "dll library" : "static library";
    At(kProjectLocation) = {project.location, true, {}};
}

void ProtocolSettingsModel::ShowPacket(ProjectRecord& project, int index)
{
    ShowEmpty();
    // An index out of range leaves the grid empty.
    if (index < 0 || static_cast<std::size_t>(index) >= project.packets.size())
        return;
    const PacketRecord& packet = project.packets[static_cast<std::size_t>(index)];
    m_visible = SettingsGrid::Packet;
    m_project = &project;
    // The index and the name together identify the packet later, through PacketAt.
    m_packetIndex = index;
    m_packetName = packet.name.str();
    At(kPacketName).value = packet.name.str();
    // The item's mask supplies the "0x".
    At(kPacketType).value = std::string(HexDigits(packet.ptype));
}

void ProtocolSettingsModel::ShowField(ProjectRecord& project, int packetIndex, int fieldIndex)
{
    ShowEmpty();
    // A negative packet index means a field of the header.
    std::vector<FieldRecord>* list = &project.head;
    if (packetIndex >= 0)
    {
        if (static_cast<std::size_t>(packetIndex) >= project.packets.size())
            return;
        list = &project.packets[static_cast<std::size_t>(packetIndex)].fields;
        m_packetName = project.packets[static_cast<std::size_t>(packetIndex)].name.str();
    }
    if (fieldIndex < 0 || static_cast<std::size_t>(fieldIndex) >= list->size())
        return;
    const FieldRecord& f = (*list)[static_cast<std::size_t>(fieldIndex)];
    m_visible = SettingsGrid::Field;
    m_project = &project;
    m_packetIndex = packetIndex;
    m_fieldIndex = fieldIndex;
    m_fieldName = f.name.str();

    bool isString = IsStringType(f.datatype);
    bool isCharPointer = f.datatype == kCharPointerType;
    At(kFieldName).value = f.name.str();
    At(kUnit).value = TextOr(FieldUnitText(f.unit));

    GridItemState& dataType = At(kDataType);
    dataType.value = f.datatype.str();
    // A bit field's data type is read-only. A TLV unit takes the char-pointer choice out of the
    // list, and a bit or byte unit puts it back.
    dataType.readOnly = f.unit == UNIT_BIT;
    if (f.unit == UNIT_TLV)
        RemoveChoice(dataType.choices, kCharPointerType);
    else if (f.unit == UNIT_BIT || f.unit == UNIT_BYTE)
        AddChoice(dataType.choices, kCharPointerType);

    // Max length is editable only for bit fields and string types; the other types fix their size.
    At(kMaxLength) = {f.size.str(), !(f.unit == UNIT_BIT || isString), {}};
    At(kMaxCount) = {f.max_number.str(), !isCharPointer, {}};
    // One list serves both related items. The related count gets a copy, and the related length
    // gets the list itself.
    std::vector<std::string> related = RelatedFieldChoices(*list, fieldIndex);
    At(kRelatedCount) = {f.related_count.str(), !isCharPointer, related};

    // The attribute is editable only for byte strings, the variant only when the attribute is also
    // variant length, and the related length only for the two related-field variants.
    bool attributeEditable = f.unit == UNIT_BYTE && isString;
    At(kAttribute).value = f.attribute == 0 ? "fix length" : "variant length";
    At(kAttribute).readOnly = !attributeEditable;
    bool variantEditable = attributeEditable && f.attribute == ATTRIBUTE_VARIANT_LENGTH;
    // Every variant code above 1 shows the third text.
    At(kVariant).value = f.variant == 0 ? FieldVariantText(0) : f.variant == 1 ? FieldVariantText(1) : FieldVariantText(2);
    At(kVariant).readOnly = !variantEditable;
    bool relatedLengthEditable =
        variantEditable && (f.variant == VARIANT_RELATED_FIELD || f.variant == VARIANT_RELATED_FIELD_AND_ZERO);
    At(kRelatedLength) = {f.related_len.str(), !relatedLengthEditable, std::move(related)};

    // Another code leaves the item as it was.
    if (const char* type = FieldTypeText(f.type))
        At(kFieldType).value = type;
    // The tag shows as its hex digits and is editable only for a TLV field.
    At(kTag) = {std::string(HexDigits(f.tag)), f.unit != UNIT_TLV, {}};
}

void ProtocolSettingsModel::ForgetProject(const ProjectRecord* project)
{
    // The grid is cleared only when the given project is the one shown.
    if (m_project == project)
        ShowEmpty();
}

PacketRecord* ProtocolSettingsModel::ShownPacket() const
{
    if (m_visible != SettingsGrid::Packet || !m_project)
        return nullptr;
    return PacketAt(*m_project, m_packetIndex, m_packetName);
}

PacketRecord* ProtocolSettingsModel::ShownFieldPacket() const
{
    // Header fields belong to no packet, so a negative index gives null.
    if (m_visible != SettingsGrid::Field || !m_project || m_packetIndex < 0)
        return nullptr;
    return PacketAt(*m_project, m_packetIndex, m_packetName);
}

std::vector<FieldRecord>* ProtocolSettingsModel::ShownFieldList() const
{
    if (m_visible != SettingsGrid::Field || !m_project)
        return nullptr;
    return FieldListAt(*m_project, m_packetIndex, m_packetName);
}

FieldRecord* ProtocolSettingsModel::ShownField() const
{
    std::vector<FieldRecord>* list = ShownFieldList();
    return list ? FieldAt(*list, m_fieldIndex, m_fieldName) : nullptr;
}

// ---- the dependent field items ----------------------------------------------

void ProtocolSettingsModel::FillDependentItems(FieldRecord& f)
{
    GridItemState& dataType = At(kDataType);
    GridItemState& maxLength = At(kMaxLength);
    const int dependents[] = {kMaxCount, kRelatedCount, kAttribute, kVariant, kRelatedLength};
    auto setDependentsReadOnly = [&] {
        for (int id : dependents)
            At(id).readOnly = true;
    };

    // For a TLV unit the tag becomes editable and the char-pointer choice is removed. A field
    // whose type was a char pointer falls back to unsigned int.
    if (f.unit == UNIT_TLV)
    {
        At(kTag).readOnly = false;
        if (dataType.value == kCharPointerType)
            dataType.value = "unsigned int";
        RemoveChoice(dataType.choices, kCharPointerType);
    }
    else
    {
        At(kTag).readOnly = true;
        AddChoice(dataType.choices, kCharPointerType);
    }

    if (f.unit != UNIT_BIT)
    {
        dataType.readOnly = false;
        // The type item's value is written back into the record, so a change of unit also stores
        // the adjusted type.
        f.datatype = dataType.value;
        std::string_view type = dataType.value;
        if (IsStringType(type))
        {
            // Example: a char pointer with attribute 0 gets an editable max count and related
            // count, and a read-only variant and related length.
            bool isCharPointer = type == kCharPointerType;
            maxLength.value = f.size.str();
            maxLength.readOnly = false;
            At(kRelatedCount).readOnly = !isCharPointer;
            At(kMaxCount).readOnly = !isCharPointer;
            At(kAttribute).readOnly = false;
            At(kVariant).readOnly = f.attribute == 0;
            At(kRelatedLength).readOnly = f.variant == 0 || f.attribute == 0;
            // A TLV string still has all five dependents read-only, overriding the settings just
            // made.
            if (f.unit == UNIT_TLV)
                setDependentsReadOnly();
        }
        else if (int size = IntegerTypeSize(type))
        {
            // A known integer size replaces the field's size. When IntegerTypeSize gives 0, the
            // size and the dependent items stay as they were.
            f.size = std::to_string(size);
            maxLength.value = f.size.str();
            setDependentsReadOnly();
            maxLength.readOnly = true;
        }
        return;
    }

    dataType.readOnly = true;
    maxLength.readOnly = false;
    setDependentsReadOnly();
    // Example: a bit size of 12 gives unsigned short int. A size of 0, 40 or a non-number resets
    // the size to 0 and the type to unsigned char.
    long long bits = DecimalNumber(f.size);
    if (bits >= 1 && bits <= 31)
    {
        f.datatype = BitDataType(bits);
    }
    else
    {
        f.size = "0";
        f.datatype = "unsigned char";
        maxLength.value = "0";
    }
    dataType.value = f.datatype.str();
}

// ---- edits ------------------------------------------------------------------

GridNotifyResult ProtocolSettingsModel::OnGridNotify(int code, int itemId, std::string_view value)
{
    // A query is answered with result 1, whatever the item.
    if (code == kGridQueryAnswered)
    {
        GridNotifyResult answered;
        answered.result = 1;
        return answered;
    }
    // Any other code, or an item not on the visible grid, gets an empty result: no message and no
    // put-back.
    if (code != kGridValueChanged || !Contains(ItemIds(m_visible), itemId))
        return {};
    switch (m_visible)
    {
    case SettingsGrid::Project: return EditProject(itemId, value);
    case SettingsGrid::Packet: return EditPacket(itemId, value);
    case SettingsGrid::Field: return EditField(itemId, value);
    case SettingsGrid::Empty: break;
    }
    return {};
}

GridNotifyResult ProtocolSettingsModel::RefuseUnlessChoice(int itemId, std::string_view value,
                                                           std::string_view message, std::string& choice)
{
    GridItemState& item = At(itemId);
    // Example: "udp" finds "UDP", which is stored. A value that is not in the list is refused, and
    // the item's current value is put back.
    const std::string* found = FindChoice(item.choices, value);
    if (!found)
        return Refusal(std::string(message), item.value);
    choice = *found;
    item.value = choice;
    return {};
}

GridNotifyResult ProtocolSettingsModel::EditProject(int itemId, std::string_view value)
{
    // Only ShowProject makes the Project grid visible, and it always sets m_project, so the
    // pointer is set here.
    ProjectRecord& project = *m_project;
    std::string choice;
    GridNotifyResult refused;
    switch (itemId)
    {
    case kBasedProtocol:
        refused = RefuseUnlessChoice(itemId, value, "invalid based protocol!", choice);
        if (refused.message.empty())
            project.protocol_based = choice == "TCP" ? PROTOCOL_TCP : PROTOCOL_UDP;
        return refused;
    case kTargetPlatform:
        refused = RefuseUnlessChoice(itemId, value, "invalid target platform!", choice);
        if (refused.message.empty())
            project.target_platform = choice == "Windows" ? PLATFORM_WINDOWS : PLATFORM_UNIX;
        return refused;
    case kLibraryType:
        refused = RefuseUnlessChoice(itemId, value, "invalid library type!", choice);
        if (refused.message.empty())
            project.library_type = choice == "dll library" ? LIBRARY_DLL : LIBRARY_STATIC;
        return refused;
    case kProjectName:
        // Read-only while shown: no user edit arrives here.
        if (!project.name.TryAssign(value))
            return Refusal("invalid protocol name!", project.name.str());
        At(kProjectName).value = std::string(value);
        return {};
    default: return {};
    }
}

GridNotifyResult ProtocolSettingsModel::EditPacket(int itemId, std::string_view value)
{
    PacketRecord* shown = ShownPacket();
    if (!shown)
        return {};
    PacketRecord& packet = *shown;
    const std::vector<PacketRecord>& packets = m_project->packets;

    if (itemId == kPacketName)
    {
        // The text that CutPrompt returns is what gets checked for length, compared and stored.
        if (IsUntouched(value))
            return Refusal("invalid packet name!", packet.name.str());
        std::string_view name = CutPrompt(value);
        if (name.size() > kNameMaxLength)
            return Refusal("invalid packet name!", packet.name.str());
        // An unchanged name is accepted, with nothing else done.
        if (packet.name == name)
            return {};
        // The name may not match any other packet of the project.
        for (const PacketRecord& other : packets)
            if (other.name == name)
                return Refusal("packet " + std::string(name) + " already exist!", packet.name.str());
        packet.name = name;
        m_packetName = packet.name.str();
        At(kPacketName).value = m_packetName;
        // A rename tells the caller to relabel the shown entry with the new name.
        GridNotifyResult renamed;
        renamed.relabel = true;
        renamed.newLabel = m_packetName;
        return renamed;
    }

    // The type.
    std::string oldType(HexDigits(packet.ptype));
    // The old type, as hex digits, is what a refusal puts back.
    if (HasNoHexDigit(value))
        return Refusal("invalid packet type!", oldType);
    std::string_view ptype = CutPrompt(value);
    if (ptype.size() > kNameMaxLength)
        return Refusal("invalid packet type!", oldType);
    if (packet.ptype == ptype)
        return {};
    // A type is compared with each packet's both as text and through SameHexValue.
    for (const PacketRecord& other : packets)
        if (other.ptype == ptype || SameHexValue(other.ptype, ptype))
            return Refusal("packet type " + std::string(ptype) + " already exist!", oldType);
    packet.ptype = ptype;
    At(kPacketType).value = std::string(HexDigits(packet.ptype));
    return {};
}

GridNotifyResult ProtocolSettingsModel::EditField(int itemId, std::string_view value)
{
    std::vector<FieldRecord>* list = ShownFieldList();
    // The field is found again by its index and name. If that lookup fails, the edit is ignored.
    FieldRecord* shown = list ? FieldAt(*list, m_fieldIndex, m_fieldName) : nullptr;
    if (!shown)
        return {};
    FieldRecord& f = *shown;
    std::string choice;
    GridNotifyResult result;

    switch (itemId)
    {
    // Name, length and tag return by themselves. The other items fall through to
    // FillDependentItems when they are accepted.
    case kFieldName: return EditFieldName(f, *list, value);
    case kMaxLength: return EditMaxLength(f, value);
    case kTag: return EditTag(f, *list, value);
    case kUnit:
        result = RefuseUnlessChoice(itemId, value, "invalid field unit!", choice);
        // The unit's code is its position among FieldUnitText's texts.
        if (result.message.empty())
            f.unit = CodeOf(FieldUnitText, choice);
        break;
    case kDataType:
        result = RefuseUnlessChoice(itemId, value, "invalid field data type!", choice);
        if (result.message.empty())
            f.datatype = choice;
        break;
    case kMaxCount:
        // A value too long for the record gets the generic message. A value that is not all
        // digits, or is below 1, gets the message of the design checks.
        if (value.size() > kMaxCountMaxLength)
            return Refusal("invalid field max count!", f.max_number.str());
        if (!IsDigitsOnly(value) || DecimalNumber(value) < 1)
            return Refusal(FieldNumberTooSmallMessage(FieldNumber::MaxCount, f.name.view(), ShownFieldPacket()),
                           f.max_number.str());
        f.max_number = value;
        At(itemId).value = std::string(value);
        break;
    case kRelatedCount:
    case kRelatedLength:
    {
        // Related texts are checked only for length.
        BoundedText<256>& related = itemId == kRelatedCount ? f.related_count : f.related_len;
        if (value.size() > kNameMaxLength)
            return Refusal("invalid related field!", related.str());
        related = value;
        At(itemId).value = std::string(value);
        break;
    }
    case kFieldType:
        result = RefuseUnlessChoice(itemId, value, "invalid field type!", choice);
        if (result.message.empty())
            f.type = CodeOf(FieldTypeText, choice);
        break;
    case kAttribute:
        result = RefuseUnlessChoice(itemId, value, "invalid field attribute!", choice);
        if (result.message.empty())
            f.attribute = CodeOf(FieldAttributeText, choice);
        break;
    case kVariant:
        result = RefuseUnlessChoice(itemId, value, "invalid field variant!", choice);
        if (result.message.empty())
            f.variant = CodeOf(FieldVariantText, choice);
        break;
    default: return {};
    }
    // A refusal leaves the dependent items as they were.
    if (result.message.empty())
        FillDependentItems(f);
    return result;
}

GridNotifyResult ProtocolSettingsModel::EditFieldName(FieldRecord& f, std::vector<FieldRecord>& list,
                                                      std::string_view value)
{
    // The same checks as a packet name, but the name only has to be unique within its own list:
    // the header or one packet.
    if (IsUntouched(value))
        return Refusal("invalid field name!", f.name.str());
    std::string_view name = CutPrompt(value);
    if (name.size() > kNameMaxLength)
        return Refusal("invalid field name!", f.name.str());
    if (f.name == name)
        return {};
    for (const FieldRecord& other : list)
        if (other.name == name)
            return Refusal("field " + std::string(name) + " already exist!", f.name.str());
    f.name = name;
    m_fieldName = f.name.str();
    At(kFieldName).value = m_fieldName;
    GridNotifyResult renamed;
    renamed.relabel = true;
    renamed.newLabel = m_fieldName;
    return renamed;
}

// A length that is no number, or one below 1, is refused at once with the
// message the design checks would give at Generate Code; a bit length keeps
// its own range check.
GridNotifyResult ProtocolSettingsModel::EditMaxLength(FieldRecord& f, std::string_view value)
{
    // The number is used only when the text is all digits.
    long long number = DecimalNumber(value);
    const bool isNumber = IsDigitsOnly(value);
    GridNotifyResult result;
    // Example: for a bit field, "12" is accepted while "32" or "x" get the generic refusal. For a
    // byte field, "0" or "abc" get the design-check message.
    if (value.size() > kSizeMaxLength || (f.unit == UNIT_BIT && (!isNumber || number < 1 || number > 31)))
    {
        result = Refusal("invalid field max length!", f.size.str());
        At(kMaxLength).value = f.size.str();
    }
    else if (!isNumber || number < 1)
    {
        result = Refusal(FieldNumberTooSmallMessage(FieldNumber::MaxLength, f.name.view(), ShownFieldPacket()),
                         f.size.str());
        At(kMaxLength).value = f.size.str();
    }
    else
    {
        f.size = value;
        At(kMaxLength).value = f.size.str();
        if (f.unit == UNIT_BIT)
            f.datatype = BitDataType(number);
    }
    // This runs even after a refusal, so the dependent items are refreshed from the unchanged
    // record.
    FillDependentItems(f);
    return result;
}

GridNotifyResult ProtocolSettingsModel::EditTag(FieldRecord& f, std::vector<FieldRecord>& list,
                                                std::string_view value)
{
    std::string oldTag(HexDigits(f.tag));
    if (HasNoHexDigit(value))
        return Refusal("invalid tag value!", oldTag);
    std::string_view tag = CutPrompt(value);
    if (tag.size() > kNameMaxLength)
        return Refusal("invalid tag value!", oldTag);
    if (f.tag == tag)
        return {};
    // Only TLV fields are compared, both as text and through SameHexValue; a tag stored on a
    // non-TLV field does not block.
    for (const FieldRecord& other : list)
        if (other.unit == UNIT_TLV && (other.tag == tag || SameHexValue(other.tag, tag)))
            return Refusal("tag value " + std::string(tag) + " already exist!", oldTag);
    f.tag = tag;
    At(kTag).value = std::string(HexDigits(f.tag));
    return {};
}
