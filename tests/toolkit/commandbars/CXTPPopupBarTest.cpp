#include "CXTPPopupBar.h"
#include "CXTPPopupShadowManager.h"
#include "CXTPPaintManager.h"

#include "CMenu.h"
#include "CXTPColorTable.h"
#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPControl.h"
#include "CXTPControlPopup.h"
#include "CXTPControls.h"
#include "CXTPControlToolbars.h"
#include "CXTPMenuBar.h"
#include "CXTPMouseTracker.h"
#include "CXTPToolBar.h"
#include "CommandBarsFrameFixture.h"
#include "FrameworkTestHelpers.h"
#include "ThemeTestHelpers.h"
#include "TimerFilter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace
{

// The visible popup-bar window of the thread, or null.
HWND FindPopupWindow(DWORD dwThread)
{
    struct Search
    {
        HWND hWnd = nullptr;
    } search;
    ::EnumThreadWindows(
        dwThread,
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            char szClass[32] = {};
            ::GetClassNameA(hWnd, szClass, sizeof(szClass));
            if (lstrcmpA(szClass, "XTPPopupBar") == 0 && ::IsWindowVisible(hWnd))
            {
                reinterpret_cast<Search*>(lParam)->hWnd = hWnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.hWnd;
}

// Waits on a player thread until a popup bar of the test thread shows.
HWND WaitForPopup(DWORD dwThread)
{
    for (int i = 0; i < 4000; ++i)
    {
        if (HWND hWnd = FindPopupWindow(dwThread))
            return hWnd;
        ::Sleep(5);
    }
    return nullptr;
}


class PopupBarTest : public CommandBarsFrameTest
{
protected:
    void SetUp() override
    {
        CommandBarsFrameTest::SetUp();
        ::SetForegroundWindow(*m_pFrame);
        ::SetFocus(*m_pFrame);
    }
    void TearDown() override
    {
        GetMouseTracker()->CloseAllTrackedPopups();
        CommandBarsFrameTest::TearDown();
    }
    CXTPControlPopup* Menu(int nIndex) const { return dynamic_cast<CXTPControlPopup*>(m_pMenuBar->GetControl(nIndex)); }
    CXTPPopupBar* MenuBar(int nIndex) const { return dynamic_cast<CXTPPopupBar*>(Menu(nIndex)->GetCommandBar()); }
    void ClickAt(CPoint pt)
    {
        ASSERT_TRUE(PlayInput([pt] {
            SendMouse(MOUSEEVENTF_MOVE, pt.x, pt.y);
            SendMouse(MOUSEEVENTF_LEFTDOWN);
            SendMouse(MOUSEEVENTF_LEFTUP);
        }));
    }
    void MoveTo(CPoint pt)
    {
        ASSERT_TRUE(PlayInput([pt] { SendMouse(MOUSEEVENTF_MOVE, pt.x, pt.y); }));
    }
    void Press(WORD wVk)
    {
        ASSERT_TRUE(PlayInput([wVk] {
            SendKey(wVk, FALSE);
            SendKey(wVk, TRUE);
        }));
    }
};

TEST_F(PopupBarTest, ClickingFileDropsItsMenuBelowTheItem)
{
    const CPoint ptFile = ScreenCentre(m_pMenuBar, Menu(0));
    ClickAt(ptFile);
    EXPECT_EQ(m_pMenuBar->GetPopupedIndex(), 0);
    EXPECT_EQ(m_pMenuBar->GetTrackingMode(), 2);
    CXTPPopupBar* pFile = MenuBar(0);
    ASSERT_TRUE(pFile->IsVisible());
    CRect rcItem = Menu(0)->GetRect();
    ::MapWindowPoints(m_pMenuBar->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcItem), 2);
    const CRect rcPopup = WindowOf(pFile);
    EXPECT_NEAR(rcPopup.top, rcItem.bottom, 2) << RectText(rcPopup) << RectText(rcItem);
    EXPECT_NEAR(rcPopup.left, rcItem.left, 2) << RectText(rcPopup) << RectText(rcItem);
    EXPECT_TRUE(pFile->GetExcludeRect().Width() > 0);
    EXPECT_TRUE(::GetWindowLongA(pFile->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    // The items have places in the menu.
    for (int i = 0; i < pFile->GetControlCount(); ++i)
    {
        if (pFile->GetControl(i)->IsVisible())
        {
            EXPECT_FALSE(pFile->GetControl(i)->GetRect().IsRectEmpty()) << i;
        }
    }

    // Every caption fits its item: the items were measured at full length,
    // in the font they are drawn in.
    {
        HDC hDC = ::GetDC(pFile->GetSafeHwnd());
        HGDIOBJ hOld = ::SelectObject(hDC, static_cast<HFONT>(*pFile->GetPaintManager()->GetCommandBarFont(pFile)));
        SIZE szText = {};
        ::GetTextExtentPoint32A(hDC, "Recent File", 11, &szText);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(pFile->GetSafeHwnd(), hDC);
        EXPECT_GT(pFile->GetControls()->FindControl(0xE110)->GetRect().Width(), szText.cx + 20);
    }

    // The frame with its open menu, for review.
    ::RedrawWindow(pFile->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CRect rcShot = WindowOf(m_pFrame);
    rcShot.UnionRect(rcShot, rcPopup);
    CDibSurface surface(rcShot.Width(), rcShot.Height(), RGB(255, 255, 255));
    HDC hScreen = ::GetDC(nullptr);
    ::BitBlt(surface.DC()->GetSafeHdc(), 0, 0, rcShot.Width(), rcShot.Height(), hScreen, rcShot.left, rcShot.top,
             SRCCOPY);
    ::ReleaseDC(nullptr, hScreen);
    EXPECT_TRUE(surface.WritePng("commandbars-menu-open.png"));

    // Hovering another item switches menus.
    MoveTo(ScreenCentre(m_pMenuBar, Menu(1)));
    EXPECT_EQ(m_pMenuBar->GetPopupedIndex(), 1);
    EXPECT_FALSE(pFile->IsVisible());
    EXPECT_TRUE(MenuBar(1)->IsVisible());

    // A click outside closes everything.
    ClickAt(CPoint(WindowOf(m_pFrame).CenterPoint().x, WindowOf(m_pFrame).bottom - 60));
    EXPECT_FALSE(MenuBar(1)->IsVisible());
    EXPECT_FALSE(m_pMenuBar->IsTrackingMode());
    EXPECT_EQ(GetMouseTracker()->GetTrackedCount(), 0);
}

TEST_F(PopupBarTest, RightLeftAndEscapeMoveBetweenTheMenus)
{
    ClickAt(ScreenCentre(m_pMenuBar, Menu(0)));
    ASSERT_EQ(m_pMenuBar->GetPopupedIndex(), 0);
    Press(VK_RIGHT);
    EXPECT_EQ(m_pMenuBar->GetPopupedIndex(), 1);
    EXPECT_TRUE(MenuBar(1)->IsVisible());
    Press(VK_LEFT);
    Press(VK_LEFT);
    EXPECT_EQ(m_pMenuBar->GetPopupedIndex(), 3);  // round to "&Help"
    Press(VK_ESCAPE);
    EXPECT_EQ(m_pMenuBar->GetPopupedIndex(), -1);
    EXPECT_EQ(m_pMenuBar->GetTrackingMode(), 1);
    EXPECT_EQ(m_pMenuBar->GetSelectedIndex(), 3);
    Press(VK_ESCAPE);
    EXPECT_FALSE(m_pMenuBar->IsTrackingMode());
}

TEST_F(PopupBarTest, AltAndALetterOpenTheMenuOfThatLetter)
{
    ASSERT_TRUE(PlayInput([] {
        SendKey(VK_MENU, FALSE);
        SendKey('F', FALSE);
        SendKey('F', TRUE);
        SendKey(VK_MENU, TRUE);
    }));
    EXPECT_EQ(m_pMenuBar->GetPopupedIndex(), 0);
    EXPECT_TRUE(MenuBar(0)->IsVisible());
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    EXPECT_FALSE(m_pMenuBar->IsTrackingMode());

    // A letter no item has does nothing.
    ASSERT_TRUE(PlayInput([] {
        SendKey(VK_MENU, FALSE);
        SendKey('Q', FALSE);
        SendKey('Q', TRUE);
        SendKey(VK_MENU, TRUE);
    }));
    EXPECT_EQ(m_pMenuBar->GetPopupedIndex(), -1);
    GetMouseTracker()->CloseAllTrackedPopups();
    m_pMenuBar->EndTracking();

    // Alt alone gives the menu bar the keyboard, its first item selected.
    ASSERT_TRUE(PlayInput([] {
        SendKey(VK_MENU, FALSE);
        SendKey(VK_MENU, TRUE);
    }));
    EXPECT_EQ(m_pMenuBar->GetTrackingMode(), 1);
    EXPECT_EQ(m_pMenuBar->GetSelectedIndex(), 0);
    EXPECT_EQ(m_pMenuBar->GetPopupedIndex(), -1);
}

TEST_F(PopupBarTest, KeyboardCuesShowAlwaysNeverOrWhileTheKeyboardIsUsed)
{
    m_pBars->SetKeyboardCuesShow(1);
    EXPECT_FALSE(m_pMenuBar->IsKeyboardCuesVisible());
    m_pBars->SetKeyboardCuesShow(0);
    EXPECT_TRUE(m_pMenuBar->IsKeyboardCuesVisible());
    EXPECT_FALSE(m_pBars->IsKeyboardCuesFollowAlt());

    // Mode 2 follows the system; when it hides the cues they come with Alt
    // and go when the keyboard is left.
    BOOL bSystemCues = TRUE;
    const BOOL bAsked = ::SystemParametersInfoA(0x100A, 0, &bSystemCues, 0);
    m_pBars->SetKeyboardCuesShow(2);
    const BOOL bFollow = bAsked && !bSystemCues;
    EXPECT_EQ(m_pBars->IsKeyboardCuesFollowAlt(), bFollow);
    if (!bFollow)
        return;
    EXPECT_FALSE(m_pMenuBar->IsKeyboardCuesVisible());
    ASSERT_TRUE(PlayInput([] {
        SendKey(VK_MENU, FALSE);
        SendKey('F', FALSE);
        SendKey('F', TRUE);
        SendKey(VK_MENU, TRUE);
    }));
    EXPECT_EQ(m_pMenuBar->GetPopupedIndex(), 0);
    EXPECT_TRUE(m_pMenuBar->IsKeyboardCuesVisible());
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    EXPECT_FALSE(m_pMenuBar->IsTrackingMode());
    EXPECT_FALSE(m_pMenuBar->IsKeyboardCuesVisible());
}

TEST_F(PopupBarTest, CtrlTabMovesTheKeyboardBetweenTheVisibleToolbars)
{
    CXTPToolBar* pHidden = m_pBars->Add("Hidden", xtpBarTop);
    pHidden->SetVisible(FALSE);
    // Indexes: 0 the menu bar, 1 Standard, 2 Hidden.
    EXPECT_EQ(m_pBars->FindNextVisibleBar(0, 1), 1);
    EXPECT_EQ(m_pBars->FindNextVisibleBar(1, 1), 0);   // wraps past the hidden bar
    EXPECT_EQ(m_pBars->FindNextVisibleBar(0, -1), 1);  // wraps backwards
    EXPECT_EQ(m_pBars->FindNextVisibleBar(-1, -1), 1);

    ASSERT_TRUE(m_pBars->SetToolBarFocus(m_pMenuBar));
    EXPECT_EQ(m_pMenuBar->GetSelectedIndex(), 0);
    ASSERT_TRUE(PlayInput([] {
        SendKey(VK_CONTROL, FALSE);
        SendKey(VK_TAB, FALSE);
        SendKey(VK_TAB, TRUE);
        SendKey(VK_CONTROL, TRUE);
    }));
    EXPECT_FALSE(m_pMenuBar->IsTrackingMode());
    EXPECT_TRUE(m_pToolBar->IsTrackingMode());
    EXPECT_EQ(m_pToolBar->GetSelectedIndex(), 0);
    ASSERT_TRUE(PlayInput([] {
        SendKey(VK_CONTROL, FALSE);
        SendKey(VK_SHIFT, FALSE);
        SendKey(VK_TAB, FALSE);
        SendKey(VK_TAB, TRUE);
        SendKey(VK_SHIFT, TRUE);
        SendKey(VK_CONTROL, TRUE);
    }));
    EXPECT_TRUE(m_pMenuBar->IsTrackingMode());
    EXPECT_FALSE(m_pToolBar->IsTrackingMode());
    m_pMenuBar->EndTracking();
}

TEST_F(PopupBarTest, AnItemExecutesOnceAndClosesTheMenu)
{
    ClickAt(ScreenCentre(m_pMenuBar, Menu(0)));
    CXTPPopupBar* pFile = MenuBar(0);
    ASSERT_TRUE(pFile->IsVisible());
    CXTPControl* pNew = pFile->GetControls()->FindControl(kNew);
    ASSERT_NE(pNew, nullptr);
    ClickAt(ScreenCentre(pFile, pNew));
    EXPECT_EQ(m_pFrame->m_nNew, 1);
    EXPECT_FALSE(pFile->IsVisible());
    EXPECT_FALSE(m_pMenuBar->IsTrackingMode());
    EXPECT_EQ(GetMouseTracker()->GetTrackedCount(), 0);
}

TEST_F(PopupBarTest, TrackPopupMenuReturnsTheChosenCommand)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, kCut, "Cu&t");
    menu.AppendMenu(MF_STRING, 57634, "&Copy");
    menu.AppendMenu(MF_STRING, 57637, "&Paste");
    const CPoint pt = WindowOf(m_pFrame).CenterPoint();
    const DWORD dwThread = ::GetCurrentThreadId();
    std::atomic<bool> bShown(false);
    std::thread player([dwThread, &bShown] {
        bShown = WaitForPopup(dwThread) != nullptr;
        for (WORD wVk : {static_cast<WORD>(VK_DOWN), static_cast<WORD>(VK_DOWN), static_cast<WORD>(VK_RETURN)})
        {
            SendKey(wVk, FALSE);
            SendKey(wVk, TRUE);
        }
    });
    const BOOL nChosen =
        CXTPCommandBars::TrackPopupMenu(&menu, TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, m_pFrame, nullptr, m_pBars);
    player.join();
    EXPECT_TRUE(bShown);
    EXPECT_EQ(nChosen, 57634);
    EXPECT_EQ(FindPopupWindow(dwThread), nullptr);
    EXPECT_EQ(GetMouseTracker()->GetTrackedCount(), 0);
}

TEST_F(PopupBarTest, WithTheRightButtonFlagARightClickChoosesTheItem)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, kCut, "Cu&t");
    menu.AppendMenu(MF_STRING, 57634, "&Copy");
    const CPoint pt = WindowOf(m_pFrame).CenterPoint();
    const DWORD dwThread = ::GetCurrentThreadId();
    std::atomic<bool> bShown(false);
    std::thread player([dwThread, &bShown] {
        HWND hPopup = WaitForPopup(dwThread);
        bShown = hPopup != nullptr;
        CRect rc;
        if (hPopup)
            ::GetWindowRect(hPopup, &rc);
        // The middle of the first item, near the top of the menu.
        SendMouse(MOUSEEVENTF_MOVE, rc.left + rc.Width() / 2, rc.top + 12);
        SendMouse(MOUSEEVENTF_RIGHTDOWN);
        SendMouse(MOUSEEVENTF_RIGHTUP);
    });
    const BOOL nChosen = CXTPCommandBars::TrackPopupMenu(&menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, pt.x,
                                                         pt.y, m_pFrame, nullptr, m_pBars);
    player.join();
    EXPECT_TRUE(bShown);
    EXPECT_EQ(nChosen, kCut);
    EXPECT_EQ(FindPopupWindow(dwThread), nullptr);
}

TEST_F(PopupBarTest, AQuitPostedWhileAMenuIsOpenEndsItsLoopAndIsKept)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, kCut, "Cu&t");
    const CPoint pt = WindowOf(m_pFrame).CenterPoint();
    const DWORD dwThread = ::GetCurrentThreadId();
    std::atomic<bool> bShown(false);
    std::thread player([dwThread, &bShown] {
        bShown = WaitForPopup(dwThread) != nullptr;
        ::PostThreadMessageA(dwThread, WM_QUIT, 5, 0);
    });
    CXTPCommandBars::TrackPopupMenu(&menu, TPM_RETURNCMD, pt.x, pt.y, m_pFrame, nullptr, m_pBars);
    player.join();
    EXPECT_TRUE(bShown);
    EXPECT_EQ(FindPopupWindow(dwThread), nullptr);
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(PopupBarTest, TheToolbarsListChecksTheVisibleListedToolbarsAndTogglesThem)
{
    CXTPToolBar* pSecond = m_pBars->Add("Draw && Align", xtpBarTop);
    ASSERT_NE(pSecond, nullptr);
    pSecond->SetVisible(FALSE);
    CXTPPopupBar* pPopup = m_pBars->CreateToolBarsPopup();
    ASSERT_EQ(pPopup->GetControlCount(), 1);
    CXTPControl* pList = pPopup->GetControl(0);
    EXPECT_STREQ(pList->GetRuntimeClass()->m_lpszClassName, "CXTPControlToolbars");
    for (int nPass = 0; nPass < 2; ++nPass)  // a second layout replaces the items
    {
        pList->PrepareLayout(0);
        // The menu bar is not closeable and so not listed.
        ASSERT_EQ(pPopup->GetControlCount(), 3) << nPass;
        EXPECT_FALSE(pList->IsVisible());
        EXPECT_STREQ(pPopup->GetControl(1)->GetCaption(), "Standard");
        EXPECT_EQ(pPopup->GetControl(1)->GetCheckedState(), 1);
        EXPECT_STREQ(pPopup->GetControl(2)->GetCaption(), "Draw &&&& Align");
        EXPECT_EQ(pPopup->GetControl(2)->GetCheckedState(), 0);
    }
    pPopup->GetControl(1)->OnExecute();
    EXPECT_FALSE(m_pToolBar->IsVisible());
    // A clone of an item is an item: it shows the same toolbar again.
    CXTPControl* pClone = pPopup->GetControls()->AddClone(pPopup->GetControl(1), -1, FALSE);
    EXPECT_STREQ(pClone->GetParameter(), "CXTPControlToolbar");
    EXPECT_EQ(pClone->GetTag(), pPopup->GetControl(1)->GetTag());
    pClone->OnExecute();
    EXPECT_TRUE(m_pToolBar->IsVisible());
    pPopup->InternalRelease();
}

TEST_F(PopupBarTest, AQuitPostedWhileTheToolbarsContextMenuIsOpenEndsItsLoopAndIsKept)
{
    const CPoint pt = WindowOf(m_pToolBar).CenterPoint();
    const DWORD dwThread = ::GetCurrentThreadId();
    std::atomic<bool> bShown(false);
    std::thread player([dwThread, &bShown] {
        bShown = WaitForPopup(dwThread) != nullptr;
        ::PostThreadMessageA(dwThread, WM_QUIT, 3, 0);
    });
    m_pBars->ShowToolBarsContextMenu(m_pToolBar, pt.x, pt.y);
    player.join();
    EXPECT_TRUE(bShown);
    EXPECT_EQ(FindPopupWindow(dwThread), nullptr);
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(PopupBarTest, ARightClickOnAToolbarOpensTheToolbarsContextMenu)
{
    CRect rc = WindowOf(m_pToolBar);
    const CPoint pt(rc.left + 3, rc.CenterPoint().y);
    const DWORD dwThread = ::GetCurrentThreadId();
    std::atomic<bool> bShown(false);
    ASSERT_TRUE(PlayInput([pt, dwThread, &bShown] {
        SendMouse(MOUSEEVENTF_MOVE, pt.x, pt.y);
        SendMouse(MOUSEEVENTF_RIGHTDOWN);
        SendMouse(MOUSEEVENTF_RIGHTUP);
        bShown = WaitForPopup(dwThread) != nullptr;
        SendKey(VK_ESCAPE, FALSE);
        SendKey(VK_ESCAPE, TRUE);
    }));
    EXPECT_TRUE(bShown);
    EXPECT_EQ(FindPopupWindow(dwThread), nullptr);
    EXPECT_EQ(GetMouseTracker()->GetTrackedCount(), 0);
}

TEST_F(PopupBarTest, TheWindowListNumbersTheVisibleChildrenAndChecksTheActiveOne)
{
    std::vector<CMDIChildWnd*> children;
    // (Wine gives a hidden MDI child the id of the next one, so the test has
    // no hidden child.)
    for (const char* lpszTitle : {"A&B", "Two"})
    {
        CMDIChildWnd* pChild = new CMDIChildWnd;
        ASSERT_TRUE(pChild->Create(nullptr, lpszTitle, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                   CRect(0, 0, 200, 150), m_pFrame));
        children.push_back(pChild);
    }
    m_pFrame->MDIActivate(children[0]);
    CXTPPopupBar* pPopup = CXTPPopupBar::CreatePopupBar(m_pBars);
    CXTPControl* pList = pPopup->GetControls()->Add(xtpControlButton, 35000);
    ASSERT_STREQ(pList->GetRuntimeClass()->m_lpszClassName, "CXTPControlWindowList");
    // An ordinary item after the list whose id lies in the children's range
    // is not one of the list's items: every layout keeps it.
    const int nOrdinaryId = static_cast<int>(CXTPControlWindowList::GetFirstChildID()) + 5;
    CXTPControl* pOrdinary = pPopup->GetControls()->Add(xtpControlButton, nOrdinaryId);
    for (int nPass = 0; nPass < 2; ++nPass)
    {
        pList->PrepareLayout(0);
        ASSERT_EQ(pPopup->GetControlCount(), 4) << nPass;
        EXPECT_EQ(pPopup->GetControl(3), pOrdinary) << nPass;
        EXPECT_FALSE(pList->IsVisible());
        EXPECT_STREQ(pPopup->GetControl(1)->GetCaption(), "&1 A&&B");
        EXPECT_STREQ(pPopup->GetControl(2)->GetCaption(), "&2 Two");
        EXPECT_EQ(pPopup->GetControl(1)->GetCheckedState(), 1);
        EXPECT_EQ(pPopup->GetControl(2)->GetCheckedState(), 0);
        EXPECT_TRUE(pPopup->GetControl(1)->GetBeginGroup());
        EXPECT_EQ(pPopup->GetControl(1)->GetID(), ::GetDlgCtrlID(*children[0]));
    }
    // More than nine windows: the first nine by child id.
    for (int i = 0; i < 9; ++i)
    {
        CMDIChildWnd* pChild = new CMDIChildWnd;
        ASSERT_TRUE(pChild->Create(nullptr, "More", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150),
                                   m_pFrame));
    }
    pList->PrepareLayout(0);
    EXPECT_EQ(pPopup->GetControlCount(), 11);
    EXPECT_STREQ(pPopup->GetControl(9)->GetCaption(), "&9 More");
    EXPECT_EQ(pPopup->GetControl(10), pOrdinary);
    pPopup->InternalRelease();
}

// The edges of a shadow cast by an open popup bar over a rectangle.
CRect ShadowEdge(const CRect& rc, BOOL bHorizontal, int nThickness)
{
    return bHorizontal ? CRect(rc.left + nThickness, rc.bottom, rc.right + nThickness, rc.bottom + nThickness)
                       : CRect(rc.right, rc.top + nThickness, rc.right + nThickness, rc.bottom);
}

// An open menu casts a shadow below and to its right; under a theme with
// both shadow options (the flat themes) the menu-bar item it opened from
// casts one too, owned by the menu, so that the two join.
TEST_F(PopupBarTest, AnOpenMenuCastsAShadowBelowAndToItsRightUntilItCloses)
{
    CXTPPopupShadowManager* pShadows = GetPopupShadowManager();
    CXTPPaintManager* pTheme = m_pBars->GetPaintManager();
    ASSERT_EQ(pTheme->shadowOptions, 3);
    const int nThickness = pShadows->IsAlphaShadows() ? 4 : 2;
    struct Case
    {
        int nOptions;
        size_t nEdges;
    };
    const Case cases[] = {{3, 4u}, {1, 2u}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nOptions);
        pTheme->shadowOptions = c.nOptions;
        ClickAt(ScreenCentre(m_pMenuBar, Menu(0)));
        CXTPPopupBar* pFile = MenuBar(0);
        ASSERT_TRUE(pFile->IsVisible());
        ASSERT_EQ(pShadows->GetShadows().size(), c.nEdges);
        const CRect rcPopup = WindowOf(pFile);
        CRect rcItem = Menu(0)->GetRect();
        ::MapWindowPoints(m_pMenuBar->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcItem), 2);
        for (size_t i = 0; i < pShadows->GetShadows().size(); ++i)
        {
            CXTPPopupShadowWnd* pShadow = pShadows->GetShadows()[i];
            EXPECT_EQ(pShadow->GetOwnerBar(), pFile);
            EXPECT_TRUE(::IsWindowVisible(pShadow->GetSafeHwnd()));
            CRect rcShadow;
            ::GetWindowRect(pShadow->GetSafeHwnd(), &rcShadow);
            // The menu's edges first, bottom then right; then the item's.
            const CRect rcExpected = ShadowEdge(i < 2 ? rcPopup : rcItem, pShadow->IsHorizontal(), nThickness);
            EXPECT_EQ(pShadow->IsHorizontal(), i % 2 == 0);
            EXPECT_EQ(RectText(rcShadow), RectText(rcExpected)) << i;
            EXPECT_EQ(::SendMessageA(pShadow->GetSafeHwnd(), WM_NCHITTEST, 0, 0), HTTRANSPARENT);
        }
        // Switching menus moves every edge to the new one.
        MoveTo(ScreenCentre(m_pMenuBar, Menu(1)));
        ASSERT_EQ(pShadows->GetShadows().size(), c.nEdges);
        for (CXTPPopupShadowWnd* pShadow : pShadows->GetShadows())
            EXPECT_EQ(pShadow->GetOwnerBar(), MenuBar(1));
        GetMouseTracker()->CloseAllTrackedPopups();
        EXPECT_TRUE(pShadows->GetShadows().empty());
    }
    pTheme->shadowOptions = 3;

    // A theme without shadows casts none.
    pTheme->popupShadows = FALSE;
    ClickAt(ScreenCentre(m_pMenuBar, Menu(0)));
    EXPECT_TRUE(MenuBar(0)->IsVisible());
    EXPECT_TRUE(pShadows->GetShadows().empty());
    pTheme->popupShadows = TRUE;
}

// An edge that is not layered is painted in the colour table's button
// shadow (entry 16), whatever the system's colour is.
TEST_F(PopupBarTest, APlainShadowEdgeIsTheColourTablesButtonShadow)
{
    const COLORREF kShadow = RGB(30, 140, 70);
    GetColorTable()->SetCustomColor(COLOR_BTNSHADOW, kShadow);
    CXTPPopupShadowWnd edge(nullptr, TRUE, 0);
    ASSERT_TRUE(edge.CreateEx(WS_EX_TOOLWINDOW, TestWindowClass(), "", WS_POPUP, CRect(300, 300, 360, 304), nullptr, 0));
    ::SetWindowPos(edge.GetSafeHwnd(), HWND_TOPMOST, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::UpdateWindow(edge.GetSafeHwnd());
    HDC hDC = ::GetDC(edge.GetSafeHwnd());
    const COLORREF clrPainted = ::GetPixel(hDC, 30, 2);
    ::ReleaseDC(edge.GetSafeHwnd(), hDC);
    GetColorTable()->SetCustomColor(COLOR_BTNSHADOW, XTP_COLOR_UNSET);
    edge.DestroyWindow();
    EXPECT_EQ(ColorText(clrPainted), ColorText(kShadow));
}

} // namespace

// A menu taller than the work area shows a window of its items between two
// scroll strips; the strips' timers (driven here by WM_TIMER sent directly)
// and the keyboard move that window.
TEST_F(PopupBarTest, AMenuTallerThanTheWorkAreaScrollsThroughItsStrips)
{
    CRect rcWork;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    CXTPPopupBar* pFile = MenuBar(0);
    const int nAdded = rcWork.Height() / 10 + 10;  // items are taller than 10 pixels
    for (int i = 0; i < nAdded; ++i)
    {
        CString strCaption;
        strCaption.Format("Extra item %d", i + 1);
        pFile->GetControls()->Add(xtpControlButton, 41000 + i)->SetCaption(strCaption);
    }
    const int nCount = pFile->GetControlCount();

    ClickAt(ScreenCentre(m_pMenuBar, Menu(0)));
    ASSERT_TRUE(pFile->IsVisible());
    ASSERT_TRUE(pFile->IsScrolling());
    const CRect rcPopup = WindowOf(pFile);
    EXPECT_LE(rcPopup.bottom, rcWork.bottom);
    EXPECT_GE(rcPopup.top, rcWork.top);

    // From the top: no up strip, a down strip at the bottom, the items below
    // it hidden as scrolled out.
    EXPECT_EQ(pFile->GetFirstVisible(), 0);
    EXPECT_TRUE(pFile->GetScrollUpRect().IsRectEmpty());
    const CRect rcDown = pFile->GetScrollDownRect();
    ASSERT_FALSE(rcDown.IsRectEmpty());
    EXPECT_EQ(rcDown.Height(), 16);
    const int nEnd = pFile->GetEndVisible();
    ASSERT_GT(nEnd, 0);
    ASSERT_LT(nEnd, nCount);
    for (int i = 0; i < nCount; ++i)
    {
        CXTPControl* pControl = pFile->GetControl(i);
        EXPECT_EQ((pControl->GetHideFlags() & xtpHideScroll) != 0, i >= nEnd) << i;
        if (pControl->IsVisible())
        {
            EXPECT_LE(pControl->GetRect().bottom, rcDown.top) << i;
        }
    }

    // The cursor on the down strip starts its timer; each tick shows one
    // item more at the bottom.
    const CPoint ptDown(rcPopup.left + rcDown.CenterPoint().x, rcPopup.top + rcDown.CenterPoint().y);
    MoveTo(ptDown);
    EXPECT_TRUE(::KillTimer(pFile->GetSafeHwnd(), 5001));  // stopped so that only the ticks below count
    const int nEndBefore = pFile->GetEndVisible();
    ::SendMessageA(pFile->GetSafeHwnd(), WM_TIMER, 5001, 0);
    EXPECT_EQ(pFile->GetEndVisible(), nEndBefore + 1);
    EXPECT_FALSE(pFile->GetScrollUpRect().IsRectEmpty());
    EXPECT_GT(pFile->GetFirstVisible(), 0);
    EXPECT_FALSE(pFile->GetControl(nEndBefore)->GetHideFlags() & xtpHideScroll);
    EXPECT_TRUE(pFile->GetControl(0)->GetHideFlags() & xtpHideScroll);

    // The menu scrolled half way, for review.
    ::SendMessageA(pFile->GetSafeHwnd(), WM_TIMER, 5001, 0);
    {
        CDibSurface surface(rcPopup.Width(), rcPopup.Height(), RGB(255, 0, 255));
        PrintBar(pFile, surface);
        EXPECT_TRUE(surface.WritePng("commandbars-menu-scrolled.png"));
        // The arrows are drawn in the theme's button-text colour.
        const COLORREF clrArrow = pFile->GetPaintManager()->GetColor(COLOR_BTNTEXT);
        for (const CRect& rcStrip : {pFile->GetScrollUpRect(), pFile->GetScrollDownRect()})
        {
            int nArrow = 0;
            for (int y = rcStrip.top; y < rcStrip.bottom; ++y)
                for (int x = rcStrip.left; x < rcStrip.right; ++x)
                    nArrow += surface.Pixel(x, y) == clrArrow ? 1 : 0;
            EXPECT_EQ(nArrow, 6 + 4 + 2) << RectText(rcStrip);
        }
    }

    // Ticks run to the end, where the down strip goes and the timer stops.
    for (int i = 0; i < nCount && pFile->GetEndVisible() < nCount; ++i)
        ::SendMessageA(pFile->GetSafeHwnd(), WM_TIMER, 5001, 0);
    EXPECT_EQ(pFile->GetEndVisible(), nCount);
    EXPECT_TRUE(pFile->GetScrollDownRect().IsRectEmpty());
    EXPECT_FALSE(pFile->GetControl(nCount - 1)->GetHideFlags() & xtpHideScroll);
    const int nFirstAtEnd = pFile->GetFirstVisible();
    ::SendMessageA(pFile->GetSafeHwnd(), WM_TIMER, 5001, 0);
    EXPECT_EQ(pFile->GetFirstVisible(), nFirstAtEnd);

    // Up strip: each tick shows one item more at the top; from the second
    // item the menu jumps to the first without an up strip.
    const CRect rcUp = pFile->GetScrollUpRect();
    ASSERT_FALSE(rcUp.IsRectEmpty());
    MoveTo(CPoint(rcPopup.left + rcUp.CenterPoint().x, rcPopup.top + rcUp.CenterPoint().y));
    EXPECT_FALSE(::KillTimer(pFile->GetSafeHwnd(), 5001));  // leaving the down strip stopped its timer
    ::KillTimer(pFile->GetSafeHwnd(), 5002);
    for (int i = 0; i < nCount && pFile->GetFirstVisible() > 2; ++i)
        ::SendMessageA(pFile->GetSafeHwnd(), WM_TIMER, 5002, 0);
    ASSERT_EQ(pFile->GetFirstVisible(), 2);
    ::SendMessageA(pFile->GetSafeHwnd(), WM_TIMER, 5002, 0);
    EXPECT_EQ(pFile->GetFirstVisible(), 0);
    EXPECT_TRUE(pFile->GetScrollUpRect().IsRectEmpty());
    EXPECT_FALSE(pFile->GetControl(0)->GetHideFlags() & xtpHideScroll);
    EXPECT_FALSE(pFile->GetScrollDownRect().IsRectEmpty());

    // Up from no selection goes to the last item, hidden below: the menu
    // scrolls it into view; Down wraps to the first, back at the top.
    MoveTo(CPoint(rcPopup.CenterPoint().x, rcPopup.top + 40));
    pFile->SetSelected(-1);
    Press(VK_UP);
    EXPECT_EQ(pFile->GetSelectedIndex(), nCount - 1);
    EXPECT_EQ(pFile->GetEndVisible(), nCount);
    EXPECT_FALSE(pFile->GetControl(nCount - 1)->GetHideFlags() & xtpHideScroll);
    EXPECT_GT(pFile->GetFirstVisible(), 0);
    Press(VK_DOWN);
    EXPECT_EQ(pFile->GetSelectedIndex(), 0);
    EXPECT_EQ(pFile->GetFirstVisible(), 0);
    EXPECT_FALSE(pFile->GetControl(0)->GetHideFlags() & xtpHideScroll);
}

// Rarely used commands: a collapsed menu hides them behind the expand button
// at its end, which shows them again for the rest of the tracking.
class HiddenCommandsTest : public PopupBarTest
{
protected:
    void SetUp() override
    {
        PopupBarTest::SetUp();
        Options()->bAlwaysShowFullMenus = FALSE;
        for (UINT nID : {static_cast<UINT>(kOpen), static_cast<UINT>(kSave), static_cast<UINT>(kCut)})
            Options()->m_mapHiddenCommands.SetAt(nID, TRUE);
    }
    CXTPCommandBarsOptions* Options() const { return m_pBars->GetOptions(); }
    BOOL IsHiddenAsRare(CXTPPopupBar* pBar, int nID) const
    {
        CXTPControl* pControl = pBar->GetControls()->FindControl(nID);
        return pControl && (pControl->GetHideFlags() & xtpHideExpand) != 0;
    }
    CPoint ExpandButtonCentre(CXTPPopupBar* pBar) const
    {
        CRect rc = pBar->GetControls()->FindControl(9150)->GetRect();
        ::MapWindowPoints(pBar->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rc), 2);
        return rc.CenterPoint();
    }
};

TEST_F(HiddenCommandsTest, TheExpandButtonShowsTheRarelyUsedCommandsForTheRestOfTheTracking)
{
    CXTPPopupBar* pFile = MenuBar(0);
    ClickAt(ScreenCentre(m_pMenuBar, Menu(0)));
    ASSERT_TRUE(pFile->IsVisible());
    EXPECT_TRUE(pFile->HasHiddenCommands());
    EXPECT_FALSE(pFile->IsExpanded());
    EXPECT_TRUE(IsHiddenAsRare(pFile, kOpen));
    EXPECT_TRUE(IsHiddenAsRare(pFile, kSave));
    EXPECT_FALSE(IsHiddenAsRare(pFile, kNew));

    // The expand button is the last control, a strip below the others.
    CXTPControl* pExpand = pFile->GetControls()->FindControl(9150);
    ASSERT_NE(pExpand, nullptr);
    EXPECT_EQ(pExpand->GetIndex(), pFile->GetControlCount() - 1);
    EXPECT_TRUE(pExpand->GetTemporary());
    EXPECT_TRUE(pExpand->IsVisible());
    const CRect rcClient = ClientOf(pFile);
    EXPECT_LE(pExpand->GetRect().bottom, rcClient.bottom);
    for (int i = 0; i < pExpand->GetIndex(); ++i)
    {
        if (pFile->GetControl(i)->IsVisible())
        {
            EXPECT_LE(pFile->GetControl(i)->GetRect().bottom, pExpand->GetRect().top) << i;
        }
    }
    const int nCollapsedHeight = WindowOf(pFile).Height();

    // A click on it expands the menu.
    ClickAt(ExpandButtonCentre(pFile));
    ASSERT_TRUE(pFile->IsVisible());
    EXPECT_TRUE(pFile->IsExpanded());
    EXPECT_FALSE(IsHiddenAsRare(pFile, kOpen));
    EXPECT_FALSE(IsHiddenAsRare(pFile, kSave));
    EXPECT_FALSE(pFile->GetControls()->FindControl(9150)->IsVisible());
    EXPECT_GT(WindowOf(pFile).Height(), nCollapsedHeight);
    EXPECT_TRUE(GetMouseTracker()->m_bPopupState);

    // A menu opened later in the same tracking opens expanded.
    MoveTo(ScreenCentre(m_pMenuBar, Menu(1)));
    ASSERT_TRUE(MenuBar(1)->IsVisible());
    EXPECT_TRUE(MenuBar(1)->IsExpanded());
    EXPECT_FALSE(IsHiddenAsRare(MenuBar(1), kCut));
}

TEST_F(HiddenCommandsTest, CtrlDownAndDownAtTheLastItemExpandTheMenu)
{
    struct Case
    {
        const char* name;
        bool bCtrl;
    } cases[] = {{"Ctrl+Down", true}, {"Down at the last item", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GetMouseTracker()->CloseAllTrackedPopups();
        CXTPPopupBar* pFile = MenuBar(0);
        ClickAt(ScreenCentre(m_pMenuBar, Menu(0)));
        ASSERT_TRUE(pFile->IsVisible());
        ASSERT_FALSE(pFile->IsExpanded());
        if (c.bCtrl)
        {
            ASSERT_TRUE(PlayInput([] {
                SendKey(VK_CONTROL, FALSE);
                SendKey(VK_DOWN, FALSE);
                SendKey(VK_DOWN, TRUE);
                SendKey(VK_CONTROL, TRUE);
            }));
        }
        else
        {
            Press(VK_UP);  // from no selection to the last selectable item
            ASSERT_FALSE(pFile->IsExpanded());
            Press(VK_DOWN);
        }
        EXPECT_TRUE(pFile->IsExpanded());
        EXPECT_FALSE(IsHiddenAsRare(pFile, kSave));
    }
}

// The expand delay (5004, 900 ms) and the menu bar's full-menu delay
// (112224, 5 s) are real timers: on a loaded machine either could fire while
// the test moves the mouse, so their own expiry is filtered out and the test
// sends it. When the last popup closes the tracker puts the cursor where it
// is (SetCursorPos); under Wine that pointer warp reaches the input queue
// late and can undo the next SendInput move, so the click landed where the
// cursor had been. The cursor therefore goes to the File item before the
// menus close, and the late warp lands where the click goes anyway.
TEST_F(HiddenCommandsTest, RestingOnTheExpandButtonExpandsOnlyWhenShowFullAfterDelayIsOn)
{
    CRealTimerFilter filter({5004, 112224});
    ASSERT_TRUE(filter.IsInstalled());
    for (BOOL bDelay : {TRUE, FALSE})
    {
        SCOPED_TRACE(bDelay ? "ShowFullAfterDelay on" : "ShowFullAfterDelay off");
        MoveTo(ScreenCentre(m_pMenuBar, Menu(0)));
        GetMouseTracker()->CloseAllTrackedPopups();
        ASSERT_FALSE(GetMouseTracker()->m_bPopupState);
        Options()->bShowFullAfterDelay = bDelay;
        CXTPPopupBar* pFile = MenuBar(0);
        ClickAt(ScreenCentre(m_pMenuBar, Menu(0)));
        ASSERT_TRUE(pFile->IsVisible());
        ASSERT_FALSE(pFile->IsExpanded());
        MoveTo(ExpandButtonCentre(pFile));
        ASSERT_TRUE(PumpUntil([pFile] { return pFile->GetSelectedIndex() == pFile->GetControls()->FindControl(9150)->GetIndex(); }));
        EXPECT_FALSE(pFile->IsExpanded());
        // The timer runs only with the option; its expiry is sent here.
        EXPECT_EQ(::KillTimer(pFile->GetSafeHwnd(), 5004) != FALSE, bDelay != FALSE);
        if (bDelay)
            ::SendMessageA(pFile->GetSafeHwnd(), WM_TIMER, 5004, 0);
        EXPECT_EQ(pFile->IsExpanded(), bDelay);
        ::KillTimer(m_pMenuBar->GetSafeHwnd(), 112224);
    }
}

// The menu bar's full-menu delay (112224) expands the open menu of a plain
// popup; a button popup's menu stays collapsed. The real timer is filtered
// out and its expiry sent here.
TEST_F(HiddenCommandsTest, TheFullMenuDelayExpandsOnlyAPlainPopupsMenu)
{
    CRealTimerFilter filter({112224});
    ASSERT_TRUE(filter.IsInstalled());
    Options()->bShowFullAfterDelay = TRUE;
    for (XTPControlType type : {xtpControlPopup, xtpControlButtonPopup})
    {
        SCOPED_TRACE(type);
        GetMouseTracker()->CloseAllTrackedPopups();
        Menu(0)->SetType(type);
        CXTPPopupBar* pFile = MenuBar(0);
        ClickAt(ScreenCentre(m_pMenuBar, Menu(0)));
        ASSERT_TRUE(pFile->IsVisible());
        ASSERT_TRUE(pFile->HasHiddenCommands());
        ASSERT_FALSE(pFile->IsExpanded());
        ASSERT_EQ(m_pMenuBar->GetSelectedIndex(), 0);
        ::SendMessageA(m_pMenuBar->GetSafeHwnd(), WM_TIMER, 112224, 0);
        EXPECT_EQ(pFile->IsExpanded(), type == xtpControlPopup);
    }
    Menu(0)->SetType(xtpControlPopup);
}

TEST_F(HiddenCommandsTest, NothingIsHiddenWithFullMenusOrWhenEveryCommandIsRarelyUsed)
{
    struct Case
    {
        const char* name;
        BOOL bAlwaysFull;
        bool bHideAll;
    } cases[] = {{"AlwaysShowFullMenus", TRUE, false}, {"every command rarely used", FALSE, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GetMouseTracker()->CloseAllTrackedPopups();
        Options()->bAlwaysShowFullMenus = c.bAlwaysFull;
        CXTPPopupBar* pFile = MenuBar(0);
        if (c.bHideAll)
            for (int i = 0; i < pFile->GetControlCount(); ++i)
                Options()->m_mapHiddenCommands.SetAt(static_cast<UINT>(pFile->GetControl(i)->GetID()), TRUE);
        ClickAt(ScreenCentre(m_pMenuBar, Menu(0)));
        ASSERT_TRUE(pFile->IsVisible());
        EXPECT_FALSE(pFile->HasHiddenCommands());
        for (int i = 0; i < pFile->GetControlCount(); ++i)
        {
            EXPECT_FALSE(pFile->GetControl(i)->GetHideFlags() & xtpHideExpand) << i;
        }
        CXTPControl* pExpand = pFile->GetControls()->FindControl(9150);
        EXPECT_TRUE(!pExpand || !pExpand->IsVisible());
    }
}
