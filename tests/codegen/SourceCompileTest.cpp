#include "ApiGenerator.h"
#include "CodegenTestHelpers.h"
#include "CompileHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The whole generated source of every sample design, edge cases included (no
// packets, integers of odd sizes, a TLV setting without TLV fields), and its demonstration program compile with gcc and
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
    // Every framing the fuzzer drives: header TLV loops bounded by a length of
    // any type, one-byte tags, parse functions without terminated arrays.
    for (NamedDesign& design : LoopbackDesigns())
        designs.push_back({"loopback " + design.label, std::move(design.project)});
    std::vector<std::unique_ptr<CompileHarness>> builds;
    std::vector<std::function<ToolResult()>> jobs;
    std::vector<std::string> labels;
    for (NamedDesign& design : designs)
    {
        ASSERT_EQ(GenerateProjectTexts(design.project), "") << design.label;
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

namespace {

// A support library that gives only the names the generated code may rely
// on (types, WENDREL_USEC_PER_SEC, htonll and ntohll, the bit helpers, the
// send and receive functions, the demonstration's socket set-up and sleep),
// with the system's socket header for the byte-order conversions.
const char* kListedTypes = R"(#ifndef WENDREL_TYPE_H
#define WENDREL_TYPE_H
#ifdef _WIN32
#include <winsock2.h>
typedef SOCKET wendrel_socket_t;
#else
typedef int wendrel_socket_t;
#endif
typedef long long wendrel_int64_t;
typedef unsigned long long wendrel_uint64_t;
typedef unsigned short wendrel_port_t;
typedef int wendrel_size_t;
#define WENDREL_USEC_PER_SEC 1000000
#endif
)";

const char* kListedSocket = R"(#ifndef WENDREL_SOCKET_H
#define WENDREL_SOCKET_H
#include "wendrel_type.h"
#ifndef _WIN32
#include <arpa/inet.h>
#endif
int wendrel_socket_send_all(wendrel_socket_t socket, const void *buffer, int length, int *sent, int timeout);
int wendrel_socket_udp_send_all(wendrel_socket_t socket, const void *buffer, int length, int *sent, int timeout,
                                const char *dest_ip, wendrel_port_t dest_port);
int wendrel_socket_recv_all(wendrel_socket_t socket, void *buffer, int count, int *received, int timeout);
int wendrel_socket_udp_recv(wendrel_socket_t socket, void *buffer, wendrel_size_t *length, int timeout,
                            char *src_ip, wendrel_port_t *src_port);
int wendrel_socket_create_tcp_listen(wendrel_socket_t *socket, int port, int backlog);
int wendrel_socket_create_and_bind_udp_socket(wendrel_socket_t *socket, const char *ip, int port);
int wendrel_create_tcp_socket(wendrel_socket_t *socket);
int wendrel_connect(wendrel_socket_t socket, const char *ip, int port);
int wendrel_create_udp_socket(wendrel_socket_t *socket);
#endif
)";

const char* kListedUtil = R"(#ifndef WENDREL_UTIL_H
#define WENDREL_UTIL_H
#include "wendrel_type.h"
void wendrel_set_bits(void *buffer, int bit_pos, int count, unsigned int value);
unsigned int wendrel_get_bits(const void *buffer, int bit_pos, int count);
wendrel_uint64_t wendrel_listed_htonll(wendrel_uint64_t value);
wendrel_uint64_t wendrel_listed_ntohll(wendrel_uint64_t value);
#define htonll(x) wendrel_listed_htonll(x)
#define ntohll(x) wendrel_listed_ntohll(x)
void wendrel_sleep(int n);
#endif
)";

}  // namespace

// The generated source and demonstration program build, warning-free,
// against a support library that has only the names it lists: they bring
// the system's headers they use themselves.
TEST(SourceCompile, BuildsAgainstASupportLibraryOfOnlyItsListedNames)
{
    ProjectRecord unixTcp = SmallChatProject();
    ProjectRecord windowsUdp = TypicalDesign();
    windowsUdp.name = "Win";
    windowsUdp.target_platform = PLATFORM_WINDOWS;
    windowsUdp.protocol_based = PROTOCOL_UDP;
    std::vector<std::unique_ptr<CompileHarness>> builds;
    std::vector<std::function<ToolResult()>> jobs;
    std::vector<std::string> labels;
    for (ProjectRecord* project : {&unixTcp, &windowsUdp})
    {
        ASSERT_EQ(GenerateProjectTexts(*project), "");
        std::string name = project->name.str();
        bool windows = project->target_platform == PLATFORM_WINDOWS;
        for (Compiler compiler : {Compiler::Gcc, Compiler::Mingw})
        {
            if (windows && compiler == Compiler::Gcc)
                continue;
            builds.push_back(std::make_unique<CompileHarness>("listed"));
            CompileHarness* build = builds.back().get();
            build->WriteGeneratedFiles(*project);
            build->WriteFile("wendrel_type.h", kListedTypes);
            build->WriteFile("wendrel_socket.h", kListedSocket);
            build->WriteFile("wendrel_util.h", kListedUtil);
            BuildOptions options;
            options.flags = {"-Werror"};
            options.support_headers = false;
            jobs.push_back([build, compiler, name, options] {
                ToolResult source = build->CompileOnly(compiler, name + "_api.c", options);
                return source.ok() ? build->CompileOnly(compiler, name + "_api_demo.c", options) : source;
            });
            labels.push_back(name + (compiler == Compiler::Gcc ? " with gcc" : " with mingw"));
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
