/*
 * Wraps the Win32 POINT, SIZE and RECT records in classes that add arithmetic and geometry. Each
 * class derives from its record and adds no fields, so it can be passed wherever the plain record
 * is expected. Points and sizes combine as offsets: a point minus a point gives a size, and a
 * point plus a size gives a point. Rectangles convert implicitly to LPRECT and LPCRECT for Win32
 * calls. Their operators are built on OffsetRect, IntersectRect and UnionRect.
 */
#pragma once

#include "FrameworkTypes.h"

// These forward declarations let CPoint declare an operator- that returns CSize before CSize is
// defined.
class CSize;
class CRect;

// Points, sizes and rectangles over the Win32 records, with the Win32
// rectangle rules: a rectangle is empty when right <= left or bottom <= top,
// and contains its left and top edges but not its right and bottom ones.

class CPoint : public POINT
{
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int initX, int initY) : POINT{initX, initY} {}
    // Implicit so that a plain POINT from a Win32 call converts to CPoint in arguments and
    // returns.
    CPoint(POINT initPt) : POINT(initPt) {}  // NOLINT: implicit by design
    // Explicit because a size is an extent, not a position, so this conversion has to be written
    // out.
    explicit CPoint(SIZE initSize) : POINT{initSize.cx, initSize.cy} {}

    void Offset(int xOffset, int yOffset) { x += xOffset; y += yOffset; }
    void Offset(POINT point) { Offset(point.x, point.y); }
    void Offset(SIZE size) { Offset(size.cx, size.cy); }
    void SetPoint(int X, int Y) { x = X; y = Y; }

    bool operator==(POINT point) const { return x == point.x && y == point.y; }
    bool operator!=(POINT point) const { return !(*this == point); }
    CPoint& operator+=(SIZE size) { Offset(size); return *this; }
    CPoint& operator-=(SIZE size) { Offset(-size.cx, -size.cy); return *this; }
    CPoint& operator+=(POINT point) { Offset(point); return *this; }
    CPoint& operator-=(POINT point) { Offset(-point.x, -point.y); return *this; }
    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
    // Declared here and defined after CSize, because the result type must be complete by then.
    CSize operator-(POINT point) const;
    CPoint operator-() const { return CPoint(-x, -y); }
};

class CSize : public SIZE
{
public:
    CSize() : SIZE{0, 0} {}
    CSize(int initCX, int initCY) : SIZE{initCX, initCY} {}
    CSize(SIZE initSize) : SIZE(initSize) {}  // NOLINT: implicit by design
    explicit CSize(POINT initPt) : SIZE{initPt.x, initPt.y} {}

    void SetSize(int CX, int CY) { cx = CX; cy = CY; }

    bool operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
    bool operator!=(SIZE size) const { return !(*this == size); }
    CSize& operator+=(SIZE size) { cx += size.cx; cy += size.cy; return *this; }
    CSize& operator-=(SIZE size) { cx -= size.cx; cy -= size.cy; return *this; }
    CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
};

// The difference of two points is the size between them: (7,9) - (2,4) gives (5,5).
inline CSize CPoint::operator-(POINT point) const
{
    return CSize(x - point.x, y - point.y);
}

class CRect : public RECT
{
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rect) : RECT(rect) {}  // NOLINT: implicit by design
    explicit CRect(LPCRECT lpRect) : RECT(*lpRect) {}
    // Built from a corner and an extent: point (10,20) with size (30,40) gives (10,20,40,60).
    CRect(POINT point, SIZE size) : RECT{point.x, point.y, point.x + size.cx, point.y + size.cy} {}
    CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division rounds toward zero, so (0,0,5,5) has its centre at (2,2).
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // Lets a CRect go straight to Win32 calls that take LPRECT, and lets the operators pass this
    // to IntersectRect.
    operator LPRECT() { return this; }  // NOLINT: implicit by design
    operator LPCRECT() const { return this; }  // NOLINT: implicit by design

    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    // Null means all four fields are zero, which differs from empty: (5,5,5,5) is empty but not
    // null.
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(POINT point) const
    {
        // Right and bottom are excluded: in (0,0,10,10), (9,9) is inside and (10,5) is not.
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }
    BOOL EqualRect(LPCRECT lpRect) const
    {
        return left == lpRect->left && top == lpRect->top && right == lpRect->right && bottom == lpRect->bottom;
    }

    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(LPCRECT lpSrcRect) { *static_cast<RECT*>(this) = *lpSrcRect; }

    void InflateRect(int x, int y) { InflateRect(x, y, x, y); }
    void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
    // Each side moves outward by the matching field of lpRect, whose fields are used as four
    // amounts rather than as a rectangle.
    void InflateRect(LPCRECT lpRect) { InflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    // For example, (0,0,10,10) inflated by (1,2,3,4) becomes (-1,-2,13,14).
    void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    void DeflateRect(int x, int y) { InflateRect(-x, -y); }
    void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
    void DeflateRect(LPCRECT lpRect) { InflateRect(-lpRect->left, -lpRect->top, -lpRect->right, -lpRect->bottom); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }

    void OffsetRect(int x, int y) { left += x; top += y; right += x; bottom += y; }
    void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
    void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
    // Width is read before left changes, so the size is kept: (2,0,7,5) moved to x 10 becomes
    // (10,0,15,5).
    void MoveToX(int x) { right = x + Width(); left = x; }
    void MoveToY(int y) { bottom = y + Height(); top = y; }
    void MoveToXY(int x, int y) { MoveToX(x); MoveToY(y); }
    void MoveToXY(POINT point) { MoveToXY(point.x, point.y); }
    void NormalizeRect();

    // The overlap of both; an empty result is all zeros and gives FALSE.
    BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2);
    // The smallest rectangle holding both, ignoring an empty one; FALSE when
    // the result is empty (then all zeros).
    BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2);

    // Compares all four fields, so two different empty rectangles count as unequal.
    bool operator==(const RECT& rect) const { return EqualRect(&rect) != FALSE; }
    bool operator!=(const RECT& rect) const { return !(*this == rect); }
    CRect& operator+=(POINT point) { OffsetRect(point); return *this; }
    CRect& operator-=(POINT point) { OffsetRect(-point.x, -point.y); return *this; }
    // The overlap replaces this rectangle, which becomes all zeros when there is none.
    CRect& operator&=(const RECT& rect) { IntersectRect(this, &rect); return *this; }
    CRect& operator|=(const RECT& rect) { UnionRect(this, &rect); return *this; }
    // Shifts by the point as an offset: (0,0,2,2) + (3,4) gives (3,4,5,6).
    CRect operator+(POINT point) const { CRect rect(*this); return rect += point; }
    CRect operator-(POINT point) const { CRect rect(*this); return rect -= point; }
    // Each non-assigning form copies this rectangle and applies the assigning operator to the
    // copy.
    CRect operator&(const RECT& rect) const { CRect result(*this); return result &= rect; }
    CRect operator|(const RECT& rect) const { CRect result(*this); return result |= rect; }
};
