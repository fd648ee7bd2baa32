/*
 * Turns PNG data into a 32-bit DIB section held by this CBitmap. LoadFromResource wraps the locked
 * resource memory in a memory file and passes it to LoadFromFile. LoadFromFile decodes the pixels,
 * converts them with CreateDIBFromPixels and attaches the result. Both loaders drop any previous
 * bitmap and alpha flag first, so a failed load leaves none.
 */
#include "CXTPPngBitmap.h"

#include "CMemFile.h"
#include "DecodePng.h"

#include <cstdlib>

namespace {

// The PNG signature alone is 8 bytes: anything this short holds no image.
const DWORD kMinPngSize = 10;

} // namespace

BOOL CXTPPngBitmap::LoadFromResource(HMODULE hModule, HRSRC hResource)
{
    m_bAlpha = FALSE;
    DeleteObject();
    if (!hResource)
        return FALSE;
    HGLOBAL hData = ::LoadResource(hModule, hResource);
    BYTE* pData = hData ? static_cast<BYTE*>(::LockResource(hData)) : nullptr;
    DWORD dwSize = ::SizeofResource(hModule, hResource);
    // A missing resource, unreadable data or data below the minimum size is refused before
    // decoding.
    if (!pData || dwSize < kMinPngSize)
        return FALSE;
    CMemFile file(pData, dwSize);
    return LoadFromFile(&file);
}

BOOL CXTPPngBitmap::LoadFromFile(CFile* pFile)
{
    m_bAlpha = FALSE;
    DeleteObject();
    if (!pFile)
        return FALSE;
    BYTE* pPixels = nullptr;
    int nWidth = 0, nHeight = 0, nChannels = 0;
    BYTE background[3] = {};
    // The decoded pixels are heap memory, released with free once conversion has been tried,
    // whether or not it worked.
    if (!DecodePng(pFile, &pPixels, &nWidth, &nHeight, &nChannels, background))
        return FALSE;
    HBITMAP hBitmap = CreateDIBFromPixels(pPixels, nWidth, nHeight, nChannels);
    std::free(pPixels);
    if (!hBitmap)
        return FALSE;
    // Alpha is reported only for 4-channel images and only after the bitmap exists.
    m_bAlpha = nChannels == 4;
    return Attach(hBitmap);
}

HBITMAP CXTPPngBitmap::CreateDIBFromPixels(const BYTE* pPixels, int nWidth, int nHeight, int nChannels)
{
    if (!pPixels || nWidth <= 0 || nHeight <= 0 || (nChannels != 3 && nChannels != 4))
        return nullptr;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = nWidth;
    info.bmiHeader.biHeight = -nHeight;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    // A DIB section with RGB colours needs no DC. A handle without bits is deleted and counts as
    // failure.
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hBitmap && !pBits)
        ::DeleteObject(hBitmap);
    if (!hBitmap || !pBits)
        return nullptr;
    BYTE* pOut = static_cast<BYTE*>(pBits);
    // Computed in size_t so that width times height cannot overflow int.
    size_t nPixels = static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight);
    for (size_t i = 0; i < nPixels; ++i, pPixels += nChannels, pOut += 4)
    {
        // Input pixels are red, green, blue and optionally alpha, while the DIB wants blue, green,
        // red, alpha, so bytes 0 and 2 swap.
        pOut[0] = pPixels[2];
        pOut[1] = pPixels[1];
        pOut[2] = pPixels[0];
        pOut[3] = nChannels == 4 ? pPixels[3] : 0;
    }
    return hBitmap;
}
