/*
 * Paints the XT tab control in three looks, chosen by the factory from the theme number: classic
 * 3-D or visual-style drawing, a flat band, and a gradient band in the XP scheme's colours.
 * DrawTabCtrl is the entry point: it fills the client area, then either lets the system control
 * paint itself or draws the border, the header band, every tab and the selected tab once more, and
 * finally updates the navigation buttons and the page frame. Each tab is drawn as face, then icon,
 * then text, and the icon step narrows the rectangle that the text step receives. The flat and
 * gradient looks override single steps and inherit the rest. UpdateMetrics sets the text colours,
 * the edge size and the colour values, and it opens the theme data that the visual-style paths
 * draw with, so it must run before those paths draw.
 */
#include "CXTTabBaseTheme.h"

#include "CXTPDrawKit.h"
#include "CXTPLookData.h"
#include "CXTTabCtrl.h"
#include "CXTTabCtrlButtons.h"

#include <commctrl.h>

// Lets the theme manager create the factory at run time from its class information.
IMPLEMENT_DYNCREATE(CXTTabBaseThemeFactory, CXTThemeManagerStyleFactory)

namespace
{

// Parts of the visual style's "TAB" class.
const int kTabPartItem = 1;
// Part behind the pages, which DrawHeader paints over the client area outside the header strip.
const int kTabPartPane = 9;

// Matches the values that TabSide returns; the switches below use default for kRight.
enum TabSideValue
{
    kTop = 0,
    kBottom = 1,
    kLeft = 2,
    kRight = 3
};

// Colour-table indexes the looks use.
enum
{
    kWindow = 5,
    kWindowFrame = 6,
    kFace = 15,
    kShadow = 16,
    kButtonText = 18,
    kHighlight = 20,
    kDarkShadow = 21,
    kSelectedFace = 36,
    kFlatBand = 48,
    kFlatText = 49,
    kPageFrame = 52,
    kSchemePageFrame = 39
};

// Reads a colour from the shared colour table, so every look follows changes to that table.
COLORREF TableColor(UINT nIndex)
{
    return GetColorTable()->GetColor(nIndex);
}

// A one-pixel-high run from x to x + cx - 1, drawn with FillSolidRect so no pen has to be created.
void HorzLine(CDC* pDC, int x, int y, int cx, COLORREF clr)
{
    pDC->FillSolidRect(x, y, cx, 1, clr);
}

void VertLine(CDC* pDC, int x, int y, int cy, COLORREF clr)
{
    pDC->FillSolidRect(x, y, 1, cy, clr);
}

// A filled polygon in one colour, or only its outline.
void Polygon(CDC* pDC, const POINT* pts, int nCount, COLORREF clr, BOOL bFill)
{
    // The outline is drawn with a pen of the same colour; when bFill is FALSE the stock null brush
    // leaves the inside untouched.
    HPEN hPen = ::CreatePen(PS_SOLID, 1, clr);
    HBRUSH hBrush = bFill ? ::CreateSolidBrush(clr) : static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    // The old pen and brush are put back before deletion, since an object still selected into a DC
    // is not deleted.
    HGDIOBJ hOldPen = ::SelectObject(pDC->m_hDC, hPen);
    HGDIOBJ hOldBrush = ::SelectObject(pDC->m_hDC, hBrush);
    ::Polygon(pDC->m_hDC, pts, nCount);
    ::SelectObject(pDC->m_hDC, hOldBrush);
    ::SelectObject(pDC->m_hDC, hOldPen);
    ::DeleteObject(hPen);
    // Only a brush made here is freed; the stock null brush was not created by this function.
    if (bFill)
        ::DeleteObject(hBrush);
}

// LineTo stops before the end point, so (x2, y2) itself is not painted.
void Line(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clr)
{
    HPEN hPen = ::CreatePen(PS_SOLID, 1, clr);
    HGDIOBJ hOld = ::SelectObject(pDC->m_hDC, hPen);
    ::MoveToEx(pDC->m_hDC, x1, y1, nullptr);
    ::LineTo(pDC->m_hDC, x2, y2);
    ::SelectObject(pDC->m_hDC, hOld);
    ::DeleteObject(hPen);
}

// Library that new looks use; null means GetUxThemeFunctions(). It is read only in the
// constructor, so changing it leaves looks that already exist unchanged.
CXTPUxThemeFunctions* g_pDefaultUxTheme = nullptr;

// Unchecked cast; every caller passes the tab control itself.
CTabCtrl* TabCtrlOf(CWnd* pCtrl)
{
    return static_cast<CTabCtrl*>(pCtrl);
}

} // namespace

// Any theme other than 1 or 2 gets a classic look that keeps its number, e.g. theme 5 gives
// m_nLook 5. Since that is not 0, DrawTabCtrl draws it by hand instead of leaving it to the
// system.
CXTThemeManagerStyle* CXTTabBaseThemeFactory::CreateStyle(int nTheme)
{
    switch (nTheme)
    {
    case 1:
        return new CXTTabFlatLook(1);
    case 2:
        return new CXTTabGradientLook(2);
    default:
        return new CXTTabClassicLook(nTheme);
    }
}

// ---------------------------------------------------------------------------
// Look 0

CXTTabClassicLook::CXTTabClassicLook(int nLook)
    : m_nLook(nLook), m_pTabTheme(new CXTPUxTheme(g_pDefaultUxTheme ? g_pDefaultUxTheme : GetUxThemeFunctions()))
{
}

// Affects only looks constructed after the call.
void CXTTabClassicLook::SetDefaultUxThemeFunctions(CXTPUxThemeFunctions* pFunctions)
{
    g_pDefaultUxTheme = pFunctions;
}

// Visual styles are used only when this look allows them and the library reports them both active
// and applied to the application.
BOOL CXTTabClassicLook::IsVisualStyled()
{
    return m_bUseVisualStyles && m_pTabTheme->IsVisualStylesActive() && m_pTabTheme->IsAppThemed();
}

// Both text colours start as the button-text colour; the flat look replaces the normal one. The
// TAB theme data is opened without a window.
void CXTTabClassicLook::UpdateMetrics()
{
    m_clrNormalText.SetStandardValue(TableColor(kButtonText));
    m_clrSelectedText.SetStandardValue(TableColor(kButtonText));
    m_nEdge = ::GetSystemMetrics(SM_CYEDGE);
    m_pTabTheme->OpenThemeData(nullptr, L"TAB");
}

COLORREF CXTTabClassicLook::GetBackColor() const
{
    return TableColor(kFace);
}

// TCS_VERTICAL is tested first because TCS_RIGHT and TCS_BOTTOM are the same bit: with
// TCS_VERTICAL that bit means right, without it, bottom.
int CXTTabClassicLook::TabSide(CWnd* pCtrl)
{
    const DWORD dwStyle = pCtrl->GetStyle();
    if (dwStyle & TCS_VERTICAL)
        return (dwStyle & TCS_RIGHT) ? kRight : kLeft;
    return (dwStyle & TCS_BOTTOM) ? kBottom : kTop;
}

// Copies the item's stored border bits onto its child window; ModifyStyle clears each bit, then
// sets it again if the item has it. SWP_FRAMECHANGED makes the window recalculate its frame so the
// change shows, without moving or resizing it.
void CXTTabClassicLook::UpdateChildStyle(CXTTabCtrlItem* pItem)
{
    CWnd* pWnd = pItem->pWnd;
    if (!pWnd || !pWnd->m_hWnd)
        return;
    pWnd->ModifyStyle(WS_BORDER, pItem->dwStyle & WS_BORDER);
    pWnd->ModifyStyleEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, pItem->dwExStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
    ::SetWindowPos(pWnd->m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The classic look paints no navigation buttons.
void CXTTabClassicLook::DrawNavButton(CDC*, CXTTabCtrlButtonState*, COLORREF)
{
}

// Paints nothing and returns black.
COLORREF CXTTabClassicLook::DrawNavBackground(CDC*, CXTTabCtrlButtons*)
{
    return RGB(0, 0, 0);
}

// The other methods are reached from here in a fixed order; the selected tab is painted last.
void CXTTabClassicLook::DrawTabCtrl(CDC* pDC, CXTTabCtrlBase* pBase)
{
    CTabCtrl* pCtrl = pBase->GetTabCtrl();
    CRect rcClient;
    ::GetClientRect(pCtrl->m_hWnd, &rcClient);
    // Filled first so any area that no later step reaches still shows the back colour.
    pDC->FillSolidRect(rcClient, GetBackColor());
    const DWORD dwStyle = pCtrl->GetStyle();
    // TRUE when the tabs sit at the bottom or at a side.
    const BOOL bTurned = (dwStyle & (TCS_BOTTOM | TCS_VERTICAL)) != 0;
    // The system paints when m_bSystemPaint is set, or in look 0 unless the tabs are turned and
    // the application is themed, because the style draws only top tabs. E.g. look 0 with top tabs
    // calls PaintDefault, while look 0 with TCS_BOTTOM under a theme is drawn here.
    if (m_bSystemPaint || (m_nLook == 0 && !(bTurned && m_pTabTheme->IsAppThemed())))
    {
        UpdateNavButtons(pBase);
        pBase->PaintDefault(pDC);
        return;
    }
    DrawBorder(pDC, rcClient);
    const int nCount = pCtrl->GetItemCount();
    // With no tabs only the background and border are shown; GetHeaderRect is not called in this
    // case.
    if (nCount == 0)
    {
        UpdateNavButtons(pBase);
        return;
    }
    DrawHeader(pDC, pBase, GetHeaderRect(pBase));
    for (int i = 0; i < nCount; ++i)
        DrawTabItem(pDC, pBase, i);
    // The selected tab is drawn a second time, after all its neighbours, so that its enlarged face
    // lies over theirs.
    if (pCtrl->GetCurSel() >= 0)
        DrawTabItem(pDC, pBase, pCtrl->GetCurSel());
    UpdateNavButtons(pBase);
    // The frame is drawn one pixel outside the child rectangle so that it surrounds the page
    // without covering it.
    if (pBase->m_bXPBorder)
    {
        CRect rcPage;
        pBase->GetChildRect(&rcPage);
        rcPage.InflateRect(1, 1);
        DrawPageFrame(pDC, rcPage);
    }
}

// Under visual styles the pane drawn by DrawHeader takes the border's place. Otherwise there are
// two nested 3-D rectangles: highlight and dark shadow outside, face and shadow one pixel in.
void CXTTabClassicLook::DrawBorder(CDC* pDC, CRect rcClient)
{
    if (IsVisualStyled())
        return;
    pDC->Draw3dRect(rcClient, TableColor(kHighlight), TableColor(kDarkShadow));
    rcClient.DeflateRect(1, 1);
    pDC->Draw3dRect(rcClient, TableColor(kFace), TableColor(kShadow));
}

// The header strip is filled first; then either the themed pane or the lines on the page-side edge
// of the strip are drawn.
void CXTTabClassicLook::DrawHeader(CDC* pDC, CXTTabCtrlBase* pBase, CRect rcHeader)
{
    CTabCtrl* pCtrl = pBase->GetTabCtrl();
    pDC->FillSolidRect(rcHeader, GetBackColor());
    CRect rcClient;
    ::GetClientRect(pCtrl->m_hWnd, &rcClient);
    const int nSide = TabSide(pCtrl);
    if (IsVisualStyled())
    {
        // The pane is the client area minus the header strip on the tabs' side.
        CRect rcPane = rcClient;
        switch (nSide)
        {
        case kTop: rcPane.top = rcHeader.bottom; break;
        case kBottom: rcPane.bottom = rcHeader.top; break;
        case kLeft: rcPane.left = rcHeader.right; break;
        default: rcPane.right = rcHeader.left; break;
        }
        m_pTabTheme->DrawThemeBackground(pDC->m_hDC, kTabPartPane, 0, &rcPane, nullptr);
        return;
    }
    switch (nSide)
    {
    case kTop:
        // For top and left tabs a single highlight line sits just past the strip, on the page
        // side.
        HorzLine(pDC, rcHeader.left, rcHeader.bottom, rcHeader.Width(), TableColor(kHighlight));
        break;
    case kBottom:
        // For bottom and right tabs the two lines sit in the two pixels before the strip, on the
        // page side.
        HorzLine(pDC, rcHeader.left, rcHeader.top - 2, rcHeader.Width(), TableColor(kShadow));
        HorzLine(pDC, rcHeader.left, rcHeader.top - 1, rcHeader.Width(), TableColor(kDarkShadow));
        break;
    case kLeft:
        VertLine(pDC, rcHeader.right, rcHeader.top, rcHeader.Height(), TableColor(kHighlight));
        break;
    default:
        VertLine(pDC, rcHeader.left - 2, rcHeader.top, rcHeader.Height(), TableColor(kShadow));
        VertLine(pDC, rcHeader.left - 1, rcHeader.top, rcHeader.Height(), TableColor(kDarkShadow));
        break;
    }
}

void CXTTabClassicLook::DrawThemedItem(CDC* pDC, CWnd* pCtrl, CRect rcItem, BOOL bSelected)
{
    const int nSide = TabSide(pCtrl);
    // The selected tab is drawn 2 pixels larger on every side, so it stands out from its
    // neighbours.
    const int nState = bSelected ? 3 : 1;
    if (bSelected)
        rcItem.InflateRect(2, 2);
    if (nSide == kTop)
    {
        m_pTabTheme->DrawThemeBackground(pDC->m_hDC, kTabPartItem, nState, &rcItem, nullptr);
        return;
    }
    // The style draws top tabs only: other sides are drawn upright into a
    // bitmap and copied turned into place.
    const BOOL bSide = nSide == kLeft || nSide == kRight;
    // Side tabs swap width and height, so the upright bitmap has the tab's length as its width; a
    // left tab 20 wide and 60 tall gives a 60 by 20 bitmap.
    const int cx = bSide ? rcItem.Height() : rcItem.Width();
    const int cy = bSide ? rcItem.Width() : rcItem.Height();
    // An empty rectangle returns before any GDI object is made.
    if (cx <= 0 || cy <= 0)
        return;
    CDC dcMem;
    dcMem.CreateCompatibleDC(pDC);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(pDC->m_hDC, cx, cy);
    HGDIOBJ hOld = ::SelectObject(dcMem.m_hDC, hBitmap);
    // Background fill so that parts the theme leaves unpainted show the control's colour after the
    // copy.
    dcMem.FillSolidRect(0, 0, cx, cy, GetBackColor());
    CRect rcUpright(0, 0, cx, cy);
    m_pTabTheme->DrawThemeBackground(dcMem.m_hDC, kTabPartItem, nState, &rcUpright, nullptr);
    // A negative height in StretchBlt flips the copy vertically: for rcItem rows 100 to 119 it
    // starts at row 119 and goes up, so the upright tab's top edge lands at the bottom.
    if (nSide == kBottom)
        ::StretchBlt(pDC->m_hDC, rcItem.left, rcItem.bottom - 1, cx, -cy, dcMem.m_hDC, 0, 0, cx, cy, SRCCOPY);
    else
    {
        // A quarter turn: left tabs counter-clockwise, right tabs clockwise.
        POINT pts[3];
        // PlgBlt maps the source's upper-left, upper-right and lower-left corners to these points.
        // For a left tab the upright top edge lands on the item's left edge, running from bottom
        // to top; for a right tab it lands on the right edge, running from top to bottom.
        if (nSide == kLeft)
        {
            pts[0] = {rcItem.left, rcItem.bottom};
            pts[1] = {rcItem.left, rcItem.top};
            pts[2] = {rcItem.right, rcItem.bottom};
        }
        else
        {
            pts[0] = {rcItem.right, rcItem.top};
            pts[1] = {rcItem.right, rcItem.bottom};
            pts[2] = {rcItem.left, rcItem.top};
        }
        ::PlgBlt(pDC->m_hDC, pts, dcMem.m_hDC, 0, 0, cx, cy, nullptr, 0, 0);
    }
    ::SelectObject(dcMem.m_hDC, hOld);
    ::DeleteObject(hBitmap);
}

// Without visual styles the tab gets a classic 3-D face on the sides away from the page.
void CXTTabClassicLook::DrawItemFace(CDC* pDC, CWnd* pCtrl, CRect rcItem, BOOL bSelected)
{
    if (IsVisualStyled())
    {
        DrawThemedItem(pDC, pCtrl, rcItem, bSelected);
        return;
    }
    const int nSide = TabSide(pCtrl);
    // The selected tab stands 2 pixels out and covers the page edge.
    if (bSelected)
    {
        switch (nSide)
        {
        // The side facing the page grows by 1 only; e.g. a top tab (10,2,60,22) becomes
        // (8,0,62,23).
        case kTop: rcItem.InflateRect(2, 2, 2, 1); break;
        case kBottom: rcItem.InflateRect(2, 1, 2, 2); break;
        case kLeft: rcItem.InflateRect(2, 2, 1, 2); break;
        default: rcItem.InflateRect(1, 2, 2, 2); break;
        }
    }
    pDC->FillSolidRect(rcItem, GetBackColor());
    const COLORREF clrLight = TableColor(kHighlight);
    const COLORREF clrFace = TableColor(kFace);
    const COLORREF clrDark = TableColor(kDarkShadow);
    const COLORREF clrShadow = TableColor(kShadow);
    const CRect& r = rcItem;
    // No line is drawn on the edge that faces the page, so the face runs into the page. Top and
    // bottom tabs get a one-pixel corner step next to their highlight and dark edges.
    switch (nSide)
    {
    case kTop:
        VertLine(pDC, r.left, r.top + 2, r.Height() - 2, clrLight);
        VertLine(pDC, r.left + 1, r.top + 1, 1, clrLight);
        HorzLine(pDC, r.left + 2, r.top, r.Width() - 4, clrLight);
        VertLine(pDC, r.left + 1, r.top + 2, r.Height() - 2, clrFace);
        VertLine(pDC, r.right - 1, r.top + 2, r.Height() - 2, clrDark);
        VertLine(pDC, r.right - 2, r.top + 1, 1, clrDark);
        VertLine(pDC, r.right - 2, r.top + 2, r.Height() - 2, clrShadow);
        break;
    case kBottom:
        VertLine(pDC, r.left, r.top, r.Height() - 2, clrLight);
        VertLine(pDC, r.left + 1, r.top, r.Height() - 2, clrFace);
        HorzLine(pDC, r.left + 2, r.bottom - 1, r.Width() - 4, clrDark);
        HorzLine(pDC, r.left + 2, r.bottom - 2, r.Width() - 4, clrShadow);
        VertLine(pDC, r.right - 1, r.top, r.Height() - 2, clrDark);
        VertLine(pDC, r.right - 2, r.top, r.Height() - 2, clrShadow);
        break;
    case kLeft:
        HorzLine(pDC, r.left + 2, r.top, r.Width() - 2, clrLight);
        VertLine(pDC, r.left, r.top + 2, r.Height() - 4, clrLight);
        HorzLine(pDC, r.left + 2, r.top + 1, r.Width() - 2, clrFace);
        HorzLine(pDC, r.left + 2, r.bottom - 1, r.Width() - 2, clrDark);
        HorzLine(pDC, r.left + 2, r.bottom - 2, r.Width() - 2, clrShadow);
        break;
    default:
        HorzLine(pDC, r.left, r.top, r.Width() - 2, clrLight);
        VertLine(pDC, r.right - 1, r.top + 2, r.Height() - 4, clrDark);
        VertLine(pDC, r.right - 2, r.top + 2, r.Height() - 4, clrShadow);
        HorzLine(pDC, r.left, r.bottom - 1, r.Width() - 2, clrDark);
        HorzLine(pDC, r.left, r.bottom - 2, r.Width() - 2, clrShadow);
        break;
    }
}

void CXTTabClassicLook::DrawTabItem(CDC* pDC, CXTTabCtrlBase* pBase, int nIndex)
{
    CTabCtrl* pCtrl = pBase->GetTabCtrl();
    CRect rcItem;
    // An index that the control does not know draws nothing.
    if (!pCtrl->GetItemRect(nIndex, &rcItem))
        return;
    const BOOL bSelected = nIndex == pCtrl->GetCurSel();
    DrawItemFace(pDC, pCtrl, rcItem, bSelected);
    // DrawItemIcon moves the rectangle's leading edge past the icon, so the text is laid out in
    // the space that is left; the face has already used the full rectangle.
    DrawItemIcon(pDC, pCtrl, rcItem, nIndex);
    DrawItemText(pDC, pCtrl, rcItem, nIndex, bSelected, pBase->m_bBoldFont);
}

// Draws the tab's image from the control's image list and narrows rcItem past it.
void CXTTabClassicLook::DrawItemIcon(CDC* pDC, CWnd* pCtrl, CRect& rcItem, int nIndex)
{
    TCITEMA tci = {};
    tci.mask = TCIF_IMAGE;
    TabCtrlOf(pCtrl)->GetItem(nIndex, &tci);
    HIMAGELIST hImages = reinterpret_cast<HIMAGELIST>(pCtrl->SendMessage(TCM_GETIMAGELIST));
    // If there is no image index or no image list, rcItem is left unchanged.
    if (tci.iImage < 0 || !hImages)
        return;
    int cx = 0;
    int cy = 0;
    ImageList_GetIconSize(hImages, &cx, &cy);
    const int nSide = TabSide(pCtrl);
    CPoint pt;
    switch (nSide)
    {
    case kTop: pt = CPoint(2 * m_nEdge, m_nEdge); break;
    case kBottom: pt = CPoint(2 * m_nEdge, 1); break;
    case kLeft: pt = CPoint(m_nEdge, 2 * m_nEdge); break;
    default: pt = CPoint(1, 2 * m_nEdge); break;
    }
    ImageList_Draw(hImages, tci.iImage, pDC->m_hDC, rcItem.left + pt.x, rcItem.top + pt.y, ILD_TRANSPARENT);
    // E.g. a top tab with m_nEdge 2 and a 16-pixel icon: the offset is (4, 2) and rcItem.left
    // grows by 4 + 16 + 2 = 22.
    if (nSide == kLeft || nSide == kRight)
        rcItem.top += pt.y + cy + m_nEdge;
    else
        rcItem.left += pt.x + cx + m_nEdge;
}

void CXTTabClassicLook::DrawItemText(CDC* pDC, CWnd* pCtrl, CRect rcItem, int nIndex, BOOL bSelected,
                                     BOOL bBoldSelected)
{
    // Holds at most 255 characters plus the terminator; strnlen stays within the buffer even if no
    // terminator is written.
    char szText[256] = {};
    TCITEMA tci = {};
    tci.mask = TCIF_TEXT;
    tci.pszText = szText;
    tci.cchTextMax = sizeof(szText);
    TabCtrlOf(pCtrl)->GetItem(nIndex, &tci);
    const int nLength = static_cast<int>(strnlen(szText, sizeof(szText)));
    // A tab without text draws nothing more.
    if (nLength == 0)
        return;
    CXTPLookData* pLook = GetLookData();
    const int nSide = TabSide(pCtrl);
    const BOOL bSide = nSide == kLeft || nSide == kRight;
    // Bold is used only when the tab is selected and bBoldSelected is set; side tabs take the
    // vertical fonts.
    CFont* pFont = bSelected && bBoldSelected ? (bSide ? &pLook->fontVertBold : &pLook->fontBold)
                                              : (bSide ? &pLook->fontVert : &pLook->fontRegular);
    // The font is selected only if it has a handle, and only then is the old one put back.
    HGDIOBJ hOld = pFont->m_hObject ? ::SelectObject(pDC->m_hDC, static_cast<HFONT>(*pFont)) : nullptr;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(bSelected ? m_clrSelectedText.GetColor() : m_clrNormalText.GetColor());
    if (!bSide)
        ::DrawTextA(pDC->m_hDC, szText, nLength, &rcItem, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    else
    {
        SIZE size = {};
        ::GetTextExtentPoint32A(pDC->m_hDC, szText, nLength, &size);
        // size.cx is the text's length along the tab and size.cy its height across it. E.g. for a
        // left tab (0,10,20,90) with a 40 by 14 text: x = 3 and y = 90 - 20 = 70. For a right tab
        // of the same size x = 17 and y = 30.
        const int x = rcItem.left + (rcItem.Width() - size.cy) / 2 + (nSide == kLeft ? 0 : size.cy);
        const int y = nSide == kLeft ? rcItem.bottom - (rcItem.Height() - size.cx) / 2
                                     : rcItem.top + (rcItem.Height() - size.cx) / 2;
        ::ExtTextOutA(pDC->m_hDC, x, y, 0, nullptr, szText, static_cast<UINT>(nLength), nullptr);
    }
    if (hOld)
        ::SelectObject(pDC->m_hDC, hOld);
}

// The header runs from the client edge on the tabs' side to the far edge of the selected tab, or
// of tab 0 if none is selected. For top tabs it instead spans all rows: with 2 rows, tabs 20 high
// and m_nEdge 2, bottom is top + 42.
CRect CXTTabClassicLook::GetHeaderRect(CXTTabCtrlBase* pBase)
{
    CTabCtrl* pCtrl = pBase->GetTabCtrl();
    CRect rcHeader;
    ::GetClientRect(pCtrl->m_hWnd, &rcHeader);
    CRect rcItem;
    const int nSel = pCtrl->GetCurSel();
    pCtrl->GetItemRect(nSel >= 0 ? nSel : 0, &rcItem);
    switch (TabSide(pCtrl))
    {
    case kRight:
        rcHeader.left = rcItem.left;
        break;
    case kLeft:
        rcHeader.right = rcItem.right;
        break;
    case kBottom:
        rcHeader.top = rcItem.top;
        break;
    default:
    {
        const int nRows = static_cast<int>(pCtrl->SendMessage(TCM_GETROWCOUNT));
        rcHeader.bottom = rcHeader.top + nRows * rcItem.Height() + m_nEdge;
        break;
    }
    }
    return rcHeader;
}

// The navigation buttons are hidden for look 0, vertical or multi-line tabs, and shortened
// captions. Otherwise they attach to the control's child with ID 1, or to nothing if there is
// none.
void CXTTabClassicLook::UpdateNavButtons(CXTTabCtrlBase* pBase)
{
    CTabCtrl* pCtrl = pBase->GetTabCtrl();
    CXTTabCtrlButtons* pButtons = pBase->GetNavigateButtons();
    if (!pCtrl || !::IsWindow(pCtrl->m_hWnd) || !pButtons)
        return;
    const DWORD dwStyle = pCtrl->GetStyle();
    if (m_nLook == 0 || (dwStyle & (TCS_VERTICAL | TCS_MULTILINE)) || pBase->IsCaptionShortening())
    {
        pButtons->Show(FALSE);
        return;
    }
    HWND hUpDown = ::GetDlgItem(pCtrl->m_hWnd, 1);
    pButtons->Attach(hUpDown ? CWnd::FromHandle(hUpDown) : nullptr);
    pButtons->Show(TRUE);
}

// The classic look draws no page frame.
void CXTTabClassicLook::DrawPageFrame(CDC*, CRect)
{
}

// ---------------------------------------------------------------------------
// Look 1

void CXTTabFlatLook::UpdateMetrics()
{
    // The base sets the theme data and edge first; the doubling then applies once, e.g. an edge of
    // 2 becomes 4, which widens the icon offsets and the top header.
    CXTTabClassicLook::UpdateMetrics();
    m_clrNormalText.SetStandardValue(TableColor(kFlatText));
    m_clrSelectedText.SetStandardValue(TableColor(kButtonText));
    m_nEdge *= 2;
}

// Removes every border from the child, whatever the item's stored style is.
void CXTTabFlatLook::UpdateChildStyle(CXTTabCtrlItem* pItem)
{
    CWnd* pWnd = pItem->pWnd;
    if (!pWnd || !pWnd->m_hWnd)
        return;
    pWnd->ModifyStyle(WS_BORDER, 0);
    pWnd->ModifyStyleEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, 0);
    ::SetWindowPos(pWnd->m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Empty rectangles are skipped. A pressed button gets a sunken frame and its glyph moves 1 pixel
// down and right; a hot one gets a raised frame; a disabled one gets no frame and an unfilled
// arrow.
void CXTTabFlatLook::DrawNavButton(CDC* pDC, CXTTabCtrlButtonState* pButton, COLORREF clrGlyph)
{
    CRect rc = pButton->rc;
    if (rc.IsRectEmpty())
        return;
    const BOOL bEnabled = pButton->IsEnabled();
    if (bEnabled && (pButton->dwFlags & xtTabButtonPressed))
    {
        pDC->Draw3dRect(rc, RGB(0, 0, 0), ::GetSysColor(COLOR_3DLIGHT));
        rc.OffsetRect(1, 1);
    }
    else if (bEnabled && (pButton->dwFlags & xtTabButtonHot))
        pDC->Draw3dRect(rc, ::GetSysColor(COLOR_3DLIGHT), RGB(0, 0, 0));
    const int l = rc.left;
    const int t = rc.top;
    const int r = rc.right;
    const int b = rc.bottom;
    // Four one-pixel lines make an X that is two pixels thick.
    if (pButton->dwFlags & xtTabButtonClose)
    {
        Line(pDC, l + 3, t + 3, r - 4, b - 5, clrGlyph);
        Line(pDC, l + 4, t + 3, r - 3, b - 5, clrGlyph);
        Line(pDC, l + 3, b - 6, r - 4, t + 2, clrGlyph);
        Line(pDC, l + 4, b - 6, r - 3, t + 2, clrGlyph);
    }
    else if (pButton->dwFlags & xtTabButtonLeft)
    {
        // The left arrow's tip is at (r - 9, t + 6); the right arrow mirrors it from the left
        // edge.
        const POINT pts[] = {{r - 5, t + 2}, {r - 9, t + 6}, {r - 5, t + 10}};
        Polygon(pDC, pts, 3, clrGlyph, bEnabled);
    }
    else if (pButton->dwFlags & xtTabButtonRight)
    {
        const POINT pts[] = {{l + 4, t + 2}, {l + 8, t + 6}, {l + 4, t + 10}};
        Polygon(pDC, pts, 3, clrGlyph, bEnabled);
    }
}

// Matches the flat band: the line goes on the edge that faces the page, which is the top edge for
// bottom tabs. The returned colour is the glyph colour.
COLORREF CXTTabFlatLook::DrawNavBackground(CDC* pDC, CXTTabCtrlButtons* pButtons)
{
    CRect rc;
    ::GetClientRect(pButtons->m_hWnd, &rc);
    pDC->FillSolidRect(rc, TableColor(kFlatBand));
    if (::GetWindowLongA(pButtons->GetTabHwnd(), GWL_STYLE) & TCS_BOTTOM)
        HorzLine(pDC, rc.left, rc.top, rc.Width(), TableColor(kButtonText));
    else
        HorzLine(pDC, rc.left, rc.bottom - 1, rc.Width(), TableColor(kHighlight));
    return TableColor(kFlatText);
}

// The band fill plus the lines on the strip's page-side edge; for top tabs these take the strip's
// last two rows.
void CXTTabFlatLook::DrawHeader(CDC* pDC, CXTTabCtrlBase* pBase, CRect rcHeader)
{
    pDC->FillSolidRect(rcHeader, TableColor(kFlatBand));
    switch (TabSide(pBase->GetTabCtrl()))
    {
    case kTop:
        HorzLine(pDC, rcHeader.left, rcHeader.bottom - 1, rcHeader.Width(), TableColor(kFace));
        HorzLine(pDC, rcHeader.left, rcHeader.bottom - 2, rcHeader.Width(), TableColor(kHighlight));
        break;
    case kBottom:
        HorzLine(pDC, rcHeader.left, rcHeader.top, rcHeader.Width(), TableColor(kWindowFrame));
        break;
    case kLeft:
        VertLine(pDC, rcHeader.right, rcHeader.top, rcHeader.Height(), TableColor(kHighlight));
        break;
    default:
        VertLine(pDC, rcHeader.left - 1, rcHeader.top, rcHeader.Height(), TableColor(kHighlight));
        break;
    }
}

// An unselected tab gets only a shadow separator: a vertical line just past the right edge for top
// and bottom tabs, a horizontal line just below for side tabs.
void CXTTabFlatLook::DrawItemFace(CDC* pDC, CWnd* pCtrl, CRect rcItem, BOOL bSelected)
{
    const int nSide = TabSide(pCtrl);
    const CRect& r = rcItem;
    if (!bSelected)
    {
        if (nSide == kTop)
            VertLine(pDC, r.right + 2, r.top + 2, r.Height() - 3, TableColor(kShadow));
        else if (nSide == kBottom)
            VertLine(pDC, r.right + 1, r.top + 2, r.Height() - 3, TableColor(kShadow));
        else
            HorzLine(pDC, r.left + 2, r.bottom + 3, r.Width() - 4, TableColor(kShadow));
        return;
    }
    // The selected face reaches 2 pixels toward the page, and its page-side edge is left without a
    // line so it joins the page.
    CRect rcFace = rcItem;
    switch (nSide)
    {
    case kTop: rcFace.bottom += 2; break;
    case kBottom: rcFace.top -= 2; break;
    case kLeft: rcFace.right += 2; break;
    default: rcFace.left -= 2; break;
    }
    pDC->FillSolidRect(rcFace, GetBackColor());
    const COLORREF clrLight = TableColor(kHighlight);
    const COLORREF clrFrame = TableColor(kWindowFrame);
    switch (nSide)
    {
    case kTop:
        VertLine(pDC, rcFace.left, rcFace.top, rcFace.Height(), clrLight);
        HorzLine(pDC, rcFace.left, rcFace.top, rcFace.Width(), clrLight);
        VertLine(pDC, rcFace.right - 1, rcFace.top, rcFace.Height(), clrFrame);
        break;
    case kBottom:
        VertLine(pDC, rcFace.left, rcFace.top, rcFace.Height(), clrLight);
        HorzLine(pDC, rcFace.left, rcFace.bottom - 1, rcFace.Width(), clrFrame);
        VertLine(pDC, rcFace.right - 1, rcFace.top, rcFace.Height(), clrFrame);
        break;
    case kLeft:
        HorzLine(pDC, rcFace.left, rcFace.top, rcFace.Width(), clrLight);
        VertLine(pDC, rcFace.left, rcFace.top, rcFace.Height(), clrLight);
        HorzLine(pDC, rcFace.left, rcFace.bottom - 1, rcFace.Width(), clrFrame);
        break;
    default:
        HorzLine(pDC, rcFace.left, rcFace.top, rcFace.Width(), clrLight);
        VertLine(pDC, rcFace.right - 1, rcFace.top, rcFace.Height(), clrFrame);
        HorzLine(pDC, rcFace.left, rcFace.bottom - 1, rcFace.Width(), clrFrame);
        break;
    }
}

void CXTTabFlatLook::DrawItemIcon(CDC* pDC, CWnd* pCtrl, CRect& rcItem, int nIndex)
{
    TCITEMA tci = {};
    tci.mask = TCIF_IMAGE;
    TabCtrlOf(pCtrl)->GetItem(nIndex, &tci);
    HIMAGELIST hImages = reinterpret_cast<HIMAGELIST>(pCtrl->SendMessage(TCM_GETIMAGELIST));
    if (tci.iImage < 0 || !hImages)
        return;
    int cx = 0;
    int cy = 0;
    ImageList_GetIconSize(hImages, &cx, &cy);
    const int nSide = TabSide(pCtrl);
    // Top and bottom tabs use half the edge vertically; with the doubled edge of 4 a top icon sits
    // at offset (8, 2).
    CPoint pt = nSide == kLeft ? CPoint(2, 2 * m_nEdge)
                               : (nSide == kRight ? CPoint(1, 2 * m_nEdge) : CPoint(2 * m_nEdge, m_nEdge / 2));
    ImageList_Draw(hImages, tci.iImage, pDC->m_hDC, rcItem.left + pt.x, rcItem.top + pt.y, ILD_TRANSPARENT);
    if (nSide == kLeft || nSide == kRight)
        rcItem.top += pt.y + cy + m_nEdge;
    else
        rcItem.left += pt.x + cx + m_nEdge;
}

// A one-colour frame in the page-frame colour of the table.
void CXTTabFlatLook::DrawPageFrame(CDC* pDC, CRect rc)
{
    pDC->Draw3dRect(rc, TableColor(kPageFrame), TableColor(kPageFrame));
}

// ---------------------------------------------------------------------------
// Look 2

void CXTTabGradientLook::UpdateMetrics()
{
    // The flat metrics come first, and the defaults are derived from the back colour. The header
    // gradient goes from the back colour to a mix of it with the window colour, weighted 205.
    CXTTabFlatLook::UpdateMetrics();
    const COLORREF clrBack = GetBackColor();
    m_grcHeader.SetStandardColors(clrBack, CXTPColorTable::MixColors(clrBack, TableColor(kWindow), 205), 0.5f);
    m_clrBorder.SetStandardValue(TableColor(kShadow));
    m_clrHighlight.SetStandardValue(TableColor(kHighlight));
    m_clrDark.SetStandardValue(TableColor(kDarkShadow));
    m_clrSelectedFace.SetStandardValue(TableColor(kSelectedFace));
    m_clrFace.SetStandardValue(clrBack);
    const struct
    {
        XPScheme nScheme;
        COLORREF clrHeaderStart, clrHeaderEnd, clrDark, clrBorder, clrFace;
    } schemes[] = {
        {xpBlue, RGB(196, 218, 250), RGB(252, 253, 254), RGB(0, 53, 154), RGB(117, 166, 241), RGB(162, 192, 246)},
        {xpOlive, RGB(242, 241, 228), RGB(252, 254, 254), RGB(96, 119, 107), RGB(176, 194, 140), RGB(208, 222, 170)},
        {xpSilver, RGB(243, 243, 247), RGB(252, 254, 254), RGB(118, 116, 146), RGB(186, 185, 206), RGB(217, 217, 230)},
    };
    const XPScheme nScheme = GetColorTable()->GetCurrentXPScheme();
    // Each scheme occurs once in the table, so at most one entry matches, and it replaces the
    // defaults together with a fixed selected-face colour.
    for (const auto& s : schemes)
    {
        if (s.nScheme != nScheme)
            continue;
        m_grcHeader.SetStandardColors(s.clrHeaderStart, s.clrHeaderEnd, 0.5f);
        m_clrDark.SetStandardValue(s.clrDark);
        m_clrBorder.SetStandardValue(s.clrBorder);
        m_clrFace.SetStandardValue(s.clrFace);
        m_clrSelectedFace.SetStandardValue(RGB(255, 194, 115));
    }
}

// Overrides the colour used by the inherited steps as well, such as the flat selected face fill
// and the UpdateMetrics defaults.
COLORREF CXTTabGradientLook::GetBackColor() const
{
    return GetColorTable()->grcGradient[1].clrEnd;
}

COLORREF CXTTabGradientLook::DrawNavBackground(CDC* pDC, CXTTabCtrlButtons* pButtons)
{
    CRect rc;
    ::GetClientRect(pButtons->m_hWnd, &rc);
    const BOOL bBottom = (::GetWindowLongA(pButtons->GetTabHwnd(), GWL_STYLE) & TCS_BOTTOM) != 0;
    // A fill that is not across, like the header of top and bottom tabs, with the colour order
    // swapped for bottom tabs. The glyph colour returned is black.
    GetDrawKit()->GradientFill(pDC, &rc, bBottom ? m_grcHeader.clrEnd : m_grcHeader.clrStart,
                               bBottom ? m_grcHeader.clrStart : m_grcHeader.clrEnd, FALSE);
    return RGB(0, 0, 0);
}

void CXTTabGradientLook::DrawHeader(CDC* pDC, CXTTabCtrlBase* pBase, CRect rcHeader)
{
    const int nSide = TabSide(pBase->GetTabCtrl());
    // Bottom and right swap the gradient's ends, mirroring top and left. Side tabs pass TRUE as
    // the last argument of GradientFill.
    const BOOL bReversed = nSide == kBottom || nSide == kRight;
    const BOOL bAcross = nSide == kLeft || nSide == kRight;
    GetDrawKit()->GradientFill(pDC, &rcHeader, bReversed ? m_grcHeader.clrEnd : m_grcHeader.clrStart,
                               bReversed ? m_grcHeader.clrStart : m_grcHeader.clrEnd, bAcross);
    switch (nSide)
    {
    case kTop:
        HorzLine(pDC, rcHeader.left, rcHeader.bottom - 2, rcHeader.Width(), m_clrDark);
        break;
    case kBottom:
        HorzLine(pDC, rcHeader.left, rcHeader.top - 1, rcHeader.Width(), m_clrDark);
        break;
    case kLeft:
        VertLine(pDC, rcHeader.right, rcHeader.top, rcHeader.Height(), m_clrDark);
        break;
    default:
        VertLine(pDC, rcHeader.left - 1, rcHeader.top, rcHeader.Height(), m_clrDark);
        break;
    }
}

// The gradient runs between the base colour and a lighter mix toward white, weighted 300, with the
// ends swapped for bottom and right tabs. The base colour is returned so the caller can paint the
// selected edge in it.
COLORREF CXTTabGradientLook::FillItemFace(CDC* pDC, CWnd* pCtrl, CRect rcItem, BOOL bSelected)
{
    const COLORREF clr = bSelected ? m_clrSelectedFace.GetColor() : m_clrFace.GetColor();
    const COLORREF clrLight = CXTPColorTable::MixColors(clr, RGB(0xFF, 0xFF, 0xFF), 300);
    const int nSide = TabSide(pCtrl);
    const BOOL bReversed = nSide == kBottom || nSide == kRight;
    const BOOL bAcross = nSide == kLeft || nSide == kRight;
    GetDrawKit()->GradientFill(pDC, &rcItem, bReversed ? clr : clrLight, bReversed ? clrLight : clr, bAcross);
    return clr;
}

void CXTTabGradientLook::DrawItemFace(CDC* pDC, CWnd* pCtrl, CRect rcItem, BOOL bSelected)
{
    const int nSide = TabSide(pCtrl);
    // The face is inset 1 on its leading side; a selected face extends 1 toward the page.
    CRect rcFace = rcItem;
    switch (nSide)
    {
    case kTop: rcFace.left += 1; if (bSelected) rcFace.bottom += 1; break;
    case kBottom: rcFace.left += 1; if (bSelected) rcFace.top -= 1; break;
    case kLeft: rcFace.top += 1; if (bSelected) rcFace.right += 1; break;
    default: rcFace.top += 1; if (bSelected) rcFace.left -= 1; break;
    }
    const COLORREF clrFace = FillItemFace(pDC, pCtrl, rcFace, bSelected);
    const COLORREF clrDark = m_clrDark;
    const int l = rcFace.left;
    const int t = rcFace.top;
    // r and b are the last pixels inside the face, so the lengths below count inclusive spans.
    const int r = rcFace.right - 1;
    const int b = rcFace.bottom - 1;
    switch (nSide)
    {
    case kTop:
        // The lines start one pixel in, so the corners stay in the fill colour; e.g. face
        // (11,2,60,22) gives a left line at x 11 over rows 3 to 21 and a top line over x 12 to 58.
        VertLine(pDC, l, t + 1, b - t, clrDark);
        HorzLine(pDC, l + 1, t, r - l - 1, clrDark);
        VertLine(pDC, r, t + 1, b - t, clrDark);
        // The selected tab's page-side edge is painted in its face colour so that it merges with
        // the page.
        if (bSelected)
            HorzLine(pDC, l + 1, b, r - l - 1, clrFace);
        break;
    case kBottom:
        VertLine(pDC, l, t, b - t, clrDark);
        HorzLine(pDC, l + 1, b, r - l - 1, clrDark);
        VertLine(pDC, r, t, b - t, clrDark);
        if (bSelected)
            HorzLine(pDC, l + 1, t, r - l - 1, clrFace);
        break;
    case kLeft:
        HorzLine(pDC, l + 1, t, r - l, clrDark);
        VertLine(pDC, l, t + 1, b - t - 1, clrDark);
        HorzLine(pDC, l + 1, b, r - l, clrDark);
        if (bSelected)
            VertLine(pDC, r, t + 1, b - t - 1, clrFace);
        break;
    default:
        HorzLine(pDC, l, t, r - l, clrDark);
        VertLine(pDC, r, t + 1, b - t - 1, clrDark);
        HorzLine(pDC, l, b, r - l, clrDark);
        if (bSelected)
            VertLine(pDC, l, t + 1, b - t - 1, clrFace);
        break;
    }
}

void CXTTabGradientLook::DrawPageFrame(CDC* pDC, CRect rc)
{
    // The frame colour comes from the current XP scheme, not from the colour table.
    const COLORREF clr = GetColorTable()->GetXPSchemeColor(kSchemePageFrame);
    pDC->Draw3dRect(rc, clr, clr);
}
