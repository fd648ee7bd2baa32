#include "ApiGenerator.h"

#include "ApiHeaderWriter.h"
#include "SizeAnalysis.h"
#include "SourceWriters.h"

TextBuffer g_HeaderBuffer(kHeaderBufferSize);
TextBuffer g_SourceBuffer(kSourceBufferSize);
TextBuffer g_DemoBuffer(kDemoBufferSize);
TextBuffer g_MakefileBuffer(kMakefileBufferSize);

const char* GenerationResultText(GenerationResult result)
{
    switch (result)
    {
    case GENERATION_OK:
        return "";
    case GENERATION_BUFFER_FULL:
        return "Error:the generated code is too large for its text buffer,please reduce your protocol!\r\n";
    case GENERATION_TOO_LARGE:
        return "Error:a field length or count is too large for the generated code,please redesign your protocol!\r\n";
    }
    return "";
}

GenerationResult GenerateApiHeader(ProjectRecord& project)
{
    WriteHeaderPrologue(project);
    SizeAnalysis sizes = WriteHeaderDefines(project);
    WriteTlvTagEnum(project);
    WriteHeaderTypedefs(project);
    WriteApiPrototypes(project);
    WriteHeaderEpilogue();
    if (g_HeaderBuffer.Overflowed())
        return GENERATION_BUFFER_FULL;
    return sizes.too_large ? GENERATION_TOO_LARGE : GENERATION_OK;
}

GenerationResult GenerateApiSource(const ProjectRecord& project)
{
    WriteSourceIncludes(project);
    WriteStaticPrototypes(project);
    WriteSendFunctions(project);
    WriteReadPacketFunction(project);
    WriteParseFunctions(project);
    WriteReadPacketDispatcher(project);
    g_SourceBuffer << "\r\n";
    WritePrintHeadFunction(project);
    WritePrintPacketFunctions(project);
    WriteDemoProgram(project);
    if (g_SourceBuffer.Overflowed() || g_DemoBuffer.Overflowed())
        return GENERATION_BUFFER_FULL;
    return GENERATION_OK;
}
