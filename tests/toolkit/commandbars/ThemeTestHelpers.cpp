/*
 * Implements the drawing helpers of the theme tests: a DIB surface that a theme paints through its
 * memory DC, which is then read back pixel by pixel or saved as a PNG beside the test program; a
 * command bar backed by a hidden STATIC window; a hex colour formatter; and a two-colour square
 * bitmap. The surface's constructor selects the DIB into the DC, and its destructor restores the
 * old object before deleting both, so Pixel and WritePng read the same memory the DC draws into.
 */
#include "ThemeTestHelpers.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

CDibSurface::CDibSurface(int nWidth, int nHeight, COLORREF clrFill) : m_nWidth(nWidth), m_nHeight(nHeight)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = nWidth;
    // A negative height makes the DIB top-down, so row y of the bits is row y of the picture,
    // which the index in Pixel relies on.
    bmi.bmiHeader.biHeight = -nHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HDC hScreen = ::GetDC(nullptr);
    m_hBitmap = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    m_dc.Attach(::CreateCompatibleDC(hScreen));
    ::ReleaseDC(nullptr, hScreen);
    m_pBits = static_cast<DWORD*>(pBits);
    // The previous object is kept so the destructor can select it back before the DC and the
    // bitmap are deleted.
    m_hOld = ::SelectObject(m_dc.GetSafeHdc(), m_hBitmap);
    Fill(clrFill);
}

CDibSurface::~CDibSurface()
{
    ::SelectObject(m_dc.GetSafeHdc(), m_hOld);
    ::DeleteDC(m_dc.Detach());
    ::DeleteObject(m_hBitmap);
}

void CDibSurface::Fill(COLORREF clr)
{
    m_dc.FillSolidRect(0, 0, m_nWidth, m_nHeight, clr);
}

COLORREF CDibSurface::Pixel(int x, int y)
{
    ::GdiFlush();
    // GDI may batch drawing calls, so the flush above has to come before the bits are read; x and
    // y must lie inside the surface.
    const DWORD dw = m_pBits[static_cast<size_t>(y) * static_cast<size_t>(m_nWidth) + static_cast<size_t>(x)];
    // Each DWORD holds 0x00RRGGBB, so 0x00336699 gives RGB(0x33, 0x66, 0x99); the top byte is
    // ignored.
    return RGB((dw >> 16) & 0xFF, (dw >> 8) & 0xFF, dw & 0xFF);
}

bool CDibSurface::WritePng(const char* lpszFileName)
{
    ::GdiFlush();
    char szPath[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, szPath, sizeof(szPath));
    // Cuts the path after the last backslash so that the file name is appended to the executable's
    // directory.
    if (char* pSlash = std::strrchr(szPath, '\\'))
        pSlash[1] = '\0';
    const std::string strPath = std::string(szPath) + lpszFileName;
    FILE* pFile = std::fopen(strPath.c_str(), "wb");
    if (!pFile)
        return false;
    bool bWritten = false;
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = pPng ? png_create_info_struct(pPng) : nullptr;
    // libpng reports errors by a longjmp back to this setjmp; a nonzero return skips the writing,
    // leaves bWritten false and still reaches the cleanup below.
    if (pInfo && !setjmp(png_jmpbuf(pPng)))
    {
        png_init_io(pPng, pFile);
        png_set_IHDR(pPng, pInfo, static_cast<png_uint_32>(m_nWidth), static_cast<png_uint_32>(m_nHeight), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(pPng, pInfo);
        // Three bytes per pixel in red, green, blue order, matching 8-bit PNG_COLOR_TYPE_RGB.
        std::vector<png_byte> row(static_cast<size_t>(m_nWidth) * 3);
        for (int y = 0; y < m_nHeight; ++y)
        {
            for (int x = 0; x < m_nWidth; ++x)
            {
                const COLORREF clr = Pixel(x, y);
                row[3 * static_cast<size_t>(x)] = GetRValue(clr);
                row[3 * static_cast<size_t>(x) + 1] = GetGValue(clr);
                row[3 * static_cast<size_t>(x) + 2] = GetBValue(clr);
            }
            png_write_row(pPng, row.data());
        }
        png_write_end(pPng, nullptr);
        bWritten = true;
    }
    if (pPng)
        png_destroy_write_struct(&pPng, pInfo ? &pInfo : nullptr);
    std::fclose(pFile);
    return bWritten;
}

CWindowBar::CWindowBar(XTPBarType type, XTPBarPosition position, int cx, int cy, HWND hWndParent, int x, int y)
{
    SetType(type);
    SetBarPosition(position);
    // With a parent the window is a child at (x, y), and without one it is a popup; neither is
    // created visible.
    HWND hWnd = ::CreateWindowExA(0, "STATIC", "", hWndParent ? WS_CHILD : WS_POPUP, x, y, cx, cy, hWndParent, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
    // The destructor detaches this handle and destroys the window.
    Attach(hWnd);
}

CWindowBar::~CWindowBar()
{
    if (HWND hWnd = Detach())
        ::DestroyWindow(hWnd);
}

std::string ColorText(COLORREF clr)
{
    char sz[16];
    // Six upper-case hex digits in red, green, blue order: RGB(255, 128, 0) gives "FF8000".
    std::snprintf(sz, sizeof(sz), "%02X%02X%02X", GetRValue(clr), GetGValue(clr), GetBValue(clr));
    return sz;
}

HBITMAP CreateSquareBitmap(COLORREF clrGround, COLORREF clrSquare, int nInset)
{
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 16, 16);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    const RECT rcAll = {0, 0, 16, 16};
    // For nInset 4 the square covers (4,4) to (12,12), 8 x 8 pixels, painted after the ground so
    // that it lies on top.
    const RECT rcSquare = {nInset, nInset, 16 - nInset, 16 - nInset};
    for (const auto& fill : {std::make_pair(rcAll, clrGround), std::make_pair(rcSquare, clrSquare)})
    {
        HBRUSH hBrush = ::CreateSolidBrush(fill.second);
        ::FillRect(hMem, &fill.first, hBrush);
        ::DeleteObject(hBrush);
    }
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    // The bitmap has been deselected and its DC deleted, so the caller can select it elsewhere and
    // must delete it.
    return hBitmap;
}
