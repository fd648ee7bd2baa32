#pragma once

#include "MessageValues.h"
#include "ProtocolRecords.h"

#include <cstdint>
#include <map>
#include <vector>

// An encoder of the message layout written for the tests from the layout's
// description alone, sharing no code with the generator: the generated send
// functions must produce its bytes, and the generated receivers must read
// them back. Bits run from the most significant bit of each byte, as the
// support library sets them.

struct EncodedMessage
{
    std::vector<std::uint8_t> bytes;
    // The value written into the first field of each role the header has
    // (packet type, header, body and total length), by FieldType.
    std::map<int, std::uint64_t> role_values;
};

EncodedMessage EncodeMessage(const ProjectRecord& project, std::size_t packet, const MessageValues& values);
