/*
 * A dialog that takes a new project's name and location and keeps the target platform, library
 * type and protocol as numbers, starting at 0 with Windows, dll and TCP chosen. The browse button
 * picks a folder. OK hands the name and location, with the open project names and the file
 * operations, to CheckNewProject, and closes only when no message comes back. After DoModal
 * returns IDOK, the caller reads m_strName, m_strLocation and the numeric choices.
 */
#include "NewProject.h"

#include "AppMessageBox.h"
#include "AppResourceIds.h"
#include "DialogChecks.h"
#include "DialogControls.h"

#include <shlobj.h>

IMPLEMENT_DYNAMIC(CNewProject, CDialog)

BEGIN_MESSAGE_MAP(CNewProject, CDialog)
    // void OnNotification()
    ON_CONTROL(BN_CLICKED, IDC_BUTTON_1005, OnExplore)
    ON_CONTROL(BN_CLICKED, IDC_TCP, OnTcp)
    ON_CONTROL(BN_CLICKED, IDC_UDP, OnUdp)
    ON_CONTROL(CBN_SELCHANGE, IDC_LIST_1002, OnTargetPlatformChanged)
    ON_CONTROL(CBN_SELCHANGE, IDC_LIST_1006, OnLibraryTypeChanged)
END_MESSAGE_MAP()

CNewProject::CNewProject(CWnd* pParent, std::vector<std::string> openProjectNames, FileOperations& files)
    : CDialog(IDD_NEW_PROJECT, pParent), m_openProjectNames(std::move(openProjectNames)), m_files(files)
{
}

void CNewProject::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_TCP, m_btnTcp);
    DDX_Control(pDX, IDC_UDP, m_btnUdp);
    DDX_Control(pDX, IDC_LIST_1002, m_cmbTargetPlatform);
    DDX_Control(pDX, IDC_LIST_1006, m_cmbLibraryType);
    DDX_Control(pDX, IDC_NAME, m_edtName);
    DDX_Control(pDX, IDC_EDIT_1004, m_edtLocation);
    DDX_Control(pDX, IDC_BUTTON_1005, m_btnExplore);
}

BOOL CNewProject::OnInitDialog()
{
    if (!CDialog::OnInitDialog())
        return FALSE;
    m_edtName.InitFont(this);
    // A letter, then up to 14 letters or digits.
    m_edtName.SetMask("LAAAAAAAAAAAAAA", "_______________", nullptr);
    m_btnTcp.SetCheck(BST_CHECKED);
    // 0 goes with the TCP button checked just above.
    m_nProtocolBased = 0;
    // The lists sort their entries; the selection is found by text.
    m_cmbTargetPlatform.AddString("Windows");
    m_cmbTargetPlatform.AddString("Unix(Linux)");
    SelectExact(m_cmbTargetPlatform, "Windows");
    m_nTargetPlatform = 0;
    m_cmbLibraryType.AddString("dll library");
    m_cmbLibraryType.AddString("static library");
    SelectExact(m_cmbLibraryType, "dll library");
    m_nLibraryType = 0;
    return TRUE;
}

void CNewProject::OnTargetPlatformChanged()
{
    // Any text other than "Windows" counts as 1. The number follows the selected text, not the
    // list position, which sorting can change.
    m_nTargetPlatform = SelectedText(m_cmbTargetPlatform) == "Windows" ? 0 : 1;
}

void CNewProject::OnLibraryTypeChanged()
{
    m_nLibraryType = SelectedText(m_cmbLibraryType) == "dll library" ? 0 : 1;
}

namespace {

// The browser opens centred on its owner, the dialog.
int CALLBACK CenterWhenSetUp(HWND hWnd, UINT message, LPARAM, LPARAM)
{
    if (message == BFFM_INITIALIZED)
        CWnd::FromHandle(hWnd)->CenterWindow();
    return 0;
}

} // namespace

// picked is true whenever the user confirmed a choice, even when no path could be read. This lets
// OnExplore stay silent on Cancel but check a choice that has no path. The shell's item list is
// freed with CoTaskMemFree.
CNewProject::FolderPick CNewProject::BrowseForFolder()
{
    BROWSEINFOA info = {};
    info.hwndOwner = m_hWnd;
    info.lpfn = CenterWhenSetUp;
    info.lpszTitle = "please select a location";
    // Only folders of the file system: a pick such as "Computer" has no path.
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    PIDLIST_ABSOLUTE pidl = ::SHBrowseForFolderA(&info);
    FolderPick pick;
    if (!pidl)
        return pick;
    pick.picked = true;
    char path[MAX_PATH] = "";
    if (::SHGetPathFromIDListA(pidl, path))
        pick.path = path;
    ::CoTaskMemFree(pidl);
    return pick;
}

void CNewProject::OnExplore()
{
    FolderPick pick = BrowseForFolder();
    if (!pick.picked)
        return;
    // FolderLocation gives an empty string for a choice that cannot serve as a folder, which
    // includes a choice with no path.
    std::string location = FolderLocation(pick.path);
    if (location.empty())
    {
        ShowErrorBox(m_hWnd, "the location you select is not a folder, please select again!");
        return;
    }
    m_edtLocation.SetWindowText(location.c_str());
}

void CNewProject::OnOK()
{
    std::string location = WindowText(m_edtLocation);
    // The dialog stays open while CheckNewProject returns a message. The name kept is the one it
    // returns, not the raw edit text.
    NewProjectResult result = CheckNewProject(WindowText(m_edtName), location, m_openProjectNames, m_files);
    if (!result.message.empty())
    {
        ShowErrorBox(m_hWnd, result.message);
        return;
    }
    m_strName = result.name;
    m_strLocation = location;
    EndDialog(IDOK);
}
