/*
 * Checks the menu wrapper against real menus. The tests read a loaded resource item by item, build
 * and edit popups, wrap a window's own menus, and run a popup from the keyboard. Menus reached
 * through GetSubMenu, GetMenu or GetSystemMenu come back as temporary wrappers that
 * AfxDeleteTempMaps drops. Several tests check that dropping the wrappers leaves the underlying
 * menus alive.
 */
#include "CHandleMap.h"
#include "CMenu.h"
#include "CWnd.h"
#include "FrameworkTestHelpers.h"
#include "resources/FrameworkTestIds.h"

#include <gtest/gtest.h>

TEST(CMenu, ReadsALoadedMenuItemByItem)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_FRAME));
    ASSERT_EQ(menu.GetMenuItemCount(), 2);
    CString text;
    // The result is the number of characters copied, 5 for "&File".
    EXPECT_EQ(menu.GetMenuString(0, text, MF_BYPOSITION), 5);
    EXPECT_STREQ(text, "&File");
    EXPECT_EQ(menu.GetMenuItemID(0), static_cast<UINT>(-1));  // a submenu

    CMenu* pFile = menu.GetSubMenu(0);
    ASSERT_NE(pFile, nullptr);
    struct Item
    {
        UINT nID;
        const char* text;
        UINT nState;  // MF_ kind and check flags of GetMenuState by position
    };
    // Indexed by position in the File submenu. The fourth item is the nested More popup, and the
    // last is a long text read back whole.
    const Item items[] = {
        {ID_TEST_FIRST, "&First\tCtrl+F", 0},
        {0, "", MF_SEPARATOR},
        {ID_TEST_SECOND, "&Second", MF_CHECKED},
        {static_cast<UINT>(-1), "&More", MF_POPUP},
        {ID_TEST_LONG, "A long item text that runs past sixty-four characters, to test reading it back", 0},
    };
    ASSERT_EQ(pFile->GetMenuItemCount(), 5);
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(pFile->GetMenuItemID(i), items[i].nID);
        pFile->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        EXPECT_STREQ(text, items[i].text);
        UINT nState = pFile->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
        // Only the kind and check flags are compared. The grayed state of the nested item is
        // checked separately below.
        EXPECT_EQ(nState & (MF_SEPARATOR | MF_CHECKED | MF_POPUP), items[i].nState);
    }
    EXPECT_EQ(pFile->GetSubMenu(3)->GetMenuState(ID_TEST_THIRD, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(menu.GetMenuState(ID_TEST_FIRST, MF_BYCOMMAND), 0u);  // found in a submenu
    // An id found neither in the bar nor in any of its submenus gives -1.
    EXPECT_EQ(menu.GetMenuState(12345, MF_BYCOMMAND), static_cast<UINT>(-1));

    MENUITEMINFOA info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_STATE | MIIM_SUBMENU;
    // TRUE selects by position, so 2 is the Second item.
    ASSERT_TRUE(pFile->GetMenuItemInfo(2, &info, TRUE));
    EXPECT_EQ(info.wID, static_cast<UINT>(ID_TEST_SECOND));
    EXPECT_TRUE(info.fState & MFS_CHECKED);
    EXPECT_EQ(info.hSubMenu, nullptr);
    AfxDeleteTempMaps();
    EXPECT_EQ(menu.GetMenuItemCount(), 2);  // the wrappers did not destroy the submenus
}

TEST(CMenu, BuildsAndChangesItems)
{
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    EXPECT_TRUE(popup.AppendMenu(MF_STRING, ID_TEST_FIRST, "One"));
    EXPECT_TRUE(popup.AppendMenu(MF_SEPARATOR));
    EXPECT_TRUE(popup.InsertMenu(0, MF_BYPOSITION | MF_STRING, ID_TEST_SECOND, "Zero"));
    // The result is the item's state before the call, here MF_ENABLED.
    EXPECT_EQ(popup.EnableMenuItem(ID_TEST_FIRST, MF_GRAYED), static_cast<UINT>(MF_ENABLED));
    popup.CheckMenuItem(ID_TEST_SECOND, MF_CHECKED);
    // One call by command replaces both the text and the state.
    EXPECT_TRUE(popup.ModifyMenu(ID_TEST_FIRST, MF_BYCOMMAND | MF_STRING | MF_GRAYED, ID_TEST_FIRST, "Uno"));

    CMenu bar;
    ASSERT_TRUE(bar.CreateMenu());
    // Detach leaves popup without a handle, so from here on the menu is reached only through the
    // bar.
    EXPECT_TRUE(bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), "&Numbers"));
    CMenu* pPopup = bar.GetSubMenu(0);
    // Zero was inserted at position 0, followed by One (now Uno) and the separator.
    ASSERT_EQ(pPopup->GetMenuItemCount(), 3);
    CString text;
    pPopup->GetMenuString(ID_TEST_FIRST, text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Uno");
    EXPECT_EQ(pPopup->GetMenuState(ID_TEST_FIRST, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(pPopup->GetMenuState(ID_TEST_SECOND, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_TRUE(pPopup->DeleteMenu(1, MF_BYPOSITION));  // "Uno"
    EXPECT_EQ(pPopup->GetMenuItemCount(), 2);
    // A deleted item's id is no longer found, so the state is -1.
    EXPECT_EQ(pPopup->GetMenuState(ID_TEST_FIRST, MF_BYCOMMAND), static_cast<UINT>(-1));
    AfxDeleteTempMaps();
}

TEST(CMenu, WindowMenusAreWrappedWithoutTakingThem)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, TestWindowClass(), "Menus", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_FRAME));
    EXPECT_TRUE(frame.SetMenu(&menu));
    EXPECT_EQ(frame.GetMenu()->m_hMenu, menu.m_hMenu);
    CMenu* pSystem = frame.GetSystemMenu(FALSE);
    ASSERT_NE(pSystem, nullptr);
    // Finding SC_CLOSE shows the wrapper holds a real window menu.
    EXPECT_NE(pSystem->GetMenuState(SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
    // The menu is taken off before the window is destroyed, so destroying the window leaves it
    // alone. menu still has both items afterwards.
    frame.SetMenu(nullptr);
    frame.DestroyWindow();
    AfxDeleteTempMaps();
    EXPECT_EQ(menu.GetMenuItemCount(), 2);
}

TEST(CMenu, TrackPopupMenuReturnsTheCommandChosenByKeyboard)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, TestWindowClass(), "Track", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr, nullptr));
    ::SetForegroundWindow(frame);
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, ID_TEST_FIRST, "First");
    popup.AppendMenu(MF_STRING, ID_TEST_SECOND, "Second");
    // Down twice, then Enter, typed before the menu's loop starts.
    INPUT inputs[6] = {};
    const WORD keys[3] = {VK_DOWN, VK_DOWN, VK_RETURN};
    // Each key becomes a press followed by a release with the same key code.
    for (int i = 0; i < 3; ++i)
    {
        inputs[2 * i].type = INPUT_KEYBOARD;
        inputs[2 * i].ki.wVk = keys[i];
        inputs[2 * i + 1] = inputs[2 * i];
        inputs[2 * i + 1].ki.dwFlags = KEYEVENTF_KEYUP;
    }
    ::SendInput(6, inputs, sizeof(INPUT));
    // The keys are already queued when the menu's loop starts: Down highlights First, Down again
    // Second, and Enter chooses it. TPM_RETURNCMD makes the call return the id instead of posting
    // a command.
    UINT nCmd = static_cast<UINT>(popup.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, 120, 120, &frame));
    EXPECT_EQ(nCmd, static_cast<UINT>(ID_TEST_SECOND));
    frame.DestroyWindow();
    PumpUntilIdle();
}
