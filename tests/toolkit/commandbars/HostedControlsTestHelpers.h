#pragma once

#include "CXTPControl.h"
#include "CXTPToolBar.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Where the site windows of the hosted-control tests sit on the screen;
// away from the other tests' windows.
const CPoint kHostOrigin(660, 520);  // the site is 600 x 160

// A mouse event by SendInput; moves are absolute screen points.
void SendHostMouse(DWORD dwFlags, CPoint pt = CPoint());

std::string WindowTextOf(HWND hWnd);

// A shown top-level window that hosts a toolbar and records the control
// notifications (with the text a hook reads at each) and the commands it
// receives; a hook may act on each notification, inside the controls' loops,
// and choose the answer. A command is recorded among the notifications
// with the code WM_COMMAND, so that their order shows.
class CHostSite
{
public:
    struct Record
    {
        UINT nCode;
        std::string strText;
    };

    CHostSite();
    ~CHostSite();
    CHostSite(const CHostSite&) = delete;
    CHostSite& operator=(const CHostSite&) = delete;

    CWnd* Wnd() const { return CWnd::FromHandle(m_hWnd); }
    std::vector<UINT> Codes() const;
    int Count(UINT nCode) const;

    HWND m_hWnd = nullptr;
    std::vector<Record> m_records;
    std::vector<UINT> m_commands;
    std::function<LRESULT(UINT nCode, CXTPControl* pControl)> m_hook;
    // The text recorded with each notification (empty: none).
    std::function<std::string(CXTPControl* pControl)> m_textOf;

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// A plain toolbar in a host site, laid out on request, with a message pump
// that waits for conditions and records a quit instead of acting on it.
class CHostedBarFixture
{
public:
    CHostedBarFixture();
    ~CHostedBarFixture();
    CHostedBarFixture(const CHostedBarFixture&) = delete;
    CHostedBarFixture& operator=(const CHostedBarFixture&) = delete;

    void Layout(DWORD dwMode = LM_HORZ | LM_HORZDOCK);
    // A point of the bar's client area on the screen.
    CPoint Screen(CPoint pt) const;
    // Dispatches until the condition holds, for at most 20 s.
    bool WaitFor(const std::function<bool()>& condition);
    void Pump();

    std::unique_ptr<CHostSite> m_pSite;
    CXTPToolBar m_bar;
    int m_nQuitCode = -1;
};

// Runs an action inside whatever modal loop dispatches next: the action is
// posted to a message-only window, so a loop started after the post (a
// menu's) runs it; no timer is involved.
class CLoopAction
{
public:
    CLoopAction();
    ~CLoopAction();
    CLoopAction(const CLoopAction&) = delete;
    CLoopAction& operator=(const CLoopAction&) = delete;

    void Post(std::function<void()> action);
    bool HasRun() const { return m_bRun; }

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_hWnd = nullptr;
    std::function<void()> m_action;
    bool m_bRun = false;
};

// While alive, the strings of the edit commands (a resource module of the
// tests) are found by the resource loader.
class CEditStringsModule
{
public:
    CEditStringsModule();
    ~CEditStringsModule();
    CEditStringsModule(const CEditStringsModule&) = delete;
    CEditStringsModule& operator=(const CEditStringsModule&) = delete;
    bool IsLoaded() const { return m_hModule != nullptr; }

private:
    HMODULE m_hModule = nullptr;
};

// A 16 x 16 picture of one colour inside a masked border, in the process's
// image manager under the id.
void AddSolidIcon(UINT nId, COLORREF clr);

// The newest popup bar that the mouse tracker tracks; null when none.
class CXTPPopupBar;
CXTPPopupBar* NewestTrackedPopup();
