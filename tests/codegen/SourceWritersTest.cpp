/*
 * Builds small protocol designs, runs the generator on each, and checks either the error text the
 * design checks return or fragments of the generated C source and demonstration program. Generate
 * copies both generated texts out of the shared buffers right after generation. FunctionText cuts
 * one function's definition out of the source, so that an expected fragment is looked for only
 * inside the function that should hold it. TextCase rows feed a table test that expects some
 * pieces to be present and others absent. Every expected text uses the generator's CRLF line ends
 * and tab indents, so any whitespace change in a writer shows up here.
 */
#include "ApiGenerator.h"
#include "CodegenTestHelpers.h"
#include "SourceWriters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The two generated texts of one design, held as copies so they stay valid whatever later
// generations do to the shared buffers.
struct SourceTexts
{
    std::string source;
    std::string demo;
};

// The expectation records a failed generation but does not stop the test, so the texts are
// returned even then and the later checks on them fail too.
SourceTexts Generate(ProjectRecord project)
{
    EXPECT_EQ(GenerateProjectTexts(project), "");
    return {std::string(g_SourceBuffer.View()), std::string(g_DemoBuffer.View())};
}

// The text of the generated function whose head begins so (its definition,
// not its prototype), up to its closing brace.
std::string FunctionText(const std::string& source, const std::string& head)
{
    // Each occurrence of the head is tried in turn, because the same head also starts the
    // function's prototype, which comes earlier in the source.
    for (std::size_t begin = source.find(head); begin != std::string::npos; begin = source.find(head, begin + 1))
    {
        // A definition is the occurrence whose line is followed by a line holding only "{"; a
        // prototype's line ends in ";", so the compare fails and the search goes on. A head that
        // already ends in "\r\n{\r\n" (as in the send-frame test) finds its own CRLF here and
        // matches at once.
        std::size_t line = source.find("\r\n", begin);
        if (line == std::string::npos || source.compare(line, 5, "\r\n{\r\n") != 0)
            continue;
        // The first closing brace at the start of a line ends the function; inner braces are
        // indented by tabs, so they never match. The "+ 5" keeps the brace and its CRLF; with no
        // such brace, the rest of the source is returned.
        std::size_t end = source.find("\r\n}\r\n", begin);
        return source.substr(begin, end == std::string::npos ? std::string::npos : end + 5 - begin);
    }
    // No definition found: the empty string, which the tests assert against before searching in
    // it.
    return {};
}

// One Unix design named P with a single packet K of type value 0x00000001, so expected texts name
// P_K_send, parse_K, P_K_..._MAX_LEN and so on; TCP unless a transport is given.
ProjectRecord OnePacket(std::vector<FieldRecord> head, std::vector<FieldRecord> fields, int transport = PROTOCOL_TCP)
{
    return Project("P", std::move(head), {Packet("K", "0x00000001", std::move(fields))}, PLATFORM_UNIX, transport);
}

// One row of the table test: what labels the trace, and every piece of present must occur, and no
// piece of absent, in the chosen text.
struct TextCase
{
    const char* what;
    ProjectRecord project;
    // An empty function string makes the table test search the whole source.
    const char* function;  // head of the function to look in; "" for the whole source
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

}  // namespace

// The source opens with the system and support headers, the design's own header, then static
// prototypes of read_packet and of one parse function per packet, all before the first exported
// function.
TEST(SourceOpening, IncludesAndPrototypes)
{
    SourceTexts texts = Generate(Project("Chat", {}, {Packet("Login", "0x00000001", {})}));
    EXPECT_EQ(texts.source.substr(0, texts.source.find("int WINAPI")),
              "#include <stdio.h>\r\n#include <stdlib.h>\r\n#include <string.h>\r\n\r\n#include \"wendrel_socket.h\"\r\n"
              "#include \"wendrel_util.h\"\r\n\r\n#include \"Chat_api.h\"\r\n\r\n"
              "static int read_packet(Chat_trans *trans, Chat_packet *pk, int timeout, int *body_len);\r\n\r\n"
              "static int parse_Login(Chat_trans *trans, Chat_packet *hpk, Chat_Login *pk, int body_len);\r\n\r\n");

    // A design without packets still gets read_packet's prototype and definition, but no parse
    // function and no send function; its blank lines stand where the parse prototypes would be.
    SourceTexts empty = Generate(Project("None", {IntField("t", "unsigned int", "4", FIELD_TOTAL_LENGTH)}, {}));
    EXPECT_NE(empty.source.find("int *body_len);\r\n\r\n\r\nstatic int read_packet("), std::string::npos);
    EXPECT_EQ(empty.source.find("parse_"), std::string::npos);
    EXPECT_EQ(empty.source.find("_send("), std::string::npos) << "no packet, no send function";
}

// The send function's frame: only the locals it uses, a buffer on the stack
// as long as the packet's longest message, blank lines of absent sections,
// the send.
TEST(SendFunctionWriter, FrameOfAPacketWithoutStringArrays)
{
    // A one-byte header field and a three-byte integer in the packet, with no string arrays.
    SourceTexts texts = Generate(OnePacket({IntField("a", "unsigned char", "1")}, {IntField("x", "unsigned int", "3")}));
    // The head carries the opening brace, so FunctionText matches the definition directly.
    std::string send = FunctionText(texts.source, "int WINAPI P_K_send(P_trans *trans, P_K *pk, int timeout)\r\n{\r\n");
    ASSERT_FALSE(send.empty());
    // Only the locals this design needs are declared, the buffer is on the stack, and the blank
    // lines of the sections this design lacks stay in the text.
    EXPECT_NE(send.find("{\r\n\tunsigned char dw1 = 0;\r\n\tint len = 0;\r\n\tint cur_bits = 0;\r\n"
                        "\tint result = 0;\r\n\r\n\tchar buf[5];\t//the longest message of the packet\r\n\r\n"
                        "\tassert(trans != NULL);\r\n\r\n\r\n\r\n\t//handle protocol head\r\n"),
              std::string::npos)
        << send;
    // An integer of size 3 keeps its place as zero bytes, written as such;
    // no section is written, so four blank lines stand before the send.
    EXPECT_NE(send.find("\t//handle protocol packet\r\n\tmemset((void *)&buf[cur_bits/8], 0, 3);\r\n"
                        "\tcur_bits += 3*8;\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\t//send data\r\n"),
              std::string::npos)
        << send;
    // The send passes cur_bits/8 bytes, the length the sections have added up, and a nonzero
    // result is returned to the caller as it is.
    EXPECT_NE(send.find("\tresult = wendrel_socket_send_all(trans->socket, buf, cur_bits/8, &len, timeout);\r\n\r\n"
                        "\tif(result != 0)\r\n\t\treturn result;\r\n\r\n\treturn 0;\r\n}\r\n"),
              std::string::npos);
    // None of these names may occur: they belong to sections (widths, loops, back-patches, heap
    // buffers) that this design does not have.
    for (const char* unused : {"dw2", "dw4", "dw8", "int i", "bit_offset", "header_len", "body_len", "malloc", "free("})
        EXPECT_EQ(send.find(unused), std::string::npos) << unused;
}

// The packet type and length sections of a header [type 2][hl 1][tl 8 bits].
TEST(SendFunctionWriter, BackPatchSectionsWalkToTheirField)
{
    // Header layout: packet type in bytes 0 and 1, header length in byte 2, total length as the 8
    // bits after them.
    ProjectRecord project = OnePacket({IntField("pt", "unsigned short int", "2", FIELD_PACKET_TYPE),
                                       IntField("hl", "unsigned char", "1", FIELD_HEADER_LENGTH),
                                       BitField("tl", "8", FIELD_TOTAL_LENGTH)},
                                      {IntField("x", "unsigned char", "1")});
    std::string send = FunctionText(Generate(project).source, "int WINAPI P_K_send(");
    // Each back-patch restarts bit_offset at 0 and adds the size of every field before its own:
    // the header length lands at 2*8 = 16 bits, the total length at 16 + 1*8 = 24 bits. The packet
    // type is written from the constant P_K in network order, and the total length from cur_bits/8
    // once the whole message is in the buffer.
    EXPECT_NE(send.find("\t//assign packet type\r\n\tdw2 = htons(P_K);\r\n\tmemcpy((void *)&buf[bit_offset/8], &dw2, 2);"
                        "\r\n\r\n\t//assign packet header length\r\n\tbit_offset = 0;\r\n\tbit_offset += 2*8;\r\n"
                        "\tdw1 = header_len;\r\n\tmemcpy((void *)&buf[bit_offset/8], &dw1, 1);\r\n\r\n\r\n"
                        "\t//assign packet total length\r\n\tbit_offset = 0;\r\n\tbit_offset += 2*8;\r\n"
                        "\tbit_offset += 1*8;\r\n\twendrel_set_bits(buf, bit_offset, 8, cur_bits/8);\r\n\r\n"
                        "\t//send data\r\n"),
              std::string::npos)
        << send;
    // Integer role fields are written once, by their sections; a bit role
    // field is packed with its run and then set.
    EXPECT_NE(send.find("\t//handle protocol head\r\n\tcur_bits += 2*8;\t//written below\r\n\r\n\r\n"
                        "\tcur_bits += 1*8;\t//written below\r\n\r\n\r\n\tbuf[cur_bits/8] = (char)(((unsigned int)pk->head.tl"),
              std::string::npos)
        << send;
    // The caller's pt member is never read: the type always comes from the packet's own constant.
    EXPECT_EQ(send.find("pk->head.pt"), std::string::npos);
}

// Role fields of 3, 5, 6 and 7 bytes get their value, most significant byte
// first. A role field that could take no value, a string, is refused.
TEST(SendFunctionWriter, BackPatchesEveryIntegerSizeMostSignificantByteFirst)
{
    // A role field's size and the text its back-patch must contain.
    struct Case
    {
        const char* size;
        const char* text;
    };
    // A size of n bytes puts its first byte at shift (n-1)*8 and its last unshifted at offset n-1:
    // 3 bytes shift by 16, 8, 0; 5 bytes start at 32, 7 bytes at 48, and 6 bytes end at
    // buf[bit_offset/8+5].
    const Case cases[] = {
        {"3", "\tbuf[bit_offset/8] = (char)((wendrel_uint64_t)(body_len) >> 16);\r\n"
              "\tbuf[bit_offset/8+1] = (char)((wendrel_uint64_t)(body_len) >> 8);\r\n"
              "\tbuf[bit_offset/8+2] = (char)((wendrel_uint64_t)(body_len));\r\n\r\n"},
        {"5", "\tbuf[bit_offset/8] = (char)((wendrel_uint64_t)(body_len) >> 32);\r\n"},
        {"6", "\tbuf[bit_offset/8+5] = (char)((wendrel_uint64_t)(body_len));\r\n\r\n"},
        {"7", "\tbuf[bit_offset/8] = (char)((wendrel_uint64_t)(body_len) >> 48);\r\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        // The body length follows a one-byte packet type, so each back-patch starts at bit 1*8.
        ProjectRecord project = OnePacket({IntField("t", "unsigned char", "1", FIELD_PACKET_TYPE),
                                           IntField("bl", "wendrel_uint64_t", c.size, FIELD_BODY_LENGTH)},
                                          {IntField("x", "unsigned int", "4")});
        // The field is generated with this data type name, whatever IntField was given.
        project.head[1].datatype = "unsigned int64";
        std::string send = FunctionText(Generate(project).source, "int WINAPI P_K_send(");
        EXPECT_NE(send.find("\t//assign packet body length\r\n\tbit_offset = 0;\r\n\tbit_offset += 1*8;\r\n"),
                  std::string::npos)
            << send;
        EXPECT_NE(send.find(c.text), std::string::npos) << send;
    }
    // Here the field made body length at the next line is a character array in the header, and the
    // packet has no fields of its own.
    ProjectRecord strings = OnePacket({IntField("t", "unsigned char", "1", FIELD_PACKET_TYPE),
                                       CharArray("bl", "4"), IntField("x", "unsigned char", "1")},
                                      {});
    strings.head[1].type = FIELD_BODY_LENGTH;
    // The whole return value is the one error line, CRLF ended; nothing else is produced.
    EXPECT_EQ(GenerateProjectTexts(strings),
              "Error:the \"body length\" field's data type is not integer,please redesign your protocol!\r\n");
}

// A failed check returns at once: nothing was sent. A buffer on the heap,
// for a design whose longest message is very large, is freed first.
TEST(SendFunctionWriter, ChecksReturnBeforeAnythingIsSent)
{
    // The same four-byte body length heads both designs of this test.
    const FieldRecord bodyLength = IntField("bl", "unsigned int", "4", FIELD_BODY_LENGTH);
    // Two signed one-byte counts: zs is counted by n, and rz is counted by n with its unit length
    // taken from l and a closing zero byte.
    ProjectRecord project = OnePacket({bodyLength}, {IntField("n", "signed char", "1"),
                                                     IntField("l", "signed char", "1"),
                                           StringArray("zs", "4", "3", "n", ATTRIBUTE_VARIANT_LENGTH),
                                           StringArray("rz", "4", "3", "n", ATTRIBUTE_VARIANT_LENGTH,
                                                       VARIANT_RELATED_FIELD_AND_ZERO, "l")});
    std::string send = FunctionText(Generate(project).source, "int WINAPI P_K_send(");
    // Both array pointers are asserted before any check of their contents.
    EXPECT_NE(send.find("\tassert(pk->zs!=NULL);\r\n\tassert(pk->rz!=NULL);\r\n"), std::string::npos) << send;
    // The count is converted to wendrel_uint64_t before the comparison, so a negative signed char
    // such as -1 becomes 2^64-1, exceeds the maximum and is refused with -1. Each unit's strlen is
    // checked before it is copied.
    EXPECT_NE(send.find("\tif((wendrel_uint64_t)pk->n > P_K_ZS_MAX_COUNT)\r\n\t\treturn -1;\r\n"
                        "\tfor(len = 0, i = 0; i < pk->n; i++){\r\n"
                        "\t\tif(strlen(pk->zs+len) > P_K_ZS_MAX_UNIT_LEN)\r\n\t\t\treturn -1;\r\n"
                        "\t\tstrcpy((char *)&buf[cur_bits/8], pk->zs+len);\r\n"),
              std::string::npos)
        << send;
    // Variant 2 writes its closing 0 byte itself: the buffer is not cleared.
    EXPECT_NE(send.find("\tif((wendrel_uint64_t)pk->l > P_K_RZ_MAX_UNIT_LEN)\r\n\t\treturn -1;\r\n"
                        "\tmemcpy((void *)&buf[cur_bits/8], pk->rz, pk->n*pk->l);\r\n\tcur_bits += pk->n*pk->l*8;\r\n"
                        "\tbuf[cur_bits/8] = 0;\r\n\tcur_bits += 1*8;\r\n"),
              std::string::npos)
        << send;
    // No section clears the buffer, so every byte sent must be written by its own section.
    EXPECT_EQ(send.find("memset(buf"), std::string::npos);

    // A design whose longest message is large enough that the send function takes its buffer from
    // the heap.
    ProjectRecord large = OnePacket({bodyLength}, {IntField("n", "unsigned short int", "2"),
                                         StringArray("zs", "1000", "100", "n", ATTRIBUTE_VARIANT_LENGTH)});
    std::string heap = FunctionText(Generate(large).source, "int WINAPI P_K_send(");
    EXPECT_NE(heap.find("\tchar *buf = NULL;\r\n"), std::string::npos) << heap;
    // A failed allocation returns ENOMEM before anything is written or sent.
    EXPECT_NE(heap.find("\tbuf = (char *)malloc(100107);\r\n\tif(buf == NULL)\r\n\t\treturn ENOMEM;\r\n"),
              std::string::npos)
        << heap;
    // Each early return from a check frees the heap buffer first.
    EXPECT_NE(heap.find("\t\tif(strlen(pk->zs+len) > P_K_ZS_MAX_UNIT_LEN){\r\n\t\t\tfree(buf);\r\n"
                        "\t\t\treturn -1;\r\n\t\t}\r\n"),
              std::string::npos);
    // The buffer is freed right after the send and before its result is tested, so both outcomes
    // release it.
    EXPECT_NE(heap.find("&len, timeout);\r\n\r\n\tfree(buf);\r\n\r\n\tif(result != 0)"), std::string::npos);
}

// Integers wider on the wire than their member, and bit runs that do not
// fill whole bytes, would overrun what holds them: the checks refuse them,
// so nothing of them is generated.
TEST(SendFunctionWriter, WiderSizesAreRefused)
{
    // The closing words every error line shares.
    const std::string redesign = ",please redesign your protocol!\r\n";
    struct Case
    {
        const char* what;
        ProjectRecord project;
        std::string message;
    };
    // A size past its data type, 9 bytes for a four-byte type, and a lone 20-bit run that is none
    // of 8, 16 or 32 bits are each refused with the message that names the field and where it
    // stands.
    const Case cases[] = {
        {"a header integer wider than its type", OnePacket({IntField("big", "unsigned char", "100")}, {}),
         "Error:the size of field big in header fields should be from 1 to the size of its data type" + redesign},
        {"a packet integer wider than its type", OnePacket({}, {IntField("w", "unsigned short int", "8")}),
         "Error:the size of field w in the packet K should be from 1 to the size of its data type" + redesign},
        {"an integer of 9 bytes", OnePacket({}, {IntField("x", "unsigned int", "9")}),
         "Error:the size of field x in the packet K should be from 1 to the size of its data type" + redesign},
        {"a bit field of 20 bits alone", OnePacket({}, {BitField("b", "20")}),
         "Error:the max length count of field b in the packet K and its neighbor fields is not right,the right max "
         "length count should be 8, 16 or 32" + redesign},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The error text is the entire return value.
        EXPECT_EQ(GenerateProjectTexts(c.project), c.message);
    }
}

// A run of bit fields is assembled with shifts and masks and stored whole.
// Every run fills whole bytes: one that would leave a byte's bits to the next
// field is refused.
TEST(SendFunctionWriter, BitRunsAreStoredAsWholeBytes)
{
    // A 3-bit and a 13-bit field make one 16-bit run.
    std::string aligned = FunctionText(
        Generate(OnePacket({IntField("a", "unsigned char", "1")}, {BitField("x", "3"), BitField("y", "13")})).source,
        "int WINAPI P_K_send(");
    // x takes the top 3 bits of the first byte (shifted left by 8-3 = 5), y's top 13-8 = 5 bits
    // fill the rest of it and its low 8 bits the second byte. For x = 5 and y = 0x1234: first byte
    // 0xA0|0x12 = 0xB2, second 0x34, then cur_bits grows by 16.
    EXPECT_NE(aligned.find("\tbuf[cur_bits/8] = (char)(((unsigned int)pk->x & 0x7u) << 5 | "
                           "((unsigned int)pk->y & 0x1fffu) >> 8);\r\n"
                           "\tbuf[cur_bits/8+1] = (char)(((unsigned int)pk->y & 0x1fffu));\r\n\tcur_bits += 16;\r\n"),
              std::string::npos)
        << aligned;
    // The run is stored by byte assignments alone, without clearing the buffer or calling the bit
    // helper.
    EXPECT_EQ(aligned.find("memset(buf"), std::string::npos);
    EXPECT_EQ(aligned.find("wendrel_set_bits"), std::string::npos);

    // The header's only bit field makes a 4-bit run of its own, which is refused even though the
    // packet's 4-bit field comes after the one-byte field; the error names h in the header.
    ProjectRecord inside = OnePacket({BitField("h", "4")}, {IntField("a", "unsigned char", "1"), BitField("x", "4")});
    EXPECT_EQ(GenerateProjectTexts(inside),
              "Error:the max length count of field h in header fields and its neighbor fields is not right,the right "
              "max length count should be 8, 16 or 32,please redesign your protocol!\r\n");
}

TEST(SourceWriters, TextOfEachKind)
{
    // Header length and body length fields, with two TLV fields: a three-byte integer and a
    // character array of 9.
    ProjectRecord tlv = OnePacket({IntField("hl", "unsigned char", "1", FIELD_HEADER_LENGTH),
                                   IntField("bl", "unsigned char", "1", FIELD_BODY_LENGTH)},
                                  {TlvField("odd", "unsigned int", "3", "0x01"), TlvField("t", "char []", "9", "0x02")});
    // The TLV setting: its first type is the one the parse function declares its tag as.
    EnableTlv(tlv, "unsigned short int", "unsigned char");
    // Notable rows: a 2-byte integer and an 8-byte array share one room check of 2+8 = 10 bytes; a
    // variant-0 string is searched with memchr over the smaller of the bytes left and its maximum
    // plus one, so a missing terminator in that range is refused; a UDP datagram larger than the
    // biggest message, or not exactly header plus body, is refused.
    const TextCase cases[] = {
        {"no TLV setting: no tag anywhere",
         OnePacket({IntField("t", "unsigned int", "4", FIELD_TOTAL_LENGTH)}, {IntField("x", "unsigned int", "4")}),
         "", {}, {" tag;"}},
        {"TLV setting: the tag where a TLV loop reads it", tlv, "static int parse_K(P_trans",
         {"\tint cur_bits = 0;\r\n\tunsigned short int tag;\r\n\r\n"}, {"int i", "int len"}},
        {"a TLV integer of size 3 is skipped as the encoder leaves it: no value, no cursor", tlv,
         "static int parse_K(P_trans",
         {"\t\t\tcur_bits += 1*8;\r\n\r\n\t\t\tbreak;\r\n\t\tcase P_K_T_TAG:\r\n"}, {"cur_bits += 3*8"}},
        {"a TLV value's length is checked before its copy and the copy is terminated", tlv,
         "static int parse_K(P_trans",
         {"\t\t\tif((wendrel_uint64_t)pk->t.length > P_K_T_MAX_LEN)\r\n\t\t\t\treturn -1;\r\n"
          "\t\t\tif(cur_bits/8+(int)pk->t.length > body_len)\r\n\t\t\t\treturn -1;\r\n"
          "\t\t\tmemcpy(pk->t.value.buff, (void *)&hpk->pk_body[cur_bits/8], pk->t.length);\r\n"
          "\t\t\tpk->t.value.buff[pk->t.length] = 0;\r\n"},
         {}},
        {"the sender checks the caller's TLV length", tlv, "int WINAPI P_K_send(",
         {"\t\tif((wendrel_uint64_t)pk->t.length > P_K_T_MAX_LEN)\r\n\t\t\treturn -1;\r\n"}, {}},
        {"an integer of size 3 is read most significant byte first",
         OnePacket({IntField("t", "unsigned int", "4", FIELD_TOTAL_LENGTH)}, {IntField("x", "unsigned int", "3")}),
         "static int parse_K(P_trans",
         {"\tif(cur_bits/8+3 > body_len)\r\n\t\treturn -1;\r\n\t{\r\n"
          "\t\tconst unsigned char *bytes = (const unsigned char *)&hpk->pk_body[cur_bits/8];\r\n"
          "\t\tpk->x = ((wendrel_uint64_t)bytes[0] << 16) | ((wendrel_uint64_t)bytes[1] << 8) | "
          "((wendrel_uint64_t)bytes[2]);\r\n\t}\r\n\tcur_bits += 3*8;\r\n\r\n"},
         {}},
        {"a 2-byte integer and a fixed array: one room check covers both",
         OnePacket({IntField("t", "unsigned int", "4", FIELD_TOTAL_LENGTH)},
                   {IntField("a", "unsigned short int", "2"), CharArray("s", "8")}),
         "static int parse_K(P_trans",
         {"\tif(cur_bits/8+10 > body_len)\r\n\t\treturn -1;\r\n"
          "\tmemcpy(&pk->a, &hpk->pk_body[cur_bits/8], 2);\r\n\tpk->a = ntohs(pk->a);\r\n\tcur_bits += 2*8;\r\n"
          "\r\n\tmemcpy(pk->s, (void *)&hpk->pk_body[cur_bits/8], P_K_S_MAX_LEN);\r\n",
          "\tpk->s[P_K_S_MAX_LEN] = 0;\r\n"
          "\tif(strlen(pk->s) > P_K_S_MAX_LEN)\r\n\t\treturn -1;\r\n\tcur_bits += P_K_S_MAX_LEN*8;\r\n\r\n"
          "\tif(cur_bits/8 != body_len)",
          "\tif(cur_bits/8 != body_len){\r\n\t\t//invalid packet\r\n\t\treturn -1;\r\n\t}\r\n\r\n\treturn 0;\r\n}\r\n"},
         {}},
        {"a variant-0 string is found within the bytes left and measured once",
         OnePacket({IntField("t", "unsigned int", "4", FIELD_TOTAL_LENGTH)},
                   {CharArray("s", "8", ATTRIBUTE_VARIANT_LENGTH)}),
         "static int parse_K(P_trans",
         {"\ttext_end = (const char *)memchr(&hpk->pk_body[cur_bits/8], 0, body_len-cur_bits/8 < P_K_S_MAX_LEN+1 ? "
          "body_len-cur_bits/8 : P_K_S_MAX_LEN+1);\r\n\tif(text_end == NULL)\r\n\t\treturn -1;\r\n"
          "\ttext_len = (int)(text_end-(char *)&(hpk->pk_body[cur_bits/8]));\r\n"
          "\tmemcpy(pk->s, (char *)&(hpk->pk_body[cur_bits/8]), text_len+1);\r\n\tcur_bits += text_len*8+1*8;\r\n"},
         {"strlen", "strcpy"}},
        {"a bit run reads its bytes with shifts and masks",
         OnePacket({IntField("t", "unsigned int", "4", FIELD_TOTAL_LENGTH)}, {BitField("x", "4"), BitField("y", "12")}),
         "static int parse_K(P_trans",
         {"\tif((cur_bits+16)/8 > body_len)\r\n\t\treturn -1;\r\n\t{\r\n"
          "\t\tconst unsigned char *bits = (const unsigned char *)&hpk->pk_body[cur_bits/8];\r\n"
          "\t\tpk->x = ((unsigned int)bits[0] >> 4) & 0xfu;\r\n"
          "\t\tpk->y = (((unsigned int)bits[0] << 8) | (unsigned int)bits[1]) & 0xfffu;\r\n\t}\r\n"
          "\tcur_bits += 16;\r\n"},
         {"wendrel_get_bits"}},
        {"a fixed header with bit fields is received as its packed bytes",
         OnePacket({IntField("a", "unsigned char", "1"), BitField("b", "4"), BitField("c", "4")},
                   {IntField("x", "unsigned int", "4")}),
         "static int read_packet(P_trans",
         {"\tresult = wendrel_socket_recv_all(trans->socket, buf, 2, &len, timeout);\r\n",
          "\t*body_len = 4;\r\n"},
         {"buf+cur_bits/8"}},
        {"a single fixed packet's body is its packed bytes",
         OnePacket({IntField("a", "unsigned char", "1")}, {BitField("x", "12"), BitField("y", "4")}),
         "static int read_packet(P_trans", {"\t*body_len = 2;\r\n"}, {}},
        {"a header string array's count is checked before it is received",
         OnePacket({IntField("tl", "unsigned int", "4", FIELD_TOTAL_LENGTH), IntField("n", "unsigned char", "1"),
                    StringArray("a", "3", "2", "n")},
                   {}),
         "static int read_packet(P_trans",
         {"\tif((wendrel_uint64_t)pk->pk_head.n > P_HEAD_A_MAX_COUNT)\r\n\t\treturn -1;\r\n"
          "\tpk->pk_head.a = (char *)malloc("},
         {}},
        {"UDP compares the datagram with the largest message and receives nothing else",
         OnePacket({IntField("tl", "unsigned short int", "2", FIELD_TOTAL_LENGTH)}, {CharArray("s", "4")},
                   PROTOCOL_UDP),
         "static int read_packet(P_trans",
         {"\tchar buf[65536];\r\n",
          "\tif(result != 0)\r\n\t\treturn result;\r\n\tif(len > P_MAX_PK_SIZE)\r\n\t\treturn -1;\r\n"
          "\tbuf_len = len;\r\n",
          "\tif(cur_bits/8+*body_len != buf_len)\r\n\t\treturn -1;\r\n"
          "\tmemcpy(pk->pk_body, buf+cur_bits/8, *body_len);\r\n"},
         {"wendrel_socket_recv_all"}},
        {"a header length before the total length: the body is received, not copied",
         OnePacket({IntField("hl", "unsigned char", "1", FIELD_HEADER_LENGTH),
                    IntField("tl", "unsigned int", "4", FIELD_TOTAL_LENGTH)},
                   {IntField("x", "unsigned int", "4")}),
         "static int read_packet(P_trans",
         {"\tif(*body_len != 0){\r\n\t\tresult = wendrel_socket_recv_all(trans->socket, pk->pk_body, *body_len, "
          "&len, timeout);\r\n"},
         {"memcpy(pk->pk_body"}},
    };
    // Each row is generated afresh, so rows sharing the tlv design each get their own texts.
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string source = Generate(c.project).source;
        // The first character of the head chooses between one function and the whole source.
        std::string text = *c.function ? FunctionText(source, c.function) : source;
        // Without this, a function that was not found would pass every absent check on an empty
        // text.
        ASSERT_FALSE(text.empty());
        for (const std::string& piece : c.present)
            EXPECT_NE(text.find(piece), std::string::npos) << piece << "\nin:\n" << text;
        for (const std::string& piece : c.absent)
            EXPECT_EQ(text.find(piece), std::string::npos) << piece << "\nin:\n" << text;
    }
}

TEST(DispatcherWriter, SwitchesOnThePacketType)
{
    // A one-byte packet type and body length, with two empty packets.
    ProjectRecord project = Project("P", {IntField("t", "unsigned char", "1", FIELD_PACKET_TYPE),
                                          IntField("bl", "unsigned char", "1", FIELD_BODY_LENGTH)},
                                    {Packet("login", "0x00000001", {}), Packet("logout", "0x00000002", {})});
    std::string text = FunctionText(Generate(project).source, "int WINAPI P_read_packet(");
    // read_packet's failure is returned as it is; each case copies the header into the union,
    // records the type and returns its parse function's result.
    EXPECT_NE(text.find("\tresult = read_packet(trans, &pk, timeout, &body_len);\r\n\tif(result != 0)\r\n\t\treturn "
                        "result;\r\n\r\n\tswitch(pk.pk_head.t){\r\n\tcase P_LOGIN:\r\n\t\tupk->login.head = pk.pk_head;"
                        "\r\n\t\tupk->t = pk.pk_head.t;\r\n\t\treturn parse_login(trans, &pk, &(upk->login), body_len);"
                        "\r\n\t\tbreak;\r\n\tcase P_LOGOUT:\r\n"),
              std::string::npos)
        << text;
    // A type that matches no packet leaves the switch and the function returns 0.
    EXPECT_NE(text.find("\tdefault:\r\n\t\tbreak;\r\n\t}\r\n\r\n\treturn 0;\r\n}\r\n"), std::string::npos);
}

// What a failed receive or parse allocated is released: the header's arrays
// when read_packet fails or no packet takes the message, the packet's when
// its parse fails.
TEST(DispatcherWriter, ReleasesArraysOfFailedReceives)
{
    // The header has a string array h counted by n, and packet A a string array b counted by m, so
    // both levels allocate.
    ProjectRecord project = Project("P", {IntField("t", "unsigned char", "1", FIELD_PACKET_TYPE),
                                          IntField("tl", "unsigned int", "4", FIELD_TOTAL_LENGTH),
                                          IntField("n", "unsigned char", "1"), StringArray("h", "2", "2", "n")},
                                    {Packet("A", "0x00000001", {IntField("m", "unsigned char", "1"),
                                                                StringArray("b", "2", "2", "m")})});
    std::string source = Generate(project).source;
    std::string text = FunctionText(source, "int WINAPI P_read_packet(");
    // When read_packet fails, the header's array is freed before its result is returned.
    EXPECT_NE(text.find("\tif(result != 0){\r\n\t\tfree(pk.pk_head.h);\r\n\t\treturn result;\r\n\t}\r\n"),
              std::string::npos)
        << text;
    // When the parse fails, both the header's copy and the packet's array are freed and their
    // pointers set to NULL, and the failure is still returned.
    EXPECT_NE(text.find("\t\tresult = parse_A(trans, &pk, &(upk->A), body_len);\r\n\t\tif(result != 0){\r\n"
                        "\t\t\tfree(upk->A.head.h);\r\n\t\t\tupk->A.head.h = NULL;\r\n\t\t\tfree(upk->A.b);\r\n"
                        "\t\t\tupk->A.b = NULL;\r\n\t\t}\r\n\t\treturn result;\r\n"),
              std::string::npos);
    // A message no packet takes frees the header's array in the default case.
    EXPECT_NE(text.find("\tdefault:\r\n\t\tfree(pk.pk_head.h);\r\n\t\tbreak;\r\n"), std::string::npos);
    // The parse function clears b, so a parse that fails before allocating it leaves nothing for
    // the free above to release wrongly.
    EXPECT_NE(FunctionText(source, "static int parse_A(").find("\tpk->b = NULL;\r\n"), std::string::npos);
}

// With a packet-type field, a packet without a type value could never be
// dispatched to: the checks refuse it, and nothing is generated.
TEST(DispatcherWriter, PacketWithoutATypeValueIsRefused)
{
    // One packet has a type value and the other has none, with a packet-type field in the header.
    ProjectRecord project = Project("P", {IntField("t", "unsigned char", "1", FIELD_PACKET_TYPE),
                                          IntField("bl", "unsigned char", "1", FIELD_BODY_LENGTH)},
                                    {Packet("Typed", "0x00000001", {}), Packet("Untyped", "", {})});
    // The error names the untyped packet and nothing is generated.
    EXPECT_EQ(GenerateProjectTexts(project),
              "Error:the packet type of packet Untyped is empty,please redesign your protocol!\r\n");
}

TEST(PrintFunctionWriter, PrintsEveryMemberWhole)
{
    // Fields of every printed kind: unsigned and signed 64-bit integers, a fixed-unit string array
    // and a string array whose unit length comes from l.
    ProjectRecord project = OnePacket({IntField("seq", "unsigned int", "4", FIELD_BODY_LENGTH),
                                       IntField("big", "signed int64", "8")},
                                      {IntField("n", "unsigned char", "1"), StringArray("f", "4", "2", "n"),
                                       IntField("l", "unsigned char", "1"),
                                       StringArray("r", "4", "2", "n", ATTRIBUTE_VARIANT_LENGTH,
                                                   VARIANT_RELATED_FIELD, "l"),
                                       IntField("u", "unsigned int64", "8")});
    std::string source = Generate(project).source;
    std::string head = FunctionText(source, "void WINAPI P_print_head(P_head *head)\r\n");
    // Only string arrays need locals.
    EXPECT_EQ(head, "void WINAPI P_print_head(P_head *head)\r\n{\r\n"
                    "\r\n\tprintf(\"DDD:head.seq is %d\\n\", head->seq);\r\n"
                    "\tprintf(\"DDD:head.big is %lld\\n\", (long long)head->big);\r\n}\r\n");
    std::string packet = FunctionText(source, "void WINAPI P_print_K(P_K *pk)\r\n");
    // A fixed unit is printed with precision P_K_F_MAX_UNIT_LEN, so a unit filled to its end
    // without a terminator is still bounded.
    EXPECT_NE(packet.find("\t\tprintf(\"DDD:pk.f[%d] is %.*s\\n\", i, P_K_F_MAX_UNIT_LEN, pk->f+i*P_K_F_MAX_UNIT_LEN);"),
              std::string::npos)
        << packet;
    // A variable unit is copied into temp, cleared first so the copy is terminated, with its
    // length capped at sizeof(temp)-1 and nothing copied for a length of 0.
    EXPECT_NE(packet.find("\t\tmemset(temp, 0, sizeof(temp));\r\n\t\tlen = pk->l;\r\n"
                          "\t\tif(len > (int)sizeof(temp)-1)\r\n\t\t\tlen = sizeof(temp)-1;\r\n\t\tif(len > 0)\r\n"
                          "\t\t\tstrncpy(temp, pk->r+i*pk->l, len);\r\n"
                          "\t\tprintf(\"DDD:pk.r[%d] is %s\\n\", i, temp);\r\n"),
              std::string::npos);
    // 64-bit members are cast to the type their printf conversion names.
    EXPECT_NE(packet.find("\tprintf(\"DDD:pk.u is %llu\\n\", (unsigned long long)pk->u);\r\n"), std::string::npos);
}

TEST(DemoProgramWriter, TargetsAndTransports)
{
    // A Windows UDP design: the demonstration binds a socket to the loopback address, accepts
    // nothing, sets the destination and waits before its send loop.
    SourceTexts udp = Generate(Project("U", {IntField("tl", "unsigned short int", "2", FIELD_TOTAL_LENGTH)},
                                       {Packet("A", "0x00000001", {})}, PLATFORM_WINDOWS, PROTOCOL_UDP));
    EXPECT_NE(udp.demo.find("\tresult = wendrel_socket_create_and_bind_udp_socket(&conn.socket, \"127.0.0.1\", 4321);"),
              std::string::npos);
    EXPECT_EQ(udp.demo.find("accept("), std::string::npos);
    EXPECT_NE(udp.demo.find("\tstrcpy(conn.dest_ip, \"127.0.0.1\");\r\n\tconn.dest_port = 4321;\r\n\r\n"
                            "\twendrel_sleep(1000);\r\n\r\n\r\n\twhile(1){\r\n"),
              std::string::npos)
        << udp.demo;
    // The Windows server thread uses the __stdcall signature.
    EXPECT_NE(udp.demo.find("unsigned int __stdcall server_thread_func( void * param )\r\n"), std::string::npos);

    // A Unix TCP design without packets: a short sleep before the connect, and a send loop with
    // nothing in it.
    SourceTexts tcp = Generate(Project("T", {IntField("tl", "unsigned short int", "2", FIELD_TOTAL_LENGTH)}, {}));
    EXPECT_NE(tcp.demo.find("\t}\r\n\r\n\twendrel_sleep(1);\r\n\r\n\tresult = wendrel_connect(conn.socket, "
                            "\"127.0.0.1\",4321);\r\n"),
              std::string::npos)
        << tcp.demo;
    EXPECT_NE(tcp.demo.find("\r\n\twhile(1){\r\n\t}\r\n}\r\n"), std::string::npos) << "empty send loop";
    // A message that cannot be framed closes the connection: the stream is out of step.
    EXPECT_NE(tcp.demo.find("\t\t\tprintf(\"read_packet stat is %d!\\n\", result);\r\n"
                            "\t\t\tif(result == T_FRAMING_ERROR){\r\n#ifdef _WIN32\r\n\t\t\t\tclosesocket(conn.socket);\r\n"
                            "#else\r\n\t\t\t\tclose(conn.socket);\r\n#endif\r\n"
                            "\t\t\t\treturn 0;\r\n\t\t\t}\r\n\t\t\tcontinue;\r\n"),
              std::string::npos)
        << tcp.demo;
    EXPECT_NE(udp.demo.find("\t\t\t\tclosesocket(conn.socket);\r\n"), std::string::npos);
    // Only the support library's listed names; accept's length as the target types it.
    EXPECT_EQ(tcp.demo.find("WENDREL_ERR"), std::string::npos);
    EXPECT_NE(tcp.demo.find("\tsocklen_t\tsize = sizeof(addr);\r\n"), std::string::npos);
    SourceTexts windowsTcp = Generate(Project("W", {IntField("tl", "unsigned short int", "2", FIELD_TOTAL_LENGTH)}, {},
                                              PLATFORM_WINDOWS));
    EXPECT_NE(windowsTcp.demo.find("\tint\t\tsize = sizeof(addr);\r\n"), std::string::npos);
}

// The sample arrays are large enough for every "a" with its terminator and
// are released after each send; received arrays after they are printed.
TEST(DemoProgramWriter, SampleArraysAreSizedAndReleased)
{
    // One packet with a string array s of units of length 1, counted by n.
    SourceTexts texts = Generate(Project("D", {IntField("t", "unsigned char", "1", FIELD_PACKET_TYPE),
                                               IntField("bl", "unsigned char", "1", FIELD_BODY_LENGTH)},
                                         {Packet("A", "0x00000001", {IntField("n", "unsigned char", "1"),
                                                                     StringArray("s", "1", "3", "n")})}));
    // The allocation is n*(unit+1)+1: for n = 3 and unit 1 that is 7 bytes, and the last strcpy at
    // offset 2 writes "a" and its terminator into bytes 2 and 3, inside it. The array is freed
    // right after the send, whatever the send returned.
    EXPECT_NE(texts.demo.find("\t\tA.s = (char *)malloc(A.n*(D_A_S_MAX_UNIT_LEN+1)+1);\r\n"
                              "\t\tfor(i = 0; i < A.n; i++){\r\n\t\t\tstrcpy(A.s+i*D_A_S_MAX_UNIT_LEN, \"a\");\r\n"
                              "\t\t}\r\n\r\n\t\tresult = D_A_send(&conn,&A, 30);\r\n\t\tfree(A.s);\r\n"),
              std::string::npos)
        << texts.demo;
    // A received array is freed after its packet is printed, before the case ends.
    EXPECT_NE(texts.demo.find("\t\t\tD_print_A(&upk.A);\r\n\t\t\tprintf(\"---------------------------------------------->"
                              "\\n\");\r\n\t\t\tfree(upk.A.s);\r\n\t\t\tbreak;\r\n"),
              std::string::npos);
}
