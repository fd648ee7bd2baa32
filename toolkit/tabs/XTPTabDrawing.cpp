/*
 * Small GDI drawing helpers shared by the tab looks, plus a coordinate turner that lets one
 * drawing routine, written for tabs on a top strip, serve strips on every side. The free functions
 * draw nothing for the unset colour -1. CXTPTabTurn maps local points, vectors and rectangles to
 * DC coordinates by mirroring for the bottom strip and transposing for left and right, and its
 * drawing members map before drawing. XTPDrawTurnedPicture does the same for whole pictures: it
 * renders into a local bitmap, then copies it pixel by pixel into a second bitmap in turned order.
 */
#include "XTPTabDrawing.h"

#include "CXTPFontGuard.h"

void XTPDrawLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clr)
{
    if (!XTPIsColorSet(clr))
        return;
    CXTPPenGuard pen(pDC->GetSafeHdc(), clr);
    ::MoveToEx(pDC->GetSafeHdc(), x1, y1, nullptr);
    ::LineTo(pDC->GetSafeHdc(), x2, y2);
}

void XTPDrawHorzLine(CDC* pDC, int x, int y, int nLength, COLORREF clr)
{
    if (XTPIsColorSet(clr) && nLength > 0)
        pDC->FillSolidRect(x, y, nLength, 1, clr);
}

void XTPDrawVertLine(CDC* pDC, int x, int y, int nLength, COLORREF clr)
{
    if (XTPIsColorSet(clr) && nLength > 0)
        pDC->FillSolidRect(x, y, 1, nLength, clr);
}

void XTPDraw3dRect(CDC* pDC, const CRect& rc, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // Top and left runs stop one pixel short, so the bottom-right colour owns the two shared
    // corners: for a 10 x 10 rect the top run covers x 0 to 8 and the right run the full column x
    // 9.
    XTPDrawHorzLine(pDC, rc.left, rc.top, rc.Width() - 1, clrTopLeft);
    XTPDrawVertLine(pDC, rc.left, rc.top, rc.Height() - 1, clrTopLeft);
    XTPDrawHorzLine(pDC, rc.left, rc.bottom - 1, rc.Width(), clrBottomRight);
    XTPDrawVertLine(pDC, rc.right - 1, rc.top, rc.Height(), clrBottomRight);
}

void XTPDrawFrame(CDC* pDC, const CRect& rc, COLORREF clr)
{
    XTPDraw3dRect(pDC, rc, clr, clr);
}

void XTPDrawPolyline(CDC* pDC, const POINT* pPoints, int nCount, COLORREF clr)
{
    if (!XTPIsColorSet(clr) || nCount < 2)
        return;
    CXTPPenGuard pen(pDC->GetSafeHdc(), clr);
    ::Polyline(pDC->GetSafeHdc(), pPoints, nCount);
}

void XTPFillPolygon(CDC* pDC, const POINT* pPoints, int nCount, COLORREF clr)
{
    if (!XTPIsColorSet(clr))
        return;
    // Pen and brush both take clr, so the outline matches the fill.
    CXTPPenGuard pen(pDC->GetSafeHdc(), clr);
    CXTPBrushGuard brush(pDC->GetSafeHdc(), clr);
    ::Polygon(pDC->GetSafeHdc(), pPoints, nCount);
}

#include "XTPTabLayout.h"

#include <algorithm>

CXTPTabTurn::CXTPTabTurn(const CRect& rcItem, int nPosition) : m_rc(rcItem), m_nPosition(nPosition)
{
}

CRect CXTPTabTurn::Local() const
{
    // On left and right strips the item rectangle is transposed, so local x runs along the strip
    // (DC y) and local y across it.
    if (m_nPosition == xtpTabPositionLeft || m_nPosition == xtpTabPositionRight)
        return CRect(m_rc.top, m_rc.left, m_rc.bottom, m_rc.right);
    return m_rc;
}

CPoint CXTPTabTurn::Map(int x, int y) const
{
    switch (m_nPosition)
    {
    case xtpTabPositionBottom:
        // Mirrors y within the item, so the local top maps to rc.bottom - 1. Example, top 10 and
        // bottom 30: local y 10 becomes 29, local y 29 becomes 10.
        return CPoint(x, m_rc.top + m_rc.bottom - 1 - y);
    case xtpTabPositionLeft:
        // Plain transpose: the local top edge is the DC's left edge.
        return CPoint(y, x);
    case xtpTabPositionRight:
        // Transpose, then mirror across the item: local y equal to rc.left maps to rc.right - 1.
        return CPoint(m_rc.left + m_rc.right - 1 - y, x);
    default:
        return CPoint(x, y);
    }
}

// The same turns as Map without the translation, for directions and offsets.
CPoint CXTPTabTurn::MapVector(int dx, int dy) const
{
    switch (m_nPosition)
    {
    case xtpTabPositionBottom:
        return CPoint(dx, -dy);
    case xtpTabPositionLeft:
        return CPoint(dy, dx);
    case xtpTabPositionRight:
        return CPoint(-dy, dx);
    default:
        return CPoint(dx, dy);
    }
}

CRect CXTPTabTurn::MapRect(const CRect& rcLocal) const
{
    if (rcLocal.IsRectEmpty())
        return CRect();
    // Maps two opposite inclusive corners and rebuilds an exclusive rect from their min and max,
    // since mirroring can swap them. Example, bottom strip with top 10 and bottom 30: local rows
    // 10 and 11 become DC rows 29 and 28, giving top 28 and bottom 30.
    const CPoint pt1 = Map(rcLocal.left, rcLocal.top);
    const CPoint pt2 = Map(rcLocal.right - 1, rcLocal.bottom - 1);
    return CRect(std::min(pt1.x, pt2.x), std::min(pt1.y, pt2.y), std::max(pt1.x, pt2.x) + 1,
                 std::max(pt1.y, pt2.y) + 1);
}

std::vector<POINT> CXTPTabTurn::MapPoints(std::initializer_list<POINT> points) const
{
    std::vector<POINT> mapped;
    mapped.reserve(points.size());
    for (const POINT& pt : points)
        mapped.push_back(Map(pt.x, pt.y));
    return mapped;
}

bool CXTPTabTurn::IsOuterEdgeDark() const
{
    return m_nPosition == xtpTabPositionBottom || m_nPosition == xtpTabPositionRight;
}

void CXTPTabTurn::Fill(CDC* pDC, const CRect& rcLocal, COLORREF clr) const
{
    if (XTPIsColorSet(clr) && !rcLocal.IsRectEmpty())
        pDC->FillSolidRect(MapRect(rcLocal), clr);
}

void CXTPTabTurn::HorzLine(CDC* pDC, int x, int y, int nLength, COLORREF clr) const
{
    Fill(pDC, CRect(x, y, x + nLength, y + 1), clr);
}

void CXTPTabTurn::VertLine(CDC* pDC, int x, int y, int nLength, COLORREF clr) const
{
    Fill(pDC, CRect(x, y, x + 1, y + nLength), clr);
}

void CXTPTabTurn::Pixel(CDC* pDC, int x, int y, COLORREF clr) const
{
    if (XTPIsColorSet(clr))
    {
        const CPoint pt = Map(x, y);
        pDC->SetPixel(pt.x, pt.y, clr);
    }
}

void CXTPTabTurn::Polyline(CDC* pDC, std::initializer_list<POINT> points, COLORREF clr) const
{
    const std::vector<POINT> mapped = MapPoints(points);
    XTPDrawPolyline(pDC, mapped.data(), static_cast<int>(mapped.size()), clr);
}

namespace {

// A 32-bit top-down DIB section.
HBITMAP CreateTopDownDib(int cx, int cy, DWORD** ppBits)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    *ppBits = static_cast<DWORD*>(pBits);
    return hBitmap;
}

} // namespace

BOOL XTPDrawTurnedPicture(CDC* pDC, const CRect& rcItem, int nPosition, COLORREF clrBack,
                          const std::function<void(CDC* pDCLocal, const CRect& rcLocal)>& draw)
{
    // An empty item draws nothing and still counts as success.
    if (rcItem.IsRectEmpty())
        return TRUE;
    const CXTPTabTurn turn(rcItem, nPosition);
    // The local bitmap has the transposed size on left and right strips.
    const CRect rcLocal = turn.Local();
    const int cxLocal = rcLocal.Width();
    const int cyLocal = rcLocal.Height();
    DWORD* pLocal = nullptr;
    DWORD* pTurned = nullptr;
    HBITMAP hLocal = CreateTopDownDib(cxLocal, cyLocal, &pLocal);
    HBITMAP hTurned = CreateTopDownDib(rcItem.Width(), rcItem.Height(), &pTurned);
    BOOL bResult = FALSE;
    if (hLocal && hTurned && pLocal && pTurned)
    {
        CDC dcMem;
        dcMem.CreateCompatibleDC(pDC);
        HGDIOBJ hOld = ::SelectObject(dcMem, hLocal);
        dcMem.FillSolidRect(0, 0, cxLocal, cyLocal, clrBack);
        // Local coordinates inside the bitmap start at (0, 0).
        ::SetViewportOrgEx(dcMem, -rcLocal.left, -rcLocal.top, nullptr);
        draw(&dcMem, rcLocal);
        ::SetViewportOrgEx(dcMem, 0, 0, nullptr);
        ::GdiFlush();
        for (int y = 0; y < cyLocal; y++)
        {
            for (int x = 0; x < cxLocal; x++)
            {
                const CPoint pt = turn.Map(rcLocal.left + x, rcLocal.top + y);
                // Each local pixel goes to its mapped place relative to the item's top-left; both
                // DIBs are top-down, so row y starts at y times the row width.
                pTurned[(pt.y - rcItem.top) * rcItem.Width() + (pt.x - rcItem.left)] = pLocal[y * cxLocal + x];
            }
        }
        ::SelectObject(dcMem, hTurned);
        pDC->BitBlt(rcItem.left, rcItem.top, rcItem.Width(), rcItem.Height(), &dcMem, 0, 0, SRCCOPY);
        ::SelectObject(dcMem, hOld);
        bResult = TRUE;
    }
    // Both bitmaps are deleted after the DC's original bitmap is selected back.
    if (hLocal)
        ::DeleteObject(hLocal);
    if (hTurned)
        ::DeleteObject(hTurned);
    return bResult;
}
