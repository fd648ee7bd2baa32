/*
 * Supplies the codec benchmarks' shared pieces: a filled Order packet, a member-by-member
 * comparison of two decoded packets, a message cut one byte short, and the report of the two
 * codecs' times. The comparison and the short message let a benchmark check both codecs agree
 * before timing them. The report turns the accumulated batch times into nanoseconds per operation.
 */
#include "CodecBenchmarkCommon.h"

#include <cstring>

void FillOrder(Typical_Order& pk)
{
    // Zeroing first means every member not set below, and the rest of symbol and note, starts at
    // zero in every call.
    std::memset(&pk, 0, sizeof(pk));
    pk.head.seq = 123456;
    pk.id = 42;
    pk.price = -1234567890123LL;
    pk.qty = 500;
    pk.side = 5;
    pk.kind = 17;
    std::strcpy(pk.symbol, "WIDGETS");
    pk.nlen = 24;
    // nlen matches the 24 characters copied into note.
    std::memcpy(pk.note, "deliver before noon, ok?", 24);
}

std::string DecodedDifference(const Typical_upacket& generated, const Typical_upacket& hand)
{
    const Typical_Order& g = generated.Order;
    const Typical_Order& h = hand.Order;
    struct Member
    {
        const char* name;
        bool same;
    };
    // Members are checked in this order and the first differing one is named; note is compared
    // over nlen + 1 bytes only once both nlens agree, so 24 gives 25 bytes.
    const Member members[] = {
        {"type", generated.type == hand.type},
        {"head.type", g.head.type == h.head.type},
        {"head.tl", g.head.tl == h.head.tl},
        {"head.seq", g.head.seq == h.head.seq},
        {"id", g.id == h.id},
        {"price", g.price == h.price},
        {"qty", g.qty == h.qty},
        {"side", g.side == h.side},
        {"kind", g.kind == h.kind},
        {"symbol", std::strcmp(g.symbol, h.symbol) == 0},
        {"nlen", g.nlen == h.nlen},
        {"note", g.nlen == h.nlen && std::memcmp(g.note, h.note, g.nlen + 1u) == 0},
    };
    for (const Member& member : members)
        if (!member.same)
            return std::string("the decoded ") + member.name + " differs";
    return {};
}

std::vector<std::uint8_t> OneByteShort(const std::vector<std::uint8_t>& message)
{
    // Drops the last byte and writes the new size big-endian into bytes 2 to 5, so a 100-byte
    // message becomes 99 bytes with 00 00 00 63 there; it needs at least 7 bytes.
    std::vector<std::uint8_t> shorter(message.begin(), message.end() - 1);
    std::uint32_t total = static_cast<std::uint32_t>(shorter.size());
    for (int i = 0; i < 4; ++i)
        shorter[2 + i] = static_cast<std::uint8_t>(total >> (8 * (3 - i)));
    return shorter;
}

void ReportAgainstHandWritten(benchmark::State& state, BenchClock::duration generated, BenchClock::duration hand)
{
    // Each iteration runs kBatch operations per codec, so per-operation time is the total over
    // iterations × 256; ratio is 0 when the hand-written time is 0, avoiding a division by zero.
    double operations = static_cast<double>(state.iterations()) * kBatch;
    double generatedNs = std::chrono::duration<double, std::nano>(generated).count() / operations;
    double handNs = std::chrono::duration<double, std::nano>(hand).count() / operations;
    state.counters["generated_ns"] = generatedNs;
    state.counters["hand_ns"] = handNs;
    state.counters["ratio"] = handNs > 0 ? generatedNs / handNs : 0;
}
