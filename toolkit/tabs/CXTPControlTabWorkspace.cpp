/*
 * Lets a command-bar button act as the tab strip of an MDI tab client. The strip sends its host,
 * layout, redraw and position questions to the control's command bar. While bound, the control
 * passes layout, sizing, painting, tooltips and the mouse to the strip and the tab paint manager;
 * unbound, it behaves as its button base. SetRect lays out again only when the rectangle changed
 * or OnLayoutChanged marked the layout dirty. Removing or destroying a bound control unlinks it
 * from the client and empties the strip.
 */
#include "CXTPControlTabWorkspace.h"

#include "CArchive.h"
#include "CXTPCommandBar.h"
#include "CXTPTabAppearanceSet.h"
#include "CXTPTabPaintManager.h"

IMPLEMENT_SERIAL(CXTPControlTabWorkspace, CXTPControlButton, VERSIONABLE_SCHEMA | 23)

namespace
{

const int kDefaultWidth = 220;
const DWORD kControlFlags = 0x12;

HWND BarWindow(CXTPCommandBar* pBar)
{
    return pBar ? pBar->m_hWnd : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// The strip

CWnd* CXTPControlTabWorkspaceStrip::GetHostWindow() const
{
    return m_pControl->GetParent();
}

// The dirty mark makes the next SetRect lay out again even when the bar hands back the same
// rectangle. The bar is then asked to recalculate, and the control's current rectangle is redrawn
// without animation.
void CXTPControlTabWorkspaceStrip::OnLayoutChanged()
{
    m_pControl->m_bLayoutDirty = TRUE;
    if (CXTPCommandBar* pBar = m_pControl->GetParent())
        pBar->OnRecalcLayout();
    const CRect rc = m_pControl->GetRect();
    RedrawControl(&rc, FALSE);
}

void CXTPControlTabWorkspaceStrip::RedrawControl(const RECT* lpRect, BOOL bAnimate)
{
    if (CXTPCommandBar* pBar = m_pControl->GetParent())
        pBar->Redraw(lpRect, bAnimate);
}

// Maps the bar's dock side to a tab position. With no bar, or with any bar position other than
// bottom, left or right (a popup as well), the tabs sit on top.
int CXTPControlTabWorkspaceStrip::GetPosition() const
{
    CXTPCommandBar* pBar = m_pControl->GetParent();
    switch (pBar ? pBar->GetPosition() : xtpBarTop)
    {
    case xtpBarBottom:
        return xtpTabPositionBottom;
    case xtpBarLeft:
        return xtpTabPositionLeft;
    case xtpBarRight:
        return xtpTabPositionRight;
    default:
        return xtpTabPositionTop;
    }
}

// ---------------------------------------------------------------------------
// The control

CXTPControlTabWorkspace::CXTPControlTabWorkspace()
{
    m_nWidth = kDefaultWidth;
    m_dwFlags = kControlFlags;
}

// A control destroyed while still bound unlinks itself first, so the client does not keep a
// workspace pointer into the freed strip.
CXTPControlTabWorkspace::~CXTPControlTabWorkspace()
{
    if (IsBound())
        OnRemoved();
}

// Both links must hold: the strip names a client, and that client's control workspace is this
// strip. A client that has taken another workspace leaves this control unbound, even though the
// strip still points at it.
BOOL CXTPControlTabWorkspace::IsBound() const
{
    return m_strip.m_pTabClientWnd && m_strip.m_pTabClientWnd->m_pControlWorkspace == &m_strip;
}

// No tip in these cases: no tab under the point, no paint manager, tips turned off, or tips for
// truncated tabs only and this tab's length covers its content. The hit code is the tab index plus
// one, so the first tab reports 1, and the tip rectangle is the tab's own.
CString CXTPControlTabWorkspace::GetTooltip(LPPOINT pPoint, LPRECT lpRectTip, INT_PTR* nHit) const
{
    if (!IsBound())
        return CXTPControlButton::GetTooltip(pPoint, lpRectTip, nHit);
    CXTPTabPaintManager* pPaintManager = m_strip.GetPaintManager();
    CXTPTabManagerItem* pItem = pPoint ? m_strip.HitTest(*pPoint) : nullptr;
    if (!pItem || !pPaintManager || pPaintManager->m_nToolTipMode == xtpTabToolTipNever)
        return CString();
    if (pPaintManager->m_nToolTipMode == xtpTabToolTipTruncatedOnly && pItem->GetLength() >= pItem->GetContentLength())
        return CString();
    CString strTip = m_strip.GetItemTooltip(pItem);
    if (strTip.IsEmpty())
        return strTip;
    if (nHit)
        *nHit = pItem->GetIndex() + 1;
    if (lpRectTip)
        *lpRectTip = pItem->GetRect();
    return strTip;
}

// The dirty flag is cleared before the early returns. A layout skipped for want of a paint manager
// or a bar window is not retried until the rectangle changes or the layout is marked dirty again.
void CXTPControlTabWorkspace::SetRect(CRect rcControl)
{
    if (rcControl == m_rcControl && !m_bLayoutDirty)
        return;
    m_rcControl = rcControl;
    m_bLayoutDirty = FALSE;
    CXTPTabPaintManager* pPaintManager = m_strip.GetPaintManager();
    CXTPCommandBar* pBar = GetParent();
    if (!pPaintManager || !BarWindow(pBar))
        return;
    CClientDC dc(pBar);
    pPaintManager->LayoutTabStrip(&m_strip, &dc, rcControl);
}

// The thickness is the header height, plus 2 with a static frame. On left, right and popup bars
// the two sides swap: a 24-pixel header at the default width is 24 by 220 there, and 220 by 24 on
// a top bar.
CSize CXTPControlTabWorkspace::GetSize(CDC* pDC)
{
    CXTPTabPaintManager* pPaintManager = m_strip.GetPaintManager();
    if (!pPaintManager)
        return CXTPControlButton::GetSize(pDC);
    int nHeight = pPaintManager->GetAppearanceSet()->GetHeaderHeight(&m_strip);
    if (pPaintManager->m_bStaticFrame)
        nHeight += 2;
    CXTPCommandBar* pBar = GetParent();
    const int nPosition = pBar ? pBar->GetPosition() : xtpBarTop;
    if (nPosition == xtpBarLeft || nPosition == xtpBarRight || nPosition == xtpBarPopup)
        return CSize(nHeight, m_nWidth);
    return CSize(m_nWidth, nHeight);
}

void CXTPControlTabWorkspace::Draw(CDC* pDC)
{
    CXTPTabPaintManager* pPaintManager = m_strip.GetPaintManager();
    if (!pPaintManager)
    {
        CXTPControlButton::Draw(pDC);
        return;
    }
    pPaintManager->PaintTabStrip(&m_strip, pDC, m_rcControl);
}

// A bound control ignores keyboard clicks. For a mouse click it sets both lock flags on the client
// before the strip handles the click against the bar window.
void CXTPControlTabWorkspace::OnClick(BOOL bKeyboard, CPoint pt)
{
    if (!IsBound())
    {
        CXTPControlButton::OnClick(bKeyboard, pt);
        return;
    }
    if (bKeyboard)
        return;
    m_strip.m_pTabClientWnd->m_bLockReposition = TRUE;
    m_strip.m_pTabClientWnd->m_bRefreshClickLock = TRUE;
    m_strip.PerformClick(BarWindow(GetParent()), pt, FALSE);
}

void CXTPControlTabWorkspace::OnMouseMove(CPoint point)
{
    if (IsBound())
        m_strip.PerformMouseMove(BarWindow(GetParent()), point);
}

// ForgetControlWorkspace is called while the link still holds; only then are the pointer cleared
// and the strip's items deleted, and the button base runs last.
void CXTPControlTabWorkspace::OnRemoved()
{
    if (IsBound())
    {
        m_strip.m_pTabClientWnd->ForgetControlWorkspace();
        // The tabs go back to the client at its next synchronisation; the
        // strip keeps no reference to it.
        m_strip.m_pTabClientWnd = nullptr;
        m_strip.DeleteAllItems();
    }
    CXTPControlButton::OnRemoved();
}

// The clone is created from the runtime class, so a derived control is cloned as its own class
// before Copy fills it.
CXTPControl* CXTPControlTabWorkspace::Clone(BOOL bRecursive)
{
    CXTPControl* pControl = static_cast<CXTPControl*>(GetRuntimeClass()->CreateObject());
    pControl->Copy(this, bRecursive);
    return pControl;
}
