/*
 * Tests the floating frame (mini window) that hosts a pane once it leaves its docked place. Each
 * test builds a fresh docking test frame, floats pane 702 (and sometimes 701), and then checks the
 * frame through window messages, synthesized mouse input and direct calls. The tests cover
 * captions and titles, close permission, redocking, timed collapse and roll-up, transparency,
 * off-screen placement, the saved-layout round trip with rejected or mended records, themed hit
 * testing, caption buttons and raising a frame. The fixture's helpers all go through m_pFrame, so
 * SetUp must have built it first. PumpUntilIdle after each change lets queued messages settle
 * before anything is checked.
 */
#include "CXTPDockingPaneLayout.h"
#include "CXTPDockingPaneMiniWnd.h"
#include "CXTPDockingPanePaintManager.h"
#include "CXTPDockingPaneSplitterContainer.h"
#include "CXTPDockingPaneTabbedContainer.h"
#include "DockingTestHelpers.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace
{
class DockingFloatTest : public ::testing::Test
{
protected:
    // Builds the main frame at the fixed screen rectangle (20,20)-(820,620) and brings it to the
    // front, so focus and pointer checks start with the main frame active; a failed Build stops
    // SetUp and the test body is skipped.
    void SetUp() override
    {
        GetTestThread();
        m_pFrame = std::make_unique<CDockingTestFrame>();
        ASSERT_TRUE(m_pFrame->Build(CRect(20, 20, 820, 620)));
        ::SetForegroundWindow(m_pFrame->GetSafeHwnd());
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // The window may already be gone, so it is destroyed only while it still has a handle;
        // pumping afterwards drains destruction messages before the next test builds its own
        // frame.
        if (m_pFrame && m_pFrame->GetSafeHwnd())
            m_pFrame->DestroyWindow();
        m_pFrame.reset();
        PumpUntilIdle();
    }
    CXTPDockingPaneManager& Manager() { return m_pFrame->m_paneManager; }
    // Returns null both for an unknown id and for a pane whose docking site is not a floating
    // frame, so tests use a null result to mean the pane is docked.
    CXTPDockingPaneMiniWnd* FrameOf(int nPaneID)
    {
        CXTPDockingPane* pPane = Manager().FindPane(nPaneID);
        return pPane ? dynamic_cast<CXTPDockingPaneMiniWnd*>(pPane->GetDockingSite()) : nullptr;
    }
    // Floats a pane by toggling it out of its docked place.
    CXTPDockingPaneMiniWnd* Float(int nPaneID)
    {
        CXTPDockingPane* pPane = Manager().FindPane(nPaneID);
        Manager().ToggleDocking(pPane);
        // The layout is recalculated and messages are pumped so the new frame exists and is shown
        // before FrameOf looks it up.
        m_pFrame->RecalcLayout();
        PumpUntilIdle();
        return FrameOf(nPaneID);
    }
    std::string WindowText(HWND hWnd)
    {
        // The zeroed buffer means a failed read yields an empty string; titles longer than 255
        // characters come back truncated.
        char sz[256] = {};
        ::GetWindowTextA(hWnd, sz, sizeof(sz));
        return sz;
    }
    // Layouts travel as a flat map from keys such as "Summary\Panes" or "Pane-<n>\<field>" to
    // string values, which tests copy and edit before loading.
    CDockingTestExchange::CValues SaveNamed() { return SaveLayoutNamed(Manager()); }
    BOOL LoadNamed(CDockingTestExchange::CValues values) { return LoadLayoutNamed(Manager(), std::move(values)); }

    std::unique_ptr<CDockingTestFrame> m_pFrame;
};

std::string Key(int nElement, const char* pszName)
{
    // For example, Key(3, "Type") gives "Pane-3\Type".
    return "Pane-" + std::to_string(nElement) + "\\" + pszName;
}

// Scans elements 1 to Summary\Panes in order and returns the index of the (nSkip+1)-th element
// whose Type equals nType, or 0 if there is none; at() throws if the summary count is absent.
int FindElement(const CDockingTestExchange::CValues& values, int nType, int nSkip = 0)
{
    const int nCount = std::stoi(values.at("Summary\\Panes"));
    for (int i = 1; i <= nCount; i++)
    {
        auto it = values.find(Key(i, "Type"));
        // Thanks to short-circuiting, nSkip is only decremented on a type match; with matching
        // splitters at 2 and 5 and nSkip 1, element 2 takes nSkip to 0 and element 5 is returned.
        if (it != values.end() && std::stoi(it->second) == nType && nSkip-- == 0)
            return i;
    }
    return 0;
}
}  // namespace

// With a single container the frame hides the container's caption band and takes the pane's title;
// adding a second container reverses both.
TEST_F(DockingFloatTest, OneContainerShowsNoBandAndItsPanesTitleTwoShowBands)
{
    CXTPDockingPaneMiniWnd* pFloat = Float(702);
    ASSERT_NE(pFloat, nullptr);
    EXPECT_TRUE(pFloat->IsWindowVisible());
    EXPECT_EQ(Manager().GetPaneDirection(Manager().FindPane(702)), DockFloating);
    CXTPDockingPaneTabbedContainer* pTabbed = m_pFrame->ContainerOf(702);
    ASSERT_NE(pTabbed, nullptr);
    EXPECT_FALSE(pTabbed->IsCaptionVisible());
    EXPECT_EQ(WindowText(pFloat->GetSafeHwnd()), std::string(Manager().FindPane(702)->GetTitle()));
    EXPECT_EQ(::GetParent(pTabbed->GetSafeHwnd()), pFloat->GetSafeHwnd());
    EXPECT_TRUE(WriteWindowPng(pFloat->GetSafeHwnd(), "docking-floating-frame.png"));

    // A second container beside the first brings the bands back and the
    // frame takes the manager's caption (empty by default).
    Manager().DockPane(Manager().FindPane(701), DockLeft, pTabbed);
    PumpUntilIdle();
    pFloat->SendMessage(0x0363);
    // Docking 701 beside the floated container places it in the same frame, not in the main frame.
    EXPECT_EQ(FrameOf(701), pFloat);
    EXPECT_TRUE(pTabbed->IsCaptionVisible());
    EXPECT_TRUE(m_pFrame->ContainerOf(701)->IsCaptionVisible());
    EXPECT_EQ(WindowText(pFloat->GetSafeHwnd()), "");
}

TEST_F(DockingFloatTest, PanesThatAllRefuseClosingHideCloseAndDisableItInTheSystemMenu)
{
    Manager().FindPane(702)->SetOptions(PaneOptionNoClose);
    CXTPDockingPaneMiniWnd* pFloat = Float(702);
    ASSERT_NE(pFloat, nullptr);
    // The only pane refuses closing, so the frame as a whole does not allow close.
    EXPECT_FALSE(pFloat->IsCloseAllowed());
    CXTPDockingPaneCaptionButton* pClose = nullptr;
    // Finds the close button by its id; if several matched, the last one would be kept.
    for (auto& pButton : pFloat->GetCaptionButtons())
    {
        if (pButton->GetID() == CaptionButtonClose)
            pClose = pButton.get();
    }
    ASSERT_NE(pClose, nullptr);
    EXPECT_FALSE(pFloat->IsCaptionButtonVisible(pClose));
    // FALSE fetches the window's own menu without resetting it, so the same handle can be checked
    // again after the state changes.
    HMENU hMenu = ::GetSystemMenu(pFloat->GetSafeHwnd(), FALSE);
    EXPECT_TRUE(::GetMenuState(hMenu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
    // WM_CLOSE closes only what may close: nothing here.
    pFloat->SendMessage(WM_CLOSE);
    PumpUntilIdle();
    // The frame still hosts the pane after WM_CLOSE, showing that nothing was closed.
    EXPECT_EQ(FrameOf(702), pFloat);
    EXPECT_TRUE(pFloat->IsWindowVisible());

    // A pane that may close turns both on again.
    Manager().FindPane(702)->SetOptions(0);
    // Re-evaluating the pane updates the close state in place; the hMenu obtained earlier reflects
    // that without being fetched again.
    pFloat->InvalidatePane(FALSE);
    EXPECT_TRUE(pFloat->IsCloseAllowed());
    EXPECT_FALSE(::GetMenuState(hMenu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(DockingFloatTest, DoubleClickingTheCaptionDocksThePaneBack)
{
    CXTPDockingPaneTabbedContainer* pHome = m_pFrame->ContainerOf(702);
    // The docked rectangle is saved as text so redocking can be checked to return the pane to
    // exactly the same place.
    const std::string strHome = RectText(m_pFrame->ChildRect(*pHome));
    CXTPDockingPaneMiniWnd* pFloat = Float(702);
    ASSERT_NE(pFloat, nullptr);
    CRect rc;
    pFloat->GetWindowRect(&rc);
    // Aims horizontally at the frame's centre and vertically at half a small-caption height plus 3
    // pixels below the window top, which falls in the caption row.
    const CPoint pt(rc.CenterPoint().x, rc.top + ::GetSystemMetrics(SM_CYSMCAPTION) / 2 + 3);
    // Guards the input below: if this point were not caption, the double click would land on some
    // other part of the frame.
    ASSERT_EQ(pFloat->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)), HTCAPTION);
    ::SetForegroundWindow(pFloat->GetSafeHwnd());
    PumpUntilIdle();
    MovePointerTo(pt);
    // Four zeroed mouse inputs without a move flag act at the current pointer, giving down, up,
    // down, up: a double click at pt.
    INPUT inputs[4] = {};
    for (int i = 0; i < 4; i++)
    {
        inputs[i].type = INPUT_MOUSE;
        inputs[i].mi.dwFlags = (i % 2) ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN;
    }
    ::SendInput(4, inputs, sizeof(INPUT));
    PumpUntilIdle();
    m_pFrame->RecalcLayout();
    PumpUntilIdle();
    // A null frame means the pane is no longer floating.
    EXPECT_EQ(FrameOf(702), nullptr);
    EXPECT_EQ(m_pFrame->ContainerOf(702), pHome);
    EXPECT_EQ(RectText(m_pFrame->ChildRect(*pHome)), strHome);
    // The main frame records notifications; a docking action must be among them.
    EXPECT_NE(std::find(m_pFrame->m_actions.begin(), m_pFrame->m_actions.end(), ActionDocked),
              m_pFrame->m_actions.end());
}

TEST_F(DockingFloatTest, ACollapsedFrameRollsUpAfterSixIdleTicksAndUnrollsOnHover)
{
    CXTPDockingPaneMiniWnd* pFloat = Float(702);
    ASSERT_NE(pFloat, nullptr);
    CRect rc;
    pFloat->GetWindowRect(&rc);
    // This full height is what the collapsed frame is expected to remember and return to.
    const int nFullHeight = rc.Height();
    pFloat->ToggleCollapse();
    ASSERT_TRUE(pFloat->IsCollapsed());
    EXPECT_EQ(pFloat->GetExpandedHeight(), nFullHeight);
    // Pointer and focus elsewhere; real timers stopped, ticks sent directly.
    pFloat->KillTimer(CXTPDockingPaneMiniWnd::kTimerIdle);
    MovePointerTo(CPoint(rc.right + 150, rc.bottom + 50));
    m_pFrame->SetFocus();
    for (int i = 0; i < 5; i++)
        pFloat->SendMessage(WM_TIMER, CXTPDockingPaneMiniWnd::kTimerIdle);
    EXPECT_FALSE(pFloat->IsRollingUp());
    // The sixth idle tick, with the pointer and the focus away, starts the roll-up.
    pFloat->SendMessage(WM_TIMER, CXTPDockingPaneMiniWnd::kTimerIdle);
    EXPECT_TRUE(pFloat->IsRollingUp());
    // Roll steps are then driven one message at a time.
    pFloat->KillTimer(CXTPDockingPaneMiniWnd::kTimerRoll);
    const int nCaption = Manager().GetPaintManager()->m_nCaptionHeight;
    // Each roll tick drops one step of eight, with a floor of caption plus 8; for a 400-pixel
    // frame with a 20-pixel caption, step 7 gives 350 and step 0 gives max(28, 0) = 28.
    for (int nStep = 7; nStep >= 0; nStep--)
    {
        pFloat->SendMessage(WM_TIMER, CXTPDockingPaneMiniWnd::kTimerRoll);
        pFloat->GetWindowRect(&rc);
        EXPECT_EQ(rc.Height(), std::max(nCaption + 8, nStep * nFullHeight / 8)) << nStep;
    }
    // One more tick after step 0 ends the roll and leaves the frame rolled up.
    pFloat->SendMessage(WM_TIMER, CXTPDockingPaneMiniWnd::kTimerRoll);
    EXPECT_FALSE(pFloat->IsRollingUp());
    EXPECT_FALSE(pFloat->IsUnrolled());
    EXPECT_EQ(pFloat->GetCurrentStep(), 0);
    EXPECT_NE(std::find(m_pFrame->m_actions.begin(), m_pFrame->m_actions.end(), ActionCollapsed),
              m_pFrame->m_actions.end());

    // Hovering the caption unrolls at once to the full height.
    pFloat->ExpandOnHover();
    pFloat->GetWindowRect(&rc);
    EXPECT_EQ(rc.Height(), nFullHeight);
    EXPECT_TRUE(pFloat->IsUnrolled());
    // Restoring ends collapsed mode.
    pFloat->ToggleCollapse();
    EXPECT_FALSE(pFloat->IsCollapsed());
    pFloat->GetWindowRect(&rc);
    EXPECT_EQ(rc.Height(), nFullHeight);
}

TEST_F(DockingFloatTest, AnInactiveFrameIsLayeredWithTheFloatingAlpha)
{
    // An opacity below 255 is applied only while the frame is inactive.
    Manager().m_nFloatingFramesOpacity = 200;
    CXTPDockingPaneMiniWnd* pFloat = Float(702);
    ASSERT_NE(pFloat, nullptr);
    m_pFrame->SetFocus();
    // The manager updates its focus record first; OnFocusChanged then lets the frame recompute its
    // active state and layered style from it.
    Manager().CheckFocus();
    pFloat->OnFocusChanged();
    ASSERT_FALSE(pFloat->IsActive());
    EXPECT_TRUE(pFloat->GetExStyle() & WS_EX_LAYERED);
    BYTE nAlpha = 0;
    DWORD dwFlags = 0;
    ASSERT_TRUE(::GetLayeredWindowAttributes(pFloat->GetSafeHwnd(), nullptr, &nAlpha, &dwFlags));
    EXPECT_EQ(nAlpha, 200);
    EXPECT_TRUE(dwFlags & LWA_ALPHA);
    // Fully opaque frames drop the layered style.
    Manager().m_nFloatingFramesOpacity = 255;
    // Reapplies the manager's opacity, which at 255 removes the layered style instead of setting
    // alpha 255.
    pFloat->UpdateTransparency();
    EXPECT_FALSE(pFloat->GetExStyle() & WS_EX_LAYERED);
}

TEST_F(DockingFloatTest, AFrameIsPulledOntoTheWorkAreaWhenCreatedOffScreen)
{
    CXTPDockingPane* pPane = Manager().FindPane(702);
    // The requested rectangle is 200 by 300 and lies far outside any monitor.
    auto* pFloat = dynamic_cast<CXTPDockingPaneMiniWnd*>(Manager().FloatPane(pPane, CRect(-5000, -5000, -4800, -4700)));
    ASSERT_NE(pFloat, nullptr);
    PumpUntilIdle();
    CRect rc;
    pFloat->GetWindowRect(&rc);
    RECT rcWork;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    // The frame is moved only far enough for 10 pixels to overlap the work area's top-left corner,
    // while its 200-pixel width is kept.
    EXPECT_EQ(rc.right, rcWork.left + 10);
    EXPECT_EQ(rc.bottom, rcWork.top + 10);
    EXPECT_EQ(rc.Width(), 200);
}

TEST_F(DockingFloatTest, AFloatingFrameComesBackThroughTheLayoutExchange)
{
    CXTPDockingPaneMiniWnd* pFloat = Float(702);
    ASSERT_NE(pFloat, nullptr);
    // A rectangle at (100,120) of size 260x300 gives right 360 and bottom 420, the values checked
    // in the saved layout and after loading.
    pFloat->SetWindowPos(nullptr, 100, 120, 260, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    PumpUntilIdle();
    const CDockingTestExchange::CValues saved = SaveNamed();
    const int nFrame = FindElement(saved, ElementFloating);
    ASSERT_GT(nFrame, 0);
    EXPECT_EQ(saved.at(Key(nFrame, "WindowRectTopPos")), "120");
    EXPECT_EQ(saved.at(Key(nFrame, "WindowRectRightPos")), "360");
    // The frame's record names its content under the key "TopContaner", spelled as the exchange
    // stores it.
    EXPECT_TRUE(saved.count(Key(nFrame, "TopContaner")));

    ASSERT_TRUE(LoadNamed(saved));
    PumpUntilIdle();
    CXTPDockingPaneMiniWnd* pLoaded = FrameOf(702);
    ASSERT_NE(pLoaded, nullptr);
    CRect rc;
    pLoaded->GetWindowRect(&rc);
    EXPECT_EQ(RectText(rc), RectText(CRect(100, 120, 360, 420)));
    EXPECT_TRUE(pLoaded->IsWindowVisible());
    // Loading rebuilds the parent chain pane to container to frame, not just the frame's
    // rectangle.
    EXPECT_EQ(::GetParent(Manager().FindPane(702)->GetChildHandle()), m_pFrame->ContainerOf(702)->GetSafeHwnd());
    EXPECT_EQ(::GetParent(m_pFrame->ContainerOf(702)->GetSafeHwnd()), pLoaded->GetSafeHwnd());
}

TEST_F(DockingFloatTest, StoredFramesWithBorrowedContentFailTheLoadAndDamagedRectanglesAreMended)
{
    ASSERT_NE(Float(702), nullptr);
    const CDockingTestExchange::CValues saved = SaveNamed();
    const int nFrame = FindElement(saved, ElementFloating);
    // Indexes of the layout's top container and of the frame's own content container, which the
    // borrow cases point at.
    const int nTop = std::stoi(saved.at("Summary\\TopContainer"));
    const int nFrameTop = std::stoi(saved.at(Key(nFrame, "TopContaner")));
    int nChildSplitter = 0;
    // Walks the splitters by raising nSkip until FindElement returns 0, keeping the last one that
    // is neither top container, so it is a splitter's child.
    for (int nSkip = 0; int n = FindElement(saved, ElementSplitter, nSkip); nSkip++)
    {
        if (n != nTop && n != nFrameTop)
            nChildSplitter = n;
    }
    ASSERT_GT(nChildSplitter, 0);
    const int nCount = std::stoi(saved.at("Summary\\Panes"));
    struct BorrowCase
    {
        const char* name;
        std::function<void(CDockingTestExchange::CValues&)> damage;
    };
    // Each case damages a fresh copy of the saved layout so that the frame's content is shared,
    // missing or of the wrong kind, and every such load must be refused.
    const BorrowCase cases[] = {
        {"the layout's top container", [&](CDockingTestExchange::CValues& v) {
             v[Key(nFrame, "TopContaner")] = std::to_string(nTop);
         }},
        {"a splitter's child", [&](CDockingTestExchange::CValues& v) {
             v[Key(nFrame, "TopContaner")] = std::to_string(nChildSplitter);
         }},
        {"another frame's content", [&](CDockingTestExchange::CValues& v) {
             // Appends one more element that copies the frame's rectangle and points at the same
             // content as the saved frame.
             v["Summary\\Panes"] = std::to_string(nCount + 1);
             v[Key(nCount + 1, "Type")] = "3";
             for (const char* k : {"WindowRectTopPos", "WindowRectBottomPos", "WindowRectLeftPos", "WindowRectRightPos"})
                 v[Key(nCount + 1, k)] = v.at(Key(nFrame, k));
             v[Key(nCount + 1, "TopContaner")] = std::to_string(nFrameTop);
         }},
        {"no content", [&](CDockingTestExchange::CValues& v) { v.erase(Key(nFrame, "TopContaner")); }},
        {"a pane as content", [&](CDockingTestExchange::CValues& v) { v[Key(nFrame, "TopContaner")] = "1"; }},
    };
    CXTPDockingPaneLayout* pLayout = Manager().GetLayout();
    for (const BorrowCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every case starts again from the unmodified save, so earlier damage never carries over.
        CDockingTestExchange::CValues values = saved;
        c.damage(values);
        EXPECT_FALSE(LoadNamed(values));
        // A refused load keeps the current layout object and leaves the floating frame in place.
        EXPECT_EQ(Manager().GetLayout(), pLayout);
        EXPECT_NE(FrameOf(702), nullptr);
    }

    // Rectangles a window cannot take are mended before the frame is made.
    RECT rcWork;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    struct RectCase
    {
        const char* name;
        int top, bottom, left, right;
        const char* expected;
    };
    // Four times the work area's right edge is wider than the work area itself.
    const std::string strHuge = std::to_string(rcWork.right * 4);
    // Inverted coordinates are swapped, giving (150,100)-(400,300); a zero-size rectangle at
    // (150,100) is given a 200x200 size, giving (150,100)-(350,300).
    const RectCase rects[] = {
        {"inverted", 300, 100, 400, 150, "(150, 100, 400, 300)"},
        {"empty", 100, 100, 150, 150, "(150, 100, 350, 300)"},
    };
    for (const RectCase& r : rects)
    {
        SCOPED_TRACE(r.name);
        CDockingTestExchange::CValues values = saved;
        values[Key(nFrame, "WindowRectTopPos")] = std::to_string(r.top);
        values[Key(nFrame, "WindowRectBottomPos")] = std::to_string(r.bottom);
        values[Key(nFrame, "WindowRectLeftPos")] = std::to_string(r.left);
        values[Key(nFrame, "WindowRectRightPos")] = std::to_string(r.right);
        // Mended rectangles do not fail the load.
        ASSERT_TRUE(LoadNamed(values));
        PumpUntilIdle();
        ASSERT_NE(FrameOf(702), nullptr);
        CRect rc;
        FrameOf(702)->GetWindowRect(&rc);
        EXPECT_EQ(RectText(rc), r.expected);
    }
    {
        SCOPED_TRACE("larger than the work area");
        CDockingTestExchange::CValues values = saved;
        values[Key(nFrame, "WindowRectTopPos")] = "0";
        values[Key(nFrame, "WindowRectBottomPos")] = strHuge;
        values[Key(nFrame, "WindowRectLeftPos")] = "0";
        values[Key(nFrame, "WindowRectRightPos")] = strHuge;
        ASSERT_TRUE(LoadNamed(values));
        PumpUntilIdle();
        CRect rc;
        FrameOf(702)->GetWindowRect(&rc);
        // An oversized rectangle is shrunk to fit within the work area in both directions.
        EXPECT_LE(rc.Width(), rcWork.right - rcWork.left);
        EXPECT_LE(rc.Height(), rcWork.bottom - rcWork.top);
    }
}

TEST_F(DockingFloatTest, AThemedFrameHitTestsItsBordersCaptionAndClient)
{
    Manager().m_bThemedFloatingFrames = TRUE;
    CXTPDockingPaneMiniWnd* pFloat = Float(702);
    ASSERT_NE(pFloat, nullptr);
    // Applies the themed frame style that the manager flag requested before the frame was created.
    pFloat->UpdateFrameStyle();
    PumpUntilIdle();
    CRect rc;
    pFloat->GetWindowRect(&rc);
    CRect rcClient;
    pFloat->GetClientRect(&rcClient);
    pFloat->ClientToScreen(&rcClient);
    const int nCaption = Manager().GetPaintManager()->m_nCaptionHeight;
    // The client is the window inset by 3, below the caption band.
    EXPECT_EQ(RectText(rcClient), RectText(CRect(rc.left + 3, rc.top + 3 + nCaption + 2, rc.right - 3, rc.bottom - 3)));
    const int cx = rc.CenterPoint().x;
    const int cy = rcClient.CenterPoint().y;
    const struct
    {
        const char* name;
        CPoint pt;
        LRESULT nHit;
    } cases[] = {
        {"top-left corner", CPoint(rc.left + 1, rc.top + 1), HTTOPLEFT},
        {"top edge", CPoint(cx, rc.top + 2), HTTOP},
        {"top-right corner", CPoint(rc.right - 2, rc.top), HTTOPRIGHT},
        {"left edge", CPoint(rc.left, cy), HTLEFT},
        {"right edge", CPoint(rc.right - 3, cy), HTRIGHT},
        {"bottom-left corner", CPoint(rc.left + 2, rc.bottom - 1), HTBOTTOMLEFT},
        {"bottom edge", CPoint(cx, rc.bottom - 2), HTBOTTOM},
        {"bottom-right corner", CPoint(rc.right - 1, rc.bottom - 3), HTBOTTOMRIGHT},
        {"caption band", CPoint(rc.left + 10, rc.top + 3 + nCaption / 2), HTCAPTION},
        {"last caption row", CPoint(rc.left + 10, rc.top + nCaption + 3), HTCAPTION},
        {"client", CPoint(cx, cy), HTCLIENT},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pFloat->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(c.pt.x, c.pt.y)), c.nHit);
    }
    // The row just above the client lies below the caption band: nowhere.
    EXPECT_EQ(pFloat->ThemedHitTest(CPoint(rc.left + 10, rc.top + nCaption + 4), HTNOWHERE), HTNOWHERE);
    EXPECT_TRUE(WriteWindowPng(pFloat->GetSafeHwnd(), "docking-floating-frame-themed.png"));
}

TEST_F(DockingFloatTest, AClickOnAThemedFramesCloseButtonClosesItsPanes)
{
    Manager().m_bThemedFloatingFrames = TRUE;
    CXTPDockingPaneMiniWnd* pFloat = Float(702);
    ASSERT_NE(pFloat, nullptr);
    pFloat->UpdateFrameStyle();
    // Painting the frame lays out the caption buttons and gives their rectangles a size, which the
    // checks below need.
    pFloat->RedrawWindow(nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    PumpUntilIdle();
    const CXTPDockingPaneCaptionButton* pClose = nullptr;
    for (const auto& pButton : pFloat->GetCaptionButtons())
    {
        if (pButton->GetID() == CaptionButtonClose)
            pClose = pButton.get();
    }
    ASSERT_NE(pClose, nullptr);
    ASSERT_FALSE(pClose->m_rcButton.IsRectEmpty());
    CRect rc;
    pFloat->GetWindowRect(&rc);
    // Button rectangles are relative to the window, so adding the window's top-left gives the
    // screen point.
    const CPoint ptClose = pClose->m_rcButton.CenterPoint() + rc.TopLeft();
    // CaptionButtonAt takes a screen point and must find the same button object the click will
    // hit.
    EXPECT_EQ(pFloat->CaptionButtonAt(ptClose), pClose);
    ClickAt(ptClose);
    PumpUntilIdle();
    // The frame's owner hides panes it is asked to close.
    EXPECT_TRUE(Manager().FindPane(702)->IsHidden());
    // Once its only pane is hidden, the frame itself is no longer shown.
    EXPECT_FALSE(pFloat->IsWindowVisible());
}

TEST_F(DockingFloatTest, AThemedFramesCaptionButtonsGiveTheirTooltips)
{
    Manager().m_bThemedFloatingFrames = TRUE;
    CXTPDockingPaneMiniWnd* pFloat = Float(702);
    ASSERT_NE(pFloat, nullptr);
    // Without the themed style and a repaint the button rectangles would be empty and the hit test
    // would have nothing to find.
    pFloat->UpdateFrameStyle();
    pFloat->RedrawWindow(nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    CRect rcWindow;
    pFloat->GetWindowRect(&rcWindow);
    for (const auto& pButton : pFloat->GetCaptionButtons())
    {
        if (pButton->GetID() != CaptionButtonClose)
            continue;
        ASSERT_FALSE(pButton->m_rcButton.IsRectEmpty());
        CPoint pt = pButton->m_rcButton.CenterPoint() + rcWindow.TopLeft();
        // OnToolHitTest works in client coordinates, unlike the window-relative button rectangle.
        pFloat->ScreenToClient(&pt);
        TTTOOLINFOA ti = {};
        // The version 1 structure size is enough for the fields read here.
        ti.cbSize = TTTOOLINFOA_V1_SIZE;
        // The hit test returns the button's id as the tool id and fills in the tooltip text.
        ASSERT_EQ(pFloat->OnToolHitTest(pt, &ti), CaptionButtonClose);
        ASSERT_NE(ti.lpszText, nullptr);
        EXPECT_STREQ(ti.lpszText, "Close");
        // The returned text belongs to the caller and is released with free, as MFC's tooltip
        // handling expects.
        std::free(ti.lpszText);
    }
}

TEST_F(DockingFloatTest, BringingAContainerToFrontRaisesItsFrameAndUnrollsIt)
{
    CXTPDockingPaneMiniWnd* pLower = Float(702);
    CXTPDockingPaneMiniWnd* pUpper = Float(701);
    ASSERT_NE(pLower, nullptr);
    ASSERT_NE(pUpper, nullptr);
    // The second frame over the first.
    CRect rcLower;
    pLower->GetWindowRect(&rcLower);
    // The second frame is put on top of the z-order, 20 pixels down and right of the first,
    // without resizing or activating it.
    pUpper->SetWindowPos(CWnd::FromHandle(HWND_TOP), rcLower.left + 20, rcLower.top + 20, 0, 0,
                         SWP_NOSIZE | SWP_NOACTIVATE);
    const CPoint ptOverlap(rcLower.left + 40, rcLower.top + 60);
    // Confirms the overlap point really belongs to the upper frame, so the final check shows a
    // change in z-order.
    ASSERT_EQ(::GetAncestor(::WindowFromPoint(ptOverlap), GA_ROOT), pUpper->GetSafeHwnd());
    // Collapsed and rolled up, the lower frame unrolls when its container comes to the front.
    pLower->ToggleCollapse();
    pLower->KillTimer(CXTPDockingPaneMiniWnd::kTimerIdle);
    // Repeats until the frame is fully rolled up: step zero and not unrolled.
    while (pLower->GetCurrentStep() > 0 || pLower->IsUnrolled())
    {
        if (!pLower->IsRollingUp())
        {
            // Six idle ticks with the pointer and the focus away start the roll.
            MovePointerTo(CPoint(rcLower.right + 300, rcLower.bottom + 100));
            m_pFrame->SetFocus();
            // At most eight idle ticks are sent, stopping as soon as rolling starts; six are
            // expected to be enough.
            for (int i = 0; i < 8 && !pLower->IsRollingUp(); i++)
                pLower->SendMessage(WM_TIMER, CXTPDockingPaneMiniWnd::kTimerIdle);
            pLower->KillTimer(CXTPDockingPaneMiniWnd::kTimerRoll);
            ASSERT_TRUE(pLower->IsRollingUp());
        }
        pLower->SendMessage(WM_TIMER, CXTPDockingPaneMiniWnd::kTimerRoll);
    }
    Manager().BringContainerToFront(Manager().FindPane(702));
    // Stops the idle timer so no real tick changes the roll state while the checks run.
    pLower->KillTimer(CXTPDockingPaneMiniWnd::kTimerIdle);
    EXPECT_TRUE(pLower->IsUnrolled());
    // A fully unrolled frame sits at the last animation step.
    EXPECT_EQ(pLower->GetCurrentStep(), pLower->GetAnimationSteps());
    EXPECT_EQ(::GetAncestor(::WindowFromPoint(ptOverlap), GA_ROOT), pLower->GetSafeHwnd());
}
