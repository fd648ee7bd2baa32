// Feeds arbitrary bytes to the generated receivers of every fuzzed design
// (see FuzzDesigns.h and FuzzInput.h), over the design's transport. Every
// message a receiver decodes is printed and must be accepted by the generated
// send function in turn; what that sends, received again, must decode as the
// same packet and send the very same bytes. The sanitizers watch every read,
// write and allocation of the generated code.

#include "FakeSocket.h"
#include "FuzzDesigns.h"
#include "FuzzInput.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::vector<std::uint8_t> Sent()
{
    int size = 0;
    const unsigned char* bytes = fake_socket_sent(&size);
    return std::vector<std::uint8_t>(bytes, bytes + size);
}

// The bytes a decoded message was sent again as, received once more: the
// same packet, sent again as the same bytes.
void CheckResentMessage(const fuzz_design& design, int packet, const std::vector<std::uint8_t>& sent)
{
    fake_socket_feed_state stream;
    fake_socket_save_feed(&stream);
    const int size = static_cast<int>(sent.size());
    if (design.udp)
        fake_socket_feed_datagrams(sent.data(), &size, 1);
    else
        fake_socket_feed(sent.data(), size);
    fake_socket_clear_sent();
    int again = -1, send_result = -1;
    if (design.receive(&again, &send_result) != 0 || again != packet || send_result != 0 || Sent() != sent)
        std::abort();
    fake_socket_restore_feed(&stream);
}

void ReceiveAll(const fuzz_design& design, const FuzzInput& input)
{
    const std::size_t bound = input.bytes.size() + input.datagrams.size() + 2;
    for (std::size_t i = 0; i < bound; ++i)
    {
        fake_socket_clear_sent();
        int packet = -1, send_result = -1;
        int result = design.receive(&packet, &send_result);
        if (result != 0 || packet < 0)
        {
            if (fake_socket_feed_exhausted())
                return;
            continue;
        }
        if (send_result != 0)
            std::abort();  // a decoded message must send again
        CheckResentMessage(design, packet, Sent());
        if (fake_socket_feed_exhausted())
            return;
    }
    std::abort();  // a receive that takes no byte would loop for ever
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The print functions write to the standard output; the fuzzer reports on
    // the standard error.
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const fuzz_design& design = fuzz_designs[data[0] % fuzz_design_count];
    FuzzInput input = ParseFuzzInput(design.udp ? FuzzTransport::Udp : FuzzTransport::Tcp, data + 1, size - 1);
    if (design.udp)
        fake_socket_feed_datagrams(input.bytes.data(), input.datagrams.data(), static_cast<int>(input.datagrams.size()));
    else
        fake_socket_feed(input.bytes.data(), static_cast<int>(input.bytes.size()));
    ReceiveAll(design, input);
    return 0;
}
