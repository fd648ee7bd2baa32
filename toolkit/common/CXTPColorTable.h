#pragma once

#include "CCmdTarget.h"

class CArchive;

// Colours are 0x00BBGGRR; -1 means unset wherever a colour can be unset.
#define XTP_COLOR_UNSET static_cast<COLORREF>(-1)

// A colour the toolkit computes (standard) and a user override (custom);
// the effective colour is the custom one when set.
class CXTPColorValue
{
public:
    CXTPColorValue() = default;
    CXTPColorValue(COLORREF clrStandard) : m_clrStandard(clrStandard) {}  // NOLINT: implicit by design
    virtual ~CXTPColorValue() = default;
    CXTPColorValue(const CXTPColorValue&) = default;
    CXTPColorValue& operator=(const CXTPColorValue&) = default;

    // Standard, then custom colour, 32 bits each.
    virtual void Serialize(CArchive& ar);

    operator COLORREF() const { return GetColor(); }  // NOLINT: implicit by design
    COLORREF GetColor() const { return IsCustomValue() ? m_clrCustom : m_clrStandard; }
    COLORREF GetStandardColor() const { return m_clrStandard; }
    COLORREF GetCustomColor() const { return m_clrCustom; }
    BOOL IsCustomValue() const { return m_clrCustom != XTP_COLOR_UNSET; }
    BOOL IsSet() const { return GetColor() != XTP_COLOR_UNSET; }
    void SetStandardValue(COLORREF clr) { m_clrStandard = clr; }
    void SetCustomValue(COLORREF clr) { m_clrCustom = clr; }

private:
    COLORREF m_clrStandard = XTP_COLOR_UNSET;
    COLORREF m_clrCustom = XTP_COLOR_UNSET;
};

// A two-colour gradient; the factor places the middle colour (0.5: a plain
// two-colour gradient).
class CXTPGradientValue
{
public:
    CXTPGradientValue() = default;
    CXTPGradientValue(COLORREF clr) : clrStart(clr), clrEnd(clr) {}  // NOLINT: implicit by design
    virtual ~CXTPGradientValue() = default;
    CXTPGradientValue(const CXTPGradientValue&) = default;
    CXTPGradientValue& operator=(const CXTPGradientValue&) = default;

    // Start, end, then the factor as a 32-bit float.
    virtual void Serialize(CArchive& ar);

    void SetStandardColors(COLORREF clrStartValue, COLORREF clrEndValue, float fFactorValue = 0.5f);
    void SetStandardColor(COLORREF clr) { SetStandardColors(clr, clr, 0.5f); }
    // Takes the other's effective colours as standard colours, and its factor.
    void SetStandardFrom(const CXTPGradientValue& other);

    CXTPColorValue clrStart;
    CXTPColorValue clrEnd;
    float fFactor = 0.5f;
};

// The system colours the table's rules read, by their GetSysColor numbers
// (indices 1 to 29 of the table are those numbers).
enum XTPSystemColor
{
    xtpColorWindow = 5,
    xtpColorMenuText = 7,
    xtpColorWindowText = 8,
    xtpColorHighlight = 13,
    xtpColorHighlightText = 14,
    xtpColorBtnFace = 15,
    xtpColorBtnShadow = 16,
    xtpColorGrayText = 17,
    xtpColorBtnText = 18,
    xtpColor3DLight = 22
};

enum XPScheme
{
    xpNone = 0,
    xpBlue = 1,
    xpOlive = 2,
    xpSilver = 3,
    xpAutomatic = 4
};

// The process-wide table of 63 indexed colours all toolkit drawing asks:
// 0 black, 1-29 the system colours of the same number, 30-61 colours
// derived from them (or fixed ones of the XP scheme in force), 62 black
// unless overridden; and ten gradients. An index above 62 is taken as an
// RGB value itself, so one argument carries either.
class CXTPColorTable : public CCmdTarget
{
public:
    static const int kColorCount = 63;
    static const int kGradientCount = 10;

    // Runs the reload, then sets the fixed gradients 7 to 9.
    CXTPColorTable();

    COLORREF GetColor(UINT nIndex) const;
    // For 30-62 the XP scheme's colour comes first when it is set.
    COLORREF GetXPSchemeColor(UINT nIndex) const;
    void SetCustomColor(UINT nIndex, COLORREF clr);

    static COLORREF MixColors(COLORREF clrA, COLORREF clrB, int nWeight);
#ifdef _WIN32
    // TRUE for a device (the desktop for null) of 1 to 8 bits per pixel.
    static BOOL IsLowColor(HDC hDC);
#endif

    BOOL IsXPSchemeDisabled() const { return m_bClassicForced; }
    XPScheme GetDetectedXPScheme() const { return m_nDetectedScheme; }
    XPScheme GetCurrentXPScheme() const;
    void SetXPScheme(int nScheme) { m_nSchemeSetting = nScheme; }
    void SetClassicForced(BOOL bForced) { m_bClassicForced = bForced; }
    void SetRoyaleAsBlue(BOOL bRoyale) { m_bRoyaleAsBlue = bRoyale; }
    // Replaces the system's colours 1-29 in the reload (null: the system's).
    void SetSystemColorCallback(COLORREF (*pfnGetSysColor)(int)) { m_pfnGetSysColor = pfnGetSysColor; }

    // The reload, in its steps; ReloadColors runs them all.
    void ReloadColors();
    XPScheme DetectXPScheme() const;
    void LoadSystemColors();
    void ComputeDerivedColors();
    void LoadXPSchemeColors();
    void LoadXPSchemeGradients();

    // The colour geometry of the contrast rules, in the weighted space
    // r' = R * 195/255, g' = G * 390/255, b' = B * 65/255.
    static double WeightedColorDistance(COLORREF clrA, COLORREF clrB);
    static BOOL IsContrastEnough(COLORREF clrReference, COLORREF clr, BOOL bScaleByBrightness, float fThreshold);
    static COLORREF EnsureContrast(COLORREF clrReference, COLORREF clr, float fThreshold);
    static COLORREF PullToDistance(COLORREF clrReference, COLORREF clr, float fThreshold);

    CXTPGradientValue grcGradient[kGradientCount];

private:
    // The scheme whose fixed colours are loaded: none while classic is forced.
    XPScheme GetSchemeInForce() const;
    COLORREF Effective(int nIndex) const { return GetColor(static_cast<UINT>(nIndex)); }
    void MixDerivedColors();
    void ApplyContrastRules();
    void ComputeFixedDerivations();
    void LoadThemedBorderColor();

    BOOL m_bRoyaleAsBlue = FALSE;
    BOOL m_bClassicForced = FALSE;
    COLORREF m_clrStandard[kColorCount] = {};
    COLORREF m_clrCustom[kColorCount];
    COLORREF m_clrXPScheme[kColorCount];
    COLORREF (*m_pfnGetSysColor)(int) = nullptr;
    int m_nSchemeSetting = xpAutomatic;
    XPScheme m_nDetectedScheme = xpNone;
    BOOL m_bLowColor = FALSE;
};

CXTPColorTable* GetColorTable();
void RefreshColorTable();
