#pragma once

#include "ProtocolRecords.h"
#include "DesignAnalysis.h"
#include "TextBuffer.h"

#include <cstddef>

// The generator frame: the four process-wide text buffers and the two drivers
// of a generation run. The run empties the buffers it fills, analyses the
// design, runs the design checks on it, calls GenerateApiHeader and then
// GenerateApiSource with that one analysis, and hands each text to the tab of
// its file.

constexpr std::size_t kHeaderBufferSize = 2097152;    // {project}_api.h
constexpr std::size_t kSourceBufferSize = 5242880;    // {project}_api.c
constexpr std::size_t kDemoBufferSize = 3145728;      // {project}_api_demo.c
constexpr std::size_t kMakefileBufferSize = 1048576;  // Makefile

extern TextBuffer g_HeaderBuffer;
extern TextBuffer g_SourceBuffer;
extern TextBuffer g_DemoBuffer;
extern TextBuffer g_MakefileBuffer;

// 0 when the text is complete; otherwise the run must not use the buffers.
enum GenerationResult {
    GENERATION_OK = 0,
    GENERATION_BUFFER_FULL = 1,  // the text did not fit its buffer
    GENERATION_TOO_LARGE = 2     // a size of the design is beyond what the generated code holds
};

// The line for the output pane that explains a failed result ("" for success).
const char* GenerationResultText(GenerationResult result);

// Appends the whole header to g_HeaderBuffer; a design whose sizes are too
// large gives GENERATION_TOO_LARGE.
GenerationResult GenerateApiHeader(const ProjectRecord& project, const DesignAnalysis& design);
// Appends the source to g_SourceBuffer and the demonstration program to
// g_DemoBuffer.
GenerationResult GenerateApiSource(const ProjectRecord& project, const DesignAnalysis& design);
