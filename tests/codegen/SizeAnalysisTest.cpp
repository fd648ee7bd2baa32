/*
 * Tests the size analysis that the generated macros rest on: reading decimal sizes, each field
 * kind's capacity and wire size, TLV unit sizes, the size macros of sample designs worked out by
 * hand, and the refusal of designs that are too large. Capacities count what the generated
 * structures must hold, and wire sizes count the bits sent with bit fields packed. One test checks
 * that, for every sample design, the wire size rounded up to bytes never exceeds the capacity.
 */
#include "SizeAnalysis.h"

#include "ApiGenerator.h"
#include "CodegenTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

TEST(SizeAnalysis, ReadsLeadingDecimalDigits)
{
    struct Case { const char* text; int value; };
    // Unlike LeadingNumber, ReadDecimalNumber saturates at INT_MAX, as "99999999999" shows. A
    // leading space or sign gives 0, trailing text is ignored, and "010" reads as decimal ten.
    const Case cases[] = {
        {"5", 5}, {"010", 10}, {"5x", 5}, {"4 ", 4}, {"x5", 0}, {"", 0}, {" 4", 0}, {"-3", 0},
        {"2147483647", INT_MAX}, {"99999999999", INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadDecimalNumber(c.text), c.value) << '"' << c.text << '"';
}

// Capacities count bit fields as whole bytes and strings at their maximum
// with every terminator they are sent with; wire sizes pack bits.
TEST(SizeAnalysis, FieldCapacityAndWireSizeByKind)
{
    // The TLV sizes are set by hand: a 1-byte tag, a 2-byte length and an 11-byte unit.
    TlvSizes tlv;
    tlv.tag_size = 1;
    tlv.length_size = 2;
    tlv.unit_size = 11;
    struct Case { const char* label; FieldRecord field; long long capacity; long long wire_bits; bool constant; };
    // Bit fields take 1, 2 or 4 bytes of capacity, so 17 bits take 4. The string arrays hold 4
    // elements of 10 bytes: 40 when fixed or with a related length, 4*(10+1)=44 when each element
    // is zero-terminated, and 40+1 when one zero follows the list. A TLV field's capacity is the
    // unit size whatever its value; its wire size counts tag, length and value bytes, and a 3-byte
    // integer value is not sent. Only fixed integers, bit fields and fixed "char []" fields are
    // constant.
    const Case cases[] = {
        {"integer 4", IntField("a", "unsigned int", "4"), 4, 32, true},
        {"integer of size 3", IntField("a", "unsigned int", "3"), 3, 24, true},
        {"1 bit", BitField("a", "1"), 1, 1, true},
        {"8 bits", BitField("a", "8"), 1, 8, true},
        {"9 bits", BitField("a", "9"), 2, 9, true},
        {"16 bits", BitField("a", "16"), 2, 16, true},
        {"17 bits", BitField("a", "17"), 4, 17, true},
        {"char [] fixed", CharArray("a", "5"), 5, 40, true},
        {"char [] variant 0", CharArray("a", "5", ATTRIBUTE_VARIANT_LENGTH, VARIANT_BINARY_ZERO), 6, 48, false},
        {"char [] variant 1", CharArray("a", "5", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD, "n"), 5, 40,
         false},
        {"char [] variant 2",
         CharArray("a", "5", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD_AND_ZERO, "n"), 6, 48, false},
        {"char * fixed", StringArray("a", "10", "4", "n"), 40, 320, false},
        {"char * variant 0", StringArray("a", "10", "4", "n", ATTRIBUTE_VARIANT_LENGTH), 44, 352, false},
        {"char * variant 1",
         StringArray("a", "10", "4", "n", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD, "l"), 40, 320, false},
        {"char * variant 2",
         StringArray("a", "10", "4", "n", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD_AND_ZERO, "l"), 41,
         328, false},
        {"TLV char []", TlvField("a", "char []", "5", "0x1"), 11, (1 + 2 + 5) * 8, false},
        {"TLV integer 2", TlvField("a", "unsigned short int", "2", "0x1"), 11, (1 + 2 + 2) * 8, false},
        {"TLV integer of size 3 sends no value", TlvField("a", "unsigned int", "3", "0x1"), 11, (1 + 2) * 8, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FieldCapacity(c.field, tlv), c.capacity);
        WireSize wire = FieldWireSize(c.field, tlv);
        EXPECT_EQ(wire.max_bits, c.wire_bits);
        EXPECT_EQ(wire.constant, c.constant);
    }
}

TEST(SizeAnalysis, TlvSizesForEachTagAndLengthWidth)
{
    struct Case { const char* tag_type; const char* length_type; const char* value_size; int tag; int length;
                  long long buffer; long long unit; };
    // In these cases the unit size is tag + length + the larger of the buffer length and 8. So
    // 1+2+max(5,8)=11, 4+8+max(1,8)=20 and 8+4+30=42, and a "char []" tag counts 0 bytes:
    // 0+4+30=34.
    const Case cases[] = {
        {"unsigned char", "unsigned short int", "5", 1, 2, 5, 11},
        {"unsigned char", "unsigned short int", "20", 1, 2, 20, 23},
        {"signed char", "signed char", "8", 1, 1, 8, 10},
        {"signed short int", "unsigned int", "9", 2, 4, 9, 15},
        {"signed int", "unsigned int64", "1", 4, 8, 1, 20},
        {"signed int64", "signed int", "30", 8, 4, 30, 42},
        {"char []", "unsigned int", "30", 0, 4, 30, 34},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.tag_type) + " / " + c.length_type + " / " + c.value_size);
        ProjectRecord project = Project("T", {}, {Packet("P", "", {TlvField("v", "char []", c.value_size, "0x1")})});
        EnableTlv(project, c.tag_type, c.length_type);
        TlvSizes tlv = ComputeTlvSizes(project);
        EXPECT_EQ(tlv.tag_size, c.tag);
        EXPECT_EQ(tlv.length_size, c.length);
        EXPECT_EQ(tlv.buffer_length, c.buffer);
        EXPECT_EQ(tlv.unit_size, c.unit);
    }
}

// The analysis of a TLV field without the TLV setting counts nothing; the
// design checks refuse such a design.
TEST(SizeAnalysis, WithoutTheTlvSettingTlvFieldsCountNothing)
{
    ProjectRecord project = Project("T", {IntField("bl", "unsigned int", "4", FIELD_BODY_LENGTH)},
                                    {Packet("P", "", {TlvField("v", "char []", "20", "0x1")})});
    SizeAnalysis sizes = AnalyseSizes(project);
    // Without EnableTlv the unit size is 0, so the TLV field adds nothing to the body capacity,
    // and generation refuses the design with the message below.
    EXPECT_EQ(sizes.tlv.unit_size, 0);
    EXPECT_EQ(sizes.max_body_capacity, 0);
    EXPECT_EQ(GenerateProjectTexts(project), "Error:the field v in packet P,it's unit is TLV,please make TLV setting "
                                             "first by project menu!\r\n");
}

// The macros and sizes of a table of designs, worked out by hand.
TEST(SizeAnalysis, SizeMacrosOfDesigns)
{
    struct Case
    {
        const char* label;
        std::vector<std::string> defines;  // lines the header must hold
        int header_size;                   // the capacity of a fixed header, else 0
        int packet_max_size;               // the capacity of a single fixed packet, else 0
    };
    // In every case that has both numbers, MAX_PK_SIZE is the header capacity plus the largest
    // body capacity plus 10: chat 8+116+10=134, bit-runs 10+13+10=33, single-fixed-packet
    // 3+12+10=25, and no-packets 4+0+10=14.
    const Case cases[] = {
        // 2+4+1+1 header; Login 16 + (8+1) + 1 + 4*(10+1) + 23 + 23, with TLV units of 2+1+20.
        {"chat", {"#define CHAT_MAX_TLV_BUFF_LEN 20", "#define CHAT_LOGIN_USER_MAX_LEN 16",
                  "#define CHAT_LOGIN_PASS_MAX_LEN 8", "#define CHAT_LOGIN_NAMES_MAX_UNIT_LEN 10",
                  "#define CHAT_LOGIN_NAMES_MAX_COUNT 4", "#define CHAT_LOGIN_MOTTO_MAX_LEN 20",
                  "#define CHAT_MAX_PK_SIZE 134"}, 8, 0},
        {"integers", {"#define INTS_MAX_PK_SIZE 46"}, 3, 0},
        // Text: 8 + 11 + 1 + 12 + 2 + 7; Lists: 1 + 15 + 2*5 + 1 + 28 + (15+1).
        {"strings", {"#define STR_HEAD_HNAMES_MAX_UNIT_LEN 6", "#define STR_HEAD_HNAMES_MAX_COUNT 3",
                     "#define STR_TEXT_FIXED_MAX_LEN 8", "#define STR_TEXT_ZERO_MAX_LEN 10",
                     "#define STR_TEXT_REL_MAX_LEN 12", "#define STR_TEXT_RELZ_MAX_LEN 6",
                     "#define STR_LISTS_FIX_MAX_UNIT_LEN 5", "#define STR_LISTS_RELZ_MAX_UNIT_LEN 3",
                     "#define STR_LISTS_RELZ_MAX_COUNT 5", "#define STR_MAX_PK_SIZE 106"}, 25, 0},
        // Header 1+1+(1+1+1+1+2)+2; Flags (1+1)+1+(2+1)+2+(4+1), the single fixed packet.
        {"bit-runs", {"#define BITS_MAX_PK_SIZE 33"}, 10, 13},
        // Header 1+2+4 and two TLV units; Opts 2 and six TLV units; units tag+length+30.
        {"tlv-1-1", {"#define TLVA_MAX_TLV_BUFF_LEN 30", "#define TLVA_HEAD_HNAME_MAX_LEN 12",
                     "#define TLVA_OPTS_TEXT_MAX_LEN 30", "#define TLVA_MAX_PK_SIZE 275"}, 0, 0},
        {"tlv-2-4", {"#define TLVB_MAX_PK_SIZE 307"}, 0, 0},
        {"tlv-4-8", {"#define TLVC_MAX_PK_SIZE 355"}, 0, 0},
        {"tlv-8-2", {"#define TLVD_MAX_PK_SIZE 339"}, 0, 0},
        {"single-fixed-packet", {"#define FIXED_DATA_NAME_MAX_LEN 5", "#define FIXED_MAX_PK_SIZE 25"}, 3, 12},
        {"no-packets", {"#define EMPTY_MAX_PK_SIZE 14"}, 4, 0},
    };
    std::vector<NamedDesign> designs = SampleDesigns();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        auto design = std::find_if(designs.begin(), designs.end(),
                                   [&c](const NamedDesign& d) { return d.label == c.label; });
        // ASSERT_NE ends this case when no sample design has the label, before the end iterator
        // could be dereferenced.
        ASSERT_NE(design, designs.end());
        std::string header = GenerateHeaderText(design->project);
        for (const std::string& define : c.defines)
            EXPECT_NE(header.find(define + "\r\n"), std::string::npos) << define;
        const DesignAnalysis analysis = AnalyseDesign(design->project);
        EXPECT_EQ(analysis.header_fixed ? analysis.sizes.header_capacity : 0, c.header_size);
        EXPECT_EQ(analysis.single_fixed_packet ? analysis.sizes.max_body_capacity : 0, c.packet_max_size);
    }
}

TEST(SizeAnalysis, DefinesWriteTheNumberThatWasRead)
{
    // Sizes are read as leading decimal digits: "010" gives 10, "4 " gives a unit length of 4, and
    // "03x" gives a count of 3. The defines print the number read, not the text. The total is
    // header 4+10 plus body 1+4*3, plus 10, which is 37.
    ProjectRecord project = Project("Num",
                                    {IntField("bl", "unsigned int", "4", FIELD_BODY_LENGTH), CharArray("code", "010")},
                                    {Packet("P", "", {IntField("n", "unsigned char", "1"),
                                                      StringArray("list", "4 ", "03x", "n")})});
    std::string header = GenerateHeaderText(project);
    EXPECT_NE(header.find("#define NUM_HEAD_CODE_MAX_LEN 10\r\n"), std::string::npos);
    EXPECT_NE(header.find("#define NUM_P_LIST_MAX_UNIT_LEN 4\r\n"), std::string::npos);
    EXPECT_NE(header.find("#define NUM_P_LIST_MAX_COUNT 3\r\n"), std::string::npos);
    EXPECT_NE(header.find("#define NUM_MAX_PK_SIZE 37\r\n"), std::string::npos);
}

// The receive side frames by what the encoder sends: bit runs packed.
TEST(SizeAnalysis, WireSizesPackBitRuns)
{
    std::vector<NamedDesign> designs = SampleDesigns();
    // The lookup dereferences the search result directly, so every label passed must exist in
    // SampleDesigns.
    auto find = [&designs](const char* label) -> const ProjectRecord& {
        return std::find_if(designs.begin(), designs.end(),
                            [label](const NamedDesign& d) { return d.label == label; })
            ->project;
    };
    SizeAnalysis bits = AnalyseSizes(find("bit-runs"));
    // The bit-runs header holds 10 bytes of capacity, since each bit field rounds up to whole
    // bytes, but sends only 64 packed bits, 8 bytes. Its first packet sends 10 bytes against a
    // capacity of 13.
    EXPECT_EQ(bits.header_wire.max_bits, 64);
    EXPECT_TRUE(bits.header_wire.constant);
    EXPECT_EQ(bits.header_capacity, 10);
    EXPECT_EQ(bits.body_wire.at(0).SentBytes(), 10);

    SizeAnalysis fixed = AnalyseSizes(find("single-fixed-packet"));
    // The single fixed packet's header sends 2 bytes against a capacity of 3, and its body sends
    // 11 against 12.
    EXPECT_EQ(fixed.header_wire.SentBytes(), 2);
    EXPECT_EQ(fixed.body_wire.at(0).SentBytes(), 11);
    EXPECT_TRUE(fixed.body_wire.at(0).constant);

    SizeAnalysis strings = AnalyseSizes(find("strings"));
    EXPECT_FALSE(strings.header_wire.constant) << "a string array's bytes follow its count";
}

// Whatever a valid message holds fits the buffers the header reserves.
TEST(SizeAnalysis, CapacityHoldsTheLargestMessageOfEveryDesign)
{
    for (const NamedDesign& design : SampleDesigns())
    {
        SCOPED_TRACE(design.label);
        SizeAnalysis sizes = AnalyseSizes(design.project);
        // Wire bits are rounded up to bytes before the comparison: 64 bits give (64+7)/8 = 8,
        // which is at most 10.
        EXPECT_LE((sizes.header_wire.max_bits + 7) / 8, sizes.header_capacity);
        for (std::size_t i = 0; i < sizes.body_wire.size(); ++i)
            EXPECT_LE((sizes.body_wire[i].max_bits + 7) / 8, sizes.max_body_capacity);
        EXPECT_FALSE(sizes.too_large);
    }
}

// The design checks refuse what the analysis finds too large, before anything
// is generated.
TEST(SizeAnalysis, SizesBeyondTheGeneratedCodeAreRefused)
{
    struct Case { const char* label; FieldRecord field; };
    const Case cases[] = {
        {"huge array", CharArray("a", "3000000000")},
        {"huge product", StringArray("a", "100000", "100000", "n")},
        {"just beyond", CharArray("a", "268435455")},
    };
    // Wraps the field in packet P after a one-byte field n, in a header with a body-length field,
    // so that only the field's size varies.
    auto design = [](FieldRecord field) {
        return Project("Big", {IntField("bl", "unsigned int", "4", FIELD_BODY_LENGTH)},
                       {Packet("P", "", {IntField("n", "unsigned char", "1"), std::move(field)})});
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        ProjectRecord project = design(c.field);
        EXPECT_TRUE(AnalyseSizes(project).too_large);
        EXPECT_EQ(GenerateProjectTexts(project),
                  "Error:the max size of the protocol message is too large,please redesign your protocol!\r\n");
    }
    // The same layout with a million-byte array passes, and generation returns the empty string.
    EXPECT_EQ(GenerateProjectTexts(design(CharArray("a", "1000000"))), "");
}
