#include "HostedControlsTestHelpers.h"

#include "CXTPControls.h"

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
        const std::string strText = pSite->m_textOf ? pSite->m_textOf(pRecord->pControl) : std::string();
        pSite->m_records.push_back({pRecord->hdr.code, strText});
        return pSite->m_hook ? pSite->m_hook(pRecord->hdr.code, pRecord->pControl) : 0;
    }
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
    SendHostMouse(MOUSEEVENTF_LEFTUP);
    if (m_bar.GetSafeHwnd())
        m_bar.DestroyWindow();
    m_pSite.reset();
    Pump();
}

void CHostedBarFixture::Layout(DWORD dwMode)
{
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
        if (msg.message == WM_QUIT)
        {
            m_nQuitCode = static_cast<int>(msg.wParam);
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}
