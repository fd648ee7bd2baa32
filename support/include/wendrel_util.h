/* Bit fields, 64-bit byte order and pauses of the wendrel support library. */
#ifndef WENDREL_UTIL_H
#define WENDREL_UTIL_H

#include "wendrel_type.h"

/* Generated code copies and measures strings without including these. */
#include <stdlib.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bit positions count from the most significant bit of the first byte: a run
 * of fields reads left to right as the layout diagrams draw it. Afterwards
 * the count bits from bit_pos hold the value's low count bits, most
 * significant first; every other bit is unchanged. A count outside 1 to 32
 * or a negative position changes nothing. */
void wendrel_set_bits(void *buffer, int bit_pos, int count, unsigned int value);
/* The count bits from bit_pos, most significant first; 0 for a count outside
 * 1 to 32 or a negative position. */
unsigned int wendrel_get_bits(const void *buffer, int bit_pos, int count);

/* 64-bit conversions to and from network byte order. The macros expand to
 * inline forms, so that generated codecs convert without a call; the
 * functions stay for callers that take their address. */
wendrel_uint64_t wendrel_htonll(wendrel_uint64_t value);
wendrel_uint64_t wendrel_ntohll(wendrel_uint64_t value);

static inline wendrel_uint64_t wendrel_swap64_inline(wendrel_uint64_t value)
{
    unsigned char bytes[8];
    wendrel_uint64_t result;
    int i;
    for (i = 0; i < 8; i++)
        bytes[i] = (unsigned char)(value >> (56 - 8 * i));
    memcpy(&result, bytes, sizeof(result));
    return result;
}
#ifndef htonll
#define htonll(x) wendrel_swap64_inline((wendrel_uint64_t)(x))
#endif
#ifndef ntohll
#define ntohll(x) wendrel_swap64_inline((wendrel_uint64_t)(x))
#endif

/* Pauses: n milliseconds on Windows, n seconds elsewhere, as the generated
 * demonstration programs of each target count them. */
void wendrel_sleep(int n);

#ifdef __cplusplus
}
#endif

#endif
