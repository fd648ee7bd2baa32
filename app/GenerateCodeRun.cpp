#include "GenerateCodeRun.h"

#include "ApiGenerator.h"
#include "CommandHost.h"
#include "DesignChecks.h"
#include "EditorTabs.h"
#include "OutputPane.h"

#include <string>
#include <vector>

namespace {

// Fills the three buffers; the first failure, or GENERATION_OK.
GenerationResult GenerateTexts(const ProjectRecord& project, const DesignAnalysis& design)
{
    g_HeaderBuffer.Clear();
    GenerationResult header = GenerateApiHeader(project, design);
    if (header != GENERATION_OK)
        return header;
    g_SourceBuffer.Clear();
    g_DemoBuffer.Clear();
    return GenerateApiSource(project, design);
}

// The generated text a tab's file name stands for; nullptr for other files.
const TextBuffer* BufferOfFile(const ProjectRecord& project, const std::string& fileName)
{
    const std::string name = project.name.str();
    if (fileName == name + "_api.h")
        return &g_HeaderBuffer;
    if (fileName == name + "_api.c")
        return &g_SourceBuffer;
    if (fileName == name + "_api_demo.c")
        return &g_DemoBuffer;
    return nullptr;
}

// Puts each text into its file's tabs; the names of the files that no tab
// took, in the order header, source, demonstration program.
std::vector<std::string> ReplaceGeneratedTabs(const ProjectRecord& project, EditorTabs& tabs, int count)
{
    const std::string name = project.name.str();
    const std::string files[] = {name + "_api.h", name + "_api.c", name + "_api_demo.c"};
    bool written[3] = {false, false, false};
    for (int index = 0; index < count; ++index)
    {
        const std::string file = CaptionFileName(tabs.GetItemCaption(index));
        const TextBuffer* buffer = BufferOfFile(project, file);
        if (!buffer)
            continue;
        EditorText* editor = tabs.GetItemEditor(index);
        if (!editor)
            continue;
        ReplaceWholeText(*editor, buffer->View());
        for (int i = 0; i < 3; ++i)
            written[i] = written[i] || file == files[i];
    }
    std::vector<std::string> missed;
    for (int i = 0; i < 3; ++i)
        if (!written[i])
            missed.push_back(files[i]);
    return missed;
}

}  // namespace

void RunGenerateCode(CommandHost& host, OutputPane& output, EditorTabs& tabs)
{
    ProjectRecord* project = host.CurrentProject();
    if (!project)
        return;
    host.SaveCurrentProject();
    output.SetText("Start Generating...\r\n");
    // The checks and the generators read this one analysis of the design.
    const DesignAnalysis design = AnalyseDesign(*project);
    if (!RunDesignChecks(*project, design, output))
        return;
    GenerationResult generated = GenerateTexts(*project, design);
    if (generated != GENERATION_OK)
    {
        output.AppendText(GenerationResultText(generated));
        return;
    }
    const int count = tabs.GetItemCount();
    for (ProjectRecord* each : host.Projects())
        host.WriteSolutionFile(*each);
    const std::vector<std::string> missed = ReplaceGeneratedTabs(*project, tabs, count);
    // Success is said only when every file got its text.
    for (const std::string& file : missed)
        output.AppendText(NotGeneratedText(file));
    if (missed.empty())
        output.AppendText("Successfully Generated!\r\n");
    tabs.RefreshItems();
}

std::string NotGeneratedText(const std::string& fileName)
{
    return fileName + " was not generated: it has no open editor window.\r\n";
}
