#pragma once

// The Win32 types the framework speaks. On Windows they come from the system
// headers; in the portable build (no Windows headers) the same names are
// defined here with the widths Win32 gives them, so that portable code sees
// 32-bit LONG and DWORD and the same record layouts on every platform.

#include <cassert>

#ifdef _WIN32

#include <windows.h>
#include <wtypes.h>

#else

#include <cstdint>

typedef int BOOL;
#define TRUE 1
#define FALSE 0

typedef unsigned char BYTE;
typedef std::uint16_t WORD;
typedef std::uint32_t DWORD;
typedef std::int32_t LONG;
typedef std::uint32_t ULONG;
typedef short SHORT;
typedef unsigned short USHORT;
typedef int INT;
typedef unsigned int UINT;
typedef float FLOAT;
typedef long long LONGLONG;
typedef unsigned long long ULONGLONG;
typedef std::intptr_t INT_PTR;
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef std::uintptr_t DWORD_PTR;

typedef char CHAR;
typedef char TCHAR;
typedef char* LPSTR;
typedef char* LPTSTR;
typedef const char* LPCSTR;
typedef const char* LPCTSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BYTE* LPBYTE;

typedef DWORD COLORREF;

// Message parameters and results, and the two messages that command routing
// (CCmdTarget::OnCmdMsg) tells apart.
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
#define WM_NOTIFY 0x004E
#define WM_COMMAND 0x0111
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xFFFF))
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xFFFF))
#define MAKELONG(a, b) (static_cast<LONG>((static_cast<DWORD>(static_cast<WORD>(a))) | (static_cast<DWORD>(static_cast<WORD>(b)) << 16)))

struct POINT
{
    LONG x;
    LONG y;
};
typedef POINT* LPPOINT;

struct SIZE
{
    LONG cx;
    LONG cy;
};
typedef SIZE* LPSIZE;

struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

// Variant type codes used by the property exchange.
typedef unsigned short VARTYPE;
enum VARENUM
{
    VT_EMPTY = 0,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UI1 = 17,
    VT_LPSTR = 30
};

// One keyboard accelerator; a padding byte follows fVirt (6 bytes in all).
struct ACCEL
{
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
#define FVIRTKEY 0x01
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

#endif

#define ASSERT(f) assert(f)

#ifndef LANTROVE_PRINTF_FORMAT
#ifdef _WIN32
#define LANTROVE_PRINTF_FORMAT __MINGW_PRINTF_FORMAT
#else
#define LANTROVE_PRINTF_FORMAT printf
#endif
#endif
