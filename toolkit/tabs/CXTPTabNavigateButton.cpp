/*
 * Implements the small buttons of a tab strip and of its items: the base class places, shows and
 * tracks them, and three subclasses add glyphs and actions. During layout the manager calls
 * AdjustLength and Reposition on each button to take its room from the header's far end, and an
 * empty rectangle means hidden. On a mouse press the manager runs PerformClick, a modal loop that
 * captures the mouse, repeats OnExecute(TRUE) while the button is held and calls OnExecute(FALSE)
 * on a completed click. Scroll buttons act on the ticks and the close button on the completed
 * click. Two free functions hold the scroll buttons' show and enable arithmetic.
 */
#include "CXTPTabNavigateButton.h"

#include "CXTPDrawKit.h"
#include "CXTPResourceLoader.h"
#include "CXTPTabAppearanceSet.h"
#include "CXTPTabManager.h"
#include "CXTPTabPaintManager.h"
#include "XTPTabTracking.h"

namespace {

// Tooltip string resources of the three kinds, with the text used when the
// toolkit's resources do not carry them.
struct ButtonText
{
    UINT nID;
    LPCSTR lpszText;
};
const ButtonText kButtonTexts[] = {{9800, "Scroll Left"}, {9801, "Scroll Right"}, {9802, "Close"}};

CString LoadButtonText(UINT nButtonID)
{
    for (const ButtonText& text : kButtonTexts)
    {
        // Entries are matched by their offset from the first resource id. Button id 0 finds the
        // first entry and id 2 the third. An id with no entry, such as
        // xtpTabNavigateButtonActiveFiles (4), gets a default-constructed string.
        if (text.nID - 9800 != nButtonID)
            continue;
        CString strText;
        // The loaded resource text wins only when it loads and is not empty. Otherwise the
        // built-in text is used.
        if (GetResourceLoader()->LoadString(strText, text.nID) && !strText.IsEmpty())
            return strText;
        return text.lpszText;
    }
    return CString();
}

// Repeats of a held button, ms.
const DWORD kRepeatDelay = 20;

int StripLength(const CRect& rc, BOOL bHorizontal)
{
    return bHorizontal ? rc.Width() : rc.Height();
}

} // namespace

BOOL XTPIsScrollRightEnabled(int nItemsLength, int nOffset, int nStripLength, int nMarginStart, int nMarginEnd)
{
    // A scroll-right button is enabled while the items reach past the strip, less its margins and
    // a further 28 pixels. With items 300, offset -50, strip 250 and margins 5 and 5, 250 > 212
    // gives TRUE. With items 200 and offset 0, 200 > 212 gives FALSE.
    return nItemsLength + nOffset > nStripLength - nMarginStart - nMarginEnd - 28;
}

BOOL XTPAreScrollButtonsNeeded(int nItemsLength, int nOffset, int nStripLength, int nMarginStart, int nMarginEnd)
{
    // With items 300, offset 0, strip 250 and margins 5 and 5, 294 > 240, so the buttons are
    // needed. Items of 200 give 194, which is not needed. A negative offset keeps them needed
    // whatever the lengths, so a scrolled strip can always scroll back.
    return nItemsLength + nOffset - nMarginStart - 1 > nStripLength - nMarginEnd - nMarginStart || nOffset < 0;
}

CXTPTabNavigateButton::CXTPTabNavigateButton(CXTPTabManager* pOwner, UINT nID, TabButtonVisibility mode)
    : m_nID(nID), m_mode(mode), m_pOwner(pOwner), m_strToolTip(LoadButtonText(nID))
{
}

CXTPTabNavigateButton::~CXTPTabNavigateButton()
{
    // The manager must not keep pointing at a hot button that no longer exists.
    if (m_pOwner)
        m_pOwner->ClearHighlightedNavigateButton(this);
    // A click loop on this button is waiting on its stack flag. Setting it tells the loop that the
    // button is gone, so the loop touches none of its members again.
    if (m_pbDestroyed)
        *m_pbDestroyed = true;
}

BOOL CXTPTabNavigateButton::IsShown()
{
    // ButtonHidden never shows. ButtonAutomatic defers to the manager.
    if (m_mode == ButtonAlways)
        return TRUE;
    return m_mode == ButtonAutomatic && m_pOwner->IsNavigateButtonVisible(this);
}

void CXTPTabNavigateButton::AdjustLength(int& nLength)
{
    if (!IsShown())
        return;
    const CSize sz = GetSize();
    // The length removed is the width on a horizontal strip and the height on a vertical one.
    nLength -= m_pOwner->IsHorizontalPosition() ? sz.cx : sz.cy;
}

CSize CXTPTabNavigateButton::GetSize() const
{
    return m_pOwner->GetPaintManager()->m_szNavigateButton;
}

void CXTPTabNavigateButton::Reposition(CRect& rcHeader)
{
    if (!IsShown())
    {
        m_rc.SetRectEmpty();
        return;
    }
    PlaceAtEnd(rcHeader);
}

void CXTPTabNavigateButton::PlaceAtEnd(CRect& rcHeader)
{
    const CSize sz = GetSize();
    if (m_pOwner->IsHorizontalPosition())
    {
        const int yc = (rcHeader.top + rcHeader.bottom) / 2;
        // The button is centred across the header and flush with its far end. With the header
        // spanning y 0 to 24 and a 14 x 15 button, yc = 12, the button spans y 4 to 19, and
        // header.right moves left by 14. For an odd height the extra pixel goes above the centre.
        m_rc.SetRect(rcHeader.right - sz.cx, yc + sz.cy / 2 - sz.cy, rcHeader.right, yc + sz.cy / 2);
        // Shrinking the header is what lets the next button, placed after this one, sit just
        // before it.
        rcHeader.right -= sz.cx;
    }
    else
    {
        const int xc = (rcHeader.left + rcHeader.right) / 2;
        m_rc.SetRect(xc - sz.cx / 2, rcHeader.bottom - sz.cy, xc - sz.cx / 2 + sz.cx, rcHeader.bottom);
        rcHeader.bottom -= sz.cy;
    }
}

void CXTPTabNavigateButton::PerformClick(HWND hWnd, CPoint pt)
{
    // Nothing starts while another window holds the capture or while the button is disabled.
    if (::GetCapture() != nullptr || !m_bEnabled)
        return;
    CXTPTabManager* pOwner = m_pOwner;
    // The button may be deleted while messages are dispatched (an item's
    // close button goes with its item): the loop then ends without it.
    bool bDestroyed = false;
    m_pbDestroyed = &bDestroyed;
    ::SetCapture(hWnd);
    BOOL bClicked = FALSE;
    DWORD dwLastTick = ::GetTickCount();
    while (true)
    {
        // Ticks fire each time more than kRepeatDelay ms have passed since the last one, whether
        // or not the pointer is over the button. Unsigned subtraction keeps the comparison correct
        // when GetTickCount wraps. The loop also stops once a tick destroys or disables the
        // button.
        while (!bDestroyed && m_bEnabled && ::GetTickCount() - dwLastTick > kRepeatDelay)
        {
            dwLastTick = ::GetTickCount();
            OnExecute(TRUE);
        }
        if (bDestroyed)
            break;
        const BOOL bInside = m_rc.PtInRect(pt);
        // Pressed tracks whether the last known point lies inside the button. Only a change
        // triggers a redraw.
        if (bInside != m_bPressed)
        {
            m_bPressed = bInside;
            CRect rc = m_rc;
            pOwner->RedrawControl(&rc, TRUE);
        }
        MSG msg;
        BOOL bTimedOut = FALSE;
        if (!XTPPeekTrackingMessage(hWnd, msg, kRepeatDelay, bTimedOut))
        {
            // On a timeout the loop goes round again so the repeat ticks keep firing while the
            // mouse is still. Any other failure ends tracking.
            if (bTimedOut)
                continue;
            break;
        }
        if (msg.message == WM_CANCELMODE || msg.message == WM_RBUTTONDOWN)
            break;
        if (msg.message == WM_KEYDOWN)
        {
            if (msg.wParam == VK_ESCAPE)
                break;
            // Keys other than Escape are swallowed so they cannot act on the window during
            // tracking.
            continue;
        }
        if (msg.message == WM_MOUSEMOVE)
        {
            // The new point is only tested on the next pass of the loop.
            pt = XTPMessagePoint(msg);
            continue;
        }
        if (msg.message == WM_LBUTTONUP)
        {
            // Releasing outside the button ends tracking without a click.
            bClicked = m_bPressed;
            break;
        }
        ::DispatchMessageA(&msg);
    }
    // The capture is released only if this window still holds it. A dispatched message may already
    // have moved it.
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    // The object is gone, so it must return before touching any member.
    if (bDestroyed)
        return;
    m_pbDestroyed = nullptr;
    m_bPressed = FALSE;
    // Pressed state is cleared and hover is recomputed before the click action runs. The action
    // therefore comes last, after the button's own bookkeeping.
    pOwner->PerformMouseMove(hWnd, pt);
    pOwner->RedrawControl(nullptr, FALSE);
    if (bClicked)
        OnExecute(FALSE);
}

void CXTPTabNavigateButton::OnExecute(BOOL)
{
}

void CXTPTabNavigateButton::Draw(CDC* pDC)
{
    if (!m_rc.IsRectEmpty())
        m_pOwner->GetPaintManager()->DrawNavigateButton(pDC, this, m_rc);
}

namespace {

// The scroll buttons' placement: layout 4 never shows them, automatic mode
// shows them when the items overflow the strip or are scrolled.
void RepositionScrollButton(CXTPTabNavigateButton* pButton, CXTPTabManager* pOwner, CRect& rcHeader,
                            BOOL& bShow)
{
    const int nLayout = pOwner->GetLayout();
    // Multi-row layout never shows scroll buttons, whatever their mode.
    if (nLayout == xtpTabLayoutMultiRow)
    {
        bShow = FALSE;
        return;
    }
    if (pButton->GetMode() != ButtonAutomatic)
    {
        // An explicit mode wins over every remaining rule: ButtonAlways shows and ButtonHidden
        // does not.
        bShow = pButton->GetMode() == ButtonAlways;
        return;
    }
    if (nLayout == xtpTabLayoutCompressed)
    {
        bShow = FALSE;
        return;
    }
    const CRect rcMargin = pOwner->GetPaintManager()->GetAppearanceSet()->GetHeaderMargin();
    // The strip length is that of the header as already narrowed by any buttons placed before this
    // one.
    bShow = XTPAreScrollButtonsNeeded(pOwner->GetItemsLength(), pOwner->GetScrollOffset(),
                                      StripLength(rcHeader, pOwner->IsHorizontalPosition()), rcMargin.left,
                                      rcMargin.right);
}

void DrawSideTriangle(CDC* pDC, CRect rc, BOOL bHorizontal, BOOL bStart)
{
    const int xc = (rc.left + rc.right) / 2;
    const int yc = (rc.top + rc.bottom) / 2;
    // Each glyph is a triangle 4 pixels deep and 8 long. The start variant points left or up, and
    // the end variant points right or down.
    if (bHorizontal && bStart)
        DrawTriangle(pDC, CPoint(xc + 2, yc - 5), CPoint(xc - 2, yc - 1), CPoint(xc + 2, yc + 3));
    else if (bHorizontal)
        DrawTriangle(pDC, CPoint(xc - 2, yc - 5), CPoint(xc + 2, yc - 1), CPoint(xc - 2, yc + 3));
    else if (bStart)
        DrawTriangle(pDC, CPoint(xc - 5, yc + 2), CPoint(xc - 1, yc - 2), CPoint(xc + 3, yc + 2));
    else
        DrawTriangle(pDC, CPoint(xc - 5, yc - 2), CPoint(xc - 1, yc + 2), CPoint(xc + 3, yc - 2));
}

} // namespace

CXTPTabNavigateScrollLeft::CXTPTabNavigateScrollLeft(CXTPTabManager* pOwner, TabButtonVisibility mode)
    : CXTPTabNavigateButton(pOwner, xtpTabNavigateButtonLeft, mode)
{
}

void CXTPTabNavigateScrollLeft::AdjustLength(int& nLength)
{
    // Only an always-shown scroll button reserves room in the compressed pre-measure. An automatic
    // one is not shown in compressed layout.
    if (m_mode == ButtonAlways)
        CXTPTabNavigateButton::AdjustLength(nLength);
}

void CXTPTabNavigateScrollLeft::Reposition(CRect& rcHeader)
{
    // Scrolling back is possible only while the items are scrolled, which means the offset is
    // below zero.
    m_bEnabled = m_pOwner->GetScrollOffset() < 0;
    BOOL bShow = FALSE;
    RepositionScrollButton(this, m_pOwner, rcHeader, bShow);
    if (bShow)
        PlaceAtEnd(rcHeader);
    else
        m_rc.SetRectEmpty();
}

void CXTPTabNavigateScrollLeft::DrawEntry(CDC* pDC, CRect rc)
{
    DrawSideTriangle(pDC, rc, m_pOwner->IsHorizontalPosition(), TRUE);
}

void CXTPTabNavigateScrollLeft::OnExecute(BOOL bTick)
{
    // Each repeat tick scrolls once. A completed click adds no further scroll.
    if (bTick)
        m_pOwner->Scroll(FALSE);
}

CXTPTabNavigateScrollRight::CXTPTabNavigateScrollRight(CXTPTabManager* pOwner, TabButtonVisibility mode)
    : CXTPTabNavigateButton(pOwner, xtpTabNavigateButtonRight, mode)
{
}

void CXTPTabNavigateScrollRight::AdjustLength(int& nLength)
{
    if (m_mode == ButtonAlways)
        CXTPTabNavigateButton::AdjustLength(nLength);
}

void CXTPTabNavigateScrollRight::Reposition(CRect& rcHeader)
{
    const CRect rcMargin = m_pOwner->GetPaintManager()->GetAppearanceSet()->GetHeaderMargin();
    // The enable state is computed before the button takes its own room from rcHeader.
    m_bEnabled = XTPIsScrollRightEnabled(m_pOwner->GetItemsLength(), m_pOwner->GetScrollOffset(),
                                         StripLength(rcHeader, m_pOwner->IsHorizontalPosition()), rcMargin.left,
                                         rcMargin.right);
    BOOL bShow = FALSE;
    RepositionScrollButton(this, m_pOwner, rcHeader, bShow);
    if (bShow)
        PlaceAtEnd(rcHeader);
    else
        m_rc.SetRectEmpty();
}

void CXTPTabNavigateScrollRight::DrawEntry(CDC* pDC, CRect rc)
{
    DrawSideTriangle(pDC, rc, m_pOwner->IsHorizontalPosition(), FALSE);
}

void CXTPTabNavigateScrollRight::OnExecute(BOOL bTick)
{
    if (bTick)
        m_pOwner->Scroll(TRUE);
}

CXTPTabNavigateClose::CXTPTabNavigateClose(CXTPTabManager* pOwner, TabButtonVisibility mode)
    : CXTPTabNavigateButton(pOwner, xtpTabNavigateButtonClose, mode)
{
}

void CXTPTabNavigateClose::DrawEntry(CDC* pDC, CRect rc)
{
    const int xc = (rc.left + rc.right) / 2;
    const int yc = (rc.top + rc.bottom) / 2;
    const HDC hDC = pDC->GetSafeHdc();
    // Each diagonal is stroked twice, one pixel apart, giving a two-pixel-thick cross drawn with
    // the pen DrawNavigateButton selected.
    const POINT lines[4][2] = {{{xc - 4, yc - 3}, {xc + 3, yc + 4}},
                               {{xc - 3, yc - 3}, {xc + 4, yc + 4}},
                               {{xc - 4, yc + 3}, {xc + 3, yc - 4}},
                               {{xc - 3, yc + 3}, {xc + 4, yc - 4}}};
    for (const auto& line : lines)
    {
        ::MoveToEx(hDC, line[0].x, line[0].y, nullptr);
        ::LineTo(hDC, line[1].x, line[1].y);
    }
}

void CXTPTabNavigateClose::OnExecute(BOOL bTick)
{
    // Repeat ticks are ignored, so the close action happens only once, on a completed click.
    if (!bTick)
        m_pOwner->ExecuteNavigateButton(this);
}
