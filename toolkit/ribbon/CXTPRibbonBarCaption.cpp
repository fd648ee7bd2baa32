// The ribbon's frame caption: the frame helper switch, the caption layout
// (caption buttons and title), the caption hit test and the caption's mouse
// handling.
#include "CXTPRibbonBar.h"

#include "CFrameWnd.h"
#include "CXTPCommandBars.h"
#include "CXTPControlButton.h"
#include "CXTPImageSkinTheme.h"
#include "CXTPRibbonBarFrameHelper.h"
#include "CXTPRibbonSkinTheme.h"

#include <algorithm>

namespace
{
// A caption button of the ribbon's caption row: posts WM_SYSCOMMAND with its
// id to the site and is drawn as the frame's caption button.
class CXTPRibbonCaptionButton : public CXTPControlButton
{
public:
    // The pressed state is cleared first. WM_SYSCOMMAND with the button's id (a SC_ close,
    // restore, maximise or minimise id, as LayoutCaptionButtons creates them) is posted rather
    // than sent, so the command runs after the click handling has finished.
    void OnExecute() override
    {
        m_bPressed = FALSE;
        CXTPCommandBar* pBar = GetParent();
        CWnd* pSite = pBar ? pBar->GetSite() : nullptr;
        if (pSite && pSite->GetSafeHwnd())
            ::PostMessageA(pSite->GetSafeHwnd(), WM_SYSCOMMAND, static_cast<WPARAM>(GetID()), 0);
    }
    // Draws only under an image skin theme; otherwise nothing is painted. Without a frame helper
    // the button draws as in an active frame; with one, an inactive frame (the helper's active
    // flag, set on WM_NCACTIVATE) draws the button as not enabled.
    void Draw(CDC* pDC) override
    {
        CXTPCommandBar* pBar = GetParent();
        auto* pSkin = pBar ? dynamic_cast<CXTPImageSkinTheme*>(pBar->GetPaintManager()) : nullptr;
        auto* pRibbon = dynamic_cast<CXTPRibbonBar*>(pBar);
        const BOOL bActive = pRibbon && pRibbon->GetFrameHelper() ? pRibbon->GetFrameHelper()->active : TRUE;
        if (pSkin)
            pSkin->DrawFrameCaptionButton(pDC, GetRect(), static_cast<UINT>(GetID()), GetSelected(), GetPressed(),
                                          GetEnabled() && bActive);
    }
};

// The text of the system menu's item, up to a TAB.
CString SystemMenuText(HMENU hMenu, UINT nId)
{
    // A missing menu or item gives an empty string, and a text longer than the buffer is cut.
    // Everything from the first TAB on is dropped, so "Close\tAlt+F4" gives "Close".
    char text[256] = {};
    if (!hMenu || ::GetMenuStringA(hMenu, nId, text, sizeof(text), MF_BYCOMMAND) <= 0)
        return CString();
    CString str(text);
    const int nTab = str.Find('\t');
    return nTab >= 0 ? str.Left(nTab) : str;
}
}  // namespace

BOOL CXTPRibbonBar::IsDwmEnabled() const
{
    // With no helper the ribbon never counts as composed.
    return m_pFrameHelper && m_pFrameHelper->composition;
}

// Enabling does nothing if a helper exists or the site has no window; otherwise the new helper
// subclasses the site and the non-client area and window region are recomputed at once. Disabling
// deletes the helper and, when the site is a CFrameWnd, relays it out so the client area gets the
// caption band back.
void CXTPRibbonBar::EnableFrameTheme(BOOL bEnable, CXTPDwmFunctions* pDwm)
{
    if (!bEnable)
    {
        if (!m_pFrameHelper)
            return;
        DeleteFrameHelper();
    }
    else
    {
        CWnd* pSite = GetSite();
        if (m_pFrameHelper || !pSite || !pSite->GetSafeHwnd())
            return;
        m_pFrameHelper = new CXTPRibbonBarFrameHelper(this, pSite->GetSafeHwnd(), pDwm);
        m_pFrameHelper->RecalcFrame();
        m_pFrameHelper->RefreshFrameRegion();
        return;
    }
    if (CWnd* pSite = GetSite())
        if (CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(pSite))
            pFrame->RecalcLayout();
}

void CXTPRibbonBar::DeleteFrameHelper()
{
    CXTPRibbonBarFrameHelper* pHelper = m_pFrameHelper;
    // The member is cleared before the delete so that any ribbon code reached while the helper's
    // destructor resets the frame already sees no helper.
    m_pFrameHelper = nullptr;
    delete pHelper;
    // The caption buttons belong to the helper's caption.
    for (UINT nId : {SC_CLOSE, SC_RESTORE, SC_MAXIMIZE, SC_MINIMIZE})
        if (CXTPControl* pButton = m_pControls->FindControl(static_cast<int>(nId)))
            m_pControls->Remove(pButton);
}

void CXTPRibbonBar::SetVisible(BOOL bVisible)
{
    const BOOL bWasVisible = IsVisible();
    CXTPMenuBar::SetVisible(bVisible);
    // The helper recomputes the frame only when the visibility really changed; setting the same
    // state again costs nothing.
    if (m_pFrameHelper && bWasVisible != IsVisible())
        m_pFrameHelper->RecalcFrame();
}

// Returns 0 (not caption) in customize mode, without a helper, outside m_rcCaption, over any
// visible control including the caption buttons and over any context header, so those keep their
// own clicks. Otherwise the top 5 pixels of a sizable, non-maximised frame resize it (HTTOP) and
// the rest drags it (HTCAPTION).
int CXTPRibbonBar::HitTestCaption(CPoint point) const
{
    CXTPCommandBars* pBars = GetCommandBars();
    if ((pBars && pBars->IsCustomizeMode()) || !m_pFrameHelper || !m_rcCaption.PtInRect(point))
        return 0;
    for (int i = 0; i < m_pControls->GetCount(); ++i)
    {
        CXTPControl* pControl = m_pControls->GetAt(i);
        if (pControl->IsVisible() && pControl->GetRect().PtInRect(point))
            return 0;
    }
    for (const auto& pHeader : m_arrHeaders)
        if (pHeader->rcHeader.PtInRect(point))
            return 0;
    CWnd* pSite = GetSite();
    const LONG style = pSite && pSite->GetSafeHwnd() ? ::GetWindowLongA(pSite->GetSafeHwnd(), GWL_STYLE) : 0;
    if (point.y < m_rcCaption.top + 5 && (style & WS_THICKFRAME) && !(style & WS_MAXIMIZE))
        return HTTOP;
    return HTCAPTION;
}

// Needs a frame helper: its frameBorder is read.
void CXTPRibbonBar::LayoutCaption()
{
    CRect& rcFree = m_rcCaptionFree;
    // The free space starts at x 70 when the quick access bar is not on the caption row; otherwise
    // after that bar plus the customize button's width and 2, or plus 12 when that button is
    // hidden.
    if (!m_bQuickAccessVisible || m_bQuickAccessBelow)
        rcFree.left = 70;
    else
        rcFree.left = m_rcQuickAccess.right +
                      (m_pControlCustomize->IsVisible() ? m_pControlCustomize->GetRect().Width() + 2 : 12);
    // The bottom 3 pixels and the frame border at the top are trimmed; the caption buttons then
    // take the right end and pull rcFree.right in.
    rcFree.bottom -= 3;
    rcFree.top += m_pFrameHelper->frameBorder;
    LayoutCaptionButtons(rcFree);

    CWnd* pSite = GetSite();
    CString strTitle;
    if (pSite && pSite->GetSafeHwnd())
    {
        const int nLength = ::GetWindowTextLengthA(pSite->GetSafeHwnd());
        std::string text(static_cast<size_t>(nLength) + 1, '\0');
        ::GetWindowTextA(pSite->GetSafeHwnd(), text.data(), nLength + 1);
        strTitle = text.c_str();
    }
    CClientDC dc(this);
    auto* pSkin = dynamic_cast<CXTPImageSkinTheme*>(GetPaintManager());
    CFont* pOld = pSkin && pSkin->captionFont.GetSafeHandle() ? dc.SelectObject(&pSkin->captionFont) : nullptr;
    // Title width in the skin's caption font (the DC's default font without one) plus 20 of
    // padding.
    const int nText = dc.GetTextExtent(strTitle).cx + 20;
    if (pOld)
        dc.SelectObject(pOld);

    // The title is first centred over the caption from x 70 to the free right edge, its width
    // clamped to that span: area 70..670 with nText 200 gives 270..470.
    CRect rcArea(70, rcFree.top, rcFree.right, rcFree.bottom);
    int w = std::min(nText, std::max(0, rcArea.Width()));
    m_rcTitle.SetRect(rcArea.left + (rcArea.Width() - w) / 2, rcFree.top, 0, rcFree.bottom);
    m_rcTitle.right = m_rcTitle.left + w;
    CRect rcOverlap;
    // If that would cover the quick access bar, the title is centred within the free rect instead:
    // free 300..670 with nText 200 gives 385..585.
    if (!m_rcQuickAccess.IsRectEmpty() && rcOverlap.IntersectRect(m_rcTitle, m_rcQuickAccess))
    {
        w = std::min(nText, std::max(0, rcFree.Width()));
        m_rcTitle.left = rcFree.left + (rcFree.Width() - w) / 2;
        m_rcTitle.right = m_rcTitle.left + w;
    }
}

// Buttons are squares as wide as the free rect is high, placed right to left in CaptionButtonsOf's
// order (close, restore, maximise, minimise). With right 800, height 30 and close, maximise and
// minimise visible they get 770..800, 740..770 and 710..740, and rcFree.right becomes 710.
void CXTPRibbonBar::LayoutCaptionButtons(CRect& rcFree)
{
    CWnd* pSite = GetSite();
    HWND hSite = pSite ? pSite->GetSafeHwnd() : nullptr;
    const BOOL bDwm = IsDwmEnabled();
    HMENU hSysMenu = hSite ? ::GetSystemMenu(hSite, FALSE) : nullptr;
    const int nSide = rcFree.Height();
    int x = rcFree.right;
    for (const CXTPFrameCaptionButton& button : CXTPRibbonBarFrameHelper::CaptionButtonsOf(hSite, bDwm))
    {
        CXTPControl* pControl = m_pControls->FindControl(static_cast<int>(button.id));
        // A button the frame no longer shows is removed so it neither draws nor takes clicks.
        if (!button.visible)
        {
            if (pControl)
                m_pControls->Remove(pControl);
            continue;
        }
        if (!pControl)
        {
            // Each button is created once per id, marked temporary, and captioned from the system
            // menu's item.
            pControl = m_pControls->Add(new CXTPRibbonCaptionButton(), static_cast<int>(button.id));
            pControl->SetTemporary(TRUE);
            pControl->SetFlags(0x1A);
            pControl->SetCaption(SystemMenuText(hSysMenu, button.id));
        }
        pControl->SetEnabled(button.enabled);
        pControl->SetHideFlag(xtpHideWrap, FALSE);
        pControl->SetRect(CRect(x - nSide, rcFree.top, x, rcFree.bottom));
        x -= nSide;
    }
    // Under composition CaptionButtonsOf shows no buttons because the system draws its own, so a
    // fixed 100 pixels is kept free for them instead.
    rcFree.right = bDwm ? rcFree.right - 100 : x;
}

// FALSE lets the ribbon's normal click handling go on. Popups are closed and the bar repainted
// before the system's move or size loop starts; a maximised frame takes the click without moving.
BOOL CXTPRibbonBar::OnCaptionLButtonDown(CPoint point)
{
    const int nHit = HitTestCaption(point);
    if (!nHit)
        return FALSE;
    if (CXTPCommandBars* pBars = GetCommandBars())
        pBars->CloseAllPopups();
    ::UpdateWindow(GetSafeHwnd());
    CWnd* pSite = GetSite();
    HWND hSite = pSite ? pSite->GetSafeHwnd() : nullptr;
    if (!hSite || (::GetWindowLongA(hSite, GWL_STYLE) & WS_MAXIMIZE))
        return TRUE;
    CPoint ptScreen = point;
    ::ClientToScreen(GetSafeHwnd(), &ptScreen);
    const LPARAM lParam = MAKELPARAM(ptScreen.x, ptScreen.y);
    // The move command carries the click point in screen coordinates, as WM_SYSCOMMAND expects.
    if (nHit == HTCAPTION)
        ::PostMessageA(hSite, WM_SYSCOMMAND, SC_MOVE | 2, lParam);
    else if (nHit >= HTLEFT && nHit <= HTBOTTOMRIGHT &&
             !CXTPRibbonBarFrameHelper::IsSystemMenuItemGreyed(hSite, SC_SIZE))
        ::PostMessageA(hSite, WM_SYSCOMMAND, SC_SIZE + static_cast<WPARAM>(nHit - 9), lParam);
    return TRUE;
}

// A double click on a context header counts like the caption when a helper exists, even though
// HitTestCaption returns 0 over headers.
BOOL CXTPRibbonBar::OnCaptionLButtonDblClk(CPoint point)
{
    BOOL bHeader = FALSE;
    for (const auto& pHeader : m_arrHeaders)
        bHeader = bHeader || pHeader->rcHeader.PtInRect(point);
    if (HitTestCaption(point) != HTCAPTION && !(bHeader && m_pFrameHelper))
        return FALSE;
    CWnd* pSite = GetSite();
    HWND hSite = pSite ? pSite->GetSafeHwnd() : nullptr;
    if (!hSite)
        return FALSE;
    CXTPRibbonBarFrameHelper::OnCaptionDoubleClick(hSite);
    return TRUE;
}
