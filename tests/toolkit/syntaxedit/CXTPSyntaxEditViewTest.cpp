#include "CXTPSyntaxEditView.h"

#include "CCmdUI.h"
#include "CFrameWnd.h"
#include "CWinThread.h"
#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditDoc.h"
#include "CXTPSyntaxEditUndoHistory.h"
#include "SyntaxEditTestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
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
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CXTPSyntaxEditView);
    context.m_pCurrentDoc = pDoc;
    CFrameWnd* pFrame = new CFrameWnd;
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
        m_pDoc = new CXTPSyntaxEditDoc;
        m_pFrame = OpenFrame(m_pDoc, 20);
        ASSERT_NE(m_pFrame, nullptr);
        ASSERT_EQ(m_pDoc->GetViewCount(), 1);
        m_pView = static_cast<CXTPSyntaxEditView*>(m_pDoc->GetView(0));
        ASSERT_NE(m_pDoc->GetBufferManager(), nullptr);
        ASSERT_TRUE(m_pDoc->OnNewDocument());
        m_pDoc->SetTitle("a.c");
        m_pFrame->InitialUpdateFrame(m_pDoc, TRUE);
        Pump();
        AfxSetMessageBoxAnswer([this](LPCTSTR lpszText, UINT) {
            m_messages.push_back(lpszText);
            return IDNO;
        });
    }
    void TearDown() override
    {
        if (::IsWindow(m_hFrame2))
            ::DestroyWindow(m_hFrame2);
        if (m_pFrame && ::IsWindow(m_pFrame->GetSafeHwnd()))
            m_pFrame->DestroyWindow();
        Pump();
        AfxSetMessageBoxAnswer(nullptr);
    }
    CXTPSyntaxEditCtrl& Edit() { return m_pView->GetEditCtrl(); }
    BOOL Enabled(UINT nID)
    {
        CTestCmdUI state;
        state.m_nID = nID;
        state.DoUpdate(m_pView, TRUE);
        return state.m_bEnabled;
    }
    void SetText(const std::vector<std::string>& rows)
    {
        std::string text;
        for (size_t i = 0; i < rows.size(); ++i)
            text += rows[i] + (i + 1 < rows.size() ? "\r\n" : "");
        Edit().SelectAll();
        Edit().DeleteSelection();
        Edit().InsertString(text.c_str(), 1, 1);
    }

    CXTPSyntaxEditDoc* m_pDoc = nullptr;
    CFrameWnd* m_pFrame = nullptr;
    CXTPSyntaxEditView* m_pView = nullptr;
    HWND m_hFrame2 = nullptr;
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
    ASSERT_TRUE(m_pDoc->OnSaveDocument(path));
    EXPECT_EQ(std::string(m_pDoc->GetTitle()), "a.c");
    EXPECT_FALSE(m_pDoc->IsModified());
    EXPECT_FALSE(Edit().GetEditBuffer()->IsModified());
    ::DeleteFileA(path);
}

TEST_F(EditViewTest, EditCommandStatesFollowTheControl)
{
    SetText({"one", "two"});
    Edit().ClearSelection();
    EXPECT_TRUE(Enabled(57643));   // Undo
    EXPECT_FALSE(Enabled(57644));  // Redo
    EXPECT_FALSE(Enabled(57632));  // Delete without a selection
    EXPECT_TRUE(Enabled(57642));   // Select All
    m_pFrame->SendMessage(WM_COMMAND, 57642);
    EXPECT_TRUE(Edit().HasSelection());
    EXPECT_TRUE(Enabled(57632));
    m_pFrame->SendMessage(WM_COMMAND, 57632);
    EXPECT_EQ(RowsOf(*Edit().GetEditBuffer()), std::vector<std::string>{""});
    m_pFrame->SendMessage(WM_COMMAND, 57643);
    EXPECT_TRUE(Enabled(57644));
    EXPECT_EQ(RowsOf(*Edit().GetEditBuffer()), (std::vector<std::string>{"one", "two"}));
}

TEST_F(EditViewTest, SettingHintsReachTheControl)
{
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
        for (int nValue : {0, 1})
        {
            CXTPSyntaxEditHintValue value(nValue);
            m_pDoc->UpdateAllViews(nullptr, c.lHint, &value);
            EXPECT_EQ((Edit().*c.get)(), nValue);
        }
    }
    // The sender itself is left alone.
    CXTPSyntaxEditHintValue off(0);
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
        Edit().SetCurPos(2, 2);
        int nUndoSteps = Edit().GetEditBuffer()->GetUndoHistory()->GetStepCount();
        EXPECT_EQ(m_pView->ReplaceAll(c.find, c.replace, FALSE, TRUE), c.nCount);
        EXPECT_EQ(RowsOf(*Edit().GetEditBuffer()), c.rows);
        EXPECT_EQ(Edit().GetCurRow(), 2);
        EXPECT_EQ(Edit().GetCurCol(), 2);
        EXPECT_EQ(Edit().GetTopRow(), 1);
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
    CFrameWnd* pFrame2 = OpenFrame(m_pDoc, 460);
    ASSERT_NE(pFrame2, nullptr);
    m_hFrame2 = pFrame2->GetSafeHwnd();
    ASSERT_EQ(m_pDoc->GetViewCount(), 2);
    auto* pView2 = static_cast<CXTPSyntaxEditView*>(m_pDoc->GetView(1));
    EXPECT_EQ(pView2->GetEditCtrl().GetTopRow(), 40);
    EXPECT_EQ(pView2->GetEditCtrl().GetEditBuffer(), Edit().GetEditBuffer());

    CXTPSyntaxEditBufferManager* pBuffer = Edit().GetEditBuffer();
    pBuffer->InternalAddRef();
    ::DestroyWindow(m_hFrame2);
    Pump();
    EXPECT_EQ(pBuffer->GetRowCount(), 200);  // one view left: the document stays
    m_pFrame->DestroyWindow();
    m_pFrame = nullptr;
    Pump();
    // The document closed its buffer and let it go: only this reference is left.
    EXPECT_EQ(pBuffer->GetRowCount(), 0);
    EXPECT_EQ(pBuffer->InternalRelease(), 0u);
}

namespace
{
// Puts bytes on the clipboard as CF_TEXT exactly as given, without adding a
// terminating zero.
bool PutClipboardBytes(HWND hOwner, const std::string& bytes)
{
    if (!::OpenClipboard(hOwner))
        return false;
    ::EmptyClipboard();
    HGLOBAL hData = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (hData)
    {
        memcpy(::GlobalLock(hData), bytes.data(), bytes.size());
        ::GlobalUnlock(hData);
        if (!::SetClipboardData(CF_TEXT, hData))
            ::GlobalFree(hData);
    }
    ::CloseClipboard();
    return hData != nullptr;
}

std::string ClipboardText(HWND hOwner)
{
    std::string text;
    if (!::OpenClipboard(hOwner))
        return "<no clipboard>";
    if (HGLOBAL hData = ::GetClipboardData(CF_TEXT))
    {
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
    EmptyTheClipboard(hView);
    EXPECT_FALSE(Enabled(57634));  // Copy without a selection
    EXPECT_FALSE(Enabled(57635));  // Cut without a selection
    EXPECT_FALSE(Enabled(57637));  // Paste with an empty clipboard

    Edit().SetSelection(1, 1, 1, 6);
    EXPECT_TRUE(Enabled(57634));
    EXPECT_TRUE(Enabled(57635));
    m_pFrame->SendMessage(WM_COMMAND, 57634);
    EXPECT_EQ(ClipboardText(hView), "alpha");
    EXPECT_TRUE(Enabled(57637));
    EXPECT_EQ(RowsOf(*Edit().GetEditBuffer()), (std::vector<std::string>{"alpha beta", "gamma"}));

    m_pFrame->SendMessage(WM_COMMAND, 57635);
    EXPECT_EQ(ClipboardText(hView), "alpha");
    EXPECT_EQ(RowsOf(*Edit().GetEditBuffer()), (std::vector<std::string>{" beta", "gamma"}));

    // Paste replaces the selection and is one step named "Paste".
    Edit().SetSelection(2, 1, 2, 6);
    m_pFrame->SendMessage(WM_COMMAND, 57637);
    EXPECT_EQ(RowsOf(*Edit().GetEditBuffer()), (std::vector<std::string>{" beta", "alpha"}));
    EXPECT_EQ(std::string(Edit().GetEditBuffer()->GetUndoHistory()->GetUndoText()), "Paste");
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
        SetText({""});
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
        int startRow, startCol, endRow, endCol;
        UINT nCommand;
        std::string expected;
        int bReplace;
    } cases[] = {
        {"two rows search the first", 1, 3, 2, 3, 57636, "ta one", 0},
        {"tabs become four spaces", 3, 1, 3, 6, 57636, "x    y", 0},
        {"replace mode", 1, 1, 1, 5, 57641, "beta", 1},
        // Without a selection the find text stays as it was.
        {"no selection", 0, 0, 0, 0, 57636, "beta", 0},
    };
    SetText({"beta one", "two", "x\ty z"});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Edit().ClearSelection();
        if (c.startRow)
            Edit().SetSelection(c.startRow, c.startCol, c.endRow, c.endCol);
        m_pFrame->SendMessage(WM_COMMAND, c.nCommand);
        EXPECT_EQ(std::string(m_pView->GetSearchDlg().m_csFindText), c.expected);
        EXPECT_EQ(m_pView->GetSearchDlg().m_bReplaceDlg, c.bReplace);
        EXPECT_EQ(m_pView->GetSearchDlg().m_pView, m_pView);
    }
}

TEST_F(EditViewTest, FindNextSearchesWithTheDialogsSettingsAndSaysWhenItIsDone)
{
    SetText({"Key key", "KEY", "keyboard"});
    CXTPSyntaxEditSearchDlg& dlg = m_pView->GetSearchDlg();
    dlg.m_csFindText = "";
    EXPECT_FALSE(Enabled(57640));
    dlg.m_csFindText = "key";
    EXPECT_TRUE(Enabled(57640));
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
    EXPECT_TRUE(m_messages.empty());
    // "keyboard" is no whole word and "KEY" differs in case.
    m_pFrame->SendMessage(WM_COMMAND, 57640);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "Finished searching!");
}
