/*
 * Paints command bars in the classic look: flat system-colour fills framed by paired 3D edge
 * colours, raised for hot items and sunken for pressed or checked ones. It derives from
 * CXTPPaintManager and overrides menu rows, toolbar buttons, split buttons, edit, combo and
 * list-box controls, bar fills, grippers, separators and tear-off strips. Most Draw methods take
 * bDraw: FALSE only measures and returns a size, and TRUE paints as well. Several paint their
 * frames and glyphs first and then call the base method to draw the caption, so the colours set
 * just before that call apply to the text. Shared base settings such as controlHeight,
 * fullRowMenuSelection and selectedTextColorIndex steer the sizes and colours.
 */
#include "CXTPClassicTheme.h"

#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPControl.h"
#include "CXTPControlEdit.h"
#include "CXTPHostedControlMetrics.h"
#include "CXTPDrawKit.h"
#include "CXTPFontGuard.h"
#include "CXTPImageManagerIcon.h"

#include <algorithm>

// Both icon effects start off, so DrawImage's idle branch uses the normal image and its hot branch
// skips the shadow.
CXTPClassicTheme::CXTPClassicTheme(CXTPUxThemeFunctions* pStyleFunctions) : CXTPPaintManager(pStyleFunctions)
{
    UseFadedIcons = FALSE;
    IconsWithShadow = FALSE;
}

void CXTPClassicTheme::RefreshMetrics()
{
    CXTPPaintManager::RefreshMetrics();
    // Set after the base refresh, so these caption colours are the ones left in effect.
    floatCaptionBack.SetStandardValue(GetColor(COLOR_ACTIVECAPTION));
    floatCaptionText.SetStandardValue(GetColor(COLOR_CAPTIONTEXT));
}

COLORREF CXTPClassicTheme::GetRectangleTextColor(BOOL bSelected, BOOL, BOOL bEnabled, BOOL, BOOL, XTPBarType barType,
                                                 XTPBarPosition barPosition)
{
    // A disabled control always gets gray text; otherwise popup bars use the highlight text colour
    // only when selected. Other bars use selectedTextColorIndex only when their position is
    // xtpBarPopup, and button text otherwise.
    if (!bEnabled)
        return GetColor(COLOR_GRAYTEXT);
    if (barType == xtpBarTypePopup)
        return GetColor(bSelected ? COLOR_HIGHLIGHTTEXT : selectedTextColorIndex);
    return GetColor(barPosition == xtpBarPopup ? selectedTextColorIndex : COLOR_BTNTEXT);
}

void CXTPClassicTheme::FillDithered(CDC* pDC, CRect rc)
{
    // Rows alternate 0x55 and 0xAA, giving a one-pixel checkerboard. CreateBitmap needs
    // WORD-aligned rows, so each 8-pixel row sits in one WORD.
    static const WORD kPattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP hBitmap = ::CreateBitmap(8, 8, 1, 1, kPattern);
    HBRUSH hBrush = ::CreatePatternBrush(hBitmap);
    HDC hDC = pDC->GetSafeHdc();
    // The brush comes from a monochrome bitmap, so its two pixel states take the DC's background
    // and text colours: button face and button highlight.
    const COLORREF clrOldBk = ::SetBkColor(hDC, GetColor(COLOR_BTNFACE));
    const COLORREF clrOldText = ::SetTextColor(hDC, GetColor(COLOR_BTNHIGHLIGHT));
    HGDIOBJ hOld = ::SelectObject(hDC, hBrush);
    ::PatBlt(hDC, rc.left, rc.top, rc.Width(), rc.Height(), PATCOPY);
    ::SelectObject(hDC, hOld);
    ::SetBkColor(hDC, clrOldBk);
    ::SetTextColor(hDC, clrOldText);
    ::DeleteObject(hBrush);
    ::DeleteObject(hBitmap);
}

// The branches are checked in order, and the first match decides. An unchecked popup item only
// fills with the highlight colour when selected or pressed. A disabled item gets a sunken edge
// only when checked or when bSelected is 2 or 3. A checked item is dithered when neither selected
// nor pressed, then sunken. Otherwise the item is sunken when its popup is open, when bPressed is
// 2 or 3, or when it is both selected and pressed; raised when just one of those holds; and left
// bare otherwise.
void CXTPClassicTheme::DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled,
                                     BOOL bChecked, BOOL bPopuped, XTPBarType barType, XTPBarPosition)
{
    const int nSunken[2] = {COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
    const int nRaised[2] = {COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
    if (barType == xtpBarTypePopup && !bChecked)
    {
        if (bSelected || bPressed)
            pDC->FillSolidRect(rc, GetColor(COLOR_HIGHLIGHT));
        return;
    }
    if (!bEnabled)
    {
        if (bChecked || bSelected == 2 || bSelected == 3)
            Draw3dRect(pDC, rc, nSunken[0], nSunken[1]);
        return;
    }
    if (bChecked)
    {
        if (!bSelected && !bPressed)
            FillDithered(pDC, rc);
        Draw3dRect(pDC, rc, nSunken[0], nSunken[1]);
        return;
    }
    if (bPopuped || bPressed == 2 || bPressed == 3 || (bSelected && bPressed))
        Draw3dRect(pDC, rc, nSunken[0], nSunken[1]);
    else if (bSelected || bPressed)
        Draw3dRect(pDC, rc, nRaised[0], nRaised[1]);
}

void CXTPClassicTheme::DrawImage(CDC* pDC, CPoint pt, CSize sz, CXTPImageManagerIcon* pImage, BOOL bSelected,
                                 BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped, BOOL)
{
    if (!pImage)
        return;
    const UINT cx = static_cast<UINT>(sz.cx), cy = static_cast<UINT>(sz.cy);
    // A disabled icon without its own disabled image, when disabled icons are not in use, is
    // embossed. A highlight-coloured copy is drawn one pixel down and right, and a shadow-coloured
    // copy on top at pt.
    if (!bEnabled)
    {
        if (!UseDisabledIcons && !pImage->HasDisabledImage())
        {
            pImage->DrawMonochrome(pDC, CPoint(pt.x + 1, pt.y + 1), sz, pImage->GetNormalImage(),
                                   GetColor(COLOR_BTNHIGHLIGHT));
            pImage->DrawMonochrome(pDC, pt, sz, pImage->GetNormalImage(), GetColor(COLOR_BTNSHADOW));
        }
        else
        {
            // The disabled image is built from the bar gradient only on demand, once
            // buildDisabledImages is set and none exists yet.
            if (buildDisabledImages && !pImage->HasDisabledImage())
                pImage->CreateDisabledImage(barGradient.clrStart, barGradient.clrEnd);
            pImage->Draw(pDC, pt.x, pt.y, pImage->GetDisabledImage(), cx, cy);
        }
        return;
    }
    // bChecked equal to 2 without a press draws the icon greyed, like a disabled one.
    if (bChecked == 2 && !bPressed)
    {
        if (!pImage->HasDisabledImage())
            pImage->DrawMonochrome(pDC, pt, sz, pImage->GetNormalImage(), GetColor(COLOR_BTNSHADOW));
        else
            pImage->Draw(pDC, pt.x, pt.y, pImage->GetDisabledImage(), cx, cy);
        return;
    }
    // The first matching state wins. A hot icon with IconsWithShadow draws its shadow at +1 and
    // the hot image at -1, so the two are two pixels apart and the icon looks lifted. A pressed
    // icon is drawn shifted down and right by one pixel.
    if (bPopuped)
        pImage->Draw(pDC, pt.x, pt.y, bChecked ? pImage->GetCheckedImage() : pImage->GetNormalImage(), cx, cy);
    else if (bChecked)
        pImage->Draw(pDC, pt.x, pt.y, pImage->GetCheckedImage(), cx, cy);
    else if (bSelected && bPressed)
        pImage->Draw(pDC, pt.x + 1, pt.y + 1, pImage->GetPressedImage(), cx, cy);
    else if (bSelected || bPressed == 1)
    {
        if (IconsWithShadow)
        {
            pImage->Draw(pDC, pt.x + 1, pt.y + 1, pImage->GetShadowImage(), cx, cy);
            pImage->Draw(pDC, pt.x - 1, pt.y - 1, pImage->GetHotImage(), cx, cy);
        }
        else
            pImage->Draw(pDC, pt.x, pt.y, pImage->GetHotImage(), cx, cy);
    }
    else if (bPressed == 2 || bPressed == 3)
        pImage->Draw(pDC, pt.x + 1, pt.y + 1, pImage->GetPressedImage(), cx, cy);
    else
        pImage->Draw(pDC, pt.x, pt.y, UseFadedIcons ? pImage->GetFadedImage() : pImage->GetNormalImage(), cx, cy);
}

CSize CXTPClassicTheme::GetPopupIconCellSize(CXTPCommandBar* pBar)
{
    const CSize szIcon = pBar ? pBar->GetIconSize() : GetDefaultIconSize();
    // The cell is at least controlHeight in each direction and otherwise the icon plus 4: with
    // controlHeight 22, a 16-pixel icon gets a 22 x 22 cell and a 24-pixel icon a 28 x 28 cell.
    return CSize(std::max(controlHeight, static_cast<int>(szIcon.cx) + 4),
                 std::max(controlHeight, static_cast<int>(szIcon.cy) + 4));
}

CSize CXTPClassicTheme::DrawPopupBarControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw)
{
    // Measuring is left entirely to the base method; only drawing adds the classic frames and
    // glyphs.
    if (!bDraw)
        return CXTPPaintManager::DrawPopupBarControl(pDC, pControl, FALSE);
    CXTPCommandBar* pBar = pControl->GetParent();
    const CRect rc = pControl->GetRect();
    const CSize szCell = GetPopupIconCellSize(pBar);
    CRect rcCell(rc.left, rc.top, rc.left + szCell.cx, rc.bottom);
    // With a double gripper the cell stands in the second of the two.
    if (IsDoubleGripper(pBar) && !fullRowMenuSelection)
        rcCell.OffsetRect(szCell.cx, 0);
    // A 20 x 20 square centred on the icon cell, where a check mark or radio bullet goes when
    // there is no icon.
    const CRect rcCheck(CPoint(rcCell.CenterPoint().x - 10, rcCell.CenterPoint().y - 10), CSize(20, 20));
    const BOOL bSelected = pControl->GetSelected();
    const BOOL bEnabled = pControl->GetEnabled();
    const BOOL bChecked = pControl->GetChecked();
    if (pControl->IsExpandCandidate())
        pDC->FillSolidRect(rc, GetColor(COLOR_3DLIGHT));
    const COLORREF clrText = GetControlTextColor(pControl);
    // With full-row selection the whole row is highlighted. Otherwise the highlight starts one
    // pixel right of the icon cell, and a checked item gets a dithered, sunken cell.
    if (fullRowMenuSelection)
    {
        if (bSelected)
            DrawRectangle(pDC, rc, TRUE, FALSE, bEnabled, FALSE, FALSE, xtpBarTypePopup, xtpBarPopup);
    }
    else
    {
        if (bSelected)
        {
            CRect rcHighlight = rc;
            rcHighlight.left = rcCell.right + 1;
            DrawRectangle(pDC, rcHighlight, TRUE, FALSE, bEnabled, FALSE, FALSE, xtpBarTypePopup, xtpBarPopup);
        }
        if (bChecked)
            DrawRectangle(pDC, rcCell, FALSE, FALSE, bEnabled, TRUE, FALSE, xtpBarTypeNormal, xtpBarPopup);
    }
    const CSize szIcon = pControl->GetIconSize();
    CXTPImageManagerIcon* pIcon = pControl->GetStyle() != 1 ? GetControlIcon(pControl, szIcon.cx) : nullptr;
    if (pIcon)
    {
        // A selected, enabled, unchecked icon in a split-row menu gets a raised frame around its
        // cell.
        if (!fullRowMenuSelection && !bChecked && bSelected && bEnabled)
            Draw3dRect(pDC, rcCell, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        // Centred in the cell: a 22-pixel cell and a 16-pixel icon give an offset of (22 - 16) / 2
        // = 3.
        DrawImage(pDC, CPoint(rcCell.left + (rcCell.Width() - szIcon.cx) / 2, rcCell.top + (rcCell.Height() - szIcon.cy) / 2),
                  szIcon, pIcon, bSelected, FALSE, bEnabled, bChecked, FALSE, FALSE);
    }
    else if (bChecked)
    {
        // With full-row selection the mark uses the row's text colour; otherwise it uses
        // selectedTextColorIndex when enabled and gray when disabled.
        const COLORREF clrMark = fullRowMenuSelection ? clrText
                                                      : GetColor(bEnabled ? selectedTextColorIndex : COLOR_GRAYTEXT);
        if (pControl->GetType() == xtpControlRadioButton)
            DrawRadioBullet(pDC, rcCheck, clrMark);
        else
            DrawCheckMark(pDC, rcCheck, clrMark);
    }
    const XTPControlType type = pControl->GetType();
    if (type == xtpControlPopup || type == xtpControlButtonPopup || type == xtpControlSplitButtonPopup)
    {
        const int cy = (rc.top + rc.bottom) / 2;
        // A right-pointing arrow 3 pixels wide and 7 tall, its tip 8 pixels from the right edge
        // and level with the row's middle.
        FillTriangle(pDC, CPoint(rc.right - 11, cy - 3), CPoint(rc.right - 8, cy), CPoint(rc.right - 11, cy + 3), clrText);
        if (type == xtpControlSplitButtonPopup)
        {
            const COLORREF clrLine = bSelected ? GetColor(COLOR_BTNSHADOW)
                                               : bEnabled ? GetColor(selectedTextColorIndex) : clrText;
            pDC->FillSolidRect(rc.right - 20, rc.top + 1, 1, rc.Height() - 2, clrLine);
            if (pControl->GetPopupOpen() && bSelected)
                Draw3dRect(pDC, CRect(rc.right - 20, rc.top, rc.right, rc.bottom), COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
        }
    }
    // Set before the base call so the caption the base draws uses this colour over the frames
    // already painted.
    pDC->SetTextColor(clrText);
    pDC->SetBkMode(TRANSPARENT);
    return CXTPPaintManager::DrawPopupBarControl(pDC, pControl, TRUE);
}

void CXTPClassicTheme::DrawSplitButtonFrame(CDC* pDC, CXTPControl* pControl, CRect rc)
{
    const BOOL bSelected = pControl->GetSelected();
    const BOOL bPopuped = pControl->GetPopupOpen();
    const BOOL bPressed = pControl->GetPressed();
    const BOOL bEnabled = pControl->GetEnabled();
    const XTPBarPosition pos = BarPositionOf(pControl);
    CRect rcButton = rc, rcDrop = rc;
    // Style 4 puts the drop-down part in a band of GetDoubledExtent pixels, on the left for
    // vertical bars and at the bottom otherwise. Every other style uses a 12-pixel strip on the
    // right.
    if (pControl->GetStyle() == 4)
    {
        const int d = GetDoubledExtent();
        if (IsVerticalPosition(pos))
        {
            rcDrop.right = rc.left + d;
            rcButton.left = rcDrop.right;
        }
        else
        {
            rcDrop.top = rc.bottom - d;
            rcButton.bottom = rcDrop.top;
        }
    }
    else
    {
        rcDrop.left = rc.right - 12;
        rcButton.right = rcDrop.left;
    }
    // The main part looks selected while its popup is open too.
    DrawRectangle(pDC, rcButton, bSelected || bPopuped, bPressed, bEnabled, pControl->GetChecked(), FALSE,
                  xtpBarTypeNormal, pos);
    // The drop part is only framed while enabled and hot, pressed or open; an open popup draws it
    // sunken.
    if (bEnabled && (bSelected || bPressed || bPopuped))
        DrawRectangle(pDC, rcDrop, TRUE, FALSE, TRUE, FALSE, bPopuped, xtpBarTypeNormal, pos);
    // The arrow stays 7 pixels from the right edge whichever way the parts are split.
    DrawPopupArrow(pDC, pControl, rc.right - 7, (rc.top + rc.bottom) / 2, bSelected, bPopuped,
                   pControl->GetEnabledState() != 3 && bEnabled, FALSE);
}

CSize CXTPClassicTheme::DrawEditControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw)
{
    // The base call runs first; with bDraw FALSE its size is returned as is.
    CSize sz = CXTPPaintManager::DrawEditControl(pDC, pControl, bDraw);
    if (!bDraw)
        return sz;
    CXTPHostedControlMetrics* pMetrics = dynamic_cast<CXTPHostedControlMetrics*>(pControl);
    CRect rcField = pControl->GetRect();
    // The field starts after the label when the control supplies metrics; a control without them
    // has no label offset.
    rcField.left += pMetrics ? pMetrics->GetLabelWidth() : 0;
    if (pControl->GetEnabled())
    {
        CRect rcInside = rcField;
        // The window-colour fill stays one pixel inside the field so the frame drawn afterwards
        // sits on an unpainted edge.
        rcInside.DeflateRect(1, 1);
        pDC->FillSolidRect(rcInside, GetColor(COLOR_WINDOW));
    }
    DrawEditFrame(pDC, rcField, pControl->GetEnabled(), pControl->GetSelected());
    CXTPControlEdit* pEdit = dynamic_cast<CXTPControlEdit*>(pControl);
    if (pEdit && pEdit->IsSpinButtonsVisible())
        DrawSpinButtons(pDC, pControl);
    return sz;
}

CSize CXTPClassicTheme::DrawComboBoxControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw)
{
    CSize sz = CXTPPaintManager::DrawComboBoxControl(pDC, pControl, bDraw);
    if (!bDraw)
        return sz;
    CXTPHostedControlMetrics* pMetrics = dynamic_cast<CXTPHostedControlMetrics*>(pControl);
    CRect rcField = pControl->GetRect();
    rcField.left += pMetrics ? pMetrics->GetLabelWidth() : 0;
    // The button width comes from the metrics when they give a positive width, otherwise it is 15.
    const int nButton = pMetrics && pMetrics->GetButtonWidth() > 0 ? pMetrics->GetButtonWidth() : 15;
    if (pControl->GetEnabled())
    {
        CRect rcInside = rcField;
        rcInside.DeflateRect(1, 1);
        pDC->FillSolidRect(rcInside, GetColor(COLOR_WINDOW));
    }
    const CRect rcButton(rcField.right - nButton, rcField.top, rcField.right, rcField.bottom);
    if (CXTPComboTextPainter* pText = dynamic_cast<CXTPComboTextPainter*>(pControl))
    {
        // The font guard keeps iconFont selected only while the text is drawn. The text box runs
        // from 3 pixels into the field to one pixel past the button's left edge, inset one pixel
        // vertically.
        CXTPFontGuard font(pDC, &iconFont);
        pText->DrawEditText(pDC, CRect(rcField.left + 3, rcField.top + 1, rcButton.left + 1, rcField.bottom - 1));
    }
    DrawComboButton(pDC, rcButton, pControl->GetEnabled(), pControl->GetSelected(), pControl->GetPopupOpen());
    // The frame is drawn last, after the fill, text and button.
    DrawEditFrame(pDC, rcField, pControl->GetEnabled(), pControl->GetSelected());
    return sz;
}

void CXTPClassicTheme::DrawEditFrame(CDC* pDC, CRect rc, BOOL bEnabled, int nSelected)
{
    CRect rcInner = rc;
    rcInner.DeflateRect(1, 1);
    // Enabled fields always get a button-face inner ring, plus a sunken outer edge when selected.
    // Disabled fields draw only the inner ring: sunken when nSelected is 2 or 3, flat highlight
    // otherwise.
    if (bEnabled)
    {
        if (nSelected)
            Draw3dRect(pDC, rc, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
        Draw3dRect(pDC, rcInner, COLOR_BTNFACE, COLOR_BTNFACE);
    }
    else if (nSelected == 2 || nSelected == 3)
        Draw3dRect(pDC, rcInner, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    else
        Draw3dRect(pDC, rcInner, COLOR_BTNHIGHLIGHT, COLOR_BTNHIGHLIGHT);
}

void CXTPClassicTheme::DrawComboButton(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, BOOL bDropped)
{
    // Inset 1 on the left and 2 on the other sides within the given rectangle.
    CRect rcButton(rc.left + 1, rc.top + 2, rc.right - 2, rc.bottom - 2);
    // A disabled button is not filled, but its frame and arrow are still drawn.
    if (bEnabled)
        pDC->FillSolidRect(rcButton, GetColor(COLOR_BTNFACE));
    CRect rcArrow = rcButton;
    if (bDropped)
    {
        Draw3dRect(pDC, rcButton, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
        // A dropped button is sunken and its arrow moves one pixel down and right to look pressed
        // in.
        rcArrow.OffsetRect(1, 1);
    }
    else if (bSelected)
        Draw3dRect(pDC, rcButton, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    else
        Draw3dRect(pDC, rcButton, COLOR_BTNHIGHLIGHT, COLOR_BTNHIGHLIGHT);
    DrawDropDownArrow(pDC, rcArrow, GetColor(COLOR_BTNTEXT));
}

void CXTPClassicTheme::DrawSpinButtons(CDC* pDC, CXTPControl* pControl)
{
    CXTPControlEdit* pEdit = dynamic_cast<CXTPControlEdit*>(pControl);
    if (!pEdit)
        return;
    const CRect rcButtons = pEdit->GetSpinButtonsRect();
    // The upper half, index 0, runs from top to the midpoint and the lower half from the midpoint
    // to bottom; for 10..30 the split is at 20.
    const int nMid = (rcButtons.top + rcButtons.bottom) / 2;
    const CRect rcHalves[2] = {CRect(rcButtons.left, rcButtons.top, rcButtons.right, nMid),
                               CRect(rcButtons.left, nMid, rcButtons.right, rcButtons.bottom)};
    const BOOL bEnabled = pControl->GetEnabled();
    const COLORREF clrArrow = GetColor(bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    for (int i = 0; i < 2; i++)
    {
        CRect r = rcHalves[i];
        r.DeflateRect(1, 1);
        if (bEnabled)
        {
            pDC->FillSolidRect(r, GetColor(COLOR_BTNFACE));
            if (pControl->GetSelected())
            {
                // A pressed state of 3 marks the upper half as held down and 4 the lower half.
                const BOOL bDown = pControl->GetPressed() == (i == 0 ? 3 : 4);
                if (bDown)
                    Draw3dRect(pDC, r, COLOR_BTNSHADOW, COLOR_WINDOW);
                else
                    Draw3dRect(pDC, r, COLOR_WINDOW, COLOR_BTNSHADOW);
            }
            else
                Draw3dRect(pDC, r, COLOR_WINDOW, COLOR_WINDOW);
        }
        // A 5-pixel triangle at the centre of the half.
        const CPoint c = r.CenterPoint();
        // The upper half points up and the lower half down; the arrows are drawn even when
        // disabled, in gray and over unfilled halves.
        if (i == 0)
            FillTriangle(pDC, CPoint(c.x - 2, c.y + 1), CPoint(c.x + 2, c.y + 1), CPoint(c.x, c.y - 1), clrArrow);
        else
            FillTriangle(pDC, CPoint(c.x - 2, c.y - 1), CPoint(c.x + 2, c.y - 1), CPoint(c.x, c.y + 1), clrArrow);
    }
}

CSize CXTPClassicTheme::DrawListBoxControl(CDC* pDC, CXTPControl* pControl, CRect rc, BOOL bSelected, BOOL bDraw,
                                           CXTPCommandBars* pCommandBars)
{
    CSize szIcon = GetDefaultIconSize();
    // Popup icon size from the command-bar options when set to a nonzero size, otherwise the
    // default size.
    if (pCommandBars && pCommandBars->GetOptions() && pCommandBars->GetOptions()->szPopupIcons != CSize(0, 0))
        szIcon = pCommandBars->GetOptions()->szPopupIcons;
    const CSize szCell(std::max(controlHeight, static_cast<int>(szIcon.cx) + 4),
                       std::max(controlHeight, static_cast<int>(szIcon.cy) + 4));
    // Measuring reports the given width and the cell height.
    if (!bDraw)
        return CSize(rc.Width(), szCell.cy);
    pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
    // The selection frame starts after the icon cell, leaving the cell in the face colour.
    if (bSelected)
        Draw3dRectIndexed(pDC, CRect(rc.left + szCell.cx, rc.top, rc.right, rc.bottom), COLOR_HIGHLIGHT, COLOR_HIGHLIGHT);
    // With no control, only the background and selection frame are drawn.
    if (!pControl)
        return CSize(rc.Width(), szCell.cy);
    if (CXTPImageManagerIcon* pIcon = GetControlIcon(pControl, szIcon.cx))
    {
        const CRect rcCell(rc.left, rc.top, rc.left + szCell.cx, rc.top + szCell.cy);
        Draw3dRect(pDC, rcCell, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        pIcon->Draw(pDC, rcCell.left + (szCell.cx - szIcon.cx) / 2, rcCell.top + (szCell.cy - szIcon.cy) / 2,
                    pIcon->GetNormalImage(), static_cast<UINT>(szIcon.cx), static_cast<UINT>(szIcon.cy));
    }
    CString strCaption = pControl->GetCaption();
    // Ampersands are removed and DT_NOPREFIX is used, so mnemonic markers never appear in the
    // list.
    CXTPDrawKit::RemoveAmpersands(strCaption);
    const COLORREF clrText = GetColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    CXTPFontGuard font(pDC, &regularFont, clrText);
    pDC->SetBkMode(TRANSPARENT);
    CRect rcText(rc.left + szCell.cx + 4, rc.top, rc.right, rc.bottom);
    pDC->DrawText(strCaption, &rcText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    const int cy = rc.top + rc.Height() / 2;
    const XTPControlType type = pControl->GetType();
    // The range test relies on the control-type values from xtpControlPopup to
    // xtpControlSplitButtonPopup being contiguous. The arrow is 5 pixels wide and 10 tall, with a
    // divider 20 pixels from the right for split popups.
    if (type >= xtpControlPopup && type <= xtpControlSplitButtonPopup)
    {
        FillTriangle(pDC, CPoint(rc.right - 12, cy - 5), CPoint(rc.right - 7, cy), CPoint(rc.right - 12, cy + 5),
                     clrText);
        if (type == xtpControlSplitButtonPopup)
            pDC->FillSolidRect(rc.right - 20, rc.top, 1, rc.Height(), clrText);
    }
    else if (type == xtpControlComboBox || type == xtpControlEdit)
    {
        // The field box after the caption, and a combo box's drop-down button
        // at its right end.
        const int nCaption = strCaption.IsEmpty() ? 0 : pDC->GetTextExtent(strCaption).cx;
        const int nFrame = bSelected ? COLOR_HIGHLIGHT : COLOR_BTNFACE;
        CRect rcField(rcText.left + nCaption + 9, rc.top + 1, rc.right - 1, rc.bottom - 1);
        if (rcField.Width() > 0)
        {
            Draw3dRectIndexed(pDC, rcField, nFrame, COLOR_WINDOW);
            if (type == xtpControlComboBox)
            {
                // The combo button is as wide as the text height of a space plus 2. The max keeps
                // it from starting left of the field when the field is narrower.
                const int nButton = static_cast<int>(pDC->GetTextExtent(" ", 1).cy) + 2;
                const CRect rcButton(std::max(rcField.left, rcField.right - nButton), rcField.top, rcField.right,
                                     rcField.bottom);
                Draw3dRectIndexed(pDC, rcButton, bSelected ? COLOR_HIGHLIGHT : COLOR_BTNFACE, COLOR_BTNFACE);
                DrawDropDownArrow(pDC, rcButton, GetColor(COLOR_BTNTEXT));
            }
        }
    }
    return CSize(rc.Width(), szCell.cy);
}

void CXTPClassicTheme::FillCommandBar(CDC* pDC, CXTPCommandBar* pBar)
{
    CRect rc = BarClientRect(pBar);
    pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
    const XTPBarPosition pos = pBar->GetPosition();
    // Floating bars and popups get a double border: an outer face and dark-shadow edge, and a
    // raised edge one pixel inside it. Docked non-flat bars get one raised edge.
    if (pos == xtpBarFloating || pos == xtpBarPopup)
    {
        Draw3dRect(pDC, rc, COLOR_BTNFACE, COLOR_3DDKSHADOW);
        rc.DeflateRect(1, 1);
        Draw3dRect(pDC, rc, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    }
    else if (!IsFlatBar(pBar))
        Draw3dRect(pDC, rc, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
}

CSize CXTPClassicTheme::DrawFloatingBarCaption(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw)
{
    // Dialog bars use the ordinary gripper instead of a caption.
    if (pBar->IsDialogBar())
        return DrawCommandBarGripper(pDC, pBar, bDraw);
    const CRect rc = BarClientRect(pBar);
    switch (pBar->GetPosition())
    {
    case xtpBarTop:
    case xtpBarBottom:
        // Horizontal docked bars get a 3-pixel vertical grip at x 3 to 6 and reserve 6 pixels of
        // width. Vertical ones get a horizontal grip at y 3 to 6 and reserve 8 pixels of height.
        if (bDraw)
            Draw3dRect(pDC, CRect(3, 3, 6, rc.bottom - 3), COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        return CSize(6, 0);
    case xtpBarLeft:
    case xtpBarRight:
        if (bDraw)
            Draw3dRect(pDC, CRect(3, 3, rc.right - 3, 6), COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        return CSize(0, 8);
    case xtpBarFloating: return CXTPPaintManager::DrawFloatingBarCaption(pDC, pBar, bDraw);
    default: return CSize(0, 0);
    }
}

CSize CXTPClassicTheme::DrawCommandBarGripper(CDC* pDC, CXTPCommandBar*, BOOL bDraw)
{
    // At least 22 pixels high, or controlHeight + 4 when that is larger: controlHeight 24 gives
    // 28.
    const int h = std::max(22, controlHeight + 4);
    if (bDraw)
        Draw3dRect(pDC, CRect(3, 3, 6, h), COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    return CSize(6, h);
}

CSize CXTPClassicTheme::DrawCommandBarSeparator(CDC* pDC, CXTPCommandBar* pBar, CXTPControl* pControl, BOOL bDraw)
{
    const BOOL bPopup = pBar->GetType() == xtpBarTypePopup;
    // Measuring reserves 8 pixels in popups and 6 elsewhere; drawing returns an empty size.
    if (!bDraw)
        return bPopup ? CSize(8, 8) : CSize(6, 6);
    const CRect rc = pControl->GetRect();
    const CRect rcRow = pControl->GetRowRect();
    const BOOL bWrap = pControl->GetWrap();
    CRect rcLine;
    // The 2-pixel line sits in the gap just before the control. A wrapped control starts a new row
    // or column, so its line runs along the row boundary instead of across the row.
    if (bPopup)
        rcLine = bWrap ? CRect(rc.left - 5, rcRow.top + 3, rc.left - 3, rcRow.bottom - 3)
                       : CRect(rc.left + 11, rc.top - 5, rc.right - 11, rc.top - 3);
    else if (IsVerticalPosition(pBar->GetPosition()))
        rcLine = bWrap ? CRect(rcRow.right + 2, rcRow.top + 4, rcRow.right + 4, rcRow.bottom)
                       : CRect(rcRow.left, rc.top - 4, rcRow.right, rc.top - 2);
    else
        rcLine = bWrap ? CRect(rcRow.left + 4, rcRow.top - 4, rcRow.right, rcRow.top - 2)
                       : CRect(rc.left - 4, rcRow.top, rc.left - 2, rcRow.bottom);
    Draw3dRect(pDC, rcLine, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    return CSize(0, 0);
}

void CXTPClassicTheme::AdjustExcludeRect(CRect& rc, CXTPControl* pControl, BOOL bVertical)
{
    // Combo boxes keep their rectangle. Popup controls narrow it by one pixel on each side, and
    // controls on vertical bars grow it by one pixel vertically; on other bars it grows by one
    // pixel horizontally.
    if (pControl->GetType() == xtpControlComboBox)
        return;
    if (BarTypeOf(pControl) == xtpBarTypePopup)
        rc.DeflateRect(1, 0);
    else if (bVertical)
        rc.InflateRect(0, 1);
    else
        rc.InflateRect(1, 0);
}

CRect CXTPClassicTheme::GetCommandBarBorders(CXTPCommandBar* pBar)
{
    // Popups get a 3-pixel border and every other bar 2; a null bar counts as not a popup.
    return pBar && pBar->GetType() == xtpBarTypePopup ? CRect(3, 3, 3, 3) : CRect(2, 2, 2, 2);
}

CSize CXTPClassicTheme::DrawTearOffGripper(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw)
{
    // The fill leaves the bottom pixel row unpainted and uses the active caption colour when
    // selected; the strip always reserves 8 pixels of height.
    if (bDraw)
        pDC->FillSolidRect(CRect(rc.left, rc.top, rc.right, rc.bottom - 1),
                           GetColor(bSelected ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    return CSize(0, 8);
}

CSize CXTPClassicTheme::DrawSpecialControl(CDC* pDC, XTPSpecialControl nKind, CXTPControl* pControl,
                                           CXTPCommandBar* pBar, BOOL bDraw, LPVOID lpParam)
{
    // Hide and expand buttons of floating bars get a face-colour background when hot, pressed or,
    // for expand, with its popup open. The base method then draws the button itself.
    if (bDraw && pControl && (nKind == xtpButtonHideFloating || nKind == xtpButtonExpandFloating) &&
        (pControl->GetSelected() || pControl->GetPressed() || (nKind == xtpButtonExpandFloating && pControl->GetPopupOpen())))
        pDC->FillSolidRect(pControl->GetRect(), GetColor(COLOR_BTNFACE));
    return CXTPPaintManager::DrawSpecialControl(pDC, nKind, pControl, pBar, bDraw, lpParam);
}
