#include "CommandBarsFrameFixture.h"
#include "CXTPMDIFrameWnd.h"

#include "AfxMessageMap.h"
#include "CCmdUI.h"
#include "CWinThread.h"
#include "CXTPCommandBars.h"
#include "CXTPControlComboBox.h"
#include "CXTPEdit.h"
#include "CXTPImageManager.h"
#include "CXTPImageManagerIcon.h"
#include "CXTPMouseTracker.h"
#include "CException.h"
#include "CDocTemplate.h"
#include "CDocument.h"
#include "CView.h"
#include "CXTPControl.h"
#include "CXTPControls.h"
#include "CommandBarsTestHelpers.h"
#include "CXTPDockBar.h"
#include "CXTPGradientTheme.h"
#include "CXTPMenuBar.h"
#include "CXTPPaintManager.h"
#include "CXTPPopupBar.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPControlPopup.h"
#include "CXTPControlAction.h"
#include "XTPControlLayout.h"
#include "CXTPToolBar.h"
#include "FrameworkTestHelpers.h"
#include "ThemeTestHelpers.h"

#include <gtest/gtest.h>

#include <richedit.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{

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
    WriteFramePng("commandbars-mdi-frame.png");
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

TEST_F(CommandBarsFrameTest, TheHelpHitTestGivesTheControlsHelpContextOrTheBars)
{
    CXTPControl* pNew = m_pToolBar->GetControls()->FindControl(kNew);
    CXTPControl* pSave = m_pToolBar->GetControls()->FindControl(kSave);
    CXTPControl* pCut = m_pToolBar->GetControls()->FindControl(kCut);
    ASSERT_TRUE(pNew && pSave && pCut);
    pNew->SetHelpId(777);
    m_pBars->EnableActions();
    pCut->SetAction(m_pBars->GetActions()->Add(4242));
    struct Case
    {
        const char* lpszName;
        CPoint point;
        LRESULT nContext;
    };
    const Case cases[] = {
        {"own help id", pNew->GetRect().CenterPoint(), 0x10000 + 777},
        {"command id", pSave->GetRect().CenterPoint(), 0x10000 + kSave},
        {"action's id", pCut->GetRect().CenterPoint(), 0x10000 + 4242},
        {"off the controls", CPoint(-5, -5), 0x50000 + ::GetDlgCtrlID(m_pToolBar->GetSafeHwnd())},
    };
    for (const Case& c : cases)
        EXPECT_EQ(::SendMessageA(m_pToolBar->GetSafeHwnd(), 0x0366, 0, MAKELPARAM(c.point.x, c.point.y)), c.nContext)
            << c.lpszName;
    pCut->SetAction(nullptr);
}

TEST_F(CommandBarsFrameTest, AQuitPostedWhileAToolbarButtonIsHeldEndsTheLoopAndIsKept)
{
    CXTPControl* pNew = m_pToolBar->GetControls()->FindControl(kNew);
    const CPoint pt = ScreenCentre(m_pToolBar, pNew);
    const DWORD dwThread = ::GetCurrentThreadId();
    // The quit is posted once the press loop holds the capture, and the
    // button released once the loop has given it up.
    std::atomic<bool> bCaptured(false);
    std::thread player([pt, dwThread, &bCaptured] {
        SendMouse(MOUSEEVENTF_MOVE, pt.x, pt.y);
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        bCaptured = WaitForCapture(dwThread, true);
        ::PostThreadMessageA(dwThread, WM_QUIT, 7, 0);
        WaitForCapture(dwThread, false);
        SendMouse(MOUSEEVENTF_LEFTUP);
    });
    // The pump stops at the quit, as the program's message loop does.
    int nExitCode = -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(20000);  // generous: the loop ends at the quit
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
    EXPECT_TRUE(bCaptured);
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
    // The menu bar stretches over its row; the buttons sit at its right end.
    EXPECT_EQ(WindowOf(m_pMenuBar).Width(), WindowOf(m_pBars->GetDockBar(xtpBarTop)).Width());
    const CRect rcClose = m_pMenuBar->GetControls()->FindControl(CXTPMenuBar::ID_MDI_CLOSE)->GetRect();
    EXPECT_GE(rcClose.right, ClientOf(m_pMenuBar).right - 6) << RectText(rcClose);
    const CRect rcHelp = m_pMenuBar->GetControl(4)->GetRect();
    EXPECT_GT(m_pMenuBar->GetControls()->FindControl(CXTPMenuBar::ID_MDI_MINIMIZE)->GetRect().left - rcHelp.right, 100);

    WriteFramePng("commandbars-mdi-maximised.png");

    m_pFrame->MDIRestore(pChild);
    Settle();
    ids = Ids(m_pMenuBar->GetControls());
    EXPECT_EQ(ids.size(), 4u);  // the four menus
    EXPECT_EQ(::GetMenu(*m_pFrame), nullptr);
}

TEST_F(CommandBarsFrameTest, NarrowingTheFrameHidesButtonsBehindTheExpandButton)
{
    CXTPControl* pExpand = m_pToolBar->GetExpandControl();
    ASSERT_NE(pExpand, nullptr);
    EXPECT_EQ(pExpand->GetType(), xtpControlButtonPopup);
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

TEST_F(CommandBarsFrameTest, TheExpandPopupHoldsTheHiddenButtonsAndTheAddOrRemoveList)
{
    ::SetWindowPos(*m_pFrame, nullptr, 0, 0, 110, 300, SWP_NOMOVE | SWP_NOZORDER);
    Settle();
    std::vector<int> hidden;
    for (int i = 0; i < m_pToolBar->GetControlCount(); ++i)
        if (m_pToolBar->GetControl(i)->GetHideFlags() == xtpHideWrap)
            hidden.push_back(m_pToolBar->GetControl(i)->GetID());
    ASSERT_FALSE(hidden.empty());

    CXTPPopupBar* pPopup = m_pToolBar->CreateExpandPopup();
    std::vector<int> ids = Ids(pPopup->GetControls());
    ASSERT_EQ(ids.size(), hidden.size() + 1);
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.end() - 1), hidden);
    for (int i = 0; i + 1 < pPopup->GetControlCount(); ++i)
    {
        EXPECT_TRUE(pPopup->GetControl(i)->IsVisible()) << i;
        EXPECT_FALSE(pPopup->GetControl(i)->GetBeginGroup()) << i;
    }
    CXTPControlPopup* pAddRemove = dynamic_cast<CXTPControlPopup*>(pPopup->GetControl(pPopup->GetControlCount() - 1));
    ASSERT_NE(pAddRemove, nullptr);
    EXPECT_EQ(pAddRemove->GetID(), 9122);
    EXPECT_STREQ(pAddRemove->GetCaption(), "&Add or Remove Buttons");
    EXPECT_EQ(pAddRemove->GetBeginGroup(), pPopup->GetControlCount() > 2);
    // The frame does not handle "Customize...": the bar's item is disabled
    // and there is no "&Customize...".
    CXTPCommandBar* pSubMenu = pAddRemove->GetCommandBar();
    ASSERT_EQ(pSubMenu->GetControlCount(), 1);
    EXPECT_STREQ(pSubMenu->GetControl(0)->GetCaption(), "Standard");
    EXPECT_FALSE(pSubMenu->GetControl(0)->GetEnabled());
    pPopup->InternalRelease();
}

TEST_F(CommandBarsFrameTest, TheButtonListChecksShownButtonsAndTogglesThem)
{
    m_pBars->SetCustomizeAvail(TRUE);
    CXTPPopupBar* pPopup = m_pToolBar->CreateExpandPopup();
    CXTPControlPopup* pAddRemove = dynamic_cast<CXTPControlPopup*>(pPopup->GetControls()->FindControl(9122));
    ASSERT_NE(pAddRemove, nullptr);
    CXTPCommandBar* pSubMenu = pAddRemove->GetCommandBar();
    ASSERT_EQ(pSubMenu->GetControlCount(), 2);  // the bar and "&Customize..."
    EXPECT_EQ(pSubMenu->GetControl(1)->GetID(), 35001);
    EXPECT_TRUE(pSubMenu->GetControl(1)->GetBeginGroup());
    CXTPControlPopup* pStandard = dynamic_cast<CXTPControlPopup*>(pSubMenu->GetControl(0));
    ASSERT_NE(pStandard, nullptr);
    ASSERT_TRUE(pStandard->GetEnabled());
    CXTPCommandBar* pList = pStandard->GetCommandBar();
    ASSERT_NE(pList, nullptr);
    // Six buttons and "&Reset Toolbar".
    ASSERT_EQ(pList->GetControlCount(), 7);
    EXPECT_STREQ(pList->GetControl(6)->GetCaption(), "&Reset Toolbar");
    EXPECT_EQ(pList->GetControl(6)->GetID(), 9123);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pList->GetControl(i)->GetCheckedState(), 1) << i;

    // Executing an item hides its button; executing it again shows it.
    CXTPControl* pNew = m_pToolBar->GetControls()->FindControl(kNew);
    pList->GetControl(0)->OnExecute();
    EXPECT_TRUE(pNew->GetHideFlags() & xtpHideCustomize);
    EXPECT_EQ(pList->GetControl(0)->GetCheckedState(), 0);
    EXPECT_TRUE(m_pBars->GetOptions()->bDirtyState);
    pList->GetControl(0)->OnExecute();
    EXPECT_FALSE(pNew->GetHideFlags() & xtpHideCustomize);
    pPopup->InternalRelease();

    // A button the user removed comes back in the list, hidden and unchecked.
    m_pToolBar->GetControls()->Remove(m_pToolBar->GetControls()->FindControl(kCut));
    pPopup = m_pToolBar->CreateExpandPopup();
    pList = dynamic_cast<CXTPControlPopup*>(
                dynamic_cast<CXTPControlPopup*>(pPopup->GetControls()->FindControl(9122))->GetCommandBar()->GetControl(0))
                ->GetCommandBar();
    ASSERT_EQ(pList->GetControlCount(), 7);
    EXPECT_EQ(pList->GetControl(3)->GetCheckedState(), 0);
    EXPECT_TRUE(m_pToolBar->GetControls()->FindControl(kCut)->GetHideFlags() & xtpHideCustomize);
    pPopup->InternalRelease();

    // Resetting without asking puts the original buttons back, all shown.
    m_pToolBar->ResetToolBar(FALSE);
    EXPECT_EQ(Ids(m_pToolBar->GetControls()).size(), 7u);
    EXPECT_FALSE(m_pToolBar->GetControls()->FindControl(kCut)->GetHideFlags() & xtpHideCustomize);
}

TEST_F(CommandBarsFrameTest, DockBarRowsForAToolbarOfEachSize)
{
    // The bars of one row share its length; each row is as thick as its
    // thickest bar; rows stack; the menu bar keeps a row of its own.
    CXTPToolBar* pSecond = m_pBars->Add("Second", xtpBarTop);
    ASSERT_NE(pSecond, nullptr);
    const UINT ids[] = {kNew, kOpen, kSave, 0, kCut};
    pSecond->SetButtons(ids, 5);
    struct Case
    {
        int nFrameWidth;
        bool bSqueezed;
    };
    const Case cases[] = {{640, false}, {260, true}};
    CXTPDockBar* pTop = m_pBars->GetDockBar(xtpBarTop);
    for (const Case& c : cases)
    {
        ::SetWindowPos(*m_pFrame, nullptr, 0, 0, c.nFrameWidth, 300, SWP_NOMOVE | SWP_NOZORDER);
        // The second bar dropped into the Standard toolbar's row.
        CRect rcStandard = WindowOf(m_pToolBar);
        m_pBars->DockCommandBar(pSecond, CRect(rcStandard.left + 1, rcStandard.top + 1, rcStandard.left + 2,
                                               rcStandard.top + 2), pTop);
        Settle();
        EXPECT_EQ(pTop->GetRowCount(), 2) << c.nFrameWidth;
        EXPECT_EQ(pTop->FindRow(pSecond), pTop->FindRow(m_pToolBar)) << c.nFrameWidth;
        const CRect rcA = WindowOf(m_pToolBar);
        const CRect rcB = WindowOf(pSecond);
        const CRect rcMenu = WindowOf(m_pMenuBar);
        const CRect rcDock = WindowOf(pTop);
        EXPECT_LE(rcA.right, rcB.left) << c.nFrameWidth;
        EXPECT_EQ(rcA.top, rcB.top) << c.nFrameWidth;
        EXPECT_EQ(rcA.Height(), rcB.Height()) << c.nFrameWidth;
        EXPECT_EQ(rcDock.Height(), rcMenu.Height() + rcA.Height()) << c.nFrameWidth;
        EXPECT_LE(rcB.right, rcDock.right) << c.nFrameWidth;
        // The bar dropped at the row's start keeps its size there; the bar it
        // pushed aside is squeezed.
        EXPECT_EQ((m_pToolBar->GetFlags() & 0x10000000) != 0, c.bSqueezed) << c.nFrameWidth;
        EXPECT_EQ(pSecond->GetFlags() & 0x10000000, 0u) << c.nFrameWidth;
        // Back to a row of its own, dropped below the last row.
        rcStandard = WindowOf(m_pToolBar);
        m_pBars->DockCommandBar(pSecond, CRect(rcStandard.left + 1, rcStandard.bottom + 1, rcStandard.left + 2,
                                               rcStandard.bottom + 2), pTop);
        Settle();
        EXPECT_EQ(pTop->GetRowCount(), 3);
    }
    // A toolbar dropped onto the menu bar's row gets a row of its own.
    const CRect rcMenu = WindowOf(m_pMenuBar);
    m_pBars->DockCommandBar(pSecond, CRect(rcMenu.left + 1, rcMenu.top + 1, rcMenu.left + 2, rcMenu.top + 2), pTop);
    Settle();
    EXPECT_EQ(pTop->GetRow(pTop->FindRow(m_pMenuBar)).size(), 1u);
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

TEST_F(CommandBarsFrameTest, TheToolbarsBorderGripSeparatorAndButtonStatesAreInTheThemesColours)
{
    CXTPGradientTheme* pTheme = dynamic_cast<CXTPGradientTheme*>(m_pToolBar->GetPaintManager());
    ASSERT_NE(pTheme, nullptr);
    SendMouse(MOUSEEVENTF_MOVE, 1, ::GetSystemMetrics(SM_CYSCREEN) - 2);
    // A button whose states the test sets, at the end of the bar.
    CStateControl* pState = new CStateControl;
    m_pToolBar->GetControls()->Add(pState, kSave);
    Settle();
    m_pToolBar->SetSelected(-1);
    const CRect rc = ClientOf(m_pToolBar);

    CDibSurface surface(rc.Width(), rc.Height(), RGB(255, 0, 255));
    PrintBar(m_pToolBar, surface);
    // The border line along the bottom.
    EXPECT_EQ(surface.Pixel(rc.Width() / 2, rc.Height() - 1), pTheme->barBorderColor.GetColor());
    // The first grip dot (y = 8): c38 at (6, y - 3), its highlight in c5 at
    // (7, y - 2) showing below and right of it.
    EXPECT_EQ(surface.Pixel(6, 5), pTheme->GetColor(38));
    EXPECT_EQ(surface.Pixel(8, 7), pTheme->GetColor(COLOR_WINDOW));
    // The controls start after the left border (4) and the gripper (6).
    EXPECT_EQ(m_pToolBar->GetControl(0)->GetRect().left, 4 + 6);
    // The separator before Cut: a dark line and a light one.
    const CRect rcCut = m_pToolBar->GetControls()->FindControl(kCut)->GetRect();
    const int ySep = rcCut.CenterPoint().y;
    EXPECT_EQ(surface.Pixel(rcCut.left - 4, ySep), pTheme->GetColor(39));
    if (!pTheme->singleSeparator)
    {
        EXPECT_EQ(surface.Pixel(rcCut.left - 3, ySep), pTheme->GetColor(COLOR_BTNHIGHLIGHT));
    }

    // Each state: the frame and, without highlight gradients (no colour
    // scheme), the fill of the theme; with them, the gradient's ends.
    struct Case
    {
        const char* lpszName;
        int nSelected;
        int nPressed;
        int nChecked;
        const CXTPGradientValue* pGradient;
        int nFrame;
        int nFill;
    };
    const Case cases[] = {
        {"hot", 1, 0, 0, &pTheme->hotGradient, 32, 31},
        {"pressed", 1, 1, 0, &pTheme->pressedGradient, 50, 33},
        {"checked", 0, 0, 1, &pTheme->checkedGradient, 37, 36},
        {"checked and hot", 1, 0, 1, &pTheme->pressedGradient, 50, 33},
    };
    const CRect rcState = pState->GetRect();
    for (const Case& c : cases)
    {
        pState->SetStates(c.nSelected, c.nPressed);
        pState->SetChecked(c.nChecked);
        CDibSurface state(rc.Width(), rc.Height(), RGB(255, 0, 255));
        PrintBar(m_pToolBar, state);
        EXPECT_EQ(state.Pixel(rcState.left, rcState.CenterPoint().y), pTheme->GetColor(c.nFrame)) << c.lpszName;
        const COLORREF clrTop = state.Pixel(rcState.left + 2, rcState.top + 1);
        const COLORREF clrBottom = state.Pixel(rcState.left + 2, rcState.bottom - 2);
        if (pTheme->highlightGradients)
        {
            EXPECT_LE(Distance(clrTop, c.pGradient->clrStart), 24) << c.lpszName;
            EXPECT_LE(Distance(clrBottom, c.pGradient->clrEnd), 24) << c.lpszName;
        }
        else
        {
            EXPECT_EQ(clrTop, pTheme->GetColor(c.nFill)) << c.lpszName;
            EXPECT_EQ(clrBottom, pTheme->GetColor(c.nFill)) << c.lpszName;
        }
        state.WritePng((std::string("commandbars-button-") + c.lpszName + ".png").c_str());
    }
}

// A floating toolbar of several rows: each row has its own band of the
// toolbar gradient, starting light at the row's top.
TEST_F(CommandBarsFrameTest, AFloatingToolbarHasABandPerRow)
{
    CXTPGradientTheme* pTheme = dynamic_cast<CXTPGradientTheme*>(m_pToolBar->GetPaintManager());
    ASSERT_NE(pTheme, nullptr);
    ASSERT_TRUE(pTheme->HasDockBorder(m_pToolBar));
    m_pToolBar->SetMRUWidth(70);
    ASSERT_TRUE(m_pBars->FloatCommandBar(m_pToolBar));
    Settle();
    const CXTPControl* pSecondRow = nullptr;
    for (int i = 1; i < m_pToolBar->GetControlCount() && !pSecondRow; ++i)
        if (m_pToolBar->GetControl(i)->IsVisible() && m_pToolBar->GetControl(i)->GetWrap())
            pSecondRow = m_pToolBar->GetControl(i);
    ASSERT_NE(pSecondRow, nullptr) << "the bar did not wrap";
    const CRect rc = ClientOf(m_pToolBar);
    CDibSurface surface(rc.Width(), rc.Height(), RGB(255, 0, 255));
    PrintBar(m_pToolBar, surface);
    surface.WritePng("commandbars-floating-rows.png");
    const int yRow = pSecondRow->GetRowRect().top;
    const COLORREF clrStart = pTheme->toolBarGradient.clrStart, clrEnd = pTheme->toolBarGradient.clrEnd;
    ASSERT_GT(Distance(clrStart, clrEnd), 12);
    // Column 2 lies inside the double frame, left of the controls.
    EXPECT_LE(Distance(surface.Pixel(2, yRow), clrStart), 3) << ColorText(surface.Pixel(2, yRow));
    EXPECT_LE(Distance(surface.Pixel(2, yRow - 1), clrEnd), 6) << ColorText(surface.Pixel(2, yRow - 1));
}

namespace
{
LONG g_lIconFontHeight = 0;

// The system's answers, with a larger icon font while one is asked for.
BOOL WINAPI IconFontSeam(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni)
{
    if (!::SystemParametersInfoA(uiAction, uiParam, pvParam, fWinIni))
        return FALSE;
    if (uiAction == SPI_GETICONTITLELOGFONT && g_lIconFontHeight)
    {
        LOGFONTA* pFont = static_cast<LOGFONTA*>(pvParam);
        pFont->lfHeight = g_lIconFontHeight;
        std::strcpy(pFont->lfFaceName, "Courier");
    }
    return TRUE;
}

// The face of the font an edit window shows its text in (a rich edit tells
// it through its character format).
std::string EditFace(HWND hWnd)
{
    LOGFONTA lf = {};
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(hWnd, WM_GETFONT, 0, 0));
    if (hFont && ::GetObjectA(hFont, sizeof(lf), &lf) == sizeof(lf))
        return lf.lfFaceName;
    CHARFORMATA cf = {};
    cf.cbSize = sizeof(cf);
    ::SendMessageA(hWnd, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
    return cf.szFaceName;
}
} // namespace

// A change of the system's settings reaches the frame: the theme makes its
// fonts again and a toolbar field takes the new one.
TEST_F(CommandBarsFrameTest, ASettingChangeGivesAToolbarFieldTheThemesNewFont)
{
    CXTPControlComboBox* pCombo =
        static_cast<CXTPControlComboBox*>(m_pToolBar->GetControls()->Add(xtpControlComboBox, kNew));
    ASSERT_NE(pCombo, nullptr);
    pCombo->SetDropDown(TRUE);
    m_pToolBar->OnRecalcLayout();
    Settle();
    ASSERT_NE(pCombo->GetEditCtrl(), nullptr);
    HWND hEdit = pCombo->GetEditCtrl()->GetSafeHwnd();
    ASSERT_NE(hEdit, nullptr);
    ASSERT_NE(EditFace(hEdit), "");
    ASSERT_NE(EditFace(hEdit), "Courier");

    CXTPPaintManager::SetSystemParametersSeam(IconFontSeam);
    g_lIconFontHeight = -20;
    ::SendMessageA(*m_pFrame, WM_SETTINGCHANGE, 0, 0);
    Settle();
    EXPECT_EQ(EditFace(hEdit), "Courier");
    g_lIconFontHeight = 0;
    ::SendMessageA(*m_pFrame, WM_SETTINGCHANGE, 0, 0);
    CXTPPaintManager::SetSystemParametersSeam(nullptr);
    Settle();
}

// A change of the system's colours drops the images made from them.
TEST_F(CommandBarsFrameTest, ASystemColourChangeDropsTheDerivedImages)
{
    CXTPImageManagerIcon* pIcon = m_pBars->GetImageManager()->GetImage(kNew, 16);
    ASSERT_NE(pIcon, nullptr);
    pIcon->CreateDisabledImage();
    ASSERT_TRUE(pIcon->HasDisabledImage());
    ::SendMessageA(*m_pFrame, WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_FALSE(m_pBars->GetImageManager()->GetImage(kNew, 16)->HasDisabledImage());
}

// Edit > Copy while a toolbar field has the focus copies from the field.
TEST_F(CommandBarsFrameTest, ACopyCommandWithTheFocusInAToolbarFieldCopiesFromIt)
{
    CXTPControlComboBox* pCombo =
        static_cast<CXTPControlComboBox*>(m_pToolBar->GetControls()->Add(xtpControlComboBox, kNew));
    pCombo->SetDropDown(TRUE);
    m_pToolBar->OnRecalcLayout();
    Settle();
    ASSERT_NE(pCombo->GetEditCtrl(), nullptr);
    pCombo->SetEditText("field text");
    auto setClipboard = [this](const char* lpszText) {
        if (!::OpenClipboard(*m_pFrame))
            return;
        ::EmptyClipboard();
        HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE, std::strlen(lpszText) + 1);
        std::strcpy(static_cast<char*>(::GlobalLock(hText)), lpszText);
        ::GlobalUnlock(hText);
        ::SetClipboardData(CF_TEXT, hText);
        ::CloseClipboard();
    };
    auto clipboard = [this]() {
        std::string text;
        if (!::OpenClipboard(*m_pFrame))
            return text;
        if (HANDLE hText = ::GetClipboardData(CF_TEXT))
        {
            text = static_cast<const char*>(::GlobalLock(hText));
            ::GlobalUnlock(hText);
        }
        ::CloseClipboard();
        return text;
    };
    setClipboard("before");
    ::SetForegroundWindow(*m_pFrame);
    // Into the field as a person does: a click.
    CRect rcEdit;
    ::GetWindowRect(pCombo->GetEditCtrl()->GetSafeHwnd(), &rcEdit);
    Click(rcEdit.CenterPoint(), rcEdit.CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == pCombo->GetEditCtrl()->GetSafeHwnd(); }, 5000));
    ::SendMessageA(pCombo->GetEditCtrl()->GetSafeHwnd(), EM_SETSEL, 0, -1);
    ::SendMessageA(*m_pFrame, WM_COMMAND, 57634, 0);
    EXPECT_EQ(clipboard(), "field text");
    // Without a field the command takes its ordinary way.
    pCombo->SetFocused(FALSE);
    ::SetFocus(*m_pFrame);
    setClipboard("before");
    ::SendMessageA(*m_pFrame, WM_COMMAND, 57634, 0);
    EXPECT_EQ(clipboard(), "before");
}

namespace
{
// A window of the framework that shows a popup on WM_CONTEXTMENU, noting
// whether keyboard cues were shown while it tracked.
class CContextMenuHost : public CWnd
{
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message != WM_CONTEXTMENU)
            return CWnd::OnWndMsg(message, wParam, lParam, pResult);
        CXTPPopupBar* pPopup = CXTPPopupBar::CreatePopupBar(m_pBars);
        pPopup->GetControls()->Add(xtpControlButton, kNew)->SetCaption("&New");
        // Once the popup tracks, the state is noted and the popup closed.
        ::PostMessageA(GetSafeHwnd(), WM_APP, 0, 0);
        CXTPCommandBars::TrackPopupBar(pPopup, TPM_RIGHTBUTTON, 100, 100, this);
        pPopup->InternalRelease();
        *pResult = 0;
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP)
        {
            m_bCuesWhileTracking = m_pBars->IsKeyboardCuesVisible();
            GetMouseTracker()->CloseAllTrackedPopups();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    CXTPCommandBars* m_pBars = nullptr;
    BOOL m_bCuesWhileTracking = FALSE;
};
} // namespace

// A context menu asked for from the keyboard (WM_CONTEXTMENU at -1) shows
// the mnemonics even while they follow the Alt key; one from the mouse not.
TEST_F(CommandBarsFrameTest, AKeyboardContextMenuShowsKeyboardCues)
{
    BOOL bSystemCues = TRUE;
    ::SystemParametersInfoA(SPI_GETKEYBOARDCUES, 0, &bSystemCues, 0);
    ::SystemParametersInfoA(SPI_SETKEYBOARDCUES, 0, reinterpret_cast<PVOID>(static_cast<INT_PTR>(FALSE)), 0);
    m_pBars->SetKeyboardCuesShow(2);
    const BOOL bFollow = m_pBars->IsKeyboardCuesFollowAlt();
    ::SystemParametersInfoA(SPI_SETKEYBOARDCUES, 0, reinterpret_cast<PVOID>(static_cast<INT_PTR>(bSystemCues)), 0);
    ASSERT_TRUE(bFollow) << "the system's keyboard-cue setting could not be turned off";
    CContextMenuHost host;
    host.m_pBars = m_pBars;
    ASSERT_TRUE(host.CreateEx(0, TestWindowClass(), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), m_pFrame, 1));
    ::SendMessageA(host.GetSafeHwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(host.GetSafeHwnd()), MAKELPARAM(60, 60));
    EXPECT_FALSE(host.m_bCuesWhileTracking);
    EXPECT_FALSE(m_pBars->IsKeyboardCuesVisible());
    ::SendMessageA(host.GetSafeHwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(host.GetSafeHwnd()), -1);
    EXPECT_TRUE(host.m_bCuesWhileTracking);
    host.DestroyWindow();
    m_pBars->SetKeyboardCuesShow(0);
}

// A dock bar window that cannot be made raises a resource exception.
TEST_F(CommandBarsFrameTest, TheDockBarsRaiseAResourceExceptionWhenAWindowCannotBeMade)
{
    CXTPCommandBars* pBars = new CXTPCommandBars;
    pBars->SetSite(m_pFrame);
    // A hook that refuses every dock bar window.
    static HHOOK s_hHook = nullptr;
    s_hHook = ::SetWindowsHookExA(
        WH_CBT,
        [](int nCode, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (nCode == HCBT_CREATEWND)
            {
                char szClass[32] = {};
                ::GetClassNameA(reinterpret_cast<HWND>(wParam), szClass, sizeof(szClass));
                if (std::strcmp(szClass, "XTPDockBar") == 0)
                    return 1;
            }
            return ::CallNextHookEx(s_hHook, nCode, wParam, lParam);
        },
        nullptr, ::GetCurrentThreadId());
    ASSERT_NE(s_hHook, nullptr);
    bool bResourceException = false;
    try
    {
        pBars->CreateDockBars();
    }
    catch (CException* e)
    {
        bResourceException = e->IsKindOf(RUNTIME_CLASS(CResourceException)) != FALSE;
        e->Delete();
    }
    ::UnhookWindowsHookEx(s_hHook);
    EXPECT_TRUE(bResourceException);
    pBars->InternalRelease();
}

namespace
{
class CTemplateTestDoc : public CDocument
{
    DECLARE_DYNCREATE(CTemplateTestDoc)
};
IMPLEMENT_DYNCREATE(CTemplateTestDoc, CDocument)

class CTemplateTestView : public CView
{
    DECLARE_DYNCREATE(CTemplateTestView)

public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CTemplateTestView, CView)
} // namespace

// The active document type: the child's template; for a child of another
// resource than its document's template, the application's template of
// that resource, 0 when the application has none.
TEST_F(CommandBarsFrameTest, TheActiveDocTemplateOfAChildOfAnotherResourceIsTheApplications)
{
    CMultiDocTemplate* pTemplate = new CMultiDocTemplate(129, RUNTIME_CLASS(CTemplateTestDoc),
                                                         RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CTemplateTestView));
    CDocument* pDocument = pTemplate->OpenDocumentFile(nullptr);
    ASSERT_NE(pDocument, nullptr);
    PumpUntilIdle();
    CMDIChildWnd* pChild = m_pFrame->MDIGetActive();
    ASSERT_NE(pChild, nullptr);
    ASSERT_EQ(pChild->GetActiveDocument(), pDocument);
    EXPECT_EQ(m_pBars->GetActiveDocTemplate(), 129u);
    pChild->m_nIDHelp = 300;
    EXPECT_EQ(m_pBars->GetActiveDocTemplate(), 0u);
    pChild->m_nIDHelp = 129;
    pDocument->OnCloseDocument();
    PumpUntilIdle();
    delete pTemplate;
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
