/*
 * Paints command bars, dock bars, grippers, separators, status-bar parts and expand buttons with
 * colour gradients on top of the flat theme, handing every other case to CXTPFlatTheme or
 * CXTPPaintManager. RefreshMetrics derives the gradients and border colours from system colours,
 * overrides them from fixed per-scheme tables when one of three schemes is reported, sets
 * highlightGradients and rebuilds the glyph image list from glyphGradient. The drawing methods
 * read these members, so colour changes show after the next RefreshMetrics. The theme owns the
 * glyph image list and destroys it with itself.
 */
#include "CXTPGradientTheme.h"

#include "CXTPControl.h"
#include "CXTPControls.h"
#include "CXTPDialogBar.h"
#include "CXTPDockBar.h"
#include "CXTPToolBar.h"
#include "CWinThread.h"
#include "CXTPDrawKit.h"
#include "CXTPFontGuard.h"

#include <algorithm>
#include <vector>

namespace {

// A 16 by 16 shade table indexed [y][x]; CreateGlyphImages maps each entry between the glyph
// gradient's two colours, and an entry of 255 becomes a transparent pixel.
const unsigned char kGlyphShades[16][16] = {
    {255, 255, 255, 255, 234, 234, 234, 198, 198, 198, 198, 252, 255, 255, 255, 255},
    {255, 255, 255, 234, 252, 252, 234, 234, 198, 180, 144, 144, 198, 255, 255, 255},
    {255, 255, 234, 252, 252, 252, 234, 234, 198, 180, 144, 126, 108, 180, 255, 255},
    {255, 234, 252, 252, 252, 252, 234, 234, 198, 180, 144, 126, 108, 108, 198, 255},
    {252, 234, 252, 252, 252, 252, 234, 198, 198, 180, 144, 126, 108, 90, 90, 252},
    {234, 234, 234, 234, 234, 234, 234, 198, 180, 180, 144, 126, 108, 90, 72, 180},
    {198, 234, 234, 234, 234, 234, 198, 198, 180, 144, 126, 108, 90, 90, 72, 108},
    {180, 198, 198, 198, 198, 198, 180, 180, 144, 126, 126, 108, 90, 72, 72, 72},
    {180, 180, 180, 180, 180, 180, 144, 144, 126, 126, 108, 90, 90, 72, 54, 54},
    {180, 144, 144, 144, 144, 144, 144, 126, 126, 108, 108, 90, 72, 54, 36, 90},
    {198, 126, 126, 126, 126, 126, 126, 126, 108, 90, 72, 54, 54, 36, 36, 126},
    {252, 126, 108, 108, 108, 108, 108, 72, 72, 54, 54, 36, 36, 18, 18, 234},
    {255, 198, 90, 90, 90, 72, 72, 54, 54, 36, 36, 18, 18, 0, 108, 255},
    {255, 255, 144, 54, 54, 54, 36, 36, 18, 18, 18, 0, 0, 54, 255, 255},
    {255, 255, 255, 126, 36, 36, 18, 18, 18, 0, 0, 0, 72, 255, 255, 255},
    {255, 255, 255, 255, 234, 90, 36, 18, 0, 0, 54, 180, 255, 255, 255, 255},
};

// The fixed sets under the three schemes (blue, olive, silver).
struct SchemeSet
{
    // Each pair is a gradient's start and end colour and the float after it is the third argument
    // RefreshMetrics passes with them to SetStandardColors.
    COLORREF dock[2]; float dockF;
    COLORREF toolBar[2]; float toolBarF;
    COLORREF button[2]; float buttonF;
    COLORREF expand[2]; float expandF;
    COLORREF band[2]; float bandF;
    COLORREF glyph[2]; float glyphF;
    // bar has no float of its own: RefreshMetrics passes 0.5 for it.
    COLORREF bar[2];
    COLORREF barBorder, floatCaption, paneBorder, tearOff, schemeText;
};

// Takes 0xRRGGBB with red in the high byte and builds a COLORREF, whose byte order is reversed, so
// table values read as ordinary hex colour notation: HEX(0x102030) equals RGB(0x10, 0x20, 0x30).
#define HEX(v) RGB(((v) >> 16) & 0xFF, ((v) >> 8) & 0xFF, (v) & 0xFF)

// Indexed by scheme number minus one; RefreshMetrics reads it only for schemes 1 to 3.
const SchemeSet kSchemeSets[3] = {
    {{HEX(0x9EBEF5), HEX(0xC4DAFA)}, 0.5f, {HEX(0xDDECFE), HEX(0x81A9E2)}, 0.75f,
     {HEX(0xE3EFFF), HEX(0x93B5E7)}, 0.5f, {HEX(0x75A6F1), HEX(0x003591)}, 0.75f,
     {HEX(0xCBDDF6), HEX(0x79A1DC)}, 0.5f, {HEX(0xE3EFFE), HEX(0x81A9E2)}, 0.5f,
     {HEX(0xE9ECF2), HEX(0x617AAC)}, HEX(0x3B619C), HEX(0x2A66C9), HEX(0xD3D3D3), HEX(0xA9C7F0), HEX(0x161E36)},
    {{HEX(0xD9D9A7), HEX(0xF2F1E4)}, 0.5f, {HEX(0xF4F7DE), HEX(0xB7C691)}, 0.3f,
     {HEX(0xECF0D5), HEX(0xC2CE9F)}, 0.5f, {HEX(0xB0C28C), HEX(0x60776B)}, 0.3f,
     {HEX(0xE6E6D1), HEX(0xA4B478)}, 0.3f, {HEX(0xECF0D5), HEX(0xB8C693)}, 0.5f,
     {HEX(0xF3F4F0), HEX(0x839071)}, HEX(0x608058), HEX(0x74865E), HEX(0xD3D3D3), HEX(0xC5D49F), HEX(0x1F2219)},
    {{HEX(0xD7D7E5), HEX(0xF3F3F7)}, 0.5f, {HEX(0xF9F9FF), HEX(0x9C9BB7)}, 0.75f,
     {HEX(0xE9E7F1), HEX(0xBAB9CD)}, 0.5f, {HEX(0xB3B2C8), HEX(0x767492)}, 0.75f,
     {HEX(0xD7D7E2), HEX(0x8583A2)}, 0.5f, {HEX(0xE8E8F1), HEX(0xB0AEC5)}, 0.5f,
     {HEX(0xF7F5F9), HEX(0x7A7999)}, HEX(0x7C7C94), HEX(0x7A7999), HEX(0xECEADA), HEX(0xC0C0D3), HEX(0x242029)},
};

// kSchemeIndices pairs element by element with each row of kSchemeColors; RefreshMetrics hands
// both to SetStandardColors with the count 18.
const int kSchemeIndices[18] = {12, 30, 31, 32, 33, 36, 37, 38, 39, 40, 41, 43, 47, 50, 51, 52, 53, 56};
const COLORREF kSchemeColors[3][18] = {
    {HEX(0x9099AE), HEX(0xC4DBF9), HEX(0xFFEEC2), HEX(0x000080), HEX(0xFE803E), HEX(0xFFC06F), HEX(0x000080),
     HEX(0x274176), HEX(0x6A8CCB), HEX(0x6D96D0), HEX(0xF6F6F6), HEX(0x002D96), HEX(0x000000), HEX(0x000080),
     HEX(0xD8E7FC), HEX(0x9EBEF5), HEX(0xCBE1FC), HEX(0xBDD3F7)},
    {HEX(0x97A07B), HEX(0xD1DEAD), HEX(0xFFEEC2), HEX(0x3F5D38), HEX(0xFE803E), HEX(0xFFC06F), HEX(0x3F5D38),
     HEX(0x515E33), HEX(0x608058), HEX(0x9FAE7A), HEX(0xF4F4EE), HEX(0x758D5E), HEX(0x000000), HEX(0x3F5D38),
     HEX(0xE2E7BF), HEX(0xABC08A), HEX(0xD8E3B6), HEX(0xDEE3BD)},
    {HEX(0x9B9AB3), HEX(0xDBDAE4), HEX(0xFFEEC2), HEX(0x4B4B6F), HEX(0xFE803E), HEX(0xFFC06F), HEX(0x4B4B6F),
     HEX(0x545475), HEX(0x6E6D8F), HEX(0xA8A7BE), HEX(0xFDFAFF), HEX(0x7C7C94), HEX(0x000000), HEX(0x4B4B6F),
     HEX(0xDFDFEA), HEX(0xB1B0C3), HEX(0xD6D3E7), HEX(0xD6D7E7)},
};

COLORREF Mix(COLORREF a, COLORREF b, int w)
{
    return CXTPColorTable::MixColors(a, b, w);
}

}  // namespace

// The checked, pressed and hot gradients are set once here; RefreshMetrics in this file does not
// change them, so they look the same under every scheme.
CXTPGradientTheme::CXTPGradientTheme()
{
    UseFadedIcons = FALSE;
    IconsWithShadow = FALSE;
    checkedGradient.SetStandardColors(HEX(0xFFD58C), HEX(0xFFAD55), 0.5f);
    pressedGradient.SetStandardColors(HEX(0xFE8E4B), HEX(0xFFCF8B), 0.5f);
    hotGradient.SetStandardColors(HEX(0xFFF2C8), HEX(0xFFD497), 0.5f);
}

// CreateGlyphImages destroys any previous list before making a new one, so only the current list
// is left to free here.
CXTPGradientTheme::~CXTPGradientTheme()
{
    if (glyphImages)
        ImageList_Destroy(glyphImages);
}

// Both coordinates must lie in 0..15; x selects the column and y the row.
int CXTPGradientTheme::GlyphShade(int x, int y)
{
    return kGlyphShades[y][x];
}

void CXTPGradientTheme::RefreshMetrics()
{
    CXTPFlatTheme::RefreshMetrics();
    // The STATUS theme handle is reopened on every refresh; the status-bar drawing methods fall
    // back to plain drawing when it is null.
    statusStyle.CloseThemeData();
    statusStyle.OpenThemeData(AfxGetMainWnd() ? AfxGetMainWnd()->GetSafeHwnd() : nullptr, L"STATUS");

    // Defaults derived from system colours, kept unless the low-colour or scheme branches below
    // replace them.
    const COLORREF c5 = GetColor(COLOR_WINDOW), c15 = GetColor(COLOR_BTNFACE), c16 = GetColor(COLOR_BTNSHADOW);
    bandGradient.SetStandardColors(Mix(c5, GetColor(42), 550), GetColor(42));
    toolBarGradient.SetStandardColors(Mix(c15, c5, 205), c15);
    dockBarGradient.SetStandardColors(c15, Mix(c15, c5, 205));
    tearOffColor.SetStandardValue(GetColor(30));
    barBorderColor.SetStandardValue(GetColor(30));
    floatCaptionBack.SetStandardValue(c16);
    buttonGradient.SetStandardColors(GetColor(41), Mix(c5, c15, 550));
    expandButtonGradient.SetStandardColors(Mix(GetColor(51), c16, 51), c16);
    highlightGradients = FALSE;
    glyphGradient.SetStandardColors(GetColor(41), Mix(c5, c15, 550));
    paneBorderColor.SetStandardValue(Mix(c15, c5, 70));
    colors[55].SetStandardValue(GetColorTable()->grcGradient[1].clrEnd.GetColor());

    // Low-colour displays get single-colour fills in place of the toolbar, dock, button and expand
    // gradients.
    if (CXTPColorTable::IsLowColor(nullptr))
    {
        toolBarGradient.SetStandardColor(c15);
        dockBarGradient.SetStandardColor(c15);
        buttonGradient.SetStandardColor(c15);
        expandButtonGradient.SetStandardColor(c15);
    }
    // A scheme in 1..3 replaces the defaults from kSchemeSets and kSchemeColors and turns
    // highlight gradients on; it runs after the low-colour branch, so the scheme colours win there
    // too. Any other value keeps the defaults with highlightGradients FALSE.
    const int nScheme = GetThemeXPScheme();
    if (nScheme >= 1 && nScheme <= 3)
    {
        const SchemeSet& set = kSchemeSets[nScheme - 1];
        dockBarGradient.SetStandardColors(set.dock[0], set.dock[1], set.dockF);
        toolBarGradient.SetStandardColors(set.toolBar[0], set.toolBar[1], set.toolBarF);
        buttonGradient.SetStandardColors(set.button[0], set.button[1], set.buttonF);
        expandButtonGradient.SetStandardColors(set.expand[0], set.expand[1], set.expandF);
        bandGradient.SetStandardColors(set.band[0], set.band[1], set.bandF);
        glyphGradient.SetStandardColors(set.glyph[0], set.glyph[1], set.glyphF);
        barGradient.SetStandardColors(set.bar[0], set.bar[1], 0.5f);
        barBorderColor.SetStandardValue(set.barBorder);
        floatCaptionBack.SetStandardValue(set.floatCaption);
        paneBorderColor.SetStandardValue(set.paneBorder);
        tearOffColor.SetStandardValue(set.tearOff);
        schemeTextColor = set.schemeText;
        SetStandardColors(18, kSchemeIndices, kSchemeColors[nScheme - 1]);
        highlightGradients = TRUE;
    }
    // With highlight gradients on, three colour entries are set to one grey and entry 61 copies
    // the floating caption colour, which FillCommandBar uses for floating frames and corner
    // pixels.
    if (highlightGradients)
    {
        const int nGrey[3] = {35, 58, 60};
        const COLORREF clrGrey[3] = {HEX(0x8D8D8D), HEX(0x8D8D8D), HEX(0x8D8D8D)};
        SetStandardColors(3, nGrey, clrGrey);
        colors[61].SetStandardValue(floatCaptionBack.GetColor());
    }
    // Comes last because the glyph bitmap is built from glyphGradient as just set.
    CreateGlyphImages();
}

void CXTPGradientTheme::CreateGlyphImages()
{
    const COLORREF clrStart = glyphGradient.clrStart, clrEnd = glyphGradient.clrEnd;
    // channel maps a shade linearly from the end colour towards the start colour: shade 0 gives
    // the end value, and with start 0 and end 255 a shade of 126 gives 255 - 255*126/255 = 129.
    auto channel = [](int s, int start, int end) { return end - (end - start) * s / 255; };
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
        {
            const int s = kGlyphShades[y][x];
            // Shade 255 becomes pure green, the mask colour given to ImageList_AddMasked, so those
            // pixels are transparent when drawn.
            glyphPixels[y][x] = s == 255 ? RGB(0, 255, 0)
                                         : RGB(channel(s, GetRValue(clrStart), GetRValue(clrEnd)),
                                               channel(s, GetGValue(clrStart), GetGValue(clrEnd)),
                                               channel(s, GetBValue(clrStart), GetBValue(clrEnd)));
        }
    // The earlier list is destroyed so repeated refreshes do not pile up image lists.
    if (glyphImages)
        ImageList_Destroy(glyphImages);
    // One 16 by 16 24-bit masked image, drawn by DrawSpecialControl as image 0.
    glyphImages = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1);
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 16, 16);
    // The old bitmap is selected back into hMem before the new one is added and deleted, since
    // DeleteObject cannot free a bitmap still selected into a DC.
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            ::SetPixel(hMem, x, y, glyphPixels[y][x]);
    ::SelectObject(hMem, hOld);
    // If ImageList_Create failed, glyphImages stays null, which DrawSpecialControl checks, and the
    // bitmap is still freed.
    if (glyphImages)
        ImageList_AddMasked(glyphImages, hBitmap, RGB(0, 255, 0));
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
}

void CXTPGradientTheme::FillGradient(CDC* pDC, CRect rc, const CXTPGradientValue& gradient, BOOL bHorz)
{
    GetDrawKit()->GradientFillValue(pDC, &rc, gradient, bHorz);
}

void CXTPGradientTheme::DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled,
                                      BOOL bChecked, BOOL bPopuped, XTPBarType barType, XTPBarPosition barPosition)
{
    // A control with an open popup always gets the button gradient and frame 43, whatever its
    // other flags.
    if (bPopuped)
    {
        FillGradient(pDC, rc, buttonGradient, FALSE);
        Draw3dRectIndexed(pDC, rc, 43, -1);
        return;
    }
    // Highlight gradients apply only after a scheme was matched, on non-popup bars at positions up
    // to xtpBarFloating; every other case goes to the flat theme at the end.
    if (highlightGradients && barType != xtpBarTypePopup && barPosition <= xtpBarFloating)
    {
        // Vertical bar positions fill with bHorz TRUE, horizontal ones with FALSE.
        const BOOL bHorz = IsVerticalPosition(barPosition);
        auto fill = [&](const CXTPGradientValue& gradient, int nFrame) {
            FillGradient(pDC, rc, gradient, bHorz);
            Draw3dRectIndexed(pDC, rc, nFrame, -1);
        };
        // On a disabled control only the selection values 2 and 3 count: a disabled control with
        // bSelected TRUE (1) draws nothing unless checked, and then the checked gradient with
        // frame 58.
        if (!bEnabled)
        {
            if (bSelected == 2 || bSelected == 3)
                fill(bChecked ? pressedGradient : hotGradient, 50);
            else if (bChecked)
                fill(checkedGradient, 58);
            return;
        }
        // bChecked 2 without a press is drawn by Draw3dRectIndexed with 50 and 51 and no gradient
        // unless hovered.
        if (bChecked == 2 && !bPressed)
        {
            if (bSelected)
                fill(pressedGradient, 50);
            else
                Draw3dRectIndexed(pDC, rc, 50, 51);
            return;
        }
        if (bChecked && !bPressed)
        {
            if (bSelected)
                fill(pressedGradient, 50);
            else
                fill(checkedGradient, 37);
            return;
        }
        // Press values 2 and 3 draw the pressed gradient even without selection; a control neither
        // selected nor pressed gets no fill and shows the bar background.
        if (bPressed == 2 || bPressed == 3 || (bSelected && bPressed))
            fill(pressedGradient, 50);
        else if (bSelected || bPressed)
            fill(hotGradient, 32);
        return;
    }
    CXTPFlatTheme::DrawRectangle(pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped, barType, barPosition);
}

BOOL CXTPGradientTheme::HasDockBorder(CXTPCommandBar* pBar)
{
    return !IsFlatBar(pBar) && (pBar->GetFlags() & 0xF) != 0;
}

namespace {

// The window of the dock bar holding the bar, or null.
HWND DockBarOf(CXTPCommandBar* pBar)
{
    CXTPToolBar* pToolBar = dynamic_cast<CXTPToolBar*>(pBar);
    CXTPDockBar* pDockBar = pToolBar ? pToolBar->GetDockBar() : nullptr;
    return pDockBar ? pDockBar->GetSafeHwnd() : nullptr;
}

// The dock bars at the right edge (a left border) take no gradient.
BOOL IsPlainDockBar(HWND hDockBar)
{
    // Either style bit is enough; a null window is never plain.
    return hDockBar && (::GetWindowLongA(hDockBar, GWL_STYLE) & (0x100 | 0x4000)) != 0;
}

// The rectangle a dock gradient spans: at least half the screen wide.
CRect DockGradientRect(CRect rc)
{
    // Example: a 200-wide bar on a display whose full-screen width is 1280 gets a gradient 640
    // wide.
    rc.right = rc.left + std::max(static_cast<int>(rc.Width()), ::GetSystemMetrics(SM_CXFULLSCREEN) / 2);
    return rc;
}

}  // namespace

void CXTPGradientTheme::FillDockGradientBehind(CDC* pDC, CXTPCommandBar* pBar, const CRect& rc)
{
    // The gradient spans the dock bar's window, so that it runs on across
    // the neighbouring bars as the dock bar itself draws it.
    CRect rcDock = rc;
    // Only positions up to xtpBarRight look for a dock bar; when one is found its screen rectangle
    // is mapped into the bar's client coordinates so the gradient lines up with what the dock bar
    // paints, otherwise the bar's own rectangle is used.
    if (HWND hDockBar = pBar->GetPosition() <= xtpBarRight ? DockBarOf(pBar) : nullptr)
    {
        ::GetWindowRect(hDockBar, &rcDock);
        ::MapWindowPoints(nullptr, pBar->GetSafeHwnd(), reinterpret_cast<POINT*>(&rcDock), 2);
    }
    const CRect rcGradient = DockGradientRect(rcDock);
    GetDrawKit()->GradientFillValue(pDC, &rcGradient, dockBarGradient, TRUE, &rc);
}

// Gives the row rectangle of the first visible control, or an empty rectangle when there are no
// controls or none is visible, which FillCommandBar reads as filling the whole bar.
CRect CXTPGradientTheme::FirstRowRect(CXTPCommandBar* pBar)
{
    CXTPControls* pControls = pBar->GetControls();
    for (int i = 0; pControls && i < pControls->GetCount(); i++)
        if (pControls->GetAt(i)->IsVisible())
            return pControls->GetAt(i)->GetRowRect();
    return CRect();
}

void CXTPGradientTheme::FillCommandBar(CDC* pDC, CXTPCommandBar* pBar)
{
    CRect rc = BarClientRect(pBar);
    const XTPBarPosition pos = pBar->GetPosition();
    // Popup bars take only a frame.
    if (pos == xtpBarPopup)
    {
        Draw3dRectIndexed(pDC, rc, 43, 41);
        return;
    }
    // Flat bars let the dock gradient show through; a floating one also gets a double frame in
    // colour 61 and four corner pixels two in from each edge.
    if (IsFlatBar(pBar))
    {
        FillDockGradientBehind(pDC, pBar, rc);
        if (pos == xtpBarFloating)
        {
            Draw3dRectIndexed(pDC, rc, 61, -1);
            CRect rcInner = rc;
            rcInner.DeflateRect(1, 1);
            Draw3dRectIndexed(pDC, rcInner, 61, -1);
            for (const CPoint& pt : {CPoint(2, 2), CPoint(rc.right - 2, 2), CPoint(2, rc.bottom - 2), CPoint(rc.right - 2, rc.bottom - 2)})
                pDC->SetPixel(pt.x, pt.y, GetColor(61));
        }
        return;
    }
    // Docked bars: the background is filled, then covered with the dock gradient (or the plain end
    // colour for a vertical bar in a plain dock bar), and the toolbar body is drawn over it.
    if (pos == xtpBarTop || pos == xtpBarBottom || pos == xtpBarLeft || pos == xtpBarRight)
    {
        const BOOL bVert = IsVerticalPosition(pos);
        pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
        if (bVert && IsPlainDockBar(DockBarOf(pBar)))
            pDC->FillSolidRect(rc, dockBarGradient.clrEnd);
        else
            FillDockGradientBehind(pDC, pBar, rc);
        // The saved clipping keeps the excluded strip and clipped corners to the body fill; the
        // border line after RestoreDC is drawn unclipped.
        const int nSaved = ::SaveDC(pDC->GetSafeHdc());
        if (!bVert)
        {
            ::ExcludeClipRect(pDC->GetSafeHdc(), rc.left, rc.top, rc.left + 3, rc.bottom);
            // The first three pixels stay out of the body so the dock fill shows there, and the
            // corner pixels of the rest are clipped.
            CXTPDrawKit::ClipCornerPixels(pDC, CRect(rc.left + 3, rc.top + 1, rc.right, rc.bottom - 1));
            const CRect rcRow = FirstRowRect(pBar);
            // The gradient covers only the first row plus one pixel, then the end colour fills
            // solidly, so later rows do not restart it. Example: rc top 0, bottom 50, first row
            // ending at 25: gradient over 1..26, solid fill over 26..49.
            const int b = rcRow.IsRectEmpty() ? rc.bottom : rcRow.bottom + 1;
            FillGradient(pDC, CRect(rc.left, rc.top + 1, rc.right, b), toolBarGradient, FALSE);
            pDC->FillSolidRect(CRect(rc.left, b, rc.right, rc.bottom - 1), toolBarGradient.clrEnd);
            ::RestoreDC(pDC->GetSafeHdc(), nSaved);
            // The bottom border starts 5 pixels in and stops 2 short of the right edge.
            pDC->FillSolidRect(rc.left + 5, rc.bottom - 1, rc.Width() - 7, 1, barBorderColor);
        }
        else
        {
            ::ExcludeClipRect(pDC->GetSafeHdc(), rc.left, rc.top, rc.right, rc.top + 3);
            CXTPDrawKit::ClipCornerPixels(pDC, CRect(rc.left + 1, rc.top + 3, rc.right - 1, rc.bottom));
            const CRect rcRow = FirstRowRect(pBar);
            const int r = rcRow.IsRectEmpty() ? rc.right : rcRow.right + 1;
            FillGradient(pDC, CRect(rc.left + 1, rc.top, r, rc.bottom), toolBarGradient, TRUE);
            ::RestoreDC(pDC->GetSafeHdc(), nSaved);
            // The right-hand border starts 5 pixels down and stops 2 short of the bottom.
            pDC->FillSolidRect(rc.right - 1, rc.top + 5, 1, rc.Height() - 7, barBorderColor);
        }
        return;
    }
    // Floating non-flat bars with a dock border: a double frame, a caption area kept free of
    // bands, row bands below it, then corner pixels one pixel further in than on flat bars.
    if (pos == xtpBarFloating && HasDockBorder(pBar))
    {
        pDC->FillSolidRect(rc, GetColor(30));
        Draw3dRectIndexed(pDC, rc, 61, -1);
        CRect rcInner = rc;
        rcInner.DeflateRect(1, 1);
        Draw3dRectIndexed(pDC, rcInner, 61, -1);
        rcInner.DeflateRect(1, 1);
        CXTPFontGuard font(pDC, &smCaptionFont);
        // The caption takes at least 17 pixels or one caption-font line plus 2: with a 13-pixel
        // font, max(17, 15) = 17.
        rcInner.top += std::max(17, static_cast<int>(pDC->GetTextExtent(" ", 1).cy) + 2);
        FillRowBands(pDC, pBar, rcInner);
        for (const CPoint& pt : {CPoint(2, 2), CPoint(rc.right - 3, 2), CPoint(2, rc.bottom - 3), CPoint(rc.right - 3, rc.bottom - 3)})
            pDC->SetPixel(pt.x, pt.y, GetColor(61));
        return;
    }
    // All other positions are drawn by the flat theme.
    CXTPFlatTheme::FillCommandBar(pDC, pBar);
}

// A floating bar's rows each get a band of the toolbar gradient: a band
// runs from its row's top to the next row's top (the first from the top of
// the area), and the area below the last row gets one of its own.
void CXTPGradientTheme::FillRowBands(CDC* pDC, CXTPCommandBar* pBar, const CRect& rcArea)
{
    std::vector<int> rowTops;
    int nLastBottom = rcArea.top;
    CXTPControls* pControls = pBar->GetControls();
    for (int i = 0; pControls && i < pControls->GetCount(); i++)
    {
        CXTPControl* pControl = pControls->GetAt(i);
        if (!pControl->IsVisible())
            continue;
        const CRect rcRow = pControl->GetRowRect();
        // A new row begins at the first visible control and at each wrapping control; the first
        // band is stretched up to the area's top.
        if (rowTops.empty() || pControl->GetWrap())
            rowTops.push_back(rowTops.empty() ? rcArea.top : rcRow.top);
        // nLastBottom tracks the lowest row bottom, where the last band ends; with no visible
        // control it stays at the area's top and a single band fills the whole area.
        nLastBottom = std::max(nLastBottom, static_cast<int>(rcRow.bottom));
    }
    for (size_t i = 0; i < rowTops.size(); i++)
    {
        const int nBottom = i + 1 < rowTops.size() ? rowTops[i + 1] : nLastBottom;
        FillGradient(pDC, CRect(rcArea.left, rowTops[i], rcArea.right, nBottom), toolBarGradient, FALSE);
    }
    if (nLastBottom < rcArea.bottom)
        FillGradient(pDC, CRect(rcArea.left, nLastBottom, rcArea.right, rcArea.bottom), toolBarGradient, FALSE);
}

void CXTPGradientTheme::FillDockBar(CDC* pDC, CWnd* pDockBar)
{
    CRect rc;
    HWND hDockBar = pDockBar ? pDockBar->GetSafeHwnd() : nullptr;
    if (hDockBar)
        ::GetClientRect(hDockBar, &rc);
    // Plain dock bars are filled with the gradient's end colour, the same colour FillCommandBar
    // gives vertical bars in them, so bar and dock bar match.
    if (IsPlainDockBar(hDockBar))
    {
        pDC->FillSolidRect(rc, dockBarGradient.clrEnd);
        return;
    }
    const CRect rcGradient = DockGradientRect(rc);
    GetDrawKit()->GradientFillValue(pDC, &rcGradient, dockBarGradient, TRUE, &rc);
}

void CXTPGradientTheme::FillBand(CDC* pDC, int x, int y, int cx, int cy, BOOL bFlag)
{
    FillGradient(pDC, CRect(x, y, x + cx, y + cy), bFlag ? bandGradient : toolBarGradient, TRUE);
}

void CXTPGradientTheme::DrawGripDots(CDC* pDC, int x, int y, BOOL bVertical)
{
    (void)bVertical;
    // The window-colour square sits one pixel down and right of the square in colour 38, so only
    // an L-shaped edge of it stays visible.
    pDC->FillSolidRect(x + 1, y + 1, 2, 2, GetColor(COLOR_WINDOW));
    pDC->FillSolidRect(x, y, 2, 2, GetColor(38));
}

CSize CXTPGradientTheme::DrawFloatingBarCaption(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw)
{
    // Dialog bars use the command-bar gripper whatever their position.
    if (pBar->IsDialogBar())
        return DrawCommandBarGripper(pDC, pBar, bDraw);
    const XTPBarPosition pos = pBar->GetPosition();
    if (pos == xtpBarFloating || pos == xtpBarPopup)
        return CXTPFlatTheme::DrawFloatingBarCaption(pDC, pBar, bDraw);
    const CRect rc = BarClientRect(pBar);
    // Horizontal docked bars get a column of dots at x 6 every 4 pixels and report a gripper 6
    // wide. Example: height 30 gives dots at y 5, 9, 13, 17 and 21, since the loop needs y - 3
    // below 23.
    if (pos == xtpBarTop || pos == xtpBarBottom)
    {
        if (bDraw)
            for (int y = 8; y - 3 < rc.Height() - 7; y += 4)
                DrawGripDots(pDC, 6, y - 3, FALSE);
        return CSize(6, 0);
    }
    // Vertical docked bars get a row of dots at y 6 and report a gripper 9 high; other positions
    // report no gripper.
    if (pos == xtpBarLeft || pos == xtpBarRight)
    {
        if (bDraw)
            for (int x = 8; x - 3 < rc.Width() - 7; x += 4)
                DrawGripDots(pDC, x - 3, 6, TRUE);
        return CSize(0, 9);
    }
    return CSize(0, 0);
}

CSize CXTPGradientTheme::DrawCommandBarGripper(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw)
{
    // The gripper is at least 25 high, or the control height plus 6 when larger: controlHeight 22
    // gives 28.
    const int h = std::max(25, controlHeight + 6);
    if (bDraw)
    {
        CRect rc = BarClientRect(pBar);
        rc.DeflateRect(3, 3);
        rc.bottom = std::min(rc.bottom, static_cast<LONG>(rc.top + h));
        // An active dialog bar shows its gripper highlighted.
        const CXTPDialogBar* pDialogBar = dynamic_cast<const CXTPDialogBar*>(pBar);
        if (pDialogBar && pDialogBar->IsActive())
        {
            if (highlightGradients)
                FillGradient(pDC, rc, checkedGradient, FALSE);
            else
                pDC->FillSolidRect(rc, GetColor(36));
        }
        else
            FillGradient(pDC, rc, toolBarGradient, FALSE);
        // Dots run at x 5, every 4 pixels from 4 below the top and stopping 5 above the bottom.
        for (int y = rc.top + 4; y < rc.bottom - 5; y += 4)
            DrawGripDots(pDC, 5, y, FALSE);
    }
    return CSize(8, h);
}

CSize CXTPGradientTheme::DrawCommandBarSeparator(CDC* pDC, CXTPCommandBar* pBar, CXTPControl* pControl, BOOL bDraw)
{
    if (pBar->GetType() == xtpBarTypePopup)
        return CXTPFlatTheme::DrawCommandBarSeparator(pDC, pBar, pControl, bDraw);
    // When measuring, floating bars reserve 6 pixels across; others are measured as the flat theme
    // measures them.
    if (!bDraw)
        return pBar->GetPosition() == xtpBarFloating ? CSize(6, 0) : CXTPFlatTheme::DrawCommandBarSeparator(pDC, pBar, pControl, FALSE);
    const CRect rc = pControl->GetRect();
    const CRect rcRow = pControl->GetRowRect();
    const BOOL bVert = IsVerticalPosition(pBar->GetPosition());
    const BOOL bWrap = pControl->GetWrap();
    if (bWrap ? !bVert : bVert)
    {
        const int y = bWrap ? rcRow.top - 4 : rc.top - 4;
        HorizontalLine(pDC, rcRow.left + 4, rcRow.right - 4, y, 39);
        // With singleSeparator the highlight line one pixel after the shadow line is left out.
        if (!singleSeparator)
            HorizontalLine(pDC, rcRow.left + 4, rcRow.right - 4, y + 1, COLOR_BTNHIGHLIGHT);
    }
    else
    {
        const int x = bWrap ? rcRow.right + 2 : rc.left - 4;
        VerticalLine(pDC, x, rcRow.top + 4, rcRow.bottom - 4, 39);
        if (!singleSeparator)
            VerticalLine(pDC, x + 1, rcRow.top + 4, rcRow.bottom - 4, COLOR_BTNHIGHLIGHT);
    }
    return CSize(0, 0);
}

void CXTPGradientTheme::DrawStatusBarPaneBorder(CDC* pDC, CRect rc, BOOL bGripperPane)
{
    // useStatusStyle alone is not enough: without an open STATUS theme the pane border is a plain
    // rectangle in paneBorderColor.
    if (useStatusStyle && statusStyle.GetThemeHandle())
        CXTPPaintManager::DrawStatusBarPaneBorder(pDC, rc, bGripperPane);
    else
        pDC->Draw3dRect(rc, paneBorderColor, paneBorderColor);
}

void CXTPGradientTheme::DrawStatusBarGripper(CDC* pDC, CRect rc)
{
    // With a STATUS theme the themed gripper fills the last 18 pixels at the right edge.
    if (statusStyle.GetThemeHandle())
    {
        CRect rcGripper(rc.right - 18, rc.top, rc.right, rc.bottom);
        statusStyle.DrawThemeBackground(pDC->GetSafeHdc(), 3, 0, &rcGripper, nullptr);
        return;
    }
    // Three groups, five pixels apart, of three shadow lines and a
    // highlight line, diagonal from the bottom edge to the right edge.
    const int w = rc.right, h = rc.bottom;
    // Example for group k=0: shadow lines from (w-3,h-2) to (w-1,h-4), then each one pixel further
    // out; the highlight line from (w-6,h-2) to (w-1,h-7) lies just beyond them.
    for (int k = 0; k < 3; k++)
        for (int i = 0; i < 3; i++)
            DrawLine(pDC, w - 3 - i - 5 * k, h - 2, w - 1, h - 4 - i - 5 * k, COLOR_BTNSHADOW);
    for (int k = 0; k < 3; k++)
        DrawLine(pDC, w - 6 - 5 * k, h - 2, w - 1, h - 7 - 5 * k, COLOR_BTNHIGHLIGHT);
}

CSize CXTPGradientTheme::DrawTearOffGripper(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw)
{
    if (bDraw)
    {
        // The strip has rc's size but is placed at (1,1) in the DC's coordinates, whatever rc's
        // position.
        CRect rcStrip(1, 1, rc.Width() + 1, rc.Height() + 1);
        pDC->FillSolidRect(rcStrip, GetColor(41));
        rcStrip.DeflateRect(1, 1);
        if (bSelected)
            Draw3dRectIndexed(pDC, rcStrip, 32, 31);
        else
            pDC->FillSolidRect(rcStrip, tearOffColor);
        // The dotted run is 64 pixels when the strip is wider than 84, otherwise its width minus
        // 20, centred: width 60 gives 40 pixels, so ten dots 4 apart.
        const int nLength = rc.Width() > 84 ? 64 : rc.Width() - 20;
        const int x0 = rcStrip.CenterPoint().x - nLength / 2;
        for (int x = x0; x < x0 + nLength; x += 4)
        {
            pDC->FillSolidRect(x - 2, 5, 2, 2, GetColor(COLOR_BTNHIGHLIGHT));
            pDC->FillSolidRect(x - 3, 4, 2, 2, GetColor(38));
        }
    }
    return CSize(0, 9);
}

// Top and bottom docked bars take borders of 4 on the left and 2 elsewhere; other bars use the
// paint-manager default.
CRect CXTPGradientTheme::GetCommandBarBorders(CXTPCommandBar* pBar)
{
    if (pBar && (pBar->GetPosition() == xtpBarTop || pBar->GetPosition() == xtpBarBottom))
        return CRect(4, 2, 2, 2);
    return CXTPPaintManager::GetCommandBarBorders(pBar);
}

CSize CXTPGradientTheme::DrawSpecialControl(CDC* pDC, XTPSpecialControl nKind, CXTPControl* pControl,
                                            CXTPCommandBar* pBar, BOOL bDraw, LPVOID lpParam)
{
    if (nKind == xtpButtonExpandMenu)
    {
        // Expand-menu button: the control background, the glyph image placed 7 left of the centre,
        // then two black chevrons, each drawn as two adjacent polylines (offsets 0, 1 and 4, 5).
        // It reports a height of 18.
        if (bDraw && pControl)
        {
            DrawControlEntry(pDC, pControl);
            const CRect rc = pControl->GetRect();
            const int cx = (rc.left + rc.right) / 2;
            if (glyphImages)
                ImageList_Draw(glyphImages, 0, pDC->GetSafeHdc(), cx - 7, rc.top + 1, ILD_TRANSPARENT);
            CXTPPenGuard pen(pDC->GetSafeHdc(), RGB(0, 0, 0));
            for (int dy : {0, 1, 4, 5})
            {
                const POINT pts[3] = {{cx - 2, rc.top + 5 + dy}, {cx, rc.top + 7 + dy}, {cx + 3, rc.top + 4 + dy}};
                pDC->Polyline(pts, 3);
            }
        }
        return CSize(0, 18);
    }
    if (nKind == xtpButtonExpandToolbar)
    {
        const XTPBarPosition pos = pBar ? pBar->GetPosition() : xtpBarTop;
        const BOOL bVertLike = pos == xtpBarLeft || pos == xtpBarRight || pos == xtpBarPopup;
        // Measuring places the 12-pixel button at the far end of the bar size passed in lpParam:
        // along the bottom for vertical and popup bars, along the right otherwise. Example: a 100
        // by 26 bar gives (88, 1, 100, 26).
        if (!bDraw)
        {
            const CSize szBar = lpParam ? *static_cast<CSize*>(lpParam) : CSize(0, 0);
            if (pControl)
                pControl->SetRect(bVertLike ? CRect(0, szBar.cy - 12, szBar.cx, szBar.cy)
                                            : CRect(szBar.cx - 12, 1, szBar.cx, szBar.cy));
            return CSize(0, 0);
        }
        const CRect rc = pControl->GetRect();
        // The corner clipping is saved and restored around the fill alone, so the arrow glyph is
        // drawn unclipped.
        const int nSaved = ::SaveDC(pDC->GetSafeHdc());
        CXTPDrawKit::ClipCornerPixels(pDC, rc);
        if (pControl->GetPopupOpen())
        {
            if (highlightGradients)
                FillGradient(pDC, rc, pressedGradient, FALSE);
            else
                pDC->FillSolidRect(rc, GetColor(36));
        }
        else if (pControl->GetSelected())
        {
            if (highlightGradients)
                FillGradient(pDC, rc, hotGradient, FALSE);
            else
                pDC->FillSolidRect(rc, GetColor(31));
        }
        else
            FillGradient(pDC, rc, expandButtonGradient, bVertLike);
        ::RestoreDC(pDC->GetSafeHdc(), nSaved);
        // Glyph colour 45 when hovered without an open popup, 46 otherwise.
        const COLORREF clrGlyph = GetColor(pControl->GetSelected() && !pControl->GetPopupOpen() ? 45 : 46);
        const int cx = rc.CenterPoint().x;
        const BOOL bHidden = pBar && (pBar->GetFlags() & 0x10000000) != 0;
        // Two passes: first a highlight-coloured copy shifted one pixel down and right, then the
        // glyph colour on top, leaving a highlight edge on each line.
        for (int nPass = 0; nPass < 2; nPass++)
        {
            const int d = nPass == 0 ? 1 : 0;
            const COLORREF clr = nPass == 0 ? GetColor(COLOR_BTNHIGHLIGHT) : clrGlyph;
            CXTPPenGuard pen(pDC->GetSafeHdc(), clr);
            auto polyline = [pDC](POINT a, POINT b, POINT c) {
                const POINT pts[3] = {a, b, c};
                pDC->Polyline(pts, 3);
            };
            if (!bVertLike)
            {
                pDC->FillSolidRect(cx - 2 + d, rc.bottom - 9 + d, 5, 1, clr);
                FillTriangle(pDC, CPoint(cx - 2 + d, rc.bottom - 6 + d), CPoint(cx + 2 + d, rc.bottom - 6 + d),
                             CPoint(cx + d, rc.bottom - 4 + d), clr);
                // Two right-pointing chevrons above: the bar hides controls.
                if (bHidden)
                    for (int dx : {0, 1, 4, 5})
                        polyline(CPoint(rc.left + 2 + dx + d, rc.top + 4 + d), CPoint(rc.left + 4 + dx + d, rc.top + 6 + d),
                                 CPoint(rc.left + 1 + dx + d, rc.top + 9 + d));
            }
            else
            {
                // Vertical and popup bars turn the glyph: a vertical line with a right-pointing
                // triangle, and the chevrons near the right edge.
                pDC->FillSolidRect(rc.left + 3 + d, rc.top + 4 + d, 1, 5, clr);
                FillTriangle(pDC, CPoint(rc.left + 6 + d, rc.top + 4 + d), CPoint(rc.left + 6 + d, rc.top + 8 + d),
                             CPoint(rc.left + 8 + d, rc.top + 6 + d), clr);
                if (bHidden)
                    for (int dy : {0, 1, 4, 5})
                        polyline(CPoint(rc.right - 8 + d, rc.top + 2 + dy + d), CPoint(rc.right - 6 + d, rc.top + 4 + dy + d),
                                 CPoint(rc.right - 3 + d, rc.top + 1 + dy + d));
            }
        }
        return CSize(0, 0);
    }
    // Every other special control is drawn by the flat theme.
    return CXTPFlatTheme::DrawSpecialControl(pDC, nKind, pControl, pBar, bDraw, lpParam);
}
