/*
 * Draws and manages the drop shadows of popup bars. One process-wide manager owns thin top-level
 * windows placed along the horizontal and vertical edges of a popup, or of the control a popup
 * opened from. These windows are layered with per-pixel alpha when the screen has more than 8 bits
 * per pixel and UpdateLayeredWindow exists; otherwise they are filled with a solid colour. Each
 * shadow hooks its popup's window through the hook registry, so it follows the popup's show and
 * hide and is destroyed along with it. RemoveShadows and the manager's destructor remove shadows
 * explicitly.
 */
#include "CXTPPopupShadowManager.h"

#include "CDC.h"
#include "CModuleState.h"
#include "CXTPColorTable.h"
#include "CXTPCommandBar.h"
#include "CXTPControlPopup.h"
#include "CXTPPaintManager.h"
#include "XTPShadowRamp.h"

#include <algorithm>
#include <cstring>

namespace
{
const char kShadowClass[] = "XTPPopupShadow";

// The class is registered once per instance, and the GetClassInfo check makes repeat calls cheap.
void RegisterShadowClass()
{
    WNDCLASSA wc = {};
    if (::GetClassInfoA(AfxGetInstanceHandle(), kShadowClass, &wc))
        return;
    wc.style = CS_SAVEBITS | CS_OWNDC;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    wc.lpszClassName = kShadowClass;
    AfxRegisterClass(&wc);
}

// Cuts the screen rectangle out of the window's region.
void ClipOut(HWND hWnd, const CRect& rcCut)
{
    // A cut that misses the window leaves the region untouched.
    CRect rcWindow;
    ::GetWindowRect(hWnd, &rcWindow);
    CRect rcCommon;
    if (!rcCommon.IntersectRect(rcWindow, rcCut))
        return;
    HRGN hRegion = ::CreateRectRgn(0, 0, 0, 0);
    // A window without a region starts from its full rectangle in window coordinates.
    if (::GetWindowRgn(hWnd, hRegion) == ERROR)
    {
        ::DeleteObject(hRegion);
        hRegion = ::CreateRectRgn(0, 0, rcWindow.Width(), rcWindow.Height());
    }
    rcCommon.OffsetRect(-rcWindow.left, -rcWindow.top);
    HRGN hCut = ::CreateRectRgnIndirect(&rcCommon);
    ::CombineRgn(hRegion, hRegion, hCut, RGN_DIFF);
    ::DeleteObject(hCut);
    // A successful SetWindowRgn takes ownership of the region, so it is deleted only on failure.
    if (!::SetWindowRgn(hWnd, hRegion, FALSE))
        ::DeleteObject(hRegion);
}
} // namespace

CXTPPopupShadowManager* GetPopupShadowManager()
{
    // A function-local static, so the destructor runs at program exit and destroys any shadows
    // still listed.
    static CXTPPopupShadowManager manager;
    return &manager;
}

CXTPPopupShadowManager::CXTPPopupShadowManager()
{
    if (HMODULE hUser32 = ::GetModuleHandleA("USER32"))
        m_pfnUpdateLayeredWindow =
            reinterpret_cast<PFNUPDATELAYEREDWINDOW>(reinterpret_cast<void*>(::GetProcAddress(hUser32, "UpdateLayeredWindow")));
    HDC hDC = ::GetDC(nullptr);
    // Colour depth is bits per pixel times planes. For example, 32 × 1 = 32 allows alpha shadows,
    // while 8 does not.
    const int nBits = ::GetDeviceCaps(hDC, BITSPIXEL) * ::GetDeviceCaps(hDC, PLANES);
    ::ReleaseDC(nullptr, hDC);
    m_bAlphaShadows = nBits > 8 && m_pfnUpdateLayeredWindow != nullptr;
}

CXTPPopupShadowManager::~CXTPPopupShadowManager()
{
    while (!m_arrShadows.empty())
        DestroyShadow(m_arrShadows.back());
}

void CXTPPopupShadowManager::CreateShadows(CXTPCommandBar* pPopup, const CRect& rcExclude)
{
    if (!pPopup || !pPopup->GetSafeHwnd() || pPopup->IsCustomizeMode())
        return;
    CXTPPaintManager* pPaintManager = pPopup->GetPaintManager();
    // Bit 1 of the options forces shadows. Without it, both alpha support and the system
    // drop-shadow setting are required.
    if (!(pPaintManager->shadowOptions & 1))
    {
        BOOL bDropShadow = FALSE;
        ::SystemParametersInfoA(0x1024, 0, &bDropShadow, 0);  // SPI_GETDROPSHADOW
        if (!m_bAlphaShadows || !bDropShadow)
            return;
    }
    CRect rcPopup;
    ::GetWindowRect(pPopup->GetSafeHwnd(), &rcPopup);
    // Two windows, one for each of the horizontal and vertical edges.
    CreateShadow(pPopup, TRUE, rcPopup, rcExclude);
    CreateShadow(pPopup, FALSE, rcPopup, rcExclude);
}

void CXTPPopupShadowManager::CreateControlShadows(CXTPControlPopup* pControl)
{
    // The shadows are owned by the control's popup bar, so removing that bar's shadows removes
    // these too. The control rectangle is mapped from its parent bar's client area to the screen.
    CXTPCommandBar* pOwner = pControl ? pControl->GetCommandBar() : nullptr;
    CXTPCommandBar* pParent = pControl ? pControl->GetParent() : nullptr;
    if (!pOwner || !pParent || !pParent->GetSafeHwnd() || pParent->IsCustomizeMode())
        return;
    // Control shadows need both option bits 1 and 2.
    if ((pControl->GetPaintManager()->shadowOptions & 3) != 3)
        return;
    CRect rcControl = pControl->GetRect();
    ::MapWindowPoints(pParent->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcControl), 2);
    CreateShadow(pOwner, TRUE, rcControl, CRect());
    CreateShadow(pOwner, FALSE, rcControl, CRect());
}

void CXTPPopupShadowManager::CreateShadow(CXTPCommandBar* pPopup, BOOL bHorizontal, const CRect& rcPopup,
                                          const CRect& rcExclude)
{
    CXTPPaintManager* pPaintManager = pPopup->GetPaintManager();
    // With popupShadows off no shadow is made, even when the checks in CreateShadows passed.
    if (!pPaintManager->popupShadows)
        return;
    RegisterShadowClass();
    CXTPPopupShadowWnd* pShadow = new CXTPPopupShadowWnd(pPopup, bHorizontal, pPaintManager->shadowOptions);
    CWnd* pSite = pPopup->GetSite();
    if (!pShadow->CreateEx(WS_EX_TOOLWINDOW | (m_bAlphaShadows ? WS_EX_LAYERED : 0), kShadowClass, "", WS_POPUP,
                           CRect(0, 0, 0, 0), pSite, 0))
    {
        delete pShadow;
        return;
    }
    // Alpha edges are 4 pixels thick and solid edges 2.
    const int nThickness = m_bAlphaShadows ? 4 : 2;
    CRect rc = XTPShadowEdgeRect(rcPopup, bHorizontal != FALSE, nThickness);
    // A cascade: a new edge does not run under the other edge of the popup
    // it opened from.
    for (CXTPPopupShadowWnd* pOther : m_arrShadows)
    {
        if (pOther->IsHorizontal() == bHorizontal)
            continue;
        CRect rcOther;
        ::GetWindowRect(pOther->GetSafeHwnd(), &rcOther);
        if (bHorizontal && rcOther.right == rc.left + 1 && rcOther.top < rc.top && rcOther.bottom > rc.bottom)
            rc.left += 2 * (rcOther.left - rcOther.right) - 1;
        else if (!bHorizontal && rcOther.bottom == rc.top + 1 && rc.right > rcOther.left && rc.right < rcOther.right)
            rc.top -= 2 * rcOther.Height();
    }
    ::SetWindowPos(pShadow->GetSafeHwnd(), nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    // The new shadow is listed before the clipping loop, so that loop also cuts its own popup's
    // window out of it.
    m_arrShadows.push_back(pShadow);
    // No shadow covers the control the popup came from or an open popup.
    if (pPaintManager->shadowOptions & 2)
        ClipOut(pShadow->GetSafeHwnd(), rcExclude);
    for (CXTPPopupShadowWnd* pOther : m_arrShadows)
    {
        CXTPCommandBar* pOwner = pOther->GetOwnerBar();
        if (!pOwner || !pOwner->GetSafeHwnd())
            continue;
        CRect rcOwner;
        ::GetWindowRect(pOwner->GetSafeHwnd(), &rcOwner);
        ClipOut(pShadow->GetSafeHwnd(), rcOwner);
    }
    ::SetWindowPos(pShadow->GetSafeHwnd(), HWND_TOPMOST, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
    // The hooked handle is kept so DestroyShadow can remove the hook.
    pShadow->m_hWndHooked = pPopup->GetSafeHwnd();
    GetWindowHookRegistry()->SetHook(pShadow->m_hWndHooked, pShadow);
}

void CXTPPopupShadowManager::RemoveShadows(CXTPCommandBar* pOwner)
{
    // Matches are collected first because DestroyShadow erases from m_arrShadows during iteration.
    std::vector<CXTPPopupShadowWnd*> arrRemove;
    for (CXTPPopupShadowWnd* pShadow : m_arrShadows)
        if (pShadow->GetOwnerBar() == pOwner)
            arrRemove.push_back(pShadow);
    for (CXTPPopupShadowWnd* pShadow : arrRemove)
        DestroyShadow(pShadow);
}

void CXTPPopupShadowManager::DestroyShadow(CXTPPopupShadowWnd* pShadow)
{
    // A shadow missing from the list is still unhooked, destroyed and deleted.
    auto it = std::find(m_arrShadows.begin(), m_arrShadows.end(), pShadow);
    if (it != m_arrShadows.end())
        m_arrShadows.erase(it);
    if (pShadow->m_hWndHooked)
        GetWindowHookRegistry()->RemoveHook(pShadow->m_hWndHooked, pShadow);
    pShadow->m_hWndHooked = nullptr;
    pShadow->ClearOwner();
    if (pShadow->GetSafeHwnd())
    {
        ::ShowWindow(pShadow->GetSafeHwnd(), SW_HIDE);
        pShadow->DestroyWindow();
    }
    delete pShadow;
}

CXTPPopupShadowWnd::CXTPPopupShadowWnd(CXTPCommandBar* pOwner, BOOL bHorizontal, int nOptions)
    : m_pOwner(pOwner), m_bHorizontal(bHorizontal), m_nOptions(nOptions)
{
}

CXTPPopupShadowWnd::~CXTPPopupShadowWnd() = default;

int CXTPPopupShadowWnd::OnHookMessage(HWND hWnd, UINT message, WPARAM& wParam, LPARAM&, LRESULT&)
{
    // Only messages of the hooked popup are handled, and only while this window exists.
    if (hWnd != m_hWndHooked || !GetSafeHwnd())
        return 0;
    if (message == WM_SHOWWINDOW)
        ::ShowWindow(GetSafeHwnd(), wParam ? SW_SHOWNA : SW_HIDE);
    else if (message == WM_DESTROY)
        GetPopupShadowManager()->DestroyShadow(this);
    return 0;
}

void CXTPPopupShadowWnd::UpdateAlpha(int cx, int cy)
{
    CXTPPopupShadowManager* pManager = GetPopupShadowManager();
    if (!pManager->IsAlphaShadows() || !pManager->m_pfnUpdateLayeredWindow || !m_pOwner || cx <= 0 || cy <= 0)
        return;
    const COLORREF clrShadow = m_pOwner->GetPaintManager()->shadowColor;
    const std::vector<unsigned> pixels =
        XTPShadowRampPixels(m_bHorizontal != FALSE, cx, cy, (m_nOptions & 1) != 0, clrShadow);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = cx;
    // A negative height makes the DIB top-down, so the first row of pixels is the top row.
    info.bmiHeader.biHeight = -cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HDC hScreen = ::GetDC(nullptr);
    HDC hMemDC = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateDIBSection(hScreen, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hBitmap && pBits)
    {
        std::memcpy(pBits, pixels.data(), pixels.size() * sizeof(unsigned));
        HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
        SIZE size = {cx, cy};
        POINT ptSource = {0, 0};
        // With a constant alpha of 255 and AC_SRC_ALPHA, only the per-pixel alpha decides
        // transparency.
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        // With null destination point and DC, the window keeps its position and only its contents
        // and size change.
        pManager->m_pfnUpdateLayeredWindow(GetSafeHwnd(), nullptr, nullptr, &size, hMemDC, &ptSource, 0, &blend,
                                           ULW_ALPHA);
        ::SelectObject(hMemDC, hOld);
    }
    if (hBitmap)
        ::DeleteObject(hBitmap);
    ::DeleteDC(hMemDC);
    ::ReleaseDC(nullptr, hScreen);
}

// A layered edge shows its alpha ramp, whatever is painted; a plain edge is
// the button-shadow colour of the colour table.
void CXTPPopupShadowWnd::Paint()
{
    CPaintDC dc(this);
    CRect rc;
    ::GetClientRect(GetSafeHwnd(), &rc);
    const BOOL bLayered = (::GetWindowLongA(GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
    dc.FillSolidRect(rc, bLayered ? RGB(0, 0, 0) : GetColorTable()->GetColor(COLOR_BTNSHADOW));
}

BOOL CXTPPopupShadowWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message)
    {
    case WM_SIZE:
        // Shadows are created 0×0 and then sized by SetWindowPos, so the first nonzero WM_SIZE
        // builds the first alpha image; zero sizes are skipped.
        if (LOWORD(lParam) && HIWORD(lParam))
            UpdateAlpha(LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_PAINT:
        Paint();
        *pResult = 0;
        return TRUE;
    case WM_NCHITTEST:
        *pResult = HTTRANSPARENT;
        return TRUE;
    case WM_MOUSEACTIVATE:
        *pResult = MA_NOACTIVATE;
        return TRUE;
    default:
        break;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}
