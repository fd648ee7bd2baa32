// A visual-style library for the theme tests: it opens five style classes,
// records every background it is asked to draw (class, part, state and
// rectangle) and fills that rectangle with a colour made from them, so a
// test can compare what a theme asked for with a table and look at it.
#include <windows.h>

#include <cwchar>
#include <vector>

namespace {

typedef HANDLE HTHEME;

const wchar_t* const kClasses[] = {L"REBAR", L"TOOLBAR", L"COMBOBOX", L"WINDOW", L"SPIN"};

struct Call
{
    int theme, part, state;
    RECT rc;
};
std::vector<Call> g_calls;

}  // namespace

#define STYLE_EXPORT extern "C" __declspec(dllexport)

// The handle is the class's place in kClasses plus one.
STYLE_EXPORT HTHEME WINAPI OpenThemeData(HWND, LPCWSTR pszClassList)
{
    for (int i = 0; i < 5; i++)
        if (pszClassList && _wcsicmp(pszClassList, kClasses[i]) == 0)
            return reinterpret_cast<HTHEME>(static_cast<INT_PTR>(i + 1));
    return nullptr;
}

STYLE_EXPORT HRESULT WINAPI CloseThemeData(HTHEME)
{
    return S_OK;
}

STYLE_EXPORT HRESULT WINAPI DrawThemeBackground(HTHEME hTheme, HDC hDC, int nPart, int nState, const RECT* pRect,
                                                const RECT* pClip)
{
    const int nTheme = static_cast<int>(reinterpret_cast<INT_PTR>(hTheme));
    g_calls.push_back({nTheme, nPart, nState, *pRect});
    RECT rc = *pRect;
    if (pClip)
        ::IntersectRect(&rc, &rc, pClip);
    HBRUSH hBrush = ::CreateSolidBrush(RGB(40 * nTheme, 20 * nPart, 30 * nState));
    ::FillRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
    return S_OK;
}

// Colour (theme × 10, part, the property's low byte).
STYLE_EXPORT HRESULT WINAPI GetThemeColor(HTHEME hTheme, int nPart, int, int nProp, COLORREF* pColor)
{
    const int nTheme = static_cast<int>(reinterpret_cast<INT_PTR>(hTheme));
    *pColor = RGB(10 * nTheme, nPart, nProp & 0xFF);
    return S_OK;
}

STYLE_EXPORT BOOL WINAPI GetThemeSysBool(HTHEME, int)
{
    return FALSE;
}

STYLE_EXPORT BOOL WINAPI IsThemeActive()
{
    return TRUE;
}

STYLE_EXPORT BOOL WINAPI IsAppThemed()
{
    return TRUE;
}

// Test access to the record: the number of calls, call i as five ints
// (theme, part, state) and its rectangle, and forgetting them.
STYLE_EXPORT int RecordedCount()
{
    return static_cast<int>(g_calls.size());
}

STYLE_EXPORT void RecordedCall(int i, int* pTheme, int* pPart, int* pState, RECT* pRect)
{
    const Call& c = g_calls[static_cast<size_t>(i)];
    *pTheme = c.theme;
    *pPart = c.part;
    *pState = c.state;
    *pRect = c.rc;
}

STYLE_EXPORT void ClearRecorded()
{
    g_calls.clear();
}
