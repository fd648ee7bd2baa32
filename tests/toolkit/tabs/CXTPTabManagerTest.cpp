/*
 * Tests CXTPTabManager's item list, keyboard handling, scrolling, tooltips and modal mouse loops
 * through a CTestTabHost. The host is bound to a paint manager whose appearance gives items a
 * fixed length. PerformClick, TrackClick and the scroll-button hold each run their own message
 * loop, so the tests post mouse, key and WM_APP messages to a hidden window before starting a
 * loop, and m_onApp runs test code inside it. The loop tests check that deletions made mid-loop
 * leave order, selection, events and capture consistent, and that a posted quit message is posted
 * again after a loop ends.
 */
#include "CXTPTabManager.h"

#include "CXTPDrawKit.h"
#include "CXTPTabPaintManager.h"
#include "FrameworkTestHelpers.h"
#include "TabTestHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A strip of items 60 pixels long in a hidden window's coordinates.
class TabManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fixed lengths make item rectangles predictable, for example two 100-pixel items filling
        // exactly 200 pixels in the tooltip test.
        m_paint.SetAppearanceSet(new CFixedLengthAppearance());
        ASSERT_TRUE(m_wnd.CreateTestWindow(FALSE));
    }
    void TearDown() override
    {
        // A failed loop test may leave capture on the window. Releasing it here keeps the next
        // test's loops from starting with stale capture.
        if (::GetCapture() == m_wnd.GetSafeHwnd())
            ::ReleaseCapture();
        m_wnd.DestroyWindow();
        // Pumping after DestroyWindow drains anything still queued, so posted messages cannot
        // reach the next test.
        PumpUntilIdle();
    }
    void AddItems(std::initializer_list<const char*> captions, int nLength = 60)
    {
        for (const char* caption : captions)
            m_host.Add(caption, nLength);
    }
    void Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { m_wnd.PostMessage(message, wParam, lParam); }
    CPoint ItemCentre(int nIndex) { return Centre(m_host.GetItem(nIndex)->GetRect()); }

    CXTPTabPaintManager m_paint;
    // Declared after m_paint, so the paint manager is built first and is destroyed after the host
    // that points at it.
    CTestTabHost m_host{&m_paint};
    CTabTestWnd m_wnd;
};

} // namespace

TEST_F(TabManagerTest, DeletingTheSelectedItemSelectsTheOneInItsPlace)
{
    struct Case
    {
        int nSelect;
        int nDelete;
        const char* expectedSelection;  // null: nothing
    };
    // Each case rebuilds A B C and selects nSelect before deleting nDelete.
    const Case cases[] = {
        {2, 2, "B"},      // the last item: the new last one
        {1, 1, "C"},      // the item that moved into its place
        {0, 1, "A"},      // another item: the selection stays
        {0, 5, "A"},      // out of range: nothing happens
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nDelete);
        m_host.DeleteAllItems();
        AddItems({"A", "B", "C"});
        m_host.SetCurSel(c.nSelect);
        // DeleteItem returns TRUE only for an index in range. Index 5 of three items returns FALSE
        // and changes nothing.
        EXPECT_EQ(m_host.DeleteItem(c.nDelete), c.nDelete < 3);
        ASSERT_NE(m_host.GetSelectedItem(), nullptr);
        EXPECT_STREQ(m_host.GetSelectedItem()->GetCaption(), c.expectedSelection);
    }
    m_host.DeleteAllItems();
    AddItems({"A"});
    m_host.SetCurSel(0);
    EXPECT_TRUE(m_host.DeleteItem(0));
    // Deleting the only item leaves no selection, and GetCurSel then reports -1.
    EXPECT_EQ(m_host.GetSelectedItem(), nullptr);
    EXPECT_EQ(m_host.GetCurSel(), -1);
}

TEST_F(TabManagerTest, AddingOutsideTheArrayAppendsAndTintsCycleThroughEight)
{
    AddItems({"A", "B"});
    // Both -1 and 10 lie outside the array, so they append, while 0 inserts at the front. The loop
    // below checks that indices are renumbered after each insert.
    m_host.AddItem(-1, nullptr)->SetCaption("C");
    m_host.AddItem(10, nullptr)->SetCaption("D");
    m_host.AddItem(0, nullptr)->SetCaption("Z");
    EXPECT_EQ(m_host.Order(), "Z A B C D");
    for (int i = 0; i < m_host.GetItemCount(); i++)
        EXPECT_EQ(m_host.GetItem(i)->GetIndex(), i);

    // A second strip on the same paint manager continues the cycle.
    CTestTabHost other(&m_paint);
    // The tint counter belongs to the paint manager, not the host. A, B, C, D and Z used tints 0
    // to 4, so this item takes 5, two more take 6 and 7, and the ninth wraps back to 0.
    CXTPTabManagerItem* pSixth = other.AddItem(-1);
    other.AddItem(-1);
    other.AddItem(-1);
    CXTPTabManagerItem* pNinth = other.AddItem(-1);
    EXPECT_EQ(m_host.GetItem(1)->GetColorValue(), 0x1000000u);  // "A", the first added
    EXPECT_EQ(pSixth->GetColorValue(), 0x1000005u);
    EXPECT_EQ(pNinth->GetColorValue(), 0x1000000u);
    EXPECT_EQ(pNinth->GetColor(), 0xE4A88Au);  // the first tint, blue
}

TEST_F(TabManagerTest, ScrollStepsTwentyPixelsAndNeverGoesPositive)
{
    m_host.m_rcControl.SetRect(0, 0, 0, 0);  // no layout correction
    struct Case
    {
        int nFrom;
        BOOL bNext;
        int nExpected;
    };
    // Scroll moves 20 pixels, negative for next and toward zero for previous, and it clamps at 0.
    // So -10 back gives 0 rather than 10, -40 back gives -20, and 0 back stays at 0.
    const Case cases[] = {{-10, FALSE, 0}, {0, TRUE, -20}, {-40, FALSE, -20}, {0, FALSE, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nFrom);
        m_host.SetScrollOffset(c.nFrom);
        m_host.Scroll(c.bNext);
        EXPECT_EQ(m_host.GetScrollOffset(), c.nExpected);
    }
    // SetScrollOffset clamps a positive offset to 0 by itself.
    m_host.SetScrollOffset(30);
    EXPECT_EQ(m_host.GetScrollOffset(), 0);
}

TEST_F(TabManagerTest, ArrowKeysFollowTheStripAndMirrorInRightToLeftWindows)
{
    CTabTestWnd rtl;
    // WS_EX_LAYOUTRTL mirrors the window. PerformKeyDown reads the direction from the window it is
    // given, which is why Left moves forward there.
    ASSERT_TRUE(rtl.CreateTestWindow(FALSE, WS_EX_LAYOUTRTL));
    struct Case
    {
        int nPosition;
        bool bRtl;
        UINT nKey;
        int nExpected;  // selection after the key, starting at 1
        BOOL bHandled;
    };
    // Every case starts at item 1 of four. On a top strip Left and Right move while Up and Down
    // are swallowed, on a left strip the roles swap, Home and End jump to 0 and 3, and Space is
    // not handled.
    const Case cases[] = {
        {xtpTabPositionTop, false, VK_RIGHT, 2, TRUE},
        {xtpTabPositionTop, false, VK_LEFT, 0, TRUE},
        {xtpTabPositionTop, true, VK_LEFT, 2, TRUE},
        {xtpTabPositionTop, false, VK_DOWN, 1, TRUE},   // across the strip: handled, nothing moves
        {xtpTabPositionLeft, false, VK_LEFT, 1, TRUE},
        {xtpTabPositionLeft, false, VK_DOWN, 2, TRUE},
        {xtpTabPositionLeft, false, VK_UP, 0, TRUE},
        {xtpTabPositionTop, false, VK_HOME, 0, TRUE},
        {xtpTabPositionTop, false, VK_END, 3, TRUE},
        {xtpTabPositionTop, false, VK_SPACE, 1, FALSE},
    };
    AddItems({"A", "B", "C", "D"});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nKey);
        m_paint.SetPosition(c.nPosition);
        m_host.SetCurSel(1);
        EXPECT_EQ(m_host.PerformKeyDown(c.bRtl ? rtl.GetSafeHwnd() : m_wnd.GetSafeHwnd(), c.nKey), c.bHandled);
        EXPECT_EQ(m_host.GetCurSel(), c.nExpected);
    }
    // Disabled and hidden items are skipped.
    m_paint.SetPosition(xtpTabPositionTop);
    // With C disabled, Right from B skips it and lands on D at index 3.
    m_host.GetItem(2)->SetEnabled(FALSE);
    m_host.SetCurSel(1);
    m_host.PerformKeyDown(m_wnd.GetSafeHwnd(), VK_RIGHT);
    EXPECT_EQ(m_host.GetCurSel(), 3);
    m_host.DeleteAllItems();
    // With no items, even Home is reported as not handled.
    EXPECT_FALSE(m_host.PerformKeyDown(m_wnd.GetSafeHwnd(), VK_HOME));
    rtl.DestroyWindow();
}

TEST_F(TabManagerTest, ItemsGetCloseButtonsOnlyWhileTheModeShowsThem)
{
    AddItems({"A"});
    // The mode applies when an item is added. A was added before the mode was set and C after it
    // was hidden, so only B carries a button, and hiding the mode does not remove it.
    m_host.SetItemCloseButtonMode(ButtonAlways);
    AddItems({"B"});
    m_host.SetItemCloseButtonMode(ButtonHidden);
    AddItems({"C"});
    EXPECT_TRUE(m_host.GetItem(0)->GetButtons().empty());
    ASSERT_EQ(m_host.GetItem(1)->GetButtons().size(), 1u);
    // B's single button is the close button, points back at B and carries the tooltip "Close".
    EXPECT_EQ(m_host.GetItem(1)->GetButtons()[0]->GetId(), static_cast<UINT>(xtpTabNavigateButtonClose));
    EXPECT_EQ(m_host.GetItem(1)->GetButtons()[0]->GetItem(), m_host.GetItem(1));
    EXPECT_STREQ(m_host.GetItem(1)->GetButtons()[0]->GetTooltip(), "Close");
    EXPECT_TRUE(m_host.GetItem(2)->GetButtons().empty());
}

TEST_F(TabManagerTest, TooltipsOfTruncatedItemsOnly)
{
    // The compressed layout squeezes items to fit, so they become truncated as soon as the shared
    // length drops below their total.
    m_paint.SetLayout(xtpTabLayoutCompressed);
    AddItems({"A", "B"}, 100);
    m_host.GetItem(0)->SetTooltip("tip A");
    m_host.GetItem(1)->SetTooltip("tip B");
    struct Case
    {
        int nAvailable;  // the length the two items share
        INT_PTR nExpected;
    };
    // Two 100-pixel items fit exactly in 200, so there is no tooltip (-1). At 199 they are
    // squeezed, and the hit test on item 0 returns its index 0.
    const Case cases[] = {{200, -1}, {199, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nAvailable);
        m_host.m_rcControl.SetRect(0, 0, c.nAvailable + 8, 40);  // header margins 2 and 6
        m_host.Layout();
        TTTOOLINFOA ti = {};
        ti.cbSize = sizeof(ti);
        EXPECT_EQ(m_host.PerformToolHitTest(m_wnd.GetSafeHwnd(), ItemCentre(0), &ti), c.nExpected);
        if (c.nExpected >= 0)
        {
            EXPECT_STREQ(ti.lpszText, "tip A");
            EXPECT_EQ(CRect(ti.rect), m_host.GetItem(0)->GetRect());
        }
        // std::free accepts the null that remains when no text was filled in.
        std::free(ti.lpszText);
    }
    // Switching m_nToolTipMode to never suppresses the tooltip even though the layout still
    // truncates item 0.
    m_paint.m_nToolTipMode = xtpTabToolTipNever;
    TTTOOLINFOA ti = {};
    ti.cbSize = sizeof(ti);
    EXPECT_EQ(m_host.PerformToolHitTest(m_wnd.GetSafeHwnd(), ItemCentre(0), &ti), -1);
}

TEST_F(TabManagerTest, DraggingSwapsItemsAndClicksTheDraggedOne)
{
    struct Case
    {
        std::vector<UINT> ending;  // what ends the drag after the moves
        const char* expectedOrder;
    };
    // Moving A over C swaps the two, giving C B A. Every ending, including Esc and WM_CANCELMODE,
    // keeps that swap, clicks A once and releases capture.
    const Case cases[] = {
        {{WM_LBUTTONUP}, "C B A"},
        {{WM_KEYDOWN}, "C B A"},      // Esc: the swaps made stay
        {{WM_CANCELMODE}, "C B A"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ending[0]);
        m_host.DeleteAllItems();
        m_host.m_events.clear();
        AddItems({"A", "B", "C"});
        m_host.SetCurSel(1);
        const CPoint ptA = ItemCentre(0);
        Post(WM_MOUSEMOVE, 0, PointParam(ItemCentre(2)));
        Post(WM_KEYDOWN, 'X');  // other keys are dropped
        Post(c.ending[0], c.ending[0] == WM_KEYDOWN ? VK_ESCAPE : 0);
        // Pressing on A starts the drag loop, and PerformClick returns TRUE once one of the posted
        // endings stops it.
        EXPECT_TRUE(m_host.PerformClick(m_wnd.GetSafeHwnd(), ptA));
        EXPECT_EQ(m_host.Order(), c.expectedOrder);
        EXPECT_EQ(m_host.m_events, std::vector<std::string>({"click A"}));
        EXPECT_STREQ(m_host.GetSelectedItem()->GetCaption(), "A");
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

TEST_F(TabManagerTest, ClickTrackingClicksOnlyWhenReleasedOverTheItem)
{
    m_host.SetAllowReorder(FALSE);
    m_paint.m_bSelectOnButtonDown = FALSE;
    AddItems({"A", "B"});
    struct Case
    {
        CPoint ptRelease;  // offset from item B's centre
        std::vector<std::string> expected;
    };
    // A release 500 pixels below B's centre is outside the item, so the loop ends without a click.
    const Case cases[] = {{CPoint(0, 0), {"click B"}}, {CPoint(0, 500), {}}};
    for (const Case& c : cases)
    {
        m_host.m_events.clear();
        const CPoint pt = ItemCentre(1) + c.ptRelease;
        Post(WM_MOUSEMOVE, 0, PointParam(pt));
        Post(WM_LBUTTONUP, 0, PointParam(pt));
        EXPECT_TRUE(m_host.PerformClick(m_wnd.GetSafeHwnd(), ItemCentre(1)));
        EXPECT_EQ(m_host.m_events, c.expected);
        // The pressed item is cleared whether or not the click fired.
        EXPECT_EQ(m_host.GetPressedItem(), nullptr);
    }
    // Selecting on button down clicks at once.
    m_paint.m_bSelectOnButtonDown = TRUE;
    m_host.m_events.clear();
    // Nothing is posted here: with select on button down, the click happens inside PerformClick
    // before any loop needs a release.
    EXPECT_TRUE(m_host.PerformClick(m_wnd.GetSafeHwnd(), ItemCentre(0)));
    EXPECT_EQ(m_host.m_events, std::vector<std::string>({"click A"}));
}

TEST_F(TabManagerTest, DeletingThePressedItemDuringTheClickLoopDropsTheClick)
{
    m_host.SetAllowReorder(FALSE);
    m_paint.m_bSelectOnButtonDown = FALSE;
    m_host.Add("A", 60);
    CCountedItem* pItem = new CCountedItem();
    pItem->SetCaption("B");
    pItem->SetData(reinterpret_cast<void*>(static_cast<INT_PTR>(60)));
    m_host.AddItem(-1, pItem);
    const CPoint pt = ItemCentre(1);
    // Starts as pItem, so the check below fails if the handler never ran.
    CXTPTabManagerItem* pPressedInside = pItem;
    m_wnd.m_onApp = [&] {
        EXPECT_EQ(m_host.GetPressedItem(), pItem);
        // Deleting the pressed item inside the loop must clear GetPressedItem at once, so the
        // release that follows clicks nothing.
        m_host.DeleteItem(1);
        pPressedInside = m_host.GetPressedItem();
    };
    Post(WM_APP);
    Post(WM_MOUSEMOVE, 0, PointParam(pt));
    Post(WM_LBUTTONUP, 0, PointParam(pt));
    EXPECT_TRUE(m_host.PerformClick(m_wnd.GetSafeHwnd(), pt));
    EXPECT_EQ(pPressedInside, nullptr);
    EXPECT_TRUE(m_host.m_events.empty());
    EXPECT_EQ(m_host.Order(), "A");
    // The loop's hold was the last reference.
    EXPECT_EQ(CCountedItem::s_nLive, 0);
}

TEST_F(TabManagerTest, DeletingItemsDuringADragKeepsTheStripConsistent)
{
    struct Case
    {
        int nDelete;  // index deleted while dragging item 0 ("A"); "B" is selected
        const char* expectedOrder;
        std::vector<std::string> expectedEvents;
        const char* expectedSelection;
    };
    const Case cases[] = {
        {0, "B C", {}, "B"},             // the dragged item: no click
        {1, "A C", {"click A"}, "A"},    // the saved selection: not put back
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nDelete);
        m_host.DeleteAllItems();
        m_host.m_events.clear();
        AddItems({"A", "B", "C"});
        m_host.SetCurSel(1);
        // The deletion runs inside the drag loop, after the press on A and before the move toward
        // C and the release.
        m_wnd.m_onApp = [&] { m_host.DeleteItem(c.nDelete); };
        Post(WM_APP);
        Post(WM_MOUSEMOVE, 0, PointParam(ItemCentre(2)));
        Post(WM_LBUTTONUP);
        EXPECT_TRUE(m_host.PerformClick(m_wnd.GetSafeHwnd(), ItemCentre(0)));
        EXPECT_EQ(m_host.Order(), c.expectedOrder);
        EXPECT_EQ(m_host.m_events, c.expectedEvents);
        ASSERT_NE(m_host.GetSelectedItem(), nullptr);
        EXPECT_STREQ(m_host.GetSelectedItem()->GetCaption(), c.expectedSelection);
    }
}

TEST_F(TabManagerTest, EveryLoopRepostsQuitAndEnds)
{
    // Three 100-pixel items overflow a 200-pixel control, so the right scroll button gets a
    // rectangle for the third case.
    m_host.m_rcControl.SetRect(0, 0, 200, 40);
    m_host.SetItemCloseButtonMode(ButtonAlways);
    AddItems({"A", "B", "C"}, 100);
    struct Case
    {
        const char* name;
        std::function<void()> start;
    };
    const Case cases[] = {
        {"drag", [&] { m_host.PerformClick(m_wnd.GetSafeHwnd(), ItemCentre(0)); }},
        {"click", [&] { m_host.TrackClick(m_wnd.GetSafeHwnd(), ItemCentre(0), m_host.GetItem(0)); }},
        {"scroll button",
         [&] {
             CXTPTabNavigateButton* pButton = m_host.FindNavigateButton(xtpTabNavigateButtonRight);
             ASSERT_FALSE(pButton->GetRect().IsRectEmpty());
             m_host.PerformClick(m_wnd.GetSafeHwnd(), Centre(pButton->GetRect()));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_host.m_events.clear();
        ::PostQuitMessage(7);
        // The WM_QUIT posted just before is picked up by the loop this starts. The loop must end
        // and post it again, so that TakeQuitMessage finds exit code 7.
        c.start();
        EXPECT_EQ(TakeQuitMessage(), 7);
        EXPECT_EQ(::GetCapture(), nullptr);
        // Each loop quits before any move, so the order is unchanged.
        EXPECT_EQ(m_host.Order(), "A B C");
        PumpUntilIdle();
    }
}

namespace {

// Shared with the timer callback, which has no other way to receive the button and the start time.
CXTPTabNavigateButton* s_pHeldButton = nullptr;
DWORD s_dwHoldStart = 0;

// A timer of the held-button test: releases the mouse button once the held
// button is disabled.
void CALLBACK ReleaseAtTheEnd(HWND hWnd, UINT, UINT_PTR nID, DWORD)
{
    // Keeps waiting while the button is still enabled, for at most 30000 ms after the hold began.
    // Subtracting the DWORD tick counts gives the right elapsed time even across wraparound.
    if (s_pHeldButton->IsEnabled() && ::GetTickCount() - s_dwHoldStart < 30000)
        return;
    ::KillTimer(hWnd, nID);
    ::PostMessageA(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 300));
}

} // namespace

TEST_F(TabManagerTest, HoldingAScrollButtonScrollsUntilTheEnd)
{
    // Six 100-pixel items in a 300-pixel control leave more than 200 pixels to scroll, which the
    // nEnd check below expects.
    m_host.m_rcControl.SetRect(0, 0, 300, 40);
    AddItems({"A", "B", "C", "D", "E", "F"}, 100);
    CXTPTabNavigateButton* pRight = m_host.FindNavigateButton(xtpTabNavigateButtonRight);
    CXTPTabNavigateButton* pLeft = m_host.FindNavigateButton(xtpTabNavigateButtonLeft);
    ASSERT_FALSE(pRight->GetRect().IsRectEmpty());
    EXPECT_TRUE(pRight->IsEnabled());
    EXPECT_FALSE(pLeft->IsEnabled());

    // The pointer leaves the button at once; the button is released
    // outside it once the strip has reached its end (or, on a machine too
    // busy for that, after 30 s).
    std::vector<int> offsets;
    // Each relayout records the offset, giving one sample per scroll tick.
    m_host.m_onReposition = [&] { offsets.push_back(m_host.GetScrollOffset()); };
    Post(WM_MOUSEMOVE, 0, PointParam(CPoint(5, 300)));
    s_pHeldButton = pRight;
    s_dwHoldStart = ::GetTickCount();
    ::SetTimer(m_wnd.GetSafeHwnd(), 1, 50, ReleaseAtTheEnd);
    m_host.PerformClick(m_wnd.GetSafeHwnd(), Centre(pRight->GetRect()));
    m_host.m_onReposition = nullptr;

    ASSERT_GE(offsets.size(), 3u);
    // Each tick moves 20 pixels until the layout stops the strip at its
    // end; then the button is disabled and the ticks stop.
    const int nEnd = offsets.back();
    for (size_t i = 1; i < offsets.size(); i++)
    {
        const int nStep = offsets[i - 1] - offsets[i];
        // A step is 0 for a relayout without movement, 20 for one tick, or a final shorter step
        // where the layout clamps at the end. For example, an offset of -220 clamped to -230 is a
        // step of 10.
        EXPECT_TRUE(nStep == 0 || nStep == 20 || (offsets[i] == nEnd && nStep < 20))
            << i << ": " << offsets[i - 1] << " to " << offsets[i];
    }
    EXPECT_LT(nEnd, -200);
    EXPECT_FALSE(pRight->IsEnabled());
    EXPECT_TRUE(pLeft->IsEnabled());
    EXPECT_FALSE(pRight->IsPressed());
    const CRect rcHeader = m_host.GetHeaderRect();
    // The last item ends inside the header and within 40 pixels of its right edge, so the strip
    // stopped at its end rather than short of it.
    EXPECT_LE(m_host.GetItem(5)->GetRect().right, rcHeader.right);
    EXPECT_GT(m_host.GetItem(5)->GetRect().right, rcHeader.right - 40);
    EXPECT_TRUE(m_host.m_events.empty());
}

TEST_F(TabManagerTest, DisabledScrollButtonSwallowsTheClick)
{
    m_host.m_rcControl.SetRect(0, 0, 300, 40);
    AddItems({"A", "B", "C", "D"}, 100);
    CXTPTabNavigateButton* pLeft = m_host.FindNavigateButton(xtpTabNavigateButtonLeft);
    ASSERT_FALSE(pLeft->GetRect().IsRectEmpty());
    ASSERT_FALSE(pLeft->IsEnabled());
    // A disabled button is not hit, so PerformClick returns FALSE and neither scrolls nor reports
    // an event.
    EXPECT_EQ(m_host.HitTestNavigateButton(Centre(pLeft->GetRect()), FALSE), nullptr);
    EXPECT_FALSE(m_host.PerformClick(m_wnd.GetSafeHwnd(), Centre(pLeft->GetRect())));
    EXPECT_TRUE(m_host.m_events.empty());
    EXPECT_EQ(m_host.GetScrollOffset(), 0);
}

TEST_F(TabManagerTest, ItemCloseButtonExecutesAndMayGoWithItsItemDuringTheLoop)
{
    m_host.m_rcControl.SetRect(0, 0, 400, 40);
    m_host.SetItemCloseButtonMode(ButtonAlways);
    AddItems({"A", "B"}, 100);
    // Item buttons are placed when the item is painted.
    CTabCanvas canvas(400, 40);
    m_paint.PaintTabStrip(&m_host, canvas.GetDC(), m_host.m_rcControl);
    CXTPTabNavigateButton* pClose = m_host.GetItem(1)->GetButtons()[0];
    // The rectangle used here exists only after the PaintTabStrip call above.
    const CPoint pt = Centre(pClose->GetRect());
    ASSERT_EQ(m_host.HitTestNavigateButton(pt, FALSE), pClose);

    Post(WM_LBUTTONUP, 0, PointParam(pt));
    // A press and release on the close button execute it once. The event names the button, not a
    // click on B.
    m_host.PerformClick(m_wnd.GetSafeHwnd(), pt);
    EXPECT_EQ(m_host.m_events, std::vector<std::string>({"execute 2"}));

    // The item leaves while its close button is held.
    m_host.m_events.clear();
    // B and its close button are deleted while the button is held. The release must then execute
    // nothing, and the loop must still release capture.
    m_wnd.m_onApp = [&] { m_host.DeleteItem(1); };
    Post(WM_APP);
    Post(WM_LBUTTONUP, 0, PointParam(pt));
    m_host.PerformClick(m_wnd.GetSafeHwnd(), pt);
    EXPECT_TRUE(m_host.m_events.empty());
    EXPECT_EQ(m_host.Order(), "A");
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(TabManagerTest, HotTrackingFollowsThePointerInTheActiveWindow)
{
    // Hot tracking needs an active window, so a second, visible window is brought to the
    // foreground. The hidden fixture window stands in for an inactive one.
    CTabTestWnd visible;
    ASSERT_TRUE(visible.CreateTestWindow(TRUE));
    m_paint.m_bHotTracking = TRUE;
    AddItems({"A", "B"});
    const HWND hWnd = visible.GetSafeHwnd();
    ASSERT_TRUE(MakeForeground(hWnd));
    m_host.PerformMouseMove(hWnd, ItemCentre(1));
    EXPECT_EQ(m_host.GetHighlightedItem(), m_host.GetItem(1));
    m_host.PerformMouseMove(hWnd, ItemCentre(0));
    EXPECT_EQ(m_host.GetHighlightedItem(), m_host.GetItem(0));
    // (-1, -1) lies outside every item, so nothing is hot.
    m_host.PerformMouseMove(hWnd, CPoint(-1, -1));
    EXPECT_EQ(m_host.GetHighlightedItem(), nullptr);
    // Deleting the hot item clears it.
    m_host.PerformMouseMove(hWnd, ItemCentre(1));
    m_host.DeleteItem(1);
    EXPECT_EQ(m_host.GetHighlightedItem(), nullptr);
    // A window that is not active has nothing hot.
    m_host.PerformMouseMove(hWnd, ItemCentre(0));
    ASSERT_EQ(m_host.GetHighlightedItem(), m_host.GetItem(0));
    // The same point passed with the inactive hidden window clears the hot item.
    m_host.PerformMouseMove(m_wnd.GetSafeHwnd(), ItemCentre(0));
    EXPECT_EQ(m_host.GetHighlightedItem(), nullptr);
    visible.DestroyWindow();
}
