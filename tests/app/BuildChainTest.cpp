/*
 * Tests the build commands against the real file system and process launcher. SetUp reads the
 * configured compiler path from the program folder's profile and adds a generated design to a fake
 * host. It then copies the support library into a temporary project folder whose path holds a
 * blank, and writes the generated sources there. Each test sets the library type and runs one
 * BuildCommands handler through Build, which pumps messages until the output pane changes from the
 * start message. It then checks the report and the files left in the folder. The fixture members
 * are declared in dependency order: m_host is built from m_journal, and m_commands from the four
 * members before it.
 */
#include "AppConfig.h"
#include "AppFakes.h"
#include "BuildCommands.h"
#include "GenerateCodeRun.h"
#include "ModelFixtures.h"
#include "PrivateProfile.h"
#include "ProtocolCodes.h"
#include "ToolProcessLauncher.h"
#include "Win32FileOperations.h"
#include "Win32TestSupport.h"

#include <winsock2.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The build commands end to end under Wine: the program folder's
// configuration names the stand-in tools, which build a generated design's
// static library, DLL and demonstration program in a project folder whose
// path holds blanks; the program runs its server and client over loopback.

namespace {

// The trailing backslash lets paths be joined by plain concatenation, as in kProgramFolder +
// "make\\Make.rules".
const std::string kProgramFolder = WindowsPathOf(LANTROVE_PROGRAM_DIR) + "\\";
const char kStartCompiling[] = "Start Compiling...\r\n";
// 240000 ms is four minutes, used both for each build and for the demonstration run.
constexpr DWORD kBuildTimeoutMs = 240000;

// The header has a 1-byte packet type and a 4-byte body length, and the one packet carries a
// 4-byte id and a 16-byte user. The "head.len is 20" expected by the demonstration test matches
// those 4 + 16 body bytes.
ProjectRecord ChatDesign()
{
    ProjectRecord project;
    project.name = "Chat";
    project.target_platform = PLATFORM_WINDOWS;
    project.protocol_based = PROTOCOL_TCP;
    project.head = {MakeField("kind", "unsigned char", "1", UNIT_BYTE, FIELD_PACKET_TYPE),
                    MakeField("len", "unsigned int", "4", UNIT_BYTE, FIELD_BODY_LENGTH)};
    PacketRecord login;
    login.name = "login";
    login.ptype = "0x00000001";
    FieldRecord user = MakeField("user", "char []", "16");
    login.fields = {MakeField("id", "unsigned int", "4"), user};
    project.packets = {login};
    return project;
}

// Binding a loopback TCP socket to port 0 makes the system pick an unused port, which getsockname
// reads back before the socket is closed. Any failure yields 0, which the caller asserts against.
int FreeLoopbackPort()
{
    WSADATA data;
    // If start-up fails, the function returns before WSACleanup, since there is no successful
    // WSAStartup to balance.
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return 0;
    SOCKET sock = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // getsockname takes this size in and writes the actual address size back.
    int size = sizeof(address);
    int port = 0;
    if (sock != INVALID_SOCKET && bind(sock, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        getsockname(sock, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    if (sock != INVALID_SOCKET)
        closesocket(sock);
    WSACleanup();
    return port;
}

// Replaces every occurrence, resuming the search after the inserted text so that text is never
// searched again; for example, Replaced("4321 x 4321", "4321", "5000") gives "5000 x 5000".
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Runs the program with its output in a file until that output holds every
// expected text (or the program ends, or a generous bound passes), then
// stops it: a slow start under a loaded machine only makes the wait longer.
std::string RunUntilItPrints(const std::string& commandLine, const std::string& folder,
                             const std::vector<std::string>& expected, DWORD boundMs)
{
    const std::string outputPath = folder + "demo output.txt";
    // Marking the handle inheritable, together with bInheritHandles TRUE below, lets the child
    // write straight into the file.
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    // Shared read access lets printedAll read the file while the child still has it open for
    // writing.
    HANDLE output = CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                CREATE_ALWAYS, 0, nullptr);
    if (output == INVALID_HANDLE_VALUE)
        return "(no output file)";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    // CreateProcessA may write into its command-line buffer, so it gets a modifiable copy.
    std::string line = commandLine;
    PROCESS_INFORMATION process = {};
    BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                  folder.c_str(), &startup, &process);
    // Only the parent's copy is closed; the child keeps its inherited handle.
    CloseHandle(output);
    if (!started)
        return "(not started)";
    auto printedAll = [&] {
        const std::string text = ReadFileText(outputPath);
        for (const std::string& piece : expected)
            if (text.find(piece) == std::string::npos)
                return false;
        return true;
    };
    const DWORD startMs = GetTickCount();
    constexpr DWORD kPollMs = 100;  // how often the output is looked at, not a wait for an event
    while (WaitForSingleObject(process.hProcess, kPollMs) == WAIT_TIMEOUT)
    {
        // Unsigned subtraction of tick counts still gives the elapsed time across a wrap of
        // GetTickCount.
        if (printedAll() || GetTickCount() - startMs > boundMs)
        {
            // Exit code 124 only marks the stop; the caller judges the run by the output text
            // alone.
            TerminateProcess(process.hProcess, 124);
            WaitForSingleObject(process.hProcess, 10000);
            break;
        }
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ReadFileText(outputPath);
}

class BuildChainTest : public testing::Test
{
protected:
    // Every test starts from a folder with the support library and freshly generated sources, so a
    // failed assertion here skips the test.
    void SetUp() override
    {
        ASSERT_FALSE(m_folder.Path().empty());
        // A blank in the project path makes each build exercise the quoting of paths on the
        // command lines.
        ASSERT_NE(m_folder.Path().find(' '), std::string::npos);
        AppConfig config;
        PrivateProfile profile;
        LoadConfig(config, profile, ConfigFilePath(kProgramFolder));
        ASSERT_TRUE(m_files.FileExists(config.m_strCompilerPath)) << "configured: " << config.m_strCompilerPath;
        m_host.m_compilerPath = config.m_strCompilerPath;
        m_host.m_programFolder = kProgramFolder;

        ProjectRecord design = ChatDesign();
        design.location = m_folder.Path();
        // Tests change library_type through this pointer, so the build commands see the record
        // that the host holds.
        m_project = &m_host.Add(design);
        // An empty string is CopySupportLibrary's success result.
        ASSERT_EQ(CopySupportLibrary(m_files, kProgramFolder, m_folder.Path()), "");
        GenerateIntoProjectFolder();
    }

    // Generates through the Generate Code run into open tabs and saves them
    // as the Save command would, with the demonstration's port moved to a
    // free one and its output unbuffered, so a stopped program has printed.
    void GenerateIntoProjectFolder()
    {
        FakeTabs tabs(m_journal);
        // Tabs are opened empty, and RunGenerateCode fills them; editors 0, 1 and 2 are then read
        // as header, source and demonstration, in the order they were opened.
        for (const char* file : {"Chat_api.h", "Chat_api.c", "Chat_api_demo.c"})
            tabs.Open(file, "");
        RunGenerateCode(m_host, m_output, tabs);
        ASSERT_EQ(m_output.m_text, "Start Generating...\r\nSuccessfully Generated!\r\n");
        int port = FreeLoopbackPort();
        ASSERT_NE(port, 0);
        // The constructor attribute runs setvbuf before main, so each print reaches the file at
        // once and survives TerminateProcess.
        std::string demo = "#include <stdio.h>\r\n"
                           "__attribute__((constructor)) static void unbuffered(void) { setvbuf(stdout, NULL, _IONBF, 0); }\r\n" +
                           Replaced(tabs.Editor(2).m_text, "4321", std::to_string(port));
        ASSERT_TRUE(m_files.WriteWholeFile(m_folder.Path() + "Chat_api.h", tabs.Editor(0).m_text));
        ASSERT_TRUE(m_files.WriteWholeFile(m_folder.Path() + "Chat_api.c", tabs.Editor(1).m_text));
        ASSERT_TRUE(m_files.WriteWholeFile(m_folder.Path() + "Chat_api_demo.c", demo));
    }

    // Runs a build command and waits for its report through the message loop.
    std::string Build(void (BuildCommands::*command)())
    {
        (m_commands.*command)();
        // The command itself only announces the start; its result arrives later through the
        // message loop.
        EXPECT_EQ(m_output.m_text, kStartCompiling);
        EXPECT_TRUE(PumpUntil([this] { return m_output.m_text != kStartCompiling; }, kBuildTimeoutMs));
        return m_output.m_text;
    }

    // Relies on the folder path already ending in a separator.
    std::string File(const char* name) const { return m_folder.Path() + name; }

    TempProjectFolder m_folder;
    Journal m_journal;
    FakeHost m_host{m_journal};
    FakeOutput m_output;
    Win32FileOperations m_files;
    ToolProcessLauncher m_launcher;
    BuildCommands m_commands{m_host, m_output, m_files, m_launcher};
    ProjectRecord* m_project = nullptr;
};

}  // namespace

TEST_F(BuildChainTest, NewProjectGetsTheSupportLibrary)
{
    EXPECT_TRUE(PathExists(File("lib\\include\\wendrel_socket.h")));
    EXPECT_TRUE(PathExists(File("lib\\bin\\win32\\wendrelMTD.lib")));
}

TEST_F(BuildChainTest, StaticLibrary)
{
    // A static build makes NameS.obj and NameS.lib, so "Chat" gives ChatS.obj and ChatS.lib.
    m_project->library_type = LIBRARY_STATIC;
    EXPECT_EQ(Build(&BuildCommands::OnBuildCompile), "Successfully Compiled");
    EXPECT_TRUE(PathExists(File("ChatS.obj")));
    EXPECT_TRUE(PathExists(File("ChatS.lib")));
}

TEST_F(BuildChainTest, DllWithItsImportLibrary)
{
    m_project->library_type = LIBRARY_DLL;
    EXPECT_EQ(Build(&BuildCommands::OnBuildCompile), "Successfully Compiled");
    EXPECT_TRUE(PathExists(File("Chat.dll")));
    EXPECT_TRUE(PathExists(File("Chat.lib")));
}

TEST_F(BuildChainTest, DemonstrationProgramRunsServerAndClient)
{
    EXPECT_EQ(Build(&BuildCommands::OnBuildCompileDemo), "Successfully Compiled");
    ASSERT_TRUE(PathExists(File("Chat_demo.exe")));
    const std::vector<std::string> lines = {"---------------------------------------------->", "DDD:head.kind is 1",
                                            "DDD:head.len is 20", "DDD:pk.id is 1", "DDD:pk.user is a"};
    // The program is stopped as soon as every expected line has appeared, rather than left running
    // its server.
    std::string output = RunUntilItPrints(RunDemoCommandLine(*m_project), m_folder.Path(), lines, kBuildTimeoutMs);
    for (const std::string& line : lines)
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    EXPECT_EQ(output.find("error"), std::string::npos) << output;
}

TEST_F(BuildChainTest, FailingCompileIsReportedWithTheCompilersMessages)
{
    // The broken source replaces the generated one, and both library types are tried on it.
    ASSERT_TRUE(m_files.WriteWholeFile(File("Chat_api.c"), "int broken(\r\n"));
    for (int libraryType : {LIBRARY_STATIC, LIBRARY_DLL})
    {
        SCOPED_TRACE(libraryType);
        m_project->library_type = libraryType;
        std::string report = Build(&BuildCommands::OnBuildCompile);
        // rfind with position 0 tests whether the report starts with this text.
        EXPECT_EQ(report.rfind("Compile failed: the build tools ended with exit code ", 0), 0u) << report;
        EXPECT_NE(report.find("error"), std::string::npos) << report;
    }
    // The old outputs are deleted before each build, so after failed compiles neither file may
    // exist.
    EXPECT_FALSE(PathExists(File("ChatS.lib")));
    EXPECT_FALSE(PathExists(File("Chat.dll")));
}

// The rules file exists the second time: it is replaced, nothing asks.
TEST_F(BuildChainTest, GenerateMakefileTwiceInARow)
{
    // The Unix target is what the makefile command writes for; running twice shows that the
    // existing Makefile and Make.rules are overwritten.
    m_project->target_platform = PLATFORM_UNIX;
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        m_commands.OnBuildGenerateMakefile();
        EXPECT_EQ(m_output.m_text, "Start Generating Makefile...\r\n" + m_folder.Path() +
                                       "Makefile Successfully be Generated.");
        EXPECT_NE(ReadFileText(File("Makefile")).find("Make.rules"), std::string::npos);
        EXPECT_EQ(ReadFileText(File("Make.rules")), ReadFileText(kProgramFolder + "make\\Make.rules"));
    }
}
