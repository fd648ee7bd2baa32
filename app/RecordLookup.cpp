/*
 * Finds the record a tree item stands for by using its position as an index into a vector, and
 * accepts it only when that record's name equals the item's label. The packet, field, field-list
 * and erase calls all share this check, so an item out of step with its list finds and removes
 * nothing.
 */
#include "RecordLookup.h"

namespace {

template <typename Record>
Record* RecordAt(std::vector<Record>& list, int position, std::string_view label)
{
    // A negative or past-the-end position gives nullptr. The sign is tested before the cast, so -1
    // cannot wrap to a huge index.
    if (position < 0 || static_cast<std::size_t>(position) >= list.size())
        return nullptr;
    Record& record = list[static_cast<std::size_t>(position)];
    return record.name == label ? &record : nullptr;
}

template <typename Record>
bool EraseAt(std::vector<Record>& list, int position, std::string_view label)
{
    if (!RecordAt(list, position, label))
        return false;
    // Erasing only after a match; every later record moves down one index.
    list.erase(list.begin() + position);
    return true;
}

} // namespace

PacketRecord* PacketAt(ProjectRecord& project, int position, std::string_view label)
{
    return RecordAt(project.packets, position, label);
}

FieldRecord* FieldAt(std::vector<FieldRecord>& fields, int position, std::string_view label)
{
    return RecordAt(fields, position, label);
}

std::vector<FieldRecord>* FieldListAt(ProjectRecord& project, int packetPosition, std::string_view packetLabel)
{
    // Any negative position, not only -1, selects the header fields, and the label is not checked
    // then.
    if (packetPosition < 0)
        return &project.head;
    PacketRecord* packet = PacketAt(project, packetPosition, packetLabel);
    return packet ? &packet->fields : nullptr;
}

bool ErasePacketAt(ProjectRecord& project, int position, std::string_view label)
{
    return EraseAt(project.packets, position, label);
}

bool EraseFieldAt(std::vector<FieldRecord>& fields, int position, std::string_view label)
{
    return EraseAt(fields, position, label);
}
