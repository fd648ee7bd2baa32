#pragma once

#include "CDialog.h"
#include "CRect.h"
#include "CString.h"

class CXTPSyntaxEditView;

// The modeless Find and Find & Replace dialog of an editor view. The view
// embeds one; ShowDialog makes its window on demand from the Find or the
// Find & Replace template, and Close destroys the window again (the object
// and its texts stay for the next show). The options and the histories of
// both texts go to the profile section "Settings" on every Close and come
// back on every first show; the position lasts as long as the program runs.
class CXTPSyntaxEditSearchDlg : public CDialog
{
public:
    enum
    {
        IDD_FIND = 9709,
        IDD_REPLACE = 9708,
        IDC_REPLACE_TEXT = 100,
        IDC_FIND_TEXT = 101,
        IDC_SEARCH_DOWN = 102,
        IDC_SEARCH_UP = 103,
        IDC_MATCH_CASE = 104,
        IDC_WHOLE_WORD = 105,
        IDC_FIND_NEXT = 106,
        IDC_REPLACE = 107,
        IDC_REPLACE_ALL = 108
    };

    explicit CXTPSyntaxEditSearchDlg(CWnd* pParent = nullptr);

    // FALSE when the view has no window or the dialog cannot be made. An
    // existing window comes to the top in the mode it was made in.
    BOOL ShowDialog(CXTPSyntaxEditView* pView, BOOL bReplace);
    void EnableButtons();
    void LoadSettings();
    void SaveSettings();

    void OnFindNext();
    void OnReplace();
    void OnReplaceAll();

    BOOL PreTranslateMessage(MSG* pMsg) override;

    int m_nSearchDirection = 1;  // 1 down, 0 up
    int m_nMatchWholeWord = 0;
    int m_nMatchCase = 0;
    CString m_csFindText;
    CString m_csReplaceText;
    int m_bReplaceDlg = 0;
    CPoint m_ptWndPos{-1, -1};  // screen; -1, -1 until first placed
    CXTPSyntaxEditView* m_pView = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;
    void PostNcDestroy() override {}

    void OnEditChangeText();
    void OnSelChangeFindText();
    void OnSelChangeReplaceText();
    void OnWholeWord();
    void OnMatchCase();
    void OnSearchUp();
    void OnSearchDown();

    DECLARE_MESSAGE_MAP()

private:
    // Searches from the caret in the dialog's direction; "Finished
    // searching!" when nothing is found.
    void FindAndShow();
    // Appends the text to the combo box's list unless it holds it already
    // (compared without regard to case).
    void AddToHistory(int nIDC, const CString& strText);
    void ReadHistory(int nIDC, LPCTSTR lpszCountKey, LPCTSTR lpszItemKey);
    void WriteHistory(int nIDC, LPCTSTR lpszCountKey, LPCTSTR lpszItemKey);
    CString ComboSelectionText(int nIDC) const;
    void FocusFindText();
    BOOL HasViewWindow() const;
};
