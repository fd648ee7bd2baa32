/*
 * Tests the pixel helpers on tiny 32-bit buffers with bytes in blue, green, red, alpha order:
 * colour interpolation and lightening, fade, shadow, disabled look, premultiplying, alpha blending
 * and row mirroring. Each test checks exact bytes, so any change in rounding shows up.
 */
#include "XTPImagePixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

typedef std::vector<BYTE> Pixels;  // blue, green, red, alpha

// Opaque black, opaque white, and grey 128 with alpha 200.
const Pixels kBlackWhiteGrey = {0, 0, 0, 255, 255, 255, 255, 255, 128, 128, 128, 200};

} // namespace

TEST(XTPImagePixels, InterpolatesPerChannelAndCapsAt255)
{
    // The factor weights the first colour: 255 * 0.75 = 191.25 gives 0xBF and 255 * 0.25 = 63.75
    // gives 0x3F, so fractions are truncated. Lightening 0 by 0.3 gives 76.5, hence 0x4C.
    EXPECT_EQ(XTPInterpolateColor(0xFF0000, 0x0000FF, 0.75f), 0xBF003Fu);
    EXPECT_EQ(XTPInterpolateColor(0x123456, 0x654321, 1.0f), 0x123456u);
    EXPECT_EQ(XTPInterpolateColor(0xFFFFFF, 0xFFFFFF, 1.5f), 0xFFFFFFu);
    EXPECT_EQ(XTPLightenColor(0x000000, 0.3), 0x4C4C4Cu);
}

TEST(XTPImagePixels, FadeLightensOnlyTheOpaquePartOfAnIcon)
{
    Pixels bits = kBlackWhiteGrey;
    XTPFadePixels(bits.data(), nullptr, 3);
    // Grey moves 0.3 of the way to white: 128 + 127 * 0.3 = 166.1, giving 166. Alpha is untouched.
    EXPECT_EQ(bits, (Pixels{76, 76, 76, 255, 255, 255, 255, 255, 166, 166, 166, 200}));

    // The mask is black (opaque) for the first pixel only.
    bits = kBlackWhiteGrey;
    const Pixels mask = {0, 0, 0, 0, 255, 255, 255, 0, 255, 255, 255, 0};
    XTPFadePixels(bits.data(), mask.data(), 3);
    EXPECT_EQ(bits, (Pixels{76, 76, 76, 255, 255, 255, 255, 255, 128, 128, 128, 200}));
}

TEST(XTPImagePixels, ShadowTakesTheColourAndKeepsTheOutline)
{
    Pixels bits = kBlackWhiteGrey;
    // COLORREF 0x102030 has red 0x30 and blue 0x10, so the blue byte becomes 0x10. Each alpha is
    // kept.
    XTPShadowPixels(bits.data(), nullptr, 3, 0x102030);
    EXPECT_EQ(bits, (Pixels{0x10, 0x20, 0x30, 255, 0x10, 0x20, 0x30, 255, 0x10, 0x20, 0x30, 200}));
}

TEST(XTPImagePixels, DisabledIsGreyOrMappedBetweenTwoColours)
{
    Pixels bits = kBlackWhiteGrey;
    // With both colours -1 the result is grey: black and white stay, and grey 128 becomes 180.
    XTPDisabledPixels(bits.data(), nullptr, 3, static_cast<COLORREF>(-1), static_cast<COLORREF>(-1), 0.5, 1.0);
    EXPECT_EQ(bits, (Pixels{0, 0, 0, 255, 255, 255, 255, 255, 180, 180, 180, 200}));

    bits = kBlackWhiteGrey;
    XTPDisabledPixels(bits.data(), nullptr, 3, 0xFFFFFF, 0x0000FF, 0.5, 1.0);
    // Black maps to the dark colour (red), white to the light one.
    EXPECT_EQ(Pixels(bits.begin(), bits.begin() + 8), (Pixels{0, 0, 255, 255, 255, 255, 255, 255}));
}

TEST(XTPImagePixels, PremultipliesAndTellsWhetherAlphaIsUsed)
{
    struct Case
    {
        Pixels bits;
        bool bUsed;
    };
    // The result is true for partial alpha, or for an opaque pixel following a transparent one;
    // the other orders give false.
    const Case cases[] = {
        {{200, 100, 50, 255, 10, 10, 10, 255}, false},  // all opaque
        {{200, 100, 50, 0, 10, 10, 10, 0}, false},      // all transparent
        {{200, 100, 50, 128, 10, 10, 10, 255}, true},   // partial alpha
        {{10, 10, 10, 255, 200, 100, 50, 0}, false},    // opaque before transparent
        {{200, 100, 50, 0, 10, 10, 10, 255}, true},     // opaque after transparent
    };
    for (const Case& c : cases)
    {
        Pixels bits = c.bits;
        EXPECT_EQ(XTPPremultiplyPixels(bits.data(), 2), c.bUsed);
    }
    Pixels bits = {200, 100, 50, 128};
    XTPPremultiplyPixels(bits.data(), 1);
    // Each colour is scaled by alpha / 255 and truncated: 200 * 128 / 255 = 100.4 gives 100.
    EXPECT_EQ(bits, (Pixels{100, 50, 25, 128}));
}

TEST(XTPImagePixels, BlendsPremultipliedSourceOverDestination)
{
    Pixels dest = {200, 200, 200, 255, 200, 200, 200, 255, 200, 200, 200, 255};
    const Pixels src = {0, 0, 0, 0, 50, 60, 70, 255, 50, 0, 0, 128};
    XTPAlphaBlendPixels(dest.data(), src.data(), 3);
    // Transparent source keeps the destination and opaque source replaces it. At alpha 128: 50 +
    // 200 * 127 / 255 = 149.6 gives 149, and alpha becomes 255.
    EXPECT_EQ(dest, (Pixels{200, 200, 200, 255, 50, 60, 70, 255, 149, 99, 99, 255}));
}

TEST(XTPImagePixels, MirrorsEachRow)
{
    Pixels bits = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6};
    // Width 3, height 2: each row is reversed in place, and rows keep their order.
    XTPMirrorRows(bits.data(), 3, 2);
    EXPECT_EQ(bits, (Pixels{3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1, 6, 6, 6, 6, 5, 5, 5, 5, 4, 4, 4, 4}));
}
