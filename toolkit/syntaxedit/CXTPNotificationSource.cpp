#include "CXTPNotificationSource.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace
{
// Cookies are unique across all publishers: a subscriber keys its
// subscriptions to several publishers by cookie alone.
std::atomic<XTP_CONNECTION_ID> s_nLastCookie{0};
}  // namespace

CXTPNotificationSource::~CXTPNotificationSource() { UnadviseAll(); }

XTP_CONNECTION_ID CXTPNotificationSource::Advise(XTP_NOTIFY_CODE code, CXTPNotificationSink* pSink)
{
    if (!pSink)
        return 0;
    CSingleLock lock(GetLock(), TRUE);
    try
    {
        XTP_CONNECTION_ID cookie = ++s_nLastCookie;
        m_subscriptions.push_back({code, pSink, cookie});
        return cookie;
    }
    catch (const std::bad_alloc&)
    {
        return 0;
    }
}

void CXTPNotificationSource::Unadvise(XTP_CONNECTION_ID cookie)
{
    CSingleLock lock(GetLock(), TRUE);
    int nIndex = FindCookie(cookie);
    if (nIndex >= 0)
        m_subscriptions.erase(m_subscriptions.begin() + nIndex);
}

void CXTPNotificationSource::UnadviseAll()
{
    CSingleLock lock(GetLock(), TRUE);
    m_subscriptions.clear();
}

int CXTPNotificationSource::FindCookie(XTP_CONNECTION_ID cookie)
{
    CSingleLock lock(GetLock(), TRUE);
    auto it = std::find_if(m_subscriptions.begin(), m_subscriptions.end(),
                           [cookie](const Subscription& s) { return s.cookie == cookie; });
    return it == m_subscriptions.end() ? -1 : static_cast<int>(it - m_subscriptions.begin());
}

BOOL CXTPNotificationSource::SendEvent(XTP_NOTIFY_CODE code, WPARAM wParam, LPARAM lParam, DWORD dwFlags)
{
    // A subscriber may release the publisher while it is being raised.
    InternalAddRef();

    // Each raise works on a copy of its own: raises on several threads, and
    // raises from inside a subscriber, never share a scratch list.
    std::vector<Subscription> matching;
    {
        CSingleLock lock(GetLock(), TRUE);
        for (const Subscription& subscription : m_subscriptions)
        {
            if (subscription.code == code)
                matching.push_back(subscription);
        }
    }

    for (const Subscription& subscription : matching)
    {
        if (FindCookie(subscription.cookie) < 0)
            continue;
        try
        {
            subscription.pSink->OnEvent(code, wParam, lParam, dwFlags);
        }
        catch (...)
        {
            // A failing subscriber does not keep the others from their event.
        }
    }

    BOOL bMatched = !matching.empty();
    InternalRelease();
    return bMatched;
}

CXTPNotificationSink::~CXTPNotificationSink() { UnadviseAll(); }

XTP_CONNECTION_ID CXTPNotificationSink::Advise(CXTPNotificationSource* pSource, XTP_NOTIFY_CODE code)
{
    if (!pSource)
        return 0;
    XTP_CONNECTION_ID cookie = pSource->Advise(code, this);
    if (!cookie)
        return 0;
    pSource->InternalAddRef();
    m_connections[cookie] = {code, pSource};
    return cookie;
}

void CXTPNotificationSink::UnadviseAll()
{
    // Taken out first: a publisher's last release may end in code that
    // looks at this subscriber again.
    std::unordered_map<XTP_CONNECTION_ID, Connection> connections;
    connections.swap(m_connections);
    for (auto& entry : connections)
    {
        entry.second.pSource->Unadvise(entry.first);
        entry.second.pSource->InternalRelease();
    }
}

BOOL CXTPNotificationSink::IsAdvised(XTP_NOTIFY_CODE code) const
{
    for (const auto& entry : m_connections)
    {
        if (entry.second.code == code)
            return TRUE;
    }
    return FALSE;
}

void CXTPNotificationSinkImpl::SetEventHandler(XTP_NOTIFY_CODE code, Handler handler)
{
    m_handlers[code] = std::move(handler);
}

void CXTPNotificationSinkImpl::OnEvent(XTP_NOTIFY_CODE code, WPARAM wParam, LPARAM lParam, DWORD)
{
    CallHandler(code, wParam, lParam);
}

void CXTPNotificationSinkImpl::CallHandler(XTP_NOTIFY_CODE code, WPARAM wParam, LPARAM lParam)
{
    auto it = m_handlers.find(code);
    if (it != m_handlers.end() && it->second)
        it->second(code, wParam, lParam);
}
