/*
 * Tests the functions that keep a MemoryTree's items in step with ProjectRecord objects. Loading
 * adds one item per record, LocateRecord finds an item's record by its place and name, and the add
 * and delete functions change a record and its item together. CompareTreeWithRecords returns an
 * empty string when tree and records agree. Items are reached by position paths through At(), and
 * ExpectInStep runs after each change.
 */
#include "DesignTree.h"

#include "MemoryTree.h"
#include "TreeComparison.h"
#include "ModelFixtures.h"
#include "ProtocolSettingsModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class DesignTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto data = std::make_unique<TreeItemData>();
        data->kind = TREE_ROOT;
        // Every Load hangs its project's items under this one root, so the root is the first
        // element of every path.
        m_root = m_tree.Append(nullptr, kRootLabel, std::move(data), 0);
    }
    ProjectRecord& Load(const ProjectRecord& design, const std::string& location)
    {
        // Each record lives in its own heap object, so a later push_back never moves an earlier
        // record. The reference Load returns and the project pointer LocateRecord reports stay
        // valid.
        m_projects.push_back(std::make_unique<ProjectRecord>(design));
        // The location is set before the items are added, so each item carries it; the first test
        // checks this through the item's data.
        m_projects.back()->location = location;
        AddProjectItems(m_tree, m_root, *m_projects.back());
        return *m_projects.back();
    }
    // The one checker: tree and records agree in labels, kinds, images and order.
    void ExpectInStep()
    {
        std::vector<const ProjectRecord*> projects;
        for (const auto& p : m_projects)
            projects.push_back(p.get());
        // Any non-empty result is the text of a difference, and gtest prints it on failure.
        EXPECT_EQ(CompareTreeWithRecords(m_tree, m_root, projects), "");
    }
    // Items under the root: project p, then child c ("Head" 0, "Packet" 1), ...
    DesignTree::Item At(std::initializer_list<int> path) const
    {
        // The leading 0 stands for the root, so the loop starts at index 1. Each step goes down to
        // the first child, then moves right full[i] siblings. For example, {1, 1, 0, 1} gives
        // second project, its Packet folder, the first packet, then the second field.
        std::vector<int> full = {0};
        full.insert(full.end(), path);
        DesignTree::Item item = m_root;
        for (std::size_t i = 1; i < full.size(); ++i)
        {
            item = m_tree.FirstChild(item);
            for (int k = 0; k < full[i]; ++k)
                item = m_tree.NextSibling(item);
        }
        return item;
    }

    MemoryTree m_tree;
    DesignTree::Item m_root = nullptr;
    std::vector<std::unique_ptr<ProjectRecord>> m_projects;
};

// Two fields of one name in a packet, an empty packet type and a bare tag, as
// a file may hold them.
ProjectRecord Awkward()
{
    // The tag holds only the "0x" prefix with no digits.
    FieldRecord bareTag = TlvField("T", "unsigned int", "4", "0x");
    return Project("Odd", {IntField("Len", "unsigned int", "4")},
                   {Packet("Login", "", {IntField("A", "unsigned int", "4"), IntField("A", "signed char", "1"), bareTag}),
                    Packet("Quit", "0x2")});
}

} // namespace

TEST_F(DesignTreeTest, ALoadAddsAnItemPerRecord)
{
    Load(SampleProject(), "C:\\a\\");
    Load(Awkward(), "C:\\b\\");
    ExpectInStep();
    // Project 1 is Odd, loaded second, so the second A of its Login packet carries Odd's location
    // "C:\b\".
    const TreeItemData* data = m_tree.Data(At({1, 1, 0, 1}));
    EXPECT_EQ(data->kind, TREE_PACKET_FIELD);
    EXPECT_EQ(data->location, "C:\\b\\");
}

TEST_F(DesignTreeTest, ItemsFindTheirRecordsByPlaceAndName)
{
    ProjectRecord& odd = Load(Awkward(), "C:\\b\\");
    // packet and field are indexes into the record's vectors, with -1 above that level. A header
    // field has no packet but a field index into head.
    struct Case
    {
        const char* what;
        std::initializer_list<int> path;
        int kind;
        int packet;
        int field;
    } cases[] = {
        {"project", {0}, TREE_PROJECT, -1, -1},
        {"Head", {0, 0}, TREE_HEAD_FOLDER, -1, -1},
        {"header field", {0, 0, 0}, TREE_HEAD_FIELD, -1, 0},
        {"Packet", {0, 1}, TREE_PACKET_FOLDER, -1, -1},
        {"second packet", {0, 1, 1}, TREE_PACKET, 1, -1},
        {"first A", {0, 1, 0, 0}, TREE_PACKET_FIELD, 0, 0},
        {"second A", {0, 1, 0, 1}, TREE_PACKET_FIELD, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ItemRecord where = LocateRecord(m_tree, At(c.path));
        EXPECT_TRUE(where.found);
        EXPECT_EQ(where.kind, c.kind);
        EXPECT_EQ(where.project, &odd);
        EXPECT_EQ(where.packetIndex, c.packet);
        EXPECT_EQ(where.fieldIndex, c.field);
    }
    // The root counts as found too, with no project behind it.
    EXPECT_TRUE(LocateRecord(m_tree, m_root).found);
    // A record renamed behind the tree's back: its item finds nothing.
    odd.packets[0].fields[1].name = "B";
    EXPECT_FALSE(LocateRecord(m_tree, At({0, 1, 0, 1})).found);
}

TEST_F(DesignTreeTest, AddAndDeleteChangeRecordAndItemTogether)
{
    ProjectRecord& odd = Load(Awkward(), "C:\\b\\");
    // The new packet is appended after Login and Quit, so it sits at packet position 2, the path
    // used next.
    ASSERT_TRUE(AddPacketItem(m_tree, At({0, 1}), Packet("Submit", "0x3")));
    ExpectInStep();
    ASSERT_TRUE(AddFieldItem(m_tree, At({0, 1, 2}), IntField("Id", "unsigned int", "4")));
    ExpectInStep();
    // The Head folder takes fields as well, which grows head from 1 to 2.
    ASSERT_TRUE(AddFieldItem(m_tree, At({0, 0}), IntField("Kind", "unsigned char", "1")));
    ExpectInStep();
    EXPECT_EQ(odd.head.size(), 2u);
    EXPECT_EQ(odd.packets[2].fields.size(), 1u);
    // Neither a folder of the wrong kind nor a field takes a new item.
    EXPECT_FALSE(AddPacketItem(m_tree, At({0, 0}), Packet("X", "0x9")));
    EXPECT_FALSE(AddFieldItem(m_tree, At({0, 1}), IntField("X", "unsigned int", "4")));
    EXPECT_FALSE(AddFieldItem(m_tree, At({0, 1, 0, 0}), IntField("X", "unsigned int", "4")));
    ExpectInStep();

    // The second of two fields named A: one record and one item go.
    ASSERT_TRUE(DeleteFieldItem(m_tree, At({0, 1, 0, 1})));
    ExpectInStep();
    ASSERT_EQ(odd.packets[0].fields.size(), 2u);
    // The field left at index 0 is the "unsigned int" A, so the "signed char" one was removed.
    EXPECT_EQ(odd.packets[0].fields[0].datatype, "unsigned int");
    // The other A still finds its record.
    EXPECT_TRUE(LocateRecord(m_tree, At({0, 1, 0, 0})).found);

    // Each deletion moves the next packet to position 0, so three deletions remove Login, Quit and
    // Submit in turn.
    ASSERT_TRUE(DeletePacketItem(m_tree, At({0, 1, 0})));
    ExpectInStep();
    EXPECT_EQ(odd.packets.size(), 2u);
    ASSERT_TRUE(DeletePacketItem(m_tree, At({0, 1, 0})));
    ASSERT_TRUE(DeletePacketItem(m_tree, At({0, 1, 0})));
    ExpectInStep();
    EXPECT_TRUE(odd.packets.empty());
    // The "Packet" folder stays.
    EXPECT_EQ(m_tree.Label(At({0, 1})), "Packet");
}

TEST_F(DesignTreeTest, AnItemOutOfStepDeletesNothing)
{
    ProjectRecord& odd = Load(Awkward(), "C:\\b\\");
    // Renaming records without relabelling puts these items out of step, so the deletions below
    // must refuse.
    odd.packets[1].name = "Exit";
    odd.head[0].name = "Size";
    EXPECT_FALSE(DeletePacketItem(m_tree, At({0, 1, 1})));
    EXPECT_FALSE(DeleteFieldItem(m_tree, At({0, 0, 0})));
    EXPECT_FALSE(DeleteFieldItem(m_tree, At({0, 1})));  // a folder is no field
    EXPECT_EQ(odd.packets.size(), 2u);
    EXPECT_EQ(odd.head.size(), 1u);
    EXPECT_EQ(m_tree.Label(At({0, 1, 1})), "Quit");
}

// Select, edit in the grid and delete each awkward record: no crash, and the
// checker agrees after every step.
TEST_F(DesignTreeTest, AwkwardRecordsSelectEditRenameAndDelete)
{
    Load(Awkward(), "C:\\b\\");
    ProtocolSettingsModel model;
    // An ASSERT failing inside this lambda returns only from the lambda, and the test goes on.
    auto show = [&](DesignTree::Item item) {
        ItemRecord where = LocateRecord(m_tree, item);
        ASSERT_TRUE(where.found);
        if (where.kind == TREE_PACKET)
            model.ShowPacket(*where.project, where.packetIndex);
        else
            model.ShowField(*where.project, where.packetIndex, where.fieldIndex);
    };
    auto edit = [&](DesignTree::Item item, int id, const std::string& value) {
        GridNotifyResult result = model.OnGridNotify(kGridValueChanged, id, value);
        // The model only reports a rename, so the tree's label is set here to keep the checker
        // passing.
        if (result.relabel)
            m_tree.SetLabel(item, result.newLabel);
        ExpectInStep();
        return result;
    };

    show(At({0, 1, 0}));  // Login, empty type
    EXPECT_EQ(model.Item(SettingsItem::kPacketType).value, "");
    EXPECT_EQ(edit(At({0, 1, 0}), SettingsItem::kPacketType, "0x5").message, "");
    EXPECT_EQ(edit(At({0, 1, 0}), SettingsItem::kPacketName, "Quit").message, "packet Quit already exist!");
    EXPECT_EQ(edit(At({0, 1, 0}), SettingsItem::kPacketName, "Signin").message, "");

    show(At({0, 1, 0, 2}));  // T, tag "0x"
    // A tag that is only the prefix is shown as empty.
    EXPECT_EQ(model.Item(SettingsItem::kTag).value, "");
    EXPECT_EQ(edit(At({0, 1, 0, 2}), SettingsItem::kTag, "0x7").message, "");

    show(At({0, 1, 0, 1}));  // the second A
    // Keeping the name "A" gives no message, even though the first field is also named A.
    EXPECT_EQ(edit(At({0, 1, 0, 1}), SettingsItem::kFieldName, "A").message, "");
    EXPECT_EQ(edit(At({0, 1, 0, 1}), SettingsItem::kFieldName, "B").message, "");
    EXPECT_EQ(m_tree.Label(At({0, 1, 0, 0})), "A");
    EXPECT_EQ(m_tree.Label(At({0, 1, 0, 1})), "B");

    // The first child is read again on each pass because the deleted item is gone. The loop ends
    // when the Login packet has no fields.
    for (DesignTree::Item field = m_tree.FirstChild(At({0, 1, 0})); field; field = m_tree.FirstChild(At({0, 1, 0})))
    {
        ASSERT_TRUE(DeleteFieldItem(m_tree, field));
        ExpectInStep();
    }
}

TEST_F(DesignTreeTest, TheCheckerSeesEachDifference)
{
    ProjectRecord& odd = Load(Awkward(), "C:\\b\\");
    ExpectInStep();
    odd.packets[0].fields[2].name = "U";
    EXPECT_NE(CompareTreeWithRecords(m_tree, m_root, {&odd}), "");
    odd.packets[0].fields[2].name = "T";
    odd.head.push_back(IntField("More", "unsigned int", "4"));
    EXPECT_NE(CompareTreeWithRecords(m_tree, m_root, {&odd}), "");
    odd.head.pop_back();
    // Only the item's kind changes, while labels and order still match, and the checker must still
    // see it.
    m_tree.Data(At({0, 1, 1}))->kind = TREE_PACKET_FIELD;
    EXPECT_NE(CompareTreeWithRecords(m_tree, m_root, {&odd}), "");
    m_tree.Data(At({0, 1, 1}))->kind = TREE_PACKET;
    EXPECT_EQ(CompareTreeWithRecords(m_tree, m_root, {&odd}), "");
    // With no records, the project still in the tree is itself a difference.
    EXPECT_NE(CompareTreeWithRecords(m_tree, m_root, {}), "");
}
