#include "CXTPRichTextRenderer.h"

#include "CommonTestHelpers.h"

#include <gtest/gtest.h>

namespace {

int CountInk(CTestCanvas& canvas, int cx, int cy)
{
    int nInk = 0;
    for (int y = 0; y < cy; ++y)
    {
        for (int x = 0; x < cx; ++x)
        {
            if (canvas.Pixel(x, y) != RGB(0xFF, 0xFF, 0xFF))
                ++nInk;
        }
    }
    return nInk;
}

} // namespace

TEST(RichTextRenderer, DrawsRichAndPlainTextOnAMemoryDC)
{
    CXTPRichTextRenderer renderer;
    ASSERT_TRUE(renderer.IsAvailable());
    for (LPCSTR lpszText : {"{\\rtf1 {\\b Bold} text}", "plain text"})
    {
        SCOPED_TRACE(lpszText);
        EXPECT_GT(renderer.SetText(lpszText), 0);
        CTestCanvas canvas(200, 40);
        renderer.Draw(canvas.GetDC(), CRect(0, 0, 200, 40));
        EXPECT_GT(CountInk(canvas, 200, 40), 20);
    }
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

    renderer.SetText("one two three four five six seven eight nine ten eleven twelve thirteen");
    CSize szParagraph = renderer.MeasureText(canvas.GetDC(), 200);
    EXPECT_LE(szParagraph.cx, 200);
    EXPECT_GE(szParagraph.cy, 2 * szWord.cy);  // it wraps at that width
    CSize szNarrower = renderer.MeasureText(canvas.GetDC(), szParagraph.cx - 20);
    EXPECT_GT(szNarrower.cy, szParagraph.cy);
}
