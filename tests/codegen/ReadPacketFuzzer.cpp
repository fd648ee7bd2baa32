// Feeds arbitrary bytes to the generated receivers of a rich design, over
// TCP and over UDP (see FuzzInput.h). Every message a receiver accepts must
// be one the generated send function accepts in turn; the sanitizers watch
// every read, write and allocation of the generated code.

#include "FakeSocket.h"
#include "FuzzInput.h"
#include "RichTcp_api.h"
#include "RichUdp_api.h"
#include "wendrel_socket.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void MustSend(int result)
{
    if (result != 0)
        std::abort();
}

// The generated interface of one design, by name.
#define RICH_DESIGN(Name)                                                                                   \
    struct Name##Design                                                                                     \
    {                                                                                                       \
        using Trans = Name##_trans;                                                                         \
        using Upacket = Name##_upacket;                                                                     \
        static int Read(Trans* trans, Upacket* upk) { return Name##_read_packet(trans, upk, 1); }           \
        static void Send(Trans* trans, Name##_Texts* pk) { MustSend(Name##_Texts_send(trans, pk, 1)); }     \
        static void Send(Trans* trans, Name##_Numbers* pk) { MustSend(Name##_Numbers_send(trans, pk, 1)); } \
        static void Send(Trans* trans, Name##_Options* pk) { MustSend(Name##_Options_send(trans, pk, 1)); } \
        static void Send(Trans* trans, Name##_Empty* pk) { MustSend(Name##_Empty_send(trans, pk, 1)); }     \
    };

RICH_DESIGN(RichTcp)
RICH_DESIGN(RichUdp)

// Sends a decoded packet again and releases what it owns.
template <class Design, class Packet>
void Resend(typename Design::Trans* trans, Packet& packet)
{
    Design::Send(trans, &packet);
    std::free(packet.head.hnames);
}

template <class Design>
void ReceiveAll(const FuzzInput& input)
{
    typename Design::Trans trans;
    std::memset(&trans, 0, sizeof(trans));
    std::size_t bound = input.bytes.size() + input.datagrams.size() + 2;
    for (std::size_t i = 0; i < bound; ++i)
    {
        typename Design::Upacket upk;
        std::memset(&upk, 0, sizeof(upk));
        int result = Design::Read(&trans, &upk);
        if (result == WENDREL_ERR_CLOSED)
            return;
        if (result != 0)
            continue;
        switch (upk.type)
        {
        case 1:
            Resend<Design>(&trans, upk.Texts);
            std::free(upk.Texts.fix);
            std::free(upk.Texts.zeros);
            std::free(upk.Texts.rels);
            std::free(upk.Texts.relzs);
            break;
        case 2: Resend<Design>(&trans, upk.Numbers); break;
        case 3: Resend<Design>(&trans, upk.Options); break;
        case 4: Resend<Design>(&trans, upk.Empty); break;
        default: break;
        }
        fake_socket_clear_sent();
    }
    std::abort();  // a receive that takes no byte would loop for ever
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input = ParseFuzzInput(data, size);
    if (input.transport == FuzzTransport::Tcp)
    {
        fake_socket_feed(input.bytes.data(), static_cast<int>(input.bytes.size()));
        ReceiveAll<RichTcpDesign>(input);
    }
    else
    {
        fake_socket_feed_datagrams(input.bytes.data(), input.datagrams.data(), static_cast<int>(input.datagrams.size()));
        ReceiveAll<RichUdpDesign>(input);
    }
    return 0;
}
