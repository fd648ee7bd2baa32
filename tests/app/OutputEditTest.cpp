/*
 * Tests COutputEdit inside a hidden popup host: SetUp applies a theme, creates the host and the
 * output edit, and sizes the edit to 400 by 150 pixels, so the wrapping and scrolling checks run
 * against a fixed client area. Text reads the control's whole text through the Win32 API. TearDown
 * destroys the host, which takes the child edit with it. The tests check styles, exact text after
 * Replace and Append, scrolling, wrapping, refusal of typing and copying.
 */
#include "OutputEdit.h"

#include "CXTPPaintManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class OutputEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The theme is set before creation because the first test expects the edit to carry the
        // current theme's regular font.
        CXTPPaintManager::SetTheme(4);
        ASSERT_TRUE(m_host.CreateEx(0, "STATIC", "host", WS_POPUP | WS_CLIPCHILDREN, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(m_output.CreateOutput(&m_host));
        m_output.MoveWindow(CRect(0, 0, 400, 150));
    }
    void TearDown() override { m_host.DestroyWindow(); }

    std::string Text()
    {
        // One extra character gives room for the terminator GetWindowTextA writes; the resize
        // below drops it, so an empty control gives "".
        std::string text(static_cast<size_t>(::GetWindowTextLengthA(m_output.GetSafeHwnd())) + 1, '\0');
        ::GetWindowTextA(m_output.GetSafeHwnd(), text.data(), static_cast<int>(text.size()));
        text.resize(text.size() - 1);
        return text;
    }

    CWnd m_host;
    COutputEdit m_output;
};

} // namespace

TEST_F(OutputEditTest, CreationGivesAReadOnlyWrappingEditInTheThemesFont)
{
    const DWORD style = m_output.GetStyle();
    for (DWORD bit : {DWORD(WS_CHILD), DWORD(WS_VISIBLE), DWORD(WS_VSCROLL), DWORD(ES_AUTOVSCROLL),
                      DWORD(ES_MULTILINE), DWORD(ES_READONLY)})
        EXPECT_EQ(style & bit, bit) << std::hex << bit;
    // Without horizontal scrolling or autoscroll, long lines have to wrap instead of running off
    // to the right.
    for (DWORD bit : {DWORD(WS_HSCROLL), DWORD(ES_AUTOHSCROLL)})
        EXPECT_EQ(style & bit, 0u) << std::hex << bit;
    EXPECT_NE(m_output.GetExStyle() & WS_EX_STATICEDGE, 0u);
    EXPECT_EQ(m_output.GetDlgCtrlID(), 0);
    EXPECT_EQ(reinterpret_cast<HFONT>(m_output.SendMessage(WM_GETFONT)),
              static_cast<HFONT>(CXTPPaintManager::GetCurrentTheme()->regularFont.GetSafeHandle()));
    const DWORD margins = static_cast<DWORD>(m_output.SendMessage(EM_GETMARGINS));
    // EM_GETMARGINS packs the left margin in the low word and the right margin in the high word.
    EXPECT_EQ(LOWORD(margins), 10);
    EXPECT_EQ(HIWORD(margins), 5);
}

TEST_F(OutputEditTest, ReplaceAndAppendKeepTheTextsExactly)
{
    m_output.Replace("Start Generating...\r\n");
    m_output.Append("Error:the packet name is empty,please redesign your protocol!\r\n");
    EXPECT_EQ(Text(), "Start Generating...\r\nError:the packet name is empty,please redesign your protocol!\r\n");
    m_output.Replace("Successfully Compiled");
    EXPECT_EQ(Text(), "Successfully Compiled");
    m_output.Append("");
    EXPECT_EQ(Text(), "Successfully Compiled");
}

// Lines that do not fit are kept and the last one is scrolled into view; the
// text may grow past the system's default limit of 30,000 characters.
TEST_F(OutputEditTest, ManyLinesStayAndTheLastIsVisible)
{
    std::string expected;
    for (int i = 1; i <= 200; ++i)
    {
        std::string line = "line " + std::to_string(i) + " " + std::string(200, 'x') + "\r\n";
        m_output.Append(line);
        expected += line;
    }
    EXPECT_GT(expected.size(), 30000u);
    EXPECT_EQ(Text(), expected);

    const int first = static_cast<int>(m_output.SendMessage(EM_GETFIRSTVISIBLELINE));
    CRect client;
    m_output.GetClientRect(&client);
    // The last line's first character lies in the client area.
    const int lastStart = static_cast<int>(expected.rfind("line 200"));
    const LRESULT position = m_output.SendMessage(EM_POSFROMCHAR, static_cast<WPARAM>(lastStart));
    // The view must have scrolled well down; coordinates are read as short because a position
    // above the client area comes back negative.
    EXPECT_GT(first, 150);
    EXPECT_LT(static_cast<short>(HIWORD(position)), client.bottom);
    EXPECT_GE(static_cast<short>(HIWORD(position)), 0);
}

// A message longer than the window is wide wraps: every character of it
// lies within the window's width, the last one on the screen after the
// text was appended.
TEST_F(OutputEditTest, ALongMessageWrapsAndShowsWhole)
{
    const std::string message =
        "Error:there are more than one packe in the protocol,\"packet type\" field in the header must be gaven,please "
        "redesign your protocol!";
    m_output.Replace("Start Generating...\r\n");
    m_output.Append(message + "\r\n");
    CRect client;
    m_output.GetClientRect(&client);
    // The message starts after the 21 characters of the first line and its CRLF.
    const int start = static_cast<int>(std::string("Start Generating...\r\n").size());
    // More than three lines means the message wrapped: one line before it, at least two for it,
    // and the empty line after the final CRLF.
    EXPECT_GT(m_output.GetLineCount(), 3);
    for (int i = start; i < start + static_cast<int>(message.size()); ++i)
    {
        const LRESULT position = m_output.SendMessage(EM_POSFROMCHAR, static_cast<WPARAM>(i));
        EXPECT_LT(static_cast<short>(LOWORD(position)), client.right) << i;
    }
    const LRESULT last = m_output.SendMessage(EM_POSFROMCHAR, static_cast<WPARAM>(start + message.size() - 1));
    EXPECT_GE(static_cast<short>(HIWORD(last)), 0);
    EXPECT_LT(static_cast<short>(HIWORD(last)), client.bottom);
}

TEST_F(OutputEditTest, TypingIsRefusedAndCopyingWorks)
{
    m_output.Replace("Successfully Generated!\r\n");
    m_output.SetFocus();
    m_output.SendMessage(WM_CHAR, 'a');
    m_output.SendMessage(WM_KEYDOWN, VK_BACK);
    m_output.SendMessage(WM_CHAR, VK_BACK);
    m_output.SendMessage(WM_PASTE);
    EXPECT_EQ(Text(), "Successfully Generated!\r\n");

    // Emptying the clipboard first keeps stale contents from passing the check.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    // Characters 0 to 12 select exactly "Successfully".
    m_output.SetSel(0, 12);
    m_output.SendMessage(WM_CHAR, 3);  // Ctrl+C as the edit receives it
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_TEXT);
    std::string copied = data ? static_cast<const char*>(GlobalLock(data)) : "";
    if (data)
        GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ(copied, "Successfully");
}
