// Stand-in multi-monitor functions of the stand-in system library: three
// monitors side by side over the test screen, each with a work area that
// differs from its monitor area and from the system's single work area.
// The third one's information cannot be read. Only windef.h is included:
// User32's own declarations would mark these names as imported.
#include <windef.h>

namespace {

struct FakeMonitor
{
    RECT rcMonitor;
    RECT rcWork;
    BOOL bReadable;
};

const FakeMonitor kMonitors[] = {
    {{0, 0, 640, 1024}, {0, 0, 640, 1000}, TRUE},
    {{640, 0, 1280, 1024}, {700, 24, 1280, 1024}, TRUE},
    {{1280, 0, 1920, 1024}, {1280, 0, 1920, 1000}, FALSE},
};
const int kMonitorCount = sizeof(kMonitors) / sizeof(kMonitors[0]);
const DWORD kDefaultToNull = 0;

// The MONITORINFO record: size, monitor area, work area, flags.
struct FakeMonitorInfo
{
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
};

DWORD g_dwLastFlags = 0xFFFFFFFF;

HMONITOR Handle(int nIndex)
{
    return reinterpret_cast<HMONITOR>(static_cast<INT_PTR>(nIndex + 1));
}

HMONITOR Default(DWORD dwFlags)
{
    g_dwLastFlags = dwFlags;
    return dwFlags == kDefaultToNull ? nullptr : Handle(0);
}

LONG Overlap(const RECT& a, const RECT& b)
{
    LONG cx = (a.right < b.right ? a.right : b.right) - (a.left > b.left ? a.left : b.left);
    LONG cy = (a.bottom < b.bottom ? a.bottom : b.bottom) - (a.top > b.top ? a.top : b.top);
    return cx > 0 && cy > 0 ? cx * cy : 0;
}

} // namespace

extern "C" __declspec(dllimport) BOOL WINAPI GetWindowRect(HWND, LPRECT);

#define FAKE_EXPORT extern "C" __declspec(dllexport)

// Bound with the others; the helper's fallbacks ask the system's own.
FAKE_EXPORT int WINAPI GetSystemMetrics(int)
{
    return 0;
}

FAKE_EXPORT HMONITOR WINAPI MonitorFromPoint(POINT pt, DWORD dwFlags)
{
    for (int i = 0; i < kMonitorCount; ++i)
    {
        const RECT& rc = kMonitors[i].rcMonitor;
        if (pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom)
        {
            g_dwLastFlags = dwFlags;
            return Handle(i);
        }
    }
    return Default(dwFlags);
}

FAKE_EXPORT HMONITOR WINAPI MonitorFromRect(LPCRECT lpRect, DWORD dwFlags)
{
    int nBest = -1;
    LONG nBestArea = 0;
    for (int i = 0; lpRect && i < kMonitorCount; ++i)
    {
        LONG nArea = Overlap(*lpRect, kMonitors[i].rcMonitor);
        if (nArea > nBestArea)
        {
            nBest = i;
            nBestArea = nArea;
        }
    }
    if (nBest < 0)
        return Default(dwFlags);
    g_dwLastFlags = dwFlags;
    return Handle(nBest);
}

FAKE_EXPORT HMONITOR WINAPI MonitorFromWindow(HWND hWnd, DWORD dwFlags)
{
    RECT rc;
    if (!hWnd || !GetWindowRect(hWnd, &rc))
        return Default(dwFlags);
    return MonitorFromRect(&rc, dwFlags);
}

FAKE_EXPORT BOOL WINAPI GetMonitorInfoA(HMONITOR hMonitor, FakeMonitorInfo* pInfo)
{
    INT_PTR nIndex = reinterpret_cast<INT_PTR>(hMonitor) - 1;
    if (nIndex < 0 || nIndex >= kMonitorCount || !kMonitors[nIndex].bReadable || pInfo->cbSize != sizeof(FakeMonitorInfo))
        return FALSE;
    pInfo->rcMonitor = kMonitors[nIndex].rcMonitor;
    pInfo->rcWork = kMonitors[nIndex].rcWork;
    pInfo->dwFlags = nIndex == 0 ? 1 : 0;  // MONITORINFOF_PRIMARY
    return TRUE;
}

// The flags of the last monitor lookup (-1 before any).
FAKE_EXPORT DWORD FakeLastMonitorFlags()
{
    return g_dwLastFlags;
}
