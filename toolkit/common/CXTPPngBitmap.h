#pragma once

#include "CGdiObject.h"

class CFile;

// A bitmap decoded from PNG data (resource type "PNG") into a 32-bit
// top-down DIB section that keeps the alpha channel, for blending.
class CXTPPngBitmap : public CBitmap
{
public:
    CXTPPngBitmap() = default;

    // FALSE for a missing resource or one of 9 bytes or fewer.
    BOOL LoadFromResource(HMODULE hModule, HRSRC hResource);
    // Decodes from the file's position; FALSE, with no bitmap, on failure.
    BOOL LoadFromFile(CFile* pFile);
    // TRUE when the image had an alpha channel.
    BOOL IsAlpha() const { return m_bAlpha; }

    // A 32-bit top-down DIB section of the rows (red first), as blue, green,
    // red, alpha; alpha is 0 for 3-channel rows. Null when it cannot be made.
    static HBITMAP CreateDIBFromPixels(const BYTE* pPixels, int nWidth, int nHeight, int nChannels);

private:
    BOOL m_bAlpha = FALSE;
};
