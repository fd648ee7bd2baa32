/*
 * Drives the design dialogs (new project, project properties, TLV setting, add packet, add field)
 * through their real modal loops, then checks what they show, what they refuse and what they hand
 * back. SCRIPTED_DIALOG subclasses each dialog so that a one-shot script runs on the first
 * WM_KICKIDLE of its modal loop. The script reads controls, sends the notifications a person's
 * clicks and selections would send, and ends the dialog. The fixture answers every message box and
 * records its text, so a script can take the messages raised between steps. The last tests type
 * real keys and chain steps with WhenThen, each step waiting through idle turns until its input
 * has arrived.
 */
#include "AddField.h"
#include "AddPacket.h"
#include "AppMessageBox.h"
#include "NewProject.h"
#include "ProjectProperties.h"

#include "AppFakes.h"
#include "CWinThread.h"
#include "FrameworkTestHelpers.h"
#include "ModelFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A dialog class run modally from its template, with a script that drives
// it once its modal loop first idles.
#define SCRIPTED_DIALOG(Base)                                                        \
    class Scripted##Base : public Base                                               \
    {                                                                                \
    public:                                                                          \
        using Base::Base;                                                            \
        std::function<void(Scripted##Base&)> m_script;                               \
        INT_PTR Run() { return DoModal(); }                                          \
        CWnd* Control(int id) { return GetDlgItem(id); }                             \
                                                                                     \
    protected:                                                                       \
        LRESULT OnKickIdle(WPARAM, LPARAM)                                           \
        {                                                                            \
            if (m_script)                                                            \
            {                                                                        \
                auto script = std::move(m_script);                                   \
                m_script = nullptr;                                                  \
                script(*this);                                                       \
            }                                                                        \
            return 0;                                                                \
        }                                                                            \
        DECLARE_MESSAGE_MAP()                                                        \
    };                                                                               \
    BEGIN_MESSAGE_MAP(Scripted##Base, Base)                                          \
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)                                              \
    END_MESSAGE_MAP()

// OnKickIdle moves the script out and clears m_script before calling it, so a script that assigns
// a new m_script schedules a next step for a later idle instead of having it wiped.
SCRIPTED_DIALOG(CNewProject)
SCRIPTED_DIALOG(CProjectProperties)
SCRIPTED_DIALOG(CTlv)
SCRIPTED_DIALOG(CAddPacket)
SCRIPTED_DIALOG(CAddField)

// The New Project dialog with the folder browser answered by the test.
class BrowsedNewProject : public ScriptedCNewProject
{
public:
    using ScriptedCNewProject::ScriptedCNewProject;
    // What BrowseForFolder returns; the script sets it before each Explore call. A pick whose
    // first member is false leaves the location as it was and raises no message.
    FolderPick m_pick;
    // Exposes the protected OnExplore so a script can run the browse handling directly.
    void Explore() { OnExplore(); }

protected:
    // Stands in for the folder browser, so each Explore call gets m_pick instead of opening a
    // window.
    FolderPick BrowseForFolder() override { return m_pick; }
};

// Reads a control's window text into a std::string so tests can compare it with plain char
// strings.
std::string Text(CWnd* wnd)
{
    CString text;
    wnd->GetWindowText(text);
    return text.GetString();
}

void SetText(CWnd* wnd, const std::string& text) { wnd->SetWindowText(text.c_str()); }

// Returns the entries in list order, which for a sorted combo is the sorted order the tests
// assert.
std::vector<std::string> Entries(CWnd* combo)
{
    std::vector<std::string> entries;
    auto* box = static_cast<CComboBox*>(combo);
    for (int i = 0; i < box->GetCount(); ++i)
    {
        CString text;
        box->GetLBText(i, text);
        entries.emplace_back(text.GetString());
    }
    return entries;
}

// GetCurSel gives -1 when nothing is selected; the empty string returned then lets an unselected
// combo compare equal to "".
std::string Selected(CWnd* combo)
{
    auto* box = static_cast<CComboBox*>(combo);
    int index = box->GetCurSel();
    if (index < 0)
        return {};
    CString text;
    box->GetLBText(index, text);
    return text.GetString();
}

// Selects the entry as a person would: the selection, then the notification.
void Choose(CWnd* dialog, int id, const char* text)
{
    auto* box = static_cast<CComboBox*>(dialog->GetDlgItem(id));
    // SelectString searches the whole list, starting after index -1, for an entry that begins with
    // the text. A negative result fails the test and returns before any notification goes out.
    ASSERT_GE(box->SelectString(-1, text), 0) << text;
    // SelectString alone sends no CBN_SELCHANGE, so the dialog's change handler runs only because
    // of this explicit command.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box->m_hWnd));
}

void Click(CWnd* dialog, int id)
{
    // Ordinary buttons get BM_CLICK, so the control toggles its own check state and sends its own
    // notification. IDOK and IDCANCEL are sent as the BN_CLICKED command directly to the dialog.
    HWND button = ::GetDlgItem(dialog->m_hWnd, id);
    if (id != IDOK && id != IDCANCEL)
        ::SendMessageA(button, BM_CLICK, 0, 0);
    else
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// A picture of the dialog as it is now, for a person to look at.
void Picture(CWnd* dialog, const char* fileName)
{
    ::RedrawWindow(dialog->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Wine hands the drawing to the display when the thread looks at its queue.
    ::GdiFlush();
    // PM_NOREMOVE lets the thread look at its queue without taking any message away from the
    // dialog's loop.
    MSG msg;
    ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    // EXPECT, not ASSERT: a failed picture is recorded, but the script still goes on to the click
    // that ends the dialog.
    EXPECT_TRUE(WriteWindowPng(dialog->m_hWnd, fileName));
}

// IsWindowEnabled returns a BOOL, so the comparison turns any nonzero value into true.
bool Enabled(CWnd* dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog->m_hWnd, id)) != FALSE; }

class DesignDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The owner is visible and becomes the thread's main window below, so the dialogs built
        // with a null parent get a real owner.
        ASSERT_TRUE(m_owner.CreateEx(0, TestWindowClass(), "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                                     nullptr, nullptr));
        ::SetForegroundWindow(m_owner);
        // Every box must be an error box captioned ERROR!. Its text is stored and IDOK is returned
        // at once, so no box is ever shown and the dialog's handler resumes right away.
        AppSetMessageBoxAnswer([this](const std::string& text, const std::string& caption, UINT type) {
            EXPECT_EQ(caption, "ERROR!");
            EXPECT_EQ(type, static_cast<UINT>(MB_OK | MB_ICONERROR));
            m_messages.push_back(text);
            return IDOK;
        });
        GetTestThread()->m_pMainWnd = &m_owner;
        // Lets the owner's creation and activation messages settle before a test starts a modal
        // loop.
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // Removes the callback before the fixture goes away, so the lambda that captures this is
        // not left behind for later code.
        AppSetMessageBoxAnswer(nullptr);
        GetTestThread()->m_pMainWnd = nullptr;
        m_owner.DestroyWindow();
        PumpUntilIdle();
    }
    // The messages shown since the last call.
    std::vector<std::string> TakeMessages()
    {
        // A moved-from vector is only valid with unspecified contents, so the clear leaves
        // m_messages certainly empty for the next steps.
        std::vector<std::string> messages = std::move(m_messages);
        m_messages.clear();
        return messages;
    }
    using Messages = std::vector<std::string>;

    CWnd m_owner;
    std::vector<std::string> m_messages;
    // m_files is built from m_journal, and members are built in declaration order, so m_journal
    // must stay declared first.
    Journal m_journal;
    FakeFiles m_files{m_journal};
};

} // namespace

// ---- New Project ------------------------------------------------------------

TEST_F(DesignDialogs, NewProjectOpensWithItsDefaults)
{
    // The list holds the protocol names already in the current projects; m_files is the file store
    // the dialog checks locations against.
    ScriptedCNewProject dialog(nullptr, {}, m_files);
    dialog.m_script = [](ScriptedCNewProject& d) {
        EXPECT_EQ(static_cast<CButton*>(d.Control(1000))->GetCheck(), BST_CHECKED);
        EXPECT_EQ(static_cast<CButton*>(d.Control(1001))->GetCheck(), BST_UNCHECKED);
        // The sorted list puts "Unix(Linux)" first; "Windows" stays selected.
        EXPECT_EQ(Entries(d.Control(1002)), (std::vector<std::string>{"Unix(Linux)", "Windows"}));
        EXPECT_EQ(Selected(d.Control(1002)), "Windows");
        EXPECT_EQ(Selected(d.Control(1006)), "dll library");
        // The name edit starts as a mask of fifteen underscores. Typed letters replace them from
        // the left, as "demo___________" shows later.
        EXPECT_EQ(Text(d.Control(1003)), "_______________");
        EXPECT_EQ(Text(d.Control(1004)), "");
        Picture(&d, "dialog-new-project.png");
        Click(&d, IDCANCEL);
    };
    // Run returns only after the script's cancel click has ended the modal loop.
    EXPECT_EQ(dialog.Run(), IDCANCEL);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(DesignDialogs, NewProjectRefusesEachEntryOnceAndStaysOpen)
{
    // A file at C:\work\demo.apb makes that location refuse the name demo.
    m_files.m_files["C:\\work\\demo.apb"] = "another project's file";
    ScriptedCNewProject dialog(nullptr, {"Proto"}, m_files);
    dialog.m_script = [this](ScriptedCNewProject& d) {
        // A name made only of the mask's underscores counts as invalid.
        Click(&d, IDOK);
        EXPECT_EQ(TakeMessages(), Messages{"invalid protocol name, please reenter again!"});
        // "Proto" in the list refuses "proto", so the check ignores case; the message quotes the
        // name as typed.
        SetText(d.Control(1003), "proto__________");
        Click(&d, IDOK);
        EXPECT_EQ(TakeMessages(),
                  Messages{"the proto protocol already exist in the current projects, please change the name!"});
        SetText(d.Control(1003), "demo___________");
        Click(&d, IDOK);
        EXPECT_EQ(TakeMessages(), Messages{"please select a location that the protocol project will be saved!"});
        SetText(d.Control(1004), "C:\\work\\");
        Click(&d, IDOK);
        EXPECT_EQ(TakeMessages(), Messages{"the demo protocol already exist in this location, please change the "
                                           "name or the location!"});
        // Still open with the entries as they were.
        EXPECT_TRUE(::IsWindowVisible(d.m_hWnd));
        EXPECT_EQ(Text(d.Control(1003)), "demo___________");
        Click(&d, IDCANCEL);
    };
    EXPECT_EQ(dialog.Run(), IDCANCEL);
    // Cancel leaves the output members empty even though entries were made.
    EXPECT_EQ(dialog.m_strName, "");
    EXPECT_EQ(dialog.m_strLocation, "");
    // Only the seeded file exists, so neither a refusal nor the cancel wrote anything.
    EXPECT_EQ(m_files.m_files.size(), 1u);
}

TEST_F(DesignDialogs, NewProjectHandsBackItsEntries)
{
    ScriptedCNewProject dialog(nullptr, {"abc"}, m_files);
    dialog.m_script = [](ScriptedCNewProject& d) {
        // Checking radio 1001 is what makes m_nProtocolBased read 1 below.
        Click(&d, 1001);
        Choose(&d, 1002, "Unix(Linux)");
        Choose(&d, 1006, "static library");
        SetText(d.Control(1003), "smpp33_________");
        SetText(d.Control(1004), "D:\\p\\");
        Click(&d, IDOK);
    };
    EXPECT_EQ(dialog.Run(), IDOK);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(dialog.m_nProtocolBased, 1);
    EXPECT_EQ(dialog.m_nTargetPlatform, 1);
    EXPECT_EQ(dialog.m_nLibraryType, 1);
    // The mask's trailing underscores are stripped from the returned name.
    EXPECT_EQ(dialog.m_strName, "smpp33");
    EXPECT_EQ(dialog.m_strLocation, "D:\\p\\");
}

TEST_F(DesignDialogs, NewProjectExploreTakesOnlyFileSystemFolders)
{
    BrowsedNewProject dialog(nullptr, {}, m_files);
    dialog.m_script = [this, &dialog](ScriptedCNewProject& d) {
        dialog.m_pick = {true, "C:\\work"};
        dialog.Explore();
        EXPECT_EQ(Text(d.Control(1004)), "C:\\work\\");
        dialog.m_pick = {true, "C:\\"};
        dialog.Explore();
        EXPECT_EQ(Text(d.Control(1004)), "C:\\");
        // "Computer" and the like: refused, the location stays.
        dialog.m_pick = {true, ""};
        dialog.Explore();
        EXPECT_EQ(TakeMessages(), Messages{"the location you select is not a folder, please select again!"});
        EXPECT_EQ(Text(d.Control(1004)), "C:\\");
        // A cancelled browse changes nothing and raises no message.
        dialog.m_pick = {false, ""};
        dialog.Explore();
        EXPECT_EQ(Text(d.Control(1004)), "C:\\");
        Click(&d, IDCANCEL);
    };
    EXPECT_EQ(dialog.Run(), IDCANCEL);
    // The single refusal was taken inside the script, so nothing is left over.
    EXPECT_TRUE(TakeMessages().empty());
}

// ---- Project Properties -----------------------------------------------------

TEST_F(DesignDialogs, ProjectPropertiesShowsTheProjectAndOkKeepsIt)
{
    ProjectRecord project = Project("demo", {}, {}, PLATFORM_UNIX, PROTOCOL_UDP);
    project.library_type = LIBRARY_STATIC;
    project.location = "C:\\work\\demo\\";
    // This copy is the yardstick: applying a dialog closed with OK and no edits must reproduce it.
    const ProjectRecord before = project;
    ScriptedCProjectProperties dialog(nullptr, project);
    dialog.m_script = [](ScriptedCProjectProperties& d) {
        EXPECT_EQ(static_cast<CButton*>(d.Control(1001))->GetCheck(), BST_CHECKED);
        EXPECT_EQ(static_cast<CButton*>(d.Control(1000))->GetCheck(), BST_UNCHECKED);
        EXPECT_EQ(Selected(d.Control(1002)), "Unix(Linux)");
        EXPECT_EQ(Selected(d.Control(1006)), "static library");
        EXPECT_EQ(Text(d.Control(1003)), "demo");
        EXPECT_EQ(Text(d.Control(1004)), "C:\\work\\demo\\");
        Picture(&d, "dialog-project-properties.png");
        Click(&d, IDOK);
    };
    ASSERT_EQ(dialog.Run(), IDOK);
    // Copies the dialog's accepted values back into the record.
    ApplyProjectProperties(dialog, project);
    // Comparing through the ProjectDesign base limits the check to that part of the record.
    EXPECT_EQ(static_cast<const ProjectDesign&>(project), static_cast<const ProjectDesign&>(before));
}

TEST_F(DesignDialogs, ProjectPropertiesChangesOnlyOnOk)
{
    ProjectRecord project = Project("demo", {}, {}, PLATFORM_UNIX, PROTOCOL_UDP);
    // The same record is used in both passes. The cancel pass must leave it at UDP on Unix, so the
    // OK pass starts from there.
    for (int answer : {IDCANCEL, IDOK})
    {
        SCOPED_TRACE(answer);
        ScriptedCProjectProperties dialog(nullptr, project);
        dialog.m_script = [answer](ScriptedCProjectProperties& d) {
            // Radio 1000 is the one left unchecked for UDP, so clicking it gives PROTOCOL_TCP once
            // applied.
            Click(&d, 1000);
            Choose(&d, 1002, "Windows");
            Click(&d, answer);
        };
        if (dialog.Run() == IDOK)
            ApplyProjectProperties(dialog, project);
        EXPECT_EQ(project.target_platform, answer == IDOK ? PLATFORM_WINDOWS : PLATFORM_UNIX);
        EXPECT_EQ(project.protocol_based, answer == IDOK ? PROTOCOL_TCP : PROTOCOL_UDP);
        // Neither pass touched the library type, so it keeps LIBRARY_DLL.
        EXPECT_EQ(project.library_type, LIBRARY_DLL);
    }
}

// ---- TLV Setting ------------------------------------------------------------

TEST_F(DesignDialogs, TlvSettingWithoutSupportEmptiesTheTypes)
{
    ProjectRecord project = Project("demo", {}, {});
    // A tag type set while TLV support is off; applying the unchanged dialog must clear it.
    project.tag_datatype = "unsigned char";
    ScriptedCTlv dialog(nullptr, project);
    dialog.m_script = [](ScriptedCTlv& d) {
        EXPECT_EQ(static_cast<CButton*>(d.Control(1013))->GetCheck(), BST_UNCHECKED);
        EXPECT_FALSE(Enabled(&d, 1002));
        EXPECT_FALSE(Enabled(&d, 1006));
        // The tag list already holds eight types, even while it is disabled.
        EXPECT_EQ(Entries(d.Control(1002)).size(), 8u);
        Click(&d, IDOK);
    };
    ASSERT_EQ(dialog.Run(), IDOK);
    ApplyTlvSetting(dialog, project);
    // OK with support unchecked empties both type strings as well as clearing the flag.
    EXPECT_EQ(project.tlv_support, 0);
    EXPECT_EQ(project.tag_datatype, "");
    EXPECT_EQ(project.length_datatype, "");
}

TEST_F(DesignDialogs, TlvSettingNeedsBothTypes)
{
    ProjectRecord project = Project("demo", {}, {});
    ScriptedCTlv dialog(nullptr, project);
    dialog.m_script = [this](ScriptedCTlv& d) {
        // Checking the support box is what enables both type combos.
        Click(&d, 1013);
        EXPECT_TRUE(Enabled(&d, 1002));
        EXPECT_TRUE(Enabled(&d, 1006));
        Click(&d, IDOK);
        EXPECT_EQ(TakeMessages(), Messages{"please select the tag and value datatypes!"});
        Choose(&d, 1002, "unsigned char");
        // One chosen type is still refused; both are required.
        Click(&d, IDOK);
        EXPECT_EQ(TakeMessages(), Messages{"please select the tag and value datatypes!"});
        Choose(&d, 1006, "unsigned short int");
        Picture(&d, "dialog-tlv-setting.png");
        Click(&d, IDOK);
    };
    ASSERT_EQ(dialog.Run(), IDOK);
    ApplyTlvSetting(dialog, project);
    EXPECT_EQ(project.tlv_support, 1);
    EXPECT_EQ(project.tag_datatype, "unsigned char");
    EXPECT_EQ(project.length_datatype, "unsigned short int");
}

TEST_F(DesignDialogs, TlvSettingSelectsTheProjectsTypes)
{
    // tagShown and lengthShown are what the combos must select for the given types; an empty tag
    // leaves no selection shown.
    struct Case
    {
        const char* tag;
        const char* length;
        const char* tagShown;
        const char* lengthShown;
    } cases[] = {
        {"signed int", "unsigned int", "signed int", "unsigned int"},
        {"unsigned short int", "signed int64", "unsigned short int", "signed int64"},
        {"", "unsigned char", "", "unsigned char"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tag);
        ProjectRecord project = Project("demo", {}, {});
        // Turns on TLV support in the record with the given tag and length types before the dialog
        // reads it.
        EnableTlv(project, c.tag, c.length);
        ScriptedCTlv dialog(nullptr, project);
        // Capturing c by reference holds because Run returns before the loop moves on to the next
        // case.
        dialog.m_script = [&c](ScriptedCTlv& d) {
            EXPECT_EQ(static_cast<CButton*>(d.Control(1013))->GetCheck(), BST_CHECKED);
            EXPECT_EQ(Selected(d.Control(1002)), c.tagShown);
            EXPECT_EQ(Selected(d.Control(1006)), c.lengthShown);
            Click(&d, IDCANCEL);
        };
        EXPECT_EQ(dialog.Run(), IDCANCEL);
    }
}

// ---- Add Packet -------------------------------------------------------------

TEST_F(DesignDialogs, AddPacketRefusalsThenAPacket)
{
    // The packet login with type 0x01 is what both the name check and the type check clash with.
    std::vector<PacketRecord> packets = {Packet("login", "0x01")};
    ScriptedCAddPacket dialog(nullptr, packets);
    dialog.m_script = [this](ScriptedCAddPacket& d) {
        // The type edit starts at 0x00000000.
        EXPECT_EQ(Text(d.Control(1004)), "0x00000000");
        Click(&d, IDOK);
        EXPECT_EQ(TakeMessages(), Messages{"invalid packet name, please reenter again!"});
        // "Login" clashes with "login", so packet names are compared without case.
        SetText(d.Control(1003), "Login");
        Click(&d, IDOK);
        EXPECT_EQ(TakeMessages(), Messages{"Login packet already exist, please reenter again!"});
        SetText(d.Control(1003), "Submit");
        // "0x1" clashes with "0x01", so types are compared by value; the mask's underscores are
        // dropped from the message.
        SetText(d.Control(1004), "0x1_______");
        Click(&d, IDOK);
        EXPECT_EQ(TakeMessages(), Messages{"packet type 0x1 already exist, please reenter again!"});
        SetText(d.Control(1004), "0x2_______");
        Picture(&d, "dialog-add-packet.png");
        Click(&d, IDOK);
    };
    ASSERT_EQ(dialog.Run(), IDOK);
    // Builds the record from the accepted entries; a new packet has no body and no fields yet.
    PacketRecord packet = dialog.MakePacket();
    EXPECT_EQ(packet.name, "Submit");
    EXPECT_EQ(packet.ptype, "0x2");
    EXPECT_EQ(packet.hasbody, 0);
    EXPECT_TRUE(packet.fields.empty());
    // The dialog checks against the list it was given but does not append to it.
    EXPECT_EQ(packets.size(), 1u);
}

// ---- Add Field --------------------------------------------------------------

namespace {

std::vector<FieldRecord> LoginFields()
{
    // Id and Opt are numeric fields and Text is a char array. The related-field combos list only
    // the numeric ones, and Opt's tag 0x1A is the clash used later.
    return {IntField("Id", "unsigned int", "4"), CharArray("Text", "8"), TlvField("Opt", "unsigned int", "4", "0x1A")};
}

} // namespace

TEST_F(DesignDialogs, AddFieldOpensWithTheByteRules)
{
    std::vector<FieldRecord> fields = LoginFields();
    ScriptedCAddField dialog(nullptr, fields, false, "Login");
    dialog.m_script = [](ScriptedCAddField& d) {
        EXPECT_EQ(Selected(d.Control(1002)), "byte");
        EXPECT_EQ(Selected(d.Control(1006)), "unsigned int");
        EXPECT_EQ(Selected(d.Control(1014)), "fix length");
        EXPECT_EQ(Selected(d.Control(1015)), "separated by binary 0");
        EXPECT_EQ(Selected(d.Control(1010)), "normal data");
        EXPECT_EQ(Selected(d.Control(1009)), "");
        // Fields that are no strings, sorted by the list.
        EXPECT_EQ(Entries(d.Control(1009)), (std::vector<std::string>{"Id", "Opt"}));
        EXPECT_EQ(Entries(d.Control(1016)), (std::vector<std::string>{"Id", "Opt"}));
        EXPECT_EQ(Text(d.Control(1023)), "0x00000000");
        EXPECT_EQ(static_cast<CEdit*>(d.Control(1004))->GetLimitText(), 49u);
        EXPECT_EQ(static_cast<CEdit*>(d.Control(1007))->GetLimitText(), 29u);
        // With unit byte and type unsigned int, only these four controls start enabled. The
        // length, related-field and tag controls wait for a unit or type that needs them.
        for (int id : {1003, 1002, 1006, 1010})
            EXPECT_TRUE(Enabled(&d, id)) << id;
        for (int id : {1004, 1007, 1009, 1014, 1015, 1016, 1023})
            EXPECT_FALSE(Enabled(&d, id)) << id;
        Click(&d, IDCANCEL);
    };
    EXPECT_EQ(dialog.Run(), IDCANCEL);
}

TEST_F(DesignDialogs, AddFieldCombosDriveTheStates)
{
    std::vector<FieldRecord> fields = LoginFields();
    ScriptedCAddField dialog(nullptr, fields, false, "Login");
    dialog.m_script = [](ScriptedCAddField& d) {
        // Looks for char * among the type entries, since a change of unit refills that list.
        auto offersCharPointer = [&d] {
            std::vector<std::string> types = Entries(d.Control(1006));
            return std::find(types.begin(), types.end(), "char *") != types.end();
        };
        // char * enables the length controls and the length-way combo. The variant combo 1015
        // stays off until variant length is chosen.
        Choose(&d, 1006, "char *");
        for (int id : {1004, 1007, 1009, 1014})
            EXPECT_TRUE(Enabled(&d, id)) << id;
        EXPECT_FALSE(Enabled(&d, 1015));
        Choose(&d, 1014, "variant length");
        EXPECT_TRUE(Enabled(&d, 1015));
        EXPECT_FALSE(Enabled(&d, 1016));
        // Only the related-field way enables the field list 1016.
        Choose(&d, 1015, "select a related field");
        EXPECT_TRUE(Enabled(&d, 1016));

        // TLV resets the type to unsigned int, removes char *, enables the tag edit and disables
        // every length control, whatever state they were in.
        Choose(&d, 1002, "TLV");
        EXPECT_EQ(Selected(d.Control(1006)), "unsigned int");
        EXPECT_FALSE(offersCharPointer());
        EXPECT_TRUE(Enabled(&d, 1023));
        for (int id : {1004, 1007, 1009, 1014, 1015, 1016})
            EXPECT_FALSE(Enabled(&d, id)) << id;

        // Bit disables the type combo and enables the max length edit 1004 instead.
        Choose(&d, 1002, "bit");
        EXPECT_TRUE(offersCharPointer());
        EXPECT_FALSE(Enabled(&d, 1006));
        EXPECT_TRUE(Enabled(&d, 1004));
        EXPECT_FALSE(Enabled(&d, 1023));

        // Back to byte, the type combo opens again and the length edit closes.
        Choose(&d, 1002, "byte");
        EXPECT_TRUE(offersCharPointer());
        EXPECT_TRUE(Enabled(&d, 1006));
        EXPECT_FALSE(Enabled(&d, 1004));
        Picture(&d, "dialog-add-field.png");
        Click(&d, IDCANCEL);
    };
    EXPECT_EQ(dialog.Run(), IDCANCEL);
}

TEST_F(DesignDialogs, AddFieldRefusalsThenABitField)
{
    std::vector<FieldRecord> fields = LoginFields();
    ScriptedCAddField dialog(nullptr, fields, false, "Login");
    dialog.m_script = [this](ScriptedCAddField& d) {
        // Each step fixes one refusal so that the next check is reached, in the order the dialog
        // checks them.
        Click(&d, IDOK);
        EXPECT_EQ(TakeMessages(), Messages{"invalid field name, please reenter again!"});
        SetText(d.Control(1003), "Id");
        Click(&d, IDOK);
        EXPECT_EQ(TakeMessages(), Messages{"field Id already exist in packet Login, please reenter again!"});
        SetText(d.Control(1003), "Flags");
        Choose(&d, 1002, "TLV");
        // "0x001A" clashes with Opt's "0x1A", again compared by value.
        SetText(d.Control(1023), "0x001A____");
        Click(&d, IDOK);
        EXPECT_EQ(TakeMessages(), Messages{"tag value 0x001A already exist in packet Login,please reenter again!"});
        Choose(&d, 1002, "bit");
        // A bit field's max length must not exceed 31, so 32 is refused.
        SetText(d.Control(1004), "32");
        Click(&d, IDOK);
        EXPECT_EQ(TakeMessages(),
                  Messages{"the field unit you choose is bit,the value of max length can't be larger than 31!"});
        SetText(d.Control(1004), "12");
        Click(&d, IDOK);
    };
    ASSERT_EQ(dialog.Run(), IDOK);
    const FieldRecord& f = dialog.GetField();
    EXPECT_EQ(f.name, "Flags");
    EXPECT_EQ(f.unit, UNIT_BIT);
    // For this 12-bit field the dialog sets the type itself to unsigned short int.
    EXPECT_EQ(f.datatype, "unsigned short int");
    EXPECT_EQ(f.size, "12");
    // After moving from TLV back to bit, the tag stays at its initial 0x00000000 and not at the
    // refused 0x001A.
    EXPECT_EQ(f.tag, "0x00000000");
    // GetField returns the new field without adding it to the given list.
    EXPECT_EQ(fields.size(), 3u);
}

TEST_F(DesignDialogs, AddFieldCharArrayKeepsItsVariantAfterFixLength)
{
    std::vector<FieldRecord> fields = LoginFields();
    ScriptedCAddField dialog(nullptr, fields, true, "");
    dialog.m_script = [this](ScriptedCAddField& d) {
        SetText(d.Control(1003), "Name");
        Choose(&d, 1006, "char []");
        SetText(d.Control(1004), "20");
        Choose(&d, 1014, "variant length");
        Choose(&d, 1015, "select a related field");
        // Returning to fix length keeps the variant way chosen before, so the related-field demand
        // still applies and OK is refused.
        Choose(&d, 1014, "fix length");
        Click(&d, IDOK);
        EXPECT_EQ(TakeMessages(), Messages{"the data type you choose is char [],you must select a related field as "
                                           "length depend on your selected variant way!"});
        Choose(&d, 1014, "variant length");
        Choose(&d, 1016, "Id");
        Click(&d, IDOK);
    };
    ASSERT_EQ(dialog.Run(), IDOK);
    EXPECT_EQ(dialog.GetField().related_len, "Id");
    EXPECT_EQ(dialog.GetField().variant, VARIANT_RELATED_FIELD);
    // The size typed before the length-way changes stays 20.
    EXPECT_EQ(dialog.GetField().size, "20");
}

// ---- real input -------------------------------------------------------------

namespace {

// A script step that waits, idle after idle, until the condition holds, then
// acts. The loop idles again only after a message arrived, so keys still on
// their way wake it; no clock is involved, the count is only a guard.
template <class Dialog>
std::function<void(Dialog&)> WhenThen(std::function<bool(Dialog&)> condition, std::function<void(Dialog&)> action,
                                      int idlesLeft = 10000)
{
    // Each call checks once per idle. When the condition does not hold yet, it schedules a copy of
    // itself with one fewer idle left, and the idle handler runs that copy on the next
    // WM_KICKIDLE.
    return [=](Dialog& d) {
        if (condition(d))
        {
            action(d);
            return;
        }
        // After 10000 idles without the condition, the dialog ends with IDABORT so the test cannot
        // hang; the caller's expectation on Run then fails as well.
        if (idlesLeft <= 0)
        {
            ADD_FAILURE() << "the input never arrived";
            d.EndDialog(IDABORT);
            return;
        }
        // Assigning m_script inside a running script works only because OnKickIdle moved the old
        // one out before calling it.
        d.m_script = WhenThen<Dialog>(condition, action, idlesLeft - 1);
    };
}

void TypeText(const char* letters)
{
    // Virtual-key codes for letters are the capital ASCII codes, so lower-case letters are raised;
    // other characters such as digits pass through as their own codes.
    for (const char* p = letters; *p; ++p)
        TypeKeys({static_cast<WORD>(*p >= 'a' && *p <= 'z' ? *p - 'a' + 'A' : *p)});
}

} // namespace

TEST_F(DesignDialogs, NewProjectByKeyboard)
{
    ScriptedCNewProject dialog(nullptr, {}, m_files);
    using D = ScriptedCNewProject;
    dialog.m_script = [this](D& d) {
        ::SetForegroundWindow(d.m_hWnd);
        d.Control(1003)->SetFocus();
        TypeText("demo");
        // Typed keys arrive through the queue later, so the next step waits until the mask shows
        // demo.
        d.m_script = WhenThen<D>([](D& d) { return Text(d.Control(1003)) == "demo___________"; },
                                 [this](D& d) {
                                     // Return acts as OK, which the empty location refuses.
                                     TypeKeys({VK_RETURN});
                                     // Escape goes out only once the refusal has been recorded, so
                                     // the message box answer has already run.
                                     d.m_script = WhenThen<D>([this](D&) { return !m_messages.empty(); },
                                                              [](D&) { TypeKeys({VK_ESCAPE}); });
                                 });
    };
    EXPECT_EQ(dialog.Run(), IDCANCEL);
    EXPECT_EQ(TakeMessages(), Messages{"please select a location that the protocol project will be saved!"});
    EXPECT_EQ(dialog.m_strName, "");
}

TEST_F(DesignDialogs, AddFieldUnitByKeyboard)
{
    std::vector<FieldRecord> fields = LoginFields();
    ScriptedCAddField dialog(nullptr, fields, false, "Login");
    using D = ScriptedCAddField;
    dialog.m_script = [](D& d) {
        ::SetForegroundWindow(d.m_hWnd);
        d.Control(1002)->SetFocus();
        TypeKeys({VK_DOWN});  // "bit", "byte", "TLV": from "byte" to "TLV"
        // The down arrow changes the selection later through the queue, so this step waits for TLV
        // to be shown.
        d.m_script = WhenThen<D>([](D& d) { return Selected(d.Control(1002)) == "TLV"; },
                                 [](D& d) {
                                     // A selection made by keyboard gets the same handling as
                                     // Choose: the tag edit opens and the type resets.
                                     EXPECT_TRUE(Enabled(&d, 1023));
                                     EXPECT_EQ(Selected(d.Control(1006)), "unsigned int");
                                     TypeKeys({VK_UP});
                                     // The up arrow should return the unit to byte; the step waits
                                     // for that before checking.
                                     d.m_script = WhenThen<D>(
                                         [](D& d) { return Selected(d.Control(1002)) == "byte"; },
                                         [](D& d) {
                                             EXPECT_FALSE(Enabled(&d, 1023));
                                             TypeKeys({VK_ESCAPE});
                                         });
                                 });
    };
    EXPECT_EQ(dialog.Run(), IDCANCEL);
}
