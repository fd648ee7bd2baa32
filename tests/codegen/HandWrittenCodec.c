/*
 * Encodes and decodes the benchmarks' order message by hand, big-endian, as the baseline for the
 * generated codec. hand_order_send builds the whole message in one stack buffer, leaves the
 * total-length slot empty until the end, and sends it in one call. hand_read_packet reads the six
 * bytes of type and length first, then exactly the rest, and unpacks the fields with bounds
 * checks. Both take the time-out in seconds and multiply it by WENDREL_USEC_PER_SEC before passing
 * it to the socket calls.
 */
#include "HandWrittenCodec.h"

#include "wendrel_socket.h"
#include "wendrel_util.h"

#include <string.h>

/* The most a message of the layout takes: 10 header bytes, 4+8+2+1 integer
 * and bit bytes, a symbol with its terminator and a note. */
#define HAND_MAX_MESSAGE (10 + 15 + TYPICAL_ORDER_SYMBOL_MAX_LEN + 1 + 1 + TYPICAL_ORDER_NOTE_MAX_LEN)

/* Big-endian stores and loads through the system's byte swaps, the fastest
 * way a careful hand would write them. */
static unsigned char *put16(unsigned char *at, unsigned short value)
{
    value = htons(value);
    /* memcpy moves the swapped value into the byte buffer at any alignment, where a store through
       a cast pointer would need an aligned address. */
    memcpy(at, &value, 2);
    return at + 2;
}

static unsigned char *put32(unsigned char *at, unsigned int value)
{
    value = htonl(value);
    memcpy(at, &value, 4);
    return at + 4;
}

static unsigned char *put64(unsigned char *at, wendrel_uint64_t value)
{
    value = htonll(value);
    memcpy(at, &value, 8);
    return at + 8;
}

static unsigned short get16(const unsigned char *at)
{
    unsigned short value;
    /* The load goes through memcpy for the same reason, so the source bytes may sit at any offset
       of the message. */
    memcpy(&value, at, 2);
    return ntohs(value);
}

static unsigned int get32(const unsigned char *at)
{
    unsigned int value;
    memcpy(&value, at, 4);
    return ntohl(value);
}

static wendrel_uint64_t get64(const unsigned char *at)
{
    wendrel_uint64_t value;
    memcpy(&value, at, 8);
    return ntohll(value);
}

int hand_order_send(Typical_trans *trans, const Typical_Order *pk, int timeout)
{
    unsigned char buf[HAND_MAX_MESSAGE];
    unsigned char *at = buf;
    size_t symbol = strlen(pk->symbol);
    int sent = 0;
    /* Both lengths are checked before any byte is written, so the message never outgrows
       HAND_MAX_MESSAGE. */
    if (symbol > TYPICAL_ORDER_SYMBOL_MAX_LEN || pk->nlen > TYPICAL_ORDER_NOTE_MAX_LEN)
        return -1;
    at = put16(at, TYPICAL_ORDER);
    /* The slot at buf + 2 is filled once the end pointer gives the length; e.g. symbol "ABC" and
       nlen 2 make 10 + 15 + 4 + 1 + 2 = 32 bytes. */
    at += 4; /* the total length, known at the end */
    at = put32(at, pk->head.seq);
    at = put32(at, pk->id);
    at = put64(at, (wendrel_uint64_t)pk->price);
    at = put16(at, pk->qty);
    *at++ = (unsigned char)((pk->side & 7u) << 5 | (pk->kind & 31u));
    /* The symbol goes out with its terminating zero, symbol + 1 bytes. */
    memcpy(at, pk->symbol, symbol + 1);
    at += symbol + 1;
    *at++ = pk->nlen;
    memcpy(at, pk->note, pk->nlen);
    at += pk->nlen;
    put32(buf + 2, (unsigned int)(at - buf));
    return wendrel_socket_send_all(trans->socket, buf, (int)(at - buf), &sent, timeout * WENDREL_USEC_PER_SEC);
}

int hand_read_packet(Typical_trans *trans, Typical_upacket *upk, int timeout)
{
    unsigned char buf[TYPICAL_MAX_PK_SIZE];
    const unsigned char *at = buf + 10;
    const unsigned char *end;
    const unsigned char *zero;
    Typical_Order *pk = &upk->Order;
    wendrel_uint64_t total;
    unsigned type;
    size_t symbol;
    int received = 0;
    int result;
    timeout *= WENDREL_USEC_PER_SEC;

    /* Only type and total length come first, since the length says how many bytes remain. */
    result = wendrel_socket_recv_all(trans->socket, buf, 6, &received, timeout);
    if (result != 0)
        return result;
    type = get16(buf);
    total = get32(buf + 2);
    /* A total under 10 cannot hold the header, and one above the buffer would overflow it; both
       are refused before the second read. */
    if (total < 10 || total > sizeof(buf))
        return -1;
    result = wendrel_socket_recv_all(trans->socket, buf + 6, (int)total - 6, &received, timeout);
    if (result != 0)
        return result;
    /* The type and the minimum of 27 bytes (10 header, 15 fixed, a terminator and nlen) are judged
       only after the whole message has been taken off the stream. */
    if (type != TYPICAL_ORDER || total < 10 + 15 + 1 + 1)
        return -1;
    end = buf + total;
    upk->type = (unsigned short)type;
    pk->head.type = (unsigned short)type;
    pk->head.tl = (unsigned)total;
    pk->head.seq = get32(buf + 6);
    pk->id = get32(at);
    pk->price = (wendrel_int64_t)get64(at + 4);
    pk->qty = get16(at + 12);
    pk->side = at[14] >> 5;
    pk->kind = at[14] & 31;
    at += 15;
    /* The terminator is sought within the remaining bytes and within the symbol's maximum plus
       one, so an overlong or unterminated symbol fails here. */
    zero = (const unsigned char *)memchr(at, 0, (size_t)(end - at) < TYPICAL_ORDER_SYMBOL_MAX_LEN + 1
                                                  ? (size_t)(end - at)
                                                  : TYPICAL_ORDER_SYMBOL_MAX_LEN + 1);
    if (zero == NULL)
        return -1;
    symbol = (size_t)(zero - at);
    memcpy(pk->symbol, at, symbol + 1);
    at += symbol + 1;
    /* One byte must still remain for nlen. */
    if (at >= end)
        return -1;
    pk->nlen = *at++;
    /* The note must fill exactly the rest of the message; excess bytes or a shortfall are both
       refused. */
    if (pk->nlen > TYPICAL_ORDER_NOTE_MAX_LEN || pk->nlen != end - at)
        return -1;
    memcpy(pk->note, at, pk->nlen);
    pk->note[pk->nlen] = 0;
    return 0;
}
