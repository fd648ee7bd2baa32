/*
 * Drives a command-bars MDI frame with real input for tests. Input is made with SendInput, usually
 * on a player thread started by PlayInput, while the test thread keeps dispatching through the
 * thread's pre-translation, so any modal loop the input starts runs inside that dispatching.
 * CTestThreadProbe lets the player wait until the test thread has taken each pointer move before
 * the next step. SetUp builds the frame, status placeholder, menu bar and toolbar in that order,
 * and Settle lays out and paints before a test looks at anything.
 */
#include "CommandBarsFrameFixture.h"

#include "AfxMessageMap.h"
#include "CCmdUI.h"
#include "CWinThread.h"
#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPControl.h"
#include "CXTPMenuBar.h"
#include "CXTPPaintManager.h"
#include "CXTPToolBar.h"
#include "FrameworkTestHelpers.h"
#include "ThemeTestHelpers.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

BEGIN_MESSAGE_MAP(CTestMainFrame, CXTPMDIFrameWnd)
    ON_COMMAND(kNew, OnNew)
    ON_COMMAND(kSave, OnSave)
    ON_UPDATE_COMMAND_UI(kOpen, OnUpdateOpen)
END_MESSAGE_MAP()

void CTestMainFrame::OnUpdateOpen(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

void SendMouse(DWORD dwFlags, int x, int y)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = dwFlags;
    if (dwFlags & MOUSEEVENTF_MOVE)
    {
        input.mi.dwFlags |= MOUSEEVENTF_ABSOLUTE;
        // Absolute moves use coordinates normalised to 0..65535 across the primary screen, and the
        // division rounds up: x = 1 on a 1920-pixel screen gives (65536 + 1919) / 1920 = 35, not
        // 34.
        input.mi.dx = (x * 65536 + ::GetSystemMetrics(SM_CXSCREEN) - 1) / ::GetSystemMetrics(SM_CXSCREEN);
        input.mi.dy = (y * 65536 + ::GetSystemMetrics(SM_CYSCREEN) - 1) / ::GetSystemMetrics(SM_CYSCREEN);
    }
    ::SendInput(1, &input, sizeof(input));
}

void SendKey(WORD wVk, BOOL bUp)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = wVk;
    input.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof(input));
}

namespace
{
// As the program's message loop: the thread's pre-translation first (the
// frame's command bars see Alt and access keys there).
void DispatchWaiting()
{
    MSG msg;
    // Drains only what waits now. When PreTranslateMessage returns TRUE the message has been
    // consumed, so it is neither translated nor dispatched. When AfxGetThread gives null, every
    // message goes straight to dispatch.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        CWinThread* pThread = AfxGetThread();
        if (pThread && pThread->PreTranslateMessage(&msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}
} // namespace

void PumpFor(int nMilliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMilliseconds);
    while (std::chrono::steady_clock::now() < end)
    {
        DispatchWaiting();
        ::Sleep(10);
    }
}

BOOL PumpUntil(const std::function<bool()>& condition, int nBoundMilliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nBoundMilliseconds);
    while (!condition())
    {
        // The condition is tested before the deadline, so a condition that already holds returns
        // TRUE without pumping.
        if (std::chrono::steady_clock::now() > end)
            return FALSE;
        DispatchWaiting();
        ::Sleep(5);
    }
    return TRUE;
}

BOOL PlayInput(const std::function<void()>& gesture)
{
    std::atomic<bool> bDone(false);
    // The high word of GetQueueStatus(QS_INPUT) in the condition below lists the input kinds still
    // queued, so zero means the test thread has taken every input the gesture made.
    std::thread player([&gesture, &bDone] {
        gesture();
        bDone = true;
    });
    // Done when the gesture is played and no input waits any more; a modal
    // loop started by the gesture runs inside the dispatching here.
    const BOOL bOk = PumpUntil([&bDone] { return bDone && (::GetQueueStatus(QS_INPUT) >> 16) == 0; });
    // The join happens whatever PumpUntil returned, because the lambda refers to locals of this
    // frame. The last drain handles messages that arrived after the condition held.
    player.join();
    DispatchWaiting();
    return bOk;
}

bool WaitForCapture(DWORD dwThread, bool bHeld)
{
    // Polls 4000 times with 5 ms sleeps, about 20 seconds. GetGUIThreadInfo reads another thread's
    // capture, so this can run on the player thread while the test thread pumps.
    for (int i = 0; i < 4000; ++i)
    {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        if (::GetGUIThreadInfo(dwThread, &info) && (info.hwndCapture != nullptr) == bHeld)
            return true;
        ::Sleep(5);
    }
    return false;
}

namespace
{
LRESULT CALLBACK ProbeProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A sent WM_APP carries in lParam a pointer to a std::function<bool()>. The function runs on
    // the thread that owns this window, and its result is answered as 1 or 0.
    if (message == WM_APP)
        return (*reinterpret_cast<const std::function<bool()>*>(lParam))() ? 1 : 0;
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}
} // namespace

CTestThreadProbe::CTestThreadProbe()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ProbeProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "LantroveInputProbe";
    ::RegisterClassA(&wc);
    m_hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

CTestThreadProbe::~CTestThreadProbe()
{
    ::DestroyWindow(m_hWnd);
}

bool CTestThreadProbe::WaitSettledAt(CPoint pt) const
{
    const std::function<bool()> settled = [pt] {
        POINT ptCursor;
        return HIWORD(::GetQueueStatus(QS_INPUT)) == 0 && ::GetCursorPos(&ptCursor) && CPoint(ptCursor) == pt;
    };
    int nInRow = 0;
    const DWORD dwStart = ::GetTickCount();
    // Two positive answers in a row are needed, and any negative resets the run. A send that times
    // out counts as negative. Unsigned tick subtraction keeps the 20 second bound right across a
    // tick-count wrap.
    while (nInRow < 2 && ::GetTickCount() - dwStart < 20000)  // generous: taken within milliseconds normally
    {
        DWORD_PTR result = 0;
        const bool bSettled = ::SendMessageTimeoutA(m_hWnd, WM_APP, 0, reinterpret_cast<LPARAM>(&settled),
                                                    SMTO_NORMAL, 20000, &result) &&
                              result;
        nInRow = bSettled ? nInRow + 1 : 0;
        if (!bSettled)
            ::Sleep(5);
    }
    return nInRow == 2;
}

LRESULT CALLBACK CountResets(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR pCount)
{
    if (message == 0x2864)
        ++*reinterpret_cast<int*>(pCount);
    return ::DefSubclassProc(hWnd, message, wParam, lParam);
}

int Distance(COLORREF a, COLORREF b)
{
    // Each channel byte promotes to int, so a difference may be negative before abs. For example,
    // RGB(10,20,30) against RGB(13,18,30) gives 3 + 2 + 0 = 5; the range is 0 to 765.
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
}

void CommandBarsFrameTest::SetUp()
{
    // The pointer is parked off the frame before it shows: an earlier test
    // may have left it where this frame's controls appear, which would make a
    // control hot as soon as the frame is shown.
    const CPoint ptPark(1, ::GetSystemMetrics(SM_CYSCREEN) - 2);
    ::SetCursorPos(ptPark.x, ptPark.y);
    SendMouse(MOUSEEVENTF_MOVE, ptPark.x, ptPark.y);
    DispatchWaiting();
    // The theme is set before the frame is created, so its bars are built under it; TearDown sets
    // it back to 0.
    CXTPPaintManager::SetTheme(xtpThemeXPScheme);
    m_pFrame = new CTestMainFrame;
    ASSERT_TRUE(m_pFrame->LoadFrame(128, WS_OVERLAPPEDWINDOW));
    GetTestThread()->m_pMainWnd = m_pFrame;
    m_pStatus = new CStatusPlaceholder;
    // m_bAutoDelete makes the bar delete its own object when its window is destroyed with the
    // frame.
    m_pStatus->m_bAutoDelete = TRUE;
    m_pStatus->m_dwStyle = CBRS_BOTTOM;
    ASSERT_TRUE(m_pStatus->CreateEx(0, TestWindowClass(), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), m_pFrame, 59393));
    ASSERT_TRUE(m_pFrame->InitCommandBars());
    m_pBars = m_pFrame->GetCommandBars();
    // Other programs on the display take the activation at any time; with
    // synchronisation a floating bar would hide whenever they do.
    m_pBars->GetOptions()->bSyncFloatingBars = FALSE;
    // If an ASSERT here fails, SetUp returns early and TearDown must cope with a frame that is
    // only partly built.
    m_pMenuBar = m_pBars->SetMenu("Menu Bar", 128);
    ASSERT_NE(m_pMenuBar, nullptr);
    m_pMenuBar->SetFlags(0x2000);  // the maximised child's system menu, as the application asks
    m_pToolBar = m_pBars->Add("Standard", xtpBarTop);
    ASSERT_NE(m_pToolBar, nullptr);
    ASSERT_TRUE(m_pToolBar->LoadToolBar(128));
    ::SetWindowPos(*m_pFrame, nullptr, 40, 40, 640, 400, SWP_NOZORDER);
    // The pointer away from the frame: a test before may have left it over a
    // button, which would then start hot.
    ::SetCursorPos(1, ::GetSystemMetrics(SM_CYSCREEN) - 2);
    m_pFrame->ShowWindow(SW_SHOW);
    Settle();
}

void CommandBarsFrameTest::TearDown()
{
    // The thread's main window is cleared only if it is still this frame, and the frame is
    // destroyed only if its window exists, which covers a SetUp that stopped early.
    if (GetTestThread()->m_pMainWnd == m_pFrame)
        GetTestThread()->m_pMainWnd = nullptr;
    if (m_pFrame && ::IsWindow(*m_pFrame))
        m_pFrame->DestroyWindow();
    CXTPPaintManager::SetTheme(0);
}

void CommandBarsFrameTest::Settle()
{
    // Layout comes first so the bars have their positions. The posted WM_NULL makes sure a message
    // is waiting for the pump that follows. RDW_UPDATENOW then paints the frame and all its
    // children before returning.
    m_pFrame->RecalcLayout();
    ::PostMessageA(*m_pFrame, WM_NULL, 0, 0);
    PumpUntilIdle();
    ::RedrawWindow(*m_pFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpFor(50);
}

CPoint CommandBarsFrameTest::ScreenCentre(CXTPCommandBar* pBar, CXTPControl* pControl) const
{
    CPoint pt = pControl->GetRect().CenterPoint();
    ::ClientToScreen(pBar->GetSafeHwnd(), &pt);
    return pt;
}

void CommandBarsFrameTest::Click(CPoint ptDown, CPoint ptUp)
{
    // Each move is taken before the next step: a late report of an earlier
    // pointer position would otherwise press or release elsewhere.
    CTestThreadProbe probe;
    bool bSettled = true;
    EXPECT_TRUE(PlayInput([ptDown, ptUp, &probe, &bSettled] {
        SendMouse(MOUSEEVENTF_MOVE, ptDown.x, ptDown.y);
        // The wait is on the left of &&, so a later move still waits after an earlier one timed
        // out, while a single failure keeps bSettled false.
        bSettled = probe.WaitSettledAt(ptDown) && bSettled;
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        SendMouse(MOUSEEVENTF_MOVE, ptUp.x, ptUp.y);
        bSettled = probe.WaitSettledAt(ptUp) && bSettled;
        SendMouse(MOUSEEVENTF_LEFTUP);
    }));
    EXPECT_TRUE(bSettled) << "a move was not taken within the bound";
}

void CommandBarsFrameTest::PrintBar(CXTPCommandBar* pBar, CDibSurface& surface)
{
    ::SendMessageA(pBar->GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface.DC()->GetSafeHdc()),
                   PRF_CLIENT);
}

CRect CommandBarsFrameTest::ClientOf(CWnd* pWnd) const
{
    CRect rc;
    ::GetClientRect(pWnd->GetSafeHwnd(), &rc);
    return rc;
}

CRect CommandBarsFrameTest::WindowOf(CWnd* pWnd) const
{
    CRect rc;
    ::GetWindowRect(pWnd->GetSafeHwnd(), &rc);
    return rc;
}

void CommandBarsFrameTest::WriteFramePng(LPCSTR lpszFileName)
{
    // The whole window rectangle, non-client area included, is copied from the screen DC, so
    // anything covering the frame on screen appears in the image.
    const CRect rcFrame = WindowOf(m_pFrame);
    CDibSurface surface(rcFrame.Width(), rcFrame.Height(), RGB(255, 255, 255));
    HDC hScreen = ::GetDC(nullptr);
    ::BitBlt(surface.DC()->GetSafeHdc(), 0, 0, rcFrame.Width(), rcFrame.Height(), hScreen, rcFrame.left, rcFrame.top,
             SRCCOPY);
    ::ReleaseDC(nullptr, hScreen);
    EXPECT_TRUE(surface.WritePng(lpszFileName));
}
