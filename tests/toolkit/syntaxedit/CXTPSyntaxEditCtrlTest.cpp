#include "CXTPSyntaxEditCtrl.h"

#include "CDC.h"
#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditDrawManager.h"
#include "CXTPSyntaxEditParseEngine.h"
#include "CXTPSyntaxEditSchemeRegistry.h"
#include "SyntaxEditTestHelpers.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const char s_szOwnerClass[] = "LantroveEditTestOwner";

// One notification as the owner saw it: code and the fields after NMHDR.
struct Note
{
    int nCode;
    int a = 0, b = 0, c = 0;
    bool operator==(const Note& other) const
    {
        return nCode == other.nCode && a == other.a && b == other.b && c == other.c;
    }
};

std::ostream& operator<<(std::ostream& os, const Note& note)
{
    return os << "{" << note.nCode << ", " << note.a << ", " << note.b << ", " << note.c << "}";
}

// The owner window: logs the notifications and answers -951 and -948 as told.
class CTestOwner : public CWnd
{
public:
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

    std::vector<Note> m_notes;
    LRESULT m_nAnswerChanging = 0;
    LRESULT m_nAnswerDrawBookmark = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_NOTIFY)
            return CWnd::WindowProc(message, wParam, lParam);
        auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
        Note note{static_cast<int>(pHeader->code)};
        switch (note.nCode)
        {
        case XTP_EDIT_NM_EDITCHANGED:
        {
            auto* p = reinterpret_cast<XTP_EDIT_NMHDR_EDITCHANGED*>(lParam);
            note = {note.nCode, p->nRowFrom, p->nRowTo, p->nAction};
            break;
        }
        case XTP_EDIT_NM_SETDOCMODIFIED:
            note.a = reinterpret_cast<XTP_EDIT_NMHDR_DOCMODIFIED*>(lParam)->bModified;
            break;
        case XTP_EDIT_NM_PARSEEVENT:
        {
            auto* p = reinterpret_cast<XTP_EDIT_NMHDR_PARSEEVENT*>(lParam);
            note.a = p->nEvent;
            note.b = static_cast<int>(p->lParam);
            break;
        }
        default:
            break;
        }
        m_notes.push_back(note);
        if (note.nCode == XTP_EDIT_NM_EDITCHANGING)
            return m_nAnswerChanging;
        if (note.nCode == XTP_EDIT_NM_DRAWBOOKMARK)
            return m_nAnswerDrawBookmark;
        return 0;
    }
};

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

// A 32-bit top-down DIB in a memory DC, into which the control draws.
class CCapture
{
public:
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
        m_hBitmap = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        m_dc.Attach(::CreateCompatibleDC(hScreen));
        ::ReleaseDC(nullptr, hScreen);
        m_pBits = static_cast<DWORD*>(pBits);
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
        DWORD v = m_pBits[y * m_cx + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    bool WritePng(const std::string& path) const
    {
        FILE* pFile = std::fopen(path.c_str(), "wb");
        if (!pFile)
            return false;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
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

// An owner with an edit control over a buffer of the rows.
class EditCtrlTest : public ::testing::Test
{
protected:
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
        Pump();
        m_owner.m_notes.clear();
    }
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
        auto pCapture = std::make_unique<CCapture>(rc.Width(), rc.Height());
        m_ctrl.Draw(pCapture->DC());
        return pCapture;
    }
    // The back colour of a text cell: the extra pixel line below the glyphs.
    COLORREF CellBack(CCapture& capture, int nRow, int nColumn)
    {
        int x = m_ctrl.GetTextLeft() + (nColumn - m_ctrl.GetFirstVisibleColumn()) * m_ctrl.GetCharWidth() + 1;
        int y = (nRow - m_ctrl.GetTopRow() + 1) * m_ctrl.GetRowHeight() - 1;
        return capture.Pixel(x, y);
    }
    std::vector<std::string> Rows() const { return RowsOf(*m_pBuffer); }

    BufferPtr m_pBuffer;
    CTestOwner m_owner;
    CXTPSyntaxEditCtrl m_ctrl;
};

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

    EXPECT_EQ(Rows(), (std::vector<std::string>{"int a;", "int b;", ""}));
    EXPECT_EQ(m_ctrl.GetCurRow(), 1);
    EXPECT_EQ(m_ctrl.GetCurCol(), 1);
    EXPECT_FALSE(m_ctrl.HasSelection());
    const std::vector<Note> expected = {
        {kChanging}, {kChanged, 1, 3, 6}, {kModified, 1}, {kChanging}, {kChanged, 1, 3, 5}, {kModified, 1},
    };
    EXPECT_EQ(m_owner.Notes({kChanging, kChanged, kModified}), expected);
}

TEST_F(EditCtrlTest, WholeTextReplaceOfAnEmptyBuffer)
{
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
    m_owner.m_nAnswerChanging = 1;
    m_ctrl.SelectAll();
    EXPECT_FALSE(m_ctrl.DeleteSelection(TRUE));
    EXPECT_EQ(m_ctrl.InsertString("new", 1, 1, FALSE, TRUE), 0);
    EXPECT_FALSE(m_ctrl.DeleteRange(1, 1, 1, 3, 0));
    EXPECT_FALSE(m_ctrl.ReplaceSelection("x"));
    EXPECT_EQ(::SendMessageA(m_ctrl, WM_CHAR, 'z', 0), 0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"keep me"}));
    EXPECT_TRUE(m_owner.Notes({kChanged, kModified}).empty());
    EXPECT_EQ(m_owner.Notes({kChanging}).size(), 5u);
}

TEST_F(EditCtrlTest, InsertPadsPastTheRowAndDeleteSelectionJoinsIntoOneUndoStep)
{
    Open({"ab", "cd"});
    EXPECT_NE(m_ctrl.InsertString("X", 4, 5, FALSE, TRUE), 0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"ab", "cd", "", "    X"}));
    EXPECT_EQ(m_ctrl.GetCurRow(), 4);
    EXPECT_EQ(m_ctrl.GetCurCharPos(), 6);

    ASSERT_TRUE(m_ctrl.SetSelection(1, 1, 2, 2, FALSE));
    EXPECT_NE(m_ctrl.InsertString("Z", 1, 1, TRUE, TRUE), 0);
    EXPECT_EQ(Rows()[0], "Zd");
    EXPECT_TRUE(m_ctrl.Undo(1));
    EXPECT_EQ(Rows()[0], "ab");
    EXPECT_EQ(Rows()[1], "cd");
}

TEST_F(EditCtrlTest, DeleteRangeOrdersItsEndsAndDeletesColumnBlocks)
{
    Open({"abcdef", "ghijkl", "mnopqr"});
    EXPECT_TRUE(m_ctrl.DeleteRange(2, 3, 1, 2, 0));  // ends in any order, char positions
    EXPECT_EQ(Rows(), (std::vector<std::string>{"aijkl", "mnopqr"}));
    EXPECT_EQ(m_ctrl.GetCurRow(), 1);
    EXPECT_EQ(m_ctrl.GetCurCharPos(), 2);
    EXPECT_TRUE(m_ctrl.Undo(1));

    m_owner.m_notes.clear();
    EXPECT_TRUE(m_ctrl.DeleteRange(3, 4, 1, 2, 4 | 8));  // a block of display columns 2 to 3
    EXPECT_EQ(Rows(), (std::vector<std::string>{"adef", "gjkl", "mpqr"}));
    EXPECT_EQ(m_pBuffer->GetUndoHistory()->GetUndoText(), "Delete text block");
    EXPECT_EQ(m_owner.Notes({kChanged}), (std::vector<Note>{{kChanged, 1, 3, 6}}));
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
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        m_ctrl.SetColumnSelection(c.bColumn);
        ASSERT_TRUE(m_ctrl.SetSelection(c.nStartRow, c.nStartCol, c.nEndRow, c.nEndCol, FALSE));
        EXPECT_EQ(m_ctrl.IsInSelection(c.nRow, c.nCol), c.bIn);
    }
    m_ctrl.ClearSelection();
    EXPECT_FALSE(m_ctrl.IsInSelection(2, 2));
    EXPECT_FALSE(m_ctrl.SetSelection(1, 1, 4, 1, FALSE)) << "a row past the text";
}

TEST_F(EditCtrlTest, TabSizeKeepsTheCaretOnItsCharacter)
{
    Open({"\t\tx"});
    m_ctrl.SetCurPos(1, 9, FALSE, FALSE);  // the x, after two tabs of 4
    EXPECT_EQ(m_ctrl.GetCurCharPos(), 3);
    EXPECT_TRUE(m_ctrl.SetTabSize(8));
    EXPECT_EQ(m_ctrl.GetCurCharPos(), 3);
    EXPECT_EQ(m_ctrl.GetCurCol(), 17);
    EXPECT_FALSE(m_ctrl.SetTabSize(0));
    EXPECT_EQ(m_ctrl.GetTabSize(), 8);
}

TEST_F(EditCtrlTest, WindowTextReplacesEverythingWithoutAskingTheOwner)
{
    Open({"a", "b"});
    m_owner.m_nAnswerChanging = 1;
    EXPECT_TRUE(::SendMessageA(m_ctrl, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x\r\ny\r\nz")));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_TRUE(m_ctrl.CanUndo());
}

// Keys and characters typed through the keyboard, each handled before the
// next (SHIFT is pressed around the keys that want it).
void SendKey(WORD vk, DWORD dwFlags)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = dwFlags;
    ::SendInput(1, &in, sizeof(INPUT));
    Pump();
}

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
    EXPECT_EQ(m_ctrl.GetCurCol(), 5);

    Type({{VK_LEFT, true}, {VK_LEFT, true}});
    CXTPSyntaxEditRowCol start, end;
    ASSERT_TRUE(m_ctrl.GetSelection(start, end));
    EXPECT_EQ(start, CXTPSyntaxEditRowCol(1, 3));
    EXPECT_EQ(end, CXTPSyntaxEditRowCol(1, 5));
    EXPECT_EQ(m_ctrl.GetCurCol(), 3);

    Type({{VK_RIGHT, false}});  // to the selection's end, cleared
    EXPECT_FALSE(m_ctrl.HasSelection());
    EXPECT_EQ(m_ctrl.GetCurCol(), 5);

    Type({{VK_DOWN, false}, {VK_END, false}, {VK_RETURN, false}, {'Z', false}});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"abc ", "next", "z"}));
    EXPECT_EQ(m_ctrl.GetCurRow(), 3);
    EXPECT_EQ(m_ctrl.GetCurCol(), 2);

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
    BOOL bWholeWord, bMatchCase, bForward;
    BOOL bFound;
    int nSelRow, nSelFrom, nSelTo;  // the selected match
    int nCaretCol;
};

TEST_F(EditCtrlTest, FindCases)
{
    Open({"int alpha = 1;", "Alpha_beta alpha", "caf\xe9 CAF\xc9", "\tend"});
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
    while (m_ctrl.Find("ab", TRUE, TRUE, TRUE, FALSE))
    {
        rowsFound.push_back(m_ctrl.GetCurRow());
        colsFound.push_back(m_ctrl.GetCurCol());
        ASSERT_LT(rowsFound.size(), 10u);
    }
    EXPECT_EQ(rowsFound, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(colsFound, (std::vector<int>{3, 6, 3}));
}

TEST_F(EditCtrlTest, UndoAndRedoCountsAndNotifications)
{
    Open({"x"});
    m_ctrl.InsertString("1", 1, 2, FALSE, FALSE);
    m_ctrl.InsertString("\r\n2", 1, 3, FALSE, FALSE);
    m_ctrl.InsertString("3", 2, 2, FALSE, FALSE);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"x1", "23"}));
    m_owner.m_notes.clear();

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
    EXPECT_EQ(m_owner.Notes({kModified}), (std::vector<Note>{{kModified, 0}}));
    EXPECT_FALSE(m_ctrl.CanUndo());
    EXPECT_FALSE(m_ctrl.Undo(1));

    EXPECT_TRUE(m_ctrl.Redo(3));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"x1", "23"}));
    EXPECT_FALSE(m_ctrl.CanRedo());
    EXPECT_FALSE(m_ctrl.Redo(1));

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
    CXTPNotificationSource* pEngineEvents = m_pBuffer->GetParseEngine()->GetConnection();
    CXTPSyntaxEditScreenBlock* pInView = MakeScreenBlock(2, 5);
    CXTPSyntaxEditScreenBlock* pBelow = MakeScreenBlock(150, 160);

    pEngineEvents->SendEvent(xtpEditOnParserStarted, 0, 0);
    for (int i = 0; i < 20; ++i)
        pEngineEvents->SendEvent(xtpEditOnTextBlockParsed, reinterpret_cast<WPARAM>(pInView), i);
    EXPECT_EQ(m_ctrl.GetParseRedrawCount(), 0) << "block events within the throttle period wait";
    pEngineEvents->SendEvent(xtpEditOnParserEnded, 0, 0);
    EXPECT_EQ(m_ctrl.GetParseRedrawCount(), 1) << "the end of a parse always redraws";
    EXPECT_EQ(m_owner.Notes({XTP_EDIT_NM_PARSEEVENT}).size(), 22u);
    EXPECT_EQ(m_owner.Notes({XTP_EDIT_NM_PARSEEVENT})[5], (Note{XTP_EDIT_NM_PARSEEVENT, 2, 4}));

    // After the throttle period a block on screen redraws at once, one below does not.
    pEngineEvents->SendEvent(xtpEditOnParserStarted, 0, 0);
    ::Sleep(static_cast<DWORD>(m_ctrl.GetParseRedrawThrottle()) + 50);
    pEngineEvents->SendEvent(xtpEditOnTextBlockParsed, reinterpret_cast<WPARAM>(pBelow), 0);
    EXPECT_EQ(m_ctrl.GetParseRedrawCount(), 1);
    ::Sleep(static_cast<DWORD>(m_ctrl.GetParseRedrawThrottle()) + 50);
    pEngineEvents->SendEvent(xtpEditOnTextBlockParsed, reinterpret_cast<WPARAM>(pInView), 0);
    EXPECT_EQ(m_ctrl.GetParseRedrawCount(), 2);
    pEngineEvents->SendEvent(xtpEditOnTextBlockParsed, reinterpret_cast<WPARAM>(pInView), 0);
    EXPECT_EQ(m_ctrl.GetParseRedrawCount(), 2);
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
        CXTPSyntaxEditCtrl ctrl;
        for (int i = 0; i < c.nCount; ++i)
            ctrl.RecordPaintTime(c.dwPaintMs);
        EXPECT_EQ(ctrl.GetParseRedrawThrottle(), c.nThrottle) << c.dwPaintMs;
    }
}

TEST_F(EditCtrlTest, ScreenCacheIsCutByEditsAndEmptiedBySchemeEvents)
{
    Open({"int a;", "int b;", "int c;"});
    CFakeScreenSchema schema;
    schema.m_pBuffer = m_pBuffer.get();
    m_pBuffer->GetParseEngine()->SetScreenSchema(&schema);
    Capture();
    EXPECT_EQ(m_ctrl.GetScreenCacheSize(), 1);
    int nParses = schema.m_nScreenParses;
    Capture();
    EXPECT_EQ(schema.m_nScreenParses, nParses) << "the cache serves a second paint";

    m_ctrl.InsertString("x", 1, 1, FALSE, FALSE);  // cuts at row 1: nothing stays
    EXPECT_EQ(m_ctrl.GetScreenCacheSize(), 0);
    Capture();
    EXPECT_EQ(m_ctrl.GetScreenCacheSize(), 1);
    m_pBuffer->GetConnection()->SendEvent(xtpEditOnSchemeReloaded, 0, 0);
    EXPECT_EQ(m_ctrl.GetScreenCacheSize(), 0);
    Capture();
    m_ctrl.RefreshColors();
    EXPECT_EQ(m_ctrl.GetScreenCacheSize(), 0);
    m_pBuffer->GetParseEngine()->SetScreenSchema(nullptr);
}

TEST_F(EditCtrlTest, LineNumberColumnWidthFollowsTheRowCount)
{
    for (int nRows : {9, 10, 99, 100})
    {
        SCOPED_TRACE(nRows);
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
        int nDigits = nRows < 10 ? 1 : nRows < 100 ? 2 : 3;
        EXPECT_EQ(m_ctrl.GetLineNumberWidth(), (nDigits + 1) * tm.tmAveCharWidth + 2);
        EXPECT_EQ(m_ctrl.GetTextLeft(), 20 + m_ctrl.GetLineNumberWidth() + 10 + 4);
    }
}

TEST_F(EditCtrlTest, PaintedMarginsSelectionAndBreakpoint)
{
    CMemoryProfile profile;
    CProfileScope scope(&profile);
    const COLORREF clrNumbersBack = RGB(10, 200, 30);
    profile.WriteProfileInt("Settings", "ColorLineNumberBack", static_cast<int>(clrNumbersBack));
    GetSyntaxEditDrawManager()->LoadSettings();
    Open({"first row", "second row", "third row", "fourth"});
    CXTPSyntaxEditDrawManager* pManager = GetSyntaxEditDrawManager();

    m_ctrl.SetActive(TRUE);
    ASSERT_TRUE(m_ctrl.SetSelection(1, 3, 2, 2, FALSE));
    m_pBuffer->GetLineMarksManager()->SetMark(3, xtpEditLMT_Breakpoint);
    auto pCapture = Capture();
    int nNumbersLeft = m_ctrl.GetSelMarginWidth();
    int y = m_ctrl.GetRowHeight() / 2;
    EXPECT_EQ(pCapture->Pixel(nNumbersLeft + 1, y), clrNumbersBack);
    EXPECT_EQ(pCapture->Pixel(nNumbersLeft + m_ctrl.GetLineNumberWidth() + 1, y), pManager->GetColorBack())
        << "the fold column starts where the numbers end";

    EXPECT_EQ(CellBack(*pCapture, 1, 2), pManager->GetColorBack());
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
    schema.m_words = {{"value", RGB(0, 0, 255), clrKeywordBack}};
    m_pBuffer->GetParseEngine()->SetScreenSchema(&schema);
    auto pCapture = Capture();
    EXPECT_EQ(CellBack(*pCapture, 1, 4), GetSyntaxEditDrawManager()->GetColorBack());
    EXPECT_EQ(CellBack(*pCapture, 1, 5), clrKeywordBack);
    EXPECT_EQ(CellBack(*pCapture, 1, 9), clrKeywordBack);
    EXPECT_EQ(CellBack(*pCapture, 1, 10), GetSyntaxEditDrawManager()->GetColorBack());

    GetSyntaxEditDrawManager()->SetColorBack(RGB(230, 230, 255));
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
        EXPECT_TRUE(writer.SetLineNumbers(FALSE, TRUE));
        EXPECT_TRUE(writer.SetSelMargin(FALSE, TRUE));
        EXPECT_TRUE(writer.SetAutoIndent(FALSE, TRUE));
        EXPECT_TRUE(writer.SetTabWithSpace(TRUE, TRUE));
        EXPECT_TRUE(writer.SetWideCaret(FALSE, TRUE));
        EXPECT_TRUE(writer.SetSyntaxColor(FALSE, TRUE));
        EXPECT_TRUE(writer.SetScrollBars(FALSE, TRUE, TRUE));
        EXPECT_TRUE(writer.SetLineNumbers(FALSE, FALSE));
    }
    const std::map<std::string, int> expected = {
        {"Settings\\AutoIndent", 0}, {"Settings\\HScrollBar", 0}, {"Settings\\LineNumbers", 0},
        {"Settings\\SelMargin", 0},  {"Settings\\SyntaxColor", 0}, {"Settings\\TabWithSpace", 1},
        {"Settings\\VScrollBar", 1}, {"Settings\\WideCaret", 0},
    };
    EXPECT_EQ(profile.m_ints, expected);
    {
        CProfileScope scope(&profile);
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
    ASSERT_EQ(profile.m_binaries["Settings\\LogFont"].size(), 60u);
    EXPECT_TRUE(pManager->SetColorBack(RGB(1, 2, 3), TRUE));
    EXPECT_EQ(profile.m_ints["Settings\\ColorBack"], static_cast<int>(RGB(1, 2, 3)));
    EXPECT_FALSE(pManager->SetFont(nullptr, TRUE));

    // Read back: an override only where the value differs from the default.
    profile.m_ints["Settings\\ColorText"] = static_cast<int>(::GetSysColor(COLOR_WINDOWTEXT));
    pManager->LoadSettings();
    EXPECT_EQ(pManager->GetColorBack(), RGB(1, 2, 3));
    EXPECT_TRUE(pManager->GetColors().clrBack.IsCustomValue());
    EXPECT_FALSE(pManager->GetColors().clrText.IsCustomValue());
    EXPECT_EQ(pManager->GetLogFont().lfHeight, -16);
    EXPECT_EQ(pManager->GetLogFont().lfWeight, FW_BOLD);
    EXPECT_EQ(pManager->GetColorLineNumberText(), RGB(0, 130, 132));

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

TEST_F(EditCtrlTest, PrintPageCount)
{
    Open(std::vector<std::string>(100, "x"));
    CClientDC dc(nullptr);
    CFont* pOld = dc.SelectObject(GetSyntaxEditDrawManager()->GetTextFont());
    TEXTMETRICA tm{};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(pOld);
    m_ctrl.SetPrintPageSize(850, tm.tmHeight * 11);  // ten rows a page
    EXPECT_EQ(m_ctrl.GetPrintPageCount(), 10);
    m_ctrl.SetPrintPageSize(850, tm.tmHeight * 12);  // eleven
    EXPECT_EQ(m_ctrl.GetPrintPageCount(), 10);
    m_ctrl.SetPrintPageSize(850, tm.tmHeight * 8);  // seven
    EXPECT_EQ(m_ctrl.GetPrintPageCount(), 15);
}

TEST_F(EditCtrlTest, PictureOfAGeneratedFile)
{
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
    m_ctrl.InsertString(text.str().c_str(), 1, 1, FALSE, TRUE);
    m_ctrl.SetCurPos(1, 1, FALSE, TRUE);
    ASSERT_TRUE(m_ctrl.Find("typedef struct", FALSE, TRUE, TRUE, TRUE));
    m_pBuffer->GetLineMarksManager()->SetMark(m_ctrl.GetCurRow() + 2, xtpEditLMT_Breakpoint);
    m_pBuffer->GetLineMarksManager()->SetMark(m_ctrl.GetCurRow() + 4, xtpEditLMT_Bookmark);
    m_ctrl.SetActive(TRUE);
    auto pCapture = Capture();
    EXPECT_TRUE(pCapture->WritePng(LANTROVE_PICTURE_DIR "/syntaxedit-generated-file.png"));
    m_pBuffer->GetParseEngine()->SetScreenSchema(nullptr);
}
}  // namespace
