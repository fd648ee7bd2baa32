#include "GeneratedNames.h"

std::string UpperName(std::string_view name)
{
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::string HeadMacroStem(const ProjectRecord& project, const FieldRecord& field)
{
    return UpperName(project.name) + "_HEAD_" + UpperName(field.name);
}

std::string PacketMacroStem(const ProjectRecord& project, const PacketRecord& packet,
                            const FieldRecord& field)
{
    return UpperName(project.name) + "_" + UpperName(packet.name) + "_" + UpperName(field.name);
}

std::string PacketTypeConstant(const ProjectRecord& project, const PacketRecord& packet)
{
    return UpperName(project.name) + "_" + UpperName(packet.name);
}

std::string FramingErrorName(const ProjectRecord& project) { return UpperName(project.name) + "_FRAMING_ERROR"; }
