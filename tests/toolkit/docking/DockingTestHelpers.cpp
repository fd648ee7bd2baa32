/*
 * Test scaffolding for docking-pane tests. It keeps layouts as named string values in memory and
 * builds a frame with three panes that records and can veto pane actions. It also offers
 * off-screen 32-bit canvases for pixel checks, real mouse and keyboard input through SendInput,
 * and a probe window that lets a helper thread run checks on the main thread. CDockingFrameTest
 * builds the frame in BuildFrame and destroys it in TearDown. RunWithPump starts work on a helper
 * thread while the main thread keeps dispatching messages, so the probe's sent messages get
 * handled even inside a modal loop.
 */
#include "DockingTestHelpers.h"

#include "CXTPDockingPaneAutoHidePanel.h"
#include "CXTPDockingPanePaintManager.h"
#include "CXTPDockingPaneTabbedContainer.h"
#include "FrameworkTestHelpers.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

CDockingTestExchange::CDockingTestExchange(CValues* pValues, BOOL bLoading, const std::string& strPath)
    : m_pValues(pValues), m_strPath(strPath)
{
    // The direction lives in the base class, so IsStoring and IsLoading in ExchangeProp and
    // GetSection read it from there.
    m_bLoading = bLoading;
}

BOOL CDockingTestExchange::ExchangeProp(LPCTSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault)
{
    // Keys are the section path plus the property name: a path of "Panes\" and a name "Count" give
    // "Panes\Count".
    const std::string strKey = m_strPath + pszPropName;
    if (IsStoring())
    {
        std::string strValue;
        // Only strings, LONGs and BOOLs are handled; any other type returns FALSE before anything
        // is written. A BOOL is stored as "1" or "0", whatever nonzero value it held.
        if (vtProp == VT_LPSTR)
            strValue = static_cast<LPCTSTR>(*static_cast<CString*>(pvProp));
        else if (vtProp == VT_I4)
            strValue = std::to_string(*static_cast<LONG*>(pvProp));
        else if (vtProp == VT_BOOL)
            strValue = std::to_string(*static_cast<BOOL*>(pvProp) ? 1 : 0);
        else
            return FALSE;
        (*m_pValues)[strKey] = strValue;
        return TRUE;
    }
    auto it = m_pValues->find(strKey);
    // A missing key yields the caller's default when one is given, and FALSE without a default.
    if (it == m_pValues->end())
    {
        if (!pvDefault)
            return FALSE;
        if (vtProp == VT_LPSTR)
            *static_cast<CString*>(pvProp) = *static_cast<const CString*>(pvDefault);
        else if (vtProp == VT_I4)
            *static_cast<LONG*>(pvProp) = *static_cast<const LONG*>(pvDefault);
        else if (vtProp == VT_BOOL)
            *static_cast<BOOL*>(pvProp) = *static_cast<const BOOL*>(pvDefault);
        return TRUE;
    }
    // Numbers are parsed in base 10 with strtol, so text that is not a number reads as 0 and, for
    // a BOOL, as FALSE.
    if (vtProp == VT_LPSTR)
        *static_cast<CString*>(pvProp) = it->second.c_str();
    else if (vtProp == VT_I4)
        *static_cast<LONG*>(pvProp) = static_cast<LONG>(std::strtol(it->second.c_str(), nullptr, 10));
    else if (vtProp == VT_BOOL)
        *static_cast<BOOL*>(pvProp) = std::strtol(it->second.c_str(), nullptr, 10) != 0;
    else
        return FALSE;
    return TRUE;
}

CXTPPropExchange* CDockingTestExchange::GetSection(LPCTSTR pszSection)
{
    // A child section shares the same map and direction and appends the section name and a
    // backslash, so nested sections give keys like "Panes\Pane1\Title".
    auto* pSection = new CDockingTestExchange(m_pValues, IsLoading(), m_strPath + pszSection + "\\");
    pSection->InitChildSection(this);
    return pSection;
}

CDockingTestExchange::CValues SaveLayoutNamed(CXTPDockingPaneManager& manager)
{
    CDockingTestExchange::CValues values;
    CDockingTestExchange px(&values, FALSE);
    // EXPECT_TRUE records a failed save but does not stop the test, so whatever was written is
    // still returned.
    EXPECT_TRUE(manager.SaveState(&px));
    return values;
}

// The values arrive by copy, so loading never alters the caller's map.
BOOL LoadLayoutNamed(CXTPDockingPaneManager& manager, CDockingTestExchange::CValues values)
{
    CDockingTestExchange px(&values, TRUE);
    return manager.LoadState(&px);
}

// WM_APP makes this window take the mouse capture; the handler runs on the thread that owns the
// window, whichever thread posted the message.
BEGIN_MESSAGE_MAP(CCaptureThief, CWnd)
    ON_MESSAGE(WM_APP, OnApp)
END_MESSAGE_MAP()

LRESULT CCaptureThief::OnApp(WPARAM, LPARAM)
{
    ::SetCapture(m_hWnd);
    return 0;
}

// The constructor binds m_paneManager to the owned manager, which works only because
// m_pOwnedManager is declared, and so initialised, first.
BEGIN_MESSAGE_MAP(CDockingTestFrame, CFrameWnd)
    ON_MESSAGE(DockingPaneNotify, OnDockingPaneNotify)
END_MESSAGE_MAP()

CDockingTestFrame::CDockingTestFrame(std::unique_ptr<CXTPDockingPaneManager> pManager)
    : m_pOwnedManager(std::move(pManager)), m_paneManager(*m_pOwnedManager)
{
}

BOOL CDockingTestFrame::Build(const CRect& rc)
{
    if (!Create(nullptr, "Docking", WS_POPUP | WS_CAPTION | WS_VISIBLE | WS_CLIPCHILDREN, rc))
        return FALSE;
    // The client window is created before InstallDockingPanes, with the frame's first pane ID, so
    // it exists when the manager takes over the frame's layout.
    if (!m_wndClient.CreateEx(WS_EX_CLIENTEDGE, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this,
                              AFX_IDW_PANE_FIRST))
        return FALSE;
    if (!m_paneManager.InstallDockingPanes(this, TRUE))
        return FALSE;
    m_paneManager.SetTheme(9);
    CXTPDockingPane* pOutput = m_paneManager.CreatePane(703, CRect(0, 0, 150, 120), DockBottom);
    CXTPDockingPane* pSolution = m_paneManager.CreatePane(701, CRect(0, 0, 230, 140), DockLeft);
    m_paneManager.m_dwDefaultPaneOptions = PaneOptionMenuButton;
    m_paneManager.m_bAlphaDockingContext = TRUE;
    m_paneManager.m_bShowDockingStickers = TRUE;
    m_paneManager.m_bShowContentsWhileDragging = TRUE;
    // Properties (702) is docked to the right of the solution pane, so it shares the left side
    // with it instead of taking its own frame edge.
    CXTPDockingPane* pProperties = m_paneManager.CreatePane(702, CRect(0, 0, 180, 140), DockRight, pSolution);
    pOutput->SetTitle("OutPut");
    pSolution->SetTitle("Solution Explorer");
    pProperties->SetTitle("Properties");
    // RecalcLayout places the client and the three panes now, rather than on the frame's next
    // resize.
    RecalcLayout();
    return TRUE;
}

CXTPDockingPaneTabbedContainer* CDockingTestFrame::ContainerOf(int nPaneID)
{
    CXTPDockingPane* pPane = m_paneManager.FindPane(nPaneID);
    // Returns null when the ID is unknown or when the pane's container is not a tabbed container,
    // for example an auto-hide panel.
    return pPane ? dynamic_cast<CXTPDockingPaneTabbedContainer*>(pPane->GetContainer()) : nullptr;
}

CRect CDockingTestFrame::ChildRect(HWND hWnd) const
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    // GetWindowRect gives screen coordinates; ScreenToClient converts both corners into this
    // frame's client coordinates.
    ScreenToClient(&rc);
    return rc;
}

LRESULT CDockingTestFrame::OnDockingPaneNotify(WPARAM wParam, LPARAM lParam)
{
    switch (wParam)
    {
    case PaneNotifyShow: {
        auto* pPane = reinterpret_cast<CXTPDockingPane*>(lParam);
        // A pane that already has a window keeps it, so showing a pane again creates nothing.
        if (pPane->IsWindowAttached())
            return TRUE;
        // The map owns one EDIT window per pane ID, created on first show and reused later, so a
        // pane hidden and shown again gets the same window.
        std::unique_ptr<CWnd>& pWnd = m_paneWindows[pPane->GetID()];
        if (!pWnd)
        {
            pWnd = std::make_unique<CWnd>();
            pWnd->CreateEx(0, "EDIT", pPane->GetTitle(), WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 0, 0), this,
                           0);
        }
        pPane->Attach(pWnd.get());
        return TRUE;
    }
    case PaneNotifyClose:
        // With m_bHideOnClose FALSE the notification returns 0 and leaves the pane alone;
        // otherwise the pane is hidden here and -1 is returned.
        if (!m_bHideOnClose)
            return 0;
        reinterpret_cast<CXTPDockingPane*>(lParam)->Hide();
        return -1;
    case PaneNotifyAction: {
        auto* pAction = reinterpret_cast<DockingPaneAction*>(lParam);
        // Every action is recorded before any veto, so Heard also finds actions the frame
        // cancelled.
        m_actions.push_back(pAction->action);
        if (pAction->action == m_nVetoAction)
            pAction->bCancel = TRUE;
        // The direction veto applies to ActionDocking only and treats pTarget as an integer
        // direction; with m_nVetoDirection at -1 this check never cancels.
        if (pAction->action == ActionDocking && m_nVetoDirection >= 0 &&
            reinterpret_cast<INT_PTR>(pAction->pTarget) == m_nVetoDirection)
            pAction->bCancel = TRUE;
        return 0;
    }
    default:
        return 0;
    }
}

CDibCanvas::CDibCanvas(int nWidth, int nHeight) : m_nWidth(nWidth), m_nHeight(nHeight)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = nWidth;
    // A negative height makes the DIB top-down, so row y starts at byte y * width * 4, as Pixel
    // reads it.
    bmi.bmiHeader.biHeight = -nHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    m_hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &m_pBits, nullptr, 0);
    m_dc.Attach(::CreateCompatibleDC(nullptr));
    m_hOld = ::SelectObject(m_dc.GetSafeHdc(), m_hBitmap);
    // Magenta marks every pixel nobody painted, so a test can tell untouched areas from drawn
    // ones.
    m_dc.FillSolidRect(0, 0, nWidth, nHeight, RGB(255, 0, 255));
}

CDibCanvas::~CDibCanvas()
{
    ::SelectObject(m_dc.GetSafeHdc(), m_hOld);
    // The original bitmap was selected back in just above, so the DIB is no longer selected into
    // the DC when the DC and the bitmap are deleted.
    m_dc.DeleteDC();
    ::DeleteObject(m_hBitmap);
}

COLORREF CDibCanvas::Pixel(int x, int y) const
{
    ::GdiFlush();
    // GdiFlush first completes batched GDI drawing, so the bits are current. Each pixel takes four
    // bytes: on a 10-pixel-wide canvas, (2, 1) starts at (1 * 10 + 2) * 4 = 48.
    const BYTE* p = static_cast<const BYTE*>(m_pBits) + (static_cast<size_t>(y) * m_nWidth + x) * 4;
    // The bytes are stored blue, green, red, so they are reordered into a COLORREF.
    return RGB(p[2], p[1], p[0]);
}

// Copies the whole canvas so that its top-left corner lands at (x, y) of the target; pixels beyond
// the target's edge are clipped by GDI.
void CDibCanvas::CopyTo(CDibCanvas& target, int x, int y)
{
    ::BitBlt(target.m_dc.GetSafeHdc(), x, y, m_nWidth, m_nHeight, m_dc.GetSafeHdc(), 0, 0, SRCCOPY);
}

void CDibCanvas::CopyPartTo(CDibCanvas& target, const CRect& rc, int x, int y)
{
    ::BitBlt(target.m_dc.GetSafeHdc(), x, y, rc.Width(), rc.Height(), m_dc.GetSafeHdc(), rc.left, rc.top, SRCCOPY);
}

BOOL CDibCanvas::WritePng(LPCSTR lpszName)
{
    ::GdiFlush();
    // Flushes GDI first so that pending drawing reaches the bits before they are written.
    return WritePixelsPng(m_pBits, m_nWidth, m_nHeight, lpszName);
}

void CDockingFrameTest::BuildFrame(std::unique_ptr<CXTPDockingPaneManager> pManager)
{
    GetTestThread();
    // The pointer is parked two pixels inside the bottom-right screen corner, away from the frame
    // at (20, 20, 820, 620).
    MovePointerTo(CPoint(::GetSystemMetrics(SM_CXSCREEN) - 2, ::GetSystemMetrics(SM_CYSCREEN) - 2));
    m_pFrame = std::make_unique<CDockingTestFrame>(std::move(pManager));
    // ASSERT_TRUE returns from BuildFrame on failure, so the frame is then not brought to the
    // foreground.
    ASSERT_TRUE(m_pFrame->Build(CRect(20, 20, 820, 620)));
    BringToForeground(m_pFrame->GetSafeHwnd());
}

void CDockingFrameTest::TearDown()
{
    // The window is destroyed only if it was created; reset then deletes the object, because
    // PostNcDestroy does not.
    if (m_pFrame && m_pFrame->GetSafeHwnd())
        m_pFrame->DestroyWindow();
    m_pFrame.reset();
    // Pumping afterwards drains messages the destruction left queued, before the next test starts.
    PumpUntilIdle();
}

BOOL CDockingFrameTest::Heard(int nAction) const
{
    return std::find(m_pFrame->m_actions.begin(), m_pFrame->m_actions.end(), nAction) != m_pFrame->m_actions.end();
}

// The original values are saved in the members first, so the destructor can restore them.
CSlowSlidingAnimation::CSlowSlidingAnimation()
    : m_nInterval(CXTPDockingPaneAutoHideWnd::s_nAnimationIntervalMs),
      m_nDuration(CXTPDockingPaneAutoHideWnd::s_nAnimationDurationMs)
{
    // The step counts are unchanged and only the times grow a thousandfold: an interval of 20 ms
    // would become 20000 ms.
    CXTPDockingPaneAutoHideWnd::s_nAnimationIntervalMs = m_nInterval * 1000;
    CXTPDockingPaneAutoHideWnd::s_nAnimationDurationMs = m_nDuration * 1000;
}

CSlowSlidingAnimation::~CSlowSlidingAnimation()
{
    CXTPDockingPaneAutoHideWnd::s_nAnimationIntervalMs = m_nInterval;
    CXTPDockingPaneAutoHideWnd::s_nAnimationDurationMs = m_nDuration;
}

std::string Hex(COLORREF clr)
{
    char sz[16];
    // A COLORREF holds red in its low byte, so RGB(255, 0, 0) prints as "0000FF".
    std::snprintf(sz, sizeof(sz), "%06lX", static_cast<unsigned long>(clr));
    return sz;
}

bool Between(COLORREF c, COLORREF a, COLORREF b)
{
    // Each channel is checked inclusively, and a and b may come in either order.
    auto inside = [](int v, int x, int y) { return v >= std::min(x, y) && v <= std::max(x, y); };
    return inside(GetRValue(c), GetRValue(a), GetRValue(b)) && inside(GetGValue(c), GetGValue(a), GetGValue(b)) &&
           inside(GetBValue(c), GetBValue(a), GetBValue(b));
}

CPoint CaptionButtonPoint(CXTPDockingPaneTabbedContainer* pContainer, int nButtonID)
{
    // UpdateWindow forces a pending paint, which lays out the caption buttons before their
    // rectangles are read.
    pContainer->UpdateWindow();
    CXTPDockingPaneCaptionButton* pButton = pContainer->FindCaptionButton(nButtonID);
    // Returns (-1, -1) when the button does not exist or has an empty rectangle, that is, when it
    // is not shown.
    if (!pButton || pButton->m_rcButton.IsRectEmpty())
        return CPoint(-1, -1);
    CPoint pt = pButton->m_rcButton.CenterPoint();
    pContainer->ClientToScreen(&pt);
    return pt;
}

void MovePointerTo(CPoint ptScreen)
{
    ::SetCursorPos(ptScreen.x, ptScreen.y);
    // SetCursorPos moves the cursor at once; the SendInput move below also passes the move through
    // the system input queue as real input.
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // Absolute input uses 0 to 65535 across the screen: on a 1920-pixel-wide screen, x = 1919
    // gives 1919 * 65535 / 1919 = 65535.
    input.mi.dx = ptScreen.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = ptScreen.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof(INPUT));
    PumpUntilIdle();
}

void ClickAt(CPoint ptScreen)
{
    MovePointerTo(ptScreen);
    // Press and release go in one SendInput call, so nothing else is queued between them.
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, inputs, sizeof(INPUT));
    // Pumping lets the window handle the click before the caller checks its effects.
    PumpUntilIdle();
}

BEGIN_MESSAGE_MAP(CMainThreadProbe, CWnd)
    ON_MESSAGE(WM_APP, OnRun)
END_MESSAGE_MAP()

BOOL CMainThreadProbe::CreateProbe()
{
    // A hidden, zero-size popup window without a parent, used only to receive WM_APP on the thread
    // that creates it.
    return CreateEx(0, TestWindowClass(), "", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0);
}

LRESULT CMainThreadProbe::OnRun(WPARAM, LPARAM lParam)
{
    // lParam is the address of the function passed to WaitFor; the message result is 1 only when
    // that function returned TRUE.
    return (*reinterpret_cast<const std::function<BOOL()>*>(lParam))() ? 1 : 0;
}

BOOL CMainThreadProbe::WaitFor(const std::function<BOOL()>& fn, DWORD dwBoundMs)
{
    const DWORD dwStart = ::GetTickCount();
    // Unsigned tick subtraction stays correct across GetTickCount wrap-around.
    while (::GetTickCount() - dwStart < dwBoundMs)
    {
        DWORD_PTR result = 0;
        // Each attempt waits up to dwBoundMs for the main thread to handle the message; a timeout
        // or a FALSE result means sleeping 5 ms and trying again until the bound passes.
        if (::SendMessageTimeoutA(m_hWnd, WM_APP, 0, reinterpret_cast<LPARAM>(&fn), SMTO_NORMAL, dwBoundMs, &result) &&
            result)
            return TRUE;
        ::Sleep(5);
    }
    return FALSE;
}

void CMainThreadProbe::Run(const std::function<void()>& fn)
{
    // The wrapper always returns TRUE, so fn runs once as soon as the main thread handles the
    // message.
    WaitFor([&fn]() {
        fn();
        return TRUE;
    });
}

void RunWithPump(const std::function<void(CMainThreadProbe& probe)>& work, const std::function<void()>& onMain)
{
    CMainThreadProbe probe;
    // If the probe window cannot be created, neither work nor onMain runs.
    if (!probe.CreateProbe())
        return;
    std::atomic<bool> bDone(false);
    std::thread helper([&]() {
        work(probe);
        // bDone is set before WM_NULL is posted, so the wake-up from MsgWaitForMultipleObjects
        // sees the finished flag.
        bDone = true;
        ::PostMessageA(probe.GetSafeHwnd(), WM_NULL, 0, 0);
    });
    // onMain runs on the main thread after the helper has started, so the helper can drive a modal
    // loop onMain enters; that loop dispatches the probe's messages itself.
    if (onMain)
        onMain();
    // The bound only keeps a broken run from hanging the whole program.
    const DWORD dwStart = ::GetTickCount();
    while (!bDone && ::GetTickCount() - dwStart < 120000)
    {
        // The wait returns on any input, sent message or the helper's WM_NULL, or after 100 ms,
        // and pumping resumes.
        PumpUntilIdle();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT | QS_SENDMESSAGE);
    }
    helper.join();
    // Pumping again handles what the helper's last input left queued before the probe window goes
    // away.
    PumpUntilIdle();
    probe.DestroyWindow();
}

void SendMouseButton(DWORD dwFlags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // Only flags are set, so the button event happens at the pointer's current position.
    input.mi.dwFlags = dwFlags;
    ::SendInput(1, &input, sizeof(INPUT));
}

void SendKeyEvent(WORD wVk, BOOL bUp)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = wVk;
    // Only the virtual-key code is given, with no scan code.
    input.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof(INPUT));
}

void SendAbsoluteMove(CPoint pt)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = pt.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = pt.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
    // Unlike MovePointerTo, this neither sets the cursor directly nor pumps messages, so it only
    // queues the move.
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof(INPUT));
}

void BringToForeground(HWND hWnd)
{
    const DWORD dwStart = ::GetTickCount();
    // SetForegroundWindow is retried with pumping for up to 10 seconds; past that the function
    // returns without reporting failure.
    do
    {
        ::SetForegroundWindow(hWnd);
        PumpUntilIdle();
        if (::GetForegroundWindow() == hWnd)
            return;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    } while (::GetTickCount() - dwStart < 10000);
}

void ReleaseElsewhere()
{
    SendMouseButton(MOUSEEVENTF_LEFTUP);
    MSG msg;
    // Every queued WM_LBUTTONUP for any window of this thread is removed and discarded, so no
    // window of this thread handles the release.
    while (::PeekMessageA(&msg, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE))
    {
    }
}
