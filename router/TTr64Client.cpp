/*
 * Talks TR-064 to a router: Tr64Envelope builds the SOAP body, Post sends it through Exchange, and
 * ReadCallAnswer turns the answer into out arguments or a TTr64Error. Before the first action or
 * download, ChooseTransport reads the description over plain HTTP, asks GetSecurityPort, and then
 * loads or fetches and stores the pinned certificate fingerprint; plain HTTP is allowed only when
 * no fingerprint is trusted for the host. Exchange carries the digest login rounds through fAuth,
 * and every request takes its time bounds from BoundedOptions, cut by fDeadline. fSecurityPort,
 * fTrusted and fTransportChosen are the state that BaseUrl, Options and UsesTls read.
 */
#include "TTr64Client.h"

#include <QDomElement>
#include <QRegularExpression>
#include <QUrl>

#include "THttpGet.h"
#include "TRouterLog.h"
#include "TServiceDescription.h"
#include "TXmlReader.h"

namespace {

// a request that the router answers with 401: without a login, with the login, and once
// more with the fresh nonce of a "stale" answer
constexpr int kMaxRounds = 3;

// Strips a namespace prefix: "s:Body" gives "Body", and a name without a colon is returned whole.
QString LocalName(const QString &aTagName)
{
    const qsizetype colon = aTagName.indexOf(u':');
    return colon < 0 ? aTagName : aTagName.mid(colon + 1);
}

// the first element below aRoot whose name without prefix is aName; namespace processing is
// off, so "s:Body" and "Body" are both found
QDomElement FindElement(const QDomElement &aRoot, const QString &aName)
{
    // Searches depth-first in document order below aRoot, never aRoot itself; a child is tested
    // before its own descendants, and those before its next sibling.
    for (QDomElement child = aRoot.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (LocalName(child.tagName()) == aName)
            return child;
        const QDomElement below = FindElement(child, aName);
        if (!below.isNull())
            return below;
    }
    return QDomElement();
}

bool IsXmlName(const QString &aName)
{
    // The name must start with a letter or underscore and contain only letters, digits,
    // underscores, dots and hyphens; a colon, a space or markup fails the match.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]*$"));
    return name.match(aName).hasMatch();
}

QByteArray Escaped(const QString &aValue)
{
    // toHtmlEscaped covers &, <, > and the double quote; the apostrophe is added so the value fits
    // in text and in attributes quoted either way.
    return aValue.toHtmlEscaped().replace(u'\'', QLatin1String("&#39;")).toUtf8();
}

THttpOptions LimitOptions(const TClientLimits &aLimits)
{
    THttpOptions options;
    options.fConnectTimeoutMs = aLimits.ConnectTimeoutMs;
    options.fTotalTimeoutMs = aLimits.ExchangeTimeoutMs;
    options.fMaxBytes = aLimits.MaxAnswerBytes;
    options.fFromRouter = true;
    options.fCancel = aLimits.Cancel;
    options.fUseProxy = false;
    return options;
}

[[noreturn]] void Raise(TTr64Error::TKind aKind, const QString &aMessage)
{
    throw TTr64Error(aKind, aMessage);
}

// a failed transfer to aPeer ("host:port"): the router was not reached, or it answered more
// than a bound lets through, which says so itself
[[noreturn]] void RaiseTransfer(const QString &aPeer, const THttpResult &aResult)
{
    // An oversized answer's error text already says what happened, so it is passed on as is; any
    // other failure is prefixed with the peer.
    Raise(TTr64Error::TKind::Unreachable,
          aResult.fTooLarge ? aResult.fError
                            : QCoreApplication::translate("TTr64Client", "Router nicht erreichbar (%1): %2")
                                  .arg(aPeer, aResult.fError));
}

QDomDocument ReadAnswer(const QByteArray &aBody, const QString &aSource)
{
    try {
        // A parse error becomes NotTr64; Raise never returns, so no value is missing after the
        // catch.
        return platform::ReadXml(aBody, aSource);
    } catch (const TXmlError &error) {
        Raise(TTr64Error::TKind::NotTr64,
              QCoreApplication::translate("TTr64Client", "Keine TR-064-Antwort: %1").arg(error.Message()));
    }
}

} // namespace

TTr64Error::TTr64Error(TKind aKind, const QString &aMessage, int aFaultCode, const QString &aFaultDescription)
    : TError(aMessage)
    , fKind(aKind)
    , fFaultCode(aFaultCode)
    , fFaultDescription(aFaultDescription)
{
}

TTr64Error TTr64Error::ChangedCertificate(const QString &aMessage, const QString &aFingerprint, int aPort)
{
    TTr64Error error(TKind::CertificateChanged, aMessage);
    error.fShownFingerprint = aFingerprint;
    error.fShownPort = aPort;
    return error;
}

namespace router {

QByteArray Tr64Envelope(const QString &aServiceType, const QString &aAction, const TTr64Arguments &aArguments)
{
    // The action name goes into the tag raw, so it is checked first; the service type is only
    // escaped, because it stands in an attribute value.
    if (!IsXmlName(aAction))
        Raise(TTr64Error::TKind::NotTr64,
              QCoreApplication::translate("TTr64Client", "Ungültiger Name einer TR-064-Aktion: %1")
                  .arg(platform::ErrorExcerpt(aAction)));
    QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                      "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                      "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">\r\n<s:Body>\r\n";
    // For action GetInfo this writes <u:GetInfo xmlns:u="..."> with the escaped service type.
    body += "<u:" + aAction.toUtf8() + " xmlns:u=\"" + Escaped(aServiceType) + "\">\r\n";
    for (const auto &[name, value] : aArguments) {
        if (!IsXmlName(name))
            Raise(TTr64Error::TKind::NotTr64,
                  QCoreApplication::translate("TTr64Client", "Ungültiger Name eines TR-064-Arguments: %1")
                      .arg(platform::ErrorExcerpt(name)));
        // Arguments are written in list order, and a name given twice is written twice.
        body += '<' + name.toUtf8() + '>' + Escaped(value) + "</" + name.toUtf8() + ">\r\n";
    }
    body += "</u:" + aAction.toUtf8() + ">\r\n</s:Body>\r\n</s:Envelope>\r\n";
    return body;
}

QString WithoutSessionId(const QString &aText)
{
    // Group 1 keeps the delimiter and "sid=", and the value runs up to &, # or whitespace:
    // "/f?x=1&SID=ab&y=2" becomes "/f?x=1&SID=…&y=2".
    static const QRegularExpression sid(QStringLiteral("([?&;]sid=)[^&#\\s]*"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString text = aText;
    return text.replace(sid, QStringLiteral("\\1…"));
}

} // namespace router

TTr64Client::TTr64Client(const QString &aHost, int aPort, const QString &aUser, const QString &aPassword,
                         const QString &aTrustFile, const TClientLimits &aLimits)
    : fHost(aHost)
    , fPort(aPort)
    , fTrust(aTrustFile)
    , fLimits(aLimits)
    , fSession(std::make_unique<THttpSession>())
    , fAuth(aUser, aPassword)
{
}

TTr64Client::~TTr64Client() = default;

QString TTr64Client::HostInUrl() const
{
    // An IPv6 literal contains colons and must be bracketed in a URL: "fe80::1" becomes
    // "[fe80::1]".
    return fHost.contains(u':') ? u'[' + fHost + u']' : fHost;
}

QString TTr64Client::PlainUrl() const
{
    return QStringLiteral("http://") + HostInUrl() + u':' + QString::number(fPort);
}

QString TTr64Client::BaseUrl() const
{
    return UsesTls() ? QStringLiteral("https://") + HostInUrl() + u':' + QString::number(fSecurityPort) : PlainUrl();
}

QString TTr64Client::Peer() const
{
    return UsesTls() ? HostInUrl() + u':' + QString::number(fSecurityPort) : QString();
}

THttpOptions TTr64Client::BoundedOptions() const
{
    THttpOptions options = LimitOptions(fLimits);
    // A deadline of Forever leaves the limits alone; otherwise a 5000 ms limit with 1200 ms left
    // becomes 1200, and a deadline already passed gives 1.
    if (!fDeadline.isForever()) {
        // at least 1 ms: libcurl takes 0 for no bound at all
        const qint64 left = qMax<qint64>(fDeadline.remainingTime(), 1);
        options.fConnectTimeoutMs = int(qMin<qint64>(options.fConnectTimeoutMs, left));
        options.fTotalTimeoutMs = int(qMin<qint64>(options.fTotalTimeoutMs, left));
    }
    return options;
}

THttpOptions TTr64Client::Options() const
{
    THttpOptions options = BoundedOptions();
    // Only requests that go through Options carry the pins; the description read and the
    // certificate fetch use BoundedOptions without them.
    options.fTrustedFingerprints = fTrusted;
    return options;
}

int TTr64Client::LearnSecurityPort()
{
    // The reset makes BaseUrl point to the SOAP port and clears the pins, so the question below
    // goes over plain HTTP even on a repeated call.
    fSecurityPort = 0;
    fTrusted.clear();
    ReadDescription();
    const QString deviceInfo = QLatin1String(router::kTr64DeviceInfo);
    const QString controlPath = router::FindControlPath(fDescription, deviceInfo);
    // a router whose description lists no DeviceInfo cannot name a security port
    if (controlPath.isEmpty())
        return 0;
    // asked without a login first, as most routers answer it to anybody; one that wants
    // the login for it gets it (Post answers the 401), as for any other action
    const QString action = QStringLiteral("GetSecurityPort");
    long status = 0;
    // The SoapAction header is "service type#action".
    const QByteArray answer = Post(controlPath, deviceInfo.toUtf8() + '#' + action.toUtf8(),
                                   router::Tr64Envelope(deviceInfo, action, {}), status);
    QMap<QString, QString> values;
    try {
        values = ReadCallAnswer(action, status, answer);
    } catch (const TTr64Error &error) {
        // only the router's word that it knows no such action means it offers no TLS; any
        // other failure is one, never a reason to go on without encryption
        if (error.Kind() == TTr64Error::TKind::SoapFault)
            return 0;
        throw;
    }
    // The value is trimmed, so " 49443 " gives 49443, while "0", "70000" or text raise NotTr64.
    const QString text = values.value(QStringLiteral("NewSecurityPort")).trimmed();
    bool numeric = false;
    const int port = text.toInt(&numeric);
    if (!numeric || port <= 0 || port > 65535)
        Raise(TTr64Error::TKind::NotTr64,
              tr("Der Router nennt keinen gültigen Port für TR-064 über TLS: %1").arg(platform::ErrorExcerpt(text)));
    return port;
}

QString TTr64Client::FetchCertificate()
{
    QString error;
    // The certificate is not yet trusted here, so the handshake carries no pins; an empty result
    // means the fetch failed and error says why.
    const QByteArray der = platform::PeerCertificate(fHost, fSecurityPort, BoundedOptions(), error);
    if (der.isEmpty())
        Raise(TTr64Error::TKind::Unreachable, tr("Router nicht erreichbar (%1, TLS): %2").arg(Peer(), error));
    // bytes that are no certificate have no key
    if (router::PublicKeyPin(der).isEmpty())
        Raise(TTr64Error::TKind::NotTr64, tr("Das Zertifikat des Routers %1 ist nicht lesbar").arg(Peer()));
    return router::CertificateFingerprint(der);
}

void TTr64Client::RaiseChanged(const QString &aFingerprint) const
{
    // the certificate goes along as data, so that a window can offer to trust it
    const QString shown =
        aFingerprint.isEmpty() ? tr("unbekannt", "a certificate's fingerprint that could not be read") : aFingerprint;
    // The port goes along only with a known fingerprint, so ShownPort is 0 when none was read.
    throw TTr64Error::ChangedCertificate(
        tr("Das Zertifikat des Routers %1 hat sich geändert (SHA-256 %2). Wenn der Router neu eingerichtet "
           "wurde, mit „tonwacht-box trust“ das neue Zertifikat annehmen.")
            .arg(Peer(), shown),
        aFingerprint, aFingerprint.isEmpty() ? 0 : fSecurityPort);
}

void TTr64Client::ChooseTransport()
{
    // Runs once per client; an error raised below leaves fTransportChosen false, so the next Call
    // or Download tries again from the start.
    if (fTransportChosen)
        return;
    fSecurityPort = LearnSecurityPort();
    if (!UsesTls()) {
        // a router trusted over TLS does not drop it: whoever answers the plain question
        // for the port without one gets no login over plain HTTP
        const QStringList trusted = fTrust.EntriesOfHost(HostInUrl());
        if (!trusted.isEmpty())
            Raise(TTr64Error::TKind::CertificateChanged,
                  tr("Der Router %1 nennt keinen Port für TR-064 über TLS mehr, obwohl seinem Zertifikat für %2 "
                     "vertraut wird; Anmeldung und Aktionen gehen nicht unverschlüsselt hinaus. Wenn der Router "
                     "neu eingerichtet wurde, die Zeile für %2 aus %3 löschen.")
                      .arg(fHost, trusted.first(), fTrust.Path()));
    } else {
        // the pin belongs to the router, whichever port it names: a certificate other than
        // the trusted one is refused there too, by the handshake of the first TLS request.
        // The trust file is read before any handshake, so a damaged one stops it all.
        fTrusted = fTrust.Fingerprints(HostInUrl());
        // Trust on first use: the fingerprint is stored before any action or login goes over TLS.
        if (fTrusted.isEmpty()) {
            const QString fingerprint = FetchCertificate();
            fTrust.Store(HostInUrl(), fingerprint, fSecurityPort);
            fTrusted = QStringList {fingerprint};
        }
    }
    fTransportChosen = true;
    // The flag is set first, so the notice fires at most once per client.
    if (!UsesTls() && fPlainNotice)
        fPlainNotice();
}

QString TTr64Client::TrustCurrentCertificate()
{
    // Unlike ChooseTransport, this runs on each call and replaces any stored pin; the certificate
    // is fetched without the old pins, so a changed certificate can be accepted.
    fSecurityPort = LearnSecurityPort();
    if (!UsesTls())
        Raise(TTr64Error::TKind::MissingService,
              tr("Der Router nennt keinen Port für TR-064 über TLS (GetSecurityPort); seine Aktionen gehen "
                 "unverschlüsselt über HTTP"));
    QString fingerprint = FetchCertificate();
    fTrust.Store(HostInUrl(), fingerprint, fSecurityPort);
    fTrusted = QStringList {fingerprint};
    fTransportChosen = true;
    return fingerprint;
}

void TTr64Client::ReadDescription()
{
    // The description is read once and always over plain HTTP on the SOAP port, even after TLS has
    // been chosen.
    if (fDescriptionRead)
        return;
    const THttpResult result =
        fSession->Get(PlainUrl() + QLatin1String(router::kTr64DescriptionPath), BoundedOptions());
    if (!result.fTransferOk)
        RaiseTransfer(fHost + u':' + QString::number(fPort), result);
    if (result.fStatus != 200)
        Raise(TTr64Error::TKind::NotTr64,
              tr("Der Router bietet keine TR-064-Beschreibung an (%1: HTTP %2)")
                  .arg(QLatin1String(router::kTr64DescriptionPath), QString::number(result.fStatus)));
    // A malformed description raises NotTr64, and fDescriptionRead stays false so a later call
    // reads it again.
    fDescription = ReadAnswer(result.fBody, QLatin1String(router::kTr64DescriptionPath));
    fDescriptionRead = true;
}

bool TTr64Client::HasService(const QString &aServiceType)
{
    ReadDescription();
    // An empty control path means the description does not list the service.
    return !router::FindControlPath(fDescription, aServiceType).isEmpty();
}

QByteArray TTr64Client::Post(const QString &aControlPath, const QByteArray &aSoapAction, const QByteArray &aBody,
                             long &aStatus)
{
    // aLoginAtOnce is true because actions follow one another, and aMaxBytes of 0 keeps the
    // limits' answer bound.
    const THttpResult result =
        Exchange("POST", aControlPath, {"Content-Type: text/xml; charset=\"utf-8\"", "SoapAction: " + aSoapAction},
                 aBody, true, 0);
    if (!result.fTransferOk)
        RaiseTransfer(BaseUrl().section(u'/', 2), result);
    aStatus = result.fStatus;
    return result.fBody;
}

THttpResult TTr64Client::Exchange(const QByteArray &aMethod, const QString &aTarget, const QList<QByteArray> &aHeaders,
                                  const QByteArray &aBody, bool aLoginAtOnce, qint64 aMaxBytes)
{
    // The digest is computed over the target exactly as it is sent, path and query in UTF-8.
    const QByteArray path = aTarget.toUtf8();
    bool staleRetried = false;
    bool asked = false;
    // Trace: round 0 without a login gets 401 and takes the challenge; round 1 with the login gets
    // 401 and breaks unless the nonce is stale; after a stale nonce, round 2 tries with the fresh
    // one.
    for (int round = 0; round < kMaxRounds; ++round) {
        THttpOptions options = Options();
        if (aMaxBytes > 0)
            options.fMaxBytes = aMaxBytes;
        options.fExtraHeaders = aHeaders;
        // after the first action the login goes along at once, with the next nonce count
        const bool withLogin = fAuth.HasChallenge() && (aLoginAtOnce || asked);
        if (withLogin)
            options.fExtraHeaders.append("Authorization: " + fAuth.Authorization(aMethod, path));
        THttpResult result = fSession->Send(BaseUrl() + aTarget, aMethod, aBody, options);
        // the handshake refused the certificate: nothing was sent, and it names what it saw
        if (result.fPinRefused)
            RaiseChanged(result.fShownFingerprint);
        // Any answer other than 401, a 500 fault included, goes back to the caller to judge.
        if (!result.fTransferOk || result.fStatus != 401)
            return result;
        asked = true;
        // Each 401 replaces the stored challenge, so the next round uses the fresh nonce.
        if (!fAuth.TakeChallenge(result.HeaderValues("WWW-Authenticate")))
            Raise(TTr64Error::TKind::LoginRefused,
                  tr("Der Router verlangt eine Anmeldung, aber keine Digest-Anmeldung, die dieses Programm kennt"));
        if (withLogin) {
            // a stale nonce is no refusal: the password was right, the nonce had run out
            if (!fAuth.Stale() || staleRetried)
                break;
            staleRetried = true;
        }
    }
    // Reached when a logged-in 401 is not stale, when a second stale one arrives, or when the
    // rounds run out.
    Raise(TTr64Error::TKind::LoginRefused,
          tr("Anmeldung am Router abgelehnt: falscher Benutzername oder falsches Passwort"));
}

QMap<QString, QString> TTr64Client::Call(const QString &aServiceType, const QString &aAction,
                                         const TTr64Arguments &aArguments)
{
    // This must come first: it reads fDescription and fixes BaseUrl and the pins that Post relies
    // on.
    ChooseTransport();
    const QString controlPath = router::FindControlPath(fDescription, aServiceType);
    if (controlPath.isEmpty())
        Raise(TTr64Error::TKind::MissingService, tr("Der Router bietet den Dienst %1 nicht an").arg(aServiceType));
    const QByteArray body = router::Tr64Envelope(aServiceType, aAction, aArguments);
    long status = 0;
    const QByteArray answer = Post(controlPath, aServiceType.toUtf8() + '#' + aAction.toUtf8(), body, status);
    // Only the service, action and status are logged, never the bodies.
    qCDebug(LogRouter).noquote() << "TR-064" << aServiceType << aAction << "-> HTTP" << status;

    return ReadCallAnswer(aAction, status, answer);
}

QMap<QString, QString> TTr64Client::ReadCallAnswer(const QString &aAction, long aStatus, const QByteArray &aAnswer)
{
    // A UPnP fault comes as HTTP 500 with an UPnPError detail, which is parsed for its code and
    // description.
    if (aStatus == 500) {
        const QDomDocument document = ReadAnswer(aAnswer, aAction);
        const QDomElement upnpError = FindElement(document.documentElement(), QStringLiteral("UPnPError"));
        if (upnpError.isNull())
            Raise(TTr64Error::TKind::NotTr64, tr("Der Router meldet einen Fehler ohne UPnP-Fehlercode (HTTP 500)"));
        const QString codeText = FindElement(upnpError, QStringLiteral("errorCode")).text().trimmed();
        const QString description = FindElement(upnpError, QStringLiteral("errorDescription")).text().trimmed();
        bool numeric = false;
        const int code = codeText.toInt(&numeric);
        // A code that is not numeric is shown as an excerpt and stored as fault code 0.
        const QString codeShown = numeric ? QString::number(code) : platform::ErrorExcerpt(codeText);
        const QString message = description.isEmpty()
            ? tr("Der Router lehnt %1 ab: Fehler %2").arg(aAction, codeShown)
            : tr("Der Router lehnt %1 ab: Fehler %2 (%3)").arg(aAction, codeShown, platform::ErrorExcerpt(description));
        // Thrown directly rather than through Raise, so that the fault code and description go
        // along.
        throw TTr64Error(TTr64Error::TKind::SoapFault, message, numeric ? code : 0, description);
    }
    if (aStatus != 200)
        Raise(TTr64Error::TKind::NotTr64,
              tr("Keine TR-064-Antwort auf %1: HTTP %2").arg(aAction, QString::number(aStatus)));
    const QDomDocument document = ReadAnswer(aAnswer, aAction);
    const QDomElement envelope = document.documentElement();
    // The root must be Envelope by local name, Body is searched anywhere below it, and then
    // "<action>Response" below Body, e.g. GetInfoResponse.
    const QDomElement soapBody = LocalName(envelope.tagName()) == QLatin1String("Envelope")
        ? FindElement(envelope, QStringLiteral("Body"))
        : QDomElement();
    const QDomElement response =
        soapBody.isNull() ? QDomElement() : FindElement(soapBody, aAction + QStringLiteral("Response"));
    if (response.isNull())
        Raise(TTr64Error::TKind::NotTr64, tr("Keine TR-064-Antwort auf %1: das Element %1Response fehlt").arg(aAction));
    QMap<QString, QString> values;
    // Only direct children count, keyed without prefix; text() joins all text below, and a
    // repeated name keeps the last value.
    for (QDomElement argument = response.firstChildElement(); !argument.isNull();
         argument = argument.nextSiblingElement())
        values.insert(LocalName(argument.tagName()), argument.text());
    return values;
}

QByteArray TTr64Client::Download(const QString &aUrl, qint64 aMaxBytes)
{
    QString target = aUrl.trimmed();
    if (!target.startsWith(u'/')) {
        const QUrl url(target, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            Raise(TTr64Error::TKind::NotTr64, tr("Der Router nennt keine gültige Adresse für die Datei"));
        target = url.path(QUrl::FullyEncoded);
        if (target.isEmpty())
            target = QStringLiteral("/");
        if (url.hasQuery())
            target += u'?' + url.query(QUrl::FullyEncoded);
    }
    // Coming after the URL checks, this means an invalid URL raises before any network traffic.
    ChooseTransport();
    // files go without a login unless the router asks for one
    const THttpResult result = Exchange("GET", target, {}, QByteArray(), false, aMaxBytes);
    if (!result.fTransferOk)
        Raise(TTr64Error::TKind::Unreachable,
              tr("Die Datei des Routers kann nicht geladen werden: %1").arg(router::WithoutSessionId(result.fError)));
    if (result.fStatus != 200)
        Raise(TTr64Error::TKind::NotTr64,
              tr("Die Datei des Routers kann nicht geladen werden: HTTP %1").arg(QString::number(result.fStatus)));
    return result.fBody;
}
