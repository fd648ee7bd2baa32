/*
 * Paints tab strips through a CXTPTabPaintManager onto off-screen canvases and checks sampled
 * pixels against the colours the colour set reports, across every appearance, colour style and
 * position. StripPainter puts four items into the selected, hot, pressed and normal states before
 * painting. The pressed state lasts only while a click is tracked, so it paints from the host's
 * reposition callback inside TrackClick. ExpectedFill decides which kind of fill a sample must
 * show, StateFace and HasGradientFaces give the colour and whether a range is allowed, and
 * InnerSample and OuterEdge choose the pixels. Further tests cover workspace parts, the static
 * frame and the Office 2007 look's state parts.
 */
#include "CXTPTabAppearanceSet.h"

#include "CXTPColorTable.h"
#include "CXTPDrawKit.h"
#include "CXTPTabColorSet.h"
#include "CXTPTabPaintManager.h"
#include "FrameworkTestHelpers.h"
#include "TabTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The values double as item indexes in the strip (item 0 selected, 1 hot, 2 pressed, 3 normal) and
// as indexes into kStateNames and kOffice2007Parts, so their order must stay in step with both
// arrays and with the order in which StripPainter sets the states.
enum ItemState
{
    stateSelected,
    stateHot,
    statePressed,
    stateNormal
};
// Indexed by ItemState for trace and failure messages, so it needs exactly one entry per state.
const char* const kStateNames[] = {"selected", "hot", "pressed", "normal"};

// What a sample inside an item shows.
enum Expect
{
    expectFace,        // the item face in the state's colour
    expectHeader,      // the header face
    expectControl,     // the control background
    expectButtonFace   // the selected button face of appearance 4
};

// Chooses, per appearance, which fill the sample near an item's client side must show in each
// state; any appearance not listed shows the state's face. For example, xtpTabAppearance3DSelected
// gives a pressed item expectHeader because only selected and hot items get the face there, and
// xtpTabAppearanceButtons gives every item but the selected one the control background.
Expect ExpectedFill(int nAppearance, ItemState state)
{
    switch (nAppearance)
    {
    case xtpTabAppearance3DSelected:
        return state == stateSelected || state == stateHot ? expectFace : expectHeader;
    case xtpTabAppearanceButtons:
        return state == stateSelected ? expectButtonFace : expectControl;
    case xtpTabAppearanceFlat:
        return state == stateSelected ? expectFace : expectHeader;
    case xtpTabAppearanceOffice2007:
        return expectControl;  // nothing is drawn without the look's resources
    default:
        return expectFace;
    }
}

// The face colour the set gives an item in the state.
COLORREF StateFace(CXTPTabColorSet* pSet, int nColorStyle, ItemState state)
{
    // Hot items get m_clrHotFace only under colour styles 4, 16 and 32, and pressed items get
    // m_clrPressedFace only under 4 and 32; every other case falls back to the normal face. So
    // under style 16 a pressed item is expected in the normal face, and under style 2 a hot one is
    // too.
    switch (state)
    {
    case stateSelected:
        return pSet->m_clrSelectedFace;
    case stateHot:
        return nColorStyle == 4 || nColorStyle == 16 || nColorStyle == 32 ? pSet->m_clrHotFace.GetColor()
                                                                           : pSet->m_clrNormalFace.GetColor();
    case statePressed:
        return nColorStyle == 4 || nColorStyle == 32 ? pSet->m_clrPressedFace.GetColor()
                                                     : pSet->m_clrNormalFace.GetColor();
    default:
        return pSet->m_clrNormalFace;
    }
}

// A gradient face lets the sample lie anywhere between the face's light colour and the face
// itself. Style 16 has one only when its set has tinted faces, and the static_cast relies on the
// caller passing the set that belongs to style 16; styles 4 and 32 always have one.
bool HasGradientFaces(CXTPTabColorSet* pSet, int nColorStyle)
{
    if (nColorStyle == 16)
        return static_cast<CXTPTabColorSetStyle16*>(pSet)->m_bTintedFaces != FALSE;
    return nColorStyle == 4 || nColorStyle == 32;
}

// A point inside an item near its client side, and one on its outer edge.
CPoint InnerSample(const CRect& rc, int nPosition)
{
    // Picks a point a few pixels in from the side of the item that faces the client area, where
    // the state fill shows. For a top strip with item (10, 10, 70, 30) the centre is (40, 20) and
    // the sample is (40, 27), three pixels above the exclusive bottom edge.
    const CPoint c = rc.CenterPoint();
    switch (nPosition)
    {
    case xtpTabPositionBottom:
        return CPoint(c.x, rc.top + 2);
    case xtpTabPositionLeft:
        return CPoint(rc.right - 3, c.y);
    case xtpTabPositionRight:
        return CPoint(rc.left + 2, c.y);
    default:
        return CPoint(c.x, rc.bottom - 3);
    }
}

// Picks the pixel on the item's side away from the client area; right and bottom subtract one
// because CRect's right and bottom edges lie outside the rectangle. For a top item (10, 10, 70,
// 30) the edge pixel is (40, 10).
CPoint OuterEdge(const CRect& rc, int nPosition)
{
    const CPoint c = rc.CenterPoint();
    switch (nPosition)
    {
    case xtpTabPositionBottom:
        return CPoint(c.x, rc.bottom - 1);
    case xtpTabPositionLeft:
        return CPoint(rc.left, c.y);
    case xtpTabPositionRight:
        return CPoint(rc.right - 1, c.y);
    default:
        return CPoint(c.x, rc.top);
    }
}

// Draws a strip of four items: 0 selected, 1 hot, 2 pressed, 3 normal. The
// pressed state exists only while a click is tracked, so the strip is
// painted from inside the click loop.
class StripPainter
{
public:
    // The host wraps the paint manager with the control rectangle; the window supplies the handle
    // used for activation, the hover and the tracked click.
    StripPainter(CXTPTabPaintManager* pPaint, CRect rcControl, CTabTestWnd* pWnd) : m_host(pPaint, rcControl), m_pWnd(pWnd)
    {
    }

    // Adds one item per caption, selects item 0, hovers item 1 and then presses item 2 by tracking
    // a click, painting the strip onto pDC while the press lasts. There must be at least three
    // captions, since items 1 and 2 are used.
    bool Paint(CDC* pDC, std::initializer_list<const char*> captions)
    {
        CXTPTabPaintManager* pPaint = m_host.GetPaintManager();
        for (const char* caption : captions)
            m_host.Add(caption);
        m_host.SetCurSel(0);
        // Hot tracking needs the active window; another program may take
        // the activation at any time, so the hover is made again then.
        pPaint->m_bHotTracking = TRUE;
        // Up to five attempts: each first brings the window to the front and gives up if that
        // fails, then moves the mouse onto the centre of item 1.
        for (int nAttempt = 0; nAttempt < 5 && m_host.GetHighlightedItem() != m_host.GetItem(1); ++nAttempt)
        {
            if (!MakeForeground(m_pWnd->GetSafeHwnd()))
                break;
            m_host.PerformMouseMove(m_pWnd->GetSafeHwnd(), Centre(m_host.GetItem(1)->GetRect()));
        }
        // Hot tracking is on only while the hover is made; the result below still requires item 1
        // to be highlighted after the click.
        pPaint->m_bHotTracking = FALSE;
        bool bPainted = false;
        // Called while the click loop repositions the strip, it paints only once an item is
        // pressed, so the picture holds all four states. It captures pDC and bPainted by
        // reference, which is why it is cleared before this method returns.
        m_host.m_onReposition = [&] {
            if (m_host.GetPressedItem())
            {
                pPaint->PaintTabStrip(&m_host, pDC, m_host.m_rcControl);
                bPainted = true;
            }
        };
        // Queued before the click loop starts, so that the loop finds a message that cancels it
        // instead of waiting for a real button release.
        m_pWnd->PostMessage(WM_CANCELMODE);
        m_host.TrackClick(m_pWnd->GetSafeHwnd(), Centre(m_host.GetItem(2)->GetRect()), m_host.GetItem(2));
        m_host.m_onReposition = nullptr;
        // True only when the strip was painted during the press and the hover still rests on item
        // 1.
        return bPainted && m_host.GetHighlightedItem() == m_host.GetItem(1);
    }

    CTestTabHost m_host;
    CTabTestWnd* m_pWnd;
};

// Each test gets a fresh test window; TearDown pumps messages after destroying it so that nothing
// queued for it reaches the next test.
class TabDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_wnd.CreateTestWindow(TRUE)); }
    void TearDown() override
    {
        m_wnd.DestroyWindow();
        PumpUntilIdle();
    }

    CTabTestWnd m_wnd;
};

// Colour styles as single bits, tested against the mask that GetSupportedColorStyles returns.
const int kColorStyles[] = {1, 2, 4, 8, 16, 32};

// The test module's Office 2007 tab image has a part of its own colour for
// each state; here in the order of the item states.
const COLORREF kOffice2007Parts[] = {RGB(200, 200, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(200, 0, 0)};

// Samples each item's state (0 selected, 1 hot, 2 pressed, 3 normal) near
// its client side against the colours the set reports.
void ExpectStateFills(CTabCanvas& canvas, CTestTabHost& host, CXTPTabColorSet* pSet, int nAppearance,
                      int nColorStyle, int nPosition)
{
    // nState also serves as the item index, because StripPainter puts item n into state n.
    for (int nState = stateSelected; nState <= stateNormal; nState++)
    {
        SCOPED_TRACE(kStateNames[nState]);
        const CRect rcItem = host.GetItem(nState)->GetRect();
        const CPoint pt = InnerSample(rcItem, nPosition);
        // Stacked bars lay out beyond a short strip: such an item is not seen.
        if (!host.m_rcControl.PtInRect(pt))
            continue;
        const COLORREF clr = canvas.Pixel(pt.x, pt.y);
        switch (ExpectedFill(nAppearance, static_cast<ItemState>(nState)))
        {
        case expectFace:
        {
            const COLORREF clrFace = StateFace(pSet, nColorStyle, static_cast<ItemState>(nState));
            // With gradient faces the exact pixel depends on where in the gradient the sample
            // falls, so only a range from the light colour to the face is checked.
            if (HasGradientFaces(pSet, nColorStyle))
                EXPECT_TRUE(IsBetween(clr, XTPTabFaceLightColor(clrFace), clrFace)) << std::hex << clr << " " << clrFace;
            else
                EXPECT_EQ(clr, clrFace);
            break;
        }
        case expectHeader:
            EXPECT_TRUE(IsBetween(clr, pSet->m_clrHeaderFace.clrStart, pSet->m_clrHeaderFace.clrEnd)) << std::hex << clr;
            break;
        case expectControl:
            EXPECT_EQ(clr, pSet->m_clrControlFace.GetColor());
            break;
        case expectButtonFace:
            // When the selected button face's start colour holds -2, either the system button face
            // or the button highlight is accepted instead of a range.
            if (pSet->m_clrSelectedButtonFace.clrStart.GetColor() == static_cast<COLORREF>(-2))
                EXPECT_TRUE(clr == GetColorTable()->GetColor(COLOR_BTNFACE) ||
                            clr == GetColorTable()->GetColor(COLOR_BTNHIGHLIGHT))
                    << std::hex << clr;
            else
                EXPECT_TRUE(IsBetween(clr, pSet->m_clrSelectedButtonFace.clrStart, pSet->m_clrSelectedButtonFace.clrEnd))
                    << std::hex << clr;
            break;
        }
    }
}



} // namespace

// Iterates appearances 0 to 10, each style in kColorStyles and all four positions, with a fresh
// paint manager each time so that no setting carries over between combinations.
TEST_F(TabDrawingTest, EveryAppearanceAndColourSetPaintsItsStatesWithItsOwnColours)
{
    for (int nAppearance = 0; nAppearance <= 10; nAppearance++)
    {
        for (int nColorStyle : kColorStyles)
        {
            for (int nPosition = 0; nPosition < 4; nPosition++)
            {
                CXTPTabPaintManager paint;
                // Support does not depend on the position, so an unsupported style leaves the
                // position loop at once and moves on to the next style.
                if (!(paint.SetAppearance(nAppearance)->GetSupportedColorStyles() & nColorStyle))
                    break;
                CXTPTabColorSet* pSet = paint.SetColor(nColorStyle);
                paint.SetPosition(nPosition);
                paint.SetLayout(xtpTabLayoutFixed);
                // Fixed layout with a length of 60 gives every item the same size despite its
                // empty caption.
                paint.m_nFixedItemLength = 60;
                SCOPED_TRACE("appearance " + std::to_string(nAppearance) + ", colours " +
                             std::to_string(nColorStyle) + ", position " + std::to_string(nPosition));
                CTabCanvas canvas(400, 300, RGB(0x12, 0x34, 0x56));
                StripPainter painter(&paint, CRect(10, 10, 390, 290), &m_wnd);
                ASSERT_TRUE(painter.Paint(canvas.GetDC(), {"", "", "", ""}));
                // Painting is still asserted for themed sets; only the colour checks are skipped.
                if (pSet->IsThemeUsed())
                    continue;  // the system's theme draws the faces
                ExpectStateFills(canvas, painter.m_host, pSet, nAppearance, nColorStyle, nPosition);
                // Outer edges of an unselected item: the 3-D light or dark
                // edge, and the frame of the rounded and rectangular tabs.
                const CPoint ptEdge = OuterEdge(painter.m_host.GetItem(stateNormal)->GetRect(), nPosition);
                const COLORREF clrEdge = canvas.Pixel(ptEdge.x, ptEdge.y);
                // The 3-D appearance is expected to draw its dark shadow on the outer edge of
                // bottom and right strips and its highlight on top and left ones.
                if (nAppearance == xtpTabAppearance3D)
                {
                    const bool bDark = nPosition == xtpTabPositionBottom || nPosition == xtpTabPositionRight;
                    EXPECT_EQ(clrEdge, bDark ? pSet->m_clrButtonDarkShadow.GetColor()
                                             : pSet->m_clrButtonHighlight.GetColor());
                }
                else if (nAppearance == xtpTabAppearanceRounded || nAppearance == xtpTabAppearanceRectangles)
                {
                    EXPECT_EQ(clrEdge, pSet->m_clrFrameBorder.GetColor());
                }
            }
        }
    }
}

// Paints every appearance in every position into two images for a person to look at, checking the
// state colours on the way. Top and bottom strips fill the two columns of the horizontal canvas,
// one row per appearance; left and right strips fill the two rows of the vertical canvas, one
// column per appearance. For appearance 3 at the bottom the cell is (340, 276, 680, 368) before
// the 6-pixel margin.
TEST_F(TabDrawingTest, EveryAppearanceIsSavedForReview)
{
    // Top and bottom strips in rows; left and right strips in columns.
    const int cxHorz = 340;
    const int cyHorz = 92;
    const int cxVert = 150;
    const int cyVert = 330;
    CTabCanvas horizontal(2 * cxHorz, 11 * cyHorz, RGB(0xFF, 0xFF, 0xFF));
    CTabCanvas vertical(11 * cxVert, 2 * cyVert, RGB(0xFF, 0xFF, 0xFF));
    for (int nAppearance = 0; nAppearance <= 10; nAppearance++)
    {
        for (int nPosition = 0; nPosition < 4; nPosition++)
        {
            SCOPED_TRACE(nAppearance);
            // The Office 2007 tabs are drawn with the test module's look.
            std::unique_ptr<COffice2007LookScope> look;
            // The look scope lives only for this iteration and only for Office 2007, so other
            // appearances paint without it.
            if (nAppearance == xtpTabAppearanceOffice2007)
                look.reset(new COffice2007LookScope());
            CXTPTabPaintManager paint;
            paint.SetAppearance(nAppearance);
            paint.SetPosition(nPosition);
            const bool bHorizontal = nPosition == xtpTabPositionTop || nPosition == xtpTabPositionBottom;
            // Top and left take column or row 0, bottom and right take 1.
            const int nColumn = nPosition == xtpTabPositionTop || nPosition == xtpTabPositionLeft ? 0 : 1;
            CRect rcCell = bHorizontal ? CRect(nColumn * cxHorz, nAppearance * cyHorz, (nColumn + 1) * cxHorz,
                                               (nAppearance + 1) * cyHorz)
                                       : CRect(nAppearance * cxVert, nColumn * cyVert, (nAppearance + 1) * cxVert,
                                               (nColumn + 1) * cyVert);
            rcCell.DeflateRect(6, 6);
            StripPainter painter(&paint, rcCell, &m_wnd);
            painter.m_host.m_bIcons = TRUE;
            CTabCanvas& canvas = bHorizontal ? horizontal : vertical;
            // The fifth item stays in the normal state; the checks look only at items 0 to 3.
            ASSERT_TRUE(painter.Paint(canvas.GetDC(), {"Selected", "Hot", "Pressed", "Normal", "More"}));
            // Each state in the colours its set reports (the look's parts for
            // the Office 2007 tabs; the system's theme draws its own).
            CXTPTabColorSet* pSet = paint.GetColorSet();
            if (nAppearance == xtpTabAppearanceOffice2007)
            {
                for (int nState = stateSelected; nState <= stateNormal; nState++)
                {
                    const CPoint pt = InnerSample(painter.m_host.GetItem(nState)->GetRect(), nPosition);
                    EXPECT_EQ(canvas.Pixel(pt.x, pt.y), kOffice2007Parts[nState]) << kStateNames[nState];
                }
            }
            else if (!pSet->IsThemeUsed())
            {
                // No SetColor call was made here, so the paint manager's current colour style is
                // passed.
                ExpectStateFills(canvas, painter.m_host, pSet, nAppearance, paint.GetColor(), nPosition);
            }
        }
    }
    // Saved once every cell is drawn; a failed Paint assertion ends the test before this.
    EXPECT_TRUE(horizontal.SavePng("tab-appearances-top-bottom.png"));
    EXPECT_TRUE(vertical.SavePng("tab-appearances-left-right.png"));
}

// With no DC, part 1 is used only for how it changes the rectangle: it grows by 2 on each side, so
// (10, 10, 50, 40) becomes (8, 8, 52, 42), and with a static frame only the top moves up by 1.
// When drawn, part 0 puts the frame border in the outer columns and the button face just inside
// them, leaving the middle as it was. Part 2 fills with the control face and ends in a
// frame-border column.
TEST(TabAppearanceSet, WorkspacePartsFrameAndSplitTabGroups)
{
    CXTPTabPaintManager paint;
    CXTPTabAppearanceSet* pSet = paint.GetAppearanceSet();
    CXTPTabColorSet* pColors = paint.GetColorSet();
    CRect rc(10, 10, 50, 40);
    pSet->DrawWorkspacePart(nullptr, &rc, 1);
    EXPECT_EQ(rc, CRect(8, 8, 52, 42));

    paint.m_bStaticFrame = TRUE;
    rc.SetRect(10, 10, 50, 40);
    pSet->DrawWorkspacePart(nullptr, &rc, 1);
    EXPECT_EQ(rc, CRect(10, 9, 50, 40));

    CTabCanvas canvas(60, 50, RGB(0x12, 0x34, 0x56));
    rc.SetRect(0, 0, 40, 30);
    pSet->DrawWorkspacePart(canvas.GetDC(), &rc, 0);
    EXPECT_EQ(canvas.Pixel(0, 10), pColors->m_clrFrameBorder.GetColor());
    EXPECT_EQ(canvas.Pixel(39, 10), pColors->m_clrFrameBorder.GetColor());
    EXPECT_EQ(canvas.Pixel(1, 10), GetColorTable()->GetColor(COLOR_BTNFACE));
    EXPECT_EQ(canvas.Pixel(10, 10), RGB(0x12, 0x34, 0x56));

    rc.SetRect(20, 5, 26, 45);
    pSet->DrawWorkspacePart(canvas.GetDC(), &rc, 2);
    EXPECT_EQ(canvas.Pixel(21, 20), pColors->m_clrControlFace.GetColor());
    EXPECT_EQ(canvas.Pixel(25, 20), pColors->m_clrFrameBorder.GetColor());
}

// With a static frame around a 200 by 100 control, the first item starts at (4, 4) and the client
// area ends 4 above the bottom. The painted frame border takes the outer columns and the bottom
// row, with the control face one pixel inside.
TEST(TabAppearanceSet, StaticFrameSurroundsTheControl)
{
    CXTPTabPaintManager paint;
    paint.m_bStaticFrame = TRUE;
    CTestTabHost host(&paint, CRect(0, 0, 200, 100));
    host.Add("A");
    host.SetCurSel(0);
    // Deflated by 2, 1, 2, 2 for the frame, then the header margins 2 and 3.
    EXPECT_EQ(host.GetItem(0)->GetRect().left, 4);
    EXPECT_EQ(host.GetItem(0)->GetRect().top, 4);
    EXPECT_EQ(host.GetClientRect().bottom, 100 - 2 - 2);
    CTabCanvas canvas(200, 100, RGB(0x12, 0x34, 0x56));
    paint.PaintTabStrip(&host, canvas.GetDC(), host.m_rcControl);
    CXTPTabColorSet* pColors = paint.GetColorSet();
    EXPECT_EQ(canvas.Pixel(0, 50), pColors->m_clrFrameBorder.GetColor());
    EXPECT_EQ(canvas.Pixel(199, 50), pColors->m_clrFrameBorder.GetColor());
    EXPECT_EQ(canvas.Pixel(1, 50), pColors->m_clrControlFace.GetColor());
    EXPECT_EQ(canvas.Pixel(100, 99), pColors->m_clrFrameBorder.GetColor());
}

// Needs the test module's Office 2007 look loaded. In each of the four positions, every item's
// centre must show its state's part from kOffice2007Parts, and the client area must show the group
// image's colour.
TEST_F(TabDrawingTest, Office2007TabsShowTheLooksPartOfEachState)
{
    COffice2007LookScope look;
    ASSERT_TRUE(look.IsLoaded());
    for (int nPosition = 0; nPosition < 4; nPosition++)
    {
        SCOPED_TRACE(nPosition);
        CXTPTabPaintManager paint;
        paint.SetAppearance(xtpTabAppearanceOffice2007);
        paint.SetPosition(nPosition);
        paint.SetLayout(xtpTabLayoutFixed);
        paint.m_nFixedItemLength = 60;
        CTabCanvas canvas(400, 300, RGB(0x12, 0x34, 0x56));
        StripPainter painter(&paint, CRect(10, 10, 390, 290), &m_wnd);
        ASSERT_TRUE(painter.Paint(canvas.GetDC(), {"", "", "", ""}));
        for (int nState = stateSelected; nState <= stateNormal; nState++)
        {
            SCOPED_TRACE(kStateNames[nState]);
            const CPoint pt = Centre(painter.m_host.GetItem(nState)->GetRect());
            EXPECT_EQ(canvas.Pixel(pt.x, pt.y), kOffice2007Parts[nState]);
        }
        // The client area shows the group image.
        const CPoint ptClient = Centre(painter.m_host.GetClientRect());
        EXPECT_EQ(canvas.Pixel(ptClient.x, ptClient.y), RGB(180, 180, 250));
    }
}
