/*
 * Builds and runs generated code in a throwaway folder: each harness makes its own temporary
 * folder, writes the generated header, source and demo into it from the global buffers, and can
 * lay out the support library there. Compiler command lines are assembled for native gcc or for
 * MinGW, whose programs run through a Wine script, and every command runs inside the folder under
 * coreutils' timeout, with its output captured to a file. WriteGeneratedFiles reads whatever the
 * last generation left in the buffers, so it belongs right after a generation run. RunInParallel
 * spreads independent jobs over threads and returns their results in job order.
 */
#include "CompileHarness.h"

#include "ApiGenerator.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <atomic>
#include <thread>
#include <ostream>
#include <stdexcept>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The source folder comes from the LANTROVE_SOURCE_DIR macro, which the build must define.
const std::string kSourceDir = LANTROVE_SOURCE_DIR;
const std::string kSupportDir = kSourceDir + "/support";

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the file as raw bytes; a file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string JoinCommand(const std::vector<std::string>& argv)
{
    std::string line;
    for (const std::string& arg : argv)
        line += (line.empty() ? "" : " ") + arg;
    return line;
}

std::vector<std::string> SupportSources()
{
    return {kSupportDir + "/src/wendrel_socket.c", kSupportDir + "/src/wendrel_util.c"};
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const ToolResult& result)
{
    return out << "command: " << result.command << "\nexit code: " << result.exit_code << "\noutput:\n"
               << result.output;
}

CompileHarness::CompileHarness(std::string_view label)
{
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern string becomes the folder's
    // path.
    std::string pattern = (fs::temp_directory_path() / ("lantrove-" + std::string(label) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder from " + pattern);
    m_folder = pattern;
}

CompileHarness::~CompileHarness()
{
    // With LANTROVE_KEEP_GENERATED set in the environment the folder is left in place and its path
    // printed, for inspecting a failing build.
    if (std::getenv("LANTROVE_KEEP_GENERATED"))
    {
        std::fprintf(stderr, "generated files kept in %s\n", m_folder.c_str());
        return;
    }
    std::error_code ignored;
    // Removal errors are ignored so the destructor never throws.
    fs::remove_all(m_folder, ignored);
}

std::string CompileHarness::PathOf(std::string_view file) const { return m_folder + "/" + std::string(file); }

void CompileHarness::WriteFile(std::string_view name, std::string_view text)
{
    std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out)
        throw std::runtime_error("cannot write " + PathOf(name));
}

void CompileHarness::WriteGeneratedFiles(const ProjectRecord& project)
{
    std::string name = project.name.str();
    WriteFile(name + "_api.h", g_HeaderBuffer.View());
    WriteFile(name + "_api.c", g_SourceBuffer.View());
    WriteFile(name + "_api_demo.c", g_DemoBuffer.View());
}

ToolResult CompileHarness::InstallSupportLibrary()
{
    ToolResult result = RunCommand({"bash", kSupportDir + "/make-layout.sh", m_folder});
    // The script's Make.rules is moved to the folder's top only when the script succeeded.
    if (result.ok())
        fs::rename(PathOf("make/Make.rules"), PathOf("Make.rules"));
    return result;
}

std::vector<std::string> CompileHarness::CompilerCommand(Compiler compiler, const BuildOptions& options,
                                                         bool link) const
{
    std::vector<std::string> argv;
    if (compiler == Compiler::Gcc)
    {
        argv = {"gcc", "-g", "-Wall", "-Wextra"};
        if (options.sanitize)
            argv.insert(argv.end(), {"-fsanitize=address,undefined", "-fno-sanitize-recover=undefined",
                                     "-fno-omit-frame-pointer"});
    }
    else
    {
        argv = {"x86_64-w64-mingw32-gcc-posix", "-g", "-Wall", "-Wextra"};
        // MinGW programs are linked statically so they can run under Wine without the MinGW
        // runtime libraries beside them.
        if (link)
            argv.push_back("-static");
    }
    argv.push_back("-I.");
    if (options.support_headers)
        argv.push_back("-I" + kSupportDir + "/include");
    argv.insert(argv.end(), options.flags.begin(), options.flags.end());
    return argv;
}

std::string CompileHarness::ProgramName(Compiler compiler, std::string_view exe) const
{
    return std::string(exe) + (compiler == Compiler::Mingw ? ".exe" : "");
}

ToolResult CompileHarness::CompileOnly(Compiler compiler, std::string_view source, const BuildOptions& options)
{
    std::vector<std::string> argv = CompilerCommand(compiler, options, false);
    // Example: "demo.c" becomes "demo.c.o" with gcc and "demo.c.obj" with MinGW.
    std::string object = std::string(source) + (compiler == Compiler::Gcc ? ".o" : ".obj");
    argv.insert(argv.end(), {"-c", std::string(source), "-o", object});
    return RunCommand(argv);
}

ToolResult CompileHarness::Build(Compiler compiler, const std::vector<std::string>& sources, std::string_view exe,
                                 const BuildOptions& options)
{
    std::vector<std::string> argv = CompilerCommand(compiler, options, true);
    argv.insert(argv.end(), sources.begin(), sources.end());
    if (options.with_support)
        for (const std::string& source : SupportSources())
            argv.push_back(source);
    argv.insert(argv.end(), {"-o", ProgramName(compiler, exe)});
    // Libraries go after the sources and objects, so the linker can resolve their symbols.
    if (compiler == Compiler::Gcc)
        argv.push_back("-lpthread");
    else
        argv.push_back("-lws2_32");
    return RunCommand(argv);
}

ToolResult CompileHarness::Run(Compiler compiler, std::string_view exe, const std::vector<std::string>& args,
                               int timeout_seconds)
{
    std::vector<std::string> argv;
    if (compiler == Compiler::Gcc)
        argv = {"./" + ProgramName(compiler, exe)};
    else
        argv = {"bash", kSourceDir + "/scripts/wine-run.sh", ProgramName(compiler, exe)};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv, timeout_seconds);
}

ToolResult CompileHarness::RunCommand(const std::vector<std::string>& argv, int timeout_seconds)
{
    ToolResult result;
    result.command = JoinCommand(argv);

    // Bounded by coreutils' timeout, which answers 124 when it had to stop the command.
    std::vector<std::string> full = {"timeout", "-k", "5", std::to_string(timeout_seconds)};
    full.insert(full.end(), argv.begin(), argv.end());
    std::vector<char*> args;
    for (std::string& arg : full)
        args.push_back(arg.data());
    args.push_back(nullptr);

    // Output goes to a file, not a pipe: Wine's helper processes would hold a
    // pipe open after the program has ended.
    std::string output = PathOf(".output-" + std::to_string(++m_nCommands));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Standard error shares the output file with standard output, so both come back in one text,
    // in the order written.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The child starts in the harness folder, which is why relative paths such as "./demo" and
    // "-I." work.
    posix_spawn_file_actions_addchdir_np(&actions, m_folder.c_str());
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
    {
        result.output = "cannot start the command";
        return result;
    }
    int status = 0;
    // waitpid is retried when a signal interrupts it.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    // A command killed by a signal is reported as 128 plus the signal number, as shells do:
    // SIGKILL (9) gives 137.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.output = ReadWhole(output);
    std::remove(output.c_str());
    return result;
}

std::vector<ToolResult> RunInParallel(const std::vector<std::function<ToolResult()>>& jobs)
{
    std::vector<ToolResult> results(jobs.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&]() {
        // The atomic counter hands out each index once, so every job runs exactly once and writes
        // only its own result slot.
        for (std::size_t i = next++; i < jobs.size(); i = next++)
            results[i] = jobs[i]();
    };
    // hardware_concurrency may report 0, and with no jobs the minimum is 0, so the max with 1
    // keeps at least one thread; with no jobs that thread finds nothing to do and ends at once.
    unsigned count = std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(),
                                                      static_cast<unsigned>(jobs.size())));
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < count; ++i)
        threads.emplace_back(worker);
    for (std::thread& thread : threads)
        thread.join();
    return results;
}
