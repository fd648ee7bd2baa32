/*
 * Tests the generator's whole-project runs: a failure when the header text outgrows its fixed
 * buffer, a failure when the source buffer is already full, and that every shared test design
 * passes the design checks. The header and source buffers are globals shared by generation runs,
 * so a test that fills one clears it afterwards.
 */
#include "ApiGenerator.h"

#include "CodegenTestHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Enough long names that the header's text passes its 2 MiB.
ProjectRecord OversizedProject()
{
    // Each name is "f", 200 x's and the index, 202 to 205 characters long.
    std::vector<FieldRecord> fields;
    for (int i = 0; i < 4000; ++i)
        fields.push_back(CharArray("f" + std::string(200, 'x') + std::to_string(i), "8"));
    return Project("Big", {}, {Packet("P", "", fields)});
}

}  // namespace

TEST(ApiGenerator, TextBeyondTheBufferIsAFailure)
{
    ProjectRecord project = OversizedProject();
    EXPECT_EQ(GenerateProjectTexts(project), GenerationResultText(GENERATION_BUFFER_FULL));
    // Even on failure, the header buffer's length stays within its fixed size.
    EXPECT_LE(g_HeaderBuffer.Length(), kHeaderBufferSize);
    EXPECT_STRNE(GenerationResultText(GENERATION_BUFFER_FULL), "");
}

TEST(ApiGenerator, FullSourceBufferFailsTheSource)
{
    ProjectRecord project = SmallChatProject();
    // The same design first generates cleanly, so a later failure comes from the full buffer
    // alone.
    ASSERT_EQ(GenerateProjectTexts(project), "");
    g_SourceBuffer.Clear();
    // The source buffer is filled to exactly its size, so any text GenerateApiSource adds will not
    // fit.
    g_SourceBuffer << std::string(kSourceBufferSize, 'x');
    EXPECT_EQ(GenerateApiSource(project, AnalyseDesign(project)), GENERATION_BUFFER_FULL);
    // The shared buffer is emptied again so later tests do not start from it full.
    g_SourceBuffer.Clear();
}

// The shared designs of the generator tests are designs a user could
// generate: the real checks pass them.
TEST(ApiGenerator, EveryFixtureDesignPassesTheChecks)
{
    std::vector<NamedDesign> designs = SampleDesigns();
    for (NamedDesign& design : LoopbackDesigns())
        designs.push_back(std::move(design));
    designs.push_back({"small chat", SmallChatProject()});
    designs.push_back({"rich over TCP", RichDesign("RichTcp", PROTOCOL_TCP)});
    designs.push_back({"rich over UDP", RichDesign("RichUdp", PROTOCOL_UDP)});
    designs.push_back({"typical", TypicalDesign()});
    for (const NamedDesign& design : designs)
        EXPECT_EQ(DesignCheckMessage(design.project), "") << design.label;
}
