#pragma once

#include <windows.h>

#include <utility>
#include <vector>

// While it lives, the WM_TIMER messages of the given ids that the thread's
// real timers post are dropped: the test sends their expiry itself, so a
// slow run cannot let a timer fire while the test still looks at the state
// before it.
class CRealTimerFilter
{
public:
    explicit CRealTimerFilter(std::vector<UINT_PTR> ids)
    {
        Ids() = std::move(ids);
        m_hHook = ::SetWindowsHookExA(WH_GETMESSAGE, &Filter, nullptr, ::GetCurrentThreadId());
    }
    ~CRealTimerFilter()
    {
        if (m_hHook)
            ::UnhookWindowsHookEx(m_hHook);
        Ids().clear();
    }
    CRealTimerFilter(const CRealTimerFilter&) = delete;
    CRealTimerFilter& operator=(const CRealTimerFilter&) = delete;
    bool IsInstalled() const { return m_hHook != nullptr; }

private:
    static LRESULT CALLBACK Filter(int nCode, WPARAM wParam, LPARAM lParam)
    {
        MSG* pMsg = reinterpret_cast<MSG*>(lParam);
        if (nCode == HC_ACTION && pMsg && pMsg->message == WM_TIMER)
            for (UINT_PTR nID : Ids())
                if (pMsg->wParam == nID)
                    pMsg->message = WM_NULL;
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    static std::vector<UINT_PTR>& Ids()
    {
        static std::vector<UINT_PTR> s_ids;
        return s_ids;
    }
    HHOOK m_hHook = nullptr;
};
