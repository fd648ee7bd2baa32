/*
 * Draws one look bitmap into a rectangle with nine-grid scaling. The sizing margins cut both
 * source and destination into three columns and three rows, and each of the nine pieces is copied,
 * stretched or alpha-blended into its counterpart. SetBitmap owns the HBITMAP and, for alpha
 * images, swaps it for a premultiplied copy. UpdateMirroring may later swap it for a mirrored copy
 * when drawing into right-to-left DCs. DrawImage holds the lock given by SetLock for the whole
 * draw, and both other draw methods end in it after first rendering into an off-screen bitmap,
 * which they then compose with a colour key or an alpha mask.
 */
#include "CXTPOffice2007Image.h"

#include "CXTPCriticalSection.h"
#include "CXTPDoubleBufferDC.h"
#include "CXTPDrawKit.h"
#include "CXTPImageManager.h"
#include "XTPBitmapFunctions.h"

#include <cstring>

namespace {

// Source margins for one direction: they follow the destination's unless
// the destination's margins take all of the source or all of the
// destination; then the source splits in the same proportion.
void SourceMargins(int nSrcLength, int nDestLength, int nFirst, int nSecond, int& nSrcFirst, int& nSrcSecond,
                   bool bMatchParity)
{
    nSrcFirst = nFirst;
    nSrcSecond = nSecond;
    int nSum = nFirst + nSecond;
    // The source keeps the destination's margins while they fit inside the source and do not fill
    // the destination. For example, with source 30, destination 100 and margins 10 and 10, the sum
    // 20 is below 30 and is not 100, so the source also uses 10 and 10.
    if (nSum == 0 || (nSum < nSrcLength && nSum != nDestLength))
        return;
    // Otherwise the source is split in proportion to the margins: source 30, destination 20 and
    // margins 10 and 10 give 30*10/20 = 15 and 15. MulDiv rounds, while the plain division
    // truncates.
    nSrcFirst = bMatchParity ? ::MulDiv(nSrcLength, nFirst, nSum) : nSrcLength * nFirst / nSum;
    nSrcSecond = nSrcLength - nSrcFirst;
    // In the parity-matching direction, the second margin moves by one (down when above zero, else
    // up) so that its oddness matches the destination margin's. For example, 15 against an even 10
    // becomes 14.
    if (bMatchParity && (nSrcSecond & 1) != (nSecond & 1))
        nSrcSecond += nSrcSecond > 0 ? -1 : 1;
}

} // namespace

CXTPOffice2007Image::~CXTPOffice2007Image()
{
    // The image owns its bitmap and deletes it with itself.
    if (m_hBitmap)
        ::DeleteObject(m_hBitmap);
}

void CXTPOffice2007Image::SetBitmap(HBITMAP hBitmap, BOOL bAlpha)
{
    if (m_hBitmap)
        ::DeleteObject(m_hBitmap);
    m_hBitmap = hBitmap;
    m_bAlpha = bAlpha;
    // A newly given bitmap is unmirrored, so the mirrored state is reset.
    m_bMirrored = FALSE;
    if (bAlpha)
    {
        // When premultiplying fails, the original bitmap is kept unchanged.
        if (HBITMAP hPremultiplied = PremultiplyAlpha(hBitmap))
        {
            ::DeleteObject(m_hBitmap);
            m_hBitmap = hPremultiplied;
        }
    }
}

int CXTPOffice2007Image::GetWidth() const
{
    BITMAP bm = {};
    // Returns 0 when there is no bitmap or its description cannot be read.
    return m_hBitmap && ::GetObjectA(m_hBitmap, sizeof(bm), &bm) ? bm.bmWidth : 0;
}

int CXTPOffice2007Image::GetHeight() const
{
    BITMAP bm = {};
    return m_hBitmap && ::GetObjectA(m_hBitmap, sizeof(bm), &bm) ? bm.bmHeight : 0;
}

CRect CXTPOffice2007Image::GetSource(int n, int nCount) const
{
    // Parts divide the image height evenly: height 60 with count 3 gives parts of 20, so part 1
    // spans rows 20 to 40. A count of 0 or less gives an empty rectangle.
    int nHeight = nCount > 0 ? GetHeight() / nCount : 0;
    return CRect(0, n * nHeight, GetWidth(), (n + 1) * nHeight);
}

void CXTPOffice2007Image::UpdateMirroring(CDC* pDC)
{
    BOOL bRightToLeft = CXTPDrawKit::IsDCRightToLeft(pDC);
    // The bitmap is mirrored only when the DC's direction differs from the bitmap's current state,
    // and mirroring again restores the original. If mirroring fails, the state stays unchanged and
    // the next draw tries again.
    if (bRightToLeft == m_bMirrored)
        return;
    if (HBITMAP hMirrored = MirrorAlphaBitmap(m_hBitmap))
    {
        ::DeleteObject(m_hBitmap);
        m_hBitmap = hMirrored;
        m_bMirrored = bRightToLeft;
    }
}

void CXTPOffice2007Image::DrawImage(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins)
{
    CRect margins(rcSizingMargins);
    // Nothing is drawn without a bitmap, without the cache's lock, or when the destination is
    // shorter than the top and bottom margins together.
    if (!m_hBitmap || !m_pLock || rcDest.Height() < margins.top + margins.bottom)
        return;
    CXTPLockGuard lock(m_pLock);

    // A direction whose sizes match needs no stretching, so its margins are dropped and that
    // direction is drawn as one piece.
    if (rcDest.Width() == rcSrc.Width())
        margins.left = margins.right = 0;
    if (rcDest.Height() == rcSrc.Height())
        margins.top = margins.bottom = 0;

    // COLORONCOLOR drops rows and columns when StretchBlt shrinks, rather than merging them.
    pDC->SetStretchBltMode(COLORONCOLOR);
    if (m_bAlpha && m_bMirrorRTL)
        UpdateMirroring(pDC);
    CXTPBitmapSelectDC dcSource(pDC, m_hBitmap);
    // A non-alpha image that is not mirrored is read from a source DC forced to left-to-right
    // layout, so its coordinates are not flipped when the target is right-to-left.
    if (!m_bAlpha && !m_bMirrorRTL && CXTPDrawKit::IsDCRightToLeft(pDC))
        SetDCLayout(dcSource.m_hDC, 0);

    // With no margins left, the whole source maps to the whole destination in one call.
    if (margins.IsRectNull())
    {
        DrawPart(pDC, &dcSource, rcDest, rcSrc);
        return;
    }

    int nSrcLeft, nSrcRight, nSrcTop, nSrcBottom;
    // Vertical margins use the parity rule, while horizontal ones use only the proportional split.
    SourceMargins(rcSrc.Height(), rcDest.Height(), margins.top, margins.bottom, nSrcTop, nSrcBottom, true);
    SourceMargins(rcSrc.Width(), rcDest.Width(), margins.left, margins.right, nSrcLeft, nSrcRight, false);

    // Each array holds the four edges of three bands; for example, destination 0..100 with margins
    // 10 and 10 gives 0, 10, 90, 100. Pieces whose band has zero width or height are skipped by
    // DrawPart.
    const int destX[4] = {rcDest.left, rcDest.left + margins.left, rcDest.right - margins.right, rcDest.right};
    const int destY[4] = {rcDest.top, rcDest.top + margins.top, rcDest.bottom - margins.bottom, rcDest.bottom};
    const int srcX[4] = {rcSrc.left, rcSrc.left + nSrcLeft, rcSrc.right - nSrcRight, rcSrc.right};
    const int srcY[4] = {rcSrc.top, rcSrc.top + nSrcTop, rcSrc.bottom - nSrcBottom, rcSrc.bottom};
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            DrawPart(pDC, &dcSource, CRect(destX[column], destY[row], destX[column + 1], destY[row + 1]),
                     CRect(srcX[column], srcY[row], srcX[column + 1], srcY[row + 1]));
        }
    }
}

void CXTPOffice2007Image::DrawPart(CDC* pDC, CDC* pSourceDC, const CRect& rcDest, const CRect& rcSrc)
{
    // Empty pieces, such as a corner with a zero margin, are skipped.
    if (rcDest.IsRectEmpty() || rcSrc.IsRectEmpty())
        return;
    // Alpha images always go through the image manager's blend. Other images use a plain copy when
    // no scaling is needed and StretchBlt otherwise.
    if (m_bAlpha)
        GetImageManager()->AlphaBlend(pDC->m_hDC, rcDest, pSourceDC->m_hDC, rcSrc);
    else if (rcDest.Size() == rcSrc.Size())
        pDC->BitBlt(rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height(), pSourceDC, rcSrc.left, rcSrc.top,
                    SRCCOPY);
    else
        pDC->StretchBlt(rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height(), pSourceDC, rcSrc.left, rcSrc.top,
                        rcSrc.Width(), rcSrc.Height(), SRCCOPY);
}

void CXTPOffice2007Image::DrawImageTransparent(CDC* pDC, const CRect& rcDest, const CRect& rcSrc,
                                               const CRect& rcSizingMargins, COLORREF clrTransparent)
{
    // This check is on the source height, whereas DrawImage checks the destination height.
    if (rcSrc.Height() < rcSizingMargins.top + rcSizingMargins.bottom)
        return;
    // Alpha images carry their own transparency, and -1 means there is no key colour, so both
    // cases draw directly.
    if (m_bAlpha || clrTransparent == static_cast<COLORREF>(-1))
    {
        DrawImage(pDC, rcDest, rcSrc, rcSizingMargins);
        return;
    }
    // The buffer has the destination's size at origin 0,0 and is prefilled with the key colour, so
    // pixels the image leaves unpainted are also dropped by the transparent blit.
    CRect rcBuffer(0, 0, rcDest.Width(), rcDest.Height());
    CBitmap bitmap;
    if (rcBuffer.IsRectEmpty() || !bitmap.Attach(::CreateCompatibleBitmap(pDC->m_hDC, rcBuffer.right, rcBuffer.bottom)))
        return;
    CXTPBitmapSelectDC dcBuffer(pDC, &bitmap);
    dcBuffer.FillSolidRect(rcBuffer, clrTransparent);
    DrawImage(&dcBuffer, rcBuffer, rcSrc, rcSizingMargins);
    GetImageManager()->TransparentBlt(pDC->m_hDC, rcDest, dcBuffer.m_hDC, rcBuffer, clrTransparent);
}

void CXTPOffice2007Image::DrawImageMasked(CDC* pDC, const CRect& rcDest, const CRect& rcSrc,
                                          const CRect& rcSizingMargins, COLORREF clrTransparent, BOOL bAlphaPath)
{
    // Without the alpha path, this is the colour-key path of DrawImageTransparent.
    if (!bAlphaPath)
    {
        DrawImageTransparent(pDC, rcDest, rcSrc, rcSizingMargins, clrTransparent);
        return;
    }
    // Alpha images already carry a mask and draw directly.
    if (m_bAlpha)
    {
        DrawImage(pDC, rcDest, rcSrc, rcSizingMargins);
        return;
    }
    int cx = rcDest.Width(), cy = rcDest.Height();
    BYTE* pBits = nullptr;
    CBitmap bitmap;
    // The 32-bit DIB section exposes its pixels through pBits. Any failure, including an empty
    // destination, draws nothing.
    if (cx <= 0 || cy <= 0 || !bitmap.Attach(Create32BitDIBSection(pDC->m_hDC, cx, cy, reinterpret_cast<void**>(&pBits))) ||
        !pBits)
        return;
    CXTPBitmapSelectDC dcBuffer(pDC, &bitmap);
    CRect rcBuffer(0, 0, cx, cy);
    if (clrTransparent != static_cast<COLORREF>(-1))
        dcBuffer.FillSolidRect(rcBuffer, clrTransparent);
    DrawImage(&dcBuffer, rcBuffer, rcSrc, rcSizingMargins);
    ::GdiFlush();
    // GdiFlush above makes batched GDI drawing reach the bits before they are read. The key is
    // stored blue, green, red because that is the byte order of a 32-bit DIB pixel.
    const BYTE key[3] = {GetBValue(clrTransparent), GetGValue(clrTransparent), GetRValue(clrTransparent)};
    // Key-coloured pixels become all zero, which is fully transparent in premultiplied form, and
    // every other pixel gets alpha 255. With no key (-1), every pixel is made opaque.
    for (size_t i = 0; i < static_cast<size_t>(cx) * cy; ++i)
    {
        BYTE* p = pBits + i * 4;
        if (clrTransparent != static_cast<COLORREF>(-1) && std::memcmp(p, key, 3) == 0)
            std::memset(p, 0, 4);
        else
            p[3] = 0xFF;
    }
    // Blends the masked buffer onto the target, scaled from buffer to destination.
    GetImageManager()->AlphaBlend(pDC->m_hDC, rcDest, dcBuffer.m_hDC, rcBuffer);
}
