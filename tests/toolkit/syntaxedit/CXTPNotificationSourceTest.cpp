#include "CXTPNotificationSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
struct Publisher
{
    Publisher(CXTPNotificationSource* p) : pSource(p) {}  // NOLINT
    ~Publisher() { pSource->InternalRelease(); }
    CXTPNotificationSource* pSource;
};

// Records what it receives in a shared log, and runs an action on each event.
class LogSink : public CXTPNotificationSink
{
public:
    LogSink(std::vector<std::string>* pLog, const char* pszName) : m_pLog(pLog), m_strName(pszName) {}
    void OnEvent(XTP_NOTIFY_CODE code, WPARAM wParam, LPARAM, DWORD) override
    {
        m_pLog->push_back(m_strName + ":" + std::to_string(code) + ":" + std::to_string(wParam));
        if (m_action)
            m_action();
    }
    std::function<void()> m_action;

private:
    std::vector<std::string>* m_pLog;
    std::string m_strName;
};

TEST(CXTPNotificationSource, SendsToMatchingSubscriptionsInOrder)
{
    Publisher publisher(new CXTPNotificationSource);
    std::vector<std::string> log;
    LogSink a(&log, "a"), b(&log, "b");
    EXPECT_NE(a.Advise(publisher.pSource, 1), 0u);
    EXPECT_NE(b.Advise(publisher.pSource, 1), 0u);
    EXPECT_NE(a.Advise(publisher.pSource, 2), 0u);
    EXPECT_EQ(a.Advise(nullptr, 1), 0u);

    EXPECT_TRUE(publisher.pSource->SendEvent(1, 7, 0));
    EXPECT_TRUE(publisher.pSource->SendEvent(2, 8, 0));
    EXPECT_FALSE(publisher.pSource->SendEvent(3, 9, 0));
    EXPECT_EQ(log, std::vector<std::string>({"a:1:7", "b:1:7", "a:2:8"}));
}

TEST(CXTPNotificationSource, ChangesDuringDispatch)
{
    Publisher publisher(new CXTPNotificationSource);
    std::vector<std::string> log;
    LogSink a(&log, "a"), b(&log, "b"), c(&log, "c"), late(&log, "late");
    a.Advise(publisher.pSource, 1);
    b.Advise(publisher.pSource, 1);
    c.Advise(publisher.pSource, 1);
    // a unsubscribes b before b's turn and subscribes a newcomer; c raises
    // another event from inside its own call.
    a.m_action = [&] {
        b.UnadviseAll();
        late.Advise(publisher.pSource, 1);
        a.m_action = nullptr;
    };
    c.m_action = [&] {
        c.m_action = nullptr;
        publisher.pSource->SendEvent(1, 2, 0);
    };
    EXPECT_TRUE(publisher.pSource->SendEvent(1, 1, 0));
    EXPECT_EQ(log, std::vector<std::string>({"a:1:1", "c:1:1", "a:1:2", "c:1:2", "late:1:2"}));
}

TEST(CXTPNotificationSource, FailingSubscriberDoesNotStopTheOthers)
{
    Publisher publisher(new CXTPNotificationSource);
    std::vector<std::string> log;
    LogSink a(&log, "a"), b(&log, "b");
    a.m_action = [] { throw 42; };
    a.Advise(publisher.pSource, 1);
    b.Advise(publisher.pSource, 1);
    EXPECT_TRUE(publisher.pSource->SendEvent(1, 0, 0));
    EXPECT_EQ(log.size(), 2u);
}

TEST(CXTPNotificationSource, SubscriberKeepsThePublisherAlive)
{
    auto* pSource = new CXTPNotificationSource;
    std::vector<std::string> log;
    {
        LogSink a(&log, "a");
        a.Advise(pSource, 1);
        pSource->InternalRelease();  // the sink's reference remains
        EXPECT_TRUE(pSource->SendEvent(1, 0, 0));
    }
    // The sink's destructor unsubscribed and released the last reference;
    // ASan reports a leak or a use after free here otherwise.
    EXPECT_EQ(log.size(), 1u);
}

TEST(CXTPNotificationSource, HandlersOfTheOwner)
{
    struct Owner
    {
        void OnTen(XTP_NOTIFY_CODE code, WPARAM wParam, LPARAM) { seen.push_back(code * 100 + static_cast<int>(wParam)); }
        std::vector<int> seen;
    } owner;
    Publisher publisher(new CXTPNotificationSource);
    CXTPNotificationSinkImpl sink;
    sink.Advise(publisher.pSource, 10, &owner, &Owner::OnTen);
    sink.CXTPNotificationSink::Advise(publisher.pSource, 11);  // no handler: ignored
    publisher.pSource->SendEvent(10, 3, 0);
    publisher.pSource->SendEvent(11, 4, 0);
    EXPECT_EQ(owner.seen, std::vector<int>({1003}));
}

// Two threads raise events at once on a thread-safe publisher while a third
// subscribes and unsubscribes: every raise must reach every subscriber that
// stayed subscribed, exactly once per event.
class CountSink : public CXTPNotificationSink
{
public:
    void OnEvent(XTP_NOTIFY_CODE code, WPARAM, LPARAM, DWORD) override { ++m_counts[code]; }
    std::atomic<int> m_counts[3] = {};
};

TEST(CXTPNotificationSourceMT, ConcurrentRaisesEachReachEverySubscriber)
{
    Publisher publisher(new CXTPNotificationSourceMT);
    CountSink first, second;
    first.Advise(publisher.pSource, 1);
    first.Advise(publisher.pSource, 2);
    second.Advise(publisher.pSource, 1);
    second.Advise(publisher.pSource, 2);
    const int kEvents = 20000;
    std::atomic<bool> bDone{false};
    CountSink passing;  // lives through the test: a raise may still reach it after it left
    std::thread churn([&] {
        while (!bDone)
        {
            passing.Advise(publisher.pSource, 1);
            passing.UnadviseAll();
        }
    });
    std::thread raiser1([&] {
        for (int i = 0; i < kEvents; ++i)
            publisher.pSource->SendEvent(1, 0, 0);
    });
    std::thread raiser2([&] {
        for (int i = 0; i < kEvents; ++i)
            publisher.pSource->SendEvent(2, 0, 0);
    });
    raiser1.join();
    raiser2.join();
    bDone = true;
    churn.join();
    EXPECT_EQ(first.m_counts[1], kEvents);
    EXPECT_EQ(first.m_counts[2], kEvents);
    EXPECT_EQ(second.m_counts[1], kEvents);
    EXPECT_EQ(second.m_counts[2], kEvents);
}
}  // namespace
