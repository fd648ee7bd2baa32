/*
 * Wraps the system scroll-bar window as a child control. GetScrollInfo sets the structure's size
 * and mask before asking the system, and GetScrollLimit builds on it.
 */
#include "CScrollBar.h"

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SCROLLBAR", nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask) const
{
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
}

int CScrollBar::GetScrollLimit() const
{
    SCROLLINFO info = {};
    if (!GetScrollInfo(&info, SIF_RANGE | SIF_PAGE))
        return 0;
    // The highest position the thumb reaches: the page takes the rest.
    int nLimit = info.nMax - (info.nPage ? static_cast<int>(info.nPage) - 1 : 0);
    // Clamped to nMin. Range 0..100 with page 20 gives 100 - 19 = 81; a page of 200 would give
    // -99, so 0 is returned.
    return nLimit > info.nMin ? nLimit : info.nMin;
}
