#include "CXTPPopupBar.h"

#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPControl.h"
#include "CXTPControlPopup.h"
#include "CXTPControls.h"
#include "CXTPGradientXPSchemeTheme.h"
#include "CXTPMenuBar.h"
#include "CXTPMouseTracker.h"
#include "CXTPToolBar.h"
#include "CommandBarsFrameFixture.h"
#include "FrameworkTestHelpers.h"
#include "ThemeTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The application's theme, recording how the expansion is animated.
class CExpansionRecordingTheme : public CXTPGradientXPSchemeTheme
{
public:
    int AnimateExpansion(CXTPCommandBar* pBar, CDC* pDestDC, CDC* pSrcDC, BOOL bDownward) override
    {
        ++m_nCalls;
        m_bDownward = bDownward;
        ::GetWindowRect(pBar->GetSafeHwnd(), &m_rcWindow);
        m_bVisible = ::IsWindowVisible(pBar->GetSafeHwnd()) != FALSE;
        for (int i = 0; i < pBar->GetControlCount(); ++i)
            if (pBar->GetControl(i)->IsExpandCandidate() && pBar->GetControl(i)->IsVisible())
                ++m_nGrowing;
        return CXTPGradientXPSchemeTheme::AnimateExpansion(pBar, pDestDC, pSrcDC, bDownward);
    }
    int m_nCalls = 0;
    BOOL m_bDownward = FALSE;
    CRect m_rcWindow;
    bool m_bVisible = false;
    int m_nGrowing = 0;
};

class ExpansionTest : public CommandBarsFrameTest
{
protected:
    void SetUp() override
    {
        CommandBarsFrameTest::SetUp();
        m_pTheme = new CExpansionRecordingTheme;
        m_pTheme->animationDuration = 20;
        m_pBars->SetPaintManager(m_pTheme);
        CXTPCommandBarsOptions* pOptions = m_pBars->GetOptions();
        pOptions->bAlwaysShowFullMenus = FALSE;
        for (UINT nID : {57601u, 57603u})
            pOptions->m_mapHiddenCommands.SetAt(nID, TRUE);
        Settle();
    }
    void TearDown() override
    {
        GetMouseTracker()->CloseAllTrackedPopups();
        CommandBarsFrameTest::TearDown();
    }
    CXTPPopupBar* File() const
    {
        return dynamic_cast<CXTPPopupBar*>(static_cast<CXTPControlPopup*>(m_pMenuBar->GetControl(0))->GetCommandBar());
    }
    CExpansionRecordingTheme* m_pTheme = nullptr;
};

TEST_F(ExpansionTest, AnExpandingMenuGrowsItsHiddenRowsInWhenMenusAnimate)
{
    struct Case
    {
        const char* name;
        int nAnimation;
        bool bAnimates;
    } cases[] = {{"slide", 3, true}, {"fade", 4, true}, {"unfold", 2, true}, {"none", 5, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GetMouseTracker()->CloseAllTrackedPopups();
        m_pBars->GetOptions()->nAnimationType = c.nAnimation;
        m_pTheme->m_nCalls = 0;
        m_pTheme->m_nGrowing = 0;
        CXTPPopupBar* pFile = File();
        ASSERT_TRUE(m_pMenuBar->SetPopuped(0, TRUE));
        ASSERT_TRUE(pFile->IsVisible());
        ASSERT_TRUE(pFile->HasHiddenCommands());
        CRect rcCollapsed;
        ::GetWindowRect(pFile->GetSafeHwnd(), &rcCollapsed);

        pFile->ExpandBar();
        CRect rcExpanded;
        ::GetWindowRect(pFile->GetSafeHwnd(), &rcExpanded);
        EXPECT_TRUE(pFile->IsExpanded());
        EXPECT_GT(rcExpanded.Height(), rcCollapsed.Height());
        EXPECT_TRUE(pFile->IsVisible());
        EXPECT_EQ(m_pTheme->m_nCalls, c.bAnimates ? 1 : 0);
        if (c.bAnimates)
        {
            // The window stood at its new place when the rows grew in: the
            // menu drops below File, so it grew downwards.
            EXPECT_EQ(m_pTheme->m_rcWindow, rcExpanded);
            EXPECT_TRUE(m_pTheme->m_bVisible);
            EXPECT_TRUE(m_pTheme->m_bDownward);
            EXPECT_EQ(m_pTheme->m_nGrowing, 2);  // Open and Save
        }
        if (c.nAnimation == 3)
        {
            PumpFor(50);
            WriteFramePng("commandbars-menu-expanded.png");
        }
        // A second layout of the same size animates nothing.
        pFile->OnRecalcLayout();
        EXPECT_EQ(m_pTheme->m_nCalls, c.bAnimates ? 1 : 0);
    }

    // With the menu bar near the bottom of the screen the menu opens above
    // File and grows upwards: its bottom stays, and the theme is told so.
    GetMouseTracker()->CloseAllTrackedPopups();
    CRect rcWork;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    CRect rcMenuBar = WindowOf(m_pMenuBar);
    CRect rcFrame = WindowOf(m_pFrame);
    ::SetWindowPos(*m_pFrame, nullptr, rcFrame.left, rcWork.bottom - 60 - (rcMenuBar.top - rcFrame.top), 0, 0,
                   SWP_NOZORDER | SWP_NOSIZE);
    Settle();
    rcMenuBar = WindowOf(m_pMenuBar);
    m_pBars->GetOptions()->nAnimationType = 3;
    m_pTheme->m_nCalls = 0;
    m_pTheme->m_nGrowing = 0;
    CXTPPopupBar* pFile = File();
    ASSERT_TRUE(m_pMenuBar->SetPopuped(0, TRUE));
    CRect rcCollapsed;
    ::GetWindowRect(pFile->GetSafeHwnd(), &rcCollapsed);
    ASSERT_LT(rcCollapsed.bottom, rcMenuBar.bottom);  // above File
    pFile->ExpandBar();
    CRect rcExpanded;
    ::GetWindowRect(pFile->GetSafeHwnd(), &rcExpanded);
    EXPECT_EQ(rcExpanded.bottom, rcCollapsed.bottom);
    EXPECT_LT(rcExpanded.top, rcCollapsed.top);
    EXPECT_EQ(m_pTheme->m_nCalls, 1);
    EXPECT_EQ(m_pTheme->m_rcWindow, rcExpanded);
    EXPECT_FALSE(m_pTheme->m_bDownward);
    EXPECT_EQ(m_pTheme->m_nGrowing, 2);
}

// One copy the animation made: where it went and where it came from.
struct CBlt
{
    int yDst, cyDst, ySrc, cySrc;
    bool operator==(const CBlt& o) const
    {
        return yDst == o.yDst && cyDst == o.cyDst && ySrc == o.ySrc && cySrc == o.cySrc;
    }
};

void PrintTo(const CBlt& b, std::ostream* os)
{
    *os << "{" << b.yDst << "+" << b.cyDst << " <- " << b.ySrc << "+" << b.cySrc << "}";
}

int CALLBACK CollectBlts(HDC, HANDLETABLE*, const ENHMETARECORD* pRecord, int, LPARAM lParam)
{
    auto* pBlts = reinterpret_cast<std::vector<CBlt>*>(lParam);
    if (pRecord->iType == EMR_STRETCHBLT)
    {
        const auto* p = reinterpret_cast<const EMRSTRETCHBLT*>(pRecord);
        pBlts->push_back({p->yDest, p->cyDest, p->ySrc, p->cySrc});
    }
    else if (pRecord->iType == EMR_BITBLT)
    {
        const auto* p = reinterpret_cast<const EMRBITBLT*>(pRecord);
        pBlts->push_back({p->yDest, p->cyDest, p->ySrc, p->cyDest});
    }
    return 1;
}

// The copies the theme makes to animate the bar's expansion, recorded in a
// metafile, in two frames.
std::vector<CBlt> RecordExpansion(CXTPPaintManager* pTheme, CXTPCommandBar* pBar, BOOL bDownward)
{
    HDC hScreen = ::GetDC(nullptr);
    HDC hEmf = ::CreateEnhMetaFileA(hScreen, nullptr, nullptr, nullptr);
    HDC hSrc = ::CreateCompatibleDC(hScreen);
    CRect rc;
    ::GetClientRect(pBar->GetSafeHwnd(), &rc);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, rc.Width(), rc.Height());
    HGDIOBJ hOld = ::SelectObject(hSrc, hBitmap);
    ::ReleaseDC(nullptr, hScreen);
    pTheme->AnimateExpansion(pBar, CDC::FromHandle(hEmf), CDC::FromHandle(hSrc), bDownward);
    ::SelectObject(hSrc, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hSrc);
    std::vector<CBlt> blts;
    HENHMETAFILE hMeta = ::CloseEnhMetaFile(hEmf);
    ::EnumEnhMetaFile(nullptr, hMeta, CollectBlts, &blts, nullptr);
    ::DeleteEnhMetaFile(hMeta);
    return blts;
}

// With Open and Save hidden between New and the rest, the hidden run grows
// from half its height to all of it in two frames while the runs around it
// keep their heights; a bar that grew upwards keeps its bottom edge.
TEST_F(ExpansionTest, TheHiddenRunsGrowFromTheEdgeThatStaysPut)
{
    m_pBars->GetOptions()->nAnimationType = 5;
    m_pTheme->animationSteps = 2;
    m_pTheme->animationDuration = 0;
    CXTPPopupBar* pFile = File();
    ASSERT_TRUE(m_pMenuBar->SetPopuped(0, TRUE));
    pFile->ExpandBar();
    ASSERT_TRUE(pFile->IsExpanded());
    // New, then Open and Save hidden, then the rest of the menu shown.
    std::vector<CXTPControl*> shown;
    for (int i = 0; i < pFile->GetControlCount(); ++i)
        if (pFile->GetControl(i)->IsVisible())
            shown.push_back(pFile->GetControl(i));
    ASSERT_GE(shown.size(), 4u);
    ASSERT_EQ(shown[0]->GetID(), static_cast<int>(kNew));
    ASSERT_FALSE(shown[0]->IsExpandCandidate());
    ASSERT_TRUE(shown[1]->IsExpandCandidate());
    ASSERT_TRUE(shown[2]->IsExpandCandidate());
    for (size_t i = 3; i < shown.size(); ++i)
        ASSERT_FALSE(shown[i]->IsExpandCandidate());
    CRect rcClient;
    ::GetClientRect(pFile->GetSafeHwnd(), &rcClient);
    const int nBottom = rcClient.bottom;
    const int nNewBottom = shown[0]->GetRect().bottom;
    const int nOpenTop = shown[1]->GetRect().top;
    const int nSaveBottom = shown[2]->GetRect().bottom;
    const int nRestTop = shown[3]->GetRect().top;

    // Downwards: the top run, the hidden run at half and then all of its
    // height, the bottom run right below it.
    const int hDown = nRestTop - nOpenTop;
    const std::vector<CBlt> down = {
        {0, nOpenTop, 0, nOpenTop},
        {nOpenTop, hDown / 2, nOpenTop, hDown},
        {nOpenTop + hDown / 2, nBottom - nRestTop, nRestTop, nBottom - nRestTop},
        {0, nOpenTop, 0, nOpenTop},
        {nOpenTop, hDown, nOpenTop, hDown},
        {nRestTop, nBottom - nRestTop, nRestTop, nBottom - nRestTop},
    };
    EXPECT_EQ(RecordExpansion(m_pTheme, pFile, TRUE), down);

    // Upwards: the bottom run stays at the bottom, the hidden run above it
    // at half and then all of its height, the top run right above that.
    const int hUp = nSaveBottom - nNewBottom;
    const std::vector<CBlt> up = {
        {nSaveBottom, nBottom - nSaveBottom, nSaveBottom, nBottom - nSaveBottom},
        {nSaveBottom - hUp / 2, hUp / 2, nNewBottom, hUp},
        {nSaveBottom - hUp / 2 - nNewBottom, nNewBottom, 0, nNewBottom},
        {nSaveBottom, nBottom - nSaveBottom, nSaveBottom, nBottom - nSaveBottom},
        {nNewBottom, hUp, nNewBottom, hUp},
        {0, nNewBottom, 0, nNewBottom},
    };
    EXPECT_EQ(RecordExpansion(m_pTheme, pFile, FALSE), up);
}

// The application's theme, recording what the window of an opening popup
// shows when the opening animation starts.
class COpeningRecordingTheme : public CXTPGradientXPSchemeTheme
{
public:
    void AnimatePopupBar(CDC* pDestDC, CDC* pSrcDC, CRect rc, int nKind) override
    {
        if (!m_nCalls++)
        {
            m_clrStart = pDestDC->GetPixel(rc.left + 2, rc.top + rc.Height() / 2);
            m_clrEnd = pSrcDC->GetPixel(rc.left + 2, rc.top + rc.Height() / 2);
        }
        CXTPGradientXPSchemeTheme::AnimatePopupBar(pDestDC, pSrcDC, rc, nKind);
    }
    int m_nCalls = 0;
    COLORREF m_clrStart = CLR_INVALID;
    COLORREF m_clrEnd = CLR_INVALID;
};

LRESULT CALLBACK SolidWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// A popup opening with an animation starts from the screen that was under
// it (here a window of one colour), and ends on the bar as painted.
TEST_F(CommandBarsFrameTest, AnOpeningPopupAnimatesFromTheScreenUnderIt)
{
    const COLORREF kUnder = RGB(20, 140, 60);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = SolidWindowProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "LantroveSolidUnderPopup";
    HBRUSH hBrush = ::CreateSolidBrush(kUnder);
    wc.hbrBackground = hBrush;
    ::RegisterClassA(&wc);
    const CRect rcFrame = WindowOf(m_pFrame);
    const CRect rcUnder(rcFrame.left + 40, rcFrame.top + 60, rcFrame.left + 400, rcFrame.top + 360);
    HWND hUnder = ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, wc.lpszClassName, "",
                                    WS_POPUP | WS_VISIBLE, rcUnder.left, rcUnder.top, rcUnder.Width(),
                                    rcUnder.Height(), nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(hUnder, nullptr);
    ::UpdateWindow(hUnder);
    PumpFor(50);

    COpeningRecordingTheme* pTheme = new COpeningRecordingTheme;
    pTheme->animationDuration = 20;
    m_pBars->SetPaintManager(pTheme);
    m_pBars->GetOptions()->nAnimationType = 4;  // fade
    CXTPPopupBar* pPopup = CXTPPopupBar::CreatePopupBar(m_pBars);
    for (UINT nID : {static_cast<UINT>(kNew), static_cast<UINT>(kSave)})
        pPopup->GetControls()->Add(xtpControlButton, static_cast<int>(nID))->SetCaption("Item");
    ASSERT_TRUE(pPopup->PopupAt(rcUnder.left + 40, rcUnder.top + 40));
    EXPECT_EQ(pTheme->m_nCalls, 1);
    EXPECT_EQ(ColorText(pTheme->m_clrStart), ColorText(kUnder));
    EXPECT_NE(ColorText(pTheme->m_clrEnd), ColorText(kUnder));
    GetMouseTracker()->CloseAllTrackedPopups();
    pPopup->InternalRelease();
    ::DestroyWindow(hUnder);
    ::UnregisterClassA(wc.lpszClassName, wc.hInstance);
    ::DeleteObject(hBrush);
}

TEST_F(ExpansionTest, ARedrawWaitsForTheLastUnlock)
{
    m_pToolBar->LockRedraw();
    m_pToolBar->LockRedraw();
    m_pToolBar->Redraw();
    EXPECT_TRUE(m_pToolBar->GetIdleFlags() & CXTPCommandBar::xtpIdleRedraw);
    m_pToolBar->UnlockRedraw();
    EXPECT_EQ(m_pToolBar->GetRedrawLock(), 1);
    EXPECT_TRUE(m_pToolBar->GetIdleFlags() & CXTPCommandBar::xtpIdleRedraw);
    m_pToolBar->UnlockRedraw();
    EXPECT_EQ(m_pToolBar->GetRedrawLock(), 0);
    EXPECT_FALSE(m_pToolBar->GetIdleFlags() & CXTPCommandBar::xtpIdleRedraw);
    // An unlock too many leaves the lock at 0.
    m_pToolBar->UnlockRedraw();
    EXPECT_EQ(m_pToolBar->GetRedrawLock(), 0);
}

} // namespace
