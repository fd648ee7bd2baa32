/*
 * Three memory DCs for off-screen painting. CXTPDoubleBufferDC keeps the target's own coordinates.
 * CXTMemDC draws relative to its rectangle and can pre-fill a gradient. CXTPBitmapSelectDC only
 * selects a caller's bitmap. Each destructor puts the DC's original bitmap back before the owned
 * bitmap is deleted, because GDI must not delete a bitmap still selected into a DC.
 */
#include "CXTPDoubleBufferDC.h"

#include "CXTPDrawKit.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CXTMemDC, CDC)

CXTPDoubleBufferDC::CXTPDoubleBufferDC(HDC hTargetDC, const CRect& rect) : m_hTargetDC(hTargetDC), m_rect(rect)
{
    // The bitmap reaches from 0,0 to the rectangle's far corner. For a rectangle (10,10,50,30) it
    // is 50 x 30, and only the 40 x 20 part is copied back.
    CreateBuffer(rect.right, rect.bottom);
}

CXTPDoubleBufferDC::CXTPDoubleBufferDC(CPaintDC* pPaintDC)
    : m_hTargetDC(pPaintDC ? pPaintDC->m_hDC : nullptr), m_rect(pPaintDC ? pPaintDC->m_ps.rcPaint : CRect())
{
    CreateBuffer(std::max<int>(m_rect.right, 1), std::max<int>(m_rect.bottom, 1));
    if (m_hDC)
    {
        CRgn rgnClip;
        rgnClip.CreateRectRgnIndirect(&m_rect);
        // The clip keeps drawing inside the paint rectangle, which is the only part the destructor
        // copies.
        SelectClipRgn(&rgnClip);
    }
}

void CXTPDoubleBufferDC::CreateBuffer(int nWidth, int nHeight)
{
    if (!Attach(::CreateCompatibleDC(m_hTargetDC)))
        return;
    // With a null target or a failed bitmap, m_hOldBitmap stays null, and the destructor takes
    // that as the sign to copy nothing.
    if (m_hTargetDC && m_bitmap.Attach(::CreateCompatibleBitmap(m_hTargetDC, nWidth, nHeight)))
        m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap.m_hObject);
}

CXTPDoubleBufferDC::~CXTPDoubleBufferDC()
{
    // Without its bitmap the memory DC holds a 1 x 1 monochrome default
    // bitmap, and copying that back would paint the target black.
    if (m_hDC && m_hTargetDC && m_hOldBitmap)
        ::BitBlt(m_hTargetDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, m_rect.left,
                 m_rect.top, SRCCOPY);
    // The original bitmap must go back before DeleteObject, or deleting a selected bitmap fails.
    if (m_hOldBitmap)
        ::SelectObject(m_hDC, m_hOldBitmap);
    m_bitmap.DeleteObject();
}

CXTPBitmapSelectDC::CXTPBitmapSelectDC(CDC* pDC, CBitmap* pBitmap)
    : CXTPBitmapSelectDC(pDC, pBitmap ? static_cast<HBITMAP>(pBitmap->m_hObject) : nullptr)
{
}

CXTPBitmapSelectDC::CXTPBitmapSelectDC(CDC* pDC, HBITMAP hBitmap)
{
    // The memory DC is made even when hBitmap is null; it then has no selection to undo. The
    // bitmap stays the caller's and is not deleted here.
    if (CreateCompatibleDC(pDC) && hBitmap)
        m_hOldBitmap = ::SelectObject(m_hDC, hBitmap);
}

CXTPBitmapSelectDC::~CXTPBitmapSelectDC()
{
    if (m_hOldBitmap)
        ::SelectObject(m_hDC, m_hOldBitmap);
}

CXTMemDC::CXTMemDC(CDC* pDC, const CRect& rect, const CXTPGradientValue& background, BOOL bHorz)
    : m_pDC(pDC), m_rect(rect)
{
    if (!pDC)
        return;
    if (m_rect.IsRectEmpty())
        pDC->GetClipBox(&m_rect);
    if (!CreateCompatibleDC(pDC))
        return;
    // The mapping mode is copied so that logical units drawn into the buffer match those of pDC.
    SetMapMode(::GetMapMode(pDC->m_hAttribDC));
    // Without its bitmap there is nothing worth copying back.
    if (!m_bitmap.Attach(::CreateCompatibleBitmap(pDC->m_hDC, m_rect.Width(), m_rect.Height())))
        return;
    m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap.m_hObject);
    if (background.clrEnd.IsSet())
    {
        // The buffer's origin is the rectangle's top-left corner, so the fill starts at 0,0.
        CRect rcFill(0, 0, m_rect.Width(), m_rect.Height());
        GetDrawKit()->GradientFillValue(this, &rcFill, background, bHorz);
    }
    // The DC is marked valid only once the bitmap is selected; the destructor copies only then.
    m_bValid = TRUE;
}

CXTMemDC::~CXTMemDC()
{
    if (m_bValid)
        m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, 0, 0, SRCCOPY);
    if (m_hOldBitmap)
        ::SelectObject(m_hDC, m_hOldBitmap);
    m_bitmap.DeleteObject();
}
