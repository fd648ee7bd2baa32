/*
 * Checks what the property grid's paint manager puts on screen in several themes, by sampling
 * pixels of the live windows and by drawing into an off-screen canvas. The fixture creates the
 * host and an empty-sized grid, sets theme 6 and brings the host to the foreground. Each test
 * builds items with BuildFieldGrid or BuildProjectGrid, then calls Show, which sizes the grid to
 * 420 by 380 and repaints it at once before pixels are read. ViewPoint converts view client
 * coordinates to screen coordinates, because ScreenPixel takes screen points, and Find looks items
 * up by string ID. Expected colours come from the paint manager's metrics, the colour table or
 * system colours, so the checks follow the current system colour scheme.
 */
#include "CXTPPropertyGridPaintManager.h"

#include "CDC.h"
#include "CXTPColorTable.h"
#include "CXTPPropertyGrid.h"
#include "CXTPPropertyGridInplaceButton.h"
#include "CXTPPropertyGridItem.h"
#include "CXTPPropertyGridInplaceEdit.h"
#include "CXTPPropertyGridView.h"
#include "FrameworkTestHelpers.h"
#include "PropertyGridTestHelpers.h"
#include "PropertyGridTestIds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class PaintManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateHost(40, 40, 420, 380));
        // The grid starts with an empty rectangle; Show gives it its size once items exist.
        ASSERT_TRUE(m_grid.Create(CRect(0, 0, 0, 0), &m_host, 0));
        m_grid.SetOwner(&m_host);
        // Sets theme 6, then brings the host to the foreground so the sampled screen pixels show
        // the grid rather than other windows.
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
        // RDW_UPDATENOW paints right away, child windows and the frame included, so pixels can be
        // read as soon as this returns.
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
    // Focus goes to the view so the selected row is drawn with the focused highlight sampled
    // below; Show repaints after the change.
    m_grid.GetGridView().SetFocus();
    Show();
    // Saves an image of the grid under the tests' output directory.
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
    // Samples are taken 2 pixels below the row's top, clear of the grid line that lies on the
    // row's last line, rcName.bottom - 1.
    EXPECT_EQ(ScreenPixel(ViewPoint(4, rcName.top + 2)), static_cast<COLORREF>(pMetrics->m_clrLine));
    EXPECT_EQ(ScreenPixel(ViewPoint(rcClient.right - 5, rcName.top + 2)), static_cast<COLORREF>(pMetrics->m_clrBack));
    EXPECT_EQ(ScreenPixel(ViewPoint(rcClient.right - 5, rcName.bottom - 1)), static_cast<COLORREF>(pMetrics->m_clrLine));
    // The divider column itself is drawn in the line colour.
    EXPECT_EQ(ScreenPixel(ViewPoint(view.GetDividerPos(), rcName.top + 2)), static_cast<COLORREF>(pMetrics->m_clrLine));
    // The selected row's name area, with the focus in the view.
    CRect rcUnit = pUnit->GetItemRect();
    // Three pixels left of the divider lies inside the selected row's name area.
    EXPECT_EQ(ScreenPixel(ViewPoint(view.GetDividerPos() - 3, rcUnit.top + 2)), GetColorTable()->GetColor(COLOR_HIGHLIGHT));
    // The flat drop-down button: fill colour 30, frame in the shadow colour.
    CXTPPropertyGridInplaceButton* pButton = pUnit->GetInplaceButtons()->Find(XTP_ID_PROPERTYGRID_COMBOBUTTON);
    ASSERT_NE(pButton, nullptr);
    CRect rcButton = pButton->GetRect();
    // left + 2, top + 2 falls inside the fill; the left edge at mid-height falls on the frame; the
    // centre falls on the triangle.
    EXPECT_EQ(ScreenPixel(ViewPoint(rcButton.left + 2, rcButton.top + 2)), GetColorTable()->GetColor(30));
    EXPECT_EQ(ScreenPixel(ViewPoint(rcButton.left, rcButton.CenterPoint().y)),
              GetColorTable()->GetColor(COLOR_3DSHADOW));
    EXPECT_EQ(ScreenPixel(ViewPoint(rcButton.CenterPoint().x, rcButton.CenterPoint().y)),
              GetColorTable()->GetColor(COLOR_BTNTEXT));  // the triangle
    // The view border and the help pane.
    CRect rcView;
    view.GetWindowRect(&rcView);
    // The view's outermost left column is its border, in the paint manager's shadow colour.
    EXPECT_EQ(ScreenPixel(CPoint(rcView.left, rcView.CenterPoint().y)), pPaintManager->m_clrShadow);
    CRect rcGrid;
    m_grid.GetWindowRect(&rcGrid);
    // Four pixels in from the grid's lower right is the help pane's background, and the grid's
    // rightmost column is the shadow border.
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
    // With focus on the host, the view repaints its selection as unfocused.
    Show();
    CRect rcUnit = pUnit->GetItemRect();
    // The point that showed COLOR_HIGHLIGHT while focused now shows the line colour.
    EXPECT_EQ(ScreenPixel(ViewPoint(m_grid.GetGridView().GetDividerPos() - 3, rcUnit.top + 2)),
              static_cast<COLORREF>(m_grid.GetPaintManager()->GetItemMetrics()->m_clrLine));
}

TEST_F(PaintManagerTest, ReadOnlyAndCategoryTextColours)
{
    BuildFieldGrid(m_grid);
    m_grid.SetTheme(0);
    Find(IDS_FIELD_UNIT)->Select();
    ::SetFocus(m_host);
    Show();
    CXTPPropertyGridPaintManager* pPaintManager = m_grid.GetPaintManager();
    CXTPPropertyGridItemMetrics* pMetrics = pPaintManager->GetItemMetrics();
    CXTPPropertyGridItem* pMaxLength = Find(IDS_FIELD_MAXLENGTH);
    CXTPPropertyGridItem* pDataType = Find(IDS_FIELD_DATATYPE);
    CXTPPropertyGridItem* pCategory = m_grid.GetGridView().GetCategories()->GetAt(0);
    // Theme 0: read-only items and category captions in the grey text
    // colour, other items in the window text colour.
    const COLORREF clrGray = ::GetSysColor(COLOR_GRAYTEXT);
    const COLORREF clrText = ::GetSysColor(COLOR_WINDOWTEXT);
    // If the system scheme used one colour for both, the checks below could not tell them apart,
    // so the test stops here.
    ASSERT_NE(clrGray, clrText);
    EXPECT_EQ(pPaintManager->GetItemTextColor(pMaxLength, TRUE), clrGray);
    EXPECT_EQ(pPaintManager->GetItemTextColor(pDataType, TRUE), clrText);
    EXPECT_EQ(pPaintManager->GetItemTextColor(pCategory, FALSE), clrGray);
    EXPECT_EQ(pPaintManager->GetItemFont(pCategory, FALSE), &pMetrics->m_fontBold);
    EXPECT_EQ(pPaintManager->GetItemFont(pMaxLength, FALSE), &pMetrics->m_fontNormal);
    // The drawn values: the read-only "4" shows grey pixels and no black
    // ones; "unsigned int" the other way round.
    const int nDivider = m_grid.GetGridView().GetDividerPos();
    CRect rcClient;
    m_grid.GetGridView().GetClientRect(&rcClient);
    // Counts the pixels of one colour in a row's value area, from 2 pixels right of the divider to
    // 24 short of the client's right edge, skipping the row's first and last lines. Each pixel is
    // a separate screen read.
    auto count = [&](CXTPPropertyGridItem* pItem, COLORREF clr) {
        const CRect rc = pItem->GetItemRect();
        int n = 0;
        for (int y = rc.top + 1; y < rc.bottom - 1; y++)
            for (int x = nDivider + 2; x < rcClient.right - 24; x++)
                n += ScreenPixel(ViewPoint(x, y)) == clr;
        return n;
    };
    EXPECT_GT(count(pMaxLength, clrGray), 0);
    EXPECT_EQ(count(pMaxLength, clrText), 0);
    EXPECT_GT(count(pDataType, clrText), 0);
    EXPECT_EQ(count(pDataType, clrGray), 0);
}

TEST_F(PaintManagerTest, EveryThemeDrawsAndKeepsFontsAndCustomColours)
{
    BuildProjectGrid(m_grid);
    Show();
    // Keeps the normal font's handle to check that no theme change below replaces it.
    HFONT hNormal = static_cast<HFONT>(m_grid.GetPaintManager()->GetItemMetrics()->m_fontNormal.GetSafeHandle());
    ASSERT_NE(hNormal, nullptr);
    // Sets a custom value on the background metric, which every theme below must still draw.
    m_grid.GetPaintManager()->GetItemMetrics()->m_clrBack.SetCustomValue(RGB(1, 2, 3));
    struct Case
    {
        int nTheme;
        int nButtonStyle;
    };
    // Expected button style for each theme. Since the other tests show theme 6 as
    // xtpGridButtonsFlat and theme 1 as xtpGridButtonsThemed, 2 matches flat and 1 matches themed.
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
        // Sampled 3 pixels in from the client's lower right corner.
        EXPECT_EQ(ScreenPixel(ViewPoint(rcClient.right - 3, rcClient.bottom - 3)), RGB(1, 2, 3));
    }
    CXTPPropertyGridPaintManager* pBefore = m_grid.GetPaintManager();
    m_grid.SetTheme(12);  // kept as a number, no other change
    EXPECT_EQ(m_grid.GetCurrentTheme(), 12);
    EXPECT_EQ(m_grid.GetPaintManager(), pBefore);
}

TEST_F(PaintManagerTest, ThemesThreeFourFiveAndSevenDrawTheirOwnRows)
{
    BuildProjectGrid(m_grid);
    CXTPPropertyGridView& view = m_grid.GetGridView();
    CXTPPropertyGridItem* pCategory = view.GetCategories()->GetAt(0);
    CXTPPropertyGridItem* pItem = pCategory->GetChilds()->GetAt(1);   // an ordinary row, not selected
    CXTPPropertyGridItem* pLast = pCategory->GetChilds()->GetAt(pCategory->GetChilds()->GetCount() - 1);
    // Selecting the third child leaves the ordinary row at index 1 unselected, and focus then
    // moves to the host.
    pCategory->GetChilds()->GetAt(2)->Select();
    ::SetFocus(m_host);
    const COLORREF clrFace = ::GetSysColor(COLOR_3DFACE);
    const COLORREF clrShadow = ::GetSysColor(COLOR_3DSHADOW);
    const COLORREF clrLight = ::GetSysColor(COLOR_3DHILIGHT);
    const COLORREF clrWindow = ::GetSysColor(COLOR_WINDOW);
    const COLORREF clrWhite = RGB(255, 255, 255);
    const COLORREF clrBlack = RGB(0, 0, 0);
    struct Sample
    {
        const char* what;
        CXTPPropertyGridItem* pRow;
        int x;        // from the row's left; negative: from the view's right
        int dy;       // from the row's middle; kBottom: the row's last line
        COLORREF clr;
    };
    // Sentinels for dy, far outside any real offset from a row's middle; kTwoAboveBottom selects
    // rc.bottom - 3, two lines above the last line.
    const int kBottom = 1000;
    const int kTwoAboveBottom = 1001;
    struct ThemeCase
    {
        int nTheme;
        std::vector<Sample> samples;
    };
    // For each theme, where a row is sampled and the colour it must show. In theme 5, x 40 and x
    // 41 on the bottom line catch one dot and one gap of the dotted line.
    const ThemeCase cases[] = {
        {3,
         {{"category band", pCategory, -5, 0, clrFace},
          {"line under the expanded category, from x = 13", pCategory, 13, kBottom, clrShadow},
          {"the gutter", pItem, 5, 0, clrFace},
          {"the gutter's right edge at 13", pItem, 13, 0, clrShadow},
          {"the value on the window colour", pItem, -30, 0, clrWindow},
          {"closing line under the last row", pLast, -5, kBottom, clrShadow}}},
        {4,
         {{"no category band", pCategory, -5, 0, clrWindow},
          {"the glyph column's separator at 13", pCategory, 13, 0, clrFace},
          {"the separator beside an item", pItem, 13, 0, clrFace},
          {"the grid line from x = 14", pItem, 20, kBottom, clrFace},
          {"no grid line left of 14", pItem, 7, kBottom, clrWindow},
          {"the last row's full-width line", pLast, 7, kBottom, clrFace}}},
        {5,
         {{"values on the face colour", pItem, -30, 0, clrFace},
          {"the dotted line, on", pItem, 40, kBottom, clrShadow},
          {"the dotted line, off", pItem, 41, kBottom, clrFace}}},
        {7,
         {{"category band", pCategory, -5, 0, clrFace},
          {"the glyph box's left edge", pCategory, 2, 0, clrShadow},
          {"the glyph box's cut corner", pCategory, 2, -4, clrFace},
          {"the glyph's white upper part", pCategory, 4, -2, clrWhite},
          {"the glyph's lower part", pCategory, 4, 2, clrFace},
          {"the black minus", pCategory, 5, 0, clrBlack},
          {"no bar while expanded", pCategory, 6, -2, clrWhite},
          {"the gradient line's light end", pCategory, -1, kTwoAboveBottom, clrLight}}},
    };
    for (const ThemeCase& c : cases)
    {
        SCOPED_TRACE("theme " + std::to_string(c.nTheme));
        m_grid.SetTheme(c.nTheme);
        Show();
        CRect rcClient;
        view.GetClientRect(&rcClient);
        for (const Sample& sample : c.samples)
        {
            SCOPED_TRACE(sample.what);
            const CRect rc = sample.pRow->GetItemRect();
            // For example, x -5 with a client right edge of 400 samples x 395, and x 13 on a row
            // whose left is 0 samples x 13.
            const int x = sample.x >= 0 ? rc.left + sample.x : rcClient.right + sample.x;
            // For a row from top 40 to bottom 60, dy -2 gives 48, kBottom gives 59 and
            // kTwoAboveBottom gives 57.
            const int y = sample.dy == kBottom ? rc.bottom - 1
                          : sample.dy == kTwoAboveBottom ? rc.bottom - 3
                                                         : (rc.top + rc.bottom) / 2 + sample.dy;
            const COLORREF clr = ScreenPixel(ViewPoint(x, y));
            // The gradient line is matched within 8 per channel at its right end, and its left end
            // must be exactly the face colour.
            if (sample.dy == kTwoAboveBottom)
            {
                // The gradient runs from the face colour to the light one.
                EXPECT_LE(std::abs(GetRValue(clr) - GetRValue(sample.clr)), 8) << std::hex << clr;
                EXPECT_LE(std::abs(GetGValue(clr) - GetGValue(sample.clr)), 8) << std::hex << clr;
                EXPECT_LE(std::abs(GetBValue(clr) - GetBValue(sample.clr)), 8) << std::hex << clr;
                EXPECT_EQ(ScreenPixel(ViewPoint(rc.left, y)), clrFace);
                continue;
            }
            EXPECT_EQ(clr, sample.clr) << std::hex << clr << " at " << x << "," << y;
        }
        // Each theme's image gets its own file name, such as propertygrid-theme3.png.
        const std::string strName = "propertygrid-theme" + std::to_string(c.nTheme) + ".png";
        EXPECT_TRUE(SaveWindowPng(m_grid, (std::string(LANTROVE_TEST_OUTPUT_DIR "/") + strName).c_str()));
    }
}

namespace {

// What the paint manager draws for a button, in a canvas of the view's size.
class CButtonCanvas
{
public:
    // Creates a memory DC with a screen-compatible bitmap reaching 4 pixels past the button's
    // right and bottom edges, so the button's view coordinates can be drawn unchanged. The bitmap
    // is filled with magenta so pixels the paint manager leaves untouched stay recognisable.
    explicit CButtonCanvas(const CRect& rcButton)
    {
        HDC hScreen = ::GetDC(nullptr);
        m_dc.Attach(::CreateCompatibleDC(hScreen));
        m_hBitmap = ::CreateCompatibleBitmap(hScreen, rcButton.right + 4, rcButton.bottom + 4);
        ::ReleaseDC(nullptr, hScreen);
        m_hOld = ::SelectObject(m_dc.GetSafeHdc(), m_hBitmap);
        m_dc.FillSolidRect(0, 0, rcButton.right + 4, rcButton.bottom + 4, RGB(255, 0, 255));
    }
    // Selects the original bitmap back before deleting the one made here, since GDI does not
    // delete a bitmap that is still selected into a DC.
    ~CButtonCanvas()
    {
        ::SelectObject(m_dc.GetSafeHdc(), m_hOld);
        ::DeleteObject(m_hBitmap);
        m_dc.DeleteDC();
    }
    CDC* DC() { return &m_dc; }
    // Reads from the memory DC, not the screen, so other windows cannot affect the result.
    COLORREF Pixel(int x, int y) { return ::GetPixel(m_dc.GetSafeHdc(), x, y); }

private:
    CDC m_dc;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
};

} // namespace

TEST_F(PaintManagerTest, AFocusedButtonOfTheVisualStyleThemeShowsItsFocusRectangle)
{
    BuildFieldGrid(m_grid);
    // Theme 1 gives themed buttons, which is asserted below before any drawing.
    m_grid.SetTheme(1);
    CXTPPropertyGridItem* pUnit = Find(IDS_FIELD_UNIT);
    pUnit->Select();
    Show();
    CXTPPropertyGridPaintManager* pPaintManager = m_grid.GetPaintManager();
    ASSERT_EQ(pPaintManager->GetButtonStyle(), xtpGridButtonsThemed);
    CXTPPropertyGridInplaceButton* pButton = pUnit->GetInplaceButtons()->Find(XTP_ID_PROPERTYGRID_COMBOBUTTON);
    ASSERT_NE(pButton, nullptr);
    const CRect rc = pButton->GetRect();
    ASSERT_FALSE(rc.IsRectEmpty());
    CXTPPropertyGridView& view = m_grid.GetGridView();
    // The same button is drawn twice onto fresh canvases, first without and then with the view's
    // focused button set. The focused button is cleared afterwards so the grid's state is as it
    // was.
    view.SetFocusedButton(nullptr);
    CButtonCanvas plain(rc);
    pPaintManager->DrawInplaceButton(plain.DC(), pButton);
    view.SetFocusedButton(pButton);
    CButtonCanvas focused(rc);
    pPaintManager->DrawInplaceButton(focused.DC(), pButton);
    view.SetFocusedButton(nullptr);
    // Every pixel that differs lies on the rectangle 2 pixels inside the
    // button's edge.
    CRect rcFocus = rc;
    rcFocus.DeflateRect(2, 2);
    int nOnFrame = 0;
    int nElsewhere = 0;
    // Only pixels inside the button's rectangle are compared.
    for (int y = rc.top; y < rc.bottom; y++)
    {
        for (int x = rc.left; x < rc.right; x++)
        {
            if (plain.Pixel(x, y) == focused.Pixel(x, y))
                continue;
            // A pixel is on the frame when it lies inside rcFocus and on one of its four edge
            // lines.
            const BOOL bOnFrame = rcFocus.PtInRect(CPoint(x, y)) &&
                                  (x == rcFocus.left || x == rcFocus.right - 1 || y == rcFocus.top ||
                                   y == rcFocus.bottom - 1);
            (bOnFrame ? nOnFrame : nElsewhere)++;
        }
    }
    // No changed pixel may lie off the frame. A w by h frame has 2(w + h) - 4 perimeter pixels, so
    // every other pixel is about w + h - 2, and the bound w + h - 4 leaves two pixels of slack.
    // For a 13 by 14 frame that is 50 pixels, 25 of them dotted, with at least 23 required.
    EXPECT_EQ(nElsewhere, 0);
    // A dotted frame: every other pixel of its perimeter.
    EXPECT_GE(nOnFrame, (rcFocus.Width() + rcFocus.Height()) - 4);
}

TEST_F(PaintManagerTest, AValueIsDrawnWhereItsEditorShowsIt)
{
    BuildFieldGrid(m_grid);
    CXTPPropertyGridItem* pName = Find(IDS_FIELD_NAME);
    CXTPPropertyGridItem* pUnit = Find(IDS_FIELD_UNIT);
    pName->SetValue("HHHH");
    // Selecting Unit leaves Name unselected, so its value is drawn by the paint manager rather
    // than shown in the editor.
    pUnit->Select();
    Show();
    const CRect rc = pName->GetItemRect();
    const int nDivider = m_grid.GetGridView().GetDividerPos();
    const COLORREF clrBack = m_grid.GetPaintManager()->GetItemMetrics()->m_clrBack;
    // The first column of the value with a pixel of text.
    auto firstTextColumn = [&]() {
        for (int x = nDivider + 1; x < nDivider + 30; x++)
            for (int y = rc.top + 1; y < rc.bottom - 1; y++)
                if (ScreenPixel(ViewPoint(x, y)) != clrBack)
                    return x;
        return -1;
    };
    const int nDrawn = firstTextColumn();
    // The text starts 4 pixels into the value area, where the editor's
    // 3-pixel margin inside its place (1 right of the divider) puts it.
    EXPECT_GE(nDrawn, nDivider + 4);
    EXPECT_LT(nDrawn, nDivider + 4 + 3);
    // Selecting Name shows the in-place editor over the value; its text must start in the same
    // column the paint manager used.
    pName->Select();
    Show();
    ASSERT_TRUE(::IsWindowVisible(m_grid.GetInplaceEdit().GetSafeHwnd()));
    EXPECT_EQ(firstTextColumn(), nDrawn);
}
