#pragma once

#include "ProtocolRecords.h"

#include <string_view>
#include <vector>

// Finding the record a solution-tree item stands for. Items are appended in
// record order, so an item's position among its siblings (counting from 0) is
// its record's index in its list. The item's label must still be that
// record's name: when it is not, tree and records are out of step and nothing
// is found, so nothing is changed. Names need not be unique: a file may hold
// two fields of one name, and each item still finds its own record.

// The packet of a packet item.
PacketRecord* PacketAt(ProjectRecord& project, int position, std::string_view label);
// The field of a field item in its list.
FieldRecord* FieldAt(std::vector<FieldRecord>& fields, int position, std::string_view label);
// The list a field item belongs to: the project's header fields for a header
// field (packetPosition -1), else the fields of the packet item's packet.
std::vector<FieldRecord>* FieldListAt(ProjectRecord& project, int packetPosition, std::string_view packetLabel);

// Removes the one record the item stands for; false (and nothing removed)
// when the item does not match a record.
[[nodiscard]] bool ErasePacketAt(ProjectRecord& project, int position, std::string_view label);
[[nodiscard]] bool EraseFieldAt(std::vector<FieldRecord>& fields, int position, std::string_view label);
