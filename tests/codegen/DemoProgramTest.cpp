#include "ApiGenerator.h"
#include "CodegenTestHelpers.h"
#include "CompileHarness.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A loopback port nobody listens on now, for a demonstration program that
// would otherwise take its fixed port from other tests running beside it.
int FreePort()
{
    int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (sock < 0 || bind(sock, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(sock, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return 0;
    close(sock);
    return ntohs(address.sin_port);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Linked into a demonstration program run by a test: its trace lines must
// reach the output file before the time-out ends the program.
const char* kUnbufferedOutput =
    "#include <stdio.h>\n"
    "__attribute__((constructor)) static void unbuffered_output(void) { setvbuf(stdout, NULL, _IONBF, 0); }\n";

}  // namespace

// The demonstration program of every design compiles for its target: gcc for
// Unix designs, mingw for Windows designs.
TEST(DemoProgram, CompilesForItsTarget)
{
    std::vector<NamedDesign> designs = LoopbackDesigns();
    std::vector<std::unique_ptr<CompileHarness>> builds;
    std::vector<std::function<ToolResult()>> jobs;
    for (NamedDesign& design : designs)
    {
        ASSERT_EQ(GenerateProjectTexts(design.project), "") << design.label;
        builds.push_back(std::make_unique<CompileHarness>("demo"));
        CompileHarness* build = builds.back().get();
        build->WriteGeneratedFiles(design.project);
        std::string name = design.project.name.str();
        Compiler compiler = design.project.target_platform == PLATFORM_WINDOWS ? Compiler::Mingw : Compiler::Gcc;
        jobs.push_back([build, name, compiler] {
            return build->Build(compiler, {name + "_api_demo.c", name + "_api.c"}, "demo");
        });
    }
    std::vector<ToolResult> results = RunInParallel(jobs);
    for (std::size_t i = 0; i < results.size(); ++i)
    {
        SCOPED_TRACE(designs[i].label);
        EXPECT_TRUE(results[i].ok()) << results[i];
    }
}

// The Unix demonstration program runs: its server thread receives the
// packets its client sends and prints their trace lines, until the time-out
// ends it.
TEST(DemoProgram, UnixProgramPrintsTheTraceOfItsPackets)
{
    ProjectRecord project = LoopbackDesign("type-hl-bits-bl");
    ASSERT_EQ(GenerateProjectTexts(project), "");
    int port = FreePort();
    ASSERT_NE(port, 0);
    CompileHarness build("demo-run");
    build.WriteGeneratedFiles(project);
    build.WriteFile("Frame_api_demo.c", Replaced(std::string(g_DemoBuffer.View()), "4321", std::to_string(port)));
    build.WriteFile("unbuffered.c", kUnbufferedOutput);
    ToolResult made = build.Build(Compiler::Gcc, {"Frame_api_demo.c", "Frame_api.c", "unbuffered.c"}, "demo");
    ASSERT_TRUE(made.ok()) << made;

    ToolResult ran = build.Run(Compiler::Gcc, "demo", {}, 4);
    EXPECT_EQ(ran.exit_code, 124) << "the program runs until it is stopped\n" << ran;
    // The first packet: every integer of the sample is 1, its lengths are computed
    // (a body of 1+1+2+2+4+4+8+8+2+3 bytes of integers and 2 of bits).
    for (const char* line : {"---------------------------------------------->\n", "DDD:head.type is 1\n",
                             "DDD:head.hl is 7\n", "DDD:head.ver is 1\n", "DDD:head.bl is 37\n",
                             "DDD:pk.sc is 1\n", "DDD:pk.sl is 1\n", "DDD:pk.b8 is 1\n"})
        EXPECT_NE(ran.output.find(line), std::string::npos) << line << ran;
    EXPECT_EQ(ran.output.find("read_packet stat"), std::string::npos) << ran;
    EXPECT_EQ(ran.output.find("runtime error"), std::string::npos) << ran;
}
