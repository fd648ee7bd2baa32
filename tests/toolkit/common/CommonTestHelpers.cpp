/*
 * Test helpers: a property exchange that keeps values as text in a shared name table, a builder
 * that assembles PNG files from header values, rows and extra chunks, and on Windows a canvas
 * backed by a DIB plus writers and makers for PNG files, alpha bitmaps and icons. MakePng uses
 * zlib to compress the image data and compute chunk checksums, and WritePng uses libpng. The
 * canvas keeps a top-down 32-bit DIB section selected into a memory DC, so GDI drawing and direct
 * reads of the bits see the same pixels.
 */
#include "CommonTestHelpers.h"

#include <zlib.h>

#include <cstdlib>

CTestNamedExchange::CTestNamedExchange(CValueTable* pValues, BOOL bLoading, LPCTSTR lpszPath)
    : m_pValues(pValues), m_strPath(lpszPath)
{
    // m_bLoading is set in the body because it is not one of this class's own members.
    m_bLoading = bLoading;
}

// Storing writes the value as text under path plus name; loading parses it back, or copies
// pvDefault when the key is absent.
BOOL CTestNamedExchange::ExchangeProp(LPCTSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault)
{
    // The section path comes first, e.g. path "Colors\" and name "Back" give the key
    // "Colors\Back".
    CString strKey = m_strPath + pszPropName;
    if (IsStoring())
    {
        CString strValue;
        if (vtProp == VT_LPSTR)
            strValue = *static_cast<CString*>(pvProp);
        else if (vtProp == VT_I4)
            strValue.Format("%ld", static_cast<long>(*static_cast<LONG*>(pvProp)));
        else if (vtProp == VT_I2)
            strValue.Format("%d", *static_cast<short*>(pvProp));
        else if (vtProp == VT_UI1)
            strValue.Format("%u", *static_cast<BYTE*>(pvProp));
        else
            return FALSE;
        m_pValues->SetAt(strKey, strValue);
        return TRUE;
    }
    CString strValue;
    // A missing key fails only when there is no default to copy.
    if (!m_pValues->Lookup(strKey, strValue))
    {
        if (!pvDefault)
            return FALSE;
        if (vtProp == VT_LPSTR)
            *static_cast<CString*>(pvProp) = *static_cast<const CString*>(pvDefault);
        else if (vtProp == VT_I4)
            *static_cast<LONG*>(pvProp) = *static_cast<const LONG*>(pvDefault);
        else if (vtProp == VT_I2)
            *static_cast<short*>(pvProp) = *static_cast<const short*>(pvDefault);
        else if (vtProp == VT_UI1)
            *static_cast<BYTE*>(pvProp) = *static_cast<const BYTE*>(pvDefault);
        return TRUE;
    }
    // The text is parsed once as a base-10 number; text values ignore it, and narrower types keep
    // the truncated value, e.g. "300" loaded as a BYTE gives 44.
    long nValue = std::strtol(strValue, nullptr, 10);
    if (vtProp == VT_LPSTR)
        *static_cast<CString*>(pvProp) = strValue;
    else if (vtProp == VT_I4)
        *static_cast<LONG*>(pvProp) = static_cast<LONG>(nValue);
    else if (vtProp == VT_I2)
        *static_cast<short*>(pvProp) = static_cast<short>(nValue);
    else if (vtProp == VT_UI1)
        *static_cast<BYTE*>(pvProp) = static_cast<BYTE>(nValue);
    else
        return FALSE;
    return TRUE;
}

CXTPPropExchange* CTestNamedExchange::GetSection(LPCTSTR pszSection)
{
    // The child shares the table and the loading direction and adds the section name and a
    // backslash to the path, so nested sections give keys such as "A\B\name".
    CTestNamedExchange* pSection = new CTestNamedExchange(m_pValues, IsLoading(), m_strPath + pszSection + "\\");
    pSection->InitChildSection(this);
    return pSection;
}

namespace {

void AppendBigEndian(std::vector<BYTE>& bytes, DWORD value)
{
    // Most significant byte first, as PNG stores lengths, sizes and checksums.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<BYTE>(value >> shift));
}

void AppendChunk(std::vector<BYTE>& png, const std::string& type, const std::vector<BYTE>& data)
{
    // A chunk is its data length, then type and data, then a CRC-32 over type and data only.
    AppendBigEndian(png, static_cast<DWORD>(data.size()));
    std::vector<BYTE> body(type.begin(), type.end());
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    AppendBigEndian(png, static_cast<DWORD>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

} // namespace

std::vector<BYTE> MakePng(int width, int height, int nBitDepth, int nColorType,
                          const std::vector<std::vector<BYTE>>& rows, const std::vector<PngChunk>& chunks)
{
    // The PNG signature, followed by IHDR with width, height, depth and colour type and zero
    // compression, filter and interlace methods.
    std::vector<BYTE> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<BYTE> header;
    AppendBigEndian(header, static_cast<DWORD>(width));
    AppendBigEndian(header, static_cast<DWORD>(height));
    header.insert(header.end(), {static_cast<BYTE>(nBitDepth), static_cast<BYTE>(nColorType), 0, 0, 0});
    AppendChunk(png, "IHDR", header);
    // The extra chunks go before the image data, where palette, transparency and background chunks
    // belong.
    for (const PngChunk& chunk : chunks)
        AppendChunk(png, chunk.type, chunk.data);

    std::vector<BYTE> raw;
    // Each row gets a leading filter byte of 0, and rows are used as given, so their lengths must
    // already fit the width, depth and colour type.
    for (const std::vector<BYTE>& row : rows)
    {
        raw.push_back(0);  // filter: none
        raw.insert(raw.end(), row.begin(), row.end());
    }
    // compressBound gives room for the worst case; compress then sets nPacked to the real size,
    // and the buffer is trimmed to it.
    uLongf nPacked = compressBound(static_cast<uLong>(raw.size()));
    std::vector<BYTE> packed(nPacked);
    compress(packed.data(), &nPacked, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(nPacked);
    AppendChunk(png, "IDAT", packed);
    // IEND closes the file with no data.
    AppendChunk(png, "IEND", {});
    return png;
}

#ifdef _WIN32
#include "XTPBitmapFunctions.h"

#include <png.h>

#include <cstdio>
#include <memory>

bool WritePng(const char* lpszFile, int cx, int cy, const std::function<COLORREF(int x, int y)>& pixel)
{
    // The file is closed through the unique_ptr on every return.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(lpszFile, "wb"), &std::fclose);
    if (!file)
        return false;
    std::vector<png_byte> row(static_cast<size_t>(cx) * 3);  // made before libpng may jump back
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by longjmp back here, where setjmp returns non-zero and the structs
    // are destroyed; a failed create leaves info null and takes the same path.
    if (!info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file.get());
    // 8-bit RGB and not interlaced, so rows go out top to bottom one at a time.
    png_set_IHDR(png, info, cx, cy, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < cy; ++y)
    {
        for (int x = 0; x < cx; ++x)
        {
            COLORREF clr = pixel(x, y);
            // COLORREF keeps red in the low byte, while each PNG pixel is written as R, G, B.
            row[x * 3] = GetRValue(clr);
            row[x * 3 + 1] = GetGValue(clr);
            row[x * 3 + 2] = GetBValue(clr);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool WriteScreenPng(const char* lpszFile, const RECT& rcScreen)
{
    // The canvas is the rectangle's size, and BitBlt copies the screen area into it before its
    // pixels are written.
    int cx = rcScreen.right - rcScreen.left, cy = rcScreen.bottom - rcScreen.top;
    CTestCanvas canvas(cx, cy);
    HDC hScreen = ::GetDC(nullptr);
    ::BitBlt(canvas.GetDC()->GetSafeHdc(), 0, 0, cx, cy, hScreen, rcScreen.left, rcScreen.top, SRCCOPY);
    ::ReleaseDC(nullptr, hScreen);
    return WritePng(lpszFile, cx, cy, [&](int x, int y) { return canvas.Pixel(x, y); });
}

CTestCanvas::CTestCanvas(int cx, int cy, COLORREF clrFill) : m_cx(cx)
{
    // The negative height makes the DIB top-down, so row 0 of m_pBits is the top line; 32 bits per
    // pixel gives 4 bytes per pixel and no row padding.
    BITMAPINFOHEADER header = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    m_bitmap.Attach(::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS,
                                       reinterpret_cast<void**>(&m_pBits), nullptr, 0));
    m_dc.CreateCompatibleDC(nullptr);
    // The DC's original bitmap is kept so the destructor can select it back, leaving m_bitmap
    // unselected when it is destroyed.
    m_hOldBitmap = ::SelectObject(m_dc.m_hDC, m_bitmap.m_hObject);
    Fill(clrFill);
}

CTestCanvas::~CTestCanvas()
{
    ::SelectObject(m_dc.m_hDC, m_hOldBitmap);
}

void CTestCanvas::Fill(COLORREF clr)
{
    BITMAP bm = {};
    m_bitmap.GetBitmap(&bm);
    // The size is read from the bitmap, so the whole canvas is filled.
    m_dc.FillSolidRect(0, 0, bm.bmWidth, bm.bmHeight, clr);
}

COLORREF CTestCanvas::Pixel(int x, int y)
{
    return m_dc.GetPixel(x, y);
}

BYTE CTestCanvas::Alpha(int x, int y)
{
    ::GdiFlush();
    // Byte 3 of each 4-byte pixel is alpha, e.g. x = 2, y = 1 on a 10-wide canvas reads byte (10 +
    // 2) * 4 + 3 = 51.
    return m_pBits[(static_cast<size_t>(y) * m_cx + x) * 4 + 3];
}

HBITMAP MakeAlphaBitmap(int cx, int cy, const std::function<DWORD(int x, int y)>& pixel)
{
    std::vector<BYTE> bits(static_cast<size_t>(cx) * cy * 4);
    for (int y = 0; y < cy; ++y)
    {
        for (int x = 0; x < cx; ++x)
        {
            DWORD argb = pixel(x, y);
            // Low byte first, so 0xAARRGGBB lies in memory as B, G, R, A.
            for (int c = 0; c < 4; ++c)
                bits[(static_cast<size_t>(y) * cx + x) * 4 + c] = static_cast<BYTE>(argb >> (8 * c));
        }
    }
    return CreateBitmapFromPixels32(bits, CSize(cx, cy));
}

HICON MakeIcon(int cx, int cy, const std::function<COLORREF(int x, int y)>& colour,
               const std::function<bool(int x, int y)>& opaque)
{
    // The colour is black where the icon is transparent, so that drawing
    // leaves the background there.
    HBITMAP hColor = MakeAlphaBitmap(cx, cy, [&](int x, int y) {
        COLORREF clr = opaque(x, y) ? colour(x, y) : 0;
        // Repacks the COLORREF, red in the low byte, as 0x00RRGGBB with zero alpha.
        return static_cast<DWORD>(GetBValue(clr) | (GetGValue(clr) << 8) | (GetRValue(clr) << 16));
    });
    // One bit per pixel, rows padded to 16 bits: 1 is transparent.
    int nStride = ((cx + 15) / 16) * 2;
    // Zeroed, so every pixel starts opaque; e.g. a width of 20 gives a stride of 4 bytes.
    std::vector<BYTE> mask(static_cast<size_t>(nStride) * cy, 0);
    for (int y = 0; y < cy; ++y)
    {
        for (int x = 0; x < cx; ++x)
        {
            if (!opaque(x, y))
                mask[static_cast<size_t>(y) * nStride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    }
    HBITMAP hMask = ::CreateBitmap(cx, cy, 1, 1, mask.data());
    // TRUE marks an icon rather than a cursor; the icon holds its own copies of the bitmaps, so
    // both are deleted afterwards.
    ICONINFO info = {TRUE, 0, 0, hMask, hColor};
    HICON hIcon = ::CreateIconIndirect(&info);
    ::DeleteObject(hColor);
    ::DeleteObject(hMask);
    return hIcon;
}
#endif
