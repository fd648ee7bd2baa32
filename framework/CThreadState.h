#pragma once

#include "CProcessLocal.h"

#include <unordered_map>

class CFrameWnd;
class CWinThread;
class CWnd;

// The window layer's state of one thread.
class CThreadState : public CNoTrackObject
{
public:
    // The message being handled by the innermost window procedure of the
    // framework (CWnd::Default passes it on); saved and restored around
    // each call, so nested sends see their own.
    MSG m_lastSentMsg = {};

    // The object waiting to be attached to the window CreateWindowEx makes
    // (see CWnd::CreateEx), and the creation hook that attaches it.
    CWnd* m_pWndInit = nullptr;
    HHOOK m_hHookCbtFilter = nullptr;
    int m_nCreateDepth = 0;
    // The last window attached by the creation hook while a creation runs:
    // a control asks its parent about itself (WM_MEASUREITEM) before its
    // parent can find it by id.
    HWND m_hWndCreating = nullptr;

    // The frame a toolkit operation of its own speaks for (see
    // CPushRoutingFrame): its message boxes are owned by it. Null: the
    // main window.
    CFrameWnd* m_pRoutingFrame = nullptr;

    // The thread object that runs this thread's message loop, or null.
    CWinThread* m_pCurrentWinThread = nullptr;

    // Windows whose object left while the framework's window procedure could
    // not be taken out of their chain (another procedure was installed after
    // it): their previous procedure, called until the window is destroyed.
    std::unordered_map<HWND, WNDPROC> m_passThrough;
};

CThreadState* AfxGetThreadState();
// The same without making one (null after the thread's state is gone).
CThreadState* AfxGetThreadStateNA();
