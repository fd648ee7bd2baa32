#pragma once

#include "CXTPLibraryFunctions.h"

#include <uxtheme.h>

// The visual-style functions of UxTheme.dll, which is never linked, so the
// toolkit runs where it is missing or lacks a function.
class CXTPUxThemeFunctions : public CXTPLibraryFunctions
{
public:
    enum Function
    {
        fnOpenThemeData,
        fnCloseThemeData,
        fnDrawThemeBackground,
        fnDrawThemeTextEx,
        fnGetThemeColor,
        fnGetThemeSysBool,
        fnGetCurrentThemeName,
        fnIsAppThemed,
        fnIsThemeActive,
        fnBeginBufferedPaint,
        fnEndBufferedPaint,
        fnCount
    };

    // The library name is there for tests. A common-controls version of 0
    // is asked of the system on first use.
    explicit CXTPUxThemeFunctions(LPCSTR lpszLibrary = "UxTheme.dll", DWORD dwComCtlVersion = 0);

    // Major << 16 | minor.
    DWORD GetComCtlVersion();

private:
    DWORD m_dwComCtlVersion = 0;
};

// The process-wide table.
CXTPUxThemeFunctions* GetUxThemeFunctions();

// Owns one visual-style theme handle and wraps the visual-style calls. When
// the library or a function is missing, each call returns a fixed failure
// value (E_FAIL, FALSE or null) and callers draw classically.
class CXTPUxTheme
{
public:
    explicit CXTPUxTheme(CXTPUxThemeFunctions* pFunctions = GetUxThemeFunctions());
    virtual ~CXTPUxTheme();
    CXTPUxTheme(const CXTPUxTheme&) = delete;
    CXTPUxTheme& operator=(const CXTPUxTheme&) = delete;

    // Closes the theme open here first; the result becomes this wrapper's theme.
    HTHEME OpenThemeData(HWND hWnd, LPCWSTR pszClassList);
    // Clears the theme in every case; 0 when none was open.
    HRESULT CloseThemeData();
    HRESULT DrawThemeBackground(HDC hDC, int nPartId, int nStateId, const RECT* pRect, const RECT* pClipRect);
    HRESULT DrawThemeTextEx(HDC hDC, int nPartId, int nStateId, LPCWSTR pszText, int nLength, DWORD dwFlags,
                            RECT* pRect, const DTTOPTS* pOptions);
    // The colour is left untouched on failure.
    HRESULT GetThemeColor(int nPartId, int nStateId, int nPropId, COLORREF* pColor);
    BOOL GetThemeSysBool(int nBoolId);
    HRESULT GetCurrentThemeName(LPWSTR pszThemeFileName, int cchMaxNameChars, LPWSTR pszColorBuff,
                                int cchMaxColorChars, LPWSTR pszSizeBuff, int cchMaxSizeChars);
    // FALSE for a wrapper without an open theme, whatever the system says.
    BOOL IsAppThemed();
    BOOL IsThemeActive();
    // Visual styles are active and the common controls are version 6 or later.
    BOOL IsVisualStylesActive();
    HPAINTBUFFER BeginBufferedPaint(HDC hdcTarget, const RECT* pRect, BP_BUFFERFORMAT dwFormat,
                                    BP_PAINTPARAMS* pPaintParams, HDC* phdc);
    void EndBufferedPaint(HPAINTBUFFER hBufferedPaint, BOOL bUpdateTarget);

    HTHEME GetThemeHandle() const { return m_hTheme; }

private:
    CXTPUxThemeFunctions* m_pFunctions;
    HTHEME m_hTheme = nullptr;
};
