/*
 * Gives the gradient theme fixed colour sets for the Windows XP blue, olive and silver schemes.
 * RefreshMetrics first lets the base theme compute its values from system colours. It then
 * overrides the gradients, border colours and indexed colours for the colour table's current
 * scheme. Last, it rebuilds the glyph images so they take up the final glyph gradient.
 */
#include "CXTPGradientXPSchemeTheme.h"

namespace {

// Splits a 0xRRGGBB literal into its three bytes for RGB(), so the tables below can be written
// with red as the most significant byte.
#define HEX(v) RGB(((v) >> 16) & 0xFF, ((v) >> 8) & 0xFF, (v) & 0xFF)

}  // namespace

CXTPGradientXPSchemeTheme::CXTPGradientXPSchemeTheme()
{
    xpSchemeSetting = 0;
    singleSeparator = TRUE;
}

void CXTPGradientXPSchemeTheme::RefreshMetrics()
{
    // The base call must come first, because every assignment after it overwrites a value it sets.
    CXTPGradientTheme::RefreshMetrics();
    const COLORREF c15 = GetColor(COLOR_BTNFACE);
    expandButtonGradient.SetStandardColors(CXTPColorTable::MixColors(GetColor(COLOR_WINDOW), c15, 550),
                                           GetColor(COLOR_BTNSHADOW), 0.5f);
    // On a low-colour display the expand button uses plain button face instead of the window/face
    // mix.
    if (CXTPColorTable::IsLowColor(nullptr))
        expandButtonGradient.SetStandardColor(c15);

    // Any other scheme keeps the system-derived colours from above and only gets the glyph
    // rebuild.
    const int nScheme = GetColorTable()->GetCurrentXPScheme();
    if (nScheme == xpBlue || nScheme == xpOlive)
    {
        toolBarGradient.SetStandardColors(HEX(0xFAF9F5), HEX(0xC0C0A8), 0.75f);
        expandButtonGradient.SetStandardColors(HEX(0xEEEDEA), nScheme == xpBlue ? HEX(0x98987E) : HEX(0xB0AC9E), 0.75f);
        dockBarGradient.SetStandardColors(HEX(0xE5E5D7), HEX(0xF4F1E7), 0.5f);
        bandGradient.SetStandardColor(HEX(0xCCC7BA));
        // Here the glyph gradient copies the toolbar gradient, whereas silver gives it its own
        // pair.
        glyphGradient.SetStandardFrom(toolBarGradient);
        barBorderColor.SetStandardValue(HEX(0xA3A37C));
        if (nScheme == xpBlue)
            barGradient.SetStandardColors(HEX(0xF7F5F9), HEX(0x7A7999), 0.5f);
        else
        {
            barGradient.SetStandardColors(HEX(0xECE9D8), HEX(0xACA899), 0.5f);
            const int nIndices[5] = {31, 33, 36, 47, 0};
            const COLORREF clrOlive[4] = {HEX(0xB6C68D), HEX(0x93A070), HEX(0xB6C68D), HEX(0xFFFFFF)};
            SetStandardColors(4, nIndices, clrOlive);
        }
    }
    else if (nScheme == xpSilver)
    {
        toolBarGradient.SetStandardColors(HEX(0xF3F4FA), HEX(0x9997B5), 0.75f);
        expandButtonGradient.SetStandardColors(HEX(0xB3B2C8), HEX(0x767492), 0.75f);
        dockBarGradient.SetStandardColors(HEX(0xD7D7E5), HEX(0xF3F3F7), 0.5f);
        bandGradient.SetStandardColors(HEX(0xD7D7E2), HEX(0x8583A2), 0.5f);
        glyphGradient.SetStandardColors(HEX(0xE8E8F1), HEX(0xB0AEC5), 0.5f);
        barBorderColor.SetStandardValue(HEX(0x7C7C94));
        barGradient.SetStandardColors(HEX(0xF7F5F9), HEX(0x7A7999), 0.5f);
        const int nIndices[13] = {30, 31, 32, 33, 35, 36, 37, 38, 39, 47, 50, 60, 61};
        const COLORREF clrSilver[13] = {HEX(0xDBDAE4), HEX(0xFFEEC2), HEX(0x4B4B6F), HEX(0xFE803E), HEX(0x8D8D8D),
                                        HEX(0xFFC06F), HEX(0x4B4B6F), HEX(0x545475), HEX(0x6E6D8F), HEX(0x000000),
                                        HEX(0x4B4B6F), HEX(0x8D8D8D), HEX(0x7A7999)};
        SetStandardColors(13, nIndices, clrSilver);
        tearOffColor.SetStandardValue(HEX(0xC0C0D3));
        floatCaptionBack.SetStandardValue(HEX(0x7A7999));
    }
    // Rebuilt on every refresh because the knob image is coloured from glyphGradient, which the
    // branches above may just have changed.
    CreateGlyphImages();
}
