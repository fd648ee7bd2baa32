#include "CXTPDockingPaneTheme.h"

#include "CXTPDockingPane.h"
#include "CXTPDockingPaneAutoHidePanel.h"
#include "CXTPDockingPaneTabbedContainer.h"
#include "CXTPDrawKit.h"
#include "CXTPFontGuard.h"
#include "CXTPTabAppearanceSet.h"
#include "CXTPTabManagerItem.h"
#include "CXTPTabPaintManager.h"

namespace
{
XPScheme SchemeInForce()
{
    CXTPColorTable* pTable = GetColorTable();
    return pTable->IsXPSchemeDisabled() ? xpNone : pTable->GetCurrentXPScheme();
}

CXTPDockingPaneTabColorSet* NewTabColorSet(BOOL bContainerTabs)
{
    auto* pSet = new CXTPDockingPaneTabColorSet();
    pSet->m_bContainerTabs = bContainerTabs;
    return pSet;
}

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
    CXTPTabColorSetDefault::RefreshMetrics();
    if (GetAppearance() == xtpTabAppearanceRectangles)
    {
        m_clrSelectedText.SetStandardValue(::GetSysColor(COLOR_3DDKSHADOW));
        m_clrNormalText.SetStandardValue(::GetSysColor(COLOR_3DDKSHADOW));
    }
}

void CXTPDockingPaneTabColorSet::RefreshMetrics()
{
    CXTPTabColorSetXPScheme::RefreshMetrics();
    if (m_bContainerTabs)
    {
        m_clrSelectedFace.SetStandardValue(::GetSysColor(COLOR_WINDOW));
        m_clrSelectedText.SetStandardValue(::GetSysColor(COLOR_WINDOWTEXT));
    }
    else
    {
        m_clrSelectedText.SetStandardValue(::GetSysColor(COLOR_3DDKSHADOW));
    }
    m_clrHeaderFace.SetStandardColors(
        ::GetSysColor(COLOR_BTNFACE),
        CXTPColorTable::MixColors(::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_WINDOW), 205), 0.5f);
    m_clrNormalText.SetStandardValue(::GetSysColor(COLOR_3DDKSHADOW));
    m_bGradientFaces = FALSE;
    m_bSchemeColors = FALSE;
    const XPScheme scheme = SchemeInForce();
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
    if (scheme != xpNone)
    {
        m_bGradientFaces = TRUE;
        m_clrInnerLight2.SetStandardValue(RGB(255, 255, 255));
    }
    m_clrPanelFace.SetStandardFrom(m_clrHeaderFace);
}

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
        pWnd = CWnd::FromHandle(::WindowFromDC(pDC->GetSafeHdc()));
        pSite = pWnd ? pWnd->GetParent() : nullptr;
    }
    CXTPDockingPanePaintManager::FillSiteGradient(pDC, rc, pWnd, pSite, &m_clrHeaderFace, TRUE);
}

COLORREF CXTPDockingPaneTabColorSet::FillItemFace(CDC* pDC, CRect rc, CXTPTabManagerItem* pItem)
{
    if (m_bSelectedFaceOnly && !(m_bContainerTabs && pItem->IsSelected()))
        return static_cast<COLORREF>(-1);
    if (m_bGradientFaces)
        return CXTPTabColorSetXPScheme::FillItemFace(pDC, rc, pItem);
    return CXTPTabColorSet::FillItemFace(pDC, rc, pItem);
}

void CXTPDockingPaneTabColorSetPlain::RefreshMetrics()
{
    CXTPDockingPaneTabColorSet::RefreshMetrics();
    m_bGradientFaces = FALSE;
    m_bSchemeColors = FALSE;
    if (SchemeInForce() != xpNone)
    {
        m_clrNormalText.SetStandardValue(RGB(113, 111, 100));
        if (!m_bContainerTabs)
            m_clrSelectedText.SetStandardValue(RGB(113, 111, 100));
    }
}

// Theme 0.

CXTPDockingPaneDefaultTheme::CXTPDockingPaneDefaultTheme()
{
    m_pAutoHidePaintManager->SetAppearance(xtpTabAppearance3D);
    m_pTabPaintManager->SetAppearance(xtpTabAppearance3D);
    m_nCaptionButtonStyle = 0;
}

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
    const CString strTitle = pSelected ? pSelected->GetTitle() : CString();
    DrawCaptionPart(pDC, pPane, rcCaption, strTitle, m_bHighlightActiveCaption && pPane->IsActive(), bVertical);
}

void CXTPDockingPaneDefaultTheme::DrawMarginCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, CRect rc)
{
    const BOOL bVertical = pPane->IsCaptionVertical();
    CRect rcCaption = rc;
    CRect rcBand = rc;
    if (bVertical)
    {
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

void CXTPDockingPaneDefaultTheme::DrawCaptionPart(CDC* pDC, CXTPDockingPaneElement* pElement, CRect rc,
                                                  const CString& strTitle, BOOL bActive, BOOL bVertical)
{
    pDC->FillSolidRect(rc, GetColor(bActive ? 2 : 3));
    if (bVertical)
        rc.bottom -= 2;
    else
        rc.right -= 2;
    DrawCaptionButtons(pDC, pElement->GetCaptionButtons(), &rc, GetColor(18), 14, 0, bVertical);
    CXTPDockingPane* pPane = GetSelectedPane(pElement);
    const BOOL bDisabled = pPane && !(pPane->GetEnableFlags() & PaneEnableWindow);
    pDC->SetTextColor(bDisabled ? GetColor(17) : GetColor(bActive ? 9 : 19));
    if (bVertical)
        rc.left += 1, rc.top += 4;
    else
        rc.left += 4, rc.top += 1;
    DrawCaptionIcon(pDC, pElement, &rc, bVertical);
    DrawCaptionText(pDC, strTitle, rc, bVertical);
}

CXTPDockingPaneGripperTheme::CXTPDockingPaneGripperTheme()
{
    m_nCaptionButtonStyle = 1;
}

CXTPDockingPaneRebarTheme::CXTPDockingPaneRebarTheme()
{
    m_nCaptionButtonStyle = 5;
    m_nCaptionPadding = 9;
    m_rcCaptionMargin = CRect(0, 0, 0, 0);
    m_bBoldCaption = FALSE;
}

// Theme 1 and the flat-caption family.

CXTPDockingPaneFlatCaptionTheme::CXTPDockingPaneFlatCaptionTheme()
{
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
    DrawCaptionBackground(pDC, pElement, rc, bActive, bVertical);
    const COLORREF clr = bActive ? m_clrActiveCaptionText.GetColor() : m_clrInactiveCaptionText.GetColor();
    if (bVertical)
        rc.bottom -= 2;
    else
        rc.right -= 2;
    DrawCaptionButtons(pDC, pElement->GetCaptionButtons(), &rc, clr, 14, 2, bVertical);
    CXTPDockingPane* pPane = GetSelectedPane(pElement);
    const BOOL bDisabled = pPane && !(pPane->GetEnableFlags() & PaneEnableWindow);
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
        DrawLine(pDC, rc.left + 1, rc.top, rc.right - 1, rc.top, clr);
        DrawLine(pDC, rc.left, rc.top + 1, rc.left, rc.bottom - 1, clr);
        DrawLine(pDC, rc.left + 1, rc.bottom - 1, rc.right - 1, rc.bottom - 1, clr);
        DrawLine(pDC, rc.right - 1, rc.top + 1, rc.right - 1, rc.bottom - 1, clr);
    }
    return GetColor(bActive ? 9 : 18);
}

CXTPDockingPaneGripLinesTheme::CXTPDockingPaneGripLinesTheme()
{
    m_pTabPaintManager->SetAppearance(xtpTabAppearanceStackedBars);
    m_pTabPaintManager->SetPosition(0);
    m_pAutoHidePaintManager->SetAppearance(xtpTabAppearanceRectangles);
    m_nCaptionPadding = 2;
    m_nCaptionButtonStyle = 2;
}

CXTPDockingPaneOfficeTheme::CXTPDockingPaneOfficeTheme()
{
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

CXTPDockingPaneOffice2007Theme::CXTPDockingPaneOffice2007Theme()
{
    m_bRoundedCaption = FALSE;
    m_dwSplitterStyle = 0x8;
    for (CXTPTabPaintManager* pTabs : {m_pTabPaintManager, m_pAutoHidePaintManager})
    {
        pTabs->SetAppearance(xtpTabAppearanceOffice2007);
        pTabs->m_bHotTracking = TRUE;
        pTabs->m_rcButtonMargin = CRect(2, 1, 2, 1);
    }
}

CXTPDockingPaneOfficePlainTheme::CXTPDockingPaneOfficePlainTheme()
{
    m_bCaptionGripper = FALSE;
    m_bRoundedCaption = FALSE;
    m_nCaptionPadding = 3;
}

CXTPDockingPaneExplorerTheme::CXTPDockingPaneExplorerTheme()
{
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

// Theme 6.

CXTPDockingPaneGradientCaptionTheme::CXTPDockingPaneGradientCaptionTheme()
{
    m_pTabPaintManager->SetAppearance(xtpTabAppearanceRounded);
    if (auto* pSet = dynamic_cast<CXTPTabAppearanceStyle2*>(m_pTabPaintManager->GetAppearanceSet()))
        pSet->m_bSmoothCorners = FALSE;
    m_pTabPaintManager->m_bDisableLunaColors = TRUE;
    m_pTabPaintManager->SetColorSet(NewTabColorSet(TRUE));
    m_pTabPaintManager->m_bHotTracking = FALSE;
    m_pTabPaintManager->m_nClientFrame = 2;

    m_pAutoHidePaintManager->m_bDisableLunaColors = TRUE;
    m_pAutoHidePaintManager->SetAppearance(xtpTabAppearanceRounded);
    if (auto* pSet = dynamic_cast<CXTPTabAppearanceStyle2*>(m_pAutoHidePaintManager->GetAppearanceSet()))
        pSet->m_bSmoothCorners = FALSE;
    m_pAutoHidePaintManager->SetColorSet(NewTabColorSet(FALSE));
    m_pAutoHidePaintManager->m_bHotTracking = FALSE;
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
        m_clrActiveCaption.SetStandardColors(RGB(160, 158, 186), RGB(224, 225, 235));
        m_clrInactiveCaptionText.SetStandardValue(RGB(0, 0, 0));
    }
}

CXTPDockingPaneContainerTabsTheme::CXTPDockingPaneContainerTabsTheme()
{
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
    auto* pAutoHideColors = new CXTPDockingPaneTabColorSetPlain();
    pAutoHideColors->m_bContainerTabs = FALSE;
    pAutoHideColors->m_bSelectedFaceOnly = TRUE;
    m_pAutoHidePaintManager->SetColorSet(pAutoHideColors);
    m_pAutoHidePaintManager->m_bRotateSideIcons = TRUE;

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
    m_clrInactiveCaption.SetStandardColor(GetColor(3));
    m_clrActiveCaption.SetStandardColor(GetColor(2));
    m_clrCaptionBorder = GetColor(16);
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
        const POINT pts[] = {{rc.right, rc.bottom - 1}, {rc.left, rc.bottom - 1}, {rc.left, rc.top}, {rc.right, rc.top}};
        pDC->Polyline(pts, 4);
    }
    else
    {
        const POINT pts[] = {{rc.left, rc.bottom}, {rc.left, rc.top}, {rc.right - 1, rc.top}, {rc.right - 1, rc.bottom - 1}};
        pDC->Polyline(pts, 4);
    }
    return bActive ? m_clrActiveCaptionText.GetColor() : m_clrInactiveCaptionText.GetColor();
}

CXTPDockingPanePaintManager* CreateDockingPaneTheme(int nTheme)
{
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
