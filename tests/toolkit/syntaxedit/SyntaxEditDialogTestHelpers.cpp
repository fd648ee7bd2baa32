/*
 * Supports tests of the editor's dialogs with four things: an in-memory profile that counts its
 * reads and writes, a message pump that offers messages to the framework's pre-translation before
 * dispatching them, keyboard and mouse input sent through SendInput, and pixel snapshots that can
 * be saved as PNG. Each input helper pumps the queue after sending, so the windows have handled
 * the input by the time it returns. Windows registered with SetPreTranslators stay in a file-wide
 * list. Every later pump offers messages to them after the windows passed to that call.
 */
#include "SyntaxEditDialogTestHelpers.h"

#include <png.h>

#include <cstdio>

namespace
{
// Joins both arguments as given, so section "A" with entry "B" becomes the key "A\B".
std::string Key(LPCTSTR lpszSection, LPCTSTR lpszEntry) { return std::string(lpszSection) + "\\" + lpszEntry; }

// Holds the windows from the last SetPreTranslators call until the next call replaces them.
std::vector<CWnd*> s_preTranslators;
}  // namespace

UINT CTextMemoryProfile::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    // Counted even when the key is missing and the default is returned.
    ++m_nReads;
    auto it = m_ints.find(Key(lpszSection, lpszEntry));
    // An unknown key returns nDefault cast to UINT, so a default of -1 comes back as 0xFFFFFFFF.
    return static_cast<UINT>(it == m_ints.end() ? nDefault : it->second);
}

BOOL CTextMemoryProfile::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    ++m_nWrites;
    m_ints[Key(lpszSection, lpszEntry)] = nValue;
    return TRUE;
}

CString CTextMemoryProfile::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    ++m_nReads;
    auto it = m_strings.find(Key(lpszSection, lpszEntry));
    // A null default gives an empty string rather than a null pointer.
    if (it == m_strings.end())
        return lpszDefault ? lpszDefault : "";
    return it->second.c_str();
}

BOOL CTextMemoryProfile::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    ++m_nWrites;
    // A null value is stored as an empty string, so a later read returns "" and not the caller's
    // default.
    m_strings[Key(lpszSection, lpszEntry)] = lpszValue ? lpszValue : "";
    return TRUE;
}

void SetPreTranslators(std::vector<CWnd*> windows) { s_preTranslators = std::move(windows); }

void PumpMessages(std::initializer_list<CWnd*> preTranslators)
{
    // Windows passed to this call are tried before the registered ones.
    std::vector<CWnd*> windows(preTranslators);
    windows.insert(windows.end(), s_preTranslators.begin(), s_preTranslators.end());
    MSG msg;
    // Returns only after three peeks in a row find the queue empty, about 30 ms of quiet given the
    // 10 ms sleeps. Any message resets the count, so messages posted while others are handled are
    // drained too.
    for (int nQuiet = 0; nQuiet < 3;)
    {
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::Sleep(10);
            ++nQuiet;
            continue;
        }
        nQuiet = 0;
        if (msg.message == WM_QUIT)
        {
            // Not ours to take: put it back for the test that posted it.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            // Returning here leaves the reposted WM_QUIT for the caller; looping on would peek it
            // again at once.
            return;
        }
        bool bTaken = false;
        for (CWnd* pWnd : windows)
        {
            HWND hWnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
            // A window gets a message aimed at itself or any descendant. Once WalkPreTranslateTree
            // reports it handled, the message is neither translated nor dispatched. Null pointers
            // and windows without an HWND are skipped.
            if (hWnd && (msg.hwnd == hWnd || ::IsChild(hWnd, msg.hwnd)) && CWnd::WalkPreTranslateTree(hWnd, &msg))
            {
                bTaken = true;
                break;
            }
        }
        if (bTaken)
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Sends one key-down or key-up event, then pumps so the focused window handles it before the next
// event.
void SendKey(WORD vk, bool bUp)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &in, sizeof(INPUT));
    PumpMessages();
}

void PressKey(WORD vk, std::initializer_list<WORD> modifiers)
{
    for (WORD m : modifiers)
        SendKey(m, false);
    SendKey(vk, false);
    SendKey(vk, true);
    // Releases modifiers in reverse order of pressing: {VK_CONTROL, VK_SHIFT} gives Ctrl down,
    // Shift down, key down, key up, Shift up, Ctrl up.
    for (auto it = modifiers.end(); it != modifiers.begin();)
        SendKey(*--it, true);
}

void TypeText(const char* pszText)
{
    for (const char* p = pszText; *p; ++p)
    {
        // VkKeyScanA returns the virtual key in the low byte and shift flags in the high byte.
        // Only bit 0, Shift, is used here.
        SHORT scan = ::VkKeyScanA(*p);
        WORD vk = LOBYTE(scan);
        if (HIBYTE(scan) & 1)
            PressKey(vk, {VK_SHIFT});
        else
            PressKey(vk);
    }
}

void ClickAt(CPoint ptScreen, bool bDouble)
{
    int cxScreen = ::GetSystemMetrics(SM_CXSCREEN), cyScreen = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // Absolute mouse coordinates span 0..65535 across the screen, and this rounds x*65535/(cx-1)
    // up. On a 1920-pixel screen, x=0 gives 0 and x=1919 gives (1919*65535+1918)/1919 = 65535.
    in.mi.dx = (ptScreen.x * 65535 + (cxScreen - 2)) / (cxScreen - 1);
    in.mi.dy = (ptScreen.y * 65535 + (cyScreen - 2)) / (cyScreen - 1);
    // A double click is two down/up pairs sent back to back, followed by a single pump.
    for (int i = 0; i < (bDouble ? 2 : 1); ++i)
    {
        in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN;
        ::SendInput(1, &in, sizeof(INPUT));
        in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTUP;
        ::SendInput(1, &in, sizeof(INPUT));
    }
    PumpMessages();
}

// Copies the rectangle from the screen into a memory bitmap, so whatever covers that area on the
// display ends up in the picture.
CScreenPicture::CScreenPicture(const CRect& rcScreen) : m_cx(rcScreen.Width()), m_cy(rcScreen.Height())
{
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, m_cx, m_cy);
    // Keeps the previous bitmap so it can be selected back before this one is deleted, because GDI
    // does not delete a bitmap still selected into a DC.
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    ::BitBlt(hMem, 0, 0, m_cx, m_cy, hScreen, rcScreen.left, rcScreen.top, SRCCOPY);
    // Stores pixels row-major: (x, y) sits at y*cx + x.
    m_pixels.resize(static_cast<size_t>(m_cx) * m_cy);
    for (int y = 0; y < m_cy; ++y)
    {
        for (int x = 0; x < m_cx; ++x)
            m_pixels[static_cast<size_t>(y) * m_cx + x] = ::GetPixel(hMem, x, y);
    }
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
}

CScreenPicture::CScreenPicture(int cx, int cy, const std::function<void(CDC*)>& draw) : m_cx(cx), m_cy(cy)
{
    HDC hScreen = ::GetDC(nullptr);
    CDC dc;
    dc.Attach(::CreateCompatibleDC(hScreen));
    // The bitmap is made compatible with the screen DC, since a fresh memory DC holds only a
    // one-pixel monochrome bitmap. The screen DC is released right away because only its format is
    // needed.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, m_cx, m_cy);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(dc, hBitmap);
    // CreateCompatibleBitmap leaves the contents undefined, so pixels that draw does not paint
    // have no fixed value.
    draw(&dc);
    m_pixels.resize(static_cast<size_t>(m_cx) * m_cy);
    for (int y = 0; y < m_cy; ++y)
    {
        for (int x = 0; x < m_cx; ++x)
            m_pixels[static_cast<size_t>(y) * m_cx + x] = ::GetPixel(dc, x, y);
    }
    ::SelectObject(dc, hOld);
    ::DeleteObject(hBitmap);
    dc.DeleteDC();
}

// Expects x in [0, Width()) and y in [0, Height()), using the same row-major order the
// constructors fill.
COLORREF CScreenPicture::Pixel(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_cx + x]; }

bool CScreenPicture::WritePng(const std::string& path) const
{
    FILE* pFile = std::fopen(path.c_str(), "wb");
    if (!pFile)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp back here, and this branch then frees the structures,
    // closes the file and returns false.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(pFile);
        return false;
    }
    png_init_io(png, pFile);
    // Declares 8-bit RGB without alpha, matching the three bytes per pixel filled below.
    png_set_IHDR(png, info, static_cast<png_uint_32>(m_cx), static_cast<png_uint_32>(m_cy), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(m_cx) * 3);
    for (int y = 0; y < m_cy; ++y)
    {
        for (int x = 0; x < m_cx; ++x)
        {
            COLORREF clr = Pixel(x, y);
            // COLORREF keeps red in its lowest byte, so each channel is unpacked by macro.
            row[x * 3] = GetRValue(clr);
            row[x * 3 + 1] = GetGValue(clr);
            row[x * 3 + 2] = GetBValue(clr);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(pFile);
    return true;
}

CRect WindowScreenRect(HWND hWnd)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    return rc;
}
