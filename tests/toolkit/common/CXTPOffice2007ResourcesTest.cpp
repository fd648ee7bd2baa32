/*
 * Tests CXTPOffice2007Resources, which reads a look INI text and named images from a module's
 * resources, and CXTPOffice2007Image, which draws a bitmap split into parts. A fixture binds the
 * resources to the test executable before each test. Values are then looked up by section and key
 * and parsed into colours, and image names are mapped to resource names, loaded and cached. The
 * drawing tests paint nine.bmp into a CTestCanvas with 4-pixel margins and read pixels back to see
 * which part landed where.
 */
#include "CXTPOffice2007Image.h"
#include "CXTPOffice2007Resources.h"
#include "CommonTestHelpers.h"

#include <gtest/gtest.h>

namespace {

const COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);

// The test program's look INI text and images.
class Office2007Fixture : public ::testing::Test
{
protected:
    // SetHandle must succeed here, or every test of the fixture stops before it reads any value.
    void SetUp() override { ASSERT_TRUE(m_resources.SetHandle(::GetModuleHandleA(nullptr), "look.ini")); }

    CXTPOffice2007Resources m_resources;
};

// The nine parts of nine.bmp: 4-pixel corners around a 1-pixel centre.
const COLORREF kTopLeft = RGB(200, 0, 0);
const COLORREF kTopCentre = RGB(0, 200, 0);
const COLORREF kTopRight = RGB(0, 0, 200);
const COLORREF kCentre = RGB(200, 200, 0);
const COLORREF kBottomRight = RGB(150, 150, 150);

} // namespace

TEST_F(Office2007Fixture, FindsValuesBySectionAndKeyInAnyCase)
{
    EXPECT_TRUE(m_resources.IsLoaded());
    // Section and key match without regard to case, and the value comes back as the raw text.
    EXPECT_STREQ(m_resources.GetValue("window", "TOOLTIPLIGHT"), "255 255 255");
    EXPECT_STREQ(m_resources.GetValue("Window", "TooltipDark"), "10 20 30");
    EXPECT_EQ(m_resources.GetColor("Window", "TooltipDark"), RGB(10, 20, 30));
    EXPECT_EQ(m_resources.GetColor("Window", "TooltipLight"), kWhite);
    EXPECT_EQ(m_resources.GetColor("Other", "Partial"), RGB(7, 0, 0));
    // A missing key gives -1, with every bit set, unless the caller passes its own default.
    EXPECT_EQ(m_resources.GetColor("Window", "Missing"), static_cast<COLORREF>(-1));
    EXPECT_EQ(m_resources.GetColor("Window", "Missing", RGB(1, 1, 1)), RGB(1, 1, 1));
    // The search ends at the section after the first of that name.
    EXPECT_STREQ(m_resources.GetValue("Window", "Late"), "");
    // Lines without '=' or with an empty key are no entries.
    EXPECT_STREQ(m_resources.GetValue("Window", "NoEquals"), "");
    EXPECT_STREQ(m_resources.GetValue("Window", ""), "");
    // A last line without a line break is never read.
    EXPECT_STREQ(m_resources.GetValue("Last", "Unended"), "");
}

TEST_F(Office2007Fixture, MapsImageNamesToResources)
{
    EXPECT_STREQ(m_resources.GetImageResourceName("Frame"), "NINE_BMP");
    // The backslash and the dot of a path each become an underscore in the resource name.
    EXPECT_STREQ(m_resources.GetImageResourceName("dir\\other.png"), "dir_other_png");
    CXTPOffice2007Image* pImage = m_resources.GetImage("Frame");
    ASSERT_TRUE(pImage);
    // GetImage caches by name: the second call returns the same object.
    EXPECT_EQ(m_resources.GetImage("Frame"), pImage);
    // A width of 9 is the two 4-pixel corners plus the 1-pixel centre.
    EXPECT_EQ(pImage->GetWidth(), 9);
    EXPECT_FALSE(pImage->IsAlpha());
    EXPECT_TRUE(m_resources.GetImage("AlphaFrame")->IsAlpha());
    EXPECT_EQ(m_resources.GetImage("Missing"), nullptr);
    // Missing and empty names both give null rather than an empty image.
    EXPECT_EQ(m_resources.GetImage(""), nullptr);
}

TEST(CXTPOffice2007Resources, WithoutTheIniTextUsersGetTheirDefaults)
{
    CXTPOffice2007Resources resources;
    EXPECT_FALSE(resources.SetHandle(::GetModuleHandleA(nullptr), "missing.ini"));
    EXPECT_FALSE(resources.IsLoaded());
    EXPECT_STREQ(resources.GetValue("Window", "TooltipLight"), "");
    EXPECT_EQ(resources.GetColor("Window", "TooltipLight"), static_cast<COLORREF>(-1));
    // Without a name the module's first text file is taken.
    EXPECT_TRUE(resources.SetHandle(::GetModuleHandleA(nullptr)));
    EXPECT_TRUE(resources.IsLoaded());
    // SetHandle with a null module fails, and after it no image can be found.
    EXPECT_FALSE(resources.SetHandle(nullptr));
    EXPECT_EQ(resources.GetImage("Frame"), nullptr);
}

TEST(CXTPOffice2007Image, PartsAreStackedVertically)
{
    CXTPOffice2007Image image;
    CTestCanvas screen(1, 1);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(screen.GetDC(), 40, 100);
    image.SetBitmap(static_cast<HBITMAP>(bitmap.Detach()), FALSE);
    // With 4 parts stacked in a bitmap 100 pixels high, each part is 25 pixels high, so part 2
    // spans 50 to 75 at full width.
    EXPECT_EQ(image.GetSource(2, 4), CRect(0, 50, 40, 75));
    EXPECT_EQ(image.GetHeight(), 100);
    CXTPOffice2007Image empty;
    // An image with no bitmap reports a width of 0.
    EXPECT_EQ(empty.GetWidth(), 0);
}

TEST_F(Office2007Fixture, NinePartDrawingKeepsTheCornersAndStretchesTheRest)
{
    // The opaque and the alpha image must put the same colours in the same places.
    for (LPCSTR lpszName : {"Frame", "AlphaFrame"})
    {
        CXTPOffice2007Image* pImage = m_resources.GetImage(lpszName);
        ASSERT_TRUE(pImage) << lpszName;
        CTestCanvas canvas(100, 100);
        // The source margins of 4 keep each corner at 4x4 pixels in the destination, while the
        // edges stretch along one axis and the centre stretches in both.
        pImage->DrawImage(canvas.GetDC(), CRect(0, 0, 100, 100), pImage->GetSource(), CRect(4, 4, 4, 4));
        EXPECT_EQ(canvas.Pixel(0, 0), kTopLeft) << lpszName;
        // (3,3) is the last pixel of the top-left corner; from (4,0) the stretched top edge runs
        // to x = 95.
        EXPECT_EQ(canvas.Pixel(3, 3), kTopLeft) << lpszName;
        EXPECT_EQ(canvas.Pixel(4, 0), kTopCentre) << lpszName;
        EXPECT_EQ(canvas.Pixel(95, 3), kTopCentre) << lpszName;
        EXPECT_EQ(canvas.Pixel(96, 0), kTopRight) << lpszName;
        EXPECT_EQ(canvas.Pixel(50, 50), kCentre) << lpszName;
        EXPECT_EQ(canvas.Pixel(99, 99), kBottomRight) << lpszName;
        EXPECT_EQ(canvas.Pixel(96, 96), kBottomRight) << lpszName;
    }
}

TEST_F(Office2007Fixture, ADestinationLowerThanItsMarginsDrawsNothing)
{
    CXTPOffice2007Image* pImage = m_resources.GetImage("Frame");
    ASSERT_TRUE(pImage);
    CTestCanvas canvas(20, 20);
    // A destination 7 pixels high cannot hold the 4 + 4 pixels of its top and bottom margins, so
    // the canvas stays white.
    pImage->DrawImage(canvas.GetDC(), CRect(0, 0, 20, 7), pImage->GetSource(), CRect(4, 4, 4, 4));
    EXPECT_EQ(canvas.Pixel(0, 0), kWhite);
    // An image outside the cache has no lock and draws nothing either.
    CXTPOffice2007Image* pLoose = m_resources.LoadImage("Frame");
    ASSERT_TRUE(pLoose);
    pLoose->DrawImage(canvas.GetDC(), CRect(0, 0, 9, 9), pLoose->GetSource(), CRect());
    EXPECT_EQ(canvas.Pixel(0, 0), kWhite);
    // LoadImage hands over a reference that the caller must release.
    pLoose->InternalRelease();
}

TEST_F(Office2007Fixture, TransparentAndMaskedDrawingLeaveTheKeyColourOut)
{
    CXTPOffice2007Image* pImage = m_resources.GetImage("Frame");
    ASSERT_TRUE(pImage);
    for (BOOL bMasked : {FALSE, TRUE})
    {
        // The canvas starts in a colour unlike any of the image's listed parts, so every pixel
        // left out shows it.
        CTestCanvas canvas(18, 18, RGB(1, 2, 3));
        // The key colour is the centre part's, so the stretched centre is skipped and (9,9) keeps
        // the canvas colour while the corners are still drawn.
        if (bMasked)
            pImage->DrawImageMasked(canvas.GetDC(), CRect(0, 0, 18, 18), pImage->GetSource(), CRect(4, 4, 4, 4),
                                    kCentre, TRUE);
        else
            pImage->DrawImageTransparent(canvas.GetDC(), CRect(0, 0, 18, 18), pImage->GetSource(), CRect(4, 4, 4, 4),
                                         kCentre);
        EXPECT_EQ(canvas.Pixel(9, 9), RGB(1, 2, 3)) << bMasked;
        EXPECT_EQ(canvas.Pixel(0, 0), kTopLeft) << bMasked;
    }
}
