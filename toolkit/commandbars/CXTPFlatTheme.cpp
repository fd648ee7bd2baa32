/*
 * Paints command bars and their controls for the flat theme by picking colour-table entries from a
 * control's state and drawing framed rectangles, lines and triangles. DrawRectangle turns the
 * selected, pressed, enabled, checked and popped-up flags into a frame and is reused by popup
 * items, split buttons and combo buttons. GetRectangleTextColor walks the same states for text.
 * Measuring calls (bDraw FALSE) return the space to reserve without painting. State flags may hold
 * 2, 3 or 4, and each of those values picks its own branch.
 */
#include "CXTPFlatTheme.h"

#include "CXTPControl.h"
#include "CXTPControls.h"
#include "CXTPControlEdit.h"
#include "CXTPHostedControlMetrics.h"
#include "CXTPDrawKit.h"
#include "CXTPFontGuard.h"
#include "CXTPImageManagerIcon.h"
#include "CXTPControlPopup.h"
#include "CXTPPopupBar.h"

#include <algorithm>

// Of these, popupTextGap, UseFadedIcons, IconsWithShadow, UseDisabledIcons and buildDisabledImages
// are read by the drawing code in this file.
CXTPFlatTheme::CXTPFlatTheme()
{
    flatMenuBar = TRUE;
    popupTextGap = 8;
    embossDisabledText = FALSE;
    UseFadedIcons = TRUE;
    IconsWithShadow = TRUE;
    UseDisabledIcons = TRUE;
    buildDisabledImages = TRUE;
    shadowOptions = 3;
}

// An enabled control that is neither popped up, checked, selected nor pressed gets no frame, so
// the bar's fill shows through.
void CXTPFlatTheme::DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                  BOOL bPopuped, XTPBarType, XTPBarPosition barPosition)
{
    // A disabled control is framed only when bSelected is 2 or 3 or it is checked; its fill then
    // depends on whether it sits on a popup bar.
    if (!bEnabled)
    {
        if (bSelected == 2 || bSelected == 3)
            Draw3dRectIndexed(pDC, rc, 32, barPosition == xtpBarPopup ? 41 : bChecked ? 33 : 31);
        else if (bChecked)
            Draw3dRectIndexed(pDC, rc, 58, barPosition == xtpBarPopup ? -1 : 36);
        return;
    }
    if (bPopuped)
        Draw3dRectIndexed(pDC, rc, 43, 30);
    else if (bChecked && !bPressed)
    {
        if (!bSelected)
            Draw3dRectIndexed(pDC, rc, 37, bChecked == 2 ? 51 : 36);
        else
            Draw3dRectIndexed(pDC, rc, 50, 33);
    }
    else if (bPressed == 2 || bPressed == 3 || (bSelected && bPressed))
        Draw3dRectIndexed(pDC, rc, 50, 33);
    else if (bSelected || bPressed)
        Draw3dRectIndexed(pDC, rc, 32, 31);
}

// The checks run in the same order as DrawRectangle, so each frame state has its own text entry.
// Example: a selected, pressed, unchecked button on a docked toolbar passes every earlier test and
// gets entry 47 from the last line.
COLORREF CXTPFlatTheme::GetRectangleTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                              BOOL bPopuped, XTPBarType barType, XTPBarPosition barPosition)
{
    if (barType == xtpBarTypePopup)
        return GetColor(!bEnabled ? 35 : bSelected ? 45 : 44);
    if (!bEnabled)
        return GetColor(60);
    if (bPopuped)
        return GetColor(46);
    if (bChecked && !bSelected && !bPressed)
        return GetColor(45);
    if (bPressed == 2 || bPressed == 3)
        return GetColor(47);
    if (!bSelected)
        return GetColor(bPressed ? 45 : barPosition == xtpBarPopup ? 44 : 46);
    return GetColor(bPressed || bChecked ? 47 : 45);
}

// Where an open popup touches the menu-bar or toolbar button it came from,
// its border opens: the overlap, less a pixel each way, takes the toolbar
// face the button is drawn with.
void CXTPFlatTheme::FillPopupJoint(CDC* pDC, CXTPCommandBar* pBar)
{
    // Only a popup bar opened from a control has a source; otherwise a link in the chain is null
    // and the function returns.
    CXTPPopupBar* pPopupBar = pBar->IsKindOf(RUNTIME_CLASS(CXTPPopupBar)) ? static_cast<CXTPPopupBar*>(pBar) : nullptr;
    CXTPControlPopup* pControl = pPopupBar ? pPopupBar->GetControlPopup() : nullptr;
    CXTPCommandBar* pParentBar = pControl ? pControl->GetParent() : nullptr;
    // Nothing is joined when the source bar is itself popup-type or when either window has no
    // handle, because both rectangles come from window geometry.
    if (!pParentBar || !pParentBar->GetSafeHwnd() || pParentBar->GetType() == xtpBarTypePopup || !pBar->GetSafeHwnd())
        return;
    // The control's rectangle is in the parent bar's client coordinates. Both rectangles are
    // compared on the screen, and the overlap is then mapped into the popup's client area.
    CRect rcControl = pControl->GetRect();
    ::MapWindowPoints(pParentBar->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcControl), 2);
    CRect rcPopup;
    ::GetWindowRect(pBar->GetSafeHwnd(), &rcPopup);
    CRect rcJoint;
    if (!rcJoint.IntersectRect(&rcControl, &rcPopup))
        return;
    ::MapWindowPoints(nullptr, pBar->GetSafeHwnd(), reinterpret_cast<POINT*>(&rcJoint), 2);
    // Each side shrinks by a pixel only where there is room. Example: a 60 by 1 overlap along the
    // top edge becomes 58 by 1, and its height is left alone.
    if (rcJoint.Width() > 1)
        rcJoint.DeflateRect(1, 0);
    if (rcJoint.Height() > 1)
        rcJoint.DeflateRect(0, 1);
    pDC->FillSolidRect(rcJoint, GetColor(30));
}

// DrawPopupBarControl passes TRUE for expand candidates; icon columns and popup grippers pass
// FALSE.
void CXTPFlatTheme::FillBand(CDC* pDC, int x, int y, int cx, int cy, BOOL bFlag)
{
    pDC->FillSolidRect(x, y, cx, cy, GetColor(bFlag ? 42 : 30));
}

// Controls on popup-type bars grow a pixel on each side and combo boxes keep their rectangle.
// Otherwise, horizontal bars and popup-position controls with flag 0x200000 lose a pixel top and
// bottom, and vertical bars lose one left and right.
void CXTPFlatTheme::AdjustExcludeRect(CRect& rc, CXTPControl* pControl, BOOL bVertical)
{
    if (BarTypeOf(pControl) == xtpBarTypePopup)
        rc.InflateRect(1, 0);
    else if (pControl->GetType() == xtpControlComboBox)
        return;
    else if ((BarPositionOf(pControl) == xtpBarPopup && (pControl->GetFlags() & 0x200000)) || !bVertical)
        rc.DeflateRect(0, 1);
    else
        rc.DeflateRect(1, 0);
}

// Floating bars get a double frame, popup bars a frame with the joint to their source, and docked
// bars a face fill when IsFlatBar holds, else a frame.
void CXTPFlatTheme::FillCommandBar(CDC* pDC, CXTPCommandBar* pBar)
{
    CRect rc = BarClientRect(pBar);
    const BOOL bPlain = IsFlatBar(pBar);
    switch (pBar->GetPosition())
    {
    case xtpBarFloating:
    {
        const int nFill = pBar->GetType() == xtpBarTypePopup ? 41 : bPlain ? COLOR_BTNFACE : 30;
        Draw3dRectIndexed(pDC, rc, 61, -1);
        rc.DeflateRect(1, 1);
        Draw3dRectIndexed(pDC, rc, 61, nFill);
        pDC->SetPixel(2, 2, GetColor(61));
        pDC->SetPixel(rc.right - 2, 2, GetColor(61));
        pDC->SetPixel(2, rc.bottom - 2, GetColor(61));
        pDC->SetPixel(rc.right - 2, rc.bottom - 2, GetColor(61));
        break;
    }
    case xtpBarPopup:
        Draw3dRectIndexed(pDC, rc, 43, 41);
        // Drawn after the fill, which would otherwise cover it.
        FillPopupJoint(pDC, pBar);
        break;
    default:
        if (bPlain)
        {
            pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
            break;
        }
        Draw3dRectIndexed(pDC, rc, COLOR_BTNFACE, 30);
        pDC->SetPixel(1, 1, GetColor(COLOR_BTNFACE));
        pDC->SetPixel(rc.right - 2, 1, GetColor(COLOR_BTNFACE));
        pDC->SetPixel(1, rc.bottom - 2, GetColor(COLOR_BTNFACE));
        pDC->SetPixel(rc.right - 2, rc.bottom - 2, GetColor(COLOR_BTNFACE));
        break;
    }
}

// Returns the room reserved for the gripper or caption: 6 wide on top and bottom docks, 8 tall on
// side docks, the base's size when floating, and none on popups.
CSize CXTPFlatTheme::DrawFloatingBarCaption(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw)
{
    const CRect rc = BarClientRect(pBar);
    const CRect rcBorders = GetCommandBarBorders(pBar);
    switch (pBar->GetPosition())
    {
    case xtpBarPopup:
        // On a popup-type bar the icon-column band is painted here, starting one pixel left of the
        // left border and spanning the height between the borders.
        if (pBar->GetType() == xtpBarTypePopup && bDraw)
            FillBand(pDC, rcBorders.left - 1, rcBorders.top, GetPopupBarGripperWidth(pBar),
                     rc.Height() - rcBorders.top - rcBorders.bottom, FALSE);
        return CSize(0, 0);
    case xtpBarTop:
    case xtpBarBottom:
        // Ridges run from x 3 to 6 on every second row. A bar 26 high gets them at y 5, 7, … 19,
        // eight in all.
        if (bDraw)
            for (int y = 5; y < rc.Height() - 5; y += 2)
                HorizontalLine(pDC, 3, 6, y, 38);
        return CSize(6, 0);
    case xtpBarLeft:
    case xtpBarRight:
        if (bDraw)
            for (int x = 5; x < rc.Width() - 5; x += 2)
                VerticalLine(pDC, x, 3, 6, 38);
        return CSize(0, 8);
    case xtpBarFloating:
    {
        const CSize sz = CXTPPaintManager::DrawFloatingBarCaption(pDC, pBar, bDraw);
        if (bDraw && pBar->GetType() == xtpBarTypePopup && pBar->GetShowGripper())
        {
            // The band starts one pixel below the caption, which the base reports in sz.cy.
            const int y = sz.cy + rcBorders.top + 1;
            FillBand(pDC, rcBorders.left - 1, y, GetPopupBarGripperWidth(pBar), rc.Height() - rcBorders.bottom - y,
                     FALSE);
        }
        return sz;
    }
    default: return CSize(0, 0);
    }
}

CSize CXTPFlatTheme::DrawCommandBarGripper(CDC* pDC, CXTPCommandBar*, BOOL bDraw)
{
    // The height follows controlHeight but is at least 22, and the bar argument is ignored.
    // Example: controlHeight 22 gives 26, with ridges at y 6 through 22, nine of them.
    const int h = std::max(22, controlHeight + 4);
    if (bDraw)
        for (int y = 6; y < h - 2; y += 2)
            HorizontalLine(pDC, 3, 6, y, 38);
    return CSize(6, h);
}

CSize CXTPFlatTheme::DrawCommandBarSeparator(CDC* pDC, CXTPCommandBar* pBar, CXTPControl* pControl, BOOL bDraw)
{
    const BOOL bPopup = pBar->GetType() == xtpBarTypePopup;
    // Measuring returns 3 by 3 on popup-type bars and 6 by 6 elsewhere; drawing returns an empty
    // size.
    if (!bDraw)
        return bPopup ? CSize(3, 3) : CSize(6, 6);
    const CRect rc = pControl->GetRect();
    const CRect rcRow = pControl->GetRowRect();
    const BOOL bWrap = pControl->GetWrap();
    // On popup bars a wrapped control gets a vertical line along its row, and others a horizontal
    // line that starts past the icon column and the text gap. On docked bars the line's direction
    // follows the bar's orientation and swaps for wrapped controls.
    if (bPopup)
    {
        if (bWrap)
            VerticalLine(pDC, rc.left - 2, rcRow.top - 1, rcRow.bottom + 1, 39);
        else
            HorizontalLine(pDC, rc.left - 1 + GetPopupBarGripperWidth(pBar) + popupTextGap, rc.right + 1, rc.top - 2, 39);
    }
    else if (IsVerticalPosition(pBar->GetPosition()))
    {
        if (bWrap)
            VerticalLine(pDC, rcRow.right + 2, rcRow.top + 4, rcRow.bottom, 39);
        else
            HorizontalLine(pDC, rcRow.left, rcRow.right, rc.top - 4, 39);
    }
    else if (bWrap)
        HorizontalLine(pDC, rcRow.left, rcRow.right, rcRow.top - 4, 39);
    else
        VerticalLine(pDC, rc.left - 4, rcRow.top, rcRow.bottom, 39);
    return CSize(0, 0);
}

CSize CXTPFlatTheme::DrawTearOffGripper(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw)
{
    if (bDraw)
    {
        CRect rcStrip(1, 1, rc.right + 1, rc.Height() + 1);
        pDC->FillSolidRect(rcStrip, GetColor(41));
        rcStrip.DeflateRect(1, 1);
        // The ridge half-length is capped at 16 and shrinks on narrow strips: a width of 40 gives
        // 10, and a width of 20 or less gives no ridges.
        const int w = std::min(16, rc.Width() / 2 - 10);
        const int cx = rcStrip.CenterPoint().x;
        if (bSelected)
        {
            Draw3dRectIndexed(pDC, rcStrip, 32, 31);
            if (w > 0)
                for (int y : {4, 6})
                    HorizontalLine(pDC, cx - w, cx + w, y, 45);
        }
        else
        {
            pDC->FillSolidRect(rcStrip, GetColor(30));
            if (w > 0)
                for (int y : {3, 5, 7})
                    HorizontalLine(pDC, cx - w, cx + w, y, 38);
        }
    }
    return CSize(0, 9);
}

void CXTPFlatTheme::DrawStatusBarPaneBorder(CDC* pDC, CRect rc, BOOL)
{
    // The gripper-pane flag is ignored, so every pane gets the same frame.
    Draw3dRectIndexed(pDC, rc, COLOR_BTNSHADOW, -1);
}

void CXTPFlatTheme::DrawImage(CDC* pDC, CPoint pt, CSize sz, CXTPImageManagerIcon* pImage, BOOL bSelected,
                              BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped, BOOL)
{
    if (!pImage)
        return;
    const UINT cx = static_cast<UINT>(sz.cx), cy = static_cast<UINT>(sz.cy);
    // A silhouette draws the normal image in one colour. Otherwise a disabled image is built once,
    // when it is missing and allowed, from the face and shadow colours.
    auto drawDisabled = [&](BOOL bSilhouette) {
        if (bSilhouette)
            pImage->DrawMonochrome(pDC, pt, sz, pImage->GetNormalImage(), GetColor(40));
        else
        {
            if (buildDisabledImages && !pImage->HasDisabledImage())
                pImage->CreateDisabledImage(GetColor(COLOR_BTNFACE), GetColor(COLOR_BTNSHADOW));
            pImage->Draw(pDC, pt.x, pt.y, pImage->GetDisabledImage(), cx, cy);
        }
    };
    // A disabled control uses a silhouette only when disabled icons are off and the icon has no
    // alpha. A bChecked of 2 that is not pressed is also drawn disabled, as a silhouette unless
    // the icon has alpha.
    if (!bEnabled)
        drawDisabled(!UseDisabledIcons && !pImage->IsAlphaIcon());
    else if (bChecked == 2 && !bPressed)
        drawDisabled(!pImage->IsAlphaIcon());
    else if (bPopuped)
        pImage->Draw(pDC, pt.x, pt.y, bChecked ? pImage->GetCheckedImage() : pImage->GetNormalImage(), cx, cy);
    else if (bChecked)
        pImage->Draw(pDC, pt.x, pt.y, pImage->GetCheckedImage(), cx, cy);
    else if (!bSelected && !bPressed)
        pImage->Draw(pDC, pt.x, pt.y, UseFadedIcons ? pImage->GetFadedImage() : pImage->GetNormalImage(), cx, cy);
    else if ((bSelected && bPressed) || bPressed == 2 || bPressed == 3)
        pImage->Draw(pDC, pt.x, pt.y, pImage->GetPressedImage(), cx, cy);
    else if (bPressed && !bSelected)
        return;
    else if (IconsWithShadow && !pImage->GetShadowImage().IsEmpty())
    {
        pImage->Draw(pDC, pt.x + 1, pt.y + 1, pImage->GetShadowImage(), cx, cy);
        pImage->Draw(pDC, pt.x - 1, pt.y - 1, pImage->GetHotImage(), cx, cy);
    }
    else
        pImage->Draw(pDC, pt.x, pt.y, pImage->GetHotImage(), cx, cy);
}

CSize CXTPFlatTheme::DrawPopupBarControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw)
{
    // Measuring is left to the base; drawing ends with the base's own painting pass.
    if (!bDraw)
        return CXTPPaintManager::DrawPopupBarControl(pDC, pControl, FALSE);
    CXTPCommandBar* pBar = pControl->GetParent();
    const CRect rc = pControl->GetRect();
    const CSize szIcon = pControl->GetIconSize();
    const CXTPPopupBar* pPopupBar = dynamic_cast<const CXTPPopupBar*>(pBar);
    const BOOL bDoubleGripper = pPopupBar && pPopupBar->GetDoubleGripper();
    const BOOL bGripper = !pBar || pBar->GetShowGripper();
    // The icon column: one cell, or a check cell and an image cell.
    const int W = std::max(static_cast<int>(szIcon.cx) + 4, controlHeight + 4);
    int N = bDoubleGripper ? 2 * W : W;
    if (pControl->GetType() == xtpControlLabel && !labelIconIndent)
        N = 0;
    const BOOL bSelected = pControl->GetSelected();
    const BOOL bEnabled = pControl->GetEnabled();
    const BOOL bChecked = pControl->GetChecked();
    // An expand candidate that starts inside the column gets a band one pixel wider than the
    // column, drawn with the flag set.
    if (pControl->IsExpandCandidate() && rc.left < N)
        FillBand(pDC, rc.left - 1, rc.top, N + 1, rc.Height(), TRUE);
    if (pControl->GetType() == xtpControlLabel)
    {
        if (!bGripper)
            N = 0;
        // A label's fill starts one pixel past the column when it would overlap it; with the
        // gripper hidden the column is ignored.
        FillLabelBackground(pDC, CRect(rc.left < N ? N + 1 : rc.left, rc.top, rc.right, rc.bottom));
    }
    else
    {
        // Pressed and checked are forced off, so only the hot state frames the row; the check
        // state is drawn on the check cell instead.
        DrawRectangle(pDC, rc, bSelected, FALSE, bEnabled, FALSE, FALSE, xtpBarTypePopup, xtpBarPopup);
    }
    CRect rcCell(rc.left, rc.top, rc.left + W, rc.bottom);
    if (!bGripper)
        rcCell.OffsetRect(popupTextGap / 2, 0);
    // The check box is the icon size plus 4, centred in the first cell. Example: W 26, an icon of
    // 16 and rc.left 0 put it at x 3, 20 pixels square.
    const CRect rcCheck(CPoint(rcCell.left + (rcCell.Width() - szIcon.cx - 4) / 2,
                               rcCell.top + (rcCell.Height() - szIcon.cy - 4) / 2),
                        CSize(szIcon.cx + 4, szIcon.cy + 4));
    // The check box is placed before the cell moves, so with a double gripper the image sits in
    // the second column.
    if (bDoubleGripper)
        rcCell.OffsetRect(W, 0);
    if (bChecked)
        DrawRectangle(pDC, rcCheck, bSelected, FALSE, bEnabled, bChecked, FALSE, xtpBarTypePopup, xtpBarPopup);
    BOOL bImage = FALSE;
    if (pControl->GetStyle() != 1)
    {
        if (CXTPImageManagerIcon* pIcon = GetControlIcon(pControl, szIcon.cx))
        {
            // The height keeps the icon's aspect ratio at the requested width: a 32 by 24 icon
            // drawn 16 wide is 12 tall. A zero width falls back to szIcon.cy.
            const int h = pIcon->GetWidth() > 0 ? pIcon->GetHeight() * szIcon.cx / pIcon->GetWidth() : szIcon.cy;
            DrawImage(pDC, CPoint(rcCell.left + (rcCell.Width() - szIcon.cx) / 2, rcCell.top + (rcCell.Height() - h) / 2),
                      CSize(szIcon.cx, h), pIcon, bSelected, FALSE, bEnabled, bChecked, FALSE, FALSE);
            bImage = TRUE;
        }
    }
    // The glyph appears with a double gripper or when no image was drawn; with one column and an
    // image, the check frame and checked image show the state.
    if (bChecked && (bDoubleGripper || !bImage))
    {
        const COLORREF clr = bEnabled ? RGB(0, 0, 0) : GetColor(40);
        if (pControl->GetType() == xtpControlRadioButton)
            DrawRadioBullet(pDC, rcCheck, clr);
        else
            DrawCheckMark(pDC, rcCheck, clr);
    }
    // Set before the base pass, so its drawing uses this colour on a transparent background.
    pDC->SetTextColor(GetControlTextColor(pControl));
    pDC->SetBkMode(TRANSPARENT);
    const XTPControlType type = pControl->GetType();
    if (type == xtpControlSplitButtonPopup)
        DrawSplitPopupDivider(pDC, pControl);
    if (type == xtpControlPopup || type == xtpControlButtonPopup || type == xtpControlSplitButtonPopup)
        DrawPopupItemArrow(pDC, pControl);
    return CXTPPaintManager::DrawPopupBarControl(pDC, pControl, TRUE);
}

void CXTPFlatTheme::DrawSplitPopupDivider(CDC* pDC, CXTPControl* pControl)
{
    const CRect rc = pControl->GetRect();
    // The drop part is the last popupSplitDropWidth pixels. It is framed while the popup is open
    // and hot; a disabled item gets a one-pixel line in its text colour.
    const int D = popupSplitDropWidth;
    if (pControl->GetEnabled() && pControl->GetSelected() && pControl->GetPopupOpen())
        Draw3dRectIndexed(pDC, CRect(rc.right - D, rc.top, rc.right, rc.bottom), 32, 33);
    else if (!pControl->GetEnabled())
        pDC->FillSolidRect(rc.right - D, rc.top + 1, 1, rc.Height() - 2, GetControlTextColor(pControl));
    else
        VerticalLine(pDC, rc.right - D, rc.top + 1, rc.bottom - 1, pControl->GetSelected() ? 32 : COLOR_BTNSHADOW);
}

void CXTPFlatTheme::DrawPopupItemArrow(CDC* pDC, CXTPControl* pControl)
{
    const CRect rc = pControl->GetRect();
    // The triangle points right, 3 wide and 6 tall, 8 to 11 pixels from the right edge and centred
    // on the row; an open split item uses entry 47.
    const int cy = (rc.top + rc.bottom) / 2;
    const BOOL bSpecial = pControl->GetType() == xtpControlSplitButtonPopup && pControl->GetEnabled() &&
                          pControl->GetSelected() && pControl->GetPopupOpen();
    FillTriangle(pDC, CPoint(rc.right - 11, cy - 3), CPoint(rc.right - 8, cy), CPoint(rc.right - 11, cy + 3),
                 bSpecial ? GetColor(47) : GetControlTextColor(pControl));
}

void CXTPFlatTheme::FillLabelBackground(CDC* pDC, CRect rc)
{
    pDC->FillSolidRect(rc, GetColor(56));
}

void CXTPFlatTheme::DrawSplitButtonFrame(CDC* pDC, CXTPControl* pControl, CRect rc)
{
    const BOOL bSelected = pControl->GetSelected();
    const BOOL bPressed = pControl->GetPressed();
    const BOOL bEnabled = pControl->GetEnabled();
    const BOOL bChecked = pControl->GetChecked();
    const BOOL bPopuped = pControl->GetPopupOpen();
    const XTPBarPosition pos = BarPositionOf(pControl);
    const BOOL bVert = IsVerticalPosition(pos);
    // Style 4 keeps the drop part in a band E pixels deep along the bottom, or along the left on
    // vertical bars.
    if (pControl->GetStyle() == 4)
    {
        const int E = GetDoubledExtent();
        // When hot and pressed with no popup open, the whole frame is first drawn unpressed, then
        // the main part is redrawn pressed, so the band stays hot.
        const BOOL bHotPress = bSelected && bPressed && !bPopuped && bEnabled;
        DrawRectangle(pDC, rc, bSelected, bPressed && !bHotPress, bEnabled, bChecked, bPopuped, xtpBarTypeNormal, pos);
        if ((bSelected || bPressed) && !bPopuped && bEnabled)
        {
            if (bVert)
                VerticalLine(pDC, rc.left + E, rc.top, rc.bottom, 32);
            else
                HorizontalLine(pDC, rc.left, rc.right, rc.bottom - E - 1, 32);
        }
        if (bHotPress)
            DrawRectangle(pDC, bVert ? CRect(rc.left + E, rc.top, rc.right, rc.bottom) : CRect(rc.left, rc.top, rc.right, rc.bottom - E),
                          bSelected, bPressed, bEnabled, bChecked, bPopuped, xtpBarTypeNormal, pos);
        return;
    }
    // Other styles stop the main part splitDropWidth short of the right edge, unless the popup is
    // open, in which case one rectangle covers both parts.
    const int S = bPopuped ? 0 : splitDropWidth;
    DrawRectangle(pDC, CRect(rc.left, rc.top, rc.right - S, rc.bottom), bSelected, bPressed, bEnabled, bChecked,
                  bPopuped, xtpBarTypeNormal, pos);
    // The hot drop frame starts one pixel inside the main part, so the two frames share their
    // dividing line.
    if ((bSelected || bPressed) && !bPopuped && bEnabled)
        DrawRectangle(pDC, CRect(rc.right - S - 1, rc.top, rc.right, rc.bottom), TRUE, FALSE, TRUE, FALSE, FALSE,
                      xtpBarTypeNormal, pos);
    DrawPopupArrow(pDC, pControl, rc.right - 7, (rc.top + rc.bottom) / 2, bSelected, bPopuped, bEnabled, FALSE);
}

CSize CXTPFlatTheme::DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, int nChecked,
                                      BOOL bEnabled)
{
    // With useButtonStyle set and a theme handle present, the base draws the mark.
    if (useButtonStyle && buttonStyle.GetThemeHandle())
        return CXTPPaintManager::DrawCheckBoxMark(pDC, rc, bDraw, bSelected, bPressed, nChecked, bEnabled);
    if (bDraw)
    {
        if (!bEnabled)
            Draw3dRectIndexed(pDC, rc, 35, -1);
        else if (bSelected)
            Draw3dRectIndexed(pDC, rc, 32, bPressed ? 33 : 31);
        else if (bPressed)
            Draw3dRectIndexed(pDC, rc, 32, 31);
        else
            Draw3dRectIndexed(pDC, rc, 52, COLOR_WINDOW);
        if (nChecked)
        {
            const int cx = rc.CenterPoint().x, cy = rc.CenterPoint().y;
            // s mirrors the tick on right-to-left DCs, and three stacked lines make it three
            // pixels thick. Example: a centre of (6, 6) starts with (3, 5) to (5, 7), then (5, 7)
            // to (10, 2).
            const int s = CXTPDrawKit::IsDCRightToLeft(pDC) ? -1 : 1;
            const int nColor = !bEnabled || nChecked == 2 ? 35 : COLOR_BTNTEXT;
            for (int y = cy + 1; y <= cy + 3; y++)
            {
                DrawLine(pDC, cx - 3 * s, y - 2, cx - 1 * s, y, nColor);
                DrawLine(pDC, cx - 1 * s, y, cx + 4 * s, y - 5, nColor);
            }
        }
    }
    return CSize(13, 13);
}

CSize CXTPFlatTheme::DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, int nChecked,
                                         BOOL bEnabled)
{
    if (useButtonStyle && buttonStyle.GetThemeHandle())
        return CXTPPaintManager::DrawRadioButtonMark(pDC, rc, bDraw, bSelected, bPressed, nChecked, bEnabled);
    if (bDraw)
    {
        if (!bEnabled)
            DrawAntialiasedDisc(pDC, rc, GetColor(35), GetColor(51));
        else if (bSelected || bPressed)
            DrawAntialiasedDisc(pDC, rc, GetColor(32), GetColor(bSelected && bPressed ? 33 : 31));
        else
            DrawAntialiasedDisc(pDC, rc, GetColor(52), GetColor(COLOR_WINDOW));
        if (nChecked)
            DrawAntialiasedDisc(pDC, CRect(rc.left + 4, rc.top + 4, rc.left + 9, rc.top + 9),
                                XTP_COLOR_UNSET, GetColor(!bEnabled || nChecked == 2 ? 35 : COLOR_BTNTEXT));
    }
    return CSize(13, 13);
}

CSize CXTPFlatTheme::DrawListBoxControl(CDC* pDC, CXTPControl* pControl, CRect rc, BOOL bSelected, BOOL bDraw,
                                        CXTPCommandBars*)
{
    // Example: a 16 by 16 icon with controlHeight 22 gives W 26 and H 22, which is what measuring
    // returns.
    const CSize szIcon = GetDefaultIconSize();
    const int H = std::max(static_cast<int>(szIcon.cy) + 6, controlHeight);
    const int W = std::max(static_cast<int>(szIcon.cx) + 4, controlHeight + 4);
    if (!bDraw)
        return CSize(W, H);
    pDC->FillSolidRect(rc, GetColor(41));
    // The band starts at x 0 whatever rc.left is. Without a control only the background is
    // painted, and the size is empty.
    FillBand(pDC, 0, rc.top, W + 1, rc.Height(), FALSE);
    if (!pControl)
        return CSize(0, 0);
    if (bSelected)
        DrawRectangle(pDC, rc, TRUE, FALSE, TRUE, FALSE, FALSE, xtpBarTypePopup, xtpBarPopup);
    CString strCaption = pControl->GetCaption();
    // With ampersands stripped and DT_NOPREFIX set, no mnemonic underline appears; the text starts
    // 8 pixels past the column.
    CXTPDrawKit::RemoveAmpersands(strCaption);
    CXTPFontGuard font(pDC, &regularFont, GetColor(bSelected ? 45 : 44));
    pDC->SetBkMode(TRANSPARENT);
    CRect rcText(rc.left + W + 8, rc.top, rc.right, rc.bottom);
    pDC->DrawText(strCaption, &rcText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    return CSize(W, H);
}

// The field of an edit control after the base drew its label: white when
// enabled, framed when hot (always on popup bars), with flat spin buttons.
CSize CXTPFlatTheme::DrawEditControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw)
{
    // The base draws the label and gives the size; measuring stops here, and drawing returns an
    // empty size.
    const CSize sz = CXTPPaintManager::DrawEditControl(pDC, pControl, bDraw);
    if (!bDraw)
        return sz;
    CXTPHostedControlMetrics* pMetrics = dynamic_cast<CXTPHostedControlMetrics*>(pControl);
    CXTPControlEdit* pEdit = dynamic_cast<CXTPControlEdit*>(pControl);
    const BOOL bSpins = pEdit && pEdit->IsSpinButtonsVisible();
    const CRect rcControl = pControl->GetRect();
    // The field starts after the label width when the control exposes metrics, else at the
    // control's left edge.
    const CRect r(rcControl.left + (pMetrics ? pMetrics->GetLabelWidth() : 0), rcControl.top, rcControl.right,
                  rcControl.bottom);
    const int nSelected = pControl->GetSelected();
    const BOOL bEnabled = pControl->GetEnabled();
    if (!bEnabled)
    {
        Draw3dRectIndexed(pDC, CRect(r.left + 1, r.top, r.right, r.bottom), nSelected >= 2 ? 32 : 40, 15);
    }
    else
    {
        // Inset by a pixel. With spin buttons the fill stops 18 pixels short of the right edge
        // instead of 2, leaving the spin area to the code below.
        pDC->FillSolidRect(r.left + 1, r.top + 1, r.Width() - (bSpins ? 18 : 2), r.Height() - 2, GetColor(5));
        if (nSelected)
            Draw3dRectIndexed(pDC, r, 32, -1);
        else if (BarTypeOf(pControl) == xtpBarTypePopup)
            Draw3dRectIndexed(pDC, r, 53, -1);
    }
    if (!bSpins)
        return CSize(0, 0);

    // Split at its middle. Idle halves are framed separately; a hot control fills the area and
    // marks the pressed half (GetPressed 3 for the upper, 4 for the lower).
    const CRect rcSpin = pEdit->GetSpinButtonsRect();
    const int nMid = (rcSpin.top + rcSpin.bottom) / 2;
    const CRect rcUp(rcSpin.left, rcSpin.top, rcSpin.right, nMid);
    const CRect rcDown(rcSpin.left, nMid, rcSpin.right, rcSpin.bottom);
    if (bEnabled && !nSelected)
    {
        Draw3dRectIndexed(pDC, rcUp, 5, -1);
        Draw3dRectIndexed(pDC, rcDown, 5, -1);
    }
    else if (bEnabled)
    {
        pDC->FillSolidRect(rcSpin, GetColor(31));
        if (pControl->GetPressed() == 3)
            pDC->FillSolidRect(rcUp, GetColor(33));
        else if (pControl->GetPressed() == 4)
            pDC->FillSolidRect(rcDown, GetColor(33));
        VerticalLine(pDC, rcSpin.left, rcSpin.top, rcSpin.bottom, GetColor(32));
        HorizontalLine(pDC, rcSpin.left, rcSpin.right, nMid, GetColor(32));
    }
    const COLORREF clrArrow = GetColor(bEnabled ? 18 : 17);
    const CPoint up = rcUp.CenterPoint();
    const CPoint down = rcDown.CenterPoint();
    // The arrows are 5 pixels wide and span a pixel either side of each half's centre, with the
    // upper one pointing up.
    FillTriangle(pDC, CPoint(up.x, up.y - 1), CPoint(up.x - 2, up.y + 1), CPoint(up.x + 2, up.y + 1), clrArrow);
    FillTriangle(pDC, CPoint(down.x, down.y + 1), CPoint(down.x - 2, down.y - 1), CPoint(down.x + 2, down.y - 1),
                 clrArrow);
    return CSize(0, 0);
}

// The box and drop-down button of a combo control after the base drew its
// label; the control draws its own text when it has no edit window.
CSize CXTPFlatTheme::DrawComboBoxControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw)
{
    const CSize sz = CXTPPaintManager::DrawComboBoxControl(pDC, pControl, bDraw);
    if (!bDraw)
        return sz;
    CXTPHostedControlMetrics* pMetrics = dynamic_cast<CXTPHostedControlMetrics*>(pControl);
    const CRect rc = pControl->GetRect();
    const CRect b(rc.left + (pMetrics ? pMetrics->GetLabelWidth() : 0), rc.top, rc.right, rc.bottom);
    // The button width comes from the metrics when positive, else 15 pixels at the right edge.
    const int nButton = pMetrics && pMetrics->GetButtonWidth() > 0 ? pMetrics->GetButtonWidth() : 15;
    CRect q(rc.right - nButton, rc.top, rc.right, rc.bottom);
    CXTPFontGuard font(pDC, &regularFont);
    const int nSelected = pControl->GetSelected();
    const BOOL bEnabled = pControl->GetEnabled();
    const BOOL bDropped = pControl->GetPopupOpen();
    // The button rectangle loses a pixel on every path before the arrow. A hot control first draws
    // the button at full size, pressed while dropped.
    if (!bEnabled)
    {
        Draw3dRectIndexed(pDC, CRect(b.left + 1, rc.top, rc.right, rc.bottom), nSelected >= 2 ? 32 : 40, 15);
        q.DeflateRect(1, 1);
    }
    else
    {
        pDC->FillSolidRect(CRect(b.left + 1, rc.top + 1, q.left + 1, rc.bottom - 1), GetColor(5));
        if (nSelected)
        {
            Draw3dRectIndexed(pDC, b, 32, 5);
            DrawRectangle(pDC, q, TRUE, bDropped, TRUE, FALSE, FALSE, BarTypeOf(pControl), BarPositionOf(pControl));
            q.DeflateRect(1, 1);
        }
        else
        {
            q.DeflateRect(1, 1);
            // When idle, popup-type bars frame both the field and the button, while other bars
            // frame only the button.
            if (BarTypeOf(pControl) == xtpBarTypePopup)
            {
                Draw3dRectIndexed(pDC, b, 53, -1);
                Draw3dRectIndexed(pDC, q, 5, 53);
            }
            else
                Draw3dRectIndexed(pDC, q, 5, -1);
        }
    }
    // A control that implements CXTPComboTextPainter draws its own text, from 3 pixels into the
    // field up to the button.
    if (CXTPComboTextPainter* pText = dynamic_cast<CXTPComboTextPainter*>(pControl))
        pText->DrawEditText(pDC, CRect(b.left + 3, rc.top + 1, q.left, rc.bottom - 1));
    const int nArrow = !bEnabled ? 40 : bDropped ? 47 : nSelected ? 45 : 46;
    DrawDropDownArrow(pDC, q, GetColor(nArrow));
    return CSize(0, 0);
}
