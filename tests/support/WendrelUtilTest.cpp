/*
 * Checks the bit-field helpers and the 64-bit byte-order helpers. wendrel_set_bits writes the low
 * count bits of a value at a bit offset counted from the most significant bit of byte 0, and
 * wendrel_get_bits reads them back, so each case checks both the bytes written and the round trip.
 * Runs with zero, negative or over-32 counts, or a negative position, leave the buffer unchanged
 * and read as 0. htonll lays out the most significant byte first and ntohll turns it back.
 */
#include "wendrel_util.h"

#include <gtest/gtest.h>

#include <cstring>

// Bits count from the most significant bit of the first byte; a value's most
// significant bit comes first within its run.
TEST(WendrelBits, SetBitsPlacesValuesMostSignificantFirst)
{
    // Five bytes let a 32-bit run starting at bit 7 spill into the fifth byte.
    struct Case { int pos; int count; unsigned int value; unsigned char expected[5]; };
    // For example pos 4, count 8, value 0xab: the nibble a fills the low half of byte 0 (0x0a) and
    // the nibble b the high half of byte 1 (0xb0).
    const Case cases[] = {
        {0, 1, 1, {0x80, 0, 0, 0, 0}},
        {7, 1, 1, {0x01, 0, 0, 0, 0}},
        {0, 3, 0x5, {0xa0, 0, 0, 0, 0}},
        {3, 5, 0x11, {0x11, 0, 0, 0, 0}},
        {4, 8, 0xab, {0x0a, 0xb0, 0, 0, 0}},
        {8, 16, 0x1234, {0, 0x12, 0x34, 0, 0}},
        {5, 9, 0x1ff, {0x07, 0xfc, 0, 0, 0}},
        {0, 31, 0x7fffffff, {0xff, 0xff, 0xff, 0xfe, 0}},
        {1, 31, 0x7fffffff, {0x7f, 0xff, 0xff, 0xff, 0}},
        {0, 32, 0x89abcdef, {0x89, 0xab, 0xcd, 0xef, 0}},
        {7, 32, 0xffffffff, {0x01, 0xff, 0xff, 0xff, 0xfe}},
        {2, 3, 0xff, {0x38, 0, 0, 0, 0}},  // wider than its run: the low bits are kept
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "pos " << c.pos << " count " << c.count);
        unsigned char buffer[5] = {};
        wendrel_set_bits(buffer, c.pos, c.count, c.value);
        EXPECT_EQ(std::memcmp(buffer, c.expected, sizeof(buffer)), 0)
            << std::hex << int(buffer[0]) << ' ' << int(buffer[1]) << ' ' << int(buffer[2]) << ' '
            << int(buffer[3]) << ' ' << int(buffer[4]);
        // The mask drops value bits above count, so the last case reads back 0xff & 7 = 7; count
        // 32 needs its own branch because shifting 1u by 32 is undefined.
        unsigned int mask = c.count == 32 ? 0xffffffffu : (1u << c.count) - 1;
        EXPECT_EQ(wendrel_get_bits(buffer, c.pos, c.count), c.value & mask);
    }
}

TEST(WendrelBits, SetBitsLeavesOtherBitsAlone)
{
    unsigned char buffer[3] = {0xff, 0xff, 0xff};
    // Clearing bits 6 to 10 takes the two lowest bits of byte 0 (0xff to 0xfc) and the three
    // highest of byte 1 (0xff to 0x1f).
    wendrel_set_bits(buffer, 6, 5, 0);
    EXPECT_EQ(buffer[0], 0xfc);
    EXPECT_EQ(buffer[1], 0x1f);
    EXPECT_EQ(buffer[2], 0xff);
}

// A run of fields written one after the other reads back field by field.
TEST(WendrelBits, RunOfFieldsRoundTrips)
{
    // The widths add up to 72 bits, inside the 128-bit buffer, and several fields straddle byte
    // edges.
    const int widths[] = {3, 5, 4, 4, 1, 7, 9, 7, 31, 1};
    unsigned char buffer[16] = {};
    int pos = 0;
    unsigned int value = 0x5a5a5a5a;
    for (int width : widths)
    {
        // Adding the width gives each field a different value, so a field landing in the wrong
        // place shows up.
        wendrel_set_bits(buffer, pos, width, value + static_cast<unsigned int>(width));
        pos += width;
    }
    pos = 0;
    for (int width : widths)
    {
        unsigned int mask = (1u << width) - 1;
        EXPECT_EQ(wendrel_get_bits(buffer, pos, width), (value + static_cast<unsigned int>(width)) & mask) << width;
        pos += width;
    }
}

TEST(WendrelBits, OutOfRangeRunsChangeNothing)
{
    unsigned char buffer[4] = {0x12, 0x34, 0x56, 0x78};
    // Each run here is refused and must neither write the buffer nor read anything but 0.
    const int runs[][2] = {{0, 0}, {0, 33}, {-1, 4}, {0, -2}};
    for (const auto& run : runs)
    {
        wendrel_set_bits(buffer, run[0], run[1], 0xffffffff);
        EXPECT_EQ(wendrel_get_bits(buffer, run[0], run[1]), 0u);
    }
    const unsigned char unchanged[4] = {0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(std::memcmp(buffer, unchanged, 4), 0);
}

TEST(WendrelByteOrder, SixtyFourBitValuesGoMostSignificantByteFirst)
{
    wendrel_uint64_t wire = htonll(0x0102030405060708ULL);
    unsigned char bytes[8];
    // Copying the bytes out shows their order in memory whatever the host's own byte order is.
    std::memcpy(bytes, &wire, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(bytes[i], i + 1);
    EXPECT_EQ(ntohll(wire), 0x0102030405060708ULL);
    // The inline forms the macros expand to and the library's functions agree.
    EXPECT_EQ(wendrel_htonll(0x0102030405060708ULL), wire);
    EXPECT_EQ(wendrel_ntohll(wire), 0x0102030405060708ULL);
}
