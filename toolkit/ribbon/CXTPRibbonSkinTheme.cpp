#include "CXTPRibbonSkinTheme.h"

#include "CXTPControl.h"
#include "CXTPFontGuard.h"
#include "CXTPOSVersionInfo.h"
#include "CXTPOffice2007Resources.h"
#include "CXTPOffice2007Image.h"
#include "CXTPRibbonBar.h"
#include "CXTPRibbonBarFrameHelper.h"
#include "CXTPRibbonCommandGroup.h"
#include "CXTPRibbonTab.h"
#include "CXTPTabPaintManager.h"
#include "XTPRibbonLayout.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
CXTPPaintManager::PFNSYSTEMPARAMETERSINFO s_pfnMenuFont = nullptr;

BOOL GetMenuFont(LOGFONTA* pLogFont)
{
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof(ncm);
    const BOOL bOk = s_pfnMenuFont ? s_pfnMenuFont(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)
                                   : ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    if (!bOk)
        return FALSE;
    *pLogFont = ncm.lfMenuFont;
    return TRUE;
}

COLORREF Darker(COLORREF clr)
{
    return RGB(GetRValue(clr) * 3 / 5, GetGValue(clr) * 3 / 5, GetBValue(clr) * 3 / 5);
}
}  // namespace

CXTPRibbonSkinTheme::CXTPRibbonSkinTheme()
{
    clearTypeFonts = TRUE;
    splitDropWidth = 12;
    popupSplitDropWidth = 26;
    preferredFace = "Segoe UI";
    preferTahoma = TRUE;
    statusBarInFrame = TRUE;
    // Popup shadows stay off in this theme for now: with them on, the more
    // button's popup never lets the message queue go idle.
    shadowOptions = 0;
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
    int h = std::abs(lfMenu.lfHeight);
    if (m_nFontHeight > 11)
        h = m_nFontHeight;
    if (h <= 12)
        h = 11;

    LOGFONTA lf = {};
    lf.lfHeight = -(h * 120 / 96);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = lfMenu.lfCharSet;
    if (clearTypeFonts && GetOSVersionInfo()->IsWinXPOrLater())
        lf.lfQuality = 5;
    const BOOL bSegoe = preferTahoma && FontExists(preferredFace);
    strncpy(lf.lfFaceName, bSegoe ? preferredFace.GetString() : lfMenu.lfFaceName, LF_FACESIZE - 1);

    const int c = h * 144 / 96;
    m_nControlHeight = std::max(c + 6, 22);
    m_nControlRowHeight = std::max(h * 195 / 96, 22);
    m_nTabRowHeight = m_nControlRowHeight > 22 ? m_nControlRowHeight + 2 : 23;
    m_nGroupCaptionHeight = std::max(c, 17);
    m_nSplitDropDownWidth = std::max(m_nControlHeight / 2, 12);
    splitDropWidth = m_nSplitDropDownWidth;
    controlHeight = m_nControlHeight;

    if (m_bRecreateRibbonFont || !m_fontRibbon.GetSafeHandle())
    {
        m_fontRibbon.DeleteObject();
        m_fontRibbon.CreateFontIndirect(&lf);
    }
    LOGFONTA lfMenuFace = lf;
    strncpy(lfMenuFace.lfFaceName, lfMenu.lfFaceName, LF_FACESIZE - 1);
    regularFont.DeleteObject();
    regularFont.CreateFontIndirect(&lfMenuFace);
    lfMenuFace.lfWeight = FW_BOLD;
    boldFont.DeleteObject();
    boldFont.CreateFontIndirect(&lfMenuFace);
    if (m_pTabPaintManager)
    {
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
    if (pLook)
    {
        m_clrTooltipLight = pLook->GetColor("Window", "TooltipLight", m_clrTooltipLight);
        m_clrTooltipDark = pLook->GetColor("Window", "TooltipDark", m_clrTooltipDark);
        m_clrTooltipBorder = pLook->GetColor("Window", "TooltipBorder", m_clrTooltipBorder);
    }
    RefreshFonts();
}

namespace
{
// A region of the window's size without its four corner pixels.
void SetCornerRegion(HWND hWnd)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    const int w = rc.Width();
    const int h = rc.Height();
    if (w < 3 || h < 3)
        return;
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
    if (pBar && pBar->GetPosition() == xtpBarPopup && pBar->GetSafeHwnd())
        SetCornerRegion(pBar->GetSafeHwnd());
}

CSize CXTPRibbonSkinTheme::DrawKeyboardTip(CDC* pDC, CWnd* pTip, BOOL bMeasureOnly)
{
    if (!pTip || !pTip->GetSafeHwnd())
        return CSize(0, 0);
    if (bMeasureOnly)
    {
        SetCornerRegion(pTip->GetSafeHwnd());
        return CSize(0, 0);
    }
    CRect rc;
    ::GetClientRect(pTip->GetSafeHwnd(), &rc);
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
    char szText[256] = {};
    ::GetWindowTextA(pTip->GetSafeHwnd(), szText, sizeof(szText));
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(szText, -1, &rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    return CSize(0, 0);
}

CXTPTabPaintManager* CXTPRibbonSkinTheme::CreateTabPaintManager()
{
    CXTPTabPaintManager* pManager = new CXTPTabPaintManager();
    pManager->SetLayout(1);
    pManager->SetColor(xtpTabColorXPScheme);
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
    return pManager;
}

void CXTPRibbonSkinTheme::FillFramed(CDC* pDC, CRect rc, COLORREF clrFill, COLORREF clrFrame)
{
    if (rc.IsRectEmpty())
        return;
    pDC->FillSolidRect(rc, clrFill);
    pDC->Draw3dRect(rc, clrFrame, clrFrame);
}

int CXTPRibbonSkinTheme::PartState(CXTPControl* pControl)
{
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
    (void)pTab;
    FillFramed(pDC, rc, RGB(223, 236, 250), Darker(m_clrRibbonFace));
}

void CXTPRibbonSkinTheme::FillRibbonBar(CDC* pDC, CXTPCommandBar* pBar)
{
    CRect rc;
    ::GetClientRect(pBar->GetSafeHwnd(), &rc);
    pDC->FillSolidRect(rc, m_clrRibbonFace);
}

void CXTPRibbonSkinTheme::DrawRibbonGroup(CDC* pDC, CXTPRibbonCommandGroup* pGroup)
{
    if (pGroup->IsReduced())
        return;
    CRect rc = pGroup->GetRect();
    FillFramed(pDC, rc, pGroup->IsHighlighted() ? RGB(240, 246, 253) : RGB(230, 240, 252),
               Darker(m_clrRibbonFace));
    CRect rcCaption(rc.left + 1, rc.bottom - m_nGroupCaptionHeight, rc.right - 1, rc.bottom - 1);
    pDC->FillSolidRect(rcCaption, RGB(194, 216, 241));
    CString strCaption = pGroup->GetCaption();
    strCaption.Remove('&');
    CFont* pOld = pDC->SelectObject(&m_fontRibbon);
    pDC->SetTextColor(m_clrGroupCaptionText);
    pDC->SetBkMode(TRANSPARENT);
    rcCaption.OffsetRect(0, -1);
    pDC->DrawText(strCaption, rcCaption, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    pDC->SelectObject(pOld);
}

CSize CXTPRibbonSkinTheme::DrawRibbonGroupButton(CDC* pDC, CXTPControl* pControl, BOOL bDraw)
{
    if (!bDraw)
    {
        const int nWidth = std::max(2 * m_nControlHeight - 3, 42);
        CFont* pOld = pDC->SelectObject(&m_fontRibbon);
        const int nCaption = pDC->GetTextExtent(pControl->GetCaption()).cx + 6;
        pDC->SelectObject(pOld);
        return CSize(std::max(nWidth, nCaption), 3 * m_nControlRowHeight);
    }
    static const COLORREF kStates[] = {RGB(214, 229, 247), RGB(255, 231, 162), RGB(251, 186, 95)};
    FillFramed(pDC, pControl->GetRect(), kStates[PartState(pControl)], Darker(m_clrRibbonFace));
    CFont* pOld = pDC->SelectObject(&m_fontRibbon);
    pDC->SetTextColor(m_clrRibbonText);
    pDC->SetBkMode(TRANSPARENT);
    CRect rc = pControl->GetRect();
    rc.top = rc.bottom - m_nGroupCaptionHeight - 20;
    CString strCaption = pControl->GetCaption();
    pDC->DrawText(strCaption, rc, DT_CENTER | DT_SINGLELINE | DT_TOP | DT_END_ELLIPSIS);
    pDC->SelectObject(pOld);
    return pControl->GetRect().Size();
}

CSize CXTPRibbonSkinTheme::DrawRibbonOptionButton(CDC* pDC, CXTPControl* pControl, BOOL bDraw)
{
    if (bDraw)
    {
        static const COLORREF kStates[] = {RGB(194, 216, 241), RGB(255, 231, 162), RGB(251, 186, 95)};
        FillFramed(pDC, pControl->GetRect(), kStates[PartState(pControl)], Darker(m_clrRibbonFace));
    }
    return CSize(15, 14);
}

void CXTPRibbonSkinTheme::DrawRibbonTab(CDC* pDC, CXTPTabManagerItem* pTab)
{
    CRect rc = pTab->GetRect();
    rc.DeflateRect(0, 1, 1, 1);
    const int nContext = static_cast<CXTPRibbonTab*>(pTab)->GetContextColor();
    XTPRibbonTabState state;
    state.bContext = nContext != 0 && !GetContextColorName(nContext).IsEmpty();
    state.bSelected = pTab->IsSelected();
    state.bHot = pTab->IsHighlighted();
    state.bPressed = pTab->IsPressed();
    state.bFocused = pTab->GetTabManager() && pTab->GetTabManager()->HasFocus();
    const int nPart = XTPRibbonTabPart(state);
    const CString strImage = state.bContext ? "CONTEXTTAB" + GetContextColorName(nContext) : CString("RIBBONTAB");
    if (CXTPOffice2007Image* pImage = nPart >= 0 && resources ? resources->GetImage(strImage) : nullptr)
    {
        pImage->DrawImage(pDC, rc, pImage->GetSource(nPart, state.bContext ? 5 : 6), CRect(5, 5, 5, 5));
        return;
    }
    // Without the look's image: a framed flat fill.
    if (!pTab->IsSelected() && !pTab->IsHighlighted())
    {
        if (nContext)
            pDC->FillSolidRect(rc.left, rc.bottom - 3, rc.Width(), 3, RGB(255, 190, 90));
        return;
    }
    const COLORREF clrFill = pTab->IsSelected() ? RGB(223, 236, 250) : RGB(233, 241, 252);
    FillFramed(pDC, CRect(rc.left, rc.top, rc.right, rc.bottom + 1), clrFill, Darker(m_clrRibbonFace));
    if (pTab->IsSelected())
        pDC->FillSolidRect(rc.left + 1, rc.bottom, rc.Width() - 2, 1, clrFill);
}

void CXTPRibbonSkinTheme::FillGroupPopupBar(CDC* pDC, CXTPRibbonCommandGroup* pGroup, CXTPCommandBar* pBar)
{
    CRect rc;
    ::GetClientRect(pBar->GetSafeHwnd(), &rc);
    pDC->FillSolidRect(rc, RGB(0xBF, 0xDB, 0xFF));
    rc.InflateRect(3, 3);
    FillRibbonGroups(pDC, pGroup ? pGroup->GetParentTab() : nullptr, rc);
}

void CXTPRibbonSkinTheme::DrawRibbonFrameCaption(CDC* pDC, CXTPCommandBar* pBar, BOOL bActive)
{
    auto* pRibbon = dynamic_cast<CXTPRibbonBar*>(pBar);
    CRect rc;
    ::GetClientRect(pBar->GetSafeHwnd(), &rc);
    CRect rcCaption(rc.left, rc.top, rc.right, rc.top + m_nTabRowHeight);
    if (pRibbon)
        rcCaption = pRibbon->GetCaptionRect();
    if (pRibbon && pRibbon->IsDwmEnabled())
    {
        pDC->FillSolidRect(rcCaption, RGB(0, 0, 0));
        return;
    }
    // Under the images (a look without them still shows a caption band).
    pDC->FillSolidRect(rcCaption, bActive ? m_clrRibbonFace : GetColor(COLOR_BTNFACE));
    const int nPart = bActive ? 0 : 1;
    const CRect rcMargins(0, 5, 0, 3);
    CXTPOffice2007Image* pLeft = resources ? resources->GetImage("FRAMETOPLEFT") : nullptr;
    CXTPOffice2007Image* pRight = resources ? resources->GetImage("FRAMETOPRIGHT") : nullptr;
    CXTPOffice2007Image* pCenter = resources ? resources->GetImage("FRAMETOPCENTER") : nullptr;
    const int nLeft = pLeft ? pLeft->GetWidth() : 0, nRight = pRight ? pRight->GetWidth() : 0;
    if (pLeft)
        pLeft->DrawImage(pDC, CRect(rcCaption.left, rcCaption.top, rcCaption.left + nLeft, rcCaption.bottom),
                         pLeft->GetSource(nPart, 2), rcMargins);
    if (pRight)
        pRight->DrawImage(pDC, CRect(rcCaption.right - nRight, rcCaption.top, rcCaption.right, rcCaption.bottom),
                          pRight->GetSource(nPart, 2), rcMargins);
    if (pCenter)
        pCenter->DrawImage(pDC, CRect(rcCaption.left + nLeft, rcCaption.top, rcCaption.right - nRight, rcCaption.bottom),
                           pCenter->GetSource(nPart, 2), rcMargins);
    if (!pRibbon)
        return;
    CXTPRibbonFrameHelper* pHelper = pRibbon->GetFrameHelper();
    const int nBorder = pHelper ? pHelper->frameBorder : 0;
    CXTPControls* pQuick = pRibbon->GetQuickAccessControls();
    BOOL bQuickControls = FALSE;
    for (int i = 0; i < pQuick->GetCount(); ++i)
        bQuickControls = bQuickControls || pQuick->GetAt(i)->IsVisible();
    if (pRibbon->IsQuickAccessVisible() && !pRibbon->IsQuickAccessBelowRibbon() && bQuickControls)
    {
        if (CXTPOffice2007Image* pArea = resources ? resources->GetImage("RIBBONQUICKACCESSAREA") : nullptr)
        {
            const CRect rcQuick = pRibbon->GetQuickAccessRect();
            pArea->DrawImage(pDC,
                             CRect(rcQuick.left - 15, nBorder, rcQuick.right, nBorder + pRibbon->GetQuickAccessHeight()),
                             pArea->GetSource(0, 1), CRect(16, 3, 16, 3));
        }
    }
    CWnd* pSite = pBar->GetSite();
    if (!pSite || !pSite->GetSafeHwnd())
        return;
    if (!pRibbon->GetSystemButton())
    {
        if (HICON hIcon = GetFrameIcon(pSite->GetSafeHwnd()))
        {
            const int cx = ::GetSystemMetrics(SM_CXSMICON), cy = ::GetSystemMetrics(SM_CYSMICON);
            ::DrawIconEx(pDC->GetSafeHdc(), rcCaption.left + 10, rcCaption.top + (rcCaption.Height() - cy) / 2, hIcon,
                         cx, cy, 0, nullptr, DI_NORMAL);
        }
    }
    CRect rcTitle = pRibbon->GetTitleRect();
    if (rcTitle.IsRectEmpty())
        return;
    if (::GetWindowLongA(pSite->GetSafeHwnd(), GWL_STYLE) & WS_MAXIMIZE)
        rcTitle.OffsetRect(0, nBorder / 2);
    DrawFrameCaptionText(pDC, rcTitle, pSite, bActive);
}

void CXTPRibbonSkinTheme::DrawRibbonCaptionBar(CDC* pDC, CXTPCommandBar* pBar)
{
    DrawRibbonFrameCaption(pDC, pBar, TRUE);
}

void CXTPRibbonSkinTheme::DrawRibbonSystemButton(CDC* pDC, CXTPControl* pControl, CRect rc)
{
    static const COLORREF kStates[] = {RGB(84, 141, 212), RGB(255, 200, 90), RGB(240, 150, 60)};
    FillFramed(pDC, rc, kStates[PartState(pControl)], Darker(m_clrRibbonFace));
}

void CXTPRibbonSkinTheme::DrawContextHeaders(CDC* pDC, CXTPCommandBar* pBar,
                                             const std::vector<XTPRibbonTabGroupHeader*>& headers)
{
    (void)pBar;
    for (XTPRibbonTabGroupHeader* pHeader : headers)
    {
        FillFramed(pDC, pHeader->rcHeader, RGB(255, 214, 140), RGB(220, 160, 60));
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(m_clrRibbonText);
        CFont* pOld = pDC->SelectObject(&m_fontRibbon);
        CRect rcText = pHeader->rcHeader;
        rcText.left += 6;
        pDC->DrawText(pHeader->strCaption, rcText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        pDC->SelectObject(pOld);
    }
}

void CXTPRibbonSkinTheme::DrawQuickAccessCustomizeButton(CDC* pDC, CXTPControl* pControl)
{
    static const COLORREF kStates[] = {RGB(173, 203, 240), RGB(255, 231, 162), RGB(251, 186, 95)};
    FillFramed(pDC, pControl->GetRect(), kStates[PartState(pControl)], Darker(m_clrRibbonFace));
}

void CXTPRibbonSkinTheme::DrawQuickAccessMoreButton(CDC* pDC, CXTPControl* pControl)
{
    DrawQuickAccessCustomizeButton(pDC, pControl);
}

void CXTPRibbonSkinTheme::DrawRibbonScrollButton(CDC* pDC, CXTPControl* pControl, BOOL bLeft)
{
    static const COLORREF kStates[] = {RGB(207, 224, 245), RGB(255, 231, 162), RGB(251, 186, 95)};
    CRect rc = pControl->GetRect();
    FillFramed(pDC, rc, kStates[PartState(pControl)], Darker(m_clrRibbonFace));
    // A small arrow so the side reads.
    const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
    for (int i = 0; i < 4; ++i)
    {
        const int x = bLeft ? cx - 2 + i : cx + 1 - i;
        pDC->FillSolidRect(x, cy - i, 1, 2 * i + 1, m_clrRibbonText);
    }
}

void CXTPRibbonSkinTheme::FillMorePopupBar(CDC* pDC, CXTPCommandBar* pBar)
{
    CRect rc;
    ::GetClientRect(pBar->GetSafeHwnd(), &rc);
    FillFramed(pDC, rc, RGB(250, 250, 250), Darker(m_clrRibbonFace));
}

BOOL CXTPRibbonSkinTheme::IsInDwmCaption(CXTPCommandBar* pBar, const CRect& rc)
{
    auto* pRibbon = dynamic_cast<CXTPRibbonBar*>(pBar);
    if (!pRibbon || !pRibbon->IsRibbonBar() || !pRibbon->IsDwmEnabled())
        return FALSE;
    CRect rcMeet;
    return rcMeet.IntersectRect(rc, pRibbon->GetCaptionRect());
}

BOOL CXTPRibbonSkinTheme::IsInDwmCaption(CXTPControl* pControl)
{
    return pControl && IsInDwmCaption(pControl->GetParent(), pControl->GetRect());
}
