// The main frame's solution commands (New, Open, Save, Close and the rest),
// the editor tabs they work on, the Build and Tools commands, and the exit
// path that saves everything.
#include "MainFrame.h"

#include "AppMessageBox.h"
#include "AppResourceIds.h"
#include "CDocTemplate.h"
#include "CDocument.h"
#include "CFileDialog.h"
#include "CXTPSyntaxEditCtrl.h"
#include "CXTPSyntaxEditView.h"
#include "CXTPTabManagerItem.h"
#include "EditorTabs.h"
#include "FileOperations.h"
#include "GenerateCodeRun.h"
#include "GeneratedFileWindows.h"
#include "NewProject.h"
#include "Options.h"
#include "ProtocolDiagram.h"
#include "SolutionFile.h"
#include "TabClientTabs.h"
#include "TesselApp.h"
#include "ToolProcessLauncher.h"
#include "TreeViewDesignTree.h"
#include "Win32FileOperations.h"

#include <algorithm>

namespace {

const char* const kSolutionFilter = "Solution File(*.apb)|*.apb||";
// A project's generated files, in the order Close compares them.
const char* const kCloseOrder[] = {"_api.h", "_api.c", ".diagram", "_api_demo.c"};
// The order a selection opens them (each new tab goes to the left).
const char* const kOpenOrder[] = {".diagram", "_api_demo.c", "_api.c", "_api.h"};

// Exact, case-sensitive match against the project's four generated names. For example, name "demo"
// matches "demo_api.c" but not "demo.apb" or "demo2_api.c".
bool IsOwnFile(const std::string& fileName, const std::string& name)
{
    for (const char* suffix : kCloseOrder)
        if (fileName == name + suffix)
            return true;
    return false;
}

} // namespace

// ---- The tab client as the commands use it.

void CEditCtrlText::SelectAll()
{
    m_pCtrl->SelectAll();
}

void CEditCtrlText::DeleteSelection()
{
    m_pCtrl->DeleteSelection(TRUE);
}

// The control takes a NUL-terminated string, and a string_view need not end in one, so the text is
// copied first.
void CEditCtrlText::InsertString(std::string_view text, int row, int column)
{
    const std::string copy(text);
    m_pCtrl->InsertString(copy.c_str(), row, column, FALSE, TRUE);
}

void CEditCtrlText::SetCurPos(int row, int column)
{
    m_pCtrl->SetCurPos(row, column, FALSE, TRUE);
}

void CEditCtrlText::SetRedraw(bool redraw)
{
    // Held on the view: it holds the control and the scroll bars that the
    // control drives, which would otherwise repaint at every change.
    CWnd* pWnd = m_pCtrl->GetParent() ? m_pCtrl->GetParent() : m_pCtrl;
    pWnd->SendMessage(WM_SETREDRAW, redraw ? TRUE : FALSE);
    // The view, its bars and the control paint once, at the next paint.
    if (redraw)
        pWnd->RedrawWindow(nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

// Finds the syntax edit control in an MDI child. It tries the frame's active view first, then the
// first direct child window that is such a view. Returns nullptr when the handle has no permanent
// frame object or no such view is found.
CXTPSyntaxEditCtrl* ChildEditCtrl(HWND hChild)
{
    CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(hChild));
    if (!pFrame)
        return nullptr;
    CXTPSyntaxEditView* pView = dynamic_cast<CXTPSyntaxEditView*>(pFrame->GetActiveView());
    for (HWND h = ::GetWindow(hChild, GW_CHILD); !pView && h; h = ::GetWindow(h, GW_HWNDNEXT))
        pView = dynamic_cast<CXTPSyntaxEditView*>(CWnd::FromHandlePermanent(h));
    return pView ? &pView->GetEditCtrl() : nullptr;
}

int CTabClientTabs::GetItemCount() const
{
    return m_frame.m_wndTabClient.GetItemCount();
}

// An index out of range gives an empty caption, because TabItem returns nullptr for it.
std::string CTabClientTabs::GetItemCaption(int index) const
{
    CXTPTabManagerItem* pItem = m_frame.TabItem(index);
    return pItem ? std::string(static_cast<LPCTSTR>(pItem->GetCaption())) : std::string();
}

// Activates the MDI child behind the tab, then selects the tab itself. An index out of range does
// nothing.
void CTabClientTabs::SelectItem(int index)
{
    CXTPTabManagerItem* pItem = m_frame.TabItem(index);
    if (!pItem)
        return;
    if (CWnd* pChild = CWnd::FromHandle(pItem->GetHandle()))
        m_frame.MDIActivate(pChild);
    pItem->Select();
}

void CTabClientTabs::ShowItem(int index, bool visible)
{
    CXTPTabManagerItem* pItem = m_frame.TabItem(index);
    // The BOOL from IsVisible is turned into bool before the comparison, and SetVisible runs only
    // when the state actually changes.
    if (pItem && (pItem->IsVisible() != FALSE) != visible)
        pItem->SetVisible(visible ? TRUE : FALSE);
}

// The single m_editor wrapper is reused. Each call points it at the given tab's control, so a
// pointer returned earlier now works on the latest tab. Returns nullptr when the tab has no edit
// control.
EditorText* CTabClientTabs::GetItemEditor(int index)
{
    CXTPTabManagerItem* pItem = m_frame.TabItem(index);
    m_editor.m_pCtrl = pItem ? ChildEditCtrl(pItem->GetHandle()) : nullptr;
    return m_editor.m_pCtrl ? &m_editor : nullptr;
}

void CTabClientTabs::RefreshItems()
{
    // Captions that changed lay the tab client out again by themselves; the
    // frame needs no layout of its own.
    m_frame.m_wndTabClient.Refresh(FALSE);
}

void CTabClientTabs::OpenGeneratedFile(const std::string& path)
{
    // An existing file keeps its text; a file that cannot be made is skipped.
    HANDLE hFile = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return;
    ::CloseHandle(hFile);
    CDocTemplate* pTemplate = theApp.m_pGeneratedFileTemplate;
    CDocument* pDoc = pTemplate ? pTemplate->OpenDocumentFile(path.c_str(), TRUE) : nullptr;
    // The opened document is saved to the same path at once. A null template leaves the file
    // created but not opened.
    if (pDoc)
        pDoc->OnSaveDocument(path.c_str());
}

CXTPTabManagerItem* CMainFrame::TabItem(int nIndex) const
{
    // The bounds check makes any index out of range give nullptr instead of reaching GetItem.
    if (nIndex < 0 || nIndex >= m_wndTabClient.GetItemCount())
        return nullptr;
    return m_wndTabClient.GetItem(nIndex);
}

// Finds a tab's document through the child frame's active view, or else through its first child
// window that is a view. Returns nullptr for a null item, a frame that is not permanent, or a
// frame with no view.
CDocument* CMainFrame::TabDocument(const CXTPTabManagerItem* pItem)
{
    CFrameWnd* pFrame = pItem ? dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(pItem->GetHandle())) : nullptr;
    if (!pFrame)
        return nullptr;
    if (CView* pView = pFrame->GetActiveView())
        return pView->GetDocument();
    for (HWND h = ::GetWindow(pFrame->GetSafeHwnd(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (CView* pView = dynamic_cast<CView*>(CWnd::FromHandlePermanent(h)))
            return pView->GetDocument();
    return nullptr;
}

// Saves a tab's document into the folder, under the file name taken from the tab's caption. With
// pError null, the document reports its own file errors. With pError set, they are silenced and
// the message goes into *pError. Reporting is switched back on afterwards in both cases, and the
// views are updated whether or not the save worked.
BOOL CMainFrame::SaveTab(CXTPTabManagerItem* pItem, const std::string& folder, std::string* pError)
{
    const std::string file = CaptionFileName(static_cast<LPCTSTR>(pItem->GetCaption()));
    const std::string path = ChildPath(folder, file);
    CDocument* pDoc = TabDocument(pItem);
    if (!pDoc)
    {
        if (pError)
            *pError = path + ": no document";
        return FALSE;
    }
    // Collected failures are reported together by the caller.
    pDoc->SetReportFileErrors(pError == nullptr);
    const BOOL bSaved = pDoc->OnSaveDocument(path.c_str());
    pDoc->SetReportFileErrors(TRUE);
    if (!bSaved && pError)
        *pError = path + ": " + static_cast<LPCTSTR>(pDoc->GetLastFileError());
    pDoc->UpdateAllViews(nullptr);
    return bSaved;
}

void CMainFrame::OpenMissingTabs(const ProjectRecord& project)
{
    const std::string name = project.name.str();
    // Walks kOpenOrder and opens only the generated files that have no tab; FindTabOfFile gives a
    // negative value for a file with no tab.
    for (const char* suffix : kOpenOrder)
    {
        if (FindTabOfFile(*m_pTabs, m_pTabs->GetItemCount(), name + suffix) < 0)
            m_pTabs->OpenGeneratedFile(ChildPath(project.location, name + suffix));
    }
}

// ---- The solution commands.

ProjectRecord* CMainFrame::CurrentProject()
{
    return m_paneSolution.m_wndTree.m_pCurrentProject;
}

std::string CMainFrame::ProgramFolder() const
{
    return static_cast<LPCTSTR>(GetModuleDirectory());
}

// The dialog checks the name against the open projects and the file operations before OK is
// accepted.
void CMainFrame::OnFileNew()
{
    CNewProject dlg(this, OpenProjectNames(), *m_pFiles);
    if (dlg.DoModal() != IDOK)
        return;
    auto project = std::make_unique<ProjectRecord>();
    project->name = dlg.m_strName;
    project->target_platform = dlg.m_nTargetPlatform;
    project->protocol_based = dlg.m_nProtocolBased;
    project->library_type = dlg.m_nLibraryType;
    project->location = dlg.m_strLocation;

    // The five files are made only where they do not exist yet: files of
    // an earlier project there keep their text. The project joins the
    // solution once all five are there.
    std::string missing;
    for (const char* suffix : {".apb", "_api.h", "_api.c", "_api_demo.c", ".diagram"})
    {
        const std::string path = ChildPath(project->location, dlg.m_strName + suffix);
        // OPEN_ALWAYS opens an existing file without truncating it. Every path that fails is
        // collected, so all of them appear in one box.
        HANDLE hFile = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (hFile == INVALID_HANDLE_VALUE)
            missing += "\r\n" + path;
        else
            ::CloseHandle(hFile);
    }
    if (!missing.empty())
    {
        ShowError("The project's files could not be created:" + missing);
        return;
    }
    // The support library is copied before the project is added, and its error is shown only
    // afterwards. A failed copy therefore still leaves the project in the solution.
    const std::string libError = CopySupportLibrary(*m_pFiles, ProgramFolder(), project->location);
    // The .apb path is recorded as the project's file, so later saves to it ask nothing.
    const std::string file = ChildPath(project->location, dlg.m_strName + ".apb");
    AddLoadedProject(std::move(project), file);
    if (!libError.empty())
        ShowError(libError);
}

void CMainFrame::OnFileOpen()
{
    CFileDialog dlg(TRUE, "apb", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kSolutionFilter, this);
    // Cancel or an empty path does nothing.
    if (dlg.DoModal() != IDOK || dlg.GetPathName().IsEmpty())
        return;
    ReadSolutionFile(static_cast<LPCTSTR>(dlg.GetPathName()), *this);
}

void CMainFrame::OnFileLoadExampleProject()
{
    CFileDialog dlg(TRUE, "apb", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kSolutionFilter, this);
    // Same as Open, except that the browser starts in the examples folder.
    dlg.m_ofn.lpstrInitialDir = g_ExampleFolder;
    if (dlg.DoModal() != IDOK || dlg.GetPathName().IsEmpty())
        return;
    ReadSolutionFile(static_cast<LPCTSTR>(dlg.GetPathName()), *this);
}

// Saves the current project's file, then every visible tab into that project's folder. No error
// string is passed, so each document reports its own failure.
void CMainFrame::OnFileSave()
{
    ProjectRecord* pProject = CurrentProject();
    if (!pProject)
        return;
    WriteSolutionFile(*pProject);
    for (int i = 0; i < m_wndTabClient.GetItemCount(); ++i)
    {
        CXTPTabManagerItem* pItem = TabItem(i);
        if (pItem && pItem->IsVisible())
            SaveTab(pItem, pProject->location);
    }
}

void CMainFrame::OnFileSaveAll()
{
    const std::string failures = SaveAllProjects();
    if (!failures.empty())
        ShowError("These could not be saved:" + failures);
}

// For each project, saves its .apb and then every tab, hidden or not, whose caption names one of
// its four generated files. Failures are joined into one text, one per line. An empty result means
// nothing failed; a declined replace adds nothing.
std::string CMainFrame::SaveAllProjects()
{
    std::string failures;
    for (ProjectRecord* pProject : m_Solution)
    {
        if (const std::string error = SaveProjectFile(*pProject); !error.empty())
            failures += "\r\n" + error;
        const std::string name = pProject->name.str();
        for (int i = 0; i < m_wndTabClient.GetItemCount(); ++i)
        {
            CXTPTabManagerItem* pItem = TabItem(i);
            std::string tabError;
            if (pItem && IsOwnFile(CaptionFileName(static_cast<LPCTSTR>(pItem->GetCaption())), name) &&
                !SaveTab(pItem, pProject->location, &tabError))
                failures += "\r\n" + tabError;
        }
    }
    return failures;
}

// Each round rescans from the first tab, because closing a document changes the tab indices. Each
// tab is saved before its document closes. The loop stops early when no tab of the project remains
// or a tab has no document.
void CMainFrame::CloseProjectTabs(const ProjectRecord& project)
{
    const std::string name = project.name.str();
    // The limit of four rounds matches the four generated files a project can have tabs for.
    for (int closed = 0; closed < 4; ++closed)
    {
        CXTPTabManagerItem* pFound = nullptr;
        for (int i = 0; i < m_wndTabClient.GetItemCount() && !pFound; ++i)
        {
            CXTPTabManagerItem* pItem = TabItem(i);
            if (pItem && IsOwnFile(CaptionFileName(static_cast<LPCTSTR>(pItem->GetCaption())), name))
                pFound = pItem;
        }
        if (!pFound)
            return;
        SaveTab(pFound, project.location);
        CDocument* pDoc = TabDocument(pFound);
        if (!pDoc)
            return;
        pDoc->OnCloseDocument();
    }
}

void CMainFrame::RemoveProjectFromTree(const std::string& name)
{
    COfficeTreeCtrl& tree = m_paneSolution.m_wndTree;
    if (!tree.GetSafeHwnd() || !m_paneSolution.m_hRoot)
        return;
    // Only the root's direct children are compared, and only the first item whose text equals the
    // name is deleted. A missing tree or root does nothing.
    for (HTREEITEM hItem = tree.GetChildItem(m_paneSolution.m_hRoot); hItem; hItem = tree.GetNextSiblingItem(hItem))
    {
        if (std::string(static_cast<LPCTSTR>(tree.GetItemText(hItem))) == name)
        {
            tree.DeleteItem(hItem);
            return;
        }
    }
}

// Removes the item with selection handling turned off, then restores the flag's earlier value
// rather than clearing it, so a caller already ignoring selection stays that way.
void CMainFrame::RemoveProjectQuietly(const std::string& name)
{
    COfficeTreeCtrl& tree = m_paneSolution.m_wndTree;
    const BOOL bIgnored = tree.m_bIgnoreSelection;
    tree.m_bIgnoreSelection = TRUE;
    RemoveProjectFromTree(name);
    tree.m_bIgnoreSelection = bIgnored;
}

// The panes forget the pointer first, then the file map and solution entries go, and the record is
// deleted last. The pointer must not be used afterwards. The known-file key stays, so a later save
// to that path still asks nothing.
void CMainFrame::DropProject(ProjectRecord* pProject)
{
    ForgetProject(pProject);
    m_projectFiles.erase(pProject);
    m_Solution.erase(std::remove(m_Solution.begin(), m_Solution.end(), pProject), m_Solution.end());
    delete pProject;
}

void CMainFrame::OnFileClose()
{
    ProjectRecord* pProject = CurrentProject();
    if (!pProject)
        return;
    // The tabs are saved and closed before the .apb is written.
    CloseProjectTabs(*pProject);
    WriteSolutionFile(*pProject);
    COfficeTreeCtrl& tree = m_paneSolution.m_wndTree;
    // The tree's selection moves while the items go; it is handled once,
    // at the end, when no closing project's files can be touched any more.
    tree.m_bIgnoreSelection = TRUE;
    if (tree.GetSafeHwnd())
        tree.SelectItem(nullptr);
    RemoveProjectFromTree(pProject->name.str());
    DropProject(pProject);
    tree.m_bIgnoreSelection = FALSE;
    m_wndTabClient.Refresh();
    if (tree.GetSafeHwnd() && m_paneSolution.m_hRoot)
    {
        // After the close, the first remaining project is selected, if there is one.
        if (HTREEITEM hFirst = tree.GetChildItem(m_paneSolution.m_hRoot))
            tree.SelectItem(hFirst);
    }
}

void CMainFrame::OnFileCloseAll()
{
    COfficeTreeCtrl& tree = m_paneSolution.m_wndTree;
    tree.m_bIgnoreSelection = TRUE;
    if (tree.GetSafeHwnd())
        tree.SelectItem(nullptr);
    // The list is copied because DropProject erases entries from m_Solution while the loop runs.
    // Every project leaves the tree before any record is deleted.
    const std::vector<ProjectRecord*> projects = m_Solution;
    for (ProjectRecord* pProject : projects)
    {
        WriteSolutionFile(*pProject);
        CloseProjectTabs(*pProject);
        RemoveProjectFromTree(pProject->name.str());
    }
    for (ProjectRecord* pProject : projects)
        DropProject(pProject);
    tree.m_bIgnoreSelection = FALSE;
    m_wndTabClient.Refresh();
    // With every project gone, the root is selected.
    if (tree.GetSafeHwnd() && m_paneSolution.m_hRoot)
        tree.SelectItem(m_paneSolution.m_hRoot);
}

// ---- Build and tools.

void CMainFrame::OnBuildGenerateCode()
{
    ProjectRecord* pProject = CurrentProject();
    if (!pProject)
        return;
    // A generated file whose tab was closed gets it back before the run.
    OpenMissingTabs(*pProject);
    RunGenerateCode(*this, m_wndOutput, *m_pTabs);
}

void CMainFrame::OnBuildGenerateProtocolStructDiagram()
{
    ProjectRecord* pProject = CurrentProject();
    if (!pProject)
        return;
    OpenMissingTabs(*pProject);
    // The tabs are refreshed after the diagram command, which can change their contents.
    RunDiagramCommand(*this, *m_pTabs);
    m_wndTabClient.Refresh();
}

void CMainFrame::OnBuildCompile()
{
    m_pBuild->OnBuildCompile();
}

void CMainFrame::OnBuildCompileDemo()
{
    m_pBuild->OnBuildCompileDemo();
}

void CMainFrame::OnBuildRunDemo()
{
    m_pBuild->OnBuildRunDemo();
}

void CMainFrame::OnBuildGenerateMakefile()
{
    m_pBuild->OnBuildGenerateMakefile();
}

void CMainFrame::OnToolsOption()
{
    COptions dlg(nullptr);
    dlg.DoModal();
}

// ---- Exit.

BOOL CMainFrame::SaveAllForExit(BOOL bCloseDocuments)
{
    const std::string failures = SaveAllProjects();
    if (!failures.empty())
    {
        const std::string text = "These could not be saved:" + failures + "\r\n\r\nExit anyway?";
        if (AppMessageBox(GetSafeHwnd(), text, "WARNING!", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
            return FALSE;
    }
    // The documents go with their windows: their buffers and parser threads end here.
    if (CDocTemplate* pTemplate = theApp.m_pGeneratedFileTemplate; pTemplate && bCloseDocuments)
        pTemplate->CloseAllDocuments(TRUE);
    return TRUE;
}

void CMainFrame::OnClose()
{
    // Answering No to the save warning cancels the close.
    if (!SaveAllForExit())
        return;
    CXTPMDIFrameWnd::OnClose();
}

LRESULT CMainFrame::OnQueryEndSession(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    (void)lParam;
    // The result answers the session-end query. FALSE asks Windows not to end the session, and the
    // documents are left open.
    return SaveAllForExit(FALSE);
}

// ---- Next and previous window.

void CMainFrame::ActivateNextShownChild(BOOL bPrevious)
{
    // The children in tab order; those whose tab is hidden belong to
    // another project and are skipped.
    std::vector<HWND> shown;
    for (int i = 0; i < m_wndTabClient.GetItemCount(); ++i)
    {
        CXTPTabManagerItem* pItem = TabItem(i);
        if (pItem && pItem->IsVisible() && pItem->GetHandle())
            shown.push_back(pItem->GetHandle());
    }
    if (shown.empty())
        return;
    CWnd* pActive = MDIGetActive();
    const HWND hActive = pActive ? pActive->GetSafeHwnd() : nullptr;
    const auto it = std::find(shown.begin(), shown.end(), hActive);
    const int count = static_cast<int>(shown.size());
    // When the active child is not among the shown ones, the first shown child is chosen.
    // Otherwise the index moves by one. For example, with three shown and the active one at 0,
    // previous gives -1, and (-1 % 3 + 3) % 3 = 2, wrapping to the last.
    int index = it == shown.end() ? 0 : static_cast<int>(it - shown.begin()) + (bPrevious ? -1 : 1);
    index = (index % count + count) % count;
    MDIActivate(CWnd::FromHandle(shown[static_cast<size_t>(index)]));
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    // Alt+F4 closes the program from any window inside the frame: some
    // controls (the solution tree) take the system key themselves.
    const BOOL bAltDown = (pMsg->lParam & (1 << 29)) != 0;
    if (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == VK_F4 && bAltDown &&
        (pMsg->hwnd == GetSafeHwnd() || ::IsChild(GetSafeHwnd(), pMsg->hwnd)))
    {
        // A posted SC_CLOSE reaches OnClose through the normal close path, so everything is saved
        // first.
        PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        return TRUE;
    }
    // Ctrl+F6 and Ctrl+Shift+F6 move between the shown editor windows only.
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && pMsg->wParam == VK_F6 &&
        (::GetKeyState(VK_CONTROL) & 0x8000))
    {
        ActivateNextShownChild((::GetKeyState(VK_SHIFT) & 0x8000) != 0);
        return TRUE;
    }
    return CXTPMDIFrameWnd::PreTranslateMessage(pMsg);
}
