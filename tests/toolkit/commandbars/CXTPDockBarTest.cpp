#include "CXTPDockBar.h"

#include "CXTPCommandBars.h"
#include "CXTPGradientTheme.h"
#include "CXTPMenuBar.h"
#include "CXTPToolBar.h"
#include "CommandBarsFrameFixture.h"
#include "FrameworkTestHelpers.h"
#include "ThemeTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

// The Standard toolbar's row in the top dock bar with a second toolbar
// dropped into it.
class DockBarRowTest : public CommandBarsFrameTest
{
protected:
    void SetUp() override
    {
        CommandBarsFrameTest::SetUp();
        m_pTop = m_pBars->GetDockBar(xtpBarTop);
        m_pSecond = m_pBars->Add("Second", xtpBarTop);
        ASSERT_NE(m_pSecond, nullptr);
        const UINT ids[] = {kNew, kOpen, kSave, 0, kCut};
        m_pSecond->SetButtons(ids, 5);
    }
    // Drops the second bar into the Standard toolbar's row, its left edge
    // at x in the dock bar.
    void DropAt(int x)
    {
        CRect rc = WindowOf(m_pToolBar);
        const CPoint ptDock = WindowOf(m_pTop).TopLeft();
        rc.OffsetRect(ptDock.x + x - rc.left, 1);
        m_pBars->DockCommandBar(m_pSecond, rc, m_pTop);
        Settle();
    }
    int LeftInDock(CXTPToolBar* pBar) const { return WindowOf(pBar).left - WindowOf(m_pTop).left; }

    CXTPDockBar* m_pTop = nullptr;
    CXTPToolBar* m_pSecond = nullptr;
};

TEST_F(DockBarRowTest, ABarStaysWhereItWasDroppedWhenTheRowHasRoom)
{
    DropAt(420);
    ASSERT_EQ(m_pTop->FindRow(m_pSecond), m_pTop->FindRow(m_pToolBar));
    EXPECT_EQ(LeftInDock(m_pSecond), 420);
    EXPECT_EQ(LeftInDock(m_pToolBar), 0);
    // Dropped over the Standard toolbar it moves on to its end.
    DropAt(10);
    EXPECT_EQ(LeftInDock(m_pSecond), WindowOf(m_pToolBar).right - WindowOf(m_pTop).left);
}

TEST_F(DockBarRowTest, ARowTooShortForTheMinimaSendsItsLastBarToAFurtherLine)
{
    // A bar that cannot hide its controls needs the whole row at least.
    m_pSecond->SetFlags(0, 0x20);
    DropAt(420);
    const int nRowHeight = WindowOf(m_pToolBar).Height();
    const int nMenuHeight = WindowOf(m_pMenuBar).Height();
    ::SetWindowPos(*m_pFrame, nullptr, 0, 0, 250, 300, SWP_NOMOVE | SWP_NOZORDER);
    Settle();
    // The stored rows stay; the second bar is laid out on a line below.
    EXPECT_EQ(m_pTop->GetRowCount(), 2);
    EXPECT_EQ(m_pTop->FindRow(m_pSecond), m_pTop->FindRow(m_pToolBar));
    EXPECT_EQ(WindowOf(m_pSecond).top, WindowOf(m_pToolBar).bottom);
    EXPECT_EQ(WindowOf(m_pTop).Height(), nMenuHeight + 2 * nRowHeight);
    // Room again: both share the row, the second back at its place.
    ::SetWindowPos(*m_pFrame, nullptr, 0, 0, 640, 300, SWP_NOMOVE | SWP_NOZORDER);
    Settle();
    EXPECT_EQ(WindowOf(m_pSecond).top, WindowOf(m_pToolBar).top);
    EXPECT_EQ(LeftInDock(m_pSecond), 420);
    EXPECT_EQ(WindowOf(m_pTop).Height(), nMenuHeight + nRowHeight);
}

TEST_F(DockBarRowTest, TheEmptyTopDockBesideAWholeRowMenuBarBelongsToTheFrame)
{
    const CRect rcTop = WindowOf(m_pTop);
    const CPoint ptEmpty(rcTop.right - 5, WindowOf(m_pToolBar).CenterPoint().y);
    auto hitTest = [&ptEmpty](CWnd* pWnd) {
        return ::SendMessageA(pWnd->GetSafeHwnd(), WM_NCHITTEST, 0, MAKELPARAM(ptEmpty.x, ptEmpty.y));
    };
    EXPECT_EQ(hitTest(m_pTop), HTTRANSPARENT);
    // A menu bar that shares its row leaves the dock bar its own clicks.
    m_pMenuBar->SetFlags(0, 0x40);
    EXPECT_EQ(hitTest(m_pTop), HTCLIENT);
    m_pMenuBar->SetFlags(0x40);
    // Other dock bars answer for themselves.
    m_pBars->DockCommandBar(m_pSecond, xtpBarLeft);
    Settle();
    CXTPDockBar* pLeft = m_pBars->GetDockBar(xtpBarLeft);
    const CPoint ptLeft = WindowOf(pLeft).CenterPoint();
    EXPECT_NE(::SendMessageA(pLeft->GetSafeHwnd(), WM_NCHITTEST, 0, MAKELPARAM(ptLeft.x, ptLeft.y)), HTTRANSPARENT);
}

TEST_F(DockBarRowTest, PrintingTheDockBarWithItsChildrenDrawsEveryBarAtItsPlace)
{
    DropAt(420);
    const CRect rcTop = WindowOf(m_pTop);
    CDibSurface surface(rcTop.Width(), rcTop.Height(), RGB(255, 0, 255));
    ::SendMessageA(m_pTop->GetSafeHwnd(), WM_PRINT, reinterpret_cast<WPARAM>(surface.DC()->GetSafeHdc()),
                   PRF_CLIENT | PRF_CHILDREN);
    surface.WritePng("commandbars-dock-bar-printed.png");
    for (CXTPToolBar* pBar : {static_cast<CXTPToolBar*>(m_pMenuBar), m_pToolBar, m_pSecond})
    {
        SCOPED_TRACE(pBar->GetTitle());
        const CRect rc = WindowOf(pBar);
        CDibSurface own(rc.Width(), rc.Height(), RGB(255, 0, 255));
        PrintBar(pBar, own);
        const CPoint at(rc.left - rcTop.left, rc.top - rcTop.top);
        // The bar's top-left pixels and the middle of its first button.
        for (CPoint pt : {CPoint(1, 1), CPoint(rc.Width() / 2, 1), pBar->GetControl(0)->GetRect().CenterPoint()})
            EXPECT_EQ(surface.Pixel(at.x + pt.x, at.y + pt.y), own.Pixel(pt.x, pt.y)) << pt.x << "," << pt.y;
    }
    // Without the children flag only the dock bar's own fill.
    CDibSurface alone(rcTop.Width(), rcTop.Height(), RGB(255, 0, 255));
    ::SendMessageA(m_pTop->GetSafeHwnd(), WM_PRINT, reinterpret_cast<WPARAM>(alone.DC()->GetSafeHdc()), PRF_CLIENT);
    CPoint ptButton = m_pToolBar->GetControl(0)->GetRect().CenterPoint();
    ptButton.Offset(WindowOf(m_pToolBar).left - rcTop.left, WindowOf(m_pToolBar).top - rcTop.top);
    EXPECT_NE(alone.Pixel(ptButton.x, ptButton.y), surface.Pixel(ptButton.x, ptButton.y));
}

TEST_F(DockBarRowTest, ADroppedBarJoinsTheRowAtItsCentreOrOpensARowOnTheEdgeBetweenRows)
{
    // Rows: the menu bar, Standard, Second.
    ASSERT_EQ(m_pTop->GetRowCount(), 3);
    CXTPToolBar* pThird = m_pBars->Add("Third", xtpBarTop);
    ASSERT_NE(pThird, nullptr);
    const UINT ids[] = {kSave};
    pThird->SetButtons(ids, 1);
    Settle();
    ASSERT_EQ(m_pTop->GetRowCount(), 4);
    struct Case
    {
        const char* name;
        std::function<int()> centreY;  // on the screen
        CXTPToolBar* pRowMate;         // the bar whose row it joins, or none
        int nRows;
    };
    const Case cases[] = {
        {"the middle of Standard's row", [this] { return WindowOf(m_pToolBar).CenterPoint().y; }, m_pToolBar, 3},
        {"the edge between Standard's and Second's rows", [this] { return WindowOf(m_pToolBar).bottom; }, nullptr, 4},
        {"the menu bar's row, which it takes whole", [this] { return WindowOf(m_pMenuBar).CenterPoint().y; },
         m_pToolBar, 3},
        {"below every row", [this] { return WindowOf(m_pTop).bottom + 5; }, nullptr, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int y = c.centreY();
        const int x = WindowOf(m_pTop).left + 300;
        m_pBars->DockCommandBar(pThird, CRect(x, y - 1, x + 2, y + 1), m_pTop);
        Settle();
        EXPECT_EQ(m_pTop->GetRowCount(), c.nRows);
        EXPECT_EQ(m_pTop->GetRow(m_pTop->FindRow(m_pMenuBar)).size(), 1u);
        if (c.pRowMate)
        {
            EXPECT_EQ(m_pTop->FindRow(pThird), m_pTop->FindRow(c.pRowMate));
            EXPECT_EQ(m_pTop->GetRow(m_pTop->FindRow(pThird)).front(), pThird);  // at the row's start
            EXPECT_EQ(WindowOf(pThird).top, WindowOf(c.pRowMate).top);
        }
        else
        {
            EXPECT_EQ(m_pTop->GetRow(m_pTop->FindRow(pThird)).size(), 1u);
        }
        // Back to a last row of its own for the next case.
        m_pBars->DockCommandBar(pThird, CRect(x, WindowOf(m_pTop).bottom + 5, x + 2, WindowOf(m_pTop).bottom + 7),
                                m_pTop);
        Settle();
    }
    // On the edge: between the two rows, in order.
    const int yEdge = WindowOf(m_pToolBar).bottom;
    m_pBars->DockCommandBar(pThird, CRect(10, yEdge - 1, 12, yEdge + 1), m_pTop);
    Settle();
    EXPECT_EQ(m_pTop->FindRow(pThird), m_pTop->FindRow(m_pToolBar) + 1);
    EXPECT_EQ(m_pTop->FindRow(m_pSecond), m_pTop->FindRow(pThird) + 1);
}

TEST_F(DockBarRowTest, EachDockBarIsNamedAndStyledForItsSide)
{
    const struct
    {
        int nSide;
        const char* lpszName;
        DWORD dwBarStyle;
    } sides[] = {{xtpBarTop, "xtpBarTop", 0x2800}, {xtpBarBottom, "xtpBarBottom", 0x8200},
                 {xtpBarLeft, "xtpBarLeft", 0x1400}, {xtpBarRight, "xtpBarRight", 0x4100}};
    for (const auto& side : sides)
    {
        SCOPED_TRACE(side.lpszName);
        CXTPDockBar* pDockBar = m_pBars->GetDockBar(side.nSide);
        ASSERT_NE(pDockBar, nullptr);
        char szName[32] = {};
        ::GetWindowTextA(pDockBar->GetSafeHwnd(), szName, sizeof(szName));
        EXPECT_STREQ(szName, side.lpszName);
        EXPECT_EQ(::GetWindowLongA(pDockBar->GetSafeHwnd(), GWL_STYLE) & 0xFFFF, static_cast<LONG>(side.dwBarStyle));
        EXPECT_EQ(pDockBar->GetPosition(), side.nSide);
    }
    // The side follows the style bits, the top and bottom ones first.
    EXPECT_EQ(CXTPDockBar::SideOfStyle(0x0800), xtpBarTop);
    EXPECT_EQ(CXTPDockBar::SideOfStyle(0x0200 | 0x1000), xtpBarBottom);
    EXPECT_EQ(CXTPDockBar::SideOfStyle(0x0400), xtpBarLeft);
    EXPECT_EQ(CXTPDockBar::SideOfStyle(0x0100), xtpBarRight);
}

// In the application's theme the dock gradient runs across the whole dock
// bar and on behind the bars in it; the right dock bar takes its end colour.
TEST_F(DockBarRowTest, TheDockGradientSpansTheDockBarAndTheRightOneIsPlain)
{
    CXTPGradientTheme* pTheme = dynamic_cast<CXTPGradientTheme*>(m_pBars->GetPaintManager());
    ASSERT_NE(pTheme, nullptr);
    const COLORREF clrStart = pTheme->dockBarGradient.clrStart, clrEnd = pTheme->dockBarGradient.clrEnd;
    ASSERT_GT(Distance(clrStart, clrEnd), 12);
    DropAt(420);
    CXTPToolBar* pSide[2] = {};
    for (int nSide : {xtpBarLeft, xtpBarRight})
    {
        pSide[nSide - xtpBarLeft] = m_pBars->Add("Side", nSide);
        const UINT ids[] = {kNew, kOpen};
        pSide[nSide - xtpBarLeft]->SetButtons(ids, 2);
    }
    Settle();
    auto print = [](CWnd* pWnd, CDibSurface& surface) {
        ::SendMessageA(pWnd->GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface.DC()->GetSafeHdc()),
                       PRF_CLIENT);
    };
    // The dock bars themselves.
    CXTPDockBar* pLeftDock = m_pBars->GetDockBar(xtpBarLeft);
    CXTPDockBar* pRightDock = m_pBars->GetDockBar(xtpBarRight);
    const CRect rcLeftDock = ClientOf(pLeftDock), rcRightDock = ClientOf(pRightDock), rcTop = ClientOf(m_pTop);
    ASSERT_GT(rcRightDock.Width(), 0);
    CDibSurface leftDock(rcLeftDock.Width(), rcLeftDock.Height(), RGB(255, 0, 255));
    CDibSurface rightDock(rcRightDock.Width(), rcRightDock.Height(), RGB(255, 0, 255));
    CDibSurface topDock(rcTop.Width(), rcTop.Height(), RGB(255, 0, 255));
    print(pLeftDock, leftDock);
    print(pRightDock, rightDock);
    print(m_pTop, topDock);
    for (CPoint pt : {CPoint(0, 0), CPoint(rcRightDock.Width() - 1, rcRightDock.Height() / 2)})
        EXPECT_EQ(ColorText(rightDock.Pixel(pt.x, pt.y)), ColorText(clrEnd)) << pt.x << "," << pt.y;
    EXPECT_LE(Distance(leftDock.Pixel(0, 0), clrStart), 3);
    EXPECT_LE(Distance(topDock.Pixel(0, 0), clrStart), 3);

    // A bar of the top dock shows the dock bar's gradient where it stands:
    // its three leftmost columns are the dock's background.
    const CRect rcSecond = WindowOf(m_pSecond);
    CDibSurface second(rcSecond.Width(), rcSecond.Height(), RGB(255, 0, 255));
    PrintBar(m_pSecond, second);
    const int yMid = rcSecond.Height() / 2;
    // (The gradient is drawn in steps: a neighbour's shade may differ by one.)
    EXPECT_LE(Distance(second.Pixel(1, yMid),
                       topDock.Pixel(rcSecond.left - WindowOf(m_pTop).left + 1, rcSecond.top - WindowOf(m_pTop).top + yMid)),
              3);
    // Bars of the side dock bars: their top three rows are the background,
    // the left dock's gradient there and the right dock's end colour.
    for (int i = 0; i < 2; i++)
    {
        SCOPED_TRACE(i == 0 ? "left" : "right");
        const CRect rc = WindowOf(pSide[i]);
        CDibSurface bar(rc.Width(), rc.Height(), RGB(255, 0, 255));
        PrintBar(pSide[i], bar);
        const CPoint pt(rc.Width() / 2, 1);
        const COLORREF clrExpected =
            i == 1 ? clrEnd
                   : leftDock.Pixel(rc.left - WindowOf(pLeftDock).left + pt.x, rc.top - WindowOf(pLeftDock).top + pt.y);
        EXPECT_LE(Distance(bar.Pixel(pt.x, pt.y), clrExpected), i == 1 ? 0 : 3)
            << ColorText(bar.Pixel(pt.x, pt.y)) << " " << ColorText(clrExpected);
    }
}

} // namespace
