/*
 * Checks Win32 services in the test environment. A registered window class paints its client area,
 * and the pixels read back from the screen DC and from a memory copy. Text drawn with a named font
 * changes pixels in a DIB section. A private profile file and a current-user registry key each
 * round-trip a value. Each test creates and then removes its own window, GDI objects, file or key.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Shared by the paint handler and the pixel checks, so a pixel read back can be compared exactly.
const COLORREF kPaintColour = RGB(0x20, 0x80, 0xC0);

// Handles WM_PAINT by filling the whole client rectangle with the test colour. The brush is
// deleted before EndPaint so that no GDI object leaks. Every other message goes to DefWindowProcA.
LRESULT CALLBACK PaintWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
    {
        PAINTSTRUCT ps;
        HDC hDC = BeginPaint(hWnd, &ps);
        HBRUSH hBrush = CreateSolidBrush(kPaintColour);
        RECT rc;
        GetClientRect(hWnd, &rc);
        FillRect(hDC, &rc, hBrush);
        DeleteObject(hBrush);
        EndPaint(hWnd, &ps);
        return 0;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

// Drains the queued messages without blocking, so that painting is finished before pixels are
// read.
void PumpPending()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// GetTempPathA returns the folder with a trailing backslash, so the name is appended directly.
std::string TempPath(const char* name)
{
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

} // namespace

TEST(Platform, WindowPaintsAndReadsBack)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PaintWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "LantrovePlatformPaint";
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    ASSERT_NE(RegisterClassA(&wc), 0);

    // A borderless 120 by 80 popup has a client area the size of the window, so (5,5) and (110,70)
    // fall inside it near opposite corners.
    HWND hWnd = CreateWindowExA(0, wc.lpszClassName, "Paint", WS_POPUP | WS_VISIBLE,
                                10, 10, 120, 80, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(hWnd, nullptr);
    UpdateWindow(hWnd);
    PumpPending();

    HDC hDC = GetDC(hWnd);
    EXPECT_EQ(GetPixel(hDC, 5, 5), kPaintColour);
    EXPECT_EQ(GetPixel(hDC, 110, 70), kPaintColour);

    // The same pixels copied into a memory DC.
    HDC hMemDC = CreateCompatibleDC(hDC);
    HBITMAP hBitmap = CreateCompatibleBitmap(hDC, 120, 80);
    // The old bitmap is put back before the new one is deleted, because a bitmap still selected
    // into a DC cannot be deleted.
    HGDIOBJ hOld = SelectObject(hMemDC, hBitmap);
    ASSERT_TRUE(BitBlt(hMemDC, 0, 0, 120, 80, hDC, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(hMemDC, 60, 40), kPaintColour);
    SelectObject(hMemDC, hOld);
    DeleteObject(hBitmap);
    DeleteDC(hMemDC);
    ReleaseDC(hWnd, hDC);

    EXPECT_TRUE(DestroyWindow(hWnd));
    UnregisterClassA(wc.lpszClassName, wc.hInstance);
}

TEST(Platform, TahomaDrawsIntoDibSection)
{
    // A negative height asks for a character height of 16 logical units. Non-antialiased quality
    // keeps the glyph edges from being blended.
    HFONT hFont = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, "Tahoma");
    ASSERT_NE(hFont, nullptr);

    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = 100;
    bmi.bmiHeader.biHeight = -30;  // top-down rows
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HDC hDC = CreateCompatibleDC(nullptr);
    HBITMAP hDib = CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    ASSERT_NE(hDib, nullptr);
    HGDIOBJ hOldBitmap = SelectObject(hDC, hDib);
    HGDIOBJ hOldFont = SelectObject(hDC, hFont);

    // The font really is Tahoma: Wine's own fonts are in the prefix.
    char face[LF_FACESIZE] = {};
    GetTextFaceA(hDC, sizeof(face), face);
    EXPECT_STREQ(face, "Tahoma");

    const DWORD* pixels = static_cast<const DWORD*>(pBits);
    // Fills the bitmap white through its memory, with GdiFlush before and after TextOutA, so that
    // queued GDI drawing and direct pixel access do not overlap.
    for (int i = 0; i < 100 * 30; ++i)
        const_cast<DWORD*>(pixels)[i] = 0x00FFFFFF;
    GdiFlush();
    SetTextColor(hDC, RGB(0, 0, 0));
    SetBkMode(hDC, TRANSPARENT);
    ASSERT_TRUE(TextOutA(hDC, 2, 2, "Lantrove", 8));
    GdiFlush();

    int changed = 0;
    for (int i = 0; i < 100 * 30; ++i)
        changed += (pixels[i] & 0x00FFFFFF) != 0x00FFFFFF;
    EXPECT_GT(changed, 40);

    SelectObject(hDC, hOldFont);
    SelectObject(hDC, hOldBitmap);
    DeleteObject(hDib);
    DeleteObject(hFont);
    DeleteDC(hDC);
}

TEST(Platform, PrivateProfileRoundTrip)
{
    std::string path = TempPath("lantrove_platform_test.ini");
    // Removes any file left over from an earlier run first. auto_flag is then never written, so
    // the default of 7 comes back.
    DeleteFileA(path.c_str());
    ASSERT_TRUE(WritePrivateProfileStringA("Global", "compiler_path", "C:\\tools\\vcvars32.bat",
                                           path.c_str()));
    char value[MAX_PATH] = {};
    GetPrivateProfileStringA("Global", "compiler_path", "", value, sizeof(value), path.c_str());
    EXPECT_STREQ(value, "C:\\tools\\vcvars32.bat");
    EXPECT_EQ(GetPrivateProfileIntA("Global", "auto_flag", 7, path.c_str()), 7);
    DeleteFileA(path.c_str());
}

TEST(Platform, RegistryRoundTrip)
{
    const char* subKey = "Software\\Lantrove Platform Test";
    HKEY hKey = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &hKey, nullptr),
              ERROR_SUCCESS);
    DWORD stored = 0x1234;
    ASSERT_EQ(RegSetValueExA(hKey, "Value", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&stored),
                             sizeof(stored)),
              ERROR_SUCCESS);
    DWORD read = 0, size = sizeof(read), type = 0;
    ASSERT_EQ(RegQueryValueExA(hKey, "Value", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(read, stored);
    RegCloseKey(hKey);
    // The key has no subkeys, so RegDeleteKeyA can remove it and leave nothing behind.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, subKey), ERROR_SUCCESS);
}
