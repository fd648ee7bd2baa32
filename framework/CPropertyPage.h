#pragma once

#include "CDialog.h"

#include <prsht.h>

class CPropertySheet;

// One page of a property sheet, made from an in-memory dialog template
// (SetTemplate) when the sheet first shows it. The sheet asks the page
// through its notifications: OnSetActive when it becomes the current page,
// OnKillActive before another page or OK takes over (FALSE keeps the
// page), OnApply for OK and Apply (by default it runs the page's OK step;
// FALSE keeps the sheet open on the page), OnReset when the sheet is
// cancelled. SetModified enables or disables the sheet's Apply button.
class CPropertyPage : public CDialog
{
    DECLARE_DYNAMIC(CPropertyPage)

public:
    CPropertyPage() = default;

    // The template must outlive the sheet's run.
    void SetTemplate(LPCDLGTEMPLATEA lpTemplate) { m_lpPageTemplate = lpTemplate; }
    LPCDLGTEMPLATEA GetTemplate() const { return m_lpPageTemplate; }
    CPropertySheet* GetSheet() const { return m_pSheet; }
    void SetModified(BOOL bChanged = TRUE);

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel() { return TRUE; }
    // Keys go to the sheet, which moves between the pages' controls.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // A page has no OK or Cancel of its own: the sheet's buttons call
    // OnApply and OnReset.
    void OnOK() override {}
    void OnCancel() override {}

    // The record the sheet makes the page from.
    PROPSHEETPAGEA BuildPageRecord();

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override {}

private:
    friend class CPropertySheet;
    static INT_PTR CALLBACK PageDialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    LPCDLGTEMPLATEA m_lpPageTemplate = nullptr;
    CPropertySheet* m_pSheet = nullptr;
    BOOL m_bFirstSetActive = TRUE;
};
