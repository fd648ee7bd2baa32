#include "CDC.h"
#include "CHandleMap.h"
#include "CImageList.h"

#include <gtest/gtest.h>

namespace {

// A memory DC with a 16 x 16 bitmap of the screen's format.
struct MemoryDC
{
    CDC dc;
    CBitmap bitmap;
    CBitmap* pOldBitmap = nullptr;

    MemoryDC()
    {
        CClientDC screen(nullptr);
        dc.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, 16, 16);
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
    dc.SetOutputDC(nullptr);
    dc.SetAttribDC(nullptr);
}

TEST(CImageList, AddsMaskedBitmapsAndHandsOutIcons)
{
    MemoryDC mem;
    mem.dc.FillSolidRect(0, 0, 16, 16, RGB(0xFF, 0, 0xFF));
    mem.dc.FillSolidRect(4, 4, 8, 8, RGB(0, 0x80, 0));
    mem.dc.SelectObject(mem.pOldBitmap);
    mem.pOldBitmap = nullptr;

    CImageList list;
    ASSERT_TRUE(list.Create(8, 16, ILC_COLOR24 | ILC_MASK, 0, 1));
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
