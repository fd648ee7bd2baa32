/* The transport of the support library over memory, for programs that run
 * generated code without a network: the fuzzer and the benchmarks. The
 * receive functions read the bytes fed (as a stream, or as one datagram per
 * call) and fail as a closed peer once they run out; the send functions
 * append to a buffer. The contract is the support library's: exactly the
 * count asked, 0 for a count of 0, an error for a negative count. */
#ifndef FAKE_SOCKET_H
#define FAKE_SOCKET_H

#ifdef __cplusplus
extern "C" {
#endif

/* Bytes the next receives read; the memory must stay until they are read. */
void fake_socket_feed(const void *bytes, int size);
/* Datagrams: each receive takes the next size of sizes[] bytes of the feed. */
void fake_socket_feed_datagrams(const void *bytes, const int *sizes, int count);
/* Where the receives stand in the feed, to feed other bytes for a while and
 * go on where they stopped. */
struct fake_socket_feed_state {
    const unsigned char *bytes;
    int size;
    int at;
    const int *datagram_sizes;
    int datagram_count;
    int datagram_at;
};
void fake_socket_save_feed(struct fake_socket_feed_state *state);
void fake_socket_restore_feed(const struct fake_socket_feed_state *state);
/* 1 when every byte (or datagram) fed has been received. */
int fake_socket_feed_exhausted(void);
/* What the send functions wrote since the last clear. */
const unsigned char *fake_socket_sent(int *size);
void fake_socket_clear_sent(void);

#ifdef __cplusplus
}
#endif

#endif
