// The Add Field checks and the field grid scan the field's list once: their
// time per field of the list stays the same from 50 to 5,000 fields.

#include "DialogChecks.h"
#include "ProtocolSettingsModel.h"

#include "ModelFixtures.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A packet of n fields, every other one a TLV field with a tag of its own.
ProjectRecord ProjectOfFields(int n)
{
    std::vector<FieldRecord> fields;
    for (int i = 0; i < n; ++i)
    {
        std::string name = "Field" + std::to_string(i);
        if (i % 2)
            fields.push_back(TlvField(name, "unsigned int", "4", "0x" + std::to_string(1000 + i)));
        else
            fields.push_back(IntField(name, "unsigned int", "4"));
    }
    return Project("Proto", {}, {Packet("Login", "0x1", std::move(fields))});
}

void PerField(benchmark::State& state)
{
    state.counters["per_field"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// A new TLV field that passes every check: the name and the tag are compared
// with every field of the list.
void AddFieldChecks(benchmark::State& state)
{
    ProjectRecord project = ProjectOfFields(static_cast<int>(state.range(0)));
    AddFieldEntries e;
    e.name = "NewField_________________";
    e.unit = "TLV";
    e.dataType = "unsigned int";
    e.attribute = "fix length";
    e.variant = "separated by binary 0";
    e.type = "normal data";
    e.tag = "0xFFFF____";
    FieldListPlace place{project.packets[0].fields, false, "Login"};
    for (auto _ : state)
    {
        AddFieldResult result = CheckAddField(e, place);
        if (!result.message.empty())
            state.SkipWithError("the new field was refused");
        benchmark::DoNotOptimize(result);
    }
    PerField(state);
}

// Showing the last field (the related-field choices list every other field),
// then an edit of its tag, compared with every TLV tag of the list.
void FieldModel(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ProjectRecord project = ProjectOfFields(n);
    ProtocolSettingsModel model;
    int round = 0;
    for (auto _ : state)
    {
        model.ShowField(project, 0, n - 1);
        std::string tag = "0x" + std::to_string(900000 + (round++ % 1000));
        GridNotifyResult result = model.OnGridNotify(kGridValueChanged, SettingsItem::kTag, tag);
        if (!result.message.empty())
            state.SkipWithError("the tag was refused");
        benchmark::DoNotOptimize(result);
    }
    PerField(state);
}

} // namespace

BENCHMARK(AddFieldChecks)->Arg(50)->Arg(5000);
BENCHMARK(FieldModel)->Arg(50)->Arg(5000);
