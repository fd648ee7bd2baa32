/*
 * Tests the colour combo box and the colour preview control: the sixteen standard entries, the
 * optional automatic and custom entries, choosing a colour through the colour dialog, opening and
 * closing the list from the keyboard, the dropped selection, and the preview's painting. Each test
 * gets a fresh popup parent holding two combos, ids 101 and 102. The tested combo's colour dialog
 * is replaced by fields the test sets beforehand, and the parent records selection-end
 * notifications from id 101. Items() reads back every entry's text and item data, so a test can
 * compare the whole list against s_standard, with With() adding the optional first and last
 * entries.
 */
#include "CXTPSyntaxEditColorComboBox.h"

#include "CXTPColorTable.h"
#include "CXTPSyntaxEditColorPreview.h"
#include "SyntaxEditDialogTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace
{
const char s_szParentClass[] = "LantroveColorComboTestParent";

// A colour combo whose colour dialog is the test's answer.
class CTestColorCombo : public CXTPSyntaxEditColorComboBox
{
public:
    BOOL m_bAnswerOk = TRUE;
    COLORREF m_clrAnswer = 0;
    // Stays -1 until RunColorDialog runs, so a test can check the colour the dialog was offered.
    COLORREF m_clrOffered = static_cast<COLORREF>(-1);

protected:
    // Records the offered colour before anything else. When m_bAnswerOk is FALSE it returns FALSE
    // and leaves clr untouched; otherwise it writes m_clrAnswer back through the reference.
    BOOL RunColorDialog(COLORREF& clr) override
    {
        m_clrOffered = clr;
        if (!m_bAnswerOk)
            return FALSE;
        clr = m_clrAnswer;
        return TRUE;
    }
};

// The parent: records the combo notifications it gets.
class CTestParent : public CWnd
{
public:
    std::vector<int> m_codes;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only selection-end codes from id 101 are kept, so the second combo (id 102) never shows
        // up in m_codes. Every message still goes on to the default handling.
        if (message == WM_COMMAND && (HIWORD(wParam) == CBN_SELENDOK || HIWORD(wParam) == CBN_SELENDCANCEL) &&
            LOWORD(wParam) == 101)
            m_codes.push_back(HIWORD(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// One list entry as text plus item data; operator== and operator<< let gtest compare and print
// whole vectors of entries.
struct Item
{
    std::string text;
    COLORREF clr;
    bool operator==(const Item& other) const { return text == other.text && clr == other.clr; }
};

std::ostream& operator<<(std::ostream& os, const Item& item)
{
    // std::dec after the colour restores decimal output for whatever the stream prints next.
    return os << "{" << item.text << ", " << std::hex << item.clr << std::dec << "}";
}

class ColorComboTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pointer is parked off the windows first: an open list follows
        // the pointer, and an earlier test may have left it where the list
        // drops down.
        const CPoint ptPark(1, ::GetSystemMetrics(SM_CYSCREEN) - 2);
        ::SetCursorPos(ptPark.x, ptPark.y);
        INPUT in = {};
        in.type = INPUT_MOUSE;
        // Absolute mouse input maps the screen onto 0..65535; on a 1080-row screen, y = 1078 gives
        // 1078 * 65535 / 1079 = 65474.
        in.mi.dx = ptPark.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
        in.mi.dy = ptPark.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
        in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        ::SendInput(1, &in, sizeof(INPUT));
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        wc.lpszClassName = s_szParentClass;
        AfxRegisterClass(&wc);
        ASSERT_TRUE(m_parent.CreateEx(0, s_szParentClass, "Colours", WS_POPUP | WS_VISIBLE, 60, 60, 400, 300, nullptr,
                                      nullptr));
        // Owner drawing lets the combo paint each colour swatch itself; CBS_HASSTRINGS keeps the
        // names readable through GetLBText.
        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                        CBS_HASSTRINGS;
        ASSERT_TRUE(m_combo.Create(dwStyle, CRect(10, 10, 180, 300), &m_parent, 101));
        ASSERT_TRUE(m_other.Create(dwStyle, CRect(200, 10, 370, 300), &m_parent, 102));
        ::SetForegroundWindow(m_parent);
        PumpMessages();
    }
    void TearDown() override
    {
        // Clears any pre-translator list a test set before the windows it names are destroyed.
        SetPreTranslators({});
        m_parent.DestroyWindow();
        PumpMessages();
    }
    std::vector<Item> Items()
    {
        std::vector<Item> items;
        for (int i = 0; i < m_combo.GetCount(); ++i)
        {
            CString strText;
            m_combo.GetLBText(i, strText);
            // The item data of each entry is its COLORREF.
            items.push_back({std::string(strText), static_cast<COLORREF>(m_combo.GetItemData(i))});
        }
        return items;
    }

    CTestParent m_parent;
    CTestColorCombo m_combo;
    CXTPSyntaxEditColorComboBox m_other;
};

// The standard entries in list order, so a colour's index is its selection when no automatic entry
// is present; Red is 10, Teal 7, Yellow 12.
const std::vector<Item> s_standard = {
    {"Black", RGB(0, 0, 0)},           {"White", RGB(255, 255, 255)},   {"Maroon", RGB(128, 0, 0)},
    {"Dark Green", RGB(0, 128, 0)},    {"Olive", RGB(128, 128, 0)},     {"Dark Blue", RGB(0, 0, 128)},
    {"Purple", RGB(128, 0, 128)},      {"Teal", RGB(0, 128, 128)},      {"Gray-25%", RGB(192, 192, 192)},
    {"Gray-50%", RGB(128, 128, 128)},  {"Red", RGB(255, 0, 0)},         {"Green", RGB(0, 255, 0)},
    {"Yellow", RGB(255, 255, 0)},      {"Blue", RGB(0, 0, 255)},        {"Pink", RGB(255, 0, 255)},
    {"Turquoise", RGB(0, 255, 255)},
};

// Works on a copy. pFirst goes in front and pLast at the end; a null pointer adds nothing.
std::vector<Item> With(std::vector<Item> items, const Item* pFirst, const Item* pLast)
{
    if (pFirst)
        items.insert(items.begin(), *pFirst);
    if (pLast)
        items.push_back(*pLast);
    return items;
}

TEST_F(ColorComboTest, AutomaticAndCustomEntries)
{
    EXPECT_EQ(Items(), s_standard);
    EXPECT_EQ(m_combo.GetCurSel(), 0);
    EXPECT_EQ(m_combo.GetSelectedColor(), RGB(0, 0, 0));

    const Item automatic1{"Automatic Color", RGB(1, 2, 3)};
    const Item automatic2{"Automatic Color", RGB(4, 5, 6)};
    const Item custom1{"Custom", RGB(10, 20, 30)};
    const Item custom2{"Custom", RGB(40, 50, 60)};
    struct Step
    {
        const char* name;
        std::function<int()> action;
        int nResult;
        std::vector<Item> items;
        int nSel;
    };
    // Each step runs its action, then checks the action's return value, the full list and the
    // selection. The automatic entry at the front shifts every standard index by one, so Red moves
    // from 10 to 11. With 17 entries in front, the custom entry lands at index 17. Removing an
    // entry returns -1.
    const Step steps[] = {
        {"automatic", [&] { return m_combo.SetAutomaticColorEntry(RGB(1, 2, 3)); }, 0,
         With(s_standard, &automatic1, nullptr), 1},
        {"automatic again updates it", [&] { return m_combo.SetAutomaticColorEntry(RGB(4, 5, 6)); }, 0,
         With(s_standard, &automatic2, nullptr), 1},
        {"a colour outside the list", [&] { return m_combo.SelectColor(RGB(10, 20, 30)); }, 17,
         With(s_standard, &automatic2, &custom1), 17},
        {"another one updates Custom", [&] { return m_combo.SelectColor(RGB(40, 50, 60)); }, 17,
         With(s_standard, &automatic2, &custom2), 17},
        {"a listed colour", [&] { return m_combo.SelectColor(RGB(255, 0, 0)); }, 11,
         With(s_standard, &automatic2, &custom2), 11},
        {"the automatic colour", [&] { return m_combo.SelectColor(RGB(4, 5, 6)); }, 0,
         With(s_standard, &automatic2, &custom2), 0},
        {"custom removed", [&] { return m_combo.SetCustomColorEntry(static_cast<COLORREF>(-1)); }, -1,
         With(s_standard, &automatic2, nullptr), 0},
        {"automatic removed", [&] { return m_combo.SetAutomaticColorEntry(static_cast<COLORREF>(-1)); }, -1,
         s_standard, -1},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.action(), step.nResult);
        EXPECT_EQ(Items(), step.items);
        // A negative nSel skips the selection check, used once the automatic entry is gone.
        if (step.nSel >= 0)
        {
            EXPECT_EQ(m_combo.GetCurSel(), step.nSel);
        }
    }
}

TEST_F(ColorComboTest, ChooseMoreColorsTakesTheDialogsColour)
{
    const Item custom{"Custom", RGB(10, 20, 30)};
    m_combo.SelectColor(RGB(0, 128, 128));
    // A colour outside the list becomes the custom entry.
    m_combo.m_clrAnswer = RGB(10, 20, 30);
    // With no automatic entry, the appended custom entry sits at index 16. In the next step Yellow
    // is returned at its standard index 12, and the custom entry disappears.
    EXPECT_EQ(m_combo.ChooseMoreColors(), 16);
    EXPECT_EQ(m_combo.m_clrOffered, RGB(0, 128, 128)) << "the dialog starts on the selection's colour";
    EXPECT_EQ(Items(), With(s_standard, nullptr, &custom));
    EXPECT_EQ(m_combo.GetSelectedColor(), RGB(10, 20, 30));
    // A standard colour removes the custom entry.
    m_combo.m_clrAnswer = RGB(255, 255, 0);
    EXPECT_EQ(m_combo.ChooseMoreColors(), 12);
    EXPECT_EQ(Items(), s_standard);
    EXPECT_EQ(m_combo.GetSelectedColor(), RGB(255, 255, 0));
    // Cancelled: nothing changes.
    m_combo.m_bAnswerOk = FALSE;
    EXPECT_EQ(m_combo.ChooseMoreColors(), -1);
    EXPECT_EQ(m_combo.GetSelectedColor(), RGB(255, 255, 0));
}

TEST_F(ColorComboTest, KeysOpenTheListAndEnterOrEscapeDecide)
{
    m_combo.SelectColor(RGB(0, 128, 128));  // Teal, 7
    m_combo.SetFocus();
    SetPreTranslators({&m_combo});
    PumpMessages();

    PressKey(VK_DOWN);
    EXPECT_TRUE(m_combo.GetDroppedState()) << "an arrow opens the list";
    // The arrow opens the list but GetCurSel stays at the earlier selection, Teal at 7.
    EXPECT_EQ(m_combo.GetCurSel(), 7) << "without changing the colour";
    PressKey(VK_DOWN);
    PressKey(VK_ESCAPE);
    EXPECT_FALSE(m_combo.GetDroppedState());
    EXPECT_EQ(m_combo.GetCurSel(), 7) << "Escape keeps the colour";
    // Closing the list sends the system's own selection-end cancel first.
    ASSERT_FALSE(m_parent.m_codes.empty());
    EXPECT_EQ(m_parent.m_codes.back(), CBN_SELENDCANCEL);

    m_parent.m_codes.clear();
    PressKey(VK_UP);
    EXPECT_TRUE(m_combo.GetDroppedState());
    EXPECT_EQ(m_combo.GetCurSel(), 7);
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    // Two further Down presses from 7 highlight index 9 in the open list. GetCurSel still reports
    // 7 until Enter commits the highlight.
    EXPECT_EQ(m_combo.GetDroppedSelection(), 9);
    PressKey(VK_RETURN);
    EXPECT_FALSE(m_combo.GetDroppedState());
    EXPECT_EQ(m_combo.GetCurSel(), 9) << "Enter takes the highlighted colour";
    ASSERT_FALSE(m_parent.m_codes.empty());
    EXPECT_EQ(m_parent.m_codes.back(), CBN_SELENDOK);
}

TEST_F(ColorComboTest, TheDroppedSelectionIsTheCombosOwnList)
{
    // The other combo gets a different selection, 12, so a dropped selection taken from the wrong
    // combo would show up as 12 rather than 3.
    m_other.SetCurSel(12);
    m_combo.SetCurSel(3);
    EXPECT_EQ(m_combo.GetDroppedSelection(), -1) << "closed";
    m_combo.SetFocus();
    m_combo.ShowDropDown(TRUE);
    PumpMessages();
    EXPECT_EQ(m_combo.GetDroppedSelection(), 3);
    EXPECT_EQ(m_other.GetDroppedSelection(), -1);

    // The open list on screen, for review.
    CRect rcList;
    COMBOBOXINFO info = {};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(::GetComboBoxInfo(m_combo.GetSafeHwnd(), &info));
    CRect rcCombo = WindowScreenRect(m_combo.GetSafeHwnd());
    rcList = WindowScreenRect(info.hwndList);
    // The union takes in both the combo and its dropped list, so the saved picture shows them
    // together.
    rcList.UnionRect(rcList, rcCombo);
    CScreenPicture picture(rcList);
    EXPECT_TRUE(picture.WritePng(LANTROVE_PICTURE_DIR "/syntaxedit-colorcombo.png"));
    // Each item shows its colour's swatch: Teal is on screen.
    bool bTeal = false;
    // Both loops stop at the first Teal pixel found.
    for (int y = 0; y < picture.Height() && !bTeal; ++y)
    {
        for (int x = 0; x < picture.Width() && !bTeal; ++x)
            bTeal = picture.Pixel(x, y) == RGB(0, 128, 128);
    }
    EXPECT_TRUE(bTeal);
    m_combo.ShowDropDown(FALSE);
}

TEST_F(ColorComboTest, PreviewPaintsItsColoursEnabledAndDisabled)
{
    CXTPSyntaxEditColorPreview preview;
    ASSERT_TRUE(preview.CreateEx(WS_EX_CLIENTEDGE, "Static", "AaBbCc", WS_CHILD | WS_VISIBLE | SS_CENTER,
                                 CRect(10, 200, 190, 240), &m_parent, 119));
    preview.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    preview.SetTextColor(RGB(200, 0, 0));
    preview.SetBackColor(RGB(255, 255, 160));
    PumpMessages();
    CXTPColorTable* pColors = GetColorTable();
    struct Case
    {
        const char* name;
        BOOL bEnabled;
        COLORREF clrBorder, clrInner, clrBack, clrText;
    };
    const Case cases[] = {
        {"enabled", TRUE, pColors->GetColor(COLOR_3DDKSHADOW), RGB(255, 255, 160), RGB(255, 255, 160), RGB(200, 0, 0)},
        {"disabled", FALSE, pColors->GetColor(COLOR_GRAYTEXT), pColors->GetColor(COLOR_BTNFACE),
         pColors->GetColor(COLOR_BTNFACE), pColors->GetColor(COLOR_GRAYTEXT)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        preview.EnableWindow(c.bEnabled);
        PumpMessages();
        CScreenPicture picture(WindowScreenRect(preview.GetSafeHwnd()));
        // Pixel (0,0) is the outer line of the client edge, (1,1) its inner line, and (4,4) lies
        // inside on the background.
        EXPECT_EQ(picture.Pixel(0, 0), c.clrBorder);
        EXPECT_EQ(picture.Pixel(1, 1), c.clrInner);
        EXPECT_EQ(picture.Pixel(4, 4), c.clrBack);
        int nText = 0;
        for (int y = 0; y < picture.Height(); ++y)
        {
            for (int x = 0; x < picture.Width(); ++x)
                nText += picture.Pixel(x, y) == c.clrText ? 1 : 0;
        }
        // More than ten matching pixels are needed, so a single stray pixel of the text colour
        // does not pass.
        EXPECT_GT(nText, 10) << "the text is drawn in its colour";
        if (c.bEnabled)
        {
            EXPECT_TRUE(picture.WritePng(LANTROVE_PICTURE_DIR "/syntaxedit-colorpreview.png"));
        }
    }
}
}  // namespace
