#pragma once

#include "CWnd.h"

class CDC;
class COleDataObject;
class CPrintInfo;
class CDocument;
class CFrameWnd;

// A window that shows a document. Made by a frame from a CCreateContext
// (which adds it to the document's views); commands go to the view, then
// to its document. Views live on the heap and delete themselves after
// their window (PostNcDestroy); the document forgets them on WM_DESTROY.
class CView : public CWnd
{
    DECLARE_DYNAMIC(CView)

public:
    CView() = default;

    CDocument* GetDocument() const { return m_pDocument; }

    virtual void OnInitialUpdate();
    // The document changed (lHint and pHint say how); the default repaints.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnDraw(CDC* pDC);
    // Before drawing; while printing pInfo is the job's.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);

    // Printing slots, in the order a print job calls them; the defaults do
    // nothing (OnPreparePrinting: FALSE, no job).
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    // Asks for the printer (the print dialog, or the default printer for a
    // direct job) and keeps its DC in the print info. FALSE when cancelled
    // or when there is no printer; nothing is left open then.
    virtual BOOL DoPreparePrinting(CPrintInfo* pInfo);

    // A drag over the view, reached through a COleDropTarget registered on
    // it; each returns the drop effect (DROPEFFECT_NONE by default).
    virtual DWORD OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DWORD OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave();
    virtual BOOL OnDrop(COleDataObject* pDataObject, DWORD dwDropEffect, CPoint point);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // A view without a bar of its own in a splitter shares the splitter's
    // bar of its row (SB_VERT) or column (SB_HORZ); else none.
    CScrollBar* GetScrollBarCtrl(int nBar) const override;

protected:
    friend class CDocument;

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnDestroy();
    void OnPaint();
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);

    CDocument* m_pDocument = nullptr;

    DECLARE_MESSAGE_MAP()
};
