#include "AboutDlg.h"

#include "AppResourceIds.h"

IMPLEMENT_DYNAMIC(CAboutDlg, CDialog)

const char* const CAboutDlg::kMailTarget = "mailto:support@example.org";
const char* const CAboutDlg::kWebTarget = "https://www.example.org/lantrove";

CAboutDlg::CAboutDlg(CWnd* pParent) : CDialog(IDD_ABOUTBOX, pParent)
{
}

void CAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ABOUT_MAIL, m_linkMail);
    DDX_Control(pDX, IDC_ABOUT_WEB, m_linkWeb);
    m_linkMail.SetURL(kMailTarget);
    m_linkWeb.SetURL(kWebTarget);
}
