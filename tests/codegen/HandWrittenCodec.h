/* A codec written by hand for the benchmarks' typical message, the mark the
 * generated codec is measured against. It lays the message out as the
 * generated code does:
 *   [type 2][tl 4][seq 4] [id 4][price 8][qty 2][side:3 kind:5]
 *   [symbol, 0][nlen 1][note nlen]
 * big-endian, and calls the same support library functions with the same
 * time-out. It is kept in a translation unit of its own, as the generated
 * codec is, so that neither is inlined into the benchmark loop. */
#ifndef HAND_WRITTEN_CODEC_H
#define HAND_WRITTEN_CODEC_H

#include "Typical_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* As Typical_Order_send: 0, -1 for a value out of range, or the transport's result. */
int hand_order_send(Typical_trans *trans, const Typical_Order *pk, int timeout);
/* As Typical_read_packet for the one packet: 0, the transport's result, -1
 * for a malformed message. */
int hand_read_packet(Typical_trans *trans, Typical_upacket *upk, int timeout);

#ifdef __cplusplus
}
#endif

#endif
