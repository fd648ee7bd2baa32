#include "CXTPDockBar.h"

#include "CXTPCommandBars.h"
#include "CXTPMenuBar.h"
#include "CXTPToolBar.h"
#include "CommandBarsFrameFixture.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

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

} // namespace
