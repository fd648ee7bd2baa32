#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The input of the receive fuzzer: its first byte chooses the design (its
// value modulo the number of designs), and the design's transport how the
// rest reads. For TCP the rest is the byte stream; for UDP it is a sequence
// of datagrams, each after a two-byte big-endian size (a size beyond the
// input takes what is left).

enum class FuzzTransport { Tcp, Udp };

struct FuzzInput
{
    std::vector<std::uint8_t> bytes;  // the stream, or the datagrams end to end
    std::vector<int> datagrams;       // the datagrams' sizes
};

// The bytes after the design's byte.
FuzzInput ParseFuzzInput(FuzzTransport transport, const std::uint8_t* data, std::size_t size);
std::string FuzzInputOf(std::size_t design, FuzzTransport transport,
                        const std::vector<std::vector<std::uint8_t>>& messages);
