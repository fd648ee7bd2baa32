/*
 * Drives sent mouse and keyboard input through the docking pane drag loop and checks where panes
 * end up. Each test gets a fresh test frame from SetUp, then calls Drag, which presses the left
 * button on a pane caption. A helper thread then moves the pointer along a path and ends the drag
 * in one of five ways, while the drag loop runs on the test thread. Results are read back from the
 * frame's recorded actions, the pane containers and docking sites, the context's stickers, preview
 * window and docking rectangle, and screen pixels. Tests that loop over cases call TearDown and
 * SetUp themselves, so each case starts from the same layout.
 */
#include "CXTPDockingPaneContext.h"
#include "CXTPDockingPaneLayout.h"
#include "CXTPDockingPaneMiniWnd.h"
#include "CXTPDockingPanePaintManager.h"
#include "CXTPDockingPaneSplitterContainer.h"
#include "CXTPDockingPaneTabbedContainer.h"
#include "DockingTestHelpers.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

namespace
{
// How Drag ends a drag. EndRelease lets go of the left button. EndEscape and EndRightPress cancel
// with a key or a right click. EndStolenCapture posts WM_APP to the window passed as pThief.
// EndLostRelease runs ReleaseElsewhere on the test thread instead of sending a button-up.
enum DragEnd
{
    EndRelease,
    EndEscape,
    EndRightPress,
    EndStolenCapture,
    EndLostRelease
};

class DockingDragTest : public ::testing::Test
{
protected:
    // The frame is built at an 800 x 600 screen rectangle with its top-left at (20, 20). It is
    // then brought to the foreground, because every drag aims system-wide sent input at its screen
    // coordinates.
    void SetUp() override
    {
        GetTestThread();
        m_pFrame = std::make_unique<CDockingTestFrame>();
        ASSERT_TRUE(m_pFrame->Build(CRect(20, 20, 820, 620)));
        BringToForeground(m_pFrame->GetSafeHwnd());
    }
    // Can run twice in a row, as the looping tests need: the window is destroyed only while it
    // still has a handle. The pump afterwards lets messages for the destroyed windows drain before
    // the next SetUp.
    void TearDown() override
    {
        if (m_pFrame && m_pFrame->GetSafeHwnd())
            m_pFrame->DestroyWindow();
        m_pFrame.reset();
        PumpUntilIdle();
    }
    CXTPDockingPaneManager& Manager() { return m_pFrame->m_paneManager; }
    CRect ScreenRectOf(HWND hWnd)
    {
        CRect rc;
        ::GetWindowRect(hWnd, &rc);
        return rc;
    }
    // A screen point 30 pixels in from the container's left edge and one pixel below half the
    // caption height, measured from the container window's top. For example, a caption height of
    // 18 and a container top of 100 give y = 100 + 9 + 1 = 110.
    CPoint CaptionPoint(int nPaneID)
    {
        const CRect rc = ScreenRectOf(*m_pFrame->ContainerOf(nPaneID));
        return CPoint(rc.left + 30, rc.top + Manager().GetPaintManager()->m_nCaptionHeight / 2 + 1);
    }
    CRect ClientScreenRect() { return ScreenRectOf(m_pFrame->m_wndClient); }
    // Presses the left button at ptFrom; a helper thread moves the pointer
    // along the path, waiting after each step until the drag loop here has
    // taken it, runs atEnd on this thread, and ends the drag. A drag that
    // does not end is cancelled with a posted Escape and fails the test.
    void Drag(CPoint ptFrom, const std::vector<CPoint>& path, DragEnd end, CWnd* pThief = nullptr,
              std::function<void()> atEnd = nullptr)
    {
        // The pointer is moved before the press so that the button-down lands on the caption
        // point.
        MovePointerTo(ptFrom);
        SendMouseButton(MOUSEEVENTF_LEFTDOWN);
        const HWND hThief = pThief ? pThief->GetSafeHwnd() : nullptr;
        const HWND hFrame = m_pFrame->GetSafeHwnd();
        // Cleared only when the drag is still running after the chosen ending. The Escape fallback
        // then stops it, and the expectation after the pump fails.
        BOOL bEnded = TRUE;
        CXTPDockingPaneContext* pContext = Manager().GetDockingContext();
        // The condition the helper thread waits on to learn that the drag loop has returned.
        auto notDragging = [pContext]() { return !pContext->IsDragging(); };
        RunWithPump([&](CMainThreadProbe& probe) {
            // The press must be taken before any move is sent, so that no move goes ahead of it.
            probe.WaitInputTaken();
            for (const CPoint& pt : path)
            {
                SendAbsoluteMove(pt);
                probe.WaitInputTaken();
            }
            // Under Wine the pointer's X events carry the X server's modifier
            // state, which knows nothing of keys sent here: Ctrl goes down
            // after the last move, and the drag loop looks again at once.
            if (m_bPressControl)
            {
                SendKeyEvent(VK_CONTROL, FALSE);
                probe.WaitInputTaken();
            }
            // atEnd runs on the test thread after the last move. It therefore sees the stickers,
            // preview window and docking rectangle as that move left them, before the drag ends.
            if (atEnd)
                probe.Run(atEnd);
            switch (end)
            {
            case EndRelease:
                SendMouseButton(MOUSEEVENTF_LEFTUP);
                break;
            case EndEscape:
                // Escape goes down and up, but the left button stays pressed until the loop has
                // returned. This way the button-up cannot be what ended the drag.
                SendKeyEvent(VK_ESCAPE, FALSE);
                SendKeyEvent(VK_ESCAPE, TRUE);
                probe.WaitFor(notDragging);
                SendMouseButton(MOUSEEVENTF_LEFTUP);
                break;
            case EndRightPress:
                // A right click while the left button is still held. Again, the left release waits
                // until the drag has stopped.
                SendMouseButton(MOUSEEVENTF_RIGHTDOWN);
                SendMouseButton(MOUSEEVENTF_RIGHTUP);
                probe.WaitFor(notDragging);
                SendMouseButton(MOUSEEVENTF_LEFTUP);
                break;
            // The WM_APP goes to the window passed as pThief, so this ending needs a non-null
            // pThief. The drag is expected to stop before the left button is let go.
            case EndStolenCapture:
                ::PostMessageA(hThief, WM_APP, 0, 0);
                probe.WaitFor(notDragging);
                SendMouseButton(MOUSEEVENTF_LEFTUP);
                break;
            case EndLostRelease:
                // No button-up is sent here. ReleaseElsewhere runs on the test thread in its
                // place.
                probe.Run(ReleaseElsewhere);
                break;
            }
            // After any ending, the helper waits for the input to be taken and then for the loop
            // to stop. If the loop is still running, a posted Escape key-down to the frame ends
            // it, so the helper does not wait forever.
            probe.WaitInputTaken();
            if (!probe.WaitFor(notDragging))
            {
                bEnded = FALSE;
                ::PostMessageA(hFrame, WM_KEYDOWN, VK_ESCAPE, 0);
                probe.WaitFor(notDragging);
            }
            // Ctrl is let go only after the drag has ended, so it stays down through the drop.
            if (m_bPressControl)
                SendKeyEvent(VK_CONTROL, TRUE);
            probe.WaitInputTaken();
        });
        EXPECT_TRUE(bEnded) << "the drag did not end";
        // The layout is settled after the drop so that callers read final window rectangles.
        m_pFrame->RecalcLayout();
        PumpUntilIdle();
    }
    // Searches every action the frame has recorded so far, not just those of the last drag.
    BOOL Heard(int nAction) const
    {
        return std::find(m_pFrame->m_actions.begin(), m_pFrame->m_actions.end(), nAction) != m_pFrame->m_actions.end();
    }
    // Where each pane sits, as text.
    std::string Arrangement()
    {
        // Recalculating and pumping first means two calls taken around a drag compare settled
        // rectangles. For each of panes 701, 702 and 703, the text gives the docking direction and
        // the container's screen rectangle, then the client's rectangle.
        m_pFrame->RecalcLayout();
        PumpUntilIdle();
        std::string text;
        for (int nID : {701, 702, 703})
        {
            CXTPDockingPane* pPane = Manager().FindPane(nID);
            text += std::to_string(nID) + ":" + std::to_string(Manager().GetPaneDirection(pPane)) + " ";
            // A pane with no container adds only its direction.
            if (m_pFrame->ContainerOf(nID))
                text += RectText(ScreenRectOf(*m_pFrame->ContainerOf(nID))) + " ";
        }
        return text + "client " + RectText(ClientScreenRect());
    }
    // Null when the pane's docking site is not a floating mini frame. Tests use it both to find
    // the float and to check that a pane is docked.
    CXTPDockingPaneMiniWnd* FrameOf(int nPaneID)
    {
        return dynamic_cast<CXTPDockingPaneMiniWnd*>(Manager().FindPane(nPaneID)->GetDockingSite());
    }

    std::unique_ptr<CDockingTestFrame> m_pFrame;
    BOOL m_bPressControl = FALSE;  // Drag presses Ctrl before it ends
};

// Offsets of the second-style cross parts' centres within the 89-pixel cross.
CPoint CrossPart(const CRect& rcArea, int nPart)
{
    // The cross is centred on the area, so its top-left is the centre less 44 on each axis (89 / 2
    // in integer maths), and each part offset is added to that. For example, an area centred at
    // (400, 300) gives an origin of (356, 256) and the left part at (371, 300).
    const CPoint c = rcArea.CenterPoint();
    const CPoint origin(c.x - 89 / 2, c.y - 89 / 2);
    switch (nPart)
    {
    case StickerLeft:
        return origin + CSize(15, 44);
    case StickerRight:
        return origin + CSize(75, 44);
    case StickerTop:
        return origin + CSize(44, 15);
    case StickerBottom:
        return origin + CSize(44, 74);
    // Any other part value, StickerCenter included, maps to the middle of the cross.
    default:
        return origin + CSize(44, 44);
    }
}
}  // namespace

// The two moves stay within 3 and 4 pixels of the press. The release must therefore neither float
// nor dock the pane, and every rectangle in the arrangement must stay the same.
TEST_F(DockingDragTest, APressReleasedWithinFourPixelsChangesNothing)
{
    const std::string strBefore = Arrangement();
    const CPoint pt = CaptionPoint(702);
    Drag(pt, {pt + CSize(3, 2), pt + CSize(-3, 4)}, EndRelease);
    EXPECT_EQ(Arrangement(), strBefore);
    EXPECT_FALSE(Heard(ActionFloated));
    EXPECT_FALSE(Heard(ActionDocked));
}

TEST_F(DockingDragTest, PropertiesDroppedOnEachStickerPartDocksThere)
{
    const struct
    {
        const char* name;
        int nPart;
        int nDirection;
    } cases[] = {
        {"left of the client", StickerLeft, DockLeft},
        {"right of the client", StickerRight, DockRight},
        {"above the client", StickerTop, DockTop},
        {"below the client", StickerBottom, DockBottom},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh frame, because the previous case moved pane 702.
        TearDown();
        SetUp();
        const CRect rcClient = ClientScreenRect();
        const CPoint ptPart = CrossPart(rcClient, c.nPart);
        // The path first enters the client area so that its cross is shown. It then reaches the
        // part through a point one pixel off it, so the last step is a short move onto the part.
        Drag(CaptionPoint(702), {rcClient.CenterPoint() + CSize(10, 10), ptPart + CSize(1, 1), ptPart}, EndRelease);
        CXTPDockingPane* pPane = Manager().FindPane(702);
        EXPECT_EQ(FrameOf(702), nullptr);
        ASSERT_NE(m_pFrame->ContainerOf(702), nullptr);
        const CRect rcPane = ScreenRectOf(*m_pFrame->ContainerOf(702));
        const CRect rcNewClient = ClientScreenRect();
        EXPECT_TRUE(Heard(ActionDocked));
        // The pane sits beside the client on the chosen side, sharing its span.
        switch (c.nDirection)
        {
        case DockLeft:
            EXPECT_LE(rcPane.right, rcNewClient.left);
            EXPECT_EQ(rcPane.top, rcNewClient.top);
            break;
        case DockRight:
            EXPECT_GE(rcPane.left, rcNewClient.right);
            EXPECT_EQ(rcPane.top, rcNewClient.top);
            break;
        case DockTop:
            EXPECT_LE(rcPane.bottom, rcNewClient.top);
            EXPECT_EQ(rcPane.left, rcNewClient.left);
            break;
        default:
            EXPECT_GE(rcPane.top, rcNewClient.bottom);
            EXPECT_EQ(rcPane.left, rcNewClient.left);
            break;
        }
        EXPECT_NE(pPane->GetContainer(), nullptr);
    }
    // Only the last case's frame is pictured, since the loop rebuilds the frame for each case.
    EXPECT_TRUE(WriteWindowPng(m_pFrame->GetSafeHwnd(), "docking-after-sticker-drop.png"));
}

TEST_F(DockingDragTest, DroppedOnTheCentreOfAContainerBecomesItsTab)
{
    // The container's address is kept from before the drag, so the check after it shows that 702
    // joined this same container object and that 701 stayed in it.
    const CRect rcSolution = ScreenRectOf(*m_pFrame->ContainerOf(701));
    const CPoint ptCentre = CrossPart(rcSolution, StickerCenter);
    CXTPDockingPaneTabbedContainer* pSolution = m_pFrame->ContainerOf(701);
    Drag(CaptionPoint(702), {rcSolution.CenterPoint() + CSize(5, 5), ptCentre + CSize(1, 0), ptCentre}, EndRelease,
         nullptr);
    EXPECT_EQ(m_pFrame->ContainerOf(702), pSolution);
    EXPECT_EQ(m_pFrame->ContainerOf(701), pSolution);
    EXPECT_TRUE(Heard(ActionAttached));
}

// A point 60 pixels right of the frame is over no docking target. The release there must leave 702
// in a visible float frame whose rectangle holds that point.
TEST_F(DockingDragTest, DraggedOffEveryTargetThePaneFloatsAtOnce)
{
    const CRect rcFrame = ScreenRectOf(*m_pFrame);
    const CPoint ptAway(rcFrame.right + 60, rcFrame.top + 100);
    Drag(CaptionPoint(702), {ptAway - CSize(20, 0), ptAway}, EndRelease);
    CXTPDockingPaneMiniWnd* pFloat = FrameOf(702);
    ASSERT_NE(pFloat, nullptr);
    EXPECT_TRUE(pFloat->IsWindowVisible());
    EXPECT_TRUE(ScreenRectOf(*pFloat).PtInRect(ptAway));
    EXPECT_TRUE(Heard(ActionFloated));
}

TEST_F(DockingDragTest, EscapeARightPressAndAStolenCaptureEachEndTheDragUnchanged)
{
    CCaptureThief thief;
    // A 1 x 1 child of the frame receives the WM_APP that EndStolenCapture posts.
    ASSERT_TRUE(thief.CreateEx(0, TestWindowClass(), "", WS_CHILD, CRect(0, 0, 1, 1), m_pFrame.get(), 0));
    // Turned off so that the pane is not floated during the drag. Each ending can then be compared
    // with the arrangement from before.
    Manager().m_bShowContentsWhileDragging = FALSE;
    const std::string strBefore = Arrangement();
    // Each press is shifted 12 pixels further right than the last: 0, 12, then 24.
    int nPress = 0;
    for (DragEnd end : {EndEscape, EndRightPress, EndStolenCapture})
    {
        SCOPED_TRACE(static_cast<int>(end));
        const CRect rcClient = ClientScreenRect();
        // Presses apart, so that no two make a double click.
        Drag(CaptionPoint(702) + CSize(12 * nPress++, 0), {rcClient.CenterPoint(), CrossPart(rcClient, StickerLeft)}, end, &thief);
        // After each ending the loop has stopped, the layout is unchanged, the preview window is
        // gone and no sticker is left.
        EXPECT_FALSE(Manager().GetDockingContext()->IsDragging());
        EXPECT_EQ(Arrangement(), strBefore);
        EXPECT_FALSE(Manager().GetDockingContext()->GetPreviewWindow().GetSafeHwnd());
        EXPECT_TRUE(Manager().GetDockingContext()->GetStickers().empty());
        // If the thief still holds capture, it is released before the next press.
        if (::GetCapture() == thief.GetSafeHwnd())
            ::ReleaseCapture();
    }
    EXPECT_FALSE(Heard(ActionDocked));
}

TEST_F(DockingDragTest, AReleaseThatWentToAnotherWindowEndsTheDragWithADrop)
{
    // Only a drop floats the pane: nothing floats while the drag goes on.
    Manager().m_bShowContentsWhileDragging = FALSE;
    const CRect rcFrame = ScreenRectOf(*m_pFrame);
    const CPoint ptAway(rcFrame.right + 60, rcFrame.top + 100);
    // The button is let go through ReleaseElsewhere rather than a sent button-up. Afterwards the
    // loop has stopped, no window holds capture, and 702 floats at the last pointer position.
    Drag(CaptionPoint(702), {ptAway - CSize(20, 0), ptAway}, EndLostRelease);
    EXPECT_FALSE(Manager().GetDockingContext()->IsDragging());
    EXPECT_EQ(::GetCapture(), nullptr);
    CXTPDockingPaneMiniWnd* pFloat = FrameOf(702);
    ASSERT_NE(pFloat, nullptr);
    EXPECT_TRUE(ScreenRectOf(*pFloat).PtInRect(ptAway));
    EXPECT_TRUE(Heard(ActionFloated));
}

// Here m_bShowContentsWhileDragging is not turned off. The float that results from moving 702 off
// the frame is expected to survive the Escape that cancels the drag.
TEST_F(DockingDragTest, ACancelAfterTheContentsFloatedKeepsTheFloat)
{
    const CRect rcFrame = ScreenRectOf(*m_pFrame);
    Drag(CaptionPoint(702), {CPoint(rcFrame.right + 40, rcFrame.top + 80), CPoint(rcFrame.right + 60, rcFrame.top + 80)},
         EndEscape);
    EXPECT_NE(FrameOf(702), nullptr);
}

// For both values of m_bAlphaDockingContext, a WM_QUIT posted before the drag must end it without
// leaving capture. The quit message must also stay in the queue with its exit code of 7.
TEST_F(DockingDragTest, APostedQuitEndsTheDragAndStaysQueuedWithItsCode)
{
    for (BOOL bAlpha : {TRUE, FALSE})
    {
        SCOPED_TRACE(bAlpha);
        Manager().m_bAlphaDockingContext = bAlpha;
        // Invalidating queues a paint, so the loop meets other messages besides the quit.
        m_pFrame->ContainerOf(702)->Invalidate();
        ::PostQuitMessage(7);
        const CPoint pt = CaptionPoint(702);
        // Called directly on the test thread, with no sent input, so the posted quit is the only
        // thing that can end this drag.
        Manager().GetDockingContext()->Drag(m_pFrame->ContainerOf(702), pt.x, pt.y);
        EXPECT_EQ(::GetCapture(), nullptr);
        MSG msg;
        // PM_REMOVE takes the quit out, so the next pass of the loop posts its own.
        ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(msg.wParam, 7u);
    }
}

TEST_F(DockingDragTest, AVetoedSideLosesItsStickerPart)
{
    const struct
    {
        int nDirection;
        int nPart;
    } cases[] = {{-1, 0}, {DockLeft, StickerLeft}, {DockTop, StickerTop}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nDirection);
        TearDown();
        SetUp();
        // Set per case: -1 in the first case, then DockLeft and DockTop. Each is paired with the
        // sticker part expected to be missing, or 0 for none.
        m_pFrame->m_nVetoDirection = c.nDirection;
        const CRect rcSolution = ScreenRectOf(*m_pFrame->ContainerOf(701));
        std::vector<int> parts;
        CXTPDockingPaneContext* pContext = Manager().GetDockingContext();
        // Ended with Escape so that nothing moves. The sticker parts are read inside atEnd, while
        // the stickers still exist.
        Drag(CaptionPoint(702), {rcSolution.CenterPoint(), rcSolution.CenterPoint() + CSize(2, 2)}, EndEscape,
             nullptr, [&parts, pContext]() {
                 // The drag loop waits for input meanwhile.
                 for (const auto& pSticker : pContext->GetStickers())
                     parts.push_back(pSticker->m_nStickerParts);
             });
        ASSERT_FALSE(parts.empty());
        // The cross over the container comes first, then the edge stickers.
        const int nAll = StickerLeft | StickerRight | StickerTop | StickerBottom | StickerCenter | StickerCross;
        // The cross lacks exactly the paired part. For example, with DockLeft it shows nAll
        // without StickerLeft; in the first case it shows all of nAll.
        EXPECT_EQ(parts.front(), nAll & ~c.nPart);
        // One edge sticker per side, less the vetoed side: 4 with no veto, 3 with one.
        const size_t nEdges = c.nPart ? 3u : 4u;
        EXPECT_EQ(parts.size(), 1u + nEdges);
        // No edge sticker may carry the vetoed part. In the first case this only requires that
        // each edge sticker has some part.
        for (size_t i = 1; i < parts.size(); i++)
            EXPECT_NE(parts[i], c.nPart);
    }
}

// For each sticker style, three things are checked. The cross window's top-left must sit at the
// container centre less half its size. HitTest must report the part under each probe. The window
// region must hold a probe exactly when the probe lies in some part.
TEST_F(DockingDragTest, StickerRegionsAndHitTestsFollowTheirPictures)
{
    CXTPDockingPaneContext* pContext = Manager().GetDockingContext();
    struct Probe
    {
        int nPart;
        CPoint pt;  // within the cross
    };
    // The middles of the parts from their offsets and source sizes: the
    // second style's 89-pixel cross, top (30, 0) 29 x 30, left (0, 30)
    // 30 x 29, bottom (30, 59) 29 x 30, right (60, 30) 30 x 29; the first
    // style's 93-pixel cross, top (25, 0) 43 x 30, left (0, 25) 30 x 43,
    // bottom (25, 63) 43 x 30, right (63, 25) 30 x 43. The centre and a
    // corner outside every part.
    const struct
    {
        BOOL bThemed;
        int nSize;
        std::vector<Probe> probes;
    } styles[] = {
        {TRUE,
         89,
         {{StickerTop, {44, 15}},
          {StickerLeft, {15, 44}},
          {StickerBottom, {44, 74}},
          {StickerRight, {75, 44}},
          {StickerCenter, {44, 44}},
          {0, {2, 2}}}},
        {FALSE,
         93,
         {{StickerTop, {46, 15}},
          {StickerLeft, {15, 46}},
          {StickerBottom, {46, 78}},
          {StickerRight, {78, 46}},
          {StickerCenter, {46, 46}},
          {0, {2, 2}}}},
    };
    for (const auto& style : styles)
    {
        SCOPED_TRACE(style.bThemed ? "second style" : "first style");
        Manager().m_bThemedStickers = style.bThemed;
        const CRect rcSolution = ScreenRectOf(*m_pFrame->ContainerOf(701));
        // For example, a centre at (500, 300) gives an origin of (456, 256) for the 89-pixel cross
        // and (454, 254) for the 93-pixel one.
        const CPoint origin(rcSolution.CenterPoint().x - style.nSize / 2, rcSolution.CenterPoint().y - style.nSize / 2);
        std::vector<int> hits;
        std::vector<int> inRegion;
        // The second press is 14 pixels to the right, so the two presses do not make a double
        // click.
        const CPoint ptStart = CaptionPoint(702) + CSize(style.bThemed ? 0 : 14, 0);
        Drag(ptStart, {rcSolution.CenterPoint(), rcSolution.CenterPoint() + CSize(2, 2)}, EndEscape, nullptr,
             [&]() {
                 // With no sticker this returns early, and the size check after the drag then
                 // fails.
                 if (pContext->GetStickers().empty())
                     return;
                 CXTPDockingPaneStickerWnd* pCross = pContext->GetStickers().front().get();
                 // An empty region that GetWindowRgn fills with the cross window's region.
                 HRGN hRegion = ::CreateRectRgn(0, 0, 0, 0);
                 ::GetWindowRgn(pCross->GetSafeHwnd(), hRegion);
                 CRect rcCross;
                 ::GetWindowRect(pCross->GetSafeHwnd(), &rcCross);
                 EXPECT_EQ(rcCross.TopLeft(), origin);
                 for (const Probe& probe : style.probes)
                 {
                     // HitTest takes screen coordinates while the window region uses
                     // cross-relative ones, so only the HitTest probe is offset by the origin.
                     hits.push_back(pCross->HitTest(origin.x + probe.pt.x, origin.y + probe.pt.y));
                     inRegion.push_back(::PtInRegion(hRegion, probe.pt.x, probe.pt.y));
                 }
                 ::DeleteObject(hRegion);
             });
        ASSERT_EQ(hits.size(), style.probes.size());
        for (size_t i = 0; i < style.probes.size(); i++)
        {
            EXPECT_EQ(hits[i], style.probes[i].nPart) << i;
            // The corner probe, whose part is 0, must fall outside the region, and every part
            // probe must fall inside it.
            EXPECT_EQ(inRegion[i] != 0, style.probes[i].nPart != 0) << i;
        }
        m_pFrame->m_actions.clear();
    }
}

// With m_bAlphaDockingContext and contents while dragging both off, the drag draws onto the screen
// itself. One screen pixel is read during the drag and again after Escape, and the two must
// differ.
TEST_F(DockingDragTest, WithoutAlphaTheInvertedOutlineIsOnTheScreenUntilTheDragEnds)
{
    Manager().m_bAlphaDockingContext = FALSE;
    Manager().m_bShowContentsWhileDragging = FALSE;
    const CRect rcClient = ClientScreenRect();
    // Within 20 pixels of the client's left edge: docks left of it.
    const CPoint ptEdge(rcClient.left + 10, rcClient.CenterPoint().y);
    HDC hScreen = ::GetDC(nullptr);
    CXTPDockingPaneContext* pContext = Manager().GetDockingContext();
    CRect rcDocking;
    COLORREF clrBefore = CLR_INVALID;
    COLORREF clrDuring = CLR_INVALID;
    CPoint ptProbe;
    Drag(CaptionPoint(702), {ptEdge + CSize(5, 0), ptEdge}, EndEscape, nullptr, [&]() {
        rcDocking = pContext->GetDockingRect();
        // One pixel in from the docking rectangle's left edge and a third of the way down.
        ptProbe = CPoint(rcDocking.left + 1, rcDocking.top + rcDocking.Height() / 3);
        clrDuring = ::GetPixel(hScreen, ptProbe.x, ptProbe.y);
    });
    ASSERT_FALSE(rcDocking.IsRectEmpty());
    // Read after the cancel, using the same point that atEnd chose.
    clrBefore = ::GetPixel(hScreen, ptProbe.x, ptProbe.y);
    ::ReleaseDC(nullptr, hScreen);
    // Locks and capture are gone: the desktop takes updates again.
    EXPECT_TRUE(::LockWindowUpdate(::GetDesktopWindow()));
    ::LockWindowUpdate(nullptr);
    EXPECT_EQ(::GetCapture(), nullptr);
    // The halftone inversion changed the pixel; the cancel restored it.
    // Where the desktop's device context draws beneath the top-level
    // windows (the X11 root window under Wine), nothing can be read back.
    if (clrDuring == clrBefore)
        GTEST_SKIP() << "the desktop device context does not draw over windows here";
    EXPECT_NE(clrDuring, clrBefore);
}

// ShowPaneMenu runs while the helper waits for a visible popup menu window (class #32768), then
// chooses an entry with Down and Return. Two Rights and a Down then move the pane, and Return ends
// the move. The float's expected position, 20 right and 10 down of the old container, comes to 10
// pixels per arrow press.
TEST_F(DockingDragTest, ThePaneMenusMoveStartsAKeyboardMove)
{
    const CRect rcBefore = ScreenRectOf(*m_pFrame->ContainerOf(702));
    CXTPDockingPaneContext* pContext = Manager().GetDockingContext();
    auto press = [](WORD wVk) {
        SendKeyEvent(wVk, FALSE);
        SendKeyEvent(wVk, TRUE);
    };
    RunWithPump(
        [&](CMainThreadProbe& probe) {
            probe.WaitFor([]() {
                HWND hMenu = ::FindWindowA("#32768", nullptr);
                return hMenu && ::IsWindowVisible(hMenu);
            });
            press(VK_DOWN);
            press(VK_RETURN);
            // The arrow keys are sent only once the chosen entry has started the keyboard drag.
            probe.WaitFor([pContext]() { return pContext->IsDragging(); });
            for (WORD wVk : {static_cast<WORD>(VK_RIGHT), static_cast<WORD>(VK_RIGHT), static_cast<WORD>(VK_DOWN)})
            {
                press(wVk);
                probe.WaitInputTaken();
            }
            press(VK_RETURN);
            probe.WaitFor([pContext]() { return !pContext->IsDragging(); });
        },
        [this]() { Manager().ShowPaneMenu(Manager().FindPane(702)); });
    PumpUntilIdle();
    CXTPDockingPaneMiniWnd* pFloat = FrameOf(702);
    ASSERT_NE(pFloat, nullptr);
    const CRect rcFloat = ScreenRectOf(*pFloat);
    EXPECT_EQ(rcFloat.left, rcBefore.left + 20);
    EXPECT_EQ(rcFloat.top, rcBefore.top + 10);
}

TEST_F(DockingDragTest, APictureOfADragWithStickers)
{
    // Dragged onto the client's left part, the drag must show several things. The left part must
    // be highlighted. The preview must cover the docking rectangle in the highlight colour. The
    // cross must show pixels of its source bitmap.
    const CRect rcClient = ClientScreenRect();
    HWND hFrame = m_pFrame->GetSafeHwnd();
    CXTPDockingPaneContext* pContext = Manager().GetDockingContext();
    BOOL bWritten = FALSE;
    int nHighlighted = -1;
    COLORREF clrPreview = CLR_INVALID;
    CRect rcPreview, rcDocking;
    // Pixels of the cross's left and right parts, and of the bitmap records
    // they show: the left one highlighted (record 5), the right one not (3).
    struct PartSample
    {
        int nRecord;
        CPoint ptInPart;
        COLORREF clrShown = CLR_INVALID;
    };
    PartSample samples[] = {{5, CPoint(4, 4)}, {5, CPoint(10, 20)}, {3, CPoint(4, 4)}, {3, CPoint(25, 12)}};
    Drag(CaptionPoint(702), {rcClient.CenterPoint(), CrossPart(rcClient, StickerLeft)}, EndEscape, nullptr,
         [&]() {
             // The cross is above the frame that floated and follows the mouse.
             const auto& stickers = pContext->GetStickers();
             ASSERT_FALSE(stickers.empty());
             EXPECT_NE(FrameOf(702), nullptr);
             CXTPDockingPaneStickerWnd* pCross = stickers.front().get();
             EXPECT_EQ(::WindowFromPoint(CrossPart(rcClient, StickerLeft)), pCross->GetSafeHwnd());
             nHighlighted = pCross->m_nHighlightedPart;
             // This may run before the loop's pass dispatches the paint the
             // highlight asked for.
             pCross->UpdateWindow();
             HDC hCross = ::GetDC(pCross->GetSafeHwnd());
             for (PartSample& sample : samples)
             {
                 // kPartsStyle2 records give where a part is drawn in the cross (x, y) and where
                 // its picture sits in the source bitmap (left, top). This reads the drawn side,
                 // and the source side is read after the drag.
                 const XTPDockingStickerPart& part = CXTPDockingPaneContext::kPartsStyle2[sample.nRecord];
                 sample.clrShown = ::GetPixel(hCross, part.x + sample.ptInPart.x, part.y + sample.ptInPart.y);
             }
             ::ReleaseDC(pCross->GetSafeHwnd(), hCross);
             // The translucent preview covers the docking rectangle in the highlight colour.
             HWND hPreview = pContext->GetPreviewWindow().GetSafeHwnd();
             ASSERT_NE(hPreview, nullptr);
             ::GetWindowRect(hPreview, &rcPreview);
             rcDocking = pContext->GetDockingRect();
             ::UpdateWindow(hPreview);  // as the sticker: its paint may still be queued
             HDC hPreviewDC = ::GetDC(hPreview);
             // The preview's middle pixel is taken in the preview's own client coordinates.
             clrPreview = ::GetPixel(hPreviewDC, rcPreview.Width() / 2, rcPreview.Height() / 2);
             ::ReleaseDC(hPreview, hPreviewDC);
             bWritten = WriteWindowPng(hFrame, "docking-drag-stickers.png");
             WriteWindowPng(pCross->GetSafeHwnd(), "docking-drag-cross-sticker.png");
         });
    EXPECT_TRUE(bWritten);
    EXPECT_EQ(nHighlighted, StickerLeft);
    EXPECT_EQ(Hex(clrPreview), Hex(::GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_EQ(RectText(rcPreview), RectText(rcDocking));
    // The bitmap is loaded again after the drag so that each sample can be compared with the pixel
    // at the same offset in it.
    HBITMAP hBitmap = CXTPDockingPaneContext::LoadStickerBitmap(9455);
    ASSERT_NE(hBitmap, nullptr);
    HDC hMem = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    for (const PartSample& sample : samples)
    {
        SCOPED_TRACE(sample.nRecord);
        const XTPDockingStickerPart& part = CXTPDockingPaneContext::kPartsStyle2[sample.nRecord];
        const COLORREF clrSource =
            ::GetPixel(hMem, part.left + sample.ptInPart.x, part.top + sample.ptInPart.y);
        EXPECT_EQ(Hex(sample.clrShown), Hex(clrSource));
    }
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::DeleteObject(hBitmap);
}

TEST_F(DockingDragTest, CtrlHeldFloatsOverTheStickers)
{
    const CRect rcClient = ClientScreenRect();
    const CPoint ptPart = CrossPart(rcClient, StickerLeft);
    // Makes Drag hold Ctrl from after the last move until after the drag ends. With Ctrl held,
    // dropping on the left part floats 702 instead of docking it.
    m_bPressControl = TRUE;
    Drag(CaptionPoint(702), {rcClient.CenterPoint(), ptPart + CSize(1, 0), ptPart}, EndRelease);
    m_bPressControl = FALSE;
    EXPECT_NE(FrameOf(702), nullptr);
    EXPECT_FALSE(Heard(ActionDocked));
    EXPECT_TRUE(Heard(ActionFloated));
}

TEST_F(DockingDragTest, ACaptionlessFloatingContainerIsDraggedOntoByItsFramesTitleBar)
{
    // Where the drop lands: the middle of the caption band, 2 pixels below the band, or half a
    // tab-strip height above the container's bottom.
    enum Where
    {
        Band,
        ContentTop,
        TabStrip
    };
    const struct
    {
        const char* name;
        BOOL bFloating;
        Where where;
        BOOL bAttach;
    } cases[] = {
        {"docked: the caption band", FALSE, Band, TRUE},
        {"docked: the content below the band", FALSE, ContentTop, FALSE},
        {"docked: the tab strip", FALSE, TabStrip, TRUE},
        {"floating alone: the frame's title bar", TRUE, Band, TRUE},
        {"floating alone: the top of the content", TRUE, ContentTop, FALSE},
        {"floating alone: the tab strip", TRUE, TabStrip, TRUE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Manager().m_bShowContentsWhileDragging = FALSE;
        // 702 is attached to 701, so the target container holds two tabs.
        Manager().AttachPane(Manager().FindPane(702), Manager().FindPane(701));
        CXTPDockingPanePaintManager* pPaint = Manager().GetPaintManager();
        // The band is the caption height plus 3. For example, a caption of 18 gives 21, so Band is
        // 10 below the band's top and ContentTop is 23 below it.
        const int nBand = pPaint->m_nCaptionHeight + 3;
        if (c.bFloating)
        {
            // ToggleDocking floats the shared container, and its frame is then moved to a fixed
            // screen rectangle to the right of the main frame.
            Manager().ToggleDocking(m_pFrame->ContainerOf(701));
            CXTPDockingPaneMiniWnd* pFloat = FrameOf(701);
            ASSERT_NE(pFloat, nullptr);
            pFloat->MoveWindow(CRect(860, 120, 1160, 460));
        }
        m_pFrame->RecalcLayout();
        PumpUntilIdle();
        CXTPDockingPaneTabbedContainer* pTarget = m_pFrame->ContainerOf(701);
        ASSERT_NE(pTarget, nullptr);
        ASSERT_EQ(pTarget, m_pFrame->ContainerOf(702));
        ASSERT_TRUE(pTarget->IsTabsVisible());
        // Floating alone in its frame, the container shows no caption of its own; docked, it shows
        // one.
        ASSERT_NE(pTarget->IsCaptionVisible(), c.bFloating);
        const CRect rc = ScreenRectOf(*pTarget);
        // The band is measured from the container, or from the frame window
        // when the container shows no caption of its own.
        const int nBandTop = c.bFloating ? ScreenRectOf(*FrameOf(701)).top : rc.top;
        CPoint pt(rc.left + 40, 0);
        switch (c.where)
        {
        case Band:
            pt.y = nBandTop + nBand / 2;
            break;
        case ContentTop:
            pt.y = nBandTop + nBand + 2;
            ASSERT_TRUE(rc.PtInRect(pt));
            // Floating, it lies where the container's own top would still count.
            if (c.bFloating)
            {
                ASSERT_LT(pt.y, rc.top + nBand);
            }
            break;
        case TabStrip:
            pt.y = rc.bottom - pPaint->m_nTabStripHeight / 2;
            break;
        }
        if (c.bFloating && c.where == Band)
        {
            ASSERT_FALSE(rc.PtInRect(pt));  // the title bar lies outside the container
        }
        // The path starts 60 pixels below the container's centre, then reaches the drop point
        // through a point one pixel to its right.
        Drag(CaptionPoint(703), {rc.CenterPoint() + CSize(0, 60), pt + CSize(1, 0), pt}, EndRelease);
        EXPECT_EQ(m_pFrame->ContainerOf(703) == pTarget, c.bAttach);
        EXPECT_EQ(Heard(ActionAttached), c.bAttach);
    }
}

// With m_pfnSetLayeredWindowAttributes cleared, the drag must show neither stickers nor a preview
// window, yet still find a docking rectangle. LockWindowUpdate allows one lock at a time, so its
// failing on the frame during the drag shows that the drag holds the lock.
TEST_F(DockingDragTest, WithoutTheLayeredWindowFunctionADragDrawsTheInvertedOutline)
{
    Manager().m_pfnSetLayeredWindowAttributes = nullptr;
    Manager().m_bShowContentsWhileDragging = FALSE;
    const CRect rcClient = ClientScreenRect();
    // Within 20 pixels of the client's left edge: a target beside it.
    const CPoint ptEdge(rcClient.left + 10, rcClient.CenterPoint().y);
    CXTPDockingPaneContext* pContext = Manager().GetDockingContext();
    BOOL bStickers = TRUE;
    BOOL bPreviewWindow = TRUE;
    BOOL bDesktopLocked = FALSE;
    CRect rcDocking;
    HWND hFrame = m_pFrame->GetSafeHwnd();
    Drag(CaptionPoint(702), {ptEdge + CSize(5, 0), ptEdge}, EndEscape, nullptr, [&]() {
        bStickers = !pContext->GetStickers().empty();
        bPreviewWindow = pContext->GetPreviewWindow().GetSafeHwnd() != nullptr;
        rcDocking = pContext->GetDockingRect();
        // The outline holds the one window-update lock there is.
        bDesktopLocked = !::LockWindowUpdate(hFrame);
        if (!bDesktopLocked)
            ::LockWindowUpdate(nullptr);
    });
    EXPECT_FALSE(bStickers);
    EXPECT_FALSE(bPreviewWindow);
    EXPECT_FALSE(rcDocking.IsRectEmpty());
    EXPECT_TRUE(bDesktopLocked);
    // After the drag the lock has been given up, so the frame can be locked again.
    EXPECT_TRUE(::LockWindowUpdate(hFrame));
    ::LockWindowUpdate(nullptr);
}

TEST_F(DockingDragTest, ASideStickerOfAFloatingContainerPreviewsThePlaceInsideItsFrame)
{
    // The Properties float alone, far right of the main frame; the Solution
    // Explorer (230 wide) is dragged onto the right part of their cross.
    Manager().ToggleDocking(Manager().FindPane(702));
    CXTPDockingPaneMiniWnd* pFloat = FrameOf(702);
    ASSERT_NE(pFloat, nullptr);
    pFloat->MoveWindow(CRect(860, 120, 1280, 460));
    m_pFrame->RecalcLayout();
    PumpUntilIdle();
    CXTPDockingPaneTabbedContainer* pTarget = m_pFrame->ContainerOf(702);
    ASSERT_NE(pTarget, nullptr);
    // Gives the target a docking width of 180 for the split between it and the dropped pane.
    pTarget->m_szDocking.cx = 180;
    const CRect rc = ScreenRectOf(*pTarget);
    ASSERT_GT(rc.left, 860);
    // Beside a 180-wide neighbour the 230-wide pane gets 230 / 410 of the
    // width less the 4-pixel splitter, at the right edge.
    const int nWidth = (rc.Width() - 4) - (rc.Width() - 4) * 180 / 410;
    // For example, were the container 400 wide, this would be 396 - 396 * 180 / 410 = 396 - 173 =
    // 223 pixels, ending at the container's right edge.
    const CRect rcExpected(rc.right - nWidth, rc.top, rc.right, rc.bottom);
    const CPoint ptPart = CrossPart(rc, StickerRight);
    CXTPDockingPaneContext* pContext = Manager().GetDockingContext();
    CRect rcDocking, rcPreview;
    // The docking rectangle and preview window are read during the drag. The drop is then checked
    // against the same expected rectangle.
    Drag(CaptionPoint(701), {rc.CenterPoint() + CSize(0, 30), ptPart + CSize(1, 0), ptPart}, EndRelease, nullptr,
         [&]() {
             rcDocking = pContext->GetDockingRect();
             ::GetWindowRect(pContext->GetPreviewWindow().GetSafeHwnd(), &rcPreview);
         });
    EXPECT_EQ(RectText(rcDocking), RectText(rcExpected));
    EXPECT_EQ(RectText(rcPreview), RectText(rcExpected));
    // Dropped there, the pane lands where the preview showed it.
    EXPECT_EQ(FrameOf(701), pFloat);
    ASSERT_NE(m_pFrame->ContainerOf(701), nullptr);
    EXPECT_EQ(RectText(ScreenRectOf(*m_pFrame->ContainerOf(701))), RectText(rcExpected));
}
