#pragma once

#include "ProtocolRecords.h"

#include <string>
#include <string_view>

// Names of the generated code. Type and function names use the names as
// stored; macro names and enumerators use upper-cased copies.

// Lower-case letters a to z become upper case; every other byte is kept.
std::string UpperName(std::string_view name);

// Macro stems of a field: {P}_HEAD_{F} for a header field and {P}_{K}_{F} for
// a field of a packet; the generated macros append _MAX_LEN, _TAG and so on.
std::string HeadMacroStem(const ProjectRecord& project, const FieldRecord& field);
std::string PacketMacroStem(const ProjectRecord& project, const PacketRecord& packet,
                            const FieldRecord& field);
// The packet-type enumerator {P}_{K}.
std::string PacketTypeConstant(const ProjectRecord& project, const PacketRecord& packet);
// The value {P}_FRAMING_ERROR that {project}_read_packet returns when a
// message cannot be framed over TCP.
std::string FramingErrorName(const ProjectRecord& project);
