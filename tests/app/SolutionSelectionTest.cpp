#include "SolutionSelection.h"

#include "MemoryTree.h"
#include "ModelFixtures.h"
#include "ProtocolSettingsModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tabs as captions with a visible flag; every call goes into the journal.
class RecordingTabs : public ProjectTabs
{
public:
    // One tab; tests may edit the caption to mark a file as modified.
    struct Tab
    {
        std::string caption;
        bool visible = true;
    };

    int GetItemCount() const override { return static_cast<int>(m_tabs.size()); }
    std::string GetItemCaption(int index) const override { return m_tabs[static_cast<std::size_t>(index)].caption; }
    void ShowItem(int index, bool visible) override { m_tabs[static_cast<std::size_t>(index)].visible = visible; }
    // The caption is read at call time, so a modified caption appears in the journal as it is
    // then.
    void SelectItem(int index) override { m_journal.push_back("select " + GetItemCaption(index)); }
    void OpenGeneratedFile(const std::string& path) override
    {
        m_journal.push_back("open " + path);
        // The caption is the text after the last backslash; with no backslash rfind gives npos,
        // the +1 wraps to 0 and the whole path becomes the caption.
        m_tabs.push_back({path.substr(path.rfind('\\') + 1), true});
    }
    // Captions of visible tabs in tab order.
    std::vector<std::string> Visible() const
    {
        std::vector<std::string> captions;
        for (const Tab& tab : m_tabs)
            if (tab.visible)
                captions.push_back(tab.caption);
        return captions;
    }

    std::vector<Tab> m_tabs;
    std::vector<std::string> m_journal;
};

class SolutionSelectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The root carries data of kind TREE_ROOT; an item without data is refused by the
        // selection handler.
        auto data = std::make_unique<TreeItemData>();
        data->kind = TREE_ROOT;
        m_root = m_tree.Append(nullptr, kRootLabel, std::move(data), 0);
        for (const char* name : {"A", "B"})
        {
            m_projects.push_back(std::make_unique<ProjectRecord>(
                Project(name, {IntField("Len", "unsigned int", "4")}, {Packet("Login", "0x1", {IntField("Id", "unsigned int", "4")})})));
            // The trailing backslash lets opened paths join location and file, as in
            // C:\A\A.diagram.
            m_projects.back()->location = std::string("C:\\") + name + "\\";
            // AddProjectItems gives each project a Head folder at position 0 and a Packet folder
            // at 1, each holding its records' items.
            AddProjectItems(m_tree, m_root, *m_projects.back());
        }
    }
    // Project p's item, then positions below it.
    DesignTree::Item At(int project, std::initializer_list<int> path = {})
    {
        // At(0, {1, 0}) walks to project A, its second child (the Packet folder), then that
        // folder's first child, the "Login" packet. No step checks for the end, so a path past the
        // last child reaches null.
        DesignTree::Item item = m_tree.FirstChild(m_root);
        for (int i = 0; i < project; ++i)
            item = m_tree.NextSibling(item);
        for (int position : path)
        {
            item = m_tree.FirstChild(item);
            while (position--)
                item = m_tree.NextSibling(item);
        }
        return item;
    }
    bool Select(DesignTree::Item item)
    {
        // Clearing the journal first leaves only the calls made by this one selection.
        m_tabs.m_journal.clear();
        return OnTreeSelectionChanged(m_tree, item, m_selection, m_pane, m_tabs);
    }

    MemoryTree m_tree;
    DesignTree::Item m_root = nullptr;
    std::vector<std::unique_ptr<ProjectRecord>> m_projects;
    SolutionSelection m_selection;
    ProtocolSettingsModel m_pane;
    RecordingTabs m_tabs;
};

using Journal = std::vector<std::string>;
using Captions = std::vector<std::string>;

} // namespace

TEST_F(SolutionSelectionTest, TheRootShowsTheEmptyGridAndKeepsTheCurrentProject)
{
    // The root's image is set away from 0 to show that selecting it resets the image.
    m_tree.SetImage(m_root, 7);
    ASSERT_TRUE(Select(m_root));
    EXPECT_EQ(m_selection.currentProject, nullptr);
    EXPECT_EQ(m_pane.Visible(), SettingsGrid::Empty);
    EXPECT_EQ(m_tree.Image(m_root), 0);
    EXPECT_TRUE(m_tabs.m_journal.empty());

    // Selecting B makes it current; selecting the root afterwards keeps B current while the root
    // becomes the selected item.
    ASSERT_TRUE(Select(At(1)));
    ASSERT_TRUE(Select(m_root));
    EXPECT_EQ(m_selection.currentProject, m_projects[1].get());
    EXPECT_EQ(m_selection.selectedItem, m_root);
}

TEST_F(SolutionSelectionTest, ANewCurrentProjectOpensItsFourFilesInOrder)
{
    // The first selection inside A makes A current and opens its four generated files in this
    // order.
    ASSERT_TRUE(Select(At(0, {1, 0})));  // A's packet
    EXPECT_EQ(m_selection.currentProject, m_projects[0].get());
    EXPECT_EQ(m_tabs.m_journal, (Journal{"open C:\\A\\A.diagram", "open C:\\A\\A_api_demo.c", "open C:\\A\\A_api.c",
                                         "open C:\\A\\A_api.h"}));
    EXPECT_EQ(m_pane.Visible(), SettingsGrid::Packet);
    EXPECT_EQ(m_tree.Image(At(0, {1, 0})), 4);

    // Another item of the current project touches no tab.
    ASSERT_TRUE(Select(At(0, {0, 0})));
    EXPECT_TRUE(m_tabs.m_journal.empty());
    EXPECT_EQ(m_pane.Visible(), SettingsGrid::Field);

    // B: A's tabs hidden, B's four opened.
    ASSERT_TRUE(Select(At(1)));
    // Switching to B opens B's four files and hides A's tabs, so only B's remain visible.
    EXPECT_EQ(m_tabs.m_journal.size(), 4u);
    EXPECT_EQ(m_tabs.Visible(), (Captions{"B.diagram", "B_api_demo.c", "B_api.c", "B_api.h"}));
    EXPECT_EQ(m_pane.Visible(), SettingsGrid::Project);

    // Back to A, with one of its tabs modified: shown again, the first selected.
    m_tabs.m_tabs[2].caption = "A_api.c *";
    ASSERT_TRUE(Select(At(0, {1, 0, 0})));
    EXPECT_EQ(m_tabs.m_journal, (Journal{"select A.diagram"}));
    EXPECT_EQ(m_tabs.Visible(), (Captions{"A.diagram", "A_api_demo.c", "A_api.c *", "A_api.h"}));
    EXPECT_EQ(m_pane.Visible(), SettingsGrid::Field);
    EXPECT_EQ(m_selection.currentProject, m_projects[0].get());
}

TEST_F(SolutionSelectionTest, TabsOfOtherFilesAreHiddenAndAPrefixIsNoMatch)
{
    // "AB_api.h" begins like A's files but is not one and is hidden, as is "notes.txt"; the hidden
    // "A_api.h" is A's, so it is shown and selected and nothing is opened.
    m_tabs.m_tabs = {{"AB_api.h", true}, {"A_api.h", false}, {"notes.txt", true}};
    ASSERT_TRUE(Select(At(0)));
    EXPECT_EQ(m_tabs.m_journal, (Journal{"select A_api.h"}));
    EXPECT_EQ(m_tabs.Visible(), (Captions{"A_api.h"}));
}

TEST_F(SolutionSelectionTest, FoldersShowTheEmptyGridWithTheirImages)
{
    ASSERT_TRUE(Select(At(0, {0})));
    EXPECT_EQ(m_pane.Visible(), SettingsGrid::Empty);
    EXPECT_EQ(m_tree.Image(At(0, {0})), 2);
    ASSERT_TRUE(Select(At(0, {1})));
    EXPECT_EQ(m_pane.Visible(), SettingsGrid::Empty);
    EXPECT_EQ(m_tree.Image(At(0, {1})), 3);
    EXPECT_EQ(m_selection.currentProject, m_projects[0].get());
}

TEST_F(SolutionSelectionTest, AnItemWithoutDataOrOutOfStep)
{
    // This item has no data, so selecting it, or selecting null, returns false.
    DesignTree::Item bare = m_tree.Append(m_root, "bare", nullptr, 9);
    ASSERT_TRUE(Select(At(0, {1, 0})));
    EXPECT_FALSE(Select(bare));
    // A refused selection keeps the previous selected item and pane.
    EXPECT_EQ(m_selection.selectedItem, At(0, {1, 0}));
    EXPECT_EQ(m_pane.Visible(), SettingsGrid::Packet);
    EXPECT_FALSE(Select(nullptr));

    // After the record is renamed the tree label no longer matches, so its item shows the empty
    // grid.
    m_projects[0]->packets[0].fields[0].name = "Other";
    ASSERT_TRUE(Select(At(0, {1, 0, 0})));
    EXPECT_EQ(m_pane.Visible(), SettingsGrid::Empty);
}
