#include "CXTPNotificationSinkMT.h"

namespace
{
const char s_szWindowClass[] = "XTPNotificationSinkMT_MsgWndClass";
// Registered during static initialisation, before any window can see it.
UINT s_nEventMessage = ::RegisterWindowMessageA("XTPNotificationSinkMTOnEvent");
}  // namespace

BEGIN_MESSAGE_MAP(CXTPNotificationMsgWnd, CWnd)
    ON_REGISTERED_MESSAGE(s_nEventMessage, OnSinkEvent)
END_MESSAGE_MAP()

CXTPNotificationMsgWnd::~CXTPNotificationMsgWnd()
{
    if (m_hWnd)
        DestroyWindow();
}

UINT CXTPNotificationMsgWnd::GetEventMessage() { return s_nEventMessage; }

BOOL CXTPNotificationMsgWnd::CreateMsgWnd()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = s_szWindowClass;
    if (!AfxRegisterClass(&wc))
        return FALSE;
    return CreateEx(0, s_szWindowClass, "XTPNotificationSinkMT_MsgWnd", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
}

LRESULT CXTPNotificationMsgWnd::OnSinkEvent(WPARAM wParam, LPARAM lParam) { return m_pSink->OnMessage(wParam, lParam); }

CXTPNotificationSinkMT::CXTPNotificationSinkMT(BOOL bCreateWindow) : m_dwOwnerThreadId(::GetCurrentThreadId())
{
    if (bCreateWindow)
        CreateWnd();
}

CXTPNotificationSinkMT::~CXTPNotificationSinkMT()
{
    UnadviseAll();
    m_pWnd.reset();
    CSingleLock lock(&m_lock, TRUE);
    m_queue.clear();
}

BOOL CXTPNotificationSinkMT::CreateWnd()
{
    m_dwOwnerThreadId = ::GetCurrentThreadId();
    auto pWnd = std::make_unique<CXTPNotificationMsgWnd>(this);
    if (!pWnd->CreateMsgWnd())
        return FALSE;
    m_pWnd = std::move(pWnd);
    return TRUE;
}

void CXTPNotificationSinkMT::OnEvent(XTP_NOTIFY_CODE code, WPARAM wParam, LPARAM lParam, DWORD dwFlags)
{
    if ((dwFlags & xtpNotifyDirectCallForOneThread) && ::GetCurrentThreadId() == m_dwOwnerThreadId)
    {
        CallHandler(code, wParam, lParam);
        return;
    }
    if (!m_pWnd)
        return;
    EventRecord record = {code, wParam, lParam, dwFlags};
    if (!(dwFlags & xtpNotifyPostMessage))
    {
        m_pWnd->SendMessage(s_nEventMessage, reinterpret_cast<WPARAM>(&record), 0);
        return;
    }
    Post(record);
}

void CXTPNotificationSinkMT::Post(const EventRecord& record)
{
    CSingleLock lock(&m_lock, TRUE);
    UINT_PTR nKey = m_nNextKey++;
    // The record is stored before the lock goes, so the owner thread always
    // finds the record of a message it sees.
    for (;;)
    {
        if (PostEventMessage(nKey))
        {
            m_queue[nKey] = record;
            return;
        }
        if (!(record.dwFlags & xtpNotifyGuarantyPost))
            return;
        // No retry once the window went or the owner no longer waits for the
        // event (a thread that retried for ever would hold what it holds).
        if (!::IsWindow(m_pWnd->GetSafeHwnd()) || IsPostRetryCancelled())
            return;
        lock.Unlock();
        ::Sleep(100);  // ms: the owner's queue is full; give it time
        lock.Lock();
    }
}

BOOL CXTPNotificationSinkMT::PostEventMessage(UINT_PTR nKey)
{
    return m_pWnd->PostMessage(s_nEventMessage, 0, static_cast<LPARAM>(nKey));
}

LRESULT CXTPNotificationSinkMT::OnMessage(WPARAM wParam, LPARAM lParam)
{
    // An event that waited in the queue while the owner unsubscribed from
    // its code is not delivered: a subscription removed meanwhile is not
    // called, on this thread as on the raising one.
    if (wParam)
    {
        const auto* pRecord = reinterpret_cast<const EventRecord*>(wParam);
        if (IsAdvised(pRecord->code))
            CallHandler(pRecord->code, pRecord->wParam, pRecord->lParam);
        return 0;
    }
    EventRecord record;
    {
        CSingleLock lock(&m_lock, TRUE);
        auto it = m_queue.find(static_cast<UINT_PTR>(lParam));
        if (it == m_queue.end())
            return 0;
        record = it->second;
        m_queue.erase(it);
    }
    if (IsAdvised(record.code))
        CallHandler(record.code, record.wParam, record.lParam);
    return 0;
}
