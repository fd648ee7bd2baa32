/*
 * Implements the bit-field, 64-bit byte-order and pause helpers, working byte by byte so the
 * results depend neither on the host's byte order nor on alignment.
 */
#include "wendrel_util.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

static int valid_run(int bit_pos, int count)
{
    return bit_pos >= 0 && count >= 1 && count <= 32;
}

void wendrel_set_bits(void *buffer, int bit_pos, int count, unsigned int value)
{
    unsigned char *bytes = (unsigned char *)buffer;
    int i;
    if (buffer == NULL || !valid_run(bit_pos, count))
        return;
    for (i = 0; i < count; i++) {
        int pos = bit_pos + i;
        /* Bit 0 of a byte is its most significant bit: position 10 is in byte 1, with mask 0x80 >>
           2 = 0x20. */
        unsigned char mask = (unsigned char)(0x80u >> (pos % 8));
        /* Takes the value's bits from the top of the run down: with count 3 and value 5 (binary
           101), i = 0 reads bit 2. */
        if ((value >> (count - 1 - i)) & 1u)
            bytes[pos / 8] |= mask;
        else
            bytes[pos / 8] &= (unsigned char)~mask;
    }
}

unsigned int wendrel_get_bits(const void *buffer, int bit_pos, int count)
{
    const unsigned char *bytes = (const unsigned char *)buffer;
    unsigned int value = 0;
    int i;
    if (buffer == NULL || !valid_run(bit_pos, count))
        return 0;
    for (i = 0; i < count; i++) {
        int pos = bit_pos + i;
        /* Each bit read is shifted in at the bottom, so the value is rebuilt most significant bit
           first. */
        value = (value << 1) | ((bytes[pos / 8] >> (7 - pos % 8)) & 1u);
    }
    return value;
}

wendrel_uint64_t wendrel_htonll(wendrel_uint64_t value)
{
    unsigned char bytes[8];
    wendrel_uint64_t result;
    int i;
    for (i = 0; i < 8; i++)
        bytes[i] = (unsigned char)(value >> (56 - 8 * i));
    memcpy(&result, bytes, sizeof(result));
    return result;
}

/* Reads the value's stored bytes as big-endian, undoing wendrel_htonll's layout: it swaps on a
   little-endian host and returns the value unchanged on a big-endian one. */
wendrel_uint64_t wendrel_ntohll(wendrel_uint64_t value)
{
    unsigned char bytes[8];
    wendrel_uint64_t result = 0;
    int i;
    memcpy(bytes, &value, sizeof(bytes));
    for (i = 0; i < 8; i++)
        result = (result << 8) | bytes[i];
    return result;
}

void wendrel_sleep(int n)
{
    if (n <= 0)
        return;
#ifdef _WIN32
    Sleep((DWORD)n);
#else
    sleep((unsigned int)n);
#endif
}
