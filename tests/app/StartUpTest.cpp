// What start-up takes from the framework: the application's name and the
// standard command line.
#include "AfxStartup.h"
#include "TesselApp.h"

#include <gtest/gtest.h>

#include <string>

// The application was made without a name, so it takes string 57344.
TEST(StartUp, TheApplicationIsNamedByString57344)
{
    ASSERT_TRUE(AfxWinInit(::GetModuleHandleA(nullptr), const_cast<LPTSTR>(""), SW_HIDE));
    EXPECT_EQ(std::string(theApp.m_strAppName), "tessel");
    EXPECT_EQ(AfxGetCmdShow(), SW_HIDE);
    // A second start keeps the name it has.
    ASSERT_TRUE(AfxWinInit(::GetModuleHandleA(nullptr), const_cast<LPTSTR>("x.apb"), SW_SHOW));
    EXPECT_EQ(std::string(theApp.m_strAppName), "tessel");
    EXPECT_STREQ(AfxGetCmdLine(), "x.apb");
    AfxSetStartupArguments("", SW_HIDE);
}

TEST(StartUp, TheCommandLineNamesAtMostOneFile)
{
    struct Case
    {
        const char* commandLine;
        CCommandLineInfo::Shell command;
        const char* file;
    };
    const Case cases[] = {
        {"", CCommandLineInfo::FileNew, ""},
        {"   ", CCommandLineInfo::FileNew, ""},
        {"demo.apb", CCommandLineInfo::FileOpen, "demo.apb"},
        {"\"C:\\my files\\demo.apb\" second.apb", CCommandLineInfo::FileOpen, "C:\\my files\\demo.apb"},
        {"/nologo -x demo.apb", CCommandLineInfo::FileOpen, "demo.apb"},
        {"/dde", CCommandLineInfo::FileNew, ""},
        {"\"\"", CCommandLineInfo::FileNew, ""},
        {"\"unterminated path", CCommandLineInfo::FileOpen, "unterminated path"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.commandLine);
        CCommandLineInfo info;
        AfxParseCommandLine(c.commandLine, info);
        EXPECT_EQ(info.m_nShellCommand, c.command);
        EXPECT_EQ(std::string(info.m_strFileName), c.file);
    }
}
