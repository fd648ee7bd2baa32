#include "FlatBorderControls.h"

#include "CDC.h"
#include "CXTPColorTable.h"
#include "CXTPPaintManager.h"

namespace {

// Entries of the process-wide colour table.
enum FlatBorderColorIndex : UINT
{
    kWindow = 5,
    kButtonShadow = 16,
    kButtonHighlight = 20,
    kThemeLine = 52,
    kFlatLine = 54,
    kXPLine = 57
};

void FrameRect(HDC hdc, const RECT& rc, COLORREF topLeft, COLORREF bottomRight)
{
    auto fill = [hdc](int left, int top, int right, int bottom, COLORREF colour) {
        ::SetBkColor(hdc, colour);
        RECT line = {left, top, right, bottom};
        ::ExtTextOutA(hdc, 0, 0, ETO_OPAQUE, &line, nullptr, 0, nullptr);
    };
    fill(rc.left, rc.top, rc.right, rc.top + 1, topLeft);
    fill(rc.left, rc.top, rc.left + 1, rc.bottom, topLeft);
    fill(rc.left, rc.bottom - 1, rc.right, rc.bottom, bottomRight);
    fill(rc.right - 1, rc.top, rc.right, rc.bottom, bottomRight);
}

// The proposed client area of WM_NCCALCSIZE (the first rectangle of either
// form) loses one pixel on every side: the frame.
void NarrowClient(LPARAM lParam)
{
    ::InflateRect(reinterpret_cast<RECT*>(lParam), -1, -1);
}

// The procedure a bound window had before it is ours, for the one frame
// recalculation that runs while it is being bound.
thread_local WNDPROC t_pfnBinding = nullptr;

LRESULT CALLBACK BindingFrameProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = ::CallWindowProcA(t_pfnBinding, hWnd, message, wParam, lParam);
    if (message == WM_NCCALCSIZE)
        NarrowClient(lParam);
    return result;
}

void RecalcFrame(CWnd& wnd)
{
    wnd.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

} // namespace

void CFlatBorder::OnPreSubclass(CWnd& wnd)
{
    if (m_bCreating)
    {
        // Creation goes on to WM_CREATE, which flattens the window.
        m_bCreating = FALSE;
        return;
    }
    wnd.ModifyStyle(WS_BORDER, 0);
    wnd.ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
    // The framework routes the window through our procedure only after this
    // call: the frame is recalculated through a stand-in that keeps the
    // one-pixel frame, then the window's own procedure is back.
    HWND hWnd = wnd.GetSafeHwnd();
    t_pfnBinding = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BindingFrameProc)));
    RecalcFrame(wnd);
    ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(t_pfnBinding));
    t_pfnBinding = nullptr;
}

COLORREF CFlatBorder::BorderColor(BOOL bTopLeft) const
{
    CXTPColorTable* colors = GetColorTable();
    switch (CXTPPaintManager::GetCurrentTheme()->themeId)
    {
    case 0:
    case 1:
        return colors->GetColor(bTopLeft ? kButtonShadow : kButtonHighlight);
    case 2:
        return colors->GetColor(kFlatLine);
    case 3:
        return colors->GetColor(kXPLine);
    default:
        return colors->GetColor(kThemeLine);
    }
}

void CFlatBorder::DrawFrame(CWnd& wnd, HDC hdc) const
{
    RECT window;
    ::GetWindowRect(wnd.GetSafeHwnd(), &window);
    RECT rc = {0, 0, window.right - window.left, window.bottom - window.top};
    FrameRect(hdc, rc, BorderColor(TRUE), BorderColor(FALSE));

    // How far the client area starts below the window's top edge.
    POINT clientOrigin = {0, 0};
    ::ClientToScreen(wnd.GetSafeHwnd(), &clientOrigin);
    if (clientOrigin.y - window.top > 1)
    {
        ::InflateRect(&rc, -1, -1);
        COLORREF background = GetColorTable()->GetColor(kWindow);
        FrameRect(hdc, rc, background, background);
    }
}

LRESULT CFlatBorder::FlatWindowProc(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam,
                                    const std::function<LRESULT()>& base) const
{
    if (message == WM_PRINT)
    {
        // A capture of the window gets the same frame as the screen; the
        // base printing may leave the DC's clipping and origin changed.
        HDC hdc = reinterpret_cast<HDC>(wParam);
        const int saved = ::SaveDC(hdc);
        LRESULT result = base();
        ::RestoreDC(hdc, saved);
        if (lParam & PRF_NONCLIENT)
            DrawFrame(wnd, hdc);
        return result;
    }
    const LRESULT result = base();
    switch (message)
    {
    case WM_CREATE:
        if (result == -1)
            return -1;
        wnd.ModifyStyle(WS_BORDER, 0);
        wnd.ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
        RecalcFrame(wnd);
        return 0;
    case WM_NCCALCSIZE:
        NarrowClient(lParam);
        return result;
    case WM_NCPAINT:
    {
        CWindowDC dc(&wnd);
        DrawFrame(wnd, dc.GetSafeHdc());
        return result;
    }
    default:
        return result;
    }
}

IMPLEMENT_DYNAMIC(CFlatEdit, CEdit)
IMPLEMENT_DYNAMIC(CFlatComboBox, CComboBox)
IMPLEMENT_DYNAMIC(CFlatButton, CButton)

LRESULT CFlatEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return FlatWindowProc(*this, message, wParam, lParam,
                          [&] { return CEdit::WindowProc(message, wParam, lParam); });
}

LRESULT CFlatComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return FlatWindowProc(*this, message, wParam, lParam,
                          [&] { return CComboBox::WindowProc(message, wParam, lParam); });
}

LRESULT CFlatButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return FlatWindowProc(*this, message, wParam, lParam,
                          [&] { return CButton::WindowProc(message, wParam, lParam); });
}

BOOL CFlatEdit::PreCreateWindow(CREATESTRUCTA& cs)
{
    OnPreCreate();
    return CEdit::PreCreateWindow(cs);
}

void CFlatEdit::PreSubclassWindow()
{
    CEdit::PreSubclassWindow();
    OnPreSubclass(*this);
}

BOOL CFlatComboBox::PreCreateWindow(CREATESTRUCTA& cs)
{
    OnPreCreate();
    return CComboBox::PreCreateWindow(cs);
}

void CFlatComboBox::PreSubclassWindow()
{
    CComboBox::PreSubclassWindow();
    OnPreSubclass(*this);
}

BOOL CFlatButton::PreCreateWindow(CREATESTRUCTA& cs)
{
    OnPreCreate();
    return CButton::PreCreateWindow(cs);
}

void CFlatButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    OnPreSubclass(*this);
}
