/*
 * Checks and stores bitmap records. XTPParseDibHeader reads the header fields byte by byte and
 * accepts only what a DIB section can be made from within the limits below, measuring against
 * TableSize and XTPDibSectionSize. XTPWriteDibRecord and XTPReadDibRecord share one count-prefixed
 * layout, and reading parses the header before handing the record on.
 */
#include "XTPDibRecord.h"

#include "CArchive.h"
#include "CException.h"

#include <cstdlib>

namespace {

const DWORD kBiRgb = 0;
const DWORD kBiBitfields = 3;
// At most 16384 pixels each way and 64 MiB of pixel bytes.
const LONG kMaxDimension = 16384;
const size_t kMaxSectionSize = 64u << 20;

// Little-endian whatever the host, so the bytes 40, 0, 0, 0 give 40; the caller keeps nOffset +
// nSize within bytes.
DWORD ReadLE(const std::vector<BYTE>& bytes, size_t nOffset, size_t nSize)
{
    DWORD value = 0;
    for (size_t i = 0; i < nSize; ++i)
        value |= static_cast<DWORD>(bytes[nOffset + i]) << (8 * i);
    return value;
}

// The bytes that follow the header: the colour table of up to 8 bits per
// pixel, the three masks of bit fields.
size_t TableSize(const XTPDibHeader& header)
{
    if (header.biCompression == kBiBitfields)
        return 12;
    if (header.biBitCount > 8)
        return 0;
    // 8 bits with biClrUsed 0 gives 1024 bytes, and with biClrUsed 16 gives 64.
    return 4 * (header.biClrUsed ? header.biClrUsed : 1u << header.biBitCount);
}

void ReadBytes(CArchive& ar, std::vector<BYTE>& bytes)
{
    DWORD nCount = ar.ReadCount();
    // Checked before resize, so a count larger than the stream throws instead of allocating.
    ar.EnsureReadable(nCount);
    bytes.resize(nCount);
    if (nCount)
        ar.Read(bytes.data(), nCount);
}

} // namespace

BOOL XTPParseDibHeader(const std::vector<BYTE>& info, XTPDibHeader* pHeader)
{
    if (info.size() < 40)
        return FALSE;
    XTPDibHeader header;
    header.biSize = ReadLE(info, 0, 4);
    header.biWidth = static_cast<LONG>(ReadLE(info, 4, 4));
    header.biHeight = static_cast<LONG>(ReadLE(info, 8, 4));
    header.biPlanes = static_cast<WORD>(ReadLE(info, 12, 2));
    header.biBitCount = static_cast<WORD>(ReadLE(info, 14, 2));
    header.biCompression = ReadLE(info, 16, 4);
    header.biSizeImage = ReadLE(info, 20, 4);
    header.biClrUsed = ReadLE(info, 32, 4);

    // Only the 40-byte header is accepted, so longer header forms are refused.
    if (header.biSize != 40 || header.biPlanes != 1)
        return FALSE;
    if (header.biWidth <= 0 || header.biWidth > kMaxDimension || header.biHeight == 0 ||
        header.biHeight < -kMaxDimension || header.biHeight > kMaxDimension)
        return FALSE;
    switch (header.biBitCount)
    {
    case 1: case 4: case 8: case 16: case 24: case 32:
        break;
    default:
        return FALSE;
    }
    bool bBitfields = header.biCompression == kBiBitfields && (header.biBitCount == 16 || header.biBitCount == 32);
    if (header.biCompression != kBiRgb && !bBitfields)
        return FALSE;
    // Bounds biClrUsed before TableSize uses it, so a colour table is at most 1024 bytes.
    if (header.biBitCount <= 8 && header.biClrUsed > (1u << header.biBitCount))
        return FALSE;
    // 4096 x 4096 at 32 bits is exactly 64 MiB and passes; 16384 x 16384 at 32 bits is 1 GiB and
    // fails, though each side is allowed.
    if (info.size() < 40 + TableSize(header) || XTPDibSectionSize(header) > kMaxSectionSize)
        return FALSE;
    *pHeader = header;
    return TRUE;
}

size_t XTPDibSectionSize(const XTPDibHeader& header)
{
    // Width 10 at 24 bits: 240 bits round up to 256, giving 32 bytes a row.
    size_t nStride = ((static_cast<size_t>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
    return nStride * static_cast<size_t>(std::labs(header.biHeight));
}

void XTPWriteDibRecord(CArchive& ar, const XTPDibRecord& record)
{
    // A record with info but no bits is also written as a lone 0.
    if (record.IsEmpty())
    {
        ar.WriteCount(0);
        return;
    }
    ar.WriteCount(static_cast<DWORD>(record.info.size()));
    ar.Write(record.info.data(), static_cast<UINT>(record.info.size()));
    ar.WriteCount(static_cast<DWORD>(record.bits.size()));
    ar.Write(record.bits.data(), static_cast<UINT>(record.bits.size()));
}

XTPDibRecord XTPReadDibRecord(CArchive& ar)
{
    XTPDibRecord record;
    ReadBytes(ar, record.info);
    // A lone 0 ends the record without a second count, matching what XTPWriteDibRecord writes for
    // an empty record.
    if (record.info.empty())
        return record;
    ReadBytes(ar, record.bits);
    if (record.bits.empty())
        return XTPDibRecord();
    XTPDibHeader header;
    // A header the parse refuses throws genericException.
    if (!XTPParseDibHeader(record.info, &header))
        AfxThrowArchiveException(CArchiveException::genericException);
    return record;
}
