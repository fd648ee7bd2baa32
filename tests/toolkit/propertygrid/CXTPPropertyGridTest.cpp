/*
 * Drives a property grid hosted in a test window with real mouse and keyboard input sent through
 * SendInput, then checks focus, item values, layout and the notifications the host recorded. Each
 * test builds rows with BuildFieldGrid or BuildProjectGrid (or by hand), calls Show to size the
 * grid, then acts through helpers such as ClickAt, PressKey and TypeText that pump messages after
 * each step. The host is the grid's owner, so the grid's notifications land in its record, and
 * Codes filters them by code in arrival order; this lets a test assert the exact sequence the grid
 * reports. Host flags set mid-test decide how the next notification is answered.
 */
#include "CXTPPropertyGrid.h"

#include "CXTPPropertyGridInplaceButton.h"
#include "CXTPPropertyGridInplaceEdit.h"
#include "CXTPPropertyGridInplaceList.h"
#include "CXTPPropertyGridItem.h"
#include "CXTPPropertyGridPaintManager.h"
#include "CXTPPropertyGridView.h"
#include "FrameworkTestHelpers.h"
#include "PropertyGridTestHelpers.h"
#include "PropertyGridTestIds.h"

#include <gtest/gtest.h>

namespace {

// A settings pane with one grid, built and sized as the application does,
// and a control after it for the Tab walk to leave to.
class PropertyGridTest : public ::testing::Test
{
protected:
    // Creates the host first because the grid and the button are its children. The grid gets an
    // empty rectangle and control id 0, so its view has no size until Show moves it. The button's
    // control id travels in the HMENU argument, as Win32 expects for child windows. The host is
    // brought to the foreground so that keys sent by SendInput reach this thread's focus window.
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateHost(60, 60, 420, 400));
        ASSERT_TRUE(m_grid.Create(CRect(0, 0, 0, 0), &m_host, 0));
        // The owner is the host, so the grid's notifications reach CTestGridHost::OnGridNotify,
        // which records them.
        m_grid.SetOwner(&m_host);
        m_grid.SetTheme(6);
        ASSERT_TRUE(m_next.CreateEx(0, "BUTTON", "next", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 370, 80, 24,
                                    m_host.GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(7))));
        ::SetForegroundWindow(m_host);
        Pump();
    }
    // Destroys the children before the host, then pumps so the messages caused by destruction are
    // handled before the next test creates its windows.
    void TearDown() override
    {
        m_grid.DestroyWindow();
        m_next.DestroyWindow();
        m_host.DestroyWindow();
        Pump();
    }
    // Gives the grid its 420 by 360 size and paints it, then clears the host's record so that
    // notifications from building and laying out the rows stay out of the test's assertions.
    void Show()
    {
        m_grid.MoveWindow(CRect(0, 0, 420, 360));
        m_grid.UpdateWindow();
        Pump();
        m_host.Clear();
    }
    // Tests dereference the result without a null check, so the id must be one the builder added.
    CXTPPropertyGridItem* Find(UINT nID) { return m_grid.GetGridView().GetCategories()->FindItemById(nID); }
    CXTPPropertyGridInplaceEdit& Edit() { return m_grid.GetInplaceEdit(); }
    CString EditText()
    {
        CString str;
        Edit().GetWindowText(str);
        return str;
    }

    CTestGridHost m_host;
    CXTPPropertyGrid m_grid;
    CWnd m_next;
};

// Same element type as CTestGridHost::Codes returns, so EXPECT_EQ can compare the recorded
// sequence with a braced list.
typedef std::vector<WPARAM> Codes;

} // namespace

TEST_F(PropertyGridTest, AnEmptyGridLaysOutOnceSized)
{
    CRect rcView;
    m_grid.GetGridView().GetWindowRect(&rcView);
    // The grid was created with an empty rectangle, so before Show its view has none either.
    EXPECT_TRUE(rcView.IsRectEmpty());
    Show();
    m_grid.GetGridView().GetWindowRect(&rcView);
    EXPECT_EQ(rcView.Width(), 420);
    // The view fills the width; its height is the 360 less the help area's height and three more
    // pixels.
    EXPECT_EQ(rcView.Height(), 360 - (m_grid.GetHelpHeight() + 3));
    char szClass[32] = "";
    ::GetClassNameA(m_grid, szClass, sizeof(szClass));
    EXPECT_STREQ(szClass, "XTPPropertyGrid");
}

TEST_F(PropertyGridTest, MaskedEditTypedWithTheKeyboardCommitsThroughTheOwner)
{
    BuildFieldGrid(m_grid);
    Show();
    CXTPPropertyGridItem* pTag = Find(IDS_FIELD_TAG);
    pTag->SetReadOnly(FALSE);  // a TLV field has a tag
    ASSERT_TRUE(pTag->IsVisible());

    // A click in the value column selects the row and opens the in-place edit in the same press,
    // so the focus is already in the edit afterwards.
    ClickAt(ValuePoint(pTag));
    EXPECT_EQ(m_grid.GetSelectedItem(), pTag);
    ASSERT_EQ(::GetFocus(), Edit().GetSafeHwnd());
    // The empty value shows the mask's literal "0x" and a prompt in each slot.
    EXPECT_STREQ(EditText(), "0x________");
    // Home puts the caret at the start; the typed digits pass over the literal "0x" into the first
    // slots.
    PressKey(VK_HOME);
    TypeText("1fz");  // z is no hexadecimal digit
    EXPECT_STREQ(EditText(), "0x1f______");
    PressKey(VK_RETURN);
    EXPECT_EQ(::GetFocus(), m_grid.GetGridView().GetSafeHwnd());
    EXPECT_STREQ(pTag->GetValue(), "0x1f______");  // the literal and prompts stay in the value
    // After Enter the host has seen 11, then 12, then 3, and no 13; codes outside the filter are
    // left out of the comparison.
    EXPECT_EQ(m_host.Codes({3, 11, 12, 13}), (Codes{11, 12, 3}));
    const auto& commit = m_host.m_notifications;
    // The commit notification carries the edit's text, prompts included, and the item being
    // edited.
    auto it = std::find_if(commit.begin(), commit.end(), [](const auto& n) { return n.nCode == 12; });
    ASSERT_NE(it, commit.end());
    EXPECT_STREQ(it->strValue, "0x1f______");
    EXPECT_EQ(it->pItem, pTag);
    // Every change of the edit's text while it edits the item was reported.
    EXPECT_GE(m_host.Codes({4}).size(), 2u);
}

// The press that selects a row goes on to the edit that appears under it at
// the point of the click, not wherever the pointer is by the time the press
// is handled: the edit has the keys, the caret under the click.
TEST_F(PropertyGridTest, AClickOnAValuePutsTheCaretUnderItAfterThePointerMoved)
{
    BuildFieldGrid(m_grid);
    Show();
    CXTPPropertyGridItem* pName = Find(IDS_FIELD_NAME);
    // Selecting a row that has a value opens its edit, so the position of character 5 can be
    // measured and turned into a screen point.
    pName->SetValue("abcdefghij");
    pName->Select();
    Pump();
    const int nChar = 5;
    const LRESULT pos = Edit().SendMessage(EM_POSFROMCHAR, nChar);
    ASSERT_NE(pos, -1);
    // EM_POSFROMCHAR packs client x and y into the low and high words; they are read as signed
    // shorts, and the point is nudged 1 right and 4 down to fall inside the character rather than
    // on its edge.
    CPoint ptClick(static_cast<short>(LOWORD(pos)) + 1, static_cast<short>(HIWORD(pos)) + 4);
    Edit().ClientToScreen(&ptClick);
    // Selecting another row takes the edit away from pName, so the later click has to select the
    // row again and open a fresh edit.
    Find(IDS_FIELD_UNIT)->Select();
    Pump();
    ASSERT_FALSE(Edit().IsWindowVisible() && Edit().GetItem() == pName);
    CRect rcHost;
    m_host.GetWindowRect(&rcHost);

    // Press, release and a move far outside the host are queued together, so by the time the press
    // is handled the cursor is already 60 pixels past the host's corner.
    ClickThenMoveAwayQueued(ptClick, rcHost.BottomRight() + CPoint(60, 60));
    EXPECT_EQ(m_grid.GetSelectedItem(), pName);
    ASSERT_EQ(::GetFocus(), Edit().GetSafeHwnd());
    int nStart = -1;
    int nEnd = -1;
    Edit().GetSel(nStart, nEnd);
    // An empty selection at 5 means the caret landed where the click was, not where the cursor
    // ended.
    EXPECT_EQ(nStart, nChar);
    EXPECT_EQ(nEnd, nChar);
}

TEST_F(PropertyGridTest, RightClickOnARowReachesTheOwner)
{
    BuildProjectGrid(m_grid);
    Show();
    CXTPPropertyGridItem* pPlatform = Find(IDS_TARGET_PLATFORM);
    MoveCursorTo(NamePoint(pPlatform));
    // The right-button events carry no coordinates, so they act at the cursor that was placed over
    // the name column just before.
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    ::SendInput(1, &input, sizeof(input));
    Pump();
    input.mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    ::SendInput(1, &input, sizeof(input));
    Pump();
    // Exactly one code 9 is expected, and it carries the row under the cursor.
    ASSERT_EQ(m_host.Codes({9}).size(), 1u);
    auto it = std::find_if(m_host.m_notifications.begin(), m_host.m_notifications.end(),
                           [](const auto& n) { return n.nCode == 9; });
    EXPECT_EQ(it->pItem, pPlatform);
}

TEST_F(PropertyGridTest, ChoosingFromTheDropDownListCommitsTheEntry)
{
    BuildFieldGrid(m_grid);
    Show();
    CXTPPropertyGridItem* pUnit = Find(IDS_FIELD_UNIT);
    ClickAt(NamePoint(pUnit));
    EXPECT_EQ(m_grid.GetSelectedItem(), pUnit);
    m_grid.GetGridView().UpdateWindow();
    CXTPPropertyGridInplaceButton* pButton = pUnit->GetInplaceButtons()->Find(XTP_ID_PROPERTYGRID_COMBOBUTTON);
    ASSERT_NE(pButton, nullptr);
    CRect rcButton = pButton->GetRect();
    ASSERT_FALSE(rcButton.IsRectEmpty());
    // Button rectangles are in view client coordinates; they are converted to screen for the
    // injected input.
    m_grid.GetGridView().ClientToScreen(&rcButton);
    m_host.Clear();

    DragQueued(rcButton.CenterPoint(), {});  // the button tracks its press in a loop of its own
    CXTPPropertyGridInplaceList& list = m_grid.GetInplaceList();
    ASSERT_TRUE(list.GetSafeHwnd() && list.IsWindowVisible());
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetCurSel(), 0);  // the current value
    CRect rcList;
    list.GetWindowRect(&rcList);
    CRect rcRow = pUnit->GetItemRect();
    m_grid.GetGridView().ClientToScreen(&rcRow);
    EXPECT_EQ(rcList.top, rcRow.bottom);  // below the row, right-aligned with it
    EXPECT_EQ(rcList.right, rcRow.right);

    CRect rcEntry;
    // Entry 2 is "TLV", the third of byte, bit, TLV.
    list.GetItemRect(2, &rcEntry);
    list.ClientToScreen(&rcEntry);
    ClickAt(rcEntry.CenterPoint());
    EXPECT_FALSE(list.GetSafeHwnd());  // closed when it lost the focus
    EXPECT_STREQ(pUnit->GetValue(), "TLV");
    EXPECT_EQ(pUnit->GetConstraints()->GetCurrent(), 2);
    // Choosing from the list reports 5 first, then the same 11, 12, 3 that a typed commit gives.
    EXPECT_EQ(m_host.Codes({3, 5, 11, 12, 13}), (Codes{5, 11, 12, 3}));

    // Alt+Down opens it again; a click outside closes it with code 13.
    m_host.Clear();
    // The third argument holds Alt down around the Down key.
    PressKey(VK_DOWN, FALSE, TRUE);
    ASSERT_TRUE(list.GetSafeHwnd());
    ClickAt(NamePoint(Find(IDS_FIELD_NAME)));
    EXPECT_FALSE(list.GetSafeHwnd());
    EXPECT_STREQ(pUnit->GetValue(), "TLV");
    // The click elsewhere leaves the value as it was and yields only 11 then 13, with no commit.
    EXPECT_EQ(m_host.Codes({3, 11, 12, 13}), (Codes{11, 13}));
}

TEST_F(PropertyGridTest, TabAndShiftTabWalkTheStops)
{
    BuildFieldGrid(m_grid);
    Show();
    CXTPPropertyGridItem* pUnit = Find(IDS_FIELD_UNIT);
    CXTPPropertyGridView& view = m_grid.GetGridView();
    // A click on the name column selects the row but leaves the focus in the view, unlike a click
    // on the value.
    ClickAt(NamePoint(pUnit));
    ASSERT_EQ(::GetFocus(), view.GetSafeHwnd());
    m_host.Clear();

    PressKey(VK_TAB);  // the list -> the in-place edit
    EXPECT_EQ(::GetFocus(), Edit().GetSafeHwnd());
    PressKey(VK_TAB);  // the edit -> the row's buttons
    EXPECT_EQ(::GetFocus(), view.GetSafeHwnd());
    ASSERT_NE(view.GetFocusedButton(), nullptr);
    EXPECT_EQ(view.GetFocusedButton()->GetID(), static_cast<UINT>(XTP_ID_PROPERTYGRID_COMBOBUTTON));
    PressKey(VK_TAB, TRUE);  // back to the edit
    EXPECT_EQ(::GetFocus(), Edit().GetSafeHwnd());
    EXPECT_EQ(view.GetFocusedButton(), nullptr);
    PressKey(VK_TAB, TRUE);  // back to the list
    EXPECT_EQ(::GetFocus(), view.GetSafeHwnd());
    // Each entry into the edit asks first; each leaving commits its unchanged text.
    EXPECT_EQ(m_host.Codes({3, 11, 12, 13}), (Codes{11, 12, 11, 12}));

    // An item without buttons: Tab from the edit leaves the grid.
    CXTPPropertyGridItem* pName = Find(IDS_FIELD_NAME);
    ClickAt(NamePoint(pName));
    PressKey(VK_TAB);
    EXPECT_EQ(::GetFocus(), Edit().GetSafeHwnd());
    PressKey(VK_TAB);
    // With no button stop on this row, the second Tab goes on to the host's next WS_TABSTOP child.
    EXPECT_EQ(::GetFocus(), m_next.GetSafeHwnd());
}

TEST_F(PropertyGridTest, EscapeRestoresTheOldValueAndReportsTheCancel)
{
    BuildFieldGrid(m_grid);
    Show();
    CXTPPropertyGridItem* pType = Find(IDS_FIELD_TYPE);
    ClickAt(NamePoint(pType));
    m_host.Clear();
    TypeText("abc");  // typing on the row starts editing with the typed text
    EXPECT_EQ(::GetFocus(), Edit().GetSafeHwnd());
    EXPECT_STREQ(EditText(), "abc");
    PressKey(VK_ESCAPE);
    EXPECT_EQ(::GetFocus(), m_grid.GetGridView().GetSafeHwnd());
    // The value set by BuildFieldGrid survives, and the host sees only the request and the 13.
    EXPECT_STREQ(pType->GetValue(), "normal data");
    EXPECT_EQ(m_host.Codes({3, 11, 12, 13}), (Codes{11, 13}));
}

TEST_F(PropertyGridTest, SequenceOfAnEditingSession)
{
    // The owner sees requests, commits, cancels and changes in the order
    // the user causes them.
    BuildFieldGrid(m_grid);
    Show();
    CXTPPropertyGridItem* pName = Find(IDS_FIELD_NAME);
    CXTPPropertyGridItem* pDataType = Find(IDS_FIELD_DATATYPE);
    std::vector<CString> seen;
    // Records each item's value at the moment code 3 arrives, so it shows that the value is
    // already set when the owner is told.
    m_host.m_onValueChanged = [&](const CTestGridHost::Notification& n) { seen.push_back(n.pItem->GetValue()); };

    ClickAt(NamePoint(pName));
    // Typing into the masked name fills its first slots; the rest stay prompts.
    TypeText("len");
    PressKey(VK_RETURN);
    ClickAt(NamePoint(pDataType));
    TypeText("x");
    // Escape after typing into the data type drops the "x" and ends that edit.
    PressKey(VK_ESCAPE);
    // Alt+Down opens the list on the current "unsigned int", Down moves to "signed int", and Enter
    // commits it.
    PressKey(VK_DOWN, FALSE, TRUE);  // the drop-down list
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    EXPECT_EQ(m_host.Codes({3, 11, 12, 13}), (Codes{11, 12, 3, 11, 13, 11, 12, 3}));
    ASSERT_EQ(seen.size(), 2u);
    // The three typed characters are followed by 22 prompt characters, the name mask's remaining
    // slots.
    EXPECT_STREQ(seen[0], CString("len") + CString('_', 22));
    EXPECT_STREQ(seen[1], "signed int");
}

TEST_F(PropertyGridTest, ReadOnlyItemsTakeNoInput)
{
    BuildFieldGrid(m_grid);
    Show();
    CXTPPropertyGridItem* pMaxLength = Find(IDS_FIELD_MAXLENGTH);
    // Typing and Enter on a read-only row must leave the value set by BuildFieldGrid, report no 3
    // and show no buttons.
    ClickAt(ValuePoint(pMaxLength));
    TypeText("9");
    PressKey(VK_RETURN);
    EXPECT_STREQ(pMaxLength->GetValue(), "4");
    EXPECT_TRUE(m_host.Codes({3}).empty());
    EXPECT_FALSE(pMaxLength->IsInplaceButtonsVisible());
}

TEST_F(PropertyGridTest, OwnerMayRefuseOrReplaceTheCommit)
{
    BuildProjectGrid(m_grid);
    Show();
    CXTPPropertyGridItem* pPlatform = Find(IDS_TARGET_PLATFORM);
    ClickAt(NamePoint(pPlatform));
    // The host answers the next commit with bCancel set, so Enter leaves "Windows" and no 3
    // arrives.
    m_host.m_bRefuseCommit = TRUE;
    TypeText("x");
    PressKey(VK_RETURN);
    EXPECT_STREQ(pPlatform->GetValue(), "Windows");
    EXPECT_TRUE(m_host.Codes({3}).empty());

    m_host.m_bRefuseCommit = FALSE;
    // A non-empty replacement is written into the notification's strValue, and the item takes that
    // text instead of what was typed.
    m_host.m_strReplaceCommit = "Unix(Linux)";
    TypeText("y");
    PressKey(VK_RETURN);
    EXPECT_STREQ(pPlatform->GetValue(), "Unix(Linux)");
    EXPECT_EQ(m_host.Codes({3}).size(), 1u);

    // A refused request gives the focus back to the list: nothing is committed.
    m_host.Clear();
    m_host.m_strReplaceCommit.Empty();
    m_host.m_bRefuseRequest = TRUE;
    TypeText("z");
    EXPECT_EQ(::GetFocus(), m_grid.GetGridView().GetSafeHwnd());
    // Only 11 is recorded; no commit or cancel follows the refusal.
    EXPECT_EQ(m_host.Codes({3, 11, 12, 13}), (Codes{11}));
}

TEST_F(PropertyGridTest, DoubleClickCyclesAValueThatCannotBeTyped)
{
    BuildProjectGrid(m_grid);
    Show();
    CXTPPropertyGridItem* pLibrary = Find(IDS_LIBRARY_TYPE);
    pLibrary->SetFlags(xtpGridItemHasComboButton);  // chosen, not typed
    ClickAt(NamePoint(pLibrary));
    m_host.Clear();
    // Each double-click on the value advances to the next of the two choices, and after the last
    // it returns to the first.
    DoubleClickAt(ValuePoint(pLibrary));
    EXPECT_STREQ(pLibrary->GetValue(), "static library");
    DoubleClickAt(ValuePoint(pLibrary));
    EXPECT_STREQ(pLibrary->GetValue(), "dll library");  // wraps
    // Each cycle is reported like a committed edit, 11, 12, 3, and separately as code 8.
    EXPECT_EQ(m_host.Codes({3, 11, 12}), (Codes{11, 12, 3, 11, 12, 3}));
    EXPECT_EQ(m_host.Codes({8}).size(), 2u);
}

TEST_F(PropertyGridTest, KeysExpandCollapseAndMoveTheDivider)
{
    BuildProjectGrid(m_grid);
    Show();
    CXTPPropertyGridView& view = m_grid.GetGridView();
    CXTPPropertyGridItem* pCategory = view.GetCategories()->GetAt(0);
    ClickAt(NamePoint(pCategory));
    // Six rows: the category and its five items.
    EXPECT_EQ(view.GetCount(), 6);
    // Left collapses the focused category to its own single row.
    PressKey(VK_LEFT);
    EXPECT_EQ(view.GetCount(), 1);
    EXPECT_FALSE(pCategory->IsExpanded());
    PressKey(VK_RETURN);  // Enter toggles the category
    EXPECT_EQ(view.GetCount(), 6);
    TypeText("+");  // already expanded: nothing
    EXPECT_EQ(view.GetCount(), 6);
    // Two expand changes were reported, the collapse and Enter's re-expansion; the ignored "+"
    // added none.
    EXPECT_EQ(m_host.Codes({7}).size(), 2u);

    int nDivider = view.GetDividerPos();
    // Control is held with raw input because PressKey has no Ctrl flag; Ctrl+Right is expected to
    // move the divider three pixels right, within one.
    INPUT ctrl[2] = {};
    ctrl[0].type = ctrl[1].type = INPUT_KEYBOARD;
    ctrl[0].ki.wVk = ctrl[1].ki.wVk = VK_CONTROL;
    ctrl[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(1, &ctrl[0], sizeof(INPUT));
    PressKey(VK_RIGHT);
    ::SendInput(1, &ctrl[1], sizeof(INPUT));
    Pump();
    EXPECT_NEAR(view.GetDividerPos(), nDivider + 3, 1);
}

TEST_F(PropertyGridTest, DividerStaysBetweenTenAndEightyFivePercent)
{
    BuildProjectGrid(m_grid);
    Show();
    CXTPPropertyGridView& view = m_grid.GetGridView();
    CRect rc;
    view.GetClientRect(&rc);
    CPoint ptStart(view.GetDividerPos(), 5);
    view.ClientToScreen(&ptStart);
    // Dragging the divider 400 pixels left overshoots, and it stops at 10% of the view's width.
    DragQueued(ptStart, {CPoint(ptStart.x - 400, ptStart.y)});
    EXPECT_DOUBLE_EQ(view.GetDividerRatio(), 0.1);
    // Asking for the full client width stops at 85%.
    view.SetDividerPos(rc.Width());
    EXPECT_DOUBLE_EQ(view.GetDividerRatio(), 0.85);
    // Resizing keeps the ratio.
    m_grid.MoveWindow(CRect(0, 0, 300, 360));
    Pump();
    view.GetClientRect(&rc);
    // After the grid narrows to 300, the divider is the kept ratio times the new client width,
    // truncated; a 300-pixel client would give 255.
    EXPECT_EQ(view.GetDividerPos(), static_cast<int>(0.85 * rc.Width()));
}

TEST_F(PropertyGridTest, SplitterDragIsClampedAndEscapeKeepsTheHeight)
{
    Show();
    CRect rc;
    m_grid.GetClientRect(&rc);
    // No rows are added; the point two pixels above the help area lies on the bar between view and
    // help.
    CPoint ptSplitter(100, rc.bottom - m_grid.GetHelpHeight() - 2);
    m_grid.ClientToScreen(&ptSplitter);
    // Dragging 1000 pixels up stops the bar at y = 45, so the help area takes everything below it
    // less three pixels.
    DragQueued(ptSplitter, {CPoint(ptSplitter.x, ptSplitter.y - 1000)});
    EXPECT_EQ(m_grid.GetHelpHeight(), rc.bottom - 45 - 3);  // the bar stops at y = 45

    int nHeight = m_grid.GetHelpHeight();
    CPoint ptBar(100, rc.bottom - nHeight - 2);
    m_grid.ClientToScreen(&ptBar);
    // The third argument sends Escape before the release; the drag is abandoned and the height
    // from before it is kept.
    DragQueued(ptBar, {CPoint(ptBar.x, ptBar.y + 100)}, TRUE);
    EXPECT_EQ(m_grid.GetHelpHeight(), nHeight);
}

TEST_F(PropertyGridTest, SortCommandsRebuildTheRows)
{
    BuildProjectGrid(m_grid);
    Show();
    CXTPPropertyGridView& view = m_grid.GetGridView();
    // Alphabetical order drops the category row, leaving the 5 items.
    m_grid.SendMessage(WM_COMMAND, XTP_ID_PROPERTYGRID_ALPHABETICAL);
    ASSERT_EQ(view.GetCount(), 5);  // no category rows
    const char* const sorted[] = {"Based Protocol", "Library Type", "Location", "Name", "Target Platform"};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(view.GetItem(i)->GetCaption(), sorted[i]);
    // One code 1 reports the change of order.
    EXPECT_EQ(m_host.Codes({1}).size(), 1u);
    // A new category brings the categorized order back, and says so.
    view.AddCategory("Second");
    EXPECT_EQ(view.GetSortOrder(), xtpGridSortCategorized);
    // 7 rows: the first category with its 5 items, plus the new empty category; lParam below is 0
    // because SetUp created the grid with id 0.
    EXPECT_EQ(view.GetCount(), 7);
    EXPECT_EQ(m_host.Codes({1}).size(), 2u);
    EXPECT_EQ(m_host.m_notifications.back().lParam, 0);  // the grid's control id
}

TEST_F(PropertyGridTest, ScrollingCarriesTheInPlaceEdit)
{
    BuildFieldGrid(m_grid);
    m_grid.MoveWindow(CRect(0, 0, 420, 200));  // rows overflow the view
    Pump();
    CXTPPropertyGridItem* pType = Find(IDS_FIELD_TYPE);
    // Selecting pType opens its edit; scrolling to the top first leaves a line to scroll down by.
    pType->Select();
    m_grid.GetGridView().SetTopIndex(0);
    Pump();
    CRect rcBefore;
    Edit().GetWindowRect(&rcBefore);
    // One line down moves the row up, and the edit follows it, kept one pixel below the row's top.
    m_grid.GetGridView().SendMessage(WM_VSCROLL, SB_LINEDOWN);
    Pump();
    CRect rcAfter;
    Edit().GetWindowRect(&rcAfter);
    CRect rcRow = pType->GetItemRect();
    m_grid.GetGridView().ClientToScreen(&rcRow);
    EXPECT_EQ(rcAfter.top, rcRow.top + 1);
    EXPECT_LT(rcAfter.top, rcBefore.top);
}

TEST_F(PropertyGridTest, DropDownNearTheBottomOfTheWorkAreaOpensAboveItsRow)
{
    BuildProjectGrid(m_grid);
    Show();
    int cyScreen = ::GetSystemMetrics(SM_CYSCREEN);
    // The host's top is put 90 pixels above the bottom of the screen, so the rows there leave no
    // room below for the list.
    m_host.MoveWindow(CRect(60, cyScreen - 90, 480, cyScreen + 310));
    Pump();
    CXTPPropertyGridItem* pLibrary = Find(IDS_LIBRARY_TYPE);
    pLibrary->Select();
    m_grid.GetGridView().SetFocus();
    Pump();
    // F4 opens the drop-down from the view, which has the focus.
    PressKey(VK_F4);
    CXTPPropertyGridInplaceList& list = m_grid.GetInplaceList();
    ASSERT_TRUE(list.GetSafeHwnd());
    CRect rcList;
    list.GetWindowRect(&rcList);
    CRect rcRow = pLibrary->GetItemRect();
    m_grid.GetGridView().ClientToScreen(&rcRow);
    // Without room below, the list's bottom meets the row's top.
    EXPECT_EQ(rcList.bottom, rcRow.top);
    PressKey(VK_ESCAPE);
    EXPECT_FALSE(list.GetSafeHwnd());
    // Escape closes the list without a commit: only 11 and 13.
    EXPECT_EQ(m_host.Codes({11, 12, 13}), (Codes{11, 13}));
}

TEST_F(PropertyGridTest, CutCaptionsShowATipThatLeavesWithTheCursor)
{
    CXTPPropertyGridItem* pCategory = m_grid.GetGridView().AddCategory("Tips");
    CXTPPropertyGridItem* pLong =
        pCategory->AddChildItem(new CXTPPropertyGridItem("A caption far too long for the name column of this grid"));
    CXTPPropertyGridItem* pShort = pCategory->AddChildItem(new CXTPPropertyGridItem("Short"));
    pCategory->Expand();
    Show();
    CXTPPropertyGridView& view = m_grid.GetGridView();
    MoveCursorTo(NamePoint(pShort));
    // A caption that fits gets no visible tip.
    EXPECT_FALSE(view.GetToolTip().GetSafeHwnd() && view.GetToolTip().IsWindowVisible());
    MoveCursorTo(NamePoint(pLong));
    ASSERT_TRUE(view.GetToolTip().GetSafeHwnd());
    EXPECT_TRUE(view.GetToolTip().IsWindowVisible());
    CString strTip;
    view.GetToolTip().GetWindowText(strTip);
    EXPECT_STREQ(strTip, pLong->GetCaption());
    MoveCursorTo(NamePoint(pShort));
    // Moving back to the row that fits hides the tip again.
    EXPECT_FALSE(view.GetToolTip().IsWindowVisible());
}

TEST_F(PropertyGridTest, EachItemsOwnPromptCharacterMarksItsSlots)
{
    // The edit goes from an item written with '_' to one written with '*'.
    CXTPPropertyGridItem* pCategory = m_grid.GetGridView().AddCategory("Masks");
    CXTPPropertyGridItem* pUnderscore = pCategory->AddChildItem(new CXTPPropertyGridItem("Underscore"));
    // Each item carries its own mask, literal and prompt character.
    pUnderscore->SetMask("00", "__", '_');
    CXTPPropertyGridItem* pStar = pCategory->AddChildItem(new CXTPPropertyGridItem("Star", "5"));
    pStar->SetMask("(000)", "(***)", '*');
    pCategory->Expand();
    Show();
    ClickAt(NamePoint(pUnderscore));
    TypeText("4");
    PressKey(VK_RETURN);
    // One digit in a two-slot mask leaves '_' in the second slot.
    EXPECT_STREQ(pUnderscore->GetValue(), "4_");
    ClickAt(NamePoint(pStar));
    EXPECT_STREQ(EditText(), "(5**)");  // a short value laid over the item's own slots
    TypeText("12");
    // Typing fills from the first slot: "12" overwrites the 5 and the next '*'.
    EXPECT_STREQ(EditText(), "(12*)");
    PressKey(VK_RETURN);
    EXPECT_STREQ(pStar->GetValue(), "(12*)");
}
