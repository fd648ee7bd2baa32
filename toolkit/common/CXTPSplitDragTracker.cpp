#include "CXTPSplitDragTracker.h"

void CXTPSplitDragTracker::DrawTrackerRect(const CRect& rc)
{
    if (!m_pTrackingDC)
        return;
    if (m_bSolid)
    {
        m_pTrackingDC->InvertRect(rc);
        return;
    }
    // A monochrome pattern takes the DC's colours: black leaves a pixel, white inverts it.
    COLORREF clrOldText = m_pTrackingDC->SetTextColor(RGB(0, 0, 0));
    COLORREF clrOldBk = m_pTrackingDC->SetBkColor(RGB(0xFF, 0xFF, 0xFF));
    CBrush* pOldBrush = m_pTrackingDC->SelectObject(CDC::GetHalftoneBrush());
    m_pTrackingDC->PatBlt(rc.left, rc.top, rc.Width(), rc.Height(), PATINVERT);
    m_pTrackingDC->SelectObject(pOldBrush);
    m_pTrackingDC->SetTextColor(clrOldText);
    m_pTrackingDC->SetBkColor(clrOldBk);
}
