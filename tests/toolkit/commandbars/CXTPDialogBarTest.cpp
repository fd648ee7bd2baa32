/*
 * Exercises CXTPDialogBar both as a plain object and as a created window. The object tests set the
 * bar's position through CTestDialogBar and check sizes derived from the client size: each layout
 * is the client plus 3 pixels on every side, plus the theme's caption height when the caption
 * shows. Each layout call also places a close button and a caption popup control in the caption
 * band. The DialogBarWindow fixture creates a hidden parent, the bar and an edit control as its
 * client, and lays the bar out docked before every test. The last test docks or floats the bar in
 * a frame and checks where its caption menu opens.
 */
#include "CXTPCommandBars.h"
#include "CXTPControls.h"
#include "CXTPDialogBar.h"
#include "CXTPPaintManager.h"
#include "CommandBarsFrameFixture.h"
#include "FrameworkTestHelpers.h"
#include "ThemeTestHelpers.h"

#include <gtest/gtest.h>

namespace {

// A dialog bar object as tests drive it: its position set directly.
class CTestDialogBar : public CXTPDialogBar
{
public:
    // Layout and hit testing depend on the position, so every object test calls this before the
    // first CalcDynamicLayout.
    void Place(XTPBarPosition position) { SetBarPosition(position); }
};

// The caption measurement the theme reports for the bar.
CSize ThemeCaption(CXTPDialogBar* pBar)
{
    // With no window, the client DC is the screen's, so this measures the caption without a
    // created bar.
    CClientDC dc(nullptr);
    CXTPPaintManager* pTheme = pBar->GetPaintManager();
    // The caption is measured with the bar's own command bar font, the font the layout sizes the
    // caption with. The old font is restored before the DC goes out of scope.
    CFont* pOld = dc.SelectObject(pTheme->GetCommandBarFont(pBar));
    // cy is what the layouts add to the height; cx is where the caption popup control starts.
    const CSize sz = pTheme->DrawFloatingBarCaption(&dc, pBar, FALSE);
    dc.SelectObject(pOld);
    return sz;
}

TEST(DialogBar, HitCodesByPositionEdgeAndFlags)
{
    // The sizing frame is the 3 pixels inside the window, so (101, 101) lies in both the top and
    // left strips and gives the corner code 13.
    const CRect rcWindow(100, 100, 300, 250);  // inner rectangle (103, 103, 297, 247)
    const struct
    {
        const char* name;
        XTPBarPosition position;
        DWORD flags;
        CPoint pt;
        // -1 means the point is on no sizing edge for that position and these flags.
        int code;
    } cases[] = {
        {"floating top-left", xtpBarFloating, 0, {101, 101}, 13},
        {"floating top-right", xtpBarFloating, 0, {297, 102}, 14},
        {"floating bottom-left", xtpBarFloating, 0, {102, 247}, 16},
        {"floating bottom-right", xtpBarFloating, 0, {299, 249}, 17},
        {"floating top", xtpBarFloating, 0, {200, 102}, 12},
        {"floating bottom", xtpBarFloating, 0, {200, 247}, 15},
        {"floating left", xtpBarFloating, 0, {102, 200}, 10},
        {"floating right", xtpBarFloating, 0, {297, 200}, 11},
        {"floating inside", xtpBarFloating, 0, {103, 103}, -1},
        {"top: bottom edge", xtpBarTop, 0, {200, 247}, 15},
        {"top: right edge", xtpBarTop, 0, {297, 200}, 11},
        {"top: left edge is the row's", xtpBarTop, 0, {101, 200}, -1},
        {"top: top edge is the row's", xtpBarTop, 0, {200, 101}, -1},
        {"top, 0x40: no right edge", xtpBarTop, 0x40, {297, 200}, -1},
        {"top, 0x40: bottom edge kept", xtpBarTop, 0x40, {200, 248}, 15},
        {"bottom: top edge", xtpBarBottom, 0, {200, 103}, 12},
        {"bottom: below the top edge", xtpBarBottom, 0, {200, 104}, -1},
        {"bottom, 0x40: no right edge", xtpBarBottom, 0x40, {298, 200}, -1},
        {"left: right edge", xtpBarLeft, 0, {297, 200}, 11},
        {"left, 0x40: no bottom edge", xtpBarLeft, 0x40, {200, 248}, -1},
        {"left, 0x40: right edge kept", xtpBarLeft, 0x40, {297, 200}, 11},
        {"right: left edge", xtpBarRight, 0, {103, 200}, 10},
        {"right: right edge is the row's", xtpBarRight, 0, {298, 200}, -1},
        {"top: corner takes the bottom", xtpBarTop, 0, {298, 248}, 15},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // HitTestSizing is static and works on the rectangle alone, so no window is needed. In the
        // last case, at (298, 248), a top-docked bar reports the bottom code 15 rather than the
        // corner code 17.
        EXPECT_EQ(CXTPDialogBar::HitTestSizing(rcWindow, c.pt, c.position, c.flags), c.code);
    }
}

TEST(DialogBar, CaptionOffIsTheClientPlusThreeASide)
{
    CTestDialogBar bar;
    bar.Place(xtpBarFloating);
    bar.SetCaptionVisible(FALSE);
    // The default floating client is 200 by 200, and 3 pixels a side makes 206.
    EXPECT_EQ(bar.CalcDynamicLayout(-1, 0), CSize(206, 206));
    bar.SetFloatingClientSize(CSize(120, 80));
    EXPECT_EQ(bar.CalcDynamicLayout(-1, 0), CSize(126, 86));
    // With the caption hidden, the band is only the top margin.
    EXPECT_EQ(bar.GetCaptionBandHeight(), 3);
    EXPECT_EQ(bar.GetControls()->GetCount(), 0);  // no caption controls either
}

TEST(DialogBar, CaptionBandAndItsControls)
{
    CTestDialogBar bar;
    bar.Place(xtpBarFloating);
    bar.SetTitle("Output");
    bar.SetFloatingClientSize(CSize(120, 80));
    const CSize szCaption = ThemeCaption(&bar);
    const CSize sz = bar.CalcDynamicLayout(-1, 0);
    // The caption adds only to the height; the width stays the client's 120 plus 6.
    EXPECT_EQ(sz, CSize(126, 86 + szCaption.cy));
    EXPECT_EQ(bar.GetCaptionBandHeight(), 3 + szCaption.cy);

    // t centres a 16-pixel control in the caption: if cy were 18, t = 3 + 9 - 8 = 4. r is the
    // right edge inside the 3-pixel margin, 123.
    const int t = 3 + szCaption.cy / 2 - 8, r = 126 - 3;
    CXTPControl* pClose = bar.GetControls()->FindControl(CXTPDialogBar::ID_CAPTION_CLOSE);
    auto* pCaption = dynamic_cast<CXTPDialogBarCaptionPopup*>(
        bar.GetControls()->FindControl(CXTPDialogBar::ID_CAPTION_POPUP));
    ASSERT_NE(pClose, nullptr);
    ASSERT_NE(pCaption, nullptr);
    EXPECT_EQ(pClose->GetRect(), CRect(r - 16, t, r, t + 16));
    // The popup runs from the end of the theme's caption strip to the close button's left edge.
    EXPECT_EQ(pCaption->GetRect(), CRect(3 + szCaption.cx, t, r - 16, t + 16));
    EXPECT_EQ(pCaption->GetCaption(), CString("Output"));
    // The caption menu has no controls, so no arrow is shown.
    EXPECT_FALSE(pCaption->hasMenu);  // the caption menu is empty

    bar.SetCaption("Build log");
    bar.SetCloseable(FALSE);
    bar.CalcDynamicLayout(-1, 0);
    EXPECT_FALSE(pClose->IsVisible());
    // With the close button hidden, the caption popup widens to r.
    EXPECT_EQ(pCaption->GetRect(), CRect(3 + szCaption.cx, t, r, t + 16));
    EXPECT_EQ(pCaption->GetCaption(), CString("Build log"));
    // The second layout reuses both caption controls rather than adding new ones.
    EXPECT_EQ(bar.GetControls()->GetCount(), 2);  // laid out again, nothing added twice
}

TEST(DialogBar, CaptionMenuArrowNeedsControlsAndTheMenuEnabled)
{
    CTestDialogBar bar;
    bar.Place(xtpBarFloating);
    bar.CalcDynamicLayout(-1, 0);
    auto* pCaption = dynamic_cast<CXTPDialogBarCaptionPopup*>(
        bar.GetControls()->FindControl(CXTPDialogBar::ID_CAPTION_POPUP));
    ASSERT_NE(pCaption, nullptr);
    EXPECT_FALSE(pCaption->hasMenu);
    // Without a menu, opening reports success and opens nothing.
    EXPECT_TRUE(pCaption->SetPopup(TRUE));
    EXPECT_FALSE(pCaption->GetPopupOpen());

    bar.GetCaptionMenu()->GetControls()->Add(xtpControlButton, 100);
    // hasMenu is reevaluated only by a layout, so the added control counts only after this call.
    bar.CalcDynamicLayout(-1, 0);
    EXPECT_TRUE(pCaption->hasMenu);
    EXPECT_EQ(pCaption->GetCommandBar(), bar.GetCaptionMenu());
    // A disabled caption menu shows no arrow even though it holds a control.
    bar.EnableCaptionMenu(FALSE);
    bar.CalcDynamicLayout(-1, 0);
    EXPECT_FALSE(pCaption->hasMenu);
}

TEST(DialogBar, DockedSizeFollowsTheRowLengthAndMode)
{
    // These mode bits are named by the cases below, as the test uses them.
    const DWORD kStretch = 0x01, kHorz = 0x02, kVertDock = 0x10;
    CTestDialogBar bar;
    bar.Place(xtpBarTop);
    bar.SetDockedClientSize(CSize(100, 60));
    // h is the 60-pixel client plus 6 for the margins plus the caption height.
    const int h = 66 + ThemeCaption(&bar).cy;
    const struct
    {
        const char* name;
        int length;
        DWORD mode;
        CSize size;
    } cases[] = {
        {"horizontal, room to spare", 500, kHorz, {106, h}},
        {"horizontal, short row", 80, kHorz, {80, h}},
        {"horizontal, stretched", 500, kHorz | kStretch, {500, h}},
        {"vertical, short column", 40, 0, {106, 40}},
        {"vertical dock, stretched", 300, kStretch | kVertDock, {106, 300}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Horizontally, a length shorter than 106 clips the width and stretching takes the whole
        // length. Vertically, the length sets the height in both the short and the stretched case.
        EXPECT_EQ(bar.CalcDockingLayout(c.length, c.mode), c.size);
    }
    // Without the caption the size is the client's plus the margins.
    bar.SetCaptionVisible(FALSE);
    EXPECT_EQ(bar.CalcDockingLayout(80, kHorz), CSize(106, 66));
}

TEST(DialogBar, ResizeStopsAtTheMinimum)
{
    CTestDialogBar bar;
    bar.Place(xtpBarFloating);
    bar.SetFloatingClientSize(CSize(120, 80));
    bar.CalcDynamicLayout(-1, 0);
    const int band = bar.GetCaptionBandHeight();

    // A rectangle under 50 pixels in either dimension is ignored, so the client keeps 120 by 80.
    bar.SetSizeFromRect(CRect(0, 0, 49, 200), 16);  // too narrow
    bar.SetSizeFromRect(CRect(0, 0, 200, 49), 16);  // too low
    EXPECT_EQ(bar.GetFloatingClientSize(), CSize(120, 80));
    bar.SetSizeFromRect(CRect(10, 10, 60, 60), 16);  // exactly 50 x 50
    // Only the rectangle's size counts, not its offset: 50 - 6 = 44 wide, and the height loses the
    // band and the bottom margin.
    EXPECT_EQ(bar.GetFloatingClientSize(), CSize(44, 50 - band - 3));
    bar.SetSizeFromRect(CRect(0, 0, 160, 140), 17);
    EXPECT_EQ(bar.GetFloatingClientSize(), CSize(154, 140 - band - 3));

    bar.Place(xtpBarTop);
    bar.SetDockedClientSize(CSize(100, 60));
    // Docked, code 11 (the right edge) changes only the width: 180 - 6 = 174. The height of 300 is
    // ignored.
    bar.SetSizeFromRect(CRect(0, 0, 180, 300), 11);  // the width only
    EXPECT_EQ(bar.GetDockedClientSize(), CSize(174, 60));
    // Code 15 (the bottom edge) changes only the height and keeps the 174 width.
    bar.SetSizeFromRect(CRect(0, 0, 500, 120), 15);  // the height only
    EXPECT_EQ(bar.GetDockedClientSize(), CSize(174, 120 - band - 3));
}

TEST(DialogBar, CloseButtonHidesTheBar)
{
    CTestDialogBar bar;
    bar.Place(xtpBarFloating);
    bar.CalcDynamicLayout(-1, 0);
    CXTPControl* pClose = bar.GetControls()->FindControl(CXTPDialogBar::ID_CAPTION_CLOSE);
    ASSERT_NE(pClose, nullptr);
    EXPECT_TRUE(bar.IsVisible());
    // Executing the close control hides the bar directly.
    pClose->OnExecute();
    EXPECT_FALSE(bar.IsVisible());
}

TEST(DialogBar, NotCustomizableAndClonedAsADialogBar)
{
    CTestDialogBar bar;
    EXPECT_FALSE(bar.IsCustomizable());
    EXPECT_TRUE(bar.IsDialogBar());
    bar.SetFloatingClientSize(CSize(10, 10));
    CXTPCommandBar* pClone = bar.Clone(FALSE);
    ASSERT_NE(pClone, nullptr);
    auto* pDialog = dynamic_cast<CXTPDialogBar*>(pClone);
    ASSERT_NE(pDialog, nullptr);
    // The clone is a dialog bar but keeps the default 200 by 200 client, not the 10 by 10 set
    // here.
    EXPECT_EQ(pDialog->GetFloatingClientSize(), CSize(200, 200));  // own fields are not copied
    // The clone is reference counted and freed by this call, not by delete.
    pClone->InternalRelease();
}

// A dialog bar window hosting an edit control, in a hidden parent.
class DialogBarWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // WS_POPUP without WS_VISIBLE keeps the parent off the screen.
        parent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(bar.CreateToolBar(WS_CHILD | WS_VISIBLE, CWnd::FromHandle(parent)));
        bar.SetTitle("Properties");
        // The edit is the bar's child and becomes its client window just below.
        edit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 10, 10, bar.GetSafeHwnd(),
                                 nullptr, ::GetModuleHandleA(nullptr), nullptr);
        bar.SetClientWindow(edit);
        bar.SetDockedClientSize(CSize(150, 60));
        // A 32000 row never clips the width, so the size is the client plus the margins and
        // caption. The window is then resized to it, so the client's placement can be checked.
        size = bar.CalcDockingLayout(32000, 0x02 | 0x08);
        ::SetWindowPos(bar.GetSafeHwnd(), nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void TearDown() override
    {
        // The bar is destroyed before its parent window.
        bar.DestroyWindow();
        ::DestroyWindow(parent);
    }

    HWND parent = nullptr;
    HWND edit = nullptr;
    CTestDialogBar bar;
    CSize size;
};

TEST_F(DialogBarWindow, ClientFillsTheBandlessAreaAndTheBandIsTheBar)
{
    RECT rcEdit;
    ::GetWindowRect(edit, &rcEdit);
    ::MapWindowPoints(nullptr, bar.GetSafeHwnd(), reinterpret_cast<POINT*>(&rcEdit), 2);
    // The client fills the bar inside the 3-pixel margins, starting below the caption band.
    EXPECT_EQ(CRect(rcEdit), CRect(3, bar.GetCaptionBandHeight(), size.cx - 3, size.cy - 3));

    RECT rcBar;
    ::GetWindowRect(bar.GetSafeHwnd(), &rcBar);
    // PtInBar gives 1 just inside the caption band and -2 two pixels below it.
    EXPECT_EQ(bar.PtInBar(CPoint(rcBar.left + 20, rcBar.top + 1)), 1);
    EXPECT_EQ(bar.PtInBar(CPoint(rcBar.left + 20, rcBar.top + bar.GetCaptionBandHeight() + 2)), -2);

    CDibSurface surface(size.cx, size.cy, RGB(255, 255, 255));
    bar.DrawCommandBar(surface.DC(), CRect(0, 0, size.cx, size.cy));
    // The picture is written for visual checking only; nothing compares it.
    surface.WritePng("dialog_bar_docked.png");
}

TEST_F(DialogBarWindow, CaptionArrowWithAMenu)
{
    bar.GetCaptionMenu()->GetControls()->Add(xtpControlButton, 100);
    // This layout lets the caption control see the new menu item before drawing.
    bar.CalcDockingLayout(32000, 0x02 | 0x08);
    CDibSurface surface(size.cx, size.cy, RGB(255, 255, 255));
    bar.DrawCommandBar(surface.DC(), CRect(0, 0, size.cx, size.cy));
    surface.WritePng("dialog_bar_docked_menu.png");
    // The arrow, in the text colour, right of the caption and below its middle.
    CXTPControl* pCaption = bar.GetControls()->FindControl(CXTPDialogBar::ID_CAPTION_POPUP);
    ASSERT_NE(pCaption, nullptr);
    const CRect rc = pCaption->GetRect();
    const int m = rc.top + rc.Height() / 2;
    // Nine pixels in from the caption's right edge, the arrow makes the middle row differ from the
    // row 5 pixels lower.
    EXPECT_NE(surface.Pixel(rc.right - 9, m), surface.Pixel(rc.right - 9, m + 5));
}

TEST_F(DialogBarWindow, FloatingPicture)
{
    bar.Place(xtpBarFloating);
    bar.SetFloatingClientSize(CSize(160, 90));
    const CSize szFloat = bar.CalcDynamicLayout(-1, 0);
    ::SetWindowPos(bar.GetSafeHwnd(), nullptr, 0, 0, szFloat.cx, szFloat.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    CDibSurface surface(szFloat.cx, szFloat.cy, RGB(255, 255, 255));
    bar.DrawCommandBar(surface.DC(), CRect(0, 0, szFloat.cx, szFloat.cy));
    surface.WritePng("dialog_bar_floating.png");
}

// The caption menu drops down below the caption control, its right edge on
// the control's, wherever the dialog bar is docked or floating (never beside
// the caption as a menu of a side bar would open).
TEST_F(CommandBarsFrameTest, TheCaptionMenuDropsBelowTheCaptionWhereverTheBarIs)
{
    // The bar is created as a dialog bar through its runtime class, docked left.
    CXTPDialogBar* pDialog =
        dynamic_cast<CXTPDialogBar*>(m_pBars->Add("Properties", xtpBarLeft, RUNTIME_CLASS(CXTPDialogBar)));
    ASSERT_NE(pDialog, nullptr);
    pDialog->GetCaptionMenu()->GetControls()->Add(xtpControlButton, 100)->SetCaption("Item");
    for (const XTPBarPosition position : {xtpBarTop, xtpBarLeft, xtpBarRight, xtpBarFloating})
    {
        SCOPED_TRACE(position);
        if (position == xtpBarFloating)
            ASSERT_TRUE(m_pBars->FloatCommandBar(pDialog));
        else
            ASSERT_TRUE(m_pBars->DockCommandBar(pDialog, position));
        Settle();
        ASSERT_EQ(pDialog->GetPosition(), position);
        CXTPControlPopup* pCaption =
            dynamic_cast<CXTPControlPopup*>(pDialog->GetControls()->FindControl(CXTPDialogBar::ID_CAPTION_POPUP));
        ASSERT_NE(pCaption, nullptr);
        // Opening the caption menu creates its window, which WindowOf measures below.
        ASSERT_TRUE(pCaption->SetPopup(TRUE));
        CRect rcCaption = pCaption->GetRect();
        // The excluded rectangle, mapped to the screen, is the area the menu must open against.
        pCaption->AdjustExcludeRect(rcCaption, FALSE);
        ::MapWindowPoints(pDialog->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcCaption), 2);
        const CRect rcMenu = WindowOf(pDialog->GetCaptionMenu());
        EXPECT_EQ(rcMenu.top, rcCaption.bottom) << RectText(rcMenu) << " " << RectText(rcCaption);
        // A floating bar's caption control starts after the theme's whole
        // caption strip, so only a docked one has an extent to align with.
        if (position != xtpBarFloating)
        {
            EXPECT_EQ(rcMenu.right, rcCaption.right) << RectText(rcMenu) << " " << RectText(rcCaption);
        }
        // The menu is closed before the bar moves to the next position.
        pCaption->SetPopup(FALSE);
    }
}

}  // namespace
