/*
 * Tests a gallery control on a hosted toolbar: how items are laid out under a label, the order of
 * preview notifications, keyboard and wheel scrolling, the scroll bar's modal tracking loops,
 * accessibility and property persistence. CRecordingGallery logs every DoScroll call and runs a
 * per-test hook. Tests use that hook to inject the next mouse input or message from inside the
 * tracking loop, so a whole drag or held-arrow gesture plays out deterministically. The fixture
 * builds the same 30-item gallery for every test and checks it through the site's recorded
 * notification codes.
 */
#include "CXTPControlGallery.h"

#include "CArchive.h"
#include "CXTPPropExchangeArchive.h"

#include "CXTPControlGalleryPaintManager.h"
#include "CXTPControls.h"
#include "CXTPPaintManager.h"
#include "FrameworkTestHelpers.h"
#include "HostedControlsTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Used both as the gallery's control id and as the only command id the site should receive after a
// click.
const int kGalleryId = 500;

// Target of the first injected move in the thumb-drag tests; set before each timer is started.
CPoint s_ptFirstMove;
// Thread-timer callback that does nothing until some window holds the capture, that is, until the
// drag loop is running. It then kills itself by the id it was given and sends exactly one move.
void CALLBACK SendFirstMove(HWND, UINT, UINT_PTR nID, DWORD)
{
    if (::GetCapture() == nullptr)
        return;
    ::KillTimer(nullptr, nID);
    SendHostMouse(MOUSEEVENTF_MOVE, s_ptFirstMove);
}

// A gallery that records the scroll codes of its bar and lets a test act
// on each, inside the tracking loops.
class CRecordingGallery : public CXTPControlGallery
{
public:
    // The base scroll runs first, so the recorded position and anything the hook reads reflect the
    // scroll just applied. Input the hook posts is handled on a later pass of the tracking loop.
    void DoScroll(int nCode, int nPos) override
    {
        CXTPControlGallery::DoScroll(nCode, nPos);
        m_scrolls.emplace_back(nCode, nPos);
        if (m_onScroll)
            m_onScroll(nCode, nPos);
    }
    // Pairs of (scroll code, position), in call order.
    std::vector<std::pair<int, int>> m_scrolls;
    std::function<void(int, int)> m_onScroll;
};

// A toolbar with a gallery of 30 items of 40 x 30 under a label, and a
// button after it.
class GalleryTest : public ::testing::Test, public CHostedBarFixture
{
protected:
    // Items are 40 x 30 and the label row sits at index 0, so the item with id 1000 + i and
    // caption "Item i" is at index i + 1. For example, index 3 is id 1002, "Item 2".
    void SetUp() override
    {
        ASSERT_NE(m_bar.GetSafeHwnd(), nullptr);
        m_pItems = new CXTPControlGalleryItems;
        m_pItems->SetItemSize(CSize(40, 30));
        m_pItems->AddLabel("Colours");
        for (int i = 0; i < 30; i++)
            m_pItems->AddItem(1000 + i, ("Item " + std::to_string(i)).c_str());
        m_pGallery = new CRecordingGallery;
        m_bar.GetControls()->Add(m_pGallery, kGalleryId);
        m_pGallery->SetWidth(200);
        m_pGallery->SetHeight(100);
        m_pGallery->SetItems(m_pItems);
        m_bar.GetControls()->Add(xtpControlButton, 501);
        Layout();
        m_hWndBar = m_bar.GetSafeHwnd();
    }
    // Drops the reference that SetUp's new gave the test.
    void TearDown() override { m_pItems->InternalRelease(); }
    std::vector<int> ScrollCodes() const
    {
        std::vector<int> codes;
        for (const auto& s : m_pGallery->m_scrolls)
            codes.push_back(s.first);
        return codes;
    }
    // For example, if four items fit per row, the content is 20 + 8 × 30 = 260 px; with a view
    // about 100 px high, that gives a maximum near 160.
    int MaxScroll() const
    {
        return m_pGallery->GetContentHeight() - m_pGallery->GetItemsRect().Height();
    }
    // Moves to the bar-relative point first, so the press lands on that point.
    void Press(CPoint ptBar)
    {
        SendHostMouse(MOUSEEVENTF_MOVE, Screen(ptBar));
        SendHostMouse(MOUSEEVENTF_LEFTDOWN);
    }

    CXTPControlGalleryItems* m_pItems = nullptr;
    CRecordingGallery* m_pGallery = nullptr;
    HWND m_hWndBar = nullptr;
};

TEST_F(GalleryTest, LaysItemsOutUnderTheirLabel)
{
    const CRect rcItems = m_pGallery->GetItemsRect();
    // The label spans the whole row width and is 19 px high; the first item starts one pixel below
    // it, at top + 20.
    EXPECT_EQ(m_pGallery->GetItemRect(0), CRect(rcItems.left, rcItems.top, rcItems.right, rcItems.top + 19));
    EXPECT_EQ(m_pGallery->GetItemRect(1), CRect(rcItems.left, rcItems.top + 20, rcItems.left + 40, rcItems.top + 50));
    const int nPerRow = rcItems.Width() / 40;
    // Ceiling division: for example, 30 items at 4 per row need 8 rows.
    const int nRows = (30 + nPerRow - 1) / nPerRow;
    EXPECT_EQ(m_pGallery->GetContentHeight(), 20 + 30 * nRows);
    // Labels cannot be hit; items can.
    EXPECT_EQ(m_pGallery->HitTestItem(CPoint(rcItems.left + 5, rcItems.top + 5)), -1);
    // (left + 45, top + 25) lies in the second column (40..80) and in the first item row (20..50),
    // which is index 2.
    EXPECT_EQ(m_pGallery->HitTestItem(CPoint(rcItems.left + 45, rcItems.top + 25)), 2);
    // With labels hidden, the label's rect collapses and the first item moves up to the top of the
    // view.
    m_pGallery->ShowLabels(FALSE);
    EXPECT_TRUE(m_pGallery->GetItemRect(0).IsRectEmpty());
    EXPECT_EQ(m_pGallery->GetItemRect(1).top, rcItems.top);
    // Both a lower-case and an upper-case query match, whichever flag is passed; a start of -1
    // searches from the beginning.
    EXPECT_EQ(m_pGallery->FindItem(-1, "item 2", FALSE), 3);
    EXPECT_EQ(m_pGallery->FindItem(-1, "ITEM 29", TRUE), 30);
}

TEST_F(GalleryTest, PreviewsInOrderAndCommitBeforeTheCommand)
{
    const CPoint ptItem = m_pGallery->GetItemRect(3).CenterPoint();
    SendHostMouse(MOUSEEVENTF_MOVE, Screen(ptItem));
    ASSERT_TRUE(WaitFor([&] { return m_pGallery->GetHotItem() == 3; }));
    EXPECT_TRUE(m_pSite->Codes().empty());
    // Preview notifications begin only at the hover; the first move just made item 3 hot and sent
    // nothing.
    m_pGallery->OnMouseHover();  // the bar's hover timer
    SendHostMouse(MOUSEEVENTF_MOVE, Screen(m_pGallery->GetItemRect(4).CenterPoint()));
    ASSERT_TRUE(WaitFor([&] { return m_pGallery->GetHotItem() == 4; }));
    SendHostMouse(MOUSEEVENTF_LEFTDOWN);
    SendHostMouse(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(WaitFor([&] { return !m_pSite->m_commands.empty(); }));
    // Start and a change for item 3, a change for item 4, then apply, which comes before the
    // execute notification and the command.
    EXPECT_EQ(m_pSite->Codes(), (std::vector<UINT>{XTP_GN_PREVIEWSTART, XTP_GN_PREVIEWCHANGE, XTP_GN_PREVIEWCHANGE,
                                                   XTP_GN_PREVIEWAPPLY, XTP_CN_EXECUTE, WM_COMMAND}));
    EXPECT_EQ(m_pSite->m_commands, std::vector<UINT>{kGalleryId});
    EXPECT_FALSE(m_pGallery->IsPreviewActive());
}

TEST_F(GalleryTest, KeyboardPreviewCancelledWhenTheGalleryLetsGo)
{
    // Selecting the gallery makes the first item hot, not the label at index 0, and starts a
    // preview.
    m_bar.SetSelected(m_pGallery->GetIndex(), TRUE);
    EXPECT_EQ(m_pGallery->GetHotItem(), 1);  // the first item, not the label
    EXPECT_TRUE(m_pGallery->OnFocusedKeyDown(VK_RIGHT, 0));
    EXPECT_EQ(m_pGallery->GetHotItem(), 2);
    // Deselecting while a preview runs ends it with a cancel rather than an apply.
    m_bar.SetSelected(-1);
    EXPECT_EQ(m_pSite->Codes(), (std::vector<UINT>{XTP_GN_PREVIEWSTART, XTP_GN_PREVIEWCHANGE, XTP_GN_PREVIEWCHANGE,
                                                   XTP_GN_PREVIEWCANCEL}));
}

TEST_F(GalleryTest, ClosingThePopupCancelsThePreview)
{
    // Setting a hot item directly is enough to start a preview.
    m_pGallery->SetHotItem(5);
    EXPECT_TRUE(m_pGallery->IsPreviewActive());
    m_pGallery->SetPopup(FALSE);
    EXPECT_FALSE(m_pGallery->IsPreviewActive());
    EXPECT_EQ(m_pSite->Codes(),
              (std::vector<UINT>{XTP_GN_PREVIEWSTART, XTP_GN_PREVIEWCHANGE, XTP_GN_PREVIEWCANCEL}));
    // No preview, nothing to cancel.
    m_pGallery->SetPopup(FALSE);
    // The second close finds no active preview, so the count of cancels stays at one.
    EXPECT_EQ(m_pSite->Count(XTP_GN_PREVIEWCANCEL), 1);
}

TEST_F(GalleryTest, KeysMoveAndScrollTheHotItemIntoView)
{
    m_bar.SetSelected(m_pGallery->GetIndex(), TRUE);
    // End goes to the last item and scrolls it fully into view, which here means the maximum
    // scroll.
    EXPECT_TRUE(m_pGallery->OnFocusedKeyDown(VK_END, 0));
    EXPECT_EQ(m_pGallery->GetHotItem(), 30);
    EXPECT_EQ(m_pGallery->GetScrollPos(), MaxScroll());
    const CRect rcItems = m_pGallery->GetItemsRect();
    EXPECT_LE(m_pGallery->GetItemRect(30).bottom, rcItems.bottom);
    // Down on the last row leaves the gallery.
    EXPECT_FALSE(m_pGallery->OnFocusedKeyDown(VK_DOWN, 0));
    EXPECT_TRUE(m_pGallery->OnFocusedKeyDown(VK_HOME, 0));
    EXPECT_EQ(m_pGallery->GetHotItem(), 1);
    // The first item's label comes back into view with it.
    EXPECT_EQ(m_pGallery->GetScrollPos(), 0);
    m_bar.SetSelected(-1);
}

TEST_F(GalleryTest, WheelScrollsThreeItemHeightsWithinTheContent)
{
    LRESULT lResult = 1;
    // One notch down scrolls 3 × 30 = 90 px, clamped to the maximum.
    EXPECT_TRUE(m_pGallery->OnMouseWheel(0, -WHEEL_DELTA, CPoint(), lResult));
    EXPECT_EQ(m_pGallery->GetScrollPos(), std::min(90, MaxScroll()));
    for (int i = 0; i < 20; i++)
        m_pGallery->OnMouseWheel(0, -WHEEL_DELTA, CPoint(), lResult);
    EXPECT_EQ(m_pGallery->GetScrollPos(), MaxScroll());
    // A single large upward delta clamps at 0 rather than going negative.
    m_pGallery->OnMouseWheel(0, 40 * WHEEL_DELTA, CPoint(), lResult);
    EXPECT_EQ(m_pGallery->GetScrollPos(), 0);
}

TEST_F(GalleryTest, ContentShorterThanTheViewNeverScrolls)
{
    // One item leaves the content shorter than the view, so every requested position clamps to 0.
    m_pItems->RemoveAll();
    m_pItems->AddItem(1, "One");
    m_pGallery->SetItems(m_pItems);
    m_pGallery->SetScrollPos(50);
    EXPECT_EQ(m_pGallery->GetScrollPos(), 0);
    m_pGallery->DoScroll(xtpScrollBottom, 0);
    EXPECT_EQ(m_pGallery->GetScrollPos(), 0);
}

// The thumb dragged beyond the end, then out of its drag rectangle (back to
// where it started), then in again, and released; each move is sent from the
// scroll before it, inside the tracking loop.
TEST_F(GalleryTest, ThumbFollowsTheCursorWithinItsDragRectangle)
{
    const XTPScrollBarInfo& info = m_pGallery->GetScrollBarInfo();
    ASSERT_GT(info.pxTrackLength, 0);
    const CRect rcBar = info.rc;
    // Middle of the thumb along the bar's axis, at the bar's horizontal center.
    const CPoint ptThumb(rcBar.CenterPoint().x, (info.pxThumbStart + info.pxThumbEnd) / 2);
    // Ten pixels below the bar, past the end of the track, so the thumb goes to the maximum.
    const CPoint ptEnd(ptThumb.x, rcBar.bottom + 10);
    // Far to the left of the bar; the test expects this point to be out of the drag rectangle,
    // where the thumb returns to where it started.
    const CPoint ptOutside(rcBar.left - 9 * rcBar.Width() - 20, rcBar.bottom + 10);
    int nStep = 0;
    // Each thumb-track scroll injects the next step: the move to the outside point, then back to
    // the end, then a button-up posted to the bar. nStep reaches 3 only after all three.
    m_pGallery->m_onScroll = [&](int nCode, int) {
        if (nCode != xtpScrollThumbTrack)
            return;
        const CPoint next[] = {ptOutside, ptEnd};
        if (nStep < 2)
            SendHostMouse(MOUSEEVENTF_MOVE, Screen(next[nStep]));
        else
            ::PostMessageA(m_hWndBar, WM_LBUTTONUP, 0, 0);
        nStep++;
    };
    // The first move is sent once the drag runs: a thread timer's callback,
    // dispatched by the tracking loop, sends it.
    s_ptFirstMove = Screen(ptEnd);
    ::SetTimer(nullptr, 0, 10, &SendFirstMove);
    Press(ptThumb);
    // Both conditions matter: the three steps ran, and the loop released the capture.
    ASSERT_TRUE(WaitFor([&] { return nStep == 3 && ::GetCapture() == nullptr; }));
    const int nMax = MaxScroll();
    EXPECT_EQ(m_pGallery->m_scrolls,
              (std::vector<std::pair<int, int>>{{5, nMax}, {5, 0}, {5, nMax}, {4, nMax}, {8, 0}}));
    EXPECT_EQ(m_pGallery->GetScrollPos(), nMax);
}

// A held arrow: the repeat ticks are sent directly from each scroll.
TEST_F(GalleryTest, HeldArrowRepeats)
{
    const XTPScrollBarInfo& info = m_pGallery->GetScrollBarInfo();
    // Two pixels into the down arrow.
    const CPoint ptDown(info.rc.CenterPoint().x, info.pxDownArrowStart + 2);
    int nLines = 0;
    m_pGallery->m_onScroll = [&](int nCode, int) {
        if (nCode != xtpScrollLineDown)
            return;
        ::KillTimer(m_hWndBar, CXTPGalleryScrollBar::kTimerRepeat);
        if (++nLines < 3)
            ::PostMessageA(m_hWndBar, WM_TIMER, CXTPGalleryScrollBar::kTimerRepeat, 0);
        else
            ::PostMessageA(m_hWndBar, WM_LBUTTONUP, 0, 0);
    };
    Press(ptDown);
    // On failure, prints the codes seen, the hit part at the press point and the bar rect.
    ASSERT_TRUE(WaitFor([&] { return nLines == 3 && ::GetCapture() == nullptr; }))
        << testing::PrintToString(ScrollCodes()) << " hit " << m_pGallery->HitTestScrollBar(ptDown) << " at "
        << ptDown.y << " rect " << RectText(info.rc);
    EXPECT_EQ(ScrollCodes(), (std::vector<int>{1, 1, 1, 8}));
    // Three lines of 30 px, clamped to the maximum.
    EXPECT_EQ(m_pGallery->GetScrollPos(), std::min(90, MaxScroll()));
    // KillTimer failing shows the loop already removed its repeat timer.
    EXPECT_FALSE(::KillTimer(m_hWndBar, CXTPGalleryScrollBar::kTimerRepeat));
    EXPECT_EQ(m_pGallery->GetPressedPart(), 0);
}

TEST_F(GalleryTest, QuitDuringAHeldArrowEndsItAndStaysQueued)
{
    const XTPScrollBarInfo& info = m_pGallery->GetScrollBarInfo();
    const CPoint ptDown(info.rc.CenterPoint().x, info.pxDownArrowStart + 2);
    int nLines = 0;
    // The second line scroll posts a quit, which must end the loop, release capture and timer, and
    // leave the quit queued for the fixture to read.
    m_pGallery->m_onScroll = [&](int nCode, int) {
        if (nCode != xtpScrollLineDown)
            return;
        ::KillTimer(m_hWndBar, CXTPGalleryScrollBar::kTimerRepeat);
        if (++nLines < 2)
            ::PostMessageA(m_hWndBar, WM_TIMER, CXTPGalleryScrollBar::kTimerRepeat, 0);
        else
            ::PostQuitMessage(31);
    };
    Press(ptDown);
    ASSERT_TRUE(WaitFor([&] { return m_nQuitCode != -1; }));
    EXPECT_EQ(m_nQuitCode, 31);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_FALSE(::KillTimer(m_hWndBar, CXTPGalleryScrollBar::kTimerRepeat));
    // Two line scrolls and the closing code; no third line follows the quit.
    EXPECT_EQ(ScrollCodes(), (std::vector<int>{1, 1, 8}));
}

TEST_F(GalleryTest, QuitDuringAThumbDragEndsItAndStaysQueued)
{
    const XTPScrollBarInfo& info = m_pGallery->GetScrollBarInfo();
    const CPoint ptThumb(info.rc.CenterPoint().x, (info.pxThumbStart + info.pxThumbEnd) / 2);
    m_pGallery->m_onScroll = [&](int nCode, int) {
        if (nCode == xtpScrollThumbTrack)
            ::PostQuitMessage(37);
    };
    // The first move goes 20 px below the thumb's center so that a thumb-track scroll occurs,
    // which then posts the quit.
    s_ptFirstMove = Screen(CPoint(ptThumb.x, ptThumb.y + 20));
    ::SetTimer(nullptr, 0, 10, &SendFirstMove);
    Press(ptThumb);
    ASSERT_TRUE(WaitFor([&] { return m_nQuitCode != -1; }));
    EXPECT_EQ(m_nQuitCode, 37);
    EXPECT_EQ(::GetCapture(), nullptr);
    // Exactly three codes, and the quit-ended drag still closes with the end code.
    ASSERT_EQ(ScrollCodes().size(), 3u);
    EXPECT_EQ(ScrollCodes()[2], xtpScrollEnd);
}

TEST_F(GalleryTest, AccessibleItems)
{
    IAccessible* pAccessible = &m_pGallery->m_xAccessible;
    long nCount = 0;
    ASSERT_EQ(pAccessible->get_accChildCount(&nCount), S_OK);
    // 31 children: the label plus 30 items.
    EXPECT_EQ(nCount, 31);
    VARIANT self = {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT child = {};
    child.vt = VT_I4;
    // Accessible child ids are item index + 1.
    child.lVal = 3;  // the item at index 2
    VARIANT role = {};
    // The same VARIANT is reused for both role queries.
    pAccessible->get_accRole(self, &role);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_LIST);
    pAccessible->get_accRole(child, &role);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_LISTITEM);
    BSTR bstrName = nullptr;
    ASSERT_EQ(pAccessible->get_accName(child, &bstrName), S_OK);
    EXPECT_EQ(std::wstring(bstrName), L"Item 1");
    ::SysFreeString(bstrName);

    // Id 1001 is the item at index 2 (child id 3), so that child reports both focused and selected
    // after accSelect.
    m_pGallery->SetCheckedItem(1001);
    pAccessible->accSelect(SELFLAG_TAKEFOCUS, child);
    EXPECT_EQ(m_pGallery->GetHotItem(), 2);
    VARIANT state = {};
    pAccessible->get_accState(child, &state);
    EXPECT_EQ(state.lVal, STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED |
                              STATE_SYSTEM_SELECTED);

    long x = 0, y = 0, cx = 0, cy = 0;
    ASSERT_EQ(pAccessible->accLocation(&x, &y, &cx, &cy, child), S_OK);
    // The location is the item's top-left in screen coordinates, with the 40 x 30 item size.
    const CPoint ptScreen = Screen(m_pGallery->GetItemRect(2).TopLeft());
    EXPECT_EQ(CPoint(x, y), ptScreen);
    EXPECT_EQ(CSize(cx, cy), CSize(40, 30));
    VARIANT hit = {};
    // A point 5 px inside the item hits back to its child id.
    ASSERT_EQ(pAccessible->accHitTest(ptScreen.x + 5, ptScreen.y + 5, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, 3);
}

}  // namespace

namespace
{

// The gallery's keys after a popup control's, stored and loaded; the
// control's width and height go with every control's keys.
TEST(GalleryPersistenceTest, KeysRoundTrip)
{
    // Every option is changed from its default, so each one checked after loading must have come
    // through the archive.
    CXTPControlGallery* pSource = new CXTPControlGallery;
    pSource->ShowLabels(FALSE);
    pSource->ShowBorders(TRUE);
    pSource->ShowScrollBar(FALSE);
    pSource->SetGalleryMargin(CRect(1, 2, 3, 4));
    pSource->SetWidth(200);
    pSource->SetHeight(90);
    const Bytes stored = StoreBytes([&](CArchive& ar) {
        CXTPPropExchangeArchive px(ar);
        pSource->DoPropExchange(&px);
    });
    CXTPControlGallery* pLoaded = new CXTPControlGallery;
    ASSERT_EQ(LoadBytes(stored,
                        [&](CArchive& ar) {
                            CXTPPropExchangeArchive px(ar);
                            pLoaded->DoPropExchange(&px);
                        }),
              CArchiveException::none);
    EXPECT_FALSE(pLoaded->IsShowLabels());
    EXPECT_TRUE(pLoaded->IsShowBorders());
    EXPECT_FALSE(pLoaded->IsShowScrollBar());
    EXPECT_EQ(RectText(pLoaded->GetGalleryMargin()), RectText(CRect(1, 2, 3, 4)));
    EXPECT_EQ(pLoaded->GetWidth(), 200);
    EXPECT_EQ(pLoaded->GetHeight(), 90);
    // The loaded control reports the gallery type.
    EXPECT_EQ(pLoaded->GetType(), xtpControlGallery);
    pLoaded->InternalRelease();
    pSource->InternalRelease();
}

}  // namespace
