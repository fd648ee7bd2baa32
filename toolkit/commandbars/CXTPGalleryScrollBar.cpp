/*
 * Lays out and drives a window-less scroll bar whose owner supplies its rectangle, range, paint
 * manager, redraw and scroll handling through pure virtuals. CalcScrollBarInfo turns the owner's
 * rectangle and range into m_info through CXTPScrollBarGeometry, and HitTestScrollBar and
 * SetHotPart read and update that state. PerformTrackInit recalculates, hit-tests a press and runs
 * a modal loop under capture: TrackPart for arrows and page areas, TrackThumb for the thumb. Both
 * loops pull messages through NextTrackMessage until the button is released, capture is lost or a
 * quit arrives. Each scroll in this file goes out through DoScroll, and a started tracking session
 * ends with xtpScrollEnd.
 */
#include "CXTPGalleryScrollBar.h"

#include "CXTPControlGalleryPaintManager.h"

#include <algorithm>

// The arrow size comes from the paint manager when there is one (its vertical arrow height or
// horizontal arrow width), otherwise from the system scroll-bar metric for the same orientation;
// the geometry then fills info from rc and range.
void CXTPGalleryScrollBar::CalcScrollBarInfo(const CRect& rc, XTPScrollBarInfo& info, const XTPScrollRange& range)
{
    CXTPControlGalleryPaintManager* pPaintManager = GetScrollBarPaintManager();
    const int nArrow = pPaintManager ? (m_bVertical ? pPaintManager->vScrollArrowHeight : pPaintManager->hScrollArrowWidth)
                                     : ::GetSystemMetrics(m_bVertical ? SM_CYVSCROLL : SM_CXHSCROLL);
    CXTPScrollBarGeometry::CalcScrollBarInfo(rc, range, nArrow, m_bVertical, info);
}

void CXTPGalleryScrollBar::CalcScrollBarInfo()
{
    XTPScrollRange range;
    GetScrollInfo(range);
    // The hot and pressed parts are saved around the recalculation because the geometry call
    // rewrites info; without restoring them, a recalculation during hover or tracking would drop
    // the highlight.
    const int nHot = m_info.nHotPart;
    const int nPressed = m_info.nPressedPart;
    CalcScrollBarInfo(GetScrollBarRect(), m_info, range);
    m_info.nHotPart = nHot;
    m_info.nPressedPart = nPressed;
}

int CXTPGalleryScrollBar::HitTestScrollBar(CPoint point) const
{
    return CXTPScrollBarGeometry::HitTest(m_info, point, m_bVertical);
}

void CXTPGalleryScrollBar::SetHotPart(int nHit)
{
    // Redraws only on a change, so repeated mouse moves over the same part cost no repaint.
    if (m_info.nHotPart == nHit)
        return;
    m_info.nHotPart = nHit;
    RedrawScrollBar();
}

CRect CXTPGalleryScrollBar::GetThumbDragRect() const
{
    CRect rc = m_info.rc;
    const int nThickness = m_bVertical ? rc.Width() : rc.Height();
    // The drag rectangle grows by eight bar thicknesses across the bar and by twice the system
    // thumb size along it. Example: a vertical bar 17 wide with a 17-pixel system thumb grows 136
    // pixels left and right and 34 above and below.
    const int nAlong = 2 * ::GetSystemMetrics(m_bVertical ? SM_CYVTHUMB : SM_CXHTHUMB);
    if (m_bVertical)
        rc.InflateRect(8 * nThickness, nAlong);
    else
        rc.InflateRect(nAlong, 8 * nThickness);
    return rc;
}

void CXTPGalleryScrollBar::PerformTrackInit(HWND hWnd, CPoint point, BOOL bShift)
{
    // m_bTracking stops re-entry, since messages dispatched inside a tracking loop can reach this
    // method again.
    if (m_bTracking || !hWnd)
        return;
    // Recalculated first so the hit test uses the owner's current range rather than stale parts.
    CalcScrollBarInfo();
    const int nHit = HitTestScrollBar(point);
    // A miss, the popup button or a disabled bar starts no tracking and sends no scroll code, not
    // even xtpScrollEnd.
    if (nHit == xtpScrollHitNone || nHit == xtpScrollHitPopup || !IsScrollBarEnabled())
        return;
    m_bTracking = TRUE;
    // Shift on a page area jumps the thumb, centred under the cursor, instead of paging.
    if (nHit == xtpScrollHitThumb || (bShift && (nHit == xtpScrollHitPageUp || nHit == xtpScrollHitPageDown)))
        TrackThumb(hWnd, point, nHit != xtpScrollHitThumb);
    else
        TrackPart(hWnd, nHit);
    m_bTracking = FALSE;
    // Capture is released only if hWnd still holds it, since another window may have taken it;
    // xtpScrollEnd then follows once, whichever tracking path ran.
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    DoScroll(xtpScrollEnd, 0);
}

BOOL CXTPGalleryScrollBar::NextTrackMessage(HWND hWnd, MSG& msg)
{
    // Loss of capture ends the loop, for example when another window takes the mouse.
    if (::GetCapture() != hWnd)
        return FALSE;
    const BOOL bGot = ::GetMessageA(&msg, nullptr, 0, 0);
    // A quit taken from the queue is posted again with its exit code, so the outer message loop
    // still sees it and exits.
    if (!bGot || msg.message == WM_QUIT)
    {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return FALSE;
    }
    // The button release ends the loop and is consumed rather than dispatched.
    return msg.message != WM_LBUTTONUP;
}

// An arrow or a page area held down: one scroll at once, then repeats on the
// timer while the cursor stays on the part (a page area follows the thumb).
void CXTPGalleryScrollBar::TrackPart(HWND hWnd, int nHit)
{
    // Any hit other than the two arrows and page up maps to page down.
    const int nCode = nHit == xtpScrollHitUpArrow     ? xtpScrollLineUp
                      : nHit == xtpScrollHitDownArrow ? xtpScrollLineDown
                      : nHit == xtpScrollHitPageUp    ? xtpScrollPageUp
                                                      : xtpScrollPageDown;
    // The first repeat waits four fifths of the double-click time and later ones a tenth: with a
    // 500 ms double-click time, 400 ms and then 50 ms. Resetting the same timer id replaces the
    // interval.
    const UINT nDoubleClick = ::GetDoubleClickTime();
    m_info.nPressedPart = nHit;
    RedrawScrollBar();
    // One scroll happens at the press itself, before any timer fires; the recalculation moves the
    // thumb so later page hit tests see where it now lies.
    DoScroll(nCode, 0);
    CalcScrollBarInfo();
    ::SetCapture(hWnd);
    ::SetTimer(hWnd, kTimerRepeat, nDoubleClick * 4 / 5, nullptr);
    BOOL bOver = TRUE;
    MSG msg;
    while (NextTrackMessage(hWnd, msg))
    {
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == hWnd)
        {
            // Coordinates go through short so points left of or above the client origin keep their
            // sign.
            const CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            const BOOL bNowOver = HitTestScrollBar(pt) == nHit;
            // Leaving the part only un-presses it; the loop goes on, so coming back resumes the
            // repeats.
            if (bNowOver != bOver)
            {
                bOver = bNowOver;
                m_info.nPressedPart = bOver ? nHit : 0;
                RedrawScrollBar();
            }
            continue;
        }
        if (msg.message == WM_TIMER && msg.wParam == kTimerRepeat && msg.hwnd == hWnd)
        {
            // While the cursor is off the part the timer still fires and is rearmed, but nothing
            // scrolls.
            if (bOver)
            {
                DoScroll(nCode, 0);
                CalcScrollBarInfo();
                // A page area ends where the thumb arrived.
                POINT ptCursor;
                ::GetCursorPos(&ptCursor);
                ::ScreenToClient(hWnd, &ptCursor);
                if (nHit == xtpScrollHitPageUp || nHit == xtpScrollHitPageDown)
                    bOver = HitTestScrollBar(ptCursor) == nHit;
                m_info.nPressedPart = bOver ? nHit : 0;
                RedrawScrollBar();
            }
            ::SetTimer(hWnd, kTimerRepeat, nDoubleClick / 10, nullptr);
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    // A dispatched message may have destroyed the window, so the timer is killed only while it
    // still exists.
    if (::IsWindow(hWnd))
        ::KillTimer(hWnd, kTimerRepeat);
    m_info.nPressedPart = 0;
    RedrawScrollBar();
}

// The thumb follows the cursor with the grab offset kept (centred on the
// cursor for a Shift press on a page area); outside the drag rectangle it
// goes back to where it started. Nothing when the thumb fills the track.
void CXTPGalleryScrollBar::TrackThumb(HWND hWnd, CPoint point, BOOL bCentre)
{
    if (m_info.pxTrackLength <= 0)
        return;
    const int nThumb = m_info.pxThumbEnd - m_info.pxThumbStart;
    const int nStartPos = m_info.range.nPos;
    const int v = m_bVertical ? point.y : point.x;
    // The grab offset keeps the cursor at the same point on the thumb. Example: thumb start 40,
    // press at 47, offset 7; a move to 100 puts the thumb start at 93.
    const int nOffset = bCentre ? nThumb / 2 : v - m_info.pxThumbStart;
    const CRect rcDrag = GetThumbDragRect();
    // nPos holds the last position sent, so a move that maps to the same position sends nothing.
    int nPos = nStartPos;
    m_info.nPressedPart = xtpScrollHitThumb;
    ::SetCapture(hWnd);
    auto follow = [&](CPoint pt) {
        int nNewPos = nStartPos;
        // Outside the drag rectangle the target is nStartPos, which snaps the thumb back to where
        // it began.
        if (rcDrag.PtInRect(pt))
        {
            // The thumb start is clamped to the track before it is turned into a position.
            const int nThumbStart = std::max(m_info.pxTrackStart,
                                             std::min(static_cast<int>(m_bVertical ? pt.y : pt.x) - nOffset,
                                                      m_info.pxTrackStart + m_info.pxTrackLength));
            nNewPos = CXTPScrollBarGeometry::PositionFromThumb(m_info, nThumbStart);
        }
        if (nNewPos == nPos)
            return;
        nPos = nNewPos;
        DoScroll(xtpScrollThumbTrack, nPos);
        CalcScrollBarInfo();
        RedrawScrollBar();
    };
    // With centring the first jump happens at the press rather than waiting for the first mouse
    // move.
    if (bCentre)
        follow(point);
    MSG msg;
    while (NextTrackMessage(hWnd, msg))
    {
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == hWnd)
        {
            follow(CPoint(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))));
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    m_info.nPressedPart = 0;
    // The final position goes out as xtpScrollThumbPosition after the loop, even when the thumb
    // never moved.
    DoScroll(xtpScrollThumbPosition, nPos);
    CalcScrollBarInfo();
    RedrawScrollBar();
}
