/* Sockets of the wendrel support library: what generated code and its
 * demonstration program call. Every function returns 0 on success and one of
 * the WENDREL_ERR_ codes otherwise. Time-outs are in units of
 * WENDREL_USEC_PER_SEC per second; 0 or less waits without limit. */
#ifndef WENDREL_SOCKET_H
#define WENDREL_SOCKET_H

#include "wendrel_type.h"

#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#ifndef INVALID_SOCKET
#define INVALID_SOCKET (-1)
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define WENDREL_ERR_ARGUMENT (-101) /* negative count, null pointer, bad address text */
#define WENDREL_ERR_TIMEOUT (-102)  /* the time-out passed first */
#define WENDREL_ERR_CLOSED (-103)   /* the peer closed the connection */
#define WENDREL_ERR_SOCKET (-104)   /* the system refused; see errno or WSAGetLastError */
#define WENDREL_ERR_TOO_LONG (-105) /* a datagram longer than the buffer; it is dropped */

/* Sends all length bytes over TCP; *sent tells how many went out. */
int wendrel_socket_send_all(wendrel_socket_t socket, const void *buffer, int length, int *sent, int timeout);
/* Sends the buffer as one datagram to the address text and port. */
int wendrel_socket_udp_send_all(wendrel_socket_t socket, const void *buffer, int length, int *sent, int timeout,
                                const char *dest_ip, wendrel_port_t dest_port);
/* Receives exactly count bytes over TCP; *received tells how many arrived. A
 * count of 0 receives nothing. */
int wendrel_socket_recv_all(wendrel_socket_t socket, void *buffer, int count, int *received, int timeout);
/* Receives one datagram into the buffer, whose capacity *length holds on
 * entry and whose size it holds afterwards; stores the sender's address text
 * (src_ip holds at least 46 bytes) and port. */
int wendrel_socket_udp_recv(wendrel_socket_t socket, void *buffer, wendrel_size_t *length, int timeout,
                            char *src_ip, wendrel_port_t *src_port);

/* A TCP socket listening on the loopback address; port 0 picks a free one. */
int wendrel_socket_create_tcp_listen(wendrel_socket_t *socket, int port, int backlog);
/* A UDP socket bound to the address text and port; port 0 picks a free one. */
int wendrel_socket_create_and_bind_udp_socket(wendrel_socket_t *socket, const char *ip, int port);
int wendrel_create_tcp_socket(wendrel_socket_t *socket);
int wendrel_connect(wendrel_socket_t socket, const char *ip, int port);
int wendrel_create_udp_socket(wendrel_socket_t *socket);

/* The local port a socket is bound to (for tests that let the system pick). */
int wendrel_socket_local_port(wendrel_socket_t socket, wendrel_port_t *port);
int wendrel_socket_close(wendrel_socket_t socket);
/* Starts and ends the socket layer of a process that does not start it
 * itself (the Windows demonstration program calls WSAStartup on its own). */
int wendrel_socket_startup(void);
void wendrel_socket_cleanup(void);

#ifdef __cplusplus
}
#endif

#endif
