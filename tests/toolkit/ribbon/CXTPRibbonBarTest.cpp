#include "CXTPRibbonBar.h"

#include "CArchive.h"
#include "CControlBar.h"
#include "CXTPPropExchangeArchive.h"
#include "CXTPCommandBarList.h"
#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPControlButton.h"
#include "CXTPControlGallery.h"
#include "CXTPKeyboardTipWnd.h"
#include "CXTPMDIFrameWnd.h"
#include "CXTPMouseTracker.h"
#include "CModuleState.h"
#include "CXTPOffice2007Resources.h"
#include "CXTPPopupShadowManager.h"
#include "CXTPRibbonBarFrameHelper.h"
#include "CXTPDwmApi.h"
#include "CXTPRibbonCommandGroup.h"
#include "CXTPControlToolbars.h"
#include "CXTPRibbonPopups.h"
#include "CXTPRibbonSkinTheme.h"
#include "CXTPRibbonSystemButton.h"
#include "CXTPTabPaintManager.h"
#include "CXTPToolTipController.h"
#include "CRecentFileList.h"
#include "FrameworkTestHelpers.h"
#include "SkinPartSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
LONG g_lMenuFontHeight = -11;

BOOL WINAPI FakeMenuFont(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni)
{
    if (!::SystemParametersInfoA(uiAction, uiParam, pvParam, fWinIni))
        return FALSE;
    if (uiAction == SPI_GETNONCLIENTMETRICS)
        static_cast<NONCLIENTMETRICSA*>(pvParam)->lfMenuFont.lfHeight = g_lMenuFontHeight;
    return TRUE;
}

// The frame a toolkit user builds; it records the ribbon's tab
// notifications and can veto a change.
class CRibbonTestFrame : public CXTPMDIFrameWnd
{
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == WM_NOTIFY && wParam == XTP_ID_RIBBONCONTROLTAB)
        {
            const NMXTPRIBBONTAB* pNm = reinterpret_cast<const NMXTPRIBBONTAB*>(lParam);
            m_codes.push_back(static_cast<int>(pNm->hdr.code));
            *pResult = m_bVeto && static_cast<int>(pNm->hdr.code) == XTP_RIBBON_TCN_SELCHANGING;
            return TRUE;
        }
        if (message == WM_SYSCOMMAND && (wParam == 0xF063 || m_bRecordSysCommands))
        {
            m_sysCommands.push_back(static_cast<UINT>(wParam));
            *pResult = 0;
            return TRUE;
        }
        // The system's move or size loop starts; wake it so that its
        // message filter sends the rest of a drag.
        if (message == WM_ENTERSIZEMOVE && !m_inputOnMoveOrSize.empty())
            ::PostMessageA(GetSafeHwnd(), WM_NULL, 0, 0);
        if (message == 0x313 /* WM_POPUPSYSTEMMENU */)
        {
            m_systemMenuPoints.push_back(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
            *pResult = 0;
            return TRUE;
        }
        return CXTPMDIFrameWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
    void RecalcLayout(BOOL bNotify = TRUE) override
    {
        m_nLayoutDepth++;
        m_nMaxLayoutDepth = std::max(m_nMaxLayoutDepth, m_nLayoutDepth);
        CXTPMDIFrameWnd::RecalcLayout(bNotify);
        m_nLayoutDepth--;
    }
    std::vector<int> m_codes;
    std::vector<UINT> m_sysCommands;
    std::vector<CPoint> m_systemMenuPoints;
    // Mouse input sent once the system's move or size loop holds the mouse.
    std::vector<INPUT> m_inputOnMoveOrSize;
    // The message filter of the move or size loop: sends that input.
    static LRESULT CALLBACK SizeMoveFilter(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const MSG* pMsg = reinterpret_cast<const MSG*>(lParam);
        CRibbonTestFrame* pFrame = dynamic_cast<CRibbonTestFrame*>(CWnd::FromHandlePermanent(pMsg->hwnd));
        if (nCode == 4 /* MSGF_SIZE */ && pFrame && !pFrame->m_inputOnMoveOrSize.empty() && ::GetCapture() == pMsg->hwnd)
        {
            std::vector<INPUT> inputs;
            inputs.swap(pFrame->m_inputOnMoveOrSize);
            ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    BOOL m_bVeto = FALSE;
    // System commands are recorded and not carried out (a move or size
    // would start the system's own modal loop).
    BOOL m_bRecordSysCommands = FALSE;
    int m_nLayoutDepth = 0;
    int m_nMaxLayoutDepth = 0;
};

// A placeholder for the status bar at the bottom of the frame.
// It answers the status-bar query as the toolkit's status bar does.
class CStatusPlaceholder : public CControlBar
{
public:
    CSize CalcFixedLayout(BOOL, BOOL) override { return CSize(32767, 20); }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == 0x2854)
        {
            *pResult = 1;
            return TRUE;
        }
        return CControlBar::OnWndMsg(message, wParam, lParam, pResult);
    }
};

CXTPControl* NewButton(int nId, LPCSTR lpszCaption)
{
    CXTPControlButton* pButton = new CXTPControlButton();
    pButton->SetID(nId);
    pButton->SetCaption(lpszCaption);
    pButton->SetType(xtpControlButton);
    return pButton;
}

class RibbonBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CXTPRibbonSkinTheme::SetMenuFontSeam(FakeMenuFont);
        g_lMenuFontHeight = -11;
        // As the application's start-up does; theme 6 is then the ribbon's.
        XTPRegisterRibbonClasses();
        CXTPPaintManager::SetTheme(xtpThemeRibbon);
        m_pFrame = new CRibbonTestFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(128, WS_OVERLAPPEDWINDOW));
        GetTestThread()->m_pMainWnd = m_pFrame;
        m_pStatus = new CStatusPlaceholder;
        m_pStatus->m_bAutoDelete = TRUE;
        m_pStatus->m_dwStyle = CBRS_BOTTOM;
        ASSERT_TRUE(m_pStatus->CreateEx(0, TestWindowClass(), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), m_pFrame,
                                        59393));
        ASSERT_TRUE(m_pFrame->InitCommandBars());
        m_pBars = m_pFrame->GetCommandBars();
        m_pBars->GetOptions()->bKeyboardTipsEnabled = TRUE;
        m_pRibbon = AddRibbonBar(m_pBars, "The Ribbon");
        ASSERT_NE(m_pRibbon, nullptr);
        BuildTabs();
        // The lower right of the shared display: the tests that send real
        // input use the upper left, and this frame's popups are top-most.
        ::SetWindowPos(*m_pFrame, nullptr, 470, 620, 800, 400, SWP_NOZORDER | SWP_NOACTIVATE);
        m_pFrame->ShowWindow(SW_SHOWNOACTIVATE);
        Settle();
    }
    void TearDown() override
    {
        if (GetTestThread()->m_pMainWnd == m_pFrame)
            GetTestThread()->m_pMainWnd = nullptr;
        if (m_pFrame && ::IsWindow(*m_pFrame))
            m_pFrame->DestroyWindow();
        CXTPPaintManager::ReleaseCurrentTheme();
        CXTPRibbonSkinTheme::SetMenuFontSeam(nullptr);
    }
    void BuildTabs()
    {
        m_pHome = m_pRibbon->InsertTab(0, "&Home");
        CXTPRibbonCommandGroup* pClipboard = m_pHome->GetGroups()->Add("Clipboard", 1);
        pClipboard->Add(NewButton(100, "Paste"), TRUE);
        pClipboard->Add(NewButton(101, "Cut"));
        pClipboard->Add(NewButton(102, "Copy"));
        pClipboard->Add(NewButton(103, "Format Painter"));
        CXTPRibbonCommandGroup* pFont = m_pHome->GetGroups()->Add("Font", 2);
        pFont->Add(NewButton(110, "Bold"));
        pFont->Add(NewButton(111, "Italic"));
        pFont->Add(NewButton(112, "Underline"));
        pFont->Add(NewButton(113, "Grow Font"));
        CXTPRibbonCommandGroup* pStyles = m_pHome->GetGroups()->Add("Styles", 3);
        pStyles->Add(NewButton(120, "Normal"), TRUE);
        pStyles->Add(NewButton(121, "Heading"), TRUE);
        pStyles->Add(NewButton(122, "Title"), TRUE);
        m_pInsert = m_pRibbon->InsertTab(1, "&Insert");
        const char* const groups[] = {"Pages", "Tables", "Illustrations", "Links", "Header", "Text"};
        for (int i = 0; i < 6; ++i)
        {
            CXTPRibbonCommandGroup* pGroup = m_pInsert->GetGroups()->Add(groups[i], 10 + i);
            pGroup->Add(NewButton(200 + 10 * i, groups[i]), TRUE);
            pGroup->Add(NewButton(201 + 10 * i, "Small one"));
            pGroup->Add(NewButton(202 + 10 * i, "Small two"));
        }
        m_pDesign = m_pRibbon->InsertTab(2, "&Design");
        m_pDesign->SetContextColor(1);
        m_pDesign->SetContextCaption("Table Tools");
        m_pDesign->GetGroups()->Add("Table Styles", 30)->Add(NewButton(300, "Banded Rows"));
        for (int nId : {57600, 57601, 57603})
            m_pRibbon->GetQuickAccessControls()->Append(NewButton(nId, "Quick"));
    }
    void Settle()
    {
        m_pFrame->RecalcLayout();
        PumpUntilIdle();
        ::RedrawWindow(*m_pFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpUntilIdle();
    }
    int RibbonHeight()
    {
        CRect rc;
        ::GetWindowRect(m_pRibbon->GetSafeHwnd(), &rc);
        return rc.Height();
    }
    void ClickTab(CXTPRibbonTab* pTab, UINT nMessage = WM_LBUTTONDOWN)
    {
        const CPoint pt = pTab->GetRect().CenterPoint();
        ::SendMessageA(m_pRibbon->GetSafeHwnd(), nMessage, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        ::SendMessageA(m_pRibbon->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        Settle();
    }
    void WritePng(LPCSTR lpszName)
    {
        EXPECT_TRUE(WriteWindowPng(*m_pFrame, lpszName));
    }

    CRibbonTestFrame* m_pFrame = nullptr;
    CStatusPlaceholder* m_pStatus = nullptr;
    CXTPCommandBars* m_pBars = nullptr;
    CXTPRibbonBar* m_pRibbon = nullptr;
    CXTPRibbonTab* m_pHome = nullptr;
    CXTPRibbonTab* m_pInsert = nullptr;
    CXTPRibbonTab* m_pDesign = nullptr;
};
}  // namespace

TEST_F(RibbonBarTest, TheRibbonIsTheMenuBarAndShowsTheFirstTab)
{
    EXPECT_EQ(m_pBars->GetMenuBar(), m_pRibbon);
    EXPECT_EQ(m_pRibbon->GetType(), xtpBarTypeRibbon);
    EXPECT_TRUE(m_pRibbon->IsRibbonBar());
    EXPECT_EQ(m_pRibbon->GetSelectedTab(), m_pHome);
    EXPECT_EQ(RibbonHeight(), 142);
    // The ribbon's own controls, scroll buttons included, are all in the
    // collection the bar keeps.
    CXTPControls* pControls = m_pRibbon->GetControls();
    for (CXTPControl* pControl : {m_pRibbon->GetScrollButton(TRUE), m_pRibbon->GetScrollButton(FALSE),
                                  m_pRibbon->GetCustomizeButton(), m_pRibbon->GetMoreButton(),
                                  static_cast<CXTPControl*>(m_pRibbon->GetControlTab())})
    {
        EXPECT_EQ(pControl->GetControls(), pControls);
        EXPECT_EQ(pControls->GetAt(pControl->GetIndex()), pControl);
    }
    EXPECT_EQ(m_pRibbon->GetScrollButton(TRUE)->GetFlags(), 18u);
    EXPECT_EQ(pControls->FindControl(9603), m_pRibbon->GetCustomizeButton());
    EXPECT_EQ(pControls->FindControl(9611), m_pRibbon->GetMoreButton());
    EXPECT_EQ(pControls->FindControl(9604), m_pRibbon->GetControlTab());
    WritePng("ribbon_full.png");
}

TEST_F(RibbonBarTest, HeightsFollowTheSiteSizeTheMinimisedStateAndTheQuickAccessPlace)
{
    // A fresh ribbon: the quick-access height is computed before the caption
    // height reads it, so the first layout is already full height.
    CXTPRibbonBar* pFresh = new CXTPRibbonBar();
    pFresh->SetCommandBars(m_pBars);
    pFresh->SetPaintManager(m_pRibbon->GetRibbonTheme());
    m_pRibbon->GetRibbonTheme()->InternalAddRef();
    pFresh->InsertTab(0, "&Home");
    EXPECT_EQ(pFresh->CalcDockingLayout(250, 0).cy, 142);
    EXPECT_EQ(pFresh->CalcDockingLayout(249, 0).cy, 0);
    EXPECT_EQ(pFresh->CalcDockingLayout(250, 0).cy, 142);
    pFresh->InternalRelease();

    m_pRibbon->SetMinimized(TRUE);
    EXPECT_EQ(m_pRibbon->CalcDockingLayout(600, 0).cy, 51);
    m_pRibbon->SetMinimized(FALSE);
    m_pRibbon->ShowQuickAccessBelowRibbon(TRUE);
    EXPECT_EQ(m_pRibbon->CalcDockingLayout(600, 0).cy, 162);
    m_pRibbon->ShowQuickAccessBelowRibbon(FALSE);

    ::SetWindowPos(*m_pFrame, nullptr, 0, 0, 600, 249, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(m_pRibbon->CalcDockingLayout(600, 0).cy, 0);
    EXPECT_FALSE(m_pRibbon->IsRibbonVisible());
}

TEST_F(RibbonBarTest, ATabClickNotifiesTheSiteAndAVetoKeepsTheTab)
{
    m_pFrame->m_codes.clear();
    ClickTab(m_pInsert);
    EXPECT_EQ(m_pRibbon->GetSelectedTab(), m_pInsert);
    EXPECT_EQ(m_pFrame->m_codes, (std::vector<int>{XTP_RIBBON_TCN_SELCHANGING, XTP_RIBBON_TCN_SELCHANGE}));
    // The controls of the other tab's groups are hidden by bit 0x80.
    EXPECT_NE(m_pRibbon->GetControls()->FindControl(100)->GetHideFlags() & xtpRibbonHideGroup, 0u);
    EXPECT_EQ(m_pRibbon->GetControls()->FindControl(200)->GetHideFlags() & xtpRibbonHideGroup, 0u);

    // The same tab again: nothing.
    m_pFrame->m_codes.clear();
    ClickTab(m_pInsert);
    EXPECT_TRUE(m_pFrame->m_codes.empty());

    m_pFrame->m_bVeto = TRUE;
    ClickTab(m_pHome);
    EXPECT_EQ(m_pRibbon->GetSelectedTab(), m_pInsert);
    EXPECT_EQ(m_pFrame->m_codes, (std::vector<int>{XTP_RIBBON_TCN_SELCHANGING}));
}

TEST_F(RibbonBarTest, DoubleClickingTheSelectedTabMinimisesAndRestores)
{
    ClickTab(m_pHome, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(m_pRibbon->IsMinimized());
    EXPECT_EQ(m_pRibbon->GetSelectedTab(), nullptr);
    EXPECT_EQ(RibbonHeight(), 51);
    EXPECT_NE(m_pRibbon->GetControls()->FindControl(100)->GetHideFlags() & xtpRibbonHideGroup, 0u);
    WritePng("ribbon_minimised.png");
    ClickTab(m_pHome, WM_LBUTTONDBLCLK);
    EXPECT_FALSE(m_pRibbon->IsMinimized());
    EXPECT_EQ(m_pRibbon->GetSelectedTab(), m_pHome);
    EXPECT_EQ(RibbonHeight(), 142);
}

TEST_F(RibbonBarTest, NarrowFramesReduceGroupsAndThenScroll)
{
    ClickTab(m_pInsert);
    ::SetWindowPos(*m_pFrame, nullptr, 0, 0, 280, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    WritePng("ribbon_reduced.png");
    // Collapsed groups show their popup button instead of their controls.
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        CXTPRibbonCommandGroup* pGroup = m_pInsert->GetGroups()->GetAt(i);
        ASSERT_TRUE(pGroup->IsReduced());
        ASSERT_NE(pGroup->GetControlGroupPopup(), nullptr);
        EXPECT_TRUE(pGroup->GetControlGroupPopup()->IsVisible());
        EXPECT_GE(pGroup->GetControlGroupPopup()->GetRect().Width(), 42);
        EXPECT_FALSE(pGroup->GetAt(0)->IsVisible());
    }
    CXTPControl* pRight = m_pRibbon->GetScrollButton(FALSE);
    CXTPControl* pLeft = m_pRibbon->GetScrollButton(TRUE);
    ASSERT_TRUE(pRight->IsVisible());
    EXPECT_FALSE(pLeft->IsVisible());
    const int nFirstLeft = m_pInsert->GetGroups()->GetAt(0)->GetRect().left;
    // How far the groups reach past the available width (the right reserve
    // is 6, each group 5 wider than its content).
    CRect rcClient;
    ::GetClientRect(m_pRibbon->GetSafeHwnd(), &rcClient);
    const int nOverflow = m_pInsert->GetGroups()->GetAt(5)->GetRect().right - 5 - (rcClient.Width() - 6);
    ASSERT_GT(nOverflow, 0);
    // The press loop reads the release from the queue.
    const CPoint pt = pRight->GetRect().CenterPoint();
    ::PostMessageA(m_pRibbon->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    ::SendMessageA(m_pRibbon->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(::GetCapture(), nullptr);
    Settle();
    const int nOffset = std::min(40, nOverflow);
    EXPECT_EQ(m_pInsert->GetGroups()->GetScrollOffset(), nOffset);
    EXPECT_EQ(m_pInsert->GetGroups()->GetAt(0)->GetRect().left, nFirstLeft - nOffset);
    EXPECT_TRUE(pLeft->IsVisible());
    EXPECT_EQ(pRight->IsVisible(), nOverflow > 40);
    WritePng("ribbon_scrolled.png");

    // Wide again: full groups, no scroll buttons.
    ::SetWindowPos(*m_pFrame, nullptr, 0, 0, 1000, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    EXPECT_FALSE(pRight->IsVisible());
    EXPECT_FALSE(pLeft->IsVisible());
    CXTPRibbonCommandGroup* pFirst = m_pInsert->GetGroups()->GetAt(0);
    EXPECT_FALSE(pFirst->IsReduced());
    EXPECT_FALSE(pFirst->GetControlGroupPopup()->IsVisible());
    EXPECT_TRUE(pFirst->GetAt(0)->IsVisible());
    EXPECT_EQ(pFirst->GetRect().left, 4);
}

TEST_F(RibbonBarTest, QuickAccessControlsLeadTheRibbonsControlsAndLeaveWithThem)
{
    CXTPControls* pQuick = m_pRibbon->GetQuickAccessControls();
    ASSERT_EQ(pQuick->GetCount(), 3);
    CXTPControl* pSecond = pQuick->GetAt(1);
    EXPECT_TRUE(m_pRibbon->IsQuickAccessControl(pSecond));
    EXPECT_FALSE(m_pRibbon->IsQuickAccessControl(m_pRibbon->GetControls()->FindControl(100)));
    // Removing it from the ribbon's controls removes it from the quick-access
    // controls too, and the other way round.
    m_pRibbon->GetControls()->Remove(pSecond);
    EXPECT_EQ(pQuick->GetCount(), 2);
    CXTPControl* pFirst = pQuick->GetAt(0);
    pQuick->Remove(pFirst);
    EXPECT_EQ(pQuick->GetCount(), 1);
    EXPECT_EQ(m_pRibbon->GetControls()->FindControl(57600), nullptr);
    // Removing all keeps the ribbon's own controls.
    m_pRibbon->GetControls()->RemoveAll();
    EXPECT_NE(m_pRibbon->GetControls()->FindControl(XTP_ID_RIBBONCONTROLTAB), nullptr);
    EXPECT_NE(m_pRibbon->GetControls()->FindControl(XTP_ID_RIBBONCONTROLQUICKACCESS), nullptr);
}

TEST_F(RibbonBarTest, AGroupButtonOnTheQuickAccessBarOutlivesItsGroupHidden)
{
    CXTPRibbonCommandGroup* pGroup = m_pHome->GetGroups()->GetAt(1);
    CXTPRibbonGroupControlPopup* pButton = new CXTPRibbonGroupControlPopup(pGroup);
    pButton->SetID(2);
    pButton->SetCaption("Font");
    m_pRibbon->GetQuickAccessControls()->Append(pButton);
    EXPECT_TRUE(pButton->IsVisible());
    EXPECT_EQ(pButton->GetSourceGroup(), pGroup);
    m_pHome->RemoveAllGroups();
    EXPECT_EQ(pButton->GetSourceGroup(), nullptr);
    EXPECT_FALSE(pButton->IsVisible());
    Settle();
    // A group of its id on another tab binds it again after a load.
    CXTPRibbonCommandGroup* pAgain = m_pInsert->GetGroups()->Add("Font again", 2);
    m_pRibbon->RestoreCommandBars(nullptr);
    EXPECT_EQ(pButton->GetSourceGroup(), pAgain);
}

TEST_F(RibbonBarTest, TheRibbonsClassesAreRegisteredByName)
{
    XTPRegisterRibbonClasses();
    // Theme 6 is the ribbon's theme, which the ribbon then shares.
    CXTPPaintManager* pTheme = CXTPPaintManager::CreateTheme(6);
    EXPECT_NE(dynamic_cast<CXTPRibbonSkinTheme*>(pTheme), nullptr);
    EXPECT_EQ(pTheme->themeId, 6);
    EXPECT_EQ(pTheme->GetWorkspaceTabStyle(), 6);
    pTheme->InternalRelease();
    EXPECT_EQ(m_pRibbon->GetPaintManager(), m_pBars->GetPaintManager());
    for (LPCSTR lpszName :
         {"CXTPRibbonBar", "CXTPRibbonControlTab", "CXTPRibbonGroupControlPopup", "CXTPRibbonBarControlQuickAccessPopup",
          "CXTPRibbonTab", "CXTPRibbonControls", "CXTPRibbonControlSystemButton", "CXTPRibbonSystemPopupBar",
          "CXTPRibbonSystemPopupBarPage", "CXTPRibbonControlSystemPopupBarButton",
          "CXTPRibbonControlSystemPopupBarListItem", "CXTPRibbonControlSystemPopupBarListCaption",
          "CXTPRibbonControlSystemRecentFileList"})
    {
        SCOPED_TRACE(lpszName);
        CRuntimeClass* pClass = CRuntimeClass::FromName(lpszName);
        ASSERT_NE(pClass, nullptr);
        CObject* pObject = pClass->CreateObject();
        ASSERT_NE(pObject, nullptr);
        if (CCmdTarget* pTarget = dynamic_cast<CCmdTarget*>(pObject))
            pTarget->InternalRelease();
        else
            delete pObject;
    }
}

TEST_F(RibbonBarTest, QuickAccessControlsThatDoNotFitGoBehindTheMoreButton)
{
    for (int i = 0; i < 12; ++i)
        m_pRibbon->GetQuickAccessControls()->Append(NewButton(40000 + i, "More"));
    ::SetWindowPos(*m_pFrame, nullptr, 0, 0, 400, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    CXTPControls* pQuick = m_pRibbon->GetQuickAccessControls();
    int nFirstHidden = -1;
    for (int i = 0; i < pQuick->GetCount(); ++i)
    {
        const BOOL bHidden = (pQuick->GetAt(i)->GetHideFlags() & xtpHideWrap) != 0;
        if (bHidden && nFirstHidden < 0)
            nFirstHidden = i;
        // Every control from the first that overflowed on is hidden.
        EXPECT_EQ(bHidden, nFirstHidden >= 0) << i;
    }
    ASSERT_GT(nFirstHidden, 0);
    EXPECT_TRUE(m_pRibbon->GetMoreButton()->IsVisible());
    EXPECT_FALSE(m_pRibbon->GetCustomizeButton()->IsVisible());
    // The last shown control ends before the caption buttons' room.
    CRect rcClient;
    ::GetClientRect(m_pRibbon->GetSafeHwnd(), &rcClient);
    EXPECT_LE(pQuick->GetAt(nFirstHidden - 1)->GetRect().right, rcClient.Width() - 3 * m_pRibbon->GetCaptionHeight());

    ::SetWindowPos(*m_pFrame, nullptr, 0, 0, 1200, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    for (int i = 0; i < pQuick->GetCount(); ++i)
        EXPECT_TRUE(pQuick->GetAt(i)->IsVisible()) << i;
    EXPECT_FALSE(m_pRibbon->GetMoreButton()->IsVisible());
    EXPECT_TRUE(m_pRibbon->GetCustomizeButton()->IsVisible());
}

TEST_F(RibbonBarTest, RelatedTabsShareAHeaderInTheCaptionRow)
{
    CXTPRibbonTab* pLayout = m_pRibbon->InsertTab(3, "&Layout");
    pLayout->SetContextColor(1);
    pLayout->SetContextCaption("Table Tools");
    CXTPRibbonTab* pChart = m_pRibbon->InsertTab(4, "&Chart");
    pChart->SetContextColor(3);
    pChart->SetContextCaption("Chart Tools");
    Settle();
    std::vector<XTPRibbonTabGroupHeader*> headers = m_pRibbon->GetTabGroupHeaders();
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0]->pFirstTab, m_pDesign);
    EXPECT_EQ(headers[0]->pLastTab, pLayout);
    // Over its run of tabs, but not left of the quick-access bar and its
    // customise button (2 pixels further).
    const int nFreeLeft =
        m_pRibbon->GetQuickAccessRect().right + m_pRibbon->GetCustomizeButton()->GetRect().Width() + 2;
    EXPECT_EQ(headers[0]->rcHeader.left, std::max(static_cast<int>(m_pDesign->GetRect().left), nFreeLeft));
    EXPECT_EQ(headers[0]->rcHeader.right, pLayout->GetRect().right);
    EXPECT_EQ(headers[0]->rcHeader.bottom, m_pRibbon->GetCaptionRect().bottom);
    EXPECT_EQ(m_pDesign->GetHeader(), headers[0]);
    EXPECT_EQ(pChart->GetHeader(), headers[1]);
    EXPECT_EQ(m_pHome->GetHeader(), nullptr);
    WritePng("ribbon_headers.png");

    // A hidden tab between two of one colour splits nothing: the run is of
    // visible tabs.
    pLayout->SetVisible(FALSE);
    Settle();
    headers = m_pRibbon->GetTabGroupHeaders();
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0]->pLastTab, m_pDesign);
}

namespace
{
Bytes StoreRibbon(CXTPRibbonBar* pRibbon)
{
    return StoreBytes([&](CArchive& ar) {
        CXTPPropExchangeArchive px(ar);
        pRibbon->DoPropExchange(&px);
    });
}

std::vector<int> QuickAccessIds(CXTPRibbonBar* pRibbon)
{
    std::vector<int> ids;
    for (int i = 0; i < pRibbon->GetQuickAccessControls()->GetCount(); ++i)
        ids.push_back(pRibbon->GetQuickAccessControls()->GetAt(i)->GetID());
    return ids;
}
}  // namespace

TEST_F(RibbonBarTest, TheRibbonsStateLoadsBackIntoTheLiveBar)
{
    XTPRegisterRibbonClasses();
    // The stored state: below, minimised, and a group's button among the
    // quick-access controls.
    CXTPRibbonGroupControlPopup* pFontButton = new CXTPRibbonGroupControlPopup(m_pHome->GetGroups()->GetAt(1));
    pFontButton->SetID(2);
    pFontButton->SetCaption("Font");
    m_pRibbon->GetQuickAccessControls()->InsertAt(pFontButton, 1);
    m_pRibbon->ShowQuickAccessBelowRibbon(TRUE);
    m_pRibbon->SetMinimized(TRUE);
    const Bytes stored = StoreRibbon(m_pRibbon);
    const std::vector<int> storedIds = QuickAccessIds(m_pRibbon);
    ASSERT_EQ(storedIds, (std::vector<int>{57600, 2, 57601, 57603}));

    // The live bar changes, then takes the stored state back.
    m_pRibbon->SetMinimized(FALSE);
    m_pRibbon->ShowQuickAccessBelowRibbon(FALSE);
    m_pRibbon->GetQuickAccessControls()->RemoveAll();
    m_pRibbon->GetQuickAccessControls()->Append(NewButton(777, "Other"));
    Settle();
    const int nLoad = LoadBytes(stored, [&](CArchive& ar) {
        CXTPPropExchangeArchive px(ar);
        EXPECT_TRUE(m_pRibbon->LoadRibbonState(&px));
    });
    ASSERT_EQ(nLoad, CArchiveException::none);
    Settle();
    EXPECT_TRUE(m_pRibbon->IsMinimized());
    EXPECT_TRUE(m_pRibbon->IsQuickAccessBelowRibbon());
    EXPECT_EQ(QuickAccessIds(m_pRibbon), storedIds);
    // The old control left the ribbon's controls; the new ones are in them,
    // shown, and the group's button found its group again.
    EXPECT_EQ(m_pRibbon->GetControls()->FindControl(777), nullptr);
    CXTPControls* pQuick = m_pRibbon->GetQuickAccessControls();
    for (int i = 0; i < pQuick->GetCount(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(pQuick->GetAt(i)->GetControls(), m_pRibbon->GetControls());
        EXPECT_TRUE(pQuick->GetAt(i)->IsVisible());
    }
    CXTPRibbonGroupControlPopup* pLoadedButton = dynamic_cast<CXTPRibbonGroupControlPopup*>(pQuick->GetAt(1));
    ASSERT_NE(pLoadedButton, nullptr);
    EXPECT_EQ(pLoadedButton->GetSourceGroup(), m_pHome->GetGroups()->GetAt(1));

    // A truncated layout loads as FALSE and changes nothing.
    m_pRibbon->SetMinimized(FALSE);
    for (size_t nLength : {stored.size() / 2, size_t(3), size_t(0)})
    {
        SCOPED_TRACE(nLength);
        const Bytes truncated(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(nLength));
        BOOL bLoaded = TRUE;
        LoadBytes(truncated, [&](CArchive& ar) {
            CXTPPropExchangeArchive px(ar);
            bLoaded = m_pRibbon->LoadRibbonState(&px);
        });
        EXPECT_FALSE(bLoaded);
        EXPECT_FALSE(m_pRibbon->IsMinimized());
        EXPECT_EQ(QuickAccessIds(m_pRibbon), storedIds);
    }
}

TEST_F(RibbonBarTest, TheWheelAndTheArrowKeysMoveBetweenTabs)
{
    HWND hRibbon = m_pRibbon->GetSafeHwnd();
    ::SendMessageA(hRibbon, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(m_pRibbon->GetSelectedTab(), m_pInsert);
    ::SendMessageA(hRibbon, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(m_pRibbon->GetSelectedTab(), m_pDesign);
    ::SendMessageA(hRibbon, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(m_pRibbon->GetSelectedTab(), m_pDesign);  // no tab after the last
    ::SendMessageA(hRibbon, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(m_pRibbon->GetSelectedTab(), m_pInsert);

    CXTPRibbonControlTab* pStrip = m_pRibbon->GetControlTab();
    EXPECT_FALSE(pStrip->OnFocusedKeyDown(VK_RIGHT, 0));  // not focused
    pStrip->SetFocused(TRUE);
    EXPECT_TRUE(pStrip->OnFocusedKeyDown(VK_LEFT, 0));
    EXPECT_EQ(m_pRibbon->GetSelectedTab(), m_pHome);
    EXPECT_FALSE(pStrip->OnFocusedKeyDown(VK_LEFT, 0));
    // Mirrored: left moves on.
    ::SetWindowLongA(hRibbon, GWL_EXSTYLE, ::GetWindowLongA(hRibbon, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
    EXPECT_TRUE(pStrip->OnFocusedKeyDown(VK_LEFT, 0));
    EXPECT_EQ(m_pRibbon->GetSelectedTab(), m_pInsert);
    EXPECT_FALSE(pStrip->OnFocusedKeyDown(VK_UP + 100, 0));
}

TEST_F(RibbonBarTest, TheTabStripIsAnAccessiblePageTabList)
{
    CXTPRibbonControlTab* pStrip = m_pRibbon->GetControlTab();
    long nCount = 0;
    ASSERT_EQ(pStrip->GetAccessibleChildCount(&nCount), S_OK);
    EXPECT_EQ(nCount, 3);
    VARIANT self = {};
    self.vt = VT_I4;
    self.lVal = 0;
    VARIANT result = {};
    ASSERT_EQ(pStrip->GetAccessibleRole(self, &result), S_OK);
    EXPECT_EQ(result.lVal, 60);
    struct Case
    {
        long nChild;
        HRESULT hr;
        long nRole;
        long nState;
    };
    m_pDesign->SetVisible(FALSE);
    const Case cases[] = {
        {1, S_OK, 37, 0x300000 | 6},       // the selected tab
        {2, S_OK, 37, 0x300000},
        {3, S_OK, 37, 0x300000 | 0x8000},  // hidden
        {0 + 4, E_INVALIDARG, 0, 0},
        {-1, E_INVALIDARG, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nChild);
        VARIANT child = {};
        child.vt = VT_I4;
        child.lVal = c.nChild;
        VARIANT role = {};
        VARIANT state = {};
        EXPECT_EQ(pStrip->GetAccessibleRole(child, &role), c.hr);
        EXPECT_EQ(pStrip->GetAccessibleState(child, &state), c.hr);
        BSTR bstrName = nullptr;
        EXPECT_EQ(pStrip->GetAccessibleName(child, &bstrName), c.hr);
        if (c.hr != S_OK)
            continue;
        EXPECT_EQ(role.lVal, c.nRole);
        EXPECT_EQ(state.lVal, c.nState);
        EXPECT_EQ(std::wstring(bstrName), c.nChild == 1 ? L"Home" : c.nChild == 2 ? L"Insert" : L"Design");
        ::SysFreeString(bstrName);
    }
    VARIANT insert = {};
    insert.vt = VT_I4;
    insert.lVal = 2;
    EXPECT_EQ(pStrip->AccessibleDoDefaultAction(insert), S_OK);
    EXPECT_EQ(m_pRibbon->GetSelectedTab(), m_pInsert);
}

TEST_F(RibbonBarTest, AccessKeysEnterTheTabStrip)
{
    EXPECT_FALSE(m_pRibbon->OnHookAccessKey('Q'));  // no tab of that letter
    EXPECT_FALSE(m_pRibbon->IsTrackingMode());
    EXPECT_TRUE(m_pRibbon->OnHookAccessKey('I'));
    EXPECT_EQ(m_pRibbon->GetSelectedTab(), m_pInsert);
    EXPECT_TRUE(m_pRibbon->IsTrackingMode());
    EXPECT_TRUE(m_pRibbon->GetControlTab()->IsFocused());
    m_pRibbon->SetTrackingMode(FALSE);
    EXPECT_TRUE(m_pRibbon->OnHookAccessKey(VK_MENU));
    EXPECT_EQ(m_pRibbon->GetSelectedTab(), m_pInsert);
    EXPECT_TRUE(m_pRibbon->IsTrackingMode());
    m_pRibbon->SetTrackingMode(FALSE);
}

TEST_F(RibbonBarTest, AHeldScrollButtonStepsOnEachTimerTickUntilReleasedOrQuit)
{
    ClickTab(m_pInsert);
    ::SetWindowPos(*m_pFrame, nullptr, 0, 0, 280, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    CXTPControl* pRight = m_pRibbon->GetScrollButton(FALSE);
    ASSERT_TRUE(pRight->IsVisible());
    CRect rcClient;
    ::GetClientRect(m_pRibbon->GetSafeHwnd(), &rcClient);
    const int nOverflow = m_pInsert->GetGroups()->GetAt(5)->GetRect().right - 5 - (rcClient.Width() - 6);
    HWND hRibbon = m_pRibbon->GetSafeHwnd();
    const CPoint pt = pRight->GetRect().CenterPoint();

    // A quit ends the loop after the first step and stays queued with its
    // code.
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_QUIT, 7, 0);
    ::SendMessageA(hRibbon, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(m_pInsert->GetGroups()->GetScrollOffset(), std::min(40, nOverflow));
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);

    // Back to the start, then one step on the press and one per tick queued
    // before the release.
    m_pRibbon->ScrollGroups(TRUE);
    m_pRibbon->ScrollGroups(TRUE);
    ASSERT_EQ(m_pInsert->GetGroups()->GetScrollOffset(), 0);
    ::PostMessageA(hRibbon, WM_TIMER, 17821, 0);
    ::PostMessageA(hRibbon, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    ::SendMessageA(hRibbon, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(m_pInsert->GetGroups()->GetScrollOffset(), std::min(80, nOverflow));
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(pRight->GetPressed(), 0);
}

namespace
{
CRect ScreenRect(CWnd* pWnd, CRect rc)
{
    ::MapWindowPoints(pWnd->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

CRect WindowRect(HWND hWnd)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    return rc;
}
}  // namespace

TEST_F(RibbonBarTest, ACollapsedGroupOpensTheWholeGroupBelowItsButton)
{
    ClickTab(m_pInsert);
    ::SetWindowPos(*m_pFrame, nullptr, 0, 0, 1000, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    CXTPRibbonCommandGroup* pTables = m_pInsert->GetGroups()->GetAt(1);
    ASSERT_FALSE(pTables->IsReduced());
    // The group's rectangle is 5 wider than its content.
    const int nFullWidth = pTables->GetRect().Width();
    ::SetWindowPos(*m_pFrame, nullptr, 0, 0, 280, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    ASSERT_TRUE(pTables->IsReduced());
    CXTPControl* pButton = pTables->GetControlGroupPopup();
    ASSERT_TRUE(pButton->IsVisible());

    const CPoint pt = pButton->GetRect().CenterPoint();
    ::SendMessageA(m_pRibbon->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    ::SendMessageA(m_pRibbon->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    PumpUntilIdle();
    CXTPRibbonGroupPopupToolBar* pPopup = dynamic_cast<CXTPRibbonGroupPopupToolBar*>(pButton->GetCommandBar());
    ASSERT_NE(pPopup, nullptr);
    ASSERT_TRUE(::IsWindowVisible(pPopup->GetSafeHwnd()));
    EXPECT_TRUE(pButton->GetPopupOpen());
    const CRect rcPopup = WindowRect(pPopup->GetSafeHwnd());
    EXPECT_EQ(rcPopup.Width(), nFullWidth);
    EXPECT_EQ(rcPopup.Height(), 86);
    // Below the button, from its left edge.
    const CRect rcButton = ScreenRect(m_pRibbon, pButton->GetRect());
    EXPECT_EQ(rcPopup.left, rcButton.left);
    EXPECT_GE(rcPopup.top, rcButton.bottom - 1);
    // The popup shows copies of the group's controls, all inside it.
    for (int nId : {210, 211, 212})
    {
        SCOPED_TRACE(nId);
        CXTPControl* pCopy = pPopup->GetControls()->FindControl(nId);
        ASSERT_NE(pCopy, nullptr);
        EXPECT_NE(pCopy, m_pRibbon->GetControls()->FindControl(nId));
        EXPECT_TRUE(pCopy->IsVisible());
        CRect rcClient;
        ::GetClientRect(pPopup->GetSafeHwnd(), &rcClient);
        CRect rcInside;
        EXPECT_TRUE(rcInside.IntersectRect(rcClient, pCopy->GetRect()) && rcInside == pCopy->GetRect());
    }
    EXPECT_EQ(pPopup->GetGroupCopy()->GetParentTab(), m_pInsert);
    // The theme cuts its corner pixels.
    HRGN hRegion = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetWindowRgn(pPopup->GetSafeHwnd(), hRegion), ERROR);
    EXPECT_FALSE(::PtInRegion(hRegion, 0, 0));
    EXPECT_FALSE(::PtInRegion(hRegion, rcPopup.Width() - 1, rcPopup.Height() - 1));
    EXPECT_TRUE(::PtInRegion(hRegion, 1, 0));
    ::DeleteObject(hRegion);
    ::RedrawWindow(pPopup->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    WritePng("ribbon_group_popup.png");

    m_pBars->CloseAllPopups();
    PumpUntilIdle();
    EXPECT_FALSE(pButton->GetPopupOpen());
    EXPECT_EQ(pPopup->GetSafeHwnd(), nullptr);
}

TEST_F(RibbonBarTest, AGroupButtonWhoseGroupWasRemovedOpensAnEmptyPopup)
{
    CXTPRibbonGroupControlPopup* pButton = new CXTPRibbonGroupControlPopup(m_pHome->GetGroups()->GetAt(1));
    pButton->SetID(2);
    pButton->SetCaption("Font");
    m_pRibbon->GetQuickAccessControls()->Append(pButton);
    m_pHome->RemoveAllGroups();
    Settle();
    EXPECT_FALSE(pButton->IsVisible());
    ASSERT_TRUE(m_pRibbon->SetPopuped(pButton->GetIndex()));
    PumpUntilIdle();
    CXTPCommandBar* pPopup = pButton->GetCommandBar();
    ASSERT_NE(pPopup, nullptr);
    EXPECT_EQ(dynamic_cast<CXTPRibbonGroupPopupToolBar*>(pPopup), nullptr);
    EXPECT_NE(dynamic_cast<CXTPPopupBar*>(pPopup), nullptr);
    EXPECT_EQ(pPopup->GetControlCount(), 0);
    m_pBars->CloseAllPopups();
    PumpUntilIdle();
    EXPECT_FALSE(pButton->GetPopupOpen());
}

TEST_F(RibbonBarTest, AMinimisedRibbonShowsATabsGroupsInAPopupUnderTheStrip)
{
    ClickTab(m_pHome, WM_LBUTTONDBLCLK);
    ASSERT_TRUE(m_pRibbon->IsMinimized());
    ClickTab(m_pInsert);
    EXPECT_EQ(m_pRibbon->GetSelectedTab(), m_pInsert);
    CXTPRibbonControlTab* pStrip = m_pRibbon->GetControlTab();
    CXTPRibbonTabPopupToolBar* pPopup = dynamic_cast<CXTPRibbonTabPopupToolBar*>(pStrip->GetCommandBar());
    ASSERT_NE(pPopup, nullptr);
    ASSERT_TRUE(::IsWindowVisible(pPopup->GetSafeHwnd()));
    // As wide as the ribbon, as tall as its groups, just below the tab.
    const CRect rcPopup = WindowRect(pPopup->GetSafeHwnd());
    const CRect rcRibbon = WindowRect(m_pRibbon->GetSafeHwnd());
    EXPECT_EQ(rcPopup.left, rcRibbon.left);
    EXPECT_EQ(rcPopup.Width(), rcRibbon.Width());
    EXPECT_EQ(rcPopup.Height(), 93);
    EXPECT_EQ(rcPopup.top, ScreenRect(m_pRibbon, m_pInsert->GetRect()).bottom);
    // The groups are copies, laid out and shown in the popup; the ribbon's
    // own stay hidden.
    CXTPRibbonGroups* pGroups = pPopup->GetTabCopy()->GetGroups();
    ASSERT_EQ(pGroups->GetCount(), 6);
    EXPECT_EQ(pGroups->GetAt(0)->GetRect().left, 4);
    CXTPControl* pCopy = pPopup->GetControls()->FindControl(200);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_TRUE(pCopy->IsVisible());
    EXPECT_FALSE(m_pRibbon->GetControls()->FindControl(200)->IsVisible());
    ::RedrawWindow(pPopup->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    WritePng("ribbon_minimised_tab_popup.png");

    // Another tab: its groups in the popup.
    ClickTab(m_pHome);
    EXPECT_EQ(m_pRibbon->GetSelectedTab(), m_pHome);
    pPopup = dynamic_cast<CXTPRibbonTabPopupToolBar*>(pStrip->GetCommandBar());
    ASSERT_NE(pPopup, nullptr);
    EXPECT_TRUE(::IsWindowVisible(pPopup->GetSafeHwnd()));
    EXPECT_EQ(pPopup->GetTabCopy()->GetGroups()->GetCount(), 3);

    // Closing clears the selection; the ribbon stays minimised.
    m_pBars->CloseAllPopups();
    PumpUntilIdle();
    EXPECT_EQ(m_pRibbon->GetSelectedTab(), nullptr);
    EXPECT_TRUE(m_pRibbon->IsMinimized());
    EXPECT_EQ(pPopup->GetSafeHwnd(), nullptr);
    // Not minimised, a selected tab opens nothing.
    ClickTab(m_pHome, WM_LBUTTONDBLCLK);
    ASSERT_FALSE(m_pRibbon->IsMinimized());
    EXPECT_FALSE(pStrip->SetPopup(TRUE));
}

namespace
{
CRect g_rcWorkArea;
CRect FakeWorkArea(const RECT*)
{
    return g_rcWorkArea;
}
}  // namespace

TEST_F(RibbonBarTest, TheTabPopupKeepsToTheWorkAreaOrDoesNotOpen)
{
    ClickTab(m_pHome, WM_LBUTTONDBLCLK);
    ASSERT_TRUE(m_pRibbon->IsMinimized());
    CXTPRibbonTabPopupToolBar::SetWorkAreaSeam(FakeWorkArea);
    const CRect rcRibbon = WindowRect(m_pRibbon->GetSafeHwnd());
    const CRect rcTab = ScreenRect(m_pRibbon, m_pInsert->GetRect());
    struct Case
    {
        const char* name;
        CRect rcWork;
        BOOL bOpens;
        BOOL bAbove;
        int nRightInset;  // from the work area's right edge, or -1: the ribbon's
    };
    const Case cases[] = {
        {"room below", CRect(0, 0, 2000, 2000), TRUE, FALSE, -1},
        {"no room below", CRect(0, 0, 2000, rcTab.bottom + 50), TRUE, TRUE, -1},
        {"clipped at the right", CRect(0, 0, rcRibbon.right - 100, 2000), TRUE, FALSE, 4},
        {"ribbon outside", CRect(rcRibbon.right + 10, 0, 4000, 2000), FALSE, FALSE, -1},
    };
    CXTPRibbonControlTab* pStrip = m_pRibbon->GetControlTab();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_rcWorkArea = c.rcWork;
        ClickTab(m_pInsert);
        CXTPCommandBar* pPopup = pStrip->GetCommandBar();
        ASSERT_NE(pPopup, nullptr);
        EXPECT_EQ(pPopup->GetSafeHwnd() != nullptr, c.bOpens);
        EXPECT_EQ(pStrip->GetPopupOpen(), c.bOpens);
        if (c.bOpens)
        {
            const CRect rcPopup = WindowRect(pPopup->GetSafeHwnd());
            EXPECT_EQ(c.bAbove ? rcPopup.bottom : rcPopup.top, c.bAbove ? rcTab.top : rcTab.bottom);
            EXPECT_EQ(rcPopup.right, c.nRightInset < 0 ? rcRibbon.right : c.rcWork.right - c.nRightInset);
        }
        else
        {
            // Nothing stays selected or tracking.
            EXPECT_EQ(m_pRibbon->GetSelectedTab(), nullptr);
            EXPECT_FALSE(m_pRibbon->IsTrackingMode());
        }
        m_pBars->CloseAllPopups();
        PumpUntilIdle();
    }
    CXTPRibbonTabPopupToolBar::SetWorkAreaSeam(nullptr);
}

namespace
{
std::vector<std::string> TipTexts(const std::vector<XTPRibbonKeyboardTip>& tips)
{
    std::vector<std::string> texts;
    for (const XTPRibbonKeyboardTip& tip : tips)
        texts.push_back(static_cast<LPCSTR>(tip.strText));
    return texts;
}

// Dispatches messages until the condition holds or the bound (in time, for
// a loaded machine) passed.
bool PumpUntil(const std::function<bool()>& condition, DWORD dwBound = 20000)
{
    const DWORD dwStart = ::GetTickCount();
    while (!condition())
    {
        if (::GetTickCount() - dwStart > dwBound)
            return false;
        PumpUntilIdle();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// A keyboard-tip window on the screen, as the user sees it.
struct ShownTip
{
    std::string strText;
    CRect rc;
    HWND hWnd = nullptr;
};

BOOL CALLBACK CollectTip(HWND hWnd, LPARAM lParam)
{
    char szClass[64] = {};
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    if (std::string(szClass) == "XTPKeyboardTip" && ::IsWindowVisible(hWnd))
    {
        ShownTip tip;
        char szText[64] = {};
        ::GetWindowTextA(hWnd, szText, sizeof(szText));
        tip.strText = szText;
        ::GetWindowRect(hWnd, &tip.rc);
        tip.hWnd = hWnd;
        reinterpret_cast<std::vector<ShownTip>*>(lParam)->push_back(tip);
    }
    return TRUE;
}

// The visible tip windows of this thread, by text.
std::vector<ShownTip> ShownTips()
{
    std::vector<ShownTip> tips;
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectTip, reinterpret_cast<LPARAM>(&tips));
    std::sort(tips.begin(), tips.end(), [](const ShownTip& a, const ShownTip& b) { return a.strText < b.strText; });
    return tips;
}

std::vector<std::string> ShownTexts()
{
    std::vector<std::string> texts;
    for (const ShownTip& tip : ShownTips())
        texts.push_back(tip.strText);
    return texts;
}

std::vector<std::string> Sorted(std::vector<std::string> texts)
{
    std::sort(texts.begin(), texts.end());
    return texts;
}
}  // namespace

// Real keys: Alt shows the level-1 tips as tip windows, a tab's letter
// shows the tips of its groups, letters narrow them and Escape goes back
// one level at a time.
TEST_F(RibbonBarTest, RealKeysShowTipWindowsLevelByLevel)
{
    ::SetCursorPos(2, 2);
    ::SetForegroundWindow(*m_pFrame);
    ::SetFocus(*m_pFrame);
    ASSERT_TRUE(PumpUntil([this] { return ::GetForegroundWindow() == m_pFrame->GetSafeHwnd(); }));
    auto typeInFront = [this](std::initializer_list<WORD> keys) {
        if (::GetForegroundWindow() != m_pFrame->GetSafeHwnd())
            ::SetForegroundWindow(*m_pFrame);
        TypeKeys(keys);
    };
    const std::vector<std::string> level1 = Sorted({"1", "2", "3", "H", "I", "D"});

    typeInFront({VK_MENU});
    ASSERT_TRUE(PumpUntil([&] { return ShownTexts() == level1; })) << ShownTexts().size();
    EXPECT_EQ(m_pBars->GetKeyboardTipLevel(m_pRibbon), 1);
    EXPECT_TRUE(m_pRibbon->IsTrackingMode());
    EXPECT_TRUE(m_pRibbon->GetControlTab()->IsFocused());
    // Each tip is centred on its point, its top on it: 11 above a
    // quick-access control's bottom, 9 above a tab's; it is at least 16 by
    // 15, top-most and owned by the frame.
    struct Expected
    {
        const char* text;
        CRect rcOwner;
        int nAbove;
    };
    CXTPControls* pQuick = m_pRibbon->GetQuickAccessControls();
    const Expected expected[] = {
        {"1", pQuick->GetAt(0)->GetRect(), 11}, {"2", pQuick->GetAt(1)->GetRect(), 11},
        {"3", pQuick->GetAt(2)->GetRect(), 11}, {"H", m_pHome->GetRect(), 9},
        {"I", m_pInsert->GetRect(), 9},         {"D", m_pDesign->GetRect(), 9},
    };
    const std::vector<ShownTip> shown = ShownTips();
    for (const Expected& e : expected)
    {
        SCOPED_TRACE(e.text);
        const auto it = std::find_if(shown.begin(), shown.end(), [&e](const ShownTip& t) { return t.strText == e.text; });
        ASSERT_NE(it, shown.end());
        CPoint pt(e.rcOwner.CenterPoint().x, e.rcOwner.bottom - e.nAbove);
        ::ClientToScreen(m_pRibbon->GetSafeHwnd(), &pt);
        EXPECT_GE(it->rc.Width(), 16);
        EXPECT_GE(it->rc.Height(), 15);
        EXPECT_EQ(it->rc.left, pt.x - it->rc.Width() / 2);
        EXPECT_EQ(it->rc.top, pt.y);
        EXPECT_TRUE(::GetWindowLongA(it->hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
        EXPECT_EQ(::GetWindow(it->hWnd, GW_OWNER), m_pFrame->GetSafeHwnd());
    }

    // I is the Insert tab's: it becomes current and its six groups' tips
    // show; Escape goes back to level 1.
    typeInFront({'I'});
    ASSERT_TRUE(PumpUntil([this] { return m_pBars->GetKeyboardTipLevel(m_pRibbon) == 2; }));
    EXPECT_EQ(m_pRibbon->GetSelectedTab(), m_pInsert);
    typeInFront({VK_ESCAPE});
    ASSERT_TRUE(PumpUntil([&] { return ShownTexts() == level1; }));

    // H: the Home tab's groups, lettered from the captions, shared letters
    // told apart (Cut and Copy) -- all over the groups.
    typeInFront({'H'});
    const std::vector<std::string> level2 = Sorted({"P", "CC", "CO", "F", "B", "I", "U", "G", "N", "H", "T"});
    ASSERT_TRUE(PumpUntil([&] { return ShownTexts() == level2; })) << ShownTexts().size();
    EXPECT_EQ(m_pRibbon->GetSelectedTab(), m_pHome);
    EXPECT_EQ(m_pBars->GetKeyboardTipLevel(m_pRibbon), 2);
    CRect rcGroups = m_pRibbon->GetGroupsRect();
    ::MapWindowPoints(m_pRibbon->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcGroups), 2);
    for (const ShownTip& tip : ShownTips())
    {
        CRect rcInside;
        EXPECT_TRUE(rcInside.IntersectRect(tip.rc, rcGroups)) << tip.strText;
    }
    WritePng("ribbon-keyboard-tips.png");

    // C leaves the two tips that begin with it.
    typeInFront({'C'});
    ASSERT_TRUE(PumpUntil([] { return ShownTexts() == std::vector<std::string>{"CC", "CO"}; }));
    // Escape: level 1 again; once more: no tips and the ribbon lets go.
    typeInFront({VK_ESCAPE});
    ASSERT_TRUE(PumpUntil([&] { return ShownTexts() == level1; }));
    EXPECT_EQ(m_pBars->GetKeyboardTipLevel(m_pRibbon), 1);
    typeInFront({VK_ESCAPE});
    EXPECT_TRUE(PumpUntil([this] { return ShownTexts().empty() && m_pBars->GetKeyboardTipLevel(m_pRibbon) == 0; }));
    m_pRibbon->SetTrackingMode(FALSE);
    m_pBars->HideKeyboardTips();
    PumpUntilIdle();
}

TEST_F(RibbonBarTest, QuickAccessTipsStopAfterEighteen)
{
    for (int i = 0; i < 20; ++i)
        m_pRibbon->GetQuickAccessControls()->Append(NewButton(41000 + i, "More"));
    ::SetWindowPos(*m_pFrame, nullptr, 0, 0, 1600, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    std::vector<std::string> texts = TipTexts(m_pRibbon->GetKeyboardTips(1));
    // Whatever fits of the 23 controls is numbered, at most 18 of them.
    const size_t nVisible = static_cast<size_t>(std::count_if(texts.begin(), texts.end(), [](const std::string& s) {
        return !s.empty() && s[0] >= '0' && s[0] <= '9';
    }));
    ASSERT_GE(nVisible, 10u);
    EXPECT_LE(nVisible, 18u);
    EXPECT_EQ(texts[8], "9");
    EXPECT_EQ(texts[9], "01");
    // Hidden behind the more button, a control has no tip.
    m_pRibbon->GetQuickAccessControls()->GetAt(0)->SetVisible(FALSE);
    texts = TipTexts(m_pRibbon->GetKeyboardTips(1));
    EXPECT_EQ(texts[0], "1");
}

TEST_F(RibbonBarTest, GroupTipsSitByRowInsideTheGroups)
{
    const std::vector<XTPRibbonKeyboardTip> tips = m_pRibbon->GetKeyboardTips(2);
    // Paste is large: centred on it; Cut, Copy, Format Painter are the
    // top, middle and bottom rows, 11 in from their left.
    ASSERT_GE(tips.size(), 4u);
    CXTPControls* pControls = m_pRibbon->GetControls();
    const CRect rcPaste = pControls->FindControl(100)->GetRect();
    const CRect rcCut = pControls->FindControl(101)->GetRect();
    EXPECT_EQ(tips[0].strCaption, "Paste");
    EXPECT_EQ(tips[0].dwAlign, 5u);
    EXPECT_EQ(tips[0].pt, rcPaste.CenterPoint());
    CXTPRibbonCommandGroup* pClipboard = m_pHome->GetGroups()->GetAt(0);
    CRect rcClient = pClipboard->GetRect();
    rcClient.bottom -= m_pRibbon->GetRibbonTheme()->m_nGroupCaptionHeight;
    const int rows[] = {static_cast<int>(rcClient.top), static_cast<int>(rcClient.CenterPoint().y),
                        static_cast<int>(rcClient.bottom)};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(tips[1 + i].dwAlign, 4u);
        EXPECT_EQ(tips[1 + i].pt, CPoint(pControls->FindControl(101 + i)->GetRect().left + 11, rows[i]));
    }
    EXPECT_EQ(tips[1].pt.x, rcCut.left + 11);
    // Every tip lies over the groups.
    for (const XTPRibbonKeyboardTip& tip : tips)
        EXPECT_TRUE(m_pRibbon->GetGroupsRect().PtInRect(tip.pt)) << static_cast<LPCSTR>(tip.strCaption);
    // Minimised, there are no group tips.
    m_pRibbon->SetMinimized(TRUE);
    EXPECT_TRUE(m_pRibbon->GetKeyboardTips(2).empty());
}

TEST_F(RibbonBarTest, DownFromTheTabStripEntersTheGroups)
{
    ASSERT_TRUE(m_pRibbon->OnHookAccessKey('H'));
    CXTPRibbonControlTab* pStrip = m_pRibbon->GetControlTab();
    ASSERT_TRUE(pStrip->IsFocused());
    EXPECT_TRUE(pStrip->OnFocusedKeyDown(VK_DOWN, 0));
    CXTPControl* pSelected = m_pRibbon->GetControl(m_pRibbon->GetSelectedIndex());
    ASSERT_NE(pSelected, nullptr);
    EXPECT_EQ(CXTPRibbonCommandGroup::FromControl(pSelected), m_pHome->GetGroups()->GetAt(0));
    EXPECT_FALSE(pStrip->IsFocused());
    m_pRibbon->SetTrackingMode(FALSE);
}

TEST_F(RibbonBarTest, TheWheelOverTheRibbonMovesBetweenTabsThroughTheFrame)
{
    const CRect rc = WindowRect(m_pRibbon->GetSafeHwnd());
    struct Case
    {
        short nDelta;
        CPoint pt;
        BOOL bConsumed;
        CXTPRibbonTab* pExpected;
    };
    const Case cases[] = {
        {-120, CPoint(rc.left + 5, rc.top + 5), TRUE, m_pInsert},
        {0, CPoint(rc.right - 5, rc.bottom - 5), TRUE, m_pDesign},
        {120, CPoint(rc.left + 5, rc.top + 5), TRUE, m_pInsert},
        {120, CPoint(rc.left + 5, rc.bottom + 20), FALSE, m_pInsert},  // below the ribbon
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nDelta);
        MSG msg = {};
        msg.hwnd = *m_pFrame;
        msg.message = WM_MOUSEWHEEL;
        msg.wParam = MAKEWPARAM(0, static_cast<WORD>(c.nDelta));
        msg.lParam = MAKELPARAM(c.pt.x, c.pt.y);
        EXPECT_EQ(m_pBars->PreTranslateFrameMessage(&msg), c.bConsumed);
        EXPECT_EQ(m_pRibbon->GetSelectedTab(), c.pExpected);
    }
}

TEST_F(RibbonBarTest, APlainAltTapGivesTheRibbonTheKeyboard)
{
    // The key presses of an Alt tap, through the frame's own translation.
    ::PostMessageA(*m_pFrame, WM_SYSKEYDOWN, VK_MENU, 0x20380001);
    ::PostMessageA(*m_pFrame, WM_SYSKEYUP, VK_MENU, static_cast<LPARAM>(0xC0380001));
    PumpUntilIdle();
    EXPECT_TRUE(m_pRibbon->IsTrackingMode());
    EXPECT_TRUE(m_pRibbon->GetControlTab()->IsFocused());
    EXPECT_EQ(m_pBars->GetKeyboardTipLevel(m_pRibbon), 1);
    m_pRibbon->SetTrackingMode(FALSE);
    // A tab's mnemonic shows the tips of its groups; minimised, none.
    EXPECT_TRUE(m_pRibbon->OnHookAccessKey('I'));
    EXPECT_EQ(m_pBars->GetKeyboardTipLevel(m_pRibbon), 2);
    EXPECT_EQ(m_pBars->GetKeyboardTipCount(), static_cast<int>(m_pRibbon->GetKeyboardTips(2).size()));
    m_pRibbon->SetTrackingMode(FALSE);
    EXPECT_EQ(m_pBars->GetKeyboardTipCount(), 0);
    m_pRibbon->SetMinimized(TRUE);
    EXPECT_TRUE(m_pRibbon->OnHookAccessKey('H'));
    EXPECT_EQ(m_pBars->GetKeyboardTipLevel(m_pRibbon), 0);
    m_pBars->CloseAllPopups();
    m_pRibbon->SetTrackingMode(FALSE);
}

TEST_F(RibbonBarTest, AControlSelectedByKeyboardScrollsIntoView)
{
    ClickTab(m_pInsert);
    ::SetWindowPos(*m_pFrame, nullptr, 0, 0, 280, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    ASSERT_TRUE(m_pRibbon->GetScrollButton(FALSE)->IsVisible());
    CXTPControl* pLast = m_pInsert->GetGroups()->GetAt(5)->GetControlGroupPopup();
    ASSERT_GT(pLast->GetRect().right, m_pRibbon->GetGroupsRect().right);
    m_pRibbon->SetTrackingMode(TRUE, FALSE, TRUE);
    m_pRibbon->SetSelected(pLast->GetIndex(), TRUE);
    EXPECT_GT(m_pInsert->GetGroups()->GetScrollOffset(), 0);
    EXPECT_LE(pLast->GetRect().right, m_pRibbon->GetGroupsRect().right);
    // Back to the first: scrolled to the start again.
    CXTPControl* pFirst = m_pInsert->GetGroups()->GetAt(0)->GetControlGroupPopup();
    m_pRibbon->SetSelected(pFirst->GetIndex(), TRUE);
    EXPECT_EQ(m_pInsert->GetGroups()->GetScrollOffset(), 0);
    m_pRibbon->SetTrackingMode(FALSE);
}

namespace
{
std::vector<std::pair<HWND, LONG>> g_focusEvents;
void CALLBACK RecordFocus(HWINEVENTHOOK, DWORD, HWND hWnd, LONG, LONG idChild, DWORD, DWORD)
{
    g_focusEvents.emplace_back(hWnd, idChild);
}
}  // namespace

TEST_F(RibbonBarTest, SelectingATabRaisesTheFocusEventOfItsChild)
{
    g_focusEvents.clear();
    HWINEVENTHOOK hHook = ::SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, RecordFocus,
                                            ::GetCurrentProcessId(), ::GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hHook, nullptr);
    ClickTab(m_pDesign);
    PumpUntilIdle();
    ::UnhookWinEvent(hHook);
    const auto it = std::find(g_focusEvents.begin(), g_focusEvents.end(),
                              std::make_pair(m_pRibbon->GetSafeHwnd(), static_cast<LONG>(3)));
    EXPECT_NE(it, g_focusEvents.end());
}

TEST_F(RibbonBarTest, AnOlderLayoutHasNoMinimisedStateAndAnUnknownGroupKeepsNone)
{
    XTPRegisterRibbonClasses();
    CXTPRibbonGroupControlPopup* pLost = new CXTPRibbonGroupControlPopup(m_pHome->GetGroups()->GetAt(1));
    pLost->SetID(99);  // no group has this id
    pLost->SetCaption("Lost");
    m_pRibbon->GetQuickAccessControls()->Append(pLost);
    m_pRibbon->ShowQuickAccessBelowRibbon(TRUE);
    m_pRibbon->SetMinimized(TRUE);
    const Bytes stored = StoreRibbon(m_pRibbon);
    const std::vector<int> storedIds = QuickAccessIds(m_pRibbon);
    m_pRibbon->SetMinimized(FALSE);
    m_pRibbon->ShowQuickAccessBelowRibbon(FALSE);
    m_pRibbon->GetQuickAccessControls()->RemoveAll();

    // Schema 18 (its marker first): the same values without the four bytes
    // of "Minimized" after "ShowQuickAccessBelow".
    ASSERT_GT(stored.size(), 8u);
    Bytes older = {0xBF, 0xAD, 0xF0, 0x0F, 18, 0, 0, 0};
    older.insert(older.end(), stored.begin(), stored.begin() + 4);
    older.insert(older.end(), stored.begin() + 8, stored.end());
    BOOL bLoaded = FALSE;
    const int nLoad = LoadBytes(older, [&](CArchive& ar) {
        CXTPPropExchangeArchive px(ar);
        px.ExchangeSchema();
        EXPECT_EQ(px.GetSchema(), 18u);
        bLoaded = m_pRibbon->LoadRibbonState(&px);
    });
    ASSERT_EQ(nLoad, CArchiveException::none);
    EXPECT_TRUE(bLoaded);
    EXPECT_TRUE(m_pRibbon->IsQuickAccessBelowRibbon());
    EXPECT_FALSE(m_pRibbon->IsMinimized());
    EXPECT_EQ(QuickAccessIds(m_pRibbon), storedIds);
    // The group button of an id no group has keeps no group.
    CXTPControls* pQuick = m_pRibbon->GetQuickAccessControls();
    CXTPRibbonGroupControlPopup* pLoaded = dynamic_cast<CXTPRibbonGroupControlPopup*>(pQuick->GetAt(pQuick->GetCount() - 1));
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->GetSourceGroup(), nullptr);
}

namespace
{
CXTPControl* MenuItem(CXTPPopupBar* pPopup, int nId)
{
    return pPopup->GetControls()->FindControl(nId);
}
}  // namespace

TEST_F(RibbonBarTest, TheCustomiseButtonsMenuWithoutDefaultsHidesTheirHeading)
{
    // The two buttons' tooltips come from their strings.
    EXPECT_EQ(m_pRibbon->GetCustomizeButton()->GetTooltip(), "Customize Quick Access Toolbar");
    EXPECT_EQ(m_pRibbon->GetMoreButton()->GetTooltip(), "More controls");
    CXTPPopupBar* pPopup = m_pRibbon->CreateContextMenu(m_pRibbon->GetCustomizeButton());
    ASSERT_NE(pPopup, nullptr);
    EXPECT_NE(dynamic_cast<CXTPControlToolbars*>(pPopup->GetControls()->GetAt(0)), nullptr);
    EXPECT_EQ(MenuItem(pPopup, XTP_ID_RIBBONCUSTOMIZE)->GetCaption(), "&More Commands...");
    // Without a default set the heading and the placeholder are hidden.
    CXTPControl* pLabel = MenuItem(pPopup, XTP_ID_RIBBONCUSTOMIZE_LABEL);
    ASSERT_NE(pLabel, nullptr);
    EXPECT_EQ(pLabel->GetType(), xtpControlLabel);
    EXPECT_FALSE(pLabel->IsVisible());
    EXPECT_FALSE(MenuItem(pPopup, XTP_ID_RIBBONCUSTOMIZE_COMMANDS)->IsVisible());
    pPopup->InternalRelease();
    // No control: no menu, and showing none does nothing.
    EXPECT_EQ(m_pRibbon->CreateContextMenu(nullptr), nullptr);
    m_pRibbon->ShowContextMenu(CPoint(10, 10), nullptr);
}

TEST_F(RibbonBarTest, AddAndRemoveActOnlyOnTheirMenusLiveTarget)
{
    CXTPControls* pQuick = m_pRibbon->GetQuickAccessControls();
    const int nCount = pQuick->GetCount();
    // A forged notification: its control is not an item of a ribbon menu.
    CXTPControl* pStranger = NewButton(XTP_ID_RIBBONCUSTOMIZE_REMOVE, "Remove");
    NMXTPCONTROL record = {};
    record.pControl = pStranger;
    for (int nId : {XTP_ID_RIBBONCUSTOMIZE_REMOVE, XTP_ID_RIBBONCUSTOMIZE_ADD})
    {
        EXPECT_EQ(::SendMessageA(m_pRibbon->GetSafeHwnd(), XTPWM_CONTROLNOTIFY, nId, reinterpret_cast<LPARAM>(&record)),
                  0)
            << nId;
    }
    pStranger->InternalRelease();
    EXPECT_EQ(pQuick->GetCount(), nCount);

    // A target that left the ribbon while its menu was open.
    CXTPControl* pFirst = pQuick->GetAt(0);
    CXTPPopupBar* pPopup = m_pRibbon->CreateContextMenu(pFirst);
    pQuick->Remove(pFirst);
    CXTPControl* pRemove = MenuItem(pPopup, XTP_ID_RIBBONCUSTOMIZE_REMOVE);
    record.pControl = pRemove;
    EXPECT_EQ(::SendMessageA(m_pRibbon->GetSafeHwnd(), XTPWM_CONTROLNOTIFY, XTP_ID_RIBBONCUSTOMIZE_REMOVE,
                             reinterpret_cast<LPARAM>(&record)),
              0);
    EXPECT_EQ(pQuick->GetCount(), nCount - 1);
    pPopup->InternalRelease();
    // The minimise item toggles the ribbon.
    pPopup = m_pRibbon->CreateContextMenu(m_pRibbon->GetControls()->FindControl(110));
    MenuItem(pPopup, XTP_ID_RIBBONCUSTOMIZE_MINIMIZE)->OnExecute();
    EXPECT_TRUE(m_pRibbon->IsMinimized());
    pPopup->InternalRelease();
}

TEST_F(RibbonBarTest, TheHighlightedGroupGoesWithTheMouseAndOutlivesItsTab)
{
    CXTPRibbonCommandGroup* pFont = m_pHome->GetGroups()->GetAt(1);
    m_pRibbon->SetHighlightedGroup(pFont);
    EXPECT_TRUE(pFont->IsHighlighted());
    EXPECT_FALSE(m_pHome->GetGroups()->GetAt(0)->IsHighlighted());
    ::SendMessageA(m_pRibbon->GetSafeHwnd(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(m_pRibbon->GetHighlightedGroup(), nullptr);
    EXPECT_FALSE(pFont->IsHighlighted());

    m_pRibbon->SetHighlightedGroup(pFont);
    m_pRibbon->SetTrackingMode(TRUE, FALSE, TRUE);
    EXPECT_EQ(m_pRibbon->GetHighlightedGroup(), nullptr);
    m_pRibbon->SetTrackingMode(FALSE);

    // A highlighted group whose tab lets it go stays valid until the mouse
    // leaves.
    m_pRibbon->SetHighlightedGroup(pFont);
    m_pHome->RemoveAllGroups();
    Settle();
    EXPECT_EQ(m_pRibbon->GetHighlightedGroup(), pFont);
    ::SendMessageA(m_pRibbon->GetSafeHwnd(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(m_pRibbon->GetHighlightedGroup(), nullptr);
}

namespace
{
// A recent-file list of its own, for the system menu.
class CTestRecentFiles : public CXTPRibbonControlSystemRecentFileList
{
public:
    CRecentFileList* GetRecentFileList() const override { return m_pList; }
    CRecentFileList* m_pList = nullptr;
};
}  // namespace

TEST_F(RibbonBarTest, TheSystemButtonSitsOverTheCaptionAndTabRowsAndOpensItsMenu)
{
    CXTPRibbonControlSystemButton* pButton = new CXTPRibbonControlSystemButton();
    pButton->SetCaption("&File");
    CXTPRibbonSystemPopupBar* pMenu = new CXTPRibbonSystemPopupBar();
    pMenu->SetCommandBars(m_pBars);
    pMenu->GetControls()->Add(xtpControlButton, 57600)->SetCaption("&New");
    pMenu->GetControls()->Add(xtpControlButton, 57601)->SetCaption("&Open...");
    CTestRecentFiles* pRecent = new CTestRecentFiles();
    pRecent->SetCaption("Recent Documents");
    pRecent->SetFlags(pRecent->GetFlags() | xtpFlagWrapRow);
    // The newest file first: proto12 down to proto01.
    CRecentFileList list(0, "Recent File List", "File%d", 16);
    for (int i = 1; i <= 12; ++i)
    {
        CString strPath;
        strPath.Format("C:\\work\\proto%02d.lpp", i);
        list.Add(strPath);
    }
    pRecent->m_pList = &list;
    pMenu->GetControls()->Append(pRecent);
    pMenu->GetControls()->Add(new CXTPRibbonControlSystemPopupBarButton(), 57665)->SetCaption("Options");
    pMenu->GetControls()->Add(new CXTPRibbonControlSystemPopupBarButton(), 57665 + 1)->SetCaption("Exit");
    // An item of the left column that opens a side page.
    CXTPControl* pSaveAs = pMenu->GetControls()->Add(xtpControlPopup, 0, nullptr, 2);
    pSaveAs->SetCaption("Save &As");
    CXTPRibbonSystemPopupBarPage* pPage = new CXTPRibbonSystemPopupBarPage();
    pPage->SetCommandBars(m_pBars);
    pPage->GetControls()->Add(xtpControlButton, 57607)->SetCaption("Document");
    static_cast<CXTPControlPopup*>(pSaveAs)->SetCommandBar(pPage);
    pPage->InternalRelease();
    pButton->SetCommandBar(pMenu);
    pMenu->InternalRelease();
    m_pRibbon->SetSystemButton(pButton);
    Settle();

    // First of the ribbon's controls; a square over the two rows; the tabs
    // start at its right edge; the height does not change.
    EXPECT_EQ(m_pRibbon->GetControls()->GetAt(0), pButton);
    const int nSide = m_pRibbon->GetQuickAccessHeight() + m_pRibbon->GetTabsHeight();
    EXPECT_EQ(pButton->GetRect(), CRect(0, -1, nSide - 3, nSide - 5));
    EXPECT_GE(m_pHome->GetRect().left, pButton->GetRect().right);
    EXPECT_EQ(RibbonHeight(), 142);
    const std::vector<XTPRibbonKeyboardTip> tips = m_pRibbon->GetKeyboardTips(1);
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.back().pOwner, pButton);
    EXPECT_EQ(tips.back().dwAlign, 5u);

    // Open: the recent files numbered once, however often laid out.
    ASSERT_TRUE(m_pRibbon->SetPopuped(pButton->GetIndex()));
    PumpUntilIdle();
    ASSERT_TRUE(::IsWindowVisible(pMenu->GetSafeHwnd()));
    pMenu->OnRecalcLayout();
    std::vector<std::string> captions;
    for (int i = 0; i < pMenu->GetControlCount(); ++i)
    {
        if (dynamic_cast<CXTPRibbonControlSystemPopupBarListItem*>(pMenu->GetControl(i)))
            captions.push_back(static_cast<LPCSTR>(pMenu->GetControl(i)->GetCaption()));
    }
    ASSERT_EQ(captions.size(), 12u);
    EXPECT_EQ(captions[0], "&1 proto12.lpp");
    EXPECT_EQ(captions[8], "&9 proto04.lpp");
    EXPECT_EQ(captions[9], "1&0 proto03.lpp");
    EXPECT_EQ(captions[10], "11 proto02.lpp");
    EXPECT_EQ(captions[11], "12 proto01.lpp");
    EXPECT_EQ(pMenu->GetControl(pRecent->GetIndex() + 1)->GetTooltip(), "C:\\work\\proto12.lpp");
    // The bottom buttons: right-aligned along the bottom border, 6 apart.
    CRect rcClient;
    ::GetClientRect(pMenu->GetSafeHwnd(), &rcClient);
    const CRect rcOptions = pMenu->GetControls()->FindControl(57665)->GetRect();
    const CRect rcExit = pMenu->GetControls()->FindControl(57666)->GetRect();
    EXPECT_EQ(rcExit.right, rcClient.right - 6 + 1);
    EXPECT_EQ(rcOptions.right, rcExit.left - 6);
    EXPECT_EQ(rcExit.top, rcClient.bottom - 29 + 4);
    EXPECT_EQ(rcExit.bottom, rcClient.bottom - 3);
    // Measured as toolbar buttons: a caption alone is 8 wider than its text.
    {
        CClientDC dc(CWnd::FromHandle(pMenu->GetSafeHwnd()));
        CFont* pOld = dc.SelectObject(pMenu->GetPaintManager()->GetCommandBarFont(pMenu));
        EXPECT_EQ(rcExit.Width(), dc.GetTextExtent("Exit").cx + 8);
        EXPECT_EQ(rcOptions.Width(), dc.GetTextExtent("Options").cx + 8);
        dc.SelectObject(pOld);
    }
    // The side page opens beside its item, level with the menu's item area
    // (its top border + 1) and one pixel right of the item.
    ASSERT_TRUE(pMenu->SetPopuped(pSaveAs->GetIndex()));
    PumpUntilIdle();
    ASSERT_TRUE(::IsWindowVisible(pPage->GetSafeHwnd()));
    CRect rcPage, rcItem = pSaveAs->GetRect();
    ::GetWindowRect(pPage->GetSafeHwnd(), &rcPage);
    ::MapWindowPoints(pMenu->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcItem), 2);
    CPoint ptMenu(0, 0);
    ::ClientToScreen(pMenu->GetSafeHwnd(), &ptMenu);
    EXPECT_EQ(rcPage.TopLeft(), CPoint(rcItem.right + 1, ptMenu.y + 18 + 1));
    pMenu->SetPopuped(-1);
    PumpUntilIdle();
    // The menu overlaps the lower 18 pixels of the button.
    CRect rcWindow;
    ::GetWindowRect(pMenu->GetSafeHwnd(), &rcWindow);
    CRect rcButton = pButton->GetRect();
    ::MapWindowPoints(m_pRibbon->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcButton), 2);
    EXPECT_EQ(rcWindow.top, rcButton.bottom - 18);
    ::RedrawWindow(pMenu->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    WritePng("ribbon_system_menu.png");
    m_pBars->CloseAllPopups();
    PumpUntilIdle();
    // Opened again: the same twelve files, none added twice.
    auto countFiles = [pMenu] {
        int nFiles = 0;
        for (int i = 0; i < pMenu->GetControlCount(); ++i)
            nFiles += dynamic_cast<CXTPRibbonControlSystemPopupBarListItem*>(pMenu->GetControl(i)) ? 1 : 0;
        return nFiles;
    };
    for (int nOpen = 0; nOpen < 2; ++nOpen)
    {
        ASSERT_TRUE(m_pRibbon->SetPopuped(pButton->GetIndex()));
        PumpUntilIdle();
        EXPECT_EQ(countFiles(), 12) << nOpen;
        m_pBars->CloseAllPopups();
        PumpUntilIdle();
    }

    // A double click asks the frame to close.
    const CPoint pt = pButton->GetRect().CenterPoint();
    ::SendMessageA(m_pRibbon->GetSafeHwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    PumpUntilIdle();
    EXPECT_EQ(m_pFrame->m_sysCommands, (std::vector<UINT>{0xF063}));
    m_pBars->CloseAllPopups();
    PumpUntilIdle();
    // Removing it from the ribbon's controls clears the ribbon's button.
    m_pRibbon->GetControls()->Remove(pButton);
    EXPECT_EQ(m_pRibbon->GetSystemButton(), nullptr);
}

TEST_F(RibbonBarTest, TheTabStripAnswersTheTooltipHitTestFirst)
{
    CXTPTabPaintManager* pTabPaint = m_pRibbon->GetControlTab()->GetPaintManager();
    ASSERT_NE(pTabPaint, nullptr);
    const CPoint ptInsert = m_pInsert->GetRect().CenterPoint();
    pTabPaint->m_nToolTipMode = xtpTabToolTipAlways;
    m_pInsert->SetTooltip("Insert things");
    TTTOOLINFOA tipInfo = {};
    tipInfo.cbSize = sizeof(tipInfo);
    EXPECT_EQ(m_pRibbon->OnToolHitTest(ptInsert, &tipInfo), 1);
    ASSERT_NE(tipInfo.lpszText, nullptr);
    EXPECT_STREQ(tipInfo.lpszText, "Insert things");
    ::free(tipInfo.lpszText);
    pTabPaint->m_nToolTipMode = xtpTabToolTipTruncatedOnly;
}

TEST_F(RibbonBarTest, IconSizesComeFromTheOptionOrTheTheme)
{
    EXPECT_EQ(m_pRibbon->GetIconSize(), m_pRibbon->GetPaintManager()->GetDefaultIconSize());
    m_pBars->GetOptions()->szIcons = CSize(20, 20);
    EXPECT_EQ(m_pRibbon->GetIconSize(), CSize(20, 20));
    // The ribbon's popups use the ribbon's sizes.
    CXTPRibbonTabPopupToolBar* pPopup = new CXTPRibbonTabPopupToolBar(m_pHome);
    EXPECT_EQ(pPopup->GetIconSize(), CSize(20, 20));
    EXPECT_EQ(pPopup->GetButtonSize(), m_pRibbon->GetButtonSize());
    pPopup->InternalRelease();
    m_pBars->GetOptions()->szIcons = CSize();
}

namespace
{
const char kFakeSystemLibrary[] = "lantrove_fake_system.dll";

LONG_PTR FakeCount(const char* lpszWhat)
{
    auto pfn = reinterpret_cast<LONG_PTR (*)(const char*)>(
        reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleA(kFakeSystemLibrary), "FakeCount")));
    return pfn ? pfn(lpszWhat) : -1;
}

CRect RegionBox(HWND hWnd, int* pnType)
{
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    *pnType = ::GetWindowRgn(hWnd, hRgn);
    RECT rc = {};
    ::GetRgnBox(hRgn, &rc);
    ::DeleteObject(hRgn);
    return CRect(rc);
}

void SetStyleBits(HWND hWnd, LONG style, LONG exStyle)
{
    ::SetWindowLongA(hWnd, GWL_STYLE, style);
    ::SetWindowLongA(hWnd, GWL_EXSTYLE, exStyle);
}
}  // namespace

TEST_F(RibbonBarTest, TheFrameHelperTakesTheCaptionBandAndShapesTheFrame)
{
    const int nPlainHeight = RibbonHeight();
    m_pFrame->SetWindowText("Ribbon Frame");
    m_pRibbon->EnableFrameTheme();
    Settle();
    CXTPRibbonBarFrameHelper* pHelper = m_pRibbon->GetFrameHelper();
    ASSERT_NE(pHelper, nullptr);
    EXPECT_TRUE(m_pRibbon->IsFrameThemeEnabled());
    EXPECT_FALSE(pHelper->IsStandardFrame());
    const int b = pHelper->frameBorder;
    EXPECT_GT(b, 0);

    // The client area starts at the window's top; the other borders stay.
    CRect rcWindow;
    ::GetWindowRect(*m_pFrame, &rcWindow);
    POINT pt = {0, 0};
    ::ClientToScreen(*m_pFrame, &pt);
    EXPECT_EQ(pt.y, rcWindow.top);
    EXPECT_EQ(pt.x, rcWindow.left + b);
    // The caption row reaches over the side borders and grows by the border.
    EXPECT_EQ(m_pRibbon->GetCaptionRect().left, -b);
    EXPECT_EQ(nPlainHeight, 142);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(RibbonHeight(), 146);
    m_pRibbon->ShowQuickAccessBelowRibbon(TRUE);
    Settle();
    EXPECT_EQ(RibbonHeight(), 166);
    m_pRibbon->ShowQuickAccessBelowRibbon(FALSE);
    Settle();

    // The restored frame has the theme's rounded region: the corner pixel
    // is out, the centre in.
    const int cx = rcWindow.Width(), cy = rcWindow.Height();
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetWindowRgn(*m_pFrame, hRgn), ERROR);
    EXPECT_FALSE(::PtInRegion(hRgn, 0, 0));
    EXPECT_TRUE(::PtInRegion(hRgn, cx / 2, cy / 2));
    ::DeleteObject(hRgn);
    WritePng("ribbon_frame.png");

    // A maximised frame is clipped to its client border, a maximised MDI
    // child has no region; a standard frame gets the theme's region again.
    const LONG style = ::GetWindowLongA(*m_pFrame, GWL_STYLE);
    const LONG exStyle = ::GetWindowLongA(*m_pFrame, GWL_EXSTYLE);
    struct Case
    {
        LONG addStyle;
        LONG addExStyle;
        int type;
        CRect box;
    };
    const Case cases[] = {
        {WS_MAXIMIZE, 0, SIMPLEREGION, CRect(b, b, cx - b, cy - b)},
        {WS_MAXIMIZE, WS_EX_MDICHILD, ERROR, CRect()},
        {0, 0, COMPLEXREGION, CRect(0, 0, cx, cy)},
    };
    for (const Case& c : cases)
    {
        SetStyleBits(*m_pFrame, style | c.addStyle, exStyle | c.addExStyle);
        EXPECT_TRUE(pHelper->UpdateFrameRegion(cx, cy, TRUE)) << c.addStyle << " " << c.addExStyle;
        int nType = 0;
        const CRect box = RegionBox(*m_pFrame, &nType);
        EXPECT_EQ(nType, c.type) << c.addStyle << " " << c.addExStyle;
        if (c.type != ERROR)
        {
            EXPECT_EQ(box, c.box) << c.addStyle << " " << c.addExStyle;
        }
    }
    SetStyleBits(*m_pFrame, style, exStyle);
    // The same size again is nothing to do.
    EXPECT_TRUE(pHelper->UpdateFrameRegion(cx, cy, FALSE));

    // The status bar counts while it shows.
    int nStatus = 0;
    EXPECT_TRUE(pHelper->GetStatusBarHeight(&nStatus));
    EXPECT_EQ(nStatus, 20);
    m_pStatus->ShowWindow(SW_HIDE);
    nStatus = 0;
    EXPECT_FALSE(pHelper->GetStatusBarHeight(&nStatus));
    EXPECT_EQ(nStatus, 0);
    m_pStatus->ShowWindow(SW_SHOWNA);

    // Switched off, the frame gets its caption back.
    m_pRibbon->EnableFrameTheme(FALSE);
    Settle();
    EXPECT_EQ(m_pRibbon->GetFrameHelper(), nullptr);
    pt = {0, 0};
    ::ClientToScreen(*m_pFrame, &pt);
    ::GetWindowRect(*m_pFrame, &rcWindow);
    EXPECT_GT(pt.y, rcWindow.top + b);
    EXPECT_EQ(m_pRibbon->GetControls()->FindControl(SC_CLOSE), nullptr);
}

TEST_F(RibbonBarTest, AFrameIsStandardUnlessAVisibleTopRibbonTakesItsCaption)
{
    struct Case
    {
        LONG style;
        LONG exStyle;
        BOOL ribbonShown;
        BOOL standard;
        BOOL maximizedMdiChild;
    };
    const Case cases[] = {
        {WS_OVERLAPPEDWINDOW, 0, TRUE, FALSE, FALSE},
        {WS_OVERLAPPEDWINDOW, 0, FALSE, TRUE, FALSE},
        {WS_CHILD | WS_MINIMIZE, 0, TRUE, TRUE, FALSE},
        {WS_CHILD | WS_MAXIMIZE, WS_EX_MDICHILD, TRUE, FALSE, TRUE},
        {WS_CHILD | WS_MAXIMIZE, WS_EX_MDICHILD, FALSE, FALSE, TRUE},
    };
    for (const Case& c : cases)
    {
        HWND hWnd = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 300, 300, *m_pFrame, nullptr, nullptr, nullptr);
        ASSERT_NE(hWnd, nullptr);
        SetStyleBits(hWnd, c.style, c.exStyle);
        m_pRibbon->SetVisible(c.ribbonShown);
        {
            CXTPRibbonBarFrameHelper helper(m_pRibbon, hWnd);
            EXPECT_EQ(helper.IsStandardFrame(), c.standard) << c.style << " " << c.ribbonShown;
            EXPECT_EQ(helper.IsMaximizedMDIChild(), c.maximizedMdiChild) << c.style;
            // A standard frame's caption is the border plus the theme's band.
            if (c.standard)
                EXPECT_EQ(helper.GetCaptionHeight(),
                          helper.frameBorder + m_pRibbon->GetRibbonTheme()->GetFrameCaptionHeight());
            else
                EXPECT_EQ(helper.GetCaptionHeight(), m_pRibbon->GetCaptionHeight());
        }
        ::DestroyWindow(hWnd);
        m_pRibbon->SetVisible(TRUE);
    }
}

TEST_F(RibbonBarTest, UnderCompositionTheCaptionIsExtendedIntoTheFrame)
{
    CXTPDwmFunctions fake(kFakeSystemLibrary);
    ASSERT_NE(::GetModuleHandleA(kFakeSystemLibrary), nullptr);
    m_pRibbon->EnableFrameTheme(TRUE, &fake);
    CXTPRibbonBarFrameHelper* pHelper = m_pRibbon->GetFrameHelper();
    ASSERT_NE(pHelper, nullptr);
    pHelper->composition = TRUE;
    Settle();
    EXPECT_TRUE(m_pRibbon->IsDwmEnabled());
    // S_OK is success.
    EXPECT_TRUE(pHelper->UpdateFrameRegion(800, 400, TRUE));
    EXPECT_EQ(pHelper->frameBorder, 4);
    EXPECT_EQ(FakeCount("marginsLeft"), 0);
    EXPECT_EQ(FakeCount("marginsRight"), 0);
    EXPECT_EQ(FakeCount("marginsTop"), m_pRibbon->GetCaptionHeight());
    EXPECT_GT(FakeCount("marginsTop"), 0);
    EXPECT_EQ(FakeCount("marginsBottom"), 0);
    // Pieces meeting the caption are in the composited caption.
    const CRect rcCaption = m_pRibbon->GetCaptionRect();
    EXPECT_EQ(m_pRibbon->GetRibbonCaptionRect(), rcCaption);
    CXTPControl* pQuick = m_pRibbon->GetQuickAccessControls()->GetAt(0);
    EXPECT_TRUE(pQuick->IsInRibbonCaption());
    EXPECT_FALSE(m_pRibbon->GetControlTab()->IsInRibbonCaption());
    const CRect rcQuick = pQuick->GetRect();
    pQuick->SetRect(CRect(10, rcCaption.bottom - 1, 20, rcCaption.bottom + 5));
    EXPECT_TRUE(pQuick->IsInRibbonCaption());
    pQuick->SetRect(CRect(10, rcCaption.bottom, 20, rcCaption.bottom + 5));
    EXPECT_FALSE(pQuick->IsInRibbonCaption());
    pQuick->SetRect(rcQuick);
    // Composition draws the caption buttons itself.
    for (UINT nId : {SC_CLOSE, SC_MAXIMIZE, SC_MINIMIZE})
        EXPECT_EQ(m_pRibbon->GetControls()->FindControl(static_cast<int>(nId)), nullptr) << nId;
    // A standard frame extends nothing.
    m_pRibbon->SetVisible(FALSE);
    EXPECT_TRUE(pHelper->UpdateFrameRegion(800, 400, TRUE));
    EXPECT_EQ(FakeCount("marginsTop"), 0);
    m_pRibbon->SetVisible(TRUE);
    pHelper->composition = FALSE;
    EXPECT_TRUE(m_pRibbon->GetRibbonCaptionRect().IsRectEmpty());
    EXPECT_FALSE(m_pRibbon->GetQuickAccessControls()->GetAt(0)->IsInRibbonCaption());
    m_pRibbon->EnableFrameTheme(FALSE);
}

TEST_F(RibbonBarTest, TheCaptionMovesSizesAndMaximisesTheFrameAndOpensItsSystemMenu)
{
    m_pRibbon->EnableFrameTheme();
    m_pFrame->SetWindowText("Caption Test");
    Settle();
    m_pFrame->m_bRecordSysCommands = TRUE;
    HWND hRibbon = m_pRibbon->GetSafeHwnd();

    // Caption buttons, right to left: close, maximise, minimise.
    CXTPControls* pControls = m_pRibbon->GetControls();
    CXTPControl* pClose = pControls->FindControl(SC_CLOSE);
    CXTPControl* pMaximize = pControls->FindControl(SC_MAXIMIZE);
    CXTPControl* pMinimize = pControls->FindControl(SC_MINIMIZE);
    ASSERT_NE(pClose, nullptr);
    ASSERT_NE(pMaximize, nullptr);
    ASSERT_NE(pMinimize, nullptr);
    EXPECT_EQ(pControls->FindControl(SC_RESTORE), nullptr);
    EXPECT_EQ(pMaximize->GetRect().right, pClose->GetRect().left);
    EXPECT_EQ(pMinimize->GetRect().right, pMaximize->GetRect().left);
    EXPECT_TRUE(pClose->GetTemporary());
    EXPECT_EQ(pClose->GetRect().Width(), pClose->GetRect().Height());
    // The title sits between the quick-access bar and the buttons.
    const CRect rcTitle = m_pRibbon->GetTitleRect();
    EXPECT_FALSE(rcTitle.IsRectEmpty());
    EXPECT_LE(rcTitle.right, pMinimize->GetRect().left);
    EXPECT_GE(rcTitle.left, m_pRibbon->GetQuickAccessRect().left);

    const CRect rcCaption = m_pRibbon->GetCaptionRect();
    const int xFree = (rcTitle.left + pMinimize->GetRect().left) / 2;
    const CPoint ptTop(xFree, rcCaption.top + 2), ptCaption(xFree, rcCaption.top + 10);
    struct HitCase
    {
        CPoint point;
        int hit;
    };
    const HitCase hits[] = {
        {ptTop, HTTOP},
        {ptCaption, HTCAPTION},
        {pClose->GetRect().CenterPoint(), 0},
        {m_pHome->GetRect().CenterPoint(), 0},
        {CPoint(xFree, rcCaption.bottom + 1), 0},
    };
    for (const HitCase& c : hits)
        EXPECT_EQ(m_pRibbon->HitTestCaption(c.point), c.hit) << c.point.x << "," << c.point.y;

    // A press on the caption moves, one at the top edge sizes.
    auto press = [&](UINT message, CPoint point) {
        m_pFrame->m_sysCommands.clear();
        ::SendMessageA(hRibbon, message, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        PumpUntilIdle();
        return m_pFrame->m_sysCommands;
    };
    EXPECT_EQ(press(WM_LBUTTONDOWN, ptCaption), std::vector<UINT>{SC_MOVE | 2});
    EXPECT_EQ(press(WM_LBUTTONDOWN, ptTop), std::vector<UINT>{SC_SIZE + (HTTOP - 9)});
    EXPECT_EQ(press(WM_LBUTTONDBLCLK, ptCaption), std::vector<UINT>{SC_MAXIMIZE | 2});

    // Maximised: no top edge, no move, and a double click restores.
    const LONG style = ::GetWindowLongA(*m_pFrame, GWL_STYLE);
    ::SetWindowLongA(*m_pFrame, GWL_STYLE, style | WS_MAXIMIZE);
    EXPECT_EQ(m_pRibbon->HitTestCaption(ptTop), HTCAPTION);
    EXPECT_TRUE(press(WM_LBUTTONDOWN, ptCaption).empty());
    EXPECT_EQ(press(WM_LBUTTONDBLCLK, ptCaption), std::vector<UINT>{SC_RESTORE | 2});
    ::SetWindowLongA(*m_pFrame, GWL_STYLE, style);

    // A right click on the caption opens the frame's system menu there.
    ::SendMessageA(hRibbon, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(ptCaption.x, ptCaption.y));
    ::SendMessageA(hRibbon, WM_RBUTTONUP, 0, MAKELPARAM(ptCaption.x, ptCaption.y));
    PumpUntilIdle();
    CPoint ptScreen = ptCaption;
    ::ClientToScreen(hRibbon, &ptScreen);
    ASSERT_EQ(m_pFrame->m_systemMenuPoints.size(), 1u);
    EXPECT_EQ(m_pFrame->m_systemMenuPoints[0], ptScreen);

    // A caption button posts its command to the frame.
    for (CXTPControl* pButton : {pClose, pMaximize, pMinimize})
    {
        const CPoint ptButton = pButton->GetRect().CenterPoint();
        ::PostMessageA(hRibbon, WM_LBUTTONUP, 0, MAKELPARAM(ptButton.x, ptButton.y));
        EXPECT_EQ(press(WM_LBUTTONDOWN, ptButton), std::vector<UINT>{static_cast<UINT>(pButton->GetID())})
            << pButton->GetID();
    }
    m_pFrame->m_bRecordSysCommands = FALSE;
}

namespace
{
// Absolute mouse input at a screen point.
INPUT MouseAt(POINT point, DWORD dwFlags = 0)
{
    const int cxScreen = ::GetSystemMetrics(SM_CXSCREEN), cyScreen = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = (point.x * 65535 + (cxScreen - 2)) / (cxScreen - 1);
    in.mi.dy = (point.y * 65535 + (cyScreen - 2)) / (cyScreen - 1);
    in.mi.dwFlags = dwFlags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return in;
}

void SendMouse(std::vector<INPUT> inputs)
{
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// A press at from; once the frame starts moving or sizing, a drag in steps
// to to and a release there (as a hand moves only after the press).
void Drag(CRibbonTestFrame* pFrame, CPoint from, CPoint to)
{
    std::vector<INPUT> rest;
    for (int i = 1; i <= 4; ++i)
        rest.push_back(MouseAt(CPoint(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4)));
    rest.push_back(MouseAt(to, MOUSEEVENTF_LEFTUP));
    pFrame->m_inputOnMoveOrSize = rest;
    SendMouse({MouseAt(from), MouseAt(from, MOUSEEVENTF_LEFTDOWN)});
}

void DoubleClick(CPoint point)
{
    SendMouse({MouseAt(point), MouseAt(point, MOUSEEVENTF_LEFTDOWN), MouseAt(point, MOUSEEVENTF_LEFTUP),
               MouseAt(point, MOUSEEVENTF_LEFTDOWN), MouseAt(point, MOUSEEVENTF_LEFTUP)});
}

CRect WindowBox(HWND hWnd)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    return rc;
}
}  // namespace

// The frame with the test look, its helper and a system button, driven by
// the mouse and keyboard as a user does.
class RibbonRealInputTest : public RibbonBarTest
{
protected:
    void SetUp() override
    {
        m_hTestLook = ::LoadLibraryA("lantrove_ribbon_testskin.dll");
        ASSERT_NE(m_hTestLook, nullptr);
        ASSERT_TRUE(GetOffice2007Resources()->SetHandle(m_hTestLook));
        RibbonBarTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pButton = new CXTPRibbonControlSystemButton();
        m_pButton->SetCaption("&File");
        CXTPRibbonSystemPopupBar* pMenu = new CXTPRibbonSystemPopupBar();
        pMenu->SetCommandBars(m_pBars);
        pMenu->GetControls()->Add(xtpControlButton, 57600)->SetCaption("&New");
        pMenu->GetControls()->Add(xtpControlButton, 57601)->SetCaption("&Open...");
        m_pButton->SetCommandBar(pMenu);
        pMenu->InternalRelease();
        m_pRibbon->SetSystemButton(m_pButton);
        m_hFilter = ::SetWindowsHookExA(WH_MSGFILTER, CRibbonTestFrame::SizeMoveFilter, nullptr, ::GetCurrentThreadId());
        m_pRibbon->EnableFrameTheme();
        m_pFrame->SetWindowText("Real Input");
        // The upper left of the shared display, in front, the pointer away.
        ::SetWindowPos(*m_pFrame, nullptr, 40, 40, 800, 400, SWP_NOZORDER);
        ::SetCursorPos(1000, 900);
        ::SetForegroundWindow(*m_pFrame);
        Settle();
        ASSERT_TRUE(PumpUntil([this] { return ::GetForegroundWindow() == m_pFrame->GetSafeHwnd(); }));
    }
    void TearDown() override
    {
        ::SetCursorPos(1000, 900);
        if (m_hFilter)
            ::UnhookWindowsHookEx(m_hFilter);
        RibbonBarTest::TearDown();
        GetOffice2007Resources()->SetHandle(AfxGetInstanceHandle());
        if (m_hTestLook)
            ::FreeLibrary(m_hTestLook);
    }
    // A point of the ribbon on the screen.
    CPoint OnScreen(CPoint point)
    {
        ::ClientToScreen(m_pRibbon->GetSafeHwnd(), &point);
        return point;
    }
    // A free point of the caption, between the title and the buttons.
    CPoint FreeCaptionPoint()
    {
        const CRect rcCaption = m_pRibbon->GetCaptionRect();
        const CXTPControl* pMinimize = m_pRibbon->GetControls()->FindControl(SC_MINIMIZE);
        const int xRight = pMinimize ? pMinimize->GetRect().left : rcCaption.right - 100;
        return CPoint((m_pRibbon->GetTitleRect().left + xRight) / 2, rcCaption.top + 12);
    }

    HMODULE m_hTestLook = nullptr;
    HHOOK m_hFilter = nullptr;
    CXTPRibbonControlSystemButton* m_pButton = nullptr;
};

TEST_F(RibbonRealInputTest, TheMouseMovesSizesAndMaximisesTheFrameByItsCaption)
{
    HWND hFrame = *m_pFrame;
    ASSERT_NE(m_pRibbon->GetFrameHelper(), nullptr);
    ASSERT_EQ(m_pRibbon->HitTestCaption(FreeCaptionPoint()), HTCAPTION);

    // A drag on the caption moves the frame by as much.
    const CRect rcBefore = WindowBox(hFrame);
    const CPoint ptFrom = OnScreen(FreeCaptionPoint());
    Drag(m_pFrame, ptFrom, ptFrom + CPoint(30, 20));
    EXPECT_TRUE(PumpUntil([&] { return WindowBox(hFrame).TopLeft() == rcBefore.TopLeft() + CPoint(30, 20); }))
        << RectText(WindowBox(hFrame));
    EXPECT_EQ(WindowBox(hFrame).Size(), rcBefore.Size());

    // A double click maximises, another restores.
    DoubleClick(OnScreen(FreeCaptionPoint()));
    EXPECT_TRUE(PumpUntil([&] { return ::IsZoomed(hFrame) != FALSE; }));
    Settle();
    ASSERT_EQ(m_pRibbon->HitTestCaption(FreeCaptionPoint()), HTCAPTION);
    DoubleClick(OnScreen(FreeCaptionPoint()));
    EXPECT_TRUE(PumpUntil([&] { return !::IsZoomed(hFrame); }));
    Settle();
    const CRect rcRestored = WindowBox(hFrame);
    EXPECT_EQ(rcRestored.Size(), rcBefore.Size()) << RectText(rcRestored);

    // A press 4 pixels below the top edge, dragged up, sizes the frame
    // there: the top rises, the bottom stays.
    const CPoint ptEdge(rcRestored.left + rcRestored.Width() / 2, rcRestored.top + 4);
    CPoint ptInRibbon = ptEdge;
    ::ScreenToClient(m_pRibbon->GetSafeHwnd(), &ptInRibbon);
    ASSERT_EQ(m_pRibbon->HitTestCaption(ptInRibbon), HTTOP);
    Drag(m_pFrame, ptEdge, CPoint(ptEdge.x, ptEdge.y - 25));
    EXPECT_TRUE(PumpUntil([&] { return WindowBox(hFrame).top == rcRestored.top - 25; })) << RectText(WindowBox(hFrame));
    EXPECT_EQ(WindowBox(hFrame).bottom, rcRestored.bottom);
    EXPECT_EQ(WindowBox(hFrame).left, rcRestored.left);
}

TEST_F(RibbonRealInputTest, CaptionButtonsRightClickAndTheSystemButtonAnswerTheMouseAndKeys)
{
    m_pFrame->m_bRecordSysCommands = TRUE;
    auto click = [&](CPoint point, DWORD dwDown, DWORD dwUp) {
        m_pFrame->m_sysCommands.clear();
        SendMouse({MouseAt(OnScreen(point)), MouseAt(OnScreen(point), dwDown), MouseAt(OnScreen(point), dwUp)});
    };

    // Each caption button sends the frame its command.
    for (UINT nId : {SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE})
    {
        CXTPControl* pButton = m_pRibbon->GetControls()->FindControl(static_cast<int>(nId));
        ASSERT_NE(pButton, nullptr) << nId;
        click(pButton->GetRect().CenterPoint(), MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
        EXPECT_TRUE(PumpUntil([&] { return !m_pFrame->m_sysCommands.empty(); })) << nId;
        EXPECT_EQ(m_pFrame->m_sysCommands, std::vector<UINT>{nId});
        PumpUntilIdle();
    }

    // A right click on the caption opens the frame's system menu there.
    const CPoint ptCaption = FreeCaptionPoint();
    m_pFrame->m_systemMenuPoints.clear();
    click(ptCaption, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    EXPECT_TRUE(PumpUntil([&] { return !m_pFrame->m_systemMenuPoints.empty(); }));
    EXPECT_EQ(m_pFrame->m_systemMenuPoints, std::vector<CPoint>{OnScreen(ptCaption)});

    // A double click on the system button asks the frame to close.
    m_pFrame->m_sysCommands.clear();
    const CPoint ptButton(m_pButton->GetRect().CenterPoint().x, m_pButton->GetRect().top + 8);
    DoubleClick(OnScreen(ptButton));
    EXPECT_TRUE(PumpUntil([&] { return !m_pFrame->m_sysCommands.empty(); }));
    EXPECT_EQ(m_pFrame->m_sysCommands, std::vector<UINT>{0xF063});
    m_pBars->CloseAllPopups();
    PumpUntilIdle();
    m_pFrame->m_bRecordSysCommands = FALSE;

    // Alt shows the system button's tip, on the button.
    ::SetForegroundWindow(*m_pFrame);
    ASSERT_TRUE(PumpUntil([this] { return ::GetForegroundWindow() == m_pFrame->GetSafeHwnd(); }));
    TypeKeys({VK_MENU});
    auto fileTip = [] {
        for (const ShownTip& tip : ShownTips())
            if (tip.strText == "F")
                return tip;
        return ShownTip();
    };
    EXPECT_TRUE(PumpUntil([&] { return fileTip().hWnd != nullptr; })) << ShownTexts().size();
    CRect rcButton = m_pButton->GetRect();
    ::MapWindowPoints(m_pRibbon->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcButton), 2);
    CRect rcBoth;
    EXPECT_TRUE(rcBoth.IntersectRect(fileTip().rc, rcButton)) << RectText(fileTip().rc);
    TypeKeys({VK_ESCAPE});
    PumpUntil([] { return ShownTips().empty(); });
    m_pRibbon->SetTrackingMode(FALSE);
    m_pBars->HideKeyboardTips();
    PumpUntilIdle();
}

namespace
{
// Steps that wait for what the screen shows, then check it and give input.
// A thread timer runs them, so they go on inside a popup's own message loop.
class InputScript
{
public:
    explicit InputScript(CXTPCommandBars* pBars) : m_pBars(pBars) {}
    InputScript& Then(std::function<bool()> ready, std::function<void()> act)
    {
        m_steps.push_back({std::move(ready), std::move(act)});
        return *this;
    }
    // Runs the steps in order; false when one did not come in time (its
    // popups are then closed, which ends their loops).
    bool Run(DWORD dwBound = 20000)
    {
        s_pRunning = this;
        m_dwStart = ::GetTickCount();
        m_dwBound = dwBound;
        const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 20, Tick);
        PumpUntil([this] { return m_bTimedOut || m_nNext == m_steps.size(); }, dwBound + 5000);
        ::KillTimer(nullptr, nTimer);
        s_pRunning = nullptr;
        PumpUntilIdle();
        return m_nNext == m_steps.size();
    }
    size_t StepsRun() const { return m_nNext; }

private:
    struct Step
    {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        InputScript* pScript = s_pRunning;
        if (!pScript || pScript->m_bActing || pScript->m_bTimedOut || pScript->m_nNext == pScript->m_steps.size())
            return;
        if (::GetTickCount() - pScript->m_dwStart > pScript->m_dwBound)
        {
            pScript->m_bTimedOut = true;
            pScript->m_pBars->CloseAllPopups();
            return;
        }
        Step& step = pScript->m_steps[pScript->m_nNext];
        if (!step.ready())
            return;
        pScript->m_bActing = true;
        step.act();
        pScript->m_nNext++;
        pScript->m_bActing = false;
    }
    static inline InputScript* s_pRunning = nullptr;
    CXTPCommandBars* m_pBars;
    std::vector<Step> m_steps;
    size_t m_nNext = 0;
    bool m_bActing = false;
    bool m_bTimedOut = false;
    DWORD m_dwStart = 0;
    DWORD m_dwBound = 0;
};

BOOL CALLBACK CollectPopupBar(HWND hWnd, LPARAM lParam)
{
    if (::IsWindowVisible(hWnd))
    {
        if (CXTPPopupBar* pPopup = dynamic_cast<CXTPPopupBar*>(CWnd::FromHandlePermanent(hWnd)))
            reinterpret_cast<std::vector<CXTPPopupBar*>*>(lParam)->push_back(pPopup);
    }
    return TRUE;
}

// The popup bars of this thread on the screen.
std::vector<CXTPPopupBar*> ShownPopups()
{
    std::vector<CXTPPopupBar*> popups;
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectPopupBar, reinterpret_cast<LPARAM>(&popups));
    return popups;
}

// The one popup on the screen, else none.
CXTPPopupBar* ShownPopup()
{
    const std::vector<CXTPPopupBar*> popups = ShownPopups();
    return popups.size() == 1 ? popups[0] : nullptr;
}

// The centre of a control of a bar, on the screen.
CPoint ControlOnScreen(CXTPCommandBar* pBar, CXTPControl* pControl)
{
    CPoint point = pControl->GetRect().CenterPoint();
    ::ClientToScreen(pBar->GetSafeHwnd(), &point);
    return point;
}

void ClickAt(CPoint point, DWORD dwDown = MOUSEEVENTF_LEFTDOWN, DWORD dwUp = MOUSEEVENTF_LEFTUP)
{
    SendMouse({MouseAt(point), MouseAt(point, dwDown), MouseAt(point, dwUp)});
}

void RightClickAt(CPoint point)
{
    ClickAt(point, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
}

// A menu item as the user sees it.
struct ItemState
{
    bool bShown;
    bool bEnabled;
    bool operator==(const ItemState& other) const { return bShown == other.bShown && bEnabled == other.bEnabled; }
    bool operator!=(const ItemState& other) const { return !(*this == other); }
};

std::ostream& operator<<(std::ostream& os, const ItemState& state)
{
    return os << (state.bShown ? "shown" : "hidden") << (state.bEnabled ? "" : ", disabled");
}

ItemState StateOf(CXTPPopupBar* pPopup, int nId)
{
    CXTPControl* pItem = pPopup->GetControls()->FindControl(nId);
    if (!pItem || !pItem->IsVisible() || pItem->GetRect().IsRectEmpty())
        return {false, false};
    return {true, pItem->GetEnabled() != FALSE};
}

CXTPRibbonContextPopup* ShownContextMenu()
{
    return dynamic_cast<CXTPRibbonContextPopup*>(ShownPopup());
}

bool NoPopupShown()
{
    return ShownPopups().empty();
}
}  // namespace

// A right click on a group's control offers to add it; the copy on the
// quick-access bar offers to remove it and the other placement.
TEST_F(RibbonRealInputTest, ARightClickedGroupControlGoesOnTheQuickAccessBarAndComesOff)
{
    CXTPRibbonCommandGroup* pFont = m_pHome->GetGroups()->GetAt(1);
    CXTPControl* pGallery = pFont->Add(new CXTPControlGallery(), 130);
    pGallery->SetID(130);
    pGallery->SetCaption("Gallery");
    CXTPControl* pBold = m_pRibbon->GetControls()->FindControl(110);
    pBold->SetStyle(xtpButtonIconAndCaption);
    pGallery->SetStyle(xtpButtonIconAndCaption);
    Settle();
    const std::vector<int> before = QuickAccessIds(m_pRibbon);
    const ItemState shown = {true, true}, hidden = {false, false};

    // The copy on the bar takes the automatic style, a gallery its icon.
    const struct
    {
        CXTPControl* pSource;
        int nStyle;
    } cases[] = {{pBold, xtpButtonAutomatic}, {pGallery, xtpButtonIcon}};
    bool bFirst = true;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pSource->GetID());
        ASSERT_TRUE(c.pSource->IsVisible());
        ASSERT_FALSE(c.pSource->GetRect().IsRectEmpty());
        CXTPControl* pCopy = nullptr;
        InputScript add(m_pBars);
        add.Then([] { return ShownContextMenu() != nullptr; },
                 [&] {
                     CXTPPopupBar* pMenu = ShownContextMenu();
                     EXPECT_EQ(StateOf(pMenu, XTP_ID_RIBBONCUSTOMIZE_ADD), shown);
                     for (int nId : {XTP_ID_RIBBONCUSTOMIZE_REMOVE, XTP_ID_RIBBONCUSTOMIZE_QUICKACCESSBELOW,
                                     XTP_ID_RIBBONCUSTOMIZE_QUICKACCESSABOVE})
                         EXPECT_EQ(StateOf(pMenu, nId), hidden) << nId;
                     EXPECT_EQ(StateOf(pMenu, XTP_ID_RIBBONCUSTOMIZE), shown);
                     EXPECT_EQ(StateOf(pMenu, XTP_ID_RIBBONCUSTOMIZE_MINIMIZE), shown);
                     // The toolbars list is the third item and begins a group.
                     EXPECT_NE(dynamic_cast<CXTPControlToolbars*>(pMenu->GetControl(2)), nullptr);
                     if (bFirst)
                     {
                         ::RedrawWindow(pMenu->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                         WritePng("ribbon_context_menu.png");
                     }
                     ClickAt(ControlOnScreen(pMenu, pMenu->GetControls()->FindControl(XTP_ID_RIBBONCUSTOMIZE_ADD)));
                 })
            .Then([&] { return NoPopupShown() && QuickAccessIds(m_pRibbon).size() == before.size() + 1; },
                  [&] {
                      pCopy = m_pRibbon->GetQuickAccessControls()->GetAt(static_cast<int>(before.size()));
                      EXPECT_EQ(pCopy->GetID(), c.pSource->GetID());
                      EXPECT_NE(pCopy, c.pSource);
                      EXPECT_EQ(pCopy->GetType(), c.pSource->GetType());
                      EXPECT_EQ(pCopy->GetStyle(), c.nStyle);
                  });
        RightClickAt(OnScreen(c.pSource->GetRect().CenterPoint()));
        ASSERT_TRUE(add.Run()) << add.StepsRun();
        Settle();
        ASSERT_TRUE(pCopy->IsVisible());
        EXPECT_TRUE(m_pRibbon->IsQuickAccessControl(pCopy));

        // Once there, the group's control offers it no more.
        InputScript again(m_pBars);
        again.Then([] { return ShownContextMenu() != nullptr; },
                   [&] {
                       EXPECT_EQ(StateOf(ShownContextMenu(), XTP_ID_RIBBONCUSTOMIZE_ADD), (ItemState{true, false}));
                       TypeKeys({VK_ESCAPE});
                   })
            .Then(NoPopupShown, [] {});
        RightClickAt(OnScreen(c.pSource->GetRect().CenterPoint()));
        ASSERT_TRUE(again.Run()) << again.StepsRun();

        // The copy's menu removes it and offers the placement below.
        InputScript remove(m_pBars);
        remove
            .Then([] { return ShownContextMenu() != nullptr; },
                  [&] {
                      CXTPPopupBar* pMenu = ShownContextMenu();
                      EXPECT_EQ(StateOf(pMenu, XTP_ID_RIBBONCUSTOMIZE_REMOVE), shown);
                      EXPECT_EQ(StateOf(pMenu, XTP_ID_RIBBONCUSTOMIZE_QUICKACCESSBELOW), shown);
                      EXPECT_EQ(StateOf(pMenu, XTP_ID_RIBBONCUSTOMIZE_QUICKACCESSABOVE), hidden);
                      EXPECT_EQ(StateOf(pMenu, XTP_ID_RIBBONCUSTOMIZE_ADD), hidden);
                      ClickAt(ControlOnScreen(pMenu, pMenu->GetControls()->FindControl(XTP_ID_RIBBONCUSTOMIZE_REMOVE)));
                  })
            .Then([&] { return NoPopupShown() && QuickAccessIds(m_pRibbon) == before; }, [] {});
        RightClickAt(OnScreen(pCopy->GetRect().CenterPoint()));
        EXPECT_TRUE(remove.Run()) << remove.StepsRun();
        EXPECT_EQ(QuickAccessIds(m_pRibbon), before);
        EXPECT_EQ(m_pRibbon->GetControls()->FindControl(c.pSource->GetID()), c.pSource);
        Settle();
        bFirst = false;
    }
}

// The customise button's menu checks the host's default commands; a click
// on one takes it off the bar or puts it back at the end.
TEST_F(RibbonRealInputTest, TheCustomiseButtonsMenuChecksTheDefaultsAndAClickTogglesOne)
{
    CXTPControls* pQuick = m_pRibbon->GetQuickAccessControls();
    pQuick->GetAt(1)->SetCaption("Save");
    pQuick->SnapshotOriginal();  // the host's default set: the three controls
    Settle();
    CXTPControl* pCustomize = m_pRibbon->GetCustomizeButton();
    ASSERT_TRUE(pCustomize->IsVisible());
    auto checkItems = [](CXTPPopupBar* pPopup) {
        std::vector<CXTPRibbonQuickAccessCheckItem*> items;
        for (int i = 0; i < pPopup->GetControlCount(); ++i)
        {
            if (auto* pItem = dynamic_cast<CXTPRibbonQuickAccessCheckItem*>(pPopup->GetControl(i)))
                items.push_back(pItem);
        }
        return items;
    };
    auto menuShown = [] { return ShownContextMenu() != nullptr; };

    InputScript uncheck(m_pBars);
    uncheck
        .Then(menuShown,
              [&] {
                  CXTPRibbonContextPopup* pMenu = ShownContextMenu();
                  EXPECT_EQ(pMenu->GetTarget(), pCustomize);
                  const std::vector<CXTPRibbonQuickAccessCheckItem*> items = checkItems(pMenu);
                  ASSERT_EQ(items.size(), 3u);
                  EXPECT_EQ(items[1]->GetCaption(), "Save");
                  for (CXTPRibbonQuickAccessCheckItem* pItem : items)
                  {
                      EXPECT_TRUE(pItem->IsVisible());
                      EXPECT_TRUE(pItem->GetChecked());
                  }
                  // The heading shows, with the items right after it.
                  CXTPControl* pLabel = pMenu->GetControls()->FindControl(XTP_ID_RIBBONCUSTOMIZE_LABEL);
                  EXPECT_TRUE(pLabel->IsVisible());
                  EXPECT_EQ(pMenu->GetControl(pLabel->GetIndex() + 1), items[0]);
                  // The bar is above: the placement below is offered.
                  EXPECT_EQ(StateOf(pMenu, XTP_ID_RIBBONCUSTOMIZE_QUICKACCESSBELOW), (ItemState{true, true}));
                  EXPECT_EQ(StateOf(pMenu, XTP_ID_RIBBONCUSTOMIZE_QUICKACCESSABOVE), (ItemState{false, false}));
                  ClickAt(ControlOnScreen(pMenu, items[1]));
              })
        .Then([&] { return NoPopupShown() && pQuick->GetCount() == 2; }, [] {});
    ClickAt(OnScreen(pCustomize->GetRect().CenterPoint()));
    ASSERT_TRUE(uncheck.Run()) << uncheck.StepsRun();
    EXPECT_EQ(QuickAccessIds(m_pRibbon), (std::vector<int>{57600, 57603}));
    Settle();

    InputScript check(m_pBars);
    check
        .Then(menuShown,
              [&] {
                  CXTPRibbonContextPopup* pMenu = ShownContextMenu();
                  const std::vector<CXTPRibbonQuickAccessCheckItem*> items = checkItems(pMenu);
                  ASSERT_EQ(items.size(), 3u);
                  EXPECT_TRUE(items[0]->GetChecked());
                  EXPECT_FALSE(items[1]->GetChecked());
                  EXPECT_TRUE(items[2]->GetChecked());
                  ClickAt(ControlOnScreen(pMenu, items[1]));
              })
        .Then([&] { return NoPopupShown() && pQuick->GetCount() == 3; }, [] {});
    ClickAt(OnScreen(pCustomize->GetRect().CenterPoint()));
    ASSERT_TRUE(check.Run()) << check.StepsRun();
    EXPECT_EQ(QuickAccessIds(m_pRibbon), (std::vector<int>{57600, 57603, 57601}));
    EXPECT_EQ(pQuick->GetAt(2)->GetCaption(), "Save");
    Settle();
    EXPECT_TRUE(pQuick->GetAt(2)->IsVisible());
    EXPECT_FALSE(pQuick->GetAt(2)->GetRect().IsRectEmpty());
}

// Without customisation the customise button's menu offers "Customize" in
// place of more commands, and no menu adds or removes a command.
TEST_F(RibbonRealInputTest, WithoutCustomisationTheMenusOfferCustomizeButNoAddOrRemove)
{
    m_pRibbon->GetQuickAccessControls()->SnapshotOriginal();
    m_pRibbon->AllowQuickAccessCustomization(FALSE);
    Settle();
    const ItemState shown = {true, true}, hidden = {false, false};
    const struct
    {
        const char* pszName;
        CXTPControl* pControl;
        BOOL bRightClick;
    } cases[] = {
        {"customise button", m_pRibbon->GetCustomizeButton(), FALSE},
        {"group control", m_pRibbon->GetControls()->FindControl(110), TRUE},
        {"quick-access control", m_pRibbon->GetQuickAccessControls()->GetAt(0), TRUE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        InputScript script(m_pBars);
        script
            .Then([] { return ShownContextMenu() != nullptr; },
                  [&] {
                      CXTPPopupBar* pMenu = ShownContextMenu();
                      CXTPControl* pCustomize = pMenu->GetControls()->FindControl(XTP_ID_RIBBONCUSTOMIZE);
                      ASSERT_NE(pCustomize, nullptr);
                      EXPECT_EQ(pCustomize->GetCaption(), "Customize");
                      EXPECT_EQ(StateOf(pMenu, XTP_ID_RIBBONCUSTOMIZE), shown);
                      for (int nId : {XTP_ID_RIBBONCUSTOMIZE_ADD, XTP_ID_RIBBONCUSTOMIZE_REMOVE})
                          EXPECT_EQ(StateOf(pMenu, nId), hidden) << nId;
                      // No default commands to check either.
                      EXPECT_NE(StateOf(pMenu, XTP_ID_RIBBONCUSTOMIZE_LABEL), shown);
                      for (int i = 0; i < pMenu->GetControlCount(); ++i)
                          EXPECT_EQ(dynamic_cast<CXTPRibbonQuickAccessCheckItem*>(pMenu->GetControl(i)), nullptr);
                      TypeKeys({VK_ESCAPE});
                  })
            .Then(NoPopupShown, [] {});
        const CPoint point = OnScreen(c.pControl->GetRect().CenterPoint());
        if (c.bRightClick)
            RightClickAt(point);
        else
            ClickAt(point);
        EXPECT_TRUE(script.Run()) << script.StepsRun();
        m_pRibbon->SetTrackingMode(FALSE);
        PumpUntilIdle();
    }
}

TEST_F(RibbonRealInputTest, AClickOnTheMoreButtonOpensTheControlsThatDidNotFit)
{
    for (int i = 0; i < 12; ++i)
        m_pRibbon->GetQuickAccessControls()->Append(NewButton(40000 + i, "More"));
    ::SetWindowPos(*m_pFrame, nullptr, 0, 0, 400, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    CXTPControls* pQuick = m_pRibbon->GetQuickAccessControls();
    std::vector<int> hiddenIds;
    for (int i = 0; i < pQuick->GetCount(); ++i)
    {
        if (pQuick->GetAt(i)->GetHideFlags() & xtpHideWrap)
            hiddenIds.push_back(pQuick->GetAt(i)->GetID());
    }
    ASSERT_FALSE(hiddenIds.empty());
    CXTPControl* pMore = m_pRibbon->GetMoreButton();
    ASSERT_TRUE(pMore->IsVisible());
    ClickAt(OnScreen(pMore->GetRect().CenterPoint()));
    ASSERT_TRUE(PumpUntil([] { return dynamic_cast<CXTPRibbonQuickAccessMorePopup*>(ShownPopup()) != nullptr; }));
    CXTPCommandBar* pPopup = ShownPopup();
    EXPECT_EQ(pPopup, pMore->GetCommandBar());
    EXPECT_EQ(pPopup->GetMRUWidth(), 300);
    // The controls that did not fit, shown, then the customise button.
    std::vector<int> ids;
    for (int i = 0; i < pPopup->GetControlCount(); ++i)
    {
        EXPECT_TRUE(pPopup->GetControl(i)->IsVisible()) << i;
        ids.push_back(pPopup->GetControl(i)->GetID());
    }
    hiddenIds.push_back(XTP_ID_RIBBONCONTROLQUICKACCESS);
    EXPECT_EQ(ids, hiddenIds);
    // The theme's drop shadow: a bottom and a right edge of the popup, shown
    // while it is, gone with it; the queue goes idle meanwhile.
    auto shadowsOf = [](CXTPCommandBar* pOwner) {
        std::vector<CXTPPopupShadowWnd*> shadows;
        for (CXTPPopupShadowWnd* pShadow : GetPopupShadowManager()->GetShadows())
            if (pShadow->GetOwnerBar() == pOwner)
                shadows.push_back(pShadow);
        return shadows;
    };
    const std::vector<CXTPPopupShadowWnd*> shadows = shadowsOf(pPopup);
    ASSERT_EQ(shadows.size(), 2u);
    CRect rcPopup;
    ::GetWindowRect(pPopup->GetSafeHwnd(), &rcPopup);
    for (CXTPPopupShadowWnd* pShadow : shadows)
    {
        EXPECT_TRUE(::IsWindowVisible(pShadow->GetSafeHwnd()));
        CRect rcShadow;
        ::GetWindowRect(pShadow->GetSafeHwnd(), &rcShadow);
        if (pShadow->IsHorizontal())
            EXPECT_EQ(rcShadow.top, rcPopup.bottom) << RectText(rcShadow);
        else
            EXPECT_EQ(rcShadow.left, rcPopup.right) << RectText(rcShadow);
    }
    GetTestThread()->ResetCounts();
    PumpUntilIdle();
    EXPECT_LE(GetTestThread()->m_nIdlePasses, 2);
    ::RedrawWindow(pPopup->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    WritePng("ribbon_more_popup.png");
    m_pBars->CloseAllPopups();
    PumpUntilIdle();
    EXPECT_TRUE(shadowsOf(pPopup).empty());
}

// With the quick-access bar hidden a right click on the ribbon gives the
// command bars' toolbars menu, and none while no toolbar is listed.
TEST_F(RibbonRealInputTest, WithTheQuickAccessBarHiddenARightClickGivesTheToolbarsMenu)
{
    m_pRibbon->ShowQuickAccess(FALSE);
    Settle();
    CXTPControl* pBold = m_pRibbon->GetControls()->FindControl(110);
    ASSERT_TRUE(pBold->IsVisible());
    // The menu's items as shown: caption and checked state.
    auto shownItems = [](CXTPPopupBar* pMenu) {
        std::vector<std::pair<std::string, BOOL>> items;
        for (int i = 0; i < pMenu->GetControlCount(); ++i)
        {
            CXTPControl* pItem = pMenu->GetControl(i);
            if (pItem->IsVisible() && !pItem->GetRect().IsRectEmpty())
                items.emplace_back(static_cast<LPCSTR>(pItem->GetCaption()), pItem->GetChecked());
        }
        return items;
    };

    // No toolbar to list: the right click is taken and no empty box opens.
    InputScript none(m_pBars);
    none.Then([] { return HIWORD(::GetQueueStatus(QS_INPUT)) == 0; },
              [] {
                  EXPECT_TRUE(NoPopupShown());
                  if (!NoPopupShown())
                      TypeKeys({VK_ESCAPE});
              })
        .Then(NoPopupShown, [] {});
    RightClickAt(OnScreen(pBold->GetRect().CenterPoint()));
    EXPECT_TRUE(none.Run()) << none.StepsRun();

    // A toolbar of the frame: the menu lists it, checked while it shows.
    CXTPToolBar* pStandard = m_pBars->Add("Standard", xtpBarTop);
    ASSERT_NE(pStandard, nullptr);
    Settle();
    InputScript listed(m_pBars);
    listed
        .Then([] { return ShownPopup() != nullptr; },
              [&] {
                  CXTPPopupBar* pMenu = ShownPopup();
                  EXPECT_EQ(dynamic_cast<CXTPRibbonContextPopup*>(pMenu), nullptr);
                  EXPECT_EQ(shownItems(pMenu), (std::vector<std::pair<std::string, BOOL>>{{"Standard", TRUE}}));
                  TypeKeys({VK_ESCAPE});
              })
        .Then(NoPopupShown, [] {});
    // Another control, so that the two clicks make no double click.
    CXTPControl* pItalic = m_pRibbon->GetControls()->FindControl(111);
    ASSERT_TRUE(pItalic->IsVisible());
    RightClickAt(OnScreen(pItalic->GetRect().CenterPoint()));
    EXPECT_TRUE(listed.Run()) << listed.StepsRun();
}

namespace
{
using skin_samples::Part;

// The colour at a point of the window as drawn on it.
COLORREF WindowPixel(HWND hWnd, CPoint point)
{
    HDC hdc = ::GetWindowDC(hWnd);
    const COLORREF clr = ::GetPixel(hdc, point.x, point.y);
    ::ReleaseDC(hWnd, hdc);
    return clr;
}

// What a timer sees while a caption button is held: the button's states
// and its glyph's colour at each tick, each tick sending the next input.
struct HeldButtonProbe
{
    HWND hFrame = nullptr;
    const CXTPRibbonBarFrameHelper* pHelper = nullptr;
    UINT nId = 0;
    std::vector<std::vector<INPUT>> steps;
    size_t nNext = 0;
    std::vector<std::string> seen;  // "hot pressed: colour"
};
HeldButtonProbe* g_pProbe = nullptr;

void CALLBACK ProbeHeldButton(HWND, UINT, UINT_PTR, DWORD)
{
    HeldButtonProbe* pProbe = g_pProbe;
    if (!pProbe || ::GetCapture() != pProbe->hFrame || pProbe->nNext >= pProbe->steps.size())
        return;
    for (const CXTPFrameCaptionButton& button : pProbe->pHelper->captionButtons)
        if (button.id == pProbe->nId)
            pProbe->seen.push_back(std::string(button.selected ? "hot" : "-") +
                                   (button.pressed ? " pressed: " : " -: ") +
                                   skin_samples::Describe(WindowPixel(pProbe->hFrame, button.rect.CenterPoint())));
    std::vector<INPUT> step = pProbe->steps[pProbe->nNext++];
    ::SendInput(static_cast<UINT>(step.size()), step.data(), sizeof(INPUT));
}

// Run once by a timer tick while the mouse is captured.
std::function<void()> g_whileHeld;

void CALLBACK RunWhileHeld(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_whileHeld && ::GetCapture())
    {
        const std::function<void()> action = std::move(g_whileHeld);
        g_whileHeld = nullptr;
        action();
    }
}
}  // namespace

// The skinned frame narrowed until its ribbon hides: a standard frame whose
// non-client area the helper draws and handles.
class RibbonStandardFrameTest : public RibbonRealInputTest
{
protected:
    void SetUp() override
    {
        RibbonRealInputTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pHelper = m_pRibbon->GetFrameHelper();
        ASSERT_NE(m_pHelper, nullptr);
        SetBarWidth(249);
        ASSERT_FALSE(m_pRibbon->IsRibbonVisible());
        ASSERT_TRUE(m_pHelper->IsSkinnedStandardFrame());
    }
    // Sizes the frame so that its client area, where the ribbon lies, is
    // nWidth pixels wide.
    void SetBarWidth(int nWidth)
    {
        CRect rcClient;
        ::GetClientRect(*m_pFrame, &rcClient);
        const CRect rcWindow = WindowBox(*m_pFrame);
        ::SetWindowPos(*m_pFrame, nullptr, 0, 0, nWidth + rcWindow.Width() - rcClient.Width(), rcWindow.Height(),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Settle();
    }
    const CXTPFrameCaptionButton* Button(UINT nId) const
    {
        for (const CXTPFrameCaptionButton& button : m_pHelper->captionButtons)
            if (button.id == nId && button.visible)
                return &button;
        return nullptr;
    }
    // A point of the frame's window on the screen.
    CPoint FrameToScreen(CPoint point) const
    {
        const CRect rc = WindowBox(*m_pFrame);
        return CPoint(rc.left + point.x, rc.top + point.y);
    }
    int HitAt(CPoint ptWindow) const
    {
        const CPoint pt = FrameToScreen(ptWindow);
        return static_cast<int>(::SendMessageA(*m_pFrame, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));
    }
    // Brings the frame to the front, or another window in front of it, and
    // waits until the helper draws it so.
    void SetFrameActive(BOOL bActive)
    {
        if (!m_hOther)
            m_hOther = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 1100, 900, 40, 40, nullptr, nullptr,
                                         ::GetModuleHandleA(nullptr), nullptr);
        ::SetForegroundWindow(bActive ? m_pFrame->GetSafeHwnd() : m_hOther);
        ASSERT_TRUE(PumpUntil([&] { return m_pHelper->active == bActive; }));
        PumpUntilIdle();
    }
    void TearDown() override
    {
        if (m_hOther)
            ::DestroyWindow(m_hOther);
        RibbonRealInputTest::TearDown();
    }
    // A free point of the caption band, left of the title's middle.
    CPoint CaptionPoint() const
    {
        return CPoint(WindowBox(*m_pFrame).Width() / 2 - 20, m_pHelper->GetCaptionHeight() / 2);
    }

    CXTPRibbonBarFrameHelper* m_pHelper = nullptr;
    HWND m_hOther = nullptr;
};

TEST_F(RibbonStandardFrameTest, TheHelperDrawsTheCaptionBandAndButtonsByActiveState)
{
    HWND hFrame = *m_pFrame;
    const int b = m_pHelper->frameBorder;
    const int nCaption = m_pHelper->GetCaptionHeight();
    EXPECT_EQ(nCaption, b + m_pRibbon->GetRibbonTheme()->GetFrameCaptionHeight());
    // The client area lies inside the borders and below the caption band.
    const CRect rcWindow = WindowBox(hFrame);
    CRect rcClient;
    ::GetClientRect(hFrame, &rcClient);
    ::MapWindowPoints(hFrame, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    EXPECT_EQ(rcClient, CRect(rcWindow.left + b, rcWindow.top + nCaption, rcWindow.right - b, rcWindow.bottom - b))
        << RectText(rcClient) << " in " << RectText(rcWindow);

    // Close, maximise and minimise from the right border leftwards, squares
    // as tall as the title band.
    const CXTPFrameCaptionButton* pClose = Button(SC_CLOSE);
    const CXTPFrameCaptionButton* pMaximize = Button(SC_MAXIMIZE);
    const CXTPFrameCaptionButton* pMinimize = Button(SC_MINIMIZE);
    ASSERT_TRUE(pClose && pMaximize && pMinimize);
    EXPECT_EQ(Button(SC_RESTORE), nullptr);
    EXPECT_EQ(pClose->rect, CRect(rcWindow.Width() - b - (nCaption - 3 - b), b, rcWindow.Width() - b, nCaption - 3));
    EXPECT_EQ(pMaximize->rect, pClose->rect - CPoint(pClose->rect.Width(), 0));
    EXPECT_EQ(pMinimize->rect, pMaximize->rect - CPoint(pClose->rect.Width(), 0));
    // Between 15 and 26 pixels wide: the glyphs of size 17.
    ASSERT_GT(pClose->rect.Width(), 14);
    ASSERT_LE(pClose->rect.Width(), 26);

    // Active, then behind another window. The band's ends at mid height,
    // its middle in the rows above the title; the glyphs at their centres.
    for (const BOOL bActive : {TRUE, FALSE})
    {
        SCOPED_TRACE(bActive ? "active" : "inactive");
        SetFrameActive(bActive);
        const int nPart = bActive ? 0 : 1, nGlyph = bActive ? 0 : 3;
        EXPECT_PART(WindowPixel(hFrame, CPoint(3, nCaption / 2)), Part("FRAMETOPLEFT", nPart));
        EXPECT_PART(WindowPixel(hFrame, CPoint(rcWindow.Width() / 2, 2)), Part("FRAMETOPCENTER", nPart));
        EXPECT_PART(WindowPixel(hFrame, CPoint(rcWindow.Width() - 3, nCaption / 2)), Part("FRAMETOPRIGHT", nPart));
        EXPECT_PART(WindowPixel(hFrame, pClose->rect.CenterPoint()), Part("FRAMECAPTIONCLOSE17", nGlyph));
        EXPECT_PART(WindowPixel(hFrame, pMaximize->rect.CenterPoint()), Part("FRAMECAPTIONMAXIMIZE17", nGlyph));
        EXPECT_PART(WindowPixel(hFrame, pMinimize->rect.CenterPoint()), Part("FRAMECAPTIONMINIMIZE17", nGlyph));
    }
    SetFrameActive(TRUE);

    // A new title or icon, which the system draws in its own caption, keeps
    // the skin's.
    m_pFrame->SetWindowText("Renamed");
    EXPECT_PART(WindowPixel(hFrame, CPoint(rcWindow.Width() / 2, 2)), Part("FRAMETOPCENTER", 0));
    EXPECT_PART(WindowPixel(hFrame, pClose->rect.CenterPoint()), Part("FRAMECAPTIONCLOSE17", 0));
    ::SendMessageA(hFrame, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(::LoadIconA(nullptr, IDI_QUESTION)));
    EXPECT_PART(WindowPixel(hFrame, CPoint(rcWindow.Width() / 2, 2)), Part("FRAMETOPCENTER", 0));
    EXPECT_PART(WindowPixel(hFrame, pClose->rect.CenterPoint()), Part("FRAMECAPTIONCLOSE17", 0));
}

TEST_F(RibbonStandardFrameTest, HitCodesCoverTheCaptionItsButtonsAndTheBorders)
{
    const CRect rcWindow = WindowBox(*m_pFrame);
    const int cx = rcWindow.Width(), cy = rcWindow.Height();
    const int b = m_pHelper->frameBorder, nCaption = m_pHelper->GetCaptionHeight();
    ASSERT_TRUE(Button(SC_CLOSE) && Button(SC_MAXIMIZE) && Button(SC_MINIMIZE));
    const CPoint ptClose = Button(SC_CLOSE)->rect.CenterPoint();
    const CPoint ptMaximize = Button(SC_MAXIMIZE)->rect.CenterPoint();
    const CPoint ptMinimize = Button(SC_MINIMIZE)->rect.CenterPoint();
    struct Case
    {
        const char* what;
        CPoint point;
        int hit, hitMaximized;
    };
    const Case cases[] = {
        {"caption", CaptionPoint(), HTCAPTION, HTCAPTION},
        {"close", ptClose, HTCLOSE, HTCLOSE},
        {"maximise, or restore", ptMaximize, HTMAXBUTTON, HTMAXBUTTON},
        {"minimise", ptMinimize, HTMINBUTTON, HTMINBUTTON},
        {"icon", CPoint(7 + 4, nCaption / 2), HTSYSMENU, HTSYSMENU},
        {"top edge", CPoint(cx / 2, 1), HTTOP, HTCAPTION},
        {"top left, on the top edge", CPoint(b + 2, 1), HTTOPLEFT, HTCAPTION},
        {"top left, down the left edge", CPoint(1, nCaption - 1), HTTOPLEFT, HTCAPTION},
        {"top right", CPoint(cx - 2, b + 2), HTTOPRIGHT, HTCAPTION},
        {"left", CPoint(1, cy / 2), HTLEFT, HTBORDER},
        {"right", CPoint(cx - 1, cy / 2), HTRIGHT, HTBORDER},
        {"bottom", CPoint(cx / 2, cy - 1), HTBOTTOM, HTBORDER},
        {"bottom left", CPoint(1, cy - 2), HTBOTTOMLEFT, HTBORDER},
        {"bottom right", CPoint(cx - 1, cy - nCaption + 1), HTBOTTOMRIGHT, HTBORDER},
        {"client", CPoint(cx / 2, cy / 2), HTCLIENT, HTCLIENT},
        {"outside", CPoint(cx + 3, cy / 2), HTNOWHERE, HTNOWHERE},
    };
    const LONG style = ::GetWindowLongA(*m_pFrame, GWL_STYLE);
    for (const BOOL bMaximized : {FALSE, TRUE})
    {
        // The style alone: a maximised frame has no sizing edges and
        // restore in the maximise button's place.
        ::SetWindowLongA(*m_pFrame, GWL_STYLE, bMaximized ? style | WS_MAXIMIZE : style);
        for (const Case& c : cases)
            EXPECT_EQ(HitAt(c.point), bMaximized ? c.hitMaximized : c.hit)
                << c.what << (bMaximized ? ", maximised" : "");
        EXPECT_EQ(Button(SC_MAXIMIZE) == nullptr, bMaximized);
        EXPECT_EQ(Button(SC_RESTORE) != nullptr, bMaximized);
    }
    ::SetWindowLongA(*m_pFrame, GWL_STYLE, style);
    EXPECT_EQ(HitAt(ptMaximize), HTMAXBUTTON);
}

TEST_F(RibbonStandardFrameTest, CaptionButtonsGiveTheirCommandOnlyWhenReleasedOverThem)
{
    m_pFrame->m_bRecordSysCommands = TRUE;
    HWND hFrame = *m_pFrame;
    // Under the mouse a button is hot, until the mouse leaves the frame's
    // non-client area.
    const CPoint ptMinimize = Button(SC_MINIMIZE)->rect.CenterPoint();
    SendMouse({MouseAt(FrameToScreen(ptMinimize))});
    EXPECT_TRUE(PumpUntil([&] { return Button(SC_MINIMIZE)->selected != FALSE; }));
    EXPECT_PART(WindowPixel(hFrame, ptMinimize), Part("FRAMECAPTIONMINIMIZE17", 1));
    CRect rcClient;
    ::GetClientRect(hFrame, &rcClient);
    SendMouse({MouseAt(rcClient.CenterPoint() + FrameToScreen(CPoint(0, m_pHelper->GetCaptionHeight())))});
    EXPECT_TRUE(PumpUntil([&] { return !Button(SC_MINIMIZE)->selected; }));
    EXPECT_PART(WindowPixel(hFrame, ptMinimize), Part("FRAMECAPTIONMINIMIZE17", 0));

    // A press and release on each button gives its command.
    for (UINT nId : {SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE})
    {
        m_pFrame->m_sysCommands.clear();
        const CPoint pt = FrameToScreen(Button(nId)->rect.CenterPoint());
        SendMouse({MouseAt(pt), MouseAt(pt, MOUSEEVENTF_LEFTDOWN), MouseAt(pt, MOUSEEVENTF_LEFTUP)});
        EXPECT_TRUE(PumpUntil([&] { return !m_pFrame->m_sysCommands.empty(); })) << nId;
        EXPECT_EQ(m_pFrame->m_sysCommands, std::vector<UINT>{nId});
        EXPECT_EQ(::GetCapture(), nullptr);
    }

    // Held, the button is hot and pressed under the mouse and pressed only
    // away from it; the release decides.
    const CPoint ptButton = FrameToScreen(Button(SC_MINIMIZE)->rect.CenterPoint());
    const CPoint ptAway = FrameToScreen(CaptionPoint());
    const std::vector<std::string> seen = {"hot pressed: FRAMECAPTIONMINIMIZE17 part 2",
                                           "- pressed: FRAMECAPTIONMINIMIZE17 part 1",
                                           "hot pressed: FRAMECAPTIONMINIMIZE17 part 2"};
    struct Case
    {
        const char* what;
        CPoint ptRelease;
        std::vector<UINT> commands;
    };
    const Case cases[] = {
        {"released over the button", ptButton, {SC_MINIMIZE}},
        {"released away from it", ptAway, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_pFrame->m_sysCommands.clear();
        HeldButtonProbe probe;
        probe.hFrame = hFrame;
        probe.pHelper = m_pHelper;
        probe.nId = SC_MINIMIZE;
        probe.steps = {{MouseAt(ptAway)},
                       {MouseAt(ptButton)},
                       {MouseAt(c.ptRelease), MouseAt(c.ptRelease, MOUSEEVENTF_LEFTUP)}};
        g_pProbe = &probe;
        const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 40, ProbeHeldButton);
        SendMouse({MouseAt(ptButton), MouseAt(ptButton, MOUSEEVENTF_LEFTDOWN)});
        EXPECT_TRUE(PumpUntil([&] { return probe.nNext == probe.steps.size() && ::GetCapture() == nullptr; }));
        ::KillTimer(nullptr, nTimer);
        g_pProbe = nullptr;
        PumpUntilIdle();
        EXPECT_EQ(probe.seen, seen);
        EXPECT_EQ(m_pFrame->m_sysCommands, c.commands);
        EXPECT_FALSE(Button(SC_MINIMIZE)->pressed);
    }
    m_pFrame->m_bRecordSysCommands = FALSE;
}

TEST_F(RibbonStandardFrameTest, AQuitWhileAButtonIsHeldEndsTheHoldAndStaysQueued)
{
    m_pFrame->m_bRecordSysCommands = TRUE;
    const CPoint pt = FrameToScreen(Button(SC_CLOSE)->rect.CenterPoint());
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_QUIT, 7, 0);
    ::SendMessageA(*m_pFrame, WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_FALSE(Button(SC_CLOSE)->pressed);
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    PumpUntilIdle();
    EXPECT_TRUE(m_pFrame->m_sysCommands.empty());
    m_pFrame->m_bRecordSysCommands = FALSE;
}

TEST_F(RibbonStandardFrameTest, AHeldButtonLetsGoWhenTheHelperGoes)
{
    m_pFrame->m_bRecordSysCommands = TRUE;
    HWND hFrame = *m_pFrame;
    const CPoint pt = FrameToScreen(Button(SC_CLOSE)->rect.CenterPoint());
    g_whileHeld = [this] { m_pRibbon->EnableFrameTheme(FALSE); };
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 40, RunWhileHeld);
    SendMouse({MouseAt(pt), MouseAt(pt, MOUSEEVENTF_LEFTDOWN)});
    EXPECT_TRUE(PumpUntil([&] { return m_pRibbon->GetFrameHelper() == nullptr && ::GetCapture() == nullptr; }));
    ::KillTimer(nullptr, nTimer);
    g_whileHeld = nullptr;
    m_pHelper = nullptr;
    SendMouse({MouseAt(pt, MOUSEEVENTF_LEFTUP)});
    PumpUntilIdle();
    EXPECT_TRUE(m_pFrame->m_sysCommands.empty());
    // The frame has the system's caption again.
    POINT ptClient = {0, 0};
    ::ClientToScreen(hFrame, &ptClient);
    EXPECT_GT(ptClient.y, WindowBox(hFrame).top + 4);
    m_pFrame->m_bRecordSysCommands = FALSE;
}

TEST_F(RibbonStandardFrameTest, TheCaptionMovesTheFrameDoubleClicksAndOpensTheSystemMenu)
{
    HWND hFrame = *m_pFrame;
    // A drag on the caption moves the frame by as much.
    const CRect rcBefore = WindowBox(hFrame);
    const CPoint ptFrom = FrameToScreen(CaptionPoint());
    ASSERT_EQ(HitAt(CaptionPoint()), HTCAPTION);
    Drag(m_pFrame, ptFrom, ptFrom + CPoint(30, 20));
    EXPECT_TRUE(PumpUntil([&] { return WindowBox(hFrame).TopLeft() == rcBefore.TopLeft() + CPoint(30, 20); }))
        << RectText(WindowBox(hFrame));
    EXPECT_EQ(WindowBox(hFrame).Size(), rcBefore.Size());
    Settle();

    // A double click asks to maximise (the first press starts a move).
    m_pFrame->m_bRecordSysCommands = TRUE;
    m_pFrame->m_sysCommands.clear();
    DoubleClick(FrameToScreen(CaptionPoint()));
    EXPECT_TRUE(PumpUntil([&] { return m_pFrame->m_sysCommands.size() >= 2; }));
    EXPECT_EQ(m_pFrame->m_sysCommands, (std::vector<UINT>{SC_MOVE | HTCAPTION, SC_MAXIMIZE | 2}));

    // A right click on the caption opens the system menu there.
    m_pFrame->m_systemMenuPoints.clear();
    const CPoint ptCaption = FrameToScreen(CaptionPoint());
    SendMouse({MouseAt(ptCaption), MouseAt(ptCaption, MOUSEEVENTF_RIGHTDOWN), MouseAt(ptCaption, MOUSEEVENTF_RIGHTUP)});
    EXPECT_TRUE(PumpUntil([&] { return !m_pFrame->m_systemMenuPoints.empty(); }));
    EXPECT_EQ(m_pFrame->m_systemMenuPoints, std::vector<CPoint>{ptCaption});
    m_pFrame->m_bRecordSysCommands = FALSE;
}

TEST_F(RibbonStandardFrameTest, TheRibbonTakesTheCaptionBackFromTwoHundredAndFiftyPixels)
{
    HWND hFrame = *m_pFrame;
    // The ribbon's caption starts at the window's top; the standard one lies
    // above the client area, its buttons answering the hit test. Either way
    // a new title leaves the skin's borders.
    auto expectCaption = [&](BOOL bRibbon) {
        EXPECT_EQ(m_pHelper->IsStandardFrame(), !bRibbon);
        POINT pt = {0, 0};
        ::ClientToScreen(hFrame, &pt);
        EXPECT_EQ(pt.y - WindowBox(hFrame).top, bRibbon ? 0 : m_pHelper->GetCaptionHeight());
        const CPoint ptClose(WindowBox(hFrame).Width() - m_pHelper->frameBorder - 4, m_pHelper->frameBorder + 4);
        EXPECT_EQ(HitAt(ptClose), bRibbon ? HTCLIENT : HTCLOSE);
        EXPECT_EQ(m_pRibbon->GetControls()->FindControl(SC_CLOSE) && ::IsWindowVisible(m_pRibbon->GetSafeHwnd()) &&
                      RibbonHeight() > 0,
                  bRibbon);
        m_pFrame->SetWindowText(bRibbon ? "Ribbon" : "Standard");
        const int y = WindowBox(hFrame).Height() / 2;
        EXPECT_EQ(WindowPixel(hFrame, CPoint(0, y)), m_pRibbon->GetRibbonTheme()->borderActive[0]);
        EXPECT_EQ(WindowPixel(hFrame, CPoint(WindowBox(hFrame).Width() - 1, y)),
                  m_pRibbon->GetRibbonTheme()->borderActive[0]);
    };
    const int widths[] = {250, 249, 250};
    for (const int nWidth : widths)
    {
        SCOPED_TRACE(nWidth);
        const BOOL bRibbon = nWidth >= 250;
        const int nBefore = m_pHelper->recalcCount;
        m_pFrame->m_nMaxLayoutDepth = 0;
        SetBarWidth(nWidth);
        EXPECT_EQ(m_pRibbon->IsRibbonVisible(), bRibbon);
        // One delayed recalculation, outside the frame's layout.
        EXPECT_EQ(m_pHelper->recalcCount, nBefore + 1);
        EXPECT_EQ(m_pFrame->m_nMaxLayoutDepth, 1);
        expectCaption(bRibbon);
    }
    // A hidden ribbon leaves the caption to the frame as well.
    for (const BOOL bShown : {FALSE, TRUE})
    {
        SCOPED_TRACE(bShown ? "ribbon shown" : "ribbon hidden");
        m_pRibbon->SetVisible(bShown);
        Settle();
        expectCaption(bShown);
    }
}

TEST_F(RibbonStandardFrameTest, PicturesOfTheNarrowFrameInTheLookShowNoMagenta)
{
    HMODULE hLook = ::LoadLibraryA("lantrove_ribbon_skin.dll");
    ASSERT_NE(hLook, nullptr);
    ASSERT_TRUE(GetOffice2007Resources()->SetHandle(hLook));
    m_pRibbon->GetRibbonTheme()->RefreshMetrics();
    HWND hFrame = *m_pFrame;
    for (const BOOL bActive : {TRUE, FALSE})
    {
        SCOPED_TRACE(bActive ? "active" : "inactive");
        SetFrameActive(bActive);
        ::RedrawWindow(hFrame, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpUntilIdle();
        EXPECT_TRUE(
            WriteWindowPng(hFrame, bActive ? "ribbon_frame_narrow_active.png" : "ribbon_frame_narrow_inactive.png"));
        // The caption band, buttons included, keeps none of the look's
        // transparent magenta.
        const int cx = WindowBox(hFrame).Width(), nCaption = m_pHelper->GetCaptionHeight();
        int nMagenta = 0;
        for (int y = 4; y < nCaption; ++y)
            for (int x = 0; x < cx; ++x)
                nMagenta += WindowPixel(hFrame, CPoint(x, y)) == RGB(255, 0, 255);
        EXPECT_EQ(nMagenta, 0);
    }
    SetFrameActive(TRUE);
    GetOffice2007Resources()->SetHandle(m_hTestLook);
    m_pRibbon->GetRibbonTheme()->RefreshMetrics();
    ::FreeLibrary(hLook);
}

TEST_F(RibbonBarTest, AFrameOfTheMinimumSizeRecalculatesLaterAndOnce)
{
    m_pRibbon->EnableFrameTheme();
    Settle();
    CXTPRibbonBarFrameHelper* pHelper = m_pRibbon->GetFrameHelper();
    ASSERT_NE(pHelper, nullptr);
    const int heights[] = {249, 250, 249};
    const BOOL shown[] = {FALSE, TRUE, FALSE};
    for (int i = 0; i < 3; ++i)
    {
        const int nBefore = pHelper->recalcCount;
        m_pFrame->m_nMaxLayoutDepth = 0;
        ::SetWindowPos(*m_pFrame, nullptr, 0, 0, 800, heights[i], SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Settle();
        EXPECT_EQ(m_pRibbon->IsRibbonVisible(), shown[i]) << heights[i];
        EXPECT_EQ(pHelper->recalcCount, nBefore + 1) << heights[i];
        EXPECT_FALSE(pHelper->IsRecalcPending());
        EXPECT_EQ(m_pFrame->m_nMaxLayoutDepth, 1) << heights[i];
        // Without the ribbon the frame is standard again.
        EXPECT_EQ(pHelper->IsStandardFrame(), !shown[i]);
        if (i == 0)
            WritePng("ribbon_frame_249.png");
    }
}

TEST_F(RibbonBarTest, TheBarDeletesItsFrameHelperOnce)
{
    m_pRibbon->EnableFrameTheme();
    Settle();
    ASSERT_NE(m_pRibbon->GetFrameHelper(), nullptr);
    m_pRibbon->DestroyBarWindow();
    EXPECT_EQ(m_pRibbon->GetFrameHelper(), nullptr);
    // The frame has its caption back; the bar's destructor, later, finds no
    // helper to delete again.
    CRect rcWindow;
    ::GetWindowRect(*m_pFrame, &rcWindow);
    POINT pt = {0, 0};
    ::ClientToScreen(*m_pFrame, &pt);
    EXPECT_GT(pt.y, rcWindow.top + 4);
    Settle();
}

namespace
{
// The application profile, under a registry key of this process's own,
// removed at the end.
class ScratchProfile
{
public:
    ScratchProfile()
    {
        char szKey[64];
        std::snprintf(szKey, sizeof(szKey), "LantroveRibbonTest%lu", ::GetCurrentProcessId());
        m_strTree = std::string("Software\\") + szKey;
        m_pApp.reset(new CWinApp("RibbonTest"));
        m_pApp->SetRegistryKey(szKey);
    }
    ~ScratchProfile()
    {
        m_pApp.reset();
        ::RegDeleteTreeA(HKEY_CURRENT_USER, m_strTree.c_str());
    }
    ScratchProfile(const ScratchProfile&) = delete;
    ScratchProfile& operator=(const ScratchProfile&) = delete;
    Bytes Read(LPCSTR lpszSection)
    {
        Bytes data;
        m_pApp->GetProfileBinary(lpszSection, "CommandBars", data);
        return data;
    }
    void Write(LPCSTR lpszSection, const Bytes& data)
    {
        m_pApp->WriteProfileBinary(lpszSection, "CommandBars", data.data(), static_cast<UINT>(data.size()));
    }

private:
    std::string m_strTree;
    std::unique_ptr<CWinApp> m_pApp;
};

// The quick-access controls of the fixture's ribbon, as built.
const std::vector<int> kBuiltQuickAccess = {57600, 57601, 57603};

// Bytes with a run replaced at an offset (the run must fit).
Bytes Patched(Bytes data, size_t nOffset, const Bytes& run)
{
    std::copy(run.begin(), run.end(), data.begin() + static_cast<std::ptrdiff_t>(nOffset));
    return data;
}

size_t OffsetOf(const Bytes& data, const std::string& text)
{
    const auto it = std::search(data.begin(), data.end(), text.begin(), text.end());
    return static_cast<size_t>(it - data.begin());
}
}  // namespace

// The ribbon's layout through the profile: saved from one frame, loaded into
// fresh ones built the same way. A layout that cannot be read whole, or that
// names a class a layout may not create, loads as FALSE and changes nothing.
TEST_F(RibbonBarTest, TheRibbonsLayoutLoadsIntoAFreshFrame)
{
    ScratchProfile profile;
    CXTPControls* pQuick = m_pRibbon->GetQuickAccessControls();
    pQuick->RemoveAll();
    pQuick->Append(NewButton(57600, "New"));
    CXTPRibbonGroupControlPopup* pFontButton = new CXTPRibbonGroupControlPopup(m_pHome->GetGroups()->GetAt(1));
    pFontButton->SetID(2);
    pFontButton->SetCaption("Font");
    pQuick->Append(pFontButton);
    pQuick->Append(NewButton(57603, "Save"));
    m_pRibbon->ShowQuickAccessBelowRibbon(TRUE);
    m_pRibbon->SetMinimized(TRUE);
    CString strError;
    // Customised bars only (the default): the ribbon's state is kept too.
    ASSERT_TRUE(m_pBars->SaveBarState("Ribbon", TRUE, &strError)) << static_cast<LPCTSTR>(strError);
    const Bytes stored = profile.Read("Ribbon");
    ASSERT_GT(stored.size(), 40u);
    const size_t nClass = OffsetOf(stored, "CXTPRibbonBar");
    ASSERT_LT(nClass, stored.size());
    const size_t nFontClass = OffsetOf(stored, "CXTPRibbonGroupControlPopup");
    ASSERT_LT(nFontClass, stored.size());

    struct Case
    {
        const char* name;
        Bytes bytes;
        BOOL bDropHomeGroups;
        BOOL bLoads;
    };
    const Case cases[] = {
        {"whole", stored, FALSE, TRUE},
        {"the group gone", stored, TRUE, TRUE},
        {"half", Bytes(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(stored.size() / 2)), FALSE, FALSE},
        {"all but the last byte", Bytes(stored.begin(), stored.end() - 1), FALSE, FALSE},
        {"the schema only", Bytes(stored.begin(), stored.begin() + 8), FALSE, FALSE},
        {"three bytes", Bytes(stored.begin(), stored.begin() + 3), FALSE, FALSE},
        {"empty", Bytes(), FALSE, FALSE},
        // A class that is registered but no layout class, and one unknown.
        {"a tab for the bar", Patched(stored, nClass, Bytes{'C', 'X', 'T', 'P', 'R', 'i', 'b', 'b', 'o', 'n', 'T', 'a', 'b'}),
         FALSE, FALSE},
        {"an unknown bar class", Patched(stored, nClass + 12, Bytes{'z'}), FALSE, FALSE},
        {"an unknown control class", Patched(stored, nFontClass + 5, Bytes{'X'}), FALSE, FALSE},
        // More controls counted than stored.
        {"a count too large", Patched(stored, nClass + 21, Bytes{0x40, 0x00}), FALSE, FALSE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.bDropHomeGroups)
            m_pHome->GetGroups()->RemoveAll();
        const int nBars = m_pBars->GetCount();
        profile.Write("Case", c.bytes);
        strError.Empty();
        EXPECT_EQ(m_pBars->LoadBarState("Case", TRUE, &strError), c.bLoads) << static_cast<LPCTSTR>(strError);
        Settle();
        EXPECT_EQ(m_pBars->GetCount(), nBars);
        EXPECT_EQ(m_pBars->GetMenuBar(), m_pRibbon);
        EXPECT_EQ(m_pRibbon->IsMinimized(), c.bLoads);
        EXPECT_EQ(m_pRibbon->IsQuickAccessBelowRibbon(), c.bLoads);
        if (!c.bLoads)
        {
            EXPECT_FALSE(strError.IsEmpty());
            EXPECT_EQ(QuickAccessIds(m_pRibbon), kBuiltQuickAccess);
            continue;
        }
        EXPECT_EQ(QuickAccessIds(m_pRibbon), (std::vector<int>{57600, 2, 57603}));
        pQuick = m_pRibbon->GetQuickAccessControls();
        EXPECT_EQ(std::string(pQuick->GetAt(2)->GetCaption()), "Save");
        CXTPRibbonGroupControlPopup* pLoaded = dynamic_cast<CXTPRibbonGroupControlPopup*>(pQuick->GetAt(1));
        ASSERT_NE(pLoaded, nullptr);
        // The group's button finds the fresh frame's group, or none.
        EXPECT_EQ(pLoaded->GetSourceGroup(), c.bDropHomeGroups ? nullptr : m_pHome->GetGroups()->GetAt(1));
        for (int i = 0; i < pQuick->GetCount(); ++i)
            EXPECT_EQ(pQuick->GetAt(i)->GetControls(), m_pRibbon->GetControls()) << i;
    }
}

// The stored bytes of a small ribbon, written out from the layout's format:
// the schema, one bar of class CXTPRibbonBar with its two options and one
// quick-access button, every control field in its order.
TEST_F(RibbonBarTest, TheLayoutOfASmallRibbonHasKnownBytes)
{
    ScratchProfile profile;
    CXTPControls* pQuick = m_pRibbon->GetQuickAccessControls();
    pQuick->RemoveAll();
    pQuick->Append(NewButton(57600, "New"));
    m_pRibbon->ShowQuickAccessBelowRibbon(TRUE);
    const Bytes expected = {
        0xBF, 0xAD, 0xF0, 0x0F,  // the schema marker
        23, 0, 0, 0,             // schema 23
        1, 0,                    // one bar
        // a new class (0xFFFF), its schema 23 and its 13-character name
        0xFF, 0xFF, 23, 0, 13, 0, 'C', 'X', 'T', 'P', 'R', 'i', 'b', 'b', 'o', 'n', 'B', 'a', 'r',
        1, 0, 0, 0,  // "ShowQuickAccessBelow" TRUE
        0, 0, 0, 0,  // "Minimized" FALSE (schema above 18)
        1, 0,        // "QuickAccessControls": one control
        0xFF, 0xFF, 23, 0, 17, 0, 'C', 'X', 'T', 'P', 'C', 'o', 'n', 't', 'r', 'o', 'l', 'B', 'u', 't', 't', 'o', 'n',
        1, 0, 0, 0,           // "Type" 1, a button
        0x00, 0xE1, 0, 0,     // "Id" 57600
        0, 0, 0, 0,           // "IconId"
        0, 0, 0, 0,           // "BeginGroup"
        0, 0, 0, 0,           // "Tag"
        0, 0, 0, 0,           // "Flags"
        0, 0, 0, 0,           // "HideFlags"
        3, 'N', 'e', 'w',     // "Caption"
        0, 0, 0, 0,           // "ShortcutText", "TooltipText", "DescriptionText", "Parameter"
        0, 0, 0, 0,           // "CustomIconId"
        0,                    // "CustomCaption"
        0,                    // "Category"
        0, 0,                 // "DocTemplatesExcluded": none
        0, 0,                 // "DocTemplatesAssigned": none
        0, 0, 0, 0,           // "DefaultItem"
        1, 0, 0, 0,           // "CloseSubMenuOnClick" TRUE
        0xFF, 0xFF, 0xFF, 0xFF,  // "CustomStyle" -1
        0, 0, 0, 0,           // "HelpId"
        0, 0, 0, 0,           // "Style"
        0, 0, 0, 0,           // "Width"
        0, 0, 0, 0,           // "Height"
        0, 0, 0, 0,           // "ExecuteOnPressInterval"
        0,                    // "ShortcutTextAuto"
        0, 0, 0, 0,           // "OriginalControls" FALSE
        0, 0, 0, 0,           // "CustomizedControls" FALSE
    };
    CString strError;
    ASSERT_TRUE(m_pBars->SaveBarState("Golden", TRUE, &strError)) << static_cast<LPCTSTR>(strError);
    EXPECT_EQ(profile.Read("Golden"), expected);

    // The same bytes, written by hand, load into a fresh frame.
    TearDown();
    SetUp();
    profile.Write("Golden", expected);
    EXPECT_TRUE(m_pBars->LoadBarState("Golden", TRUE, &strError)) << static_cast<LPCTSTR>(strError);
    EXPECT_TRUE(m_pRibbon->IsQuickAccessBelowRibbon());
    EXPECT_FALSE(m_pRibbon->IsMinimized());
    EXPECT_EQ(QuickAccessIds(m_pRibbon), (std::vector<int>{57600}));
}

// A layout of schema 18, written by hand: no "Minimized", and the button
// without the fields that came later ("Width", "Height",
// "ExecuteOnPressInterval", "ShortcutTextAuto").
TEST_F(RibbonBarTest, ALayoutOfSchema18LoadsWithoutTheMinimisedState)
{
    ScratchProfile profile;
    const Bytes older = {
        0xBF, 0xAD, 0xF0, 0x0F, 18, 0, 0, 0, 1, 0,
        0xFF, 0xFF, 18, 0, 13, 0, 'C', 'X', 'T', 'P', 'R', 'i', 'b', 'b', 'o', 'n', 'B', 'a', 'r',
        1, 0, 0, 0,  // "ShowQuickAccessBelow" TRUE
        1, 0,        // one control
        0xFF, 0xFF, 18, 0, 17, 0, 'C', 'X', 'T', 'P', 'C', 'o', 'n', 't', 'r', 'o', 'l', 'B', 'u', 't', 't', 'o', 'n',
        1, 0, 0, 0, 0x03, 0xE1, 0, 0,          // "Type" 1, "Id" 57603
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    // "IconId", "BeginGroup", "Tag"
        0, 0, 0, 0, 0, 0, 0, 0,                // "Flags", "HideFlags"
        4, 'S', 'a', 'v', 'e', 0, 0, 0, 0,     // "Caption" and four empty strings
        0, 0, 0, 0, 0, 0,                      // "CustomIconId", "CustomCaption", "Category"
        0, 0, 0, 0, 0, 0, 0, 0,                // two empty maps, "DefaultItem"
        1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,    // "CloseSubMenuOnClick", "CustomStyle"
        0, 0, 0, 0, 0, 0, 0, 0,                // "HelpId", "Style"
        0, 0, 0, 0, 0, 0, 0, 0,                // "OriginalControls", "CustomizedControls"
    };
    m_pRibbon->SetMinimized(TRUE);
    profile.Write("Older", older);
    CString strError;
    EXPECT_TRUE(m_pBars->LoadBarState("Older", TRUE, &strError)) << static_cast<LPCTSTR>(strError);
    EXPECT_TRUE(m_pRibbon->IsQuickAccessBelowRibbon());
    EXPECT_FALSE(m_pRibbon->IsMinimized());
    EXPECT_EQ(QuickAccessIds(m_pRibbon), (std::vector<int>{57603}));
    EXPECT_EQ(std::string(m_pRibbon->GetQuickAccessControls()->GetAt(0)->GetCaption()), "Save");
}

namespace
{
// A host's own control for the tab row, of a fixed size; its state is its
// own (the frame has no handler for it).
class CFixedSizeControl : public CXTPControlButton
{
public:
    explicit CFixedSizeControl(CSize sz) : m_sz(sz) { m_dwFlags |= xtpFlagManualUpdate; }
    CSize GetSize(CDC*) override { return m_sz; }

private:
    CSize m_sz;
};

CRect RibbonClient(CXTPRibbonBar* pRibbon)
{
    CRect rc;
    ::GetClientRect(pRibbon->GetSafeHwnd(), &rc);
    return rc;
}
}  // namespace

// Controls a host puts on the ribbon without a group sit on the tab row,
// vertically centred: from x 2 on the left (6 more before one that begins a
// group), and with xtpFlagRightAlign from the right edge leftwards; the tab
// strip takes the room between. With the tab row hidden they hide too.
TEST_F(RibbonBarTest, ControlsWithoutGroupTakeTheTabRowFromTheLeftAndTheRight)
{
    CXTPControls* pControls = m_pRibbon->GetControls();
    CXTPControl* pLeft = pControls->Add(new CFixedSizeControl(CSize(40, 18)), 501);
    CXTPControl* pGrouped = pControls->Add(new CFixedSizeControl(CSize(30, 18)), 502);
    pGrouped->SetBeginGroup(TRUE);
    CXTPControl* pRight = pControls->Add(new CFixedSizeControl(CSize(25, 20)), 503);
    CXTPControl* pRightmost = pControls->Add(new CFixedSizeControl(CSize(20, 16)), 504);
    for (CXTPControl* pControl : {pRight, pRightmost})
        pControl->SetFlags(pControl->GetFlags() | xtpFlagRightAlign);
    pRight->SetBeginGroup(TRUE);
    Settle();

    const int W = RibbonClient(m_pRibbon).Width();
    const int top = m_pRibbon->GetCaptionHeight();
    const int T = m_pRibbon->GetTabsHeight();
    const CRect rcRow(2, top, W - 2, top + T);
    auto centred = [top, T](int x, CSize sz) {
        const int y = top + (T - sz.cy) / 2;
        return CRect(x, y, x + sz.cx, y + sz.cy);
    };
    EXPECT_EQ(pLeft->GetRect(), centred(2, CSize(40, 18)));
    EXPECT_EQ(pGrouped->GetRect(), centred(48, CSize(30, 18)));
    EXPECT_EQ(pRightmost->GetRect(), centred(W - 20, CSize(20, 16)));
    EXPECT_EQ(pRight->GetRect(), centred(W - 45, CSize(25, 20)));
    EXPECT_EQ(m_pRibbon->GetTabControlRect(), CRect(78, top, W - 45, top + T));
    EXPECT_GE(m_pHome->GetRect().left, 78);
    for (CXTPControl* pControl : {pLeft, pGrouped, pRight, pRightmost})
    {
        SCOPED_TRACE(pControl->GetID());
        EXPECT_EQ(pControl->GetRowRect(), rcRow);
        EXPECT_EQ(pControl->GetWrap(), (pControl->GetFlags() & xtpFlagRightAlign) != 0);
    }
    EXPECT_FALSE(pRight->GetBeginGroup()) << "a right-aligned control begins no group";

    m_pRibbon->SetTabsVisible(FALSE);
    Settle();
    for (CXTPControl* pControl : {pLeft, pGrouped, pRight, pRightmost})
    {
        EXPECT_NE(pControl->GetHideFlags() & xtpRibbonHideTabs, 0u) << pControl->GetID();
        EXPECT_FALSE(pControl->IsVisible()) << pControl->GetID();
    }
    m_pRibbon->SetTabsVisible(TRUE);
    Settle();
    for (CXTPControl* pControl : {pLeft, pGrouped, pRight, pRightmost})
        EXPECT_TRUE(pControl->IsVisible()) << pControl->GetID();
}

// With a frame helper the border b of the frame counts: the system button
// is the square at (0, b - 1), and the quick-access bar starts at the tab
// row's height plus its own and spans (b - 2) to (Q + b - 3); its ordinary
// controls sit 2 pixels below centre, its customise button centred.
TEST_F(RibbonBarTest, AFrameHelperPutsTheSystemButtonAndTheQuickAccessBarBelowItsBorder)
{
    m_pFrame->SetWindowText("Bordered");
    m_pRibbon->EnableFrameTheme();
    CXTPRibbonControlSystemButton* pButton = new CXTPRibbonControlSystemButton();
    pButton->SetCaption("&File");
    m_pRibbon->SetSystemButton(pButton);
    Settle();
    ASSERT_NE(m_pRibbon->GetFrameHelper(), nullptr);
    const int b = m_pRibbon->GetFrameHelper()->frameBorder;
    ASSERT_EQ(b, 4);
    const int Q = m_pRibbon->GetQuickAccessHeight();
    const int T = m_pRibbon->GetTabsHeight();
    EXPECT_EQ(pButton->GetRect(), CRect(0, b - 1, Q + T - 3, b - 1 + Q + T - 4));
    const CRect rcQuick = m_pRibbon->GetQuickAccessRect();
    EXPECT_EQ(rcQuick.left, Q + T);
    EXPECT_EQ(rcQuick.top, b - 2);
    EXPECT_EQ(rcQuick.bottom, Q + b - 3);
    CXTPControl* pFirst = m_pRibbon->GetQuickAccessControls()->GetAt(0);
    const int h = pFirst->GetRect().Height();
    EXPECT_EQ(pFirst->GetRect().top, rcQuick.top + (rcQuick.Height() - h + 1) / 2 + 2);
    CXTPControl* pCustomize = m_pRibbon->GetCustomizeButton();
    EXPECT_EQ(pCustomize->GetRect().top, rcQuick.top + (rcQuick.Height() - pCustomize->GetRect().Height() + 1) / 2);
    m_pRibbon->EnableFrameTheme(FALSE);
    Settle();
}

// Under desktop composition the quick-access controls stop 115 pixels from
// the right edge (room for the system's caption buttons).
TEST_F(RibbonBarTest, UnderCompositionTheQuickAccessBarStopsBeforeTheCaptionButtons)
{
    for (int i = 0; i < 30; ++i)
        m_pRibbon->GetQuickAccessControls()->Append(NewButton(40000 + i, "More"));
    CXTPDwmFunctions fake("lantrove_fake_system.dll");
    m_pRibbon->EnableFrameTheme(TRUE, &fake);
    ASSERT_NE(m_pRibbon->GetFrameHelper(), nullptr);
    m_pRibbon->GetFrameHelper()->composition = TRUE;
    Settle();
    ASSERT_TRUE(m_pRibbon->IsDwmEnabled());
    const int W = RibbonClient(m_pRibbon).Width();
    CXTPControls* pQuick = m_pRibbon->GetQuickAccessControls();
    int nFirstHidden = -1;
    for (int i = 0; i < pQuick->GetCount() && nFirstHidden < 0; ++i)
        nFirstHidden = pQuick->GetAt(i)->IsVisible() ? -1 : i;
    ASSERT_GT(nFirstHidden, 0);
    const CRect rcLast = pQuick->GetAt(nFirstHidden - 1)->GetRect();
    EXPECT_LE(rcLast.right, W - 115);
    EXPECT_GT(rcLast.right + rcLast.Width(), W - 115) << "the next one would pass the limit";
    m_pRibbon->GetFrameHelper()->composition = FALSE;
    m_pRibbon->EnableFrameTheme(FALSE);
    Settle();
}

// The title moves beside tab-group headers that overlap it, to the side that
// holds its centre; when the room there is too small, the headers are fitted
// again beside the title, and when even that fails they go.
TEST_F(RibbonBarTest, TheTitleMovesBesideTheHeadersOrTheHeadersGo)
{
    CXTPRibbonTab* pLayout = m_pRibbon->InsertTab(3, "&Layout");
    pLayout->SetContextColor(1);
    pLayout->SetContextCaption("Table Tools");
    for (const char* caption : {"&Format", "&Review"})
    {
        CXTPRibbonTab* pTab = m_pRibbon->InsertTab(m_pRibbon->GetTabCount(), caption);
        pTab->SetContextColor(3);
        pTab->SetContextCaption("Chart Tools");
    }
    m_pRibbon->EnableFrameTheme();
    struct Case
    {
        const char* title;
        size_t nHeaders;
    };
    const Case cases[] = {
        {"Book", 2},
        {"A Title Of Some Length For The Caption", 2},
        {"A Title So Long That The Headers And The Title Cannot Share The Caption Row Of This Frame", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        m_pFrame->SetWindowText(c.title);
        Settle();
        const CRect rcTitle = m_pRibbon->GetTitleRect();
        ASSERT_FALSE(rcTitle.IsRectEmpty());
        const std::vector<XTPRibbonTabGroupHeader*> headers = m_pRibbon->GetTabGroupHeaders();
        EXPECT_EQ(headers.size(), c.nHeaders);
        for (XTPRibbonTabGroupHeader* pHeader : headers)
        {
            EXPECT_TRUE(pHeader->rcHeader.right <= rcTitle.left || pHeader->rcHeader.left >= rcTitle.right)
                << pHeader->strCaption << " " << RectText(pHeader->rcHeader) << " under the title " << RectText(rcTitle);
            EXPECT_GE(pHeader->rcHeader.Width(), 40);
        }
        if (c.nHeaders == 0)
        {
            // Alone, the title stays where it is without context tabs.
            for (int i = 2; i < m_pRibbon->GetTabCount(); ++i)
                m_pRibbon->GetTab(i)->SetContextColor(0);
            Settle();
            EXPECT_EQ(m_pRibbon->GetTitleRect(), rcTitle);
        }
    }
    WritePng("ribbon_title_and_headers.png");
    m_pRibbon->EnableFrameTheme(FALSE);
    Settle();
}

// A click on a tab-group header selects the first tab of its run.
TEST_F(RibbonBarTest, AClickOnATabGroupHeaderSelectsItsFirstTab)
{
    CXTPRibbonTab* pLayout = m_pRibbon->InsertTab(3, "&Layout");
    pLayout->SetContextColor(1);
    pLayout->SetContextCaption("Table Tools");
    Settle();
    const std::vector<XTPRibbonTabGroupHeader*> headers = m_pRibbon->GetTabGroupHeaders();
    ASSERT_EQ(headers.size(), 1u);
    ASSERT_EQ(m_pRibbon->GetSelectedTab(), m_pHome);
    const CPoint pt = headers[0]->rcHeader.CenterPoint();
    ::SendMessageA(m_pRibbon->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    ::SendMessageA(m_pRibbon->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    Settle();
    EXPECT_EQ(m_pRibbon->GetSelectedTab(), m_pDesign);
}

// An open popup keeps its tab: the wheel over the ribbon moves nowhere, and
// scrolling the groups closes the popup first.
TEST_F(RibbonBarTest, AnOpenPopupKeepsItsTabAgainstTheWheelAndClosesOnScroll)
{
    HWND hRibbon = m_pRibbon->GetSafeHwnd();
    ASSERT_TRUE(m_pRibbon->SetPopuped(m_pRibbon->GetCustomizeButton()->GetIndex()));
    PumpUntilIdle();
    ASSERT_GT(GetMouseTracker()->GetTrackedCount(), 0);
    ::SendMessageA(hRibbon, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(m_pRibbon->GetSelectedTab(), m_pHome);

    m_pRibbon->ScrollGroups(FALSE);
    PumpUntilIdle();
    EXPECT_EQ(GetMouseTracker()->GetTrackedCount(), 0);
    EXPECT_FALSE(m_pRibbon->GetCustomizeButton()->GetPopupOpen());
    ::SendMessageA(hRibbon, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(m_pRibbon->GetSelectedTab(), m_pInsert);
}

// With tips that carry a placement (the extended record), a control of a
// group is a tool as wide as the groups, its tip placed below them.
TEST_F(RibbonBarTest, AGroupControlsTipShowsBelowTheGroups)
{
    CXTPRibbonCommandGroup* pClipboard = m_pHome->GetGroups()->GetAt(0);
    CXTPControl* pCut = pClipboard->GetAt(1);
    pCut->SetTooltip("Cut the selection");
    XTP_TOOLTIP_CONTEXT context;
    TTTOOLINFOA tipInfo = {};
    tipInfo.cbSize = TTTOOLINFOA_V2_SIZE;
    tipInfo.lParam = reinterpret_cast<LPARAM>(&context);
    ASSERT_NE(m_pRibbon->OnToolHitTest(pCut->GetRect().CenterPoint(), &tipInfo), -1);
    EXPECT_EQ(CRect(tipInfo.rect), m_pRibbon->GetGroupsRect());
    EXPECT_EQ(context.rcExclude, m_pRibbon->GetGroupsRect());
    ::free(tipInfo.lpszText);

    // A plain record keeps the control's own rectangle.
    TTTOOLINFOA plainInfo = {};
    plainInfo.cbSize = sizeof(plainInfo);
    ASSERT_NE(m_pRibbon->OnToolHitTest(pCut->GetRect().CenterPoint(), &plainInfo), -1);
    EXPECT_EQ(CRect(plainInfo.rect), pCut->GetRect());
    ::free(plainInfo.lpszText);
}

// The command state comes with the layout: a newly selected tab's controls
// and a control just put on the quick-access bar show it at once, before the
// next idle pass (here none has a handler, so each is disabled).
TEST_F(RibbonBarTest, ControlsBroughtIntoViewTakeTheirCommandStateAtOnce)
{
    // Shown once and hidden again, the Insert tab's controls keep the state
    // they were given while hidden.
    ClickTab(m_pInsert);
    ClickTab(m_pHome);
    CXTPControl* pSmall = m_pInsert->GetGroups()->GetAt(0)->GetAt(1);
    pSmall->SetEnabled(TRUE);
    const CPoint pt = m_pInsert->GetRect().CenterPoint();
    ::SendMessageA(m_pRibbon->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    ASSERT_EQ(m_pRibbon->GetSelectedTab(), m_pInsert);
    EXPECT_FALSE(pSmall->GetEnabled());
    ::SendMessageA(m_pRibbon->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));

    CXTPControl* pQuick = m_pRibbon->GetQuickAccessControls()->Append(NewButton(57610, "Quick"));
    EXPECT_FALSE(pQuick->GetEnabled());
}

// A tab as an accessible child: its location is its rectangle on the screen;
// a hit test inside the strip names the tab under the point (0 between two
// tabs), outside the strip it answers S_FALSE.
TEST_F(RibbonBarTest, ATabIsLocatedAndHitTestedAsAnAccessibleChild)
{
    CXTPRibbonControlTab* pStrip = m_pRibbon->GetControlTab();
    VARIANT insert = {};
    insert.vt = VT_I4;
    insert.lVal = 2;
    long x = 0, y = 0, cx = 0, cy = 0;
    ASSERT_EQ(pStrip->AccessibleLocation(&x, &y, &cx, &cy, insert), S_OK);
    CRect rcInsert = m_pInsert->GetRect();
    ::MapWindowPoints(m_pRibbon->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcInsert), 2);
    EXPECT_EQ(CRect(x, y, x + cx, y + cy), rcInsert);
    VARIANT outside = insert;
    outside.lVal = 9;
    EXPECT_EQ(pStrip->AccessibleLocation(&x, &y, &cx, &cy, outside), E_INVALIDARG);

    auto screen = [this](CPoint pt) {
        ::ClientToScreen(m_pRibbon->GetSafeHwnd(), &pt);
        return pt;
    };
    struct Case
    {
        const char* where;
        CPoint pt;
        HRESULT hr;
        long nChild;
    };
    const CRect rcStrip = m_pRibbon->GetTabControlRect();
    const Case cases[] = {
        {"on Insert", screen(m_pInsert->GetRect().CenterPoint()), S_OK, 2},
        {"between Home and Insert", screen(CPoint(m_pHome->GetRect().right + 3, m_pHome->GetRect().CenterPoint().y)),
         S_OK, 0},
        {"in the groups", screen(m_pRibbon->GetGroupsRect().CenterPoint()), S_FALSE, -1},
        {"off the bar", screen(CPoint(rcStrip.left, -200)), S_FALSE, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.where);
        VARIANT child = {};
        EXPECT_EQ(pStrip->AccessibleHitTest(c.pt.x, c.pt.y, &child), c.hr);
        if (c.nChild >= 0)
        {
            EXPECT_EQ(child.vt, VT_I4);
            EXPECT_EQ(child.lVal, c.nChild);
        }
    }
}

// Only the quick-access controls are stored with the ribbon: a layout
// collects the bar and their popup bars, not those of the groups' controls.
TEST_F(RibbonBarTest, TheLayoutCollectsOnlyTheQuickAccessControlsPopups)
{
    CXTPControlPopup* pQuickPopup = new CXTPControlPopup();
    pQuickPopup->SetID(57620);
    CXTPPopupBar* pQuickBar = CXTPPopupBar::CreatePopupBar(m_pBars);
    pQuickPopup->SetCommandBar(pQuickBar);
    m_pRibbon->GetQuickAccessControls()->Append(pQuickPopup);
    CXTPControlPopup* pGroupPopup = new CXTPControlPopup();
    pGroupPopup->SetID(130);
    CXTPPopupBar* pGroupBar = CXTPPopupBar::CreatePopupBar(m_pBars);
    pGroupPopup->SetCommandBar(pGroupBar);
    m_pHome->GetGroups()->GetAt(0)->Add(pGroupPopup);
    CXTPCommandBarList* pList = new CXTPCommandBarList();
    m_pRibbon->CollectCommandBars(pList, nullptr);
    EXPECT_TRUE(pList->Contains(m_pRibbon));
    EXPECT_TRUE(pList->Contains(pQuickBar));
    EXPECT_FALSE(pList->Contains(pGroupBar));
    pList->InternalRelease();
    pQuickBar->InternalRelease();
    pGroupBar->InternalRelease();
}

// A tab keeps the id it was inserted with.
TEST_F(RibbonBarTest, ATabKeepsTheIdItWasInsertedWith)
{
    EXPECT_EQ(m_pRibbon->InsertTab(3, "&View", 77)->GetID(), 77);
    EXPECT_EQ(m_pHome->GetID(), 0);
}

// While tracking, the context-menu key opens the selected control's context
// menu at the control's top-left corner.
TEST_F(RibbonRealInputTest, TheContextMenuKeyOpensTheSelectedControlsMenuWhileTracking)
{
    CXTPControl* pQuick = m_pRibbon->GetQuickAccessControls()->GetAt(0);
    m_pRibbon->SetTrackingMode(TRUE, FALSE, TRUE);
    m_pRibbon->SetSelected(pQuick->GetIndex(), TRUE);
    ASSERT_TRUE(m_pRibbon->IsTrackingMode());
    CRect rcMenu;
    bool bRemoveOffered = false;
    InputScript script(m_pBars);
    script
        .Then([] { return ShownContextMenu() != nullptr; },
              [&] {
                  CXTPPopupBar* pMenu = ShownContextMenu();
                  bRemoveOffered = MenuItem(pMenu, XTP_ID_RIBBONCUSTOMIZE_REMOVE)->IsVisible() != FALSE;
                  ::GetWindowRect(pMenu->GetSafeHwnd(), &rcMenu);
                  TypeKeys({VK_ESCAPE});
              })
        .Then(NoPopupShown, [] {});
    ::PostMessageA(*m_pFrame, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_pRibbon->GetSafeHwnd()), -1);
    ASSERT_TRUE(script.Run()) << script.StepsRun();
    EXPECT_TRUE(bRemoveOffered) << "the quick-access control's menu";
    EXPECT_EQ(rcMenu.TopLeft(), OnScreen(pQuick->GetRect().TopLeft()));
    m_pBars->CloseAllPopups();
    PumpUntilIdle();
}

// Under an open popup the tab strip does not follow the mouse.
TEST_F(RibbonRealInputTest, TheTabStripDoesNotHotTrackUnderAnOpenPopup)
{
    CXTPRibbonControlTab* pStrip = m_pRibbon->GetControlTab();
    const CPoint ptInsert = m_pInsert->GetRect().CenterPoint();
    pStrip->PerformMouseMove(m_pRibbon->GetSafeHwnd(), ptInsert);
    EXPECT_TRUE(m_pInsert->IsHighlighted());
    pStrip->ClearHotItem();
    ASSERT_TRUE(m_pRibbon->SetPopuped(m_pRibbon->GetCustomizeButton()->GetIndex()));
    PumpUntilIdle();
    ASSERT_GT(GetMouseTracker()->GetTrackedCount(), 0);
    EXPECT_TRUE(pStrip->IsMouseLocked());
    pStrip->PerformMouseMove(m_pRibbon->GetSafeHwnd(), ptInsert);
    EXPECT_FALSE(m_pInsert->IsHighlighted());
    m_pBars->CloseAllPopups();
    PumpUntilIdle();
    EXPECT_FALSE(pStrip->IsMouseLocked());
}

namespace
{
// The ribbon's theme, counting how often the tab-group headers are drawn.
class CHeaderCountingTheme : public CXTPRibbonSkinTheme
{
public:
    void DrawContextHeaders(CDC* pDC, CXTPCommandBar* pBar,
                            const std::vector<XTPRibbonTabGroupHeader*>& headers) override
    {
        ++m_nDrawn;
        CXTPRibbonSkinTheme::DrawContextHeaders(pDC, pBar, headers);
    }
    int m_nDrawn = 0;
};
}  // namespace

// One paint of the ribbon draws the tab-group headers once, with the caption
// of the frame helper or the ribbon's own caption row.
TEST_F(RibbonBarTest, OnePaintDrawsTheTabGroupHeadersOnce)
{
    CHeaderCountingTheme* pTheme = new CHeaderCountingTheme();
    pTheme->RefreshMetrics();
    m_pRibbon->SetPaintManager(pTheme);
    Settle();
    ASSERT_EQ(m_pRibbon->GetTabGroupHeaders().size(), 1u);
    CRect rc = RibbonClient(m_pRibbon);
    CClientDC dc(m_pRibbon);
    for (BOOL bHelper : {FALSE, TRUE})
    {
        SCOPED_TRACE(bHelper ? "frame helper" : "caption row");
        m_pRibbon->EnableFrameTheme(bHelper);
        Settle();
        rc = RibbonClient(m_pRibbon);
        pTheme->m_nDrawn = 0;
        m_pRibbon->DrawCommandBar(&dc, rc);
        EXPECT_EQ(pTheme->m_nDrawn, 1);
    }
    m_pRibbon->EnableFrameTheme(FALSE);
    Settle();
}
