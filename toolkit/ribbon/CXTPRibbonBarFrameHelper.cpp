#include "CXTPRibbonBarFrameHelper.h"

#include "CFrameWnd.h"
#include "CWinThread.h"
#include "CXTPDwmApi.h"
#include "CXTPImageSkinTheme.h"
#include "CXTPRibbonBar.h"

namespace
{
const char kHelperProp[] = "XTPRibbonFrameHelper";
// The window procedure under ours; it stays with the window after the
// helper goes, for a subclass left in the chain.
const char kOldProcProp[] = "XTPRibbonFrameOldProc";
}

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

int CXTPRibbonBarFrameHelper::CalcBorder() const
{
    if (!frame || !::IsWindow(frame))
        return 0;
    RECT rc = {0, 0, 100, 100};
    ::AdjustWindowRectEx(&rc, static_cast<DWORD>(::GetWindowLongA(frame, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongA(frame, GWL_EXSTYLE)));
    return -rc.left;
}

void CXTPRibbonBarFrameHelper::DelayRecalcFrame()
{
    m_bRecalcPending = TRUE;
    if (frame)
        ::PostMessageA(frame, WM_IDLEUPDATECMDUI, 0, 0);
}

void CXTPRibbonBarFrameHelper::RecalcFrame()
{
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
        if (bMaximized)
            hRgn = ::CreateRectRgn(frameBorder, frameBorder, cx - frameBorder, cy - frameBorder);
        else if (auto* pSkin = dynamic_cast<CXTPImageSkinTheme*>(GetPaintManager()))
            hRgn = pSkin->GetFrameRegion(this, cx, cy);
        bResult = ::SetWindowRgn(frame, hRgn, TRUE) != 0;
        if (!bResult && hRgn)
            ::DeleteObject(hRgn);
    }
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
    if (!pSkin)
        return;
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
    if (message == WM_NCDESTROY)
        ::RemovePropA(hWnd, kOldProcProp);
    return pfnOld ? ::CallWindowProcA(pfnOld, hWnd, message, wParam, lParam)
                  : ::DefWindowProcA(hWnd, message, wParam, lParam);
}

LRESULT CXTPRibbonBarFrameHelper::OnFrameMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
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
    case WM_NCHITTEST:
        if (composition)
        {
            LRESULT lResult = 0;
            if (CXTPDwmApi(m_pDwm).DwmDefWindowProc(frame, message, wParam, lParam, &lResult))
                return lResult;
        }
        break;
    case WM_SIZE:
    {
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
            recalcCount++;
            RecalcFrame();
        }
        return lResult;
    }
    case WM_NCDESTROY:
    {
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
