/*
 * Tests the hyperlink static control inside a test parent window. SetUp replaces the link's shell
 * call and the message box with lambdas that record the operation with the file, and the box text
 * with its type; the shell call returns m_nShellResult. TearDown clears both hooks and destroys
 * the parent, so each test sees only its own calls. The tests drive the link through GotoURL, real
 * mouse input, cursor placement and WM_TIMER ticks. They check the results by reading back screen
 * pixels, the font, the style and the recorded calls.
 */
#include "CXTHyperLink.h"

#include "CWinThread.h"
#include "FrameworkTestHelpers.h"
#include "TabClientTestHelpers.h"
#include "TabTestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Its client area is 200 by 20, and the pixel scans and PointAt work in those client coordinates.
const CRect kLinkRect(20, 20, 220, 40);  // 200 pixels wide

// A parent window with a link created in it; the shell and the message box
// are fakes that record what they were asked.
class HyperLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateTestWindow(TRUE));
        CXTHyperLink::SetShellExecute([this](HWND, LPCTSTR lpszOperation, LPCTSTR lpszFile, LPCTSTR, LPCTSTR,
                                             int) -> INT_PTR {
            m_opened.push_back(std::string(lpszOperation) + " " + lpszFile);
            // The default of 42 counts as success: results above 32 mark the link visited, as the
            // click test expects.
            return m_nShellResult;
        });
        AfxSetMessageBoxAnswer([this](LPCTSTR lpszText, UINT nType) {
            m_boxes.push_back(lpszText);
            m_nBoxType = nType;
            return IDOK;
        });
    }
    void TearDown() override
    {
        CXTHyperLink::SetShellExecute(nullptr);
        AfxSetMessageBoxAnswer(nullptr);
        m_parent.DestroyWindow();
        // Handles the messages the destruction posts before the next test creates its own windows.
        PumpUntilIdle();
    }
    void CreateLink(CXTHyperLink& link, LPCTSTR lpszText, DWORD dwStyle)
    {
        ASSERT_TRUE(link.Create(lpszText, WS_CHILD | WS_VISIBLE | dwStyle, kLinkRect, &m_parent, 100));
        // Lets creation messages be handled before a test reads style, font or URL.
        PumpUntilIdle();
    }
    // Counts the link's pixels of a colour, as drawn on the screen.
    int CountPixels(CXTHyperLink& link, COLORREF clr)
    {
        ::RedrawWindow(link.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        CClientDC dc(&link);
        int nCount = 0;
        // Reads all 4000 pixels one by one, after the RedrawWindow with RDW_UPDATENOW has finished
        // painting.
        for (int y = 0; y < kLinkRect.Height(); ++y)
            for (int x = 0; x < kLinkRect.Width(); ++x)
                nCount += ::GetPixel(dc.m_hDC, x, y) == clr;
        return nCount;
    }
    // The link's text width with its own font.
    int TextWidth(CXTHyperLink& link)
    {
        CClientDC dc(&link);
        // Uses the font the link reports, so the width matches the text it draws; the old font is
        // put back before returning.
        HGDIOBJ hOld = ::SelectObject(dc.m_hDC, reinterpret_cast<HFONT>(link.SendMessage(WM_GETFONT)));
        CString strText;
        link.GetWindowText(strText);
        SIZE size = {};
        ::GetTextExtentPoint32A(dc.m_hDC, strText, strText.GetLength(), &size);
        ::SelectObject(dc.m_hDC, hOld);
        return size.cx;
    }
    void PointAt(CXTHyperLink& link, int x)
    {
        // The vertical middle of the link, so only x decides whether the pointer is over the text.
        CPoint pt(x, kLinkRect.Height() / 2);
        ::ClientToScreen(link.m_hWnd, &pt);
        ::SetCursorPos(pt.x, pt.y);
    }

    CTabTestWnd m_parent;
    std::vector<std::string> m_opened;
    std::vector<std::string> m_boxes;
    UINT m_nBoxType = 0;
    INT_PTR m_nShellResult = 42;
};

} // namespace

TEST_F(HyperLinkTest, ShellFailuresShowTheirMessageAndLeaveTheLinkUnvisited)
{
    CXTHyperLink link;
    CreateLink(link, "example", SS_LEFT);
    link.SetURL("http://example.org/");
    struct Case
    {
        INT_PTR nResult;
        const char* message;  // none on success
    };
    // Results 31, 4 and 2 each fail with their own text, and 4 gets the generic wording with its
    // number; 33 succeeds with no box.
    const Case cases[] = {
        {31, "There is no application associated with the given file name extension."},
        {4, "An unknown error number 4 occured."},
        {2, "The specified file was not found."},
        {33, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nResult);
        m_boxes.clear();
        m_nShellResult = c.nResult;
        // GotoURL returns TRUE only when no message is expected.
        EXPECT_EQ(link.GotoURL(), c.message == nullptr);
        if (!c.message)
        {
            EXPECT_TRUE(m_boxes.empty());
            continue;
        }
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0], c.message);
        EXPECT_EQ(m_nBoxType, static_cast<UINT>(MB_ICONEXCLAMATION));
    }
    // Every call opens the URL given by SetURL, with the operation "open".
    EXPECT_EQ(m_opened.back(), "open http://example.org/");
}

TEST_F(HyperLinkTest, AClickOverTheTextOpensTheURLAndMarksItVisited)
{
    CXTHyperLink link;
    CreateLink(link, "www.example.org/start", SS_LEFT);
    // No URL was set: the caption is the URL.
    EXPECT_STREQ(link.GetURL(), "www.example.org/start");
    // CreateLink passed only SS_LEFT, so the control added SS_NOTIFY itself.
    EXPECT_TRUE(link.GetStyle() & SS_NOTIFY);

    // The clicks lie apart so that the second is no double click.
    const struct
    {
        INT_PTR nResult;
        int x;
    } cases[] = {{2, 3}, {42, 30}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nResult);
        m_nShellResult = c.nResult;
        m_opened.clear();
        // Parent coordinates: the link's left edge plus x, on its middle row.
        const CPoint pt = CPoint(kLinkRect.left + c.x, kLinkRect.top + kLinkRect.Height() / 2);
        CPoint ptScreen = pt;
        ::ClientToScreen(m_parent.m_hWnd, &ptScreen);
        SendMouseInput(MOUSEEVENTF_MOVE, ptScreen);
        SendMouseInput(MOUSEEVENTF_LEFTDOWN);
        SendMouseInput(MOUSEEVENTF_LEFTUP);
        // Waits up to 500 rounds of 20 ms for the click to reach the shell hook.
        for (int i = 0; i < 500 && m_opened.empty(); ++i)
        {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            PumpUntilIdle();
        }
        ASSERT_EQ(m_opened.size(), 1u);
        EXPECT_EQ(m_opened[0], "open www.example.org/start");
        // Result 2 leaves the link unvisited, and 42 marks it visited.
        EXPECT_EQ(link.GetVisited(), c.nResult > 32);
    }
}

TEST_F(HyperLinkTest, ACentredTextReactsOnlyOverItsMeasuredText)
{
    CXTHyperLink link;
    CreateLink(link, "Support", SS_CENTER);
    const int nText = TextWidth(link);
    ASSERT_GT(nText, 10);
    // For a 60-pixel text: nStart = (200-60)/2 = 70 and nEnd = 130, so x 69 and 130 are outside
    // and 70 and 129 are inside.
    const int nStart = (kLinkRect.Width() - nText) / 2;
    const int nEnd = kLinkRect.Width() - nStart;
    struct Case
    {
        int x;
        BOOL bOver;
    };
    const Case cases[] = {{nStart - 1, FALSE}, {nStart, TRUE}, {nEnd - 1, TRUE}, {nEnd, FALSE}, {2, FALSE}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        PointAt(link, c.x);
        EXPECT_EQ(link.IsPointerOverText(), c.bOver);
    }

    // A non-text static is a link over its whole window.
    CXTHyperLink icon;
    // SS_ICON is not a text style, so IsPointerOverText is true at pixel (1, 1).
    ASSERT_TRUE(icon.Create("", WS_CHILD | WS_VISIBLE | SS_ICON, CRect(20, 60, 52, 92), &m_parent, 101));
    CPoint pt(1, 1);
    ::ClientToScreen(icon.m_hWnd, &pt);
    ::SetCursorPos(pt.x, pt.y);
    EXPECT_TRUE(icon.IsPointerOverText());
}

TEST_F(HyperLinkTest, LinkHoverAndVisitedColours)
{
    CXTHyperLink link;
    CreateLink(link, "www.example.org", SS_LEFT);
    const COLORREF clrLink = link.GetLinkColor();
    const COLORREF clrHover = link.GetHoverColor();
    const COLORREF clrVisited = link.GetVisitedColor();
    EXPECT_EQ(clrLink, RGB(0, 0, 0xFF));
    EXPECT_EQ(clrHover, RGB(0xFF, 0, 0));
    EXPECT_EQ(clrVisited, RGB(0x80, 0, 0x80));
    const int nText = TextWidth(link);
    // The right edge lies past the text, so the link keeps its normal colour.
    PointAt(link, kLinkRect.Width() - 2);
    EXPECT_GE(CountPixels(link, clrLink), nText);
    EXPECT_EQ(CountPixels(link, clrHover), 0);

    // Hovering is polled by the timer: one tick over the text, one away.
    PointAt(link, 2);
    // Timer id 1 is the hover poll; the tick reads the cursor position set just above.
    link.SendMessage(WM_TIMER, 1);
    EXPECT_TRUE(link.IsHovering());
    EXPECT_GE(CountPixels(link, clrHover), nText);
    EXPECT_EQ(CountPixels(link, clrLink), 0);

    link.SetVisited(TRUE);
    PointAt(link, kLinkRect.Width() - 2);
    link.SendMessage(WM_TIMER, 1);
    // Moving off the text and ticking again ends hovering, and the visited colour replaces the
    // link colour.
    EXPECT_FALSE(link.IsHovering());
    EXPECT_GE(CountPixels(link, clrVisited), nText);
    EXPECT_EQ(CountPixels(link, clrLink), 0);

    // Without underline the glyphs remain, most of a text-wide row less
    // (descenders cross the underline).
    const int nUnderlined = CountPixels(link, clrVisited);
    link.SetUnderline(FALSE);
    const int nPlain = CountPixels(link, clrVisited);
    EXPECT_GT(nPlain, 0);
    // The underline adds at least three quarters of a text-wide row of pixels.
    EXPECT_GE(nUnderlined - nPlain, nText * 3 / 4);

    // A background colour of its own fills the control.
    link.SetBackColor(RGB(0x20, 0xC0, 0x40));
    // Over half of the 4000 client pixels take the new background.
    EXPECT_GT(CountPixels(link, RGB(0x20, 0xC0, 0x40)), kLinkRect.Width() * kLinkRect.Height() / 2);
}

TEST_F(HyperLinkTest, ASubclassedStaticIsSetUpOnce)
{
    // Created with plain Win32, so the link only attaches through SubclassWindow; the URL set
    // before that is kept.
    HWND hStatic = ::CreateWindowExA(0, "STATIC", "Mail us", WS_CHILD | WS_VISIBLE | SS_LEFT, 20, 20, 200, 20,
                                     m_parent.m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(hStatic, nullptr);
    CXTHyperLink link;
    link.SetURL("mailto:support@example.org");
    ASSERT_TRUE(link.SubclassWindow(hStatic));
    EXPECT_STREQ(link.GetURL(), "mailto:support@example.org");
    EXPECT_TRUE(link.GetStyle() & SS_NOTIFY);
    LOGFONTA lf = {};
    ::GetObjectA(reinterpret_cast<HFONT>(link.SendMessage(WM_GETFONT)), sizeof(lf), &lf);
    // Subclassing also switches the static to an underlined font.
    EXPECT_TRUE(lf.lfUnderline);
    link.GotoURL();
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], "open mailto:support@example.org");
    link.UnsubclassWindow();
    ::DestroyWindow(hStatic);
}

TEST(HyperLinkWithoutWindow, SetUpNeedsAWindow)
{
    CXTHyperLink link;
    // With no window both calls fail, and they return FALSE.
    EXPECT_FALSE(link.Initialize());
    EXPECT_FALSE(link.UpdateFont());
}
