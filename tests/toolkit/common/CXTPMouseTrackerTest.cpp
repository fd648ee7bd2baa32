/*
 * Tests the mouse tracker and the keyboard hook with real input sent through SendInput and handled
 * by PumpUntilIdle. Popups registered with the tracker end when a click or a release lands outside
 * them, unless the popup or the tracker is locked, and unlocked popups receive outside moves in
 * their own client coordinates. A release after a press that set the swallow flag never reaches
 * the window, and TrackMouseLeave with OnMouseLeaveTimer posts WM_MOUSELEAVE. While sinks are
 * added, keys go to them, Alt ends popups, a sink may close everything during the walk, and a
 * thrown exception is counted by the test thread. The fixture makes a focused frame window and
 * resets the tracker's lock and swallow flag afterwards.
 */
#include "CXTPKeyboardHook.h"
#include "CXTPMouseTracker.h"
#include "CXTPWindowHookRegistry.h"

#include "AfxWindowMessages.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// A popup bar as the tracker sees it: a visible popup window that leaves
// the tracker when its tracking ends.
class CFakePopup : public CWnd, public CXTPTrackedBar
{
public:
    // The window is created hidden and then shown with SW_SHOWNA, so it appears without taking the
    // activation from the frame.
    explicit CFakePopup(const CRect& rc)
    {
        CreateEx(WS_EX_TOOLWINDOW, TestWindowClass(), "", WS_POPUP, rc.left, rc.top, rc.Width(), rc.Height(),
                 nullptr, nullptr);
        ShowWindow(SW_SHOWNA);  // popups never take the activation
    }
    // The tracker is left on destruction, so it keeps no pointer to a destroyed popup.
    ~CFakePopup() override { GetMouseTracker()->RemoveTrackedPopup(this); }

    HWND GetTrackedHwnd() const override { return m_hWnd; }
    // Hit test in screen coordinates against the window rectangle: 1 inside, 0 outside.
    int PtInBar(POINT ptScreen) override
    {
        CRect rc;
        GetWindowRect(&rc);
        return rc.PtInRect(ptScreen) ? 1 : 0;
    }
    void OnMouseMove(UINT, CPoint point) override { m_moves.push_back(point); }
    // m_onEnd runs before the popup leaves the tracker, so a test can act while the popup is still
    // tracked.
    void EndTracking() override
    {
        ++m_nEnded;
        if (m_onEnd)
            m_onEnd();
        GetMouseTracker()->RemoveTrackedPopup(this);
    }
    void ClearSelected() override { ++m_nCleared; }

    int m_nEnded = 0;
    int m_nCleared = 0;
    std::vector<CPoint> m_moves;
    std::function<void()> m_onEnd;
};

// The window that has the focus: logs the mouse buttons and keys it gets.
class CInputWnd : public CWnd
{
public:
    std::vector<UINT> m_messages;
    BOOL m_bSwallowNextUp = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only these messages are logged, so other traffic cannot upset the exact vector
        // comparisons.
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_KEYDOWN ||
            message == WM_SYSKEYDOWN || message == WM_MOUSELEAVE)
            m_messages.push_back(message);
        // Setting the flag during the press is what makes the tracker drop the release that
        // follows.
        if (message == WM_LBUTTONDOWN && m_bSwallowNextUp)
            GetMouseTracker()->m_bSwallowButtonUp = TRUE;  // as a popup closing on a press does
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class CKeySink : public CXTPWindowHookSink
{
public:
    // Records the key code for WM_KEYDOWN and 0 for any other message; the answer is m_nAnswer,
    // which the tests set to 1 to keep a key, 2 to let it through, and 0 in the sink-walk test.
    int OnHookMessage(HWND, UINT message, WPARAM& wParam, LPARAM&, LRESULT&) override
    {
        m_keys.push_back(message == WM_KEYDOWN ? static_cast<UINT>(wParam) : 0);
        if (m_onKey)
            m_onKey();
        return m_nAnswer;
    }
    std::vector<UINT> m_keys;
    int m_nAnswer = 1;
    std::function<void()> m_onKey;
};

// With no coordinates and no move flag, the button event happens at the current cursor position.
void SendMouse(DWORD dwFlags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = dwFlags;
    ::SendInput(1, &input, sizeof(input));
}

void SendKey(WORD wKey, BOOL bUp = FALSE)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = wKey;
    input.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof(input));
}

class MouseTrackerTest : public ::testing::Test
{
protected:
    // Counts are reset first so exception checks see only this test; the frame is made foreground
    // and focused so that keys and clicks reach it, and setup traffic is then cleared from its
    // log.
    void SetUp() override
    {
        GetTestThread()->ResetCounts();
        ASSERT_TRUE(m_frame.CreateEx(0, TestWindowClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                     nullptr));
        ::SetForegroundWindow(m_frame.m_hWnd);
        m_frame.SetFocus();
        PumpUntilIdle();
        m_frame.m_messages.clear();
    }
    void TearDown() override
    {
        CXTPMouseTracker* pTracker = GetMouseTracker();
        // Lock and swallow flag are cleared here in case a test stopped before resetting them.
        pTracker->m_nLock = 0;
        pTracker->m_bSwallowButtonUp = FALSE;
        m_frame.DestroyWindow();
        PumpUntilIdle();
    }
    // A click at a screen point, and what it brought.
    void ClickAt(int x, int y)
    {
        ::SetCursorPos(x, y);
        PumpUntilIdle();
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        SendMouse(MOUSEEVENTF_LEFTUP);
        PumpUntilIdle();
    }

    CInputWnd m_frame;
};

} // namespace

TEST_F(MouseTrackerTest, AClickOutsideEveryPopupClosesThemAllAndAClickInsideNone)
{
    CXTPMouseTracker* pTracker = GetMouseTracker();
    CFakePopup first(CRect(500, 100, 600, 200));
    CFakePopup second(CRect(600, 100, 700, 200));
    pTracker->AddTrackedPopup(&first);
    pTracker->AddTrackedPopup(&second);
    // Adding first again leaves the count at 2, so duplicates are not added.
    pTracker->AddTrackedPopup(&first);
    ASSERT_EQ(pTracker->GetTrackedCount(), 2);
    // With popups open, the mouse counts as blocked for no popup, but not for a tracked one.
    EXPECT_TRUE(pTracker->IsMouseBlocked(nullptr));
    EXPECT_FALSE(pTracker->IsMouseBlocked(&first));

    // (650, 150) lies inside second, so nothing ends.
    ClickAt(650, 150);
    EXPECT_EQ(pTracker->GetTrackedCount(), 2);

    // (50, 50) lies outside both popups, so each ends exactly once.
    ClickAt(50, 50);
    EXPECT_EQ(pTracker->GetTrackedCount(), 0);
    EXPECT_EQ(first.m_nEnded, 1);
    EXPECT_EQ(second.m_nEnded, 1);
    EXPECT_FALSE(pTracker->IsMouseBlocked(nullptr));
}

TEST_F(MouseTrackerTest, AClickOnALockedPopupClosesOnlyTheUnlockedOnes)
{
    CXTPMouseTracker* pTracker = GetMouseTracker();
    CFakePopup locked(CRect(500, 100, 600, 200));
    CFakePopup unlocked(CRect(600, 100, 700, 200));
    pTracker->AddTrackedPopup(&locked);
    pTracker->AddTrackedPopup(&unlocked);
    // A lock count above zero on the popup itself keeps it open and marks the mouse as blocked for
    // it.
    locked.m_nLockCount = 1;
    EXPECT_TRUE(pTracker->IsMouseBlocked(&locked));
    ClickAt(550, 150);
    EXPECT_EQ(unlocked.m_nEnded, 1);
    EXPECT_EQ(locked.m_nEnded, 0);
    ASSERT_EQ(pTracker->GetTrackedCount(), 1);
    EXPECT_EQ(pTracker->GetTrackedPopup(0), &locked);
    pTracker->CloseAllTrackedPopups();
}

TEST_F(MouseTrackerTest, MovesOutsideReachTheUnlockedPopupsInClientCoordinates)
{
    CXTPMouseTracker* pTracker = GetMouseTracker();
    CFakePopup popup(CRect(500, 100, 600, 200));
    CFakePopup locked(CRect(600, 100, 700, 200));
    pTracker->AddTrackedPopup(&popup);
    pTracker->AddTrackedPopup(&locked);
    locked.m_nLockCount = 1;
    ::SetCursorPos(40, 60);
    PumpUntilIdle();
    ASSERT_FALSE(popup.m_moves.empty());
    // Screen (40, 60) becomes client (-460, -40) for the popup at (500, 100).
    EXPECT_EQ(popup.m_moves.back(), CPoint(40 - 500, 60 - 100));
    EXPECT_TRUE(locked.m_moves.empty());
    locked.m_nLockCount = 0;
    pTracker->CloseAllTrackedPopups();
}

TEST_F(MouseTrackerTest, AReleaseOutsideClosesThePopupsUnlessTheTrackerIsLocked)
{
    CXTPMouseTracker* pTracker = GetMouseTracker();
    CFakePopup popup(CRect(500, 100, 600, 200));
    pTracker->AddTrackedPopup(&popup);
    ::SetCursorPos(50, 50);
    PumpUntilIdle();
    // With the tracker locked, a release outside leaves the popup open; once unlocked, the same
    // release ends it.
    pTracker->m_nLock = 1;
    SendMouse(MOUSEEVENTF_LEFTUP);
    PumpUntilIdle();
    EXPECT_EQ(pTracker->GetTrackedCount(), 1);
    pTracker->m_nLock = 0;
    SendMouse(MOUSEEVENTF_LEFTUP);
    PumpUntilIdle();
    EXPECT_EQ(pTracker->GetTrackedCount(), 0);
}

TEST_F(MouseTrackerTest, TheReleaseAfterAClosingPressIsSwallowed)
{
    // The press is logged and sets the swallow flag; the release is dropped and the flag cleared,
    // and the next click arrives whole.
    m_frame.m_bSwallowNextUp = TRUE;
    ClickAt(50, 50);
    EXPECT_EQ(m_frame.m_messages, (std::vector<UINT>{WM_LBUTTONDOWN}));
    EXPECT_FALSE(GetMouseTracker()->m_bSwallowButtonUp);
    m_frame.m_bSwallowNextUp = FALSE;
    m_frame.m_messages.clear();
    ClickAt(50, 50);
    EXPECT_EQ(m_frame.m_messages, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(MouseTrackerTest, MouseLeaveIsPostedWhenTheCursorLeavesOrTheFrameIsInactive)
{
    CXTPMouseTracker* pTracker = GetMouseTracker();
    CInputWnd child;
    ASSERT_TRUE(child.Create(TestWindowClass(), "", WS_VISIBLE, CRect(10, 10, 110, 110), &m_frame, 1));
    ::SetCursorPos(50, 50);
    PumpUntilIdle();
    // The child spans (10, 10) to (110, 110) in a frame at the screen origin, so the cursor at
    // (50, 50) is inside and no leave is posted.
    pTracker->TrackMouseLeave(child.m_hWnd);
    pTracker->OnMouseLeaveTimer();
    PumpUntilIdle();
    EXPECT_TRUE(child.m_messages.empty());

    ::SetCursorPos(300, 250);
    pTracker->OnMouseLeaveTimer();
    PumpUntilIdle();
    EXPECT_EQ(child.m_messages, (std::vector<UINT>{WM_MOUSELEAVE}));
    EXPECT_EQ(pTracker->m_hwndMouseLeave, nullptr);

    // Inside, but the frame lost the activation.
    child.m_messages.clear();
    ::SetCursorPos(50, 50);
    pTracker->TrackMouseLeave(child.m_hWnd);
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, TestWindowClass(), "", WS_POPUP | WS_VISIBLE, 600, 600, 20, 20, nullptr, nullptr));
    ::SetForegroundWindow(other.m_hWnd);
    pTracker->OnMouseLeaveTimer();
    PumpUntilIdle();
    EXPECT_EQ(child.m_messages, (std::vector<UINT>{WM_MOUSELEAVE}));
    other.DestroyWindow();
}

TEST_F(MouseTrackerTest, KeysGoToTheSinksWhileAPopupIsOpenAndAltClosesIt)
{
    CXTPKeyboardHook* pHook = GetKeyboardHook();
    CXTPMouseTracker* pTracker = GetMouseTracker();
    CFakePopup popup(CRect(500, 100, 600, 200));
    CKeySink sink;
    pTracker->AddTrackedPopup(&popup);
    pHook->AddSink(&sink);
    ASSERT_TRUE(pHook->IsHooked());

    // The sink answers 1, so it keeps F5 and the frame logs nothing.
    SendKey(VK_F5);
    SendKey(VK_F5, TRUE);
    PumpUntilIdle();
    EXPECT_EQ(sink.m_keys, (std::vector<UINT>{VK_F5}));
    EXPECT_TRUE(m_frame.m_messages.empty());

    sink.m_nAnswer = 2;  // let this one through
    SendKey(VK_F6);
    SendKey(VK_F6, TRUE);
    PumpUntilIdle();
    EXPECT_EQ(m_frame.m_messages, (std::vector<UINT>{WM_KEYDOWN}));

    // Alt ends the popup and is not passed to the sink, so the sink still holds only F5 and F6.
    SendKey(VK_MENU);
    SendKey(VK_MENU, TRUE);
    PumpUntilIdle();
    EXPECT_EQ(popup.m_nEnded, 1);
    EXPECT_EQ(pTracker->GetTrackedCount(), 0);
    EXPECT_EQ(sink.m_keys.size(), 2u);  // Alt went to no sink

    // Removing the only sink unhooks the keyboard, so F5 reaches the frame again.
    pHook->RemoveSink(&sink);
    EXPECT_FALSE(pHook->IsHooked());
    m_frame.m_messages.clear();
    SendKey(VK_F5);
    SendKey(VK_F5, TRUE);
    PumpUntilIdle();
    EXPECT_EQ(m_frame.m_messages, (std::vector<UINT>{WM_KEYDOWN}));
}

TEST_F(MouseTrackerTest, ASinkThatClosesThePopupsEndsTheWalkOverTheOthers)
{
    CXTPKeyboardHook* pHook = GetKeyboardHook();
    CXTPMouseTracker* pTracker = GetMouseTracker();
    CFakePopup popup(CRect(500, 100, 600, 200));
    // The older sink is on the heap because the popup's end handler deletes it.
    auto* pOlder = new CKeySink;
    CKeySink newer;
    newer.m_nAnswer = 0;
    pHook->AddSink(pOlder);
    pHook->AddSink(&newer);
    pTracker->AddTrackedPopup(&popup);
    // Closing the popup takes both sinks off and frees the older one.
    popup.m_onEnd = [&] {
        pHook->RemoveSink(&newer);
        pHook->RemoveSink(pOlder);
        delete pOlder;
        pOlder = nullptr;
    };
    // Newer's key closes the popups, which removes both sinks and frees the older one; the walk
    // must stop there, so only newer is called.
    newer.m_onKey = [&] { pTracker->CloseAllTrackedPopups(); };
    EXPECT_TRUE(pHook->ProcessKeyboardSinks(WM_KEYDOWN, VK_DOWN, 0));
    EXPECT_EQ(newer.m_keys.size(), 1u);
    EXPECT_FALSE(pHook->IsHooked());
}

TEST_F(MouseTrackerTest, AnExceptionFromAKeyboardSinkStopsAtTheHook)
{
    CXTPKeyboardHook* pHook = GetKeyboardHook();
    CKeySink sink;
    // The exception is counted once by the test thread; the sink stays added and still receives
    // F7.
    sink.m_onKey = [] { throw std::runtime_error("sink failed"); };
    pHook->AddSink(&sink);
    SendKey(VK_F5);
    SendKey(VK_F5, TRUE);
    PumpUntilIdle();
    EXPECT_EQ(GetTestThread()->m_nExceptions, 1);
    sink.m_onKey = nullptr;
    SendKey(VK_F7);
    SendKey(VK_F7, TRUE);
    PumpUntilIdle();
    EXPECT_EQ(sink.m_keys.back(), static_cast<UINT>(VK_F7));
    pHook->RemoveSink(&sink);
}
