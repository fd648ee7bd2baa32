/*
 * Tests CXTPResourceLoader, which loads strings, menus, bitmaps, cursors, dialog templates, icons
 * and HTML from an optional resource module and falls back to the application's own resources. The
 * fixture loads the test DLL, but only some tests make it the resource module. TearDown clears the
 * module before freeing the library, so the loader never refers to an unloaded module. The DLL and
 * the application hold resources with the same ids but different contents, so each check shows
 * where a load came from.
 */
#include "CGdiObject.h"
#include "CMenu.h"
#include "CModuleState.h"
#include "CRect.h"
#include "CXTPResourceLoader.h"
#include "TestResourceIds.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Runs each test with the resource module loaded, and set or not.
class ResourceLoaderTest : public testing::Test
{
protected:
    void SetUp() override { m_hModule = ::LoadLibraryA("lantrove_test_resources.dll"); }
    void TearDown() override
    {
        CXTPResourceLoader::SetResourceModule(nullptr);
        ::FreeLibrary(m_hModule);
    }
    void UseModule() { CXTPResourceLoader::SetResourceModule(m_hModule); }

    HMODULE m_hModule = nullptr;
    // The resource module is set through a static call, so this loader sees whatever UseModule
    // set.
    CXTPResourceLoader* m_pLoader = GetResourceLoader();
};

CSize BitmapSize(CBitmap& bitmap)
{
    BITMAP info = {};
    bitmap.GetBitmap(&info);
    return CSize(info.bmWidth, info.bmHeight);
}

int DialogWidth(const void* pTemplate)
{
    // The cx field of a dialog template is its width in dialog units.
    return static_cast<const DLGTEMPLATE*>(pTemplate)->cx;
}

} // namespace

TEST_F(ResourceLoaderTest, ApplicationResourcesWithoutAModule)
{
    // The DLL is loaded but not set as the module, so every load below must come from the
    // application.
    ASSERT_NE(m_hModule, nullptr);
    CString strText;
    EXPECT_TRUE(m_pLoader->LoadString(strText, IDS_BOTH));
    EXPECT_EQ(strText, "application text");
    EXPECT_TRUE(m_pLoader->LoadString(strText, IDS_LONG));
    // The 300-character string must come back whole.
    EXPECT_EQ(strText.GetLength(), 300);
    EXPECT_FALSE(m_pLoader->LoadString(strText, IDS_MODULE_ONLY));
    // A failed load leaves the string empty.
    EXPECT_TRUE(strText.IsEmpty());

    CMenu menu;
    EXPECT_TRUE(m_pLoader->LoadMenu(&menu, IDR_MENU_BOTH));
    EXPECT_EQ(menu.GetMenuItemCount(), 1);
    CBitmap bitmap;
    EXPECT_TRUE(m_pLoader->LoadBitmap(&bitmap, IDB_BITMAP_BOTH));
    EXPECT_EQ(BitmapSize(bitmap), CSize(2, 2));
    EXPECT_NE(m_pLoader->LoadCursor(IDC_CURSOR_APP), nullptr);
    // Ids that exist nowhere give null.
    EXPECT_EQ(m_pLoader->LoadCursor(12345), nullptr);
    EXPECT_EQ(DialogWidth(m_pLoader->LoadDialogTemplate(IDD_DIALOG_BOTH)), 100);
    EXPECT_EQ(m_pLoader->LoadDialogTemplate(12345), nullptr);
    EXPECT_NE(m_pLoader->LoadIcon(IDI_ICON_BOTH, 16, 16), nullptr);
    EXPECT_EQ(m_pLoader->LoadIcon(12345, 16, 16), nullptr);
    // With no module, the language is the application's US English.
    EXPECT_EQ(m_pLoader->UpdateLanguage(), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
}

TEST_F(ResourceLoaderTest, ModuleFirstWithFallback)
{
    UseModule();
    CString strText;
    EXPECT_TRUE(m_pLoader->LoadString(strText, IDS_BOTH));
    EXPECT_EQ(strText, "module text");
    EXPECT_TRUE(m_pLoader->LoadString(strText, IDS_MODULE_ONLY));
    EXPECT_EQ(strText, "module only");
    // The module has the string's block but not the string: the application's.
    EXPECT_TRUE(m_pLoader->LoadString(strText, IDS_APP_ONLY));
    EXPECT_EQ(strText, "application only");

    CMenu menu;
    EXPECT_TRUE(m_pLoader->LoadMenu(&menu, IDR_MENU_BOTH));
    // The module's menu has two items and the application's has one, so this menu came from the
    // module.
    EXPECT_EQ(menu.GetMenuItemCount(), 2);
    CBitmap bitmap, appBitmap;
    EXPECT_TRUE(m_pLoader->LoadBitmap(&bitmap, IDB_BITMAP_BOTH));
    EXPECT_EQ(BitmapSize(bitmap), CSize(3, 3));
    EXPECT_TRUE(m_pLoader->LoadBitmap(&appBitmap, IDB_BITMAP_APP_ONLY));
    // An id that only the application has falls back to it.
    EXPECT_EQ(BitmapSize(appBitmap), CSize(2, 2));
    EXPECT_NE(m_pLoader->LoadCursor(IDC_CURSOR_APP), nullptr);
    EXPECT_EQ(DialogWidth(m_pLoader->LoadDialogTemplate(IDD_DIALOG_BOTH)), 200);
    EXPECT_TRUE(m_pLoader->LoadHTML(&strText, IDR_HTML_BOTH));
    EXPECT_EQ(strText, "<i>module</i>");

    // The module's icon group is red, the application's green.
    HICON hIcon = m_pLoader->LoadIcon(IDI_ICON_BOTH, 16, 16);
    ASSERT_NE(hIcon, nullptr);
    ICONINFO info = {};
    ASSERT_TRUE(::GetIconInfo(hIcon, &info));
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, info.hbmColor);
    // The pixel at (8,8) of the colour bitmap tells which icon group the icon came from.
    EXPECT_EQ(::GetPixel(hDC, 8, 8), RGB(0, 0, 255));
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    ::DestroyIcon(hIcon);

    // The module's resources are German.
    EXPECT_EQ(m_pLoader->UpdateLanguage(), MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN));
    // GetLanguage keeps what UpdateLanguage found.
    EXPECT_EQ(m_pLoader->GetLanguage(), MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN));
    // Every load switched the resource handle back.
    EXPECT_EQ(AfxGetResourceHandle(), ::GetModuleHandleA(nullptr));
}

TEST_F(ResourceLoaderTest, Html)
{
    CString strText("old");
    EXPECT_TRUE(m_pLoader->LoadHTML(&strText, IDR_HTML_BOTH));
    // Without a module, the application's HTML replaces the old text.
    EXPECT_EQ(strText, "<b>html</b>");
    strText = "old";
    EXPECT_FALSE(m_pLoader->LoadHTML(&strText, IDR_HTML_EMPTY));
    // An empty HTML resource fails and clears the text.
    EXPECT_TRUE(strText.IsEmpty());
    EXPECT_FALSE(m_pLoader->LoadHTML(&strText, 12345));
    // A null output pointer fails.
    EXPECT_FALSE(m_pLoader->LoadHTML(nullptr, IDR_HTML_BOTH));
}

TEST_F(ResourceLoaderTest, IconsFromADirectory)
{
    HINSTANCE hApplication = ::GetModuleHandleA(nullptr);
    // The icon is built from the 32x32 entry of the icon directory, as the width checked below
    // shows.
    HICON hIcon = m_pLoader->CreateIconFromResource(hApplication, MAKEINTRESOURCEA(IDI_ICON_BOTH), 32, 32);
    ASSERT_NE(hIcon, nullptr);
    ICONINFO info = {};
    ASSERT_TRUE(::GetIconInfo(hIcon, &info));
    BITMAP bitmap = {};
    ::GetObjectA(info.hbmColor, sizeof(bitmap), &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 32);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    ::DestroyIcon(hIcon);
    EXPECT_EQ(m_pLoader->CreateIconFromResource(hApplication, MAKEINTRESOURCEA(12345), 16, 16), nullptr);
}

TEST_F(ResourceLoaderTest, HandleSwitchIsUndoneOnEveryWayOut)
{
    HINSTANCE hBefore = AfxGetResourceHandle();
    {
        CXTPResourceHandleSwitch unset;
        // With no module set, the switch changes nothing.
        EXPECT_EQ(AfxGetResourceHandle(), hBefore);
    }
    UseModule();
    try
    {
        CXTPResourceHandleSwitch resourceSwitch;
        EXPECT_EQ(AfxGetResourceHandle(), m_hModule);
        // Leaving the scope by an exception still runs the switch's destructor, which restores the
        // handle.
        throw 1;
    }
    catch (int)
    {
    }
    EXPECT_EQ(AfxGetResourceHandle(), hBefore);
}
