#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>

#include "TCallMonitor.h"
#include "TCallMonitorSim.h"
#include "TWaitFor.h"

namespace {

constexpr int kShortConnectMs = 500;

class CallMonitorConnection : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fRouter.Start(0));
        fMonitor.SetHost("127.0.0.1");
        fMonitor.SetPort(fRouter.Port());
        fMonitor.SetConnectTimeout(kShortConnectMs);
        fMonitor.OnCallEvent = [this](TCallMonitor *, TCallEventData aCall, const QByteArray &aMsg) {
            fCalls.append(aCall);
            fMessages.append(aMsg);
        };
        fMonitor.OnClosed = [this] { ++fClosed; };
        fMonitor.OnError = [this](const QString &aMessage) { fErrors.append(aMessage); };
    }

    TCallMonitorSim fRouter;
    TCallMonitor fMonitor;
    QList<TCallEventData> fCalls;
    QList<QByteArray> fMessages;
    QStringList fErrors;
    int fClosed = 0;
};

// a port on which nothing listens
int ClosedPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

} // namespace

TEST_F(CallMonitorConnection, ConnectsAndReportsTheEndpoints)
{
    ASSERT_TRUE(fMonitor.Connected());
    TConnection connection;
    fMonitor.Connection(connection);
    EXPECT_EQ(connection.RemoteIP, QByteArray("127.0.0.1"));
    EXPECT_EQ(connection.RemotePort, QByteArray::number(fRouter.Port()));
    EXPECT_EQ(connection.RemoteHost, QByteArray("localhost"));
    EXPECT_EQ(connection.SocketIP, QByteArray("127.0.0.1"));
    EXPECT_GT(connection.SocketPort.toInt(), 0);
    EXPECT_FALSE(connection.LocalHost.isEmpty());
}

TEST_F(CallMonitorConnection, LinesBecomeEventsOnTheEventLoop)
{
    ASSERT_TRUE(fMonitor.Connected());
    ASSERT_TRUE(fRouter.WaitForAccepts(1, 2000));
    fRouter.Broadcast("05.03.21 14:07:09;RING;0;0987654321;0123456;SIP0;");
    fRouter.Broadcast("05.03.21 14:09:20;DISCONNECT;0;125;");
    ASSERT_TRUE(WaitFor([this] { return fCalls.size() == 2; }));
    EXPECT_EQ(fCalls[0].RemoteNumber, QByteArray("0987654321"));
    EXPECT_EQ(fCalls[1].Duration, 125);
    EXPECT_EQ(fMessages[1], QByteArray("05.03.21 14:09:20;DISCONNECT;0;125;"));
}

TEST_F(CallMonitorConnection, EachConnectedIsAFreshConnection)
{
    ASSERT_TRUE(fMonitor.Connected());
    ASSERT_TRUE(fMonitor.Connected());
    ASSERT_TRUE(fRouter.WaitForAccepts(2, 2000));
    EXPECT_TRUE(WaitFor([this] { return fRouter.ClientCount() == 1; }));
    EXPECT_EQ(fClosed, 0);
}

TEST_F(CallMonitorConnection, RouterClosingIsNoticedWithoutAnEvent)
{
    ASSERT_TRUE(fMonitor.Connected());
    ASSERT_TRUE(fRouter.WaitForAccepts(1, 2000));
    fRouter.CloseClients();
    ASSERT_TRUE(WaitFor([this] { return fClosed == 1; }));
    EXPECT_FALSE(fMonitor.IsConnected());
    EXPECT_TRUE(fCalls.isEmpty());
    TConnection untouched;
    untouched.RemoteIP = "unchanged";
    fMonitor.Connection(untouched);
    EXPECT_EQ(untouched.RemoteIP, QByteArray("unchanged"));
}

TEST_F(CallMonitorConnection, HostAndPortSetters)
{
    ASSERT_TRUE(fMonitor.Connected());
    fMonitor.SetHost("127.0.0.1");          // the same text: nothing happens
    EXPECT_TRUE(fMonitor.IsConnected());
    fMonitor.SetPort(fRouter.Port());
    EXPECT_TRUE(fMonitor.IsConnected());

    fMonitor.SetPort(65536);
    fMonitor.SetPort(-1);
    EXPECT_EQ(fMonitor.Port(), fRouter.Port());
    EXPECT_TRUE(fMonitor.IsConnected());
    fMonitor.SetPort(65535);               // another valid port drops the connection, no reconnect
    EXPECT_EQ(fMonitor.Port(), 65535);
    EXPECT_FALSE(fMonitor.IsConnected());

    fMonitor.SetPort(fRouter.Port());
    ASSERT_TRUE(fMonitor.Connected());
    fMonitor.SetHost("localhost");
    EXPECT_FALSE(fMonitor.IsConnected());
    EXPECT_TRUE(fMonitor.Connected());     // a name is looked up
}

TEST_F(CallMonitorConnection, ConversionFailureKeepsTheConnection)
{
    ASSERT_TRUE(fMonitor.Connected());
    ASSERT_TRUE(fRouter.WaitForAccepts(1, 2000));
    fRouter.SendRaw("d;RING;0;0301;0302;\r\nd;DISCONNECT;0;abc;\r\nd;DISCONNECT;1;5;\r\n");
    ASSERT_TRUE(WaitFor([this] { return !fErrors.isEmpty(); }));
    EXPECT_EQ(fErrors.first(), QStringLiteral("'abc' is not a valid integer value"));
    EXPECT_EQ(fCalls.size(), 1);
    fRouter.Broadcast("d;DISCONNECT;2;7;");
    ASSERT_TRUE(WaitFor([this] { return fCalls.size() == 2; }));
    EXPECT_TRUE(fMonitor.IsConnected());
}

TEST_F(CallMonitorConnection, LongLinesArriveIn1024ByteBlocks)
{
    ASSERT_TRUE(fMonitor.Connected());
    ASSERT_TRUE(fRouter.WaitForAccepts(1, 2000));
    // the network may cut the stream anywhere; no block is ever longer than 1024 bytes
    const auto received = [this] {
        qsizetype total = 0;
        for (const QByteArray &message : fMessages)
            total += message.size();
        return total;
    };
    fRouter.SendRaw(std::string(1500, 'x'));
    ASSERT_TRUE(WaitFor([&received] { return received() == 1500; }));
    EXPECT_GE(fMessages.size(), 2);
    for (const QByteArray &message : fMessages)
        EXPECT_LE(message.size(), 1024);
}

TEST_F(CallMonitorConnection, ArbitraryBytesNeverBreakTheConnection)
{
    ASSERT_TRUE(fMonitor.Connected());
    ASSERT_TRUE(fRouter.WaitForAccepts(1, 2000));
    std::string junk;
    for (int i = 0; i < 65536; ++i)
        junk.push_back(char((i * 131 + i / 7) % 256));
    fRouter.SendRaw(junk);
    Pump(300);
    fRouter.Broadcast("d;DISCONNECT;9;1;");
    ASSERT_TRUE(WaitFor([this] {
        return !fCalls.isEmpty() && fCalls.last().EventType == 4 && fCalls.last().ConnectionID == 9;
    }));
    EXPECT_TRUE(fMonitor.IsConnected());
}

struct TFailingTarget
{
    const char *fName;
    QByteArray fHost;
    bool fClosedPort;
};

class ConnectFailure : public testing::TestWithParam<TFailingTarget>
{
};

TEST_P(ConnectFailure, ReturnsFalseQuickly)
{
    TCallMonitor monitor;
    monitor.SetHost(GetParam().fHost);
    monitor.SetPort(ClosedPort());
    monitor.SetConnectTimeout(kShortConnectMs);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(monitor.Connected());
    EXPECT_FALSE(monitor.IsConnected());
    EXPECT_LT(clock.elapsed(), 4000); // generous; a hang would take the system's two minutes
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectFailure,
    testing::Values(TFailingTarget{"RefusedPort", "127.0.0.1", true},
                    TFailingTarget{"UnresolvableName", "kein router!", true},
                    TFailingTarget{"DigitsAndDotsThatAreNoAddress", "999.1.1.1", true},
                    TFailingTarget{"EmptyHost", "", true}),
    [](const testing::TestParamInfo<TFailingTarget> &aInfo) { return std::string(aInfo.param.fName); });

TEST(CallMonitorConnect, ConnectToAFullListenerEndsAtTheBound)
{
    // a listener that never accepts, with its queue filled: further SYNs are dropped
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
    std::vector<int> fillers;
    for (int i = 0; i < 8; ++i) {
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof address);
        fillers.push_back(filler);
    }
    QThread::msleep(100);

    TCallMonitor monitor;
    monitor.SetHost("127.0.0.1");
    monitor.SetPort(ntohs(address.sin_port));
    monitor.SetConnectTimeout(kShortConnectMs);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(monitor.Connected());
    EXPECT_GE(clock.elapsed(), kShortConnectMs - 50);
    for (const int filler : fillers)
        ::close(filler);
    ::close(listener);
}

TEST(CallMonitorAddress, IsIPAddress)
{
    EXPECT_TRUE(TCallMonitor::IsIPAddress("192.168.178.1"));
    EXPECT_TRUE(TCallMonitor::IsIPAddress(""));
    EXPECT_TRUE(TCallMonitor::IsIPAddress("999..1"));
    EXPECT_FALSE(TCallMonitor::IsIPAddress("fritz.box"));
    EXPECT_FALSE(TCallMonitor::IsIPAddress("192.168.178.1 "));
}
