/*
 * Tests the text of the generated API header: one whole small project against a stored golden
 * file, plus checks of single pieces. Those pieces are CRLF line endings, the prologue on each
 * platform, where the framing error is placed, empty enumerations being left out, member types and
 * sizes, the transport struct for UDP and TCP, and a project without packets. The golden file is
 * read from LANTROVE_GOLDEN_DIR in binary mode so line endings compare exactly. One test also
 * checks UpperName.
 */
#include "ApiHeaderWriter.h"

#include "ApiGenerator.h"
#include "CodegenTestHelpers.h"
#include "GeneratedNames.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadGolden(const std::string& name)
{
    // A missing golden file gives an empty string, which the test reports.
    std::ifstream in(std::string(LANTROVE_GOLDEN_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Holds(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

}  // namespace

// The whole header of a small project, reviewed line by line; regenerate the
// file with LANTROVE_WRITE_GOLDEN=1 only after such a review.
TEST(ApiHeaderWriter, SmallProjectMatchesItsGoldenText)
{
    ProjectRecord project = SmallChatProject();
    std::string header = GenerateHeaderText(project);
    // With the variable set, the golden file is written from this header before being read, so the
    // comparison passes whatever the header holds.
    if (std::getenv("LANTROVE_WRITE_GOLDEN"))
        std::ofstream(std::string(LANTROVE_GOLDEN_DIR) + "/Chat_api.h", std::ios::binary) << header;
    std::string golden = ReadGolden("Chat_api.h");
    ASSERT_FALSE(golden.empty()) << "golden file missing";
    EXPECT_EQ(header, golden);
}

TEST(ApiHeaderWriter, EveryLineEndsWithCrLf)
{
    ProjectRecord project = SmallChatProject();
    std::string header = GenerateHeaderText(project);
    // Every '\n' must follow a '\r'; the i > 0 test makes a header starting with '\n' fail rather
    // than read before its start.
    for (std::size_t i = 0; i < header.size(); ++i)
    {
        if (header[i] != '\n')
            continue;
        ASSERT_TRUE(i > 0 && header[i - 1] == '\r') << "bare line feed at " << i;
    }
}

// The system's header comes first, so that a Unix design built for Windows
// keeps the system's words instead of redefining them.
TEST(ApiHeaderWriter, PrologueMakesTheWindowsWordsEmptyOnUnixOnly)
{
    ProjectRecord unix_project = Project("Msg", {}, {}, PLATFORM_UNIX);
    // rfind from position 0 matches only at position 0, so this checks that the header begins with
    // the whole prologue.
    EXPECT_EQ(GenerateHeaderText(unix_project).rfind("#ifndef MSG_API_H\r\n#define MSG_API_H\r\n\r\n"
                                                     "#ifdef _WIN32\r\n#include <winsock2.h>\r\n#endif\r\n\r\n"
                                                     "#ifndef WINAPI\r\n#define WINAPI \r\n#endif\r\n"
                                                     "#ifndef _declspec\r\n#define _declspec(dllexport) \r\n#endif\r\n"
                                                     "\r\n#include <assert.h>\r\n",
                                                     0),
              0u);
    ProjectRecord windows_project = Project("Msg", {}, {}, PLATFORM_WINDOWS);
    std::string windows_header = GenerateHeaderText(windows_project);
    EXPECT_EQ(windows_header.rfind("#ifndef MSG_API_H\r\n#define MSG_API_H\r\n\r\n#ifdef _WIN32\r\n"
                                   "#include <winsock2.h>\r\n#endif\r\n\r\n"
                                   "#if defined(_WIN32) && !defined(_MSC_VER) && !defined(_declspec)\r\n"
                                   "#define _declspec(x) __declspec(x)\r\n#endif\r\n\r\n#include <assert.h>\r\n",
                                   0),
              0u);
    // A Windows design leaves WINAPI to the system's header and never defines it.
    EXPECT_FALSE(Holds(windows_header, "#define WINAPI"));
}

// The framing error is defined beside the receive function and told apart
// from the other results in its comment.
TEST(ApiHeaderWriter, FramingErrorIsDefinedBesideTheReceiveFunction)
{
    ProjectRecord project = Project("Msg", {}, {}, PLATFORM_UNIX);
    std::string header = GenerateHeaderText(project);
    const std::string define = "#define MSG_FRAMING_ERROR (-2)\r\n";
    std::size_t at = header.find(define);
    ASSERT_NE(at, std::string::npos) << header;
    // The receive function's prototype must start right after the define, with nothing in between.
    EXPECT_EQ(header.find("_declspec(dllexport) int WINAPI Msg_read_packet("), at + define.size());
    // Searching back from the define finds the comment that names the possible results, above the
    // define.
    EXPECT_NE(header.rfind("//Msg_read_packet returns 0, a transport failure, ENOMEM, or -1", at), std::string::npos);
}

// An enumeration without enumerators would not compile: it is left out.
TEST(ApiHeaderWriter, EmptyEnumerationsAreLeftOut)
{
    struct Case { const char* label; ProjectRecord project; bool type_enum; bool tag_enum; };
    // A packet-type field and a body-length field in the head, and one packet A with no fields;
    // EnableTlv then sets the TLV types.
    ProjectRecord tags_without_fields = Project("T",
                                                {IntField("k", "unsigned char", "1", FIELD_PACKET_TYPE),
                                                 IntField("bl", "unsigned char", "1", FIELD_BODY_LENGTH)},
                                                {Packet("A", "0x00000001", {})});
    EnableTlv(tags_without_fields, "unsigned char", "unsigned char");
    // tagged is a copy of that design with one TLV field of tag 0x7 added to A.
    ProjectRecord tagged = tags_without_fields;
    tagged.packets[0].fields.push_back(TlvField("v", "unsigned char", "1", "0x7"));
    const Case cases[] = {
        {"a packet-type field and no packets",
         Project("T", {IntField("k", "unsigned char", "1", FIELD_PACKET_TYPE)}, {}), false, false},
        {"no packet-type field", Project("T", {}, {Packet("A", "0x00000001", {})}), false, false},
        {"TLV setting without TLV fields", tags_without_fields, true, false},
        {"TLV field", tagged, true, true},
    };
    for (Case c : cases)
    {
        SCOPED_TRACE(c.label);
        std::string header = GenerateHeaderText(c.project);
        // The type enumeration needs both a packet-type field and a packet; the tag enumeration
        // needs a TLV field, and TLV settings alone do not add it.
        EXPECT_EQ(Holds(header, "enum{\r\n\tT_A = 0x00000001,\r\n};\r\n\r\n"), c.type_enum);
        EXPECT_EQ(Holds(header, "//TLV type tag\r\nenum{\r\n\tT_A_V_TAG = 0x7,\r\n};\r\n\r\n"), c.tag_enum);
        EXPECT_FALSE(Holds(header, "enum{\r\n};"));
    }
}

TEST(ApiHeaderWriter, MembersFollowUnitAndDataType)
{
    ProjectRecord project =
        Project("Msg",
                {IntField("hn", "unsigned char", "1"), StringArray("names", "6", "2", "hn"),
                 IntField("big", "signed int64", "8"), BitField("flag", "8")},
                {Packet("Data", "", {IntField("big", "signed int64", "8"), IntField("ubig", "unsigned int64", "8"),
                                     CharArray("text", "4")})});
    std::string header = GenerateHeaderText(project);
    // A string array with a unit length and a count becomes a char pointer with MAX_UNIT_LEN and
    // MAX_COUNT defines and no MAX_LEN.
    EXPECT_TRUE(Holds(header, "\tchar * names;\r\n"));
    EXPECT_TRUE(Holds(header, "#define MSG_HEAD_NAMES_MAX_UNIT_LEN 6\r\n#define MSG_HEAD_NAMES_MAX_COUNT 2\r\n"));
    EXPECT_FALSE(Holds(header, "MSG_HEAD_NAMES_MAX_LEN"));
    // In the head, signed int64 is written as it stands and the bit field becomes unsigned int; in
    // a packet, both int64 types take the wendrel names and the char array gets MAX_LEN+1 chars.
    EXPECT_TRUE(Holds(header, "typedef struct Msg_head{\r\n\tunsigned char hn;\r\n\tchar * names;\r\n"
                              "\tsigned int64 big;\r\n\tunsigned int flag;\r\n}Msg_head;\r\n"));
    EXPECT_TRUE(Holds(header, "typedef struct Msg_Data{\r\n\tMsg_head head;\r\n\twendrel_int64_t big;\r\n"
                              "\twendrel_uint64_t ubig;\r\n\tchar text[MSG_DATA_TEXT_MAX_LEN+1];\r\n}Msg_Data;\r\n"));
}

TEST(ApiHeaderWriter, TransportHasAddressesForUdpOnly)
{
    ProjectRecord udp = Project("U", {}, {}, PLATFORM_UNIX, PROTOCOL_UDP);
    // UDP adds destination and source addresses and ports after the socket; TCP keeps the socket
    // alone.
    EXPECT_TRUE(Holds(GenerateHeaderText(udp),
                      "typedef struct U_trans{\r\n\twendrel_socket_t socket;\r\n\tchar dest_ip[256];//destination ip\r\n"
                      "\twendrel_port_t dest_port;//destination port\r\n\tchar src_ip[256];//source ip\r\n"
                      "\twendrel_port_t src_port;//source port\r\n}U_trans;\r\n"));
    ProjectRecord tcp = Project("U", {}, {}, PLATFORM_UNIX, PROTOCOL_TCP);
    EXPECT_TRUE(Holds(GenerateHeaderText(tcp), "typedef struct U_trans{\r\n\twendrel_socket_t socket;\r\n}U_trans;\r\n"));
}

TEST(ApiHeaderWriter, ProjectWithoutPacketsHasNoPacketPrototypes)
{
    ProjectRecord project = Project("Msg", {}, {});
    std::string header = GenerateHeaderText(project);
    // With no packets the union is empty, no send function is declared, and the header ends after
    // the print function of the head.
    EXPECT_TRUE(Holds(header, "typedef struct Msg_upacket{\r\n\tunion{\r\n\t};\r\n}Msg_upacket;\r\n\r\n\r\n"));
    EXPECT_FALSE(Holds(header, "_send("));
    EXPECT_TRUE(Holds(header, "_declspec(dllexport) void WINAPI Msg_print_head(Msg_head *head);\r\n\r\n\r\n"
                              "\r\n#ifdef __cplusplus\r\n}\r\n#endif\r\n\r\n#endif\r\n\r\n\r\n"));
}

TEST(GeneratedNames, UpperCasesLettersOnly)
{
    EXPECT_EQ(UpperName("Msg2x"), "MSG2X");
    // Digits, underscores and the non-ASCII byte stay as they are; only letters change.
    EXPECT_EQ(UpperName("a_z\xe9"), "A_Z\xe9");
}
