/*
 * Validates the entries of the project, TLV, packet and field dialogs, and turns accepted entries
 * into record values. Each Check function tests its entries in a fixed order and stops at the
 * first failure, returning a result that carries only that message. On success the cleaned values
 * are filled in and the message is left unset. Add Field runs its prompt, list-entry and length
 * tests, then passes one FieldValues through CheckUnit, CheckSize, CheckType, CheckBitRange and
 * CheckRelatedFields, each reading what the earlier steps set. AddFieldEnableStates and
 * DataTypeAfterUnitChange derive the Add Field controls' state from the current selections.
 */
#include "DialogChecks.h"

#include "FileOperations.h"
#include "MaskedText.h"
#include "ProtocolCodes.h"
#include "SolutionFile.h"

#include <optional>
#include <string>

namespace {

// The list entry texts the selections are compared with; a text that differs in any character
// matches none of them.
constexpr std::string_view kByte = "byte";
constexpr std::string_view kBit = "bit";
constexpr std::string_view kFixLength = "fix length";
constexpr std::string_view kBinaryZero = "separated by binary 0";
constexpr std::string_view kRelatedField = "select a related field";
constexpr std::string_view kNormalData = "normal data";

// Records keep their names in texts of 256 bytes; a longer entry is refused
// with the entry's own message rather than cut.
constexpr std::size_t kNameMaxLength = BoundedText<256>::kMaxLength;
// The capacities of the record texts that hold the size and the max count.
constexpr std::size_t kSizeMaxLength = BoundedText<50>::kMaxLength;
constexpr std::size_t kMaxCountMaxLength = BoundedText<30>::kMaxLength;

// A refusal is a default result with only its message set, so callers never receive partial
// values.
template <typename Result>
Result Refuse(std::string message)
{
    Result result;
    result.message = std::move(message);
    return result;
}

// These two variants take the length from another field, so char fields using them need a related
// length.
bool IsVariantWithRelatedField(int variant)
{
    return variant == VARIANT_RELATED_FIELD || variant == VARIANT_RELATED_FIELD_AND_ZERO;
}

// Any text other than fix length, including an empty one, means variant length.
int AttributeCode(std::string_view text) { return text == kFixLength ? ATTRIBUTE_FIX_LENGTH : ATTRIBUTE_VARIANT_LENGTH; }

// Any text other than the first two, including an empty one, gives related field and zero.
int VariantCode(std::string_view text)
{
    if (text == kBinaryZero)
        return VARIANT_BINARY_ZERO;
    if (text == kRelatedField)
        return VARIANT_RELATED_FIELD;
    return VARIANT_RELATED_FIELD_AND_ZERO;
}

// Walks codes from 0 until text returns null, and gives the first code whose text equals value: a
// match on the third text gives 2, and no match gives nullopt.
std::optional<int> CodeOfText(const char* (*text)(int), std::string_view value)
{
    for (int code = 0; text(code); ++code)
        if (value == text(code))
            return code;
    return std::nullopt;
}

std::optional<int> FieldUnitCode(std::string_view text) { return CodeOfText(FieldUnitText, text); }
std::optional<int> FieldTypeCode(std::string_view text) { return CodeOfText(FieldTypeText, text); }

// The type code of a Type list entry (checked to be one before).
int TypeCode(std::string_view text) { return FieldTypeCode(text).value_or(FIELD_NORMAL_DATA); }

std::string InListText(const FieldListPlace& place)
{
    return place.header ? std::string(" already exist in header, please reenter again!")
                        : " already exist in packet " + std::string(place.packetLabel) + ", please reenter again!";
}

// The duplicate-tag text has no blank after the comma for a packet.
std::string TagInListText(const FieldListPlace& place)
{
    return place.header ? std::string(" already exist in header, please reenter again!")
                        : " already exist in packet " + std::string(place.packetLabel) + ",please reenter again!";
}

// A tag counts as taken when its text matches, or when SameHexValue treats the two as one value,
// so a second spelling of a tag is still a duplicate.
bool SameTag(std::string_view a, std::string_view b) { return a == b || SameHexValue(a, b); }

// Steps 5 to 11 of the Add Field checks, on the values read in step 4.
struct FieldValues
{
    int unit = UNIT_BYTE;
    long long number = 0;  // the decimal value of the Max Length text
    long long size = 0;
    std::string datatype;
    // Byte and bit fields keep this default tag, since only the TLV branch of CheckUnit sets one.
    std::string tag = "0x00000000";
    int type = FIELD_NORMAL_DATA;
    int attribute = ATTRIBUTE_FIX_LENGTH;
    int variant = VARIANT_BINARY_ZERO;
};

std::string CheckUnit(const AddFieldEntries& e, const FieldListPlace& place, FieldValues& v)
{
    if (e.unit == kByte)
    {
        v.unit = UNIT_BYTE;
        return {};
    }
    if (e.unit == kBit)
    {
        v.unit = UNIT_BIT;
        // A width of 0 is refused here; the later range check alone would let it pass.
        if (v.number == 0)
            return "invalid max length, please reenter again!";
        // The width picks the smallest type that holds it: 12 bits give unsigned short int. Widths
        // above 31 or below 0 keep the selected type, and CheckBitRange refuses them after the
        // size and type steps.
        if (v.number >= 1 && v.number <= 8)
            v.datatype = "unsigned char";
        else if (v.number >= 9 && v.number <= 16)
            v.datatype = "unsigned short int";
        else if (v.number >= 17 && v.number <= 31)
            v.datatype = "unsigned int";
        return {};
    }
    // Any other unit is TLV, because the caller has already refused units outside the list.
    v.unit = UNIT_TLV;
    if (HasNoHexDigit(e.tag))
        return "invalid tag value, please reenter again!";
    v.tag = std::string(CutPrompt(e.tag));
    if (v.tag.size() > kNameMaxLength)
        return "invalid tag value, please reenter again!";
    if (e.type != kNormalData)
        return "the \"Unit\" you choose is \"TLV\",the \"Type\" you must select is \"normal data\"!";
    // Only TLV fields of the same list are compared, so packets may repeat each other's tags.
    for (const FieldRecord& field : place.fields)
        if (field.unit == UNIT_TLV && SameTag(field.tag, v.tag))
            return "tag value " + v.tag + TagInListText(place);
    return {};
}

std::string CheckSize(FieldValues& v)
{
    if (v.unit == UNIT_BIT)
    {
        v.size = v.number;
        return {};
    }
    // String types take the max length as their size and need it to be nonzero. Integer types take
    // their type's size, whatever number was typed.
    if (IsStringType(v.datatype))
    {
        if (v.number == 0)
            return "invalid max length, please reenter again!";
        v.size = v.number;
        return {};
    }
    v.size = IntegerTypeSize(v.datatype);
    return {};
}

std::string CheckType(const AddFieldEntries& e, FieldValues& v)
{
    v.type = TypeCode(e.type);
    // Only normal data may use a string type; every other field type needs an integer.
    if (v.type != FIELD_NORMAL_DATA && IsStringType(v.datatype))
        return "the field type you choose is \"" + std::string(FieldTypeText(v.type)) +
               "\",the data type you select must be integer!";
    return {};
}

// Runs after CheckType, so a bit field's type message comes first. A width of 40 passes CheckUnit
// and CheckSize, with a size of 40, and is refused here.
std::string CheckBitRange(const FieldValues& v)
{
    if (v.unit != UNIT_BIT)
        return {};
    if (v.number > 31)
        return "the field unit you choose is bit,the value of max length can't be larger than 31!";
    if (v.number < 0)
        return "the field unit you choose is bit,the value of max length can't be smaller than 0!";
    return {};
}

// char [] needs a related length for the related-field variants unless the unit is TLV. char *
// always needs a max count and a related count, plus a related length for those variants.
std::string CheckRelatedFields(const AddFieldEntries& e, const FieldValues& v)
{
    if (v.datatype == kCharArrayType)
    {
        if (IsVariantWithRelatedField(v.variant) && v.unit != UNIT_TLV && e.relatedLength.empty())
            return "the data type you choose is char [],you must select a related field as length depend on "
                   "your selected variant way!";
        return {};
    }
    if (v.datatype == kCharPointerType)
    {
        if (e.maxCount.empty())
            return "the data type you choose is char *,you must input the max count!";
        if (e.relatedCount.empty())
            return "the data type you choose is char *,you must choose a related field as count!";
        if (IsVariantWithRelatedField(v.variant) && e.relatedLength.empty())
            return "the data type you choose is char *,you must select a related field as length depend on "
                   "your selected variant way!";
    }
    return {};
}

} // namespace

// ---- New Project ------------------------------------------------------------

std::vector<std::string> ProjectFileNames(std::string_view name)
{
    // For the name abc the files are abc.apb, abc_api.h, abc_api.c, abc_api_demo.c and
    // abc.diagram.
    std::string n(name);
    return {n + ".apb", n + "_api.h", n + "_api.c", n + "_api_demo.c", n + ".diagram"};
}

NewProjectResult CheckNewProject(std::string_view nameText, std::string_view location,
                                 const std::vector<std::string>& openProjectNames, FileOperations& files)
{
    // The order is: empty, leading prompt character, too long once the prompt is cut, the same as
    // an open project's name ignoring case, then the location and the files in it.
    if (nameText.empty())
        return Refuse<NewProjectResult>("please input a protocol name!");
    if (nameText[0] == kPromptChar)
        return Refuse<NewProjectResult>(kInvalidProtocolName);
    std::string name(CutPrompt(nameText));
    if (name.size() > kNameMaxLength)
        return Refuse<NewProjectResult>(kInvalidProtocolName);
    for (const std::string& open : openProjectNames)
        if (EqualNoCase(open, name))
            return Refuse<NewProjectResult>("the " + name +
                                            " protocol already exist in the current projects, please change the name!");
    if (location.empty())
        return Refuse<NewProjectResult>("please select a location that the protocol project will be saved!");
    // New creates or truncates these files: a project of that name already
    // in the folder would lose them.
    for (const std::string& file : ProjectFileNames(name))
        if (files.FileExists(ChildPath(location, file)))
            return Refuse<NewProjectResult>(
                "the " + name + " protocol already exist in this location, please change the name or the location!");
    NewProjectResult result;
    result.name = std::move(name);
    return result;
}

// Ends the path with a backslash so that file names can follow: C:\work gives C:\work\. An empty
// path stays empty.
std::string FolderLocation(std::string_view path)
{
    if (path.empty())
        return {};
    std::string location(path);
    if (location.back() != '\\')
        location += '\\';
    return location;
}

// ---- Project Properties and TLV Setting -------------------------------------

std::string CheckProjectProperties(std::string_view nameText)
{
    return nameText.empty() ? "please input a protocol name!" : "";
}

TlvSettingResult CheckTlvSetting(bool tlvSupport, std::string_view tagType, std::string_view lengthType)
{
    // TLV fields need both types; without them the support would be on with
    // nothing to carry tags and lengths.
    if (tlvSupport && (tagType.empty() || lengthType.empty()))
        return Refuse<TlvSettingResult>("please select the tag and value datatypes!");
    TlvSettingResult result;
    // The types are kept even when support is off; support is stored as 1 or 0.
    result.tlv_support = tlvSupport ? 1 : 0;
    result.tag_datatype = std::string(tagType);
    result.length_datatype = std::string(lengthType);
    return result;
}

// The first kIntegerTypeCount data type names, copied once on the first call and shared by later
// calls.
const std::vector<std::string>& TlvTypeNames()
{
    static const std::vector<std::string> names(kDataTypeNames, kDataTypeNames + kIntegerTypeCount);
    return names;
}

// ---- Add Packet -------------------------------------------------------------

AddPacketResult CheckAddPacket(std::string_view nameText, std::string_view typeText,
                               const std::vector<PacketRecord>& packets)
{
    if (IsUntouched(nameText))
        return Refuse<AddPacketResult>("invalid packet name, please reenter again!");
    std::string name(CutPrompt(nameText));
    if (name.size() > kNameMaxLength)
        return Refuse<AddPacketResult>("invalid packet name, please reenter again!");
    if (HasNoHexDigit(typeText))
        return Refuse<AddPacketResult>("invalid packet type, please reenter again!");
    std::string ptype(CutPrompt(typeText));
    if (ptype.size() > kNameMaxLength)
        return Refuse<AddPacketResult>("invalid packet type, please reenter again!");
    // All name checks come before the type checks, so when both clash the name's message is shown.
    // Types clash ignoring case or when SameHexValue treats them as one value.
    for (const PacketRecord& packet : packets)
        if (EqualNoCase(packet.name, name))
            return Refuse<AddPacketResult>(name + " packet already exist, please reenter again!");
    for (const PacketRecord& packet : packets)
        if (EqualNoCase(packet.ptype, ptype) || SameHexValue(packet.ptype, ptype))
            return Refuse<AddPacketResult>("packet type " + ptype + " already exist, please reenter again!");
    AddPacketResult result;
    result.name = std::move(name);
    result.ptype = std::move(ptype);
    return result;
}

// ---- Add Field --------------------------------------------------------------

AddFieldResult CheckAddField(const AddFieldEntries& e, const FieldListPlace& place)
{
    if (IsUntouched(e.name))
        return Refuse<AddFieldResult>("invalid field name, please reenter again!");
    std::string name(CutPrompt(e.name));
    if (name.size() > kNameMaxLength)
        return Refuse<AddFieldResult>("invalid field name, please reenter again!");
    for (const FieldRecord& field : place.fields)
        if (field.name == name)
            return Refuse<AddFieldResult>("field " + name + InListText(place));

    // Text typed into a list's edit field selects no entry: the checks
    // below read list entries only.
    if (!FieldUnitCode(e.unit).has_value() || DataTypeIndex(e.dataType) < 0 || !FieldTypeCode(e.type).has_value())
        return Refuse<AddFieldResult>("please select the unit, the data type and the type from their lists!");

    // number is read from the Max Length text before that text's length is tested.
    FieldValues v;
    v.datatype = e.dataType;
    v.number = DecimalNumber(e.maxLength);
    v.attribute = AttributeCode(e.attribute);
    v.variant = VariantCode(e.variant);
    // The record holds 49 and 29 characters of these; the edits take no more.
    if (e.maxLength.size() > kSizeMaxLength)
        return Refuse<AddFieldResult>("invalid max length, please reenter again!");
    if (e.maxCount.size() > kMaxCountMaxLength)
        return Refuse<AddFieldResult>("invalid max count, please reenter again!");

    // Steps 5 to 11 in order; the first refusal ends the checks.
    std::string message = CheckUnit(e, place, v);
    if (message.empty())
        message = CheckSize(v);
    if (message.empty())
        message = CheckType(e, v);
    if (message.empty())
        message = CheckBitRange(v);
    if (message.empty())
        message = CheckRelatedFields(e, v);
    if (!message.empty())
        return Refuse<AddFieldResult>(std::move(message));

    // size is stored as decimal text of the value CheckSize worked out. The max count and the
    // related field names are copied from the entries unchanged, and the tag keeps its default
    // unless the unit is TLV.
    AddFieldResult result;
    FieldRecord& f = result.field;
    f.name = name;
    f.size = std::to_string(v.size);
    f.max_number = e.maxCount;
    f.unit = v.unit;
    f.datatype = v.datatype;
    f.type = v.type;
    f.related_count = e.relatedCount;
    f.attribute = v.attribute;
    f.variant = v.variant;
    f.related_len = e.relatedLength;
    f.tag = v.tag;
    return result;
}

// Offers the fields with non-string data types and skips the one at skipIndex; a negative
// skipIndex skips none.
std::vector<std::string> RelatedFieldChoices(const std::vector<FieldRecord>& fields, int skipIndex)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (static_cast<int>(i) != skipIndex && !IsStringType(fields[i].datatype))
            names.push_back(fields[i].name.str());
    return names;
}

bool operator==(const AddFieldStates& a, const AddFieldStates& b)
{
    return a.dataType == b.dataType && a.maxLength == b.maxLength && a.maxCount == b.maxCount &&
           a.relatedCount == b.relatedCount && a.attribute == b.attribute && a.variant == b.variant &&
           a.relatedLength == b.relatedLength && a.tag == b.tag && a.offersCharPointer == b.offersCharPointer;
}

// Bit enables only Max Length. Byte and TLV enable the data type, and TLV also enables the tag
// while withholding char *. Example: byte, char *, a non-fix attribute and select a related field
// enable everything except the tag.
AddFieldStates AddFieldEnableStates(std::string_view unit, std::string_view dataType, std::string_view attribute,
                                    std::string_view variant)
{
    AddFieldStates s;
    if (unit == kBit)
    {
        s.maxLength = true;
        return s;
    }
    bool tlv = unit != kByte;
    s.dataType = true;
    s.tag = tlv;
    s.offersCharPointer = !tlv;
    // char [] enables the max length, and only a byte unit goes on to the attribute; char *
    // enables the max length, max count and related count; other types stop here.
    if (dataType == kCharArrayType)
    {
        s.maxLength = true;
        if (tlv)
            return s;
    }
    else if (dataType == kCharPointerType)
    {
        s.maxLength = s.relatedCount = s.maxCount = true;
    }
    else
    {
        return s;
    }
    // The attribute rule.
    s.attribute = true;
    // Fix length stops here; variant length enables the variant, and the related length unless the
    // variant is binary zero.
    if (attribute == kFixLength)
        return s;
    s.variant = true;
    s.relatedLength = variant != kBinaryZero;
    return s;
}

// Only byte and bit keep the selected type; TLV switches it to unsigned int.
std::string_view DataTypeAfterUnitChange(std::string_view unit, std::string_view dataType)
{
    return unit == kByte || unit == kBit ? dataType : std::string_view("unsigned int");
}

// ---- Delete questions -------------------------------------------------------

std::string DeletePacketQuestion(std::string_view label)
{
    // The packet question warns that the packet's fields go with it, while the field question only
    // names the field.
    return "Do you sure delete " + std::string(label) +
           " packet? if you do,the fields in this packet will be all deleted too!";
}

std::string DeleteFieldQuestion(std::string_view label)
{
    return "Do you sure delete " + std::string(label) + " field?";
}
