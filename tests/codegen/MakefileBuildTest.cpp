#include "ApiGenerator.h"
#include "CodegenTestHelpers.h"
#include "CompileHarness.h"
#include "MakefileWriter.h"

#include <gtest/gtest.h>

#include <string>

// The generated Makefile, with Make.rules and the laid-out support library,
// builds a design's generated source and demonstration program in a project
// folder with make: its active link line names -lsocket and -lnsl, which the
// layout provides empty for Linux.
TEST(MakefileBuild, MakeBuildsTheDemonstrationWithTheSupportLibrary)
{
    ProjectRecord project = SmallChatProject();
    ASSERT_EQ(GenerateProjectTexts(project), "");
    CompileHarness build("make");
    ToolResult installed = build.InstallSupportLibrary();
    ASSERT_TRUE(installed.ok()) << installed;
    build.WriteGeneratedFiles(project);
    build.WriteFile("Makefile", GenerateMakefileText(project));
    ToolResult made = build.RunCommand({"make"});
    ASSERT_TRUE(made.ok()) << made;
    EXPECT_NE(made.output.find("-o Chat_demo"), std::string::npos) << made;
    ToolResult built = build.RunCommand({"test", "-x", "Chat_demo"});
    EXPECT_TRUE(built.ok()) << "no program Chat_demo";
}
