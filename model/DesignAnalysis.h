#pragma once

#include "ProtocolRecords.h"
#include "SizeAnalysis.h"

#include <vector>

// What the design checks and the generators read of a design beyond its
// records, computed from the project alone, once per generation run, and
// handed to both as a const&: the header's role fields, where TLV fields
// are, whether the header and the single packet have a fixed layout, and
// the sizes. Nothing of it is stored in the project. It is computed for any
// design, one the checks refuse included: a role given twice counts by its
// first field.
struct DesignAnalysis
{
    // Positions in the header of the first field of each role; -1 if none.
    int header_length_index = -1;
    int body_length_index = -1;
    int total_length_index = -1;
    int packet_type_index = -1;
    bool header_has_tlv = false;       // a header field is of unit "TLV"
    std::vector<bool> packet_has_tlv;  // the same for each packet, in order
    bool header_fixed = false;         // the header has a fixed layout (HasFixedLayout)
    bool single_fixed_packet = false;  // HasSingleFixedPacket
    SizeAnalysis sizes;

    bool HasHeaderLength() const { return header_length_index >= 0; }
    bool HasBodyLength() const { return body_length_index >= 0; }
    bool HasTotalLength() const { return total_length_index >= 0; }
    bool HasPacketType() const { return packet_type_index >= 0; }
    // The header's first field of the role (FieldType), or null.
    const FieldRecord* RoleField(const ProjectDesign& project, int role) const;
};

// The whole analysis; pure, it changes nothing in the project.
DesignAnalysis AnalyseDesign(const ProjectRecord& project);
