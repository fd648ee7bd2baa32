/*
 * Decodes a PNG image from a CFile into one malloc'd block of 8-bit rows, using libpng. DecodePng
 * checks the signature itself and then lets libpng read the rest through PngReadCallback, which
 * turns short reads and CFile exceptions into libpng errors. Every libpng error longjmps back to
 * the setjmp in DecodePng, which frees whatever was allocated. SetTransformations picks the
 * conversions before the row size is fetched, and a size check against the remaining file length
 * runs before the pixel buffer is allocated.
 */
#include "DecodePng.h"

#include "CException.h"
#include "CFile.h"

#include <png.h>

#include <cstdlib>

namespace {

const int kSignatureSize = 8;
// The display gamma handed to png_set_gamma when the file states its own gamma.
const double kScreenGamma = 2.2;
// Deflate packs at most 1032 bytes into one; an image announcing more
// pixels than that allows for its file is damaged.
const ULONGLONG kMaxDeflateRatio = 1032;

// libpng is C: errors leave it through its own longjmp, never by throwing
// through its frames. The file's exceptions are caught here and turned into
// a libpng error.
void PngReadCallback(png_structp png, png_bytep data, png_size_t length)
{
    // The CFile pointer is the one registered by png_set_read_fn in DecodePng.
    CFile* pFile = static_cast<CFile*>(png_get_io_ptr(png));
    UINT nRead = 0;
    try
    {
        nRead = pFile->Read(data, static_cast<UINT>(length));
    }
    catch (CException* e)
    {
        // The exception is deleted here and nRead stays 0, so the length check below raises a
        // libpng error.
        e->Delete();
    }
    if (nRead != length)
        png_error(png, "PNG data cut short");
}

void PngErrorCallback(png_structp png, png_const_charp)
{
    // Jumps back to the setjmp in DecodePng; the message text is dropped.
    png_longjmp(png, 1);
}

// Warnings are ignored, and decoding goes on.
void PngWarningCallback(png_structp, png_const_charp)
{
}

BOOL HasPngSignature(CFile* pFile)
{
    png_byte signature[kSignatureSize];
    UINT nRead = 0;
    try
    {
        nRead = pFile->Read(signature, kSignatureSize);
    }
    catch (CException* e)
    {
        e->Delete();
    }
    // The eight bytes are consumed here, which is why DecodePng calls png_set_sig_bytes.
    return nRead == kSignatureSize && png_sig_cmp(signature, 0, kSignatureSize) == 0;
}

ULONGLONG RemainingLength(CFile* pFile)
{
    try
    {
        ULONGLONG nLength = pFile->GetLength();
        ULONGLONG nPosition = pFile->GetPosition();
        // Zero when the position is at or past the end, or when the file cannot report its length
        // or position.
        return nLength > nPosition ? nLength - nPosition : 0;
    }
    catch (CException* e)
    {
        e->Delete();
        return 0;
    }
}

// The transformations, in this order: 16 bits to 8; palette, low depth and
// a transparent colour expanded; grey to RGB; background; gamma.
void SetTransformations(png_structp png, png_infop info, BYTE background[3])
{
    png_uint_32 width = 0, height = 0;
    int nBitDepth = 0, nColorType = 0;
    png_get_IHDR(png, info, &width, &height, &nBitDepth, &nColorType, nullptr, nullptr, nullptr);
    if (nBitDepth == 16)
        png_set_strip_16(png);
    if (nColorType == PNG_COLOR_TYPE_PALETTE)
        png_set_expand(png);
    if (nBitDepth < 8)
        png_set_expand(png);
    // A transparent colour becomes a full alpha channel.
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_expand(png);
    if (nColorType == PNG_COLOR_TYPE_GRAY || nColorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);

    png_color_16p pBackground = nullptr;
    if (png_get_bKGD(png, info, &pBackground))
    {
        // Composites onto the file's own background colour; when the caller passed an array, it
        // receives that colour cast to bytes.
        png_set_background(png, pBackground, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
        if (background)
        {
            background[0] = static_cast<BYTE>(pBackground->red);
            background[1] = static_cast<BYTE>(pBackground->green);
            background[2] = static_cast<BYTE>(pBackground->blue);
        }
    }
    double dFileGamma = 0;
    // Gamma correction is applied only when the file states a gamma.
    if (png_get_gAMA(png, info, &dFileGamma))
        png_set_gamma(png, kScreenGamma, dFileGamma);
}

} // namespace

BOOL DecodePng(CFile* pFile, BYTE** ppPixels, int* pWidth, int* pHeight, int* pChannels, BYTE background[3])
{
    // Any buffer the caller passed in is freed first, so *ppPixels must be null or come from
    // malloc; it stays null on every failure.
    std::free(*ppPixels);
    *ppPixels = nullptr;
    if (!pFile || !HasPngSignature(pFile))
        return FALSE;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorCallback, PngWarningCallback);
    if (!png)
        return FALSE;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return FALSE;
    }
    // Written after setjmp and read after a longjmp: volatile.
    BYTE* volatile pPixels = nullptr;
    png_bytep* volatile ppRows = nullptr;
    // Every later png_error returns here, including the file's read errors and the two checks
    // below.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        std::free(pPixels);
        std::free(ppRows);
        return FALSE;
    }
    png_set_read_fn(png, pFile, PngReadCallback);
    // Tells libpng the signature was already read by HasPngSignature.
    png_set_sig_bytes(png, kSignatureSize);
    png_read_info(png, info);
    SetTransformations(png, info, background);
    // Updates the info so that the row size and channel count below reflect the transformations.
    png_read_update_info(png, info);

    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    size_t nRowBytes = png_get_rowbytes(png, info);
    // Each row costs its bytes plus one filter byte. For example, a 1000 by 1000 RGB image needs
    // 3001 * 1000 = 3,001,000 bytes, allowed only when at least 2,907 bytes of the file remain.
    if ((static_cast<ULONGLONG>(nRowBytes) + 1) * height > kMaxDeflateRatio * RemainingLength(pFile) + 1024)
        png_error(png, "PNG size beyond its data");
    // Allocated with malloc, so the caller releases the pixels with free, as the next call here
    // does.
    pPixels = static_cast<BYTE*>(std::malloc(nRowBytes * height));
    ppRows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (!pPixels || !ppRows)
        png_error(png, "out of memory");
    // The row pointers point into the one contiguous block, at nRowBytes apart.
    for (png_uint_32 y = 0; y < height; ++y)
        ppRows[y] = pPixels + y * nRowBytes;
    png_read_image(png, ppRows);
    png_read_end(png, nullptr);

    *pWidth = static_cast<int>(width);
    *pHeight = static_cast<int>(height);
    *pChannels = png_get_channels(png, info);
    // The channel count is read before this destroy; afterwards only the pixel block survives.
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(ppRows);
    *ppPixels = pPixels;
    return TRUE;
}
