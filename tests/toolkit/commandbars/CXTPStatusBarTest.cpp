#include "CXTPStatusBar.h"

#include "CWinThread.h"
#include "CXTPCommandBars.h"
#include "CXTPControl.h"
#include "CXTPControls.h"
#include "CXTPMDIFrameWnd.h"
#include "CXTPMenuBar.h"
#include "CXTPPaintManager.h"
#include "CXTPToolBar.h"
#include "CommandBarsFrameFixture.h"
#include "FrameworkTestHelpers.h"
#include "ThemeTestHelpers.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

namespace
{

const UINT kIndicators[] = {0, 59137, 59138, 59139};

// The application's frame: the status bar first, then the command bars.
class StatusBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CXTPPaintManager::SetTheme(xtpThemeXPScheme);
        m_pFrame = new CTestMainFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(128, WS_OVERLAPPEDWINDOW));
        GetTestThread()->m_pMainWnd = m_pFrame;
        m_pStatus = new CXTPStatusBar;
        ASSERT_TRUE(m_pStatus->Create(m_pFrame));
        ASSERT_TRUE(m_pStatus->SetIndicators(kIndicators, 4));
        ASSERT_TRUE(m_pFrame->InitCommandBars());
        m_pStatus->SetCommandBars(m_pFrame->GetCommandBars());
        m_pToolBar = m_pFrame->GetCommandBars()->Add("Standard", xtpBarTop);
        ASSERT_TRUE(m_pToolBar->LoadToolBar(128));
        ::SetWindowPos(*m_pFrame, nullptr, 40, 40, 640, 400, SWP_NOZORDER);
        m_pFrame->ShowWindow(SW_SHOW);
        m_pFrame->RecalcLayout();
        PumpUntilIdle();
        ::RedrawWindow(*m_pFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    void TearDown() override
    {
        if (GetTestThread()->m_pMainWnd == m_pFrame)
            GetTestThread()->m_pMainWnd = nullptr;
        if (m_pFrame && ::IsWindow(*m_pFrame))
            m_pFrame->DestroyWindow();
        delete m_pStatus;
        CXTPPaintManager::SetTheme(0);
    }
    std::string Prompt() const
    {
        char szText[64] = {};
        ::GetWindowTextA(m_pStatus->GetSafeHwnd(), szText, sizeof(szText));
        return szText;
    }
    CRect Item(int nIndex) const
    {
        CRect rc;
        m_pStatus->GetItemRect(nIndex, &rc);
        return rc;
    }

    CTestMainFrame* m_pFrame = nullptr;
    CXTPStatusBar* m_pStatus = nullptr;
    CXTPToolBar* m_pToolBar = nullptr;
};

TEST_F(StatusBarTest, ThePromptPaneStretchesUpToTheKeyPanes)
{
    ASSERT_EQ(m_pStatus->GetPaneCount(), 4);
    EXPECT_EQ(m_pStatus->GetPaneStyle(0), static_cast<UINT>(SBPS_STRETCH | SBPS_NOBORDERS));
    EXPECT_STREQ(m_pStatus->GetPaneText(1), "CAP");
    CRect rcClient;
    ::GetClientRect(m_pStatus->GetSafeHwnd(), &rcClient);
    // The key panes are as wide as their texts; the prompt pane takes the rest.
    for (int i = 1; i < 4; ++i)
    {
        EXPECT_GE(Item(i).left, Item(i - 1).right) << i;
        EXPECT_LT(Item(i).Width(), 60) << i;
    }
    EXPECT_GT(Item(0).Width(), rcClient.Width() - Item(3).right + Item(1).left - 40);
    // The last pane ends before the size grip.
    EXPECT_LE(Item(3).right, rcClient.right - ::GetSystemMetrics(SM_CXVSCROLL) + 4);
    EXPECT_GE(Item(3).right, rcClient.right - 40);
    // The bar sits at the bottom of the frame, below the client area.
    CRect rcStatus, rcFrameClient;
    ::GetWindowRect(m_pStatus->GetSafeHwnd(), &rcStatus);
    ::GetClientRect(*m_pFrame, &rcFrameClient);
    ::MapWindowPoints(*m_pFrame, nullptr, reinterpret_cast<POINT*>(&rcFrameClient), 2);
    EXPECT_EQ(rcStatus.bottom, rcFrameClient.bottom);
    EXPECT_GE(rcStatus.Height(), 20);

    CDibSurface surface(rcClient.Width(), rcClient.Height(), RGB(255, 0, 255));
    ::SendMessageA(m_pStatus->GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface.DC()->GetSafeHdc()),
                   PRF_CLIENT);
    EXPECT_TRUE(surface.WritePng("commandbars-status-bar.png"));
}

TEST_F(StatusBarTest, TheWindowTextIsThePromptPanesAndIsCutToTheBuffer)
{
    ::SetWindowTextA(m_pStatus->GetSafeHwnd(), "Ready");
    EXPECT_STREQ(m_pStatus->GetPaneText(0), "Ready");
    EXPECT_EQ(::SendMessageA(m_pStatus->GetSafeHwnd(), WM_GETTEXTLENGTH, 0, 0), 5);
    struct Case
    {
        WPARAM nSize;
        LRESULT nAnswer;
        const char* lpszText;
    };
    const Case cases[] = {{0, 0, "xxxxxxxx"}, {1, 1, ""}, {5, 5, "Read"}, {6, 6, "Ready"}, {64, 6, "Ready"}};
    for (const Case& c : cases)
    {
        char szBuffer[64] = "xxxxxxxx";
        EXPECT_EQ(::SendMessageA(m_pStatus->GetSafeHwnd(), WM_GETTEXT, c.nSize, reinterpret_cast<LPARAM>(szBuffer)),
                  c.nAnswer)
            << c.nSize;
        EXPECT_STREQ(szBuffer, c.lpszText) << c.nSize;
    }
}

TEST_F(StatusBarTest, AHotButtonsDescriptionShowsAndReadyComesBack)
{
    CXTPControl* pNew = m_pToolBar->GetControls()->FindControl(kNew);
    pNew->SetDescription("Create a new design");
    m_pToolBar->SetSelected(pNew->GetIndex());
    EXPECT_EQ(Prompt(), "Create a new design");
    m_pToolBar->SetSelected(-1);
    EXPECT_EQ(Prompt(), "Ready");
}

TEST_F(StatusBarTest, ADisabledPaneKeepsItsTextButShowsNone)
{
    m_pStatus->SetPaneStyle(1, m_pStatus->GetPaneStyle(1) | SBPS_DISABLED);
    EXPECT_STREQ(m_pStatus->GetPaneText(1), "CAP");
    char szPart[16] = "x";
    ::SendMessageA(m_pStatus->GetSafeHwnd(), SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(szPart));
    EXPECT_STREQ(szPart, "");
    m_pStatus->SetPaneStyle(1, m_pStatus->GetPaneStyle(1) & ~SBPS_DISABLED);
    ::SendMessageA(m_pStatus->GetSafeHwnd(), SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(szPart));
    EXPECT_STREQ(szPart, "CAP");
}

TEST_F(StatusBarTest, AMissingStringStopsTheIndicatorsWithTheMadePanesKept)
{
    const UINT ids[] = {0, 59137, 4711, 59139};
    EXPECT_FALSE(m_pStatus->SetIndicators(ids, 4));
    EXPECT_EQ(m_pStatus->GetPaneCount(), 3);
    EXPECT_EQ(m_pStatus->CommandToIndex(59137), 1);
    EXPECT_EQ(m_pStatus->CommandToIndex(59139), -1);
    CRect rc;
    m_pStatus->GetItemRect(7, &rc);
    EXPECT_TRUE(rc.IsRectEmpty());
    EXPECT_FALSE(m_pStatus->SetPaneText(7, "x"));
}

} // namespace
