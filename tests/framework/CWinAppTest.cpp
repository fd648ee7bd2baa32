/*
 * Tests the application object's registry profile, its recent-file list and its message-box answer
 * hook. NewApp creates each CWinApp with the same application name and registry key, so all values
 * land under one tree in HKEY_CURRENT_USER. The fixture deletes that tree before and after every
 * test. A restart is simulated by destroying the app object and creating another, which must read
 * back what the first wrote. The recent-file tests call LoadStdProfileSettings first, after which
 * m_pRecentFileList must exist.
 */
#include "CRecentFileList.h"
#include "CWinThread.h"
#include "CCmdUI.h"
#include "CMenu.h"
#include "FrameworkTestHelpers.h"
#include "resources/FrameworkTestIds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char kRegistryKey[] = "Lantrove Tests";
const char kAppName[] = "FrameworkProfileTest";

// Each test starts with an empty profile.
class WinAppTest : public ::testing::Test
{
protected:
    void SetUp() override { DeleteProfile(); }
    void TearDown() override { DeleteProfile(); }

    static void DeleteProfile()
    {
        // Removes the key with all its subkeys and values; the result is ignored, so a missing key
        // is fine.
        std::string key = std::string("Software\\") + kRegistryKey;
        ::RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
    }
    static std::unique_ptr<CWinApp> NewApp()
    {
        std::unique_ptr<CWinApp> pApp(new CWinApp(kAppName));
        pApp->SetRegistryKey(kRegistryKey);
        return pApp;
    }
};

std::vector<std::string> Files(const CWinApp& app)
{
    std::vector<std::string> files;
    // Copies the entries newest first as std::string so whole lists compare with EXPECT_EQ.
    for (int i = 0; i < app.m_pRecentFileList->GetSize(); ++i)
        files.push_back(static_cast<LPCTSTR>((*app.m_pRecentFileList)[i]));
    return files;
}

} // namespace

TEST_F(WinAppTest, ProfileValuesRoundTripThroughTheRegistry)
{
    auto pApp = NewApp();
    EXPECT_EQ(pApp->GetProfileInt("Settings", "TabSize", 4), 4u);
    EXPECT_STREQ(pApp->GetProfileString("Settings", "Font", "Courier"), "Courier");
    std::vector<BYTE> data;
    // With no stored value, GetProfileBinary returns FALSE.
    EXPECT_FALSE(pApp->GetProfileBinary("Settings", "Layout", data));

    EXPECT_TRUE(pApp->WriteProfileInt("Settings", "TabSize", 8));
    EXPECT_TRUE(pApp->WriteProfileString("Settings", "Font", "Tahoma"));
    const BYTE bytes[] = {0, 1, 0xFE, 0xFF};
    EXPECT_TRUE(pApp->WriteProfileBinary("Settings", "Layout", bytes, sizeof(bytes)));
    // The next app object must get the values from the registry, not from this one.
    pApp.reset();

    pApp = NewApp();
    EXPECT_EQ(pApp->GetProfileInt("Settings", "TabSize", 4), 8u);
    EXPECT_STREQ(pApp->GetProfileString("Settings", "Font"), "Tahoma");
    ASSERT_TRUE(pApp->GetProfileBinary("Settings", "Layout", data));
    EXPECT_EQ(data, std::vector<BYTE>(bytes, bytes + sizeof(bytes)));
    // Stored under the key and the application's name.
    HKEY hKey = nullptr;
    EXPECT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Lantrove Tests\\FrameworkProfileTest\\Settings", 0,
                              KEY_READ, &hKey),
              ERROR_SUCCESS);
    ::RegCloseKey(hKey);

    // Deleting an entry, then a section.
    EXPECT_TRUE(pApp->WriteProfileString("Settings", "Font", nullptr));
    // A null value deletes just that entry, so the default comes back.
    EXPECT_STREQ(pApp->GetProfileString("Settings", "Font", "none"), "none");
    // A null entry name deletes the whole section, taking TabSize with it.
    EXPECT_TRUE(pApp->WriteProfileString("Settings", nullptr, nullptr));
    EXPECT_EQ(pApp->GetProfileInt("Settings", "TabSize", 4), 4u);
}

TEST_F(WinAppTest, DamagedOrOversizedProfileValuesAreRefused)
{
    auto pApp = NewApp();
    // A value of the wrong type reads as missing.
    ASSERT_TRUE(pApp->WriteProfileString("Settings", "TabSize", "eight"));
    // A string stored under an integer's name makes GetProfileInt return the default.
    EXPECT_EQ(pApp->GetProfileInt("Settings", "TabSize", 4), 4u);
    std::vector<BYTE> data = {9};
    EXPECT_FALSE(pApp->GetProfileBinary("Settings", "TabSize", data));
    EXPECT_EQ(data, std::vector<BYTE>{9});  // left as it was
    // Larger than the limit: neither written nor read.
    std::vector<BYTE> huge(CWinApp::kMaxProfileBinary + 1, 0x55);
    EXPECT_FALSE(pApp->WriteProfileBinary("Settings", "Huge", huge.data(), static_cast<UINT>(huge.size())));
    HKEY hKey = nullptr;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Lantrove Tests\\FrameworkProfileTest\\Settings", 0,
                                nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExA(hKey, "Huge", 0, REG_BINARY, huge.data(), static_cast<DWORD>(huge.size()));
    ::RegCloseKey(hKey);
    // The oversized value is refused on reading, and the output vector keeps its earlier content.
    EXPECT_FALSE(pApp->GetProfileBinary("Settings", "Huge", data));
    EXPECT_EQ(data, std::vector<BYTE>{9});
}

TEST_F(WinAppTest, RecentFilesSurviveARestartOfTheApplicationObject)
{
    auto pApp = NewApp();
    pApp->LoadStdProfileSettings();
    ASSERT_NE(pApp->m_pRecentFileList, nullptr);
    struct Step
    {
        const char* add;
        std::vector<std::string> files;  // newest first
    };
    // Paths compare without regard to case, so "c:\\P\\A.APB" replaces "C:\\p\\a.apb" and moves to
    // the front in its new spelling. A fifth distinct file pushes out the oldest, and adding c
    // again only moves it up.
    const Step steps[] = {
        {"C:\\p\\a.apb", {"C:\\p\\a.apb"}},
        {"C:\\p\\b.apb", {"C:\\p\\b.apb", "C:\\p\\a.apb"}},
        {"C:\\p\\c.apb", {"C:\\p\\c.apb", "C:\\p\\b.apb", "C:\\p\\a.apb"}},
        {"c:\\P\\A.APB", {"c:\\P\\A.APB", "C:\\p\\c.apb", "C:\\p\\b.apb"}},  // a duplicate moves up
        {"C:\\p\\d.apb", {"C:\\p\\d.apb", "c:\\P\\A.APB", "C:\\p\\c.apb", "C:\\p\\b.apb"}},
        {"C:\\p\\e.apb", {"C:\\p\\e.apb", "C:\\p\\d.apb", "c:\\P\\A.APB", "C:\\p\\c.apb"}},  // four at most
        {"C:\\p\\c.apb", {"C:\\p\\c.apb", "C:\\p\\e.apb", "C:\\p\\d.apb", "c:\\P\\A.APB"}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.add);
        pApp->AddToRecentFileList(step.add);
        EXPECT_EQ(Files(*pApp), step.files);
    }
    // After ExitInstance the list must be in the profile, because the next object reads it back.
    pApp->ExitInstance();
    pApp.reset();

    pApp = NewApp();
    pApp->LoadStdProfileSettings();
    EXPECT_EQ(Files(*pApp), steps[6].files);
    // The newest file is stored as File1.
    EXPECT_STREQ(pApp->GetProfileString("Recent File List", "File1"), "C:\\p\\c.apb");
}

TEST_F(WinAppTest, TheRecentFileMenuListsTheFilesOrSaysThereAreNone)
{
    auto pApp = NewApp();
    pApp->LoadStdProfileSettings();
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 100, "&Open");
    menu.AppendMenu(MF_STRING, ID_FILE_MRU_FILE1, "Recent File");
    menu.AppendMenu(MF_STRING, 101, "E&xit");

    // Builds a CCmdUI for the placeholder at index 1 and lets the app fill or gray the menu from
    // its recent-file list.
    auto update = [&] {
        CCmdUI state;
        state.m_pMenu = &menu;
        state.m_nIndex = 1;
        state.m_nIndexMax = static_cast<UINT>(menu.GetMenuItemCount());
        state.m_nID = ID_FILE_MRU_FILE1;
        state.DoUpdate(pApp.get(), TRUE);
    };
    update();
    EXPECT_EQ(menu.GetMenuItemCount(), 3);
    // With no files, the placeholder stays as one grayed item.
    EXPECT_EQ(menu.GetMenuState(ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));

    pApp->AddToRecentFileList("C:\\p\\a&b.apb");
    pApp->AddToRecentFileList("C:\\p\\c.apb");
    update();
    // Two files replace the single placeholder: 3 - 1 + 2 = 4 items, with Exit still last.
    ASSERT_EQ(menu.GetMenuItemCount(), 4);
    CString text;
    menu.GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&1 C:\\p\\c.apb");
    menu.GetMenuString(2, text, MF_BYPOSITION);
    // The path's ampersand is doubled so the menu shows it literally; the "&1 " and "&2 " prefixes
    // number the entries.
    EXPECT_STREQ(text, "&2 C:\\p\\a&&b.apb");
    EXPECT_EQ(menu.GetMenuItemID(3), 101u);
}

TEST_F(WinAppTest, MessageBoxesAreAnsweredThroughTheSeam)
{
    auto pApp = NewApp();
    std::vector<std::string> asked;
    AfxSetMessageBoxAnswer([&](LPCTSTR lpszText, UINT nType) {
        asked.push_back(lpszText);
        // Yes/No boxes get IDNO and all others IDOK, while every text asked is recorded.
        return (nType & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
    });
    EXPECT_EQ(AfxMessageBox("Delete?", MB_YESNO), IDNO);
    // The numeric id is turned into its string first, so the hook receives text.
    EXPECT_EQ(AfxMessageBox(static_cast<UINT>(ID_TEST_SECOND)), IDOK);
    // Passing nullptr removes the hook.
    AfxSetMessageBoxAnswer(nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"Delete?", "The second command"}));
}
