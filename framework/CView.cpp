/*
 * Gives views their default behaviour. The window registers a shared class, joins the document
 * named in its creation context on WM_CREATE, tells its frame on activation and destruction, and
 * deletes itself once its window is gone. Painting runs OnPrepareDC and then OnDraw, and printing
 * reuses OnDraw. Commands the view does not handle go on to its document. WM_INITIALUPDATE calls
 * OnInitialUpdate, which by default repaints through OnUpdate.
 */
#include "CView.h"

#include "AfxWindowMessages.h"
#include "CDC.h"
#include "CDocument.h"
#include "COleDataSource.h"
#include "CPrintInfo.h"
#include "CFrameWnd.h"
#include "CSplitterWnd.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

BOOL CView::PreCreateWindow(CREATESTRUCTA& cs)
{
    // A class is registered only when the caller named none. CS_HREDRAW and CS_VREDRAW repaint the
    // whole client area on any resize, and CS_DBLCLKS lets double-clicks arrive. COLOR_WINDOW + 1
    // is how a system colour is given as a class brush.
    if (!cs.lpszClass)
    {
        WNDCLASSA wc = {};
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = cs.hInstance;
        wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "LantroveView";
        AfxRegisterClass(&wc);
        cs.lpszClass = wc.lpszClassName;
    }
    return TRUE;
}

int CView::OnCreate(LPCREATESTRUCTA lpcs)
{
    // The default handling runs first. If it fails with -1, the view is never added to a document,
    // so no document keeps a view whose window was never made.
    if (Default() == -1)
        return -1;
    CCreateContext* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (pContext && pContext->m_pCurrentDoc)
        pContext->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    // The frame's active view must be cleared here, or after PostNcDestroy it would point at a
    // deleted view.
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame && pFrame->GetActiveView() == this)
        pFrame->SetActiveView(nullptr, FALSE);
    Default();
}

CScrollBar* CView::GetScrollBarCtrl(int nBar) const
{
    // Any nBar other than SB_HORZ or SB_VERT gives 0, and so no bar. A view that has that scroll
    // bar in its own style uses it and gets null here.
    DWORD dwOwn = nBar == SB_HORZ ? WS_HSCROLL : nBar == SB_VERT ? WS_VSCROLL : 0;
    if (!dwOwn || (GetStyle() & dwOwn))
        return nullptr;
    CWnd* pParent = GetParent();
    if (!pParent || !pParent->IsKindOf(RUNTIME_CLASS(CSplitterWnd)))
        return nullptr;
    return static_cast<CSplitterWnd*>(pParent)->GetScrollBarCtrl(const_cast<CView*>(this), nBar);
}

void CView::PostNcDestroy()
{
    // The document learns of it last: it may close (and delete) itself.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
    // The object is gone after this line, so no member may be touched past it.
    delete this;
}

void CView::OnPaint()
{
    // CPaintDC begins and ends the paint over its lifetime, which validates the update region.
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd*, UINT, UINT)
{
    // The default answer comes first, and a view that refuses activation is not made the frame's
    // active view.
    int nResult = static_cast<int>(Default());
    if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT)
        return nResult;
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->SetActiveView(this);
    return nResult;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*)
{
    if (bActivate && pActivateView == this && m_hWnd)
    {
        CFrameWnd* pFrame = GetParentFrame();
        // The focus follows when the frame is the one the user works in.
        if (pFrame && ::GetActiveWindow() == pFrame->GetTopLevelParent()->m_hWnd)
            SetFocus();
    }
}

void CView::OnDraw(CDC*)
{
}

void CView::OnPrepareDC(CDC*, CPrintInfo*)
{
}

BOOL CView::OnPreparePrinting(CPrintInfo*)
{
    return FALSE;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

// The default prints exactly what the screen draws.
void CView::OnPrint(CDC* pDC, CPrintInfo*)
{
    OnDraw(pDC);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (!pInfo)
        return FALSE;
    PRINTDLGA& pd = pInfo->m_pd;
    // A DC left from an earlier job is released first, because PD_RETURNDC makes the dialog store
    // a new one in the same place.
    if (pd.hDC)
    {
        ::DeleteDC(pd.hDC);
        pd.hDC = nullptr;
    }
    // The top-level window owns the dialog, so the dialog is modal to the whole frame. A view
    // without a window gives no owner.
    pd.hwndOwner = m_hWnd ? GetTopLevelParent()->GetSafeHwnd() : nullptr;
    pd.Flags |= PD_RETURNDC;
    // The default printer is asked for only without a chosen one.
    if (pInfo->m_bDirect && !pd.hDevMode && !pd.hDevNames)
        pd.Flags |= PD_RETURNDEFAULT;
    else
        pd.Flags &= ~static_cast<DWORD>(PD_RETURNDEFAULT);
    // Without a printer the dialog fails (or returns no DC): no job.
    if (!::PrintDlgA(&pd) || !pd.hDC)
    {
        // Any DC that came back along with a failure is released, so a FALSE result leaves pd
        // without a DC.
        if (pd.hDC)
        {
            ::DeleteDC(pd.hDC);
            pd.hDC = nullptr;
        }
        return FALSE;
    }
    return TRUE;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The view's own map is tried first and then its document's. FALSE from both lets the caller
    // route the command further.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

DWORD CView::OnDragEnter(COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

DWORD CView::OnDragOver(COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

void CView::OnDragLeave() {}

BOOL CView::OnDrop(COleDataObject*, DWORD, CPoint)
{
    return FALSE;
}
