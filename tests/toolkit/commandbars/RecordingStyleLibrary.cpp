// A visual-style library for the theme tests: it opens five style classes,
// records every background it is asked to draw (class, part, state and
// rectangle) and fills that rectangle with a colour made from them, so a
// test can compare what a theme asked for with a table and look at it.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

typedef HANDLE HTHEME;
// The leading fields of the text options record, all this library reads.
struct TextOptionsHead
{
    DWORD dwSize;
    DWORD dwFlags;
    COLORREF crText;
};

const wchar_t* const kClasses[] = {L"REBAR", L"TOOLBAR", L"COMBOBOX", L"WINDOW", L"SPIN", L"GLOBALS"};
const int kClassCount = 6;

struct Call
{
    int theme, part, state;
    RECT rc;
};
std::vector<Call> g_calls;
// Text and buffered-paint calls, one line each.
std::string g_events;

void AddEvent(const char* lpszFormat, ...)
{
    char szLine[512];
    va_list args;
    va_start(args, lpszFormat);
    vsnprintf(szLine, sizeof(szLine), lpszFormat, args);
    va_end(args);
    g_events += szLine;
    g_events += "\n";
}

}  // namespace

#define STYLE_EXPORT extern "C" __declspec(dllexport)

// The handle is the class's place in kClasses plus one.
STYLE_EXPORT HTHEME WINAPI OpenThemeData(HWND, LPCWSTR pszClassList)
{
    for (int i = 0; i < kClassCount; i++)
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

// Records the text with its format, option flags and colour, and draws it
// plainly in that colour.
STYLE_EXPORT HRESULT WINAPI DrawThemeTextEx(HTHEME hTheme, HDC hDC, int nPart, int nState, LPCWSTR pszText, int nLength,
                                            DWORD dwFlags, RECT* pRect, const TextOptionsHead* pOptions)
{
    char szText[256] = {};
    ::WideCharToMultiByte(CP_ACP, 0, pszText, nLength, szText, sizeof(szText) - 1, nullptr, nullptr);
    AddEvent("text %d %d %d \"%s\" format %lx options %lx colour %06lx at %ld,%ld,%ld,%ld",
             static_cast<int>(reinterpret_cast<INT_PTR>(hTheme)), nPart, nState, szText, dwFlags,
             pOptions ? pOptions->dwFlags : 0, pOptions ? pOptions->crText : 0, pRect->left, pRect->top, pRect->right,
             pRect->bottom);
    const COLORREF clrOld = ::SetTextColor(hDC, pOptions ? pOptions->crText : 0);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    RECT rc = *pRect;
    ::DrawTextW(hDC, pszText, nLength, &rc, dwFlags);
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, clrOld);
    return S_OK;
}

// The buffer is the target itself.
STYLE_EXPORT HANDLE WINAPI BeginBufferedPaint(HDC hTarget, const RECT* pRect, int format, void*, HDC* phDC)
{
    AddEvent("begin format %d at %ld,%ld,%ld,%ld", static_cast<int>(format), pRect->left, pRect->top, pRect->right,
             pRect->bottom);
    *phDC = hTarget;
    return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(0x1234));
}

STYLE_EXPORT HRESULT WINAPI EndBufferedPaint(HANDLE, BOOL bUpdate)
{
    AddEvent("end update %d", bUpdate);
    return S_OK;
}

// The text and buffer events as lines, forgotten once read.
STYLE_EXPORT int TakeEvents(char* pBuffer, int nSize)
{
    const int nLength = static_cast<int>(g_events.size());
    if (pBuffer && nSize > 0)
    {
        lstrcpynA(pBuffer, g_events.c_str(), nSize);
        g_events.clear();
    }
    return nLength;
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
