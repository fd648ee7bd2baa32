/*
 * Draws the image-skin theme on top of the gradient theme: status bar, workspace and the custom
 * frame window with its borders, caption, caption buttons and window region, all from a shared
 * look of named images and colours. The constructor binds the look and installs the theme's own
 * gallery painter. RefreshMetrics rebuilds the caption font and heights, then calls ReadColors,
 * which resets colours to defaults before taking whatever the look names. DrawFrame paints the
 * borders and then the caption, and GetFrameRegion gives the matching shape with clipped corners.
 * Images are drawn as slices of strips and skipped when the look or the image is absent.
 */
#include "CXTPImageSkinTheme.h"

#include "CFrameWnd.h"
#include "CDocument.h"
#include "CXTPDoubleBufferDC.h"
#include "CXTPDrawKit.h"
#include "CXTPFontGuard.h"
#include "CXTPImageSkinGalleryPainter.h"
#include "CXTPOffice2007Image.h"
#include "CXTPOffice2007Resources.h"
#include "CXTPRibbonFrameHelper.h"

#include <algorithm>
#include <vector>

CXTPImageSkinTheme::CXTPImageSkinTheme()
{
    useStatusStyle = TRUE;
    narrowDropArrows = TRUE;
    shadowOptions = 1;
    xpSchemeSetting = 0;
    // The look is bound once here. The gallery painter and every drawing method read it through
    // resources and check it for null.
    resources = GetOffice2007Resources();
    // The theme's own gallery painter replaces the base's.
    delete gallery;
    gallery = new CXTPImageSkinGalleryPainter(this);
    // Refreshed at once so the painter's colours come from the look before the first paint.
    gallery->RefreshMetrics();
}

COLORREF CXTPImageSkinTheme::GetRectangleTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                                   BOOL bPopuped, XTPBarType barType, XTPBarPosition barPosition)
{
    // Only an idle, enabled menu-bar item takes the look's menu-bar text colour; every other state
    // falls through to the gradient theme.
    if (barType == xtpBarTypeMenuBar && bEnabled && !bSelected && !bPressed && !bChecked && !bPopuped)
        return menuBarText;
    return CXTPGradientTheme::GetRectangleTextColor(bSelected, bPressed, bEnabled, bChecked, bPopuped, barType,
                                                    barPosition);
}

void CXTPImageSkinTheme::DrawStatusBarPaneBorder(CDC* pDC, CRect rc, BOOL bGripperPane)
{
    // The gripper pane gets no divider. Other panes get a dark line and a white line at the right
    // edge, stopping 2 pixels above the bottom.
    if (bGripperPane)
        return;
    pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height() - 2, GetColor(39));
    pDC->FillSolidRect(rc.right, rc.top, 1, rc.Height() - 2, RGB(255, 255, 255));
}

void CXTPImageSkinTheme::DrawStatusBarGripper(CDC* pDC, CRect rc)
{
    // Rows of 3, 2 and 1 dots from the bottom-right corner, each a 2 x 2
    // dot over a white one offset by a pixel.
    const int x0 = rc.right - 3 - 2, y0 = rc.bottom - 3 - 2;
    for (int row = 0; row < 3; row++)
        for (int i = 0; i < 3 - row; i++)
        {
            // Dots step 4 pixels left and up, so row 0 holds three dots and row 2 one, forming a
            // triangle toward the corner. For example, rc.right 100 puts the bottom row at x 95,
            // 91 and 87.
            const int x = x0 - i * 4, y = y0 - row * 4;
            // White goes first and dark second, so the dark dot covers the white one except along
            // its lower-right edge.
            pDC->FillSolidRect(x + 1, y + 1, 2, 2, RGB(255, 255, 255));
            pDC->FillSolidRect(x, y, 2, 2, GetColor(39));
        }
}

void CXTPImageSkinTheme::FillStatusBar(CDC* pDC, CWnd* pStatusBar)
{
    CRect rc;
    ::GetClientRect(pStatusBar->GetSafeHwnd(), &rc);
    // One shadow line at the very top, then a top gradient at most 8 pixels tall, then a bottom
    // gradient for the rest.
    pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, statusBarShadow);
    // The min keeps the top band inside a status bar shorter than 9 pixels; the bottom band is
    // then empty and skipped.
    CRect rcTop(rc.left, rc.top + 1, rc.right, std::min(rc.bottom, rc.top + 9));
    CRect rcBottom(rc.left, rcTop.bottom, rc.right, rc.bottom);
    GetDrawKit()->GradientFillValue(pDC, &rcTop, statusBarTop, FALSE);
    if (!rcBottom.IsRectEmpty())
        GetDrawKit()->GradientFillValue(pDC, &rcBottom, statusBarBottom, FALSE);
}

void CXTPImageSkinTheme::RefreshMetrics()
{
    CXTPGradientTheme::RefreshMetrics();
    RefreshCaptionFont();
    // Both heights follow the system caption height but never drop below 17 and 18. For example, a
    // 22-pixel system caption gives 22 and 23.
    captionBandHeight = std::max(::GetSystemMetrics(SM_CYCAPTION), 17);
    captionHeight = std::max(::GetSystemMetrics(SM_CYCAPTION) + 1, 18);
    // ReadColors must follow the base refresh, because the gradient members fall back to the
    // values that refresh has just computed.
    ReadColors();
}

void CXTPImageSkinTheme::RefreshCaptionFont()
{
    // A font that does not follow the system and already exists is kept; otherwise the font is
    // rebuilt.
    if (!captionFont.followsSystem && captionFont.GetSafeHandle())
        return;
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof(ncm);
    // If the system metrics cannot be read, the stock GUI font's LOGFONT stands in for the caption
    // font.
    if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(ncm.lfCaptionFont), &ncm.lfCaptionFont);
    LOGFONTA lf = ncm.lfCaptionFont;
    // Forced to normal weight even when the system caption font is bold.
    lf.lfWeight = FW_NORMAL;
    if (clearTypeFonts)
        lf.lfQuality = 6;
    // The preferred face is used only when it is installed; otherwise the system face stays.
    if (preferTahoma && FontExists(preferredFace))
        lstrcpynA(lf.lfFaceName, preferredFace, LF_FACESIZE);
    // Negative heights of -1 to -10 (character heights of 1 to 10 pixels) become -11. Positive
    // cell heights and larger fonts are left alone.
    if (lf.lfHeight >= -10 && lf.lfHeight <= -1)
        lf.lfHeight = -11;
    captionFont.DeleteObject();
    captionFont.CreateFontIndirect(&lf);
}

void CXTPImageSkinTheme::ReadColors()
{
    // Colours the look does not name keep what they were before the read:
    // the gradient theme's for its members, a system colour for the frame's.
    const COLORREF c15 = GetColor(COLOR_BTNFACE), c16 = GetColor(COLOR_BTNSHADOW);
    // Frame, caption, menu, status and workspace colours are reset on every read. A look that
    // lacks a key therefore shows the system colour, not one left over from an earlier read.
    for (int i = 0; i < 4; i++)
    {
        borderActive[i] = GetColor(COLOR_ACTIVEBORDER);
        borderInactive[i] = GetColor(COLOR_INACTIVEBORDER);
    }
    captionTextActive = GetColor(COLOR_CAPTIONTEXT);
    captionTextInactive = GetColor(COLOR_INACTIVECAPTIONTEXT);
    captionTextActiveTitle = captionTextActive;
    menuBarText = GetColor(COLOR_MENUTEXT);
    statusBarShadow = c16;
    statusBarTop.SetStandardColor(c15);
    statusBarBottom.SetStandardColor(c15);
    workspaceTop = workspaceMiddle = workspaceBottom = GetColor(COLOR_APPWORKSPACE);

    CXTPOffice2007Resources* pLook = resources;
    // A colour comes from the look only when the look sets it. XTP_COLOR_UNSET or a null look
    // returns clrKeep.
    auto read = [pLook](LPCTSTR section, LPCTSTR key, COLORREF clrKeep) {
        const COLORREF clr = pLook ? pLook->GetColor(section, key) : XTP_COLOR_UNSET;
        return clr == XTP_COLOR_UNSET ? clrKeep : clr;
    };
    // Each helper passes the target's current value as its fallback, so whatever was assigned
    // before the read is the default.
    auto value = [&](LPCTSTR section, LPCTSTR key, CXTPColorValue& target) {
        target.SetStandardValue(read(section, key, target.GetStandardColor()));
    };
    auto plain = [&](LPCTSTR section, LPCTSTR key, COLORREF& target) { target = read(section, key, target); };
    // The light key feeds the start colour and the dark key the end colour. Each falls back on its
    // own, so a look naming only one still changes half the gradient.
    auto gradient = [&](LPCTSTR section, LPCTSTR light, LPCTSTR dark, CXTPGradientValue& target, float factor) {
        target.SetStandardColors(read(section, light, target.clrStart.GetStandardColor()),
                                 read(section, dark, target.clrEnd.GetStandardColor()), factor);
    };

    const LPCTSTR sb = "StatusBar";
    COLORREF statusText = statusTextColor;
    plain(sb, "StatusBarText", statusText);
    statusTextColor = statusText;
    plain(sb, "StatusBarShadow", statusBarShadow);
    gradient(sb, "StatusBarFaceTopLight", "StatusBarFaceTopDark", statusBarTop, 0.5f);
    gradient(sb, "StatusBarFaceBottomLight", "StatusBarFaceBottomDark", statusBarBottom, 0.5f);

    const LPCTSTR tb = "Toolbar";
    // Both ends read the same key, so a look that names it turns the dock gradient into one solid
    // colour.
    gradient(tb, "DockBarFace", "DockBarFace", dockBarGradient, 0.5f);
    gradient(tb, "ToolbarFaceLight", "ToolbarFaceDark", toolBarGradient, 0.75f);
    value(tb, "ToolbarFaceShadow", barBorderColor);
    gradient(tb, "ControlToolbarExpandLight", "ControlToolbarExpandDark", expandButtonGradient, 0.75f);
    gradient(tb, "ControlHighlightPopupedLight", "ControlHighlightPopupedDark", buttonGradient, 0.5f);
    gradient(tb, "MenuPopupExpandedGripperLight", "MenuPopupExpandedGripperDark", bandGradient, 0.5f);
    // Copied after buttonGradient is read, so the knob glyph follows the ControlHighlightPopuped
    // pair.
    glyphGradient = buttonGradient;
    value(tb, "MenuPopupTearOffGripper", tearOffColor);
    gradient(tb, "ControlDisabledIconLight", "ControlDisabledIconDark", barGradient, 0.5f);
    plain(tb, "MenuBarText", menuBarText);
    // Each entry writes one slot of colors; ButtonFace feeds two slots, 51 and 52.
    static const struct
    {
        LPCTSTR section;
        LPCTSTR key;
        int index;
    } kIndexed[] = {
        {"Toolbar", "MenuPopupBorder", 43},   {"Toolbar", "ToolbarGripper", 38},
        {"Toolbar", "FloatingBarBorder", 61}, {"Toolbar", "ToolbarFace", 30},
        {"Toolbar", "ToolbarSeparator", 39},  {"Toolbar", "ControlDisabledIcon", 40},
        {"Toolbar", "ControlLabel", 56},      {"Toolbar", "ControlEditBorder", 53},
        {"Window", "WindowFrame", 54},        {"Window", "ButtonFace", 51},
        {"Window", "ButtonFace", 52},         {"Window", "HighlightSelected", 31},
        {"Window", "HighlightSelectedBorder", 32}, {"Window", "HighlightPressed", 33},
        {"Window", "HighlightPressedBorder", 50},  {"Window", "HighlightChecked", 36},
        {"Window", "HighlightCheckedBorder", 37},  {"Workspace", "AppWorkspace", 12},
    };
    for (const auto& k : kIndexed)
        value(k.section, k.key, colors[k.index]);
    value(tb, "FloatingBarGripper", floatCaptionBack);
    value(tb, "FloatingBarGripperText", floatCaptionText);

    const LPCTSTR wnd = "Window";
    gradient(wnd, "HighlightSelectedLight", "HighlightSelectedDark", hotGradient, 0.5f);
    gradient(wnd, "HighlightCheckedLight", "HighlightCheckedDark", checkedGradient, 0.5f);
    gradient(wnd, "HighlightPressedLight", "HighlightPressedDark", pressedGradient, 0.5f);
    // Keys run 0 to 3, so for example BorderActive2 sets borderActive[2]. DrawFrameBorders picks
    // slot min(i, 3) for ring i, so rings past the fourth reuse slot 3.
    for (int i = 0; i < 4; i++)
    {
        CString key;
        key.Format("BorderActive%i", i);
        plain(wnd, key, borderActive[i]);
        key.Format("BorderInactive%i", i);
        plain(wnd, key, borderInactive[i]);
    }
    plain(wnd, "CaptionTextActive", captionTextActive);
    plain(wnd, "CaptionTextInActive", captionTextInactive);
    plain(wnd, "CaptionTextActiveTitle", captionTextActiveTitle);

    const LPCTSTR ws = "Workspace";
    plain(ws, "WorkspaceClientTop", workspaceTop);
    plain(ws, "WorkspaceClientMiddle", workspaceMiddle);
    plain(ws, "WorkspaceClientBottom", workspaceBottom);

    // These slots are set after all look reads, so no look can change them.
    const int nFixed[8] = {41, 44, 45, 46, 47, 35, 58, 60};
    const COLORREF clrFixed[8] = {RGB(246, 246, 246), 0, 0, 0, 0, RGB(141, 141, 141), RGB(141, 141, 141),
                                  RGB(141, 141, 141)};
    SetStandardColors(8, nFixed, clrFixed);
}

void CXTPImageSkinTheme::DrawImagePart(CDC* pDC, LPCTSTR lpszImage, CRect rcDest, int nPart, int nParts,
                                       CRect rcMargins, COLORREF clrTransparent)
{
    // Passes clrTransparent on to DrawImageTransparent. Nothing is drawn for a missing image or an
    // empty destination.
    CXTPOffice2007Image* pImage = resources ? resources->GetImage(lpszImage) : nullptr;
    if (!pImage || rcDest.IsRectEmpty())
        return;
    pImage->DrawImageTransparent(pDC, rcDest, pImage->GetSource(nPart, nParts), rcMargins, clrTransparent);
}

void CXTPImageSkinTheme::FillWorkspace(CDC* pDC, CRect rc, CRect rcExclude)
{
    // The DC state is saved so that the clip set for this fill is undone at the end.
    const int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(&rc);
    if (!rcExclude.IsRectEmpty())
        pDC->ExcludeClipRect(&rcExclude);
    // Without the top-left image, the gradient starts at rc.top.
    int nTop = rc.top;
    CXTPOffice2007Image* pImage = resources ? resources->GetImage("WORKSPACETOPLEFT") : nullptr;
    if (pImage)
    {
        // The image band is never narrower than the image itself, even in a narrow workspace.
        const int cx = std::max(pImage->GetWidth(), rc.Width());
        CRect rcImage(rc.left, rc.top, rc.left + cx, rc.top + pImage->GetHeight());
        pImage->DrawImage(pDC, rcImage, pImage->GetSource(), CRect(pImage->GetWidth() - 1, 0, 0, 0));
        nTop = rcImage.bottom;
    }
    const int nRest = rc.bottom - nTop;
    if (nRest > 0)
    {
        // The top two thirds of the remaining height blend top to middle, the rest middle to
        // bottom. For example, 300 pixels below the image split at 200.
        const int nSplit = nTop + nRest * 2 / 3;
        CRect rcUpper(rc.left, nTop, rc.right, nSplit), rcLower(rc.left, nSplit, rc.right, rc.bottom);
        if (!rcUpper.IsRectEmpty())
            GetDrawKit()->GradientFill(pDC, &rcUpper, workspaceTop, workspaceMiddle, FALSE);
        if (!rcLower.IsRectEmpty())
            GetDrawKit()->GradientFill(pDC, &rcLower, workspaceMiddle, workspaceBottom, FALSE);
    }
    pDC->RestoreDC(nSaved);
}

void CXTPImageSkinTheme::DrawFrame(CDC* pDC, CXTPRibbonFrameHelper* pFrame)
{
    // A null helper or frame handle draws nothing.
    if (!pFrame || !pFrame->frame)
        return;
    CRect rcWindow;
    ::GetWindowRect(pFrame->frame, &rcWindow);
    // Sizes come from the window rectangle, so all drawing uses window coordinates with (0, 0) at
    // the window's top-left corner.
    const CSize szWindow = rcWindow.Size();
    int nStatusHeight = 0;
    // A failed query counts as no status bar.
    if (!pFrame->GetStatusBarHeight(&nStatusHeight))
        nStatusHeight = 0;
    DrawFrameBorders(pDC, pFrame, szWindow, nStatusHeight);
    DrawFrameCaption(pDC, pFrame, szWindow.cx, pFrame->GetCaptionHeight());
}

void CXTPImageSkinTheme::DrawFrameBorders(CDC* pDC, CXTPRibbonFrameHelper* pFrame, CSize szWindow,
                                          int nStatusHeight)
{
    const int cx = szWindow.cx, cy = szWindow.cy;
    // A negative border width is treated as zero.
    const int nBorder = std::max(0, pFrame->frameBorder);
    const int nCaption = pFrame->GetCaptionHeight();
    const BOOL bActive = pFrame->active;
    const COLORREF* border = bActive ? borderActive : borderInactive;
    // With a status bar, its top sits nStatusHeight above the bottom border; without one, it is
    // the window bottom.
    const int nStatusTop = nStatusHeight > 0 ? cy - nBorder - nStatusHeight : cy;

    // Ring i is a pair of vertical lines inset i from both sides, running from the caption bottom
    // downwards. Rings other than the outermost stop one pixel above the status-bar top when there
    // is a status bar. The cx/2 bound stops the rings crossing in a very narrow window.
    for (int i = 0; i < nBorder && i < cx / 2; i++)
    {
        const COLORREF clr = border[std::min(i, 3)];
        const int nBottom = (i == 0 || nStatusHeight <= 0) ? cy : nStatusTop - 1;
        pDC->FillSolidRect(i, nCaption, 1, nBottom - nCaption, clr);
        pDC->FillSolidRect(cx - 1 - i, nCaption, 1, nBottom - nCaption, clr);
    }
    // The bottom border between the side rings takes slot 3, nBorder - 1 pixels tall, leaving the
    // last row for the line below.
    if (nBorder > 1)
        pDC->FillSolidRect(nBorder, cy - nBorder, cx - 2 * nBorder, nBorder - 1,
                           bActive ? borderActive[3] : borderInactive[3]);
    if (nBorder > 0)
    {
        const BOOL bMaximized = (::GetWindowLongA(pFrame->frame, GWL_STYLE) & WS_MAXIMIZE) != 0;
        // The outermost bottom line takes inactive slot 0 on an inactive frame. An active frame
        // uses slot 3 when maximized and slot 0 otherwise.
        const COLORREF clrLine = !bActive ? borderInactive[0] : bMaximized ? borderActive[3] : borderActive[0];
        pDC->FillSolidRect(1, cy - 1, cx - 2, 1, clrLine);
    }
    if (nStatusHeight <= 0)
        return;
    const int nPart = bActive ? 0 : 1;
    // Images fill the side borders beside the status bar: light on the left, dark on the right.
    DrawImagePart(pDC, "STATUSBARLIGHT", CRect(1, nStatusTop, nBorder, cy - nBorder), 0, 1, CRect(0, 0, 0, 0));
    DrawImagePart(pDC, "STATUSBARDARK", CRect(cx - nBorder, nStatusTop, cx - 1, cy - nBorder), 0, 1,
                  CRect(0, 0, 0, 0));
    // Corner images are drawn only when the border is at least 4 pixels wide.
    if (nBorder < 4)
        return;
    const char* const corners[2] = {"FRAMEBOTTOMLEFT", "FRAMEBOTTOMRIGHT"};
    for (int side = 0; side < 2; side++)
    {
        CXTPOffice2007Image* pImage = resources ? resources->GetImage(corners[side]) : nullptr;
        if (!pImage)
            continue;
        // Corner images hold the active and inactive states stacked vertically, so each drawn
        // corner is half the image height.
        const CSize sz(pImage->GetWidth(), pImage->GetHeight() / 2);
        const int x = side == 0 ? 0 : cx - sz.cx;
        pImage->DrawImage(pDC, CRect(x, cy - sz.cy, x + sz.cx, cy), pImage->GetSource(nPart, 2), CRect(0, 0, 0, 0));
    }
}

void CXTPImageSkinTheme::DrawFrameCaption(CDC* pDC, CXTPRibbonFrameHelper* pFrame, int nWidth, int nCaptionHeight)
{
    const int nPart = pFrame->active ? 0 : 1;
    const CRect rcMargins(0, 5, 0, 3);
    CXTPOffice2007Image* pLeft = resources ? resources->GetImage("FRAMETOPLEFT") : nullptr;
    CXTPOffice2007Image* pRight = resources ? resources->GetImage("FRAMETOPRIGHT") : nullptr;
    const int nLeft = pLeft ? pLeft->GetWidth() : 0, nRight = pRight ? pRight->GetWidth() : 0;
    const int nBorder = std::max(0, pFrame->frameBorder);

    if (!pFrame->IsStandardFrame())
    {
        // A ribbon draws the caption: only the border-wide outer strips.
        if (pLeft)
        {
            CRect rcSrc = pLeft->GetSource(nPart, 2);
            // Only the first min(nBorder, width) columns of the left image are used; the right
            // image uses its last columns the same way.
            rcSrc.right = rcSrc.left + std::min(nBorder, nLeft);
            pLeft->DrawImage(pDC, CRect(0, 0, rcSrc.Width(), nCaptionHeight), rcSrc, CRect(0, 5, 0, 3));
        }
        if (pRight)
        {
            CRect rcSrc = pRight->GetSource(nPart, 2);
            rcSrc.left = rcSrc.right - std::min(nBorder, nRight);
            pRight->DrawImage(pDC, CRect(nWidth - rcSrc.Width(), 0, nWidth, nCaptionHeight), rcSrc,
                              CRect(0, 5, 0, 3));
        }
        return;
    }

    const CRect rcCaption(0, 0, nWidth, nCaptionHeight);
    // Everything from here on draws into dc, which covers the whole caption rectangle.
    CXTPDoubleBufferDC dc(pDC->GetSafeHdc(), rcCaption);
    DrawImagePart(&dc, "FRAMETOPLEFT", CRect(0, 0, nLeft, nCaptionHeight), nPart, 2, rcMargins);
    DrawImagePart(&dc, "FRAMETOPCENTER", CRect(nLeft, 0, nWidth - nRight, nCaptionHeight), nPart, 2, rcMargins);
    DrawImagePart(&dc, "FRAMETOPRIGHT", CRect(nWidth - nRight, 0, nWidth, nCaptionHeight), nPart, 2, rcMargins);

    // Text starts 7 pixels in, or 5 pixels after the icon. For example, a 16-pixel small icon
    // gives 28.
    int nTextLeft = 7;
    if (HICON hIcon = GetFrameIcon(pFrame->frame))
    {
        const int cxIcon = ::GetSystemMetrics(SM_CXSMICON), cyIcon = ::GetSystemMetrics(SM_CYSMICON);
        // The icon is centred vertically in the caption area below the top border.
        const int y = pFrame->frameBorder + (nCaptionHeight - pFrame->frameBorder - cyIcon) / 2;
        ::DrawIconEx(dc.GetSafeHdc(), 7, y, hIcon, cxIcon, cyIcon, 0, nullptr, DI_NORMAL);
        nTextLeft = cxIcon + 12;
    }
    int nTextRight = nWidth - nBorder;
    // The text ends nBorder pixels left of the leftmost visible button.
    for (const CXTPFrameCaptionButton& button : pFrame->captionButtons)
    {
        if (!button.visible)
            continue;
        // On an inactive frame, every button is passed as disabled, which selects the inactive
        // glyph state.
        DrawFrameCaptionButton(&dc, button.rect, button.id, button.selected, button.pressed,
                               button.enabled && pFrame->active);
        nTextRight = std::min(nTextRight, static_cast<int>(button.rect.left) - nBorder);
    }
    CRect rcText(nTextLeft, pFrame->frameBorder, nTextRight, nCaptionHeight - 3);
    DrawFrameCaptionText(&dc, rcText, CWnd::FromHandle(pFrame->frame), pFrame->active);
}

HRGN CXTPImageSkinTheme::GetFrameRegion(CXTPRibbonFrameHelper* pFrame, int cx, int cy)
{
    // A maximized window or a null helper gets a null region.
    if (!pFrame || (::GetWindowLongA(pFrame->frame, GWL_STYLE) & WS_MAXIMIZE))
        return nullptr;
    // The top corners are cut by rows inset 4, 2, 1 and 1 pixels. For example, with cx 100 the
    // first row spans 4..96.
    std::vector<RECT> rects = {{4, 0, cx - 4, 1}, {2, 1, cx - 2, 2}, {1, 2, cx - 1, 3}, {1, 3, cx - 1, 4},
                               {0, 4, cx, cy - 4}};
    // The bottom corners are rounded only with a status bar and a border wider than 3; otherwise
    // the last four rows are full width.
    if (pFrame->GetStatusBarHeight(nullptr) && pFrame->frameBorder > 3)
    {
        rects.push_back({1, cy - 4, cx - 1, cy - 2});
        rects.push_back({2, cy - 2, cx - 2, cy - 1});
        rects.push_back({4, cy - 1, cx - 4, cy});
    }
    else
        rects.push_back({0, cy - 4, cx, cy});

    // The header is followed directly by the rectangles, the RGNDATA layout that ExtCreateRegion
    // reads.
    std::vector<BYTE> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    auto* pHeader = reinterpret_cast<RGNDATAHEADER*>(data.data());
    pHeader->dwSize = sizeof(RGNDATAHEADER);
    pHeader->iType = RDH_RECTANGLES;
    pHeader->nCount = static_cast<DWORD>(rects.size());
    pHeader->nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
    pHeader->rcBound = {0, 0, cx, cy};
    std::copy(reinterpret_cast<const BYTE*>(rects.data()),
              reinterpret_cast<const BYTE*>(rects.data()) + rects.size() * sizeof(RECT),
              data.data() + sizeof(RGNDATAHEADER));
    return ::ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<RGNDATA*>(data.data()));
}

CString CXTPImageSkinTheme::CaptionGlyphName(UINT nCommand, int nWidth)
{
    // Any command other than close, minimize and maximize maps to the restore glyph.
    const char* name = nCommand == SC_CLOSE      ? "CLOSE"
                       : nCommand == SC_MINIMIZE ? "MINIMIZE"
                       : nCommand == SC_MAXIMIZE ? "MAXIMIZE"
                                                 : "RESTORE";
    // Up to 14 pixels wide picks size 13, over 26 picks 23, and anything between picks 17. For
    // example, a 20-pixel close button looks up FRAMECAPTIONCLOSE17.
    const int nSize = nWidth <= 14 ? 13 : nWidth > 26 ? 23 : 17;
    CString strName;
    strName.Format("FRAMECAPTION%s%i", name, nSize);
    return strName;
}

void CXTPImageSkinTheme::DrawFrameCaptionButton(CDC* pDC, CRect rc, UINT nCommand, BOOL bHot, BOOL bPressed,
                                                BOOL bActive)
{
    // Glyph state 3 for an inactive frame wins over hover. Otherwise 2 means hot and pressed, 1
    // means either one, and 0 means neither.
    const int nState = !bActive ? 3 : (bHot && bPressed) ? 2 : (bHot || bPressed) ? 1 : 0;
    // The look's magenta is left out: the caption shows through the button's
    // rounded corners and around the glyph.
    if (bHot || bPressed)
        DrawImagePart(pDC, "FRAMECAPTIONBUTTON", rc, (bHot && bPressed) ? 1 : 0, 2, CRect(3, 3, 3, 3), kLookMagenta);
    CXTPOffice2007Image* pGlyph = resources ? resources->GetImage(CaptionGlyphName(nCommand, rc.Width())) : nullptr;
    if (!pGlyph)
        return;
    const CRect rcSrc = pGlyph->GetSource(nState, 5);
    const CPoint pt(rc.left + (rc.Width() - rcSrc.Width()) / 2, rc.top + (rc.Height() - rcSrc.Height()) / 2);
    pGlyph->DrawImageTransparent(pDC, CRect(pt, rcSrc.Size()), rcSrc, CRect(0, 0, 0, 0), kLookMagenta);
}

void CXTPImageSkinTheme::DrawFrameCaptionText(CDC* pDC, CRect rc, CWnd* pFrame, BOOL bActive)
{
    if (!pFrame || !pFrame->GetSafeHwnd())
        return;
    // The buffer holds 511 characters plus the terminator, so longer window text is cut.
    char szText[512] = "";
    ::GetWindowTextA(pFrame->GetSafeHwnd(), szText, sizeof(szText));
    const CString strText = szText;
    CXTPFontGuard font(pDC, &captionFont, bActive ? captionTextActive : captionTextInactive);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT | DT_END_ELLIPSIS;

    CString strTitle;
    auto* pFrameWnd = dynamic_cast<CFrameWnd*>(pFrame);
    const LONG style = ::GetWindowLongA(pFrame->GetSafeHwnd(), GWL_STYLE);
    const LONG exStyle = ::GetWindowLongA(pFrame->GetSafeHwnd(), GWL_EXSTYLE);
    // The document title is looked up only for frames with that style bit, an active document and
    // no right-to-left layout.
    if ((style & 0x4000) && pFrameWnd && !(exStyle & WS_EX_LAYOUTRTL))
        if (CDocument* pDoc = pFrameWnd->GetActiveDocument())
            strTitle = pDoc->GetTitle();
    const int nHead = strText.GetLength() - strTitle.GetLength();
    // When the window text ends with the document title, the head and the title are drawn apart so
    // the title can take captionTextActiveTitle. For example, "App - Doc1" with title "Doc1"
    // splits into "App - " and "Doc1".
    if (!strTitle.IsEmpty() && nHead >= 0 && strText.Mid(nHead) == strTitle)
    {
        const CString strHead = strText.Left(nHead);
        CRect rcHead = rc;
        pDC->DrawText(strHead, &rcHead, nFormat);
        // The title starts 2 pixels after the head's width and is skipped when it would begin
        // within 5 pixels of the right edge.
        const int x = rc.left + pDC->GetTextExtent(strHead).cx + 2;
        if (x < rc.right - 5)
        {
            if (bActive)
                pDC->SetTextColor(captionTextActiveTitle);
            CRect rcTitle(x, rc.top, rc.right, rc.bottom);
            pDC->DrawText(strTitle, &rcTitle, nFormat);
        }
    }
    else
        pDC->DrawText(strText, &rc, nFormat);
    pDC->SetBkMode(nOldMode);
}

HICON CXTPImageSkinTheme::GetFrameIcon(HWND hFrame)
{
    if (!hFrame)
        return nullptr;
    const LONG style = ::GetWindowLongA(hFrame, GWL_STYLE), exStyle = ::GetWindowLongA(hFrame, GWL_EXSTYLE);
    // Tool windows and windows without a system menu get no icon.
    if ((exStyle & WS_EX_TOOLWINDOW) || !(style & WS_SYSMENU))
        return nullptr;
    // The search order is the window's small icon, then the class small icon, then the answer to
    // WM_QUERYDRAGICON within 100 ms, and last the stock IDI_WINLOGO icon.
    if (auto hIcon = reinterpret_cast<HICON>(::SendMessageA(hFrame, WM_GETICON, ICON_SMALL, 0)))
        return hIcon;
    auto hClassIcon = reinterpret_cast<HICON>(::GetClassLongPtrA(hFrame, GCLP_HICONSM));
    // Dialog-framed windows stop at the class icon even when it is null.
    if (hClassIcon || (style & WS_CAPTION) == WS_DLGFRAME || (exStyle & WS_EX_DLGMODALFRAME))
        return hClassIcon;
    DWORD_PTR result = 0;
    if (::SendMessageTimeoutA(hFrame, WM_QUERYDRAGICON, 0, 0, SMTO_NORMAL, 100, &result) && result)
        return reinterpret_cast<HICON>(result);
    return ::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_WINLOGO));
}

HICON CXTPImageSkinTheme::GetWindowClassIcon(HWND hWnd)
{
    // The window's large icon if it has one, else the class's large icon, which may be null.
    if (auto hIcon = reinterpret_cast<HICON>(::SendMessageA(hWnd, WM_GETICON, ICON_BIG, 0)))
        return hIcon;
    return reinterpret_cast<HICON>(::GetClassLongPtrA(hWnd, GCLP_HICON));
}
