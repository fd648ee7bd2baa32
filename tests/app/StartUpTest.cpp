// What start-up takes from the framework: the application's name and the
// standard command line.
#include "AfxStartup.h"
#include "CXTPCommandBars.h"
#include "CXTPPaintManager.h"
#include "CXTPRibbonSkinTheme.h"
#include "CXTPSyntaxEditLexParseEngine.h"
#include "TesselApp.h"

#include <gtest/gtest.h>

#include <string>

// The application was made without a name, so it takes string 57344.
TEST(StartUp, TheApplicationIsNamedByString57344)
{
    // Started hidden with an empty command line, the name must come from string 57344 and the show
    // state from the argument.
    ASSERT_TRUE(AfxWinInit(::GetModuleHandleA(nullptr), const_cast<LPTSTR>(""), SW_HIDE));
    EXPECT_EQ(std::string(theApp.m_strAppName), "tessel");
    EXPECT_EQ(AfxGetCmdShow(), SW_HIDE);
    // A second start keeps the name it has.
    ASSERT_TRUE(AfxWinInit(::GetModuleHandleA(nullptr), const_cast<LPTSTR>("x.apb"), SW_SHOW));
    EXPECT_EQ(std::string(theApp.m_strAppName), "tessel");
    EXPECT_STREQ(AfxGetCmdLine(), "x.apb");
    // The empty line and SW_HIDE are passed again so tests run after this one see the arguments of
    // the first start.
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
    // Only the first file counts; quotes are dropped while spaces inside them stay, switches
    // starting with / or - are skipped, empty quotes name no file and an unterminated quote runs
    // to the end of the line.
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

// After start-up's registration step the ribbon's classes are creatable by
// name and by stored layouts, theme 6 is the ribbon's, and new buffers parse
// with the lexer's engine.
TEST(StartUp, RegistersTheRibbonAndTheLexer)
{
    // Registration must come before FromName, which otherwise finds none of these classes.
    CtesselApp::RegisterToolkitClasses();
    for (LPCSTR lpszName : {"CXTPRibbonBar", "CXTPRibbonGroupControlPopup", "CXTPRibbonControlTab", "CXTPRibbonTab",
                            "CXTPRibbonControls", "CXTPRibbonControlSystemButton", "CXTPRibbonSystemPopupBar"})
    {
        SCOPED_TRACE(lpszName);
        CRuntimeClass* pClass = CRuntimeClass::FromName(lpszName);
        ASSERT_NE(pClass, nullptr);
        // Each created object is released to match how it is owned: CCmdTarget objects through
        // InternalRelease, others by delete.
        CObject* pObject = pClass->CreateObject();
        ASSERT_NE(pObject, nullptr);
        if (CCmdTarget* pTarget = dynamic_cast<CCmdTarget*>(pObject))
            pTarget->InternalRelease();
        else
            delete pObject;
    }
    // The bar and the group popup count as layout classes; a tab does not.
    EXPECT_TRUE(CXTPCommandBars::IsLayoutClass(CRuntimeClass::FromName("CXTPRibbonBar")));
    EXPECT_TRUE(CXTPCommandBars::IsLayoutClass(CRuntimeClass::FromName("CXTPRibbonGroupControlPopup")));
    EXPECT_FALSE(CXTPCommandBars::IsLayoutClass(CRuntimeClass::FromName("CXTPRibbonTab")));
    // The theme and engine returned are released with InternalRelease after the check.
    CXTPPaintManager* pTheme = CXTPPaintManager::CreateTheme(6);
    EXPECT_NE(dynamic_cast<CXTPRibbonSkinTheme*>(pTheme), nullptr);
    pTheme->InternalRelease();
    CXTPSyntaxEditParseEngine* pEngine = CXTPSyntaxEditParseEngine::CreateEngine();
    EXPECT_NE(dynamic_cast<CXTPSyntaxEditLexParseEngine*>(pEngine), nullptr);
    pEngine->InternalRelease();
}
