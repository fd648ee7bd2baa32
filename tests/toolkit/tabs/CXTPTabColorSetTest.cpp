/*
 * Tests the colour sets that a tab paint manager hands out. Each colour value holds a standard
 * colour, which RefreshMetrics recomputes, and a custom value, which outlives the refresh.
 * SetColor swaps in a scheme-specific set, and its fixed colours depend on m_bDisableLunaColors,
 * the XP scheme in force and whether the Office 2007 look is loaded. The drawing tests call
 * FillHeaderFace, FillGradient and FillItemFace on an offscreen CTabCanvas and read pixels back.
 * The test that forces the blue scheme on the global colour table restores xpAutomatic and
 * refreshes the table before it ends, so later tests see the automatic scheme.
 */
#include "CXTPTabColorSet.h"

#include "CXTPColorTable.h"
#include "CXTPTabPaintManager.h"
#include "TabTestHelpers.h"

#include <gtest/gtest.h>

TEST(TabColorSet, CustomColoursSurviveRefreshWhileStandardOnesFollowTheSystem)
{
    CXTPTabPaintManager paint;
    CXTPTabColorSet* pSet = paint.GetColorSet();
    // The custom values are set before the refresh, so the checks below show that RefreshMetrics
    // recomputes only the standard part. GetColor keeps returning the custom value while one is
    // set.
    pSet->m_clrHotText.SetCustomValue(RGB(1, 2, 3));
    pSet->m_clrSelectedEdge[0].SetCustomValue(RGB(4, 5, 6));
    paint.RefreshMetrics();
    EXPECT_EQ(pSet->m_clrHotText.GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(pSet->m_clrHotText.GetStandardColor(), 0x800000u);
    // A member that was left alone tracks the colour table, so after the refresh it equals the
    // current button-shadow colour.
    EXPECT_EQ(pSet->m_clrFrameBorder.GetColor(), GetColorTable()->GetColor(COLOR_BTNSHADOW));
    // A copied member takes the custom value of its source.
    EXPECT_EQ(pSet->m_clrNormalEdge[0].GetColor(), RGB(4, 5, 6));
}

TEST(TabColorSet, XPSchemeColoursStayOffWhenDisabled)
{
    CXTPTabPaintManager paint;
    paint.m_bDisableLunaColors = TRUE;
    // SetColor returns the set it just installed. The cast relies on xtpTabColorXPScheme producing
    // a CXTPTabColorSetXPScheme.
    auto* pSet = static_cast<CXTPTabColorSetXPScheme*>(paint.SetColor(xtpTabColorXPScheme));
    EXPECT_FALSE(pSet->m_bSchemeColors);
    EXPECT_EQ(pSet->m_clrSelectedFace.GetColor(), GetColorTable()->GetColor(36));
    EXPECT_EQ(pSet->m_clrPressedFace.GetColor(), GetColorTable()->GetColor(33));
    // Without fixed colours the selected edges follow the frame.
    EXPECT_EQ(pSet->m_clrSelectedEdge[2].GetColor(), pSet->m_clrFrameBorder.GetColor());
    // With scheme colours off, edge 3 is left with no value at all, which IsSet reports as FALSE.
    EXPECT_FALSE(pSet->m_clrSelectedEdge[3].IsSet());

    // Office 2007 without its resources: the blue scheme's fixed colours.
    CXTPTabColorSet* pOffice = paint.SetColor(xtpTabColorOffice2007);
    EXPECT_EQ(pOffice->m_clrFrameBorder.GetColor(), 0x9C613Bu);
    EXPECT_EQ(pOffice->m_clrSelectedFace.GetColor(), 0x73C2FFu);
}

// Style 16 with the scheme colours allowed and the blue scheme in force:
// style 4's fixed colours, solid item faces, and a pressed item drawn with
// the face it has anyway (the normal face here), never a pressed face.
TEST(TabColorSet, Style16UnderTheBlueSchemeTakesStyle4sColoursWithSolidFaces)
{
    // The colour table is global, so this scheme holds for everything that runs until the reset at
    // the end of the test.
    GetColorTable()->SetXPScheme(xpBlue);
    RefreshColorTable();
    CXTPTabPaintManager paint;
    // Hot tracking and select-on-button-down are off, so the click below goes through the tracking
    // loop and B stays pressed rather than selected while the WM_APP handler runs.
    paint.m_bDisableLunaColors = FALSE;
    paint.m_bHotTracking = FALSE;
    paint.m_bSelectOnButtonDown = FALSE;
    auto* pStyle16 = static_cast<CXTPTabColorSetStyle16*>(paint.SetColor(xtpTabColorStyle16));
    EXPECT_TRUE(pStyle16->m_bSchemeColors);
    EXPECT_FALSE(pStyle16->m_bTintedFaces);
    EXPECT_EQ(pStyle16->m_clrSelectedFace.GetColor(), 0x73C2FFu);
    EXPECT_EQ(pStyle16->m_clrNormalFace.GetColor(), 0xF6C0A2u);
    EXPECT_EQ(pStyle16->m_clrHeaderFace.clrStart.GetColor(), 0xFADAC4u);
    EXPECT_EQ(pStyle16->m_clrHeaderFace.clrEnd.GetColor(), 0xFEFDFCu);

    CTabTestWnd wnd;
    ASSERT_TRUE(wnd.CreateTestWindow(FALSE));
    CTestTabHost host(&paint);
    host.SetAllowReorder(FALSE);
    host.Add("A", 60);
    CXTPTabManagerItem* pPressed = host.Add("B", 60);
    host.SetCurSel(0);
    host.Layout();
    CTabCanvas canvas(20, 20, RGB(0, 0, 0));
    COLORREF clrFace = 0;
    CXTPTabManagerItem* pPressedInside = nullptr;
    // m_onApp runs inside PerformClick's loop when the posted WM_APP arrives, so B is still the
    // pressed item when FillItemFace paints it.
    wnd.m_onApp = [&] {
        pPressedInside = host.GetPressedItem();
        clrFace = pStyle16->FillItemFace(canvas.GetDC(), CRect(0, 0, 20, 20), pPressed);
    };
    // Both messages are posted before PerformClick because it pumps its own loop. WM_APP comes
    // first, so the face is drawn while the button is down, and then the release over B ends the
    // loop.
    const CPoint pt = pPressed->GetRect().CenterPoint();
    ::PostMessageA(wnd.GetSafeHwnd(), WM_APP, 0, 0);
    ::PostMessageA(wnd.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    host.PerformClick(wnd.GetSafeHwnd(), pt);
    EXPECT_EQ(pPressedInside, pPressed);
    // The returned colour and both canvas corners all equal the normal face, so the whole 20 x 20
    // rectangle is filled flat, with no gradient and no pressed colour.
    EXPECT_EQ(clrFace, 0xF6C0A2u);
    EXPECT_EQ(canvas.Pixel(0, 0), 0xF6C0A2u);
    EXPECT_EQ(canvas.Pixel(19, 19), 0xF6C0A2u);
    wnd.DestroyWindow();
    // Put the global table back to the automatic scheme so that other tests are unaffected.
    GetColorTable()->SetXPScheme(xpAutomatic);
    RefreshColorTable();
}

namespace {

// A host that paints its own background where the header is plain.
class CHostWithBackground : public CTestTabHost
{
public:
    using CTestTabHost::CTestTabHost;
    // Returning TRUE marks the background as painted by the host. With the default plain header,
    // FillHeaderFace then leaves the green fill in place, which the centre-pixel check shows.
    BOOL FillHostBackground(CDC* pDC, CRect rc) override
    {
        pDC->FillSolidRect(rc, RGB(0x20, 0xA0, 0x20));
        return TRUE;
    }
};

} // namespace

TEST(TabColorSet, HeaderFacesLetTheHostPaintAndRunFromTheOuterEdge)
{
    CXTPTabPaintManager paint;
    CHostWithBackground host(&paint, CRect(0, 0, 100, 40));
    CXTPTabColorSet* pSet = paint.GetColorSet();
    CTabCanvas canvas(100, 40);
    pSet->FillHeaderFace(canvas.GetDC(), CRect(0, 0, 100, 40), &host);
    EXPECT_EQ(canvas.Pixel(50, 20), RGB(0x20, 0xA0, 0x20));

    // A gradient header: the start colour lies at the outer edge.
    pSet->m_clrHeaderFace.clrStart.SetCustomValue(RGB(0, 0, 0));
    // Black to white makes the direction visible: the pixel at the outer edge must be near black
    // and the pixel at the inner edge near white.
    pSet->m_clrHeaderFace.clrEnd.SetCustomValue(RGB(0xFF, 0xFF, 0xFF));
    struct Case
    {
        int nPosition;
        CPoint ptOuter;
        CPoint ptInner;
    };
    // The outer edge for each position in the 100 x 40 rectangle is row 0 for top, row 39 for
    // bottom, column 0 for left and column 99 for right. The inner point is the opposite side.
    const Case cases[] = {{xtpTabPositionTop, CPoint(50, 0), CPoint(50, 39)},
                          {xtpTabPositionBottom, CPoint(50, 39), CPoint(50, 0)},
                          {xtpTabPositionLeft, CPoint(0, 20), CPoint(99, 20)},
                          {xtpTabPositionRight, CPoint(99, 20), CPoint(0, 20)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nPosition);
        paint.SetPosition(c.nPosition);
        pSet->FillHeaderFace(canvas.GetDC(), CRect(0, 0, 100, 40), &host);
        // A distance under 16 allows for the gradient's first and last steps not being exactly the
        // end colours.
        EXPECT_LT(ColorDistance(canvas.Pixel(c.ptOuter.x, c.ptOuter.y), RGB(0, 0, 0)), 16);
        EXPECT_LT(ColorDistance(canvas.Pixel(c.ptInner.x, c.ptInner.y), RGB(0xFF, 0xFF, 0xFF)), 16);
    }
    // The checkerboard of the classic selected button.
    pSet->FillGradient(canvas.GetDC(), CRect(0, 0, 8, 8), static_cast<COLORREF>(-2), 0, xtpTabPositionTop);
    EXPECT_NE(canvas.Pixel(0, 0), canvas.Pixel(1, 0));
    EXPECT_EQ(canvas.Pixel(0, 0), canvas.Pixel(1, 1));
}

TEST(TabColorSet, Office2007ColoursComeFromTheLook)
{
    // The look must be loaded before SetColor, because the set reads its colours from the look at
    // that point.
    COffice2007LookScope look;
    ASSERT_TRUE(look.IsLoaded());
    CXTPTabPaintManager paint;
    CXTPTabColorSet* pSet = paint.SetColor(xtpTabColorOffice2007);
    struct Case
    {
        const char* name;
        const CXTPColorValue& value;
        COLORREF expected;
    };
    // Several members share one look colour. Frame and selected outline both read RGB(10, 20, 30),
    // and header start, header end and panel all read RGB(220, 230, 240), so the header is drawn
    // flat.
    const Case cases[] = {
        {"frame", pSet->m_clrFrameBorder, RGB(10, 20, 30)},
        {"selected outline", pSet->m_clrSelectedOutline, RGB(10, 20, 30)},
        {"dark shadow", pSet->m_clrButtonDarkShadow, RGB(40, 50, 60)},
        {"outline", pSet->m_clrOutline, RGB(40, 50, 60)},
        {"shadow", pSet->m_clrButtonShadow, RGB(70, 80, 90)},
        {"inner light 1", pSet->m_clrInnerLight1, RGB(70, 80, 90)},
        {"inner light 2", pSet->m_clrInnerLight2, RGB(0xFF, 0xFF, 0xFF)},
        {"header start", pSet->m_clrHeaderFace.clrStart, RGB(220, 230, 240)},
        {"header end", pSet->m_clrHeaderFace.clrEnd, RGB(220, 230, 240)},
        {"panel", pSet->m_clrPanelFace.clrEnd, RGB(220, 230, 240)},
        {"normal face", pSet->m_clrNormalFace, RGB(210, 220, 230)},
        {"selected face", pSet->m_clrSelectedFace, RGB(250, 220, 150)},
        {"hot face", pSet->m_clrHotFace, RGB(250, 240, 180)},
        {"normal text", pSet->m_clrNormalText, RGB(1, 2, 3)},
        {"hot text", pSet->m_clrHotText, RGB(1, 2, 3)},
        {"selected text", pSet->m_clrSelectedText, RGB(4, 5, 6)},
        {"navigate frame", static_cast<CXTPTabColorSetXPScheme*>(pSet)->m_clrNavigateFrame,
         RGB(100, 110, 120)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.GetColor(), c.expected);
    }
    // Scheme colours are on for the Office 2007 set, and the navigate-frame case above depends on
    // it being an XP scheme set.
    EXPECT_TRUE(static_cast<CXTPTabColorSetXPScheme*>(pSet)->m_bSchemeColors);
}
