/*
 * Measures and paints a tab manager in a number of appearances, one class each, which override
 * margins, header fill, draw rectangles and tab drawing. GetHeaderHeight comes from the item
 * height and the row count. GetHeaderRect takes a band of that height from the side the position
 * names, GetClientRect the rest overlapping it by one pixel, and AdjustClientRect then takes off
 * the control margin, the client margin and the frame. Painting runs FillHeader for the header and
 * client frame, then DrawItem per tab. Most tab shapes are drawn in the local frame of a
 * CXTPTabTurn and mapped back, then DrawItemContent adds the caption. XTPCreateTabAppearanceSet
 * returns a new heap object for an appearance value.
 */
#include "CXTPTabAppearanceSet.h"

#include "CXTPColorTable.h"
#include "CXTPDrawKit.h"
#include "CXTPFontGuard.h"
#include "CXTPOffice2007Image.h"
#include "CXTPOffice2007Resources.h"
#include "CXTPTabColorSet.h"
#include "CXTPTabManager.h"
#include "CXTPTabPaintManager.h"
#include "XTPTabDrawing.h"
#include "XTPTabLayout.h"

#include <algorithm>

namespace {

// A polygon clip region (the DC's own clip kept) for the face fills.
class CPolygonClip
{
public:
    // The DC state is saved first, so the destructor can drop the polygon clip and restore the
    // clip that was there. The region handle can be deleted at once because ExtSelectClipRgn
    // copies it into the DC; RGN_AND keeps only what lies inside both clips.
    CPolygonClip(CDC* pDC, const std::vector<POINT>& points) : m_hDC(pDC->GetSafeHdc())
    {
        m_nSaved = ::SaveDC(m_hDC);
        HRGN hRgn = ::CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING);
        ::ExtSelectClipRgn(m_hDC, hRgn, RGN_AND);
        ::DeleteObject(hRgn);
    }
    ~CPolygonClip() { ::RestoreDC(m_hDC, m_nSaved); }
    CPolygonClip(const CPolygonClip&) = delete;
    CPolygonClip& operator=(const CPolygonClip&) = delete;

private:
    HDC m_hDC;
    int m_nSaved = 0;
};

// The right and bottom edges are exclusive, so every point lies inside: (3,5) and (7,2) give
// (3,2,8,6). The vector must not be empty, since points[0] seeds the rectangle.
CRect BoundsOf(const std::vector<POINT>& points)
{
    CRect rc(points[0].x, points[0].y, points[0].x + 1, points[0].y + 1);
    for (const POINT& pt : points)
    {
        rc.left = std::min(rc.left, pt.x);
        rc.top = std::min(rc.top, pt.y);
        rc.right = std::max(rc.right, pt.x + 1);
        rc.bottom = std::max(rc.bottom, pt.y + 1);
    }
    return rc;
}

// Widens a rectangle along the strip: nStart before it, nEnd after it.
CRect WidenAlong(CRect rc, int nStart, int nEnd, int nPosition)
{
    if (nPosition == xtpTabPositionLeft || nPosition == xtpTabPositionRight)
        rc.InflateRect(0, nStart, 0, nEnd);
    else
        rc.InflateRect(nStart, 0, nEnd, 0);
    return rc;
}

// The thickness across the strip: the width on left and right strips, the height on top and bottom
// ones.
int HeightAcross(const CRect& rc, int nPosition)
{
    return nPosition == xtpTabPositionLeft || nPosition == xtpTabPositionRight ? rc.Width() : rc.Height();
}

} // namespace

CXTPTabColorSet* CXTPTabAppearanceSet::GetColorSet() const
{
    return m_pPaintManager->GetColorSet();
}

int CXTPTabAppearanceSet::GetPosition(const CXTPTabManagerItem* pItem) const
{
    return pItem->GetTabManager()->GetPosition();
}

// The text height is the height of a space in the tab font plus 3, and never less than 18: a
// height of 16 gives 19, one of 13 gives 18. Without a paint manager or a font handle it stays at
// 18.
void CXTPTabAppearanceSet::RefreshMetrics()
{
    m_nItemTextHeight = 18;
    if (!m_pPaintManager)
        return;
    CFont* pFont = m_pPaintManager->GetFont(FALSE, FALSE);
    if (!pFont->GetSafeHandle())
        return;
    CWindowDC dc(nullptr);
    CXTPFontGuard font(&dc, pFont);
    SIZE sz = {0, 0};
    ::GetTextExtentPoint32A(dc.GetSafeHdc(), " ", 1, &sz);
    m_nItemTextHeight = std::max(static_cast<int>(sz.cy) + 3, 18);
}

// The header is a band of header height on the side the manager's position names; any value other
// than left, bottom or right is treated as top.
CRect CXTPTabAppearanceSet::GetHeaderRect(CRect rc, CXTPTabManager* pManager)
{
    const int nHeight = GetHeaderHeight(pManager);
    switch (pManager->GetPosition())
    {
    case xtpTabPositionLeft:
        rc.right = rc.left + nHeight;
        break;
    case xtpTabPositionBottom:
        rc.top = rc.bottom - nHeight;
        break;
    case xtpTabPositionRight:
        rc.left = rc.right - nHeight;
        break;
    default:
        rc.bottom = rc.top + nHeight;
        break;
    }
    return rc;
}

// The client is what lies beside the header, overlapping it by one pixel: on a top strip with
// header 0..24 the client starts at 23, so the header's last row and the client's first row
// coincide.
CRect CXTPTabAppearanceSet::GetClientRect(CRect rc, CXTPTabManager* pManager)
{
    const CRect rcHeader = GetHeaderRect(rc, pManager);
    switch (pManager->GetPosition())
    {
    case xtpTabPositionLeft:
        rc.left = rcHeader.right - 1;
        break;
    case xtpTabPositionBottom:
        rc.bottom = rcHeader.top + 1;
        break;
    case xtpTabPositionRight:
        rc.right = rcHeader.left + 1;
        break;
    default:
        rc.top = rcHeader.bottom - 1;
        break;
    }
    return rc;
}

CRect CXTPTabAppearanceSet::GetHeaderMargin()
{
    return m_rcHeaderMargin;
}

CRect CXTPTabAppearanceSet::GetClientMargin()
{
    return m_pPaintManager->m_rcClientMargin;
}

// Measures without painting: DrawItemContent is called with FALSE and an empty rectangle, and its
// return value is taken as the length.
int CXTPTabAppearanceSet::GetItemLength(CDC* pDC, CXTPTabManagerItem* pItem)
{
    return m_pPaintManager->DrawItemContent(pDC, pItem, CRect(), FALSE);
}

// Starts from the larger of the button margins plus the text height and the manager's minimum
// height: margins 3 and 3 with text 18 give 24. When icons are shown, the icon size, after
// DrawIcon has been called with it and no DC, can raise this to the margins plus its larger side
// plus 4: a 16 by 16 icon gives 26.
int CXTPTabAppearanceSet::GetItemHeight(CXTPTabManager* pManager)
{
    const CRect& rcButton = m_pPaintManager->m_rcButtonMargin;
    const int nBase = rcButton.top + rcButton.bottom;
    CSize szMin;
    pManager->GetItemMetrics(nullptr, &szMin, nullptr);
    int nHeight = std::max(nBase + m_nItemTextHeight, static_cast<int>(szMin.cy));
    if (m_pPaintManager->m_bShowIcons)
    {
        CSize szIcon = m_pPaintManager->m_szIcon;
        pManager->DrawIcon(nullptr, CPoint(0, 0), nullptr, FALSE, szIcon);
        nHeight = std::max(nHeight, nBase + std::max(static_cast<int>(szIcon.cx), static_cast<int>(szIcon.cy)) + 4);
    }
    return nHeight;
}

// At least one row counts even with no tabs, and the row gap falls only between rows: 2 rows of 24
// with a gap of 2 give 50, before the top and bottom header margins are added. In the rotated
// layout the longest tab length can raise the height.
int CXTPTabAppearanceSet::GetHeaderHeight(CXTPTabManager* pManager)
{
    const int nRows = std::max(pManager->GetRowTable().GetRowCount(), 1);
    int nHeight = nRows * GetItemHeight(pManager) + (nRows - 1) * m_nRowGap;
    if (m_pPaintManager->GetLayout() == xtpTabLayoutRotated)
    {
        for (CXTPTabManagerItem* pItem : pManager->GetItems())
            nHeight = std::max(nHeight, pItem->GetLength());
    }
    const CRect rcMargin = GetHeaderMargin();
    return nHeight + rcMargin.top + rcMargin.bottom;
}

// The base draw rectangle is the tab's own rectangle widened by 2 pixels on every side.
CRect CXTPTabAppearanceSet::GetItemDrawRect(CXTPTabManagerItem* pItem)
{
    CRect rc = pItem->GetRect();
    rc.InflateRect(2, 2);
    return rc;
}

void CXTPTabAppearanceSet::DrawTabControl(CXTPTabManager* pManager, CDC* pDC, CRect rcControl)
{
    m_pPaintManager->DrawControlFrame(pManager, pDC, rcControl);
}

CRect CXTPTabAppearanceSet::FillHeader(CXTPTabManager* pManager, CDC*, CRect rcControl)
{
    return GetHeaderRect(rcControl, pManager);
}

void CXTPTabAppearanceSet::RepositionTabControl(CXTPTabManager* pManager, CDC* pDC, CRect rcControl)
{
    m_pPaintManager->LayoutItems(pManager, pDC, rcControl);
}

// The steps run in this order: control margin by position, client rectangle, client margin by
// position, then the frame. Frame 0 takes 2 pixels all round, frame 1 takes 2 on one side chosen
// by position, and any other frame takes nothing.
void CXTPTabAppearanceSet::AdjustClientRect(CXTPTabManager* pManager, CRect& rc)
{
    const int nPosition = pManager->GetPosition();
    XTPDeflateRectByPosition(rc, m_pPaintManager->m_rcControlMargin, nPosition);
    rc = GetClientRect(rc, pManager);
    XTPDeflateRectByPosition(rc, GetClientMargin(), nPosition);
    if (m_pPaintManager->m_nClientFrame == 0)
        rc.DeflateRect(2, 2);
    else if (m_pPaintManager->m_nClientFrame == 1)
        XTPDeflateRectByPosition(rc, 0, 0, 0, 2, nPosition);
}

void CXTPTabAppearanceSet::DrawItem(CDC*, CXTPTabManagerItem*)
{
}

// Without a static frame, part 1 grows by 2 all round, parts 2 and 3 get the header face colour,
// and every other part is left alone. With one, part 0 draws two frames in coordinates from the
// origin sized like pRect, part 1 moves its top up one pixel, and parts 2 and 3 get the control
// face with a border line on the right or the bottom edge.
void CXTPTabAppearanceSet::DrawWorkspacePart(CDC* pDC, CRect* pRect, int nPart)
{
    CXTPTabColorSet* pColorSet = GetColorSet();
    if (!m_pPaintManager->m_bStaticFrame)
    {
        if (nPart == 1)
            pRect->InflateRect(2, 2);
        else if (nPart == 2 || nPart == 3)
            pDC->FillSolidRect(pRect, pColorSet->m_clrHeaderFace.clrStart);
        return;
    }
    switch (nPart)
    {
    case 0:
        XTPDrawFrame(pDC, CRect(1, 0, 1 + pRect->Width() - 2, pRect->Height() - 1),
                     GetColorTable()->GetColor(COLOR_BTNFACE));
        XTPDrawFrame(pDC, CRect(0, 0, pRect->Width(), pRect->Height()), pColorSet->m_clrFrameBorder);
        break;
    case 1:
        pRect->top -= 1;
        break;
    case 2:
        pDC->FillSolidRect(pRect, pColorSet->m_clrControlFace);
        XTPDrawVertLine(pDC, pRect->right - 1, pRect->top, pRect->Height(), pColorSet->m_clrFrameBorder);
        break;
    case 3:
        pDC->FillSolidRect(pRect, pColorSet->m_clrControlFace);
        XTPDrawHorzLine(pDC, pRect->left, pRect->bottom - 1, pRect->Width(), pColorSet->m_clrFrameBorder);
        break;
    default:
        break;
    }
}

// After the header face, the client is painted by frame mode. Mode 0 fills it and draws a 3D
// rectangle. Mode 1 fills it only when bFillClientOnEdge is set and draws just the client edge
// that meets the header, in the top-left colour for top and left strips and the bottom-right
// colour for bottom and right ones. Other modes draw no client.
CRect CXTPTabAppearanceSet::FillHeaderAndClient(CXTPTabManager* pManager, CDC* pDC, CRect rcControl,
                                                COLORREF clrTopLeft, COLORREF clrBottomRight,
                                                BOOL bFillClientOnEdge)
{
    CXTPTabColorSet* pColorSet = GetColorSet();
    const CRect rcHeader = GetHeaderRect(rcControl, pManager);
    pColorSet->FillHeaderFace(pDC, rcHeader, pManager);
    const CRect rcClient = GetClientRect(rcControl, pManager);
    switch (m_pPaintManager->m_nClientFrame)
    {
    case 0:
        pColorSet->FillClientFace(pDC, rcClient, pManager);
        XTPDraw3dRect(pDC, rcClient, clrTopLeft, clrBottomRight);
        break;
    case 1:
        if (bFillClientOnEdge)
            pColorSet->FillClientFace(pDC, rcClient, pManager);
        switch (pManager->GetPosition())
        {
        case xtpTabPositionLeft:
            XTPDrawVertLine(pDC, rcClient.left, rcClient.top, rcClient.Height(), clrTopLeft);
            break;
        case xtpTabPositionBottom:
            XTPDrawHorzLine(pDC, rcClient.left, rcClient.bottom - 1, rcClient.Width(), clrBottomRight);
            break;
        case xtpTabPositionRight:
            XTPDrawVertLine(pDC, rcClient.right - 1, rcClient.top, rcClient.Height(), clrBottomRight);
            break;
        default:
            XTPDrawHorzLine(pDC, rcClient.left, rcClient.top, rcClient.Width(), clrTopLeft);
            break;
        }
        break;
    default:
        break;
    }
    return rcHeader;
}

// Appearance 0.

CXTPTabAppearanceStyle0::CXTPTabAppearanceStyle0()
{
    m_rcHeaderMargin.SetRect(2, 3, 6, 0);
}

// With a theme and frame 0, the client margin grows by 2 on the right, and by 2 at the bottom only
// for top and left positions. The position is read from the paint manager, not from a tab manager.
CRect CXTPTabAppearanceStyle0::GetClientMargin()
{
    CRect rc = m_pPaintManager->m_rcClientMargin;
    if (GetColorSet()->IsThemeUsed() && m_pPaintManager->m_nClientFrame == 0)
    {
        const int nPosition = m_pPaintManager->GetPosition();
        rc.right += 2;
        if (nPosition == xtpTabPositionTop || nPosition == xtpTabPositionLeft)
            rc.bottom += 2;
    }
    return rc;
}

// The header is grown by one pixel on one side before it is filled and returned. Frame 0 fills the
// client and draws the 3D edge only when both colours are set; two shadow lines one pixel inside
// the bottom and right are always drawn. Frame 1 draws only the edge toward the header: one light
// line for top and left, and a dark line plus a shadow line for bottom and right.
CRect CXTPTabAppearanceStyle0::FillHeader(CXTPTabManager* pManager, CDC* pDC, CRect rcControl)
{
    CXTPTabColorSet* pColorSet = GetColorSet();
    const int nPosition = pManager->GetPosition();
    CRect rcHeader = GetHeaderRect(rcControl, pManager);
    XTPInflateRectByPosition(rcHeader, 0, 0, 0, 1, nPosition);
    pColorSet->FillHeaderFace(pDC, rcHeader, pManager);

    const CRect q = GetClientRect(rcControl, pManager);
    const COLORREF clrLight = pColorSet->m_clrButtonHighlight;
    const COLORREF clrDark = pColorSet->m_clrButtonDarkShadow;
    const COLORREF clrShadow = pColorSet->m_clrButtonShadow;
    if (m_pPaintManager->m_nClientFrame == 0)
    {
        pColorSet->FillClientFace(pDC, q, pManager);
        if (XTPIsColorSet(clrLight) && XTPIsColorSet(clrDark))
            XTPDraw3dRect(pDC, q, clrLight, clrDark);
        XTPDrawHorzLine(pDC, q.left + 1, q.bottom - 2, q.Width() - 2, clrShadow);
        XTPDrawVertLine(pDC, q.right - 2, q.top + 1, q.Height() - 2, clrShadow);
    }
    else if (m_pPaintManager->m_nClientFrame == 1)
    {
        switch (nPosition)
        {
        case xtpTabPositionLeft:
            XTPDrawVertLine(pDC, q.left, q.top, q.Height(), clrLight);
            break;
        case xtpTabPositionBottom:
            XTPDrawHorzLine(pDC, q.left, q.bottom - 1, q.Width(), clrDark);
            XTPDrawHorzLine(pDC, q.left, q.bottom - 2, q.Width(), clrShadow);
            break;
        case xtpTabPositionRight:
            XTPDrawVertLine(pDC, q.right - 1, q.top, q.Height(), clrDark);
            XTPDrawVertLine(pDC, q.right - 2, q.top, q.Height(), clrShadow);
            break;
        default:
            XTPDrawHorzLine(pDC, q.left, q.top, q.Width(), clrLight);
            break;
        }
    }
    return rcHeader;
}

// A selected tab grows by 2 on its start, end and outer sides. On bottom and right strips its
// inner side also grows by 2. The face is filled one pixel inside the outline, and its colour is
// kept for the joining line.
void CXTPTabAppearanceStyle0::DrawSingleTab(CDC* pDC, CXTPTabManagerItem* pItem)
{
    CXTPTabColorSet* pColorSet = GetColorSet();
    const int nPosition = GetPosition(pItem);
    const CXTPTabTurn turn(pItem->GetRect(), nPosition);
    CRect rc = turn.Local();
    if (pItem->IsSelected())
    {
        rc.InflateRect(2, 2, 2, 0);
        if (nPosition == xtpTabPositionBottom || nPosition == xtpTabPositionRight)
            rc.bottom += 2;
    }
    CRect rcFace = rc;
    rcFace.DeflateRect(1, 1);
    const COLORREF clrFace = pColorSet->FillItemFace(pDC, turn.MapRect(rcFace), pItem);

    const COLORREF clrLight = pColorSet->m_clrButtonHighlight;
    const COLORREF clrDark = pColorSet->m_clrButtonDarkShadow;
    const COLORREF clrShadow = pColorSet->m_clrButtonShadow;
    const bool bOuterDark = turn.IsOuterEdgeDark();
    // Start edge (always facing up or left), the rounded corner, the outer edge.
    turn.VertLine(pDC, rc.left, rc.top + 2, rc.Height() - 2, clrLight);
    // The corner pixel and the outer edge switch to the dark colour, with a shadow line inside,
    // when the turn reports a dark outer edge.
    turn.Pixel(pDC, rc.left + 1, rc.top + 1, bOuterDark ? clrDark : clrLight);
    turn.HorzLine(pDC, rc.left + 2, rc.top, rc.Width() - 4, bOuterDark ? clrDark : clrLight);
    if (bOuterDark)
        turn.HorzLine(pDC, rc.left + 2, rc.top + 1, rc.Width() - 4, clrShadow);
    // End edge (always facing down or right).
    turn.Pixel(pDC, rc.right - 2, rc.top + 1, clrDark);
    turn.VertLine(pDC, rc.right - 1, rc.top + 2, rc.Height() - 3, clrDark);
    turn.VertLine(pDC, rc.right - 2, rc.top + 2, rc.Height() - 3, clrShadow);
    // Only a selected tab in the first row gets a line in its face colour along the inner edge,
    // joining it to the client; tabs in further rows keep their edge.
    if (pItem->IsSelected() && pItem->GetRow() == 0)
        turn.HorzLine(pDC, rc.left + 1, rc.bottom - 1, rc.Width() - 3, clrFace);
    m_pPaintManager->DrawItemContent(pDC, pItem, turn.MapRect(rc), TRUE);
}

void CXTPTabAppearanceStyle0::DrawItem(CDC* pDC, CXTPTabManagerItem* pItem)
{
    DrawSingleTab(pDC, pItem);
}

// Appearance 1.

void CXTPTabAppearanceStyle1::DrawItem(CDC* pDC, CXTPTabManagerItem* pItem)
{
    // Only the selected and the highlighted tab get a tab shape; all others show just their
    // content.
    if (pItem->IsSelected() || pItem->IsHighlighted())
        DrawSingleTab(pDC, pItem);
    else
        m_pPaintManager->DrawItemContent(pDC, pItem, pItem->GetRect(), TRUE);
}

// Appearance 6.

CXTPTabAppearanceStyle6::CXTPTabAppearanceStyle6()
{
    m_rcHeaderMargin.SetRect(2, 2, 4, 0);
}

CRect CXTPTabAppearanceStyle6::FillHeader(CXTPTabManager* pManager, CDC* pDC, CRect rcControl)
{
    const COLORREF clrFrame = GetColorSet()->m_clrFrameBorder;
    return FillHeaderAndClient(pManager, pDC, rcControl, clrFrame, clrFrame, TRUE);
}

// The tab reaches one column further at its end, and a selected tab one pixel further toward the
// client; the frame is drawn on that enlarged rectangle.
void CXTPTabAppearanceStyle6::DrawItem(CDC* pDC, CXTPTabManagerItem* pItem)
{
    CXTPTabColorSet* pColorSet = GetColorSet();
    const CXTPTabTurn turn(pItem->GetRect(), GetPosition(pItem));
    CRect rc = turn.Local();
    rc.right += 1;
    if (pItem->IsSelected())
        rc.bottom += 1;
    const CRect rcTab = turn.MapRect(rc);
    pColorSet->FillItemFace(pDC, rcTab, pItem);
    XTPDrawFrame(pDC, rcTab, pColorSet->m_clrFrameBorder);
    m_pPaintManager->DrawItemContent(pDC, pItem, pItem->GetRect(), TRUE);
}

// Appearance 2.

CXTPTabAppearanceStyle2::CXTPTabAppearanceStyle2()
{
    m_rcHeaderMargin.SetRect(2, 2, 4, 0);
}

CRect CXTPTabAppearanceStyle2::FillHeader(CXTPTabManager* pManager, CDC* pDC, CRect rcControl)
{
    return CXTPTabAppearanceStyle6::FillHeader(pManager, pDC, rcControl);
}

// All fills and frames are drawn with the corner pixels of the tab, grown by one column and one
// row, clipped away. The round frame uses a null brush, so only its outline is drawn, with a 6 by
// 6 corner ellipse. The smooth-corner blend and the content come after the saved DC state is
// restored.
void CXTPTabAppearanceStyle2::DrawItem(CDC* pDC, CXTPTabManagerItem* pItem)
{
    CXTPTabColorSet* pColorSet = GetColorSet();
    const COLORREF clrFrame = pColorSet->m_clrFrameBorder;
    const CXTPTabTurn turn(pItem->GetRect(), GetPosition(pItem));
    const BOOL bSelected = pItem->IsSelected();
    CRect rc = turn.Local();
    rc.right += 1;
    CRect rcClip = rc;
    rcClip.bottom += 1;

    const int nSaved = ::SaveDC(pDC->GetSafeHdc());
    CXTPDrawKit::ClipCornerPixels(pDC, turn.MapRect(rcClip));
    auto roundFrame = [&](CRect rcLocal) {
        CXTPPenGuard pen(pDC->GetSafeHdc(), clrFrame);
        HGDIOBJ hOldBrush = ::SelectObject(pDC->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
        const CRect rcRound = turn.MapRect(rcLocal);
        ::RoundRect(pDC->GetSafeHdc(), rcRound.left, rcRound.top, rcRound.right, rcRound.bottom, 6, 6);
        ::SelectObject(pDC->GetSafeHdc(), hOldBrush);
    };
    if (m_bFlatUnselected)
    {
        if (!bSelected)
        {
            // With flat unselected tabs, an unselected tab gets only a separator at its end, and
            // the last tab gets none.
            if (pItem->GetIndex() < pItem->GetTabManager()->GetItemCount() - 1)
                turn.VertLine(pDC, rc.right - 1, rc.top + 3, rc.Height() - 6, clrFrame);
        }
        else
        {
            rc.bottom += 2;
            pColorSet->FillItemFace(pDC, turn.MapRect(rc), pItem);
            roundFrame(rc);
        }
    }
    else
    {
        pColorSet->FillItemFace(pDC, turn.MapRect(rc), pItem);
        if (m_bSmoothCorners)
        {
            if (bSelected)
                rc.bottom += 1;
            XTPDrawFrame(pDC, turn.MapRect(rc), clrFrame);
        }
        else
        {
            // In the rounded form, an unselected tab gets a frame line along its inner edge unless
            // the client frame is 2. Every tab's round frame reaches 2 pixels past the inner edge,
            // so its lower corners lie outside the tab.
            if (!bSelected && m_pPaintManager->m_nClientFrame != 2)
                turn.HorzLine(pDC, rc.left, rc.bottom - 1, rc.Width(), clrFrame);
            rc.bottom += 2;
            roundFrame(rc);
        }
    }
    ::RestoreDC(pDC->GetSafeHdc(), nSaved);

    // The blend works in local coordinates. Each pixel is paired with an offset that MapVector
    // turns with the strip, and points interleaves them as pixel, offset, pixel, offset for
    // AveragePixels.
    if (m_bSmoothCorners && !m_bFlatUnselected)
    {
        // Each outer corner's pixels blend with the background beside them.
        const CRect r = turn.Local();
        const int l = r.left;
        const int t = r.top;
        const int e = r.right;  // the tab's last column (grown by 1)
        const std::pair<CPoint, CPoint> pairs[] = {
            {CPoint(l + 1, t), CPoint(-1, 0)},  {CPoint(l, t + 1), CPoint(0, -1)},
            {CPoint(l + 1, t + 1), CPoint(-1, -1)}, {CPoint(l + 2, t), CPoint(0, -1)},
            {CPoint(l, t + 2), CPoint(-1, 0)},  {CPoint(e - 1, t), CPoint(1, 0)},
            {CPoint(e, t + 1), CPoint(0, -1)},  {CPoint(e - 1, t + 1), CPoint(1, -1)},
            {CPoint(e - 2, t), CPoint(0, -1)},  {CPoint(e, t + 2), CPoint(1, 0)}};
        std::vector<POINT> points;
        for (const auto& pair : pairs)
        {
            points.push_back(turn.Map(pair.first.x, pair.first.y));
            points.push_back(turn.MapVector(pair.second.x, pair.second.y));
        }
        CXTPDrawKit::AveragePixels(pDC, points.data(), static_cast<int>(points.size()));
    }
    m_pPaintManager->DrawItemContent(pDC, pItem, pItem->GetRect(), TRUE);
}

// Appearance 3 and its symmetric form 9.

CXTPTabAppearanceStyle3::CXTPTabAppearanceStyle3()
{
    m_rcHeaderMargin.SetRect(2, 3, 6, 0);
}

// The text height is added to the left margin. GetItemDrawRect likewise extends each tab back
// along the strip by its whole thickness.
CRect CXTPTabAppearanceStyle3::GetHeaderMargin()
{
    CRect rc = m_rcHeaderMargin;
    rc.left += m_nItemTextHeight;
    return rc;
}

// Extends the tab by its thickness before its start and by 2 after its end: an 80 by 24 tab on a
// top strip at left 100 is drawn from 76 to 182.
CRect CXTPTabAppearanceStyle3::GetItemDrawRect(CXTPTabManagerItem* pItem)
{
    const int nPosition = GetPosition(pItem);
    const CRect rc = pItem->GetRect();
    return WidenAlong(rc, HeightAcross(rc, nPosition), 2, nPosition);
}

CRect CXTPTabAppearanceStyle3::FillHeader(CXTPTabManager* pManager, CDC* pDC, CRect rcControl)
{
    const COLORREF clrFrame = GetColorSet()->m_clrSelectedOutline;
    return FillHeaderAndClient(pManager, pDC, rcControl, clrFrame, clrFrame, FALSE);
}

void CXTPTabAppearanceStyle3::DrawItem(CDC* pDC, CXTPTabManagerItem* pItem)
{
    DrawSlantedTab(pDC, pItem, FALSE);
}

// The symmetric form slants both sides by half the height. With L 100, R 180 and H 24 (S 12), the
// face runs from 89 at the base to 101 at the top and from 179 to 191. The other form slants only
// the start, reaching H minus 8 before L at the base. The face is filled within its polygon over
// the polygon's bounds, and the clip ends with the block, before the outlines are drawn.
void CXTPTabAppearanceStyle3::DrawSlantedTab(CDC* pDC, CXTPTabManagerItem* pItem, BOOL bSymmetric)
{
    CXTPTabColorSet* pColorSet = GetColorSet();
    const CXTPTabTurn turn(pItem->GetRect(), GetPosition(pItem));
    const CRect rc = turn.Local();
    const int L = rc.left;
    const int T = rc.top;
    const int R = rc.right;
    const int B = rc.bottom;
    const int H = B - T;
    const int S = H / 2;  // the width of a symmetric tab's slants

    std::vector<POINT> face;
    if (bSymmetric)
        face = turn.MapPoints({{L - S + 1, B}, {L + 1, T + 1}, {R - 1, T + 1}, {R + S - 1, B}});
    else
        face = turn.MapPoints({{R - 1, B - 1}, {R - 1, T + 2}, {L + 4, T + 2}, {L + 8 - H, B - 2}});
    COLORREF clrFace;
    {
        CPolygonClip clip(pDC, face);
        CRect rcBounds = BoundsOf(face);
        clrFace = pColorSet->FillItemFace(pDC, rcBounds, pItem);
    }

    COLORREF clrOutline = pColorSet->m_clrOutline;
    COLORREF clrInner1 = pColorSet->m_clrInnerLight1;
    COLORREF clrInner2 = pColorSet->m_clrInnerLight2;
    // A selected tab takes the selected outline and white inner lines. The hot outline, when
    // enabled, then overrides all three colours on a highlighted tab, selected or not.
    if (pItem->IsSelected())
    {
        clrOutline = pColorSet->m_clrSelectedOutline;
        clrInner1 = clrInner2 = RGB(0xFF, 0xFF, 0xFF);
    }
    if (m_bHotOutline && pItem->IsHighlighted())
        clrOutline = clrInner1 = clrInner2 = pColorSet->m_clrSelectedButtonFrame.clrEnd;

    if (bSymmetric)
    {
        turn.Polyline(pDC, {{R + S - 1, B - 2}, {R + 1, T + 2}, {R - 1, T}, {L + 1, T}, {L - 1, T + 2},
                            {L - S + 1, B - 2}, {L - S - 1, B - 2}},
                      clrOutline);
        turn.Polyline(pDC, {{R + S - 2, B - 2}, {R, T + 2}, {R - 2, T}}, clrInner1);
        turn.Polyline(pDC, {{R - 2, T + 1}, {L + 1, T + 1}, {L, T + 3}, {L - S + 2, B - 1}}, clrInner2);
        // The face-coloured line over the base spans both slants: with the numbers above it starts
        // at 89 and is 102 long, ending at 190.
        if (pItem->IsSelected() && XTPIsColorSet(clrFace))
            turn.HorzLine(pDC, L - S + 1, B - 1, R + S - L + S - 2, clrFace);
    }
    else
    {
        turn.Polyline(pDC, {{R, B - 2}, {R, T + 2}, {R - 2, T}, {L + 7, T}, {L + 2, T + 2}, {L + 6 - H, B - 2},
                            {L + 4 - H, B - 2}},
                      clrOutline);
        turn.Polyline(pDC, {{R - 1, B - 2}, {R - 1, T + 2}, {R - 3, T}}, clrInner1);
        turn.Polyline(pDC, {{R - 3, T + 1}, {L + 6, T + 1}, {L + 1, T + 4}, {L + 6 - H, B - 1}}, clrInner2);
        // The line runs from L plus 5 minus H through R inclusive: L 100, R 180 and H 24 give a
        // start at 81 and a length of 100.
        if (pItem->IsSelected() && XTPIsColorSet(clrFace))
            turn.HorzLine(pDC, L + 5 - H, B - 1, R - (L + 5 - H) + 1, clrFace);
    }
    m_pPaintManager->DrawItemContent(pDC, pItem, pItem->GetRect(), TRUE);
}

CXTPTabAppearanceStyle9::CXTPTabAppearanceStyle9()
{
    m_bDrawTowardSelected = TRUE;
}

// Half the text height is added to the left margin, matching the half-thickness slant before the
// first tab.
CRect CXTPTabAppearanceStyle9::GetHeaderMargin()
{
    CRect rc = m_rcHeaderMargin;
    rc.left += m_nItemTextHeight / 2;
    return rc;
}

// Extends each tab by half its thickness on both ends, the width of the symmetric slants: a
// 24-pixel-thick tab gains 12 on each side.
CRect CXTPTabAppearanceStyle9::GetItemDrawRect(CXTPTabManagerItem* pItem)
{
    const int nPosition = GetPosition(pItem);
    const CRect rc = pItem->GetRect();
    const int nHalf = HeightAcross(rc, nPosition) / 2;
    return WidenAlong(rc, nHalf, nHalf, nPosition);
}

void CXTPTabAppearanceStyle9::DrawItem(CDC* pDC, CXTPTabManagerItem* pItem)
{
    DrawSlantedTab(pDC, pItem, TRUE);
}

// Appearance 4.

CXTPTabAppearanceStyle4::CXTPTabAppearanceStyle4()
{
    // Adds a 2-pixel margin on the inner side and puts no gap between rows of buttons.
    m_rcHeaderMargin.SetRect(2, 2, 4, 2);
    m_nRowGap = 0;
}

// Paints no header or client; the header rectangle is returned for the buttons alone.
CRect CXTPTabAppearanceStyle4::FillHeader(CXTPTabManager* pManager, CDC*, CRect rcControl)
{
    return GetHeaderRect(rcControl, pManager);
}

void CXTPTabAppearanceStyle4::DrawItem(CDC* pDC, CXTPTabManagerItem* pItem)
{
    GetColorSet()->DrawButtonItem(pDC, pItem->GetRect(), pItem);
    m_pPaintManager->DrawItemContent(pDC, pItem, pItem->GetRect(), TRUE);
}

// Appearance 5.

CXTPTabAppearanceStyle5::CXTPTabAppearanceStyle5()
{
    m_rcHeaderMargin.SetRect(4, 2, 4, 0);
}

// Uses the highlight colour for the top-left edge and the selected-text colour for the
// bottom-right, and does not fill the client on an edge frame.
CRect CXTPTabAppearanceStyle5::FillHeader(CXTPTabManager* pManager, CDC* pDC, CRect rcControl)
{
    CXTPTabColorSet* pColorSet = GetColorSet();
    return FillHeaderAndClient(pManager, pDC, rcControl, pColorSet->m_clrHighlight, pColorSet->m_clrSelectedText,
                               FALSE);
}

// Only the selected tab gets a face and a 3D edge, one pixel deeper toward the client. The others
// get a separator inset by 2: on their right on top and bottom strips, on their bottom on left and
// right strips.
void CXTPTabAppearanceStyle5::DrawItem(CDC* pDC, CXTPTabManagerItem* pItem)
{
    CXTPTabColorSet* pColorSet = GetColorSet();
    const int nPosition = GetPosition(pItem);
    const CRect rcItem = pItem->GetRect();
    if (pItem->IsSelected())
    {
        const CXTPTabTurn turn(rcItem, nPosition);
        CRect rc = turn.Local();
        rc.bottom += 1;
        const CRect rcTab = turn.MapRect(rc);
        pColorSet->FillItemFace(pDC, rcTab, pItem);
        XTPDraw3dRect(pDC, rcTab, pColorSet->m_clrHighlight, pColorSet->m_clrSelectedText);
    }
    else if (nPosition == xtpTabPositionTop || nPosition == xtpTabPositionBottom)
    {
        XTPDrawVertLine(pDC, rcItem.right - 1, rcItem.top + 2, rcItem.Height() - 4, pColorSet->m_clrFrameBorder);
    }
    else
    {
        XTPDrawHorzLine(pDC, rcItem.left + 2, rcItem.bottom - 1, rcItem.Width() - 4, pColorSet->m_clrFrameBorder);
    }
    m_pPaintManager->DrawItemContent(pDC, pItem, rcItem, TRUE);
}

// Appearance 7.

CXTPTabAppearanceStyle7::CXTPTabAppearanceStyle7()
{
    m_rcHeaderMargin.SetRect(2, 3, 2, 0);
}

// Half the text height is added at both ends, for the slants that GetItemDrawRect adds to each
// tab.
CRect CXTPTabAppearanceStyle7::GetHeaderMargin()
{
    CRect rc = m_rcHeaderMargin;
    rc.left += m_nItemTextHeight / 2;
    rc.right += m_nItemTextHeight / 2;
    return rc;
}

CRect CXTPTabAppearanceStyle7::GetItemDrawRect(CXTPTabManagerItem* pItem)
{
    const int nPosition = GetPosition(pItem);
    const CRect rc = pItem->GetRect();
    const int nHalf = HeightAcross(rc, nPosition) / 2;
    return WidenAlong(rc, nHalf, nHalf, nPosition);
}

// The trapezoid leans back by half the height: with L 100, R 180 and height 20 (S 10), the base
// runs from 90 to 180 and the top from 100 to 170. Entries 0, 2, 3 and 4 of the edge colour array
// colour the outer start and top, the outer end slant, the inner start and top, and the inner end
// slant.
void CXTPTabAppearanceStyle7::DrawItem(CDC* pDC, CXTPTabManagerItem* pItem)
{
    CXTPTabColorSet* pColorSet = GetColorSet();
    const CXTPTabTurn turn(pItem->GetRect(), GetPosition(pItem));
    const CRect rc = turn.Local();
    const int L = rc.left;
    const int T = rc.top;
    const int R = rc.right;
    const int B = rc.bottom;
    const int S = (B - T) / 2;  // each slant; the tab sits a quarter height towards the start
    const std::vector<POINT> face = turn.MapPoints({{L - S, B}, {L, T}, {R - S, T}, {R, B}});
    COLORREF clrFace;
    {
        CPolygonClip clip(pDC, face);
        clrFace = pColorSet->FillItemFace(pDC, BoundsOf(face), pItem);
    }
    const CXTPColorValue* pEdges = pItem->IsSelected() ? pColorSet->m_clrSelectedEdge : pColorSet->m_clrNormalEdge;
    turn.Polyline(pDC, {{L - S, B - 1}, {L, T}, {R - S, T}}, pEdges[0]);
    turn.Polyline(pDC, {{R - S, T}, {R, B}}, pEdges[2]);
    turn.Polyline(pDC, {{L - S + 1, B - 1}, {L + 1, T + 1}, {R - S - 1, T + 1}}, pEdges[3]);
    turn.Polyline(pDC, {{R - S - 1, T + 1}, {R - 1, B}}, pEdges[4]);
    // As in appearance 0, only a selected tab in the first row joins the client through a
    // face-coloured base line.
    if (pItem->IsSelected() && pItem->GetRow() == 0 && XTPIsColorSet(clrFace))
        turn.HorzLine(pDC, L - S + 1, B - 1, R - L + S - 2, clrFace);
    m_pPaintManager->DrawItemContent(pDC, pItem, pItem->GetRect(), TRUE);
}

// Appearance 8.

CXTPTabAppearanceStyle8::CXTPTabAppearanceStyle8()
{
    m_rcHeaderMargin.SetRect(0, 0, 0, 0);
}

// This appearance has no header band; its tabs are bars stacked down the whole control.
CRect CXTPTabAppearanceStyle8::GetHeaderRect(CRect, CXTPTabManager*)
{
    return CRect();
}

// With no selected tab the whole rectangle is client. Otherwise the client starts below the
// selected bar and every bar before it, and ends above the bars after it, always at least one bar
// high. For example, 5 bars of 20 in 0..300 with the second selected give a client from 41 to 240.
CRect CXTPTabAppearanceStyle8::GetClientRect(CRect rc, CXTPTabManager* pManager)
{
    CXTPTabManagerItem* pSelected = pManager->GetSelectedItem();
    if (!pSelected)
        return rc;
    const int nHeight = GetItemHeight(pManager);
    const BOOL bNoFrame = m_pPaintManager->m_nClientFrame == 2;
    const int nAfter = pManager->GetItemCount() - 1 - pSelected->GetIndex();
    CRect rcClient = rc;
    rcClient.top = rc.top + 1 + (pSelected->GetIndex() + 1) * nHeight;
    if (nAfter == 0)
        rcClient.bottom = bNoFrame ? rc.bottom : rc.bottom - 1;
    else
        rcClient.bottom = std::max(static_cast<int>(rc.bottom) - nAfter * nHeight,
                                   static_cast<int>(rcClient.top) + nHeight);
    if (!bNoFrame)
        rcClient.DeflateRect(1, 0);
    return rcClient;
}

// Each bar spans the control at item height, starting one pixel down and, unless the frame is 2,
// one pixel in. The bars after the selected one are pushed to the bottom: in the example above,
// the last three land at 240, 260 and 280, which meets the client rectangle exactly.
void CXTPTabAppearanceStyle8::RepositionTabControl(CXTPTabManager* pManager, CDC* pDC, CRect rc)
{
    rc.DeflateRect(&m_pPaintManager->m_rcControlMargin);
    pManager->SetHeaderRect(CRect());
    const int nHeight = GetItemHeight(pManager);
    const int nLeft = m_pPaintManager->m_nClientFrame == 2 ? rc.left : rc.left + 1;
    CXTPTabManagerItem* pSelected = pManager->GetSelectedItem();
    const int nCount = pManager->GetItemCount();
    int y = rc.top + 1;
    for (CXTPTabManagerItem* pItem : pManager->GetItems())
    {
        const int nLength = GetItemLength(pDC, pItem);
        // A bar spans the control; its caption starts at the bar's start.
        pItem->SetContentLength(nLength);
        pItem->SetLength(nLength);
        pItem->SetRect(CRect(nLeft, y, rc.right, y + nHeight));
        y += nHeight;
        if (pItem == pSelected && pItem->GetIndex() < nCount - 1)
        {
            const int nAfter = nCount - 1 - pItem->GetIndex();
            const int nBottom = y;
            y = std::max(static_cast<int>(rc.bottom) - nAfter * nHeight, nBottom + nHeight);
            // On a control too short for its bars, y is kept above the bottom edge and never above
            // the selected bar's own end, so later bars may overlap or run past the bottom.
            y = std::min(y, static_cast<int>(rc.bottom) - 1);
            y = std::max(y, nBottom);
        }
    }
}

// Unlike the base, the margins are taken off as plain rectangles, not turned by position.
void CXTPTabAppearanceStyle8::AdjustClientRect(CXTPTabManager* pManager, CRect& rc)
{
    rc.DeflateRect(&m_pPaintManager->m_rcControlMargin);
    rc = GetClientRect(rc, pManager);
    rc.DeflateRect(GetClientMargin());
}

// Painting is clipped to the rectangle inside the control margin. Frame 2 draws only a top line,
// and only when there are bars; other frames draw a full border. Bars are drawn last to first, and
// only the visible ones meeting the clip box, so an earlier bar covers a later one where they
// overlap.
void CXTPTabAppearanceStyle8::DrawTabControl(CXTPTabManager* pManager, CDC* pDC, CRect rc)
{
    CXTPTabColorSet* pColorSet = GetColorSet();
    pDC->FillSolidRect(rc, pColorSet->m_clrControlFace);
    rc.DeflateRect(&m_pPaintManager->m_rcControlMargin);
    const int nSaved = ::SaveDC(pDC->GetSafeHdc());
    pDC->IntersectClipRect(rc);
    if (m_pPaintManager->m_nClientFrame == 2)
    {
        if (pManager->GetItemCount() > 0)
            XTPDrawHorzLine(pDC, rc.left, rc.top, rc.Width(), pColorSet->m_clrFrameBorder);
    }
    else
    {
        XTPDrawFrame(pDC, rc, pColorSet->m_clrFrameBorder);
    }
    CRect rcClip;
    pDC->GetClipBox(&rcClip);
    const auto& items = pManager->GetItems();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
    {
        CRect rcMeet;
        CRect rcItem = (*it)->GetRect();
        if ((*it)->IsVisible() && rcMeet.IntersectRect(&rcItem, &rcClip))
            DrawItem(pDC, *it);
    }
    ::RestoreDC(pDC->GetSafeHdc(), nSaved);
}

// The grip is 3 by 1 lines every 2 pixels, 7 pixels from the right, from top plus 4 while short of
// bottom minus 3: a 20-pixel bar gets 7 lines. The content rectangle stops short of the grip.
void CXTPTabAppearanceStyle8::DrawItem(CDC* pDC, CXTPTabManagerItem* pItem)
{
    CXTPTabColorSet* pColorSet = GetColorSet();
    const CRect rc = pItem->GetRect();
    pColorSet->FillItemFace(pDC, rc, pItem);
    XTPDraw3dRect(pDC, rc, pColorSet->m_clrHighlight, pColorSet->m_clrFrameBorder);
    const COLORREF clrGrip = GetColorTable()->GetColor(38);
    for (int y = rc.top + 4; y < rc.bottom - 3; y += 2)
        pDC->FillSolidRect(rc.right - 7, y, 3, 1, clrGrip);
    CRect rcContent = rc;
    rcContent.right -= 7;
    m_pPaintManager->DrawItemContent(pDC, pItem, rcContent, TRUE);
}

// Appearance 10.

CXTPTabAppearanceStyle10::CXTPTabAppearanceStyle10()
{
    m_rcHeaderMargin.SetRect(4, 1, 0, 0);
}

// When the resources are not loaded, nothing is painted and the header rectangle is still
// returned. Frame 0 stretches the named image over the client with 8-pixel margins; frame 1 draws
// a single shadow line on the client edge toward the header.
CRect CXTPTabAppearanceStyle10::FillHeader(CXTPTabManager* pManager, CDC* pDC, CRect rcControl)
{
    const CRect rcHeader = GetHeaderRect(rcControl, pManager);
    CXTPOffice2007Resources* pResources = GetOffice2007Resources();
    if (!pResources->IsLoaded())
        return rcHeader;
    CXTPTabColorSet* pColorSet = GetColorSet();
    pDC->FillSolidRect(rcHeader, pColorSet->m_clrHeaderFace.clrStart);
    const CRect rcClient = GetClientRect(rcControl, pManager);
    if (m_pPaintManager->m_nClientFrame == 0)
    {
        if (CXTPOffice2007Image* pImage = pResources->GetImage("RIBBONGROUPS"))
            pImage->DrawImage(pDC, rcClient, pImage->GetSource(0, 1), CRect(8, 8, 8, 8));
    }
    else if (m_pPaintManager->m_nClientFrame == 1)
    {
        const COLORREF clr = pColorSet->m_clrButtonShadow;
        switch (pManager->GetPosition())
        {
        case xtpTabPositionLeft:
            XTPDrawVertLine(pDC, rcClient.left, rcClient.top, rcClient.Height(), clr);
            break;
        case xtpTabPositionBottom:
            XTPDrawHorzLine(pDC, rcClient.left, rcClient.bottom - 1, rcClient.Width(), clr);
            break;
        case xtpTabPositionRight:
            XTPDrawVertLine(pDC, rcClient.right - 1, rcClient.top, rcClient.Height(), clr);
            break;
        default:
            XTPDrawHorzLine(pDC, rcClient.left, rcClient.top, rcClient.Width(), clr);
            break;
        }
    }
    return rcHeader;
}

// When the resources are not loaded, nothing is drawn at all, not even the caption.
void CXTPTabAppearanceStyle10::DrawItem(CDC* pDC, CXTPTabManagerItem* pItem)
{
    CXTPOffice2007Resources* pResources = GetOffice2007Resources();
    if (!pResources->IsLoaded())
        return;
    CXTPTabManager* pManager = pItem->GetTabManager();
    const BOOL bSelected = pItem->IsSelected();
    const BOOL bHot = pItem->IsHighlighted();
    // The state picks one of six image parts, first match winning: selected with focus 5, selected
    // and hot 4, selected 3, pressed 2, hot 1, otherwise 0.
    int nPart = 0;
    if (bSelected && pManager->HasFocus())
        nPart = 5;
    else if (bSelected && bHot)
        nPart = 4;
    else if (bSelected)
        nPart = 3;
    else if (pItem->IsPressed())
        nPart = 2;
    else if (bHot)
        nPart = 1;
    if (CXTPOffice2007Image* pImage = pResources->GetImage("RIBBONTAB"))
    {
        const CRect rcSrc = pImage->GetSource(nPart, 6);
        const int nPosition = pManager->GetPosition();
        auto draw = [&](CDC* pDCTarget, const CRect& rc) {
            pImage->DrawImageTransparent(pDCTarget, rc, rcSrc, CRect(5, 5, 5, 5), RGB(0xFF, 0x00, 0xFF));
        };
        // The image is laid out for a top strip, so other positions draw it through
        // XTPDrawTurnedPicture over the header face colour. Pixels of the colour key in the call
        // stay transparent.
        if (nPosition == xtpTabPositionTop)
            draw(pDC, pItem->GetRect());
        else
            XTPDrawTurnedPicture(pDC, pItem->GetRect(), nPosition, GetColorSet()->m_clrHeaderFace.clrStart, draw);
    }
    m_pPaintManager->DrawItemContent(pDC, pItem, pItem->GetRect(), TRUE);
}

// Any value not listed, including the default appearance, gives appearance 0. The object comes
// from new and belongs to the caller.
CXTPTabAppearanceSet* XTPCreateTabAppearanceSet(int nAppearance)
{
    switch (nAppearance)
    {
    case xtpTabAppearance3DSelected:
        return new CXTPTabAppearanceStyle1();
    case xtpTabAppearanceRounded:
        return new CXTPTabAppearanceStyle2();
    case xtpTabAppearanceSlanted:
        return new CXTPTabAppearanceStyle3();
    case xtpTabAppearanceButtons:
        return new CXTPTabAppearanceStyle4();
    case xtpTabAppearanceFlat:
        return new CXTPTabAppearanceStyle5();
    case xtpTabAppearanceRectangles:
        return new CXTPTabAppearanceStyle6();
    case xtpTabAppearanceTrapezoids:
        return new CXTPTabAppearanceStyle7();
    case xtpTabAppearanceStackedBars:
        return new CXTPTabAppearanceStyle8();
    case xtpTabAppearanceSymmetricSlanted:
        return new CXTPTabAppearanceStyle9();
    case xtpTabAppearanceOffice2007:
        return new CXTPTabAppearanceStyle10();
    default:
        return new CXTPTabAppearanceStyle0();
    }
}
