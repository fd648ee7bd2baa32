/*
 * Implements a toolbar that hosts a client window under an optional caption band, with a close
 * button and a caption control that can open a menu. CalcSize measures the caption through the
 * paint manager and works out the bar size. It also places the caption controls through
 * PlaceCaptionControls and records m_nCaptionBandHeight, which PlaceClient and SetSizeFromRect
 * later use. OnWndMsg answers WM_NCHITTEST with sizing codes from HitTestSizing, repositions the
 * client window on WM_SIZE and tracks focus on idle updates.
 */
#include "CXTPDialogBar.h"

#include "CArchive.h"
#include "CWinThread.h"
#include "CXTPControls.h"
#include "CXTPFontGuard.h"
#include "CXTPPaintManager.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CXTPDialogBarPopupBar, CXTPPopupBar)
IMPLEMENT_SERIAL(CXTPDialogBar, CXTPToolBar, VERSIONABLE_SCHEMA | 23)

namespace
{
// Layout mode bits.
constexpr DWORD kModeStretch = 0x01;
constexpr DWORD kModeHorz = 0x02;
constexpr DWORD kModeVertDock = 0x10;
// A length large enough that the floating layout never clamps the bar to it.
constexpr int kDynamicLength = 32000;
// Caption controls: no keyboard selection, no command-UI update, not
// customizable, and (for the popup) the placement bit.
constexpr DWORD kCloseFlags = 0x1A;
constexpr DWORD kCaptionFlags = 0x1E;
// A bar flag: docked, it keeps its length along the row.
constexpr DWORD kFlagFixedLength = 0x40;
// The hide-flag bit used to hide or show both caption controls.
constexpr DWORD kHideGeneric = 1;

// Sizing hit codes.
enum
{
    // These equal the Win32 HTLEFT to HTBOTTOMRIGHT hit-test codes, so OnWndMsg returns them
    // directly for WM_NCHITTEST.
    kHitLeft = 10,
    kHitRight = 11,
    kHitTop = 12,
    kHitTopLeft = 13,
    kHitTopRight = 14,
    kHitBottom = 15,
    kHitBottomLeft = 16,
    kHitBottomRight = 17
};
}  // namespace

void CXTPDialogBarPopupBar::UpdateLocation()
{
    CXTPControlPopup* pControl = GetControlPopup();
    CXTPCommandBar* pParent = pControl ? pControl->GetParent() : nullptr;
    if (!pParent)
        return;
    // The popup opens against the caption control's exclude rectangle, mapped from the parent
    // bar's client coordinates to the screen.
    m_nPopupFlags = kPlacementFlags;
    m_rcExclude = pControl->GetRect();
    pControl->AdjustExcludeRect(m_rcExclude, FALSE);
    if (pParent->GetSafeHwnd())
        ::MapWindowPoints(pParent->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&m_rcExclude), 2);
    m_ptPopup = GetAnchor(m_rcExclude);
}

CXTPDialogBarCloseButton::CXTPDialogBarCloseButton()
{
    SetFlags(kCloseFlags);
}

void CXTPDialogBarCloseButton::Draw(CDC* pDC)
{
    CXTPPaintManager* pTheme = GetPaintManager();
    pTheme->DrawControlEntry(pDC, this);
    const int nDpiX = std::max(1, ::GetDeviceCaps(pDC->GetSafeHdc(), LOGPIXELSX));
    LOGFONTA lf = {};
    // An 8-point height is scaled by the vertical DPI and then by 96 over the horizontal DPI. At
    // 96 DPI both ways this is -11; at 144 DPI it is -16*96/144, which is -10.
    lf.lfHeight = -::MulDiv(8, ::GetDeviceCaps(pDC->GetSafeHdc(), LOGPIXELSY), 72) * 96 / nDpiX;
    lf.lfCharSet = SYMBOL_CHARSET;
    lstrcpynA(lf.lfFaceName, "Marlett", LF_FACESIZE);
    CFont font;
    font.CreateFontIndirect(&lf);
    CXTPFontGuard guard(pDC, &font, pTheme->GetControlTextColor(this));
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CRect rc = GetRect();
    // A single glyph of the symbol font is drawn centred in the button.
    pDC->DrawText("r", 1, &rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    pDC->SetBkMode(nOldMode);
}

void CXTPDialogBarCloseButton::OnExecute()
{
    // The close button hides its bar rather than destroying it.
    if (CXTPCommandBar* pBar = GetParent())
        pBar->SetVisible(FALSE);
}

CXTPDialogBarCaptionPopup::CXTPDialogBarCaptionPopup()
{
    SetFlags(kCaptionFlags);
}

BOOL CXTPDialogBarCaptionPopup::SetPopup(BOOL bPopup)
{
    // Without a menu, opening reports success and does nothing.
    if (!hasMenu)
        return TRUE;
    return CXTPControlPopup::SetPopup(bPopup);
}

void CXTPDialogBarCaptionPopup::AdjustExcludeRect(CRect& rc, BOOL)
{
    GetPaintManager()->AdjustExcludeRect(rc, this, FALSE);
}

void CXTPDialogBarCaptionPopup::Draw(CDC* pDC)
{
    CXTPPaintManager* pTheme = GetPaintManager();
    COLORREF clrText = pTheme->GetColor(COLOR_BTNTEXT);
    if (hasMenu)
    {
        pTheme->DrawControlEntry(pDC, this);
        clrText = pTheme->GetControlTextColor(this);
    }
    CXTPFontGuard guard(pDC, &pTheme->smCaptionFont, clrText);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const CRect rc = GetRect();
    // With a menu, 15 pixels are kept free on the right for the drop arrow; the caption text is
    // cut with an ellipsis to fit.
    CRect rcText(rc.left + 2, rc.top, rc.right - (hasMenu ? 15 : 2), rc.bottom);
    pDC->DrawText(GetCaption(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SetBkMode(nOldMode);
    if (!hasMenu)
        return;
    const int m = rc.top + rc.Height() / 2;
    // A downward triangle 8 pixels wide and 4 tall, centred vertically 9 pixels in from the right
    // edge.
    const POINT pts[3] = {{rc.right - 13, m - 2}, {rc.right - 5, m - 2}, {rc.right - 9, m + 2}};
    HBRUSH hBrush = ::CreateSolidBrush(clrText);
    HPEN hPen = ::CreatePen(PS_SOLID, 1, clrText);
    HGDIOBJ hOldBrush = ::SelectObject(pDC->GetSafeHdc(), hBrush);
    HGDIOBJ hOldPen = ::SelectObject(pDC->GetSafeHdc(), hPen);
    ::Polygon(pDC->GetSafeHdc(), pts, 3);
    ::SelectObject(pDC->GetSafeHdc(), hOldBrush);
    ::SelectObject(pDC->GetSafeHdc(), hOldPen);
    ::DeleteObject(hBrush);
    ::DeleteObject(hPen);
}

CXTPDialogBar::CXTPDialogBar()
{
    m_bCustomizable = FALSE;
    // The caption menu is created here and released in the destructor; PlaceCaptionControls
    // attaches it to the caption control.
    m_pCaptionMenu = new CXTPDialogBarPopupBar;
}

CXTPDialogBar::~CXTPDialogBar()
{
    if (m_pCaptionMenu)
        m_pCaptionMenu->InternalRelease();
}

CSize CXTPDialogBar::CalcDynamicLayout(int, DWORD dwMode)
{
    // The floating layout ignores the requested length and always sizes from the floating client
    // size.
    return CalcSize(m_szFloatingClient, kDynamicLength, dwMode);
}

CSize CXTPDialogBar::CalcDockingLayout(int nLength, DWORD dwMode, int)
{
    return CalcSize(m_szDockedClient, nLength, dwMode);
}

CSize CXTPDialogBar::CalcSize(CSize szClient, int nLength, DWORD dwMode)
{
    int w = szClient.cx + m_rcMargins.left + m_rcMargins.right;
    int h = szClient.cy + m_rcMargins.top + m_rcMargins.bottom;
    // With the caption hidden, the band is just the top margin and both caption controls are
    // hidden.
    if (!m_bCaptionShown)
    {
        m_nCaptionBandHeight = m_rcMargins.top;
        if (CXTPControl* pClose = m_pControls->FindControl(ID_CAPTION_CLOSE))
            pClose->SetHideFlag(kHideGeneric, TRUE);
        if (CXTPControl* pCaption = m_pControls->FindControl(ID_CAPTION_POPUP))
            pCaption->SetHideFlag(kHideGeneric, TRUE);
        return CSize(w, h);
    }
    CSize szCaption;
    {
        CClientDC dc(nullptr);  // the screen
        CXTPPaintManager* pTheme = GetPaintManager();
        CXTPFontGuard font(&dc, pTheme->GetCommandBarFont(this));
        szCaption = pTheme->DrawFloatingBarCaption(&dc, this, FALSE);
    }
    // nLead is the caption's leading width and k its height. With a 200x100 client, 4-pixel
    // margins and k of 18, the bar is 208x126.
    const int nLead = szCaption.cx, k = szCaption.cy;
    m_nCaptionBandHeight = m_rcMargins.top + k;
    h += k;
    // Stretch grows the bar to the requested length along the docking direction, and the length
    // then caps the width in horizontal mode or the height otherwise.
    if (dwMode & kModeStretch)
    {
        if (dwMode & kModeVertDock)
            h = std::max(h, nLength);
        else
            w = std::max(w, nLength);
    }
    if (dwMode & kModeHorz)
        w = std::min(w, nLength);
    else
        h = std::min(h, nLength);
    // Caption controls are 16 pixels tall and centred in the band: with a top margin of 4 and k of
    // 18, they start at y 5.
    PlaceCaptionControls(w - m_rcMargins.right, m_rcMargins.top + k / 2 - 8, nLead);
    return CSize(w, h);
}

void CXTPDialogBar::PlaceCaptionControls(int nRight, int nTop, int nLead)
{
    CXTPControl* pClose = m_pControls->FindControl(ID_CAPTION_CLOSE);
    // The close button is added on the first layout of a closeable bar and hidden later if the bar
    // stops being closeable.
    if (!pClose && m_bCloseable)
        pClose = m_pControls->Add(new CXTPDialogBarCloseButton, ID_CAPTION_CLOSE, nullptr, -1, TRUE);
    if (pClose && !m_bCloseable)
        pClose->SetHideFlag(kHideGeneric, TRUE);
    else if (pClose)
    {
        pClose->SetHideFlag(kHideGeneric, FALSE);
        pClose->SetRect(CRect(nRight - 16, nTop, nRight, nTop + 16));
        nRight -= 16;
    }

    auto* pCaption = dynamic_cast<CXTPDialogBarCaptionPopup*>(m_pControls->FindControl(ID_CAPTION_POPUP));
    if (!pCaption)
    {
        pCaption = new CXTPDialogBarCaptionPopup;
        m_pControls->Add(pCaption, ID_CAPTION_POPUP, nullptr, -1, TRUE);
        pCaption->SetCommandBar(m_pCaptionMenu);
    }
    pCaption->SetHideFlag(kHideGeneric, FALSE);
    // The menu arrow shows only when the menu is enabled and has at least one control; the caption
    // text falls back to the bar title.
    pCaption->hasMenu = m_bCaptionMenuEnabled && m_pCaptionMenu && m_pCaptionMenu->GetControls()->GetCount() > 0;
    pCaption->SetRect(CRect(m_rcMargins.left + nLead, nTop, nRight, nTop + 16));
    pCaption->SetCaption(m_strCaption.IsEmpty() ? GetTitle() : m_strCaption);
}

void CXTPDialogBar::PlaceClient(int cx, int cy)
{
    // The client fills the area below the caption band inside the side and bottom margins; with a
    // 208x126 bar, a band of 22 and 4-pixel margins it is 200x100.
    if (!m_hClient || !::IsWindow(m_hClient))
        return;
    ::SetWindowPos(m_hClient, nullptr, m_rcMargins.left, m_nCaptionBandHeight,
                   cx - m_rcMargins.right - m_rcMargins.left, cy - m_rcMargins.bottom - m_nCaptionBandHeight,
                   SWP_NOACTIVATE | SWP_NOZORDER);
    ::InvalidateRect(m_hClient, nullptr, FALSE);
}

int CXTPDialogBar::HitTestSizing(const CRect& rcWindow, CPoint pt, XTPBarPosition position, DWORD dwFlags)
{
    CRect r = rcWindow;
    // The outer 3 pixels form the sizing border. Floating corners take both edges: for a 100x50
    // window, point (1,1) is the top-left corner.
    r.DeflateRect(3, 3);
    if (position == xtpBarFloating)
    {
        const bool above = pt.y < r.top, below = pt.y >= r.bottom, left = pt.x < r.left, right = pt.x >= r.right;
        if (above && left)
            return kHitTopLeft;
        if (above && right)
            return kHitTopRight;
        if (below && left)
            return kHitBottomLeft;
        if (below && right)
            return kHitBottomRight;
        if (above)
            return kHitTop;
        if (below)
            return kHitBottom;
        if (left)
            return kHitLeft;
        if (right)
            return kHitRight;
        return -1;
    }
    // Docked bars size only from their inner edge: top for a bottom bar, bottom for the others,
    // and so on. A fixed-length flag blocks sizing along the row.
    const bool fixedLength = (dwFlags & kFlagFixedLength) != 0;
    if (position == xtpBarBottom && pt.y <= r.top)
        return kHitTop;
    if ((position == xtpBarTop || position == xtpBarLeft || position == xtpBarRight) && pt.y >= r.bottom &&
        !(fixedLength && (position == xtpBarLeft || position == xtpBarRight)))
        return kHitBottom;
    if (position == xtpBarRight && pt.x <= r.left)
        return kHitLeft;
    if ((position == xtpBarTop || position == xtpBarBottom || position == xtpBarLeft) && pt.x >= r.right &&
        !(fixedLength && (position == xtpBarTop || position == xtpBarBottom)))
        return kHitRight;
    return -1;
}

void CXTPDialogBar::SetSizeFromRect(CRect rc, int nHitCode)
{
    // Rectangles smaller than the minimum size are ignored, so the bar keeps its last valid size.
    if (rc.Width() < m_szMinimum.cx || rc.Height() < m_szMinimum.cy)
        return;
    if (m_barPosition == xtpBarFloating)
    {
        // Floating, the client size comes from the rectangle minus the margins and caption band;
        // the layout is recalculated to move the caption controls before the window moves.
        m_szFloatingClient = CSize(rc.Width() - m_rcMargins.left - m_rcMargins.right,
                                   rc.Height() - m_nCaptionBandHeight - m_rcMargins.bottom);
        CalcDynamicLayout(0, 0);
        if (GetSafeHwnd())
            ::MoveWindow(GetSafeHwnd(), rc.left, rc.top, rc.Width(), rc.Height(), TRUE);
        Redraw();
        return;
    }
    // Docked, a left or right edge changes only the client width and any other edge only the
    // height.
    if (nHitCode == kHitLeft || nHitCode == kHitRight)
        m_szDockedClient.cx = rc.Width() - m_rcMargins.left - m_rcMargins.right;
    else
        m_szDockedClient.cy = rc.Height() - m_nCaptionBandHeight - m_rcMargins.bottom;
    OnRecalcLayout();
}

int CXTPDialogBar::PtInBar(POINT point)
{
    CRect rc;
    ::GetWindowRect(GetSafeHwnd(), &rc);
    // Tests only the caption band: 1 inside it, -2 anywhere else.
    rc.bottom = rc.top + m_nCaptionBandHeight;
    return rc.PtInRect(point) ? 1 : -2;
}

void CXTPDialogBar::OnIdleUpdate(BOOL bDisableIfNoHandler, BOOL bUpdateControls)
{
    HWND hBar = GetSafeHwnd();
    HWND hFocus = ::GetFocus();
    BOOL bActive = FALSE;
    if (hBar && hFocus)
    {
        HWND hOwner = ::GetWindow(hFocus, GW_OWNER);
        if (!hOwner)
            hOwner = ::GetParent(hFocus);
        // The bar counts as active when focus is on it or inside it, or when the focus window's
        // owner, or its parent if it has none, lies inside it; it redraws only when this changes.
        bActive = hFocus == hBar || ::IsChild(hBar, hFocus) || (hOwner && ::IsChild(hBar, hOwner));
    }
    if (bActive != m_bActive)
    {
        m_bActive = bActive;
        Redraw();
    }
    CXTPCommandBar::OnIdleUpdate(bDisableIfNoHandler, bUpdateControls);
}

CXTPCommandBar* CXTPDialogBar::Clone(BOOL bRecursive)
{
    return CXTPToolBar::Clone(bRecursive);
}

BOOL CXTPDialogBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message)
    {
    case WM_NCHITTEST:
    {
        // Non-resizable bars and points off the sizing border fall through to the toolbar's
        // default handling.
        if (!m_bResizable)
            break;
        CRect rcWindow;
        ::GetWindowRect(GetSafeHwnd(), &rcWindow);
        const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        const int nHit = HitTestSizing(rcWindow, pt, m_barPosition, GetFlags());
        if (nHit < 0)
            break;
        *pResult = nHit;
        return TRUE;
    }
    case WM_SIZE:
    {
        // The base handler runs first, then the client window is fitted to the new size.
        const BOOL bHandled = CXTPToolBar::OnWndMsg(message, wParam, lParam, pResult);
        PlaceClient(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return bHandled;
    }
    case WM_IDLEUPDATECMDUI:
        OnIdleUpdate(static_cast<BOOL>(wParam), TRUE);
        *pResult = 0;
        return TRUE;
    default:
        break;
    }
    return CXTPToolBar::OnWndMsg(message, wParam, lParam, pResult);
}
