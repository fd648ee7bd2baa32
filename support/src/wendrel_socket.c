/*
 * Wraps IPv4 TCP and UDP sockets behind one interface for Windows and POSIX, and every public call
 * returns 0 or a WENDREL_ERR_ code. Each send and receive call first turns its time-out into a
 * wait_limit, then loops: wait_ready waits until the socket is ready or the deadline passes, and
 * one send or recv moves what it can. The deadline is fixed when the call starts, so retries after
 * interrupts or partial transfers share one time budget. Sockets are made through make_address,
 * open_socket and bind_socket. On Windows, wendrel_socket_startup has to run before any socket
 * call, and wendrel_socket_cleanup after the last one.
 */
#include "wendrel_socket.h"

#include <stddef.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
/* Winsock closes sockets with closesocket and has no MSG_NOSIGNAL; its send and recv take an int
   length. */
#define close_socket closesocket
#define SEND_FLAGS 0
typedef int io_size;
#else
#include <errno.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>
#define close_socket close
/* A peer that has closed must give an error, not a SIGPIPE that ends the process. */
#define SEND_FLAGS MSG_NOSIGNAL
/* POSIX send and recv take a size_t length. */
typedef size_t io_size;
#endif

/* A whole call's time-out, so that a peer trickling bytes cannot stretch it. */
typedef struct {
    /* Zero when the time-out was 0 or negative; every wait in the call then blocks with no
       deadline. */
    int limited;
    /* Monotonic milliseconds at which the call stops waiting; only meaningful when limited is set. */
    long long deadline_ms;
} wait_limit;

/* Milliseconds from a clock that never goes back, so a change of the wall clock cannot shorten or
   stretch a deadline. */
static long long now_ms(void)
{
#ifdef _WIN32
    return (long long)GetTickCount64();
#else
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
#endif
}

/* Turns a time-out in WENDREL_USEC_PER_SEC units into an absolute deadline. At 1000 units per
   second, a timeout of 2500 gives now plus 2500 * 1000 / 1000 = 2500 ms. The product is taken in
   long long so that it cannot overflow int. */
static wait_limit start_limit(int timeout)
{
    wait_limit limit;
    limit.limited = timeout > 0;
    limit.deadline_ms = limit.limited ? now_ms() + (long long)timeout * 1000 / WENDREL_USEC_PER_SEC : 0;
    return limit;
}

/* True for errors after which the same call may simply be retried. On POSIX this includes the
   would-block codes, which send a would-block result after a readiness report back to waiting. */
static int interrupted(void)
{
#ifdef _WIN32
    return WSAGetLastError() == WSAEINTR;
#else
    return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
#endif
}

/* Errors that mean the peer closed or reset the connection; callers see them as WENDREL_ERR_CLOSED
   instead of a generic socket error. */
static int peer_gone(void)
{
#ifdef _WIN32
    int error = WSAGetLastError();
    return error == WSAECONNRESET || error == WSAECONNABORTED || error == WSAESHUTDOWN;
#else
    return errno == EPIPE || errno == ECONNRESET;
#endif
}

/* Reads errno or the Winsock last error, so it has to be called right after the failing call,
   before anything can overwrite that value. */
static int failure(void)
{
    return peer_gone() ? WENDREL_ERR_CLOSED : WENDREL_ERR_SOCKET;
}

/* Waits until the socket can be read (or written); 0 when it can. */
static int wait_ready(wendrel_socket_t sock, int for_write, const wait_limit *limit)
{
    /* Each pass works out the remaining time again, so a wait restarted after an interrupt still
       ends at the first deadline. left stays -1 for an unlimited wait and is clamped to 0 once the
       deadline has passed, which makes the next wait a non-blocking check. */
    for (;;) {
        long long left = -1;
        int ready;
        if (limit->limited) {
            left = limit->deadline_ms - now_ms();
            if (left < 0)
                left = 0;
        }
#ifdef _WIN32
        {
            fd_set set;
            struct timeval tv;
            FD_ZERO(&set);
            FD_SET(sock, &set);
            tv.tv_sec = (long)(left / 1000);
            tv.tv_usec = (long)(left % 1000) * 1000;
            /* Winsock ignores select's first argument; a NULL time-out pointer waits without
               limit. */
            ready = select(0, for_write ? NULL : &set, for_write ? &set : NULL, NULL, left < 0 ? NULL : &tv);
        }
#else
        {
            struct pollfd pfd;
            pfd.fd = sock;
            pfd.events = for_write ? POLLOUT : POLLIN;
            pfd.revents = 0;
            /* poll takes an int millisecond time-out, so a remaining time above 0x7fffffff is
               capped; -1 blocks without limit. */
            ready = poll(&pfd, 1, left < 0 ? -1 : (left > 0x7fffffff ? 0x7fffffff : (int)left));
        }
#endif
        /* A positive count means the single socket is ready; 0 means the time ran out. */
        if (ready > 0)
            return 0;
        if (ready == 0)
            return WENDREL_ERR_TIMEOUT;
        /* An interrupted wait goes round again with whatever is left of the deadline. */
        if (!interrupted())
            return WENDREL_ERR_SOCKET;
    }
}

/* Fills an IPv4 address from dotted text and a host-order port; a NULL ip means the loopback
   address. A port outside 0 to 65535, or text that inet_pton cannot parse, gives
   WENDREL_ERR_ARGUMENT. */
static int make_address(struct sockaddr_in *address, const char *ip, int port)
{
    if (port < 0 || port > 65535)
        return WENDREL_ERR_ARGUMENT;
    memset(address, 0, sizeof(*address));
    address->sin_family = AF_INET;
    address->sin_port = htons((unsigned short)port);
    if (ip == NULL)
        address->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    else if (inet_pton(AF_INET, ip, &address->sin_addr) != 1)
        return WENDREL_ERR_ARGUMENT;
    return 0;
}

static int open_socket(wendrel_socket_t *sock, int type)
{
    /* A NULL pointer leaves nothing opened; otherwise *sock receives whatever socket returned,
       including its failure value. */
    if (sock == NULL)
        return WENDREL_ERR_ARGUMENT;
    *sock = socket(AF_INET, type, 0);
    return *sock == INVALID_SOCKET ? WENDREL_ERR_SOCKET : 0;
}

/* The address is checked before the socket is opened, so a bad ip or port leaves no socket behind.
   A failed bind closes the socket and resets *sock to INVALID_SOCKET. */
static int bind_socket(wendrel_socket_t *sock, int type, const char *ip, int port)
{
    struct sockaddr_in address;
    int result = make_address(&address, ip, port);
    if (result != 0)
        return result;
    result = open_socket(sock, type);
    if (result != 0)
        return result;
#ifndef _WIN32
    {
        /* A test's server may reuse a port that is still in TIME_WAIT. */
        int on = 1;
        setsockopt(*sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    }
#endif
    if (bind(*sock, (struct sockaddr *)&address, sizeof(address)) != 0) {
        close_socket(*sock);
        *sock = INVALID_SOCKET;
        return WENDREL_ERR_SOCKET;
    }
    return 0;
}

/* Sends all length bytes over a connected socket, waiting until it is writable before each send.
   *sent always holds the bytes delivered so far, so after a time-out or error the caller knows how
   many went out. A length of 0 returns 0 at once, without waiting. */
int wendrel_socket_send_all(wendrel_socket_t socket, const void *buffer, int length, int *sent, int timeout)
{
    const char *bytes = (const char *)buffer;
    wait_limit limit = start_limit(timeout);
    int done = 0;
    if (sent != NULL)
        *sent = 0;
    if (length < 0 || (buffer == NULL && length > 0))
        return WENDREL_ERR_ARGUMENT;
    while (done < length) {
        int result = wait_ready(socket, 1, &limit);
        int n;
        if (result != 0)
            return result;
        /* A short send is normal on a stream socket; the next pass sends the rest from bytes +
           done. */
        n = (int)send(socket, bytes + done, (io_size)(length - done), SEND_FLAGS);
        if (n < 0) {
            if (interrupted())
                continue;
            return failure();
        }
        done += n;
        if (sent != NULL)
            *sent = done;
    }
    return 0;
}

/* Sends one datagram to dest_ip:dest_port with a single sendto. A datagram is not split, so any
   count other than length is WENDREL_ERR_SOCKET. A NULL dest_ip is refused here instead of meaning
   loopback. */
int wendrel_socket_udp_send_all(wendrel_socket_t socket, const void *buffer, int length, int *sent, int timeout,
                                const char *dest_ip, wendrel_port_t dest_port)
{
    struct sockaddr_in address;
    wait_limit limit = start_limit(timeout);
    int result;
    int n;
    if (sent != NULL)
        *sent = 0;
    if (length < 0 || (buffer == NULL && length > 0) || dest_ip == NULL)
        return WENDREL_ERR_ARGUMENT;
    result = make_address(&address, dest_ip, dest_port);
    if (result != 0)
        return result;
    result = wait_ready(socket, 1, &limit);
    if (result != 0)
        return result;
    n = (int)sendto(socket, (const char *)buffer, (io_size)length, SEND_FLAGS, (struct sockaddr *)&address,
                    sizeof(address));
    if (n != length)
        return WENDREL_ERR_SOCKET;
    if (sent != NULL)
        *sent = n;
    return 0;
}

/* Reads exactly count bytes, looping over partial recv results. A recv of 0 means the peer closed
   the stream early, so the call gives WENDREL_ERR_CLOSED, with *received telling how many bytes
   did arrive. */
int wendrel_socket_recv_all(wendrel_socket_t socket, void *buffer, int count, int *received, int timeout)
{
    char *bytes = (char *)buffer;
    wait_limit limit = start_limit(timeout);
    int done = 0;
    if (received != NULL)
        *received = 0;
    if (count < 0 || (buffer == NULL && count > 0))
        return WENDREL_ERR_ARGUMENT;
    while (done < count) {
        int result = wait_ready(socket, 0, &limit);
        int n;
        if (result != 0)
            return result;
        n = (int)recv(socket, bytes + done, (io_size)(count - done), 0);
        if (n == 0)
            return WENDREL_ERR_CLOSED;
        if (n < 0) {
            if (interrupted())
                continue;
            return failure();
        }
        done += n;
        if (received != NULL)
            *received = done;
    }
    return 0;
}

/* Receives one datagram. *length goes in as the buffer's capacity and comes out as the datagram's
   size, and it is 0 on any error after the argument check. A datagram larger than the capacity
   gives WENDREL_ERR_TOO_LONG instead of being cut short silently. src_ip, when given, needs room
   for INET_ADDRSTRLEN characters; it gets the sender's dotted address, or an empty string if
   formatting fails. */
int wendrel_socket_udp_recv(wendrel_socket_t socket, void *buffer, wendrel_size_t *length, int timeout,
                            char *src_ip, wendrel_port_t *src_port)
{
    struct sockaddr_in address;
    wait_limit limit = start_limit(timeout);
    int capacity;
    int n;
    if (length == NULL || *length < 0 || (buffer == NULL && *length > 0))
        return WENDREL_ERR_ARGUMENT;
    capacity = *length;
    *length = 0;
    for (;;) {
#ifdef _WIN32
        /* Set again on each pass because recvfrom overwrites it with the size it filled in. */
        int address_size = sizeof(address);
#else
        socklen_t address_size = sizeof(address);
#endif
        int result = wait_ready(socket, 0, &limit);
        if (result != 0)
            return result;
#ifdef _WIN32
        n = recvfrom(socket, (char *)buffer, capacity, 0, (struct sockaddr *)&address, &address_size);
        /* Winsock reports an oversized datagram as an error, not as a longer count. */
        if (n < 0 && WSAGetLastError() == WSAEMSGSIZE)
            return WENDREL_ERR_TOO_LONG;
#else
        /* MSG_TRUNC makes the call tell the datagram's whole length. */
        n = (int)recvfrom(socket, buffer, (size_t)capacity, MSG_TRUNC, (struct sockaddr *)&address, &address_size);
        /* A 1500-byte datagram read into a 1000-byte buffer returns 1500 here, so n above capacity
           signals the truncation. */
        if (n > capacity)
            return WENDREL_ERR_TOO_LONG;
#endif
        /* Interrupted and would-block results go back to waiting; any other error ends the call. */
        if (n >= 0)
            break;
        if (!interrupted())
            return failure();
    }
    *length = n;
    if (src_ip != NULL && inet_ntop(AF_INET, &address.sin_addr, src_ip, INET_ADDRSTRLEN) == NULL)
        src_ip[0] = '\0';
    if (src_port != NULL)
        *src_port = ntohs(address.sin_port);
    return 0;
}

/* Binds a TCP socket to the loopback address, so only local clients can connect. Port 0 lets the
   system choose one, which wendrel_socket_local_port can then report. */
int wendrel_socket_create_tcp_listen(wendrel_socket_t *socket, int port, int backlog)
{
    int result = bind_socket(socket, SOCK_STREAM, NULL, port);
    if (result != 0)
        return result;
    if (listen(*socket, backlog) != 0) {
        close_socket(*socket);
        *socket = INVALID_SOCKET;
        return WENDREL_ERR_SOCKET;
    }
    return 0;
}

/* Unlike the TCP listener, a UDP socket needs an explicit address; a NULL ip is refused instead of
   meaning loopback. */
int wendrel_socket_create_and_bind_udp_socket(wendrel_socket_t *socket, const char *ip, int port)
{
    if (ip == NULL)
        return WENDREL_ERR_ARGUMENT;
    return bind_socket(socket, SOCK_DGRAM, ip, port);
}

int wendrel_create_tcp_socket(wendrel_socket_t *socket)
{
    return open_socket(socket, SOCK_STREAM);
}

int wendrel_create_udp_socket(wendrel_socket_t *socket)
{
    return open_socket(socket, SOCK_DGRAM);
}

/* Has no time-out of its own: it blocks as long as the system's connect does. */
int wendrel_connect(wendrel_socket_t socket, const char *ip, int port)
{
    struct sockaddr_in address;
    int result;
    if (ip == NULL)
        return WENDREL_ERR_ARGUMENT;
    result = make_address(&address, ip, port);
    if (result != 0)
        return result;
    return connect(socket, (struct sockaddr *)&address, sizeof(address)) == 0 ? 0 : WENDREL_ERR_SOCKET;
}

/* Gives the port the socket is bound to, in host order, for example after binding port 0. */
int wendrel_socket_local_port(wendrel_socket_t socket, wendrel_port_t *port)
{
    struct sockaddr_in address;
#ifdef _WIN32
    int size = sizeof(address);
#else
    socklen_t size = sizeof(address);
#endif
    if (port == NULL)
        return WENDREL_ERR_ARGUMENT;
    if (getsockname(socket, (struct sockaddr *)&address, &size) != 0)
        return WENDREL_ERR_SOCKET;
    *port = ntohs(address.sin_port);
    return 0;
}

int wendrel_socket_close(wendrel_socket_t socket)
{
    return close_socket(socket) == 0 ? 0 : WENDREL_ERR_SOCKET;
}

/* Starts Winsock 2.2, which has to happen before the first socket call; on POSIX this call and
   wendrel_socket_cleanup do nothing. */
int wendrel_socket_startup(void)
{
#ifdef _WIN32
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0 ? 0 : WENDREL_ERR_SOCKET;
#else
    return 0;
#endif
}

void wendrel_socket_cleanup(void)
{
#ifdef _WIN32
    WSACleanup();
#endif
}
