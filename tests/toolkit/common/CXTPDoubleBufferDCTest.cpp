/*
 * Checks the GDI helpers that tie drawing state to a scope. The font, pen, brush and object guards
 * select something into a DC and, when they leave scope, put back what was selected before along
 * with the text colour. CXTPDoubleBufferDC and CXTMemDC draw into a memory DC and copy their
 * rectangle to the target when destroyed. CXTPBitmapSelectDC keeps a bitmap selected for its
 * lifetime.
 */
#include "CXTPDoubleBufferDC.h"
#include "CXTPFontGuard.h"
#include "CommonTestHelpers.h"

#include <gtest/gtest.h>

namespace {

const COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
const COLORREF kGreen = RGB(0, 0xC0, 0);

} // namespace

TEST(CXTPFontGuard, GuardsPutBackWhatWasSelected)
{
    CTestCanvas canvas(8, 8);
    CDC* pDC = canvas.GetDC();
    // The originals are read before any guard runs, so the checks after the block can compare
    // against them.
    HGDIOBJ hFont = ::GetCurrentObject(pDC->m_hDC, OBJ_FONT);
    HGDIOBJ hPen = ::GetCurrentObject(pDC->m_hDC, OBJ_PEN);
    HGDIOBJ hBrush = ::GetCurrentObject(pDC->m_hDC, OBJ_BRUSH);
    pDC->SetTextColor(RGB(1, 2, 3));

    CFont font, other;
    LOGFONTA lf = {};
    lf.lfHeight = 12;
    lstrcpyA(lf.lfFaceName, "Tahoma");
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    ASSERT_TRUE(other.CreateFontIndirect(&lf));
    CPen pen(PS_SOLID, 1, kGreen);
    CBitmap bitmap;
    bitmap.CreateBitmap(2, 2, 1, 1, nullptr);
    {
        CXTPFontGuard fontGuard(pDC, &font, RGB(9, 9, 9));
        EXPECT_EQ(::GetCurrentObject(pDC->m_hDC, OBJ_FONT), font.m_hObject);
        EXPECT_EQ(pDC->GetTextColor(), RGB(9, 9, 9));
        fontGuard.SelectOtherFont(&other);
        EXPECT_EQ(::GetCurrentObject(pDC->m_hDC, OBJ_FONT), other.m_hObject);

        CXTPPenGuard penGuard(pDC, &pen);
        // These two guards are built from a handle and a colour rather than from a GDI object.
        CXTPPenGuard ownPen(pDC->m_hDC, kGreen);
        CXTPBrushGuard brushGuard(pDC->m_hDC, kGreen);
        EXPECT_NE(::GetCurrentObject(pDC->m_hDC, OBJ_BRUSH), hBrush);
    }
    // The guards are destroyed in reverse order at the brace, so each puts back what the one
    // before it had selected and the DC ends as it began.
    EXPECT_EQ(::GetCurrentObject(pDC->m_hDC, OBJ_FONT), hFont);
    EXPECT_EQ(::GetCurrentObject(pDC->m_hDC, OBJ_PEN), hPen);
    EXPECT_EQ(::GetCurrentObject(pDC->m_hDC, OBJ_BRUSH), hBrush);
    EXPECT_EQ(pDC->GetTextColor(), RGB(1, 2, 3));

    CDC dcMemory;
    dcMemory.CreateCompatibleDC(nullptr);
    HGDIOBJ hOldBitmap = ::GetCurrentObject(dcMemory.m_hDC, OBJ_BITMAP);
    {
        CXTPGdiObjectGuard guard(&dcMemory, &bitmap);
        EXPECT_EQ(::GetCurrentObject(dcMemory.m_hDC, OBJ_BITMAP), bitmap.m_hObject);
    }
    EXPECT_EQ(::GetCurrentObject(dcMemory.m_hDC, OBJ_BITMAP), hOldBitmap);

    // A guard without a font changes nothing.
    {
        CXTPFontGuard none(pDC, nullptr, RGB(7, 7, 7));
    }
    EXPECT_EQ(pDC->GetTextColor(), RGB(1, 2, 3));
}

TEST(CXTPDoubleBufferDC, DrawsInTheTargetsCoordinatesAndCopiesTheRectangleBack)
{
    CTestCanvas target(40, 40);
    {
        CXTPDoubleBufferDC buffer(target->m_hDC, CRect(10, 10, 30, 30));
        // The fill covers the whole 40 x 40 target in target coordinates, but only the buffer's
        // 10..30 rectangle is copied back: 10 and 29 turn green, while 9 and 30 stay white because
        // the right and bottom edges are exclusive.
        buffer.FillSolidRect(0, 0, 40, 40, kGreen);
    }
    EXPECT_EQ(target.Pixel(10, 10), kGreen);
    EXPECT_EQ(target.Pixel(29, 29), kGreen);
    EXPECT_EQ(target.Pixel(9, 9), kWhite);
    EXPECT_EQ(target.Pixel(30, 30), kWhite);
}

TEST(CXTPDoubleBufferDC, WithoutItsBitmapNothingIsCopiedBack)
{
    CTestCanvas target(20, 20, kGreen);
    {
        // Too large for any bitmap: the buffer has none, only the memory
        // DC's black 1 x 1 default, which must not reach the target.
        CXTPDoubleBufferDC buffer(target->m_hDC, CRect(0, 0, 40000, 40000));
    }
    EXPECT_EQ(target.Pixel(0, 0), kGreen);
    EXPECT_EQ(target.Pixel(19, 19), kGreen);

    // Without a target nothing is copied and nothing fails.
    CXTPDoubleBufferDC noTarget(nullptr, CRect(0, 0, 4, 4));
    CXTPDoubleBufferDC noPaint(static_cast<CPaintDC*>(nullptr));
}

TEST(CXTMemDC, DrawsRelativeToTheRectangleOverItsBackground)
{
    CTestCanvas target(40, 40);
    CXTPGradientValue background(kGreen);
    {
        // Drawing is relative to the rectangle: the pixel set at (0, 0) lands at (10, 20) on the
        // target, and the rest of the rectangle shows the green background.
        CXTMemDC dc(target.GetDC(), CRect(10, 20, 30, 30), background);
        ASSERT_TRUE(dc.IsValid());
        EXPECT_TRUE(dc.IsKindOf(RUNTIME_CLASS(CXTMemDC)));
        dc.SetPixel(0, 0, RGB(1, 2, 3));
    }
    EXPECT_EQ(target.Pixel(10, 20), RGB(1, 2, 3));
    EXPECT_EQ(target.Pixel(29, 29), kGreen);
    EXPECT_EQ(target.Pixel(9, 20), kWhite);
}

TEST(CXTMemDC, AnEmptyRectangleTakesTheClipBoxAndAnUnsetBackgroundIsNotFilled)
{
    CTestCanvas target(40, 40, kGreen);
    target->IntersectClipRect(CRect(5, 5, 15, 15));
    {
        // With an empty rectangle the DC takes the target's clip box, which is 5..15 after the
        // intersection above, and with no background given only the explicit 2 x 2 fill reaches
        // the target.
        CXTMemDC dc(target.GetDC(), CRect());
        ASSERT_TRUE(dc.IsValid());
        EXPECT_EQ(dc.GetRect(), CRect(5, 5, 15, 15));
        dc.FillSolidRect(0, 0, 2, 2, RGB(7, 7, 7));
    }
    EXPECT_EQ(target.Pixel(5, 5), RGB(7, 7, 7));
    EXPECT_EQ(target.Pixel(20, 20), kGreen);

    // A null target DC leaves the object invalid.
    CXTMemDC invalid(nullptr, CRect(0, 0, 4, 4));
    EXPECT_FALSE(invalid.IsValid());
}

TEST(CXTPBitmapSelectDC, SelectsTheBitmapForItsLifetime)
{
    CBitmap bitmap;
    CTestCanvas screen(1, 1);
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(screen.GetDC(), 4, 4));
    {
        CXTPBitmapSelectDC dc(screen.GetDC(), &bitmap);
        dc.FillSolidRect(0, 0, 4, 4, kGreen);
    }
    // A second selector over the same bitmap, with no DC, reads back the fill, showing that it
    // stayed in the bitmap after the first selector ended.
    CXTPBitmapSelectDC reader(nullptr, bitmap);
    EXPECT_EQ(reader.GetPixel(3, 3), kGreen);
}
