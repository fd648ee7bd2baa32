/*
 * Tests storing and loading one icon bitmap record, that is, BITMAPINFO bytes plus pixel bytes,
 * through an archive. It also covers how damaged headers are refused and how a section's size
 * follows from a parsed header. Info writes the header fields by hand so that any of them can be
 * made wrong. Record pairs those bytes with filler pixels, and StoreBytes and LoadBytes run a
 * lambda on an archive over a byte buffer.
 */
#include "XTPDibRecord.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

namespace {

// Writes the nSize low bytes of value, least significant first; 40 with nSize 4 gives 28 00 00 00.
void PutLE(Bytes& bytes, size_t nOffset, DWORD value, size_t nSize)
{
    for (size_t i = 0; i < nSize; ++i)
        bytes[nOffset + i] = static_cast<BYTE>(value >> (8 * i));
}

// BITMAPINFO bytes: a header and nTable bytes of colour table or masks.
Bytes Info(LONG nWidth, LONG nHeight, WORD nBitCount, DWORD nCompression = 0, size_t nTable = 12, DWORD nClrUsed = 0)
{
    // 40 header bytes, then nTable zero bytes. Fields are set at offsets 0 (header size), 4
    // (width), 8 (height), 12 (planes), 14 (bit count), 16 (compression) and 32 (colours used). A
    // negative width or height keeps its two's-complement bits through the DWORD cast. The default
    // 12 bytes leave room for three DWORD masks.
    Bytes info(40 + nTable, 0);
    PutLE(info, 0, 40, 4);
    PutLE(info, 4, static_cast<DWORD>(nWidth), 4);
    PutLE(info, 8, static_cast<DWORD>(nHeight), 4);
    PutLE(info, 12, 1, 2);
    PutLE(info, 14, nBitCount, 2);
    PutLE(info, 16, nCompression, 4);
    PutLE(info, 32, nClrUsed, 4);
    return info;
}

XTPDibRecord Record(const Bytes& info, size_t nBits)
{
    XTPDibRecord record;
    record.info = info;
    // 0xAB filler makes loaded pixels distinguishable from zeroed memory.
    record.bits.assign(nBits, 0xAB);
    return record;
}

} // namespace

TEST(XTPDibRecord, StoresAndLoadsARecord)
{
    XTPDibRecord record = Record(Info(2, 2, 32), 16);
    Bytes bytes = StoreBytes([&](CArchive& ar) {
        XTPWriteDibRecord(ar, record);
        XTPWriteDibRecord(ar, XTPDibRecord());
    });
    // A 2-byte count and 52 info bytes (40 + 12), a 2-byte count and 16 pixel bytes, then the
    // empty record as a single 2-byte zero count.
    ASSERT_EQ(bytes.size(), 2 + 52 + 2 + 16 + 2u);
    EXPECT_EQ(bytes[0], 52);
    EXPECT_EQ(bytes[54], 16);

    XTPDibRecord loaded, empty;
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) {
                  loaded = XTPReadDibRecord(ar);
                  empty = XTPReadDibRecord(ar);
              }),
              CArchiveException::none);
    EXPECT_EQ(loaded.info, record.info);
    EXPECT_EQ(loaded.bits, record.bits);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(XTPDibRecord, AHeaderWithoutPixelsIsEmpty)
{
    Bytes info = Info(4, 4, 32);
    Bytes bytes = StoreBytes([&](CArchive& ar) {
        ar.WriteCount(static_cast<DWORD>(info.size()));
        ar.Write(info.data(), static_cast<UINT>(info.size()));
        ar.WriteCount(0);
        ar << static_cast<DWORD>(7);
    });
    // loaded starts non-empty, so IsEmpty below proves the read reset it.
    XTPDibRecord loaded = Record(info, 1);
    DWORD dwNext = 0;
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) {
                  loaded = XTPReadDibRecord(ar);
                  ar >> dwNext;
              }),
              CArchiveException::none);
    EXPECT_TRUE(loaded.IsEmpty());
    EXPECT_EQ(dwNext, 7u);  // the stream stays in step
}

TEST(XTPDibRecord, DamagedRecordsAreRefused)
{
    struct Case
    {
        const char* what;
        Bytes info;
    };
    // 16384 by 16384 at 32 bits and a width of 16385 even at 1 bit are both refused. An 8-bit
    // table needs 4 bytes per colour, 256 when colours-used is 0, so 16 bytes is short. 17 colours
    // exceed the 16 that 4 bits can index.
    const Case cases[] = {
        {"short header", Bytes(39, 0)},
        {"zero width", Info(0, 4, 32)},
        {"negative width", Info(-4, 4, 32)},
        {"zero height", Info(4, 0, 32)},
        {"huge", Info(16384, 16384, 32)},
        {"wide", Info(16385, 1, 1)},
        {"bit count 7", Info(4, 4, 7)},
        {"bit count 0", Info(4, 4, 0)},
        {"compressed", Info(4, 4, 8, 1, 1024)},
        {"bit fields at 24 bits", Info(4, 4, 24, 3)},
        {"colour table cut short", Info(4, 4, 8, 0, 16)},
        {"more colours than bits", Info(4, 4, 4, 0, 1024, 17)},
    };
    for (const Case& c : cases)
    {
        Bytes bytes = StoreBytes([&](CArchive& ar) { XTPWriteDibRecord(ar, Record(c.info, 64)); });
        EXPECT_EQ(LoadBytes(bytes, [](CArchive& ar) { XTPReadDibRecord(ar); }), CArchiveException::genericException)
            << c.what;
    }
    XTPDibHeader header;
    // A negative height (top-down rows) is accepted. Two colours need just 8 table bytes, and
    // bit-field masks (compression 3) are allowed at 32 bits though refused at 24.
    EXPECT_TRUE(XTPParseDibHeader(Info(4, -4, 8, 0, 1024), &header));
    EXPECT_TRUE(XTPParseDibHeader(Info(4, 4, 8, 0, 8, 2), &header));
    EXPECT_TRUE(XTPParseDibHeader(Info(4, 4, 32, 3), &header));
}

TEST(XTPDibRecord, CountsBeyondTheStreamAreRefusedBeforeAllocating)
{
    Bytes info = Info(2, 2, 32);
    Bytes bytes = StoreBytes([&](CArchive& ar) {
        ar.WriteCount(static_cast<DWORD>(info.size()));
        ar.Write(info.data(), static_cast<UINT>(info.size()));
        ar.WriteCount(0x7FFFFFFF);
    });
    // Both oversized counts, one for pixels after a valid header and one for the header itself,
    // fail with endOfFile rather than an allocation.
    EXPECT_EQ(LoadBytes(bytes, [](CArchive& ar) { XTPReadDibRecord(ar); }), CArchiveException::endOfFile);
    bytes = StoreBytes([&](CArchive& ar) { ar.WriteCount(0xFFFFFF); });
    EXPECT_EQ(LoadBytes(bytes, [](CArchive& ar) { XTPReadDibRecord(ar); }), CArchiveException::endOfFile);
}

TEST(XTPDibRecord, SectionSizePadsRowsToFourBytes)
{
    XTPDibHeader header;
    header.biWidth = 3;
    header.biHeight = -5;
    header.biBitCount = 24;
    // 3 pixels at 24 bits are 9 bytes, padded to 12; the height's sign is dropped, giving 5 rows.
    // At 1 bit, the 3 bits round up to 4 bytes.
    EXPECT_EQ(XTPDibSectionSize(header), 12u * 5);
    header.biBitCount = 1;
    EXPECT_EQ(XTPDibSectionSize(header), 4u * 5);
}
