/*
 * Handles a solution-tree selection change. It records the selected item, and when the item
 * belongs to another project it makes that project current and brings its generated-file tabs
 * forward. It then gives the item its kind's image and has the settings model show the located
 * record. Tabs are matched by caption file name; when none match, the four files are opened.
 */
#include "SolutionSelection.h"

#include "EditorTabs.h"
#include "ProtocolCodes.h"
#include "ProtocolSettingsModel.h"

namespace {

// The generated files of a project: the names the tabs are compared with,
// and the order they are opened in.
bool IsProjectFile(const std::string& file, const std::string& name)
{
    // An exact match of name plus suffix: for name "net", "net_api.h" matches but "net_api.hpp"
    // and "xnet_api.h" do not.
    for (const char* suffix : {"_api.h", "_api.c", ".diagram", "_api_demo.c"})
        if (file == name + suffix)
            return true;
    return false;
}

void ShowRecord(const ItemRecord& where, ProtocolSettingsModel& pane)
{
    // A record that was not found, such as an item out of step with its list, shows the empty
    // grid.
    if (!where.found)
    {
        pane.ShowEmpty();
        return;
    }
    switch (where.kind)
    {
    case TREE_PROJECT: pane.ShowProject(*where.project); break;
    case TREE_PACKET: pane.ShowPacket(*where.project, where.packetIndex); break;
    case TREE_HEAD_FIELD:
    case TREE_PACKET_FIELD: pane.ShowField(*where.project, where.packetIndex, where.fieldIndex); break;
    // The root, the folders and any other kind show the empty grid.
    default: pane.ShowEmpty(); break;
    }
}

} // namespace

void BringProjectTabsToFront(ProjectTabs& tabs, const std::string& name, const std::string& location)
{
    // -1 until a tab of the project is met; it ends as the lowest such index.
    int first = -1;
    for (int index = 0; index < tabs.GetItemCount(); ++index)
    {
        // Every tab is shown or hidden on each call, so the tabs of the previous project
        // disappear.
        bool mine = IsProjectFile(CaptionFileName(tabs.GetItemCaption(index)), name);
        tabs.ShowItem(index, mine);
        if (mine && first < 0)
            first = index;
    }
    if (first >= 0)
    {
        tabs.SelectItem(first);
        return;
    }
    // No separator is added between location and name, so location must already end in one.
    for (const char* suffix : {".diagram", "_api_demo.c", "_api.c", "_api.h"})
        tabs.OpenGeneratedFile(location + name + suffix);
}

bool OnTreeSelectionChanged(DesignTree& tree, DesignTree::Item item, SolutionSelection& selection,
                            ProtocolSettingsModel& pane, ProjectTabs& tabs)
{
    // A null item and an item without data change nothing and give false.
    const TreeItemData* data = item ? tree.Data(item) : nullptr;
    if (!data)
        return false;
    selection.selectedItem = item;
    // Only a change of project touches the tabs; the root and items with no project keep the
    // current one.
    if (data->kind != TREE_ROOT && data->project && data->project != selection.currentProject)
    {
        selection.currentProject = data->project;
        BringProjectTabsToFront(tabs, data->project->name.str(), data->location);
    }
    tree.SetImage(item, TreeImage(data->kind));
    ShowRecord(LocateRecord(tree, item), pane);
    return true;
}
