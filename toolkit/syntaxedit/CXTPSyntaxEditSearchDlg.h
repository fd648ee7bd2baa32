#pragma once

#include "CString.h"

class CXTPSyntaxEditView;

// The find and replace dialog of an editor view as far as the view reads it:
// the search text and options. Its window comes with the editor dialogs;
// until then ShowDialog only records the mode and the view and shows nothing.
class CXTPSyntaxEditSearchDlg
{
public:
    // FALSE when the view has no window.
    BOOL ShowDialog(CXTPSyntaxEditView* pView, BOOL bReplace);

    int m_nSearchDirection = 1;
    int m_nMatchWholeWord = 0;
    int m_nMatchCase = 0;
    CString m_csFindText;
    CString m_csReplaceText;
    int m_bReplaceDlg = 0;
    CXTPSyntaxEditView* m_pView = nullptr;
};
