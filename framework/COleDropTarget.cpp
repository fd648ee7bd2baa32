/*
 * Registers one window's IDropTarget with OLE and turns the system's drag callbacks into calls on
 * overridable OnDrag handlers, with the window as a CWnd and the point in client coordinates.
 * DragEnter keeps the data object, and every enter or over keeps the effect it chose. DragOver,
 * which gets no data object, and Drop, which uses the last chosen effect, depend on these;
 * DragLeave and Drop clear both. Register fails while a window is held; Revoke, also run by the
 * destructor, releases it.
 */
#include "COleDropTarget.h"

#include "COleDataSource.h"
#include "CView.h"

COleDropTarget::COleDropTarget() = default;

COleDropTarget::~COleDropTarget()
{
    Revoke();
}

BOOL COleDropTarget::Register(CWnd* pWnd)
{
    // Fails for a missing or destroyed window and while this target already holds a window.
    if (!pWnd || !::IsWindow(pWnd->GetSafeHwnd()) || m_hWnd)
        return FALSE;
    if (FAILED(::RegisterDragDrop(pWnd->GetSafeHwnd(), &m_xDropTarget)))
        return FALSE;
    m_hWnd = pWnd->GetSafeHwnd();
    return TRUE;
}

void COleDropTarget::Revoke()
{
    if (!m_hWnd)
        return;
    // A window already destroyed has lost its registration with it.
    if (::IsWindow(m_hWnd))
        ::RevokeDragDrop(m_hWnd);
    m_hWnd = nullptr;
}

// By default a drag over a view reaches the view's own handlers.
DWORD COleDropTarget::OnDragEnter(CWnd* pWnd, IDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    CView* pView = dynamic_cast<CView*>(pWnd);
    if (!pView)
        return DROPEFFECT_NONE;
    COleDataObject data;
    // FALSE: the reference stays the caller's, and the wrapper is gone when the handler returns.
    data.Attach(pDataObject, FALSE);
    return pView->OnDragEnter(&data, dwKeyState, point);
}

DWORD COleDropTarget::OnDragOver(CWnd* pWnd, IDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    CView* pView = dynamic_cast<CView*>(pWnd);
    if (!pView)
        return DROPEFFECT_NONE;
    COleDataObject data;
    data.Attach(pDataObject, FALSE);
    return pView->OnDragOver(&data, dwKeyState, point);
}

void COleDropTarget::OnDragLeave(CWnd* pWnd)
{
    if (CView* pView = dynamic_cast<CView*>(pWnd))
        pView->OnDragLeave();
}

BOOL COleDropTarget::OnDrop(CWnd* pWnd, IDataObject* pDataObject, DWORD dwEffect, CPoint point)
{
    CView* pView = dynamic_cast<CView*>(pWnd);
    if (!pView)
        return FALSE;
    COleDataObject data;
    data.Attach(pDataObject, FALSE);
    return pView->OnDrop(&data, dwEffect, point);
}

CPoint COleDropTarget::ToClient(POINTL pt) const
{
    // OLE gives screen coordinates; handlers get them relative to m_hWnd.
    POINT point = {pt.x, pt.y};
    ::ScreenToClient(m_hWnd, &point);
    return CPoint(point.x, point.y);
}

HRESULT STDMETHODCALLTYPE COleDropTarget::CDropTargetPart::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget))
    {
        *ppv = static_cast<IDropTarget*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

DWORD COleDropTarget::Allowed(DWORD dwEffect, DWORD dwAllowed)
{
    // Scrolling is the target's own; of the rest only what the source offers.
    DWORD dwScroll = dwEffect & DROPEFFECT_SCROLL;
    dwEffect &= ~DROPEFFECT_SCROLL;
    return (dwEffect & dwAllowed) == dwEffect ? dwEffect | dwScroll : DROPEFFECT_NONE;
}

HRESULT STDMETHODCALLTYPE COleDropTarget::CDropTargetPart::DragEnter(IDataObject* pData, DWORD dwKeyState, POINTL pt,
                                                                   DWORD* pdwEffect)
{
    m_pOwner->m_pDataObject = pData;
    // A null pdwEffect counts as nothing allowed, so only a scroll effect can pass Allowed.
    const DWORD dwAllowed = pdwEffect ? *pdwEffect : DROPEFFECT_NONE;
    const DWORD dwEffect = Allowed(
        m_pOwner->OnDragEnter(CWnd::FromHandle(m_pOwner->m_hWnd), pData, dwKeyState, m_pOwner->ToClient(pt)),
        dwAllowed);
    m_pOwner->m_dwLastEffect = dwEffect;
    if (pdwEffect)
        *pdwEffect = dwEffect;
    // The result is always S_OK; the outcome travels in *pdwEffect.
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleDropTarget::CDropTargetPart::DragOver(DWORD dwKeyState, POINTL pt, DWORD* pdwEffect)
{
    const DWORD dwAllowed = pdwEffect ? *pdwEffect : DROPEFFECT_NONE;
    const DWORD dwEffect =
        Allowed(m_pOwner->OnDragOver(CWnd::FromHandle(m_pOwner->m_hWnd), m_pOwner->m_pDataObject, dwKeyState,
                                     m_pOwner->ToClient(pt)),
                dwAllowed);
    m_pOwner->m_dwLastEffect = dwEffect;
    if (pdwEffect)
        *pdwEffect = dwEffect;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleDropTarget::CDropTargetPart::DragLeave()
{
    m_pOwner->OnDragLeave(CWnd::FromHandle(m_pOwner->m_hWnd));
    m_pOwner->m_pDataObject = nullptr;
    m_pOwner->m_dwLastEffect = DROPEFFECT_NONE;
    return S_OK;
}

// The drop takes the effect the last OnDragOver chose (move or copy), not
// the set of effects the source allows, and tells the source that effect.
HRESULT STDMETHODCALLTYPE COleDropTarget::CDropTargetPart::Drop(IDataObject* pData, DWORD, POINTL pt, DWORD* pdwEffect)
{
    const DWORD dwEffect = m_pOwner->m_dwLastEffect & ~DROPEFFECT_SCROLL;
    BOOL bDropped = FALSE;
    // With no effect chosen the drop is handled as a leave, so the handler gets its cleanup call
    // and the source learns nothing was dropped.
    if (dwEffect != DROPEFFECT_NONE)
        bDropped = m_pOwner->OnDrop(CWnd::FromHandle(m_pOwner->m_hWnd), pData, dwEffect, m_pOwner->ToClient(pt));
    else
        m_pOwner->OnDragLeave(CWnd::FromHandle(m_pOwner->m_hWnd));
    if (pdwEffect)
        *pdwEffect = bDropped ? dwEffect : DROPEFFECT_NONE;
    m_pOwner->m_pDataObject = nullptr;
    m_pOwner->m_dwLastEffect = DROPEFFECT_NONE;
    return S_OK;
}
