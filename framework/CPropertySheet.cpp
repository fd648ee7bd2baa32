/*
 * Runs a property sheet of framework pages. AddPage links each page to the sheet, and adds it at
 * once if the sheet is already showing. DoModal builds one record per page, creates the system
 * sheet modeless under a disabled owner, and pumps messages through the framework's
 * pre-translation until IsEnded is true. The pages' notifications set m_bOkApplied, and with
 * m_bEnded and m_nEndResult that decides the result.
 */
#include "CPropertySheet.h"

#include "CModuleState.h"
#include "CWinThread.h"

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

CPropertySheet::CPropertySheet(LPCTSTR lpszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_strCaption(lpszCaption), m_pParentWnd(pParentWnd)
{
    m_psh.nStartPage = iSelectPage;
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (!pPage)
        return;
    // The page reports OK outcomes back to the sheet through this pointer.
    pPage->m_pSheet = this;
    m_pages.push_back(pPage);
    // A sheet that is already showing gets the page at once; otherwise DoModal builds its record
    // along with the others.
    if (m_hWnd)
    {
        PROPSHEETPAGEA psp = pPage->BuildPageRecord();
        HPROPSHEETPAGE hPage = ::CreatePropertySheetPageA(&psp);
        if (hPage)
            ::SendMessageA(m_hWnd, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(hPage));
    }
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<size_t>(nPage)] : nullptr;
}

int CPropertySheet::GetActiveIndex() const
{
    // Without a window, the start page stands for the active one.
    if (!m_hWnd)
        return static_cast<int>(m_psh.nStartPage);
    HWND hPage = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
    for (int i = 0; i < GetPageCount(); ++i)
    {
        if (hPage && m_pages[static_cast<size_t>(i)]->m_hWnd == hPage)
            return i;
    }
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(GetActiveIndex()); }

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (!m_hWnd)
    {
        // Recorded for DoModal, which hands it to the system in the header; TRUE whatever the
        // index.
        m_psh.nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    return static_cast<BOOL>(::SendMessageA(m_hWnd, PSM_SETCURSEL, static_cast<WPARAM>(nPage), 0));
}

void CPropertySheet::EndDialog(int nResult)
{
    m_nEndResult = nResult;
    m_bEnded = TRUE;
}

BOOL CPropertySheet::IsEnded() const
{
    // A modeless sheet has no current page once OK or Cancel ended it.
    return m_bEnded || !::IsWindow(m_hWnd) || !::SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // PSM_ISDIALOGMESSAGE lets the sheet handle dialog keys such as Tab and Enter for its pages'
    // controls.
    return m_hWnd && static_cast<BOOL>(::SendMessageA(m_hWnd, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg)));
}

INT_PTR CPropertySheet::DoModal()
{
    if (m_pages.empty() || m_hWnd)
        return -1;
    // Rebuilt on each run; building a record also resets the page's first-activation flag.
    m_records.clear();
    for (CPropertyPage* pPage : m_pages)
        m_records.push_back(pPage->BuildPageRecord());

    CWnd* pOwner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    // The sheet is owned by the owner's top-level window, which stays disabled while the sheet
    // runs so the run is modal.
    HWND hWndOwner = pOwner && pOwner->m_hWnd ? pOwner->GetTopLevelParent()->m_hWnd : nullptr;
    m_psh.dwSize = sizeof(m_psh);
    // PSH_MODELESS makes PropertySheetA return the window at once instead of running its own loop.
    m_psh.dwFlags |= PSH_PROPSHEETPAGE | PSH_MODELESS;
    m_psh.hwndParent = hWndOwner;
    m_psh.hInstance = AfxGetInstanceHandle();
    m_psh.pszCaption = m_strCaption;
    m_psh.nPages = static_cast<UINT>(m_records.size());
    m_psh.ppsp = m_records.data();
    m_bEnded = FALSE;
    m_bOkApplied = FALSE;
    m_nEndResult = 0;

    // Only an owner that was enabled before the run is enabled again afterwards.
    BOOL bEnableOwner = hWndOwner && ::IsWindowEnabled(hWndOwner);
    if (bEnableOwner)
        ::EnableWindow(hWndOwner, FALSE);
    HWND hSheet = reinterpret_cast<HWND>(::PropertySheetA(&m_psh));
    INT_PTR nResult = -1;
    if (hSheet && SubclassWindow(hSheet))
    {
        CenterWindow();
        MSG msg;
        BOOL bQuit = FALSE;
        while (!IsEnded())
        {
            if (!::GetMessageA(&msg, nullptr, 0, 0))
            {
                // Not the sheet's to take: the program's loop must see it.
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                bQuit = TRUE;
                break;
            }
            if (CWnd::WalkPreTranslateTree(m_hWnd, &msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        // Without EndDialog, the result is IDOK only if the last OK's apply succeeded; any other
        // ending gives IDCANCEL.
        if (!bQuit)
            nResult = m_bEnded ? m_nEndResult : (m_bOkApplied ? IDOK : IDCANCEL);
    }
    if (bEnableOwner)
        ::EnableWindow(hWndOwner, TRUE);
    if (hWndOwner)
        ::SetActiveWindow(hWndOwner);
    // If subclassing failed, the framework holds no window, so the raw handle is destroyed
    // directly.
    if (m_hWnd)
        DestroyWindow();
    else if (hSheet && ::IsWindow(hSheet))
        ::DestroyWindow(hSheet);
    // The pages' windows went with the sheet.
    for (CPropertyPage* pPage : m_pages)
    {
        // Pages whose windows went are detached, so they can be made again on the next run.
        if (pPage->m_hWnd && !::IsWindow(pPage->m_hWnd))
            pPage->Detach();
    }
    return nResult;
}
