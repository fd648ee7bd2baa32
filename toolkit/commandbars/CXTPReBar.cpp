/*
 * Moves toolbars into and out of rebar bands. AddToolBar first sizes the toolbar to its horizontal
 * docking layout and asks the rebar for a band. Only once that band exists does it take the
 * toolbar off its dock bar, clear its docking flags and gripper, and tag the band with the bar id.
 * FindBand finds a band by its child window handle, and RemoveToolBar deletes the band that
 * FindBand reports.
 */
#include "CXTPReBar.h"

#include "CXTPDockBar.h"
#include "CXTPToolBar.h"

namespace
{
// Commit, horizontal dock, horizontal.
constexpr DWORD kBandLayoutMode = 0x4A;
// The length handed to the toolbar's docking layout when it is sized for its band.
constexpr int kBandLength = 32000;
// The toolbar's docking and floating flags.
constexpr DWORD kDockingFlags = 0x1F;
}  // namespace

BOOL CXTPReBar::AddToolBar(CXTPToolBar* pToolBar, DWORD dwBandStyle)
{
    HWND hBar = pToolBar ? pToolBar->GetSafeHwnd() : nullptr;
    if (!hBar || !GetSafeHwnd())
        return FALSE;
    // What a refused band must leave unchanged.
    HWND hOldParent = ::GetParent(hBar);
    RECT rcOld;
    ::GetWindowRect(hBar, &rcOld);
    ::MapWindowPoints(nullptr, hOldParent, reinterpret_cast<POINT*>(&rcOld), 2);

    // The window takes its band size before AddBar is called.
    const CSize size = pToolBar->CalcDockingLayout(kBandLength, kBandLayoutMode);
    ::SetWindowPos(hBar, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    if (!AddBar(pToolBar, nullptr, nullptr, dwBandStyle))
    {
        // If the failed AddBar left the window with another parent, it goes back to the old one.
        // It then returns to its old spot and lays itself out again later.
        if (::GetParent(hBar) != hOldParent)
            ::SetParent(hBar, hOldParent);
        ::SetWindowPos(hBar, nullptr, rcOld.left, rcOld.top, rcOld.right - rcOld.left, rcOld.bottom - rcOld.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        pToolBar->DelayLayout();
        return FALSE;
    }
    // Only now, with the band in place, does the toolbar leave its dock bar.
    if (CXTPDockBar* pDockBar = pToolBar->GetDockBar())
        pDockBar->RemoveCommandBar(pToolBar);
    pToolBar->SetFlags(0, kDockingFlags);
    pToolBar->SetShowGripper(FALSE);

    // AddBar appended the band, so its index is the band count minus one; RBBIM_ID stamps it with
    // the toolbar's bar id.
    REBARBANDINFOA band = {};
    band.cbSize = REBARBANDINFOA_V3_SIZE;
    band.fMask = RBBIM_ID;
    band.wID = pToolBar->GetBarID();
    ::SendMessageA(GetSafeHwnd(), RB_SETBANDINFOA, static_cast<WPARAM>(GetBandCount() - 1),
                   reinterpret_cast<LPARAM>(&band));
    return TRUE;
}

int CXTPReBar::FindBand(CXTPToolBar* pToolBar) const
{
    HWND hBar = pToolBar ? pToolBar->GetSafeHwnd() : nullptr;
    if (!hBar)
        return -1;
    // Searches from the last band down; a band whose info cannot be read is skipped.
    for (int i = GetBandCount() - 1; i >= 0; i--)
    {
        REBARBANDINFOA band = {};
        band.cbSize = REBARBANDINFOA_V3_SIZE;
        band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE;
        if (::SendMessageA(GetSafeHwnd(), RB_GETBANDINFOA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&band)) &&
            band.hwndChild == hBar)
            return i;
    }
    return -1;
}

int CXTPReBar::RemoveToolBar(CXTPToolBar* pToolBar)
{
    const int nBand = FindBand(pToolBar);
    if (nBand == -1)
        return -1;
    return static_cast<int>(::SendMessageA(GetSafeHwnd(), RB_DELETEBAND, static_cast<WPARAM>(nBand), 0));
}
