/*
 * Runs the pure check functions behind the New Project, Project Properties, TLV Setting, Add
 * Packet and Add Field dialogs against case tables, comparing the refusal message and, when that
 * message is empty, the values the check hands back. The helpers in the anonymous namespace
 * rebuild texts as a masked edit shows them, with '_' prompts padding the typed characters, so the
 * checks get the dialogs' raw input. File-existence checks get a FakeFiles over a fresh Journal,
 * seeded through m_files before the call. Add Field cases share one field list of packet Login and
 * change the dialog's opening entries one case at a time. The enable-rule tests check a fixed
 * table and then general rules over every unit, data type, attribute and variant.
 */
#include "DialogChecks.h"

#include "AppFakes.h"
#include "ModelFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A text as a masked edit shows it: the typed characters, then the prompt
// up to the mask's width.
std::string Masked(const std::string& typed, std::size_t width)
{
    // The conditional keeps the pad count from wrapping around when the typed text already fills
    // or overflows the width. For example, Masked("demo", 15) gives "demo" followed by 11
    // underscores, and a 15-character text gets no padding at all.
    return typed + std::string(width > typed.size() ? width - typed.size() : 0, '_');
}

// Widths of the three masks: 15 for a project name and 25 for packet and field names. A hex entry
// is "0x" plus 8 digit places, so HexEntry("2") is "0x2" followed by 7 underscores, and
// HexEntry("") is "0x" with only prompts.
std::string ProjectName(const std::string& typed) { return Masked(typed, 15); }
std::string Name25(const std::string& typed) { return Masked(typed, 25); }
std::string HexEntry(const std::string& digits) { return "0x" + Masked(digits, 8); }

} // namespace

// ---- New Project ------------------------------------------------------------

TEST(NewProjectCheck, RefusalsInOrder)
{
    // Each case is one press of OK. An empty message means the dialog accepts, and result is the
    // name with its prompts cut. The rows also pin the order of the checks: an empty or untouched
    // name comes first, then open projects, which are matched without regard to letter case
    // ("DEMO" and "Demo" both clash with "demo"), then the missing location, then files in the
    // location.
    struct Case
    {
        const char* what;
        std::string name;
        std::string location;
        std::vector<std::string> open;
        std::vector<std::string> existing;  // files already in the file system
        std::string message;
        std::string result;  // the name handed back on OK
    } cases[] = {
        {"empty name, before the location", "", "", {}, {}, "please input a protocol name!", ""},
        {"untouched mask", ProjectName(""), "C:\\work\\", {}, {}, "invalid protocol name, please reenter again!", ""},
        {"no location", ProjectName("demo"), "", {}, {},
         "please select a location that the protocol project will be saved!", ""},
        {"an open DEMO", ProjectName("demo"), "C:\\work\\", {"abc", "DEMO"}, {},
         "the demo protocol already exist in the current projects, please change the name!", ""},
        {"open projects before the location", ProjectName("demo"), "", {"Demo"}, {},
         "the demo protocol already exist in the current projects, please change the name!", ""},
        {"prompts cut", ProjectName("demo"), "C:\\work\\", {"demo2"}, {}, "", "demo"},
        {"a full-width name", "abcdefghijklmno", "C:\\work\\", {}, {}, "", "abcdefghijklmno"},
        {"its solution file there", ProjectName("demo"), "C:\\work\\", {}, {"C:\\work\\demo.apb"},
         "the demo protocol already exist in this location, please change the name or the location!", ""},
        {"one generated file there", ProjectName("demo"), "C:\\work\\", {}, {"C:\\work\\demo.diagram"},
         "the demo protocol already exist in this location, please change the name or the location!", ""},
        {"another project's files", ProjectName("demo"), "C:\\work\\", {},
         {"C:\\work\\demo2.apb", "C:\\other\\demo.apb", "C:\\work\\demo_api.cpp"}, "", "demo"},
    };
    // Every case gets its own Journal and FakeFiles, so a path seeded for one case never makes a
    // later case find a clash.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Journal journal;
        FakeFiles files(journal);
        // Seeded files have empty contents; the check only needs the paths to exist. The last case
        // shows that only files of this project in this folder count: demo2.apb, demo.apb in
        // another folder and demo_api.cpp leave "demo" free.
        for (const std::string& path : c.existing)
            files.m_files[path] = "";
        // The location is passed with its trailing backslash, in the form FolderLocation produces,
        // and the names of open projects are passed as plain texts.
        NewProjectResult result = CheckNewProject(c.name, c.location, c.open, files);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.name, c.result);
    }
}

// Each of the five files a new "demo" project would write, when it sits alone in the location,
// must be enough for a refusal. The content "kept" is not looked at; only a non-empty message is
// required.
TEST(NewProjectCheck, EveryFileNewWouldTruncateIsLookedFor)
{
    for (const char* file : {"demo.apb", "demo_api.h", "demo_api.c", "demo_api_demo.c", "demo.diagram"})
    {
        SCOPED_TRACE(file);
        Journal journal;
        FakeFiles files(journal);
        files.m_files[std::string("D:\\p\\") + file] = "kept";
        EXPECT_FALSE(CheckNewProject(ProjectName("demo"), "D:\\p\\", {}, files).message.empty());
    }
}

// A backslash is added only when the path lacks one, so a drive root stays as it is and a UNC path
// is handled like any other folder.
TEST(NewProjectCheck, FolderLocation)
{
    EXPECT_EQ(FolderLocation("C:\\work"), "C:\\work\\");
    EXPECT_EQ(FolderLocation("C:\\"), "C:\\");
    EXPECT_EQ(FolderLocation("\\\\server\\share\\dir"), "\\\\server\\share\\dir\\");
    // A pick without a file-system path gives no location.
    EXPECT_EQ(FolderLocation(""), "");
}

// ---- Project Properties and TLV Setting -------------------------------------

TEST(ProjectPropertiesCheck, OnlyAnEmptyNameIsRefused)
{
    // This check refuses only the empty text; a name made of mask prompts is not tested here.
    EXPECT_EQ(CheckProjectProperties(""), "please input a protocol name!");
    EXPECT_EQ(CheckProjectProperties("demo"), "");
}

// With support off, no type is required and whatever texts were given are stored along with a
// support value of 0. With support on, both types must be chosen, and the stored support value is
// 1.
TEST(TlvSettingCheck, Cases)
{
    struct Case
    {
        const char* what;
        bool support;
        std::string tag;
        std::string length;
        std::string message;
        int stored;
    } cases[] = {
        {"off, nothing chosen: the types are emptied", false, "", "", "", 0},
        {"off keeps chosen texts", false, "unsigned char", "", "", 0},
        {"on with both types", true, "unsigned char", "unsigned short int", "", 1},
        {"on without types", true, "", "", "please select the tag and value datatypes!", 0},
        {"on without a tag type", true, "", "unsigned char", "please select the tag and value datatypes!", 0},
        {"on without a value type", true, "unsigned char", "", "please select the tag and value datatypes!", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TlvSettingResult result = CheckTlvSetting(c.support, c.tag, c.length);
        EXPECT_EQ(result.message, c.message);
        // After a refusal the stored values are not compared, because the dialog stays open.
        if (!c.message.empty())
            continue;
        EXPECT_EQ(result.tlv_support, c.stored);
        EXPECT_EQ(result.tag_datatype, c.tag);
        EXPECT_EQ(result.length_datatype, c.length);
    }
}

// The whole list and its order are compared, so adding, renaming or reordering a type fails this
// test.
TEST(TlvSettingCheck, TheEightIntegerTypesInTheirOrder)
{
    EXPECT_EQ(TlvTypeNames(), (std::vector<std::string>{"unsigned int", "signed int", "signed char", "unsigned char",
                                                        "signed short int", "unsigned short int", "signed int64",
                                                        "unsigned int64"}));
}

// ---- Add Packet -------------------------------------------------------------

TEST(AddPacketCheck, Cases)
{
    // The existing packets set up the clashes below. Names are matched without regard to case
    // ("Login" against "login"). Types are matched by value, so leading zeros and the case of hex
    // digits do not matter ("0x1" against "0x01", "0xa" against "0x0000000A"). The types "" and
    // "0x" hold no digits, so they do not clash with 0x0.
    const std::vector<PacketRecord> packets = {Packet("login", "0x01"), Packet("Logout", "0x0000000A"),
                                               Packet("Empty", ""), Packet("Bare", "0x")};
    struct Case
    {
        const char* what;
        std::string name;
        std::string type;
        std::string message;
        std::string storedType;
    } cases[] = {
        {"both untouched: the name first", Name25(""), HexEntry("00000000"), "invalid packet name, please reenter again!",
         ""},
        {"empty name", "", HexEntry("2"), "invalid packet name, please reenter again!", ""},
        {"no type digit", Name25("Submit"), HexEntry(""), "invalid packet type, please reenter again!", ""},
        {"a type without room for digits", Name25("Submit"), "0x", "invalid packet type, please reenter again!", ""},
        {"Login against login", Name25("Login"), HexEntry("2"), "Login packet already exist, please reenter again!", ""},
        {"0x1 against 0x01", Name25("Submit"), HexEntry("1"), "packet type 0x1 already exist, please reenter again!",
         ""},
        {"0xa against 0x0000000A", Name25("Submit"), HexEntry("a"),
         "packet type 0xa already exist, please reenter again!", ""},
        {"0xB beside 0xA", Name25("Submit"), HexEntry("B"), "", "0xB"},
        {"0x0 beside an empty and a bare type", Name25("Submit"), HexEntry("0"), "", "0x0"},
        {"eight digits", Name25("Submit"), "0x12345678", "", "0x12345678"},
    };
    // On acceptance the name comes back with its prompts cut ("Submit"). The type comes back as
    // typed, without prompts and with its letter case kept ("0xB"). A refusal message quotes the
    // type in the same form, "0x1" and not "0x01".
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AddPacketResult result = CheckAddPacket(c.name, c.type, packets);
        EXPECT_EQ(result.message, c.message);
        if (c.message.empty())
        {
            EXPECT_EQ(result.name, "Submit");
            EXPECT_EQ(result.ptype, c.storedType);
        }
    }
}

// ---- Add Field --------------------------------------------------------------

namespace {

// The entries as the dialog opens: unit "byte", the first entries of the
// other lists selected, the tag's default text.
AddFieldEntries Entries(const std::string& name)
{
    // The name goes through the 25-place mask. The tag is a full eight-digit text with no prompts,
    // so a byte field left untouched keeps "0x00000000".
    AddFieldEntries e;
    e.name = Name25(name);
    e.unit = "byte";
    e.dataType = "unsigned int";
    e.attribute = "fix length";
    e.variant = "separated by binary 0";
    e.type = "normal data";
    e.tag = "0x00000000";
    return e;
}

// A packet with an integer, a TLV field of tag 0x1A and a byte field that
// carries a tag text of its own.
std::vector<FieldRecord> LoginFields()
{
    // Flags is not a TLV field but carries a tag text. The TLV tests use it to show that only TLV
    // fields take part in the tag clash check.
    FieldRecord plain = IntField("Flags", "unsigned char", "1");
    plain.tag = "0x2B";
    return {IntField("Id", "unsigned int", "4"), TlvField("Opt", "unsigned int", "4", "0x1A"), plain};
}

// change edits the opening entries. expect, when set, inspects the record that an accepted case
// produces.
struct AddFieldCase
{
    const char* what;
    std::function<void(AddFieldEntries&)> change;
    std::string message;  // "" when OK closes the dialog
    std::function<void(const FieldRecord&)> expect = nullptr;
};

// All cases share one field list and one place. The place carries the header flag and the packet
// name "Login", and both show up in the duplicate messages.
void RunAddField(const std::vector<AddFieldCase>& cases, bool header)
{
    std::vector<FieldRecord> fields = LoginFields();
    FieldListPlace place{fields, header, "Login"};
    for (const AddFieldCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case starts from entries named "Name", which clashes with no field in LoginFields,
        // so a case fails only through what its change sets.
        AddFieldEntries e = Entries("Name");
        c.change(e);
        AddFieldResult result = CheckAddField(e, place);
        EXPECT_EQ(result.message, c.message);
        // Cases that are refused, or accepted without an expect, are checked by their message
        // alone.
        if (c.message.empty() && c.expect)
            c.expect(result.field);
    }
}

// The two texts differ only in the data type they name. They are the refusal for a related-field
// variant that has no related length field chosen.
const char kCharArrayRelated[] =
    "the data type you choose is char [],you must select a related field as length depend on your selected variant "
    "way!";
const char kCharPointerRelated[] =
    "the data type you choose is char *,you must select a related field as length depend on your selected variant "
    "way!";

// Fills everything a byte-unit char * needs: max length 16, max count 4 and related count "Id".
// The variant keeps its default "separated by binary 0", so no related length is asked for and
// "char * complete" is accepted.
void CharPointer(AddFieldEntries& e)
{
    e.dataType = "char *";
    e.maxLength = "16";
    e.maxCount = "4";
    e.relatedCount = "Id";
}

} // namespace

// Names are checked before any list choice, so a duplicate name wins over an empty unit or a bit
// unit. Field names are compared with their letter case ("id" is free next to "Id"), while unit,
// data type and type texts must match their list entries exactly, so "Byte" or "normal" is
// refused.
TEST(AddFieldCheck, NamesAndDuplicates)
{
    RunAddField({
                    {"untouched name", [](AddFieldEntries& e) { e.name = Name25(""); },
                     "invalid field name, please reenter again!"},
                    {"duplicate in the packet", [](AddFieldEntries& e) { e.name = Name25("Id"); },
                     "field Id already exist in packet Login, please reenter again!"},
                    {"the name before every other entry",
                     [](AddFieldEntries& e) {
                         e.name = Name25("Opt");
                         e.unit = "bit";
                     },
                     "field Opt already exist in packet Login, please reenter again!"},
                    {"letter case makes another name", [](AddFieldEntries& e) { e.name = Name25("id"); }, "",
                     [](const FieldRecord& f) { EXPECT_EQ(f.name, "id"); }},
                    {"a unit typed instead of chosen", [](AddFieldEntries& e) { e.unit = "Byte"; },
                     "please select the unit, the data type and the type from their lists!"},
                    {"no data type chosen", [](AddFieldEntries& e) { e.dataType = ""; },
                     "please select the unit, the data type and the type from their lists!"},
                    {"a type typed instead of chosen", [](AddFieldEntries& e) { e.type = "normal"; },
                     "please select the unit, the data type and the type from their lists!"},
                    {"a duplicate name first", [](AddFieldEntries& e) {
                         e.name = Name25("Id");
                         e.unit = "";
                     }, "field Id already exist in packet Login, please reenter again!"},
                },
                false);
    // The same duplicate, with the header flag set, names the header instead of packet Login.
    RunAddField({{"duplicate in the header", [](AddFieldEntries& e) { e.name = Name25("Id"); },
                  "field Id already exist in header, please reenter again!"}},
                true);
}

TEST(AddFieldCheck, BitFields)
{
    // With unit bit, the stored data type follows from the bit count: 1 and 8 give unsigned char,
    // 12 gives unsigned short int, and 17 and 31 give unsigned int. The size is stored as the
    // count itself.
    auto bits = [](const char* length) {
        return [length](AddFieldEntries& e) {
            e.unit = "bit";
            e.maxLength = length;
        };
    };
    auto typeAndSize = [](const char* type, const char* size) {
        return [type, size](const FieldRecord& f) {
            EXPECT_EQ(f.unit, UNIT_BIT);
            EXPECT_EQ(f.datatype, type);
            EXPECT_EQ(f.size, size);
        };
    };
    // An empty, zero or non-numeric length gets the generic refusal. 32 and negative counts get
    // range messages. A count too large to parse as a number also counts as larger than 31, not as
    // invalid.
    RunAddField({
                    {"no length", bits(""), "invalid max length, please reenter again!"},
                    {"length 0", bits("0"), "invalid max length, please reenter again!"},
                    {"a length that is no number", bits("x"), "invalid max length, please reenter again!"},
                    {"1 bit", bits("1"), "", typeAndSize("unsigned char", "1")},
                    {"8 bits", bits("8"), "", typeAndSize("unsigned char", "8")},
                    {"12 bits", bits("12"), "", typeAndSize("unsigned short int", "12")},
                    {"17 bits", bits("17"), "", typeAndSize("unsigned int", "17")},
                    {"31 bits", bits("31"), "", typeAndSize("unsigned int", "31")},
                    {"32 bits", bits("32"),
                     "the field unit you choose is bit,the value of max length can't be larger than 31!"},
                    {"-3 bits", bits("-3"),
                     "the field unit you choose is bit,the value of max length can't be smaller than 0!"},
                    {"a huge number", bits("99999999999999999999999"),
                     "the field unit you choose is bit,the value of max length can't be larger than 31!"},
                },
                false);
}

TEST(AddFieldCheck, TlvFields)
{
    // With unit TLV, the tag is checked before the type. Tags are compared by value, so "0x001A"
    // clashes with 0x1A. The packet message has no blank after its comma, unlike the header
    // message.
    auto tlv = [](std::string tag) {
        return [tag](AddFieldEntries& e) {
            e.unit = "TLV";
            e.tag = tag;
        };
    };
    // The accepted TLV integer keeps the size of its data type ("4"). A TLV char [] takes its size
    // from the max length and is accepted even though its variant asks for a related field.
    RunAddField({
                    {"no tag digit", tlv(HexEntry("")), "invalid tag value, please reenter again!"},
                    {"TLV with another type",
                     [](AddFieldEntries& e) {
                         e.unit = "TLV";
                         e.tag = HexEntry("3");
                         e.type = "packet type";
                     },
                     "the \"Unit\" you choose is \"TLV\",the \"Type\" you must select is \"normal data\"!"},
                    {"the tag before the type",
                     [](AddFieldEntries& e) {
                         e.unit = "TLV";
                         e.tag = HexEntry("");
                         e.type = "packet type";
                     },
                     "invalid tag value, please reenter again!"},
                    {"0x001A against 0x1A: no blank after the comma", tlv(HexEntry("001A")),
                     "tag value 0x001A already exist in packet Login,please reenter again!"},
                    {"the same text", tlv(HexEntry("1A")),
                     "tag value 0x1A already exist in packet Login,please reenter again!"},
                    {"a non-TLV field's tag is free", tlv(HexEntry("2B")), "",
                     [](const FieldRecord& f) {
                         EXPECT_EQ(f.unit, UNIT_TLV);
                         EXPECT_EQ(f.tag, "0x2B");
                         EXPECT_EQ(f.size, "4");
                     }},
                    {"a new tag", tlv(HexEntry("1B")), "", [](const FieldRecord& f) { EXPECT_EQ(f.tag, "0x1B"); }},
                    {"a TLV string array ignores the variant",
                     [](AddFieldEntries& e) {
                         e.unit = "TLV";
                         e.tag = HexEntry("7");
                         e.dataType = "char []";
                         e.maxLength = "8";
                         e.variant = "select a related field";
                     },
                     "", [](const FieldRecord& f) { EXPECT_EQ(f.size, "8"); }},
                },
                false);
    // In the header the lowercase "0x1a" still clashes with 0x1A, and the message quotes the tag
    // as it was typed.
    RunAddField({{"in the header", tlv(HexEntry("1a")),
                  "tag value 0x1a already exist in header, please reenter again!"}},
                true);
}

TEST(AddFieldCheck, SizesTypesAndRelatedFields)
{
    // For accepted byte fields, size checks the stored byte size and also that the tag keeps its
    // opening text and the unit is byte.
    auto type = [](const char* dataType) { return [dataType](AddFieldEntries& e) { e.dataType = dataType; }; };
    auto size = [](const char* expected) {
        return [expected](const FieldRecord& f) {
            EXPECT_EQ(f.size, expected);
            EXPECT_EQ(f.tag, "0x00000000");
            EXPECT_EQ(f.unit, UNIT_BYTE);
        };
    };
    // Integer sizes come from the type (unsigned int 4, signed char 1, unsigned short int 2,
    // signed int64 8), and any max length text is ignored for them. String types need a numeric
    // max length, which becomes the size. The types "header length" and "total length" require an
    // integer. A related-field variant needs a related length even when the attribute is "fix
    // length". A char * also needs a max count and a related count field.
    RunAddField(
        {
            {"unsigned int", type("unsigned int"), "", size("4")},
            {"signed char", type("signed char"), "", size("1")},
            {"unsigned short int", type("unsigned short int"), "", size("2")},
            {"signed int64", type("signed int64"), "", size("8")},
            {"an integer ignores the max length text",
             [](AddFieldEntries& e) { e.maxLength = "77"; }, "", size("4")},
            {"char [] without a length", type("char []"), "invalid max length, please reenter again!"},
            {"char [] with a text", [](AddFieldEntries& e) {
                 e.dataType = "char []";
                 e.maxLength = "abc";
             }, "invalid max length, please reenter again!"},
            {"char [] fixed", [](AddFieldEntries& e) {
                 e.dataType = "char []";
                 e.maxLength = "20";
             }, "", size("20")},
            {"char [] as header length", [](AddFieldEntries& e) {
                 e.dataType = "char []";
                 e.maxLength = "20";
                 e.type = "header length";
             }, "the field type you choose is \"header length\",the data type you select must be integer!"},
            {"char * as total length", [](AddFieldEntries& e) {
                 CharPointer(e);
                 e.type = "total length";
             }, "the field type you choose is \"total length\",the data type you select must be integer!"},
            {"char [] variant 1 after \"fix length\"", [](AddFieldEntries& e) {
                 e.dataType = "char []";
                 e.maxLength = "20";
                 e.variant = "select a related field";
                 e.attribute = "fix length";
             }, kCharArrayRelated},
            {"char [] variant 2 with its related field", [](AddFieldEntries& e) {
                 e.dataType = "char []";
                 e.maxLength = "20";
                 e.attribute = "variant length";
                 e.variant = "select a related field,additional binary 0 at end";
                 e.relatedLength = "Id";
             }, "", [](const FieldRecord& f) {
                 EXPECT_EQ(f.attribute, ATTRIBUTE_VARIANT_LENGTH);
                 EXPECT_EQ(f.variant, VARIANT_RELATED_FIELD_AND_ZERO);
                 EXPECT_EQ(f.related_len, "Id");
             }},
            {"char * without a max count", [](AddFieldEntries& e) {
                 CharPointer(e);
                 e.maxCount = "";
             }, "the data type you choose is char *,you must input the max count!"},
            {"char * without a related count", [](AddFieldEntries& e) {
                 CharPointer(e);
                 e.relatedCount = "";
             }, "the data type you choose is char *,you must choose a related field as count!"},
            {"char * variant 1 without a related length", [](AddFieldEntries& e) {
                 CharPointer(e);
                 e.variant = "select a related field";
             }, kCharPointerRelated},
            {"char * complete", CharPointer, "", [](const FieldRecord& f) {
                 EXPECT_EQ(f.datatype, "char *");
                 EXPECT_EQ(f.size, "16");
                 EXPECT_EQ(f.max_number, "4");
                 EXPECT_EQ(f.related_count, "Id");
                 EXPECT_EQ(f.reinterpret_name, "");
                 EXPECT_EQ(f.type, FIELD_NORMAL_DATA);
             }},
            {"packet type integer", [](AddFieldEntries& e) { e.type = "packet type"; }, "",
             [](const FieldRecord& f) { EXPECT_EQ(f.type, FIELD_PACKET_TYPE); }},
        },
        false);
}

// Over-long texts are refused even when they are numeric: a 29-character max count is accepted and
// stored unchanged, but 30 characters are refused. A 50-character max length gets the same
// invalid-length message as a non-numeric one.
TEST(AddFieldCheck, TextsLongerThanTheirRecordFieldsAreRefused)
{
    RunAddField({
                    {"max count of 29", [](AddFieldEntries& e) {
                         CharPointer(e);
                         e.maxCount = std::string(29, '9');
                     }, "", [](const FieldRecord& f) { EXPECT_EQ(f.max_number, std::string(29, '9')); }},
                    {"max count of 30", [](AddFieldEntries& e) {
                         CharPointer(e);
                         e.maxCount = std::string(30, '9');
                     }, "invalid max count, please reenter again!"},
                    {"max length of 50", [](AddFieldEntries& e) {
                         e.dataType = "char []";
                         e.maxLength = std::string(50, '1');
                     }, "invalid max length, please reenter again!"},
                },
                false);
}

// ---- Add Field enable rules -------------------------------------------------

namespace {

// These are the dialog's choices. kVariants[0] is the only variant that needs no related length
// field.
const char* const kUnits[] = {"byte", "bit", "TLV"};
const char* const kAttributes[] = {"fix length", "variant length"};
const char* const kVariants[] = {"separated by binary 0", "select a related field",
                                 "select a related field,additional binary 0 at end"};

// Builds states in aggregate order, so each table row reads in the order given by the column
// comment on its states field.
AddFieldStates States(bool dataType, bool maxLength, bool maxCount, bool relatedCount, bool attribute, bool variant,
                      bool relatedLength, bool tag, bool offersCharPointer)
{
    return {dataType, maxLength, maxCount, relatedCount, attribute, variant, relatedLength, tag, offersCharPointer};
}

} // namespace

// Each row is one selection of unit, data type, attribute and variant. For example, byte with char
// *, variant length and kVariants[1] enables every control except the tag, while bit disables the
// data type and leaves only max length enabled.
TEST(AddFieldEnableRules, Table)
{
    struct Case
    {
        const char* unit;
        const char* dataType;
        const char* attribute;
        const char* variant;
        AddFieldStates states;  // dataType maxLen maxCnt relCnt attr variant relLen tag char*
    } cases[] = {
        {"byte", "unsigned int", "fix length", kVariants[0], States(1, 0, 0, 0, 0, 0, 0, 0, 1)},
        {"byte", "unsigned int", "variant length", kVariants[1], States(1, 0, 0, 0, 0, 0, 0, 0, 1)},
        {"byte", "char []", "fix length", kVariants[1], States(1, 1, 0, 0, 1, 0, 0, 0, 1)},
        {"byte", "char []", "variant length", kVariants[0], States(1, 1, 0, 0, 1, 1, 0, 0, 1)},
        {"byte", "char []", "variant length", kVariants[2], States(1, 1, 0, 0, 1, 1, 1, 0, 1)},
        {"byte", "char *", "fix length", kVariants[0], States(1, 1, 1, 1, 1, 0, 0, 0, 1)},
        {"byte", "char *", "variant length", kVariants[1], States(1, 1, 1, 1, 1, 1, 1, 0, 1)},
        {"bit", "char *", "variant length", kVariants[1], States(0, 1, 0, 0, 0, 0, 0, 0, 1)},
        {"bit", "unsigned short int", "fix length", kVariants[0], States(0, 1, 0, 0, 0, 0, 0, 0, 1)},
        {"TLV", "unsigned int", "fix length", kVariants[0], States(1, 0, 0, 0, 0, 0, 0, 1, 0)},
        {"TLV", "char []", "variant length", kVariants[1], States(1, 1, 0, 0, 0, 0, 0, 1, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.unit) + " / " + c.dataType + " / " + c.attribute + " / " + c.variant);
        EXPECT_TRUE(AddFieldEnableStates(c.unit, c.dataType, c.attribute, c.variant) == c.states);
    }
}

// Over every combination: what each unit allows, and that a control is only
// enabled when the one it depends on is.
TEST(AddFieldEnableRules, EveryCombination)
{
    // TLV paired with char * is skipped because that unit does not offer the type. The rules
    // checked: the data type is disabled only for bit, and the tag is enabled only for TLV. Max
    // length is on for bit or a string type. Max count and related count are on for char * outside
    // bit. The attribute is on for strings only in byte. Variant needs the attribute on and set to
    // "variant length", and related length needs the variant on with a choice other than the
    // first.
    for (const char* unit : kUnits)
        for (const char* dataType : kDataTypeNames)
            for (const char* attribute : kAttributes)
                for (const char* variant : kVariants)
                {
                    std::string_view unitText = unit, type = dataType;
                    if (unitText == "TLV" && type == "char *")
                        continue;  // "TLV" offers no "char *"
                    SCOPED_TRACE(std::string(unit) + " / " + dataType + " / " + attribute + " / " + variant);
                    AddFieldStates s = AddFieldEnableStates(unit, dataType, attribute, variant);
                    bool isString = type == "char []" || type == "char *";
                    EXPECT_EQ(s.dataType, unitText != "bit");
                    EXPECT_EQ(s.tag, unitText == "TLV");
                    EXPECT_EQ(s.offersCharPointer, unitText != "TLV");
                    EXPECT_EQ(s.maxLength, unitText == "bit" || isString);
                    EXPECT_EQ(s.maxCount, unitText != "bit" && type == "char *");
                    EXPECT_EQ(s.relatedCount, s.maxCount);
                    EXPECT_EQ(s.attribute, isString && unitText == "byte");
                    EXPECT_EQ(s.variant, s.attribute && std::string_view(attribute) == "variant length");
                    EXPECT_EQ(s.relatedLength, s.variant && std::string_view(variant) != kVariants[0]);
                }
}

TEST(AddFieldEnableRules, TlvSelectsUnsignedInt)
{
    // Switching to TLV replaces char * and char [] with unsigned int; byte and bit leave the
    // current type as it is.
    EXPECT_EQ(DataTypeAfterUnitChange("TLV", "char *"), "unsigned int");
    EXPECT_EQ(DataTypeAfterUnitChange("TLV", "char []"), "unsigned int");
    EXPECT_EQ(DataTypeAfterUnitChange("byte", "char *"), "char *");
    EXPECT_EQ(DataTypeAfterUnitChange("bit", "signed int"), "signed int");
}

TEST(AddFieldLists, RelatedFieldChoicesLeaveOutStringsAndTheFieldItself)
{
    // The choices keep integer, bit and TLV fields and leave out the char [] and char * fields,
    // keeping list order. The second argument leaves out the field at that position: index 3 is B,
    // so only "A" and "T" remain. An empty list gives no choices.
    std::vector<FieldRecord> fields = {IntField("A", "unsigned int", "4"), CharArray("S", "8"),
                                       StringArray("P", "8", "2", "A"), BitField("B", "3"),
                                       TlvField("T", "unsigned int", "4", "0x1")};
    EXPECT_EQ(RelatedFieldChoices(fields), (std::vector<std::string>{"A", "B", "T"}));
    EXPECT_EQ(RelatedFieldChoices(fields, 3), (std::vector<std::string>{"A", "T"}));
    EXPECT_TRUE(RelatedFieldChoices({}).empty());
}

TEST(DeleteQuestions, Texts)
{
    // The texts are compared exactly, so their wording, spacing and punctuation are fixed by this
    // test.
    EXPECT_EQ(DeletePacketQuestion("Login"),
              "Do you sure delete Login packet? if you do,the fields in this packet will be all deleted too!");
    EXPECT_EQ(DeleteFieldQuestion("Id"), "Do you sure delete Id field?");
}
