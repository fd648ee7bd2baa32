#include "ApiGenerator.h"
#include "CodegenTestHelpers.h"
#include "CompileHarness.h"
#include "MakefileWriter.h"

#include <gtest/gtest.h>

#include <string>

// The generated Makefile, with Make.rules and the laid-out support library,
// builds a program in a project folder with make: its active link line names
// -lsocket and -lnsl, which the layout provides empty for Linux.
TEST(MakefileBuild, MakeBuildsTheDemonstrationWithTheSupportLibrary)
{
    ProjectRecord project = SmallChatProject();
    g_HeaderBuffer.Clear();
    ASSERT_EQ(GenerateApiHeader(project), GENERATION_OK);
    CompileHarness build("make");
    ToolResult installed = build.InstallSupportLibrary();
    ASSERT_TRUE(installed.ok()) << installed;
    build.WriteFile("Chat_api.h", g_HeaderBuffer.View());
    build.WriteFile("Makefile", GenerateMakefileText(project));
    // Stand-ins for the generated sources: what matters here is that both
    // compile against the layout's headers and link its library.
    build.WriteFile("Chat_api.c", "#include \"wendrel_socket.h\"\n#include \"wendrel_util.h\"\n"
                                  "#include \"Chat_api.h\"\n\n"
                                  "unsigned int chat_bits(void)\n{\n\tunsigned char b[1] = {0};\n"
                                  "\twendrel_set_bits(b, 0, 4, 0xa);\n\treturn wendrel_get_bits(b, 0, 4);\n}\n");
    build.WriteFile("Chat_api_demo.c", "#include <stdio.h>\n#include \"Chat_api.h\"\n\n"
                                       "unsigned int chat_bits(void);\n\n"
                                       "int main(void)\n{\n\tprintf(\"bits %u size %d\\n\", chat_bits(), "
                                       "CHAT_MAX_PK_SIZE);\n\treturn 0;\n}\n");
    ToolResult made = build.RunCommand({"make"});
    ASSERT_TRUE(made.ok()) << made;
    ToolResult ran = build.RunCommand({"./Chat_demo"});
    EXPECT_TRUE(ran.ok()) << ran;
    EXPECT_EQ(ran.output, "bits 10 size 134\n");
}
