/*
 * Drives the syntax-edit view through its real window, command, clipboard, OLE drag-and-drop and
 * printing paths, and checks what reaches the edit control, its buffer and the document. Each test
 * gets a fresh document with one CTestEditView in a frame from the fixture. The fixture also
 * starts OLE and answers every message box with IDNO while recording its text. CTestEditView
 * overrides the few hooks the tests steer: edit permission, the drag loop, caret notifications and
 * context menus. Helpers pump the message queue, inject key and mouse input, find the point over a
 * character cell, and act as clipboard writers or as another program's data object.
 */
#include "CXTPSyntaxEditView.h"

#include "CCmdUI.h"
#include "CXTPSyntaxEditAutoCompleteWnd.h"
#include "CDC.h"
#include "CFrameWnd.h"
#include "CPrintInfo.h"
#include "CXTPSyntaxEditDrawManager.h"
#include "CXTPSyntaxEditParseEngine.h"
#include "CWinThread.h"
#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditDoc.h"
#include "CXTPSyntaxEditLexParseEngine.h"
#include "CXTPSyntaxEditUndoHistory.h"
#include "SyntaxEditDialogTestHelpers.h"
#include "SyntaxEditTestHelpers.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// An editor view whose owner answers may refuse edits, whose OLE drag loop
// is a test's function and which records the context menus it is asked for.
class CTestEditView : public CXTPSyntaxEditView
{
    // Lets RUNTIME_CLASS(CTestEditView) in OpenFrame create the view dynamically through the
    // frame's create context; IMPLEMENT_DYNCREATE below completes it.
    DECLARE_DYNCREATE(CTestEditView)

public:
    // When TRUE, CanEditText answers FALSE, so the view's owner refuses edits; tests reset it
    // after each drop.
    BOOL m_bRefuse = FALSE;
    // Counted in WindowProc for each WM_CONTEXTMENU the view receives; tests zero it before each
    // case.
    int m_nContextMenus = 0;
    // The text the drag offered as CF_TEXT.
    std::string m_strDragged;
    // The drag loop a test supplies; while it is empty, RunDragDrop falls through to the base
    // class and the system's loop runs.
    std::function<DWORD(COleDataSource&)> m_drag;
    // The caret positions the control reported (-947): row, column.
    std::vector<std::pair<int, int>> m_caretNotes;

protected:
    BOOL CanEditText() override { return !m_bRefuse; }
    int OnCaretMovedNotify(XTP_EDIT_NMHDR_ROWCOLCHANGED* pNotify) override
    {
        // Records the position first and then calls the base, so the view's own handling still
        // runs.
        m_caretNotes.emplace_back(pNotify->nRow, pNotify->nCol);
        return CXTPSyntaxEditView::OnCaretMovedNotify(pNotify);
    }
    DWORD RunDragDrop(COleDataSource& source, DWORD dwEffects) override
    {
        COleDataObject data;
        // FALSE leaves the interface's reference with the source, so destroying this wrapper
        // releases nothing.
        data.Attach(source.GetDataObject(), FALSE);
        // GetGlobalData hands back a copy of the CF_TEXT block that the caller owns, hence the
        // GlobalFree below; a null result leaves m_strDragged as it was.
        HGLOBAL hText = data.GetGlobalData(CF_TEXT);
        if (hText)
        {
            m_strDragged = static_cast<const char*>(::GlobalLock(hText));
            ::GlobalUnlock(hText);
            ::GlobalFree(hText);
        }
        // Once the offered text is captured, either the test's loop or the real one decides the
        // effect that the view then acts on.
        return m_drag ? m_drag(source) : CXTPSyntaxEditView::RunDragDrop(source, dwEffects);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Counted before the base sees the message, so a menu the base goes on to show is still
        // counted.
        if (message == WM_CONTEXTMENU)
            ++m_nContextMenus;
        return CXTPSyntaxEditView::WindowProc(message, wParam, lParam);
    }
};

IMPLEMENT_DYNCREATE(CTestEditView, CXTPSyntaxEditView)

namespace
{
// Drains the thread's queue until it has been empty for three polls in a row, 10 ms apart. Any
// dispatched message restarts the count, so follow-up messages from SendInput or from window
// destruction are handled before the test looks.
void Pump()
{
    MSG msg;
    for (int nQuiet = 0; nQuiet < 3;)
    {
        if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            nQuiet = 0;
            continue;
        }
        ::Sleep(10);
        ++nQuiet;
    }
}

// Injects a press and a release of one virtual key. Input goes to the focused window of the
// foreground thread, so callers set the foreground window and the focus first; Pump then lets the
// key and character messages reach the control.
void TypeKey(WORD vk)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof(INPUT));
    Pump();
}

// A frame with one editor view of the document.
CFrameWnd* OpenFrame(CXTPSyntaxEditDoc* pDoc, int x)
{
    // The create context makes the frame build a CTestEditView and attach it to pDoc, which is how
    // the view joins the document's view list.
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTestEditView);
    context.m_pCurrentDoc = pDoc;
    CFrameWnd* pFrame = new CFrameWnd;
    // x sets the left edge so a second frame can sit beside the first: OpenFrame(pDoc, 460) gives
    // left 460, right 880, top 20, bottom 320.
    RECT rc = {x, 20, x + 420, 320};
    if (!pFrame->Create(nullptr, "Editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rc, nullptr, nullptr, 0, &context))
        return nullptr;
    return pFrame;
}

class EditViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The view registers itself as a drop target.
        m_bOle = SUCCEEDED(::OleInitialize(nullptr));
        m_pDoc = new CXTPSyntaxEditDoc;
        m_pFrame = OpenFrame(m_pDoc, 20);
        ASSERT_NE(m_pFrame, nullptr);
        ASSERT_EQ(m_pDoc->GetViewCount(), 1);
        // The cast holds because the create context asked for CTestEditView and the view count is
        // checked to be exactly one.
        m_pView = static_cast<CTestEditView*>(m_pDoc->GetView(0));
        ASSERT_NE(m_pDoc->GetBufferManager(), nullptr);
        ASSERT_TRUE(m_pDoc->OnNewDocument());
        // The title is set after OnNewDocument, so "a.c" is the base the tests compare, with " *"
        // added while the document is modified.
        m_pDoc->SetTitle("a.c");
        // Sends the initial update to the view and shows the frame; Pump lets creation and
        // activation messages settle.
        m_pFrame->InitialUpdateFrame(m_pDoc, TRUE);
        Pump();
        // Installed after setup, so every message box shown during a test is recorded in
        // m_messages and answered IDNO instead of blocking.
        AfxSetMessageBoxAnswer([this](LPCTSTR lpszText, UINT) {
            m_messages.push_back(lpszText);
            return IDNO;
        });
    }
    void TearDown() override
    {
        // A second frame, if a test opened one, goes first; IsWindow covers a test that already
        // destroyed it.
        if (::IsWindow(m_hFrame2))
            ::DestroyWindow(m_hFrame2);
        // m_pFrame is null when a test destroyed the main frame itself.
        if (m_pFrame && ::IsWindow(m_pFrame->GetSafeHwnd()))
            m_pFrame->DestroyWindow();
        Pump();
        AfxSetMessageBoxAnswer(nullptr);
        // Only balances an OleInitialize that succeeded.
        if (m_bOle)
            ::OleUninitialize();
    }
    CXTPSyntaxEditCtrl& Edit() { return m_pView->GetEditCtrl(); }
    // Asks the view's update handlers for the state of one command; DoUpdate's TRUE disables a
    // command no handler claims, so an unhandled ID reads as disabled.
    BOOL Enabled(UINT nID)
    {
        CTestCmdUI state;
        state.m_nID = nID;
        state.DoUpdate(m_pView, TRUE);
        return state.m_bEnabled;
    }
    // Joins rows with CR LF and no trailing break, e.g. {"one", "two"} becomes "one\r\ntwo", then
    // replaces the whole buffer through the control, so the change enters the undo history and
    // marks the document.
    void SetText(const std::vector<std::string>& rows)
    {
        std::string text;
        for (size_t i = 0; i < rows.size(); ++i)
            text += rows[i] + (i + 1 < rows.size() ? "\r\n" : "");
        Edit().SelectAll();
        Edit().DeleteSelection();
        // Rows and columns are 1-based: insertion starts at row 1, column 1.
        Edit().InsertString(text.c_str(), 1, 1);
    }

    CXTPSyntaxEditDoc* m_pDoc = nullptr;
    CFrameWnd* m_pFrame = nullptr;
    CTestEditView* m_pView = nullptr;
    // Handle of a second frame a test opened, kept so TearDown can destroy it.
    HWND m_hFrame2 = nullptr;
    // Whether OleInitialize succeeded in SetUp.
    BOOL m_bOle = FALSE;
    // Texts of the message boxes shown during the test, in order.
    std::vector<std::string> m_messages;
};
}  // namespace

TEST_F(EditViewTest, ANewDocumentHasOneEmptyRowAndIsNotModified)
{
    EXPECT_EQ(Edit().GetRowCount(), 1);
    EXPECT_FALSE(m_pDoc->IsModified());
    EXPECT_EQ(std::string(m_pDoc->GetTitle()), "a.c");
}

TEST_F(EditViewTest, TheTitleMarksChangesUntilUndoOrASaveRemovesThem)
{
    ::SetForegroundWindow(m_pFrame->GetSafeHwnd());
    Edit().SetFocus();
    Pump();
    ASSERT_EQ(::GetFocus(), Edit().GetSafeHwnd());
    TypeKey('X');
    EXPECT_EQ(std::string(m_pDoc->GetTitle()), "a.c *");
    EXPECT_TRUE(m_pDoc->IsModified());
    TypeKey('Y');
    EXPECT_EQ(std::string(m_pDoc->GetTitle()), "a.c *");  // one marker only

    m_pFrame->SendMessage(WM_COMMAND, 57643);  // Edit Undo back to the save point
    EXPECT_EQ(std::string(m_pDoc->GetTitle()), "a.c");
    EXPECT_FALSE(m_pDoc->IsModified());

    TypeKey('Z');
    EXPECT_EQ(std::string(m_pDoc->GetTitle()), "a.c *");
    char szTemp[MAX_PATH];
    ::GetTempPathA(sizeof(szTemp), szTemp);
    CString path = CString(szTemp) + "lantrove-view-save.c";
    // Saving resets both the document's and the buffer's modified flags and removes the title
    // marker; the file is deleted afterwards.
    ASSERT_TRUE(m_pDoc->OnSaveDocument(path));
    EXPECT_EQ(std::string(m_pDoc->GetTitle()), "a.c");
    EXPECT_FALSE(m_pDoc->IsModified());
    EXPECT_FALSE(Edit().GetEditBuffer()->IsModified());
    ::DeleteFileA(path);
}

// A word taken from the auto-complete list changes a saved document: its
// title is marked, whatever lies on the stack after a notification's header.
TEST_F(EditViewTest, AnAcceptedAutoCompleteEntryMarksASavedDocumentModified)
{
    // "call b" has 6 characters, so column 7 below is just after "b".
    SetText({"call b"});
    char szTemp[MAX_PATH];
    ::GetTempPathA(sizeof(szTemp), szTemp);
    CString path = CString(szTemp) + "lantrove-view-autocomplete.c";
    ASSERT_TRUE(m_pDoc->OnSaveDocument(path));
    // Resets the title after the save so "a.c" is again the base the marker is added to.
    m_pDoc->SetTitle("a.c");
    ASSERT_FALSE(m_pDoc->IsModified());
    auto* pList = dynamic_cast<CXTPSyntaxEditAutoCompleteWnd*>(Edit().GetAutoCompleteWnd());
    ASSERT_NE(pList, nullptr);
    // The entries are given unordered and in differing case; the result below shows "b" replaced
    // by "Beta".
    pList->SetEntries({{0, "beta2"}, {0, "alpha"}, {0, "Beta"}});
    // Only a space delimits words, so the word at the caret is "b".
    pList->m_strDelims = " ";
    // Set before the keys are pressed and cleared right after them, so only this test's keys pass
    // through the edit control.
    SetPreTranslators({&Edit()});
    ::SetForegroundWindow(m_pFrame->GetSafeHwnd());
    Edit().SetFocus();
    PumpMessages();
    ASSERT_EQ(::GetFocus(), Edit().GetSafeHwnd());
    Edit().SetCurPos(1, 7);
    // CTRL+SPACE opens the list; the ASSERT stops the test if it did not appear before Enter is
    // pressed.
    PressKey(VK_SPACE, {VK_CONTROL});
    ASSERT_TRUE(pList->IsWindowVisible());
    // Enter accepts the selected entry, which replaces "b" in the buffer.
    PressKey(VK_RETURN);
    SetPreTranslators({});
    EXPECT_EQ(RowsOf(*Edit().GetEditBuffer()), std::vector<std::string>{"call Beta"});
    EXPECT_EQ(std::string(m_pDoc->GetTitle()), "a.c *");
    EXPECT_TRUE(m_pDoc->IsModified());
    // A code whose record carries fields is never sent as a bare header.
    EXPECT_EQ(Edit().SendNotify(XTP_EDIT_NM_SETDOCMODIFIED), -1);
    EXPECT_EQ(Edit().SendNotify(XTP_EDIT_NM_EDITCHANGED), -1);
    EXPECT_EQ(std::string(m_pDoc->GetTitle()), "a.c *");
    ::DeleteFileA(path);
}

TEST_F(EditViewTest, EditCommandStatesFollowTheControl)
{
    // SetText edits the buffer, so Undo is enabled while Redo is not.
    SetText({"one", "two"});
    Edit().ClearSelection();
    EXPECT_TRUE(Enabled(57643));   // Undo
    EXPECT_FALSE(Enabled(57644));  // Redo
    EXPECT_FALSE(Enabled(57632));  // Delete without a selection
    EXPECT_TRUE(Enabled(57642));   // Select All
    // WM_COMMAND goes to the frame, which routes it to its active view.
    m_pFrame->SendMessage(WM_COMMAND, 57642);
    EXPECT_TRUE(Edit().HasSelection());
    EXPECT_TRUE(Enabled(57632));
    // Deleting the whole text leaves one empty row, not zero rows.
    m_pFrame->SendMessage(WM_COMMAND, 57632);
    EXPECT_EQ(RowsOf(*Edit().GetEditBuffer()), std::vector<std::string>{""});
    // One Undo restores both rows, so the delete was a single step.
    m_pFrame->SendMessage(WM_COMMAND, 57643);
    EXPECT_TRUE(Enabled(57644));
    EXPECT_EQ(RowsOf(*Edit().GetEditBuffer()), (std::vector<std::string>{"one", "two"}));
}

TEST_F(EditViewTest, SettingHintsReachTheControl)
{
    // Each case pairs a hint code with the control getter that should show it, called through a
    // pointer to member.
    struct Case
    {
        const char* name;
        LPARAM lHint;
        BOOL (CXTPSyntaxEditCtrl::*get)() const;
    };
    const Case cases[] = {
        {"line numbers", xtpEditHintLineNumbers, &CXTPSyntaxEditCtrl::GetLineNumbers},
        {"selection margin", xtpEditHintSelMargin, &CXTPSyntaxEditCtrl::GetSelMargin},
        {"auto-indent", xtpEditHintAutoIndent, &CXTPSyntaxEditCtrl::GetAutoIndent},
        {"syntax colouring", xtpEditHintSyntaxColor, &CXTPSyntaxEditCtrl::GetSyntaxColor},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both 0 and 1 are sent, so a getter that merely kept its earlier value fails one of them.
        for (int nValue : {0, 1})
        {
            CXTPSyntaxEditHintValue value(nValue);
            m_pDoc->UpdateAllViews(nullptr, c.lHint, &value);
            EXPECT_EQ((Edit().*c.get)(), nValue);
        }
    }
    // The sender itself is left alone.
    CXTPSyntaxEditHintValue off(0);
    // With m_pView as sender, UpdateAllViews skips it; the loop left line numbers on, so they stay
    // on.
    m_pDoc->UpdateAllViews(m_pView, xtpEditHintLineNumbers, &off);
    EXPECT_TRUE(Edit().GetLineNumbers());
}

TEST_F(EditViewTest, ReplaceAllIsOneNamedStepAndRestoresCaretAndTopRow)
{
    struct Case
    {
        const char* name;
        const char* find;
        const char* replace;
        int nCount;
        std::vector<std::string> rows;
    };
    // "ab ab / - / cab" holds three "ab". The second case shows replaced text is not searched
    // again (3, not more); the last two leave the text and the undo history untouched.
    const Case cases[] = {
        {"several rows", "ab", "X", 3, {"X X", "-", "cX"}},
        {"a replacement holding the find text", "ab", "abab", 3, {"abab abab", "-", "cabab"}},
        {"empty find text", "", "X", 0, {"ab ab", "-", "cab"}},
        {"not found", "zz", "X", 0, {"ab ab", "-", "cab"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetText({"ab ab", "-", "cab"});
        // Caret at row 2, column 2, with row 1 on top, is expected back unchanged after the
        // replace.
        Edit().SetCurPos(2, 2);
        // Step count before the call, so the test can check that ReplaceAll added exactly one
        // step.
        int nUndoSteps = Edit().GetEditBuffer()->GetUndoHistory()->GetStepCount();
        EXPECT_EQ(m_pView->ReplaceAll(c.find, c.replace, FALSE, TRUE), c.nCount);
        EXPECT_EQ(RowsOf(*Edit().GetEditBuffer()), c.rows);
        EXPECT_EQ(Edit().GetCurRow(), 2);
        EXPECT_EQ(Edit().GetCurCol(), 2);
        EXPECT_EQ(Edit().GetTopRow(), 1);
        // Undo is only checked when something changed; with no match no step is expected.
        if (c.nCount > 0)
        {
            EXPECT_EQ(Edit().GetEditBuffer()->GetUndoHistory()->GetStepCount(), nUndoSteps + 1);
            EXPECT_EQ(std::string(Edit().GetEditBuffer()->GetUndoHistory()->GetUndoText()), "Replace all");
            Edit().Undo();
            EXPECT_EQ(RowsOf(*Edit().GetEditBuffer()), (std::vector<std::string>{"ab ab", "-", "cab"}));
        }
    }
}

TEST_F(EditViewTest, ASecondViewStartsAtTheFirstsTopRowAndTheLastViewReleasesTheBuffer)
{
    std::vector<std::string> rows(200, "text");
    SetText(rows);
    Edit().SetTopRow(40);
    // The second frame sits at x 460, beside the first; m_hFrame2 lets TearDown close it if the
    // test stops early.
    CFrameWnd* pFrame2 = OpenFrame(m_pDoc, 460);
    ASSERT_NE(pFrame2, nullptr);
    m_hFrame2 = pFrame2->GetSafeHwnd();
    ASSERT_EQ(m_pDoc->GetViewCount(), 2);
    auto* pView2 = static_cast<CXTPSyntaxEditView*>(m_pDoc->GetView(1));
    // The new view takes the first view's top row and shares its buffer rather than opening
    // another.
    EXPECT_EQ(pView2->GetEditCtrl().GetTopRow(), 40);
    EXPECT_EQ(pView2->GetEditCtrl().GetEditBuffer(), Edit().GetEditBuffer());

    CXTPSyntaxEditBufferManager* pBuffer = Edit().GetEditBuffer();
    // Holds an extra reference so the buffer can be inspected after both views are gone; it is
    // released at the end.
    pBuffer->InternalAddRef();
    ::DestroyWindow(m_hFrame2);
    Pump();
    EXPECT_EQ(pBuffer->GetRowCount(), 200);  // one view left: the document stays
    m_pFrame->DestroyWindow();
    // Cleared so TearDown does not touch the destroyed frame.
    m_pFrame = nullptr;
    Pump();
    // The document closed its buffer and let it go: only this reference is left.
    EXPECT_EQ(pBuffer->GetRowCount(), 0);
    // Releasing the test's reference returns 0, so no other holder was left.
    EXPECT_EQ(pBuffer->InternalRelease(), 0u);
}

namespace
{
// Puts bytes on the clipboard as CF_TEXT exactly as given, without adding a
// terminating zero.
bool PutClipboardBytes(HWND hOwner, const std::string& bytes)
{
    // EmptyClipboard after opening makes hOwner the clipboard owner for the data set below.
    if (!::OpenClipboard(hOwner))
        return false;
    ::EmptyClipboard();
    // Exactly bytes.size() bytes, so text with no zero gives a block whose only end is the block's
    // own size.
    HGLOBAL hData = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (hData)
    {
        memcpy(::GlobalLock(hData), bytes.data(), bytes.size());
        ::GlobalUnlock(hData);
        // On success the clipboard owns hData; only on failure is it freed here.
        if (!::SetClipboardData(CF_TEXT, hData))
            ::GlobalFree(hData);
    }
    ::CloseClipboard();
    return hData != nullptr;
}

std::string ClipboardText(HWND hOwner)
{
    std::string text;
    // A failed open returns a marker text no test expects, so the failure shows instead of looking
    // like an empty clipboard.
    if (!::OpenClipboard(hOwner))
        return "<no clipboard>";
    if (HGLOBAL hData = ::GetClipboardData(CF_TEXT))
    {
        // Reads up to the first zero in the block.
        text = static_cast<const char*>(::GlobalLock(hData));
        ::GlobalUnlock(hData);
    }
    ::CloseClipboard();
    return text;
}

void EmptyTheClipboard(HWND hOwner)
{
    if (::OpenClipboard(hOwner))
    {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
}
}  // namespace

TEST_F(EditViewTest, CutCopyAndPasteGoThroughTheClipboard)
{
    HWND hView = m_pView->GetSafeHwnd();
    SetText({"alpha beta", "gamma"});
    Edit().ClearSelection();
    // Emptied so Paste's state depends only on this test's copy.
    EmptyTheClipboard(hView);
    EXPECT_FALSE(Enabled(57634));  // Copy without a selection
    EXPECT_FALSE(Enabled(57635));  // Cut without a selection
    EXPECT_FALSE(Enabled(57637));  // Paste with an empty clipboard

    // Columns 1 to 6 select "alpha": the end column is the first one not taken.
    Edit().SetSelection(1, 1, 1, 6);
    EXPECT_TRUE(Enabled(57634));
    EXPECT_TRUE(Enabled(57635));
    m_pFrame->SendMessage(WM_COMMAND, 57634);
    EXPECT_EQ(ClipboardText(hView), "alpha");
    EXPECT_TRUE(Enabled(57637));
    EXPECT_EQ(RowsOf(*Edit().GetEditBuffer()), (std::vector<std::string>{"alpha beta", "gamma"}));

    // Cut puts the same text on the clipboard and removes it from row 1, leaving " beta".
    m_pFrame->SendMessage(WM_COMMAND, 57635);
    EXPECT_EQ(ClipboardText(hView), "alpha");
    EXPECT_EQ(RowsOf(*Edit().GetEditBuffer()), (std::vector<std::string>{" beta", "gamma"}));

    // Paste replaces the selection and is one step named "Paste".
    Edit().SetSelection(2, 1, 2, 6);
    // Paste replaces "gamma", columns 1 to 6 of row 2, with "alpha".
    m_pFrame->SendMessage(WM_COMMAND, 57637);
    EXPECT_EQ(RowsOf(*Edit().GetEditBuffer()), (std::vector<std::string>{" beta", "alpha"}));
    EXPECT_EQ(std::string(Edit().GetEditBuffer()->GetUndoHistory()->GetUndoText()), "Paste");
    // One Undo brings "gamma" back, so deleting the selection and inserting were one step.
    m_pFrame->SendMessage(WM_COMMAND, 57643);
    EXPECT_EQ(RowsOf(*Edit().GetEditBuffer()), (std::vector<std::string>{" beta", "gamma"}));
}

TEST_F(EditViewTest, PasteTakesTheClipboardTextUpToItsZero)
{
    HWND hView = m_pView->GetSafeHwnd();
    struct Case
    {
        const char* name;
        std::string bytes;
        std::vector<std::string> rows;
    } cases[] = {
        {"ends at the first zero", std::string("xy\0zz", 5), {"xy"}},
        {"two rows", std::string("a\r\nb\0", 5), {"a", "b"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from one empty row, so the rows compared hold only the pasted text.
        SetText({""});
        // The bytes go on unchanged, zeros included: "xy\0zz" must paste "xy", and "a\r\nb\0" rows
        // "a" and "b".
        ASSERT_TRUE(PutClipboardBytes(hView, c.bytes));
        m_pFrame->SendMessage(WM_COMMAND, 57637);
        EXPECT_EQ(RowsOf(*Edit().GetEditBuffer()), c.rows);
    }
    EmptyTheClipboard(hView);
}

TEST_F(EditViewTest, FindAndReplaceSeedTheFindTextFromTheSelection)
{
    struct Case
    {
        const char* name;
        // Selection corners; a startRow of 0 means no selection is made.
        int startRow, startCol, endRow, endCol;
        UINT nCommand;
        std::string expected;
        int bReplace;
    } cases[] = {
        {"two rows search the first", 1, 3, 2, 3, 57636, "ta one", 0},
        {"tabs become four spaces", 3, 1, 3, 6, 57636, "x    y", 0},
        {"replace mode", 1, 1, 1, 5, 57641, "beta", 1},
        // Without a selection Replace keeps the find text; Find takes the
        // word at the caret (row 2, column 2 here).
        {"replace without a selection", 0, 0, 0, 0, 57641, "beta", 1},
        {"find takes the word at the caret", 0, 0, 0, 0, 57636, "two", 0},
    };
    // Row 3 holds a tab between "x" and "y".
    SetText({"beta one", "two", "x\ty z"});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Edit().ClearSelection();
        // Caret at row 2, column 2 is inside "two", the word Find takes when nothing is selected.
        Edit().SetCurPos(2, 2);
        // Cases run in order: "replace without a selection" relies on "beta" left by "replace
        // mode" just before it.
        if (c.startRow)
            Edit().SetSelection(c.startRow, c.startCol, c.endRow, c.endCol);
        m_pFrame->SendMessage(WM_COMMAND, c.nCommand);
        EXPECT_EQ(std::string(m_pView->GetSearchDlg().m_csFindText), c.expected);
        EXPECT_EQ(m_pView->GetSearchDlg().m_bReplaceDlg, c.bReplace);
        // The dialog is bound to the view that opened it.
        EXPECT_EQ(m_pView->GetSearchDlg().m_pView, m_pView);
        // An open dialog keeps the mode it was made in: close it.
        if (m_pView->GetSearchDlg().GetSafeHwnd())
            m_pView->GetSearchDlg().DestroyWindow();
    }
}

TEST_F(EditViewTest, FindNextSearchesWithTheDialogsSettingsAndSaysWhenItIsDone)
{
    SetText({"Key key", "KEY", "keyboard"});
    CXTPSyntaxEditSearchDlg& dlg = m_pView->GetSearchDlg();
    // An empty find text disables the command under test; any text enables it.
    dlg.m_csFindText = "";
    EXPECT_FALSE(Enabled(57640));
    dlg.m_csFindText = "key";
    EXPECT_TRUE(Enabled(57640));
    // Match case and whole word both on: from row 1, column 1, "Key" differs in case, so the first
    // match is "key" at column 5.
    dlg.m_nMatchCase = 1;
    dlg.m_nMatchWholeWord = 1;
    Edit().ClearSelection();
    Edit().SetCurPos(1, 1);
    m_pFrame->SendMessage(WM_COMMAND, 57640);
    EXPECT_EQ(Edit().GetCurRow(), 1);
    CXTPSyntaxEditRowCol start, end;
    ASSERT_TRUE(Edit().GetSelection(start, end));
    EXPECT_EQ(start.nLine, 1);
    EXPECT_EQ(start.nCol, 5);
    // Nothing is reported while a match is found.
    EXPECT_TRUE(m_messages.empty());
    // "keyboard" is no whole word and "KEY" differs in case.
    m_pFrame->SendMessage(WM_COMMAND, 57640);
    // The second search finds nothing more and reports it through the message-box hook set in
    // SetUp.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "Finished searching!");
}

namespace
{
// A data object of another program: blocks by format, each handed out as a
// new global block the receiver owns. A text without a terminator fills
// its whole block, however large the system made it.
class CTestDataObject : public IDataObject
{
public:
    // Formats are searched in the order added, so a second block of the same format is never
    // found.
    void Add(CLIPFORMAT cfFormat, const std::string& bytes, bool bFillBlock = false)
    {
        m_formats.push_back({cfFormat, bytes, bFillBlock});
    }
    // Real size of the last block handed out; GlobalSize may exceed the request, and a filled
    // block's text is that long.
    SIZE_T m_nLastBlockSize = 0;

    // Only IUnknown and IDataObject are answered; the object lives on the stack, so AddRef and
    // Release return a fixed count and never delete it.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject))
        {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // Each call allocates a fresh moveable block and copies the bytes; pUnkForRelease is null, so
    // the receiver frees the block.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* pFormat, STGMEDIUM* pMedium) override
    {
        const Format* pFound = Find(pFormat);
        if (!pFound)
            return DV_E_FORMATETC;
        HGLOBAL hGlobal = ::GlobalAlloc(GMEM_MOVEABLE, pFound->bytes.size());
        m_nLastBlockSize = ::GlobalSize(hGlobal);
        char* p = static_cast<char*>(::GlobalLock(hGlobal));
        memcpy(p, pFound->bytes.data(), pFound->bytes.size());
        // Overwrites the whole block, past the copied bytes, with 'q', so no zero byte remains:
        // for "abcde" in a block the system sized at 8 bytes, the receiver sees eight 'q' and
        // nothing else.
        if (pFound->bFillBlock)
            memset(p, 'q', m_nLastBlockSize);
        ::GlobalUnlock(hGlobal);
        pMedium->tymed = TYMED_HGLOBAL;
        pMedium->hGlobal = hGlobal;
        pMedium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    // Answers from the same lookup as GetData, so asking first and then getting agree.
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* pFormat) override { return Find(pFormat) ? S_OK : DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

private:
    struct Format
    {
        CLIPFORMAT cfFormat;
        std::string bytes;
        bool bFillBlock;
    };
    // A format matches only if its clipboard format equals the request's and the request accepts
    // an HGLOBAL medium; a null request matches nothing.
    const Format* Find(const FORMATETC* pFormat) const
    {
        if (!pFormat || !(pFormat->tymed & TYMED_HGLOBAL))
            return nullptr;
        for (const Format& format : m_formats)
            if (format.cfFormat == pFormat->cfFormat)
                return &format;
        return nullptr;
    }
    std::vector<Format> m_formats;
};

// A DROPFILES block naming the files.
std::string FileList(const std::vector<std::string>& files)
{
    DROPFILES header = {};
    // pFiles is the offset of the name list, right after the header; the zeroed fWide marks the
    // names as ANSI.
    header.pFiles = sizeof(header);
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
    for (const std::string& file : files)
        bytes += file + '\0';
    // Each name ends in a zero and one more zero ends the list: {"C:\\a.txt"} gives the 20-byte
    // header, 8 name characters and two zeros, 30 bytes.
    return bytes + '\0';
}

// The view's client point in the middle of a row's character cell.
CPoint PointOf(CXTPSyntaxEditCtrl& edit, int nRow, int nCol)
{
    // The on-screen line of the row counted from the top row, as the control reports it.
    int nLine = edit.GetVisibleRowNumber(edit.GetTopRow(), nRow);
    return CPoint(edit.GetTextLeft() + (nCol - edit.GetFirstVisibleColumn()) * edit.GetCharWidth() + 1,
                  (nLine - 1) * edit.GetRowHeight() + edit.GetRowHeight() / 2);
}

// A main window that keeps the file names of the WM_DROPFILES it gets.
std::vector<std::string> g_droppedFiles;
// Collects every name of the drop in order, then calls DragFinish, which frees the drop handle.
LRESULT CALLBACK DropFilesProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_DROPFILES)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    HDROP hDrop = reinterpret_cast<HDROP>(wParam);
    // Index 0xFFFFFFFF asks DragQueryFileA for the number of files rather than a name.
    UINT nFiles = ::DragQueryFileA(hDrop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < nFiles; ++i)
    {
        char szFile[MAX_PATH] = {};
        ::DragQueryFileA(hDrop, i, szFile, sizeof(szFile));
        g_droppedFiles.push_back(szFile);
    }
    ::DragFinish(hDrop);
    return 0;
}

// A global block that is still allocated.
bool IsLiveBlock(HGLOBAL hGlobal)
{
    // GlobalFlags answers GMEM_INVALID_HANDLE for a freed handle, which is how the test sees that
    // the view released a drop.
    return ::GlobalFlags(hGlobal) != GMEM_INVALID_HANDLE;
}
}  // namespace

TEST_F(EditViewTest, TextDroppedFromAnotherProgramIsInsertedAtTheCaretAsOnePasteStep)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool bFillBlock;
        BOOL bRefuse;
    } cases[] = {
        {"text with its zero", std::string("abc\0def", 7), false, FALSE},
        // No zero anywhere in the block: read no further than it.
        {"text filling its block", "abcde", true, FALSE},
        // The owner refuses: no step renamed, nothing modified.
        {"refused", "abc", false, TRUE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetText({"hello", "world"});
        // Names the last step, so a drop that adds no step leaves "Before" as the undo text.
        Edit().GetEditBuffer()->GetUndoHistory()->SetLastCommandText("Before");
        // Cleared so any modified flag afterwards comes from the drop alone.
        m_pDoc->SetModifiedFlag(FALSE);
        Edit().SetCurPos(1, 3);
        m_pView->m_bRefuse = c.bRefuse;
        CTestDataObject data;
        data.Add(CF_TEXT, c.bytes, c.bFillBlock);
        // Through a drop target as OLE calls it.
        COleDropTarget target;
        // The drop point is the cell of row 1, column 3, where the caret is, so the text lands
        // between "he" and "llo".
        CPoint point = PointOf(Edit(), 1, 3);
        // Entering answers no effect; the first DragOver with no keys held answers a move, even
        // when edits are refused.
        EXPECT_EQ(target.OnDragEnter(m_pView, &data, 0, point), static_cast<DWORD>(DROPEFFECT_NONE));
        EXPECT_EQ(target.OnDragOver(m_pView, &data, 0, point), static_cast<DWORD>(DROPEFFECT_MOVE));
        EXPECT_TRUE(target.OnDrop(m_pView, &data, DROPEFFECT_MOVE, point));
        // Reset at once, so the checks and the Undo below are not refused.
        m_pView->m_bRefuse = FALSE;
        // For a filled block the text is the whole block at the size GetData recorded; otherwise
        // it is the first three bytes, "abc", up to the zero.
        std::string expected = c.bFillBlock ? std::string(data.m_nLastBlockSize, 'q') : c.bytes.substr(0, 3);
        std::vector<std::string> rows = RowsOf(*Edit().GetEditBuffer());
        if (c.bRefuse)
        {
            EXPECT_EQ(rows[0], "hello");
            EXPECT_EQ(std::string(Edit().GetEditBuffer()->GetUndoHistory()->GetUndoText()), "Before");
            EXPECT_FALSE(m_pDoc->IsModified());
            continue;
        }
        EXPECT_EQ(rows[0], "he" + expected + "llo");
        EXPECT_EQ(std::string(Edit().GetEditBuffer()->GetUndoHistory()->GetUndoText()), "Paste");
        EXPECT_TRUE(m_pDoc->IsModified());
        // One Undo removes the insertion, so the drop was a single step.
        Edit().Undo(1);
        EXPECT_EQ(RowsOf(*Edit().GetEditBuffer())[0], "hello");
    }
}

TEST_F(EditViewTest, DragOverAnswersTheEffectAndTheCaretFollowsTheMouse)
{
    std::vector<std::string> rows;
    for (int i = 1; i <= 100; ++i)
        rows.push_back("row " + std::to_string(i));
    SetText(rows);
    CTestDataObject text, files, other;
    text.Add(CF_TEXT, "x");
    files.Add(CF_HDROP, FileList({"C:\\a.txt"}));
    // A format the view does not read, so DragOver must answer no effect.
    other.Add(CF_BITMAP, "x");
    struct Case
    {
        const char* name;
        CTestDataObject* pData;
        DWORD dwKeyState;
        DWORD dwEffect;
    } cases[] = {
        {"files are copied", &files, 0, DROPEFFECT_COPY},
        {"no text", &other, 0, DROPEFFECT_NONE},
        {"text is moved", &text, 0, DROPEFFECT_MOVE},
        {"text with CTRL is copied", &text, MK_CONTROL, DROPEFFECT_COPY},
    };
    COleDropTarget target;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case enters, hovers over row 3, column 2, and leaves, so no case inherits the last
        // one's drag state.
        target.OnDragEnter(m_pView, c.pData, c.dwKeyState, CPoint(0, 0));
        EXPECT_EQ(target.OnDragOver(m_pView, c.pData, c.dwKeyState, PointOf(Edit(), 3, 2)), c.dwEffect);
        target.OnDragLeave(m_pView);
    }

    // The caret follows; at the top and bottom visible rows it goes one row
    // further, which scrolls the text.
    Edit().SetTopRow(10);
    // With row 10 on top, row 12 is on the third visible line, neither the first nor the last.
    Edit().SetCurPos(12, 1);
    target.OnDragEnter(m_pView, &text, 0, CPoint(0, 0));
    target.OnDragOver(m_pView, &text, 0, PointOf(Edit(), 12, 3));
    EXPECT_EQ(Edit().GetCurRow(), 12);
    EXPECT_EQ(Edit().GetCurCol(), 3);
    // Row 10 is the top visible row, so the caret goes to row 9 and the text scrolls to make it
    // the top row.
    target.OnDragOver(m_pView, &text, 0, PointOf(Edit(), 10, 2));
    EXPECT_EQ(Edit().GetCurRow(), 9);
    EXPECT_EQ(Edit().GetTopRow(), 9);
    // Last visible row for the current top row; hovering there puts the caret one row below and
    // scrolls down.
    int nLast = Edit().GetTopRow() + Edit().GetRowsPerPage() - 1;
    target.OnDragOver(m_pView, &text, 0, PointOf(Edit(), nLast, 2));
    EXPECT_EQ(Edit().GetCurRow(), nLast + 1);
    EXPECT_GT(Edit().GetTopRow(), 9);
    target.OnDragLeave(m_pView);
}

TEST_F(EditViewTest, FilesDroppedOnTheEditorReachTheMainWindow)
{
    WNDCLASSA wc = {};
    // A plain window class whose procedure records the files of each WM_DROPFILES.
    wc.lpfnWndProc = DropFilesProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "LantroveTestDropMain";
    ::RegisterClassA(&wc);
    CWinThread thread;
    CWnd mainWnd;
    ASSERT_TRUE(mainWnd.CreateEx(0, "LantroveTestDropMain", "Main", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    CWinThread* pThread = AfxGetThread();
    ASSERT_NE(pThread, nullptr);
    CWnd* pOldMain = pThread->m_pMainWnd;
    // The view forwards dropped files to the thread's main window, so the test makes its own
    // window the main one and restores the old one at the end.
    pThread->m_pMainWnd = &mainWnd;
    g_droppedFiles.clear();

    CTestDataObject files;
    files.Add(CF_HDROP, FileList({"C:\\a.txt", "C:\\dir\\b.c"}));
    COleDropTarget target;
    // Files dragged in with no keys answer a copy.
    target.OnDragEnter(m_pView, &files, 0, CPoint(5, 5));
    EXPECT_EQ(target.OnDragOver(m_pView, &files, 0, CPoint(5, 5)), static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_TRUE(target.OnDrop(m_pView, &files, DROPEFFECT_COPY, CPoint(5, 5)));
    // Pump delivers the drop to the main window; names arrive in list order and the buffer stays
    // untouched.
    Pump();
    EXPECT_EQ(g_droppedFiles, (std::vector<std::string>{"C:\\a.txt", "C:\\dir\\b.c"}));
    EXPECT_EQ(RowsOf(*Edit().GetEditBuffer())[0], "");

    // A post that fails, and no main window: the handle is released here.
    std::string list = FileList({"C:\\c.txt"});
    // Case 0 destroys the main window so the post fails; case 1 clears m_pMainWnd so there is
    // nowhere to post. In both, the view must free the block itself.
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i == 0 ? "main window gone" : "no main window");
        if (i == 0)
            mainWnd.DestroyWindow();
        else
            pThread->m_pMainWnd = nullptr;
        // A fresh block per case, since the view frees it each time.
        HGLOBAL hDrop = ::GlobalAlloc(GMEM_MOVEABLE, list.size());
        memcpy(::GlobalLock(hDrop), list.data(), list.size());
        ::GlobalUnlock(hDrop);
        ASSERT_TRUE(IsLiveBlock(hDrop));
        m_pView->OnDropFilesForward(static_cast<HDROP>(hDrop));
        EXPECT_FALSE(IsLiveBlock(hDrop));
    }
    // Restored so later tests see the thread's own main window.
    pThread->m_pMainWnd = pOldMain;
}

TEST_F(EditViewTest, TheEndOfAnOleDragFollowsWhereItWasDropped)
{
    // The source view's selection is "beta" on row 1.
    struct Case
    {
        const char* name;
        BOOL bRightDrag;
        // What happens during the drag: over this view at (row, col) with
        // the key state, and whether it is dropped there; or an effect from
        // elsewhere.
        int nOverRow, nOverCol;
        DWORD dwKeyState;
        // When false with a row given, the drag leaves this view and is cancelled.
        bool bDropHere;
        // The effect the loop returns when nOverRow is 0, as if dropped on another program.
        DWORD dwElsewhere;
        std::vector<std::string> rows;
        bool bSelection;
        int nCaretRow, nCaretCol;
        int nContextMenus;
    } cases[] = {
        {"moved inside", FALSE, 3, 1, 0, true, 0, {"alpha ", "gamma", "betadelta"}, true, 3, 5, 0},
        {"copied inside", FALSE, 3, 1, MK_CONTROL, true, 0, {"alpha beta", "gamma", "betadelta"}, true, 3, 5, 0},
        {"onto its own selection", FALSE, 1, 8, 0, true, 0, {"alpha beta", "gamma", "delta"}, false, 1, 8, 0},
        {"moved elsewhere", FALSE, 0, 0, 0, false, DROPEFFECT_MOVE, {"alpha ", "gamma", "delta"}, false, 1, 7, 0},
        {"copied elsewhere", FALSE, 0, 0, 0, false, DROPEFFECT_COPY, {"alpha beta", "gamma", "delta"}, true, 1, 11,
         0},
        // Pressed and released on the selection: the caret goes to the
        // mouse, or the right button shows the context menu.
        {"left click", FALSE, 0, 0, 0, false, DROPEFFECT_NONE, {"alpha beta", "gamma", "delta"}, false, 2, 3, 0},
        {"right click", TRUE, 0, 0, 0, false, DROPEFFECT_NONE, {"alpha beta", "gamma", "delta"}, true, 1, 11, 1},
        // Dragged over this view, then cancelled.
        {"cancelled", FALSE, 3, 1, 0, false, DROPEFFECT_NONE, {"alpha beta", "gamma", "delta"}, true, 1, 11, 0},
    };
    ::SetForegroundWindow(m_pFrame->GetSafeHwnd());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetText({"alpha beta", "gamma", "delta"});
        // Columns 7 to 11 select "beta" in every case.
        Edit().SetSelection(1, 7, 1, 11);
        Edit().SetRightButtonDrag(c.bRightDrag);
        m_pView->m_nContextMenus = 0;
        m_pView->m_strDragged.clear();
        // The mouse rests over row 2, column 3 of the control.
        CPoint ptMouse = PointOf(Edit(), 2, 3);
        Edit().ClientToScreen(&ptMouse);
        ::SetCursorPos(ptMouse.x, ptMouse.y);
        // Replaces the drag loop: with nOverRow 0 it returns dwElsewhere at once; otherwise it
        // drives a drop target over this same view and drops or leaves.
        m_pView->m_drag = [&](COleDataSource& source) -> DWORD {
            if (!c.nOverRow)
                return c.dwElsewhere;
            COleDropTarget target;
            IDataObject* pData = source.GetDataObject();
            CPoint point = PointOf(Edit(), c.nOverRow, c.nOverCol);
            target.OnDragEnter(m_pView, pData, c.dwKeyState, point);
            DWORD dwEffect = target.OnDragOver(m_pView, pData, c.dwKeyState, point);
            if (!c.bDropHere)
            {
                target.OnDragLeave(m_pView);
                return DROPEFFECT_NONE;
            }
            // A failed drop reports no effect.
            return target.OnDrop(m_pView, pData, dwEffect, point) ? dwEffect : DROPEFFECT_NONE;
        };
        int nStepsBefore = Edit().GetEditBuffer()->GetUndoHistory()->GetStepCount();
        // The notification runs RunDragDrop, and the lambda with it, before it returns.
        Edit().SendNotify(XTP_EDIT_NM_STARTOLEDRAG);
        // Cleared so no later drag calls a lambda that refers to this iteration's case.
        m_pView->m_drag = nullptr;
        EXPECT_EQ(m_pView->m_strDragged, "beta");
        EXPECT_EQ(RowsOf(*Edit().GetEditBuffer()), c.rows);
        EXPECT_EQ(Edit().HasSelection(), c.bSelection);
        EXPECT_EQ(Edit().GetCurRow(), c.nCaretRow);
        EXPECT_EQ(Edit().GetCurCol(), c.nCaretCol);
        EXPECT_EQ(m_pView->m_nContextMenus, c.nContextMenus);
        // Right-button drag mode is off after the drag whatever happened during it.
        EXPECT_FALSE(Edit().IsRightButtonDrag());
        // A change inside the buffer is one undo step.
        if (c.rows[0] != "alpha beta" || c.rows[2] != "delta")
        {
            EXPECT_EQ(Edit().GetEditBuffer()->GetUndoHistory()->GetStepCount(), nStepsBefore + 1);
            Edit().Undo(1);
            EXPECT_EQ(RowsOf(*Edit().GetEditBuffer()), (std::vector<std::string>{"alpha beta", "gamma", "delta"}));
        }
    }
}

// The parser thread of a coloured document runs at a low priority while its
// view is inactive and a little below normal while it is active.
TEST_F(EditViewTest, ActivationSetsTheParserThreadsPriority)
{
    CXTPSyntaxEditBufferManager* pBuffer = m_pDoc->GetBufferManager();
    auto* pEngine = dynamic_cast<CXTPSyntaxEditLexParseEngine*>(pBuffer->GetParseEngine());
    ASSERT_NE(pEngine, nullptr) << "a document parses with the lexer's engine";
    // The C scheme comes from SyntaxEdit.ini in the configuration directory the build defines; the
    // ".c" file name selects it.
    ASSERT_TRUE(pBuffer->SetConfigFile(LANTROVE_CONFIG_DIR "/SyntaxEdit.ini"));
    pBuffer->SetFileName(".c");
    ASSERT_NE(pEngine->GetHighlightSchema(), nullptr) << "the shipped C scheme colours \".c\"";
    SetText({"int main(void)", "{", "    return 0;", "}"});
    // Recolouring starts the parser thread, which the ASSERT requires before priorities are read.
    Edit().RefreshColors();
    ASSERT_TRUE(pEngine->IsThreadRunning());
    // Deactivating drops the thread to idle priority and marks the control inactive.
    m_pView->OnActivateView(FALSE, nullptr, m_pView);
    EXPECT_EQ(pEngine->GetRunningThreadPriority(), THREAD_PRIORITY_IDLE);
    EXPECT_FALSE(Edit().IsActive());
    m_pView->OnActivateView(TRUE, m_pView, nullptr);
    EXPECT_EQ(pEngine->GetRunningThreadPriority(), THREAD_PRIORITY_LOWEST);
    EXPECT_TRUE(Edit().IsActive());
    // The thread keeps running across both priority changes.
    EXPECT_TRUE(pEngine->IsThreadRunning());
    // Clears the file name this test set.
    pBuffer->SetFileName("");
}

TEST_F(EditViewTest, AnAttachedControlTakesTheEmbeddedOnesPlace)
{
    // Kept to check that the embedded control's window is destroyed once replaced.
    HWND hEmbedded = Edit().GetSafeHwnd();
    CXTPSyntaxEditCtrl external;
    // The external control is a child of the view and shares the document's buffer manager.
    ASSERT_TRUE(external.Create(m_pView, TRUE, TRUE, m_pDoc->GetBufferManager()));
    m_pView->SetEditCtrl(&external);
    EXPECT_FALSE(::IsWindow(hEmbedded));
    EXPECT_EQ(&m_pView->GetEditCtrl(), &external);
    // Detaches before the external control's window is destroyed, so the view no longer refers to
    // it.
    m_pView->SetEditCtrl(nullptr);
    external.DestroyWindow();
}

namespace
{
// The face names of the fonts an enhanced metafile made.
int CALLBACK CollectFaces(HDC, HANDLETABLE*, const ENHMETARECORD* pRecord, int, LPARAM lParam)
{
    // Only extended font-creation records are read; all others are passed over.
    if (pRecord->iType == EMR_EXTCREATEFONTINDIRECTW)
    {
        const EMREXTCREATEFONTINDIRECTW* pFont = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(pRecord);
        // The face is converted to the ANSI code page into a zero-filled buffer of LF_FACESIZE
        // bytes.
        char szFace[LF_FACESIZE] = {};
        ::WideCharToMultiByte(CP_ACP, 0, pFont->elfw.elfLogFont.lfFaceName, -1, szFace, sizeof(szFace), nullptr,
                              nullptr);
        reinterpret_cast<std::vector<std::string>*>(lParam)->push_back(szFace);
    }
    // Nonzero keeps EnumEnhMetaFile going through every record.
    return 1;
}

// The page a print loop gives each page to draw in: the printer's page in
// the logical units the view set.
CRect PrinterPage(CDC& dc)
{
    // HORZRES and VERTRES give the page in device pixels; DPtoLP turns its two corners into the
    // current mapping mode's logical units.
    CRect rc(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    ::DPtoLP(dc.GetSafeHdc(), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}
}  // namespace

TEST_F(EditViewTest, PrintingUsesCourierNewAndRestoresFontTopRowAndRedrawing)
{
    std::vector<std::string> rows;
    for (int i = 1; i <= 120; ++i)
        rows.push_back("printed row " + std::to_string(i));
    SetText(rows);
    Edit().SetTopRow(30);
    // The draw manager's text font is shared by all controls, so its face and height before
    // printing are the baseline checked after.
    CXTPSyntaxEditDrawManager* pManager = GetSyntaxEditDrawManager();
    LOGFONTA lfBefore = {};
    ::GetObjectA(pManager->GetTextFont()->GetSafeHandle(), sizeof(lfBefore), &lfBefore);

    // A page of 6 1/2 by 9 inches in hundredths of an inch.
    CPrintInfo info;
    // m_bDirect skips the print dialog.
    info.m_bDirect = TRUE;
    // 650 by 900 hundredths of an inch is the 6 1/2 by 9 inch page.
    info.m_rectDraw = CRect(0, 0, 650, 900);
    Edit().SetPrintPageSize(info.m_rectDraw.Width(), info.m_rectDraw.Height());
    BOOL bPrinter = m_pView->OnPreparePrinting(&info);
    // Without a printer (as on the test machine) the job is refused with
    // nothing left open; the page count is taken all the same.
    EXPECT_EQ(bPrinter, info.GetPrinterDC() != nullptr);
    // Pages counted for 120 rows; at least 2 expected.
    UINT nPages = info.GetMaxPage();
    EXPECT_GE(nPages, 2u);
    EXPECT_EQ(info.GetMinPage(), 1u);
    LOGFONTA lf = {};
    ::GetObjectA(pManager->GetTextFont()->GetSafeHandle(), sizeof(lf), &lf);
    // Preparing counts with the print font but leaves the shared text font as it was.
    EXPECT_STREQ(lf.lfFaceName, lfBefore.lfFaceName);

    HDC hScreen = ::GetDC(nullptr);
    // A screen-referenced enhanced metafile records every font and text call; m_bPrinting makes
    // the view treat it as a printer DC.
    HDC hEmf = ::CreateEnhMetaFileA(hScreen, nullptr, nullptr, nullptr);
    ::ReleaseDC(nullptr, hScreen);
    ASSERT_NE(hEmf, nullptr);
    CDC dc;
    dc.Attach(hEmf);
    dc.m_bPrinting = TRUE;
    m_pView->OnBeginPrinting(&dc, &info);
    EXPECT_FALSE(Edit().IsWindowVisible());  // no redrawing while printing
    nPages = info.GetMaxPage();  // counted again on the printer's page
    for (info.m_nCurPage = 1; info.m_nCurPage <= nPages; ++info.m_nCurPage)
    {
        m_pView->OnPrepareDC(&dc, &info);
        // Each page's DC gets an anisotropic mapping from OnPrepareDC; the page rectangle is then
        // recomputed in those units.
        EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
        info.m_rectDraw = PrinterPage(dc);
        m_pView->OnPrint(&dc, &info);
    }
    m_pView->OnEndPrinting(&dc, &info);
    // Detaching hands the metafile DC to CloseEnhMetaFile, so CDC does not delete the handle.
    HENHMETAFILE hMeta = ::CloseEnhMetaFile(dc.Detach());
    ASSERT_NE(hMeta, nullptr);
    std::vector<std::string> faces;
    ::EnumEnhMetaFile(nullptr, hMeta, CollectFaces, &faces, nullptr);
    ::DeleteEnhMetaFile(hMeta);
    // Each page asks for the text font in "Courier New" (the line numbers
    // keep their own font), and so does the count of the pages.
    ASSERT_STRNE(lfBefore.lfFaceName, "Courier New");
    // One "Courier New" font per page plus one for the count in OnBeginPrinting, e.g. 3 pages give
    // 4.
    EXPECT_EQ(std::count(faces.begin(), faces.end(), "Courier New"), static_cast<long>(nPages) + 1);

    ::GetObjectA(pManager->GetTextFont()->GetSafeHandle(), sizeof(lf), &lf);
    EXPECT_STREQ(lf.lfFaceName, lfBefore.lfFaceName);
    EXPECT_EQ(lf.lfHeight, lfBefore.lfHeight);
    // After OnEndPrinting the top row, the font and the visibility are all back.
    EXPECT_EQ(Edit().GetTopRow(), 30);
    EXPECT_TRUE(Edit().IsWindowVisible());
}

// The pages counted for the printer are the pages printed: each row's
// number is printed once, on one of them.
TEST_F(EditViewTest, EveryCountedPagePrintsEachRowOnce)
{
    // Enough pages for a count of another rule to come out short.
    const int nRows = 1000;
    // 1000 rows of "text", so the only digit-only strings drawn are line numbers.
    SetText(std::vector<std::string>(nRows, "text"));
    CPrintInfo info;
    info.m_bDirect = TRUE;
    m_pView->OnPreparePrinting(&info);
    HDC hScreen = ::GetDC(nullptr);
    CDC dc;
    dc.Attach(::CreateEnhMetaFileA(hScreen, nullptr, nullptr, nullptr));
    ::ReleaseDC(nullptr, hScreen);
    ASSERT_NE(dc.GetSafeHdc(), nullptr);
    // Same metafile DC as the previous test, with m_bPrinting set so the view prints.
    dc.m_bPrinting = TRUE;
    m_pView->OnBeginPrinting(&dc, &info);
    UINT nPages = info.GetMaxPage();
    EXPECT_GE(nPages, 2u);
    for (info.m_nCurPage = 1; info.m_nCurPage <= nPages; ++info.m_nCurPage)
    {
        m_pView->OnPrepareDC(&dc, &info);
        info.m_rectDraw = PrinterPage(dc);
        m_pView->OnPrint(&dc, &info);
    }
    m_pView->OnEndPrinting(&dc, &info);
    HENHMETAFILE hMeta = ::CloseEnhMetaFile(dc.Detach());
    ASSERT_NE(hMeta, nullptr);
    // Indexed by row number; slot 0 is unused.
    std::vector<int> printed(nRows + 1, 0);
    for (const std::string& text : MetafileTexts(hMeta))
    {
        // Skips row text and anything with a non-digit, leaving the printed line numbers.
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
            continue;
        int nNumber = std::stoi(text);
        // A number outside 1 to 1000 is not a line number; the test stops there.
        ASSERT_TRUE(nNumber >= 1 && nNumber <= nRows) << text;
        ++printed[nNumber];
    }
    ::DeleteEnhMetaFile(hMeta);
    // Each row exactly once: 0 means a page was missed, 2 that pages overlap.
    for (int nRow = 1; nRow <= nRows; ++nRow)
        EXPECT_EQ(printed[nRow], 1) << "row " << nRow;
}

TEST_F(EditViewTest, KeysAndScrollingSentToTheViewReachTheControl)
{
    std::vector<std::string> rows(60, "row");
    SetText(rows);
    Edit().SetCurPos(1, 1);
    Edit().SetTopRow(1);
    // WM_CHAR with repeat count 1 in lParam types "k" at row 1, column 1.
    m_pView->SendMessage(WM_CHAR, 'k', 1);
    EXPECT_EQ(RowsOf(*Edit().GetEditBuffer())[0], "krow");
    // SB_LINEDOWN scrolls one row: top row 1 becomes 2.
    m_pView->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Edit().GetTopRow(), 2);
    // END goes past the last of the four characters of "krow", to column 5.
    m_pView->SendMessage(WM_KEYDOWN, VK_END, 1);
    EXPECT_EQ(Edit().GetCurCol(), 5);
}

namespace
{
// An absolute mouse event at a screen point.
INPUT MouseAt(CPoint ptScreen, DWORD dwFlags)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // Absolute coordinates are normalised to 0..65535 over the primary screen: x 960 on a
    // 1920-pixel screen gives 960*65536/1920 + 1 = 32769.
    in.mi.dx = ptScreen.x * 65536 / ::GetSystemMetrics(SM_CXSCREEN) + 1;
    in.mi.dy = ptScreen.y * 65536 / ::GetSystemMetrics(SM_CYSCREEN) + 1;
    // MOVE is always set, so every event, presses included, first puts the cursor on the point.
    in.mi.dwFlags = dwFlags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    return in;
}
}  // namespace

TEST_F(EditViewTest, ASelectionDraggedWithTheMouseMovesThroughTheSystemsDragLoop)
{
    // The drag loop needs OLE; the test stops if SetUp could not start it.
    ASSERT_TRUE(m_bOle);
    ASSERT_TRUE(Edit().IsDragDropEnabled());
    SetText({"alpha beta", "gamma", "delta"});
    Edit().SetSelection(1, 7, 1, 11);
    ::SetForegroundWindow(m_pFrame->GetSafeHwnd());
    Pump();
    // Column 8 is inside the selected "beta" (columns 7 to 10), so the press starts a drag; the
    // drop is at row 3, column 1.
    CPoint ptFrom = PointOf(Edit(), 1, 8);
    CPoint ptTo = PointOf(Edit(), 3, 1);
    Edit().ClientToScreen(&ptFrom);
    Edit().ClientToScreen(&ptTo);
    // The whole gesture is queued at once: the press starts the system's
    // drag loop, which takes the moves and the release from the queue.
    CPoint ptMid((ptFrom.x + ptTo.x) / 2, (ptFrom.y + ptTo.y) / 2);
    INPUT gesture[] = {MouseAt(ptFrom, 0), MouseAt(ptFrom, MOUSEEVENTF_LEFTDOWN), MouseAt(ptMid, 0),
                       MouseAt(ptTo, 0), MouseAt(ptTo, 0), MouseAt(ptTo, MOUSEEVENTF_LEFTUP)};
    ::SendInput(static_cast<UINT>(std::size(gesture)), gesture, sizeof(INPUT));
    Pump();
    // Moved: "beta" leaves row 1 and is inserted before "delta".
    EXPECT_EQ(RowsOf(*Edit().GetEditBuffer()), (std::vector<std::string>{"alpha ", "gamma", "betadelta"}));
}

TEST_F(EditViewTest, RefreshKeepsTheTopRowAndAFontHintReachesTheControl)
{
    std::vector<std::string> rows(80, "row");
    SetText(rows);
    Edit().SetTopRow(40);
    Edit().SetCurPos(42, 2, TRUE, FALSE);
    // Cleared so only notifications from the refresh are recorded.
    m_pView->m_caretNotes.clear();
    // A refresh hint to all views; the top row must stay 40.
    m_pDoc->UpdateAllViews(nullptr, xtpEditHintRefresh, nullptr);
    EXPECT_EQ(Edit().GetTopRow(), 40);
    // The caret's place is told again, without moving the view.
    EXPECT_EQ(m_pView->m_caretNotes, (std::vector<std::pair<int, int>>{{42, 2}}));

    CXTPSyntaxEditDrawManager* pManager = GetSyntaxEditDrawManager();
    LOGFONTA lfBefore = {};
    ::GetObjectA(pManager->GetTextFont()->GetSafeHandle(), sizeof(lfBefore), &lfBefore);
    int nRowHeight = Edit().GetRowHeight();
    CXTPSyntaxEditHintFont hint;
    hint.m_lf = lfBefore;
    // lfHeight is doubled with its sign, so a negative character height doubles in size too.
    hint.m_lf.lfHeight = lfBefore.lfHeight * 2;
    m_pDoc->UpdateAllViews(nullptr, xtpEditHintFont, &hint);
    LOGFONTA lf = {};
    ::GetObjectA(pManager->GetTextFont()->GetSafeHandle(), sizeof(lf), &lf);
    EXPECT_EQ(lf.lfHeight, lfBefore.lfHeight * 2);
    EXPECT_GT(Edit().GetRowHeight(), nRowHeight);
    // The editor's font is shared by every control: put it back.
    hint.m_lf = lfBefore;
    m_pDoc->UpdateAllViews(nullptr, xtpEditHintFont, &hint);
    // Putting back the old font returns the row height to what it was.
    EXPECT_EQ(Edit().GetRowHeight(), nRowHeight);
}

TEST_F(EditViewTest, InAFrameTheControlDrivesTheViewsScrollBars)
{
    // Inside a frame the view owns no bars, and the control uses its parent's.
    EXPECT_FALSE(m_pView->HasOwnScrollBars());
    EXPECT_TRUE(Edit().GetUseParentScrollBars());
    SetText(std::vector<std::string>(200, "row"));
    Pump();
    EXPECT_NE(m_pView->GetStyle() & WS_VSCROLL, 0u) << "the view shows the bar";
    EXPECT_EQ(Edit().GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    // SIF_ALL reads range, page and position.
    SCROLLINFO si = {sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(::GetScrollInfo(*m_pView, SB_VERT, &si));
    EXPECT_EQ(si.nMax, 200) << "screen lines 1 to 200";

    // The view's bar scrolls the control.
    Edit().SetTopRow(1);
    // Scrolls to the top and updates the view's bar before the click.
    Edit().UpdateScrollBars();
    ::SetForegroundWindow(m_pFrame->GetSafeHwnd());
    Pump();
    SCROLLBARINFO sbi = {};
    sbi.cbSize = sizeof(sbi);
    ASSERT_TRUE(::GetScrollBarInfo(*m_pView, OBJID_VSCROLL, &sbi));
    // A point 3 pixels above the bar's bottom lies in its down arrow; clicking it should scroll
    // the control one row.
    CPoint ptArrow((sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2, sbi.rcScrollBar.bottom - 3);
    INPUT click[] = {MouseAt(ptArrow, 0), MouseAt(ptArrow, MOUSEEVENTF_LEFTDOWN), MouseAt(ptArrow, MOUSEEVENTF_LEFTUP)};
    ::SendInput(static_cast<UINT>(std::size(click)), click, sizeof(INPUT));
    Pump();
    EXPECT_EQ(Edit().GetTopRow(), 2);
    ASSERT_TRUE(::GetScrollInfo(*m_pView, SB_VERT, &si));
    EXPECT_EQ(si.nPos, 2);
}

TEST_F(EditViewTest, OutsideAFrameOrSplitterTheControlKeepsBarsOfItsOwn)
{
    CWnd parent;
    // A popup STATIC window as parent, neither frame nor splitter.
    ASSERT_TRUE(parent.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 500, 40, 300, 200, nullptr, nullptr));
    auto* pView = new CTestEditView;
    // Created directly, with no document or create context.
    ASSERT_TRUE(pView->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 1));
    EXPECT_TRUE(pView->HasOwnScrollBars());
    CXTPSyntaxEditCtrl& edit = pView->GetEditCtrl();
    EXPECT_FALSE(edit.GetUseParentScrollBars());
    // Twenty one-letter rows and then one row of 1000 'x', 21 rows in all.
    edit.InsertString(std::string(200 * 5, 'x').insert(0, "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj\r\n"
                                                          "k\r\nl\r\nm\r\nn\r\no\r\np\r\nq\r\nr\r\ns\r\nt\r\n")
                          .c_str(),
                      1, 1);
    Pump();
    SCROLLINFO si = {sizeof(si), SIF_RANGE, 0, 0, 0, 0, 0};
    ASSERT_TRUE(::GetScrollInfo(edit, SB_VERT, &si));
    // The control's own vertical range runs to the row count, 21.
    EXPECT_EQ(si.nMax, 21);
    EXPECT_EQ(pView->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u) << "the view shows none";
    // Destroying the parent destroys the view and its control with it.
    parent.DestroyWindow();
    Pump();
}
