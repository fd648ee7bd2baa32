/*
 * Defines equality of the three records by comparing std::tie tuples of their members in declared
 * order. Vectors of fields and packets compare element by element through these same operators.
 */
#include "ProtocolRecords.h"

#include <tuple>

namespace {

auto Members(const FieldRecord& f)
{
    return std::tie(f.name, f.size, f.max_number, f.unit, f.datatype, f.tag, f.type,
                    f.reinterpret_name, f.related_count, f.attribute, f.variant, f.related_len);
}

auto Members(const PacketRecord& p)
{
    return std::tie(p.name, p.ptype, p.hasbody, p.fields);
}

auto Members(const ProjectDesign& d)
{
    // location is left out, so two projects with different folders but equal designs compare
    // equal.
    return std::tie(d.name, d.target_platform, d.protocol_based, d.library_type, d.tlv_support,
                    d.tag_datatype, d.length_datatype, d.head, d.packets);
}

} // namespace

bool operator==(const FieldRecord& a, const FieldRecord& b) { return Members(a) == Members(b); }
bool operator==(const PacketRecord& a, const PacketRecord& b) { return Members(a) == Members(b); }
bool operator==(const ProjectDesign& a, const ProjectDesign& b) { return Members(a) == Members(b); }
