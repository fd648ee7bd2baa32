#include "XTPShadowRamp.h"

#include <gtest/gtest.h>

namespace
{

unsigned Alpha(const std::vector<unsigned>& pixels, int nWidth, int x, int y)
{
    return pixels[static_cast<size_t>(y * nWidth + x)] >> 24;
}

TEST(ShadowRampTest, TheDarkestPixelsLieNextToThePopupAndTheCornersFade)
{
    struct Case
    {
        bool bLight;
        unsigned nDarkest;
    };
    for (const Case& c : {Case{false, 120}, Case{true, 60}})
    {
        // The right edge: 4 wide, 20 high.
        const std::vector<unsigned> right = XTPShadowRampPixels(false, 4, 20, c.bLight, 0);
        EXPECT_EQ(Alpha(right, 4, 0, 10), c.nDarkest);
        EXPECT_LT(Alpha(right, 4, 3, 10), Alpha(right, 4, 0, 10));
        EXPECT_LT(Alpha(right, 4, 3, 0), Alpha(right, 4, 0, 3));  // the corner's far pixel is the faintest
        // The bottom edge: 30 wide, 4 high.
        const std::vector<unsigned> bottom = XTPShadowRampPixels(true, 30, 4, c.bLight, 0);
        EXPECT_EQ(Alpha(bottom, 30, 15, 0), c.nDarkest);
        EXPECT_LT(Alpha(bottom, 30, 0, 3), Alpha(bottom, 30, 3, 0));
        EXPECT_LT(Alpha(bottom, 30, 29, 3), Alpha(bottom, 30, 26, 0));
    }
    // A tinted shadow is premultiplied: the channels scale with the factor.
    const std::vector<unsigned> tinted = XTPShadowRampPixels(false, 4, 20, false, 0x0000FF);  // red
    EXPECT_EQ((tinted[10 * 4] >> 16) & 0xFF, 255u);  // factor 1 next to the popup
    EXPECT_EQ((tinted[10 * 4 + 3] >> 16) & 0xFF, static_cast<unsigned>(255 * 0.25));
}

TEST(ShadowRampTest, ANarrowBottomEdgeHasOnlyItsCorners)
{
    const std::vector<unsigned> bottom = XTPShadowRampPixels(true, 8, 4, false, 0);
    for (int x = 0; x < 8; ++x)
        EXPECT_GT(Alpha(bottom, 8, x, 0), 0u) << x;
    // Both corner blocks, nothing else: column 3 belongs to the left corner.
    EXPECT_EQ(Alpha(bottom, 8, 3, 0), 3u * 2 * 4 * 4);
    EXPECT_EQ(Alpha(bottom, 8, 4, 0), 3u * 2 * 4 * 4);
}

TEST(ShadowRampTest, EdgesLieBelowAndRightOfThePopupOffsetByTheirThickness)
{
    const CRect rcPopup(100, 50, 200, 150);
    EXPECT_EQ(XTPShadowEdgeRect(rcPopup, true, 4), CRect(104, 150, 204, 154));
    EXPECT_EQ(XTPShadowEdgeRect(rcPopup, false, 4), CRect(200, 54, 204, 150));
    EXPECT_EQ(XTPShadowEdgeRect(rcPopup, false, 2), CRect(200, 52, 202, 150));
}

} // namespace
