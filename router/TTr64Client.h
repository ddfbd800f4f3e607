#pragma once

#include <utility>

#include <QByteArray>
#include <QDomDocument>
#include <QList>
#include <QMap>
#include <QString>

#include "TClient.h"
#include "TDigestAuth.h"
#include "TError.h"
#include "TTr64Trust.h"

struct THttpOptions;

namespace router {

/// The realm a FRITZ!Box names for its TR-064 actions.
inline constexpr char kTr64Realm[] = "F!Box SOAP-Auth";
/// Where the router describes its TR-064 services, on the SOAP port.
inline constexpr char kTr64DescriptionPath[] = "/tr64desc.xml";
/// The service that names the security port (GetSecurityPort, out argument NewSecurityPort).
inline constexpr char kTr64DeviceInfo[] = "urn:dslforum-org:service:DeviceInfo:1";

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

    TKind Kind() const { return fKind; }
    /// The UPnP errorCode of a SOAP fault; 0 otherwise.
    int FaultCode() const { return fFaultCode; }
    /// The UPnP errorDescription of a SOAP fault, as the router wrote it.
    QString FaultDescription() const { return fFaultDescription; }

private:
    TKind fKind;
    int fFaultCode;
    QString fFaultDescription;
};

/// Arguments of a TR-064 action, in the order they are sent.
using TTr64Arguments = QList<std::pair<QString, QString>>;

/// The router's TR-064 interface: SOAP actions over HTTP with digest login, and the files
/// that actions name (phone books, call lists).
///
/// The device description and DeviceInfo's GetSecurityPort (which needs no login) go over
/// plain HTTP on the SOAP port; every further action and download goes over TLS on the
/// security port that the router names. Routers carry a self-signed certificate, so it is
/// trusted on first use: its SHA-256 fingerprint is kept in a trust file (TTr64Trust), the
/// first one seen is stored, and a different one later is refused before anything is sent
/// (TKind::CertificateChanged). Every TLS request pins the public key of the certificate
/// that was checked, so libcurl itself refuses a key swapped in between. A router that
/// does not name a security port (older firmware: GetSecurityPort missing or answered with
/// a fault) is served over plain HTTP on the SOAP port as before, unless the trust file
/// holds a certificate for its host: then the answer may come from somebody else on the
/// way, and the login is not sent over plain HTTP (TKind::CertificateChanged).
///
/// The exchanges go over libcurl (platform::HttpSend). The bounds are those of the router's
/// other exchanges (TClientLimits); the environment's proxy settings are ignored, as the
/// router is on the local network and a proxy has no business seeing digest logins or
/// session ids.
///
/// Neither the password, a digest response nor a session id of a file URL ever appears in
/// a message.
class TTr64Client
{
    Q_DISABLE_COPY_MOVE(TTr64Client)

public:
    /// A client for the router at aHost:aPort (the SOAP port) logging in as aUser with
    /// aPassword, trusting the certificates kept in aTrustFile. Talks to nobody before the
    /// first Call, Download or TrustCurrentCertificate.
    TTr64Client(const QString &aHost, int aPort, const QString &aUser, const QString &aPassword,
                const QString &aTrustFile, const TClientLimits &aLimits = TClientLimits());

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
    /// chosen): a session id in the query never goes anywhere but to the router. Bounded by
    /// the answer limit. Raises TTr64Error.
    QByteArray Download(const QString &aUrl);

    /// Learns the security port, fetches the certificate the router shows there and trusts
    /// it from now on in place of any earlier one; returns its fingerprint. Sends no login.
    /// Raises TTr64Error (MissingService when the router names no security port) and
    /// TIOError when the trust file cannot be written.
    QString TrustCurrentCertificate();

    /// Where actions go: "https://host:securityport" once TLS is chosen, else
    /// "http://host:port" (the SOAP port).
    QString BaseUrl() const;
    /// Whether actions go over TLS (decided by the first Call or Download).
    bool UsesTls() const { return fSecurityPort > 0; }
    /// "host:securityport", as the trust file names the router; empty without TLS.
    QString Peer() const;

private:
    QString HostInUrl() const;
    QString PlainUrl() const;
    /// Asks for the security port; 0 when the router names none (no such action, a fault).
    /// Raises TTr64Error when it cannot be asked or names an invalid port.
    int LearnSecurityPort();
    /// Chooses the transport and checks the certificate once.
    void ChooseTransport();
    /// The fingerprint of the certificate the router shows on the security port; its key's
    /// pin goes to fPin. Raises TTr64Error.
    QString FetchCertificate();
    [[noreturn]] void RaiseChanged(const QString &aFingerprint) const;
    /// RaiseChanged after libcurl refused the pinned key during a request.
    [[noreturn]] void RaiseRefusedPin() const;
    THttpOptions Options() const;
    QByteArray Post(const QString &aControlPath, const QByteArray &aSoapAction, const QByteArray &aBody, long &aStatus);

    QString fHost;
    int fPort;
    TTr64Trust fTrust;
    TClientLimits fLimits;
    bool fTransportChosen = false;
    int fSecurityPort = 0;
    QByteArray fPin;
    router::TDigestAuth fAuth;
    bool fDescriptionRead = false;
    QDomDocument fDescription;
};

namespace router {

/// The SOAP envelope of aAction of aServiceType with aArguments, values escaped for XML.
/// Raises TTr64Error (NotTr64) for an action or argument name that is no XML name.
QByteArray Tr64Envelope(const QString &aServiceType, const QString &aAction, const TTr64Arguments &aArguments);

/// aText with every "sid=…" value of a URL query replaced by "sid=…", for messages.
QString WithoutSessionId(const QString &aText);

} // namespace router
