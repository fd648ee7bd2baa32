// Theme 6: ordinary command-bar controls and bars drawn from the look's
// images (buttons, split buttons, strips of joined controls, check and
// radio marks, menus, separators, status bar and bar faces).

#include "CXTPRibbonSkinTheme.h"

#include "CXTPControl.h"
#include "CXTPControlEdit.h"
#include "CXTPFontGuard.h"
#include "CXTPHostedControlMetrics.h"
#include "CXTPOffice2007Image.h"
#include "CXTPRibbonCommandGroup.h"
#include "CXTPStatusBar.h"

namespace
{
// Paints toolbar buttons, menu items, edits, combos, separators, status bars and check and radio
// marks from the look's images. Each method turns a control's enabled, selected, pressed, checked
// and open state into a part number of a vertically stacked image and hands it to DrawImagePart.
// Where a control or bar has no image here, the method falls back to CXTPImageSkinTheme.
// GetStripPlace decides whether a control in a grouping command group is one piece of a joined
// strip, and DrawControlEntry and DrawSplitButtonFrame check it before picking images. The edit
// and combo painters finish with CopyBackOverGlass.
const COLORREF kTransparent = RGB(255, 0, 255);
// The dark line of a two-line divider; kMenuLight is drawn on the row below it in popup separators
// and FillBand, and kMenuLine alone underlines labels.
const COLORREF kMenuLine = RGB(197, 197, 197);   // 0xC5C5C5
const COLORREF kMenuLight = RGB(245, 245, 245);  // 0xF5F5F5

// True only for 2 and 3, values that callers pass in from GetSelected, GetPressed or BOOL
// parameters; 0 and 1 are plain off and on.
BOOL IsKeyboardState(int nState)
{
    return nState == 2 || nState == 3;
}
}  // namespace

// Finds the control's index by scanning the whole group, then the nearest visible neighbour on
// each side. Example with visible A, B, C and no group starts: Left, Center, Right. If B begins a
// group, A is Single, B is Left and C is Right. Controls outside a grouping command group get
// xtpStripNone.
CXTPRibbonSkinTheme::XTPRibbonStripPlace CXTPRibbonSkinTheme::GetStripPlace(CXTPControl* pControl)
{
    CXTPRibbonCommandGroup* pGroup = CXTPRibbonCommandGroup::FromControl(pControl);
    if (!pGroup || !pGroup->IsControlsGrouping())
        return xtpStripNone;
    // A control that begins a group or wraps starts a strip; the strip ends
    // where the next visible control starts one.
    auto startsStrip = [](CXTPControl* p) { return p->GetBeginGroup() || p->GetWrap(); };
    // If the control isn't found, nIndex stays -1, so no previous control is found and the search
    // for the next one starts at index 0.
    int nIndex = -1;
    for (int i = 0; i < pGroup->GetCount(); ++i)
        if (pGroup->GetAt(i) == pControl)
            nIndex = i;
    CXTPControl* pPrevious = nullptr;
    for (int i = nIndex - 1; i >= 0 && !pPrevious; --i)
        if (pGroup->GetAt(i)->IsVisible())
            pPrevious = pGroup->GetAt(i);
    CXTPControl* pNext = nullptr;
    for (int i = nIndex + 1; i < pGroup->GetCount() && !pNext; ++i)
        if (pGroup->GetAt(i)->IsVisible())
            pNext = pGroup->GetAt(i);
    // Hidden controls are skipped on both sides, so they never break a strip. A control is first
    // when no visible control precedes it or it opens a strip itself. It is last when no visible
    // control follows it or the next visible one opens a strip.
    const BOOL bFirst = !pPrevious || startsStrip(pControl);
    const BOOL bLast = !pNext || startsStrip(pNext);
    if (bFirst && bLast)
        return xtpStripSingle;
    return bFirst ? xtpStripLeft : (bLast ? xtpStripRight : xtpStripCenter);
}

// Only an idle control placed directly on the ribbon bar, outside any command group, takes
// m_clrRibbonText. Idle means enabled and not selected, pressed, checked or open; any other state
// uses the base theme's colour.
COLORREF CXTPRibbonSkinTheme::GetControlTextColor(CXTPControl* pControl)
{
    CXTPCommandBar* pBar = pControl->GetParent();
    if (pBar && pBar->GetType() == xtpBarTypeRibbon && !CXTPRibbonCommandGroup::FromControl(pControl) &&
        !pControl->GetSelected() && pControl->GetEnabled() && !pControl->GetPressed() && !pControl->GetChecked() &&
        !pControl->GetPopupOpen())
        return m_clrRibbonText;
    return CXTPImageSkinTheme::GetControlTextColor(pControl);
}

// Idle enabled menu-bar items keep the base colour. Other popup-bar text uses colour 44 when
// enabled and 35 when not, and every other bar uses 46 or 60. DrawEditControl repeats this choice
// inline.
COLORREF CXTPRibbonSkinTheme::GetRectangleTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                                    BOOL bPopuped, XTPBarType barType, XTPBarPosition barPosition)
{
    if (bEnabled && !bSelected && !bPressed && !bChecked && !bPopuped && barType == xtpBarTypeMenuBar)
        return CXTPImageSkinTheme::GetRectangleTextColor(bSelected, bPressed, bEnabled, bChecked, bPopuped, barType,
                                                         barPosition);
    if (barType == xtpBarTypePopup)
        return GetColor(bEnabled ? 44 : 35);
    return GetColor(bEnabled ? 46 : 60);
}

// Non-popup bars draw one of four toolbar-button parts: the 50 image when the rectangle is 33
// pixels high or more, the 22 image below that. nPart stays -1, and nothing is drawn, for an idle
// enabled button or a disabled one outside keyboard state. Popup-type bars at popup position draw
// menu highlights, and other popup cases go to the base theme.
void CXTPRibbonSkinTheme::DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled,
                                        BOOL bChecked, BOOL bPopuped, XTPBarType barType,
                                        XTPBarPosition barPosition)
{
    if (barType != xtpBarTypePopup)
    {
        int nPart = -1;
        if (bEnabled)
        {
            // Order matters: an open popup wins over checked. Checked is used only when not
            // pressed, so checked and hot gives part 3, while checked and pressed falls through to
            // the pressed rules.
            if (bPopuped)
                nPart = 2;
            else if (bChecked && !bPressed)
                nPart = bSelected ? 3 : 2;
            else if (IsKeyboardState(bPressed))
                nPart = 1;
            else if (bSelected)
                nPart = bPressed ? 1 : 0;
            else if (bPressed)
                nPart = 0;
        }
        else if (IsKeyboardState(bSelected))
            nPart = 0;
        if (nPart >= 0)
            DrawImagePart(pDC, rc.Height() < 33 ? "TOOLBARBUTTONS22" : "TOOLBARBUTTONS50", rc, nPart, 4,
                          CRect(8, 8, 8, 8), xtpRibbonImageTransparent);
        return;
    }
    // A checked item uses the two-part checked image, part 1 when disabled. Enabled hot items use
    // the selected image, and disabled items under keyboard selection use the disabled-selected
    // one. The 22 or 54 size follows the same 33-pixel height threshold.
    if (barPosition == xtpBarPopup)
    {
        const BOOL bSmall = rc.Height() < 33;
        if (bChecked)
            DrawImagePart(pDC, "MENUCHECKEDITEM", rc, bEnabled ? 0 : 1, 2, CRect(4, 4, 4, 4),
                          xtpRibbonImageTransparent);
        else if (bSelected && bEnabled)
            DrawImagePart(pDC, bSmall ? "MENUSELECTEDITEM22" : "MENUSELECTEDITEM54", rc, 0, 1, CRect(4, 4, 4, 4),
                          xtpRibbonImageTransparent);
        else if (IsKeyboardState(bSelected))
            DrawImagePart(pDC, bSmall ? "MENUSELECTEDDISABLEDITEM22" : "MENUSELECTEDDISABLEDITEM54", rc, 0, 1,
                          CRect(4, 4, 4, 4), xtpRibbonImageTransparent);
        return;
    }
    CXTPImageSkinTheme::DrawRectangle(pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped, barType,
                                      barPosition);
}

// The image name comes from kNames indexed by the strip place, so each place's value must equal
// its entry's position in the array.
void CXTPRibbonSkinTheme::DrawControlEntry(CDC* pDC, CXTPControl* pControl)
{
    const XTPRibbonStripPlace place = GetStripPlace(pControl);
    if (place == xtpStripNone)
    {
        CXTPImageSkinTheme::DrawControlEntry(pDC, pControl);
        return;
    }
    static const char* const kNames[] = {"", "TOOLBARBUTTONSSPECIALSINGLE", "TOOLBARBUTTONSSPECIALLEFT",
                                         "TOOLBARBUTTONSSPECIALCENTER", "TOOLBARBUTTONSSPECIALRIGHT"};
    const int nSelected = pControl->GetSelected(), nPressed = pControl->GetPressed();
    // Parts: 0 idle, 1 hot or pressed, 2 hot and pressed or keyboard-pressed, 3 open or checked, 4
    // checked and hot. A disabled control uses part 1 only under keyboard selection and 0
    // otherwise.
    int nPart;
    if (!pControl->GetEnabled())
        nPart = IsKeyboardState(nSelected) ? 1 : 0;
    else if (pControl->GetPopupOpen())
        nPart = 3;
    else if (pControl->GetChecked() && !nPressed)
        nPart = nSelected ? 4 : 3;
    else if (IsKeyboardState(nPressed) || (nSelected && nPressed))
        nPart = 2;
    else
        nPart = nSelected || nPressed ? 1 : 0;
    // Parts are squares of the image's width stacked vertically.
    CXTPOffice2007Image* pImage = GetImage(kNames[place]);
    if (!pImage || pImage->GetWidth() <= 0)
        return;
    // The part count comes from the image's shape; a 20-wide, 100-high image holds 5 parts. A
    // missing image or zero width returns above, so this never divides by zero.
    const int nParts = pImage->GetHeight() / pImage->GetWidth();
    DrawImagePart(pDC, kNames[place], pControl->GetRect(), nPart, nParts, CRect(2, 2, 2, 2),
                  xtpRibbonImageTransparent);
}

void CXTPRibbonSkinTheme::DrawSplitButtonFrame(CDC* pDC, CXTPControl* pControl, CRect rc)
{
    const int nSelected = pControl->GetSelected(), nPressed = pControl->GetPressed();
    const BOOL bEnabled = pControl->GetEnabled(), bChecked = pControl->GetChecked();
    const BOOL bPopuped = pControl->GetPopupOpen();
    // 0 hot, 1 pressed, 2 checked, 3 checked and hot, 4 open, 5 disabled
    // under the keyboard; -1 nothing.
    int nButton = -1, nDrop = -1;
    // A disabled control shows only the button piece, and only under keyboard selection. A checked
    // control shows the drop piece only when hot, as part 0. Hot or pressed gives button part 1
    // only when both hold, and the drop piece part 0.
    if (!bEnabled)
        nButton = IsKeyboardState(nSelected) ? 5 : -1;
    else if (bPopuped)
        nButton = nDrop = 4;
    else if (bChecked)
    {
        nButton = nSelected ? 3 : 2;
        nDrop = nSelected ? 0 : -1;
    }
    else if (nSelected || nPressed)
    {
        nButton = nSelected && nPressed ? 1 : 0;
        nDrop = 0;
    }

    // The drop-down strip: at the bottom of a large button, at the right of
    // a small one.
    CRect rcButton = rc, rcDrop = rc;
    // Style 4 takes the large layout, where the drop piece is the bottom GetDoubledExtent()
    // pixels; otherwise it is the right m_nSplitDropDownWidth pixels. Example: rc spanning 0 to 60
    // with a drop width of 12 gives the button 0 to 48 and the drop piece 48 to 60.
    if (pControl->GetStyle() == 4)
        rcButton.bottom = rcDrop.top = rc.bottom - GetDoubledExtent();
    else
        rcButton.right = rcDrop.left = rc.right - m_nSplitDropDownWidth;

    const XTPRibbonStripPlace place = GetStripPlace(pControl);
    if (place != xtpStripNone)
    {
        // Strip pieces keep part 0 for the idle frame: states shift by one.
        const BOOL bFirst = place == xtpStripSingle || place == xtpStripLeft;
        const BOOL bLast = place == xtpStripSingle || place == xtpStripRight;
        DrawImagePart(pDC, bFirst ? "TOOLBARBUTTONSSPECIALSPLITLEFT" : "TOOLBARBUTTONSSPECIALSPLITCENTER", rcButton,
                      nButton + 1, 7, CRect(2, 2, 2, 2), xtpRibbonImageMasked);
        DrawImagePart(pDC, bLast ? "TOOLBARBUTTONSSPECIALSPLITDROPDOWNRIGHT" : "TOOLBARBUTTONSSPECIALSPLITDROPDOWNCENTER",
                      rcDrop, nDrop + 1, 6, CRect(2, 2, 2, 2), xtpRibbonImageMasked);
    }
    else
    {
        const BOOL bLarge = pControl->GetStyle() == 4;
        // Outside a strip, a piece whose state is -1 is skipped and the bar shows through.
        if (nButton >= 0)
            DrawImagePart(pDC, bLarge ? "TOOLBARBUTTONSSPLIT50" : "TOOLBARBUTTONSSPLIT22", rcButton, nButton, 6,
                          CRect(2, 2, 2, 2), xtpRibbonImageMasked);
        if (nDrop >= 0)
            DrawImagePart(pDC, bLarge ? "TOOLBARBUTTONSSPLITDROPDOWN50" : "TOOLBARBUTTONSSPLITDROPDOWN22", rcDrop,
                          nDrop, 5, CRect(2, 2, 2, 2), xtpRibbonImageMasked);
    }
    pDC->SetTextColor(bEnabled ? RGB(0x15, 0x42, 0x8B) : RGB(0x8D, 0x8D, 0x8D));
    pDC->SetBkMode(TRANSPARENT);
    // The arrow is drawn only for non-large styles, at the centre of the drop piece.
    if (pControl->GetStyle() != 4)
        DrawPopupArrow(pDC, pControl, (rcDrop.left + rcDrop.right) / 2, (rcDrop.top + rcDrop.bottom) / 2,
                       nSelected, bPopuped, bEnabled, FALSE);
}

// Measuring defers to the base theme. Drawing fills and frames the field to the right of the
// label, draws the drop-down part, the text and the arrow, then returns a zero size. A missing or
// non-positive button width falls back to 15 pixels.
CSize CXTPRibbonSkinTheme::DrawComboBoxControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw)
{
    if (!bDraw)
        return CXTPImageSkinTheme::DrawComboBoxControl(pDC, pControl, FALSE);
    CXTPHostedControlMetrics* pMetrics = dynamic_cast<CXTPHostedControlMetrics*>(pControl);
    const CRect rc = pControl->GetRect();
    const CRect rcField(rc.left + (pMetrics ? pMetrics->GetLabelWidth() : 0), rc.top, rc.right, rc.bottom);
    const int nButton = pMetrics && pMetrics->GetButtonWidth() > 0 ? pMetrics->GetButtonWidth() : 15;
    const CRect rcDrop(rc.right - nButton, rc.top, rc.right, rc.bottom);
    CXTPFontGuard font(pDC, &regularFont);
    const BOOL bPopupBar = BarTypeOf(pControl) == xtpBarTypePopup;
    // Background and drop-down part: 4 disabled, 3 open, 2 selected, 0 idle.
    COLORREF clrBack;
    int nPart;
    // An idle combo on a popup bar gets the window colour; idle combos elsewhere get
    // m_clrEditNormal.
    if (!pControl->GetEnabled())
        clrBack = GetColor(COLOR_BTNFACE), nPart = 4;
    else if (pControl->GetPopupOpen())
        clrBack = GetColor(COLOR_WINDOW), nPart = 3;
    else if (pControl->GetSelected())
        clrBack = GetColor(COLOR_WINDOW), nPart = 2;
    else
        clrBack = bPopupBar ? GetColor(COLOR_WINDOW) : m_clrEditNormal, nPart = 0;
    pDC->FillSolidRect(rcField, clrBack);
    pDC->Draw3dRect(rcField, GetColor(53), GetColor(53));
    DrawImagePart(pDC, "TOOLBARBUTTONSCOMBODROPDOWN", rcDrop, nPart, 5, CRect(2, 2, 2, 2),
                  xtpRibbonImageTransparent);
    // Text is drawn only for controls that also implement CXTPComboTextPainter, from 3 pixels
    // inside the field's left edge up to the drop-down.
    if (CXTPComboTextPainter* pText = dynamic_cast<CXTPComboTextPainter*>(pControl))
        pText->DrawEditText(pDC, CRect(rcField.left + 3, rc.top + 1, rcDrop.left, rc.bottom - 1));
    DrawPopupArrow(pDC, pControl, (rcDrop.left + rcDrop.right) / 2, (rcDrop.top + rcDrop.bottom) / 2,
                   pControl->GetSelected(), pControl->GetPopupOpen(), pControl->GetEnabled(), FALSE);
    CopyBackOverGlass(pDC, pControl);
    return CSize(0, 0);
}

// The text colour is chosen as in GetRectangleTextColor and set before the base paint manager
// draws. The fill, frame and spin strip are drawn after that call. When measuring, the base size
// is returned unchanged.
CSize CXTPRibbonSkinTheme::DrawEditControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw)
{
    const BOOL bPopupBar = BarTypeOf(pControl) == xtpBarTypePopup;
    const BOOL bEnabled = pControl->GetEnabled();
    if (bDraw)
        pDC->SetTextColor(GetColor(bPopupBar ? (bEnabled ? 44 : 35) : (bEnabled ? 46 : 60)));
    const CSize sz = CXTPPaintManager::DrawEditControl(pDC, pControl, bDraw);
    if (!bDraw)
        return sz;
    CXTPHostedControlMetrics* pMetrics = dynamic_cast<CXTPHostedControlMetrics*>(pControl);
    CXTPControlEdit* pEdit = dynamic_cast<CXTPControlEdit*>(pControl);
    const BOOL bSpins = pEdit && pEdit->IsSpinButtonsVisible();
    const CRect rc = pControl->GetRect();
    const CRect rcField(rc.left + (pMetrics ? pMetrics->GetLabelWidth() : 0), rc.top, rc.right, rc.bottom);
    const int nSelected = pControl->GetSelected();
    if (!bEnabled)
        pDC->Draw3dRect(rcField, GetColor(COLOR_BTNFACE), GetColor(COLOR_BTNFACE));
    else
    {
        const BOOL bActive = nSelected || IsKeyboardState(pControl->GetPressed());
        // The fill stays one pixel inside the frame; with spin buttons it stops at the spin strip.
        // A 100-wide field fills 98 pixels, or 82 with spins.
        pDC->FillSolidRect(rcField.left + 1, rcField.top + 1, rcField.Width() - (bSpins ? 18 : 2), rcField.Height() - 2,
                           bActive ? GetColor(COLOR_WINDOW) : m_clrEditNormal);
        pDC->Draw3dRect(rcField, GetColor(53), GetColor(53));
    }
    if (bSpins)
    {
        // The spin strip: upper arrow parts 0-4, lower 5-9 (normal, hot,
        // pressed, open, disabled).
        const CRect rcSpin(rcField.right - 18, rcField.top, rcField.right, rcField.bottom);
        const int nMid = (rcSpin.top + rcSpin.bottom) / 2;
        // Both halves share one state, so the two arrows light together; the pressed and open
        // parts are not chosen here.
        const int nState = !bEnabled ? 4 : (nSelected ? 1 : 0);
        DrawImagePart(pDC, "TOOLBARBUTTONSPIN", CRect(rcSpin.left, rcSpin.top, rcSpin.right, nMid), nState, 10,
                      CRect(2, 2, 2, 2), xtpRibbonImageTransparent);
        DrawImagePart(pDC, "TOOLBARBUTTONSPIN", CRect(rcSpin.left, nMid, rcSpin.right, rcSpin.bottom), 5 + nState, 10,
                      CRect(2, 2, 2, 2), xtpRibbonImageTransparent);
    }
    CopyBackOverGlass(pDC, pControl);
    return CSize(0, 0);
}

// Called last by the edit and combo painters, so it covers everything they drew.
void CXTPRibbonSkinTheme::CopyBackOverGlass(CDC* pDC, CXTPControl* pControl)
{
    // GDI leaves the alpha of what it draws at zero, which the composited
    // caption shows as glass: the control's rectangle is made opaque.
    if (pControl->IsInRibbonCaption())
        MakeOpaque(pDC, pControl->GetRect());
}

// Checked in order: disabled, selected, parent is a popup bar (colour 41), then m_clrEditNormal,
// which a control without a parent also gets.
COLORREF CXTPRibbonSkinTheme::GetEditBackColor(CXTPControl* pControl)
{
    if (!pControl->GetEnabled())
        return GetColor(COLOR_BTNFACE);
    if (pControl->GetSelected())
        return GetColor(COLOR_WINDOW);
    if (pControl->GetParent() && pControl->GetParent()->GetType() == xtpBarTypePopup)
        return GetColor(41);
    return m_clrEditNormal;
}

// Popup bars draw the framed popup image. Docked bars draw the vertical or horizontal face with
// 5-pixel margins. Flat bars, other positions (no face name) and looks without the face image use
// the base theme.
void CXTPRibbonSkinTheme::FillCommandBar(CDC* pDC, CXTPCommandBar* pBar)
{
    CRect rc;
    ::GetClientRect(pBar->GetSafeHwnd(), &rc);
    const XTPBarPosition position = pBar->GetPosition();
    if (position == xtpBarPopup)
    {
        DrawImagePart(pDC, "POPUPBARFRAME", rc, 0, 1, CRect(4, 4, 4, 4), xtpRibbonImageTransparent);
        return;
    }
    LPCTSTR lpszFace = nullptr;
    if (position == xtpBarLeft || position == xtpBarRight)
        lpszFace = "TOOLBARFACEVERTICAL";
    else if (position == xtpBarTop || position == xtpBarBottom)
        lpszFace = "TOOLBARFACEHORIZONTAL";
    if (IsFlatBar(pBar) || !lpszFace || !GetImage(lpszFace))
    {
        CXTPImageSkinTheme::FillCommandBar(pDC, pBar);
        return;
    }
    DrawImagePart(pDC, lpszFace, rc, 0, 1, CRect(5, 5, 5, 5), xtpRibbonImageTransparent);
}

// Only popup separators are drawn here: a dark line above a light one, two and one pixels above
// the control. A wrapping control's lines span its whole row; others start after the gripper. Both
// measuring and drawing report 2 by 2.
CSize CXTPRibbonSkinTheme::DrawCommandBarSeparator(CDC* pDC, CXTPCommandBar* pBar, CXTPControl* pControl,
                                                   BOOL bDraw)
{
    if (pBar->GetType() != xtpBarTypePopup)
        return CXTPImageSkinTheme::DrawCommandBarSeparator(pDC, pBar, pControl, bDraw);
    if (bDraw)
    {
        const CRect rc = pControl->GetRect();
        const CRect rcRow = pControl->GetRowRect();
        if (pControl->GetWrap())
        {
            pDC->FillSolidRect(rcRow.left, rcRow.top - 2, rcRow.Width(), 1, kMenuLine);
            pDC->FillSolidRect(rcRow.left, rcRow.top - 1, rcRow.Width(), 1, kMenuLight);
        }
        else
        {
            const int x = rc.left + GetPopupBarGripperWidth(pBar);
            pDC->FillSolidRect(x, rc.top - 2, rc.right - x, 1, kMenuLine);
            pDC->FillSolidRect(x, rc.top - 1, rc.right - x, 1, kMenuLight);
        }
    }
    return CSize(2, 2);
}

// Leaves the exclude rectangle unchanged for every control.
void CXTPRibbonSkinTheme::AdjustExcludeRect(CRect& rc, CXTPControl* pControl, BOOL bVertical)
{
    (void)rc, (void)pControl, (void)bVertical;
}

// Draws nothing for pane borders.
void CXTPRibbonSkinTheme::DrawStatusBarPaneBorder(CDC* pDC, CRect rc, BOOL bGripperPane)
{
    (void)pDC, (void)rc, (void)bGripperPane;
}

// The gripper is drawn at its natural size in the bottom-right corner, lifted 4 pixels. A 12 by 12
// image in a rect ending at (200, 30) lands at (188, 14) to (200, 26). Without the image nothing
// is drawn.
void CXTPRibbonSkinTheme::DrawStatusBarGripper(CDC* pDC, CRect rc)
{
    CXTPOffice2007Image* pImage = GetImage("STATUSBARGRIPPER");
    if (!pImage)
        return;
    const CSize sz(pImage->GetWidth(), pImage->GetHeight());
    const CRect rcDest(rc.right - sz.cx, rc.bottom - 4 - sz.cy, rc.right, rc.bottom - 4);
    pImage->DrawImageTransparent(pDC, rcDest, pImage->GetSource(0, 1), CRect(0, 0, 0, 0), kTransparent);
}

// Without a CXTPStatusBar or panes, the light image covers the whole width and the divider is
// skipped, since nLightRight equals rc.right. Example: a first pane ending at 150 puts light up to
// 147, then the divider at its own width, then dark to the right edge.
void CXTPRibbonSkinTheme::FillStatusBar(CDC* pDC, CWnd* pStatusBar)
{
    CRect rc;
    ::GetClientRect(pStatusBar->GetSafeHwnd(), &rc);
    // Light under the first pane, the divider, dark for the rest.
    int nLightRight = rc.right;
    auto* pBar = dynamic_cast<CXTPStatusBar*>(pStatusBar);
    if (pBar && pBar->GetPaneCount() > 0)
    {
        CRect rcPane;
        pBar->GetItemRect(0, &rcPane);
        nLightRight = rcPane.right - 3;
    }
    DrawImagePart(pDC, "STATUSBARLIGHT", CRect(rc.left, rc.top, nLightRight, rc.bottom), 0, 1, CRect(0, 0, 0, 0),
                  xtpRibbonImageOpaque);
    CXTPOffice2007Image* pDivider = GetImage("STATUSBARDEVIDER");
    const int nDivider = pDivider && nLightRight < rc.right ? pDivider->GetWidth() : 0;
    if (nDivider)
        DrawImagePart(pDC, "STATUSBARDEVIDER", CRect(nLightRight, rc.top, nLightRight + nDivider, rc.bottom), 0, 1,
                      CRect(0, 0, 0, 0), xtpRibbonImageOpaque);
    DrawImagePart(pDC, "STATUSBARDARK", CRect(nLightRight + nDivider, rc.top, rc.right, rc.bottom), 0, 1,
                  CRect(0, 0, 0, 0), xtpRibbonImageOpaque);
}

namespace
{
// Base state: 0 normal, 1 hot, 2 hot and pressed, 3 disabled. Pressed without hot counts as
// normal.
int MarkBasePart(BOOL bEnabled, BOOL bSelected, BOOL bPressed)
{
    if (!bEnabled)
        return 3;
    if (bSelected && bPressed)
        return 2;
    return bSelected ? 1 : 0;
}
}  // namespace

// Twelve parts in three blocks of four: unchecked, checked (+4) and nChecked equal to 2 (+8);
// checked and hot gives 1 + 4 = 5. The 13 by 13 mark is centred in rc, and that size is returned
// whether or not it draws.
CSize CXTPRibbonSkinTheme::DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
                                            int nChecked, BOOL bEnabled)
{
    if (bDraw)
    {
        const int nPart = MarkBasePart(bEnabled, bSelected, bPressed) + (nChecked == 2 ? 8 : (nChecked ? 4 : 0));
        const CPoint pt((rc.left + rc.right - 13) / 2, (rc.top + rc.bottom - 13) / 2);
        DrawImagePart(pDC, "TOOLBARBUTTONCHECKBOX", CRect(pt, CSize(13, 13)), nPart, 12, CRect(0, 0, 0, 0),
                      xtpRibbonImageTransparent);
    }
    return CSize(13, 13);
}

// Eight parts: unchecked 0 to 3 and checked 4 to 7. Any non-zero nChecked counts as checked.
CSize CXTPRibbonSkinTheme::DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
                                               int nChecked, BOOL bEnabled)
{
    if (bDraw)
    {
        const int nPart = MarkBasePart(bEnabled, bSelected, bPressed) + (nChecked ? 4 : 0);
        const CPoint pt((rc.left + rc.right - 13) / 2, (rc.top + rc.bottom - 13) / 2);
        DrawImagePart(pDC, "TOOLBARBUTTONRADIOBUTTON", CRect(pt, CSize(13, 13)), nPart, 8, CRect(0, 0, 0, 0),
                      xtpRibbonImageTransparent);
    }
    return CSize(13, 13);
}

// bFlag is ignored. The band gets a fixed light fill with its last column dark and the column just
// past it light.
void CXTPRibbonSkinTheme::FillBand(CDC* pDC, int x, int y, int cx, int cy, BOOL bFlag)
{
    (void)bFlag;
    pDC->FillSolidRect(x, y, cx, cy, RGB(0xE9, 0xEE, 0xEE));
    pDC->FillSolidRect(x + cx - 1, y, 1, cy, kMenuLine);
    pDC->FillSolidRect(x + cx, y, 1, cy, kMenuLight);
}

// Vertical arrows use the base theme. Horizontal ones draw a 5 by 4 glyph around (x, y) from a
// four-part image: 0 normal, 1 hot, 3 disabled. The last argument is whether the control sits in
// the ribbon caption, and a null control counts as not.
void CXTPRibbonSkinTheme::DrawPopupArrow(CDC* pDC, CXTPControl* pControl, int x, int y, BOOL bSelected,
                                         BOOL bPopuped, BOOL bEnabled, BOOL bVertical)
{
    if (bVertical)
    {
        CXTPImageSkinTheme::DrawPopupArrow(pDC, pControl, x, y, bSelected, bPopuped, bEnabled, bVertical);
        return;
    }
    const int nPart = !bEnabled ? 3 : (bSelected ? 1 : 0);
    DrawImagePart(pDC, "TOOLBARBUTTONDROPDOWNGLYPH", CRect(x - 2, y - 2, x + 3, y + 2), nPart, 4, CRect(0, 0, 0, 0),
                  xtpRibbonImageMasked, pControl && pControl->IsInRibbonCaption());
}

void CXTPRibbonSkinTheme::DrawSplitPopupDivider(CDC* pDC, CXTPControl* pControl)
{
    // 2 open under the mouse, 1 selected, 0 otherwise, in the strip of the
    // menu items' split drop-down width at the item's right.
    const BOOL bEnabled = pControl->GetEnabled();
    // A disabled control is never shown hot, even if GetSelected is set.
    const BOOL bSelected = bEnabled && pControl->GetSelected();
    const int nPart = bSelected ? (pControl->GetPopupOpen() ? 2 : 1) : 0;
    const CRect rc = pControl->GetRect();
    DrawImagePart(pDC, "MENUSPLITDROPDOWN", CRect(rc.right - popupSplitDropWidth, rc.top, rc.right, rc.bottom), nPart, 3,
                  CRect(2, 2, 2, 2), xtpRibbonImageTransparent);
}

void CXTPRibbonSkinTheme::DrawPopupItemArrow(CDC* pDC, CXTPControl* pControl)
{
    CXTPOffice2007Image* pImage = GetImage("MENUPOPUPGLYPH");
    if (!pImage)
        return;
    // At its own size, 14 pixels from the item's right edge, centred
    // vertically.
    const CRect rcSrc = pImage->GetSource(pControl->GetEnabled() ? 0 : 1, 2);
    const CRect rc = pControl->GetRect();
    const CPoint pt(rc.right - 14, (rc.top + rc.bottom - rcSrc.Height()) / 2);
    pImage->DrawImageTransparent(pDC, CRect(pt, rcSrc.Size()), rcSrc, CRect(0, 0, 0, 0), kTransparent);
}

void CXTPRibbonSkinTheme::FillLabelBackground(CDC* pDC, CRect rc)
{
    // The band takes colour 56, with the dark menu line on its bottom row.
    pDC->FillSolidRect(rc, GetColor(56));
    pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, kMenuLine);
}

CSize CXTPRibbonSkinTheme::DrawSpecialControl(CDC* pDC, XTPSpecialControl nKind, CXTPControl* pControl,
                                              CXTPCommandBar* pBar, BOOL bDraw, LPVOID lpParam)
{
    // Measuring places the expand button as the gradient theme does.
    if (nKind != xtpButtonExpandToolbar || !bDraw || !pControl)
        return CXTPImageSkinTheme::DrawSpecialControl(pDC, nKind, pControl, pBar, bDraw, lpParam);
    // Without a bar the button counts as horizontal, and popup bars count as vertical.
    const XTPBarPosition pos = pBar ? pBar->GetPosition() : xtpBarTop;
    const BOOL bVertical = pos == xtpBarLeft || pos == xtpBarRight || pos == xtpBarPopup;
    const BOOL bOpen = pControl->GetPopupOpen();
    const BOOL bSelected = pControl->GetSelected();
    const CRect rc = pControl->GetRect();
    // When DrawImagePart returns false, as for a look without the expand image, the base theme
    // draws instead.
    if (!DrawImagePart(pDC, bVertical ? "TOOLBAREXPANDBUTTONVERTICAL" : "TOOLBAREXPANDBUTTONHORIZONTAL", rc,
                       bOpen ? 2 : (bSelected ? 1 : 0), 3, CRect(3, 3, 3, 3), xtpRibbonImageTransparent))
        return CXTPImageSkinTheme::DrawSpecialControl(pDC, nKind, pControl, pBar, bDraw, lpParam);
    // The expand glyph twice, one pixel apart: its light edge, then the glyph.
    const COLORREF clrGlyph = GetColor(bOpen ? 46 : (bSelected ? 45 : 46));
    const int cx = rc.CenterPoint().x;
    for (int nPass = 0; nPass < 2; nPass++)
    {
        const int d = nPass == 0 ? 1 : 0;
        const COLORREF clr = nPass == 0 ? GetColor(20) : clrGlyph;
        if (bVertical)
        {
            // A bar and an arrow pointing right.
            pDC->FillSolidRect(rc.left + 3 + d, rc.top + 4 + d, 1, 5, clr);
            // Each step moves one pixel in and two shorter, heights 5, 3 and 1, forming the
            // triangle.
            for (int i = 0; i < 3; i++)
                pDC->FillSolidRect(rc.left + 6 + i + d, rc.top + 4 + i + d, 1, 5 - 2 * i, clr);
        }
        else
        {
            // A bar and an arrow pointing down.
            pDC->FillSolidRect(cx - 2 + d, rc.bottom - 9 + d, 5, 1, clr);
            // Widths 5, 3 and 1 narrowing downward form the triangle.
            for (int i = 0; i < 3; i++)
                pDC->FillSolidRect(cx - 2 + i + d, rc.bottom - 6 + i + d, 5 - 2 * i, 1, clr);
        }
    }
    return CSize(0, 0);
}
