#include "ApiGenerator.h"

#include "CodegenTestHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Enough long names that the header's text passes its 2 MiB.
ProjectRecord OversizedProject()
{
    std::vector<FieldRecord> fields;
    for (int i = 0; i < 4000; ++i)
        fields.push_back(CharArray("f" + std::string(200, 'x') + std::to_string(i), "8"));
    return AnalysedProject("Big", {}, {Packet("P", "", fields)});
}

}  // namespace

TEST(ApiGenerator, TextBeyondTheBufferIsAFailure)
{
    ProjectRecord project = OversizedProject();
    g_HeaderBuffer.Clear();
    EXPECT_EQ(GenerateApiHeader(project, AnalyseSizes(project)), GENERATION_BUFFER_FULL);
    EXPECT_LE(g_HeaderBuffer.Length(), kHeaderBufferSize);
    EXPECT_STRNE(GenerationResultText(GENERATION_BUFFER_FULL), "");
}

TEST(ApiGenerator, FullSourceBufferFailsTheSource)
{
    ProjectRecord project = SmallChatProject();
    ASSERT_EQ(GenerateProjectTexts(project), GENERATION_OK);
    g_SourceBuffer.Clear();
    g_SourceBuffer << std::string(kSourceBufferSize, 'x');
    EXPECT_EQ(GenerateApiSource(project, AnalyseSizes(project)), GENERATION_BUFFER_FULL);
    g_SourceBuffer.Clear();
}
