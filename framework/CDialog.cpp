/*
 * Runs dialog boxes built from a dialog resource or an in-memory template, either modeless through
 * Create or modal through DoModal, and moves data between controls and members. LoadTemplate picks
 * the template and its module; DoModal disables the owner, runs the modal loop until EndDialog,
 * then hides and destroys the window and returns the result. On WM_INITDIALOG the dialog is
 * centred and OnInitDialog loads the data with UpdateData(FALSE); OnOK saves it with
 * UpdateData(TRUE). DoDataExchange's DDX_ and DDV_ helpers work through CDataExchange, which
 * records the control each touched; a failure focuses it and throws a CUserException that
 * UpdateData turns into FALSE.
 */
#include "CDialog.h"

#include "AfxWindowMessages.h"
#include "CCmdUI.h"
#include "CException.h"
#include "CModuleState.h"
#include "CWinThread.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(IDOK, OnOKCommand)
    ON_COMMAND(IDCANCEL, OnCancelCommand)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)), m_pParentWnd(pParentWnd)
{
}

LPCDLGTEMPLATEA CDialog::LoadTemplate(HINSTANCE* phInst) const
{
    *phInst = AfxGetInstanceHandle();
    if (m_lpDialogTemplate)
        return m_lpDialogTemplate;
    if (!m_lpszTemplateName)
        return nullptr;
    HINSTANCE hInst = AfxFindResourceHandle(m_lpszTemplateName, MAKEINTRESOURCEA(5));  // RT_DIALOG
    HRSRC hResource = hInst ? ::FindResourceA(hInst, m_lpszTemplateName, MAKEINTRESOURCEA(5)) : nullptr;
    HGLOBAL hTemplate = hResource ? ::LoadResource(hInst, hResource) : nullptr;
    if (!hTemplate)
        return nullptr;
    *phInst = hInst;
    return static_cast<LPCDLGTEMPLATEA>(::LockResource(hTemplate));
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    // Names the resource, then creates the modeless window from it; FALSE comes back when the
    // template cannot be found or the window not created.
    m_lpszTemplateName = MAKEINTRESOURCEA(nIDTemplate);
    m_nIDHelp = nIDTemplate;
    m_pParentWnd = pParentWnd;
    HINSTANCE hInst = nullptr;
    LPCDLGTEMPLATEA lpTemplate = LoadTemplate(&hInst);
    return lpTemplate && CreateDlgIndirect(lpTemplate, pParentWnd, hInst);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd)
{
    m_pParentWnd = pParentWnd;
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd)
{
    // Only records the template; DoModal makes the window later, and LoadTemplate returns this
    // template because it tests m_lpDialogTemplate before the name.
    m_lpDialogTemplate = lpDialogTemplate;
    m_lpszTemplateName = nullptr;
    m_pParentWnd = pParentWnd;
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    HINSTANCE hInst = nullptr;
    LPCDLGTEMPLATEA lpTemplate = LoadTemplate(&hInst);
    // -1 means the template could not be loaded; a window that cannot be created also yields -1,
    // because m_nModalResult is reset below.
    if (!lpTemplate)
        return -1;

    // The owner: the given window's top-level window, else the main window's.
    CWnd* pOwner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    HWND hWndOwner = pOwner && pOwner->m_hWnd ? pOwner->GetTopLevelParent()->m_hWnd : nullptr;
    // The owner is disabled only when it was enabled and is not the desktop, and bEnableOwner
    // records that, so the end re-enables only a window this call disabled.
    BOOL bEnableOwner = FALSE;
    if (hWndOwner && hWndOwner != ::GetDesktopWindow() && ::IsWindowEnabled(hWndOwner))
    {
        ::EnableWindow(hWndOwner, FALSE);
        bEnableOwner = TRUE;
    }

    m_nModalResult = -1;
    // The flag is set before the window exists so that an EndDialog during WM_INITDIALOG goes to
    // EndModalLoop; the loop runs only if the flag is still set once creation returns.
    m_nFlags |= WF_CONTINUEMODAL;
    if (CreateDlgIndirect(lpTemplate, CWnd::FromHandle(hWndOwner), hInst) && (m_nFlags & WF_CONTINUEMODAL))
    {
        DWORD dwFlags = MLF_SHOWONIDLE;
        if (GetStyle() & DS_NOIDLEMSG)
            dwFlags |= MLF_NOIDLEMSG;
        RunModalLoop(dwFlags);
    }
    m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
    if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    // The owner is enabled before the dialog goes, so that it gets the activation back.
    if (bEnableOwner)
        ::EnableWindow(hWndOwner, TRUE);
    // The owner is activated when the dialog never got a window, was the active window, or left no
    // window active.
    if (hWndOwner && (!m_hWnd || ::GetActiveWindow() == m_hWnd || !::GetActiveWindow()))
        ::SetActiveWindow(hWndOwner);
    DestroyWindow();
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    // Inside a modal loop the result goes to EndModalLoop; otherwise it is stored in
    // m_nModalResult. ::EndDialog is called in both cases.
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    else
        m_nModalResult = nResult;
    ::EndDialog(m_hWnd, nResult);
}

// A dialog opens centred on its owner, unless its template places it (a
// system-centred or absolutely placed template) or it is a child window.
LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    // The default handling of WM_INITDIALOG runs before centring and loading data; OnInitDialog's
    // return value becomes the message result.
    Default();
    const DWORD dwStyle = GetStyle();
    if (!(dwStyle & (WS_CHILD | DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN)))
        CenterWindow();
    return OnInitDialog();
}

BOOL CDialog::OnInitDialog()
{
    // A dialog whose data cannot be shown does not open.
    if (!UpdateData(FALSE))
    {
        // -1 matches the result DoModal gives when the template cannot be loaded.
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed exchange keeps the dialog open; Fail has already focused the offending control.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // The base class sees the message first; the dialog looks at it only if the base class
    // declines it.
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // Keys and clicks of the dialog and its controls: Tab, Enter, Esc, mnemonics.
    BOOL bInput = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
                  (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
    // Only keyboard and mouse input for the dialog or a window anywhere below it goes to
    // IsDialogMessage, which reports TRUE for messages it handled so the loop does not dispatch
    // them again.
    if (!bInput || !m_hWnd || (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)))
        return FALSE;
    return ::IsDialogMessageA(m_hWnd, pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Commands the dialog does not take go to its owner's route (a frame).
    CWnd* pOwner = GetParentOwner();
    // Only an owner with a permanent wrapper that is a frame gets the command; plain commands
    // (code 0) and update-UI queries pass, other notification codes do not.
    CWnd* pOwnerPermanent = pOwner ? FromHandlePermanent(pOwner->m_hWnd) : nullptr;
    if (pOwnerPermanent && pOwnerPermanent->IsFrameWnd() && (nCode == 0 || nCode == CN_UPDATE_COMMAND_UI))
        return pOwnerPermanent->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    return FALSE;
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    // Only CUserException, which Fail throws after the prompt, is caught and turned into FALSE;
    // any other exception leaves UpdateData.
    CDataExchange dx(this, bSaveAndValidate);
    try
    {
        DoDataExchange(&dx);
    }
    catch (CUserException* e)
    {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    // Every helper calls this first, so Fail and DDV_MaxChars act on the control of the DDX call
    // just before them; a DDV call must follow the DDX call for its control. A missing control
    // gives null.
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    m_hWndLastControl = hWndCtrl;
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    // Set after PrepareCtrl clears it, so Fail selects all the text only in edit fields.
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

void CDataExchange::Fail()
{
    // Focusing and selecting happen only while saving; the throw happens in both directions and is
    // caught by UpdateData.
    if (m_bSaveAndValidate && m_hWndLastControl)
    {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

namespace {

CString WindowText(HWND hWnd)
{
    CString strText;
    // The buffer holds nLength characters and GetWindowText is given nLength + 1 to leave room for
    // the terminator.
    int nLength = ::GetWindowTextLengthA(hWnd);
    ::GetWindowTextA(hWnd, strText.GetBufferSetLength(nLength), nLength + 1);
    strText.ReleaseBuffer();
    return strText;
}

// A whole decimal number that fits an int, with spaces around allowed.
BOOL ParseInt(const CString& strText, int& value)
{
    const char* lpsz = strText;
    // The explicit skip is what rejects blank text: strtol converts nothing in "   " and leaves
    // pEnd at the start, which after the trailing skip would pass as 0. "  -42 " gives -42; "4x"
    // stops at x and fails.
    while (*lpsz == ' ' || *lpsz == '\t')
        ++lpsz;
    if (!*lpsz)
        return FALSE;
    char* pEnd = nullptr;
    errno = 0;
    long nValue = std::strtol(lpsz, &pEnd, 10);
    while (*pEnd == ' ' || *pEnd == '\t')
        ++pEnd;
    // ERANGE covers values beyond long, the INT_MIN and INT_MAX test a long wider than int; value
    // is written only on success.
    if (*pEnd || errno == ERANGE || nValue < INT_MIN || nValue > INT_MAX)
        return FALSE;
    value = static_cast<int>(nValue);
    return TRUE;
}

} // namespace

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // A control already attached is left as it is, so repeated UpdateData calls subclass it only
    // once.
    if (rControl.m_hWnd)
        return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!hWndCtrl || !rControl.SubclassWindow(hWndCtrl))
        AfxThrowUserException();  // a missing control is the program's fault
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    // Loading writes the value in decimal; saving parses the text, and on failure value keeps its
    // old content and Fail throws.
    if (!pDX->m_bSaveAndValidate)
    {
        CString strText;
        strText.Format("%d", value);
        ::SetWindowTextA(hWndCtrl, strText);
        return;
    }
    if (!ParseInt(WindowText(hWndCtrl), value))
    {
        AfxMessageBox("Please enter an integer.", MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = WindowText(hWndCtrl);
    else
        ::SetWindowTextA(hWndCtrl, value);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0));
    else
        ::SendMessageA(hWndCtrl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // The low two style bits give the combo box kind; only a drop-down list has no editable text,
    // so it is read through its selection.
    DWORD dwKind = static_cast<DWORD>(::GetWindowLongA(hWndCtrl, GWL_STYLE)) & 0x03;
    if (pDX->m_bSaveAndValidate)
    {
        if (dwKind != CBS_DROPDOWNLIST)
        {
            value = WindowText(hWndCtrl);
            return;
        }
        int nIndex = static_cast<int>(::SendMessageA(hWndCtrl, CB_GETCURSEL, 0, 0));
        value.Empty();
        // No selection, or a failed length query, leaves value empty.
        if (nIndex == CB_ERR)
            return;
        int nLength = static_cast<int>(::SendMessageA(hWndCtrl, CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex), 0));
        if (nLength == CB_ERR)
            return;
        ::SendMessageA(hWndCtrl, CB_GETLBTEXT, static_cast<WPARAM>(nIndex),
                       reinterpret_cast<LPARAM>(value.GetBufferSetLength(nLength)));
        // The string's length is set to the count CB_GETLBTEXTLEN reported.
        value.ReleaseBuffer(nLength);
        return;
    }
    // CB_SELECTSTRING with -1 searches the whole list for an item starting with value; when none
    // matches, an editable combo box shows value as typed text, while a drop-down list gets no
    // text.
    if (::SendMessageA(hWndCtrl, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value))) ==
            CB_ERR &&
        dwKind != CBS_DROPDOWNLIST)
        ::SetWindowTextA(hWndCtrl, value);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    // Checks only while saving, on the value the preceding DDX call stored: with limits 1 and 10,
    // a 0 shows the prompt and Fail focuses that DDX call's control.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString strPrompt;
    strPrompt.Format("Please enter an integer between %d and %d.", minVal, maxVal);
    AfxMessageBox(strPrompt, MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    HWND hWndCtrl = pDX->m_hWndLastControl;
    // Loading sets the text limit on the control of the preceding DDX call; saving only checks the
    // length.
    if (!pDX->m_bSaveAndValidate)
    {
        if (!hWndCtrl)
            return;
        char szClass[16] = "";
        ::GetClassNameA(hWndCtrl, szClass, sizeof(szClass));
        // The class name is compared without case, and any name other than "ComboBox" gets
        // EM_LIMITTEXT; the 16-character buffer holds that name with room to spare.
        UINT nLimitMessage = lstrcmpiA(szClass, "ComboBox") == 0 ? CB_LIMITTEXT : EM_LIMITTEXT;
        ::SendMessageA(hWndCtrl, nLimitMessage, static_cast<WPARAM>(nChars), 0);
        return;
    }
    if (value.GetLength() <= nChars)
        return;
    CString strPrompt;
    strPrompt.Format("Enter no more than %d characters.", nChars);
    AfxMessageBox(strPrompt, MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}
