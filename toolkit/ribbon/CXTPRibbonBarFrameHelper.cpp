/*
 * Lets a ribbon take over a window's frame by subclassing it: the constructor stores the helper
 * and the previous window procedure as window properties and installs FrameProc, which finds the
 * helper by property and hands each message to OnFrameMessage. For a skinned standard frame,
 * OnStandardFrameMessage goes first and lays out, paints, hit-tests and tracks the caption buttons
 * itself; otherwise the ribbon's caption band is cut from the non-client area. With DWM
 * composition the frame is extended into the client area, else a window region is set and the
 * image skin paints the frame. The destructor or WM_NCDESTROY unhooks, and m_pbAlive lets the
 * button tracking loop notice the helper being deleted.
 */
#include "CXTPRibbonBarFrameHelper.h"

#include "CFrameWnd.h"
#include "CWinThread.h"
#include "CXTPDwmApi.h"
#include "CXTPImageSkinTheme.h"
#include "CXTPRibbonBar.h"

#include <algorithm>

namespace
{
// The helper pointer is kept as a window property because the static FrameProc has no other way to
// find it.
const char kHelperProp[] = "XTPRibbonFrameHelper";
// The window procedure under ours; it stays with the window after the
// helper goes, for a subclass left in the chain.
const char kOldProcProp[] = "XTPRibbonFrameOldProc";

// The non-client hit code of a caption button.
int CaptionButtonHit(UINT nId)
{
    switch (nId)
    {
    case SC_CLOSE:
        return HTCLOSE;
    case SC_MINIMIZE:
        return HTMINBUTTON;
    default:
        return HTMAXBUTTON;  // maximise or restore
    }
}
}

// The helper property is set before the window procedure is swapped, so FrameProc finds the helper
// from its first message. The old procedure is kept both in the member and in a property, so a
// FrameProc left in the chain can still forward after the helper is gone.
CXTPRibbonBarFrameHelper::CXTPRibbonBarFrameHelper(CXTPRibbonBar* pRibbon, HWND hFrame, CXTPDwmFunctions* pDwm)
    : m_pRibbon(pRibbon), m_pDwm(pDwm ? pDwm : GetDwmFunctions())
{
    frame = hFrame;
    ribbonBar = pRibbon;
    commandBars = pRibbon ? pRibbon->GetCommandBars() : nullptr;
    paintManager = pRibbon ? pRibbon->GetPaintManager() : nullptr;
    frameBorder = CalcBorder();
    if (frame && ::IsWindow(frame))
    {
        ::SetPropA(frame, kHelperProp, this);
        m_pfnOldProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CXTPRibbonBarFrameHelper::FrameProc)));
        ::SetPropA(frame, kOldProcProp, reinterpret_cast<HANDLE>(m_pfnOldProc));
    }
}

CXTPRibbonBarFrameHelper::~CXTPRibbonBarFrameHelper()
{
    // A running TrackCaptionButton loop learns from this that the helper is gone.
    if (m_pbAlive)
        *m_pbAlive = FALSE;
    if (frame && ::IsWindow(frame) && m_pfnOldProc)
    {
        // Another subclass may sit on top of ours: then ours stays and
        // passes everything on, finding no helper.
        if (::GetWindowLongPtrA(frame, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&CXTPRibbonBarFrameHelper::FrameProc))
        {
            ::SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnOldProc));
            ::RemovePropA(frame, kHelperProp);
            ::RemovePropA(frame, kOldProcProp);
        }
        else
            ::RemovePropA(frame, kHelperProp);
        ::SetWindowRgn(frame, nullptr, TRUE);
        ::SetWindowPos(frame, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

BOOL CXTPRibbonBarFrameHelper::RibbonTakesCaption() const
{
    if (!m_pRibbon)
        return FALSE;
    // TRUE only when the ribbon bar is visible, its ribbon is shown and it is docked at the top.
    return m_pRibbon->IsVisible() && m_pRibbon->IsRibbonVisible() && m_pRibbon->GetPosition() == xtpBarTop;
}

int CXTPRibbonBarFrameHelper::GetCaptionHeight() const
{
    // Not standard with a ribbon (shown or not): the ribbon's caption.
    if (m_pRibbon && !IsStandardFrame())
        return m_pRibbon->GetCaptionHeight();
    return CXTPRibbonFrameHelper::GetCaptionHeight();
}

int CXTPRibbonBarFrameHelper::GetRibbonCaptionHeight() const
{
    return m_pRibbon ? m_pRibbon->GetCaptionHeight() : 0;
}

// The border width comes from AdjustWindowRectEx on a 100 by 100 rect at the origin: the left edge
// moves out to, say, -8, giving 8. No menu is counted.
int CXTPRibbonBarFrameHelper::CalcBorder() const
{
    if (!frame || !::IsWindow(frame))
        return 0;
    RECT rc = {0, 0, 100, 100};
    ::AdjustWindowRectEx(&rc, static_cast<DWORD>(::GetWindowLongA(frame, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongA(frame, GWL_EXSTYLE)));
    return -rc.left;
}

// The posted WM_IDLEUPDATECMDUI makes OnFrameMessage run RecalcFrame while the flag is set, so
// several calls before it arrives give one recalc.
void CXTPRibbonBarFrameHelper::DelayRecalcFrame()
{
    m_bRecalcPending = TRUE;
    if (frame)
        ::PostMessageA(frame, WM_IDLEUPDATECMDUI, 0, 0);
}

void CXTPRibbonBarFrameHelper::RecalcFrame()
{
    // m_szLast is cleared so the next UpdateFrameRegion does not skip as an unchanged size.
    // SWP_FRAMECHANGED makes the frame recompute its non-client area; a window that is no
    // CFrameWnd gets a WM_SIZE with its client size so it lays itself out again.
    m_szLast = CSize(0, 0);
    m_bRecalcPending = FALSE;
    if (!frame || !::IsWindow(frame))
        return;
    ::SetWindowPos(frame, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    CWnd* pWnd = CWnd::FromHandlePermanent(frame);
    if (CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(pWnd))
        pFrame->RecalcLayout();
    else
    {
        RECT rc;
        ::GetClientRect(frame, &rc);
        ::SendMessageA(frame, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right, rc.bottom));
    }
    if (m_pRibbon && m_pRibbon->GetSafeHwnd())
        ::InvalidateRect(m_pRibbon->GetSafeHwnd(), nullptr, TRUE);
}

BOOL CXTPRibbonBarFrameHelper::UpdateFrameRegion(int cx, int cy, BOOL bForce)
{
    // A nested call while an update runs, such as one from the WM_SIZE handler, returns FALSE; an
    // unforced call with the last size returns TRUE without work.
    if (m_bInUpdate || !frame)
        return FALSE;
    if (!bForce && m_szLast == CSize(cx, cy))
        return TRUE;
    m_bInUpdate = TRUE;
    frameBorder = CalcBorder();
    BOOL bResult = FALSE;
    const BOOL bMaximized = (::GetWindowLongA(frame, GWL_STYLE) & WS_MAXIMIZE) != 0;
    if (composition)
    {
        // Under composition the border counts as 4 unless maximised, and the DWM frame reaches
        // down by the caption height unless the frame is standard.
        if (!bMaximized)
            frameBorder = 4;
        const int nTop = IsStandardFrame() ? 0 : GetCaptionHeight();
        // An HRESULT: S_OK (0) is success.
        bResult = SUCCEEDED(CXTPDwmApi(m_pDwm).DwmExtendFrameIntoClientArea(frame, 0, 0, nTop, 0));
    }
    else if (IsMaximizedMDIChild())
    {
        bResult = ::SetWindowRgn(frame, nullptr, TRUE) != 0;
    }
    else
    {
        HRGN hRgn = nullptr;
        // Maximised, the region cuts the border off every side: 1000 by 700 with border 8 keeps
        // 8..992 by 8..692. Without a skin hRgn stays null, which removes the region.
        if (bMaximized)
            hRgn = ::CreateRectRgn(frameBorder, frameBorder, cx - frameBorder, cy - frameBorder);
        else if (auto* pSkin = dynamic_cast<CXTPImageSkinTheme*>(GetPaintManager()))
            hRgn = pSkin->GetFrameRegion(this, cx, cy);
        bResult = ::SetWindowRgn(frame, hRgn, TRUE) != 0;
        // On success the system owns the region, so it is deleted only on failure.
        if (!bResult && hRgn)
            ::DeleteObject(hRgn);
    }
    // The size is remembered even after a failure, so same-size calls skip until a forced one.
    m_szLast = CSize(cx, cy);
    m_bInUpdate = FALSE;
    return bResult;
}

void CXTPRibbonBarFrameHelper::RefreshFrameRegion()
{
    if (!frame || !::IsWindow(frame))
        return;
    RECT rc;
    ::GetWindowRect(frame, &rc);
    UpdateFrameRegion(rc.right - rc.left, rc.bottom - rc.top, TRUE);
}

void CXTPRibbonBarFrameHelper::PaintFrame()
{
    auto* pSkin = dynamic_cast<CXTPImageSkinTheme*>(GetPaintManager());
    if (!pSkin || !frame)
        return;
    // Buttons are laid out again first so their rects match the current window size.
    if (IsSkinnedStandardFrame())
        LayoutCaptionButtons();
    HDC hdc = ::GetWindowDC(frame);
    if (!hdc)
        return;
    RECT rcWindow, rcClient;
    ::GetWindowRect(frame, &rcWindow);
    ::GetClientRect(frame, &rcClient);
    ::MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    ::OffsetRect(&rcClient, -rcWindow.left, -rcWindow.top);
    ::ExcludeClipRect(hdc, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
    CDC dc;
    dc.Attach(hdc);
    pSkin->DrawFrame(&dc, this);
    dc.Detach();
    ::ReleaseDC(frame, hdc);
}

BOOL CXTPRibbonBarFrameHelper::IsSystemMenuItemGreyed(HWND hFrame, UINT nId)
{
    HMENU hMenu = hFrame ? ::GetSystemMenu(hFrame, FALSE) : nullptr;
    if (!hMenu)
        return FALSE;
    const UINT nState = ::GetMenuState(hMenu, nId, MF_BYCOMMAND);
    // A missing item (state -1) or a missing system menu counts as not greyed.
    return nState != static_cast<UINT>(-1) && (nState & (MF_GRAYED | MF_DISABLED));
}

std::vector<CXTPFrameCaptionButton> CXTPRibbonBarFrameHelper::CaptionButtonsOf(HWND hFrame, BOOL bComposition)
{
    const LONG style = hFrame ? ::GetWindowLongA(hFrame, GWL_STYLE) : 0;
    const LONG exStyle = hFrame ? ::GetWindowLongA(hFrame, GWL_EXSTYLE) : 0;
    // A maximised child window has neither system menu nor boxes.
    const BOOL bMaxChild = (style & WS_CHILD) && (style & WS_MAXIMIZE);
    const BOOL bSysMenu = (style & WS_SYSMENU) && !bMaxChild;
    const BOOL bBoxes = bSysMenu && !(exStyle & WS_EX_TOOLWINDOW) && (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    const BOOL bMaximized = (style & WS_MAXIMIZE) != 0;
    // Always four entries in this order: close, restore, maximise, minimise. Composition hides
    // all; restore and maximise exclude each other by WS_MAXIMIZE; the boxes need a system menu,
    // no tool window and a box style. Close is enabled unless greyed, the others by their box
    // styles.
    std::vector<CXTPFrameCaptionButton> buttons(4);
    buttons[0].id = SC_CLOSE;
    buttons[0].visible = !bComposition && bSysMenu;
    buttons[0].enabled = !(bSysMenu && IsSystemMenuItemGreyed(hFrame, SC_CLOSE));
    buttons[1].id = SC_RESTORE;
    buttons[1].visible = !bComposition && bBoxes && bMaximized;
    buttons[1].enabled = (style & WS_MAXIMIZEBOX) != 0;
    buttons[2].id = SC_MAXIMIZE;
    buttons[2].visible = !bComposition && bBoxes && !bMaximized;
    buttons[2].enabled = (style & WS_MAXIMIZEBOX) != 0;
    buttons[3].id = SC_MINIMIZE;
    buttons[3].visible = !bComposition && bBoxes;
    buttons[3].enabled = (style & WS_MINIMIZEBOX) != 0;
    return buttons;
}

void CXTPRibbonBarFrameHelper::OnCaptionDoubleClick(HWND hFrame)
{
    const LONG style = ::GetWindowLongA(hFrame, GWL_STYLE);
    // Maximised or minimised frames are restored; others are maximised only with a maximise box
    // that the system menu does not grey; otherwise nothing happens.
    if (style & (WS_MAXIMIZE | WS_MINIMIZE))
        ::PostMessageA(hFrame, WM_SYSCOMMAND, SC_RESTORE | 2, 0);
    else if ((style & WS_MAXIMIZEBOX) && !IsSystemMenuItemGreyed(hFrame, SC_MAXIMIZE))
        ::PostMessageA(hFrame, WM_SYSCOMMAND, SC_MAXIMIZE | 2, 0);
}

BOOL CXTPRibbonBarFrameHelper::IsSkinnedStandardFrame() const
{
    if (composition || !frame || !::IsWindow(frame) || !dynamic_cast<CXTPImageSkinTheme*>(GetPaintManager()))
        return FALSE;
    const LONG style = ::GetWindowLongA(frame, GWL_STYLE);
    // Both WS_CAPTION bits (border and dialog frame) are needed, and a minimised top-level window
    // is left to the system.
    if ((style & WS_CAPTION) != WS_CAPTION || ((style & WS_MINIMIZE) && !(style & WS_CHILD)))
        return FALSE;
    return IsStandardFrame();
}

void CXTPRibbonBarFrameHelper::LayoutCaptionButtons()
{
    // Hot and pressed states carry over by id from the last layout, since this runs on every
    // WM_NCHITTEST and PaintFrame. Border 8, caption 30 and width 800 give side 19 and close at
    // 773..792; the max keeps the side from going negative.
    std::vector<CXTPFrameCaptionButton> buttons = CaptionButtonsOf(frame, composition);
    CRect rcWindow;
    ::GetWindowRect(frame, &rcWindow);
    const int nTop = frameBorder, nBottom = std::max(nTop, GetCaptionHeight() - 3);
    const int nSide = nBottom - nTop;
    int x = rcWindow.Width() - frameBorder;
    for (CXTPFrameCaptionButton& button : buttons)
    {
        for (const CXTPFrameCaptionButton& old : captionButtons)
            if (old.id == button.id)
            {
                button.selected = old.selected;
                button.pressed = old.pressed;
            }
        if (!button.visible)
        {
            button.selected = button.pressed = FALSE;
            continue;
        }
        button.rect.SetRect(x - nSide, nTop, x, nBottom);
        x -= nSide;
    }
    captionButtons = buttons;
}

// Tested in order: outside the window, client, caption buttons, resize edges (sizable and neither
// maximised nor minimised), below the caption (HTBORDER), the icon, then HTCAPTION. Width 800,
// border 8, caption 30: (3,20) gives HTTOPLEFT and (3,100) HTLEFT.
int CXTPRibbonBarFrameHelper::HitTestStandardFrame(CPoint ptWindow) const
{
    CRect rcWindow;
    ::GetWindowRect(frame, &rcWindow);
    const int cx = rcWindow.Width(), cy = rcWindow.Height();
    const int x = ptWindow.x, y = ptWindow.y;
    if (x < 0 || y < 0 || x >= cx || y >= cy)
        return HTNOWHERE;
    CRect rcClient;
    ::GetClientRect(frame, &rcClient);
    ::MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    rcClient.OffsetRect(-rcWindow.left, -rcWindow.top);
    if (rcClient.PtInRect(ptWindow))
        return HTCLIENT;
    for (const CXTPFrameCaptionButton& button : captionButtons)
        if (button.visible && button.rect.PtInRect(ptWindow))
            return CaptionButtonHit(button.id);

    const LONG style = ::GetWindowLongA(frame, GWL_STYLE);
    const int b = frameBorder, nCaption = GetCaptionHeight();
    if ((style & WS_THICKFRAME) && !(style & (WS_MAXIMIZE | WS_MINIMIZE)))
    {
        const BOOL bLeft = x < b, bRight = x >= cx - b, bTop = y < b, bBottom = y >= cy - b;
        if (bLeft || bRight || bTop || bBottom)
        {
            // The corners reach as far along each edge as the caption is high.
            const BOOL bNearLeft = x < nCaption, bNearRight = x >= cx - nCaption;
            const BOOL bNearTop = y < nCaption, bNearBottom = y >= cy - nCaption;
            if ((bTop && bNearLeft) || (bLeft && bNearTop))
                return HTTOPLEFT;
            if ((bTop && bNearRight) || (bRight && bNearTop))
                return HTTOPRIGHT;
            if ((bBottom && bNearLeft) || (bLeft && bNearBottom))
                return HTBOTTOMLEFT;
            if ((bBottom && bNearRight) || (bRight && bNearBottom))
                return HTBOTTOMRIGHT;
            return bTop ? HTTOP : bBottom ? HTBOTTOM : bLeft ? HTLEFT : HTRIGHT;
        }
    }
    if (y >= nCaption)
        return HTBORDER;
    // The icon's hot zone starts at x 7, is one small icon wide, lies below the top border and
    // exists only when the frame has an icon.
    if (x >= 7 && x < 7 + ::GetSystemMetrics(SM_CXSMICON) && y >= b && CXTPImageSkinTheme::GetFrameIcon(frame))
        return HTSYSMENU;
    return HTCAPTION;
}

// Index into captionButtons of the visible button under a screen point, or -1.
int CXTPRibbonBarFrameHelper::CaptionButtonAt(CPoint ptScreen) const
{
    CRect rcWindow;
    ::GetWindowRect(frame, &rcWindow);
    const CPoint pt(ptScreen.x - rcWindow.left, ptScreen.y - rcWindow.top);
    for (size_t i = 0; i < captionButtons.size(); ++i)
        if (captionButtons[i].visible && captionButtons[i].rect.PtInRect(pt))
            return static_cast<int>(i);
    return -1;
}

// An id of 0 matches no button and clears every hot and pressed state. The frame repaints only
// when some state changed.
void CXTPRibbonBarFrameHelper::SetCaptionButtonState(UINT nId, BOOL bHot, BOOL bPressed)
{
    BOOL bChanged = FALSE;
    for (CXTPFrameCaptionButton& button : captionButtons)
    {
        const BOOL bThis = button.id == nId && button.visible;
        const BOOL bSelected = bThis && bHot, bDown = bThis && bPressed;
        bChanged = bChanged || button.selected != bSelected || button.pressed != bDown;
        button.selected = bSelected;
        button.pressed = bDown;
    }
    if (bChanged)
        PaintFrame();
}

void CXTPRibbonBarFrameHelper::TrackCaptionButton(int nIndex)
{
    HWND hFrame = frame;
    // The button is copied because messages dispatched below can make LayoutCaptionButtons replace
    // captionButtons. Disabled buttons are not tracked.
    const CXTPFrameCaptionButton button = captionButtons[static_cast<size_t>(nIndex)];
    if (!button.enabled)
        return;
    BOOL bAlive = TRUE;
    // The destructor clears this local through m_pbAlive; it is checked after each dispatch so no
    // member is touched once the helper is gone.
    m_pbAlive = &bAlive;
    ::SetCapture(hFrame);
    SetCaptionButtonState(button.id, TRUE, TRUE);
    BOOL bInside = TRUE, bCommand = FALSE;
    CPoint ptRelease;
    MSG msg;
    // The loop runs while the frame holds the capture; losing it ends tracking without a command.
    while (::GetCapture() == hFrame)
    {
        if (!::GetMessageA(&msg, nullptr, 0, 0))
        {
            // Left for the thread's own loop, with its exit code.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_LBUTTONUP)
        {
            // The command runs only when the button is released over the same button.
            bCommand = CaptionButtonAt(msg.pt) == nIndex;
            ptRelease = msg.pt;
            break;
        }
        if (msg.message == WM_MOUSEMOVE)
        {
            // Leaving the button keeps it pressed but not hot; coming back makes it hot again.
            const BOOL bNow = CaptionButtonAt(msg.pt) == nIndex;
            if (bNow != bInside)
            {
                bInside = bNow;
                SetCaptionButtonState(button.id, bInside, TRUE);
            }
            continue;
        }
        // Other mouse input belongs to the held button; Escape lets it go.
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
            continue;
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            break;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
        if (!bAlive)
        {
            // The helper went with its frame or ribbon.
            if (::GetCapture() == hFrame)
                ::ReleaseCapture();
            return;
        }
    }
    m_pbAlive = nullptr;
    if (::GetCapture() == hFrame)
        ::ReleaseCapture();
    // WM_NCDESTROY dispatched in the loop clears frame.
    if (!frame)
        return;
    // Hot again only while the mouse is still over the button.
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    SetCaptionButtonState(button.id, CaptionButtonAt(ptCursor) == nIndex, FALSE);
    if (bCommand)
        ::PostMessageA(hFrame, WM_SYSCOMMAND, button.id, MAKELPARAM(ptRelease.x, ptRelease.y));
}

LRESULT CXTPRibbonBarFrameHelper::OnStandardFrameMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL* pbHandled)
{
    *pbHandled = TRUE;
    // Signed 16-bit coordinates keep screen positions left of or above the primary monitor
    // negative.
    const CPoint ptScreen(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    switch (message)
    {
    case WM_NCCALCSIZE:
    {
        // The caption band and the borders are the helper's.
        frameBorder = CalcBorder();
        RECT* pRect = reinterpret_cast<RECT*>(lParam);
        const int b = frameBorder;
        pRect->left += b;
        pRect->right -= b;
        pRect->bottom -= b;
        pRect->top += GetCaptionHeight();
        // Clamping keeps the client rect from getting a negative width or height when the window
        // is smaller than borders plus caption.
        pRect->right = std::max(pRect->right, pRect->left);
        pRect->bottom = std::max(pRect->bottom, pRect->top);
        return 0;
    }
    case WM_NCPAINT:
        PaintFrame();
        return 0;
    case WM_NCACTIVATE:
        active = wParam != FALSE;
        PaintFrame();
        return TRUE;
    case WM_NCHITTEST:
    {
        // Layout first, so the hit test uses the current window size.
        LayoutCaptionButtons();
        CRect rcWindow;
        ::GetWindowRect(frame, &rcWindow);
        return HitTestStandardFrame(CPoint(ptScreen.x - rcWindow.left, ptScreen.y - rcWindow.top));
    }
    case WM_NCMOUSEMOVE:
    {
        const int nIndex = CaptionButtonAt(ptScreen);
        SetCaptionButtonState(nIndex >= 0 ? captionButtons[static_cast<size_t>(nIndex)].id : 0, TRUE, FALSE);
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE | TME_NONCLIENT, frame, 0};
        ::TrackMouseEvent(&tme);
        // Still unhandled, so the old procedure sees the move too; TME_NONCLIENT asks for the
        // WM_NCMOUSELEAVE that clears the states.
        break;
    }
    case WM_NCMOUSELEAVE:
        SetCaptionButtonState(0, FALSE, FALSE);
        break;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    {
        // A second click on a button is a press; a double click on the
        // caption maximises or restores.
        const int nIndex = CaptionButtonAt(ptScreen);
        if (nIndex >= 0)
        {
            TrackCaptionButton(nIndex);
            return 0;
        }
        // wParam is the hit code from WM_NCHITTEST, here from HitTestStandardFrame.
        if (message == WM_NCLBUTTONDBLCLK && wParam == HTCAPTION)
        {
            OnCaptionDoubleClick(frame);
            return 0;
        }
        break;
    }
    case WM_NCRBUTTONDOWN:
        // The system would track the right button itself by its own
        // caption metrics.
        if (wParam == HTCAPTION)
            return 0;
        break;
    case WM_NCRBUTTONUP:
        if (wParam == HTCAPTION)
        {
            ::SendMessageA(frame, 0x313 /* WM_POPUPSYSTEMMENU */, 0, lParam);
            return 0;
        }
        break;
    default:
        break;
    }
    *pbHandled = FALSE;
    return 0;
}

LRESULT CXTPRibbonBarFrameHelper::CallFrame(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::CallWindowProcA(m_pfnOldProc, frame, message, wParam, lParam);
}

LRESULT CALLBACK CXTPRibbonBarFrameHelper::FrameProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* pHelper = static_cast<CXTPRibbonBarFrameHelper*>(::GetPropA(hWnd, kHelperProp));
    if (pHelper)
        return pHelper->OnFrameMessage(message, wParam, lParam);
    // The helper went while another subclass sat on ours: pass on.
    auto pfnOld = reinterpret_cast<WNDPROC>(::GetPropA(hWnd, kOldProcProp));
    // WM_NCDESTROY is the window's last message, so the old procedure's property goes with it.
    if (message == WM_NCDESTROY)
        ::RemovePropA(hWnd, kOldProcProp);
    return pfnOld ? ::CallWindowProcA(pfnOld, hWnd, message, wParam, lParam)
                  : ::DefWindowProcA(hWnd, message, wParam, lParam);
}

LRESULT CXTPRibbonBarFrameHelper::OnFrameMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages the standard-frame handler leaves fall through to the handling below.
    if (IsSkinnedStandardFrame())
    {
        BOOL bHandled = FALSE;
        const LRESULT lResult = OnStandardFrameMessage(message, wParam, lParam, &bHandled);
        if (bHandled)
            return lResult;
    }
    switch (message)
    {
    case WM_NCCALCSIZE:
        if (IsStandardFrame())
            break;
        {
            // The ribbon takes the caption band: the client area starts at
            // the window's top, the other three borders stay.
            RECT* pRect = reinterpret_cast<RECT*>(lParam);
            const int b = CalcBorder();
            pRect->left += b;
            pRect->right -= b;
            pRect->bottom -= b;
            if (pRect->right < pRect->left)
                pRect->right = pRect->left;
            if (pRect->bottom < pRect->top)
                pRect->bottom = pRect->top;
        }
        return 0;
    case WM_NCPAINT:
        if (IsStandardFrame() || composition)
            break;
        PaintFrame();
        return 0;
    case WM_NCACTIVATE:
        // The active flag is stored before the checks so every kind of frame keeps it; the
        // ribbon's caption is invalidated so it redraws as active or inactive.
        active = wParam != FALSE;
        if (IsStandardFrame() || composition)
            break;
        PaintFrame();
        if (m_pRibbon && m_pRibbon->GetSafeHwnd())
        {
            const CRect rcCaption = m_pRibbon->GetCaptionRect();
            ::InvalidateRect(m_pRibbon->GetSafeHwnd(), &rcCaption, FALSE);
        }
        return TRUE;
    case WM_SETTEXT:
    case WM_SETICON:
    {
        // The system redraws its own frame and caption here: the skin's
        // goes back over them.
        const LRESULT lResult = CallFrame(message, wParam, lParam);
        if (!composition)
            PaintFrame();
        return lResult;
    }
    case WM_NCHITTEST:
        // Under composition DwmDefWindowProc answers for the DWM-drawn caption buttons; other
        // points go to the old procedure.
        if (composition)
        {
            LRESULT lResult = 0;
            if (CXTPDwmApi(m_pDwm).DwmDefWindowProc(frame, message, wParam, lParam, &lResult))
                return lResult;
        }
        break;
    case WM_SIZE:
    {
        // The old procedure lays out first; the region follows and is skipped when the size has
        // not changed.
        const LRESULT lResult = CallFrame(message, wParam, lParam);
        RECT rc;
        ::GetWindowRect(frame, &rc);
        UpdateFrameRegion(rc.right - rc.left, rc.bottom - rc.top, FALSE);
        return lResult;
    }
    case WM_IDLEUPDATECMDUI:
    {
        const LRESULT lResult = CallFrame(message, wParam, lParam);
        if (m_bRecalcPending)
        {
            // recalcCount counts the deferred recalcs that ran.
            recalcCount++;
            RecalcFrame();
        }
        return lResult;
    }
    case WM_NCDESTROY:
    {
        // The chain is restored before the last message is forwarded; clearing frame lets
        // TrackCaptionButton and other callers see the window is gone. The helper object itself
        // stays.
        WNDPROC pfnOld = m_pfnOldProc;
        HWND hWnd = frame;
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnOld));
        ::RemovePropA(hWnd, kHelperProp);
        ::RemovePropA(hWnd, kOldProcProp);
        m_pfnOldProc = nullptr;
        frame = nullptr;
        return ::CallWindowProcA(pfnOld, hWnd, message, wParam, lParam);
    }
    default:
        break;
    }
    return CallFrame(message, wParam, lParam);
}
