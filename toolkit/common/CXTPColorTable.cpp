/*
 * Builds and holds the toolkit's table of colours. Index 0 is black, 1 to 29 come from the system
 * colours, and 30 to 61 are derived from those by copying, mixing, contrast adjustment and fixed
 * formulas. Blue, olive and silver scheme values and gradients are layered on top. ReloadColors
 * runs the steps in a fixed order because each step reads what the earlier ones wrote. Lookups
 * prefer a custom colour over the standard one, and GetXPSchemeColor prefers a scheme value from
 * index 30 up. One shared table comes from GetColorTable, and RefreshColorTable recomputes it in
 * place.
 */
#include "CXTPColorTable.h"

#include "CArchive.h"

#include <algorithm>
#include <cmath>
#include <memory>

#ifdef _WIN32
#include "CDC.h"
#include "CWnd.h"
#include "CXTPUxTheme.h"

#include <cwchar>
#include <cwctype>
#endif

namespace {

// COLORREF keeps red in the low byte, green in the next and blue in the third.
inline int R(COLORREF clr) { return static_cast<int>(clr & 0xFF); }
inline int G(COLORREF clr) { return static_cast<int>((clr >> 8) & 0xFF); }
inline int B(COLORREF clr) { return static_cast<int>((clr >> 16) & 0xFF); }
// Each channel is masked to its byte, not clamped: 256 becomes 0, so callers keep channels within
// 0 to 255.
inline COLORREF MakeColor(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// The weighted space of the contrast rules: each channel scaled onto an
// axis of 195, 390 and 65 units, so green weighs most.
const double kAxis[3] = {195.0, 390.0, 65.0};
// Each factor is kAxis[i] / 255: red 255 maps to 195.
const double kToWeighted[3] = {0.7647058823529411, 1.5294117647058822, 0.2549019607843137};
// Each factor is the inverse, 255 / kAxis[i].
const double kFromWeighted[3] = {1.3076923076923077, 0.6538461538461539, 3.923076923076923};

// A colour as a point in the weighted space, with red, green and blue in c[0], c[1] and c[2].
struct Weighted
{
    double c[3];
};

Weighted ToWeighted(COLORREF clr)
{
    return {{R(clr) * kToWeighted[0], G(clr) * kToWeighted[1], B(clr) * kToWeighted[2]}};
}

// Clamps each coordinate to its axis, then rounds it back to a channel. Example: green 200 gives
// 200 × 0.6538 + 0.5 = 131.3, so 131.
COLORREF FromWeighted(const Weighted& w)
{
    int channel[3];
    for (int i = 0; i < 3; ++i)
    {
        double value = std::clamp(w.c[i], 0.0, kAxis[i]);
        channel[i] = std::clamp(static_cast<int>(value * kFromWeighted[i] + 0.5), 0, 255);
    }
    return MakeColor(channel[0], channel[1], channel[2]);
}

// Reflects a point through the centre of the box, so white becomes the origin. EnsureContrast uses
// this to work toward white with the same geometry it uses toward black.
Weighted Mirror(const Weighted& w)
{
    return {{kAxis[0] - w.c[0], kAxis[1] - w.c[1], kAxis[2] - w.c[2]}};
}

double Dot(const Weighted& a, const Weighted& b)
{
    return a.c[0] * b.c[0] + a.c[1] * b.c[1] + a.c[2] * b.c[2];
}

// The threshold scaled by the reference's brightness: doubled for black,
// unchanged from a brightness of 220 up.
float ScaledThreshold(COLORREF clrReference, float fThreshold)
{
    // Brightness is the distance from black in the weighted space, and the threshold is truncated
    // to an integer first. Example: a brightness of 110 gives a factor 2 − 110/220 = 1.5, so a
    // threshold of 50.7 becomes 50 × 1.5 = 75.
    int nBrightness = std::min(static_cast<int>(std::sqrt(CXTPColorTable::WeightedColorDistance(clrReference, 0))), 220);
    return (2.0f - static_cast<float>(nBrightness) * 0.0045454544f) * static_cast<float>(static_cast<int>(fThreshold));
}

// One derived index with its value in each scheme. LoadXPSchemeColors takes clr[scheme − 1].
struct SchemeColor
{
    int nIndex;
    COLORREF clr[3];  // blue, olive, silver
};

// Only the indices listed here receive scheme values.
const SchemeColor kSchemeColors[] = {
    {30, {0xF5BE9E, 0xA7D9D9, 0xE5D7D7}}, {31, {0xC2EEFF, 0xC2EEFF, 0xC2EEFF}},
    {32, {0x800000, 0x385D3F, 0x6F4B4B}}, {33, {0x3E80FE, 0x3E80FE, 0x3E80FE}},
    {36, {0x6FC0FF, 0x6FC0FF, 0x6FC0FF}}, {37, {0x800000, 0x385D3F, 0x6F4B4B}},
    {38, {0x764127, 0x335E51, 0x755454}}, {39, {0xCB8C6A, 0x588060, 0x8F6D6E}},
    {40, {0xD0966D, 0x7AAE9F, 0xBEA7A8}}, {41, {0xF6F6F6, 0xEEF4F4, 0xFFFAFD}},
    {43, {0x962D00, 0x5E8D75, 0x947C7C}}, {47, {0x000000, 0x000000, 0x000000}},
    {50, {0x800000, 0x385D3F, 0x6F4B4B}}, {59, {0x361E16, 0x19221F, 0x292024}},
};

struct SchemeGradient
{
    COLORREF clrStart;
    COLORREF clrEnd;
    float fFactor;
};

// Gradients 0 to 6 of the three XP schemes (blue, olive, silver).
const SchemeGradient kSchemeGradients[3][7] = {
    {{0xD68759, 0x962D00, 0.5f}, {0xF5BE9E, 0xFADAC4, 0.5f}, {0xD68759, 0x962D00, 0.5f}, {0xFEECDD, 0xE2A981, 0.75f},
     {0xFFEFE3, 0xE4AD87, 0.5f}, {0xF6DDCB, 0xDCA179, 0.5f}, {0xFFEFE3, 0xE7B593, 0.5f}},
    {{0x82C0AF, 0x447A63, 0.5f}, {0xA7D9D9, 0xE4F1F2, 0.5f}, {0x6F8E78, 0x435B49, 0.5f}, {0xDEF7F4, 0x91C6B7, 0.3f},
     {0xEDFFFF, 0x92C7B8, 0.3f}, {0xD1E6E6, 0x78B4A4, 0.3f}, {0xD5F0EC, 0x9FCEC2, 0.5f}},
    {{0xBFA7A8, 0x916F70, 0.5f}, {0xE5D7D7, 0xF7F3F3, 0.5f}, {0xBFA7A8, 0x977677, 0.5f}, {0xFFF9F9, 0xB79B9C, 0.75f},
     {0xFFF9F9, 0xB99D9F, 0.75f}, {0xE2D7D7, 0x9E7E80, 0.75f}, {0xF1E7E9, 0xCDB9BA, 0.5f}},
};

// Colour 54 for each scheme, written by LoadXPSchemeGradients.
const COLORREF kSchemeColor54[3] = {0x962D00, 0x588060, 0x947C7C};

// nTarget becomes MixColors of the colours at nFirst and nSecond with weight nWeight.
struct Mix
{
    int nTarget, nFirst, nSecond, nWeight;
};

// Example: colour 30 mixes at weight 165, which is per mille, so 16.5% window and 83.5% button
// face. Colour 31 mixes at weight 30, which is a percentage, so 30% highlight and 70% window.
const Mix kMixes[] = {
    {30, xtpColorWindow, xtpColorBtnFace, 165},
    {31, xtpColorHighlight, xtpColorWindow, 30},
    {33, xtpColorHighlight, xtpColorWindow, 50},
    {41, xtpColorBtnFace, xtpColorWindow, 143},
    {35, xtpColorGrayText, xtpColorWindow, 70},
    {38, xtpColorBtnShadow, xtpColorWindow, 75},
    {39, xtpColorBtnShadow, xtpColorWindow, 70},
    {43, 46, xtpColorBtnShadow, 20},
    {61, 46, xtpColorBtnShadow, 15},
    {40, xtpColorBtnShadow, xtpColorWindow, 90},
    {42, xtpColorBtnFace, xtpColorBtnShadow, 90},
};

// When the colour at nColor is not beyond fThreshold from the colour at nReference, with the
// threshold scaled by the reference's brightness, nTarget gets the EnsureContrast result.
struct ContrastRule
{
    int nTarget, nReference, nColor;
    float fThreshold;
};

// The rules run in this order, and later rules take earlier targets as their reference: 45 uses
// 31, and 37 and 47 use 33. Reordering can therefore change the results.
const ContrastRule kContrastRules[] = {
    {31, 30, 31, 50},
    {32, 30, xtpColorHighlight, 100},
    {33, 30, 33, 30},
    {35, 41, 35, 80},
    {37, 33, 37, 100},
    {38, 30, 38, 85},
    {39, 30, 39, 50},
    {43, 41, 43, 100},
    {61, 30, 61, 100},
    {40, 30, 40, 80},
    {44, 41, 44, 180},
    {45, 31, 45, 180},
    {46, 30, 46, 180},
    {47, 33, 47, 180},
};

// The system colour each derived colour 30-61 starts as (0: black).
const int kDerivedSource[32] = {
    xtpColorBtnFace, xtpColorWindow, xtpColorHighlight, xtpColorHighlight,              // 30-33
    xtpColorBtnShadow, xtpColorGrayText, xtpColorWindow, xtpColorHighlight,             // 34-37
    xtpColorBtnShadow, xtpColorBtnShadow, xtpColorBtnShadow, xtpColorWindow,            // 38-41
    xtpColorBtnShadow, xtpColorBtnShadow, xtpColorWindowText, xtpColorMenuText,         // 42-45
    xtpColorBtnText, xtpColorHighlightText, xtpColorBtnShadow, xtpColorHighlightText,   // 46-49
    xtpColorHighlight, xtpColorBtnFace, xtpColorBtnShadow, xtpColorBtnFace,             // 50-53
    xtpColorBtnShadow, xtpColorBtnFace, xtpColorBtnFace, xtpColorBtnShadow,             // 54-57
    xtpColorGrayText, 0, xtpColorBtnShadow, xtpColorBtnShadow,                          // 58-61
};

#ifdef _WIN32
// 1 to 8 bits per pixel.
BOOL IsLowColorDevice(HDC hDC)
{
    int nBits = ::GetDeviceCaps(hDC, BITSPIXEL);
    return nBits >= 1 && nBits <= 8;
}
#endif

} // namespace

// Stores both values as DWORDs and loads them back in the same order, standard first. The two
// branches must keep that order.
void CXTPColorValue::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << static_cast<DWORD>(m_clrStandard) << static_cast<DWORD>(m_clrCustom);
    else
        ar >> m_clrStandard >> m_clrCustom;
}

// The archive holds the start colour, then the end colour, then the factor.
void CXTPGradientValue::Serialize(CArchive& ar)
{
    clrStart.Serialize(ar);
    clrEnd.Serialize(ar);
    if (ar.IsStoring())
        ar << fFactor;
    else
        ar >> fFactor;
}

void CXTPGradientValue::SetStandardColors(COLORREF clrStartValue, COLORREF clrEndValue, float fFactorValue)
{
    clrStart.SetStandardValue(clrStartValue);
    clrEnd.SetStandardValue(clrEndValue);
    fFactor = fFactorValue;
}

// The other gradient's colours, as its GetColor reports them, become this gradient's standard
// values along with its factor.
void CXTPGradientValue::SetStandardFrom(const CXTPGradientValue& other)
{
    SetStandardColors(other.clrStart.GetColor(), other.clrEnd.GetColor(), other.fFactor);
}

// The custom and scheme arrays are marked unset before the first ReloadColors, so every lookup
// falls back to the standard colour. Gradients 7 to 9 are set only here, and ReloadColors never
// writes them, so they keep these values across refreshes.
CXTPColorTable::CXTPColorTable()
{
    std::fill(std::begin(m_clrCustom), std::end(m_clrCustom), XTP_COLOR_UNSET);
    std::fill(std::begin(m_clrXPScheme), std::end(m_clrXPScheme), XTP_COLOR_UNSET);
    ReloadColors();
    grcGradient[7].SetStandardColors(0x8CD5FF, 0x55ADFF);
    grcGradient[8].SetStandardColors(0x4B8EFE, 0x8BCFFF);
    grcGradient[9].SetStandardColors(0xC8F2FF, 0x97D4FF);
}

COLORREF CXTPColorTable::GetColor(UINT nIndex) const
{
    // An index at or past kColorCount is returned unchanged as if it were a colour.
    if (nIndex >= kColorCount)
        return nIndex;
    return m_clrCustom[nIndex] != XTP_COLOR_UNSET ? m_clrCustom[nIndex] : m_clrStandard[nIndex];
}

// Scheme values apply only from index 30 up. Lower or unset indices fall to GetColor, which
// prefers a custom colour.
COLORREF CXTPColorTable::GetXPSchemeColor(UINT nIndex) const
{
    if (nIndex >= 30 && nIndex < kColorCount && m_clrXPScheme[nIndex] != XTP_COLOR_UNSET)
        return m_clrXPScheme[nIndex];
    return GetColor(nIndex);
}

// Out-of-range indices are ignored. Writing XTP_COLOR_UNSET lets the standard colour show again.
void CXTPColorTable::SetCustomColor(UINT nIndex, COLORREF clr)
{
    if (nIndex < kColorCount)
        m_clrCustom[nIndex] = clr;
}

// Each channel is rounded. Example: weight 165 with a = 255 and b = 0 gives (165 × 255 + 500) /
// 1000 = 42.
COLORREF CXTPColorTable::MixColors(COLORREF clrA, COLORREF clrB, int nWeight)
{
    // Below 100 the weight is a percentage of the first colour, from 100 on
    // per mille: 100 gives 10 percent.
    int d = nWeight < 100 ? 100 : 1000;
    auto mix = [&](int a, int b) { return (nWeight * a + (d - nWeight) * b + d / 2) / d; };
    return MakeColor(mix(R(clrA), R(clrB)), mix(G(clrA), G(clrB)), mix(B(clrA), B(clrB)));
}

// Settings 4 and 5 both follow the detected scheme. Any other setting is used directly as the
// scheme.
XPScheme CXTPColorTable::GetCurrentXPScheme() const
{
    if (m_nSchemeSetting == 4 || m_nSchemeSetting == 5)
        return m_nDetectedScheme;
    return static_cast<XPScheme>(m_nSchemeSetting);
}

XPScheme CXTPColorTable::GetSchemeInForce() const
{
    return m_bClassicForced ? xpNone : GetCurrentXPScheme();
}

// Returns the squared distance without a root, so callers compare it with a squared threshold or
// take the root themselves.
double CXTPColorTable::WeightedColorDistance(COLORREF clrA, COLORREF clrB)
{
    Weighted a = ToWeighted(clrA), b = ToWeighted(clrB);
    double dr = a.c[0] - b.c[0], dg = a.c[1] - b.c[1], db = a.c[2] - b.c[2];
    return dr * dr + dg * dg + db * db;
}

// The distance must be strictly beyond the threshold. Example: t = 50 needs a squared distance
// above 2500.
BOOL CXTPColorTable::IsContrastEnough(COLORREF clrReference, COLORREF clr, BOOL bScaleByBrightness, float fThreshold)
{
    float t = bScaleByBrightness ? ScaledThreshold(clrReference, fThreshold) : fThreshold;
    return WeightedColorDistance(clrReference, clr) > static_cast<double>(t * t);
}

// Moves the colour along the line to the reference until it lies at distance t from it. Example: v
// = 100 and t = 40 moves it 60% of the way. A colour equal to the reference is returned unchanged
// to avoid dividing by zero.
COLORREF CXTPColorTable::PullToDistance(COLORREF clrReference, COLORREF clr, float fThreshold)
{
    double t = ScaledThreshold(clrReference, fThreshold);
    double v = static_cast<float>(std::sqrt(WeightedColorDistance(clrReference, clr)));
    if (v <= 0.0)
        return clr;
    Weighted ref = ToWeighted(clrReference), col = ToWeighted(clr), result;
    for (int i = 0; i < 3; ++i)
        result.c[i] = col.c[i] + (ref.c[i] - col.c[i]) * (v - t) / v;
    return FromWeighted(result);
}

// Places the colour at distance t from the reference on the ray from black through the colour, or
// from white when bFromWhite holds. For example, a colour brighter than the reference is worked
// from white while fLa ≤ 442 − t. A colour darker than a reference within t of black crosses over
// to the lighter side.
COLORREF CXTPColorTable::EnsureContrast(COLORREF clrReference, COLORREF clr, float fThreshold)
{
    double t = ScaledThreshold(clrReference, fThreshold);
    float fLa = static_cast<float>(std::sqrt(WeightedColorDistance(clrReference, 0)));
    float fLb = static_cast<float>(std::sqrt(WeightedColorDistance(clr, 0)));

    // Keep the colour on its side of the reference while there is room,
    // otherwise cross over: work from white for the lighter side.
    bool bFromWhite = (fLb > fLa && fLa <= 442.0 - t) || (fLb <= fLa && fLa <= t);
    Weighted ref = ToWeighted(clrReference), col = ToWeighted(clr);
    if (bFromWhite)
    {
        ref = Mirror(ref);
        col = Mirror(col);
    }

    // Of the two points on the ray through the colour at distance t from
    // the reference, the one nearer the origin. Rounding can make t² - q a
    // tiny negative number right at the threshold: that is the tangent
    // point, so the root is 0.
    double j = std::max(std::sqrt(Dot(col, col)), 0.001);
    double p = Dot(ref, col) / j;
    double q = Dot(ref, ref) - p * p;
    double scale = (p - std::sqrt(std::max(t * t - q, 0.0))) / j;
    Weighted result;
    for (int i = 0; i < 3; ++i)
        result.c[i] = std::max(col.c[i] * scale, 0.0);
    if (bFromWhite)
        result = Mirror(result);
    return FromWeighted(result);
}

// The order matters. Detection comes first because GetSchemeInForce reads it. System colours come
// before the derived colours that copy them. Contrast rules run after mixing, fixed derivations
// after the contrast rules whose results they read, and the themed border colour last so that it
// overrides colour 57. On a low-colour display, mixing and contrast are skipped, so the derived
// colours stay copies of the system colours.
void CXTPColorTable::ReloadColors()
{
    m_nDetectedScheme = DetectXPScheme();
#ifdef _WIN32
    m_bLowColor = IsLowColor(nullptr);
#endif
    LoadSystemColors();
    ComputeDerivedColors();
    LoadXPSchemeColors();
    if (m_bLowColor)
    {
        LoadXPSchemeGradients();
        return;
    }
    MixDerivedColors();
    // A colour 30 that already stands clearly apart from the button face is pulled back to exactly
    // the scaled distance of 35.
    if (IsContrastEnough(Effective(xtpColorBtnFace), Effective(30), TRUE, 35))
        m_clrStandard[30] = PullToDistance(Effective(xtpColorBtnFace), Effective(30), 35);
    ApplyContrastRules();
    if (IsContrastEnough(Effective(41), Effective(35), TRUE, 145))
        m_clrStandard[35] = PullToDistance(Effective(41), Effective(35), 145);
    ComputeFixedDerivations();
    LoadXPSchemeGradients();
    LoadThemedBorderColor();
}

// Index 0 is fixed at black. Indices 1 to 29 come from m_pfnGetSysColor when it is set, otherwise
// from GetSysColor on Windows; elsewhere they are left as they were.
void CXTPColorTable::LoadSystemColors()
{
    m_clrStandard[0] = 0;
    for (int i = 1; i <= 29; ++i)
    {
        if (m_pfnGetSysColor)
            m_clrStandard[i] = m_pfnGetSysColor(i);
#ifdef _WIN32
        else
            m_clrStandard[i] = ::GetSysColor(i);
#endif
    }
}

void CXTPColorTable::ComputeDerivedColors()
{
    for (int i = 30; i <= 61; ++i)
    {
        int nSource = kDerivedSource[i - 30];
        // A source of 0 gives black, which is the case for colour 59.
        m_clrStandard[i] = nSource ? Effective(nSource) : 0;
    }
}

void CXTPColorTable::LoadXPSchemeColors()
{
    XPScheme nScheme = GetSchemeInForce();
    // The column read is nScheme − 1, so xpBlue must be 1 for blue to read the first column. Any
    // scheme outside blue to silver clears every override.
    if (nScheme < xpBlue || nScheme > xpSilver)
    {
        std::fill(std::begin(m_clrXPScheme), std::end(m_clrXPScheme), XTP_COLOR_UNSET);
        return;
    }
    for (const SchemeColor& entry : kSchemeColors)
        m_clrXPScheme[entry.nIndex] = entry.clr[nScheme - 1];
}

void CXTPColorTable::LoadXPSchemeGradients()
{
    XPScheme nScheme = GetSchemeInForce();
    if (nScheme >= xpBlue && nScheme <= xpSilver)
    {
        for (int i = 0; i < 7; ++i)
        {
            const SchemeGradient& gradient = kSchemeGradients[nScheme - 1][i];
            grcGradient[i].SetStandardColors(gradient.clrStart, gradient.clrEnd, gradient.fFactor);
        }
        m_clrStandard[54] = kSchemeColor54[nScheme - 1];
    }
    else
    {
        // The classic gradients are mixes of window, button face and shadow. Example:
        // MixColors(e15, e5, 215) is 21.5% button face and 78.5% window.
        COLORREF e5 = Effective(xtpColorWindow), e15 = Effective(xtpColorBtnFace), e16 = Effective(xtpColorBtnShadow);
        grcGradient[0].SetStandardColors(e16, e16);
        grcGradient[1].SetStandardColors(e15, MixColors(e15, e5, 215));
        grcGradient[2].SetStandardColors(e15, e16);
        grcGradient[3].SetStandardColors(MixColors(e15, e5, 205), e15);
        grcGradient[4].SetStandardColors(MixColors(e15, e5, 145), MixColors(e15, e5, 93));
        grcGradient[5].SetStandardColors(MixColors(e15, e5, 40), MixColors(e15, e16, 95));
        grcGradient[6].SetStandardColors(MixColors(e15, e5, 165), MixColors(e15, e5, 42));
    }
    if (m_bLowColor)
    {
        // On a low-colour display, gradients 1 and 3 get the button face through SetStandardColor,
        // whatever scheme is in force.
        grcGradient[1].SetStandardColor(Effective(xtpColorBtnFace));
        grcGradient[3].SetStandardColor(Effective(xtpColorBtnFace));
    }
}

void CXTPColorTable::MixDerivedColors()
{
    for (const Mix& mix : kMixes)
        m_clrStandard[mix.nTarget] = MixColors(Effective(mix.nFirst), Effective(mix.nSecond), mix.nWeight);
}

void CXTPColorTable::ApplyContrastRules()
{
    for (const ContrastRule& rule : kContrastRules)
    {
        COLORREF clrReference = Effective(rule.nReference), clr = Effective(rule.nColor);
        if (!IsContrastEnough(clrReference, clr, TRUE, rule.fThreshold))
            m_clrStandard[rule.nTarget] = EnsureContrast(clrReference, clr, rule.fThreshold);
    }
}

void CXTPColorTable::ComputeFixedDerivations()
{
    COLORREF e30 = Effective(30), e13 = Effective(xtpColorHighlight), e5 = Effective(xtpColorWindow);
    // Each term is truncated separately. Example: a white 30, highlight and window give 127 + 25 +
    // 102 = 254 on each channel.
    auto blend36 = [](int c30, int c13, int c5) { return c30 * 50 / 100 + c13 * 10 / 100 + c5 * 40 / 100; };
    m_clrStandard[36] = MakeColor(blend36(R(e30), R(e13), R(e5)), blend36(G(e30), G(e13), G(e5)),
                                  blend36(B(e30), B(e13), B(e5)));

    // The button face lightened until its largest channel rose by up to 35.
    COLORREF e15 = Effective(xtpColorBtnFace);
    // The colour is scaled so that its largest channel m rises by min(35, 255 − m) while the
    // ratios between channels are kept. Example: (212, 208, 200) gives n = 247 and (247, 242,
    // 233). A black button face cannot be scaled, so it gets a fixed dark grey.
    int m = std::max({R(e15), G(e15), B(e15)});
    if (m == 0)
        m_clrStandard[48] = 0x232323;
    else
    {
        int n = m + std::min(255 - m, 35);
        m_clrStandard[48] = MakeColor(n * R(e15) / m, n * G(e15) / m, n * B(e15) / m);
    }

    // The button shadow darkened by 43 on its largest channel.
    COLORREF e16 = Effective(xtpColorBtnShadow);
    m = std::max({R(e16), G(e16), B(e16)});
    // The test reads the button face, not the shadow: a black face gives fixed grey whatever the
    // shadow is. Example: a shadow of (128, 128, 128) gives n = 85 and (85, 85, 85).
    if (e15 == 0)
        m_clrStandard[49] = 0x7F7F7F;
    else if (m == 0)
        m_clrStandard[49] = 0;
    else
    {
        int n = std::max(m - 43, 0);
        m_clrStandard[49] = MakeColor(n * R(e16) / m, n * G(e16) / m, n * B(e16) / m);
    }

    // Colour 34 is 75% of the stored colour 31 on each channel, each channel truncated.
    COLORREF s31 = m_clrStandard[31];
    m_clrStandard[34] = MakeColor(static_cast<int>(R(s31) * 0.75), static_cast<int>(G(s31) * 0.75),
                                  static_cast<int>(B(s31) * 0.75));
    // The button face lightened by 15 on each channel, capped at 255.
    m_clrStandard[xtpColor3DLight] = MakeColor(std::min(R(e15) + 15, 255), std::min(G(e15) + 15, 255), std::min(B(e15) + 15, 255));
    // Colours 53, 58 and 60 copy the results that colours 30 and 40 hold at this point.
    m_clrStandard[53] = Effective(30);
    m_clrStandard[58] = Effective(40);
    m_clrStandard[60] = m_clrStandard[40];
}

#ifdef _WIN32

// A given DC is tested directly. Without one, the desktop's client DC is tested, and a failure to
// get that DC counts as not low colour.
BOOL CXTPColorTable::IsLowColor(HDC hDC)
{
    if (hDC)
        return IsLowColorDevice(hDC);
    CClientDC dcDesktop(CWnd::FromHandle(::GetDesktopWindow()));
    return dcDesktop.GetSafeHdc() && IsLowColorDevice(dcDesktop.GetSafeHdc());
}

XPScheme CXTPColorTable::DetectXPScheme() const
{
    CXTPUxTheme theme;
    // No scheme is reported when visual styles are off or the display is low colour.
    if (!theme.IsThemeActive() || IsLowColor(nullptr))
        return xpNone;

    WCHAR szFile[260] = L"", szColor[260] = L"", szSize[260] = L"";
    if (FAILED(theme.GetCurrentThemeName(szFile, 260, szColor, 260, szSize, 260)))
        return xpNone;
    // The file and colour names are lowered so that the comparisons below ignore case. The size
    // name is not read.
    for (WCHAR* psz : {szFile, szColor})
    {
        for (; *psz; ++psz)
            *psz = static_cast<WCHAR>(std::towlower(*psz));
    }

    if (std::wcsstr(szFile, L"luna.msstyles") || std::wcsstr(szFile, L"winxp.luna.zkstyles"))
    {
        if (std::wcscmp(szColor, L"normalcolor") == 0)
            return xpBlue;
        if (std::wcscmp(szColor, L"homestead") == 0)
            return xpOlive;
        if (std::wcscmp(szColor, L"metallic") == 0)
            return xpSilver;
    }
    // A Luna style with any other colour name falls through to here. Royale counts as blue only
    // when m_bRoyaleAsBlue is set.
    if (m_bRoyaleAsBlue && (std::wcsstr(szFile, L"royale.msstyles") || std::wcsstr(szFile, L"winxp.royale.zkstyles")))
        return xpBlue;
    return xpNone;
}

void CXTPColorTable::LoadThemedBorderColor()
{
    // The border of themed tree views (TMT_BORDERCOLOR) for colour 57.
    CXTPUxTheme theme;
    if (!theme.OpenThemeData(nullptr, L"TREEVIEW") || !theme.IsAppThemed())
        return;
    COLORREF clr = 0;
    // On failure, colour 57 keeps the value the earlier steps gave it.
    if (SUCCEEDED(theme.GetThemeColor(0, 0, 3801, &clr)))
        m_clrStandard[57] = clr;
}

#else

// Without a system there is no visual style and no low-colour display.
XPScheme CXTPColorTable::DetectXPScheme() const
{
    return xpNone;
}

void CXTPColorTable::LoadThemedBorderColor()
{
}

#endif

CXTPColorTable* GetColorTable()
{
    // Constructed on first use, destroyed at exit in reverse order of
    // first use among the toolkit's process-wide objects.
    static CXTPColorTable s_table;
    // Every caller gets the same instance, whose colours are computed once by its constructor.
    return &s_table;
}

void RefreshColorTable()
{
    // Recomputes every standard and scheme colour in place, so pointers already taken from
    // GetColorTable stay valid.
    GetColorTable()->ReloadColors();
}
