/*
 * Writes a Makefile in which only the project name varies: the target {name}_demo, built from
 * {name}_api_demo.c and {name}_api.c. Recipe lines are written at depth 1, because make needs them
 * to start with a tab.
 */
#include "MakefileWriter.h"

#include "ApiGenerator.h"

#include <string>

void WriteMakefileText(TextBuffer& out, const ProjectRecord& project)
{
    const std::string name = project.name.str();
    out.Line(0, "include Make.rules");
    out.Line();
    out.Line(0, "TARGET\t= " + name + "_demo");
    out.Line();
    out.Line(0, "SRC\t= " + name + "_api_demo.c " + name + "_api.c");
    out.Line(0, "CC\t= gcc");
    out.Line();
    out.Line(0, "all:\t${TARGET}");
    out.Line(0, "${TARGET}:${OBJ}");
    out.Line(1, "$(CC) ${CFLAGS}  -o $@ $(OBJ) -L./lib/bin/solaris/ -lwendrel -lsocket -lnsl -lpthread ");
    out.Line(0, "#${TARGET}:${OBJ}");
    out.Line(0, "#\t$(CC) ${CFLAGS}  -o $@ $(OBJ) -L./lib/bin/redhat/ -lwendrel -lnsl -lpthread ");
    out.Line(0, "clean:");
    out.Line(1, "rm -f core ${TARGET} ${OBJ}");
    out.Line();
}
