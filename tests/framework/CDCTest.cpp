/*
 * Tests the GDI wrappers against real memory DCs: selecting objects and getting the old ones back
 * as typed wrappers, temporary wrappers made from bare handles, split output and attribute DCs,
 * image lists, clip and combined regions, and the drawing helpers. Most drawing results are judged
 * by filling the bitmap white first and then reading pixels back, chiefly through CountInk.
 * MemoryDC sets up each canvas and puts the DC's original bitmap back when it goes out of scope.
 */
#include "CDC.h"
#include "CHandleMap.h"
#include "CImageList.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A memory DC with a square bitmap of the screen's format (16 x 16 by default).
struct MemoryDC
{
    CDC dc;
    CBitmap bitmap;
    CBitmap* pOldBitmap = nullptr;

    explicit MemoryDC(int nSize = 16)
    {
        // The screen DC only serves as the model for the formats of the memory DC and its bitmap,
        // and it is released when the constructor returns.
        CClientDC screen(nullptr);
        dc.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, nSize, nSize);
        pOldBitmap = dc.SelectObject(&bitmap);
    }
    ~MemoryDC() { dc.SelectObject(pOldBitmap); }
};

} // namespace

TEST(CDC, SelectingHandsBackThePreviousObjectAsATypedWrapper)
{
    MemoryDC mem;
    CPen pen(PS_SOLID, 1, RGB(1, 2, 3));
    CBrush brush(RGB(4, 5, 6));
    // This is read before the pen is selected, so it is the pen a fresh DC starts with, and the
    // first SelectObject must hand it back.
    HGDIOBJ hStockPen = ::GetCurrentObject(mem.dc, OBJ_PEN);

    CPen* pOldPen = mem.dc.SelectObject(&pen);
    ASSERT_NE(pOldPen, nullptr);
    EXPECT_TRUE(pOldPen->IsKindOf(RUNTIME_CLASS(CPen)));
    EXPECT_EQ(pOldPen->m_hObject, hStockPen);
    CBrush* pOldBrush = mem.dc.SelectObject(&brush);
    EXPECT_TRUE(pOldBrush->IsKindOf(RUNTIME_CLASS(CBrush)));
    EXPECT_EQ(mem.dc.SelectObject(pOldPen)->m_hObject, pen.m_hObject);
    mem.dc.SelectObject(pOldBrush);
    EXPECT_EQ(mem.dc.GetCurrentBitmap()->m_hObject, mem.bitmap.m_hObject);
    EXPECT_EQ(mem.dc.SelectObject(static_cast<CPen*>(nullptr)), nullptr);
}

TEST(CDC, TemporaryWrappersAreOnePerHandleAndNeverDeleteIt)
{
    HGDIOBJ hFont = ::GetStockObject(DEFAULT_GUI_FONT);
    // The wrapper's class follows the kind of GDI object behind the handle, here a font, and
    // asking again for the same handle yields the same pointer.
    CGdiObject* pFirst = CGdiObject::FromHandle(hFont);
    EXPECT_EQ(CGdiObject::FromHandle(hFont), pFirst);
    EXPECT_TRUE(pFirst->IsKindOf(RUNTIME_CLASS(CFont)));
    EXPECT_EQ(CGdiObject::FromHandle(nullptr), nullptr);

    CBrush brush(RGB(7, 8, 9));
    CBrush* pWrapper = CBrush::FromHandle(brush);
    EXPECT_NE(pWrapper, &brush);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    CDC* pDC = CDC::FromHandle(hDC);
    EXPECT_EQ(pDC->m_hAttribDC, hDC);
    // Drops the temporary wrappers; the checks below show that the brush and the DC handle still
    // work afterwards.
    AfxDeleteTempMaps();
    // The handles outlive their wrappers.
    LOGBRUSH lb = {};
    EXPECT_EQ(::GetObjectA(brush.m_hObject, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
    EXPECT_EQ(lb.lbColor, RGB(7, 8, 9));
    EXPECT_EQ(::GetDeviceCaps(hDC, BITSPIXEL) > 0, true);
    ::DeleteDC(hDC);
}

TEST(CDC, AttributeChangesReachBothHandles)
{
    MemoryDC output, attribute;
    CDC dc;
    // Settings go to both handles, but drawing goes only to the output DC, which is why the pixel
    // at (1, 1) differs between them.
    dc.SetOutputDC(output.dc);
    dc.SetAttribDC(attribute.dc);
    dc.SetTextColor(RGB(1, 1, 1));
    dc.SetBkMode(TRANSPARENT);
    EXPECT_EQ(::GetTextColor(output.dc), RGB(1, 1, 1));
    EXPECT_EQ(::GetTextColor(attribute.dc), RGB(1, 1, 1));
    EXPECT_EQ(::GetBkMode(output.dc), TRANSPARENT);
    dc.FillSolidRect(0, 0, 4, 4, RGB(9, 9, 9));
    EXPECT_EQ(::GetPixel(output.dc, 1, 1), RGB(9, 9, 9));
    EXPECT_NE(::GetPixel(attribute.dc, 1, 1), RGB(9, 9, 9));
    // Both handles are detached before dc is destroyed, which happens ahead of output and
    // attribute, the objects that own those DCs.
    dc.SetOutputDC(nullptr);
    dc.SetAttribDC(nullptr);
}

TEST(CImageList, AddsMaskedBitmapsAndHandsOutIcons)
{
    MemoryDC mem;
    // A magenta background with a green 8 x 8 square; magenta is passed to Add as the colour that
    // becomes the mask.
    mem.dc.FillSolidRect(0, 0, 16, 16, RGB(0xFF, 0, 0xFF));
    mem.dc.FillSolidRect(4, 4, 8, 8, RGB(0, 0x80, 0));
    // The bitmap is taken out of the DC before it is added, and pOldBitmap is cleared so the
    // destructor's SelectObject gets null.
    mem.dc.SelectObject(mem.pOldBitmap);
    mem.pOldBitmap = nullptr;

    CImageList list;
    ASSERT_TRUE(list.Create(8, 16, ILC_COLOR24 | ILC_MASK, 0, 1));
    // The list holds 8 x 16 images, so the 16 x 16 bitmap becomes two: Add returns the first one's
    // index, 0, and the count is 2.
    EXPECT_EQ(list.Add(&mem.bitmap, RGB(0xFF, 0, 0xFF)), 0);
    EXPECT_EQ(list.GetImageCount(), 2);
    IMAGEINFO info = {};
    ASSERT_TRUE(list.GetImageInfo(1, &info));
    EXPECT_EQ(info.rcImage.right - info.rcImage.left, 8);
    HICON hIcon = list.ExtractIcon(1);
    EXPECT_NE(hIcon, nullptr);
    EXPECT_EQ(list.Add(hIcon), 2);
    ::DestroyIcon(hIcon);

    CImageList* pWrapper = CImageList::FromHandle(list);
    EXPECT_EQ(pWrapper->GetImageCount(), 3);
    AfxDeleteTempMaps();
    EXPECT_EQ(list.GetImageCount(), 3);
}

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

// The number of pixels of the rectangle that are not white.
int CountInk(const CDC& dc, const RECT& rect)
{
    // Rectangles are half open: the left column and top row are counted, the right column and
    // bottom row are not.
    int nInk = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
    {
        for (int x = rect.left; x < rect.right; ++x)
            nInk += dc.GetPixel(x, y) != kWhite;
    }
    return nInk;
}

} // namespace

TEST(CDC, Draw3dRectPaintsTopLeftAndBottomRightEdgesInside)
{
    MemoryDC mem;
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF blue = RGB(0, 0, 255);
    mem.dc.FillSolidRect(0, 0, 16, 16, kWhite);
    // For CRect(2, 2, 12, 12) the pixels run from 2 to 11. The top and left edges get red except
    // their last pixels, (11, 2) and (2, 11), which belong to the blue bottom and right edges.
    mem.dc.Draw3dRect(CRect(2, 2, 12, 12), red, blue);
    struct Probe
    {
        int x, y;
        COLORREF expected;
    };
    const Probe probes[] = {
        {2, 2, red}, {6, 2, red}, {2, 6, red}, {10, 2, red},  // top row up to the last pixel but one
        {11, 2, blue}, {2, 11, blue}, {11, 11, blue}, {6, 11, blue}, {11, 6, blue},
        {6, 6, kWhite}, {1, 1, kWhite}, {12, 12, kWhite}, {12, 6, kWhite},
    };
    for (const Probe& probe : probes)
    {
        SCOPED_TRACE(testing::Message() << probe.x << "," << probe.y);
        EXPECT_EQ(mem.dc.GetPixel(probe.x, probe.y), probe.expected);
    }
}

TEST(CDC, DrawDragRectMovesTheFrameAndLeavesNothingBehind)
{
    MemoryDC mem(40);
    mem.dc.FillSolidRect(0, 0, 40, 40, kWhite);
    const CRect first(4, 4, 20, 20);
    const CRect second(10, 12, 30, 34);
    const CSize size(3, 3);

    mem.dc.DrawDragRect(first, size, nullptr, size);
    int nFrameInk = CountInk(mem.dc, first);
    // The halftone brush inverts every other pixel of the 3-pixel frame.
    int nFramePixels = first.Width() * first.Height() - (first.Width() - 6) * (first.Height() - 6);
    // The 16 x 16 frame is 3 pixels thick, so it covers 256 - 10 * 10 = 156 pixels, and 78 of them
    // are expected to be inked.
    EXPECT_EQ(nFrameInk, nFramePixels / 2);
    EXPECT_EQ(CountInk(mem.dc, CRect(7, 7, 17, 17)), 0);

    mem.dc.DrawDragRect(second, size, first, size);
    // Drawing again inverts the old frame back, so the only ink left lies inside the new
    // rectangle.
    EXPECT_EQ(CountInk(mem.dc, CRect(0, 0, 40, 40)), CountInk(mem.dc, second));
    EXPECT_GT(CountInk(mem.dc, second), 0);

    // Drawing the same frame a second time, with no last rectangle, inverts its pixels back to
    // white.
    mem.dc.DrawDragRect(second, size, nullptr, size);  // erase
    EXPECT_EQ(CountInk(mem.dc, CRect(0, 0, 40, 40)), 0);
}

TEST(CDC, ClipRegionsLimitDrawingAndCombine)
{
    MemoryDC mem(20);
    mem.dc.FillSolidRect(0, 0, 20, 20, kWhite);
    CRgn left;
    CRgn right;
    left.CreateRectRgn(0, 0, 5, 20);
    right.CreateRectRgn(15, 0, 20, 20);
    EXPECT_NE(mem.dc.SelectClipRgn(&left), ERROR);
    EXPECT_EQ(mem.dc.SelectClipRgn(&right, RGN_OR), COMPLEXREGION);
    mem.dc.FillSolidRect(0, 0, 20, 20, RGB(0, 0, 0));
    // The clip is cleared before counting; the 2 * 5 * 20 = 200 inked pixels are exactly the two
    // strips.
    mem.dc.SelectClipRgn(nullptr);
    EXPECT_EQ(CountInk(mem.dc, CRect(0, 0, 20, 20)), 2 * 5 * 20);
    EXPECT_EQ(CountInk(mem.dc, CRect(5, 0, 15, 20)), 0);
}

TEST(CRgn, CombineModes)
{
    struct Case
    {
        const char* name;
        int nMode;
        CRect box;
        BOOL bInOverlap;  // (7, 7) lies in both rectangles
        BOOL bInFirstOnly;  // (2, 2)
    };
    const Case cases[] = {
        {"and", RGN_AND, CRect(5, 5, 10, 10), TRUE, FALSE},
        {"or", RGN_OR, CRect(0, 0, 15, 15), TRUE, TRUE},
        {"xor", RGN_XOR, CRect(0, 0, 15, 15), FALSE, TRUE},
        {"diff", RGN_DIFF, CRect(0, 0, 10, 10), FALSE, TRUE},
        {"copy", RGN_COPY, CRect(0, 0, 10, 10), TRUE, TRUE},
    };
    // first is (0,0)-(10,10) and second is (5,5)-(15,15). Xor and or share a bounding box but
    // differ at the overlap, and diff keeps first's box because its L-shaped remainder still spans
    // it.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CRgn first;
        CRgn second;
        CRgn result;
        first.CreateRectRgn(0, 0, 10, 10);
        second.CreateRectRgn(5, 5, 15, 15);
        // CombineRgn writes into an existing region, so result is created as an empty one first.
        result.CreateRectRgn(0, 0, 0, 0);
        EXPECT_NE(result.CombineRgn(&first, &second, test.nMode), ERROR);
        CRect box;
        result.GetRgnBox(box);
        EXPECT_EQ(box, test.box);
        EXPECT_EQ(result.PtInRegion(7, 7), test.bInOverlap);
        EXPECT_EQ(result.PtInRegion(2, 2), test.bInFirstOnly);
    }
}

TEST(CDC, TextIsDrawnWithinItsMeasuredExtent)
{
    MemoryDC mem(64);
    mem.dc.FillSolidRect(0, 0, 64, 64, kWhite);
    CFont* pOldFont = mem.dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    mem.dc.SetBkMode(TRANSPARENT);
    mem.dc.SetTextColor(RGB(0, 0, 0));
    const CString text("Wg");
    // The extent's height equals the font's tmHeight, as checked below, so the box used for every
    // case covers the full line height.
    CSize extent = mem.dc.GetTextExtent(text);
    TEXTMETRICA metrics = {};
    ASSERT_TRUE(mem.dc.GetTextMetrics(&metrics));
    EXPECT_EQ(extent.cy, metrics.tmHeight);

    struct Case
    {
        const char* name;
        std::function<void(CDC&)> draw;
    };
    const Case cases[] = {
        {"TextOut", [&](CDC& dc) { dc.TextOut(4, 4, text); }},
        {"ExtTextOut", [&](CDC& dc) { dc.ExtTextOut(4, 4, 0, nullptr, text, nullptr); }},
        {"DrawText", [&](CDC& dc) {
             CRect rect(4, 4, 60, 60);
             dc.DrawText(text, rect, DT_LEFT | DT_TOP | DT_SINGLELINE);
         }},
        {"DrawState", [&](CDC& dc) { dc.DrawState(CPoint(4, 4), extent, text, DSS_NORMAL, TRUE, text.GetLength(), nullptr); }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        mem.dc.FillSolidRect(0, 0, 64, 64, kWhite);
        test.draw(mem.dc);
        // The box runs from (4, 4) over the measured extent; each drawing method must put more
        // than 4 pixels inside it and none outside.
        CRect inside(CPoint(4, 4), extent);
        EXPECT_GT(CountInk(mem.dc, inside), 4);
        EXPECT_EQ(CountInk(mem.dc, CRect(0, 0, 64, 64)), CountInk(mem.dc, inside));
    }
    mem.dc.SelectObject(pOldFont);
}

TEST(CDC, LinesAndFrameControlsDraw)
{
    MemoryDC mem(32);
    mem.dc.FillSolidRect(0, 0, 32, 32, kWhite);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* pOldPen = mem.dc.SelectObject(&pen);
    mem.dc.MoveTo(2, 2);
    EXPECT_EQ(mem.dc.MoveTo(2, 5), CPoint(2, 2));
    mem.dc.LineTo(10, 5);
    mem.dc.SelectObject(pOldPen);
    // The line from x = 2 to x = 10 covers x = 2 to 9, which is 8 pixels.
    EXPECT_EQ(CountInk(mem.dc, CRect(0, 0, 32, 32)), 8);
    EXPECT_EQ(mem.dc.GetPixel(2, 5), RGB(0, 0, 0));
    EXPECT_EQ(mem.dc.GetPixel(10, 5), kWhite);  // the end point is not drawn

    mem.dc.FillSolidRect(0, 0, 32, 32, kWhite);
    CRect check(8, 8, 24, 24);
    EXPECT_TRUE(mem.dc.DrawFrameControl(check, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED));
    EXPECT_GT(CountInk(mem.dc, check), 0);
    EXPECT_EQ(CountInk(mem.dc, CRect(0, 0, 32, 8)), 0);

    mem.dc.FillSolidRect(0, 0, 32, 32, kWhite);
    mem.dc.DrawFocusRect(check);
    EXPECT_GT(CountInk(mem.dc, check), 0);
    // A focus rectangle is only an outline: the area 2 pixels in from each side stays white.
    EXPECT_EQ(CountInk(mem.dc, CRect(10, 10, 22, 22)), 0);
}
