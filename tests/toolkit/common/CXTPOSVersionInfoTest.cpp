/*
 * Checks the Windows version predicates of CXTPOSVersionInfo on records built from a platform id,
 * major and minor number, then the process-wide record from GetOSVersionInfo and the DLL version
 * queries. The table test needs no real system. The other two tests depend on running on an
 * NT-family system of XP or later, and on the test DLLs being loadable by name.
 */
#include "CXTPOSVersionInfo.h"

#include <gtest/gtest.h>

TEST(CXTPOSVersionInfo, PredicatesOnInjectedRecords)
{
    struct Case
    {
        DWORD dwPlatform, dwMajor, dwMinor;
        BOOL b9x, b95, b98, bNT4, b2K, bXP, b2KOrLater, bXPOrLater;
    };
    // Platform 1 is the 9x family and 2 the NT family. Version 4.3 still counts as 95, and 4.90 is
    // 9x without a named release. Every NT version from 5.0 up, 10.0 included, is 2000 or later.
    const Case cases[] = {
        {1, 4, 0, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE},    // Windows 95
        {1, 4, 3, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE},
        {1, 4, 10, TRUE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE},   // Windows 98
        {1, 4, 90, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE},  // Windows Me
        {2, 4, 0, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE},   // NT 4
        {2, 5, 0, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, TRUE, FALSE},    // 2000
        {2, 5, 1, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, TRUE, TRUE},     // XP
        {2, 5, 2, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, TRUE},    // Server 2003
        {2, 6, 0, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, TRUE},    // Vista
        {2, 10, 0, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, TRUE},
    };
    for (const Case& c : cases)
    {
        CXTPOSVersionInfo info(c.dwPlatform, c.dwMajor, c.dwMinor);
        SCOPED_TRACE(testing::Message() << c.dwPlatform << " " << c.dwMajor << "." << c.dwMinor);
        EXPECT_EQ(info.IsWin9x(), c.b9x);
        EXPECT_EQ(info.IsWin95(), c.b95);
        EXPECT_EQ(info.IsWin98(), c.b98);
        EXPECT_EQ(info.IsWinNT4(), c.bNT4);
        EXPECT_EQ(info.IsWin2K(), c.b2K);
        EXPECT_EQ(info.IsWinXP(), c.bXP);
        EXPECT_EQ(info.IsWin2KOrLater(), c.b2KOrLater);
        EXPECT_EQ(info.IsWinXPOrLater(), c.bXPOrLater);
        // The bool form must agree with the BOOL form on each row.
        EXPECT_EQ(info.IsWinXPOrLaterBool(), c.bXPOrLater != FALSE);
    }
}

TEST(CXTPOSVersionInfo, ProcessRecordIsFilledOnce)
{
    CXTPOSVersionInfo* pInfo = GetOSVersionInfo();
    // Each call returns the same object, so the record is filled once per process.
    EXPECT_EQ(pInfo, GetOSVersionInfo());
    EXPECT_EQ(pInfo->dwOSVersionInfoSize, sizeof(OSVERSIONINFOA));
    EXPECT_EQ(pInfo->dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    EXPECT_TRUE(pInfo->IsWinXPOrLater());
}

TEST(CXTPOSVersionInfo, DllVersions)
{
    // Versions pack the major number in the high word and the minor number in the low word:
    // 0x40000 is 4.0, and 0x50052 is major 5 with minor 0x52.
    EXPECT_EQ(CXTPOSVersionInfo::GetDllVersion("lantrove_fake_system.dll"), 0x50052u);
    // No DllGetVersion, or no DLL at all: version 4.0.
    EXPECT_EQ(CXTPOSVersionInfo::GetDllVersion("lantrove_test_resources.dll"), 0x40000u);
    EXPECT_EQ(CXTPOSVersionInfo::GetDllVersion("lantrove_no_such_library.dll"), 0x40000u);
    DWORD dwComCtl = CXTPOSVersionInfo::GetComCtlVersion();
    EXPECT_GE(dwComCtl, 0x40000u);
    // A second call gives the same value.
    EXPECT_EQ(CXTPOSVersionInfo::GetComCtlVersion(), dwComCtl);
    // The copy loaded to ask was released again.
    EXPECT_EQ(::GetModuleHandleA("lantrove_test_resources.dll"), nullptr);
}
