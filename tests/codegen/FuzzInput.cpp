/*
 * Converts between the receive fuzzer's raw input and the transport feed. ParseFuzzInput reads the
 * bytes after the design byte: for TCP it takes them as one stream, and for UDP it splits them
 * into size-prefixed datagrams. FuzzInputOf builds an input in the same form from whole messages,
 * which is how the seed files are made.
 */
#include "FuzzInput.h"

#include <algorithm>

FuzzInput ParseFuzzInput(FuzzTransport transport, const std::uint8_t* data, std::size_t size)
{
    FuzzInput input;
    if (transport == FuzzTransport::Tcp)
    {
        input.bytes.assign(data, data + size);
        return input;
    }
    for (std::size_t at = 0; at < size;)
    {
        // Fewer than two bytes left give size 0, and a size is cut to what follows. For example,
        // 00 05 'a' 'b' gives one datagram of 2 bytes, and a lone trailing byte gives one empty
        // datagram.
        std::size_t length = at + 1 < size ? (std::size_t{data[at]} << 8 | data[at + 1]) : 0;
        at = std::min(at + 2, size);
        length = std::min(length, size - at);
        input.bytes.insert(input.bytes.end(), data + at, data + at + length);
        input.datagrams.push_back(static_cast<int>(length));
        at += length;
    }
    return input;
}

std::string FuzzInputOf(std::size_t design, FuzzTransport transport,
                        const std::vector<std::vector<std::uint8_t>>& messages)
{
    // The design index is stored as one byte.
    std::string input(1, static_cast<char>(design));
    for (const std::vector<std::uint8_t>& message : messages)
    {
        if (transport == FuzzTransport::Udp)
        {
            // The message size is written in two bytes, high byte first, matching the parse; only
            // its low 16 bits are kept.
            input += static_cast<char>(message.size() >> 8 & 0xff);
            input += static_cast<char>(message.size() & 0xff);
        }
        input.append(message.begin(), message.end());
    }
    return input;
}
