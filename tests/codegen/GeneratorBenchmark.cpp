// Generation time of a design by its number of fields: it must grow linearly.

#include "ApiGenerator.h"
#include "CodegenTestHelpers.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// A design of about that many fields: a header of ten, and packets of fifty
// fields of every kind.
ProjectRecord DesignOfFields(int fields)
{
    std::vector<FieldRecord> head = {IntField("type", "unsigned short int", "2", FIELD_PACKET_TYPE),
                                     IntField("tl", "unsigned int", "4", FIELD_TOTAL_LENGTH)};
    for (int i = 0; i < 8; ++i)
        head.push_back(IntField("h" + std::to_string(i), "unsigned int", "4"));
    std::vector<PacketRecord> packets;
    for (int p = 0; p * 50 + 10 < fields; ++p)
    {
        std::vector<FieldRecord> body;
        for (int i = 0; i < 10; ++i)
        {
            std::string n = std::to_string(i);
            body.push_back(IntField("n" + n, "unsigned char", "1"));
            body.push_back(StringArray("list" + n, "8", "4", "n" + n, ATTRIBUTE_VARIANT_LENGTH));
            body.push_back(CharArray("text" + n, "16", ATTRIBUTE_VARIANT_LENGTH));
            body.push_back(BitField("bits" + n, "8"));
            body.push_back(IntField("value" + n, "signed int64", "8"));
        }
        char ptype[16];
        std::snprintf(ptype, sizeof ptype, "0x%08x", p + 1);
        packets.push_back(Packet("Packet" + std::to_string(p), ptype, body));
    }
    return Project("Large", head, packets);
}

void BM_GenerateDesign(benchmark::State& state)
{
    ProjectRecord project = DesignOfFields(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        GenerationResult result = GenerateProjectTexts(project);
        benchmark::DoNotOptimize(result);
        if (result != GENERATION_OK)
            state.SkipWithError("the design did not generate");
    }
    state.SetComplexityN(state.range(0));
    state.counters["source_bytes"] = static_cast<double>(g_SourceBuffer.Length());
}
BENCHMARK(BM_GenerateDesign)->Arg(625)->Arg(1250)->Arg(2500)->Arg(5000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
