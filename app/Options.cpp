/*
 * Builds the Options dialog: a tab control holding one form view, the Global Options page, whose
 * edit shows the main frame's compiler path and whose "..." button picks a vcvars32.bat file.
 * COptions::OnInitDialog has the tab control create the page and keeps pointers to the frame and
 * the page. COptions::OnOK reads the page's Auto check and path, writes them into the frame, and
 * saves the same pair through AppConfig and PrivateProfile to the configuration file found from
 * the module's directory. The page looks the frame up again on each call through the application's
 * main window.
 */
#include "Options.h"

#include "AfxWindowMessages.h"
#include "AppConfig.h"
#include "AppMessageBox.h"
#include "AppResourceIds.h"
#include "CFileDialog.h"
#include "CWinThread.h"
#include "CXTThemeManager.h"
#include "CXTPSyntaxEditCtrl.h"
#include "MainFrame.h"
#include "PrivateProfile.h"

IMPLEMENT_DYNCREATE(CGlobalOptions, CFormView)
IMPLEMENT_DYNAMIC(COptions, CDialog)

namespace {

const int kTabPaddingX = 6;
const int kTabPaddingY = 3;
const int kXTTheme = 2;

} // namespace

// Handler signature: void ().
BEGIN_MESSAGE_MAP(CGlobalOptions, CFormView)
    ON_CONTROL(BN_CLICKED, IDC_CHECK_1013, OnAutoClicked)
    ON_CONTROL(BN_CLICKED, IDC_BUTTON_1005, OnBrowse)
END_MESSAGE_MAP()

CGlobalOptions::CGlobalOptions() : CFormView(IDD_GLOBAL_OPTIONS) {}

CMainFrame* CGlobalOptions::Frame() const
{
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

void CGlobalOptions::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    // The controls are attached to their dialog items only while the check box has no window yet,
    // so a later call does not subclass them a second time.
    if (!m_chkAuto.GetSafeHwnd())
    {
        m_chkAuto.SubclassDlgItem(IDC_CHECK_1013, this);
        m_edtPath.SubclassDlgItem(IDC_NAME, this);
        m_btnBrowse.SubclassDlgItem(IDC_BUTTON_1005, this);
    }
    // Opening the page sets the frame's flag to 1 and unchecks Auto, the same pair that OK stores
    // for an unchecked box.
    CMainFrame* pFrame = Frame();
    if (pFrame)
        pFrame->m_bAutoFlag = 1;
    m_chkAuto.SetCheck(BST_UNCHECKED);
    m_btnBrowse.EnableWindow(TRUE);
    m_edtPath.SetWindowText(pFrame ? pFrame->m_strCompilerPath.c_str() : "");
}

BOOL CGlobalOptions::IsAutoChecked() const
{
    // False while the check box has no window, so OK then reads it as unchecked and stores flag 1.
    return m_chkAuto.GetSafeHwnd() && m_chkAuto.GetCheck() == BST_CHECKED;
}

CString CGlobalOptions::GetPath() const
{
    CString text;
    // An empty string when the edit has no window.
    if (m_edtPath.GetSafeHwnd())
        m_edtPath.GetWindowText(text);
    return text;
}

void CGlobalOptions::OnAutoClicked()
{
    // Checking Auto disables Browse and empties the path. Unchecking shows the frame's stored path
    // again, not the text the edit held before.
    if (IsAutoChecked())
    {
        m_btnBrowse.EnableWindow(FALSE);
        m_edtPath.SetWindowText("");
        return;
    }
    m_btnBrowse.EnableWindow(TRUE);
    CMainFrame* pFrame = Frame();
    m_edtPath.SetWindowText(pFrame ? pFrame->m_strCompilerPath.c_str() : "");
}

void CGlobalOptions::OnBrowse()
{
    // Only an existing file can be chosen, and the filter lists the name vcvars32.bat alone.
    CFileDialog dlg(TRUE, "bat", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                    "vc++ vcvars32.bat path(vcvars32.bat)|vcvars32.bat||", this);
    // Cancel, or an empty path, leaves the edit as it was.
    if (dlg.DoModal() != IDOK)
        return;
    const CString path = dlg.GetPathName();
    if (!path.IsEmpty())
        m_edtPath.SetWindowText(path);
}

COptions::COptions(CWnd* pParent) : CDialog(IDD_OPTIONS, pParent) {}

BOOL COptions::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_tabCtrl.GetSafeHwnd())
        m_tabCtrl.SubclassDlgItem(IDC_OPTIONS_TAB, this);
    m_tabCtrl.SetAutoInitialUpdate(TRUE);
    // The low word is the horizontal padding around each tab's label, the high word the vertical:
    // 6 and 3.
    m_tabCtrl.SendMessage(TCM_SETPADDING, 0, MAKELPARAM(kTabPaddingX, kTabPaddingY));
    m_tabCtrl.EnableCaptionShortening(TRUE);
    m_tabCtrl.ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    // The tab control creates the page from its runtime class. If that fails, initialization stops
    // here, and neither the theme nor the pointers are set.
    if (!m_tabCtrl.AddView("Global Options", RUNTIME_CLASS(CGlobalOptions)))
        return FALSE;
    GetThemeManager()->SwitchTheme(kXTTheme);
    m_pMainFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    // View 0 is the page just added. If either cast fails, its pointer stays null and OK stores
    // and saves nothing.
    m_pPage = dynamic_cast<CGlobalOptions*>(m_tabCtrl.GetView(0));
    return TRUE;
}

void COptions::OnOK()
{
    if (m_pMainFrame && m_pPage)
    {
        // Checked Auto stores 0, unchecked 1.
        m_pMainFrame->m_bAutoFlag = m_pPage->IsAutoChecked() ? 0 : 1;
        m_pMainFrame->m_strCompilerPath = static_cast<LPCTSTR>(m_pPage->GetPath());
        // The configuration is filled from the frame after its update, so the frame and the file
        // get the same values.
        AppConfig config;
        config.m_bAutoFlag = m_pMainFrame->m_bAutoFlag;
        config.m_strCompilerPath = m_pMainFrame->m_strCompilerPath;
        // The values stay in the frame until the program ends; a file that
        // cannot be written is named, so that the user knows they will not
        // come back after a restart.
        PrivateProfile profile;
        const std::string file = ConfigFilePath(static_cast<LPCTSTR>(GetModuleDirectory()));
        if (!SaveConfig(config, profile, file))
            ShowErrorBox(m_hWnd, "The options could not be saved in " + file +
                                     ".\r\nThey are used until the program ends.");
    }
    // The dialog closes even when saving failed, once the error box is dismissed.
    CDialog::OnOK();
}
