/*
 * Tests that the tree-view design tree and the project records stay in step through loading,
 * adding, renaming and deleting. Each test gets a visible owner window with a tree-view child, a
 * CTreeViewDesignTree over that control and a TREE_ROOT item under which projects are loaded.
 * Loaded records are kept by the test, and ExpectInStep compares them with the root's items after
 * each change. Delete questions are answered either by a callback that records them and returns
 * m_answer, or by real message boxes that a thread hook answers with key presses.
 */
#include "TreeViewDesignTree.h"

#include "AppMessageBox.h"
#include "FrameworkTestHelpers.h"
#include "ModelFixtures.h"
#include "ProtocolSettingsModel.h"
#include "TreeComparison.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each test builds its own window and tree in SetUp and tears them down in TearDown; m_answer is
// what the recorded delete questions return.
class TreeViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_TREEVIEW_CLASSES};
        ::InitCommonControlsEx(&icc);
        ASSERT_TRUE(m_owner.CreateEx(0, TestWindowClass(), "Tree", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 400,
                                     nullptr, nullptr));
        m_hWndTree = ::CreateWindowExA(WS_EX_STATICEDGE, WC_TREEVIEWA, "",
                                       WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                           TVS_SHOWSELALWAYS,
                                       0, 0, 280, 360, m_owner.m_hWnd, reinterpret_cast<HMENU>(255), nullptr, nullptr);
        ASSERT_TRUE(m_hWndTree);
        m_tree = std::make_unique<CTreeViewDesignTree>(m_hWndTree);
        auto data = std::make_unique<TreeItemData>();
        data->kind = TREE_ROOT;
        m_root = m_tree->Append(nullptr, kRootLabel, std::move(data), 0);
        // Answers the application's message boxes without showing them: each question is stored as
        // caption plus text, must be an OK/Cancel question, and gets m_answer (IDOK unless a test
        // changes it).
        AppSetMessageBoxAnswer([this](const std::string& text, const std::string& caption, UINT type) {
            m_questions.push_back(caption + " " + text);
            EXPECT_EQ(type, static_cast<UINT>(MB_OKCANCEL | MB_ICONQUESTION));
            return m_answer;
        });
    }
    void TearDown() override
    {
        AppSetMessageBoxAnswer(nullptr);
        // The root and its items are deleted before the owner window goes, and pending messages
        // are then run so nothing is left queued for the next test.
        if (m_root)
            m_tree->Delete(m_root);
        m_owner.DestroyWindow();
        PumpUntilIdle();
    }
    ProjectRecord& Load(const ProjectRecord& design)
    {
        // Records are held by unique_ptr, so the reference Load returns stays valid when later
        // loads grow the vector; the location is set before the items are added.
        m_projects.push_back(std::make_unique<ProjectRecord>(design));
        m_projects.back()->location = "C:\\p\\";
        AddProjectItems(*m_tree, m_root, *m_projects.back());
        return *m_projects.back();
    }
    // Compares the root's items with every loaded project in load order; "" means tree and records
    // agree.
    void ExpectInStep()
    {
        std::vector<const ProjectRecord*> projects;
        for (const auto& p : m_projects)
            projects.push_back(p.get());
        EXPECT_EQ(CompareTreeWithRecords(*m_tree, m_root, projects), "");
    }
    // Position 0 is the first child; the walk returns null when the parent has fewer children,
    // such as position 2 under a parent with two.
    DesignTree::Item Child(DesignTree::Item parent, int position)
    {
        DesignTree::Item item = m_tree->FirstChild(parent);
        while (item && position--)
            item = m_tree->NextSibling(item);
        return item;
    }

    CWnd m_owner;
    HWND m_hWndTree = nullptr;
    std::unique_ptr<CTreeViewDesignTree> m_tree;
    DesignTree::Item m_root = nullptr;
    std::vector<std::unique_ptr<ProjectRecord>> m_projects;
    std::vector<std::string> m_questions;
    int m_answer = IDOK;
};

// As a file may hold them: an empty packet type, a bare tag, two fields of one name.
ProjectRecord Awkward()
{
    // Login's first two fields share the name A and differ only in type, and Quit has no fields.
    return Project("Odd", {IntField("Len", "unsigned int", "4")},
                   {Packet("Login", "",
                           {IntField("A", "unsigned int", "4"), IntField("A", "signed char", "1"),
                            TlvField("T", "unsigned int", "4", "0x")}),
                    Packet("Quit", "0x2")});
}

} // namespace

TEST_F(TreeViewTest, LoadAddDeleteAndRenameKeepTreeAndRecordsInStep)
{
    Load(SampleProject());
    ProjectRecord& odd = Load(Awkward());
    ExpectInStep();
    // Odd is the second project loaded, so it is the root's second child; its second child serves
    // as the packets' parent and its first takes the head field added below.
    DesignTree::Item oddItem = Child(m_root, 1);
    DesignTree::Item packets = Child(oddItem, 1);
    DesignTree::Item login = Child(packets, 0);

    ASSERT_TRUE(AddPacketItem(*m_tree, packets, Packet("Submit", "0x3")));
    ASSERT_TRUE(AddFieldItem(*m_tree, Child(oddItem, 0), IntField("Kind", "unsigned char", "1")));
    ExpectInStep();

    // Select each awkward record, edit it in the grid model, rename it.
    ProtocolSettingsModel model;
    TreeView_SelectItem(m_hWndTree, login);
    // LocateRecord turns the selected item into indices in odd, and the model edits that record
    // directly.
    model.ShowPacket(odd, LocateRecord(*m_tree, login).packetIndex);
    EXPECT_EQ(model.OnGridNotify(kGridValueChanged, SettingsItem::kPacketType, "0x9").message, "");
    GridNotifyResult renamed = model.OnGridNotify(kGridValueChanged, SettingsItem::kPacketName, "Signin");
    ASSERT_TRUE(renamed.relabel);
    // The model changes only the record and returns the new label; the tree is relabelled here,
    // otherwise ExpectInStep would find the labels differing.
    m_tree->SetLabel(login, renamed.newLabel);
    ExpectInStep();

    // The second A, the signed char one. Renaming it to B must leave the first A untouched, so the
    // record has to be found by position and not by name.
    DesignTree::Item secondA = Child(login, 1);
    TreeView_SelectItem(m_hWndTree, secondA);
    ItemRecord where = LocateRecord(*m_tree, secondA);
    ASSERT_TRUE(where.found);
    model.ShowField(odd, where.packetIndex, where.fieldIndex);
    renamed = model.OnGridNotify(kGridValueChanged, SettingsItem::kFieldName, "B");
    ASSERT_TRUE(renamed.relabel);
    m_tree->SetLabel(secondA, renamed.newLabel);
    ExpectInStep();
    EXPECT_EQ(odd.packets[0].fields[0].name, "A");

    // Declined questions change nothing; accepted ones delete one record and item.
    m_answer = IDCANCEL;
    EXPECT_FALSE(ConfirmDeleteField(m_owner.m_hWnd, *m_tree, secondA));
    EXPECT_FALSE(ConfirmDeletePacket(m_owner.m_hWnd, *m_tree, login));
    ExpectInStep();
    m_answer = IDOK;
    EXPECT_TRUE(ConfirmDeleteField(m_owner.m_hWnd, *m_tree, secondA));
    ExpectInStep();
    PumpUntilIdle();
    WriteWindowPng(m_owner.m_hWnd, "tree-design-items.png");
    EXPECT_TRUE(ConfirmDeletePacket(m_owner.m_hWnd, *m_tree, login));
    ExpectInStep();
    // Four questions, the two declined and the two accepted, carrying the names as renamed: B and
    // Signin.
    EXPECT_EQ(m_questions, (std::vector<std::string>{
                               "WARNING! Do you sure delete B field?",
                               "WARNING! Do you sure delete Signin packet? if you do,the fields in this packet will be "
                               "all deleted too!",
                               "WARNING! Do you sure delete B field?",
                               "WARNING! Do you sure delete Signin packet? if you do,the fields in this packet will be "
                               "all deleted too!",
                           }));
    // The selection moved on to an item that still has its data.
    HTREEITEM selected = TreeView_GetSelection(m_hWndTree);
    // After the deletes there may be no selection; when there is one, its item must still carry
    // data.
    if (selected)
    {
        EXPECT_NE(m_tree->Data(selected), nullptr);
    }
}

namespace {

// Answers the real message boxes of the thread by keys: when a box becomes
// active, its caption is noted and the key is pressed (the box's own loop
// reads it, whatever the load).
struct KeyAnswer
{
    // The hook procedure is static and reaches the answer only through this pointer, which the
    // constructor sets and the destructor clears, so one KeyAnswer is used at a time.
    static KeyAnswer* s_current;
    WORD key = VK_ESCAPE;
    std::vector<std::string> captions;
    HHOOK hook = nullptr;

    // The CBT hook covers only the current thread, so only message boxes this test raises are
    // answered.
    KeyAnswer() : hook(::SetWindowsHookExA(WH_CBT, Hook, nullptr, ::GetCurrentThreadId())) { s_current = this; }
    ~KeyAnswer()
    {
        ::UnhookWindowsHookEx(hook);
        s_current = nullptr;
    }
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        // HCBT_ACTIVATE comes as a window is about to be activated, with that window's handle in
        // wParam.
        if (code == HCBT_ACTIVATE && s_current)
        {
            char className[32] = "";
            ::GetClassNameA(reinterpret_cast<HWND>(wParam), className, sizeof(className));
            // "#32770" is the dialog class that message boxes use; other windows being activated
            // are passed on unanswered.
            if (std::string(className) == "#32770")
            {
                char caption[64] = "";
                ::GetWindowTextA(reinterpret_cast<HWND>(wParam), caption, sizeof(caption));
                s_current->captions.push_back(caption);
                // The key is typed as the box activates and the box's own loop reads it: Escape
                // cancels, Return takes the default button.
                TypeKeys({s_current->key});
            }
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
};
KeyAnswer* KeyAnswer::s_current = nullptr;

} // namespace

TEST_F(TreeViewTest, DeleteQuestionsAnsweredByKeys)
{
    // Drops the recording callback from SetUp so the confirms show real message boxes.
    AppSetMessageBoxAnswer(nullptr);
    ProjectRecord& odd = Load(Awkward());
    // Only Odd is loaded here, so it is the root's first child; Login's second child is the second
    // A.
    DesignTree::Item login = Child(Child(Child(m_root, 0), 1), 0);
    ::SetForegroundWindow(m_owner.m_hWnd);
    PumpUntilIdle();
    KeyAnswer answer;
    answer.key = VK_ESCAPE;
    EXPECT_FALSE(ConfirmDeleteField(m_owner.m_hWnd, *m_tree, Child(login, 1)));
    // Escape declined the delete: Login still has its three fields.
    EXPECT_EQ(odd.packets[0].fields.size(), 3u);
    answer.key = VK_RETURN;
    EXPECT_TRUE(ConfirmDeleteField(m_owner.m_hWnd, *m_tree, Child(login, 1)));
    EXPECT_EQ(odd.packets[0].fields.size(), 2u);
    // Each real box was seen once and shows only the caption.
    EXPECT_EQ(answer.captions, (std::vector<std::string>{"WARNING!", "WARNING!"}));
    ExpectInStep();
}
