/*
 * Provides the common base for bars docked along a frame's edges: a bar registers with its parent
 * frame when created and leaves it when destroyed. The frame's layout pass sends WM_SIZEPARENT,
 * and each visible, aligned bar measures itself through CalcDynamicLayout, which by default
 * reaches CalcFixedLayout and CalcInsideRect, then cuts its strip from the free rectangle. Show
 * and hide requests can wait in m_nStateFlags until WM_IDLEUPDATECMDUI carries them out, and that
 * message also has the bar update its items' command states through OnUpdateCmdUI.
 */
#include "CControlBar.h"

#include "AfxWindowMessages.h"
#include "CDC.h"
#include "CWinThread.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

namespace {

// The width of a CBRS_BORDER_ edge: a highlight and a shadow line.
const int kBorderWidth = 2;

} // namespace

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

BOOL CControlBar::PreCreateWindow(CREATESTRUCTA& cs)
{
    // Bars must not be painted over by their siblings or the frame.
    cs.style |= WS_CLIPSIBLINGS;
    return TRUE;
}

int CControlBar::OnCreate(LPCREATESTRUCTA)
{
    // The default handling runs first; -1 there fails creation and the bar never registers with a
    // frame.
    if (Default() == -1)
        return -1;
    m_pDockSite = GetParentFrame();
    if (m_pDockSite)
        m_pDockSite->AddControlBar(this);
    return 0;
}

void CControlBar::OnDestroy()
{
    // Unregisters before default destruction; clearing m_pDockSite makes GetDockingFrame fall back
    // to the parent frame afterwards.
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
    m_pDockSite = nullptr;
    Default();
}

void CControlBar::PostNcDestroy()
{
    // PostNcDestroy is the window's last message, so only a bar made with new and with
    // m_bAutoDelete set may delete itself here.
    if (m_bAutoDelete)
        delete this;
}

CFrameWnd* CControlBar::GetDockingFrame() const
{
    return m_pDockSite ? m_pDockSite : GetParentFrame();
}

BOOL CControlBar::IsVisible() const
{
    // A pending hide wins over the style and a pending show counts as visible, so layout sees the
    // state the bar is about to have.
    if (m_nStateFlags & delayHide)
        return FALSE;
    return (m_nStateFlags & delayShow) || (GetStyle() & WS_VISIBLE);
}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom)
{
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

void CControlBar::DelayShow(BOOL bShow)
{
    // Clearing both first means the last call wins; a request that matches the current style
    // leaves nothing pending, so DelayShow(TRUE) on a visible bar just cancels a pending hide.
    m_nStateFlags &= ~(delayHide | delayShow);
    BOOL bVisible = (GetStyle() & WS_VISIBLE) != 0;
    if (bShow && !bVisible)
        m_nStateFlags |= delayShow;
    else if (!bShow && bVisible)
        m_nStateFlags |= delayHide;
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    if (m_dwStyle & CBRS_BORDER_LEFT)
        rect.left += kBorderWidth;
    if (m_dwStyle & CBRS_BORDER_TOP)
        rect.top += kBorderWidth;
    if (m_dwStyle & CBRS_BORDER_RIGHT)
        rect.right -= kBorderWidth;
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        rect.bottom -= kBorderWidth;
    // The border widths run along the bar: a vertical bar turns them.
    if (bHorz)
    {
        rect.left += m_cxLeftBorder;
        rect.top += m_cyTopBorder;
        rect.right -= m_cxRightBorder;
        rect.bottom -= m_cyBottomBorder;
    }
    else
    {
        // Example: a vertical bar with m_cxLeftBorder 6 and m_cyTopBorder 2 is inset 2 on the left
        // and 6 at the top.
        rect.left += m_cyTopBorder;
        rect.top += m_cxLeftBorder;
        rect.right -= m_cyBottomBorder;
        rect.bottom -= m_cxRightBorder;
    }
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CRect inside;
    CalcInsideRect(inside, bHorz);
    // Negating the shrunk rectangle gives the borders' total: with both side edges and 6-pixel cx
    // borders, an empty rectangle shrinks to width -16, so cx is 16.
    CSize size(-inside.Width(), -inside.Height());
    // A stretched bar asks for 32767 along its length; OnSizeParent clamps that to the free space.
    if (bStretch && bHorz)
        size.cx = 32767;
    if (bStretch && !bHorz)
        size.cy = 32767;
    return size;
}

CSize CControlBar::CalcDynamicLayout(int, DWORD nMode)
{
    // Only LM_STRETCH and LM_HORZ reach the fixed layout; the length argument and other mode bits
    // are ignored.
    return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZ) != 0);
}

void CControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    AFX_SIZEPARENTPARAMS* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    DWORD dwStyle = m_dwStyle;
    // Hidden, floating or unaligned bars take no space from the frame.
    if (!(GetStyle() & WS_VISIBLE) || (dwStyle & CBRS_FLOATING) || !(dwStyle & CBRS_ALIGN_ANY))
        return 0;

    DWORD dwMode = lpLayout->bStretch ? LM_STRETCH : 0;
    if ((dwStyle & CBRS_SIZE_DYNAMIC) && (dwStyle & CBRS_FLOATING))
        dwMode |= LM_HORZ | LM_MRUWIDTH;
    else if (dwStyle & CBRS_ORIENT_HORZ)
        dwMode |= LM_HORZ | LM_HORZDOCK;
    else
        dwMode |= LM_VERTDOCK;
    CSize size = CalcDynamicLayout(-1, dwMode);

    CRect free(lpLayout->rect);
    // The bar can never be bigger than the space still free.
    size.cx = std::min(size.cx, static_cast<LONG>(free.Width()));
    size.cy = std::min(size.cy, static_cast<LONG>(free.Height()));
    CRect rect = free;
    // Example: free rectangle 0,0 to 800,600 and a top bar 28 high: the bar gets 0 to 28 and the
    // free top moves to 28 for the next bar.
    if (dwStyle & CBRS_ORIENT_HORZ)
    {
        lpLayout->sizeTotal.cy += size.cy;
        lpLayout->sizeTotal.cx = std::max(lpLayout->sizeTotal.cx, size.cx);
        if (dwStyle & CBRS_ALIGN_TOP)
        {
            rect.bottom = rect.top + size.cy;
            lpLayout->rect.top += size.cy;
        }
        else
        {
            rect.top = rect.bottom - size.cy;
            lpLayout->rect.bottom -= size.cy;
        }
    }
    else
    {
        lpLayout->sizeTotal.cx += size.cx;
        lpLayout->sizeTotal.cy = std::max(lpLayout->sizeTotal.cy, size.cy);
        if (dwStyle & CBRS_ALIGN_LEFT)
        {
            rect.right = rect.left + size.cx;
            lpLayout->rect.left += size.cx;
        }
        else
        {
            rect.left = rect.right - size.cx;
            lpLayout->rect.right -= size.cx;
        }
    }
    // Without a deferred-position handle the pass only measures: the free rectangle and total
    // change but the window stays put.
    if (lpLayout->hDWP)
        AfxRepositionWindow(lpLayout, m_hWnd, rect);
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // A delayed show or hide happens now, and the frame lays out again.
    if (m_nStateFlags & (delayHide | delayShow))
    {
        UINT nShow = (m_nStateFlags & delayShow) ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
        m_nStateFlags &= ~(delayHide | delayShow);
        // Only showing or hiding; position, size, z-order and activation stay.
        SetWindowPos(nullptr, 0, 0, 0, 0, nShow | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The bar's space changed, so the frame must lay out again.
        if (CFrameWnd* pFrame = GetDockingFrame())
            pFrame->DelayRecalcLayout();
    }
    if (!(GetStyle() & WS_VISIBLE))
        return 0;
    // The owner serves as command target only when it is a frame; otherwise the parent frame is
    // used.
    CFrameWnd* pTarget = dynamic_cast<CFrameWnd*>(GetOwner());
    if (!pTarget || !pTarget->IsFrameWnd())
        pTarget = GetParentFrame();
    if (pTarget)
        OnUpdateCmdUI(pTarget, static_cast<BOOL>(wParam));
    return 0;
}

void CControlBar::DrawBorders(CDC* pDC, CRect& rect)
{
    // Each edge is a shadow line outside and a highlight line inside.
    COLORREF clrHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
    if (m_dwStyle & CBRS_BORDER_TOP)
    {
        // Top and bottom go first at full width; left and right then span only the height left, so
        // the corners belong to the horizontal edges.
        pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 1, clrShadow);
        pDC->FillSolidRect(rect.left, rect.top + 1, rect.Width(), 1, clrHighlight);
        rect.top += kBorderWidth;
    }
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
    {
        pDC->FillSolidRect(rect.left, rect.bottom - 2, rect.Width(), 1, clrShadow);
        pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, clrHighlight);
        rect.bottom -= kBorderWidth;
    }
    if (m_dwStyle & CBRS_BORDER_LEFT)
    {
        pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), clrShadow);
        pDC->FillSolidRect(rect.left + 1, rect.top, 1, rect.Height(), clrHighlight);
        rect.left += kBorderWidth;
    }
    if (m_dwStyle & CBRS_BORDER_RIGHT)
    {
        pDC->FillSolidRect(rect.right - 2, rect.top, 1, rect.Height(), clrShadow);
        pDC->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), clrHighlight);
        // Each drawn edge also shrinks rect, so the caller gets back the area inside the borders.
        rect.right -= kBorderWidth;
    }
}
