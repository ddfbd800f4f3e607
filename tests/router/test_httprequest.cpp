/*
 * Drives THTTPRequest against the local web simulator fSim from TWebSimTest. The tests pin how
 * URLs are split, the exact bytes sent, how status lines and header fields are read, how chunked
 * and other framings are decoded, and how broken, endless or oversized answers end. They also
 * cover reuse of a kept TClient connection and the body readers ReadString, Text, Stream,
 * ReceiveText and XMLDoc. Most tests are tables whose rows are named through fName.
 * RequestTest::Fetch sets limits and URL and then calls Execute. Results are read back through
 * HTTPRcvd, Content and Failure, and through the simulator's accept and request counters.
 */
#include <atomic>
#include <functional>
#include <memory>

#include <QDomDocument>

#include <gtest/gtest.h>

#include "TCodePage.h"
#include "TError.h"
#include "THTTPRequest.h"
#include "TNamedRow.h"
#include "TRangeError.h"
#include "TRouterPages.h"
#include "TRouterTestSupport.h"
#include "TTestData.h"

namespace {

// Service type sent in the SoapAction header as "<service>#<action>".
const QString kWanIp = QStringLiteral("urn:schemas-upnp-org:service:WANIPConnection:1");

// ---- URL parsing ----------------------------------------------------------------------

struct TUrlCase : TNamedRow<TUrlCase>
{
    QString Url;
    QString Host;
    int Port;
    QString Target;
};

class UrlTest : public ::testing::TestWithParam<TUrlCase>
{};

// A fresh request for every row; the port column shows what SetURL leaves when the URL names no
// usable port.
TEST_P(UrlTest, SplitsIntoHostPortAndTarget)
{
    const TUrlCase &row = GetParam();
    THTTPRequest request;
    request.SetURL(row.Url);
    EXPECT_EQ(request.HTTPSend().Hostname, row.Host);
    EXPECT_EQ(request.Port(), row.Port);
    EXPECT_EQ(request.HTTPSend().FileURL, row.Target);
    EXPECT_EQ(request.URL(), QStringLiteral("http://%1:%2%3").arg(row.Host).arg(row.Port).arg(row.Target));
}

// SetURL changes the port only when a numeric port follows the host. Otherwise the port keeps the
// fresh request's 80. A colon after the first slash belongs to the path. Backslashes become
// slashes, and the scheme is optional. An empty URL leaves host and target empty.
const TUrlCase kUrlCases[] = {
    {"FullUrl", QStringLiteral("http://fritz.box:49000/upnp/control/WANIPConn1"), QStringLiteral("fritz.box"), 49000,
     QStringLiteral("/upnp/control/WANIPConn1")},
    {"Backslashes", QStringLiteral("http:\\\\fritz.box:49000\\upnp\\control\\WANIPConn1"), QStringLiteral("fritz.box"),
     49000, QStringLiteral("/upnp/control/WANIPConn1")},
    {"QueryStaysInTarget", QStringLiteral("http://192.168.178.1/query.lua?sid=1&x=2"), QStringLiteral("192.168.178.1"),
     80, QStringLiteral("/query.lua?sid=1&x=2")},
    {"WithoutScheme", QStringLiteral("fritz.box:8080/login_sid.lua"), QStringLiteral("fritz.box"), 8080,
     QStringLiteral("/login_sid.lua")},
    {"WithoutPathTargetStaysEmpty", QStringLiteral("http://fritz.box:49000"), QStringLiteral("fritz.box"), 49000,
     QString()},
    {"PortNotANumberIsIgnored", QStringLiteral("http://fritz.box:http/x"), QStringLiteral("fritz.box"), 80,
     QStringLiteral("/x")},
    {"ColonInPathIsNoPort", QStringLiteral("http://fritz.box/a:b"), QStringLiteral("fritz.box"), 80,
     QStringLiteral("/a:b")},
    {"EmptyUrlChangesNothing", QString(), QString(), 80, QString()},
};

INSTANTIATE_TEST_SUITE_P(Urls, UrlTest, ::testing::ValuesIn(kUrlCases),
                         [](const ::testing::TestParamInfo<TUrlCase> &aInfo) { return aInfo.param.fName; });

TEST(HTTPRequest, MethodTakesOnlyGetOrPostAndKeepsTheirLetterCase)
{
    THTTPRequest request;
    // Anything other than GET or POST, matched in any letter case, leaves the method at "GET".
    request.SetMethod(QStringLiteral("put"));
    EXPECT_EQ(request.HTTPSend().Method, QStringLiteral("GET"));
    request.SetMethod(QStringLiteral("post"));
    // An accepted method keeps the spelling it was given, so "post" goes out in lowercase.
    EXPECT_EQ(request.HTTPSend().Method, QStringLiteral("post"));
}

TEST(HTTPRequest, ClearLeavesThePortAtMinusOneSoAUrlWithoutPortRaises)
{
    THTTPRequest request;
    request.SetSessionID(QStringLiteral("abc"));
    request.SetURL(QStringLiteral("http://127.0.0.1:1/x"));
    // clear resets the port to -1 but keeps the session id.
    request.clear();
    EXPECT_EQ(request.Port(), -1);
    EXPECT_EQ(request.HTTPSend().SessionId, QStringLiteral("abc"));
    // Since SetURL keeps the current port when the URL names none, the port stays -1 here and
    // Execute raises TRangeError instead of connecting.
    request.SetURL(QStringLiteral("http://127.0.0.1/x"));
    EXPECT_THROW(request.Execute(), TRangeError);
}

// ---- what goes out ----------------------------------------------------------------------

class RequestTest : public TWebSimTest
{
protected:
    // Every exchange in these tests runs through this helper: limits first, then the URL, then
    // Execute, whose result is returned. The default limits are ShortLimits(3000).
    bool Fetch(THTTPRequest &aRequest, const QString &aPath, const TClientLimits &aLimits = ShortLimits(3000))
    {
        aRequest.SetLimits(aLimits);
        aRequest.SetURL(Url(aPath));
        return aRequest.Execute();
    }

    // The bytes exactly as the simulator received them, header and body together.
    QByteArray LastRequest() const { return fSim.LastRequest().Raw; }
};

TEST_F(RequestTest, SendsTheSoapActionByteForByte)
{
    TRouterPages pages(fSim, fSim);
    // The WANIPConn1 control path served below is the one this setting selects.
    pages.SetNewerControlPath(false);
    THTTPRequest request;
    request.SetMethod(QStringLiteral("POST"));
    request.SetContentType(QStringLiteral("text/xml"));
    request.SetSOAPName(kWanIp);
    request.SetSOAPRequest(QStringLiteral("GetStatusInfo"));
    EXPECT_TRUE(Fetch(request, QStringLiteral("/upnp/control/WANIPConn1")));

    const QByteArray envelope = TestData(QStringLiteral("soap_request_GetStatusInfo.xml"));
    // The envelope size is pinned so that the literal "Content-Length: 263" below stays true.
    ASSERT_EQ(envelope.size(), 263);
    const QByteArray expected = "POST /upnp/control/WANIPConn1 HTTP/1.1\r\n"
                                "Host: 127.0.0.1:"
        + QByteArray::number(fSim.Port())
        + "\r\n"
          "Accept: */*\r\n"
          "Connection: Close\r\n"
          "Content-Type: text/xml\r\n"
          "Content-Length: 263\r\n"
          "SoapAction: urn:schemas-upnp-org:service:WANIPConnection:1#GetStatusInfo\r\n"
          "\r\n"
        + envelope;
    EXPECT_EQ(LastRequest(), expected);
    // SOAPCommand returns the same text that went out, so its 8-bit form must match the received
    // bytes exactly.
    EXPECT_EQ(platform::StringToAnsi(request.SOAPCommand()), expected);
    EXPECT_EQ(request.ReadString(QStringLiteral("NewConnectionStatus")), QStringLiteral("Connected"));
}

TEST_F(RequestTest, SendsAPlainGetWithKeepAliveLines)
{
    Answer("/login_sid.lua", TWebResponse::Text("<SessionInfo/>", "text/xml"));
    THTTPRequest request;
    request.SetAccept(QStringLiteral("text/xml"));
    EXPECT_TRUE(Fetch(request, QStringLiteral("/login_sid.lua")));
    // A GET without a body sends the Accept value it was given plus the two keep-alive lines, and
    // no Content-Length.
    EXPECT_EQ(LastRequest(),
              "GET /login_sid.lua HTTP/1.1\r\n"
              "Host: 127.0.0.1:"
                  + QByteArray::number(fSim.Port())
                  + "\r\n"
                    "Accept: text/xml\r\n"
                    "Keep-Alive: 300\r\n"
                    "Connection: Keep-Alive\r\n"
                    "\r\n");
}

TEST_F(RequestTest, AppendsTheSessionIdToTheTarget)
{
    Answer("/query.lua", TWebResponse::Text("ok"));
    THTTPRequest request;
    request.SetSessionID(QStringLiteral("0123456789abcdef"));
    EXPECT_TRUE(Fetch(request, QStringLiteral("/query.lua?x=1")));
    // The target already holds a '?', so the sid is appended with '&' after the existing query.
    EXPECT_TRUE(LastRequest().startsWith("GET /query.lua?x=1&sid=0123456789abcdef HTTP/1.1\r\n"));
}

TEST_F(RequestTest, ABodyGoesOutInWindows1252AndCountsOneBytePerCharacter)
{
    Answer("/form", TWebResponse::Text("ok"));
    THTTPRequest request;
    request.SetMethod(QStringLiteral("POST"));
    request.SetContentType(QStringLiteral("application/x-www-form-urlencoded"));
    request.SetSendStream(QStringLiteral(u"name=M\u00fcller"));
    EXPECT_TRUE(Fetch(request, QStringLiteral("/form")));
    const QByteArray sent = LastRequest();
    // "name=Müller" is 11 characters and 11 bytes, because ü becomes the single Windows-1252 byte
    // 0xFC.
    EXPECT_TRUE(sent.contains("Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 11\r\n"));
    EXPECT_TRUE(sent.endsWith("\r\n\r\nname=M\xfcller"));
}

TEST_F(RequestTest, WithoutATargetNothingIsSent)
{
    THTTPRequest request;
    request.SetURL(QStringLiteral("http://127.0.0.1:%1").arg(fSim.Port()));
    // A URL without a path leaves the target empty, and Execute fails before opening any
    // connection.
    EXPECT_FALSE(request.Execute());
    EXPECT_EQ(fSim.AcceptCount(), 0);
}

// ---- what comes in ----------------------------------------------------------------------

struct THeaderCase : TNamedRow<THeaderCase>
{
    QByteArray Answer;
    // Pointer to the header field a row checks, so one test body serves every field.
    QString THTTPHeaderResponse::*Field;
    QString Value;
    int StatusCode;
    // -1 whenever no valid Content-Length line is present.
    int ContentLength;
};

class HeaderTest : public RequestTest, public ::testing::WithParamInterface<THeaderCase>
{};

TEST_P(HeaderTest, ReadsTheFields)
{
    const THeaderCase &row = GetParam();
    AnswerRaw("/h", row.Answer);
    THTTPRequest request;
    // The result is not checked, because some rows carry statuses other than 200.
    Fetch(request, QStringLiteral("/h"));
    EXPECT_EQ(request.HTTPRcvd().StatusCode, row.StatusCode);
    EXPECT_EQ(request.HTTPRcvd().ContentLength, row.ContentLength);
    EXPECT_EQ(request.HTTPRcvd().*row.Field, row.Value);
}

// The status code is 0 when the status line has no number or when there is no header at all. Field
// names match in any letter case but only as whole names, and a line without a colon is skipped. A
// later line overwrites an earlier one, and values are trimmed of blanks and tabs.
// Content-Disposition fills FileURL with the filename parameter, quoted or not, in any letter
// case. Without that parameter, FileURL gets the whole value.
const THeaderCase kHeaderCases[] = {
    {"StatusOk", "HTTP/1.1 200 OK\r\n\r\n", &THTTPHeaderResponse::ContentType, QString(), 200, -1},
    {"StatusNotFound", "HTTP/1.1 404 Not Found\r\n\r\n", &THTTPHeaderResponse::ContentType, QString(), 404, -1},
    {"StatusWithoutReason", "HTTP/1.0 200\r\n\r\n", &THTTPHeaderResponse::ContentType, QString(), 200, -1},
    {"StatusNotANumber", "HTTP/1.1 OK\r\n\r\n", &THTTPHeaderResponse::ContentType, QString(), 0, -1},
    {"NoHeaderAtAll", "\r\nbody", &THTTPHeaderResponse::ContentType, QString(), 0, -1},
    {"ContentLengthInLowerCase", "HTTP/1.1 200 OK\r\ncontent-length: 512\r\n\r\n" + QByteArray(512, 'z'),
     &THTTPHeaderResponse::ContentType, QString(), 200, 512},
    {"ContentLengthNotANumber", "HTTP/1.1 200 OK\r\nContent-Length: abc\r\n\r\nbody", &THTTPHeaderResponse::ContentType,
     QString(), 200, -1},
    {"LongerNameIsAnotherField", "HTTP/1.1 200 OK\r\nX-Content-Length: 9\r\nX-Content-Type: a\r\n\r\nbody",
     &THTTPHeaderResponse::ContentType, QString(), 200, -1},
    {"FieldWithoutColon", "HTTP/1.1 200 OK\r\nContent-Type text/plain\r\n\r\n", &THTTPHeaderResponse::ContentType,
     QString(), 200, -1},
    {"ContentType", "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=\"utf-8\"\r\n\r\n",
     &THTTPHeaderResponse::ContentType, QStringLiteral("text/xml; charset=\"utf-8\""), 200, -1},
    {"LaterLineWins", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Type: text/xml\r\n\r\n",
     &THTTPHeaderResponse::ContentType, QStringLiteral("text/xml"), 200, -1},
    {"ValueTrimmedOfBlanksAndTabs", "HTTP/1.1 200 OK\r\nCache-Control: \t no-cache \t\r\n\r\n",
     &THTTPHeaderResponse::CacheControl, QStringLiteral("no-cache"), 200, -1},
    {"NameInUpperCase", "HTTP/1.1 200 OK\r\nCONNECTION: close\r\n\r\n", &THTTPHeaderResponse::Connection,
     QStringLiteral("close"), 200, -1},
    {"Date", "HTTP/1.1 200 OK\r\nDate: Thu, 01 Jan 2026 10:00:00 GMT\r\n\r\n", &THTTPHeaderResponse::Date,
     QStringLiteral("Thu, 01 Jan 2026 10:00:00 GMT"), 200, -1},
    {"ETag", "HTTP/1.1 200 OK\r\nETag: \"abc\"\r\n\r\n", &THTTPHeaderResponse::ETag, QStringLiteral("\"abc\""), 200,
     -1},
    {"Expires", "HTTP/1.1 200 OK\r\nExpires: -1\r\n\r\n", &THTTPHeaderResponse::Expires, QStringLiteral("-1"), 200, -1},
    {"KeepAlive", "HTTP/1.1 200 OK\r\nKeep-Alive: timeout=5\r\n\r\n", &THTTPHeaderResponse::KeepAlive,
     QStringLiteral("timeout=5"), 200, -1},
    {"LastModified", "HTTP/1.1 200 OK\r\nLast-Modified: yesterday\r\n\r\n", &THTTPHeaderResponse::LastModified,
     QStringLiteral("yesterday"), 200, -1},
    {"MimeVersion", "HTTP/1.1 200 OK\r\nMime-Version: 1.0\r\n\r\n", &THTTPHeaderResponse::MimeVersion,
     QStringLiteral("1.0"), 200, -1},
    {"TransferEncoding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n", &THTTPHeaderResponse::TransferEncoding,
     QStringLiteral("gzip"), 200, -1},
    {"FileNameQuoted", "HTTP/1.1 200 OK\r\nContent-Disposition: attachment; filename=\"fritz.export\"\r\n\r\n",
     &THTTPHeaderResponse::FileURL, QStringLiteral("fritz.export"), 200, -1},
    {"FileNameUnquotedAnyCase", "HTTP/1.1 200 OK\r\nContent-Disposition: attachment; FILENAME=box.cfg\r\n\r\n",
     &THTTPHeaderResponse::FileURL, QStringLiteral("box.cfg"), 200, -1},
    {"DispositionWithoutFileName", "HTTP/1.1 200 OK\r\nContent-Disposition: inline\r\n\r\n",
     &THTTPHeaderResponse::FileURL, QStringLiteral("inline"), 200, -1},
};

INSTANTIATE_TEST_SUITE_P(Headers, HeaderTest, ::testing::ValuesIn(kHeaderCases),
                         [](const ::testing::TestParamInfo<THeaderCase> &aInfo) { return aInfo.param.fName; });

struct TChunkedBodyCase : TNamedRow<TChunkedBodyCase>
{
    QByteArray CodingField;
    QByteArray Body;
    QString Content;
};

class ChunkedBodyTest : public RequestTest, public ::testing::WithParamInterface<TChunkedBodyCase>
{};

TEST_P(ChunkedBodyTest, DecodesTheBodyTheServerMeant)
{
    const TChunkedBodyCase &row = GetParam();
    AnswerRaw("/c", "HTTP/1.1 200 OK\r\nTransfer-Encoding: " + row.CodingField + "\r\n\r\n" + row.Body);
    THTTPRequest request;
    EXPECT_TRUE(Fetch(request, QStringLiteral("/c")));
    // Content normalizes line ends to CRLF and ends the text with one, so
    // "5\r\nhello\r\n0\r\n\r\n" reads as "hello\r\n".
    EXPECT_EQ(request.Content(), row.Content);
}

// A CR ending one chunk and an LF starting the next form a single line end, and a line split over
// chunks is joined. Chunk extensions after ';' are skipped, even with a quoted ';' inside. Trailer
// fields are dropped, and the coding name matches in any case. With "gzip, chunked" the body is
// kept raw. A non-hex size line gives nothing. A size beyond the data keeps what came, and a zero
// byte ends the text.
const TChunkedBodyCase kChunkedBodyCases[] = {
    {"OneChunk", "chunked", "5\r\nhello\r\n0\r\n\r\n", QStringLiteral("hello\r\n")},
    {"CrLfInsideChunkData", "chunked", "c\r\nhello\r\nworld\r\n0\r\n\r\n", QStringLiteral("hello\r\nworld\r\n")},
    {"LfInsideChunkDataBecomesCrLf", "chunked", "b\r\nhello\nworld\r\n0\r\n\r\n", QStringLiteral("hello\r\nworld\r\n")},
    {"CrLfSplitAcrossChunks", "chunked", "6\r\nhello\r\r\n6\r\n\nworld\r\n0\r\n\r\n",
     QStringLiteral("hello\r\nworld\r\n")},
    {"LineSplitAcrossChunksJoined", "chunked", "3\r\nabc\r\n4\r\ndef\n\r\n0\r\n\r\n", QStringLiteral("abcdef\r\n")},
    {"EmptyLinesKept", "chunked", "c\r\none\r\n\r\n\r\ntwo\r\n0\r\n\r\n", QStringLiteral("one\r\n\r\n\r\ntwo\r\n")},
    {"ChunkExtensions", "chunked", "5;name=value\r\nhello\r\n7 ; q=\"a;b\"\r\n, world\r\n0;end\r\n\r\n",
     QStringLiteral("hello, world\r\n")},
    {"TrailerFields", "chunked", "2\r\nok\r\n0\r\nX-Check: 1\r\n\r\n", QStringLiteral("ok\r\n")},
    {"CodingNameInUpperCase", "CHUNKED", "2\r\nok\r\n0\r\n\r\n", QStringLiteral("ok\r\n")},
    {"AnotherCodingFirstIsNotDecoded", "gzip, chunked", "2\r\nok\r\n0\r\n\r\n", QStringLiteral("2\r\nok\r\n0\r\n\r\n")},
    {"SizeLineNotHex", "chunked", "xyz\r\nabc\r\n0\r\n\r\n", QString()},
    {"SizeLargerThanWhatComes", "chunked", "ff\r\nshort", QStringLiteral("short\r\n")},
    {"ZeroByteEndsTheText", "chunked", Bytes("5\r\nab\0cd\r\n0\r\n\r\n"), QStringLiteral("ab\r\n")},
};

INSTANTIATE_TEST_SUITE_P(Bodies, ChunkedBodyTest, ::testing::ValuesIn(kChunkedBodyCases),
                         [](const ::testing::TestParamInfo<TChunkedBodyCase> &aInfo) { return aInfo.param.fName; });

TEST_F(RequestTest, ChunkedDataOfEveryByteValueComesThroughWindows1252)
{
    QByteArray data;
    // Zero is left out because a zero byte ends the text, and CR and LF are left out because line
    // ends are rewritten.
    for (int value = 1; value < 256; ++value) {
        if (value != '\r' && value != '\n')
            data.append(char(value));
    }
    // The data already ends in CRLF, so Content adds no second line end and must equal the data
    // converted from Windows-1252.
    data += "\r\n";
    TWebResponse response = TWebResponse::Text(data);
    response.Delivery.Framing = TWebFraming::Chunked;
    // Ten-byte chunks make chunk boundaries fall inside multi-byte runs of the data throughout.
    response.Delivery.ChunkSize = 10;
    Answer("/bytes", response);
    THTTPRequest request;
    EXPECT_TRUE(Fetch(request, QStringLiteral("/bytes")));
    EXPECT_EQ(request.Content(), platform::AnsiToString(data));
}

// ---- the same answer delivered in every way -----------------------------------------------

struct TDeliveryCase : TNamedRow<TDeliveryCase>
{
    const char *Delivery;
};

class DeliveryTest : public RequestTest, public ::testing::WithParamInterface<TDeliveryCase>
{};

TEST_P(DeliveryTest, GivesTheSameBody)
{
    QByteArray body;
    for (int i = 0; i < 200; ++i)
        body += "<Line" + QByteArray::number(i) + ">value " + QByteArray::number(i * 7) + "</Line"
            + QByteArray::number(i) + ">\r\n";
    TWebResponse response = TWebResponse::Text(body, "text/xml");
    // Asserted, so that a mistyped delivery spec stops the row instead of silently testing the
    // default.
    ASSERT_TRUE(TWebDelivery::Parse(QString::fromLatin1(GetParam().Delivery), response.Delivery));
    Answer("/d", response);
    THTTPRequest request;
    EXPECT_TRUE(Fetch(request, QStringLiteral("/d")));
    EXPECT_EQ(request.Content(), platform::AnsiToString(body));
    // ReadString on the last line shows that the end of the body survived every framing.
    EXPECT_EQ(request.ReadString(QStringLiteral("Line199")), QStringLiteral("value 1393"));
}

const TDeliveryCase kDeliveryCases[] = {
    {"ContentLength", "length"},
    {"ContentLengthConnectionKeptOpen", "length,keep-open"},
    {"ChunkedInOne", "chunked"},
    {"ChunkedSmallChunksInSmallPieces", "chunked=7,pieces=5"},
    {"ChunkedInPiecesWithPauses", "chunked=50,pieces=257,pause=2"},
    {"ChunkedConnectionKeptOpen", "chunked=100,keep-open"},
    {"ChunkedWithExtensions", "chunked=64,extension=;x=\"1;2\""},
    {"ClosedByTheServer", "close-delimited"},
    {"OneBytePieces", "pieces=1"},
    {"SlowPieces", "pieces=1000,pause=3"},
    {"Delayed", "delay=50"},
};

INSTANTIATE_TEST_SUITE_P(Ways, DeliveryTest, ::testing::ValuesIn(kDeliveryCases),
                         [](const ::testing::TestParamInfo<TDeliveryCase> &aInfo) { return aInfo.param.fName; });

// ---- bad answers ----------------------------------------------------------------------

struct TBadCase : TNamedRow<TBadCase>
{
    std::function<TWebResponse()> Response;
    // 0 keeps the default answer cap from ShortLimits.
    qsizetype MaxAnswer;
    bool Result;
    // Expected Content after the exchange, whether it succeeded or not.
    QString Content;
};

class BadAnswerTest : public RequestTest, public ::testing::WithParamInterface<TBadCase>
{};

TEST_P(BadAnswerTest, EndsInADefinedResult)
{
    const TBadCase &row = GetParam();
    // The response is built by a function, so each row gets a fresh response object.
    Answer("/bad", row.Response());
    // Shorter limits than Fetch's default of 3000, so rows that never finish end quickly.
    TClientLimits limits = ShortLimits(500);
    if (row.MaxAnswer > 0)
        limits.MaxAnswerBytes = row.MaxAnswer;
    THTTPRequest request;
    EXPECT_EQ(Fetch(request, QStringLiteral("/bad"), limits), row.Result);
    EXPECT_EQ(request.Content(), row.Content);
}

// Sends aBytes exactly as given. With aKeepOpen the server keeps the connection open afterwards,
// so the end of the answer cannot be detected by the close.
TWebResponse Raw(const QByteArray &aBytes, bool aKeepOpen = false)
{
    TWebResponse response = TWebResponse::RawBytes(aBytes);
    response.Delivery.KeepOpen = aKeepOpen;
    return response;
}

QByteArray HeaderLines(qsizetype aSize)
{
    // Each line is 112 bytes ("X-Filler: " is 10, plus 100 filler and CRLF), appended until aSize
    // is reached. For 1 MiB that is 9363 lines, 1048656 bytes.
    QByteArray lines;
    while (lines.size() < aSize)
        lines += "X-Filler: " + QByteArray(100, 'f') + "\r\n";
    return lines;
}

// With the default cap, a header of a megabyte still succeeds. Content-Length larger than the data
// succeeds with what came if the server closes, and fails if it keeps the connection open. A
// smaller Content-Length cuts the body to that length. A negative, malformed or conflicting
// Content-Length is ignored, and the body is read to the close. A zero byte in the header succeeds
// but yields empty content.
const TBadCase kBadCases[] = {
    {"NoHeaderAtAll", [] { return Raw("just some text\r\nand more"); }, 0, false, QString()},
    {"GarbageStatusLine", [] { return Raw("HELLO\r\n\r\nx"); }, 0, false, QStringLiteral("x\r\n")},
    {"HeaderOfAMegabyte",
     [] { return Raw("HTTP/1.1 200 OK\r\n" + HeaderLines(1024 * 1024) + "Content-Length: 2\r\n\r\nok"); }, 0, true,
     QStringLiteral("ok\r\n")},
    {"EndlessHeaderBeyondTheCap", [] { return Raw("HTTP/1.1 200 OK\r\n" + HeaderLines(3 * 1024 * 1024)); }, 1024 * 1024,
     false, QString()},
    {"HeaderWithoutEndKeptOpen", [] { return Raw("HTTP/1.1 200 OK\r\nX-A: b\r\n", true); }, 0, false, QString()},
    {"ContentLengthLargerThenClosed", [] { return Raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort"); }, 0,
     true, QStringLiteral("short\r\n")},
    {"ContentLengthLargerKeptOpen", [] { return Raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort", true); }, 0,
     false, QString()},
    {"ContentLengthSmaller", [] { return Raw("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nabcdef", true); }, 0, true,
     QStringLiteral("ab\r\n")},
    {"ContentLengthNegative", [] { return Raw("HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nbody"); }, 0, true,
     QStringLiteral("body\r\n")},
    {"ContentLengthNotANumber", [] { return Raw("HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\n\r\nbody"); }, 0, true,
     QStringLiteral("body\r\n")},
    {"ContentLengthsDisagree",
     [] { return Raw("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 4\r\n\r\nbody"); }, 0, true,
     QStringLiteral("body\r\n")},
    {"ChunkSizeNotHex",
     [] { return Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nxyz\r\nabc\r\n0\r\n\r\n", true); }, 0, true,
     QString()},
    {"ChunkSizeLargerKeptOpen",
     [] { return Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nff\r\nshort", true); }, 0, false, QString()},
    {"ZeroByteInTheBody", [] { return Raw(Bytes("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nab\0cd"), true); }, 0,
     true, QStringLiteral("ab\r\n")},
    {"ZeroByteInTheHeader", [] { return Raw(Bytes("HTTP/1.1 200 OK\r\nX-A: \0\r\nContent-Length: 2\r\n\r\nab")); }, 0,
     true, QString()},
    {"PeerClosesInTheBody",
     [] {
         TWebResponse response = TWebResponse::Text("0123456789");
         // The cut drops the last 6 body bytes, "456789", so the body reads as "0123" and the
         // exchange still counts as answered.
         response.Delivery.CutAfter = response.Serialize(true).size() - 6;
         return response;
     },
     0, true, QStringLiteral("0123\r\n")},
    {"PeerClosesInTheStatusLine",
     [] {
         TWebResponse response = TWebResponse::Text("0123456789");
         // Ten bytes end inside the status line, so no header is read and the exchange fails.
         response.Delivery.CutAfter = 10;
         return response;
     },
     0, false, QString()},
    {"PeerClosesInAChunk",
     [] {
         TWebResponse response = TWebResponse::Text("0123456789");
         response.Delivery.Framing = TWebFraming::Chunked;
         response.Delivery.ChunkSize = 4;
         // "4\r\n0123\r\n4\r\n4567" arrives, "\r\n2\r\n89\r\n0\r\n\r\n" does not
         response.Delivery.CutAfter = response.Serialize(true).size() - 14;
         return response;
     },
     0, true, QStringLiteral("01234567\r\n")},
    {"SilentPeer",
     [] {
         TWebResponse response = TWebResponse::Text("never");
         // The server accepts the request but never sends a byte, so only the limits end the
         // exchange.
         response.Delivery.Silent = true;
         return response;
     },
     0, false, QString()},
    {"BodyBeyondTheCap", [] { return TWebResponse::Text(QByteArray(2 * 1024 * 1024, 'b')); }, 1024 * 1024, false,
     QString()},
};

INSTANTIATE_TEST_SUITE_P(Answers, BadAnswerTest, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<TBadCase> &aInfo) { return aInfo.param.fName; });

TEST_F(RequestTest, AStatusOtherThan200FailsButLeavesHeaderAndBody)
{
    // The fault comes back with status 500 and the fault code in the body.
    TWebResponse response = TWebResponse::SoapFault(401, "Invalid Action");
    Answer("/fault", response);
    THTTPRequest request;
    // Execute fails on any status other than 200, yet the header and the body remain readable.
    EXPECT_FALSE(Fetch(request, QStringLiteral("/fault")));
    EXPECT_EQ(request.HTTPRcvd().StatusCode, 500);
    EXPECT_EQ(request.ReadString(QStringLiteral("errorCode")), QStringLiteral("401"));
}

TEST_F(RequestTest, ReceiveTextHoldsTheBodyLines)
{
    Answer("/form", TWebResponse::Text("\r\n<input name=\"sid\" value=\"1234\">\r\n<p>x</p>\r\n\r\n"));
    THTTPRequest request;
    EXPECT_TRUE(Fetch(request, QStringLiteral("/form")));
    // ReceiveText drops the empty lines before and after the body, but keeps the CRLFs between
    // lines.
    EXPECT_EQ(request.ReceiveText(), QStringLiteral("<input name=\"sid\" value=\"1234\">\r\n<p>x</p>"));
    request.clear();
    // clear also empties the received body.
    EXPECT_TRUE(request.ReceiveText().isEmpty());
}

// ---- a kept connection ----------------------------------------------------------------------

/// What the server does with a request for /page.
enum class TTurn
{
    Answer,         ///< answers and keeps the connection
    AnswerAndClose, ///< answers with "Connection: close"
    Close,          ///< closes the connection without a byte of an answer
    Cut,            ///< closes the connection a few bytes into the answer
};

struct TKeptRow : TNamedRow<TKeptRow>
{
    QList<TTurn> Turns;  ///< the server's turn for each request, in order (then: Answer)
    bool DropBetween;    ///< the server closes the idle connection after the first exchange
    bool SecondAnswered; ///< the second exchange gets its answer
    int Accepts;         ///< connections the server accepted
    int Requests;        ///< requests the server received
};

class KeptConnectionTest : public RequestTest, public ::testing::WithParamInterface<TKeptRow>
{};

// a connection the server closed is replaced once, and only while no byte of the answer came
TEST_P(KeptConnectionTest, IsReplacedOnceWhenTheServerClosedIt)
{
    const TKeptRow &row = GetParam();
    // Captured by value as a shared pointer, so every copy of the handler counts into the same
    // counter.
    auto served = std::make_shared<std::atomic<int>>(0);
    fSim.Route("GET", "/page", [turns = row.Turns, served](const TWebRequest &) {
        const int turn = (*served)++;
        TWebResponse response = TWebResponse::Text("ok");
        // Requests beyond the list of turns are answered normally.
        switch (turn < turns.size() ? turns.at(turn) : TTurn::Answer) {
        case TTurn::Answer:
            break;
        case TTurn::AnswerAndClose:
            response.Headers.append(std::make_pair(QByteArray("Connection"), QByteArray("close")));
            break;
        case TTurn::Close:
            return TWebResponse::CloseWithoutAnswer();
        case TTurn::Cut:
            response.Delivery.CutAfter = 5;
            break;
        }
        return response;
    });
    // Both requests share this connection, so the second can reuse what the first left open.
    TClient connection;
    THTTPRequest first;
    first.SetLimits(ShortLimits(3000));
    first.SetURL(Url(QStringLiteral("/page")));
    const bool firstAnswered = first.Execute(connection);
    if (row.DropBetween) {
        ASSERT_TRUE(firstAnswered);
        // Drops the idle connection from the server side after the first exchange, so the second
        // request finds a closed connection.
        fSim.DropConnections();
    }
    THTTPRequest second;
    second.SetLimits(ShortLimits(3000));
    second.SetURL(Url(QStringLiteral("/page")));
    // Failure is printed to explain an unexpected result.
    EXPECT_EQ(second.Execute(connection), row.SecondAnswered) << second.Failure().toStdString();
    if (row.SecondAnswered) {
        EXPECT_EQ(second.ReceiveText(), QStringLiteral("ok"));
    }
    EXPECT_EQ(fSim.AcceptCount(), row.Accepts);
    EXPECT_EQ(fSim.RequestCount(), row.Requests);
    // the requests ask to keep the connection
    EXPECT_EQ(fSim.LastRequest().Header("Connection"), "Keep-Alive");
}

// Trace of "ClosedAsTheRequestArrived": the first request is answered (1 accept, 1 request). The
// second arrives on the kept connection and is closed without an answer, so it is sent once more
// on a new connection (2 accepts, 3 requests) and answered. Once answer bytes have arrived, or
// when the connection was opened for the request itself, nothing is resent.
const TKeptRow kKeptRows[] = {
    {"KeptForTheNextRequest", {}, false, true, 1, 2},
    {"ClosedWhileIdle", {}, true, true, 2, 2},
    {"ClosedAsTheRequestArrived", {TTurn::Answer, TTurn::Close}, false, true, 2, 3},
    {"NotKeptWhenTheAnswerSaysClose", {TTurn::AnswerAndClose}, false, true, 2, 2},
    // one new connection, not more
    {"ClosedAgainOnTheNewConnection", {TTurn::Answer, TTurn::Close, TTurn::Close}, false, false, 2, 3},
    // the answer began: the request may have done its work
    {"CutOnceTheAnswerBegan", {TTurn::Answer, TTurn::Cut}, false, false, 1, 2},
    // a connection opened for the request is not replaced
    {"NewConnectionClosedWithoutAnswer", {TTurn::Close, TTurn::Close}, false, false, 2, 2},
};

INSTANTIATE_TEST_SUITE_P(Kept, KeptConnectionTest, ::testing::ValuesIn(kKeptRows),
                         [](const ::testing::TestParamInfo<TKeptRow> &aInfo) { return aInfo.param.fName; });

TEST_F(RequestTest, AServerThatClosesWithoutAnswerIsAskedOnce)
{
    Answer("/close", TWebResponse::CloseWithoutAnswer());
    TClient connection;
    THTTPRequest request;
    // Fetch runs on its own connection and fails once; the connection is fresh, so the request is
    // not resent.
    EXPECT_FALSE(Fetch(request, QStringLiteral("/close")));
    request.SetURL(Url(QStringLiteral("/close")));
    // A new TClient again gives a fresh connection, so again there is one accept and no second
    // try.
    EXPECT_FALSE(request.Execute(connection));
    EXPECT_EQ(request.Failure(), QStringLiteral("Der Router hat die Verbindung ohne Antwort geschlossen"));
    EXPECT_EQ(fSim.AcceptCount(), 2);
    EXPECT_EQ(fSim.RequestCount(), 2);
}

// ---- reading the body ----------------------------------------------------------------------

class BodyTest : public RequestTest
{
protected:
    /// Fetches aBody served with aContentType.
    void Load(THTTPRequest &aRequest, const QByteArray &aBody, const QByteArray &aContentType = "text/html")
    {
        Answer("/body", TWebResponse::Text(aBody, aContentType));
        ASSERT_TRUE(Fetch(aRequest, QStringLiteral("/body")));
    }
};

struct TReadStringCase : TNamedRow<TReadStringCase>
{
    QByteArray Body;
    QString Element;
    QString Value;
};

class ReadStringTest : public BodyTest, public ::testing::WithParamInterface<TReadStringCase>
{};

TEST_P(ReadStringTest, FindsTheElementAsItsLinesFirstMarkup)
{
    const TReadStringCase &row = GetParam();
    THTTPRequest request;
    Load(request, row.Body);
    // ReadString takes the first line whose first markup, after leading blanks, is the element.
    // The name matches in any case, and the value runs to the end tag or the end of the line
    // without trimming. A prefixed tag does not match, and an empty name finds nothing.
    EXPECT_EQ(request.ReadString(row.Element), row.Value);
}

const TReadStringCase kReadStringCases[] = {
    {"IndentedElement", "<a>\r\n  <NewUptime>1234</NewUptime>\r\n</a>", QStringLiteral("NewUptime"),
     QStringLiteral("1234")},
    {"NameInAnyLetterCase", "  <NewUptime>1234</NewUptime>", QStringLiteral("newuptime"), QStringLiteral("1234")},
    {"AnotherElementFirstOnTheLine", "<a><NewUptime>1234</NewUptime></a>", QStringLiteral("NewUptime"), QString()},
    {"FirstMatchingLineWins", "<X>1</X>\r\n<X>2</X>", QStringLiteral("X"), QStringLiteral("1")},
    {"ValueWithoutEndTag", "<X>open value", QStringLiteral("X"), QStringLiteral("open value")},
    {"ValueUntrimmed", "<X> 7 </X>", QStringLiteral("X"), QStringLiteral(" 7 ")},
    {"PrefixedElementNotFound", "<u:X>1</u:X>", QStringLiteral("X"), QString()},
    {"Absent", "<Y>1</Y>", QStringLiteral("X"), QString()},
    {"EmptyName", "<X>1</X>", QString(), QString()},
};

INSTANTIATE_TEST_SUITE_P(Bodies, ReadStringTest, ::testing::ValuesIn(kReadStringCases),
                         [](const ::testing::TestParamInfo<TReadStringCase> &aInfo) { return aInfo.param.fName; });

struct TTextCase : TNamedRow<TTextCase>
{
    QByteArray Body;
    QString Text;
};

class TextTest : public BodyTest, public ::testing::WithParamInterface<TTextCase>
{};

TEST_P(TextTest, StripsTheMarkup)
{
    THTTPRequest request;
    Load(request, GetParam().Body);
    // Text trims the body, removes tags and joins lines with CRLF. An unclosed '<' removes the
    // rest of the text unless it is the last character, and a lone '>' stays.
    EXPECT_EQ(request.Text(), GetParam().Text);
}

const TTextCase kTextCases[] = {
    {"TwoElementLines", "<a>1</a>\n<b>2</b>\n", QStringLiteral("1\r\n2")},
    {"TrimmedFirst", "  \r\n\t<p>x</p> \r\n", QStringLiteral("x")},
    {"NestedTags", "<a><b>in</b>out</a>", QStringLiteral("inout")},
    {"OpenTagRemovesTheRest", "keep<cut this", QStringLiteral("keep")},
    {"OpenTagAsLastCharacterStays", "keep<", QStringLiteral("keep<")},
    {"LoneCloseStays", "a > b", QStringLiteral("a > b")},
    {"EmptyBody", "", QString()},
};

INSTANTIATE_TEST_SUITE_P(Bodies, TextTest, ::testing::ValuesIn(kTextCases),
                         [](const ::testing::TestParamInfo<TTextCase> &aInfo) { return aInfo.param.fName; });

TEST_F(BodyTest, StreamIsTrimmedWithCrLfLineEnds)
{
    THTTPRequest request;
    Load(request, "  a\nb\r\nc\n\n");
    // Stream trims the whole body and rewrites lone LFs as CRLF; inner empty lines would stay.
    EXPECT_EQ(request.Stream(), QStringLiteral("a\r\nb\r\nc"));
}

TEST_F(BodyTest, XmlDeclarationMakesADocumentWhateverTheContentType)
{
    THTTPRequest request;
    Load(request, "\r\n<?xml version=\"1.0\"?>\r\n<root><j:Name>Box</j:Name></root>\r\n", "text/html");
    // An XML declaration is enough to build a document even under "text/html". The prefixed tag
    // stays readable under its full name "j:Name".
    const std::unique_ptr<QDomDocument> document = request.XMLDoc();
    ASSERT_TRUE(document);
    EXPECT_EQ(document->documentElement().firstChildElement(QStringLiteral("j:Name")).text(), QStringLiteral("Box"));
    // The body's leading CRLF is gone from Content, so Content starts at the declaration's '<'.
    EXPECT_TRUE(request.Content().startsWith(u'<'));
}

TEST_F(BodyTest, XmlContentTypeMakesADocument)
{
    THTTPRequest request;
    Load(request, "<root><a>1</a></root>", "text/xml; charset=\"utf-8\"");
    EXPECT_TRUE(request.XMLDoc());
}

TEST_F(BodyTest, ABodyThatIsNoXmlGivesNoDocument)
{
    THTTPRequest request;
    Load(request, "<html><body>hi</body></html>");
    // No declaration and no XML content type, so XMLDoc returns no document, even for well-formed
    // markup.
    EXPECT_FALSE(request.XMLDoc());
}

TEST_F(BodyTest, XmlThatIsNotWellFormedIsRaisedNamingTheAnswerLineAndColumn)
{
    THTTPRequest request;
    Answer("/body", TWebResponse::Text("<root>\r\n<a>1</b>\r\n</root>", "text/xml"));
    // the query may hold a session id, which an error text never shows
    ASSERT_TRUE(Fetch(request, QStringLiteral("/body?sid=0123456789abcdef&x=%1%0")));
    try {
        // Here XMLDoc raises TXmlError instead of returning null, because the content type says
        // XML but the text is not well formed.
        request.XMLDoc();
        ADD_FAILURE() << "no error";
    } catch (const TXmlError &error) {
        // The message names host, port and path without the query, so neither the sid nor "%1%0"
        // appears. Line and column come from the parser as reported within the answer.
        EXPECT_EQ(error.Message(),
                  QStringLiteral("XML-Fehler in der Antwort von 127.0.0.1:") + QString::number(fSim.Port())
                      + QStringLiteral("/body, Zeile 2, Spalte 8: Opening and ending tag mismatch."));
    }
}

} // namespace

// the reason an exchange got no answer is kept for the caller: a bound names itself
TEST_F(RequestTest, TellsWhyNoAnswerCame)
{
    // A 3 MiB body with no length in the header, read against a 1 MiB cap.
    Answer("/huge", TWebResponse::RawBytes("HTTP/1.1 200 OK\r\n\r\n" + QByteArray(3 * 1024 * 1024, 'h')));
    TClientLimits limits = ShortLimits(3000);
    limits.MaxAnswerBytes = 1024 * 1024;
    THTTPRequest request;
    EXPECT_FALSE(Fetch(request, QStringLiteral("/huge"), limits));
    // Failure names the cap that stopped the exchange, given in whole megabytes.
    EXPECT_EQ(request.Failure(), QStringLiteral("Antwort des Routers zu groß (mehr als 1 MB)"));

    Answer("/small", TWebResponse::Text("ok"));
    // The same request object is reused; a successful exchange clears the earlier Failure.
    EXPECT_TRUE(Fetch(request, QStringLiteral("/small"), limits));
    EXPECT_TRUE(request.Failure().isEmpty());
}
