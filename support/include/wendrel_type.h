/* Types of the wendrel support library, included by every generated header. */
#ifndef WENDREL_TYPE_H
#define WENDREL_TYPE_H

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/types.h>
#endif

typedef long long wendrel_int64_t;
typedef unsigned long long wendrel_uint64_t;

#ifdef _WIN32
typedef SOCKET wendrel_socket_t;
#else
typedef int wendrel_socket_t;
#endif

typedef unsigned short wendrel_port_t;

/* In/out length of a datagram receive. The generated code passes the address
 * of an int, so it has the size of int. */
typedef int wendrel_size_t;

/* Time-out units per second of the send and receive functions: they wait in
 * milliseconds, so that the generated code's int product of seconds and units
 * holds time-outs of days. */
#define WENDREL_USEC_PER_SEC 1000

/* Generated headers write the integer type names of a design as stored;
 * this makes "signed int64" and "unsigned int64" name 8-byte integers. */
#ifndef int64
#define int64 long long
#endif

/* The calling-convention and export words of generated prototypes. Unix
 * targets' headers make them empty themselves; these cover a Windows target's
 * code built with gcc, and mingw, which knows only __declspec. The empty
 * forms are spelled as a Unix header spells them, so that the header's
 * definitions, which a generated source reads after this file, repeat these
 * instead of redefining them. */
#ifdef _WIN32
#if !defined(_MSC_VER) && !defined(_declspec)
#define _declspec(x) __declspec(x)
#endif
#else
#ifndef WINAPI
#define WINAPI
#endif
#ifndef _declspec
#define _declspec(dllexport)
#endif
#endif

#endif
