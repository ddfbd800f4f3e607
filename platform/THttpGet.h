#pragma once

#include <atomic>
#include <memory>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "TLimits.h"

namespace platform {

/// Most redirects followed when following is switched on.
inline constexpr long kHttpMaxRedirects = 5;
/// Most header lines kept of one answer; libcurl itself refuses a header line past 100 KiB.
inline constexpr int kHttpMaxHeaderLines = 200;
/// Longest header line libcurl takes (its CURL_MAX_HTTP_HEADER); a longer one ends the
/// transfer.
inline constexpr qint64 kHttpMaxHeaderLineBytes = qint64(100) * 1024;

} // namespace platform

/// How one GET is sent. The defaults fit the short requests the program makes.
struct THttpOptions
{
    /// Time-outs in milliseconds; 0 means no limit.
    int fConnectTimeoutMs = platform::kConnectTimeoutMs;
    int fTotalTimeoutMs = platform::kHttpTotalTimeoutMs;
    bool fFollowRedirects = false;
    /// False sends the request straight to its host whatever the environment's proxy
    /// settings say (for a router on the local network).
    bool fUseProxy = true;
    /// Complete header lines such as "X-Token: 1234", sent as given.
    QList<QByteArray> fExtraHeaders;
    /// Sent as "User-Agent" when not empty; otherwise no such header is sent.
    QByteArray fUserAgent;
    /// A longer body ends the transfer as failed.
    qint64 fMaxBytes = platform::kMaxAnswerBytes;
    /// The server is the router: the text of an answer too large names it ("Antwort des
    /// Routers zu groß …" rather than "Antwort zu groß …").
    bool fFromRouter = false;
    /// When set and true, the transfer ends as failed at its next step (within a tenth of a
    /// second or so); it must outlive the call.
    const std::atomic<bool> *fCancel = nullptr;
    /// For https only: when not empty, the server's certificate is checked against no
    /// authority and no host name, only its SHA-256 fingerprint (upper-case hex pairs joined
    /// by ":", any letter case here) against these, inside the TLS handshake: another
    /// certificate ends the handshake before a byte of the request is sent
    /// (THttpResult::fPinRefused). A connection that a THttpSession kept from an earlier
    /// request was checked so when it was made.
    QStringList fTrustedFingerprints;
};

/// What came back from one GET. Transfer failure and HTTP status are kept apart: a
/// transfer can complete with any status, and a status can have come before the transfer
/// failed.
struct THttpResult
{
    /// The exchange ran to its end (whatever the status).
    bool fTransferOk = false;
    /// The HTTP status of the last answer, 0 when no answer came.
    long fStatus = 0;
    /// The body as received; may be partial when the transfer failed.
    QByteArray fBody;
    /// Empty on success; otherwise the translated text of the failure (TransferErrorText) and/or
    /// "HTTP <status>".
    QString fError;
    /// The header lines of the last answer, status line included, without their line ends
    /// (at most kHttpMaxHeaderLines).
    QList<QByteArray> fHeaderLines;
    /// The server's certificate was none of THttpOptions::fTrustedFingerprints: the
    /// handshake ended, nothing of the request was sent.
    bool fPinRefused = false;
    /// For a refused pin: the fingerprint (as in fTrustedFingerprints) and the DER of the
    /// certificate the server showed.
    QString fShownFingerprint;
    QByteArray fShownCertificate;
    /// A bound stopped the transfer (the body's fMaxBytes or libcurl's header line bound):
    /// the server answered, too much; fError is AnswerTooLargeText's.
    bool fTooLarge = false;

    /// The values of every header field named aName (any letter case), trimmed, in order.
    QList<QByteArray> HeaderValues(const QByteArray &aName) const;

    /// True when the transfer completed and the status is 2xx.
    bool Ok() const { return fTransferOk && fStatus >= 200 && fStatus < 300; }
};

namespace platform {

/// The translated text of a failed transfer, from libcurl's result code aCurlCode, the system's
/// error number of a failed connect aSystemError (CURLINFO_OS_ERRNO, 0 when none), the
/// library's text aLibraryText (curl_easy_strerror) and the detail of its error buffer
/// aDetail (may be empty). A time-out, a refused or impossible connection, an unknown host
/// or proxy name and a failed TLS connection get translated texts of their own; any other
/// failure keeps the library's text (and a differing detail in brackets) after
/// "Übertragungsfehler: ".
QString TransferErrorText(int aCurlCode, int aSystemError, const QString &aLibraryText, const QString &aDetail);

/// aBytes for a person: "16 MB" for whole mebibytes, "100 KB" for whole kibibytes, else
/// "1234 Bytes".
QString ByteCountText(qint64 aBytes);

/// The translated text of an answer that a bound stopped: "Antwort des Routers zu groß (mehr
/// als 16 MB)" when aFromRouter, else "Antwort zu groß (mehr als 16 MB)"; aWhat, when not
/// empty, names what grew past aBound ("Kopfzeile" gives "(Kopfzeile mehr als
/// 100 KB)").
QString AnswerTooLargeText(bool aFromRouter, qint64 aBound, const QString &aWhat = QString());

/// Sends one HTTP GET to aUrl over a connection of its own (THttpSession::Get of a session
/// made for it). Safe to call from several threads at once.
THttpResult HttpGet(const QString &aUrl, const THttpOptions &aOptions = {});

/// HttpGet with the method aMethod and the body aBody (THttpSession::Send of a session made
/// for it).
THttpResult HttpSend(const QString &aUrl, const QByteArray &aMethod, const QByteArray &aBody,
                     const THttpOptions &aOptions = {});

/// The certificate that the TLS server at aHost:aPort shows, as DER: a handshake without a
/// request, the certificate checked against nothing (it is to be compared with one trusted
/// earlier). aOptions gives the time-outs, the proxy choice and the cancel flag. Empty,
/// with the translated reason in aError, when no handshake came about.
QByteArray PeerCertificate(const QString &aHost, int aPort, const THttpOptions &aOptions, QString &aError);

} // namespace platform

/// HTTP exchanges that keep their connections: every request goes through one libcurl
/// handle, so a connection stays open for the next request to the same host and port
/// (HTTP/1.1 keep-alive, a TLS connection with it) and a TLS session is resumed rather than
/// negotiated anew. A connection the server closed in between is noticed and replaced by
/// libcurl. A request whose fTrustedFingerprints differ from those of the session's earlier
/// TLS requests starts afresh: no connection or TLS session made under other trust is used.
/// Not safe for use from several threads at once: one session per command or per job.
class THttpSession
{
    Q_DISABLE_COPY_MOVE(THttpSession)

public:
    THttpSession();
    /// Closes the kept connections.
    ~THttpSession();

    /// Sends one HTTP GET to aUrl (http or https only; other schemes fail without a request)
    /// and blocks until the answer is complete, the time-out passes or the body grows beyond
    /// aOptions.fMaxBytes (or a header line beyond kHttpMaxHeaderLineBytes): that failure's
    /// text is AnswerTooLargeText's. The environment's proxy settings (http_proxy, no_proxy,
    /// ...) apply unless aOptions.fUseProxy is false. Never throws for network failures:
    /// they are reported in the result.
    THttpResult Get(const QString &aUrl, const THttpOptions &aOptions = {});
    /// Get with the method aMethod ("GET" or "POST") and, for POST, the body aBody (its
    /// Content-Type belongs into aOptions.fExtraHeaders). Sends no "Expect: 100-continue".
    THttpResult Send(const QString &aUrl, const QByteArray &aMethod, const QByteArray &aBody,
                     const THttpOptions &aOptions = {});
    /// Closes the kept connections and forgets the TLS sessions; the next request starts
    /// afresh.
    void Close();

private:
    struct TState;
    THttpResult Transfer(const QString &aUrl, const QByteArray &aMethod, const QByteArray &aBody,
                         const THttpOptions &aOptions);

    std::unique_ptr<TState> fState;
};
