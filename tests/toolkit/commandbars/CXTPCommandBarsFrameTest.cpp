#include "CXTPDockBar.h"
#include "CXTPMDIFrameWnd.h"

#include "AfxMessageMap.h"
#include "CCmdUI.h"
#include "CWinThread.h"
#include "CXTPCommandBars.h"
#include "CXTPControl.h"
#include "CXTPControls.h"
#include "CommandBarsTestHelpers.h"
#include "CXTPDockBar.h"
#include "CXTPGradientTheme.h"
#include "CXTPMenuBar.h"
#include "CXTPPaintManager.h"
#include "CXTPToolBar.h"
#include "FrameworkTestHelpers.h"
#include "ThemeTestHelpers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{

enum
{
    kNew = 57600,
    kOpen = 57601,
    kSave = 57603,
    kCut = 57635
};

// The frame the application builds: commands New and Save have handlers,
// Open is disabled by its update handler, Cut has no handler at all.
class CTestMainFrame : public CXTPMDIFrameWnd
{
public:
    void OnNew() { ++m_nNew; }
    void OnSave() { ++m_nSave; }
    void OnUpdateOpen(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    int m_nNew = 0;
    int m_nSave = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestMainFrame, CXTPMDIFrameWnd)
    ON_COMMAND(kNew, OnNew)
    ON_COMMAND(kSave, OnSave)
    ON_UPDATE_COMMAND_UI(kOpen, OnUpdateOpen)
END_MESSAGE_MAP()

// The status bar's place at the bottom of the frame.
class CStatusPlaceholder : public CControlBar
{
public:
    CSize CalcFixedLayout(BOOL, BOOL) override { return CSize(32767, 20); }
};

void SendMouse(DWORD dwFlags, int x = 0, int y = 0)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = dwFlags;
    if (dwFlags & MOUSEEVENTF_MOVE)
    {
        input.mi.dwFlags |= MOUSEEVENTF_ABSOLUTE;
        input.mi.dx = (x * 65536 + ::GetSystemMetrics(SM_CXSCREEN) - 1) / ::GetSystemMetrics(SM_CXSCREEN);
        input.mi.dy = (y * 65536 + ::GetSystemMetrics(SM_CYSCREEN) - 1) / ::GetSystemMetrics(SM_CYSCREEN);
    }
    ::SendInput(1, &input, sizeof(input));
}

void PumpFor(int nMilliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMilliseconds);
    while (std::chrono::steady_clock::now() < end)
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(10);
    }
}

int Distance(COLORREF a, COLORREF b)
{
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
}

class CommandBarsFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CXTPPaintManager::SetTheme(xtpThemeXPScheme);
        m_pFrame = new CTestMainFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(128, WS_OVERLAPPEDWINDOW));
        GetTestThread()->m_pMainWnd = m_pFrame;
        m_pStatus = new CStatusPlaceholder;
        m_pStatus->m_bAutoDelete = TRUE;
        m_pStatus->m_dwStyle = CBRS_BOTTOM;
        ASSERT_TRUE(m_pStatus->CreateEx(0, TestWindowClass(), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), m_pFrame, 59393));
        ASSERT_TRUE(m_pFrame->InitCommandBars());
        m_pBars = m_pFrame->GetCommandBars();
        m_pMenuBar = m_pBars->SetMenu("Menu Bar", 128);
        ASSERT_NE(m_pMenuBar, nullptr);
        m_pToolBar = m_pBars->Add("Standard", xtpBarTop);
        ASSERT_NE(m_pToolBar, nullptr);
        ASSERT_TRUE(m_pToolBar->LoadToolBar(128));
        ::SetWindowPos(*m_pFrame, nullptr, 40, 40, 640, 400, SWP_NOZORDER);
        m_pFrame->ShowWindow(SW_SHOW);
        Settle();
    }
    void TearDown() override
    {
        if (GetTestThread()->m_pMainWnd == m_pFrame)
            GetTestThread()->m_pMainWnd = nullptr;
        if (m_pFrame && ::IsWindow(*m_pFrame))
            m_pFrame->DestroyWindow();
        CXTPPaintManager::SetTheme(0);
    }
    void Settle()
    {
        m_pFrame->RecalcLayout();
        ::PostMessageA(*m_pFrame, WM_NULL, 0, 0);
        PumpUntilIdle();
        ::RedrawWindow(*m_pFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpFor(50);
    }
    CPoint ScreenCentre(CXTPCommandBar* pBar, CXTPControl* pControl) const
    {
        CPoint pt = pControl->GetRect().CenterPoint();
        ::ClientToScreen(pBar->GetSafeHwnd(), &pt);
        return pt;
    }
    // The gesture is played from another thread: the press loop runs
    // inside the pump of this one until the button comes up.
    void Click(CPoint ptDown, CPoint ptUp)
    {
        std::thread player([ptDown, ptUp] {
            SendMouse(MOUSEEVENTF_MOVE, ptDown.x, ptDown.y);
            ::Sleep(80);
            SendMouse(MOUSEEVENTF_LEFTDOWN);
            ::Sleep(80);
            SendMouse(MOUSEEVENTF_MOVE, ptUp.x, ptUp.y);
            ::Sleep(80);
            SendMouse(MOUSEEVENTF_LEFTUP);
        });
        PumpFor(500);
        player.join();
        PumpFor(50);
    }
    // The bar drawn through WM_PRINTCLIENT into a DIB section.
    void PrintBar(CXTPCommandBar* pBar, CDibSurface& surface)
    {
        ::SendMessageA(pBar->GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface.DC()->GetSafeHdc()),
                       PRF_CLIENT);
    }
    CRect ClientOf(CWnd* pWnd) const
    {
        CRect rc;
        ::GetClientRect(pWnd->GetSafeHwnd(), &rc);
        return rc;
    }

    CTestMainFrame* m_pFrame = nullptr;
    CStatusPlaceholder* m_pStatus = nullptr;
    CXTPCommandBars* m_pBars = nullptr;
    CXTPMenuBar* m_pMenuBar = nullptr;
    CXTPToolBar* m_pToolBar = nullptr;
};

TEST_F(CommandBarsFrameTest, TheFrameShowsTheMenuBarAndTheToolbarAndHasNoWindowsMenu)
{
    EXPECT_EQ(::GetMenu(*m_pFrame), nullptr);
    EXPECT_EQ(m_pBars->GetCount(), 2);
    EXPECT_EQ(m_pBars->GetMenuBar(), m_pMenuBar);
    EXPECT_EQ(m_pBars->GetToolBar(128), m_pToolBar);

    std::vector<std::string> captions;
    for (int i = 0; i < m_pMenuBar->GetControlCount(); ++i)
        if (m_pMenuBar->GetControl(i)->GetID() != CXTPToolBar::ID_EXPAND)
            captions.push_back(static_cast<LPCTSTR>(m_pMenuBar->GetControl(i)->GetCaption()));
    EXPECT_EQ(captions, (std::vector<std::string>{"&File", "&Edit", "&Window", "&Help"}));
    EXPECT_EQ(Ids(m_pToolBar->GetControls()).size(), 7u);  // six buttons and the expand button

    ASSERT_TRUE(m_pMenuBar->IsBarVisible());
    ASSERT_TRUE(m_pToolBar->IsBarVisible());
    CRect rcMenu, rcTool, rcStatus;
    ::GetWindowRect(m_pMenuBar->GetSafeHwnd(), &rcMenu);
    ::GetWindowRect(m_pToolBar->GetSafeHwnd(), &rcTool);
    ::GetWindowRect(m_pStatus->GetSafeHwnd(), &rcStatus);
    EXPECT_LE(rcMenu.bottom, rcTool.top);
    EXPECT_LT(rcTool.bottom, rcStatus.top);
    // Every top-level item and button has a place on its bar.
    for (CXTPCommandBar* pBar : {static_cast<CXTPCommandBar*>(m_pMenuBar), static_cast<CXTPCommandBar*>(m_pToolBar)})
        for (int i = 0; i < pBar->GetControlCount(); ++i)
            EXPECT_FALSE(pBar->GetControl(i)->GetRect().IsRectEmpty()) << pBar->GetTitle() << " " << i;
    CXTPDockBar* pTop = m_pBars->GetDockBar(xtpBarTop);
    ASSERT_NE(pTop, nullptr);
    EXPECT_EQ(pTop->GetRowCount(), 2);

    // The whole frame as a picture for review.
    CRect rcFrame;
    ::GetWindowRect(*m_pFrame, &rcFrame);
    CDibSurface surface(rcFrame.Width(), rcFrame.Height(), RGB(255, 255, 255));
    HDC hScreen = ::GetDC(nullptr);
    ::BitBlt(surface.DC()->GetSafeHdc(), 0, 0, rcFrame.Width(), rcFrame.Height(), hScreen, rcFrame.left, rcFrame.top,
             SRCCOPY);
    ::ReleaseDC(nullptr, hScreen);
    EXPECT_TRUE(surface.WritePng("commandbars-mdi-frame.png"));
}

TEST_F(CommandBarsFrameTest, AToolbarClickSendsTheCommandOnceAndNothingWhenReleasedOutsideOrDisabled)
{
    CXTPControl* pNew = m_pToolBar->GetControls()->FindControl(kNew);
    CXTPControl* pOpen = m_pToolBar->GetControls()->FindControl(kOpen);
    ASSERT_NE(pNew, nullptr);
    ASSERT_NE(pOpen, nullptr);
    // The idle pass asked the frame's handlers.
    EXPECT_TRUE(pNew->GetEnabled());
    EXPECT_FALSE(pOpen->GetEnabled());
    EXPECT_FALSE(m_pToolBar->GetControls()->FindControl(kCut)->GetEnabled());  // no handler

    const CPoint ptNew = ScreenCentre(m_pToolBar, pNew);
    Click(ptNew, ptNew);
    EXPECT_EQ(m_pFrame->m_nNew, 1);

    Click(ptNew, CPoint(ptNew.x, ptNew.y + 200));
    EXPECT_EQ(m_pFrame->m_nNew, 1);

    const int nOpenBefore = m_pFrame->m_nNew + m_pFrame->m_nSave;
    const CPoint ptOpen = ScreenCentre(m_pToolBar, pOpen);
    Click(ptOpen, ptOpen);
    EXPECT_EQ(m_pFrame->m_nNew + m_pFrame->m_nSave, nOpenBefore);
}

TEST_F(CommandBarsFrameTest, AQuitPostedWhileAToolbarButtonIsHeldEndsTheLoopAndIsKept)
{
    CXTPControl* pNew = m_pToolBar->GetControls()->FindControl(kNew);
    const CPoint pt = ScreenCentre(m_pToolBar, pNew);
    const DWORD dwThread = ::GetCurrentThreadId();
    std::thread player([pt, dwThread] {
        SendMouse(MOUSEEVENTF_MOVE, pt.x, pt.y);
        ::Sleep(80);
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        ::Sleep(150);
        ::PostThreadMessageA(dwThread, WM_QUIT, 7, 0);
        ::Sleep(150);
        SendMouse(MOUSEEVENTF_LEFTUP);
    });
    // The pump stops at the quit, as the program's message loop does.
    int nExitCode = -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
    while (nExitCode == -1 && std::chrono::steady_clock::now() < end)
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (msg.message == WM_QUIT)
            {
                nExitCode = static_cast<int>(msg.wParam);
                break;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(10);
    }
    player.join();
    EXPECT_EQ(nExitCode, 7);
    EXPECT_EQ(m_pFrame->m_nNew, 0);
    EXPECT_EQ(::GetCapture(), nullptr);
    PumpFor(50);
}

TEST_F(CommandBarsFrameTest, AMaximisedChildShowsItsSystemMenuAndThreeButtonsOnTheMenuBar)
{
    CMDIChildWnd* pChild = new CMDIChildWnd;
    ASSERT_TRUE(pChild->Create(nullptr, "Design1", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150),
                               m_pFrame));
    m_pFrame->MDIMaximize(pChild);
    Settle();
    EXPECT_EQ(::GetMenu(*m_pFrame), nullptr);
    std::vector<int> ids = Ids(m_pMenuBar->GetControls());
    ASSERT_GE(ids.size(), 7u);
    EXPECT_EQ(ids.front(), CXTPMenuBar::ID_MDI_SYSMENU);
    EXPECT_EQ(std::vector<int>(ids.end() - 3, ids.end()),
              (std::vector<int>{CXTPMenuBar::ID_MDI_MINIMIZE, CXTPMenuBar::ID_MDI_RESTORE, CXTPMenuBar::ID_MDI_CLOSE}));
    for (int nID : {CXTPMenuBar::ID_MDI_SYSMENU, CXTPMenuBar::ID_MDI_MINIMIZE, CXTPMenuBar::ID_MDI_CLOSE})
        EXPECT_FALSE(m_pMenuBar->GetControls()->FindControl(nID)->GetRect().IsRectEmpty()) << nID;

    CRect rcFrame;
    ::GetWindowRect(*m_pFrame, &rcFrame);
    CDibSurface surface(rcFrame.Width(), rcFrame.Height(), RGB(255, 255, 255));
    HDC hScreen = ::GetDC(nullptr);
    ::BitBlt(surface.DC()->GetSafeHdc(), 0, 0, rcFrame.Width(), rcFrame.Height(), hScreen, rcFrame.left, rcFrame.top,
             SRCCOPY);
    ::ReleaseDC(nullptr, hScreen);
    EXPECT_TRUE(surface.WritePng("commandbars-mdi-maximised.png"));

    m_pFrame->MDIRestore(pChild);
    Settle();
    ids = Ids(m_pMenuBar->GetControls());
    EXPECT_EQ(ids.size(), 5u);  // the four menus and the expand button
    EXPECT_EQ(::GetMenu(*m_pFrame), nullptr);
}

TEST_F(CommandBarsFrameTest, NarrowingTheFrameHidesButtonsBehindTheExpandButton)
{
    CXTPControl* pExpand = m_pToolBar->GetExpandControl();
    ASSERT_NE(pExpand, nullptr);
    EXPECT_FALSE(m_pToolBar->GetFlags() & 0x10000000);

    ::SetWindowPos(*m_pFrame, nullptr, 0, 0, 110, 300, SWP_NOMOVE | SWP_NOZORDER);
    Settle();
    EXPECT_TRUE(pExpand->IsVisible()) << pExpand->GetHideFlags();
    EXPECT_FALSE(pExpand->GetRect().IsRectEmpty());
    EXPECT_TRUE(m_pToolBar->GetFlags() & 0x10000000);
    int nHidden = 0;
    for (int i = 0; i < m_pToolBar->GetControlCount(); ++i)
        if (m_pToolBar->GetControl(i)->GetHideFlags() & xtpHideWrap)
            ++nHidden;
    EXPECT_GT(nHidden, 0);
    EXPECT_LE(ClientOf(m_pToolBar).right, ClientOf(m_pFrame).right);
}

TEST_F(CommandBarsFrameTest, DockBarRowsForAToolbarOfEachSize)
{
    // The bars of one row share its length; each row is as thick as its
    // thickest bar; rows stack.
    struct Case
    {
        int nFrameWidth;
        bool bSqueezed;
    };
    const Case cases[] = {{640, false}, {260, true}};
    for (const Case& c : cases)
    {
        ::SetWindowPos(*m_pFrame, nullptr, 0, 0, c.nFrameWidth, 300, SWP_NOMOVE | SWP_NOZORDER);
        // Both bars in the menu bar's row.
        CXTPDockBar* pTop = m_pBars->GetDockBar(xtpBarTop);
        CRect rcMenu;
        ::GetWindowRect(m_pMenuBar->GetSafeHwnd(), &rcMenu);
        CRect rcPlace(rcMenu.left + 1, rcMenu.top + 1, rcMenu.left + 2, rcMenu.top + 2);
        m_pBars->DockCommandBar(m_pToolBar, rcPlace, pTop);
        Settle();
        EXPECT_EQ(pTop->GetRowCount(), 1) << c.nFrameWidth;
        CRect rcA, rcB, rcDock;
        ::GetWindowRect(m_pMenuBar->GetSafeHwnd(), &rcA);
        ::GetWindowRect(m_pToolBar->GetSafeHwnd(), &rcB);
        ::GetWindowRect(pTop->GetSafeHwnd(), &rcDock);
        EXPECT_LE(rcA.right, rcB.left) << c.nFrameWidth;
        EXPECT_EQ(rcA.top, rcB.top) << c.nFrameWidth;
        EXPECT_EQ(rcDock.Height(), std::max(rcA.Height(), rcB.Height())) << c.nFrameWidth;
        EXPECT_EQ((m_pToolBar->GetFlags() & 0x10000000) != 0, c.bSqueezed) << c.nFrameWidth;
        // Back to a row of its own.
        m_pBars->DockCommandBar(m_pToolBar, xtpBarTop);
        Settle();
        EXPECT_EQ(pTop->GetRowCount(), 2);
    }
}

TEST_F(CommandBarsFrameTest, TheToolbarIsPaintedInTheThemesColours)
{
    CXTPGradientTheme* pTheme = dynamic_cast<CXTPGradientTheme*>(m_pToolBar->GetPaintManager());
    ASSERT_NE(pTheme, nullptr);
    // Nothing hot: the mouse is away from the bar.
    SendMouse(MOUSEEVENTF_MOVE, 1, ::GetSystemMetrics(SM_CYSCREEN) - 2);
    PumpFor(100);
    m_pToolBar->SetSelected(-1);
    const CRect rc = ClientOf(m_pToolBar);
    CDibSurface surface(rc.Width(), rc.Height(), RGB(255, 0, 255));
    PrintBar(m_pToolBar, surface);
    // Between the buttons' icons: the gradient from top to bottom.
    CXTPControl* pNew = m_pToolBar->GetControls()->FindControl(kNew);
    const int x = pNew->GetRect().left + 1;
    EXPECT_LE(Distance(surface.Pixel(x, 3), pTheme->toolBarGradient.clrStart), 40);
    EXPECT_LE(Distance(surface.Pixel(x, rc.Height() - 4), pTheme->toolBarGradient.clrEnd), 40);
    surface.WritePng("commandbars-standard-toolbar.png");

    // A hot button is filled in the theme's highlight.
    m_pToolBar->SetSelected(pNew->GetIndex());
    CDibSurface hot(rc.Width(), rc.Height(), RGB(255, 0, 255));
    PrintBar(m_pToolBar, hot);
    EXPECT_NE(hot.Pixel(x + 1, pNew->GetRect().top + 2), surface.Pixel(x + 1, pNew->GetRect().top + 2));
    hot.WritePng("commandbars-standard-toolbar-hot.png");
}

TEST(ToolBarResourceTest, TheItemCountIsBoundedByTheResourceAndShortHeadersAreRefused)
{
    struct Case
    {
        const char* lpszName;
        std::vector<unsigned char> bytes;
        bool bAccepted;
        std::vector<UINT> ids;
    };
    const Case cases[] = {
        {"empty", {}, false, {}},
        {"seven bytes", {1, 0, 16, 0, 15, 0, 0}, false, {}},
        {"header only", {1, 0, 16, 0, 15, 0, 0, 0}, true, {}},
        {"exact", {1, 0, 16, 0, 15, 0, 2, 0, 0x10, 0xE1, 0, 0}, true, {0xE110, 0}},
        {"count beyond the data", {1, 0, 16, 0, 15, 0, 0xFF, 0xFF, 0x10, 0xE1, 0x11, 0xE1}, true, {0xE110, 0xE111}},
        {"odd trailing byte", {1, 0, 16, 0, 15, 0, 9, 0, 0x10, 0xE1, 0x11}, true, {0xE110}},
        {"fewer than stored", {1, 0, 16, 0, 15, 0, 1, 0, 0x10, 0xE1, 0x11, 0xE1}, true, {0xE110}},
        {"wrong version", {2, 0, 16, 0, 15, 0, 1, 0, 0x10, 0xE1}, false, {}},
    };
    for (const Case& c : cases)
    {
        CXTPCommandBar::ToolBarResource result;
        const BOOL bAccepted = CXTPCommandBar::ParseToolBarResource(c.bytes.empty() ? nullptr : c.bytes.data(),
                                                                    c.bytes.size(), result);
        EXPECT_EQ(bAccepted != FALSE, c.bAccepted) << c.lpszName;
        if (bAccepted)
        {
            EXPECT_EQ(result.arrIds, c.ids) << c.lpszName;
            EXPECT_EQ(result.nWidth, 16) << c.lpszName;
            EXPECT_EQ(result.nHeight, 15) << c.lpszName;
        }
    }
}

} // namespace
