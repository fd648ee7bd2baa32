/*
 * Paints a command-bar gallery: its background and frame, its label rows, its scroll bar and the
 * up, down and popup buttons of a gallery with its own popup. Colours, bold font, 3D frames and
 * button rectangles all come from the owning paint manager passed to the constructor.
 * DrawScrollBar first resolves a look through GetScrollBarLook, then hands off to either the
 * visual-style painter or the plain painter; both ask CXTPScrollBarGeometry::PartRect for each
 * part's rectangle. RefreshMetrics must run before the themed look is usable, because
 * GetScrollBarLook falls back to classic while "SCROLLBAR" has no theme handle.
 */
#include "CXTPControlGalleryPaintManager.h"

#include "CDC.h"
#include "CGdiObject.h"
#include "CXTPControlGallery.h"
#include "CXTPDrawKit.h"
#include "CXTPFontGuard.h"
#include "CXTPPaintManager.h"

#include <algorithm>
#include <vssym32.h>

CXTPControlGalleryPaintManager::CXTPControlGalleryPaintManager(CXTPPaintManager* pPaintManager)
    : paintManager(pPaintManager)
{
}

CXTPControlGalleryPaintManager::~CXTPControlGalleryPaintManager()
{
    // Releases the visual-style handle opened by RefreshMetrics.
    scrollBarStyle.CloseThemeData();
}

void CXTPControlGalleryPaintManager::RefreshMetrics()
{
    hScrollArrowWidth = ::GetSystemMetrics(SM_CXHSCROLL);
    hScrollHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    vScrollArrowHeight = ::GetSystemMetrics(SM_CYVSCROLL);
    vScrollWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    // Closing first keeps a repeated refresh from leaving the earlier handle open.
    scrollBarStyle.CloseThemeData();
    scrollBarStyle.OpenThemeData(nullptr, L"SCROLLBAR");
}

void CXTPControlGalleryPaintManager::DrawLabel(CDC* pDC, CXTPControlGalleryItem* pLabel, CRect rc)
{
    pDC->FillSolidRect(rc, paintManager->GetColor(56));
    pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, paintManager->GetColor(52));
    // The caption is inset 10 pixels on each side; a null label still gets its fill and bottom
    // line, with an empty caption.
    CRect rcText(rc.left + 10, rc.top, rc.right - 10, rc.bottom);
    CXTPFontGuard font(pDC, &paintManager->boldFont, paintManager->GetColor(44));
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(pLabel ? pLabel->GetCaption() : CString(), rcText,
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void CXTPControlGalleryPaintManager::FillControl(CDC* pDC, CXTPControlGallery* pGallery, CRect rc)
{
    pDC->FillSolidRect(rc, paintManager->GetColor(41));
    // Borders win over the separator, so a bordered gallery never draws the separator line; the
    // separator is one pixel high, one row above the bottom edge.
    if (pGallery->IsShowBorders())
        paintManager->Draw3dRectIndexed(pDC, rc, 52, -1);
    else if (pGallery->HasSeparatorBelow())
        pDC->FillSolidRect(rc.left, rc.bottom - 2, rc.Width(), 1, paintManager->GetColor(39));
}

int CXTPControlGalleryPaintManager::GetScrollBarLook(CXTPGalleryScrollBar* pScrollBar)
{
    int nLook = pScrollBar->GetLook();
    if (nLook == xtpScrollLookDefault)
    {
        const int nStyle = paintManager->GetWorkspaceTabStyle();
        nLook = nStyle == 0 ? xtpScrollLookFlat : xtpScrollLookThemed;
    }
    // Skinned is mapped to themed before the handle check, so a skinned bar without the visual
    // style also ends up classic.
    if (nLook == xtpScrollLookSkinned)
        nLook = xtpScrollLookThemed;
    if (nLook == xtpScrollLookThemed && !scrollBarStyle.GetThemeHandle())
        nLook = xtpScrollLookClassic;
    return nLook;
}

void CXTPControlGalleryPaintManager::DrawScrollBar(CDC* pDC, CXTPGalleryScrollBar* pScrollBar)
{
    const XTPScrollBarInfo& info = pScrollBar->GetScrollBarInfo();
    // An empty or inverted range draws nothing, not even the arrows.
    if (info.range.nMax - info.range.nMin <= 0)
        return;
    // A page larger than the range still draws the bar, only disabled; e.g. nMin 0, nMax 100,
    // nPage 120 gives 120 > 100, so the bar is disabled.
    const BOOL bEnabled = info.range.nPage <= info.range.nMax - info.range.nMin && pScrollBar->IsScrollBarEnabled();
    const int nLook = GetScrollBarLook(pScrollBar);
    if (nLook == xtpScrollLookThemed)
        DrawThemedScrollBar(pDC, pScrollBar, bEnabled);
    else
        DrawPlainScrollBar(pDC, pScrollBar, bEnabled, nLook == xtpScrollLookFlat);
}

void CXTPControlGalleryPaintManager::DrawThemedScrollBar(CDC* pDC, CXTPGalleryScrollBar* pScrollBar, BOOL bEnabled)
{
    const XTPScrollBarInfo& info = pScrollBar->GetScrollBarInfo();
    const BOOL bVertical = pScrollBar->IsVertical();
    // Maps a part to the visual-style state in order normal 1, hot 2, pressed 3, disabled 4;
    // disabled overrides pressed and pressed overrides hot.
    auto state = [&](int nHit) {
        if (!bEnabled)
            return 4;
        if (info.nPressedPart == nHit)
            return 3;
        return info.nHotPart == nHit ? 2 : 1;
    };
    const HDC hDC = pDC->GetSafeHdc();
    const CRect rcUp = CXTPScrollBarGeometry::PartRect(info, xtpScrollHitUpArrow, bVertical);
    const CRect rcDown = CXTPScrollBarGeometry::PartRect(info, xtpScrollHitDownArrow, bVertical);
    // The added 0, 4, 8 or 12 moves the 1 to 4 state into the up, down, left or right arrow group
    // of SBP_ARROWBTN states.
    scrollBarStyle.DrawThemeBackground(hDC, SBP_ARROWBTN, state(xtpScrollHitUpArrow) + (bVertical ? 0 : 8), &rcUp,
                                       nullptr);
    scrollBarStyle.DrawThemeBackground(hDC, SBP_ARROWBTN, state(xtpScrollHitDownArrow) + (bVertical ? 4 : 12),
                                       &rcDown, nullptr);
    const CRect rcPageUp = CXTPScrollBarGeometry::PartRect(info, xtpScrollHitPageUp, bVertical);
    const CRect rcPageDown = CXTPScrollBarGeometry::PartRect(info, xtpScrollHitPageDown, bVertical);
    scrollBarStyle.DrawThemeBackground(hDC, bVertical ? SBP_UPPERTRACKVERT : SBP_UPPERTRACKHORZ,
                                       state(xtpScrollHitPageUp), &rcPageUp, nullptr);
    scrollBarStyle.DrawThemeBackground(hDC, bVertical ? SBP_LOWERTRACKVERT : SBP_LOWERTRACKHORZ,
                                       state(xtpScrollHitPageDown), &rcPageDown, nullptr);
    const CRect rcThumb = CXTPScrollBarGeometry::PartRect(info, xtpScrollHitThumb, bVertical);
    // A disabled bar keeps its arrows and track but shows no thumb.
    if (rcThumb.IsRectEmpty() || !bEnabled)
        return;
    scrollBarStyle.DrawThemeBackground(hDC, bVertical ? SBP_THUMBBTNVERT : SBP_THUMBBTNHORZ,
                                       state(xtpScrollHitThumb), &rcThumb, nullptr);
    // The gripper goes on top of the thumb only when the thumb is longer than 13 pixels, e.g. 14
    // or more along the bar.
    if ((bVertical ? rcThumb.Height() : rcThumb.Width()) > 13)
        scrollBarStyle.DrawThemeBackground(hDC, bVertical ? SBP_GRIPPERVERT : SBP_GRIPPERHORZ,
                                           state(xtpScrollHitThumb), &rcThumb, nullptr);
}

void CXTPControlGalleryPaintManager::DrawFlatArrow(CDC* pDC, CRect rc, int nHit, BOOL bVertical, BOOL bPressed,
                                                   BOOL bEnabled)
{
    pDC->FillSolidRect(rc, paintManager->GetColor(COLOR_BTNFACE));
    if (bPressed)
        paintManager->Draw3dRect(pDC, rc, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    else
        paintManager->Draw3dRect(pDC, rc, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    // The glyph is sized from the shorter side; below 6 pixels only the button face and frame are
    // drawn.
    const int nMin = std::min(rc.Width(), rc.Height());
    if (nMin < 6)
        return;
    const char* lpszGlyph = nHit == xtpScrollHitUpArrow ? (bVertical ? "5" : "3") : (bVertical ? "6" : "4");
    LOGFONTA lf = {};
    lf.lfHeight = nMin - 4;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SYMBOL_CHARSET;
    ::lstrcpyA(lf.lfFaceName, "MARLETT");
    CFont font;
    font.CreateFontIndirect(&lf);
    CXTPFontGuard guard(pDC, &font, bEnabled ? RGB(0, 0, 0) : paintManager->GetColor(COLOR_BTNSHADOW));
    pDC->SetBkMode(TRANSPARENT);
    // With a 17 by 17 rect, nMin is 17, the font is 13 high and the glyph starts 2 pixels right
    // and below the top-left corner.
    pDC->TextOut((rc.Width() - nMin) / 2 + rc.left + 2, (rc.Height() - nMin) / 2 + rc.top + 2, lpszGlyph, 1);
}

// The flat look (own arrows with "MARLETT" glyphs) and the classic look
// (frame controls) share the halftone track, the raised thumb and the
// inverted pressed page area.
void CXTPControlGalleryPaintManager::DrawPlainScrollBar(CDC* pDC, CXTPGalleryScrollBar* pScrollBar, BOOL bEnabled,
                                                        BOOL bFlat)
{
    const XTPScrollBarInfo& info = pScrollBar->GetScrollBarInfo();
    const BOOL bVertical = pScrollBar->IsVertical();
    const int arrows[2] = {xtpScrollHitUpArrow, xtpScrollHitDownArrow};
    for (int nHit : arrows)
    {
        CRect rc = CXTPScrollBarGeometry::PartRect(info, nHit, bVertical);
        // An arrow with an empty rectangle, e.g. when the bar is too short, is skipped.
        if (rc.IsRectEmpty())
            continue;
        const BOOL bPressed = info.nPressedPart == nHit;
        if (bFlat)
        {
            DrawFlatArrow(pDC, rc, nHit, bVertical, bPressed, bEnabled);
            continue;
        }
        UINT nState = nHit == xtpScrollHitUpArrow ? (bVertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT)
                                                  : (bVertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT);
        nState |= (bPressed ? DFCS_PUSHED : 0) | (bEnabled ? 0 : DFCS_INACTIVE);
        ::DrawFrameControl(pDC->GetSafeHdc(), &rc, DFC_SCROLL, nState);
    }

    // The track: the halftone of the button colours.
    const CRect rcTrack = bVertical ? CRect(info.pxCrossStart, info.pxUpArrowEnd, info.pxCrossEnd, info.pxDownArrowStart)
                                    : CRect(info.pxUpArrowEnd, info.pxCrossStart, info.pxDownArrowStart, info.pxCrossEnd);
    // The track spans the gap between the two arrows and the full cross-axis extent.
    if (!rcTrack.IsRectEmpty())
    {
        const WORD pattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        HBITMAP hBitmap = ::CreateBitmap(8, 8, 1, 1, pattern);
        HBRUSH hBrush = ::CreatePatternBrush(hBitmap);
        // In a monochrome pattern brush the text colour and background colour supply the two
        // colours, so they are set only for this fill and then restored.
        const COLORREF clrOldText = pDC->SetTextColor(paintManager->GetColor(COLOR_BTNFACE));
        const COLORREF clrOldBack = pDC->SetBkColor(paintManager->GetColor(COLOR_BTNHIGHLIGHT));
        ::FillRect(pDC->GetSafeHdc(), &rcTrack, hBrush);
        pDC->SetTextColor(clrOldText);
        pDC->SetBkColor(clrOldBack);
        ::DeleteObject(hBrush);
        ::DeleteObject(hBitmap);
    }
    // A disabled bar stops after the track: no pressed page and no thumb.
    if (!bEnabled)
        return;
    const int pages[2] = {xtpScrollHitPageUp, xtpScrollHitPageDown};
    for (int nHit : pages)
    {
        const CRect rc = CXTPScrollBarGeometry::PartRect(info, nHit, bVertical);
        // The pressed page is inverted after the halftone fill so it shows against the track.
        if (info.nPressedPart == nHit && !rc.IsRectEmpty())
            ::InvertRect(pDC->GetSafeHdc(), &rc);
    }
    // The thumb is drawn last so it covers the track and any inverted page beneath it.
    const CRect rcThumb = CXTPScrollBarGeometry::PartRect(info, xtpScrollHitThumb, bVertical);
    if (rcThumb.IsRectEmpty())
        return;
    pDC->FillSolidRect(rcThumb, paintManager->GetColor(COLOR_BTNFACE));
    paintManager->Draw3dRect(pDC, rcThumb, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
    CRect rcInner = rcThumb;
    // The inner frame is skipped when the thumb is too small to hold it after deflating by one
    // pixel.
    rcInner.DeflateRect(1, 1);
    if (!rcInner.IsRectEmpty())
        paintManager->Draw3dRect(pDC, rcInner, COLOR_BTNFACE, COLOR_BTNSHADOW);
}

void CXTPControlGalleryPaintManager::DrawScrollButtons(CDC* pDC, CXTPControlGallery* pGallery)
{
    const XTPScrollBarInfo& info = pGallery->GetScrollBarInfo();
    pDC->FillSolidRect(info.rc, paintManager->GetColor(30));
    const BOOL bEnabled = pGallery->GetEnabled();
    // The largest scroll position; e.g. a content height of 300 in an items rect 200 high gives
    // 100, and content shorter than the rect gives 0.
    const int nMaxPos = std::max(0, pGallery->GetContentHeight() - pGallery->GetItemsRect().Height());
    const struct
    {
        int nHit;
        // Whether the button would do anything now; false leaves it drawn but not hot or pressed.
        BOOL bCanAct;
    } buttons[3] = {{xtpScrollHitUpArrow, bEnabled && pGallery->GetScrollPos() > 0},
                    {xtpScrollHitDownArrow, bEnabled && pGallery->GetScrollPos() < nMaxPos},
                    {xtpScrollHitPopup, bEnabled}};
    for (const auto& b : buttons)
    {
        const CRect rc = CXTPScrollBarGeometry::PartRect(info, b.nHit, TRUE);
        if (rc.IsRectEmpty())
            continue;
        // The popup button also stays hot while the gallery's popup is open, not only under the
        // mouse.
        const BOOL bHot = b.bCanAct && (info.nHotPart == b.nHit || (b.nHit == xtpScrollHitPopup && pGallery->GetPopupOpen()));
        const BOOL bPressed = b.bCanAct && info.nPressedPart == b.nHit;
        paintManager->DrawRectangle(pDC, rc, bHot || bPressed, bPressed, b.bCanAct, FALSE, FALSE, xtpBarTypeNormal,
                                    xtpBarPopup);
        const COLORREF clr = paintManager->GetRectangleTextColor(bHot || bPressed, bPressed, b.bCanAct, FALSE, FALSE,
                                                                 xtpBarTypeNormal, xtpBarPopup);
        const CPoint c = rc.CenterPoint();
        if (b.nHit == xtpScrollHitUpArrow)
            FillTriangle(pDC, CPoint(c.x - 4, c.y + 2), CPoint(c.x + 4, c.y + 2), CPoint(c.x, c.y - 2), clr);
        else if (b.nHit == xtpScrollHitDownArrow)
            FillTriangle(pDC, CPoint(c.x - 4, c.y - 2), CPoint(c.x + 4, c.y - 2), CPoint(c.x, c.y + 2), clr);
        else
        {
            FillTriangle(pDC, CPoint(c.x - 4, c.y - 1), CPoint(c.x + 4, c.y - 1), CPoint(c.x, c.y + 3), clr);
            // The popup button is a downward triangle under a 9 by 2 bar.
            pDC->FillSolidRect(c.x - 4, c.y - 4, 9, 2, clr);
        }
    }
}
