/*
 * Builds the docking-pane paint managers and the tab colour sets they install. Each theme
 * constructor configures two tab paint managers, one for container tabs and one for auto-hide
 * tabs, plus caption flags. RefreshMetrics recomputes colours from system colours, the XP scheme
 * in force, a fixed table or loaded resources, and always runs the base class's version first so
 * later assignments win. Caption painting flows from DrawCaption, through DrawMarginCaption or
 * DrawCaptionBand, into DrawCaptionPart, which draws the caption buttons and then the icon and
 * title. CreateDockingPaneTheme turns a theme number into a new paint manager.
 */
#include "CXTPDockingPaneTheme.h"

#include "CXTPDockingPane.h"
#include "CXTPDockingPaneAutoHidePanel.h"
#include "CXTPDockingPaneMiniWnd.h"
#include "CXTPDoubleBufferDC.h"
#include "CXTPOffice2007Resources.h"
#include "CXTPDockingPaneTabbedContainer.h"
#include "CXTPDrawKit.h"
#include "CXTPFontGuard.h"
#include "CXTPTabAppearanceSet.h"
#include "CXTPTabManagerItem.h"
#include "CXTPTabPaintManager.h"

namespace
{
// Gives xpNone whenever the colour table has schemes disabled, so every RefreshMetrics that
// branches on the scheme treats a disabled scheme like having no scheme at all.
XPScheme SchemeInForce()
{
    CXTPColorTable* pTable = GetColorTable();
    return pTable->IsXPSchemeDisabled() ? xpNone : pTable->GetCurrentXPScheme();
}

// Returns a heap object meant for SetColorSet; the flag makes RefreshMetrics and FillItemFace use
// the container-tab colours instead of the auto-hide ones.
CXTPDockingPaneTabColorSet* NewTabColorSet(BOOL bContainerTabs)
{
    auto* pSet = new CXTPDockingPaneTabColorSet();
    pSet->m_bContainerTabs = bContainerTabs;
    return pSet;
}

// Visual-style parts and states of the themed captions and frames.
const int kWindowSmallCaption = 2;
const int kWindowSmallFrameLeft = 10;
const int kWindowSmallFrameRight = 11;
const int kWindowSmallFrameBottom = 12;
// Passed as the part with state 0 when the rebar background is painted behind a caption.
const int kRebarBackground = 0;

// Colour 17 for a pane that is not enabled, else clr.
COLORREF TitleColor(const CXTPDockingPanePaintManager* pPaint, CXTPDockingPaneElement* pElement, COLORREF clr)
{
    // No selected pane keeps clr; a pane counts as disabled only when its enable flags lack
    // PaneEnableWindow.
    CXTPDockingPane* pPane = CXTPDockingPanePaintManager::GetSelectedPane(pElement);
    return pPane && !(pPane->GetEnableFlags() & PaneEnableWindow) ? pPaint->GetColor(17) : clr;
}

// The frame's window text.
CString FrameTitle(CXTPDockingPaneMiniWnd* pFrame)
{
    // Zero-filled, so a frame without a window gives an empty title; GetWindowTextA truncates
    // longer titles to fit the 256 bytes including the terminator.
    char szText[256] = {};
    if (pFrame->GetSafeHwnd())
        ::GetWindowTextA(pFrame->GetSafeHwnd(), szText, sizeof(szText));
    return CString(szText);
}

// Only bMargins touches the header margin; without it the set keeps its own default margin.
CXTPTabAppearanceStyle2* NewStyle2(BOOL bSmoothCorners, BOOL bFlatUnselected, BOOL bMargins)
{
    auto* pSet = new CXTPTabAppearanceStyle2();
    pSet->m_bSmoothCorners = bSmoothCorners;
    pSet->m_bFlatUnselected = bFlatUnselected;
    if (bMargins)
        pSet->m_rcHeaderMargin = CRect(2, 2, 4, 0);
    return pSet;
}
}  // namespace

// Tab colour sets.

void CXTPDockingPaneAutoHideColorSet::RefreshMetrics()
{
    // The base refresh runs first so these two assignments replace its text colours; in the
    // rectangles appearance selected and normal auto-hide tabs then share one text colour.
    CXTPTabColorSetDefault::RefreshMetrics();
    if (GetAppearance() == xtpTabAppearanceRectangles)
    {
        m_clrSelectedText.SetStandardValue(::GetSysColor(COLOR_3DDKSHADOW));
        m_clrNormalText.SetStandardValue(::GetSysColor(COLOR_3DDKSHADOW));
    }
}

// Order matters: the XP-scheme base sets defaults, the system-colour header face is set next,
// scheme-specific colours overwrite it, and the panel face is copied last so it follows whichever
// header face won.
void CXTPDockingPaneTabColorSet::RefreshMetrics()
{
    CXTPTabColorSetXPScheme::RefreshMetrics();
    // Container tabs get a window-coloured selected face and window text; auto-hide tabs change
    // only the selected text colour.
    if (m_bContainerTabs)
    {
        m_clrSelectedFace.SetStandardValue(::GetSysColor(COLOR_WINDOW));
        m_clrSelectedText.SetStandardValue(::GetSysColor(COLOR_WINDOWTEXT));
    }
    else
    {
        m_clrSelectedText.SetStandardValue(::GetSysColor(COLOR_3DDKSHADOW));
    }
    // A gradient from the button face to the button face mixed toward the window colour with
    // weight 205, used when no scheme replaces it below.
    m_clrHeaderFace.SetStandardColors(
        ::GetSysColor(COLOR_BTNFACE),
        CXTPColorTable::MixColors(::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_WINDOW), 205), 0.5f);
    m_clrNormalText.SetStandardValue(::GetSysColor(COLOR_3DDKSHADOW));
    // Both flags are cleared here and gradient faces come back only for a real scheme, so xpNone
    // always ends up with flat faces.
    m_bGradientFaces = FALSE;
    m_bSchemeColors = FALSE;
    const XPScheme scheme = SchemeInForce();
    // Blue and olive share one header gradient; silver also replaces the normal face, outlines and
    // the first inner light.
    if (scheme == xpBlue || scheme == xpOlive)
    {
        m_clrHeaderFace.SetStandardColors(RGB(229, 229, 215), RGB(244, 241, 231));
    }
    else if (scheme == xpSilver)
    {
        m_clrNormalFace.SetStandardValue(RGB(242, 242, 247));
        m_clrOutline.SetStandardValue(RGB(145, 155, 156));
        m_clrSelectedOutline.SetStandardValue(RGB(145, 155, 156));
        m_clrInnerLight1.SetStandardValue(RGB(190, 190, 216));
        m_clrHeaderFace.SetStandardColors(RGB(215, 215, 229), RGB(243, 243, 247));
    }
    // Any scheme other than xpNone, including ones without their own branch above, turns gradient
    // faces on and makes the second inner light white.
    if (scheme != xpNone)
    {
        m_bGradientFaces = TRUE;
        m_clrInnerLight2.SetStandardValue(RGB(255, 255, 255));
    }
    m_clrPanelFace.SetStandardFrom(m_clrHeaderFace);
}

// Finds the window the header sits in and the docking site whose gradient it continues; a manager
// of neither type passes two null windows to FillSiteGradient.
void CXTPDockingPaneTabColorSet::FillHeaderFace(CDC* pDC, CRect rc, CXTPTabManager* pManager)
{
    CWnd* pWnd = nullptr;
    CWnd* pSite = nullptr;
    if (auto* pContainer = dynamic_cast<CXTPDockingPaneTabbedContainer*>(pManager))
    {
        pWnd = pContainer;
        pSite = pContainer->GetDockingSite();
    }
    else if (auto* pGroup = dynamic_cast<CXTPDockingPaneAutoHideGroup*>(pManager))
    {
        (void)pGroup;
        // An auto-hide group has no window of its own here, so the window is taken from the device
        // context; if WindowFromDC finds none, the site is null as well.
        pWnd = CWnd::FromHandle(::WindowFromDC(pDC->GetSafeHdc()));
        pSite = pWnd ? pWnd->GetParent() : nullptr;
    }
    CXTPDockingPanePaintManager::FillSiteGradient(pDC, rc, pWnd, pSite, &m_clrHeaderFace, TRUE);
}

// Returning -1 tells the caller that nothing was filled.
COLORREF CXTPDockingPaneTabColorSet::FillItemFace(CDC* pDC, CRect rc, CXTPTabManagerItem* pItem)
{
    // With the selected-face-only flag, only the selected tab of container tabs is filled; for
    // auto-hide tabs every item returns -1. Example: container tabs, unselected item, flag set
    // gives -1.
    if (m_bSelectedFaceOnly && !(m_bContainerTabs && pItem->IsSelected()))
        return static_cast<COLORREF>(-1);
    // Gradient faces use the XP-scheme fill, otherwise the plain colour-set fill.
    if (m_bGradientFaces)
        return CXTPTabColorSetXPScheme::FillItemFace(pDC, rc, pItem);
    return CXTPTabColorSet::FillItemFace(pDC, rc, pItem);
}

// Keeps the parent's scheme colours but forces flat faces, since both flags are cleared after the
// parent refresh has set them.
void CXTPDockingPaneTabColorSetPlain::RefreshMetrics()
{
    CXTPDockingPaneTabColorSet::RefreshMetrics();
    m_bGradientFaces = FALSE;
    m_bSchemeColors = FALSE;
    if (SchemeInForce() != xpNone)
    {
        // With a scheme in force normal text gets a fixed grey; container tabs keep the
        // window-text selected colour set by the parent, auto-hide tabs get the same grey.
        m_clrNormalText.SetStandardValue(RGB(113, 111, 100));
        if (!m_bContainerTabs)
            m_clrSelectedText.SetStandardValue(RGB(113, 111, 100));
    }
}

// Theme 0.

CXTPDockingPaneDefaultTheme::CXTPDockingPaneDefaultTheme()
{
    // Both tab strips use the 3-D appearance; caption button style 0.
    m_pAutoHidePaintManager->SetAppearance(xtpTabAppearance3D);
    m_pTabPaintManager->SetAppearance(xtpTabAppearance3D);
    m_nCaptionButtonStyle = 0;
}

// Example, horizontal with rc.top 0 and caption height 18: the caption spans rows 2 to 19 and the
// band rows 0 to 21, so the band's colour 15 shows around the caption strip.
void CXTPDockingPaneDefaultTheme::DrawCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, CRect rc)
{
    const BOOL bVertical = pPane->IsCaptionVertical();
    CRect rcCaption = rc;
    CRect rcBand = rc;
    if (bVertical)
    {
        rcCaption.left += 2;
        rcCaption.right = rc.left + m_nCaptionHeight + 1;
        rcBand.right = rcCaption.right + 2;
    }
    else
    {
        rcCaption.top += 2;
        rcCaption.bottom = rc.top + m_nCaptionHeight + 1;
        rcBand.bottom = rcCaption.bottom + 2;
    }
    pDC->FillSolidRect(rcBand, GetColor(15));
    CXTPDockingPane* pSelected = pPane->GetSelected();
    // No selected pane draws an empty title.
    const CString strTitle = pSelected ? pSelected->GetTitle() : CString();
    DrawCaptionPart(pDC, pPane, rcCaption, strTitle, m_bHighlightActiveCaption && pPane->IsActive(), bVertical);
}

// Same geometry as the default DrawCaption, but the inset comes from the caption margin's top
// value in both orientations and the band is filled with the background colour.
void CXTPDockingPaneDefaultTheme::DrawMarginCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, CRect rc)
{
    const BOOL bVertical = pPane->IsCaptionVertical();
    CRect rcCaption = rc;
    CRect rcBand = rc;
    if (bVertical)
    {
        // A vertical caption uses the margin's top value as its left inset.
        rcCaption.left += m_rcCaptionMargin.top;
        rcCaption.right = rc.left + m_nCaptionHeight + 1;
        rcBand.right = rcCaption.right + 2;
    }
    else
    {
        rcCaption.top += m_rcCaptionMargin.top;
        rcCaption.bottom = rc.top + m_nCaptionHeight + 1;
        rcBand.bottom = rcCaption.bottom + 2;
    }
    pDC->FillSolidRect(rcBand, m_clrBackground);
    CXTPDockingPane* pSelected = pPane->GetSelected();
    const CString strTitle = pSelected ? pSelected->GetTitle() : CString();
    DrawCaptionPart(pDC, pPane, rcCaption, strTitle, m_bHighlightActiveCaption && pPane->IsActive(), bVertical);
}

// Colour index 2 fills an active caption, 3 an inactive one; the far end then loses 2 pixels
// before buttons, icon and title are drawn.
void CXTPDockingPaneDefaultTheme::DrawCaptionPart(CDC* pDC, CXTPDockingPaneElement* pElement, CRect rc,
                                                  const CString& strTitle, BOOL bActive, BOOL bVertical)
{
    pDC->FillSolidRect(rc, GetColor(bActive ? 2 : 3));
    if (bVertical)
        rc.bottom -= 2;
    else
        rc.right -= 2;
    // Buttons are drawn before the icon and title, with the rectangle passed by address.
    DrawCaptionButtons(pDC, pElement->GetCaptionButtons(), &rc, GetColor(18), 14, 0, bVertical);
    CXTPDockingPane* pPane = GetSelectedPane(pElement);
    const BOOL bDisabled = pPane && !(pPane->GetEnableFlags() & PaneEnableWindow);
    // A disabled pane uses colour 17 whether or not the caption is active; otherwise 9 when active
    // and 19 when not.
    pDC->SetTextColor(bDisabled ? GetColor(17) : GetColor(bActive ? 9 : 19));
    // Moves the start 4 pixels in along the caption and 1 pixel across it, on the side that
    // matches the orientation.
    if (bVertical)
        rc.left += 1, rc.top += 4;
    else
        rc.left += 4, rc.top += 1;
    DrawCaptionIcon(pDC, pElement, &rc, bVertical);
    DrawCaptionText(pDC, strTitle, rc, bVertical);
}

// Three nested 1-pixel frames, then a caption band m_nCaptionHeight + 3 tall inside them, drawn
// with the frame's window text.
void CXTPDockingPaneDefaultTheme::DrawFloatingFrame(CDC* pDC, CXTPDockingPaneMiniWnd* pFrame, CRect rc)
{
    pDC->Draw3dRect(rc, GetColor(15), RGB(0, 0, 0));
    rc.DeflateRect(1, 1);
    pDC->Draw3dRect(rc, GetColor(20), GetColor(16));
    rc.DeflateRect(1, 1);
    pDC->Draw3dRect(rc, GetColor(15), GetColor(15));
    CRect rcBand(rc.left, rc.top, rc.right, rc.top + m_nCaptionHeight + 3);
    // The band is painted into this buffer DC limited to the band, not straight into pDC.
    CXTPDoubleBufferDC dc(pDC->GetSafeHdc(), rcBand);
    dc.SetBkMode(TRANSPARENT);
    dc.FillSolidRect(rcBand, GetColor(15));
    // The band shrinks by 1 pixel at each side and 2 at the top and bottom before the caption is
    // drawn into it.
    rcBand.DeflateRect(1, 2, 1, 2);
    DrawCaptionPart(&dc, pFrame, rcBand, FrameTitle(pFrame), m_bHighlightActiveCaption && pFrame->IsActive(), FALSE);
}

// Theme 4.

CXTPDockingPaneGripperTheme::CXTPDockingPaneGripperTheme()
{
    // Uses the default painting with caption button style 1; the caption goes through
    // DrawMarginCaption.
    m_nCaptionButtonStyle = 1;
}

void CXTPDockingPaneGripperTheme::DrawCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, CRect rc)
{
    DrawMarginCaption(pDC, pPane, rc);
}

// The active flag is ignored: gripper captions look the same whether or not the pane is active.
void CXTPDockingPaneGripperTheme::DrawCaptionPart(CDC* pDC, CXTPDockingPaneElement* pElement, CRect rc,
                                                  const CString& strTitle, BOOL, BOOL bVertical)
{
    if (bVertical)
        rc.bottom -= 2;
    else
        rc.right -= 2;
    DrawCaptionButtons(pDC, pElement->GetCaptionButtons(), &rc, GetColor(18), 14, 2, bVertical);
    DeflateRectOriented(&rc, 4, 1, 2, 0, bVertical);
    // With no title the grip bars start at the caption's start.
    int nStart = bVertical ? rc.top : rc.left;
    if (!strTitle.IsEmpty())
    {
        pDC->SetTextColor(TitleColor(this, pElement, GetColor(18)));
        DrawCaptionIcon(pDC, pElement, &rc, bVertical);
        // The TRUE argument makes the call return the drawn title's width, which fixes where the
        // grip bars begin, 4 pixels after the title.
        const int nWidth = DrawCaptionText(pDC, strTitle, rc, bVertical, TRUE);
        nStart = (bVertical ? rc.top : rc.left) + nWidth + 4;
    }
    // Two 3-D grip bars from after the title to the caption's end.
    const int nLength = (bVertical ? rc.bottom : rc.right) - nStart;
    // No room left after the title and buttons: only the title is drawn.
    if (nLength <= 0)
        return;
    const CPoint c = rc.CenterPoint();
    if (bVertical)
    {
        // Two 3-pixel bars with a 1-pixel gap at the centre; for a horizontal caption with c.y 10
        // they cover rows 7 to 9 and 11 to 13.
        pDC->Draw3dRect(c.x - 3, nStart, 3, nLength, GetColor(20), GetColor(16));
        pDC->Draw3dRect(c.x + 1, nStart, 3, nLength, GetColor(20), GetColor(16));
    }
    else
    {
        pDC->Draw3dRect(nStart, c.y - 3, nLength, 3, GetColor(20), GetColor(16));
        pDC->Draw3dRect(nStart, c.y + 1, nLength, 3, GetColor(20), GetColor(16));
    }
}

CXTPDockingPaneRebarTheme::CXTPDockingPaneRebarTheme()
{
    // Zero caption margins and a padding of 9, non-bold titles, caption button style 5.
    m_nCaptionButtonStyle = 5;
    m_nCaptionPadding = 9;
    m_rcCaptionMargin = CRect(0, 0, 0, 0);
    m_bBoldCaption = FALSE;
}

CXTPDockingPaneRebarTheme::~CXTPDockingPaneRebarTheme()
{
    // Releases the rebar theme handle opened by RefreshMetrics.
    m_themeRebar.CloseThemeData();
}

// True only when the rebar theme handle is open and visual styles are active; otherwise captions
// and tabs get the unstyled look.
BOOL CXTPDockingPaneRebarTheme::IsRebarStyled()
{
    return m_themeRebar.GetThemeHandle() && m_themeRebar.IsVisualStylesActive();
}

void CXTPDockingPaneRebarTheme::RefreshMetrics()
{
    CXTPDockingPaneDefaultTheme::RefreshMetrics();
    // The theme data is opened on each refresh, before the tab appearance is chosen from the
    // result.
    m_themeRebar.OpenThemeData(nullptr, L"REBAR");
    const BOOL bStyled = IsRebarStyled();
    // Styled: both strips use 3-D tabs with visual-style colours and hot tracking. Unstyled:
    // auto-hide tabs use rectangles, container tabs flat, no hot tracking. Each manager is
    // refreshed so the change takes effect.
    for (CXTPTabPaintManager* pTabs : {m_pTabPaintManager, m_pAutoHidePaintManager})
    {
        if (bStyled)
        {
            pTabs->SetAppearance(xtpTabAppearance3D);
            pTabs->SetColor(xtpTabColorVisualStyles);
        }
        else
        {
            pTabs->SetAppearance(pTabs == m_pAutoHidePaintManager ? xtpTabAppearanceRectangles : xtpTabAppearanceFlat);
        }
        pTabs->m_bHotTracking = bStyled;
        pTabs->RefreshMetrics();
    }
}

void CXTPDockingPaneRebarTheme::DrawCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, CRect rc)
{
    DrawMarginCaption(pDC, pPane, rc);
}

void CXTPDockingPaneRebarTheme::DrawCaptionPart(CDC* pDC, CXTPDockingPaneElement* pElement, CRect rc,
                                                const CString& strTitle, BOOL, BOOL bVertical)
{
    // Only with rebar styling is the band painted; otherwise the caption keeps whatever the caller
    // filled behind it.
    if (IsRebarStyled())
    {
        // One continuous band behind all captions: the owner's whole area,
        // placed as the docking site sees it, clipped to the caption.
        CRect rcBand;
        // A floating frame uses its own window rectangle moved to the origin.
        if (auto* pFrame = dynamic_cast<CXTPDockingPaneMiniWnd*>(pElement))
        {
            pFrame->GetWindowRect(&rcBand);
            rcBand.OffsetRect(-rcBand.left, -rcBand.top);
        }
        else if (auto* pTabbed = dynamic_cast<CXTPDockingPaneTabbedContainer*>(pElement))
        {
            // CWnd's GetClientRect is named explicitly, since the container has several base
            // classes.
            pTabbed->CWnd::GetClientRect(&rcBand);
            CRect rcWindow;
            pTabbed->GetWindowRect(&rcWindow);
            CRect rcSite = rcWindow;
            if (CWnd* pSite = pTabbed->GetDockingSite())
                pSite->GetWindowRect(&rcSite);
            // Extends the client rectangle by the gaps between the container's and the site's
            // window edges. Example: site (100,100)-(500,400), container (150,120)-(350,300),
            // client 200 by 180 gives a band of (-50,-20)-(350,280). Without a site all gaps are
            // zero.
            rcBand.left -= rcWindow.left - rcSite.left;
            rcBand.top -= rcWindow.top - rcSite.top;
            rcBand.right += rcSite.right - rcWindow.right;
            rcBand.bottom += rcSite.bottom - rcWindow.bottom;
        }
        // The band rectangle positions the rebar image and rc clips it, so adjacent captions show
        // matching slices.
        m_themeRebar.DrawThemeBackground(pDC->GetSafeHdc(), kRebarBackground, 0, &rcBand, &rc);
    }
    if (bVertical)
        rc.bottom -= 2;
    else
        rc.right -= 2;
    DrawCaptionButtons(pDC, pElement->GetCaptionButtons(), &rc, GetColor(18), 16, 2, bVertical);
    // Disabled panes get colour 17 through TitleColor; otherwise colour 18 whether active or not.
    pDC->SetTextColor(TitleColor(this, pElement, GetColor(18)));
    DeflateRectOriented(&rc, 4, 1, 0, 0, bVertical);
    DrawCaptionIcon(pDC, pElement, &rc, bVertical);
    DrawCaptionText(pDC, strTitle, rc, bVertical);
}

// Theme 1 and the flat-caption family.

CXTPDockingPaneFlatCaptionTheme::CXTPDockingPaneFlatCaptionTheme()
{
    // Flat container tabs; auto-hide tabs use rectangles with the auto-hide colour set, whose
    // refresh darkens their text.
    m_nCaptionButtonStyle = 1;
    m_bGradientCaption = FALSE;
    m_bBoldCaption = FALSE;
    m_pAutoHidePaintManager->SetAppearance(xtpTabAppearanceRectangles);
    m_pAutoHidePaintManager->SetColorSet(new CXTPDockingPaneAutoHideColorSet());
    m_pTabPaintManager->SetAppearance(xtpTabAppearanceFlat);
}

void CXTPDockingPaneFlatCaptionTheme::RefreshMetrics()
{
    CXTPDockingPaneDefaultTheme::RefreshMetrics();
    // Active captions blend colour 2 into 27 and inactive ones colour 3 into the system
    // inactive-caption gradient colour; text colours are 9 active and 18 inactive.
    m_clrActiveCaption.SetStandardColors(GetColor(2), GetColor(27), 0.5f);
    m_clrInactiveCaption.SetStandardColors(GetColor(3), ::GetSysColor(COLOR_GRADIENTINACTIVECAPTION), 0.5f);
    m_clrInactiveCaptionText.SetStandardValue(GetColor(18));
    m_clrActiveCaptionText.SetStandardValue(GetColor(9));
}

void CXTPDockingPaneFlatCaptionTheme::DrawCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, CRect rc)
{
    DrawMarginCaption(pDC, pPane, rc);
}

void CXTPDockingPaneFlatCaptionTheme::DrawCaptionPart(CDC* pDC, CXTPDockingPaneElement* pElement, CRect rc,
                                                      const CString& strTitle, BOOL bActive, BOOL bVertical)
{
    // Background first; the title colour comes from the stored caption-text values chosen below.
    DrawCaptionBackground(pDC, pElement, rc, bActive, bVertical);
    const COLORREF clr = bActive ? m_clrActiveCaptionText.GetColor() : m_clrInactiveCaptionText.GetColor();
    if (bVertical)
        rc.bottom -= 2;
    else
        rc.right -= 2;
    DrawCaptionButtons(pDC, pElement->GetCaptionButtons(), &rc, clr, 14, 2, bVertical);
    CXTPDockingPane* pPane = GetSelectedPane(pElement);
    const BOOL bDisabled = pPane && !(pPane->GetEnableFlags() & PaneEnableWindow);
    // A disabled pane overrides the caption text colour with 17; buttons keep clr.
    pDC->SetTextColor(bDisabled ? GetColor(17) : clr);
    if (bVertical)
        rc.left += 1, rc.top += 4;
    else
        rc.left += 4, rc.top += 1;
    DrawCaptionIcon(pDC, pElement, &rc, bVertical);
    DrawCaptionText(pDC, strTitle, rc, bVertical);
}

COLORREF CXTPDockingPaneFlatCaptionTheme::DrawCaptionBackground(CDC* pDC, CXTPDockingPaneElement*, CRect rc,
                                                                BOOL bActive, BOOL)
{
    // Three looks: a gradient when m_bGradientCaption is set, a solid fill of the active
    // gradient's start colour, or for an inactive flat caption only a 1-pixel outline in colour
    // 52.
    if (m_bGradientCaption)
    {
        GetDrawKit()->GradientFillValue(pDC, &rc, bActive ? m_clrActiveCaption : m_clrInactiveCaption, TRUE);
    }
    else if (bActive)
    {
        pDC->FillSolidRect(rc, m_clrActiveCaption.clrStart);
    }
    else
    {
        const COLORREF clr = GetColor(52);
        // Each edge stops one pixel short of the corners, so the four corner pixels are left
        // unpainted.
        DrawLine(pDC, rc.left + 1, rc.top, rc.right - 1, rc.top, clr);
        DrawLine(pDC, rc.left, rc.top + 1, rc.left, rc.bottom - 1, clr);
        DrawLine(pDC, rc.left + 1, rc.bottom - 1, rc.right - 1, rc.bottom - 1, clr);
        DrawLine(pDC, rc.right - 1, rc.top + 1, rc.right - 1, rc.bottom - 1, clr);
    }
    return GetColor(bActive ? 9 : 18);
}

CXTPDockingPaneGripLinesTheme::CXTPDockingPaneGripLinesTheme()
{
    // Stacked-bar container tabs at position 0 with rectangle auto-hide tabs; caption padding 2
    // and button style 2.
    m_pTabPaintManager->SetAppearance(xtpTabAppearanceStackedBars);
    m_pTabPaintManager->SetPosition(0);
    m_pAutoHidePaintManager->SetAppearance(xtpTabAppearanceRectangles);
    m_nCaptionPadding = 2;
    m_nCaptionButtonStyle = 2;
}

// After the base adjustment, 3 pixels come off the sides and bottom, and off the top only when the
// caption is hidden.
void CXTPDockingPaneGripLinesTheme::AdjustCaptionRect(const CXTPDockingPaneTabbedContainer* pPane, CRect& rc)
{
    CXTPDockingPaneFlatCaptionTheme::AdjustCaptionRect(pPane, rc);
    rc.DeflateRect(3, pPane->IsCaptionVisible() ? 0 : 3, 3, 3);
    // The extra pixel leaves room for the frame that DrawPane draws one pixel outside this
    // rectangle when no tabs show and the client frame style is not 2.
    if (!pPane->IsTabsVisible() && m_pTabPaintManager->m_nClientFrame != 2)
        rc.DeflateRect(1, 1);
}

// The whole pane is filled first, colour 31 when active and 30 otherwise, so the caption and the
// tab strip draw on that face.
void CXTPDockingPaneGripLinesTheme::DrawPane(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, CRect rc)
{
    const BOOL bActive = m_bHighlightActiveCaption && pPane->IsActive();
    pDC->FillSolidRect(rc, GetColor(bActive ? 31 : 30));
    pDC->SetBkMode(TRANSPARENT);
    CRect rcClient = rc;
    AdjustCaptionRect(pPane, rcClient);
    // Either the tab strip or, when no tabs show, a plain frame around the client area; client
    // frame style 2 draws neither.
    if (pPane->IsTabsVisible())
    {
        m_pTabPaintManager->PaintTabStrip(pPane, pDC, rcClient);
    }
    else if (m_pTabPaintManager->m_nClientFrame != 2)
    {
        // The frame around the client area, in the tab colours' frame colour.
        rcClient.InflateRect(1, 1);
        const COLORREF clrFrame = m_pTabPaintManager->GetColorSet()->m_clrFrameBorder;
        pDC->Draw3dRect(rcClient, clrFrame, clrFrame);
    }
    // The caption is drawn after the tabs and frame, then the four corner pixels of the pane get
    // colour 51.
    if (pPane->IsCaptionVisible())
        DrawCaption(pDC, pPane, rc);
    for (const CPoint& pt : {rc.TopLeft(), CPoint(rc.right - 1, rc.top), CPoint(rc.left, rc.bottom - 1),
                             CPoint(rc.right - 1, rc.bottom - 1)})
        pDC->SetPixel(pt.x, pt.y, GetColor(51));
}

// The caption is exactly m_nCaptionHeight thick from rc's start and gets no band fill of its own,
// since DrawPane already painted the face.
void CXTPDockingPaneGripLinesTheme::DrawCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, CRect rc)
{
    const BOOL bVertical = pPane->IsCaptionVertical();
    CRect rcCaption = rc;
    DeflateRectOriented(&rcCaption, 3, 0, 3, 0, bVertical);
    if (bVertical)
        rcCaption.right = rcCaption.left + m_nCaptionHeight;
    else
        rcCaption.bottom = rcCaption.top + m_nCaptionHeight;
    CXTPDockingPane* pSelected = pPane->GetSelected();
    DrawCaptionPart(pDC, pPane, rcCaption, pSelected ? pSelected->GetTitle() : CString(),
                    m_bHighlightActiveCaption && pPane->IsActive(), bVertical);
}

// Buttons are drawn in black, and the title colour ignores the active flag; only the grip lines
// change with it.
void CXTPDockingPaneGripLinesTheme::DrawCaptionPart(CDC* pDC, CXTPDockingPaneElement* pElement, CRect rc,
                                                    const CString& strTitle, BOOL bActive, BOOL bVertical)
{
    DrawCaptionButtons(pDC, pElement->GetCaptionButtons(), &rc, RGB(0, 0, 0), 16, 0, bVertical);
    pDC->SetTextColor(TitleColor(this, pElement, GetColor(18)));
    DeflateRectOriented(&rc, 2, 0, 2, 0, bVertical);
    DrawCaptionIcon(pDC, pElement, &rc, bVertical);
    const int nWidth = DrawCaptionText(pDC, strTitle, rc, bVertical, TRUE);
    // Four grip lines from after the title to the caption's end.
    const int nStart = (bVertical ? rc.top : rc.left) + (nWidth ? nWidth + 4 : 0);
    const int nEnd = bVertical ? rc.bottom : rc.right;
    if (nStart >= nEnd)
        return;
    const COLORREF clr = GetColor(bActive ? 18 : 38);
    const CPoint c = rc.CenterPoint();
    // Four 1-pixel lines at offsets -3, -1, 1 and 3 from the centre; with c.y 10 they fall on rows
    // 7, 9, 11 and 13.
    for (int d : {-3, -1, 1, 3})
    {
        if (bVertical)
            DrawLine(pDC, c.x + d, nStart, c.x + d, nEnd, clr);
        else
            DrawLine(pDC, nStart, c.y + d, nEnd, c.y + d, clr);
    }
}

// Face-coloured outer and inner rings around a 3-D middle ring, face colour 31 when active and 30
// otherwise; the band is deflated by 1, 2, 1, 1 before the caption is drawn.
void CXTPDockingPaneGripLinesTheme::DrawFloatingFrame(CDC* pDC, CXTPDockingPaneMiniWnd* pFrame, CRect rc)
{
    const BOOL bActive = m_bHighlightActiveCaption && pFrame->IsActive();
    const COLORREF clrFace = GetColor(bActive ? 31 : 30);
    pDC->Draw3dRect(rc, clrFace, clrFace);
    rc.DeflateRect(1, 1);
    pDC->Draw3dRect(rc, GetColor(20), GetColor(16));
    rc.DeflateRect(1, 1);
    pDC->Draw3dRect(rc, clrFace, clrFace);
    CRect rcBand(rc.left, rc.top, rc.right, rc.top + m_nCaptionHeight + 3);
    CXTPDoubleBufferDC dc(pDC->GetSafeHdc(), rcBand);
    dc.SetBkMode(TRANSPARENT);
    dc.FillSolidRect(rcBand, clrFace);
    rcBand.DeflateRect(1, 2, 1, 1);
    DrawCaptionPart(&dc, pFrame, rcBand, FrameTitle(pFrame), bActive, FALSE);
}

CXTPDockingPaneOfficeTheme::CXTPDockingPaneOfficeTheme()
{
    // Both strips use rounded tabs with XP-scheme colours and hot tracking; titles are bold with
    // padding 7.
    for (CXTPTabPaintManager* pTabs : {m_pTabPaintManager, m_pAutoHidePaintManager})
    {
        pTabs->SetAppearance(xtpTabAppearanceRounded);
        pTabs->SetColor(xtpTabColorXPScheme);
        pTabs->m_bHotTracking = TRUE;
    }
    m_nCaptionPadding = 7;
    m_bBoldCaption = TRUE;
    m_nCaptionButtonStyle = 2;
}

namespace
{
// Theme 2's colours per XP scheme (blue, olive, silver).
struct OfficeSchemeColors
{
    // The inactive start, end and factor form the inactive caption gradient and the background
    // fills caption bands; each field named with a number goes to that index of the colour array.
    COLORREF clrInactiveStart, clrInactiveEnd;
    float fInactiveFactor;
    COLORREF clrBackground;
    COLORREF clr38, clr39, clr40, clr41, clr43, clr31, clr32, clr33, clr36, clr30, clr47;
};

// RefreshMetrics picks a row with the scheme number minus one, so the rows must follow the scheme
// values from xpBlue to xpSilver.
const OfficeSchemeColors kOfficeSchemes[3] = {
    {RGB(221, 236, 254), RGB(129, 169, 226), 0.75f, RGB(216, 231, 252), RGB(39, 65, 118), RGB(106, 140, 203),
     RGB(109, 150, 208), RGB(246, 246, 246), RGB(0, 45, 150), RGB(255, 238, 194), RGB(0, 0, 128),
     RGB(254, 128, 62), RGB(255, 192, 111), RGB(158, 190, 245), RGB(0, 0, 0)},
    {RGB(244, 247, 222), RGB(183, 198, 145), 0.3f, RGB(226, 231, 191), RGB(81, 94, 51), RGB(96, 128, 88),
     RGB(159, 174, 122), RGB(244, 244, 238), RGB(117, 141, 94), RGB(255, 238, 194), RGB(63, 93, 56),
     RGB(254, 128, 62), RGB(255, 192, 111), RGB(217, 217, 167), RGB(0, 0, 0)},
    {RGB(249, 249, 255), RGB(156, 155, 183), 0.75f, RGB(223, 223, 234), RGB(84, 84, 117), RGB(110, 109, 143),
     RGB(168, 167, 190), RGB(253, 250, 255), RGB(124, 124, 148), RGB(255, 238, 194), RGB(75, 75, 111),
     RGB(254, 128, 62), RGB(255, 192, 111), RGB(215, 215, 229), RGB(0, 0, 0)},
};

// The array must hold at least 51 colours, since index 50 is written; indices 37 and 50 take the
// same value as 32.
void ApplyOfficeColumn(COLORREF* pColors, const OfficeSchemeColors& c)
{
    pColors[38] = c.clr38;
    pColors[39] = c.clr39;
    pColors[40] = c.clr40;
    pColors[41] = c.clr41;
    pColors[43] = c.clr43;
    pColors[31] = c.clr31;
    pColors[32] = pColors[37] = pColors[50] = c.clr32;
    pColors[33] = c.clr33;
    pColors[36] = c.clr36;
    pColors[30] = c.clr30;
    pColors[47] = c.clr47;
}
}  // namespace

// m_nColorScheme 5 follows the scheme in force, which is xpNone when schemes are disabled, 4
// follows the detected scheme, and any other value is used as the scheme itself.
int CXTPDockingPaneOfficeTheme::GetOfficeScheme() const
{
    if (m_nColorScheme == 5)
        return SchemeInForce();
    if (m_nColorScheme == 4)
        return GetColorTable()->GetDetectedXPScheme();
    return m_nColorScheme;
}

void CXTPDockingPaneOfficeTheme::RefreshMetrics()
{
    CXTPDockingPaneFlatCaptionTheme::RefreshMetrics();
    // System-based defaults: an inactive gradient mixing colours 15 and 5, colour 18 text for both
    // states and a solid active caption in colour 36.
    m_clrInactiveCaption.SetStandardColors(CXTPColorTable::MixColors(GetColor(15), GetColor(5), 205), GetColor(15),
                                           0.5f);
    m_clrInactiveCaptionText.SetStandardValue(GetColor(18));
    m_clrActiveCaptionText.SetStandardValue(GetColor(18));
    m_clrActiveCaption.SetStandardColor(GetColor(36));
    // In low-colour mode both captions become solid colours and the active text changes, unless a
    // scheme row below replaces them.
    if (CXTPColorTable::IsLowColor(nullptr))
    {
        m_clrInactiveCaption.SetStandardColor(GetColor(15));
        m_clrActiveCaption.SetStandardColor(GetColor(13));
        m_clrActiveCaptionText.SetStandardValue(GetColor(14));
    }
    const int nScheme = GetOfficeScheme();
    // Only values from xpBlue to xpSilver apply a row; anything else keeps the system-based
    // colours and leaves m_bLunaColors unset here.
    if (nScheme < xpBlue || nScheme > xpSilver)
        return;
    const OfficeSchemeColors& c = kOfficeSchemes[nScheme - 1];
    m_clrInactiveCaption.SetStandardColors(c.clrInactiveStart, c.clrInactiveEnd, c.fInactiveFactor);
    m_clrBackground.SetStandardValue(c.clrBackground);
    // The splitter keeps colour 38 as it was before the scheme's column.
    m_clrSplitter.SetStandardValue(GetColor(38));
    ApplyOfficeColumn(m_arrColor, c);
    // Marks the scheme colours as applied; OfficePlain's refresh branches on this flag.
    m_bLunaColors = TRUE;
    m_clrActiveCaption.SetStandardColors(RGB(255, 213, 140), RGB(255, 166, 76), 0.5f);
    // The active caption gets a fixed gradient whatever the scheme, and the splitter gradient
    // follows the colour table's second gradient.
    m_clrSplitterGradient.SetStandardFrom(GetColorTable()->grcGradient[1]);
}

CRect CXTPDockingPaneOfficeTheme::GetCaptionGripperRect(const CXTPDockingPaneTabbedContainer*)
{
    // Always a 10-pixel-wide strip at the origin, caption height tall, whatever the container.
    return CRect(0, 0, 10, m_nCaptionHeight);
}

void CXTPDockingPaneOfficeTheme::DrawCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, CRect rc)
{
    const BOOL bVertical = pPane->IsCaptionVertical();
    CRect rcCaption = rc;
    // No margin: the band is caption height + 3 thick from rc's edge, and DrawCaptionBand paints
    // all of it.
    if (bVertical)
        rcCaption.right = rc.left + m_nCaptionHeight + 3;
    else
        rcCaption.bottom = rc.top + m_nCaptionHeight + 3;
    CXTPDockingPane* pSelected = pPane->GetSelected();
    DrawCaptionBand(pDC, pPane, rcCaption, pSelected ? pSelected->GetTitle() : CString(),
                    m_bHighlightActiveCaption && pPane->IsActive(), bVertical);
}

void CXTPDockingPaneOfficeTheme::DrawCaptionBand(CDC* pDC, CXTPDockingPaneElement* pElement, CRect rc,
                                                 const CString& strTitle, BOOL bActive, BOOL bVertical)
{
    // Active captions use the active gradient, others the inactive one.
    const CXTPGradientValue& gradient = bActive ? m_clrActiveCaption : m_clrInactiveCaption;
    if (m_bRoundedCaption)
    {
        // The rounded band is moved 1 pixel in at its start, over a background fill.
        if (bVertical)
            rc.top += 1;
        else
            rc.left += 1;
        pDC->FillSolidRect(rc, m_clrBackground);
        // The four corner pixels stay in the background colour.
        CRgn rgnClip;
        rgnClip.CreateRectRgnIndirect(&rc);
        for (const CPoint& pt : {rc.TopLeft(), CPoint(rc.right - 1, rc.top), CPoint(rc.left, rc.bottom - 1),
                                 CPoint(rc.right - 1, rc.bottom - 1)})
        {
            CRgn rgnCorner;
            rgnCorner.CreateRectRgn(pt.x, pt.y, pt.x + 1, pt.y + 1);
            rgnClip.CombineRgn(&rgnClip, &rgnCorner, RGN_DIFF);
        }
        const int nSaved = pDC->SaveDC();
        pDC->SelectClipRgn(&rgnClip, RGN_AND);
        GetDrawKit()->GradientFillValue(pDC, &rc, gradient, bVertical);
        pDC->RestoreDC(nSaved);
    }
    else
    {
        GetDrawKit()->GradientFillValue(pDC, &rc, gradient, bVertical);
        // The square band gets three 1-pixel edges in colour 54 and stays open on the far side
        // across its thickness: the bottom when horizontal, the right when vertical.
        const COLORREF clr = GetColor(54);
        if (bVertical)
        {
            DrawLine(pDC, rc.left, rc.top, rc.right, rc.top, clr);
            DrawLine(pDC, rc.left, rc.top, rc.left, rc.bottom, clr);
            DrawLine(pDC, rc.left, rc.bottom - 1, rc.right, rc.bottom - 1, clr);
        }
        else
        {
            DrawLine(pDC, rc.left, rc.top, rc.left, rc.bottom, clr);
            DrawLine(pDC, rc.left, rc.top, rc.right, rc.top, clr);
            DrawLine(pDC, rc.right - 1, rc.top, rc.right - 1, rc.bottom, clr);
        }
    }
    DrawCaptionPart(pDC, pElement, rc, strTitle, bActive, bVertical);
}

void CXTPDockingPaneOfficeTheme::DrawCaptionPart(CDC* pDC, CXTPDockingPaneElement* pElement, CRect rc,
                                                 const CString& strTitle, BOOL bActive, BOOL bVertical)
{
    const COLORREF clr = bActive ? m_clrActiveCaptionText.GetColor() : m_clrInactiveCaptionText.GetColor();
    // Four pixels come off the far end before the buttons are placed.
    if (bVertical)
        rc.bottom -= 4;
    else
        rc.right -= 4;
    DrawCaptionButtons(pDC, pElement->GetCaptionButtons(), &rc, clr, 16, 0, bVertical);
    // Dots only when the gripper is on and the caption is over 8 pixels long; afterwards the title
    // start moves 8 pixels past them.
    if (m_bCaptionGripper && (bVertical ? rc.Height() : rc.Width()) > 8)
    {
        // A column of dots 6 pixels in from the start.
        const int nAt = (bVertical ? rc.top : rc.left) + 6;
        const int nFrom = (bVertical ? rc.left : rc.top) + 4;
        const int nTo = (bVertical ? rc.right : rc.bottom) - 3;
        // A dot every 4 pixels across the caption from 4 in to 3 before the end; for a horizontal
        // rc from row 0 to 22, dots fall at rows 4, 8, 12 and 16.
        for (int p = nFrom; p + 2 <= nTo; p += 4)
        {
            const int x = bVertical ? p : nAt;
            const int y = bVertical ? nAt : p;
            pDC->FillSolidRect(x, y, 2, 2, GetColor(5));
            // Colour 38 is drawn one pixel up and left over the colour 5 dot, so only part of the
            // lower dot stays visible.
            pDC->FillSolidRect(x - 1, y - 1, 2, 2, GetColor(38));
        }
        if (bVertical)
            rc.top += 8;
        else
            rc.left += 8;
    }
    // The title uses the caption text colour unless the pane is disabled; the icon and title then
    // start 6 pixels in.
    pDC->SetTextColor(TitleColor(this, pElement, clr));
    DeflateRectOriented(&rc, 6, 1, 2, 0, bVertical);
    DrawCaptionIcon(pDC, pElement, &rc, bVertical);
    DrawCaptionText(pDC, strTitle, rc, bVertical);
}

void CXTPDockingPaneOfficeTheme::DrawFloatingFrame(CDC* pDC, CXTPDockingPaneMiniWnd* pFrame, CRect rc)
{
    // Three 1-pixel rings in colour 43, then the caption band inside them with no further inset.
    for (int i = 0; i < 3; i++)
    {
        pDC->Draw3dRect(rc, GetColor(43), GetColor(43));
        rc.DeflateRect(1, 1);
    }
    CRect rcBand(rc.left, rc.top, rc.right, rc.top + m_nCaptionHeight + 3);
    CXTPDoubleBufferDC dc(pDC->GetSafeHdc(), rcBand);
    dc.SetBkMode(TRANSPARENT);
    dc.FillSolidRect(rcBand, m_clrBackground);
    DrawCaptionBand(&dc, pFrame, rcBand, FrameTitle(pFrame), m_bHighlightActiveCaption && pFrame->IsActive(), FALSE);
}

// Theme 10.

CXTPDockingPaneOffice2007Theme::CXTPDockingPaneOffice2007Theme()
{
    // Square captions, splitter style 0x8, and both strips in the Office2007 appearance with hot
    // tracking and a button margin.
    m_bRoundedCaption = FALSE;
    m_dwSplitterStyle = 0x8;
    for (CXTPTabPaintManager* pTabs : {m_pTabPaintManager, m_pAutoHidePaintManager})
    {
        pTabs->SetAppearance(xtpTabAppearanceOffice2007);
        pTabs->m_bHotTracking = TRUE;
        pTabs->m_rcButtonMargin = CRect(2, 1, 2, 1);
    }
}

void CXTPDockingPaneOffice2007Theme::RefreshMetrics()
{
    // The base refresh runs first, so loaded resources or the built-in values below replace its
    // scheme colours.
    CXTPDockingPaneOfficeTheme::RefreshMetrics();
    CXTPOffice2007Resources* pResources = GetOffice2007Resources();
    // With resources loaded, colours come from named resource entries and the method returns
    // early; the splitter colour copies the frame colour just read.
    if (pResources && pResources->IsLoaded())
    {
        m_arrColor[54] = pResources->GetColor("Window", "WindowFrame");
        m_arrColor[51] = pResources->GetColor("Window", "ButtonFace");
        m_arrColor[20] = pResources->GetColor("Window", "EdgeHighLightColor");
        m_clrBackground.SetStandardValue(pResources->GetColor("DockingPane", "Splitter"));
        m_clrSplitter.SetStandardValue(m_arrColor[54]);
        m_arrColor[38] = pResources->GetColor("Toolbar", "ToolbarGripper");
        m_arrColor[43] = pResources->GetColor("Toolbar", "MenuPopupBorder");
        m_bLunaColors = TRUE;
        m_clrSplitterGradient.SetStandardColors(pResources->GetColor("DockingPane", "SplitterLight"),
                                                pResources->GetColor("DockingPane", "SplitterDark"), 0.5f);
        m_clrInactiveCaption.SetStandardColors(pResources->GetColor("DockingPane", "NormalCaptionLight"),
                                               pResources->GetColor("DockingPane", "NormalCaptionDark"), 0.5f);
        m_clrInactiveCaptionText.SetStandardValue(pResources->GetColor("DockingPane", "NormalCaptionText"));
        m_clrActiveCaption.SetStandardColors(pResources->GetColor("DockingPane", "ActiveCaptionLight"),
                                             pResources->GetColor("DockingPane", "ActiveCaptionDark"), 0.5f);
        m_clrActiveCaptionText.SetStandardValue(pResources->GetColor("DockingPane", "ActiveCaptionText"));
        return;
    }
    // The built-in blue look.
    m_arrColor[54] = RGB(101, 147, 207);
    m_arrColor[51] = RGB(191, 219, 255);
    m_arrColor[20] = RGB(255, 255, 255);
    m_clrInactiveCaption.SetStandardColors(RGB(227, 239, 255), RGB(175, 210, 255), 0.25f);
    m_clrBackground.SetStandardValue(RGB(216, 231, 252));
    // Without resources the blue row is applied first, then the splitter reads colour 38, so it
    // gets the row's value, not the earlier one.
    ApplyOfficeColumn(m_arrColor, kOfficeSchemes[0]);
    m_clrSplitter.SetStandardValue(m_arrColor[38]);
    m_clrSplitterGradient.SetStandardColors(RGB(190, 218, 254), RGB(100, 143, 203), 0.5f);
    m_bLunaColors = TRUE;
    m_clrActiveCaption.SetStandardColors(RGB(255, 231, 162), RGB(255, 166, 76), 0.5f);
    m_clrActiveCaptionText.SetStandardValue(RGB(8, 55, 114));
    m_clrInactiveCaptionText.SetStandardValue(RGB(8, 55, 114));
}

void CXTPDockingPaneOffice2007Theme::DrawCaptionBand(CDC* pDC, CXTPDockingPaneElement* pElement, CRect rc,
                                                     const CString& strTitle, BOOL bActive, BOOL bVertical)
{
    // The band ignores the rounded flag: always a gradient with edge lines.
    GetDrawKit()->GradientFillValue(pDC, &rc, bActive ? m_clrActiveCaption : m_clrInactiveCaption, bVertical);
    const COLORREF clrFrame = GetColor(54);
    const COLORREF clrLight = GetColor(20);
    // Frame-coloured outer edges with a light line one pixel inside two of them; the third frame
    // edge is the far end along the caption, and the far side across it stays open.
    if (bVertical)
    {
        DrawLine(pDC, rc.left, rc.top, rc.left, rc.bottom, clrFrame);
        DrawLine(pDC, rc.left + 1, rc.top, rc.left + 1, rc.bottom, clrLight);
        DrawLine(pDC, rc.left, rc.top, rc.right, rc.top, clrFrame);
        DrawLine(pDC, rc.left, rc.top + 1, rc.right, rc.top + 1, clrLight);
        DrawLine(pDC, rc.left, rc.bottom - 1, rc.right, rc.bottom - 1, clrFrame);
    }
    else
    {
        DrawLine(pDC, rc.left, rc.top, rc.right, rc.top, clrFrame);
        DrawLine(pDC, rc.left, rc.top + 1, rc.right, rc.top + 1, clrLight);
        DrawLine(pDC, rc.left, rc.top, rc.left, rc.bottom, clrFrame);
        DrawLine(pDC, rc.left + 1, rc.top + 1, rc.left + 1, rc.bottom, clrLight);
        DrawLine(pDC, rc.right - 1, rc.top, rc.right - 1, rc.bottom, clrFrame);
    }
    DrawCaptionPart(pDC, pElement, rc, strTitle, bActive, bVertical);
}

// Theme 7.

CXTPDockingPaneOfficePlainTheme::CXTPDockingPaneOfficePlainTheme()
{
    // Square captions without the dot gripper and with padding 3.
    m_bCaptionGripper = FALSE;
    m_bRoundedCaption = FALSE;
    m_nCaptionPadding = 3;
}

void CXTPDockingPaneOfficePlainTheme::RefreshMetrics()
{
    CXTPDockingPaneOfficeTheme::RefreshMetrics();
    // Starts from the icon-title font but replaces its face, weight and height; a positive height
    // selects by cell height.
    if (m_bUseSystemFont)
    {
        // Set as a font of its own, so later refreshes keep it.
        LOGFONTA lf = {};
        ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0);
        CopyStringToBuffer(lf.lfFaceName, LF_FACESIZE, "Arial");
        lf.lfWeight = FW_BOLD;
        lf.lfHeight = 20;
        SetCaptionFont(&lf, FALSE);
    }
    // m_bLunaColors is set only when a scheme row was applied; then inactive captions follow the
    // colour table's first gradient with white text.
    if (!m_bLunaColors)
    {
        m_clrInactiveCaption.SetStandardColors(CXTPColorTable::MixColors(GetColor(16), GetColor(5), 205),
                                               GetColor(16), 0.5f);
    }
    else
    {
        m_clrInactiveCaption.SetStandardFrom(GetColorTable()->grcGradient[0]);
        m_clrInactiveCaptionText.SetStandardValue(RGB(255, 255, 255));
    }
}

CXTPDockingPaneExplorerTheme::CXTPDockingPaneExplorerTheme()
{
    // Both strips use 3-D tabs with visual-style colours and hot tracking; captions use gradients,
    // padding 7 and button style 3.
    for (CXTPTabPaintManager* pTabs : {m_pTabPaintManager, m_pAutoHidePaintManager})
    {
        pTabs->SetAppearance(xtpTabAppearance3D);
        pTabs->SetColor(xtpTabColorVisualStyles);
        pTabs->m_bHotTracking = TRUE;
    }
    m_bGradientCaption = TRUE;
    m_nCaptionPadding = 7;
    m_nCaptionButtonStyle = 3;
}

BOOL CXTPDockingPaneExplorerTheme::IsWindowStyled()
{
    // When this is false, each draw method falls back to the flat-caption version.
    return m_themeWindow.GetThemeHandle() && m_themeWindow.IsVisualStylesActive();
}

void CXTPDockingPaneExplorerTheme::DrawCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, CRect rc)
{
    if (!IsWindowStyled())
    {
        CXTPDockingPaneFlatCaptionTheme::DrawCaption(pDC, pPane, rc);
        return;
    }
    const BOOL bVertical = pPane->IsCaptionVertical();
    const BOOL bActive = m_bHighlightActiveCaption && pPane->IsActive();
    // A styled caption is caption height + 1 thick from rc's edge, with no margin and no band
    // fill.
    CRect rcCaption = bVertical ? CRect(rc.left, rc.top, rc.left + m_nCaptionHeight + 1, rc.bottom)
                                : CRect(rc.left, rc.top, rc.right, rc.top + m_nCaptionHeight + 1);
    // Theme state 1 for an active caption and 2 for an inactive one, unclipped.
    m_themeWindow.DrawThemeBackground(pDC->GetSafeHdc(), kWindowSmallCaption, bActive ? 1 : 2, &rcCaption, nullptr);
    CXTPDockingPane* pSelected = pPane->GetSelected();
    DrawCaptionPart(pDC, pPane, rcCaption, pSelected ? pSelected->GetTitle() : CString(), bActive, bVertical);
}

void CXTPDockingPaneExplorerTheme::DrawCaptionPart(CDC* pDC, CXTPDockingPaneElement* pElement, CRect rc,
                                                   const CString& strTitle, BOOL bActive, BOOL bVertical)
{
    if (!IsWindowStyled())
    {
        CXTPDockingPaneFlatCaptionTheme::DrawCaptionPart(pDC, pElement, rc, strTitle, bActive, bVertical);
        return;
    }
    // Colour 9 when active and 19 otherwise, for buttons and title alike.
    const COLORREF clr = GetColor(bActive ? 9 : 19);
    if (bVertical)
        rc.bottom -= 2;
    else
        rc.right -= 2;
    DrawCaptionButtons(pDC, pElement->GetCaptionButtons(), &rc, clr, 16, 3, bVertical);
    pDC->SetTextColor(TitleColor(this, pElement, clr));
    DeflateRectOriented(&rc, 4, 1, 0, 0, bVertical);
    DrawCaptionIcon(pDC, pElement, &rc, bVertical);
    DrawCaptionText(pDC, strTitle, rc, bVertical);
}

void CXTPDockingPaneExplorerTheme::DrawFloatingFrame(CDC* pDC, CXTPDockingPaneMiniWnd* pFrame, CRect rc)
{
    if (!IsWindowStyled())
    {
        CXTPDockingPaneFlatCaptionTheme::DrawFloatingFrame(pDC, pFrame, rc);
        return;
    }
    const BOOL bActive = m_bHighlightActiveCaption && pFrame->IsActive();
    const int nState = bActive ? 1 : 2;
    const HDC hDC = pDC->GetSafeHdc();
    // Three-pixel borders on the left, right and bottom; the caption band, 5 pixels taller than
    // the caption, covers the top.
    const CRect rcLeft(rc.left, rc.top, rc.left + 3, rc.bottom);
    const CRect rcRight(rc.right - 3, rc.top, rc.right, rc.bottom);
    const CRect rcBottom(rc.left, rc.bottom - 3, rc.right, rc.bottom);
    m_themeWindow.DrawThemeBackground(hDC, kWindowSmallFrameLeft, nState, &rcLeft, nullptr);
    m_themeWindow.DrawThemeBackground(hDC, kWindowSmallFrameRight, nState, &rcRight, nullptr);
    m_themeWindow.DrawThemeBackground(hDC, kWindowSmallFrameBottom, nState, &rcBottom, nullptr);
    CRect rcBand(rc.left, rc.top, rc.right, rc.top + m_nCaptionHeight + 5);
    CXTPDoubleBufferDC dc(hDC, rcBand);
    dc.SetBkMode(TRANSPARENT);
    m_themeWindow.DrawThemeBackground(dc.GetSafeHdc(), kWindowSmallCaption, nState, &rcBand, nullptr);
    // The band's caption content is inset 3 pixels at each side to match the side borders.
    rcBand.DeflateRect(3, 0);
    DrawCaptionPart(&dc, pFrame, rcBand, FrameTitle(pFrame), bActive, FALSE);
}

// Theme 6.

CXTPDockingPaneGradientCaptionTheme::CXTPDockingPaneGradientCaptionTheme()
{
    m_pTabPaintManager->SetAppearance(xtpTabAppearanceRounded);
    // Smooth corners are turned off only when the installed appearance set is a
    // CXTPTabAppearanceStyle2; otherwise the set is left unchanged.
    if (auto* pSet = dynamic_cast<CXTPTabAppearanceStyle2*>(m_pTabPaintManager->GetAppearanceSet()))
        pSet->m_bSmoothCorners = FALSE;
    m_pTabPaintManager->m_bDisableLunaColors = TRUE;
    // Container tabs get the container colour set, which gives the selected tab a window-coloured
    // face, with no hot tracking and client frame style 2.
    m_pTabPaintManager->SetColorSet(NewTabColorSet(TRUE));
    m_pTabPaintManager->m_bHotTracking = FALSE;
    m_pTabPaintManager->m_nClientFrame = 2;

    m_pAutoHidePaintManager->m_bDisableLunaColors = TRUE;
    m_pAutoHidePaintManager->SetAppearance(xtpTabAppearanceRounded);
    if (auto* pSet = dynamic_cast<CXTPTabAppearanceStyle2*>(m_pAutoHidePaintManager->GetAppearanceSet()))
        pSet->m_bSmoothCorners = FALSE;
    m_pAutoHidePaintManager->SetColorSet(NewTabColorSet(FALSE));
    m_pAutoHidePaintManager->m_bHotTracking = FALSE;
    // Auto-hide tabs get the non-container colour set and are sized to their content.
    m_pAutoHidePaintManager->SetLayout(xtpTabLayoutContentLength);

    m_rcCaptionMargin = CRect(0, 0, 0, 0);
    m_bGradientCaption = TRUE;
    m_bBoldCaption = FALSE;
    m_nColorScheme = 0;
    m_dwSplitterStyle = 0x4;
}

void CXTPDockingPaneGradientCaptionTheme::RefreshMetrics()
{
    CXTPDockingPaneFlatCaptionTheme::RefreshMetrics();
    // Inactive text starts as colour 19; blue, olive and silver switch it to black along with
    // their own gradients.
    m_clrInactiveCaptionText.SetStandardValue(GetColor(19));
    const XPScheme scheme = SchemeInForce();
    if (scheme == xpBlue || scheme == xpOlive)
    {
        m_clrSplitterGradient.SetStandardColors(RGB(229, 229, 215), RGB(244, 241, 231));
        m_clrInactiveCaption.SetStandardColors(RGB(216, 215, 198), RGB(238, 239, 229));
        m_clrInactiveCaptionText.SetStandardValue(RGB(0, 0, 0));
    }
    else if (scheme == xpSilver)
    {
        m_clrSplitterGradient.SetStandardColors(RGB(215, 215, 229), RGB(243, 243, 247));
        m_clrInactiveCaption.SetStandardColors(RGB(224, 224, 235), RGB(242, 242, 246));
        // Only silver also changes the active caption gradient.
        m_clrActiveCaption.SetStandardColors(RGB(160, 158, 186), RGB(224, 225, 235));
        m_clrInactiveCaptionText.SetStandardValue(RGB(0, 0, 0));
    }
}

CXTPDockingPaneContainerTabsTheme::CXTPDockingPaneContainerTabsTheme()
{
    // Both strips use symmetric slanted tabs, and both get container-style colour sets.
    m_pTabPaintManager->SetAppearance(xtpTabAppearanceSymmetricSlanted);
    m_pTabPaintManager->SetColorSet(NewTabColorSet(TRUE));
    m_pAutoHidePaintManager->SetAppearance(xtpTabAppearanceSymmetricSlanted);
    m_pAutoHidePaintManager->SetColorSet(NewTabColorSet(TRUE));
}

// Theme 9.

CXTPDockingPaneBorderedCaptionTheme::CXTPDockingPaneBorderedCaptionTheme()
{
    // The installed appearance sets draw; the appearance number stays 9.
    m_pAutoHidePaintManager->SetAppearanceSet(NewStyle2(FALSE, FALSE, TRUE));
    // Auto-hide tabs do not use the container flag and only fill the selected face, so
    // FillItemFace returns -1 for every auto-hide tab.
    auto* pAutoHideColors = new CXTPDockingPaneTabColorSetPlain();
    pAutoHideColors->m_bContainerTabs = FALSE;
    pAutoHideColors->m_bSelectedFaceOnly = TRUE;
    m_pAutoHidePaintManager->SetColorSet(pAutoHideColors);
    m_pAutoHidePaintManager->m_bRotateSideIcons = TRUE;

    // Container tabs use flat unselected tabs and fill only the selected tab's face; client frame
    // style 1 with a 1-pixel top client margin.
    m_pTabPaintManager->SetAppearanceSet(NewStyle2(FALSE, TRUE, TRUE));
    auto* pTabColors = new CXTPDockingPaneTabColorSetPlain();
    pTabColors->m_bContainerTabs = TRUE;
    pTabColors->m_bSelectedFaceOnly = TRUE;
    m_pTabPaintManager->SetColorSet(pTabColors);
    m_pTabPaintManager->m_nClientFrame = 1;
    m_pTabPaintManager->m_rcClientMargin.top = 1;
}

void CXTPDockingPaneBorderedCaptionTheme::RefreshMetrics()
{
    CXTPDockingPaneGradientCaptionTheme::RefreshMetrics();
    // Solid captions from colours 3 and 2 replace the gradient-caption theme's colours; the border
    // starts as colour 16.
    m_clrInactiveCaption.SetStandardColor(GetColor(3));
    m_clrActiveCaption.SetStandardColor(GetColor(2));
    m_clrCaptionBorder = GetColor(16);
    // Each XP scheme sets its own caption colours and black inactive text; only silver changes the
    // border; xpNone keeps the system colours.
    switch (SchemeInForce())
    {
    case xpBlue:
        m_clrInactiveCaption.SetStandardColor(RGB(204, 199, 186));
        m_clrActiveCaption.SetStandardColors(RGB(59, 128, 237), RGB(49, 106, 197));
        m_clrInactiveCaptionText.SetCustomValue(RGB(0, 0, 0));
        break;
    case xpOlive:
        m_clrInactiveCaption.SetStandardColor(RGB(204, 199, 186));
        m_clrActiveCaption.SetStandardColors(RGB(182, 195, 146), RGB(145, 160, 117));
        m_clrInactiveCaptionText.SetCustomValue(RGB(0, 0, 0));
        break;
    case xpSilver:
        m_clrInactiveCaption.SetStandardColor(RGB(240, 240, 245));
        m_clrActiveCaption.SetStandardColors(RGB(211, 212, 221), RGB(166, 165, 191));
        m_clrInactiveCaptionText.SetCustomValue(RGB(0, 0, 0));
        m_clrCaptionBorder = RGB(145, 155, 156);
        break;
    default:
        break;
    }
}

COLORREF CXTPDockingPaneBorderedCaptionTheme::DrawCaptionBackground(CDC* pDC, CXTPDockingPaneElement*, CRect rc,
                                                                    BOOL bActive, BOOL bVertical)
{
    // Across the caption's thickness: top to bottom, or left to right.
    GetDrawKit()->GradientFillValue(pDC, &rc, bActive ? m_clrActiveCaption : m_clrInactiveCaption, bVertical);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, m_clrCaptionBorder);
    CXTPPenGuard guard(pDC, &pen);
    if (bVertical)
    {
        // The four points trace three edges, leaving the far side across the caption open: the
        // right for vertical, the bottom for horizontal. Polyline leaves out the last point's
        // pixel.
        const POINT pts[] = {{rc.right, rc.bottom - 1}, {rc.left, rc.bottom - 1}, {rc.left, rc.top}, {rc.right, rc.top}};
        pDC->Polyline(pts, 4);
    }
    else
    {
        const POINT pts[] = {{rc.left, rc.bottom}, {rc.left, rc.top}, {rc.right - 1, rc.top}, {rc.right - 1, rc.bottom - 1}};
        pDC->Polyline(pts, 4);
    }
    // Returns the text colour for the caption's state.
    return bActive ? m_clrActiveCaptionText.GetColor() : m_clrInactiveCaptionText.GetColor();
}

CXTPDockingPanePaintManager* CreateDockingPaneTheme(int nTheme)
{
    // Numbers 1 to 10 pick a theme; 0 and any other value give the default theme, so a new object
    // is returned for every input.
    switch (nTheme)
    {
    case 1:
        return new CXTPDockingPaneFlatCaptionTheme();
    case 2:
        return new CXTPDockingPaneOfficeTheme();
    case 3:
        return new CXTPDockingPaneExplorerTheme();
    case 4:
        return new CXTPDockingPaneGripperTheme();
    case 5:
        return new CXTPDockingPaneGripLinesTheme();
    case 6:
        return new CXTPDockingPaneGradientCaptionTheme();
    case 7:
        return new CXTPDockingPaneOfficePlainTheme();
    case 8:
        return new CXTPDockingPaneRebarTheme();
    case 9:
        return new CXTPDockingPaneBorderedCaptionTheme();
    case 10:
        return new CXTPDockingPaneOffice2007Theme();
    default:
        return new CXTPDockingPaneDefaultTheme();
    }
}
