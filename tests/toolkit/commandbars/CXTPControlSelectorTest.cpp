/*
 * Tests a grid selector control that sits alone in a popup bar shown over the test frame. The
 * fixture creates the popup, adds the selector under command kNew, pops it up at a fixed offset
 * from the frame and pumps messages. Teardown closes tracked popups and releases the popup. Tests
 * map grid cells to screen points and back to popup client points. They drive OnMouseMove and
 * OnLButtonUp directly or send real input through PlayInput, then check the selection, grid
 * growth, painting, the result and how often the frame ran the command. The last test uses the
 * same popup for an OLE verbs placeholder.
 */
#include "CXTPControlSelector.h"

#include "CMenu.h"
#include "CXTPCommandBars.h"
#include "CXTPControlPopup.h"
#include "CXTPControls.h"
#include "CXTPMouseTracker.h"
#include "CXTPPaintManager.h"
#include "CXTPPopupBar.h"
#include "CXTPToolBar.h"
#include "CommandBarsFrameFixture.h"
#include "ThemeTestHelpers.h"

#include <gtest/gtest.h>

namespace
{

// A grid selector (command New) alone in a popup shown in the frame.
class SelectorTest : public CommandBarsFrameTest
{
protected:
    void SetUp() override
    {
        // The base fixture runs first so that m_pFrame and m_pBars exist before the popup is built
        // on them.
        CommandBarsFrameTest::SetUp();
        ::SetForegroundWindow(*m_pFrame);
        // The popup bar is created fresh for each test and released in TearDown with
        // InternalRelease.
        m_pPopup = CXTPPopupBar::CreatePopupBar(m_pBars);
        m_pSelector = new CXTPControlSelector;
        // The selector is added under kNew, the command whose runs the tests read back from
        // m_pFrame->m_nNew.
        m_pPopup->GetControls()->Add(m_pSelector, kNew);
        const CRect rcFrame = WindowOf(m_pFrame);
        // An ASSERT in SetUp stops the test if the popup cannot be shown 100 by 120 pixels from
        // the frame's corner, because every cell point depends on it.
        ASSERT_TRUE(m_pPopup->PopupAt(rcFrame.left + 100, rcFrame.top + 120));
        PumpFor(20);
    }
    void TearDown() override
    {
        // Tracked popups are closed before the bar is released, and only then does the base
        // fixture tear the frame down.
        GetMouseTracker()->CloseAllTrackedPopups();
        m_pPopup->InternalRelease();
        CommandBarsFrameTest::TearDown();
    }
    // The screen point inside the cell of the column and row.
    CPoint Cell(int nColumn, int nRow) const
    {
        // Cells are taken as 28-pixel squares from the selector's top-left, and +14 picks each
        // cell's centre; column 2, row 1 is (left+70, top+42) in popup client coordinates before
        // being mapped to the screen.
        CPoint pt(m_pSelector->GetRect().left + nColumn * 28 + 14, m_pSelector->GetRect().top + nRow * 28 + 14);
        ::ClientToScreen(m_pPopup->GetSafeHwnd(), &pt);
        return pt;
    }
    // Client undoes the mapping in Cell, because the selector's handlers take popup client
    // coordinates.
    CPoint Client(CPoint ptScreen) const
    {
        ::ScreenToClient(m_pPopup->GetSafeHwnd(), &ptScreen);
        return ptScreen;
    }
    CXTPPopupBar* m_pPopup = nullptr;
    CXTPControlSelector* m_pSelector = nullptr;
};

TEST_F(SelectorTest, TheMouseSelectsTheCellsUpToItAndTheReleaseRunsTheSelection)
{
    // The default grid is 5 by 4 cells, so the control measures 140 by 112 pixels.
    EXPECT_EQ(m_pSelector->GetRect().Size(), CSize(5 * 28, 4 * 28));
    // Each case hovers one cell and expects the selection to run from the first cell to it
    // inclusive; cell (2,1) gives 3 columns by 2 rows.
    struct Case
    {
        int nColumn;
        int nRow;
        CSize selection;
    } cases[] = {{0, 0, CSize(1, 1)}, {2, 1, CSize(3, 2)}, {4, 3, CSize(5, 4)}, {0, 3, CSize(1, 4)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nColumn << "," << c.nRow);
        m_pSelector->OnMouseMove(Client(Cell(c.nColumn, c.nRow)));
        EXPECT_EQ(m_pSelector->GetSelection(), c.selection);
    }
    // The selected cells are filled in the highlight colour, the others in
    // the window colour.
    m_pSelector->OnMouseMove(Client(Cell(2, 1)));
    // The surface has the popup's client size, so the points from Client index it directly after
    // PrintBar paints the bar into it.
    CDibSurface surface(ClientOf(m_pPopup).Width(), ClientOf(m_pPopup).Height(), RGB(1, 2, 3));
    PrintBar(m_pPopup, surface);
    CXTPPaintManager* pTheme = m_pBars->GetPaintManager();
    const CPoint ptIn = Client(Cell(2, 1));
    // Cell (3,1) lies just right of the 3-by-2 selection, so it samples an unselected cell next to
    // a selected one.
    const CPoint ptOut = Client(Cell(3, 1));
    EXPECT_EQ(surface.Pixel(ptIn.x, ptIn.y), pTheme->GetColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(surface.Pixel(ptOut.x, ptOut.y), pTheme->GetColor(COLOR_WINDOW));
    EXPECT_TRUE(surface.WritePng("commandbars-selector.png"));

    // Releasing the button on a selection runs the command with it.
    m_pSelector->OnLButtonUp(Client(Cell(2, 1)));
    // Releasing on cell (2,1) runs kNew once and leaves the 3-by-2 size in GetResult.
    EXPECT_EQ(m_pFrame->m_nNew, 1);
    EXPECT_EQ(m_pSelector->GetResult(), CSize(3, 2));
}

TEST_F(SelectorTest, AnEmptySelectionRunsNothingAndALayoutClearsTheSelection)
{
    // No cell has been hovered yet, so the selection is empty and the release runs no command.
    m_pSelector->OnLButtonUp(Client(Cell(0, 0)));
    EXPECT_EQ(m_pFrame->m_nNew, 0);
    m_pSelector->OnMouseMove(Client(Cell(1, 1)));
    ASSERT_EQ(m_pSelector->GetSelection(), CSize(2, 2));
    // PrepareLayout clears the hover selection but keeps the 5-by-4 default grid.
    m_pSelector->PrepareLayout(0);
    EXPECT_EQ(m_pSelector->GetSelection(), CSize(0, 0));
    EXPECT_EQ(m_pSelector->GetGrid(), CSize(5, 4));
}

TEST_F(SelectorTest, DraggingPastTheRightEdgeGrowsTheGridUpToItsMaximum)
{
    // dx and dy are offsets from the selector's bottom-right corner in screen space. Going 10
    // pixels past the right edge adds one column (6 by 4) while the selection follows the cursor's
    // row. Far past both edges the grid stops at 12 by 12.
    struct Case
    {
        const char* name;
        int dx;  // past the right edge
        int dy;  // past the bottom edge (negative: inside)
        CSize grid;
        CSize selection;
    } cases[] = {
        {"just past the right edge", 10, -60, CSize(6, 4), CSize(6, 2)},
        {"past the bottom edge", -20, 40, CSize(5, 6), CSize(5, 6)},
        {"far past the corner", 8 * 28, 9 * 28, CSize(12, 12), CSize(12, 12)},
    };
    // The frame is made large enough that the cursor stays over it.
    ::SetWindowPos(*m_pFrame, nullptr, 40, 40, 1000, 900, SWP_NOZORDER);
    Settle();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each pass resets the grid to 5 by 4 with PrepareLayout and a relayout, because the
        // previous drag grew it.
        m_pSelector->PrepareLayout(0);
        m_pPopup->OnRecalcLayout();
        ASSERT_EQ(m_pSelector->GetGrid(), CSize(5, 4));
        const CPoint ptStart = Cell(1, 1);
        CRect rcScreen = m_pSelector->GetRect();
        ::MapWindowPoints(m_pPopup->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcScreen), 2);
        const CPoint ptPast(rcScreen.right + c.dx, rcScreen.bottom + c.dy);
        // Real input presses on cell (1,1), pauses, then moves past the edge, so the selector
        // tracks a genuine drag and not a direct handler call.
        ASSERT_TRUE(PlayInput([ptStart, ptPast] {
            SendMouse(MOUSEEVENTF_MOVE, ptStart.x, ptStart.y);
            SendMouse(MOUSEEVENTF_LEFTDOWN);
            ::Sleep(30);
            SendMouse(MOUSEEVENTF_MOVE, ptPast.x, ptPast.y);
        }));
        EXPECT_EQ(m_pSelector->GetGrid(), c.grid);
        // The control's size follows the grown grid at 28 pixels per cell.
        EXPECT_EQ(m_pSelector->GetRect().Size(), CSize(c.grid.cx * 28, c.grid.cy * 28));
        EXPECT_EQ(m_pSelector->GetSelection(), c.selection);
        // Released back on the first cell: the selection runs and the menu
        // closes. Closing puts the cursor where it is (a pointer warp that
        // Wine may deliver late), which is where the next drag starts.
        ASSERT_TRUE(PlayInput([ptStart] {
            SendMouse(MOUSEEVENTF_MOVE, ptStart.x, ptStart.y);
            ::Sleep(30);
            SendMouse(MOUSEEVENTF_LEFTUP);
        }));
        // Releasing back on cell (1,1) gives a 2-by-2 result however far the grid grew, and the
        // popup closes.
        EXPECT_EQ(m_pSelector->GetResult(), CSize(2, 2));
        EXPECT_FALSE(m_pPopup->IsVisible());
        const CRect rcFrame = WindowOf(m_pFrame);
        // The popup is shown again for the next case.
        ASSERT_TRUE(m_pPopup->PopupAt(rcFrame.left + 100, rcFrame.top + 120));
    }
}

// A clone copies the count, the maximum and the item size, and the copy's grid starts at the
// count.
TEST_F(SelectorTest, ACloneKeepsTheSizes)
{
    m_pSelector->SetItemsCount(CSize(3, 2));
    m_pSelector->SetItemsMax(CSize(8, 6));
    m_pSelector->SetItemSize(CSize(20, 18));
    CXTPControl* pClone = m_pSelector->Clone();
    CXTPControlSelector* pCopy = dynamic_cast<CXTPControlSelector*>(pClone);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetItemsCount(), CSize(3, 2));
    EXPECT_EQ(pCopy->GetItemsMax(), CSize(8, 6));
    EXPECT_EQ(pCopy->GetItemSize(), CSize(20, 18));
    EXPECT_EQ(pCopy->GetGrid(), CSize(3, 2));
    pClone->InternalRelease();
}

// The OLE verbs' placeholder, given a verb menu of one submenu.
class COleItemsWithVerbs : public CXTPControlOleItems
{
protected:
    // Builds a submenu of two verbs and appends it to pMenu as a single popup item; the result is
    // what AppendMenuA returns.
    BOOL GetVerbMenu(CMenu* pMenu) override
    {
        HMENU hVerbs = ::CreatePopupMenu();
        ::AppendMenuA(hVerbs, MF_STRING, 0xE210, "&Edit");
        ::AppendMenuA(hVerbs, MF_STRING, 0xE211, "&Open");
        return ::AppendMenuA(pMenu->GetSafeHmenu(), MF_POPUP, reinterpret_cast<UINT_PTR>(hVerbs), "Picture &Object");
    }
};

TEST_F(SelectorTest, TheOleItemsPlaceholderHidesAndStandsForItsVerbsPopup)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // A menu item with the placeholder text becomes a CXTPControlOleItems when it is added through
    // AddMenuItem.
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 0xE210, "<<OLE VERBS GO HERE>>"));
    CXTPControl* pPlain = m_pPopup->GetControls()->AddMenuItem(&menu, 0);
    ASSERT_NE(dynamic_cast<CXTPControlOleItems*>(pPlain), nullptr);
    // The controls without generated ones: those now and the placeholder.
    const int nCount = m_pPopup->GetControlCount() + 1;
    CXTPControl* pPlaceholder = m_pPopup->GetControls()->Add(new COleItemsWithVerbs, 0xE210);
    // Two relayout passes show that the generated verbs popup is replaced, not added again: the
    // count is nCount + 1 both times.
    for (int nPass = 0; nPass < 2; ++nPass)
    {
        SCOPED_TRACE(nPass);
        m_pPopup->OnRecalcLayout();
        // Without OLE objects in the framework the plain one only hides.
        EXPECT_EQ(pPlain->GetHideFlags() & xtpHideGeneric, static_cast<DWORD>(xtpHideGeneric));
        EXPECT_EQ(pPlaceholder->GetHideFlags() & xtpHideGeneric, static_cast<DWORD>(xtpHideGeneric));
        ASSERT_EQ(m_pPopup->GetControlCount(), nCount + 1);
        // The generated popup sits right after the placeholder. It is temporary, takes the
        // submenu's caption and holds the submenu's two items.
        CXTPControlPopup* pVerbs = dynamic_cast<CXTPControlPopup*>(m_pPopup->GetControl(pPlaceholder->GetIndex() + 1));
        ASSERT_NE(pVerbs, nullptr);
        EXPECT_STREQ(static_cast<LPCTSTR>(pVerbs->GetParameter()), "OLEMENUPOPUP");
        EXPECT_STREQ(static_cast<LPCTSTR>(pVerbs->GetCaption()), "Picture &Object");
        EXPECT_TRUE(pVerbs->GetTemporary());
        ASSERT_NE(pVerbs->GetCommandBar(), nullptr);
        EXPECT_EQ(pVerbs->GetCommandBar()->GetControlCount(), 2);
    }
    // In customize mode only the placeholders show.
    m_pBars->SetCustomizeMode(TRUE);
    // In customize mode the relayout drops the generated popup, leaving nCount controls, and
    // unhides the placeholder.
    m_pPopup->OnRecalcLayout();
    EXPECT_EQ(pPlaceholder->GetHideFlags(), 0u);
    EXPECT_EQ(m_pPopup->GetControlCount(), nCount);
    m_pBars->SetCustomizeMode(FALSE);
    // They may be dropped into menus only.
    EXPECT_TRUE(pPlaceholder->CanDropInCustomize(m_pPopup, CPoint(), 0));
    EXPECT_FALSE(pPlaceholder->CanDropInCustomize(m_pToolBar, CPoint(), 0));
}

} // namespace
