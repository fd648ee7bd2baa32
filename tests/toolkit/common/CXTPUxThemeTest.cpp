/*
 * Tests CXTPUxTheme and CXTPDwmApi, each built on a function table created from a library name
 * and, for the theme, a common controls version. With a library name that does not exist, every
 * wrapped call returns a failure value and leaves its output arguments unchanged. With the test's
 * fake library, the wrappers return the fake's answers, and FakeCount reads counters the fake
 * keeps about the calls it received.
 */
#include "CXTPDwmApi.h"
#include "CXTPUxTheme.h"

#include <gtest/gtest.h>

namespace {

const char kFakeLibrary[] = "lantrove_fake_system.dll";

// Finds FakeCount only in a library already loaded in the process; returns -1 when the library or
// the export is absent.
LONG_PTR FakeCount(const char* lpszWhat)
{
    // GetProcAddress returns a generic function pointer, cast here to the export's signature.
    auto pfn = reinterpret_cast<LONG_PTR (*)(const char*)>(
        reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleA(kFakeLibrary), "FakeCount")));
    return pfn ? pfn(lpszWhat) : -1;
}

} // namespace

TEST(CXTPUxTheme, WithoutTheLibraryEveryCallFails)
{
    // The first argument names a library that does not exist.
    CXTPUxThemeFunctions missing("lantrove_no_such_library.dll", 0x60000);
    CXTPUxTheme theme(&missing);
    EXPECT_EQ(theme.OpenThemeData(nullptr, L"BUTTON"), nullptr);
    EXPECT_EQ(theme.GetThemeHandle(), nullptr);
    RECT rc = {0, 0, 1, 1};
    COLORREF color = 0x777777;
    EXPECT_EQ(theme.DrawThemeBackground(nullptr, 1, 1, &rc, nullptr), E_FAIL);
    EXPECT_EQ(theme.DrawThemeTextEx(nullptr, 1, 1, L"x", 1, 0, &rc, nullptr), E_FAIL);
    EXPECT_EQ(theme.GetThemeColor(1, 1, 1, &color), E_FAIL);
    // A failed call leaves the colour argument as it was.
    EXPECT_EQ(color, 0x777777u);
    EXPECT_FALSE(theme.GetThemeSysBool(1));
    WCHAR name[8];
    EXPECT_EQ(theme.GetCurrentThemeName(name, 8, name, 8, name, 8), E_FAIL);
    EXPECT_FALSE(theme.IsAppThemed());
    EXPECT_FALSE(theme.IsThemeActive());
    EXPECT_FALSE(theme.IsVisualStylesActive());
    HDC hPaintDC = nullptr;
    EXPECT_EQ(theme.BeginBufferedPaint(nullptr, &rc, BPBF_DIB, nullptr, &hPaintDC), nullptr);
    theme.EndBufferedPaint(nullptr, TRUE);
    // With no theme open, closing reports 0.
    EXPECT_EQ(theme.CloseThemeData(), 0);
}

TEST(CXTPUxTheme, OneThemeOpenPerWrapper)
{
    CXTPUxThemeFunctions fake(kFakeLibrary, 0x60000);
    // The close counter lives in the fake library and survives from test to test, so it is
    // compared with its value at the start.
    LONG_PTR nClosedBefore = FakeCount("closed");
    {
        CXTPUxTheme theme(&fake);
        EXPECT_FALSE(theme.IsAppThemed());  // a fresh wrapper, even though the system is themed
        HTHEME hFirst = theme.OpenThemeData(nullptr, L"TOOLBAR");
        ASSERT_NE(hFirst, nullptr);
        EXPECT_TRUE(theme.IsAppThemed());
        // Opening a second theme closes the first: one more close, and the last handle closed is
        // hFirst.
        HTHEME hSecond = theme.OpenThemeData(nullptr, L"REBAR");
        EXPECT_NE(hSecond, hFirst);
        EXPECT_EQ(FakeCount("closed"), nClosedBefore + 1);
        EXPECT_EQ(FakeCount("lastClosed"), reinterpret_cast<LONG_PTR>(hFirst));
        COLORREF color = 0;
        EXPECT_EQ(theme.GetThemeColor(1, 1, 1, &color), S_OK);
        // The fake's colour for any part and state.
        EXPECT_EQ(color, RGB(1, 2, 3));
    }
    EXPECT_EQ(FakeCount("closed"), nClosedBefore + 2);  // the destructor closes the second
}

TEST(CXTPUxTheme, VisualStylesNeedCommonControlsSix)
{
    // With version 0x50052 the theme is active but visual styles are not.
    CXTPUxThemeFunctions version5(kFakeLibrary, 0x50052);
    CXTPUxTheme theme5(&version5);
    EXPECT_TRUE(theme5.IsThemeActive());
    EXPECT_FALSE(theme5.IsVisualStylesActive());

    CXTPUxThemeFunctions version6(kFakeLibrary, 0x60000);
    CXTPUxTheme theme6(&version6);
    EXPECT_TRUE(theme6.IsVisualStylesActive());
}

TEST(CXTPDwmApi, MissingCompositionIsNotHandled)
{
    CXTPDwmFunctions missing("lantrove_no_such_library.dll");
    CXTPDwmApi dwm(&missing);
    // Set beforehand to show the failing call leaves it untouched.
    LRESULT lResult = 7;
    // Not E_FAIL: a non-zero answer would read as "handled".
    EXPECT_EQ(dwm.DwmDefWindowProc(nullptr, WM_NCHITTEST, 0, 0, &lResult), FALSE);
    EXPECT_EQ(lResult, 7);
    // The frame call has no BOOL form and fails with E_FAIL.
    EXPECT_EQ(dwm.DwmExtendFrameIntoClientArea(nullptr, 1, 2, 3, 4), E_FAIL);

    CXTPDwmFunctions fake(kFakeLibrary);
    CXTPDwmApi fakeDwm(&fake);
    // The fake handles the message and writes 42 as its result.
    EXPECT_EQ(fakeDwm.DwmDefWindowProc(nullptr, WM_NCHITTEST, 0, 0, &lResult), TRUE);
    EXPECT_EQ(lResult, 42);
    EXPECT_EQ(fakeDwm.DwmExtendFrameIntoClientArea(nullptr, 1, 2, 3, 4), S_OK);
    // The margins reach the fake in order: left 1 and bottom 4.
    EXPECT_EQ(FakeCount("marginsLeft"), 1);
    EXPECT_EQ(FakeCount("marginsBottom"), 4);
}
