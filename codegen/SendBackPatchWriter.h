#pragma once

#include "ProtocolRecords.h"

// The sections of a generated send function that, after the whole message is
// packed, write the packet type and the header, body and total lengths again
// in place over what packing wrote: each walks the header fields up to the
// first of its role, adding their wire sizes in bit_offset. Each section is
// followed by a blank line, written or not.
void WriteBackPatchSections(const ProjectRecord& project, const PacketRecord& packet);
