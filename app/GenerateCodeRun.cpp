#include "GenerateCodeRun.h"

#include "ApiGenerator.h"
#include "CommandHost.h"
#include "DesignChecks.h"
#include "EditorTabs.h"
#include "OutputPane.h"

#include <string>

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

void ReplaceGeneratedTabs(const ProjectRecord& project, EditorTabs& tabs, int count)
{
    for (int index = 0; index < count; ++index)
    {
        const TextBuffer* buffer = BufferOfFile(project, CaptionFileName(tabs.GetItemCaption(index)));
        if (!buffer)
            continue;
        if (EditorText* editor = tabs.GetItemEditor(index))
            ReplaceWholeText(*editor, buffer->View());
    }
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
    ReplaceGeneratedTabs(*project, tabs, count);
    host.NudgeFrameWidth();
    output.AppendText("Successfully Generated!\r\n");
    tabs.RefreshItems();
}
