/*
 * Answers which Windows release the process runs on and which common-controls version is present.
 * The record is an OSVERSIONINFOA whose constructor zeroes it and sets the size field, which
 * GetVersionExA needs before it fills the record. GetOSVersionInfo fills one record once and hands
 * out that same process-wide object. Each predicate compares only the platform, major and minor
 * fields, so a record built by hand answers exactly like one from the system. DLL versions come
 * from the DLL's exported DllGetVersion and are packed into one DWORD.
 */
#include "CXTPOSVersionInfo.h"

#include "CXTPDllHandle.h"

#include <shlwapi.h>

namespace {

const DWORD kPlatformWin9x = VER_PLATFORM_WIN32_WINDOWS;
const DWORD kPlatformNT = VER_PLATFORM_WIN32_NT;
const DWORD kFallbackVersion = 0x40000;

} // namespace

CXTPOSVersionInfo::CXTPOSVersionInfo()
{
    // Only the OSVERSIONINFOA base is cleared, through the base pointer. The size is set after
    // zeroing because GetVersionExA reads it to learn which structure it was given.
    ZeroMemory(static_cast<OSVERSIONINFOA*>(this), sizeof(OSVERSIONINFOA));
    dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
}

// Delegates to the default constructor, so the record is zeroed and sized before the three fields
// are set. Build number and service-pack text stay empty.
CXTPOSVersionInfo::CXTPOSVersionInfo(DWORD dwPlatform, DWORD dwMajor, DWORD dwMinor) : CXTPOSVersionInfo()
{
    dwPlatformId = dwPlatform;
    dwMajorVersion = dwMajor;
    dwMinorVersion = dwMinor;
}

BOOL CXTPOSVersionInfo::IsWin9x() const
{
    return dwPlatformId == kPlatformWin9x;
}

BOOL CXTPOSVersionInfo::IsWin95() const
{
    // Minors 0 to 9 of major 4 on the 9x platform count as Windows 95, while minor 10 is Windows
    // 98, so the two predicates never both hold.
    return IsWin9x() && dwMajorVersion == 4 && dwMinorVersion < 10;
}

BOOL CXTPOSVersionInfo::IsWin98() const
{
    return IsWin9x() && dwMajorVersion == 4 && dwMinorVersion == 10;
}

BOOL CXTPOSVersionInfo::IsWinNT4() const
{
    return dwPlatformId == kPlatformNT && dwMajorVersion == 4 && dwMinorVersion == 0;
}

BOOL CXTPOSVersionInfo::IsWin2K() const
{
    return dwPlatformId == kPlatformNT && dwMajorVersion == 5 && dwMinorVersion == 0;
}

BOOL CXTPOSVersionInfo::IsWinXP() const
{
    return dwPlatformId == kPlatformNT && dwMajorVersion == 5 && dwMinorVersion == 1;
}

BOOL CXTPOSVersionInfo::IsWin2KOrLater() const
{
    // The platform is compared with >=, so any platform id at or above the NT one qualifies; for
    // example platform 2 with major 6 gives TRUE.
    return dwPlatformId >= kPlatformNT && dwMajorVersion >= 5;
}

BOOL CXTPOSVersionInfo::IsWinXPOrLater() const
{
    // Any nonzero minor on major 5 counts, so 5.1 and 5.2 are included and 5.0 is not. Every major
    // above 5 is included.
    return dwPlatformId >= kPlatformNT && (dwMajorVersion > 5 || (dwMajorVersion == 5 && dwMinorVersion != 0));
}

DWORD CXTPOSVersionInfo::GetComCtlVersion()
{
    // Initialised on the first call only, so COMCTL32.DLL is queried once per process and later
    // calls return the stored value.
    static const DWORD s_dwVersion = GetDllVersion("COMCTL32.DLL");
    return s_dwVersion;
}

DWORD CXTPOSVersionInfo::GetDllVersion(LPCSTR lpszDllName)
{
    CXTPDllHandle dll(lpszDllName);
    // When the DllGetVersion export cannot be obtained, the fallback version is returned.
    auto pfnDllGetVersion = dll.GetProcAddress<HRESULT(CALLBACK*)(DLLVERSIONINFO*)>("DllGetVersion");
    if (!pfnDllGetVersion)
        return kFallbackVersion;
    DLLVERSIONINFO info = {};
    // cbSize must be set before the call because the DLL reads it to know which structure it
    // fills.
    info.cbSize = sizeof(info);
    if (FAILED(pfnDllGetVersion(&info)))
        return kFallbackVersion;
    // Only the low 16 bits of each part survive. For example, major 6 and minor 10 give 0x0006 <<
    // 16 | 0x000A = 0x6000A.
    DWORD dwVersion = static_cast<DWORD>(static_cast<SHORT>(info.dwMajorVersion)) << 16 | LOWORD(info.dwMinorVersion);
    // A zero result, such as a DLL reporting 0.0, is treated as unknown.
    return dwVersion ? dwVersion : kFallbackVersion;
}

CXTPOSVersionInfo* GetOSVersionInfo()
{
    // The lambda runs once, on the first call, and C++ guarantees that initialisation happens on
    // one thread only. If GetVersionExA fails, the record stays zeroed with platform 0, and every
    // predicate then answers FALSE.
    static CXTPOSVersionInfo s_info = [] {
        CXTPOSVersionInfo info;
        // Deprecated but exact for what it is asked here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        ::GetVersionExA(&info);
#pragma GCC diagnostic pop
        return info;
    }();
    return &s_info;
}
