#pragma once

#include "FrameworkTypes.h"

#include <cstddef>
#include <vector>

class CArchive;

// A bitmap as the image store keeps it: the BITMAPINFO bytes (the 40-byte
// header, then its colour table or masks) and the pixel bytes.
struct XTPDibRecord
{
    std::vector<BYTE> info;
    std::vector<BYTE> bits;

    bool IsEmpty() const { return info.empty() || bits.empty(); }
};

// The header fields of a record, read little-endian from its info bytes.
struct XTPDibHeader
{
    DWORD biSize = 0;
    LONG biWidth = 0;
    LONG biHeight = 0;  // negative: top-down
    WORD biPlanes = 0;
    WORD biBitCount = 0;
    DWORD biCompression = 0;
    DWORD biSizeImage = 0;
    DWORD biClrUsed = 0;
};

// FALSE unless the info bytes hold a header a DIB section can be made
// from: one plane, 1, 4, 8, 16, 24 or 32 bits, uncompressed (bit fields
// for 16 and 32 bits), a size of at most 16384 pixels each way and 64 MiB
// of pixels, and the whole colour table or masks it announces.
BOOL XTPParseDibHeader(const std::vector<BYTE>& info, XTPDibHeader* pHeader);
// The bytes of the pixels of a section made from the header (rows padded
// to 4 bytes).
size_t XTPDibSectionSize(const XTPDibHeader& header);

// A count and the info bytes, then a count and the pixel bytes; an empty
// record is a single count 0.
void XTPWriteDibRecord(CArchive& ar, const XTPDibRecord& record);
// One record; a record with a header but no pixel bytes comes back empty.
// Counts beyond the stream and headers XTPParseDibHeader refuses throw
// CArchiveException, so a damaged store stops loading where it is damaged.
XTPDibRecord XTPReadDibRecord(CArchive& ar);
