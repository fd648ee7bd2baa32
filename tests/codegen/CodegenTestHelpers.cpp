/*
 * Builds the protocol designs the generator tests run on and turns a design into the texts the
 * tests compare. Designs are assembled from the field and packet records of ModelFixtures.h, and
 * TLV is switched on afterwards by EnableTlv for the designs that need it. Each text helper runs
 * the design checks, which write into a local TextOutput, and then the generators, which fill the
 * global header, source and demo buffers; the helper clears the buffers it reads first and copies
 * their text out before returning. Because those buffers are shared globals, generation runs
 * through these helpers must not overlap.
 */
#include "CodegenTestHelpers.h"

#include "DesignAnalysis.h"
#include "DesignChecks.h"
#include "MakefileWriter.h"
#include "OutputSink.h"

#include <stdexcept>
#include <utility>

namespace {

// Collects every piece of text the checks append, in order, into one string; each helper makes its
// own, so no message carries over from one run to the next.
class TextOutput : public OutputSink
{
public:
    void AppendText(std::string_view text) override { m_text += text; }
    std::string m_text;
};

}  // namespace

// Uses the checks' overload without a prior analysis and ignores their pass result: the answer is
// exactly the text they appended.
std::string DesignCheckMessage(const ProjectRecord& project)
{
    TextOutput output;
    RunDesignChecks(project, output);
    return output.m_text;
}

std::string GenerateHeaderText(const ProjectRecord& project)
{
    // One analysis is made and handed to both the checks and the generator, so both see the same
    // view of the design.
    const DesignAnalysis design = AnalyseDesign(project);
    TextOutput output;
    // A refused design stops here, before any buffer is touched, and the exception text names the
    // project and carries the checks' message.
    if (!RunDesignChecks(project, design, output))
        throw std::runtime_error("the design checks refuse " + project.name.str() + ": " + output.m_text);
    // The header buffer is cleared first so the returned text holds only this run's header, not
    // one left by an earlier generation.
    g_HeaderBuffer.Clear();
    GenerateApiHeader(project, design);
    // The text is copied out of the buffer, since the next generation clears and refills it.
    return std::string(g_HeaderBuffer.View());
}

std::string GenerateMakefileText(const ProjectRecord& project)
{
    // The Makefile is written straight into its own buffer with no analysis and no checks, cleared
    // first for the same reason as the header.
    g_MakefileBuffer.Clear();
    WriteMakefileText(g_MakefileBuffer, project);
    return std::string(g_MakefileBuffer.View());
}

std::string GenerateProjectTexts(const ProjectRecord& project)
{
    // Runs the same steps as a full generation: analysis, checks, then the generators, stopping at
    // the first step that fails.
    const DesignAnalysis design = AnalyseDesign(project);
    TextOutput output;
    // On a refused design the checks' own message is the result and no buffer is cleared.
    if (!RunDesignChecks(project, design, output))
        return output.m_text;
    // All three buffers are emptied before generating, so later reads of them hold only this run's
    // output.
    g_HeaderBuffer.Clear();
    g_SourceBuffer.Clear();
    g_DemoBuffer.Clear();
    // The source is generated only when the header returned GENERATION_OK, so the result turned
    // into text is that of the first generator that failed, or the last one run.
    GenerationResult result = GenerateApiHeader(project, design);
    if (result == GENERATION_OK)
        result = GenerateApiSource(project, design);
    return GenerationResultText(result);
}

ProjectRecord SmallChatProject()
{
    // Header: a 2-byte packet type, a 4-byte total length and a bit run of 3 + 5 = 8 bits. Login
    // mixes a fixed 16-character user, a variable pass of up to 8, a string array counted by n,
    // for example up to 4 names of 10 characters, and two TLV values tagged 0x0001 and 0x0002;
    // Logout holds two 8-byte integers, one signed and one unsigned.
    ProjectRecord project = Project(
        "Chat",
        {IntField("kind", "unsigned short int", "2", FIELD_PACKET_TYPE),
         IntField("total", "unsigned int", "4", FIELD_TOTAL_LENGTH), BitField("ver", "3"), BitField("flags", "5")},
        {Packet("Login", "0x00000001",
                {CharArray("user", "16"), CharArray("pass", "8", ATTRIBUTE_VARIANT_LENGTH),
                 IntField("n", "unsigned char", "1"),
                 StringArray("names", "10", "4", "n", ATTRIBUTE_VARIANT_LENGTH),
                 TlvField("motto", "char []", "20", "0x0001"), TlvField("age", "unsigned int", "4", "0x0002")}),
         Packet("Logout", "0x00000002",
                {IntField("reason", "signed int64", "8"), IntField("stamp", "unsigned int64", "8")})});
    // TLV is switched on after the project is built, with 2-byte tags and 1-byte lengths.
    EnableTlv(project, "unsigned short int", "unsigned char");
    return project;
}

namespace {

// Pairs a label with its project, moving both into the result.
NamedDesign Design(std::string label, ProjectRecord project)
{
    return {std::move(label), std::move(project)};
}

// A TLV design whose tag and length types are chosen by the caller, so the same fields are tried
// under each width. The header carries a packet type, a header length and a total length followed
// by two TLV fields; the Opts body has one plain integer and six TLV values, among them an
// unsigned int only 3 bytes wide, and Bare has no fields.
ProjectRecord TlvDesign(std::string_view name, std::string_view tag_type, std::string_view length_type)
{
    ProjectRecord project = Project(
        name,
        {IntField("ptype", "unsigned char", "1", FIELD_PACKET_TYPE),
         IntField("hlen", "unsigned short int", "2", FIELD_HEADER_LENGTH),
         IntField("tlen", "unsigned int", "4", FIELD_TOTAL_LENGTH), TlvField("hname", "char []", "12", "0x10"),
         TlvField("hseq", "unsigned int", "4", "0x11")},
        {Packet("Opts", "0x00000001",
                {IntField("id", "unsigned short int", "2"), TlvField("one", "unsigned char", "1", "0x01"),
                 TlvField("two", "unsigned short int", "2", "0x02"), TlvField("four", "unsigned int", "4", "0x03"),
                 TlvField("eight", "unsigned int64", "8", "0x04"), TlvField("text", "char []", "30", "0x05"),
                 TlvField("odd", "unsigned int", "3", "0x06")}),
         Packet("Bare", "0x00000002", {})});
    // The caller's tag and length types are applied last, once every TLV field is in place.
    EnableTlv(project, tag_type, length_type);
    return project;
}

}  // namespace

std::vector<NamedDesign> SampleDesigns()
{
    // Designs are labelled so a failing test can name the one it was checking.
    std::vector<NamedDesign> designs;
    designs.push_back(Design("chat", SmallChatProject()));
    // Every signed and unsigned integer type at its own width, plus an unsigned int 3 bytes wide,
    // under a header of type and body length; a second packet keeps the packet type meaningful.
    designs.push_back(Design(
        "integers",
        Project("Ints",
                {IntField("type", "unsigned char", "1", FIELD_PACKET_TYPE),
                 IntField("blen", "unsigned short int", "2", FIELD_BODY_LENGTH)},
                {Packet("Every", "0x00000001",
                        {IntField("a", "signed char", "1"), IntField("b", "unsigned char", "1"),
                         IntField("c", "signed short int", "2"), IntField("d", "unsigned short int", "2"),
                         IntField("e", "signed int", "4"), IntField("f", "unsigned int", "4"),
                         IntField("g", "signed int64", "8"), IntField("h", "unsigned int64", "8"),
                         IntField("odd", "unsigned int", "3")}),
                 Packet("Other", "0x00000002", {IntField("x", "unsigned int", "4")})})));
    // Character arrays and string arrays in each variant: fixed, zero-terminated, length in a
    // related field, and related field plus terminator. The header holds a string array of its
    // own, counted by hn.
    designs.push_back(Design(
        "strings",
        Project("Str",
                {IntField("type", "unsigned short int", "2", FIELD_PACKET_TYPE),
                 IntField("total", "unsigned int", "4", FIELD_TOTAL_LENGTH), IntField("hn", "unsigned char", "1"),
                 StringArray("hnames", "6", "3", "hn")},
                {Packet("Text", "0x00000010",
                        {CharArray("fixed", "8"), CharArray("zero", "10", ATTRIBUTE_VARIANT_LENGTH),
                         IntField("len1", "unsigned char", "1"),
                         CharArray("rel", "12", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD, "len1"),
                         IntField("len2", "unsigned short int", "2"),
                         CharArray("relz", "6", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD_AND_ZERO, "len2")}),
                 Packet("Lists", "0x00000020",
                        {IntField("n", "unsigned char", "1"), StringArray("fix", "5", "3", "n"),
                         StringArray("zero", "4", "2", "n", ATTRIBUTE_VARIANT_LENGTH),
                         IntField("ulen", "unsigned char", "1"),
                         StringArray("rel", "7", "4", "n", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD, "ulen"),
                         StringArray("relz", "3", "5", "n", ATTRIBUTE_VARIANT_LENGTH,
                                     VARIANT_RELATED_FIELD_AND_ZERO, "ulen")})})));
    // Bit fields that cross byte edges in both header and body: header bits 3 + 5 + 4 + 4 + 16 =
    // 32, the fourth of them taking the total-length role; the body mixes runs of 1 + 7, 9 + 7 and
    // 31 + 1 bits with whole integers between them.
    designs.push_back(Design(
        "bit-runs",
        Project("Bits",
                {IntField("type", "unsigned char", "1", FIELD_PACKET_TYPE),
                 IntField("hl", "unsigned char", "1", FIELD_HEADER_LENGTH), BitField("a", "3"), BitField("b", "5"),
                 BitField("c", "4"), BitField("d", "4", FIELD_TOTAL_LENGTH), BitField("e", "16"),
                 IntField("bl", "unsigned short int", "2", FIELD_BODY_LENGTH)},
                {Packet("Flags", "0x00000001",
                        {BitField("f1", "1"), BitField("f7", "7"), IntField("s1", "unsigned char", "1"),
                         BitField("g9", "9"), BitField("g7", "7"), IntField("s2", "unsigned short int", "2"),
                         BitField("h31", "31"), BitField("h1", "1")})})));
    // The four TLV designs pair tag and length widths of 1 and 1, 2 and 4, 4 and 8, and 8 and 2
    // bytes, as their labels show.
    designs.push_back(Design("tlv-1-1", TlvDesign("TlvA", "unsigned char", "signed char")));
    designs.push_back(Design("tlv-2-4", TlvDesign("TlvB", "unsigned short int", "unsigned int")));
    designs.push_back(Design("tlv-4-8", TlvDesign("TlvC", "signed int", "unsigned int64")));
    designs.push_back(Design("tlv-8-2", TlvDesign("TlvD", "signed int64", "signed short int")));
    // A Windows UDP design whose packet type and total length are both 8 bytes wide.
    designs.push_back(Design(
        "udp-windows",
        Project("Dgram",
                {IntField("kind", "signed int64", "8", FIELD_PACKET_TYPE),
                 IntField("size", "unsigned int64", "8", FIELD_TOTAL_LENGTH)},
                {Packet("Ping", "0x00000001", {IntField("seq", "unsigned int", "4")}),
                 Packet("Pong", "0x00000002", {IntField("seq", "unsigned int", "4"), CharArray("note", "32")})},
                PLATFORM_WINDOWS, PROTOCOL_UDP)));
    // A Windows TCP design with a body length and no packet type, holding one packet of a variable
    // string.
    designs.push_back(Design(
        "windows-tcp",
        Project("Win", {IntField("bl", "unsigned int", "4", FIELD_BODY_LENGTH)},
                {Packet("Only", "0x00000001", {CharArray("text", "64", ATTRIBUTE_VARIANT_LENGTH)})},
                PLATFORM_WINDOWS, PROTOCOL_TCP)));
    // A Unix UDP design with only a 2-byte total length in the header.
    designs.push_back(Design("unix-udp",
                             Project("Udp", {IntField("tl", "unsigned short int", "2", FIELD_TOTAL_LENGTH)},
                                     {Packet("Note", "0x00000001", {CharArray("text", "20")})}, PLATFORM_UNIX,
                                     PROTOCOL_UDP)));
    // A header with no length or type role and a single packet of constant size, with bit runs of
    // 4 + 4 and 12 + 4 bits.
    designs.push_back(Design("single-fixed-packet",
                             Project("Fixed", {IntField("a", "unsigned char", "1"), BitField("b", "4"),
                                               BitField("c", "4")},
                                     {Packet("Data", "0x00000001",
                                             {BitField("x", "12"), BitField("y", "4"),
                                              IntField("z", "unsigned int", "4"), CharArray("name", "5")})})));
    // A design whose packet list is empty.
    designs.push_back(Design("no-packets",
                             Project("Empty", {IntField("total", "unsigned int", "4", FIELD_TOTAL_LENGTH)}, {})));
    // The type string of this packet is empty as written, and no field uses TLV.
    ProjectRecord empty_tlv = Project("NoTags", {IntField("total", "unsigned int", "4", FIELD_TOTAL_LENGTH)},
                                      {Packet("Plain", "", {IntField("v", "unsigned int", "4")})});
    // TLV is switched on although the design has no TLV field, as the label says.
    EnableTlv(empty_tlv, "unsigned int", "unsigned int");
    designs.push_back(Design("tlv-setting-without-tlv-fields", std::move(empty_tlv)));
    return designs;
}

namespace {

// Every byte kind of a packet body: integers of each type and of sizes
// narrower and odd against their type, a bit run, fixed and variable
// character arrays and string arrays of every variant.
std::vector<FieldRecord> EveryIntegerField()
{
    // The integers "narrow" and "odd" take 2 and 3 bytes of an unsigned int, and the bit run is 3
    // + 5 + 8 = 16 bits, two whole bytes.
    return {IntField("sc", "signed char", "1"), IntField("uc", "unsigned char", "1"),
            IntField("ss", "signed short int", "2"), IntField("us", "unsigned short int", "2"),
            IntField("si", "signed int", "4"), IntField("ui", "unsigned int", "4"),
            IntField("sl", "signed int64", "8"), IntField("ul", "unsigned int64", "8"),
            IntField("narrow", "unsigned int", "2"), IntField("odd", "unsigned int", "3"),
            BitField("b3", "3"), BitField("b5", "5"), BitField("b8", "8")};
}

// Each variable field is preceded by the integer it depends on: len1 and len2 hold lengths, n1 to
// n4 counts of different integer types, signed ones among them. The last two string arrays share
// ulen as their element length while each has its own count.
std::vector<FieldRecord> EveryStringField()
{
    return {CharArray("fixed", "8"),
            CharArray("zero", "10", ATTRIBUTE_VARIANT_LENGTH),
            IntField("len1", "unsigned char", "1"),
            CharArray("rel", "12", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD, "len1"),
            IntField("len2", "signed short int", "2"),
            CharArray("relz", "6", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD_AND_ZERO, "len2"),
            IntField("n1", "unsigned char", "1"),
            StringArray("fix", "5", "3", "n1"),
            IntField("n2", "signed char", "1"),
            StringArray("zeros", "4", "4", "n2", ATTRIBUTE_VARIANT_LENGTH),
            IntField("n3", "unsigned short int", "2"),
            IntField("ulen", "unsigned char", "1"),
            StringArray("rels", "7", "4", "n3", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD, "ulen"),
            IntField("n4", "unsigned int", "4"),
            StringArray("relzs", "3", "5", "n4", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD_AND_ZERO, "ulen")};
}

// The header fields are taken by value and the two TLV header fields appended to them, so TLV
// always comes last in the header whatever the caller passes. The platform is Unix and the
// transport TCP unless the caller asks for another.
ProjectRecord TlvLoopbackDesign(std::string_view name, std::string_view tag_type, std::string_view length_type,
                                std::vector<FieldRecord> head, int transport = PROTOCOL_TCP)
{
    head.push_back(TlvField("hname", "char []", "12", "0x10"));
    head.push_back(TlvField("hseq", "unsigned int", "4", "0x11"));
    ProjectRecord project = Project(
        name, std::move(head),
        {Packet("Opts", "0x00000001",
                {IntField("id", "unsigned short int", "2"), TlvField("one", "unsigned char", "1", "0x01"),
                 TlvField("two", "signed short int", "2", "0x02"), TlvField("four", "unsigned int", "4", "0x03"),
                 TlvField("eight", "unsigned int64", "8", "0x04"), TlvField("text", "char []", "30", "0x05"),
                 TlvField("odd", "unsigned int", "3", "0x06")}),
         Packet("Bare", "0x00000002", {})},
        PLATFORM_UNIX, transport);
    // The tag and length widths are set after the project is built, as in TlvDesign.
    EnableTlv(project, tag_type, length_type);
    return project;
}

}  // namespace

std::vector<NamedDesign> LoopbackDesigns()
{
    // Every design here is meant to pass the design checks, so the generated code can be built and
    // its messages sent and received back.
    std::vector<NamedDesign> designs;
    // Header order: type, header length, a 3 + 5 + 8 = 16-bit run, then body length. Its packets
    // carry all integer kinds, all string kinds and one with no fields.
    designs.push_back(Design(
        "type-hl-bits-bl",
        Project("Frame",
                {IntField("type", "unsigned char", "1", FIELD_PACKET_TYPE),
                 IntField("hl", "unsigned short int", "2", FIELD_HEADER_LENGTH), BitField("ver", "3"),
                 BitField("flags", "5"), BitField("seq", "8"),
                 IntField("bl", "unsigned short int", "2", FIELD_BODY_LENGTH)},
                {Packet("Numbers", "0x00000001", EveryIntegerField()),
                 Packet("Texts", "0x00000002", EveryStringField()), Packet("Empty", "0x00000003", {}),
                 // Many short terminated elements in a small structure: the
                 // send buffer must count their terminators.
                 Packet("Names", "0x00000004", {IntField("n", "unsigned char", "1"),
                                                StringArray("names", "1", "60", "n", ATTRIBUTE_VARIANT_LENGTH)})})));
    // Header length comes before total length and the header has no packet type, so the single
    // packet is written with an empty type string.
    designs.push_back(Design(
        "hl-tl",
        Project("Ahead",
                {IntField("hl", "unsigned char", "1", FIELD_HEADER_LENGTH),
                 IntField("tl", "unsigned int", "4", FIELD_TOTAL_LENGTH), IntField("hn", "unsigned char", "1"),
                 StringArray("hnames", "6", "3", "hn", ATTRIBUTE_VARIANT_LENGTH),
                 CharArray("htext", "9", ATTRIBUTE_VARIANT_LENGTH)},
                {Packet("Note", "", {CharArray("text", "8"), IntField("n", "unsigned char", "1"),
                                     StringArray("items", "4", "3", "n")})})));
    // Total length precedes header length here, the reverse of the previous design, and packet B
    // carries every string variant.
    designs.push_back(Design(
        "tl-hl",
        Project("Behind",
                {IntField("type", "unsigned short int", "2", FIELD_PACKET_TYPE),
                 IntField("tl", "unsigned int", "4", FIELD_TOTAL_LENGTH),
                 IntField("hl", "unsigned short int", "2", FIELD_HEADER_LENGTH),
                 IntField("hlen", "unsigned char", "1"),
                 CharArray("hname", "7", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD_AND_ZERO, "hlen")},
                {Packet("A", "0x00000100", {IntField("x", "unsigned int", "4"),
                                            CharArray("s", "16", ATTRIBUTE_VARIANT_LENGTH)}),
                 Packet("B", "0x00000200", EveryStringField())})));
    // A Windows TCP design whose fixed header has a 4 + 4 bit run and a signed short between the
    // packet type and the body length.
    designs.push_back(Design(
        "fixed-header-bits",
        Project("Fixed",
                {IntField("type", "unsigned char", "1", FIELD_PACKET_TYPE), BitField("a", "4"), BitField("b", "4"),
                 IntField("c", "signed short int", "2"), IntField("bl", "unsigned int", "4", FIELD_BODY_LENGTH)},
                {Packet("Word", "0x00000001", {IntField("x", "unsigned int", "4"),
                                               CharArray("name", "20", ATTRIBUTE_VARIANT_LENGTH)}),
                 Packet("Flags", "0x00000002",
                        {BitField("f1", "1"), BitField("f7", "7"), IntField("s1", "unsigned char", "1"),
                         BitField("g9", "9"), BitField("g7", "7"), IntField("s2", "unsigned short int", "2"),
                         BitField("h31", "31"), BitField("h1", "1")})},
                PLATFORM_WINDOWS, PROTOCOL_TCP)));
    // A header of no length or type role that still holds a string array counted by hn, ahead of
    // one fixed-size packet.
    designs.push_back(Design(
        "single-fixed-packet",
        Project("Single",
                {IntField("a", "unsigned char", "1"), BitField("b", "4"), BitField("c", "4"),
                 IntField("hn", "unsigned char", "1"), StringArray("hfix", "3", "2", "hn")},
                {Packet("Data", "0x00000001", {BitField("x", "12"), BitField("y", "4"),
                                               IntField("z", "unsigned int", "4"), CharArray("name", "5")})})));
    // Each TLV loopback design chooses its own header roles and widths; this one has 1-byte tags
    // and 2-byte lengths.
    designs.push_back(Design("tlv-1-2",
                             TlvLoopbackDesign("TlvA", "unsigned char", "unsigned short int",
                                               {IntField("type", "unsigned char", "1", FIELD_PACKET_TYPE),
                                                IntField("hl", "unsigned short int", "2", FIELD_HEADER_LENGTH),
                                                IntField("bl", "unsigned int", "4", FIELD_BODY_LENGTH)})));
    // Tags 2 bytes and lengths a signed 4-byte int, with total and body length in the header.
    designs.push_back(Design("tlv-2-4",
                             TlvLoopbackDesign("TlvB", "unsigned short int", "signed int",
                                               {IntField("type", "unsigned char", "1", FIELD_PACKET_TYPE),
                                                IntField("tl", "unsigned int", "4", FIELD_TOTAL_LENGTH),
                                                IntField("bl", "unsigned short int", "2", FIELD_BODY_LENGTH)})));
    // Tags a signed 4-byte int and lengths 8 bytes, with header and total length in the header.
    designs.push_back(Design("tlv-4-8",
                             TlvLoopbackDesign("TlvC", "signed int", "unsigned int64",
                                               {IntField("type", "unsigned short int", "2", FIELD_PACKET_TYPE),
                                                IntField("hl", "unsigned char", "1", FIELD_HEADER_LENGTH),
                                                IntField("tl", "unsigned int", "4", FIELD_TOTAL_LENGTH)})));
    // Tags 8 bytes and lengths 1 byte, sent over UDP instead of the default TCP.
    designs.push_back(Design("tlv-8-1-udp",
                             TlvLoopbackDesign("TlvD", "unsigned int64", "unsigned char",
                                               {IntField("type", "unsigned char", "1", FIELD_PACKET_TYPE),
                                                IntField("hl", "unsigned char", "1", FIELD_HEADER_LENGTH),
                                                IntField("tl", "unsigned short int", "2", FIELD_TOTAL_LENGTH)},
                                               PROTOCOL_UDP)));
    // Over TCP a header received field by field: a fixed character array and
    // a bit run before the length, which is itself a bit field; an odd-width
    // integer and a packet of no fields.
    designs.push_back(Design(
        "head-before-bit-length",
        Project("Lead",
                {CharArray("magic", "4"), BitField("v", "3"), BitField("f", "5"),
                 IntField("type", "unsigned char", "1", FIELD_PACKET_TYPE), BitField("x", "4"),
                 BitField("tl", "12", FIELD_TOTAL_LENGTH), IntField("hn", "unsigned char", "1"),
                 StringArray("hs", "4", "2", "hn")},
                {Packet("Num", "0x00000001", {IntField("a", "unsigned int", "4"), IntField("odd", "unsigned int", "3")}),
                 Packet("Txt", "0x00000002", {CharArray("s", "6", ATTRIBUTE_VARIANT_LENGTH)}),
                 Packet("Nil", "0x00000003", {})})));
    // Over TCP a header whose character array and bit run each arrive on
    // their own, between string arrays, before a 3-byte total length that
    // the send functions write back over the bytes they skip.
    designs.push_back(Design(
        "head-fields-alone",
        Project("Lone",
                {IntField("hn", "unsigned char", "1"), StringArray("hs", "4", "2", "hn"), CharArray("magic", "4"),
                 StringArray("hs2", "3", "2", "hn"), BitField("v", "3"), BitField("f", "5"),
                 StringArray("hs3", "2", "2", "hn"), IntField("type", "unsigned char", "1", FIELD_PACKET_TYPE),
                 IntField("tl", "unsigned int", "3", FIELD_TOTAL_LENGTH)},
                {Packet("A", "0x00000001", {IntField("a", "unsigned int", "4")}), Packet("B", "0x00000002", {})})));
    // Designs of no packets, whose dispatchers take no message and release
    // the header's string arrays: with a packet type (and a 3-byte total
    // length), and without one.
    designs.push_back(Design("no-packets-typed",
                             Project("Void",
                                     {IntField("type", "unsigned char", "1", FIELD_PACKET_TYPE),
                                      IntField("tl", "unsigned int", "3", FIELD_TOTAL_LENGTH),
                                      IntField("hn", "unsigned char", "1"),
                                      StringArray("hs", "4", "2", "hn", ATTRIBUTE_VARIANT_LENGTH)},
                                     {})));
    // The untyped case: the header has a total length and a fixed string array but no packet type.
    designs.push_back(Design("no-packets-untyped",
                             Project("Husk",
                                     {IntField("tl", "unsigned short int", "2", FIELD_TOTAL_LENGTH),
                                      IntField("hn", "unsigned char", "1"), StringArray("hs", "3", "3", "hn")},
                                     {})));
    // Variable header fields of every variant between the header length and
    // the total and body lengths, which the send functions write back by
    // walking over them; and a packet whose longest message is packed in a
    // buffer from the heap.
    designs.push_back(Design(
        "variable-head-before-lengths",
        Project("Mid",
                {IntField("type", "unsigned char", "1", FIELD_PACKET_TYPE),
                 IntField("hl", "unsigned short int", "2", FIELD_HEADER_LENGTH), IntField("hn", "unsigned char", "1"),
                 StringArray("hz", "4", "3", "hn", ATTRIBUTE_VARIANT_LENGTH),
                 CharArray("hs", "6", ATTRIBUTE_VARIANT_LENGTH), IntField("l1", "unsigned char", "1"),
                 CharArray("hr", "5", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD, "l1"),
                 IntField("l2", "unsigned char", "1"),
                 CharArray("hrz", "4", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD_AND_ZERO, "l2"),
                 IntField("l3", "unsigned char", "1"),
                 StringArray("hrs", "3", "2", "hn", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD, "l3"),
                 StringArray("hrzs", "3", "2", "hn", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD_AND_ZERO, "l3"),
                 StringArray("hf", "2", "2", "hn"), IntField("tl", "unsigned int", "4", FIELD_TOTAL_LENGTH),
                 IntField("bl", "unsigned int", "4", FIELD_BODY_LENGTH)},
                {Packet("Small", "0x00000001", {IntField("a", "unsigned short int", "2")}),
                 Packet("Bulk", "0x00000002",
                        {IntField("n", "unsigned short int", "2"),
                         StringArray("rows", "300", "250", "n", ATTRIBUTE_VARIANT_LENGTH)}),
                 Packet("None", "0x00000003", {})})));
    // No header at all, one packet of a constant size; and a header whose
    // every value the send function writes itself, with a packet of no
    // fields, whose send reads nothing of the message.
    designs.push_back(Design("no-header",
                             Project("Bare", {},
                                     {Packet("Only", "0x00000001",
                                             {IntField("v", "unsigned int", "4"), BitField("b", "3"),
                                              BitField("c", "5"), CharArray("t", "3")})})));
    // Ping has no fields, so its message consists of the header alone.
    designs.push_back(Design("header-written-by-send",
                             Project("Tick",
                                     {IntField("type", "unsigned char", "1", FIELD_PACKET_TYPE),
                                      IntField("tl", "unsigned short int", "2", FIELD_TOTAL_LENGTH)},
                                     {Packet("Ping", "0x00000001", {}),
                                      Packet("Pong", "0x00000002", {IntField("a", "signed int", "4")})})));
    // A Windows UDP design with 8-byte type and size, a 4 + 4 bit run in the header, and the
    // shared integer and string field lists as its two packets.
    designs.push_back(Design(
        "udp",
        Project("Dgram",
                {IntField("kind", "signed int64", "8", FIELD_PACKET_TYPE),
                 IntField("size", "unsigned int64", "8", FIELD_TOTAL_LENGTH), BitField("p", "4"),
                 BitField("q", "4")},
                {Packet("Ping", "0x00000001", EveryIntegerField()),
                 Packet("Pong", "0x00000002", EveryStringField())},
                PLATFORM_WINDOWS, PROTOCOL_UDP)));
    return designs;
}

// Rebuilds the whole list on each call and returns a copy of the first design whose label matches;
// an unknown label gives a default-constructed ProjectRecord.
ProjectRecord LoopbackDesign(std::string_view label)
{
    for (NamedDesign& design : LoopbackDesigns())
        if (design.label == label)
            return design.project;
    return {};
}

// Packet types run 1 to 4 in the order Texts, Numbers, Options, Empty. The header's TLV tags
// 0x0101 and 0x0102 are above 255, which the 2-byte tag type set below can hold.
ProjectRecord RichDesign(std::string_view name, int transport)
{
    ProjectRecord project = Project(
        name,
        {IntField("type", "unsigned short int", "2", FIELD_PACKET_TYPE),
         IntField("tl", "unsigned int", "4", FIELD_TOTAL_LENGTH),
         IntField("hl", "unsigned short int", "2", FIELD_HEADER_LENGTH), BitField("ver", "3"), BitField("flags", "5"),
         IntField("hn", "signed char", "1"), StringArray("hnames", "5", "3", "hn", ATTRIBUTE_VARIANT_LENGTH),
         IntField("hlen", "unsigned char", "1"),
         CharArray("hname", "7", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD_AND_ZERO, "hlen"),
         TlvField("htag", "char []", "10", "0x0101"), TlvField("hseq", "unsigned int", "4", "0x0102")},
        {Packet("Texts", "0x00000001", EveryStringField()), Packet("Numbers", "0x00000002", EveryIntegerField()),
         Packet("Options", "0x00000003",
                {IntField("id", "unsigned short int", "2"), TlvField("one", "unsigned char", "1", "0x01"),
                 TlvField("two", "signed short int", "2", "0x02"), TlvField("four", "unsigned int", "4", "0x03"),
                 TlvField("eight", "unsigned int64", "8", "0x04"), TlvField("text", "char []", "30", "0x05"),
                 TlvField("odd", "unsigned int", "3", "0x06")}),
         Packet("Empty", "0x00000004", {})},
        PLATFORM_UNIX, transport);
    // Tags and lengths both use unsigned short int.
    EnableTlv(project, "unsigned short int", "unsigned short int");
    return project;
}

// The bit run is 3 + 5 = 8 bits; symbol is a variable string and note one whose length is held in
// nlen.
ProjectRecord TypicalDesign()
{
    return Project("Typical",
                   {IntField("type", "unsigned short int", "2", FIELD_PACKET_TYPE),
                    IntField("tl", "unsigned int", "4", FIELD_TOTAL_LENGTH), IntField("seq", "unsigned int", "4")},
                   {Packet("Order", "0x00000001",
                           {IntField("id", "unsigned int", "4"), IntField("price", "signed int64", "8"),
                            IntField("qty", "unsigned short int", "2"), BitField("side", "3"), BitField("kind", "5"),
                            CharArray("symbol", "12", ATTRIBUTE_VARIANT_LENGTH), IntField("nlen", "unsigned char", "1"),
                            CharArray("note", "40", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD, "nlen")})});
}
