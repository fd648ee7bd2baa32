/*
 * Shows a modeless dialog over a syntax edit control that moves the control's caret to a row
 * number typed by the user. ShowDialog either raises the open window or creates it from a loaded
 * template, places it and focuses the number box, and OnInitDialog fills the prompt and the box
 * from the control's row count and current row. Typing only records the number through ReadLine;
 * OnGoTo, reached from the Go command or from Enter in PreTranslateMessage, clamps it and calls
 * GoToLine. OnCancel stores the window's place and destroys it, so the next ShowDialog creates it
 * again at that place.
 */
#include "CXTPSyntaxEditGoToLineDlg.h"

#include "CXTPResourceLoader.h"
#include "CXTPSyntaxEditCtrl.h"
#include "XTPSyntaxEditProfile.h"

#include <cstdlib>

BEGIN_MESSAGE_MAP(CXTPSyntaxEditGoToLineDlg, CDialog)
    ON_COMMAND(IDC_GOTO, OnGoTo)
    ON_CONTROL(EN_CHANGE, IDC_LINE_EDIT, OnLineChanged)
END_MESSAGE_MAP()

CXTPSyntaxEditGoToLineDlg::CXTPSyntaxEditGoToLineDlg(CWnd* pParent)
{
    // Used as the owner window when CreateIndirect makes the dialog.
    m_pParentWnd = pParent;
}

BOOL CXTPSyntaxEditGoToLineDlg::ShowDialog(CXTPSyntaxEditCtrl* pEditCtrl, BOOL bSelectRow, BOOL bCloseOnGo)
{
    if (!pEditCtrl || !pEditCtrl->GetSafeHwnd())
        return FALSE;
    // Stored before either branch, so an open dialog also takes the new control and options.
    m_pEditCtrl = pEditCtrl;
    m_bSelectRow = bSelectRow;
    m_bCloseOnGo = bCloseOnGo;
    if (GetSafeHwnd())
    {
        // An open dialog keeps the number in its box; only OnInitDialog, which runs on creation,
        // reloads it from the control.
        ShowWindow(SW_RESTORE);
        ::BringWindowToTop(GetSafeHwnd());
        ::SetForegroundWindow(GetSafeHwnd());
    }
    else
    {
        const void* pTemplate = GetResourceLoader()->LoadDialogTemplate(IDD);
        if (!pTemplate || !CreateIndirect(static_cast<LPCDLGTEMPLATEA>(pTemplate), m_pParentWnd))
            return FALSE;
        // Runs after creation because centring needs the dialog's own size; once m_ptPosition
        // holds a place, the stored place is reused instead.
        CalcPosition();
        CRect rc;
        GetWindowRect(&rc);
        SetWindowPos(nullptr, m_ptPosition.x, m_ptPosition.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ShowWindow(SW_SHOW);
    }
    FocusLineEdit();
    return TRUE;
}

BOOL CXTPSyntaxEditGoToLineDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // OnInitDialog runs inside CreateIndirect, after ShowDialog has already set m_pEditCtrl.
    m_nMaxLine = m_pEditCtrl ? m_pEditCtrl->GetRowCount() : 0;
    m_nLine = m_pEditCtrl ? m_pEditCtrl->GetCurRow() : 0;
    m_strPrompt.Format(XTPSyntaxEditLoadString(XTP_IDS_EDIT_GOTO_PROMPT), m_nMaxLine);
    ::SetDlgItemTextA(GetSafeHwnd(), IDC_LINE_LABEL, m_strPrompt);
    ShowLine(m_nLine);
    return TRUE;
}

int CXTPSyntaxEditGoToLineDlg::ReadLine()
{
    // Read without the framework's integer check: an emptied box while the
    // user types is no error (Go decides what it means).
    char szText[32] = "";
    ::GetDlgItemTextA(GetSafeHwnd(), IDC_LINE_EDIT, szText, sizeof(szText));
    char* pEnd = nullptr;
    // Text without leading digits gives 0 when empty but 0x7FFFFFFF otherwise, as do values above
    // that, so OnGoTo clamps them to the last row; "12x" reads as 12 and a negative number passes
    // through unchanged.
    long nValue = std::strtol(szText, &pEnd, 10);
    if (pEnd == szText || nValue > 0x7FFFFFFFL)
        return szText[0] ? 0x7FFFFFFF : 0;
    return static_cast<int>(nValue);
}

void CXTPSyntaxEditGoToLineDlg::ShowLine(int nLine)
{
    CString strLine;
    strLine.Format("%d", nLine);
    ::SetDlgItemTextA(GetSafeHwnd(), IDC_LINE_EDIT, strLine);
}

void CXTPSyntaxEditGoToLineDlg::FocusLineEdit()
{
    HWND hEdit = ::GetDlgItem(GetSafeHwnd(), IDC_LINE_EDIT);
    if (!hEdit)
        return;
    ::SetFocus(hEdit);
    ::SendMessageA(hEdit, EM_SETSEL, 0, -1);
    ::SendMessageA(hEdit, EM_SCROLLCARET, 0, 0);
}

void CXTPSyntaxEditGoToLineDlg::OnLineChanged()
{
    m_nLine = ReadLine();
}

void CXTPSyntaxEditGoToLineDlg::OnGoTo()
{
    if (!m_pEditCtrl || !m_pEditCtrl->GetSafeHwnd())
        return;
    m_nLine = ReadLine();
    // The text may have shrunk since the dialog opened: clamp against now.
    m_nMaxLine = m_pEditCtrl->GetRowCount();
    // With 50 rows, 80 becomes 50, and 0 or -3 becomes 1; with no rows the clamp gives 0 and then
    // 1.
    if (m_nLine > m_nMaxLine)
        m_nLine = m_nMaxLine;
    if (m_nLine <= 0)
        m_nLine = 1;
    // Writes the clamped number back so the box shows the row actually used.
    ShowLine(m_nLine);
    m_pEditCtrl->GoToLine(m_nLine, m_bSelectRow);
    if (m_bCloseOnGo)
    {
        OnCancel();
        return;
    }
    // When a row is selected, focus returns to the number box so another number can be typed at
    // once.
    if (!m_bSelectRow)
        m_pEditCtrl->SetFocus();
    else
        FocusLineEdit();
}

void CXTPSyntaxEditGoToLineDlg::OnCancel()
{
    SavePosition();
    // The dialog is modeless, so it is destroyed here; PostNcDestroy is empty, so the object
    // survives with its stored position.
    CDialog::OnCancel();
    DestroyWindow();
}

BOOL CXTPSyntaxEditGoToLineDlg::PreTranslateMessage(MSG* pMsg)
{
    // Enter in the dialog or any of its children runs Go, and returning TRUE keeps the default
    // dialog handling from also seeing the key.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && GetSafeHwnd() &&
        (pMsg->hwnd == GetSafeHwnd() || ::IsChild(GetSafeHwnd(), pMsg->hwnd)))
    {
        OnGoTo();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CXTPSyntaxEditGoToLineDlg::CalcPosition()
{
    if (!GetSafeHwnd() || !m_pEditCtrl || (m_ptPosition.x != -1 && m_ptPosition.y != -1))
        return;
    CRect rcEdit, rcDlg;
    m_pEditCtrl->GetWindowRect(&rcEdit);
    GetWindowRect(&rcDlg);
    // For example, a control 800 wide at left 100 and a dialog 300 wide give x = 100 + 250 = 350.
    m_ptPosition.x = rcEdit.left + (rcEdit.Width() - rcDlg.Width()) / 2;
    m_ptPosition.y = rcEdit.top + (rcEdit.Height() - rcDlg.Height()) / 2;
}

void CXTPSyntaxEditGoToLineDlg::SavePosition()
{
    if (!GetSafeHwnd())
        return;
    CRect rc;
    GetWindowRect(&rc);
    m_ptPosition = CPoint(rc.left, rc.top);
}
