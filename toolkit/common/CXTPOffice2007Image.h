#pragma once

#include "CCmdTarget.h"
#include "CDC.h"

// A look bitmap made of equal parts stacked vertically, drawn with sizing
// margins: corners keep their size, edges stretch along one direction and
// the centre both ways. Alpha bitmaps are kept premultiplied for blending.
// Drawing runs under the look resources' lock; an image outside their
// cache (without a lock) draws nothing.
class CXTPOffice2007Image : public CCmdTarget
{
public:
    CXTPOffice2007Image() = default;
    ~CXTPOffice2007Image() override;

    // Takes ownership of the bitmap.
    void SetBitmap(HBITMAP hBitmap, BOOL bAlpha);
    void SetLock(CRITICAL_SECTION* pLock) { m_pLock = pLock; }
    HBITMAP GetBitmap() const { return m_hBitmap; }
    BOOL IsAlpha() const { return m_bAlpha; }
    int GetWidth() const;
    int GetHeight() const;
    // Part n of count equal parts stacked vertically.
    CRect GetSource(int n = 0, int nCount = 1) const;

    void DrawImage(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins);
    // Leaves pixels of the transparent colour unpainted (-1: as DrawImage).
    void DrawImageTransparent(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins,
                              COLORREF clrTransparent);
    // With bAlphaPath a non-alpha image goes through a 32-bit bitmap whose
    // transparent-colour pixels are made fully transparent.
    void DrawImageMasked(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins,
                         COLORREF clrTransparent, BOOL bAlphaPath);

    // Mirror the alpha bitmap for right-to-left DCs.
    BOOL m_bMirrorRTL = FALSE;

private:
    void DrawPart(CDC* pDC, CDC* pSourceDC, const CRect& rcDest, const CRect& rcSrc);
    void UpdateMirroring(CDC* pDC);

    HBITMAP m_hBitmap = nullptr;
    BOOL m_bAlpha = FALSE;
    BOOL m_bMirrored = FALSE;
    CRITICAL_SECTION* m_pLock = nullptr;
};
