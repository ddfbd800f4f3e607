/*
 * Tests the HTTP client calls HttpGet, HttpSend and THttpSession against a local simulated web
 * server, and against a TLS front for the pinning cases. For each outcome the tests check how it
 * is split into fTransferOk, fStatus, Ok(), fBody and a German fError text. The fixture registers
 * canned answers per path in SetUp. Each test requests one path, then inspects the result together
 * with the simulator's request and accept counts. Table-driven suites cover size bounds,
 * certificate pins and the mapping of libcurl codes to messages, and the pin tests share one
 * certificate that is generated on first use.
 */
#include <cerrno>
#include <cstdlib>
#include <string>

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QString>
#include <QStringList>

#include "THttpGet.h"
#include "TNamedRow.h"
#include "TReservedPort.h"
#include "TTlsFront.h"
#include "TWebSimTest.h"

namespace {

// The body has 4096 bytes, so the caps of 1000, 1024 and 2048 in the too-large rows all fall below
// it, while a cap equal to its size is accepted.
const QByteArray kBigBody(4096, 'b');

// Builds a 302 whose Location header is aLocation. The body "moved" lets a test see that a
// redirect which is not followed still hands back its own body.
TWebResponse Moved(const QByteArray &aLocation)
{
    TWebResponse response = TWebResponse::WithStatus(302, "Found", "moved");
    response.Headers.append({"Location", aLocation});
    return response;
}

// Takes libcurl's own English text for the code, so the expectations follow the linked library
// instead of a copied string.
QString CurlText(CURLcode aCode)
{
    return QString::fromUtf8(curl_easy_strerror(aCode));
}

class THttpGetTest : public TWebSimTest
{
protected:
    // Runs once before the suite. The overwrite flag 1 replaces any value already set, and both
    // spellings are set because either may be present in the environment.
    static void SetUpTestSuite()
    {
        // a developer's proxy settings must not send loopback requests elsewhere
        ::setenv("no_proxy", "127.0.0.1", 1);
        ::setenv("NO_PROXY", "127.0.0.1", 1);
    }

    void SetUp() override
    {
        // Base setup runs first. The routes below are then registered on fSim anew for every test
        // of this fixture.
        TWebSimTest::SetUp();
        Answer("/ok", TWebResponse::Text("hello"));
        Answer("/created", TWebResponse::WithStatus(201, "Created", QByteArray()));
        Answer("/missing", TWebResponse::WithStatus(404, "Not Found", "not here"));
        Answer("/close", TWebResponse::CloseWithoutAnswer());
        // The raw answer breaks off inside a header name and has no blank line, so a complete
        // header never arrives before the close.
        AnswerRaw("/cut-in-header", "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Le");
        // It announces 100 bytes but sends four and then stalls, so the status line is already
        // known when the total time-out hits.
        Answer("/slow", TWebResponse::RawThenStall("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npart"));
        Answer("/big", TWebResponse::Text(kBigBody));
        // There is no Content-Length, so only the closing connection marks the body's end. A size
        // bound has to count the bytes as they arrive rather than rely on an announcement.
        AnswerRaw("/big-unannounced", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + kBigBody);
        // a digest challenge of a megabyte, as a broken or hostile server might send
        AnswerRaw("/huge-header",
                  "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"x\", nonce=\""
                      + QByteArray(1024 * 1024, 'n') + "\"\r\nContent-Length: 0\r\n\r\n");
        // A relative redirect to /ok, which answers "hello" when it is followed.
        Answer("/redirect", Moved("/ok"));
        // A redirect to a non-HTTP scheme, used to check that following redirects stays within
        // HTTP.
        Answer("/redirect-file", Moved("file:///etc/passwd"));
    }

    /// The request line and header of the last request, as sent.
    std::string LastRequestHead() const { return fSim.LastRequest().Raw.toStdString(); }
};

TEST_F(THttpGetTest, AnswerWithStatus200GivesTheBody)
{
    // Passing only a URL uses the default options: redirects are not followed, no user agent is
    // set and the default bounds apply.
    const THttpResult result = platform::HttpGet(Url(QStringLiteral("/ok")));
    EXPECT_TRUE(result.fTransferOk);
    EXPECT_EQ(result.fStatus, 200);
    // Ok() needs both a finished transfer and a 2xx status, as the 201, 404 and 302 tests show
    // between them.
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(result.fBody, QByteArray("hello"));
    EXPECT_TRUE(result.fError.isEmpty()) << result.fError.toStdString();
}

TEST_F(THttpGetTest, EmptyBodyWithAnother2xxStatusIsOk)
{
    // A 201 with an empty body still counts as Ok, so Ok() does not demand a body.
    const THttpResult result = platform::HttpGet(Url(QStringLiteral("/created")));
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(result.fStatus, 201);
    EXPECT_TRUE(result.fBody.isEmpty());
}

TEST_F(THttpGetTest, Status404IsACompletedTransferButNotOk)
{
    const THttpResult result = platform::HttpGet(Url(QStringLiteral("/missing")));
    // The transfer itself succeeded. Only the status makes the result not Ok, and fError is then
    // "HTTP " followed by the status number.
    EXPECT_TRUE(result.fTransferOk);
    EXPECT_EQ(result.fStatus, 404);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.fBody, QByteArray("not here"));
    EXPECT_EQ(result.fError, QStringLiteral("HTTP 404"));
}

TEST_F(THttpGetTest, ServerClosingWithoutAnswerIsAFailedTransfer)
{
    const THttpResult result = platform::HttpGet(Url(QStringLiteral("/close")));
    EXPECT_FALSE(result.fTransferOk);
    EXPECT_FALSE(result.Ok());
    // fStatus stays 0 whenever no status line was received.
    EXPECT_EQ(result.fStatus, 0);
    // no German text of its own: the library's text after the German lead-in
    EXPECT_TRUE(result.fError.startsWith(QStringLiteral("Übertragungsfehler: ") + CurlText(CURLE_GOT_NOTHING)))
        << result.fError.toStdString();
}

TEST_F(THttpGetTest, CloseInsideTheHeaderIsAFailedTransfer)
{
    // libcurl itself would take the close as the header's end and report success
    const THttpResult result = platform::HttpGet(Url(QStringLiteral("/cut-in-header")));
    EXPECT_FALSE(result.fTransferOk);
    EXPECT_FALSE(result.Ok());
    // No partial body is passed on from an answer whose header never ended.
    EXPECT_TRUE(result.fBody.isEmpty());
    EXPECT_FALSE(result.fError.isEmpty());
}

TEST_F(THttpGetTest, AnswerSlowerThanTheTotalTimeOutFailsAndKeepsTheStatus)
{
    THttpOptions options;
    // A 300 ms total limit, against a server that never finishes its announced 100 bytes.
    options.fTotalTimeoutMs = 300;
    const THttpResult result = platform::HttpGet(Url(QStringLiteral("/slow")), options);
    EXPECT_FALSE(result.fTransferOk);
    EXPECT_FALSE(result.Ok());
    // The status line arrived before the time-out, so fStatus keeps 200 and the time-out text gets
    // ", HTTP 200" appended.
    EXPECT_EQ(result.fStatus, 200);
    EXPECT_EQ(result.fError,
              QStringLiteral("Zeitüberschreitung: der Server hat nicht rechtzeitig geantwortet, HTTP 200"));
}

// every bound that stops a transfer says so, naming the bound, and the router only where
// the server is the router
struct TTooLargeRow : TNamedRow<TTooLargeRow>
{
    // The simulator path this row requests.
    const char *Path;
    // The cap put into fMaxBytes. The expected text gives it in whole units, so 1024 reads as 1 KB
    // while 1000 stays in bytes.
    qint64 MaxBytes;
    // Decides whether the message names the router as the sender.
    bool FromRouter;
    // The exact fError expected for both methods.
    QString Error;
};

class HttpTooLargeTest : public THttpGetTest, public ::testing::WithParamInterface<TTooLargeRow>
{};

TEST_P(HttpTooLargeTest, SaysWhichBoundStoppedTheAnswer)
{
    const TTooLargeRow &row = GetParam();
    THttpOptions options;
    options.fMaxBytes = row.MaxBytes;
    options.fFromRouter = row.FromRouter;
    // Both methods go through HttpSend with the body "x", so the bound must stop a POST exactly as
    // it stops a GET.
    for (const QByteArray &method : {QByteArray("GET"), QByteArray("POST")}) {
        const THttpResult result = platform::HttpSend(Url(QString::fromLatin1(row.Path)), method, "x", options);
        EXPECT_FALSE(result.fTransferOk) << method.constData();
        EXPECT_TRUE(result.fTooLarge) << method.constData();
        EXPECT_EQ(result.fError, row.Error) << method.constData();
        // Whatever was kept before the bound stopped the transfer never exceeds the cap.
        EXPECT_LE(result.fBody.size(), row.MaxBytes) << method.constData();
    }
}

// The 4096-byte body meets caps of 1024, 1000 and 2048, once announced and once not. The
// huge-header rows use kMaxAnswerBytes, so only the per-line header bound can stop them.
const TTooLargeRow kTooLargeRows[] = {
    {"AnnouncedBodyFromTheRouter", "/big", 1024, true, QStringLiteral("Antwort des Routers zu groß (mehr als 1 KB)")},
    {"UnannouncedBodyFromTheRouter", "/big-unannounced", 1024, true,
     QStringLiteral("Antwort des Routers zu groß (mehr als 1 KB)")},
    {"AnnouncedBodyFromAnotherServer", "/big", 1000, false, QStringLiteral("Antwort zu groß (mehr als 1000 Bytes)")},
    {"UnannouncedBodyFromAnotherServer", "/big-unannounced", 2048, false,
     QStringLiteral("Antwort zu groß (mehr als 2 KB)")},
    // libcurl's own bound, which it reports as lack of memory
    {"HeaderLineOfAMegabyteFromTheRouter", "/huge-header", platform::kMaxAnswerBytes, true,
     QStringLiteral("Antwort des Routers zu groß (Kopfzeile mehr als 100 KB)")},
    {"HeaderLineOfAMegabyteFromAnotherServer", "/huge-header", platform::kMaxAnswerBytes, false,
     QStringLiteral("Antwort zu groß (Kopfzeile mehr als 100 KB)")},
};

// Each instance takes its name from the row's first member, held by TNamedRow as fName.
INSTANTIATE_TEST_SUITE_P(Bounds, HttpTooLargeTest, ::testing::ValuesIn(kTooLargeRows),
                         [](const auto &aInfo) { return std::string(aInfo.param.fName); });

TEST(HttpTooLargeText, NamesTheBoundInWholeUnits)
{
    // kMaxAnswerBytes reads as 16 MB, so the router and non-router texts differ only in their
    // lead-in.
    EXPECT_EQ(platform::AnswerTooLargeText(true, platform::kMaxAnswerBytes),
              QStringLiteral("Antwort des Routers zu groß (mehr als 16 MB)"));
    EXPECT_EQ(platform::AnswerTooLargeText(false, platform::kMaxAnswerBytes),
              QStringLiteral("Antwort zu groß (mehr als 16 MB)"));
    // The expectations show ByteCountText picking KB when the count is a multiple of 1024. 102400
    // gives 100 KB, 100000 stays in bytes, and 1 gets the singular.
    EXPECT_EQ(platform::ByteCountText(100 * 1024), QStringLiteral("100 KB"));
    EXPECT_EQ(platform::ByteCountText(100000), QStringLiteral("100000 Bytes"));
    EXPECT_EQ(platform::ByteCountText(1), QStringLiteral("1 Byte"));
}

TEST_F(THttpGetTest, BodyOfExactlyTheCapIsAccepted)
{
    THttpOptions options;
    // The cap equals the body's length, so the bound is inclusive whether or not Content-Length
    // announced the size.
    options.fMaxBytes = kBigBody.size();
    for (const char *path : {"/big", "/big-unannounced"}) {
        const THttpResult result = platform::HttpGet(Url(QString::fromLatin1(path)), options);
        EXPECT_TRUE(result.Ok()) << path << ": " << result.fError.toStdString();
        EXPECT_EQ(result.fBody.size(), kBigBody.size()) << path;
    }
}

TEST_F(THttpGetTest, RedirectIsNotFollowedByDefault)
{
    const THttpResult result = platform::HttpGet(Url(QStringLiteral("/redirect")));
    EXPECT_TRUE(result.fTransferOk);
    EXPECT_EQ(result.fStatus, 302);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.fBody, QByteArray("moved"));
    EXPECT_EQ(result.fError, QStringLiteral("HTTP 302"));
    // A single request reached the simulator, so the Location target was never fetched.
    EXPECT_EQ(fSim.RequestCount(), 1);
}

TEST_F(THttpGetTest, RedirectIsFollowedWhenAsked)
{
    THttpOptions options;
    options.fFollowRedirects = true;
    const THttpResult result = platform::HttpGet(Url(QStringLiteral("/redirect")), options);
    EXPECT_TRUE(result.Ok()) << result.fError.toStdString();
    EXPECT_EQ(result.fBody, QByteArray("hello"));
    // Two requests were made: one answered by the 302, and one to /ok.
    EXPECT_EQ(fSim.RequestCount(), 2);
}

TEST_F(THttpGetTest, RedirectToAFileUrlIsRefused)
{
    THttpOptions options;
    options.fFollowRedirects = true;
    const THttpResult result = platform::HttpGet(Url(QStringLiteral("/redirect-file")), options);
    // The transfer fails and no file content ends up in the body. The error is libcurl's
    // unsupported-protocol text after the German lead-in.
    EXPECT_FALSE(result.fTransferOk);
    EXPECT_FALSE(result.fBody.contains("root:"));
    EXPECT_TRUE(result.fError.startsWith(QStringLiteral("Übertragungsfehler: ") + CurlText(CURLE_UNSUPPORTED_PROTOCOL)))
        << result.fError.toStdString();
}

TEST_F(THttpGetTest, SchemesOtherThanHttpAreRefusedWithoutARequest)
{
    // These URLs are passed directly rather than through Url(), and each is refused by its scheme
    // before any connection is tried.
    for (const char *url : {"file:///etc/passwd", "ftp://127.0.0.1:1/x", "dict://127.0.0.1:1/x"}) {
        const THttpResult result = platform::HttpGet(QString::fromLatin1(url));
        EXPECT_FALSE(result.fTransferOk) << url;
        EXPECT_TRUE(result.fBody.isEmpty()) << url;
        EXPECT_TRUE(
            result.fError.startsWith(QStringLiteral("Übertragungsfehler: ") + CurlText(CURLE_UNSUPPORTED_PROTOCOL)))
            << url << ": " << result.fError.toStdString();
    }
}

TEST_F(THttpGetTest, ExtraHeadersAndUserAgentAreSent)
{
    THttpOptions options;
    // Each extra header is a complete "Name: value" line.
    options.fExtraHeaders = {"X-Probe: 42", "Accept: text/xml"};
    options.fUserAgent = "Tonwacht-Test/1";
    ASSERT_TRUE(platform::HttpGet(Url(QStringLiteral("/ok")), options).Ok());
    const std::string head = LastRequestHead();
    // rfind from position 0 succeeds only at 0, which checks that the head starts with this
    // request line.
    EXPECT_EQ(head.rfind("GET /ok HTTP/1.1\r\n", 0), 0u) << head;
    EXPECT_NE(head.find("\r\nX-Probe: 42"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nAccept: text/xml"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nUser-Agent: Tonwacht-Test/1"), std::string::npos) << head;
}

TEST_F(THttpGetTest, NoUserAgentIsSentWhenNoneIsGiven)
{
    ASSERT_TRUE(platform::HttpGet(Url(QStringLiteral("/ok"))).Ok());
    // With fUserAgent left unset, no User-Agent line goes out at all.
    EXPECT_EQ(LastRequestHead().find("User-Agent:"), std::string::npos) << LastRequestHead();
}

// This test has no fixture, so it sets no_proxy itself.
TEST(THttpGetRefused, PortWithoutListenerIsAFailedConnection)
{
    ::setenv("no_proxy", "127.0.0.1", 1);
    // TReservedPort supplies a port number with no listener behind it.
    const TReservedPort port;
    ASSERT_GT(port.Port(), 0);
    const THttpResult result =
        platform::HttpGet(QStringLiteral("http://127.0.0.1:") + QString::number(port.Port()) + u'/');
    EXPECT_FALSE(result.fTransferOk);
    EXPECT_EQ(result.fStatus, 0);
    // A refused connection gets a fixed German message instead of libcurl's text.
    EXPECT_EQ(result.fError, QStringLiteral("Der Server hat die Verbindung abgelehnt"));
}

TEST_F(THttpGetTest, ServerThatNeverAnswersIsATimeOutInGerman)
{
    TWebDelivery silent;
    // In Silent mode the simulator is expected never to answer /ok.
    silent.Silent = true;
    fSim.SetDelivery(silent);
    THttpOptions options;
    options.fTotalTimeoutMs = 300;
    const THttpResult result = platform::HttpGet(Url(QStringLiteral("/ok")), options);
    EXPECT_FALSE(result.fTransferOk);
    // Unlike /slow, no status arrived, so the time-out text has no ", HTTP" suffix.
    EXPECT_EQ(result.fStatus, 0);
    EXPECT_EQ(result.fError, QStringLiteral("Zeitüberschreitung: der Server hat nicht rechtzeitig geantwortet"));
}

// ---- sessions that keep their connections -------------------------------------------------

TEST_F(THttpGetTest, ASessionKeepsItsConnectionAndTheFreeFunctionsDoNot)
{
    THttpSession session;
    for (const char *path : {"/ok", "/missing", "/created"})
        EXPECT_TRUE(session.Get(Url(QString::fromLatin1(path))).fTransferOk) << path;
    EXPECT_TRUE(session.Send(Url(QStringLiteral("/ok")), "POST", "x").Ok());
    // Four requests went over one accepted connection. A 404 in between therefore does not cost
    // the session its connection.
    EXPECT_EQ(fSim.RequestCount(), 4);
    EXPECT_EQ(fSim.AcceptCount(), 1);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(platform::HttpGet(Url(QStringLiteral("/ok"))).Ok());
    // Each free HttpGet opens its own connection: one from the session plus two gives 3.
    EXPECT_EQ(fSim.AcceptCount(), 3);
}

TEST_F(THttpGetTest, ASessionOpensAConnectionTheServerClosedAgain)
{
    THttpSession session;
    ASSERT_TRUE(session.Get(Url(QStringLiteral("/ok"))).Ok());
    // The server closes the connections it keeps between the two requests.
    fSim.DropConnections();
    const THttpResult result = session.Get(Url(QStringLiteral("/ok")));
    EXPECT_TRUE(result.Ok()) << result.fError.toStdString();
    EXPECT_EQ(result.fBody, QByteArray("hello"));
    // The session opened a second connection instead of failing on the closed one.
    EXPECT_EQ(fSim.AcceptCount(), 2);
}

// a certificate made once: a key takes a moment
const TSimCertificate &TlsCertificate()
{
    // A function-local static is generated on the first call and shared by every pin test after
    // it.
    static const TSimCertificate certificate = TSimCertificate::Generate();
    return certificate;
}

class HttpsPinTest : public ::testing::Test
{
protected:
    // Each test starts a fresh TLS front with 0 as the port, and Url() reads the port actually
    // used from fTls.Port(). The inner server answers "secret" to GET /ok.
    void SetUp() override
    {
        ::setenv("no_proxy", "127.0.0.1", 1);
        // An empty fingerprint would make the "{shown-part}" row and the equality checks
        // meaningless.
        ASSERT_FALSE(TlsCertificate().Fingerprint().isEmpty());
        QString reason;
        ASSERT_TRUE(fTls.Start(0, TlsCertificate(), reason)) << reason.toStdString();
        fTls.Inner().Route("GET", "/ok", [](const TWebRequest &) { return TWebResponse::Text("secret"); });
    }

    QString Url() const { return QStringLiteral("https://127.0.0.1:%1/ok").arg(fTls.Port()); }

    // Builds options with nothing but the trusted fingerprint list set.
    static THttpOptions Pinned(const QStringList &aFingerprints)
    {
        THttpOptions options;
        options.fTrustedFingerprints = aFingerprints;
        return options;
    }

    TTlsFront fTls;
};

struct TPinRow : TNamedRow<TPinRow>
{
    /// The trusted fingerprints; "{shown}" stands for the server's, "{shown-lower}" for it in
    /// lower case, "{shown-part}" for its first bytes.
    QStringList Trusted;
    // Whether the session is expected to complete the request.
    bool Accepted;
};

class HttpsPinRowTest : public HttpsPinTest, public ::testing::WithParamInterface<TPinRow>
{};

// the fingerprint is compared inside the handshake: a refusal sends nothing and names what
// the server showed
TEST_P(HttpsPinRowTest, AcceptsOnlyATrustedCertificate)
{
    const TPinRow &row = GetParam();
    const QString shown = TlsCertificate().Fingerprint();
    QStringList trusted = row.Trusted;
    trusted.replaceInStrings(QStringLiteral("{shown}"), shown);
    trusted.replaceInStrings(QStringLiteral("{shown-lower}"), shown.toLower());
    // The first eight characters are a mere prefix of the fingerprint and must not count as a
    // match.
    trusted.replaceInStrings(QStringLiteral("{shown-part}"), shown.left(8));
    THttpSession session;
    const THttpResult result = session.Get(Url(), Pinned(trusted));
    if (row.Accepted) {
        EXPECT_TRUE(result.Ok()) << result.fError.toStdString();
        EXPECT_EQ(result.fBody, QByteArray("secret"));
        EXPECT_FALSE(result.fPinRefused);
        // One completed handshake served the accepted request.
        EXPECT_EQ(fTls.Handshakes(), 1);
        return;
    }
    EXPECT_FALSE(result.fTransferOk);
    EXPECT_TRUE(result.fPinRefused);
    EXPECT_EQ(result.fShownFingerprint, shown);
    // The SHA-256 of fShownCertificate, as upper-case hex pairs joined by colons, must equal the
    // fingerprint. The shown fingerprint is therefore given in that form, and the InLowerCase row
    // shows the comparison ignores case.
    EXPECT_EQ(QString::fromLatin1(
                  QCryptographicHash::hash(result.fShownCertificate, QCryptographicHash::Sha256).toHex(':').toUpper()),
              shown);
    EXPECT_TRUE(result.fBody.isEmpty());
    EXPECT_EQ(fTls.AcceptCount(), 1);
    // The front accepted once but completed no handshake, and the inner server saw nothing, so the
    // refusal happens before any request is sent.
    EXPECT_EQ(fTls.Handshakes(), 0);
    EXPECT_EQ(fTls.Inner().AcceptCount(), 0);
    EXPECT_EQ(fTls.Inner().RequestCount(), 0);
}

// The rows cover an exact match, a match among others, lower case, a different fingerprint and a
// mere prefix.
const TPinRow kPinRows[] = {
    {"TheShownOne", {QStringLiteral("{shown}")}, true},
    {"AmongOthers", {QStringLiteral("00:11"), QStringLiteral("{shown}")}, true},
    {"InLowerCase", {QStringLiteral("{shown-lower}")}, true},
    {"AnotherOne", {QStringLiteral("00:11:22")}, false},
    {"OnlyAPartOfIt", {QStringLiteral("{shown-part}")}, false},
};

INSTANTIATE_TEST_SUITE_P(Pins, HttpsPinRowTest, ::testing::ValuesIn(kPinRows),
                         [](const auto &aInfo) { return std::string(aInfo.param.fName); });

// the requests of one trust share a connection; a request of other trust gets none of it
TEST_F(HttpsPinTest, ASessionKeepsItsTlsConnectionForTheSameTrust)
{
    const QStringList trusted {TlsCertificate().Fingerprint()};
    THttpSession session;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(session.Get(Url(), Pinned(trusted)).Ok());
    // Three requests shared a single handshake.
    EXPECT_EQ(fTls.Handshakes(), 1);
    EXPECT_EQ(fTls.Inner().RequestCount(), 3);

    // A request under different trust gets no share of the kept connection, and its own handshake
    // is refused.
    const THttpResult refused = session.Get(Url(), Pinned({QStringLiteral("00:11")}));
    EXPECT_TRUE(refused.fPinRefused);
    // The refused request sent nothing to the inner server.
    EXPECT_EQ(fTls.Inner().RequestCount(), 3);
    ASSERT_TRUE(session.Get(Url(), Pinned(trusted)).Ok());
    // After the refused request, trusted requests needed a new handshake. Accepts reach 3: the
    // first connection, the refused one and the new one.
    EXPECT_EQ(fTls.Handshakes(), 2);
    EXPECT_EQ(fTls.AcceptCount(), 3);
}

struct TTransferErrorRow
{
    const char *Name;
    // The libcurl code under test.
    CURLcode Code;
    // The errno handed in with the code. Only CURLE_COULDNT_CONNECT rows set it here.
    int SystemError;
    // The detail text handed in alongside libcurl's own text for the code.
    const char *Detail;
    const char *Expected; // %LIB stands for libcurl's own text of the code
};

class TransferErrorTextTest : public testing::TestWithParam<TTransferErrorRow>
{};

TEST_P(TransferErrorTextTest, IsGermanForTheCommonFailures)
{
    const TTransferErrorRow &row = GetParam();
    QString expected = QString::fromUtf8(row.Expected);
    expected.replace(QStringLiteral("%LIB"), CurlText(row.Code));
    // The rows show the code choosing the family of message, with errno and detail then refining
    // it. The detail decides between a connect and an answer time-out, and it supplies the host
    // name.
    EXPECT_EQ(platform::TransferErrorText(row.Code, row.SystemError, CurlText(row.Code), QString::fromUtf8(row.Detail)),
              expected);
}

// A time-out whose detail reports a failed connection counts as a connect time-out, and any other
// time-out counts as no answer. For CURLE_COULDNT_CONNECT the errno picks refused, timed out or
// unreachable. Other codes keep libcurl's text and add the detail in parentheses unless the detail
// is empty or the same as that text.
const TTransferErrorRow kTransferErrorRows[] = {
    {"AnswerTimedOut", CURLE_OPERATION_TIMEDOUT, 0, "Operation timed out after 800 milliseconds with 0 bytes received",
     "Zeitüberschreitung: der Server hat nicht rechtzeitig geantwortet"},
    {"ConnectTimedOut", CURLE_OPERATION_TIMEDOUT, 0, "Connection timed out after 500 milliseconds",
     "Zeitüberschreitung: keine Verbindung zum Server in der vorgesehenen Zeit"},
    {"ConnectTimedOutAsNewerLibrariesSayIt", CURLE_OPERATION_TIMEDOUT, 0,
     "Failed to connect to 192.0.2.1 port 80 after 500 ms: Timeout was reached",
     "Zeitüberschreitung: keine Verbindung zum Server in der vorgesehenen Zeit"},
    {"Refused", CURLE_COULDNT_CONNECT, ECONNREFUSED,
     "Failed to connect to 127.0.0.1 port 9 after 0 ms: Couldn't connect to server",
     "Der Server hat die Verbindung abgelehnt"},
    {"ConnectTimedOutInTheSystem", CURLE_COULDNT_CONNECT, ETIMEDOUT, "",
     "Zeitüberschreitung: keine Verbindung zum Server in der vorgesehenen Zeit"},
    {"Unreachable", CURLE_COULDNT_CONNECT, ENETUNREACH, "", "Der Server ist nicht erreichbar"},
    {"OtherConnectFailure", CURLE_COULDNT_CONNECT, 0, "", "Keine Verbindung zum Server möglich"},
    {"UnknownHostNamed", CURLE_COULDNT_RESOLVE_HOST, 0, "Could not resolve host: fritz.box",
     "Der Rechnername fritz.box ist unbekannt"},
    {"UnknownHost", CURLE_COULDNT_RESOLVE_HOST, 0, "", "Der Rechnername ist unbekannt"},
    {"UnknownProxy", CURLE_COULDNT_RESOLVE_PROXY, 0, "Could not resolve proxy: proxy.invalid",
     "Der Name des Proxys ist unbekannt"},
    {"TlsHandshake", CURLE_SSL_CONNECT_ERROR, 0, "OpenSSL SSL_connect: SSL_ERROR_SYSCALL",
     "Die verschlüsselte Verbindung (TLS) kam nicht zustande"},
    {"TlsCertificate", CURLE_PEER_FAILED_VERIFICATION, 0, "SSL certificate problem: self-signed certificate",
     "Das Zertifikat des Servers ist nicht vertrauenswürdig"},
    {"TlsCaFile", CURLE_SSL_CACERT_BADFILE, 0, "", "Die verschlüsselte Verbindung (TLS) kam nicht zustande"},
    {"OtherKeepsTheLibraryText", CURLE_GOT_NOTHING, 0, "Empty reply from server",
     "Übertragungsfehler: %LIB (Empty reply from server)"},
    {"DetailLikeTheTextIsNotRepeated", CURLE_RECV_ERROR, 0, "Failure when receiving data from the peer",
     "Übertragungsfehler: %LIB"},
    {"NoDetail", CURLE_PARTIAL_FILE, 0, "", "Übertragungsfehler: %LIB"},
};

// Each instance is named after the row's Name field.
INSTANTIATE_TEST_SUITE_P(Codes, TransferErrorTextTest, testing::ValuesIn(kTransferErrorRows),
                         [](const testing::TestParamInfo<TTransferErrorRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

} // namespace
