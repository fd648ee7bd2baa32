/*
 * Hosts an existing window inside a command-bar control. SetControl records the window's outer
 * size and hooks it with the control's sink through the window hook registry. The next SetRect
 * then makes the window a child of the bar and moves it inside the borders. UpdateVisibility shows
 * or hides the window to match the bar, the control's hide state and the vertical-layout flag. The
 * sink passes mouse moves on to the bar; on WM_DESTROY it makes the control drop the handle, so
 * sizing, drawing and clicks fall back to the button's handling. Loading a nonzero ControlId looks
 * for a window to attach.
 */
#include "CXTPControlCustom.h"

#include "CArchive.h"
#include "CControlBar.h"
#include "CXTPCommandBar.h"
#include "CXTPCommandBars.h"
#include "CXTPPropExchange.h"
#include "CXTPToolBar.h"

#include <cstring>

IMPLEMENT_SERIAL(CXTPControlCustom, CXTPControlButton, VERSIONABLE_SCHEMA | 23)

CXTPControlCustom::CXTPControlCustom()
{
    m_dwFlags |= xtpFlagNoCustomize;
}

CXTPControlCustom::~CXTPControlCustom()
{
    // Unhooks m_sink from every window it is registered on, so no hooked window calls back into a
    // destroyed control.
    GetWindowHookRegistry()->RemoveSinkEverywhere(&m_sink);
}

void CXTPControlCustom::SetControl(HWND hWnd)
{
    // The previous window is unhooked first, so through SetControl the sink is registered on at
    // most one window.
    if (m_hWndControl)
        GetWindowHookRegistry()->RemoveHook(m_hWndControl, &m_sink);
    // A null or invalid handle leaves the control without a window, so it sizes and draws as a
    // button.
    m_hWndControl = hWnd && ::IsWindow(hWnd) ? hWnd : nullptr;
    if (!m_hWndControl)
        return;
    CRect rc;
    ::GetWindowRect(m_hWndControl, &rc);
    // The window's current outer size becomes the reserved size, and GetSize adds the borders to
    // it: a 120x22 window with 2-pixel borders all round asks for 124x26.
    m_szControl = rc.Size();
    GetWindowHookRegistry()->SetHook(m_hWndControl, &m_sink);
    // The next placement re-parents the window.
    m_rcControl.SetRectEmpty();
    // Asks the bar for a new layout so the new size takes effect.
    DelayLayoutParent();
}

// Returns 0 for every message; a mouse move is only copied to the bar.
int CXTPControlCustom::CHostSink::OnHookMessage(HWND hWnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT&)
{
    if (message == WM_DESTROY)
    {
        m_pOwner->OnControlDestroyed();
        return 0;
    }
    CXTPCommandBar* pBar = m_pOwner->GetParent();
    if (message == WM_MOUSEMOVE && pBar && pBar->GetSafeHwnd())
    {
        // The coordinates are sign-extended through short, so points left of or above the window
        // keep their negative values; they are then mapped into the bar's client space before
        // being sent.
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ::MapWindowPoints(hWnd, pBar->GetSafeHwnd(), &pt, 1);
        ::SendMessageA(pBar->GetSafeHwnd(), WM_MOUSEMOVE, wParam, MAKELPARAM(pt.x, pt.y));
    }
    return 0;
}

// The hosted window goes (with the bar's window, or by its owner): the
// control gives up its handle and its room and acts as a button.
void CXTPControlCustom::OnControlDestroyed()
{
    if (m_hWndControl)
        GetWindowHookRegistry()->RemoveHook(m_hWndControl, &m_sink);
    // With the handle cleared, GetSize, Draw and OnClick take the button paths.
    m_hWndControl = nullptr;
    // The layout drops the reserved window size, and the redraw paints the button in its place.
    DelayLayoutParent();
    RedrawParent(FALSE);
}

void CXTPControlCustom::SetEnabled(int bEnabled)
{
    CXTPControlButton::SetEnabled(bEnabled);
    // Uses GetEnabled after the base class has stored the value, rather than bEnabled directly.
    if (m_hWndControl)
        ::EnableWindow(m_hWndControl, GetEnabled());
}

void CXTPControlCustom::UpdateVisibility()
{
    if (!m_hWndControl)
        return;
    const HWND hWndBar = m_pParent ? m_pParent->GetSafeHwnd() : nullptr;
    // The window is shown only when the bar has a visible window, the control is visible and the
    // layout has not hidden it for a vertical dock; in every other case it is hidden.
    const BOOL bShow = hWndBar && m_bVisibleInLayout && IsVisible() && ::IsWindowVisible(hWndBar);
    ::SetWindowPos(m_hWndControl, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void CXTPControlCustom::SetRect(CRect rcControl)
{
    const HWND hWndBar = m_pParent ? m_pParent->GetSafeHwnd() : nullptr;
    // An unchanged rectangle needs no move when there is no window or the window is already the
    // bar's child, only a visibility update; a window not yet re-parented always goes on.
    if (rcControl == m_rcControl && (!m_hWndControl || ::GetParent(m_hWndControl) == hWndBar))
    {
        UpdateVisibility();
        return;
    }
    m_rcControl = rcControl;
    if (!m_hWndControl || !::IsWindow(m_hWndControl) || !hWndBar)
        return;
    ::SetParent(m_hWndControl, hWndBar);
    // WS_POPUP is swapped for WS_CHILD after SetParent, so the window acts as a child of the bar
    // and moves with it.
    const LONG nStyle = ::GetWindowLongA(m_hWndControl, GWL_STYLE);
    ::SetWindowLongA(m_hWndControl, GWL_STYLE, (nStyle & ~WS_POPUP) | WS_CHILD);
    ::MoveWindow(m_hWndControl, rcControl.left + m_rcBorders.left, rcControl.top + m_rcBorders.top,
                 rcControl.Width() - m_rcBorders.left - m_rcBorders.right,
                 rcControl.Height() - m_rcBorders.top - m_rcBorders.bottom, TRUE);
    UpdateVisibility();
}

void CXTPControlCustom::SetHideFlags(DWORD dwFlags)
{
    // The same flags cause no visibility update and no layout pass.
    if (dwFlags == m_dwHideFlags)
        return;
    CXTPControlButton::SetHideFlags(dwFlags);
    UpdateVisibility();
    DelayLayoutParent();
}

CSize CXTPControlCustom::GetSize(CDC* pDC)
{
    // With m_bVisibleInLayout cleared (the button option on a vertical dock), the control sizes as
    // a button.
    if (m_hWndControl && m_bVisibleInLayout)
        return CSize(m_szControl.cx + m_rcBorders.left + m_rcBorders.right,
                     m_szControl.cy + m_rcBorders.top + m_rcBorders.bottom);
    return CXTPControlButton::GetSize(pDC);
}

void CXTPControlCustom::Draw(CDC* pDC)
{
    // A visible hosted window paints its own area, so the button face is not drawn beneath it.
    if (m_hWndControl && ::IsWindowVisible(m_hWndControl))
        return;
    CXTPControlButton::Draw(pDC);
}

// Vertically docked bars: option 0 hides the control with hide flag 4 (the
// bit that ribbon groups use for their own hiding), option 2 hides only the
// window.
void CXTPControlCustom::PrepareLayout(DWORD dwMode)
{
    const BOOL bVertical = (dwMode & LM_VERTDOCK) != 0;
    if (m_nVerticalOptions == xtpVerticalHide)
        SetHideFlags(bVertical ? (m_dwHideFlags | xtpHideRibbonGroup) : (m_dwHideFlags & ~xtpHideRibbonGroup));
    else if (m_nVerticalOptions == xtpVerticalButton)
    {
        // Only the window's visibility changes; the control keeps its place and takes a button's
        // size.
        m_bVisibleInLayout = !bVertical;
        UpdateVisibility();
    }
}

void CXTPControlCustom::DoPropExchange(CXTPPropExchange* pPX)
{
    CXTPControlButton::DoPropExchange(pPX);
    PX_Rect(pPX, "Borders", m_rcBorders, CRect(0, 0, 0, 0));
    PX_Size(pPX, "ControlSize", m_szControl, CSize(0, 0));
    LONG nOptions = m_nVerticalOptions;
    PX_Long(pPX, "VerticalOptions", nOptions, xtpVerticalHide);
    m_nVerticalOptions = nOptions;
    // ControlId is exchanged only from schema 6 on; older data keeps the current id.
    if (pPX->GetSchema() > 5)
    {
        LONG nId = m_nControlId;
        PX_Long(pPX, "ControlId", nId, 0);
        m_nControlId = nId;
    }
    // Only loading with a nonzero id looks for a window to host.
    if (!pPX->IsLoading() || m_nControlId == 0)
        return;
    const XTP_COMMANDBARS_PROPEXCHANGE_PARAM* pParam =
        static_cast<const XTP_COMMANDBARS_PROPEXCHANGE_PARAM*>(pPX->GetParam());
    // Without the command bars in the exchange parameter, no window is looked up.
    if (pParam && pParam->pCommandBars)
        AttachByControlId(pParam->pCommandBars);
}

// The window with the loaded id: in the site window, then in each bar.
void CXTPControlCustom::AttachByControlId(CXTPCommandBars* pCommandBars)
{
    HWND hWnd = nullptr;
    if (CWnd* pSite = pCommandBars->GetSite())
        hWnd = ::GetDlgItem(pSite->GetSafeHwnd(), m_nControlId);
    // Stops at the first bar that has a child with the id; a match in the site window comes before
    // any bar.
    for (int i = 0; !hWnd && i < pCommandBars->GetCount(); i++)
    {
        CXTPToolBar* pBar = pCommandBars->GetAt(i);
        if (pBar && pBar->GetSafeHwnd())
            hWnd = ::GetDlgItem(pBar->GetSafeHwnd(), m_nControlId);
    }
    if (hWnd && IsAttachable(hWnd))
        SetControl(hWnd);
}

BOOL CXTPControlCustom::IsAttachable(HWND hWnd)
{
    if (!hWnd || !::IsWindow(hWnd))
        return FALSE;
    // A class name longer than the buffer is cut short, and then matches neither name checked.
    char szClass[64] = {};
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    if (::lstrcmpiA(szClass, "MDIClient") == 0 || ::lstrcmpiA(szClass, "msctls_statusbar32") == 0)
        return FALSE;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    // Only windows that have a permanent MFC object are tested for the two bar classes.
    if (pWnd && (dynamic_cast<CControlBar*>(pWnd) || dynamic_cast<CXTPCommandBar*>(pWnd)))
        return FALSE;
    // A window that already carries a CHostSink belongs to another custom control, so it is
    // refused.
    if (CXTPHookedWindow* pRecord = GetWindowHookRegistry()->Lookup(hWnd))
    {
        for (INT_PTR i = 0; i < pRecord->GetSize(); i++)
        {
            if (dynamic_cast<CHostSink*>(static_cast<CXTPWindowHookSink*>(pRecord->GetAt(i))))
                return FALSE;
        }
    }
    return TRUE;
}

void CXTPControlCustom::Copy(CXTPControl* pControl, BOOL bRecursive)
{
    CXTPControlButton::Copy(pControl, bRecursive);
    CXTPControlCustom* pCustom = dynamic_cast<CXTPControlCustom*>(pControl);
    if (!pCustom)
        return;
    m_rcBorders = pCustom->m_rcBorders;
    m_nVerticalOptions = pCustom->m_nVerticalOptions;
    m_nControlId = pCustom->m_nControlId;
    // SetControl hooks the same window under this control's sink and reads the size again from the
    // window.
    SetControl(pCustom->m_hWndControl);
    // The source's recorded size then overwrites that, so a size set with SetSize carries over.
    m_szControl = pCustom->m_szControl;
}

void CXTPControlCustom::OnClick(BOOL bKeyboard, CPoint pt)
{
    // In customize mode the click goes to the button handling even over a shown window; otherwise
    // the window takes its own clicks.
    if (m_hWndControl && ::IsWindowVisible(m_hWndControl) && !IsCustomizeMode())
        return;
    CXTPControlButton::OnClick(bKeyboard, pt);
}

BOOL CXTPControlCustom::CanDropInCustomize(CXTPCommandBar* pCommandBar, CPoint, DWORD)
{
    // While customizing, the control may be dropped only onto popup bars.
    return pCommandBar && pCommandBar->GetType() == xtpBarTypePopup;
}

void CXTPControlCustom::OnRemoved()
{
    if (m_hWndControl)
        ::ShowWindow(m_hWndControl, SW_HIDE);
    CXTPControlButton::OnRemoved();
}

void CXTPControlCustom::OnActionChanged(int nProperty)
{
    // Only property 2 leads to a visibility update of the hosted window; every other property is
    // ignored.
    if (nProperty == 2)
        UpdateVisibility();
}
