#include "ApiGenerator.h"
#include "CodegenTestHelpers.h"
#include "CompileHarness.h"
#include "LoopbackDriver.h"
#include "MessageValues.h"
#include "ReferenceEncoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Letters(std::size_t length) { return std::string(length, 'q'); }

// The value of the field of that name, in the header or the packet's body.
FieldValue& ValueOf(const ProjectRecord& project, std::size_t packet, MessageValues& values, std::string_view name)
{
    for (std::size_t i = 0; i < project.head.size(); ++i)
        if (project.head[i].name == name)
            return values.head[i];
    const std::vector<FieldRecord>& fields = project.packets[packet].fields;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == name)
            return values.body[i];
    throw std::invalid_argument("no field " + std::string(name));
}

// Builds malformed messages of one design from valid values and the reference encoder.
class MalformedSet
{
public:
    explicit MalformedSet(const ProjectRecord& project) : m_project(project) {}

    using Change = std::function<void(MessageValues&)>;

    // The packet's message with the change made to its values; then cut by
    // drop bytes at its end, or lengthened by extra raw bytes.
    void Add(std::string label, std::size_t packet, Fill fill, const Change& change, std::size_t drop = 0,
             const std::string& extra = {})
    {
        MessageValues values = MakeMessageValues(m_project, packet, fill);
        change(values);
        std::vector<std::uint8_t> bytes = EncodeMessage(m_project, packet, values).bytes;
        bytes.resize(bytes.size() - std::min(drop, bytes.size()));
        bytes.insert(bytes.end(), extra.begin(), extra.end());
        cases.push_back({std::move(label), std::move(bytes)});
    }
    // Sets a field's value (and the elements or text that go with it).
    Change Set(std::size_t packet, std::string name, std::uint64_t number) const
    {
        return [this, packet, name, number](MessageValues& values) {
            ValueOf(m_project, packet, values, name).number = number;
        };
    }
    Change Role(int role, std::uint64_t value) const
    {
        return [role, value](MessageValues& values) { values.role_values[role] = value; };
    }
    FieldValue& Value(std::size_t packet, MessageValues& values, std::string_view name) const
    {
        return ValueOf(m_project, packet, values, name);
    }
    // The message's length as the reference encodes it.
    std::size_t Length(std::size_t packet, Fill fill, const Change& change) const
    {
        MessageValues values = MakeMessageValues(m_project, packet, fill);
        change(values);
        return EncodeMessage(m_project, packet, values).bytes.size();
    }

    std::vector<DriverMalformed> cases;

private:
    const ProjectRecord& m_project;
};

const std::uint64_t kNegative = ~0ULL;  // -1 in any signed member

std::vector<DriverMalformed> MalformedTotalLengthFirst(const ProjectRecord& project)
{
    MalformedSet set(project);
    auto none = [](MessageValues&) {};
    set.Add("total length smaller than the header", 0, Fill::Maximum, set.Role(FIELD_TOTAL_LENGTH, 3));
    set.Add("total length beyond the buffers", 0, Fill::Maximum, set.Role(FIELD_TOTAL_LENGTH, 0xffffffff));
    set.Add("header length beyond the header", 0, Fill::Maximum, set.Role(FIELD_HEADER_LENGTH, 0xfff0));
    set.Add("header string length beyond its maximum", 0, Fill::Maximum, [&](MessageValues& v) {
        set.Value(0, v, "hlen").number = 8;
        set.Value(0, v, "hname").text = Letters(8);
    });
    set.Add("over-long string", 0, Fill::Maximum, [&](MessageValues& v) { set.Value(0, v, "s").text = Letters(17); });
    // The string is the last field: without its terminator and with the
    // total length one byte shorter, nothing ends it.
    auto unterminated = [&](MessageValues& v) { set.Value(0, v, "s").text = Letters(16); };
    std::size_t full = set.Length(0, Fill::Maximum, unterminated);
    set.Add("unterminated string", 0, Fill::Maximum,
            [&](MessageValues& v) {
                unterminated(v);
                v.role_values[FIELD_TOTAL_LENGTH] = full - 1;
            },
            1);
    set.Add("trailing bytes", 0, Fill::Maximum, [](MessageValues& v) { v.trailing = "xyz"; });
    set.Add("message cut short", 0, Fill::Maximum, none, 2);
    set.Add("oversized count", 1, Fill::Maximum, [&](MessageValues& v) {
        set.Value(1, v, "n1").number = 4;
        set.Value(1, v, "fix").elements.assign(4, Letters(5));
    });
    set.Add("negative count", 1, Fill::Maximum, [&](MessageValues& v) {
        set.Value(1, v, "n2").number = kNegative;
        set.Value(1, v, "zeros").elements.clear();
    });
    set.Add("huge count", 1, Fill::Maximum, [&](MessageValues& v) {
        set.Value(1, v, "n4").number = 0x80000001;
        set.Value(1, v, "relzs").elements.clear();
    });
    set.Add("negative length", 1, Fill::Maximum, set.Set(1, "len2", kNegative));
    set.Add("length beyond its maximum", 1, Fill::Maximum, [&](MessageValues& v) {
        set.Value(1, v, "len1").number = 13;
        set.Value(1, v, "rel").text = Letters(13);
    });
    set.Add("over-long element", 1, Fill::Maximum, [&](MessageValues& v) {
        set.Value(1, v, "zeros").elements.back() = Letters(5);
    });
    set.Add("element length beyond its maximum", 1, Fill::Maximum, [&](MessageValues& v) {
        set.Value(1, v, "ulen").number = 8;
        for (std::string& element : set.Value(1, v, "rels").elements)
            element = Letters(8);
    });
    return set.cases;
}

std::vector<DriverMalformed> MalformedHeaderLengthFirst(const ProjectRecord& project)
{
    MalformedSet set(project);
    set.Add("header length smaller than its own field", 0, Fill::Maximum, set.Role(FIELD_HEADER_LENGTH, 0));
    set.Add("header count beyond its maximum", 0, Fill::Maximum, [&](MessageValues& v) {
        set.Value(0, v, "hn").number = 4;
        set.Value(0, v, "hnames").elements.assign(4, Letters(6));
    });
    set.Add("over-long header string", 0, Fill::Maximum,
            [&](MessageValues& v) { set.Value(0, v, "htext").text = Letters(10); });
    set.Add("total length smaller than the header", 0, Fill::Maximum, set.Role(FIELD_TOTAL_LENGTH, 5));
    return set.cases;
}

std::vector<DriverMalformed> MalformedBitHeader(const ProjectRecord& project)
{
    MalformedSet set(project);
    set.Add("header length smaller than the header", 0, Fill::Maximum, set.Role(FIELD_HEADER_LENGTH, 1));
    set.Add("body length beyond the buffers", 0, Fill::Maximum, set.Role(FIELD_BODY_LENGTH, 0xffff));
    set.Add("body length short of the fields", 0, Fill::Maximum, set.Role(FIELD_BODY_LENGTH, 3));
    return set.cases;
}

// TLV cases; tag and length widths come from the design.
std::vector<DriverMalformed> MalformedTlv(const ProjectRecord& project, bool udp)
{
    MalformedSet set(project);
    auto onlyText = [&](MessageValues& v) {
        for (const char* name : {"one", "two", "four", "eight", "odd"})
            set.Value(0, v, name).present = false;
    };
    set.Add("unknown tag", 0, Fill::Maximum, [&](MessageValues& v) { set.Value(0, v, "two").tag = 0x7e; });
    set.Add("unknown header tag", 0, Fill::Maximum, [&](MessageValues& v) { set.Value(0, v, "hseq").tag = 0x7f; });
    set.Add("TLV length beyond its maximum", 0, Fill::Maximum, [&](MessageValues& v) {
        onlyText(v);
        set.Value(0, v, "text").text = Letters(31);
        set.Value(0, v, "text").length = 31;
    });
    set.Add("TLV length beyond the body", 0, Fill::Maximum, [&](MessageValues& v) {
        onlyText(v);
        set.Value(0, v, "text").length = 0x7fffffff;
    });
    // The text element is the body's last: cut five of its bytes and shorten
    // the lengths with them, so that its length runs past the message.
    std::size_t full = set.Length(0, Fill::Maximum, onlyText);
    set.Add("truncated TLV", 0, Fill::Maximum,
            [&](MessageValues& v) {
                onlyText(v);
                std::map<int, std::uint64_t> roles = EncodeMessage(project, 0, v).role_values;
                for (int role : {FIELD_BODY_LENGTH, FIELD_TOTAL_LENGTH})
                    if (roles.count(role))
                        v.role_values[role] = roles[role] - 5;
            },
            5);
    (void)full;
    set.Add("trailing bytes", 0, Fill::Mixed, [](MessageValues& v) { v.trailing = "zz"; });
    if (udp)
    {
        set.Add("datagram longer than its message", 0, Fill::Maximum, [](MessageValues&) {}, 0, "!!");
        set.Add("datagram shorter than its message", 0, Fill::Maximum, [](MessageValues&) {}, 1);
        set.Add("total length smaller than the header", 0, Fill::Maximum, set.Role(FIELD_TOTAL_LENGTH, 2));
    }
    else
    {
        set.Add("header length beyond the header", 0, Fill::Maximum,
                set.Role(FIELD_HEADER_LENGTH, 200));
    }
    return set.cases;
}

std::vector<DriverMalformed> MalformedMessages(const std::string& label, const ProjectRecord& project)
{
    if (label == "tl-hl")
        return MalformedTotalLengthFirst(project);
    if (label == "hl-tl")
        return MalformedHeaderLengthFirst(project);
    if (label == "type-hl-bits-bl")
        return MalformedBitHeader(project);
    if (label == "tlv-1-2" || label == "tlv-8-1-udp")
        return MalformedTlv(project, label == "tlv-8-1-udp");
    return {};
}

// Values the send functions must refuse, freeing their buffer.
std::vector<DriverRejected> RejectedSends(const std::string& label, const ProjectRecord& project)
{
    std::vector<DriverRejected> rejected;
    auto add = [&](const char* what, std::size_t packet, const std::function<void(MessageValues&)>& change) {
        MessageValues values = MakeMessageValues(project, packet, Fill::Maximum);
        values.label = std::string("send refuses ") + what;
        change(values);
        rejected.push_back({packet, std::move(values)});
    };
    auto value = [&](std::size_t packet, MessageValues& values, std::string_view name) -> FieldValue& {
        return ValueOf(project, packet, values, name);
    };
    if (label == "tl-hl")
    {
        add("a negative count", 1, [&](MessageValues& v) {
            value(1, v, "n2").number = kNegative;
            value(1, v, "zeros").elements.clear();
        });
        add("a count beyond its maximum", 1, [&](MessageValues& v) {
            value(1, v, "n1").number = 4;
            value(1, v, "fix").elements.assign(4, Letters(5));
        });
        add("a negative length", 1, [&](MessageValues& v) { value(1, v, "len2").number = kNegative; });
        add("a length beyond its maximum", 1, [&](MessageValues& v) {
            value(1, v, "len1").number = 13;
            value(1, v, "rel").text = Letters(13);
        });
        add("an over-long element", 1, [&](MessageValues& v) { value(1, v, "zeros").elements.back() = Letters(5); });
        add("an element length beyond its maximum", 1, [&](MessageValues& v) {
            value(1, v, "ulen").number = 8;
            for (std::string& element : value(1, v, "rels").elements)
                element = Letters(8);
        });
    }
    if (label == "tlv-2-4")
    {
        add("a TLV length beyond its maximum", 0, [&](MessageValues& v) {
            value(0, v, "text").text = Letters(5);
            value(0, v, "text").length = 31;
        });
        add("a negative TLV length", 0, [&](MessageValues& v) { value(0, v, "hname").length = kNegative; });
    }
    return rejected;
}

ToolResult BuildAndRun(CompileHarness& build, Compiler compiler, const std::string& project)
{
    ToolResult made = build.Build(compiler, {project + "_api.c", "driver.c"}, "driver");
    if (!made.ok())
        return made;
    return build.Run(compiler, "driver");
}

}  // namespace

// Every design round-trips every packet over loopback, built with gcc under
// AddressSanitizer and UBSan and with mingw under Wine: the generated send
// function produces the reference encoder's bytes, the generated receiver
// decodes them into every member, malformed messages are refused, and send
// functions refuse invalid values without sending, the sanitizers silent
// (leaks included).
TEST(Loopback, EveryDesignRoundTripsNativelyAndUnderWine)
{
    std::vector<NamedDesign> designs = LoopbackDesigns();
    std::vector<std::unique_ptr<CompileHarness>> builds;
    std::vector<std::function<ToolResult()>> jobs;
    std::vector<std::string> labels;
    for (NamedDesign& design : designs)
    {
        ASSERT_EQ(GenerateProjectTexts(design.project), "") << design.label;
        std::string driver =
            LoopbackDriverText(design.project, EveryMessage(design.project),
                               MalformedMessages(design.label, design.project), RejectedSends(design.label, design.project));
        std::string name = design.project.name.str();
        for (Compiler compiler : {Compiler::Gcc, Compiler::Mingw})
        {
            builds.push_back(std::make_unique<CompileHarness>("loopback"));
            CompileHarness* build = builds.back().get();
            build->WriteGeneratedFiles(design.project);
            build->WriteFile("driver.c", driver);
            jobs.push_back([build, compiler, name] { return BuildAndRun(*build, compiler, name); });
            labels.push_back(design.label + (compiler == Compiler::Gcc ? " (gcc, sanitizers)" : " (mingw, Wine)"));
        }
    }
    std::vector<ToolResult> results = RunInParallel(jobs);
    for (std::size_t i = 0; i < results.size(); ++i)
    {
        SCOPED_TRACE(labels[i]);
        EXPECT_TRUE(results[i].ok()) << results[i];
        EXPECT_NE(results[i].output.find("DONE 0 failures"), std::string::npos) << results[i];
    }
}

// The reference encoder follows the layout's own examples.
TEST(ReferenceEncoder, FollowsTheLayoutExamples)
{
    // A 1-byte header length before a 4-byte integer: the header is 5 bytes.
    ProjectRecord project = Project("R", {IntField("hl", "unsigned char", "1", FIELD_HEADER_LENGTH),
                                          IntField("v", "unsigned int", "4")},
                                    {Packet("P", "0x00000007", {BitField("a", "5"), BitField("b", "7"),
                                                                CharArray("s", "5")})});
    MessageValues values = MakeMessageValues(project, 0, Fill::Minimum);
    values.head[1].number = 0x01020304;
    values.body[0].number = 0x1f;
    values.body[1].number = 0x01;
    values.body[2].text = "ab";
    EncodedMessage message = EncodeMessage(project, 0, values);
    // 12 bits of bit fields: the byte field after them starts at byte 1,
    // over the run's last four bits.
    std::vector<std::uint8_t> expected = {5, 1, 2, 3, 4, 0xf8, 'a', 'b', 0, 0, 0};
    EXPECT_EQ(message.bytes, expected);
    EXPECT_EQ(message.role_values.at(FIELD_HEADER_LENGTH), 5u);
}

namespace {

std::vector<NamedDesign> WidthAndPlacementDesigns()
{
    std::vector<FieldRecord> body = {IntField("a", "unsigned int", "4"), CharArray("s", "8", ATTRIBUTE_VARIANT_LENGTH),
                                     BitField("x", "3"), BitField("y", "5")};
    auto wide = [](std::string_view name, std::string_view size, int role) {
        FieldRecord field = IntField(name, "unsigned int64", size, role);
        return field;
    };
    std::vector<NamedDesign> designs;
    // Role fields of 3, 5 and 6 bytes: packet type, header and body length.
    ProjectRecord odd = Project("Odd", {IntField("pt", "unsigned int", "3", FIELD_PACKET_TYPE),
                                        wide("hl", "5", FIELD_HEADER_LENGTH), wide("bl", "6", FIELD_BODY_LENGTH),
                                        IntField("seq", "unsigned int", "4")},
                                {Packet("A", "0x00000102", body), Packet("B", "0x00000203", {})});
    designs.push_back({"odd-role-widths", odd});
    // A 7-byte total length and a 6-byte packet type over UDP.
    ProjectRecord udp = Project("Wide", {wide("pt", "6", FIELD_PACKET_TYPE), wide("tl", "7", FIELD_TOTAL_LENGTH)},
                                {Packet("A", "0x00000001", body)}, PLATFORM_UNIX, PROTOCOL_UDP);
    designs.push_back({"odd-total-udp", udp});
    // A fixed header whose total length comes before its last field: the rest
    // of the message goes straight into the body array, behind that field.
    ProjectRecord typical = TypicalDesign();
    designs.push_back({"typical", typical});
    // The total length last: the body array holds the body alone.
    ProjectRecord last = Project("Last", {IntField("type", "unsigned short int", "2", FIELD_PACKET_TYPE),
                                          IntField("seq", "unsigned int", "4"),
                                          IntField("tl", "unsigned int", "3", FIELD_TOTAL_LENGTH)},
                                 {Packet("A", "0x00000001", body)});
    designs.push_back({"total-length-last", last});
    return designs;
}

std::vector<DriverMalformed> MalformedInPlace(const ProjectRecord& project)
{
    MalformedSet set(project);
    auto none = [](MessageValues&) {};
    set.Add("total length smaller than the header", 0, Fill::Maximum, set.Role(FIELD_TOTAL_LENGTH, 8));
    set.Add("total length beyond the buffers", 0, Fill::Maximum, set.Role(FIELD_TOTAL_LENGTH, 0xffff));
    set.Add("message cut short", 0, Fill::Maximum, none, 2);
    set.Add("trailing bytes", 0, Fill::Maximum, [](MessageValues& v) { v.trailing = "xyz"; });
    return set.cases;
}

struct DriverJob
{
    std::string label;
    ProjectRecord project;
    // The driver's text; it may use the generated buffers of its design.
    std::function<std::string(const ProjectRecord&)> driver;
};

// Generates each design, builds its driver with gcc and mingw and runs both;
// every run must end with "DONE 0 failures".
void ExpectDriversPass(std::vector<DriverJob> jobsIn)
{
    std::vector<std::unique_ptr<CompileHarness>> builds;
    std::vector<std::function<ToolResult()>> jobs;
    std::vector<std::string> labels;
    for (DriverJob& job : jobsIn)
    {
        ASSERT_EQ(GenerateProjectTexts(job.project), "") << job.label;
        std::string driver = job.driver(job.project);
        std::string name = job.project.name.str();
        for (Compiler compiler : {Compiler::Gcc, Compiler::Mingw})
        {
            builds.push_back(std::make_unique<CompileHarness>("loopback"));
            CompileHarness* build = builds.back().get();
            build->WriteGeneratedFiles(job.project);
            build->WriteFile("driver.c", driver);
            jobs.push_back([build, compiler, name] { return BuildAndRun(*build, compiler, name); });
            labels.push_back(job.label + (compiler == Compiler::Gcc ? " (gcc, sanitizers)" : " (mingw, Wine)"));
        }
    }
    std::vector<ToolResult> results = RunInParallel(jobs);
    for (std::size_t i = 0; i < results.size(); ++i)
    {
        SCOPED_TRACE(labels[i]);
        EXPECT_TRUE(results[i].ok()) << results[i];
        EXPECT_NE(results[i].output.find("DONE 0 failures"), std::string::npos) << results[i];
    }
}

// Over one TCP connection of the support library: the server end and the
// client end, and raw bytes sent by the client.
const char* kConnection = R"(#include <stdio.h>
#include <string.h>
#include "wendrel_socket.h"
#include "wendrel_util.h"

static int failures = 0;
#define CHECK(what, condition) do { if(!(condition)){ printf("FAIL %s: %s\n", what, #condition); failures++; } } while(0)

static wendrel_socket_t listener;

static int open_pair(wendrel_socket_t *server, wendrel_socket_t *client)
{
	wendrel_port_t port = 0;
	if(wendrel_socket_local_port(listener, &port) != 0 || wendrel_create_tcp_socket(client) != 0)
		return -1;
	if(wendrel_connect(*client, "127.0.0.1", port) != 0)
		return -1;
	*server = accept(listener, NULL, NULL);
	return *server == INVALID_SOCKET ? -1 : 0;
}

static void send_raw(wendrel_socket_t client, const unsigned char *bytes, int size)
{
	int n = 0;
	if(wendrel_socket_send_all(client, bytes, size, &n, 5000) != 0)
		printf("FAIL raw send\n");
}
)";

}  // namespace

// Role fields of 3, 5, 6 and 7 bytes are sent with their values, most
// significant byte first, and read back; a body that arrives behind the
// header's last field is read in place. Each design round-trips every
// packet against the reference encoder, natively and under Wine.
TEST(Loopback, RoleFieldsOfEveryWidthAndBodiesReceivedInPlace)
{
    std::vector<DriverJob> jobs;
    for (NamedDesign& design : WidthAndPlacementDesigns())
    {
        bool inPlace = design.label == "typical";
        jobs.push_back({design.label, design.project, [inPlace](const ProjectRecord& project) {
                            return LoopbackDriverText(project, EveryMessage(project),
                                                      inPlace ? MalformedInPlace(project) : std::vector<DriverMalformed>{});
                        }});
    }
    ExpectDriversPass(std::move(jobs));
}

// A message whose length cannot frame it leaves the stream out of step: the
// receive function says so with the framing error, a value of its own. A
// message skipped whole (an unknown type) or refused whole (a damaged body)
// keeps the stream in step: the next message reads as sent.
TEST(Loopback, FramingErrorIsToldApartFromMessagesSkippedWhole)
{
    ProjectRecord project = TypicalDesign();
    std::string driver = std::string(kConnection) + R"(#include "Typical_api.h"

static const unsigned char valid[] = {0,1, 0,0,0,35, 0,0,0,7, 0,0,0,42, 0,0,0,0,0,0,0,9, 0,3, 0xb1,
	'a','b','c',0, 5, 'h','e','l','l','o'};

static void expect_valid(wendrel_socket_t server, const char *what)
{
	Typical_trans trans;
	Typical_upacket upk;
	trans.socket = server;
	memset(&upk, 0, sizeof(upk));
	CHECK(what, Typical_read_packet(&trans, &upk, 5) == 0);
	CHECK(what, upk.type == TYPICAL_ORDER && upk.Order.id == 42 && upk.Order.head.seq == 7);
	CHECK(what, upk.Order.side == 5 && upk.Order.kind == 17 && strcmp(upk.Order.symbol, "abc") == 0);
	CHECK(what, upk.Order.nlen == 5 && memcmp(upk.Order.note, "hello", 5) == 0);
}

static int read_raw(const unsigned char *bytes, int size, wendrel_socket_t server, wendrel_socket_t client)
{
	Typical_trans trans;
	Typical_upacket upk;
	trans.socket = server;
	send_raw(client, bytes, size);
	memset(&upk, 0, sizeof(upk));
	return Typical_read_packet(&trans, &upk, 5);
}

int main(void)
{
	wendrel_socket_t server, client;
	unsigned char message[sizeof(valid)];
	int result;
	if(wendrel_socket_startup() != 0 || wendrel_socket_create_tcp_listen(&listener, 0, 4) != 0)
		return 2;
	CHECK("framing error distinct", TYPICAL_FRAMING_ERROR != -1 && TYPICAL_FRAMING_ERROR != 0 &&
	      TYPICAL_FRAMING_ERROR != ENOMEM);

	if(open_pair(&server, &client) != 0)
		return 2;
	memcpy(message, valid, sizeof(valid));
	message[1] = 9;
	result = read_raw(message, sizeof(message), server, client);
	CHECK("unknown type: skipped whole", result == 0);
	send_raw(client, valid, sizeof(valid));
	expect_valid(server, "after an unknown type");
	memcpy(message, valid, sizeof(valid));
	message[sizeof(valid)-6] = 4;
	result = read_raw(message, sizeof(message), server, client);
	CHECK("damaged body: refused whole", result == -1);
	send_raw(client, valid, sizeof(valid));
	expect_valid(server, "after a damaged body");
	memcpy(message, valid, sizeof(valid));
	message[4] = 0x7f;
	result = read_raw(message, 6, server, client);
	CHECK("total length beyond the largest message", result == TYPICAL_FRAMING_ERROR);
	wendrel_socket_close(server);
	wendrel_socket_close(client);

	if(open_pair(&server, &client) != 0)
		return 2;
	memcpy(message, valid, sizeof(valid));
	message[5] = 5;
	result = read_raw(message, 6, server, client);
	CHECK("total length below the header's fields received", result == TYPICAL_FRAMING_ERROR);
	wendrel_socket_close(server);
	wendrel_socket_close(client);

	printf("DONE %d failures\n", failures);
	return failures != 0;
}
)";
    ExpectDriversPass({{"framing", project, [driver](const ProjectRecord&) { return driver; }}});
}

// A run of bit fields that would end inside the message's last byte, which
// the encoder does not send, is refused: every run fills whole bytes.
TEST(Loopback, BitRunEndingInsideAByteIsRefused)
{
    ProjectRecord project = Project("Bits", {IntField("tl", "unsigned short int", "2", FIELD_TOTAL_LENGTH)},
                                    {Packet("A", "", {IntField("a", "unsigned char", "1"), BitField("x", "4"),
                                                      BitField("y", "8")})});
    EXPECT_EQ(GenerateProjectTexts(project),
              "Error:the max length count of field x in the packet A and its neighbor fields is not right,the right "
              "max length count should be 8, 16 or 32,please redesign your protocol!\r\n");
}
