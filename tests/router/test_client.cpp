/*
 * Exercises TClient against the local web simulator of TWebSimTest. The helpers set limits, host
 * and port, check Connected, send a request with SendBuffer and read the whole answer with
 * ReceiveBuffer. Header, Content, Body, Failure, ResponseCode and KeepsConnection then describe
 * that one answer, and a copy of it is written to temp.xml in router::GetTempDirectory(). Content
 * is the text after the first empty line, with every line end made CRLF and one more CRLF
 * appended. ReceiveBuffer returns the byte count, 0 when the peer sends nothing and -1 on a
 * failure or time limit.
 */
#include <memory>

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "TChunkedDecoder.h"
#include "TClient.h"
#include "TNamedRow.h"
#include "TRangeError.h"
#include "TReservedPort.h"
#include "TRouterTestSupport.h"
#include "TTestFiles.h"

namespace {

class ClientTest : public TWebSimTest
{
protected:
    /// Opens aClient to the simulator and sends a GET of aPath that asks to close.
    void Open(TClient &aClient, const QByteArray &aPath, const TClientLimits &aLimits = ShortLimits(3000))
    {
        aClient.SetLimits(aLimits);
        aClient.SetHost(QStringLiteral("127.0.0.1"));
        aClient.SetPort(fSim.Port());
        ASSERT_TRUE(aClient.Connected());
        // Connection: close makes the peer close after answering, so answers without a length end
        // at the close.
        const QByteArray request = "GET " + aPath + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        // Flags are 0, and the whole request must go out in one call.
        ASSERT_EQ(aClient.SendBuffer(request.constData(), int(request.size()), 0), request.size());
    }

    /// Answers /raw with aBytes, fetches it and returns ReceiveBuffer's result.
    int FetchRaw(TClient &aClient, const QByteArray &aBytes)
    {
        AnswerRaw("/raw", aBytes);
        Open(aClient, "/raw");
        return aClient.ReceiveBuffer();
    }
};

TEST_F(ClientTest, AHundredByteAnswerIsReceivedWhole)
{
    // 17 + 20 + 2 header bytes and 61 body bytes make exactly 100.
    const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Length: 61\r\n\r\n" + QByteArray(61, 'x');
    ASSERT_EQ(answer.size(), 100);
    TClient client;
    EXPECT_EQ(FetchRaw(client, answer), 100);
    EXPECT_EQ(client.BytesReceived(), 100);
    // Content appends a CRLF after the body, giving 61 + 2 characters.
    EXPECT_EQ(client.Content(), QString(61, u'x') + QStringLiteral("\r\n"));
}

TEST_F(ClientTest, AnAnswerOfExactlyOneBufferIsAnAnswer)
{
    const QByteArray head = "HTTP/1.1 200 OK\r\n\r\n";
    // With no length the answer ends at the close; header and body fill exactly 65536 bytes, which
    // must still count as a complete answer.
    const QByteArray answer = head + QByteArray(65536 - head.size(), 'y');
    TClient client;
    EXPECT_EQ(FetchRaw(client, answer), 65536);
    EXPECT_EQ(client.Header(), QStringLiteral("HTTP/1.1 200 OK\r\n"));
    EXPECT_EQ(client.Content().size(), 65536 - head.size() + 2);
}

TEST_F(ClientTest, AnAnswerArrivingInSmallPiecesIsReadToItsEnd)
{
    TWebResponse response = TWebResponse::Text(QByteArray(3000, 'p'));
    response.Delivery.PieceSize = 97;
    response.Delivery.PauseMs = 1;
    // 3000 bytes arrive in 97-byte pieces with 1 ms pauses on a connection left open, so the
    // client has to stop by the answer's framing rather than a close; the result exceeds 3000
    // because it counts the header too.
    response.Delivery.KeepOpen = true;
    Answer("/slow", response);
    TClient client;
    Open(client, "/slow");
    EXPECT_GT(client.ReceiveBuffer(), 3000);
    EXPECT_EQ(client.Content(), QString(3000, u'p') + QStringLiteral("\r\n"));
}

TEST_F(ClientTest, BytesAfterTheContentLengthBelongToNoAnswer)
{
    TClient client;
    EXPECT_GT(FetchRaw(client, "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabcdef"), 0);
    // Only the three bytes the length promises belong to the body; Body holds them without
    // Content's appended CRLF.
    EXPECT_EQ(client.Content(), QStringLiteral("abc\r\n"));
    EXPECT_EQ(client.Body(), QByteArray("abc"));
}

TEST_F(ClientTest, APeerClosingWithoutSendingGivesNoAnswer)
{
    TClient client;
    // An empty answer gives 0, not -1, and leaves Header and Content empty.
    EXPECT_EQ(FetchRaw(client, QByteArray()), 0);
    EXPECT_EQ(client.BytesReceived(), 0);
    EXPECT_TRUE(client.Header().isEmpty());
    EXPECT_TRUE(client.Content().isEmpty());
}

TEST_F(ClientTest, ASilentPeerEndsAsNoAnswerAtTheTimeLimit)
{
    TWebResponse response = TWebResponse::Text("never sent");
    response.Delivery.Silent = true;
    Answer("/silent", response);
    TClient client;
    // ShortLimits(300), rather than Open's default 3000, keeps the wait short; a silent peer
    // counts as a failure (-1), not as an empty answer.
    Open(client, "/silent", ShortLimits(300));
    EXPECT_EQ(client.ReceiveBuffer(), -1);
    EXPECT_TRUE(client.Header().isEmpty());
}

// every bound that stops an answer fails the exchange and says which bound it was
struct TBoundRow : TNamedRow<TBoundRow>
{
    QByteArray Answer;
    // Replaces TClientLimits::MaxAnswerBytes for the row; the chunk-line rows set it far above
    // their size, so only the line bound can stop them.
    qsizetype MaxAnswerBytes;
    QString Failure;
};

class ClientBoundTest : public ClientTest, public ::testing::WithParamInterface<TBoundRow>
{};

TEST_P(ClientBoundTest, FailsTheExchangeAndSaysWhy)
{
    const TBoundRow &row = GetParam();
    AnswerRaw("/big", row.Answer);
    TClientLimits limits = ShortLimits(3000);
    limits.MaxAnswerBytes = row.MaxAnswerBytes;
    TClient client;
    Open(client, "/big", limits);
    EXPECT_EQ(client.ReceiveBuffer(), -1);
    EXPECT_EQ(client.Failure(), row.Failure);
    // A stopped answer exposes no partial Content.
    EXPECT_TRUE(client.Content().isEmpty());
}

const QByteArray kChunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

// The chunk rows fail on kMaxLineLength while MaxAnswerBytes is far larger, and the trailer row
// shows the same bound holds after the last chunk, where the X-Trailer: prefix pushes the line
// past kMaxLineLength.
const TBoundRow kBoundRows[] = {
    {"AnswerBeyondTheLimit", "HTTP/1.1 200 OK\r\n\r\n" + QByteArray(200000, 'b'), 100000,
     QStringLiteral("Antwort des Routers zu groß (mehr als 100000 Bytes)")},
    {"AnswerBeyondTheDefaultLimit", "HTTP/1.1 200 OK\r\n\r\n" + QByteArray(200000, 'b'),
     qsizetype(platform::kMaxAnswerBytes) / 256, QStringLiteral("Antwort des Routers zu groß (mehr als 64 KB)")},
    {"ChunkSizeLineBeyondItsBound", kChunked + QByteArray(TChunkedDecoder::kMaxLineLength + 10, '1') + "\r\n", 100000,
     QStringLiteral("Antwort des Routers zu groß (Zeile der Stückelung mehr als 8 KB)")},
    {"TrailerLineBeyondItsBound",
     kChunked + "3\r\nabc\r\n0\r\nX-Trailer: " + QByteArray(TChunkedDecoder::kMaxLineLength, 't') + "\r\n\r\n", 100000,
     QStringLiteral("Antwort des Routers zu groß (Zeile der Stückelung mehr als 8 KB)")},
};

INSTANTIATE_TEST_SUITE_P(Bounds, ClientBoundTest, ::testing::ValuesIn(kBoundRows),
                         [](const auto &aInfo) { return std::string(aInfo.param.fName); });

// an answer leaves the connection for the next exchange only when it ended by its own
// framing and its header keeps the connection
struct TKeepRow : TNamedRow<TKeepRow>
{
    QByteArray Answer;
    // Whether KeepsConnection must report the connection as reusable after this answer.
    bool Keeps;
};

class ClientKeepTest : public ClientTest, public ::testing::WithParamInterface<TKeepRow>
{};

TEST_P(ClientKeepTest, KeepsTheConnectionOnlyWhenTheAnswerAllowsIt)
{
    const TKeepRow &row = GetParam();
    TClient client;
    EXPECT_GT(FetchRaw(client, row.Answer), 0);
    EXPECT_EQ(client.KeepsConnection(), row.Keeps);
}

// Answers framed by Content-Length, by chunks or by a 204 without body keep the connection. A
// Close token anywhere in the list, HTTP/1.0 without keep-alive, an end by close, extra bytes
// after the framed end, broken chunks and an interim 100 answer each leave it unusable.
const TKeepRow kKeepRows[] = {
    {"Length", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", true},
    {"Chunked", kChunked + "2\r\nok\r\n0\r\n\r\n", true},
    {"NoBody", "HTTP/1.1 204 No Content\r\n\r\n", true},
    {"CloseAsked", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: Keep-Alive, Close\r\n\r\nok", false},
    {"HttpOnePointZero", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok", false},
    {"HttpOnePointZeroKeepAlive", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\nConnection: keep-alive\r\n\r\nok", true},
    {"EndedByTheClose", "HTTP/1.1 200 OK\r\n\r\nok", false},
    {"BytesAfterTheAnswer", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokHTTP/1.1 200 OK\r\n", false},
    {"MalformedChunks", kChunked + "zz\r\nok\r\n", false},
    {"Interim", "HTTP/1.1 100 Continue\r\n\r\n", false},
};

INSTANTIATE_TEST_SUITE_P(Keep, ClientKeepTest, ::testing::ValuesIn(kKeepRows),
                         [](const ::testing::TestParamInfo<TKeepRow> &aInfo) { return aInfo.param.fName; });

TEST_F(ClientTest, AnAnswerWithinItsBoundsHasNoFailure)
{
    TClient client;
    EXPECT_GT(FetchRaw(client, kChunked + "3\r\nabc\r\n0\r\n\r\n"), 0);
    EXPECT_TRUE(client.Failure().isEmpty());
}

TEST_F(ClientTest, ResponseCodeReadsTheStatusLine)
{
    TClient client;
    FetchRaw(client, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(client.ResponseCode(), 404);
}

TEST_F(ClientTest, NotConnectedSendAndReceiveReturnMinusOne)
{
    TClient client;
    EXPECT_EQ(client.SendBuffer("x", 1, 0), -1);
    EXPECT_EQ(client.ReceiveBuffer(), -1);
    // BytesReceived is -1 before any exchange, unlike the 0 of an empty answer.
    EXPECT_EQ(client.BytesReceived(), -1);
}

TEST_F(ClientTest, TheSameHostKeepsTheConnectionAndAnotherClosesIt)
{
    TClient client;
    client.SetHost(QStringLiteral("127.0.0.1"));
    client.SetPort(fSim.Port());
    ASSERT_TRUE(client.Connected());
    // Repeating the same host and port leaves the open connection in place; a different host
    // closes it at once, before any SetPort or Connected.
    client.SetHost(QStringLiteral("127.0.0.1"));
    client.SetPort(fSim.Port());
    EXPECT_TRUE(client.IsOpen());
    client.SetHost(QStringLiteral("127.0.0.2"));
    EXPECT_FALSE(client.IsOpen());
}

struct THostCase : TNamedRow<THostCase>
{
    const char *Host;
    bool Connects;
};

class HostTest : public ClientTest, public ::testing::WithParamInterface<THostCase>
{};

// a host of digits and dots is read as inet_addr reads it, never looked up; a name is
TEST_P(HostTest, ConnectsExactlyToAnAddressOrAName)
{
    TClient client;
    client.SetHost(QString::fromLatin1(GetParam().Host));
    client.SetPort(fSim.Port());
    EXPECT_EQ(client.Connected(), GetParam().Connects);
}

// 127.1 is the short form that inet_addr reads as 127.0.0.1. 1.2.3.4.5 is only digits and dots yet
// no address, so it fails without a name lookup.
const THostCase kHostCases[] = {
    {"ShortDottedAddress", "127.1", true},
    {"HostName", "localhost", true},
    {"FiveGroups", "1.2.3.4.5", false},
    {"Empty", "", false},
};

INSTANTIATE_TEST_SUITE_P(Hosts, HostTest, ::testing::ValuesIn(kHostCases),
                         [](const ::testing::TestParamInfo<THostCase> &aInfo) { return aInfo.param.fName; });

TEST(Client, APortOutsideItsRangeIsRaised)
{
    // -1 and 65536 lie just outside 0..65535; SetPort accepts them, and Connected raises
    // TRangeError and leaves no connection open.
    for (const int port : {-1, 65536}) {
        TClient client;
        client.SetHost(QStringLiteral("127.0.0.1"));
        client.SetPort(port);
        EXPECT_THROW(client.Connected(), TRangeError) << port;
        EXPECT_FALSE(client.IsOpen());
    }
}

TEST(Client, AClosedPortDoesNotConnect)
{
    // a port that is ours and has no listener
    const TReservedPort closed;
    ASSERT_GT(closed.Port(), 0);
    TClient client;
    client.SetHost(QStringLiteral("127.0.0.1"));
    client.SetPort(closed.Port());
    // Nothing listens on the reserved port, so the connect is refused and Connected is false.
    EXPECT_FALSE(client.Connected());
}

TEST(Client, AListenerThatNeverAcceptsEndsAtTheConnectTimeLimit)
{
    // a backlog of 0 takes one connection; the kernel drops the next one's SYN, so its
    // connect waits
    TReservedPort listener;
    ASSERT_TRUE(listener.ListenWithoutAccepting(0));
    // Clients stay alive in fillers so their connections keep occupying the listener's queue; the
    // loop stops at the first client whose Connected fails within the 200 ms connect limit.
    std::vector<std::unique_ptr<TClient>> fillers;
    TClientLimits limits;
    limits.ConnectTimeoutMs = 200;
    bool refused = false;
    for (int i = 0; i < 4 && !refused; ++i) {
        auto client = std::make_unique<TClient>();
        client->SetLimits(limits);
        client->SetHost(QStringLiteral("127.0.0.1"));
        client->SetPort(listener.Port());
        refused = !client->Connected();
        fillers.push_back(std::move(client));
    }
    EXPECT_TRUE(refused);
}

struct TSplitCase : TNamedRow<TSplitCase>
{
    QByteArray Answer;
    QString Header;
    QString Content;
    // Bytes expected in temp.xml: the answer with line ends made CRLF, one CRLF appended, and
    // everything from a zero byte on dropped.
    QByteArray TempFile;
};

class ClientSplitTest : public ClientTest, public ::testing::WithParamInterface<TSplitCase>
{};

TEST_P(ClientSplitTest, SplitsAtTheFirstEmptyLineAndWritesTempXml)
{
    const TSplitCase &row = GetParam();
    TClient client;
    EXPECT_GT(FetchRaw(client, row.Answer), 0);
    EXPECT_EQ(client.Header(), row.Header);
    EXPECT_EQ(client.Content(), row.Content);
    EXPECT_EQ(ReadFileBytes(router::GetTempDirectory() + QStringLiteral("temp.xml")), row.TempFile);
}

// LF and a lone CR end lines like CRLF. Only the first empty line splits, so a leading empty line
// gives an empty Header, and an answer without one gives no Content. A zero byte ends the whole
// text, cutting the body as well when it sits in the header. Bytes above 0x7F are read as
// Windows-1252 in Content, while temp.xml keeps them as received.
const TSplitCase kSplitCases[] = {
    {"CrLfLineEnds", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nbody",
     QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"), QStringLiteral("body\r\n"),
     "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nbody\r\n"},
    {"LfLineEnds", "HTTP/1.1 200 OK\nContent-Type: text/plain\n\nbody",
     QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"), QStringLiteral("body\r\n"),
     "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nbody\r\n"},
    {"LoneCrLineEnds", "HTTP/1.1 200 OK\rContent-Type: text/plain\r\rbody\r",
     QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"), QStringLiteral("body\r\n"),
     "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nbody\r\n"},
    {"FirstLineEmpty", "\r\nline1\r\nline2", QString(), QStringLiteral("line1\r\nline2\r\n"), "\r\nline1\r\nline2\r\n"},
    {"NoEmptyLine", "HTTP/1.1 200 OK\r\nX-Note: yes", QStringLiteral("HTTP/1.1 200 OK\r\nX-Note: yes\r\n"), QString(),
     "HTTP/1.1 200 OK\r\nX-Note: yes\r\n"},
    {"SecondEmptyLineStartsTheBody", "HTTP/1.1 200 OK\r\n\r\n\r\nbody\r\n", QStringLiteral("HTTP/1.1 200 OK\r\n"),
     QStringLiteral("\r\nbody\r\n"), "HTTP/1.1 200 OK\r\n\r\n\r\nbody\r\n"},
    {"ZeroByteEndsTheBody", Bytes("HTTP/1.1 200 OK\r\n\r\nab\0cd"), QStringLiteral("HTTP/1.1 200 OK\r\n"),
     QStringLiteral("ab\r\n"), "HTTP/1.1 200 OK\r\n\r\nab\r\n"},
    {"ZeroByteInTheHeader", Bytes("HTTP/1.1 200 OK\r\nX-A: b\0c\r\n\r\nbody"),
     QStringLiteral("HTTP/1.1 200 OK\r\nX-A: b\r\n"), QString(), "HTTP/1.1 200 OK\r\nX-A: b\r\n"},
    {"HighBytesAreWindows1252", "HTTP/1.1 200 OK\r\n\r\n\x80 \xe4\xf6\xfc \x81", QStringLiteral("HTTP/1.1 200 OK\r\n"),
     QStringLiteral(u"\u20ac \u00e4\u00f6\u00fc \u0081\r\n"), "HTTP/1.1 200 OK\r\n\r\n\x80 \xe4\xf6\xfc \x81\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Answers, ClientSplitTest, ::testing::ValuesIn(kSplitCases),
                         [](const ::testing::TestParamInfo<TSplitCase> &aInfo) { return aInfo.param.fName; });

TEST_F(ClientTest, TempXmlReplacesALinkInsteadOfWritingThroughIt)
{
    // A file outside the temp directory that the link will point to.
    const QString outside = QString::fromLocal8Bit(qgetenv("TMPDIR")) + QStringLiteral("/outside.txt");
    ASSERT_TRUE(WriteFileBytes(outside, "untouched"));
    const QString tempXml = router::GetTempDirectory() + QStringLiteral("temp.xml");
    QFile::remove(tempXml);
    // temp.xml is made a symbolic link to that file before the fetch.
    ASSERT_TRUE(QFile::link(outside, tempXml));

    TClient client;
    FetchRaw(client, "HTTP/1.1 200 OK\r\n\r\nnew");
    EXPECT_FALSE(client.Content().isEmpty());
    // The target keeps its bytes, and temp.xml becomes a plain file holding the new answer.
    EXPECT_EQ(ReadFileBytes(outside), QByteArray("untouched"));
    EXPECT_FALSE(QFileInfo(tempXml).isSymLink());
    EXPECT_EQ(ReadFileBytes(tempXml), QByteArray("HTTP/1.1 200 OK\r\n\r\nnew\r\n"));
}

struct TAddressCase : TNamedRow<TAddressCase>
{
    QString Text;
    bool IsAddress;
};

class ClientAddressTest : public ::testing::TestWithParam<TAddressCase>
{};

TEST_P(ClientAddressTest, TellsDottedAddressesFromNames)
{
    // IsIPAddress judges only the characters, not the form of the address.
    EXPECT_EQ(TClient::IsIPAddress(GetParam().Text), GetParam().IsAddress);
}

// Any text of ASCII digits and dots counts as an address, so 1.2.3.4.5 and the empty text pass; a
// letter, a colon or a non-ASCII digit makes it a name.
const TAddressCase kAddressCases[] = {
    {"DottedAddress", QStringLiteral("10.1.2.3"), true},
    {"DigitsAndDotsOnly", QStringLiteral("1.2.3.4.5"), true},
    {"EmptyText", QString(), true},
    {"NameWithLetters", QStringLiteral("fritz.box"), false},
    {"AddressWithPort", QStringLiteral("10.1.2.3:80"), false},
    {"NonAsciiDigit", QStringLiteral(u"1\u0661.2.3.4"), false},
};

INSTANTIATE_TEST_SUITE_P(Hosts, ClientAddressTest, ::testing::ValuesIn(kAddressCases),
                         [](const ::testing::TestParamInfo<TAddressCase> &aInfo) { return aInfo.param.fName; });

} // namespace
