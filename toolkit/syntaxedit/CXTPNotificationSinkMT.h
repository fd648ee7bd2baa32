#pragma once

#include "CXTPNotificationSource.h"
#include "CWnd.h"

#include <memory>
#include <unordered_map>

class CXTPNotificationSinkMT;

// The hidden window through which a cross-thread subscriber receives its
// events on the thread that made it.
class CXTPNotificationMsgWnd : public CWnd
{
public:
    explicit CXTPNotificationMsgWnd(CXTPNotificationSinkMT* pSink) : m_pSink(pSink) {}
    ~CXTPNotificationMsgWnd() override;

    BOOL CreateMsgWnd();

    // The registered message "XTPNotificationSinkMTOnEvent".
    static UINT GetEventMessage();

protected:
    // LRESULT OnSinkEvent(WPARAM, LPARAM)
    LRESULT OnSinkEvent(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    CXTPNotificationSinkMT* m_pSink;
};

// A subscriber whose handlers always run on the thread that constructed it
// (the owner thread). Events raised on another thread are sent (flags
// without xtpNotifyPostMessage: the raiser waits until the owner thread has
// handled them) or posted (the raiser goes on; records wait in a queue under
// pointer-sized keys) to the hidden window.
class CXTPNotificationSinkMT : public CXTPNotificationSinkImpl
{
public:
    explicit CXTPNotificationSinkMT(BOOL bCreateWindow = TRUE);
    // Unsubscribes, destroys the window and drops the events still queued.
    ~CXTPNotificationSinkMT() override;

    // Creates the hidden window on the calling thread, which becomes the
    // owner thread; FALSE when it could not be made.
    BOOL CreateWnd();

    void OnEvent(XTP_NOTIFY_CODE code, WPARAM wParam, LPARAM lParam, DWORD dwFlags) override;
    // The hidden window's message, on the owner thread: wParam points to an
    // event record (a sent event), or is 0 and lParam is a queue key.
    LRESULT OnMessage(WPARAM wParam, LPARAM lParam);

    DWORD GetOwnerThreadId() const { return m_dwOwnerThreadId; }
    HWND GetMsgWnd() const { return m_pWnd ? m_pWnd->GetSafeHwnd() : nullptr; }

protected:
    // Asked on the raising thread between retries of a guaranteed post that
    // failed (the owner's queue is full): TRUE gives the event up.
    virtual BOOL IsPostRetryCancelled() { return FALSE; }
    // Posts the event message of a queue key to the window; FALSE when the
    // system refused it.
    virtual BOOL PostEventMessage(UINT_PTR nKey);

private:
    struct EventRecord
    {
        XTP_NOTIFY_CODE code;
        WPARAM wParam;
        LPARAM lParam;
        DWORD dwFlags;
    };

    void Post(const EventRecord& record);

    DWORD m_dwOwnerThreadId = 0;
    std::unique_ptr<CXTPNotificationMsgWnd> m_pWnd;
    std::unordered_map<UINT_PTR, EventRecord> m_queue;
    UINT_PTR m_nNextKey = 0;
    CCriticalSection m_lock;  // guards the queue and the next key
};
