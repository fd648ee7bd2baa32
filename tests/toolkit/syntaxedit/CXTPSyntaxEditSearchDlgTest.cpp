/*
 * Tests the editor view's search and replace dialog by driving it through real window input: typed
 * text, key presses and mouse clicks on its controls. The fixture builds a frame holding a view
 * over a new document, installs an in-memory profile and records every message box, answering it
 * with OK. Each test fills the buffer, opens the dialog with Show, types into its combo boxes and
 * presses buttons. It then checks the buffer rows, the selection, the combo lists or the profile
 * keys. Show routes key messages to the dialog, and Close destroys its window, so a loop must call
 * Close before its next Show to get a fresh window.
 */
#include "CXTPSyntaxEditSearchDlg.h"

#include "CFrameWnd.h"
#include "CWinThread.h"
#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditCtrl.h"
#include "CXTPSyntaxEditDoc.h"
#include "CXTPSyntaxEditView.h"
#include "SyntaxEditDialogTestHelpers.h"
#include "SyntaxEditTestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A frame with an editor view of a new document, the profile in memory and
// message boxes answered by the test.
class SearchDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dialog's saved histories and options go to m_profile, which the tests inspect
        // through m_ints and m_strings; TearDown unsets it again.
        XTPSetSyntaxEditProfile(&m_profile);
        m_pDoc = new CXTPSyntaxEditDoc;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CXTPSyntaxEditView);
        context.m_pCurrentDoc = m_pDoc;
        m_pFrame = new CFrameWnd;
        RECT rc = {30, 30, 630, 430};
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rc, nullptr, nullptr, 0,
                                     &context));
        // The view exists only because Create built it from the context's m_pNewViewClass, so it
        // is the document's first view once Create has succeeded.
        m_pView = static_cast<CXTPSyntaxEditView*>(m_pDoc->GetView(0));
        ASSERT_TRUE(m_pDoc->OnNewDocument());
        m_pFrame->InitialUpdateFrame(m_pDoc, TRUE);
        PumpMessages();
        // Each message box text is appended to m_messages and answered with IDOK, so no modal box
        // stops the test and the tests can compare the texts shown.
        AfxSetMessageBoxAnswer([this](LPCTSTR lpszText, UINT) {
            m_messages.push_back(lpszText);
            return IDOK;
        });
    }
    void TearDown() override
    {
        // The pre-translator list is emptied before the windows go, so it holds no pointer to a
        // dialog whose window is being destroyed.
        SetPreTranslators({});
        // The frame may already be destroyed or never created; the IsWindow check keeps
        // DestroyWindow off a dead handle.
        if (m_pFrame && ::IsWindow(m_pFrame->GetSafeHwnd()))
            m_pFrame->DestroyWindow();
        PumpMessages();
        AfxSetMessageBoxAnswer(nullptr);
        XTPSetSyntaxEditProfile(nullptr);
    }
    // Joins the rows with CRLF, so {"a a", "b a"} becomes "a a\r\nb a", then puts the caret at row
    // 1, column 1 so searches start from the top.
    void SetText(const std::vector<std::string>& rows)
    {
        std::string text;
        for (size_t i = 0; i < rows.size(); ++i)
            text += (i ? "\r\n" : "") + rows[i];
        ::SendMessageA(Edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        Edit().SetCurPos(1, 1);
    }
    CXTPSyntaxEditCtrl& Edit() { return m_pView->GetEditCtrl(); }
    CXTPSyntaxEditSearchDlg& Dlg() { return m_pView->GetSearchDlg(); }
    std::vector<std::string> Rows() { return RowsOf(*Edit().GetEditBuffer()); }
    // Opens the dialog and makes it the window that gets the keys.
    void Show(BOOL bReplace)
    {
        // Show requires the dialog to open; SetPreTranslators then sends the pressed keys, such as
        // Enter, to the dialog rather than the editor.
        ASSERT_TRUE(Dlg().ShowDialog(m_pView, bReplace));
        SetPreTranslators({&Dlg()});
        ::SetForegroundWindow(Dlg().GetSafeHwnd());
        PumpMessages();
    }
    // Types into a combo box of the dialog, replacing its text.
    void TypeInto(int nIDC, const char* pszText)
    {
        HWND hCombo = ::GetDlgItem(Dlg().GetSafeHwnd(), nIDC);
        ::SetFocus(hCombo);
        ::SendMessageA(hCombo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        PumpMessages();
        if (*pszText)
            TypeText(pszText);
        else
            PressKey(VK_DELETE);
    }
    void Click(int nIDC)
    {
        CRect rc = WindowScreenRect(::GetDlgItem(Dlg().GetSafeHwnd(), nIDC));
        ClickAt(rc.CenterPoint());
    }
    bool Enabled(int nIDC) { return ::IsWindowEnabled(::GetDlgItem(Dlg().GetSafeHwnd(), nIDC)) != FALSE; }
    std::string Selected()
    {
        CString strText;
        Edit().GetSelectionText(strText);
        return std::string(strText);
    }
    // Reads the combo's list entries in order, which is how the tests see the find and replace
    // histories.
    std::vector<std::string> ComboItems(int nIDC)
    {
        std::vector<std::string> items;
        HWND hCombo = ::GetDlgItem(Dlg().GetSafeHwnd(), nIDC);
        int nCount = static_cast<int>(::SendMessageA(hCombo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < nCount; ++i)
        {
            char sz[256] = "";
            ::SendMessageA(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(sz));
            items.emplace_back(sz);
        }
        return items;
    }
    // Cancel must destroy the window, not hide it; the following Show then creates and initialises
    // the window again.
    void Close()
    {
        Click(IDCANCEL);
        ASSERT_EQ(Dlg().GetSafeHwnd(), nullptr) << "Close destroys the window";
    }

    // Holds integer and string settings in maps and counts reads in m_nReads, standing in for the
    // stored settings.
    CTextMemoryProfile m_profile;
    CXTPSyntaxEditDoc* m_pDoc = nullptr;
    CFrameWnd* m_pFrame = nullptr;
    CXTPSyntaxEditView* m_pView = nullptr;
    std::vector<std::string> m_messages;
};

// Enter finds on the first press; on the second it replaces only in the replace window with a
// non-empty replace text, giving "XY abc" from "abc abc".
TEST_F(SearchDlgTest, EnterRunsReplaceOnlyInTheReplaceWindowWithAReplaceText)
{
    struct Case
    {
        const char* name;
        BOOL bReplace;
        const char* replace;  // typed into the replace box (replace window only)
        std::vector<std::string> rowsAfterTwoEnters;
    };
    const Case cases[] = {
        {"find window: find next only", FALSE, nullptr, {"abc abc", "abc"}},
        {"replace window, empty replace text: find next", TRUE, "", {"abc abc", "abc"}},
        {"replace window with a replace text: replace", TRUE, "XY", {"XY abc", "abc"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetText({"abc abc", "abc"});
        // Left from an earlier Find & Replace window.
        Dlg().m_csReplaceText = "OLD";
        Show(c.bReplace);
        TypeInto(CXTPSyntaxEditSearchDlg::IDC_FIND_TEXT, "abc");
        if (c.replace)
            TypeInto(CXTPSyntaxEditSearchDlg::IDC_REPLACE_TEXT, c.replace);
        PressKey(VK_RETURN);
        EXPECT_EQ(Selected(), "abc");
        PressKey(VK_RETURN);
        EXPECT_EQ(Rows(), c.rowsAfterTwoEnters);
        // No message box appears, so neither press reached the end of the search.
        EXPECT_TRUE(m_messages.empty());
        EXPECT_NE(Dlg().GetSafeHwnd(), nullptr) << "Enter does not close the dialog";
        Close();
    }
}

// Replace swaps the selection only when it equals the find text, then selects the next match
// either way.
TEST_F(SearchDlgTest, ReplaceReplacesOnlyASelectionEqualToTheFindText)
{
    struct Case
    {
        const char* name;
        int startRow, startCol, endRow, endCol;
        int nMatchCase;
        std::vector<std::string> rows;
        int nSelRow, nSelCol;  // the selection afterwards: the next match
    };
    // For "equal", row 1 "abc" becomes "ZZ" and, with match case off, "ABC" at row 2, column 1 is
    // selected next; with match case on, "ABC" is left and row 3 is selected.
    const Case cases[] = {
        {"equal", 1, 1, 1, 4, 0, {"ZZ", "ABC", "abc"}, 2, 1},
        {"differs in case only, match case off", 2, 1, 2, 4, 0, {"abc", "ZZ", "abc"}, 3, 1},
        {"differs in case, match case on", 2, 1, 2, 4, 1, {"abc", "ABC", "abc"}, 3, 1},
        {"different", 1, 2, 1, 4, 0, {"abc", "ABC", "abc"}, 2, 1},
        // The first row equals the find text; the selection takes the line
        // break too, which a replace would lose.
        {"two rows starting with the find text", 1, 1, 2, 1, 0, {"abc", "ABC", "abc"}, 2, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetText({"abc", "ABC", "abc"});
        Dlg().m_nMatchCase = c.nMatchCase;
        Show(TRUE);
        TypeInto(CXTPSyntaxEditSearchDlg::IDC_FIND_TEXT, "abc");
        TypeInto(CXTPSyntaxEditSearchDlg::IDC_REPLACE_TEXT, "ZZ");
        Edit().SetSelection(c.startRow, c.startCol, c.endRow, c.endCol);
        // The caret goes to the selection's end, so the next match is sought after the selection.
        Edit().SetCurPos(c.endRow, c.endCol, TRUE);
        Click(CXTPSyntaxEditSearchDlg::IDC_REPLACE);
        EXPECT_EQ(Rows(), c.rows);
        CXTPSyntaxEditRowCol start, end;
        ASSERT_TRUE(Edit().GetSelection(start, end));
        EXPECT_EQ(start.nLine, c.nSelRow);
        EXPECT_EQ(start.nCol, c.nSelCol);
        // The replace history holds "ZZ" once, even after the replace text was used.
        EXPECT_EQ(ComboItems(CXTPSyntaxEditSearchDlg::IDC_REPLACE_TEXT), std::vector<std::string>{"ZZ"});
        Close();
        // Resetting the option and the profile keeps a case's saved histories and match case from
        // being read back by the next case's first show.
        Dlg().m_nMatchCase = 0;
        m_profile.m_ints.clear();
        m_profile.m_strings.clear();
    }
}

TEST_F(SearchDlgTest, HistoriesGoToTheProfileOnCloseWithoutCaseDuplicates)
{
    SetText({"one two three", "ONE"});
    Show(FALSE);
    // "ONE" differs from "one" only in case, so it adds no fourth entry to the find history.
    for (const char* text : {"one", "two", "three", "ONE"})
    {
        TypeInto(CXTPSyntaxEditSearchDlg::IDC_FIND_TEXT, text);
        Click(CXTPSyntaxEditSearchDlg::IDC_FIND_NEXT);
    }
    EXPECT_EQ(ComboItems(CXTPSyntaxEditSearchDlg::IDC_FIND_TEXT),
              (std::vector<std::string>{"one", "two", "three"}));
    Click(CXTPSyntaxEditSearchDlg::IDC_MATCH_CASE);
    // Search Up stores direction 0, as the profile check below shows.
    Click(CXTPSyntaxEditSearchDlg::IDC_SEARCH_UP);
    Close();
    // Close wrote the count and one key per history entry, numbered from 0.
    EXPECT_EQ(m_profile.m_ints["Settings\\FindHistoryCount"], 3);
    EXPECT_EQ(m_profile.m_strings["Settings\\FindHistory_0"], "one");
    EXPECT_EQ(m_profile.m_strings["Settings\\FindHistory_1"], "two");
    EXPECT_EQ(m_profile.m_strings["Settings\\FindHistory_2"], "three");
    EXPECT_EQ(m_profile.m_ints["Settings\\MatchCase"], 1);
    EXPECT_EQ(m_profile.m_ints["Settings\\SearchDirection"], 0);
    EXPECT_EQ(m_profile.m_ints["Settings\\MatchWholeWord"], 0);

    // The next first show reads them back.
    Dlg().m_nMatchCase = 0;
    Dlg().m_nSearchDirection = 1;
    Show(FALSE);
    EXPECT_EQ(ComboItems(CXTPSyntaxEditSearchDlg::IDC_FIND_TEXT),
              (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(Dlg().m_nMatchCase, 1);
    EXPECT_EQ(::IsDlgButtonChecked(Dlg().GetSafeHwnd(), CXTPSyntaxEditSearchDlg::IDC_MATCH_CASE), BST_CHECKED);
    EXPECT_EQ(::IsDlgButtonChecked(Dlg().GetSafeHwnd(), CXTPSyntaxEditSearchDlg::IDC_SEARCH_UP), BST_CHECKED);
    EXPECT_EQ(::IsDlgButtonChecked(Dlg().GetSafeHwnd(), CXTPSyntaxEditSearchDlg::IDC_SEARCH_DOWN), BST_UNCHECKED);
}

// The stored count is not trusted: reading stops at the first missing key, so a huge count still
// gives the two entries and a negative or zero count gives none.
TEST_F(SearchDlgTest, AStoredCountReadsNoFurtherThanTheKeysThatExist)
{
    struct Case
    {
        const char* name;
        int nCount;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"count as stored", 2, {"alpha", "beta"}},
        {"a bogus count", 2000000000, {"alpha", "beta"}},
        {"a negative count", -5, {}},
        {"zero", 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_profile.m_ints["Settings\\FindHistoryCount"] = c.nCount;
        m_profile.m_strings["Settings\\FindHistory_0"] = "alpha";
        m_profile.m_strings["Settings\\FindHistory_1"] = "beta";
        // Counting reads from zero shows how far each show read.
        m_profile.m_nReads = 0;
        Show(FALSE);
        EXPECT_EQ(ComboItems(CXTPSyntaxEditSearchDlg::IDC_FIND_TEXT), c.items);
        EXPECT_LT(m_profile.m_nReads, 20) << "the reading stops at the first missing key";
        Close();
    }
}

TEST_F(SearchDlgTest, ReplaceAllReportsItsCount)
{
    // "a a" and "b a" hold three "a", each replaced by "cc"; the reported count is 3.
    SetText({"a a", "b a"});
    Show(TRUE);
    TypeInto(CXTPSyntaxEditSearchDlg::IDC_FIND_TEXT, "a");
    TypeInto(CXTPSyntaxEditSearchDlg::IDC_REPLACE_TEXT, "cc");
    Click(CXTPSyntaxEditSearchDlg::IDC_REPLACE_ALL);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"cc cc", "b cc"}));
    EXPECT_EQ(m_messages, std::vector<std::string>{"3 match found and replaced!"});
    EXPECT_EQ(ComboItems(CXTPSyntaxEditSearchDlg::IDC_REPLACE_TEXT), std::vector<std::string>{"cc"});
    // Nothing found: the search says so and the dialog stays.
    m_messages.clear();
    // A text with no match ends the search with a message box, not a closed dialog.
    TypeInto(CXTPSyntaxEditSearchDlg::IDC_FIND_TEXT, "zzz");
    Click(CXTPSyntaxEditSearchDlg::IDC_FIND_NEXT);
    EXPECT_EQ(m_messages, std::vector<std::string>{"Finished searching!"});
    EXPECT_NE(Dlg().GetSafeHwnd(), nullptr);
}

// Find Next needs a find text; Replace and Replace All need both a find and a replace text.
TEST_F(SearchDlgTest, ButtonsFollowTheTexts)
{
    SetText({"text"});
    Dlg().m_csFindText.Empty();
    Dlg().m_csReplaceText.Empty();
    Show(TRUE);
    using D = CXTPSyntaxEditSearchDlg;
    EXPECT_FALSE(Enabled(D::IDC_FIND_NEXT));
    EXPECT_FALSE(Enabled(D::IDC_REPLACE));
    EXPECT_FALSE(Enabled(D::IDC_REPLACE_ALL));
    TypeInto(D::IDC_FIND_TEXT, "t");
    EXPECT_TRUE(Enabled(D::IDC_FIND_NEXT));
    EXPECT_FALSE(Enabled(D::IDC_REPLACE));
    TypeInto(D::IDC_REPLACE_TEXT, "u");
    EXPECT_TRUE(Enabled(D::IDC_REPLACE));
    EXPECT_TRUE(Enabled(D::IDC_REPLACE_ALL));
    TypeInto(D::IDC_REPLACE_TEXT, "");
    EXPECT_FALSE(Enabled(D::IDC_REPLACE));
    EXPECT_FALSE(Enabled(D::IDC_REPLACE_ALL));
    TypeInto(D::IDC_FIND_TEXT, "");
    EXPECT_FALSE(Enabled(D::IDC_FIND_NEXT));
}

TEST_F(SearchDlgTest, TheFirstShowCentresOverTheViewAndLaterShowsKeepTheMovedPlace)
{
    SetText({"text"});
    Show(FALSE);
    CRect rcView = WindowScreenRect(m_pView->GetSafeHwnd());
    CRect rcDlg = WindowScreenRect(Dlg().GetSafeHwnd());
    // Centring uses integer halves: a view 600 wide and a dialog 300 wide put the dialog's left
    // edge at the view's left plus 150.
    EXPECT_EQ(rcDlg.left, rcView.left + (rcView.Width() - rcDlg.Width()) / 2);
    EXPECT_EQ(rcDlg.top, rcView.top + (rcView.Height() - rcDlg.Height()) / 2);

    // Both windows, for review.
    CScreenPicture find(rcDlg);
    EXPECT_TRUE(find.WritePng(LANTROVE_PICTURE_DIR "/syntaxedit-find.png"));

    // The moved place must survive Close and a show in the other mode.
    Dlg().SetWindowPos(nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Close();
    Show(TRUE);
    CRect rcReplace = WindowScreenRect(Dlg().GetSafeHwnd());
    EXPECT_EQ(rcReplace.TopLeft(), CPoint(50, 60));
    EXPECT_EQ(Dlg().m_bReplaceDlg, 1);
    // An open window keeps its mode.
    ASSERT_TRUE(Dlg().ShowDialog(m_pView, FALSE));
    EXPECT_EQ(Dlg().m_bReplaceDlg, 1);
    EXPECT_NE(::GetDlgItem(Dlg().GetSafeHwnd(), CXTPSyntaxEditSearchDlg::IDC_REPLACE_TEXT), nullptr);
    PumpMessages();
    CScreenPicture replace(rcReplace);
    EXPECT_TRUE(replace.WritePng(LANTROVE_PICTURE_DIR "/syntaxedit-replace.png"));
}
}  // namespace
