/*
 * Paints the ribbon from a look resource set of named images and colours, with fallbacks to the
 * theme's own colour table. DrawImagePart is the common drawing path: it takes one part of a strip
 * of equal parts from a named image and draws it stretched with margins, either opaque or with a
 * colour key. RefreshMetrics reads the colours and then calls RefreshFonts. RefreshFonts derives
 * the fonts and the control, row, tab and caption heights from the menu font height, and those
 * heights set the geometry used by the group, tab and caption drawing methods. The theme also
 * creates a tab paint manager whose appearance and colour sets call back into it for the tab
 * strip's shape, images and text colours.
 */
#include "CXTPRibbonSkinTheme.h"

#include "CXTPControl.h"
#include "CXTPFontGuard.h"
#include "CXTPImageManagerIcon.h"
#include "CXTPOSVersionInfo.h"
#include "CXTPOffice2007Resources.h"
#include "CXTPOffice2007Image.h"
#include "CXTPRibbonBar.h"
#include "CXTPRibbonBarFrameHelper.h"
#include "CXTPRibbonCommandGroup.h"
#include "CXTPRibbonTab.h"
#include "CXTPTabAppearanceSet.h"
#include "CXTPTabColorSet.h"
#include "CXTPTabManager.h"
#include "CXTPTabPaintManager.h"
#include "XTPRibbonLayout.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// When set, stands in for SystemParametersInfoA in GetMenuFont.
CXTPPaintManager::PFNSYSTEMPARAMETERSINFO s_pfnMenuFont = nullptr;

BOOL GetMenuFont(LOGFONTA* pLogFont)
{
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof(ncm);
    // On failure, GetMenuFont returns FALSE and RefreshFonts falls back to the stock GUI font.
    const BOOL bOk = s_pfnMenuFont ? s_pfnMenuFont(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)
                                   : ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    if (!bOk)
        return FALSE;
    *pLogFont = ncm.lfMenuFont;
    return TRUE;
}

// Key colour for the transparent and masked image modes and for the plates and glyphs drawn
// directly.
const COLORREF kTransparent = RGB(255, 0, 255);
}  // namespace

CXTPRibbonSkinTheme::CXTPRibbonSkinTheme()
{
    clearTypeFonts = TRUE;
    splitDropWidth = 12;
    popupSplitDropWidth = 26;
    preferredFace = "Segoe UI";
    preferTahoma = TRUE;
    statusBarInFrame = TRUE;
    // Created here and released in the destructor.
    m_pTabPaintManager = CreateTabPaintManager();
}

CXTPRibbonSkinTheme::~CXTPRibbonSkinTheme()
{
    if (m_pTabPaintManager)
        m_pTabPaintManager->InternalRelease();
}

void CXTPRibbonSkinTheme::SetMenuFontSeam(PFNSYSTEMPARAMETERSINFO pfn)
{
    s_pfnMenuFont = pfn;
}

CString CXTPRibbonSkinTheme::GetContextColorName(int nColor)
{
    static const char* const kNames[] = {"BLUE", "YELLOW", "GREEN", "RED", "PURPLE", "CYAN", "ORANGE"};
    // Only 1 to 7 have names, for example 3 gives "GREEN"; any other value gives an empty string.
    if (nColor < 1 || nColor > 7)
        return CString();
    return CString(kNames[nColor - 1]);
}

void CXTPRibbonSkinTheme::RefreshFonts()
{
    CXTPImageSkinTheme::RefreshFonts();
    LOGFONTA lfMenu = {};
    if (!GetMenuFont(&lfMenu))
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lfMenu), &lfMenu);
    // The base height is the menu font's height, replaced by m_nFontHeight when that is above 11;
    // anything up to 12 then becomes 11. A menu height of -12 gives 11, and m_nFontHeight 14 gives
    // 14.
    int h = std::abs(lfMenu.lfHeight);
    if (m_nFontHeight > 11)
        h = m_nFontHeight;
    if (h <= 12)
        h = 11;

    LOGFONTA lf = {};
    // Scaled by 120/96 and made negative, for a character height: 11 gives -13 and 14 gives -17.
    lf.lfHeight = -(h * 120 / 96);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = lfMenu.lfCharSet;
    if (clearTypeFonts && GetOSVersionInfo()->IsWinXPOrLater())
        lf.lfQuality = 5;
    const BOOL bSegoe = preferTahoma && FontExists(preferredFace);
    // The preferred face is used only when preferTahoma is set and the face exists. At most 31
    // characters are copied into the zeroed LOGFONT, so the name stays terminated.
    strncpy(lf.lfFaceName, bSegoe ? preferredFace.GetString() : lfMenu.lfFaceName, LF_FACESIZE - 1);

    // For h = 11: c = 16, control height 22, row height 22, tab row 23 because the row is not
    // above 22, caption 17, split width 12. For h = 14: 21, 27, 28, 30, 21 and 13.
    const int c = h * 144 / 96;
    m_nControlHeight = std::max(c + 6, 22);
    m_nControlRowHeight = std::max(h * 195 / 96, 22);
    m_nTabRowHeight = m_nControlRowHeight > 22 ? m_nControlRowHeight + 2 : 23;
    m_nGroupCaptionHeight = std::max(c, 17);
    m_nSplitDropDownWidth = std::max(m_nControlHeight / 2, 12);
    splitDropWidth = m_nSplitDropDownWidth;
    controlHeight = m_nControlHeight;

    // The ribbon font is rebuilt only on request or when none exists yet.
    if (m_bRecreateRibbonFont || !m_fontRibbon.GetSafeHandle())
    {
        m_fontRibbon.DeleteObject();
        m_fontRibbon.CreateFontIndirect(&lf);
    }
    // The regular and bold fonts take lf's height and quality but always the menu font's face.
    LOGFONTA lfMenuFace = lf;
    strncpy(lfMenuFace.lfFaceName, lfMenu.lfFaceName, LF_FACESIZE - 1);
    regularFont.DeleteObject();
    regularFont.CreateFontIndirect(&lfMenuFace);
    lfMenuFace.lfWeight = FW_BOLD;
    boldFont.DeleteObject();
    boldFont.CreateFontIndirect(&lfMenuFace);
    if (m_pTabPaintManager)
    {
        // The tab manager is refreshed first and then given the ribbon font.
        m_pTabPaintManager->RefreshMetrics();
        m_pTabPaintManager->SetFontIndirect(&lf);
    }
}

void CXTPRibbonSkinTheme::RefreshMetrics()
{
    CXTPImageSkinTheme::RefreshMetrics();
    // A key the look lacks reads as -1, which must not reach GDI: the
    // colour then comes from the theme's table (face 15, texts 18, edit 5,
    // edges 16 and 20).
    CXTPOffice2007Resources* pLook = resources;
    // Reads a look colour; an unset one falls back to the theme's colour table entry given as the
    // third argument.
    auto read = [this, pLook](LPCTSTR section, LPCTSTR key, int nTableIndex) {
        const COLORREF clr = pLook ? pLook->GetColor(section, key) : XTP_COLOR_UNSET;
        return clr == XTP_COLOR_UNSET ? GetColor(nTableIndex) : clr;
    };
    m_clrRibbonFace = read("Ribbon", "RibbonFace", COLOR_BTNFACE);
    m_clrRibbonText = read("Ribbon", "RibbonText", COLOR_BTNTEXT);
    m_clrGroupCaptionText = read("Ribbon", "GroupCaptionText", COLOR_BTNTEXT);
    m_clrTabNormalText = read("Ribbon", "TabNormalText", COLOR_BTNTEXT);
    m_clrTabSelectedText = read("Ribbon", "TabSelectedText", COLOR_BTNTEXT);
    m_clrEditNormal = read("Ribbon", "ControlEditNormal", COLOR_WINDOW);
    m_clrMinimizedFrameEdgeHighLight = read("Ribbon", "MinimizedFrameEdgeHighLight", COLOR_BTNHIGHLIGHT);
    m_clrMinimizedFrameEdgeShadow = read("Ribbon", "MinimizedFrameEdgeShadow", COLOR_BTNSHADOW);
    m_clrRecentFileListBackground = read("Ribbon", "RecentFileListBackground", COLOR_WINDOW);
    m_clrRecentFileListEdgeShadow = read("Ribbon", "RecentFileListEdgeShadow", COLOR_BTNSHADOW);
    m_clrRecentFileListEdgeHighLight = read("Ribbon", "RecentFileListEdgeHighLight", COLOR_BTNHIGHLIGHT);
    // Text of the base theme's controls: 46 on bars, 44 in menus, 45 and 47
    // for hot and pressed ones (their highlight).
    colors[46].SetStandardValue(read("Ribbon", "GroupClientText", COLOR_BTNTEXT));
    colors[44].SetStandardValue(read("Ribbon", "MenuPopupText", COLOR_BTNTEXT));
    const COLORREF clrHighlightText = read("Ribbon", "ControlHighlightText", COLOR_BTNTEXT);
    colors[45].SetStandardValue(clrHighlightText);
    colors[47].SetStandardValue(clrHighlightText);
    // Fixed greys and face of the look: disabled text in menus (35) lighter
    // on their near-white face, disabled text on bars (60) darker on the
    // ribbon's face, and that near-white face of popups (41: menu, gallery
    // and tear-off backgrounds). The knob behind a menu's expand chevrons
    // is flat, in the colour of the menus' icon band.
    colors[35].SetStandardValue(RGB(0xA7, 0xA7, 0xA7));
    // The glyph images are rebuilt only after the glyph gradient has its colour.
    colors[60].SetStandardValue(RGB(0x86, 0x86, 0x86));
    colors[41].SetStandardValue(RGB(0xFA, 0xFA, 0xFA));
    glyphGradient.SetStandardColor(RGB(0xE9, 0xEE, 0xEE));
    CreateGlyphImages();
    if (pLook)
    {
        // The current tooltip colours serve as defaults for keys the look lacks.
        m_clrTooltipLight = pLook->GetColor("Window", "TooltipLight", m_clrTooltipLight);
        m_clrTooltipDark = pLook->GetColor("Window", "TooltipDark", m_clrTooltipDark);
        m_clrTooltipBorder = pLook->GetColor("Window", "TooltipBorder", m_clrTooltipBorder);
    }
    // Fonts and heights are recomputed last, after the colours.
    RefreshFonts();
}

namespace
{
// A region of the window's size without its four corner pixels.
void SetCornerRegion(HWND hWnd)
{
    // The region is in window coordinates from 0,0, and windows under 3 pixels in either direction
    // are left unchanged.
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    const int w = rc.Width();
    const int h = rc.Height();
    if (w < 3 || h < 3)
        return;
    // The top and bottom rows run from 1 to w - 1 and the middle covers the full width. For w = 10
    // and h = 5, the top row is x 1 to 9 at y 0, and the pixels at x 0 and 9 on rows 0 and 4 are
    // left out.
    HRGN hRegion = ::CreateRectRgn(1, 0, w - 1, 1);
    HRGN hMiddle = ::CreateRectRgn(0, 1, w, h - 1);
    HRGN hBottom = ::CreateRectRgn(1, h - 1, w - 1, h);
    ::CombineRgn(hRegion, hRegion, hMiddle, RGN_OR);
    ::CombineRgn(hRegion, hRegion, hBottom, RGN_OR);
    ::DeleteObject(hMiddle);
    ::DeleteObject(hBottom);
    ::SetWindowRgn(hWnd, hRegion, TRUE);  // the window owns the region now
}
}  // namespace

void CXTPRibbonSkinTheme::PreparePopupBar(CXTPCommandBar* pBar)
{
    // Only popup bars that already have a window get the clipped corners.
    if (pBar && pBar->GetPosition() == xtpBarPopup && pBar->GetSafeHwnd())
        SetCornerRegion(pBar->GetSafeHwnd());
}

CSize CXTPRibbonSkinTheme::DrawKeyboardTip(CDC* pDC, CWnd* pTip, BOOL bMeasureOnly)
{
    if (!pTip || !pTip->GetSafeHwnd())
        return CSize(0, 0);
    // The measuring pass only shapes the tip window; both passes return a zero size.
    if (bMeasureOnly)
    {
        SetCornerRegion(pTip->GetSafeHwnd());
        return CSize(0, 0);
    }
    CRect rc;
    ::GetClientRect(pTip->GetSafeHwnd(), &rc);
    // Divides by height minus one so the top row is exactly the light colour and the bottom row
    // exactly the dark one. A 21-row tip steps k from 0 to 20; the maximum of 1 guards one-row
    // tips.
    const int nHeight = std::max(1, rc.Height() - 1);
    for (int y = rc.top; y < rc.bottom; ++y)
    {
        const int k = y - rc.top;
        auto blend = [k, nHeight](int nLight, int nDark) { return nLight + (nDark - nLight) * k / nHeight; };
        const COLORREF clr = RGB(blend(GetRValue(m_clrTooltipLight), GetRValue(m_clrTooltipDark)),
                                 blend(GetGValue(m_clrTooltipLight), GetGValue(m_clrTooltipDark)),
                                 blend(GetBValue(m_clrTooltipLight), GetBValue(m_clrTooltipDark)));
        pDC->FillSolidRect(rc.left, y, rc.Width(), 1, clr);
    }
    pDC->Draw3dRect(rc, m_clrTooltipBorder, m_clrTooltipBorder);
    const BOOL bEnabled = ::IsWindowEnabled(pTip->GetSafeHwnd());
    CXTPFontGuard font(pDC, &statusFont, GetColor(bEnabled ? 17 : 18));
    // The tip text is read into a fixed buffer, so at most 255 characters show.
    char szText[256] = {};
    ::GetWindowTextA(pTip->GetSafeHwnd(), szText, sizeof(szText));
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(szText, -1, &rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    return CSize(0, 0);
}

namespace
{
// Space between two tabs of the ribbon's strip.
constexpr int kRibbonTabGap = 7;

// The shape of the ribbon's tabs: a header one pixel taller than the tab
// row, the tabs 7 pixels apart, each drawn by the ribbon theme's tab image
// and then its caption.
class CXTPRibbonTabAppearanceSet : public CXTPTabAppearanceSet
{
public:
    explicit CXTPRibbonTabAppearanceSet(CXTPRibbonSkinTheme* pTheme) : m_pTheme(pTheme)
    {
        // One pixel of top margin inside the header.
        m_rcHeaderMargin = CRect(0, 1, 0, 0);
    }
    CRect GetHeaderRect(CRect rcControl, CXTPTabManager*) override
    {
        // The header is one pixel taller than the tab row.
        rcControl.bottom = rcControl.top + m_pTheme->m_nTabRowHeight + 1;
        return rcControl;
    }
    int GetItemHeight(CXTPTabManager*) override
    {
        // The one-pixel top margin takes back the extra pixel, so items are exactly the tab row
        // height, for example 23.
        return m_pTheme->m_nTabRowHeight + 1 - m_rcHeaderMargin.top - m_rcHeaderMargin.bottom;
    }
    // The paint manager lays the tabs out in the strip less the gaps, which
    // then open between them.
    void RepositionTabControl(CXTPTabManager* pManager, CDC* pDC, CRect rcControl) override
    {
        int nVisible = 0;
        // The visible tabs are counted first: with 4 of them the gaps take 21 pixels, and the base
        // layout gets the strip minus 21.
        for (CXTPTabManagerItem* pItem : pManager->GetItems())
            nVisible += pItem->IsVisible() ? 1 : 0;
        const int nGaps = std::max(nVisible - 1, 0) * kRibbonTabGap;
        CRect rcItems = rcControl;
        // Keeps the width from going negative on a strip narrower than the gaps.
        rcItems.right = std::max(rcItems.left, rcItems.right - nGaps);
        m_pPaintManager->LayoutItems(pManager, pDC, rcItems);
        // Each visible tab moves right by 7 more than the one before (0, 7, 14, 21), which opens
        // the gaps.
        int nShift = 0;
        for (CXTPTabManagerItem* pItem : pManager->GetItems())
        {
            if (!pItem->IsVisible())
                continue;
            CRect rc = pItem->GetRect();
            rc.OffsetRect(nShift, 0);
            pItem->SetRect(rc);
            nShift += kRibbonTabGap;
        }
        CRect rcHeader = pManager->GetHeaderRect();
        // The header is stretched back to the full strip width after the narrowed layout.
        rcHeader.right = rcControl.right;
        pManager->SetHeaderRect(rcHeader);
    }
    void DrawItem(CDC* pDC, CXTPTabManagerItem* pItem) override
    {
        // The theme's tab image goes under, then the paint manager draws the caption and icon on
        // top.
        m_pTheme->DrawRibbonTab(pDC, pItem);
        m_pPaintManager->DrawItemContent(pDC, pItem, pItem->GetRect(), TRUE);
    }

private:
    CXTPRibbonSkinTheme* m_pTheme;
};

// The XP-scheme colours with the ribbon's tab texts: "TabNormalText" for
// the normal, hot and inactive tabs, "TabSelectedText" for the selected one.
class CXTPRibbonTabColorSet : public CXTPTabColorSetXPScheme
{
public:
    explicit CXTPRibbonTabColorSet(CXTPRibbonSkinTheme* pTheme) : m_pTheme(pTheme) {}
    void RefreshMetrics() override
    {
        CXTPTabColorSetXPScheme::RefreshMetrics();
        // Normal, inactive and hot tabs share one text colour; the selected tab has its own. These
        // are taken from the theme after the base scheme is refreshed.
        m_clrNormalText.SetStandardValue(m_pTheme->m_clrTabNormalText);
        m_clrInactiveText.SetStandardValue(m_pTheme->m_clrTabNormalText);
        m_clrHotText.SetStandardValue(m_pTheme->m_clrTabNormalText);
        m_clrSelectedText.SetStandardValue(m_pTheme->m_clrTabSelectedText);
    }

private:
    CXTPRibbonSkinTheme* m_pTheme;
};
}  // namespace

CXTPTabPaintManager* CXTPRibbonSkinTheme::CreateTabPaintManager()
{
    CXTPTabPaintManager* pManager = new CXTPTabPaintManager();
    // The appearance and colour sets keep a raw pointer back to this theme, which releases the
    // manager in its destructor.
    pManager->SetAppearanceSet(new CXTPRibbonTabAppearanceSet(this));
    pManager->SetLayout(1);
    pManager->SetColorSet(new CXTPRibbonTabColorSet(this));
    pManager->m_nToolTipMode = 2;
    pManager->m_nExtraItemLength = 21;
    pManager->m_rcControlMargin = CRect(0, 2, 0, 2);
    pManager->m_rcButtonMargin = CRect(4, 0, 4, 0);
    pManager->m_bHotTracking = TRUE;
    pManager->m_bFillBackground = FALSE;
    pManager->m_bEndEllipsis = FALSE;
    pManager->m_bNoPrefix = FALSE;
    pManager->m_bShowFocusRect = FALSE;
    pManager->m_bClearTypeText = TRUE;
    pManager->m_bClipToHeader = FALSE;
    pManager->m_nDrawVariant = 1;
    return pManager;
}

CXTPOffice2007Image* CXTPRibbonSkinTheme::GetImage(LPCTSTR lpszName) const
{
    return resources ? resources->GetImage(lpszName) : nullptr;
}

BOOL CXTPRibbonSkinTheme::DrawImagePart(CDC* pDC, LPCTSTR lpszName, const CRect& rcDest, int nPart, int nParts,
                                        const CRect& rcMargins, XTPRibbonImageMode mode, BOOL bAlphaPath)
{
    // Returns FALSE only when the named image is missing; FillMorePopupBar depends on this to pick
    // its fallback.
    CXTPOffice2007Image* pImage = GetImage(lpszName);
    if (!pImage)
        return FALSE;
    // An empty target or a part index outside the strip draws nothing but still reports success.
    if (rcDest.IsRectEmpty() || nPart < 0 || nPart >= nParts)
        return TRUE;
    const CRect rcSrc = pImage->GetSource(nPart, nParts);
    switch (mode)
    {
    case xtpRibbonImageOpaque:
        pImage->DrawImage(pDC, rcDest, rcSrc, rcMargins);
        break;
    case xtpRibbonImageTransparent:
        pImage->DrawImageTransparent(pDC, rcDest, rcSrc, rcMargins, kTransparent);
        break;
    case xtpRibbonImageMasked:
        pImage->DrawImageMasked(pDC, rcDest, rcSrc, rcMargins, kTransparent, bAlphaPath);
        break;
    }
    return TRUE;
}

int CXTPRibbonSkinTheme::PartState(CXTPControl* pControl)
{
    // Gives the part of a three-state strip: 2 when pressed or its popup is open, 1 when selected,
    // 0 otherwise.
    if (pControl->GetPressed() || pControl->GetPopupOpen())
        return 2;
    return pControl->GetSelected() ? 1 : 0;
}

void CXTPRibbonSkinTheme::FillWindowBackground(CDC* pDC, CWnd* pWnd)
{
    CRect rc;
    ::GetClientRect(pWnd->GetSafeHwnd(), &rc);
    pDC->FillSolidRect(rc, m_clrRibbonFace);
}

void CXTPRibbonSkinTheme::FillRibbonGroups(CDC* pDC, CXTPTabManagerItem* pTab, CRect rc)
{
    auto* pRibbonTab = dynamic_cast<CXTPRibbonTab*>(pTab);
    const int nContext = pRibbonTab ? pRibbonTab->GetContextColor() : 0;
    // A context tab picks its coloured image, for example colour 2 gives "CONTEXTTABYELLOWCLIENT";
    // other tabs use "RIBBONGROUPS".
    const CString strImage = nContext ? "CONTEXTTAB" + GetContextColorName(nContext) + "CLIENT" : CString("RIBBONGROUPS");
    DrawImagePart(pDC, strImage, rc, 0, 1, CRect(8, 8, 8, 8), xtpRibbonImageTransparent);
}

void CXTPRibbonSkinTheme::FillRibbonBar(CDC* pDC, CXTPCommandBar* pBar)
{
    CRect rc;
    ::GetClientRect(pBar->GetSafeHwnd(), &rc);
    auto* pRibbon = dynamic_cast<CXTPRibbonBar*>(pBar);
    // When the ribbon draws the frame, the caption strip at the top is left out of the fill.
    if (pRibbon && pRibbon->GetFrameHelper())
        rc.top += pRibbon->GetCaptionHeight();
    pDC->FillSolidRect(rc, m_clrRibbonFace);
    if (!pRibbon)
        return;
    // A quick-access bar below the ribbon gets its frame image; otherwise a ribbon with hidden
    // groups gets a shadow line and a highlight line as its bottom two rows.
    if (pRibbon->IsQuickAccessVisible() && pRibbon->IsQuickAccessBelowRibbon())
        DrawImagePart(pDC, "RIBBONQUICKACCESSFRAME", pRibbon->GetQuickAccessRect(), 0, 1, CRect(3, 3, 3, 3),
                      xtpRibbonImageTransparent);
    else if (!pRibbon->IsGroupsVisible())
    {
        pDC->FillSolidRect(rc.left, rc.bottom - 2, rc.Width(), 1, m_clrMinimizedFrameEdgeShadow);
        pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, m_clrMinimizedFrameEdgeHighLight);
    }
}

void CXTPRibbonSkinTheme::DrawRibbonGroup(CDC* pDC, CXTPRibbonCommandGroup* pGroup)
{
    // Reduced groups draw nothing here.
    if (pGroup->IsReduced())
        return;
    CXTPRibbonTab* pTab = pGroup->GetParentTab();
    const BOOL bContext = pTab && pTab->GetContextColor() != 0;
    const int nPart = pGroup->IsHighlighted() ? 1 : 0;
    const CRect rc = pGroup->GetRect();
    // The caption strip is the group's bottom m_nGroupCaptionHeight pixels; the client image fills
    // the part above it. Both use part 1 of 2 when the group is highlighted.
    CRect rcCaption(rc.left, rc.bottom - m_nGroupCaptionHeight, rc.right, rc.bottom);
    const CRect rcMargins(5, 5, 5, 5);
    DrawImagePart(pDC, bContext ? "CONTEXTTABGROUPCLIENT" : "RIBBONGROUPCLIENT",
                  CRect(rc.left, rc.top, rc.right, rcCaption.top), nPart, 2, rcMargins, xtpRibbonImageTransparent);
    DrawImagePart(pDC, bContext ? "CONTEXTTABGROUPCAPTION" : "RIBBONGROUPCAPTION", rcCaption, nPart, 2, rcMargins,
                  xtpRibbonImageTransparent);

    CString strCaption = pGroup->GetCaption();
    // Ampersands are removed because the text is drawn with DT_NOPREFIX.
    strCaption.Remove('&');
    // The caption is raised one pixel, and a visible option button takes the caption height plus
    // one from its right end.
    rcCaption.OffsetRect(0, -1);
    if (pGroup->IsOptionButtonVisible())
        rcCaption.right -= m_nGroupCaptionHeight + 1;
    CXTPFontGuard font(pDC, &m_fontRibbon, m_clrGroupCaptionText);
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(strCaption, rcCaption, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

CSize CXTPRibbonSkinTheme::DrawRibbonGroupButton(CDC* pDC, CXTPControl* pControl, BOOL bDraw)
{
    CXTPRibbonCommandGroup* pGroup = CXTPRibbonCommandGroup::FromControl(pControl);
    // Outside a group, the frame part follows PartState and the usual toolbar drawing goes on top
    // and gives the size.
    if (!pGroup)
    {
        // On the quick-access bar: a small frame under the ordinary
        // toolbar drawing.
        if (bDraw)
            DrawImagePart(pDC, "RIBBONGROUPQUICKACCESS", pControl->GetRect(), PartState(pControl), 3,
                          CRect(2, 2, 2, 2), xtpRibbonImageMasked, pControl->IsInRibbonCaption());
        return DrawToolBarControl(pDC, pControl, bDraw);
    }
    if (!bDraw)
    {
        // The measured width is the largest of 2 × control height - 3, 42 and the caption width
        // plus 6. The height is three rows. With control height 22 and a 50-pixel caption: 56 by
        // 66.
        const int nWidth = std::max(2 * m_nControlHeight - 3, 42);
        CXTPFontGuard font(pDC, &m_fontRibbon);
        const int nCaption = pDC->GetTextExtent(pControl->GetCaption()).cx + 6;
        return CSize(std::max(nWidth, nCaption), 3 * m_nControlRowHeight);
    }
    CXTPRibbonTab* pTab = pGroup->GetParentTab();
    const int nContext = pTab ? pTab->GetContextColor() : 0;
    const CString strImage =
        nContext ? "CONTEXTTAB" + GetContextColorName(nContext) + "GROUPBUTTON" : CString("RIBBONGROUPBUTTON");
    const CRect rc = pControl->GetRect();
    DrawImagePart(pDC, strImage, rc, PartState(pControl), 3, CRect(5, 5, 5, 5), xtpRibbonImageTransparent);

    // The icon: centred 4 pixels below the top; a small one on its plate.
    int nIconBottom = static_cast<int>(rc.top) + 4;
    // Small icons, under 20 wide, sit on the plate image drawn 2 below the top and start 9 below
    // the top instead of 4.
    if (CXTPImageManagerIcon* pIcon = GetControlIcon(pControl, 32))
    {
        CSize szIcon(pIcon->GetWidth(), pIcon->GetHeight());
        int y = static_cast<int>(rc.top) + 4;
        if (szIcon.cx < 20)
        {
            if (CXTPOffice2007Image* pPlate = GetImage("RIBBONGROUPBUTTONICON"))
            {
                const CSize szPlate(pPlate->GetWidth(), pPlate->GetHeight());
                const CPoint ptPlate((rc.left + rc.right - szPlate.cx) / 2, rc.top + 2);
                pPlate->DrawImageTransparent(pDC, CRect(ptPlate, szPlate), pPlate->GetSource(0, 1), CRect(0, 0, 0, 0),
                                             kTransparent);
            }
            y = static_cast<int>(rc.top) + 9;
        }
        DrawImage(pDC, CPoint((rc.left + rc.right - szIcon.cx) / 2, y), szIcon, pIcon, pControl->GetSelected(),
                  pControl->GetPressed(), pControl->GetEnabled(), FALSE, pControl->GetPopupOpen(), TRUE);
        nIconBottom = y + szIcon.cy;
    }
    // The caption below, above the group's caption strip, with a drop-down
    // mark.
    CRect rcText(rc.left, std::max(nIconBottom + 2, static_cast<int>(rc.top) + 4), rc.right, rc.bottom - m_nGroupCaptionHeight);
    // The caption rectangle starts 2 below the icon, or 4 below the top without one, and ends
    // above the group's caption strip.
    CString strCaption = pControl->GetCaption();
    CXTPFontGuard font(pDC, &m_fontRibbon, GetControlTextColor(pControl));
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(strCaption, rcText, DT_CENTER | DT_SINGLELINE | DT_TOP | DT_END_ELLIPSIS);
    // Measures "X" for an empty caption, so the drop-down arrow keeps its place one text line plus
    // 5 pixels below the text top.
    const int nText = pDC->GetTextExtent(strCaption.IsEmpty() ? CString("X") : strCaption).cy;
    DrawPopupArrow(pDC, pControl, (rc.left + rc.right) / 2, rcText.top + nText + 5, pControl->GetSelected(),
                   pControl->GetPopupOpen(), pControl->GetEnabled(), FALSE);
    return rc.Size();
}

CSize CXTPRibbonSkinTheme::DrawRibbonOptionButton(CDC* pDC, CXTPControl* pControl, BOOL bDraw)
{
    if (bDraw)
    {
        // Only parts 0 to 2 of the 4-part strip are used; the button's size is always 15 by 14.
        const int nPart = pControl->GetPressed() ? 2 : (pControl->GetSelected() ? 1 : 0);
        DrawImagePart(pDC, "RIBBONOPTIONBUTTON", pControl->GetRect(), nPart, 4, CRect(3, 2, 2, 2),
                      xtpRibbonImageTransparent);
    }
    return CSize(15, 14);
}

void CXTPRibbonSkinTheme::DrawRibbonTab(CDC* pDC, CXTPTabManagerItem* pTab)
{
    CRect rc = pTab->GetRect();
    rc.DeflateRect(0, 1, 1, 1);
    auto* pRibbonTab = dynamic_cast<CXTPRibbonTab*>(pTab);
    const int nContext = pRibbonTab ? pRibbonTab->GetContextColor() : 0;
    XTPRibbonTabState state;
    state.bContext = nContext != 0;
    state.bSelected = pTab->IsSelected();
    state.bHot = pTab->IsHighlighted();
    state.bPressed = pTab->IsPressed();
    state.bFocused = pTab->GetTabManager() && pTab->GetTabManager()->HasFocus();
    // A negative part means no tab image. Context tabs use an opaque 5-part strip per colour and
    // normal tabs a keyed 6-part strip.
    const int nPart = XTPRibbonTabPart(state);
    if (nPart >= 0)
    {
        if (state.bContext)
            DrawImagePart(pDC, "CONTEXTTAB" + GetContextColorName(nContext), rc, nPart, 5, CRect(5, 5, 5, 5),
                          xtpRibbonImageOpaque);
        else
            DrawImagePart(pDC, "RIBBONTAB", rc, nPart, 6, CRect(5, 5, 5, 5), xtpRibbonImageTransparent);
    }
    // A tab squeezed below its content width is set off by a line.
    if (pTab->GetContentLength() > 0 && pTab->GetRect().Width() < pTab->GetContentLength())
        DrawImagePart(pDC, "RIBBONTABSEPARATOR", CRect(rc.right, rc.top, rc.right + 1, rc.bottom), 0, 1,
                      CRect(0, 0, 0, 0), xtpRibbonImageOpaque);
    // The ends of a tab group get the context separator.
    if (XTPRibbonTabGroupHeader* pHeader = pRibbonTab ? pRibbonTab->GetHeader() : nullptr)
    {
        const CRect rcTab = pTab->GetRect();
        // The first and last tabs of a context group get a one-pixel separator on their outer
        // edge.
        if (pHeader->pFirstTab == pRibbonTab)
            DrawImagePart(pDC, "CONTEXTTABSEPARATOR", CRect(rcTab.left, rcTab.top, rcTab.left + 1, rcTab.bottom - 1),
                          0, 1, CRect(0, 0, 0, 0), xtpRibbonImageOpaque);
        if (pHeader->pLastTab == pRibbonTab)
            DrawImagePart(pDC, "CONTEXTTABSEPARATOR",
                          CRect(rcTab.right - 1, rcTab.top, rcTab.right, rcTab.bottom - 1), 0, 1, CRect(0, 0, 0, 0),
                          xtpRibbonImageOpaque);
    }
}

void CXTPRibbonSkinTheme::FillGroupPopupBar(CDC* pDC, CXTPRibbonCommandGroup* pGroup, CXTPCommandBar* pBar)
{
    CRect rc;
    ::GetClientRect(pBar->GetSafeHwnd(), &rc);
    pDC->FillSolidRect(rc, 0xFFDBBF);
    // The groups image is drawn over a rectangle 3 pixels larger than the client area on each
    // side.
    rc.InflateRect(3, 3);
    FillRibbonGroups(pDC, pGroup ? pGroup->GetParentTab() : nullptr, rc);
}

void CXTPRibbonSkinTheme::DrawQuickAccessArea(CDC* pDC, CXTPRibbonBar* pRibbon, int nTop, BOOL bComposited)
{
    // Drawn only for a visible quick-access bar that sits in the caption.
    if (!pRibbon->IsQuickAccessVisible() || pRibbon->IsQuickAccessBelowRibbon())
        return;
    CXTPControls* pQuick = pRibbon->GetQuickAccessControls();
    BOOL bQuickControls = FALSE;
    // Stops at the first visible quick-access control; with none, nothing is drawn.
    for (int i = 0; i < pQuick->GetCount() && !bQuickControls; ++i)
        bQuickControls = pQuick->GetAt(i)->IsVisible();
    if (!bQuickControls)
        return;
    const CRect rcQuick = pRibbon->GetQuickAccessRect();
    // The area starts 15 pixels left of the quick-access rectangle and is as tall as the
    // quick-access bar.
    const CRect rcArea(rcQuick.left - 15, nTop, rcQuick.right, nTop + pRibbon->GetQuickAccessHeight());
    DrawImagePart(pDC, bComposited ? "RIBBONQUICKACCESSAREADWM" : "RIBBONQUICKACCESSAREA", rcArea, 0, 1,
                  CRect(16, 3, 16, 3), xtpRibbonImageMasked, bComposited);
}

void CXTPRibbonSkinTheme::DrawRibbonFrameCaption(CDC* pDC, CXTPCommandBar* pBar, BOOL bActive)
{
    auto* pRibbon = dynamic_cast<CXTPRibbonBar*>(pBar);
    if (!pRibbon)
        return;
    const CRect rcCaption = pRibbon->GetCaptionRect();
    const BOOL bComposited = pRibbon->IsDwmEnabled();
    // Under desktop composition the caption is filled black instead of drawn with frame images.
    if (bComposited)
        pDC->FillSolidRect(rcCaption, RGB(0, 0, 0));
    else
    {
        // The left and right pieces keep their image widths and the centre fills the space between
        // them; part 0 is active and part 1 inactive.
        const int nPart = bActive ? 0 : 1;
        const CRect rcMargins(0, 5, 0, 3);
        CXTPOffice2007Image* pLeft = GetImage("FRAMETOPLEFT");
        CXTPOffice2007Image* pRight = GetImage("FRAMETOPRIGHT");
        const int nLeft = pLeft ? pLeft->GetWidth() : 0, nRight = pRight ? pRight->GetWidth() : 0;
        DrawImagePart(pDC, "FRAMETOPLEFT",
                      CRect(rcCaption.left, rcCaption.top, rcCaption.left + nLeft, rcCaption.bottom), nPart, 2,
                      rcMargins, xtpRibbonImageOpaque);
        DrawImagePart(pDC, "FRAMETOPRIGHT",
                      CRect(rcCaption.right - nRight, rcCaption.top, rcCaption.right, rcCaption.bottom), nPart, 2,
                      rcMargins, xtpRibbonImageOpaque);
        DrawImagePart(pDC, "FRAMETOPCENTER",
                      CRect(rcCaption.left + nLeft, rcCaption.top, rcCaption.right - nRight, rcCaption.bottom), nPart,
                      2, rcMargins, xtpRibbonImageOpaque);
    }
    CXTPRibbonFrameHelper* pHelper = pRibbon->GetFrameHelper();
    const int nBorder = pHelper ? pHelper->frameBorder : 0;
    // The quick-access area starts at the frame border.
    DrawQuickAccessArea(pDC, pRibbon, nBorder, bComposited);
    CWnd* pSite = pBar->GetSite();
    if (!pSite || !pSite->GetSafeHwnd())
        return;
    // Without a system button, the window's small icon is drawn 10 pixels in from the caption's
    // left edge and centred vertically.
    if (!pRibbon->GetSystemButton())
    {
        if (HICON hIcon = GetFrameIcon(pSite->GetSafeHwnd()))
        {
            const int cx = ::GetSystemMetrics(SM_CXSMICON), cy = ::GetSystemMetrics(SM_CYSMICON);
            ::DrawIconEx(pDC->GetSafeHdc(), rcCaption.left + 10, rcCaption.top + (rcCaption.Height() - cy) / 2, hIcon,
                         cx, cy, 0, nullptr, DI_NORMAL);
        }
    }
    DrawContextHeaders(pDC, pBar, pRibbon->GetTabGroupHeaders());
    CRect rcTitle = pRibbon->GetTitleRect();
    if (rcTitle.IsRectEmpty())
        return;
    // For a maximised window the title moves down by half the frame border.
    const BOOL bMaximized = (::GetWindowLongA(pSite->GetSafeHwnd(), GWL_STYLE) & WS_MAXIMIZE) != 0;
    if (bMaximized)
        rcTitle.OffsetRect(0, nBorder / 2);
    // Glow text is used only when composited and not maximised; the title is read into a buffer of
    // 511 characters.
    if (bComposited && !bMaximized)
    {
        char szTitle[512] = {};
        ::GetWindowTextA(pSite->GetSafeHwnd(), szTitle, sizeof(szTitle));
        CXTPFontGuard font(pDC, &captionFont, RGB(0, 0, 0));
        DrawGlowText(pDC, szTitle, rcTitle, DT_CENTER | DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER,
                     TRUE);
    }
    else
        DrawFrameCaptionText(pDC, rcTitle, pSite, bActive);
}

void CXTPRibbonSkinTheme::DrawRibbonCaptionBar(CDC* pDC, CXTPCommandBar* pBar)
{
    auto* pRibbon = dynamic_cast<CXTPRibbonBar*>(pBar);
    if (!pRibbon)
        return;
    CRect rcCaption = pRibbon->GetCaptionRect();
    // The caption image starts one pixel above the caption rectangle.
    rcCaption.top -= 1;
    DrawImagePart(pDC, "FRAMETOPCENTER", rcCaption, 0, 2, CRect(0, 5, 0, 3), xtpRibbonImageOpaque);
    DrawQuickAccessArea(pDC, pRibbon, pRibbon->GetCaptionRect().top, FALSE);
    DrawContextHeaders(pDC, pBar, pRibbon->GetTabGroupHeaders());
}

void CXTPRibbonSkinTheme::DrawRibbonSystemButton(CDC* pDC, CXTPControl* pControl, CRect rc)
{
    auto* pRibbon = dynamic_cast<CXTPRibbonBar*>(pControl->GetParent());
    // Without a ribbon parent, or with the caption or tabs hidden, the button is drawn as a plain
    // toolbar control.
    if (!pRibbon || !pRibbon->IsCaptionVisible() || !pRibbon->IsTabsVisible())
    {
        DrawToolBarControl(pDC, pControl, TRUE);
        return;
    }
    // The states 0, 2 and 4 map to parts 0, 1 and 2 of the button image through nState / 2.
    const int nState = pControl->GetPopupOpen() ? 4 : (pControl->GetSelected() ? 2 : 0);
    CXTPImageManagerIcon* pIcon = GetControlIcon(pControl, 32);
    // An icon wider than 32 is drawn alone, in place of the button image.
    if (pIcon && pIcon->GetWidth() > 32)
    {
        const CSize sz(pIcon->GetWidth(), pIcon->GetHeight());
        DrawImage(pDC, CPoint((rc.left + rc.right - sz.cx) / 2, (rc.top + rc.bottom - sz.cy) / 2), sz, pIcon,
                  nState == 2, nState == 4, TRUE, FALSE, nState == 4, TRUE);
        return;
    }
    CXTPOffice2007Image* pImage = nullptr;
    // The large button image is tried only for rectangles at least 55 by 55; otherwise, or when it
    // is missing, the standard one is used.
    if (rc.Width() >= 55 && rc.Height() >= 55)
        pImage = GetImage("FRAMESYSTEMBUTTON52");
    if (!pImage)
        pImage = GetImage("FRAMESYSTEMBUTTON");
    // A rectangle starting above 0 is moved down so its top is 0.
    if (rc.top < 0)
        rc.OffsetRect(0, -rc.top);
    if (pImage)
    {
        const CRect rcSrc = pImage->GetSource(nState / 2, 3);
        const CPoint pt((rc.left + rc.right - rcSrc.Width()) / 2, (rc.top + rc.bottom - rcSrc.Height()) / 2);
        pImage->DrawImageMasked(pDC, CRect(pt, rcSrc.Size()), rcSrc, CRect(0, 0, 0, 0), kTransparent,
                                pControl->IsInRibbonCaption());
    }
    if (pIcon)
    {
        const CSize sz(pIcon->GetWidth(), pIcon->GetHeight());
        DrawImage(pDC, CPoint((rc.left + rc.right - sz.cx) / 2, (rc.top + rc.bottom - sz.cy) / 2), sz, pIcon,
                  nState == 2, nState == 4, TRUE, FALSE, nState == 4, TRUE);
    }
    else if (CWnd* pSite = pRibbon->GetSite())
    {
        // With no control icon, the site window's class icon is drawn at 32 by 32 near the centre.
        if (HICON hIcon = GetWindowClassIcon(pSite->GetSafeHwnd()))
            ::DrawIconEx(pDC->GetSafeHdc(), (rc.left + rc.right - 33) / 2, (rc.top + rc.bottom - 31) / 2, hIcon, 32,
                         32, 0, nullptr, DI_NORMAL);
    }
}

void CXTPRibbonSkinTheme::DrawContextHeaders(CDC* pDC, CXTPCommandBar* pBar,
                                             const std::vector<XTPRibbonTabGroupHeader*>& headers)
{
    auto* pRibbon = dynamic_cast<CXTPRibbonBar*>(pBar);
    CXTPRibbonFrameHelper* pHelper = pRibbon ? pRibbon->GetFrameHelper() : nullptr;
    const int nBorder = pHelper ? pHelper->frameBorder : 0;
    const BOOL bComposited = pRibbon && pRibbon->IsDwmEnabled();
    // Headers use the tab manager's font, or the ribbon font when there is none.
    CFont* pFont = m_pTabPaintManager ? m_pTabPaintManager->GetFont(FALSE, FALSE) : &m_fontRibbon;
    CXTPFontGuard font(pDC, pFont ? pFont : &m_fontRibbon, m_clrTabNormalText);
    pDC->SetBkMode(TRANSPARENT);
    for (XTPRibbonTabGroupHeader* pHeader : headers)
    {
        // The image name is built from the colour name, for example colour 1 gives
        // "ContextTabBLUEHeader".
        DrawImagePart(pDC, "ContextTab" + GetContextColorName(pHeader->nColor) + "Header", pHeader->rcHeader, 0, 1,
                      CRect(1, 1, 1, 1), xtpRibbonImageOpaque);
        CRect rcText = pHeader->rcHeader;
        rcText.left += 6;
        // The text is inset 6 from the left and moved down by the frame border minus 2.
        rcText.top += nBorder - 2;
        const UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
        if (bComposited)
            DrawGlowText(pDC, pHeader->strCaption, rcText, nFormat, TRUE);
        else
            pDC->DrawText(pHeader->strCaption, rcText, nFormat);
    }
}

void CXTPRibbonSkinTheme::DrawQuickAccessCustomizeButton(CDC* pDC, CXTPControl* pControl)
{
    // Parts 0 to 2 of a 4-part strip: 2 with the popup open, 1 when selected;
    // DrawQuickAccessMoreButton below does the same.
    const int nPart = pControl->GetPopupOpen() ? 2 : (pControl->GetSelected() ? 1 : 0);
    DrawImagePart(pDC, "RIBBONQUICKACCESSBUTTON", pControl->GetRect(), nPart, 4, CRect(2, 2, 2, 2),
                  xtpRibbonImageMasked, pControl->IsInRibbonCaption());
}

void CXTPRibbonSkinTheme::DrawQuickAccessMoreButton(CDC* pDC, CXTPControl* pControl)
{
    const int nPart = pControl->GetPopupOpen() ? 2 : (pControl->GetSelected() ? 1 : 0);
    DrawImagePart(pDC, "RIBBONQUICKACCESSMORE", pControl->GetRect(), nPart, 4, CRect(2, 2, 2, 2),
                  xtpRibbonImageMasked, pControl->IsInRibbonCaption());
}

void CXTPRibbonSkinTheme::DrawRibbonScrollButton(CDC* pDC, CXTPControl* pControl, BOOL bLeft)
{
    // The glyph uses the same part index as the button, from its own 3-part strip.
    const int nPart = pControl->GetPressed() ? 2 : (pControl->GetSelected() ? 1 : 0);
    const CRect rc = pControl->GetRect();
    DrawImagePart(pDC, bLeft ? "RIBBONGROUPSSCROLLLEFT" : "RIBBONGROUPSSCROLLRIGHT", rc, nPart, 3, CRect(4, 6, 3, 6),
                  xtpRibbonImageTransparent);
    if (CXTPOffice2007Image* pGlyph = GetImage(bLeft ? "RIBBONGROUPSSCROLLLEFTGLYPH" : "RIBBONGROUPSSCROLLRIGHTGLYPH"))
    {
        const CRect rcSrc = pGlyph->GetSource(nPart, 3);
        const CPoint pt((rc.left + rc.right - rcSrc.Width()) / 2, (rc.top + rc.bottom - rcSrc.Height()) / 2);
        pGlyph->DrawImageTransparent(pDC, CRect(pt, rcSrc.Size()), rcSrc, CRect(0, 0, 0, 0), kTransparent);
    }
}

void CXTPRibbonSkinTheme::FillMorePopupBar(CDC* pDC, CXTPCommandBar* pBar)
{
    CRect rc;
    ::GetClientRect(pBar->GetSafeHwnd(), &rc);
    // The general popup frame is drawn only when the more-popup frame image is missing.
    if (!DrawImagePart(pDC, "MOREPOPUPBARFRAME", rc, 0, 1, CRect(4, 4, 4, 4), xtpRibbonImageTransparent))
        DrawImagePart(pDC, "POPUPBARFRAME", rc, 0, 1, CRect(4, 4, 4, 4), xtpRibbonImageTransparent);
}
