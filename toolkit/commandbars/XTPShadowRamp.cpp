/*
 * Builds the pixels of one 4-pixel drop-shadow edge and the rectangle that edge covers beside a
 * popup. The vertical edge writes only columns 0..3 and the horizontal one only rows 0..3; all
 * other pixels stay 0.
 */
#include "XTPShadowRamp.h"

#include <cstddef>

namespace
{
unsigned Pixel(int nWeight, double dFactor, unsigned clr)
{
    const unsigned r = static_cast<unsigned>((clr & 0xFF) * dFactor);
    const unsigned g = static_cast<unsigned>(((clr >> 8) & 0xFF) * dFactor);
    const unsigned b = static_cast<unsigned>(((clr >> 16) & 0xFF) * dFactor);
    // Red is read from the low byte of clr; each channel is scaled by dFactor and packed under the
    // weight as alpha.
    return (static_cast<unsigned>(nWeight) << 24) | (r << 16) | (g << 8) | b;
}
} // namespace

std::vector<unsigned> XTPShadowRampPixels(bool bHorizontal, int nWidth, int nHeight, bool bLight, unsigned clrShadow)
{
    std::vector<unsigned> pixels;
    if (nWidth <= 0 || nHeight <= 0)
        return pixels;
    pixels.assign(static_cast<std::size_t>(nWidth) * static_cast<std::size_t>(nHeight), 0);
    const int k = bLight ? 1 : 2;
    for (int y = 0; y < nHeight; ++y)
    {
        for (int x = 0; x < nWidth; ++x)
        {
            unsigned& pixel = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(nWidth) + static_cast<std::size_t>(x)];
            if (!bHorizontal)
            {
                if (x > 3)
                    continue;
                // The top four rows fade in: with dark weights, x 0 and y 3 give alpha 96 at
                // factor 0.8; below row 3, x 0 gives alpha 120 at full colour.
                if (y <= 3)
                    pixel = Pixel(3 * k * (4 - x) * (y + 1), 0.05 * (4 - x) * (y + 1), clrShadow);
                else
                    pixel = Pixel(15 * k * (4 - x), 0.25 * (4 - x), clrShadow);
                continue;
            }
            if (y > 3)
                continue;
            if (x <= 3)
                pixel = Pixel(3 * k * (x + 1) * (4 - y), 0.05 * (x + 1) * (4 - y), clrShadow);
            else if (x >= nWidth - 4)
                pixel = Pixel(3 * k * (nWidth - x) * (4 - y), 0.05 * (nWidth - x) * (4 - y), clrShadow);
            else if (nWidth > 8)
                pixel = Pixel(15 * k * (4 - y), 0.25 * (4 - y), clrShadow);
        }
    }
    return pixels;
}

// A popup (0, 0, 100, 50) with thickness 4 gives (4, 50, 104, 54) below and (100, 4, 104, 50) to
// the right; the corner belongs to the bottom edge.
CRect XTPShadowEdgeRect(const CRect& rcPopup, bool bHorizontal, int nThickness)
{
    if (bHorizontal)
        return CRect(rcPopup.left + nThickness, rcPopup.bottom, rcPopup.right + nThickness, rcPopup.bottom + nThickness);
    return CRect(rcPopup.right, rcPopup.top + nThickness, rcPopup.right + nThickness, rcPopup.bottom);
}
