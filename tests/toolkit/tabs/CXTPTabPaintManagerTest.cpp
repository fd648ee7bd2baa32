/*
 * Checks how the tab paint manager sizes and places tab items for each layout, strip position and
 * appearance, and how it picks colour sets, fonts and tints. The fixture installs a fixed-length
 * appearance, so each item's length is the number given to Add; a test then sets the layout,
 * position and control rectangle on the host and calls Layout before reading item rectangles.
 * SetCurSel, DeleteItem and SetItemMetrics are checked without an explicit Layout call, so the
 * host re-lays out after them. Tests on the default appearance compare lengths with each other,
 * because caption widths depend on the font.
 */
#include "CXTPTabPaintManager.h"

#include "CXTPTabAppearanceSet.h"
#include "CXTPTabColorSet.h"
#include "FrameworkTestHelpers.h"
#include "TabTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Items whose lengths the test gives, on the 3-D appearance's margins
// (left 2, top 3, right 6, bottom 0).
class TabLayoutTest : public ::testing::Test
{
protected:
    // Each test gets a new paint manager, so the fixed-length set installed here is the one every
    // fixture test lays out with.
    void SetUp() override { m_paint.SetAppearanceSet(new CFixedLengthAppearance()); }
    void AddItems(std::initializer_list<int> lengths)
    {
        // The caption buffer is bumped once per item, giving captions "A", "B", "C" and so on in
        // the order the lengths are listed.
        char caption[2] = "A";
        for (int nLength : lengths)
        {
            m_host.Add(caption, nLength);
            caption[0]++;
        }
    }
    // Rectangles come back in the host's item order, so they can be compared with an expected
    // vector as a whole.
    std::vector<CRect> ItemRects() const
    {
        std::vector<CRect> rects;
        for (CXTPTabManagerItem* pItem : m_host.GetItems())
            rects.push_back(pItem->GetRect());
        return rects;
    }
    int ItemHeight() { return m_paint.GetAppearanceSet()->GetItemHeight(&m_host); }

    CXTPTabPaintManager m_paint;
    // The control rectangle starts empty; every fixture test sets m_rcControl before laying out.
    CTestTabHost m_host{&m_paint, CRect(0, 0, 0, 0)};
};

} // namespace

TEST_F(TabLayoutTest, CompressedItemsFitTheStripAtEveryPosition)
{
    m_paint.SetLayout(xtpTabLayoutCompressed);
    AddItems({100, 80, 60});
    const int h = ItemHeight();
    struct Case
    {
        int nPosition;
        CRect rcControl;  // 200 pixels along the strip after the margins
        std::vector<CRect> expected;
    };
    // The 240 pixels of items are cut to 200 by lowering the longest ones to a common cap: 100 and
    // 80 both become 70, and 60 stays, for 70 + 70 + 60 = 200. Across the strip the items sit 3
    // pixels in from the control's edge: top 3 or bottom 100 - 3 = 97, and the same for left and
    // right.
    const Case cases[] = {
        {xtpTabPositionTop, CRect(0, 0, 208, 100),
         {CRect(2, 3, 72, 3 + h), CRect(72, 3, 142, 3 + h), CRect(142, 3, 202, 3 + h)}},
        {xtpTabPositionBottom, CRect(0, 0, 208, 100),
         {CRect(2, 97 - h, 72, 97), CRect(72, 97 - h, 142, 97), CRect(142, 97 - h, 202, 97)}},
        {xtpTabPositionLeft, CRect(0, 0, 100, 208),
         {CRect(3, 2, 3 + h, 72), CRect(3, 72, 3 + h, 142), CRect(3, 142, 3 + h, 202)}},
        {xtpTabPositionRight, CRect(0, 0, 100, 208),
         {CRect(97 - h, 2, 97, 72), CRect(97 - h, 72, 97, 142), CRect(97 - h, 142, 97, 202)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nPosition);
        m_paint.SetPosition(c.nPosition);
        m_host.m_rcControl = c.rcControl;
        m_host.Layout();
        EXPECT_EQ(ItemRects(), c.expected);
        // Compressed items keep their content length: they count as cut.
        EXPECT_EQ(m_host.GetItem(0)->GetContentLength(), 100);
        EXPECT_EQ(m_host.GetScrollOffset(), 0);
    }
}

TEST_F(TabLayoutTest, SelectingPastTheEndScrollsAndRemovingItemsScrollsBack)
{
    m_host.m_rcControl.SetRect(0, 0, 300, 40);
    AddItems({100, 100, 100, 100, 100, 100});
    // Six items of 100 on a 300-pixel strip overflow, so selecting the last one must scroll until
    // its right edge meets the header's right edge.
    m_host.SetCurSel(5);
    EXPECT_LT(m_host.GetScrollOffset(), 0);
    EXPECT_EQ(m_host.GetItem(5)->GetRect().right, m_host.GetHeaderRect().right);

    // Two items fewer: the offset rises so that no gap follows the last item.
    m_host.DeleteItem(0);
    m_host.DeleteItem(0);
    const int nMarginRight = m_paint.GetAppearanceSet()->GetHeaderMargin().right;
    EXPECT_LT(m_host.GetScrollOffset(), 0);
    // With four items (400 pixels) the strip still overflows, but the offset is pulled up so that
    // the last item ends exactly at the right margin instead of leaving empty space after it.
    EXPECT_EQ(m_host.GetItem(3)->GetRect().right, m_host.GetHeaderRect().right - nMarginRight);
    // Two more: the rest fits, the offset is back to 0.
    m_host.DeleteItem(0);
    m_host.DeleteItem(0);
    EXPECT_EQ(m_host.GetScrollOffset(), 0);
    // With 200 pixels of items, everything fits, the offset is reset, and the first item starts at
    // the left margin of 2.
    EXPECT_EQ(m_host.GetItem(0)->GetRect().left, 2);
}

TEST_F(TabLayoutTest, MultiRowStripsMoveTheSelectedRowNextToTheClient)
{
    m_paint.SetLayout(xtpTabLayoutMultiRow);
    m_host.m_rcControl.SetRect(0, 0, 200, 200);
    AddItems({60, 60, 60, 60, 60});
    const int h = ItemHeight();
    const int nRowStep = h - 2;  // rows overlap by 2 pixels
    // 191 pixels for the items: two rows, balanced to 2 and 3 items.
    ASSERT_EQ(m_host.GetRowTable().GetRowCount(), 2);
    // Two rows of height h overlapping by 2, plus the top margin of 3.
    EXPECT_EQ(m_host.GetHeaderRect().Height(), 2 * h - 2 + 3);
    struct Case
    {
        BOOL bKeepRowOrder;
        int nSelect;
        int nRowOfSelected;
    };
    // Without KeepRowOrder the selected item's row is always moved to row 0; with it, item 3 stays
    // in row 1, and only item 0, already in row 0, ends up there.
    const Case cases[] = {{FALSE, 3, 0}, {FALSE, 0, 0}, {TRUE, 3, 1}, {TRUE, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nSelect);
        m_paint.m_bKeepRowOrder = c.bKeepRowOrder;
        m_host.SetCurSel(c.nSelect);
        m_host.Layout();
        CXTPTabManagerItem* pSelected = m_host.GetSelectedItem();
        EXPECT_EQ(pSelected->GetRow(), c.nRowOfSelected);
        // Row 0 lies next to the client area, the other above it.
        EXPECT_EQ(pSelected->GetRect().top, 3 + nRowStep * (1 - c.nRowOfSelected));
    }
    // Justified rows fill the width; the last item takes the rounding.
    m_paint.m_bKeepRowOrder = TRUE;
    m_host.Layout();
    // Row 0 holds items 0 and 1 across 191 pixels: 191 / 2 gives 95 for item 0 (2 to 97), and item
    // 1 takes the other 96 (97 to 193).
    EXPECT_EQ(m_host.GetItem(0)->GetRect(), CRect(2, 3 + nRowStep, 97, 3 + nRowStep + h));
    EXPECT_EQ(m_host.GetItem(1)->GetRect(), CRect(97, 3 + nRowStep, 193, 3 + nRowStep + h));
    // Row 1's three items are justified too, so its last item also ends at 193.
    EXPECT_EQ(m_host.GetItem(4)->GetRect().right, 193);

    // One item a row: five rows overlapping by 2, plus the header margins.
    m_host.m_rcControl.SetRect(0, 0, 80, 200);
    m_host.Layout();
    ASSERT_EQ(m_host.GetRowTable().GetRowCount(), 5);
    EXPECT_EQ(m_host.GetHeaderRect().Height(), 5 * h - 4 * 2 + 3);
}

TEST(TabPaintManager, SizeToFitGivesTheSelectedItemTheWidestCaption)
{
    CXTPTabPaintManager paint;
    paint.SetLayout(xtpTabLayoutSelectedCaption);
    CTestTabHost host(&paint, CRect(0, 0, 600, 40));
    host.Add("A");
    host.Add("A much longer caption");
    host.SetCurSel(0);
    const int nSelected = host.GetItem(0)->GetLength();
    // Unselected: icon width + 8, with or without an icon.
    EXPECT_EQ(host.GetItem(1)->GetLength(), 16 + 8);
    host.SetCurSel(1);
    EXPECT_EQ(host.GetItem(1)->GetLength(), nSelected);
    EXPECT_EQ(host.GetItem(0)->GetLength(), 16 + 8);
    // Selection moves the full length to the newly selected item, and the length is larger than an
    // icon plus 24.
    EXPECT_GT(nSelected, 12 + 24);
}

TEST(TabPaintManager, ItemLengthBoundsAndFixedLengths)
{
    CXTPTabPaintManager paint;
    CTestTabHost host(&paint, CRect(0, 0, 900, 40));
    host.Add("A rather long caption for a tab");
    host.Add("B");
    const int nLong = host.GetItem(0)->GetLength();
    const int nShort = host.GetItem(1)->GetLength();
    EXPECT_GT(nLong, 50);
    EXPECT_LT(nShort, 50);
    struct Case
    {
        int nLayout;
        int nMin;
        int nMax;
        int nExpected0;
        int nExpected1;
    };
    // The minimum and maximum only clamp content lengths: a maximum of 50 cuts the long caption, a
    // minimum of 40 raises the short one, and a 0 leaves that side unbounded. The fixed layout
    // ignores both and uses the normal width 70 for every item.
    const Case cases[] = {
        {xtpTabLayoutContentLength, 0, 0, nLong, nShort},
        {xtpTabLayoutContentLength, 0, 50, 50, nShort},
        {xtpTabLayoutContentLength, 40, 0, nLong, 40},
        {xtpTabLayoutFixed, 0, 0, 70, 70},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nLayout);
        paint.SetLayout(c.nLayout);
        host.SetItemMetrics(CSize(70, 0), CSize(c.nMin, 0), CSize(c.nMax, 0));
        EXPECT_EQ(host.GetItem(0)->GetLength(), c.nExpected0);
        EXPECT_EQ(host.GetItem(1)->GetLength(), c.nExpected1);
    }
    CSize szNormal;
    CSize szMax;
    // Passing nullptr for the minimum is allowed; only the requested sizes are written back.
    host.GetItemMetrics(&szNormal, nullptr, &szMax);
    EXPECT_EQ(szNormal, CSize(70, 0));
}

TEST(TabPaintManager, RowHeightFollowsTheFontAndTheIcons)
{
    CXTPTabPaintManager paint;
    CTestTabHost host(&paint);
    CXTPTabAppearanceSet* pSet = paint.GetAppearanceSet();
    paint.m_rcButtonMargin.SetRect(0, 2, 0, 3);
    paint.m_bShowIcons = FALSE;
    const int nText = pSet->m_nItemTextHeight;
    EXPECT_GE(nText, 18);
    // Without icons the row height is the text height plus the button margin's top 2 and bottom 3.
    EXPECT_EQ(pSet->GetItemHeight(&host), nText + 5);
    paint.m_bShowIcons = TRUE;
    paint.m_szIcon = CSize(32, 32);
    // A 32-pixel icon with 5 of margin plus 4 more exceeds the text row, and the taller of the two
    // wins.
    EXPECT_EQ(pSet->GetItemHeight(&host), std::max(nText + 5, 5 + 32 + 4));
}

TEST(TabPaintManager, AppearanceNumbersChooseTheirSetsAndColourStyles)
{
    struct Case
    {
        int nAppearance;
        int nColorStyle;
        int nMask;
    };
    // Appearance 11 and -1 fall back to the same colour style and supported-style mask as
    // appearance 0, yet GetAppearance still reports the number that was asked for.
    const Case cases[] = {{0, 1, 13}, {1, 1, 13}, {2, 1, 7}, {3, 4, 21}, {4, 2, 31}, {5, 2, 7},
                          {6, 2, 7},  {7, 2, 7},  {8, 1, 5}, {9, 4, 21}, {10, 32, 32}, {11, 1, 13}, {-1, 1, 13}};
    CXTPTabPaintManager paint;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nAppearance);
        CXTPTabAppearanceSet* pSet = paint.SetAppearance(c.nAppearance);
        EXPECT_EQ(paint.GetAppearance(), c.nAppearance);
        EXPECT_EQ(paint.GetColor(), c.nColorStyle);
        EXPECT_EQ(pSet->GetSupportedColorStyles(), c.nMask);
        EXPECT_EQ(pSet->GetPaintManager(), &paint);
        EXPECT_EQ(paint.GetColorSet()->GetPaintManager(), &paint);
    }
    // Unknown colour styles get style 1's set; the number asked is kept.
    EXPECT_NE(dynamic_cast<CXTPTabColorSetStyle1*>(paint.SetColor(3)), nullptr);
    EXPECT_EQ(paint.GetColor(), 3);
    EXPECT_NE(dynamic_cast<CXTPTabColorSetXPScheme*>(paint.SetColor(4)), nullptr);
    // A null set changes nothing.
    CXTPTabColorSet* pBefore = paint.GetColorSet();
    // SetColorSet returns the current set, so passing null returns the set that was already in
    // place.
    EXPECT_EQ(paint.SetColorSet(nullptr), pBefore);
}

TEST(TabPaintManager, StackedBarsLeaveTheClientAreaUnderTheSelectedBar)
{
    CXTPTabPaintManager paint;
    paint.SetAppearance(xtpTabAppearanceStackedBars);
    CTestTabHost host(&paint, CRect(0, 0, 200, 300));
    host.Add("A");
    host.Add("B");
    host.Add("C");
    const int h = paint.GetAppearanceSet()->GetItemHeight(&host);
    struct Case
    {
        int nSelect;
        CRect expectedClient;
        int nTopOfC;
    };
    // Bars above the selected one stack from the top, the client area takes the space under the
    // selected bar, and the rest stack at the bottom. With C selected, all three bars sit on top
    // and the client runs from 1 + 3h to 299. With A selected, B and C fill the last 2h, so C's
    // top is 300 - h.
    const Case cases[] = {
        {2, CRect(1, 1 + 3 * h, 199, 299), 1 + 2 * h},
        {0, CRect(1, 1 + h, 199, 300 - 2 * h), 300 - 2 * h + h},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nSelect);
        host.SetCurSel(c.nSelect);
        // Stacked bars have no header strip; the bars replace it.
        EXPECT_TRUE(host.GetHeaderRect().IsRectEmpty());
        EXPECT_EQ(host.GetClientRect(), c.expectedClient);
        EXPECT_EQ(host.GetItem(2)->GetRect().top, c.nTopOfC);
    }
}

TEST(TabPaintManager, TintColoursAndFonts)
{
    CXTPTabPaintManager paint;
    const COLORREF tints[8] = {0xE4A88A, 0x75DBFF, 0x9FCDBD, 0x9F9EF0, 0xE1A6BA, 0xB4BF9A, 0x83B6F7, 0xC0ABD8};
    // Eight consecutive values starting at 0x1000000 map, in order, to the fixed tint table.
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(paint.GetTintColor(0x1000000 + i), tints[i]) << i;

    LOGFONTA lf = {};
    lf.lfHeight = -8;
    std::strcpy(lf.lfFaceName, "Tahoma");
    paint.SetFontIndirect(&lf);
    LOGFONTA normal = {};
    LOGFONTA bold = {};
    LOGFONTA vertical = {};
    paint.GetFont(FALSE, FALSE)->GetLogFont(&normal);
    paint.GetFont(TRUE, FALSE)->GetLogFont(&bold);
    paint.GetFont(FALSE, TRUE)->GetLogFont(&vertical);
    EXPECT_EQ(normal.lfWeight, FW_NORMAL);
    EXPECT_EQ(bold.lfWeight, FW_BOLD);
    // The vertical font is turned 270 degrees (GDI tenths of a degree) and gets a larger height
    // than the normal font.
    EXPECT_EQ(vertical.lfEscapement, 2700);
    EXPECT_EQ(vertical.lfOrientation, 900);
    EXPECT_EQ(vertical.lfHeight, -11);
    // A null font changes nothing.
    paint.SetFontIndirect(nullptr);
    // After a null font, the font created from the earlier LOGFONT remains.
    EXPECT_NE(paint.GetFont(FALSE, FALSE)->GetSafeHandle(), nullptr);
}

TEST_F(TabLayoutTest, RotatedItemsTakeARowHeightAlongTheStripFromTheClientSide)
{
    m_paint.SetLayout(xtpTabLayoutRotated);
    AddItems({50, 80});
    const int h = ItemHeight();
    struct Case
    {
        int nPosition;
        CRect rcControl;
        CRect expected0;
        CRect expected1;
    };
    // The header is as deep as the longest item plus the margins (3 and 0).
    const Case cases[] = {
        {xtpTabPositionTop, CRect(0, 0, 300, 200), CRect(2, 83 - 50, 2 + h, 83), CRect(2 + h, 3, 2 + 2 * h, 83)},
        {xtpTabPositionBottom, CRect(0, 0, 300, 200), CRect(2, 117, 2 + h, 167), CRect(2 + h, 117, 2 + 2 * h, 197)},
        {xtpTabPositionLeft, CRect(0, 0, 200, 300), CRect(33, 2, 83, 2 + h), CRect(3, 2 + h, 83, 2 + 2 * h)},
        {xtpTabPositionRight, CRect(0, 0, 200, 300), CRect(117, 2, 167, 2 + h), CRect(117, 2 + h, 197, 2 + 2 * h)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nPosition);
        m_paint.SetPosition(c.nPosition);
        m_host.m_rcControl = c.rcControl;
        m_host.Layout();
        EXPECT_EQ(m_host.GetItem(0)->GetRect(), c.expected0);
        EXPECT_EQ(m_host.GetItem(1)->GetRect(), c.expected1);
        EXPECT_EQ(m_host.GetItemsLength(), 2 * h);
    }
}

TEST(TabPaintManager, BoldSelectedItemsOnlyWhileTheStripIsActive)
{
    CXTPTabPaintManager paint;
    CTestTabHost host(&paint, CRect(0, 0, 600, 40));
    host.Add("Wide caption");
    host.Add("Wide caption");
    host.SetCurSel(0);
    // Two identical captions give equal lengths until bold selection is on.
    EXPECT_EQ(host.GetItem(0)->GetLength(), host.GetItem(1)->GetLength());
    paint.m_bBoldSelected = TRUE;
    host.Layout();
    EXPECT_GT(host.GetItem(0)->GetLength(), host.GetItem(1)->GetLength());
    // An inactive strip drops the bold font, so the selected item goes back to the unselected
    // length.
    host.SetActive(FALSE);
    EXPECT_EQ(host.GetItem(0)->GetLength(), host.GetItem(1)->GetLength());
}
