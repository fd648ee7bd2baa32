#pragma once

#include "COleDataSource.h"
#include "COleDropTarget.h"
#include "CView.h"
#include "CXTPSyntaxEditCtrl.h"
#include "CXTPSyntaxEditSearchDlg.h"

#include <shellapi.h>

#include <vector>

class CCmdUI;
class CPrintInfo;
class CSplitterWnd;
class CXTPSyntaxEditDoc;

// Update hints of the editor's document.
enum XTPSyntaxEditViewHint
{
    xtpEditHintRefresh = 1,
    xtpEditHintReloadSettings = 2,
    xtpEditHintFont = 3,
    xtpEditHintLineNumbers = 4,
    xtpEditHintSelMargin = 5,
    xtpEditHintAutoIndent = 6,
    xtpEditHintSyntaxColor = 7,
    xtpEditHintSiblingPanes = 8
};

// An int passed as the object of hints 4 to 7.
class CXTPSyntaxEditHintValue : public CObject
{
public:
    explicit CXTPSyntaxEditHintValue(int nValue) : m_nValue(nValue) {}
    int m_nValue;
};

// A LOGFONT passed as the object of hint 3.
class CXTPSyntaxEditHintFont : public CObject
{
public:
    LOGFONTA m_lf;
};

// Puts an edit control into the document/view architecture: creates and
// sizes it, shares the document's text buffer, answers the control's
// notifications (the modified marker " *" of the title), applies the
// document's update hints, routes the Edit commands to the control, serves
// as OLE drag source and drop target and sets the parser thread's priority
// on activation.
class CXTPSyntaxEditView : public CView
{
    DECLARE_DYNCREATE(CXTPSyntaxEditView)

public:
    CXTPSyntaxEditView();
    ~CXTPSyntaxEditView() override;

    virtual CXTPSyntaxEditCtrl& GetEditCtrl() { return m_pExternalCtrl ? *m_pExternalCtrl : m_wndEdit; }
    // Destroys the embedded control's window and shows the given one
    // instead (not owned; it must outlive the view).
    virtual void SetEditCtrl(CXTPSyntaxEditCtrl* pCtrl);
    // Files dropped on the view go to the main window as WM_DROPFILES; the
    // handle is released here when there is none or the post fails.
    virtual void OnDropFilesForward(HDROP hDropInfo);
    CXTPSyntaxEditDoc* GetEditDocument() const;
    // Sets the top row now and the one re-applied on refresh.
    void SetTopRowOfView(int nTopRow);

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnDraw(CDC*) override {}

    // Printing: one logical unit is a hundredth of an inch; the pages are
    // printed in "Courier New" at the editor font's size.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    DWORD OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DWORD OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    void OnDragLeave() override;
    BOOL OnDrop(COleDataObject* pDataObject, DWORD dwDropEffect, CPoint point) override;

    void SetEditorFont(const LOGFONTA& lf, BOOL bSave);
    // Replaces every match from the top as one undo step; the caret and the
    // top row come back. Returns the number of replacements.
    int ReplaceAll(LPCTSTR lpszFind, LPCTSTR lpszReplace, BOOL bWholeWord, BOOL bMatchCase);
    CXTPSyntaxEditSearchDlg& GetSearchDlg() { return m_dlgFind; }

    // Keeps the other panes of the splitter in step: flag 1 panes in the
    // same row take the top row, flag 2 panes in the same column follow the
    // caret column, flag 4 the rest repaint.
    virtual void UpdateSiblingPanes(int nFlags);
    // In a splitter whose panes share its scroll bars the splitter's scroll
    // style changes (and with bRecalcLayout its layout); else the control's
    // own scroll bars. FALSE when a pane of the splitter is no editor view
    // or saving fails.
    BOOL SetScrollBars(BOOL bHorz, BOOL bVert, BOOL bSave = FALSE, BOOL bRecalcLayout = TRUE);
    BOOL HasOwnScrollBars() const { return m_bOwnScrollBars; }
    // The splitter this view is a pane of, when its control uses the
    // parent's scroll bars; the pane's row and column.
    CSplitterWnd* GetParentSplitter(int* pRow = nullptr, int* pCol = nullptr) const;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    virtual int OnEditChanging(NMHDR* pNMHDR);
    virtual int OnTextChangedNotify(XTP_EDIT_NMHDR_EDITCHANGED* pNotify);
    virtual int OnModifiedChanged(XTP_EDIT_NMHDR_DOCMODIFIED* pNotify);
    virtual BOOL CanEditText() { return TRUE; }
    virtual int OnInputNotify(NMHDR* pNMHDR);
    virtual int OnParentUpdate(XTP_EDIT_NMHDR_UPDATE* pNotify);
    // -941: runs the OLE drag of the selection, then finishes it by the
    // effect the drag returned.
    virtual int OnBeginDrag(NMHDR* pNMHDR);
    // The notifications a derived view may react to; each answers 0.
    virtual int OnDrawRowNotify(XTP_EDIT_NMHDR_DRAWBOOKMARK* pNotify);
    virtual int OnCaretMovedNotify(XTP_EDIT_NMHDR_ROWCOLCHANGED* pNotify);
    virtual int OnInsertKeyNotify(NMHDR* pNMHDR);
    virtual int OnMarginClickNotify(XTP_EDIT_NMHDR_MARGINCLICKED* pNotify);
    virtual int OnParseEventNotify(XTP_EDIT_NMHDR_PARSEEVENT* pNotify);
    // The system's drag loop with the selection's data (a seam for tests).
    virtual DWORD RunDragDrop(COleDataSource& source, DWORD dwEffects) { return source.DoDragDrop(dwEffects); }
    // The saved editor font with the face "Courier New" as the text font.
    void SetCourierPrintFont();
    // The saved editor font back as the text font.
    void RestorePrintFont();
    // After the drag: the caret goes to the selection's end.
    void CaretToSelectionEnd();
    // The other editor views of the splitter, with their row and column.
    struct Pane
    {
        CXTPSyntaxEditView* pView;
        int nRow;
        int nCol;
    };
    std::vector<Pane> GetOtherPanes() const;
    // Every other pane clears its selection and repaints all its rows.
    void ClearOtherPanesSelection();
    // Applies this view's sibling flags to one other pane.
    void UpdateSiblingPane(CXTPSyntaxEditView* pPane, int nFlags);

    int OnCreate(LPCREATESTRUCTA lpcs);
    // The drop target is revoked while the window still exists.
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    // Keys and scrolling sent to the view go on to the control; the default
    // handling runs too when the control answers non-zero.
    LRESULT ForwardToEdit(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyDownMessage(WPARAM wParam, LPARAM lParam) { return ForwardToEdit(WM_KEYDOWN, wParam, lParam); }
    LRESULT OnCharMessage(WPARAM wParam, LPARAM lParam) { return ForwardToEdit(WM_CHAR, wParam, lParam); }
    LRESULT OnVScrollMessage(WPARAM wParam, LPARAM lParam) { return ForwardToEdit(WM_VSCROLL, wParam, lParam); }
    LRESULT OnHScrollMessage(WPARAM wParam, LPARAM lParam) { return ForwardToEdit(WM_HSCROLL, wParam, lParam); }

    void OnEditUndo();
    void OnEditRedo();
    void OnEditDelete();
    void OnEditSelectAll();
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditFind();
    void OnEditReplace();
    void OnEditRepeat();
    void OnUpdateEditPaste(CCmdUI* pCmdUI);
    void OnUpdateEditRepeat(CCmdUI* pCmdUI);
    // The selected text, cut before its first line break, tabs as four
    // spaces, becomes the find text; then the find dialog is shown.
    void SeedAndShowFind(BOOL bReplace);
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnUpdateEditRedo(CCmdUI* pCmdUI);
    void OnUpdateEditSelection(CCmdUI* pCmdUI);
    void OnUpdateEditAlways(CCmdUI* pCmdUI);

    CXTPSyntaxEditCtrl m_wndEdit;
    CXTPSyntaxEditCtrl* m_pExternalCtrl = nullptr;
    int m_nTopRow = 1;
    CXTPSyntaxEditSearchDlg m_dlgFind;
    BOOL m_bOwnScrollBars = TRUE;
    BOOL m_bHorzScrollBar = TRUE;
    BOOL m_bVertScrollBar = TRUE;
    int m_nActivePriority = -2;     // THREAD_PRIORITY_* of the parser while active
    int m_nInactivePriority = -15;  // and while not
    BOOL m_bDragOver = FALSE;       // a drag passed over this view during this drag
    BOOL m_bInDrag = FALSE;         // this view is the source of a drag in progress
    BOOL m_bCanDropText = FALSE;
    BOOL m_bCanDropFiles = FALSE;
    COleDropTarget m_dropTarget;
    LOGFONTA m_lfPrint{};           // the editor font saved while printing
    int m_nPrintTopRow = 1;         // top row saved when printing starts
    BOOL m_bFirstPrintPage = FALSE;

    DECLARE_MESSAGE_MAP()
};
