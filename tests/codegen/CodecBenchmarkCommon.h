#pragma once

// What the codec benchmarks share: the typical message's values, the checks
// that make the comparison fair before anything is timed, and the report of
// the generated codec's time against the hand-written one's.

#include "Typical_api.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

void FillOrder(Typical_Order& pk);
// Every decoded value of the two packets is the same ("" when so, else what differs).
std::string DecodedDifference(const Typical_upacket& generated, const Typical_upacket& hand);
// The message with its total length one less and its last byte left out: a
// message one byte short, whose note runs past its end.
std::vector<std::uint8_t> OneByteShort(const std::vector<std::uint8_t>& message);

using BenchClock = std::chrono::steady_clock;
// Operations timed in a row for each codec before the other takes its turn.
constexpr int kBatch = 256;

// Adds generated_ns, hand_ns and ratio (the generated codec's time over the
// hand-written codec's, 1.0 meaning as fast) to the state's counters.
void ReportAgainstHandWritten(benchmark::State& state, BenchClock::duration generated, BenchClock::duration hand);
