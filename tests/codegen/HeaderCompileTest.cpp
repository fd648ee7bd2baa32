/*
 * Checks that the generated API header compiles without warnings under gcc and mingw for each
 * sample design, that the compile harness can build a program and run it natively and under Wine,
 * and that compiler errors reach the result's output. For the header checks, each design gets a
 * small C program that declares the header's union, packet and transport types and prints the size
 * of each packet member of the union, and all of these compiles run in parallel.
 */
#include "ApiGenerator.h"
#include "CodegenTestHelpers.h"
#include "CompileHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A translation unit that uses every type of the header.
std::string HeaderCheckProgram(const ProjectRecord& project)
{
    std::string name = project.name.str();
    std::string text = "#include <stdio.h>\n#include \"" + name + "_api.h\"\n\nint main(void)\n{\n";
    text += "\t" + name + "_upacket any;\n\t" + name + "_packet raw;\n\t" + name + "_trans trans;\n";
    // The memset calls need <string.h>, which the caller puts before this text.
    text += "\tmemset(&any, 0, sizeof(any));\n\tmemset(&raw, 0, sizeof(raw));\n\tmemset(&trans, 0, sizeof(trans));\n";
    for (const PacketRecord& packet : project.packets)
        text += "\tprintf(\"%d\\n\", (int)sizeof(any." + packet.name.str() + "));\n";
    // Taking sizeof(raw.pk_body) requires the packet type to have a pk_body member, and the result
    // uses both variables.
    text += "\treturn (int)sizeof(raw.pk_body) > 0 && (int)sizeof(trans) > 0 ? 0 : 1;\n}\n";
    return text;
}

}  // namespace

// Every header compiles with gcc and with mingw, and without warnings: users
// build their programs against it with warnings on.
TEST(HeaderCompile, EveryDesignCompilesWithGccAndMingw)
{
    std::vector<NamedDesign> designs = SampleDesigns();
    // The harnesses are held by unique_ptr so the raw pointers captured by the jobs stay valid
    // while the vector grows.
    std::vector<std::unique_ptr<CompileHarness>> builds;
    std::vector<std::function<ToolResult()>> jobs;
    for (NamedDesign& design : designs)
    {
        const std::string header = GenerateHeaderText(design.project);
        builds.push_back(std::make_unique<CompileHarness>("header"));
        CompileHarness* build = builds.back().get();
        build->WriteFile(design.project.name.str() + "_api.h", header);
        build->WriteFile("check.c", "#include <string.h>\n" + HeaderCheckProgram(design.project));
        // Two jobs per design, gcc then mingw; the result loop relies on this order, with i / 2
        // picking the design and i % 2 the compiler.
        jobs.push_back([build] { return build->CompileOnly(Compiler::Gcc, "check.c"); });
        jobs.push_back([build] { return build->CompileOnly(Compiler::Mingw, "check.c"); });
    }
    // Results come back by position, one per job.
    std::vector<ToolResult> results = RunInParallel(jobs);
    for (std::size_t i = 0; i < results.size(); ++i)
    {
        SCOPED_TRACE(designs[i / 2].label + (i % 2 ? " with mingw" : " with gcc"));
        EXPECT_TRUE(results[i].ok()) << results[i];
        // An empty output demands no warnings at all, not only a successful compile.
        EXPECT_EQ(results[i].output, "") << results[i];
    }
}

// The harness end to end: a program on the generated header, built with the
// stand-in, runs natively and under Wine.
TEST(HeaderCompile, HarnessBuildsAndRunsOnBothTargets)
{
    ProjectRecord project = SmallChatProject();
    // An empty string means every text was generated.
    ASSERT_EQ(GenerateProjectTexts(project), "");
    CompileHarness build("run");
    build.WriteGeneratedFiles(project);
    build.WriteFile("size.c", "#include <stdio.h>\n#include \"Chat_api.h\"\n#include \"wendrel_util.h\"\n\n"
                              "int main(int argc, char **argv)\n{\n"
                              "\tunsigned char bits[2] = {0, 0};\n"
                              "\twendrel_set_bits(bits, 3, 6, 0x2d);\n"
                              "\tprintf(\"%d %s %02x%02x\\n\", CHAT_MAX_PK_SIZE, argc > 1 ? argv[1] : \"-\", bits[0], bits[1]);\n"
                              "\treturn 0;\n}\n");
    for (Compiler compiler : {Compiler::Gcc, Compiler::Mingw})
    {
        // Each compiler builds its own executable from the same generated files.
        ToolResult made = build.Build(compiler, {"size.c"}, "size");
        ASSERT_TRUE(made.ok()) << made;
        ToolResult ran = build.Run(compiler, "size", {"arg"});
        EXPECT_TRUE(ran.ok()) << ran;
        // The expected 1680 are the two bytes after the six bits of 0x2d are set from bit 3,
        // 00010110 and 10000000, which fits bits counted from the most significant bit of the
        // first byte; the first number checks the header's size constant and arg shows the
        // argument passed through.
        EXPECT_NE(ran.output.find("134 arg 1680"), std::string::npos) << ran;
    }
}

// A program using an undeclared name must fail, and the compiler's message naming it must reach
// the output, so tests that print results show the real errors.
TEST(HeaderCompile, CompilerMessagesAreReported)
{
    CompileHarness build("broken");
    build.WriteFile("broken.c", "int main(void) { return missing; }\n");
    ToolResult result = build.CompileOnly(Compiler::Gcc, "broken.c");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.output.find("missing"), std::string::npos) << result;
}
