// The tear-off strip of a popup bar: its place in the layout, its hot
// tracking and the drag that turns the menu into a floating toolbar.
#include "CXTPPopupBar.h"

#include "CDC.h"
#include "CXTPCommandBars.h"
#include "CXTPControl.h"
#include "CXTPControls.h"
#include "CXTPMouseTracker.h"
#include "CXTPPaintManager.h"
#include "CXTPToolBar.h"
#include "XTPControlLayout.h"

namespace
{
// Id of the timer that polls the cursor while the strip may be hot; the strip is polled every 80
// ms.
const UINT_PTR kTimerTearOff = 5003;
const UINT kTearOffIntervalMs = 80;
// Margin in pixels around the strip inside which the drag still counts as inside the menu. It is
// also how far above the cursor the torn-off toolbar's top edge sits.
const int kTearOffZone = 10;
const UINT kMsgTearOff = 0x2867;
const int kExpandButtonId = 9150;
} // namespace

// Only records the settings; the strip gets a rectangle once the layout calls PlaceTearOffRect.
void CXTPPopupBar::SetTearOffPopup(LPCTSTR lpszCaption, UINT nID, int nWidth)
{
    m_bTearOffPopup = TRUE;
    m_strTearOffCaption = lpszCaption;
    m_nTearOffID = nID;
    m_nTearOffWidth = nWidth;
}

int CXTPPopupBar::TearOffGripperHeight()
{
    if (!m_bTearOffPopup)
        return 0;
    // The height is measured by asking the paint manager to draw the gripper into an empty
    // rectangle on the window's DC and taking the returned cy.
    HDC hDC = ::GetDC(GetSafeHwnd());
    const int nHeight = GetPaintManager()->DrawTearOffGripper(CDC::FromHandle(hDC), CRect(), FALSE, FALSE).cy;
    ::ReleaseDC(GetSafeHwnd(), hDC);
    return nHeight;
}

void CXTPPopupBar::PlaceTearOffRect(int nWidth, const CRect& rcBorders)
{
    if (!m_bTearOffPopup)
    {
        m_rcTearOff.SetRectEmpty();
        return;
    }
    // The strip ends at the top border and inset by the side borders. Example: nWidth 150, borders
    // left 2, right 2, top 12 and a gripper 8 high give x 2..148, y 4..12.
    m_rcTearOff = CRect(rcBorders.left, rcBorders.top - TearOffGripperHeight(), nWidth - rcBorders.right, rcBorders.top);
}

// Entering the strip clears the selection, closes the open submenu and
// starts the hover timer that lights the strip.
void CXTPPopupBar::OnTearOffMouseMove(CPoint point)
{
    // An already hot strip returns early, so moves inside it do not restart the timer; customize
    // mode disables the strip.
    if (!m_bTearOffPopup || IsCustomizeMode() || m_bTearOffHot || !m_rcTearOff.PtInRect(point))
        return;
    // Closes the open submenu before the selection is cleared.
    SetPopuped(-1);
    SetSelected(-1);
    m_nTearOffTimer = SetTimer(kTimerTearOff, kTearOffIntervalMs, nullptr);
}

// The cursor is polled rather than taken from mouse messages, so leaving the window is noticed
// too. The strip stays hot during a drag, and the timer stops only when the strip cools.
void CXTPPopupBar::OnTearOffTimer()
{
    CPoint point;
    ::GetCursorPos(&point);
    ::ScreenToClient(GetSafeHwnd(), &point);
    const BOOL bOver = m_rcTearOff.PtInRect(point);
    if (!m_bTearOffHot && bOver)
    {
        m_bTearOffHot = TRUE;
        Redraw();
    }
    else if (m_bTearOffHot && !bOver && !m_bTearOffTracking)
    {
        m_bTearOffHot = FALSE;
        Redraw();
        KillTimer(kTimerTearOff);
        m_nTearOffTimer = 0;
    }
}

// One move of the drag: the menu shows only inside the zone around the
// strip; outside it the floating toolbar is made (or shown) and follows the
// cursor; back inside, the toolbar is hidden and forgotten.
void CXTPPopupBar::MoveTearOff(CPoint ptScreen, const CRect& rcZone, BOOL& bInside)
{
    CXTPCommandBars* pCommandBars = GetCommandBars();
    // bInside is the caller's drag state, and the menu window is shown or hidden only when it
    // changes.
    const BOOL bNowInside = rcZone.PtInRect(ptScreen);
    if (bNowInside != bInside)
    {
        ::ShowWindow(GetSafeHwnd(), bNowInside ? SW_SHOWNA : SW_HIDE);
        bInside = bNowInside;
    }
    BOOL bJustMade = FALSE;
    // A toolbar is looked up or made only while none is out. An existing toolbar with the tear-off
    // id is floated and shown again; otherwise a new custom toolbar is filled with clones.
    if (!bNowInside && !m_pTearOffBar && pCommandBars)
    {
        CXTPToolBar* pBar = pCommandBars->GetToolBar(m_nTearOffID);
        if (pBar)
        {
            pBar->SetPosition(xtpBarFloating);
            pBar->SetVisible(TRUE);
            pCommandBars->RecalcFrameLayout(FALSE);
        }
        else if ((pBar = pCommandBars->AddCustomToolBar(m_strTearOffCaption, m_nTearOffID, TRUE)) != nullptr)
        {
            pBar->SetMRUWidth(m_nTearOffWidth);
            // Every control but the expand button is cloned. The scroll and expand hide flags are
            // cleared so items hidden in the menu appear on the toolbar.
            for (int i = 0; i < GetControlCount(); ++i)
            {
                CXTPControl* pControl = GetControl(i);
                if (pControl->GetID() == kExpandButtonId)
                    continue;
                if (CXTPControl* pCopy = pBar->GetControls()->AddClone(pControl, -1, TRUE))
                {
                    pCopy->SetHideFlag(xtpHideScroll, FALSE);
                    pCopy->SetHideFlag(xtpHideExpand, FALSE);
                }
            }
        }
        if (pBar)
        {
            m_pTearOffBar = pBar;
            if (CWnd* pSite = GetSite())
                if (pSite->GetSafeHwnd())
                    ::SendMessageA(pSite->GetSafeHwnd(), kMsgTearOff, reinterpret_cast<WPARAM>(pBar),
                                   reinterpret_cast<LPARAM>(this));
            // The size is computed once, at the MRU width, and reused for every later move of this
            // drag.
            m_szTearOff = pBar->CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH | LM_COMMIT);
            bJustMade = TRUE;
        }
    }
    else if (bNowInside && m_pTearOffBar)
    {
        // Back inside, the toolbar is only hidden. A later exit finds it again by id through
        // GetToolBar.
        CXTPToolBar* pBar = m_pTearOffBar;
        m_pTearOffBar = nullptr;
        pBar->SetVisible(FALSE);
    }
    // Example: with a toolbar 200 wide and the cursor at (500, 300), the toolbar's top-left corner
    // goes to (400, 290).
    if (m_pTearOffBar && m_pTearOffBar->GetSafeHwnd())
    {
        ::SetWindowPos(m_pTearOffBar->GetSafeHwnd(), nullptr, ptScreen.x - m_szTearOff.cx / 2, ptScreen.y - kTearOffZone,
                       m_szTearOff.cx, m_szTearOff.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        if (bJustMade)
        {
            // Only on the first placement are the control states refreshed and the toolbar
            // repainted.
            m_pTearOffBar->OnIdleUpdate(FALSE, TRUE);
            m_pTearOffBar->Redraw();
        }
    }
}

// The drag runs under mouse capture until the button is released, Esc is
// pressed or the capture is lost; a quit is posted again and ends it.
BOOL CXTPPopupBar::TrackTearOff()
{
    HWND hWnd = GetSafeHwnd();
    HWND hCapture = ::GetCapture();
    // Refuses to drag while another window holds the capture.
    if (!hWnd || (hCapture && hCapture != hWnd))
        return FALSE;
    // The zone is the strip in screen coordinates, grown by 10 pixels on each side.
    CRect rcZone = m_rcTearOff;
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcZone), 2);
    rcZone.InflateRect(kTearOffZone, kTearOffZone);
    CXTPCommandBars* pCommandBars = GetCommandBars();
    // These references keep the bar and its container alive while dispatched messages run; they
    // are dropped at the end.
    if (pCommandBars)
        pCommandBars->InternalAddRef();
    InternalAddRef();
    ::SetCapture(hWnd);
    // The drag starts on the strip, so inside; the impossible last point makes the first move
    // always count.
    BOOL bInside = TRUE;
    CPoint ptLast(-32768, -32768);
    while (::IsWindow(hWnd) && ::GetCapture() == hWnd)
    {
        MSG msg;
        // Pending paints first, so the windows under the drag stay drawn.
        while (::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
            ::DispatchMessageA(&msg);
        // WM_QUIT is posted again so the outer message loop also ends.
        if (!::GetMessageA(&msg, nullptr, 0, 0))
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_CAPTURECHANGED)
            break;
        if (msg.message == WM_KEYDOWN)
        {
            if (msg.wParam == VK_ESCAPE)
                break;
            // Keys other than Esc are swallowed during the drag.
            continue;
        }
        if (msg.message == WM_MOUSEMOVE)
        {
            CPoint point(msg.pt.x, msg.pt.y);
            if (point != ptLast)
            {
                ptLast = point;
                MoveTearOff(point, rcZone, bInside);
            }
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    // A toolbar still out, whether the drag ended by release, Esc or lost capture, keeps the
    // tear-off and closes every popup. Otherwise a menu hidden outside the zone is shown again.
    const BOOL bTornOff = m_pTearOffBar != nullptr;
    m_pTearOffBar = nullptr;
    if (bTornOff && pCommandBars)
        pCommandBars->CloseAllPopups();
    else if (::IsWindow(hWnd) && !bInside)
        ::ShowWindow(hWnd, SW_SHOWNA);
    // The result is read while the references taken above still hold the bar and its container.
    const BOOL bGone = !::IsWindow(hWnd) || !GetSafeHwnd();
    InternalRelease();
    if (pCommandBars)
        pCommandBars->InternalRelease();
    return bGone;
}
