/*
 * Derives the macro and enumerator names of the generated code by upper-casing the project and
 * packet names byte by byte; each name starts with the upper-cased project name and an underscore.
 */
#include "GeneratedNames.h"

std::string UpperName(std::string_view name)
{
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::string MacroStemPrefix(const ProjectRecord& project, const PacketRecord* packet)
{
    return UpperName(project.name) + "_" + (packet ? UpperName(packet->name) : std::string("HEAD")) + "_";
}

std::string PacketTypeConstant(const ProjectRecord& project, const PacketRecord& packet)
{
    return UpperName(project.name) + "_" + UpperName(packet.name);
}

std::string FramingErrorName(const ProjectRecord& project) { return UpperName(project.name) + "_FRAMING_ERROR"; }
