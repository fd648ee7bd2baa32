#pragma once

#include "CDC.h"
#include "CXTPColorTable.h"

// Off-screen device contexts for one painting step.

// Draws into a bitmap as large as the rectangle's right and bottom edges,
// so drawing keeps the target's own coordinates; the destructor copies the
// rectangle to the target, when the bitmap could be made.
class CXTPDoubleBufferDC : public CDC
{
public:
    CXTPDoubleBufferDC(HDC hTargetDC, const CRect& rect);
    // Covers and clips to the paint rectangle (bitmap at least 1 x 1).
    explicit CXTPDoubleBufferDC(CPaintDC* pPaintDC);
    ~CXTPDoubleBufferDC() override;

private:
    void CreateBuffer(int nWidth, int nHeight);

    HDC m_hTargetDC = nullptr;
    CRect m_rect;
    CBitmap m_bitmap;
    HGDIOBJ m_hOldBitmap = nullptr;
};

// A memory DC compatible with pDC (the screen for null) with the bitmap
// selected, for reading or copying it.
class CXTPBitmapSelectDC : public CDC
{
public:
    CXTPBitmapSelectDC(CDC* pDC, CBitmap* pBitmap);
    CXTPBitmapSelectDC(CDC* pDC, HBITMAP hBitmap);
    ~CXTPBitmapSelectDC() override;

private:
    HGDIOBJ m_hOldBitmap = nullptr;
};

// Draws into a bitmap of the rectangle's size (the DC's clip box for an
// empty one), in coordinates relative to the rectangle's top-left corner,
// filled first with the background unless its end colour is unset; the
// destructor copies the picture to the rectangle. Invalid (nothing is
// copied) when pDC is null or no memory DC can be made.
class CXTMemDC : public CDC
{
    DECLARE_DYNAMIC(CXTMemDC)

public:
    CXTMemDC(CDC* pDC, const CRect& rect, const CXTPGradientValue& background = CXTPGradientValue(),
             BOOL bHorz = FALSE);
    ~CXTMemDC() override;

    BOOL IsValid() const { return m_bValid; }
    const CRect& GetRect() const { return m_rect; }

private:
    CDC* m_pDC = nullptr;
    BOOL m_bValid = FALSE;
    CRect m_rect;
    CBitmap m_bitmap;
    HGDIOBJ m_hOldBitmap = nullptr;
};
