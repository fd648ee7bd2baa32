#pragma once

#include "DesignTree.h"

#include <string>
#include <vector>

class ProtocolSettingsModel;

// The editor tabs as a selection change in the solution tree uses them.
class ProjectTabs
{
public:
    virtual ~ProjectTabs() = default;

    virtual int GetItemCount() const = 0;
    virtual std::string GetItemCaption(int index) const = 0;
    virtual void ShowItem(int index, bool visible) = 0;
    virtual void SelectItem(int index) = 0;
    // Creates the file empty when it does not exist (an existing file is
    // kept), opens it in a new visible editor tab and saves it there at once.
    virtual void OpenGeneratedFile(const std::string& path) = 0;
};

// What the tree keeps across selection changes.
struct SolutionSelection
{
    ProjectRecord* currentProject = nullptr;  // not owned; none at start
    DesignTree::Item selectedItem = nullptr;
};

// Brings the project's four generated-file tabs to the front: the tabs of
// other files are hidden, the project's shown and the first of them
// selected; when none is open, the four files are opened from the folder,
// ".diagram" first and "_api.h" last.
void BringProjectTabsToFront(ProjectTabs& tabs, const std::string& name, const std::string& location);

// The tree's selection moved to `item`: it becomes the selected item, its
// project the current one (the root keeps the current project), the
// project's tabs come to the front when the project changed, the item gets
// the image of its kind and the property pane shows its record (the empty
// grid for the root, the folders and an item out of step with its record).
// False when the item carries no data (nothing happens then).
bool OnTreeSelectionChanged(DesignTree& tree, DesignTree::Item item, SolutionSelection& selection,
                            ProtocolSettingsModel& pane, ProjectTabs& tabs);
