/*
 * Tests DecodePng on PNG files built in memory with MakePng: a palette with transparency, 16-bit
 * and 1-bit grey, RGBA, a background chunk, and damaged or truncated input. Decode wraps the bytes
 * in a memory file, runs the decoder and copies out width times height times channels bytes. It
 * also checks that a pixel buffer comes back exactly when the decoder reports success.
 */
#include "CMemFile.h"
#include "CommonTestHelpers.h"
#include "DecodePng.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// PNG colour type numbers as written into the header.
const int kPalette = 3, kGrey = 0, kRgb = 2, kRgba = 6;

struct Decoded
{
    BOOL bResult = FALSE;
    std::vector<BYTE> pixels;
    int width = 0, height = 0, channels = 0;
    BYTE background[3] = {};
};

Decoded Decode(std::vector<BYTE> png)
{
    CMemFile file(png.data(), static_cast<UINT>(png.size()));
    Decoded result;
    BYTE* pPixels = static_cast<BYTE*>(std::malloc(16));  // freed by the decoder
    result.bResult = DecodePng(&file, &pPixels, &result.width, &result.height, &result.channels, result.background);
    if (pPixels)
        result.pixels.assign(pPixels, pPixels + result.width * result.height * result.channels);
    // Success and a non-null buffer must go together, so a failed decode has to leave the pointer
    // null.
    EXPECT_EQ(pPixels != nullptr, result.bResult != FALSE);
    std::free(pPixels);
    return result;
}

} // namespace

TEST(DecodePng, PaletteWithTransparencyBecomesRgba)
{
    std::vector<PngChunk> chunks = {{"PLTE", {255, 0, 0, 0, 0, 255}}, {"tRNS", {0x80}}};
    // Two palette entries and one transparency value: index 0 takes alpha 0x80, and index 1, past
    // the end of the tRNS list, stays opaque at 255.
    Decoded decoded = Decode(MakePng(2, 1, 8, kPalette, {{0, 1}}, chunks));
    ASSERT_TRUE(decoded.bResult);
    EXPECT_EQ(decoded.channels, 4);
    EXPECT_EQ(decoded.pixels, (std::vector<BYTE>{255, 0, 0, 0x80, 0, 0, 255, 255}));
}

TEST(DecodePng, SixteenBitGreyBecomesEightBitRgb)
{
    // Each 16-bit sample keeps its high byte, so 0x1234 becomes 0x12, and grey is spread over
    // three channels.
    Decoded decoded = Decode(MakePng(2, 1, 16, kGrey, {{0x12, 0x34, 0xFF, 0xFF}}));
    ASSERT_TRUE(decoded.bResult);
    EXPECT_EQ(decoded.channels, 3);
    EXPECT_EQ(decoded.pixels, (std::vector<BYTE>{0x12, 0x12, 0x12, 0xFF, 0xFF, 0xFF}));
}

TEST(DecodePng, RgbaAndLowDepthGrey)
{
    Decoded rgba = Decode(MakePng(1, 2, 8, kRgba, {{1, 2, 3, 4}, {5, 6, 7, 8}}));
    ASSERT_TRUE(rgba.bResult);
    EXPECT_EQ(rgba.height, 2);
    EXPECT_EQ(rgba.pixels, (std::vector<BYTE>{1, 2, 3, 4, 5, 6, 7, 8}));

    Decoded grey = Decode(MakePng(2, 1, 1, kGrey, {{0x80}}));  // pixels 1, 0
    ASSERT_TRUE(grey.bResult);
    EXPECT_EQ(grey.channels, 3);
    // A 1-bit sample of 1 scales to 255 and 0 stays 0.
    EXPECT_EQ(grey.pixels, (std::vector<BYTE>{255, 255, 255, 0, 0, 0}));
}

TEST(DecodePng, BackgroundIsCompositedAndReturned)
{
    std::vector<PngChunk> chunks = {{"bKGD", {0, 10, 0, 20, 0, 30}}};
    // A fully transparent pixel composited over the 16-bit background values 10, 20 and 30 takes
    // that colour, and the alpha channel is dropped.
    Decoded decoded = Decode(MakePng(1, 1, 8, kRgba, {{200, 200, 200, 0}}, chunks));
    ASSERT_TRUE(decoded.bResult);
    EXPECT_EQ(decoded.background[0], 10);
    EXPECT_EQ(decoded.background[2], 30);
    EXPECT_EQ(decoded.channels, 3);
    EXPECT_EQ(decoded.pixels, (std::vector<BYTE>{10, 20, 30}));
}

TEST(DecodePng, DamagedDataIsRefused)
{
    // A 4 by 4 RGB image of 12 bytes per row, all 7, must decode; the failing cases are damaged
    // copies of it.
    std::vector<BYTE> good = MakePng(4, 4, 8, kRgb, std::vector<std::vector<BYTE>>(4, std::vector<BYTE>(12, 7)));
    ASSERT_TRUE(Decode(good).bResult);

    struct Case
    {
        const char* name;
        std::vector<BYTE> bytes;
    };
    std::vector<BYTE> badCrc = good;
    badCrc[30] ^= 1;  // inside the header chunk
    // A header announcing 60000 x 60000 pixels over a few bytes of data.
    std::vector<BYTE> huge = MakePng(60000, 60000, 8, kRgba, {{1, 2, 3, 4}});
    // Cutting 12 bytes removes exactly the IEND chunk (length, type and CRC of 4 bytes each);
    // cutting 20 also removes the end of IDAT.
    const Case cases[] = {
        {"empty", {}},
        {"signature only", std::vector<BYTE>(good.begin(), good.begin() + 8)},
        {"9 bytes", std::vector<BYTE>(good.begin(), good.begin() + 9)},
        {"cut in the image data", std::vector<BYTE>(good.begin(), good.end() - 20)},
        {"cut before the end chunk", std::vector<BYTE>(good.begin(), good.end() - 12)},
        {"not a PNG", std::vector<BYTE>(64, 'x')},
        {"bad checksum", badCrc},
        {"size beyond its data", huge},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Decode(c.bytes).bResult) << c.name;
}
