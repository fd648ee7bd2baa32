/*
 * Checks that a CCmdUI, filled in by hand, passes its Enable, SetCheck, SetRadio and SetText calls
 * on to either a menu item or a child control. The menu cases form a table that runs in order
 * against one shared menu, so state set by one case is still there for the next. For controls, a
 * small lambda builds the state from the window and its control ID.
 */
#include "CCmdUI.h"
#include "CMenu.h"
#include "CWnd.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

enum : UINT
{
    ID_OPEN = 101,
    ID_MODE = 102,
    ID_NAME = 103,
};

// Reads an item's text by position, so it also works for the submenu item, which has no command
// ID.
std::string MenuText(const CMenu& menu, UINT nPos)
{
    CString text;
    menu.GetMenuString(nPos, text, MF_BYPOSITION);
    return static_cast<LPCTSTR>(text);
}

} // namespace

// What an update handler decides shows on the menu item it is about: grayed,
// checked, a bullet, a new text that keeps the item's state. An item that
// opens a submenu is left as it is.
TEST(CCmdUI, StateShowsOnTheMenuItem)
{
    CMenu more;
    more.CreatePopupMenu();
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_OPEN, "Open");
    menu.AppendMenu(MF_STRING, ID_MODE, "Mode");
    menu.AppendMenu(MF_STRING, ID_NAME, "Name");
    // Detach takes the handle out of the wrapper so that only this item refers to it; for a popup
    // item GetMenuItemID returns -1, which the last check expects.
    menu.AppendMenu(MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(more.Detach()), "More");

    struct Case
    {
        const char* name;
        UINT nIndex;
        std::function<void(CCmdUI&)> update;
        UINT nState;  // MF_GRAYED and MF_CHECKED bits afterwards
        const char* text;
    };
    const Case cases[] = {
        {"disabled", 0, [](CCmdUI& ui) { ui.Enable(FALSE); }, MF_GRAYED, "Open"},
        {"enabled again", 0, [](CCmdUI& ui) { ui.Enable(TRUE); }, 0, "Open"},
        {"checked", 1, [](CCmdUI& ui) { ui.SetCheck(1); }, MF_CHECKED, "Mode"},
        {"unchecked", 1, [](CCmdUI& ui) { ui.SetCheck(0); }, 0, "Mode"},
        {"disabled and checked", 2,
         [](CCmdUI& ui) {
             ui.Enable(FALSE);
             ui.SetCheck(1);
         },
         MF_GRAYED | MF_CHECKED, "Name"},
        {"renamed, keeping its state", 2, [](CCmdUI& ui) { ui.SetText("Rename"); }, MF_GRAYED | MF_CHECKED,
         "Rename"},
        {"a submenu's item is left alone", 3,
         [](CCmdUI& ui) {
             ui.Enable(FALSE);
             ui.SetText("Less");
         },
         0, "More"},
    };
    // The cases share the menu and run in order: the rename case still expects the gray and check
    // bits that the case before it set on item 2.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CCmdUI state;
        state.m_pMenu = &menu;
        state.m_nIndex = test.nIndex;
        state.m_nIndexMax = menu.GetMenuItemCount();
        // Only item 3 opens a submenu, so only there is m_pSubMenu non-null.
        state.m_nID = menu.GetMenuItemID(test.nIndex);
        state.m_pSubMenu = menu.GetSubMenu(test.nIndex);
        test.update(state);
        EXPECT_EQ(menu.GetMenuState(test.nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED), test.nState);
        EXPECT_EQ(MenuText(menu, test.nIndex), test.text);
        // Updating must never change an item's ID: 101 to 103 for items 0 to 2, and -1 for the
        // popup item.
        EXPECT_EQ(menu.GetMenuItemID(test.nIndex), test.nIndex == 3 ? UINT(-1) : ID_OPEN + test.nIndex);
    }

    // A radio item shows a bullet and is checked.
    CCmdUI radio;
    radio.m_pMenu = &menu;
    radio.m_nIndex = 1;
    radio.m_nID = ID_MODE;
    radio.SetRadio(TRUE);
    MENUITEMINFOA info = {};
    info.cbSize = sizeof(info);
    // The structure's size must be filled in, and the mask asks only for the type bits, where the
    // radio mark lives, and the state bits.
    info.fMask = MIIM_FTYPE | MIIM_STATE;
    ASSERT_TRUE(menu.GetMenuItemInfo(1, &info, TRUE));
    EXPECT_TRUE(info.fType & MFT_RADIOCHECK);
    EXPECT_TRUE(info.fState & MFS_CHECKED);
}

// The same state on a control: enabled or not, a button's check, a text
// that changes only when it differs.
TEST(CCmdUI, StateShowsOnTheControl)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, TestWindowClass(), "Controls", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    CWnd check;
    ASSERT_TRUE(check.CreateEx(0, "BUTTON", "Check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 5, 5, 80, 20,
                               parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ID_MODE))));
    CWnd edit;
    ASSERT_TRUE(edit.CreateEx(0, "EDIT", "Name", WS_CHILD | WS_VISIBLE, 5, 30, 80, 20, parent.m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ID_NAME))));

    auto stateOf = [](CWnd& wnd) {
        CCmdUI state;
        // Setting m_pOther instead of m_pMenu makes the calls act on the window.
        state.m_pOther = &wnd;
        state.m_nID = static_cast<UINT>(wnd.GetDlgCtrlID());
        return state;
    };
    CCmdUI checkState = stateOf(check);
    checkState.Enable(FALSE);
    EXPECT_FALSE(check.IsWindowEnabled());
    EXPECT_TRUE(checkState.m_bEnableChanged);
    checkState.Enable(TRUE);
    EXPECT_TRUE(check.IsWindowEnabled());
    checkState.SetCheck(1);
    EXPECT_EQ(check.SendMessage(BM_GETCHECK), BST_CHECKED);
    // SetRadio(FALSE) on a checkbox clears the check that SetCheck(1) set.
    checkState.SetRadio(FALSE);
    EXPECT_EQ(check.SendMessage(BM_GETCHECK), BST_UNCHECKED);

    CCmdUI editState = stateOf(edit);
    editState.SetCheck(1);  // not a button: nothing to check
    editState.SetText("Other");
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ(text, "Other");
    // The modify flag serves as a marker: it is set by hand here and is expected to survive the
    // repeated SetText below.
    edit.SendMessage(EM_SETMODIFY, TRUE);
    editState.SetText("Other");  // the same text is not set again
    EXPECT_TRUE(edit.SendMessage(EM_GETMODIFY));

    parent.DestroyWindow();
}
