/*
 * Replaces the support library's socket transport with memory, so generated code can run without a
 * network. The feeding functions set a cursor into caller-owned bytes, and the receive functions
 * move that cursor forward: wendrel_socket_recv_all reads the bytes as a stream, and
 * wendrel_socket_udp_recv reads one datagram size per call. The send functions ignore the socket,
 * time-out and destination and append to one static buffer that fake_socket_sent shows and
 * fake_socket_clear_sent empties. All state is file-static, so one feed and one sent buffer serve
 * the whole program.
 */
#include "FakeSocket.h"

#include "wendrel_socket.h"

#include <string.h>

/* The feed cursor, shared by both receive functions; datagram_sizes is NULL unless the feed came
   from fake_socket_feed_datagrams. */
static const unsigned char *feed = NULL;
static int feed_size = 0;
static int feed_at = 0;
static const int *datagram_sizes = NULL;
static int datagram_count = 0;
static int datagram_at = 0;

/* One mebibyte of sent bytes; sent_size counts how much of it holds data since the last clear. */
static unsigned char sent[1 << 20];
static int sent_size = 0;

void fake_socket_feed(const void *bytes, int size)
{
    feed = (const unsigned char *)bytes;
    feed_size = size;
    feed_at = 0;
    datagram_sizes = NULL;
    datagram_count = 0;
    datagram_at = 0;
}

/* The datagrams lie end to end in bytes, so the stream size is the sum of the sizes; sizes[] is
   kept by pointer and must outlive the receives. */
void fake_socket_feed_datagrams(const void *bytes, const int *sizes, int count)
{
    int total = 0;
    int i;
    for (i = 0; i < count; i++)
        total += sizes[i];
    /* fake_socket_feed resets the datagram fields, so they are set only after it. */
    fake_socket_feed(bytes, total);
    datagram_sizes = sizes;
    datagram_count = count;
}

void fake_socket_save_feed(struct fake_socket_feed_state *state)
{
    state->bytes = feed;
    state->size = feed_size;
    state->at = feed_at;
    state->datagram_sizes = datagram_sizes;
    state->datagram_count = datagram_count;
    state->datagram_at = datagram_at;
}

void fake_socket_restore_feed(const struct fake_socket_feed_state *state)
{
    feed = state->bytes;
    feed_size = state->size;
    feed_at = state->at;
    datagram_sizes = state->datagram_sizes;
    datagram_count = state->datagram_count;
    datagram_at = state->datagram_at;
}

/* For datagrams, only the count taken matters: a datagram skipped as too long still counts as
   received. */
int fake_socket_feed_exhausted(void)
{
    if (datagram_sizes != NULL)
        return datagram_at >= datagram_count;
    return feed_at >= feed_size;
}

const unsigned char *fake_socket_sent(int *size)
{
    *size = sent_size;
    return sent;
}

void fake_socket_clear_sent(void) { sent_size = 0; }

/* Each send appends to the buffer; when the bytes would not fit, the buffer restarts at zero
   instead of failing. For example, with sent_size 1048000 and a 1000-byte send, the buffer is
   emptied first and ends with sent_size 1000. */
static int append_sent(const void *buffer, int length, int *count)
{
    if (length < 0 || (buffer == NULL && length > 0))
        return WENDREL_ERR_ARGUMENT;
    if (length > (int)sizeof(sent) - sent_size)
        sent_size = 0;
    if (length > 0)
        memcpy(sent + sent_size, buffer, (size_t)length);
    sent_size += length;
    if (count != NULL)
        *count = length;
    return 0;
}

int wendrel_socket_send_all(wendrel_socket_t socket, const void *buffer, int length, int *count, int timeout)
{
    (void)socket;
    (void)timeout;
    return append_sent(buffer, length, count);
}

int wendrel_socket_udp_send_all(wendrel_socket_t socket, const void *buffer, int length, int *count, int timeout,
                                const char *dest_ip, wendrel_port_t dest_port)
{
    (void)socket;
    (void)timeout;
    (void)dest_ip;
    (void)dest_port;
    return append_sent(buffer, length, count);
}

int wendrel_socket_recv_all(wendrel_socket_t socket, void *buffer, int count, int *received, int timeout)
{
    (void)socket;
    (void)timeout;
    if (received != NULL)
        *received = 0;
    if (count < 0 || (buffer == NULL && count > 0))
        return WENDREL_ERR_ARGUMENT;
    /* A read longer than what is left gives no bytes, uses up the rest of the feed and reports a
       closed peer, so a message cut short fails the same way a real connection that closed would. */
    if (count > feed_size - feed_at) {
        feed_at = feed_size;
        return WENDREL_ERR_CLOSED;
    }
    if (count > 0)
        memcpy(buffer, feed + feed_at, (size_t)count);
    feed_at += count;
    if (received != NULL)
        *received = count;
    return 0;
}

int wendrel_socket_udp_recv(wendrel_socket_t socket, void *buffer, wendrel_size_t *length, int timeout,
                            char *src_ip, wendrel_port_t *src_port)
{
    int size;
    (void)socket;
    (void)timeout;
    if (length == NULL || *length < 0 || (buffer == NULL && *length > 0))
        return WENDREL_ERR_ARGUMENT;
    /* Without a datagram feed, or once every datagram is taken, UDP receives report a closed peer. */
    if (datagram_sizes == NULL || datagram_at >= datagram_count)
        return WENDREL_ERR_CLOSED;
    size = datagram_sizes[datagram_at++];
    /* A datagram that does not fit the buffer is skipped whole: the cursor passes its bytes, so
       the next receive starts at the next datagram. */
    if (size > *length) {
        feed_at += size;
        return WENDREL_ERR_TOO_LONG;
    }
    /* An empty datagram may come from an empty feed, which has no bytes at all. */
    if (size > 0)
        memcpy(buffer, feed + feed_at, (size_t)size);
    feed_at += size;
    *length = size;
    if (src_ip != NULL)
        strcpy(src_ip, "127.0.0.1");
    if (src_port != NULL)
        *src_port = 1;
    return 0;
}
