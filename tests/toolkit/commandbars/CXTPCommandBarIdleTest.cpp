/*
 * Checks how a bar's idle update applies a frame's command-update handlers to its controls.
 * CUpdatingFrame's message map gives each command id its state, and CIdleBar makes one button per
 * id from kDisabled to kManual, so a control's index is its id minus kDisabled. The update comes
 * either from pumping the thread until idle with the frame as main window, or from sending
 * WM_IDLEUPDATECMDUI to the bar directly. TearDown destroys the bar's window and detaches its
 * container and controls before destroying the frame. The last test checks which window a bar
 * takes as its site.
 */
#include "AfxMessageMap.h"
#include "CCmdUI.h"
#include "CFrameWnd.h"
#include "CWinThread.h"
#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPControl.h"
#include "CXTPControls.h"
#include "CommandBarsTestHelpers.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

namespace {

// The ids must stay consecutive because CIdleBar finds a control by subtracting kDisabled.
enum
{
    kDisabled = 100,
    kChecked = 101,
    kRenamed = 102,
    kNoHandler = 103,
    kCommandOnly = 104,
    kDisabledLosesCheck = 105,
    kDisabledKeepsCheck = 106,
    kManual = 107
};

// A frame whose update handlers give each command its state.
class CUpdatingFrame : public CFrameWnd
{
public:
    // kCommandOnly has a command handler but no update handler, which keeps it enabled even when
    // commands without handlers are disabled.
    void OnCommandOnly() {}
    void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    void OnUpdateChecked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    void OnUpdateRenamed(CCmdUI* pCmdUI) { pCmdUI->SetText("Renamed"); }
    // Setting the check after disabling is what lets the check survive.
    void OnUpdateDisabledKeepsCheck(CCmdUI* pCmdUI)
    {
        pCmdUI->Enable(FALSE);
        pCmdUI->SetCheck(1);
    }
    DECLARE_MESSAGE_MAP()
};

// kDisabledLosesCheck and kManual share the plain disabling handler; only the controls' own state
// tells them apart.
BEGIN_MESSAGE_MAP(CUpdatingFrame, CFrameWnd)
    ON_COMMAND(kCommandOnly, OnCommandOnly)
    ON_UPDATE_COMMAND_UI(kDisabled, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(kChecked, OnUpdateChecked)
    ON_UPDATE_COMMAND_UI(kRenamed, OnUpdateRenamed)
    ON_UPDATE_COMMAND_UI(kDisabledLosesCheck, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(kDisabledKeepsCheck, OnUpdateDisabledKeepsCheck)
    ON_UPDATE_COMMAND_UI(kManual, OnUpdateDisabled)
END_MESSAGE_MAP()

// A bar window that is a child of the frame, with one button per command.
class CIdleBar : public CTestBar
{
public:
    BOOL Create(CWnd* pParent, DWORD dwStyle)
    {
        SetControls(new CXTPControls());
        for (int nId = kDisabled; nId <= kManual; ++nId)
        {
            CXTPControl* pControl = NewButton(nId, "Item");
            GetControls()->InsertAt(pControl, GetControls()->GetCount());
        }
        // These two start checked so the test can see whether disabling clears the check.
        GetControl(kDisabledLosesCheck - kDisabled)->SetChecked(1);
        GetControl(kDisabledKeepsCheck - kDisabled)->SetChecked(1);
        // This flag on kManual is what keeps it enabled despite its disabling handler in the idle
        // test.
        GetControl(kManual - kDisabled)->SetFlags(0x08);
        // Created as a child of the frame, which makes the frame the bar's site.
        return CreateEx(0, TestWindowClass(), "", WS_CHILD | dwStyle, CRect(0, 0, 100, 24), pParent, 0xE820);
    }
    CXTPControl* ById(int nId) const { return GetControl(nId - kDisabled); }
};

class IdleUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pFrame = new CUpdatingFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Bars", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200)));
    }
    void TearDown() override
    {
        // The bar is a member and outlives TearDown, so its window and its links to container and
        // controls go before the frame.
        m_bar.DestroyWindow();
        m_bar.SetCommandBars(nullptr);
        m_bar.SetControls(nullptr);
        // Clears the main window only when a test set it, so the thread does not keep a destroyed
        // frame.
        if (GetTestThread()->m_pMainWnd == m_pFrame)
            GetTestThread()->m_pMainWnd = nullptr;
        m_pFrame->DestroyWindow();
    }
    CUpdatingFrame* m_pFrame = nullptr;
    CIdleBar m_bar;
};

TEST_F(IdleUpdateTest, TheFramesIdlePassGivesTheControlsTheirCommandState)
{
    ASSERT_TRUE(m_bar.Create(m_pFrame, WS_VISIBLE));
    GetTestThread()->m_pMainWnd = m_pFrame;
    ::PostMessageA(*m_pFrame, WM_NULL, 0, 0);
    PumpUntilIdle();

    EXPECT_FALSE(m_bar.ById(kDisabled)->GetEnabled());
    EXPECT_EQ(m_bar.ById(kChecked)->GetCheckedState(), 1);
    EXPECT_STREQ(m_bar.ById(kRenamed)->GetCaption(), "Renamed");
    // Without a container nothing is disabled for lack of a handler.
    EXPECT_TRUE(m_bar.ById(kNoHandler)->GetEnabled());
    EXPECT_TRUE(m_bar.ById(kCommandOnly)->GetEnabled());
    // Disabling a checked control clears its check unless the handler sets it.
    EXPECT_EQ(m_bar.ById(kDisabledLosesCheck)->GetCheckedState(), 0);
    EXPECT_EQ(m_bar.ById(kDisabledKeepsCheck)->GetCheckedState(), 1);
    EXPECT_FALSE(m_bar.ById(kDisabledKeepsCheck)->GetEnabled());
    // A control that updates itself is left alone.
    EXPECT_TRUE(m_bar.ById(kManual)->GetEnabled());
}

TEST_F(IdleUpdateTest, TheContainersOptionDisablesCommandsWithoutHandlers)
{
    CXTPCommandBars* pCommandBars = new CXTPCommandBars();
    m_bar.SetCommandBars(pCommandBars);
    ASSERT_TRUE(m_bar.Create(m_pFrame, WS_VISIBLE));
    m_bar.SetOwnerSite(m_pFrame);
    // A new container has this option on, so kNoHandler, which has no handler, is disabled.
    ASSERT_TRUE(pCommandBars->GetOptions()->bDisableCommandIfNoHandler);
    ::SendMessageA(m_bar, WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_FALSE(m_bar.ById(kNoHandler)->GetEnabled());
    EXPECT_TRUE(m_bar.ById(kCommandOnly)->GetEnabled());
    // The container is detached before its release so the bar holds no pointer to it.
    m_bar.SetCommandBars(nullptr);
    pCommandBars->InternalRelease();
}

TEST_F(IdleUpdateTest, AHiddenBarKeepsItsStateAndItsPendingWork)
{
    // Without WS_VISIBLE the idle update is skipped: controls keep their state and the pending
    // layout flag stays set.
    ASSERT_TRUE(m_bar.Create(m_pFrame, 0));
    m_bar.DelayLayout();
    ::SendMessageA(m_bar, WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_TRUE(m_bar.ById(kDisabled)->GetEnabled());
    EXPECT_NE(m_bar.GetIdleFlags() & CXTPCommandBar::xtpIdleLayout, 0);

    ::ShowWindow(m_bar, SW_SHOWNA);
    ::SendMessageA(m_bar, WM_IDLEUPDATECMDUI, TRUE, 0);
    // Once shown, the same message applies the handlers and clears the layout flag.
    EXPECT_FALSE(m_bar.ById(kDisabled)->GetEnabled());
    EXPECT_EQ(m_bar.GetIdleFlags() & CXTPCommandBar::xtpIdleLayout, 0);
}

TEST_F(IdleUpdateTest, TheSiteIsTheFrameTheBarLivesIn)
{
    ASSERT_TRUE(m_bar.Create(m_pFrame, WS_VISIBLE));
    EXPECT_EQ(m_bar.GetSite(), m_pFrame);
    EXPECT_EQ(m_bar.GetFrameSite(), m_pFrame);

    // A bar owned by a window that is no frame has no frame site.
    CRecordingSite site;
    CTestBar owned;
    // The recording site's window is not a frame, so GetSite returns it but GetFrameSite does not.
    owned.SetOwnerSite(site.Wnd());
    EXPECT_EQ(owned.GetSite(), site.Wnd());
    EXPECT_EQ(owned.GetFrameSite(), nullptr);

    // Without container, owner or parent window: the thread's main window.
    CTestBar lone;
    // With no container, owner or parent, the site falls back to the thread's main window.
    GetTestThread()->m_pMainWnd = m_pFrame;
    EXPECT_EQ(lone.GetSite(), m_pFrame);
    EXPECT_EQ(lone.GetFrameSite(), m_pFrame);
}

}  // namespace
