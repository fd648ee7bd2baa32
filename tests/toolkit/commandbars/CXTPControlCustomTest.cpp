/*
 * Tests a toolbar control that hosts a child window, here a progress bar, and behaves as a plain
 * button when it hosts none. The fixture adds a button and the custom control to the bar and
 * creates the progress bar as a child of the site. Each test attaches the window, lays out the
 * bar, and then checks sizes, window placement and visibility, or the commands that synthesized
 * clicks deliver to the site. The last two tests store a control through a property-exchange
 * archive and load it back, checking which stored window ids get reattached.
 */
#include "CXTPControlCustom.h"

#include "CArchive.h"
#include "CXTPCommandBars.h"
#include "CXTPControls.h"
#include "CXTPPaintManager.h"
#include "CXTPPropExchangeArchive.h"
#include "FrameworkTestHelpers.h"
#include "HostedControlsTestHelpers.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace
{

// Command id of the custom control; a click that acts as a button should deliver exactly this id
// to the site. The ids 299 and 298 used for the plain buttons sit next to it.
const int kCustomId = 300;
// Child-window id of the progress bar; the load test finds the window again through this id.
const int kProgressId = 4001;

// A toolbar with a button and a custom control, and a progress bar that
// starts as a child of the site.
class CustomTest : public ::testing::Test, public CHostedBarFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NE(m_bar.GetSafeHwnd(), nullptr);
        m_bar.GetControls()->Add(xtpControlButton, 299)->SetCaption("A");
        m_pCustom = static_cast<CXTPControlCustom*>(m_bar.GetControls()->Add(xtpControlCustom, kCustomId));
        ASSERT_NE(m_pCustom, nullptr);
        m_pCustom->SetCaption("Go");
        // The window starts as a child of the site and is 120 by 14, so hosting it must reparent
        // it to the bar; the hosting test checks the new parent.
        m_hProgress = ::CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 0, 0, 120, 14, m_pSite->m_hWnd,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kProgressId)),
                                        ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_hProgress, nullptr);
        ::SendMessageA(m_hProgress, PBM_SETPOS, 40, 0);
    }
    // The size of a plain button with the custom control's caption.
    CSize ButtonSize()
    {
        // Adds a temporary button with the same caption, measures it and removes it, so size
        // comparisons depend only on hosting and not on text width.
        CXTPControl* pButton = m_bar.GetControls()->Add(xtpControlButton, 298);
        pButton->SetCaption("Go");
        CClientDC dc(&m_bar);
        const CSize sz = pButton->GetSize(&dc);
        m_bar.GetControls()->Remove(pButton);
        return sz;
    }
    CSize CustomSize()
    {
        CClientDC dc(&m_bar);
        return m_pCustom->GetSize(&dc);
    }
    void Click(CXTPControl* pControl)
    {
        // The control rect is in bar coordinates, so its center is converted to screen coordinates
        // before the synthesized move, press and release.
        const CPoint pt = Screen(pControl->GetRect().CenterPoint());
        SendHostMouse(MOUSEEVENTF_MOVE, pt);
        SendHostMouse(MOUSEEVENTF_LEFTDOWN);
        SendHostMouse(MOUSEEVENTF_LEFTUP);
    }

    CXTPControlCustom* m_pCustom = nullptr;
    HWND m_hProgress = nullptr;
};

TEST_F(CustomTest, WithoutAWindowItIsAButton)
{
    Layout();
    // With no window attached, the control measures like a plain button, and a click reaches the
    // site as its command.
    EXPECT_EQ(CustomSize(), ButtonSize());
    Click(m_pCustom);
    ASSERT_TRUE(WaitFor([&] { return !m_pSite->m_commands.empty(); }));
    EXPECT_EQ(m_pSite->m_commands, std::vector<UINT>{kCustomId});
}

TEST_F(CustomTest, HostsTheWindowWithItsBorders)
{
    m_pCustom->SetControl(m_hProgress);
    m_pCustom->SetBorders(CRect(2, 3, 4, 5));
    Layout();
    // The size is the window's size plus the borders: the width is 120 + 2 + 4 = 126 and the
    // height is 14 + 3 + 5 = 22.
    EXPECT_EQ(CustomSize(), CSize(120 + 6, 14 + 8));
    EXPECT_EQ(::GetParent(m_hProgress), m_bar.GetSafeHwnd());
    EXPECT_TRUE(::IsWindowVisible(m_hProgress));
    CRect rc;
    ::GetWindowRect(m_hProgress, &rc);
    ::MapWindowPoints(nullptr, m_bar.GetSafeHwnd(), reinterpret_cast<POINT*>(&rc), 2);
    const CRect rcControl = m_pCustom->GetRect();
    // The window fills the control rect inset by each border: 2 on the left, 3 on the top, 4 on
    // the right and 5 on the bottom.
    EXPECT_EQ(RectText(rc), RectText(CRect(rcControl.left + 2, rcControl.top + 3, rcControl.right - 4,
                                           rcControl.bottom - 5)));
    // A click on the hosted window is the window's, not a command.
    Click(m_pCustom);
    // Because no command is expected, there is nothing to wait for; pumping lets the queued input
    // be handled before the check.
    Pump();
    EXPECT_TRUE(m_pSite->m_commands.empty());
    // Disabling the control disables its window.
    m_pCustom->SetEnabled(FALSE);
    EXPECT_FALSE(::IsWindowEnabled(m_hProgress));
}

TEST_F(CustomTest, VerticalOptions)
{
    m_pCustom->SetControl(m_hProgress);
    const struct
    {
        int nOption;
        BOOL bControlVisible;
        BOOL bWindowVisible;
    } cases[] = {{xtpVerticalHide, FALSE, FALSE}, {xtpVerticalShow, TRUE, TRUE}, {xtpVerticalButton, TRUE, FALSE}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nOption);
        m_pCustom->SetVerticalOptions(c.nOption);
        Layout(LM_VERTDOCK);
        EXPECT_EQ(m_pCustom->IsVisible(), c.bControlVisible);
        EXPECT_EQ(::IsWindowVisible(m_hProgress) != FALSE, c.bWindowVisible != FALSE);
        if (c.nOption == xtpVerticalButton)
        {
            EXPECT_EQ(CustomSize(), ButtonSize());
        }
        // A horizontal layout after each vertical one must bring both back, so every case starts
        // from the same state.
        Layout();
        EXPECT_TRUE(m_pCustom->IsVisible());
        EXPECT_TRUE(::IsWindowVisible(m_hProgress));
    }
}

TEST_F(CustomTest, MouseOverTheHostedWindowHotTracksTheBar)
{
    m_pCustom->SetControl(m_hProgress);
    Layout();
    CRect rc;
    ::GetWindowRect(m_hProgress, &rc);
    // GetWindowRect already gives screen coordinates, so no conversion is needed before moving the
    // mouse.
    SendHostMouse(MOUSEEVENTF_MOVE, rc.CenterPoint());
    ASSERT_TRUE(WaitFor([&] { return m_bar.GetSelectedIndex() == m_pCustom->GetIndex(); }));
}

TEST_F(CustomTest, DestroyedWindowLeavesAButton)
{
    m_pCustom->SetControl(m_hProgress);
    Layout();
    const CSize szHosted = CustomSize();
    ::DestroyWindow(m_hProgress);
    EXPECT_EQ(m_pCustom->GetControl(), nullptr);
    Layout();
    EXPECT_NE(CustomSize(), szHosted);
    EXPECT_EQ(CustomSize(), ButtonSize());
    Click(m_pCustom);
    ASSERT_TRUE(WaitFor([&] { return !m_pSite->m_commands.empty(); }));
    EXPECT_EQ(m_pSite->m_commands, std::vector<UINT>{kCustomId});
}

TEST_F(CustomTest, WindowDestroyedWithTheToolbarIsDropped)
{
    m_pCustom->SetControl(m_hProgress);
    Layout();
    // Keeps the control alive past the bar's destruction so it can still be queried; the matching
    // release follows the checks.
    m_pCustom->InternalAddRef();
    m_bar.DestroyWindow();
    // The hosted window was reparented to the bar, so destroying the bar takes the window with it.
    EXPECT_FALSE(::IsWindow(m_hProgress));
    EXPECT_EQ(m_pCustom->GetControl(), nullptr);
    m_pCustom->InternalRelease();
}

TEST_F(CustomTest, LoadedControlIdAttachesOnlyAPlainWindow)
{
    // The exchange parameter carries command bars whose site owns the progress bar; loading uses
    // it to resolve a stored control id to a window.
    CXTPCommandBars bars;
    bars.SetSite(m_pSite->Wnd());
    XTP_COMMANDBARS_PROPEXCHANGE_PARAM param;
    param.pCommandBars = &bars;
    // Stores a fresh control with the given id, borders and vertical option, releases it, then
    // loads a new control with the parameter set. The caller owns the result and must release it.
    auto load = [&](int nControlId) {
        CXTPControlCustom* pSource = new CXTPControlCustom;
        pSource->SetControlId(nControlId);
        pSource->SetBorders(CRect(1, 2, 3, 4));
        pSource->SetVerticalOptions(xtpVerticalButton);
        const Bytes stored = StoreBytes([&](CArchive& ar) {
            CXTPPropExchangeArchive px(ar);
            pSource->DoPropExchange(&px);
        });
        pSource->InternalRelease();
        CXTPControlCustom* pLoaded = new CXTPControlCustom;
        LoadBytes(stored, [&](CArchive& ar) {
            CXTPPropExchangeArchive px(ar);
            px.SetParam(&param);
            pLoaded->DoPropExchange(&px);
        });
        return pLoaded;
    };

    CXTPControlCustom* pLoaded = load(kProgressId);
    EXPECT_EQ(pLoaded->GetControl(), m_hProgress);
    EXPECT_EQ(RectText(pLoaded->GetBorders()), RectText(CRect(1, 2, 3, 4)));
    EXPECT_EQ(pLoaded->GetVerticalOptions(), xtpVerticalButton);
    // A window that another custom control hosts is not taken again.
    CXTPControlCustom* pSecond = load(kProgressId);
    EXPECT_EQ(pSecond->GetControl(), nullptr);
    pSecond->InternalRelease();
    pLoaded->InternalRelease();

    // An id that names no window, a toolbar or the MDI client: none.
    CXTPControlCustom* pNone = load(4999);
    EXPECT_EQ(pNone->GetControl(), nullptr);
    pNone->InternalRelease();
    ::SetWindowLongPtrA(m_bar.GetSafeHwnd(), GWLP_ID, 4002);
    CXTPControlCustom* pBarLoaded = load(4002);
    EXPECT_EQ(pBarLoaded->GetControl(), nullptr);
    pBarLoaded->InternalRelease();
    CLIENTCREATESTRUCT ccs = {};
    // An MDI client needs a CLIENTCREATESTRUCT as its creation data; it gets id 4003 so the next
    // load can name it.
    HWND hMdiClient = ::CreateWindowExA(0, "MDICLIENT", "", WS_CHILD, 0, 0, 10, 10, m_pSite->m_hWnd,
                                        reinterpret_cast<HMENU>(4003), ::GetModuleHandleA(nullptr), &ccs);
    ASSERT_NE(hMdiClient, nullptr);
    CXTPControlCustom* pMdiLoaded = load(4003);
    EXPECT_EQ(pMdiLoaded->GetControl(), nullptr);
    pMdiLoaded->InternalRelease();
    ::DestroyWindow(hMdiClient);
}

}  // namespace

namespace
{

// The custom control's keys after a button's, stored and loaded (no
// command bars in the exchange: nothing to attach).
TEST(CustomPersistenceTest, KeysRoundTrip)
{
    // No parameter is set on either exchange, so there are no command bars and no window is
    // attached, even though a control id is stored.
    CXTPControlCustom* pSource = new CXTPControlCustom;
    pSource->SetCaption("Progress");
    pSource->SetBorders(CRect(2, 3, 4, 5));
    pSource->SetSize(CSize(90, 14));
    pSource->SetVerticalOptions(xtpVerticalShow);
    pSource->SetControlId(4321);
    const Bytes stored = StoreBytes([&](CArchive& ar) {
        CXTPPropExchangeArchive px(ar);
        pSource->DoPropExchange(&px);
    });
    CXTPControlCustom* pLoaded = new CXTPControlCustom;
    // The load must finish without an archive error before the loaded keys are checked.
    ASSERT_EQ(LoadBytes(stored,
                        [&](CArchive& ar) {
                            CXTPPropExchangeArchive px(ar);
                            pLoaded->DoPropExchange(&px);
                        }),
              CArchiveException::none);
    EXPECT_EQ(pLoaded->GetCaption(), "Progress");
    EXPECT_EQ(RectText(pLoaded->GetBorders()), RectText(CRect(2, 3, 4, 5)));
    // The size set with SetSize comes back through GetControlSize after the round trip.
    EXPECT_EQ(pLoaded->GetControlSize(), CSize(90, 14));
    EXPECT_EQ(pLoaded->GetVerticalOptions(), xtpVerticalShow);
    EXPECT_EQ(pLoaded->GetControlId(), 4321);
    EXPECT_EQ(pLoaded->GetControl(), nullptr);
    pLoaded->InternalRelease();
    pSource->InternalRelease();
}

}  // namespace
