#include "CXTPDockingPaneTabbedContainer.h"
#include "CXTPDockingPaneTheme.h"
#include "CXTPTabManagerItem.h"
#include "CXTPTabColorSet.h"
#include "CXTPTabPaintManager.h"
#include "DockingTestHelpers.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace
{
class DockingPaintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTestThread();
        // The pointer where an earlier test left it would make buttons hot.
        MovePointerTo(CPoint(::GetSystemMetrics(SM_CXSCREEN) - 2, ::GetSystemMetrics(SM_CYSCREEN) - 2));
        m_pFrame = std::make_unique<CDockingTestFrame>();
        ASSERT_TRUE(m_pFrame->Build(CRect(20, 20, 820, 620)));
        ::SetForegroundWindow(m_pFrame->GetSafeHwnd());
        PumpUntilIdle();
    }
    void TearDown() override
    {
        if (m_pFrame && m_pFrame->GetSafeHwnd())
            m_pFrame->DestroyWindow();
        m_pFrame.reset();
        PumpUntilIdle();
    }
    // What the window shows at a client point.
    static COLORREF PixelAt(CWnd* pWnd, CPoint pt)
    {
        pWnd->RedrawWindow(nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        HDC hDC = ::GetDC(pWnd->GetSafeHwnd());
        const COLORREF clr = ::GetPixel(hDC, pt.x, pt.y);
        ::ReleaseDC(pWnd->GetSafeHwnd(), hDC);
        return clr;
    }

    std::unique_ptr<CDockingTestFrame> m_pFrame;
};
}  // namespace

TEST_F(DockingPaintTest, ThemeNineDrawsActiveAndInactiveCaptionsWithTheirBorder)
{
    auto* pTheme = dynamic_cast<CXTPDockingPaneBorderedCaptionTheme*>(m_pFrame->m_paneManager.GetPaintManager());
    ASSERT_NE(pTheme, nullptr);
    CXTPDockingPaneTabbedContainer* pActive = m_pFrame->ContainerOf(701);
    CXTPDockingPaneTabbedContainer* pInactive = m_pFrame->ContainerOf(702);
    pActive->GetSelected()->SetFocus();
    m_pFrame->m_paneManager.CheckFocus();
    ASSERT_TRUE(pActive->IsActive());
    ASSERT_FALSE(pInactive->IsActive());
    EXPECT_EQ(m_pFrame->m_paneManager.GetActivePane(), pActive->GetSelected());

    const int nMiddle = pTheme->m_nCaptionHeight / 2;
    struct CaptionCase
    {
        const char* name;
        CXTPDockingPaneTabbedContainer* pContainer;
        const CXTPGradientValue* pGradient;
    };
    const CaptionCase cases[] = {{"active", pActive, &pTheme->m_clrActiveCaption},
                                 {"inactive", pInactive, &pTheme->m_clrInactiveCaption}};
    for (const CaptionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const COLORREF clrFace = PixelAt(c.pContainer, CPoint(3, nMiddle));
        EXPECT_TRUE(Between(clrFace, c.pGradient->clrStart, c.pGradient->clrEnd))
            << Hex(clrFace) << " not within " << Hex(c.pGradient->clrStart) << ".." << Hex(c.pGradient->clrEnd);
        // Border on the left and top; the bottom row is still the face.
        EXPECT_EQ(Hex(PixelAt(c.pContainer, CPoint(0, nMiddle))), Hex(pTheme->m_clrCaptionBorder));
        EXPECT_EQ(Hex(PixelAt(c.pContainer, CPoint(10, 0))), Hex(pTheme->m_clrCaptionBorder));
        const COLORREF clrBottom = PixelAt(c.pContainer, CPoint(10, pTheme->m_nCaptionHeight - 1));
        EXPECT_TRUE(Between(clrBottom, c.pGradient->clrStart, c.pGradient->clrEnd)) << Hex(clrBottom);
    }
}

TEST_F(DockingPaintTest, ThemeNineGivesOnlyTheSelectedTabAFace)
{
    CXTPDockingPaneManager& manager = m_pFrame->m_paneManager;
    manager.AttachPane(manager.FindPane(702), manager.FindPane(701));
    m_pFrame->RecalcLayout();
    PumpUntilIdle();
    CXTPDockingPaneTabbedContainer* pContainer = m_pFrame->ContainerOf(701);
    ASSERT_EQ(pContainer, m_pFrame->ContainerOf(702));
    ASSERT_TRUE(pContainer->IsTabsVisible());
    ASSERT_EQ(pContainer->GetItemCount(), 2);
    pContainer->SelectPane(manager.FindPane(701), FALSE, TRUE);
    m_pFrame->RecalcLayout();
    PumpUntilIdle();

    CXTPTabColorSet* pColors = manager.GetPaintManager()->GetTabPaintManager()->GetColorSet();
    const CRect rcSelected = pContainer->GetItem(0)->GetRect();
    const CRect rcNormal = pContainer->GetItem(1)->GetRect();
    ASSERT_TRUE(pContainer->GetItem(0)->IsSelected());
    const CPoint ptSelected(rcSelected.left + 3, rcSelected.CenterPoint().y);
    const CPoint ptNormal(rcNormal.left + 3, rcNormal.CenterPoint().y);
    EXPECT_EQ(Hex(PixelAt(pContainer, ptSelected)), Hex(pColors->m_clrSelectedFace));
    const COLORREF clrNormal = PixelAt(pContainer, ptNormal);
    EXPECT_NE(Hex(clrNormal), Hex(pColors->m_clrSelectedFace));
    EXPECT_TRUE(Between(clrNormal, pColors->m_clrHeaderFace.clrStart, pColors->m_clrHeaderFace.clrEnd))
        << Hex(clrNormal) << " not within the header gradient " << Hex(pColors->m_clrHeaderFace.clrStart) << ".."
        << Hex(pColors->m_clrHeaderFace.clrEnd);
    EXPECT_TRUE(WriteWindowPng(m_pFrame->GetSafeHwnd(), "docking-theme9-tabs.png"));
}

TEST_F(DockingPaintTest, ADisabledPaneDrawsItsCaptionButtonsGreyAndNoneBecomesHot)
{
    CXTPDockingPaneTabbedContainer* pContainer = m_pFrame->ContainerOf(702);
    pContainer->GetSelected()->SetEnabled(PaneEnableWindow);
    pContainer->RedrawWindow();
    CXTPDockingPaneCaptionButton* pClose = pContainer->FindCaptionButton(CaptionButtonClose);
    ASSERT_FALSE(pClose->m_rcButton.IsRectEmpty());
    EXPECT_FALSE(pClose->IsEnabled());
    EXPECT_FALSE(pClose->OnMouseMove(pClose->m_rcButton.CenterPoint()));
    EXPECT_FALSE(pClose->m_bHot);
}

TEST_F(DockingPaintTest, ThemeZeroFillsCaptionsWithTheSystemCaptionColours)
{
    CXTPDockingPaneManager& manager = m_pFrame->m_paneManager;
    manager.SetTheme(0);
    m_pFrame->RecalcLayout();
    PumpUntilIdle();
    CXTPDockingPanePaintManager* pTheme = manager.GetPaintManager();
    CXTPDockingPaneTabbedContainer* pActive = m_pFrame->ContainerOf(701);
    CXTPDockingPaneTabbedContainer* pInactive = m_pFrame->ContainerOf(702);
    pActive->GetSelected()->SetFocus();
    manager.CheckFocus();
    ASSERT_TRUE(pActive->IsActive());
    // The caption starts 2 pixels down and is CaptionHeight - 1 high, on a
    // band of button face.
    const int y = 2 + (pTheme->m_nCaptionHeight - 1) / 2;
    EXPECT_EQ(Hex(PixelAt(pActive, CPoint(2, y))), Hex(pTheme->GetColor(COLOR_ACTIVECAPTION)));
    EXPECT_EQ(Hex(PixelAt(pInactive, CPoint(2, y))), Hex(pTheme->GetColor(COLOR_INACTIVECAPTION)));
    EXPECT_EQ(Hex(PixelAt(pInactive, CPoint(2, 0))), Hex(pTheme->GetColor(COLOR_BTNFACE)));
    // Push-button caption buttons: the close button's face is button face.
    CXTPDockingPaneCaptionButton* pClose = pInactive->FindCaptionButton(CaptionButtonClose);
    ASSERT_FALSE(pClose->m_rcButton.IsRectEmpty());
    EXPECT_EQ(Hex(PixelAt(pInactive, CPoint(pClose->m_rcButton.left + 2, pClose->m_rcButton.bottom - 3))),
              Hex(pTheme->GetColor(COLOR_BTNFACE)));
}

namespace
{
// The tooltip text a window's tool hit test gives at a client point; empty
// when none.
std::string ToolTipAt(const CWnd* pWnd, CPoint pt, INT_PTR* pHit = nullptr)
{
    TTTOOLINFOA ti = {};
    ti.cbSize = TTTOOLINFOA_V1_SIZE;
    const INT_PTR nHit = pWnd->OnToolHitTest(pt, &ti);
    if (pHit)
        *pHit = nHit;
    std::string text;
    if (nHit != -1 && ti.lpszText && ti.lpszText != LPSTR_TEXTCALLBACKA)
    {
        text = ti.lpszText;
        std::free(ti.lpszText);
    }
    return text;
}
}  // namespace

TEST_F(DockingPaintTest, CaptionButtonsAndTabsGiveTheirTooltips)
{
    CXTPDockingPaneManager& manager = m_pFrame->m_paneManager;
    manager.FindPane(702)->SetTitle("Properties\nProps");
    manager.AttachPane(manager.FindPane(702), manager.FindPane(701));
    m_pFrame->RecalcLayout();
    PumpUntilIdle();
    CXTPDockingPaneTabbedContainer* pContainer = m_pFrame->ContainerOf(701);
    pContainer->RedrawWindow();
    const struct
    {
        int nID;
        const char* text;
    } buttons[] = {{CaptionButtonClose, "Close"}, {CaptionButtonAutoHide, "Auto Hide"}, {CaptionButtonMenu, "Menu"}};
    for (const auto& c : buttons)
    {
        SCOPED_TRACE(c.text);
        CXTPDockingPaneCaptionButton* pButton = pContainer->FindCaptionButton(c.nID);
        ASSERT_FALSE(pButton->m_rcButton.IsRectEmpty());
        INT_PTR nHit = -1;
        EXPECT_EQ(ToolTipAt(pContainer, pButton->m_rcButton.CenterPoint(), &nHit), c.text);
        EXPECT_EQ(nHit, c.nID);
    }
    // A tab shows the caption after the newline and the title as its tip.
    ASSERT_EQ(pContainer->GetItemCount(), 2);
    CXTPTabManagerItem* pItem = pContainer->GetItem(1);
    EXPECT_EQ(std::string(pItem->GetCaption()), "Props");
    EXPECT_EQ(ToolTipAt(pContainer, pItem->GetRect().CenterPoint()), "Properties");
}
