/*
 * Puts rectangle corners in order, and computes intersections and unions under Win32's
 * empty-rectangle rule, zeroing any empty result.
 */
#include "CRect.h"

#include <algorithm>
#include <utility>

void CRect::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

BOOL CRect::IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2)
{
    // Works on copies, so either argument may be this rectangle itself, as operator&= passes.
    CRect a(*lpRect1), b(*lpRect2);
    // For (0,0,10,10) and (5,5,20,20) the overlap is (5,5,10,10); disjoint inputs give right <=
    // left, which counts as empty.
    CRect result(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom));
    if (a.IsRectEmpty() || b.IsRectEmpty() || result.IsRectEmpty())
    {
        SetRectEmpty();
        return FALSE;
    }
    *this = result;
    return TRUE;
}

BOOL CRect::UnionRect(LPCRECT lpRect1, LPCRECT lpRect2)
{
    CRect a(*lpRect1), b(*lpRect2);
    if (a.IsRectEmpty())
        *this = b;
    else if (b.IsRectEmpty())
        *this = a;
    else
        SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom));
    if (IsRectEmpty())
    {
        SetRectEmpty();
        return FALSE;
    }
    return TRUE;
}
