#pragma once

#include "ProtocolRecords.h"

#include <cstdint>

// When each command of the main frame is enabled: the update handlers apply
// these rules, and each handler checks the state its rule assumes again
// before it acts (a command can arrive by accelerator without an update).
enum class EnableRule
{
    Always,         // no update handler: the command is always available
    Project,        // a current project
    UnixTarget,     // a current project whose target is "Unix(Linux)"
    WindowsTarget,  // a current project whose target is "Windows"
    WindowsBuild,   // as WindowsTarget, while no build runs
    PacketFolder,   // the selected tree item is a "Packet" folder
    Packet,         // the selected tree item is a packet
    FieldParent,    // a packet or the "Head" folder: where a field is added
    Field,          // a header field or a packet field
    NotFrame        // not the frame's: the active view or the framework decides
};

// What the rules look at; filled by the frame from its windows and its tree.
struct CommandState
{
    // The docking-pane manager's, the solution pane's and the tree's windows
    // all exist.
    bool paneWindows = false;
    const ProjectRecord* currentProject = nullptr;
    // The kind (TreeItemKind) of the tree's selected item; -1 if none is selected.
    int selectedKind = -1;
    // A build started by Compile or Compile Demo has not ended yet.
    bool building = false;
};

// The rule of a command id of the frame's command table; NotFrame for any
// other id.
[[nodiscard]] EnableRule CommandEnableRule(std::uint32_t commandId);

// Whether a command under the rule is enabled in the state. A state that the
// rule cannot judge (the pane windows missing, no selected item) disables
// the command rather than leaving an earlier state standing. NotFrame
// answers false: such a command is not the frame's to enable.
[[nodiscard]] bool IsCommandEnabled(EnableRule rule, const CommandState& state);

// The two together, for a command id.
[[nodiscard]] bool IsCommandEnabled(std::uint32_t commandId, const CommandState& state);
