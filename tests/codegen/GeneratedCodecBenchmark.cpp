// The generated encoder and decoder of a typical message against a
// hand-written encoder and decoder of the same layout, the limit of what the
// generated code can reach; both go through the same in-memory transport.
// The counter "ratio" is the generated code's time over the hand-written's.

#include "FakeSocket.h"
#include "Typical_api.h"
#include "wendrel_socket.h"
#include "wendrel_util.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>

namespace {

void FillOrder(Typical_Order& pk)
{
    std::memset(&pk, 0, sizeof(pk));
    pk.head.seq = 123456;
    pk.id = 42;
    pk.price = -1234567890123LL;
    pk.qty = 500;
    pk.side = 5;
    pk.kind = 17;
    std::strcpy(pk.symbol, "WIDGETS");
    pk.nlen = 24;
    std::memcpy(pk.note, "deliver before noon, ok?", 24);
}

void PutBig(unsigned char*& at, std::uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        *at++ = static_cast<unsigned char>(value >> (8 * i));
}

std::uint64_t GetBig(const unsigned char*& at, int bytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | *at++;
    return value;
}

// The layout by hand: [type 2][tl 4][seq 4] [id 4][price 8][qty 2][side:3 kind:5]
// [symbol, 0][nlen 1][note nlen].
int HandSend(Typical_trans* trans, const Typical_Order& pk)
{
    std::size_t symbol = std::strlen(pk.symbol);
    if (symbol > TYPICAL_ORDER_SYMBOL_MAX_LEN || pk.nlen > TYPICAL_ORDER_NOTE_MAX_LEN)
        return -1;
    unsigned char buf[128];
    unsigned char* at = buf;
    PutBig(at, TYPICAL_ORDER, 2);
    unsigned char* total = at;
    at += 4;
    PutBig(at, pk.head.seq, 4);
    PutBig(at, pk.id, 4);
    PutBig(at, static_cast<std::uint64_t>(pk.price), 8);
    PutBig(at, pk.qty, 2);
    *at++ = static_cast<unsigned char>((pk.side & 7) << 5 | (pk.kind & 31));
    std::memcpy(at, pk.symbol, symbol + 1);
    at += symbol + 1;
    *at++ = pk.nlen;
    std::memcpy(at, pk.note, pk.nlen);
    at += pk.nlen;
    int length = static_cast<int>(at - buf);
    PutBig(total, static_cast<std::uint64_t>(length), 4);
    int sent = 0;
    return wendrel_socket_send_all(trans->socket, buf, length, &sent, 0);
}

int HandRead(Typical_trans* trans, Typical_upacket* upk)
{
    unsigned char buf[128];
    int received = 0;
    if (wendrel_socket_recv_all(trans->socket, buf, 6, &received, 0) != 0)
        return -1;
    const unsigned char* at = buf;
    unsigned type = static_cast<unsigned>(GetBig(at, 2));
    std::uint64_t total = GetBig(at, 4);
    if (total < 6 || total > sizeof(buf))
        return -1;
    if (wendrel_socket_recv_all(trans->socket, buf + 6, static_cast<int>(total) - 6, &received, 0) != 0)
        return -1;
    if (type != TYPICAL_ORDER || total < 10 + 4 + 8 + 2 + 1 + 1 + 1)
        return -1;
    const unsigned char* end = buf + total;
    Typical_Order& pk = upk->Order;
    upk->type = static_cast<unsigned short>(type);
    pk.head.type = static_cast<unsigned short>(type);
    pk.head.tl = static_cast<unsigned>(total);
    pk.head.seq = static_cast<unsigned>(GetBig(at, 4));
    pk.id = static_cast<unsigned>(GetBig(at, 4));
    pk.price = static_cast<wendrel_int64_t>(GetBig(at, 8));
    pk.qty = static_cast<unsigned short>(GetBig(at, 2));
    pk.side = *at >> 5;
    pk.kind = *at++ & 31;
    const void* zero = std::memchr(at, 0, std::min<std::size_t>(end - at, TYPICAL_ORDER_SYMBOL_MAX_LEN + 1));
    if (!zero)
        return -1;
    std::size_t symbol = static_cast<const unsigned char*>(zero) - at;
    std::memcpy(pk.symbol, at, symbol + 1);
    at += symbol + 1;
    if (at >= end)
        return -1;
    pk.nlen = *at++;
    if (pk.nlen > TYPICAL_ORDER_NOTE_MAX_LEN || pk.nlen != end - at)
        return -1;
    std::memcpy(pk.note, at, pk.nlen);
    pk.note[pk.nlen] = 0;
    return 0;
}

using Clock = std::chrono::steady_clock;
constexpr int kBatch = 256;

void Report(benchmark::State& state, Clock::duration generated, Clock::duration hand)
{
    double operations = static_cast<double>(state.iterations()) * kBatch;
    double generatedNs = std::chrono::duration<double, std::nano>(generated).count() / operations;
    double handNs = std::chrono::duration<double, std::nano>(hand).count() / operations;
    state.counters["generated_ns"] = generatedNs;
    state.counters["hand_ns"] = handNs;
    state.counters["ratio"] = handNs > 0 ? generatedNs / handNs : 0;
}

void BM_EncoderAgainstHandWritten(benchmark::State& state)
{
    Typical_trans trans;
    std::memset(&trans, 0, sizeof(trans));
    Typical_Order pk;
    FillOrder(pk);
    Clock::duration generated{}, hand{};
    for (auto _ : state)
    {
        auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i)
        {
            fake_socket_clear_sent();
            if (Typical_Order_send(&trans, &pk, 1) != 0)
                state.SkipWithError("the generated encoder failed");
        }
        auto middle = Clock::now();
        for (int i = 0; i < kBatch; ++i)
        {
            fake_socket_clear_sent();
            if (HandSend(&trans, pk) != 0)
                state.SkipWithError("the hand-written encoder failed");
        }
        auto end = Clock::now();
        generated += middle - start;
        hand += end - middle;
    }
    Report(state, generated, hand);
}
BENCHMARK(BM_EncoderAgainstHandWritten);

void BM_DecoderAgainstHandWritten(benchmark::State& state)
{
    Typical_trans trans;
    std::memset(&trans, 0, sizeof(trans));
    Typical_Order pk;
    FillOrder(pk);
    fake_socket_clear_sent();
    Typical_Order_send(&trans, &pk, 1);
    int size = 0;
    const unsigned char* sent = fake_socket_sent(&size);
    unsigned char message[256];
    std::memcpy(message, sent, static_cast<std::size_t>(size));

    Typical_upacket upk;
    Clock::duration generated{}, hand{};
    for (auto _ : state)
    {
        auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i)
        {
            fake_socket_feed(message, size);
            if (Typical_read_packet(&trans, &upk, 1) != 0)
                state.SkipWithError("the generated decoder failed");
        }
        auto middle = Clock::now();
        for (int i = 0; i < kBatch; ++i)
        {
            fake_socket_feed(message, size);
            if (HandRead(&trans, &upk) != 0)
                state.SkipWithError("the hand-written decoder failed");
        }
        auto end = Clock::now();
        generated += middle - start;
        hand += end - middle;
        benchmark::DoNotOptimize(upk);
    }
    Report(state, generated, hand);
}
BENCHMARK(BM_DecoderAgainstHandWritten);

}  // namespace
