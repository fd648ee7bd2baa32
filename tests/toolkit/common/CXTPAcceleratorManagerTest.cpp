/*
 * Tests CXTPAcceleratorManager against real Win32 accelerator tables: shortcut text for a command,
 * key names, which keys may be assigned, storing and loading a table through a property-exchange
 * archive, the original table kept apart from the current one, and locked shortcuts. The helpers
 * build tables from initializer lists, round-trip the manager through byte buffers, and record
 * WM_COMMAND messages from a throwaway window.
 */
#include "CArchive.h"
#include "CXTPAcceleratorManager.h"
#include "CXTPPropExchangeArchive.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

namespace {

ACCEL Accel(BYTE fVirt, WORD key, WORD cmd)
{
    // Zero-initialised so that any ACCEL field the test does not set is 0.
    ACCEL accel = {};
    accel.fVirt = fVirt;
    accel.key = key;
    accel.cmd = cmd;
    return accel;
}

// Holds the wParam of the last WM_COMMAND the test window received; a test resets it to 0 before
// checking it.
WPARAM g_lastCommand = 0;

LRESULT CALLBACK CommandWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        g_lastCommand = wParam;
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// The entries are copied into a vector because CreateAcceleratorTableA takes a non-const pointer,
// which an initializer_list cannot give.
HACCEL MakeTable(std::initializer_list<ACCEL> entries)
{
    std::vector<ACCEL> table(entries);
    return ::CreateAcceleratorTableA(table.data(), static_cast<int>(table.size()));
}

// Serialises the manager's current table into bytes with the same DoPropExchange path that Load
// reads back.
Bytes Store(CXTPAcceleratorManager& manager)
{
    return StoreBytes([&](CArchive& ar) {
        CXTPPropExchangeArchive px(ar);
        manager.DoPropExchange(&px);
    });
}

// Returns the archive exception cause, so a test can tell a clean load (none) from a truncated one
// (endOfFile).
int Load(CXTPAcceleratorManager& manager, const Bytes& bytes)
{
    return LoadBytes(bytes, [&](CArchive& ar) {
        CXTPPropExchangeArchive px(ar);
        manager.DoPropExchange(&px);
    });
}

} // namespace

TEST(CXTPAcceleratorManager, ShortcutTextOfACommand)
{
    CXTPAcceleratorManager manager;
    CString strText;
    // With no table set, no command has a shortcut.
    EXPECT_FALSE(manager.FindShortcutText(7, strText));
    manager.SetAcceleratorTable(MakeTable(
        {Accel(FVIRTKEY | FCONTROL, 'R', 7), Accel(FVIRTKEY, VK_F5, 7), Accel(FVIRTKEY | FALT, VK_DELETE, 8)}));
    EXPECT_TRUE(manager.FindShortcutText(7, strText));
    // Command 7 has both Ctrl+R and F5, and with empty text F5 is returned rather than the table's
    // first entry.
    EXPECT_EQ(strText, "F5");
    // If the text already names one of the command's shortcuts, that text is kept.
    strText = "Ctrl+R";
    EXPECT_TRUE(manager.FindShortcutText(7, strText));
    EXPECT_EQ(strText, "Ctrl+R");
    EXPECT_TRUE(manager.FindShortcutText(8, strText));
    EXPECT_EQ(strText, "Alt+Del");
    EXPECT_FALSE(manager.FindShortcutText(9, strText));
    // A failed lookup also clears the text.
    EXPECT_TRUE(strText.IsEmpty());
}

TEST(CXTPAcceleratorManager, KeyNamesTableOrSystemFirst)
{
    CXTPAcceleratorManager manager;
    EXPECT_EQ(manager.GetKeyName(VK_DELETE), "Del");
    EXPECT_EQ(manager.GetKeyName(VK_CONTROL), "Ctrl");
    // System names come back with the first letter upper case and the rest lower case, which the
    // next checks test without fixing the exact word.
    manager.m_bUseSystemKeyNames = TRUE;
    CString strSystem = manager.GetKeyName(VK_DELETE);
    ASSERT_FALSE(strSystem.IsEmpty());
    EXPECT_GE(strSystem[0], 'A');
    EXPECT_LE(strSystem[0], 'Z');
    EXPECT_EQ(CString(strSystem).MakeLower().Mid(1), strSystem.Mid(1));
    EXPECT_EQ(manager.GetKeyName(3), "Ctrl+Break");  // no system name: the table's
}

TEST(CXTPAcceleratorManager, Assignable)
{
    CXTPAcceleratorManager manager;
    // An unmodified virtual-key Escape is refused unless m_bAllowEscape is set; Shift+Escape and a
    // character-code Escape (fVirt 0) are allowed.
    EXPECT_FALSE(manager.IsAssignable(Accel(FVIRTKEY, VK_ESCAPE, 1)));
    EXPECT_TRUE(manager.IsAssignable(Accel(FVIRTKEY | FSHIFT, VK_ESCAPE, 1)));
    EXPECT_TRUE(manager.IsAssignable(Accel(0, VK_ESCAPE, 1)));
    EXPECT_TRUE(manager.IsAssignable(Accel(FVIRTKEY, VK_F2, 1)));
    manager.m_bAllowEscape = TRUE;
    EXPECT_TRUE(manager.IsAssignable(Accel(FVIRTKEY, VK_ESCAPE, 1)));
}

TEST(CXTPAcceleratorManager, StoresAndLoadsTheCurrentTable)
{
    CXTPAcceleratorManager stored;
    stored.SetAcceleratorTable(MakeTable({Accel(FVIRTKEY | FCONTROL, 'S', 0xE103)}));
    Bytes bytes = Store(stored);
    // Four little-endian 16-bit words: a count of 1, fVirt 0x09 (FVIRTKEY 1 | FCONTROL 8), the key
    // 'S', and the command 0xE103.
    EXPECT_EQ(bytes, (Bytes{1, 0, 0x09, 0, 'S', 0, 0x03, 0xE1}));

    CXTPAcceleratorManager loaded;
    EXPECT_EQ(Load(loaded, bytes), CArchiveException::none);
    CXTPAccelArray entries;
    CXTPAcceleratorManager::GetEntries(loaded.GetAcceleratorTable(), entries);
    ASSERT_EQ(entries.GetSize(), 1);
    EXPECT_EQ(entries[0].cmd, 0xE103);
    EXPECT_EQ(entries[0].fVirt, FVIRTKEY | FCONTROL);
}

TEST(CXTPAcceleratorManager, EmptyStoredTableLeavesNoCurrentTable)
{
    CXTPAcceleratorManager manager;
    HACCEL hOriginal = MakeTable({Accel(FVIRTKEY, VK_F5, 7)});
    manager.SetOriginalAcceleratorTable(hOriginal);
    manager.SetAcceleratorTable(MakeTable({Accel(FVIRTKEY, VK_F6, 8)}));
    // A stored count of zero clears the current table and leaves the original untouched.
    EXPECT_EQ(Load(manager, {0, 0}), CArchiveException::none);
    EXPECT_EQ(manager.GetAcceleratorTable(), nullptr);
    EXPECT_EQ(manager.GetOriginalAcceleratorTable(), hOriginal);
    CString strText;
    EXPECT_FALSE(manager.FindShortcutText(7, strText));

    // ResetToOriginal installs a copy of the original table, so the manager never takes over the
    // original handle itself.
    manager.ResetToOriginal();
    EXPECT_TRUE(manager.FindShortcutText(7, strText));
    EXPECT_EQ(strText, "F5");
    EXPECT_NE(manager.GetAcceleratorTable(), hOriginal);  // a copy
}

TEST(CXTPAcceleratorManager, DamagedTableKeepsTheCurrentOne)
{
    CXTPAcceleratorManager manager;
    HACCEL hCurrent = MakeTable({Accel(FVIRTKEY, VK_F5, 7)});
    manager.SetAcceleratorTable(hCurrent);
    // The data runs out before the entries it announces, so the load fails with endOfFile and the
    // current handle stays as it was.
    EXPECT_EQ(Load(manager, {0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00, 1, 0, 'S', 0, 1, 0}), CArchiveException::endOfFile);
    EXPECT_EQ(manager.GetAcceleratorTable(), hCurrent);
}

TEST(CXTPAcceleratorManager, LockedShortcutsAreNotTranslated)
{
    CXTPAcceleratorManager manager;
    manager.SetAcceleratorTable(MakeTable({Accel(FVIRTKEY, VK_F5, 7)}));
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CommandWindowProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "LantroveCommandWindow";
    ::RegisterClassA(&wc);
    HWND hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                                  nullptr);
    // A WM_KEYDOWN for F5, which the table maps to command 7.
    MSG msg = {hWnd, WM_KEYDOWN, VK_F5, 0, 0, {0, 0}};
    g_lastCommand = 0;
    manager.LockShortcuts(TRUE);
    EXPECT_FALSE(manager.TranslateAccelerator(hWnd, &msg));
    EXPECT_EQ(g_lastCommand, 0u);
    manager.LockShortcuts(FALSE);
    EXPECT_TRUE(manager.TranslateAccelerator(hWnd, &msg));
    // The low word of a WM_COMMAND wParam is the command ID.
    EXPECT_EQ(LOWORD(g_lastCommand), 7);
    ::DestroyWindow(hWnd);
}

TEST(CharMatchesVirtualKey, OneLayoutMatchesTheKeyItself)
{
    // The expectations below hold only when exactly one keyboard layout is installed, so the test
    // stops if there is more than one.
    ASSERT_EQ(::GetKeyboardLayoutList(0, nullptr), 1);
    EXPECT_TRUE(CharMatchesVirtualKey('s', 'S'));
    EXPECT_TRUE(CharMatchesVirtualKey('S', 'S'));
    EXPECT_TRUE(CharMatchesVirtualKey('7', '7'));
    EXPECT_FALSE(CharMatchesVirtualKey('t', 'S'));
    // '&' is a shifted character on a key, but with one layout only the key's own character
    // matches.
    EXPECT_FALSE(CharMatchesVirtualKey('&', '7'));  // a shifted character, but one layout only
    EXPECT_FALSE(CharMatchesVirtualKey('a', VK_F1));  // a key without a character
}
