/*
 * Tests the shared look data: that its colours follow the colour table, its cursors and fonts
 * exist, the vertical font is rotated, and its Marlett font really draws Marlett glyphs. It also
 * tests how UpdateFontsFrom picks faces from given non-client metrics, an icon-title font, an
 * optional regular face and an optional vertical face, keeping named faces only when they are
 * installed. The object is shared, so tests that change its fonts or flags end by calling
 * UpdateFonts, leaving it rebuilt rather than holding the test's faces.
 */
#include "CXTPColorTable.h"
#include "CXTPDrawKit.h"
#include "CXTPFontGuard.h"
#include "CXTPLookData.h"
#include "CommonTestHelpers.h"
#include "XTPResourceIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The metrics start from the system's real values, so only the menu font's face and character set
// differ between calls; lstrcpyA needs a face shorter than LF_FACESIZE.
NONCLIENTMETRICSA MetricsWithMenuFont(LPCSTR lpszFace, BYTE nCharSet)
{
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof(ncm);
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    lstrcpyA(ncm.lfMenuFont.lfFaceName, lpszFace);
    ncm.lfMenuFont.lfCharSet = nCharSet;
    return ncm;
}

CString Face(CFont& font)
{
    LOGFONTA lf = {};
    font.GetLogFont(&lf);
    return lf.lfFaceName;
}

// Supplies the icon-title font, the second input UpdateFontsFrom takes.
LOGFONTA IconFont()
{
    LOGFONTA lf = {};
    ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0);
    return lf;
}

} // namespace

TEST(CXTPLookData, ReadsColoursCursorsMetricsAndFonts)
{
    CXTPLookData* pLook = GetLookData();
    // Colours map to fixed table entries: clrDerived[i] is entry 30 + i, so clrDerived[19] is
    // entry 49.
    EXPECT_EQ(pLook->clrFace, GetColorTable()->GetColor(15));
    EXPECT_EQ(pLook->clrInactiveCaptionText, GetColorTable()->GetColor(19));
    EXPECT_EQ(pLook->clrDerived[0], GetColorTable()->GetColor(30));
    EXPECT_EQ(pLook->clrDerived[19], GetColorTable()->GetColor(49));
    // Our own cursors come from the application's resources.
    for (HCURSOR hCursor : {pLook->hcurDragCopy, pLook->hcurDragMove, pLook->hcurDragNone, pLook->hcurHand,
                            pLook->hcurSplitH, pLook->hcurSplitV, pLook->hcurSizeAll})
        EXPECT_NE(hCursor, nullptr);
    EXPECT_EQ(pLook->cxDefaultImage, 18);
    EXPECT_EQ(pLook->cxSmIcon, ::GetSystemMetrics(SM_CXSMICON));
    EXPECT_GE(pLook->nComCtlVersion, 0x40000);
    for (CFont* pFont : {&pLook->fontRegular, &pLook->fontBold, &pLook->fontVertBold, &pLook->fontMarlett,
                         &pLook->fontSmCaption})
        EXPECT_NE(pFont->m_hObject, nullptr);
    LOGFONTA lf = {};
    pLook->fontVert.GetLogFont(&lf);
    // LOGFONT angles are in tenths of a degree: escapement 270 degrees, orientation 90 degrees.
    EXPECT_EQ(lf.lfEscapement, 2700);
    EXPECT_EQ(lf.lfOrientation, 900);
    pLook->fontMarlett.GetLogFont(&lf);
    EXPECT_STREQ(lf.lfFaceName, "Marlett");
    // DEFAULT_CHARSET rather than ANSI is what lets the mapper pick Marlett itself, as the next
    // test shows.
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
}

TEST(CXTPLookData, TheMarlettFontDrawsMarlettsGlyphs)
{
    // The caption glyph "r" (a close cross) in the look data's font, and in
    // a Marlett request of the ANSI set, which the mapper answers with a
    // text face: the pictures must differ, and the DC must name Marlett.
    CXTPLookData* pLook = GetLookData();
    LOGFONTA lf = {};
    pLook->fontMarlett.GetLogFont(&lf);
    // The same request with ANSI_CHARSET gets a text face from the font mapper.
    lf.lfCharSet = ANSI_CHARSET;
    CFont fontText;
    ASSERT_TRUE(fontText.CreateFontIndirect(&lf));
    auto drawGlyph = [](CFont* pFont, CString* pFace) {
        CTestCanvas canvas(40, 40);
        // The guard keeps the font selected into the canvas for the whole drawing, face query
        // included.
        CXTPFontGuard fontGuard(canvas.GetDC(), pFont);
        char szFace[LF_FACESIZE] = "";
        ::GetTextFaceA(*canvas.GetDC(), LF_FACESIZE, szFace);
        *pFace = szFace;
        canvas->SetBkMode(TRANSPARENT);
        ::TextOutA(*canvas.GetDC(), 4, 4, "r", 1);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 40; ++y)
        {
            for (int x = 0; x < 40; ++x)
                pixels.push_back(canvas.Pixel(x, y));
        }
        return pixels;
    };
    CString strMarlettFace, strTextFace;
    std::vector<COLORREF> marlett = drawGlyph(&pLook->fontMarlett, &strMarlettFace);
    std::vector<COLORREF> text = drawGlyph(&fontText, &strTextFace);
    EXPECT_STREQ(strMarlettFace, "Marlett");
    EXPECT_STRNE(strTextFace, "Marlett");
    EXPECT_NE(marlett, text);
    // 40 * 40 = 1600 white pixels would mean that the glyph drew nothing.
    EXPECT_NE(std::count(marlett.begin(), marlett.end(), RGB(0xFF, 0xFF, 0xFF)), 40 * 40);  // something was drawn
}

TEST(CXTPLookData, CursorsAreThePicturesOfOurResources)
{
    // The cursor is loaded straight from the executable's resources by its id.
    HCURSOR hSplit = ::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(XTP_IDC_SPLITH));
    ASSERT_NE(hSplit, nullptr);
    ICONINFO info = {};
    ASSERT_TRUE(::GetIconInfo(hSplit, &info));
    EXPECT_EQ(info.xHotspot, 16u);
    BITMAP bm = {};
    ::GetObjectA(info.hbmMask, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 32);
    ::DeleteObject(info.hbmMask);
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
}

TEST(CXTPLookData, VerticalFontsNeedATrueTypeFace)
{
    CXTPLookData* pLook = GetLookData();
    LOGFONTA lfIcon = IconFont();
    // A Tahoma menu font keeps Tahoma; another face takes Arial only where
    // Arial is installed.
    ASSERT_TRUE(pLook->UpdateFontsFrom(MetricsWithMenuFont("Tahoma", 0), lfIcon, nullptr, nullptr));
    EXPECT_STREQ(Face(pLook->fontVert), "Tahoma");
    ASSERT_TRUE(pLook->UpdateFontsFrom(MetricsWithMenuFont("MS Sans Serif", 0), lfIcon, nullptr, nullptr));
    // The expected face depends on the machine, so the test asks whether Arial is installed.
    EXPECT_STREQ(Face(pLook->fontVert), CXTPDrawKit::IsFontInstalled("Arial") ? "Arial" : "MS Sans Serif");
    // A named vertical face that is installed wins.
    ASSERT_TRUE(pLook->UpdateFontsFrom(MetricsWithMenuFont("MS Sans Serif", 0), lfIcon, nullptr, "Tahoma"));
    EXPECT_STREQ(Face(pLook->fontVertBold), "Tahoma");
    EXPECT_STREQ(Face(pLook->fontRegular), "MS Sans Serif");
    pLook->UpdateFonts();
}

TEST(CXTPLookData, RegularFacesAreTakenOnlyWhenInstalled)
{
    CXTPLookData* pLook = GetLookData();
    LOGFONTA lfIcon = IconFont();
    // A face that is not installed is ignored, and the menu face is used.
    ASSERT_TRUE(pLook->UpdateFontsFrom(MetricsWithMenuFont("MS Sans Serif", 0), lfIcon, "No Such Face", nullptr));
    EXPECT_STREQ(Face(pLook->fontRegular), "MS Sans Serif");
    ASSERT_TRUE(pLook->UpdateFontsFrom(MetricsWithMenuFont("MS Sans Serif", 0), lfIcon, "Tahoma", nullptr));
    EXPECT_STREQ(Face(pLook->fontRegular), "Tahoma");
    // The status font follows the chosen regular face.
    EXPECT_STREQ(Face(pLook->fontStatus), "Tahoma");

    // The office font applies to Western character sets only.
    pLook->bUseOfficeFont = TRUE;
    ASSERT_TRUE(pLook->UpdateFontsFrom(MetricsWithMenuFont("MS Sans Serif", 0), lfIcon, nullptr, nullptr));
    EXPECT_STREQ(Face(pLook->fontBold), "Tahoma");
    // 128 is a non-Western character set, so the office face is not applied and the menu face
    // stays.
    ASSERT_TRUE(pLook->UpdateFontsFrom(MetricsWithMenuFont("MS Sans Serif", 128), lfIcon, nullptr, nullptr));
    EXPECT_STREQ(Face(pLook->fontBold), "MS Sans Serif");
    pLook->bUseOfficeFont = FALSE;
    pLook->UpdateFonts();
}
