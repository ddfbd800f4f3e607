#pragma once

#include <memory>

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include "TClient.h"

class QDomDocument;

/// Service type and action of a SOAP request, 8-bit Windows-1252 text.
struct TSoapRequest
{
    QByteArray Namespace; ///< service type; empty for a request that is no SOAP request
    QByteArray Request;   ///< action name
};

/// What a request is built from.
struct THTTPHeaderRequest
{
    QString Method = QStringLiteral("GET");
    QString FileURL; ///< request target: path and query, beginning with "/"
    QString Hostname;
    QString Accept = QStringLiteral("*/*");
    QString ContentType = QStringLiteral("text/html, text/xml");
    int ContentLength = 0;
    QString Referer;   ///< stored, never sent
    QString SessionId; ///< appended to the request target as "&sid=..."
    TSoapRequest Soap;
};

/// What was read from an answer's header.
struct THTTPHeaderResponse
{
    int StatusCode = 0;
    QString FileURL; ///< file name taken from Content-Disposition
    QString CacheControl;
    QString ContentType;
    int ContentLength = 0; ///< -1 after parsing when absent or no integer
    QString Connection;
    QString Date;
    QString ETag;
    QString Expires;
    QString KeepAlive;
    QString LastModified;
    QString MimeVersion;
    QString TransferEncoding;
};

/// One HTTP/1.1 exchange with the router, on a connection of its own or on one the caller
/// keeps: builds the request (request line, header lines, and a SOAP 1.1 envelope or a body
/// of the caller's), sends it in Windows-1252, parses the answer's header, undoes chunked
/// transfer coding and offers the body as text without markup, with uniform line ends, as
/// XML or as one element's value.
class THTTPRequest
{
    Q_DECLARE_TR_FUNCTIONS(THTTPRequest)

public:
    THTTPRequest();
    Q_DISABLE_COPY_MOVE(THTTPRequest)

    /// Value of the Accept line; an empty value leaves the line out.
    void SetAccept(const QString &aValue) { fHTTPSend.Accept = aValue; }
    /// Value of the Content-Type line, sent with a body only.
    void SetContentType(const QString &aValue) { fHTTPSend.ContentType = aValue; }
    /// Stores the method as given when it reads GET or POST in any letter case; ignores any
    /// other value.
    void SetMethod(const QString &aValue);
    /// A body to send; when non-empty it is sent in place of the SOAP envelope.
    void SetSendStream(const QString &aValue) { fSendStream = aValue; }
    /// Stored, never sent.
    void SetReferer(const QString &aValue) { fHTTPSend.Referer = aValue; }
    /// Session id appended to the request target; empty sends none.
    void SetSessionID(const QString &aValue) { fHTTPSend.SessionId = aValue; }
    /// Service type of the SOAP action; a non-empty value makes the request a SOAP request.
    void SetSOAPName(const QString &aValue);
    /// Name of the SOAP action.
    void SetSOAPRequest(const QString &aValue);

    /// TCP port of the router.
    int Port() const { return fPort; }
    void SetPort(int aPort) { fPort = aPort; }

    /// "http://host:port/target" of the request.
    QString URL() const;
    /// Takes host, port and target from aValue ("http://" optional, backslashes read as "/").
    /// A part the value lacks keeps its earlier value; a port that is no number is ignored.
    void SetURL(const QString &aValue);

    /// The bounds of the exchange.
    const TClientLimits &Limits() const { return fLimits; }
    /// Replaces the bounds of the exchange.
    void SetLimits(const TClientLimits &aLimits) { fLimits = aLimits; }

    /// Performs the exchange on a new connection and returns whether the status is 200.
    /// Without method, target or host nothing is sent and the result is false. When an
    /// answer comes, header, body and ReceiveText are replaced, also for a status other than
    /// 200; when none comes they keep what they held and the result is read from them.
    /// Raises TRangeError for a port outside 0..65535 and TIOError when "temp.xml" cannot be
    /// written.
    bool Execute();
    /// Execute over aConnection (TClient::Exchange, given this request's host, port and
    /// limits): its kept connection serves when it is still open, and the request asks the
    /// router to keep it for the next one (a SOAP request too, which Execute sends with
    /// "Connection: Close").
    bool Execute(TClient &aConnection);
    /// Why the last Execute got no answer, translated (no connection, a time-out, an answer
    /// too large: TClient::Failure); empty when an answer came.
    QString Failure() const { return fFailure; }

    /// The file name from the answer's Content-Disposition line.
    QString Filename() const { return fHTTPRcvd.FileURL; }
    /// The answer's body lines, trimmed of blanks and control characters at both ends.
    QString ReceiveText() const;
    /// The text Execute sends for a SOAP action without a send stream (header and envelope);
    /// empty when method, target or host is missing. Sets the request's Content-Length.
    QString SOAPCommand();
    /// The body, trimmed, with a CR before every LF that lacks one.
    QString Stream() const;
    /// The body, trimmed, with every "<...>" removed; a "<" without a following ">" removes
    /// the rest, except as the very last character.
    QString Text() const;
    /// The body as an XML document when the answer's Content-Type names text/xml or the body
    /// holds "<?xml"; otherwise null. Trims the stored body. Raises TXmlError when the body is
    /// not well-formed.
    std::unique_ptr<QDomDocument> XMLDoc();
    /// The value of the element aValue (no namespace prefix, any letter case) on the first
    /// body line that holds its start tag; found only as its line's first markup. Empty when
    /// there is no such line.
    QString ReadString(const QString &aValue) const;

    /// Restores the defaults, with port -1; keeps send stream, referer and session id.
    void clear();

    /// The request description.
    const THTTPHeaderRequest &HTTPSend() const { return fHTTPSend; }
    /// The parsed answer header.
    const THTTPHeaderResponse &HTTPRcvd() const { return fHTTPRcvd; }
    /// The decoded body, untrimmed, every line ended by CR LF.
    const QString &Content() const { return fContent; }

private:
    bool IsValidRequest() const;
    /// The request line and header lines; aKeep asks the router to keep the connection.
    QString BuildHeader(bool aKeep) const;
    bool Run(TClient &aClient, bool aKeep);
    QString BuildSOAPEnvelope() const;
    void ParseHeader(const QString &aHeader);
    void DecodeContent(TClient &aClient);
    void SetDefaults();

    THTTPHeaderRequest fHTTPSend;
    THTTPHeaderResponse fHTTPRcvd;
    int fPort = 80;
    QString fSendStream;
    QString fReceived; ///< the body lines of the last answer, each ended by CR LF
    QString fFailure;
    QString fContent;
    TClientLimits fLimits;
};

namespace router {

/// Sets aField to the value of aLine when aLine begins with aName and ":" (any letter case),
/// trimmed of blanks and control characters; leaves aField alone otherwise.
void ReadHeaderField(const QString &aName, const QString &aLine, QString &aField);

} // namespace router
