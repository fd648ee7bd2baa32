// The design checks grow linearly with the fields, in many packets or in one.

#include "DesignChecks.h"

#include "ModelFixtures.h"
#include "OutputSink.h"

#include <benchmark/benchmark.h>

namespace {

// Any text from the checks means the fixture's design failed one of them. The run is then marked
// as an error, so an early exit is not timed.
class FailingOutput : public OutputSink
{
public:
    explicit FailingOutput(benchmark::State& state) : m_state(state) {}
    void AppendText(std::string_view) override { m_state.SkipWithError("the design failed a check"); }

private:
    benchmark::State& m_state;
};

void Checks(benchmark::State& state, int per_packet)
{
    const int fields = static_cast<int>(state.range(0));
    // A per-packet count of 0 stands for all fields in one packet, so the field count itself is
    // passed.
    ProjectRecord project = LargeProject(fields, per_packet ? per_packet : fields);
    FailingOutput output(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(RunDesignChecks(project, output));
    state.SetComplexityN(state.range(0));
}

void ChecksManyPackets(benchmark::State& state) { Checks(state, 100); }
void ChecksOnePacket(benchmark::State& state) { Checks(state, 0); }

} // namespace

// Field counts are 1250, 2500, 5000 and 10000. The oN fit uses the count set by SetComplexityN.
BENCHMARK(ChecksManyPackets)->RangeMultiplier(2)->Range(1250, 10000)->Complexity(benchmark::oN);
BENCHMARK(ChecksOnePacket)->RangeMultiplier(2)->Range(1250, 10000)->Complexity(benchmark::oN);
