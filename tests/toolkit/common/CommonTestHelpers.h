#pragma once

#include "CMap.h"
#include "CXTPPropExchange.h"

#include <string>
#include <vector>

// A property exchange that keeps values by name, as text, for testing the
// defaults of named-value storages. Sections share the parent's table under
// "section\name" keys.
class CTestNamedExchange : public CXTPPropExchange
{
public:
    typedef CMap<CString, LPCTSTR, CString, LPCTSTR> CValueTable;

    CTestNamedExchange(CValueTable* pValues, BOOL bLoading, LPCTSTR lpszPath = "");

    BOOL ExchangeProp(LPCTSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault) override;
    CXTPPropExchange* GetSection(LPCTSTR pszSection) override;

private:
    CValueTable* m_pValues;
    CString m_strPath;
};

// A PNG file built from its parts: the header values, the unfiltered rows
// (each row's bytes as the colour type and depth lay them out) and optional
// chunks (type and data) placed before the image data.
struct PngChunk
{
    std::string type;
    std::vector<BYTE> data;
};
std::vector<BYTE> MakePng(int width, int height, int nBitDepth, int nColorType,
                          const std::vector<std::vector<BYTE>>& rows, const std::vector<PngChunk>& chunks = {});

#ifdef _WIN32
#include "CDC.h"

#include <functional>

// A 32-bit top-down DIB section selected into a memory DC, for drawing
// and reading the pixels back.
class CTestCanvas
{
public:
    CTestCanvas(int cx, int cy, COLORREF clrFill = RGB(0xFF, 0xFF, 0xFF));
    ~CTestCanvas();
    CTestCanvas(const CTestCanvas&) = delete;
    CTestCanvas& operator=(const CTestCanvas&) = delete;

    CDC* operator->() { return &m_dc; }
    CDC* GetDC() { return &m_dc; }
    void Fill(COLORREF clr);
    COLORREF Pixel(int x, int y);
    BYTE Alpha(int x, int y);

private:
    CDC m_dc;
    CBitmap m_bitmap;
    BYTE* m_pBits = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    int m_cx;
};

// A 32-bit bitmap whose pixel (x, y) is pixel(x, y) as 0xAARRGGBB.
HBITMAP MakeAlphaBitmap(int cx, int cy, const std::function<DWORD(int x, int y)>& pixel);
// Writes pixel(x, y) of a cx by cy picture as an RGB PNG file (relative
// names land in the test's build folder), to be looked at.
bool WritePng(const char* lpszFile, int cx, int cy, const std::function<COLORREF(int x, int y)>& pixel);
// The screen's pixels in a rectangle, as a PNG file.
bool WriteScreenPng(const char* lpszFile, const RECT& rcScreen);
// An icon of the colour, opaque where opaque(x, y) holds.
HICON MakeIcon(int cx, int cy, const std::function<COLORREF(int x, int y)>& colour,
               const std::function<bool(int x, int y)>& opaque);
#endif
