/*
 * Tests for the syntax-edit control hosted in a CTestOwner window, which logs every WM_NOTIFY as a
 * Note and can refuse edits or take over bookmark drawing through its answer fields. Input reaches
 * the control in one of three ways: direct method calls, SendMessage, or SendInput keyboard and
 * mouse events. SendInput events only arrive after Pump drains the queue, so that path also needs
 * the owner in the foreground and the control focused. Paint checks draw the client area into a
 * CCapture DIB and read pixels at cells located from the control's own geometry getters. FoldTest
 * attaches a fake screen schema held by the fixture; its blocks drive folding and screen parsing,
 * and TearDown detaches it.
 */
#include "CXTPSyntaxEditCtrl.h"

#include "CDC.h"
#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditDrawManager.h"
#include "CXTPSyntaxEditParseEngine.h"
#include "CXTPSyntaxEditSchemeRegistry.h"
#include "SyntaxEditTestHelpers.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Window class name for the owner; CreateOwner registers it before each creation, including the
// repeated creations of the table-driven tests.
const char s_szOwnerClass[] = "LantroveEditTestOwner";

// One notification as the owner saw it: code and the fields after NMHDR.
struct Note
{
    // Set from the header's code in WindowProc; every other field starts at zero.
    int nCode;
    // The fields after the header, for the codes WindowProc decodes: first row, last row and
    // action for an edit change; the modified flag; the scroll flags; or a parse event and its
    // lParam. Other codes leave all three at zero.
    int a = 0, b = 0, c = 0;
    // Compares all four fields, so an EXPECT_EQ on a vector of notes checks each payload as well
    // as the order and count.
    bool operator==(const Note& other) const
    {
        return nCode == other.nCode && a == other.a && b == other.b && c == other.c;
    }
};

// Lets gtest print a Note in failure output as {code, a, b, c}.
std::ostream& operator<<(std::ostream& os, const Note& note)
{
    return os << "{" << note.nCode << ", " << note.a << ", " << note.b << ", " << note.c << "}";
}

// The owner window: logs the notifications and answers -951 and -948 as told.
class CTestOwner : public CWnd
{
public:
    // Created visible, because the keyboard tests set this window foreground and focus its child
    // before sending input.
    BOOL CreateOwner()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = s_szOwnerClass;
        AfxRegisterClass(&wc);
        return CreateEx(0, s_szOwnerClass, "Editor", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 640, 480, nullptr,
                        nullptr);
    }

    // The logged notifications whose codes are listed.
    std::vector<Note> Notes(std::initializer_list<int> codes) const
    {
        // Keeps the log's order regardless of the order of the codes; a code listed twice would
        // add its notes twice.
        std::vector<Note> result;
        for (const Note& note : m_notes)
        {
            for (int nCode : codes)
            {
                if (note.nCode == nCode)
                    result.push_back(note);
            }
        }
        return result;
    }

    // Every WM_NOTIFY in arrival order; tests clear it just before the step whose notifications
    // they check.
    std::vector<Note> m_notes;
    std::vector<HCURSOR> m_cursors;  // the cursor at each notification
    // What the owner answers to an edit-changing notification. A test sets 1 to refuse the edit
    // and then expects the text, the history and the change notes untouched; 0 lets the edit go
    // on.
    LRESULT m_nAnswerChanging = 0;
    // What the owner answers to a draw-bookmark notification; nonzero makes the control leave the
    // breakpoint row's back undrawn, as PaintedMarginsSelectionAndBreakpoint checks.
    LRESULT m_nAnswerDrawBookmark = 0;

protected:
    // Only WM_NOTIFY is intercepted; every other message takes the ordinary CWnd path.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_NOTIFY)
            return CWnd::WindowProc(message, wParam, lParam);
        // Each notification struct begins with an NMHDR, so the header is read first and the code
        // picks the full struct type.
        auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
        // Codes without a case below are logged with a, b and c at zero.
        Note note{static_cast<int>(pHeader->code)};
        switch (note.nCode)
        {
        case XTP_EDIT_NM_EDITCHANGED:
        {
            auto* p = reinterpret_cast<XTP_EDIT_NMHDR_EDITCHANGED*>(lParam);
            // Rebuilds the whole note: a and b are the first and last row touched, c the action
            // flags, as in the expected lists such as {kChanged, 1, 3, 6}.
            note = {note.nCode, p->nRowFrom, p->nRowTo, p->nAction};
            break;
        }
        case XTP_EDIT_NM_SETDOCMODIFIED:
            note.a = reinterpret_cast<XTP_EDIT_NMHDR_DOCMODIFIED*>(lParam)->bModified;
            break;
        case XTP_EDIT_NM_UPDATESCROLLPOS:
            note.a = reinterpret_cast<XTP_EDIT_NMHDR_UPDATE*>(lParam)->nFlags;
            break;
        case XTP_EDIT_NM_PARSEEVENT:
        {
            auto* p = reinterpret_cast<XTP_EDIT_NMHDR_PARSEEVENT*>(lParam);
            note.a = p->nEvent;
            // The event's lParam is cut to int; the tests only pass small counters through it.
            note.b = static_cast<int>(p->lParam);
            break;
        }
        default:
            break;
        }
        m_notes.push_back(note);
        // Recorded at the same index as the note, so a test can pick the cursor that was showing
        // when a given notification went out.
        m_cursors.push_back(::GetCursor());
        // Only these two codes have test-set answers; everything else is answered with 0.
        if (note.nCode == XTP_EDIT_NM_EDITCHANGING)
            return m_nAnswerChanging;
        if (note.nCode == XTP_EDIT_NM_DRAWBOOKMARK)
            return m_nAnswerDrawBookmark;
        return 0;
    }
};

// The window whose PreTranslateMessage sees the messages first, as the
// framework's loop does; null: none.
CWnd* g_pPreTranslate = nullptr;

// Dispatches until three polls in a row, 10 ms apart, find nothing, so at least 30 ms pass per
// call. Any message resets the count, so input queued by SendInput and anything posted while
// handling it are processed before the test reads the control.
void Pump()
{
    MSG msg;
    for (int nQuiet = 0; nQuiet < 3;)
    {
        if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            // A message taken by PreTranslateMessage is not dispatched. The auto-complete test
            // depends on this to route keys to the open list.
            if (g_pPreTranslate && g_pPreTranslate->PreTranslateMessage(&msg))
            {
                nQuiet = 0;
                continue;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            nQuiet = 0;
            continue;
        }
        ::Sleep(10);
        ++nQuiet;
    }
}

// A 32-bit top-down DIB in a memory DC, into which the control draws.
class CCapture
{
public:
    // The negative height makes the DIB top-down, so Pixel's row y is the y-th row from the top.
    // Thirty-two bits a pixel gives one DWORD per pixel with no row padding, which the index y *
    // m_cx + x relies on.
    CCapture(int cx, int cy) : m_cx(cx), m_cy(cy)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = cx;
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        HDC hScreen = ::GetDC(nullptr);
        // The screen DC serves only as the compatible reference and is released at once; the pixel
        // memory belongs to the section.
        m_hBitmap = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        m_dc.Attach(::CreateCompatibleDC(hScreen));
        ::ReleaseDC(nullptr, hScreen);
        m_pBits = static_cast<DWORD*>(pBits);
        // The old bitmap is kept so the destructor can select it back before the DC and the
        // section are deleted.
        m_hOld = ::SelectObject(m_dc, m_hBitmap);
    }
    ~CCapture()
    {
        ::SelectObject(m_dc, m_hOld);
        m_dc.DeleteDC();
        ::DeleteObject(m_hBitmap);
    }
    CDC* DC() { return &m_dc; }
    COLORREF Pixel(int x, int y) const
    {
        // The DIB's DWORD holds blue in the low byte and red in the third. It is repacked as a
        // COLORREF so it compares with RGB() and GetSysColor values; for example 0x00FF8000
        // becomes RGB(255, 128, 0).
        DWORD v = m_pBits[y * m_cx + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // Writes an 8-bit RGB PNG one row at a time. It returns false when the file cannot be opened
    // or when libpng reports an error.
    bool WritePng(const std::string& path) const
    {
        FILE* pFile = std::fopen(path.c_str(), "wb");
        if (!pFile)
            return false;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports errors by jumping back here; the write structs and the file are released
        // and the call fails.
        if (setjmp(png_jmpbuf(png)))
        {
            png_destroy_write_struct(&png, &info);
            std::fclose(pFile);
            return false;
        }
        png_init_io(png, pFile);
        png_set_IHDR(png, info, static_cast<png_uint_32>(m_cx), static_cast<png_uint_32>(m_cy), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // One row buffer of three bytes a pixel, refilled for each of the m_cy rows.
        std::vector<png_byte> row(static_cast<size_t>(m_cx) * 3);
        for (int y = 0; y < m_cy; ++y)
        {
            for (int x = 0; x < m_cx; ++x)
            {
                COLORREF clr = Pixel(x, y);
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

private:
    int m_cx, m_cy;
    CDC m_dc;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
    DWORD* m_pBits = nullptr;
};

// The control with the right-drag menu answered by the test.
class CTestEditCtrl : public CXTPSyntaxEditCtrl
{
public:
    // The answer the overridden menu returns. IDCANCEL by default, so a right drag changes nothing
    // unless a test sets a command such as XTP_ID_EDIT_COPY_HERE.
    UINT m_nMenuAnswer = IDCANCEL;
    // Counts the menus shown, so a test can check that the right drag reached the menu exactly
    // once.
    int m_nMenus = 0;
    mutable std::vector<HCURSOR> m_estimateCursors;  // the cursor while the selection is read

    // Records the cursor on every call, then defers to the base class. Copy reads the selection
    // through this call, so its cursor can be checked.
    int EstimateTextSize(int nRowA, int nRowB) const override
    {
        m_estimateCursors.push_back(::GetCursor());
        return CXTPSyntaxEditCtrl::EstimateTextSize(nRowA, nRowB);
    }

protected:
    // Stands in for the drop menu: counts the call and returns the preset answer without showing
    // anything.
    UINT TrackDropMenu(CPoint) override
    {
        ++m_nMenus;
        return m_nMenuAnswer;
    }
};

// An owner with an edit control over a buffer of the rows.
class EditCtrlTest : public ::testing::Test
{
protected:
    // Builds a fresh buffer from the rows, joined by CR LF with no break after the last, so N rows
    // give N buffer rows. It then creates the owner and the control over that buffer, sizes the
    // control, runs the setup messages and clears the log. An empty vector inserts nothing.
    void Open(const std::vector<std::string>& rows, int cx = 600, int cy = 400)
    {
        // The rows go in as an edit: a short text loaded as a file could be
        // taken for UTF-16 by the encoding test.
        m_pBuffer = MakeBuffer();
        std::string text;
        for (size_t i = 0; i < rows.size(); ++i)
            text += (i ? "\r\n" : "") + rows[i];
        if (!text.empty())
            m_pBuffer->InsertText(text.c_str(), 1, 1, FALSE);
        ASSERT_TRUE(m_owner.CreateOwner());
        ASSERT_TRUE(m_ctrl.Create(&m_owner, TRUE, TRUE, m_pBuffer.get(), 100));
        m_ctrl.MoveWindow(CRect(0, 0, cx, cy));
        // Creation and sizing messages run before the log is cleared, so tests see only the
        // notifications they cause.
        Pump();
        m_owner.m_notes.clear();
    }
    // Also called by hand between cases of a table. The GetSafeHwnd checks make a second call
    // harmless, and the pump lets the destruction messages run. Reloading the shared draw
    // manager's settings drops any colour or font a test set on it.
    void TearDown() override
    {
        if (m_ctrl.GetSafeHwnd())
            m_ctrl.DestroyWindow();
        if (m_owner.GetSafeHwnd())
            m_owner.DestroyWindow();
        Pump();
        GetSyntaxEditDrawManager()->LoadSettings();
    }
    // The control's client area drawn into a bitmap.
    std::unique_ptr<CCapture> Capture()
    {
        CRect rc;
        m_ctrl.GetClientRect(rc);
        // The capture has the client area's size, so its pixel coordinates are client coordinates.
        auto pCapture = std::make_unique<CCapture>(rc.Width(), rc.Height());
        m_ctrl.Draw(pCapture->DC());
        return pCapture;
    }
    // The back colour of a text cell: the extra pixel line below the glyphs.
    COLORREF CellBack(CCapture& capture, int nRow, int nColumn)
    {
        // x is one pixel into the cell, counted from the first visible column. y is the last pixel
        // line of the row's screen line: with top row 1 and a row height of 16, row 3 gives y =
        // 47.
        int x = m_ctrl.GetTextLeft() + (nColumn - m_ctrl.GetFirstVisibleColumn()) * m_ctrl.GetCharWidth() + 1;
        int y = (nRow - m_ctrl.GetTopRow() + 1) * m_ctrl.GetRowHeight() - 1;
        return capture.Pixel(x, y);
    }
    std::vector<std::string> Rows() const { return RowsOf(*m_pBuffer); }

    BufferPtr m_pBuffer;
    CTestOwner m_owner;
    CTestEditCtrl m_ctrl;
};

// Short names for the three codes the expected note lists use most.
const int kChanging = XTP_EDIT_NM_EDITCHANGING;
const int kChanged = XTP_EDIT_NM_EDITCHANGED;
const int kModified = XTP_EDIT_NM_SETDOCMODIFIED;

TEST_F(EditCtrlTest, WholeTextReplaceAsTheApplicationDoesIt)
{
    Open({"old first", "old second", "old third"});
    m_ctrl.SelectAll();
    EXPECT_TRUE(m_ctrl.DeleteSelection(TRUE));
    EXPECT_NE(m_ctrl.InsertString("int a;\r\nint b;\r\n", 1, 1, FALSE, TRUE), 0);
    m_ctrl.SetCurPos(1, 1, FALSE, TRUE);

    // The inserted text ends in CR LF, so an empty third row follows it.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"int a;", "int b;", ""}));
    EXPECT_EQ(m_ctrl.GetCurRow(), 1);
    EXPECT_EQ(m_ctrl.GetCurCol(), 1);
    EXPECT_FALSE(m_ctrl.HasSelection());
    // The delete and the insert are separate edits, and each sends its own changing, changed and
    // modified triple. Both report rows 1 to 3, with different action flags.
    const std::vector<Note> expected = {
        {kChanging}, {kChanged, 1, 3, 6}, {kModified, 1}, {kChanging}, {kChanged, 1, 3, 5}, {kModified, 1},
    };
    EXPECT_EQ(m_owner.Notes({kChanging, kChanged, kModified}), expected);
}

TEST_F(EditCtrlTest, WholeTextReplaceOfAnEmptyBuffer)
{
    // With nothing inserted, SelectAll and DeleteSelection still succeed, and the replace works
    // the same as over text.
    Open({});
    m_ctrl.SelectAll();
    EXPECT_TRUE(m_ctrl.DeleteSelection(TRUE));
    EXPECT_NE(m_ctrl.InsertString("one\r\ntwo", 1, 1, FALSE, TRUE), 0);
    m_ctrl.SetCurPos(1, 1, FALSE, TRUE);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(m_ctrl.GetCurRow(), 1);
    EXPECT_EQ(m_ctrl.GetCurCol(), 1);
    EXPECT_FALSE(m_ctrl.HasSelection());
}

TEST_F(EditCtrlTest, AnOwnerThatRefusesKeepsTheText)
{
    Open({"keep me"});
    // A nonzero answer to the changing notification refuses every edit below.
    m_owner.m_nAnswerChanging = 1;
    m_ctrl.SelectAll();
    EXPECT_FALSE(m_ctrl.DeleteSelection(TRUE));
    EXPECT_EQ(m_ctrl.InsertString("new", 1, 1, FALSE, TRUE), 0);
    EXPECT_FALSE(m_ctrl.DeleteRange(1, 1, 1, 3, 0));
    EXPECT_FALSE(m_ctrl.ReplaceSelection("x"));
    EXPECT_EQ(::SendMessageA(m_ctrl, WM_CHAR, 'z', 0), 0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"keep me"}));
    EXPECT_TRUE(m_owner.Notes({kChanged, kModified}).empty());
    // Five operations each ask once: DeleteSelection, InsertString, DeleteRange, ReplaceSelection
    // and the typed character. None of them goes on to change or modify anything.
    EXPECT_EQ(m_owner.Notes({kChanging}).size(), 5u);
}

TEST_F(EditCtrlTest, InsertPadsPastTheRowAndDeleteSelectionJoinsIntoOneUndoStep)
{
    Open({"ab", "cd"});
    // Row 4 is past the text, so an empty row 3 is added and row 4 is padded with four spaces to
    // reach column 5. The caret ends after the X, at character position 6.
    EXPECT_NE(m_ctrl.InsertString("X", 4, 5, FALSE, TRUE), 0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"ab", "cd", "", "    X"}));
    EXPECT_EQ(m_ctrl.GetCurRow(), 4);
    EXPECT_EQ(m_ctrl.GetCurCharPos(), 6);

    ASSERT_TRUE(m_ctrl.SetSelection(1, 1, 2, 2, FALSE));
    // With the selection flag set, the insert first removes (1,1)-(2,2), which joins "ab" and "cd"
    // into "d", and then puts Z in front. The single Undo that follows restores both rows, showing
    // that the removal and the insert form one step.
    EXPECT_NE(m_ctrl.InsertString("Z", 1, 1, TRUE, TRUE), 0);
    EXPECT_EQ(Rows()[0], "Zd");
    EXPECT_TRUE(m_ctrl.Undo(1));
    EXPECT_EQ(Rows()[0], "ab");
    EXPECT_EQ(Rows()[1], "cd");
}

TEST_F(EditCtrlTest, DeleteRangeOrdersItsEndsAndDeletesColumnBlocks)
{
    Open({"abcdef", "ghijkl", "mnopqr"});
    // Ends given back to front with flags 0: the text from character 2 of row 1 up to character 3
    // of row 2 goes, leaving "a" + "ijkl".
    EXPECT_TRUE(m_ctrl.DeleteRange(2, 3, 1, 2, 0));  // ends in any order, char positions
    EXPECT_EQ(Rows(), (std::vector<std::string>{"aijkl", "mnopqr"}));
    EXPECT_EQ(m_ctrl.GetCurRow(), 1);
    EXPECT_EQ(m_ctrl.GetCurCharPos(), 2);
    EXPECT_TRUE(m_ctrl.Undo(1));

    m_owner.m_notes.clear();
    // Display columns 2 and 3 leave every row from 1 to 3; the end column 4 is not included, so
    // "abcdef" becomes "adef".
    EXPECT_TRUE(m_ctrl.DeleteRange(3, 4, 1, 2, 4 | 8));  // a block of display columns 2 to 3
    EXPECT_EQ(Rows(), (std::vector<std::string>{"adef", "gjkl", "mpqr"}));
    EXPECT_EQ(m_pBuffer->GetUndoHistory()->GetUndoText(), "Delete text block");
    EXPECT_EQ(m_owner.Notes({kChanged}), (std::vector<Note>{{kChanged, 1, 3, 4}})) << "no row went";
    EXPECT_TRUE(m_ctrl.Undo(1));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"abcdef", "ghijkl", "mnopqr"}));
}

TEST_F(EditCtrlTest, IsInSelectionByKind)
{
    Open({"abcdef", "ghijkl", "mnopqr"});
    struct
    {
        const char* label;
        int nStartRow, nStartCol, nEndRow, nEndCol;
        BOOL bColumn;
        int nRow, nCol;
        BOOL bIn;
    } const cases[] = {
        {"one row, inside", 1, 2, 1, 4, FALSE, 1, 3, TRUE},
        {"one row, end column is out", 1, 2, 1, 4, FALSE, 1, 4, FALSE},
        {"one row, backwards", 1, 4, 1, 2, FALSE, 1, 2, TRUE},
        {"rows, start row from the start column on", 1, 3, 3, 2, FALSE, 1, 6, TRUE},
        {"rows, before the start column", 1, 3, 3, 2, FALSE, 1, 2, FALSE},
        {"rows, a middle row", 1, 3, 3, 2, FALSE, 2, 1, TRUE},
        {"rows, end row up to the end column", 1, 3, 3, 2, FALSE, 3, 2, TRUE},
        {"rows, end row after it", 1, 3, 3, 2, FALSE, 3, 3, FALSE},
        {"column block, inside", 3, 4, 1, 2, TRUE, 2, 3, TRUE},
        {"column block, left of it", 3, 4, 1, 2, TRUE, 2, 1, FALSE},
        {"column 0", 1, 1, 3, 3, FALSE, 2, 0, FALSE},
    };
    // The column flag is set before each SetSelection, so the same ends mean either a stream or a
    // block. The end column is excluded, as the "end column is out" case shows.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        m_ctrl.SetColumnSelection(c.bColumn);
        ASSERT_TRUE(m_ctrl.SetSelection(c.nStartRow, c.nStartCol, c.nEndRow, c.nEndCol, FALSE));
        EXPECT_EQ(m_ctrl.IsInSelection(c.nRow, c.nCol), c.bIn);
    }
    m_ctrl.ClearSelection();
    EXPECT_FALSE(m_ctrl.IsInSelection(2, 2));
    // The text has three rows, so an end on row 4 is refused.
    EXPECT_FALSE(m_ctrl.SetSelection(1, 1, 4, 1, FALSE)) << "a row past the text";
}

TEST_F(EditCtrlTest, TabSizeKeepsTheCaretOnItsCharacter)
{
    Open({"\t\tx"});
    m_ctrl.SetCurPos(1, 9, FALSE, FALSE);  // the x, after two tabs of 4
    EXPECT_EQ(m_ctrl.GetCurCharPos(), 3);
    // Changing the tab size keeps the character position and recomputes the display column: after
    // two tabs of 8, the x is at column 17.
    EXPECT_TRUE(m_ctrl.SetTabSize(8));
    EXPECT_EQ(m_ctrl.GetCurCharPos(), 3);
    EXPECT_EQ(m_ctrl.GetCurCol(), 17);
    // A tab size of zero is refused, and the size stays at 8.
    EXPECT_FALSE(m_ctrl.SetTabSize(0));
    EXPECT_EQ(m_ctrl.GetTabSize(), 8);
}

TEST_F(EditCtrlTest, WindowTextReplacesEverythingWithoutAskingTheOwner)
{
    Open({"a", "b"});
    m_owner.m_nAnswerChanging = 1;
    // WM_SETTEXT replaces the text although the owner refuses edits, and it still leaves an undo
    // step.
    EXPECT_TRUE(::SendMessageA(m_ctrl, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x\r\ny\r\nz")));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_TRUE(m_ctrl.CanUndo());
}

// Keys and characters typed through the keyboard, each handled before the
// next (SHIFT is pressed around the keys that want it).
void SendKey(WORD vk, DWORD dwFlags)
{
    // The event enters the system input queue, and the pump after it lets the focused window
    // handle it before the next event. Key order and modifier state therefore behave as in real
    // typing.
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = dwFlags;
    ::SendInput(1, &in, sizeof(INPUT));
    Pump();
}

// Each pair is a key and whether SHIFT is held around it. Letter keys without SHIFT type lower
// case, which is why 'A', 'B' and 'C' give "abc".
void Type(const std::vector<std::pair<WORD, bool>>& keys)
{
    for (const auto& [vk, shift] : keys)
    {
        if (shift)
            SendKey(VK_SHIFT, 0);
        SendKey(vk, 0);
        SendKey(vk, KEYEVENTF_KEYUP);
        if (shift)
            SendKey(VK_SHIFT, KEYEVENTF_KEYUP);
    }
}

TEST_F(EditCtrlTest, TypingAndCaretKeys)
{
    Open({"", "next"});
    ::SetForegroundWindow(m_owner);
    m_ctrl.SetFocus();
    Pump();
    ASSERT_EQ(::GetFocus(), m_ctrl.GetSafeHwnd());
    Type({{'A', false}, {'B', false}, {'C', false}, {VK_SPACE, false}});
    EXPECT_EQ(Rows()[0], "abc ");
    // Four characters typed from column 1 leave the caret at column 5.
    EXPECT_EQ(m_ctrl.GetCurCol(), 5);

    // Two SHIFT+Left steps select from column 5 back to 3. The selection is reported in order, and
    // the caret sits at the end that moved.
    Type({{VK_LEFT, true}, {VK_LEFT, true}});
    CXTPSyntaxEditRowCol start, end;
    ASSERT_TRUE(m_ctrl.GetSelection(start, end));
    EXPECT_EQ(start, CXTPSyntaxEditRowCol(1, 3));
    EXPECT_EQ(end, CXTPSyntaxEditRowCol(1, 5));
    EXPECT_EQ(m_ctrl.GetCurCol(), 3);

    Type({{VK_RIGHT, false}});  // to the selection's end, cleared
    EXPECT_FALSE(m_ctrl.HasSelection());
    EXPECT_EQ(m_ctrl.GetCurCol(), 5);

    // Down keeps column 5 on row 2, End stays at the end of "next", Enter opens row 3, and the z
    // puts the caret at column 2.
    Type({{VK_DOWN, false}, {VK_END, false}, {VK_RETURN, false}, {'Z', false}});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"abc ", "next", "z"}));
    EXPECT_EQ(m_ctrl.GetCurRow(), 3);
    EXPECT_EQ(m_ctrl.GetCurCol(), 2);

    // Home goes to column 1 of row 3. Backspace there joins "z" onto row 2 and leaves the caret
    // after "next".
    Type({{VK_HOME, false}, {VK_BACK, false}});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"abc ", "nextz"}));
    EXPECT_EQ(m_ctrl.GetCurRow(), 2);
    EXPECT_EQ(m_ctrl.GetCurCol(), 5);

    // Undo: the join, "z", Enter, then the space, then the whole word.
    EXPECT_TRUE(m_ctrl.Undo(3));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"abc ", "next"}));
    EXPECT_TRUE(m_ctrl.Undo(1));
    EXPECT_EQ(Rows()[0], "abc");
    EXPECT_TRUE(m_ctrl.Undo(1));
    EXPECT_EQ(Rows()[0], "");
    EXPECT_FALSE(m_ctrl.CanUndo());
}

TEST_F(EditCtrlTest, TypingOverASelectionIsOneStep)
{
    Open({"hello world"});
    // The selection covers "hello". Typing replaces it, and one Undo brings the word back, so the
    // replacement and both letters share one step.
    ASSERT_TRUE(m_ctrl.SetSelection(1, 1, 1, 6, FALSE));
    ::SendMessageA(m_ctrl, WM_CHAR, 'H', 0);
    ::SendMessageA(m_ctrl, WM_CHAR, 'i', 0);
    EXPECT_EQ(Rows()[0], "Hi world");
    EXPECT_TRUE(m_ctrl.Undo(1));
    EXPECT_EQ(Rows()[0], "hello world");
}

struct FindCase
{
    const char* label;
    int nRow, nCol;             // caret before
    const char* text;
    // Passed to Find in this order as its whole-word, match-case and direction arguments.
    BOOL bWholeWord, bMatchCase, bForward;
    BOOL bFound;
    int nSelRow, nSelFrom, nSelTo;  // the selected match
    // The caret's display column afterwards: after the match when searching forward, at its start
    // when searching backward, and unchanged when nothing is found.
    int nCaretCol;
};

TEST_F(EditCtrlTest, FindCases)
{
    Open({"int alpha = 1;", "Alpha_beta alpha", "caf\xe9 CAF\xc9", "\tend"});
    // For example, "forward, case" from (1,1) selects "alpha" at columns 5 to 10 of row 1, with
    // the caret at 10. "backward from a row's end" finds "end" after the tab at columns 5 to 8 and
    // leaves the caret at 5.
    const FindCase cases[] = {
        {"forward, case", 1, 1, "alpha", FALSE, TRUE, TRUE, TRUE, 1, 5, 10, 10},
        {"forward, any case", 1, 1, "ALPHA", FALSE, FALSE, TRUE, TRUE, 1, 5, 10, 10},
        {"case skips lower", 1, 6, "Alpha", FALSE, TRUE, TRUE, TRUE, 2, 1, 6, 6},
        {"whole word skips a_b", 1, 12, "alpha", TRUE, FALSE, TRUE, TRUE, 2, 12, 17, 17},
        {"multibyte, any case", 3, 2, "caf\xe9", FALSE, FALSE, TRUE, TRUE, 3, 6, 10, 10},
        {"multibyte, case", 3, 2, "caf\xe9", FALSE, TRUE, TRUE, FALSE, 0, 0, 0, 2},
        {"ends at the row's end (tab before)", 3, 10, "end", FALSE, TRUE, TRUE, TRUE, 4, 5, 8, 8},
        {"backward from a row's end", 4, 8, "end", FALSE, TRUE, FALSE, TRUE, 4, 5, 8, 5},
        {"backward into earlier rows", 3, 1, "alpha", TRUE, TRUE, FALSE, TRUE, 2, 12, 17, 12},
        {"backward from the start of row 1", 1, 1, "int", FALSE, FALSE, FALSE, FALSE, 0, 0, 0, 1},
        {"not found, no wrap", 2, 1, "int", FALSE, FALSE, TRUE, FALSE, 0, 0, 0, 1},
    };
    for (const FindCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        m_ctrl.SetCurPos(c.nRow, c.nCol, FALSE, FALSE);
        // Read back after SetCurPos, since a failed search must leave the caret exactly where it
        // was put.
        int nCaretRow = m_ctrl.GetCurRow();
        EXPECT_EQ(m_ctrl.Find(c.text, c.bWholeWord, c.bMatchCase, c.bForward, TRUE), c.bFound);
        if (!c.bFound)
        {
            EXPECT_FALSE(m_ctrl.HasSelection());
            EXPECT_EQ(m_ctrl.GetCurRow(), nCaretRow);
            EXPECT_EQ(m_ctrl.GetCurCol(), c.nCaretCol);
            continue;
        }
        CXTPSyntaxEditRowCol start, end;
        ASSERT_TRUE(m_ctrl.GetSelection(start, end));
        EXPECT_EQ(start, CXTPSyntaxEditRowCol(c.nSelRow, c.nSelFrom));
        EXPECT_EQ(end, CXTPSyntaxEditRowCol(c.nSelRow, c.nSelTo));
        EXPECT_EQ(m_ctrl.GetCurRow(), c.nSelRow);
        EXPECT_EQ(m_ctrl.GetCurCol(), c.nCaretCol);
    }
}

TEST_F(EditCtrlTest, FindNextStartsAfterTheSelection)
{
    Open({"ab ab", "ab"});
    std::vector<int> rowsFound, colsFound;
    m_ctrl.SetCurPos(1, 1, FALSE, FALSE);
    // Each call starts after the previous match's selection. The loop ends when Find fails at the
    // end of the text; the assertion stops it if the search ever came round again.
    while (m_ctrl.Find("ab", TRUE, TRUE, TRUE, FALSE))
    {
        rowsFound.push_back(m_ctrl.GetCurRow());
        colsFound.push_back(m_ctrl.GetCurCol());
        ASSERT_LT(rowsFound.size(), 10u);
    }
    // Whole-word matches at (1,1), (1,4) and (2,1), with the caret after each match: columns 3, 6
    // and 3.
    EXPECT_EQ(rowsFound, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(colsFound, (std::vector<int>{3, 6, 3}));
}

TEST_F(EditCtrlTest, UndoAndRedoCountsAndNotifications)
{
    Open({"x"});
    // Three separate inserts, each its own undo step: "1" after the x, a break followed by "2",
    // then "3" on the new row.
    m_ctrl.InsertString("1", 1, 2, FALSE, FALSE);
    m_ctrl.InsertString("\r\n2", 1, 3, FALSE, FALSE);
    m_ctrl.InsertString("3", 2, 2, FALSE, FALSE);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"x1", "23"}));
    m_owner.m_notes.clear();

    // A two-step Undo asks the owner once, reports each undone step in turn (the "3" first, then
    // the break counted from row 1), and sends one modified note still set to 1, because a step
    // remains.
    EXPECT_TRUE(m_ctrl.Undo(2));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"x1"}));
    std::vector<Note> notes = m_owner.Notes({kChanging, kChanged, kModified});
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].nCode, kChanging);
    EXPECT_EQ(notes[1].nCode, kChanged);
    EXPECT_EQ(notes[1].c, xtpEditActDelete | xtpEditActRowTextChanged);  // the undone insert's result flags
    EXPECT_EQ(notes[2].nCode, kChanged);
    EXPECT_EQ(notes[2].a, 1);
    EXPECT_EQ(notes[3], (Note{kModified, 1}));

    m_owner.m_notes.clear();
    EXPECT_TRUE(m_ctrl.Undo(5));  // more than there are: undoes what there is
    EXPECT_EQ(Rows(), (std::vector<std::string>{"x"}));
    EXPECT_EQ(m_owner.Notes({kChanged}).size(), 1u);
    // Undoing the last step returns the buffer to its opened state, so the modified note carries
    // 0.
    EXPECT_EQ(m_owner.Notes({kModified}), (std::vector<Note>{{kModified, 0}}));
    EXPECT_FALSE(m_ctrl.CanUndo());
    EXPECT_FALSE(m_ctrl.Undo(1));

    // All three steps are redone; nothing is left to redo.
    EXPECT_TRUE(m_ctrl.Redo(3));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"x1", "23"}));
    EXPECT_FALSE(m_ctrl.CanRedo());
    EXPECT_FALSE(m_ctrl.Redo(1));

    // A refusing owner blocks Undo as well: no rows change and no change note goes out.
    m_owner.m_nAnswerChanging = 1;
    m_owner.m_notes.clear();
    EXPECT_FALSE(m_ctrl.Undo(1));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"x1", "23"}));
    EXPECT_TRUE(m_owner.Notes({kChanged, kModified}).empty());
}

TEST_F(EditCtrlTest, ParseEventsArePassedOnAndRedrawUnderTheThrottle)
{
    std::vector<std::string> rows(200, "row");
    Open(rows);
    // Events sent through the engine's source reach the control as the parser's own would.
    CXTPNotificationSource* pEngineEvents = m_pBuffer->GetParseEngine()->GetConnection();
    // Reference-counted blocks, one on screen rows 2 to 5 and one far below the page; they are
    // released at the end of the test.
    CXTPSyntaxEditScreenBlock* pInView = MakeScreenBlock(2, 5);
    CXTPSyntaxEditScreenBlock* pBelow = MakeScreenBlock(150, 160);

    // Paints recorded as slow make the throttle period minutes long, so the
    // events below fall within it however busy the machine is.
    for (int i = 0; i < 100; ++i)
        m_ctrl.RecordPaintTime(100000);
    // The start, twenty block events and the end: 22 parse notes passed on to the owner.
    pEngineEvents->SendEvent(xtpEditOnParserStarted, 0, 0);
    for (int i = 0; i < 20; ++i)
        pEngineEvents->SendEvent(xtpEditOnTextBlockParsed, reinterpret_cast<WPARAM>(pInView), i);
    EXPECT_EQ(m_ctrl.GetParseRedrawCount(), 0) << "block events within the throttle period wait";
    pEngineEvents->SendEvent(xtpEditOnParserEnded, 0, 0);
    EXPECT_EQ(m_ctrl.GetParseRedrawCount(), 1) << "the end of a parse always redraws";
    EXPECT_EQ(m_owner.Notes({XTP_EDIT_NM_PARSEEVENT}).size(), 22u);
    // Index 5 is the fifth block event after the start note; the lParam it carried, 4, arrives as
    // b.
    EXPECT_EQ(m_owner.Notes({XTP_EDIT_NM_PARSEEVENT})[5], (Note{XTP_EDIT_NM_PARSEEVENT, 2, 4}));

    // After the throttle period a block on screen redraws at once, one below
    // does not. Fast paints bring the period back to its second.
    for (int i = 0; i < 100; ++i)
        m_ctrl.RecordPaintTime(0);
    // After 100 paints recorded at zero time the throttle is back at its floor of 1000 ms.
    ASSERT_EQ(m_ctrl.GetParseRedrawThrottle(), 1000);
    pEngineEvents->SendEvent(xtpEditOnParserStarted, 0, 0);
    ::Sleep(static_cast<DWORD>(m_ctrl.GetParseRedrawThrottle()) + 50);
    pEngineEvents->SendEvent(xtpEditOnTextBlockParsed, reinterpret_cast<WPARAM>(pBelow), 0);
    EXPECT_EQ(m_ctrl.GetParseRedrawCount(), 1);
    ::Sleep(static_cast<DWORD>(m_ctrl.GetParseRedrawThrottle()) + 50);
    pEngineEvents->SendEvent(xtpEditOnTextBlockParsed, reinterpret_cast<WPARAM>(pInView), 0);
    EXPECT_EQ(m_ctrl.GetParseRedrawCount(), 2);
    // A second on-screen block right after a redraw falls inside the new period and waits.
    pEngineEvents->SendEvent(xtpEditOnTextBlockParsed, reinterpret_cast<WPARAM>(pInView), 0);
    EXPECT_EQ(m_ctrl.GetParseRedrawCount(), 2);
    // The test gives up the references it took when making the blocks.
    pInView->InternalRelease();
    pBelow->InternalRelease();
}

TEST_F(EditCtrlTest, ThrottleIsThreeAveragePaintsAndAtLeastOneSecond)
{
    Open({"a"});
    struct
    {
        DWORD dwPaintMs;
        int nCount;
        int nThrottle;
    } const cases[] = {{0, 0, 1000}, {100, 100, 1000}, {500, 100, 1500}, {900, 50, 2700}};
    for (const auto& c : cases)
    {
        // A fresh control for each case, never created as a window, so the recorded paint times do
        // not mix.
        CXTPSyntaxEditCtrl ctrl;
        for (int i = 0; i < c.nCount; ++i)
            ctrl.RecordPaintTime(c.dwPaintMs);
        EXPECT_EQ(ctrl.GetParseRedrawThrottle(), c.nThrottle) << c.dwPaintMs;
    }
}

TEST_F(EditCtrlTest, ScreenCacheIsCutByEditsAndEmptiedBySchemeEvents)
{
    Open({"int a;", "int b;", "int c;"});
    // The fake schema counts its screen parses; once attached to the engine, the control asks it
    // for colours when painting.
    CFakeScreenSchema schema;
    schema.m_pBuffer = m_pBuffer.get();
    m_pBuffer->GetParseEngine()->SetScreenSchema(&schema);
    // The first paint fills one cache entry.
    Capture();
    EXPECT_EQ(m_ctrl.GetScreenCacheSize(), 1);
    int nParses = schema.m_nScreenParses;
    Capture();
    EXPECT_EQ(schema.m_nScreenParses, nParses) << "the cache serves a second paint";

    m_ctrl.InsertString("x", 1, 1, FALSE, FALSE);  // cuts at row 1: nothing stays
    EXPECT_EQ(m_ctrl.GetScreenCacheSize(), 0);
    Capture();
    EXPECT_EQ(m_ctrl.GetScreenCacheSize(), 1);
    // A scheme-reload event from the buffer empties the cache.
    m_pBuffer->GetConnection()->SendEvent(xtpEditOnSchemeReloaded, 0, 0);
    EXPECT_EQ(m_ctrl.GetScreenCacheSize(), 0);
    Capture();
    // RefreshColors empties the cache as well.
    m_ctrl.RefreshColors();
    EXPECT_EQ(m_ctrl.GetScreenCacheSize(), 0);
    // The schema lives on the stack, so it is detached before it goes out of scope.
    m_pBuffer->GetParseEngine()->SetScreenSchema(nullptr);
}

// An engine with the token definitions a test gives it.
class CTokenEngine : public CXTPSyntaxEditParseEngine
{
public:
    void GetTokenDefinitions(std::vector<XTP_EDIT_TOKEN_DEFINITION>& definitions) const override
    {
        // Hands out the whole list the test set, on each call.
        definitions = m_definitions;
    }
    std::vector<XTP_EDIT_TOKEN_DEFINITION> m_definitions;
};

TEST_F(EditCtrlTest, AutoCompleteListTakesEveryTagAndOnlyNewSeparators)
{
    CTokenEngine* pEngine = new CTokenEngine;
    // The expected result shows separators taken in order and appended only when not already in
    // the string: " ", "(", ";", "//" and "{" give " (;//{". The second "(", the second " " and
    // "/" are already there, and the empty string adds nothing.
    pEngine->m_definitions = {
        {{"if", "else"}, {" ", "("}, {"(", ";"}},
        {{"while"}, {"", "//"}, {" ", "{", "/"}},
    };
    m_pBuffer = MakeBuffer();
    m_pBuffer->SetParseEngine(pEngine);
    ASSERT_EQ(m_pBuffer->GetParseEngine(), pEngine);
    ASSERT_TRUE(m_owner.CreateOwner());
    ASSERT_TRUE(m_ctrl.Create(&m_owner, TRUE, TRUE, m_pBuffer.get(), 100));
    // Filled twice: the list starts again, the delimiters gain nothing twice.
    for (int nPass = 0; nPass < 2; ++nPass)
    {
        SCOPED_TRACE(nPass);
        // The second pass gives the same list and delimiters, so the refresh rebuilds them rather
        // than adding to them.
        m_ctrl.RefreshColors();
        EXPECT_EQ(m_ctrl.GetAutoCompleteList(), (std::vector<CString>{"if", "else", "while"}));
        EXPECT_STREQ(m_ctrl.GetAutoCompleteDelimiters(), " (;//{");
    }
}

TEST_F(EditCtrlTest, LineNumberColumnWidthFollowsTheRowCount)
{
    for (int nRows : {9, 10, 99, 100})
    {
        SCOPED_TRACE(nRows);
        // The windows from the previous row count are destroyed before Open creates new ones.
        m_ctrl.DestroyWindow();
        m_owner.DestroyWindow();
        Open(std::vector<std::string>(static_cast<size_t>(nRows), "r"));
        CRect rc;
        m_ctrl.GetClientRect(rc);
        CClientDC dc(&m_ctrl);
        CFont* pOld = dc.SelectObject(GetSyntaxEditDrawManager()->GetLineNumberFont());
        TEXTMETRICA tm{};
        dc.GetTextMetrics(&tm);
        dc.SelectObject(pOld);
        // The width is one character more than the row count has digits, plus 2 pixels: 100 rows
        // with an average width of 7 give 4 * 7 + 2 = 30.
        int nDigits = nRows < 10 ? 1 : nRows < 100 ? 2 : 3;
        EXPECT_EQ(m_ctrl.GetLineNumberWidth(), (nDigits + 1) * tm.tmAveCharWidth + 2);
        EXPECT_EQ(m_ctrl.GetTextLeft(), 20 + m_ctrl.GetLineNumberWidth() + 10 + 4);
    }
}

TEST_F(EditCtrlTest, PaintedMarginsSelectionAndBreakpoint)
{
    // Inside the scope, profile reads and writes go to this in-memory profile.
    CMemoryProfile profile;
    CProfileScope scope(&profile);
    const COLORREF clrNumbersBack = RGB(10, 200, 30);
    // A line-number back colour no default uses, written before LoadSettings so the paint can be
    // told apart.
    profile.WriteProfileInt("Settings", "ColorLineNumberBack", static_cast<int>(clrNumbersBack));
    GetSyntaxEditDrawManager()->LoadSettings();
    Open({"first row", "second row", "third row", "fourth"});
    CXTPSyntaxEditDrawManager* pManager = GetSyntaxEditDrawManager();

    // Active, so the selection paints in the highlight colour; deactivating later switches to the
    // inactive highlight.
    m_ctrl.SetActive(TRUE);
    ASSERT_TRUE(m_ctrl.SetSelection(1, 3, 2, 2, FALSE));
    m_pBuffer->GetLineMarksManager()->SetMark(3, xtpEditLMT_Breakpoint);
    auto pCapture = Capture();
    // The line-number column starts where the selection margin ends.
    int nNumbersLeft = m_ctrl.GetSelMarginWidth();
    int y = m_ctrl.GetRowHeight() / 2;
    EXPECT_EQ(pCapture->Pixel(nNumbersLeft + 1, y), clrNumbersBack);
    EXPECT_EQ(pCapture->Pixel(nNumbersLeft + m_ctrl.GetLineNumberWidth() + 1, y), pManager->GetColorBack())
        << "the fold column starts where the numbers end";

    EXPECT_EQ(CellBack(*pCapture, 1, 2), pManager->GetColorBack());
    // The selection (1,3)-(2,2) covers row 1 from column 3 on, including the line end at column 10
    // past "first row", and only column 1 of row 2.
    EXPECT_EQ(CellBack(*pCapture, 1, 3), pManager->GetColorHiliteBack());
    EXPECT_EQ(CellBack(*pCapture, 1, 10), pManager->GetColorHiliteBack()) << "the line end of a selection that goes on";
    EXPECT_EQ(CellBack(*pCapture, 2, 1), pManager->GetColorHiliteBack());
    EXPECT_EQ(CellBack(*pCapture, 2, 2), pManager->GetColorBack());
    EXPECT_EQ(CellBack(*pCapture, 3, 1), RGB(128, 0, 0)) << "a breakpoint row";
    EXPECT_EQ(CellBack(*pCapture, 4, 1), pManager->GetColorBack());

    m_ctrl.SetActive(FALSE);
    pCapture = Capture();
    EXPECT_EQ(CellBack(*pCapture, 1, 3), pManager->GetColorInactiveHiliteBack());

    m_owner.m_nAnswerDrawBookmark = 1;  // the owner draws the marks itself
    pCapture = Capture();
    EXPECT_EQ(CellBack(*pCapture, 3, 1), pManager->GetColorBack());
}

TEST_F(EditCtrlTest, ColouredRunFromTheSchemaAndPlainTextWithColouringOff)
{
    Open({"int value = 0;"});
    CFakeScreenSchema schema;
    schema.m_pBuffer = m_pBuffer.get();
    const COLORREF clrKeywordBack = RGB(250, 240, 100);
    // "value" spans columns 5 to 9 of "int value = 0;" and gets its own back colour; columns 4 and
    // 10 keep the default.
    schema.m_words = {{"value", RGB(0, 0, 255), clrKeywordBack}};
    m_pBuffer->GetParseEngine()->SetScreenSchema(&schema);
    auto pCapture = Capture();
    EXPECT_EQ(CellBack(*pCapture, 1, 4), GetSyntaxEditDrawManager()->GetColorBack());
    EXPECT_EQ(CellBack(*pCapture, 1, 5), clrKeywordBack);
    EXPECT_EQ(CellBack(*pCapture, 1, 9), clrKeywordBack);
    EXPECT_EQ(CellBack(*pCapture, 1, 10), GetSyntaxEditDrawManager()->GetColorBack());

    GetSyntaxEditDrawManager()->SetColorBack(RGB(230, 230, 255));
    // With colouring off, text cells use the system window colour, and the area past the text uses
    // the draw manager's back colour set just before. TearDown's reload drops that setting.
    m_ctrl.SetSyntaxColor(FALSE);
    pCapture = Capture();
    EXPECT_EQ(CellBack(*pCapture, 1, 5), ::GetSysColor(COLOR_WINDOW)) << "system colours in the text";
    EXPECT_EQ(CellBack(*pCapture, 1, 30), RGB(230, 230, 255)) << "the setting beyond the text";
    m_pBuffer->GetParseEngine()->SetScreenSchema(nullptr);
}

TEST_F(EditCtrlTest, ProfileKeysAreWrittenAndReadBack)
{
    CMemoryProfile profile;
    {
        CProfileScope scope(&profile);
        CXTPSyntaxEditCtrl writer;
        // With TRUE as the last argument each setter also writes its key to the profile, and
        // returns TRUE when the write succeeds.
        EXPECT_TRUE(writer.SetLineNumbers(FALSE, TRUE));
        EXPECT_TRUE(writer.SetSelMargin(FALSE, TRUE));
        EXPECT_TRUE(writer.SetAutoIndent(FALSE, TRUE));
        EXPECT_TRUE(writer.SetTabWithSpace(TRUE, TRUE));
        EXPECT_TRUE(writer.SetWideCaret(FALSE, TRUE));
        EXPECT_TRUE(writer.SetSyntaxColor(FALSE, TRUE));
        // The two flags become two keys: HScrollBar 0 and VScrollBar 1.
        EXPECT_TRUE(writer.SetScrollBars(FALSE, TRUE, TRUE));
        EXPECT_TRUE(writer.SetLineNumbers(FALSE, FALSE));
    }
    const std::map<std::string, int> expected = {
        {"Settings\\AutoIndent", 0}, {"Settings\\HScrollBar", 0}, {"Settings\\LineNumbers", 0},
        {"Settings\\SelMargin", 0},  {"Settings\\SyntaxColor", 0}, {"Settings\\TabWithSpace", 1},
        {"Settings\\VScrollBar", 1}, {"Settings\\WideCaret", 0},
    };
    // Keys are "section\\entry"; exactly these eight were written.
    EXPECT_EQ(profile.m_ints, expected);
    {
        CProfileScope scope(&profile);
        // Constructed inside the scope, so its values come from the profile just written.
        CXTPSyntaxEditCtrl reader;
        EXPECT_FALSE(reader.GetLineNumbers());
        EXPECT_FALSE(reader.GetSelMargin());
        EXPECT_FALSE(reader.GetAutoIndent());
        EXPECT_TRUE(reader.GetTabWithSpace());
        EXPECT_FALSE(reader.GetWideCaret());
        EXPECT_FALSE(reader.GetSyntaxColor());
        EXPECT_FALSE(reader.GetHorzScrollBar());
        EXPECT_TRUE(reader.GetVertScrollBar());
    }
    // Outside any scope the defaults apply, with line numbers on.
    CXTPSyntaxEditCtrl withoutProfile;
    EXPECT_TRUE(withoutProfile.GetLineNumbers());
    EXPECT_FALSE(withoutProfile.SetLineNumbers(FALSE, TRUE)) << "no profile: the write fails";
    EXPECT_FALSE(withoutProfile.GetLineNumbers()) << "the value is in force all the same";
}

TEST_F(EditCtrlTest, DrawManagerFontAndColoursInTheProfile)
{
    CMemoryProfile profile;
    CProfileScope scope(&profile);
    CXTPSyntaxEditDrawManager* pManager = GetSyntaxEditDrawManager();
    LOGFONTA lf{};
    lf.lfHeight = -16;
    lf.lfWeight = FW_BOLD;
    std::strcpy(lf.lfFaceName, "Courier");
    EXPECT_TRUE(pManager->SetFont(&lf, TRUE));
    // The LOGFONTA is stored as its 60 raw bytes.
    ASSERT_EQ(profile.m_binaries["Settings\\LogFont"].size(), 60u);
    EXPECT_TRUE(pManager->SetColorBack(RGB(1, 2, 3), TRUE));
    EXPECT_EQ(profile.m_ints["Settings\\ColorBack"], static_cast<int>(RGB(1, 2, 3)));
    // A null font is refused.
    EXPECT_FALSE(pManager->SetFont(nullptr, TRUE));

    // Read back: an override only where the value differs from the default.
    profile.m_ints["Settings\\ColorText"] = static_cast<int>(::GetSysColor(COLOR_WINDOWTEXT));
    pManager->LoadSettings();
    EXPECT_EQ(pManager->GetColorBack(), RGB(1, 2, 3));
    EXPECT_TRUE(pManager->GetColors().clrBack.IsCustomValue());
    EXPECT_FALSE(pManager->GetColors().clrText.IsCustomValue());
    EXPECT_EQ(pManager->GetLogFont().lfHeight, -16);
    EXPECT_EQ(pManager->GetLogFont().lfWeight, FW_BOLD);
    // The line-number text colour with nothing in the profile for it.
    EXPECT_EQ(pManager->GetColorLineNumberText(), RGB(0, 130, 132));

    // The profile is emptied and the font reset without writing, so the reload below starts from
    // defaults.
    profile.m_binaries.clear();
    profile.m_ints.clear();
    lf.lfHeight = -13;
    lf.lfWeight = FW_NORMAL;
    pManager->SetFont(&lf, FALSE);
    pManager->LoadSettings();
    EXPECT_EQ(pManager->GetGlyphImageList()->GetImageCount(), 3) << "the glyph strip of bitmap 9700";
    EXPECT_NE(pManager->GetNumbersCursor(), nullptr);
    EXPECT_NE(pManager->GetDragCopyCursor(), nullptr);
    EXPECT_NE(pManager->GetDragMoveCursor(), nullptr);
}

// A damaged profile: a font the font page cannot give (8 to 72 points,
// upright, not wider than high) or a value of the wrong size is left out,
// as is a number that is no colour; the editor keeps what it had.
TEST_F(EditCtrlTest, DrawManagerLeavesOutFontsAndColoursTheOptionsCannotGive)
{
    CMemoryProfile profile;
    CProfileScope scope(&profile);
    CXTPSyntaxEditDrawManager* pManager = GetSyntaxEditDrawManager();
    LOGFONTA before{};
    before.lfHeight = -13;
    std::strcpy(before.lfFaceName, "Courier");
    pManager->SetFont(&before, FALSE);
    // The screen's vertical DPI turns points into the negative pixel heights LOGFONT uses: at 96
    // DPI, 8 points is -MulDiv(8, 96, 72) = -11 and 72 points is -96.
    const int nDpi = CClientDC(nullptr).GetDeviceCaps(LOGPIXELSY);
    struct FontCase
    {
        const char* name;
        std::function<void(LOGFONTA&)> change;
        int bytes;
        bool taken;
    };
    // bytes is how much of the font goes into the profile (59 is one short); taken says whether
    // LoadSettings should adopt it.
    const FontCase cases[] = {
        {"the font page's own", [](LOGFONTA& lf) { lf.lfHeight = -16; }, 60, true},
        {"8 points", [nDpi](LOGFONTA& lf) { lf.lfHeight = -::MulDiv(8, nDpi, 72); }, 60, true},
        {"72 points", [nDpi](LOGFONTA& lf) { lf.lfHeight = -::MulDiv(72, nDpi, 72); }, 60, true},
        {"wrong size", [](LOGFONTA& lf) { lf.lfHeight = -16; }, 59, false},
        {"absurd height", [](LOGFONTA& lf) { lf.lfHeight = -100000; }, 60, false},
        {"largest height", [](LOGFONTA& lf) { lf.lfHeight = static_cast<LONG>(0x80000000u); }, 60, false},
        {"4 points", [nDpi](LOGFONTA& lf) { lf.lfHeight = -::MulDiv(4, nDpi, 72); }, 60, false},
        {"absurd width", [](LOGFONTA& lf) { lf.lfWidth = 5000; }, 60, false},
        {"turned", [](LOGFONTA& lf) { lf.lfEscapement = 900; }, 60, false},
        {"weight", [](LOGFONTA& lf) { lf.lfWeight = 5000; }, 60, false},
    };
    for (const FontCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Each case first restores the known font without writing, so a refused font visibly
        // leaves it in place.
        pManager->SetFont(&before, FALSE);
        LOGFONTA lf = before;
        test.change(lf);
        ASSERT_EQ(sizeof(lf), 60u);
        const BYTE* bytes = reinterpret_cast<const BYTE*>(&lf);
        profile.m_binaries["Settings\\LogFont"].assign(bytes, bytes + test.bytes);
        pManager->LoadSettings();
        EXPECT_EQ(test.taken ? lf.lfHeight : before.lfHeight, pManager->GetLogFont().lfHeight);
        EXPECT_EQ(test.taken ? lf.lfWidth : before.lfWidth, pManager->GetLogFont().lfWidth);
        // Every loaded font has escapement 0, and the turned font is refused.
        EXPECT_EQ(0, pManager->GetLogFont().lfEscapement);
    }
    profile.m_binaries.clear();
    // All ones, and a value with its high byte set, are no COLORREF and fall back to the system
    // colours; the near-white value is valid and kept.
    profile.m_ints["Settings\\ColorBack"] = static_cast<int>(0xFFFFFFFFu);
    profile.m_ints["Settings\\ColorText"] = 0x01000000;
    profile.m_ints["Settings\\ColorHiliteBack"] = static_cast<int>(RGB(255, 255, 254));
    pManager->LoadSettings();
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), pManager->GetColorBack());
    EXPECT_FALSE(pManager->GetColors().clrBack.IsCustomValue());
    EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), pManager->GetColorText());
    EXPECT_EQ(RGB(255, 255, 254), pManager->GetColorHiliteBack());
    // Emptied and reloaded so later tests start from defaults.
    profile.m_ints.clear();
    pManager->LoadSettings();
}

TEST_F(EditCtrlTest, PictureOfAGeneratedFile)
{
    // The sample path comes from the build; a missing file fails here and prints the path.
    std::ifstream file(LANTROVE_GENERATED_SAMPLE, std::ios::binary);
    ASSERT_TRUE(file) << LANTROVE_GENERATED_SAMPLE;
    std::stringstream text;
    text << file.rdbuf();
    Open({}, 720, 520);
    CFakeScreenSchema schema;
    schema.m_pBuffer = m_pBuffer.get();
    for (const char* keyword : {"#include", "#define", "#ifndef", "#endif", "typedef", "struct", "unsigned", "char",
                                "int", "short", "long", "void", "const", "extern"})
        schema.m_words.push_back({keyword, RGB(0, 0, 255), XTP_COLOR_UNSET});
    schema.m_words.push_back({"/*", RGB(0, 128, 0), XTP_COLOR_UNSET});
    m_pBuffer->GetParseEngine()->SetScreenSchema(&schema);
    // The file's text goes in as one edit through InsertString.
    m_ctrl.InsertString(text.str().c_str(), 1, 1, FALSE, TRUE);
    m_ctrl.SetCurPos(1, 1, FALSE, TRUE);
    // Find selects the first "typedef struct" and leaves the caret on its row; the breakpoint and
    // bookmark go two and four rows below it.
    ASSERT_TRUE(m_ctrl.Find("typedef struct", FALSE, TRUE, TRUE, TRUE));
    m_pBuffer->GetLineMarksManager()->SetMark(m_ctrl.GetCurRow() + 2, xtpEditLMT_Breakpoint);
    m_pBuffer->GetLineMarksManager()->SetMark(m_ctrl.GetCurRow() + 4, xtpEditLMT_Bookmark);
    m_ctrl.SetActive(TRUE);
    auto pCapture = Capture();
    // The picture is written for inspection; the test only checks that the write succeeded.
    EXPECT_TRUE(pCapture->WritePng(LANTROVE_PICTURE_DIR "/syntaxedit-generated-file.png"));
    // Detached right after the capture; the checks below read only the captured pixels.
    m_pBuffer->GetParseEngine()->SetScreenSchema(nullptr);

    // The found "typedef struct" opens the struct of rows R to R+10:
    // "\tunsigned short int tag;", "\tunsigned char length;" follow it.
    const int R = m_ctrl.GetCurRow();
    // Rows() is zero-based, so index R is row R + 1, the struct's first member.
    ASSERT_EQ(Rows()[R], "\tunsigned short int tag;");
    // The rows examined must lie on the page, or the pixel reads would land on other rows.
    ASSERT_GE(R, m_ctrl.GetTopRow());
    ASSERT_LT(R + 5, m_ctrl.GetTopRow() + m_ctrl.GetRowsPerPage());
    // Scans every pixel of nCells cells from a column of a row and reports whether any has exactly
    // the colour; glyphs have no fixed pixel positions, so any hit counts.
    auto cellsHold = [&](int nRow, int nColumn, int nCells, COLORREF clr) {
        int x0 = m_ctrl.GetTextLeft() + (nColumn - m_ctrl.GetFirstVisibleColumn()) * m_ctrl.GetCharWidth();
        int y0 = (nRow - m_ctrl.GetTopRow()) * m_ctrl.GetRowHeight();
        for (int y = y0; y < y0 + m_ctrl.GetRowHeight(); ++y)
            for (int x = x0; x < x0 + nCells * m_ctrl.GetCharWidth(); ++x)
                if (pCapture->Pixel(x, y) == clr)
                    return true;
        return false;
    };
    CXTPSyntaxEditDrawManager* pManager = GetSyntaxEditDrawManager();
    // In "\tunsigned short int tag;" the tab puts "unsigned" at column 5 and "tag" at column 24.
    EXPECT_TRUE(cellsHold(R + 1, 5, 8, RGB(0, 0, 255))) << "the keyword \"unsigned\"";
    EXPECT_FALSE(cellsHold(R + 1, 24, 3, RGB(0, 0, 255))) << "the name \"tag\"";
    // The found text covers columns 1 to 14, so column 16 is past it.
    for (int nColumn : {1, 8, 14})
        EXPECT_EQ(CellBack(*pCapture, R, nColumn), pManager->GetColorHiliteBack()) << "the found text";
    EXPECT_EQ(CellBack(*pCapture, R, 16), pManager->GetColorBack()) << "after the found text";
    EXPECT_EQ(CellBack(*pCapture, R + 2, 5), RGB(128, 0, 0)) << "the breakpoint row";
    EXPECT_TRUE(cellsHold(R + 2, 5, 8, RGB(255, 255, 255))) << "white text on the breakpoint row";
    EXPECT_FALSE(cellsHold(R + 2, 5, 8, RGB(0, 0, 255))) << "the breakpoint's colours replace the keyword's";
    // All pixels of the selection margin on a row's screen line, compared row against row below.
    auto margin = [&](int nRow) {
        std::vector<COLORREF> pixels;
        int y0 = (nRow - m_ctrl.GetTopRow()) * m_ctrl.GetRowHeight();
        for (int y = y0; y < y0 + m_ctrl.GetRowHeight(); ++y)
            for (int x = 0; x < m_ctrl.GetSelMarginWidth(); ++x)
                pixels.push_back(pCapture->Pixel(x, y));
        return pixels;
    };
    EXPECT_NE(margin(R + 4), margin(R + 5)) << "the bookmark's margin";
    EXPECT_EQ(margin(R + 5), margin(R + 7)) << "plain rows' margins (the halftone repeats every second pixel)";
}

// Keys with modifiers through the keyboard: the key goes down and up with
// the modifiers held around it.
void Press(WORD vk, const std::vector<WORD>& modifiers = {})
{
    // The modifiers go down in order, the key goes down and up, then the modifiers are released in
    // the same order.
    for (WORD m : modifiers)
        SendKey(m, 0);
    SendKey(vk, 0);
    SendKey(vk, KEYEVENTF_KEYUP);
    for (WORD m : modifiers)
        SendKey(m, KEYEVENTF_KEYUP);
}

struct KeyCase
{
    const char* label;
    std::vector<std::string> rows;
    int nRow, nCol;                          // caret before (display column)
    WORD vk;
    std::vector<WORD> modifiers;
    const char* typed;                       // characters typed afterwards
    std::vector<std::string> expectedRows;
    int nCaretRow, nCaretCol;
    // bColumn is only checked when a selection is expected.
    bool bSelection, bColumn;
    int nUndoSteps;                          // Undos back to the rows before
};

TEST_F(EditCtrlTest, KeyTable)
{
    // For example, in "\t  x" the tab reaches column 5 and two spaces put x at 7, so Home goes
    // there first and a second Home goes to 1. After Enter the indentation waits until a letter
    // comes, then goes in as a tab: "\ty", undone in two steps.
    const std::vector<KeyCase> cases = {
        {"Home to the first letter", {"\t  x"}, 1, 9, VK_HOME, {}, "", {"\t  x"}, 1, 7, false, false, 0},
        {"Home twice to column 1", {"\t  x"}, 1, 7, VK_HOME, {}, "", {"\t  x"}, 1, 1, false, false, 0},
        {"CTRL+Home", {"ab", "cd"}, 2, 2, VK_HOME, {VK_CONTROL}, "", {"ab", "cd"}, 1, 1, false, false, 0},
        {"CTRL+End", {"ab", "cde"}, 1, 1, VK_END, {VK_CONTROL}, "", {"ab", "cde"}, 2, 4, false, false, 0},
        {"Enter at the end of an indented row", {"    ab"}, 1, 7, VK_RETURN, {}, "", {"    ab", ""}, 2, 5, false,
         false, 1},
        {"Enter, then a letter lands at the indentation", {"    ab"}, 1, 7, VK_RETURN, {}, "y", {"    ab", "\ty"}, 2,
         6, false, false, 2},
        {"Enter in the middle of an indented row", {"    ab"}, 1, 6, VK_RETURN, {}, "", {"    a", "\tb"}, 2, 5,
         false, false, 1},
        {"Tab after three spaces", {"x   "}, 1, 5, VK_TAB, {}, "", {"x\t\t"}, 1, 9, false, false, 1},
        {"Delete at the end of the last row", {"ab"}, 1, 3, VK_DELETE, {}, "", {"ab"}, 1, 3, false, false, 0},
        {"Delete at a row's end joins", {"ab", "cd"}, 1, 3, VK_DELETE, {}, "", {"abcd"}, 1, 3, false, false, 1},
        {"Backspace at (1, 1)", {"ab"}, 1, 1, VK_BACK, {}, "", {"ab"}, 1, 1, false, false, 0},
        {"CTRL+Right over a word", {"foo(bar) x"}, 1, 1, VK_RIGHT, {VK_CONTROL}, "", {"foo(bar) x"}, 1, 4, false,
         false, 0},
        {"CTRL+Right over break characters and blanks", {"foo() x"}, 1, 4, VK_RIGHT, {VK_CONTROL}, "", {"foo() x"},
         1, 7, false, false, 0},
        {"CTRL+Left", {"foo bar"}, 1, 7, VK_LEFT, {VK_CONTROL}, "", {"foo bar"}, 1, 5, false, false, 0},
        {"CTRL+Left at column 1", {"ab", "cd"}, 2, 1, VK_LEFT, {VK_CONTROL}, "", {"ab", "cd"}, 1, 3, false, false, 0},
        {"CTRL+Delete to the next word", {"foo bar"}, 1, 1, VK_DELETE, {VK_CONTROL}, "", {"bar"}, 1, 1, false,
         false, 1},
        {"CTRL+Backspace to the previous word", {"foo bar"}, 1, 8, VK_BACK, {VK_CONTROL}, "", {"foo "}, 1, 5, false,
         false, 1},
        {"SHIFT+Down selects", {"abc", "def"}, 1, 2, VK_DOWN, {VK_SHIFT}, "", {"abc", "def"}, 2, 2, true, false, 0},
        {"SHIFT+ALT+Down selects a column", {"abc", "def"}, 1, 2, VK_DOWN, {VK_SHIFT, VK_MENU}, "", {"abc", "def"}, 2,
         2, true, true, 0},
        {"Down keeps the preferred column", {"abcdef", "x", "abcdef"}, 1, 5, VK_DOWN, {}, "", {"abcdef", "x",
         "abcdef"}, 2, 2, false, false, 0},
        {"Up from the last row", {"abcdef", "xy"}, 2, 3, VK_UP, {}, "", {"abcdef", "xy"}, 1, 3, false, false, 0},
        {"Down on the last row to its end", {"ab", "cde"}, 2, 1, VK_DOWN, {}, "", {"ab", "cde"}, 2, 4, false, false,
         0},
        {"CTRL+L deletes the row", {"ab", "cd", "ef"}, 2, 2, 'L', {VK_CONTROL}, "", {"ab", "ef"}, 2, 1, false, false,
         1},
        {"CTRL+L on the last row", {"ab", "cd"}, 2, 2, 'L', {VK_CONTROL}, "", {"ab", ""}, 2, 1, false, false, 1},
        {"SHIFT+Tab moves back to a tab stop", {"abcdefgh"}, 1, 7, VK_TAB, {VK_SHIFT}, "", {"abcdefgh"}, 1, 5, false,
         false, 0},
    };
    for (const KeyCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Each case opens fresh windows and ends with TearDown, because the fixture's own setup
        // and teardown run once for the whole table.
        Open(c.rows);
        ::SetForegroundWindow(m_owner);
        m_ctrl.SetFocus();
        Pump();
        ASSERT_EQ(::GetFocus(), m_ctrl.GetSafeHwnd());
        // The case's column is a display column.
        m_ctrl.SetCurPos(c.nRow, c.nCol);
        Press(c.vk, c.modifiers);
        for (const char* p = c.typed; *p; ++p)
            Press(static_cast<WORD>(::VkKeyScanA(*p) & 0xFF));
        EXPECT_EQ(Rows(), c.expectedRows);
        EXPECT_EQ(m_ctrl.GetCurRow(), c.nCaretRow);
        EXPECT_EQ(m_ctrl.GetCurCol(), c.nCaretCol);
        EXPECT_EQ(m_ctrl.HasSelection() != FALSE, c.bSelection);
        if (c.bSelection)
        {
            EXPECT_EQ(m_ctrl.IsColumnSelection() != FALSE, c.bColumn);
        }
        if (c.nUndoSteps > 0)
        {
            EXPECT_TRUE(m_ctrl.Undo(c.nUndoSteps));
        }
        // After the undo steps the rows are back and nothing is left to undo, so each case's step
        // count is exact.
        EXPECT_EQ(Rows(), c.rows) << "undone in " << c.nUndoSteps << " steps";
        EXPECT_FALSE(m_ctrl.CanUndo());
        TearDown();
    }
}

// An edit and the marks of the rows it touched: a mark stays with its row's
// text, a column block moves no mark, and Undo moves them back.
struct MarkCase
{
    const char* label;
    // Run on the control after the marks are set.
    std::function<void(CXTPSyntaxEditCtrl&)> edit;
    Note changed;                 // the -950 of the edit
    std::vector<int> marksAfter;  // bookmarked rows after the edit
    std::vector<int> marksUndone; // and after one Undo
};

TEST_F(EditCtrlTest, MarksMoveWithTheirTextAndAColumnBlockMovesNone)
{
    const std::vector<std::string> rows = {"abcdef", "ghijkl", "mnopqr", "stuvwx", "yz0123"};
    // Builds an edit that puts the caret and presses a key; it captures by value so it outlives
    // the call.
    auto key = [](int nRow, int nCol, WORD vk, std::vector<WORD> modifiers) {
        return [=](CXTPSyntaxEditCtrl& ctrl) {
            ctrl.SetCurPos(nRow, nCol);
            Press(vk, modifiers);
        };
    };
    // Examples: deleting from row 1 into row 3 drops the marks of rows 2 and 3 and moves row 5's
    // to 3, and Undo returns only that one to 5. CTRL+L on row 2 drops its mark and moves 3 and 5
    // up to 2 and 4. Enter at column 1 of row 3 pushes 3 and 5 down, and Enter in its middle
    // pushes only 5.
    const MarkCase cases[] = {
        {"a column block over rows 1 to 3", [](CXTPSyntaxEditCtrl& ctrl) { ctrl.DeleteRange(1, 2, 3, 4, 4 | 8); },
         {kChanged, 1, 3, 4}, {2, 3, 5}, {2, 3, 5}},
        {"a deletion from the middle of row 1 into row 3",
         [](CXTPSyntaxEditCtrl& ctrl) { ctrl.DeleteRange(1, 3, 3, 2, 0); }, {kChanged, 1, 3, 6}, {3}, {5}},
        {"CTRL+L on row 2", key(2, 1, 'L', {VK_CONTROL}), {kChanged, 2, 3, 6}, {2, 4}, {3, 5}},
        {"Enter at column 1 of row 3", key(3, 1, VK_RETURN, {}), {kChanged, 3, 4, 5}, {2, 4, 6}, {2, 3, 5}},
        {"Enter in the middle of row 3", key(3, 3, VK_RETURN, {}), {kChanged, 3, 4, 5}, {2, 3, 6}, {2, 3, 5}},
    };
    Open(rows);
    ::SetForegroundWindow(m_owner);
    m_ctrl.SetFocus();
    Pump();
    ASSERT_EQ(::GetFocus(), m_ctrl.GetSafeHwnd());
    CXTPSyntaxEditLineMarksManager* pMarks = m_pBuffer->GetLineMarksManager();
    auto bookmarks = [&] {
        std::vector<int> marked;
        // Scans one row past the text, so a mark left beyond the last row would show.
        for (int nRow = 1; nRow <= m_pBuffer->GetRowCount() + 1; ++nRow)
        {
            if (pMarks->HasMark(nRow, xtpEditLMT_Bookmark))
                marked.push_back(nRow);
        }
        return marked;
    };
    for (const MarkCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The marks are reset for each case; each edit is undone, so every case starts from the
        // same rows.
        pMarks->RemoveAllMarks(xtpEditLMT_Bookmark);
        for (int nRow : {2, 3, 5})
            pMarks->SetMark(nRow, xtpEditLMT_Bookmark);
        m_owner.m_notes.clear();
        c.edit(m_ctrl);
        EXPECT_EQ(m_owner.Notes({kChanged}), std::vector<Note>{c.changed});
        EXPECT_EQ(bookmarks(), c.marksAfter);
        EXPECT_TRUE(m_ctrl.Undo(1));
        EXPECT_EQ(Rows(), rows);
        EXPECT_EQ(bookmarks(), c.marksUndone);
    }
}

TEST_F(EditCtrlTest, ScrollMarginsKeepTheCaretInView)
{
    Open({std::string(300, 'x')}, 400, 200);
    // The whole columns that fit between the text's left edge and the window's right.
    int nColumns = (400 - m_ctrl.GetTextLeft()) / m_ctrl.GetCharWidth();
    // Past the right edge: 20 columns left of it.
    m_ctrl.SetCurPos(1, nColumns + 5);
    // For example, with 40 columns the caret goes to column 45 and the scroll position to 45 - 40
    // + 20 = 25.
    EXPECT_EQ(m_ctrl.GetFirstVisibleColumn() - 1, nColumns + 5 - nColumns + 20);
    // One column left of the first visible column: scroll position column - 10.
    int nFirst = m_ctrl.GetFirstVisibleColumn();
    ::SetForegroundWindow(m_owner);
    m_ctrl.SetFocus();
    Pump();
    m_ctrl.SetCurPos(1, nFirst);
    Press(VK_LEFT);
    EXPECT_EQ(m_ctrl.GetCurCol(), nFirst - 1);
    // Never below position 0.
    EXPECT_EQ(m_ctrl.GetFirstVisibleColumn() - 1, std::max(0, nFirst - 1 - 10));
}

// An auto-complete window that records what the control asks of it.
class CAutoCompleteStandIn : public CXTPSyntaxEditAutoCompleteTarget
{
public:
    BOOL IsVisible() const override { return m_bVisible; }
    void Show(CPoint, const CString& strPrefix) override
    {
        m_bVisible = TRUE;
        m_strPrefix = strPrefix;
        ++m_nShows;
    }
    void Hide() override { m_bVisible = FALSE; }
    const CString& GetDelimiters() const override { return m_strDelims; }
    // Only "<" counts as an opening trigger.
    BOOL IsOpenTag(const CString& strText) const override { return strText == "<"; }
    // Only key-downs are logged, in order.
    void OnKeyMessage(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_KEYDOWN)
            m_keys.push_back(static_cast<int>(wParam));
    }
    BOOL HitTest(CPoint) const override { return FALSE; }

    BOOL m_bVisible = FALSE;
    CString m_strPrefix;
    // The prefix is the text between the last of these and the caret: "call(obj.mem" gives "mem".
    CString m_strDelims = " .(";
    int m_nShows = 0;
    std::vector<int> m_keys;
};

TEST_F(EditCtrlTest, KeysGoToAnOpenAutoCompleteWindow)
{
    Open({"call(obj.mem", "next"});
    CAutoCompleteStandIn list;
    m_ctrl.SetAutoCompleteWnd(&list);
    // Pump now calls the control's PreTranslateMessage first, which hands keys to the open list.
    g_pPreTranslate = &m_ctrl;
    ::SetForegroundWindow(m_owner);
    m_ctrl.SetFocus();
    Pump();
    m_ctrl.SetCurPos(1, 13);
    // Opens the list with the prefix before the caret, and types nothing.
    Press(VK_SPACE, {VK_CONTROL});
    EXPECT_TRUE(list.IsVisible());
    EXPECT_EQ(std::string(list.m_strPrefix), "mem");
    EXPECT_EQ(Rows()[0], "call(obj.mem") << "CTRL+Space types nothing";

    Press(VK_DOWN);
    Press(VK_RETURN);
    Press(VK_LEFT);
    EXPECT_EQ(m_ctrl.GetCurRow(), 1);
    EXPECT_EQ(m_ctrl.GetCurCol(), 13) << "arrows and Return belong to the list";
    EXPECT_EQ(Rows(), (std::vector<std::string>{"call(obj.mem", "next"}));
    EXPECT_EQ(list.m_keys, (std::vector<int>{VK_DOWN, VK_RETURN, VK_LEFT}));

    Press('B');  // letters reach both
    EXPECT_EQ(Rows()[0], "call(obj.memb");
    list.Hide();
    // The typed b moved the caret to column 14; with the list hidden, Left reaches the control
    // again.
    Press(VK_LEFT);
    EXPECT_EQ(m_ctrl.GetCurCol(), 13);
    // A typed opening trigger opens the list with an empty prefix.
    ::SendMessageA(m_ctrl, WM_CHAR, '<', 0);
    EXPECT_TRUE(list.IsVisible());
    EXPECT_EQ(std::string(list.m_strPrefix), "");
    // Focus goes back to the control first, so moving it to the owner is a real loss of focus.
    m_ctrl.SetFocus();
    ::SetFocus(m_owner);
    Pump();
    EXPECT_FALSE(list.IsVisible()) << "losing the focus hides it";
    // Reset so later tests' pumps do not reach a destroyed control.
    g_pPreTranslate = nullptr;
    m_ctrl.SetAutoCompleteWnd(nullptr);
}

// The clipboard's text and whether it holds the column marker.
std::string ClipboardText(bool* pColumn = nullptr)
{
    std::string text;
    // A sentinel no expected text equals.
    if (!::OpenClipboard(nullptr))
        return "<not opened>";
    if (HANDLE h = ::GetClipboardData(CF_TEXT))
    {
        // Copies up to the first zero byte.
        text = static_cast<const char*>(::GlobalLock(h));
        ::GlobalUnlock(h);
    }
    if (pColumn)
        *pColumn = ::GetClipboardData(::RegisterClipboardFormatA("MSDEVColumnSelect")) != nullptr;
    ::CloseClipboard();
    return text;
}

void SetClipboardBytes(const std::string& bytes)
{
    // Puts exactly the given bytes on the clipboard, with no zero added unless the string holds
    // one; after SetClipboardData the clipboard holds the block.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(::GlobalLock(h), bytes.data(), bytes.size());
    ::GlobalUnlock(h);
    ::SetClipboardData(CF_TEXT, h);
    ::CloseClipboard();
}

TEST_F(EditCtrlTest, ClipboardRoundTrips)
{
    Open({"abcdef", "gh", "ijklmn"});
    // A normal selection: text with CR LF, no column marker; pasted as is.
    ASSERT_TRUE(m_ctrl.SetSelection(1, 3, 2, 2, FALSE));
    EXPECT_TRUE(m_ctrl.Copy());
    bool bColumn = true;
    // The selection (1,3)-(2,2) is "cdef", the break, and "g".
    EXPECT_EQ(ClipboardText(&bColumn), "cdef\r\ng");
    EXPECT_FALSE(bColumn);
    m_ctrl.SetCurPos(3, 7);
    // Column 7 is the end of "ijklmn", so the paste joins "cdef" there and "g" becomes a new row.
    EXPECT_TRUE(m_ctrl.Paste());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"abcdef", "gh", "ijklmncdef", "g"}));
    EXPECT_EQ(std::string(m_pBuffer->GetUndoHistory()->GetUndoText()), "Paste");
    EXPECT_TRUE(m_ctrl.Undo(1));

    // A column selection keeps its rectangle, short rows padded.
    ASSERT_TRUE(m_ctrl.SetSelection(1, 2, 3, 4, FALSE));
    m_ctrl.SetColumnSelection(TRUE);
    EXPECT_TRUE(m_ctrl.Cut());
    // Columns 2 and 3 of rows 1 to 3. "gh" has only one character in range, so its row is padded
    // to "h " and every row ends in CR LF.
    EXPECT_EQ(ClipboardText(&bColumn), "bc\r\nh \r\njk\r\n");
    EXPECT_TRUE(bColumn);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"adef", "g", "ilmn"}));
    m_ctrl.SetCurPos(1, 5);
    EXPECT_TRUE(m_ctrl.Paste());
    // Pasted at (1,5), the block keeps its shape; "g" is padded with spaces to column 5 before "h
    // ".
    EXPECT_EQ(Rows(), (std::vector<std::string>{"adefbc", "g   h ", "ilmnjk"}));

    // Another program's text without a terminating zero.
    SetClipboardBytes("xyz");
    m_ctrl.SetCurPos(2, 1);
    EXPECT_TRUE(m_ctrl.Paste());
    // Wine puts its own zero into the block's last byte; the text is read
    // no further than the block either way.
    EXPECT_TRUE(Rows()[1] == "xyzg   h " || Rows()[1] == "xyg   h ") << Rows()[1];

    // CopySelectionToGlobal's UTF-16 block ends in a zero.
    ASSERT_TRUE(m_ctrl.SetSelection(1, 1, 1, 3, FALSE));
    m_ctrl.SetColumnSelection(FALSE);
    // The caller owns the returned block and frees it; the selection is "ad" of "adefbc".
    HGLOBAL hWide = m_ctrl.CopySelectionToGlobal(CF_UNICODETEXT);
    ASSERT_NE(hWide, nullptr);
    auto* pWide = static_cast<const WCHAR*>(::GlobalLock(hWide));
    EXPECT_EQ(std::wstring(pWide), L"ad");
    ::GlobalUnlock(hWide);
    ::GlobalFree(hWide);
}

TEST_F(EditCtrlTest, ACopyThatCannotOpenTheClipboardKeepsItsContent)
{
    Open({"new text"});
    // "old" with its terminating zero, four bytes.
    SetClipboardBytes(std::string("old", 4));
    ASSERT_TRUE(m_ctrl.SetSelection(1, 1, 1, 4, FALSE));
    ASSERT_TRUE(::OpenClipboard(m_owner));  // another window holds it open
    // The copy fails and the clipboard keeps what it had.
    EXPECT_FALSE(m_ctrl.Copy());
    ::CloseClipboard();
    EXPECT_EQ(ClipboardText(), "old");
}

// An operation under a refusing owner: nothing changes, nothing is named,
// nothing is reported.
TEST_F(EditCtrlTest, ARefusingOwnerKeepsTextHistoryMarksAndState)
{
    struct Case
    {
        const char* label;
        std::function<void(CXTPSyntaxEditCtrl&)> run;
    };
    // Each case goes through a different edit path; every one must ask the owner and stop there.
    const std::vector<Case> cases = {
        {"paste", [](CXTPSyntaxEditCtrl& c) { c.Paste(); }},
        {"column paste", [](CXTPSyntaxEditCtrl& c) { c.InsertBlock("p\r\nq", 1, 1, FALSE, TRUE); }},
        {"typing", [](CXTPSyntaxEditCtrl& c) { ::SendMessageA(c, WM_CHAR, 'z', 0); }},
        {"Enter", [](CXTPSyntaxEditCtrl& c) { ::SendMessageA(c, WM_CHAR, '\r', 0); }},
        {"indent", [](CXTPSyntaxEditCtrl& c) { c.SetSelection(1, 1, 3, 1, FALSE); c.IndentSelection(); }},
        {"outdent", [](CXTPSyntaxEditCtrl& c) { c.SetSelection(1, 1, 3, 1, FALSE); c.OutdentSelection(); }},
        {"case", [](CXTPSyntaxEditCtrl& c) { c.SetSelection(1, 1, 2, 2, FALSE); c.UppercaseSelection(); }},
        {"move drop", [](CXTPSyntaxEditCtrl& c) { c.SetSelection(1, 1, 1, 3, FALSE); c.SetDropPosition(3, 2);
                                                  c.DropSelection(FALSE); }},
        {"copy drop", [](CXTPSyntaxEditCtrl& c) { c.SetSelection(1, 1, 1, 3, FALSE); c.SetDropPosition(3, 2);
                                                  c.DropSelection(TRUE); }},
        {"delete rows", [](CXTPSyntaxEditCtrl& c) { c.DeleteRows(2); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Fresh windows for each case, closed by TearDown at the end.
        Open({"  ab", "\tcd", "ef"});
        m_owner.m_nAnswerChanging = 0;
        ::SendMessageA(m_ctrl, WM_CHAR, 'w', 0);  // the user's last step
        // Renaming the last step shows whether a new step's name replaced it.
        m_pBuffer->GetUndoHistory()->SetLastCommandText("mine");
        m_pBuffer->GetLineMarksManager()->SetMark(3, xtpEditLMT_Bookmark);
        // Thirteen bytes including the zero, so the paste case has text to offer.
        SetClipboardBytes(std::string("pasted\r\nrows", 13));
        std::vector<std::string> before = Rows();
        BOOL bModified = m_pBuffer->IsModified();
        int nSteps = m_pBuffer->GetUndoHistory()->GetStepCount();
        m_owner.m_notes.clear();
        // Refusal starts only after the setup, so the 'w' went in.
        m_owner.m_nAnswerChanging = 1;
        c.run(m_ctrl);
        EXPECT_EQ(Rows(), before);
        EXPECT_EQ(std::string(m_pBuffer->GetUndoHistory()->GetUndoText()), "mine");
        EXPECT_EQ(m_pBuffer->GetUndoHistory()->GetStepCount(), nSteps);
        EXPECT_EQ(m_pBuffer->IsModified(), bModified);
        EXPECT_TRUE(m_pBuffer->GetLineMarksManager()->HasMark(3, xtpEditLMT_Bookmark));
        EXPECT_TRUE(m_owner.Notes({kChanged, kModified}).empty());
        TearDown();
    }
}

TEST_F(EditCtrlTest, DropsMoveAndCopyInOneUndoStep)
{
    struct Case
    {
        const char* label;
        int nFromRow, nFromCol, nToRow, nToCol;
        bool bColumn, bCopy;
        int nDropRow, nDropCol;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> rows = {"abcdefgh", "ijklmnop", "qrstuvwx"};
    // "move on the same row": "bc" is taken from columns 2 and 3 and lands at column 7 counted in
    // the old row, giving "adef" + "bc" + "gh". "move across rows": "gh", the break and "ij" go
    // after "qr", and "abcdef" joins "klmnop".
    const std::vector<Case> cases = {
        // After the selection on its row: lands where the mouse pointed.
        {"move on the same row", 1, 2, 1, 4, false, false, 1, 7, {"adefbcgh", "ijklmnop", "qrstuvwx"}},
        {"move before on the same row", 1, 5, 1, 7, false, false, 1, 2, {"aefbcdgh", "ijklmnop", "qrstuvwx"}},
        {"move across rows", 1, 7, 2, 3, false, false, 3, 3, {"abcdefklmnop", "qrgh\r\nijstuvwx"}},
        {"copy across rows", 1, 2, 1, 4, false, true, 3, 1, {"abcdefgh", "ijklmnop", "bcqrstuvwx"}},
        // A column block removes no rows: a drop right of it on one of its
        // rows moves left by its width only.
        {"column move right of it", 1, 2, 2, 4, true, false, 2, 7, {"adefgh", "ilmnbcop", "qrstjkuvwx"}},
        {"column copy below it", 1, 2, 2, 4, true, true, 3, 1, {"abcdefgh", "ijklmnop", "bcqrstuvwx", "jk"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Open(rows);
        ASSERT_TRUE(m_ctrl.SetSelection(c.nFromRow, c.nFromCol, c.nToRow, c.nToCol, FALSE));
        m_ctrl.SetColumnSelection(c.bColumn);
        // The drop position stands for where the mouse was released.
        m_ctrl.SetDropPosition(c.nDropRow, c.nDropCol);
        EXPECT_TRUE(m_ctrl.DropSelection(c.bCopy));
        std::vector<std::string> expected;
        for (const std::string& row : c.expected)
        {
            // A CR LF in an expected row splits it in two, at the first break only.
            size_t nBreak = row.find("\r\n");
            expected.push_back(row.substr(0, nBreak));
            if (nBreak != std::string::npos)
                expected.push_back(row.substr(nBreak + 2));
        }
        EXPECT_EQ(Rows(), expected);
        // The undo step is named by whether the drop copied, and one Undo restores the rows.
        EXPECT_EQ(std::string(m_pBuffer->GetUndoHistory()->GetUndoText()), c.bCopy ? "Copy" : "Move");
        EXPECT_TRUE(m_ctrl.Undo(1));
        EXPECT_EQ(Rows(), rows);
        TearDown();
    }
}

TEST_F(EditCtrlTest, IndentOutdentAndCase)
{
    Open({"a", "b", "c", "d", "e"});
    // Rows 2 to 4 selected from column 1 of row 2 to column 1 of row 5.
    ASSERT_TRUE(m_ctrl.SetSelection(2, 1, 5, 1, FALSE));
    // The selection ends at column 1 of row 5, so row 5 is not indented.
    EXPECT_TRUE(m_ctrl.IndentSelection());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a", "\tb", "\tc", "\td", "e"}));
    EXPECT_EQ(std::string(m_pBuffer->GetUndoHistory()->GetUndoText()), "Indentation");
    EXPECT_TRUE(m_ctrl.Undo(1));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));

    TearDown();
    Open({"x", "  two", "\t\tthree", "none", "y"});
    ASSERT_TRUE(m_ctrl.SetSelection(2, 1, 5, 1, FALSE));
    // One level comes off each row: the two spaces, one of the two tabs; "none" has nothing to
    // remove and row 5 is outside.
    EXPECT_TRUE(m_ctrl.OutdentSelection());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"x", "two", "\tthree", "none", "y"}));
    EXPECT_EQ(std::string(m_pBuffer->GetUndoHistory()->GetUndoText()), "Decrease Indent");
    CXTPSyntaxEditRowCol start, end;
    ASSERT_TRUE(m_ctrl.GetSelection(start, end));
    EXPECT_EQ(start, CXTPSyntaxEditRowCol(2, 1));
    // The selection is kept after the outdent.
    EXPECT_EQ(end, CXTPSyntaxEditRowCol(5, 1));
    EXPECT_TRUE(m_ctrl.Undo(1));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"x", "  two", "\t\tthree", "none", "y"}));
    EXPECT_TRUE(m_ctrl.CanUndo() == FALSE);

    ASSERT_TRUE(m_ctrl.SetSelection(2, 3, 3, 5, FALSE));
    EXPECT_TRUE(m_ctrl.UppercaseSelection());
    EXPECT_EQ(Rows()[1], "  TWO");
    EXPECT_EQ(Rows()[2], "\t\tthree") << "row 3 up to display column 5 holds only a tab";
    EXPECT_EQ(std::string(m_pBuffer->GetUndoHistory()->GetUndoText()), "Change selection case");
    EXPECT_TRUE(m_ctrl.HasSelection());
}

TEST_F(EditCtrlTest, DeleteRowsOnTheLastRow)
{
    Open({"ab", "cd"});
    // Deleting the last row leaves an empty last row in its place.
    EXPECT_TRUE(m_ctrl.DeleteRows(2));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"ab", ""}));
    EXPECT_FALSE(m_ctrl.DeleteRows(2)) << "a lone empty last row stays";
    // Deleting row 1 then leaves a single empty row.
    EXPECT_TRUE(m_ctrl.DeleteRows(1));
    EXPECT_EQ(Rows(), (std::vector<std::string>{""}));
}

// A buffer of numbered rows with the fake schema's blocks.
class FoldTest : public EditCtrlTest
{
protected:
    void OpenRows(int nRows, int cx = 600, int cy = 400)
    {
        std::vector<std::string> rows;
        for (int i = 1; i <= nRows; ++i)
            rows.push_back(i % 10 == 0 ? "    block " + std::to_string(i) + " {" : "    row " + std::to_string(i));
        Open(rows, cx, cy);
        m_schema.m_pBuffer = m_pBuffer.get();
        // Attached after Open, because Open makes the buffer.
        m_pBuffer->GetParseEngine()->SetScreenSchema(&m_schema);
    }
    void TearDown() override
    {
        // Detached before the base class destroys the windows.
        if (m_pBuffer)
            m_pBuffer->GetParseEngine()->SetScreenSchema(nullptr);
        EditCtrlTest::TearDown();
    }
    CFakeScreenSchema m_schema;
};

TEST_F(FoldTest, CollapsedRowsAndScreenLinesAreInverse)
{
    OpenRows(100);
    m_schema.AddBlock(10, 13, 20, 4);
    m_schema.AddBlock(30, 13, 40, 4);
    m_schema.AddBlock(32, 4, 35, 4);  // nested
    m_schema.AddBlock(90, 13, 100, 4);
    // The nested block at 32 is collapsed before its outer one. Rows 11 to 20 and 31 to 40 are
    // hidden, leaving 80 of the 100 rows.
    m_ctrl.ToggleCollapse(10);
    m_ctrl.ToggleCollapse(32);
    m_ctrl.ToggleCollapse(30);
    EXPECT_EQ(m_ctrl.GetVisibleRowCount(), 100 - 10 - 10);
    EXPECT_EQ(m_ctrl.GetRowFromScreenLine(1, 10), 10);
    EXPECT_EQ(m_ctrl.GetRowFromScreenLine(1, 11), 21);
    EXPECT_EQ(std::string(m_ctrl.GetRowText(10)), "    block 10 ") << "cut at the block's start";
    // For several top rows, every row that is not hidden maps to its screen line and back to
    // itself.
    for (int nTop : {1, 5, 10, 21, 31, 45})
    {
        for (int nRow = nTop; nRow <= 100; ++nRow)
        {
            bool bHidden = (nRow > 10 && nRow <= 20) || (nRow > 30 && nRow <= 40);
            if (bHidden)
                continue;
            int nLine = m_ctrl.GetVisibleRowNumber(nTop, nRow);
            ASSERT_EQ(m_ctrl.GetRowFromScreenLine(nTop, nLine), nRow) << "top " << nTop << " row " << nRow;
        }
    }
    int nFlags = 0;
    EXPECT_TRUE(m_ctrl.GetRowFoldFlags(10, nFlags));
    EXPECT_EQ(nFlags, 1 | 32);
    EXPECT_TRUE(m_ctrl.GetRowFoldFlags(90, nFlags));
    EXPECT_EQ(nFlags, 2);
    EXPECT_TRUE(m_ctrl.GetRowFoldFlags(95, nFlags));
    EXPECT_EQ(nFlags, 16);
    EXPECT_TRUE(m_ctrl.GetRowFoldFlags(100, nFlags));
    EXPECT_EQ(nFlags, 4 | 16);

    // Up through a collapsed block skips its hidden rows.
    ::SetForegroundWindow(m_owner);
    m_ctrl.SetFocus();
    Pump();
    // From row 21, Up lands on row 10, the collapsed block's line.
    m_ctrl.SetCurPos(21, 3);
    Press(VK_UP);
    EXPECT_EQ(m_ctrl.GetCurRow(), 10);
    Press(VK_DOWN);
    EXPECT_EQ(m_ctrl.GetCurRow(), 21);

    // Rows inserted above move the marks before -950 goes out.
    m_ctrl.InsertString("new\r\n", 1, 1, FALSE, TRUE);
    EXPECT_TRUE(m_ctrl.HasMark(11, xtpEditLMT_Collapsed));
    EXPECT_FALSE(m_ctrl.HasMark(10, xtpEditLMT_Collapsed));
    m_ctrl.ExpandAll();
    // The insert made 101 rows, and all are shown after ExpandAll.
    EXPECT_EQ(m_ctrl.GetVisibleRowCount(), 101);
}

TEST_F(FoldTest, CollapseAllAndEnterOnACollapsedRowExpandsIt)
{
    OpenRows(50);
    m_schema.AddBlock(10, 14, 20, 4);
    m_schema.AddBlock(12, 4, 15, 4);
    m_schema.AddBlock(30, 14, 40, 4);
    m_ctrl.CollapseAll();
    EXPECT_TRUE(m_ctrl.HasMark(10, xtpEditLMT_Collapsed));
    EXPECT_TRUE(m_ctrl.HasMark(12, xtpEditLMT_Collapsed));
    EXPECT_TRUE(m_ctrl.HasMark(30, xtpEditLMT_Collapsed));
    // The outer blocks at 10 and 30 each hide ten rows, leaving 30 of 50; the nested block at 12
    // gets its mark as well.
    EXPECT_EQ(m_ctrl.GetVisibleRowCount(), 30);
    m_ctrl.SetCurPos(30, 3);
    ::SendMessageA(m_ctrl, WM_CHAR, '\r', 0);
    EXPECT_FALSE(m_ctrl.HasMark(30, xtpEditLMT_Collapsed));
}

TEST_F(FoldTest, BookmarksWrapAndTheCaretRowsMarkIsPassedOver)
{
    OpenRows(40);
    m_ctrl.ToggleBookmark(30);
    m_ctrl.SetCurPos(30, 1);
    // The only bookmark is on the caret's row, so Next has nowhere to go and stays.
    m_ctrl.NextBookmark();
    EXPECT_EQ(m_ctrl.GetCurRow(), 30) << "a single bookmark on the caret row";
    m_ctrl.ToggleBookmark(5);
    EXPECT_TRUE(m_ctrl.HasBookmarks());
    // From row 30, Next wraps round to row 5.
    m_ctrl.NextBookmark();
    EXPECT_EQ(m_ctrl.GetCurRow(), 5);
    m_ctrl.NextBookmark();
    EXPECT_EQ(m_ctrl.GetCurRow(), 30);
    m_ctrl.PrevBookmark();
    EXPECT_EQ(m_ctrl.GetCurRow(), 5);
    m_ctrl.PrevBookmark();
    EXPECT_EQ(m_ctrl.GetCurRow(), 30) << "wraps to the last";
}

TEST_F(FoldTest, TooltipTextOfALongBlock)
{
    OpenRows(450);
    m_schema.AddBlock(10, 13, 410, 4);
    m_ctrl.ToggleCollapse(10);
    CXTPSyntaxEditCollapsedBlock* pRecord = m_ctrl.GetCollapsedBlock(10);
    ASSERT_NE(pRecord, nullptr);
    // The tip text is limited to 150 lines although the block spans 400 rows.
    CString strText = m_ctrl.GetCollapsedText(pRecord, 150);
    int nLines = 1;
    // Lines are counted as CR LF pairs plus one.
    for (int i = 0; i + 1 < strText.GetLength(); ++i)
        nLines += strText[i] == '\r' && strText[i + 1] == '\n';
    EXPECT_EQ(nLines, 150);
    EXPECT_EQ(std::string(strText.Left(4)), "{\r\nr") << "the last row's indentation comes off";
}

// A tooltip whose work area is a monitor left or right of the first one.
class CTipOnMonitor : public CXTPSyntaxEditToolTipWnd
{
public:
    CRect m_rcWork;

protected:
    CRect GetWorkArea() const override { return m_rcWork; }
};

TEST(EditToolTipTest, WidthReachesTheWorkAreasRightEdge)
{
    struct Case
    {
        const char* label;
        CRect rcWork;
        int x;
        int nWidth;
    };
    // The width runs from the tip's x to ten pixels before the work area's right edge: 1280 - 1000
    // - 10 = 270, 0 + 500 - 10 = 490, 2560 - 2000 - 10 = 550.
    const std::vector<Case> cases = {
        {"first monitor", CRect(0, 0, 1280, 1024), 1000, 270},
        {"monitor on the left", CRect(-1280, 0, 0, 1024), -500, 490},
        {"monitor on the right", CRect(1280, 0, 2560, 1024), 2000, 550},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        CTipOnMonitor tip;
        tip.m_rcWork = c.rcWork;
        tip.SetTipPosition(CPoint(c.x, 10));
        EXPECT_EQ(tip.GetLayoutRect().Width(), c.nWidth);
    }
}

// Mouse input through the system at a client point of the window: one
// absolute move with the button flags. (SetCursorPos would let Wine take the
// modifier keys' state from the X server, dropping a SendInput ALT.)
INPUT MouseInput(CWnd* pWnd, CPoint point, DWORD dwFlags)
{
    // Client coordinates become screen coordinates when a window is given.
    if (pWnd)
        pWnd->ClientToScreen(&point);
    int cxScreen = ::GetSystemMetrics(SM_CXSCREEN), cyScreen = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // Absolute input uses 0 to 65535 across the screen, rounded up so the point maps back to the
    // same pixel. With 1024 pixels, x = 512 gives (512 * 65535 + 1022) / 1023 = 32800, which maps
    // back to 512.
    in.mi.dx = (point.x * 65535 + (cxScreen - 2)) / (cxScreen - 1);
    in.mi.dy = (point.y * 65535 + (cyScreen - 2)) / (cyScreen - 1);
    in.mi.dwFlags = dwFlags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return in;
}

void MouseAt(CWnd& wnd, CPoint point, DWORD dwFlags = 0)
{
    // One event, then a pump so the control has handled it before the next.
    INPUT in = MouseInput(&wnd, point, dwFlags);
    ::SendInput(1, &in, sizeof(INPUT));
    Pump();
}

class MouseTest : public EditCtrlTest
{
protected:
    CPoint CellPoint(int nRow, int nCol)
    {
        // One pixel into the cell, at the middle of the row's screen line. The line comes from
        // GetVisibleRowNumber, so collapsed rows are accounted for.
        return CPoint(m_ctrl.GetTextLeft() + (nCol - m_ctrl.GetFirstVisibleColumn()) * m_ctrl.GetCharWidth() + 1,
                      (m_ctrl.GetVisibleRowNumber(m_ctrl.GetTopRow(), nRow) - 1) * m_ctrl.GetRowHeight() +
                          m_ctrl.GetRowHeight() / 2);
    }
    void Click(CPoint point)
    {
        MouseAt(m_ctrl, point, MOUSEEVENTF_LEFTDOWN);
        MouseAt(m_ctrl, point, MOUSEEVENTF_LEFTUP);
    }
    void Focus()
    {
        ::SetForegroundWindow(m_owner);
        m_ctrl.SetFocus();
        Pump();
    }
};

TEST_F(MouseTest, WordRowAndColumnSelections)
{
    Open({"alpha beta(gamma)", "second row", "third"});
    Focus();
    // Double click on a word.
    MouseAt(m_ctrl, CellPoint(1, 8), MOUSEEVENTF_LEFTDOWN);
    MouseAt(m_ctrl, CellPoint(1, 8), MOUSEEVENTF_LEFTUP);
    MouseAt(m_ctrl, CellPoint(1, 8), MOUSEEVENTF_LEFTDOWN);
    MouseAt(m_ctrl, CellPoint(1, 8), MOUSEEVENTF_LEFTUP);
    CString strText;
    m_ctrl.GetSelectionText(strText);
    EXPECT_EQ(std::string(strText), "beta");

    // A click on the selected text without a move clears it.
    Click(CellPoint(1, 8));
    EXPECT_FALSE(m_ctrl.HasSelection());
    EXPECT_EQ(Rows()[0], "alpha beta(gamma)");

    // A press in the line-number column selects the whole row.
    Click(CPoint(m_ctrl.GetSelMarginWidth() + 2, CellPoint(2, 1).y));
    m_ctrl.GetSelectionText(strText);
    EXPECT_EQ(std::string(strText), "second row\r\n");

    // ALT and a drag past the short rows' ends: a column block.
    SendKey(VK_MENU, 0);
    // Checks ALT is registered as down before the drag.
    EXPECT_LT(::GetKeyState(VK_MENU), 0);
    MouseAt(m_ctrl, CellPoint(1, 3), MOUSEEVENTF_LEFTDOWN);
    MouseAt(m_ctrl, CellPoint(3, 14), MOUSEEVENTF_MOVE);
    MouseAt(m_ctrl, CellPoint(3, 14), MOUSEEVENTF_LEFTUP);
    SendKey(VK_MENU, KEYEVENTF_KEYUP);
    EXPECT_TRUE(m_ctrl.IsColumnSelection());
    m_ctrl.GetSelectionText(strText);
    // Columns 3 to 13 of each row, padded past the short rows' ends: "pha beta(ga", "cond row   ",
    // "ird        ".
    EXPECT_EQ(std::string(strText), "pha beta(ga\r\ncond row   \r\nird        \r\n");
}

TEST_F(MouseTest, DragMovesTheSelectionWhereThePointerIs)
{
    Open({"abcdefgh", "ijkl"});
    Focus();
    ASSERT_TRUE(m_ctrl.SetSelection(1, 2, 1, 4, FALSE));
    // Pressed inside the selection, moved and released: the drag moves "bc" to row 2, column 3, as
    // one undo step.
    MouseAt(m_ctrl, CellPoint(1, 2), MOUSEEVENTF_LEFTDOWN);
    MouseAt(m_ctrl, CellPoint(2, 3), MOUSEEVENTF_MOVE);
    MouseAt(m_ctrl, CellPoint(2, 3), MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"adefgh", "ijbckl"}));
    EXPECT_TRUE(m_ctrl.Undo(1));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"abcdefgh", "ijkl"}));
}

TEST_F(MouseTest, RightDragMenuCancelChangesNothing)
{
    Open({"abcdefgh", "ijkl"});
    Focus();
    ASSERT_TRUE(m_ctrl.SetSelection(1, 2, 1, 4, FALSE));
    m_ctrl.m_nMenuAnswer = IDCANCEL;
    MouseAt(m_ctrl, CellPoint(1, 2), MOUSEEVENTF_RIGHTDOWN);
    MouseAt(m_ctrl, CellPoint(2, 3), MOUSEEVENTF_MOVE);
    MouseAt(m_ctrl, CellPoint(2, 3), MOUSEEVENTF_RIGHTUP);
    // The cancelled right drag showed one menu and left no undo step.
    EXPECT_EQ(m_ctrl.m_nMenus, 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"abcdefgh", "ijkl"}));
    EXPECT_FALSE(m_ctrl.CanUndo());

    // Copy Here leaves the source in place and puts the copy at the pointer.
    m_ctrl.m_nMenuAnswer = XTP_ID_EDIT_COPY_HERE;
    MouseAt(m_ctrl, CellPoint(1, 2), MOUSEEVENTF_RIGHTDOWN);
    MouseAt(m_ctrl, CellPoint(2, 3), MOUSEEVENTF_MOVE);
    MouseAt(m_ctrl, CellPoint(2, 3), MOUSEEVENTF_RIGHTUP);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"abcdefgh", "ijbckl"}));
}

TEST_F(MouseTest, AutoScrollBelowTheWindowStopsAtTheLastRow)
{
    std::vector<std::string> rows(60, "text");
    Open(rows, 400, 200);
    Focus();
    MouseAt(m_ctrl, CellPoint(2, 2), MOUSEEVENTF_LEFTDOWN);
    MouseAt(m_ctrl, CellPoint(3, 3), MOUSEEVENTF_MOVE);
    // With the button held below the window, auto-scroll begins.
    MouseAt(m_ctrl, CPoint(100, 260), MOUSEEVENTF_MOVE);  // below the window, button held
    int nPage = m_ctrl.GetRowsPerPage();
    int nTop = m_ctrl.GetTopRow();
    ::SendMessageA(m_ctrl, WM_TIMER, 100, 0);
    // One step puts the caret past the page's bottom, never past row 60, and moves the top row by
    // at most three.
    EXPECT_EQ(m_ctrl.GetCurRow(), std::min(60, nTop + nPage + 2));
    EXPECT_LE(m_ctrl.GetTopRow() - nTop, 3);
    for (int i = 0; i < 40; ++i)
        ::SendMessageA(m_ctrl, WM_TIMER, 100, 0);
    EXPECT_EQ(m_ctrl.GetCurRow(), 60);
    // Scrolling stops where the last page fits: 60 - page + 1.
    EXPECT_EQ(m_ctrl.GetTopRow(), 60 - nPage + 1);
    MouseAt(m_ctrl, CPoint(100, 260), MOUSEEVENTF_LEFTUP);
    CXTPSyntaxEditRowCol start, end;
    ASSERT_TRUE(m_ctrl.GetSelection(start, end));
    EXPECT_EQ(start, CXTPSyntaxEditRowCol(2, 2));
    EXPECT_EQ(end.nLine, 60);
}

TEST_F(MouseTest, WheelAndThumbReachTheEndOf100000Rows)
{
    std::string text;
    for (int i = 1; i <= 100000; ++i)
        text += "row " + std::to_string(i) + (i < 100000 ? "\r\n" : "");
    Open({}, 400, 300);
    m_ctrl.InsertString(text.c_str(), 1, 1, FALSE, TRUE);
    m_ctrl.SetCurPos(1, 1);
    Focus();
    MouseAt(m_ctrl, CPoint(100, 100));
    SendWheelDown();
    Pump();
    // One notch scrolls four rows, from 1 to 5.
    EXPECT_EQ(m_ctrl.GetTopRow(), 5);

    // Drag the bar's thumb to the bottom.
    SCROLLBARINFO sbi = {};
    sbi.cbSize = sizeof(sbi);
    ASSERT_TRUE(::GetScrollBarInfo(m_ctrl, OBJID_VSCROLL, &sbi));
    // The middle of the thumb, in screen coordinates.
    CPoint ptThumb(sbi.rcScrollBar.left + (sbi.rcScrollBar.right - sbi.rcScrollBar.left) / 2,
                   sbi.rcScrollBar.top + (sbi.xyThumbTop + sbi.xyThumbBottom) / 2);
    // The bar tracks the thumb in a modal loop of its own: the press, the
    // moves and the release go in as one batch before it runs.
    std::vector<INPUT> inputs = {MouseInput(nullptr, ptThumb, 0), MouseInput(nullptr, ptThumb, MOUSEEVENTF_LEFTDOWN)};
    // Moves down the bar in 10-pixel steps, then to its last pixel.
    for (int y = ptThumb.y; y < sbi.rcScrollBar.bottom; y += 10)
        inputs.push_back(MouseInput(nullptr, CPoint(ptThumb.x, y), 0));
    CPoint ptEnd(ptThumb.x, sbi.rcScrollBar.bottom - 1);
    inputs.push_back(MouseInput(nullptr, ptEnd, 0));
    inputs.push_back(MouseInput(nullptr, ptEnd, MOUSEEVENTF_LEFTUP));
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Pump();
    // The thumb at the bottom shows the last page.
    EXPECT_EQ(m_ctrl.GetTopRow(), 100000 - m_ctrl.GetRowsPerPage() + 1);
}

TEST_F(MouseTest, KeysWorkAfterTheCaptureWasTakenMidDrag)
{
    Open({"abcdefgh", "ijkl"});
    Focus();
    MouseAt(m_ctrl, CellPoint(1, 2), MOUSEEVENTF_LEFTDOWN);
    MouseAt(m_ctrl, CellPoint(1, 5), MOUSEEVENTF_MOVE);
    // The drag has started and the control holds its mouse state.
    ASSERT_TRUE(m_ctrl.IsMouseBusy());
    ::SetCapture(m_owner);  // another window takes the capture
    Pump();
    // Losing the capture ends the control's drag state.
    EXPECT_FALSE(m_ctrl.IsMouseBusy());
    ::ReleaseCapture();
    MouseAt(m_ctrl, CellPoint(1, 5), MOUSEEVENTF_LEFTUP);
    m_ctrl.SetFocus();
    Pump();
    m_ctrl.SetCurPos(2, 5);
    // Keys type again after the lost drag.
    Press('Z');
    EXPECT_EQ(Rows()[1], "ijklz");
}

// The rows a screen parse covers: from the row a page and one row on, but
// not into a cached range after it and not past a collapsed row on screen;
// a range shorter than half of that starts a page and one row earlier,
// after the cached range before it.
TEST_F(FoldTest, ScreenParseRangeStopsAtCachedRangesAndCollapsedRows)
{
    OpenRows(100, 600, 400);
    const int P = m_ctrl.GetRowsPerPage();
    // The page must be longer than 20 rows so the cases' rows fit within it.
    ASSERT_GT(P, 20);
    struct Case
    {
        const char* label;
        int nTopRow;                 // the paint that finds the collapsed rows
        std::vector<int> collapsed;  // rows whose blocks are collapsed
        std::vector<int> cached;     // rows asked for first, each filling the cache
        int nRow;
        std::pair<int, int> parsed;
    } const cases[] = {
        {"nothing cached or collapsed", 1, {}, {}, 5, {5, 5 + P + 1}},
        {"a cached range after the row", 1, {}, {20}, 5, {5, 19}},
        {"a collapsed row after the row", 1, {10}, {}, 5, {1, 10}},
        {"the row collapsed itself", 1, {10}, {}, 10, {1, 10}},
        {"a collapsed row after, a cached range before", 30, {40}, {1}, 35, {P + 3, 40}},
        {"a collapsed row beyond the page", 1, {50}, {}, 5, {5, 5 + P + 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Each case resets folding and the blocks at rows 10, 40 and 50, each running five rows
        // on.
        m_ctrl.ExpandAll();
        m_schema.m_blocks.clear();
        for (int nRow : {10, 40, 50})
            m_schema.AddBlock(nRow, 13, nRow + 5, 4);
        for (int nRow : c.collapsed)
            m_ctrl.ToggleCollapse(nRow);
        ASSERT_TRUE(m_ctrl.SetTopRow(c.nTopRow));
        // The paint lets the control find collapsed rows on screen; the cache is then emptied, so
        // only the case's own requests fill it.
        Capture();
        m_ctrl.EmptyScreenCache();
        for (int nRow : c.cached)
            m_ctrl.GetScreenBlock(nRow);
        m_ctrl.GetScreenBlock(c.nRow);
        // The fake schema records the rows of the last screen parse it ran.
        EXPECT_EQ(m_schema.m_lastScreenParse, c.parsed);
    }
}

// The bars after a size (20 rows by 50 columns of text area) and a wheel
// turn: screen lines from 1 to the rows not hidden, a page of rows, the top
// row's line; columns from 0 to the widest row ("    block 100 {": 15, or
// "    block 10 {": 14). A bar's page is never more than its range.
TEST_F(FoldTest, ScrollBarsFollowASizeAndTheWheel)
{
    struct Case
    {
        const char* label;
        int nRows;
        int nCollapsed;      // the row whose block (to 10 rows on) is collapsed; 0: none
        int nNotches;        // wheel turns down, four rows each
        bool bHorzBar;       // "HScrollBar"
        int nVertMax, nVertPage, nVertPos;
        bool bVertShown;
        int nHorzMax, nHorzPage;
        int nTopRow;
    };
    // The bars' sizes are added to the window, so its text area is exactly 20 rows by 50 columns.
    const int nBarWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    const int nBarHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    // Row height and character width are measured once on a one-row control, which is then closed.
    OpenRows(1);
    const int nRowHeight = m_ctrl.GetRowHeight();
    const int nCharWidth = m_ctrl.GetCharWidth();
    TearDown();
    const Case cases[] = {
        {"100 rows", 100, 0, 0, true, 100, 20, 1, true, 15, 16, 1},
        {"11 rows hidden", 100, 40, 0, true, 89, 20, 1, true, 15, 16, 1},
        {"a wheel turn", 100, 0, 1, true, 100, 20, 5, true, 15, 16, 5},
        // Lines 1 and 2 are rows 1 and 2, then 14, 15 and 16.
        {"a wheel turn past a collapsed block", 100, 2, 1, true, 89, 20, 5, true, 15, 16, 16},
        {"every row fits", 15, 0, 0, true, 15, 15, 1, false, 14, 15, 1},
        {"no horizontal bar", 100, 0, 0, false, 100, 20 + nBarHeight / nRowHeight, 1, true, -1, -1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        OpenRows(c.nRows);
        m_ctrl.SetScrollBars(c.bHorzBar, TRUE);
        if (c.nCollapsed)
        {
            m_schema.AddBlock(c.nCollapsed, 13, c.nCollapsed + 11, 4);
            m_ctrl.ToggleCollapse(c.nCollapsed);
        }
        m_ctrl.SetCurPos(1, 1);
        ::MoveWindow(m_ctrl, 0, 0, m_ctrl.GetTextLeft() + 50 * nCharWidth + nBarWidth, 20 * nRowHeight + nBarHeight,
                     TRUE);
        Pump();
        CRect rc;
        m_ctrl.GetWindowRect(rc);
        ::SetCursorPos(rc.CenterPoint().x, rc.CenterPoint().y);
        for (int i = 0; i < c.nNotches; ++i)
        {
            SendWheelDown();
            Pump();
        }
        EXPECT_EQ(m_ctrl.GetTopRow(), c.nTopRow);
        SCROLLINFO vert = {sizeof(vert), SIF_ALL, 0, 0, 0, 0, 0};
        ASSERT_TRUE(::GetScrollInfo(m_ctrl, SB_VERT, &vert));
        EXPECT_EQ(vert.nMin, 1);
        EXPECT_EQ(vert.nMax, c.nVertMax);
        EXPECT_EQ(static_cast<int>(vert.nPage), c.nVertPage);
        EXPECT_EQ(vert.nPos, c.nVertPos);
        EXPECT_EQ((m_ctrl.GetStyle() & WS_VSCROLL) != 0, c.bVertShown);
        EXPECT_EQ((m_ctrl.GetStyle() & WS_HSCROLL) != 0, c.bHorzBar);
        if (c.bHorzBar)
        {
            SCROLLINFO horz = {sizeof(horz), SIF_ALL, 0, 0, 0, 0, 0};
            ASSERT_TRUE(::GetScrollInfo(m_ctrl, SB_HORZ, &horz));
            EXPECT_EQ(horz.nMin, 0);
            EXPECT_EQ(horz.nMax, c.nHorzMax);
            EXPECT_EQ(static_cast<int>(horz.nPage), c.nHorzPage);
            EXPECT_EQ(horz.nPos, 0);
        }
        TearDown();
    }
}

// The wheel and ScrollBy move the view; ScrollBy's columns move the caret.
TEST_F(EditCtrlTest, ScrollByMovesTheCaretColumnAndTheViewByRows)
{
    Open(std::vector<std::string>(100, "abcdefghijklmnopqrstuvwxyz"));
    m_ctrl.SetCurPos(3, 5);
    m_owner.m_notes.clear();
    // Ten rows down moves the top row from 1 to 11, while the caret stays on row 3.
    m_ctrl.ScrollBy(10, 0);
    EXPECT_EQ(m_ctrl.GetTopRow(), 11);
    EXPECT_EQ(m_ctrl.GetCurRow(), 3) << "the caret is not kept inside";
    EXPECT_EQ(m_ctrl.GetCurCol(), 5);
    // Six columns move the caret from 5 to 11, and the view stays put.
    m_ctrl.ScrollBy(0, 6);
    EXPECT_EQ(m_ctrl.GetTopRow(), 11);
    EXPECT_EQ(m_ctrl.GetCurCol(), 11);
    EXPECT_EQ(m_ctrl.GetFirstVisibleColumn(), 1) << "the view stays";
    // Four rows up brings the top to 7; twenty columns left stop the caret at column 1.
    m_ctrl.ScrollBy(-4, -20);
    EXPECT_EQ(m_ctrl.GetTopRow(), 7);
    EXPECT_EQ(m_ctrl.GetCurCol(), 1);
    // One scroll-position note for each of the three calls.
    EXPECT_EQ(m_owner.Notes({XTP_EDIT_NM_UPDATESCROLLPOS}),
              (std::vector<Note>{{XTP_EDIT_NM_UPDATESCROLLPOS, 1}, {XTP_EDIT_NM_UPDATESCROLLPOS, 2},
                                 {XTP_EDIT_NM_UPDATESCROLLPOS, 3}}));
}

// Pages of rows of the text font's height plus one, one row short of the
// page; the rows hidden by a collapsed block take no room.
TEST_F(FoldTest, PrintPageCount)
{
    OpenRows(100);
    CClientDC dc(nullptr);
    CFont* pOld = dc.SelectObject(GetSyntaxEditDrawManager()->GetTextFont());
    TEXTMETRICA tm{};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(pOld);
    const int r = tm.tmHeight + 1;
    // One row short of the page: 11 rows of height fit ten, and 100 rows make 10 pages.
    m_ctrl.SetPrintPageSize(850, r * 11);  // ten rows a page
    EXPECT_EQ(m_ctrl.GetPrintPageCount(), 10);
    m_ctrl.SetPrintPageSize(850, r * 12 - 1);  // still ten
    EXPECT_EQ(m_ctrl.GetPrintPageCount(), 10);
    // Eleven rows a page still need ten pages, since 100 / 11 rounds up to 10.
    m_ctrl.SetPrintPageSize(850, r * 12);  // eleven
    EXPECT_EQ(m_ctrl.GetPrintPageCount(), 10);
    // Seven rows a page: 100 / 7 rounds up to 15.
    m_ctrl.SetPrintPageSize(850, r * 8);  // seven
    EXPECT_EQ(m_ctrl.GetPrintPageCount(), 15);
    // Rows 11 to 20 hidden: 90 rows in pages of ten.
    m_schema.AddBlock(10, 13, 20, 4);
    m_ctrl.ToggleCollapse(10);
    m_ctrl.SetPrintPageSize(850, r * 11);
    // Rows 11 to 20 take no room, so 90 rows in pages of ten make 9.
    EXPECT_EQ(m_ctrl.GetPrintPageCount(), 9);
}

// Three pages of ten rows over a block of rows 5 to 14 collapsed: the
// numbers each page prints, and row 5 cut where the block starts.
TEST_F(FoldTest, PrintedPagesSkipHiddenRowsAndCutCollapsedOnes)
{
    OpenRows(39);
    m_schema.AddBlock(5, 6, 14, 4);
    // Rows 6 to 14 are hidden, leaving 30 rows: three pages of ten.
    m_ctrl.ToggleCollapse(5);
    HDC hScreen = ::GetDC(nullptr);
    // Each page is recorded into an enhanced metafile with the DC marked as printing. Page 0 only
    // measures the font, sets the page size and checks the count; the other pages draw that page.
    auto printPage = [&](int nPage) {
        CDC dc;
        dc.Attach(::CreateEnhMetaFileA(hScreen, nullptr, nullptr, nullptr));
        dc.m_bPrinting = TRUE;
        if (nPage == 0)
        {
            CFont* pOld = dc.SelectObject(GetSyntaxEditDrawManager()->GetTextFont());
            TEXTMETRICA tm{};
            dc.GetTextMetrics(&tm);
            dc.SelectObject(pOld);
            // Eleven rows of height, so ten rows a page.
            m_ctrl.SetPrintPageSize(600, (tm.tmHeight + 1) * 11);
            EXPECT_EQ(m_ctrl.GetPrintPageCount(&dc), 3);
        }
        else
        {
            m_ctrl.SetPrintPage(nPage);
            m_ctrl.Draw(&dc);
        }
        HENHMETAFILE hMeta = ::CloseEnhMetaFile(dc.Detach());
        std::vector<std::string> texts = MetafileTexts(hMeta);
        ::DeleteEnhMetaFile(hMeta);
        return texts;
    };
    printPage(0);
    std::vector<std::vector<int>> numbers;
    std::string strRow5;
    for (int nPage = 1; nPage <= 3; ++nPage)
    {
        numbers.emplace_back();
        // Each row: its number, then its text (fills draw empty texts).
        std::vector<std::string> texts = printPage(nPage);
        // Empty texts from fills are removed, so each number is followed by its row's text.
        texts.erase(std::remove(texts.begin(), texts.end(), std::string()), texts.end());
        for (size_t i = 0; i < texts.size(); ++i)
        {
            // Only texts made entirely of digits are taken as row numbers.
            if (texts[i].find_first_not_of("0123456789") != std::string::npos)
                continue;
            numbers.back().push_back(std::stoi(texts[i]));
            if (texts[i] == "5" && i + 1 < texts.size())
                strRow5 = texts[i + 1];
        }
    }
    ::ReleaseDC(nullptr, hScreen);
    // Page 1 prints rows 1 to 5, then 15 to 19, skipping the hidden 6 to 14.
    EXPECT_EQ(numbers[0], (std::vector<int>{1, 2, 3, 4, 5, 15, 16, 17, 18, 19}));
    EXPECT_EQ(numbers[1], (std::vector<int>{20, 21, 22, 23, 24, 25, 26, 27, 28, 29}));
    EXPECT_EQ(numbers[2], (std::vector<int>{30, 31, 32, 33, 34, 35, 36, 37, 38, 39}));
    EXPECT_EQ(strRow5, "    ro") << "cut at the block's start";
    EXPECT_EQ(m_ctrl.GetTopRow(), 1) << "the view's top row is kept";
}

TEST_F(FoldTest, GlyphBookmarkAndBoxPixelsAndAPicture)
{
    OpenRows(60, 640, 420);
    m_schema.AddBlock(10, 13, 20, 4, "{...}");
    m_schema.AddBlock(30, 13, 34, 4, "{...}");
    m_ctrl.ToggleCollapse(10);
    m_ctrl.ToggleBookmark(5);
    m_ctrl.ToggleBreakpoint(7);
    auto pCapture = Capture();
    CXTPSyntaxEditDrawManager* pManager = GetSyntaxEditDrawManager();
    CXTPSyntaxEditCollapsedBlock* pRecord = m_ctrl.GetCollapsedBlock(10);
    ASSERT_NE(pRecord, nullptr);
    // The record's rectangle is relative to the text area, so it is moved by the text's left edge
    // into client coordinates.
    CRect rcBox = pRecord->rcCollapsed;
    rcBox.OffsetRect(m_ctrl.GetTextLeft(), 0);
    EXPECT_EQ(rcBox.top / m_ctrl.GetRowHeight(), 9) << "the box sits on row 10's line";
    // "{...}": five cells and three pixels for the outline.
    EXPECT_EQ(rcBox.Width(), 5 * m_ctrl.GetCharWidth() + 3);
    // Row 10 is "    block 10 {" cut before its brace: the box follows 13 cells.
    EXPECT_EQ(rcBox.left - m_ctrl.GetTextLeft(), 13 * m_ctrl.GetCharWidth());
    // The shadow must differ from the text colour so the pixel counts below can tell them apart.
    COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
    ASSERT_NE(clrShadow, pManager->GetColorText());
    EXPECT_EQ(pCapture->Pixel(rcBox.left, rcBox.top + 2), clrShadow) << "box outline, left";
    EXPECT_EQ(pCapture->Pixel(rcBox.right - 1, rcBox.top + 2), clrShadow) << "box outline, right";
    EXPECT_EQ(pCapture->Pixel(rcBox.left + 2, rcBox.bottom), clrShadow) << "box outline, bottom";
    // Pixels inside the outline: those of the collapsed text and those of the back colour.
    int nTextPixels = 0, nBackPixels = 0;
    for (int y = rcBox.top + 1; y < rcBox.bottom; ++y)
    {
        for (int x = rcBox.left + 1; x < rcBox.right - 1; ++x)
        {
            nTextPixels += pCapture->Pixel(x, y) == clrShadow;
            nBackPixels += pCapture->Pixel(x, y) == pManager->GetColorBack();
        }
    }
    EXPECT_GT(nTextPixels, 0) << "the collapsed text in the shadow colour";
    EXPECT_GT(nBackPixels, nTextPixels) << "on the back colour";
    EXPECT_EQ(pCapture->Pixel(rcBox.left + 1, rcBox.bottom - 1), pManager->GetColorBack()) << "box inside";
    // Row 21 follows on the next screen line.
    EXPECT_EQ(m_ctrl.GetRowFromScreenLine(1, 11), 21);

    // The fold glyphs differ between a collapsed and an open start, and the
    // bookmark row's margin differs from a plain row's.
    int xFold = m_ctrl.GetSelMarginWidth() + m_ctrl.GetLineNumberWidth() + m_ctrl.GetFoldButtonSize() / 2;
    // A band nine pixels wide around x, over one screen line.
    auto Sample = [&](int nLine, int x) {
        std::vector<COLORREF> pixels;
        for (int y = (nLine - 1) * m_ctrl.GetRowHeight(); y < nLine * m_ctrl.GetRowHeight(); ++y)
            for (int dx = -4; dx <= 4; ++dx)
                pixels.push_back(pCapture->Pixel(x + dx, y));
        return pixels;
    };
    int nLine30 = m_ctrl.GetVisibleRowNumber(1, 30);
    EXPECT_NE(Sample(10, xFold), Sample(nLine30, xFold)) << "collapsed and open fold glyphs";
    EXPECT_NE(Sample(5, 10), Sample(4, 10)) << "bookmark glyph";

    // The tooltip over the box.
    ::SetForegroundWindow(m_owner);
    CPoint ptBox = rcBox.CenterPoint();
    MouseAt(m_ctrl, ptBox);
    ::SendMessageA(m_ctrl, WM_MOUSEMOVE, 0, MAKELPARAM(ptBox.x, ptBox.y));
    Pump();
    CXTPSyntaxEditToolTipWnd* pTip = m_ctrl.GetToolTip();
    EXPECT_TRUE(pTip->IsWindowVisible());
    EXPECT_EQ(std::string(pTip->GetTipText().Left(1)), "{");
    // The earlier capture is written, without the tooltip.
    EXPECT_TRUE(pCapture->WritePng(LANTROVE_PICTURE_DIR "/syntaxedit-collapsed-blocks.png"));

    // The screen with the tooltip over it, for review.
    CRect rcOwner;
    m_owner.GetWindowRect(rcOwner);
    CRect rcTip;
    pTip->GetWindowRect(rcTip);
    CRect rcAll;
    rcAll.UnionRect(rcOwner, rcTip);
    // The screen copy spans both the owner and the tooltip.
    CCapture screen(rcAll.Width(), rcAll.Height());
    HDC hScreen = ::GetDC(nullptr);
    ::BitBlt(screen.DC()->GetSafeHdc(), 0, 0, rcAll.Width(), rcAll.Height(), hScreen, rcAll.left, rcAll.top,
             SRCCOPY);
    ::ReleaseDC(nullptr, hScreen);
    EXPECT_TRUE(screen.WritePng(LANTROVE_PICTURE_DIR "/syntaxedit-collapsed-tooltip.png"));
    pTip->Hide();
}
}  // namespace

TEST_F(FoldTest, LongOperationsRunUnderTheWaitCursor)
{
    OpenRows(60);
    m_schema.AddBlock(10, 13, 20, 4);
    // System cursor handles; the checks compare handles.
    const HCURSOR hWait = ::LoadCursorA(nullptr, IDC_WAIT);
    const HCURSOR hArrow = ::LoadCursorA(nullptr, IDC_ARROW);
    const int kUpdate = XTP_EDIT_NM_UPDATESCROLLPOS;
    struct Case
    {
        const char* name;
        std::function<BOOL()> run;
        int nSeenAt;  // the owner's notification that looks; 0: the selection's reading
    };
    // Copy is observed through the selection reading recorded by CTestEditCtrl; the other cases
    // through the cursor the owner logged at the named notification.
    const std::vector<Case> cases = {
        {"Copy", [this] { return m_ctrl.SetSelection(1, 1, 3, 2, FALSE) && m_ctrl.Copy(); }, 0},
        {"Paste", [this] { return m_ctrl.Paste(); }, kChanging},
        {"Undo", [this] { return m_ctrl.Undo(1); }, kChanged},
        {"CollapseAll", [this] {
             m_ctrl.CollapseAll();
             return m_ctrl.HasMark(10, xtpEditLMT_Collapsed);
         }, kUpdate},
        {"ExpandAll", [this] {
             m_ctrl.ExpandAll();
             return !m_ctrl.HasMark(10, xtpEditLMT_Collapsed);
         }, kUpdate},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ::SetCursor(hArrow);
        m_owner.m_notes.clear();
        m_owner.m_cursors.clear();
        m_ctrl.m_estimateCursors.clear();
        ASSERT_TRUE(c.run());
        std::vector<HCURSOR> seen = m_ctrl.m_estimateCursors;
        if (c.nSeenAt)
        {
            seen.clear();
            for (size_t i = 0; i < m_owner.m_notes.size(); ++i)
            {
                if (m_owner.m_notes[i].nCode == c.nSeenAt)
                    seen.push_back(m_owner.m_cursors[i]);
            }
        }
        // A case with nothing observed fails, rather than passing with no checks.
        ASSERT_FALSE(seen.empty());
        for (HCURSOR hSeen : seen)
            EXPECT_EQ(hSeen, hWait);
        EXPECT_EQ(::GetCursor(), hArrow) << "the cursor comes back";
    }
}

TEST_F(EditCtrlTest, DeactivatingOrHidingMarksAllRowsForRedrawing)
{
    Open({"a", "b", "c"});
    // A visible control repaints at once on activation, which redraws all
    // rows anyway: the activation cases run hidden.
    struct Case
    {
        const char* name;
        bool bVisibleBefore;
        std::function<void()> act;
        int nRedrawRow;
    } cases[] = {
        {"deactivated", false, [this] { ::SendMessageA(m_ctrl, WM_ACTIVATE, WA_INACTIVE, 0); }, -1},
        {"activated", false, [this] { ::SendMessageA(m_ctrl, WM_ACTIVATE, WA_ACTIVE, 0); }, 2},
        {"hidden", true, [this] { m_ctrl.ShowWindow(SW_HIDE); }, -1},
        {"shown", false, [this] { m_ctrl.ShowWindow(SW_SHOW); }, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Visibility is set and pumped first, so the show or hide's own painting has run before
        // the row is marked.
        m_ctrl.ShowWindow(c.bVisibleBefore ? SW_SHOW : SW_HIDE);
        Pump();
        // Marks row 2 for redraw; a result of -1 afterwards means all rows are marked.
        ASSERT_TRUE(m_ctrl.SetRedrawRow(2));
        c.act();
        EXPECT_EQ(m_ctrl.GetRedrawRow(), c.nRedrawRow);
    }
}

TEST_F(FoldTest, APaintRefreshesCollapsedRecordsFromTheSchema)
{
    OpenRows(60);
    m_schema.AddBlock(10, 13, 20, 4);
    m_ctrl.ToggleCollapse(10);
    int nHidden = 0;
    ASSERT_TRUE(m_ctrl.GetCollapsedRowCount(10, nHidden));
    ASSERT_EQ(nHidden, 10);
    auto paint = [this] {
        // Invalidate and UpdateWindow paint at once, before the checks.
        m_ctrl.Invalidate(FALSE);
        m_ctrl.UpdateWindow();
    };
    auto vertMax = [this] {
        SCROLLINFO si = {sizeof(si), SIF_RANGE, 0, 0, 0, 0, 0};
        ::GetScrollInfo(m_ctrl, SB_VERT, &si);
        return si.nMax;
    };

    // Text typed inside the block moved its end: the next paint takes it.
    m_schema.m_blocks[0].nEndRow = 25;
    paint();
    ASSERT_TRUE(m_ctrl.GetCollapsedRowCount(10, nHidden));
    EXPECT_EQ(nHidden, 15);
    EXPECT_EQ(m_ctrl.GetVisibleRowCount(), 45);
    EXPECT_EQ(m_ctrl.GetRowFromScreenLine(1, 11), 26);
    EXPECT_EQ(vertMax(), 45) << "the scroll bar counts the rows now hidden";

    // A "Collapsed" mark set without a record gets one from the block.
    m_schema.AddBlock(30, 13, 34, 4);
    m_pBuffer->GetLineMarksManager()->SetMark(30, xtpEditLMT_Collapsed);
    // Setting the mark alone hides nothing until the next paint.
    EXPECT_EQ(m_ctrl.GetVisibleRowCount(), 45);
    paint();
    ASSERT_TRUE(m_ctrl.GetCollapsedRowCount(30, nHidden));
    EXPECT_EQ(nHidden, 4);
    EXPECT_EQ(m_ctrl.GetVisibleRowCount(), 41);

    // Of two blocks that start on one row, the paint keeps the collapsed one.
    m_schema.AddBlock(50, 4, 58, 4);
    m_schema.AddBlock(50, 13, 52, 4);
    m_pBuffer->GetLineMarksManager()->SetMark(50, xtpEditLMT_Collapsed);
    CXTPSyntaxEditFoldBlock inner;
    inner.Copy(m_schema.m_blocks.back());
    m_ctrl.ExpandAll();
    m_ctrl.ToggleCollapse(50);
    ASSERT_NE(m_ctrl.GetCollapsedBlock(50), nullptr);
    int nStartCol = m_ctrl.GetCollapsedBlock(50)->block.nStartCol;
    // Row 50 is on screen during the paint.
    m_ctrl.SetTopRow(45);
    paint();
    ASSERT_NE(m_ctrl.GetCollapsedBlock(50), nullptr);
    // The paint kept the start column the record had after the toggle.
    EXPECT_EQ(m_ctrl.GetCollapsedBlock(50)->block.nStartCol, nStartCol);
}

TEST_F(EditCtrlTest, EnterInOverwriteModeMovesToTheIndentationWithAFill)
{
    struct Case
    {
        const char* label;
        std::vector<std::string> rows;
        int nRow, nCol;        // caret before
        bool bAutoIndent, bTabWithSpace;
        const char* typed;     // after Enter
        std::vector<std::string> expectedRows;
        int nCaretRow, nCaretCol;
    } cases[] = {
        {"a short row: the rest is a fill", {"    abc", "x"}, 1, 3, true, false, "", {"    abc", "x"}, 2, 5},
        {"the fill goes in before a typed letter", {"    abc", "x"}, 1, 3, true, false, "z", {"    abc", "x\tz"}, 2,
         6},
        {"a fill of spaces", {"    abc", "x"}, 1, 3, true, true, "z", {"    abc", "x   z"}, 2, 6},
        {"a row longer than the indentation", {"    abc", "abcdefg"}, 1, 3, true, false, "", {"    abc", "abcdefg"},
         2, 5},
        {"a blank row takes the row above's", {"  foo", "", "z"}, 2, 1, true, false, "y", {"  foo", "", "z y"}, 3, 4},
        {"without AutoIndent to column 1", {"    abc", "x"}, 1, 6, false, false, "", {"    abc", "x"}, 2, 1},
        {"the last row, not at its end", {"abc"}, 1, 2, true, false, "", {"abc"}, 1, 2},
        {"the last row at its end adds a row", {"abc"}, 1, 4, true, false, "", {"abc", ""}, 2, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Open(c.rows);
        m_ctrl.SetAutoIndent(c.bAutoIndent);
        m_ctrl.SetTabWithSpace(c.bTabWithSpace);
        ::SetForegroundWindow(m_owner);
        m_ctrl.SetFocus();
        Pump();
        ASSERT_EQ(::GetFocus(), m_ctrl.GetSafeHwnd());
        m_ctrl.SetCurPos(c.nRow, c.nCol);
        // Insert switches to overwrite mode, as the assertion checks.
        Press(VK_INSERT);
        ASSERT_TRUE(m_pBuffer->GetOverwriteFlag());
        Press(VK_RETURN);
        for (const char* p = c.typed; *p; ++p)
            Press(static_cast<WORD>(::VkKeyScanA(*p) & 0xFF));
        EXPECT_EQ(Rows(), c.expectedRows);
        EXPECT_EQ(m_ctrl.GetCurRow(), c.nCaretRow);
        EXPECT_EQ(m_ctrl.GetCurCol(), c.nCaretCol);
        TearDown();
    }
}

TEST_F(EditCtrlTest, BackspaceTakesBackAFillAfterARowsText)
{
    Open({"        abc", "x"});
    m_ctrl.SetTabWithSpace(FALSE);
    ::SetForegroundWindow(m_owner);
    m_ctrl.SetFocus();
    Pump();
    m_ctrl.SetCurPos(1, 3);
    Press(VK_INSERT);
    // Enter in overwrite mode moves to row 2 with an eight-column indentation waiting as a fill.
    Press(VK_RETURN);
    ASSERT_EQ(m_ctrl.GetCurCol(), 9);  // a tab to 5, a tab to 9
    // Each Backspace takes the fill back by one tab stop; the last one brings the caret to column
    // 2, just after "x", and clears the fill.
    Press(VK_BACK);
    EXPECT_EQ(m_ctrl.GetCurCol(), 5);
    Press(VK_BACK);
    EXPECT_EQ(m_ctrl.GetCurCol(), 2);
    EXPECT_EQ(m_ctrl.GetFillColumn(), 0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"        abc", "x"}));
}

// Tab with and without "TabWithSpace" where Enter left an indentation
// waiting as a fill (tab size 4): the fill goes in as text with the tab, as
// one step.
TEST_F(EditCtrlTest, TabAfterAPendingFillFollowsTabWithSpace)
{
    struct Case
    {
        const char* label;
        bool bTabWithSpace;
        std::string row;    // Enter at its end
        int nFillColumn;    // the fill Enter leaves
        std::string typed;  // the new row after Tab
        int nCaretColumn;   // the caret after Tab
    } const cases[] = {
        {"tabs, a fill of one tab", false, "\tx", 5, "\t\t", 9},
        {"tabs, a fill of a tab and two spaces", false, "\t  x", 7, "\t\t", 9},
        {"tabs, a fill of two spaces", false, "  x", 3, "\t", 5},
        {"spaces, a fill of four spaces", true, "    x", 5, "        ", 9},
        {"spaces, a fill of six spaces", true, "      x", 7, "        ", 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Open({c.row});
        m_ctrl.SetTabWithSpace(c.bTabWithSpace);
        ::SetForegroundWindow(m_owner);
        m_ctrl.SetFocus();
        Pump();
        ASSERT_EQ(::GetFocus(), m_ctrl.GetSafeHwnd());
        // A column beyond the row's display end whatever its tabs, so Enter acts at the row's end.
        m_ctrl.SetCurPos(1, static_cast<int>(c.row.size()) + 8);
        // Enter in insert mode adds row 2 and leaves its indentation as a fill.
        Press(VK_RETURN);
        ASSERT_EQ(m_ctrl.GetFillColumn(), c.nFillColumn);
        Press(VK_TAB);
        EXPECT_EQ(Rows(), (std::vector<std::string>{c.row, c.typed}));
        EXPECT_EQ(m_ctrl.GetCurCol(), c.nCaretColumn);
        EXPECT_TRUE(m_ctrl.Undo(1));
        // One Undo takes back the fill and the tab together, leaving the new empty row.
        EXPECT_EQ(Rows(), (std::vector<std::string>{c.row, ""})) << "fill and tab are one step";
        TearDown();
    }
}

// Backspace that takes back a fill moves the caret: a word typed before it
// and one typed after are two steps.
TEST_F(EditCtrlTest, BackspaceTakingBackAFillEndsTheTypingStep)
{
    Open({"\tabc", "x"});
    ::SetForegroundWindow(m_owner);
    m_ctrl.SetFocus();
    Pump();
    m_ctrl.SetCurPos(2, 2);
    // Types y at row 2, column 2, making "xy".
    Press('Y');
    // Overwrite mode: Enter on row 2 adds a row with the indentation as a fill.
    Press(VK_INSERT);
    // In overwrite mode, Enter at the end of row 1 moves to row 2 with a fill pending.
    m_ctrl.SetCurPos(1, 9);
    Press(VK_RETURN);
    ASSERT_EQ(m_ctrl.GetCurRow(), 2);
    ASSERT_GT(m_ctrl.GetFillColumn(), 0);
    // Back to insert mode before the Backspace and the letter.
    Press(VK_INSERT);
    // Taking back the fill moves the caret and ends the typing step, so the z starts a new one and
    // one Undo removes only z.
    Press(VK_BACK);
    EXPECT_EQ(m_ctrl.GetFillColumn(), 0);
    Press('Z');
    EXPECT_EQ(Rows(), (std::vector<std::string>{"\tabc", "xyz"}));
    EXPECT_TRUE(m_ctrl.Undo(1));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"\tabc", "xy"}));
}

TEST_F(EditCtrlTest, ScrollBarEndsMoveTheViewToTheirEnds)
{
    std::vector<std::string> rows(300, "row");
    // Row 6 holds 300 characters, the widest row.
    rows[5] = std::string(300, 'w');
    Open(rows, 400, 300);
    auto barInfo = [this](int nBar) {
        SCROLLINFO si = {sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
        ::GetScrollInfo(m_ctrl, nBar, &si);
        return si;
    };
    // The range reaches half a page of columns past the widest row (300),
    // and the bar's last position is a page before the range's end.
    CRect rcClient;
    m_ctrl.GetClientRect(rcClient);
    const int nColumns = (rcClient.Width() - m_ctrl.GetTextLeft()) / m_ctrl.GetCharWidth();
    // For example, with 40 columns the limit is 300 + 20 - 40 + 1 = 281: SB_RIGHT puts the first
    // visible column at 282 and the bar's position at 281.
    const int nHorzLimit = 300 + nColumns / 2 - nColumns + 1;
    EXPECT_EQ(static_cast<int>(barInfo(SB_HORZ).nPage), nColumns);
    // The top row of the last page.
    const int nLastTop = 300 - m_ctrl.GetRowsPerPage() + 1;
    struct Case
    {
        const char* name;
        UINT message;
        int nCode;
        int nFirstColumn, nTopRow;   // the view afterwards
        int nCaretRow;               // -1: unchanged
    } cases[] = {
        {"right end", WM_HSCROLL, SB_RIGHT, nHorzLimit + 1, 1, -1},
        {"left end", WM_HSCROLL, SB_LEFT, 1, 1, -1},
        {"bottom", WM_VSCROLL, SB_BOTTOM, 1, nLastTop, nLastTop},
        {"top", WM_VSCROLL, SB_TOP, 1, 1, 1},
    };
    // The horizontal ends leave the caret alone; the vertical ends move it to the new top row, at
    // column 1.
    m_ctrl.SetCurPos(3, 2);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int nCaretRow = m_ctrl.GetCurRow();
        ::SendMessageA(m_ctrl, c.message, MAKEWPARAM(c.nCode, 0), 0);
        EXPECT_EQ(m_ctrl.GetFirstVisibleColumn(), c.nFirstColumn);
        EXPECT_EQ(m_ctrl.GetTopRow(), c.nTopRow);
        EXPECT_EQ(m_ctrl.GetCurRow(), c.nCaretRow < 0 ? nCaretRow : c.nCaretRow);
        if (c.nCaretRow > 0)
        {
            EXPECT_EQ(m_ctrl.GetCurCol(), 1);
        }
        // The bars show where the view is.
        EXPECT_EQ(barInfo(SB_HORZ).nPos, c.nFirstColumn - 1);
        EXPECT_EQ(barInfo(SB_VERT).nPos, c.nTopRow) << "the top row's screen line";
    }
}
