#include "CXTPRichTextRenderer.h"

#include "CommonTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const COLORREF kPaper = RGB(0xFF, 0xFF, 0xFF);

// A text drawn by the renderer on white, read back.
struct Drawing
{
    std::vector<COLORREF> pixels;
    int nInk = 0;
    int nRight = -1;  // the rightmost inked column, -1 if none
};

Drawing DrawText(CXTPRichTextRenderer& renderer, LPCSTR lpszText, const char* lpszPng = nullptr)
{
    const int cx = 300, cy = 40;
    EXPECT_GT(renderer.SetText(lpszText), 0) << lpszText;
    CTestCanvas canvas(cx, cy, kPaper);
    renderer.Draw(canvas.GetDC(), CRect(0, 0, cx, cy));
    if (lpszPng)
        WritePng(lpszPng, cx, cy, [&](int x, int y) { return canvas.Pixel(x, y); });
    Drawing drawing;
    for (int y = 0; y < cy; ++y)
    {
        for (int x = 0; x < cx; ++x)
        {
            COLORREF clr = canvas.Pixel(x, y);
            drawing.pixels.push_back(clr);
            if (clr != kPaper)
            {
                ++drawing.nInk;
                drawing.nRight = std::max(drawing.nRight, x);
            }
        }
    }
    return drawing;
}

} // namespace

TEST(RichTextRenderer, DrawsRtfAsFormattedTextAndOtherTextAsItIs)
{
    // One renderer draws one text after another, as a tip window's does:
    // each drawing must be laid out anew.
    CXTPRichTextRenderer renderer;
    ASSERT_TRUE(renderer.IsAvailable());
    Drawing rtfRegular = DrawText(renderer, "{\\rtf1 Bold text}");
    Drawing plain = DrawText(renderer, "Bold text");
    Drawing rtfBold = DrawText(renderer, "{\\rtf1 {\\b Bold} text}", "rich-text-bold-run.png");
    Drawing literal = DrawText(renderer, "rtf1 Bold text");

    ASSERT_GT(plain.nInk, 20);
    // The control words are read, not drawn: the RTF looks like its text.
    EXPECT_EQ(rtfRegular.pixels, plain.pixels);
    EXPECT_GT(literal.nRight, plain.nRight);
    // The bold run is heavier and wider than the same run in regular weight.
    EXPECT_GT(rtfBold.nInk, rtfRegular.nInk);
    EXPECT_GT(rtfBold.nRight, rtfRegular.nRight);
    EXPECT_LT(rtfBold.nRight, literal.nRight);

    EXPECT_EQ(renderer.SetText(""), 0);
    EXPECT_EQ(renderer.SetText(nullptr), 0);
}

TEST(RichTextRenderer, MeasuresTheNarrowestWidthThatKeepsTheHeight)
{
    CXTPRichTextRenderer renderer;
    CTestCanvas canvas(10, 10);
    renderer.SetText("Word");
    CSize szWord = renderer.MeasureText(canvas.GetDC(), 300);
    EXPECT_GT(szWord.cx, 0);
    EXPECT_LT(szWord.cx, 100);  // the word's width, not the maximum
    EXPECT_GT(szWord.cy, 0);

    // Bold measures wider than regular: the formatting reaches the extent.
    renderer.SetText("{\\rtf1 {\\b Word}}");
    EXPECT_GT(renderer.MeasureText(canvas.GetDC(), 300).cx, szWord.cx);

    renderer.SetText("one two three four five six seven eight nine ten eleven twelve thirteen");
    CSize szParagraph = renderer.MeasureText(canvas.GetDC(), 200);
    EXPECT_LE(szParagraph.cx, 200);
    EXPECT_GE(szParagraph.cy, 2 * szWord.cy);  // it wraps at that width
    CSize szNarrower = renderer.MeasureText(canvas.GetDC(), szParagraph.cx - 20);
    EXPECT_GT(szNarrower.cy, szParagraph.cy);
}
