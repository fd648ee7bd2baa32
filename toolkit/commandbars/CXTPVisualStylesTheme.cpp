/*
 * Draws command bars and their controls through five visual-style handles (rebar, toolbar, combo
 * box, window, spin) that RefreshMetrics opens against the main window and the destructor closes.
 * Most drawing overrides first check that the handles they need are open and otherwise pass the
 * same call to the classic theme, so the styled paths are only taken after RefreshMetrics has run.
 * ButtonState, SplitState and SplitDropState turn a control's selected, pressed, enabled, checked
 * and popup flags into state numbers that DrawPart hands to the style's background drawing.
 * RefreshMetrics also settles flatMenus and the band edge colours that FillCommandBar uses.
 */
#include "CXTPVisualStylesTheme.h"

#include "CWinThread.h"
#include "CXTPControl.h"
#include "CXTPControlEdit.h"
#include "CXTPFontGuard.h"

#include <algorithm>

namespace
{
// Visual-style property ids read by the theme.
constexpr int TMT_BORDERCOLOR_ = 3801;
constexpr int TMT_TEXTCOLOR_ = 3803;
constexpr int TMT_EDGEHIGHLIGHTCOLOR_ = 3805;
constexpr int TMT_EDGESHADOWCOLOR_ = 3806;
constexpr int TMT_FLATMENUS_ = 1001;
// The dock bar style bit of the top dock bar (the control-bar top alignment).
constexpr LONG kDockBarAlignTop = 0x2000;
}  // namespace

CXTPVisualStylesTheme::CXTPVisualStylesTheme(CXTPUxThemeFunctions* pFunctions)
    : CXTPClassicTheme(pFunctions), rebarStyle(pFunctions), toolBarStyle(pFunctions), comboStyle(pFunctions), windowStyle(pFunctions),
      spinStyle(pFunctions)
{
    UseFadedIcons = TRUE;
    IconsWithShadow = FALSE;
    useStatusStyle = TRUE;
    useButtonStyle = TRUE;
    // Only a start value: RefreshMetrics overwrites it from the system setting and the rebar
    // theme.
    flatMenus = TRUE;
    selectedTextColorIndex = COLOR_MENUTEXT;
}

CXTPVisualStylesTheme::~CXTPVisualStylesTheme()
{
    // Releases the five handles that RefreshMetrics opens.
    rebarStyle.CloseThemeData();
    toolBarStyle.CloseThemeData();
    comboStyle.CloseThemeData();
    windowStyle.CloseThemeData();
    spinStyle.CloseThemeData();
}

void CXTPVisualStylesTheme::RefreshMetrics()
{
    // The classic metrics and colours come first, so the theme values set below replace them
    // rather than being replaced by them.
    CXTPClassicTheme::RefreshMetrics();
    // With no main window the styles are opened with a null window handle.
    HWND hMain = AfxGetMainWnd() ? AfxGetMainWnd()->GetSafeHwnd() : nullptr;
    rebarStyle.OpenThemeData(hMain, L"REBAR");
    toolBarStyle.OpenThemeData(hMain, L"TOOLBAR");
    comboStyle.OpenThemeData(hMain, L"COMBOBOX");
    windowStyle.OpenThemeData(hMain, L"WINDOW");
    spinStyle.OpenThemeData(hMain, L"SPIN");

    // A failed system query counts as no flat menus. The rebar theme's own flat-menu flag is asked
    // only while the rebar style is open and the system reported non-flat menus.
    BOOL bFlat = FALSE;
    if (!::SystemParametersInfoA(SPI_GETFLATMENU, 0, &bFlat, 0))
        bFlat = FALSE;
    if (!bFlat && rebarStyle.GetThemeHandle())
        bFlat = rebarStyle.GetThemeSysBool(TMT_FLATMENUS_);
    flatMenus = bFlat;

    // The band edge colours start as the system button shadow and highlight before the rebar
    // theme's edge colours for part 3 are asked for.
    bandShadowColor = GetColor(COLOR_BTNSHADOW);
    bandHighlightColor = GetColor(COLOR_BTNHIGHLIGHT);
    rebarStyle.GetThemeColor(3, 0, TMT_EDGESHADOWCOLOR_, &bandShadowColor);
    rebarStyle.GetThemeColor(3, 0, TMT_EDGEHIGHLIGHTCOLOR_, &bandHighlightColor);
    COLORREF clrText = 0;
    // The toolbar text colour becomes the button text colour only when the theme call succeeds;
    // otherwise the classic value stays.
    if (SUCCEEDED(toolBarStyle.GetThemeColor(0, 0, TMT_TEXTCOLOR_, &clrText)))
        colors[COLOR_BTNTEXT].SetStandardValue(clrText);
    // With 3D menus the menu highlight colour follows the system selection highlight.
    if (!flatMenus)
        colors[COLOR_MENUHILIGHT].SetStandardValue(GetColor(COLOR_HIGHLIGHT));
}

void CXTPVisualStylesTheme::DrawPart(CXTPUxTheme& style, CDC* pDC, int nPart, int nState, CRect rc)
{
    // The part fills the whole rectangle with no clip rectangle.
    style.DrawThemeBackground(pDC->GetSafeHdc(), nPart, nState, &rc, nullptr);
}

int CXTPVisualStylesTheme::ButtonState(BOOL bSelected, int nPressed, int nEnabled, int nChecked, BOOL bPopuped)
{
    // Worked cases: disabled and checked gives 3, disabled and unchecked 4; an open popup gives 3;
    // enabled, check 1, not pressed and selected gives 6, unselected 5; a check of 2, selected and
    // not pressed, takes the unchecked branch and gives 2.
    if (!nEnabled)
        return nChecked ? 3 : 4;
    if (bPopuped)
        return 3;
    const BOOL bChecked = nChecked == 1;  // an indeterminate check counts as unchecked
    // A pressed button, checked or not, is handled like an unchecked one: pressed while selected,
    // or a press value of 2 or 3, gives 3.
    if (!bChecked || nPressed)
    {
        if ((bSelected && nPressed) || nPressed == 2 || nPressed == 3)
            return 3;
        return bSelected ? 2 : 1;
    }
    return bSelected ? 6 : 5;
}

void CXTPVisualStylesTheme::DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled,
                                          BOOL bChecked, BOOL bPopuped, XTPBarType barType,
                                          XTPBarPosition barPosition)
{
    // Both the rebar and toolbar styles must be open; otherwise the classic rectangle is drawn.
    if (!IsStylesOpen())
    {
        CXTPClassicTheme::DrawRectangle(pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped, barType,
                                        barPosition);
        return;
    }
    // Bar buttons, and popup items with a plain check (value 1), take a toolbar part 1 state.
    // Popup items that are unchecked or have a check of 2 get a flat menu highlight instead.
    if (barType != xtpBarTypePopup || (bChecked && bChecked != 2))
    {
        DrawPart(toolBarStyle, pDC, 1, ButtonState(bSelected, bPressed, bEnabled, bChecked, bPopuped), rc);
        return;
    }
    // A popup item that is neither selected nor pressed gets nothing drawn, so the menu background
    // shows.
    if (bSelected || bPressed)
    {
        pDC->FillSolidRect(rc, GetColor(COLOR_MENUHILIGHT));
        Draw3dRect(pDC, rc, COLOR_HIGHLIGHT, COLOR_HIGHLIGHT);
    }
}

int CXTPVisualStylesTheme::SplitState(BOOL bSelected, int nPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped)
{
    // The order of the tests decides overlaps: a disabled button is 4 even when pressed, and
    // pressed-and-selected beats checked. Selected, pressed and checked gives 3, while checked
    // alone gives 5.
    if (!bEnabled)
        return 4;
    if (nPressed && bSelected)
        return 3;
    if (bChecked)
        return 5;
    return (bPopuped || bSelected) ? 2 : 1;
}

int CXTPVisualStylesTheme::SplitDropState(int nSplitState, int nEnabledState, BOOL bPopuped)
{
    // An enabled state of 3 makes the drop part 4 whatever the split part shows. Otherwise an open
    // popup shows it as 3, and in all other cases it follows the split part.
    if (nEnabledState == 3)
        return 4;
    return bPopuped ? 3 : nSplitState;
}

void CXTPVisualStylesTheme::DrawSplitButtonFrame(CDC* pDC, CXTPControl* pControl, CRect rc)
{
    if (!IsStylesOpen())
    {
        CXTPClassicTheme::DrawSplitButtonFrame(pDC, pControl, rc);
        return;
    }
    const int g = SplitState(pControl->GetSelected(), pControl->GetPressed(), pControl->GetEnabled(),
                             pControl->GetChecked(), pControl->GetPopupOpen());
    // The rightmost 12 pixels are the drop-down part 4 and the rest is part 3, so a 40-pixel frame
    // splits into 28 and 12.
    DrawPart(toolBarStyle, pDC, 3, g, CRect(rc.left, rc.top, rc.right - 12, rc.bottom));
    DrawPart(toolBarStyle, pDC, 4, SplitDropState(g, pControl->GetEnabledState(), pControl->GetPopupOpen()),
             CRect(rc.right - 12, rc.top, rc.right, rc.bottom));
}

namespace
{
// A popup control on the flat menu bar that the theme highlights itself.
BOOL IsFlatMenuBarPopup(CXTPControl* pControl, BOOL bFlatBar)
{
    CXTPCommandBar* pBar = pControl->GetParent();
    // True only for a top-level popup control on a menu bar that is not itself shown as a popup,
    // and only when that bar is flat.
    return pControl->GetType() == xtpControlPopup && pBar && pBar->GetType() == xtpBarTypeMenuBar &&
           pBar->GetPosition() != xtpBarPopup && bFlatBar;
}

BOOL IsHighlighted(CXTPControl* pControl)
{
    return pControl->GetSelected() || pControl->GetPopupOpen() || pControl->GetPressed();
}
}  // namespace

void CXTPVisualStylesTheme::DrawControlEntry(CDC* pDC, CXTPControl* pControl)
{
    // Such menu-bar entries get a solid highlight fill when selected, open or pressed, and nothing
    // otherwise. All other controls use the paint manager's own entry drawing.
    if (IsStylesOpen() && IsFlatMenuBarPopup(pControl, IsFlatBar(pControl->GetParent())))
    {
        if (IsHighlighted(pControl))
            pDC->FillSolidRect(pControl->GetRect(), GetColor(COLOR_HIGHLIGHT));
        return;
    }
    CXTPPaintManager::DrawControlEntry(pDC, pControl);
}

COLORREF CXTPVisualStylesTheme::GetControlTextColor(CXTPControl* pControl)
{
    // Pairs with DrawControlEntry: an entry drawn on the highlight fill takes the highlight text
    // colour.
    if (IsStylesOpen() && IsFlatMenuBarPopup(pControl, IsFlatBar(pControl->GetParent())) && IsHighlighted(pControl))
        return GetColor(COLOR_HIGHLIGHTTEXT);
    return CXTPPaintManager::GetControlTextColor(pControl);
}

void CXTPVisualStylesTheme::DrawRebarBackground(CDC* pDC, HWND hWnd, HWND hDockBar)
{
    CRect rcClient;
    ::GetClientRect(hWnd, &rcClient);
    CRect rcBack = rcClient;
    // rcBack becomes the dock bar's window rectangle in hWnd's client coordinates, with
    // MapWindowPoints converting both corners at once. The background is laid out over that
    // rectangle and clipped to hWnd's client area, so adjoining bars show matching parts of one
    // image.
    if (hDockBar)
    {
        ::GetWindowRect(hDockBar, &rcBack);
        ::MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&rcBack), 2);
    }
    rebarStyle.DrawThemeBackground(pDC->GetSafeHdc(), 0, 0, &rcBack, &rcClient);
}

void CXTPVisualStylesTheme::FillCommandBar(CDC* pDC, CXTPCommandBar* pBar)
{
    if (!IsStylesOpen())
    {
        CXTPClassicTheme::FillCommandBar(pDC, pBar);
        return;
    }
    const CRect rc = BarClientRect(pBar);
    const XTPBarPosition pos = pBar->GetPosition();
    // Popup bars get the menu colour. Flat menus then get a one-pixel shadow frame; 3D menus get
    // two nested frames, the outer one face and dark shadow, the inner one highlight and shadow.
    if (pos == xtpBarPopup)
    {
        pDC->FillSolidRect(rc, GetColor(COLOR_MENU));
        if (flatMenus)
            Draw3dRect(pDC, rc, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
        else
        {
            Draw3dRect(pDC, rc, COLOR_BTNFACE, COLOR_3DDKSHADOW);
            CRect rcInner = rc;
            rcInner.DeflateRect(1, 1);
            Draw3dRect(pDC, rcInner, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        }
        return;
    }
    // Positions up to xtpBarRight are the docked ones. Only a top bar shares the rebar background
    // of its parent window; the others start from the button face.
    if (pos <= xtpBarRight)
    {
        if (pos == xtpBarTop)
            DrawRebarBackground(pDC, pBar->GetSafeHwnd(), ::GetParent(pBar->GetSafeHwnd()));
        else
            pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
        DrawPart(rebarStyle, pDC, 3, 0, rc);
        // Non-flat bars get a band edge one pixel wide: highlight along the top and left, shadow
        // along the bottom and right.
        if (!IsFlatBar(pBar))
        {
            pDC->FillSolidRect(rc.left, rc.top, rc.Width() - 1, 1, bandHighlightColor);
            pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height() - 1, bandHighlightColor);
            pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, bandShadowColor);
            pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), bandShadowColor);
        }
        return;
    }
    // Floating toolbars and popups that are not dialog bars get 3-pixel window frame strips on the
    // left, right and bottom.
    if (pos == xtpBarFloating && !pBar->IsDialogBar())
    {
        if (pBar->GetType() == xtpBarTypePopup)
            pDC->FillSolidRect(rc, GetColor(COLOR_MENU));
        else
        {
            pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
            DrawPart(toolBarStyle, pDC, 0, 0, rc);
        }
        DrawPart(windowStyle, pDC, 10, 1, CRect(rc.left, rc.top, rc.left + 3, rc.bottom));
        DrawPart(windowStyle, pDC, 11, 1, CRect(rc.right - 3, rc.top, rc.right, rc.bottom));
        DrawPart(windowStyle, pDC, 12, 1, CRect(rc.left, rc.bottom - 3, rc.right, rc.bottom));
        return;
    }
    // Floating dialog bars and any other position use the classic fill.
    CXTPClassicTheme::FillCommandBar(pDC, pBar);
}

void CXTPVisualStylesTheme::FillDockBar(CDC* pDC, CWnd* pDockBar)
{
    HWND hDock = pDockBar ? pDockBar->GetSafeHwnd() : nullptr;
    // The top-alignment style bit marks the top dock bar. Only that bar gets the rebar background,
    // using itself as the reference rectangle.
    const BOOL bTop = hDock && (::GetWindowLongA(hDock, GWL_STYLE) & kDockBarAlignTop);
    if (bTop && IsStylesOpen())
    {
        DrawRebarBackground(pDC, hDock, hDock);
        return;
    }
    // Other dock bars, and the top one while the styles are closed, are filled with the button
    // face over their client area.
    CRect rc;
    if (hDock)
        ::GetClientRect(hDock, &rc);
    pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
}

CSize CXTPVisualStylesTheme::DrawCommandBarGripper(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw)
{
    if (!IsStylesOpen())
        return CXTPClassicTheme::DrawCommandBarGripper(pDC, pBar, bDraw);
    // The gripper is 8 pixels wide and at least 22 tall: a control height of 22 gives 26, and one
    // of 16 gives 22.
    const int h = std::max(controlHeight + 4, 22);
    if (bDraw)
        DrawPart(rebarStyle, pDC, 1, 1, CRect(2, 3, 8, h));
    return CSize(8, h);
}

CSize CXTPVisualStylesTheme::DrawFloatingBarCaption(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw)
{
    if (!IsStylesOpen())
        return CXTPClassicTheme::DrawFloatingBarCaption(pDC, pBar, bDraw);
    // Dialog bars show the gripper instead of a caption.
    if (pBar->IsDialogBar())
        return DrawCommandBarGripper(pDC, pBar, bDraw);
    const CRect rc = BarClientRect(pBar);
    switch (pBar->GetPosition())
    {
    case xtpBarTop:
    case xtpBarBottom:
        // Docked horizontally, the grip is a 6-pixel vertical strip 2 pixels in from the left, and
        // 8 pixels of width are reserved. Vertically docked bars get the turned strip and reserve
        // 8 pixels of height.
        if (bDraw)
            DrawPart(rebarStyle, pDC, 1, 1, CRect(rc.left + 2, rc.top, rc.left + 8, rc.bottom));
        return CSize(8, 0);
    case xtpBarLeft:
    case xtpBarRight:
        if (bDraw)
            DrawPart(rebarStyle, pDC, 2, 1, CRect(rc.left, rc.top + 2, rc.right, rc.top + 8));
        return CSize(0, 8);
    case xtpBarFloating:
    {
        CXTPFontGuard font(pDC, &smCaptionFont);
        // The caption height is the caption font's line height, but never under 15. The band drawn
        // is 3 pixels taller, so 15 gives 18.
        const int nHeight = std::max(15, static_cast<int>(pDC->GetTextExtent(" ", 1).cy));
        if (bDraw)
        {
            CRect rcCaption(0, 0, rc.right, nHeight + 3);
            DrawPart(windowStyle, pDC, 2, 1, rcCaption);
            // The text stops 2 × band height − 3 pixels before the right edge, which is 33 pixels
            // for an 18-pixel band, leaving that space free at the right end.
            CRect rcText(5, 3, rcCaption.right - 2 * rcCaption.Height() + 3, rcCaption.bottom);
            pDC->SetBkMode(TRANSPARENT);
            pDC->SetTextColor(floatCaptionText);
            pDC->DrawText(pBar->GetTitle(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        // The size reported is the bar width by the unpadded caption height.
        return CSize(rc.Width(), nHeight);
    }
    default:
        return CSize(0, 0);
    }
}

CSize CXTPVisualStylesTheme::DrawCommandBarSeparator(CDC* pDC, CXTPCommandBar* pBar, CXTPControl* pControl,
                                                     BOOL bDraw)
{
    // Measuring calls (bDraw FALSE) and popup bars go to the classic separator, so the styled path
    // only draws and reports no size.
    if (!IsStylesOpen() || !bDraw || pBar->GetType() == xtpBarTypePopup || pBar->GetPosition() == xtpBarPopup)
        return CXTPClassicTheme::DrawCommandBarSeparator(pDC, pBar, pControl, bDraw);
    const CRect rc = pControl->GetRect(), rcRow = pControl->GetRowRect();
    // Wrapped controls get the separator along the edge between rows or columns. Other controls
    // get it in the 6-pixel gap just before them.
    if (IsVerticalPosition(pBar->GetPosition()))
    {
        if (pControl->GetWrap())
            DrawPart(toolBarStyle, pDC, 5, 0, CRect(rcRow.right, rcRow.top + 4, rcRow.right + 5, rcRow.bottom));
        else
            DrawPart(toolBarStyle, pDC, 6, 0, CRect(rcRow.left, rc.top - 6, rcRow.right, rc.top));
    }
    else if (pControl->GetWrap())
        DrawPart(toolBarStyle, pDC, 6, 0, CRect(rcRow.left + 4, rcRow.top - 5, rcRow.right, rcRow.top));
    else
        DrawPart(toolBarStyle, pDC, 5, 0, CRect(rc.left - 6, rc.top, rc.left, rc.bottom));
    return CSize(0, 0);
}

void CXTPVisualStylesTheme::AdjustExcludeRect(CRect& rc, CXTPControl* pControl, BOOL bVertical)
{
    if (!IsStylesOpen())
    {
        CXTPClassicTheme::AdjustExcludeRect(rc, pControl, bVertical);
        return;
    }
    // Combo boxes keep their rectangle. Controls on popup bars lose 3 pixels at each side and gain
    // 3 at the top and bottom.
    if (pControl->GetType() == xtpControlComboBox)
        return;
    if (BarTypeOf(pControl) == xtpBarTypePopup)
        rc.InflateRect(-3, 3);
}

CSize CXTPVisualStylesTheme::DrawSpecialControl(CDC* pDC, XTPSpecialControl nKind, CXTPControl* pControl,
                                                CXTPCommandBar* pBar, BOOL bDraw, LPVOID lpParam)
{
    // Only the hide and expand buttons of floating bars, and only while the toolbar style is open,
    // go past the classic theme to the paint manager's drawing.
    if ((nKind == xtpButtonHideFloating || nKind == xtpButtonExpandFloating) && toolBarStyle.GetThemeHandle())
        return CXTPPaintManager::DrawSpecialControl(pDC, nKind, pControl, pBar, bDraw, lpParam);
    return CXTPClassicTheme::DrawSpecialControl(pDC, nKind, pControl, pBar, bDraw, lpParam);
}

void CXTPVisualStylesTheme::DrawEditFrame(CDC* pDC, CRect rc, BOOL bEnabled, int nSelected)
{
    if (!comboStyle.GetThemeHandle())
    {
        CXTPClassicTheme::DrawEditFrame(pDC, rc, bEnabled, nSelected);
        return;
    }
    // The button shadow is the starting colour. The combo theme's border colour for state 1
    // (enabled) or 4 (disabled) is then asked to replace it.
    COLORREF clr = GetColor(COLOR_BTNSHADOW);
    comboStyle.GetThemeColor(1, bEnabled ? 1 : 4, TMT_BORDERCOLOR_, &clr);
    // The frame is four one-pixel lines drawn as fills, and the interior is left untouched.
    pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, clr);
    pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, clr);
    pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), clr);
    pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), clr);
}

void CXTPVisualStylesTheme::DrawComboButton(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, BOOL bDropped)
{
    if (!comboStyle.GetThemeHandle())
    {
        CXTPClassicTheme::DrawComboButton(pDC, rc, bEnabled, bSelected, bDropped);
        return;
    }
    // The first matching flag wins: disabled gives 4, dropped 3, selected 2, otherwise 1.
    const int nState = !bEnabled ? 4 : bDropped ? 3 : bSelected ? 2 : 1;
    // The part is drawn 2 pixels further left than rc and inset by 1 pixel at the top, bottom and
    // right.
    DrawPart(comboStyle, pDC, 1, nState, CRect(rc.left - 2, rc.top + 1, rc.right - 1, rc.bottom - 1));
}

void CXTPVisualStylesTheme::DrawSpinButtons(CDC* pDC, CXTPControl* pControl)
{
    if (!IsStylesOpen() || !spinStyle.GetThemeHandle())
    {
        CXTPClassicTheme::DrawSpinButtons(pDC, pControl);
        return;
    }
    CXTPControlEdit* pEdit = dynamic_cast<CXTPControlEdit*>(pControl);
    // A control that is not an edit control has no spin rectangle and gets nothing drawn.
    if (!pEdit)
        return;
    const CRect rcButtons = pEdit->GetSpinButtonsRect();
    // The split point rounds down, so an odd height gives the extra pixel to the lower half: a
    // height of 21 splits into 10 and 11.
    const int nMiddle = rcButtons.top + rcButtons.Height() / 2;
    const CRect halves[2] = {CRect(rcButtons.left, rcButtons.top, rcButtons.right, nMiddle),
                             CRect(rcButtons.left, nMiddle, rcButtons.right, rcButtons.bottom)};
    for (int i = 0; i < 2; i++)
    {
        const int nHalf = 3 + i;  // 3 names the up half, 4 the down half
        // The selected and pressed values name a half. Pressed on this half while selected gives
        // 3, and a selected value equal to this half gives 2. The upper rectangle is drawn as part
        // 1 and the lower one as part 2.
        const int nState = !pControl->GetEnabled()                                          ? 4
                           : (pControl->GetSelected() && pControl->GetPressed() == nHalf) ? 3
                           : pControl->GetSelected() == nHalf                               ? 2
                                                                                            : 1;
        DrawPart(spinStyle, pDC, 1 + i, nState, halves[i]);
    }
}
