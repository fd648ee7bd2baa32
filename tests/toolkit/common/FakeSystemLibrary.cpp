// A stand-in for the optional system libraries (visual styles, desktop
// composition, DllGetVersion), loaded by name in place of the real ones. It
// counts its calls; the tests read the counts through FakeCount.
#include <windows.h>

#include <shlwapi.h>

#include <cstring>

namespace {

// The system's own declarations would mark these names as imported.
typedef HANDLE HTHEME;
struct MARGINS
{
    int cxLeftWidth, cxRightWidth, cyTopHeight, cyBottomHeight;
};

LONG g_nOpened = 0;
LONG g_nClosed = 0;
HTHEME g_hLastClosed = nullptr;
MARGINS g_lastMargins = {};

} // namespace

#define FAKE_EXPORT extern "C" __declspec(dllexport)

FAKE_EXPORT HTHEME WINAPI OpenThemeData(HWND, LPCWSTR)
{
    return reinterpret_cast<HTHEME>(static_cast<INT_PTR>(++g_nOpened));
}

FAKE_EXPORT HRESULT WINAPI CloseThemeData(HTHEME hTheme)
{
    ++g_nClosed;
    g_hLastClosed = hTheme;
    return S_OK;
}

FAKE_EXPORT BOOL WINAPI IsThemeActive()
{
    return TRUE;
}

FAKE_EXPORT BOOL WINAPI IsAppThemed()
{
    return TRUE;
}

FAKE_EXPORT HRESULT WINAPI GetThemeColor(HTHEME, int, int, int, COLORREF* pColor)
{
    *pColor = RGB(1, 2, 3);
    return S_OK;
}

FAKE_EXPORT BOOL WINAPI DwmDefWindowProc(HWND, UINT, WPARAM, LPARAM, LRESULT* plResult)
{
    *plResult = 42;
    return TRUE;
}

FAKE_EXPORT HRESULT WINAPI DwmExtendFrameIntoClientArea(HWND, const MARGINS* pMargins)
{
    g_lastMargins = *pMargins;
    return S_OK;
}

FAKE_EXPORT HRESULT CALLBACK DllGetVersion(DLLVERSIONINFO* pInfo)
{
    pInfo->dwMajorVersion = 5;
    pInfo->dwMinorVersion = 82;
    return S_OK;
}

FAKE_EXPORT LONG_PTR FakeCount(const char* lpszWhat)
{
    if (!std::strcmp(lpszWhat, "opened"))
        return g_nOpened;
    if (!std::strcmp(lpszWhat, "closed"))
        return g_nClosed;
    if (!std::strcmp(lpszWhat, "lastClosed"))
        return reinterpret_cast<LONG_PTR>(g_hLastClosed);
    if (!std::strcmp(lpszWhat, "marginsLeft"))
        return g_lastMargins.cxLeftWidth;
    if (!std::strcmp(lpszWhat, "marginsBottom"))
        return g_lastMargins.cyBottomHeight;
    if (!std::strcmp(lpszWhat, "marginsTop"))
        return g_lastMargins.cyTopHeight;
    if (!std::strcmp(lpszWhat, "marginsRight"))
        return g_lastMargins.cxRightWidth;
    return -1;
}
