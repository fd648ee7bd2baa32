/*
 * Queues scripts and runs the next one on each new standard dialog ("#32770") that the thread's
 * modal loop idles in. A per-thread call-window-procedure hook sees every WM_KICKIDLE and forwards
 * it through the static pointer to the most recently constructed instance. Scripts run in the
 * order they were added. Destroying any instance removes its hook and clears the static pointer.
 */
#pragma once

#include "CWinThread.h"

#include <windows.h>

#include <deque>
#include <functional>
#include <string>

// Runs a script on each modal dialog of the thread when its loop first
// idles (the framework's modal loop sends WM_KICKIDLE to the dialog); a
// dialog without a script is cancelled and noted.
class DialogScripts
{
public:
    using Script = std::function<void(HWND)>;

    DialogScripts() : m_hook(::SetWindowsHookExA(WH_CALLWNDPROC, Hook, nullptr, ::GetCurrentThreadId()))
    {
        s_current = this;
    }
    ~DialogScripts()
    {
        ::UnhookWindowsHookEx(m_hook);
        s_current = nullptr;
    }
    void Add(Script script) { m_scripts.push_back(std::move(script)); }
    int Unscripted() const { return m_unscripted; }
    int Pending() const { return static_cast<int>(m_scripts.size()); }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        // The hook gets the result of no message and only watches, so every call, matched or not,
        // goes on down the chain.
        if (code == HC_ACTION && s_current && call->message == WM_KICKIDLE)
            s_current->OnIdle(call->hwnd);
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    void OnIdle(HWND hDlg)
    {
        char className[16] = "";
        ::GetClassNameA(hDlg, className, sizeof(className));
        // WM_KICKIDLE comes on every idle pass of the same dialog, so the last handle seen keeps
        // one dialog from taking a second script or a second cancel.
        if (std::string(className) != "#32770" || hDlg == m_hLastDialog)
            return;
        m_hLastDialog = hDlg;
        if (m_scripts.empty())
        {
            ++m_unscripted;
            ::SendMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        // The script leaves the queue before it runs, so a dialog it opens takes the script after
        // it.
        Script script = std::move(m_scripts.front());
        m_scripts.pop_front();
        script(hDlg);
    }

    static inline DialogScripts* s_current = nullptr;
    HHOOK m_hook = nullptr;
    HWND m_hLastDialog = nullptr;
    std::deque<Script> m_scripts;
    int m_unscripted = 0;
};
