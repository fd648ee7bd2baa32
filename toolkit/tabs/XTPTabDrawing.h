#pragma once

#include "CDC.h"

#include <functional>
#include <initializer_list>
#include <vector>

// Small drawing steps the tab appearances share, on the DC's output handle.
// Colours of -1 (unset) draw nothing.

inline bool XTPIsColorSet(COLORREF clr)
{
    return clr != static_cast<COLORREF>(-1);
}

// A one-pixel line from (x1, y1) to (x2, y2), the end point not drawn.
void XTPDrawLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clr);
// Horizontal and vertical runs of n pixels.
void XTPDrawHorzLine(CDC* pDC, int x, int y, int nLength, COLORREF clr);
void XTPDrawVertLine(CDC* pDC, int x, int y, int nLength, COLORREF clr);
// A one-pixel frame: clrTopLeft on the top and left edges, clrBottomRight
// on the bottom and right edges.
void XTPDraw3dRect(CDC* pDC, const CRect& rc, COLORREF clrTopLeft, COLORREF clrBottomRight);
void XTPDrawFrame(CDC* pDC, const CRect& rc, COLORREF clr);
// Connected one-pixel lines through the points, the last point not drawn.
void XTPDrawPolyline(CDC* pDC, const POINT* pPoints, int nCount, COLORREF clr);
// A filled polygon with no outline.
void XTPFillPolygon(CDC* pDC, const POINT* pPoints, int nCount, COLORREF clr);

// Turns drawing stated for a tab of a top strip onto a tab of any strip
// position. In local coordinates x runs along the strip and y from the
// tab's outer edge (local top) to the client side (local bottom); the
// local rectangle of an item is its own on top and bottom strips and its
// transpose on left and right strips.
class CXTPTabTurn
{
public:
    CXTPTabTurn(const CRect& rcItem, int nPosition);

    CRect Local() const;
    // A local pixel as a pixel of the DC.
    CPoint Map(int x, int y) const;
    CPoint MapVector(int dx, int dy) const;
    CRect MapRect(const CRect& rcLocal) const;
    std::vector<POINT> MapPoints(std::initializer_list<POINT> points) const;
    // Whether the local top edge faces down or right on the DC.
    bool IsOuterEdgeDark() const;
    int GetPosition() const { return m_nPosition; }

    void Fill(CDC* pDC, const CRect& rcLocal, COLORREF clr) const;
    void HorzLine(CDC* pDC, int x, int y, int nLength, COLORREF clr) const;
    void VertLine(CDC* pDC, int x, int y, int nLength, COLORREF clr) const;
    void Pixel(CDC* pDC, int x, int y, COLORREF clr) const;
    void Polyline(CDC* pDC, std::initializer_list<POINT> points, COLORREF clr) const;

private:
    CRect m_rc;
    int m_nPosition;
};

// Draws a picture made for a top-strip tab turned into rcItem: draw paints
// it into an off-screen 32-bit bitmap of the local size, first filled with
// clrBack, which is then copied turned onto the DC. FALSE when the bitmaps
// cannot be made.
BOOL XTPDrawTurnedPicture(CDC* pDC, const CRect& rcItem, int nPosition, COLORREF clrBack,
                          const std::function<void(CDC* pDCLocal, const CRect& rcLocal)>& draw);
