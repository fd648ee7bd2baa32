#include "CXTPSyntaxEditSearchDlg.h"

#include "CXTPSyntaxEditView.h"

BOOL CXTPSyntaxEditSearchDlg::ShowDialog(CXTPSyntaxEditView* pView, BOOL bReplace)
{
    if (!pView || !::IsWindow(pView->GetSafeHwnd()))
        return FALSE;
    m_pView = pView;
    m_bReplaceDlg = bReplace ? 1 : 0;
    return TRUE;
}
