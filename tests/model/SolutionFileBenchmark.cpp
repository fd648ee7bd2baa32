// Writing and reading a solution grow linearly with its fields. Reading a
// file is measured against expat's own parse of the same file, read from the
// file in the same chunks, which is the least a read of it can cost.

#include "SolutionFile.h"

#include "ModelFixtures.h"
#include "XcfgTree.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

void WriteSolution(benchmark::State& state)
{
    const ProjectRecord project = LargeProject(static_cast<int>(state.range(0)), 100);
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatSolutionFile(project));
    state.SetComplexityN(state.range(0));
}

void ReadSolution(benchmark::State& state)
{
    const std::string text = FormatSolutionFile(LargeProject(static_cast<int>(state.range(0)), 100));
    for (auto _ : state)
    {
        XcfgTree tree;
        XcfgLoadBuffer(&tree, text.data(), text.size());
        SolutionLoad load = LoadSolutionTree(tree, "", {});
        if (load.projects.size() != 1)
            state.SkipWithError("the solution did not read back");
    }
    state.SetComplexityN(state.range(0));
}

// Handlers that only count, so that expat does all the work a reader needs of
// it and nothing more.
void XMLCALL CountStart(void* data, const XML_Char*, const XML_Char**) { ++*static_cast<long*>(data); }
void XMLCALL CountEnd(void* data, const XML_Char*) { ++*static_cast<long*>(data); }
void XMLCALL CountText(void* data, const XML_Char*, int) { ++*static_cast<long*>(data); }

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Parses the file with expat alone; the number of events, or -1 on failure.
long ExpatParseFile(const std::string& path)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!file || !parser)
    {
        if (parser)
            XML_ParserFree(parser);
        return -1;
    }
    long events = 0;
    XML_SetUserData(parser, &events);
    XML_SetElementHandler(parser, CountStart, CountEnd);
    XML_SetCharacterDataHandler(parser, CountText);
    char chunk[1024];  // the chunk the program reads in
    bool end = false;
    while (!end && events >= 0)
    {
        std::size_t count = std::fread(chunk, 1, sizeof chunk, file.get());
        end = std::feof(file.get()) != 0 || std::ferror(file.get()) != 0;
        if (XML_Parse(parser, chunk, static_cast<int>(count), end) == XML_STATUS_ERROR)
            events = -1;
    }
    XML_ParserFree(parser);
    return events;
}

// The program's read of a solution file against expat's parse of it, timed
// in turns; counters program_us, expat_us and ratio (the program's time over
// expat's).
void LoadSolutionFileAgainstExpat(benchmark::State& state)
{
    TempFolder folder;
    const std::string path = folder.File("large.apb");
    if (!SaveSolutionFile(LargeProject(static_cast<int>(state.range(0)), 100), path).empty())
    {
        state.SkipWithError("the solution could not be saved");
        return;
    }
    Clock::duration program{}, expat{};
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        SolutionLoad load = LoadSolutionFile(path, {});
        Clock::time_point middle = Clock::now();
        long events = ExpatParseFile(path);
        Clock::time_point stop = Clock::now();
        if (load.projects.size() != 1 || events <= 0)
        {
            state.SkipWithError("the solution did not read back");
            return;
        }
        program += middle - start;
        expat += stop - middle;
    }
    double runs = static_cast<double>(state.iterations());
    double programUs = std::chrono::duration<double, std::micro>(program).count() / runs;
    double expatUs = std::chrono::duration<double, std::micro>(expat).count() / runs;
    state.counters["program_us"] = programUs;
    state.counters["expat_us"] = expatUs;
    state.counters["ratio"] = expatUs > 0 ? programUs / expatUs : 0;
}

} // namespace

BENCHMARK(WriteSolution)->RangeMultiplier(2)->Range(1250, 10000)->Complexity(benchmark::oN);
BENCHMARK(ReadSolution)->RangeMultiplier(2)->Range(1250, 10000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LoadSolutionFileAgainstExpat)->RangeMultiplier(2)->Range(1250, 10000)->Unit(benchmark::kMillisecond);
