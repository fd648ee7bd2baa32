#include "MakefileWriter.h"

#include "ApiGenerator.h"

void WriteMakefileText(TextBuffer& out, const ProjectRecord& project)
{
    out << "include Make.rules\r\n" << "\r\n";
    out << "TARGET\t= " << project.name << "_demo\r\n" << "\r\n";
    out << "SRC\t= " << project.name << "_api_demo.c " << project.name << "_api.c\r\n";
    out << "CC\t= gcc\r\n" << "\r\n";
    out << "all:\t${TARGET}\r\n";
    out << "${TARGET}:${OBJ}\r\n"
        << "\t$(CC) ${CFLAGS}  -o $@ $(OBJ) -L./lib/bin/solaris/ -lwendrel -lsocket -lnsl -lpthread \r\n";
    out << "#${TARGET}:${OBJ}\r\n"
        << "#\t$(CC) ${CFLAGS}  -o $@ $(OBJ) -L./lib/bin/redhat/ -lwendrel -lnsl -lpthread \r\n";
    out << "clean:\r\n" << "\trm -f core ${TARGET} ${OBJ}\r\n" << "\r\n";
}
