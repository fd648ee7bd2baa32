/*
 * Applies per-pixel colour formulas to 32-bit BGRA buffers, treating each pixel as four bytes.
 * When a mask buffer is passed, only pixels whose mask reads black are changed. The COLORREF
 * helpers work on channels at shifts 0, 8 and 16. The buffer functions map buffer byte c to a
 * COLORREF shift through kShift, so byte 0 (blue) reads COLORREF bits 16 to 23.
 */
#include "XTPImagePixels.h"

#include <algorithm>
#include <cmath>

namespace {

// A null mask makes every pixel count as opaque. Otherwise pixel i is opaque only when the mask's
// blue, green and red bytes are all zero; the mask's alpha byte is ignored.
inline bool IsOpaque(const BYTE* pMask, size_t i)
{
    return !pMask || (pMask[i * 4] == 0 && pMask[i * 4 + 1] == 0 && pMask[i * 4 + 2] == 0);
}

// In a COLORREF, shift 0 is red, shift 8 is green and shift 16 is blue.
inline BYTE Channel(COLORREF clr, int nShift)
{
    return static_cast<BYTE>((clr >> nShift) & 0xFF);
}

// The COLORREF shift of each byte of a 32-bit pixel (blue, green, red).
const int kShift[3] = {16, 8, 0};

} // namespace

COLORREF XTPInterpolateColor(COLORREF clrA, COLORREF clrB, float f)
{
    COLORREF clr = 0;
    for (int nShift : {0, 8, 16})
    {
        // Example: f = 0.25 with channels 200 and 100 gives 0.25 * 200 + 0.75 * 100 = 125. The min
        // caps any sum of 256 or more at 255.
        int n = static_cast<int>(f * Channel(clrA, nShift) + (1.0f - f) * Channel(clrB, nShift));
        clr |= static_cast<COLORREF>(std::min(n, 255)) << nShift;
    }
    return clr;
}

COLORREF XTPLightenColor(COLORREF clr, double f)
{
    COLORREF result = 0;
    for (int nShift : {0, 8, 16})
    {
        // Example: f = 0.5 on a channel of 100 gives trunc(127.5 + 50) = 177, and f = 1 gives 255
        // on every channel.
        int n = static_cast<int>(f * 255 + (1.0 - f) * Channel(clr, nShift));
        result |= static_cast<COLORREF>(std::min(n, 255)) << nShift;
    }
    return result;
}

void XTPFadePixels(BYTE* pBits, const BYTE* pMask, size_t nPixels)
{
    for (size_t i = 0; i < nPixels; ++i)
    {
        if (!IsOpaque(pMask, i))
            continue;
        // The result is pulled 30% of the way toward white: 0 becomes 76, and 255 stays 255 (178.5
        // + 76.5 = 255.0).
        for (int c = 0; c < 3; ++c)
            pBits[i * 4 + c] = static_cast<BYTE>(pBits[i * 4 + c] * 0.7 + 76.5);
    }
}

void XTPShadowPixels(BYTE* pBits, const BYTE* pMask, size_t nPixels, COLORREF clrShadow)
{
    for (size_t i = 0; i < nPixels; ++i)
    {
        if (!IsOpaque(pMask, i))
            continue;
        // kShift sends buffer byte 0 (blue) to COLORREF bits 16 to 23, so the buffer gets the
        // colour in its own byte order.
        for (int c = 0; c < 3; ++c)
            pBits[i * 4 + c] = Channel(clrShadow, kShift[c]);
    }
}

void XTPDisabledPixels(BYTE* pBits, const BYTE* pMask, size_t nPixels, COLORREF clrLight, COLORREF clrDark,
                       double dExponent, double dAlphaDivisor)
{
    // A COLORREF of -1 marks an unset colour, and the two-colour mapping is used only when both
    // colours are set.
    bool bColors = clrLight != static_cast<COLORREF>(-1) && clrDark != static_cast<COLORREF>(-1);
    for (size_t i = 0; i < nPixels; ++i)
    {
        if (!IsOpaque(pMask, i))
            continue;
        BYTE* p = pBits + i * 4;
        // Buffer bytes 2, 1 and 0 are red, green and blue, so g lies between 0 and 1.
        double g = (0.299 * p[2] + 0.587 * p[1] + 0.114 * p[0]) / 255.0;
        if (bColors)
        {
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<BYTE>((1.0 - g) * Channel(clrDark, kShift[c]) + g * Channel(clrLight, kShift[c]));
            continue;
        }
        // Example: g = 0.5 with exponent 2 gives trunc(255 * 0.25) = 63.
        BYTE grey = static_cast<BYTE>(255.0 * std::pow(g, dExponent));
        p[0] = p[1] = p[2] = grey;
        // Alpha is scaled only for a picture without a mask; a masked picture keeps its alpha
        // bytes.
        if (!pMask)
            p[3] = static_cast<BYTE>(p[3] / dAlphaDivisor);
    }
}

bool XTPPremultiplyPixels(BYTE* pBits, size_t nPixels)
{
    // A buffer holding only alphas of 0 and 255 counts as used only when a 255 comes after a 0 in
    // pixel order. All-opaque, all-transparent, or opaque pixels that come only before transparent
    // ones give false.
    bool bUsed = false, bSeenTransparent = false;
    for (size_t i = 0; i < nPixels; ++i)
    {
        BYTE* p = pBits + i * 4;
        BYTE alpha = p[3];
        if (alpha != 0 && alpha != 255)
            bUsed = true;
        else if (alpha == 0)
            bSeenTransparent = true;
        else if (bSeenTransparent)
            bUsed = true;
        // The product p[c] * alpha is at most 65025 and is divided by 255 afterwards; e.g. 200 at
        // alpha 128 gives 100.
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<BYTE>(p[c] * alpha / 255);
    }
    return bUsed;
}

void XTPAlphaBlendPixels(BYTE* pDest, const BYTE* pSrc, size_t nPixels)
{
    for (size_t i = 0; i < nPixels; ++i)
    {
        int nInverse = 255 - pSrc[i * 4 + 3];
        // All four bytes, alpha included, become s + d * (255 - source alpha) / 255, capped at
        // 255. Example: source 100 with alpha 128 over destination 200 gives 100 + 25400 / 255 =
        // 199.
        for (int c = 0; c < 4; ++c)
            pDest[i * 4 + c] = static_cast<BYTE>(std::min(pSrc[i * 4 + c] + pDest[i * 4 + c] * nInverse / 255, 255));
    }
}

void XTPMirrorRows(BYTE* pBits, int nWidth, int nHeight)
{
    for (int y = 0; y < nHeight; ++y)
    {
        BYTE* pRow = pBits + static_cast<size_t>(y) * nWidth * 4;
        // Four-byte pixels are swapped from both ends toward the middle, so with an odd width the
        // centre pixel stays put. Rows are taken as exactly nWidth * 4 bytes apart.
        for (int left = 0, right = nWidth - 1; left < right; ++left, --right)
            std::swap_ranges(pRow + left * 4, pRow + left * 4 + 4, pRow + right * 4);
    }
}
