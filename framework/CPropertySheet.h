#pragma once

#include "CPropertyPage.h"
#include "CString.h"
#include "CWnd.h"

#include <vector>

// A property sheet with its pages (not owned), run modally by DoModal: the
// system's sheet is made modeless and runs in the framework's own loop, so
// that the controls' pre-translation works and a WM_QUIT posted while it
// is open ends the loop and goes back into the queue. OK applies every page
// that was shown and ends the sheet with IDOK unless a page refuses; Cancel
// and the close box end it with IDCANCEL; a page may end it with EndDialog.
class CPropertySheet : public CWnd
{
    DECLARE_DYNAMIC(CPropertySheet)

public:
    CPropertySheet() = default;
    explicit CPropertySheet(LPCTSTR lpszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    void AddPage(CPropertyPage* pPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int nPage);
    void SetTitle(LPCTSTR lpszText) { m_strCaption = lpszText; }

    // IDOK, IDCANCEL, the result a page gave EndDialog, or -1 when the
    // sheet could not be made or a WM_QUIT ended it.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);
    // The sheet's window is gone, or OK, Cancel or EndDialog ended it (its
    // loop returns at the next message).
    BOOL IsEnded() const;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    PROPSHEETHEADERA m_psh = {};

protected:
    void PostNcDestroy() override {}

private:
    friend class CPropertyPage;

    CString m_strCaption;
    CWnd* m_pParentWnd = nullptr;
    std::vector<CPropertyPage*> m_pages;
    std::vector<PROPSHEETPAGEA> m_records;
    BOOL m_bEnded = FALSE;
    BOOL m_bOkApplied = FALSE;
    int m_nEndResult = 0;
};
