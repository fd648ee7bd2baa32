/*
 * Writes the opening of the generated C source: the include lines, then static prototypes for
 * read_packet and for one parse_ function per packet, in the project's packet order. Because of
 * these prototypes, later generated code can call these functions before their definitions.
 */
#include "SourceWriters.h"

#include "ApiGenerator.h"

#include <string>

void WriteSourceIncludes(TextBuffer& out, const ProjectRecord& project)
{
    // string.h for the copies and searches: the support library need not bring it.
    out.Line(0, "#include <stdio.h>");
    out.Line(0, "#include <stdlib.h>");
    out.Line(0, "#include <string.h>");
    out.Line();
    out.Line(0, "#include \"wendrel_socket.h\"");
    out.Line(0, "#include \"wendrel_util.h\"");
    out.Line();
    // For a project named demo, this line is #include "demo_api.h".
    out.Line(0, "#include \"" + project.name.str() + "_api.h\"");
    out.Line();
}

void WriteStaticPrototypes(TextBuffer& out, const ProjectRecord& project)
{
    const std::string name = project.name.str();
    out.Line(0, "static int read_packet(" + name + "_trans *trans, " + name + "_packet *pk, int timeout, int *body_len);");
    out.Line();
    for (const PacketRecord& packet : project.packets)
    {
        const std::string packetName = packet.name.str();
        out.Line(0, "static int parse_" + packetName + "(" + name + "_trans *trans, " + name + "_packet *hpk, " + name +
                        "_" + packetName + " *pk, int body_len);");
    }
    out.Line();
}
