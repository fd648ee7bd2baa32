/*
 * Binds two statics of the About box to CAboutLink, which turns a plain static into a clickable
 * link: it answers hit tests as client area, shows the hand cursor and opens its target through
 * the shell when the left button is released.
 */
#include "AboutDlg.h"

#include "AfxStartup.h"
#include "AppResourceIds.h"

IMPLEMENT_DYNAMIC(CAboutLink, CStatic)
IMPLEMENT_DYNAMIC(CAboutDlg, CDialog)

const char* const CAboutDlg::kMailTarget = "mailto:support@example.org";
const char* const CAboutDlg::kWebTarget = "https://www.example.org/lantrove";

// Only the messages the link changes are answered here; all others, painting included, go to the
// static's own handling.
LRESULT CAboutLink::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_NCHITTEST:
        // A static answers "transparent" and would never see the click.
        return HTCLIENT;
    case WM_SETCURSOR:
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    case WM_LBUTTONUP:
        if (!m_strTarget.IsEmpty())
            AfxShellExecute(GetSafeHwnd(), "open", m_strTarget, nullptr, nullptr, SW_SHOWNORMAL);
        return 0;
    default:
        return CStatic::WindowProc(message, wParam, lParam);
    }
}

CAboutDlg::CAboutDlg(CWnd* pParent) : CDialog(IDD_ABOUTBOX, pParent)
{
}

void CAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ABOUT_MAIL, m_linkMail);
    DDX_Control(pDX, IDC_ABOUT_WEB, m_linkWeb);
    m_linkMail.SetTarget(kMailTarget);
    m_linkWeb.SetTarget(kWebTarget);
}
