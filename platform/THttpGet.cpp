#include "THttpGet.h"

#include <cerrno>
#include <optional>

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QUrl>

#include "TLog.h"

namespace {

// curl_global_init is not safe to run twice at once; a function-local static runs it
// exactly once, whichever thread comes first.
bool EnsureCurlReady()
{
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

struct TReceiveState
{
    QByteArray *fBody = nullptr;
    qint64 fMaxBytes = 0;
    bool fTooLarge = false;
};

size_t ReceiveBody(char *aData, size_t aSize, size_t aCount, void *aState)
{
    auto *state = static_cast<TReceiveState *>(aState);
    const qint64 bytes = static_cast<qint64>(aSize) * static_cast<qint64>(aCount);
    if (state->fBody->size() + bytes > state->fMaxBytes) {
        state->fTooLarge = true;
        return 0; // anything but the full count ends the transfer with CURLE_WRITE_ERROR
    }
    state->fBody->append(aData, bytes);
    return aSize * aCount;
}

struct THeaderState
{
    bool fComplete = false;
    QList<QByteArray> *fLines = nullptr;
};

// libcurl takes a close inside the header block as its end; only the empty line ends it
size_t ReceiveHeaderLine(char *aData, size_t aSize, size_t aCount, void *aState)
{
    auto *state = static_cast<THeaderState *>(aState);
    const size_t bytes = aSize * aCount;
    const bool blank = (bytes == 2 && aData[0] == '\r' && aData[1] == '\n') || (bytes == 1 && aData[0] == '\n');
    state->fComplete = blank;
    QByteArray line(aData, qsizetype(bytes));
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    // a status line begins the header of a further answer (after a redirect or a 100)
    if (line.startsWith("HTTP/"))
        state->fLines->clear();
    if (!blank && state->fLines->size() < platform::kHttpMaxHeaderLines)
        state->fLines->append(line);
    return bytes;
}

class TCurlHandle
{
public:
    TCurlHandle()
        : fHandle(curl_easy_init())
    {
    }
    ~TCurlHandle()
    {
        if (fHandle)
            curl_easy_cleanup(fHandle);
        if (fHeaders)
            curl_slist_free_all(fHeaders);
    }
    Q_DISABLE_COPY_MOVE(TCurlHandle)

    void ClearHeaders()
    {
        if (fHeaders)
            curl_slist_free_all(fHeaders);
        fHeaders = nullptr;
    }

    CURL *fHandle = nullptr;
    curl_slist *fHeaders = nullptr;
};

QString StatusText(long aStatus)
{
    return QStringLiteral("HTTP %1").arg(aStatus);
}

// libcurl asks this several times a second, also while it waits: a nonzero answer ends the
// transfer with CURLE_ABORTED_BY_CALLBACK
int CheckCancel(void *aCancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool> *>(aCancel)->load() ? 1 : 0;
}

static_assert(platform::kHttpMaxHeaderLineBytes == CURL_MAX_HTTP_HEADER, "libcurl's header line bound");

// whether libcurl's aCode says a header line grew past its bound: libcurl before 8.6 calls
// that lack of memory, later ones have a code of their own
bool HeaderTooLarge(CURLcode aCode)
{
#if LIBCURL_VERSION_NUM >= 0x080600
    if (aCode == CURLE_TOO_LARGE)
        return true;
#endif
    return aCode == CURLE_OUT_OF_MEMORY;
}

} // namespace

QList<QByteArray> THttpResult::HeaderValues(const QByteArray &aName) const
{
    QList<QByteArray> values;
    for (const QByteArray &line : fHeaderLines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(aName, Qt::CaseInsensitive) == 0)
            values.append(line.mid(colon + 1).trimmed());
    }
    return values;
}

namespace platform {

QString TransferErrorText(int aCurlCode, int aSystemError, const QString &aLibraryText, const QString &aDetail)
{
    switch (aCurlCode) {
    case CURLE_OPERATION_TIMEDOUT:
        // libcurl's detail tells a connect that took too long from an answer that did
        if (aDetail.startsWith(QLatin1String("Connection timed out"))
            || aDetail.startsWith(QLatin1String("Failed to connect")))
            return QCoreApplication::translate(
                "THttpGet", "Zeitüberschreitung: keine Verbindung zum Server in der vorgesehenen Zeit");
        return QCoreApplication::translate("THttpGet",
                                           "Zeitüberschreitung: der Server hat nicht rechtzeitig geantwortet");
    case CURLE_COULDNT_CONNECT:
        switch (aSystemError) {
        case ECONNREFUSED:
            return QCoreApplication::translate("THttpGet", "Der Server hat die Verbindung abgelehnt");
        case ETIMEDOUT:
            return QCoreApplication::translate(
                "THttpGet", "Zeitüberschreitung: keine Verbindung zum Server in der vorgesehenen Zeit");
        case ENETUNREACH:
        case EHOSTUNREACH:
            return QCoreApplication::translate("THttpGet", "Der Server ist nicht erreichbar");
        default:
            return QCoreApplication::translate("THttpGet", "Keine Verbindung zum Server möglich");
        }
    case CURLE_COULDNT_RESOLVE_HOST: {
        const QLatin1String lead("Could not resolve host: ");
        const QString host = aDetail.startsWith(lead) ? aDetail.mid(lead.size()).trimmed() : QString();
        return host.isEmpty() ? QCoreApplication::translate("THttpGet", "Der Rechnername ist unbekannt")
                              : QCoreApplication::translate("THttpGet", "Der Rechnername %1 ist unbekannt").arg(host);
    }
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QCoreApplication::translate("THttpGet", "Der Name des Proxys ist unbekannt");
    case CURLE_PEER_FAILED_VERIFICATION:
        return QCoreApplication::translate("THttpGet", "Das Zertifikat des Servers ist nicht vertrauenswürdig");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
        return QCoreApplication::translate("THttpGet", "Die verschlüsselte Verbindung (TLS) kam nicht zustande");
    default:
        break;
    }
    if (!aDetail.isEmpty() && aDetail != aLibraryText)
        return QCoreApplication::translate("THttpGet", "Übertragungsfehler: %1 (%2)").arg(aLibraryText, aDetail);
    return QCoreApplication::translate("THttpGet", "Übertragungsfehler: %1").arg(aLibraryText);
}

QString ByteCountText(qint64 aBytes)
{
    constexpr qint64 kKiB = 1024;
    constexpr qint64 kMiB = kKiB * 1024;
    if (aBytes > 0 && aBytes % kMiB == 0)
        return QCoreApplication::translate("THttpGet", "%1 MB").arg(QString::number(aBytes / kMiB));
    if (aBytes > 0 && aBytes % kKiB == 0)
        return QCoreApplication::translate("THttpGet", "%1 KB").arg(QString::number(aBytes / kKiB));
    return (aBytes == 1 ? QCoreApplication::translate("THttpGet", "%1 Byte")
                        : QCoreApplication::translate("THttpGet", "%1 Bytes"))
        .arg(QString::number(aBytes));
}

QString AnswerTooLargeText(bool aFromRouter, qint64 aBound, const QString &aWhat)
{
    const QString bound = ByteCountText(aBound);
    if (aWhat.isEmpty())
        return (aFromRouter ? QCoreApplication::translate("THttpGet", "Antwort des Routers zu groß (mehr als %1)")
                            : QCoreApplication::translate("THttpGet", "Antwort zu groß (mehr als %1)"))
            .arg(bound);
    if (aFromRouter)
        //: %1 names the part of the answer that grew past the bound %2, e.g. a header line
        return QCoreApplication::translate("THttpGet", "Antwort des Routers zu groß (%1 mehr als %2)")
            .arg(aWhat, bound);
    //: %1 names the part of the answer that grew past the bound %2, e.g. a header line
    return QCoreApplication::translate("THttpGet", "Antwort zu groß (%1 mehr als %2)").arg(aWhat, bound);
}

THttpResult HttpGet(const QString &aUrl, const THttpOptions &aOptions)
{
    return HttpSend(aUrl, "GET", QByteArray(), aOptions);
}

THttpResult HttpSend(const QString &aUrl, const QByteArray &aMethod, const QByteArray &aBody,
                     const THttpOptions &aOptions)
{
    THttpSession session;
    return session.Send(aUrl, aMethod, aBody, aOptions);
}

QByteArray PeerCertificate(const QString &aHost, int aPort, const THttpOptions &aOptions, QString &aError)
{
    aError.clear();
    if (!EnsureCurlReady()) {
        aError = QCoreApplication::translate("THttpGet", "Die HTTP-Bibliothek lässt sich nicht starten");
        return QByteArray();
    }
    TCurlHandle curl;
    if (!curl.fHandle) {
        aError = QCoreApplication::translate("THttpGet", "Die HTTP-Bibliothek kann keine Anfrage anlegen");
        return QByteArray();
    }
    CURL *handle = curl.fHandle;
    const QString host = aHost.contains(u':') ? u'[' + aHost + u']' : aHost;
    const QByteArray url = (QStringLiteral("https://") + host + u':' + QString::number(aPort) + u'/').toUtf8();
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
    // the handshake only: libcurl stops once the connection stands, before any request
    curl_easy_setopt(handle, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(handle, CURLOPT_CERTINFO, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(aOptions.fConnectTimeoutMs));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(aOptions.fTotalTimeoutMs));
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);
    if (!aOptions.fUseProxy)
        curl_easy_setopt(handle, CURLOPT_NOPROXY, "*");
    if (aOptions.fCancel) {
        if (aOptions.fCancel->load()) {
            aError = QCoreApplication::translate("THttpGet", "Die Anfrage wurde abgebrochen");
            return QByteArray();
        }
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, CheckCancel);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, aOptions.fCancel);
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    }
    const CURLcode code = curl_easy_perform(handle);
    if (code != CURLE_OK) {
        long systemError = 0;
        curl_easy_getinfo(handle, CURLINFO_OS_ERRNO, &systemError);
        aError = code == CURLE_ABORTED_BY_CALLBACK && aOptions.fCancel && aOptions.fCancel->load()
            ? QCoreApplication::translate("THttpGet", "Die Anfrage wurde abgebrochen")
            : TransferErrorText(code, int(systemError), QString::fromUtf8(curl_easy_strerror(code)),
                                QString::fromUtf8(detail).trimmed());
        return QByteArray();
    }
    // the server's own certificate comes first; libcurl gives it as PEM in its "Cert:" field
    curl_certinfo *chain = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_CERTINFO, &chain) == CURLE_OK && chain && chain->num_of_certs > 0) {
        for (const curl_slist *field = chain->certinfo[0]; field; field = field->next) {
            const QByteArray text(field->data);
            if (!text.startsWith("Cert:"))
                continue;
            const QByteArray begin = "-----BEGIN CERTIFICATE-----";
            const QByteArray end = "-----END CERTIFICATE-----";
            const qsizetype from = text.indexOf(begin);
            const qsizetype to = text.indexOf(end);
            if (from < 0 || to < from)
                break;
            const QByteArray::FromBase64Result der = QByteArray::fromBase64Encoding(
                text.mid(from + begin.size(), to - from - begin.size()).simplified().replace(' ', QByteArray()));
            if (der && !der.decoded.isEmpty())
                return der.decoded;
            break;
        }
    }
    aError = QCoreApplication::translate("THttpGet", "Der Server zeigt kein lesbares Zertifikat");
    return QByteArray();
}

} // namespace platform

namespace {

// what the certificate check of a session's TLS handshakes compares with and what it saw;
// the session owns it, so it outlives every connection that points at it
struct TPinCheck
{
    QStringList fTrusted;
    bool fRefused = false;
    QString fShownFingerprint;
    QByteArray fShownCertificate;
};

// OpenSSL calls this in place of its own chain check once the server's certificate is in:
// a handshake it refuses ends with an alert, before the request goes out
int CheckCertificate(X509_STORE_CTX *aStore, void *aCheck)
{
    auto *check = static_cast<TPinCheck *>(aCheck);
    X509 *leaf = X509_STORE_CTX_get0_cert(aStore);
    QByteArray der;
    const int length = leaf ? i2d_X509(leaf, nullptr) : 0;
    if (length > 0) {
        der.resize(length);
        auto *at = reinterpret_cast<unsigned char *>(der.data());
        if (i2d_X509(leaf, &at) != length)
            der.clear();
    }
    const QString fingerprint = der.isEmpty()
        ? QString()
        : QString::fromLatin1(QCryptographicHash::hash(der, QCryptographicHash::Sha256).toHex(':').toUpper());
    check->fShownCertificate = der;
    check->fShownFingerprint = fingerprint;
    if (!fingerprint.isEmpty() && check->fTrusted.contains(fingerprint, Qt::CaseInsensitive))
        return 1;
    check->fRefused = true;
    X509_STORE_CTX_set_error(aStore, X509_V_ERR_CERT_REJECTED);
    return 0;
}

// libcurl calls this for every new TLS connection after it set up the context itself (its
// own SSL_CTX_set_verify included), so what is set here holds: without SSL_VERIFY_PEER
// OpenSSL would go on after a refusal of CheckCertificate
CURLcode PrepareContext(CURL *, void *aContext, void *aCheck)
{
    auto *context = static_cast<SSL_CTX *>(aContext);
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_cert_verify_callback(context, CheckCertificate, aCheck);
    return CURLE_OK;
}

// the context libcurl hands over is OpenSSL's only when libcurl runs on OpenSSL
bool CurlUsesOpenSsl()
{
    const curl_version_info_data *info = curl_version_info(CURLVERSION_NOW);
    return info && info->ssl_version && qstrncmp(info->ssl_version, "OpenSSL/", 8) == 0;
}

} // namespace

struct THttpSession::TState
{
    std::unique_ptr<TCurlHandle> fCurl;
    TPinCheck fPin;
    /// The fingerprints the TLS connections and sessions of fCurl were checked with; unset
    /// before its first TLS request.
    std::optional<QStringList> fTlsTrust;
};

THttpSession::THttpSession()
    : fState(std::make_unique<TState>())
{
}

THttpSession::~THttpSession() = default;

void THttpSession::Close()
{
    fState->fCurl.reset();
    fState->fTlsTrust.reset();
}

THttpResult THttpSession::Get(const QString &aUrl, const THttpOptions &aOptions)
{
    return Send(aUrl, "GET", QByteArray(), aOptions);
}

THttpResult THttpSession::Send(const QString &aUrl, const QByteArray &aMethod, const QByteArray &aBody,
                               const THttpOptions &aOptions)
{
    QElapsedTimer clock;
    clock.start();
    THttpResult result = Transfer(aUrl, aMethod, aBody, aOptions);
    // the error text of a transfer may quote the address, query and all
    qCDebug(LogPlatform).noquote() << aMethod << platform::LogUrl(QUrl(aUrl)) << "->"
                                   << (result.fTransferOk ? QString::number(result.fStatus) : QStringLiteral("failed"))
                                   << result.fBody.size() << "bytes in" << clock.elapsed() << "ms";
    return result;
}

THttpResult THttpSession::Transfer(const QString &aUrl, const QByteArray &aMethod, const QByteArray &aBody,
                                   const THttpOptions &aOptions)
{
    THttpResult result;
    if (!EnsureCurlReady()) {
        result.fError = QCoreApplication::translate("THttpGet", "Die HTTP-Bibliothek lässt sich nicht starten");
        return result;
    }
    const bool tls = aUrl.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
    // connections and TLS sessions made under other trust are not to be used again
    if (tls && fState->fTlsTrust && *fState->fTlsTrust != aOptions.fTrustedFingerprints)
        Close();
    if (!fState->fCurl)
        fState->fCurl = std::make_unique<TCurlHandle>();
    TCurlHandle &curl = *fState->fCurl;
    if (!curl.fHandle) {
        fState->fCurl.reset();
        result.fError = QCoreApplication::translate("THttpGet", "Die HTTP-Bibliothek kann keine Anfrage anlegen");
        return result;
    }
    CURL *handle = curl.fHandle;
    // every option of the last request goes; kept connections and TLS sessions stay
    curl_easy_reset(handle);
    curl.ClearHeaders();

    QList<QByteArray> headerLines = aOptions.fExtraHeaders;
    const bool post = aMethod == "POST";
    // libcurl would wait for a "100 Continue" before a larger body; routers never send one
    if (post)
        headerLines.append("Expect:");
    for (const QByteArray &line : std::as_const(headerLines)) {
        curl_slist *grown = curl_slist_append(curl.fHeaders, line.constData());
        if (!grown) {
            result.fError = QCoreApplication::translate("THttpGet", "Kein Speicher für die Anfrage");
            return result;
        }
        curl.fHeaders = grown;
    }

    TReceiveState state;
    state.fBody = &result.fBody;
    state.fMaxBytes = aOptions.fMaxBytes;
    char detail[CURL_ERROR_SIZE] = {};
    const QByteArray url = aUrl.toUtf8();

    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    if (post) {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, aBody.constData());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(aBody.size()));
    } else {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    }
    // the program may run on threads of its own; libcurl must not use SIGALRM for time-outs
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(aOptions.fConnectTimeoutMs));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(aOptions.fTotalTimeoutMs));
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, aOptions.fFollowRedirects ? 1L : 0L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, platform::kHttpMaxRedirects);
    // refuses early when the server announces a larger body; the write callback covers the rest
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(aOptions.fMaxBytes));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, ReceiveBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &state);
    THeaderState header;
    header.fLines = &result.fHeaderLines;
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, ReceiveHeaderLine);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &header);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);
    if (!aOptions.fUseProxy)
        curl_easy_setopt(handle, CURLOPT_NOPROXY, "*");
    if (!aOptions.fUserAgent.isEmpty())
        curl_easy_setopt(handle, CURLOPT_USERAGENT, aOptions.fUserAgent.constData());
    if (curl.fHeaders)
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, curl.fHeaders);
    TPinCheck &pin = fState->fPin;
    pin = TPinCheck();
    const bool pinned = !aOptions.fTrustedFingerprints.isEmpty();
    if (pinned) {
        // a router's self-signed certificate names no authority and no host name; its
        // fingerprint is what was trusted, and the handshake itself compares it
        pin.fTrusted = aOptions.fTrustedFingerprints;
        if (!CurlUsesOpenSsl() || curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, PrepareContext) != CURLE_OK
            || curl_easy_setopt(handle, CURLOPT_SSL_CTX_DATA, &pin) != CURLE_OK) {
            result.fError =
                QCoreApplication::translate("THttpGet", "Die HTTP-Bibliothek kann das Zertifikat nicht selbst prüfen");
            return result;
        }
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 0L);
    }
    if (tls)
        fState->fTlsTrust = aOptions.fTrustedFingerprints;
    if (aOptions.fCancel) {
        if (aOptions.fCancel->load()) {
            result.fError = QCoreApplication::translate("THttpGet", "Die Anfrage wurde abgebrochen");
            return result;
        }
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, CheckCancel);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, aOptions.fCancel);
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    }

    const CURLcode code = curl_easy_perform(handle);
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &result.fStatus);
    result.fTransferOk = code == CURLE_OK && header.fComplete;
    if (code == CURLE_OK && !header.fComplete) {
        result.fError = QCoreApplication::translate("THttpGet", "Die Verbindung endete im Kopf der Antwort");
        return result;
    }

    if (result.fTransferOk) {
        if (!result.Ok())
            result.fError = StatusText(result.fStatus);
        return result;
    }

    result.fPinRefused = pinned && pin.fRefused;
    if (result.fPinRefused) {
        result.fShownFingerprint = pin.fShownFingerprint;
        result.fShownCertificate = pin.fShownCertificate;
    }
    QString error;
    if (code == CURLE_ABORTED_BY_CALLBACK && aOptions.fCancel && aOptions.fCancel->load()) {
        error = QCoreApplication::translate("THttpGet", "Die Anfrage wurde abgebrochen");
    } else if (state.fTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        error = platform::AnswerTooLargeText(aOptions.fFromRouter, aOptions.fMaxBytes);
        result.fTooLarge = true;
    } else if (!header.fComplete && HeaderTooLarge(code)) {
        // libcurl reports a header line past its bound as lack of memory
        error = platform::AnswerTooLargeText(aOptions.fFromRouter, platform::kHttpMaxHeaderLineBytes,
                                             //: the part of an HTTP answer that grew too large
                                             QCoreApplication::translate("THttpGet", "Kopfzeile"));
        result.fTooLarge = true;
    } else {
        long systemError = 0;
        curl_easy_getinfo(handle, CURLINFO_OS_ERRNO, &systemError);
        error = platform::TransferErrorText(code, int(systemError), QString::fromUtf8(curl_easy_strerror(code)),
                                            QString::fromUtf8(detail).trimmed());
    }
    // a bound's text names the whole reason; the status of an answer cut short adds nothing
    if (result.fStatus != 0 && !result.fTooLarge)
        error += QStringLiteral(", ") + StatusText(result.fStatus);
    result.fError = error;
    return result;
}
