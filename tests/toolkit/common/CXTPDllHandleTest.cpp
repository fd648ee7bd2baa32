/*
 * Checks the two ownership modes of CXTPDllHandle. A module already in the process is only
 * attached and never freed, while one the handle loaded itself is unloaded on destruction, on
 * Release, and when Attach switches to another module. A library that cannot be found leaves the
 * handle empty in modeNone.
 */
#include "CXTPDllHandle.h"

#include <gtest/gtest.h>

namespace {

const char kLibrary[] = "lantrove_test_resources.dll";

bool IsLoaded(const char* lpszName)
{
    // GetModuleHandleA adds no reference, so asking does not change whether the module stays
    // loaded.
    return ::GetModuleHandleA(lpszName) != nullptr;
}

} // namespace

TEST(CXTPDllHandle, AttachedModulesAreNeverFreed)
{
    CXTPDllHandle kernel("kernel32.dll");
    EXPECT_EQ(kernel.GetMode(), CXTPDllHandle::modeAttached);
    EXPECT_EQ(kernel.GetName(), "kernel32.dll");
    EXPECT_NE(kernel.GetProcAddress<void (*)()>("GetTickCount"), nullptr);
    kernel.Release();
    EXPECT_EQ(kernel.GetModule(), nullptr);
    EXPECT_TRUE(kernel.GetName().IsEmpty());
    EXPECT_TRUE(IsLoaded("kernel32.dll"));

    // Loaded here first, so the handle below only attaches; once this reference is freed the
    // module is gone, showing the handle kept none.
    HMODULE hLoaded = ::LoadLibraryA(kLibrary);
    {
        CXTPDllHandle attached(kLibrary);
        EXPECT_EQ(attached.GetMode(), CXTPDllHandle::modeAttached);
    }
    EXPECT_TRUE(IsLoaded(kLibrary));
    ::FreeLibrary(hLoaded);
    EXPECT_FALSE(IsLoaded(kLibrary));
}

TEST(CXTPDllHandle, LoadedModulesAreFreedOnEveryWayOut)
{
    {
        CXTPDllHandle loaded(kLibrary);
        EXPECT_EQ(loaded.GetMode(), CXTPDllHandle::modeLoaded);
        EXPECT_TRUE(IsLoaded(kLibrary));
    }
    EXPECT_FALSE(IsLoaded(kLibrary));

    CXTPDllHandle holder;
    EXPECT_TRUE(holder.Load(kLibrary));
    EXPECT_TRUE(holder.Attach("kernel32.dll"));  // frees the loaded one first
    EXPECT_FALSE(IsLoaded(kLibrary));
    EXPECT_TRUE(holder.Load(kLibrary));
    holder.Release();
    EXPECT_FALSE(IsLoaded(kLibrary));

    CXTPDllHandle missing("lantrove_no_such_library.dll");
    EXPECT_EQ(missing.GetModule(), nullptr);
    EXPECT_EQ(missing.GetMode(), CXTPDllHandle::modeNone);
    EXPECT_EQ(missing.GetProcAddress<void (*)()>("Anything"), nullptr);
}
