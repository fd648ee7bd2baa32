#pragma once

#include "CWnd.h"

class CDataExchange;

// A dialog box from a template (a resource or one in memory). DoModal runs
// it modally: the owner (the main window when none was given) is disabled
// while it runs and enabled and active again afterwards; OK, Enter, Cancel,
// Esc and closing end it through OnOK and OnCancel. Create and
// CreateIndirect make it modeless; its keys reach IsDialogMessage through
// pre-translation. Data moves between members and controls through
// DoDataExchange (UpdateData); a failed check keeps the dialog open.
class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)

public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Modeless.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd = nullptr);
    // Modal from an in-memory template (which must outlive DoModal).
    BOOL InitModalIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd = nullptr);
    // The result EndDialog gave, or -1 when the dialog could not be made
    // or the loop ended for WM_QUIT.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    // Moves the data: from the controls into the members (and checks
    // them) with bSaveAndValidate, else the other way; FALSE when a check failed.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    UINT m_nIDHelp = 0;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    void OnOKCommand() { OnOK(); }
    void OnCancelCommand() { OnCancel(); }

    LPCTSTR m_lpszTemplateName = nullptr;
    LPCDLGTEMPLATEA m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    LPCDLGTEMPLATEA LoadTemplate(HINSTANCE* phInst) const;
};

// The state of one UpdateData pass: its direction, the dialog, and the
// control the last exchange used (where a failed check puts the focus).
class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    // The control's handle, remembered for Fail; null when there is no such control.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Focuses the last control (selecting an edit's text) and abandons the
    // pass (throws CUserException; UpdateData catches it).
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

// Attaches rControl to the dialog's control nIDC once, after the control
// was created (its WM_CREATE is never seen by the object).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// Text of an edit (or any window): an int (refused with a prompt when it is
// not a whole decimal number in range) or a string.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// A check box's state: 0, 1 or 2.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// A combo box's text: the matching item is selected when loading (else
// the edit shows the text).
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
// The checks run when saving: a value outside [minVal, maxVal] or a text
// longer than nChars prompts, focuses the control and fails. Loading sets
// the control's text limit to nChars.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
