/*
 * Binds the UxTheme visual-style calls at run time through a table of function names, and wraps
 * one theme handle per object. CXTPUxThemeFunctions passes the name table to CXTPLibraryFunctions,
 * whose Get looks each entry up by its enum index, and it caches the common-controls version.
 * GetUxThemeFunctions hands out one shared table. CXTPUxTheme keeps that table and its own HTHEME;
 * OpenThemeData must come first for the calls that pass m_hTheme, and the destructor closes the
 * handle. Each wrapper resolves its function on every call and returns a fixed failure value when
 * the function is absent.
 */
#include "CXTPUxTheme.h"

#include "CXTPOSVersionInfo.h"

namespace {

// Indexed by the Function enum, so the order of the names must match the enum exactly; fnCount
// sizes the array to the enum.
const LPCSTR kFunctionNames[CXTPUxThemeFunctions::fnCount] = {
    "OpenThemeData", "CloseThemeData",      "DrawThemeBackground", "DrawThemeTextEx",
    "GetThemeColor", "GetThemeSysBool",     "GetCurrentThemeName", "IsAppThemed",
    "IsThemeActive", "BeginBufferedPaint",  "EndBufferedPaint",
};

} // namespace

// The name table and its count go to the base class, and a zero version is kept to mean the
// version is not yet known.
CXTPUxThemeFunctions::CXTPUxThemeFunctions(LPCSTR lpszLibrary, DWORD dwComCtlVersion)
    : CXTPLibraryFunctions(lpszLibrary, kFunctionNames, fnCount), m_dwComCtlVersion(dwComCtlVersion)
{
}

DWORD CXTPUxThemeFunctions::GetComCtlVersion()
{
    // Zero means unknown, so the system is asked on first use and its answer is cached; if the
    // system itself reports 0, it is asked again on each call.
    if (!m_dwComCtlVersion)
        m_dwComCtlVersion = CXTPOSVersionInfo::GetComCtlVersion();
    return m_dwComCtlVersion;
}

CXTPUxThemeFunctions* GetUxThemeFunctions()
{
    // A function-local static, built on the first call: every CXTPUxTheme constructed with the
    // default argument shares this one table.
    static CXTPUxThemeFunctions s_functions;
    return &s_functions;
}

CXTPUxTheme::CXTPUxTheme(CXTPUxThemeFunctions* pFunctions) : m_pFunctions(pFunctions)
{
}

CXTPUxTheme::~CXTPUxTheme()
{
    // The wrapper owns its handle, so destruction closes it.
    CloseThemeData();
}

HTHEME CXTPUxTheme::OpenThemeData(HWND hWnd, LPCWSTR pszClassList)
{
    // The module is refreshed before opening, as GetCurrentThemeName also does, and as
    // IsThemeActive does when no theme is open.
    m_pFunctions->RefreshModule();
    // Any handle already held is closed first, so reopening with another class list does not leave
    // the old theme open.
    CloseThemeData();
    auto pfn = m_pFunctions->Get<HTHEME(WINAPI*)(HWND, LPCWSTR)>(CXTPUxThemeFunctions::fnOpenThemeData);
    // When the function is missing, the wrapper ends up with no theme and returns null, and the
    // later calls pass that null as m_hTheme.
    m_hTheme = pfn ? pfn(hWnd, pszClassList) : nullptr;
    return m_hTheme;
}

HRESULT CXTPUxTheme::CloseThemeData()
{
    // The member is cleared before the close call, so the wrapper holds no handle even when the
    // function is missing or fails, and a second call returns 0 at once.
    HTHEME hTheme = m_hTheme;
    m_hTheme = nullptr;
    if (!hTheme)
        return 0;
    auto pfn = m_pFunctions->Get<HRESULT(WINAPI*)(HTHEME)>(CXTPUxThemeFunctions::fnCloseThemeData);
    return pfn ? pfn(hTheme) : 0;
}

HRESULT CXTPUxTheme::DrawThemeBackground(HDC hDC, int nPartId, int nStateId, const RECT* pRect, const RECT* pClipRect)
{
    auto pfn = m_pFunctions->Get<HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, const RECT*)>(
        CXTPUxThemeFunctions::fnDrawThemeBackground);
    // m_hTheme is passed as it stands, which is null when OpenThemeData was never called or
    // failed.
    return pfn ? pfn(m_hTheme, hDC, nPartId, nStateId, pRect, pClipRect) : E_FAIL;
}

HRESULT CXTPUxTheme::DrawThemeTextEx(HDC hDC, int nPartId, int nStateId, LPCWSTR pszText, int nLength, DWORD dwFlags,
                                     RECT* pRect, const DTTOPTS* pOptions)
{
    auto pfn = m_pFunctions->Get<HRESULT(WINAPI*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, RECT*, const DTTOPTS*)>(
        CXTPUxThemeFunctions::fnDrawThemeTextEx);
    return pfn ? pfn(m_hTheme, hDC, nPartId, nStateId, pszText, nLength, dwFlags, pRect, pOptions) : E_FAIL;
}

HRESULT CXTPUxTheme::GetThemeColor(int nPartId, int nStateId, int nPropId, COLORREF* pColor)
{
    auto pfn = m_pFunctions->Get<HRESULT(WINAPI*)(HTHEME, int, int, int, COLORREF*)>(
        CXTPUxThemeFunctions::fnGetThemeColor);
    return pfn ? pfn(m_hTheme, nPartId, nStateId, nPropId, pColor) : E_FAIL;
}

BOOL CXTPUxTheme::GetThemeSysBool(int nBoolId)
{
    auto pfn = m_pFunctions->Get<BOOL(WINAPI*)(HTHEME, int)>(CXTPUxThemeFunctions::fnGetThemeSysBool);
    // FALSE covers both a missing function and a false answer, and the caller cannot tell them
    // apart.
    return pfn ? pfn(m_hTheme, nBoolId) : FALSE;
}

HRESULT CXTPUxTheme::GetCurrentThemeName(LPWSTR pszThemeFileName, int cchMaxNameChars, LPWSTR pszColorBuff,
                                         int cchMaxColorChars, LPWSTR pszSizeBuff, int cchMaxSizeChars)
{
    // This call takes no theme handle, so it works on a wrapper that has not opened a theme.
    m_pFunctions->RefreshModule();
    auto pfn = m_pFunctions->Get<HRESULT(WINAPI*)(LPWSTR, int, LPWSTR, int, LPWSTR, int)>(
        CXTPUxThemeFunctions::fnGetCurrentThemeName);
    return pfn ? pfn(pszThemeFileName, cchMaxNameChars, pszColorBuff, cchMaxColorChars, pszSizeBuff, cchMaxSizeChars)
               : E_FAIL;
}

BOOL CXTPUxTheme::IsAppThemed()
{
    // Without an open theme the system is never asked, whatever its own setting.
    if (!m_hTheme)
        return FALSE;
    auto pfn = m_pFunctions->Get<BOOL(WINAPI*)()>(CXTPUxThemeFunctions::fnIsAppThemed);
    return pfn ? pfn() : FALSE;
}

BOOL CXTPUxTheme::IsThemeActive()
{
    // The module is refreshed only when no theme is open; a wrapper holding a handle uses the
    // module as it is.
    if (!m_hTheme)
        m_pFunctions->RefreshModule();
    auto pfn = m_pFunctions->Get<BOOL(WINAPI*)()>(CXTPUxThemeFunctions::fnIsThemeActive);
    return pfn ? pfn() : FALSE;
}

BOOL CXTPUxTheme::IsVisualStylesActive()
{
    // HIWORD takes the major part of Major << 16 | minor. For example, 0x00060010 gives 6 and
    // passes, while 0x00050052 gives 5 and fails. Because of the short-circuit, the version is
    // fetched only when a theme is active.
    return IsThemeActive() && HIWORD(m_pFunctions->GetComCtlVersion()) > 5;
}

HPAINTBUFFER CXTPUxTheme::BeginBufferedPaint(HDC hdcTarget, const RECT* pRect, BP_BUFFERFORMAT dwFormat,
                                             BP_PAINTPARAMS* pPaintParams, HDC* phdc)
{
    auto pfn = m_pFunctions->Get<HPAINTBUFFER(WINAPI*)(HDC, const RECT*, BP_BUFFERFORMAT, BP_PAINTPARAMS*, HDC*)>(
        CXTPUxThemeFunctions::fnBeginBufferedPaint);
    // Null here means no buffer was started, so the caller paints directly to hdcTarget.
    return pfn ? pfn(hdcTarget, pRect, dwFormat, pPaintParams, phdc) : nullptr;
}

void CXTPUxTheme::EndBufferedPaint(HPAINTBUFFER hBufferedPaint, BOOL bUpdateTarget)
{
    // The HRESULT is discarded; when the function is missing, nothing happens.
    auto pfn = m_pFunctions->Get<HRESULT(WINAPI*)(HPAINTBUFFER, BOOL)>(CXTPUxThemeFunctions::fnEndBufferedPaint);
    if (pfn)
        pfn(hBufferedPaint, bUpdateTarget);
}
