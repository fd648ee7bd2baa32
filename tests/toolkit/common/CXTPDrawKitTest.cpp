/*
 * Checks CXTPDrawKit's drawing and text helpers on small test canvases that start white. Gradients
 * are compared between the native and software back ends, and checked for solid fills, for
 * clipping by the DC and by an explicit rectangle, and for the gradient factor. Other tests cover
 * corner clipping, pixel averaging, ampersand removal, installed-font lookup, default face choice,
 * window class registration, window rectangles, right-to-left helpers, and triangle fills that
 * restore the DC's pen and brush.
 */
#include "CXTPColorTable.h"
#include "CWnd.h"
#include "CXTPDrawKit.h"
#include "CXTPWindowClientRect.h"
#include "CommonTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const COLORREF kRed = RGB(0xFF, 0, 0);
const COLORREF kBlue = RGB(0, 0, 0xFF);

// Channels may differ by the rounding of the two back ends.
void ExpectNear(COLORREF actual, COLORREF expected, int nTolerance, const char* what)
{
    // GetRValue and its siblings yield BYTEs that promote to int, so the difference can go
    // negative before std::abs.
    EXPECT_LE(std::abs(GetRValue(actual) - GetRValue(expected)), nTolerance) << what;
    EXPECT_LE(std::abs(GetGValue(actual) - GetGValue(expected)), nTolerance) << what;
    EXPECT_LE(std::abs(GetBValue(actual) - GetBValue(expected)), nTolerance) << what;
}

} // namespace

TEST(CXTPDrawKit, NativeAndSoftwareGradientsAgree)
{
    // Without a native gradient there would be nothing to compare the software path with.
    ASSERT_TRUE(GetDrawKit()->HasNativeGradient());
    for (BOOL bHorz : {TRUE, FALSE})
    {
        CTestCanvas native(64, 64), software(64, 64);
        CRect rc(4, 4, 60, 60);
        GetDrawKit()->GradientFillNative(native.GetDC(), &rc, kRed, kBlue, bHorz);
        GetDrawKit()->GradientFillSoftware(software.GetDC(), &rc, kRed, kBlue, bHorz);
        // Samples every fifth pixel (4, 9, ..., 59) along the gradient's direction, across the
        // middle of the other axis at 30.
        for (int i = 4; i < 60; i += 5)
        {
            int x = bHorz ? i : 30, y = bHorz ? 30 : i;
            ExpectNear(native.Pixel(x, y), software.Pixel(x, y), 6, bHorz ? "horizontal" : "vertical");
        }
        // The software fill starts with the first colour right on the rectangle's edge, and
        // neither fill paints outside it: (3, 3) lies before the rectangle and (60, 60) on its
        // exclusive far edge.
        EXPECT_EQ(software.Pixel(4, 4), kRed);
        EXPECT_EQ(software.Pixel(3, 3), RGB(0xFF, 0xFF, 0xFF));
        EXPECT_EQ(native.Pixel(60, 60), RGB(0xFF, 0xFF, 0xFF));
    }
}

TEST(CXTPDrawKit, EqualColoursFillSolid)
{
    CTestCanvas canvas(16, 16);
    CRect rc(0, 0, 16, 16);
    GetDrawKit()->GradientFill(canvas.GetDC(), &rc, kRed, kRed, TRUE);
    EXPECT_EQ(canvas.Pixel(0, 0), kRed);
    EXPECT_EQ(canvas.Pixel(15, 15), kRed);
    // A zero-width rectangle and a null rectangle must both paint nothing, so (5, 5) keeps the red
    // of the first fill.
    CRect rcEmpty(5, 5, 5, 10);
    GetDrawKit()->GradientFill(canvas.GetDC(), &rcEmpty, kBlue, kRed, TRUE);
    GetDrawKit()->GradientFill(canvas.GetDC(), nullptr, kBlue, kRed, TRUE);
    EXPECT_EQ(canvas.Pixel(5, 5), kRed);
}

TEST(CXTPDrawKit, SoftwareGradientKeepsTheWholeRectanglesColoursWhenClipped)
{
    CTestCanvas whole(100, 10), clipped(100, 10);
    CRect rc(0, 0, 100, 10);
    GetDrawKit()->GradientFillSoftware(whole.GetDC(), &rc, kRed, kBlue, TRUE);
    clipped->IntersectClipRect(CRect(50, 0, 100, 10));
    // The rectangle is still the whole 0..100, so the colours left after the DC clips away the
    // left half match the unclipped fill pixel for pixel.
    GetDrawKit()->GradientFillSoftware(clipped.GetDC(), &rc, kRed, kBlue, TRUE);
    EXPECT_EQ(clipped.Pixel(49, 5), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(clipped.Pixel(50, 5), whole.Pixel(50, 5));
    EXPECT_EQ(clipped.Pixel(99, 5), whole.Pixel(99, 5));
}

TEST(CXTPDrawKit, ClippedGradientShowsItsSliceOfTheWhole)
{
    CTestCanvas whole(100, 10), slice(100, 10);
    CRect rc(0, 0, 100, 10), rcClip(50, 2, 100, 8);
    GetDrawKit()->GradientFill(whole.GetDC(), &rc, kRed, kBlue, TRUE);
    // Only the part of rc inside rcClip (x 50..100, y 2..8) is painted, using the colours the
    // whole 100-pixel gradient has there; row 1 and column 49 stay white.
    GetDrawKit()->GradientFillClipped(slice.GetDC(), &rc, kRed, kBlue, TRUE, &rcClip);
    // The right half starts with the colour of the middle of the whole.
    ExpectNear(slice.Pixel(50, 5), CXTPDrawKit::InterpolateColor(kRed, kBlue, 0.5f), 3, "cut edge");
    ExpectNear(slice.Pixel(75, 5), whole.Pixel(75, 5), 4, "inside");
    EXPECT_EQ(slice.Pixel(49, 5), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(slice.Pixel(60, 1), RGB(0xFF, 0xFF, 0xFF));

    CRect rcOutside(200, 0, 300, 10);
    CTestCanvas untouched(100, 10);
    // A clip rectangle that misses rc paints nothing.
    GetDrawKit()->GradientFillClipped(untouched.GetDC(), &rc, kRed, kBlue, TRUE, &rcOutside);
    EXPECT_EQ(untouched.Pixel(99, 5), RGB(0xFF, 0xFF, 0xFF));
}

TEST(CXTPDrawKit, GradientFactorMovesTheMiddleColourNotTheSplit)
{
    CTestCanvas canvas(100, 10);
    CXTPGradientValue gradient;
    // With factor 0.75 the midpoint at x = 50 takes the colour InterpolateColor gives for 0.75,
    // while x = 0 still starts at red.
    gradient.SetStandardColors(kRed, kBlue, 0.75f);
    CRect rc(0, 0, 100, 10);
    GetDrawKit()->GradientFillValue(canvas.GetDC(), &rc, gradient, TRUE);
    ExpectNear(canvas.Pixel(50, 5), CXTPDrawKit::InterpolateColor(kRed, kBlue, 0.75f), 3, "middle");
    ExpectNear(canvas.Pixel(0, 5), kRed, 3, "start");
}

TEST(CXTPDrawKit, CornerPixelsAreClippedAway)
{
    CTestCanvas canvas(10, 10);
    // After this clipping the fill reaches every pixel except the four corners of the 10 x 10
    // rectangle; the corners' neighbours (1, 0) and (8, 9) turn red.
    CXTPDrawKit::ClipCornerPixels(canvas.GetDC(), CRect(0, 0, 10, 10));
    canvas->FillSolidRect(0, 0, 10, 10, kRed);
    for (POINT pt : {POINT{0, 0}, POINT{9, 0}, POINT{0, 9}, POINT{9, 9}})
        EXPECT_EQ(canvas.Pixel(pt.x, pt.y), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(canvas.Pixel(1, 0), kRed);
    EXPECT_EQ(canvas.Pixel(8, 9), kRed);
}

TEST(CXTPDrawKit, AveragePixelsWorksInPairsAndIgnoresAnOddLastPoint)
{
    CTestCanvas canvas(4, 1);
    canvas->SetPixel(0, 0, RGB(100, 0, 200));
    canvas->SetPixel(1, 0, RGB(0, 51, 0));
    canvas->SetPixel(2, 0, RGB(10, 10, 10));
    // The third point has no offset: it must be ignored, not paired with
    // whatever follows the array.
    const POINT points[] = {{0, 0}, {1, 0}, {2, 0}};
    // Points are taken in pairs: (0, 0) with (1, 0) gives (50, 25, 100), each channel halved, with
    // (0 + 51) / 2 truncating to 25, checked at the pair's first point; the unpaired (2, 0) keeps
    // its colour.
    CXTPDrawKit::AveragePixels(canvas.GetDC(), points, 3);
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(50, 25, 100));
    EXPECT_EQ(canvas.Pixel(2, 0), RGB(10, 10, 10));
}

TEST(CXTPDrawKit, RemovesEveryAmpersandNotFollowedByAnother)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // Each ampersand followed by another is kept and every other one is removed: in A&&&B the
    // first two are each followed by an ampersand and stay, while the third is followed by B and
    // goes, giving A&&B.
    const Case cases[] = {
        {"&&Save", "&Save"}, {"Save &As", "Save As"}, {"A&&&B", "A&&B"}, {"End&", "End"},
        {"", ""},           {"&&&&", "&&&"},        {"&", ""},
    };
    for (const Case& c : cases)
    {
        CString text = c.text;
        CXTPDrawKit::RemoveAmpersands(text);
        EXPECT_STREQ(text, c.expected) << c.text;
        // Sixteen bytes hold the longest case with its terminator.
        char buffer[16];
        lstrcpyA(buffer, c.text);
        CXTPDrawKit::RemoveAmpersandsInPlace(buffer);
        EXPECT_STREQ(buffer, c.expected) << c.text;
    }
    // Both calls only have to return without crashing.
    CXTPDrawKit::RemoveAmpersandsInPlace(nullptr);
    CXTPDrawKit::RemoveAmpersandsInPlace(reinterpret_cast<char*>(-1));
}

TEST(CXTPDrawKit, FindsInstalledFonts)
{
    EXPECT_TRUE(CXTPDrawKit::IsFontInstalled("Tahoma"));
    // The lookup ignores case.
    EXPECT_TRUE(CXTPDrawKit::IsFontInstalled("tahoma"));
    EXPECT_FALSE(CXTPDrawKit::IsFontInstalled("No Such Face Here"));
}

TEST(CXTPDrawKit, ChoosesTheDefaultFaceFromTheGuiFontAndTheInstalledFaces)
{
    struct Case
    {
        const char* name;
        const char* guiFace;
        BYTE nGuiCharSet;
        std::vector<std::string> installed;
        BOOL bAllowTahoma;
        const char* expected;
    };
    // As the cases show, without Arial the GUI font's face is kept; with Arial, Tahoma is taken
    // when it is allowed and installed, and Arial otherwise. A far-eastern GUI charset keeps its
    // own face unless that face is MS Shell Dlg, compared without case.
    const Case cases[] = {
        {"Tahoma allowed and installed", "MS Shell Dlg", ANSI_CHARSET, {"Arial", "Tahoma"}, TRUE, "Tahoma"},
        {"Tahoma not allowed", "MS Shell Dlg", ANSI_CHARSET, {"Arial", "Tahoma"}, FALSE, "Arial"},
        {"Tahoma missing", "MS Shell Dlg", ANSI_CHARSET, {"Arial"}, TRUE, "Arial"},
        {"Arial missing", "MS Shell Dlg", ANSI_CHARSET, {"Tahoma"}, TRUE, "MS Shell Dlg"},
        {"far-eastern GUI font", "SimSun", GB2312_CHARSET, {"Arial", "Tahoma"}, TRUE, "SimSun"},
        {"far-eastern MS Shell Dlg", "ms shell dlg", SHIFTJIS_CHARSET, {"Arial", "Tahoma"}, TRUE, "Tahoma"},
        {"symbol GUI font", "Marlett", SYMBOL_CHARSET, {"Arial"}, TRUE, "Arial"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LOGFONTA lf = {};
        lstrcpyA(lf.lfFaceName, c.guiFace);
        lf.lfCharSet = c.nGuiCharSet;
        // The predicate answers from the case's own list, so the choice does not depend on the
        // fonts on this machine.
        auto isInstalled = [&](LPCSTR lpszFace) {
            return std::find(c.installed.begin(), c.installed.end(), lpszFace) != c.installed.end();
        };
        EXPECT_STREQ(ChooseDefaultFontFace(c.bAllowTahoma, lf, isInstalled), c.expected);
    }
    // The system's own inputs: without Arial, the GUI font's face.
    LOGFONTA lf = {};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    // On machines with Arial the check is skipped, since the result there also depends on Tahoma.
    if (!CXTPDrawKit::IsFontInstalled("Arial"))
    {
        EXPECT_STREQ(ChooseDefaultFontFace(TRUE), lf.lfFaceName);
    }
}

TEST(CXTPDrawKit, RegistersAWindowClassOnceOrFindsIt)
{
    EXPECT_TRUE(CXTPDrawKit::RegisterToolkitWindowClass(nullptr, "XTPTestWindowClass", CS_DBLCLKS, nullptr));
    // A second registration of the same name also reports success.
    EXPECT_TRUE(CXTPDrawKit::RegisterToolkitWindowClass(nullptr, "XTPTestWindowClass", CS_DBLCLKS, nullptr));
    WNDCLASSA wc = {};
    ASSERT_TRUE(::GetClassInfoA(::GetModuleHandleA(nullptr), "XTPTestWindowClass", &wc));
    EXPECT_EQ(wc.style, static_cast<UINT>(CS_DBLCLKS));
    // The class gets no background brush and the standard arrow cursor.
    EXPECT_EQ(wc.hbrBackground, nullptr);
    EXPECT_EQ(wc.hCursor, ::LoadCursor(nullptr, IDC_ARROW));
}

TEST(CXTPDrawKit, WindowRectanglesAndRightToLeftHelpers)
{
    CXTPDrawKit::RegisterToolkitWindowClass(nullptr, "XTPTestPlainClass", 0, nullptr);
    // A borderless popup at (100, 50), 80 x 40, with right-to-left layout, so its client rectangle
    // is the whole window.
    HWND hWnd = ::CreateWindowExA(WS_EX_LAYOUTRTL, "XTPTestPlainClass", "", WS_POPUP, 100, 50, 80, 40, nullptr,
                                  nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(hWnd);
    CWnd wnd;
    wnd.Attach(hWnd);
    EXPECT_EQ(CXTPWindowScreenRect(&wnd), CRect(100, 50, 180, 90));
    EXPECT_EQ(CXTPWindowClientRect(&wnd), CRect(0, 0, 80, 40));

    UINT nKey = VK_LEFT;
    // Under right-to-left layout the left arrow key becomes the right one.
    MirrorArrowKey(&wnd, &nKey);
    EXPECT_EQ(nKey, static_cast<UINT>(VK_RIGHT));
    POINT pt = {170, 60};
    // Screen (170, 60) becomes (10, 10): y is 60 - 50, and x is counted from the right edge at
    // 180, giving 180 - 170.
    ToWindowCoordinates(&wnd, &pt);
    EXPECT_EQ(pt.x, 10);
    EXPECT_EQ(pt.y, 10);

    ::DestroyWindow(wnd.Detach());
    CWnd destroyed;
    destroyed.m_hWnd = hWnd;
    // A destroyed window and a null CWnd both give a null rectangle; m_hWnd is cleared afterwards
    // so the object no longer names the dead window when it leaves scope.
    EXPECT_TRUE(CXTPWindowClientRect(&destroyed).IsRectNull());
    EXPECT_TRUE(CXTPWindowScreenRect(static_cast<CWnd*>(nullptr)).IsRectNull());
    destroyed.m_hWnd = nullptr;
}

TEST(CXTPDrawKit, TrianglesRestoreThePenAndBrush)
{
    CTestCanvas canvas(20, 20);
    HGDIOBJ hPen = ::GetCurrentObject(canvas->m_hDC, OBJ_PEN);
    HGDIOBJ hBrush = ::GetCurrentObject(canvas->m_hDC, OBJ_BRUSH);
    // A right triangle with its corner at (2, 2); (16, 16) lies past the hypotenuse x + y = 19, so
    // it stays white.
    FillTriangle(canvas.GetDC(), {2, 2}, {17, 2}, {2, 17}, kBlue);
    EXPECT_EQ(canvas.Pixel(5, 5), kBlue);
    EXPECT_EQ(canvas.Pixel(16, 16), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(::GetCurrentObject(canvas->m_hDC, OBJ_PEN), hPen);
    EXPECT_EQ(::GetCurrentObject(canvas->m_hDC, OBJ_BRUSH), hBrush);
}
