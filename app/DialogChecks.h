#pragma once

#include "ProtocolRecords.h"

#include <string>
#include <string_view>
#include <vector>

class FileOperations;

// What the design dialogs decide when OK is pressed, and the enable rules of
// the Add Field dialog, apart from their windows. A check that refuses hands
// back the message of the first failing step (shown in an "ERROR!" box, the
// dialog staying open); one that passes hands back the values to store.

// ---- New Project ------------------------------------------------------------

struct [[nodiscard]] NewProjectResult
{
    std::string message;  // empty when OK may close the dialog
    std::string name;     // the name without its trailing prompt characters
};

// The files New creates in the project folder, in the order it creates them.
std::vector<std::string> ProjectFileNames(std::string_view name);

// OK of the New Project dialog: the name as the masked edit shows it, the
// location edit's text, the names of the open projects, and the file system
// for the files a new project would overwrite.
NewProjectResult CheckNewProject(std::string_view nameText, std::string_view location,
                                 const std::vector<std::string>& openProjectNames, FileOperations& files);

// The location the folder browser's pick gives: its file-system path ending
// in a backslash; empty when the pick has no file-system path.
std::string FolderLocation(std::string_view path);

// ---- Project Properties and TLV Setting -------------------------------------

// OK of Project Properties: the message, empty when the dialog may close.
[[nodiscard]] std::string CheckProjectProperties(std::string_view nameText);

struct [[nodiscard]] TlvSettingResult
{
    std::string message;
    int tlv_support = 0;
    std::string tag_datatype;
    std::string length_datatype;
};

// OK of TLV Setting: the box's state and the texts of the two lists'
// selected entries (empty when a list has none).
TlvSettingResult CheckTlvSetting(bool tlvSupport, std::string_view tagType, std::string_view lengthType);

// The eight type names the TLV lists offer, in the order they are added.
const std::vector<std::string>& TlvTypeNames();

// ---- Add Packet -------------------------------------------------------------

struct [[nodiscard]] AddPacketResult
{
    std::string message;
    std::string name;
    std::string ptype;
};

// OK of Add Packet: the two masked edits' texts against the project's packets.
AddPacketResult CheckAddPacket(std::string_view nameText, std::string_view typeText,
                               const std::vector<PacketRecord>& packets);

// ---- Add Field --------------------------------------------------------------

// The entries of the Add Field dialog as shown: edit texts and the texts of
// the selected list entries (empty for a list without a selection).
struct AddFieldEntries
{
    std::string name;
    std::string unit;
    std::string dataType;
    std::string maxLength;
    std::string maxCount;
    std::string relatedCount;
    std::string attribute;
    std::string variant;
    std::string relatedLength;
    std::string type;
    std::string tag;
};

// The list a new field joins: the project's header fields, or the fields of
// the packet named by the selected item's label.
struct FieldListPlace
{
    const std::vector<FieldRecord>& fields;
    bool header = false;
    std::string_view packetLabel;
};

struct [[nodiscard]] AddFieldResult
{
    std::string message;
    FieldRecord field;  // the record to append when the message is empty
};

AddFieldResult CheckAddField(const AddFieldEntries& entries, const FieldListPlace& place);

// The names a related-field list offers: every field of the list but the one
// at `skipIndex` (-1 if none) whose data type is not a string type, in order.
std::vector<std::string> RelatedFieldChoices(const std::vector<FieldRecord>& fields, int skipIndex = -1);

// Which of the Add Field controls are enabled for the entries shown, and
// whether the Data Type list offers "char *".
struct AddFieldStates
{
    bool dataType = false;
    bool maxLength = false;
    bool maxCount = false;
    bool relatedCount = false;
    bool attribute = false;
    bool variant = false;
    bool relatedLength = false;
    bool tag = false;
    bool offersCharPointer = true;

    friend bool operator==(const AddFieldStates& a, const AddFieldStates& b);
};

AddFieldStates AddFieldEnableStates(std::string_view unit, std::string_view dataType,
                                    std::string_view attribute, std::string_view variant);
// The data type selected after the unit changed: "unsigned int" for "TLV"
// (which offers no "char *"), the current one otherwise.
std::string_view DataTypeAfterUnitChange(std::string_view unit, std::string_view dataType);

// ---- Delete questions -------------------------------------------------------

std::string DeletePacketQuestion(std::string_view label);
std::string DeleteFieldQuestion(std::string_view label);
