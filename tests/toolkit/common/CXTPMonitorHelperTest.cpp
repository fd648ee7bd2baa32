/*
 * Tests CXTPMonitorHelper's lookups of monitor and work rectangles for points, rectangles,
 * windows, monitor handles and the cursor. Bound to the library kFakeLibrary names, answers come
 * from its monitors. A monitor that cannot be read, a point off every monitor, or a null handle
 * gets the primary screen and the system work area. Bound to a library without the monitor
 * functions, or to one that is missing, the helper reports no binding and falls back on every
 * call. FakeLastMonitorFlags reads, through an export of that library, the flags of the last
 * lookup, so tests can check that no default monitor was asked for.
 */
#include "CXTPMonitorHelper.h"

#include "CWnd.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

namespace {

// The system work area, which is the fallback answer for work rectangles.
CRect WorkArea()
{
    CRect rcWork;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    return rcWork;
}

CRect Screen()
{
    // The primary screen as a rectangle at the origin, which is the fallback answer for monitor
    // rectangles.
    return CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

// The stand-in library's monitors (see FakeMonitors.cpp): the first two
// with work areas unlike their monitor areas and unlike the system's; the
// third cannot be read.
const char kFakeLibrary[] = "lantrove_fake_system.dll";
const CRect kFirstMonitor(0, 0, 640, 1024), kFirstWork(0, 0, 640, 1000);
const CRect kSecondMonitor(640, 0, 1280, 1024), kSecondWork(700, 24, 1280, 1024);

// The export is looked up on each call; if the module or export is missing, 0xFFFFFFFF is
// returned, which cannot match the expected 0.
DWORD FakeLastMonitorFlags()
{
    auto pfn = reinterpret_cast<DWORD (*)()>(
        reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleA(kFakeLibrary), "FakeLastMonitorFlags")));
    return pfn ? pfn() : 0xFFFFFFFF;
}

} // namespace

TEST(CXTPMonitorHelper, AnswersWithTheAreasOfTheMonitorFound)
{
    CXTPMonitorHelper helper(kFakeLibrary);
    ASSERT_TRUE(helper.IsMultiMonitorBound());
    // If the first work area equalled the system's, the fallback cases could pass by accident.
    ASSERT_NE(WorkArea(), kFirstWork);
    struct Case
    {
        const char* name;
        CPoint point;
        CRect rcMonitor, rcWork;
    };
    const Case cases[] = {
        {"first monitor", CPoint(100, 100), kFirstMonitor, kFirstWork},
        {"second monitor", CPoint(900, 500), kSecondMonitor, kSecondWork},
        {"unreadable monitor", CPoint(1500, 10), Screen(), WorkArea()},
        {"off every monitor", CPoint(-30000, -30000), Screen(), WorkArea()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(helper.GetMonitorRect(c.point), c.rcMonitor);
        EXPECT_EQ(helper.GetWorkRect(c.point), c.rcWork);
        // Flags of 0 are MONITOR_DEFAULTTONULL: the lookup asked for no monitor when none is
        // found, so each fallback was the helper's own doing.
        EXPECT_EQ(FakeLastMonitorFlags(), 0u);  // no default monitor
        const CRect rc(c.point, CSize(4, 4));
        EXPECT_EQ(helper.GetMonitorRect(&rc), c.rcMonitor);
        EXPECT_EQ(helper.GetWorkRect(&rc), c.rcWork);
        EXPECT_EQ(FakeLastMonitorFlags(), 0u);
    }
    // A rectangle over two monitors belongs to the one holding more of it.
    const CRect rcStraddling(600, 10, 700, 20);
    EXPECT_EQ(helper.GetWorkRect(&rcStraddling), kSecondWork);

    CWnd wnd;
    // A window at x = 800 lies wholly on the second monitor.
    ASSERT_TRUE(wnd.CreateEx(0, TestWindowClass(), "", WS_POPUP | WS_VISIBLE, 800, 100, 100, 100, nullptr, nullptr));
    EXPECT_EQ(helper.GetWorkRect(wnd.m_hWnd), kSecondWork);
    wnd.DestroyWindow();
    EXPECT_EQ(helper.GetWorkRect(static_cast<HWND>(nullptr)), WorkArea());

    ::SetCursorPos(900, 500);
    EXPECT_EQ(helper.GetWorkRectAtCursor(), kSecondWork);
    ::SetCursorPos(100, 100);
    EXPECT_EQ(helper.GetWorkRectAtCursor(), kFirstWork);
}

TEST(CXTPMonitorHelper, AnswersFromTheMonitorOrTheSingleScreen)
{
    // The default constructor binds the system's own monitor functions; the expectations assume
    // point (10, 10) lies on the primary screen.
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
    // The global helper is one object, returned on every call.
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
