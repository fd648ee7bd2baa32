/*
 * Drives the modeless Find and Find & Replace window of an editor view. ShowDialog builds the
 * window from a template, fills the options and both combo-box histories from the profile, and
 * places the window. The handlers keep the member copies of texts and options current and hand
 * each search to the view's edit control. OnCancel saves everything back before destroying the
 * window. The members outlive the window, so a later ShowDialog reuses the texts, options and
 * position.
 */
#include "CXTPSyntaxEditSearchDlg.h"

#include "CWinThread.h"
#include "CXTPResourceLoader.h"
#include "CXTPSyntaxEditCtrl.h"
#include "CXTPSyntaxEditView.h"
#include "XTPSyntaxEditProfile.h"

namespace
{
// This profile section holds the options and both histories.
const char s_szSection[] = "Settings";

// The wait cursor for the scope of a replace.
class CWaitCursorScope
{
public:
    // Shows the wait cursor while a replace runs and restores the previous cursor when the scope
    // ends, on every return path.
    CWaitCursorScope() : m_hOld(::SetCursor(::LoadCursor(nullptr, IDC_WAIT))) {}
    ~CWaitCursorScope() { ::SetCursor(m_hOld); }

private:
    HCURSOR m_hOld;
};
}  // namespace

BEGIN_MESSAGE_MAP(CXTPSyntaxEditSearchDlg, CDialog)
    ON_COMMAND(IDC_FIND_NEXT, OnFindNext)
    ON_COMMAND(IDC_REPLACE, OnReplace)
    ON_COMMAND(IDC_REPLACE_ALL, OnReplaceAll)
    ON_CONTROL(CBN_EDITCHANGE, IDC_FIND_TEXT, OnEditChangeText)
    ON_CONTROL(CBN_EDITCHANGE, IDC_REPLACE_TEXT, OnEditChangeText)
    ON_CONTROL(CBN_SELCHANGE, IDC_FIND_TEXT, OnSelChangeFindText)
    ON_CONTROL(CBN_SELCHANGE, IDC_REPLACE_TEXT, OnSelChangeReplaceText)
    ON_COMMAND(IDC_WHOLE_WORD, OnWholeWord)
    ON_COMMAND(IDC_MATCH_CASE, OnMatchCase)
    ON_COMMAND(IDC_SEARCH_UP, OnSearchUp)
    ON_COMMAND(IDC_SEARCH_DOWN, OnSearchDown)
END_MESSAGE_MAP()

CXTPSyntaxEditSearchDlg::CXTPSyntaxEditSearchDlg(CWnd* pParent)
{
    m_pParentWnd = pParent;
}

BOOL CXTPSyntaxEditSearchDlg::HasViewWindow() const { return m_pView && ::IsWindow(m_pView->GetSafeHwnd()); }

BOOL CXTPSyntaxEditSearchDlg::ShowDialog(CXTPSyntaxEditView* pView, BOOL bReplace)
{
    if (!pView || !::IsWindow(pView->GetSafeHwnd()))
        return FALSE;
    m_pView = pView;
    // A window that already exists is only brought forward. bReplace is ignored then, so the
    // window keeps the mode it was built in.
    if (GetSafeHwnd())
    {
        ShowWindow(SW_RESTORE);
        ::BringWindowToTop(GetSafeHwnd());
        ::SetForegroundWindow(GetSafeHwnd());
        FocusFindText();
        return TRUE;
    }
    const void* pTemplate = GetResourceLoader()->LoadDialogTemplate(bReplace ? IDD_REPLACE : IDD_FIND);
    if (!pTemplate)
        return FALSE;
    // This must be set before any data exchange, because DoDataExchange touches the replace combo
    // only in replace mode.
    m_bReplaceDlg = bReplace ? 1 : 0;
    if (!CreateIndirect(static_cast<LPCDLGTEMPLATEA>(pTemplate), pView))
        return FALSE;
    // Loading needs the window: the histories go into its combo boxes, and the first position is
    // computed from its size.
    LoadSettings();
    UpdateData(FALSE);
    EnableButtons();
    ::CheckDlgButton(GetSafeHwnd(), IDC_SEARCH_UP, m_nSearchDirection == 0 ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(GetSafeHwnd(), IDC_SEARCH_DOWN, m_nSearchDirection == 1 ? BST_CHECKED : BST_UNCHECKED);
    // Only the position changes; the size and z-order stay as created.
    SetWindowPos(nullptr, m_ptWndPos.x, m_ptWndPos.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(SW_SHOW);
    FocusFindText();
    return TRUE;
}

void CXTPSyntaxEditSearchDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBString(pDX, IDC_FIND_TEXT, m_csFindText);
    DDX_Check(pDX, IDC_MATCH_CASE, m_nMatchCase);
    DDX_Check(pDX, IDC_WHOLE_WORD, m_nMatchWholeWord);
    // The Find template has no replace combo, so the replace text is exchanged only in replace
    // mode.
    if (m_bReplaceDlg)
        DDX_CBString(pDX, IDC_REPLACE_TEXT, m_csReplaceText);
}

void CXTPSyntaxEditSearchDlg::FocusFindText()
{
    // Focuses the find combo and selects all its text, so typing replaces the previous search.
    // Nothing happens when the template lacks that control.
    HWND hCombo = ::GetDlgItem(GetSafeHwnd(), IDC_FIND_TEXT);
    if (!hCombo)
        return;
    ::SetFocus(hCombo);
    ::SendMessageA(hCombo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

void CXTPSyntaxEditSearchDlg::EnableButtons()
{
    // Find Next needs a find text. Replace and Replace All need a replace text and exist only in
    // replace mode.
    if (!GetSafeHwnd())
        return;
    ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_FIND_NEXT), !m_csFindText.IsEmpty());
    if (!m_bReplaceDlg)
        return;
    ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_REPLACE), !m_csReplaceText.IsEmpty());
    ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_REPLACE_ALL), !m_csReplaceText.IsEmpty());
}

CString CXTPSyntaxEditSearchDlg::ComboSelectionText(int nIDC) const
{
    CString strText;
    HWND hCombo = ::GetDlgItem(GetSafeHwnd(), nIDC);
    // Reads the picked list item rather than the edit part, which may still hold the old text at
    // CBN_SELCHANGE. The result is CB_ERR when the control is missing or nothing is selected.
    int nIndex = hCombo ? static_cast<int>(::SendMessageA(hCombo, CB_GETCURSEL, 0, 0)) : CB_ERR;
    if (nIndex == CB_ERR)
        return strText;
    // The length excludes the terminator. The buffer is sized to it and trimmed back to it after
    // the copy.
    int nLength = static_cast<int>(::SendMessageA(hCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex), 0));
    if (nLength <= 0)
        return strText;
    ::SendMessageA(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(nIndex),
                   reinterpret_cast<LPARAM>(strText.GetBufferSetLength(nLength)));
    strText.ReleaseBuffer(nLength);
    return strText;
}

void CXTPSyntaxEditSearchDlg::OnEditChangeText()
{
    // Typing reads all fields back from the controls before the buttons are judged.
    UpdateData(TRUE);
    EnableButtons();
}

void CXTPSyntaxEditSearchDlg::OnSelChangeFindText()
{
    m_csFindText = ComboSelectionText(IDC_FIND_TEXT);
    EnableButtons();
}

void CXTPSyntaxEditSearchDlg::OnSelChangeReplaceText()
{
    m_csReplaceText = ComboSelectionText(IDC_REPLACE_TEXT);
    EnableButtons();
}

// The check box has already flipped itself; the member follows without a data exchange.
void CXTPSyntaxEditSearchDlg::OnWholeWord() { m_nMatchWholeWord = !m_nMatchWholeWord; }

void CXTPSyntaxEditSearchDlg::OnMatchCase() { m_nMatchCase = !m_nMatchCase; }

void CXTPSyntaxEditSearchDlg::OnSearchUp() { m_nSearchDirection = 0; }

void CXTPSyntaxEditSearchDlg::OnSearchDown() { m_nSearchDirection = 1; }

BOOL CXTPSyntaxEditSearchDlg::PreTranslateMessage(MSG* pMsg)
{
    // Enter anywhere in the dialog is handled here and not passed on, even when both texts are
    // empty.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && GetSafeHwnd() &&
        (pMsg->hwnd == GetSafeHwnd() || ::IsChild(GetSafeHwnd(), pMsg->hwnd)))
    {
        // Replace only where the window shows a replace text: a text kept
        // from an earlier Find & Replace window must not replace from a Find
        // window.
        if (m_bReplaceDlg && !m_csReplaceText.IsEmpty())
            OnReplace();
        else if (!m_csFindText.IsEmpty())
            OnFindNext();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CXTPSyntaxEditSearchDlg::FindAndShow()
{
    CXTPSyntaxEditCtrl& edit = m_pView->GetEditCtrl();
    if (edit.Find(m_csFindText, m_nMatchWholeWord, m_nMatchCase, m_nSearchDirection == 1, TRUE))
    {
        // The redraw row and the invalidations repaint the control and the view at once, showing
        // the new selection.
        edit.SetRedrawRow(-1);
        edit.Invalidate(FALSE);
        m_pView->Invalidate(FALSE);
        m_pView->UpdateWindow();
    }
    else
    {
        AfxMessageBox(XTPSyntaxEditLoadString(XTP_IDS_EDIT_FINISHED));
    }
}

void CXTPSyntaxEditSearchDlg::OnFindNext()
{
    if (!HasViewWindow())
        return;
    FindAndShow();
    AddToHistory(IDC_FIND_TEXT, m_csFindText);
}

void CXTPSyntaxEditSearchDlg::OnReplace()
{
    if (!HasViewWindow())
        return;
    CWaitCursorScope wait;
    CXTPSyntaxEditCtrl& edit = m_pView->GetEditCtrl();
    CString strSelected;
    edit.GetSelectionText(strSelected);
    // A selection over more than one row is never the find text (which has
    // no line break): comparing its first row only would let the replace
    // take the rows after it too.
    CXTPSyntaxEditRowCol start, end;
    // When the control reports no selection, the text counts as one row.
    BOOL bOneRow = !edit.GetSelection(start, end) || start.nLine == end.nLine;
    // Tabs compare as four spaces. Example: a selected "\tx" equals the find text "    x".
    strSelected.Replace("\t", "    ");
    BOOL bEqual = bOneRow && (m_nMatchCase ? strSelected.Compare(m_csFindText) == 0
                                           : strSelected.CompareNoCase(m_csFindText) == 0);
    // The first press only selects the next match. A press while that match is still selected
    // replaces it and moves on to the following one. Example: with find "a", replace "b" and Match
    // Case off, a selected "A" is replaced.
    if (bEqual && !m_csFindText.IsEmpty())
    {
        edit.ReplaceSelection(m_csReplaceText, TRUE);
        FindAndShow();
        m_pView->Invalidate(FALSE);
    }
    else
    {
        FindAndShow();
    }
    // Only the replace text joins its history here; OnFindNext adds the find text.
    AddToHistory(IDC_REPLACE_TEXT, m_csReplaceText);
}

void CXTPSyntaxEditSearchDlg::OnReplaceAll()
{
    if (!HasViewWindow())
        return;
    CWaitCursorScope wait;
    // The view makes every replacement itself and returns the count, which the message reports.
    int nCount = m_pView->ReplaceAll(m_csFindText, m_csReplaceText, m_nMatchWholeWord, m_nMatchCase);
    m_pView->Invalidate(FALSE);
    m_pView->UpdateWindow();
    CString strMessage;
    strMessage.Format(XTPSyntaxEditLoadString(XTP_IDS_EDIT_REPLACED), nCount);
    AfxMessageBox(strMessage);
    AddToHistory(IDC_REPLACE_TEXT, m_csReplaceText);
}

void CXTPSyntaxEditSearchDlg::AddToHistory(int nIDC, const CString& strText)
{
    // Empty texts and texts already listed stay out of the list.
    HWND hCombo = GetSafeHwnd() ? ::GetDlgItem(GetSafeHwnd(), nIDC) : nullptr;
    if (!hCombo || strText.IsEmpty())
        return;
    // CB_FINDSTRINGEXACT compares whole texts without regard to case.
    if (::SendMessageA(hCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(strText))) != CB_ERR)
        return;
    ::SendMessageA(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(strText)));
}

void CXTPSyntaxEditSearchDlg::ReadHistory(int nIDC, LPCTSTR lpszCountKey, LPCTSTR lpszItemKey)
{
    CXTPSyntaxEditProfile* pProfile = XTPGetSyntaxEditProfile();
    if (!pProfile || !GetSafeHwnd() || !::GetDlgItem(GetSafeHwnd(), nIDC))
        return;
    // The stored count bounds the loop, but the keys decide: the reading
    // stops at the first missing one, so a damaged count cannot make it
    // run for billions of keys; a negative count reads nothing.
    int nCount = static_cast<int>(pProfile->GetProfileInt(s_szSection, lpszCountKey, 0));
    for (int i = 0; i < nCount; ++i)
    {
        CString strKey;
        // Example: the pattern "FindHistory_%d" with i = 2 gives the key "FindHistory_2".
        strKey.Format(lpszItemKey, i);
        CString strText = pProfile->GetProfileString(s_szSection, strKey, "");
        if (strText.IsEmpty())
            break;
        AddToHistory(nIDC, strText);
    }
}

void CXTPSyntaxEditSearchDlg::WriteHistory(int nIDC, LPCTSTR lpszCountKey, LPCTSTR lpszItemKey)
{
    CXTPSyntaxEditProfile* pProfile = XTPGetSyntaxEditProfile();
    HWND hCombo = GetSafeHwnd() ? ::GetDlgItem(GetSafeHwnd(), nIDC) : nullptr;
    if (!pProfile || !hCombo)
        return;
    // Writes the count first, then entries 0 to count - 1 under the key pattern ReadHistory uses.
    // An item whose length is not positive is stored as an empty string.
    int nCount = static_cast<int>(::SendMessageA(hCombo, CB_GETCOUNT, 0, 0));
    pProfile->WriteProfileInt(s_szSection, lpszCountKey, nCount);
    for (int i = 0; i < nCount; ++i)
    {
        CString strText;
        int nLength = static_cast<int>(::SendMessageA(hCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0));
        if (nLength > 0)
        {
            ::SendMessageA(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(strText.GetBufferSetLength(nLength)));
            strText.ReleaseBuffer(nLength);
        }
        CString strKey;
        strKey.Format(lpszItemKey, i);
        pProfile->WriteProfileString(s_szSection, strKey, strText);
    }
}

void CXTPSyntaxEditSearchDlg::LoadSettings()
{
    // Check boxes and the up/down choice: 0 or 1.
    m_nMatchWholeWord = XTPGetSyntaxEditProfileInt(s_szSection, "MatchWholeWord", m_nMatchWholeWord, 0, 1);
    m_nMatchCase = XTPGetSyntaxEditProfileInt(s_szSection, "MatchCase", m_nMatchCase, 0, 1);
    m_nSearchDirection = XTPGetSyntaxEditProfileInt(s_szSection, "SearchDirection", m_nSearchDirection, 0, 1);
    ReadHistory(IDC_FIND_TEXT, "FindHistoryCount", "FindHistory_%d");
    ReadHistory(IDC_REPLACE_TEXT, "ReplaceHistoryCount", "ReplaceHistory_%d");
    // Only a window never placed before is centred on the view; later shows reuse the position
    // SaveSettings kept. Example: a view with left 100 and width 800, and a dialog of width 400,
    // give x = 100 + (800 - 400) / 2 = 300.
    if (GetSafeHwnd() && HasViewWindow() && (m_ptWndPos.x == -1 || m_ptWndPos.y == -1))
    {
        CRect rcView, rcDlg;
        m_pView->GetWindowRect(&rcView);
        GetWindowRect(&rcDlg);
        m_ptWndPos.x = rcView.left + (rcView.Width() - rcDlg.Width()) / 2;
        m_ptWndPos.y = rcView.top + (rcView.Height() - rcDlg.Height()) / 2;
    }
}

void CXTPSyntaxEditSearchDlg::SaveSettings()
{
    // Options are written only when a profile exists; the history writers check for one
    // themselves.
    if (CXTPSyntaxEditProfile* pProfile = XTPGetSyntaxEditProfile())
    {
        pProfile->WriteProfileInt(s_szSection, "MatchWholeWord", m_nMatchWholeWord);
        pProfile->WriteProfileInt(s_szSection, "MatchCase", m_nMatchCase);
        pProfile->WriteProfileInt(s_szSection, "SearchDirection", m_nSearchDirection);
    }
    WriteHistory(IDC_FIND_TEXT, "FindHistoryCount", "FindHistory_%d");
    WriteHistory(IDC_REPLACE_TEXT, "ReplaceHistoryCount", "ReplaceHistory_%d");
    // The position is kept only in the member, never in the profile.
    if (GetSafeHwnd())
    {
        CRect rc;
        GetWindowRect(&rc);
        m_ptWndPos = CPoint(rc.left, rc.top);
    }
}

void CXTPSyntaxEditSearchDlg::OnCancel()
{
    // Saving comes first because it reads the combo boxes and the window rectangle, which
    // DestroyWindow removes. The empty PostNcDestroy keeps the object for the next ShowDialog.
    SaveSettings();
    CDialog::OnCancel();
    DestroyWindow();
}
