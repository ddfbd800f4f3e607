#pragma once

#include <functional>
#include <memory>
#include <utility>

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDomDocument>
#include <QList>
#include <QMap>
#include <QString>

#include "TClient.h"
#include "TDigestAuth.h"
#include "TError.h"
#include "TTr64Trust.h"

struct THttpOptions;
struct THttpResult;
class THttpSession;

namespace router {

/// The realm a FRITZ!Box names for its TR-064 actions.
inline constexpr char kTr64Realm[] = "F!Box SOAP-Auth";
/// Where the router describes its TR-064 services, on the SOAP port.
inline constexpr char kTr64DescriptionPath[] = "/tr64desc.xml";
/// The service that names the security port (GetSecurityPort, out argument NewSecurityPort).
inline constexpr char kTr64DeviceInfo[] = "urn:dslforum-org:service:DeviceInfo:1";
/// Said once when actions go over plain HTTP because the router offers no TLS.
inline constexpr char kTr64PlainNotice[] =
    QT_TRANSLATE_NOOP("TTr64Client", "ohne Verschlüsselung: der Router bietet kein TLS an");

} // namespace router

/// A TR-064 exchange that failed, with the kind of failure kept apart from the text.
class TTr64Error : public TError
{
public:
    enum class TKind
    {
        Unreachable,        ///< no connection, time-out, cancelled, cut or oversized answer
        LoginRefused,       ///< the router refused the digest login
        SoapFault,          ///< the router answered the action with a UPnP error
        MissingService,     ///< the description does not list the service
        NotTr64,            ///< an answer that is no TR-064 answer (bad status, bad XML, no description)
        CertificateChanged, ///< the router's TLS certificate is not the one trusted, or a router
                            ///< trusted over TLS names no security port any more; nothing was sent
        TrustFileBroken,    ///< the file of trusted certificates cannot be read or is damaged
    };

    TTr64Error(TKind aKind, const QString &aMessage, int aFaultCode = 0, const QString &aFaultDescription = QString());
    /// A CertificateChanged error for the certificate with aFingerprint that the router showed
    /// on aPort (its security port) in place of the one trusted.
    static TTr64Error ChangedCertificate(const QString &aMessage, const QString &aFingerprint, int aPort);

    TKind Kind() const { return fKind; }
    /// For CertificateChanged: the fingerprint of the certificate the router showed and the
    /// port it showed it on; empty and 0 when it showed none (it names no security port any
    /// more, or its certificate could not be fetched again).
    QString ShownFingerprint() const { return fShownFingerprint; }
    int ShownPort() const { return fShownPort; }
    /// The UPnP errorCode of a SOAP fault; 0 otherwise.
    int FaultCode() const { return fFaultCode; }
    /// The UPnP errorDescription of a SOAP fault, as the router wrote it.
    QString FaultDescription() const { return fFaultDescription; }

private:
    TKind fKind;
    int fFaultCode;
    QString fFaultDescription;
    QString fShownFingerprint;
    int fShownPort = 0;
};

/// Arguments of a TR-064 action, in the order they are sent.
using TTr64Arguments = QList<std::pair<QString, QString>>;

/// The router's TR-064 interface: SOAP actions over HTTP with digest login, and the files
/// that actions name (phone books, call lists).
///
/// The device description and DeviceInfo's GetSecurityPort go over plain HTTP on the SOAP
/// port; every further action and download goes over TLS on the security port that the
/// router names. GetSecurityPort is asked without a login; a router that answers it with 401
/// is asked again with the digest login, as for any action. Routers carry a self-signed
/// certificate, so it is trusted on first use: its SHA-256 fingerprint is kept per router
/// (the configured host, whatever port it names) in a trust file (TTr64Trust). The first
/// time, the certificate is fetched by a handshake of its own and stored. From then on every
/// TLS connection compares the certificate the router shows with the trusted fingerprints
/// inside its handshake (THttpOptions::fTrustedFingerprints): a different one, on any port,
/// ends the handshake before anything is sent over TLS, and its fingerprint and port go
/// along with the error (TKind::CertificateChanged, TTr64Error::ShownFingerprint) without a
/// further connection.
///
/// Only a router that says it knows no GetSecurityPort (a UPnP fault, or no DeviceInfo in
/// its description: older firmware) is served over plain HTTP on the SOAP port, and then
/// only when the trust file holds no certificate for its host (otherwise the answer may come
/// from somebody else on the way, and the login is not sent over plain HTTP:
/// TKind::CertificateChanged). Any other failure of that question (another status, bad XML,
/// no connection) is raised, never taken as "no TLS". SetPlainNotice tells when plain HTTP
/// was chosen.
///
/// The exchanges go over libcurl, all of one client through one THttpSession: the plain
/// requests share one kept connection to the SOAP port and the TLS requests one to the
/// security port, so that a command's actions, their digest login rounds (401, then the
/// request again) and downloads cost one TLS handshake. The bounds are those of the
/// router's other exchanges (TClientLimits); the environment's proxy settings are ignored,
/// as the router is on the local network and a proxy has no business seeing digest logins
/// or session ids. Like its session, a client is for one thread at a time.
///
/// Neither the password, a digest response nor a session id of a file URL ever appears in
/// a message.
class TTr64Client
{
    Q_DISABLE_COPY_MOVE(TTr64Client)
    Q_DECLARE_TR_FUNCTIONS(TTr64Client)

public:
    /// A client for the router at aHost:aPort (the SOAP port) logging in as aUser with
    /// aPassword, trusting the certificates kept in aTrustFile. Talks to nobody before the
    /// first Call, Download or TrustCurrentCertificate.
    TTr64Client(const QString &aHost, int aPort, const QString &aUser, const QString &aPassword,
                const QString &aTrustFile, const TClientLimits &aLimits = TClientLimits());
    /// Closes the kept connections.
    ~TTr64Client();

    /// Reads the device description unless it was read already. Raises TTr64Error.
    void ReadDescription();
    /// Whether the description lists aServiceType (reads it first). Raises TTr64Error.
    bool HasService(const QString &aServiceType);

    /// Runs aAction of aServiceType with aArguments at the service's control URL, logging in
    /// with the digest the router asks for, and returns the answer's out arguments by name.
    /// The first call chooses TLS or plain HTTP and checks the certificate (see above).
    /// Raises TTr64Error; the failure kinds are those of TTr64Error::TKind.
    QMap<QString, QString> Call(const QString &aServiceType, const QString &aAction,
                                const TTr64Arguments &aArguments = TTr64Arguments());

    /// Fetches a file that an answer names (aUrl absolute or a path). Only its path and
    /// query are used, on this client's host and port (the security port once TLS is
    /// chosen): a session id in the query never goes anywhere but to the router. A file
    /// the router answers with 401 is asked for again with the digest login. Bounded by
    /// aMaxBytes, or by the answer limit when it is 0 (a larger file raises Unreachable with
    /// platform::AnswerTooLargeText's message). Raises TTr64Error.
    QByteArray Download(const QString &aUrl, qint64 aMaxBytes = 0);
    /// The router's host as this client was given it.
    const QString &Host() const { return fHost; }

    /// Learns the security port, fetches the certificate the router shows there and trusts
    /// it from now on for the router's host, in place of any earlier one; returns its
    /// fingerprint. Sends no login over TLS; GetSecurityPort gets one when the router asks.
    /// Raises TTr64Error (MissingService when the router names no security port) and
    /// TIOError when the trust file cannot be written.
    QString TrustCurrentCertificate();

    /// Where actions go: "https://host:securityport" once TLS is chosen, else
    /// "http://host:port" (the SOAP port).
    QString BaseUrl() const;
    /// Whether actions go over TLS (decided by the first Call or Download).
    bool UsesTls() const { return fSecurityPort > 0; }
    /// "host:securityport", where the router showed its certificate; empty without TLS.
    QString Peer() const;
    /// Whether actions go over plain HTTP because the router offers no TLS (decided by the
    /// first Call or Download).
    bool OffersNoTls() const { return fTransportChosen && fSecurityPort == 0; }
    /// aNotice is called once, on the caller's thread, when the first Call or Download
    /// chooses plain HTTP because the router offers no TLS (before anything is sent there).
    void SetPlainNotice(std::function<void()> aNotice) { fPlainNotice = std::move(aNotice); }
    /// Ends every exchange, the connect included, by aDeadline at the latest, on top of the
    /// limits' own bounds; one past it fails at once as a time-out (TKind::Unreachable). A
    /// deadline that never runs out (the default) leaves the limits alone.
    void SetDeadline(const QDeadlineTimer &aDeadline) { fDeadline = aDeadline; }

private:
    QString HostInUrl() const;
    QString PlainUrl() const;
    /// Asks for the security port, with the login when the router asks for one; 0 when the
    /// router knows no such action (a UPnP fault, or no DeviceInfo in the description).
    /// Raises TTr64Error for any other failure and for an invalid port.
    int LearnSecurityPort();
    /// The out arguments of the answer aAnswer with status aStatus to aAction. Raises
    /// TTr64Error: SoapFault for a UPnP fault, NotTr64 for any other status or form.
    QMap<QString, QString> ReadCallAnswer(const QString &aAction, long aStatus, const QByteArray &aAnswer);
    /// Chooses the transport and checks the certificate once.
    void ChooseTransport();
    /// The fingerprint of the certificate the router shows on the security port, fetched by
    /// a handshake of its own. Raises TTr64Error.
    QString FetchCertificate();
    /// Raises CertificateChanged for the certificate with aFingerprint (empty: not known).
    [[noreturn]] void RaiseChanged(const QString &aFingerprint) const;
    /// The limits' options, their times cut to what is left before fDeadline.
    THttpOptions BoundedOptions() const;
    /// BoundedOptions with the trusted fingerprints for the TLS requests.
    THttpOptions Options() const;
    QByteArray Post(const QString &aControlPath, const QByteArray &aSoapAction, const QByteArray &aBody, long &aStatus);
    /// One request of aMethod to aTarget (path and query) on BaseUrl with aHeaders, answering
    /// 401 with the digest login; with aLoginAtOnce the login goes along at once once the
    /// router asked for one. aMaxBytes bounds the answer (0: the limits'). Returns the
    /// first answer that is no 401, or the failed transfer. Raises TTr64Error for a refused
    /// login or certificate.
    THttpResult Exchange(const QByteArray &aMethod, const QString &aTarget, const QList<QByteArray> &aHeaders,
                         const QByteArray &aBody, bool aLoginAtOnce, qint64 aMaxBytes);

    QString fHost;
    int fPort;
    TTr64Trust fTrust;
    TClientLimits fLimits;
    bool fTransportChosen = false;
    int fSecurityPort = 0;
    /// What the TLS handshakes accept: the fingerprints trusted for the router.
    QStringList fTrusted;
    std::unique_ptr<THttpSession> fSession;
    router::TDigestAuth fAuth;
    bool fDescriptionRead = false;
    QDomDocument fDescription;
    std::function<void()> fPlainNotice;
    QDeadlineTimer fDeadline {QDeadlineTimer::Forever};
};

namespace router {

/// The SOAP envelope of aAction of aServiceType with aArguments, values escaped for XML.
/// Raises TTr64Error (NotTr64) for an action or argument name that is no XML name.
QByteArray Tr64Envelope(const QString &aServiceType, const QString &aAction, const TTr64Arguments &aArguments);

/// aText with every "sid=…" value of a URL query replaced by "sid=…", for messages.
QString WithoutSessionId(const QString &aText);

} // namespace router
