#pragma once

#include "CDialog.h"
#include "CString.h"

class CXTPSyntaxEditCtrl;

// A small modeless dialog that moves the caret of an edit control to a row
// given by number. The number is read quietly while the user types and
// checked only at Go, against the row count of that moment.
class CXTPSyntaxEditGoToLineDlg : public CDialog
{
public:
    enum
    {
        IDD = 9710,
        IDC_LINE_LABEL = 100,
        IDC_LINE_EDIT = 101,
        IDC_GOTO = 102
    };

    explicit CXTPSyntaxEditGoToLineDlg(CWnd* pParent = nullptr);

    // FALSE when the control has no window or the dialog cannot be made.
    BOOL ShowDialog(CXTPSyntaxEditCtrl* pEditCtrl, BOOL bSelectRow = FALSE, BOOL bCloseOnGo = TRUE);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Centres the dialog over the control the first time.
    virtual void CalcPosition();
    virtual void SavePosition();

    int GetLine() const { return m_nLine; }
    int GetMaxLine() const { return m_nMaxLine; }
    CPoint GetPosition() const { return m_ptPosition; }

protected:
    void OnGoTo();
    void OnCancel() override;
    void OnLineChanged();
    void PostNcDestroy() override {}
    // The edit box's number; 0 when empty or not a number.
    int ReadLine();
    void ShowLine(int nLine);
    void FocusLineEdit();

    int m_nLine = 0;
    CString m_strPrompt;
    int m_nMaxLine = 0;
    BOOL m_bCloseOnGo = TRUE;
    BOOL m_bSelectRow = FALSE;
    CPoint m_ptPosition{-1, -1};
    CXTPSyntaxEditCtrl* m_pEditCtrl = nullptr;

    DECLARE_MESSAGE_MAP()
};
