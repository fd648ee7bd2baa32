/*
 * Implements the two project dialogs. CProjectProperties shows the transport as a radio pair and
 * the platform and library type as two-entry lists; its handlers keep 0/1 codes in the public
 * members, and OK accepts only a name for which CheckProjectProperties returns no message. CTlv
 * fills both type lists from TlvTypeNames, enables them only while TLV support is checked, and on
 * OK keeps the types that CheckTlvSetting returns. ApplyProjectProperties and ApplyTlvSetting copy
 * the accepted members into a ProjectRecord. Each dialog holds its record by const reference, so
 * the record must outlive the dialog.
 */
#include "ProjectProperties.h"

#include "AppMessageBox.h"
#include "AppResourceIds.h"
#include "DialogChecks.h"
#include "DialogControls.h"

// ---- CProjectProperties -----------------------------------------------------

IMPLEMENT_DYNAMIC(CProjectProperties, CDialog)

BEGIN_MESSAGE_MAP(CProjectProperties, CDialog)
    // void OnNotification()
    ON_CONTROL(BN_CLICKED, IDC_TCP, OnTcp)
    ON_CONTROL(BN_CLICKED, IDC_UDP, OnUdp)
    ON_CONTROL(CBN_SELCHANGE, IDC_LIST_1002, OnTargetPlatformChanged)
    ON_CONTROL(CBN_SELCHANGE, IDC_LIST_1006, OnLibraryTypeChanged)
END_MESSAGE_MAP()

CProjectProperties::CProjectProperties(CWnd* pParent, const ProjectRecord& project)
    : CDialog(IDD_PROJECT_PROPERTIES, pParent), m_project(project)
{
}

void CProjectProperties::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_TCP, m_btnTcp);
    DDX_Control(pDX, IDC_UDP, m_btnUdp);
    DDX_Control(pDX, IDC_LIST_1002, m_cmbTargetPlatform);
    DDX_Control(pDX, IDC_LIST_1006, m_cmbLibraryType);
    DDX_Control(pDX, IDC_NAME, m_edtName);
    DDX_Control(pDX, IDC_EDIT_1004, m_edtLocation);
}

BOOL CProjectProperties::OnInitDialog()
{
    if (!CDialog::OnInitDialog())
        return FALSE;
    // Any nonzero stored value counts as 1 (UDP), and the matching radio button is checked.
    m_nProtocolBased = m_project.protocol_based ? 1 : 0;
    (m_nProtocolBased ? m_btnUdp : m_btnTcp).SetCheck(BST_CHECKED);
    // The lists sort their entries: the project's value is selected by text.
    m_nTargetPlatform = m_project.target_platform ? 1 : 0;
    m_cmbTargetPlatform.AddString("Windows");
    m_cmbTargetPlatform.AddString("Unix(Linux)");
    SelectExact(m_cmbTargetPlatform, m_nTargetPlatform ? "Unix(Linux)" : "Windows");
    m_nLibraryType = m_project.library_type ? 1 : 0;
    m_cmbLibraryType.AddString("dll library");
    m_cmbLibraryType.AddString("static library");
    SelectExact(m_cmbLibraryType, m_nLibraryType ? "static library" : "dll library");
    m_edtName.SetWindowText(m_project.name.c_str());
    m_edtLocation.SetWindowText(m_project.location.c_str());
    return TRUE;
}

void CProjectProperties::OnTargetPlatformChanged()
{
    // Any text other than "Windows" maps to 1.
    m_nTargetPlatform = SelectedText(m_cmbTargetPlatform) == "Windows" ? 0 : 1;
}

void CProjectProperties::OnLibraryTypeChanged()
{
    m_nLibraryType = SelectedText(m_cmbLibraryType) == "dll library" ? 0 : 1;
}

void CProjectProperties::OnOK()
{
    // Only the name is read back and checked. On an error the dialog stays open with the entries
    // unchanged.
    m_strName = WindowText(m_edtName);
    std::string message = CheckProjectProperties(m_strName);
    if (!message.empty())
    {
        ShowErrorBox(m_hWnd, message);
        return;
    }
    // EndDialog is called directly, so CDialog::OnOK and its data exchange do not run.
    EndDialog(IDOK);
}

void ApplyProjectProperties(const CProjectProperties& dialog, ProjectRecord& project)
{
    // Only the three codes are copied. The name in m_strName is not written into the record.
    project.library_type = dialog.m_nLibraryType;
    project.protocol_based = dialog.m_nProtocolBased;
    project.target_platform = dialog.m_nTargetPlatform;
}

// ---- CTlv -------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTlv, CDialog)

BEGIN_MESSAGE_MAP(CTlv, CDialog)
    // void OnNotification()
    ON_CONTROL(BN_CLICKED, IDC_CHECK_1013, OnTlvClicked)
END_MESSAGE_MAP()

CTlv::CTlv(CWnd* pParent, const ProjectRecord& project) : CDialog(IDD_TLV_SETTING, pParent), m_project(project) {}

void CTlv::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_CHECK_1013, m_chkTlvSupport);
    DDX_Control(pDX, IDC_LIST_1002, m_cmbTagDatatype);
    DDX_Control(pDX, IDC_LIST_1006, m_cmbLengthDatatype);
}

BOOL CTlv::OnInitDialog()
{
    if (!CDialog::OnInitDialog())
        return FALSE;
    // Both lists get the same names before any selection is made.
    for (const std::string& name : TlvTypeNames())
    {
        m_cmbTagDatatype.AddString(name.c_str());
        m_cmbLengthDatatype.AddString(name.c_str());
    }
    m_nTlvSupport = m_project.tlv_support ? 1 : 0;
    m_chkTlvSupport.SetCheck(m_nTlvSupport ? BST_CHECKED : BST_UNCHECKED);
    // With TLV off, neither list gets a selection, and EnableLists disables both.
    if (m_nTlvSupport)
    {
        // The first entry that begins with the stored type; an empty type
        // would select the first entry of all, so it selects none.
        if (!m_project.tag_datatype.empty())
            m_cmbTagDatatype.SelectString(-1, m_project.tag_datatype.c_str());
        if (!m_project.length_datatype.empty())
            m_cmbLengthDatatype.SelectString(-1, m_project.length_datatype.c_str());
    }
    EnableLists();
    return TRUE;
}

void CTlv::EnableLists()
{
    // The lists are enabled only when the value is exactly 1.
    m_cmbTagDatatype.EnableWindow(m_nTlvSupport == 1);
    m_cmbLengthDatatype.EnableWindow(m_nTlvSupport == 1);
}

void CTlv::OnTlvClicked()
{
    m_nTlvSupport = m_chkTlvSupport.GetCheck() == BST_CHECKED ? 1 : 0;
    EnableLists();
}

void CTlv::OnOK()
{
    // The selections are passed even when TLV is off. The types kept are the ones in the check's
    // result, not the list texts.
    TlvSettingResult result =
        CheckTlvSetting(m_nTlvSupport == 1, SelectedText(m_cmbTagDatatype), SelectedText(m_cmbLengthDatatype));
    if (!result.message.empty())
    {
        ShowErrorBox(m_hWnd, result.message);
        return;
    }
    // These stay as constructed until an OK passes the check.
    m_strTagDatatype = result.tag_datatype;
    m_strLengthDatatype = result.length_datatype;
    EndDialog(IDOK);
}

void ApplyTlvSetting(const CTlv& dialog, ProjectRecord& project)
{
    // A refused OK never reaches EndDialog(IDOK), so only checked values arrive here when the
    // command applies them after OK.
    project.tlv_support = dialog.m_nTlvSupport;
    project.tag_datatype = dialog.m_strTagDatatype;
    project.length_datatype = dialog.m_strLengthDatatype;
}
