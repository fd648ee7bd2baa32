/*
 * Tests that CXTPNotificationSinkMT passes events raised on a CXTPNotificationSourceMT to its
 * handler on the thread that created the sink. Depending on the flags given to SendEvent and the
 * thread that raises it, an event is handled at once or posted to the sink's hidden window, where
 * it waits until the owner thread dispatches its messages. Publisher owns a source, and Owner logs
 * each event with a mark when it runs off the owner thread. RunOnWorker raises events from another
 * thread while the owner thread keeps dispatching messages, so posted and waiting events can be
 * delivered.
 */
#include "CWorkerThread.h"
#include "CXTPNotificationSinkMT.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Declared before the sinks in each test, so it is destroyed after them.
struct Publisher
{
    Publisher() : pSource(new CXTPNotificationSourceMT) {}
    // Releases the reference taken when the source was created with new.
    ~Publisher() { pSource->InternalRelease(); }
    CXTPNotificationSourceMT* pSource;
};

// Logs each event with the thread it ran on.
struct Owner
{
    void OnEvent(XTP_NOTIFY_CODE code, WPARAM wParam, LPARAM)
    {
        // Logs "code:wParam". The suffix appears only off the owner thread, so an expected log
        // without it shows delivery on the owner thread.
        log.push_back(std::to_string(code) + ":" + std::to_string(wParam) +
                      (::GetCurrentThreadId() == dwOwnerThread ? "" : " (other thread)"));
        if (onEvent)
            onEvent();
    }
    // Captured when the Owner is built, which happens on the test's own thread.
    DWORD dwOwnerThread = ::GetCurrentThreadId();
    std::vector<std::string> log;
    // An optional hook run after logging. Tests use it to unsubscribe sinks in the middle of a
    // dispatch.
    std::function<void()> onEvent;
};

// Runs the procedure on a worker thread while this (the owner) thread
// handles its messages, then handles what is still posted.
void RunOnWorker(const std::function<void()>& work)
{
    // A lambda without captures converts to a thread procedure. The return value 7 is checked
    // later to show the work ran to its end.
    auto proc = [](LPVOID pParam) -> UINT {
        (*static_cast<const std::function<void()>*>(pParam))();
        return 7;
    };
    // The const_cast only fits the LPVOID parameter, since the work is only called. The work
    // outlives the thread because this function waits for it to end.
    std::unique_ptr<CWorkerThread> pThread = CWorkerThread::Start(proc, const_cast<std::function<void()>*>(&work));
    ASSERT_TRUE(pThread);
    HANDLE hThread = pThread->GetHandle();
    for (;;)
    {
        // Wakes on the thread's end or on any new input. After 10 seconds neither has happened,
        // and the ASSERT returns from this function.
        DWORD dwResult = ::MsgWaitForMultipleObjects(1, &hThread, FALSE, 10000, QS_ALLINPUT);
        if (dwResult == WAIT_OBJECT_0)
            break;
        ASSERT_EQ(dwResult, WAIT_OBJECT_0 + 1) << "the worker did not end";
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
    }
    EXPECT_EQ(pThread->GetExitCode(), 7u);
    MSG msg;
    // Dispatches messages posted just before the worker ended.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
}

TEST(CXTPNotificationSinkMT, HiddenWindowAndRegisteredMessage)
{
    CXTPNotificationSinkMT sink;
    HWND hWnd = sink.GetMsgWnd();
    ASSERT_NE(hWnd, nullptr);
    char szTitle[64] = {};
    ::GetWindowTextA(hWnd, szTitle, sizeof(szTitle));
    EXPECT_STREQ(szTitle, "XTPNotificationSinkMT_MsgWnd");
    EXPECT_FALSE(::IsWindowVisible(hWnd));
    EXPECT_EQ(CXTPNotificationMsgWnd::GetEventMessage(), ::RegisterWindowMessageA("XTPNotificationSinkMTOnEvent"));
    EXPECT_EQ(sink.GetOwnerThreadId(), ::GetCurrentThreadId());
}

TEST(CXTPNotificationSinkMT, DirectCallOnTheOwnerThread)
{
    Publisher publisher;
    Owner owner;
    CXTPNotificationSinkMT sink;
    sink.Advise(publisher.pSource, 1, &owner, &Owner::OnEvent);
    // Raised on the owner thread with these flags, the event is handled inside SendEvent.
    publisher.pSource->SendEvent(1, 5, 0, 0xE0000000u);
    EXPECT_EQ(owner.log, std::vector<std::string>({"1:5"})) << "handled before SendEvent returned";
    // Posted without the direct-call flag: only once the queue is handled.
    publisher.pSource->SendEvent(1, 6, 0, 0x80000000u);
    EXPECT_EQ(owner.log.size(), 1u);
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_EQ(owner.log, std::vector<std::string>({"1:5", "1:6"}));
}

TEST(CXTPNotificationSinkMT, PostedEventsArriveInOrderOnTheOwnerThread)
{
    Publisher publisher;
    Owner owner;
    CXTPNotificationSinkMT sink;
    sink.Advise(publisher.pSource, 2, &owner, &Owner::OnEvent);
    sink.Advise(publisher.pSource, 3, &owner, &Owner::OnEvent);
    RunOnWorker([&] {
        // Mixed flags and codes raised from the worker. All three arrive in order, with no
        // other-thread mark.
        publisher.pSource->SendEvent(2, 1, 0, 0xE0000000u);
        publisher.pSource->SendEvent(2, 2, 0, 0xA0000000u);
        publisher.pSource->SendEvent(3, 3, 0, 0xE0000000u);
    });
    EXPECT_EQ(owner.log, std::vector<std::string>({"2:1", "2:2", "3:3"}));
}

TEST(CXTPNotificationSinkMT, SentEventIsHandledWhenSendEventReturns)
{
    Publisher publisher;
    Owner owner;
    CXTPNotificationSinkMT sink;
    sink.Advise(publisher.pSource, 12, &owner, &Owner::OnEvent);
    size_t nSeenOnReturn = 0;
    RunOnWorker([&] {
        // Raised from the worker with no flags: the owner has already handled it when SendEvent
        // returns, as the count read next shows.
        publisher.pSource->SendEvent(12, 9, 0, 0);
        nSeenOnReturn = owner.log.size();
    });
    EXPECT_EQ(nSeenOnReturn, 1u);
    EXPECT_EQ(owner.log, std::vector<std::string>({"12:9"}));
}

TEST(CXTPNotificationSinkMT, SinkThatUnadvisesDuringDispatch)
{
    Publisher publisher;
    Owner first, second;
    CXTPNotificationSinkMT firstSink, secondSink;
    firstSink.Advise(publisher.pSource, 1, &first, &Owner::OnEvent);
    secondSink.Advise(publisher.pSource, 1, &second, &Owner::OnEvent);
    // The first subscriber leaves on its first event and takes the second
    // with it: the second misses the event being raised, and later events
    // reach neither.
    first.onEvent = [&] {
        firstSink.UnadviseAll();
        secondSink.UnadviseAll();
    };
    RunOnWorker([&] {
        for (WPARAM i = 1; i <= 3; ++i)
            publisher.pSource->SendEvent(1, i, 0, 0);
    });
    EXPECT_EQ(first.log, std::vector<std::string>({"1:1"}));
    EXPECT_EQ(second.log, std::vector<std::string>());
}
}  // namespace

namespace
{
// Events posted before the owner unsubscribed wait in the sink's queue;
// they are not delivered once it has left.
TEST(CXTPNotificationSinkMT, PostedEventsStopWhenTheSinkUnadvises)
{
    Publisher publisher;
    Owner owner;
    CXTPNotificationSinkMT sink;
    sink.Advise(publisher.pSource, 2, &owner, &Owner::OnEvent);
    // Unsubscribes on the first delivery, so the two events already queued behind it are not
    // delivered.
    owner.onEvent = [&] { sink.UnadviseAll(); };
    // All three are queued before the owner thread looks at its messages.
    auto proc = [](LPVOID pParam) -> UINT {
        auto* pSource = static_cast<CXTPNotificationSource*>(pParam);
        for (WPARAM i = 1; i <= 3; ++i)
            pSource->SendEvent(2, i, 0, 0xA0000000u);
        return 0;
    };
    // The owner waits for the thread without dispatching messages, so all three posts are queued
    // first.
    std::unique_ptr<CWorkerThread> pThread = CWorkerThread::Start(proc, publisher.pSource);
    ASSERT_TRUE(pThread);
    ASSERT_EQ(pThread->Wait(10000), static_cast<DWORD>(WAIT_OBJECT_0));
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_EQ(owner.log, std::vector<std::string>({"2:1"}));
}

// Without its window the sink cannot post: the event is dropped, unless the
// raiser asked for retries.
TEST(CXTPNotificationSinkMT, FailedPostWithoutRetryIsDropped)
{
    Publisher publisher;
    Owner owner;
    CXTPNotificationSinkMT sink;
    sink.Advise(publisher.pSource, 1, &owner, &Owner::OnEvent);
    ::DestroyWindow(sink.GetMsgWnd());
    // SendEvent still reports success, yet no handler runs.
    EXPECT_TRUE(publisher.pSource->SendEvent(1, 1, 0, 0x80000000u));
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_TRUE(owner.log.empty());
}

TEST(CXTPNotificationSinkMT, WithoutWindowOnlyDirectCallsArrive)
{
    Publisher publisher;
    Owner owner;
    // Built with FALSE, the sink has no window. Only the second raise, with its flag value,
    // reaches the handler.
    CXTPNotificationSinkMT sink(FALSE);
    EXPECT_EQ(sink.GetMsgWnd(), nullptr);
    sink.Advise(publisher.pSource, 1, &owner, &Owner::OnEvent);
    publisher.pSource->SendEvent(1, 1, 0, 0);
    publisher.pSource->SendEvent(1, 2, 0, 0x20000000u);
    EXPECT_EQ(owner.log, std::vector<std::string>({"1:2"}));
}
}  // namespace
