#include "ApiGenerator.h"
#include "CodegenTestHelpers.h"
#include "CompileHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The whole generated source of every sample design, edge cases included (no
// packets, packets without a type value, integers of odd sizes, a TLV setting
// without TLV fields), compiles with gcc and with mingw under -Wall -Wextra;
// its demonstration program compiles for its target. Warnings of the
// generated text (unused locals the layout declares) may remain; errors not.
TEST(SourceCompile, EverySampleDesignCompilesWithGccAndMingw)
{
    std::vector<NamedDesign> designs = SampleDesigns();
    std::vector<std::unique_ptr<CompileHarness>> builds;
    std::vector<std::function<ToolResult()>> jobs;
    std::vector<std::string> labels;
    for (NamedDesign& design : designs)
    {
        ASSERT_EQ(GenerateProjectTexts(design.project), GENERATION_OK) << design.label;
        std::string name = design.project.name.str();
        Compiler target = design.project.target_platform == PLATFORM_WINDOWS ? Compiler::Mingw : Compiler::Gcc;
        for (Compiler compiler : {Compiler::Gcc, Compiler::Mingw})
        {
            builds.push_back(std::make_unique<CompileHarness>("source"));
            CompileHarness* build = builds.back().get();
            build->WriteGeneratedFiles(design.project);
            bool demo = compiler == target;
            jobs.push_back([build, compiler, name, demo] {
                ToolResult source = build->CompileOnly(compiler, name + "_api.c");
                if (!source.ok() || !demo)
                    return source;
                return build->CompileOnly(compiler, name + "_api_demo.c");
            });
            labels.push_back(design.label + (compiler == Compiler::Gcc ? " with gcc" : " with mingw"));
        }
    }
    std::vector<ToolResult> results = RunInParallel(jobs);
    for (std::size_t i = 0; i < results.size(); ++i)
    {
        SCOPED_TRACE(labels[i]);
        EXPECT_TRUE(results[i].ok()) << results[i];
    }
}
