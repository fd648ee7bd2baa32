#include "FlatBorderControls.h"

#include "CXTPColorTable.h"
#include "CXTPPaintManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A hidden top-level window that holds the controls under test.
class FlatBorderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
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
        bmi.bmiHeader.biHeight = -height;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = CreateDIBSection(screen, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC memory = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(memory, bitmap);
        PatBlt(memory, 0, 0, width, height, BLACKNESS);
        wnd.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(memory), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
        GdiFlush();
        std::vector<COLORREF> pixels(static_cast<size_t>(width * height));
        const DWORD* dib = static_cast<const DWORD*>(bits);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = RGB((dib[i] >> 16) & 0xFF, (dib[i] >> 8) & 0xFF, dib[i] & 0xFF);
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
    UINT topLeftIndex;
    UINT bottomRightIndex;
};

// Theme 0 and 1 give a sunken frame, the others a single-colour line.
const ThemeCase kThemes[] = {{0, 16, 20}, {1, 16, 20}, {2, 54, 54}, {4, 52, 52}};

// The sample points of the frame: the middle of each edge.
struct EdgePixels
{
    COLORREF top, left, bottom, right;
};

EdgePixels Edges(const std::vector<COLORREF>& pixels, int width, int height, int inset)
{
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; };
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
        ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "text", WS_CHILD | WS_VISIBLE | WS_BORDER,
                                  CRect(10, 10, 130, 40), &m_host, 100));
        EXPECT_EQ(edit.GetStyle() & WS_BORDER, 0u);
        EXPECT_EQ(edit.GetExStyle() & WS_EX_CLIENTEDGE, 0u);

        CRect window, client;
        edit.GetWindowRect(&window);
        edit.GetClientRect(&client);
        edit.ClientToScreen(&client);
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

// A control bound to a window that exists already keeps its 3-D edge; the
// frame is drawn at the outside and the window colour one pixel in.
TEST_F(FlatBorderTest, ABoundControlKeepsItsEdgeUnderTheFrame)
{
    for (const ThemeCase& c : kThemes)
    {
        SCOPED_TRACE(c.theme);
        CXTPPaintManager::SetTheme(c.theme);
        HWND existing = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "text", WS_CHILD | WS_VISIBLE, 10, 50, 120, 30,
                                        m_host.GetSafeHwnd(), reinterpret_cast<HMENU>(101), nullptr, nullptr);
        ASSERT_NE(existing, nullptr);
        CFlatEdit edit;
        ASSERT_TRUE(edit.SubclassWindow(existing));
        edit.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        EXPECT_NE(edit.GetExStyle() & WS_EX_CLIENTEDGE, 0u);

        CRect window, client;
        edit.GetWindowRect(&window);
        edit.GetClientRect(&client);
        edit.ClientToScreen(&client);
        EXPECT_GT(client.top - window.top, 1) << "the edge stays";

        int width = 0, height = 0;
        std::vector<COLORREF> pixels = Capture(edit, width, height);
        EdgePixels outer = Edges(pixels, width, height, 0);
        EXPECT_EQ(outer.top, GetColorTable()->GetColor(c.topLeftIndex));
        EXPECT_EQ(outer.right, GetColorTable()->GetColor(c.bottomRightIndex));
        const COLORREF window5 = GetColorTable()->GetColor(5);
        EdgePixels inner = Edges(pixels, width, height, 1);
        EXPECT_EQ(inner.top, window5);
        EXPECT_EQ(inner.left, window5);
        EXPECT_EQ(inner.bottom, window5);
        EXPECT_EQ(inner.right, window5);
        edit.DestroyWindow();
    }
}

// The system's combo box draws a sunken edge of its own; the flat one shows
// the theme's line instead.
TEST_F(FlatBorderTest, AComboBoxAndAButtonShowTheThemesLine)
{
    CXTPPaintManager::SetTheme(4);
    const COLORREF line = GetColorTable()->GetColor(52);
    CFlatComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 90, 130, 200), &m_host, 102));
    CFlatButton button;
    ASSERT_TRUE(button.Create("OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(150, 10, 230, 40), &m_host, 103));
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
