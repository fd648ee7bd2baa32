#include "CXTPColorTable.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const COLORREF kWhite = 0xFFFFFF;
const COLORREF kBlack = 0x000000;

// Classic system colours, with a button face the tests can change.
COLORREF s_clrFace = 0xC0C0C0;

COLORREF ClassicColor(int nIndex)
{
    switch (nIndex)
    {
    case 5: return kWhite;           // window
    case 8: return kBlack;          // window text
    case 13: return 0x6A240A;       // highlight
    case 14: return kWhite;         // highlight text
    case 15: return s_clrFace;      // button face
    case 16: return 0x808080;       // button shadow
    case 17: return 0x808080;       // grey text
    case 18: return kBlack;         // button text
    default: return 0x404040;
    }
}

// A table reloaded from the classic colours above.
class ColorTableFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_clrFace = 0xC0C0C0;
        m_table.SetSystemColorCallback(&ClassicColor);
        m_table.ReloadColors();
    }

    CXTPColorTable m_table;
};

} // namespace

TEST(CXTPColorTable, MixesByPercentBelowOneHundredAndPerMilleAbove)
{
    struct Case
    {
        COLORREF a, b;
        int nWeight;
        COLORREF expected;
    };
    const Case cases[] = {
        {kWhite, kBlack, 50, 0x808080},     // 127.5 rounds up
        {kWhite, kBlack, 99, 0xFCFCFC},     // 99 percent of a
        {kWhite, kBlack, 100, 0x1A1A1A},    // 100 per mille: 10 percent
        {kWhite, kBlack, 165, 0x2A2A2A},    // 16.5 percent
        {0x0000FF, 0xFF0000, 30, 0xB3004D}, // per channel
    };
    for (const Case& c : cases)
        EXPECT_EQ(CXTPColorTable::MixColors(c.a, c.b, c.nWeight), c.expected) << c.nWeight;
}

TEST_F(ColorTableFixture, IndexesAboveTheTableAreColoursThemselves)
{
    EXPECT_EQ(m_table.GetColor(63), 63u);
    EXPECT_EQ(m_table.GetColor(0xFFFFFFFF), 0xFFFFFFFFu);
    EXPECT_EQ(m_table.GetColor(0x123456), 0x123456u);
    EXPECT_EQ(m_table.GetColor(5), kWhite);
    EXPECT_EQ(m_table.GetColor(0), kBlack);
    EXPECT_EQ(m_table.GetColor(62), kBlack);

    m_table.SetCustomColor(5, 0x010203);
    EXPECT_EQ(m_table.GetColor(5), 0x010203u);
    EXPECT_EQ(m_table.GetXPSchemeColor(5), 0x010203u);
}

TEST_F(ColorTableFixture, DerivedColoursAreTheReloadsResultsForTheClassicColours)
{
    // Worked by hand from the reload's rules for the colours above: mixes,
    // the pull of 30 (not needed: 0xCACACA is 17 units from the face),
    // contrast rules (31, 33, 35, 38, 39, 40, 43 and 61 are moved to their
    // thresholds), then the fixed derivations.
    struct Case
    {
        UINT nIndex;
        COLORREF expected;
    };
    const Case cases[] = {
        {22, 0xCFCFCF}, {30, 0xCACACA}, {31, 0xC2AEA8}, {32, 0x6A240A}, {33, 0xB59285}, {34, 0x91827E},
        {35, 0xA6A6A6}, {36, 0xD5CECC}, {37, 0x6A240A}, {38, 0x999999}, {39, 0xA6A6A6}, {40, 0x8D8D8D},
        {41, 0xF6F6F6}, {42, 0xBABABA}, {43, 0x666666}, {44, 0x000000}, {45, 0x404040}, {46, 0x000000},
        {47, 0xFFFFFF}, {48, 0xE3E3E3}, {49, 0x555555}, {50, 0x6A240A}, {51, 0xC0C0C0}, {52, 0x808080},
        {53, 0xCACACA}, {54, 0x808080}, {55, 0xC0C0C0}, {56, 0xC0C0C0}, {58, 0x8D8D8D}, {59, 0x000000},
        {60, 0x8D8D8D}, {61, 0x6D6D6D}, {62, 0x000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_table.GetColor(c.nIndex), c.expected) << "colour " << c.nIndex;
}

TEST_F(ColorTableFixture, BlackButtonFaceGivesFixedDerivations)
{
    s_clrFace = kBlack;
    m_table.ReloadColors();
    EXPECT_EQ(m_table.GetColor(48), 0x232323u);
    EXPECT_EQ(m_table.GetColor(49), 0x7F7F7Fu);
}

TEST_F(ColorTableFixture, ClassicGradientsComeFromTheSystemColours)
{
    // Mixes of the face 0xC0C0C0 with the window (white) and the shadow
    // 0x808080, worked by hand; 7 to 9 are the fixed orange ones.
    struct Case
    {
        int nGradient;
        COLORREF clrStart, clrEnd;
    };
    const Case cases[] = {
        {0, 0x808080, 0x808080}, {1, 0xC0C0C0, 0xF1F1F1}, {2, 0xC0C0C0, 0x808080}, {3, 0xF2F2F2, 0xC0C0C0},
        {4, 0xF6F6F6, 0xC4C4C4}, {5, 0xE6E6E6, 0xBDBDBD}, {6, 0xF5F5F5, 0xE5E5E5}, {7, 0x8CD5FF, 0x55ADFF},
        {8, 0x4B8EFE, 0x8BCFFF}, {9, 0xC8F2FF, 0x97D4FF},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nGradient);
        EXPECT_EQ(m_table.grcGradient[c.nGradient].clrStart.GetColor(), c.clrStart);
        EXPECT_EQ(m_table.grcGradient[c.nGradient].clrEnd.GetColor(), c.clrEnd);
        EXPECT_EQ(m_table.grcGradient[c.nGradient].fFactor, 0.5f);
    }
}

TEST_F(ColorTableFixture, ForcedClassicLoadsNoSchemeWhileTheSettingStays)
{
    m_table.SetXPScheme(xpBlue);
    m_table.SetClassicForced(TRUE);
    m_table.ReloadColors();
    EXPECT_EQ(m_table.GetCurrentXPScheme(), xpBlue);
    EXPECT_TRUE(m_table.IsXPSchemeDisabled());
    EXPECT_EQ(m_table.GetXPSchemeColor(30), m_table.GetColor(30));

    m_table.SetClassicForced(FALSE);
    m_table.ReloadColors();
    EXPECT_EQ(m_table.GetXPSchemeColor(30), 0xF5BE9Eu);
    EXPECT_EQ(m_table.GetXPSchemeColor(59), 0x361E16u);
    EXPECT_EQ(m_table.GetColor(54), 0x962D00u);
    EXPECT_EQ(m_table.grcGradient[3].fFactor, 0.75f);
    EXPECT_EQ(m_table.grcGradient[1].clrStart.GetColor(), 0xF5BE9Eu);
}

TEST(CXTPColorTable, ContrastThresholdScalesWithTheReferenceBrightness)
{
    EXPECT_FALSE(CXTPColorTable::IsContrastEnough(0x808080, 0x808080, TRUE, 1));
    EXPECT_TRUE(CXTPColorTable::IsContrastEnough(0x808080, 0x808081, FALSE, 0));
    // A black reference doubles the threshold: a colour 15 units away is
    // enough for 10 unscaled but not for 10 scaled.
    COLORREF clr = 0x000A00;  // green 10: 15.3 units from black
    double d = std::sqrt(CXTPColorTable::WeightedColorDistance(0, clr));
    ASSERT_GT(d, 10.0);
    ASSERT_LT(d, 20.0);
    EXPECT_TRUE(CXTPColorTable::IsContrastEnough(0, clr, FALSE, 10));
    EXPECT_FALSE(CXTPColorTable::IsContrastEnough(0, clr, TRUE, 10));
    // From a brightness of 220 up the threshold is the given one.
    EXPECT_TRUE(CXTPColorTable::IsContrastEnough(kWhite, 0xF0F0F0, TRUE, 10));
}

TEST(CXTPColorTable, EnsureContrastMovesAColourToTheThreshold)
{
    // Greys move along the grey axis, 1.7288 weighted units per level; the
    // expected levels are worked by hand from the scaled thresholds.
    struct Case
    {
        COLORREF reference, clr;
        float fThreshold;
        COLORREF expected;
    };
    const Case cases[] = {
        {0xC0C0C0, 0xB0B0B0, 50, 0xA3A3A3},  // darker, room below: 192 - 28.9
        {0xC0C0C0, 0xD0D0D0, 50, 0xDDDDDD},  // lighter, room above: 192 + 28.9
        {0x101010, 0x080808, 60, 0x515151},  // no room below: crosses, t = 112.6
        {kWhite, 0xFAFAFA, 80, 0xD1D1D1},    // no room above: 255 - 46.3
    };
    for (const Case& c : cases)
        EXPECT_EQ(CXTPColorTable::EnsureContrast(c.reference, c.clr, c.fThreshold), c.expected) << std::hex << c.clr;
}

TEST(CXTPColorTable, EnsureContrastNeverTakesTheRootOfANegativeNumber)
{
    // When the ray through the colour passes the reference at or beyond
    // the threshold, t² - q is zero up to rounding or below it. The root is
    // then taken as 0: the colour goes to the point of its ray nearest the
    // reference (here red 128 for grey 128), not to whatever a NaN makes.
    EXPECT_EQ(CXTPColorTable::EnsureContrast(0x808080, 0x0000FF, 30), 0x000080u);
    for (COLORREF clr : {0x404040u, 0x203040u, 0x10F010u})
    {
        COLORREF result = CXTPColorTable::EnsureContrast(clr, clr, 40);
        EXPECT_TRUE(CXTPColorTable::IsContrastEnough(clr, result, TRUE, 38)) << std::hex << clr;
    }
}

TEST(CXTPColorTable, PullToDistanceLandsOnTheThreshold)
{
    // White is 63 levels (108.9 units) above the face; the pull leaves it
    // 35 units (20.2 levels) above: 212.
    COLORREF reference = 0xC0C0C0, clr = 0xFFFFFF;
    ASSERT_TRUE(CXTPColorTable::IsContrastEnough(reference, clr, TRUE, 35));
    EXPECT_EQ(CXTPColorTable::PullToDistance(reference, clr, 35), 0xD4D4D4u);
}

TEST(CXTPColorValue, StoresStandardAndCustomColour)
{
    CXTPGradientValue gradient(0x112233);
    gradient.clrEnd.SetCustomValue(0x445566);
    gradient.fFactor = 0.3f;
    Bytes bytes = StoreBytes([&](CArchive& ar) { gradient.Serialize(ar); });
    EXPECT_EQ(bytes, (Bytes{0x33, 0x22, 0x11, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x33, 0x22, 0x11, 0, 0x66, 0x55, 0x44, 0,
                            0x9A, 0x99, 0x99, 0x3E}));

    CXTPGradientValue loaded;
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), CArchiveException::none);
    EXPECT_EQ(loaded.clrStart.GetColor(), 0x112233u);
    EXPECT_EQ(loaded.clrEnd.GetColor(), 0x445566u);
    EXPECT_EQ(loaded.fFactor, 0.3f);

    CXTPGradientValue copy;
    copy.clrStart.SetCustomValue(0x0A0B0C);
    copy.SetStandardFrom(loaded);
    EXPECT_EQ(copy.clrStart.GetColor(), 0x0A0B0Cu);  // the custom colour stays
    EXPECT_EQ(copy.clrEnd.GetStandardColor(), 0x445566u);
}
