/*
 * Writes the C source of a loopback test program for a design, built against its generated API.
 * For each message the program fills a packet struct, sends it with the generated send function,
 * compares the bytes on the wire with the expected encoding, sends those bytes back raw and reads
 * them with the generated read function, checking every field. ListText turns one list of fields
 * and values into the fill statements, checks, static arrays and frees a message function needs,
 * and a TCP or UDP prelude supplies the transport helpers those functions call. Rejected values
 * must make send return -1, and malformed bytes must make read fail.
 */
#include "LoopbackDriver.h"

#include "ProtocolCodes.h"

#include <algorithm>
#include <cstdio>

namespace {

// The ULL suffix keeps any 64-bit value a valid unsigned literal in the generated C; e.g. 255
// becomes 0xffULL.
std::string Hex(std::uint64_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%llxULL", static_cast<unsigned long long>(value));
    return text;
}

// The type a member of that data type has, for casts.
std::string CType(std::string_view datatype)
{
    // Only the two 64-bit design types map to the support library's typedefs; any other datatype
    // is already a C type name and is used as written.
    if (datatype == "signed int64")
        return "wendrel_int64_t";
    if (datatype == "unsigned int64")
        return "wendrel_uint64_t";
    return std::string(datatype);
}

// Casting to the member's type keeps fill and check on the same type as the member.
std::string Cast(std::string_view datatype, std::uint64_t value) { return "(" + CType(datatype) + ")" + Hex(value); }

std::string Literal(const std::string& bytes)
{
    std::string text = "\"";
    for (unsigned char c : bytes)
    {
        // Only printable ASCII passes through; a quote or backslash would end or break the
        // literal, and a question mark could start a trigraph.
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '?')
        {
            text += static_cast<char>(c);
            continue;
        }
        char escape[8];
        // An octal escape stops after three digits, so the next character cannot extend it; e.g. a
        // newline becomes backslash 012.
        std::snprintf(escape, sizeof escape, "\\%03o", c);
        text += escape;
    }
    return text + "\"";
}

std::string ByteArray(const std::string& name, const std::string& bytes)
{
    std::string text = "\tstatic unsigned char " + name + "[] = {";
    // C forbids an empty initializer, so an empty byte string still yields one zero element.
    if (bytes.empty())
        text += "0";
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        // A new line starts before every 24th value, with commas only between values.
        text += (i % 24 == 0 ? "\n\t\t" : "") + std::to_string(static_cast<unsigned char>(bytes[i])) +
                (i + 1 < bytes.size() ? "," : "");
    }
    return text + "};\n";
}

long long Related(const std::vector<FieldRecord>& fields, const std::vector<FieldValue>& values,
                  std::string_view name)
{
    // The value of the named field in the same list, or 0 when no field has that name.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == name)
            return static_cast<long long>(values[i].number);
    return 0;
}

bool IsRelatedLength(const FieldRecord& field)
{
    // True for fields that are neither fixed length nor of the binary-zero variant; their length
    // comes from the field named in related_len.
    return field.attribute != ATTRIBUTE_FIX_LENGTH && field.variant != VARIANT_BINARY_ZERO;
}

// The memory a "char *" member points to, laid out as the send function reads it.
std::string ArrayMemory(const std::vector<FieldRecord>& fields, const std::vector<FieldValue>& values,
                        std::size_t i)
{
    const FieldRecord& field = fields[i];
    // Each element's length is the related field's value or the leading number of the size.
    long long length =
        IsRelatedLength(field) ? Related(fields, values, field.related_len) : LeadingNumber(field.size);
    std::string memory;
    for (const std::string& element : values[i].elements)
        memory += field.attribute != ATTRIBUTE_FIX_LENGTH && !IsRelatedLength(field) ? element + '\0'
                                                                                    : Padded(element, length);
    return memory;
}

// Writes the fill and the checks of one list of fields.
class ListText
{
public:
    // The project, fields and values are held by reference and must outlive the object; the role
    // values and the three name prefixes are copied.
    ListText(const ProjectRecord& project, const std::vector<FieldRecord>& fields,
             const std::vector<FieldValue>& values, const std::map<int, std::uint64_t>& roles, std::string sent,
             std::string received, std::string arrayPrefix)
        : m_project(project), m_fields(fields), m_values(values), m_roles(roles), m_sent(std::move(sent)),
          m_received(std::move(received)), m_arrayPrefix(std::move(arrayPrefix))
    {
    }

    // Outputs read by the message functions after Write: static array definitions, statements
    // filling the sent struct, CHECK lines and free calls for received pointers.
    std::string arrays, fill, checks, frees;

    void Write()
    {
        std::map<int, bool> roleSeen;
        for (std::size_t i = 0; i < m_fields.size(); ++i)
        {
            const FieldRecord& field = m_fields[i];
            // Only the first field of each role type takes the role value, and only when the
            // caller supplied one; the body gets no roles, so its fields are never patched.
            bool patched = field.type != FIELD_NORMAL_DATA && !roleSeen[field.type] && m_roles.count(field.type);
            roleSeen[field.type] = true;
            WriteField(i, patched);
        }
    }

private:
    // The doubled tab places each check inside the block that runs only after a successful read.
    void Check(const std::string& condition) { checks += "\t\tCHECK(what, " + condition + ");\n"; }

    void WriteField(std::size_t i, bool patched)
    {
        const FieldRecord& field = m_fields[i];
        const FieldValue& value = m_values[i];
        std::string sent = m_sent + field.name.str();
        std::string got = m_received + field.name.str();
        // n is the size's leading number: a bit count for bit fields, a byte count for byte
        // fields.
        long long n = LeadingNumber(field.size);
        if (field.unit == UNIT_TLV)
        {
            WriteTlv(field, value, sent, got, n);
            return;
        }
        if (field.unit == UNIT_BYTE && field.datatype == "char []")
        {
            // Fixed fields (attribute 0) check their full size, related-length fields the related
            // field's value, others the text's own length.
            long long length = !field.attribute ? n
                               : IsRelatedLength(field) ? Related(m_fields, m_values, field.related_len)
                                                        : static_cast<long long>(value.text.size());
            if (!value.text.empty())
                fill += "\tmemcpy(" + sent + ", " + Literal(value.text) + ", " + std::to_string(value.text.size()) +
                        ");\n";
            // The check covers the padded text plus a trailing zero, length + 1 bytes; e.g. text
            // "ab" in a fixed field of 4 compares Padded("ab", 4) and a zero over 5 bytes.
            Check("memcmp(" + got + ", " + Literal(Padded(value.text, length) + '\0') + ", " +
                  std::to_string(length + 1) + ") == 0");
            return;
        }
        if (field.unit == UNIT_BYTE && field.datatype == "char *")
        {
            std::string name = m_arrayPrefix + field.name.str();
            // The static array holds exactly what the send function reads through the pointer, so
            // its bytes also serve as the expected received content.
            std::string memory = ArrayMemory(m_fields, m_values, i);
            arrays += ByteArray(name, memory);
            // The sent pointer aims at a static array, so nothing on the send side needs freeing.
            fill += "\t" + sent + " = (char *)" + name + ";\n";
            Check(got + " != NULL");
            if (!memory.empty())
                Check(got + " != NULL && memcmp(" + got + ", " + name + ", " + std::to_string(memory.size()) +
                      ") == 0");
            // Received pointers are freed after every check of the message, head frees before body
            // frees.
            frees += "\t\tfree(" + got + ");\n";
            return;
        }
        // Integers and bit fields; role fields go out with the computed value.
        std::uint64_t expected = 0;
        // Bit fields use LowBits at n bits, byte fields of 1, 2, 4 or 8 bytes at 8n bits; other
        // byte widths get an expected value only when patched, otherwise 0.
        if (field.unit != UNIT_BYTE)
            expected = LowBits(patched ? m_roles.at(field.type) : value.number, n);
        else if (n == 1 || n == 2 || n == 4 || n == 8)
            expected = LowBits(patched ? m_roles.at(field.type) : value.number, 8 * n);
        else if (patched && n >= 1 && n <= 8)
            expected = LowBits(m_roles.at(field.type), 8 * n);  // other widths carry only role values
        expected = MemberValue(field.datatype, expected);
        // The given value is always filled, even for patched fields; the check then expects the
        // role value rather than the filled one.
        fill += "\t" + sent + " = " + Cast(field.datatype, value.number) + ";\n";
        Check(got + " == " + Cast(field.datatype, expected));
    }

    void WriteTlv(const FieldRecord& field, const FieldValue& value, const std::string& sent,
                  const std::string& got, long long n)
    {
        // Tag and length types come from the design as a whole, not from the field.
        std::string tagType = CType(m_project.tag_datatype);
        std::string lengthType = CType(m_project.length_datatype);
        if (!value.present)
        {
            Check(got + ".tag == 0 && " + got + ".length == 0");
            return;
        }
        fill += "\t" + sent + ".tag = (" + tagType + ")" + Hex(value.tag) + ";\n";
        fill += "\t" + sent + ".length = (" + lengthType + ")" + Hex(value.length) + ";\n";
        Check(got + ".tag == (" + tagType + ")" + Hex(value.tag));
        Check(got + ".length == (" + lengthType + ")" + Hex(value.length));
        if (field.datatype == "char []")
        {
            if (!value.text.empty())
                fill += "\tmemcpy(" + sent + ".value.buff, " + Literal(value.text) + ", " +
                        std::to_string(value.text.size()) + ");\n";
            long long length = static_cast<long long>(value.length);
            // As for plain arrays, the value is compared with a trailing zero over length + 1
            // bytes, here using the TLV length rather than the text size.
            Check("memcmp(" + got + ".value.buff, " + Literal(Padded(value.text, length) + '\0') + ", " +
                  std::to_string(length + 1) + ") == 0");
            return;
        }
        const char* member = n == 8 ? "dw8" : n == 4 ? "dw4" : n == 2 ? "dw2" : n == 1 ? "dw1" : nullptr;
        // Widths other than 1, 2, 4 or 8 bytes check only tag and length.
        if (!member)
            return;
        const char* type = n == 8 ? "wendrel_int64_t" : n == 4 ? "unsigned int" : n == 2 ? "unsigned short int"
                                                                                        : "unsigned char";
        // Fill and check use the same cast literal, LowBits of the number at 8n bits, in the
        // member's own type.
        std::string cast = std::string("(") + type + ")" + Hex(LowBits(value.number, 8 * n));
        fill += "\t" + sent + ".value." + member + " = " + cast + ";\n";
        Check(got + ".value." + member + " == " + cast);
    }

    const ProjectRecord& m_project;
    const std::vector<FieldRecord>& m_fields;
    const std::vector<FieldValue>& m_values;
    std::map<int, std::uint64_t> m_roles;
    std::string m_sent, m_received, m_arrayPrefix;
};

// CHECK counts a failure and carries on, so one run reports every failed check; compare_bytes
// reports only the first differing byte of a buffer.
const char* kPrologue = R"(#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "wendrel_socket.h"
#include "wendrel_util.h"

static int failures = 0;
#define CHECK(what, condition) do { if(!(condition)){ printf("FAIL %s: %s\n", what, #condition); failures++; } } while(0)
#define WAIT (5*WENDREL_USEC_PER_SEC)

static void compare_bytes(const char *what, const unsigned char *got, const unsigned char *expected, int size)
{
	int i;
	for(i = 0; i < size; i++){
		if(got[i] != expected[i]){
			printf("FAIL %s: byte %d of %d is %02x, expected %02x\n", what, i, size, got[i], expected[i]);
			failures++;
			return;
		}
	}
}
)";

// The listener binds port 0 once and is reused, so each open_connection gets a fresh client and
// server pair on the port it was given; receive_bytes waits for exactly size bytes, and
// finish_stream expects the server to see the close once the client is gone.
const char* kTcp = R"(
static wendrel_socket_t listener = INVALID_SOCKET;

static int open_connection(void)
{
	wendrel_port_t port = 0;
	if(listener == INVALID_SOCKET && wendrel_socket_create_tcp_listen(&listener, 0, 4) != 0)
		return -1;
	if(wendrel_socket_local_port(listener, &port) != 0 || wendrel_create_tcp_socket(&client.socket) != 0)
		return -1;
	if(wendrel_connect(client.socket, "127.0.0.1", port) != 0)
		return -1;
	server.socket = accept(listener, NULL, NULL);
	return server.socket == INVALID_SOCKET ? -1 : 0;
}

static void receive_bytes(const char *what, const unsigned char *expected, int size)
{
	unsigned char *got = (unsigned char *)malloc(size + 1);
	int n = 0;
	int result = wendrel_socket_recv_all(server.socket, got, size, &n, WAIT);
	if(result != 0){
		printf("FAIL %s: %d of %d bytes arrived (%d)\n", what, n, size, result);
		failures++;
	}
	else
		compare_bytes(what, got, expected, size);
	free(got);
}

static void send_bytes(const unsigned char *bytes, int size)
{
	int n = 0;
	if(wendrel_socket_send_all(client.socket, bytes, size, &n, WAIT) != 0)
		printf("FAIL raw send\n"), failures++;
}

/* Nothing may follow the last message on the stream. */
static void finish_stream(void)
{
	char c;
	int n = 0;
	wendrel_socket_close(client.socket);
	CHECK("end of stream", wendrel_socket_recv_all(server.socket, &c, 1, &n, WAIT) == WENDREL_ERR_CLOSED);
	wendrel_socket_close(server.socket);
}

/* A malformed message goes over a connection of its own, closed after it. */
static int begin_malformed(void) { return open_connection(); }
static void end_malformed_send(void) { wendrel_socket_close(client.socket); }
static void end_malformed(void) { wendrel_socket_close(server.socket); }
)";

// Each datagram lands in a 65536-byte buffer and must have exactly the expected size; the stream
// and malformed hooks do nothing, so malformed datagrams reuse the one server socket.
const char* kUdp = R"(
static int open_connection(void)
{
	wendrel_port_t port = 0;
	if(wendrel_socket_create_and_bind_udp_socket(&server.socket, "127.0.0.1", 0) != 0)
		return -1;
	if(wendrel_socket_local_port(server.socket, &port) != 0 || wendrel_create_udp_socket(&client.socket) != 0)
		return -1;
	strcpy(client.dest_ip, "127.0.0.1");
	client.dest_port = port;
	return 0;
}

static void receive_bytes(const char *what, const unsigned char *expected, int size)
{
	unsigned char *got = (unsigned char *)malloc(65536);
	wendrel_size_t length = 65536;
	char ip[64];
	wendrel_port_t port = 0;
	int result = wendrel_socket_udp_recv(server.socket, got, &length, WAIT, ip, &port);
	if(result != 0 || length != size){
		printf("FAIL %s: a datagram of %d bytes arrived, expected %d (%d)\n", what, (int)length, size, result);
		failures++;
	}
	else
		compare_bytes(what, got, expected, size);
	free(got);
}

static void send_bytes(const unsigned char *bytes, int size)
{
	int n = 0;
	if(wendrel_socket_udp_send_all(client.socket, bytes, size, &n, WAIT, client.dest_ip, client.dest_port) != 0)
		printf("FAIL raw send\n"), failures++;
}

static void finish_stream(void) {}
static int begin_malformed(void) { return 0; }
static void end_malformed_send(void) {}
static void end_malformed(void) {}
)";

std::string MessageFunction(const ProjectRecord& project, const DriverMessage& message, std::size_t index)
{
    const PacketRecord& packet = project.packets[message.packet];
    std::string P = project.name.str();
    std::string K = packet.name.str();
    std::string received = "upk." + K + ".";
    // The index keeps each message's array names distinct, and head_ separates head arrays from
    // body arrays of the same field name.
    std::string prefix = "array" + std::to_string(index) + "_";
    // Only the head receives the encoded role values; the body is written with none.
    ListText head(project, project.head, message.values.head, message.encoded.role_values, "pk.head.",
                  received + "head.", prefix + "head_");
    ListText body(project, packet.fields, message.values.body, {}, "pk.", received, prefix);
    head.Write();
    body.Write();

    // The expected bytes come from the encoding, not from the generated sender, so the sender is
    // judged against them.
    std::string bytes(message.encoded.bytes.begin(), message.encoded.bytes.end());
    std::string text = "static void message" + std::to_string(index) + "(void)\n{\n";
    text += "\tconst char *what = " + Literal(message.values.label) + ";\n";
    text += ByteArray("expected", bytes) + head.arrays + body.arrays;
    text += "\t" + P + "_" + K + " pk;\n\t" + P + "_upacket upk;\n\tint result;\n\n";
    text += "\tmemset(&pk, 0, sizeof(pk));\n" + head.fill + body.fill;
    // Order in the generated function: send, compare the wire bytes, send the same bytes back raw,
    // then read them with the generated reader.
    text += "\tresult = " + P + "_" + K + "_send(&client, &pk, 5);\n";
    text += "\tCHECK(what, result == 0);\n";
    text += "\treceive_bytes(what, expected, " + std::to_string(bytes.size()) + ");\n";
    text += "\tsend_bytes(expected, " + std::to_string(bytes.size()) + ");\n";
    text += "\tmemset(&upk, 0, sizeof(upk));\n";
    text += "\tresult = " + P + "_read_packet(&server, &upk, 5);\n";
    // Field checks and frees run only when the read succeeded.
    text += "\tCHECK(what, result == 0);\n\tif(result == 0){\n";
    auto typeField = std::find_if(project.head.begin(), project.head.end(),
                                  [](const FieldRecord& f) { return f.type == FIELD_PACKET_TYPE; });
    // The packet type in the union is checked only when the header has a type field and the
    // encoding produced a value for that role.
    if (typeField != project.head.end() && message.encoded.role_values.count(FIELD_PACKET_TYPE))
        text += "\t\tCHECK(what, upk." + typeField->name.str() + " == " +
                Cast(typeField->datatype, message.encoded.role_values.at(FIELD_PACKET_TYPE)) + ");\n";
    text += head.checks + body.checks + head.frees + body.frees + "\t}\n}\n\n";
    return text;
}

std::string RejectedFunction(const ProjectRecord& project, const DriverRejected& rejected, std::size_t index)
{
    const PacketRecord& packet = project.packets[rejected.packet];
    std::string P = project.name.str();
    std::string K = packet.name.str();
    std::string prefix = "rejected" + std::to_string(index) + "_";
    // Nothing is read back, so the received prefixes are empty and only arrays and fill are used.
    ListText head(project, project.head, rejected.values.head, {}, "pk.head.", "", prefix + "head_");
    ListText body(project, packet.fields, rejected.values.body, {}, "pk.", "", prefix);
    head.Write();
    body.Write();
    std::string text = "static void rejected" + std::to_string(index) + "(void)\n{\n";
    text += "\tconst char *what = " + Literal(rejected.values.label) + ";\n" + head.arrays + body.arrays;
    text += "\t" + P + "_" + K + " pk;\n\n\tmemset(&pk, 0, sizeof(pk));\n" + head.fill + body.fill;
    // The send function must refuse the values by returning -1.
    text += "\tCHECK(what, " + P + "_" + K + "_send(&client, &pk, 5) == -1);\n}\n\n";
    return text;
}

std::string MalformedFunction(const ProjectRecord& project, const DriverMalformed& malformed, std::size_t index)
{
    std::string P = project.name.str();
    std::string bytes(malformed.bytes.begin(), malformed.bytes.end());
    std::string text = "static void malformed" + std::to_string(index) + "(void)\n{\n";
    text += "\tconst char *what = " + Literal(malformed.label) + ";\n" + ByteArray("bytes", bytes);
    text += "\t" + P + "_upacket upk;\n\tint result;\n\n";
    // On UDP begin_malformed succeeds at once without a new socket.
    text += "\tif(begin_malformed() != 0){\n\t\tCHECK(what, !\"connected\");\n\t\treturn;\n\t}\n";
    // On TCP, closing the sending side lets the reader meet the end of the stream after a short
    // message instead of waiting.
    text += "\tsend_bytes(bytes, " + std::to_string(bytes.size()) + ");\n\tend_malformed_send();\n";
    text += "\tmemset(&upk, 0, sizeof(upk));\n";
    text += "\tresult = " + P + "_read_packet(&server, &upk, 5);\n";
    // Any nonzero result counts as a refusal.
    text += "\tCHECK(what, result != 0);\n\tend_malformed();\n}\n\n";
    return text;
}

}  // namespace

std::string LoopbackDriverText(const ProjectRecord& project, const std::vector<DriverMessage>& messages,
                               const std::vector<DriverMalformed>& malformed,
                               const std::vector<DriverRejected>& rejected)
{
    std::string P = project.name.str();
    std::string text = kPrologue;
    text += "#include \"" + P + "_api.h\"\n\nstatic " + P + "_trans client, server;\n";
    // The transport prelude defines open_connection and the helpers every generated function
    // calls, so it must come before them.
    text += project.protocol_based == PROTOCOL_TCP ? kTcp : kUdp;
    text += "\n";
    for (std::size_t i = 0; i < messages.size(); ++i)
        text += MessageFunction(project, messages[i], i);
    for (std::size_t i = 0; i < malformed.size(); ++i)
        text += MalformedFunction(project, malformed[i], i);
    for (std::size_t i = 0; i < rejected.size(); ++i)
        text += RejectedFunction(project, rejected[i], i);
    // wendrel_socket_startup runs before any socket is made.
    text += "int main(void)\n{\n\twendrel_socket_startup();\n";
    // Exit code 2 marks a failed connection; otherwise the program exits with 1 when any check
    // failed and 0 when none did.
    text += "\tif(open_connection() != 0){\n\t\tprintf(\"FAIL connection\\n\");\n\t\treturn 2;\n\t}\n";
    for (std::size_t i = 0; i < messages.size(); ++i)
        text += "\tmessage" + std::to_string(i) + "();\n";
    for (std::size_t i = 0; i < rejected.size(); ++i)
        text += "\trejected" + std::to_string(i) + "();\n";
    // Messages and rejected sends share the first connection, which finish_stream closes; the
    // malformed cases come after it, since on TCP each opens its own.
    text += "\tfinish_stream();\n";
    for (std::size_t i = 0; i < malformed.size(); ++i)
        text += "\tmalformed" + std::to_string(i) + "();\n";
    text += "\tprintf(\"DONE %d failures\\n\", failures);\n\treturn failures != 0;\n}\n";
    return text;
}

std::vector<DriverMessage> EveryMessage(const ProjectRecord& project)
{
    std::vector<DriverMessage> messages;
    // Three fills per packet, so a design of k packets gives 3k messages, each encoded from the
    // very values the driver fills in.
    for (std::size_t packet = 0; packet < project.packets.size(); ++packet)
        for (Fill fill : {Fill::Minimum, Fill::Maximum, Fill::Mixed})
        {
            DriverMessage message;
            message.packet = packet;
            message.values = MakeMessageValues(project, packet, fill);
            message.encoded = EncodeMessage(project, packet, message.values);
            messages.push_back(std::move(message));
        }
    return messages;
}
