/*
 * Drawing helpers shared through the single GetDrawKit instance. Gradient fills work in layers:
 * GradientFillValue splits at the gradient's factor, GradientFillClipped trims to a clip rectangle
 * with matching edge colours, and GradientFill picks a solid, per-line software, or msimg32
 * GradientFill path. Further helpers cover pixel tweaks, ampersand stripping, font detection, and
 * right-to-left layout through GDI32 entry points looked up at run time. There is also an
 * antialiased disc and a few window and key helpers.
 */
#include "CXTPDrawKit.h"

#include "CWnd.h"
#include "CModuleState.h"
#include "CXTPColorTable.h"
#include "CXTPFontGuard.h"
#include "CXTPOSVersionInfo.h"
#include "XTPImagePixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

typedef DWORD(WINAPI* PFNGETLAYOUT)(HDC);
typedef DWORD(WINAPI* PFNSETLAYOUT)(HDC, DWORD);

// A null module yields null without calling GetProcAddress. The cast through void (*)() turns the
// FARPROC into the requested function type.
template <class FN>
FN ProcAddress(HMODULE hModule, LPCSTR lpszName)
{
    return hModule ? reinterpret_cast<FN>(reinterpret_cast<void (*)()>(::GetProcAddress(hModule, lpszName))) : nullptr;
}

// TRIVERTEX channels are 16-bit, so each 8-bit channel moves to the high byte: 0xFF becomes
// 0xFF00.
TRIVERTEX Vertex(LONG x, LONG y, COLORREF clr)
{
    TRIVERTEX vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.Red = static_cast<COLOR16>(GetRValue(clr) << 8);
    vertex.Green = static_cast<COLOR16>(GetGValue(clr) << 8);
    vertex.Blue = static_cast<COLOR16>(GetBValue(clr) << 8);
    vertex.Alpha = 0;
    return vertex;
}

// lParam carries the wanted face name, compared without regard to case.
int CALLBACK MatchFaceProc(const LOGFONTA* pLogFont, const TEXTMETRICA*, DWORD, LPARAM lParam)
{
    // Returning 0 stops the enumeration at the first match.
    return lstrcmpiA(pLogFont->lfFaceName, reinterpret_cast<LPCSTR>(lParam)) == 0 ? 0 : 1;
}

} // namespace

CXTPDrawKit::CXTPDrawKit()
{
    m_hMsImg32 = ::LoadLibraryA("msimg32.dll");
    // Stays null when msimg32 or its entry point is missing; GradientFill then always takes the
    // software path.
    m_pfnGradientFill = ProcAddress<PFNGRADIENTFILL>(m_hMsImg32, "GradientFill");
}

CXTPDrawKit::~CXTPDrawKit()
{
    if (m_hMsImg32)
        ::FreeLibrary(m_hMsImg32);
}

void CXTPDrawKit::GradientFill(CDC* pDC, const CRect* pRect, COLORREF clrStart, COLORREF clrEnd, BOOL bHorz)
{
    if (!pRect || pRect->IsRectEmpty())
        return;
    // Equal colours, or a display of 8 bits per pixel or fewer, get a solid fill of the start
    // colour. A right-to-left DC on Win9x goes to the software path.
    if (IsLowColorDisplay(pDC->GetSafeHdc()) || clrStart == clrEnd)
        pDC->FillSolidRect(pRect, clrStart);
    else if (!m_pfnGradientFill || (IsDCRightToLeft(pDC) && GetOSVersionInfo()->IsWin9x()))
        GradientFillSoftware(pDC, pRect, clrStart, clrEnd, bHorz);
    else
        GradientFillNative(pDC, pRect, clrStart, clrEnd, bHorz);
}

void CXTPDrawKit::GradientFillClipped(CDC* pDC, const CRect* pRect, COLORREF clrStart, COLORREF clrEnd, BOOL bHorz,
                                      const CRect* pClip)
{
    if (!pClip)
    {
        GradientFill(pDC, pRect, clrStart, clrEnd, bHorz);
        return;
    }
    CRect rc(*pRect);
    // Along the gradient the cut edges take the colour the whole gradient
    // has there; across it the rectangle is simply cut.
    LONG& rcFirst = bHorz ? rc.left : rc.top;
    LONG& rcLast = bHorz ? rc.right : rc.bottom;
    LONG nClipFirst = bHorz ? pClip->left : pClip->top;
    LONG nClipLast = bHorz ? pClip->right : pClip->bottom;
    if (bHorz)
    {
        rc.top = std::max(rc.top, pClip->top);
        rc.bottom = std::min(rc.bottom, pClip->bottom);
    }
    else
    {
        rc.left = std::max(rc.left, pClip->left);
        rc.right = std::min(rc.right, pClip->right);
    }
    // A clip wholly before or after the rectangle along the gradient draws nothing. An empty cut
    // across it is caught by GradientFill's empty-rectangle check.
    if (nClipLast <= rcFirst || nClipFirst >= rcLast)
        return;

    float fLength = static_cast<float>(rcLast - rcFirst);
    COLORREF clrFrom = clrStart, clrTo = clrEnd;
    // fLength and nFullLast are taken before either edge moves. Both fractions therefore measure
    // against the uncut rectangle, running from 1 at its first edge to 0 at its last, as in
    // GradientFillSoftware. For a span of 0 to 100 clipped to 25 to 75, the fractions are 0.75 and
    // 0.25.
    LONG nFullLast = rcLast;
    if (nClipFirst > rcFirst)
    {
        clrFrom = InterpolateColor(clrStart, clrEnd, (nFullLast - nClipFirst) / fLength);
        rcFirst = nClipFirst;
    }
    if (nClipLast < rcLast)
    {
        clrTo = InterpolateColor(clrStart, clrEnd, (nFullLast - nClipLast) / fLength);
        rcLast = nClipLast;
    }
    GradientFill(pDC, &rc, clrFrom, clrTo, bHorz);
}

void CXTPDrawKit::GradientFillValue(CDC* pDC, const CRect* pRect, const CXTPGradientValue& gradient, BOOL bHorz,
                                    const CRect* pClip)
{
    COLORREF clrStart = gradient.clrStart.GetColor(), clrEnd = gradient.clrEnd.GetColor();
    // The exact compare means only a factor of exactly 0.5f takes the single-gradient path.
    if (gradient.fFactor == 0.5f)
    {
        GradientFillClipped(pDC, pRect, clrStart, clrEnd, bHorz, pClip);
        return;
    }
    COLORREF clrMiddle = InterpolateColor(clrStart, clrEnd, gradient.fFactor);
    CRect rcFirst(*pRect), rcSecond(*pRect);
    // The split is the far edge minus half the size, so an odd extra pixel goes to the first half.
    // A width of 7 from 0 splits at 4, giving 4 and 3 pixels.
    if (bHorz)
        rcFirst.right = rcSecond.left = pRect->right - pRect->Width() / 2;
    else
        rcFirst.bottom = rcSecond.top = pRect->bottom - pRect->Height() / 2;
    GradientFillClipped(pDC, &rcFirst, clrStart, clrMiddle, bHorz, pClip);
    GradientFillClipped(pDC, &rcSecond, clrMiddle, clrEnd, bHorz, pClip);
}

void CXTPDrawKit::GradientFillSoftware(CDC* pDC, const CRect* pRect, COLORREF clrStart, COLORREF clrEnd, BOOL bHorz)
{
    // Only the visible part is drawn, but the colours are those of the
    // whole rectangle.
    CRect rcClip;
    pDC->GetClipBox(&rcClip);
    CRect rcArea(*pRect);
    if (!rcClip.IsRectEmpty())
        rcArea.IntersectRect(&rcClip, pRect);
    if (bHorz)
    {
        int nWidth = pRect->Width() > 0 ? pRect->Width() : 1;
        for (int x = rcArea.left; x < rcArea.right; ++x)
        {
            float f = 1.0f - static_cast<float>(x - pRect->left) / nWidth;
            pDC->FillSolidRect(x, rcArea.top, 1, rcArea.Height(), InterpolateColor(clrStart, clrEnd, f));
        }
    }
    else
    {
        int nHeight = pRect->Height() > 0 ? pRect->Height() : 1;
        for (int y = rcArea.top; y < rcArea.bottom; ++y)
        {
            float f = 1.0f - static_cast<float>(y - pRect->top) / nHeight;
            pDC->FillSolidRect(rcArea.left, y, rcArea.Width(), 1, InterpolateColor(clrStart, clrEnd, f));
        }
    }
}

void CXTPDrawKit::GradientFillNative(CDC* pDC, const CRect* pRect, COLORREF clrStart, COLORREF clrEnd, BOOL bHorz)
{
    if (!m_pfnGradientFill)
        return;
    // The two vertices are the rectangle's corners, and GRADIENT_RECT {0, 1} indexes them; the
    // fill mode picks the gradient direction.
    TRIVERTEX vertices[2] = {Vertex(pRect->left, pRect->top, clrStart), Vertex(pRect->right, pRect->bottom, clrEnd)};
    GRADIENT_RECT gradientRect = {0, 1};
    m_pfnGradientFill(pDC->m_hDC, vertices, 2, &gradientRect, 1, bHorz ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
}

COLORREF CXTPDrawKit::InterpolateColor(COLORREF clrA, COLORREF clrB, float f)
{
    return XTPInterpolateColor(clrA, clrB, f);
}

// right - 1 and bottom - 1 because the rectangle's right and bottom edges are exclusive. Later
// drawing leaves the four excluded corner pixels untouched.
void CXTPDrawKit::ClipCornerPixels(CDC* pDC, CRect rc)
{
    const POINT corners[4] = {{rc.left, rc.top}, {rc.right - 1, rc.top}, {rc.left, rc.bottom - 1},
                              {rc.right - 1, rc.bottom - 1}};
    for (const POINT& pt : corners)
        pDC->ExcludeClipRect(pt.x, pt.y, pt.x + 1, pt.y + 1);
}

void CXTPDrawKit::AveragePixels(CDC* pDC, const POINT* pPoints, int nCount)
{
    // Entries come in pairs: a point, then the offset of its neighbour. The point becomes the
    // truncated average of both pixels, so {(5,5),(1,0)} averages (5,5) with (6,5). An odd last
    // entry is ignored.
    for (int i = 0; i + 1 < nCount; i += 2)
    {
        POINT pt = pPoints[i];
        COLORREF clrOwn = pDC->GetPixel(pt);
        COLORREF clrOther = pDC->GetPixel(pt.x + pPoints[i + 1].x, pt.y + pPoints[i + 1].y);
        pDC->SetPixel(pt.x, pt.y,
                      RGB((GetRValue(clrOwn) + GetRValue(clrOther)) / 2, (GetGValue(clrOwn) + GetGValue(clrOther)) / 2,
                          (GetBValue(clrOwn) + GetBValue(clrOther)) / 2));
    }
}

BOOL CXTPDrawKit::IsDCRightToLeft(CDC* pDC)
{
    // A null DC counts as left-to-right, and any non-zero layout counts as right-to-left.
    return pDC && GetDCLayout(pDC->m_hDC) != 0;
}

void CXTPDrawKit::SetDCRightToLeft(CDC* pDC, DWORD dwLayout)
{
    if (pDC)
        SetDCLayout(pDC->m_hDC, dwLayout);
}

BOOL CXTPDrawKit::RegisterToolkitWindowClass(HINSTANCE hInstance, LPCSTR lpszClassName, UINT nStyle, HICON hIcon)
{
    // The zeroed structure leaves no background brush or menu. The class uses DefWindowProcA, the
    // arrow cursor, and the application's instance when none is given.
    WNDCLASSA wndClass = {};
    wndClass.style = nStyle;
    wndClass.lpfnWndProc = ::DefWindowProcA;
    wndClass.hInstance = hInstance ? hInstance : AfxGetInstanceHandle();
    wndClass.hIcon = hIcon;
    wndClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wndClass.lpszClassName = lpszClassName;
    return AfxRegisterClass(&wndClass);
}

void CXTPDrawKit::RemoveAmpersands(CString& strText)
{
    std::string strResult;
    LPCTSTR lpsz = strText;
    // An '&' goes unless the next character of the original text is one
    // too: of a run of ampersands only the last goes ("A&&&B" gives "A&&B").
    for (int i = 0; lpsz[i]; ++i)
    {
        // A trailing '&' is dropped because the next character is the terminator: "&File" gives
        // "File", "a&" gives "a".
        if (lpsz[i] != '&' || lpsz[i + 1] == '&')
            strResult += lpsz[i];
    }
    strText = strResult.c_str();
}

void CXTPDrawKit::RemoveAmpersandsInPlace(char* lpszText)
{
    // The all-ones pointer value is skipped like null.
    if (!lpszText || lpszText == reinterpret_cast<char*>(-1))
        return;
    // The writer never passes the reader, so the look-ahead reads the original.
    char* pOut = lpszText;
    for (char* pIn = lpszText; *pIn; ++pIn)
    {
        if (*pIn != '&' || pIn[1] == '&')
            *pOut++ = *pIn;
    }
    *pOut = '\0';
}

BOOL CXTPDrawKit::IsFontInstalled(LPCSTR lpszFaceName)
{
    CWindowDC dc(nullptr);
    LOGFONTA lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    // An empty face name with DEFAULT_CHARSET enumerates every installed family. The call returns
    // the callback's last value, which is 0 only when MatchFaceProc stopped on a match.
    return ::EnumFontFamiliesExA(dc, &lf, MatchFaceProc, reinterpret_cast<LPARAM>(lpszFaceName), 0) == 0;
}

CXTPDrawKit* GetDrawKit()
{
    // Constructed on the first call and destroyed at process exit, so msimg32 is loaded once for
    // the process.
    static CXTPDrawKit s_drawKit;
    return &s_drawKit;
}

CString ChooseDefaultFontFace(BOOL bAllowTahoma)
{
    LOGFONTA lf = {};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    return ChooseDefaultFontFace(bAllowTahoma, lf, &CXTPDrawKit::IsFontInstalled);
}

// The GUI face is kept when its charset is above SYMBOL_CHARSET, the system is Windows 2000 or
// later, and the face is not "MS Shell Dlg". If Arial is missing, the GUI face is kept too.
// Otherwise Tahoma is chosen when allowed and installed, else Arial. Font detection is a
// parameter, so the choice can run against any font list.
CString ChooseDefaultFontFace(BOOL bAllowTahoma, const LOGFONTA& lfGui,
                              const std::function<BOOL(LPCSTR lpszFaceName)>& isFontInstalled)
{
    if (lfGui.lfCharSet > SYMBOL_CHARSET && GetOSVersionInfo()->IsWin2KOrLater() &&
        lstrcmpiA(lfGui.lfFaceName, "MS Shell Dlg") != 0)
        return lfGui.lfFaceName;
    if (!isFontInstalled("Arial"))
        return lfGui.lfFaceName;
    if (bAllowTahoma && isFontInstalled("Tahoma"))
        return "Tahoma";
    return "Arial";
}

void CopyStringToBuffer(char* lpszBuffer, int nBufferSize, LPCSTR lpszText)
{
    if (nBufferSize <= 0)
        return;
    // lstrcpynA truncates to nBufferSize - 1 characters plus the terminator. Null text yields an
    // empty string.
    lstrcpynA(lpszBuffer, lpszText ? lpszText : "", nBufferSize);
}

BOOL IsLowColorDisplay(HDC hDC)
{
    return GetColorTable()->IsLowColor(hDC);
}

BOOL IsTopLevelOwnerActive(HWND hWnd)
{
    HWND hTop = hWnd;
    // Climbs the parent-or-owner chain to its top. A null hWnd yields FALSE.
    for (HWND hNext = hTop; hNext; hNext = AfxGetParentOwner(hTop))
        hTop = hNext;
    // The window counts as active when the foreground window is its last active popup, which is
    // the top window itself when it has none.
    return hTop && ::GetForegroundWindow() == ::GetLastActivePopup(hTop);
}

void DrawTriangle(CDC* pDC, POINT pt0, POINT pt1, POINT pt2)
{
    const POINT points[3] = {pt0, pt1, pt2};
    pDC->Polygon(points, 3);
}

void FillTriangle(CDC* pDC, POINT pt0, POINT pt1, POINT pt2, COLORREF clr)
{
    // Pen and brush share the colour, so the outline and the interior match.
    CXTPPenGuard pen(pDC->m_hDC, clr);
    CXTPBrushGuard brush(pDC->m_hDC, clr);
    DrawTriangle(pDC, pt0, pt1, pt2);
}

void MirrorArrowKey(CWnd* pWnd, UINT* pKey)
{
    // Only a live window with right-to-left layout swaps the keys; every other key is left as is.
    if (!pWnd || !::IsWindow(pWnd->m_hWnd) || !(pWnd->GetExStyle() & WS_EX_LAYOUTRTL))
        return;
    if (*pKey == VK_LEFT)
        *pKey = VK_RIGHT;
    else if (*pKey == VK_RIGHT)
        *pKey = VK_LEFT;
}

void ToWindowCoordinates(CWnd* pWnd, POINT* pPoint)
{
    CRect rcWindow;
    pWnd->GetWindowRect(&rcWindow);
    pPoint->y -= rcWindow.top;
    // Under right-to-left layout x is measured from the window's right edge. With left 100, right
    // 300 and x 250, the result is 50 rather than 150.
    if (pWnd->GetExStyle() & WS_EX_LAYOUTRTL)
        pPoint->x = rcWindow.right - pPoint->x;
    else
        pPoint->x -= rcWindow.left;
}

DWORD GetDCLayout(HDC hDC)
{
    // Looked up on every call in the already loaded GDI32, which is not freed here. A missing
    // entry reads as layout 0, left-to-right.
    auto pfnGetLayout = ProcAddress<PFNGETLAYOUT>(::GetModuleHandleA("GDI32.DLL"), "GetLayout");
    return pfnGetLayout ? pfnGetLayout(hDC) : 0;
}

void SetDCLayout(HDC hDC, DWORD dwLayout)
{
    if (auto pfnSetLayout = ProcAddress<PFNSETLAYOUT>(::GetModuleHandleA("GDI32.DLL"), "SetLayout"))
        pfnSetLayout(hDC, dwLayout);
}

namespace {

COLORREF BlendTowards(COLORREF clr, COLORREF clrBack, double f)
{
    // f = 0 gives clr, f = 1 gives clrBack.
    auto channel = [f](int a, int b) { return static_cast<int>(a + (b - a) * f + 0.5); };
    return RGB(channel(GetRValue(clr), GetRValue(clrBack)), channel(GetGValue(clr), GetGValue(clrBack)),
               channel(GetBValue(clr), GetBValue(clrBack)));
}

}  // namespace

void DrawAntialiasedDisc(CDC* pDC, CRect rc, COLORREF clrOutline, COLORREF clrFill)
{
    if (rc.IsRectEmpty())
        return;
    // Coverage by distance from the centre: the outer edge and the step from
    // the outline to the fill each fade over one pixel.
    const double cx = (rc.left + rc.right) / 2.0;
    const double cy = (rc.top + rc.bottom) / 2.0;
    // The radius is half the smaller side, centred in the rectangle. With an outline, the fill
    // starts one pixel further in.
    const double r = std::min(rc.Width(), rc.Height()) / 2.0;
    const double rInner = clrOutline == XTP_COLOR_UNSET ? r : r - 1.0;
    auto clamp01 = [](double v) { return v < 0 ? 0.0 : v > 1 ? 1.0 : v; };
    for (int y = rc.top; y < rc.bottom; y++)
    {
        for (int x = rc.left; x < rc.right; x++)
        {
            // Distance is measured from pixel centres. For a 10 x 10 rectangle at the origin, r =
            // 5 and pixel (0,5) is 4.53 away, covering 0.97. Pixel (0,0) is 6.36 away and is
            // skipped.
            const double m = std::sqrt((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy));
            const double fCover = clamp01(r + 0.5 - m);
            if (fCover <= 0)
                continue;
            const double fFill = clamp01(rInner + 0.5 - m);
            // The existing pixel is read before any write, so partly covered pixels blend with
            // whatever is already drawn.
            const COLORREF clrBack = pDC->GetPixel(x, y);
            COLORREF clr = clrOutline == XTP_COLOR_UNSET ? clrFill : clrOutline;
            // With both colours the outline fades into the fill. With only an outline, a ring
            // results whose inside fades to the background. With only a fill, the fill is drawn.
            // With neither, clr stays unset and the pixel is skipped.
            if (clrFill != XTP_COLOR_UNSET && clrOutline != XTP_COLOR_UNSET)
                clr = BlendTowards(clrOutline, clrFill, fFill);
            else if (clrFill == XTP_COLOR_UNSET && fFill > 0)
                clr = BlendTowards(clrOutline, clrBack, fFill);
            if (clr == XTP_COLOR_UNSET)
                continue;
            pDC->SetPixel(x, y, BlendTowards(clr, clrBack, 1.0 - fCover));
        }
    }
}

int GetDoubledExtent(int nControlHeight, int nFixedRowHeight)
{
    // Without a fixed row height the height grows by 3 and is at least 22: a height of 16 gives
    // 22, so the result is 27. With a fixed row height, 20 gives 23.
    const int h = nFixedRowHeight > 0 ? nControlHeight : std::max(nControlHeight + 3, 22);
    return 2 * h - 17;
}
