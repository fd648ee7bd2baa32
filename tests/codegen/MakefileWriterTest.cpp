/*
 * Checks the Makefile text the writer produces: the exact lines for a small project, and that
 * nothing in a project except its name changes that text.
 */
#include "MakefileWriter.h"

#include "CodegenTestHelpers.h"

#include <gtest/gtest.h>

#include <string>

// The target and the source list are built from the project name "smpp33". The active link rule
// uses the solaris library folder with -lsocket; the redhat rule follows it, commented out with
// '#'. Every line ends in CRLF.
TEST(MakefileWriter, WritesTargetSourcesAndBothLinkRules)
{
    ProjectRecord project = Project("smpp33", {}, {});
    EXPECT_EQ(GenerateMakefileText(project),
              "include Make.rules\r\n"
              "\r\n"
              "TARGET\t= smpp33_demo\r\n"
              "\r\n"
              "SRC\t= smpp33_api_demo.c smpp33_api.c\r\n"
              "CC\t= gcc\r\n"
              "\r\n"
              "all:\t${TARGET}\r\n"
              "${TARGET}:${OBJ}\r\n"
              "\t$(CC) ${CFLAGS}  -o $@ $(OBJ) -L./lib/bin/solaris/ -lwendrel -lsocket -lnsl -lpthread \r\n"
              "#${TARGET}:${OBJ}\r\n"
              "#\t$(CC) ${CFLAGS}  -o $@ $(OBJ) -L./lib/bin/redhat/ -lwendrel -lnsl -lpthread \r\n"
              "clean:\r\n"
              "\trm -f core ${TARGET} ${OBJ}\r\n"
              "\r\n");
}

TEST(MakefileWriter, ProjectSettingsChangeNothing)
{
    ProjectRecord plain = Project("p", {}, {});
    std::string expected = GenerateMakefileText(plain);
    // The header field, packet, platform, protocol, library type and TLV setting all differ from
    // plain, yet the text must come out the same.
    ProjectRecord other = Project("p", {IntField("t", "unsigned int", "4", FIELD_TOTAL_LENGTH)},
                                  {Packet("A", "0x00000001", {})}, PLATFORM_WINDOWS, PROTOCOL_UDP);
    other.library_type = LIBRARY_STATIC;
    EnableTlv(other, "unsigned char", "unsigned char");
    EXPECT_EQ(GenerateMakefileText(other), expected);
}
