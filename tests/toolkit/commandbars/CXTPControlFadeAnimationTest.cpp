#include "CXTPControlFadeAnimation.h"

#include "CXTPCommandBars.h"
#include "CXTPControl.h"
#include "CXTPControls.h"
#include "CXTPToolBar.h"
#include "CommandBarsFrameFixture.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

namespace
{

// The fades are stepped here by calling the timer's handler: no message is
// dispatched between the steps, so the timer itself never runs.
class FadeAnimationTest : public CommandBarsFrameTest
{
protected:
    void SetUp() override
    {
        CommandBarsFrameTest::SetUp();
        SendMouse(MOUSEEVENTF_MOVE, 1, ::GetSystemMetrics(SM_CYSCREEN) - 2);
        m_pNew = m_pToolBar->GetControls()->FindControl(kNew);
        m_pAnimation = m_pToolBar->GetAnimation();
    }
    // Paints the bar now so that its back buffer holds what it shows.
    void PaintNow()
    {
        ::RedrawWindow(m_pToolBar->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    // A pixel of the button's highlight area as the screen shows it.
    COLORREF ButtonPixel() const
    {
        const CRect rc = m_pNew->GetRect();
        HDC hDC = ::GetDC(m_pToolBar->GetSafeHwnd());
        const COLORREF clr = ::GetPixel(hDC, rc.left + 2, rc.top + 2);
        ::ReleaseDC(m_pToolBar->GetSafeHwnd(), hDC);
        return clr;
    }

    CXTPControl* m_pNew = nullptr;
    CXTPControlFadeAnimation* m_pAnimation = nullptr;
};

TEST_F(FadeAnimationTest, AHighlightFadesOutInFiveStepsAndEndsOnTheNewLook)
{
    m_pToolBar->EnableAnimation(TRUE);
    m_pToolBar->SetSelected(-1);
    PaintNow();
    ASSERT_TRUE(m_pAnimation->HasBuffer());
    const COLORREF clrNormal = ButtonPixel();

    // Becoming hot is drawn at once.
    m_pToolBar->SetSelected(m_pNew->GetIndex());
    EXPECT_EQ(m_pAnimation->GetFrameCount(), 0);
    const COLORREF clrHot = ButtonPixel();
    ASSERT_NE(clrHot, clrNormal);

    // Going back fades: the first step is drawn at once, mostly the old look.
    m_pToolBar->SetSelected(-1);
    EXPECT_EQ(m_pAnimation->GetFrameCount(), 1);
    EXPECT_TRUE(m_pAnimation->IsTimerOn());
    const COLORREF clrStep1 = ButtonPixel();
    const int a = 42;  // the first step's weight of the new look: 1 x 255 / 6
    EXPECT_NEAR(GetRValue(clrStep1), (GetRValue(clrNormal) * a + GetRValue(clrHot) * (255 - a)) >> 8, 1);
    EXPECT_NEAR(GetBValue(clrStep1), (GetBValue(clrNormal) * a + GetBValue(clrHot) * (255 - a)) >> 8, 1);

    for (int nTick = 0; nTick < 4; ++nTick)
    {
        m_pAnimation->OnTimer();
        EXPECT_EQ(m_pAnimation->GetFrameCount(), 1) << nTick;
    }
    EXPECT_NE(ButtonPixel(), clrNormal);
    m_pAnimation->OnTimer();
    EXPECT_EQ(m_pAnimation->GetFrameCount(), 0);
    EXPECT_FALSE(m_pAnimation->IsTimerOn());
    EXPECT_EQ(ButtonPixel(), clrNormal);
}

TEST_F(FadeAnimationTest, RedrawsThatChangeNothingOrCoverAFadeStopIt)
{
    m_pToolBar->EnableAnimation(TRUE);
    m_pToolBar->SetSelected(-1);
    PaintNow();
    const CRect rcButton = m_pNew->GetRect();

    // No pixel changes: no fade, no timer.
    m_pToolBar->Redraw(rcButton, TRUE);
    EXPECT_EQ(m_pAnimation->GetFrameCount(), 0);
    EXPECT_FALSE(m_pAnimation->IsTimerOn());

    // A plain redraw that covers the fading rectangle cancels the fade; one
    // that only overlaps it leaves it running.
    struct Case
    {
        CRect rcPlain;
        int nFramesAfter;
    };
    const Case cases[] = {
        {CRect(rcButton.left - 1, rcButton.top - 1, rcButton.right + 1, rcButton.bottom + 1), 0},
        {CRect(rcButton.left, rcButton.top, rcButton.left + 4, rcButton.bottom), 1},
    };
    for (const Case& c : cases)
    {
        m_pToolBar->SetSelected(m_pNew->GetIndex());
        m_pToolBar->SetSelected(-1);
        ASSERT_EQ(m_pAnimation->GetFrameCount(), 1);
        m_pToolBar->Redraw(c.rcPlain, FALSE);
        EXPECT_EQ(m_pAnimation->GetFrameCount(), c.nFramesAfter) << RectText(c.rcPlain);
        m_pAnimation->RemoveAll();
    }
    EXPECT_FALSE(m_pAnimation->IsTimerOn());
}

TEST_F(FadeAnimationTest, WithoutFadingThereIsNoBufferAndResizingDropsIt)
{
    // Fading is off by default: painting goes straight through a double
    // buffer and redraws keep no frame.
    EXPECT_FALSE(m_pToolBar->IsAnimationEnabled());
    PaintNow();
    EXPECT_FALSE(m_pAnimation->HasBuffer());
    m_pToolBar->SetSelected(m_pNew->GetIndex());
    m_pToolBar->SetSelected(-1);
    EXPECT_EQ(m_pAnimation->GetFrameCount(), 0);
    EXPECT_FALSE(m_pAnimation->IsTimerOn());

    m_pToolBar->EnableAnimation(TRUE);
    PaintNow();
    EXPECT_TRUE(m_pAnimation->HasBuffer());
    CRect rc = WindowOf(m_pToolBar);
    ::SetWindowPos(m_pToolBar->GetSafeHwnd(), nullptr, 0, 0, rc.Width() - 10, rc.Height(),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_FALSE(m_pAnimation->HasBuffer());
    PaintNow();
    EXPECT_TRUE(m_pAnimation->HasBuffer());
}

} // namespace
