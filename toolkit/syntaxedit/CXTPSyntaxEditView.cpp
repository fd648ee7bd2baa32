#include "CXTPSyntaxEditView.h"

#include "AfxWindowMessages.h"
#include "CCmdUI.h"
#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditDoc.h"
#include "CXTPSyntaxEditUndoHistory.h"
#include "XTPSyntaxEditProfile.h"

IMPLEMENT_DYNCREATE(CXTPSyntaxEditView, CView)

namespace
{
// The framework's Edit menu command ids.
const UINT kIdEditDelete = 57632;
const UINT kIdEditSelectAll = 57642;
const UINT kIdEditUndo = 57643;
const UINT kIdEditRedo = 57644;
}  // namespace

BEGIN_MESSAGE_MAP(CXTPSyntaxEditView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ERASEBKGND()
    ON_COMMAND(kIdEditUndo, OnEditUndo)
    ON_COMMAND(kIdEditRedo, OnEditRedo)
    ON_COMMAND(kIdEditDelete, OnEditDelete)
    ON_COMMAND(kIdEditSelectAll, OnEditSelectAll)
    ON_UPDATE_COMMAND_UI(kIdEditUndo, OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(kIdEditRedo, OnUpdateEditRedo)
    ON_UPDATE_COMMAND_UI(kIdEditDelete, OnUpdateEditSelection)
    ON_UPDATE_COMMAND_UI(kIdEditSelectAll, OnUpdateEditAlways)
END_MESSAGE_MAP()

CXTPSyntaxEditView::CXTPSyntaxEditView() = default;

CXTPSyntaxEditView::~CXTPSyntaxEditView()
{
    if (m_wndEdit.GetSafeHwnd())
        m_wndEdit.DestroyWindow();
}

CXTPSyntaxEditDoc* CXTPSyntaxEditView::GetEditDocument() const
{
    CDocument* pDoc = GetDocument();
    return pDoc && pDoc->IsKindOf(RUNTIME_CLASS(CXTPSyntaxEditDoc)) ? static_cast<CXTPSyntaxEditDoc*>(pDoc) : nullptr;
}

void CXTPSyntaxEditView::SetTopRowOfView(int nTopRow)
{
    m_nTopRow = nTopRow;
    if (GetEditCtrl().GetSafeHwnd())
        GetEditCtrl().SetTopRow(nTopRow);
}

int CXTPSyntaxEditView::OnCreate(LPCREATESTRUCTA lpcs)
{
    if (CView::OnCreate(lpcs) == -1 || !GetParent())
        return -1;
    CXTPSyntaxEditDoc* pDoc = GetEditDocument();
    CXTPSyntaxEditBufferManager* pBuffer = pDoc ? pDoc->GetBufferManager() : nullptr;
    CXTPSyntaxEditCtrl& edit = GetEditCtrl();
    if (!edit.Create(this, TRUE, TRUE, pBuffer))
        return -1;
    edit.UpdateScrollBars();
    edit.SetTopRow(m_nTopRow);
    if (!pDoc)
    {
        edit.GetEditBuffer()->InsertText("", 1, 1, FALSE);
        return 0;
    }
    CXTPSyntaxEditView* pFirst = pDoc->GetFirstEditView();
    if (pFirst && pFirst != this && pFirst->GetEditCtrl().GetSafeHwnd())
        edit.CopySettingsFrom(&pFirst->GetEditCtrl());
    if (!pBuffer)
        pDoc->SetBufferManager(edit.GetEditBuffer());
    // A second pane of a new document starts at the first one's top row;
    // the document set it while the control did not exist yet.
    edit.SetTopRow(m_nTopRow);
    return 0;
}

void CXTPSyntaxEditView::OnSize(UINT, int cx, int cy)
{
    Default();
    if (GetEditCtrl().GetSafeHwnd())
    {
        ::MoveWindow(GetEditCtrl().GetSafeHwnd(), 0, 0, cx, cy, TRUE);
        GetEditCtrl().UpdateScrollBars();
    }
}

void CXTPSyntaxEditView::OnSetFocus(CWnd*)
{
    Default();
    if (GetEditCtrl().GetSafeHwnd())
        GetEditCtrl().SetFocus();
}

void CXTPSyntaxEditView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    OnUpdate(nullptr, xtpEditHintReloadSettings, nullptr);
}

void CXTPSyntaxEditView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    if (pSender == this)
        return;
    CXTPSyntaxEditCtrl& edit = GetEditCtrl();
    if (!edit.GetSafeHwnd())
        return;
    int nValue = pHint ? static_cast<CXTPSyntaxEditHintValue*>(pHint)->m_nValue : 0;
    switch (lHint)
    {
    case xtpEditHintReloadSettings:
        edit.ReadSettings();
        [[fallthrough]];
    case xtpEditHintRefresh:
    {
        edit.RefreshColors();
        int nTopRow = edit.GetTopRow();
        edit.SetTopRow(nTopRow);
        edit.UpdateScrollBars();
        edit.Invalidate(FALSE);
        break;
    }
    case xtpEditHintFont:
        if (pHint)
            edit.SetFont(&static_cast<CXTPSyntaxEditHintFont*>(pHint)->m_lf, FALSE);
        break;
    case xtpEditHintLineNumbers:
        edit.SetLineNumbers(nValue, FALSE);
        break;
    case xtpEditHintSelMargin:
        edit.SetSelMargin(nValue, FALSE);
        break;
    case xtpEditHintAutoIndent:
        edit.SetAutoIndent(nValue, FALSE);
        break;
    case xtpEditHintSyntaxColor:
        edit.SetSyntaxColor(nValue, FALSE);
        break;
    default:
        break;
    }
}

void CXTPSyntaxEditView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (GetEditCtrl().GetSafeHwnd())
        GetEditCtrl().SetActive(bActivate);
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CXTPSyntaxEditView::SetEditorFont(const LOGFONTA& lf, BOOL bSave)
{
    GetEditCtrl().SetFont(&lf, bSave);
    CXTPSyntaxEditHintFont hint;
    hint.m_lf = lf;
    if (GetDocument())
        GetDocument()->UpdateAllViews(this, xtpEditHintFont, &hint);
}

BOOL CXTPSyntaxEditView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    if (!pNMHDR || !GetEditCtrl().GetSafeHwnd() || pNMHDR->hwndFrom != GetEditCtrl().GetSafeHwnd())
        return CView::OnNotify(wParam, lParam, pResult);
    LRESULT lResult = 0;
    switch (static_cast<int>(pNMHDR->code))
    {
    case XTP_EDIT_NM_EDITCHANGING:
        lResult = OnEditChanging(pNMHDR);
        break;
    case XTP_EDIT_NM_EDITCHANGED:
        lResult = OnTextChangedNotify(reinterpret_cast<XTP_EDIT_NMHDR_EDITCHANGED*>(pNMHDR));
        break;
    case XTP_EDIT_NM_SETDOCMODIFIED:
        lResult = OnModifiedChanged(reinterpret_cast<XTP_EDIT_NMHDR_DOCMODIFIED*>(pNMHDR));
        break;
    default:
        break;
    }
    if (pResult)
        *pResult = lResult;
    return TRUE;
}

int CXTPSyntaxEditView::OnEditChanging(NMHDR*)
{
    return CanEditText() ? 0 : 1;
}

int CXTPSyntaxEditView::OnTextChangedNotify(XTP_EDIT_NMHDR_EDITCHANGED*)
{
    return 1;
}

int CXTPSyntaxEditView::OnModifiedChanged(XTP_EDIT_NMHDR_DOCMODIFIED* pNotify)
{
    CDocument* pDoc = GetDocument();
    if (!pDoc || !pNotify)
        return 1;
    BOOL bModified = pNotify->bModified != 0;
    pDoc->SetModifiedFlag(bModified);
    CString strTitle = pDoc->GetTitle();
    int nStar = strTitle.ReverseFind('*');
    if (bModified && strTitle.Find('*') < 0)
        pDoc->SetTitle(strTitle + " *");
    else if (!bModified && nStar > 0)
        pDoc->SetTitle(strTitle.Left(nStar - 1));
    return 1;
}

void CXTPSyntaxEditView::OnEditUndo()
{
    GetEditCtrl().Undo(1);
    Invalidate(FALSE);
}

void CXTPSyntaxEditView::OnEditRedo()
{
    GetEditCtrl().Redo(1);
    Invalidate(FALSE);
}

void CXTPSyntaxEditView::OnEditDelete()
{
    GetEditCtrl().DeleteSelection(TRUE);
}

void CXTPSyntaxEditView::OnEditSelectAll()
{
    GetEditCtrl().SelectAll();
}

void CXTPSyntaxEditView::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetEditCtrl().CanUndo());
}

void CXTPSyntaxEditView::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetEditCtrl().CanRedo());
}

void CXTPSyntaxEditView::OnUpdateEditSelection(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetEditCtrl().HasSelection());
}

void CXTPSyntaxEditView::OnUpdateEditAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

int CXTPSyntaxEditView::ReplaceAll(LPCTSTR lpszFind, LPCTSTR lpszReplace, BOOL bWholeWord, BOOL bMatchCase)
{
    if (!lpszFind || !*lpszFind)
        return 0;
    CXTPSyntaxEditCtrl& edit = GetEditCtrl();
    HCURSOR hOld = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    int nTopRow = edit.GetTopRow();
    int nCurRow = edit.GetCurRow();
    int nCurCol = edit.GetCurCol();
    edit.SetCurPos(1, 1, FALSE, FALSE);
    CXTPSyntaxEditUndoHistory* pUndo = edit.GetEditBuffer()->GetUndoHistory();
    int nCount = 0;
    // Each match off the screen scrolls the control; nothing is drawn until
    // the end.
    edit.SendMessage(WM_SETREDRAW, FALSE);
    while (edit.GetCurRow() <= edit.GetRowCount() && edit.Find(lpszFind, bWholeWord, bMatchCase, TRUE, FALSE))
    {
        if (!edit.ReplaceSelection(lpszReplace ? lpszReplace : "", FALSE))
            break;
        if (++nCount > 1)
            pUndo->JoinLastCommand();
    }
    if (nCount > 0)
        pUndo->SetLastCommandText(XTPSyntaxEditLoadString(XTP_IDS_EDIT_REPLACE_ALL));
    edit.SendMessage(WM_SETREDRAW, TRUE);
    edit.SetTopRow(nTopRow);
    edit.SetCurPos(nCurRow, nCurCol, FALSE, TRUE);
    edit.UpdateScrollBars();
    edit.Invalidate(FALSE);
    ::SetCursor(hOld);
    return nCount;
}
