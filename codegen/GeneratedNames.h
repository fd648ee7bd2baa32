#pragma once

#include "ProtocolRecords.h"

#include <string>
#include <string_view>

// Names of the generated code. Type and function names use the names as
// stored; macro names and enumerators use upper-cased copies.

// Lower-case letters a to z become upper case; every other byte is kept.
std::string UpperName(std::string_view name);

// The start of the macro stems of a field list: {P}_HEAD_ for the header
// (packet is null) and {P}_{K}_ for a packet's fields. A field's stem is the
// start and its upper-cased name; the generated macros append _MAX_LEN, _TAG
// and so on. Built once per list, not once per field.
std::string MacroStemPrefix(const ProjectRecord& project, const PacketRecord* packet);
// The packet-type enumerator {P}_{K}.
std::string PacketTypeConstant(const ProjectRecord& project, const PacketRecord& packet);
// The value {P}_FRAMING_ERROR that {project}_read_packet returns when a
// message cannot be framed over TCP.
std::string FramingErrorName(const ProjectRecord& project);
