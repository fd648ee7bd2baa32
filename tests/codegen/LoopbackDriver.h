#pragma once

#include "MessageValues.h"
#include "ProtocolRecords.h"
#include "ReferenceEncoder.h"

#include <cstdint>
#include <string>
#include <vector>

// The C text of a test program for a generated project: over one loopback
// connection (TCP) or socket pair (UDP) it sends every message with the
// generated send function and compares the bytes that arrive with the
// reference encoding; it then sends the reference bytes and compares every
// member that the generated receive function decodes with the values sent.
// Each malformed message goes over a connection of its own, and the receive
// function must refuse it. Each rejected send holds values the send function
// must refuse with -1 and without sending a byte (the stream must end after
// the last message). The program prints "FAIL ..." for every failed
// check and ends with "DONE <n> failures"; it exits with 0 only when n is 0.

struct DriverMessage
{
    std::size_t packet = 0;  // index into the project's packets
    MessageValues values;
    EncodedMessage encoded;  // EncodeMessage of the values
};

struct DriverMalformed
{
    std::string label;
    std::vector<std::uint8_t> bytes;
};

struct DriverRejected
{
    std::size_t packet = 0;
    MessageValues values;
};

std::string LoopbackDriverText(const ProjectRecord& project, const std::vector<DriverMessage>& messages,
                               const std::vector<DriverMalformed>& malformed,
                               const std::vector<DriverRejected>& rejected = {});

// The messages of every packet of the project for every fill, encoded.
std::vector<DriverMessage> EveryMessage(const ProjectRecord& project);
