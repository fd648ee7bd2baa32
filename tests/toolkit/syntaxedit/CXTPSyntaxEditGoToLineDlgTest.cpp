/*
 * Drives the go-to-line dialog the way a user would, against a popup host that holds an edit
 * control. The control has fifty rows, "row 1" to "row 50", with the caret on row 3. Keys go in
 * through SendInput, and a pump passes each message through the pre-translate tree. Each test
 * checks where the dialog sits, what its box shows and where the caret lands. Message boxes are
 * answered by a callback that records their text, so a test can check that none appeared.
 * WriteWindowPng copies a window's screen pixels into a PNG file.
 */
#include "CXTPSyntaxEditGoToLineDlg.h"

#include "CWinThread.h"
#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditCtrl.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
const char s_szHostClass[] = "LantroveGoToTestHost";

// Delivers the queued messages through the framework's pre-translation, as
// the program's loop does (Enter reaches the dialog's own handling).
void Pump()
{
    MSG msg;
    // The loop ends only after three empty polls in a row, 10 ms apart, so messages posted in
    // reaction to earlier ones (after a key press, say) are still delivered; any message found
    // resets the count to 0.
    for (int nQuiet = 0; nQuiet < 3;)
    {
        if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            // WalkPreTranslateTree returns nonzero when some window has handled the message itself
            // (a dialog taking Enter or Esc); such a message is neither translated nor dispatched.
            if (!CWnd::WalkPreTranslateTree(nullptr, &msg))
            {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            nQuiet = 0;
            continue;
        }
        ::Sleep(10);
        ++nQuiet;
    }
}

// Injects one key event into the system input, so it goes to whichever window has the focus, then
// pumps so its effects are handled before the next key.
void SendKey(WORD vk, DWORD dwFlags)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = dwFlags;
    ::SendInput(1, &in, sizeof(INPUT));
    Pump();
}

void Type(const std::string& keys)
{
    for (char ch : keys)
    {
        // '\r', '\b' and Esc become their virtual keys; every other character is sent as its own
        // code, which equals the virtual key only for digits and capital letters, e.g. '7' is
        // 0x37, the 7 key.
        WORD vk = ch == '\r' ? VK_RETURN : ch == '\b' ? VK_BACK : ch == 0x1B ? VK_ESCAPE : static_cast<WORD>(ch);
        // A press and a release for every character.
        SendKey(vk, 0);
        SendKey(vk, KEYEVENTF_KEYUP);
    }
}

}  // namespace

// The window's pixels as they are on the screen, into a PNG (the splitter
// tests use it too).
bool WriteWindowPng(HWND hWnd, const std::string& path)
{
    // The window rectangle is in screen coordinates, frame included, and the copy comes from the
    // screen DC, so anything lying over the window is captured too.
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = cx;
    // A negative height makes the DIB top-down, so row 0 of pBits is the top row and rows go to
    // the PNG in order without flipping.
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    // At 32 bits every pixel is one DWORD and rows need no padding, so pixel (x, y) sits at index
    // y * cx + x.
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    ::BitBlt(hMem, 0, 0, cx, cy, hScreen, rc.left, rc.top, SRCCOPY);
    ::ReleaseDC(nullptr, hScreen);
    bool bOk = false;
    if (FILE* pFile = std::fopen(path.c_str(), "wb"))
    {
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports errors by longjmp back to this point; setjmp then returns nonzero, the
        // writing is skipped and bOk stays false, while the structs and the file are still
        // released below.
        if (!setjmp(png_jmpbuf(png)))
        {
            png_init_io(png, pFile);
            png_set_IHDR(png, info, static_cast<png_uint_32>(cx), static_cast<png_uint_32>(cy), 8, PNG_COLOR_TYPE_RGB,
                         PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_write_info(png, info);
            // RGB at 8 bits per channel needs three bytes per pixel; the top byte of each 32-bit
            // pixel is dropped.
            std::vector<png_byte> row(static_cast<size_t>(cx) * 3);
            const DWORD* pPixels = static_cast<const DWORD*>(pBits);
            for (int y = 0; y < cy; ++y)
            {
                for (int x = 0; x < cx; ++x)
                {
                    DWORD v = pPixels[y * cx + x];
                    // Each DIB pixel is a DWORD of the form 0x00RRGGBB, so shifts by 16 and 8 pick
                    // red and green: 0x00FF8000 gives 255, 128, 0.
                    row[x * 3] = static_cast<png_byte>(v >> 16);
                    row[x * 3 + 1] = static_cast<png_byte>(v >> 8);
                    row[x * 3 + 2] = static_cast<png_byte>(v);
                }
                png_write_row(png, row.data());
            }
            png_write_end(png, nullptr);
            bOk = true;
        }
        // Runs on success and after a longjmp alike, freeing both the write struct and the info
        // struct.
        png_destroy_write_struct(&png, &info);
        std::fclose(pFile);
    }
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    return bOk;
}

namespace
{

// Every test gets a fresh host, an edit control that fills it, and a dialog object whose parent is
// the host; the dialog window itself exists only once ShowDialog has made it.
class GoToLineDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = s_szHostClass;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        AfxRegisterClass(&wc);
        ASSERT_TRUE(m_host.CreateEx(0, s_szHostClass, "Editor", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 30, 600,
                                    420, nullptr, nullptr));
        ASSERT_TRUE(m_ctrl.Create(&m_host, TRUE, TRUE));
        ::MoveWindow(m_ctrl.GetSafeHwnd(), 0, 0, 600, 420, TRUE);
        std::string text;
        // CRLF goes only between rows, not after row 50, so the dialog's range reads 1 - 50 in the
        // first test.
        for (int i = 1; i <= 50; ++i)
            text += "row " + std::to_string(i) + (i < 50 ? "\r\n" : "");
        m_ctrl.InsertString(text.c_str(), 1, 1);
        // Row 3, column 1: the first test expects 3 in the dialog's box.
        m_ctrl.SetCurPos(3, 1);
        ::SetForegroundWindow(m_host.GetSafeHwnd());
        // Setting the foreground window lets SendInput's keys reach these windows; the pump
        // handles the resulting activation messages.
        Pump();
        // Every message box is answered IDOK here and its text recorded, so no modal box blocks a
        // test.
        AfxSetMessageBoxAnswer([this](LPCTSTR lpszText, UINT) {
            m_messages.push_back(lpszText);
            return IDOK;
        });
    }
    void TearDown() override
    {
        // Cleared first so the callback, which captures this, is never called after the fixture is
        // gone.
        AfxSetMessageBoxAnswer(nullptr);
        // Tests that close the dialog leave no window to destroy.
        if (m_dlg.GetSafeHwnd())
            m_dlg.DestroyWindow();
        m_ctrl.DestroyWindow();
        m_host.DestroyWindow();
        Pump();
    }

    std::string BoxText()
    {
        char sz[32] = "";
        ::GetDlgItemTextA(m_dlg.GetSafeHwnd(), CXTPSyntaxEditGoToLineDlg::IDC_LINE_EDIT, sz, sizeof(sz));
        return sz;
    }
    // True when the box's selection runs from 0 to the end of its text, so typing replaces the
    // whole number; EM_GETSEL writes the two ends through the pointers it is given.
    bool BoxAllSelected()
    {
        DWORD dwStart = 0, dwEnd = 0;
        ::SendDlgItemMessageA(m_dlg.GetSafeHwnd(), CXTPSyntaxEditGoToLineDlg::IDC_LINE_EDIT, EM_GETSEL,
                              reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
        return dwStart == 0 && dwEnd == BoxText().size();
    }

    CWnd m_host;
    CXTPSyntaxEditCtrl m_ctrl;
    CXTPSyntaxEditGoToLineDlg m_dlg{&m_host};
    std::vector<std::string> m_messages;
};
}  // namespace

TEST_F(GoToLineDlgTest, FirstShowIsCentredAndShowsTheCaretRowAndTheRange)
{
    ASSERT_TRUE(m_dlg.ShowDialog(&m_ctrl, FALSE, TRUE));
    Pump();
    RECT rcDlg, rcEdit;
    m_dlg.GetWindowRect(&rcDlg);
    m_ctrl.GetWindowRect(&rcEdit);
    int cxDlg = rcDlg.right - rcDlg.left, cyDlg = rcDlg.bottom - rcDlg.top;
    // The dialog is centred on the control: a 600-wide control and a 300-wide dialog put its left
    // edge 150 pixels right of the control's; the division truncates.
    EXPECT_EQ(rcDlg.left, rcEdit.left + (rcEdit.right - rcEdit.left - cxDlg) / 2);
    EXPECT_EQ(rcDlg.top, rcEdit.top + (rcEdit.bottom - rcEdit.top - cyDlg) / 2);
    char szLabel[64] = "";
    ::GetDlgItemTextA(m_dlg.GetSafeHwnd(), CXTPSyntaxEditGoToLineDlg::IDC_LINE_LABEL, szLabel, sizeof(szLabel));
    EXPECT_STREQ(szLabel, "&Line number (1 - 50):");
    EXPECT_EQ(BoxText(), "3");
    EXPECT_TRUE(BoxAllSelected());
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(m_dlg.GetSafeHwnd(), CXTPSyntaxEditGoToLineDlg::IDC_LINE_EDIT));
    // Also writes a picture of the dialog as it shows on the screen into the picture folder.
    EXPECT_TRUE(WriteWindowPng(m_dlg.GetSafeHwnd(), std::string(LANTROVE_PICTURE_DIR) + "/syntaxedit-goto-line.png"));
}

// Each case opens the dialog, may shrink the text while it is open, types over the selected box
// and presses Enter; the row reached is clamped to 1 through the row count at the moment of going,
// not at opening.
TEST_F(GoToLineDlgTest, GoClampsWhatWasTypedAgainstTheRowsOfThatMoment)
{
    struct Case
    {
        const char* name;
        std::string keys;  // typed over the selected box text, then Enter
        int nRowsWhenGoing;  // the text shrinks to this many rows while open
        int nExpectedRow;
    };
    const Case cases[] = {
        {"a row in range", "17\r", 50, 17},
        {"zero goes to the first row", "0\r", 50, 1},
        {"above the count goes to the last row", "999\r", 50, 50},
        {"an emptied box goes to the first row", "\b\r", 50, 1},
        {"text shrunk while open", "40\r", 10, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // This flag pair closes the dialog after going, unlike the TRUE, FALSE pair of the
        // select-row test.
        ASSERT_TRUE(m_dlg.ShowDialog(&m_ctrl, FALSE, TRUE));
        Pump();
        if (c.nRowsWhenGoing < m_ctrl.GetRowCount())
        {
            // Deletes from just past the end of row nRowsWhenGoing to column 100 of the last row.
            // For 10: "row 10" is 6 characters, so the start is (10, 7) and the end is (50, 100).
            // That removes the break after row 10 and everything below it.
            m_ctrl.DeleteRange(c.nRowsWhenGoing, m_ctrl.GetEditBuffer()->GetLineTextLength(c.nRowsWhenGoing) + 1,
                               m_ctrl.GetRowCount(), 100);
            ASSERT_EQ(m_ctrl.GetRowCount(), c.nRowsWhenGoing);
        }
        // The box text is all selected, so the first key replaces it; "\b" leaves the box empty.
        Type(c.keys);
        EXPECT_EQ(m_ctrl.GetCurRow(), c.nExpectedRow);
        EXPECT_EQ(m_dlg.GetLine(), c.nExpectedRow);
        EXPECT_FALSE(::IsWindow(m_dlg.GetSafeHwnd()));  // closed on go
        // Out-of-range numbers are clamped silently rather than prompted.
        EXPECT_TRUE(m_messages.empty());                // nothing popped while typing
        // Undo brings back all 50 rows, which every later case expects at its start.
        if (m_ctrl.GetRowCount() < 50)
            m_ctrl.Undo();
    }
}

TEST_F(GoToLineDlgTest, SelectRowModeStaysOpenAndReopensWhereMoved)
{
    // TRUE, FALSE: going selects the row and leaves the dialog open.
    ASSERT_TRUE(m_dlg.ShowDialog(&m_ctrl, TRUE, FALSE));
    Pump();
    Type("7\r");
    EXPECT_EQ(m_ctrl.GetCurRow(), 7);
    EXPECT_TRUE(m_ctrl.HasSelection());
    ASSERT_TRUE(::IsWindowVisible(m_dlg.GetSafeHwnd()));
    // After going, the box text is selected again, so the next number replaces it.
    EXPECT_TRUE(BoxAllSelected());
    Type("888\r");  // typed over the selected text again
    // 888 is above the 50 rows, so the box is rewritten to the clamped 50 and the caret goes
    // there.
    EXPECT_EQ(BoxText(), "50");
    EXPECT_EQ(m_ctrl.GetCurRow(), 50);
    EXPECT_TRUE(::IsWindowVisible(m_dlg.GetSafeHwnd()));

    ::SetWindowPos(m_dlg.GetSafeHwnd(), nullptr, 25, 35, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Esc destroys the dialog; the dialog object keeps the position set just before, so the next
    // show opens at 25, 35 rather than centred.
    Type("\x1B");  // Esc: Cancel
    EXPECT_FALSE(::IsWindow(m_dlg.GetSafeHwnd()));
    ASSERT_TRUE(m_dlg.ShowDialog(&m_ctrl, FALSE, TRUE));
    Pump();
    RECT rc;
    m_dlg.GetWindowRect(&rc);
    EXPECT_EQ(rc.left, 25);
    EXPECT_EQ(rc.top, 35);
}

TEST_F(GoToLineDlgTest, RefusesAControlWithoutWindow)
{
    // A control object whose window was never created; ShowDialog refuses it as it refuses null.
    CXTPSyntaxEditCtrl unmade;
    EXPECT_FALSE(m_dlg.ShowDialog(&unmade));
    EXPECT_FALSE(m_dlg.ShowDialog(nullptr));
}
