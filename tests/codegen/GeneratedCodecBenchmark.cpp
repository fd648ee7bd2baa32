// The generated encoder and decoder of a typical message against a codec of
// the same layout written by hand (HandWrittenCodec.c), both over the same
// in-memory transport with the same time-out. Before anything is timed each
// benchmark checks that the comparison is fair: both codecs send the same
// bytes, decode them to the same values, and refuse a message one byte
// short. The counter "ratio" is the generated code's time over the
// hand-written code's: 1.0 is as fast.

#include "CodecBenchmarkCommon.h"
#include "FakeSocket.h"
#include "HandWrittenCodec.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Copies the sent bytes, because the fake socket's buffer is reused after the next clear.
std::vector<std::uint8_t> Sent()
{
    int size = 0;
    const unsigned char* sent = fake_socket_sent(&size);
    return std::vector<std::uint8_t>(sent, sent + size);
}

int ReadGenerated(Typical_trans& trans, Typical_upacket& upk, const std::vector<std::uint8_t>& bytes)
{
    // The feed points into bytes, which must live until the read returns.
    fake_socket_feed(bytes.data(), static_cast<int>(bytes.size()));
    std::memset(&upk, 0, sizeof(upk));
    return Typical_read_packet(&trans, &upk, 1);
}

int ReadHand(Typical_trans& trans, Typical_upacket& upk, const std::vector<std::uint8_t>& bytes)
{
    fake_socket_feed(bytes.data(), static_cast<int>(bytes.size()));
    std::memset(&upk, 0, sizeof(upk));
    return hand_read_packet(&trans, &upk, 1);
}

// "" when both codecs agree on every byte and value and both refuse the
// short messages; what went wrong otherwise.
std::string CheckFairness(Typical_trans& trans, const Typical_Order& pk)
{
    fake_socket_clear_sent();
    // The generated send takes a non-const packet, hence the cast.
    if (Typical_Order_send(&trans, const_cast<Typical_Order*>(&pk), 1) != 0)
        return "the generated encoder failed";
    std::vector<std::uint8_t> generated = Sent();
    fake_socket_clear_sent();
    if (hand_order_send(&trans, &pk, 1) != 0)
        return "the hand-written encoder failed";
    if (Sent() != generated)
        return "the codecs send different bytes";

    // The expected decode is the packet plus the head fields the encoder fills: the type constant,
    // and tl set to the total size of the message sent.
    Typical_upacket expected;
    std::memset(&expected, 0, sizeof(expected));
    expected.Order = pk;
    expected.type = expected.Order.head.type = TYPICAL_ORDER;
    expected.Order.head.tl = static_cast<unsigned>(generated.size());
    Typical_upacket decodedGenerated, decodedHand;
    // Both decoders read the generated bytes; these are the same as the hand-written bytes, as
    // checked above.
    if (ReadGenerated(trans, decodedGenerated, generated) != 0 || ReadHand(trans, decodedHand, generated) != 0)
        return "a decoder refused the message";
    std::string difference = DecodedDifference(decodedGenerated, expected);
    if (difference.empty())
        difference = DecodedDifference(decodedHand, expected);
    if (!difference.empty())
        return difference;

    // Two short forms are tried: OneByteShort's, and the message with its last byte dropped. Each
    // must be refused by both decoders.
    std::vector<std::uint8_t> cut(generated.begin(), generated.end() - 1);
    for (const std::vector<std::uint8_t>& shorter : {OneByteShort(generated), cut})
        if (ReadGenerated(trans, decodedGenerated, shorter) == 0 || ReadHand(trans, decodedHand, shorter) == 0)
            return "a decoder took a message one byte short";
    return {};
}

// Runs the fairness check once per benchmark, then keeps one generated message for the decoder
// benchmark.
struct Fixture
{
    Typical_trans trans;
    Typical_Order pk;
    std::vector<std::uint8_t> message;

    explicit Fixture(benchmark::State& state)
    {
        std::memset(&trans, 0, sizeof(trans));
        FillOrder(pk);
        std::string unfair = CheckFairness(trans, pk);
        if (!unfair.empty())
            state.SkipWithError(unfair.c_str());
        fake_socket_clear_sent();
        // The send result is not checked here, because CheckFairness has already proved this send
        // works.
        Typical_Order_send(&trans, &pk, 1);
        message = Sent();
    }
};

void BM_EncoderAgainstHandWritten(benchmark::State& state)
{
    Fixture f(state);
    BenchClock::duration generated{}, hand{};
    // Each iteration times a batch of the generated encoder and then a batch of the hand-written
    // one, adding each batch's time to its own total.
    for (auto _ : state)
    {
        auto start = BenchClock::now();
        for (int i = 0; i < kBatch; ++i)
        {
            // Clearing before each send keeps the buffer from growing across the batch.
            fake_socket_clear_sent();
            if (Typical_Order_send(&f.trans, &f.pk, 1) != 0)
                state.SkipWithError("the generated encoder failed");
        }
        auto middle = BenchClock::now();
        for (int i = 0; i < kBatch; ++i)
        {
            fake_socket_clear_sent();
            if (hand_order_send(&f.trans, &f.pk, 1) != 0)
                state.SkipWithError("the hand-written encoder failed");
        }
        auto end = BenchClock::now();
        generated += middle - start;
        hand += end - middle;
    }
    ReportAgainstHandWritten(state, generated, hand);
}
BENCHMARK(BM_EncoderAgainstHandWritten);

void BM_DecoderAgainstHandWritten(benchmark::State& state)
{
    Fixture f(state);
    int size = static_cast<int>(f.message.size());
    Typical_upacket upk;
    std::memset(&upk, 0, sizeof(upk));
    BenchClock::duration generated{}, hand{};
    for (auto _ : state)
    {
        auto start = BenchClock::now();
        for (int i = 0; i < kBatch; ++i)
        {
            // The feed is reset before every read, because a read moves the cursor to the end of
            // the message.
            fake_socket_feed(f.message.data(), size);
            if (hand_read_packet(&f.trans, &upk, 1) != 0)
                state.SkipWithError("the hand-written decoder failed");
        }
        auto middle = BenchClock::now();
        for (int i = 0; i < kBatch; ++i)
        {
            fake_socket_feed(f.message.data(), size);
            if (Typical_read_packet(&f.trans, &upk, 1) != 0)
                state.SkipWithError("the generated decoder failed");
        }
        auto end = BenchClock::now();
        // In this benchmark the hand-written batch runs first, so the first interval is added to
        // hand.
        hand += middle - start;
        generated += end - middle;
        // Keeps the decoded packet observable so the decoding is not optimised away.
        benchmark::DoNotOptimize(upk);
    }
    ReportAgainstHandWritten(state, generated, hand);
}
BENCHMARK(BM_DecoderAgainstHandWritten);

// Encode, then decode what was sent.
int GeneratedRoundTrip(Fixture& f, Typical_upacket& upk)
{
    fake_socket_clear_sent();
    int result = Typical_Order_send(&f.trans, &f.pk, 1);
    if (result != 0)
        return result;
    int size = 0;
    const unsigned char* sent = fake_socket_sent(&size);
    // The receive reads straight from the fake socket's sent buffer, which stays unchanged until
    // the next send.
    fake_socket_feed(sent, size);
    return Typical_read_packet(&f.trans, &upk, 1);
}

int HandRoundTrip(Fixture& f, Typical_upacket& upk)
{
    fake_socket_clear_sent();
    int result = hand_order_send(&f.trans, &f.pk, 1);
    if (result != 0)
        return result;
    int size = 0;
    const unsigned char* sent = fake_socket_sent(&size);
    fake_socket_feed(sent, size);
    return hand_read_packet(&f.trans, &upk, 1);
}

void BM_RoundTripAgainstHandWritten(benchmark::State& state)
{
    Fixture f(state);
    Typical_upacket upk;
    std::memset(&upk, 0, sizeof(upk));
    BenchClock::duration generated{}, hand{};
    for (auto _ : state)
    {
        auto start = BenchClock::now();
        for (int i = 0; i < kBatch; ++i)
            if (GeneratedRoundTrip(f, upk) != 0)
                state.SkipWithError("the generated codec failed");
        auto middle = BenchClock::now();
        for (int i = 0; i < kBatch; ++i)
            if (HandRoundTrip(f, upk) != 0)
                state.SkipWithError("the hand-written codec failed");
        auto end = BenchClock::now();
        generated += middle - start;
        hand += end - middle;
        benchmark::DoNotOptimize(upk);
    }
    // The totals cover every iteration; ReportAgainstHandWritten turns them into the ratio
    // counter.
    ReportAgainstHandWritten(state, generated, hand);
}
BENCHMARK(BM_RoundTripAgainstHandWritten);

}  // namespace
