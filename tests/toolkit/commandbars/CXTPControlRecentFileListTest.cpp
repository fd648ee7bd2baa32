/*
 * Tests the recent-file-list placeholder and the code around it: the numbered caption format, how
 * the placeholder expands into one temporary item per file in its bar, how one control id picks a
 * control class differently when added by type or from a menu item, and the File menu of the frame
 * fixture. RecentFileListTest puts the placeholder between a New and an Exit button and points it
 * at a list the test owns. Layout calls PrepareLayout on it to rebuild the items.
 */
#include "CXTPControlRecentFileList.h"

#include "CMenu.h"
#include "CRecentFileList.h"
#include "CXTPCommandBars.h"
#include "CXTPControlPopup.h"
#include "CXTPControls.h"
#include "CXTPMenuBar.h"
#include "CommandBarsFrameFixture.h"
#include "CommandBarsTestHelpers.h"
#include "XTPControlLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(FormatNumberedCaptionTest, DoublesAmpersandsAndNumbersTheItem)
{
    struct Case
    {
        const char* lpszText;
        int nNumber;
        const char* lpszExpected;
    };
    // Every ampersand is doubled. Number 0 adds no prefix; 1 to 9 become "&n "; 10 puts the
    // accelerator on its last digit ("1&0"); 11 gets no accelerator at all.
    const Case cases[] = {
        {"A&B", 1, "&1 A&&B"}, {"x", 0, "x"},       {"&&", 0, "&&&&"},
        {"x", 9, "&9 x"},      {"x", 10, "1&0 x"}, {"x", 11, "11 x"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(FormatNumberedCaption(c.lpszText, c.nNumber), c.lpszExpected) << c.lpszText << " " << c.nNumber;
}

// The placeholder with a list of the test's own.
class CTestRecentFileList : public CXTPControlRecentFileList
{
public:
    // Returns the test's list so the control reads files the test added.
    CRecentFileList* GetRecentFileList() const override { return m_pList; }
    CRecentFileList* m_pList = nullptr;
};

class RecentFileListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_bar.SetCommandBars(&m_commandBars);
        CXTPControls* pControls = m_bar.GetControls();
        pControls->Append(NewButton(57600, "&New"));
        m_pPlaceholder = new CTestRecentFileList;
        m_pPlaceholder->m_pList = &m_list;
        pControls->Add(m_pPlaceholder, 0xE110);
        m_pPlaceholder->SetCaption("Recent File");
        // Exit begins a group, so a group break already follows the generated items.
        pControls->Append(NewButton(57665, "E&xit"))->SetBeginGroup(TRUE);
        char szCurDir[MAX_PATH] = {};
        ::GetCurrentDirectoryA(MAX_PATH, szCurDir);
        // Files in this directory are shown by name alone, which the caption checks rely on.
        m_strCurDir = szCurDir;
    }
    void Layout() { m_pPlaceholder->PrepareLayout(0); }
    std::vector<std::string> Captions() const
    {
        std::vector<std::string> captions;
        for (int i = 0; i < m_bar.GetControlCount(); ++i)
            captions.push_back(static_cast<LPCTSTR>(m_bar.GetControl(i)->GetCaption()));
        return captions;
    }

    CXTPCommandBars m_commandBars;
    CTestBar m_bar;
    // Four entries at most, in the standard MFC constructor order: start id, section, entry
    // format, size.
    CRecentFileList m_list{0xE110, "Recent File List", "File%d", 4};
    CTestRecentFileList* m_pPlaceholder = nullptr;
    std::string m_strCurDir;
};

TEST_F(RecentFileListTest, AnEmptyListShowsTheDisabledPlaceholder)
{
    // With no files, the placeholder stays visible but disabled, and no items are added.
    Layout();
    EXPECT_TRUE(m_pPlaceholder->IsVisible());
    EXPECT_FALSE(m_pPlaceholder->GetEnabled());
    EXPECT_EQ(Ids(m_bar.GetControls()), (std::vector<int>{57600, 0xE110, 57665}));
}

TEST_F(RecentFileListTest, FilesBecomeNumberedItemsAfterTheHiddenPlaceholder)
{
    m_list.Add("D:\\x\\b&c.ltp");
    // Added last, so it is listed first as "&1".
    m_list.Add((m_strCurDir + "\\a.ltp").c_str());
    for (int nPass = 0; nPass < 2; ++nPass)  // a second layout replaces the items
    {
        Layout();
        EXPECT_FALSE(m_pPlaceholder->IsVisible()) << nPass;
        // The placeholder stays in the bar, hidden, and the items take consecutive ids starting
        // from its id.
        EXPECT_EQ(Ids(m_bar.GetControls()), (std::vector<int>{57600, 0xE110, 0xE110, 0xE111, 57665})) << nPass;
        // The file in the current directory shows only its name, and the '&' in the other path is
        // doubled.
        EXPECT_EQ(Captions(), (std::vector<std::string>{"&New", "Recent File", "&1 a.ltp", "&2 D:\\x\\b&&c.ltp", "E&xit"}))
            << nPass;
        CXTPControl* pFirst = m_bar.GetControl(2);
        // Only the first generated item begins a group, separating the list from New above it.
        EXPECT_TRUE(pFirst->GetBeginGroup());
        EXPECT_FALSE(m_bar.GetControl(3)->GetBeginGroup());
        // Items are marked temporary and updated manually.
        EXPECT_TRUE(pFirst->GetTemporary());
        EXPECT_TRUE(pFirst->GetFlags() & xtpFlagManualUpdate);
    }

    // In customize mode the placeholder stands alone, enabled.
    m_commandBars.SetCustomizeMode(TRUE);
    Layout();
    EXPECT_TRUE(m_pPlaceholder->IsVisible());
    EXPECT_TRUE(m_pPlaceholder->GetEnabled());
    EXPECT_EQ(Ids(m_bar.GetControls()), (std::vector<int>{57600, 0xE110, 57665}));
    m_commandBars.SetCustomizeMode(FALSE);
}

TEST_F(RecentFileListTest, AsFirstControlOfItsBarTheFirstItemStartsNoGroup)
{
    m_bar.GetControls()->Remove(m_bar.GetControl(0));
    m_list.Add("D:\\x\\one.ltp");
    Layout();
    // The placeholder, one item and Exit.
    ASSERT_EQ(m_bar.GetControlCount(), 3);
    // With nothing above the list, its first item starts no group.
    EXPECT_FALSE(m_bar.GetControl(1)->GetBeginGroup());
}

// The same id chooses its class by its own rule on each path: by type code
// (AddByType) and from a menu item (AddMenuItem, which also reads the text).
TEST(ControlByTypeTest, TypeCodesAndListIdsChooseTheControlClass)
{
    struct Case
    {
        int nId;
        const char* lpszMenuText;
        const char* lpszByType;
        const char* lpszFromMenu;
    };
    // Each row gives the class expected by type and from a menu. Some ids get a special class only
    // on one path, and for one id the menu text decides: the same id gives one class with one text
    // and a plain button with another.
    const Case cases[] = {
        {57600, "&New", "CXTPControlButton", "CXTPControlButton"},
        {35000, "&Windows", "CXTPControlWindowList", "CXTPControlWindowList"},
        {35002, "Tab &Groups", "CXTPControlWorkspaceActions", "CXTPControlWorkspaceActions"},
        {0xE800, "&Toolbars", "CXTPControlToolbars", "CXTPControlToolbars"},
        {35003, "Recent Files", "CXTPControlRecentFileList", "CXTPControlButton"},
        {0xE110, "Recent File", "CXTPControlButton", "CXTPControlRecentFileList"},
        {0xE210, "<<OLE VERBS GO HERE>>", "CXTPControlButton", "CXTPControlOleItems"},
        {0xE210, "&Object", "CXTPControlButton", "CXTPControlButton"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lpszMenuText);
        CTestBar byType;
        CXTPControl* pControl = byType.GetControls()->Add(xtpControlButton, c.nId);
        ASSERT_NE(pControl, nullptr);
        EXPECT_STREQ(pControl->GetRuntimeClass()->m_lpszClassName, c.lpszByType);
        // Even when the id selects a special class, the control's type stays the button type it
        // was added as.
        EXPECT_EQ(pControl->GetType(), xtpControlButton);
        // A clone keeps the class.
        CXTPControl* pClone = pControl->Clone();
        EXPECT_STREQ(pClone->GetRuntimeClass()->m_lpszClassName, c.lpszByType);
        pClone->InternalRelease();

        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        ASSERT_TRUE(menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(c.nId), c.lpszMenuText));
        CTestBar fromMenu;
        CXTPControl* pItem = fromMenu.GetControls()->AddMenuItem(&menu, 0);
        ASSERT_NE(pItem, nullptr);
        EXPECT_STREQ(pItem->GetRuntimeClass()->m_lpszClassName, c.lpszFromMenu);
        EXPECT_EQ(pItem->GetID(), c.nId);
        // AddMenuItem copies the menu item's id and its text unchanged.
        EXPECT_STREQ(pItem->GetCaption(), c.lpszMenuText);
    }

    struct TypeCase
    {
        XTPControlType type;
        const char* lpszClass;
    };
    const TypeCase typeCases[] = {
        {xtpControlLabel, "CXTPControlLabel"},
        {xtpControlCheckBox, "CXTPControlCheckBox"},
        {xtpControlRadioButton, "CXTPControlRadioButton"},
    };
    CTestBar bar;
    for (const TypeCase& c : typeCases)
    {
        // These types choose their class by type code alone, whatever the id.
        CXTPControl* pControl = bar.GetControls()->Add(c.type, 40001);
        ASSERT_NE(pControl, nullptr) << c.lpszClass;
        EXPECT_STREQ(pControl->GetRuntimeClass()->m_lpszClassName, c.lpszClass);
        EXPECT_EQ(pControl->GetType(), c.type) << c.lpszClass;
        CXTPControl* pClone = pControl->Clone();
        EXPECT_STREQ(pClone->GetRuntimeClass()->m_lpszClassName, c.lpszClass);
        pClone->InternalRelease();
    }
    // A label is never selected.
    CXTPControl* pLabel = bar.GetControl(0);
    EXPECT_FALSE(pLabel->SetSelected(1));
    EXPECT_EQ(pLabel->GetSelected(), 0);
    // The skip-focus flag is what keeps the label out of the selection.
    EXPECT_TRUE(pLabel->GetFlags() & xtpFlagSkipFocus);
}

TEST_F(CommandBarsFrameTest, TheFileMenusRecentFileItemIsTheRecentFilePlaceholder)
{
    // The menu bar's first control is expected to be the File popup.
    CXTPControlPopup* pFile = dynamic_cast<CXTPControlPopup*>(m_pMenuBar->GetControl(0));
    ASSERT_NE(pFile, nullptr);
    CXTPControl* pItem = pFile->GetCommandBar()->GetControls()->FindControl(0xE110);
    ASSERT_NE(pItem, nullptr);
    EXPECT_TRUE(pItem->IsKindOf(RUNTIME_CLASS(CXTPControlRecentFileList)));
    EXPECT_STREQ(pItem->GetCaption(), "Recent File");
}

} // namespace
