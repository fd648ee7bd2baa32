/*
 * Answers the image-skin theme's questions about a skinned frame from the frame window's style
 * bits, the theme's caption and status-bar settings, and the frame's status-bar child. The
 * ribbon's part comes through the two protected virtuals, which report no ribbon here, so this
 * base treats every frame that is not a maximised MDI child as standard.
 */
#include "CXTPRibbonFrameHelper.h"

#include "CXTPCommandBars.h"
#include "CXTPImageSkinTheme.h"
#include "CXTPPaintManager.h"

BOOL CXTPRibbonFrameHelper::IsMaximizedMDIChild() const
{
    return (::GetWindowLongA(frame, GWL_STYLE) & WS_MAXIMIZE) &&
           (::GetWindowLongA(frame, GWL_EXSTYLE) & WS_EX_MDICHILD);
}

BOOL CXTPRibbonFrameHelper::IsStandardFrame() const
{
    // A maximised MDI child is never standard, with or without a ribbon.
    if (IsMaximizedMDIChild())
        return FALSE;
    if (!RibbonTakesCaption())
        return TRUE;
    const LONG style = ::GetWindowLongA(frame, GWL_STYLE);
    return (style & WS_MINIMIZE) && (style & WS_CHILD);
}

CXTPPaintManager* CXTPRibbonFrameHelper::GetPaintManager() const
{
    if (commandBars)
        return commandBars->GetPaintManager();
    return paintManager;
}

int CXTPRibbonFrameHelper::GetCaptionHeight() const
{
    // When the ribbon draws the caption, its own height stands in for the frame's.
    if (!IsStandardFrame() && RibbonTakesCaption())
        return GetRibbonCaptionHeight();
    auto* pSkin = dynamic_cast<CXTPImageSkinTheme*>(GetPaintManager());
    // A theme that is not an image skin falls back to the system caption height, e.g. frameBorder
    // 4 with SM_CYCAPTION 23 gives 27.
    const int nBand = pSkin ? pSkin->captionBandHeight : ::GetSystemMetrics(SM_CYCAPTION);
    return frameBorder + nBand;
}

BOOL CXTPRibbonFrameHelper::GetStatusBarHeight(int* pnHeight) const
{
    auto* pSkin = dynamic_cast<CXTPImageSkinTheme*>(GetPaintManager());
    if (!pSkin || !pSkin->statusBarInFrame || !frame)
        return FALSE;
    HWND hStatus = ::GetDlgItem(frame, kStatusBarId);
    if (!hStatus || !::IsWindowVisible(hStatus) || !::SendMessageA(hStatus, WM_XTP_STATUSBARQUERY, 0, 0))
        return FALSE;
    // A null pnHeight only asks whether the status bar sits in the frame.
    if (pnHeight)
    {
        RECT rc;
        ::GetWindowRect(hStatus, &rc);
        *pnHeight = rc.bottom - rc.top;
    }
    return TRUE;
}
