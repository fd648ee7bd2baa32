/*
 * Checks that the flat edit, combo box and button controls drop `WS_BORDER` and
 * `WS_EX_CLIENTEDGE`, and paint a one-pixel frame in colours taken from the paint manager's colour
 * table for each theme. The fixture gives each test a hidden popup host. `Capture` renders a
 * control through `WM_PRINT` into a 32-bit DIB, and `Edges` samples the middle of each edge. The
 * theme is global state that the tests change, so `TearDown` sets it back to 4 after each test.
 */
#include "FlatBorderControls.h"

#include "CXTPColorTable.h"
#include "CXTPPaintManager.h"

#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A hidden top-level window that holds the controls under test.
class FlatBorderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without `WS_VISIBLE` the host stays hidden until a test shows it.
        ASSERT_TRUE(m_host.CreateEx(0, "STATIC", "host", WS_POPUP | WS_CLIPCHILDREN, CRect(0, 0, 300, 200), nullptr, 0));
    }
    void TearDown() override
    {
        m_host.DestroyWindow();
        CXTPPaintManager::SetTheme(4);
    }

    // The window's whole area as the window paints it into a capture.
    std::vector<COLORREF> Capture(CWnd& wnd, int& width, int& height)
    {
        CRect rc;
        wnd.GetWindowRect(&rc);
        width = rc.Width();
        height = rc.Height();
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = width;
        // A negative height makes the DIB top-down, so row 0 is the top row, as the `y * width +
        // x` indexing in `Edges` assumes.
        bmi.bmiHeader.biHeight = -height;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = CreateDIBSection(screen, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC memory = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(memory, bitmap);
        // Filling with black first gives every pixel the control leaves unpainted a known value.
        PatBlt(memory, 0, 0, width, height, BLACKNESS);
        wnd.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(memory), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
        // Pending GDI drawing must be finished before the bits are read directly.
        GdiFlush();
        std::vector<COLORREF> pixels(static_cast<size_t>(width * height));
        const DWORD* dib = static_cast<const DWORD*>(bits);
        // DIB pixels are stored blue in the low byte; `RGB` reorders them into `COLORREF` layout
        // so they compare equal to the colour table's values.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = RGB((dib[i] >> 16) & 0xFF, (dib[i] >> 8) & 0xFF, dib[i] & 0xFF);
        // The old bitmap is selected back first, because a bitmap still selected into a DC cannot
        // be deleted.
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(bitmap);
        ReleaseDC(nullptr, screen);
        return pixels;
    }

    CWnd m_host;
};

struct ThemeCase
{
    int theme;
    // Colour-table indices for the top and left edges and for the bottom and right edges; equal
    // indices mean a single-colour line.
    UINT topLeftIndex;
    UINT bottomRightIndex;
};

// Theme 0 and 1 give a sunken frame, the others a single-colour line.
const ThemeCase kThemes[] = {{0, 16, 20}, {1, 16, 20}, {2, 54, 54}, {3, 57, 57}, {4, 52, 52}};

// The sample points of the frame: the middle of each edge.
struct EdgePixels
{
    COLORREF top, left, bottom, right;
};

EdgePixels Edges(const std::vector<COLORREF>& pixels, int width, int height, int inset)
{
    // Row-major index: with a width of 120, point (60, 0) is index 60 and point (0, 15) is index
    // 1800.
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; };
    // With an inset of 0 the samples fall on the outermost ring, in the order top, left, bottom,
    // right.
    return {at(width / 2, inset), at(inset, height / 2), at(width / 2, height - 1 - inset),
            at(width - 1 - inset, height / 2)};
}

} // namespace

TEST_F(FlatBorderTest, ACreatedControlKeepsAOnePixelFrameInTheThemesColours)
{
    for (const ThemeCase& c : kThemes)
    {
        SCOPED_TRACE(c.theme);
        CXTPPaintManager::SetTheme(c.theme);
        CFlatEdit edit;
        // The control is created with both edge styles so the test can show that it removes them.
        ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "text", WS_CHILD | WS_VISIBLE | WS_BORDER,
                                  CRect(10, 10, 130, 40), &m_host, 100));
        EXPECT_EQ(edit.GetStyle() & WS_BORDER, 0u);
        EXPECT_EQ(edit.GetExStyle() & WS_EX_CLIENTEDGE, 0u);

        CRect window, client;
        edit.GetWindowRect(&window);
        edit.GetClientRect(&client);
        edit.ClientToScreen(&client);
        // A client area one pixel smaller on every side means the frame is the whole non-client
        // area.
        EXPECT_EQ(client, CRect(window.left + 1, window.top + 1, window.right - 1, window.bottom - 1));

        int width = 0, height = 0;
        std::vector<COLORREF> pixels = Capture(edit, width, height);
        const COLORREF topLeft = GetColorTable()->GetColor(c.topLeftIndex);
        const COLORREF bottomRight = GetColorTable()->GetColor(c.bottomRightIndex);
        EdgePixels edges = Edges(pixels, width, height, 0);
        EXPECT_EQ(edges.top, topLeft);
        EXPECT_EQ(edges.left, topLeft);
        EXPECT_EQ(edges.bottom, bottomRight);
        EXPECT_EQ(edges.right, bottomRight);
        edit.DestroyWindow();
    }
}

// A control bound to a window that exists already (as a dialog binds its
// controls) loses its 3-D edge as a created one does: the client area is the
// window less one pixel on every side, and the frame painted on the screen
// stays there after the control has painted its client area.
TEST_F(FlatBorderTest, ABoundControlLosesItsEdgeForTheFrame)
{
    // The host is shown because this test reads pixels through the window DC, which shows
    // on-screen painting, rather than through `WM_PRINT`.
    m_host.ShowWindow(SW_SHOWNOACTIVATE);
    // As a dialog template makes them: an edit with the sunken client edge,
    // a combo box and a button with none (they draw their edges inside).
    struct Kind
    {
        const char* className;
        DWORD exStyle;
        DWORD style;
        int height;
    };
    const Kind kinds[] = {{"EDIT", WS_EX_CLIENTEDGE, WS_BORDER, 30},
                          {"COMBOBOX", 0, CBS_DROPDOWNLIST, 120},
                          {"BUTTON", 0, BS_PUSHBUTTON, 30}};
    for (const ThemeCase& c : kThemes)
    {
        SCOPED_TRACE(c.theme);
        CXTPPaintManager::SetTheme(c.theme);
        for (const Kind& kind : kinds)
        {
            SCOPED_TRACE(kind.className);
            // The window is made through the raw API before any MFC object exists, then
            // subclassed, which is the path a dialog takes when it binds its controls.
            HWND existing = CreateWindowExA(kind.exStyle, kind.className, "text", WS_CHILD | WS_VISIBLE | kind.style,
                                            10, 50, 120, kind.height, m_host.GetSafeHwnd(),
                                            reinterpret_cast<HMENU>(101), nullptr, nullptr);
            ASSERT_NE(existing, nullptr);
            std::unique_ptr<CWnd> control;
            if (std::string(kind.className) == "EDIT")
                control = std::make_unique<CFlatEdit>();
            else if (std::string(kind.className) == "COMBOBOX")
                control = std::make_unique<CFlatComboBox>();
            else
                control = std::make_unique<CFlatButton>();
            // Binding must strip the styles as creation does; the checks below test that.
            ASSERT_TRUE(control->SubclassWindow(existing));
            EXPECT_EQ(control->GetStyle() & WS_BORDER, 0u);
            EXPECT_EQ(control->GetExStyle() & WS_EX_CLIENTEDGE, 0u);

            CRect window, client;
            control->GetWindowRect(&window);
            control->GetClientRect(&client);
            control->ClientToScreen(&client);
            EXPECT_EQ(client, CRect(window.left + 1, window.top + 1, window.right - 1, window.bottom - 1));

            ::RedrawWindow(existing, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
            // The window rectangle is in screen coordinates; only its size is used, because
            // window-DC coordinates start at the window's top-left corner.
            const int width = window.Width(), height = window.Height();
            HDC hdc = ::GetWindowDC(existing);
            const EdgePixels edges = {::GetPixel(hdc, width / 2, 0), ::GetPixel(hdc, 0, height / 2),
                                      ::GetPixel(hdc, width / 2, height - 1), ::GetPixel(hdc, width - 1, height / 2)};
            ::ReleaseDC(existing, hdc);
            if (c.theme == 4 && std::string(kind.className) == "BUTTON")
            {
                // Only theme 4 with the button writes an image of the host.
                EXPECT_TRUE(WriteWindowPng(m_host.GetSafeHwnd(), "flat-border-bound-button.png"));
            }
            const COLORREF topLeft = GetColorTable()->GetColor(c.topLeftIndex);
            const COLORREF bottomRight = GetColorTable()->GetColor(c.bottomRightIndex);
            EXPECT_EQ(edges.top, topLeft);
            EXPECT_EQ(edges.left, topLeft);
            EXPECT_EQ(edges.bottom, bottomRight);
            EXPECT_EQ(edges.right, bottomRight);
            // Destroying the control each pass frees id 101 and the same position for the next
            // kind.
            control->DestroyWindow();
        }
    }
}

// The system's combo box draws a sunken edge of its own; the flat one shows
// the theme's line instead.
TEST_F(FlatBorderTest, AComboBoxAndAButtonShowTheThemesLine)
{
    CXTPPaintManager::SetTheme(4);
    // Index 52 is theme 4's line colour, as in `kThemes`.
    const COLORREF line = GetColorTable()->GetColor(52);
    CFlatComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 90, 130, 200), &m_host, 102));
    CFlatButton button;
    ASSERT_TRUE(button.Create("OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(150, 10, 230, 40), &m_host, 103));
    // Both controls must show the same colour on all four sampled edges.
    for (CWnd* control : {static_cast<CWnd*>(&combo), static_cast<CWnd*>(&button)})
    {
        int width = 0, height = 0;
        std::vector<COLORREF> pixels = Capture(*control, width, height);
        EdgePixels edges = Edges(pixels, width, height, 0);
        EXPECT_EQ(edges.top, line);
        EXPECT_EQ(edges.left, line);
        EXPECT_EQ(edges.bottom, line);
        EXPECT_EQ(edges.right, line);
    }
}
