/*
 * Tests the edit control's auto-complete list as a user meets it. Each test calls Open, which
 * builds a buffer with one optional row and puts a focused control into a pop-up owner. The
 * control's own list gets the given words, and the caret goes to the end of the row. The test then
 * presses keys (CTRL+Space opens the list) or clicks, and checks the list's visibility, shown
 * texts, selection, top row and drawing, and the row it writes back. Open reuses the fixture's
 * windows, so a test that opens several times calls TearDown between cases.
 */
#include "CXTPSyntaxEditAutoCompleteWnd.h"

#include "CDC.h"
#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditCtrl.h"
#include "SyntaxEditDialogTestHelpers.h"
#include "SyntaxEditTestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Class of the owner window; Open registers it each time with DefWindowProcA, so the owner has no
// behaviour of its own.
const char s_szOwnerClass[] = "LantroveAutoCompleteTestOwner";

// Turns the list's CString texts into std::string so EXPECT_EQ can compare them with literal
// vectors and print any difference.
std::vector<std::string> Strings(const std::vector<CString>& texts)
{
    std::vector<std::string> result;
    for (const CString& text : texts)
        result.emplace_back(text);
    return result;
}

// An edit control in a pop-up owner, focused, with its own auto-complete
// list holding the given words; keys reach the list through the control's
// pre-translation, as in the application's loop.
class AutoCompleteTest : public ::testing::Test
{
protected:
    // If an ASSERT here fails, only Open returns early; the calling test goes on with whatever was
    // built.
    void Open(const std::string& row, const std::vector<std::string>& words)
    {
        m_pBuffer = MakeBuffer();
        // An empty row leaves the buffer without text.
        if (!row.empty())
            m_pBuffer->InsertText(row.c_str(), 1, 1, FALSE);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = s_szOwnerClass;
        AfxRegisterClass(&wc);
        ASSERT_TRUE(m_owner.CreateEx(0, s_szOwnerClass, "Editor", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 500,
                                     300, nullptr, nullptr));
        // m_pBuffer is declared before m_ctrl, so when the fixture is destroyed the buffer
        // outlives the control that uses it.
        ASSERT_TRUE(m_ctrl.Create(&m_owner, TRUE, TRUE, m_pBuffer.get(), 100));
        m_ctrl.MoveWindow(CRect(0, 0, 500, 300));
        // The cast gives null if the control's list is some other window type, which the next line
        // turns into a failure.
        m_pList = dynamic_cast<CXTPSyntaxEditAutoCompleteWnd*>(m_ctrl.GetAutoCompleteWnd());
        ASSERT_NE(m_pList, nullptr) << "the control makes its own list";
        std::vector<XTP_EDIT_ACDATA> entries;
        for (const std::string& word : words)
            entries.push_back(XTP_EDIT_ACDATA{0, word.c_str()});
        m_pList->SetEntries(entries);
        // The separators a scheme would give.
        m_pList->m_strDelims = " .(";
        SetPreTranslators({&m_ctrl});
        ::SetForegroundWindow(m_owner);
        m_ctrl.SetFocus();
        PumpMessages();
        // Columns count from 1, so the caret stands just after the last character: "call b" has 6
        // characters, so column 7.
        m_ctrl.SetCurPos(1, static_cast<int>(row.size()) + 1);
    }
    void TearDown() override
    {
        // Cleared first, so the message pumping below no longer hands keys to a control that is
        // being destroyed.
        SetPreTranslators({});
        // The checks let TearDown run again at the end of a test whose loop already called it; the
        // second run finds no windows.
        if (m_ctrl.GetSafeHwnd())
            m_ctrl.DestroyWindow();
        if (m_owner.GetSafeHwnd())
            m_owner.DestroyWindow();
        PumpMessages();
    }
    std::string Row() const { return RowsOf(*m_pBuffer)[0]; }
    // The row height the list must use: "A" in the stock GUI font plus 6.
    static int MeasuredRowHeight()
    {
        // Measured on the screen DC, with the previous font selected back before the DC is
        // released.
        HDC hDC = ::GetDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
        SIZE size = {};
        ::GetTextExtentPoint32A(hDC, "A", 1, &size);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(nullptr, hDC);
        return size.cy + 6;
    }

    BufferPtr m_pBuffer;
    CWnd m_owner;
    CXTPSyntaxEditCtrl m_ctrl;
    CXTPSyntaxEditAutoCompleteWnd* m_pList = nullptr;
};

TEST_F(AutoCompleteTest, CtrlSpaceShowsTheEntriesThatBeginWithTheWordBeforeTheCaret)
{
    struct Case
    {
        const char* row;
        std::vector<std::string> shown;  // empty: the list stays hidden
    };
    // The list is sorted without case, so input "beta2", "alpha", "Beta" shows as "alpha", "Beta",
    // "beta2". Matching ignores case, so "b", "B" and "BETA2" all match. An empty word shows every
    // entry, and a word with no match keeps the list hidden.
    const Case cases[] = {
        {"call b", {"Beta", "beta2"}},
        {"call B", {"Beta", "beta2"}},
        {"call BETA2", {"beta2"}},
        {"call ", {"alpha", "Beta", "beta2"}},
        {"call x", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.row);
        Open(c.row, {"beta2", "alpha", "Beta"});
        PressKey(VK_SPACE, {VK_CONTROL});
        EXPECT_EQ(Row(), c.row) << "CTRL+Space types nothing";
        if (c.shown.empty())
        {
            // Both the list's own state and the window's visibility must say hidden.
            EXPECT_FALSE(m_pList->IsVisible());
            EXPECT_FALSE(m_pList->IsWindowVisible());
        }
        else
        {
            EXPECT_TRUE(m_pList->IsWindowVisible());
            EXPECT_EQ(Strings(m_pList->GetShownTexts()), c.shown);
            EXPECT_EQ(m_pList->GetSelectedIndex(), 0);
            EXPECT_EQ(::GetFocus(), m_ctrl.GetSafeHwnd()) << "keys keep going to the control";
        }
        // Open reuses m_owner and m_ctrl, so each case's windows go before the next case opens.
        TearDown();
    }
}

TEST_F(AutoCompleteTest, EntriesSortWithoutCase)
{
    Open("", {});
    // Sorting ignores case: "ALPHA" comes before "bravo" although upper case sorts first by byte
    // value.
    m_pList->SetEntries({{0, "delta"}, {0, "Charlie"}, {0, "bravo"}, {0, "ALPHA"}});
    std::vector<std::string> texts;
    for (const XTP_EDIT_ACDATA& entry : m_pList->GetEntries())
        texts.emplace_back(entry.m_strText);
    EXPECT_EQ(texts, (std::vector<std::string>{"ALPHA", "bravo", "Charlie", "delta"}));
    EXPECT_FALSE(m_pList->IsOpenTag("<"));
    EXPECT_FALSE(m_pList->IsCloseTag(">"));
}

TEST_F(AutoCompleteTest, TheLastLetterCompletesInTheEntrysSpelling)
{
    // Typing "t" narrows the word to "bet", and the list stays open. Typing "a" makes "beta",
    // which equals the whole entry "Beta" ignoring case, so the list writes "Beta" and hides, even
    // though "beta2" still begins with it. "x = Beta" has 8 characters, so the caret ends at
    // column 9.
    Open("x = be", {"alpha", "Beta", "beta2"});
    PressKey(VK_SPACE, {VK_CONTROL});
    ASSERT_TRUE(m_pList->IsVisible());
    TypeText("t");
    EXPECT_TRUE(m_pList->IsVisible());
    EXPECT_EQ(Row(), "x = bet");
    TypeText("a");
    EXPECT_EQ(Row(), "x = Beta");
    EXPECT_FALSE(m_pList->IsVisible()) << "an accepted word hides the list";
    EXPECT_EQ(m_ctrl.GetCurCol(), 9);
}

TEST_F(AutoCompleteTest, BackspaceToTheWordsStartHides)
{
    // The first backspace leaves the prefix "b", which still matches both entries. The second
    // removes the word's first letter, so the list hides.
    Open("x = be", {"Beta", "bean"});
    PressKey(VK_SPACE, {VK_CONTROL});
    ASSERT_TRUE(m_pList->IsVisible());
    PressKey(VK_BACK);
    EXPECT_TRUE(m_pList->IsVisible());
    EXPECT_EQ(std::string(m_pList->GetPrefix()), "b");
    EXPECT_EQ(Row(), "x = b");
    PressKey(VK_BACK);
    EXPECT_FALSE(m_pList->IsVisible());
    EXPECT_EQ(Row(), "x = ");
}

TEST_F(AutoCompleteTest, TwentyEntriesShowWhatFitsIn160PixelsWithAScrollBar)
{
    std::vector<std::string> words;
    for (int i = 0; i < 20; ++i)
        words.push_back("word" + std::to_string(100 + i));
    Open("", words);
    PressKey(VK_SPACE, {VK_CONTROL});
    ASSERT_TRUE(m_pList->IsVisible());
    // For example, if "A" is 13 pixels high the row height is 19, 160 / 19 gives 8 visible rows,
    // and the client area is 152 pixels high; 20 entries then need the scroll bar.
    int nRowHeight = MeasuredRowHeight();
    EXPECT_EQ(m_pList->GetRowHeight(), nRowHeight);
    int nRows = 160 / nRowHeight;
    EXPECT_EQ(m_pList->GetVisibleRows(), nRows);
    CRect rcClient;
    m_pList->GetClientRect(&rcClient);
    EXPECT_EQ(rcClient.Height(), nRows * nRowHeight);
    SCROLLBARINFO sbi = {};
    sbi.cbSize = sizeof(sbi);
    ASSERT_TRUE(::GetScrollBarInfo(m_pList->GetSafeHwnd(), OBJID_VSCROLL, &sbi));
    EXPECT_FALSE(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE) << "the scroll bar shows";

    // The list on screen, for review.
    m_pList->UpdateWindow();
    // The picture starts at the list window's top-left. So the client origin, taken in screen
    // coordinates, is shifted by the window's left and top to index the picture.
    CRect rc = WindowScreenRect(m_pList->GetSafeHwnd());
    CScreenPicture picture(rc);
    EXPECT_TRUE(picture.WritePng(LANTROVE_PICTURE_DIR "/syntaxedit-autocomplete.png"));
    // The selected first row is drawn in the highlight colour.
    CRect rcWindow = WindowScreenRect(m_pList->GetSafeHwnd());
    CPoint ptClient(0, 0);
    m_pList->ClientToScreen(&ptClient);
    COLORREF clrHighlight = ::GetSysColor(COLOR_HIGHLIGHT);
    // Sampled 100 pixels in and 1 pixel down: the first row is selected, and 1 pixel into the
    // second row gives the window colour.
    EXPECT_EQ(picture.Pixel(ptClient.x - rcWindow.left + 100, ptClient.y - rcWindow.top + 1), clrHighlight);
    EXPECT_EQ(picture.Pixel(ptClient.x - rcWindow.left + 100, ptClient.y - rcWindow.top + nRowHeight + 1),
              ::GetSysColor(COLOR_WINDOW));
}

TEST_F(AutoCompleteTest, KeysMoveTheSelectionAndTheTopRow)
{
    std::vector<std::string> words;
    for (int i = 0; i < 20; ++i)
        words.push_back("word" + std::to_string(100 + i));
    Open("", words);
    PressKey(VK_SPACE, {VK_CONTROL});
    ASSERT_TRUE(m_pList->IsVisible());
    const int nPage = m_pList->GetVisibleRows();
    ASSERT_GT(nPage, 2);
    ASSERT_LT(nPage, 20);
    struct Step
    {
        WORD vk;
        int nSelected;
        int nTop;
    };
    // With, say, 8 visible rows: Page Down goes to 7, then to 14 with the top row at 7. Page Up
    // goes back to 7, the top row, then to 0. End selects 19 with the top row at 12.
    const Step steps[] = {
        {VK_UP, 0, 0},                               // past the first: stays
        {VK_DOWN, 1, 0},
        {VK_NEXT, nPage - 1, 0},                     // to the last visible row
        {VK_NEXT, 2 * (nPage - 1), nPage - 1},       // a page further, scrolled
        {VK_PRIOR, nPage - 1, nPage - 1},            // to the top row
        {VK_PRIOR, 0, 0},
        {VK_END, 19, 20 - nPage},
        {VK_DOWN, 19, 20 - nPage},                   // past the last: stays
        {VK_HOME, 0, 0},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.vk);
        PressKey(step.vk);
        EXPECT_EQ(m_pList->GetSelectedIndex(), step.nSelected);
        EXPECT_EQ(m_pList->GetTopIndex(), step.nTop);
        EXPECT_TRUE(m_pList->IsVisible());
    }
    // After Home the selection is 0, so two Downs select "word102", and Enter writes it into the
    // empty row.
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    EXPECT_FALSE(m_pList->IsVisible());
    EXPECT_EQ(Row(), "word102") << "Enter writes the selected word";

    for (WORD vk : {VK_ESCAPE, VK_LEFT, VK_RIGHT})
    {
        SCOPED_TRACE(vk);
        // Column 8 is just after "word102" (7 characters), so CTRL+Space reopens the list for that
        // word. Each of the keys must close the list without changing the row.
        m_ctrl.SetCurPos(1, 8);
        PressKey(VK_SPACE, {VK_CONTROL});
        ASSERT_TRUE(m_pList->IsVisible());
        PressKey(vk);
        EXPECT_FALSE(m_pList->IsVisible());
        EXPECT_EQ(Row(), "word102");
    }
}

TEST_F(AutoCompleteTest, ADoubleClickOnARowWritesItsWord)
{
    Open("", {"alpha", "beta", "gamma"});
    PressKey(VK_SPACE, {VK_CONTROL});
    ASSERT_TRUE(m_pList->IsVisible());
    // x 60 and half a row below the top of row index 2 is the middle of the third row, "gamma".
    CPoint pt(60, m_pList->GetRowHeight() * 2 + m_pList->GetRowHeight() / 2);
    m_pList->ClientToScreen(&pt);
    ClickAt(pt, true);
    EXPECT_FALSE(m_pList->IsVisible());
    EXPECT_EQ(Row(), "gamma");
}
}  // namespace
