/*
 * Builds one HTTP/1.1 request to the router, sends it through a TClient and parses the answer. Run
 * checks method, target and host, picks the body (a caller's send stream replaces the SOAP
 * envelope), sets Content-Length and encodes header and body as 8-bit text before the exchange.
 * When an answer arrives, the header is parsed, chunked coding is undone and the body is copied
 * into fReceived. Text, Stream, XMLDoc and ReadString all read fContent, so they reflect the last
 * answer that arrived. SetDefaults and clear reset the request description and the answer but
 * leave the send stream, session id, referer and limits as they were.
 */
#include "THTTPRequest.h"

#include <QDomDocument>
#include <QUrl>

#include "TChunkedDecoder.h"
#include "TCodePage.h"
#include "TError.h"
#include "TIntConvert.h"
#include "TPlainText.h"
#include "TRouterLog.h"
#include "TTextLines.h"
#include "TXmlReader.h"

namespace {

// Ends every header line and envelope line; one more of it on its own ends the header.
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

THTTPRequest::THTTPRequest()
{
    SetDefaults();
    // clear sets -1 instead, so a request reused after clear needs SetURL with a port, or SetPort,
    // before it is sent.
    fPort = 80;
}

void THTTPRequest::SetDefaults()
{
    fContent.clear();
    fHTTPSend.Method = QStringLiteral("GET");
    fHTTPSend.FileURL.clear();
    fHTTPSend.Hostname.clear();
    fHTTPSend.Accept = QStringLiteral("*/*");
    fHTTPSend.ContentType = QStringLiteral("text/html, text/xml");
    fHTTPSend.ContentLength = 0;
    fHTTPSend.Soap = TSoapRequest();
    fHTTPRcvd = THTTPHeaderResponse();
    fReceived.clear();
}

void THTTPRequest::clear()
{
    SetDefaults();
    fPort = -1;
}

void THTTPRequest::SetMethod(const QString &aValue)
{
    // Only the test is case-blind; the value is stored as given, so "post" goes out in lower case.
    const QString upper = aValue.toUpper();
    if (upper == QLatin1String("POST") || upper == QLatin1String("GET"))
        fHTTPSend.Method = aValue;
}

void THTTPRequest::SetSOAPName(const QString &aValue)
{
    // Stored as 8-bit bytes; a non-empty value switches BuildHeader to a SOAP header and Run to
    // the envelope body.
    fHTTPSend.Soap.Namespace = platform::StringToAnsi(aValue);
}

void THTTPRequest::SetSOAPRequest(const QString &aValue)
{
    fHTTPSend.Soap.Request = platform::StringToAnsi(aValue);
}

QString THTTPRequest::URL() const
{
    return QStringLiteral("http://") + fHTTPSend.Hostname + u':' + QString::number(fPort) + fHTTPSend.FileURL;
}

void THTTPRequest::SetURL(const QString &aValue)
{
    // An empty value leaves host, port and target unchanged.
    if (aValue.isEmpty())
        return;
    QString rest = aValue;
    rest.replace(u'\\', u'/');
    const qsizetype scheme = rest.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        rest.remove(0, scheme + 3);
    const qsizetype slash = rest.indexOf(u'/');
    if (slash >= 0) {
        fHTTPSend.FileURL = rest.mid(slash);
        rest.truncate(slash);
    }
    const qsizetype colon = rest.indexOf(u':');
    if (colon >= 0) {
        int port = 0;
        // A port text that is no integer leaves fPort alone, but it is still cut from the host.
        if (platform::TryStrToInt(platform::StringToAnsi(rest.mid(colon + 1)), port))
            fPort = port;
        rest.truncate(colon);
    }
    fHTTPSend.Hostname = rest;
}

bool THTTPRequest::IsValidRequest() const
{
    // The port is not checked here.
    return !fHTTPSend.Method.isEmpty() && !fHTTPSend.FileURL.isEmpty() && !fHTTPSend.Hostname.isEmpty();
}

QString THTTPRequest::BuildHeader(bool aKeep) const
{
    QString header;
    // The session id is joined with "&", which forms a query only when the target already holds a
    // "?".
    header += fHTTPSend.Method + u' ' + fHTTPSend.FileURL;
    if (!fHTTPSend.SessionId.isEmpty())
        header += QStringLiteral("&sid=") + fHTTPSend.SessionId;
    header += QStringLiteral(" HTTP/1.1") + kCrLf;
    header += QStringLiteral("Host: ") + fHTTPSend.Hostname + u':' + QString::number(fPort) + kCrLf;
    if (!fHTTPSend.Accept.isEmpty())
        header += QStringLiteral("Accept: ") + fHTTPSend.Accept + kCrLf;
    const bool soap = !fHTTPSend.Soap.Namespace.isEmpty();
    // Only a SOAP request on its own connection asks to close; every other request asks the router
    // to keep the connection.
    if (soap && !aKeep)
        header += QStringLiteral("Connection: Close") + kCrLf;
    else
        header += QStringLiteral("Keep-Alive: 300") + kCrLf + QStringLiteral("Connection: Keep-Alive") + kCrLf;
    // Content-Type and Content-Length go out only with a non-empty body.
    if (fHTTPSend.ContentLength > 0) {
        if (!fHTTPSend.ContentType.isEmpty())
            header += QStringLiteral("Content-Type: ") + fHTTPSend.ContentType + kCrLf;
        header += QStringLiteral("Content-Length: ") + QString::number(fHTTPSend.ContentLength) + kCrLf;
    }
    // The action header is "namespace#action".
    if (soap)
        header += QStringLiteral("SoapAction: ") + platform::AnsiToString(fHTTPSend.Soap.Namespace) + u'#'
            + platform::AnsiToString(fHTTPSend.Soap.Request) + kCrLf;
    header += kCrLf;
    return header;
}

QString THTTPRequest::BuildSOAPEnvelope() const
{
    // The envelope holds a single empty action element in namespace "u", so the action carries no
    // arguments.
    return QStringLiteral("<?xml version=\"1.0\"?>") + kCrLf
        + QStringLiteral("<s:Envelope s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\" "
                         "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">")
        + kCrLf + QStringLiteral("<s:Body>") + kCrLf + QStringLiteral("<u:")
        + platform::AnsiToString(fHTTPSend.Soap.Request) + QStringLiteral(" xmlns:u=\"")
        + platform::AnsiToString(fHTTPSend.Soap.Namespace) + QStringLiteral("\" />") + kCrLf
        + QStringLiteral("</s:Body>") + kCrLf + QStringLiteral("</s:Envelope>") + kCrLf;
}

bool THTTPRequest::Execute()
{
    // A fresh client that lives only for this call; aKeep is false.
    TClient client;
    return Run(client, false);
}

bool THTTPRequest::Execute(TClient &aConnection)
{
    return Run(aConnection, true);
}

bool THTTPRequest::Run(TClient &aClient, bool aKeep)
{
    if (!IsValidRequest())
        return false;

    QString body;
    if (!fHTTPSend.Soap.Namespace.isEmpty())
        body = BuildSOAPEnvelope();
    // Checked after the envelope, so a send stream wins over the SOAP body.
    if (!fSendStream.isEmpty())
        body = fSendStream;
    // one byte per character in the code page, so the character count is the byte count
    fHTTPSend.ContentLength = int(body.size());
    const QByteArray request = platform::StringToAnsi(BuildHeader(aKeep) + body);

    aClient.SetLimits(fLimits);
    aClient.SetHost(fHTTPSend.Hostname);
    aClient.SetPort(fPort);
    // Cleared first so that it describes only this exchange.
    fFailure.clear();
    if (aClient.Exchange(request) > 0) {
        ParseHeader(aClient.Header());
        DecodeContent(aClient);
        // A separate copy; XMLDoc trimming fContent does not reach it.
        fReceived = fContent;
    } else {
        fFailure = aClient.Failure().isEmpty() ? tr("Der Router hat die Verbindung ohne Antwort geschlossen")
                                               : aClient.Failure();
    }
    // the request target of a router page carries the session id in its query
    qCDebug(LogRouter).noquote() << fHTTPSend.Method << platform::LogUrl(QUrl(URL())) << "->" << fHTTPRcvd.StatusCode
                                 << fFailure;
    return fHTTPRcvd.StatusCode == 200;
}

void THTTPRequest::ParseHeader(const QString &aHeader)
{
    fHTTPRcvd = THTTPHeaderResponse();
    // A value of -1 marks a missing or unreadable Content-Length, as distinct from a length of
    // zero.
    fHTTPRcvd.ContentLength = -1;

    const QStringList lines = platform::SplitLines(aHeader);
    if (lines.isEmpty())
        return;

    QString status = lines.first();
    // Example: "HTTP/1.1 200 OK" becomes "200 OK", then "200", giving 200. A line without a space
    // is parsed whole, fails, and leaves the status at 0.
    status.remove(0, status.indexOf(u' ') + 1);
    const qsizetype space = status.indexOf(u' ');
    if (space >= 0)
        status.truncate(space);
    int code = 0;
    if (platform::TryStrToInt(platform::StringToAnsi(status), code))
        fHTTPRcvd.StatusCode = code;

    QString contentLength;
    // Starts after the status line; each line is tried against every name, so a field that repeats
    // keeps its last value.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        router::ReadHeaderField(QStringLiteral("Cache-Control"), line, fHTTPRcvd.CacheControl);
        router::ReadHeaderField(QStringLiteral("Connection"), line, fHTTPRcvd.Connection);
        router::ReadHeaderField(QStringLiteral("Content-Disposition"), line, fHTTPRcvd.FileURL);
        router::ReadHeaderField(QStringLiteral("Content-Length"), line, contentLength);
        router::ReadHeaderField(QStringLiteral("Content-Type"), line, fHTTPRcvd.ContentType);
        router::ReadHeaderField(QStringLiteral("Date"), line, fHTTPRcvd.Date);
        router::ReadHeaderField(QStringLiteral("ETag"), line, fHTTPRcvd.ETag);
        router::ReadHeaderField(QStringLiteral("Expires"), line, fHTTPRcvd.Expires);
        router::ReadHeaderField(QStringLiteral("Keep-Alive"), line, fHTTPRcvd.KeepAlive);
        router::ReadHeaderField(QStringLiteral("Last-Modified"), line, fHTTPRcvd.LastModified);
        router::ReadHeaderField(QStringLiteral("Mime-Version"), line, fHTTPRcvd.MimeVersion);
        router::ReadHeaderField(QStringLiteral("Transfer-Encoding"), line, fHTTPRcvd.TransferEncoding);
    }

    int length = 0;
    if (!contentLength.isEmpty() && platform::TryStrToInt(platform::StringToAnsi(contentLength), length))
        fHTTPRcvd.ContentLength = length;

    // Example: 'attachment; filename="box.cfg"' loses everything through "filename=" and then both
    // quotes, leaving box.cfg.
    QString &file = fHTTPRcvd.FileURL;
    const qsizetype name = file.indexOf(QLatin1String("filename"), 0, Qt::CaseInsensitive);
    if (!file.isEmpty() && name >= 0) {
        // "filename" and the "=" after it
        file.remove(0, name + 9);
        if (file.startsWith(u'"'))
            file.remove(0, 1);
        if (file.endsWith(u'"'))
            file.chop(1);
    }
}

void THTTPRequest::DecodeContent(TClient &aClient)
{
    // Any coding other than chunked, in any letter case, takes the client's content unchanged.
    if (fHTTPRcvd.TransferEncoding.toLower() != QLatin1String("chunked")) {
        fContent = aClient.Content();
        return;
    }
    // the coding is undone on the bytes as they came, before line ends are made uniform
    const QByteArray decoded = router::DecodeChunked(aClient.Body());
    // The decoded bytes get CR LF line ends and are then read as 8-bit text.
    fContent = platform::AnsiToString(platform::CrLfLines(decoded));
}

QString THTTPRequest::ReceiveText() const
{
    return platform::TrimBlanks(fReceived);
}

QString THTTPRequest::SOAPCommand()
{
    if (!IsValidRequest())
        return QString();
    // The length is taken in bytes of the encoded envelope; BuildHeader(false) makes a SOAP
    // command ask to close the connection.
    const QByteArray envelope = platform::StringToAnsi(BuildSOAPEnvelope());
    fHTTPSend.ContentLength = int(envelope.size());
    return BuildHeader(false) + platform::AnsiToString(envelope);
}

QString THTTPRequest::Stream() const
{
    // Example: "a\nb\r\nc" becomes "a\r\nb\r\nc"; an existing CR LF pair is left as it is.
    const QString trimmed = platform::TrimBlanks(fContent);
    QString result;
    result.reserve(trimmed.size() + trimmed.size() / 16);
    QChar previous;
    for (const QChar ch : trimmed) {
        if (ch == u'\n' && previous != u'\r')
            result += u'\r';
        result += ch;
        previous = ch;
    }
    return result;
}

QString THTTPRequest::Text() const
{
    if (fContent.isEmpty())
        return QString();
    const QString text = platform::TrimBlanks(fContent);
    QString result;
    result.reserve(text.size());
    // Example: "x<b>y" gives "xy", "x<y" gives "x" and "x<" gives "x<".
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar ch = text.at(i);
        if (ch != u'<') {
            result += ch;
            ++i;
            continue;
        }
        const qsizetype close = text.indexOf(u'>', i + 1);
        if (close >= 0) {
            i = close + 1;
            continue;
        }
        if (i == text.size() - 1)
            result += ch;
        break;
    }
    return result;
}

std::unique_ptr<QDomDocument> THTTPRequest::XMLDoc()
{
    // The document is recognised either by its header or by the XML marker in the body.
    if (!fHTTPRcvd.ContentType.contains(QLatin1String("text/xml"), Qt::CaseInsensitive)
        && !fContent.contains(QLatin1String("<?xml"), Qt::CaseInsensitive))
        return nullptr;
    fContent = platform::TrimBlanks(fContent);
    // host, port and path name the document; the query may hold a session id and stays out
    const QString target = fHTTPSend.FileURL.left(fHTTPSend.FileURL.indexOf(u'?'));
    //: names the document in "XML-Fehler in %1"; %1 is host:port/path
    const QString source = tr("der Antwort von %1").arg(fHTTPSend.Hostname + u':' + QString::number(fPort) + target);
    return std::make_unique<QDomDocument>(platform::ReadXml(fContent, source));
}

QString THTTPRequest::ReadString(const QString &aValue) const
{
    if (fContent.isEmpty() || aValue.isEmpty())
        return QString();
    // Both the tag and each line are upper-cased, so letter case never matters; a prefixed tag
    // such as "<s:SID>" does not match.
    const QString tag = u'<' + aValue.toUpper() + u'>';
    const QStringList lines = platform::SplitLines(fContent);
    for (const QString &line : lines) {
        if (!line.toUpper().contains(tag))
            continue;
        QString value = line;
        // Example: "<SID>abc</SID>" gives "abc"; the value runs from the line's first ">" up to
        // the next "<".
        value.remove(0, value.indexOf(u'>') + 1);
        const qsizetype open = value.indexOf(u'<');
        if (open >= 0)
            value.truncate(open);
        return value;
    }
    return QString();
}

namespace router {

void ReadHeaderField(const QString &aName, const QString &aLine, QString &aField)
{
    // The colon is part of the key, so "Content-Length-X:" does not match "Content-Length".
    const QString key = aName + u':';
    if (aLine.startsWith(key, Qt::CaseInsensitive))
        aField = platform::TrimBlanks(aLine.mid(key.size()));
}

} // namespace router
