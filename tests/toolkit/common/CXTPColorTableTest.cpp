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

TEST_F(ColorTableFixture, DerivedColoursFollowTheSystemColours)
{
    COLORREF e15 = s_clrFace, e5 = kWhite;
    // Colour 30 is mixed and then pulled back towards the button face.
    EXPECT_FALSE(CXTPColorTable::IsContrastEnough(e15, m_table.GetColor(30), TRUE, 35));
    EXPECT_EQ(m_table.GetColor(41), CXTPColorTable::MixColors(e15, e5, 143));
    EXPECT_EQ(m_table.GetColor(22), 0xCFCFCFu);  // the face plus 15
    EXPECT_EQ(m_table.GetColor(53), m_table.GetColor(30));
    EXPECT_EQ(m_table.GetColor(60), m_table.GetColor(40));
    EXPECT_EQ(m_table.GetColor(59), kBlack);
    // The face's largest channel rises by 35; the shadow's drops by 43.
    EXPECT_EQ(m_table.GetColor(48), 0xE3E3E3u);
    EXPECT_EQ(m_table.GetColor(49), 0x555555u);
    // Contrast rules leave every rule's colour far enough from its reference.
    EXPECT_TRUE(CXTPColorTable::IsContrastEnough(m_table.GetColor(41), m_table.GetColor(44), TRUE, 179));
    EXPECT_TRUE(CXTPColorTable::IsContrastEnough(m_table.GetColor(30), m_table.GetColor(46), TRUE, 179));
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
    COLORREF e15 = s_clrFace, e5 = kWhite, e16 = 0x808080;
    EXPECT_EQ(m_table.grcGradient[0].clrStart.GetColor(), e16);
    EXPECT_EQ(m_table.grcGradient[1].clrEnd.GetColor(), CXTPColorTable::MixColors(e15, e5, 215));
    EXPECT_EQ(m_table.grcGradient[5].clrEnd.GetColor(), CXTPColorTable::MixColors(e15, e16, 95));
    EXPECT_EQ(m_table.grcGradient[7].clrStart.GetColor(), 0x8CD5FFu);
    EXPECT_EQ(m_table.grcGradient[9].clrEnd.GetColor(), 0x97D4FFu);
    EXPECT_EQ(m_table.grcGradient[3].fFactor, 0.5f);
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
    struct Case
    {
        COLORREF reference, clr;
        float fThreshold;
    };
    const Case cases[] = {
        {0xC0C0C0, 0xB0B0B0, 50},   // darker, room below: stays darker
        {0xC0C0C0, 0xD0D0D0, 50},   // lighter, room above: stays lighter
        {0x101010, 0x080808, 60},   // no room below: crosses to lighter
        {kWhite, 0xFAFAFA, 80},     // no room above
    };
    for (const Case& c : cases)
    {
        COLORREF result = CXTPColorTable::EnsureContrast(c.reference, c.clr, c.fThreshold);
        EXPECT_TRUE(CXTPColorTable::IsContrastEnough(c.reference, result, TRUE, c.fThreshold - 2)) << std::hex << c.clr;
    }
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
    COLORREF reference = 0xC0C0C0, clr = 0xFFFFFF;
    ASSERT_TRUE(CXTPColorTable::IsContrastEnough(reference, clr, TRUE, 35));
    COLORREF result = CXTPColorTable::PullToDistance(reference, clr, 35);
    double d = std::sqrt(CXTPColorTable::WeightedColorDistance(reference, result));
    EXPECT_NEAR(d, 35.0 * (2.0 - 220 * 0.0045454544), 2.0);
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
