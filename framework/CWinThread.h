#pragma once

#include "CCmdTarget.h"

class CException;
class CWnd;

// Sent at idle time to the main window and its descendants that have
// objects, so they can bring their command state up to date.
#define WM_IDLEUPDATECMDUI 0x0363

// A thread's message loop: PumpMessage takes one message, offers it to
// PreTranslateMessage (the windows from the target up to the main window)
// and dispatches it; when the queue runs empty after a message that counts
// (IsIdleMessage), OnIdle runs with the count 0, 1, ... until it returns
// FALSE or a message arrives. The object made on a thread is that thread's
// (AfxGetThread) while it lives.
class CWinThread : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinThread)

public:
    CWinThread();
    ~CWinThread() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The loop; returns ExitInstance's result after WM_QUIT.
    virtual int Run();
    // FALSE when WM_QUIT was taken.
    virtual BOOL PumpMessage();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Idle work number lCount of this pass: 0 updates the main window's
    // command state (WM_IDLEUPDATECMDUI) and deletes the temporary handle
    // wrappers. TRUE asks for another call.
    virtual BOOL OnIdle(LONG lCount);
    // FALSE for messages that do not end an idle period: WM_PAINT, the
    // caret blink, and a mouse move to where the cursor already was.
    virtual BOOL IsIdleMessage(MSG* pMsg);
    // An exception caught at a window or hook procedure (pException null for
    // one that is not the framework's): reports it and returns the result
    // for Windows. The caller deletes the exception.
    virtual LRESULT ProcessWndProcException(CException* pException, const MSG* pMsg);
    static LRESULT DefaultWndProcExceptionResult(const MSG* pMsg);

    // Dispatches every waiting message and runs the idle pass they earned,
    // until the queue is empty: what Run does, without blocking. FALSE when
    // WM_QUIT was taken (it is posted again for the real loop).
    BOOL PumpUntilIdle();

    CWnd* GetMainWnd() const { return m_pMainWnd; }

    CWnd* m_pMainWnd = nullptr;
    MSG m_msgCur = {};

private:
    // Pre-translates and dispatches m_msgCur.
    void DispatchCurrent();
    void RunIdlePass();

    POINT m_ptCursorLast = {-1, -1};
    UINT m_nMsgLast = 0;
    int m_nExitCode = 0;
};

// The application: the thread object of the process's GUI thread.
class CWinApp : public CWinThread
{
    DECLARE_DYNAMIC(CWinApp)

public:
    CWinApp();
    ~CWinApp() override;

    HINSTANCE m_hInstance = nullptr;
};

CWinThread* AfxGetThread();
CWinApp* AfxGetApp();
// The current thread's main window, else the application's.
CWnd* AfxGetMainWnd();
