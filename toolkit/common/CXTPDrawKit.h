#pragma once

#include "CDC.h"
#include "CString.h"

#include <functional>

class CWnd;
class CXTPGradientValue;

// The process-wide drawing tools: gradient fills through msimg32's
// GradientFill (bound at run time, with a software fill when missing),
// colour interpolation, corner clipping, right-to-left layout, window-class
// registration, caption and font helpers.
class CXTPDrawKit
{
public:
    CXTPDrawKit();
    virtual ~CXTPDrawKit();
    CXTPDrawKit(const CXTPDrawKit&) = delete;
    CXTPDrawKit& operator=(const CXTPDrawKit&) = delete;

    // A solid fill in low colour or for equal colours; else the native fill,
    // or the software one when the native one is missing.
    void GradientFill(CDC* pDC, const CRect* pRect, COLORREF clrStart, COLORREF clrEnd, BOOL bHorz);
    // Only the part inside pClip, showing exactly that slice of the whole
    // gradient; without a clip the same as GradientFill.
    void GradientFillClipped(CDC* pDC, const CRect* pRect, COLORREF clrStart, COLORREF clrEnd, BOOL bHorz,
                             const CRect* pClip);
    // A factor other than 0.5 moves the middle colour, not the split.
    void GradientFillValue(CDC* pDC, const CRect* pRect, const CXTPGradientValue& gradient, BOOL bHorz,
                           const CRect* pClip = nullptr);
    void GradientFillSoftware(CDC* pDC, const CRect* pRect, COLORREF clrStart, COLORREF clrEnd, BOOL bHorz);
    void GradientFillNative(CDC* pDC, const CRect* pRect, COLORREF clrStart, COLORREF clrEnd, BOOL bHorz);
    BOOL HasNativeGradient() const { return m_pfnGradientFill != nullptr; }

    static COLORREF InterpolateColor(COLORREF clrA, COLORREF clrB, float f);
    // Excludes the four corner pixels from the clip region.
    static void ClipCornerPixels(CDC* pDC, CRect rc);
    // Points come in pairs (pixel, offset): each pixel becomes the average
    // of itself and the pixel at pixel + offset. An odd last point is ignored.
    static void AveragePixels(CDC* pDC, const POINT* pPoints, int nCount);
    static BOOL IsDCRightToLeft(CDC* pDC);
    static void SetDCRightToLeft(CDC* pDC, DWORD dwLayout);
    // Default window procedure, arrow cursor, no background or menu; the
    // module's instance for null. An existing class counts as success.
    static BOOL RegisterToolkitWindowClass(HINSTANCE hInstance, LPCSTR lpszClassName, UINT nStyle, HICON hIcon);
    // Deletes every '&' not followed by another: "&&" becomes "&", "A&&&B" "A&&B".
    static void RemoveAmpersands(CString& strText);
    static void RemoveAmpersandsInPlace(char* lpszText);
    static BOOL IsFontInstalled(LPCSTR lpszFaceName);

private:
    typedef BOOL(WINAPI* PFNGRADIENTFILL)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);

    HMODULE m_hMsImg32 = nullptr;
    PFNGRADIENTFILL m_pfnGradientFill = nullptr;
};

CXTPDrawKit* GetDrawKit();

// The face for toolkit fonts: the GUI font's own face for far-eastern
// character sets (or when "Arial" is missing), else "Tahoma" when allowed
// and installed, else "Arial".
CString ChooseDefaultFontFace(BOOL bAllowTahoma);
// The same choice for a given GUI font and installed-font test (the
// system's are DEFAULT_GUI_FONT and CXTPDrawKit::IsFontInstalled).
CString ChooseDefaultFontFace(BOOL bAllowTahoma, const LOGFONTA& lfGui,
                              const std::function<BOOL(LPCSTR lpszFaceName)>& isFontInstalled);
// Copies a face name into a LOGFONT face field, cut to fit.
void CopyStringToBuffer(char* lpszBuffer, int nBufferSize, LPCSTR lpszText);

BOOL IsLowColorDisplay(HDC hDC = nullptr);
// TRUE when the foreground window is the last active popup of the window's
// top-level parent or owner.
BOOL IsTopLevelOwnerActive(HWND hWnd);
void DrawTriangle(CDC* pDC, POINT pt0, POINT pt1, POINT pt2);
void FillTriangle(CDC* pDC, POINT pt0, POINT pt1, POINT pt2, COLORREF clr);
// Swaps VK_LEFT and VK_RIGHT for a right-to-left window.
void MirrorArrowKey(CWnd* pWnd, UINT* pKey);
// A screen point in window coordinates, x from the right edge in a
// right-to-left window.
void ToWindowCoordinates(CWnd* pWnd, POINT* pPoint);
// GDI32's GetLayout and SetLayout, looked up at each call: 0 and nothing
// where they are missing.
DWORD GetDCLayout(HDC hDC);
void SetDCLayout(HDC hDC, DWORD dwLayout);

// A disc inscribed in the rectangle, its edge blended with the pixels
// already there (one pixel of ramp); the outline, unless -1, is the outer
// pixel ring and the fill the inside (-1: left as it is).
void DrawAntialiasedDisc(CDC* pDC, CRect rc, COLORREF clrOutline, COLORREF clrFill);
// The drop-down part of a caption-below split control: 2h - 17, h being the
// control height itself when a fixed row height is set, else the control
// height + 3, at least 22.
int GetDoubledExtent(int nControlHeight, int nFixedRowHeight);
