#pragma once

#include "CDC.h"
#include "XTPDibRecord.h"

#include <vector>

// The bitmap functions the image code shares: loading bitmaps and PNG
// images from resources, reading and making 32-bit pixels, splitting
// strips, mirroring and premultiplying alpha.

// A "PNG" resource of that name whose data starts with the PNG signature.
BOOL IsPngResource(HMODULE hModule, LPCTSTR lpszName);
// A PNG, a 32-bit bitmap (alpha TRUE) or any other bitmap resource of the
// application's resources (the current resource handle); null when missing.
HBITMAP LoadBitmapOrPng(LPCTSTR lpszName, BOOL* pbAlpha);
HBITMAP LoadBitmapOrPngFromModule(HMODULE hModule, LPCTSTR lpszName, BOOL* pbAlpha);
// A 32-bit bitmap resource as a DIB section with its alpha; null unless the
// resource is a sane 32-bit header followed by all of its pixels.
HBITMAP Load32BitBitmapResource(HMODULE hModule, LPCTSTR lpszName);
// A bottom-up 32-bit BI_RGB section; its bits when asked.
HBITMAP Create32BitDIBSection(HDC hDC, int nWidth, int nHeight, void** ppBits);

// The pixels of any bitmap as 32-bit top-down rows (blue, green, red,
// alpha); FALSE when they cannot be read.
BOOL ReadBitmapPixels32(HBITMAP hBitmap, std::vector<BYTE>& bits, CSize& size);
// The same, only for a bitmap of 32 bits per pixel.
BOOL GetBitmapBits32(HBITMAP hBitmap, std::vector<BYTE>& bits, CSize& size);
// A new 32-bit section holding top-down rows; null on failure.
HBITMAP CreateBitmapFromPixels32(const std::vector<BYTE>& bits, CSize size);
// A 32-bit copy of a 32-bit bitmap, alpha included; null otherwise.
HBITMAP CopyAlphaBitmap(HBITMAP hBitmap);
// The bitmap in its own format as a stored record (empty when unreadable).
XTPDibRecord GetDIBData(HBITMAP hBitmap);
// A DIB section made from a stored record, at most its section's size
// copied; null for an empty or unusable record.
HBITMAP CreateBitmapFromDIBData(const XTPDibRecord& record);

// Cuts a 32-bit strip into nCount images of width strip width / nCount;
// on failure none is left and FALSE is returned.
BOOL SplitAlphaBitmap(HBITMAP hStrip, int nCount, HBITMAP* pBitmaps);
HBITMAP MirrorAlphaBitmap(HBITMAP hBitmap);
// A premultiplied copy. With pbUsed (set FALSE by the caller) the copy keeps
// the plain pixels when the alpha channel turns out unused.
HBITMAP PremultiplyAlpha(HBITMAP hBitmap, BOOL* pbUsed = nullptr);
// The icon at a new width, its height scaled alike; null for width 0.
HICON ResizeIcon(HICON hIcon, int nOldWidth, int nHeight, int nNewWidth);
// From the mask: half its height for a monochrome icon.
CSize GetIconSize(HICON hIcon);
COLORREF GetBitmapPixel(CBitmap* pBitmap, int x, int y);
// Blends a premultiplied bitmap through the image manager; a source size of
// 0 x 0 means cx x cy.
void AlphaBlendBitmap(CDC* pDC, HBITMAP hPremultiplied, int x, int y, int cx, int cy, int nSrcX = 0, int nSrcY = 0,
                      int nSrcWidth = 0, int nSrcHeight = 0);
