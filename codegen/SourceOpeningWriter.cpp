#include "SourceWriters.h"

#include "ApiGenerator.h"

void WriteSourceIncludes(TextBuffer& out, const ProjectRecord& project)
{
    // string.h for the copies and searches: the support library need not bring it.
    out << "#include <stdio.h>\r\n" << "#include <stdlib.h>\r\n" << "#include <string.h>\r\n" << "\r\n";
    out << "#include \"wendrel_socket.h\"\r\n" << "#include \"wendrel_util.h\"\r\n" << "\r\n";
    out << "#include \"" << project.name << "_api.h\"\r\n" << "\r\n";
}

void WriteStaticPrototypes(TextBuffer& out, const ProjectRecord& project)
{
    const auto& name = project.name;
    out << "static int read_packet(" << name << "_trans *trans, " << name
        << "_packet *pk, int timeout, int *body_len);\r\n" << "\r\n";
    for (const PacketRecord& packet : project.packets)
        out << "static int parse_" << packet.name << "(" << name << "_trans *trans, " << name << "_packet *hpk, "
            << name << "_" << packet.name << " *" << "pk, int body_len);" << "\r\n";
    out << "\r\n";
}
