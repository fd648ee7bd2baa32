#include "CXTPTabNavigateButton.h"

#include "CXTPColorTable.h"
#include "CXTPDrawKit.h"
#include "CXTPTabColorSet.h"
#include "CXTPTabPaintManager.h"
#include "TabTestHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(TabNavigateButton, ScrollRulesFollowTheItemsAndTheOffset)
{
    struct Case
    {
        int nItemsLength;
        int nOffset;
        BOOL bRightEnabled;
        BOOL bNeeded;
    };
    // A strip of 300 with header margins 2 and 6.
    const Case cases[] = {
        {200, 0, FALSE, FALSE},   // fits with room to spare
        {264, 0, FALSE, FALSE},   // ends 28 pixels before the strip's end
        {265, 0, TRUE, FALSE},    // within 28 pixels of the end: enabled
        {296, 0, TRUE, TRUE},     // runs past the end
        {600, -340, FALSE, TRUE}, // scrolled to the end
        {200, -20, FALSE, TRUE},  // scrolled: the buttons stay
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nItemsLength);
        EXPECT_EQ(XTPIsScrollRightEnabled(c.nItemsLength, c.nOffset, 300, 2, 6), c.bRightEnabled);
        EXPECT_EQ(XTPAreScrollButtonsNeeded(c.nItemsLength, c.nOffset, 300, 2, 6), c.bNeeded);
    }
}

TEST(TabNavigateButton, ButtonsSitAtTheFarEndAndTellTheirTooltips)
{
    CXTPTabPaintManager paint;
    paint.SetAppearanceSet(new CFixedLengthAppearance());
    CTestTabHost host(&paint, CRect(0, 0, 300, 41));
    for (const char* caption : {"A", "B", "C", "D"})
        host.Add(caption, 100);
    CXTPTabNavigateButton* pLeft = host.FindNavigateButton(xtpTabNavigateButtonLeft);
    CXTPTabNavigateButton* pRight = host.FindNavigateButton(xtpTabNavigateButtonRight);
    // 14 x 15 each, from the header's far end (299) inwards, centred across.
    const CRect rcHeader = host.GetHeaderRect();
    const int yc = (rcHeader.top + rcHeader.bottom) / 2;
    EXPECT_EQ(pRight->GetRect(), CRect(285, yc + 7 - 15, 299, yc + 7));
    EXPECT_EQ(pLeft->GetRect(), CRect(271, yc + 7 - 15, 285, yc + 7));
    EXPECT_EQ(rcHeader.right, 271);
    EXPECT_TRUE(host.FindNavigateButton(xtpTabNavigateButtonClose)->GetRect().IsRectEmpty());

    CTabTestWnd wnd;
    ASSERT_TRUE(wnd.CreateTestWindow(FALSE));
    TTTOOLINFOA ti = {};
    ti.cbSize = sizeof(ti);
    EXPECT_EQ(host.PerformToolHitTest(wnd.GetSafeHwnd(), Centre(pRight->GetRect()), &ti), 1);
    EXPECT_STREQ(ti.lpszText, "Scroll Right");
    std::free(ti.lpszText);
    // A disabled button has no tooltip and hides what lies under it.
    EXPECT_EQ(host.PerformToolHitTest(wnd.GetSafeHwnd(), Centre(pLeft->GetRect()), &ti), -1);
    wnd.DestroyWindow();

    // The close button shows for a closable selected item.
    host.FindNavigateButton(xtpTabNavigateButtonClose)->SetMode(ButtonAutomatic);
    host.SetCurSel(0);
    host.Layout();
    EXPECT_FALSE(host.FindNavigateButton(xtpTabNavigateButtonClose)->GetRect().IsRectEmpty());
    host.GetItem(0)->SetClosable(FALSE);
    host.Layout();
    EXPECT_TRUE(host.FindNavigateButton(xtpTabNavigateButtonClose)->GetRect().IsRectEmpty());
}

TEST(TabNavigateButton, FramesShowTheStateInTheSetsColours)
{
    CTabTestWnd wnd;
    ASSERT_TRUE(wnd.CreateTestWindow(TRUE));
    CXTPTabPaintManager paint;
    paint.SetAppearanceSet(new CFixedLengthAppearance());
    CTestTabHost host(&paint, CRect(0, 0, 300, 41));
    for (const char* caption : {"A", "B", "C", "D"})
        host.Add(caption, 100);
    host.SetScrollOffset(-20);
    CXTPTabNavigateButton* pLeft = host.FindNavigateButton(xtpTabNavigateButtonLeft);
    ASSERT_TRUE(pLeft->IsEnabled());
    const CRect rc = pLeft->GetRect();
    ASSERT_TRUE(MakeForeground(wnd.GetSafeHwnd()));
    host.PerformMouseMove(wnd.GetSafeHwnd(), Centre(rc));
    ASSERT_EQ(host.GetHighlightedNavigateButton(), pLeft);

    const COLORREF clrLight = GetColorTable()->GetColor(COLOR_BTNHIGHLIGHT);
    struct Case
    {
        int nColorStyle;
        COLORREF clrTopLeft;  // of the hot button's frame
    };
    const Case cases[] = {{1, clrLight}, {2, GetColorTable()->GetColor(COLOR_BTNFACE)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nColorStyle);
        paint.SetColor(c.nColorStyle);
        CTabCanvas canvas(300, 41, RGB(0x12, 0x34, 0x56));
        paint.DrawNavigateButton(canvas.GetDC(), pLeft, rc);
        EXPECT_EQ(canvas.Pixel(rc.left, rc.top + 3), c.clrTopLeft);
        EXPECT_EQ(canvas.Pixel(rc.left + 3, rc.top), c.clrTopLeft);
        // The glyph: a triangle filled in the text colour.
        const CPoint c0 = rc.CenterPoint();
        EXPECT_NE(canvas.Pixel(c0.x + 1, c0.y - 1), RGB(0x12, 0x34, 0x56));
    }
    // Style 4 without fixed scheme colours: the table's hot fill and frame.
    paint.m_bDisableLunaColors = TRUE;
    paint.SetColor(xtpTabColorXPScheme);
    CTabCanvas canvas(300, 41, RGB(0x12, 0x34, 0x56));
    paint.DrawNavigateButton(canvas.GetDC(), pLeft, rc);
    EXPECT_EQ(canvas.Pixel(rc.left, rc.top + 3), GetColorTable()->GetColor(31));
    EXPECT_EQ(canvas.Pixel(rc.left + 2, rc.top + 2), GetColorTable()->GetColor(32));
    wnd.DestroyWindow();
}
