/*
 * Tests ConnectTcp against local ports held by TReservedPort: a successful connection, a refused
 * one, a setup callback that refuses the socket, and hosts that cannot be read as addresses. The
 * result converts to true only on success, and then carries the socket, which the caller must
 * close. The setup callback gets the socket before the result is returned, and the result's Socket
 * is that same descriptor. Failures carry an error kind, the system error where there is one, and
 * a German reason text.
 */
#include <cerrno>

#include <unistd.h>

#include <gtest/gtest.h>

#include "TConnect.h"
#include "TReservedPort.h"

namespace {

// Two seconds is ample for connections that never leave the machine.
constexpr int kTimeoutMs = 2000;

} // namespace

TEST(ConnectTcp, OpensAConnectionToAListener)
{
    TReservedPort listener;
    // No thread accepts: the kernel completes the handshake on a listening socket by itself, which
    // is all ConnectTcp needs.
    ASSERT_TRUE(listener.ListenWithoutAccepting(8));
    ASSERT_NE(listener.Port(), 0);
    int setUp = -1;
    // The callback returns true to let the attempt go on; the test records the descriptor to
    // compare with the result.
    const TConnectResult result = platform::ConnectTcp("127.0.0.1", listener.Port(), kTimeoutMs, [&setUp](int aSocket) {
        setUp = aSocket;
        return true;
    });
    ASSERT_TRUE(result) << result.Reason.toStdString();
    EXPECT_EQ(result.Error, TConnectError::None);
    EXPECT_EQ(result.Socket, setUp);
    EXPECT_TRUE(result.Reason.isEmpty());
    ::close(result.Socket);
}

TEST(ConnectTcp, ShortDottedFormIsAnAddress)
{
    TReservedPort listener;
    ASSERT_TRUE(listener.ListenWithoutAccepting(8));
    const TConnectResult result = platform::ConnectTcp("127.1", listener.Port(), kTimeoutMs);
    ASSERT_TRUE(result) << result.Reason.toStdString();
    ::close(result.Socket);
}

TEST(ConnectTcp, PortWithoutListenerIsRefused)
{
    // Bound but not listening, so the connection attempt is refused with ECONNREFUSED.
    const TReservedPort bound;
    ASSERT_NE(bound.Port(), 0);
    const TConnectResult result = platform::ConnectTcp("127.0.0.1", bound.Port(), kTimeoutMs);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Error, TConnectError::Connect);
    EXPECT_EQ(result.SystemError, ECONNREFUSED);
    EXPECT_EQ(result.Socket, -1);
    // The reason names host and port.
    EXPECT_TRUE(
        result.Reason.startsWith(QStringLiteral("Keine Verbindung zu 127.0.0.1:") + QString::number(bound.Port())))
        << result.Reason.toStdString();
}

TEST(ConnectTcp, SetupThatFailsStopsTheAttempt)
{
    TReservedPort listener;
    ASSERT_TRUE(listener.ListenWithoutAccepting(8));
    // Returning false from setup fails the attempt with the Socket kind, and no socket comes back.
    const TConnectResult result =
        platform::ConnectTcp("127.0.0.1", listener.Port(), kTimeoutMs, [](int) { return false; });
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Error, TConnectError::Socket);
    EXPECT_EQ(result.Socket, -1);
}

struct TBadAddressCase
{
    const char *Name;
    const char *Host;
};

class BadAddressTest : public ::testing::TestWithParam<TBadAddressCase>
{};

// hosts of digits and dots are read, never looked up, so these rows ask no name server
TEST_P(BadAddressTest, FailsWithoutAnAttempt)
{
    // setUp stays false because an unreadable address fails before any socket reaches the
    // callback.
    bool setUp = false;
    const TConnectResult result = platform::ConnectTcp(GetParam().Host, 1012, kTimeoutMs, [&setUp](int) {
        setUp = true;
        return true;
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Error, TConnectError::Address);
    EXPECT_FALSE(setUp);
    EXPECT_EQ(result.Reason,
              QStringLiteral("Die Adresse ") + QString::fromLatin1(GetParam().Host)
                  + QStringLiteral(" ist nicht bekannt"));
}

// Rows: an empty host, too many parts, a part above 255 and dots without digits.
INSTANTIATE_TEST_SUITE_P(ConnectTcp, BadAddressTest,
                         ::testing::Values(TBadAddressCase {"Empty", ""}, TBadAddressCase {"FiveParts", "1.2.3.4.5"},
                                           TBadAddressCase {"PartTooLarge", "999.0.0.1"},
                                           TBadAddressCase {"DotsOnly", "..."}),
                         [](const ::testing::TestParamInfo<TBadAddressCase> &aInfo) { return aInfo.param.Name; });
