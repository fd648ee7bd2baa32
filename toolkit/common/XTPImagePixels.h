#pragma once

#include "FrameworkTypes.h"

#include <cstddef>

// The per-pixel formulas of the image code, on 32-bit pixels in memory
// order blue, green, red, alpha (a 32-bit DIB's layout). Where a mask is
// given (the 32-bit read-back of an icon's mask, same pixel count), only
// pixels whose mask is black, the opaque part of the icon, change.

// Per channel f * a + (1 - f) * b, truncated; 256 or more becomes 255.
COLORREF XTPInterpolateColor(COLORREF clrA, COLORREF clrB, float f);
// Per channel trunc(f * 255 + (1 - f) * c).
COLORREF XTPLightenColor(COLORREF clr, double f);

// The faded picture: each colour channel c becomes trunc(c * 0.7 + 76.5).
void XTPFadePixels(BYTE* pBits, const BYTE* pMask, size_t nPixels);
// The shadow: every colour channel takes the colour's; alpha stays.
void XTPShadowPixels(BYTE* pBits, const BYTE* pMask, size_t nPixels, COLORREF clrShadow);
// The disabled picture from the luminance g = (0.299 R + 0.587 G +
// 0.114 B) / 255: with both colours set, black maps to dark and white to
// light; otherwise grey trunc(255 * g^exponent), and for an alpha picture
// (no mask) alpha becomes trunc(alpha / alphaDivisor).
void XTPDisabledPixels(BYTE* pBits, const BYTE* pMask, size_t nPixels, COLORREF clrLight, COLORREF clrDark,
                       double dExponent, double dAlphaDivisor);
// Multiplies each colour channel by alpha / 255 (truncated). Returns
// whether the alpha channel is used: some alpha other than 0 and 255, or
// an opaque pixel after a transparent one.
bool XTPPremultiplyPixels(BYTE* pBits, size_t nPixels);
// Composes premultiplied source over destination per channel:
// s + d * (255 - source alpha) / 255.
void XTPAlphaBlendPixels(BYTE* pDest, const BYTE* pSrc, size_t nPixels);
// Reverses the pixel order of each row.
void XTPMirrorRows(BYTE* pBits, int nWidth, int nHeight);
