#include "CXTPMonitorHelper.h"

#include <gtest/gtest.h>

namespace {

CRect WorkArea()
{
    CRect rcWork;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    return rcWork;
}

CRect Screen()
{
    return CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

} // namespace

TEST(CXTPMonitorHelper, AnswersFromTheMonitorOrTheSingleScreen)
{
    CXTPMonitorHelper helper;
    ASSERT_TRUE(helper.IsMultiMonitorBound());
    const CPoint inside(10, 10), outside(-30000, -30000);
    const CRect rcInside(5, 5, 20, 20), rcOutside(-30000, -30000, -29990, -29990);
    EXPECT_EQ(helper.GetMonitorRect(inside), Screen());
    EXPECT_EQ(helper.GetWorkRect(inside), WorkArea());
    EXPECT_EQ(helper.GetWorkRect(&rcInside), WorkArea());
    EXPECT_EQ(helper.GetMonitorRect(&rcInside), Screen());
    // Off every monitor, or no window: the fallbacks.
    EXPECT_EQ(helper.GetWorkRect(outside), WorkArea());
    EXPECT_EQ(helper.GetWorkRect(&rcOutside), WorkArea());
    EXPECT_EQ(helper.GetMonitorRect(outside), Screen());
    EXPECT_EQ(helper.GetWorkRect(static_cast<HWND>(nullptr)), WorkArea());
    EXPECT_EQ(helper.GetWorkRect(static_cast<HMONITOR>(nullptr)), WorkArea());
    EXPECT_EQ(helper.GetMonitorRect(static_cast<HMONITOR>(nullptr)), Screen());
    EXPECT_EQ(helper.GetWorkRectAtCursor(), WorkArea());
    EXPECT_EQ(GetMonitorHelper(), GetMonitorHelper());
}

TEST(CXTPMonitorHelper, MissingFunctionsFallBackToTheSingleScreen)
{
    // A library without the monitor functions, and no library at all.
    for (const char* lpszLibrary : {"kernel32.dll", "lantrove_no_such_library.dll"})
    {
        CXTPMonitorHelper helper(lpszLibrary);
        EXPECT_FALSE(helper.IsMultiMonitorBound()) << lpszLibrary;
        EXPECT_EQ(helper.GetWorkRect(CPoint(10, 10)), WorkArea());
        EXPECT_EQ(helper.GetMonitorRect(CPoint(10, 10)), Screen());
        EXPECT_EQ(helper.GetWorkRect(::GetDesktopWindow()), WorkArea());
        EXPECT_EQ(helper.GetWorkRectAtCursor(), WorkArea());
    }
}
