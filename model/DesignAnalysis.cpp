/*
 * Builds the DesignAnalysis of a project in one pass. Each role index takes the first header field
 * with that role. TLV flags come from the header and from each packet in order. The fixed-layout
 * and size results come from HasFixedLayout, HasSingleFixedPacket and AnalyseSizes. RoleField maps
 * a role back to a header field through the stored indices.
 */
#include "DesignAnalysis.h"

#include "ProtocolCodes.h"

#include <algorithm>

namespace {

bool HasTlvField(const std::vector<FieldRecord>& fields)
{
    return std::any_of(fields.begin(), fields.end(), [](const FieldRecord& field) { return field.unit == UNIT_TLV; });
}

}  // namespace

const FieldRecord* DesignAnalysis::RoleField(const ProjectDesign& project, int role) const
{
    // Any role other than the four length and type roles, FIELD_NORMAL_DATA included, maps to -1
    // and so yields null.
    int index = role == FIELD_HEADER_LENGTH  ? header_length_index
                : role == FIELD_BODY_LENGTH  ? body_length_index
                : role == FIELD_TOTAL_LENGTH ? total_length_index
                : role == FIELD_PACKET_TYPE  ? packet_type_index
                                             : -1;
    // The bounds check covers a project shorter than the one analysed: index 2 on a header of two
    // fields gives null.
    return index >= 0 && static_cast<std::size_t>(index) < project.head.size() ? &project.head[index] : nullptr;
}

DesignAnalysis AnalyseDesign(const ProjectRecord& project)
{
    DesignAnalysis design;
    for (std::size_t i = 0; i < project.head.size(); ++i)
    {
        int* index = nullptr;
        switch (project.head[i].type)
        {
        case FIELD_HEADER_LENGTH: index = &design.header_length_index; break;
        case FIELD_BODY_LENGTH: index = &design.body_length_index; break;
        case FIELD_TOTAL_LENGTH: index = &design.total_length_index; break;
        case FIELD_PACKET_TYPE: index = &design.packet_type_index; break;
        default: break;
        }
        // Only the first field of a role is kept: with body-length fields at positions 1 and 3,
        // the index stays 1.
        if (index && *index < 0)
            *index = static_cast<int>(i);
    }
    design.header_has_tlv = HasTlvField(project.head);
    design.packet_has_tlv.reserve(project.packets.size());
    for (const PacketRecord& packet : project.packets)
        design.packet_has_tlv.push_back(HasTlvField(packet.fields));
    design.header_fixed = HasFixedLayout(project.head);
    design.single_fixed_packet = HasSingleFixedPacket(project);
    design.sizes = AnalyseSizes(project);
    return design;
}
