#pragma once

#include "ProtocolRecords.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

// What the Properties pane's grids show and how their edits change the
// records, apart from the windows: for each grid item its value, whether it
// is read-only and the choices of its drop-down list; for each edit the
// record change, or a message and the value the item gets back.
//
// The model keeps the record it shows (its project and its place among its
// siblings, with the name it had) and writes only to that record: an edit
// that arrives after the tree's selection moved still lands where it was
// made. When the record is no longer at its place under that name, an edit
// changes nothing.

// The grid items, by the ids whose string resources give their captions.
namespace SettingsItem {
constexpr int kProjectName = 704;
constexpr int kBasedProtocol = 705;
constexpr int kTargetPlatform = 706;
constexpr int kProjectLocation = 707;
constexpr int kLibraryType = 708;
constexpr int kPacketCategory = 709;
constexpr int kPacketName = 710;
constexpr int kPacketType = 711;
constexpr int kFieldCategory = 712;
constexpr int kFieldName = 713;
constexpr int kUnit = 714;
constexpr int kDataType = 715;
constexpr int kMaxLength = 716;
constexpr int kMaxCount = 717;
constexpr int kRelatedCount = 718;
constexpr int kFieldType = 719;
constexpr int kAttribute = 721;
constexpr int kVariant = 722;
constexpr int kRelatedLength = 723;
constexpr int kTag = 724;
} // namespace SettingsItem

// The grid notification codes the pane answers.
constexpr int kGridValueChanged = 3;
constexpr int kGridQueryAnswered = 10;

enum class SettingsGrid { Empty, Project, Packet, Field };

struct GridItemState
{
    std::string value;
    bool readOnly = false;
    std::vector<std::string> choices;  // the drop-down list; empty for plain items
};

struct [[nodiscard]] GridNotifyResult
{
    int result = 0;             // the notification's answer
    std::string message;        // shown in an "ERROR!" box; empty when none
    bool putBack = false;       // the edited item shows putBackValue again
    std::string putBackValue;
    bool relabel = false;       // the shown tree item's label becomes newLabel
    std::string newLabel;
};

class ProtocolSettingsModel
{
public:
    ProtocolSettingsModel();

    // The item ids of a grid, in the order the grid holds them (categories
    // not included).
    static const std::vector<int>& ItemIds(SettingsGrid grid);

    SettingsGrid Visible() const { return m_visible; }
    const GridItemState& Item(int id) const;

    void ShowEmpty();
    void ShowProject(ProjectRecord& project);
    // The packet at `index` of the project's packets.
    void ShowPacket(ProjectRecord& project, int index);
    // The field at `fieldIndex` of the project's header fields (packetIndex
    // -1) or of the fields of the packet at packetIndex.
    void ShowField(ProjectRecord& project, int packetIndex, int fieldIndex);
    // A project that is closed: when it is shown, the empty grid instead.
    void ForgetProject(const ProjectRecord* project);

    // Brings the field grid's items and the field's size and data type in
    // line with its unit and data type.
    void FillDependentItems(FieldRecord& field);

    GridNotifyResult OnGridNotify(int code, int itemId, std::string_view value);

    // The record shown, found again at its place; nullptr when it is gone.
    ProjectRecord* ShownProject() const { return m_project; }
    PacketRecord* ShownPacket() const;
    FieldRecord* ShownField() const;

private:
    GridItemState& At(int id) { return m_items[id]; }
    std::vector<FieldRecord>* ShownFieldList() const;
    // The packet of the field shown; null for a header field.
    PacketRecord* ShownFieldPacket() const;

    GridNotifyResult EditProject(int itemId, std::string_view value);
    GridNotifyResult EditPacket(int itemId, std::string_view value);
    GridNotifyResult EditField(int itemId, std::string_view value);
    GridNotifyResult EditFieldName(FieldRecord& field, std::vector<FieldRecord>& list, std::string_view value);
    GridNotifyResult EditMaxLength(FieldRecord& field, std::string_view value);
    GridNotifyResult EditTag(FieldRecord& field, std::vector<FieldRecord>& list, std::string_view value);
    // A typed value of a list item counts only as one of its choices.
    GridNotifyResult RefuseUnlessChoice(int itemId, std::string_view value, std::string_view message,
                                        std::string& choice);

    std::map<int, GridItemState> m_items;
    SettingsGrid m_visible = SettingsGrid::Empty;
    ProjectRecord* m_project = nullptr;  // not owned; none while the empty grid shows
    int m_packetIndex = -1;              // -1: no packet (a project or a header field)
    int m_fieldIndex = -1;
    std::string m_packetName;            // the names when shown, checked on every edit
    std::string m_fieldName;
};
