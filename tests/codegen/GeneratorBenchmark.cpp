// Generation time by the number of fields: it must grow linearly, whether the
// fields stand in one packet or in many small ones. Each run is measured per
// byte of source it writes, against copying the same bytes, which is the
// least any writer can cost.

#include "ApiGenerator.h"
#include "CodegenTestHelpers.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSmallPacketFields = 50;

// Ten fields of every kind, their names ending in the group's number.
void AppendFieldGroup(std::vector<FieldRecord>& body, int group)
{
    std::string n = std::to_string(group);
    body.push_back(IntField("n" + n, "unsigned char", "1"));
    body.push_back(StringArray("list" + n, "8", "4", "n" + n, ATTRIBUTE_VARIANT_LENGTH));
    body.push_back(CharArray("text" + n, "16", ATTRIBUTE_VARIANT_LENGTH));
    body.push_back(BitField("bits" + n, "8"));
    body.push_back(IntField("value" + n, "signed int64", "8"));
    body.push_back(IntField("len" + n, "unsigned short int", "2"));
    body.push_back(CharArray("blob" + n, "12", ATTRIBUTE_VARIANT_LENGTH, VARIANT_RELATED_FIELD, "len" + n));
    body.push_back(IntField("m" + n, "unsigned int", "4"));
    body.push_back(StringArray("names" + n, "6", "3", "m" + n, ATTRIBUTE_VARIANT_LENGTH,
                               VARIANT_RELATED_FIELD, "len" + n));
    body.push_back(IntField("small" + n, "signed short int", "2"));
}

PacketRecord PacketOfFields(int index, int fields)
{
    std::vector<FieldRecord> body;
    for (int group = 0; group * 10 < fields; ++group)
        AppendFieldGroup(body, group);
    char ptype[16];
    std::snprintf(ptype, sizeof ptype, "0x%08x", index + 1);
    return Packet("Packet" + std::to_string(index), ptype, body);
}

// A header of packet type and total length; packets of `perPacket` fields
// until `fields` are reached.
ProjectRecord DesignOfFields(int fields, int perPacket)
{
    std::vector<FieldRecord> head = {IntField("type", "unsigned short int", "2", FIELD_PACKET_TYPE),
                                     IntField("tl", "unsigned int", "4", FIELD_TOTAL_LENGTH)};
    std::vector<PacketRecord> packets;
    for (int p = 0; p * perPacket < fields; ++p)
        packets.push_back(PacketOfFields(p, perPacket));
    return Project("Large", head, packets);
}

// The design passes the checks once; each turn is the rest of a generation
// run: the analysis and the generators.
void GenerateAndReport(benchmark::State& state, const ProjectRecord& project)
{
    if (!DesignCheckMessage(project).empty())
    {
        state.SkipWithError("the design checks refuse the design");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        g_HeaderBuffer.Clear();
        g_SourceBuffer.Clear();
        g_DemoBuffer.Clear();
        const DesignAnalysis design = AnalyseDesign(project);
        GenerationResult result = GenerateApiHeader(project, design);
        if (result == GENERATION_OK)
            result = GenerateApiSource(project, design);
        benchmark::DoNotOptimize(result);
        if (result != GENERATION_OK)
        {
            state.SkipWithError("the design did not generate");
            return;
        }
        bytes = g_HeaderBuffer.Length() + g_SourceBuffer.Length() + g_DemoBuffer.Length();
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * bytes));
    state.counters["output_bytes"] = static_cast<double>(bytes);
}

void BM_GenerateOnePacket(benchmark::State& state)
{
    int fields = static_cast<int>(state.range(0));
    ProjectRecord project = DesignOfFields(fields, fields);
    GenerateAndReport(state, project);
}

void BM_GenerateSmallPackets(benchmark::State& state)
{
    ProjectRecord project = DesignOfFields(static_cast<int>(state.range(0)), kSmallPacketFields);
    GenerateAndReport(state, project);
}

// The baseline: copying as many bytes as the design of that many fields
// generates, from the three texts into one buffer.
void BM_CopyGeneratedBytes(benchmark::State& state)
{
    int fields = static_cast<int>(state.range(0));
    ProjectRecord project = DesignOfFields(fields, fields);
    if (!GenerateProjectTexts(project).empty())
    {
        state.SkipWithError("the design did not generate");
        return;
    }
    const std::string text = std::string(g_HeaderBuffer.View()) + std::string(g_SourceBuffer.View()) +
                             std::string(g_DemoBuffer.View());
    std::vector<char> copy(text.size());
    for (auto _ : state)
    {
        std::memcpy(copy.data(), text.data(), text.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * text.size()));
    state.counters["output_bytes"] = static_cast<double>(text.size());
}

}  // namespace

BENCHMARK(BM_GenerateOnePacket)->Arg(500)->Arg(5000)->Arg(7500)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateSmallPackets)->Arg(500)->Arg(5000)->Arg(7500)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyGeneratedBytes)->Arg(500)->Arg(5000)->Arg(7500)->Unit(benchmark::kMicrosecond);
