#include "AfxWindowMessages.h"
#include "CControlBar.h"
#include "CHandleMap.h"
#include "CMDIFrameWnd.h"
#include "CMiniFrameWnd.h"
#include "FrameworkTestHelpers.h"
#include "TestTimeLimit.h"
#include "resources/FrameworkTestIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// A bar of a fixed thickness that paints itself in one colour and counts
// its idle updates.
class CTestBar : public CControlBar
{
public:
    CTestBar(int nThickness, COLORREF crFill) : m_nThickness(nThickness), m_crFill(crFill) {}

    BOOL Create(CWnd* pParent, DWORD dwBarStyle, UINT nID)
    {
        m_dwStyle = dwBarStyle;
        return CreateEx(0, TestWindowClass(), nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, nID);
    }
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override
    {
        return bHorz ? CSize(bStretch ? 32767 : 100, m_nThickness) : CSize(m_nThickness, bStretch ? 32767 : 100);
    }
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override { ++m_nUpdates; }
    CRect Placement() const
    {
        CRect rect;
        GetWindowRect(rect);
        GetParent()->ScreenToClient(rect);
        return rect;
    }

    int m_nUpdates = 0;

protected:
    void OnPaint()
    {
        CPaintDC dc(this);
        CRect rect;
        GetClientRect(rect);
        dc.FillSolidRect(rect, m_crFill);
        dc.Draw3dRect(rect, RGB(255, 255, 255), RGB(0, 0, 0));
    }
    DECLARE_MESSAGE_MAP()

private:
    int m_nThickness;
    COLORREF m_crFill;
};

BEGIN_MESSAGE_MAP(CTestBar, CControlBar)
    ON_WM_PAINT()
END_MESSAGE_MAP()

// A frame created without a menu, so that its client area is exactly what
// the test asks for.
CMDIFrameWnd* NewFrame()
{
    CMDIFrameWnd* pFrame = new CMDIFrameWnd;
    if (!pFrame->Create(nullptr, "Layout", WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN, CRect(0, 0, 400, 300)))
        return nullptr;
    return pFrame;
}

void SetClientSize(CWnd* pWnd, int cx, int cy)
{
    CRect rect(0, 0, cx, cy);
    ::AdjustWindowRectEx(rect, pWnd->GetStyle(), FALSE, pWnd->GetExStyle());
    pWnd->SetWindowPos(nullptr, 20, 20, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

TEST(CFrameWnd, BarsTakeTheEdgesInZOrderAndTheMDIClientGetsTheRest)
{
    CMDIFrameWnd* pFrame = NewFrame();
    ASSERT_NE(pFrame, nullptr);
    // Laid out in Z order, which is the order they were made in: status,
    // bottom, right, left, top.
    CTestBar status(20, RGB(200, 200, 200));
    CTestBar bottom(18, RGB(0, 160, 0));
    CTestBar right(24, RGB(0, 0, 200));
    CTestBar left(30, RGB(200, 0, 0));
    CTestBar top(26, RGB(200, 200, 0));
    ASSERT_TRUE(status.Create(pFrame, CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    ASSERT_TRUE(bottom.Create(pFrame, CBRS_BOTTOM, 0xE81E));
    ASSERT_TRUE(right.Create(pFrame, CBRS_RIGHT, 0xE81D));
    ASSERT_TRUE(left.Create(pFrame, CBRS_LEFT, 0xE81C));
    ASSERT_TRUE(top.Create(pFrame, CBRS_TOP, AFX_IDW_TOOLBAR));
    EXPECT_EQ(pFrame->m_listControlBars.size(), 5u);
    pFrame->ShowWindow(SW_SHOWNOACTIVATE);

    struct Case
    {
        int cx, cy;
        CRect top, left, right, bottom, status, client;
    };
    const Case cases[] = {
        {400, 300, {30, 0, 376, 26}, {0, 0, 30, 262}, {376, 0, 400, 262}, {0, 262, 400, 280}, {0, 280, 400, 300},
         {30, 26, 376, 262}},
        {200, 150, {30, 0, 176, 26}, {0, 0, 30, 112}, {176, 0, 200, 112}, {0, 112, 200, 130}, {0, 130, 200, 150},
         {30, 26, 176, 112}},
        // Smaller than the bars: each takes what is left, the client nothing.
        {60, 50, {30, 0, 36, 12}, {0, 0, 30, 12}, {36, 0, 60, 12}, {0, 12, 60, 30}, {0, 30, 60, 50},
         {30, 12, 36, 12}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.cx << "x" << test.cy);
        SetClientSize(pFrame, test.cx, test.cy);
        pFrame->RecalcLayout();
        EXPECT_EQ(RectText(top.Placement()), RectText(test.top));
        EXPECT_EQ(RectText(left.Placement()), RectText(test.left));
        EXPECT_EQ(RectText(right.Placement()), RectText(test.right));
        EXPECT_EQ(RectText(bottom.Placement()), RectText(test.bottom));
        EXPECT_EQ(RectText(status.Placement()), RectText(test.status));
        CRect client;
        ::GetWindowRect(pFrame->m_hWndMDIClient, client);
        pFrame->ScreenToClient(client);
        EXPECT_EQ(RectText(client), RectText(test.client));
        if (test.cx == 400)
        {
            pFrame->UpdateWindow();
            ::RedrawWindow(*pFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            WriteWindowPng(*pFrame, "frame-bars-layout.png");
        }
    }

    // A bar hidden later (at idle time) gives its edge back.
    GetTestThread()->m_pMainWnd = pFrame;
    SetClientSize(pFrame, 400, 300);
    pFrame->ShowControlBar(&left, FALSE, TRUE);
    EXPECT_TRUE(left.IsWindowVisible());
    ::PostMessageA(*pFrame, WM_NULL, 0, 0);
    PumpUntilIdle();
    ::PostMessageA(*pFrame, WM_NULL, 0, 0);
    PumpUntilIdle();
    EXPECT_FALSE(left.IsWindowVisible());
    EXPECT_EQ(RectText(top.Placement()), RectText(CRect(0, 0, 376, 26)));
    EXPECT_EQ(RectText(bottom.Placement()), RectText(CRect(0, 262, 400, 280)));
    EXPECT_GT(top.m_nUpdates, 0);
    EXPECT_EQ(left.m_nUpdates, 0);  // hidden bars are not updated
    GetTestThread()->m_pMainWnd = nullptr;
    pFrame->DestroyWindow();
    PumpUntilIdle();
}

TEST(CFrameWnd, RecalcLayoutDuringALayoutIsIgnored)
{
    CMDIFrameWnd* pFrame = NewFrame();
    ASSERT_NE(pFrame, nullptr);
    // A bar that asks for a new layout while it is being laid out.
    class CReentrantBar : public CTestBar
    {
    public:
        CReentrantBar() : CTestBar(10, 0) {}
        CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override
        {
            ++m_nCalls;
            static_cast<CFrameWnd*>(GetParent())->RecalcLayout();
            return CTestBar::CalcFixedLayout(bStretch, bHorz);
        }
        int m_nCalls = 0;
    } bar;
    ASSERT_TRUE(bar.Create(pFrame, CBRS_TOP, AFX_IDW_TOOLBAR));
    bar.m_nCalls = 0;
    pFrame->RecalcLayout();
    EXPECT_EQ(bar.m_nCalls, 1);
    pFrame->DestroyWindow();
    PumpUntilIdle();
}

namespace {

int g_nForeignIdleUpdates = 0;

LRESULT CALLBACK ForeignProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_IDLEUPDATECMDUI)
        ++g_nForeignIdleUpdates;
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

class CCountingWnd : public CWnd
{
public:
    int m_nIdleUpdates = 0;

protected:
    LRESULT OnIdleUpdate(WPARAM wParam, LPARAM)
    {
        if (wParam)
            ++m_nIdleUpdates;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingWnd, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
END_MESSAGE_MAP()

} // namespace

TEST(CFrameWnd, OneMessageEarnsOneIdleUpdateOfThePermanentDescendantsOnly)
{
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Idle", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200)));
    CCountingWnd child;
    CCountingWnd grandchild;
    ASSERT_TRUE(child.Create(TestWindowClass(), "", WS_VISIBLE, CRect(0, 0, 100, 100), pFrame, 1));
    ASSERT_TRUE(grandchild.Create(TestWindowClass(), "", WS_VISIBLE, CRect(0, 0, 50, 50), &child, 2));
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ForeignProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "LantroveForeignTestWindow";
    AfxRegisterClass(&wc);
    HWND hForeign = ::CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, child.m_hWnd,
                                      nullptr, wc.hInstance, nullptr);
    ASSERT_NE(hForeign, nullptr);
    GetTestThread()->m_pMainWnd = pFrame;
    PumpUntilIdle();

    grandchild.m_nIdleUpdates = 0;
    child.m_nIdleUpdates = 0;
    g_nForeignIdleUpdates = 0;
    CWnd::FromHandle(hForeign);  // a temporary object
    EXPECT_GT(AfxGetHandleMapState()->m_windows.GetCount(), 0u);
    ::PostMessageA(*pFrame, WM_NULL, 0, 0);
    PumpUntilIdle();
    EXPECT_EQ(grandchild.m_nIdleUpdates, 1);
    EXPECT_EQ(child.m_nIdleUpdates, 1);
    EXPECT_EQ(g_nForeignIdleUpdates, 0);
    EXPECT_EQ(AfxGetHandleMapState()->m_windows.GetCount(), 0u);

    // Messages that do not count start no idle pass.
    ::PostMessageA(*pFrame, WM_PAINT, 0, 0);
    PumpUntilIdle();
    EXPECT_EQ(grandchild.m_nIdleUpdates, 1);

    GetTestThread()->m_pMainWnd = nullptr;
    pFrame->DestroyWindow();
    PumpUntilIdle();
}

namespace {

// A status bar stand-in: a static control with the status bar's id.
class CStatusLine : public CControlBar
{
};

} // namespace

TEST(CFrameWnd, PromptsReachTheStatusBarAndReadyComesBack)
{
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Prompts", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200)));
    CStatusLine status;
    ASSERT_TRUE(status.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 180, 300, 200), pFrame,
                                AFX_IDW_STATUS_BAR));
    struct Case
    {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* text;
    };
    static const char kOwnText[] = "Own text";
    const Case cases[] = {
        {"the text before the newline", WM_SETMESSAGESTRING, ID_TEST_FIRST, 0, "The first command"},
        {"a text without newline", WM_SETMESSAGESTRING, ID_TEST_SECOND, 0, "The second command"},
        {"a text of its own", WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(kOwnText), "Own text"},
        {"idle", WM_POPMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0, "Ready"},
        {"a menu closing", WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0, "Ready"},
        {"a menu item", WM_MENUSELECT, MAKEWPARAM(ID_TEST_FIRST, MF_STRING), 1, "The first command"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        pFrame->SendMessage(test.message, test.wParam, test.lParam);
        CString text;
        status.GetWindowText(text);
        EXPECT_STREQ(text, test.text);
    }
    pFrame->DestroyWindow();
    PumpUntilIdle();
}

TEST(CFrameWnd, KeyIndicatorsFollowTheToggleKeys)
{
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Keys", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100)));
    ::SetForegroundWindow(*pFrame);
    for (UINT nID : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL})
    {
        SCOPED_TRACE(nID);
        int nKey = nID == ID_INDICATOR_CAPS ? VK_CAPITAL : nID == ID_INDICATOR_NUM ? VK_NUMLOCK : VK_SCROLL;
        for (int nPress = 0; nPress < 2; ++nPress)
        {
            CTestCmdUI state;
            state.m_nID = nID;
            state.DoUpdate(pFrame, TRUE);
            EXPECT_EQ(state.m_bEnabled, (::GetKeyState(nKey) & 1) != 0);
            TypeKeys({static_cast<WORD>(nKey)});
            PumpUntilIdle();
        }
    }
    pFrame->DestroyWindow();
    PumpUntilIdle();
}

namespace {

// A mini frame that records what reaches the system's own handling: the
// caption state of each WM_NCACTIVATE, the hit test of each click on the
// frame, and the system-menu key. Clicks and the menu key stop there, so
// that no modal move or menu loop starts.
class CRecordingMiniFrame : public CMiniFrameWnd
{
public:
    std::vector<WPARAM> m_ncActivations;
    std::vector<WPARAM> m_ncClicks;
    int m_nKeyMenus = 0;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message)
        {
        case WM_NCACTIVATE:
            m_ncActivations.push_back(wParam);
            break;
        case WM_NCLBUTTONDOWN:
            m_ncClicks.push_back(wParam);
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_KEYMENU)
            {
                ++m_nKeyMenus;
                return 0;
            }
            break;
        }
        return CMiniFrameWnd::DefWindowProc(message, wParam, lParam);
    }
};

} // namespace

// A mini frame is a tool window owned by its frame. With MFS_SYNCACTIVE its
// caption follows the owner's through WM_FLOATSTATUS and stays active while
// the owner is; with MFS_BLOCKSYSMENU a click on the system-menu box drags
// instead and the menu key opens nothing. The messages are sent directly:
// no activation by the window manager is waited for.
TEST(CMiniFrameWnd, ToolWindowKeptInStepWithItsOwner)
{
    CFrameWnd* pOwner = new CFrameWnd;
    ASSERT_TRUE(pOwner->Create(nullptr, "Owner", WS_POPUP | WS_CAPTION, CRect(0, 0, 200, 200)));
    struct Case
    {
        const char* name;
        DWORD dwMiniStyle;
        std::vector<WPARAM> ncActivations;  // owner active, own deactivation, owner inactive, own deactivation
        WPARAM nClickHit;                   // what a click on the system-menu box becomes
        int nKeyMenus;
    };
    const Case cases[] = {
        {"synchronised, blocked system menu, thick frame", MFS_SYNCACTIVE | MFS_BLOCKSYSMENU | MFS_THICKFRAME,
         {TRUE, TRUE, FALSE, FALSE}, HTCAPTION, 0},
        {"plain", 0, {FALSE, FALSE}, HTSYSMENU, 1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CRecordingMiniFrame* pMini = new CRecordingMiniFrame;
        ASSERT_TRUE(pMini->Create(nullptr, "Mini", WS_CAPTION | WS_SYSMENU | test.dwMiniStyle, CRect(10, 10, 110, 90),
                                  pOwner));
        EXPECT_EQ(pMini->m_dwMiniStyle, test.dwMiniStyle);
        EXPECT_EQ(pMini->GetStyle() & 0x0000FF00, 0u) << "no mini-frame bit reaches the window style";
        EXPECT_TRUE(pMini->GetStyle() & WS_POPUP);
        EXPECT_EQ((pMini->GetStyle() & WS_THICKFRAME) != 0, (test.dwMiniStyle & MFS_THICKFRAME) != 0);
        EXPECT_TRUE(pMini->GetExStyle() & WS_EX_TOOLWINDOW);
        EXPECT_EQ(::GetWindow(*pMini, GW_OWNER), pOwner->m_hWnd);

        pMini->m_ncActivations.clear();
        pOwner->SendMessage(WM_NCACTIVATE, TRUE);
        pMini->SendMessage(WM_NCACTIVATE, FALSE);
        pOwner->SendMessage(WM_NCACTIVATE, FALSE);
        pMini->SendMessage(WM_NCACTIVATE, FALSE);
        EXPECT_EQ(pMini->m_ncActivations, test.ncActivations);

        pMini->SendMessage(WM_NCLBUTTONDOWN, HTSYSMENU, MAKELPARAM(15, 15));
        EXPECT_EQ(pMini->m_ncClicks, std::vector<WPARAM>{test.nClickHit});
        pMini->SendMessage(WM_SYSCOMMAND, SC_KEYMENU, ' ');
        EXPECT_EQ(pMini->m_nKeyMenus, test.nKeyMenus);

        if (test.dwMiniStyle & MFS_SYNCACTIVE)
        {
            // The owner's enabled state is passed on too.
            pMini->SendMessage(WM_FLOATSTATUS, FS_DISABLE);
            EXPECT_FALSE(pMini->IsWindowEnabled());
            pMini->SendMessage(WM_FLOATSTATUS, FS_ENABLE);
            EXPECT_TRUE(pMini->IsWindowEnabled());
        }
        pMini->DestroyWindow();  // deletes the object
    }
    pOwner->DestroyWindow();
    PumpUntilIdle();
}

namespace {

// Popups that take WM_FLOATSTATUS as floating bars do: they hide for
// FS_DEACTIVATE and show for FS_ACTIVATE, which moves them in the z-order.
// While one is told, it may ask its frame for another notification.
std::vector<std::pair<HWND, WPARAM>> g_floatStatus;
CFrameWnd* g_pNotifyAgain = nullptr;

LRESULT CALLBACK FloatingPopupProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg != WM_FLOATSTATUS)
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    g_floatStatus.emplace_back(hWnd, wParam);
    ::ShowWindow(hWnd, (wParam & FS_DEACTIVATE) ? SW_HIDE : SW_SHOWNA);
    if (CFrameWnd* pFrame = g_pNotifyAgain)
    {
        g_pNotifyAgain = nullptr;
        pFrame->NotifyFloatingWindows(FS_ACTIVATE);
    }
    return 0;
}

} // namespace

// Each popup the frame owns is told once, however telling it moves it in
// the z-order; a notification asked for meanwhile follows, once.
TEST(CFrameWnd, FloatingWindowsAreEachToldOnceAndANotificationAskedMeanwhileFollows)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FloatingPopupProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "LantroveFloatingPopup";
    ::RegisterClassA(&wc);
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
    ::SetForegroundWindow(pFrame->GetSafeHwnd());
    // Shown without activation, as floating bars are: the frame stays the
    // active window whatever the popups do.
    std::vector<HWND> popups;
    for (int i = 0; i < 3; ++i)
    {
        popups.push_back(::CreateWindowExA(WS_EX_TOOLWINDOW, wc.lpszClassName, "", WS_POPUP, 20 + 40 * i, 20, 30, 30,
                                           pFrame->GetSafeHwnd(), nullptr, wc.hInstance, nullptr));
        ::ShowWindow(popups.back(), SW_SHOWNA);
    }
    PumpUntilIdle();
    g_floatStatus.clear();
    // Each popup told once with each of the flags, in order of the passes.
    auto toldOnceEach = [&](std::vector<WPARAM> passes) {
        std::map<WPARAM, std::vector<HWND>> told;
        std::vector<WPARAM> order;
        for (const auto& [hWnd, flags] : g_floatStatus)
        {
            if (order.empty() || order.back() != flags)
                order.push_back(flags);
            told[flags].push_back(hWnd);
        }
        EXPECT_EQ(passes, order);
        for (WPARAM flags : passes)
        {
            std::vector<HWND> each = told[flags];
            std::sort(each.begin(), each.end());
            std::vector<HWND> expected = popups;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(expected, each) << "flags " << flags;
        }
        g_floatStatus.clear();
    };
    {
        CHangGuard guard("telling the floating popups", std::chrono::seconds(60));
        pFrame->NotifyFloatingWindows(FS_DEACTIVATE);
        toldOnceEach({FS_DEACTIVATE});
        for (HWND hWnd : popups)
            EXPECT_FALSE(::IsWindowVisible(hWnd));

        g_pNotifyAgain = pFrame;
        pFrame->NotifyFloatingWindows(FS_DEACTIVATE);
        toldOnceEach({FS_DEACTIVATE, FS_ACTIVATE});
        for (HWND hWnd : popups)
            EXPECT_TRUE(::IsWindowVisible(hWnd));
    }
    for (HWND hWnd : popups)
        ::DestroyWindow(hWnd);
    pFrame->DestroyWindow();
    PumpUntilIdle();
}

// Print preview takes the frame's menu and its visible bars away, and
// leaving it puts back exactly those.
TEST(CFrameWnd, PrintPreviewHidesTheMenuAndTheVisibleBarsAndLeavingRestoresThem)
{
    CMDIFrameWnd* pFrame = NewFrame();
    ASSERT_NE(pFrame, nullptr);
    HMENU hMenu = ::CreateMenu();
    ::AppendMenuA(hMenu, MF_STRING, ID_TEST_FIRST, "&First");
    ::SetMenu(*pFrame, hMenu);
    CTestBar top(26, RGB(200, 200, 0));
    CTestBar hidden(20, RGB(0, 160, 0));
    ASSERT_TRUE(top.Create(pFrame, CBRS_TOP, AFX_IDW_TOOLBAR));
    ASSERT_TRUE(hidden.Create(pFrame, CBRS_BOTTOM, 0xE81E));
    hidden.ShowWindow(SW_HIDE);
    pFrame->ShowWindow(SW_SHOWNOACTIVATE);
    SetClientSize(pFrame, 400, 300);
    pFrame->RecalcLayout();
    const CRect rcTop = top.Placement();

    CPrintPreviewState state;
    pFrame->OnSetPreviewMode(TRUE, &state);
    EXPECT_EQ(::GetMenu(*pFrame), nullptr);
    EXPECT_FALSE(top.IsWindowVisible());
    EXPECT_FALSE(hidden.IsWindowVisible());
    CRect client;
    ::GetWindowRect(pFrame->m_hWndMDIClient, client);
    pFrame->ScreenToClient(client);
    EXPECT_EQ(client.top, 0);  // the client takes the bar's place

    pFrame->OnSetPreviewMode(FALSE, &state);
    EXPECT_EQ(::GetMenu(*pFrame), hMenu);
    EXPECT_TRUE(top.IsWindowVisible());
    EXPECT_FALSE(hidden.IsWindowVisible());
    EXPECT_EQ(RectText(top.Placement()), RectText(rcTop));
    pFrame->DestroyWindow();  // destroys the menu with it
    PumpUntilIdle();
}
