/*
 * Creates the rebar control and appends bands. Each band wraps an existing child window and is
 * sized from that window's current rectangle.
 */
#include "CReBar.h"

#include "CGdiObject.h"

BOOL CReBar::Create(CWnd* pParent, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID)
{
    // The common controls library provides the rebar class, so the library is initialised before
    // CreateEx.
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_COOL_CLASSES};
    ::InitCommonControlsEx(&icc);
    return CreateEx(0, REBARCLASSNAMEA, nullptr, dwStyle | dwCtrlStyle, CRect(0, 0, 0, 0), pParent, nID);
}

BOOL CReBar::AddBar(CWnd* pBar, LPCTSTR lpszText, CBitmap* pBitmap, DWORD dwStyle)
{
    if (!pBar || !pBar->GetSafeHwnd())
        return FALSE;
    RECT rc;
    ::GetWindowRect(pBar->GetSafeHwnd(), &rc);
    REBARBANDINFOA band = {};
    // The V3 size covers every field that the mask here uses.
    band.cbSize = REBARBANDINFOA_V3_SIZE;
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE;
    band.fStyle = dwStyle;
    band.hwndChild = pBar->GetSafeHwnd();
    band.cxMinChild = rc.right - rc.left;
    band.cyMinChild = rc.bottom - rc.top;
    band.cx = rc.right - rc.left;
    if (lpszText)
    {
        band.fMask |= RBBIM_TEXT;
        band.lpText = const_cast<LPSTR>(lpszText);
    }
    if (pBitmap && pBitmap->GetSafeHandle())
    {
        band.fMask |= RBBIM_BACKGROUND;
        band.hbmBack = static_cast<HBITMAP>(pBitmap->GetSafeHandle());
    }
    // Index -1 appends the band at the end; the message returns nonzero on success.
    return ::SendMessageA(GetSafeHwnd(), RB_INSERTBANDA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band)) != 0;
}

int CReBar::GetBandCount() const
{
    return static_cast<int>(::SendMessageA(GetSafeHwnd(), RB_GETBANDCOUNT, 0, 0));
}
