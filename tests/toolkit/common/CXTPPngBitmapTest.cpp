/*
 * Tests CXTPPngBitmap loading PNG data from the test executable's resources, or from a CMemFile,
 * into a 32-bit bitmap. The pixels are read back to check colour order and alpha. Failed loads are
 * checked to leave no bitmap behind.
 */
#include "CMemFile.h"
#include "CXTPPngBitmap.h"
#include "CommonTestHelpers.h"
#include "TestResourceIds.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Looks up a resource of the custom type PNG in the test executable; the result is null when it is
// absent.
HRSRC FindPng(UINT nID)
{
    return ::FindResourceA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(nID), "PNG");
}

// The bitmap's pixels as 32-bit top-down BGRA rows.
std::vector<BYTE> Pixels(CBitmap& bitmap)
{
    BITMAP info = {};
    bitmap.GetBitmap(&info);
    const BYTE* pBits = static_cast<const BYTE*>(info.bmBits);
    // Copies straight from bmBits, so the bitmap must be backed by DIB section memory.
    return std::vector<BYTE>(pBits, pBits + info.bmWidthBytes * info.bmHeight);
}

} // namespace

TEST(CXTPPngBitmap, LoadsAlphaFromTheResources)
{
    CXTPPngBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromResource(::GetModuleHandleA(nullptr), FindPng(IDR_PNG_ALPHA)));
    EXPECT_TRUE(bitmap.IsAlpha());
    BITMAP info = {};
    bitmap.GetBitmap(&info);
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(info.bmWidth, 2);
    // The colour channels are kept as stored, not scaled by the first pixel's alpha of 40.
    EXPECT_EQ(Pixels(bitmap), (std::vector<BYTE>{30, 20, 10, 40, 70, 60, 50, 255}));
}

TEST(CXTPPngBitmap, RefusesWhatHoldsNoImage)
{
    CXTPPngBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromResource(::GetModuleHandleA(nullptr), FindPng(IDR_PNG_ALPHA)));
    EXPECT_FALSE(bitmap.LoadFromResource(::GetModuleHandleA(nullptr), FindPng(IDR_PNG_NINE_BYTES)));
    // A failed load also drops the bitmap loaded before it, and its alpha flag.
    EXPECT_EQ(bitmap.GetSafeHandle(), nullptr);
    EXPECT_FALSE(bitmap.IsAlpha());
    EXPECT_FALSE(bitmap.LoadFromResource(::GetModuleHandleA(nullptr), nullptr));
    EXPECT_FALSE(bitmap.LoadFromFile(nullptr));

    // Colour type 2 is RGB without alpha. Cutting 20 bytes off the end leaves a stream the loader
    // must refuse.
    std::vector<BYTE> png = MakePng(2, 2, 8, 2, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}});
    png.resize(png.size() - 20);
    CMemFile file(png.data(), static_cast<UINT>(png.size()));
    EXPECT_FALSE(bitmap.LoadFromFile(&file));
    EXPECT_EQ(bitmap.GetSafeHandle(), nullptr);
}

TEST(CXTPPngBitmap, RgbImagesHaveNoAlpha)
{
    std::vector<BYTE> png = MakePng(1, 1, 8, 2, {{1, 2, 3}});
    CMemFile file(png.data(), static_cast<UINT>(png.size()));
    CXTPPngBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromFile(&file));
    EXPECT_FALSE(bitmap.IsAlpha());
    // An RGB image gets an alpha byte of 0.
    EXPECT_EQ(Pixels(bitmap), (std::vector<BYTE>{3, 2, 1, 0}));
    // A width of 0 gives no bitmap.
    EXPECT_EQ(CXTPPngBitmap::CreateDIBFromPixels(png.data(), 0, 1, 3), nullptr);
}
