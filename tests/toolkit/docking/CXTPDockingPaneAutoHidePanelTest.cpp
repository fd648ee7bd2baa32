#include "CXTPDockingPaneAutoHidePanel.h"
#include "CXTPDockingPaneLayout.h"
#include "CXTPDockingPaneTabbedContainer.h"
#include "DockingTestHelpers.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Memory of objects that nothing may touch once they are deleted: each
// object gets pages of its own, which its deletion makes inaccessible
// instead of freeing. A touch is counted, and the pages are opened again
// so that the program goes on.
class CRetiredMemory
{
public:
    CRetiredMemory() : m_hHandler(::AddVectoredExceptionHandler(1, OnException)) { s_nTouches = 0; }
    ~CRetiredMemory() { ::RemoveVectoredExceptionHandler(m_hHandler); }
    CRetiredMemory(const CRetiredMemory&) = delete;
    CRetiredMemory& operator=(const CRetiredMemory&) = delete;

    static void* Allocate(size_t nSize)
    {
        void* p = ::VirtualAlloc(nullptr, nSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        Blocks().push_back({static_cast<BYTE*>(p), nSize});
        return p;
    }
    static void Retire(void* p)
    {
        for (const Block& block : Blocks())
        {
            DWORD dwOld = 0;
            if (block.p == p)
                ::VirtualProtect(block.p, block.nSize, PAGE_NOACCESS, &dwOld);
        }
    }
    static int Touches() { return s_nTouches; }

private:
    struct Block
    {
        BYTE* p;
        size_t nSize;
    };
    static std::vector<Block>& Blocks()
    {
        static std::vector<Block> s_blocks;
        return s_blocks;
    }
    static LONG CALLBACK OnException(EXCEPTION_POINTERS* pInfo)
    {
        const EXCEPTION_RECORD* pRecord = pInfo->ExceptionRecord;
        if (pRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || pRecord->NumberParameters < 2)
            return EXCEPTION_CONTINUE_SEARCH;
        const BYTE* pAddress = reinterpret_cast<const BYTE*>(pRecord->ExceptionInformation[1]);
        for (const Block& block : Blocks())
        {
            if (pAddress >= block.p && pAddress < block.p + block.nSize)
            {
                s_nTouches++;
                DWORD dwOld = 0;
                ::VirtualProtect(block.p, block.nSize, PAGE_READWRITE, &dwOld);
                return EXCEPTION_CONTINUE_EXECUTION;
            }
        }
        return EXCEPTION_CONTINUE_SEARCH;
    }

    PVOID m_hHandler;
    static int s_nTouches;
};

int CRetiredMemory::s_nTouches = 0;

// An auto-hide panel whose memory stays watched after its deletion.
class CWatchedPanel : public CXTPDockingPaneAutoHidePanel
{
public:
    using CXTPDockingPaneAutoHidePanel::CXTPDockingPaneAutoHidePanel;
    static void* operator new(size_t nSize) { return CRetiredMemory::Allocate(nSize); }
    static void operator delete(void* p) { CRetiredMemory::Retire(p); }
};

// A manager whose layouts make watched panels.
class CWatchingManager : public CXTPDockingPaneManager
{
public:
    CXTPDockingPaneElement* CreateElement(int nType, CXTPDockingPaneLayout* pLayout) override
    {
        if (nType == ElementAutoHide)
            return new CWatchedPanel(pLayout);
        return CXTPDockingPaneManager::CreateElement(nType, pLayout);
    }
};

class DockingAutoHideTest : public CDockingFrameTest
{
protected:
    // Hides the pane and opens its sliding window, fully slid out; the
    // test drives the timers.
    CXTPDockingPaneAutoHideWnd* SlideOut(int nPaneID)
    {
        CXTPDockingPane* pPane = Manager().FindPane(nPaneID);
        pPane->Hide();
        m_pFrame->RecalcLayout();
        PumpUntilIdle();
        auto* pPanel = dynamic_cast<CXTPDockingPaneAutoHidePanel*>(pPane->GetContainer()->GetContainer());
        if (!pPanel)
            return nullptr;
        pPanel->ExpandPane(pPane, FALSE);
        CXTPDockingPaneAutoHideWnd* pSliding = pPanel->GetSlidingWindow();
        if (!pSliding)
            return nullptr;
        for (UINT nTimer : {CXTPDockingPaneAutoHideWnd::timerWatch, CXTPDockingPaneAutoHideWnd::timerSlideOut})
            pSliding->KillTimer(nTimer);
        for (int i = 0; i < 7; i++)
            pSliding->SendMessage(WM_TIMER, CXTPDockingPaneAutoHideWnd::timerSlideOut);
        PumpUntilIdle();
        return pSliding;
    }
    static CRect ScreenRectOf(HWND hWnd)
    {
        CRect rc;
        ::GetWindowRect(hWnd, &rc);
        return rc;
    }
    // Pumps until the window is gone; FALSE if it stays.
    static BOOL PumpUntilGone(HWND hWnd)
    {
        const DWORD dwStart = ::GetTickCount();
        while (::IsWindow(hWnd) && ::GetTickCount() - dwStart < 10000)
        {
            PumpUntilIdle();
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        return !::IsWindow(hWnd);
    }

    CRetiredMemory m_watch;
    CSlowSlidingAnimation m_slow;
};
}  // namespace

TEST_F(DockingAutoHideTest, AClosingSlidingWindowNeverReachesItsPanelOnceTheLayoutIsReplaced)
{
    const struct
    {
        const char* name;
        BOOL bRestoreFirst;  // restoring the pane closes the window after 50 ms
    } cases[] = {{"a load while the pane is slid out", FALSE},
                 {"a load right after the slid-out pane was restored", TRUE}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        BuildFrame(std::make_unique<CWatchingManager>());
        const CDockingTestExchange::CValues saved = SaveLayoutNamed(Manager());
        CXTPDockingPaneAutoHideWnd* pSliding = SlideOut(703);
        ASSERT_NE(pSliding, nullptr);
        const HWND hSliding = pSliding->GetSafeHwnd();
        if (c.bRestoreFirst)
        {
            Manager().ToggleDocking(Manager().FindPane(703));
            ASSERT_FALSE(Manager().FindPane(703)->IsHidden());
            ASSERT_TRUE(::IsWindow(hSliding));  // its close is still to come
        }
        // The old layout and its panels go at once.
        ASSERT_TRUE(LoadLayoutNamed(Manager(), saved));
        EXPECT_TRUE(PumpUntilGone(hSliding));
        EXPECT_EQ(CRetiredMemory::Touches(), 0);
    }
}

TEST_F(DockingAutoHideTest, ALiveSplitterDragResizesTheSlidingWindowAtEveryMove)
{
    enum Kind
    {
        Move,
        Escape,
        Release,
        LostRelease,
        LoseCapture
    };
    struct Step
    {
        Kind kind;
        int x;       // a move's target, from the left of the docking area; kFar beyond its right
        int nWidth;  // the window's width afterwards (the docking width follows each applied move)
    };
    // The Solution Explorer (230 wide) slides out 234 wide over the left of
    // the docking area; its splitter keeps 26 pixels (splitter minimum 22
    // and the 4-pixel strip) from both ends. Widths are the splitter's
    // position plus its 4 pixels.
    const int kFar = 100000;
    const struct
    {
        const char* name;
        std::vector<Step> steps;
    } sequences[] = {
        {"moves, then Escape keeps the last width",
         {{Move, 300, 304}, {Move, 10, 30}, {Move, kFar, -1}, {Move, 200, 204}, {Escape, 0, 204}, {Move, 100, 204}}},
        {"a move, then the release",
         {{Move, 150, 154}, {Release, 0, 154}, {Move, 250, 154}}},
        {"a move, then a release that went to another window",
         {{Move, 180, 184}, {LostRelease, 0, 184}, {Move, 240, 184}}},
        {"a move, then the capture taken away",
         {{Move, 120, 124}, {LoseCapture, 0, 124}, {Move, 260, 124}}},
    };
    for (const auto& sequence : sequences)
    {
        SCOPED_TRACE(sequence.name);
        TearDown();
        SetUp();
        Manager().m_bSplitterTracking = FALSE;
        CCaptureThief thief;
        ASSERT_TRUE(thief.CreateEx(0, TestWindowClass(), "", WS_CHILD, CRect(0, 0, 1, 1), m_pFrame.get(), 0));
        CXTPDockingPaneAutoHideWnd* pSliding = SlideOut(701);
        ASSERT_NE(pSliding, nullptr);
        CXTPDockingPane* pPane = Manager().FindPane(701);
        const CRect rcArea = Manager().GetTopContainer()->GetScreenRect();
        const CRect rcStart = ScreenRectOf(*pSliding);
        ASSERT_EQ(rcStart.left, rcArea.left);
        ASSERT_EQ(rcStart.Width(), 234);
        const HWND hSliding = pSliding->GetSafeHwnd();
        const HWND hThief = thief.GetSafeHwnd();
        const int y = rcStart.CenterPoint().y;
        std::vector<int> widths;
        std::vector<int> dockingWidths;
        BOOL bEnded = TRUE;
        MovePointerTo(CPoint(rcStart.right - 2, y));
        SendMouseButton(MOUSEEVENTF_LEFTDOWN);
        RunWithPump([&](CMainThreadProbe& probe) {
            probe.WaitFor([&]() { return ::GetCapture() == hSliding; });
            for (const Step& step : sequence.steps)
            {
                switch (step.kind)
                {
                case Move:
                    SendAbsoluteMove(CPoint(step.x == kFar ? rcArea.right + 50 : rcArea.left + step.x, y));
                    break;
                case Escape:
                    SendKeyEvent(VK_ESCAPE, FALSE);
                    SendKeyEvent(VK_ESCAPE, TRUE);
                    break;
                case Release:
                    SendMouseButton(MOUSEEVENTF_LEFTUP);
                    break;
                case LostRelease:
                    probe.Run(ReleaseElsewhere);
                    // A move that does not end by itself is cancelled, and fails.
                    if (!probe.WaitFor([&]() { return ::GetCapture() != hSliding; }))
                    {
                        bEnded = FALSE;
                        ::PostMessageA(hSliding, WM_KEYDOWN, VK_ESCAPE, 0);
                    }
                    break;
                case LoseCapture:
                    ::PostMessageA(hThief, WM_APP, 0, 0);
                    probe.WaitFor([&]() { return ::GetCapture() == hThief; });
                    break;
                }
                probe.WaitInputTaken();
                probe.Run([&]() {
                    widths.push_back(ScreenRectOf(hSliding).Width());
                    dockingWidths.push_back(pPane->m_szDocking.cx);
                });
            }
            SendMouseButton(MOUSEEVENTF_LEFTUP);
            probe.WaitInputTaken();
        });
        if (::GetCapture() == hThief)
            ::ReleaseCapture();
        EXPECT_TRUE(bEnded) << "the move went on after its release";
        ASSERT_EQ(widths.size(), sequence.steps.size());
        for (size_t i = 0; i < sequence.steps.size(); i++)
        {
            // Beyond the far end: held 26 pixels from the area's right.
            const int nWidth = sequence.steps[i].nWidth >= 0 ? sequence.steps[i].nWidth : rcArea.Width() - 26 + 4;
            EXPECT_EQ(widths[i], nWidth) << "step " << i;
            EXPECT_EQ(dockingWidths[i], nWidth) << "step " << i;
        }
        EXPECT_NE(::GetCapture(), hSliding);
        // The window still opens from the left edge of the docking area.
        EXPECT_EQ(ScreenRectOf(hSliding).left, rcArea.left);
    }
}

TEST_F(DockingAutoHideTest, ASlideBackTurnsAroundWhenThePointerComesBack)
{
    CXTPDockingPaneAutoHideWnd* pSliding = SlideOut(703);
    ASSERT_NE(pSliding, nullptr);
    const HWND hSliding = pSliding->GetSafeHwnd();
    ASSERT_EQ(ScreenRectOf(hSliding).Height(), 124);  // docking height 120 and the 4-pixel strip
    m_pFrame->ContainerOf(701)->GetSelected()->SetFocus();
    Manager().CheckFocus();
    MovePointerTo(CPoint(30, 30));
    for (int i = 0; i < 6; i++)
        pSliding->SendMessage(WM_TIMER, CXTPDockingPaneAutoHideWnd::timerWatch);
    ASSERT_TRUE(pSliding->IsCollapsing());
    pSliding->KillTimer(CXTPDockingPaneAutoHideWnd::timerSlideBack);
    for (int i = 0; i < 3; i++)
        pSliding->SendMessage(WM_TIMER, CXTPDockingPaneAutoHideWnd::timerSlideBack);
    EXPECT_EQ(pSliding->GetStep(), 4);
    EXPECT_EQ(ScreenRectOf(hSliding).Height(), 124 * 5 / 8);

    // The pointer returns over the window: the next watch tick turns it round.
    MovePointerTo(ScreenRectOf(hSliding).CenterPoint());
    m_pFrame->m_actions.clear();
    pSliding->SendMessage(WM_TIMER, CXTPDockingPaneAutoHideWnd::timerWatch);
    EXPECT_FALSE(pSliding->IsCollapsing());
    EXPECT_EQ(pSliding->GetLeaveCountdown(), 6);
    // Slide-back ticks are ignored now; slide-out ticks grow it from step 4.
    pSliding->SendMessage(WM_TIMER, CXTPDockingPaneAutoHideWnd::timerSlideBack);
    EXPECT_EQ(pSliding->GetStep(), 4);
    const int heights[] = {124 * 6 / 8, 124 * 7 / 8, 124};
    for (int nHeight : heights)
    {
        pSliding->SendMessage(WM_TIMER, CXTPDockingPaneAutoHideWnd::timerSlideOut);
        EXPECT_EQ(ScreenRectOf(hSliding).Height(), nHeight);
    }
    EXPECT_EQ(pSliding->GetStep(), 7);
    EXPECT_FALSE(Heard(ActionExpanded));
    pSliding->SendMessage(WM_TIMER, CXTPDockingPaneAutoHideWnd::timerSlideOut);
    EXPECT_TRUE(Heard(ActionExpanded));
    EXPECT_FALSE(Heard(ActionCollapsed));
    EXPECT_EQ(pSliding->GetStep(), 7);
}
