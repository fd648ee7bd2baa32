#pragma once

#include "CWnd.h"

class CDC;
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
    virtual void OnPrepareDC(CDC* pDC);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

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
