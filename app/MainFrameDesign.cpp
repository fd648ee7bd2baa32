// The main frame's side of the design: reading and writing solution files
// into the solution and its tree, the tree's connection to the settings
// pane, and the Packet, Field and Project commands with their dialogs.
#include "MainFrame.h"

#include "AddField.h"
#include "AddPacket.h"
#include "AppMessageBox.h"
#include "AppResourceIds.h"
#include "ProjectProperties.h"
#include "ProtocolCodes.h"
#include "SolutionFile.h"
#include "TesselApp.h"
#include "TabClientTabs.h"
#include "TreeViewDesignTree.h"

std::vector<std::string> CMainFrame::OpenProjectNames() const
{
    std::vector<std::string> names;
    names.reserve(m_Solution.size());
    for (const ProjectRecord* pProject : m_Solution)
        names.push_back(pProject->name.str());
    return names;
}

// Takes ownership of a project that was read or created elsewhere. The pointer is released into
// m_Solution, and DropProject deletes it later. Its file is recorded as the project's origin for
// the replace warning, and the file's key is marked known, so saving back to it asks nothing.
void CMainFrame::AddLoadedProject(std::unique_ptr<ProjectRecord> project, const std::string& file)
{
    ProjectRecord* pProject = project.release();
    m_Solution.push_back(pProject);
    m_projectFiles[pProject] = file;
    m_knownFiles.insert(SolutionFileKey(file));
    COfficeTreeCtrl& tree = m_paneSolution.m_wndTree;
    // Without a tree window or root item the project still joins the solution. Only its tree items
    // wait, and ShowProjectsInTree can add them once the tree is ready.
    if (!tree.GetSafeHwnd() || !m_paneSolution.m_hRoot)
        return;
    CTreeViewDesignTree design(tree.GetSafeHwnd());
    AddProjectItems(design, m_paneSolution.m_hRoot, *pProject);
    tree.Invalidate();
}

void CMainFrame::AddToRecentFileList(const std::string& path)
{
    theApp.AddToRecentFileList(path.c_str());
}

void CMainFrame::ShowError(const std::string& message)
{
    ShowErrorBox(GetSafeHwnd(), message);
}

// A declined replace returns an empty error just as a success does, so only a failed write shows a
// box.
void CMainFrame::WriteSolutionFile(const ProjectRecord& project)
{
    const std::string error = SaveProjectFile(project);
    if (!error.empty())
        ShowError(error);
}

// Returns an empty string on success and also when the user declines to replace a file. A
// successful save marks the path known, so the next save to the same file goes ahead without
// asking.
std::string CMainFrame::SaveProjectFile(const ProjectRecord& project)
{
    const std::string path = SolutionFilePath(project);
    if (!MayReplaceSolutionFile(project, path))
        return {};
    std::string error = SaveSolutionFile(project, path);
    if (error.empty())
        m_knownFiles.insert(SolutionFileKey(path));
    return error;
}

// Asks before overwriting only when the file exists and is not known. Paths this program opened,
// created or saved pass straight through, and so do paths with no file. The question defaults to
// No.
BOOL CMainFrame::MayReplaceSolutionFile(const ProjectRecord& project, const std::string& path)
{
    if (m_knownFiles.count(SolutionFileKey(path)) || ::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return TRUE;
    auto from = m_projectFiles.find(&project);
    // A project with no recorded origin leaves the "was read from" part out of the message.
    const std::string origin = from == m_projectFiles.end() ? std::string() : from->second;
    const std::string text = "The project " + project.name.str() + (origin.empty() ? "" : " was read from " + origin +
                             ";") + " it is saved as " + path +
                             ", a file this program did not open or create, which may hold another project.\r\n\r\n"
                             "Replace " + path + "? (No keeps that file, and the project is not saved.)";
    return AppMessageBox(GetSafeHwnd(), text, "WARNING!", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

// Builds a key under which different spellings of one path match. The path is made full, ASCII
// capitals are lowered and forward slashes become backslashes. For example, "C:/Work/Demo.apb"
// gives "c:\work\demo.apb". When GetFullPathNameA fails or needs a larger buffer (a length at or
// above the buffer size), the given path is used as it stands, though it is still lowered.
std::string CMainFrame::SolutionFileKey(const std::string& path)
{
    char szFull[MAX_PATH * 2] = "";
    const DWORD nLength = ::GetFullPathNameA(path.c_str(), sizeof(szFull), szFull, nullptr);
    std::string key = nLength > 0 && nLength < sizeof(szFull) ? std::string(szFull, nLength) : path;
    for (char& c : key)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c == '/' ? '\\' : c;
    return key;
}

// Clears the references that the properties pane and the tree hold to a project; DropProject calls
// this before it deletes the record.
void CMainFrame::ForgetProject(const ProjectRecord* pProject)
{
    m_paneProperties.ForgetProject(pProject);
    if (m_paneSolution.m_wndTree.m_pCurrentProject == pProject)
        m_paneSolution.m_wndTree.m_pCurrentProject = nullptr;
}

ProjectTabs& CMainFrame::GetProjectTabs()
{
    return *m_pTabs;
}

// Adds every project in the solution, but only while the root has no children, so a repeated call
// does not add the projects twice.
void CMainFrame::ShowProjectsInTree()
{
    COfficeTreeCtrl& tree = m_paneSolution.m_wndTree;
    if (!tree.GetSafeHwnd() || !m_paneSolution.m_hRoot || tree.GetChildItem(m_paneSolution.m_hRoot))
        return;
    CTreeViewDesignTree design(tree.GetSafeHwnd());
    for (ProjectRecord* pProject : m_Solution)
        AddProjectItems(design, m_paneSolution.m_hRoot, *pProject);
    tree.Invalidate();
}

// Gives the tree plain pointers to the properties pane and to the tab set held by m_pTabs.
void CMainFrame::ConnectDesignPanes()
{
    m_paneSolution.m_wndTree.m_pSettingsPane = &m_paneProperties;
    m_paneSolution.m_wndTree.m_pProjectTabs = &GetProjectTabs();
}

// Gate shared by the Packet and Field commands. It returns the selected item only when the command
// is enabled in the current state and the item's data names a project. Otherwise it returns
// nullptr, and the caller does nothing.
HTREEITEM CMainFrame::SelectedItemFor(UINT nCommand) const
{
    if (!IsCommandEnabled(nCommand, GetCommandState()))
        return nullptr;
    const COfficeTreeCtrl& tree = m_paneSolution.m_wndTree;
    HTREEITEM hItem = tree.GetSelectedItem();
    const TreeItemData* pData = tree.GetData(hItem);
    return pData && pData->project ? hItem : nullptr;
}

void CMainFrame::OnPacketAddPacket()
{
    COfficeTreeCtrl& tree = m_paneSolution.m_wndTree;
    HTREEITEM hFolder = SelectedItemFor(ID_PACKET_ADD);
    if (!hFolder)
        return;
    // The selected item is the folder the new packet goes under. The dialog sees the project's
    // existing packets.
    ProjectRecord& project = *tree.GetData(hFolder)->project;
    CAddPacket dlg(nullptr, project.packets);
    if (dlg.DoModal() != IDOK)
        return;
    CTreeViewDesignTree design(tree.GetSafeHwnd());
    // The tree is repainted only when AddPacketItem reports that it added the packet.
    if (AddPacketItem(design, hFolder, dlg.MakePacket()))
        tree.Invalidate();
}

void CMainFrame::OnPacketDeletePacket()
{
    HTREEITEM hPacket = SelectedItemFor(ID_PACKET_DELETE);
    if (!hPacket)
        return;
    CTreeViewDesignTree design(m_paneSolution.m_wndTree.GetSafeHwnd());
    // ConfirmDeletePacket does the asking and the deleting; this handler only supplies the
    // selected item.
    ConfirmDeletePacket(GetSafeHwnd(), design, hPacket);
}

void CMainFrame::OnFieldAddField()
{
    COfficeTreeCtrl& tree = m_paneSolution.m_wndTree;
    HTREEITEM hParent = SelectedItemFor(ID_FIELD_ADD);
    if (!hParent)
        return;
    // The list the field joins: the header, or the fields of the packet the
    // item stands for (found by its place and checked by its name).
    CTreeViewDesignTree design(tree.GetSafeHwnd());
    const ItemRecord where = LocateRecord(design, hParent);
    const bool bHeader = where.kind == TREE_HEAD_FOLDER;
    // Only a header folder or a packet item can receive a field. An item that was not found, or
    // one of another kind, ends the command silently.
    if (!where.found || (!bHeader && where.kind != TREE_PACKET))
        return;
    ProjectRecord& project = *where.project;
    const std::vector<FieldRecord>& fields =
        bHeader ? project.head : project.packets[static_cast<std::size_t>(where.packetIndex)].fields;
    // The dialog gets the list the field will join, whether it is the header, and the item's
    // caption.
    CAddField dlg(this, fields, bHeader, static_cast<LPCTSTR>(tree.GetItemText(hParent)));
    if (dlg.DoModal() != IDOK)
        return;
    if (AddFieldItem(design, hParent, dlg.GetField()))
        tree.Invalidate();
}

void CMainFrame::OnFieldDeleteField()
{
    HTREEITEM hField = SelectedItemFor(ID_FIELD_DELETE);
    if (!hField)
        return;
    CTreeViewDesignTree design(m_paneSolution.m_wndTree.GetSafeHwnd());
    ConfirmDeleteField(GetSafeHwnd(), design, hField);
}

// Edits the tree's current project. On OK the changes are applied and the properties pane shows
// them again; Cancel leaves the project as it was.
void CMainFrame::OnProjectProperties()
{
    if (!IsCommandEnabled(ID_PROJECT_PROPERTIES, GetCommandState()))
        return;
    ProjectRecord& project = *m_paneSolution.m_wndTree.m_pCurrentProject;
    CProjectProperties dlg(this, project);
    if (dlg.DoModal() != IDOK)
        return;
    ApplyProjectProperties(dlg, project);
    m_paneProperties.RefreshProject(project);
}

// Same pattern as the properties command, but the properties pane is not refreshed afterwards.
void CMainFrame::OnProjectTlvSetting()
{
    if (!IsCommandEnabled(ID_PROJECT_TLV_SETTING, GetCommandState()))
        return;
    ProjectRecord& project = *m_paneSolution.m_wndTree.m_pCurrentProject;
    CTlv dlg(this, project);
    if (dlg.DoModal() != IDOK)
        return;
    ApplyTlvSetting(dlg, project);
}
