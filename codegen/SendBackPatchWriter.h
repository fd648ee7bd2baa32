#pragma once

#include "DesignAnalysis.h"
#include "ProtocolRecords.h"
#include "TextBuffer.h"
#include "SendFieldEncoders.h"

// The sections of a generated send function that, after the whole message is
// packed, write the packet type and the header, body and total lengths again
// in place over what packing wrote: each walks the header fields up to the
// first of its role, adding their wire sizes in bit_offset, and writes the
// value there, an integer field of any size from 1 to 8 bytes most
// significant byte first. A section with nothing to write is its comment
// alone. Each section is followed by a blank line, written or not.
void WriteBackPatchSections(TextBuffer& out, const ProjectRecord& project, const DesignAnalysis& design,
                            const PacketRecord& packet);
// Whether a section writes the whole value of this header integer field, so
// that packing need not write it first.
bool IsBackPatchedInteger(const ProjectRecord& project, const DesignAnalysis& design, const PacketRecord& packet,
                          const FieldRecord& field);
// Notes the locals those sections use.
void NoteBackPatchLocals(const ProjectRecord& project, const DesignAnalysis& design, const PacketRecord& packet,
                         SendLocals& locals);
