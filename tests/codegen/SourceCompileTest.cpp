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
// without TLV fields), and its demonstration program compile with gcc and
// with mingw under -Wall -Wextra -Werror, with assertions and without: users
// build the generated code with warnings as errors. A demonstration program
// builds for every compiler its target has: a Unix program with both, a
// Windows program (process.h, WSAStartup) with mingw.
TEST(SourceCompile, EverySampleDesignCompilesWithoutWarnings)
{
    std::vector<NamedDesign> designs = SampleDesigns();
    // The fuzzed and benchmarked designs: every field kind with counts and
    // lengths of every integer type.
    designs.push_back({"rich-tcp", RichDesign("RichTcp", PROTOCOL_TCP)});
    designs.push_back({"rich-udp", RichDesign("RichUdp", PROTOCOL_UDP)});
    designs.push_back({"typical", TypicalDesign()});
    std::vector<std::unique_ptr<CompileHarness>> builds;
    std::vector<std::function<ToolResult()>> jobs;
    std::vector<std::string> labels;
    for (NamedDesign& design : designs)
    {
        ASSERT_EQ(GenerateProjectTexts(design.project), GENERATION_OK) << design.label;
        std::string name = design.project.name.str();
        bool windows = design.project.target_platform == PLATFORM_WINDOWS;
        for (Compiler compiler : {Compiler::Gcc, Compiler::Mingw})
            for (bool assertions : {true, false})
            {
                builds.push_back(std::make_unique<CompileHarness>("source"));
                CompileHarness* build = builds.back().get();
                build->WriteGeneratedFiles(design.project);
                bool demo = compiler == Compiler::Mingw || !windows;
                BuildOptions options;
                options.flags = {"-Werror"};
                if (!assertions)
                    options.flags.push_back("-DNDEBUG");
                jobs.push_back([build, compiler, name, demo, options] {
                    ToolResult source = build->CompileOnly(compiler, name + "_api.c", options);
                    if (!source.ok() || !demo)
                        return source;
                    return build->CompileOnly(compiler, name + "_api_demo.c", options);
                });
                labels.push_back(design.label + (compiler == Compiler::Gcc ? " with gcc" : " with mingw") +
                                 (assertions ? "" : ", NDEBUG"));
            }
    }
    std::vector<ToolResult> results = RunInParallel(jobs);
    for (std::size_t i = 0; i < results.size(); ++i)
    {
        SCOPED_TRACE(labels[i]);
        EXPECT_TRUE(results[i].ok()) << results[i];
        EXPECT_EQ(results[i].output, "") << results[i];
    }
}
