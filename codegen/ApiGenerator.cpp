/*
 * Defines the four output buffers with their fixed sizes, and the two drivers that fill the header
 * and source buffers by calling the writer functions in a set order. Every writer runs whether or
 * not a buffer has already filled, and each driver checks for overflow once, after all its writes.
 */
#include "ApiGenerator.h"

#include "ApiHeaderWriter.h"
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
    // This return is reached only for a value outside the enumeration.
    return "";
}

GenerationResult GenerateApiHeader(const ProjectRecord& project, const DesignAnalysis& design)
{
    TextBuffer& header = g_HeaderBuffer;
    WriteHeaderPrologue(header, project);
    WriteHeaderDefines(header, project, design.sizes);
    WriteTlvTagEnum(header, project, design);
    WriteHeaderTypedefs(header, project);
    WriteApiPrototypes(header, project);
    WriteHeaderEpilogue(header);
    // Overflow is tested before the size flag, so a full buffer wins over GENERATION_TOO_LARGE.
    if (header.Overflowed())
        return GENERATION_BUFFER_FULL;
    return design.sizes.too_large ? GENERATION_TOO_LARGE : GENERATION_OK;
}

GenerationResult GenerateApiSource(const ProjectRecord& project, const DesignAnalysis& design)
{
    TextBuffer& source = g_SourceBuffer;
    WriteSourceIncludes(source, project);
    WriteStaticPrototypes(source, project);
    WriteSendFunctions(source, project, design);
    WriteReadPacketFunction(source, project, design);
    WriteParseFunctions(source, project, design);
    WriteReadPacketDispatcher(source, project, design);
    source.Line();
    WritePrintHeadFunction(source, project);
    WritePrintPacketFunctions(source, project);
    // The demonstration program goes to its own buffer, but its overflow is folded into this
    // result, so either buffer filling gives GENERATION_BUFFER_FULL.
    WriteDemoProgram(g_DemoBuffer, project, design);
    if (source.Overflowed() || g_DemoBuffer.Overflowed())
        return GENERATION_BUFFER_FULL;
    return GENERATION_OK;
}
