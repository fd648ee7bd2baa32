// Runs the design checks on every project that arbitrary bytes load as: no
// design, however odd its numbers and names, may crash them, a failing run
// writes exactly one message, and a design that passes generates.

#include "DesignChecks.h"

#include "ApiGenerator.h"
#include "OutputSink.h"
#include "SolutionFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class CountingOutput : public OutputSink
{
public:
    void AppendText(std::string_view text) override
    {
        if (text.substr(0, 6) != "Error:" || text.size() < 2 || text.substr(text.size() - 2) != "\r\n")
            std::abort();
        ++m_nMessages;
    }
    int m_nMessages = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SolutionLoad load = LoadSolutionText(std::string_view(reinterpret_cast<const char*>(data), size), "", {});
    for (const auto& project : load.projects)
    {
        CountingOutput output;
        const DesignAnalysis design = AnalyseDesign(*project);
        bool passed = RunDesignChecks(*project, design, output);
        if (output.m_nMessages != (passed ? 0 : 1))
            std::abort();
        if (!passed)
            continue;
        g_HeaderBuffer.Clear();
        g_SourceBuffer.Clear();
        g_DemoBuffer.Clear();
        if (GenerateApiHeader(*project, design) != GENERATION_OK ||
            GenerateApiSource(*project, design) != GENERATION_OK)
            std::abort();
    }
    return 0;
}
