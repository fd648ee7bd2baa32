/*
 * Gives tests a topmost popup site that hosts a toolbar, records each control notification and
 * each WM_COMMAND with lParam 0, and lets a hook answer notifications. CHostedBarFixture creates
 * the bar on that site, lays it out, maps bar points to the screen and pumps messages, keeping any
 * WM_QUIT code instead of stopping. CLoopAction runs a posted action from whatever message loop
 * the thread is in at the time, such as a popup's tracking loop. The remaining helpers load a
 * string module, add solid icons and find the newest tracked popup.
 */
#include "HostedControlsTestHelpers.h"

#include "CXTPControls.h"
#include "CXTPImageManager.h"
#include "CXTPMouseTracker.h"
#include "CXTPPopupBar.h"
#include "CXTPResourceLoader.h"

namespace
{
const char kSiteClass[] = "LantroveHostedControlSite";
}

void SendHostMouse(DWORD dwFlags, CPoint pt)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = dwFlags;
    if (dwFlags & MOUSEEVENTF_MOVE)
    {
        input.mi.dwFlags |= MOUSEEVENTF_ABSOLUTE;
        input.mi.dx = (pt.x * 65536 + ::GetSystemMetrics(SM_CXSCREEN) - 1) / ::GetSystemMetrics(SM_CXSCREEN);
        input.mi.dy = (pt.y * 65536 + ::GetSystemMetrics(SM_CYSCREEN) - 1) / ::GetSystemMetrics(SM_CYSCREEN);
    }
    ::SendInput(1, &input, sizeof(input));
}

std::string WindowTextOf(HWND hWnd)
{
    char sz[256] = {};
    ::GetWindowTextA(hWnd, sz, sizeof(sz));
    return sz;
}

CHostSite::CHostSite()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &CHostSite::WindowProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = kSiteClass;
    wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    ::RegisterClassA(&wc);
    m_hWnd = ::CreateWindowExA(WS_EX_TOPMOST, kSiteClass, "site", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                               kHostOrigin.x, kHostOrigin.y, 600, 160, nullptr, nullptr, wc.hInstance, nullptr);
    ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CHostSite::~CHostSite()
{
    ::DestroyWindow(m_hWnd);
}

std::vector<UINT> CHostSite::Codes() const
{
    std::vector<UINT> codes;
    for (const Record& r : m_records)
        codes.push_back(r.nCode);
    return codes;
}

int CHostSite::Count(UINT nCode) const
{
    int n = 0;
    for (const Record& r : m_records)
        n += r.nCode == nCode ? 1 : 0;
    return n;
}

LRESULT CALLBACK CHostSite::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CHostSite* pSite = reinterpret_cast<CHostSite*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (pSite && message == XTPWM_CONTROLNOTIFY)
    {
        const NMXTPCONTROL* pRecord = reinterpret_cast<const NMXTPCONTROL*>(lParam);
        // The text is read while the notification is being handled, since m_textOf receives the
        // control itself; with no hook the answer is 0.
        const std::string strText = pSite->m_textOf ? pSite->m_textOf(pRecord->pControl) : std::string();
        pSite->m_records.push_back({pRecord->hdr.code, strText});
        return pSite->m_hook ? pSite->m_hook(pRecord->hdr.code, pRecord->pControl) : 0;
    }
    // WM_COMMAND with lParam 0 comes from no child control. It is stored twice: its id goes to
    // m_commands, and a record with code WM_COMMAND and empty text goes to m_records.
    if (pSite && message == WM_COMMAND && lParam == 0)
    {
        pSite->m_commands.push_back(LOWORD(wParam));
        pSite->m_records.push_back({WM_COMMAND, std::string()});
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

CHostedBarFixture::CHostedBarFixture() : m_pSite(new CHostSite)
{
    m_bar.CreateToolBar(WS_CHILD | WS_VISIBLE, m_pSite->Wnd());
    ::SetForegroundWindow(m_pSite->m_hWnd);
}

CHostedBarFixture::~CHostedBarFixture()
{
    // A left release comes first, so a press a test left down is not kept held. The bar, a child
    // of the site, is destroyed before the site, and the pump drains what both destructions
    // posted.
    SendHostMouse(MOUSEEVENTF_LEFTUP);
    if (m_bar.GetSafeHwnd())
        m_bar.DestroyWindow();
    m_pSite.reset();
    Pump();
}

void CHostedBarFixture::Layout(DWORD dwMode)
{
    // The length 600 matches the site's width. The bar window is then sized to the returned size,
    // and the whole site is repainted at once.
    const CSize sz = m_bar.CalcDockingLayout(600, dwMode | LM_COMMIT);
    ::SetWindowPos(m_bar.GetSafeHwnd(), nullptr, 0, 0, sz.cx, sz.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    ::RedrawWindow(m_pSite->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

CPoint CHostedBarFixture::Screen(CPoint pt) const
{
    ::ClientToScreen(m_bar.GetSafeHwnd(), &pt);
    return pt;
}

bool CHostedBarFixture::WaitFor(const std::function<bool()>& condition)
{
    const DWORD dwStart = ::GetTickCount();
    while (!condition())
    {
        // Unsigned tick subtraction keeps the 20 second bound right when the tick count wraps.
        if (::GetTickCount() - dwStart > 20000)
            return false;
        Pump();
        ::Sleep(5);
    }
    return true;
}

void CHostedBarFixture::Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        // WM_QUIT is stored in m_nQuitCode and not acted on, so a quit posted during a test ends
        // neither this loop nor the test.
        if (msg.message == WM_QUIT)
        {
            m_nQuitCode = static_cast<int>(msg.wParam);
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Running an action inside a modal loop ---------------------------------------------

namespace
{
const UINT kRunAction = WM_APP + 35;
}

CLoopAction::CLoopAction()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &CLoopAction::WindowProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "LantroveLoopAction";
    ::RegisterClassA(&wc);
    m_hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CLoopAction::~CLoopAction()
{
    ::DestroyWindow(m_hWnd);
}

void CLoopAction::Post(std::function<void()> action)
{
    // A second Post before the first action runs replaces the waiting action; m_bRun tells whether
    // the posted action has started.
    m_action = std::move(action);
    m_bRun = false;
    ::PostMessageA(m_hWnd, kRunAction, 0, 0);
}

LRESULT CALLBACK CLoopAction::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CLoopAction* pThis = reinterpret_cast<CLoopAction*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (message == kRunAction && pThis && pThis->m_action)
    {
        pThis->m_bRun = true;
        // The action is moved out and cleared before it runs. That way an action that posts
        // another is not wiped afterwards, and extra copies of the message find no action and fall
        // to DefWindowProcA.
        std::function<void()> action = std::move(pThis->m_action);
        pThis->m_action = nullptr;
        action();
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

CEditStringsModule::CEditStringsModule() : m_hModule(::LoadLibraryA("lantrove_cbars_editstrings.dll"))
{
    CXTPResourceLoader::SetResourceModule(m_hModule);
}

CEditStringsModule::~CEditStringsModule()
{
    // The loader is pointed away before the library is freed, so it never holds a freed module.
    CXTPResourceLoader::SetResourceModule(nullptr);
    if (m_hModule)
        ::FreeLibrary(m_hModule);
}

void AddSolidIcon(UINT nId, COLORREF clr)
{
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 16, 16);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    const RECT rcAll = {0, 0, 16, 16};
    const RECT rcInside = {1, 1, 15, 15};
    // The 16 by 16 bitmap gets a one-pixel border of RGB(255, 0, 255) around a 14 by 14 square of
    // the colour, and it is deselected before being attached to the CBitmap.
    HBRUSH hMask = ::CreateSolidBrush(RGB(255, 0, 255));
    HBRUSH hInside = ::CreateSolidBrush(clr);
    ::FillRect(hMem, &rcAll, hMask);
    ::FillRect(hMem, &rcInside, hInside);
    ::DeleteObject(hMask);
    ::DeleteObject(hInside);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    CBitmap bitmap;
    bitmap.Attach(hBitmap);
    const UINT ids[1] = {nId};
    GetImageManager()->AddImagesFromBitmap(&bitmap, ids, 1, CSize(16, 16));
}

CXTPPopupBar* NewestTrackedPopup()
{
    CXTPMouseTracker* pTracker = GetMouseTracker();
    // Searches from the last tracked entry backwards and returns the first that is a popup bar, or
    // null when none is.
    for (INT_PTR i = pTracker->GetTrackedCount() - 1; i >= 0; i--)
        if (CXTPPopupBar* pPopup = dynamic_cast<CXTPPopupBar*>(pTracker->GetTrackedPopup(i)))
            return pPopup;
    return nullptr;
}
