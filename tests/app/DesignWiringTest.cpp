// The design in the main frame under Wine: solution files read into the
// solution and the tree, the tree's selection shown in the Properties pane,
// grid edits written into the records, and the Packet, Field and Project
// commands with their dialogs, driven through the frame's own command path.
#include "AppResourceIds.h"
#include "CCmdUI.h"
#include "CDocTemplate.h"
#include "CXTPColorTable.h"
#include "CXTPPaintManager.h"
#include "CRecentFileList.h"
#include "CXTPPropertyGridInplaceEdit.h"
#include "CXTPPropertyGridItem.h"
#include "CXTPPropertyGridView.h"
#include "CXTPTabManagerItem.h"
#include "DialogScripts.h"
#include "FrameworkTestHelpers.h"
#include "MainFrameFixture.h"
#include "NewProject.h"
#include "ProtocolCodes.h"
#include "ProtocolSettingsModel.h"
#include "SolutionFile.h"
#include "TreeViewDesignTree.h"
#include "TreeComparison.h"
#include "Win32FileOperations.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

CtesselApp theApp;

using namespace SettingsItem;

namespace {

void SetText(HWND hDlg, int id, const char* text)
{
    ::SetDlgItemTextA(hDlg, id, text);
}

void Choose(HWND hDlg, int id, const char* text)
{
    HWND hCombo = ::GetDlgItem(hDlg, id);
    ASSERT_GE(::SendMessageA(hCombo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)), 0)
        << text;
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
}

void Check(HWND hDlg, int id)
{
    HWND hButton = ::GetDlgItem(hDlg, id);
    ::SendMessageA(hButton, BM_SETCHECK, BST_CHECKED, 0);
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hButton));
}

// The New Project dialog with the folder browser answered by the test.
class PickedNewProject : public CNewProject
{
public:
    using CNewProject::CNewProject;
    FolderPick m_pick;

protected:
    FolderPick BrowseForFolder() override { return m_pick; }
};

class DesignWiringTest : public MainFrameFixture
{
protected:
    void SetUp() override
    {
        MainFrameFixture::SetUp();
        if (!HasFatalFailure())
            m_tree = std::make_unique<CTreeViewDesignTree>(Tree().GetSafeHwnd());
    }

    CProtocolSettingsPane& Pane() { return m_frame->m_paneProperties; }

    // A project written as its solution file into the folder, then read.
    ProjectRecord* Read(const ProjectRecord& design)
    {
        ProjectRecord written = design;
        written.location = m_folder.Path();
        EXPECT_EQ(SaveSolutionFile(written, SolutionFilePath(written)), "");
        const size_t before = m_frame->m_Solution.size();
        ReadSolutionFile(SolutionFilePath(written), *m_frame);
        return m_frame->m_Solution.size() > before ? m_frame->m_Solution.back() : nullptr;
    }

    // The one checker: tree and records agree in labels, kinds, images and order.
    void ExpectInStep()
    {
        std::vector<const ProjectRecord*> projects(m_frame->m_Solution.begin(), m_frame->m_Solution.end());
        EXPECT_EQ(CompareTreeWithRecords(*m_tree, Root(), projects), "");
    }

    // The item at the path of positions below the root.
    HTREEITEM Item(std::initializer_list<int> path)
    {
        HTREEITEM hItem = Root();
        for (int position : path)
        {
            hItem = Tree().GetChildItem(hItem);
            while (hItem && position--)
                hItem = Tree().GetNextSiblingItem(hItem);
        }
        return hItem;
    }

    // Runs a frame command as the menu does (its update handler first).
    void Command(UINT id)
    {
        m_frame->SendMessage(WM_COMMAND, id);
        theApp.PumpUntilIdle();
    }

    bool Enabled(UINT id) { return IsCommandEnabled(m_frame, id); }

    CProtocolSettingsPane::Grid VisibleGrid()
    {
        int visible = -1;
        for (int i = 0; i < CProtocolSettingsPane::GridCount; ++i)
        {
            if (Pane().GetGrid(static_cast<CProtocolSettingsPane::Grid>(i)).IsWindowVisible())
            {
                EXPECT_EQ(visible, -1) << "two grids shown";
                visible = i;
            }
        }
        return static_cast<CProtocolSettingsPane::Grid>(visible);
    }

    CXTPPropertyGridItem* GridItem(CProtocolSettingsPane::Grid grid, int id)
    {
        CXTPPropertyGridItems* categories = Pane().GetGrid(grid).GetGridView().GetCategories();
        return categories->GetAt(0)->GetChilds()->FindItemById(static_cast<UINT>(id));
    }

    std::string Value(CProtocolSettingsPane::Grid grid, int id)
    {
        CXTPPropertyGridItem* item = GridItem(grid, id);
        return item ? static_cast<LPCTSTR>(item->GetValue()) : "(no item)";
    }

    // The user's change of a grid item: the grid stores and reports it.
    void Edit(CProtocolSettingsPane::Grid grid, int id, const char* value)
    {
        CXTPPropertyGridItem* item = GridItem(grid, id);
        ASSERT_NE(item, nullptr) << id;
        item->OnValueChanged(value);
        theApp.PumpUntilIdle();
    }

    std::unique_ptr<CTreeViewDesignTree> m_tree;
};

// As a file may hold them: an empty packet type, a bare tag, two fields of one name.
ProjectRecord Awkward()
{
    return Project("Odd", {IntField("Len", "unsigned int", "4")},
                   {Packet("Login", "",
                           {IntField("A", "unsigned int", "4"), IntField("A", "signed char", "1"),
                            TlvField("T", "unsigned int", "4", "0x")}),
                    Packet("Quit", "0x2")});
}

ProjectRecord Sample()
{
    return Project("Proto", {IntField("Len", "unsigned int", "4", FIELD_HEADER_LENGTH), BitField("Ver", "3")},
                   {Packet("Login", "0x1",
                           {IntField("Id", "unsigned int", "4"), StringArray("Names", "16", "4", "Id")}),
                    Packet("Quit", "0x2")});
}

} // namespace

// A read project's items follow its records; each read puts the path on the
// recent-file list; a broken file (named, with where its XML breaks) and a
// name already open are refused in an "ERROR!" box and add nothing.
TEST_F(DesignWiringTest, ReadSolutionFilesFillTheTreeInStepWithTheRecords)
{
    ProjectRecord* proto = Read(Sample());
    ASSERT_NE(proto, nullptr);
    ASSERT_NE(Read(Awkward()), nullptr);
    ExpectInStep();
    EXPECT_EQ(proto->location, m_folder.Path() + "\\");
    ASSERT_NE(theApp.m_pRecentFileList, nullptr);
    EXPECT_EQ(std::string((*theApp.m_pRecentFileList)[0]), m_folder.File("Odd.apb"));
    EXPECT_TRUE(TakeBoxes().empty());

    ProjectRecord again = Sample();
    again.name = "PROTO";
    EXPECT_EQ(Read(again), nullptr);
    WriteBytes(m_folder.File("broken.apb"), "<project name=");
    ReadSolutionFile(m_folder.File("broken.apb"), *m_frame);
    const std::vector<Box> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "ERROR!");
    EXPECT_EQ(boxes[0].text, "the PROTO protocol already exist in the current projects!");
    EXPECT_EQ(boxes[1].caption, "ERROR!");
    EXPECT_EQ(boxes[1].text, "invalid project file!\r\n" + m_folder.File("broken.apb") + ": line 1, column 1: unclosed token");
    EXPECT_EQ(m_frame->m_Solution.size(), 2u);
    ExpectInStep();
}

// Selecting each kind of item: the grid it shows with the record's values
// and read-only states, the current project, the tabs of a newly current
// project, and the commands its kind enables.
TEST_F(DesignWiringTest, SelectingEachKindShowsItsRecordAndEnablesItsCommands)
{
    ProjectRecord* proto = Read(Sample());
    ProjectRecord* odd = Read(Awkward());
    ASSERT_TRUE(proto && odd);
    using G = CProtocolSettingsPane;
    EXPECT_EQ(VisibleGrid(), G::GridEmpty);
    EXPECT_FALSE(Enabled(ID_PROJECT_PROPERTIES)) << "no current project yet";

    struct SelectCase
    {
        const char* what;
        std::initializer_list<int> path;
        G::Grid grid;
        ProjectRecord* current;
        std::vector<std::pair<int, const char*>> values;
        std::vector<UINT> enabled;  // of the six design commands
    };
    const std::vector<UINT> design = {ID_PACKET_ADD, ID_PACKET_DELETE, ID_FIELD_ADD, ID_FIELD_DELETE,
                                      ID_PROJECT_PROPERTIES, ID_PROJECT_TLV_SETTING};
    const SelectCase cases[] = {
        {"project", {0}, G::GridProject, proto,
         {{kProjectName, "Proto"}, {kBasedProtocol, "TCP"}, {kTargetPlatform, "Unix(Linux)"},
          {kLibraryType, "dll library"}},
         {ID_PROJECT_PROPERTIES, ID_PROJECT_TLV_SETTING}},
        {"Head", {0, 0}, G::GridEmpty, proto, {}, {ID_FIELD_ADD, ID_PROJECT_PROPERTIES, ID_PROJECT_TLV_SETTING}},
        {"header field", {0, 0, 1}, G::GridField, proto,
         {{kFieldName, "Ver"}, {kUnit, "bit"}, {kDataType, "unsigned int"}, {kMaxLength, "3"}},
         {ID_FIELD_DELETE, ID_PROJECT_PROPERTIES, ID_PROJECT_TLV_SETTING}},
        {"Packet", {0, 1}, G::GridEmpty, proto, {}, {ID_PACKET_ADD, ID_PROJECT_PROPERTIES, ID_PROJECT_TLV_SETTING}},
        {"packet", {0, 1, 0}, G::GridPacket, proto, {{kPacketName, "Login"}, {kPacketType, "1"}},
         {ID_PACKET_DELETE, ID_FIELD_ADD, ID_PROJECT_PROPERTIES, ID_PROJECT_TLV_SETTING}},
        {"packet field", {0, 1, 0, 1}, G::GridField, proto,
         {{kFieldName, "Names"}, {kDataType, "char *"}, {kMaxCount, "4"}, {kRelatedCount, "Id"}},
         {ID_FIELD_DELETE, ID_PROJECT_PROPERTIES, ID_PROJECT_TLV_SETTING}},
        {"root keeps the project", {}, G::GridEmpty, proto, {}, {ID_PROJECT_PROPERTIES, ID_PROJECT_TLV_SETTING}},
        {"another project's packet", {1, 1, 0}, G::GridPacket, odd, {{kPacketName, "Login"}, {kPacketType, ""}},
         {ID_PACKET_DELETE, ID_FIELD_ADD, ID_PROJECT_PROPERTIES, ID_PROJECT_TLV_SETTING}},
    };
    for (const SelectCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Select(Item(c.path));
        EXPECT_EQ(VisibleGrid(), c.grid);
        EXPECT_EQ(Tree().m_pCurrentProject, c.current);
        EXPECT_EQ(Tree().m_hSelectedItem, Item(c.path));
        for (const auto& [id, value] : c.values)
            EXPECT_EQ(Value(c.grid, id), value) << id;
        for (UINT id : design)
            EXPECT_EQ(Enabled(id), std::find(c.enabled.begin(), c.enabled.end(), id) != c.enabled.end()) << id;
    }

    // Read-only states as the records decide them: the project's name and
    // folder; a bit field's data type; an integer's lengths.
    Select(Item({0}));
    EXPECT_TRUE(GridItem(G::GridProject, kProjectName)->GetReadOnly());
    EXPECT_TRUE(GridItem(G::GridProject, kProjectLocation)->GetReadOnly());
    EXPECT_FALSE(GridItem(G::GridProject, kBasedProtocol)->GetReadOnly());
    Select(Item({0, 0, 1}));
    EXPECT_TRUE(GridItem(G::GridField, kDataType)->GetReadOnly());
    EXPECT_FALSE(GridItem(G::GridField, kMaxLength)->GetReadOnly());
    Select(Item({0, 1, 0, 0}));
    EXPECT_TRUE(GridItem(G::GridField, kMaxLength)->GetReadOnly());
    EXPECT_TRUE(GridItem(G::GridField, kTag)->GetReadOnly());

    // Proto and then Odd opened their four files as tabs (each new tab on
    // the left); selecting Proto again showed its tabs and hid Odd's.
    std::vector<std::string> tabs;
    for (int i = 0; i < m_frame->m_wndTabClient.GetItemCount(); ++i)
    {
        CXTPTabManagerItem* item = m_frame->m_wndTabClient.GetItem(i);
        tabs.push_back(std::string(item->GetCaption()) + (item->IsVisible() ? "" : " (hidden)"));
    }
    const std::vector<std::string> expected = {
        "Odd_api.h (hidden)", "Odd_api.c (hidden)", "Odd_api_demo.c (hidden)", "Odd.diagram (hidden)",
        "Proto_api.h",        "Proto_api.c",        "Proto_api_demo.c",        "Proto.diagram"};
    EXPECT_EQ(tabs, expected);
    EXPECT_TRUE(TakeBoxes().empty());
}

// Grid edits land in the record shown and keep the tree in step: renames
// relabel the item, refusals show once and put the old value back, choice
// items take only their choices.
TEST_F(DesignWiringTest, GridEditsChangeTheShownRecordAndItsItem)
{
    ProjectRecord* proto = Read(Sample());
    ASSERT_NE(proto, nullptr);
    using G = CProtocolSettingsPane;

    Select(Item({0}));
    Edit(G::GridProject, kBasedProtocol, "udp");
    EXPECT_EQ(proto->protocol_based, PROTOCOL_UDP);
    EXPECT_EQ(Value(G::GridProject, kBasedProtocol), "UDP");
    Edit(G::GridProject, kTargetPlatform, "Solaris");
    EXPECT_EQ(proto->target_platform, PLATFORM_UNIX);
    EXPECT_EQ(Value(G::GridProject, kTargetPlatform), "Unix(Linux)");
    std::vector<Box> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ERROR!");

    Select(Item({0, 1, 0}));
    Edit(G::GridPacket, kPacketName, "Logon");
    EXPECT_EQ(proto->packets[0].name.str(), "Logon");
    EXPECT_EQ(std::string(Tree().GetItemText(Item({0, 1, 0}))), "Logon");
    Edit(G::GridPacket, kPacketName, "Quit");
    EXPECT_EQ(proto->packets[0].name.str(), "Logon");
    EXPECT_EQ(Value(G::GridPacket, kPacketName), "Logon");
    Edit(G::GridPacket, kPacketType, "0x0002____");
    EXPECT_EQ(proto->packets[0].ptype.str(), "0x1");
    boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "packet Quit already exist!");
    EXPECT_EQ(boxes[1].text, "packet type 0x0002 already exist!");
    ExpectInStep();

    // A byte field made TLV while it is "char *": "unsigned int", no
    // "char *" choice, the tag editable.
    Select(Item({0, 1, 0, 1}));
    Edit(G::GridField, kUnit, "TLV");
    const FieldRecord& names = proto->packets[0].fields[1];
    EXPECT_EQ(names.unit, UNIT_TLV);
    EXPECT_EQ(names.datatype.str(), "unsigned int");
    EXPECT_EQ(Value(G::GridField, kDataType), "unsigned int");
    EXPECT_FALSE(GridItem(G::GridField, kTag)->GetReadOnly());
    Edit(G::GridField, kFieldName, "Id");
    EXPECT_EQ(names.name.str(), "Names");
    Edit(G::GridField, kFieldName, "Nick");
    EXPECT_EQ(std::string(Tree().GetItemText(Item({0, 1, 0, 1}))), "Nick");
    boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "field Id already exist!");
    ExpectInStep();
}

// Records a file may hold that the checks never make: an empty packet type,
// a bare tag, two fields of one name. Selecting, editing and deleting them
// changes exactly the record of the item, and nothing crashes.
TEST_F(DesignWiringTest, AwkwardRecordsSelectEditAndDelete)
{
    ProjectRecord* odd = Read(Awkward());
    ASSERT_NE(odd, nullptr);
    using G = CProtocolSettingsPane;

    Select(Item({0, 1, 0}));
    EXPECT_EQ(Value(G::GridPacket, kPacketType), "");
    Edit(G::GridPacket, kPacketType, "0x5_______");
    EXPECT_EQ(odd->packets[0].ptype.str(), "0x5");

    Select(Item({0, 1, 0, 2}));
    EXPECT_EQ(Value(G::GridField, kTag), "");
    Edit(G::GridField, kTag, "0x7_______");
    EXPECT_EQ(odd->packets[0].fields[2].tag.str(), "0x7");

    // The second "A" is the one edited and the one deleted.
    Select(Item({0, 1, 0, 1}));
    EXPECT_EQ(Value(G::GridField, kDataType), "signed char");
    Edit(G::GridField, kDataType, "unsigned char");
    EXPECT_EQ(odd->packets[0].fields[0].datatype.str(), "unsigned int");
    EXPECT_EQ(odd->packets[0].fields[1].datatype.str(), "unsigned char");
    Command(ID_FIELD_DELETE);
    ASSERT_EQ(odd->packets[0].fields.size(), 2u);
    EXPECT_EQ(odd->packets[0].fields[0].datatype.str(), "unsigned int");
    ExpectInStep();
    // The selection moved on and shows a record that is there.
    EXPECT_NE(Tree().GetData(Tree().GetSelectedItem()), nullptr);

    Select(Item({0, 1, 0}));
    Command(ID_PACKET_DELETE);
    ASSERT_EQ(odd->packets.size(), 1u);
    EXPECT_EQ(odd->packets[0].name.str(), "Quit");
    ExpectInStep();
    const std::vector<Box> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "WARNING!");
    EXPECT_EQ(boxes[0].text, "Do you sure delete A field?");
    EXPECT_EQ(boxes[1].text,
              "Do you sure delete Login packet? if you do,the fields in this packet will be all deleted too!");
}

// Declined questions, cancelled dialogs and disabled commands change nothing.
TEST_F(DesignWiringTest, CancelAndDisabledCommandsChangeNothing)
{
    ProjectRecord* proto = Read(Sample());
    ASSERT_NE(proto, nullptr);
    const ProjectRecord before = *proto;
    DialogScripts scripts;

    m_answer = IDCANCEL;
    Select(Item({0, 1, 0}));
    Command(ID_PACKET_DELETE);
    Select(Item({0, 1, 0, 0}));
    Command(ID_FIELD_DELETE);
    EXPECT_EQ(TakeBoxes().size(), 2u);

    for (UINT id : {ID_FIELD_ADD, ID_PROJECT_PROPERTIES, ID_PROJECT_TLV_SETTING})
    {
        Select(Item({0, 1, 0}));
        scripts.Add([](HWND hDlg) { Press(hDlg, IDCANCEL); });
        Command(id);
    }
    Select(Item({0, 1}));
    scripts.Add([](HWND hDlg) {
        SetText(hDlg, 1003, "Submit");
        Press(hDlg, IDCANCEL);
    });
    Command(ID_PACKET_ADD);
    EXPECT_EQ(scripts.Pending(), 0);

    // Commands whose rule does not hold open nothing.
    Select(Item({}));
    for (UINT id : {ID_PACKET_ADD, ID_PACKET_DELETE, ID_FIELD_ADD, ID_FIELD_DELETE})
        Command(id);
    EXPECT_EQ(scripts.Unscripted(), 0);
    EXPECT_TRUE(TakeBoxes().empty());

    EXPECT_EQ(FormatSolutionFile(*proto), FormatSolutionFile(before));
    ExpectInStep();
}

// A project made through the New Project dialog, then a packet and a field
// through the frame's commands and their dialogs (each refusal shown once),
// the field selected and shown, a grid change written into its record, and
// the project's settings through Properties and TLV Setting.
TEST_F(DesignWiringTest, NewProjectThenPacketAndFieldThroughTheCommands)
{
    DialogScripts scripts;
    Win32FileOperations files;
    const std::string folder = m_folder.Path() + "\\";
    PickedNewProject newProject(m_frame, {}, files);
    newProject.m_pick = {true, m_folder.Path()};
    scripts.Add([](HWND hDlg) {
        SetText(hDlg, 1003, "Chat___________");
        Press(hDlg, 1005);
        Press(hDlg, IDOK);
    });
    ASSERT_EQ(newProject.DoModal(), IDOK);
    auto project = std::make_unique<ProjectRecord>();
    project->name = newProject.m_strName;
    project->target_platform = newProject.m_nTargetPlatform;
    project->protocol_based = newProject.m_nProtocolBased;
    project->library_type = newProject.m_nLibraryType;
    project->location = newProject.m_strLocation;
    m_frame->AddLoadedProject(std::move(project), ChildPath(folder, "Chat.apb"));
    ProjectRecord* chat = m_frame->m_Solution.back();
    EXPECT_EQ(chat->name.str(), "Chat");
    EXPECT_EQ(chat->location, folder);
    ExpectInStep();

    Select(Item({0, 1}));
    scripts.Add([](HWND hDlg) {
        Press(hDlg, IDOK);  // nothing typed
        SetText(hDlg, 1003, "Hello");
        SetText(hDlg, 1004, "0x10______");
        Press(hDlg, IDOK);
    });
    Command(ID_PACKET_ADD);
    ASSERT_EQ(chat->packets.size(), 1u);
    EXPECT_EQ(chat->packets[0].name.str(), "Hello");
    EXPECT_EQ(chat->packets[0].ptype.str(), "0x10");
    ExpectInStep();

    Select(Item({0, 1, 0}));
    scripts.Add([](HWND hDlg) {
        SetText(hDlg, 1003, "Flags");
        Choose(hDlg, 1002, "bit");
        SetText(hDlg, 1004, "32");
        Press(hDlg, IDOK);
        SetText(hDlg, 1004, "12");
        Press(hDlg, IDOK);
    });
    Command(ID_FIELD_ADD);
    ASSERT_EQ(chat->packets[0].fields.size(), 1u);
    const FieldRecord& flags = chat->packets[0].fields[0];
    EXPECT_EQ(flags.unit, UNIT_BIT);
    EXPECT_EQ(flags.datatype.str(), "unsigned short int");
    EXPECT_EQ(flags.size.str(), "12");
    ExpectInStep();

    // Selected, the field shows; a changed length changes its record.
    using G = CProtocolSettingsPane;
    Select(Item({0, 1, 0, 0}));
    EXPECT_EQ(VisibleGrid(), G::GridField);
    EXPECT_EQ(Value(G::GridField, kFieldName), "Flags");
    EXPECT_EQ(Value(G::GridField, kMaxLength), "12");
    Edit(G::GridField, kMaxLength, "5");
    EXPECT_EQ(flags.size.str(), "5");
    EXPECT_EQ(flags.datatype.str(), "unsigned char");
    EXPECT_EQ(Value(G::GridField, kDataType), "unsigned char");

    // Properties and TLV Setting write into the current project on OK.
    Select(Item({0}));
    scripts.Add([](HWND hDlg) {
        Press(hDlg, 1001);
        Choose(hDlg, 1002, "Unix(Linux)");
        Press(hDlg, IDOK);
    });
    Command(ID_PROJECT_PROPERTIES);
    EXPECT_EQ(chat->protocol_based, PROTOCOL_UDP);
    EXPECT_EQ(chat->target_platform, PLATFORM_UNIX);
    EXPECT_EQ(Value(G::GridProject, kBasedProtocol), "UDP");
    EXPECT_EQ(Value(G::GridProject, kTargetPlatform), "Unix(Linux)");
    scripts.Add([](HWND hDlg) {
        Check(hDlg, 1013);
        Press(hDlg, IDOK);  // no types chosen
        Choose(hDlg, 1002, "unsigned char");
        Choose(hDlg, 1006, "unsigned short int");
        Press(hDlg, IDOK);
    });
    Command(ID_PROJECT_TLV_SETTING);
    EXPECT_EQ(chat->tlv_support, 1);
    EXPECT_EQ(chat->tag_datatype.str(), "unsigned char");
    EXPECT_EQ(chat->length_datatype.str(), "unsigned short int");

    EXPECT_EQ(scripts.Pending(), 0);
    EXPECT_EQ(scripts.Unscripted(), 0);
    std::vector<std::string> refusals;
    for (const Box& box : TakeBoxes())
    {
        EXPECT_EQ(box.caption, "ERROR!") << box.text;
        refusals.push_back(box.text);
    }
    EXPECT_EQ(refusals, (std::vector<std::string>{
                            "invalid packet name, please reenter again!",
                            "the field unit you choose is bit,the value of max length can't be larger than 31!",
                            "please select the tag and value datatypes!"}));
}

namespace {

// Moves the pointer there and presses (down) or releases the left button.
void MouseAt(POINT screen, bool down)
{
    const int width = ::GetSystemMetrics(SM_CXSCREEN) - 1;
    const int height = ::GetSystemMetrics(SM_CYSCREEN) - 1;
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = screen.x * 65535 / width;
    input.mi.dy = screen.y * 65535 / height;
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | (down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    ::SendInput(1, &input, sizeof(INPUT));
}

// Runs the loop's work until the condition holds or the passes (of about
// 10 ms when idle) are used up.
bool PumpFor(const std::function<bool()>& condition, int passes = 1000)
{
    for (int pass = 0; pass < passes; ++pass)
    {
        if (condition())
            return true;
        theApp.PumpUntilIdle();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return condition();
}

} // namespace

// An edit still open in the field grid when the tree's selection moves
// without a focus change (a command selects another item) belongs to the
// field it was typed for: the other field never gets it, also when the focus
// leaves the grid afterwards.
TEST_F(DesignWiringTest, AnOpenGridEditStaysWithItsRecordWhenTheSelectionMoves)
{
    ProjectRecord* proto = Read(Sample());
    ASSERT_NE(proto, nullptr);
    using G = CProtocolSettingsPane;
    Select(Item({0, 0, 1}));  // Ver, a bit field of length 3
    CXTPPropertyGridItem* length = GridItem(G::GridField, kMaxLength);
    ASSERT_FALSE(length->GetReadOnly());
    length->Select();
    CXTPPropertyGridInplaceEdit& edit = Pane().GetGrid(G::GridField).GetInplaceEdit();
    ASSERT_TRUE(edit.GetSafeHwnd());
    ASSERT_EQ(edit.GetItem(), length);
    edit.SetFocus();
    edit.SetWindowText("12");
    theApp.PumpUntilIdle();

    Select(Item({0, 1, 0, 0}));  // Id, an integer of Login
    Tree().SetFocus();
    theApp.PumpUntilIdle();
    EXPECT_EQ(proto->head[1].size.str(), "12");
    EXPECT_EQ(proto->head[1].datatype.str(), "unsigned short int");
    EXPECT_EQ(proto->packets[0].fields[0].size.str(), "4");
    EXPECT_EQ(Value(G::GridField, kFieldName), "Id");
    EXPECT_EQ(Value(G::GridField, kMaxLength), "4");
    EXPECT_TRUE(TakeBoxes().empty());
}

// Real input: a click on a field's length in the grid, typing, then a click
// on another tree item. The typed length goes to the first field, the grid
// shows the second. The picture shows the main window with that field.
TEST_F(DesignWiringTest, TypingInTheGridThenClickingAnotherItem)
{
    ProjectRecord* proto = Read(Sample());
    ASSERT_NE(proto, nullptr);
    using G = CProtocolSettingsPane;
    // Other programs on the display may take the foreground: the frame comes
    // back to the front, and an input that went elsewhere is given again.
    ::SetWindowPos(m_frame->GetSafeHwnd(), HWND_TOP, 0, 0, 1000, 700, SWP_SHOWWINDOW);
    auto toFront = [this] {
        if (::GetForegroundWindow() != m_frame->GetSafeHwnd())
            ::SetForegroundWindow(m_frame->GetSafeHwnd());
    };
    const int kAttempts = 5;
    const int kPassesPerAttempt = 300;
    Tree().Expand(Item({0}), TVE_EXPAND);
    Tree().Expand(Item({0, 0}), TVE_EXPAND);
    Tree().Expand(Item({0, 1}), TVE_EXPAND);
    Tree().Expand(Item({0, 1, 0}), TVE_EXPAND);
    Select(Item({0, 0, 1}));
    theApp.PumpUntilIdle();

    CXTPPropertyGridItem* length = GridItem(G::GridField, kMaxLength);
    CXTPPropertyGridView& view = Pane().GetGrid(G::GridField).GetGridView();
    const CRect rcValue = length->GetValueRect();
    POINT point = {rcValue.left + 8, rcValue.CenterPoint().y};
    ::ClientToScreen(view.GetSafeHwnd(), &point);
    // The button comes up once the edit is there, as a person's would: the
    // grid passes its own press on to the edit that appears under it.
    CXTPPropertyGridInplaceEdit& edit = Pane().GetGrid(G::GridField).GetInplaceEdit();
    auto editing = [&] { return edit.GetSafeHwnd() && ::GetFocus() == edit.GetSafeHwnd(); };
    for (int attempt = 0; attempt < kAttempts && !editing(); ++attempt)
    {
        toFront();
        MouseAt(point, true);
        PumpFor(editing, kPassesPerAttempt);
        MouseAt(point, false);
        theApp.PumpUntilIdle();
    }
    ASSERT_TRUE(editing());
    auto typed = [&] {
        CString text;
        edit.GetWindowText(text);
        return text == "12";
    };
    for (int attempt = 0; attempt < kAttempts && !typed(); ++attempt)
    {
        toFront();
        edit.SetFocus();
        edit.SetSel(0, -1);
        TypeKeys({'1'});
        TypeKeys({'2'});
        PumpFor(typed, kPassesPerAttempt);
    }
    ASSERT_TRUE(typed());

    CRect rcItem;
    Tree().EnsureVisible(Item({0, 1, 0, 0}));
    Tree().GetItemRect(Item({0, 1, 0, 0}), &rcItem, TRUE);
    point = {rcItem.CenterPoint().x, rcItem.CenterPoint().y};
    ::ClientToScreen(Tree().GetSafeHwnd(), &point);
    auto moved = [&] { return Tree().GetSelectedItem() == Item({0, 1, 0, 0}); };
    for (int attempt = 0; attempt < kAttempts && !moved(); ++attempt)
    {
        toFront();
        MouseAt(point, true);
        MouseAt(point, false);
        PumpFor(moved, kPassesPerAttempt);
    }
    ASSERT_TRUE(moved());
    theApp.PumpUntilIdle();
    EXPECT_EQ(proto->head[1].size.str(), "12");
    EXPECT_EQ(proto->head[1].datatype.str(), "unsigned short int");
    EXPECT_EQ(proto->packets[0].fields[0].size.str(), "4");
    EXPECT_EQ(VisibleGrid(), G::GridField);
    EXPECT_EQ(Value(G::GridField, kFieldName), "Id");

    // The picture: the tree with the field selected, its grid beside it.
    Select(Item({0, 1, 0, 1}));
    m_frame->RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ::GdiFlush();
    theApp.PumpUntilIdle();
    EXPECT_TRUE(WriteWindowPng(m_frame->GetSafeHwnd(), "design-main-window.png"));
    EXPECT_TRUE(TakeBoxes().empty());
}

// Real input on the Name value of a field: each single click gives the edit
// the keys, with the caret after the name when the click lands past it;
// typed text and Enter rename the field, and the mask's empty places never
// reach the name.
TEST_F(DesignWiringTest, SingleClicksOnTheNameValueEditTheName)
{
    ProjectRecord* proto = Read(Sample());
    ASSERT_NE(proto, nullptr);
    using G = CProtocolSettingsPane;
    ::SetWindowPos(m_frame->GetSafeHwnd(), HWND_TOP, 0, 0, 1000, 700, SWP_SHOWWINDOW);
    ::SetForegroundWindow(m_frame->GetSafeHwnd());
    Select(Item({0, 0, 0}));  // Len
    theApp.PumpUntilIdle();
    CXTPPropertyGridItem* name = GridItem(G::GridField, kFieldName);
    CXTPPropertyGridView& view = Pane().GetGrid(G::GridField).GetGridView();
    CXTPPropertyGridInplaceEdit& edit = Pane().GetGrid(G::GridField).GetInplaceEdit();
    auto click = [&](int fromRight) {
        const CRect rcValue = name->GetValueRect();
        POINT point = {rcValue.right - fromRight, rcValue.CenterPoint().y};
        ::ClientToScreen(view.GetSafeHwnd(), &point);
        MouseAt(point, true);
        theApp.PumpUntilIdle();
        MouseAt(point, false);
        PumpFor([&] { return ::GetFocus() == edit.GetSafeHwnd(); }, 100);
        return ::GetFocus() == edit.GetSafeHwnd();
    };
    auto type = [&](std::initializer_list<WORD> keys) {
        for (WORD key : keys)
        {
            TypeKeys({key});
            theApp.PumpUntilIdle();
        }
    };
    struct Step
    {
        int fromRight;
        std::initializer_list<WORD> keys;
        const char* name;
    };
    const Step steps[] = {
        {4, {'Z', VK_RETURN}, "Lenz"},
        {30, {VK_END, 'Y', VK_RETURN}, "Lenzy"},
        {4, {'X', VK_RETURN}, "Lenzyx"},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(click(step.fromRight)) << "the keys go to " << ::GetFocus();
        type(step.keys);
        EXPECT_EQ(proto->head[0].name.str(), step.name);
        EXPECT_EQ(Value(G::GridField, kFieldName), step.name);
        EXPECT_EQ(std::string(Tree().GetItemText(Item({0, 0, 0}))), step.name);
        EXPECT_EQ(Tree().GetSelectedItem(), Item({0, 0, 0}));
    }
    EXPECT_TRUE(TakeBoxes().empty());
}

// The tree answers its own focus loss with 1; a project that closes leaves
// the pane and the tree without it; a written solution file reads back as
// the project, and one that cannot be written says why in an "ERROR!" box.
TEST_F(DesignWiringTest, FocusLossClosedProjectsAndWrittenFiles)
{
    NMHDR lost = {Tree().GetSafeHwnd(), CSolutionPane::kTreeId, static_cast<UINT>(NM_KILLFOCUS)};
    EXPECT_EQ(m_frame->m_paneSolution.SendMessage(WM_NOTIFY, CSolutionPane::kTreeId, reinterpret_cast<LPARAM>(&lost)),
              1);

    // The pane's answers to the grids: 1 for code 10, 0 for the others.
    for (const auto& [code, answer] : {std::pair<int, LRESULT>{10, 1}, {1, 0}, {2, 0}, {12, 0}})
        EXPECT_EQ(Pane().SendMessage(XTPWM_PROPERTYGRID_NOTIFY, static_cast<WPARAM>(code), 0), answer) << code;

    ProjectRecord* proto = Read(Sample());
    ASSERT_NE(proto, nullptr);
    Select(Item({0, 1, 0, 1}));
    EXPECT_EQ(VisibleGrid(), CProtocolSettingsPane::GridField);
    m_frame->ForgetProject(proto);
    EXPECT_EQ(VisibleGrid(), CProtocolSettingsPane::GridEmpty);
    EXPECT_EQ(Tree().m_pCurrentProject, nullptr);
    EXPECT_EQ(Pane().GetModel().ShownProject(), nullptr);

    proto->packets[0].name = "Logon";
    m_frame->WriteSolutionFile(*proto);
    EXPECT_EQ(ReadBytes(SolutionFilePath(*proto)), FormatSolutionFile(*proto));
    EXPECT_TRUE(TakeBoxes().empty());
    ProjectRecord lost_folder = *proto;
    lost_folder.location = m_folder.File("missing");
    m_frame->WriteSolutionFile(lost_folder);
    const std::vector<Box> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ERROR!");
    EXPECT_FALSE(boxes[0].text.empty());
}

namespace {

// The ids of the dialog's controls whose window objects are of the class.
std::vector<int> IdsOfClass(HWND hDlg, CRuntimeClass* pClass)
{
    std::vector<int> ids;
    for (HWND hChild = ::GetWindow(hDlg, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        CWnd* pWnd = CWnd::FromHandlePermanent(hChild);
        if (pWnd && pWnd->IsKindOf(pClass))
            ids.push_back(::GetDlgCtrlID(hChild));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A flat-border control as the dialog shows it: its client area is its
// window less one pixel on every side, and after painting the middle of each
// edge is in the theme's line colour. The control's id when it is not.
struct FlatFrame
{
    std::vector<int> misplaced;
    std::vector<int> miscoloured;
};

void SampleFlatFrames(HWND hDlg, const std::vector<int>& ids, COLORREF line, FlatFrame& frame)
{
    ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    for (int id : ids)
    {
        HWND hControl = ::GetDlgItem(hDlg, id);
        RECT window, client;
        ::GetWindowRect(hControl, &window);
        ::GetClientRect(hControl, &client);
        ::MapWindowPoints(hControl, nullptr, reinterpret_cast<POINT*>(&client), 2);
        if (client.left != window.left + 1 || client.top != window.top + 1 || client.right != window.right - 1 ||
            client.bottom != window.bottom - 1)
            frame.misplaced.push_back(id);
        const int width = window.right - window.left, height = window.bottom - window.top;
        HDC hdc = ::GetWindowDC(hControl);
        const COLORREF edges[] = {::GetPixel(hdc, width / 2, 0), ::GetPixel(hdc, 0, height / 2),
                                  ::GetPixel(hdc, width / 2, height - 1), ::GetPixel(hdc, width - 1, height / 2)};
        ::ReleaseDC(hControl, hdc);
        if (std::any_of(std::begin(edges), std::end(edges), [line](COLORREF c) { return c != line; }))
            frame.miscoloured.push_back(id);
    }
}

} // namespace

// The dialogs bind their flat-border controls by id, and each shows the
// one-pixel frame in the line colour of the application's theme 4.
TEST_F(DesignWiringTest, DialogsBindTheirFlatBorderControls)
{
    ASSERT_EQ(CXTPPaintManager::GetCurrentTheme()->themeId, 4);
    const COLORREF line = GetColorTable()->GetColor(52);
    ProjectRecord* proto = Read(Sample());
    ASSERT_NE(proto, nullptr);
    DialogScripts scripts;
    struct FlatCase
    {
        const char* dialog;
        UINT command;
        std::initializer_list<int> path;
        std::vector<int> buttons, combos, edits;
    };
    const FlatCase cases[] = {
        {"Project Properties", ID_PROJECT_PROPERTIES, {0}, {1000, 1001}, {1002, 1006}, {}},
        {"TLV Setting", ID_PROJECT_TLV_SETTING, {0}, {1013}, {}, {}},
        {"Add Field", ID_FIELD_ADD, {0, 1, 0}, {}, {1002, 1006, 1009, 1010, 1014, 1015, 1016}, {}},
        {"New Project", 0, {}, {1000, 1001, 1005}, {1002, 1006}, {1004}},
    };
    for (const FlatCase& c : cases)
    {
        SCOPED_TRACE(c.dialog);
        std::vector<int> buttons, combos, edits;
        FlatFrame frame;
        scripts.Add([&](HWND hDlg) {
            buttons = IdsOfClass(hDlg, RUNTIME_CLASS(CFlatButton));
            combos = IdsOfClass(hDlg, RUNTIME_CLASS(CFlatComboBox));
            edits = IdsOfClass(hDlg, RUNTIME_CLASS(CFlatEdit));
            std::vector<int> all = buttons;
            all.insert(all.end(), combos.begin(), combos.end());
            all.insert(all.end(), edits.begin(), edits.end());
            SampleFlatFrames(hDlg, all, line, frame);
            if (std::string(c.dialog) == "Add Field")
                WriteWindowPng(hDlg, "dialog-add-field-flat-frames.png");
            Press(hDlg, IDCANCEL);
        });
        if (c.command)
        {
            Select(Item(c.path));
            Command(c.command);
        }
        else
        {
            Win32FileOperations files;
            CNewProject dialog(m_frame, {}, files);
            dialog.DoModal();
        }
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(combos, c.combos);
        EXPECT_EQ(edits, c.edits);
        EXPECT_EQ(frame.misplaced, std::vector<int>());
        EXPECT_EQ(frame.miscoloured, std::vector<int>());
    }
    EXPECT_EQ(scripts.Unscripted(), 0);
}
