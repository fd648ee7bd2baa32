/*
 * Hosts the syntax edit control in a document/view frame: OnCreate builds the control on the
 * document's shared buffer, and the view relays the control's notifications, the Edit menu
 * commands and document hints between panes and views. Split panes are kept in step through
 * GetOtherPanes and UpdateSiblingPane, usually via UpdateAllViews so that each view acts on its
 * own hint. OLE drag and drop uses the file-scope s_drag so the source view learns, after its drag
 * loop returns, whether the drop landed in its own buffer. Printing runs OnPreparePrinting,
 * OnBeginPrinting, OnPrint per page and OnEndPrinting, switching to a Courier print font for
 * counting and drawing.
 */
#include "CXTPSyntaxEditView.h"

#include "AfxWindowMessages.h"
#include "CCmdUI.h"
#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditDoc.h"
#include "CFrameWnd.h"
#include "CMDIFrameWnd.h"
#include "CPrintInfo.h"
#include "CXTPSyntaxEditDrawManager.h"
#include "CXTPSyntaxEditParseEngine.h"
#include "CSplitterWnd.h"
#include "CWaitCursor.h"
#include "CWinThread.h"
#include "CXTPSyntaxEditUndoHistory.h"
#include "XTPSyntaxEditProfile.h"

#include <algorithm>
#include <cstring>

// Lets the framework create the view at run time and lets the RUNTIME_CLASS checks below recognise
// it.
IMPLEMENT_DYNCREATE(CXTPSyntaxEditView, CView)

namespace
{
// The framework's Edit menu command ids.
const UINT kIdEditDelete = 57632;
const UINT kIdEditCopy = 57634;
const UINT kIdEditCut = 57635;
const UINT kIdEditFind = 57636;
const UINT kIdEditPaste = 57637;
const UINT kIdEditRepeat = 57640;
const UINT kIdEditReplace = 57641;
const UINT kIdEditSelectAll = 57642;
const UINT kIdEditUndo = 57643;
const UINT kIdEditRedo = 57644;

// The drag in progress, shared by all views: the source's buffer and where
// a drop into that same buffer landed (the source moves or copies there).
struct DragState
{
    CXTPSyntaxEditBufferManager* pSourceBuffer = nullptr;
    BOOL bDroppedInside = FALSE;
    CXTPSyntaxEditView* pDropView = nullptr;
    int nDropRow = 0;
    int nDropCol = 0;
};
// OnBeginDrag resets it before and after its drag loop; OnDrop fills the drop position only when
// the target shares the source buffer, and OnDragEnter, OnDragOver and OnDragLeave clear
// bDroppedInside, so only a drop that really happened counts.
DragState s_drag;

// The text of a global block, read no further than the block: text from
// another program need not end in a zero.
CString TextOfGlobal(HGLOBAL hGlobal)
{
    // A null or zero-size block gives an empty string. A 10-byte block holding no zero yields all
    // 10 characters, because strnlen stops at the block size.
    SIZE_T nSize = hGlobal ? ::GlobalSize(hGlobal) : 0;
    const char* pText = nSize ? static_cast<const char*>(::GlobalLock(hGlobal)) : nullptr;
    if (!pText)
        return CString();
    CString strText(pText, static_cast<int>(strnlen(pText, nSize)));
    ::GlobalUnlock(hGlobal);
    return strText;
}
}  // namespace

BEGIN_MESSAGE_MAP(CXTPSyntaxEditView, CView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_KEYDOWN, OnKeyDownMessage)
    ON_MESSAGE(WM_CHAR, OnCharMessage)
    ON_MESSAGE(WM_VSCROLL, OnVScrollMessage)
    ON_MESSAGE(WM_HSCROLL, OnHScrollMessage)
    ON_COMMAND(kIdEditUndo, OnEditUndo)
    ON_COMMAND(kIdEditRedo, OnEditRedo)
    ON_COMMAND(kIdEditDelete, OnEditDelete)
    ON_COMMAND(kIdEditSelectAll, OnEditSelectAll)
    ON_UPDATE_COMMAND_UI(kIdEditUndo, OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(kIdEditRedo, OnUpdateEditRedo)
    ON_UPDATE_COMMAND_UI(kIdEditDelete, OnUpdateEditSelection)
    ON_UPDATE_COMMAND_UI(kIdEditSelectAll, OnUpdateEditAlways)
    ON_COMMAND(kIdEditCut, OnEditCut)
    ON_COMMAND(kIdEditCopy, OnEditCopy)
    ON_COMMAND(kIdEditPaste, OnEditPaste)
    ON_COMMAND(kIdEditFind, OnEditFind)
    ON_COMMAND(kIdEditReplace, OnEditReplace)
    ON_COMMAND(kIdEditRepeat, OnEditRepeat)
    ON_UPDATE_COMMAND_UI(kIdEditCut, OnUpdateEditSelection)
    ON_UPDATE_COMMAND_UI(kIdEditCopy, OnUpdateEditSelection)
    ON_UPDATE_COMMAND_UI(kIdEditPaste, OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(kIdEditFind, OnUpdateEditAlways)
    ON_UPDATE_COMMAND_UI(kIdEditReplace, OnUpdateEditAlways)
    ON_UPDATE_COMMAND_UI(kIdEditRepeat, OnUpdateEditRepeat)
END_MESSAGE_MAP()

CXTPSyntaxEditView::CXTPSyntaxEditView() = default;

CXTPSyntaxEditView::~CXTPSyntaxEditView()
{
    if (m_wndEdit.GetSafeHwnd())
        m_wndEdit.DestroyWindow();
}

// Null when there is no document or it is of another class.
CXTPSyntaxEditDoc* CXTPSyntaxEditView::GetEditDocument() const
{
    CDocument* pDoc = GetDocument();
    return pDoc && pDoc->IsKindOf(RUNTIME_CLASS(CXTPSyntaxEditDoc)) ? static_cast<CXTPSyntaxEditDoc*>(pDoc) : nullptr;
}

// The row is kept even before the control exists, so OnCreate can apply it once the control is
// made.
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
    // In a splitter or a frame the control drives this view's bars (the
    // splitter's shared ones, or the view's own) when it uses its parent's.
    CWnd* pParent = GetParent();
    // A view in a plain child window, or a control set not to use its parent's bars, gets bars of
    // its own; only a splitter or frame child with that setting drives the parent's.
    BOOL bSplitOrFrame = pParent->IsKindOf(RUNTIME_CLASS(CSplitterWnd)) || pParent->IsFrameWnd();
    m_bOwnScrollBars = !bSplitOrFrame || !edit.GetUseParentScrollBars();
    // A control with bars of its own drives those, not this view's.
    if (m_bOwnScrollBars)
        edit.SetUseParentScrollBars(FALSE);
    // A null buffer makes the control use its own; for a document without one, that buffer is
    // handed to the document below, and later views share it.
    if (!edit.Create(this, m_bOwnScrollBars, m_bOwnScrollBars, pBuffer))
        return -1;
    edit.UpdateScrollBars();
    edit.SetTopRow(m_nTopRow);
    // Dragging in the control is enabled only when the view registered as a drop target.
    edit.SetDragDropEnabled(m_dropTarget.Register(this));
    if (!pDoc)
    {
        // Without a document, the control's buffer is started with an empty insert at row 1,
        // column 1.
        edit.GetEditBuffer()->InsertText("", 1, 1, FALSE);
        return 0;
    }
    CXTPSyntaxEditView* pFirst = pDoc->GetFirstEditView();
    // Settings are copied from the document's first edit view, so a new pane looks like it.
    if (pFirst && pFirst != this && pFirst->GetEditCtrl().GetSafeHwnd())
        edit.CopySettingsFrom(&pFirst->GetEditCtrl());
    if (!pBuffer)
        pDoc->SetBufferManager(edit.GetEditBuffer());
    // A second pane of a new document starts at the first one's top row;
    // the document set it while the control did not exist yet.
    edit.SetTopRow(m_nTopRow);
    return 0;
}

void CXTPSyntaxEditView::OnDestroy()
{
    // The drop target is revoked while the window still exists.
    m_dropTarget.Revoke();
    CView::OnDestroy();
}

void CXTPSyntaxEditView::OnSize(UINT, int cx, int cy)
{
    // Default runs first; the control then covers the whole client area, so a 640 by 480 view
    // holds a 640 by 480 control, and its bars are recomputed for that size.
    Default();
    if (GetEditCtrl().GetSafeHwnd())
    {
        ::MoveWindow(GetEditCtrl().GetSafeHwnd(), 0, 0, cx, cy, TRUE);
        GetEditCtrl().UpdateScrollBars();
    }
}

void CXTPSyntaxEditView::OnSetFocus(CWnd*)
{
    // Focus passes on to the control so keys reach it.
    Default();
    if (GetEditCtrl().GetSafeHwnd())
        GetEditCtrl().SetFocus();
}

LRESULT CXTPSyntaxEditView::ForwardToEdit(UINT message, WPARAM wParam, LPARAM lParam)
{
    CXTPSyntaxEditCtrl& edit = GetEditCtrl();
    // Only a 0 from the control ends processing here; any other result, or no control window, lets
    // the view's default handling run as well.
    if (edit.GetSafeHwnd() && edit.SendMessage(message, wParam, lParam) == 0)
        return 0;
    return Default();
}

void CXTPSyntaxEditView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // The null sender keeps the call from being skipped by OnUpdate's own-sender test, so the view
    // reads its settings like any other view.
    OnUpdate(nullptr, xtpEditHintReloadSettings, nullptr);
}

void CXTPSyntaxEditView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // The sender has already applied its own change; views receiving the hint from UpdateAllViews
    // apply it here.
    if (pSender == this)
        return;
    CXTPSyntaxEditCtrl& edit = GetEditCtrl();
    if (!edit.GetSafeHwnd())
        return;
    int nValue = pHint ? static_cast<CXTPSyntaxEditHintValue*>(pHint)->m_nValue : 0;
    switch (lHint)
    {
    case xtpEditHintReloadSettings:
    {
        edit.ReadSettings();
        // Read from the profile, clamped to 0 or 1, with the current flag as default; the flags
        // are applied without being written back.
        BOOL bHorz = XTPGetSyntaxEditProfileInt("Settings", "HScrollBar", m_bHorzScrollBar ? 1 : 0, 0, 1);
        BOOL bVert = XTPGetSyntaxEditProfileInt("Settings", "VScrollBar", m_bVertScrollBar ? 1 : 0, 0, 1);
        SetScrollBars(bHorz, bVert, FALSE, FALSE);
    }
        // Reloaded settings also need the full refresh below.
        [[fallthrough]];
    case xtpEditHintRefresh:
    {
        CWaitCursor wait;
        edit.RefreshColors();
        int nTopRow = edit.GetTopRow();
        edit.SetTopRow(nTopRow);
        edit.UpdateScrollBars();
        edit.NotifyCaretMoved();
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
    // UpdateSiblingPane runs on the sender with this view as the pane, so this view follows the
    // sender's scroll position.
    case xtpEditHintSiblingPanes:
        // The sender's flags reach its other panes.
        if (pSender && pSender->IsKindOf(RUNTIME_CLASS(CXTPSyntaxEditView)) && pHint)
            static_cast<CXTPSyntaxEditView*>(pSender)->UpdateSiblingPane(this, nValue);
        break;
    default:
        break;
    }
}

void CXTPSyntaxEditView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CXTPSyntaxEditDoc* pDoc = GetEditDocument();
    // The document's buffer is preferred; a view without one changes the priority of its control's
    // own buffer.
    CXTPSyntaxEditBufferManager* pBuffer = pDoc && pDoc->GetBufferManager() ? pDoc->GetBufferManager()
                                                                            : GetEditCtrl().GetEditBuffer();
    if (pBuffer && pBuffer->GetParseEngine())
        pBuffer->GetParseEngine()->SetThreadPriority(bActivate ? m_nActivePriority : m_nInactivePriority);
    if (GetEditCtrl().GetSafeHwnd())
        GetEditCtrl().SetActive(bActivate);
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

// The font is applied here (and saved if asked), then sent as a hint with this view as sender, so
// only the other views apply it, each without saving.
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
    // Notifications from any other window go to the base class; every code from the control is
    // answered with TRUE, unknown ones with result 0.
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
    case XTP_EDIT_NM_SELINIT:
        lResult = OnInputNotify(pNMHDR);
        break;
    case XTP_EDIT_NM_UPDATESCROLLPOS:
        lResult = OnParentUpdate(reinterpret_cast<XTP_EDIT_NMHDR_UPDATE*>(pNMHDR));
        break;
    case XTP_EDIT_NM_STARTOLEDRAG:
        lResult = OnBeginDrag(pNMHDR);
        break;
    case XTP_EDIT_NM_DRAWBOOKMARK:
        lResult = OnDrawRowNotify(reinterpret_cast<XTP_EDIT_NMHDR_DRAWBOOKMARK*>(pNMHDR));
        break;
    case XTP_EDIT_NM_ROWCOLCHANGED:
        lResult = OnCaretMovedNotify(reinterpret_cast<XTP_EDIT_NMHDR_ROWCOLCHANGED*>(pNMHDR));
        break;
    case XTP_EDIT_NM_INSERTKEY:
        lResult = OnInsertKeyNotify(pNMHDR);
        break;
    case XTP_EDIT_NM_MARGINCLICKED:
        lResult = OnMarginClickNotify(reinterpret_cast<XTP_EDIT_NMHDR_MARGINCLICKED*>(pNMHDR));
        break;
    case XTP_EDIT_NM_PARSEEVENT:
        lResult = OnParseEventNotify(reinterpret_cast<XTP_EDIT_NMHDR_PARSEEVENT*>(pNMHDR));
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

int CXTPSyntaxEditView::OnTextChangedNotify(XTP_EDIT_NMHDR_EDITCHANGED* pNotify)
{
    // Other panes on the same splitter share the buffer and are told which rows changed. Rows are
    // clamped: a change reported as rows 5 to 3 becomes 5 to 5, and a pane with only 4 rows
    // redraws from row 4.
    int nRowFrom = pNotify ? std::max(1, pNotify->nRowFrom) : 1;
    for (const Pane& pane : GetOtherPanes())
    {
        CXTPSyntaxEditCtrl& other = pane.pView->GetEditCtrl();
        other.OnTextChangedElsewhere(nRowFrom, pNotify ? std::max(nRowFrom, pNotify->nRowTo) : nRowFrom);
        other.SetRedrawRow(std::min(nRowFrom, std::max(1, other.GetRowCount())));
        other.UpdateScrollBars();
        other.Invalidate(FALSE);
        other.UpdateWindow();
    }
    return 1;
}

int CXTPSyntaxEditView::OnDrawRowNotify(XTP_EDIT_NMHDR_DRAWBOOKMARK*)
{
    return 0;
}

int CXTPSyntaxEditView::OnCaretMovedNotify(XTP_EDIT_NMHDR_ROWCOLCHANGED*)
{
    return 0;
}

int CXTPSyntaxEditView::OnInsertKeyNotify(NMHDR*)
{
    return 0;
}

int CXTPSyntaxEditView::OnMarginClickNotify(XTP_EDIT_NMHDR_MARGINCLICKED*)
{
    return 0;
}

int CXTPSyntaxEditView::OnParseEventNotify(XTP_EDIT_NMHDR_PARSEEVENT*)
{
    return 0;
}

void CXTPSyntaxEditView::SetEditCtrl(CXTPSyntaxEditCtrl* pCtrl)
{
    if (m_wndEdit.GetSafeHwnd())
        m_wndEdit.DestroyWindow();
    m_pExternalCtrl = pCtrl;
}

int CXTPSyntaxEditView::OnInputNotify(NMHDR*)
{
    // Starting a selection in one pane drops the selections shown in the other panes of the
    // splitter.
    ClearOtherPanesSelection();
    return 0;
}

int CXTPSyntaxEditView::OnParentUpdate(XTP_EDIT_NMHDR_UPDATE* pNotify)
{
    // With a document, the flags travel as a sibling-pane hint through UpdateAllViews, and each
    // other view's OnUpdate calls this view's UpdateSiblingPane for itself. Without a document,
    // the panes are updated directly.
    CDocument* pDoc = GetDocument();
    if (pDoc && pNotify)
    {
        CXTPSyntaxEditHintValue hint(pNotify->nFlags);
        pDoc->UpdateAllViews(this, xtpEditHintSiblingPanes, &hint);
    }
    else if (pNotify)
        UpdateSiblingPanes(pNotify->nFlags);
    return 1;
}

void CXTPSyntaxEditView::ClearOtherPanesSelection()
{
    for (const Pane& pane : GetOtherPanes())
    {
        CXTPSyntaxEditCtrl& other = pane.pView->GetEditCtrl();
        other.ClearSelection();
        other.SetRedrawRow(-1);
        other.Invalidate(FALSE);
        other.UpdateWindow();
    }
}

CSplitterWnd* CXTPSyntaxEditView::GetParentSplitter(int* pRow, int* pCol) const
{
    CWnd* pParent = GetParent();
    if (!pParent || !pParent->IsKindOf(RUNTIME_CLASS(CSplitterWnd)) ||
        !const_cast<CXTPSyntaxEditView*>(this)->GetEditCtrl().GetUseParentScrollBars())
        return nullptr;
    CSplitterWnd* pSplitter = static_cast<CSplitterWnd*>(pParent);
    // Splitter panes get the id AFX_IDW_PANE_FIRST + 16 * row + column, so an offset of 17 is row
    // 1, column 1; the results are clamped to the splitter's counts. Null also comes back when the
    // control uses bars of its own.
    int nId = GetDlgCtrlID() - static_cast<int>(AFX_IDW_PANE_FIRST);
    if (nId < 0)
        return nullptr;
    if (pRow)
        *pRow = std::min(nId / 16, pSplitter->GetRowCount() - 1);
    if (pCol)
        *pCol = std::min(nId % 16, pSplitter->GetColumnCount() - 1);
    return pSplitter;
}

// Empty when the view is not a splitter pane; panes whose control has no window are left out.
std::vector<CXTPSyntaxEditView::Pane> CXTPSyntaxEditView::GetOtherPanes() const
{
    std::vector<Pane> panes;
    CSplitterWnd* pSplitter = GetParentSplitter();
    if (!pSplitter)
        return panes;
    for (int row = 0; row < pSplitter->GetRowCount(); ++row)
        for (int col = 0; col < pSplitter->GetColumnCount(); ++col)
        {
            CWnd* pPane = pSplitter->GetPane(row, col);
            if (pPane && pPane != this && pPane->IsKindOf(RUNTIME_CLASS(CXTPSyntaxEditView)) &&
                static_cast<CXTPSyntaxEditView*>(pPane)->GetEditCtrl().GetSafeHwnd())
                panes.push_back({static_cast<CXTPSyntaxEditView*>(pPane), row, col});
        }
    return panes;
}

void CXTPSyntaxEditView::UpdateSiblingPanes(int nFlags)
{
    std::vector<Pane> panes = GetOtherPanes();
    // Outside a splitter there are no siblings, so only this view's control is refreshed.
    if (!GetParentSplitter())
    {
        CXTPSyntaxEditCtrl& edit = GetEditCtrl();
        edit.UpdateScrollBars();
        edit.SetRedrawRow(-1);
        edit.Invalidate(FALSE);
        edit.UpdateWindow();
        return;
    }
    for (const Pane& pane : panes)
        UpdateSiblingPane(pane.pView, nFlags);
}

void CXTPSyntaxEditView::UpdateSiblingPane(CXTPSyntaxEditView* pPane, int nFlags)
{
    int nRow = 0, nCol = 0, nPaneRow = 0, nPaneCol = 0;
    CSplitterWnd* pSplitter = GetParentSplitter(&nRow, &nCol);
    // Only another pane of the same splitter with a live control is touched.
    if (!pSplitter || pPane == this || pPane->GetParentSplitter(&nPaneRow, &nPaneCol) != pSplitter ||
        !pPane->GetEditCtrl().GetSafeHwnd())
        return;
    CXTPSyntaxEditCtrl& edit = GetEditCtrl();
    CXTPSyntaxEditCtrl& other = pPane->GetEditCtrl();
    other.SetRedrawRow(-1);
    other.UpdateScrollBars();
    BOOL bSameFrame = GetParentFrame() == pPane->GetParentFrame();
    // UpdateCaret takes a screen line: rows hidden in collapsed blocks
    // above the caret do not count.
    auto replaceCaret = [&other]() {
        other.UpdateCaret(other.GetVisibleRowNumber(other.GetTopRow(), other.GetCurRow()), other.GetCurCol(), FALSE);
    };
    BOOL bRepaint = FALSE;
    // Bit 1 is for panes in the same splitter row, which take this pane's top row; bit 2 is for
    // the same column, which are scrolled to this pane's caret column; bit 4 is for diagonal
    // panes, which only repaint. Only the first matching branch runs: flags 3 for a pane in the
    // same row take the top row and skip the column step. Rows and carets change only within one
    // frame.
    if ((nFlags & 1) && nPaneRow == nRow && nPaneCol != nCol)
    {
        if (bSameFrame)
            other.SetTopRow(edit.GetTopRow());
        bRepaint = TRUE;
    }
    else if ((nFlags & 2) && nPaneCol == nCol && nPaneRow != nRow)
    {
        if (bSameFrame)
        {
            other.EnsureVisible(other.GetTopRow(), edit.GetCurCol(), TRUE, FALSE);
            replaceCaret();
        }
        bRepaint = TRUE;
    }
    else if ((nFlags & 4) && nPaneRow != nRow && nPaneCol != nCol)
    {
        bRepaint = TRUE;
        if (bSameFrame)
            replaceCaret();
    }
    if (bRepaint)
    {
        other.Invalidate(FALSE);
        other.UpdateWindow();
    }
}

BOOL CXTPSyntaxEditView::SetScrollBars(BOOL bHorz, BOOL bVert, BOOL bSave, BOOL bRecalcLayout)
{
    CXTPSyntaxEditCtrl& edit = GetEditCtrl();
    if (CSplitterWnd* pSplitter = GetParentSplitter())
    {
        m_bHorzScrollBar = bHorz;
        m_bVertScrollBar = bVert;
        BOOL bResult = TRUE;
        if (bSave)
        {
            CXTPSyntaxEditProfile* pProfile = XTPGetSyntaxEditProfile();
            // A failed write of the first value skips the second and makes the result FALSE.
            bResult = pProfile && pProfile->WriteProfileInt("Settings", "HScrollBar", bHorz) &&
                      pProfile->WriteProfileInt("Settings", "VScrollBar", bVert);
        }
        pSplitter->SetScrollStyle((bHorz ? WS_HSCROLL : 0) | (bVert ? WS_VSCROLL : 0));
        if (bRecalcLayout)
        {
            for (int row = 0; row < pSplitter->GetRowCount(); ++row)
                for (int col = 0; col < pSplitter->GetColumnCount(); ++col)
                {
                    CWnd* pPane = pSplitter->GetPane(row, col);
                    // Any pane that is not an edit view stops the call with FALSE before the
                    // layout is recomputed.
                    if (!pPane || !pPane->IsKindOf(RUNTIME_CLASS(CXTPSyntaxEditView)))
                        return FALSE;
                }
            pSplitter->RecalcLayout();
        }
        return bResult;
    }
    m_bHorzScrollBar = bHorz;
    m_bVertScrollBar = bVert;
    // A control that drives this view's bars still keeps and saves the
    // setting, so the user's choice is not dropped; it grows no bars itself.
    if (edit.GetSafeHwnd())
        return edit.SetScrollBars(bHorz, bVert, bSave);
    return TRUE;
}

int CXTPSyntaxEditView::OnModifiedChanged(XTP_EDIT_NMHDR_DOCMODIFIED* pNotify)
{
    CDocument* pDoc = GetDocument();
    if (!pDoc || !pNotify)
        return 1;
    BOOL bModified = pNotify->bModified != 0;
    pDoc->SetModifiedFlag(bModified);
    CString strTitle = pDoc->GetTitle();
    // The title gains " *" when modified and has no star yet; when saved, the star and the
    // character before it go. For example, "notes.txt *" has its star at 10, and Left(9) gives
    // "notes.txt".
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
    // Other panes lose their selections, because the text under them may have changed.
    ClearOtherPanesSelection();
    Invalidate(FALSE);
}

void CXTPSyntaxEditView::OnEditRedo()
{
    GetEditCtrl().Redo(1);
    ClearOtherPanesSelection();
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

// The control owns the clipboard formats (text, UTF-16 and the column
// marker) and the undo step names.
void CXTPSyntaxEditView::OnEditCopy()
{
    GetEditCtrl().Copy();
}

void CXTPSyntaxEditView::OnEditCut()
{
    GetEditCtrl().Cut();
}

void CXTPSyntaxEditView::OnEditPaste()
{
    GetEditCtrl().Paste();
}

void CXTPSyntaxEditView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    // Enabled whenever the clipboard holds CF_TEXT.
    pCmdUI->Enable(::IsClipboardFormatAvailable(CF_TEXT));
}

void CXTPSyntaxEditView::SeedAndShowFind(BOOL bReplace)
{
    CXTPSyntaxEditCtrl& edit = GetEditCtrl();
    CString strText;
    edit.GetSelectionText(strText);
    if (strText.IsEmpty() && !bReplace)
    {
        // The word at the caret: the caret's client position, 2 pixels down
        // so that it lies inside the row.
        int nLine = edit.GetVisibleRowNumber(edit.GetTopRow(), edit.GetCurRow());
        CPoint point(edit.GetTextLeft() + (edit.GetCurCol() - edit.GetFirstVisibleColumn()) * edit.GetCharWidth(),
                     (nLine - 1) * edit.GetRowHeight() + 2);
        edit.SelectWordAt(point);
        edit.GetSelectionText(strText);
    }
    // Only the first line is kept and tabs become four spaces; an empty result leaves the dialog's
    // previous find text in place.
    int nBreak = strText.Find("\r\n");
    if (nBreak >= 0)
        strText = strText.Left(nBreak);
    strText.Replace("\t", "    ");
    if (!strText.IsEmpty())
        m_dlgFind.m_csFindText = strText;
    m_dlgFind.ShowDialog(this, bReplace);
}

void CXTPSyntaxEditView::OnEditFind()
{
    SeedAndShowFind(FALSE);
}

void CXTPSyntaxEditView::OnEditReplace()
{
    SeedAndShowFind(TRUE);
}

void CXTPSyntaxEditView::OnEditRepeat()
{
    CXTPSyntaxEditCtrl& edit = GetEditCtrl();
    // Holding Shift makes GetKeyState negative, so the search runs backwards.
    BOOL bForward = ::GetKeyState(VK_SHIFT) >= 0;
    if (edit.Find(m_dlgFind.m_csFindText, m_dlgFind.m_nMatchWholeWord, m_dlgFind.m_nMatchCase, bForward, TRUE))
    {
        edit.SetRedrawRow(-1);
        edit.Invalidate(FALSE);
        Invalidate(FALSE);
        UpdateWindow();
    }
    else
        AfxMessageBox(XTPSyntaxEditLoadString(XTP_IDS_EDIT_FINISHED));
}

void CXTPSyntaxEditView::OnUpdateEditRepeat(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_dlgFind.m_csFindText.IsEmpty());
}

int CXTPSyntaxEditView::ReplaceAll(LPCTSTR lpszFind, LPCTSTR lpszReplace, BOOL bWholeWord, BOOL bMatchCase)
{
    // An empty or null find text replaces nothing.
    if (!lpszFind || !*lpszFind)
        return 0;
    CXTPSyntaxEditCtrl& edit = GetEditCtrl();
    CWaitCursor wait;
    int nTopRow = edit.GetTopRow();
    int nCurRow = edit.GetCurRow();
    int nCurCol = edit.GetCurCol();
    // The search starts at row 1, column 1; the caret and top row are restored afterwards.
    edit.SetCurPos(1, 1, FALSE, FALSE);
    CXTPSyntaxEditUndoHistory* pUndo = edit.GetEditBuffer()->GetUndoHistory();
    int nCount = 0;
    // Each match off the screen scrolls the control; nothing is drawn until
    // the end.
    edit.SendMessage(WM_SETREDRAW, FALSE);
    // The loop ends when no match remains, when the caret passes the last row, or when a
    // replacement fails.
    while (edit.GetCurRow() <= edit.GetRowCount() && edit.Find(lpszFind, bWholeWord, bMatchCase, TRUE, FALSE))
    {
        if (!edit.ReplaceSelection(lpszReplace ? lpszReplace : "", FALSE))
            break;
        // From the second replacement on, each step is joined into the one before, so all
        // replacements form one undo step: 3 matches give two joins and one step.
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
    return nCount;
}

// OLE drag and drop.

void CXTPSyntaxEditView::OnDropFilesForward(HDROP hDropInfo)
{
    // The main window takes the HDROP through the posted WM_DROPFILES; when there is no main
    // window or the post fails, DragFinish releases it here.
    CWnd* pMainWnd = AfxGetMainWnd();
    HWND hMainWnd = pMainWnd ? pMainWnd->GetSafeHwnd() : nullptr;
    if (!hMainWnd || !::PostMessageA(hMainWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(hDropInfo), 0))
        ::DragFinish(hDropInfo);
}

void CXTPSyntaxEditView::CaretToSelectionEnd()
{
    CXTPSyntaxEditCtrl& edit = GetEditCtrl();
    CXTPSyntaxEditRowCol start, end;
    if (edit.GetSelection(start, end))
        edit.SetCurPos(end.nLine, end.nCol, TRUE, TRUE);
}

int CXTPSyntaxEditView::OnBeginDrag(NMHDR*)
{
    CXTPSyntaxEditCtrl& edit = GetEditCtrl();
    // Both text forms are cached; when the control supplies neither, no drag starts.
    COleDataSource source;
    source.CacheGlobalData(CF_TEXT, edit.CopySelectionToGlobal(CF_TEXT));
    source.CacheGlobalData(CF_UNICODETEXT, edit.CopySelectionToGlobal(CF_UNICODETEXT));
    if (source.IsEmpty())
        return 0;
    s_drag = DragState();
    s_drag.pSourceBuffer = edit.GetEditBuffer();
    m_bInDrag = TRUE;
    m_bDragOver = FALSE;
    // The drag loop takes the mouse capture, which ends the control's own
    // drag state: the right-button flag is read first.
    BOOL bRightDrag = edit.IsRightButtonDrag();
    DWORD dwEffect = RunDragDrop(source, DROPEFFECT_COPY | DROPEFFECT_MOVE);
    if (::GetCapture() == edit.GetSafeHwnd())
        ::ReleaseCapture();

    if (s_drag.bDroppedInside)
    {
        // A drop into the same buffer: the source moves or copies.
        edit.SetDropPosition(s_drag.nDropRow, s_drag.nDropCol);
        // The selection is copied or moved to the position OnDrop recorded, depending on the
        // effect.
        edit.DropSelection(dwEffect == DROPEFFECT_COPY);
        CXTPSyntaxEditView* pDropView = s_drag.pDropView;
        // A drop into another view on the same buffer clears the selection here and scrolls that
        // view to its caret, where the text landed.
        if (pDropView && pDropView != this && ::IsWindow(pDropView->GetSafeHwnd()))
        {
            edit.ClearSelection(TRUE);
            CXTPSyntaxEditCtrl& dropEdit = pDropView->GetEditCtrl();
            dropEdit.EnsureVisible(dropEdit.GetCurRow(), dropEdit.GetCurCol(), TRUE, TRUE);
        }
    }
    else if (dwEffect != DROPEFFECT_NONE)
    {
        // Dropped into another buffer or program.
        if (dwEffect == DROPEFFECT_MOVE)
        {
            edit.DeleteSelection(TRUE);
            edit.SetRedrawRow(-1);
            edit.Invalidate(FALSE);
        }
        edit.SetRightButtonDrag(FALSE);
        CaretToSelectionEnd();
    }
    else
    {
        // OnDragOver never ran: a left click puts the caret where the cursor is now, and a right
        // click opens the context menu.
        if (!m_bDragOver)
        {
            // Pressed and released on the selection without a drag.
            if (!bRightDrag)
            {
                CPoint point;
                ::GetCursorPos(&point);
                ::ScreenToClient(edit.GetSafeHwnd(), &point);
                int nRow = 0, nCol = 0;
                edit.HitTest(point, nRow, nCol);
                edit.ClearSelection(TRUE);
                // The column is at least 1 and is snapped by the control for that row.
                edit.SetCurPos(nRow, edit.SnapColumn(nRow, std::max(1, nCol)), TRUE, TRUE);
            }
            else
            {
                edit.SetRightButtonDrag(FALSE);
                edit.ShowContextMenu();
            }
        }
        else
            CaretToSelectionEnd();
        edit.SetRightButtonDrag(FALSE);
    }
    m_bInDrag = FALSE;
    m_bDragOver = FALSE;
    // The shared state is cleared so no later drop sees this drag.
    s_drag = DragState();
    return 0;
}

DWORD CXTPSyntaxEditView::OnDragEnter(COleDataObject* pDataObject, DWORD, CPoint)
{
    // The formats are noted for OnDragOver, and the frame and view are activated so the target
    // pane becomes the active one. The entry itself returns DROPEFFECT_NONE; OnDragOver chooses
    // the effect as the mouse moves.
    m_bCanDropText = pDataObject && pDataObject->IsDataAvailable(CF_TEXT);
    m_bCanDropFiles = pDataObject && pDataObject->IsDataAvailable(CF_HDROP);
    s_drag.bDroppedInside = FALSE;
    if (CFrameWnd* pFrame = GetParentFrame())
    {
        if (pFrame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)))
            static_cast<CMDIChildWnd*>(pFrame)->MDIActivate();
        pFrame->SetActiveView(this);
    }
    return DROPEFFECT_NONE;
}

DWORD CXTPSyntaxEditView::OnDragOver(COleDataObject*, DWORD dwKeyState, CPoint point)
{
    // Files are always offered as a copy; text moves unless Ctrl is held.
    if (m_bCanDropFiles)
        return DROPEFFECT_COPY;
    if (!m_bCanDropText)
        return DROPEFFECT_NONE;
    DWORD dwEffect = (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    CXTPSyntaxEditCtrl& edit = GetEditCtrl();
    if (edit.GetSafeHwnd())
    {
        // The caret follows the mouse; at the top and bottom visible rows
        // it goes one row further, which scrolls the text by a row.
        CPoint ptEdit = point;
        ::MapWindowPoints(GetSafeHwnd(), edit.GetSafeHwnd(), &ptEdit, 1);
        int nRow = 0, nCol = 0;
        edit.HitTest(ptEdit, nRow, nCol);
        int nTopRow = edit.GetTopRow();
        // The last visible row comes from the screen line count, so collapsed rows are skipped.
        // Example: a hit on top row 10 puts the caret on row 9; the caret never goes above row 1
        // or past the last row of the text.
        int nLastVisible = edit.GetRowFromScreenLine(nTopRow, std::max(1, edit.GetRowsPerPage()));
        if (nRow == nTopRow && nRow > 1)
            --nRow;
        else if (nRow >= nLastVisible && nRow < edit.GetRowCount())
            ++nRow;
        nCol = edit.SnapColumn(nRow, std::max(1, nCol));
        if (nRow != edit.GetCurRow() || nCol != edit.GetCurCol())
        {
            edit.SetRedrawRow(-1);
            edit.SetCurPos(nRow, nCol, TRUE, TRUE);
        }
        if (::GetFocus() != edit.GetSafeHwnd())
            edit.SetFocus();
    }
    m_bDragOver = TRUE;
    // A drag still over the view has not dropped yet.
    s_drag.bDroppedInside = FALSE;
    return dwEffect;
}

void CXTPSyntaxEditView::OnDragLeave()
{
    m_bCanDropText = FALSE;
    m_bCanDropFiles = FALSE;
    s_drag.bDroppedInside = FALSE;
}

BOOL CXTPSyntaxEditView::OnDrop(COleDataObject* pDataObject, DWORD, CPoint)
{
    if (!pDataObject)
        return FALSE;
    // Files go to the main window and are not inserted as text.
    if (pDataObject->IsDataAvailable(CF_HDROP))
    {
        if (HGLOBAL hDrop = pDataObject->GetGlobalData(CF_HDROP))
            OnDropFilesForward(static_cast<HDROP>(hDrop));
        return TRUE;
    }
    CXTPSyntaxEditCtrl& edit = GetEditCtrl();
    if (edit.GetEditBuffer() && edit.GetEditBuffer() == s_drag.pSourceBuffer)
    {
        // Into the buffer being dragged from: the source moves or copies;
        // onto the selection itself nothing is dropped.
        if (edit.HasSelection() && edit.IsInSelection(edit.GetCurRow(), edit.GetCurCol()))
        {
            edit.ClearSelection(TRUE);
            return FALSE;
        }
        // OnBeginDrag reads this position once its drag loop returns and does the move or copy
        // itself.
        s_drag.nDropRow = edit.GetCurRow();
        s_drag.nDropCol = edit.GetCurCol();
        s_drag.pDropView = this;
        s_drag.bDroppedInside = TRUE;
        return TRUE;
    }
    // Text from elsewhere is copied out of the global block, which is then freed, and inserted at
    // the caret.
    HGLOBAL hText = pDataObject->GetGlobalData(CF_TEXT);
    CString strText = TextOfGlobal(hText);
    if (hText)
        ::GlobalFree(hText);
    edit.ClearSelection(TRUE);
    // An insert the owner refused names no step and changes nothing.
    if (!strText.IsEmpty() && edit.InsertString(strText, edit.GetCurRow(), edit.GetCurCharPos(), FALSE, TRUE))
    {
        edit.GetEditBuffer()->GetUndoHistory()->SetLastCommandText(XTPSyntaxEditLoadString(XTP_IDS_EDIT_PASTE));
        if (GetDocument())
            GetDocument()->SetModifiedFlag(TRUE);
    }
    edit.SetRightButtonDrag(FALSE);
    return TRUE;
}

// Printing.

void CXTPSyntaxEditView::OnPrepareDC(CDC* pDC, CPrintInfo*)
{
    if (!pDC)
        return;
    // Viewport extents equal to the device's dots per inch, over window extents of 100, make one
    // logical unit 1/100 inch; at 600 dpi a unit is 6 device pixels.
    pDC->SetMapMode(MM_ANISOTROPIC);
    ::SetViewportExtEx(pDC->GetSafeHdc(), pDC->GetDeviceCaps(LOGPIXELSX), pDC->GetDeviceCaps(LOGPIXELSY), nullptr);
    ::SetWindowExtEx(pDC->GetSafeHdc(), 100, 100, nullptr);
    ::OffsetWindowOrgEx(pDC->GetSafeHdc(), 0, 0, nullptr);
}

// Only the face changes; size, weight and the rest come from m_lfPrint. RestorePrintFont puts
// m_lfPrint back, so each call is paired with one.
void CXTPSyntaxEditView::SetCourierPrintFont()
{
    LOGFONTA lf = m_lfPrint;
    lstrcpynA(lf.lfFaceName, "Courier New", LF_FACESIZE);
    GetSyntaxEditDrawManager()->SetPrintFont(&lf);
}

void CXTPSyntaxEditView::RestorePrintFont()
{
    GetSyntaxEditDrawManager()->SetPrintFont(&m_lfPrint);
}

BOOL CXTPSyntaxEditView::OnPreparePrinting(CPrintInfo* pInfo)
{
    if (!pInfo)
        return FALSE;
    CXTPSyntaxEditCtrl& edit = GetEditCtrl();
    ::GetObjectA(GetSyntaxEditDrawManager()->GetTextFont()->GetSafeHandle(), sizeof(m_lfPrint), &m_lfPrint);
    // The page count is taken with the font the pages are printed in.
    SetCourierPrintFont();
    // After this, OnPrint sets the page size only on the first page.
    m_bFirstPrintPage = TRUE;
    m_nPrintTopRow = edit.GetTopRow();
    // At least one page is counted, even for an empty text.
    UINT nPages = static_cast<UINT>(std::max(1, edit.GetPrintPageCount()));
    pInfo->m_nNumPreviewPages = nPages;
    if (CWinApp* pApp = AfxGetApp())
        pApp->m_nNumPreviewPages = nPages;
    pInfo->SetMinPage(1);
    pInfo->SetMaxPage(nPages);
    RestorePrintFont();
    return DoPreparePrinting(pInfo);
}

void CXTPSyntaxEditView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CXTPSyntaxEditCtrl& edit = GetEditCtrl();
    // The control stops redrawing until OnEndPrinting turns redrawing back on.
    edit.SendMessage(WM_SETREDRAW, FALSE);
    m_nPrintTopRow = edit.GetTopRow();
    if (!pDC || !pInfo)
        return;
    // The pages counted again on the printer: its page in the units the
    // pages are drawn in, its font metrics, the rule the printing follows.
    OnPrepareDC(pDC, pInfo);
    // The printer's page in pixels is turned into logical units: 4800 by 6600 pixels at 600 dpi
    // become 800 by 1100 hundredths of an inch.
    CRect rcPage(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    ::DPtoLP(pDC->GetSafeHdc(), reinterpret_cast<POINT*>(&rcPage), 2);
    edit.SetPrintPageSize(rcPage.Width(), rcPage.Height());
    SetCourierPrintFont();
    UINT nPages = static_cast<UINT>(edit.GetPrintPageCount(pDC));
    RestorePrintFont();
    pInfo->SetMaxPage(nPages);
    pInfo->m_nNumPreviewPages = nPages;
}

void CXTPSyntaxEditView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo)
        return;
    CXTPSyntaxEditCtrl& edit = GetEditCtrl();
    if (m_bFirstPrintPage)
    {
        edit.SetPrintPageSize(pInfo->m_rectDraw.Width(), pInfo->m_rectDraw.Height());
        m_bFirstPrintPage = FALSE;
    }
    CRect rcClip = pInfo->m_rectDraw;
    // 10 logical units, a tenth of an inch under OnPrepareDC's mapping, are kept clear on each
    // side; SaveDC and RestoreDC undo the clip afterwards.
    rcClip.DeflateRect(10, 10);
    int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(rcClip);
    SetCourierPrintFont();
    edit.SetPrintPage(static_cast<int>(pInfo->m_nCurPage));
    edit.SetRedrawRow(-1);
    edit.Draw(pDC);
    RestorePrintFont();
    pDC->RestoreDC(nSaved);
}

void CXTPSyntaxEditView::OnEndPrinting(CDC*, CPrintInfo*)
{
    CXTPSyntaxEditCtrl& edit = GetEditCtrl();
    RestorePrintFont();
    // The top row saved in OnBeginPrinting is restored and the whole control is repainted.
    edit.SetTopRow(m_nPrintTopRow);
    edit.SetRedrawRow(-1);
    edit.SendMessage(WM_SETREDRAW, TRUE);
    edit.Invalidate(FALSE);
}
