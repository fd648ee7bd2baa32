#include "CXTPControl.h"

#include "CXTPCommandBars.h"
#include "CXTPControlButton.h"
#include "CommandBarsTestHelpers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace
{

const char kBarClass[] = "LantroveTestPressBar";
const CPoint kBarOrigin(100, 100);

void SendMouse(DWORD dwFlags, int x = 0, int y = 0)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = dwFlags;
    if (dwFlags & MOUSEEVENTF_MOVE)
    {
        // Absolute coordinates on the primary screen, 0..65535.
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

// A timer of the held-button test, run inside the press loop: releases the
// button once the site has received the command twice (at the press and
// once with the repetition timer), or after 20 s at most.
const CRecordingSite* s_pHeldSite = nullptr;
DWORD s_dwHoldStart = 0;

void CALLBACK ReleaseAfterARepeat(HWND hWnd, UINT, UINT_PTR nID, DWORD)
{
    size_t nCommands = 0;
    for (const CRecordingSite::Message& message : s_pHeldSite->m_messages)
        nCommands += message.message == WM_COMMAND ? 1 : 0;
    if (nCommands < 2 && ::GetTickCount() - s_dwHoldStart < 20000)
        return;
    ::KillTimer(hWnd, nID);
    SendMouse(MOUSEEVENTF_LEFTUP);
}

// A shown bar window with one button at (0, 0, 50, 30) in its client area;
// the press loop runs on its capture.
class PressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = kBarClass;
        wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        ::RegisterClassA(&wc);
        ASSERT_TRUE(m_bar.CreateEx(WS_EX_TOPMOST, kBarClass, "", WS_POPUP | WS_VISIBLE, kBarOrigin.x, kBarOrigin.y,
                                   200, 40, nullptr, nullptr));
        ::SetForegroundWindow(m_bar.GetSafeHwnd());
        m_bar.SetOwnerSite(m_site.Wnd());
        m_bar.SetCommandBars(m_pCommandBars);
        m_bar.SetBarPosition(xtpBarTop);
        m_pButton = m_bar.GetControls()->Add(new CXTPControlButton, 500);
        m_pButton->SetRect(CRect(0, 0, 50, 30));
        SendMouse(MOUSEEVENTF_MOVE, kBarOrigin.x + 10, kBarOrigin.y + 10);
        PumpFor(50);
        m_site.m_messages.clear();
    }
    void TearDown() override
    {
        m_bar.GetControls()->RemoveAll();
        m_bar.DestroyWindow();
        m_pCommandBars->InternalRelease();
    }

    // Presses the button, runs the loop while a helper thread plays the rest
    // of the gesture, and returns the number of commands the site received.
    size_t Press(const std::function<void()>& gesture)
    {
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        std::thread player(gesture);
        m_pButton->TrackPressed();
        player.join();
        size_t nCommands = 0;
        for (const CRecordingSite::Message& message : m_site.m_messages)
            nCommands += message.message == WM_COMMAND ? 1 : 0;
        return nCommands;
    }

    CRecordingSite m_site;
    CTestBar m_bar;
    CXTPCommandBars* m_pCommandBars = new CXTPCommandBars;
    CXTPControl* m_pButton = nullptr;
};

TEST_F(PressTest, ReleasedOverTheButtonItExecutesOnce)
{
    const size_t nCommands = Press([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SendMouse(MOUSEEVENTF_LEFTUP);
    });
    EXPECT_EQ(nCommands, 1u);
    EXPECT_EQ(m_pButton->GetPressed(), 0);
    EXPECT_EQ(m_pButton->GetSelected(), 0);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(PressTest, ReleasedAfterMovingOutNothingRuns)
{
    const size_t nCommands = Press([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SendMouse(MOUSEEVENTF_MOVE, kBarOrigin.x + 150, kBarOrigin.y + 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SendMouse(MOUSEEVENTF_LEFTUP);
    });
    EXPECT_EQ(nCommands, 0u);
    EXPECT_TRUE(m_site.m_messages.empty());
    EXPECT_EQ(m_pButton->GetPressed(), 0);
}

// Held with a press interval, the command goes at the press and then with
// the timer; the release adds nothing.
TEST_F(PressTest, AHeldButtonRepeatsItsCommand)
{
    m_pButton->SetExecuteOnPressInterval(100);
    s_pHeldSite = &m_site;
    s_dwHoldStart = ::GetTickCount();
    ::SetTimer(m_bar.GetSafeHwnd(), 1, 50, ReleaseAfterARepeat);
    const size_t nCommands = Press([] {});
    ::KillTimer(m_bar.GetSafeHwnd(), 1);
    EXPECT_GE(nCommands, 2u);
    EXPECT_EQ(m_pButton->GetPressed(), 0);
    const size_t nAfterRelease = m_site.m_messages.size();
    PumpFor(300);
    EXPECT_EQ(m_site.m_messages.size(), nAfterRelease);
    for (const CRecordingSite::Message& message : m_site.m_messages)
        EXPECT_TRUE(message.message == WM_COMMAND || message.nCode == XTP_CN_EXECUTE);
}

TEST_F(PressTest, QuitEndsTheLoopAndIsPostedAgain)
{
    ::PostQuitMessage(7);
    m_pButton->TrackPressed();
    EXPECT_TRUE(m_site.m_messages.empty());
    EXPECT_EQ(::GetCapture(), nullptr);
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

} // namespace
