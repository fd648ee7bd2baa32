#pragma once

#include "CCmdTarget.h"
#include "CSyncObject.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

// Numbered events between the editor's objects. A publisher keeps its
// subscriptions by event code and calls every matching subscriber; the
// subscriber records what it subscribed to and unsubscribes itself when it
// goes. Cookies are pointer-sized values that are never handed out twice, so
// a cookie of a subscription that went can never name a later one.

typedef int XTP_NOTIFY_CODE;
typedef UINT_PTR XTP_CONNECTION_ID;

// Flags of an event; only cross-thread subscribers look at them.
enum : DWORD
{
    xtpNotifyPostMessage = 0x80000000u,    // deliver asynchronously (post); clear: send
    xtpNotifyGuarantyPost = 0x40000000u,   // a failed post is retried every 100 ms until it succeeds
    xtpNotifyDirectCallForOneThread = 0x20000000u  // raised on the owner thread: call at once
};

class CXTPNotificationSink;

// A publisher for one thread: its lock never waits. Reference counted; the
// last InternalRelease deletes it.
class CXTPNotificationSource : public CCmdTarget
{
public:
    CXTPNotificationSource() = default;
    ~CXTPNotificationSource() override;

    // The new subscription's cookie, 0 when none could be made.
    XTP_CONNECTION_ID Advise(XTP_NOTIFY_CODE code, CXTPNotificationSink* pSink);
    void Unadvise(XTP_CONNECTION_ID cookie);
    void UnadviseAll();
    // The subscription's index, -1 when the cookie is not subscribed.
    int FindCookie(XTP_CONNECTION_ID cookie);

    // Calls every subscriber of code, in subscription order; one that is
    // unsubscribed meanwhile is skipped, one added meanwhile is not called
    // for this event. TRUE when at least one subscription matched.
    BOOL SendEvent(XTP_NOTIFY_CODE code, WPARAM wParam, LPARAM lParam, DWORD dwFlags = 0);

protected:
    // The lock of the subscription list; never held while a subscriber runs.
    virtual CSyncObject* GetLock() { return &m_nullLock; }

private:
    struct Subscription
    {
        XTP_NOTIFY_CODE code;
        CXTPNotificationSink* pSink;
        XTP_CONNECTION_ID cookie;
    };

    std::vector<Subscription> m_subscriptions;
    CEmptySyncObject m_nullLock{"XTPEmptySyncObject"};
};

// A publisher whose subscribing, unsubscribing and raising may happen on
// several threads at once.
class CXTPNotificationSourceMT : public CXTPNotificationSource
{
protected:
    CSyncObject* GetLock() override { return &m_lock; }

private:
    CCriticalSection m_lock;
};

// A subscriber. It holds a counted reference to every publisher it
// subscribed to, and its destructor unsubscribes from all of them.
class CXTPNotificationSink
{
public:
    CXTPNotificationSink() = default;
    virtual ~CXTPNotificationSink();
    CXTPNotificationSink(const CXTPNotificationSink&) = delete;
    CXTPNotificationSink& operator=(const CXTPNotificationSink&) = delete;

    virtual void OnEvent(XTP_NOTIFY_CODE code, WPARAM wParam, LPARAM lParam, DWORD dwFlags) = 0;

    // 0 without a publisher or when it made no subscription.
    XTP_CONNECTION_ID Advise(CXTPNotificationSource* pSource, XTP_NOTIFY_CODE code);
    void UnadviseAll();
    // TRUE while the sink is subscribed to code with some publisher.
    BOOL IsAdvised(XTP_NOTIFY_CODE code) const;

private:
    struct Connection
    {
        XTP_NOTIFY_CODE code;
        CXTPNotificationSource* pSource;
    };

    std::unordered_map<XTP_CONNECTION_ID, Connection> m_connections;
};

// A subscriber that belongs to an owner object and calls the owner's handler
// of each event code; an unknown code is ignored.
class CXTPNotificationSinkImpl : public CXTPNotificationSink
{
public:
    typedef std::function<void(XTP_NOTIFY_CODE code, WPARAM wParam, LPARAM lParam)> Handler;

    void SetEventHandler(XTP_NOTIFY_CODE code, Handler handler);
    // Binds a member function of the owner: void Owner::Handler(code, wParam, lParam).
    template <class TOwner>
    void SetEventHandler(XTP_NOTIFY_CODE code, TOwner* pOwner,
                         void (TOwner::*pfnHandler)(XTP_NOTIFY_CODE, WPARAM, LPARAM))
    {
        SetEventHandler(code, [pOwner, pfnHandler](XTP_NOTIFY_CODE c, WPARAM w, LPARAM l) {
            (pOwner->*pfnHandler)(c, w, l);
        });
    }
    // Sets the handler and subscribes in one step.
    template <class TOwner>
    XTP_CONNECTION_ID Advise(CXTPNotificationSource* pSource, XTP_NOTIFY_CODE code, TOwner* pOwner,
                             void (TOwner::*pfnHandler)(XTP_NOTIFY_CODE, WPARAM, LPARAM))
    {
        SetEventHandler(code, pOwner, pfnHandler);
        return CXTPNotificationSink::Advise(pSource, code);
    }
    using CXTPNotificationSink::Advise;

    void OnEvent(XTP_NOTIFY_CODE code, WPARAM wParam, LPARAM lParam, DWORD dwFlags) override;

protected:
    // Calls the handler of code, when there is one.
    void CallHandler(XTP_NOTIFY_CODE code, WPARAM wParam, LPARAM lParam);

private:
    std::unordered_map<XTP_NOTIFY_CODE, Handler> m_handlers;
};
