#pragma once

#include "ProtocolRecords.h"
#include "DesignAnalysis.h"
#include "TextBuffer.h"

// The writers of {project}_api.h, in the order GenerateApiHeader calls them;
// each appends to the buffer it is given.

// Include guard, the empty calling-convention and export words of Unix
// targets, the includes and the opening of the C++ linkage block.
void WriteHeaderPrologue(TextBuffer& out, const ProjectRecord& project);
// The maximum-length, maximum-count and buffer-size macros, from the design's
// size analysis.
void WriteHeaderDefines(TextBuffer& out, const ProjectRecord& project, const SizeAnalysis& sizes);
// The packet-type and TLV-tag enumerations; one without enumerators is left out.
void WriteTlvTagEnum(TextBuffer& out, const ProjectRecord& project, const DesignAnalysis& design);
// The TLV value, header, raw message, packet, transport and any-packet types.
void WriteHeaderTypedefs(TextBuffer& out, const ProjectRecord& project);
// The exported send, receive and print functions.
void WriteApiPrototypes(TextBuffer& out, const ProjectRecord& project);
// Closes the C++ linkage block and the include guard.
void WriteHeaderEpilogue(TextBuffer& out);
