#pragma once

#include "FrameworkTypes.h"

// The system's version record with named predicates (platform 1 is the
// Windows 95 family, 2 the NT family). The process-wide record comes from
// GetOSVersionInfo; tests build records of their own.
class CXTPOSVersionInfo : public OSVERSIONINFOA
{
public:
    // An empty record with its size field set.
    CXTPOSVersionInfo();
    CXTPOSVersionInfo(DWORD dwPlatformId, DWORD dwMajorVersion, DWORD dwMinorVersion);

    BOOL IsWin9x() const;
    BOOL IsWin95() const;
    BOOL IsWin98() const;
    BOOL IsWinNT4() const;
    BOOL IsWin2K() const;
    BOOL IsWinXP() const;
    BOOL IsWin2KOrLater() const;
    BOOL IsWinXPOrLater() const;
    bool IsWinXPOrLaterBool() const { return IsWinXPOrLater() != FALSE; }

    // The version of COMCTL32.DLL as major << 16 | minor, computed once;
    // 4.0 (0x40000) when it cannot be asked.
    static DWORD GetComCtlVersion();
    // The same question of any DLL, not cached.
    static DWORD GetDllVersion(LPCSTR lpszDllName);
};

// The process-wide record, filled by the system on first use.
CXTPOSVersionInfo* GetOSVersionInfo();
