// Times Generate Code in the main frame on a design of several MiB of
// generated source against the generators alone, and the opening of the
// four editor tabs of such files; prints the medians of the runs (five
// unless given) and their ratios. Run by hand under Wine (not a test):
// generate_code_timing.exe [fields] [runs]
#include "AfxStartup.h"
#include "ApiGenerator.h"
#include "AppMessageBox.h"
#include "AppResourceIds.h"
#include "CDocTemplate.h"
#include "DesignChecks.h"
#include "MainFrame.h"
#include "ModelFixtures.h"
#include "OutputPane.h"
#include "SolutionFile.h"
#include "TesselApp.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

CtesselApp theApp;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

class NullOutput : public OutputPane
{
public:
    void SetText(std::string_view) override {}
    void AppendText(std::string_view) override {}
};

void Pump()
{
    theApp.PumpUntilIdle();
}

} // namespace

int main(int argc, char** argv)
{
    const int fields = argc > 1 ? std::atoi(argv[1]) : 12000;
    const int runs = argc > 2 ? std::max(3, std::atoi(argv[2])) : 5;
    AfxSetMessageBoxAnswer([](LPCTSTR text, UINT) {
        std::printf("box: %s\n", text);
        return IDOK;
    });
    AppSetMessageBoxAnswer([](const std::string& text, const std::string& caption, UINT) {
        std::printf("box %s: %s\n", caption.c_str(), text.c_str());
        return IDOK;
    });
    AfxSetStartupArguments("", SW_HIDE);

    TempFolder folder;
    ProjectRecord design = LargeProject(fields, 40);
    design.name = "Big";
    design.location = folder.Path() + "\\";

    // The generators alone, as the command runs them.
    std::vector<double> generatorTimes;
    for (int i = 0; i < runs; ++i)
    {
        const Clock::time_point start = Clock::now();
        const DesignAnalysis analysis = AnalyseDesign(design);
        NullOutput output;
        if (!RunDesignChecks(design, analysis, output))
        {
            std::printf("the design fails its checks\n");
            return 1;
        }
        g_HeaderBuffer.Clear();
        if (GenerateApiHeader(design, analysis) != GENERATION_OK)
            return 1;
        g_SourceBuffer.Clear();
        g_DemoBuffer.Clear();
        if (GenerateApiSource(design, analysis) != GENERATION_OK)
        {
            std::printf("the generators ran out of room: use fewer fields\n");
            return 1;
        }
        generatorTimes.push_back(Seconds(start));
    }
    const double generators = Median(generatorTimes);
    const std::size_t bytes = g_HeaderBuffer.View().size() + g_SourceBuffer.View().size() + g_DemoBuffer.View().size();

    if (!theApp.InitInstance())
        return 1;
    CMainFrame* frame = static_cast<CMainFrame*>(theApp.m_pMainWnd);
    frame->ShowWindow(SW_SHOW);
    for (int i = 0; i < 200 && !frame->m_paneSolution.m_wndTree.GetSafeHwnd(); ++i)
    {
        Pump();
        ::Sleep(10);
    }
    if (SaveSolutionFile(design, SolutionFilePath(design)) != "")
        return 1;
    ReadSolutionFile(SolutionFilePath(design), *frame);
    if (frame->m_Solution.empty())
        return 1;
    ProjectRecord* project = frame->m_Solution.back();

    // Files of the generated size, then the four tabs opened from them.
    const std::string name = project->name.str();
    const std::pair<const char*, const TextBuffer*> files[] = {
        {"_api.h", &g_HeaderBuffer}, {"_api.c", &g_SourceBuffer}, {"_api_demo.c", &g_DemoBuffer}};
    for (const auto& file : files)
    {
        std::ofstream out(project->location + name + file.first, std::ios::binary);
        out << file.second->View();
    }
    std::ofstream(project->location + name + ".diagram", std::ios::binary) << "";
    std::vector<double> openTimes;
    for (int i = 0; i < runs; ++i)
    {
        const Clock::time_point start = Clock::now();
        frame->OpenMissingTabs(*project);
        Pump();
        openTimes.push_back(Seconds(start));
        theApp.m_pGeneratedFileTemplate->CloseAllDocuments(FALSE);
        Pump();
    }
    const double open = Median(openTimes);

    // Generate Code in the window: the current project with its four tabs.
    COfficeTreeCtrl& tree = frame->m_paneSolution.m_wndTree;
    tree.SelectItem(tree.GetChildItem(frame->m_paneSolution.m_hRoot));
    Pump();
    std::vector<double> commandTimes;
    for (int i = 0; i < runs; ++i)
    {
        const Clock::time_point start = Clock::now();
        frame->SendMessage(WM_COMMAND, ID_BUILD_GENERATE_CODE);
        Pump();
        commandTimes.push_back(Seconds(start));
    }
    const double command = Median(commandTimes);

    std::printf("generated text: %.2f MiB (header %zu, source %zu, demo %zu bytes)\n", bytes / 1048576.0,
                g_HeaderBuffer.View().size(), g_SourceBuffer.View().size(), g_DemoBuffer.View().size());
    std::printf("generators alone: %.3f s\n", generators);
    std::printf("Generate Code in the window: %.3f s (ratio %.1f)\n", command, command / generators);
    std::printf("opening the four tabs: %.3f s (ratio %.1f to the generators)\n", open, open / generators);
    // What the command may take: five times the generators, plus the load of
    // its texts into the tabs.
    std::printf("Generate Code over (5 x the generators + opening the tabs): %.2f\n",
                command / (5 * generators + open));
    frame->DestroyWindow();
    theApp.ExitInstance();
    return 0;
}
