/*
 * Tests that SyncGridItems carries a ProtocolSettingsModel's values, read-only states and choice
 * lists into the items of a real property grid. The fixture hosts a grid in a window and fills one
 * category with an item per field setting ID, giving combo buttons to items whose model item has
 * choices and to the related count and related length. The test shows a field through the model,
 * syncs and reads the items back, then passes a unit edit through OnGridNotify and syncs again to
 * see the grid follow the model.
 */
#include "SettingsGridSync.h"

#include "CXTPPropertyGrid.h"
#include "CXTPPropertyGridItem.h"
#include "CXTPPropertyGridView.h"
#include "FrameworkTestHelpers.h"
#include "ModelFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SettingsItem;

namespace {

class SettingsGridSync : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The host window must exist first because the grid is created as its child.
        ASSERT_TRUE(m_host.CreateEx(0, TestWindowClass(), "Properties", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320,
                                    420, nullptr, nullptr));
        ASSERT_TRUE(m_grid.Create(CRect(0, 0, 300, 380), &m_host, 0));
        m_grid.SetTheme(6);
        m_pCategory = m_grid.GetGridView().AddCategory("Field Settings");
        // The field grid's items in their order, captions given as text.
        const std::pair<int, const char*> items[] = {
            {kFieldName, "Name"},           {kUnit, "Unit"},         {kDataType, "Data Type"},
            {kMaxLength, "Max Length"},     {kMaxCount, "Max Count"}, {kRelatedCount, "Related Count"},
            {kAttribute, "Attribute"},      {kVariant, "Variant"},   {kRelatedLength, "Related Length"},
            {kFieldType, "Type"},           {kTag, "Tag"},
        };
        for (const auto& [id, caption] : items)
        {
            // The returned item takes the setting ID and flags, so the item in the category is the
            // one Item() later finds.
            CXTPPropertyGridItem* item = m_pCategory->AddChildItem(new CXTPPropertyGridItem(caption));
            // SyncGridItems and Item() both rely on the setting ID to match items with the model's
            // entries.
            item->SetID(static_cast<UINT>(id));
            // The related count and length get a combo button even without fixed choices; their
            // lists are filled at sync time from the shown record's fields.
            if (!m_model.Item(id).choices.empty() || id == kRelatedCount || id == kRelatedLength)
                item->SetFlags(xtpGridItemHasEdit | xtpGridItemHasComboButton);
        }
        m_pCategory->Expand();
        // Pending window messages are handled before a test reads or paints the grid.
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // The grid is destroyed before the host that parents it.
        m_grid.DestroyWindow();
        m_host.DestroyWindow();
        PumpUntilIdle();
    }
    // FindItemById gives null for an ID not added in SetUp, and Choices would then dereference it.
    CXTPPropertyGridItem* Item(int id) { return m_pCategory->GetChilds()->FindItemById(static_cast<UINT>(id)); }
    std::vector<std::string> Choices(int id)
    {
        std::vector<std::string> choices;
        CXTPPropertyGridItemConstraints* constraints = Item(id)->GetConstraints();
        for (int i = 0; i < constraints->GetCount(); ++i)
            choices.emplace_back(constraints->GetAt(i).GetString());
        return choices;
    }

    CWnd m_host;
    CXTPPropertyGrid m_grid;
    CXTPPropertyGridItem* m_pCategory = nullptr;
    ProtocolSettingsModel m_model;
};

} // namespace

TEST_F(SettingsGridSync, AFieldShowsItsValuesStatesAndChoices)
{
    ProjectRecord project = Project("Proto", {},
                                    {Packet("Login", "0x1",
                                            {IntField("Id", "unsigned int", "4"), CharArray("Text", "8"),
                                             StringArray("List", "16", "4", "Id")})});
    // Packet 0, position 2 is "List", a string array with max count 4 whose related count names
    // "Id".
    m_model.ShowField(project, 0, 2);
    SyncGridItems(*m_pCategory, m_model, SettingsGrid::Field);
    EXPECT_STREQ(Item(kFieldName)->GetValue(), "List");
    EXPECT_STREQ(Item(kDataType)->GetValue(), "char *");
    EXPECT_STREQ(Item(kMaxCount)->GetValue(), "4");
    EXPECT_FALSE(Item(kMaxCount)->GetReadOnly());
    EXPECT_TRUE(Item(kVariant)->GetReadOnly());
    EXPECT_TRUE(Item(kTag)->GetReadOnly());
    // Of the packet's fields only "Id" is offered as the related count.
    EXPECT_EQ(Choices(kRelatedCount), (std::vector<std::string>{"Id"}));
    EXPECT_EQ(Choices(kUnit), (std::vector<std::string>{"byte", "bit", "TLV"}));
    ::RedrawWindow(m_host.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntilIdle();
    EXPECT_TRUE(WriteWindowPng(m_host.m_hWnd, "pane-field-grid.png"));

    // The unit edit as the pane passes it on: the grid follows the model.
    ASSERT_EQ(m_model.OnGridNotify(kGridValueChanged, kUnit, "TLV").message, "");
    SyncGridItems(*m_pCategory, m_model, SettingsGrid::Field);
    // With unit TLV the data type becomes unsigned int, the tag becomes editable, "char *" leaves
    // the nine data type choices and max length reads 4, fixed.
    EXPECT_STREQ(Item(kDataType)->GetValue(), "unsigned int");
    EXPECT_FALSE(Item(kTag)->GetReadOnly());
    std::vector<std::string> types = Choices(kDataType);
    EXPECT_EQ(std::find(types.begin(), types.end(), "char *"), types.end());
    EXPECT_EQ(types.size(), 9u);
    EXPECT_STREQ(Item(kMaxLength)->GetValue(), "4");
    EXPECT_TRUE(Item(kMaxLength)->GetReadOnly());
}
