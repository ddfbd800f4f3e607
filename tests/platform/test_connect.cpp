#include <cerrno>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TConnect.h"

namespace {

constexpr int kTimeoutMs = 2000;

// a TCP socket bound to a port of 127.0.0.1 the system picks; it listens only when asked, so
// that a port on which nothing listens stays taken for the whole test
class TLoopbackPort
{
public:
    explicit TLoopbackPort(bool aListen)
    {
        fSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fSocket < 0 || ::bind(fSocket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || (aListen && ::listen(fSocket, 4) != 0)
            || ::getsockname(fSocket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        fPort = ntohs(address.sin_port);
    }
    ~TLoopbackPort()
    {
        if (fSocket >= 0)
            ::close(fSocket);
    }
    TLoopbackPort(const TLoopbackPort &) = delete;
    TLoopbackPort &operator=(const TLoopbackPort &) = delete;

    int Port() const { return fPort; }

private:
    int fSocket = -1;
    int fPort = 0;
};

} // namespace

TEST(ConnectTcp, OpensAConnectionToAListener)
{
    const TLoopbackPort listener(true);
    ASSERT_NE(listener.Port(), 0);
    int setUp = -1;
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
    const TLoopbackPort listener(true);
    const TConnectResult result = platform::ConnectTcp("127.1", listener.Port(), kTimeoutMs);
    ASSERT_TRUE(result) << result.Reason.toStdString();
    ::close(result.Socket);
}

TEST(ConnectTcp, PortWithoutListenerIsRefused)
{
    const TLoopbackPort bound(false);
    ASSERT_NE(bound.Port(), 0);
    const TConnectResult result = platform::ConnectTcp("127.0.0.1", bound.Port(), kTimeoutMs);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Error, TConnectError::Connect);
    EXPECT_EQ(result.SystemError, ECONNREFUSED);
    EXPECT_EQ(result.Socket, -1);
    EXPECT_TRUE(result.Reason.startsWith(QStringLiteral("Keine Verbindung zu 127.0.0.1:") + QString::number(bound.Port())))
        << result.Reason.toStdString();
}

TEST(ConnectTcp, SetupThatFailsStopsTheAttempt)
{
    const TLoopbackPort listener(true);
    const TConnectResult result = platform::ConnectTcp("127.0.0.1", listener.Port(), kTimeoutMs, [](int) { return false; });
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
{
};

// hosts of digits and dots are read, never looked up, so these rows ask no name server
TEST_P(BadAddressTest, FailsWithoutAnAttempt)
{
    bool setUp = false;
    const TConnectResult result = platform::ConnectTcp(GetParam().Host, 1012, kTimeoutMs, [&setUp](int) {
        setUp = true;
        return true;
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Error, TConnectError::Address);
    EXPECT_FALSE(setUp);
    EXPECT_EQ(result.Reason, QStringLiteral("Die Adresse ") + QString::fromLatin1(GetParam().Host)
                                 + QStringLiteral(" ist nicht bekannt"));
}

INSTANTIATE_TEST_SUITE_P(ConnectTcp, BadAddressTest,
                         ::testing::Values(TBadAddressCase{"Empty", ""}, TBadAddressCase{"FiveParts", "1.2.3.4.5"},
                                           TBadAddressCase{"PartTooLarge", "999.0.0.1"},
                                           TBadAddressCase{"DotsOnly", "..."}),
                         [](const ::testing::TestParamInfo<TBadAddressCase> &aInfo) { return aInfo.param.Name; });
