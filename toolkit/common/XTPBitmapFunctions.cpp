/*
 * Loads bitmaps and PNG images from resources and reshapes 32-bit bitmaps along a shared path.
 * ReadBitmapPixels32 or GetBitmapBits32 read a bitmap into a vector of top-down blue, green, red,
 * alpha rows; helpers from XTPImagePixels change those bytes; CreateBitmapFromPixels32 writes them
 * into a new bottom-up section. GetDIBData and CreateBitmapFromDIBData move a bitmap to and from a
 * stored record, with XTPParseDibHeader bounding what is copied. The bitmaps and icons these
 * functions make are new handles, and the bitmaps they read from are left unchanged.
 */
#include "XTPBitmapFunctions.h"

#include "CImageList.h"
#include "CModuleState.h"
#include "CXTPDoubleBufferDC.h"
#include "CXTPImageManager.h"
#include "CXTPPngBitmap.h"
#include "XTPImagePixels.h"

#include <cstring>

namespace {

// A positive height makes the section bottom-up and a negative one top-down; 32-bit BI_RGB needs
// no colour table, so the header alone serves as the BITMAPINFO.
BITMAPINFOHEADER Header32(int nWidth, int nHeight)
{
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = nWidth;
    header.biHeight = nHeight;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    return header;
}

// Zeroed again on failure, so callers need only test width and height.
BITMAP BitmapInfo(HBITMAP hBitmap)
{
    BITMAP bm = {};
    if (!hBitmap || !::GetObjectA(hBitmap, sizeof(bm), &bm))
        bm = BITMAP{};
    return bm;
}

size_t PixelCount(CSize size)
{
    // Multiplied in size_t, so 50000 x 50000 (2.5 billion) does not overflow int.
    return static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy);
}

} // namespace

BOOL IsPngResource(HMODULE hModule, LPCTSTR lpszName)
{
    HRSRC hResource = ::FindResourceA(hModule, lpszName, "PNG");
    // The size test comes first, so the four-byte compare never reads past short data.
    if (!hResource || ::SizeofResource(hModule, hResource) < 4)
        return FALSE;
    const BYTE* pData = static_cast<const BYTE*>(::LockResource(::LoadResource(hModule, hResource)));
    static const BYTE kSignature[4] = {0x89, 'P', 'N', 'G'};
    return pData && std::memcmp(pData, kSignature, 4) == 0;
}

HBITMAP LoadBitmapOrPng(LPCTSTR lpszName, BOOL* pbAlpha)
{
    return LoadBitmapOrPngFromModule(AfxGetResourceHandle(), lpszName, pbAlpha);
}

HBITMAP LoadBitmapOrPngFromModule(HMODULE hModule, LPCTSTR lpszName, BOOL* pbAlpha)
{
    *pbAlpha = FALSE;
    if (IsPngResource(hModule, lpszName))
    {
        CXTPPngBitmap png;
        if (!png.LoadFromResource(hModule, ::FindResourceA(hModule, lpszName, "PNG")))
            return nullptr;
        *pbAlpha = png.IsAlpha();
        // Detach hands the handle to the caller, so the destruction of png does not delete it.
        return static_cast<HBITMAP>(png.Detach());
    }
    HRSRC hResource = ::FindResourceA(hModule, lpszName, RT_BITMAP);
    // The size is checked before biBitCount is read from the data.
    if (hResource && ::SizeofResource(hModule, hResource) >= sizeof(BITMAPINFOHEADER))
    {
        auto pHeader = static_cast<const BITMAPINFOHEADER*>(::LockResource(::LoadResource(hModule, hResource)));
        if (pHeader && pHeader->biBitCount == 32)
        {
            *pbAlpha = TRUE;
            return Load32BitBitmapResource(hModule, lpszName);
        }
    }
    return static_cast<HBITMAP>(::LoadImageA(hModule, lpszName, IMAGE_BITMAP, 0, 0, LR_DEFAULTSIZE));
}

HBITMAP Load32BitBitmapResource(HMODULE hModule, LPCTSTR lpszName)
{
    HRSRC hResource = ::FindResourceA(hModule, lpszName, RT_BITMAP);
    if (!hResource)
        return nullptr;
    DWORD nSize = ::SizeofResource(hModule, hResource);
    auto pData = static_cast<const BYTE*>(::LockResource(::LoadResource(hModule, hResource)));
    if (!pData || nSize < sizeof(BITMAPINFOHEADER))
        return nullptr;

    // Only the first 40 bytes are parsed: 32-bit BI_RGB has no colour table, so the pixels follow
    // the header directly.
    XTPDibHeader header;
    std::vector<BYTE> info(pData, pData + sizeof(BITMAPINFOHEADER));
    if (!XTPParseDibHeader(info, &header) || header.biBitCount != 32 || header.biCompression != BI_RGB)
        return nullptr;
    // At 32 bits every row is a multiple of 4 bytes, so this equals XTPDibSectionSize, which the
    // parse keeps at 64 MiB or less; 16 x 16 needs 1024 bytes after the header.
    size_t nPixelBytes = static_cast<size_t>(header.biWidth) * static_cast<size_t>(std::labs(header.biHeight)) * 4;
    if (nSize < sizeof(BITMAPINFOHEADER) + nPixelBytes)
        return nullptr;

    BITMAPINFOHEADER bmi;
    std::memcpy(&bmi, pData, sizeof(bmi));
    // Taken from the checked count rather than the resource's own value.
    bmi.biSizeImage = static_cast<DWORD>(nPixelBytes);
    void* pBits = nullptr;
    HBITMAP hBitmap =
        ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bmi), DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hBitmap && pBits)
        std::memcpy(pBits, pData + sizeof(BITMAPINFOHEADER), nPixelBytes);
    return hBitmap;
}

HBITMAP Create32BitDIBSection(HDC hDC, int nWidth, int nHeight, void** ppBits)
{
    BITMAPINFOHEADER header = Header32(nWidth, nHeight);
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hDC, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (ppBits)
        *ppBits = pBits;
    return hBitmap;
}

BOOL ReadBitmapPixels32(HBITMAP hBitmap, std::vector<BYTE>& bits, CSize& size)
{
    BITMAP bm = BitmapInfo(hBitmap);
    if (bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return FALSE;
    size = CSize(bm.bmWidth, bm.bmHeight);
    bits.assign(PixelCount(size) * 4, 0);
    BITMAPINFO bmi = {};
    // The negative height asks GetDIBits for top-down rows, converted to 32 bits whatever the
    // bitmap's depth; the memory DC is there because GetDIBits needs a DC.
    bmi.bmiHeader = Header32(bm.bmWidth, -bm.bmHeight);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    int nLines = ::GetDIBits(hDC, hBitmap, 0, bm.bmHeight, bits.data(), &bmi, DIB_RGB_COLORS);
    ::DeleteDC(hDC);
    // Success only when every row was read.
    return nLines == bm.bmHeight;
}

BOOL GetBitmapBits32(HBITMAP hBitmap, std::vector<BYTE>& bits, CSize& size)
{
    // Limited to 32-bit bitmaps, so the fourth byte of each pixel is the bitmap's own.
    return BitmapInfo(hBitmap).bmBitsPixel == 32 && ReadBitmapPixels32(hBitmap, bits, size);
}

HBITMAP CreateBitmapFromPixels32(const std::vector<BYTE>& bits, CSize size)
{
    // The size test keeps the row copies inside bits.
    if (size.cx <= 0 || size.cy <= 0 || bits.size() < PixelCount(size) * 4)
        return nullptr;
    BYTE* pBits = nullptr;
    HBITMAP hBitmap = Create32BitDIBSection(nullptr, size.cx, size.cy, reinterpret_cast<void**>(&pBits));
    if (!hBitmap || !pBits)
        return hBitmap;
    // The section is bottom-up: its first row is the picture's last.
    size_t nStride = static_cast<size_t>(size.cx) * 4;
    for (int y = 0; y < size.cy; ++y)
        std::memcpy(pBits + (size.cy - 1 - y) * nStride, bits.data() + y * nStride, nStride);
    return hBitmap;
}

HBITMAP CopyAlphaBitmap(HBITMAP hBitmap)
{
    std::vector<BYTE> bits;
    CSize size;
    return GetBitmapBits32(hBitmap, bits, size) ? CreateBitmapFromPixels32(bits, size) : nullptr;
}

XTPDibRecord GetDIBData(HBITMAP hBitmap)
{
    XTPDibRecord record;
    BITMAP bm = BitmapInfo(hBitmap);
    if (bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return record;

    // The header as GetDIBits fills it for the bitmap's own format, then 16
    // colours for 4 bits, 256 for 8 bits, otherwise room for 3 masks.
    int nBitCount = bm.bmBitsPixel * bm.bmPlanes;
    // 4 bits reserve 64 bytes, 8 bits 1024, and any other depth 12.
    size_t nTable = nBitCount == 4 ? 16 * 4 : nBitCount == 8 ? 256 * 4 : 3 * 4;
    record.info.assign(sizeof(BITMAPINFOHEADER) + nTable, 0);
    auto pInfo = reinterpret_cast<BITMAPINFO*>(record.info.data());
    pInfo->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    // This first call, with no bits buffer, only fills the header and table, biSizeImage included.
    BOOL bRead = ::GetDIBits(hDC, hBitmap, 0, bm.bmHeight, nullptr, pInfo, DIB_RGB_COLORS) != 0;
    if (bRead)
    {
        DWORD nSize = pInfo->bmiHeader.biSizeImage;
        // A zero biSizeImage falls back to 4 bytes a pixel, enough for any depth up to 32 bits.
        record.bits.assign(nSize ? nSize : static_cast<size_t>(bm.bmWidth) * bm.bmHeight * 4, 0);
        bRead = ::GetDIBits(hDC, hBitmap, 0, bm.bmHeight, record.bits.data(), pInfo, DIB_RGB_COLORS) == bm.bmHeight;
    }
    ::DeleteDC(hDC);
    // Any failure gives an empty record rather than a partial one.
    return bRead ? record : XTPDibRecord();
}

HBITMAP CreateBitmapFromDIBData(const XTPDibRecord& record)
{
    XTPDibHeader header;
    // Parsing first ensures info holds the whole colour table or masks that CreateDIBSection
    // reads.
    if (record.IsEmpty() || !XTPParseDibHeader(record.info, &header))
        return nullptr;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(record.info.data()),
                                         DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (!hBitmap || !pBits)
        return hBitmap;
    // The stored image size is only a claim: never copy past the section
    // or past the stored bytes.
    size_t nCopy = std::min(record.bits.size(), XTPDibSectionSize(header));
    if (header.biSizeImage)
        nCopy = std::min<size_t>(nCopy, header.biSizeImage);
    std::memcpy(pBits, record.bits.data(), nCopy);
    return hBitmap;
}

BOOL SplitAlphaBitmap(HBITMAP hStrip, int nCount, HBITMAP* pBitmaps)
{
    std::vector<BYTE> bits;
    CSize size;
    // The width test refuses strips narrower than nCount pixels.
    if (nCount <= 0 || !GetBitmapBits32(hStrip, bits, size) || size.cx / nCount <= 0)
        return FALSE;
    // Leftover columns are dropped: 100 pixels in 3 parts gives 33 each and the last column goes
    // unused.
    int nWidth = size.cx / nCount;
    for (int i = 0; i < nCount; ++i)
    {
        std::vector<BYTE> part(static_cast<size_t>(nWidth) * size.cy * 4);
        // Row y of part i starts i * nWidth pixels into row y of the strip.
        for (int y = 0; y < size.cy; ++y)
            std::memcpy(&part[static_cast<size_t>(y) * nWidth * 4],
                        &bits[(static_cast<size_t>(y) * size.cx + static_cast<size_t>(i) * nWidth) * 4],
                        static_cast<size_t>(nWidth) * 4);
        pBitmaps[i] = CreateBitmapFromPixels32(part, CSize(nWidth, size.cy));
        // On failure the parts made so far are deleted; pBitmaps must have room for nCount
        // handles.
        if (!pBitmaps[i])
        {
            for (int j = 0; j < i; ++j)
                ::DeleteObject(pBitmaps[j]);
            return FALSE;
        }
    }
    return TRUE;
}

HBITMAP MirrorAlphaBitmap(HBITMAP hBitmap)
{
    std::vector<BYTE> bits;
    CSize size;
    if (!GetBitmapBits32(hBitmap, bits, size))
        return nullptr;
    XTPMirrorRows(bits.data(), size.cx, size.cy);
    return CreateBitmapFromPixels32(bits, size);
}

HBITMAP PremultiplyAlpha(HBITMAP hBitmap, BOOL* pbUsed)
{
    std::vector<BYTE> bits;
    CSize size;
    if (!GetBitmapBits32(hBitmap, bits, size))
        return nullptr;
    // The copy keeps the plain bits for the case of an unused alpha channel.
    std::vector<BYTE> premultiplied(bits);
    bool bUsed = XTPPremultiplyPixels(premultiplied.data(), PixelCount(size));
    // Without pbUsed the premultiplied pixels are returned whatever XTPPremultiplyPixels reports.
    if (pbUsed)
    {
        *pbUsed = bUsed;
        if (!bUsed)
            return CreateBitmapFromPixels32(bits, size);
    }
    return CreateBitmapFromPixels32(premultiplied, size);
}

HICON ResizeIcon(HICON hIcon, int nOldWidth, int nHeight, int nNewWidth)
{
    if (nNewWidth == 0 || (nOldWidth == 0 && nHeight == 0))
        return nullptr;
    if (nOldWidth == nNewWidth)
        return ::CopyIcon(hIcon);
    CImageList list;
    // The height scales by MulDiv with rounding: 20 x 15 to width 30 gives 30 x 23 (22.5 rounded).
    if (!list.Create(nNewWidth, ::MulDiv(nHeight, nNewWidth, nOldWidth), ILC_COLOR32 | ILC_MASK, 1, 1))
        return nullptr;
    // Index -1 appends the icon at the list's own size; ExtractIcon then makes a new icon from it.
    list.Replace(-1, hIcon);
    return list.ExtractIcon(0);
}

CSize GetIconSize(HICON hIcon)
{
    ICONINFO info = {};
    // GetIconInfo hands out its own mask and colour bitmaps, which are deleted below.
    if (!hIcon || !::GetIconInfo(hIcon, &info))
        return CSize();
    BITMAP bm = BitmapInfo(info.hbmMask);
    // A monochrome icon's mask holds two images stacked, so a 32 x 64 mask means a 32 x 32 icon.
    CSize size(bm.bmWidth, info.hbmColor ? bm.bmHeight : bm.bmHeight / 2);
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask)
        ::DeleteObject(info.hbmMask);
    return size;
}

COLORREF GetBitmapPixel(CBitmap* pBitmap, int x, int y)
{
    CXTPBitmapSelectDC dc(nullptr, pBitmap);
    return dc.GetPixel(x, y);
}

void AlphaBlendBitmap(CDC* pDC, HBITMAP hPremultiplied, int x, int y, int cx, int cy, int nSrcX, int nSrcY,
                      int nSrcWidth, int nSrcHeight)
{
    // A 0 x 0 source copies without stretching; any other source rectangle is stretched to cx x
    // cy.
    if (nSrcWidth == 0 && nSrcHeight == 0)
    {
        nSrcWidth = cx;
        nSrcHeight = cy;
    }
    CXTPBitmapSelectDC dcSource(pDC, hPremultiplied);
    CRect rcDest(x, y, x + cx, y + cy), rcSource(nSrcX, nSrcY, nSrcX + nSrcWidth, nSrcY + nSrcHeight);
    GetImageManager()->AlphaBlend(pDC->m_hDC, rcDest, dcSource.m_hDC, rcSource);
}
