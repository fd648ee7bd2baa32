/*
 * Tests how a tab item draws its icon and when it tells its host to re-lay the strip. The icon
 * test builds a 16 x 16 icon whose red corner shows its orientation. It draws that icon with
 * DrawImage for each strip position and rotation setting, then reads pixels to find where the
 * corner landed. The change test counts host repositions, showing that only real changes to
 * caption, visibility or enabled state re-lay the strip.
 */
#include "CXTPTabManagerItem.h"

#include "CXTPImageManagerIcon.h"
#include "CXTPTabPaintManager.h"
#include "TabTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const COLORREF kRed = RGB(0xFF, 0, 0);
const COLORREF kBlue = RGB(0, 0, 0xFF);

// A 16 x 16 icon, blue with a red 4 x 4 corner at the top left.
HICON MakeCornerIcon()
{
    std::vector<DWORD> color(16 * 16);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            color[static_cast<size_t>(y) * 16 + x] = x < 4 && y < 4 ? 0xFF0000 : 0x0000FF;  // 0x00RRGGBB
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 16;
    // A negative height makes the DIB top-down, matching the row order in which the vector above
    // was filled.
    bmi.bmiHeader.biHeight = -16;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hColor = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    std::copy(color.begin(), color.end(), static_cast<DWORD*>(pBits));
    // A 16 x 16 monochrome mask needs 2 bytes per row, 32 bytes in all. Zero bits take every pixel
    // from the colour bitmap.
    const std::vector<BYTE> mask(32, 0);  // opaque everywhere
    HBITMAP hMask = ::CreateBitmap(16, 16, 1, 1, mask.data());
    ICONINFO info = {TRUE, 0, 0, hMask, hColor};
    // CreateIconIndirect copies both bitmaps, which is why they can be deleted straight after.
    HICON hIcon = ::CreateIconIndirect(&info);
    ::DeleteObject(hColor);
    ::DeleteObject(hMask);
    return hIcon;
}

} // namespace

TEST(TabManagerItem, SquareIconsTurnAQuarterClockwiseOnSideStripsOnly)
{
    HICON hIcon = MakeCornerIcon();
    ASSERT_NE(hIcon, nullptr);
    // The deleter releases the icon through InternalRelease rather than delete.
    std::unique_ptr<CXTPImageManagerIcon, void (*)(CXTPImageManagerIcon*)> icon(
        new CXTPImageManagerIcon(1, 16, 16, static_cast<CXTPImageManagerIconSet*>(nullptr)),
        [](CXTPImageManagerIcon* p) { p->InternalRelease(); });
    // The test destroys the HICON right after this call and still draws the icon later, so it
    // relies on SetNormalImage keeping its own copy.
    icon->SetNormalImage(CXTPStateImage(hIcon));
    ::DestroyIcon(hIcon);

    struct Case
    {
        int nPosition;
        BOOL bRotate;
        CPoint ptRed;  // a pixel of the red corner after drawing
        CPoint ptBlue;
    };
    // On a right strip the red corner is expected at (14, 1) and a blue pixel at (1, 14). Only the
    // left and right cases with the option on move the corner.
    const Case cases[] = {
        {xtpTabPositionTop, TRUE, CPoint(1, 1), CPoint(14, 1)},    // not a side strip
        {xtpTabPositionLeft, FALSE, CPoint(1, 1), CPoint(14, 1)},  // option off
        {xtpTabPositionLeft, TRUE, CPoint(14, 1), CPoint(1, 1)},   // top left turns to top right
        {xtpTabPositionRight, TRUE, CPoint(14, 1), CPoint(1, 14)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nPosition);
        CXTPTabPaintManager paint;
        paint.SetPosition(c.nPosition);
        paint.m_bRotateSideIcons = c.bRotate;
        CTestTabHost host(&paint);
        CXTPTabManagerItem* pItem = host.Add("A");
        CTabCanvas canvas(24, 24, RGB(0xFF, 0xFF, 0xFF));
        // The 16 x 16 destination at (4, 4) matches the icon size, so each expected point is
        // offset by 4 on the canvas.
        pItem->DrawImage(canvas.GetDC(), CRect(4, 4, 20, 20), icon.get());
        EXPECT_EQ(canvas.Pixel(4 + c.ptRed.x, 4 + c.ptRed.y), kRed);
        EXPECT_EQ(canvas.Pixel(4 + c.ptBlue.x, 4 + c.ptBlue.y), kBlue);
        // (2, 2) lies outside the draw rectangle, so it must stay white: the icon is drawn inside
        // its rectangle and not beyond it.
        EXPECT_EQ(canvas.Pixel(2, 2), RGB(0xFF, 0xFF, 0xFF));
    }
}

TEST(TabManagerItem, ChangesReLayTheStripOnlyWhenSomethingChanged)
{
    CXTPTabPaintManager paint;
    CTestTabHost host(&paint);
    CXTPTabManagerItem* pItem = host.Add("A");
    struct Case
    {
        const char* name;
        std::function<void()> change;
        int nRepositions;
    };
    // The cases run in order on the same item, and each depends on the state the last one left.
    // "hide again" follows "hide", and "disable" acts on an item that is already hidden.
    const Case cases[] = {
        {"same caption", [&] { pItem->SetCaption("A"); }, 0},
        {"new caption", [&] { pItem->SetCaption("B"); }, 1},
        {"hide", [&] { pItem->SetVisible(FALSE); }, 1},
        {"hide again", [&] { pItem->SetVisible(FALSE); }, 0},
        {"disable", [&] { pItem->SetEnabled(FALSE); }, 1},
        {"tooltip", [&] { pItem->SetTooltip("tip"); }, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int nBefore = host.m_nRepositions;
        c.change();
        // A tooltip change costs no reposition, while a changed caption, visibility or enabled
        // state costs exactly one.
        EXPECT_EQ(host.m_nRepositions - nBefore, c.nRepositions);
    }
    // A hidden item takes no room.
    EXPECT_EQ(pItem->GetLength(), 0);
    // With its only item hidden, the strip's total length is zero as well.
    EXPECT_EQ(host.GetItemsLength(), 0);
}
