/*
 * Maps each command id of the frame to an enable rule by searching one table, and judges a rule
 * against a CommandState. Every rule except Always and NotFrame first needs the pane windows and a
 * current project. The selection rules then compare the tree's selected kind, and the platform
 * rules compare the project's target.
 */
#include "CommandRules.h"

#include "AppResourceIds.h"
#include "ProtocolCodes.h"

#include <iterator>

namespace {

struct CommandRule
{
    std::uint32_t id;
    EnableRule rule;
};

// The frame's command table: every command it handles itself.
const CommandRule kCommandRules[] = {
    {ID_FILE_NEW_SOLUTION, EnableRule::Always},
    {ID_FILE_OPEN_SOLUTION, EnableRule::Always},
    {ID_FILE_LOAD_EXAMPLE, EnableRule::Always},
    {ID_FILE_SAVE_PROJECT, EnableRule::Project},
    {ID_FILE_SAVE_ALL, EnableRule::Project},
    {ID_FILE_CLOSE_PROJECT, EnableRule::Project},
    {ID_FILE_CLOSE_ALL, EnableRule::Project},
    {ID_APP_EXIT, EnableRule::Always},
    {ID_PACKET_ADD, EnableRule::PacketFolder},
    {ID_PACKET_DELETE, EnableRule::Packet},
    {ID_FIELD_ADD, EnableRule::FieldParent},
    {ID_FIELD_DELETE, EnableRule::Field},
    {ID_PROJECT_PROPERTIES, EnableRule::Project},
    {ID_PROJECT_TLV_SETTING, EnableRule::Project},
    {ID_BUILD_DIAGRAM, EnableRule::Project},
    {ID_BUILD_MAKEFILE, EnableRule::UnixTarget},
    {ID_BUILD_GENERATE_CODE, EnableRule::Project},
    {ID_BUILD_COMPILE, EnableRule::WindowsBuild},
    {ID_BUILD_COMPILE_DEMO, EnableRule::WindowsBuild},
    {ID_BUILD_RUN_DEMO, EnableRule::WindowsTarget},
    {ID_TOOLS_OPTION, EnableRule::Always},
    {ID_HELP_TOPICS, EnableRule::Always},
    {ID_HELP_WEBPAGE, EnableRule::Always},
    {ID_HELP_ABOUT, EnableRule::Always},
};

bool SelectedKindIs(const CommandState& state, int kind) { return state.selectedKind == kind; }

} // namespace

EnableRule CommandEnableRule(std::uint32_t commandId)
{
    // A linear scan: the first entry with the id wins, and an id missing from the table gets
    // NotFrame.
    for (const CommandRule& entry : kCommandRules)
    {
        if (entry.id == commandId)
            return entry.rule;
    }
    return EnableRule::NotFrame;
}

bool IsCommandEnabled(EnableRule rule, const CommandState& state)
{
    if (rule == EnableRule::Always)
        return true;
    if (rule == EnableRule::NotFrame)
        return false;
    // Tested before the switch, so every project-based rule is false while the windows are missing
    // or no project is current.
    if (!state.paneWindows || state.currentProject == nullptr)
        return false;

    const ProjectRecord& project = *state.currentProject;
    switch (rule)
    {
    case EnableRule::Project:
        return true;
    case EnableRule::UnixTarget:
        return project.target_platform == PLATFORM_UNIX;
    case EnableRule::WindowsTarget:
        return project.target_platform == PLATFORM_WINDOWS;
    case EnableRule::WindowsBuild:
        // For example, a Windows project with building true gives false here, yet WindowsTarget,
        // the rule of Run Demo, stays true.
        return project.target_platform == PLATFORM_WINDOWS && !state.building;
    case EnableRule::PacketFolder:
        return SelectedKindIs(state, TREE_PACKET_FOLDER);
    case EnableRule::Packet:
        return SelectedKindIs(state, TREE_PACKET);
    case EnableRule::FieldParent:
        // A field can be added to a packet or to the Head folder; a selectedKind of -1 matches no
        // kind, so having no selection disables the command.
        return SelectedKindIs(state, TREE_PACKET) || SelectedKindIs(state, TREE_HEAD_FOLDER);
    case EnableRule::Field:
        return SelectedKindIs(state, TREE_HEAD_FIELD) || SelectedKindIs(state, TREE_PACKET_FIELD);
    default:
        return false;
    }
}

bool IsCommandEnabled(std::uint32_t commandId, const CommandState& state)
{
    return IsCommandEnabled(CommandEnableRule(commandId), state);
}
