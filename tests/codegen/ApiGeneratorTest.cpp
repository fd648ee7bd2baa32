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
    return Project("Big", {}, {Packet("P", "", fields)});
}

}  // namespace

TEST(ApiGenerator, TextBeyondTheBufferIsAFailure)
{
    ProjectRecord project = OversizedProject();
    g_HeaderBuffer.Clear();
    EXPECT_EQ(GenerateApiHeader(project), GENERATION_BUFFER_FULL);
    EXPECT_LE(g_HeaderBuffer.Length(), kHeaderBufferSize);
    EXPECT_STRNE(GenerationResultText(GENERATION_BUFFER_FULL), "");
}

TEST(ApiGenerator, FullSourceBufferFailsTheSource)
{
    ProjectRecord project = SmallChatProject();
    ASSERT_EQ(GenerateProjectTexts(project), GENERATION_OK);
    g_SourceBuffer.Clear();
    g_SourceBuffer << std::string(kSourceBufferSize, 'x');
    EXPECT_EQ(GenerateApiSource(project), GENERATION_BUFFER_FULL);
    g_SourceBuffer.Clear();
}

// The sizes later writers read are stored only where the layout allows them;
// otherwise the values of the record stay as they were.
TEST(ApiGenerator, HeaderStoresTheSizesItComputes)
{
    ProjectRecord fixed = Project("F", {IntField("a", "unsigned int", "4"), BitField("b", "8")},
                                  {Packet("P", "", {IntField("x", "unsigned short int", "2")})});
    g_HeaderBuffer.Clear();
    ASSERT_EQ(GenerateApiHeader(fixed), GENERATION_OK);
    EXPECT_EQ(fixed.header_size, 5);
    EXPECT_EQ(fixed.packet_max_size, 2);

    ProjectRecord variable = Project("V", {CharArray("a", "4", ATTRIBUTE_VARIANT_LENGTH)},
                                     {Packet("P", "", {CharArray("x", "4", ATTRIBUTE_VARIANT_LENGTH)})});
    variable.header_size = 77;
    variable.packet_max_size = 88;
    variable.tag_size = 3;
    g_HeaderBuffer.Clear();
    ASSERT_EQ(GenerateApiHeader(variable), GENERATION_OK);
    EXPECT_EQ(variable.header_size, 77);
    EXPECT_EQ(variable.packet_max_size, 88);
    EXPECT_EQ(variable.tag_size, 3) << "kept without the TLV setting";

    EnableTlv(variable, "signed int64", "unsigned short int");
    g_HeaderBuffer.Clear();
    ASSERT_EQ(GenerateApiHeader(variable), GENERATION_OK);
    EXPECT_EQ(variable.tag_size, 8);
    EXPECT_EQ(variable.length_size, 2);
}
