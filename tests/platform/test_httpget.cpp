#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <QString>

#include "THttpGet.h"
#include "TTinyHttpServer.h"

namespace {

using TAnswer = TTinyHttpServer::TAnswer;

const std::string kBigBody(4096, 'b');

TAnswer Answer(const std::string &aPath)
{
    if (aPath == "/ok")
        return {TAnswer::TKind::Respond, TTinyHttpServer::Response(200, "OK", "hello")};
    if (aPath == "/created")
        return {TAnswer::TKind::Respond, TTinyHttpServer::Response(201, "Created", "")};
    if (aPath == "/close")
        return {TAnswer::TKind::CloseWithoutAnswer, {}};
    if (aPath == "/cut-in-header")
        return {TAnswer::TKind::Respond, "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Le"};
    if (aPath == "/slow")
        return {TAnswer::TKind::StallAfterRaw, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npart"};
    if (aPath == "/big")
        return {TAnswer::TKind::Respond, TTinyHttpServer::Response(200, "OK", kBigBody)};
    if (aPath == "/big-unannounced")
        return {TAnswer::TKind::Respond, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + kBigBody};
    if (aPath == "/redirect")
        return {TAnswer::TKind::Respond, TTinyHttpServer::Response(302, "Found", "moved", "Location: /ok\r\n")};
    if (aPath == "/redirect-file")
        return {TAnswer::TKind::Respond,
                TTinyHttpServer::Response(302, "Found", "moved", "Location: file:///etc/passwd\r\n")};
    return {TAnswer::TKind::Respond, TTinyHttpServer::Response(404, "Not Found", "not here")};
}

QString CurlText(CURLcode aCode)
{
    return QString::fromUtf8(curl_easy_strerror(aCode));
}

class THttpGetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // a developer's proxy settings must not send loopback requests elsewhere
        ::setenv("no_proxy", "127.0.0.1", 1);
        ::setenv("NO_PROXY", "127.0.0.1", 1);
    }

    void SetUp() override
    {
        fServer = std::make_unique<TTinyHttpServer>(Answer);
        ASSERT_TRUE(fServer->Start());
    }

    void TearDown() override { fServer->Stop(); }

    QString Url(const std::string &aPath) const { return QString::fromStdString(fServer->Url(aPath)); }

    std::unique_ptr<TTinyHttpServer> fServer;
};

TEST_F(THttpGetTest, AnswerWithStatus200GivesTheBody)
{
    const THttpResult result = HttpGet(Url("/ok"));
    EXPECT_TRUE(result.fTransferOk);
    EXPECT_EQ(result.fStatus, 200);
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(result.fBody, QByteArray("hello"));
    EXPECT_TRUE(result.fError.isEmpty()) << result.fError.toStdString();
}

TEST_F(THttpGetTest, EmptyBodyWithAnother2xxStatusIsOk)
{
    const THttpResult result = HttpGet(Url("/created"));
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(result.fStatus, 201);
    EXPECT_TRUE(result.fBody.isEmpty());
}

TEST_F(THttpGetTest, Status404IsACompletedTransferButNotOk)
{
    const THttpResult result = HttpGet(Url("/missing"));
    EXPECT_TRUE(result.fTransferOk);
    EXPECT_EQ(result.fStatus, 404);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.fBody, QByteArray("not here"));
    EXPECT_EQ(result.fError, QStringLiteral("HTTP 404"));
}

TEST_F(THttpGetTest, ServerClosingWithoutAnswerIsAFailedTransfer)
{
    const THttpResult result = HttpGet(Url("/close"));
    EXPECT_FALSE(result.fTransferOk);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.fStatus, 0);
    EXPECT_TRUE(result.fError.startsWith(CurlText(CURLE_GOT_NOTHING))) << result.fError.toStdString();
}

TEST_F(THttpGetTest, CloseInsideTheHeaderIsAFailedTransfer)
{
    // libcurl itself would take the close as the header's end and report success
    const THttpResult result = HttpGet(Url("/cut-in-header"));
    EXPECT_FALSE(result.fTransferOk);
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(result.fBody.isEmpty());
    EXPECT_FALSE(result.fError.isEmpty());
}

TEST_F(THttpGetTest, AnswerSlowerThanTheTotalTimeOutFailsAndKeepsTheStatus)
{
    THttpOptions options;
    options.fTotalTimeoutMs = 300;
    const THttpResult result = HttpGet(Url("/slow"), options);
    EXPECT_FALSE(result.fTransferOk);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.fStatus, 200);
    EXPECT_TRUE(result.fError.startsWith(CurlText(CURLE_OPERATION_TIMEDOUT))) << result.fError.toStdString();
    EXPECT_TRUE(result.fError.endsWith(QStringLiteral("HTTP 200"))) << result.fError.toStdString();
}

TEST_F(THttpGetTest, BodyAboveTheCapFailsAnnouncedOrNot)
{
    THttpOptions options;
    options.fMaxBytes = 1024;
    for (const char *path : {"/big", "/big-unannounced"}) {
        const THttpResult result = HttpGet(Url(path), options);
        EXPECT_FALSE(result.fTransferOk) << path;
        EXPECT_FALSE(result.Ok()) << path;
        EXPECT_TRUE(result.fError.contains(QStringLiteral("größer als 1024 Bytes"))) << path << ": " << result.fError.toStdString();
        EXPECT_LE(result.fBody.size(), 1024) << path;
    }
}

TEST_F(THttpGetTest, BodyOfExactlyTheCapIsAccepted)
{
    THttpOptions options;
    options.fMaxBytes = static_cast<qint64>(kBigBody.size());
    for (const char *path : {"/big", "/big-unannounced"}) {
        const THttpResult result = HttpGet(Url(path), options);
        EXPECT_TRUE(result.Ok()) << path << ": " << result.fError.toStdString();
        EXPECT_EQ(result.fBody.size(), static_cast<qsizetype>(kBigBody.size())) << path;
    }
}

TEST_F(THttpGetTest, RedirectIsNotFollowedByDefault)
{
    const THttpResult result = HttpGet(Url("/redirect"));
    EXPECT_TRUE(result.fTransferOk);
    EXPECT_EQ(result.fStatus, 302);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.fBody, QByteArray("moved"));
    EXPECT_EQ(result.fError, QStringLiteral("HTTP 302"));
    EXPECT_EQ(fServer->RequestCount(), 1);
}

TEST_F(THttpGetTest, RedirectIsFollowedWhenAsked)
{
    THttpOptions options;
    options.fFollowRedirects = true;
    const THttpResult result = HttpGet(Url("/redirect"), options);
    EXPECT_TRUE(result.Ok()) << result.fError.toStdString();
    EXPECT_EQ(result.fBody, QByteArray("hello"));
    EXPECT_EQ(fServer->RequestCount(), 2);
}

TEST_F(THttpGetTest, RedirectToAFileUrlIsRefused)
{
    THttpOptions options;
    options.fFollowRedirects = true;
    const THttpResult result = HttpGet(Url("/redirect-file"), options);
    EXPECT_FALSE(result.fTransferOk);
    EXPECT_FALSE(result.fBody.contains("root:"));
    EXPECT_TRUE(result.fError.startsWith(CurlText(CURLE_UNSUPPORTED_PROTOCOL))) << result.fError.toStdString();
}

TEST_F(THttpGetTest, SchemesOtherThanHttpAreRefusedWithoutARequest)
{
    for (const char *url : {"file:///etc/passwd", "ftp://127.0.0.1:1/x", "dict://127.0.0.1:1/x"}) {
        const THttpResult result = HttpGet(QString::fromLatin1(url));
        EXPECT_FALSE(result.fTransferOk) << url;
        EXPECT_TRUE(result.fBody.isEmpty()) << url;
        EXPECT_TRUE(result.fError.startsWith(CurlText(CURLE_UNSUPPORTED_PROTOCOL))) << url << ": "
                                                                                      << result.fError.toStdString();
    }
}

TEST_F(THttpGetTest, ExtraHeadersAndUserAgentAreSent)
{
    THttpOptions options;
    options.fExtraHeaders = {"X-Probe: 42", "Accept: text/xml"};
    options.fUserAgent = "Tonwacht-Test/1";
    ASSERT_TRUE(HttpGet(Url("/ok"), options).Ok());
    const std::string head = fServer->LastRequestHead();
    EXPECT_EQ(head.rfind("GET /ok HTTP/1.1\r\n", 0), 0u) << head;
    EXPECT_NE(head.find("\r\nX-Probe: 42"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nAccept: text/xml"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nUser-Agent: Tonwacht-Test/1"), std::string::npos) << head;
}

TEST_F(THttpGetTest, NoUserAgentIsSentWhenNoneIsGiven)
{
    ASSERT_TRUE(HttpGet(Url("/ok")).Ok());
    EXPECT_EQ(fServer->LastRequestHead().find("User-Agent:"), std::string::npos) << fServer->LastRequestHead();
}

TEST(THttpGetRefused, PortWithoutListenerIsAFailedConnection)
{
    ::setenv("no_proxy", "127.0.0.1", 1);
    // a bound socket that never listens keeps the port ours and refuses every connection
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length), 0);

    const THttpResult result = HttpGet(QStringLiteral("http://127.0.0.1:%1/").arg(ntohs(address.sin_port)));
    ::close(socket);
    EXPECT_FALSE(result.fTransferOk);
    EXPECT_EQ(result.fStatus, 0);
    EXPECT_TRUE(result.fError.startsWith(CurlText(CURLE_COULDNT_CONNECT))) << result.fError.toStdString();
}

} // namespace
