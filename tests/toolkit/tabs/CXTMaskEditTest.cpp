#include "CXTMaskEdit.h"

#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A masked edit whose clipboard hand-over and read-back can be made to fail.
class CTestClipboardEdit : public CXTMaskEdit
{
public:
    BOOL m_bRefuseSet = FALSE;
    HANDLE m_hRefused = nullptr;
    BOOL m_bFakeGet = FALSE;
    HANDLE m_hFakeData = nullptr;

protected:
    HANDLE SetClipboardHandle(UINT nFormat, HANDLE hData) override
    {
        if (!m_bRefuseSet)
            return CXTMaskEdit::SetClipboardHandle(nFormat, hData);
        m_hRefused = hData;
        return nullptr;
    }
    HANDLE GetClipboardHandle(UINT nFormat) override
    {
        return m_bFakeGet ? m_hFakeData : CXTMaskEdit::GetClipboardHandle(nFormat);
    }
};

class MaskEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, TestWindowClass(), "", WS_POPUP | WS_VISIBLE, 50, 50, 300, 80, nullptr,
                                      nullptr));
        ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 250, 34),
                                  &m_parent, 1));
        m_edit.InitFont(&m_parent);
        ::SetForegroundWindow(m_parent);
        PumpUntilIdle();
    }
    void TearDown() override
    {
        m_edit.DestroyWindow();
        m_parent.DestroyWindow();
        PumpUntilIdle();
    }
    CString Text() const
    {
        CString str;
        m_edit.GetWindowText(str);
        return str;
    }
    void PutClipboardText(const char* lpsz)
    {
        ASSERT_TRUE(::OpenClipboard(m_parent));
        ::EmptyClipboard();
        SIZE_T n = std::strlen(lpsz) + 1;
        HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, n);
        std::memcpy(::GlobalLock(h), lpsz, n);
        ::GlobalUnlock(h);
        ::SetClipboardData(CF_TEXT, h);
        ::CloseClipboard();
    }
    static void Keys(std::initializer_list<std::pair<WORD, BOOL>> keys)
    {
        std::vector<INPUT> inputs;
        for (const auto& key : keys)
        {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = key.first;
            input.ki.dwFlags = key.second ? 0 : KEYEVENTF_KEYUP;
            inputs.push_back(input);
        }
        ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        PumpUntilIdle();
    }
    CString ClipboardText()
    {
        CString str;
        if (!::OpenClipboard(m_parent))
            return "(not opened)";
        if (HANDLE h = ::GetClipboardData(CF_TEXT))
        {
            str = static_cast<const char*>(::GlobalLock(h));
            ::GlobalUnlock(h);
        }
        ::CloseClipboard();
        return str;
    }
    static void Tap(WORD vk) { Keys({{vk, TRUE}, {vk, FALSE}}); }
    // A character as the keyboard types it, Shift included.
    static void TypeChar(char ch)
    {
        const SHORT scan = ::VkKeyScanA(ch);
        const WORD vk = LOBYTE(scan);
        if (HIBYTE(scan) & 1)
            Keys({{VK_SHIFT, TRUE}, {vk, TRUE}, {vk, FALSE}, {VK_SHIFT, FALSE}});
        else
            Tap(vk);
    }
    // A left click at a point of the edit's client area, the press handled
    // before the release comes.
    void Click(CPoint point)
    {
        m_edit.ClientToScreen(&point);
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.dx = point.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = point.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
        input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN;
        ::SendInput(1, &input, sizeof(INPUT));
        PumpUntilIdle();
        input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP;
        ::SendInput(1, &input, sizeof(INPUT));
        PumpUntilIdle();
    }
    int Caret() const
    {
        int nStart = 0;
        int nEnd = 0;
        m_edit.GetSel(nStart, nEnd);
        return nStart == nEnd ? nStart : -1;
    }

    CWnd m_parent;
    CTestClipboardEdit m_edit;
};

} // namespace

TEST_F(MaskEditTest, TypedKeysPassThroughTheMask)
{
    ASSERT_TRUE(m_edit.SetMask("0xHHHHHHHH", "0x________", "0x00000000"));
    EXPECT_STREQ(Text(), "0x00000000");
    m_edit.SetFocus();
    PumpUntilIdle();
    int nStart = 0;
    int nEnd = 0;
    m_edit.GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 2);  // the focus puts the caret on the first slot
    Tap(VK_HOME);
    Tap('F');  // insert mode: the digits move right, the last falls off
    Tap('G');  // refused
    EXPECT_STREQ(Text(), "0xf0000000");
    Tap(VK_INSERT);  // overtype
    Tap('A');
    EXPECT_STREQ(Text(), "0xfa000000");
    Tap(VK_BACK);  // restores the default there
    EXPECT_STREQ(Text(), "0xf0000000");
    Tap(VK_SUBTRACT);  // the numeric-pad minus types "-", which this mask refuses
    EXPECT_STREQ(Text(), "0xf0000000");
}

TEST_F(MaskEditTest, PunctuationThatSharesKeyCodesCanBeTyped)
{
    ASSERT_TRUE(m_edit.SetMask("&&&&&&&", "_______", nullptr));
    m_edit.SetFocus();
    PumpUntilIdle();
    for (char ch : {'#', '$', '%', '&', '\'', '(', '.'})
        m_edit.SendMessage(WM_CHAR, static_cast<BYTE>(ch));
    EXPECT_STREQ(Text(), "#$%&'(.");
}

TEST_F(MaskEditTest, OnlyLetterKeysAreControlShortcuts)
{
    ASSERT_TRUE(m_edit.SetMask("0000", "____", "1234"));
    m_edit.SetFocus();
    PumpUntilIdle();
    m_edit.SetSel(0, 4);
    PutClipboardText("x");
    // Ctrl with numpad 3, F7, F9 or F11 neither copies, pastes, cuts nor undoes.
    for (WORD vk : {VK_NUMPAD3, VK_F7, VK_F9, VK_F11})
    {
        MSG msg = {m_edit, WM_KEYDOWN, vk, 0, 0, {0, 0}};
        Keys({{VK_CONTROL, TRUE}});
        EXPECT_FALSE(m_edit.PreTranslateMessage(&msg)) << vk;
        Keys({{VK_CONTROL, FALSE}});
    }
    EXPECT_STREQ(Text(), "1234");
    Keys({{VK_CONTROL, TRUE}, {'C', TRUE}, {'C', FALSE}, {VK_CONTROL, FALSE}});
    EXPECT_STREQ(ClipboardText(), "1234");
}

TEST_F(MaskEditTest, CopyPutsOnlyEditableCharactersOnTheClipboard)
{
    ASSERT_TRUE(m_edit.SetMask("0xHHHHHHHH", "0x________", "0x12______"));
    m_edit.SetSel(0, 4);
    m_edit.SendMessage(WM_COPY);
    EXPECT_STREQ(ClipboardText(), "12");
    // Cut removes them and shifts nothing else in.
    m_edit.SetSel(2, 4);
    m_edit.SendMessage(WM_CUT);
    EXPECT_STREQ(Text(), "0x________");
    m_edit.SendMessage(WM_UNDO);
    EXPECT_STREQ(Text(), "0x12______");
}

TEST_F(MaskEditTest, FailedCopyClosesTheClipboardAndFreesTheMemory)
{
    ASSERT_TRUE(m_edit.SetMask("0000", "____", "1234"));
    m_edit.m_bRefuseSet = TRUE;
    EXPECT_FALSE(m_edit.CopyTextToClipboard("12"));
    ASSERT_NE(m_edit.m_hRefused, nullptr);
    EXPECT_EQ(::GlobalFlags(m_edit.m_hRefused), GMEM_INVALID_HANDLE);
    // Nobody holds the clipboard open any more.
    ASSERT_TRUE(::OpenClipboard(m_parent));
    ::CloseClipboard();

    // A clipboard held by another window: FALSE, and it stays the other's.
    ASSERT_TRUE(::OpenClipboard(m_parent));
    m_edit.m_bRefuseSet = FALSE;
    EXPECT_FALSE(m_edit.CopyTextToClipboard("12"));
    EXPECT_EQ(::GetOpenClipboardWindow(), m_parent.GetSafeHwnd());
    ::CloseClipboard();
}

// A cut whose copy fails deletes nothing, and the clipboard keeps the text
// copied before: whether another window holds the clipboard or the clipboard
// refuses the text, and whether the cut comes as WM_CUT, Ctrl+X or
// Shift+Delete.
TEST_F(MaskEditTest, ACutWhoseCopyFailsKeepsTheTextAndTheClipboard)
{
    enum Failure
    {
        heldByAnotherWindow,
        refusedByTheClipboard
    };
    enum Gesture
    {
        cutMessage,
        ctrlX,
        shiftDelete
    };
    struct Case
    {
        const char* name;
        Failure failure;
        Gesture gesture;
    };
    const Case cases[] = {
        {"held, WM_CUT", heldByAnotherWindow, cutMessage},
        {"held, Ctrl+X", heldByAnotherWindow, ctrlX},
        {"held, Shift+Delete", heldByAnotherWindow, shiftDelete},
        {"refused, WM_CUT", refusedByTheClipboard, cutMessage},
        {"refused, Ctrl+X", refusedByTheClipboard, ctrlX},
        {"refused, Shift+Delete", refusedByTheClipboard, shiftDelete},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_edit.SetMask("0000", "____", "1234"));
        PutClipboardText("before");
        m_edit.SetFocus();
        PumpUntilIdle();
        m_edit.SetSel(1, 3);
        HWND hHolder = nullptr;
        if (c.failure == heldByAnotherWindow)
        {
            hHolder = ::CreateWindowExA(0, TestWindowClass(), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                        ::GetModuleHandleA(nullptr), nullptr);
            ASSERT_TRUE(::OpenClipboard(hHolder));
        }
        m_edit.m_bRefuseSet = c.failure == refusedByTheClipboard;
        switch (c.gesture)
        {
        case cutMessage:
            m_edit.SendMessage(WM_CUT);
            break;
        case ctrlX:
            Keys({{VK_CONTROL, TRUE}, {'X', TRUE}, {'X', FALSE}, {VK_CONTROL, FALSE}});
            break;
        case shiftDelete:
            Keys({{VK_SHIFT, TRUE}, {VK_DELETE, TRUE}, {VK_DELETE, FALSE}, {VK_SHIFT, FALSE}});
            break;
        }
        m_edit.m_bRefuseSet = FALSE;
        if (hHolder)
        {
            ::CloseClipboard();
            ::DestroyWindow(hHolder);
        }
        EXPECT_STREQ(Text(), "1234");
        EXPECT_STREQ(ClipboardText(), "before");
    }
    // The same gestures with a working clipboard do cut.
    m_edit.SetSel(1, 3);
    m_edit.SendMessage(WM_CUT);
    EXPECT_STREQ(Text(), "14__");
    EXPECT_STREQ(ClipboardText(), "23");
}

TEST_F(MaskEditTest, PasteReadsNoFurtherThanTheMemoryAndSurvivesMissingData)
{
    ASSERT_TRUE(m_edit.SetMask("000000", "______", nullptr));
    PutClipboardText("0");  // makes CF_TEXT available; the data comes from the fakes
    m_edit.m_bFakeGet = TRUE;

    // Text without a terminating zero: exactly its bytes are pasted.
    HGLOBAL hData = ::GlobalAlloc(GMEM_MOVEABLE, 3);
    ASSERT_NE(hData, nullptr);
    std::memcpy(::GlobalLock(hData), "123", 3);
    ::GlobalUnlock(hData);
    m_edit.m_hFakeData = hData;
    m_edit.SetSel(0, 0);
    EXPECT_EQ(m_edit.SendMessage(WM_PASTE), TRUE);
    EXPECT_STREQ(Text(), "123___");
    ::GlobalFree(hData);

    // No data, and data that cannot be locked: nothing changes.
    m_edit.m_hFakeData = nullptr;
    EXPECT_EQ(m_edit.SendMessage(WM_PASTE), TRUE);
    HGLOBAL hFreed = ::GlobalAlloc(GMEM_MOVEABLE, 4);
    ::GlobalFree(hFreed);
    m_edit.m_hFakeData = hFreed;
    EXPECT_EQ(m_edit.SendMessage(WM_PASTE), TRUE);
    EXPECT_STREQ(Text(), "123___");
    ASSERT_TRUE(::OpenClipboard(m_parent));  // closed again after each paste
    ::CloseClipboard();
}

TEST_F(MaskEditTest, ReadOnlyOrUnmaskedIsAPlainEdit)
{
    m_edit.SetWindowText("abc");
    m_edit.SendMessage(WM_CHAR, 'x');  // no mask yet
    EXPECT_EQ(Text().GetLength(), 4);
    ASSERT_TRUE(m_edit.SetMask("000", "___", nullptr));
    m_edit.SetReadOnly(TRUE);
    EXPECT_FALSE(m_edit.IsMaskActive());
    m_edit.SetReadOnly(FALSE);
    m_edit.m_bMaskEnabled = FALSE;
    m_edit.SetWindowText("");
    m_edit.SendMessage(WM_CHAR, 'z');
    EXPECT_STREQ(Text(), "z");
}

// The name mask of the New Project dialog: a click anywhere past the typed
// text, in the empty field too, puts the caret at the text's end, End does
// the same, and the underscore key types an underscore.
TEST_F(MaskEditTest, ClicksAndEndStopAtTheTypedTextAndUnderscoresCanBeTyped)
{
    ASSERT_TRUE(m_edit.SetMask("LAAAAAAAAAAAAAA", "_______________", nullptr));
    CRect rc;
    m_edit.GetClientRect(&rc);
    const CPoint farRight(rc.right - 20, rc.CenterPoint().y);
    Click(farRight);
    ASSERT_EQ(::GetFocus(), m_edit.GetSafeHwnd());
    EXPECT_EQ(Caret(), 0);
    TypeChar('p');
    TypeChar('k');
    EXPECT_STREQ(Text(), "pk_____________");
    Click(farRight + CPoint(-20, 0));  // not the same place: no double click
    EXPECT_EQ(Caret(), 2);
    for (char ch : {'_', 't', 'y'})
        TypeChar(ch);
    EXPECT_STREQ(Text(), "pk_ty__________");
    Click(CPoint(rc.left + 2, rc.CenterPoint().y));
    EXPECT_EQ(Caret(), 0);
    Tap(VK_END);
    EXPECT_EQ(Caret(), 5);
    TypeChar('p');
    TypeChar('e');
    EXPECT_STREQ(Text(), "pk_type________");
}
