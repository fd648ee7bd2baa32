/*
 * Tests a tabbed docking container's behaviour: which caption buttons it shows in each site,
 * dragging a tab within its strip and out of it, the help hit test, and tab selection during an
 * OLE drag. The fixture derives from CDockingFrameTest and adds two helpers. TwoTabs merges panes
 * 701 and 702 into one container, and TabPoint gives a tab's centre in screen coordinates for
 * synthetic pointer input. Looping tests call TearDown and SetUp for each case, so docking changes
 * from one case never reach the next.
 */
#include "COleDataSource.h"
#include "CXTPDockingPaneAutoHidePanel.h"
#include "CXTPDockingPaneContext.h"
#include "CXTPDockingPaneLayout.h"
#include "CXTPDockingPaneMiniWnd.h"
#include "CXTPDockingPanePaintManager.h"
#include "CXTPDockingPaneTabbedContainer.h"
#include "CXTPTabManagerItem.h"
#include "CXTPTabPaintManager.h"
#include "DockingTestHelpers.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
class DockingTabbedTest : public CDockingFrameTest
{
protected:
    // The Solution Explorer and the Properties as two tabs of one container.
    CXTPDockingPaneTabbedContainer* TwoTabs()
    {
        Manager().AttachPane(Manager().FindPane(702), Manager().FindPane(701));
        m_pFrame->RecalcLayout();
        PumpUntilIdle();
        CXTPDockingPaneTabbedContainer* pContainer = m_pFrame->ContainerOf(701);
        // Null when 701 has no tabbed container; each caller's ASSERT_NE then stops the test.
        if (pContainer)
            pContainer->UpdateWindow();
        return pContainer;
    }
    // The screen point at the middle of a tab.
    static CPoint TabPoint(CXTPDockingPaneTabbedContainer* pContainer, int nIndex)
    {
        CPoint pt = pContainer->GetItem(nIndex)->GetRect().CenterPoint();
        // Tab rectangles are in client coordinates, but the pointer functions are given screen
        // points.
        pContainer->ClientToScreen(&pt);
        return pt;
    }
};
}  // namespace

// The auto-hide pin is laid out when the container is docked or slid out from the auto-hide panel.
// In a floating frame it keeps an empty rectangle, while the close button stays in all three
// sites.
TEST_F(DockingTabbedTest, TheAutoHidePinShowsOnlyWhereTheContainerCanHideTo)
{
    enum Site
    {
        Docked,
        Floating,
        Hidden
    };
    const struct
    {
        const char* name;
        Site site;
        DWORD dwState;
        BOOL bVisible;
    } cases[] = {{"docked", Docked, 1, TRUE}, {"floating beside another container", Floating, 0, FALSE},
                 {"hidden and slid out", Hidden, 3, TRUE}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        CXTPDockingPane* pPane = Manager().FindPane(702);
        if (c.site == Floating)
        {
            // Two containers in one frame: both show their caption bands.
            Manager().ToggleDocking(pPane);
            // 702 is floated first, and 701 is then docked to the right of its container, so the
            // floating frame holds two containers.
            Manager().DockElement(Manager().FindPane(701), DockRight, pPane->GetContainer());
        }
        else if (c.site == Hidden)
        {
            pPane->Hide();
        }
        m_pFrame->RecalcLayout();
        PumpUntilIdle();
        if (c.site == Hidden)
        {
            auto* pPanel = dynamic_cast<CXTPDockingPaneAutoHidePanel*>(pPane->GetContainer()->GetContainer());
            ASSERT_NE(pPanel, nullptr);
            // Slides the hidden pane out; the sliding window must then exist for its container to
            // be checked.
            pPanel->ExpandPane(pPane, FALSE);
            ASSERT_NE(pPanel->GetSlidingWindow(), nullptr);
        }
        auto* pContainer = dynamic_cast<CXTPDockingPaneTabbedContainer*>(pPane->GetContainer());
        ASSERT_NE(pContainer, nullptr);
        // The docking site is a mini window in the floating case only.
        ASSERT_EQ(!!dynamic_cast<CXTPDockingPaneMiniWnd*>(pContainer->GetDockingSite()), c.site == Floating);
        ASSERT_TRUE(pContainer->IsCaptionVisible());
        // Repaints so the buttons' rectangles match the current site before they are checked.
        pContainer->RedrawWindow(nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        CXTPDockingPaneCaptionButton* pPin = pContainer->FindCaptionButton(CaptionButtonAutoHide);
        EXPECT_EQ(pPin->m_dwState, c.dwState);
        EXPECT_EQ(pContainer->IsCaptionButtonVisible(pPin), c.bVisible);
        // A hidden button keeps an empty rectangle; a visible one gets a real one.
        EXPECT_EQ(pPin->m_rcButton.IsRectEmpty(), !c.bVisible);
        // The close button stays in every place.
        EXPECT_FALSE(pContainer->FindCaptionButton(CaptionButtonClose)->m_rcButton.IsRectEmpty());
    }
}

// Dragging the first tab over the second swaps them. Dragging it on into the content announces
// ActionDetaching; if that action is vetoed the tab drag goes on, otherwise the pane floats alone.
TEST_F(DockingTabbedTest, ATabDraggedOverItsNeighbourSwapsAndOutOfTheStripDetachesUnlessVetoed)
{
    for (BOOL bVeto : {TRUE, FALSE})
    {
        SCOPED_TRACE(bVeto ? "detaching vetoed" : "detaching allowed");
        TearDown();
        SetUp();
        Manager().m_bShowContentsWhileDragging = FALSE;
        CXTPDockingPaneTabbedContainer* pContainer = TwoTabs();
        ASSERT_NE(pContainer, nullptr);
        ASSERT_TRUE(pContainer->IsTabsVisible());
        CXTPDockingPane* pSolution = Manager().FindPane(701);
        CXTPDockingPane* pProperties = Manager().FindPane(702);
        ASSERT_EQ(pContainer->GetPaneAt(0), pSolution);
        if (bVeto)
            m_pFrame->m_nVetoAction = ActionDetaching;
        const CPoint ptFirst = TabPoint(pContainer, 0);
        const CPoint ptSecond = TabPoint(pContainer, 1);
        CRect rc;
        pContainer->GetWindowRect(&rc);
        const CPoint ptContent(rc.CenterPoint().x, rc.CenterPoint().y);
        const CPoint ptAway(rc.right + 300, rc.top + 40);
        const HWND hContainer = pContainer->GetSafeHwnd();
        CXTPDockingPaneContext* pContext = Manager().GetDockingContext();
        BOOL bSwapped = FALSE;
        BOOL bStillTabDragging = FALSE;
        BOOL bDragged = FALSE;
        MovePointerTo(ptFirst);
        SendMouseButton(MOUSEEVENTF_LEFTDOWN);
        RunWithPump([&](CMainThreadProbe& probe) {
            probe.WaitFor([&]() { return ::GetCapture() == hContainer; });
            SendAbsoluteMove(ptSecond);
            probe.WaitInputTaken();
            // Dragging onto the second tab must move Solution Explorer to index 1.
            bSwapped = probe.WaitFor([&]() { return pContainer->GetPaneAt(1) == pSolution; });
            SendAbsoluteMove(ptContent);
            probe.WaitInputTaken();
            if (bVeto)
            {
                // With the veto in place, the container must still hold the capture after the
                // pointer enters the content area.
                bStillTabDragging = probe.WaitFor([&]() { return ::GetCapture() == hContainer; });
            }
            else
            {
                bDragged = probe.WaitFor([&]() { return pContext->IsDragging(); });
                // Two moves, the second 10 pixels further, carry the drag 300 pixels to the right
                // of the container.
                SendAbsoluteMove(ptAway + CSize(-10, 0));
                probe.WaitInputTaken();
                SendAbsoluteMove(ptAway);
                probe.WaitInputTaken();
            }
            SendMouseButton(MOUSEEVENTF_LEFTUP);
            probe.WaitInputTaken();
            // Waits until the drag context has ended and the capture has been released before the
            // layout is checked.
            probe.WaitFor([&]() { return !pContext->IsDragging() && ::GetCapture() == nullptr; });
        });
        m_pFrame->RecalcLayout();
        PumpUntilIdle();
        EXPECT_TRUE(bSwapped);
        // The detach is announced in both passes; only the veto decides whether it goes ahead.
        EXPECT_TRUE(Heard(ActionDetaching));
        EXPECT_EQ(::GetCapture(), nullptr);
        if (bVeto)
        {
            EXPECT_TRUE(bStillTabDragging);
            EXPECT_EQ(pSolution->GetContainer(), pContainer);
            // After the swap, Properties is the first tab.
            EXPECT_EQ(pContainer->GetPaneAt(0), pProperties);
            EXPECT_FALSE(Heard(ActionFloated));
        }
        else
        {
            // The dragged tab's pane left the strip and floats by itself.
            EXPECT_TRUE(bDragged);
            EXPECT_NE(pSolution->GetContainer(), pContainer);
            EXPECT_NE(dynamic_cast<CXTPDockingPaneMiniWnd*>(pSolution->GetDockingSite()), nullptr);
            EXPECT_EQ(pProperties->GetContainer(), pContainer);
            EXPECT_TRUE(Heard(ActionFloated));
        }
    }
}

// The help hit test returns 0x20000 plus a pane's help id when it has one, otherwise plus its pane
// id. A tab names its own pane; the caption and the content name the selected pane, 702.
TEST_F(DockingTabbedTest, HelpHitTestsNameThePaneUnderThePointOrTheSelectedOne)
{
    CXTPDockingPaneTabbedContainer* pContainer = TwoTabs();
    ASSERT_NE(pContainer, nullptr);
    // Only 701 gets a help id; 702 has none and falls back to its id.
    Manager().FindPane(701)->m_nHelpId = 55;
    pContainer->SelectPane(Manager().FindPane(702), FALSE, TRUE);
    CRect rc;
    pContainer->CWnd::GetClientRect(&rc);
    const struct
    {
        const char* name;
        CPoint pt;
        LRESULT nExpected;
    } cases[] = {
        {"the tab of a pane with a help id", pContainer->GetItem(0)->GetRect().CenterPoint(), 0x20000 + 55},
        {"the tab of a pane without one: its id", pContainer->GetItem(1)->GetRect().CenterPoint(), 0x20000 + 702},
        {"the caption: the selected pane", CPoint(20, 5), 0x20000 + 702},
        {"the content: the selected pane", rc.CenterPoint(), 0x20000 + 702},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pContainer->SendMessage(0x0366, 0, MAKELPARAM(c.pt.x, c.pt.y)), c.nExpected);
    }
}

TEST_F(DockingTabbedTest, AnOleDragOverATabSelectsItsPaneWithoutTheFocus)
{
    for (BOOL bSelectOnDragOver : {TRUE, FALSE})
    {
        SCOPED_TRACE(bSelectOnDragOver ? "select on drag over" : "not selecting");
        TearDown();
        SetUp();
        CXTPDockingPaneTabbedContainer* pContainer = TwoTabs();
        ASSERT_NE(pContainer, nullptr);
        Manager().GetPaintManager()->GetTabPaintManager()->m_bSelectOnDragOver = bSelectOnDragOver;
        CXTPDockingPane* pSolution = Manager().FindPane(701);
        // 702 is selected and the focus is given to the client window, so both the selection
        // change and the kept focus can be checked.
        pContainer->SelectPane(Manager().FindPane(702), FALSE, TRUE);
        m_pFrame->m_wndClient.SetFocus();
        PumpUntilIdle();
        const CPoint ptTab = TabPoint(pContainer, 0);
        CRect rcClient;
        m_pFrame->m_wndClient.GetWindowRect(&rcClient);
        COleDataSource source;
        // Five bytes: "text" and its terminating null.
        HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE, 5);
        std::memcpy(::GlobalLock(hText), "text", 5);
        ::GlobalUnlock(hText);
        source.CacheGlobalData(CF_TEXT, hText);
        MovePointerTo(rcClient.CenterPoint());
        // The left button is pressed over the client window before DoDragDrop runs its drag loop
        // in the second callable below.
        SendMouseButton(MOUSEEVENTF_LEFTDOWN);
        PumpUntilIdle();
        BOOL bSelectedDuring = FALSE;
        DROPEFFECT effect = DROPEFFECT_COPY;
        RunWithPump(
            [&](CMainThreadProbe& probe) {
                probe.WaitFor([]() { return ::GetCapture() != nullptr; });
                // Two moves, the first 2 pixels short, so the drag is seen moving onto the tab.
                SendAbsoluteMove(ptTab + CSize(-2, 0));
                probe.WaitInputTaken();
                SendAbsoluteMove(ptTab);
                probe.WaitInputTaken();
                bSelectedDuring =
                    probe.WaitFor([&]() { return pContainer->GetSelected() == pSolution; }, bSelectOnDragOver ? 20000 : 500);
                SendMouseButton(MOUSEEVENTF_LEFTUP);
                probe.WaitInputTaken();
                probe.WaitFor([]() { return ::GetCapture() == nullptr; });
            },
            [&]() { effect = source.DoDragDrop(DROPEFFECT_COPY); });
        EXPECT_EQ(bSelectedDuring, bSelectOnDragOver);
        EXPECT_EQ(pContainer->GetSelected() == pSolution, bSelectOnDragOver);
        // Nothing can be dropped there, and the focus stayed where it was.
        EXPECT_EQ(effect, DROPEFFECT_NONE);
        EXPECT_EQ(::GetFocus(), m_pFrame->m_wndClient.GetSafeHwnd());
    }
}
