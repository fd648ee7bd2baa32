/*
 * Draws and runs the scroll-left, scroll-right and optional close buttons at the right end of a
 * tab control's item row, inside either a subclassed existing child window or a child window this
 * object creates. SetOwner caches the tab control's handle, Attach chooses the window, and Show
 * and Reposition place it at GetButtonsRect; WM_WINDOWPOSCHANGED puts it back whenever something
 * else moves it. Each paint lays out the three button rectangles again and hands drawing to the
 * owner's classic look. A press is followed in a modal capture loop, and a held scroll button
 * steps the tab control through WM_HSCROLL on each pass while a repeat timer runs.
 */
#include "CXTTabCtrlButtons.h"

#include "CModuleState.h"
#include "CXTPDoubleBufferDC.h"
#include "CXTTabBaseTheme.h"
#include "CXTTabCtrl.h"
#include "XTPTabTracking.h"

#include <commctrl.h>

namespace
{

const char kButtonsClass[] = "XTTabCtrlButtons";
const UINT_PTR kRepeatTimer = 1;
const UINT kRepeatPeriodMs = 150;
const int kButtonWidth = 14;
const int kButtonHeight = 15;
// The two scroll buttons side by side, 2 x kButtonWidth.
const int kScrollWidth = 28;
const int kEdgeWidth = 10;
// Right margin of the scroll pair when there is no close button.
const int kRightGap = 5;

// Set while the handler puts the window back, so that its own move does
// not recurse.
bool g_bRepositioning = false;

} // namespace

// Slot order is what the getters rely on: index 0 close, 1 left, 2 right; each slot keeps a back
// pointer to this object.
CXTTabCtrlButtons::CXTTabCtrlButtons()
{
    const DWORD flags[] = {xtTabButtonClose, xtTabButtonLeft, xtTabButtonRight};
    for (int i = 0; i < 3; ++i)
    {
        m_buttons[i].dwFlags = flags[i];
        m_buttons[i].pButtons = this;
    }
}

CXTTabCtrlButtons::~CXTTabCtrlButtons()
{
    Detach();
}

void CXTTabCtrlButtons::SetOwner(CXTTabCtrlBase* pOwner)
{
    m_pOwner = pOwner;
    // Null when there is no owner or it has no tab control yet; every later SendMessage goes to
    // this handle.
    m_hWndTab = pOwner && pOwner->GetTabCtrl() ? pOwner->GetTabCtrl()->m_hWnd : nullptr;
    for (CXTTabCtrlButtonState& button : m_buttons)
        button.hWndTab = m_hWndTab;
}

void CXTTabCtrlButtons::Attach(CWnd* pUpDown)
{
    if (m_pOwner && m_pOwner->GetTabCtrl())
        SetOwner(m_pOwner);  // the tab window may have been made since
    // An up-down window that is not already ours: drop any earlier window and subclass this one
    // instead of creating a window.
    if (pUpDown && pUpDown->m_hWnd && pUpDown->m_hWnd != m_hWnd)
    {
        Detach();
        if (SubclassWindow(pUpDown->m_hWnd))
            m_hWndSubclassed = m_hWnd;
        return;
    }
    // Without an up-down window, a window is created once, and only when the tab window exists to
    // be its parent.
    if (m_hWnd || !m_hWndTab)
        return;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kButtonsClass;
    AfxRegisterClass(&wc);
    if (CreateEx(0, kButtonsClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), CWnd::FromHandle(m_hWndTab), 0))
        m_hWndOwn = m_hWnd;
}

void CXTTabCtrlButtons::Detach()
{
    if (!m_hWnd)
        return;
    // A window created here is destroyed; a subclassed one is only handed back, since it stays the
    // tab control's child.
    const BOOL bOwn = m_hWnd == m_hWndOwn;
    if (bOwn)
        DestroyWindow();
    else
        UnsubclassWindow();
    m_hWndOwn = nullptr;
    m_hWndSubclassed = nullptr;
}

BOOL CXTTabCtrlButtons::Show(BOOL bShow)
{
    // Repeating the current state does nothing; showing goes through Reposition so the window
    // lands in place, hiding only hides.
    if (bShow != m_bShow)
    {
        m_bShow = bShow;
        if (!bShow && m_hWnd)
            ShowWindow(SW_HIDE);
        else if (bShow && m_hWnd)
            Reposition();
    }
    return m_bShow;
}

int CXTTabCtrlButtons::GetRowHeight() const
{
    CRect rc;
    // Asks for item -1 first and, when that message fails, uses the first tab's rectangle; either
    // height is the row height.
    if (!::SendMessageA(m_hWndTab, TCM_GETITEMRECT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&rc)))
        ::SendMessageA(m_hWndTab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rc));
    return rc.Height();
}

CRect CXTTabCtrlButtons::GetButtonsRect() const
{
    CRect rcClient;
    ::GetClientRect(m_hWndTab, &rcClient);
    CRect rcRow;
    if (!::SendMessageA(m_hWndTab, TCM_GETITEMRECT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&rcRow)))
        ::SendMessageA(m_hWndTab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rcRow));
    CRect rc;
    rc.right = rcClient.right;
    // With both flags, left = right - 10 - 28 - 14, so the window is 52 pixels wide; with scroll
    // alone it is 38.
    rc.left = rc.right - kEdgeWidth - ((m_dwFlags & kButtonsScroll) ? kScrollWidth : 0) -
              ((m_dwFlags & kButtonsClose) ? kButtonWidth : 0);
    // On a TCS_BOTTOM strip the window starts 2 pixels above the row; its bottom is always one
    // pixel below the row.
    rc.top = rcRow.top - ((::GetWindowLongA(m_hWndTab, GWL_STYLE) & TCS_BOTTOM) ? 2 : 0);
    rc.bottom = rcRow.bottom + 1;
    return rc;
}

void CXTTabCtrlButtons::Reposition()
{
    if (!m_hWnd)
        return;
    if (m_bShow)
    {
        const CRect rc = GetButtonsRect();
        // With no tabs the window is hidden even while m_bShow is set.
        const BOOL bTabs = ::SendMessageA(m_hWndTab, TCM_GETITEMCOUNT, 0, 0) > 0;
        ::SetWindowPos(m_hWnd, HWND_TOP, rc.left, rc.top, rc.Width(), rc.Height(),
                       SWP_NOACTIVATE | (bTabs ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        // The window moved under a still cursor, so hot states are recomputed from where the
        // cursor is now.
        CPoint pt;
        ::GetCursorPos(&pt);
        ::ScreenToClient(m_hWnd, &pt);
        for (CXTTabCtrlButtonState& button : m_buttons)
            UpdateHot(&button, pt);
    }
    Invalidate(FALSE);
}

void CXTTabCtrlButtons::LayoutButtons(int nRowHeight)
{
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    const int r = rcClient.right;
    // Centres the buttons vertically: a row height of 21 gives d = (21 - 13) / 2 = 4, so buttons
    // span y 4 to 19.
    const int d = (nRowHeight - 13) / 2;
    int e = r - kRightGap;
    CXTTabCtrlButtonState* pClose = GetCloseButton();
    // The close button takes the right end and the scroll pair ends at its left edge. Example with
    // r = 52: close 33 to 47, right 19 to 33, left 5 to 19.
    if (m_dwFlags & kButtonsClose)
    {
        pClose->rc = CRect(r - 19, d, r - 5, d + kButtonHeight);
        e = r - 19;
    }
    else
        pClose->rc.SetRectEmpty();
    CXTTabCtrlButtonState* pLeft = GetLeftButton();
    CXTTabCtrlButtonState* pRight = GetRightButton();
    if (!(m_dwFlags & kButtonsScroll))
    {
        pLeft->rc.SetRectEmpty();
        pRight->rc.SetRectEmpty();
        return;
    }
    pRight->rc = CRect(e - kButtonWidth, d, e, d + kButtonHeight);
    pLeft->rc = CRect(e - 2 * kButtonWidth, d, e - kButtonWidth, d + kButtonHeight);

    // Enabled states come from the tab control itself: right stays enabled while the last tab
    // reaches past the start of the buttons area, left while the first tab is scrolled off.
    const int nCount = static_cast<int>(::SendMessageA(m_hWndTab, TCM_GETITEMCOUNT, 0, 0));
    CRect rcFirst;
    CRect rcLast;
    ::SendMessageA(m_hWndTab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rcFirst));
    ::SendMessageA(m_hWndTab, TCM_GETITEMRECT, static_cast<WPARAM>(nCount - 1), reinterpret_cast<LPARAM>(&rcLast));
    CRect rcTab;
    ::GetClientRect(m_hWndTab, &rcTab);
    const int nButtons = kEdgeWidth + kScrollWidth + ((m_dwFlags & kButtonsClose) ? kButtonWidth : 0);
    // Example: a 300-pixel tab client with both flags gives nButtons 52, so right is disabled once
    // the last tab ends at or before x 248.
    pRight->SetFlag(xtTabButtonDisabled, !(rcLast.right > rcTab.Width() - nButtons));
    // Scrolled: the first tab starts left of the client. Wine's control
    // gives tabs scrolled out of view an empty rectangle at x 0 instead.
    const BOOL bScrolled = rcFirst.left < 0 || rcFirst.right <= 0;
    pLeft->SetFlag(xtTabButtonDisabled, !bScrolled);
}

void CXTTabCtrlButtons::OnPaintButtons()
{
    CPaintDC dcPaint(this);
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    const BOOL bTabs = ::SendMessageA(m_hWndTab, TCM_GETITEMCOUNT, 0, 0) > 0;
    CXTTabClassicLook* pLook = m_pOwner ? dynamic_cast<CXTTabClassicLook*>(m_pOwner->GetStyle()) : nullptr;
    // Default painting when hidden, when there are no tabs, or when the owner's style is not a
    // classic look.
    if (!m_bShow || !bTabs || !pLook)
    {
        CWnd::DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dcPaint.m_hDC), 0);
        return;
    }
    CXTPDoubleBufferDC dc(dcPaint.m_hDC, rc);
    const COLORREF clrGlyph = pLook->DrawNavBackground(&dc, this);
    // Layout is redone on each paint so rectangles and enabled states follow the current row
    // height and scroll position; the mouse handlers hit-test against the rectangles from the
    // latest layout.
    LayoutButtons(GetRowHeight());
    for (CXTTabCtrlButtonState& button : m_buttons)
        pLook->DrawNavButton(&dc, &button, clrGlyph);
}

void CXTTabCtrlButtons::UpdateHot(CXTTabCtrlButtonState* pButton, CPoint pt)
{
    const BOOL bInside = pButton->rc.PtInRect(pt);
    if (!bInside)
    {
        // Leaving clears the hot state and repaints just that button.
        if (pButton->dwFlags & xtTabButtonHot)
        {
            pButton->SetFlag(xtTabButtonHot, FALSE);
            InvalidateRect(&pButton->rc, FALSE);
        }
        return;
    }
    // A disabled button never turns hot.
    if ((pButton->dwFlags & xtTabButtonHot) || !pButton->IsEnabled())
        return;
    // Requests WM_MOUSELEAVE so the hot state clears once the cursor leaves the window.
    TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
    pButton->SetFlag(xtTabButtonHot, TRUE);
    InvalidateRect(&pButton->rc, FALSE);
}

void CXTTabCtrlButtons::ScrollStep(CXTTabCtrlButtonState* pButton)
{
    TCHITTESTINFO info = {};
    // Hit-tests a point 5 pixels in at mid-row to find the leftmost visible tab, then scrolls to
    // one tab before or after it.
    info.pt = CPoint(5, GetRowHeight() / 2);
    const int nIndex = static_cast<int>(::SendMessageA(m_hWndTab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    const int nCount = static_cast<int>(::SendMessageA(m_hWndTab, TCM_GETITEMCOUNT, 0, 0));
    if (pButton == GetLeftButton())
    {
        // At index 0, or on a miss (-1), the left button sends nothing.
        if (nIndex > 0)
            ::SendMessageA(m_hWndTab, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, nIndex - 1), 0);
    }
    else if (nCount > 0)
        ::SendMessageA(m_hWndTab, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, nIndex + 1), 0);
    ::InvalidateRect(m_hWndTab, nullptr, FALSE);
    Invalidate(FALSE);
    // The enabled states follow the new scroll position.
    LayoutButtons(GetRowHeight());
}

BOOL CXTTabCtrlButtons::TrackButton(CXTTabCtrlButtonState* pButton, CPoint pt, BOOL bRepeat)
{
    // Refuses while another window holds the capture or when the button is disabled.
    if ((::GetCapture() && ::GetCapture() != m_hWnd) || !pButton->IsEnabled())
        return FALSE;
    ::SetCapture(m_hWnd);
    if (bRepeat)
        SetTimer(kRepeatTimer, kRepeatPeriodMs, nullptr);
    BOOL bResult = FALSE;
    MSG msg;
    for (;;)
    {
        // The first pass steps at once; later passes step again only while the button is still
        // enabled, so holding stops when LayoutButtons disables it at the end of the range.
        if (bRepeat && pButton->IsEnabled())
            ScrollStep(pButton);
        const BOOL bInside = pButton->rc.PtInRect(pt);
        // The pressed look follows whether the cursor is over the button.
        if (bInside != ((pButton->dwFlags & xtTabButtonPressed) != 0))
        {
            pButton->SetFlag(xtTabButtonPressed, bInside);
            InvalidateRect(&pButton->rc, FALSE);
        }
        if (!XTPDispatchPendingPaint() || !XTPGetTrackingMessage(m_hWnd, msg))
            break;
        // Cancel mode, a right click or Escape end tracking with FALSE; other keys are swallowed.
        if (msg.message == WM_CANCELMODE || msg.message == WM_RBUTTONDOWN)
            break;
        if (msg.message == WM_KEYDOWN)
        {
            if (msg.wParam == VK_ESCAPE)
                break;
            continue;
        }
        if (msg.message == WM_MOUSEMOVE)
        {
            pt = XTPMessagePoint(msg);
            continue;
        }
        if (msg.message == WM_LBUTTONUP)
        {
            // TRUE only for a release over the button.
            bResult = pButton->rc.PtInRect(XTPMessagePoint(msg));
            break;
        }
        ::DispatchMessageA(&msg);
    }
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (bRepeat)
        KillTimer(kRepeatTimer);
    // Always leaves the button unpressed and its hot state matching the last cursor point.
    pButton->SetFlag(xtTabButtonPressed, FALSE);
    UpdateHot(pButton, pt);
    InvalidateRect(&pButton->rc, FALSE);
    return bResult;
}

void CXTTabCtrlButtons::OnButtonDown(CPoint pt)
{
    if (GetCloseButton()->rc.PtInRect(pt))
    {
        // Close acts only on a release inside it, by sending kCloseCommand to the tab window;
        // scroll buttons act during tracking, so their result is not used.
        if (TrackButton(GetCloseButton(), pt, FALSE))
            ::SendMessageA(m_hWndTab, WM_COMMAND, kCloseCommand, 0);
        return;
    }
    if (GetLeftButton()->rc.PtInRect(pt))
        TrackButton(GetLeftButton(), pt, TRUE);
    else if (GetRightButton()->rc.PtInRect(pt))
        TrackButton(GetRightButton(), pt, TRUE);
}

BOOL CXTTabCtrlButtons::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Signed client coordinates, so points left of or above the window stay negative; only the
    // mouse cases use them.
    const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    switch (message)
    {
    case WM_PAINT:
        OnPaintButtons();
        *pResult = 0;
        return TRUE;
    // Background is not erased; the paint handler draws it.
    case WM_ERASEBKGND:
        *pResult = TRUE;
        return TRUE;
    case WM_MOUSEMOVE:
        if (!m_bShow)
            return FALSE;
        for (CXTTabCtrlButtonState& button : m_buttons)
            UpdateHot(&button, pt);
        *pResult = 0;
        return TRUE;
    case WM_MOUSELEAVE:
        // A point outside every rectangle clears all hot states.
        for (CXTTabCtrlButtonState& button : m_buttons)
            UpdateHot(&button, CPoint(-1, -1));
        *pResult = 0;
        return TRUE;
    case WM_LBUTTONDOWN:
        if (!m_bShow)
            return FALSE;
        OnButtonDown(pt);
        *pResult = 0;
        return TRUE;
    case WM_WINDOWPOSCHANGED:
        *pResult = Default();
        // After default handling, a move made by anyone else is undone by putting the window back
        // at GetButtonsRect; the flag stops this SetWindowPos from re-entering the handler.
        if (m_bShow && !g_bRepositioning && ::SendMessageA(m_hWndTab, TCM_GETITEMCOUNT, 0, 0) > 0)
        {
            g_bRepositioning = true;
            const CRect rc = GetButtonsRect();
            ::SetWindowPos(m_hWnd, HWND_TOP, rc.left, rc.top, rc.Width(), rc.Height(),
                           SWP_NOACTIVATE | SWP_SHOWWINDOW);
            g_bRepositioning = false;
        }
        return TRUE;
    default:
        return CWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
}
