/*
 * Tests the image-skin theme, which reads a look resource module's INI colour keys and images. It
 * checks which colour slot and gradient end each key fills, and what remains when every key is
 * missing. It also checks caption glyph names and states, the workspace fill, the frame icon, the
 * frame region and borders, and the theme's gallery painter for fills, the scroll bar and the
 * scroll buttons. The ImageSkinTheme fixture loads the test look, attaches it to a new theme and
 * refreshes metrics before each test. The look's colours follow KeyColor and GalleryPart, so one
 * sampled pixel tells which key or image part was drawn. CSkinFrame and CTestFrameHelper supply a
 * real window and set answers for the frame tests.
 */
#include "CXTPControlGallery.h"
#include "CXTPGalleryScrollBar.h"
#include "CXTPImageSkinGalleryPainter.h"
#include "CXTPImageSkinTheme.h"
#include "CXTPOffice2007Resources.h"
#include "CXTPPopupBar.h"
#include "CXTPCommandBars.h"
#include "CXTPStatusBar.h"
#include "CXTPRibbonFrameHelper.h"
#include "ThemeTestHelpers.h"
#include "XTPScrollBarGeometry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The look module gives colour key number i (1-59, in the order of its INI
// text) the colour RGB(i, 100 + i, 250 - i).
COLORREF KeyColor(int i)
{
    // For example, key 20 maps to RGB(20, 120, 230) and key 45 to RGB(45, 145, 205).
    return RGB(i, 100 + i, 250 - i);
}

// Loads the test look module into look resources of the test's own.
std::unique_ptr<CXTPOffice2007Resources> LoadSkinLook()
{
    // If the library fails to load, the resources stay unloaded; the fixture's IsLoaded assertion
    // then stops the test before any theme is built.
    auto pLook = std::make_unique<CXTPOffice2007Resources>();
    HMODULE hModule = ::LoadLibraryA("lantrove_cbars_skinlook.dll");
    if (hModule)
        pLook->SetHandle(hModule, "skinlook.ini", TRUE);
    return pLook;
}

// Look resources without an INI text: every key is missing.
std::unique_ptr<CXTPOffice2007Resources> EmptyLook()
{
    // Points the resources at a system module that carries no look INI text; the test using it
    // asserts that IsLoaded is false.
    auto pLook = std::make_unique<CXTPOffice2007Resources>();
    pLook->SetHandle(::GetModuleHandleA("kernel32.dll"));
    return pLook;
}

class ImageSkinTheme : public ::testing::Test
{
protected:
    // The resources must be assigned before RefreshMetrics, which reads the keys. If the assertion
    // fails, SetUp returns before the theme exists, leaving it null for TearDown.
    void SetUp() override
    {
        look = LoadSkinLook();
        ASSERT_TRUE(look->IsLoaded());
        theme = new CXTPImageSkinTheme();
        theme->resources = look.get();
        theme->RefreshMetrics();
    }
    // Runs before the members are destroyed, so the theme is released while the look it points at
    // still exists.
    void TearDown() override
    {
        if (theme)
            theme->InternalRelease();
    }

    // Owned here, not by the theme: the theme's resources field is a plain pointer to this object.
    std::unique_ptr<CXTPOffice2007Resources> look;
    CXTPImageSkinTheme* theme = nullptr;
};

// Some keys fill more than one place: key 7 fills both ends of the dock gradient, keys 13 and 14
// also fill the glyph gradient, and key 32 fills table entries 51 and 52. After the key checks, a
// few entries are expected to hold fixed colours of the theme's own, and three gradients have
// fixed factors.
TEST_F(ImageSkinTheme, EachColourKeyLandsInItsSlot)
{
    using Get = std::function<COLORREF(CXTPImageSkinTheme&)>;
    // Wraps a table-entry read in the same getter type as the field reads, so one table can mix
    // both.
    auto idx = [](int i) { return Get([i](CXTPImageSkinTheme& t) { return t.GetColor(i); }); };
    const struct
    {
        int key;
        const char* name;
        Get get;
    } cases[] = {
        {1, "StatusBarText", [](CXTPImageSkinTheme& t) { return t.statusTextColor; }},
        {2, "StatusBarShadow", [](CXTPImageSkinTheme& t) { return t.statusBarShadow; }},
        {3, "StatusBarFaceTopLight", [](CXTPImageSkinTheme& t) { return t.statusBarTop.clrStart.GetColor(); }},
        {4, "StatusBarFaceTopDark", [](CXTPImageSkinTheme& t) { return t.statusBarTop.clrEnd.GetColor(); }},
        {5, "StatusBarFaceBottomLight", [](CXTPImageSkinTheme& t) { return t.statusBarBottom.clrStart.GetColor(); }},
        {6, "StatusBarFaceBottomDark", [](CXTPImageSkinTheme& t) { return t.statusBarBottom.clrEnd.GetColor(); }},
        {7, "DockBarFace start", [](CXTPImageSkinTheme& t) { return t.dockBarGradient.clrStart.GetColor(); }},
        {7, "DockBarFace end", [](CXTPImageSkinTheme& t) { return t.dockBarGradient.clrEnd.GetColor(); }},
        {8, "ToolbarFaceLight", [](CXTPImageSkinTheme& t) { return t.toolBarGradient.clrStart.GetColor(); }},
        {9, "ToolbarFaceDark", [](CXTPImageSkinTheme& t) { return t.toolBarGradient.clrEnd.GetColor(); }},
        {10, "ToolbarFaceShadow", [](CXTPImageSkinTheme& t) { return t.barBorderColor.GetColor(); }},
        {11, "ControlToolbarExpandLight", [](CXTPImageSkinTheme& t) { return t.expandButtonGradient.clrStart.GetColor(); }},
        {12, "ControlToolbarExpandDark", [](CXTPImageSkinTheme& t) { return t.expandButtonGradient.clrEnd.GetColor(); }},
        {13, "ControlHighlightPopupedLight", [](CXTPImageSkinTheme& t) { return t.buttonGradient.clrStart.GetColor(); }},
        {14, "ControlHighlightPopupedDark", [](CXTPImageSkinTheme& t) { return t.buttonGradient.clrEnd.GetColor(); }},
        {13, "glyph gradient start", [](CXTPImageSkinTheme& t) { return t.glyphGradient.clrStart.GetColor(); }},
        {14, "glyph gradient end", [](CXTPImageSkinTheme& t) { return t.glyphGradient.clrEnd.GetColor(); }},
        {15, "MenuPopupExpandedGripperLight", [](CXTPImageSkinTheme& t) { return t.bandGradient.clrStart.GetColor(); }},
        {16, "MenuPopupExpandedGripperDark", [](CXTPImageSkinTheme& t) { return t.bandGradient.clrEnd.GetColor(); }},
        {17, "MenuPopupTearOffGripper", [](CXTPImageSkinTheme& t) { return t.tearOffColor.GetColor(); }},
        {18, "ControlDisabledIconLight", [](CXTPImageSkinTheme& t) { return t.barGradient.clrStart.GetColor(); }},
        {19, "ControlDisabledIconDark", [](CXTPImageSkinTheme& t) { return t.barGradient.clrEnd.GetColor(); }},
        {20, "MenuBarText", [](CXTPImageSkinTheme& t) { return t.menuBarText; }},
        {21, "MenuPopupBorder", idx(43)},
        {22, "ToolbarGripper", idx(38)},
        {23, "FloatingBarGripper", [](CXTPImageSkinTheme& t) { return t.floatCaptionBack.GetColor(); }},
        {24, "FloatingBarGripperText", [](CXTPImageSkinTheme& t) { return t.floatCaptionText.GetColor(); }},
        {25, "FloatingBarBorder", idx(61)},
        {26, "ToolbarFace", idx(30)},
        {27, "ToolbarSeparator", idx(39)},
        {28, "ControlDisabledIcon", idx(40)},
        {29, "ControlLabel", idx(56)},
        {30, "ControlEditBorder", idx(53)},
        {31, "WindowFrame", idx(54)},
        {32, "ButtonFace 51", idx(51)},
        {32, "ButtonFace 52", idx(52)},
        {33, "HighlightSelected", idx(31)},
        {34, "HighlightSelectedBorder", idx(32)},
        {35, "HighlightPressed", idx(33)},
        {36, "HighlightPressedBorder", idx(50)},
        {37, "HighlightChecked", idx(36)},
        {38, "HighlightCheckedBorder", idx(37)},
        {39, "HighlightSelectedLight", [](CXTPImageSkinTheme& t) { return t.hotGradient.clrStart.GetColor(); }},
        {40, "HighlightSelectedDark", [](CXTPImageSkinTheme& t) { return t.hotGradient.clrEnd.GetColor(); }},
        {41, "HighlightCheckedLight", [](CXTPImageSkinTheme& t) { return t.checkedGradient.clrStart.GetColor(); }},
        {42, "HighlightCheckedDark", [](CXTPImageSkinTheme& t) { return t.checkedGradient.clrEnd.GetColor(); }},
        {43, "HighlightPressedLight", [](CXTPImageSkinTheme& t) { return t.pressedGradient.clrStart.GetColor(); }},
        {44, "HighlightPressedDark", [](CXTPImageSkinTheme& t) { return t.pressedGradient.clrEnd.GetColor(); }},
        {45, "BorderActive0", [](CXTPImageSkinTheme& t) { return t.borderActive[0]; }},
        {46, "BorderActive1", [](CXTPImageSkinTheme& t) { return t.borderActive[1]; }},
        {47, "BorderActive2", [](CXTPImageSkinTheme& t) { return t.borderActive[2]; }},
        {48, "BorderActive3", [](CXTPImageSkinTheme& t) { return t.borderActive[3]; }},
        {49, "BorderInactive0", [](CXTPImageSkinTheme& t) { return t.borderInactive[0]; }},
        {50, "BorderInactive1", [](CXTPImageSkinTheme& t) { return t.borderInactive[1]; }},
        {51, "BorderInactive2", [](CXTPImageSkinTheme& t) { return t.borderInactive[2]; }},
        {52, "BorderInactive3", [](CXTPImageSkinTheme& t) { return t.borderInactive[3]; }},
        {53, "CaptionTextActive", [](CXTPImageSkinTheme& t) { return t.captionTextActive; }},
        {54, "CaptionTextInActive", [](CXTPImageSkinTheme& t) { return t.captionTextInactive; }},
        {55, "CaptionTextActiveTitle", [](CXTPImageSkinTheme& t) { return t.captionTextActiveTitle; }},
        {56, "AppWorkspace", idx(12)},
        {57, "WorkspaceClientTop", [](CXTPImageSkinTheme& t) { return t.workspaceTop; }},
        {58, "WorkspaceClientMiddle", [](CXTPImageSkinTheme& t) { return t.workspaceMiddle; }},
        {59, "WorkspaceClientBottom", [](CXTPImageSkinTheme& t) { return t.workspaceBottom; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColorText(c.get(*theme)), ColorText(KeyColor(c.key)));
    }
    // Entries whose colour does not come from any key; they must hold these values even with the
    // look loaded.
    const struct
    {
        int index;
        COLORREF clr;
    } fixed[] = {{41, RGB(246, 246, 246)}, {44, 0}, {45, 0}, {46, 0}, {47, 0},
                 {35, RGB(141, 141, 141)}, {58, RGB(141, 141, 141)}, {60, RGB(141, 141, 141)}};
    for (const auto& f : fixed)
    {
        SCOPED_TRACE(f.index);
        EXPECT_EQ(ColorText(theme->GetColor(f.index)), ColorText(f.clr));
    }
    EXPECT_FLOAT_EQ(theme->toolBarGradient.fFactor, 0.75f);
    EXPECT_FLOAT_EQ(theme->expandButtonGradient.fFactor, 0.75f);
    EXPECT_FLOAT_EQ(theme->hotGradient.fFactor, 0.5f);
}

// Without an INI text every key is missing: the colours keep the gradient
// theme's values instead of becoming unset, and the fixed values still hold.
TEST(ImageSkinThemeNoLook, MissingKeysKeepTheGradientColours)
{
    // The gradient theme copies the skin's scheme setting before its own refresh, so both compute
    // their colours from the same scheme. Each skin value must then be set and equal to the
    // gradient theme's value. The skin-only fields need only be set, and the fixed entries 41 and
    // 60 keep their values.
    auto pEmpty = EmptyLook();
    ASSERT_FALSE(pEmpty->IsLoaded());
    CXTPImageSkinTheme* pSkin = new CXTPImageSkinTheme();
    pSkin->resources = pEmpty.get();
    pSkin->RefreshMetrics();
    CXTPGradientTheme* pGradient = new CXTPGradientTheme();
    pGradient->xpSchemeSetting = pSkin->xpSchemeSetting;
    pGradient->RefreshMetrics();

    const struct
    {
        const char* name;
        COLORREF skin;
        COLORREF gradient;
    } same[] = {
        {"dock start", pSkin->dockBarGradient.clrStart, pGradient->dockBarGradient.clrStart},
        {"dock end", pSkin->dockBarGradient.clrEnd, pGradient->dockBarGradient.clrEnd},
        {"toolbar start", pSkin->toolBarGradient.clrStart, pGradient->toolBarGradient.clrStart},
        {"toolbar end", pSkin->toolBarGradient.clrEnd, pGradient->toolBarGradient.clrEnd},
        {"button start", pSkin->buttonGradient.clrStart, pGradient->buttonGradient.clrStart},
        {"band end", pSkin->bandGradient.clrEnd, pGradient->bandGradient.clrEnd},
        {"bar border", pSkin->barBorderColor, pGradient->barBorderColor},
        {"tear-off", pSkin->tearOffColor, pGradient->tearOffColor},
        {"float caption", pSkin->floatCaptionBack, pGradient->floatCaptionBack},
        {"colour 30", pSkin->GetColor(30), pGradient->GetColor(30)},
        {"colour 43", pSkin->GetColor(43), pGradient->GetColor(43)},
        {"colour 31", pSkin->GetColor(31), pGradient->GetColor(31)},
        {"colour 12", pSkin->GetColor(12), pGradient->GetColor(12)},
        {"status text", pSkin->statusTextColor, pGradient->statusTextColor},
    };
    for (const auto& s : same)
    {
        SCOPED_TRACE(s.name);
        EXPECT_NE(s.skin, XTP_COLOR_UNSET);
        EXPECT_EQ(ColorText(s.skin), ColorText(s.gradient));
    }
    const COLORREF own[] = {pSkin->borderActive[0], pSkin->borderInactive[3], pSkin->captionTextActive,
                            pSkin->captionTextInactive, pSkin->menuBarText, pSkin->statusBarShadow,
                            pSkin->workspaceTop, pSkin->workspaceBottom, pSkin->statusBarTop.clrStart,
                            pSkin->hotGradient.clrStart};
    for (COLORREF clr : own)
        EXPECT_NE(clr, XTP_COLOR_UNSET);
    EXPECT_EQ(ColorText(pSkin->GetColor(41)), ColorText(RGB(246, 246, 246)));
    EXPECT_EQ(ColorText(pSkin->GetColor(60)), ColorText(RGB(141, 141, 141)));
    pGradient->InternalRelease();
    pSkin->InternalRelease();
}

// The size suffix follows the width: 14 or less gives 13, 15 to 26 gives 17, and 27 or more gives
// 23. A command that is not close, minimise or maximise (SC_MOVE here) gets the restore glyph.
TEST(ImageSkinThemeNames, CaptionGlyphBySizeAndCommand)
{
    const struct
    {
        UINT command;
        int width;
        const char* name;
    } cases[] = {
        {SC_CLOSE, 14, "FRAMECAPTIONCLOSE13"},   {SC_CLOSE, 15, "FRAMECAPTIONCLOSE17"},
        {SC_CLOSE, 16, "FRAMECAPTIONCLOSE17"},   {SC_CLOSE, 26, "FRAMECAPTIONCLOSE17"},
        {SC_CLOSE, 27, "FRAMECAPTIONCLOSE23"},   {SC_MINIMIZE, 16, "FRAMECAPTIONMINIMIZE17"},
        {SC_MAXIMIZE, 10, "FRAMECAPTIONMAXIMIZE13"}, {SC_RESTORE, 30, "FRAMECAPTIONRESTORE23"},
        {SC_MOVE, 16, "FRAMECAPTIONRESTORE17"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(CXTPImageSkinTheme::CaptionGlyphName(c.command, c.width), c.name);
    }
}

// Key 20 is used only when the first flag is FALSE and the bar is a menu bar; setting that flag,
// or using a normal bar type, gives some other colour.
TEST_F(ImageSkinTheme, MenuBarTextOnlyForPlainMenuBarItems)
{
    EXPECT_EQ(theme->GetRectangleTextColor(FALSE, FALSE, TRUE, FALSE, FALSE, xtpBarTypeMenuBar, xtpBarTop),
              KeyColor(20));
    EXPECT_NE(theme->GetRectangleTextColor(TRUE, FALSE, TRUE, FALSE, FALSE, xtpBarTypeMenuBar, xtpBarTop),
              KeyColor(20));
    EXPECT_NE(theme->GetRectangleTextColor(FALSE, FALSE, TRUE, FALSE, FALSE, xtpBarTypeNormal, xtpBarTop),
              KeyColor(20));
}

// Each case samples three pixels: (20, 22) on the glyph, (10, 11) in the background margin, and
// (9, 22) just left of the button rectangle, which must stay untouched. An inactive button always
// uses glyph part 3, even when hot and pressed, yet its background still follows the hot and
// pressed state.
TEST_F(ImageSkinTheme, CaptionButtonStatesPickTheGlyphPart)
{
    // FRAMECAPTIONCLOSE17's part k is RGB(17, 10k + 1, 200); the hot
    // background is yellow, its pressed part darker.
    const struct
    {
        BOOL hot, pressed, active;
        int part;
        COLORREF corner;  // inside the background's margin, outside the glyph
    } cases[] = {
        {FALSE, FALSE, TRUE, 0, RGB(1, 2, 3)},        {TRUE, FALSE, TRUE, 1, RGB(250, 250, 0)},
        {FALSE, TRUE, TRUE, 1, RGB(250, 250, 0)},     {TRUE, TRUE, TRUE, 2, RGB(200, 200, 0)},
        {FALSE, FALSE, FALSE, 3, RGB(1, 2, 3)},       {TRUE, TRUE, FALSE, 3, RGB(200, 200, 0)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.hot << c.pressed << c.active);
        CDibSurface surface(40, 40, RGB(1, 2, 3));
        theme->DrawFrameCaptionButton(surface.DC(), CRect(10, 10, 30, 34), SC_CLOSE, c.hot, c.pressed, c.active);
        EXPECT_EQ(ColorText(surface.Pixel(20, 22)), ColorText(RGB(17, 10 * c.part + 1, 200)));
        EXPECT_EQ(ColorText(surface.Pixel(10, 11)), ColorText(c.corner));
        EXPECT_EQ(ColorText(surface.Pixel(9, 22)), ColorText(RGB(1, 2, 3)));
    }
}

// Rows near the top take key 57 and rows further down take key 58, while the image stretches into
// the top-right corner. The excluded rectangle (80, 80)-(100, 100) is left unpainted, so (90, 90)
// keeps the fill.
TEST_F(ImageSkinTheme, WorkspaceImageThenTwoGradients)
{
    CDibSurface surface(100, 100, RGB(1, 2, 3));
    theme->FillWorkspace(surface.DC(), CRect(0, 0, 100, 100), CRect(80, 80, 100, 100));
    EXPECT_EQ(ColorText(surface.Pixel(95, 5)), ColorText(RGB(10, 20, 30)));  // the image stretches
    EXPECT_EQ(ColorText(surface.Pixel(50, 10)), ColorText(KeyColor(57)));
    EXPECT_EQ(ColorText(surface.Pixel(50, 70)), ColorText(KeyColor(58)));
    EXPECT_EQ(ColorText(surface.Pixel(90, 90)), ColorText(RGB(1, 2, 3)));  // excluded
}

// The frame icon search: a tool window or a window without a system menu gets none. Otherwise the
// window's own small icon comes first, then the class small icon. A dialog or modal frame with
// neither gets none, even when it answers the drag-icon query. Other windows fall back to the
// drag-icon answer and finally to the system logo.
TEST(ImageSkinThemeIcon, FrameIconCases)
{
    const HICON hSmall = ::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_QUESTION));
    const HICON hClassSmall = ::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_WARNING));
    const HICON hDrag = ::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_ERROR));
    const HICON hLogo = ::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_WINLOGO));
    // A null window gives a null icon.
    EXPECT_EQ(CXTPImageSkinTheme::GetFrameIcon(nullptr), nullptr);

    const struct
    {
        const char* name;
        DWORD style;
        DWORD exStyle;
        HICON smallIcon;      // WM_SETICON ICON_SMALL
        HICON classSmallIcon; // GCLP_HICONSM
        HICON dragIcon;       // answer to WM_QUERYDRAGICON
        HICON expected;
    } cases[] = {
        {"tool window", WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW, hSmall, nullptr, nullptr, nullptr},
        {"no system menu", WS_OVERLAPPED | WS_CAPTION, 0, hSmall, nullptr, nullptr, nullptr},
        {"own small icon", WS_OVERLAPPEDWINDOW, 0, hSmall, hClassSmall, hDrag, hSmall},
        {"class small icon", WS_OVERLAPPEDWINDOW, 0, nullptr, hClassSmall, hDrag, hClassSmall},
        {"dialog frame, nothing", WS_POPUP | WS_DLGFRAME | WS_SYSMENU, 0, nullptr, nullptr, hDrag, nullptr},
        {"modal frame, nothing", WS_OVERLAPPEDWINDOW, WS_EX_DLGMODALFRAME, nullptr, nullptr, hDrag, nullptr},
        {"drag icon", WS_OVERLAPPEDWINDOW, 0, nullptr, nullptr, hDrag, hDrag},
        {"system logo", WS_OVERLAPPEDWINDOW, 0, nullptr, nullptr, nullptr, hLogo},
    };
    // Static because the window procedure is a plain function and cannot capture; each case sets
    // it before its window is created.
    static HICON s_hDragAnswer = nullptr;
    struct Proc
    {
        static LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
        {
            if (message == WM_QUERYDRAGICON)
                return reinterpret_cast<LRESULT>(s_hDragAnswer);
            return ::DefWindowProcA(hWnd, message, wParam, lParam);
        }
    };
    int nClass = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case registers a class of its own carrying the case's class small icon, and
        // unregisters it after its window is destroyed.
        const std::string className = "LantroveSkinIconTest" + std::to_string(nClass++);
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = Proc::WndProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = className.c_str();
        wc.hIconSm = c.classSmallIcon;
        ASSERT_NE(::RegisterClassExA(&wc), 0);
        s_hDragAnswer = c.dragIcon;
        HWND hWnd = ::CreateWindowExA(c.exStyle, className.c_str(), "icon", c.style, 0, 0, 100, 80, nullptr,
                                      nullptr, wc.hInstance, nullptr);
        ASSERT_NE(hWnd, nullptr);
        if (c.smallIcon)
            ::SendMessageA(hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(c.smallIcon));
        if (!c.classSmallIcon)
            ::SetClassLongPtrA(hWnd, GCLP_HICONSM, 0);  // no icon made from a big one either
        EXPECT_EQ(CXTPImageSkinTheme::GetFrameIcon(hWnd), c.expected);
        ::DestroyWindow(hWnd);
        ::UnregisterClassA(className.c_str(), wc.hInstance);
    }
}

// A frame helper without a ribbon whose ribbon-caption answer a test sets.
class CTestFrameHelper : public CXTPRibbonFrameHelper
{
public:
    // The value that RibbonTakesCaption returns, so a test can switch the ribbon-owned caption on
    // without a ribbon.
    BOOL ribbonCaption = FALSE;

protected:
    BOOL RibbonTakesCaption() const override { return ribbonCaption; }
    int GetRibbonCaptionHeight() const override { return 40; }
};

// A top-level frame window (hidden unless shown) with an optional status
// bar: the toolkit's, drawn through the theme given, 22 pixels high at the
// bottom of the client area.
class CSkinFrame
{
public:
    // The window always gets the warning icon as its own small icon. The status bar is built only
    // when a theme is given. The theme gains a reference before it is handed to the command bars,
    // and the caller keeps its own. The status bar is then moved to the bottom 22 pixels of the
    // client area.
    CSkinFrame(int cx, int cy, CXTPPaintManager* pStatusTheme = nullptr)
    {
        RegisterClasses();
        m_hWnd = ::CreateWindowExA(0, "LantroveSkinFrame", "Skin frame", WS_OVERLAPPEDWINDOW, 40, 40, cx, cy,
                                   nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ::SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL,
                       reinterpret_cast<LPARAM>(::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_WARNING))));
        if (!pStatusTheme)
            return;
        m_pBars = new CXTPCommandBars;
        pStatusTheme->InternalAddRef();
        m_pBars->SetPaintManager(pStatusTheme);
        m_pStatus = new CXTPStatusBar;
        m_pStatus->SetCommandBars(m_pBars);
        // If creation fails, m_hStatus stays null.
        if (m_pStatus->Create(CWnd::FromHandle(m_hWnd), WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kStatusBarId))
        {
            m_hStatus = m_pStatus->GetSafeHwnd();
            RECT rc;
            ::GetClientRect(m_hWnd, &rc);
            ::SetWindowPos(m_hStatus, nullptr, 0, rc.bottom - 22, rc.right, 22, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // The window is destroyed first, then the status bar object is deleted and the command bars'
    // reference is released.
    ~CSkinFrame()
    {
        ::DestroyWindow(m_hWnd);
        delete m_pStatus;
        if (m_pBars)
            m_pBars->InternalRelease();
    }
    void ShowWithoutActivation() { ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE); }

    HWND m_hWnd = nullptr;
    HWND m_hStatus = nullptr;

private:
    // Called by every constructor; after the first call RegisterClassA fails because the class
    // already exists, and that result is ignored.
    static void RegisterClasses()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "LantroveSkinFrame";
        ::RegisterClassA(&wc);
    }
    CXTPCommandBars* m_pBars = nullptr;
    CXTPStatusBar* m_pStatus = nullptr;
};

// Three conditions are checked in turn: without statusBarInFrame there is no height; with it, the
// visible 22-pixel status bar gives 22; once that bar is hidden there is again no height.
TEST_F(ImageSkinTheme, StatusBarHeightNeedsTheFlagAndAVisibleAnsweringBar)
{
    CSkinFrame frame(300, 200, theme);
    frame.ShowWithoutActivation();
    CTestFrameHelper helper;
    helper.frame = frame.m_hWnd;
    helper.paintManager = theme;
    int nHeight = 0;
    // nHeight is not checked after a FALSE answer.
    EXPECT_FALSE(helper.GetStatusBarHeight(&nHeight));  // the theme keeps it out of the frame
    theme->statusBarInFrame = TRUE;
    EXPECT_TRUE(helper.GetStatusBarHeight(&nHeight));
    EXPECT_EQ(nHeight, 22);
    ::ShowWindow(frame.m_hStatus, SW_HIDE);
    EXPECT_FALSE(helper.GetStatusBarHeight(&nHeight));
}

// The top corners are always cut in steps. The top row starts at x = 4, and x = 3 and x = w - 4
// fall outside, while the side columns are complete from y = 4. The bottom corners are cut the
// same way only with a status bar in the frame and a border of 4; with no status bar, or a border
// of 3, they stay square. A maximised window gets no region at all.
TEST_F(ImageSkinTheme, FrameRegionRoundsTheCorners)
{
    const int w = 200, h = 150;
    struct Point
    {
        int x, y;
        bool inside;
    };
    const Point top[] = {{3, 0, false}, {4, 0, true},   {w - 5, 0, true}, {w - 4, 0, false}, {1, 1, false},
                         {2, 1, true},  {0, 2, false},  {1, 3, true},     {0, 4, true},      {w - 1, 4, true}};
    const Point squareBottom[] = {{0, h - 1, true}, {w - 1, h - 1, true}};
    const Point roundBottom[] = {{0, h - 3, false}, {1, h - 3, true}, {1, h - 2, false},
                                 {2, h - 2, true},  {3, h - 1, false}, {4, h - 1, true}, {w - 4, h - 1, false}};
    const struct
    {
        const char* name;
        BOOL statusBar;
        int border;
        bool round;
    } cases[] = {{"no status bar", FALSE, 4, false}, {"status bar, border 4", TRUE, 4, true},
                 {"status bar, border 3", TRUE, 3, false}};
    theme->statusBarInFrame = TRUE;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSkinFrame frame(w, h, c.statusBar ? theme : nullptr);
        frame.ShowWithoutActivation();
        CTestFrameHelper helper;
        helper.frame = frame.m_hWnd;
        helper.paintManager = theme;
        helper.frameBorder = c.border;
        HRGN hRgn = theme->GetFrameRegion(&helper, w, h);
        ASSERT_NE(hRgn, nullptr);
        for (const Point& p : top)
            EXPECT_EQ(::PtInRegion(hRgn, p.x, p.y) != 0, p.inside) << p.x << "," << p.y;
        if (c.round)
            for (const Point& p : roundBottom)
                EXPECT_EQ(::PtInRegion(hRgn, p.x, p.y) != 0, p.inside) << p.x << "," << p.y;
        else
            for (const Point& p : squareBottom)
                EXPECT_EQ(::PtInRegion(hRgn, p.x, p.y) != 0, p.inside) << p.x << "," << p.y;
        ::DeleteObject(hRgn);
    }
    // This frame has no status bar; only its WS_MAXIMIZE style is set, and that alone makes
    // GetFrameRegion return null.
    CSkinFrame maximised(w, h);
    ::SetWindowLongA(maximised.m_hWnd, GWL_STYLE, ::GetWindowLongA(maximised.m_hWnd, GWL_STYLE) | WS_MAXIMIZE);
    CTestFrameHelper helper;
    helper.frame = maximised.m_hWnd;
    helper.paintManager = theme;
    EXPECT_EQ(theme->GetFrameRegion(&helper, w, h), nullptr);
}

// Draws the frame of a 300 x 200 window into a surface of its size.
struct FramePicture
{
    // The helper is filled here because DrawFrame reads the frame, border, active state and
    // caption buttons from it. The close button is 20 by 16 at (276, 4)-(296, 20), inside the
    // 4-pixel border.
    FramePicture(CXTPImageSkinTheme* pTheme, CTestFrameHelper& helper, HWND hWnd, BOOL bActive)
        : surface(300, 200, RGB(1, 2, 3))
    {
        helper.frame = hWnd;
        helper.paintManager = pTheme;
        helper.frameBorder = 4;
        helper.active = bActive;
        CXTPFrameCaptionButton close;
        close.id = SC_CLOSE;
        close.rect = CRect(300 - 4 - 20, 4, 300 - 4, 4 + 16);
        CXTPFrameCaptionButton minimise;  // hidden: not drawn, does not narrow the title
        minimise.id = SC_MINIMIZE;
        minimise.rect = CRect(200, 4, 220, 20);
        // A hidden button is neither drawn nor does it narrow the title, so its area at x = 210
        // shows the caption's middle part.
        minimise.visible = FALSE;
        helper.captionButtons = {close, minimise};
        pTheme->DrawFrame(surface.DC(), &helper);
    }
    CDibSurface surface;
};

// Each of the four border columns, left and right, takes key base + i. The bottom row takes the
// base key and the band above it base + 3, while the client area stays untouched. The caption's
// three parts are red, green and blue at 200 when active and at 100 when inactive. The close glyph
// shows part 0 when active and part 3 when inactive, and the title starts somewhere after the
// icon.
TEST_F(ImageSkinTheme, FrameBordersCaptionButtonsAndTitle)
{
    CSkinFrame frame(300, 200);
    for (BOOL bActive : {TRUE, FALSE})
    {
        SCOPED_TRACE(bActive ? "active" : "inactive");
        CTestFrameHelper helper;
        FramePicture picture(theme, helper, frame.m_hWnd, bActive);
        CDibSurface& s = picture.surface;
        const int nBase = bActive ? 45 : 49;  // BorderActive0 / BorderInactive0
        const int nCaption = helper.GetCaptionHeight();
        // The caption height is the border of 4 plus the theme's caption band height.
        EXPECT_EQ(nCaption, 4 + theme->captionBandHeight);
        for (int i = 0; i < 4; i++)
        {
            EXPECT_EQ(ColorText(s.Pixel(i, 100)), ColorText(KeyColor(nBase + i))) << "column " << i;
            EXPECT_EQ(ColorText(s.Pixel(299 - i, 100)), ColorText(KeyColor(nBase + i))) << "column " << i;
        }
        EXPECT_EQ(ColorText(s.Pixel(150, 199)), ColorText(KeyColor(nBase)));      // bottom line
        EXPECT_EQ(ColorText(s.Pixel(150, 197)), ColorText(KeyColor(nBase + 3)));  // band above it
        EXPECT_EQ(ColorText(s.Pixel(150, 100)), ColorText(RGB(1, 2, 3)));         // client untouched
        const int nPart = bActive ? 200 : 100;
        EXPECT_EQ(ColorText(s.Pixel(2, 1)), ColorText(RGB(nPart, 0, 0)));
        EXPECT_EQ(ColorText(s.Pixel(150, 1)), ColorText(RGB(0, nPart, 0)));
        EXPECT_EQ(ColorText(s.Pixel(297, 1)), ColorText(RGB(0, 0, nPart)));
        EXPECT_EQ(ColorText(s.Pixel(300 - 4 - 10, 12)), ColorText(RGB(17, bActive ? 1 : 31, 200)));
        EXPECT_EQ(ColorText(s.Pixel(210, 12)), ColorText(RGB(0, nPart, 0)));  // hidden button
        // The title in the caption text colour somewhere after the icon.
        bool bText = false;
        for (int y = 4; y < nCaption - 3 && !bText; y++)
            for (int x = 28; x < 150 && !bText; x++)
                bText = s.Pixel(x, y) == KeyColor(bActive ? 53 : 54);
        EXPECT_TRUE(bText);
        s.WritePng(bActive ? "skin_frame_active.png" : "skin_frame_inactive.png");
    }
}

// When the ribbon takes the caption, only the 4-pixel border strips at each end of the top rows
// are drawn. The caption middle, the title and the close button all stay in the background colour.
TEST_F(ImageSkinTheme, RibbonCaptionLeavesOnlyTheBorderStrips)
{
    CSkinFrame frame(300, 200);
    CTestFrameHelper helper;
    helper.ribbonCaption = TRUE;
    FramePicture picture(theme, helper, frame.m_hWnd, TRUE);
    CDibSurface& s = picture.surface;
    EXPECT_EQ(ColorText(s.Pixel(3, 1)), ColorText(RGB(200, 0, 0)));
    EXPECT_EQ(ColorText(s.Pixel(4, 1)), ColorText(RGB(1, 2, 3)));
    EXPECT_EQ(ColorText(s.Pixel(296, 1)), ColorText(RGB(0, 0, 200)));
    EXPECT_EQ(ColorText(s.Pixel(150, 1)), ColorText(RGB(1, 2, 3)));
    EXPECT_EQ(ColorText(s.Pixel(284, 12)), ColorText(RGB(1, 2, 3)));  // no caption buttons
}

// With the status bar inside the frame, the rows level with it get their own side strips and
// bottom corners. The outer column keeps key 45, while column 2 further up still shows key 47. The
// status bar's top is 200 - 4 - 22 = 174.
TEST_F(ImageSkinTheme, StatusBarInTheFrameGetsItsStripsAndCorners)
{
    CSkinFrame frame(300, 200, theme);
    frame.ShowWithoutActivation();
    theme->statusBarInFrame = TRUE;
    CTestFrameHelper helper;
    FramePicture picture(theme, helper, frame.m_hWnd, TRUE);
    CDibSurface& s = picture.surface;
    const int nStatusTop = 200 - 4 - 22;
    EXPECT_EQ(ColorText(s.Pixel(0, nStatusTop + 5)), ColorText(KeyColor(45)));  // outer column runs on
    EXPECT_EQ(ColorText(s.Pixel(2, nStatusTop + 5)), ColorText(RGB(240, 0, 240)));
    EXPECT_EQ(ColorText(s.Pixel(297, nStatusTop + 5)), ColorText(RGB(120, 0, 120)));
    EXPECT_EQ(ColorText(s.Pixel(1, 198)), ColorText(RGB(0, 240, 240)));
    EXPECT_EQ(ColorText(s.Pixel(298, 198)), ColorText(RGB(240, 240, 0)));
    EXPECT_EQ(ColorText(s.Pixel(2, 100)), ColorText(KeyColor(47)));
    s.WritePng("skin_frame_status.png");
}

}  // namespace

// The theme's gallery painter: backgrounds in the look's gallery colours
// (colour 41 inside popups), its border, and caption rows.
TEST_F(ImageSkinTheme, TheGalleryPainterFillsWithTheLooksColours)
{
    // The cast confirms that the theme's gallery painter is the image-skin one before its colour
    // fields are read: selected, normal and border are keys 60, 61 and 62.
    CXTPImageSkinGalleryPainter* pPainter = dynamic_cast<CXTPImageSkinGalleryPainter*>(theme->gallery);
    ASSERT_NE(pPainter, nullptr);
    EXPECT_EQ(pPainter->gallerySelected, KeyColor(60));
    EXPECT_EQ(pPainter->galleryNormal, KeyColor(61));
    EXPECT_EQ(pPainter->galleryBorder, KeyColor(62));

    // Pixel (20, 15) samples the fill, and (0, 0) the edge. The edge takes the border colour only
    // when borders are shown; otherwise it matches the fill.
    struct Case
    {
        const char* name;
        BOOL bSelected;
        BOOL bBorders;
        COLORREF clrInside;
        COLORREF clrEdge;
    };
    const Case cases[] = {
        {"normal", FALSE, FALSE, KeyColor(61), KeyColor(61)},
        {"selected", TRUE, FALSE, KeyColor(60), KeyColor(60)},
        {"with a border", FALSE, TRUE, KeyColor(61), KeyColor(62)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The gallery belongs to no bar; the painter is given it only to read its borders and
        // selected state.
        CXTPControlGallery* pGallery = new CXTPControlGallery;
        pGallery->ShowBorders(c.bBorders);
        if (c.bSelected)
            pGallery->SetSelected(TRUE);
        CDibSurface surface(40, 30, RGB(1, 2, 3));
        pPainter->FillControl(surface.DC(), pGallery, CRect(0, 0, 40, 30));
        EXPECT_EQ(surface.Pixel(20, 15), c.clrInside);
        EXPECT_EQ(surface.Pixel(0, 0), c.clrEdge);
        pGallery->InternalRelease();
    }

    CDibSurface label(60, 20, RGB(1, 2, 3));
    // The item argument is null here. Only the label row's face, which is table entry 56, and its
    // bottom line are checked.
    pPainter->DrawLabel(label.DC(), nullptr, CRect(0, 0, 60, 20));
    EXPECT_EQ(label.Pixel(30, 5), theme->GetColor(56));
    EXPECT_EQ(label.Pixel(30, 19), RGB(197, 197, 197));
}

namespace {

// The look module's gallery images: part k of image n is RGB(20 * n,
// 12 * k + 10, 77). Images: 1 light track, 2 dark track, 3 light arrow
// faces, 4 arrow glyphs, 5 thumb, 6 thumb gripper, 7-9 the up, down and
// popup buttons of a gallery with its own popup.
COLORREF GalleryPart(int n, int k)
{
    // For example, image 5, part 2 is RGB(100, 34, 77), and image 4, part 5 is RGB(80, 70, 77).
    return RGB(20 * n, 12 * k + 10, 77);
}

// A scroll bar standing alone: its owner's answers are fields the test sets.
class CStubScrollBar : public CXTPGalleryScrollBar
{
public:
    // Every question the painter asks of its owner is answered from a field. Scrolling and
    // redrawing do nothing, so a drawing depends only on these fields and the hot and pressed
    // parts.
    explicit CStubScrollBar(CXTPControlGalleryPaintManager* pPainter) : m_pPainter(pPainter) {}
    BOOL IsScrollBarEnabled() const override { return bEnabled; }
    CXTPCommandBar* GetParentCommandBar() const override { return nullptr; }
    CRect GetScrollBarRect() override { return rc; }
    void GetScrollInfo(XTPScrollRange& r) override { r = range; }
    void DoScroll(int, int) override {}
    void RedrawScrollBar() override {}
    CXTPControlGalleryPaintManager* GetScrollBarPaintManager() const override { return m_pPainter; }
    void SetParts(int nHot, int nPressed)
    {
        m_info.nHotPart = nHot;
        m_info.nPressedPart = nPressed;
    }

    // 17 by 140 inside the test's 21 by 144 surface, so pixel (20, 143) lies outside the bar.
    CRect rc = CRect(2, 2, 19, 142);
    XTPScrollRange range;
    BOOL bEnabled = TRUE;

private:
    CXTPControlGalleryPaintManager* m_pPainter;
};

// A gallery with its own popup whose hot, pressed and popup-open states the
// test sets.
class CButtonsGallery : public CXTPControlGallery
{
public:
    // Writes the protected part and popup state directly, for the same reason as the scroll-bar
    // stub.
    void SetParts(int nHot, int nPressed)
    {
        m_info.nHotPart = nHot;
        m_info.nPressedPart = nPressed;
    }
    void SetPopupOpen(BOOL bOpen) { m_bPopup = bOpen; }
};

}  // namespace

// The skinned scroll bar is drawn from the look's images: track, arrow faces
// by state, glyphs, thumb by state and its gripper; each sampled at a part's
// centre or inside its edge, away from what is drawn over it.
TEST_F(ImageSkinTheme, TheGalleryPainterDrawsTheScrollBarFromTheLooksImages)
{
    // In the table, the arrow faces appear only once some part is hot or pressed. The hot arrow
    // then uses face part 2 and a pressed one part 3, while the other arrow uses part 1. The
    // glyphs use parts 0 and 4 at rest, 1 and 5 once any part is active, and 3 and 7 when
    // disabled. The thumb uses part 0, 1 or 2 for normal, hot or pressed, and is absent when
    // disabled. A pressed page-down area takes track part 1, and the dark look uses image 2 for
    // the track.
    CXTPImageSkinGalleryPainter* pPainter = dynamic_cast<CXTPImageSkinGalleryPainter*>(theme->gallery);
    ASSERT_NE(pPainter, nullptr);
    const COLORREF clrTrack = GalleryPart(1, 0);
    struct Case
    {
        const char* name;
        int nLook;
        BOOL bEnabled;
        int nHot;
        int nPressed;
        COLORREF clrUpFace, clrDownFace;    // no face drawn: the track shows
        COLORREF clrUpGlyph, clrDownGlyph;  // glyph parts: up 0-3, down 4-7
        COLORREF clrPageDown;
        COLORREF clrThumb;                  // no thumb: the track shows
    };
    const Case cases[] = {
        {"idle", 0, TRUE, 0, 0, clrTrack, clrTrack, GalleryPart(4, 0), GalleryPart(4, 4), clrTrack, GalleryPart(5, 0)},
        {"skinned look asked for", xtpScrollLookSkinned, TRUE, 0, 0, clrTrack, clrTrack, GalleryPart(4, 0),
         GalleryPart(4, 4), clrTrack, GalleryPart(5, 0)},
        {"up arrow hot", 0, TRUE, xtpScrollHitUpArrow, 0, GalleryPart(3, 2), GalleryPart(3, 1), GalleryPart(4, 1),
         GalleryPart(4, 5), clrTrack, GalleryPart(5, 0)},
        {"down arrow pressed", 0, TRUE, xtpScrollHitDownArrow, xtpScrollHitDownArrow, GalleryPart(3, 1),
         GalleryPart(3, 3), GalleryPart(4, 1), GalleryPart(4, 5), clrTrack, GalleryPart(5, 0)},
        {"thumb hot", 0, TRUE, xtpScrollHitThumb, 0, GalleryPart(3, 1), GalleryPart(3, 1), GalleryPart(4, 1),
         GalleryPart(4, 5), clrTrack, GalleryPart(5, 1)},
        {"thumb pressed", 0, TRUE, xtpScrollHitThumb, xtpScrollHitThumb, GalleryPart(3, 1), GalleryPart(3, 1),
         GalleryPart(4, 1), GalleryPart(4, 5), clrTrack, GalleryPart(5, 2)},
        {"page down pressed", 0, TRUE, 0, xtpScrollHitPageDown, GalleryPart(3, 1), GalleryPart(3, 1), GalleryPart(4, 1),
         GalleryPart(4, 5), GalleryPart(1, 1), GalleryPart(5, 0)},
        {"disabled", 0, FALSE, xtpScrollHitUpArrow, 0, clrTrack, clrTrack, GalleryPart(4, 3), GalleryPart(4, 7),
         clrTrack, clrTrack},
        {"dark look", 6, TRUE, 0, 0, GalleryPart(2, 0), GalleryPart(2, 0), GalleryPart(4, 0), GalleryPart(4, 4),
         GalleryPart(2, 0), GalleryPart(5, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CStubScrollBar bar(pPainter);
        bar.range.nMax = 100;
        bar.range.nPage = 20;
        bar.bEnabled = c.bEnabled;
        bar.SetLook(c.nLook);
        bar.SetParts(c.nHot, c.nPressed);
        // Must follow the range, look and part settings, and must come before the PartRect calls,
        // which read the computed info.
        bar.CalcScrollBarInfo();
        const XTPScrollBarInfo& info = bar.GetScrollBarInfo();
        const CRect rcUp = CXTPScrollBarGeometry::PartRect(info, xtpScrollHitUpArrow, TRUE);
        const CRect rcDown = CXTPScrollBarGeometry::PartRect(info, xtpScrollHitDownArrow, TRUE);
        const CRect rcPage = CXTPScrollBarGeometry::PartRect(info, xtpScrollHitPageDown, TRUE);
        const CRect rcThumb = CXTPScrollBarGeometry::PartRect(info, xtpScrollHitThumb, TRUE);
        ASSERT_GE(rcUp.Height(), 12);
        ASSERT_GT(rcThumb.Height(), 10);  // tall enough for the gripper
        ASSERT_GT(rcPage.Height(), 4);

        CDibSurface surface(21, 144, RGB(1, 2, 3));
        pPainter->DrawScrollBar(surface.DC(), &bar);
        // The arrow faces are inset by a pixel across the bar.
        EXPECT_EQ(ColorText(surface.Pixel(rcUp.left + 2, rcUp.top + 2)), ColorText(c.clrUpFace));
        EXPECT_EQ(ColorText(surface.Pixel(rcDown.left + 2, rcDown.bottom - 3)), ColorText(c.clrDownFace));
        EXPECT_EQ(ColorText(surface.Pixel(rcUp.CenterPoint().x, rcUp.CenterPoint().y)), ColorText(c.clrUpGlyph));
        EXPECT_EQ(ColorText(surface.Pixel(rcDown.CenterPoint().x, rcDown.CenterPoint().y)), ColorText(c.clrDownGlyph));
        EXPECT_EQ(ColorText(surface.Pixel(rcPage.CenterPoint().x, rcPage.CenterPoint().y)), ColorText(c.clrPageDown));
        EXPECT_EQ(ColorText(surface.Pixel(rcThumb.left + 1, rcThumb.top + 1)), ColorText(c.clrThumb));
        // The gripper is drawn only on an enabled thumb; when disabled, the centre shows the same
        // colour as the thumb sample.
        const COLORREF clrGripper = c.bEnabled ? GalleryPart(6, 0) : c.clrThumb;
        EXPECT_EQ(ColorText(surface.Pixel(rcThumb.CenterPoint().x, rcThumb.CenterPoint().y)), ColorText(clrGripper));
        // Nothing outside the bar.
        EXPECT_EQ(ColorText(surface.Pixel(20, 143)), ColorText(RGB(1, 2, 3)));
        if (c.nHot == xtpScrollHitThumb && c.nPressed == 0)
            surface.WritePng("skin_gallery_scrollbar.png");
    }

    // Other looks are the base painter's: none of the look's images.
    CStubScrollBar flat(pPainter);
    // With the flat look the painter falls back to its base drawing: the page area is neither the
    // skin's track colour nor left unpainted.
    flat.range.nMax = 100;
    flat.range.nPage = 20;
    flat.SetLook(xtpScrollLookFlat);
    flat.CalcScrollBarInfo();
    const CRect rcPage = CXTPScrollBarGeometry::PartRect(flat.GetScrollBarInfo(), xtpScrollHitPageDown, TRUE);
    CDibSurface surface(21, 144, RGB(1, 2, 3));
    pPainter->DrawScrollBar(surface.DC(), &flat);
    const COLORREF clrPage = surface.Pixel(rcPage.CenterPoint().x, rcPage.CenterPoint().y);
    EXPECT_NE(clrPage, clrTrack);
    EXPECT_NE(clrPage, RGB(1, 2, 3));
}

// The up, down and popup buttons of a gallery with its own popup come from
// the look's images, part by state: 0 normal, 1 hot, 2 pressed, 3 popup
// open, 4 unable to act (at an end, or the gallery disabled).
TEST_F(ImageSkinTheme, TheGalleryPainterDrawsTheScrollButtonsFromTheLooksImages)
{
    // The buttons are stacked in a 15-pixel column at the right. Part 4 (unable to act) wins over
    // hot: the up button at the top stays 4 while hot. Disabling the gallery puts all three
    // buttons at part 4. An open popup gives its button part 3.
    CXTPImageSkinGalleryPainter* pPainter = dynamic_cast<CXTPImageSkinGalleryPainter*>(theme->gallery);
    ASSERT_NE(pPainter, nullptr);
    struct Case
    {
        const char* name;
        int nWhere;  // 0 at the top, 1 in the middle, 2 at the end
        BOOL bEnabled;
        int nHot;
        int nPressed;
        BOOL bPopupOpen;
        int nUpPart, nDownPart, nPopupPart;
    };
    const Case cases[] = {
        {"at the top", 0, TRUE, 0, 0, FALSE, 4, 0, 0},
        {"in the middle", 1, TRUE, 0, 0, FALSE, 0, 0, 0},
        {"at the end", 2, TRUE, 0, 0, FALSE, 0, 4, 0},
        {"down hot", 0, TRUE, xtpScrollHitDownArrow, 0, FALSE, 4, 1, 0},
        {"down pressed", 0, TRUE, xtpScrollHitDownArrow, xtpScrollHitDownArrow, FALSE, 4, 2, 0},
        {"up hot at the top", 0, TRUE, xtpScrollHitUpArrow, 0, FALSE, 4, 0, 0},
        {"up pressed in the middle", 1, TRUE, xtpScrollHitUpArrow, xtpScrollHitUpArrow, FALSE, 2, 0, 0},
        {"popup hot", 0, TRUE, xtpScrollHitPopup, 0, FALSE, 4, 0, 1},
        {"popup open", 0, TRUE, xtpScrollHitPopup, 0, TRUE, 4, 0, 3},
        {"disabled in the middle", 1, FALSE, xtpScrollHitUpArrow, 0, FALSE, 4, 4, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CXTPControlGalleryItems* pItems = new CXTPControlGalleryItems;
        pItems->SetItemSize(CSize(20, 20));
        for (int i = 0; i < 40; i++)
            pItems->AddItem(i + 1, "");
        CButtonsGallery* pGallery = new CButtonsGallery;
        CXTPPopupBar* pPopup = CXTPPopupBar::CreatePopupBar(nullptr);
        // The test's own references to the popup and the items are dropped right after they are
        // handed to the gallery; the gallery itself is released at the end of each case.
        pGallery->SetCommandBar(pPopup);
        pPopup->InternalRelease();
        pGallery->SetItems(pItems);
        pItems->InternalRelease();
        pGallery->SetRect(CRect(0, 0, 100, 60));
        // 40 rows of 20-pixel items in a 60-pixel gallery can scroll. The huge position must end
        // up at the largest one, content height minus visible height, which the assertions below
        // check.
        if (c.nWhere != 0)
            pGallery->SetScrollPos(c.nWhere == 1 ? 20 : 100000);
        pGallery->SetEnabled(c.bEnabled);
        pGallery->SetParts(c.nHot, c.nPressed);
        pGallery->SetPopupOpen(c.bPopupOpen);
        ASSERT_GT(pGallery->GetContentHeight(), pGallery->GetItemsRect().Height());
        const int nMaxPos = pGallery->GetContentHeight() - pGallery->GetItemsRect().Height();
        ASSERT_EQ(pGallery->GetScrollPos(), c.nWhere == 0 ? 0 : (c.nWhere == 1 ? 20 : nMaxPos));
        ASSERT_GT(nMaxPos, 20);

        CDibSurface surface(100, 60, RGB(1, 2, 3));
        pPainter->DrawScrollButtons(surface.DC(), pGallery);
        // A column 15 wide at the right, buttons stacked from the top.
        const int nButton = pPainter->buttonHeight;
        ASSERT_LT(2 * nButton + 4, 60);
        EXPECT_EQ(ColorText(surface.Pixel(92, nButton / 2)), ColorText(GalleryPart(7, c.nUpPart)));
        EXPECT_EQ(ColorText(surface.Pixel(92, nButton + nButton / 2)), ColorText(GalleryPart(8, c.nDownPart)));
        EXPECT_EQ(ColorText(surface.Pixel(92, 2 * nButton + 2)), ColorText(GalleryPart(9, c.nPopupPart)));
        EXPECT_EQ(ColorText(surface.Pixel(84, 30)), ColorText(RGB(1, 2, 3)));
        if (c.bPopupOpen)
            surface.WritePng("skin_gallery_buttons.png");
        pGallery->InternalRelease();
    }
}
