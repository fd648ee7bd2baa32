// The round trip of a typical message over a real TCP connection on the
// loopback address, through the support library's sockets: the generated
// send and receive functions against the hand-written codec
// (HandWrittenCodec.c), with the same time-out. Before timing, the
// benchmark checks that each codec reads what the other sends, to the same
// values, and that both refuse a message one byte short. The counter
// "ratio" is the generated code's time over the hand-written code's.

#include "CodecBenchmarkCommon.h"
#include "HandWrittenCodec.h"
#include "wendrel_socket.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A connected pair: the client sends, the server receives. The socket layer
// is started for it (Windows has none until a process starts it) and ended
// with it.
struct Connection
{
    Typical_trans client{};
    Typical_trans server{};
    wendrel_socket_t listener = INVALID_SOCKET;
    bool started = false;
    bool open = false;

    Connection()
    {
        client.socket = INVALID_SOCKET;
        started = wendrel_socket_startup() == 0;
        wendrel_port_t port = 0;
        if (!started || wendrel_socket_create_tcp_listen(&listener, 0, 1) != 0 ||
            wendrel_socket_local_port(listener, &port) != 0 || wendrel_create_tcp_socket(&client.socket) != 0 ||
            wendrel_connect(client.socket, "127.0.0.1", port) != 0)
            return;
        server.socket = accept(listener, nullptr, nullptr);
        open = server.socket != INVALID_SOCKET;
    }
    ~Connection()
    {
        if (open)
            wendrel_socket_close(server.socket);
        wendrel_socket_close(client.socket);
        wendrel_socket_close(listener);
        if (started)
            wendrel_socket_cleanup();
    }
};

// The bytes of one message as they arrive: its 6 bytes of type and total
// length, then the rest.
std::vector<std::uint8_t> ReceiveRaw(Connection& c)
{
    std::vector<std::uint8_t> bytes(6);
    int n = 0;
    if (wendrel_socket_recv_all(c.server.socket, bytes.data(), 6, &n, 1000) != 0)
        return {};
    std::uint32_t total = static_cast<std::uint32_t>(bytes[2]) << 24 | bytes[3] << 16 | bytes[4] << 8 | bytes[5];
    if (total < 6 || total > TYPICAL_MAX_PK_SIZE)
        return {};
    bytes.resize(total);
    if (wendrel_socket_recv_all(c.server.socket, bytes.data() + 6, static_cast<int>(total) - 6, &n, 1000) != 0)
        return {};
    return bytes;
}

std::string CheckFairness(Connection& c, Typical_Order& pk)
{
    if (Typical_Order_send(&c.client, &pk, 1) != 0)
        return "the generated encoder failed";
    std::vector<std::uint8_t> generated = ReceiveRaw(c);
    if (hand_order_send(&c.client, &pk, 1) != 0)
        return "the hand-written encoder failed";
    if (ReceiveRaw(c) != generated || generated.empty())
        return "the codecs send different bytes";

    Typical_upacket byGenerated, byHand;
    std::memset(&byGenerated, 0, sizeof(byGenerated));
    std::memset(&byHand, 0, sizeof(byHand));
    if (hand_order_send(&c.client, &pk, 1) != 0 || Typical_read_packet(&c.server, &byGenerated, 1) != 0 ||
        Typical_Order_send(&c.client, &pk, 1) != 0 || hand_read_packet(&c.server, &byHand, 1) != 0)
        return "a codec does not read what the other sends";
    std::string difference = DecodedDifference(byGenerated, byHand);
    if (!difference.empty())
        return difference;
    if (byGenerated.Order.id != pk.id || std::strcmp(byGenerated.Order.symbol, pk.symbol) != 0)
        return "the decoded values are not those sent";

    // The short message's length is consistent: after it the stream is in step.
    std::vector<std::uint8_t> shorter = OneByteShort(generated);
    int n = 0;
    for (int (*read)(Typical_trans*, Typical_upacket*, int) : {Typical_read_packet, hand_read_packet})
    {
        if (wendrel_socket_send_all(c.client.socket, shorter.data(), static_cast<int>(shorter.size()), &n, 1000) != 0)
            return "the short message was not sent";
        if (read(&c.server, &byHand, 1) == 0)
            return "a decoder took a message one byte short";
    }
    return {};
}

void BM_SocketRoundTripAgainstHandWritten(benchmark::State& state)
{
    Connection c;
    if (!c.open)
    {
        state.SkipWithError("no loopback connection");
        return;
    }
    Typical_Order pk;
    FillOrder(pk);
    std::string unfair = CheckFairness(c, pk);
    if (!unfair.empty())
    {
        state.SkipWithError(unfair.c_str());
        return;
    }
    Typical_upacket upk;
    std::memset(&upk, 0, sizeof(upk));
    BenchClock::duration generated{}, hand{};
    for (auto _ : state)
    {
        auto start = BenchClock::now();
        for (int i = 0; i < kBatch; ++i)
            if (Typical_Order_send(&c.client, &pk, 1) != 0 || Typical_read_packet(&c.server, &upk, 1) != 0)
                state.SkipWithError("the generated codec failed");
        auto middle = BenchClock::now();
        for (int i = 0; i < kBatch; ++i)
            if (hand_order_send(&c.client, &pk, 1) != 0 || hand_read_packet(&c.server, &upk, 1) != 0)
                state.SkipWithError("the hand-written codec failed");
        auto end = BenchClock::now();
        generated += middle - start;
        hand += end - middle;
        benchmark::DoNotOptimize(upk);
    }
    ReportAgainstHandWritten(state, generated, hand);
}
BENCHMARK(BM_SocketRoundTripAgainstHandWritten);

}  // namespace
