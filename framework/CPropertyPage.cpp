/*
 * Connects a page object to the system's property sheet. BuildPageRecord gives the sheet a record
 * whose lParam is the page. PageDialogProc attaches the page to its window at WM_INITDIALOG.
 * OnNotify then turns the sheet's notifications into calls to the page's virtual handlers and
 * hands their answers back through DWLP_MSGRESULT.
 */
#include "CPropertyPage.h"

#include "CModuleState.h"
#include "CPropertySheet.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

PROPSHEETPAGEA CPropertyPage::BuildPageRecord()
{
    PROPSHEETPAGEA psp = {};
    psp.dwSize = sizeof(psp);
    psp.dwFlags = PSP_DLGINDIRECT;
    psp.hInstance = AfxGetInstanceHandle();
    psp.pResource = m_lpPageTemplate;
    psp.pfnDlgProc = &CPropertyPage::PageDialogProc;
    psp.lParam = reinterpret_cast<LPARAM>(this);
    // Each new record resets this flag, so the first OnSetActive after the page is made skips
    // UpdateData(FALSE).
    m_bFirstSetActive = TRUE;
    return psp;
}

INT_PTR CALLBACK CPropertyPage::PageDialogProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    // The page object takes the window's messages from here on; the
    // messages before WM_INITDIALOG (fonts, creation) are the system's.
    auto* pPage = reinterpret_cast<CPropertyPage*>(reinterpret_cast<const PROPSHEETPAGEA*>(lParam)->lParam);
    // Returning TRUE from WM_INITDIALOG lets the system set the default focus, even when the page
    // could not be attached.
    if (!pPage || !pPage->SubclassWindow(hWnd))
        return TRUE;
    return pPage->OnInitDialog();
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    // The sheet is the page window's parent; a page with no window has no sheet to tell.
    HWND hSheet = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (hSheet)
        ::SendMessageA(hSheet, bChanged ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

BOOL CPropertyPage::OnSetActive()
{
    // The first activation follows OnInitDialog, which showed the data.
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
    LRESULT lResult = 0;
    switch (pHeader->code)
    {
    case PSN_SETACTIVE:
        // -1 tells the sheet not to show this page.
        lResult = OnSetActive() ? 0 : -1;
        break;
    case PSN_KILLACTIVE:
        // TRUE keeps the page current, so a failed UpdateData(TRUE) stops the user leaving it.
        lResult = OnKillActive() ? FALSE : TRUE;
        break;
    case PSN_APPLY:
    {
        // PSHNOTIFY's lParam is nonzero when OK, not Apply, sent the notification, so only OK
        // records its outcome for DoModal.
        BOOL bApplied = OnApply();
        lResult = bApplied ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        // OK ends the sheet with IDOK only when no page refused.
        if (m_pSheet && reinterpret_cast<PSHNOTIFY*>(lParam)->lParam)
            m_pSheet->m_bOkApplied = bApplied;
        break;
    }
    case PSN_RESET:
        OnReset();
        break;
    case PSN_QUERYCANCEL:
        // TRUE refuses the cancel, so an OnQueryCancel that returns FALSE keeps the sheet open.
        lResult = OnQueryCancel() ? FALSE : TRUE;
        break;
    default:
        // All other notifications, including those from the page's controls, go to the dialog's
        // own handling.
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
    // Dialogs give notification results through DWLP_MSGRESULT.
    ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, lResult);
    *pResult = lResult;
    return TRUE;
}
