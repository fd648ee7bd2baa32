#include "CXTPPropertyGridPaintManager.h"

#include "CXTPColorTable.h"
#include "CXTPPropertyGrid.h"
#include "CXTPPropertyGridInplaceButton.h"
#include "CXTPPropertyGridItem.h"
#include "CXTPPropertyGridView.h"
#include "FrameworkTestHelpers.h"
#include "PropertyGridTestHelpers.h"
#include "PropertyGridTestIds.h"

#include <gtest/gtest.h>

namespace {

class PaintManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateHost(40, 40, 420, 380));
        ASSERT_TRUE(m_grid.Create(CRect(0, 0, 0, 0), &m_host, 0));
        m_grid.SetOwner(&m_host);
        m_grid.SetTheme(6);
        ::SetForegroundWindow(m_host);
        Pump();
    }
    void TearDown() override
    {
        m_grid.DestroyWindow();
        m_host.DestroyWindow();
        Pump();
    }
    void Show()
    {
        m_grid.MoveWindow(CRect(0, 0, 420, 380));
        m_grid.RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        Pump();
    }
    // A point of the view in screen coordinates.
    CPoint ViewPoint(int x, int y)
    {
        CPoint pt(x, y);
        m_grid.GetGridView().ClientToScreen(&pt);
        return pt;
    }
    CXTPPropertyGridItem* Find(UINT nID) { return m_grid.GetGridView().GetCategories()->FindItemById(nID); }

    CTestGridHost m_host;
    CXTPPropertyGrid m_grid;
};

} // namespace

TEST_F(PaintManagerTest, ThemeSixDrawsInThePaintManagersColours)
{
    BuildFieldGrid(m_grid);
    Show();
    CXTPPropertyGridItem* pUnit = Find(IDS_FIELD_UNIT);
    pUnit->Select();
    m_grid.GetGridView().SetFocus();
    Show();
    ASSERT_TRUE(SaveWindowPng(m_grid, LANTROVE_TEST_OUTPUT_DIR "/propertygrid-theme6.png"));

    CXTPPropertyGridPaintManager* pPaintManager = m_grid.GetPaintManager();
    CXTPPropertyGridItemMetrics* pMetrics = pPaintManager->GetItemMetrics();
    // Theme 6 takes colour 30 of the table for category rows and lines,
    // the button text colour for category captions.
    EXPECT_EQ(pPaintManager->GetButtonStyle(), xtpGridButtonsFlat);
    EXPECT_EQ(static_cast<COLORREF>(pMetrics->m_clrLine), GetColorTable()->GetColor(30));
    EXPECT_EQ(static_cast<COLORREF>(pMetrics->m_clrCategoryFore), GetColorTable()->GetColor(COLOR_BTNTEXT));

    CXTPPropertyGridView& view = m_grid.GetGridView();
    CXTPPropertyGridItem* pCategory = view.GetCategories()->GetAt(0);
    CRect rcCategory = pCategory->GetItemRect();
    CRect rcClient;
    view.GetClientRect(&rcClient);
    // The category band, right of its short caption.
    EXPECT_EQ(ScreenPixel(ViewPoint(rcClient.right - 5, rcCategory.CenterPoint().y)),
              static_cast<COLORREF>(pMetrics->m_clrLine));
    // An item's gutter under its category, its value background and its grid line.
    CXTPPropertyGridItem* pName = Find(IDS_FIELD_NAME);
    CRect rcName = pName->GetItemRect();
    EXPECT_EQ(ScreenPixel(ViewPoint(4, rcName.top + 2)), static_cast<COLORREF>(pMetrics->m_clrLine));
    EXPECT_EQ(ScreenPixel(ViewPoint(rcClient.right - 5, rcName.top + 2)), static_cast<COLORREF>(pMetrics->m_clrBack));
    EXPECT_EQ(ScreenPixel(ViewPoint(rcClient.right - 5, rcName.bottom - 1)), static_cast<COLORREF>(pMetrics->m_clrLine));
    EXPECT_EQ(ScreenPixel(ViewPoint(view.GetDividerPos(), rcName.top + 2)), static_cast<COLORREF>(pMetrics->m_clrLine));
    // The selected row's name area, with the focus in the view.
    CRect rcUnit = pUnit->GetItemRect();
    EXPECT_EQ(ScreenPixel(ViewPoint(view.GetDividerPos() - 3, rcUnit.top + 2)), GetColorTable()->GetColor(COLOR_HIGHLIGHT));
    // The flat drop-down button: fill colour 30, frame in the shadow colour.
    CXTPPropertyGridInplaceButton* pButton = pUnit->GetInplaceButtons()->Find(XTP_ID_PROPERTYGRID_COMBOBUTTON);
    ASSERT_NE(pButton, nullptr);
    CRect rcButton = pButton->GetRect();
    EXPECT_EQ(ScreenPixel(ViewPoint(rcButton.left + 2, rcButton.top + 2)), GetColorTable()->GetColor(30));
    EXPECT_EQ(ScreenPixel(ViewPoint(rcButton.left, rcButton.CenterPoint().y)),
              GetColorTable()->GetColor(COLOR_3DSHADOW));
    EXPECT_EQ(ScreenPixel(ViewPoint(rcButton.CenterPoint().x, rcButton.CenterPoint().y)),
              GetColorTable()->GetColor(COLOR_BTNTEXT));  // the triangle
    // The view border and the help pane.
    CRect rcView;
    view.GetWindowRect(&rcView);
    EXPECT_EQ(ScreenPixel(CPoint(rcView.left, rcView.CenterPoint().y)), pPaintManager->m_clrShadow);
    CRect rcGrid;
    m_grid.GetWindowRect(&rcGrid);
    EXPECT_EQ(ScreenPixel(CPoint(rcGrid.right - 4, rcGrid.bottom - 4)), static_cast<COLORREF>(pMetrics->m_clrHelpBack));
    EXPECT_EQ(ScreenPixel(CPoint(rcGrid.right - 1, rcGrid.bottom - 10)), pPaintManager->m_clrShadow);
}

TEST_F(PaintManagerTest, SelectionShowsTheLineColourWithoutTheFocus)
{
    BuildFieldGrid(m_grid);
    Show();
    CXTPPropertyGridItem* pUnit = Find(IDS_FIELD_UNIT);
    pUnit->Select();
    ::SetFocus(m_host);
    Show();
    CRect rcUnit = pUnit->GetItemRect();
    EXPECT_EQ(ScreenPixel(ViewPoint(m_grid.GetGridView().GetDividerPos() - 3, rcUnit.top + 2)),
              static_cast<COLORREF>(m_grid.GetPaintManager()->GetItemMetrics()->m_clrLine));
}

TEST_F(PaintManagerTest, ReadOnlyAndCategoryTextColours)
{
    BuildFieldGrid(m_grid);
    CXTPPropertyGridPaintManager* pPaintManager = m_grid.GetPaintManager();
    CXTPPropertyGridItemMetrics* pMetrics = pPaintManager->GetItemMetrics();
    CXTPPropertyGridItem* pMaxLength = Find(IDS_FIELD_MAXLENGTH);
    CXTPPropertyGridItem* pCategory = m_grid.GetGridView().GetCategories()->GetAt(0);
    EXPECT_EQ(pPaintManager->GetItemTextColor(pMaxLength, TRUE), static_cast<COLORREF>(pMetrics->m_clrReadOnlyFore));
    EXPECT_EQ(pPaintManager->GetItemTextColor(Find(IDS_FIELD_NAME), TRUE), static_cast<COLORREF>(pMetrics->m_clrFore));
    EXPECT_EQ(pPaintManager->GetItemTextColor(pCategory, FALSE), static_cast<COLORREF>(pMetrics->m_clrCategoryFore));
    EXPECT_EQ(pPaintManager->GetItemFont(pCategory, FALSE), &pMetrics->m_fontBold);
    EXPECT_EQ(pPaintManager->GetItemFont(pMaxLength, FALSE), &pMetrics->m_fontNormal);
}

TEST_F(PaintManagerTest, EveryThemeDrawsAndKeepsFontsAndCustomColours)
{
    BuildProjectGrid(m_grid);
    Show();
    HFONT hNormal = static_cast<HFONT>(m_grid.GetPaintManager()->GetItemMetrics()->m_fontNormal.GetSafeHandle());
    ASSERT_NE(hNormal, nullptr);
    m_grid.GetPaintManager()->GetItemMetrics()->m_clrBack.SetCustomValue(RGB(1, 2, 3));
    struct Case
    {
        int nTheme;
        int nButtonStyle;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 0}, {5, 0}, {6, 2}, {7, 1}};
    CXTPPropertyGridItem* pCategory = m_grid.GetGridView().GetCategories()->GetAt(0);
    pCategory->GetChilds()->GetAt(1)->Select();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nTheme);
        m_grid.SetTheme(c.nTheme);
        Show();
        CXTPPropertyGridPaintManager* pPaintManager = m_grid.GetPaintManager();
        EXPECT_EQ(m_grid.GetCurrentTheme(), c.nTheme);
        EXPECT_EQ(pPaintManager->GetButtonStyle(), c.nButtonStyle);
        EXPECT_EQ(pPaintManager->GetItemMetrics()->m_fontNormal.GetSafeHandle(), hNormal);
        // The custom background wins in every theme.
        CRect rcClient;
        m_grid.GetGridView().GetClientRect(&rcClient);
        EXPECT_EQ(ScreenPixel(ViewPoint(rcClient.right - 3, rcClient.bottom - 3)), RGB(1, 2, 3));
    }
    CXTPPropertyGridPaintManager* pBefore = m_grid.GetPaintManager();
    m_grid.SetTheme(12);  // kept as a number, no other change
    EXPECT_EQ(m_grid.GetCurrentTheme(), 12);
    EXPECT_EQ(m_grid.GetPaintManager(), pBefore);
}
