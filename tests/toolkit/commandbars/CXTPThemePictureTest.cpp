/*
 * Draws a menu bar, a toolbar and an open popup menu into an in-memory surface for each theme and
 * colour scheme in the test's table, saves each picture as a PNG and then samples its pixels
 * against the colours the theme reports. AddTestIcons registers two icons with the image manager
 * before anything is drawn. MakeControl turns ControlSpec rows into controls on a bar. DrawToolbar
 * and DrawPopup lay the controls out and paint them, and CheckPicture reads the result back at the
 * same origins. The theme and the XP scheme are global, so the test sets both for each picture and
 * restores the classic theme and automatic scheme at the end.
 */
#include "CXTPClassicTheme.h"
#include "CXTPColorTable.h"
#include "CXTPControls.h"
#include "CXTPGradientTheme.h"
#include "CXTPImageManager.h"
#include "CXTPPaintManager.h"
#include "CommandBarsFrameFixture.h"
#include "ThemeTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Command ids the two icons are registered under; controls refer to them through their nIconId
// field.
const UINT kIconOpen = 7001;
const UINT kIconSave = 7002;

// Two 16 x 16 icons (a folder-like block and a disk-like block) on a
// magenta mask colour.
void AddTestIcons()
{
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    // 32 x 16 holds two 16 x 16 cells side by side. AddImagesFromBitmap cuts them in order, so the
    // left cell becomes kIconOpen and the right cell kIconSave.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 32, 16);
    // The previous object is kept so the bitmap can be selected out again before the memory DC is
    // deleted.
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    RECT rcAll = {0, 0, 32, 16};
    // The whole bitmap is filled with the mask colour first, so every pixel the blocks leave
    // uncovered counts as transparent.
    HBRUSH hMask = ::CreateSolidBrush(RGB(255, 0, 255));
    ::FillRect(hMem, &rcAll, hMask);
    ::DeleteObject(hMask);
    struct Block
    {
        RECT rc;
        COLORREF clr;
    };
    // Blocks with x below 16 make up the first icon and those from x = 18 make up the second.
    // Later blocks paint over earlier ones where they overlap.
    const Block blocks[] = {{{1, 4, 15, 14}, RGB(230, 180, 40)}, {{2, 2, 8, 5}, RGB(200, 150, 20)},
                            {{18, 1, 31, 15}, RGB(40, 70, 170)}, {{20, 2, 29, 7}, RGB(240, 240, 240)},
                            {{21, 10, 28, 15}, RGB(90, 90, 90)}};
    for (const Block& b : blocks)
    {
        HBRUSH hBrush = ::CreateSolidBrush(b.clr);
        ::FillRect(hMem, &b.rc, hBrush);
        ::DeleteObject(hBrush);
    }
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    // Attach hands the raw handle to an MFC object, whose destructor deletes it when the function
    // returns.
    CBitmap bitmap;
    bitmap.Attach(hBitmap);
    const UINT ids[2] = {kIconOpen, kIconSave};
    // The count of 2 must match the length of ids, one id per 16 x 16 cell.
    GetImageManager()->AddImagesFromBitmap(&bitmap, ids, 2, CSize(16, 16));
}

// One row of control settings, filled by aggregate initialisation in field order. The integer and
// BOOL flags are passed straight to the matching setters in MakeControl.
struct ControlSpec
{
    XTPControlType type;
    const char* lpszCaption;
    int nIconId;
    int nStyle;
    int nSelected;
    int nPressed;
    BOOL bEnabled;
    int nChecked;
    BOOL bBeginGroup;
    BOOL bPopuped;
};

// Builds a control from a spec and appends it after the bar's existing controls, so the order of
// calls is the order on screen.
CStateControl* MakeControl(CXTPCommandBar* pBar, const ControlSpec& spec)
{
    CStateControl* pControl = new CStateControl(spec.type);
    pControl->SetCaption(spec.lpszCaption);
    pControl->SetIconId(spec.nIconId);
    // A style of 0 is skipped, which keeps the control's own default style.
    if (spec.nStyle)
        pControl->SetStyle(spec.nStyle);
    pControl->SetEnabled(spec.bEnabled);
    pControl->SetChecked(spec.nChecked);
    pControl->SetBeginGroup(spec.bBeginGroup);
    // Forces the selected, pressed and popuped states directly, so the picture shows them without
    // any mouse input.
    pControl->SetStates(spec.nSelected, spec.nPressed, spec.bPopuped);
    pBar->GetControls()->InsertAt(pControl, pBar->GetControls()->GetCount());
    return pControl;
}

// Lays out a horizontal bar by hand (measured sizes, separators before
// groups) and draws it at the device origin.
void DrawToolbar(CDC* pDC, CWindowBar& bar, CXTPPaintManager* pTheme)
{
    pTheme->FillCommandBar(pDC, &bar);
    // The caption's width, padded by 2 on each side, is where the first control starts. For
    // example, a width of 10 puts it at x = 14.
    int x = 2 + pTheme->DrawFloatingBarCaption(pDC, &bar, FALSE).cx + 2;
    pTheme->DrawFloatingBarCaption(pDC, &bar, TRUE);
    CRect rcClient;
    ::GetClientRect(bar.GetSafeHwnd(), &rcClient);
    // The separator size is taken once with no control. Its width is added before every control
    // that begins a group, except the first control.
    const CSize szSeparator = pTheme->DrawCommandBarSeparator(pDC, &bar, nullptr, FALSE);
    CXTPControls* pControls = bar.GetControls();
    // All rectangles are set in one pass before anything is drawn, because the separator for a
    // control is drawn from that control and needs its rectangle already in place.
    for (int i = 0; i < pControls->GetCount(); i++)
    {
        CXTPControl* pControl = pControls->GetAt(i);
        const CSize sz = pControl->GetSize(pDC);
        if (pControl->GetBeginGroup() && i > 0)
            x += szSeparator.cx;
        // Centres the control vertically. A client height of 26 and a control height of 22 give y
        // = 2.
        const int y = (rcClient.Height() - static_cast<int>(sz.cy)) / 2;
        pControl->SetRect(CRect(x, y, x + sz.cx, y + sz.cy));
        // Every control shares one row rectangle: the client area inset by 2 pixels on each side.
        pControl->SetRowRect(CRect(2, 2, rcClient.right - 2, rcClient.bottom - 2));
        x += sz.cx;
    }
    for (int i = 0; i < pControls->GetCount(); i++)
    {
        CXTPControl* pControl = pControls->GetAt(i);
        if (pControl->GetBeginGroup() && i > 0)
            pTheme->DrawCommandBarSeparator(pDC, &bar, pControl, TRUE);
        pControl->Draw(pDC);
    }
}

// Stacks the controls top to bottom inside the theme's borders. Each item spans the full width
// between the left and right borders, and a separator's height is inserted before each group after
// the first.
void DrawPopup(CDC* pDC, CWindowBar& bar, CXTPPaintManager* pTheme)
{
    pTheme->FillCommandBar(pDC, &bar);
    pTheme->DrawFloatingBarCaption(pDC, &bar, TRUE);
    CRect rcClient;
    ::GetClientRect(bar.GetSafeHwnd(), &rcClient);
    const CRect rcBorders = pTheme->GetCommandBarBorders(&bar);
    const CSize szSeparator = pTheme->DrawCommandBarSeparator(pDC, &bar, nullptr, FALSE);
    // The first item starts right below the top border.
    int y = rcBorders.top;
    CXTPControls* pControls = bar.GetControls();
    for (int i = 0; i < pControls->GetCount(); i++)
    {
        CXTPControl* pControl = pControls->GetAt(i);
        const CSize sz = pControl->GetSize(pDC);
        if (pControl->GetBeginGroup() && i > 0)
            y += szSeparator.cy;
        pControl->SetRect(CRect(rcBorders.left, y, rcClient.right - rcBorders.right, y + sz.cy));
        // In a popup each item is its own row, so the row rectangle equals the item rectangle.
        pControl->SetRowRect(pControl->GetRect());
        y += sz.cy;
    }
    for (int i = 0; i < pControls->GetCount(); i++)
    {
        CXTPControl* pControl = pControls->GetAt(i);
        if (pControl->GetBeginGroup() && i > 0)
            pTheme->DrawCommandBarSeparator(pDC, &bar, pControl, TRUE);
        pControl->Draw(pDC);
    }
}

// The number of pixels of the colour in the rectangle.
int CountPixels(CDibSurface& surface, const CRect& rc, COLORREF clr)
{
    // Counts exact colour matches only. The rectangle is half-open, so its right column and bottom
    // row are not read.
    int n = 0;
    for (int y = rc.top; y < rc.bottom; y++)
        for (int x = rc.left; x < rc.right; x++)
            n += surface.Pixel(x, y) == clr;
    return n;
}

// Samples the picture drawn by DrawToolbar and DrawPopup with the controls
// of MenuBarToolbarAndPopupInEachTheme, at the colours the theme reports:
// the bar fills, a hot, a pressed and a checked toolbar button, the menu's
// highlighted item, a check mark and the captions.
void CheckPicture(CDibSurface& surface, CXTPPaintManager* pTheme, CWindowBar& menuBar, CPoint ptMenu,
                  CWindowBar& toolBar, CPoint ptTool, CWindowBar& popupBar, CPoint ptPopup)
{
    // Colours are compared as ColorText strings so that failed expectations print readable values.
    auto at = [&surface](CPoint pt) { return ColorText(surface.Pixel(pt.x, pt.y)); };
    auto colour = [pTheme](int n) { return ColorText(pTheme->GetColor(n)); };
    // Control rectangles are relative to their bar; adding the origin the bar was drawn at turns
    // them into surface coordinates.
    auto rectOf = [](CWindowBar& bar, int i, CPoint ptOrigin) {
        CRect rc = bar.GetControls()->GetAt(i)->GetRect();
        rc.OffsetRect(ptOrigin);
        return rc;
    };
    // Toolbar indices 1, 2 and 3 are the selected Save, the selected and pressed Open, and the
    // checked Save that begins a group.
    const CRect rcHot = rectOf(toolBar, 1, ptTool);
    const CRect rcPressed = rectOf(toolBar, 2, ptTool);
    const CRect rcChecked = rectOf(toolBar, 3, ptTool);
    const CRect rcItem = rectOf(popupBar, 1, ptPopup);      // selected
    const CRect rcDisabled = rectOf(popupBar, 2, ptPopup);  // neither selected nor checked
    const CRect rcWrap = rectOf(popupBar, 3, ptPopup);      // checked, no icon
    CRect rcToolBar;
    ::GetClientRect(toolBar.GetSafeHwnd(), &rcToolBar);
    rcToolBar.OffsetRect(ptTool);
    // Sampled 12 pixels in from the toolbar's right edge at mid height. The test expects the bare
    // bar face to show there.
    const CPoint ptToolFace(rcToolBar.right - 12, rcToolBar.CenterPoint().y);
    // Sampled 3 pixels inside the disabled item's right edge, where the popup face is expected.
    const CPoint ptFace(rcDisabled.right - 3, rcDisabled.CenterPoint().y);
    // The hot button's mid height is also used for the pressed and checked edge samples.
    const int cy = rcHot.CenterPoint().y;

    // The theme's class decides which expectations apply. pGradient is null for every theme that
    // is not a gradient theme.
    CXTPGradientTheme* pGradient = dynamic_cast<CXTPGradientTheme*>(pTheme);
    const bool bClassic = dynamic_cast<CXTPClassicTheme*>(pTheme) != nullptr;
    if (bClassic)
    {
        // The classic theme paints both the toolbar and popup faces in the system button-face
        // colour.
        EXPECT_EQ(at(ptToolFace), colour(COLOR_BTNFACE));
        EXPECT_EQ(at(ptFace), colour(COLOR_BTNFACE));
        // Raised when hot, sunken when pressed or checked.
        EXPECT_EQ(at(CPoint(rcHot.left, cy)), colour(COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(at(CPoint(rcHot.right - 1, cy)), colour(COLOR_BTNSHADOW));
        EXPECT_EQ(at(CPoint(rcPressed.left, cy)), colour(COLOR_BTNSHADOW));
        EXPECT_EQ(at(CPoint(rcPressed.right - 1, cy)), colour(COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(at(CPoint(rcChecked.left, cy)), colour(COLOR_BTNSHADOW));
        EXPECT_EQ(at(CPoint(rcItem.right - 3, rcItem.CenterPoint().y)), colour(COLOR_HIGHLIGHT));
    }
    else
    {
        // The flat theme's face colours: a toolbar of entry 30 (a gradient
        // in the gradient themes), popups of entry 41.
        if (pGradient)
        {
            // A gradient face is accepted when the sample lies no farther from the nearer end than
            // the two ends lie from each other. For example, with the ends 40 apart the sample
            // must be within 40 of one end.
            const COLORREF clr = surface.Pixel(ptToolFace.x, ptToolFace.y);
            EXPECT_LE(std::min(Distance(clr, pGradient->toolBarGradient.clrStart),
                               Distance(clr, pGradient->toolBarGradient.clrEnd)),
                      Distance(pGradient->toolBarGradient.clrStart, pGradient->toolBarGradient.clrEnd))
                << ColorText(clr);
        }
        else
        {
            EXPECT_EQ(at(ptToolFace), colour(30));
        }
        EXPECT_EQ(at(ptFace), colour(41));
        // Only gradient themes that set highlightGradients get their button states checked against
        // gradients.
        if (pGradient && pGradient->highlightGradients)
        {
            // Hot, pressed and checked buttons are their gradients.
            const struct
            {
                const CRect* pRect;
                const CXTPGradientValue* pGradient;
            } states[] = {{&rcHot, &pGradient->hotGradient},
                          {&rcPressed, &pGradient->pressedGradient},
                          {&rcChecked, &pGradient->checkedGradient}};
            for (const auto& state : states)
            {
                // Sampled one pixel in from the top-left corner, inside the frame, and allowed a
                // distance of up to 24 from the gradient's start colour.
                const COLORREF clr = surface.Pixel(state.pRect->left + 1, state.pRect->top + 1);
                EXPECT_LE(Distance(clr, state.pGradient->clrStart), 24) << ColorText(clr);
            }
        }
        else
        {
            // Frame and fill: hot 32 / 31, pressed 50 / 33, checked 37 / 36.
            EXPECT_EQ(at(CPoint(rcHot.left, cy)), colour(32));
            EXPECT_EQ(at(CPoint(rcHot.left + 1, rcHot.top + 1)), colour(31));
            EXPECT_EQ(at(CPoint(rcPressed.left, cy)), colour(50));
            EXPECT_EQ(at(CPoint(rcPressed.left + 1, rcPressed.top + 1)), colour(33));
            EXPECT_EQ(at(CPoint(rcChecked.left, cy)), colour(37));
            EXPECT_EQ(at(CPoint(rcChecked.left + 1, rcChecked.top + 1)), colour(36));
            // The selected popup item has a frame at its last column and its fill two columns
            // further in.
            EXPECT_EQ(at(CPoint(rcItem.right - 1, rcItem.CenterPoint().y)), colour(32));
            EXPECT_EQ(at(CPoint(rcItem.right - 3, rcItem.CenterPoint().y)), colour(31));
        }
    }
    // The check mark of Word Wrap stands in its icon cell.
    const int nCell = pTheme->GetPopupIconCellSize(&popupBar).cx;
    // The mark is searched for in the icon cell only: the item's left edge out to the theme's cell
    // width, over the item's full height.
    const CRect rcMark(rcWrap.left, rcWrap.top, rcWrap.left + nCell, rcWrap.bottom);
    const COLORREF clrMark =
        bClassic ? pTheme->GetColor(COLOR_BTNTEXT) : RGB(0, 0, 0);
    // Requiring more than 5 matching pixels means a mark was drawn, not just a stray pixel that
    // happens to share the colour.
    EXPECT_GT(CountPixels(surface, rcMark, clrMark), 5);
    // Captions in the colours the theme gives each control.
    for (int i : {1, 2, 3})
    {
        // Menu-bar items 1 to 3 are Edit (selected), View and Help. Each caption must show more
        // than 10 pixels in the colour the theme gives that control.
        CXTPControl* pControl = menuBar.GetControls()->GetAt(i);
        EXPECT_GT(CountPixels(surface, rectOf(menuBar, i, ptMenu), pTheme->GetControlTextColor(pControl)), 10) << i;
    }
    for (int i : {1, 2, 3})
    {
        // Popup items 1 to 3 are selected, disabled and checked, so the text colour is checked for
        // each of those states.
        CXTPControl* pControl = popupBar.GetControls()->GetAt(i);
        EXPECT_GT(CountPixels(surface, rectOf(popupBar, i, ptPopup), pTheme->GetControlTextColor(pControl)), 10)
            << i;
    }
}

// A menu bar, a toolbar with controls in every state and an open menu, in
// each theme the application can select, for a person to look at.
TEST(ThemePicture, MenuBarToolbarAndPopupInEachTheme)
{
    // Icons are added once; every theme then looks them up by the same ids.
    AddTestIcons();
    struct Picture
    {
        int nTheme;
        int nScheme;
        const char* lpszFile;
    };
    // Each row is a theme number, a colour scheme and the PNG name. Some themes appear with
    // several schemes.
    const Picture pictures[] = {
        {0, xpAutomatic, "commandbars-theme0-classic.png"},
        {1, xpAutomatic, "commandbars-theme1-flat.png"},
        {2, xpAutomatic, "commandbars-theme2-gradient.png"},
        {2, xpSilver, "commandbars-theme2-gradient-silver.png"},
        {4, xpAutomatic, "commandbars-theme4.png"},
        {4, xpBlue, "commandbars-theme4-blue.png"},
        {4, xpOlive, "commandbars-theme4-olive.png"},
        {4, xpSilver, "commandbars-theme4-silver.png"},
    };
    for (const Picture& picture : pictures)
    {
        // Every failure is tagged with the picture's file name.
        SCOPED_TRACE(picture.lpszFile);
        // The scheme and the theme are process-wide settings. They stay in effect for later
        // pictures until changed again.
        GetColorTable()->SetXPScheme(picture.nScheme);
        CXTPPaintManager::SetTheme(picture.nTheme);
        CXTPPaintManager* pTheme = CXTPPaintManager::GetCurrentTheme();
        // Bar heights follow the theme's control height, so every picture's layout is computed
        // from this value.
        const int h = pTheme->GetControlHeight() + 4;

        // In the menu bar only Edit is selected and only File is popuped, as the string
        // comparisons in the spec select.
        CWindowBar menuBar(xtpBarTypeMenuBar, xtpBarTop, 520, h);
        menuBar.SetControls(new CXTPControls());
        for (const char* lpszCaption : {"&File", "&Edit", "&View", "&Help"})
            MakeControl(&menuBar, {xtpControlPopup, lpszCaption, 0, 0, std::string(lpszCaption) == "&Edit", 0, TRUE, 0,
                                   FALSE, std::string(lpszCaption) == "&File"});

        CWindowBar toolBar(xtpBarTypeNormal, xtpBarTop, 520, h + 2);
        toolBar.SetControls(new CXTPControls());
        // Columns: type, caption, icon, style, selected, pressed, enabled, checked, begin group,
        // popuped. Together the rows cover hot, pressed, checked, disabled, grouped, split and
        // check-box controls.
        const ControlSpec toolSpecs[] = {
            {xtpControlButton, "Open", static_cast<int>(kIconOpen), 0, 0, 0, TRUE, 0, FALSE, FALSE},
            {xtpControlButton, "Save", static_cast<int>(kIconSave), 0, 1, 0, TRUE, 0, FALSE, FALSE},
            {xtpControlButton, "Open", static_cast<int>(kIconOpen), 0, 1, 1, TRUE, 0, FALSE, FALSE},
            {xtpControlButton, "Save", static_cast<int>(kIconSave), 0, 0, 0, TRUE, 1, TRUE, FALSE},
            {xtpControlButton, "Open", static_cast<int>(kIconOpen), 0, 0, 0, FALSE, 0, FALSE, FALSE},
            {xtpControlButton, "Hot", 0, 1, 1, 0, TRUE, 0, TRUE, FALSE},
            {xtpControlButton, "Checked", 0, 1, 0, 0, TRUE, 1, FALSE, FALSE},
            {xtpControlButton, "Disabled", 0, 1, 0, 0, FALSE, 0, FALSE, FALSE},
            {xtpControlSplitButtonPopup, "Save", static_cast<int>(kIconSave), 0, 1, 0, TRUE, 0, TRUE, FALSE},
            {xtpControlPopup, "Open", static_cast<int>(kIconOpen), 3, 0, 0, TRUE, 0, FALSE, FALSE},
            {xtpControlCheckBox, "Wrap", 0, 1, 0, 0, TRUE, 1, TRUE, FALSE},
        };
        for (const ControlSpec& spec : toolSpecs)
            MakeControl(&toolBar, spec);

        // The popup's 186-pixel height also sets the surface height below.
        CWindowBar popupBar(xtpBarTypePopup, xtpBarPopup, 200, 186);
        popupBar.SetControls(new CXTPControls());
        const ControlSpec popupSpecs[] = {
            {xtpControlButton, "&Open...", static_cast<int>(kIconOpen), 0, 0, 0, TRUE, 0, FALSE, FALSE},
            {xtpControlButton, "&Save\tCtrl+S", static_cast<int>(kIconSave), 0, 1, 0, TRUE, 0, FALSE, FALSE},
            {xtpControlButton, "Save &All", 0, 0, 0, 0, FALSE, 0, FALSE, FALSE},
            {xtpControlButton, "&Word Wrap", 0, 0, 0, 0, TRUE, 1, TRUE, FALSE},
            {xtpControlRadioButton, "&Tabs", 0, 0, 0, 0, TRUE, 1, FALSE, FALSE},
            {xtpControlButton, "Checked &icon", static_cast<int>(kIconSave), 0, 0, 0, TRUE, 1, FALSE, FALSE},
            {xtpControlPopup, "&Recent Files", 0, 0, 0, 0, TRUE, 0, TRUE, FALSE},
            {xtpControlSplitButtonPopup, "E&xport", 0, 0, 0, 0, TRUE, 0, FALSE, FALSE},
        };
        for (const ControlSpec& spec : popupSpecs)
            MakeControl(&popupBar, spec);

        // The surface is 540 wide, leaving margin around the 520-wide bars. With h = 26 the menu
        // bar covers y 4 to 30, the toolbar 30 to 58 and the popup 62 to 248, inside a
        // 258-pixel-high surface.
        CDibSurface surface(540, 2 * h + 12 + 186 + 8, RGB(255, 255, 255));
        CDC* pDC = surface.DC();
        ::SetViewportOrgEx(pDC->GetSafeHdc(), 4, 4, nullptr);
        DrawToolbar(pDC, menuBar, pTheme);
        ::SetViewportOrgEx(pDC->GetSafeHdc(), 4, 4 + h, nullptr);
        DrawToolbar(pDC, toolBar, pTheme);
        ::SetViewportOrgEx(pDC->GetSafeHdc(), 4, 8 + 2 * h + 2, nullptr);
        DrawPopup(pDC, popupBar, pTheme);
        ::SetViewportOrgEx(pDC->GetSafeHdc(), 0, 0, nullptr);
        // The PNG is written before the checks, so a picture exists to look at even when they
        // fail.
        EXPECT_TRUE(surface.WritePng(picture.lpszFile));
        CheckPicture(surface, pTheme, menuBar, CPoint(4, 4), toolBar, CPoint(4, 4 + h), popupBar,
                     CPoint(4, 8 + 2 * h + 2));

        // Each bar's control collection is replaced with null before the bars go out of scope at
        // the end of the iteration.
        menuBar.SetControls(nullptr);
        toolBar.SetControls(nullptr);
        popupBar.SetControls(nullptr);
    }
    // Restores the global scheme and theme so later tests start from the classic theme and the
    // automatic scheme.
    GetColorTable()->SetXPScheme(xpAutomatic);
    CXTPPaintManager::SetTheme(xtpThemeClassic);
}

}  // namespace
