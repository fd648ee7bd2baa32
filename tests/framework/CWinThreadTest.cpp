/*
 * Tests CWinThread's message loop through the test thread. Exceptions thrown by handlers are
 * counted and do not stop the pump. Idle passes follow dispatched messages and drop temporary
 * handle-map objects, and some messages do not end an idle period. Idle command updates walk the
 * main window's tree, pre-translation climbs from the target to the main window, and WM_QUIT stops
 * the pump. CThrowingWnd supplies handlers that throw, count or record pre-translation;
 * MessageLoopTest resets the thread's counters and creates a hidden popup for each test.
 */
#include "AfxWindowMessages.h"
#include "CException.h"
#include "CHandleMap.h"
#include "CWinThread.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Application message ids, above WM_APP, for the handlers below.
const UINT kThrowFramework = WM_APP + 20;
const UINT kThrowOther = WM_APP + 21;
const UINT kCount = WM_APP + 22;

class CThrowingWnd : public CWnd
{
public:
    int m_nCounted = 0;
    int m_nIdleUpdates = 0;
    BOOL m_bThrowOnCreate = FALSE;
    std::vector<HWND>* m_pPreTranslated = nullptr;
    BOOL m_bConsumeKeys = FALSE;

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (m_pPreTranslated)
            m_pPreTranslated->push_back(m_hWnd);
        // Returning TRUE for a key press stops its dispatch.
        return m_bConsumeKeys && pMsg->message == WM_KEYDOWN;
    }

protected:
    int OnCreate(LPCREATESTRUCTA)
    {
        if (m_bThrowOnCreate)
            AfxThrowMemoryException();
        return 0;
    }
    // A framework exception raises both the thread's total count and its framework count; the
    // std::runtime_error below raises only the total.
    LRESULT OnThrowFramework(WPARAM, LPARAM) { AfxThrowArchiveException(CArchiveException::endOfFile); }
    LRESULT OnThrowOther(WPARAM, LPARAM) { throw std::runtime_error("handler failed"); }
    LRESULT OnCount(WPARAM, LPARAM)
    {
        ++m_nCounted;
        return 0;
    }
    void OnKeyDown(UINT, UINT, UINT) { ++m_nCounted; }
    LRESULT OnIdleUpdate(WPARAM, LPARAM)
    {
        ++m_nIdleUpdates;
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingWnd, CWnd)
    ON_WM_CREATE()
    ON_MESSAGE(kThrowFramework, OnThrowFramework)
    ON_MESSAGE(kThrowOther, OnThrowOther)
    ON_MESSAGE(kCount, OnCount)
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
END_MESSAGE_MAP()

class MessageLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Pumping before resetting the counters keeps earlier tests' leftover messages out of this
        // test's counts.
        PumpUntilIdle();
        GetTestThread()->ResetCounts();
        ASSERT_TRUE(m_wnd.CreateEx(0, TestWindowClass(), "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    }
    void TearDown() override
    {
        m_wnd.DestroyWindow();
        // m_wnd is destroyed here, so the main-window pointer some tests set must not outlive it.
        GetTestThread()->m_pMainWnd = nullptr;
        PumpUntilIdle();
    }

    CThrowingWnd m_wnd;
};

} // namespace

TEST_F(MessageLoopTest, ExceptionsFromHandlersStopAtTheWindowProcedureAndTheLoopGoesOn)
{
    CTestThread* pThread = GetTestThread();
    // When the handler throws, SendMessage returns 0 and the thread records the exception with its
    // message id.
    EXPECT_EQ(m_wnd.SendMessage(kThrowFramework), 0);
    EXPECT_EQ(pThread->m_nFrameworkExceptions, 1);
    EXPECT_EQ(pThread->m_nLastExceptionMessage, kThrowFramework);

    m_wnd.PostMessage(kThrowOther);
    m_wnd.PostMessage(kCount);
    // Both posts are dispatched: the throw does not end the pump, and kCount still runs after it.
    EXPECT_TRUE(pThread->PumpUntilIdle());
    EXPECT_EQ(pThread->m_nExceptions, 2);
    EXPECT_EQ(pThread->m_nFrameworkExceptions, 1);
    EXPECT_EQ(m_wnd.m_nCounted, 1);

    // A creation whose handler throws fails, and leaves nothing attached.
    CThrowingWnd failing;
    failing.m_bThrowOnCreate = TRUE;
    EXPECT_FALSE(failing.CreateEx(0, TestWindowClass(), "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr));
    // The failed creation leaves the object with no window handle.
    EXPECT_EQ(failing.m_hWnd, nullptr);
    EXPECT_EQ(pThread->m_nExceptions, 3);
}

TEST_F(MessageLoopTest, OnePostedMessageGivesOneIdlePassThatDropsTemporaryObjects)
{
    CTestThread* pThread = GetTestThread();
    HWND hForeign = ::CreateWindowExA(0, TestWindowClass(), "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr,
                                      nullptr);
    // FromHandle on a window the framework did not create adds a temporary entry to the handle
    // map; the idle pass after a dispatched message removes it.
    CWnd::FromHandle(hForeign);
    ASSERT_EQ(AfxGetHandleMapState()->m_windows.GetCount(), 1u);

    EXPECT_TRUE(pThread->PumpUntilIdle());
    EXPECT_EQ(pThread->m_nIdlePasses, 0);  // nothing was dispatched, nothing earned

    m_wnd.PostMessage(kCount);
    EXPECT_TRUE(pThread->PumpUntilIdle());
    EXPECT_EQ(pThread->m_nIdlePasses, 1);
    EXPECT_EQ(m_wnd.m_nCounted, 1);
    EXPECT_EQ(AfxGetHandleMapState()->m_windows.GetCount(), 0u);

    m_wnd.PostMessage(kCount);
    m_wnd.PostMessage(kCount);
    EXPECT_TRUE(pThread->PumpUntilIdle());
    // Two posts pumped together add only one idle pass, giving 2 in total, since idle runs once
    // the queue is empty.
    EXPECT_EQ(pThread->m_nIdlePasses, 2);
    ::DestroyWindow(hForeign);
}

// Which messages end an idle period, in the order a queue gives them: a
// paint and the caret's blink timer never do; a mouse move does only when
// the cursor is somewhere else than at the last move of the same kind.
TEST(CWinThread, MessagesThatDoNotCountLeaveTheIdlePeriodAlone)
{
    const UINT kCaretBlinkTimer = 0x0118;  // the system timer behind the caret
    struct Case
    {
        const char* name;
        UINT message;
        POINT pt;
        BOOL bCounts;
    };
    // The paint between moves does not reset the remembered point, so the next move to (5,5) still
    // does not count.
    const Case cases[] = {
        {"a first mouse move", WM_MOUSEMOVE, {5, 5}, TRUE},
        {"a move to the same point", WM_MOUSEMOVE, {5, 5}, FALSE},
        {"a paint between moves", WM_PAINT, {5, 5}, FALSE},
        {"the same point after the paint", WM_MOUSEMOVE, {5, 5}, FALSE},
        {"a move elsewhere", WM_MOUSEMOVE, {6, 5}, TRUE},
        {"a frame move at that point", WM_NCMOUSEMOVE, {6, 5}, TRUE},
        {"the frame again", WM_NCMOUSEMOVE, {6, 5}, FALSE},
        {"the caret's blink", kCaretBlinkTimer, {6, 5}, FALSE},
        {"a timer of the program", WM_TIMER, {6, 5}, TRUE},
        {"a command", WM_COMMAND, {6, 5}, TRUE},
        {"a key", WM_KEYDOWN, {6, 5}, TRUE},
    };
    CWinThread thread;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        MSG msg = {};
        msg.message = test.message;
        msg.pt = test.pt;
        EXPECT_EQ(thread.IsIdleMessage(&msg), test.bCounts);
    }
}

TEST_F(MessageLoopTest, IdleUpdatesReachTheMainWindowAndItsDescendants)
{
    CTestThread* pThread = GetTestThread();
    CThrowingWnd child;
    CThrowingWnd grandChild;
    ASSERT_TRUE(child.Create(TestWindowClass(), "", WS_VISIBLE, CRect(0, 0, 10, 10), &m_wnd, 1));
    ASSERT_TRUE(grandChild.Create(TestWindowClass(), "", WS_VISIBLE, CRect(0, 0, 5, 5), &child, 2));
    // Idle command updates go to the main window's tree only once m_pMainWnd is set.
    pThread->m_pMainWnd = &m_wnd;
    m_wnd.PostMessage(kCount);
    EXPECT_TRUE(pThread->PumpUntilIdle());
    EXPECT_EQ(m_wnd.m_nIdleUpdates, 0);  // a hidden main window is not updated

    // SW_SHOWNA shows the window without activating it. The next idle pass then sends
    // WM_IDLEUPDATECMDUI once to the main window, the child and the grandchild.
    m_wnd.ShowWindow(SW_SHOWNA);
    m_wnd.PostMessage(kCount);
    EXPECT_TRUE(pThread->PumpUntilIdle());
    EXPECT_EQ(m_wnd.m_nIdleUpdates, 1);
    EXPECT_EQ(child.m_nIdleUpdates, 1);
    EXPECT_EQ(grandChild.m_nIdleUpdates, 1);
}

TEST_F(MessageLoopTest, PreTranslationWalksFromTheTargetUpToTheMainWindow)
{
    CTestThread* pThread = GetTestThread();
    std::vector<HWND> walked;
    CThrowingWnd child;
    ASSERT_TRUE(child.Create(TestWindowClass(), "", WS_VISIBLE, CRect(0, 0, 10, 10), &m_wnd, 1));
    child.m_pPreTranslated = &walked;
    m_wnd.m_pPreTranslated = &walked;
    pThread->m_pMainWnd = &m_wnd;

    // An lParam of 1 is a key repeat count of 1.
    child.PostMessage(WM_KEYDOWN, VK_F5, 1);
    EXPECT_TRUE(pThread->PumpUntilIdle());
    std::vector<HWND> expected = {child.m_hWnd, m_wnd.m_hWnd};
    // The child is asked first, then its parent, the main window, where the walk stops.
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(child.m_nCounted, 1);

    m_wnd.m_bConsumeKeys = TRUE;
    child.PostMessage(WM_KEYDOWN, VK_F5, 1);
    EXPECT_TRUE(pThread->PumpUntilIdle());
    EXPECT_EQ(child.m_nCounted, 1);  // consumed on the way up: never dispatched
}

TEST_F(MessageLoopTest, QuitEndsThePumpAndStaysForTheRealLoop)
{
    ::PostQuitMessage(3);
    // FALSE means WM_QUIT arrived; the message stays in the queue, as the peek below shows, with
    // exit code 3 in wParam.
    EXPECT_FALSE(GetTestThread()->PumpUntilIdle());
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}
