#pragma once

#include "CView.h"
#include "CXTPSyntaxEditCtrl.h"

class CCmdUI;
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
// document's update hints and routes the Edit commands to the control.
class CXTPSyntaxEditView : public CView
{
    DECLARE_DYNCREATE(CXTPSyntaxEditView)

public:
    CXTPSyntaxEditView();
    ~CXTPSyntaxEditView() override;

    virtual CXTPSyntaxEditCtrl& GetEditCtrl() { return m_pExternalCtrl ? *m_pExternalCtrl : m_wndEdit; }
    CXTPSyntaxEditDoc* GetEditDocument() const;
    // Sets the top row now and the one re-applied on refresh.
    void SetTopRowOfView(int nTopRow);

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnDraw(CDC*) override {}

    void SetEditorFont(const LOGFONTA& lf, BOOL bSave);
    // Replaces every match from the top as one undo step; the caret and the
    // top row come back. Returns the number of replacements.
    int ReplaceAll(LPCTSTR lpszFind, LPCTSTR lpszReplace, BOOL bWholeWord, BOOL bMatchCase);

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    virtual int OnEditChanging(NMHDR* pNMHDR);
    virtual int OnTextChangedNotify(XTP_EDIT_NMHDR_EDITCHANGED* pNotify);
    virtual int OnModifiedChanged(XTP_EDIT_NMHDR_DOCMODIFIED* pNotify);
    virtual BOOL CanEditText() { return TRUE; }

    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }

    void OnEditUndo();
    void OnEditRedo();
    void OnEditDelete();
    void OnEditSelectAll();
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnUpdateEditRedo(CCmdUI* pCmdUI);
    void OnUpdateEditSelection(CCmdUI* pCmdUI);
    void OnUpdateEditAlways(CCmdUI* pCmdUI);

    CXTPSyntaxEditCtrl m_wndEdit;
    CXTPSyntaxEditCtrl* m_pExternalCtrl = nullptr;
    int m_nTopRow = 1;

    DECLARE_MESSAGE_MAP()
};
