#include "CWinThread.h"

#include "CException.h"
#include "CHandleMap.h"
#include "CModuleState.h"
#include "CThreadState.h"
#include "CWnd.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

CWinApp* s_pApp = nullptr;

// The caret blink, which does not end an idle period.
const UINT kSysTimer = 0x0118;

} // namespace

CWinThread::CWinThread()
{
    CThreadState* pState = AfxGetThreadState();
    if (!pState->m_pCurrentWinThread)
        pState->m_pCurrentWinThread = this;
}

CWinThread::~CWinThread()
{
    CThreadState* pState = AfxGetThreadStateNA();
    if (pState && pState->m_pCurrentWinThread == this)
        pState->m_pCurrentWinThread = nullptr;
}

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::ExitInstance()
{
    return m_nExitCode;
}

int CWinThread::Run()
{
    BOOL bIdle = TRUE;
    for (;;)
    {
        if (bIdle)
        {
            RunIdlePass();
            bIdle = FALSE;
        }
        do
        {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur))
                bIdle = TRUE;
        } while (::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpUntilIdle()
{
    for (;;)
    {
        BOOL bIdle = FALSE;
        // Taken without waiting: a message seen by a look-ahead can still be
        // swallowed by a hook when it is taken, and GetMessage would then
        // wait for the next one.
        while (::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_REMOVE))
        {
            if (m_msgCur.message == WM_QUIT)
            {
                m_nExitCode = static_cast<int>(m_msgCur.wParam);
                ::PostQuitMessage(m_nExitCode);
                return FALSE;
            }
            DispatchCurrent();
            if (IsIdleMessage(&m_msgCur))
                bIdle = TRUE;
        }
        if (!bIdle)
            return TRUE;
        RunIdlePass();
    }
}

void CWinThread::RunIdlePass()
{
    MSG msg;
    for (LONG lCount = 0; !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE); ++lCount)
    {
        if (!OnIdle(lCount))
            break;
    }
}

BOOL CWinThread::PumpMessage()
{
    if (!::GetMessageA(&m_msgCur, nullptr, 0, 0))
    {
        m_nExitCode = static_cast<int>(m_msgCur.wParam);
        return FALSE;
    }
    DispatchCurrent();
    return TRUE;
}

void CWinThread::DispatchCurrent()
{
    BOOL bTranslated = FALSE;
    try
    {
        bTranslated = PreTranslateMessage(&m_msgCur);
    }
    catch (...)
    {
        AfxProcessWndProcException(m_msgCur);
        bTranslated = TRUE;
    }
    if (!bTranslated)
    {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    CWnd* pMainWnd = AfxGetMainWnd();
    HWND hWndMain = CWnd::SafeHwnd(pMainWnd);
    if (CWnd::WalkPreTranslateTree(hWndMain, pMsg))
        return TRUE;
    // A message of a window outside the main window's family (a modeless
    // window of its own) still gets the main window's translation.
    if (pMainWnd && hWndMain && pMsg->hwnd && !::IsChild(hWndMain, pMsg->hwnd) && pMsg->hwnd != hWndMain)
        return pMainWnd->PreTranslateMessage(pMsg);
    return FALSE;
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount != 0)
        return FALSE;
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd && pMainWnd->m_hWnd && pMainWnd->IsWindowVisible())
    {
        AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
        pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
    AfxDeleteTempMaps();
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE)
    {
        BOOL bSame = m_nMsgLast == pMsg->message && m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return !bSame;
    }
    return pMsg->message != WM_PAINT && pMsg->message != kSysTimer;
}

LRESULT CWinThread::ProcessWndProcException(CException*, const MSG* pMsg)
{
    return DefaultWndProcExceptionResult(pMsg);
}

LRESULT CWinThread::DefaultWndProcExceptionResult(const MSG* pMsg)
{
    char szText[96];
    std::snprintf(szText, sizeof(szText), "Lantrove: exception in the handler of message 0x%04X\n", pMsg->message);
    ::OutputDebugStringA(szText);
    if (pMsg->message == WM_CREATE)
        return -1;  // the window is not made
    if (pMsg->message == WM_PAINT)
        ::ValidateRect(pMsg->hwnd, nullptr);  // or it would be asked to paint again at once
    return 0;
}

CWinApp::CWinApp() : m_hInstance(AfxGetInstanceHandle())
{
    ASSERT(s_pApp == nullptr);
    s_pApp = this;
}

CWinApp::~CWinApp()
{
    if (s_pApp == this)
        s_pApp = nullptr;
}

CWinThread* AfxGetThread()
{
    return AfxGetThreadState()->m_pCurrentWinThread;
}

CWinApp* AfxGetApp()
{
    return s_pApp;
}

CWnd* AfxGetMainWnd()
{
    CWinThread* pThread = AfxGetThread();
    if (pThread && pThread->m_pMainWnd)
        return pThread->m_pMainWnd;
    return s_pApp ? s_pApp->m_pMainWnd : nullptr;
}
