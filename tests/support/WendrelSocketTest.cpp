/*
 * Exercises the socket helpers over real loopback sockets. The fixture opens a listener on a port
 * the system picks, connects a client, accepts the server end, and each test then drives send_all
 * and recv_all over that pair. Tear-down closes only the sockets still valid, so a test that
 * closes one early must reset its field to INVALID_SOCKET. The UDP test binds two loopback sockets
 * and checks a datagram's contents and sender, an oversized datagram and a bad destination.
 * Startup comes before any socket work and cleanup after it.
 */
#include "wendrel_socket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Milliseconds: the time-out unit of the stand-in.
constexpr int kWait = 5 * WENDREL_USEC_PER_SEC;

// A connected pair of TCP sockets over loopback.
class WendrelTcp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(wendrel_socket_startup(), 0);
        // Port 0 lets the system choose a free port, which is read back next so the client knows
        // where to connect.
        ASSERT_EQ(wendrel_socket_create_tcp_listen(&m_listener, 0, 4), 0);
        wendrel_port_t port = 0;
        ASSERT_EQ(wendrel_socket_local_port(m_listener, &port), 0);
        ASSERT_EQ(wendrel_create_tcp_socket(&m_client), 0);
        ASSERT_EQ(wendrel_connect(m_client, "127.0.0.1", port), 0);
        // The connection is already queued on the listener by the time connect returns, so accept
        // does not need a second thread.
        m_server = accept(m_listener, nullptr, nullptr);
        ASSERT_NE(m_server, INVALID_SOCKET);
    }
    void TearDown() override
    {
        // A field reset to INVALID_SOCKET by a test is skipped here, so no socket is closed twice.
        for (wendrel_socket_t socket : {m_server, m_client, m_listener})
            if (socket != INVALID_SOCKET)
                wendrel_socket_close(socket);
        wendrel_socket_cleanup();
    }
    void CloseClient()
    {
        // Resetting the field afterwards keeps TearDown from closing this socket again.
        wendrel_socket_close(m_client);
        m_client = INVALID_SOCKET;
    }

    wendrel_socket_t m_listener = INVALID_SOCKET;
    wendrel_socket_t m_client = INVALID_SOCKET;
    wendrel_socket_t m_server = INVALID_SOCKET;
};

}  // namespace

TEST_F(WendrelTcp, ReceivesExactlyTheCountAcrossSends)
{
    int sent = 0;
    // The two sends of 3 and 7 bytes form one stream; sent reports only the last call, hence 7
    // below.
    ASSERT_EQ(wendrel_socket_send_all(m_client, "abc", 3, &sent, kWait), 0);
    ASSERT_EQ(wendrel_socket_send_all(m_client, "defghij", 7, &sent, kWait), 0);
    EXPECT_EQ(sent, 7);
    // Zero-filled and larger than 8, so after "abcdefgh" a zero byte still ends the string for
    // EXPECT_STREQ.
    char buffer[16] = {};
    int received = -1;
    // Asking for 8 makes recv_all wait past the first send's 3 bytes into the second, leaving "ij"
    // for the next call.
    ASSERT_EQ(wendrel_socket_recv_all(m_server, buffer, 8, &received, kWait), 0);
    EXPECT_EQ(received, 8);
    EXPECT_STREQ(buffer, "abcdefgh");
    ASSERT_EQ(wendrel_socket_recv_all(m_server, buffer, 2, &received, kWait), 0);
    EXPECT_EQ(std::string(buffer, 2), "ij");
}

TEST_F(WendrelTcp, CountsOfZeroAndBelow)
{
    char buffer[4];
    int received = -1;
    // A count of 0 succeeds at once and reports 0 received.
    EXPECT_EQ(wendrel_socket_recv_all(m_server, buffer, 0, &received, kWait), 0);
    EXPECT_EQ(received, 0);
    EXPECT_EQ(wendrel_socket_recv_all(m_server, buffer, -1, &received, kWait), WENDREL_ERR_ARGUMENT);
    int sent = -1;
    // Even when it refuses a negative count, send_all sets its count to 0.
    EXPECT_EQ(wendrel_socket_send_all(m_client, buffer, -5, &sent, kWait), WENDREL_ERR_ARGUMENT);
    EXPECT_EQ(sent, 0);
}

TEST_F(WendrelTcp, ClosedPeerEndsAReceive)
{
    int sent = 0;
    ASSERT_EQ(wendrel_socket_send_all(m_client, "abc", 3, &sent, kWait), 0);
    CloseClient();
    char buffer[8];
    int received = -1;
    // Asking for 5 after only 3 bytes and a close ends with WENDREL_ERR_CLOSED, yet the 3 bytes
    // that did arrive are still counted.
    EXPECT_EQ(wendrel_socket_recv_all(m_server, buffer, 5, &received, kWait), WENDREL_ERR_CLOSED);
    EXPECT_EQ(received, 3);
}

TEST_F(WendrelTcp, SilentPeerTimesOut)
{
    char buffer[4];
    int received = -1;
    // Nothing is sent, so the short time-out of 50 runs out before 4 bytes arrive.
    EXPECT_EQ(wendrel_socket_recv_all(m_server, buffer, 4, &received, 50), WENDREL_ERR_TIMEOUT);
}

// Sending to a peer that has gone is an error, not the end of the process.
TEST_F(WendrelTcp, SendingToAClosedPeerFails)
{
    // The first sends after this may still succeed into local buffers, so the loop keeps sending
    // 4096-byte chunks, at most 1000, until one reports an error.
    wendrel_socket_close(m_server);
    m_server = INVALID_SOCKET;
    char chunk[4096] = {};
    int result = 0;
    for (int i = 0; i < 1000 && result == 0; ++i)
    {
        int sent = 0;
        result = wendrel_socket_send_all(m_client, chunk, sizeof(chunk), &sent, kWait);
    }
    EXPECT_NE(result, 0);
}

TEST(WendrelUdp, DatagramCarriesItsSender)
{
    ASSERT_EQ(wendrel_socket_startup(), 0);
    wendrel_socket_t receiver = INVALID_SOCKET, sender = INVALID_SOCKET;
    // Both sockets bind to port 0 and read their ports back; the sender's port is later compared
    // with the source the receiver reports.
    ASSERT_EQ(wendrel_socket_create_and_bind_udp_socket(&receiver, "127.0.0.1", 0), 0);
    ASSERT_EQ(wendrel_socket_create_and_bind_udp_socket(&sender, "127.0.0.1", 0), 0);
    wendrel_port_t to = 0, from = 0;
    ASSERT_EQ(wendrel_socket_local_port(receiver, &to), 0);
    ASSERT_EQ(wendrel_socket_local_port(sender, &from), 0);

    int sent = 0;
    ASSERT_EQ(wendrel_socket_udp_send_all(sender, "hello", 5, &sent, kWait, "127.0.0.1", to), 0);
    EXPECT_EQ(sent, 5);
    char buffer[64] = {};
    char source[256] = {};
    wendrel_port_t port = 0;
    // length goes in as the buffer's capacity and comes back as the datagram's size.
    wendrel_size_t length = sizeof(buffer);
    ASSERT_EQ(wendrel_socket_udp_recv(receiver, buffer, &length, kWait, source, &port), 0);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    EXPECT_STREQ(source, "127.0.0.1");
    EXPECT_EQ(port, from);

    // A datagram longer than the buffer is refused, not cut.
    ASSERT_EQ(wendrel_socket_udp_send_all(sender, "0123456789", 10, &sent, kWait, "127.0.0.1", to), 0);
    // A capacity of 4 against the 10-byte datagram just sent.
    length = 4;
    EXPECT_EQ(wendrel_socket_udp_recv(receiver, buffer, &length, kWait, source, &port), WENDREL_ERR_TOO_LONG);

    EXPECT_EQ(wendrel_socket_udp_send_all(sender, "x", 1, &sent, kWait, "not an address", to), WENDREL_ERR_ARGUMENT);
    wendrel_socket_close(sender);
    wendrel_socket_close(receiver);
    wendrel_socket_cleanup();
}
