/*
 * Tests ProtocolSettingsModel, the model behind a settings grid that shows the project, one packet
 * or one field of a ProjectRecord. ShowProject, ShowPacket and ShowField fill each item's value,
 * read-only flag and choices, and select the visible grid. OnGridNotify then applies a changed
 * value to the shown record or refuses it. It returns a message, a value to put back into the grid
 * and, after a rename, a new tree label. Edits reach the shown record until another Show call, a
 * ForgetProject of that project, or a change that moves the record from the position it was shown
 * at.
 */
#include "ProtocolSettingsModel.h"

#include "ModelFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace SettingsItem;

namespace {

// True when the item offers this exact text among its choices.
bool Offers(const GridItemState& item, const std::string& choice)
{
    return std::find(item.choices.begin(), item.choices.end(), choice) != item.choices.end();
}

class SettingsModel : public ::testing::Test
{
protected:
    // Header: an integer and a bit field. Login: an integer, a fixed string,
    // a counted string and a TLV field. Logout and Quit: no fields.
    ProjectRecord m_project = Project(
        "Proto", {IntField("Len", "unsigned int", "4"), BitField("Flag", "3")},
        {Packet("Login", "0xA",
                {IntField("Id", "unsigned int", "4"), CharArray("Text", "8"), StringArray("List", "16", "4", "Id"),
                 TlvField("Opt", "unsigned int", "4", "0x001A")}),
         Packet("Logout", "0x0010"), Packet("Quit", "0xB")},
        PLATFORM_UNIX, PROTOCOL_UDP);
    // Each test starts with a fresh model that shows nothing.
    ProtocolSettingsModel m_model;

    // Sends kGridValueChanged with the new text for item id, the notification code that applies an
    // edit.
    GridNotifyResult Edit(int id, const std::string& value) { return m_model.OnGridNotify(kGridValueChanged, id, value); }
    const GridItemState& Item(int id) { return m_model.Item(id); }
    // Login is packets[0], and i is its field index: 0 Id, 1 Text, 2 List, 3 Opt.
    FieldRecord& LoginField(int i) { return m_project.packets[0].fields[static_cast<std::size_t>(i)]; }
};

} // namespace

// ---- project ----------------------------------------------------------------

TEST_F(SettingsModel, ProjectShowsItsSettingsWithNameAndFolderReadOnly)
{
    m_project.library_type = LIBRARY_STATIC;
    m_project.location = "C:\\work\\Proto\\";
    // Name and location are shown read-only. The protocol, platform and library type are choice
    // items edited through OnGridNotify.
    m_model.ShowProject(m_project);
    EXPECT_EQ(m_model.Visible(), SettingsGrid::Project);
    EXPECT_EQ(Item(kProjectName).value, "Proto");
    EXPECT_TRUE(Item(kProjectName).readOnly);
    EXPECT_EQ(Item(kBasedProtocol).value, "UDP");
    EXPECT_EQ(Item(kTargetPlatform).value, "Unix(Linux)");
    EXPECT_EQ(Item(kLibraryType).value, "static library");
    EXPECT_EQ(Item(kProjectLocation).value, "C:\\work\\Proto\\");
    EXPECT_TRUE(Item(kProjectLocation).readOnly);
    EXPECT_FALSE(Item(kBasedProtocol).readOnly);
}

// Choices match without regard to case ("tcp", "Static Library"), but the whole text must match,
// so "Unix" fails against "Unix(Linux)" and an empty library type fails.
TEST_F(SettingsModel, ProjectEditsTakeOnlyTheirChoices)
{
    struct Case
    {
        int id;
        const char* value;
        std::string message;  // "" when accepted
        std::function<int(const ProjectRecord&)> code;
        int expected;
        const char* shown;
    } cases[] = {
        {kBasedProtocol, "TCP", "", [](const ProjectRecord& p) { return p.protocol_based; }, PROTOCOL_TCP, "TCP"},
        {kBasedProtocol, "tcp", "", [](const ProjectRecord& p) { return p.protocol_based; }, PROTOCOL_TCP, "TCP"},
        {kBasedProtocol, "ftp", "invalid based protocol!", [](const ProjectRecord& p) { return p.protocol_based; },
         PROTOCOL_UDP, "UDP"},
        {kTargetPlatform, "windows", "", [](const ProjectRecord& p) { return p.target_platform; }, PLATFORM_WINDOWS,
         "Windows"},
        {kTargetPlatform, "Unix", "invalid target platform!", [](const ProjectRecord& p) { return p.target_platform; },
         PLATFORM_UNIX, "Unix(Linux)"},
        {kLibraryType, "Static Library", "", [](const ProjectRecord& p) { return p.library_type; }, LIBRARY_STATIC,
         "static library"},
        {kLibraryType, "", "invalid library type!", [](const ProjectRecord& p) { return p.library_type; }, LIBRARY_DLL,
         "dll library"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.value);
        // Each case edits its own copy, so one case's change does not carry into the next.
        ProjectRecord project = m_project;
        m_model.ShowProject(project);
        GridNotifyResult result = m_model.OnGridNotify(kGridValueChanged, c.id, c.value);
        EXPECT_EQ(result.message, c.message);
        // A refusal always asks for the old text to be put back; an accepted edit never does.
        EXPECT_EQ(result.putBack, !c.message.empty());
        if (result.putBack)
        {
            EXPECT_EQ(result.putBackValue, c.shown);
        }
        EXPECT_EQ(c.code(project), c.expected);
        // Either way the item shows the choice's own spelling, for example "TCP" after "tcp".
        EXPECT_EQ(m_model.Item(c.id).value, c.shown);
    }
}

TEST_F(SettingsModel, NotificationCodes)
{
    m_model.ShowProject(m_project);
    // kGridQueryAnswered only answers 1 and leaves the record alone; an unknown code such as 4
    // answers 0.
    EXPECT_EQ(m_model.OnGridNotify(kGridQueryAnswered, kBasedProtocol, "TCP").result, 1);
    EXPECT_EQ(m_project.protocol_based, PROTOCOL_UDP);
    EXPECT_EQ(m_model.OnGridNotify(4, kBasedProtocol, "TCP").result, 0);
    EXPECT_EQ(m_project.protocol_based, PROTOCOL_UDP);
    // Items of other grids and the categories do nothing here.
    for (int id : {kProjectLocation, kPacketCategory, kFieldCategory, kPacketName, kUnit})
    {
        GridNotifyResult result = Edit(id, "x");
        EXPECT_EQ(result.result, 0);
        EXPECT_TRUE(result.message.empty());
    }
    // The location and the Login name are unchanged, so none of those item ids was applied to the
    // shown project.
    EXPECT_EQ(m_project.location, "");
    EXPECT_EQ(m_project.packets[0].name, "Login");
}

// ---- packet -----------------------------------------------------------------

TEST_F(SettingsModel, PacketTypeShowsTheDigitsWhateverTheText)
{
    // A leading "0x" or "0X" is dropped for display, leaving only the hex digits. Text without
    // that prefix is shown as it is, and "0x" alone shows empty.
    struct Case
    {
        const char* ptype;
        const char* shown;
    } cases[] = {{"0x0010", "0010"}, {"0X1f", "1f"}, {"", ""}, {"0x", ""}, {"1A", "1A"}, {"0", "0"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ptype);
        m_project.packets[1].ptype = c.ptype;
        m_model.ShowPacket(m_project, 1);
        EXPECT_EQ(m_model.Visible(), SettingsGrid::Packet);
        EXPECT_EQ(Item(kPacketName).value, "Logout");
        EXPECT_EQ(Item(kPacketType).value, c.shown);
    }
}

// Values may carry trailing '_' padding, which is cut off before checking. "Signin___" becomes
// "Signin", while 25 underscores leave an empty name, which is refused.
TEST_F(SettingsModel, PacketEdits)
{
    struct Case
    {
        const char* what;
        int packet;
        int id;
        std::string value;
        std::string message;
        std::string putBack;
        std::string name;   // the packet's name afterwards
        std::string ptype;  // and its type
        bool relabel;
    } cases[] = {
        {"untouched name", 0, kPacketName, std::string(25, '_'), "invalid packet name!", "Login", "Login", "0xA", false},
        {"onto a sibling", 0, kPacketName, "Logout___", "packet Logout already exist!", "Login", "Login", "0xA", false},
        {"unchanged name", 0, kPacketName, "Login____", "", "", "Login", "0xA", false},
        {"case makes a new name", 0, kPacketName, "logout", "", "", "logout", "0xA", true},
        {"a new name", 0, kPacketName, "Signin___", "", "", "Signin", "0xA", true},
        {"no type digit", 0, kPacketType, "0x________", "invalid packet type!", "A", "Login", "0xA", false},
        {"too short for a digit", 0, kPacketType, "0x", "invalid packet type!", "A", "Login", "0xA", false},
        {"unchanged type", 0, kPacketType, "0xA_______", "", "", "Login", "0xA", false},
        {"0x0A beside 0xA", 2, kPacketType, "0x0A______", "packet type 0x0A already exist!", "B", "Quit", "0xB",
         false},
        {"0xA and 0xB are different", 2, kPacketType, "0xC_______", "", "", "Quit", "0xC", false},
        {"0x10 for its own 0x0010", 1, kPacketType, "0x10______", "packet type 0x10 already exist!", "0010", "Logout",
         "0x0010", false},
        {"0xb onto a sibling's 0xB", 0, kPacketType, "0xb", "packet type 0xb already exist!", "A", "Login", "0xA",
         false},
    };
    // Names clash only on exact text, so "logout" beside "Logout" is taken. Types clash by hex
    // value regardless of case, so "0x0A" meets Login's "0xA" and "0xb" meets Quit's "0xB".
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ProjectRecord project = m_project;
        m_model.ShowPacket(project, c.packet);
        // Text equal to the stored type is accepted as unchanged. Any other spelling of the same
        // value counts as a clash, even with the packet's own type: "0x10" for Logout's "0x0010"
        // is refused.
        GridNotifyResult result = m_model.OnGridNotify(kGridValueChanged, c.id, c.value);
        const PacketRecord& packet = project.packets[static_cast<std::size_t>(c.packet)];
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.putBack, !c.message.empty());
        // The put-back text is the item's display form, which for types is the digits only ("A",
        // "0010").
        EXPECT_EQ(result.putBackValue, c.putBack);
        EXPECT_EQ(packet.name, c.name);
        EXPECT_EQ(packet.ptype, c.ptype);
        // relabel is set only when the name really changes; retyping "Login" keeps the label.
        EXPECT_EQ(result.relabel, c.relabel);
        if (c.relabel)
        {
            EXPECT_EQ(result.newLabel, c.name);
        }
    }
}

// An empty stored type does not block a new one: "0x10______" is stored as "0x10" and shown as
// "10".
TEST_F(SettingsModel, PacketWithAnEmptyTypeCanBeEdited)
{
    m_project.packets[1].ptype = "";
    m_model.ShowPacket(m_project, 1);
    EXPECT_EQ(Edit(kPacketType, "0x10______").message, "");
    EXPECT_EQ(m_project.packets[1].ptype, "0x10");
    EXPECT_EQ(Item(kPacketType).value, "10");
}

TEST_F(SettingsModel, ARenamedPacketKeepsTakingEdits)
{
    m_model.ShowPacket(m_project, 0);
    // After the rename the model still reaches the same packet, so the following type edit lands
    // on it.
    ASSERT_TRUE(Edit(kPacketName, "Signin").relabel);
    EXPECT_EQ(Edit(kPacketType, "0x7").message, "");
    EXPECT_EQ(m_project.packets[0].ptype, "0x7");
}

// ---- field: what is shown ---------------------------------------------------

TEST_F(SettingsModel, FieldStatesByKind)
{
    // Adds two variant-length strings at Login indexes 4 and 5, one with a related length field
    // and one ended by binary zero.
    m_project.packets[0].fields.push_back(CharArray("Var", "8", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD, "Id"));
    m_project.packets[0].fields.push_back(CharArray("Zero", "8", ATTRIBUTE_VARIANT_LENGTH, VARIANT_BINARY_ZERO));
    struct Case
    {
        const char* what;
        int packet;
        int field;
        // Read-only: data type, max length, max count, related count,
        // attribute, variant, related length, tag.
        bool readOnly[8];
    } cases[] = {
        {"byte integer", 0, 0, {0, 1, 1, 1, 1, 1, 1, 1}},
        {"fixed char []", 0, 1, {0, 0, 1, 1, 0, 1, 1, 1}},
        {"char *", 0, 2, {0, 0, 0, 0, 0, 1, 1, 1}},
        {"TLV integer", 0, 3, {0, 1, 1, 1, 1, 1, 1, 0}},
        {"char [] of related length", 0, 4, {0, 0, 1, 1, 0, 0, 0, 1}},
        {"char [] ended by zero", 0, 5, {0, 0, 1, 1, 0, 0, 1, 1}},
        {"header integer", -1, 0, {0, 1, 1, 1, 1, 1, 1, 1}},
        {"header bit field", -1, 1, {1, 0, 1, 1, 1, 1, 1, 1}},
    };
    // In these cases the data type is editable except for the bit field. Max length is editable
    // for strings and the bit field, and the attribute for strings. Max count and related count
    // are editable only for "char *", the variant only for variant length, the related length only
    // for the related-field variant, and the tag only for TLV.
    const int ids[] = {kDataType, kMaxLength, kMaxCount, kRelatedCount, kAttribute, kVariant, kRelatedLength, kTag};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_model.ShowField(m_project, c.packet, c.field);
        EXPECT_EQ(m_model.Visible(), SettingsGrid::Field);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(Item(ids[i]).readOnly, c.readOnly[i]) << "item " << ids[i];
    }
}

TEST_F(SettingsModel, FieldValuesAndChoices)
{
    // Related count and related length offer the other non-string fields of the same list in
    // order, so List sees "Id" and "Opt" but not itself or Text.
    m_model.ShowField(m_project, 0, 2);  // List: char * counted by Id
    EXPECT_EQ(Item(kFieldName).value, "List");
    EXPECT_EQ(Item(kUnit).value, "byte");
    EXPECT_EQ(Item(kDataType).value, "char *");
    EXPECT_EQ(Item(kMaxLength).value, "16");
    EXPECT_EQ(Item(kMaxCount).value, "4");
    EXPECT_EQ(Item(kRelatedCount).value, "Id");
    EXPECT_EQ(Item(kAttribute).value, "fix length");
    EXPECT_EQ(Item(kVariant).value, "separated by binary 0");
    EXPECT_EQ(Item(kFieldType).value, "normal data");
    EXPECT_EQ(Item(kTag).value, "");
    // The other fields that are no strings, in list order.
    EXPECT_EQ(Item(kRelatedCount).choices, (std::vector<std::string>{"Id", "Opt"}));
    EXPECT_EQ(Item(kRelatedLength).choices, (std::vector<std::string>{"Id", "Opt"}));
    EXPECT_TRUE(Offers(Item(kDataType), "char *"));

    // Opt is TLV, so "char *" is missing from its data type choices, and its related count offers
    // only "Id".
    m_model.ShowField(m_project, 0, 3);  // Opt: TLV, tag 0x001A
    EXPECT_EQ(Item(kUnit).value, "TLV");
    EXPECT_EQ(Item(kTag).value, "001A");
    EXPECT_FALSE(Offers(Item(kDataType), "char *"));
    EXPECT_EQ(Item(kRelatedCount).choices, (std::vector<std::string>{"Id"}));

    // Choices are rebuilt on each Show: the header bit field offers "char *" again and sees only
    // the header's "Len".
    m_model.ShowField(m_project, -1, 1);  // Flag: bit, restores "char *"
    EXPECT_EQ(Item(kUnit).value, "bit");
    EXPECT_TRUE(Offers(Item(kDataType), "char *"));
    EXPECT_EQ(Item(kRelatedCount).choices, (std::vector<std::string>{"Len"}));
}

TEST_F(SettingsModel, FieldTypeOutOfRangeLeavesTheItem)
{
    // Id is shown first with FIELD_PACKET_TYPE. Text's type 9 has no display text, so the field
    // type item keeps "packet type" from that earlier show.
    m_project.packets[0].fields[0].type = FIELD_PACKET_TYPE;
    m_project.packets[0].fields[1].type = 9;
    m_model.ShowField(m_project, 0, 0);
    m_model.ShowField(m_project, 0, 1);
    EXPECT_EQ(Item(kFieldType).value, "packet type");
}

TEST_F(SettingsModel, ShowingWhatIsNotThereShowsTheEmptyGrid)
{
    // Field 9 of Login and packet 7 do not exist. The grid goes Empty, and a later edit neither
    // reports nor changes anything.
    m_model.ShowField(m_project, 0, 9);
    EXPECT_EQ(m_model.Visible(), SettingsGrid::Empty);
    m_model.ShowField(m_project, 7, 0);
    EXPECT_EQ(m_model.Visible(), SettingsGrid::Empty);
    m_model.ShowPacket(m_project, 3);
    EXPECT_EQ(m_model.Visible(), SettingsGrid::Empty);
    EXPECT_TRUE(Edit(kPacketName, "X").message.empty());
    EXPECT_EQ(m_project.packets[0].name, "Login");
}

// ---- field: edits -----------------------------------------------------------

TEST_F(SettingsModel, UnitByteToTlvWithCharPointerAndBack)
{
    // Switching List to TLV replaces its "char *" with "unsigned int" of size 4, since TLV fields
    // are not offered "char *". The tag becomes editable and the max length read-only.
    m_model.ShowField(m_project, 0, 2);  // List: char *
    EXPECT_EQ(Edit(kUnit, "TLV").message, "");
    EXPECT_EQ(LoginField(2).unit, UNIT_TLV);
    EXPECT_EQ(Item(kDataType).value, "unsigned int");
    EXPECT_EQ(LoginField(2).datatype, "unsigned int");
    EXPECT_EQ(LoginField(2).size, "4");
    EXPECT_FALSE(Offers(Item(kDataType), "char *"));
    EXPECT_FALSE(Item(kTag).readOnly);
    EXPECT_TRUE(Item(kMaxLength).readOnly);

    // Back on byte, "char *" is offered again and the tag is read-only once more.
    EXPECT_EQ(Edit(kUnit, "byte").message, "");
    EXPECT_EQ(LoginField(2).unit, UNIT_BYTE);
    EXPECT_TRUE(Offers(Item(kDataType), "char *"));
    EXPECT_TRUE(Item(kTag).readOnly);
}

// A refused value leaves the whole field list as it was and puts back the item's text from before
// the edit. An accepted choice matches without regard to case ("SIGNED CHAR", "SELECT A RELATED
// FIELD").
TEST_F(SettingsModel, ChoiceItemsTakeOnlyTheirChoices)
{
    struct Case
    {
        const char* what;
        int field;  // of Login
        int id;
        const char* value;
        std::string message;
        std::function<void(const FieldRecord&)> expect;
    } cases[] = {
        {"Byte is byte, not TLV", 0, kUnit, "Byte", "",
         [](const FieldRecord& f) { EXPECT_EQ(f.unit, UNIT_BYTE); }},
        {"an unknown unit", 0, kUnit, "bytes", "invalid field unit!",
         [](const FieldRecord& f) { EXPECT_EQ(f.unit, UNIT_BYTE); }},
        {"an unknown data type", 0, kDataType, "long", "invalid field data type!",
         [](const FieldRecord& f) { EXPECT_EQ(f.datatype, "unsigned int"); }},
        {"a data type in other case", 0, kDataType, "SIGNED CHAR", "",
         [](const FieldRecord& f) {
             // Choosing a data type also sets the size, here 1 for "signed char".
             EXPECT_EQ(f.datatype, "signed char");
             EXPECT_EQ(f.size, "1");
         }},
        {"char * is no choice of a TLV field", 3, kDataType, "char *", "invalid field data type!",
         [](const FieldRecord& f) { EXPECT_EQ(f.datatype, "unsigned int"); }},
        {"type", 0, kFieldType, "Header Length", "",
         [](const FieldRecord& f) { EXPECT_EQ(f.type, FIELD_HEADER_LENGTH); }},
        {"an unknown type", 0, kFieldType, "length", "invalid field type!",
         [](const FieldRecord& f) { EXPECT_EQ(f.type, FIELD_NORMAL_DATA); }},
        {"attribute", 1, kAttribute, "variant length", "",
         [](const FieldRecord& f) { EXPECT_EQ(f.attribute, ATTRIBUTE_VARIANT_LENGTH); }},
        {"an unknown attribute", 1, kAttribute, "variant", "invalid field attribute!",
         [](const FieldRecord& f) { EXPECT_EQ(f.attribute, ATTRIBUTE_FIX_LENGTH); }},
        {"variant", 1, kVariant, "SELECT A RELATED FIELD", "",
         [](const FieldRecord& f) { EXPECT_EQ(f.variant, VARIANT_RELATED_FIELD); }},
        {"an unknown variant", 1, kVariant, "zero", "invalid field variant!",
         [](const FieldRecord& f) { EXPECT_EQ(f.variant, VARIANT_BINARY_ZERO); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ProjectRecord project = m_project;
        m_model.ShowField(project, 0, c.field);
        std::string before = m_model.Item(c.id).value;
        GridNotifyResult result = m_model.OnGridNotify(kGridValueChanged, c.id, c.value);
        EXPECT_EQ(result.message, c.message);
        if (!c.message.empty())
        {
            EXPECT_TRUE(result.putBack);
            EXPECT_EQ(result.putBackValue, before);
            EXPECT_EQ(m_model.Item(c.id).value, before);
            EXPECT_EQ(project.packets[0].fields, m_project.packets[0].fields);
        }
        // For refusals, project was compared above with the untouched m_project fields, proving
        // nothing changed.
        c.expect(project.packets[0].fields[static_cast<std::size_t>(c.field)]);
    }
}

// Widths 8, 12 and 31 are taken, and the data type follows the width: 8 gives "unsigned char", 12
// gives "unsigned short int" and 31 gives "unsigned int". 0, 32 and -3 are refused, and "3" is put
// back.
TEST_F(SettingsModel, BitFieldLengths)
{
    struct Case
    {
        const char* value;
        std::string message;
        const char* size;
        const char* datatype;
    } cases[] = {
        {"12", "", "12", "unsigned short int"},
        {"8", "", "8", "unsigned char"},
        {"31", "", "31", "unsigned int"},
        {"0", "invalid field max length!", "3", "unsigned char"},
        {"32", "invalid field max length!", "3", "unsigned char"},
        {"-3", "invalid field max length!", "3", "unsigned char"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        ProjectRecord project = m_project;
        m_model.ShowField(project, -1, 1);  // Flag: 3 bits
        GridNotifyResult result = m_model.OnGridNotify(kGridValueChanged, kMaxLength, c.value);
        EXPECT_EQ(result.message, c.message);
        if (!c.message.empty())
        {
            EXPECT_EQ(result.putBackValue, "3");
        }
        EXPECT_EQ(project.head[1].size, c.size);
        EXPECT_EQ(project.head[1].datatype, c.datatype);
        EXPECT_EQ(m_model.Item(kDataType).value, c.datatype);
        EXPECT_EQ(m_model.Item(kMaxLength).value, c.size);
    }
}

TEST_F(SettingsModel, ABitFieldOfAnInvalidLengthBecomesZeroOnTheNextEdit)
{
    // A stored width of 40 does not survive an accepted edit of another item: changing the field
    // type rewrites the size to "0" and the data type to "unsigned char".
    m_project.head[1].size = "40";
    m_model.ShowField(m_project, -1, 1);
    EXPECT_EQ(Edit(kFieldType, "normal data").message, "");
    EXPECT_EQ(m_project.head[1].size, "0");
    EXPECT_EQ(m_project.head[1].datatype, "unsigned char");
    EXPECT_EQ(Item(kMaxLength).value, "0");
}

// A max length or max count that is no number, or below 1, is refused at
// once with the message the design checks would give for it; the record and
// the item keep the old value.
TEST_F(SettingsModel, LengthsAndCountsThatAreNoNumbersAreRefusedWithTheChecksMessages)
{
    // A header string at head index 2, so the header form of the message, "in header fields", is
    // checked too.
    m_project.head.push_back(CharArray("Name", "8"));
    // These texts are compared exactly, including "int the packet" in the message for packet
    // fields.
    const std::string textLength =
        "Error:the max length of field Text int the packet Login should be larger then 0,please redesign your protocol!";
    const std::string listCount =
        "Error:the max count of field List in the packet Login should be larger then 0,please redesign your protocol!";
    const std::string nameLength =
        "Error:the max length of field Name in header fields should be larger then 0,please redesign your protocol!";
    struct Case
    {
        int packet;  // -1: the header
        int field;
        int id;
        const char* value;
        std::string message;  // "" when taken
        const char* kept;     // the record's text afterwards
    } cases[] = {
        {0, 1, kMaxLength, "abc", textLength, "8"},
        {0, 1, kMaxLength, "12x", textLength, "8"},
        {0, 1, kMaxLength, "0", textLength, "8"},
        {0, 1, kMaxLength, "-5", textLength, "8"},
        {0, 1, kMaxLength, "", textLength, "8"},
        {0, 1, kMaxLength, "200120", "", "200120"},
        {0, 2, kMaxCount, "0", listCount, "4"},
        {0, 2, kMaxCount, "four", listCount, "4"},
        {0, 2, kMaxCount, "12", "", "12"},
        {-1, 2, kMaxLength, " 16", nameLength, "8"},
        {-1, 2, kMaxLength, "16", "", "16"},
    };
    // Only plain digits pass. "12x", the leading blank in " 16" and the empty text are refused
    // like "0" and "-5", while a large "200120" is taken.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.value);
        ProjectRecord project = m_project;
        m_model.ShowField(project, c.packet, c.field);
        FieldRecord& field = c.packet < 0 ? project.head[static_cast<std::size_t>(c.field)]
                                          : project.packets[0].fields[static_cast<std::size_t>(c.field)];
        GridNotifyResult result = Edit(c.id, c.value);
        EXPECT_EQ(result.message, c.message);
        const std::string kept = c.id == kMaxLength ? field.size.str() : field.max_number.str();
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(Item(c.id).value, c.kept);
        if (!c.message.empty())
        {
            EXPECT_TRUE(result.putBack);
            EXPECT_EQ(result.putBackValue, c.kept);
        }
    }
}

// Limits go by text length: a max length of 49 characters is taken and 50 refused, a max count of
// 29 is taken and 30 refused, and a 256-character related length is refused. Each refusal keeps
// the record's old text.
TEST_F(SettingsModel, TextEditsAndTheirLimits)
{
    m_model.ShowField(m_project, 0, 2);  // List: char *
    EXPECT_EQ(Edit(kMaxLength, std::string(49, '1')).message, "");
    EXPECT_EQ(LoginField(2).size, std::string(49, '1'));
    GridNotifyResult tooLong = Edit(kMaxLength, std::string(50, '1'));
    EXPECT_EQ(tooLong.message, "invalid field max length!");
    EXPECT_EQ(tooLong.putBackValue, std::string(49, '1'));
    EXPECT_EQ(LoginField(2).size, std::string(49, '1'));

    EXPECT_EQ(Edit(kMaxCount, std::string(29, '2')).message, "");
    EXPECT_EQ(LoginField(2).max_number, std::string(29, '2'));
    EXPECT_EQ(Edit(kMaxCount, std::string(30, '2')).message, "invalid field max count!");
    EXPECT_EQ(LoginField(2).max_number, std::string(29, '2'));

    // Related names are not checked here: the design checks report them.
    EXPECT_EQ(Edit(kRelatedCount, "Missing").message, "");
    EXPECT_EQ(LoginField(2).related_count, "Missing");
    EXPECT_EQ(Edit(kRelatedLength, "Opt").message, "");
    EXPECT_EQ(LoginField(2).related_len, "Opt");
    EXPECT_EQ(Edit(kRelatedLength, std::string(256, 'x')).message, "invalid related field!");
    EXPECT_EQ(LoginField(2).related_len, "Opt");
}

// Name padding works as it does for packets. Tags clash by hex value, so "0x1A" meets Opt's own
// "0x001A", while the exact stored text is accepted as unchanged. The put-back shows only the
// digits "001A".
TEST_F(SettingsModel, FieldNamesAndTags)
{
    struct Case
    {
        const char* what;
        int field;
        int id;
        std::string value;
        std::string message;
        std::string putBack;
        std::function<void(const FieldRecord&)> expect;
    } cases[] = {
        {"untouched name", 0, kFieldName, std::string(25, '_'), "invalid field name!", "Id",
         [](const FieldRecord& f) { EXPECT_EQ(f.name, "Id"); }},
        {"rename onto a sibling", 0, kFieldName, "Text_____", "field Text already exist!", "Id",
         [](const FieldRecord& f) { EXPECT_EQ(f.name, "Id"); }},
        {"rename", 0, kFieldName, "Key______", "", "", [](const FieldRecord& f) { EXPECT_EQ(f.name, "Key"); }},
        {"no tag digit", 3, kTag, "0x________", "invalid tag value!", "001A",
         [](const FieldRecord& f) { EXPECT_EQ(f.tag, "0x001A"); }},
        {"the same tag in other digits", 3, kTag, "0x1A______", "tag value 0x1A already exist!", "001A",
         [](const FieldRecord& f) { EXPECT_EQ(f.tag, "0x001A"); }},
        {"unchanged tag", 3, kTag, "0x001A____", "", "", [](const FieldRecord& f) { EXPECT_EQ(f.tag, "0x001A"); }},
        {"a new tag", 3, kTag, "0x1B______", "", "", [](const FieldRecord& f) { EXPECT_EQ(f.tag, "0x1B"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ProjectRecord project = m_project;
        m_model.ShowField(project, 0, c.field);
        GridNotifyResult result = m_model.OnGridNotify(kGridValueChanged, c.id, c.value);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.putBackValue, c.putBack);
        // Only an accepted name edit asks for a relabel; tag edits never do.
        EXPECT_EQ(result.relabel, c.id == kFieldName && c.message.empty());
        c.expect(project.packets[0].fields[static_cast<std::size_t>(c.field)]);
    }
}

TEST_F(SettingsModel, ATlvTagMayEqualANonTlvFieldsTag)
{
    // Id is not TLV, so its tag "0x5" does not take part in the clash check for Opt's new "0x05".
    LoginField(0).tag = "0x5";
    m_model.ShowField(m_project, 0, 3);
    EXPECT_EQ(Edit(kTag, "0x05______").message, "");
    EXPECT_EQ(LoginField(3).tag, "0x05");
}

// ---- the record shown -------------------------------------------------------

TEST_F(SettingsModel, EditsGoToTheShownFieldOfTwoOfOneName)
{
    // This adds a second "Id" at index 4. The shown field is addressed by position, not by name,
    // so only it gets the new type and size 2.
    m_project.packets[0].fields.push_back(IntField("Id", "unsigned char", "1"));
    m_model.ShowField(m_project, 0, 4);
    EXPECT_EQ(Item(kDataType).value, "unsigned char");
    EXPECT_EQ(Edit(kDataType, "signed short int").message, "");
    EXPECT_EQ(LoginField(4).size, "2");
    EXPECT_EQ(LoginField(0).datatype, "unsigned int");
    EXPECT_EQ(LoginField(0).size, "4");
}

TEST_F(SettingsModel, AnEditOfARecordThatMovedChangesNothing)
{
    m_model.ShowField(m_project, 0, 1);  // Text
    // Erasing Id moves Text from index 1 to 0, and the edit that follows must report nothing and
    // change nothing.
    m_project.packets[0].fields.erase(m_project.packets[0].fields.begin());
    const ProjectRecord before = m_project;
    GridNotifyResult result = Edit(kMaxLength, "20");
    EXPECT_TRUE(result.message.empty());
    EXPECT_FALSE(result.relabel);
    // Only the ProjectDesign part of the two records is compared.
    EXPECT_EQ(static_cast<const ProjectDesign&>(m_project), static_cast<const ProjectDesign&>(before));

    // The same holds for a packet: Quit is erased while shown, and the rename lands on no other
    // packet.
    m_model.ShowPacket(m_project, 2);  // Quit
    m_project.packets.erase(m_project.packets.begin() + 2);
    EXPECT_TRUE(Edit(kPacketName, "Other").message.empty());
    EXPECT_EQ(m_project.packets[1].name, "Logout");
}

TEST_F(SettingsModel, AShownRecordSurvivesItsListGrowing)
{
    m_model.ShowField(m_project, 0, 1);
    // Appending 100 packets and 100 fields forces both vectors to grow past their first storage.
    // Text stays at index 1, and the edit must still reach it.
    for (int i = 0; i < 100; ++i)  // reallocates the packets and their field lists
    {
        m_project.packets.push_back(Packet("P" + std::to_string(i), "0x" + std::to_string(100 + i)));
        m_project.packets[0].fields.push_back(IntField("F" + std::to_string(i), "unsigned int", "4"));
    }
    EXPECT_EQ(Edit(kMaxLength, "20").message, "");
    EXPECT_EQ(LoginField(1).size, "20");
}

TEST_F(SettingsModel, AClosedProjectIsForgotten)
{
    // A copy is a different ProjectRecord, so forgetting it leaves the shown field in place. Only
    // the shown project's address empties the grid and clears ShownProject.
    ProjectRecord other = m_project;
    m_model.ShowField(m_project, 0, 0);
    m_model.ForgetProject(&other);
    EXPECT_EQ(m_model.Visible(), SettingsGrid::Field);
    m_model.ForgetProject(&m_project);
    EXPECT_EQ(m_model.Visible(), SettingsGrid::Empty);
    EXPECT_EQ(m_model.ShownProject(), nullptr);
    EXPECT_TRUE(Edit(kFieldName, "X").message.empty());
    EXPECT_EQ(LoginField(0).name, "Id");
}
