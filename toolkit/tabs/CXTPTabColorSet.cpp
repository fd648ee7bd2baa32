/*
 * Supplies the colours and low-level fills that the tab paint manager uses for tab strips, item
 * faces, client panes and navigate buttons, in one base set and several styled variants. Each
 * variant's RefreshMetrics first runs its parent's refresh, then overwrites chosen standard
 * colours, so the last assignment wins. The fill methods then read those colours, the item's state
 * and the strip position to choose a solid fill, a gradient, a pattern or a themed part. The
 * variants that follow system schemes, loaded resources or the visual-styles theme keep flags or
 * theme handles that their drawing methods check.
 */
#include "CXTPTabColorSet.h"

#include "CXTPDrawKit.h"
#include "CXTPOffice2007Image.h"
#include "CXTPOffice2007Resources.h"
#include "CXTPTabAppearanceSet.h"
#include "CXTPTabManager.h"
#include "CXTPTabPaintManager.h"
#include "CXTPUxTheme.h"
#include "XTPTabDrawing.h"
#include "XTPTabLayout.h"

#include <vssym32.h>

namespace {

// Sentinel colour: FillGradient fills with a two-colour pattern instead of a gradient when it is
// passed as the first colour. Style 1 stores it as the selected-button face.
const COLORREF kCheckerboard = static_cast<COLORREF>(-2);
const COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);

// Reads the shared colour table. Indices are either system colour constants such as COLOR_BTNFACE
// or the table's own numbered entries.
COLORREF TableColor(int nIndex)
{
    return GetColorTable()->GetColor(static_cast<UINT>(nIndex));
}

// A copy keeps the other's custom value too.
void CopyColor(CXTPColorValue& target, const CXTPColorValue& source)
{
    // Both the standard and the custom value are written, so a custom override on the source also
    // overrides the target.
    target.SetStandardValue(source.GetStandardColor());
    target.SetCustomValue(source.GetCustomColor());
}

// A button counts as hot only while its owner reports it as the highlighted navigate button.
BOOL IsHotButton(CXTPTabNavigateButton* pButton)
{
    return pButton->GetOwner()->GetHighlightedNavigateButton() == pButton;
}

// The classic navigate-button frame: sunken while pressed (the glyph moves
// by a pixel), raised while hot.
void DrawClassicNavigateFrame(CDC* pDC, CXTPTabNavigateButton* pButton, CRect& rc, COLORREF clrDark,
                              COLORREF clrLight, COLORREF clrText)
{
    // Disabled or idle buttons get no frame, only the text colour below.
    if (pButton->IsEnabled())
    {
        if (pButton->IsPressed())
        {
            XTPDraw3dRect(pDC, rc, clrDark, clrLight);
            // rc is a reference, so the caller draws the glyph into the moved rectangle.
            rc.OffsetRect(1, 1);
        }
        else if (IsHotButton(pButton))
        {
            XTPDraw3dRect(pDC, rc, clrLight, clrDark);
        }
    }
    // Set in every state, including disabled, so the caller always draws the glyph in a known
    // colour.
    pDC->SetTextColor(clrText);
}

void DrawStyle1NavigateFrame(CDC* pDC, CXTPTabNavigateButton* pButton, CRect& rc)
{
    DrawClassicNavigateFrame(pDC, pButton, rc, TableColor(COLOR_BTNSHADOW), TableColor(COLOR_BTNHIGHLIGHT),
                             TableColor(COLOR_BTNTEXT));
}

// One row of fixed colours per XP scheme. ApplyFixedScheme reads the row at nScheme - xpBlue and
// spreads its fields over the face, frame and shadow members.
struct XPSchemeColors
{
    COLORREF clrFrame;
    COLORREF clrDarkShadow;
    COLORREF clrShadow;
    COLORREF clrButtonFrame;
    COLORREF clrHeaderStart;
    COLORREF clrHeaderEnd;
    COLORREF clrNormalFace;
    COLORREF clrHotFace;
    COLORREF clrPanelStart;
    COLORREF clrPanelEnd;
};

// Blue, olive and silver.
const XPSchemeColors kSchemes[3] = {
    {0x9C613B, 0x9A3500, 0xF1A675, 0x800000, 0xFADAC4, 0xFEFDFC, 0xF6C0A2, 0xC9F0FF, 0xF5BE9E, 0xFADAC4},
    {0x588060, 0x6B7760, 0x8CC2B0, 0x385D3F, 0xE4F1F2, 0xFEFEFC, 0xAADED0, 0xC7F0FF, 0xA7D9D9, 0xE4F1F2},
    {0x947C7C, 0x927476, 0xCEB9BA, 0x6F4B4B, 0xF7F3F3, 0xFEFEFC, 0xE6D9D9, 0xC2EEFF, 0xE5D7D7, 0xF7F3F3}};

} // namespace

// Lighter partner of a face colour, made by mixing it with white at weight 300. The XP and
// style-16 face fills use it as the start of a gradient that ends at the face colour.
COLORREF XTPTabFaceLightColor(COLORREF clrFace)
{
    return CXTPColorTable::MixColors(clrFace, kWhite, 300);
}

int CXTPTabColorSet::GetAppearance() const
{
    // Only this accessor checks for a missing paint manager. Most other methods dereference
    // m_pPaintManager directly.
    return m_pPaintManager ? m_pPaintManager->GetAppearance() : -1;
}

int CXTPTabColorSet::GetPosition(CXTPTabManager* pManager) const
{
    return pManager->GetPosition();
}

// Rebuilds every standard colour from the colour table. The table is refreshed first so that each
// TableColor call below reads current system values. Derived sets call this and then override.
void CXTPTabColorSet::RefreshMetrics()
{
    RefreshColorTable();
    m_clrHeaderFace.SetStandardColor(TableColor(COLOR_BTNFACE));
    // Copies the header's standard value, so it must follow the header assignment.
    m_clrPanelFace.SetStandardFrom(m_clrHeaderFace);
    m_clrFrameBorder.SetStandardValue(TableColor(COLOR_BTNSHADOW));
    m_clrControlFace.SetStandardValue(TableColor(COLOR_BTNFACE));
    m_clrPaneFace.SetStandardValue(TableColor(COLOR_BTNFACE));
    m_clrHighlight.SetStandardValue(TableColor(COLOR_BTNHIGHLIGHT));
    // Trapezoid tabs use the window colour for the selected face; all other appearances use the
    // button face.
    m_clrSelectedFace.SetStandardValue(
        TableColor(GetAppearance() == xtpTabAppearanceTrapezoids ? COLOR_WINDOW : COLOR_BTNFACE));
    m_clrHotFace.SetStandardValue(TableColor(COLOR_BTNFACE));
    m_clrPressedFace.SetStandardValue(TableColor(COLOR_BTNFACE));
    m_clrNormalFace.SetStandardValue(TableColor(COLOR_BTNFACE));
    m_clrNormalText.SetStandardValue(TableColor(COLOR_BTNTEXT));
    m_clrInactiveText.SetStandardValue(TableColor(COLOR_BTNTEXT));
    m_clrSelectedText.SetStandardValue(TableColor(COLOR_BTNTEXT));
    m_clrHotText.SetStandardValue(0x800000);
    m_clrDisabledText.SetStandardValue(TableColor(COLOR_GRAYTEXT));
    m_clrSelectedButtonFace.SetStandardColor(TableColor(COLOR_WINDOW));
    m_clrSelectedButtonFrame.SetStandardColor(TableColor(COLOR_HIGHLIGHT));
    m_clrButtonHighlight.SetStandardValue(TableColor(COLOR_BTNHIGHLIGHT));
    m_clrButtonShadow.SetStandardValue(TableColor(COLOR_BTNSHADOW));
    m_clrButtonDarkShadow.SetStandardValue(TableColor(COLOR_3DDKSHADOW));
    m_clrOutline.SetStandardValue(TableColor(COLOR_BTNSHADOW));
    m_clrSelectedOutline.SetStandardValue(TableColor(COLOR_BTNSHADOW));
    m_clrInnerLight1.SetStandardValue(TableColor(COLOR_BTNFACE));
    m_clrInnerLight2.SetStandardValue(TableColor(COLOR_BTNFACE));
    // Only the first three selected edges are set. The normal edges copy all six, then entries 3
    // and 4 are replaced, giving normal = {BTNTEXT, BTNSHADOW, BTNTEXT, WINDOW, BTNSHADOW, UNSET}.
    const COLORREF selectedEdges[6] = {TableColor(COLOR_BTNTEXT), TableColor(COLOR_BTNSHADOW),
                                       TableColor(COLOR_BTNTEXT), XTP_COLOR_UNSET, XTP_COLOR_UNSET,
                                       XTP_COLOR_UNSET};
    for (int i = 0; i < 6; i++)
    {
        m_clrSelectedEdge[i].SetStandardValue(selectedEdges[i]);
        CopyColor(m_clrNormalEdge[i], m_clrSelectedEdge[i]);
    }
    m_clrNormalEdge[3].SetStandardValue(TableColor(COLOR_WINDOW));
    m_clrNormalEdge[4].SetStandardValue(TableColor(COLOR_BTNSHADOW));
}

// Picks the text colour by priority: disabled, then inactive manager, then selected, then
// highlighted. For example, a selected tab in an inactive manager gets the inactive colour.
void CXTPTabColorSet::SetItemTextColor(CDC* pDC, CXTPTabManagerItem* pItem)
{
    CXTPTabManager* pManager = pItem->GetTabManager();
    COLORREF clr = m_clrNormalText;
    if (!pItem->IsEnabled())
        clr = m_clrDisabledText;
    else if (!pManager->IsActive())
        clr = m_clrInactiveText;
    else if (pItem->IsSelected())
        clr = m_clrSelectedText;
    else if (pItem->IsHighlighted())
        clr = m_clrHotText;
    pDC->SetTextColor(clr);
}

void CXTPTabColorSet::FillHeaderFace(CDC* pDC, CRect rc, CXTPTabManager* pManager)
{
    const COLORREF clrFace = TableColor(COLOR_BTNFACE);
    // The host is asked to paint the background only when both header colours equal the plain
    // button face. If the host returns FALSE, the code falls through to the gradient.
    if (m_clrHeaderFace.clrStart.GetColor() == clrFace && m_clrHeaderFace.clrEnd.GetColor() == clrFace &&
        pManager->FillHostBackground(pDC, rc))
        return;
    FillGradient(pDC, rc, m_clrHeaderFace.clrStart, m_clrHeaderFace.clrEnd, GetPosition(pManager));
}

void CXTPTabColorSet::FillClientFace(CDC* pDC, CRect rc, CXTPTabManager* pManager)
{
    CXTPTabManagerItem* pSelected = pManager->GetSelectedItem();
    // The pane takes the selected item's colour so it joins that tab visually. When nothing is
    // selected, it takes the selected-face colour.
    pDC->FillSolidRect(rc, pSelected ? GetItemColor(pSelected) : m_clrSelectedFace.GetColor());
}

// A selected button is filled and framed. An unselected button gets only a 2-pixel separator.
void CXTPTabColorSet::DrawButtonItem(CDC* pDC, CRect rc, CXTPTabManagerItem* pItem)
{
    const int nPosition = GetPosition(pItem->GetTabManager());
    if (pItem->IsSelected())
    {
        if (m_pPaintManager->m_bUseItemColors)
            pDC->FillSolidRect(rc, GetItemColor(pItem));
        else
            FillGradient(pDC, rc, m_clrSelectedButtonFace.clrStart, m_clrSelectedButtonFace.clrEnd, nPosition);
        // The two frame colours come from the start and end halves of m_clrSelectedButtonFrame.
        XTPDraw3dRect(pDC, rc, m_clrSelectedButtonFrame.clrStart, m_clrSelectedButtonFrame.clrEnd);
        return;
    }
    const COLORREF clrShadow = TableColor(COLOR_BTNSHADOW);
    const COLORREF clrLight = TableColor(COLOR_BTNHIGHLIGHT);
    // Horizontal strips get a vertical bar on the right edge, vertical strips a horizontal bar
    // along the bottom. For example, rc (0,0,80,24) on a top strip gives the bar (78,2,80,22).
    if (nPosition == xtpTabPositionTop || nPosition == xtpTabPositionBottom)
        XTPDraw3dRect(pDC, CRect(rc.right - 2, rc.top + 2, rc.right, rc.bottom - 2), clrShadow, clrLight);
    else
        XTPDraw3dRect(pDC, CRect(rc.left + 2, rc.bottom - 2, rc.right - 2, rc.bottom), clrShadow, clrLight);
}

// The return value reports the colour that was painted. Overrides may return a base colour they
// used in a gradient, or XTP_COLOR_UNSET when a theme painted the face.
COLORREF CXTPTabColorSet::FillItemFace(CDC* pDC, CRect rc, CXTPTabManagerItem* pItem)
{
    const COLORREF clr = GetItemColor(pItem);
    pDC->FillSolidRect(rc, clr);
    return clr;
}

// Nothing to exclude in the base set; the visual-styles set overrides this.
void CXTPTabColorSet::ExcludeClientCorners(CDC*, CRect, CXTPTabManager*)
{
}

void CXTPTabColorSet::DrawNavigateButtonFrame(CDC* pDC, CXTPTabNavigateButton*, CRect&)
{
    pDC->SetTextColor(TableColor(COLOR_BTNTEXT));
}

// Per-item colours win whenever the paint manager enables them. Otherwise only selected versus
// normal is distinguished, never hot or pressed.
COLORREF CXTPTabColorSet::GetItemColor(CXTPTabManagerItem* pItem)
{
    if (m_pPaintManager->m_bUseItemColors)
        return pItem->GetColor();
    return pItem->IsSelected() ? m_clrSelectedFace.GetColor() : m_clrNormalFace.GetColor();
}

BOOL CXTPTabColorSet::IsThemeUsed()
{
    return FALSE;
}

void CXTPTabColorSet::FillGradient(CDC* pDC, CRect rc, COLORREF clr1, COLORREF clr2, int nPosition)
{
    // The pattern path ignores clr2 and nPosition.
    if (clr1 == kCheckerboard)
    {
        // An 8x8 monochrome pattern. When it is brushed onto the DC, its two pixel values take the
        // DC's background and text colours, which are set just below.
        const WORD pattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        CBitmap bitmap;
        bitmap.CreateBitmap(8, 8, 1, 1, pattern);
        HBRUSH hBrush = ::CreatePatternBrush(bitmap);
        const COLORREF clrOldBack = pDC->SetBkColor(TableColor(COLOR_BTNFACE));
        const COLORREF clrOldText = pDC->SetTextColor(TableColor(COLOR_BTNHIGHLIGHT));
        // The brush is selected through the raw handle and deselected before DeleteObject, because
        // a brush still selected into a DC must not be deleted. The DC colours are restored
        // afterwards.
        HGDIOBJ hOld = ::SelectObject(pDC->GetSafeHdc(), hBrush);
        pDC->PatBlt(rc.left, rc.top, rc.Width(), rc.Height(), PATCOPY);
        ::SelectObject(pDC->GetSafeHdc(), hOld);
        ::DeleteObject(hBrush);
        pDC->SetBkColor(clrOldBack);
        pDC->SetTextColor(clrOldText);
        return;
    }
    // Bottom and right strips mirror the gradient. m_bInvertGradient swaps again, so a bottom
    // strip with inversion draws in the original order.
    if (nPosition == xtpTabPositionBottom || nPosition == xtpTabPositionRight)
        std::swap(clr1, clr2);
    if (m_pPaintManager && m_pPaintManager->m_bInvertGradient)
        std::swap(clr1, clr2);
    // Left and right strips run the gradient horizontally, top and bottom strips vertically.
    const BOOL bHorz = nPosition == xtpTabPositionLeft || nPosition == xtpTabPositionRight;
    GetDrawKit()->GradientFill(pDC, &rc, clr1, clr2, bHorz);
}

// Style 1.

void CXTPTabColorSetStyle1::RefreshMetrics()
{
    CXTPTabColorSet::RefreshMetrics();
    // The checkerboard sentinel makes DrawButtonItem's FillGradient paint the selected button with
    // the pattern.
    m_clrSelectedButtonFace.SetStandardColor(kCheckerboard);
    m_clrSelectedButtonFrame.SetStandardColors(TableColor(COLOR_BTNSHADOW), TableColor(COLOR_BTNHIGHLIGHT));
    const COLORREF selectedEdges[6] = {TableColor(COLOR_BTNTEXT), TableColor(COLOR_BTNTEXT),
                                       TableColor(COLOR_BTNTEXT), TableColor(COLOR_WINDOW),
                                       TableColor(COLOR_BTNSHADOW), TableColor(COLOR_BTNSHADOW)};
    for (int i = 0; i < 6; i++)
        m_clrSelectedEdge[i].SetStandardValue(selectedEdges[i]);
    // Normal edges copy only the first three selected edges; the rest stay unset, unlike the six
    // defined selected edges.
    for (int i = 0; i < 3; i++)
        CopyColor(m_clrNormalEdge[i], m_clrSelectedEdge[i]);
    for (int i = 3; i < 6; i++)
        m_clrNormalEdge[i].SetStandardValue(XTP_COLOR_UNSET);
    // Trapezoids reverse the base choice: the selected face becomes the button face and normal
    // faces get the window colour, with a text-coloured frame.
    if (GetAppearance() == xtpTabAppearanceTrapezoids)
    {
        m_clrSelectedFace.SetStandardValue(TableColor(COLOR_BTNFACE));
        m_clrNormalFace.SetStandardValue(TableColor(COLOR_WINDOW));
        m_clrFrameBorder.SetStandardValue(TableColor(COLOR_BTNTEXT));
    }
}

void CXTPTabColorSetStyle1::DrawNavigateButtonFrame(CDC* pDC, CXTPTabNavigateButton* pButton, CRect& rc)
{
    DrawStyle1NavigateFrame(pDC, pButton, rc);
}

// Style 2.

void CXTPTabColorSetDefault::RefreshMetrics()
{
    CXTPTabColorSet::RefreshMetrics();
    const int nAppearance = GetAppearance();
    // Every appearance except buttons and trapezoids uses table entry 48 for the header.
    if (nAppearance != xtpTabAppearanceButtons && nAppearance != xtpTabAppearanceTrapezoids)
        m_clrHeaderFace.SetStandardColor(TableColor(48));
    if (nAppearance == xtpTabAppearanceFlat)
    {
        m_clrNormalText.SetStandardValue(TableColor(49));
        m_clrInactiveText.SetStandardValue(TableColor(49));
    }
    // The panel takes the header's end colour unless the display is low-colour, where it falls
    // back to the button face.
    if (IsLowColorDisplay())
        m_clrPanelFace.SetStandardColor(TableColor(COLOR_BTNFACE));
    else
        m_clrPanelFace.SetStandardColor(m_clrHeaderFace.clrEnd.GetColor());
}

void CXTPTabColorSetDefault::DrawNavigateButtonFrame(CDC* pDC, CXTPTabNavigateButton* pButton, CRect& rc)
{
    const int nAppearance = GetAppearance();
    // Buttons and trapezoids share style 1's frame. Other appearances use the classic frame with
    // text-coloured dark edges and table entry 49 for the glyph.
    if (nAppearance == xtpTabAppearanceButtons || nAppearance == xtpTabAppearanceTrapezoids)
    {
        DrawStyle1NavigateFrame(pDC, pButton, rc);
        return;
    }
    DrawClassicNavigateFrame(pDC, pButton, rc, TableColor(COLOR_BTNTEXT), TableColor(COLOR_BTNFACE), TableColor(49));
}

// Style 4.

void CXTPTabColorSetXPScheme::RefreshMetrics()
{
    // The base colours must be rebuilt before the scheme overrides are applied on top.
    CXTPTabColorSet::RefreshMetrics();
    RefreshXPScheme();
}

void CXTPTabColorSetXPScheme::RefreshXPScheme()
{
    const COLORREF clrFace = TableColor(COLOR_BTNFACE);
    // Header gradient from the button face to a mix of the face and the window colour at weight
    // 205. These are the defaults used when no fixed scheme applies.
    m_clrHeaderFace.SetStandardColors(clrFace, CXTPColorTable::MixColors(clrFace, TableColor(COLOR_WINDOW), 205));
    m_clrSelectedButtonFace.SetStandardColor(TableColor(36));
    m_clrSelectedButtonFrame.SetStandardColor(TableColor(37));
    m_clrHotFace.SetStandardValue(TableColor(36));
    m_clrPressedFace.SetStandardValue(TableColor(33));
    m_clrHotText.SetStandardValue(TableColor(COLOR_BTNTEXT));
    m_clrPanelFace.SetStandardFrom(m_clrHeaderFace);
    m_bSchemeColors = FALSE;

    // Disabling the scheme colours forces xpNone, so the code takes the table-based branch below.
    const int nScheme = m_pPaintManager->IsLunaColorsDisabled() ? xpNone : GetColorTable()->GetCurrentXPScheme();
    // Only blue, olive and silver have rows in kSchemes. Any other scheme keeps the table defaults
    // and leaves m_bSchemeColors FALSE.
    if (nScheme >= xpBlue && nScheme <= xpSilver)
    {
        ApplyFixedScheme(nScheme);
        m_bSchemeColors = TRUE;
    }
    else
    {
        m_clrSelectedFace.SetStandardValue(TableColor(36));
    }
    // The fixed pressed colour applies only while a fixed scheme is in effect.
    if (m_bSchemeColors)
        m_clrPressedFace.SetStandardValue(0x4B8EFE);
    // Runs after the scheme step so that the first three edges pick up the scheme's frame colour
    // when one was applied.
    for (int i = 0; i < 6; i++)
    {
        m_clrSelectedEdge[i].SetStandardValue(i < 3 ? m_clrFrameBorder.GetColor() : XTP_COLOR_UNSET);
        CopyColor(m_clrNormalEdge[i], m_clrSelectedEdge[i]);
    }
    // The button appearance flattens the header and panel to the plain face, overriding any scheme
    // gradient.
    if (GetAppearance() == xtpTabAppearanceButtons)
    {
        m_clrHeaderFace.SetStandardColor(clrFace);
        m_clrPanelFace.SetStandardColor(clrFace);
    }
}

// Precondition: nScheme lies between xpBlue and xpSilver, since kSchemes has exactly three rows.
// Some fields feed several members; for example, clrShadow sets both the button shadow and inner
// light 1.
void CXTPTabColorSetXPScheme::ApplyFixedScheme(int nScheme)
{
    const XPSchemeColors& scheme = kSchemes[nScheme - xpBlue];
    m_clrFrameBorder.SetStandardValue(scheme.clrFrame);
    m_clrSelectedOutline.SetStandardValue(scheme.clrFrame);
    m_clrButtonDarkShadow.SetStandardValue(scheme.clrDarkShadow);
    m_clrOutline.SetStandardValue(scheme.clrDarkShadow);
    m_clrButtonShadow.SetStandardValue(scheme.clrShadow);
    m_clrInnerLight1.SetStandardValue(scheme.clrShadow);
    m_clrInnerLight2.SetStandardValue(kWhite);
    m_clrSelectedButtonFace.SetStandardColor(0x6FC0FF);
    m_clrSelectedButtonFrame.SetStandardColor(scheme.clrButtonFrame);
    m_clrHeaderFace.SetStandardColors(scheme.clrHeaderStart, scheme.clrHeaderEnd);
    m_clrPanelFace.SetStandardColors(scheme.clrPanelStart, scheme.clrPanelEnd);
    m_clrNormalFace.SetStandardValue(scheme.clrNormalFace);
    m_clrSelectedFace.SetStandardValue(0x73C2FF);
    m_clrHotFace.SetStandardValue(scheme.clrHotFace);
    m_clrNavigateFrame.SetStandardValue(scheme.clrButtonFrame);
}

// Pressed beats hot, and hot beats the item colour. The face is a gradient from the lightened
// colour to that colour. The base colour is returned, not the lighter one.
COLORREF CXTPTabColorSetXPScheme::FillItemFace(CDC* pDC, CRect rc, CXTPTabManagerItem* pItem)
{
    COLORREF clr = GetItemColor(pItem);
    if (pItem->IsPressed())
        clr = m_clrPressedFace;
    else if (pItem->IsHighlighted())
        clr = m_clrHotFace;
    FillGradient(pDC, rc, XTPTabFaceLightColor(clr), clr, GetPosition(pItem->GetTabManager()));
    return clr;
}

void CXTPTabColorSetXPScheme::DrawNavigateButtonFrame(CDC* pDC, CXTPTabNavigateButton* pButton, CRect& rc)
{
    const BOOL bPressed = pButton->IsPressed();
    const BOOL bHot = IsHotButton(pButton);
    // Disabled buttons, and enabled buttons that are neither pressed nor hot, draw no frame.
    if (!pButton->IsEnabled() || (!bPressed && !bHot))
    {
        pDC->SetTextColor(TableColor(COLOR_BTNTEXT));
        return;
    }
    // Two looks only: pressed and hot together, or just one of the two.
    const BOOL bBoth = bPressed && bHot;
    const COLORREF clrFrom = bBoth ? 0x4B8EFE : 0xC8F2FF;
    const COLORREF clrTo = bBoth ? 0x8BCFFF : 0x97D4FF;
    // Fixed schemes use a vertical gradient with the scheme's navigate-frame colour. Otherwise
    // numbered table entries supply fill, frame and text.
    if (m_bSchemeColors)
    {
        GetDrawKit()->GradientFill(pDC, &rc, clrFrom, clrTo, FALSE);
        XTPDrawFrame(pDC, rc, m_clrNavigateFrame);
        pDC->SetTextColor(TableColor(COLOR_BTNTEXT));
        return;
    }
    pDC->FillSolidRect(rc, TableColor(bBoth ? 50 : 32));
    XTPDrawFrame(pDC, rc, TableColor(bBoth ? 33 : 31));
    pDC->SetTextColor(TableColor(bBoth ? 47 : 45));
}

// Style 8.

CXTPTabColorSetVisualStyles::CXTPTabColorSetVisualStyles()
    : m_themeTab(new CXTPUxTheme()), m_themeToolbar(new CXTPUxTheme())
{
}

CXTPTabColorSetVisualStyles::~CXTPTabColorSetVisualStyles() = default;

void CXTPTabColorSetVisualStyles::RefreshMetrics()
{
    CXTPTabColorSetStyle1::RefreshMetrics();
    // The TAB theme is opened after the style-1 refresh. When themes are active, it clears the 3D
    // button shades and makes hot text equal normal text.
    m_themeTab->OpenThemeData(nullptr, L"TAB");
    if (m_themeTab->IsAppThemed())
    {
        m_clrButtonHighlight.SetStandardValue(XTP_COLOR_UNSET);
        m_clrButtonShadow.SetStandardValue(XTP_COLOR_UNSET);
        m_clrButtonDarkShadow.SetStandardValue(XTP_COLOR_UNSET);
        CopyColor(m_clrHotText, m_clrNormalText);
        COLORREF clrPane = 0;
        // The pane face keeps its style-1 value unless the theme reports a fill-colour hint.
        if (SUCCEEDED(m_themeTab->GetThemeColor(TABP_PANE, 0, TMT_FILLCOLORHINT, &clrPane)))
            m_clrPaneFace.SetStandardValue(clrPane);
    }
    // The toolbar theme is opened whether or not the TAB theme is active. Button drawing checks it
    // separately from IsThemeUsed.
    m_themeToolbar->OpenThemeData(nullptr, L"TOOLBAR");
}

BOOL CXTPTabColorSetVisualStyles::IsThemeUsed()
{
    // Reflects only the TAB theme, not the toolbar theme.
    return m_themeTab->IsAppThemed();
}

void CXTPTabColorSetVisualStyles::DrawTurnedThemePart(CDC* pDC, CRect rc, int nPart, int nState, int nPosition)
{
    if (nPosition == xtpTabPositionTop)
    {
        m_themeTab->DrawThemeBackground(pDC->GetSafeHdc(), nPart, nState, &rc, nullptr);
        return;
    }
    // Other positions draw the part as for a top strip inside XTPDrawTurnedPicture, which maps it
    // to the real position over a button-face background.
    XTPDrawTurnedPicture(pDC, rc, nPosition, TableColor(COLOR_BTNFACE), [&](CDC* pDCLocal, const CRect& rcLocal) {
        m_themeTab->DrawThemeBackground(pDCLocal->GetSafeHdc(), nPart, nState, &rcLocal, nullptr);
    });
}

COLORREF CXTPTabColorSetVisualStyles::FillItemFace(CDC* pDC, CRect rc, CXTPTabManagerItem* pItem)
{
    if (!IsThemeUsed())
        return CXTPTabColorSetStyle1::FillItemFace(pDC, rc, pItem);
    CXTPTabManager* pManager = pItem->GetTabManager();
    const int nPosition = GetPosition(pManager);
    const BOOL bSelected = pItem->IsSelected();
    // The selected tab is extended by 2 pixels at the bottom on top strips and by 1 pixel at the
    // right on left strips.
    if (bSelected && nPosition == xtpTabPositionTop)
        rc.bottom += 2;
    else if (bSelected && nPosition == xtpTabPositionLeft)
        rc.right += 1;
    // The first item uses the left-edge part, and an unselected last item the right-edge part. For
    // example, with three items, index 2 uses the right-edge part when unselected and the plain
    // part when selected.
    int nPart = TABP_TOPTABITEM;
    if (pItem->GetIndex() == 0)
        nPart = TABP_TOPTABITEMLEFTEDGE;
    else if (pItem->GetIndex() == pManager->GetItemCount() - 1 && !bSelected)
        nPart = TABP_TOPTABITEMRIGHTEDGE;
    const int nState = bSelected ? TIS_SELECTED : pItem->IsHighlighted() ? TIS_HOT : TIS_NORMAL;
    // The rectangle is widened by one pixel at the left, top and right in the strip's local
    // orientation, then mapped back to device coordinates.
    CXTPTabTurn turn(rc, nPosition);
    CRect rcLocal = turn.Local();
    rcLocal.InflateRect(1, 1, 1, 0);
    DrawTurnedThemePart(pDC, turn.MapRect(rcLocal), nPart, nState, nPosition);
    // Signals that the face was painted by the theme, not with a single colour.
    return XTP_COLOR_UNSET;
}

void CXTPTabColorSetVisualStyles::FillClientFace(CDC* pDC, CRect rc, CXTPTabManager* pManager)
{
    if (!IsThemeUsed())
    {
        CXTPTabColorSetStyle1::FillClientFace(pDC, rc, pManager);
        return;
    }
    const int nPosition = GetPosition(pManager);
    // Bottom and right panes are extended by one pixel before the TAB pane part is drawn.
    if (nPosition == xtpTabPositionBottom)
        rc.bottom += 1;
    else if (nPosition == xtpTabPositionRight)
        rc.right += 1;
    m_themeTab->DrawThemeBackground(pDC->GetSafeHdc(), TABP_PANE, 0, &rc, nullptr);
}

// Removes one corner pixel of the client rectangle from the clip region, so later drawing in this
// DC leaves it alone.
void CXTPTabColorSetVisualStyles::ExcludeClientCorners(CDC* pDC, CRect rc, CXTPTabManager* pManager)
{
    if (!IsThemeUsed())
        return;
    const CRect q = m_pPaintManager->GetAppearanceSet()->GetClientRect(rc, pManager);
    CPoint pt(q.left, q.top);
    const int nPosition = GetPosition(pManager);
    // Top and left strips use the top-left corner. For example, a client rectangle (0,20,100,80)
    // on a bottom strip excludes the pixel at (0,78).
    if (nPosition == xtpTabPositionBottom)
        pt = CPoint(q.left, q.bottom - 2);
    else if (nPosition == xtpTabPositionRight)
        pt = CPoint(q.right - 2, q.top);
    pDC->ExcludeClipRect(pt.x, pt.y, pt.x + 1, pt.y + 1);
}

void CXTPTabColorSetVisualStyles::DrawButtonItem(CDC* pDC, CRect rc, CXTPTabManagerItem* pItem)
{
    // Only selected items are drawn as checked toolbar buttons, hot-checked when highlighted. All
    // other cases fall back to style 1.
    if (!m_themeToolbar->IsAppThemed() || !pItem->IsSelected())
    {
        CXTPTabColorSetStyle1::DrawButtonItem(pDC, rc, pItem);
        return;
    }
    m_themeToolbar->DrawThemeBackground(pDC->GetSafeHdc(), TP_BUTTON,
                                        pItem->IsHighlighted() ? TS_HOTCHECKED : TS_CHECKED, &rc, nullptr);
}

void CXTPTabColorSetVisualStyles::DrawNavigateButtonFrame(CDC* pDC, CXTPTabNavigateButton* pButton, CRect& rc)
{
    if (!m_themeToolbar->IsAppThemed())
    {
        CXTPTabColorSetStyle1::DrawNavigateButtonFrame(pDC, pButton, rc);
        return;
    }
    // A disabled themed button gets no background, but its text colour is still set.
    if (pButton->IsEnabled())
    {
        const int nState = pButton->IsPressed() ? TS_PRESSED : IsHotButton(pButton) ? TS_HOT : TS_NORMAL;
        m_themeToolbar->DrawThemeBackground(pDC->GetSafeHdc(), TP_BUTTON, nState, &rc, nullptr);
    }
    pDC->SetTextColor(TableColor(COLOR_BTNTEXT));
}

// Style 16.

void CXTPTabColorSetStyle16::RefreshMetrics()
{
    // The colour assignments below are overwritten when the scheme-colour branch hands over to the
    // XP-scheme refresh, which reruns the base refresh.
    CXTPTabColorSet::RefreshMetrics();
    m_clrSelectedFace.SetStandardValue(TableColor(COLOR_WINDOW));
    m_clrSelectedText.SetStandardValue(TableColor(COLOR_WINDOWTEXT));
    m_bSchemeColors = FALSE;
    m_bTintedFaces = FALSE;
    m_clrHotFace.SetStandardValue(TableColor(36));
    m_clrPressedFace.SetStandardValue(TableColor(33));
    m_clrHotText.SetStandardValue(TableColor(COLOR_BTNTEXT));
    // In that branch m_bTintedFaces stays FALSE, so FillItemFace fills solid.
    if (!m_pPaintManager->IsLunaColorsDisabled())
    {
        CXTPTabColorSetXPScheme::RefreshMetrics();
        return;
    }
    const int nScheme = GetColorTable()->GetCurrentXPScheme();
    // Blue and olive share one header colour. Silver also changes the normal face. Both set
    // m_bTintedFaces.
    if (nScheme == xpBlue || nScheme == xpOlive)
    {
        m_clrHeaderFace.SetStandardColor(0xD5E2E4);
        m_bTintedFaces = TRUE;
    }
    else if (nScheme == xpSilver)
    {
        m_clrNormalFace.SetStandardValue(0xF8F5F5);
        m_clrHeaderFace.SetStandardColor(0xEEEEEE);
        m_bTintedFaces = TRUE;
    }
    m_clrSelectedOutline.SetStandardValue(TableColor(57));
    m_clrFrameBorder.SetStandardValue(TableColor(57));
}

// Unlike the XP set, there is no pressed colour here; hot replaces the item colour. The face is a
// gradient only when m_bTintedFaces is set.
COLORREF CXTPTabColorSetStyle16::FillItemFace(CDC* pDC, CRect rc, CXTPTabManagerItem* pItem)
{
    COLORREF clr = GetItemColor(pItem);
    if (pItem->IsHighlighted())
        clr = m_clrHotFace;
    if (m_bTintedFaces)
        FillGradient(pDC, rc, XTPTabFaceLightColor(clr), clr, GetPosition(pItem->GetTabManager()));
    else
        pDC->FillSolidRect(rc, clr);
    return clr;
}

// Style 32.

void CXTPTabColorSetOffice2007::RefreshMetrics()
{
    // Starts from the XP-scheme colours, then overrides them from the loaded resources. Each
    // outline and inner-light member copies the value just set on its partner.
    CXTPTabColorSetXPScheme::RefreshMetrics();
    CXTPOffice2007Resources* pResources = GetOffice2007Resources();
    if (pResources->IsLoaded())
    {
        m_clrFrameBorder.SetStandardValue(pResources->GetColor("TabManager", "FrameBorder"));
        m_clrSelectedOutline.SetStandardValue(m_clrFrameBorder.GetColor());
        m_clrButtonDarkShadow.SetStandardValue(pResources->GetColor("TabManager", "DarkShadow"));
        m_clrOutline.SetStandardValue(m_clrButtonDarkShadow.GetColor());
        m_clrButtonShadow.SetStandardValue(pResources->GetColor("TabManager", "LightShadow"));
        m_clrInnerLight1.SetStandardValue(m_clrButtonShadow.GetColor());
        m_clrHeaderFace.SetStandardColor(pResources->GetColor("Ribbon", "RibbonFace"));
        m_clrPanelFace.SetStandardFrom(m_clrHeaderFace);
        m_clrNormalFace.SetStandardValue(pResources->GetColor("Window", "ButtonFace"));
        m_clrSelectedFace.SetStandardValue(pResources->GetColor("Window", "HighlightChecked"));
        m_clrHotFace.SetStandardValue(pResources->GetColor("Window", "HighlightSelected"));
        m_clrNavigateFrame.SetStandardValue(pResources->GetColor("Window", "WindowFrame"));
        const COLORREF clrTabText = pResources->GetColor("Ribbon", "TabNormalText");
        m_clrHotText.SetStandardValue(clrTabText);
        m_clrNormalText.SetStandardValue(clrTabText);
        m_clrSelectedText.SetStandardValue(pResources->GetColor("Ribbon", "TabSelectedText"));
        m_clrInnerLight2.SetStandardValue(kWhite);
    }
    else
    {
        // Without resources, the fixed blue scheme is applied on top of the XP colours.
        m_clrPressedFace.SetStandardValue(TableColor(33));
        m_clrHotText.SetStandardValue(TableColor(COLOR_BTNTEXT));
        ApplyFixedScheme(xpBlue);
    }
    // Set in both branches, whatever the XP refresh decided.
    m_bSchemeColors = TRUE;
}

// Without loaded resources, navigate buttons fall back to style 1's classic frame.
void CXTPTabColorSetOffice2007::DrawNavigateButtonFrame(CDC* pDC, CXTPTabNavigateButton* pButton, CRect& rc)
{
    CXTPOffice2007Resources* pResources = GetOffice2007Resources();
    if (!pResources->IsLoaded())
    {
        DrawStyle1NavigateFrame(pDC, pButton, rc);
        return;
    }
    // Idle and disabled buttons keep the normal text colour, set before the early return.
    pDC->SetTextColor(m_clrNormalText);
    const BOOL bPressed = pButton->IsPressed();
    if (!pButton->IsEnabled() || (!bPressed && !IsHotButton(pButton)))
        return;
    // An active button draws the first or second source of the four-part image, the second when
    // pressed. If the image is absent, only the text colour changes.
    if (CXTPOffice2007Image* pImage = pResources->GetImage("TOOLBARBUTTONS22"))
        pImage->DrawImage(pDC, rc, pImage->GetSource(bPressed ? 1 : 0, 4), CRect(8, 8, 8, 8));
    pDC->SetTextColor(RGB(0, 0, 0));
}
