/*
 * Checks TCallMonitor against a TCallMonitorSim router on the loopback address: connecting,
 * turning router lines into events, noticing closes, handling host and port changes, and failing
 * connects. The fixture starts the router on a port picked at start and points the monitor at it.
 * It then records every event, message, close and error in its own lists. Events arrive on the
 * event loop, so each test polls with WaitFor instead of checking right after a send. Tests call
 * Connected() and then WaitForAccepts before Broadcast or SendRaw, so the router already holds the
 * client it writes to.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "TCallMonitor.h"
#include "TCallMonitorSim.h"
#include "TReservedPort.h"
#include "TWaitFor.h"

namespace {

// Connect bound handed to each monitor here; a short value keeps the time-out case in
// ConnectToAFullListenerEndsAtTheBound quick.
constexpr int kShortConnectMs = 500;

class CallMonitorConnection : public testing::Test
{
protected:
    // Start(0) lets the router take any free port, and the monitor is pointed at whatever Port()
    // then reports. The handlers are set before any test connects, so no event can arrive
    // unrecorded.
    void SetUp() override
    {
        ASSERT_TRUE(fRouter.Start(0));
        fMonitor.SetHost("127.0.0.1");
        fMonitor.SetPort(fRouter.Port());
        fMonitor.OnCallEvent = [this](TCallMonitor *, TCallEventData aCall, const QByteArray &aMsg) {
            fCalls.append(aCall);
            fMessages.append(aMsg);
        };
        // Counts OnClosed calls; the tests use it to tell a close seen from the router side from a
        // drop the monitor makes itself.
        fMonitor.OnClosed = [this] { ++fClosed; };
        fMonitor.OnError = [this](const QString &aMessage) { fErrors.append(aMessage); };
    }

    TCallMonitorSim fRouter;
    // Built with no parent and the short connect bound, so every fixture test shares the same time
    // limit.
    TCallMonitor fMonitor {nullptr, TNetLimits {kShortConnectMs}};
    QList<TCallEventData> fCalls;
    QList<QByteArray> fMessages;
    QStringList fErrors;
    int fClosed = 0;
};

} // namespace

// Connected() connects and returns true on success. Connection() then fills all six endpoint
// fields: the remote side from the host and port that were set, the socket side from the local end
// of the link.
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

// Both lines go out in one burst, yet each becomes its own event, in order. The message passed to
// the handler is the line without its line end.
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

// A second Connected() opens a new link instead of reusing the old one. The router sees two
// accepts but keeps one client, so the first link was closed. fClosed stays 0, so a close the
// monitor makes itself does not call OnClosed.
TEST_F(CallMonitorConnection, EachConnectedIsAFreshConnection)
{
    ASSERT_TRUE(fMonitor.Connected());
    ASSERT_TRUE(fMonitor.Connected());
    ASSERT_TRUE(fRouter.WaitForAccepts(2, 2000));
    EXPECT_TRUE(WaitFor([this] { return fRouter.ClientCount() == 1; }));
    EXPECT_EQ(fClosed, 0);
}

// A close from the router side calls OnClosed once and delivers no event. Once the link is down,
// Connection() leaves the struct as it was, which the "unchanged" marker checks.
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

// SetHost and SetPort drop the link only when the value really changes. Out-of-range ports (65536,
// -1) are ignored and keep the old port. A changed valid port, or a changed host, drops the link
// without reconnecting; the next Connected() opens a new one.
TEST_F(CallMonitorConnection, HostAndPortSetters)
{
    ASSERT_TRUE(fMonitor.Connected());
    fMonitor.SetHost("127.0.0.1"); // the same text: nothing happens
    EXPECT_TRUE(fMonitor.IsConnected());
    fMonitor.SetPort(fRouter.Port());
    EXPECT_TRUE(fMonitor.IsConnected());

    fMonitor.SetPort(65536);
    fMonitor.SetPort(-1);
    EXPECT_EQ(fMonitor.Port(), fRouter.Port());
    EXPECT_TRUE(fMonitor.IsConnected());
    fMonitor.SetPort(65535); // another valid port drops the connection, no reconnect
    EXPECT_EQ(fMonitor.Port(), 65535);
    EXPECT_FALSE(fMonitor.IsConnected());

    fMonitor.SetPort(fRouter.Port());
    ASSERT_TRUE(fMonitor.Connected());
    fMonitor.SetHost("localhost");
    EXPECT_FALSE(fMonitor.IsConnected());
    EXPECT_TRUE(fMonitor.Connected()); // a name is looked up
}

// Over a socket a conversion error does not escape to the caller. It goes to OnError with its
// message. Only the bad line is lost: the RING before it and the DISCONNECT after it in the same
// write are both delivered, and the link stays up.
TEST_F(CallMonitorConnection, ConversionFailureKeepsTheConnection)
{
    ASSERT_TRUE(fMonitor.Connected());
    ASSERT_TRUE(fRouter.WaitForAccepts(1, 2000));
    fRouter.SendRaw("d;RING;0;0301;0302;\r\nd;DISCONNECT;0;abc;\r\nd;DISCONNECT;1;5;\r\n");
    ASSERT_TRUE(WaitFor([this] { return !fErrors.isEmpty(); }));
    EXPECT_EQ(fErrors.first(), QStringLiteral("'abc' ist keine gültige ganze Zahl"));
    // the bad line costs only itself: the line after it in the same write is delivered (this
    // test pinned the old rule, under which the rest of the read was dropped)
    ASSERT_TRUE(WaitFor([this] { return fCalls.size() == 2; }));
    EXPECT_EQ(fMessages, (QList<QByteArray> {"d;RING;0;0301;0302;", "d;DISCONNECT;1;5;"}));
    fRouter.Broadcast("d;DISCONNECT;2;7;");
    ASSERT_TRUE(WaitFor([this] { return fCalls.size() == 3; }));
    // A later good line adds no second error, so the error count stays at the one bad line.
    EXPECT_EQ(fErrors.size(), 1);
    EXPECT_TRUE(fMonitor.IsConnected());
}

// A run with no line end is handed out once it reaches 1024 bytes: 1500 bytes give a 1024-byte
// message and leave 476 in Pending(). The CRLF that follows ends those 476 bytes as a second
// message.
TEST_F(CallMonitorConnection, RunWithoutLineEndIsCutAt1024Bytes)
{
    ASSERT_TRUE(fMonitor.Connected());
    ASSERT_TRUE(fRouter.WaitForAccepts(1, 2000));
    fRouter.SendRaw(std::string(1500, 'x'));
    ASSERT_TRUE(WaitFor([this] { return !fMessages.isEmpty() && fMonitor.Pending().size() == 1500 - 1024; }));
    ASSERT_EQ(fMessages, QList<QByteArray> {QByteArray(1024, 'x')});
    fRouter.SendRaw("\r\n");
    ASSERT_TRUE(WaitFor([this] { return fMessages.size() == 2; }));
    EXPECT_EQ(fMessages[1], QByteArray(1500 - 1024, 'x'));
}

// Checks that lines which cross read boundaries are put back together whole, so no RING is lost or
// cut in two.
TEST_F(CallMonitorConnection, LinesPiledUpPastOneReadComeWhole)
{
    ASSERT_TRUE(fMonitor.Connected());
    ASSERT_TRUE(fRouter.WaitForAccepts(1, 2000));
    // one write of many lines is taken in 1024-byte reads, which cut lines apart
    std::string burst;
    // Each line is 49 or 50 bytes (one- or two-digit id), so 60 lines make about 2990 bytes.
    for (int id = 0; id < 60; ++id)
        burst += "12.12.26 20:34:10;RING;" + std::to_string(id) + ";0301234567;987654;SIP0;\r\n";
    ASSERT_GT(burst.size(), size_t(2 * TCallMonitor::kReceiveSize));
    fRouter.SendRaw(burst);
    // The DISCONNECT with id 99 is the last thing sent. Once it arrives, every RING before it has
    // been handled, so the 61 can be counted.
    fRouter.Broadcast("12.12.26 20:36:20;DISCONNECT;99;125;");
    ASSERT_TRUE(WaitFor([this] { return !fCalls.isEmpty() && fCalls.last().ConnectionID == 99; }));
    ASSERT_EQ(fCalls.size(), 61);
    for (int id = 0; id < 60; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(fCalls[id].EventType, kEventRing);
        EXPECT_EQ(fCalls[id].ConnectionID, id);
        EXPECT_EQ(fCalls[id].RemoteNumber, QByteArray("0301234567"));
        EXPECT_EQ(fCalls[id].LocalNumber, QByteArray("987654"));
    }
    EXPECT_TRUE(fErrors.isEmpty());
}

// A line left without its line end when the router closes is delivered before OnClosed runs:
// callsAtClose reads 1 inside the handler. Pending() is empty afterwards.
TEST_F(CallMonitorConnection, UnfinishedLineIsDeliveredBeforeTheCloseIsHandled)
{
    qsizetype callsAtClose = -1;
    fMonitor.OnClosed = [this, &callsAtClose] {
        ++fClosed;
        callsAtClose = fCalls.size();
    };
    ASSERT_TRUE(fMonitor.Connected());
    ASSERT_TRUE(fRouter.WaitForAccepts(1, 2000));
    const QByteArray unfinished = "12.12.26 20:34:10;RING;0;0301234567;987654;";
    fRouter.SendRaw(unfinished.toStdString());
    // Waiting until the text sits in Pending() proves the line was read but held back as
    // unfinished before the close is sent.
    ASSERT_TRUE(WaitFor([this, &unfinished] { return fMonitor.Pending() == unfinished; }));
    EXPECT_TRUE(fCalls.isEmpty());
    fRouter.CloseClients();
    ASSERT_TRUE(WaitFor([this] { return fClosed == 1; }));
    EXPECT_EQ(callsAtClose, 1);
    ASSERT_EQ(fCalls.size(), 1);
    EXPECT_EQ(fCalls[0].RemoteNumber, QByteArray("0301234567"));
    EXPECT_EQ(fMessages[0], unfinished);
    EXPECT_TRUE(fMonitor.Pending().isEmpty());
}

// Reconnecting first delivers the old link's unfinished text as a message, without calling
// OnClosed. The new link then starts with an empty Pending(), so the next line is not glued onto
// the old text.
TEST_F(CallMonitorConnection, ReconnectDeliversTheOldUnfinishedLineAndStartsEmpty)
{
    ASSERT_TRUE(fMonitor.Connected());
    ASSERT_TRUE(fRouter.WaitForAccepts(1, 2000));
    fRouter.SendRaw("d;RING;0;0301;0302;");
    ASSERT_TRUE(WaitFor([this] { return fMonitor.Pending() == QByteArray("d;RING;0;0301;0302;"); }));
    ASSERT_TRUE(fMonitor.Connected());
    EXPECT_EQ(fMessages, QList<QByteArray> {"d;RING;0;0301;0302;"});
    EXPECT_TRUE(fMonitor.Pending().isEmpty());
    EXPECT_EQ(fClosed, 0);
    ASSERT_TRUE(fRouter.WaitForAccepts(2, 2000));
    fRouter.Broadcast("d;DISCONNECT;0;5;");
    ASSERT_TRUE(WaitFor([this] { return fMessages.size() == 2; }));
    EXPECT_EQ(fMessages[1], QByteArray("d;DISCONNECT;0;5;"));
}

// 64 KiB of a fixed byte pattern, so a failing run can be repeated. Whatever the bytes hold, the
// link must stay up and a later DISCONNECT (event type 4) with id 9 must still arrive.
TEST_F(CallMonitorConnection, ArbitraryBytesNeverBreakTheConnection)
{
    ASSERT_TRUE(fMonitor.Connected());
    ASSERT_TRUE(fRouter.WaitForAccepts(1, 2000));
    std::string junk;
    for (int i = 0; i < 65536; ++i)
        junk.push_back(char((i * 131 + i / 7) % 256));
    fRouter.SendRaw(junk);
    // ends whatever the junk left unfinished, so that the next line starts clean; the
    // connection keeps the order of its bytes, so the line below comes after all of the junk
    fRouter.SendRaw("\r\n");
    fRouter.Broadcast("d;DISCONNECT;9;1;");
    ASSERT_TRUE(WaitFor(
        [this] { return !fCalls.isEmpty() && fCalls.last().EventType == 4 && fCalls.last().ConnectionID == 9; }));
    EXPECT_TRUE(fMonitor.IsConnected());
}

// One way to split a line into two writes: fName names the instantiated test and fCut is the byte
// count of the first write.
struct TCutCase
{
    const char *fName;
    size_t fCut;
};

class CallMonitorCutLine : public CallMonitorConnection, public testing::WithParamInterface<TCutCase>
{};

// The two writes must give exactly one RING plus the closing DISCONNECT, with the first message
// being the line without CRLF and no error.
TEST_P(CallMonitorCutLine, LineWrittenInTwoPiecesGivesOneEvent)
{
    const std::string line = "12.12.26 20:34:10;RING;0;0301234567;987654;SIP0;\r\n";
    const std::string head = line.substr(0, GetParam().fCut);
    ASSERT_TRUE(fMonitor.Connected());
    ASSERT_TRUE(fRouter.WaitForAccepts(1, 2000));
    fRouter.SendRaw(head);
    // the head is read on its own before the rest is written
    ASSERT_TRUE(
        WaitFor([this, &head] { return fMonitor.Pending() == QByteArray::fromStdString(head) || !fCalls.isEmpty(); }));
    fRouter.SendRaw(line.substr(head.size()));
    fRouter.Broadcast("12.12.26 20:36:20;DISCONNECT;0;125;");
    ASSERT_TRUE(WaitFor([this] { return !fCalls.isEmpty() && fCalls.last().EventType == kEventDisconnect; }));
    ASSERT_EQ(fCalls.size(), 2);
    EXPECT_EQ(fCalls[0].EventType, kEventRing);
    EXPECT_EQ(fCalls[0].RemoteNumber, QByteArray("0301234567"));
    EXPECT_EQ(fMessages[0], QByteArray("12.12.26 20:34:10;RING;0;0301234567;987654;SIP0;"));
    EXPECT_TRUE(fErrors.isEmpty());
}

// In the 49-byte line, 20 falls inside RING ("RI" | "NG"), 29 falls after "0301" in the caller
// number, and 49 falls between the CR and the LF.
INSTANTIATE_TEST_SUITE_P(Cuts, CallMonitorCutLine,
                         testing::Values(TCutCase {"InsideTheKeyword", 20}, TCutCase {"InsideTheCallerNumber", 29},
                                         TCutCase {"BetweenCrAndLf", 49}),
                         [](const testing::TestParamInfo<TCutCase> &aInfo) { return std::string(aInfo.param.fName); });

// A host that Connected() and Open() must fail to reach; fName names the instantiated test.
struct TFailingTarget
{
    const char *fName;
    QByteArray fHost;
};

class ConnectFailure : public testing::TestWithParam<TFailingTarget>
{};

// Runs the failing target twice: once through Connected(), which must return false and leave the
// monitor unconnected, and once through Open(), which reports a negative socket and an error other
// than Timeout.
TEST_P(ConnectFailure, ReturnsFalseWithoutWaitingForTheBound)
{
    const TReservedPort closed;
    ASSERT_GT(closed.Port(), 0);
    TCallMonitor monitor(nullptr, TNetLimits {kShortConnectMs});
    monitor.SetHost(GetParam().fHost);
    monitor.SetPort(closed.Port());
    EXPECT_FALSE(monitor.Connected());
    EXPECT_FALSE(monitor.IsConnected());
    // a refused port or a name that is no address fails at once, not by running out of time
    const TCallMonitor::TOpened opened = TCallMonitor::Open(GetParam().fHost, closed.Port(), kShortConnectMs);
    EXPECT_LT(opened.Result.Socket, 0);
    EXPECT_NE(opened.Result.Error, TConnectError::Timeout) << opened.Result.Reason.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectFailure,
    testing::Values(TFailingTarget {"RefusedPort", "127.0.0.1"}, TFailingTarget {"UnresolvableName", "kein router!"},
                    TFailingTarget {"DigitsAndDotsThatAreNoAddress", "999.1.1.1"}, TFailingTarget {"EmptyHost", ""}),
    [](const testing::TestParamInfo<TFailingTarget> &aInfo) { return std::string(aInfo.param.fName); });

// Fills the accept queue of a listener that never accepts. The monitor's own connect then gets no
// answer, and Open() must report Timeout once the bound runs out.
TEST(CallMonitorConnect, ConnectToAFullListenerEndsAtTheBound)
{
    // a listener that never accepts, with its queue filled: further SYNs are dropped
    TReservedPort listener;
    ASSERT_TRUE(listener.ListenWithoutAccepting(0));
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(listener.Port()));
    std::vector<int> fillers;
    // Eight non-blocking connects, whose results are not checked; QueueFull() below is what
    // confirms the queue is full.
    for (int i = 0; i < 8; ++i) {
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof address);
        fillers.push_back(filler);
    }
    // the fillers' handshakes are done: the queue is full before the monitor's connect comes
    ASSERT_TRUE(WaitFor([&listener] { return listener.QueueFull(); }));

    TCallMonitor monitor(nullptr, TNetLimits {kShortConnectMs});
    monitor.SetHost("127.0.0.1");
    monitor.SetPort(listener.Port());
    EXPECT_FALSE(monitor.Connected());
    // the connect that gets no answer ends as a time-out of its bound
    const TCallMonitor::TOpened opened = TCallMonitor::Open("127.0.0.1", listener.Port(), kShortConnectMs);
    EXPECT_LT(opened.Result.Socket, 0);
    EXPECT_EQ(opened.Result.Error, TConnectError::Timeout) << opened.Result.Reason.toStdString();
    for (const int filler : fillers)
        ::close(filler);
}

// The cases show the check looks at the characters only. Empty text and "999..1" count as
// addresses, while a letter or a trailing blank does not.
TEST(CallMonitorAddress, IsIPAddress)
{
    EXPECT_TRUE(TCallMonitor::IsIPAddress("192.168.178.1"));
    EXPECT_TRUE(TCallMonitor::IsIPAddress(""));
    EXPECT_TRUE(TCallMonitor::IsIPAddress("999..1"));
    EXPECT_FALSE(TCallMonitor::IsIPAddress("fritz.box"));
    EXPECT_FALSE(TCallMonitor::IsIPAddress("192.168.178.1 "));
}
